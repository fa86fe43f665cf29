/*
 * Builds a system image list from the PNG or ICO bytes held per item and draws its images with
 * their alpha. GenerateImages turns the bytes into icons in item order, so an item and its image
 * share an index. A PNG whose item is kept is drawn from the stored bytes again; other images are
 * read back from the system list as icons. Building waits until loading is over, and generated_
 * then lets Change react to later edits. Rewriting the system list can raise Change again, so that
 * work runs under a TsAlphaUpdating guard.
 */
#include "gdi/pictures/alpha_image_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/pictures/icon_masks.h"
#include "gdi/pictures/png_graphic.h"
#include "gdi/system/os_checks.h"
#include "gui/buttons/glyph_frame.h"
#include "gui/graphics/dib_header.h"
#include "rtl/exceptions.h"

namespace qv::skin {

namespace {
// In the order of TsImageFormat's enumerators.
const std::vector<std::string> kImageFormatNames{"ifPNG", "ifICO"};
const std::vector<std::string> kPixelFormatNames{"pfDevice", "pf1bit",  "pf4bit",  "pf8bit", "pf15bit",
                                                 "pf16bit",  "pf24bit", "pf32bit", "pfCustom"};
}  // namespace

QV_BEGIN_CLASS(TsImgListItem, TCollectionItem)
  p.Enum("ImageFormat", kImageFormatNames, &TsImgListItem::ImageFormat, &TsImgListItem::SetImageFormat);
  p.Enum("PixelFormat", kPixelFormatNames, &TsImgListItem::PixelFormat, &TsImgListItem::SetPixelFormat);
QV_END_CLASS

QV_SIMPLE_CLASS(TsImgListItems, TCollection)

QV_BEGIN_CLASS(TsAlphaImageList, TImageList)
  p.Obj("Items", &TsAlphaImageList::Items);
QV_END_CLASS

// ---- Items

TsImgListItem::TsImgListItem(TCollection* Collection)
    : TCollectionItem(Collection), data_(std::make_unique<TMemoryStream>()) {}

TsImgListItem::~TsImgListItem() = default;

// Copies the bytes, so both items own their data, and leaves the stream at its start. Another kind
// of source is left to the base class.
void TsImgListItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TsImgListItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  imageFormat_ = s->imageFormat_;
  pixelFormat_ = s->pixelFormat_;
  data_->Clear();
  if (s->data_->Size() > 0) data_->WriteBuffer(s->data_->Memory(), s->data_->Size());
  data_->SetPosition(0);
}

void TsImgListItem::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty("ImgData", [this](const TLayoutValue& v) {
    // Checked before the clear: a value of the wrong kind raises and leaves the earlier bytes in
    // place.
    if (v.kind != TLayoutValue::Kind::Binary) throw EReadError(SInvalidBinary);
    data_->Clear();
    if (!v.Binary.empty()) data_->WriteBuffer(v.Binary.data(), int64_t(v.Binary.size()));
    data_->SetPosition(0);
  });
}

// The factory the collection makes its items with; the static casts in TsImgListItems::Items and
// Add rely on it.
static TCollectionItem* NewImgListItem(TCollection* c) { return new TsImgListItem(c); }

TsImgListItems::TsImgListItems(TsAlphaImageList* Owner) : TCollection(NewImgListItem, Owner) {}

// ---- Helpers

// Sets the list's Updating flag for its lifetime and restores the earlier value on every
// way out, so a change notification raised inside never recurses into the fix-ups.
class TsAlphaUpdating {
 public:
  // Guards nest: GenerateImages called from Change sets the flag a second time and puts back true,
  // so only the outermost guard clears it.
  explicit TsAlphaUpdating(TsAlphaImageList* List) : list_(List), old_(List->updating_) { list_->updating_ = true; }
  ~TsAlphaUpdating() { list_->updating_ = old_; }
  TsAlphaUpdating(const TsAlphaUpdating&) = delete;
  TsAlphaUpdating& operator=(const TsAlphaUpdating&) = delete;

 private:
  TsAlphaImageList* list_;
  bool old_;
};

namespace {

// The colour bitmap of an icon as 32-bit pixels in Out, and its mask (true = transparent).
// False for an icon without colour bitmap.
bool ReadIcon(HICON Icon, TBitmap* Out, std::vector<bool>* Mask) {
  ICONINFO ii{};
  // GetIconInfo hands out copies of both bitmaps, which belong to this function and are deleted at
  // its end, whether or not the pixels could be read.
  if (!Icon || !GetIconInfo(Icon, &ii)) return false;
  bool ok = false;
  BITMAP bm{};
  if (ii.hbmColor && GetObjectA(ii.hbmColor, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
    const int w = bm.bmWidth, h = bm.bmHeight;
    Out->SetPixelFormat(pf32bit);
    Out->SetSize(w, h);
    BITMAPINFO bi{};
    // The negative height asks for rows from the top down, so row y starts at px[y * w].
    bi.bmiHeader = DibInfoHeader(w, -h, 32);
    std::vector<uint32_t> px(size_t(w) * size_t(h)), mk(size_t(w) * size_t(h), 0);
    HDC dc = GetDC(nullptr);
    const bool got = GetDIBits(dc, ii.hbmColor, 0, UINT(h), px.data(), &bi, DIB_RGB_COLORS) == h;
    // Without a mask bitmap mk stays all zero, so no pixel counts as transparent.
    if (ii.hbmMask) {
      bi.bmiHeader = DibInfoHeader(w, -h, 32);  // as it was before GetDIBits wrote into it
      GetDIBits(dc, ii.hbmMask, 0, UINT(h), mk.data(), &bi, DIB_RGB_COLORS);
    }
    ReleaseDC(nullptr, dc);
    const PixelView v = PixelViewOf(Out);
    if (got && v.Valid()) {
      for (int y = 0; y < h; ++y) std::memcpy(v.Row(y), &px[size_t(y) * w], size_t(w) * 4);
      if (Mask) {
        Mask->assign(size_t(w) * size_t(h), false);
        for (size_t i = 0; i < mk.size(); ++i) (*Mask)[i] = (mk[i] & 0x00FFFFFF) != 0;
      }
      ok = true;
    }
  }
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  return ok;
}

// Without any alpha: every pixel whose colour differs from the bottom-left one becomes
// opaque; pixels of that colour stay transparent.
void RepairAlpha(TBitmap* Bmp) {
  const PixelView v = PixelViewOf(Bmp);
  if (!v.Valid() || AnyPixelAlpha(v)) return;
  // Row 0 is the top, so the last row's first pixel is the bottom-left one. The alpha byte is left
  // out of the comparison.
  const uint32_t key = v.At(0, v.Height - 1) & 0x00FFFFFF;
  for (int y = 0; y < v.Height; ++y) {
    uint32_t* r = v.Row(y);
    for (int x = 0; x < v.Width; ++x)
      if ((r[x] & 0x00FFFFFF) != key) r[x] |= 0xFF000000u;
  }
}

// An icon of Bmp's 32-bit pixels, transparent where alpha is 0.
HICON IconOf32(TBitmap* Bmp) {
  const PixelView v = PixelViewOf(Bmp);
  if (!v.Valid()) return nullptr;
  // The mask is computed from alpha alone: a pixel with alpha 1 already counts as visible.
  HBITMAP mask = MakeMask(v.Width, v.Height, [&](int x, int y) { return (v.At(x, y) >> 24) == 0; });
  return IconOverMask(Bmp->Handle(), mask);
}

// A fully transparent icon of the given size: the stand-in for an item that cannot be read.
HICON BlankIcon(int w, int h) {
  std::unique_ptr<TBitmap> b = NewBitmap32(w, h);
  const PixelView v = PixelViewOf(b.get());
  if (!v.Valid()) return nullptr;
  // With each alpha at 0, IconOf32 masks out the whole picture. A size of zero has no pixels and
  // gives no icon.
  ClearPixels(v);
  return IconOf32(b.get());
}

std::vector<uint8_t> BytesOf(TMemoryStream* s) {
  const auto* p = static_cast<const uint8_t*>(s->Memory());
  return std::vector<uint8_t>(p, p + s->Size());
}

}  // namespace

// ---- The list

TsAlphaImageList::TsAlphaImageList(TComponent* AOwner)
    : TImageList(AOwner), items_(std::make_unique<TsImgListItems>(this)), keepItems_(true) {}

TsAlphaImageList::~TsAlphaImageList() { items_.reset(); }

void TsAlphaImageList::AfterConstruction() {
  TImageList::AfterConstruction();
  // While the list or its owner is loading, Items may not have been read yet; Loaded builds the
  // images then.
  if (Loading() || (Owner() && Owner()->Loading())) return;
  HandleNeeded();
  if (!generated_) GenerateImages();
}

void TsAlphaImageList::Loaded() {
  TImageList::Loaded();
  HandleNeeded();
  if (!generated_) {
    GenerateImages();
    // Set even when there are no items, where GenerateImages leaves it false, because Change does
    // nothing until it is true.
    generated_ = true;
  }
}

// Empties the system list and appends one icon per item. Without a system list it does nothing, so
// callers create the handle first. Unless the items are to be kept, they are dropped once their
// images are built.
void TsAlphaImageList::GenerateImages() {
  if (!HandleAllocated()) return;
  TsAlphaUpdating guard(this);
  HIMAGELIST h = Handle();
  ImageList_Remove(h, -1);
  for (int i = 0; i < items_->Count(); ++i) {
    TsImgListItem* item = items_->Items(i);
    HICON icon = nullptr;
    try {
      if (item->ImageFormat() == ifPNG) {
        TPNGGraphic png;
        // Loading reads from the current position, which an earlier read may have left at the end.
        item->ImgData()->SetPosition(0);
        png.LoadFromStream(*item->ImgData());
        icon = IsXPOrLater() ? png.CreateIconOver(static_cast<TColor>(ColorToRGB(BkColor())))
                             : png.CreateIcon(false);
      } else {
        const std::vector<uint8_t> bytes = BytesOf(item->ImgData());
        icon = CreateIconFromIcoData(bytes.data(), bytes.size(), Width(), Height());
      }
    } catch (const Exception&) {
      icon = nullptr;  // unreadable: an empty image keeps the indexes in step with Items
    }
    if (!icon) icon = BlankIcon(Width(), Height());
    // Index -1 appends. The system list keeps its own copy of the picture, so the icon is
    // destroyed right after.
    ImageList_ReplaceIcon(h, -1, icon);
    if (icon) DestroyIcon(icon);
  }
  if (items_->Count() > 0) {
    generated_ = true;
    if (!keepItems_) items_->Clear();
  }
}

// Compares the images with the kept items. With 5 items and 3 images the list is rebuilt and the
// links are told; with 5 items and 6 images, or without kept items, the links are told first and
// then icons lacking alpha are repaired. Changes made under the guard, or before the first build,
// are ignored.
void TsAlphaImageList::Change() {
  if (updating_ || !HandleAllocated() || Loading() || !generated_) return;
  const int count = Count();
  if (keepItems_ && items_->Count() >= count) {
    if (count < items_->Count()) {
      {
        TsAlphaUpdating guard(this);
        GenerateImages();
      }
      TImageList::Change();
      return;
    }
  } else {
    TImageList::Change();
  }
  FixIconsWithoutAlpha();
}

// Takes each image out as an icon and, if no pixel has alpha, puts an opaque version back at the
// same index. Images that already carry alpha are left alone, so a second run does not alter them.
void TsAlphaImageList::FixIconsWithoutAlpha() {
  // Replacing an icon notifies again: the guard keeps that from coming back here.
  TsAlphaUpdating guard(this);
  HIMAGELIST h = Handle();
  for (int i = 0, n = Count(); i < n; ++i) {
    HICON icon = ImageList_GetIcon(h, i, ILD_NORMAL);
    if (!icon) continue;
    TBitmap bmp;
    std::vector<bool> mask;
    // ReadIcon sizes the bitmap and the mask alike, so the mask can be indexed with the bitmap's
    // width below.
    const bool read = ReadIcon(icon, &bmp, &mask);
    DestroyIcon(icon);
    const PixelView v = PixelViewOf(&bmp);
    if (!read || !v.Valid() || AnyPixelAlpha(v)) continue;
    // Opaque except the $FF00FF holes and the pixels the icon's own mask leaves out.
    bool any = false;
    for (int y = 0; y < v.Height; ++y) {
      uint32_t* r = v.Row(y);
      for (int x = 0; x < v.Width; ++x)
        if (r[x] != kHoleColor && !mask[size_t(y) * v.Width + x]) {
          r[x] |= 0xFF000000u;
          any = true;
        }
    }
    // An image made up only of holes and masked pixels gains nothing from being replaced.
    if (!any) continue;
    HICON fixed = IconOf32(&bmp);
    if (fixed) {
      ImageList_ReplaceIcon(h, i, fixed);
      DestroyIcon(fixed);
    }
  }
}

// Fills this list either from copies of the source's items or from its icons. Assign calls it with
// the guard held and the handle already created.
void TsAlphaImageList::CopyImagesFrom(TsAlphaImageList* Source) {
  HIMAGELIST src = Source->Handle();
  // The source's icons are taken without background colour; its colour comes back after.
  const COLORREF srcBk = ImageList_SetBkColor(src, CLR_NONE);
  // The items can stand in for the images only if they cover them: 4 items for 4 images are
  // enough, 0 items for 4 images are not, and then the icons are copied.
  const bool sourceHasItems = Source->items_->Count() >= Source->Count() && Source->items_->Count() > 0;
  if (keepItems_ && sourceHasItems) {
    items_->Assign(Source->items_.get());
    GenerateImages();
  } else {
    // A source that dropped its items still has its icons: copy those.
    HIMAGELIST h = Handle();
    ImageList_Remove(h, -1);
    ImageList_SetBkColor(h, CLR_NONE);
    for (int i = 0, n = Source->Count(); i < n; ++i) {
      HICON icon = ImageList_GetIcon(src, i, ILD_TRANSPARENT);
      if (!icon) continue;
      ImageList_ReplaceIcon(h, -1, icon);
      DestroyIcon(icon);
    }
  }
  ImageList_SetBkColor(src, srcBk);
}

void TsAlphaImageList::Assign(TPersistent* Source) {
  if (!Source) {
    FreeHandle();
    // The base method is called directly, since this class's Change returns at once when there is
    // no system list.
    TImageList::Change();
    return;
  }
  auto* s = dynamic_cast<TsAlphaImageList*>(Source);
  if (!s) {
    TImageList::Assign(Source);
    return;
  }
  // Must come before the clearing below, which would otherwise destroy the very images to be
  // copied.
  if (s == this) return;
  TsAlphaUpdating guard(this);
  if (HandleAllocated()) ImageList_Remove(Handle(), -1);
  items_->Clear();
  int w = s->Width(), h = s->Height();
  // The system list's real icon size takes precedence over the Width and Height properties.
  if (s->HandleAllocated()) ImageList_GetIconSize(s->Handle(), &w, &h);
  FreeHandle();  // with our own sharing flag: a list of our own is destroyed
  // Kind and size are set before HandleNeeded, so the new system list is created from them.
  SetMasked(s->Masked());
  SetImageType(s->ImageType());
  SetDrawingStyle(s->DrawingStyle());
  SetSize(w, h);
  HandleNeeded();
  SetShareImages(false);  // the new system list is ours whatever the source shares
  SetBkColor(s->BkColor());
  SetBlendColor(s->BlendColor());
  if (s->HandleAllocated()) CopyImagesFrom(s);
}

void TsAlphaImageList::AssignTo(TPersistent* Dest) {
  if (auto* d = dynamic_cast<TsAlphaImageList*>(Dest)) {
    // This cannot loop: Assign handles an alpha list itself and does not come back to AssignTo.
    d->Assign(this);
    return;
  }
  TImageList::AssignTo(Dest);
}

// ICO images, and images without an item, are drawn as icons. A PNG is blended over a copy of the
// target's pixels, which is then copied back: a 16 by 16 image at (10, 5) reads and rewrites
// columns 10 to 25 and rows 5 to 20. Style and the enabled flag have no effect.
void TsAlphaImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT, bool) {
  if (!Canvas || !HandleAllocated() || Index < 0 || Index >= Count()) return;
  HDC dc = Canvas->Handle();
  const int w = Width(), h = Height();
  if (Index >= items_->Count() || items_->Items(Index)->ImageFormat() == ifICO) {
    HICON icon = ImageList_GetIcon(Handle(), Index, ILD_TRANSPARENT);
    if (!icon) return;
    DrawIconEx(dc, X, Y, icon, w, h, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    return;
  }
  std::unique_ptr<TBitmap> image = NewBitmap32(w, h);
  if (!GetListImage32(this, Index, image.get())) return;  // unreadable: nothing is painted
  std::unique_ptr<TBitmap> under = NewBitmap32(w, h);
  HDC underDC = under->Canvas()->Handle();
  BitBlt(underDC, 0, 0, w, h, dc, X, Y, SRCCOPY);
  const RECT r{0, 0, w, h};
  DrawBitmap32(r, r, under.get(), image.get(), BgSourceOf(under.get(), 0, 0, true, kHoleColor), false, clNone, 0,
               false);
  BitBlt(dc, X, Y, w, h, under->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---- Free routines

bool GetListImage32(TCustomImageList* List, int Index, TBitmap* Bmp) {
  // Prefers a kept item's PNG bytes, which hold the original alpha. ICO items, empty items and
  // ordinary lists go through the system list's icon, and Bmp then takes the icon's size.
  if (!List || !Bmp || !List->HandleAllocated() || Index < 0 || Index >= List->Count()) return false;
  auto* alpha = dynamic_cast<TsAlphaImageList*>(List);
  if (alpha && alpha->KeepItems() && Index < alpha->Items()->Count()) {
    TsImgListItem* item = alpha->Items()->Items(Index);
    if (item->ImageFormat() == ifPNG && item->ImgData()->Size() > 0) {
      // A broken or too small picture paints nothing rather than raising on every paint.
      try {
        TPNGGraphic png;
        item->ImgData()->SetPosition(0);
        png.LoadFromStream(*item->ImgData());
        // Asked before the conversion, because afterwards the format no longer tells whether the
        // file brought its own alpha.
        const bool had32 = png.PixelFormat() == pf32bit;
        png.SetPixelFormat(pf32bit);
        const PixelView src = PixelViewOf(&png);
        if (!src.Valid()) return false;
        if (png.Width() == List->Width() && png.Height() == List->Height()) {
          Bmp->SetPixelFormat(pf32bit);
          Bmp->SetSize(src.Width, src.Height);
          const PixelView dst = PixelViewOf(Bmp);
          for (int y = 0; y < src.Height; ++y) std::memcpy(dst.Row(y), src.Row(y), size_t(src.Width) * 4);
        } else {
          Bmp->SetPixelFormat(pf32bit);
          const PixelView dst = PixelViewOf(Bmp);
          if (!dst.Valid()) return false;
          // Scales to the size Bmp already has, so the caller must have sized it. A source too
          // small to resample raises, which the handler below turns into false.
          ResampleBitmap(ByteImageView::Of(src), ByteImageView::Of(dst), rfMitchell);
        }
        if (!had32) RepairAlpha(Bmp);
        return true;
      } catch (const Exception&) {
        return false;
      }
    }
  }
  HICON icon = ImageList_GetIcon(List->Handle(), Index, ILD_NORMAL);
  if (!icon) return false;
  std::vector<bool> mask;
  const bool read = ReadIcon(icon, Bmp, &mask);
  DestroyIcon(icon);
  if (!read) return false;
  const TOSVersion os = OSVersionSource()();
  // Before system version 6 on a screen of less than 32 bits, the corner colour decides what is
  // transparent; otherwise the icon's mask does.
  if (os.Major < 6 && GetScreenBitsPerPixel() < 32) {
    RepairAlpha(Bmp);
  } else {
    // An icon without alpha channel shows through its mask: opaque where the mask is clear.
    const PixelView v = PixelViewOf(Bmp);
    if (v.Valid() && !AnyPixelAlpha(v))
      for (int y = 0; y < v.Height; ++y) {
        uint32_t* r = v.Row(y);
        for (int x = 0; x < v.Width; ++x)
          if (!mask[size_t(y) * v.Width + x]) r[x] |= 0xFF000000u;
      }
  }
  return true;
}

// Size is written only once the frame is known to have a width; after an earlier return it keeps
// the caller's value. It is set even if the image then cannot be read.
void DrawListImageFrame(TCustomImageList* List, TBitmap* Bmp, int X, int Y, int Index, int Blend, TColor BlendColor,
                        int Frame, int NumGlyphs, bool Reflected, POINT& Size) {
  if (!List || !Bmp || Bmp->Width() == 0 || !List->HandleAllocated()) return;
  NumGlyphs = std::max(NumGlyphs, 1);  // no frames: the whole image is one
  Frame = std::clamp(Frame, 0, NumGlyphs - 1);
  const SIZE frame = GlyphFrameSize(List->Width(), List->Height(), NumGlyphs);
  const int fw = frame.cx, h = frame.cy;
  if (fw <= 0) return;
  const RECT dst{X, Y, X + fw, Y + h};
  // With frames 16 wide, Frame 2 covers columns 32 to 47 of the image.
  const RECT src{fw * Frame, 0, fw * Frame + fw, h};
  Size = POINT{fw, h};
  if (dynamic_cast<TsAlphaImageList*>(List)) {
    std::unique_ptr<TBitmap> image = NewBitmap32(List->Width(), h);
    if (!GetListImage32(List, Index, image.get())) return;
    DrawBitmap32(dst, src, Bmp, image.get(), TacBgSource{}, false, BlendColor, Blend, Reflected);
    return;
  }
  std::unique_ptr<TBitmap> tmp = NewBitmap32(List->Width(), h);
  HDC tmpDC = tmp->Canvas()->Handle();
  HDC bmpDC = Bmp->Canvas()->Handle();
  // The list can only draw its whole image, so the background is placed where the wanted frame
  // will land and only that strip is copied back. With X 100, Frame 2 and a width of 16, columns
  // 100 to 115 travel to 32 to 47 and back. Blend, BlendColor and Reflected do not apply here.
  BitBlt(tmpDC, src.left, 0, fw, h, bmpDC, X, Y, SRCCOPY);
  List->Draw(tmp->Canvas(), 0, 0, Index);
  BitBlt(bmpDC, X, Y, fw, h, tmpDC, src.left, 0, SRCCOPY);
}

void DrawListImageFrameDC(TCustomImageList* List, HDC DC, int X, int Y, int Index, int Blend, TColor BlendColor,
                          int Frame, int NumGlyphs, bool Reflected) {
  if (!List || !DC) return;
  // A reflection needs half the height again below the image: 16 rows become 24. The width is that
  // of the whole image, so pixels beside the frame make the round trip unchanged.
  const int w = List->Width(), h = List->Height() + (Reflected ? List->Height() / 2 : 0);
  std::unique_ptr<TBitmap> tmp = NewBitmap32(w, h);
  HDC tmpDC = tmp->Canvas()->Handle();
  BitBlt(tmpDC, 0, 0, w, h, DC, X, Y, SRCCOPY);
  POINT size{};
  DrawListImageFrame(List, tmp.get(), 0, 0, Index, Blend, BlendColor, Frame, NumGlyphs, Reflected, size);
  BitBlt(DC, X, Y, w, h, tmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

int GetScreenBitsPerPixel() {
  HDC dc = GetDC(nullptr);
  const int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return bits;
}

void RegisterAlphaImageList() { RegisterComponentClass(TsAlphaImageList::StaticClass()); }

}  // namespace qv::skin
