// A small skin written to disk for one test: the form's frame, title and check box in solid
// colours (so that a picture tells which skin drew it), and a glow image for check boxes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace qv_test {

// $00BBGGRR as the skin text and a BMP hold it, as the 32-bit pictures hold it ($00RRGGBB).
inline uint32_t RgbOf(uint32_t BGR) { return ((BGR & 0xFF) << 16) | (BGR & 0xFF00) | ((BGR >> 16) & 0xFF); }

// A 24-bit bottom-up BMP; Pixel gives $00BBGGRR colours.
inline void WriteSolidBmp(const std::string& Path, int W, int H, const std::function<uint32_t(int, int)>& Pixel) {
  const int stride = (W * 3 + 3) & ~3;
  std::string data(54 + static_cast<size_t>(stride) * H, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  data[0] = 'B';
  data[1] = 'M';
  put32(2, static_cast<uint32_t>(data.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(W));
  put32(22, static_cast<uint32_t>(H));
  data[26] = 1;
  data[28] = 24;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t c = Pixel(x, y);
      const size_t at = 54 + static_cast<size_t>(H - 1 - y) * stride + static_cast<size_t>(x) * 3;
      data[at] = static_cast<char>((c >> 16) & 0xFF);
      data[at + 1] = static_cast<char>((c >> 8) & 0xFF);
      data[at + 2] = static_cast<char>(c & 0xFF);
    }
  TempDir::WriteAll(Path, data);
}

// Skin Name in Dir: frame (8-pixel border) and title of FrameColour ($00BBGGRR), a check
// box section with a glow (GLOW0, 6-pixel borders, margin 2).
inline void WriteSolidSkin(const TempDir& Dir, const std::string& Name, uint32_t FrameColour) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  WriteSolidBmp(folder + "\\FRAME.BMP", 12, 12, [&](int, int) { return FrameColour; });
  WriteSolidBmp(folder + "\\GLOW.BMP", 16, 16, [&](int, int) { return 0x00C0C0C0u; });
  const std::string colour = std::to_string(FrameColour);
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=8\r\nTITLEHEIGHT=30\r\n"
      "[FORM]\r\nCOLOR=" + colour + "\r\nHOTCOLOR=" + colour +
      "\r\nSTATES=2\r\nBORDERSMASK=!FRAME.BMP!1!0!0!4!4!4!4!1\r\n"
      "[FORMTITLE]\r\nCOLOR=" + colour + "\r\nHOTCOLOR=" + colour + "\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n"
      "[CHECKBOX]\r\nCOLOR=" + colour + "\r\nHOTCOLOR=" + colour +
      "\r\nSTATES=2\r\nGLOW=1\r\nGLOWMARGIN=2\r\nGLOW0=!GLOW.BMP!1!0!0!6!6!6!6!1\r\n";
  TempDir::WriteAll(folder + "\\Options.dat", text);
}

}  // namespace qv_test
