// A push button with an optional glyph (owner-drawn BUTTON).
#pragma once
#include <memory>

#include "gui/buttons/button.h"

namespace qv {

// The order must match ButtonLayoutNames, which gives the stored name for each value.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// The stored names, in order.
const std::vector<std::string>& ButtonLayoutNames();

class TBitBtn : public TButton {
  QV_CLASS(TBitBtn)
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  // The button keeps ownership; the pointer is valid only as long as the button.
  TBitmap* Glyph() const { return glyph_.get(); }
  int NumGlyphs() const { return numGlyphs_; }
  // Held within 1 to 4: 0 becomes 1 and 9 becomes 4.
  void SetNumGlyphs(int v) { numGlyphs_ = v < 1 ? 1 : v > 4 ? 4 : v; Invalidate(); }
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v) { layout_ = v; Invalidate(); }
  int Spacing() const { return spacing_; }
  void SetSpacing(int v) { spacing_ = v; Invalidate(); }
  int Margin() const { return margin_; }
  void SetMargin(int v) { margin_ = v; Invalidate(); }
  void Dispatch(TMessage& Message) override;
  // Leaves the window style alone and repaints when the flag changes.
  void SetButtonStyle(bool ADefault) override;
  // The button shows the default look (the last SetButtonStyle).
  bool IsFocused() const { return isFocused_; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  // Called for each CN_DRAWITEM; the device context in the structure is for this paint only and
  // must not be kept.
  virtual void DrawItem(const DRAWITEMSTRUCT& DrawItemStruct);

 private:
  std::unique_ptr<TBitmap> glyph_;
  std::unique_ptr<TCanvas> canvas_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  // Pixels between glyph and caption; -1 spreads the free room.
  int spacing_ = 4;
  // Pixels from the edge to the first part; -1 centres the contents.
  int margin_ = -1;
  bool isFocused_ = false;
};

}  // namespace qv
