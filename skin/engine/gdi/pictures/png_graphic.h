// The skin engine's PNG picture class: a TBitmap that decodes PNG streams (through the
// portable PNG reader), draws 32-bit pictures with per-pixel alpha (stretched and with a
// fading reflection) and turns itself into icons. Registered with TPicture for "png".
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>

#include "core/png_reader.h"
#include "gui/graphics/graphics.h"
#include "rtl/exceptions.h"

namespace qv::skin {

// The inflater could not be set up or torn down.
class EGraphicCompression : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EGraphicCompression"; }
};
// A PNG row could not be converted to the bitmap's pixel format.
class EColorConversionError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EColorConversionError"; }
};

// Raises the class library's exception for a decoder error: EInvalidGraphic and
// EGraphicCompression with the decoder's text, EReadError with "Stream-Read-Fehler".
[[noreturn]] void RaiseGraphicError(const qv::skin::GraphicError& e);

inline constexpr const char* kPngFormatDescription = "Portable network graphics (skin engine)";

class TPNGGraphic : public TBitmap {
  QV_CLASS(TPNGGraphic)
 public:
  TPNGGraphic();

  // Decodes a PNG from the stream's current position and leaves the stream right after
  // its IEND chunk. Broken data raises EInvalidGraphic (the reader's English texts), a
  // stream that ends early EReadError "Stream-Read-Fehler", an inflater failure
  // EGraphicCompression; the picture is then empty.
  void LoadFromStream(TStream& stream) override;
  // Pictures that are not 32-bit draw as plain bitmaps; 32-bit ones are blended onto the
  // canvas with their alpha (stretched when R has another size; with Reflected a fading
  // mirror image of half the height below an unstretched picture).
  void Draw(TCanvas* canvas, const RECT& r) override;
  // Another TPNGGraphic also gives its image properties; any bitmap gives its pixels.
  void Assign(TPersistent* Source) override;

  // An icon of the picture; the mask is set where a pixel equals the top-left one when
  // MaskFromCorner or the picture is not 32-bit (which makes the picture 32-bit). The
  // caller destroys the icon. Null for an empty picture.
  HICON CreateIcon(bool MaskFromCorner);
  // An icon whose colour bitmap is the picture drawn over Color; the mask is set where the
  // picture's alpha is 0 (pictures that are not 32-bit: where they are $FF00FF).
  HICON CreateIconOver(TColor Color);

  bool Reflected() const { return reflected_; }
  void SetReflected(bool v) { reflected_ = v; }
  const qv::skin::PngImageProperties& ImageProperties() const { return properties_; }
  TColor BackgroundColor() const { return background_; }
  const std::array<uint8_t, 256>& AlphaTable() const { return alphaTable_; }

 private:
  void TakePicture(qv::skin::PngPicture& picture);
  qv::skin::PngImageProperties properties_{};
  std::array<uint8_t, 256> alphaTable_{};
  TColor background_ = clWhite;
  bool reflected_ = false;
  bool copyingBitmap_ = false;  // Assign: the inherited copy reads a BMP stream
};

// Every pixel of a 32-bit bitmap that is exactly white with alpha 0 becomes 0.
void ClearWhiteTransparent(TBitmap* Bmp);

// Registers TPNGGraphic with TPicture for "png" (start-up) and removes it (shut-down).
void RegisterPNGGraphic();
void UnregisterPNGGraphic();

}  // namespace qv::skin