/*
 * Publishes the skin manager's animation and glow options so a form layout can store them, and
 * supplies their constructor defaults. TacAnimEffects creates and owns one object per kind of
 * animation and passes the manager on to the button options. The glow option combines its stored
 * value with a process-wide switch, which InitGlowSwitch must set after the system checks it calls
 * have been bound.
 */
#include "gdi/manager/skin_effects.h"

#include "gdi/messages/bg_request.h"
#include "gdi/layered/dwm_composition.h"
#include "gdi/layered/layered_windows.h"

#include <windows.h>

#include "classes/publish.h"
#include "gdi/system/os_checks.h"

namespace qv::skin {

namespace {
const std::vector<std::string>& AnimTypeNames() {
  static const std::vector<std::string> names{"atFading", "atAero"};
  return names;
}
// The position in this list is the event's bit in the set, so the names must stay in the order of
// TacBtnEvent.
const std::vector<std::string>& BtnEventNames() {
  static const std::vector<std::string> names{"beMouseEnter", "beMouseLeave", "beMouseDown", "beMouseUp"};
  return names;
}
// Mode lives in the base class but is published per descendant: TacMinimizing, TacBlendOnMoving
// and TacPageChange leave it out.
template <class C>
void PublishMode(TPublish<C>& p) {
  p.Enum("Mode", AnimTypeNames(), &C::Mode, &C::SetMode);
}
}  // namespace

// ---------------------------------------------------------------- animations

QV_BEGIN_CLASS(TacFormAnimation, TPersistent)
  p.Bool("Active", &TacFormAnimation::Active, &TacFormAnimation::SetActive, true);
  p.Int("Time", &TacFormAnimation::Time, &TacFormAnimation::SetTime, 0);
QV_END_CLASS

TacFormAnimation::TacFormAnimation() = default;

QV_BEGIN_CLASS(TacFormShow, TacFormAnimation)
  PublishMode(p);
QV_END_CLASS

QV_BEGIN_CLASS(TacFormHide, TacFormAnimation)
  PublishMode(p);
QV_END_CLASS

QV_BEGIN_CLASS(TacDialogShow, TacFormAnimation)
  PublishMode(p);
QV_END_CLASS

QV_BEGIN_CLASS(TacSkinChanging, TacFormAnimation)
  PublishMode(p);
QV_END_CLASS

TacSkinChanging::TacSkinChanging() {
  SetTime(100);
  SetMode(atFading);
}

QV_SIMPLE_CLASS(TacMinimizing, TacFormAnimation)

TacMinimizing::TacMinimizing() { SetTime(200); }

QV_BEGIN_CLASS(TacBlendOnMoving, TacFormAnimation)
  p.Int("BlendValue", &TacBlendOnMoving::BlendValue, &TacBlendOnMoving::SetBlendValue, 170);
QV_END_CLASS

TacBlendOnMoving::TacBlendOnMoving() {
  // Unlike the base class, which starts active, blending while moving has to be switched on.
  SetActive(false);
  SetTime(1000);
}

QV_SIMPLE_CLASS(TacPageChange, TacFormAnimation)

QV_BEGIN_CLASS(TacBtnEffects, TPersistent)
  p.Set("Events", BtnEventNames(), &TacBtnEffects::Events, &TacBtnEffects::SetEvents, TacBtnEffects::kAllEvents);
QV_END_CLASS

QV_BEGIN_CLASS(TacAnimEffects, TPersistent)
  p.Obj("BlendOnMoving", &TacAnimEffects::BlendOnMoving);
  p.Obj("Buttons", &TacAnimEffects::Buttons);
  p.Obj("DialogShow", &TacAnimEffects::DialogShow);
  p.Obj("FormShow", &TacAnimEffects::FormShow);
  p.Obj("FormHide", &TacAnimEffects::FormHide);
  // Published as its own property, though it shares the class TacFormHide with FormHide; the two
  // objects hold separate settings.
  p.Obj("DialogHide", &TacAnimEffects::DialogHide);
  p.Obj("Minimizing", &TacAnimEffects::Minimizing);
  p.Obj("PageChange", &TacAnimEffects::PageChange);
  p.Obj("SkinChanging", &TacAnimEffects::SkinChanging);
QV_END_CLASS

TacAnimEffects::TacAnimEffects()
    : blendOnMoving_(Create<TacBlendOnMoving>()),
      buttons_(Create<TacBtnEffects>()),
      dialogShow_(Create<TacDialogShow>()),
      formShow_(Create<TacFormShow>()),
      formHide_(Create<TacFormHide>()),
      dialogHide_(Create<TacFormHide>()),
      minimizing_(Create<TacMinimizing>()),
      pageChange_(Create<TacPageChange>()),
      skinChanging_(Create<TacSkinChanging>()) {}

TacAnimEffects::~TacAnimEffects() = default;

// Buttons keeps a manager pointer of its own, so it must be updated together with this one.
void TacAnimEffects::SetManager(TComponent* m) {
  manager_ = m;
  buttons_->SetManager(m);
}

// ---------------------------------------------------------------- glowing

bool GlowingSwitchedOff = false;

// Built on first use and returned by reference, so replaced answers take effect if they are set
// before InitGlowSwitch runs.
TGlowSwitchFacts& GlowSwitchFacts() {
  static TGlowSwitchFacts facts{IsWow64, IsDwmCompositionEnabled};
  return facts;
}

void InitGlowSwitch() {
  const TGlowSwitchFacts& f = GlowSwitchFacts();
  // Both facts are needed: a 32-bit process on 64-bit Windows with composition on keeps its glows.
  // Composition is asked about only when the first answer is yes.
  GlowingSwitchedOff = f.Emulated32Bit() && !f.CompositionOn();
}

QV_BEGIN_CLASS(TacSkinEffects, TPersistent)
  p.Bool("AllowGlowing", &TacSkinEffects::GetAllowGlowing, &TacSkinEffects::SetAllowGlowing, true);
QV_END_CLASS

bool TacSkinEffects::GetAllowGlowing() const {
  if (!allowGlowing_ || GlowingSwitchedOff) return false;
  // A manager being designed skips the layered-window test, but not the stored value or the
  // process-wide switch tested above.
  bool designing = manager_ && manager_->Designing();
  return designing || LayeredWindowsAvailable();
}

}  // namespace qv::skin
