// The frame picture as the other parts have it painted again: the form animations (the
// picture they fade), the MDI client window (its background lies in the frame cache) and the
// window adapters. The skin provider implements it (skin_provider.h; frame_cache_render.cpp,
// provider_paint.cpp, provider_menu_line.cpp); how it paints stays the provider's own.
#pragma once

namespace qv::skin {

class IacProviderPainting {
 public:
  virtual ~IacProviderPainting() = default;
  // Renders the whole non-client area into the skin data's cache when it is dirty.
  virtual void PaintAll() = 0;
  // The frame painted again on the window from the cache.
  virtual void RepaintNonClient() = 0;
  // The menu line measured and painted again at once.
  virtual void RefreshMenuLine() = 0;
  // The menu band may have changed: the frame's background is painted again and the menu's
  // rows are counted again at the next paint (WithFrame: the whole frame is rendered again).
  virtual void MenuBandChanged(bool WithFrame) = 0;
  // An animation covers the form: its frame (and what shows the frame cache) waits.
  virtual bool FrameWaitsForAnimation() const = 0;
  // A border window draws the form's frame.
  virtual bool HasBorderWindow() const = 0;
};

}  // namespace qv::skin
