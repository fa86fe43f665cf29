// The process-wide list of forms that carry a skin provider and of the windows taken over
// by the creation hook, and the broadcasts that carry a skin change to every window of the
// program. The freeze around a skin change is in skin_change_freeze.h, the creation hook
// in creation_hook.h.
//
// The form provider and the windows taken over by the creation hook come later; they meet
// this unit through the small interfaces below, which the tests fill with probes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "gui/forms/forms.h"

namespace qv::skin {

class TsSkinManager;
class TsCommonData;
class IacWindowAdapter;
class IacScrollAdapter;

// What the skin change asks of a form's skin provider (the provider answers
// AC_QUERYPROVIDER with a pointer to this interface).
class IacFormProvider {
 public:
  virtual ~IacFormProvider() = default;
  virtual TsSkinManager* SkinManager() const = 0;
  virtual void SetAnimPending(bool Value) = 0;
  // The provider draws the form's non-client area from the skin.
  virtual bool DrawsNonClient() const { return false; }
  // The form has an extended-border (layered) window.
  virtual bool HasBorderWindow() const { return false; }
  // Extended borders: marks the provider as changing skin ($1000 in its state flags), makes
  // its snapshot bitmap when missing and paints the whole form into it.
  virtual void TakeSkinChangeSnapshot() {}
  // Shows the snapshot (if one was taken) in the border window with alpha 255.
  virtual void ShowSkinChangeSnapshot() {}
  // The end of the change for this form, before redrawing is switched on again: the
  // animation when Animate, the $1000 flag cleared, a maximised form with border window
  // shown maximised again.
  virtual void EndSkinChange(bool Animate) {}
  // Redraws the form after the change (region, non-client area, border window); its child
  // windows too unless they have been drawn with the new skin already.
  virtual void RedrawAfterSkinChange(bool WithChildren) {}
  // The picture behind the form's menu line, and where an item drawn at Rect on DC (the
  // provider's cache or the window) lies in it; False when the form shows no skinned line.
  virtual bool MenuLineSource(HDC DC, const RECT& Rect, TBitmap*& Bitmap, POINT& Origin) { return false; }
  // Takes a command the skin engine hands to a form's provider, without effect.
  virtual void IgnoreCommand(int32_t Value) {}
};

// The provider of a form, asked with AC_QUERYPROVIDER; nil when the form has none.
IacFormProvider* QueryProvider(TCustomForm* Form);

// The MDI client window of an MDI form: a parent's own (looked up among its child windows
// while the form has not noted it yet), a child's parent window; nil for another form and
// for a form without a window.
HWND MDIClientOf(const TCustomForm* F);

// A window taken over by the creation hook.
class IacAdoptedEntry {
 public:
  virtual ~IacAdoptedEntry() = default;
  virtual HWND Wnd() const = 0;
};

// The form animations, filled by the skinned forms at start-up (nil: none).
struct TacFormAnimationHooks {
  // The skin-change animation of one form at the thaw (without it the new skin simply
  // appears). Time 0 shows the new picture at once.
  void (*AnimateSkinChange)(TCustomForm* Form, uint16_t Time, uint8_t MaxAlpha, int Mode) = nullptr;
  // SC_MINIMIZE or SC_RESTORE of the application window: the main form's minimise or
  // restore animation; True when the command was carried out here.
  bool (*AppMinimizeCommand)(TsSkinManager* Manager, WPARAM Command) = nullptr;
  // The application window is being hidden: while the application terminates, the main
  // form's hide animation runs to its end.
  void (*AppWindowHidden)(TsSkinManager* Manager) = nullptr;
};
TacFormAnimationHooks& FormAnimationHooks();

// ---- the form list
std::vector<TCustomForm*>& SkinnedForms();
void AddSkinnedForm(TCustomForm* Form);
// Every entry equal to Form takes the last entry's value; the last slot is dropped.
void RemoveSkinnedForm(TCustomForm* Form);

// ---- the windows taken over by the creation hook (creation_hook.h): the list exists while
// the hook is installed (nil otherwise), and the broadcasts reach them too
std::vector<IacAdoptedEntry*>* AdoptedProviders();
void AddAdoptedProvider(IacAdoptedEntry* Entry);
void OpenAdoptedList();
// Frees every entry, then the list.
void CloseAdoptedList();

// ---- broadcasts (the message's WParam carries the sub-command in its high word)
// Every form of the application that is not yet skinned, then the skinned forms.
void BroadcastToForms(TMessage& Message);
void BroadcastToSkinnedForms(TMessage& Message);
// Builds and broadcasts SM_ALPHACMD with the sub-command and LParam.
void BroadcastAlphaCmd(uint16_t Cmd, LPARAM LParam);

// Shut-down: the form list is emptied.
void DoneSkinnedFormsUnit();

// Window messages of the application-window hook.
inline constexpr UINT SM_DRAWMENUBORDER = 0xBCB3;
inline constexpr UINT SM_DRAWMENUBORDER2 = 0xBCB4;

}  // namespace qv::skin
