// A memory device context with a bitmap selected into it, for reading a bitmap that no canvas
// holds (BitBlt from it, a layered window's source): made compatible with the given DC (nil:
// the screen); the earlier bitmap is put back and the DC deleted when the holder goes.
#pragma once
#include <windows.h>

namespace qv::skin {

class TacSelectedBitmap {
 public:
  explicit TacSelectedBitmap(HBITMAP Bmp, HDC Like = nullptr) : dc_(CreateCompatibleDC(Like)) {
    if (dc_) old_ = SelectObject(dc_, Bmp);
  }
  ~TacSelectedBitmap() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  TacSelectedBitmap(const TacSelectedBitmap&) = delete;
  TacSelectedBitmap& operator=(const TacSelectedBitmap&) = delete;

  // The memory DC (nil when none could be made).
  HDC Handle() const { return dc_; }
  // Whether the bitmap went in (a bitmap selected into another DC does not).
  bool Selected() const { return old_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace qv::skin
