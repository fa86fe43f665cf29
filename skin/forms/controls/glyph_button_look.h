// What the bitmap button and the speed button publish alike about the look around their
// glyph: where glyph and caption sit (Alignment) and how the caption is aligned in its room
// (TextAlignment), the glyph's blend, disabled kind and grey look, whether the caption shows,
// whether the content is painted over the border, and the caption's offset; and the part of
// it that the glyph painter reads. A changed value is told to the button, which decides how
// it repaints.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "core/skin_records.h"
#include "core/skin_types.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gui/buttons/bitbtn.h"
#include "gui/controls/controls.h"

namespace qv::skin {

// Which of the glyph look's values changed.
enum TacGlyphLookValue {
  glAlignment,
  glTextAlignment,
  glBlend,
  glDisabledGlyphKind,
  glGrayed,
  glShowCaption,
  glDrawOverBorder,
  glTextOffset
};

// The widest a caption may be in a button Width wide: less both margins (Margin -1 gives
// two pixels), and less the glyph and the spacing when the glyph (GlyphWidth, 0: none) sits
// beside it. Negative when nothing is left.
inline int32_t CaptionRoom(int32_t Width, int32_t Margin, TButtonLayout Layout, int32_t GlyphWidth, int32_t Spacing) {
  int32_t w = Width - 2 * Margin;
  if ((Layout == blGlyphLeft || Layout == blGlyphRight) && GlyphWidth > 0) w -= GlyphWidth + Spacing;
  return w;
}

class TacGlyphButtonLook : public IacGlyphSource {
 public:
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { Change(alignment_, Value, glAlignment); }
  TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TAlignment Value) { Change(textAlignment_, Value, glTextAlignment); }
  int32_t Blend() const { return blend_; }
  void SetBlend(int32_t Value) { Change(blend_, std::clamp(Value, 0, 100), glBlend); }  // 0..100
  TsDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
  void SetDisabledGlyphKind(TsDisabledGlyphKind Value) { Change(disabledGlyphKind_, Value, glDisabledGlyphKind); }
  bool Grayed() const { return grayed_; }
  void SetGrayed(bool Value) { Change(grayed_, Value, glGrayed); }
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool Value) { Change(showCaption_, Value, glShowCaption); }
  bool DrawOverBorder() const { return drawOverBorder_; }
  void SetDrawOverBorder(bool Value) { Change(drawOverBorder_, Value, glDrawOverBorder); }
  int32_t TextOffset() const { return textOffset_; }
  void SetTextOffset(int32_t Value) { Change(textOffset_, Value, glTextOffset); }

  int32_t GlyphBlend() override { return blend_; }
  bool GlyphGrayed() override { return grayed_; }
  TsDisabledGlyphKind GlyphDisabledKind() override { return disabledGlyphKind_; }

 protected:
  // Value has just changed (a setter given the value the button has already calls nothing).
  virtual void GlyphLookChanged(TacGlyphLookValue Value) = 0;

 private:
  template <class T>
  void Change(T& Field, T Value, TacGlyphLookValue Which) {
    if (Field == Value) return;
    Field = Value;
    GlyphLookChanged(Which);
  }

  TAlignment alignment_ = taCenter;
  TAlignment textAlignment_ = taCenter;
  int32_t blend_ = 0;
  TsDisabledGlyphKind disabledGlyphKind_ = SetOf(dgBlended);
  bool grayed_ = false;
  bool showCaption_ = true;
  bool drawOverBorder_ = true;
  int32_t textOffset_ = 0;
};

}  // namespace qv::skin
