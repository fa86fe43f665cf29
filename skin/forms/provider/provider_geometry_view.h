// The frame's geometry as the other parts measure it: the form animations (whether the skin
// caption is zoomed), the MDI client window (its place in the frame cache and the colour it
// shows without a skinned background) and the tests. The skin provider implements it
// (skin_provider.h, provider_geometry.cpp); what its own painting and hit testing measure
// besides stays the provider's.
#pragma once
#include <windows.h>

#include <cstdint>

#include "forms/frame/frame_geometry.h"

namespace qv::skin {

class IacProviderGeometry {
 public:
  virtual ~IacProviderGeometry() = default;
  // The frame's inputs read from the form and the skin now.
  virtual TacFrameLayout FrameLayout() const = 0;
  int32_t CaptionHeight(bool UseExtended = true) const { return FrameLayout().CaptionHeight(UseExtended); }
  int32_t ClientOffsetX() const { return FrameLayout().ClientOffsetX(); }
  int32_t ClientOffsetY() const { return FrameLayout().ClientOffsetY(); }
  // The form has a frame: a border style other than none, an MDI child or a child window.
  virtual bool HasFrame() const = 0;
  // The colour the client shows without a skinned background.
  virtual COLORREF BackgroundColor() const = 0;
  // Where the MDI client window lies in the frame cache (empty without one).
  virtual RECT MDIClientCacheRect() const = 0;
};

}  // namespace qv::skin
