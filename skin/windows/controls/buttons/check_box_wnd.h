// Check boxes and radio buttons drawn entirely from the skin, with the skin's glyphs.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "windows/base/adapter_base.h"

namespace qv::skin {

struct TsMaskData;

class TacCheckBoxWnd : public TacMainWnd {
 public:
  // Without a section name the skin data gets "CHECKBOX".
  TacCheckBoxWnd(HWND Handle, TsCommonData* SkinData, TsSkinManager* SkinManager, const std::string& SkinSection,
                 bool Repaint);
  void AfterConstruction() override;
  void WndProc(TMessage& Message) override;

  // Builds the whole image in the cache (the style read at the start of the paint).
  void PrepareCache();
  // Where the caption and the glyph go in the current snapshot (the caption rectangle is
  // empty without a text).
  RECT TextRect();
  RECT GlyphRect();
  // The glyph image for the current type and check state; nil when the skin has none.
  const TsMaskData* GlyphImage();
  int CheckState();

 private:
  void Paint(TMessage& Message);
  LONG style_ = 0;
};

}  // namespace qv::skin
