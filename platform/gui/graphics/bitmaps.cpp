// TBitmap: a device-independent bitmap with its canvas and palette, read from and written
// to BMP files (declared in gui/graphics/graphics.h).
#include "gui/graphics/graphics.h"

#include <algorithm>
#include <cstring>

#include "classes/publish.h"
#include "classes/streams.h"
#include "gui/graphics/bmp_layout.h"
#include "gui/graphics/dib_header.h"
#include "gui/graphics/rect_size.h"
#include "rtl/sysutils.h"

namespace qv {

// ---- TBitmap

// The canvas of a bitmap: a memory DC with the bitmap selected, made on first use.
class TBitmapCanvas : public TCanvas {
 public:
  // Stores a plain back pointer: the bitmap owns this canvas through canvas_, so the pointer stays
  // valid for the canvas's whole life.
  explicit TBitmapCanvas(TBitmap* b) : bitmap_(b) {}
  ~TBitmapCanvas() override { Release(); }
  // Can be called repeatedly, because a null memDC_ makes it a no-op. The order matters: the
  // canvas first lets go of its own GDI objects and the DC handle, then the DC gets back its
  // initial bitmap, and then the DC is deleted. Afterwards the image's bitmap is in no DC of this
  // object and can be deleted or selected elsewhere.
  void Release() {
    if (bitmap_->memDC_) {
      DeselectHandles();
      SetHandle(nullptr);
      SelectObject(bitmap_->memDC_, bitmap_->oldBitmap_);
      DeleteDC(bitmap_->memDC_);
      bitmap_->memDC_ = nullptr;
    }
  }

 protected:
  void CreateHandle() override { SetHandle(bitmap_->CanvasDC()); }

 private:
  TBitmap* bitmap_;
};

QV_SIMPLE_CLASS(TBitmap, TGraphic)

TBitmap::TBitmap() = default;
// The canvas goes first because its destructor calls Release(), which still uses memDC_ and
// oldBitmap_ of this object.
TBitmap::~TBitmap() {
  canvas_.reset();
  FreeImage();
}

// Drops the palette, the canvas DC and the image, but leaves width_, height_ and format_ for the
// caller to set. The canvas must release its DC before DeleteObject, since GDI does not delete a
// bitmap that is selected into a DC. A handle taken without ownership is forgotten, not deleted.
void TBitmap::FreeImage() {
  if (palette_) DeleteObject(palette_);
  palette_ = nullptr;
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  if (handle_ && owns_) DeleteObject(handle_);
  handle_ = nullptr;
  bits_ = nullptr;
  owns_ = true;
}

// Builds a GDI palette from the colour table of a DIB section and caches it until FreeImage
// deletes it, so callers must not delete the result. Null comes back for no image, a device
// bitmap, or more than 8 bits per pixel.
HPALETTE TBitmap::Palette() {
  if (palette_ || !handle_) return palette_;
  DIBSECTION ds{};
  if (GetObjectA(handle_, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel > 8) return nullptr;
  RGBQUAD table[256];
  const UINT n = GetDIBColorTable(CanvasDC(), 0, 256, table);
  if (n == 0) return nullptr;
  // LOGPALETTE already includes one entry, so the buffer has room for one more than n.
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  // RGBQUAD stores blue first and PALETTEENTRY red first, so the fields are copied by name and not
  // as a block.
  for (UINT i = 0; i < n; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  palette_ = CreatePalette(lp);
  return palette_;
}

// 15 and 16 bits share a 16-bit pixel. Formats not listed here, pf24bit among them, count as 24
// bits.
static int BitsOf(TPixelFormat pf) {
  switch (pf) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf32bit: return 32;
    default: return 24;
  }
}

// Height keeps its sign: by the DIB convention a negative one means the top row comes first.
// biSizeImage stays 0, which is allowed for BI_RGB.
BITMAPINFOHEADER DibInfoHeader(int Width, int Height, int BitCount) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = Width;
  h.biHeight = Height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(BitCount);
  h.biCompression = BI_RGB;
  return h;
}

// Replaces the current image with a new DIB section. Negative sizes count as 0, and a size of 0
// leaves no handle but still records width_, height_ and bitCount_. These fields are also already
// set when one of the exceptions below is thrown. format_ is left to the caller.
void TBitmap::CreateDIB(int w, int h, int bits, const RGBQUAD* palette, int paletteCount) {
  FreeImage();
  width_ = std::max(0, w);
  height_ = std::max(0, h);
  bitCount_ = bits;
  if (width_ == 0 || height_ == 0) return;
  // The product is taken in 64 bits so that it can't overflow. 16384 x 16384 is exactly the limit
  // and still passes.
  if (static_cast<int64_t>(width_) * height_ > (int64_t(1) << 28)) throw EOutOfResources(SInvalidImageSize);
  std::vector<uint8_t> buf(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(buf.data());
  // Top-down order puts row y at bits_ + y * RowStep(), which ScanLine and the row loops here rely
  // on.
  bi->bmiHeader = DibInfoHeader(width_, -height_, bits);  // top-down
  int colors = bits <= 8 ? (1 << bits) : 0;
  // Palette entries beyond paletteCount also come from the ramp. With 4 bits there are 16 colours
  // in steps of 255 / 15 = 17, so entry 1 is 17 and entry 15 is 255.
  for (int i = 0; i < colors; ++i) {
    if (palette && i < paletteCount)
      bi->bmiColors[i] = palette[i];
    else  // a grey ramp when no palette is given
      bi->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i * 255 / (colors - 1)), static_cast<BYTE>(i * 255 / (colors - 1)),
                                 static_cast<BYTE>(i * 255 / (colors - 1)), 0};
  }
  bi->bmiHeader.biClrUsed = static_cast<DWORD>(colors);
  handle_ = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (!handle_) throw EOutOfResources(SOutOfResources);
  owns_ = true;
}

// Bytes per row, rounded up to a multiple of 4 as DIBs require. For 5 pixels of 24 bits: (120 +
// 31) / 32 = 4, times 4 gives 16 bytes, of which 15 hold pixels.
int TBitmap::RowStep() const { return ((width_ * bitCount_ + 31) / 32) * 4; }

void TBitmap::SetSize(int w, int h) {
  // The handle_ test lets Handle() call this with the current size to create an image that does
  // not exist yet.
  if (w == width_ && h == height_ && handle_) return;
  int bits = BitsOf(format_);
  CreateDIB(w, h, bits, nullptr, 0);
  // New pixels are white (alpha 0 in 32 bits).
  if (bits_) {
    // All bits set selects the last colour table entry, which is 255 grey in the ramp that
    // CreateDIB made.
    if (bits <= 8)
      std::memset(bits_, 0xFF, static_cast<size_t>(RowStep()) * height_);
    else if (bits == 32)
      for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep());
        std::fill(row, row + width_, 0x00FFFFFFu);
      }
    else
      std::memset(bits_, 0xFF, static_cast<size_t>(RowStep()) * height_);
  }
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == format_) return;
  int newBits = BitsOf(pf);
  // Without an image there is nothing to convert. The new format is recorded, and Handle() or
  // SetSize creates the image with it later.
  if (!handle_ || width_ == 0 || height_ == 0) {
    format_ = pf;
    bitCount_ = newBits;
    return;
  }
  // Convert in place through GDI: draw the old image into a DIB of the new depth.
  HBITMAP oldHandle = handle_;
  // Saved because CreateDIB sets owns_ to true for the new image.
  bool oldOwns = owns_;
  // Cleared so that the FreeImage inside CreateDIB does not delete the source image. The canvas
  // must also let go of it, since a bitmap can be selected into one DC at a time.
  handle_ = nullptr;
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  int w = width_, h = height_;
  // No palette is passed, so a depth of 8 bits or less gets the grey ramp, not the colour table of
  // the old image.
  CreateDIB(w, h, newBits, nullptr, 0);
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  HGDIOBJ os = SelectObject(src, oldHandle), od = SelectObject(dst, handle_);
  BitBlt(dst, 0, 0, w, h, src, 0, 0, SRCCOPY);
  SelectObject(src, os);
  SelectObject(dst, od);
  DeleteDC(src);
  DeleteDC(dst);
  // GDI may batch drawing calls, so the blit has to be finished before the pixels are touched
  // through bits_.
  GdiFlush();
  if (newBits == 32)  // 24 to 32 bits: alpha 0
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep());
      for (int x = 0; x < w; ++x) row[x] &= 0x00FFFFFFu;
    }
  if (oldOwns) DeleteObject(oldHandle);
  format_ = pf;
  Changed();
}

// Row 0 is the top row. Throws for an index out of range, and also when bits_ is null, as for a
// device bitmap. The flush completes pending GDI drawing, so the caller sees current pixels; it
// has to be repeated by calling again after further drawing on the canvas.
void* TBitmap::ScanLine(int y) {
  if (!bits_ || y < 0 || y >= height_) throw EInvalidGraphicOperation(Format(SListIndexError, {y}));
  GdiFlush();
  return static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep();
}

// Creates the image late when a size is known but no handle exists. It is then white, as SetSize
// leaves it. An empty size gives null.
HBITMAP TBitmap::Handle() {
  if (!handle_ && width_ > 0 && height_ > 0) SetSize(width_, height_);
  return handle_;
}

// Takes over an existing bitmap and derives size, depth and format from it. With Own set,
// FreeImage later deletes h; otherwise the caller keeps it alive while it is in use here. The old
// image is freed first, so h must not be the handle this object already owns.
void TBitmap::SetHandle(HBITMAP h, bool Own) {
  FreeImage();
  handle_ = h;
  owns_ = Own;
  DIBSECTION ds{};
  BITMAP bm{};
  // GetObject fills a whole DIBSECTION just for DIB sections. For a device bitmap it returns a
  // smaller size, and the next branch reads a plain BITMAP.
  if (h && GetObjectA(h, sizeof ds, &ds) == sizeof ds) {
    width_ = ds.dsBm.bmWidth;
    height_ = std::abs(ds.dsBmih.biHeight);
    bitCount_ = ds.dsBm.bmBitsPixel;
    bits_ = ds.dsBm.bmBits;
    // With bits_ null, ScanLine throws and SaveToStream fetches the rows through GetDIBits.
    if (ds.dsBmih.biHeight > 0) bits_ = nullptr;  // bottom-up: no direct row access
  } else if (h && GetObjectA(h, sizeof bm, &bm)) {
    width_ = bm.bmWidth;
    height_ = bm.bmHeight;
    bitCount_ = bm.bmBitsPixel;
    bits_ = nullptr;
  } else {
    width_ = height_ = 0;
  }
  switch (bitCount_) {
    case 1: format_ = pf1bit; break;
    case 4: format_ = pf4bit; break;
    case 8: format_ = pf8bit; break;
    case 16: format_ = pf16bit; break;
    case 32: format_ = pf32bit; break;
    default: format_ = pf24bit; break;
  }
  Changed();
}

// Hands the bitmap to the caller, who must delete it if it was owned. It is taken out of the
// canvas DC first so that it can be selected elsewhere. The size becomes 0, so Handle() does not
// create a replacement.
HBITMAP TBitmap::ReleaseHandle() {
  if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
  HBITMAP h = handle_;
  handle_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  return h;
}

// oldBitmap_ keeps the bitmap the DC was born with, so that TBitmapCanvas::Release can put it back
// before deleting the DC.
HDC TBitmap::CanvasDC() {
  if (!memDC_) {
    memDC_ = CreateCompatibleDC(nullptr);
    oldBitmap_ = SelectObject(memDC_, Handle());
  }
  return memDC_;
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(this);
  return canvas_.get();
}

// An explicit colour wins; otherwise the bottom left pixel decides. The const_cast is needed
// because reading that pixel may create the canvas and its DC.
TColor TBitmap::TransparentColor() const {
  if (transparentColor_ != clDefault) return transparentColor_;
  if (width_ == 0 || height_ == 0) return clDefault;
  auto* self = const_cast<TBitmap*>(this);
  return static_cast<TColor>(::GetPixel(self->Canvas()->Handle(), 0, height_ - 1));
}

void TBitmap::Draw(TCanvas* canvas, const RECT& r) {
  if (Empty()) return;
  HDC src = Canvas()->Handle();
  HDC dst = canvas->Handle();
  int w = RectWidth(r), h = RectHeight(r);
  // This path ignores CopyMode, as TransparentBlt takes no raster operation. The mask keeps the
  // three colour bytes and clears the top one.
  if (transparent_) {
    ::TransparentBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, ColorToRGB(TransparentColor()) & 0xFFFFFF);
  } else {
    SetStretchBltMode(dst, COLORONCOLOR);
    ::StretchBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, canvas->CopyMode);
  }
}

// BMP files: BITMAPFILEHEADER, an info header (core, info or later), palette, bits.
void TBitmap::LoadFromStream(TStream& stream) {
  BITMAPFILEHEADER fh{};
  stream.ReadBuffer(&fh, sizeof fh);
  if (fh.bfType != 0x4D42) throw EInvalidGraphic(SInvalidBitmap);
  // bfOffBits counts from the file header, so its position is kept. That lets a bitmap be read
  // from the middle of a larger stream.
  int64_t start = stream.Position() - static_cast<int64_t>(sizeof fh);
  uint32_t hdrSize = 0;
  stream.ReadBuffer(&hdrSize, 4);
  if (hdrSize < 12 || hdrSize > 1024) throw EInvalidGraphic(SInvalidBitmap);
  // Both headers, the info header padded with zeros to its full size.
  std::vector<uint8_t> headers(sizeof fh + std::max<size_t>(hdrSize, sizeof(BITMAPINFOHEADER)), 0);
  std::memcpy(headers.data(), &fh, sizeof fh);
  uint8_t* hdr = headers.data() + sizeof fh;
  std::memcpy(hdr, &hdrSize, 4);
  stream.ReadBuffer(hdr + 4, hdrSize - 4);
  const TBmpSizeFields sizes = *ReadBmpSizeFields(headers.data(), headers.size());
  BITMAPINFOHEADER bih{};
  int paletteEntrySize = 4;
  if (hdrSize == 12) {  // OS/2 core header
    auto* core = reinterpret_cast<BITMAPCOREHEADER*>(hdr);
    bih = DibInfoHeader(core->bcWidth, core->bcHeight, core->bcBitCount);
    paletteEntrySize = 3;
  } else {
    std::memcpy(&bih, hdr, sizeof bih);
    // Fields of later, longer headers are dropped here, so the size has to be that of the plain
    // info header.
    bih.biSize = sizeof bih;
  }
  const int bits = bih.biBitCount;
  if (sizes.Width <= 0 || sizes.Height <= 0 || sizes.Width > 32768 || sizes.Height > 32768 ||
      !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
    throw EInvalidGraphic(SInvalidBitmap);
  const int w = static_cast<int>(sizes.Width), h = static_cast<int>(sizes.Height);
  // A count of 0 means the full table, and a larger one is cut to it: with 4 bits, both 0 and 300
  // give 16. This keeps the palette loop within the 256 entries of the buffer.
  int colors = bits <= 8 ? (bih.biClrUsed ? static_cast<int>(std::min<DWORD>(bih.biClrUsed, 1u << bits)) : 1 << bits) : 0;
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 12, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader = bih;
  if (bih.biCompression == BI_BITFIELDS) {
    // The three colour masks: in a header that holds them (from its byte 40 on), else right
    // after a header that ends before them. A header that reaches into them without holding
    // all three claims masks it does not have.
    if (hdrSize >= sizeof(BITMAPINFOHEADER) + 12)
      std::memcpy(bi->bmiColors, hdr + sizeof(BITMAPINFOHEADER), 12);
    else if (hdrSize > sizeof(BITMAPINFOHEADER))
      throw EInvalidGraphic(SInvalidBitmap);
    else
      stream.ReadBuffer(bi->bmiColors, 12);
  }
  for (int i = 0; i < colors; ++i) {
    uint8_t q[4] = {0, 0, 0, 0};
    stream.ReadBuffer(q, paletteEntrySize);
    bi->bmiColors[i] = RGBQUAD{q[0], q[1], q[2], 0};
  }
  // Skips anything between the palette and the bits. An offset of 0 means that the bits follow
  // directly.
  if (fh.bfOffBits) stream.SetPosition(start + fh.bfOffBits);
  int64_t stride = ((static_cast<int64_t>(w) * bits + 31) / 32) * 4;
  int64_t dataSize = (bih.biCompression == BI_RLE4 || bih.biCompression == BI_RLE8)
                         ? std::min<int64_t>(bih.biSizeImage, stream.Size() - stream.Position())
                         : stride * h;
  // Checked before the buffer is allocated, so a header can't ask for more memory than the stream
  // has bytes. For 3 x 2 pixels of 24 bits the stride is 12 and 24 bytes must remain. RLE data
  // with biSizeImage 0 is refused here too.
  if (dataSize <= 0 || dataSize > stream.Size() - stream.Position()) throw EInvalidGraphic(SInvalidBitmap);
  std::vector<uint8_t> data(static_cast<size_t>(dataSize));
  stream.ReadBuffer(data.data(), dataSize);

  // RLE images are stored decoded as 24 bits. 16-bit images with masks become 32 bits, because a
  // 16-bit BI_RGB DIB holds 5 bits per channel and a 5-6-5 image would lose a green bit.
  int outBits = (bih.biCompression == BI_RLE4 || bih.biCompression == BI_RLE8) ? 24 : bits;
  if (bits == 16 && bih.biCompression == BI_BITFIELDS) outBits = 32;
  format_ = outBits == 1 ? pf1bit : outBits == 4 ? pf4bit : outBits == 8 ? pf8bit : outBits == 16 ? pf16bit
          : outBits == 32 ? pf32bit : pf24bit;
  CreateDIB(w, h, outBits, colors ? bi->bmiColors : nullptr, colors);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, handle_);
  // GDI needs the real byte count for RLE data, whose length does not follow from the size.
  bi->bmiHeader.biSizeImage = static_cast<DWORD>(dataSize);
  SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, data.data(), bi, DIB_RGB_COLORS);
  SelectObject(dc, old);
  DeleteDC(dc);
  GdiFlush();
  if (bits == 32 && bih.biCompression == BI_RGB && !sizes.TopDown) {
    // SetDIBitsToDevice drops nothing for 32 bits, but copy rows directly to keep alpha.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep(),
                  data.data() + static_cast<size_t>(h - 1 - y) * stride, static_cast<size_t>(w) * 4);
  } else if (bits == 32 && bih.biCompression == BI_RGB) {
    // The file is top-down like the DIB, so the rows keep their order.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * RowStep(),
                  data.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4);
  }
  Changed();
}

void TBitmap::SaveToStream(TStream& stream) {
  // A size whose file would not fit the format (left by a SetSize that failed) is refused
  // before anything is written.
  const std::optional<TBmpLayout> layout = BmpLayout(width_, height_, bitCount_);
  if (!layout) throw EInvalidGraphicOperation(SInvalidImageSize);
  std::vector<RGBQUAD> palette(layout->Colors);
  // Handle() creates an image that has a size but no handle yet, which also sets bits_ for the
  // tests below.
  if (layout->Colors && Handle()) GetDIBColorTable(Canvas()->Handle(), 0, layout->Colors, palette.data());
  // A bitmap without direct access to its rows (a device bitmap or a bottom-up DIB taken by
  // handle) hands them over through GetDIBits, in the file's order, before anything is written.
  std::vector<uint8_t> rows;
  if (!bits_ && handle_ && layout->ImageSize) {
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    // The positive height asks GetDIBits for bottom-up rows.
    bi->bmiHeader = DibInfoHeader(width_, height_, layout->BitCount);
    rows.resize(layout->ImageSize);
    GdiFlush();
    // GetDIBits wants the bitmap out of every DC: the canvas lets it go and takes it again
    // on its next use.
    if (canvas_) static_cast<TBitmapCanvas*>(canvas_.get())->Release();
    HDC dc = GetDC(nullptr);
    const int got = GetDIBits(dc, handle_, 0, static_cast<UINT>(height_), rows.data(), bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (got != height_) throw EInvalidGraphic(SInvalidBitmap);
    // For a device bitmap there is no colour table to read above, so the colours GetDIBits filled
    // in replace the earlier ones.
    for (uint32_t i = 0; i < layout->Colors; ++i) palette[i] = bi->bmiColors[i];
  }
  uint8_t headers[kBmpHeadersSize];
  WriteBmpHeaders(*layout, headers);
  stream.WriteBuffer(headers, kBmpHeadersSize);
  if (layout->Colors) stream.WriteBuffer(palette.data(), static_cast<int64_t>(palette.size() * sizeof(RGBQUAD)));
  if (bits_) {
    GdiFlush();
    const size_t stride = layout->RowSize;
    // Memory is top-down and the file bottom-up, so the last row goes first. Padding is written
    // along with the pixels, which requires layout->RowSize to equal RowStep().
    for (int y = height_ - 1; y >= 0; --y)
      stream.WriteBuffer(static_cast<uint8_t*>(bits_) + static_cast<size_t>(y) * stride, stride);
  } else if (!rows.empty()) {
    stream.WriteBuffer(rows.data(), static_cast<int64_t>(rows.size()));
  }
}

// Copies another bitmap by saving it to memory and loading it back, so the two share no GDI
// handle. LoadFromStream sets format_ again from the depth it reads and calls Changed() itself.
// Sources of other types go to the base class.
void TBitmap::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    format_ = b->format_;
    transparent_ = b->transparent_;
    transparentColor_ = b->transparentColor_;
    // An empty source has no pixels to send through the stream, so just its size is taken over.
    if (b->Empty()) {
      FreeImage();
      width_ = b->width_;
      height_ = b->height_;
      Changed();
      return;
    }
    TMemoryStream ms;
    b->SaveToStream(ms);
    ms.SetPosition(0);
    LoadFromStream(ms);
    return;
  }
  TGraphic::Assign(Source);
}

}  // namespace qv
