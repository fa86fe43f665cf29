// What the form animations share: the wait between two frames and the notice of each frame
// shown (a seam the tests replace to step animations frame by frame), the layered update of
// one frame, the scope guard of AnimationInProgress and the engine's own helper windows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "gdi/layered/layered_windows.h"  // AddExStyle, RemoveExStyle and the layered update these wrap
#include "gui/forms/forms.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

struct TacAnimClock {
  // Waits between two frames of an animation that runs inside one call (Sleep).
  void (*Wait)(uint32_t Milliseconds) = nullptr;
  // Told of every frame an animation shows in a layered window: the window, the device
  // context whose bitmap holds the frame (0 for a constant-alpha window) and the alpha.
  void (*FrameShown)(HWND Wnd, HDC Source, uint8_t Alpha) = nullptr;
};
TacAnimClock& AnimClock();
// Back to Sleep and no notices.
void ResetAnimClock();
void AnimWait(uint32_t Milliseconds);

// The frame interval of all form animations.
inline constexpr uint32_t kAnimFrameInterval = 12;

// Shows the 32-bit bitmap held by Source (Size pixels) in the layered window at constant
// alpha Alpha; Pos: new top-left on screen (nil: unchanged).
void ShowLayeredFrame(HWND Wnd, HDC Source, SIZE Size, uint8_t Alpha, const POINT* Pos);
void ShowLayeredBitmap(HWND Wnd, TBitmap* Bmp, uint8_t Alpha, const POINT* Pos);
// Constant alpha of a window made layered by SetLayeredWindowAttributes.
void SetWindowAlpha(HWND Wnd, uint8_t Alpha);

// Sets AnimationInProgress for its scope; cleared on every exit (exceptions included).
class TacAnimationScope {
 public:
  TacAnimationScope();
  ~TacAnimationScope();
  TacAnimationScope(const TacAnimationScope&) = delete;
  TacAnimationScope& operator=(const TacAnimationScope&) = delete;
  // Clears the flag now (the destructor then leaves it alone).
  void Release();

 private:
  bool active_ = true;
};

// A borderless helper form of the engine (Tag -98: never skinned), created without
// activation and hidden; ExStyle is added to its window's extended style.
class TacHelperForm : public TForm {
  QV_CLASS(TacHelperForm)
 public:
  explicit TacHelperForm(TComponent* AOwner, DWORD ExStyle = 0);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  DWORD exStyle_ = 0;
};
TacHelperForm* MakeHelperForm(TComponent* Owner, DWORD ExStyle);

// Frees a class-library object (the class library's way) when the owner goes.
struct TacFreeObject {
  void operator()(TObject* O) const { Free(O); }
};
template <class T>
using TacOwned = std::unique_ptr<T, TacFreeObject>;

}  // namespace qv::skin
