// TComponent: ownership, names, ordered components, loading state and notifications.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes/object.h"

namespace qv {

enum class TOperation { opInsert, opRemove };

// ComponentState flags.
enum : uint32_t {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csDestroying = 1u << 2,
  csDesigning = 1u << 3,  // set only through SetDesigning: the programs have no designer
  csFreeNotification = 1u << 4,
};

// ComponentStyle flags: what a designer may do with a component.
enum : uint32_t {
  csInheritable = 1u << 0,     // may be inherited by forms of a derived class
  csCheckPropAvail = 1u << 1,  // its properties are checked for availability
  csSubComponent = 1u << 2,    // a part of another component
  csTransient = 1u << 3,       // never stored
};

class TComponent : public TPersistent {
  QV_CLASS(TComponent)
 public:
  // Owned by AOwner at once; the owner and its components hear of it (opInsert) only once
  // it is made in full (AfterConstruction), when it is known as what it is.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError when a sibling already has the name (compared without case).
  virtual void SetName(const std::string& NewName);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t v) { tag_ = v; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  int ComponentIndex() const;
  TComponent* FindComponent(const std::string& AName) const;
  template <class T>
  T* Find(const std::string& AName) const { return dynamic_cast<T*>(FindComponent(AName)); }

  uint32_t ComponentState() const { return state_; }
  bool Loading() const { return (state_ & csLoading) != 0; }
  // In a designer (csDesigning): never in the programs themselves.
  bool Designing() const { return (state_ & csDesigning) != 0; }
  // Being loaded from a layout or having its properties read: nothing is laid out, painted
  // or adjusted to other properties until Loaded.
  bool LoadingOrReading() const { return (state_ & (csLoading | csReading)) != 0; }
  bool Destroying() const { return (state_ & csDestroying) != 0; }
  // False once the component's freeing has begun (its own or its owner's), and it stays
  // readable after the component is gone: code that hands control to handlers which may
  // free the component keeps a copy and looks at it before it touches the component again.
  std::shared_ptr<const bool> AliveToken() const;
  void SetLoadingState(bool on);  // used by the layout reader (csLoading + csReading)
  // Sets or clears csDesigning on this component and the ones it owns (a designer's call).
  void SetDesigning(bool Value);
  uint32_t ComponentStyle() const { return style_; }
  void SetComponentStyle(uint32_t Value) { style_ = Value; }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();

  // Asks AComponent to tell this one (opRemove) when it is freed, also across owners.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual void Loaded();
  // Tells this component, and through the base class the components it owns, that
  // AComponent was inserted into or removed from this one (or, opRemove, that a component
  // this one asked about is freed).
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Whether the owner tells this component of the others it inserts and removes (true
  // unless turned off).
  bool HearsSiblings() const { return hearsSiblings_; }
  // Streaming children: the components written under this one in a layout.
  virtual void SetParentComponent(TComponent* Value) {}
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }

  TPersistent* GetOwner() override { return owner_; }

 protected:
  virtual void Destroying_();  // marks csDestroying on this and owned components
  // A component that has no use for its owner's notifications about other components (it
  // does not react to them and owns nothing that does), such as an item of a long list,
  // turns them off: the owner then passes it over, so that filling an owner with n such
  // components takes time in proportion to n. Free notifications it asked for still come.
  void SetHearsSiblings(bool Value);

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);
  void RemoveNotification(TComponent* c);

  TComponent* owner_ = nullptr;
  std::string name_;
  intptr_t tag_ = 0;
  uint32_t state_ = 0;
  uint32_t style_ = csInheritable | csCheckPropAvail;
  std::vector<TComponent*> components_;
  // The owned components that hear the notifications, in the order of components_.
  std::vector<TComponent*> listeners_;
  bool hearsSiblings_ = true;
  bool announcePending_ = false;  // owned, not yet announced to the owner
  uint64_t generation_ = 0;  // counts changes of components_
  std::vector<TComponent*> freeNotifies_;
  mutable std::shared_ptr<bool> alive_;  // made when first asked for
};

}  // namespace qv
