// The skinned push button: the platform's button drawn from the skin section "BUTTON", with
// an image list that has one image per state, image margins, and the push-button and
// command-link layouts.
#pragma once
#include <windows.h>

#include <string>

#include "forms/controls/skinned_push_button.h"
#include "gdi/control_paint/glyph_paint.h"

namespace qv::skin {

enum TButtonStyle { bsPushButton, bsCommandLink, bsSplitButton };
enum TImageAlignment { iaLeft, iaRight, iaTop, iaBottom, iaCenter };

// Margins around the image of a TsButton.
class TImageMargins : public TPersistent {
  QV_CLASS(TImageMargins)
 public:
  TImageMargins() = default;
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Right() const { return right_; }
  int32_t Bottom() const { return bottom_; }
  void SetLeft(int32_t Value) { SetMargin(0, Value); }
  void SetTop(int32_t Value) { SetMargin(1, Value); }
  void SetRight(int32_t Value) { SetMargin(2, Value); }
  void SetBottom(int32_t Value) { SetMargin(3, Value); }
  // Copies all four from another TImageMargins and notifies once.
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 protected:
  virtual void NotifyChanged() { OnChange(this); }

 private:
  void SetMargin(int Index, int32_t Value);
  int32_t right_ = 0, bottom_ = 0, top_ = 0, left_ = 0;
};

class TsButton : public TacSkinnedPushButton<TButton>, public IacGlyphSource {
  QV_CLASS(TsButton)
 public:
  explicit TsButton(TComponent* AOwner);
  ~TsButton() override;

  TButtonStyle Style() const { return style_; }
  void SetStyle(TButtonStyle Value);
  int32_t ContentMargin() const { return contentMargin_; }
  void SetContentMargin(int32_t Value);
  std::string CommandLinkHint() const { return commandLinkHint_; }
  void SetCommandLinkHint(const std::string& Value);
  int32_t HotImageIndex() const { return hotImageIndex_; }
  void SetHotImageIndex(int32_t Value) { SetIndex(hotImageIndex_, Value); }
  int32_t PressedImageIndex() const { return pressedImageIndex_; }
  void SetPressedImageIndex(int32_t Value) { SetIndex(pressedImageIndex_, Value); }
  int32_t SelectedImageIndex() const { return selectedImageIndex_; }
  void SetSelectedImageIndex(int32_t Value) { SetIndex(selectedImageIndex_, Value); }
  int32_t DisabledImageIndex() const { return disabledImageIndex_; }
  void SetDisabledImageIndex(int32_t Value) { SetIndex(disabledImageIndex_, Value); }
  TImageAlignment ImageAlignment() const { return imageAlignment_; }
  void SetImageAlignment(TImageAlignment Value);
  TImageMargins* ImageMargins() const { return imageMargins_.get(); }
  void SetImageIndex(int32_t Value) override;
  // The platform's handling, then Enabled from the action.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  // The image of the current state (falls back to ImageIndex).
  int32_t StateImageIndex();
  // Layout in client coordinates (moved by (1, 1) while pressed).
  RECT ImageBounds();
  virtual void CaptionBounds(RECT& R);
  // Caption onto Canvas (nil: the cache).
  virtual void PaintCaption(TCanvas* Canvas);
  virtual void PaintImage();

  // ---- IacGlyphSource: the state's image of Images at ImageBounds (the unskinned look).
  TBitmap* GlyphBitmap() override { return nullptr; }
  int32_t GlyphCount() override { return 1; }
  TCustomImageList* GlyphImages() override { return Images(); }
  int32_t GlyphImageIndex() override { return StateImageIndex(); }
  TsCommonData* GlyphSkinData() override { return skinData_.get(); }
  RECT GlyphRect() override { return ImageBounds(); }
  int32_t GlyphState() override { return VisualState(); }
  int32_t GlyphBlend() override { return 0; }
  bool GlyphDown() override { return Down(); }
  bool GlyphGrayed() override { return false; }
  TsDisabledGlyphKind GlyphDisabledKind() override { return SetOf(dgBlended); }
  bool GlyphReflected() override { return Reflected(); }

 protected:
  // CN_MEASUREITEM: the owner-drawn item is as large as the button.
  void WndProc(TMessage& Message) override;
  void PaintContent(int32_t State) override;
  void PaintClassicContent(TCanvas* Canvas, bool Selected) override;
  void GatherContent(TacKeptCache& Inputs) override;

 private:
  void SetIndex(int32_t& Field, int32_t Value);
  void MarginsChanged(TObject* Sender);
  SIZE ImageSize(bool WithMargins);
  SIZE CaptionSize(TCanvas* Canvas);
  SIZE HintSize(TCanvas* Canvas);
  TCanvas* TextCanvas(TCanvas* Canvas);

  TButtonStyle style_ = bsPushButton;
  int32_t contentMargin_ = 6;
  std::string commandLinkHint_;
  int32_t hotImageIndex_ = -1, pressedImageIndex_ = -1, selectedImageIndex_ = -1, disabledImageIndex_ = -1;
  TImageAlignment imageAlignment_ = iaLeft;
  std::unique_ptr<TImageMargins> imageMargins_;
};

}  // namespace qv::skin
