/*
 * Reads the caption font from the non-client metrics on each call and builds new GDI fonts from
 * it.
 */
#include "gdi/paint/caption_font.h"

#include "gui/forms/nonclient_metrics.h"

namespace qv::skin {

namespace {
bool ReadCaptionFont(LOGFONTA& Font) {
  NONCLIENTMETRICSA ncm{};
  if (!ReadNonClientMetrics(ncm)) return false;
  Font = ncm.lfCaptionFont;
  return true;
}
}  // namespace

int GetCaptionFontHeight() {
  LOGFONTA f{};
  return ReadCaptionFont(f) ? f.lfHeight : 0;
}

HFONT CreateCaptionFont() {
  LOGFONTA f{};
  return ReadCaptionFont(f) ? CreateFontIndirectA(&f) : nullptr;
}

HFONT CreateCaptionFont(int Charset) {
  LOGFONTA f{};
  if (!ReadCaptionFont(f)) return nullptr;
  f.lfHeight = GetCaptionFontHeight();
  // A value outside 0 to 255 keeps the system's character set; the cast alone would turn 256 into
  // 0.
  if (Charset >= 0 && Charset <= 255) f.lfCharSet = static_cast<BYTE>(Charset);
  return CreateFontIndirectA(&f);
}

}  // namespace qv::skin
