// The change-notifying component bases of the decorative set: TDCRCustomComponent (update
// counter, change handler, family number) and TDCRBaseController (a component that tells
// its registered clients when it changes).
#pragma once
#include <string>
#include <vector>

#include "classes/component.h"
#include "classes/events.h"

namespace qv::decor {

// Free text shown as "About" on every decorative component; nothing reads it.
using TDCRAboutVar = std::string;

// Tells which family of the decorative set a component belongs to.
class IDCRFamilyIdent {
 public:
  virtual int FamilyIdent() const = 0;

 protected:
  ~IDCRFamilyIdent() = default;
};

class TDCRCustomComponent : public TComponent, public IDCRFamilyIdent {
  QV_CLASS(TDCRCustomComponent)
 public:
  explicit TDCRCustomComponent(TComponent* AOwner);

  const TDCRAboutVar& About() const { return about_; }
  void SetAbout(const TDCRAboutVar& v) { about_ = v; }

  void BeginUpdate() { ++updateCount_; }
  // Counts down; when the count reaches 0 and Notify is set, Change runs.
  void EndUpdate(bool Notify = true);
  bool Updating() const { return updateCount_ != 0; }

  // Calls OnChange with this component as Sender, unless updating.
  virtual void Change();
  // The second notifier; forwards to Change.
  virtual void Changed() { Change(); }

  int FamilyIdent() const override { return 22; }

  // Published as OnChange by TDCRBaseController.
  TNotifyEvent OnChange;

 private:
  TDCRAboutVar about_;
  int updateCount_ = 0;
};

class TDCRBaseController;

// An object that follows a controller: it is told when the controller changes, and loses
// its reference when the controller lets it go.
class TDCRControllerClient {
 public:
  TDCRBaseController* Controller() const { return controller_; }
  virtual void ControllerChanged(TDCRBaseController* Sender) {}

 protected:
  ~TDCRControllerClient() = default;

 private:
  friend class TDCRBaseController;
  TDCRBaseController* controller_ = nullptr;
};

class TDCRBaseController : public TDCRCustomComponent {
  QV_CLASS(TDCRBaseController)
 public:
  explicit TDCRBaseController(TComponent* AOwner);
  ~TDCRBaseController() override;

  void RegisterClient(TDCRControllerClient* Client);
  // Clears the client's controller reference and removes it from the list.
  void UnregisterClient(TDCRControllerClient* Client);
  int ClientCount() const { return static_cast<int>(clients_.size()); }

  // Nothing while updating or loading; otherwise OnChange, then every client in order.
  void Change() override;

 private:
  std::vector<TDCRControllerClient*> clients_;
};

}  // namespace qv::decor
