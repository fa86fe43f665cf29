/*
 * Keeps an item's images side by side in one strip bitmap, with a second strip for the mask, and
 * one entry an image holding its x offset. Strips and entries must stay in step, so a new width or
 * height drops the images. AppendImages, Assign and the old bitmap property add images through
 * AddImages; FromRecord instead checks complete strips and then swaps them in.
 */
#include "gui/lists/dcr_image_list_item.h"

#include <algorithm>
#include <cstring>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/dcr_streams.h"
#include "gui/lists/dcr_list_update.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRImageListItem, TDCRListItem)
  p.Int("AllocBy", &TDCRImageListItem::AllocBy, &TDCRImageListItem::SetAllocBy, 4);
  p.Str("Description", &TDCRImageListItem::Description, &TDCRImageListItem::SetDescription);
  p.Bool("Masked", &TDCRImageListItem::Masked, &TDCRImageListItem::SetMasked);
  p.Int("Height", &TDCRImageListItem::Height, &TDCRImageListItem::SetHeight, 16);
  p.Int("Width", &TDCRImageListItem::Width, &TDCRImageListItem::SetWidth, 16);
QV_END_CLASS

TDCRImageListItem::TDCRImageListItem(TComponent* AOwner)
    : TDCRListItem(AOwner), strip_(new TBitmap()), mask_(new TBitmap()) {
  // An empty strip has width 0 but already the item's height.
  strip_->SetSize(0, height_);
  mask_->SetPixelFormat(pf1bit);
  mask_->SetSize(0, height_);
}

TDCRImageListItem::~TDCRImageListItem() = default;

// Derives the entries from width_ and masked_, so both must be set before the call: at width 16,
// image 3 gets offset 48. Spare goes back to 0.
void TDCRImageListItem::RebuildEntries(int count) {
  entries_.assign(static_cast<size_t>(count), TDCRImageEntry{});
  for (int i = 0; i < count; ++i) {
    entries_[static_cast<size_t>(i)].X = static_cast<uint16_t>(i * width_);
    entries_[static_cast<size_t>(i)].Masked = masked_;
  }
}

void TDCRImageListItem::DeleteImages() {
  BeginUpdate();
  strip_.reset(new TBitmap());
  strip_->SetSize(0, height_);
  mask_.reset(new TBitmap());
  if (masked_) mask_->SetPixelFormat(pf1bit);
  mask_->SetSize(0, height_);
  entries_.clear();
  // Closed without a notification; SetWidth and SetHeight call Change themselves once the images
  // are gone.
  EndUpdate(false);
}

void TDCRImageListItem::SetWidth(int v) {
  // Zero and negative sizes are ignored, not raised. Images cut for the old width cannot be
  // divided by the new one, so a real change deletes them.
  if (v <= 0 || v == width_) return;
  width_ = v;
  DeleteImages();
  Change();
}

void TDCRImageListItem::SetHeight(int v) {
  if (v <= 0 || v == height_) return;
  height_ = v;
  DeleteImages();
  Change();
}

void TDCRImageListItem::SetMasked(bool v) {
  if (v == masked_) return;
  masked_ = v;
  mask_.reset(new TBitmap());
  if (v) {
    mask_->SetPixelFormat(pf1bit);
    // The new mask strip is as large as the image strip, so that an entry's offset is good for
    // both.
    mask_->SetSize(strip_->Width(), strip_->Height());
  } else {
    mask_->SetSize(0, height_);
  }
  // The images stay: their offsets come out the same, and the entries take the new flag.
  RebuildEntries(ImageCount());
  Change();
}

void TDCRImageListItem::AddImages(TBitmap* Bitmap, TBitmap* Mask, int Count) {
  if (!Bitmap || Bitmap->Empty()) return;
  // The size checks come before the item is touched, so a refused bitmap leaves it as it was.
  if (Bitmap->Height() != height_) throw EInvalidGraphicOperation(SInvalidImageSize);
  // A partial image at the right edge is left out: at width 16 a bitmap 40 pixels wide gives 2
  // images. A Count of 1 takes 1 of them, a Count of 5 still 2.
  const int add = Count < 0 ? Bitmap->Width() / width_ : std::min(Count, Bitmap->Width() / width_);
  if (add <= 0) return;
  // Taken from the entries, not from the strip, so pixels past the last image are not carried
  // over.
  const int oldWidth = ImageCount() * width_;
  if (oldWidth + add * width_ > kMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
  // The new strip is put together apart, as strip_ is still the source of the old images. With 2
  // images of width 16 held and 2 added, it is 64 wide and the new ones start at 32.
  TBitmap wider;
  wider.SetSize(oldWidth + add * width_, height_);
  if (oldWidth) BitBlt(wider.Canvas()->Handle(), 0, 0, oldWidth, height_, strip_->Canvas()->Handle(), 0, 0, SRCCOPY);
  BitBlt(wider.Canvas()->Handle(), oldWidth, 0, add * width_, height_, Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  strip_->Assign(&wider);
  // An unmasked item ignores Mask.
  if (masked_) {
    TBitmap m;
    m.SetPixelFormat(pf1bit);
    m.SetSize(oldWidth + add * width_, height_);
    if (oldWidth) BitBlt(m.Canvas()->Handle(), 0, 0, oldWidth, height_, mask_->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (Mask && !Mask->Empty())
      BitBlt(m.Canvas()->Handle(), oldWidth, 0, add * width_, height_, Mask->Canvas()->Handle(), 0, 0, SRCCOPY);
    mask_->Assign(&m);
  }
  // The entries come last, because ImageCount, and with it oldWidth, is read from them.
  for (int i = 0; i < add; ++i)
    entries_.push_back(TDCRImageEntry{static_cast<uint16_t>(oldWidth + i * width_), masked_, 0});
  Change();
}

void TDCRImageListItem::AppendImages(TDCRImageListItem* Source) {
  if (!Source) return;
  if (Source->width_ != width_ || Source->height_ != height_) throw EInvalidGraphicOperation(SInvalidImageSize);
  if (Source->ImageCount() == 0) return;
  if ((ImageCount() + Source->ImageCount()) * width_ > kMaxStripWidth) throw EInvalidGraphicOperation(STooManyImages);
  const size_t first = entries_.size();
  WithinUpdate(*this, true, [&] {
    // The source's images, not whatever else its strip bitmap may hold beyond them.
    AddImages(Source->strip_.get(), Source->masked_ ? Source->mask_.get() : nullptr, Source->ImageCount());
    // The second bound also ends the loop when Source is this item, whose entries have grown in
    // AddImages.
    for (size_t i = 0; i < Source->entries_.size() && first + i < entries_.size(); ++i) {
      // AddImages gave the new entries this item's own flag and a Spare of 0; the source's values
      // replace them.
      entries_[first + i].Masked = Source->entries_[i].Masked;
      entries_[first + i].Spare = Source->entries_[i].Spare;
    }
  });
}

bool TDCRImageListItem::CopyImage(int Index, TBitmap* Bitmap) {
  if (!Bitmap || Index < 0 || Index >= ImageCount()) return false;
  // The bitmap is resized to one image and gets the picture without its mask. When the result is
  // False it is left untouched.
  Bitmap->SetSize(width_, height_);
  BitBlt(Bitmap->Canvas()->Handle(), 0, 0, width_, height_, strip_->Canvas()->Handle(), Entry(Index).X, 0, SRCCOPY);
  return true;
}

void TDCRImageListItem::DrawImage(TCanvas* Canvas, int X, int Y, int Index) {
  if (!Canvas || Index < 0 || Index >= ImageCount()) return;
  const int sx = Entry(Index).X;
  HDC dc = Canvas->Handle();
  if (masked_ && !mask_->Empty()) {
    // A monochrome source takes the destination's text colour for its 0 bits and its
    // background colour for its 1 bits: black and white, whatever the canvas drew before.
    const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    // White mask bits keep the canvas and black ones clear it, then the image is combined by OR.
    // This needs the image to be black where its mask is white: there canvas AND white, OR black,
    // gives the canvas again.
    BitBlt(dc, X, Y, width_, height_, mask_->Canvas()->Handle(), sx, 0, SRCAND);
    BitBlt(dc, X, Y, width_, height_, strip_->Canvas()->Handle(), sx, 0, SRCPAINT);
    // The device context belongs to the caller's canvas, so its colours are put back.
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  } else {
    BitBlt(dc, X, Y, width_, height_, strip_->Canvas()->Handle(), sx, 0, SRCCOPY);
  }
}

uint8_t TDCRImageListItem::StreamFlags() const { return TDCRListItem::StreamFlags() | PixelFormatFlags(pixelFormat_); }

void TDCRImageListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  Record.Height = height_;
  Record.Width = width_;
  Record.AllocBy = allocBy_;
  Record.Masked = masked_ ? 1 : 0;
  Record.ImageCount = ImageCount();
  if (Record.ImageCount > 0) {
    TBitmap cut;
    // FromRecord demands exactly this width: 3 images of width 16 are stored as a strip of 48.
    cut.SetSize(Record.ImageCount * width_, height_);
    BitBlt(cut.Canvas()->Handle(), 0, 0, cut.Width(), height_, strip_->Canvas()->Handle(), 0, 0, SRCCOPY);
    Record.Payload = BitmapPayloadBytes(&cut, PixelFormatDIBKind(pixelFormat_));
    if (masked_) {
      // The mask strip cut to the images as well.
      TBitmap maskCut;
      maskCut.SetPixelFormat(pf1bit);
      maskCut.SetSize(cut.Width(), height_);
      BitBlt(maskCut.Canvas()->Handle(), 0, 0, cut.Width(), height_, mask_->Canvas()->Handle(), 0, 0, SRCCOPY);
      Record.Mask = MakeDIBFile(maskCut.Handle(), nullptr, 2);
    }
  }
}

void TDCRImageListItem::FromRecord(const TDCRItemRecord& Record) {
  // The strips are read and checked in locals, so a record refused here leaves the item's images
  // and fields as they were.
  auto strip = std::make_unique<TBitmap>();
  auto mask = std::make_unique<TBitmap>();
  strip->SetSize(0, Record.Height);
  mask->SetSize(0, Record.Height);
  if (Record.ImageCount > 0) {
    BitmapFromPayloadBytes(Record.Payload, strip.get());
    if (Record.Masked) BitmapFromPayloadBytes(Record.Mask, mask.get());
    // The strip is exactly its images (a writer cuts it to them), and so is a mask.
    const int stripWidth = Record.ImageCount * Record.Width;
    if (strip->Width() != stripWidth || strip->Height() != Record.Height) throw EReadError(SInvalidImage);
    if (Record.Masked && (mask->Width() != stripWidth || mask->Height() != Record.Height))
      throw EReadError(SInvalidImage);
  }
  TDCRListItem::FromRecord(Record);
  pixelFormat_ = PixelFormatOfFlags(Record.Flags);
  height_ = Record.Height;
  width_ = Record.Width;
  allocBy_ = Record.AllocBy;
  masked_ = Record.Masked != 0;
  strip_ = std::move(strip);
  mask_ = std::move(mask);
  // Must follow the new width_ and masked_, from which the entries are made.
  RebuildEntries(Record.ImageCount);
}

void TDCRImageListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRImageListItem*>(Source)) {
    // Deleting the images first would leave an item that copies itself with none.
    if (s == this) return;
    WithinUpdate(*this, true, [&] {
      AssignItemFields(*s);
      pixelFormat_ = s->pixelFormat_;
      allocBy_ = s->allocBy_;
      height_ = s->height_;
      masked_ = s->masked_;
      width_ = s->width_;
      drawSettings_ = s->drawSettings_;
      // Size and mask flag are copied before this: DeleteImages shapes the empty strips by them,
      // and AppendImages raises unless the sizes are equal.
      DeleteImages();
      AppendImages(s);
    });
    return;
  }
  TDCRListItem::Assign(Source);
}

void TDCRImageListItem::DefineProperties(TFiler& filer) {
  TDCRListItem::DefineProperties(filer);
  // Layouts of older versions kept the images as one bitmap: its 32-bit size, then a BMP
  // file. It is read into the strip; it is never written.
  filer.DefineProperty("Bitmap", [this](const TLayoutValue& v) {
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    const auto& d = v.Binary;
    size_t at = 0;
    // Data that begins with BM is a BMP file without the size in front and is read from byte 0;
    // otherwise the file starts at byte 4.
    if (d.size() >= 4 && !(d[0] == 'B' && d[1] == 'M')) {
      uint32_t size;
      std::memcpy(&size, d.data(), 4);
      // The size may not exceed the bytes after it: 104 bytes of data allow at most 100. At least
      // 4 bytes are present here, so the subtraction cannot wrap.
      if (size > d.size() - 4) throw EReadError(SInvalidBinary);
      at = 4;
    }
    TBitmap bitmap;
    // With no bytes left the bitmap stays empty, and the item ends up without images.
    if (at < d.size()) {
      TMemoryStream m;
      m.WriteBuffer(d.data() + at, static_cast<int64_t>(d.size() - at));
      m.SetPosition(0);
      bitmap.LoadFromStream(m);
    }
    // The bitmap is loaded before this, so an error raised while reading it leaves the old images
    // in place.
    WithinUpdate(*this, false, [&] {
      DeleteImages();
      if (!bitmap.Empty()) {
        // The height follows the bitmap, as AddImages refuses another one. The width stays: 48
        // pixels at width 16 become 3 images.
        if (bitmap.Height() != height_) SetHeightQuiet(bitmap.Height());
        AddImages(&bitmap);
      }
    });
  });
}

// Unlike SetHeight it raises for a height out of range and does not call Change. It deletes the
// images, so it must run before any are added.
void TDCRImageListItem::SetHeightQuiet(int v) {
  if (v <= 0 || v > kMaxImageHeight) throw EInvalidGraphicOperation(SInvalidImageSize);
  height_ = v;
  DeleteImages();
}

}  // namespace qv::decor
