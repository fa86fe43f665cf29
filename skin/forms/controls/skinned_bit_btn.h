// The skinned bitmap button: the platform's bitmap button drawn from the skin section
// "BUTTON", with its glyph (or an image of an image list) laid out beside the caption.
#pragma once
#include <windows.h>

#include "forms/controls/skinned_push_button.h"
#include "gdi/glyph_paint.h"

namespace qv::skin {

using TBmpPaintEvent = TEvent<void(TObject* Sender, TBitmap* Bmp)>;

class TsBitBtn : public TacSkinnedPushButton<TBitBtn>, public IacGlyphSource {
  QV_CLASS(TsBitBtn)
 public:
  explicit TsBitBtn(TComponent* AOwner);
  ~TsBitBtn() override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TAlignment Value);
  int32_t Blend() const { return blend_; }
  void SetBlend(int32_t Value);  // 0..100
  TsDisabledGlyphKind DisabledGlyphKind() const { return disabledGlyphKind_; }
  void SetDisabledGlyphKind(TsDisabledGlyphKind Value);
  bool Grayed() const { return grayed_; }
  void SetGrayed(bool Value);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool Value);
  bool DrawOverBorder() const { return drawOverBorder_; }
  void SetDrawOverBorder(bool Value);
  int32_t TextOffset() const { return textOffset_; }
  void SetTextOffset(int32_t Value) { textOffset_ = Value; }  // stored only
  TBmpPaintEvent OnPaint;

  RECT CaptionRect{};
  POINT GlyphPos{};
  TButtonLayout LastLayout = blGlyphLeft;
  int32_t LastSpacing = 4;

  // The glyph in client coordinates after the last layout.
  RECT GlyphBounds();
  void Invalidate() override;
  void Loaded() override;
  // The platform's handling, then the action's images and image index.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  // ---- what the glyph painter reads
  TBitmap* GlyphBitmap() override;
  int32_t GlyphCount() override { return NumGlyphs(); }
  TCustomImageList* GlyphImages() override { return Images(); }
  int32_t GlyphImageIndex() override { return ImageIndex(); }
  TsCommonData* GlyphSkinData() override { return skinData_.get(); }
  RECT GlyphRect() override { return GlyphBounds(); }
  int32_t GlyphState() override { return VisualState(); }
  int32_t GlyphBlend() override { return blend_; }
  bool GlyphDown() override { return Down(); }
  bool GlyphGrayed() override { return grayed_; }
  TsDisabledGlyphKind GlyphDisabledKind() override { return disabledGlyphKind_; }
  bool GlyphReflected() override { return Reflected(); }

 protected:
  void PaintContent(int32_t State) override;
  void PaintClassicContent(TCanvas* Canvas, bool Selected) override;
  bool BorderAfterContent() override { return !drawOverBorder_; }
  void CachePainted() override;

 private:
  SIZE GlyphSize();
  // Lays glyph and caption out inside the client area, measuring on Canvas.
  void LayOut(TCanvas* Canvas);
  UINT CaptionFlags();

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
