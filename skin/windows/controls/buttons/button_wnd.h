// Push buttons and bitmap buttons drawn entirely from the skin: every paint rebuilds the
// adapter's cache bitmap and copies it to the window in one block.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv {
class TBitBtn;
}

namespace qv::skin {

class TacBtnWnd : public TacMainWnd {
 public:
  // Without a section name the skin data gets "BUTTON".
  TacBtnWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
            bool Repaint);
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;

  // The parts of the button image, all in window coordinates of the cache.
  virtual void DrawCaption();
  virtual void DrawGlyph() {}
  virtual void GlyphSize(SIZE& Size) { Size = SIZE{0, 0}; }
  virtual void DrawBtnText(const RECT& R, UINT Flags);
  virtual void CaptionRect(RECT& R);
  virtual int MaxCaptionWidth();
  virtual void TextSize(SIZE& Size);
  // Builds the whole button image in the cache.
  virtual void PrepareCache();

  // 2 pressed, 0 disabled, 1 focused or hovered, else the default button look (1 or 0).
  int32_t State();
  bool Pressed() const;

 protected:
  void Paint(TMessage& Message);
  void RepaintRequest();
  // The cache canvas gets the control's font (or the window's): measuring and writing use it.
  // Without an owner control the window's font is selected into the cache DC: the DC's
  // previous font is returned (nullptr otherwise) for RestoreCaptionFont to select back.
  HGDIOBJ ApplyCaptionFont();
  void RestoreCaptionFont(HGDIOBJ Old);
  // The cache made 32-bit and sized to the window; False when the window has no area.
  bool InitCache();
  // A disabled window's cache blended toward what lies behind it.
  void BlendDisabled(const TacBgSource& Bg);
};

class TacBitBtnWnd : public TacBtnWnd {
 public:
  using TacBtnWnd::TacBtnWnd;
  void DrawGlyph() override;
  void GlyphSize(SIZE& Size) override;
  void CaptionRect(RECT& R) override;
  int MaxCaptionWidth() override;
  // Where the glyph goes (empty without one).
  RECT GlyphRect();

 private:
  TBitBtn* OwnerBitBtn() const;
  // Glyph and caption of the class library's bitmap button, placed as the plain button
  // places them (its Layout, Margin and Spacing).
  void LayOut(RECT& Glyph, RECT& Caption);
};

// What lies behind a window blended over a disabled control's cache (40 per cent of the
// control left); a background of unknown colour counts as the button face.
void BlendCacheToBackground(TBitmap* Cache, const TacBgSource& Bg, POINT WindowPos);

}  // namespace qv::skin
