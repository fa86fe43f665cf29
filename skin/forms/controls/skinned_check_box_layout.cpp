// Where the skinned check box puts its box and how large it makes itself: the box's source
// (the skin's box images, the control's own glyphs or an image list) and its size, the
// alignment read for right-to-left, the box's rectangle and the automatic size.
#include "forms/controls/skinned_check_box.h"

#include <algorithm>

#include "gdi/control_paint/check_glyph.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/pix_rect_win.h"

namespace qv::skin {

namespace {

// One frame of a strip: the width when it is not a multiple of the height, else the height.
SIZE FrameSizeOf(int Width, int Height) {
  if (Height <= 0 || Width <= 0) return SIZE{std::max(Width, 0), std::max(Height, 0)};
  if (Width % Height != 0) return SIZE{Width, Height};
  return SIZE{Width / (Width / Height), Height};
}

}  // namespace

// ---------------------------------------------------------------- geometry

TAlignment TsCheckBox::ControlsAlignment() const {
  return UseRightToLeftAlignment() ? MirroredAlignment(Alignment()) : Alignment();
}

TsCheckBox::TGlyphMode TsCheckBox::GlyphMode() const {
  if (images_ && imgChecked_ >= 0 && imgUnchecked_ >= 0) return gmImages;
  if (!CurrentGlyph()->Empty()) return gmOwn;
  return gmSkin;
}

SIZE TsCheckBox::GlyphSize() const {
  switch (GlyphMode()) {
    case gmImages:
      return FrameSizeOf(images_->Width(), images_->Height());
    case gmOwn:
      return FrameSizeOf(CurrentGlyph()->Width(), CurrentGlyph()->Height());
    default:
      return SIZE{16, 16};
  }
}

const TsMaskData* TsCheckBox::SkinBoxImage(TCheckBoxState State) const {
  TsSkinManager* m = skinData_->GetSkinManager();
  if (!m || !m->SkinReady()) return nullptr;
  const TacSkinTables& t = m->Tables();
  return t.MaskOrNull(t.Cached.CheckGlyph(false, State == cbChecked ? 1 : State == cbGrayed ? 2 : 0));
}

RECT TsCheckBox::PlaceGlyph(SIZE Size) const {
  RECT r;
  r.left = ControlsAlignment() == taRightJustify ? margin_ : Width() - Size.cx - margin_;
  r.top = (Height() - Size.cy) / 2;
  r.right = r.left + Size.cx;
  r.bottom = r.top + Size.cy;
  return r;
}

RECT TsCheckBox::GlyphRect() {
  if (GlyphMode() != gmImages && glyphChecked_->Width() == 0) {
    if (const TsMaskData* box = SkinBoxImage(cbChecked)) return PlaceGlyph(CheckGlyphFrameSize(*box));
    return RECT{0, 0, 16, 16};
  }
  return PlaceGlyph(GlyphSize());
}

bool TsCheckBox::CanAutoSize(int& NewWidth, int& NewHeight) {
  SIZE text{0, 0};
  const std::string caption = Caption();
  if (skinData_->Skinned()) {
    if (Loading() || !AutoSize()) return false;
    if (!caption.empty()) GetFontTextExtent(Font()->Handle(), caption, text);
    const RECT g = GlyphRect();
    NewWidth = RectWidth(g) + 2 * margin_ + (caption.empty() ? 0 : text.cx + textIndent_ + 8);
    NewHeight = std::max<int>(RectHeight(g), (caption.empty() ? 0 : text.cy) + 2 * margin_) + 2;
    return true;
  }
  if (!AutoSize()) return false;
  GetFontTextExtent(Font()->Handle(), caption, text);
  NewWidth = text.cx + 20;
  NewHeight = std::max<int>(text.cy + 4, 20);
  return true;
}

}  // namespace qv::skin
