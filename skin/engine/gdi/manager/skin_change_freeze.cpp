/*
 * Holds a manager's forms still while its skin is exchanged. SnapshotForSkinChange may run before
 * the load, FreezeForSkinChange then stops the painting, and ThawAfterSkinChange animates,
 * releases and redraws; DropSkinChangeSnapshot replaces the last two when no skin arrives. Each
 * step collects the forms anew with FreezableForms and shares AnimationInProgress with the paint
 * code.
 */
#include "gdi/manager/skin_change_freeze.h"

#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"

namespace qv::skin {

namespace {

bool RealAppMinimized() {
  return Application && Application->Handle() && IsIconic(Application->Handle());
}

bool IsDefaultWithSkinChangeAnimation(TsSkinManager* Manager) {
  return Manager && Manager->IsDefault() && Manager->AnimEffects()->SkinChanging()->Active();
}

}  // namespace

// Returns a reference to the function pointer itself, so a caller can assign another source.
bool (*&AppMinimizedSource())() {
  static bool (*source)() = &RealAppMinimized;
  return source;
}

std::vector<std::pair<TCustomForm*, IacFormProvider*>> FreezableForms(TsSkinManager* Manager) {
  std::vector<std::pair<TCustomForm*, IacFormProvider*>> out;
  for (TCustomForm* form : SkinnedForms()) {
    // HandleAllocated is tested before Handle is asked for, so the search deals only with forms
    // that already have a window.
    if (!form || form->Destroying() || form->FormStyle() == fsMDIChild || !form->HandleAllocated()) continue;
    HWND h = form->Handle();
    if (IsIconic(h) || (GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) continue;
    if (!form->Visible()) continue;  // not the window style: WM_SETREDRAW 0 clears it
    IacFormProvider* p = QueryProvider(form);
    if (!p || p->SkinManager() != Manager) continue;
    out.emplace_back(form, p);
  }
  return out;
}

bool SnapshotForSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()() || Manager->LoadingOrReading()) return false;
  if (IsDefaultWithSkinChangeAnimation(Manager)) AnimationInProgress = true;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    // The pending mark is set on forms without a border window too; only the snapshot depends on
    // one.
    if (provider->HasBorderWindow()) provider->TakeSkinChangeSnapshot();
    provider->SetAnimPending(true);
  }
  return true;
}

void DropSkinChangeSnapshot(TsSkinManager* Manager) {
  if (!Manager) return;
  // Cleared without asking whether the animation is active, so switching that option off in
  // between cannot leave the flag set.
  if (Manager->IsDefault()) AnimationInProgress = false;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    provider->EndSkinChange(false);
    provider->SetAnimPending(false);
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 kRedrawAll);
  }
}

void FreezeForSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()()) return;
  if (IsDefaultWithSkinChangeAnimation(Manager)) AnimationInProgress = true;
  for (auto& [form, provider] : FreezableForms(Manager)) {
    provider->SetAnimPending(true);
    if (provider->HasBorderWindow()) provider->ShowSkinChangeSnapshot();
    SendMessageA(form->Handle(), WM_SETREDRAW, 0, 0);
  }
}

void ThawAfterSkinChange(TsSkinManager* Manager) {
  if (!Manager || AppMinimizedSource()()) return;
  if (Manager->IsDefault()) AnimationInProgress = false;
  TacSkinChanging* changing = Manager->AnimEffects()->SkinChanging();
  for (auto& [form, provider] : FreezableForms(Manager)) {
    // The animation leaves the held form and its controls invalid: the redraw below draws
    // each of them once.
    if (changing->Active() && FormAnimationHooks().AnimateSkinChange) {
      // A form whose frame the provider does not draw gets time 0 and plain fading: with Time 100
      // it is passed 0, while a form with a drawn frame is passed 100.
      const bool nc = provider->DrawsNonClient();
      FormAnimationHooks().AnimateSkinChange(form, nc ? changing->Time() : 0, 255, nc ? changing->Mode() : atFading);
    }
    provider->EndSkinChange(changing->Active());
    // Drawing is switched on again before the redraw, because a window under WM_SETREDRAW 0 would
    // not paint.
    SendMessageA(form->Handle(), WM_SETREDRAW, 1, 0);
    provider->SetAnimPending(false);
    if (provider->DrawsNonClient())
      provider->RedrawAfterSkinChange(true);
    else
      RedrawWindow(form->Handle(), nullptr, nullptr,
                   kRedrawAll);
  }
}

}  // namespace qv::skin
