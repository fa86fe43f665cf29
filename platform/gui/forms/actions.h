// Actions: a command with its caption, enabled and checked state, hint and image, kept in
// an action list and shared by the controls linked to it. A control links through its
// Action property; every change of the action reaches each linked control's ActionChange,
// a click of the control runs the action, and at idle time each form updates the actions
// of its visible controls (OnUpdate) and sends them CM_ACTIONUPDATE.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "classes/component.h"
#include "classes/events.h"

namespace qv {

class TBasicAction;
class TCustomActionList;
class TCustomImageList;

// The tie between a client (a control) and an action. The action tells every link when it
// changes; the link calls its OnChange.
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* AClient) : client_(AClient) {}
  ~TBasicActionLink() override;
  TBasicAction* Action() const { return action_; }
  void SetAction(TBasicAction* Value);
  TObject* Client() const { return client_; }
  // Runs the action for Target; False when there is none or it did nothing.
  virtual bool Execute(TComponent* Target = nullptr);
  // Lets the action update itself (its OnUpdate, the list's OnUpdate).
  virtual bool Update();
  TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  virtual void Change();

 private:
  TBasicAction* action_ = nullptr;
  TObject* client_;
};

class TBasicAction : public TComponent {
  QV_CLASS(TBasicAction)
 public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;
  virtual bool Execute();
  virtual bool Update();
  int ClientCount() const { return static_cast<int>(links_.size()); }
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

 protected:
  // Tells every linked client.
  void Change();

 private:
  friend class TBasicActionLink;
  friend class TCustomActionList;
  std::vector<TBasicActionLink*> links_;
};

// An action with the properties a control shows, kept in an action list.
class TCustomAction : public TBasicAction {
  QV_CLASS(TCustomAction)
 public:
  explicit TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TCustomAction() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool v) { autoCheck_ = v; }
  std::string Category() const { return category_; }
  void SetCategory(const std::string& v) { category_ = v; }
  uint16_t ShortCut() const { return shortCut_; }
  void SetShortCut(uint16_t v);

  TCustomActionList* ActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* v);
  int Index() const;

  bool Execute() override;
  bool Update() override;

  void SetParentComponent(TComponent* Value) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return actionList_ != nullptr; }

 private:
  std::string caption_, hint_, category_;
  bool enabled_ = true, checked_ = false, visible_ = true, autoCheck_ = false;
  int imageIndex_ = -1, groupIndex_ = 0;
  uint16_t shortCut_ = 0;
  TCustomActionList* actionList_ = nullptr;
};

class TAction : public TCustomAction {
  QV_CLASS(TAction)
 public:
  using TCustomAction::TCustomAction;
};

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
  QV_CLASS(TCustomActionList)
 public:
  explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TCustomActionList() override;
  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TCustomAction* Actions(int i) const { return actions_.at(static_cast<size_t>(i)); }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // The list's OnExecute / OnUpdate; True when they handled the action.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;

 private:
  friend class TCustomAction;
  std::vector<TCustomAction*> actions_;
  TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
  QV_CLASS(TActionList)
 public:
  using TCustomActionList::TCustomActionList;
};

}  // namespace qv
