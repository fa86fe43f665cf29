// The skin manager's option objects that a stored form layout sets: the animation options
// (AnimEffects with its sub-objects) and the glow switch (Effects). The class-name lists
// (ThirdParty) are in adapter_class_lists.h.
//
// The objects do not know the manager's class: each keeps its manager as a plain component
// (set by the manager after creating it), reported as its owner.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "classes/component.h"
#include "core/skin_records.h"
#include "classes/strings.h"

namespace qv::skin {

// ---------------------------------------------------------------- animations

// Base of the animation options: Active, Time (milliseconds) and the unpublished Mode,
// which some descendants publish. Descendants set their own defaults in their constructors.
class TacFormAnimation : public TPersistent {
  QV_CLASS(TacFormAnimation)
 public:
  TacFormAnimation();

  bool Active() const { return active_; }
  void SetActive(bool v) { active_ = v; }
  uint16_t Time() const { return time_; }
  void SetTime(uint16_t v) { time_ = v; }
  TacAnimType Mode() const { return mode_; }
  void SetMode(TacAnimType v) { mode_ = v; }

 private:
  bool active_ = true;
  uint16_t time_ = 0;
  TacAnimType mode_ = atAero;
};

class TacFormShow : public TacFormAnimation {
  QV_CLASS(TacFormShow)
};

class TacFormHide : public TacFormAnimation {
  QV_CLASS(TacFormHide)
};

class TacDialogShow : public TacFormAnimation {
  QV_CLASS(TacDialogShow)
};

class TacSkinChanging : public TacFormAnimation {
  QV_CLASS(TacSkinChanging)
 public:
  TacSkinChanging();
};

class TacMinimizing : public TacFormAnimation {
  QV_CLASS(TacMinimizing)
 public:
  TacMinimizing();
};

class TacBlendOnMoving : public TacFormAnimation {
  QV_CLASS(TacBlendOnMoving)
 public:
  TacBlendOnMoving();
  uint8_t BlendValue() const { return blendValue_; }
  void SetBlendValue(uint8_t v) { blendValue_ = v; }

 private:
  uint8_t blendValue_ = 170;
};

class TacPageChange : public TacFormAnimation {
  QV_CLASS(TacPageChange)
};

// The global fading events of the skinned buttons and check boxes (used where a control's
// own choice is aeGlobalDef). A set of TacBtnEvent, bit i = element i.
class TacBtnEffects : public TPersistent {
  QV_CLASS(TacBtnEffects)
 public:
  static constexpr TacBtnEvents kAllEvents = (1u << beMouseEnter) | (1u << beMouseLeave) |
                                             (1u << beMouseDown) | (1u << beMouseUp);

  TacBtnEvents Events() const { return events_; }
  void SetEvents(TacBtnEvents v) { events_ = static_cast<TacBtnEvents>(v & kAllEvents); }
  bool HasEvent(TacBtnEvent e) const { return (events_ & (1u << e)) != 0; }

  TComponent* Manager() const { return manager_; }
  void SetManager(TComponent* m) { manager_ = m; }
  TPersistent* GetOwner() override { return manager_; }

 private:
  TacBtnEvents events_ = kAllEvents;
  TComponent* manager_ = nullptr;
};

// The manager's animation options; owns its sub-objects.
class TacAnimEffects : public TPersistent {
  QV_CLASS(TacAnimEffects)
 public:
  TacAnimEffects();
  ~TacAnimEffects() override;

  TacBlendOnMoving* BlendOnMoving() const { return blendOnMoving_.get(); }
  TacBtnEffects* Buttons() const { return buttons_.get(); }
  TacDialogShow* DialogShow() const { return dialogShow_.get(); }
  TacFormShow* FormShow() const { return formShow_.get(); }
  TacFormHide* FormHide() const { return formHide_.get(); }
  TacFormHide* DialogHide() const { return dialogHide_.get(); }
  TacMinimizing* Minimizing() const { return minimizing_.get(); }
  TacPageChange* PageChange() const { return pageChange_.get(); }
  TacSkinChanging* SkinChanging() const { return skinChanging_.get(); }

  TComponent* Manager() const { return manager_; }
  // Sets the manager here and in Buttons.
  void SetManager(TComponent* m);
  TPersistent* GetOwner() override { return manager_; }

 private:
  std::unique_ptr<TacBlendOnMoving> blendOnMoving_;
  std::unique_ptr<TacBtnEffects> buttons_;
  std::unique_ptr<TacDialogShow> dialogShow_;
  std::unique_ptr<TacFormShow> formShow_;
  std::unique_ptr<TacFormHide> formHide_;
  std::unique_ptr<TacFormHide> dialogHide_;
  std::unique_ptr<TacMinimizing> minimizing_;
  std::unique_ptr<TacPageChange> pageChange_;
  std::unique_ptr<TacSkinChanging> skinChanging_;
  TComponent* manager_ = nullptr;
};

// ---------------------------------------------------------------- glowing

// The process-wide switch that turns glowing off. InitGlowSwitch sets it at start-up when
// the process runs under 32-bit emulation on 64-bit Windows without desktop composition.
extern bool GlowingSwitchedOff;
void InitGlowSwitch();

// What InitGlowSwitch asks of the system: whether the process runs under 32-bit emulation
// and whether desktop composition is on. Tests replace the answers.
struct TGlowSwitchFacts {
  bool (*Emulated32Bit)();
  bool (*CompositionOn)();
};
TGlowSwitchFacts& GlowSwitchFacts();

class TacSkinEffects : public TPersistent {
  QV_CLASS(TacSkinEffects)
 public:
  // True only when stored True, layered windows are available (or the manager is being
  // designed) and glowing is not switched off for the process.
  bool GetAllowGlowing() const;
  bool StoredAllowGlowing() const { return allowGlowing_; }
  void SetAllowGlowing(bool v) { allowGlowing_ = v; }

  TComponent* Manager() const { return manager_; }
  void SetManager(TComponent* m) { manager_ = m; }
  TPersistent* GetOwner() override { return manager_; }

 private:
  bool allowGlowing_ = true;
  TComponent* manager_ = nullptr;
};

}  // namespace qv::skin
