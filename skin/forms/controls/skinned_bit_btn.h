// The skinned bitmap button: the platform's bitmap button drawn from the skin section
// "BUTTON", with its glyph (or an image of an image list) laid out beside the caption.
#pragma once
#include <windows.h>

#include "forms/controls/glyph_button_look.h"
#include "forms/controls/skinned_push_button.h"

namespace qv::skin {

using TBmpPaintEvent = TEvent<void(TObject* Sender, TBitmap* Bmp)>;

class TsBitBtn : public TacSkinnedPushButton<TBitBtn>, public TacGlyphButtonLook {
  QV_CLASS(TsBitBtn)
 public:
  explicit TsBitBtn(TComponent* AOwner);
  ~TsBitBtn() override;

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
  bool GlyphDown() override { return Down(); }
  bool GlyphReflected() override { return Reflected(); }

 protected:
  void PaintContent(int32_t State) override;
  void PaintClassicContent(TCanvas* Canvas, bool Selected) override;
  bool BorderAfterContent() override { return !DrawOverBorder(); }
  // Any change repaints but that of the caption's offset, which is only kept.
  void GlyphLookChanged(TacGlyphLookValue Value) override;
  void CachePainted() override;
  void GatherContent(TacKeptCache& Inputs) override;
  bool CacheKeepable() override { return !OnPaint; }

 private:
  SIZE GlyphSize();
  // Lays glyph and caption out inside the client area, measuring on Canvas.
  void LayOut(TCanvas* Canvas);
  UINT CaptionFlags();
};

}  // namespace qv::skin
