/*
 * Gathers everything a control's picture depends on into one flat run of bytes and compares it
 * with the run of the last build. For each paint the caller starts with Begin, adds the inputs in
 * a fixed order, and tries Restore. If that fails it paints the picture and calls Keep, which
 * stores the pixels and turns the gathered run into the one to compare with. Messages passing
 * through Observe can invalidate the kept picture in between, whatever the inputs say.
 */
#include "gdi/common_data/kept_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

void TacKeptCache::AddBytes(const void* Data, size_t Size) {
  const auto* p = static_cast<const uint8_t*>(Data);
  gathered_.insert(gathered_.end(), p, p + Size);
}

void TacKeptCache::Add(int64_t Value) { AddBytes(&Value, sizeof Value); }

void TacKeptCache::Add(const std::string& Value) {
  // The length goes first so that neighbouring texts cannot run together: "ab" with "c" and "a"
  // with "bc" would otherwise give the same bytes.
  Add(static_cast<int64_t>(Value.size()));
  AddBytes(Value.data(), Value.size());
}

void TacKeptCache::AddFont(TFont* Font) {
  if (!Font) {
    Add(-1);
    return;
  }
  Add(Font->Name());
  Add(Font->Height());
  Add(static_cast<int64_t>(Font->Style()));
  Add(static_cast<int64_t>(Font->Color()));
  Add(Font->Charset());
  Add(Font->Pitch());
}

void TacKeptCache::AddPixels(const PixelView& Picture, const PixRect& Area) {
  // The size is listed even when no pixels follow, so a change of size alone makes the lists
  // differ.
  Add(Picture.Width);
  Add(Picture.Height);
  if (!Picture.Valid()) return;
  const PixRect c = Area.ClippedTo(Picture.Bounds());
  if (c.Empty()) return;
  // Copies row by row, four bytes a pixel, and only the clipped columns. An area 10 wide and 3
  // high adds 120 bytes.
  for (int32_t y = c.Top; y < c.Bottom; ++y) AddBytes(Picture.Row(y) + c.Left, static_cast<size_t>(c.Width()) * 4);
}

void TacKeptCache::AddBackground(const TacBgSource& Bg, const PixRect& Area) {
  Add(Bg.HasPixels());
  Add(Bg.FillColor);
  Add(Bg.X);
  Add(Bg.Y);
  // A plain colour is fully described by the values above; only a picture needs its pixels
  // compared.
  if (!Bg.HasPixels()) return;
  // The control's pixel (x, y) lies at (X + x, Y + y) of the source's picture.
  AddPixels(Bg.Bmp, PixRect{Bg.X + Area.Left, Bg.Y + Area.Top, Bg.X + Area.Right, Bg.Y + Area.Bottom});
}

void TacKeptCache::AddBitmap(TBitmap* Bmp) {
  if (!Bmp || Bmp->Empty()) {
    Add(int64_t{0});
    return;
  }
  Add(Bmp->Width());
  Add(Bmp->Height());
  Add(static_cast<int64_t>(Bmp->PixelFormat()));
  if (Bmp->PixelFormat() != pf32bit) {
    // Rows of other depths as the bitmap stores them, each with its padding.
    const size_t bytes = static_cast<size_t>(std::abs(Bmp->RowStep()));
    // RowStep may be negative for a bitmap stored bottom-up, hence its absolute value as the byte
    // count.
    for (int y = 0; y < Bmp->Height(); ++y) AddBytes(Bmp->ScanLine(y), bytes);
    return;
  }
  const PixelView v = PixelViewOf(Bmp);
  AddPixels(v, v.Bounds());
}

bool TacKeptCache::Restore(TBitmap* Cache) {
  if (!valid_ || gathered_ != inputs_) return false;
  const PixelView v = PixelViewOf(Cache);
  // The rows are copied without scaling, so a cache of another size has to be painted anew.
  if (!v.Valid() || v.Width != width_ || v.Height != height_) return false;
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(v.Row(y), picture_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                static_cast<size_t>(width_) * 4);
  return true;
}

void TacKeptCache::Keep(TBitmap* Cache) {
  const PixelView v = PixelViewOf(Cache);
  // A cache without a usable view leaves nothing kept, and the next Restore fails.
  valid_ = v.Valid();
  if (!valid_) return;
  width_ = v.Width;
  height_ = v.Height;
  picture_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(picture_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_), v.Row(y),
                static_cast<size_t>(width_) * 4);
  // Swapping avoids a copy but leaves the previous list in gathered_, so Begin must clear it
  // before the next gathering.
  inputs_.swap(gathered_);
}

bool TacKeptCache::LeavesLookAlone(const TMessage& Message) {
  if (Message.Msg == SM_ALPHACMD) {
    switch (AlphaSubCommand(Message)) {
      case AC_QUERYPROVIDER:
      case AC_PARENTPAINTED:  // the background is compared by its pixels
      case AC_QUERYSKINNED:
      case AC_QUERYPREPARING:
      case AC_QUERYPARTLYCOVERED:
      case AC_QUERYPOSDEPENDENT:
      case AC_GETBGCOLOR:
      case AC_GETSKININDEX:
      case AC_GETCONTAINERINFO:
      case AC_GETBGINFO:
      case AC_GETDISABLEDKIND:
      case AC_GETAPPLICATION:
      case AC_GETCLIENTOFFSET:
        return true;
      default:
        // A command not listed counts as a change: at worst it costs a rebuild, whereas a wrongly
        // listed one would leave an outdated picture on screen.
        return false;
    }
  }
  switch (Message.Msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_GETDLGCODE:
    case WM_GETOBJECT:
    case BM_GETSTATE:
    case BM_GETCHECK:
      return true;
    default:
      return false;
  }
}

}  // namespace qv::skin
