// A control's cache picture kept from paint to paint. Before each paint the control lists
// what it builds its picture from (state, size, position, text, font, skin, its own
// settings, and the pixels of the background it is painted over); while the list equals
// the one of the last build and no message that may change the look has reached the control
// since, the paint copies the kept picture back into the cache instead of painting it again.
// The picture itself is kept too, so that whatever else writes into the cache meanwhile (a
// fade's preparation, a print) cannot show through a kept paint.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/bg_source.h"
#include "core/pixel_view.h"
#include "gui/graphics/graphics.h"
#include "gui/messages/messages.h"

namespace qv::skin {

class TacKeptCache {
 public:
  // ---- the list of what the next picture is built from
  void Begin() { gathered_.clear(); }
  void Add(int64_t Value);
  void Add(const std::string& Value);
  void AddFont(TFont* Font);
  // The pixels of Area (clipped to the picture), with the picture's size.
  void AddPixels(const PixelView& Picture, const PixRect& Area);
  // A background source and its pixels under the control (Area in the control's own
  // coordinates, the source's origin already moved to the control).
  void AddBackground(const TacBgSource& Bg, const PixRect& Area);
  // All pixels of a bitmap (a glyph); nothing but its size when it has no 32-bit view.
  void AddBitmap(TBitmap* Bmp);

  // True when the list just gathered equals the kept one and nothing dropped the picture
  // since: the kept picture is then copied into Cache, which must have its size.
  bool Restore(TBitmap* Cache);
  // After a build from the list just gathered: keeps the list and Cache's pixels.
  void Keep(TBitmap* Cache);
  // The next paint builds the picture anew.
  void Drop() { valid_ = false; }
  bool Valid() const { return valid_; }

  // Messages that leave the look alone: paints, erasing, questions asked of the control.
  // Every other message drops the kept picture (Observe).
  static bool LeavesLookAlone(const TMessage& Message);
  void Observe(const TMessage& Message) {
    if (valid_ && !LeavesLookAlone(Message)) valid_ = false;
  }

 private:
  void AddBytes(const void* Data, size_t Size);
  std::vector<uint8_t> gathered_, inputs_;
  std::vector<uint32_t> picture_;
  int32_t width_ = 0, height_ = 0;
  bool valid_ = false;
};

}  // namespace qv::skin
