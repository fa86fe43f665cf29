/*
 * Wraps one system image list in a component that creates it on first use and reports changes to
 * its users. Settings live in fields, so they can be made before a system list exists;
 * CreateImageList applies size, mask, growth and background, while drawing style, image type and
 * blend colour are read at each draw. Changes pass through Change(), which tells the registered
 * links first and OnChange last, or waits for EndUpdate while an update is open. Two helpers stand
 * apart: one builds an icon from .ico bytes, the other swaps the list a control paints from.
 */
#include "gui/graphics/image_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classes/publish.h"
#include "rtl/byte_io.h"
#include "rtl/exceptions.h"
#include "rtl/sysutils.h"

namespace qv {

namespace {
const std::vector<std::string> kImageTypeNames{"itImage", "itMask"};
const std::vector<std::string> kDrawingStyleNames{"dsFocus", "dsSelected", "dsNormal", "dsTransparent"};
// Indexed by TDrawingStyle, as kImageTypeFlags is by TImageType, so the entries must keep the
// order of the enums. The name tables above follow the same order.
constexpr UINT kDrawingStyleFlags[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
constexpr UINT kImageTypeFlags[] = {0, ILD_MASK};
}  // namespace

QV_BEGIN_CLASS(TCustomImageList, TComponent)
  p.Int("AllocBy", &TCustomImageList::AllocBy, &TCustomImageList::SetAllocBy, 4);
  p.Int("BlendColor", &TCustomImageList::BlendColor, &TCustomImageList::SetBlendColor, clNone);
  p.Int("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone);
  p.Enum("DrawingStyle", kDrawingStyleNames, &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle);
  p.Enum("ImageType", kImageTypeNames, &TCustomImageList::ImageType, &TCustomImageList::SetImageType);
  p.Bool("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked);
  p.Bool("ShareImages", &TCustomImageList::ShareImages, &TCustomImageList::SetShareImages);
  p.Int("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16);
  p.Int("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16);
  p.Event("OnChange", &TCustomImageList::OnChange);
QV_END_CLASS

QV_SIMPLE_CLASS(TImageList, TCustomImageList)

// ---- TChangeLink

TChangeLink::~TChangeLink() {
  // The list holds a bare pointer to this link; without this, its next Change() would call a
  // destroyed object.
  if (sender_) sender_->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (sender_) OnChange(sender_);
}

// ---- TCustomImageList

COLORREF ImageListColor(TColor Color) {
  if (Color == clNone) return CLR_NONE;
  if (Color == clDefault) return CLR_DEFAULT;
  return ColorToRGB(Color);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // Emptying clients_ and clearing every sender comes before the first OnSenderFreed call, so a
  // handler finds no link still pointing at this list, and a link destroyed later does not call
  // back into it.
  const std::vector<TChangeLink*> links = std::move(clients_);
  clients_.clear();
  for (TChangeLink* link : links) link->SetSender(nullptr);
  // Whoever draws from the list learns that it is gone (the list is no longer usable).
  for (TChangeLink* link : links)
    if (link->OnSenderFreed) link->OnSenderFreed(nullptr);
  FreeHandle();
}

void TCustomImageList::CreateImageList() {
  // Starts with no images and grows by allocBy_, so a new AllocBy counts only from the next
  // creation.
  handle_ = ImageList_Create(width_, height_, CreateFlags(), 0, allocBy_);
  if (!handle_) throw EInvalidOperation(SInvalidImageList);
  ImageList_SetBkColor(handle_, ImageListColor(bkColor_));
}

HIMAGELIST TCustomImageList::Handle() {
  if (!handle_) CreateImageList();
  return handle_;
}

// ShareImages is not touched here: the same flag decides whether the old list is destroyed now and
// whether the adopted one is destroyed later. A null Value leaves size and colour as they were for
// the next list made.
void TCustomImageList::SetHandle(HIMAGELIST Value) {
  if (Value == handle_) return;
  FreeHandle();
  handle_ = Value;
  if (handle_) {
    int w = 0, h = 0;
    if (ImageList_GetIconSize(handle_, &w, &h)) {
      width_ = w;
      height_ = h;
    }
    const COLORREF bk = ImageList_GetBkColor(handle_);
    bkColor_ = bk == CLR_NONE ? clNone : bk == CLR_DEFAULT ? clDefault : static_cast<TColor>(bk);
  }
  Change();
}

void TCustomImageList::FreeHandle() {
  // A shared list is only forgotten, since its owner still uses it. No change is reported from
  // here; callers do that where needed.
  if (handle_ && !shareImages_) ImageList_Destroy(handle_);
  handle_ = nullptr;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  // Tested before any field is written, so a refused size leaves the list as it was. 1 and 32768
  // pass, 0 and 32769 throw.
  if (AWidth < 1 || AHeight < 1 || AWidth > 32768 || AHeight > 32768)
    throw EInvalidOperation(SInvalidImageSize);
  if (AWidth == width_ && AHeight == height_) return;
  width_ = AWidth;
  height_ = AHeight;
  if (handle_) {
    ImageList_SetIconSize(handle_, width_, height_);  // also removes every image
    Change();
  }
}

int TCustomImageList::Count() const { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

void TCustomImageList::SetMasked(bool Value) {
  if (Value == masked_) return;
  masked_ = Value;
  // Without a system list the flag is enough: CreateFlags() reads it when the list is made.
  if (!handle_) return;
  HIMAGELIST old = handle_;
  const bool oldShared = shareImages_;
  handle_ = nullptr;
  CreateImageList();
  // Images travel as icons, appended in ascending order so that they keep their indexes as long as
  // each copy succeeds. The new list stores its own copy, hence each temporary icon is destroyed
  // at once.
  for (int i = 0, n = ImageList_GetImageCount(old); i < n; ++i) {
    HICON icon = ImageList_GetIcon(old, i, ILD_NORMAL);
    ImageList_ReplaceIcon(handle_, -1, icon);
    if (icon) DestroyIcon(icon);
  }
  if (!oldShared) ImageList_Destroy(old);
  shareImages_ = false;  // the new list is our own
  Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == imageType_) return;
  imageType_ = Value;
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == drawingStyle_) return;
  drawingStyle_ = Value;
  Change();
}

TColor TCustomImageList::BkColor() const {
  // Once a system list exists its own value counts, because code holding the handle can change the
  // background without passing through SetBkColor.
  if (!handle_) return bkColor_;
  const COLORREF bk = ImageList_GetBkColor(handle_);
  if (bk == CLR_NONE) return clNone;
  if (bk == CLR_DEFAULT) return clDefault;
  // The list keeps only the RGB value: report the colour as it was set when it matches.
  return ImageListColor(bkColor_) == bk ? bkColor_ : static_cast<TColor>(bk);
}

void TCustomImageList::SetBkColor(TColor Value) {
  bkColor_ = Value;
  if (handle_) ImageList_SetBkColor(handle_, ImageListColor(Value));
  Change();
}

void TCustomImageList::SetBlendColor(TColor Value) {
  if (Value == blendColor_) return;
  blendColor_ = Value;
  Change();
}

// The system takes index -1 as "remove every image". It also passes the range test in Delete when
// the list is empty, as -1 is below a count of 0.
void TCustomImageList::Clear() { Delete(-1); }

void TCustomImageList::Delete(int Index) {
  if (Index >= Count()) throw EInvalidOperation(SImageIndexError);
  if (handle_) ImageList_Remove(handle_, Index);
  Change();
}

int TCustomImageList::AddIcon(HICON Icon) {
  if (!Icon) return -1;
  const int index = ImageList_ReplaceIcon(Handle(), -1, Icon);
  Change();
  return index;
}

void TCustomImageList::ReplaceIcon(int Index, HICON Icon) {
  // The test for a negative index matters: the system call treats -1 as "append", so it would add
  // an image instead of replacing one. With no system list Count() is 0, so every index fails
  // before Handle() could create one.
  if (!Icon || Index < 0 || Index >= Count() || ImageList_ReplaceIcon(Handle(), Index, Icon) == -1)
    throw EInvalidOperation(SReplaceImage);
  Change();
}

HICON TCustomImageList::GetIcon(int Index, UINT Style) const {
  if (!handle_ || Index < 0 || Index >= Count()) return nullptr;
  return ImageList_GetIcon(handle_, Index, Style);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || !handle_ || Index < 0 || Index >= Count()) return false;
  Image->SetPixelFormat(pf24bit);
  Image->SetSize(width_, height_);
  HDC dc = Image->Canvas()->Handle();
  // The transparent draw below leaves masked-out pixels untouched, so the bitmap is filled first;
  // white stands in when no definite background colour is set.
  const TColor bk = bkColor_ == clNone || bkColor_ == clDefault ? clWhite : bkColor_;
  RECT r{0, 0, width_, height_};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(bk));
  ::FillRect(dc, &r, brush);
  DeleteObject(brush);
  ImageList_DrawEx(handle_, Index, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  // GDI may batch its calls; flushing finishes them before anyone reads the bitmap's pixels
  // directly.
  GdiFlush();
  return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  if (!Canvas || !handle_) return;
  // The two flags combine: dsTransparent with itMask gives ILD_TRANSPARENT | ILD_MASK. Canvas is
  // checked above because DoDraw uses it untested.
  DoDraw(Index, Canvas, X, Y, kDrawingStyleFlags[ADrawingStyle] | kImageTypeFlags[AImageType], Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
  if (!handle_ || Index < 0 || Index >= Count()) return;
  // A disabled image is drawn half blended with the system's highlight colour.
  if (!Enabled) Style |= ILD_BLEND50;
  // A width and height of 0 draw the image at full size. The blend colour has an effect only when
  // Style holds a blend flag.
  ImageList_DrawEx(handle_, Index, Canvas->Handle(), X, Y, 0, 0, ImageListColor(bkColor_),
                   ImageListColor(blendColor_), Style);
}

void TCustomImageList::EndUpdate() {
  // Nested updates report at the outermost end: after two BeginUpdate calls the count goes 2, 1, 0
  // and only the last step calls Change(). A surplus EndUpdate does nothing.
  if (updateCount_ > 0 && --updateCount_ == 0 && changed_) Change();
}

void TCustomImageList::Change() {
  changed_ = true;
  if (updateCount_ > 0) return;
  // Cleared before anyone is told; otherwise a handler that merely opens and closes an update
  // would start another round of notifications.
  changed_ = false;
  // A link may unregister itself (or others) while it is told: walk a snapshot and skip
  // links that left meanwhile.
  const std::vector<TChangeLink*> links = clients_;
  for (TChangeLink* link : links)
    if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->Change();
  OnChange(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value) return;
  // A link belongs to one list at a time. Leaving the former list clears the sender, so the new
  // one must be set afterwards. Registering twice keeps a single entry.
  if (Value->Sender() && Value->Sender() != this) Value->Sender()->UnRegisterChanges(Value);
  Value->SetSender(this);
  if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(clients_.begin(), clients_.end(), Value);
  // A link not found here keeps its sender, which may be another list.
  if (it == clients_.end()) return;
  clients_.erase(it);
  Value->SetSender(nullptr);
}

// ---- Icons from .ico data

HICON CreateIconFromIcoData(const uint8_t* Data, size_t Size, int Width, int Height) {
  if (!Data || Size < 6 || LoadLE16(Data) != 0 || LoadLE16(Data + 2) != 1) return nullptr;
  const size_t count = LoadLE16(Data + 4);
  // The directory must fit whole: two entries need 6 + 2 * 16 = 38 bytes.
  if (count == 0 || Size < 6 + count * 16) return nullptr;
  int best = -1;
  int bestW = 0, bestH = 0, bestBits = 0;
  // Rank: 0 exact size, 1 larger, 2 smaller; within a rank the size nearest to the
  // wanted one, then the most colours.
  auto rank = [&](int w, int h) { return (w == Width && h == Height) ? 0 : (w >= Width && h >= Height) ? 1 : 2; };
  // For a wanted 32x32, 48x48 (distance 32) beats 64x64 (distance 64), and both beat 16x16, which
  // ranks as smaller. On a full tie the earlier entry stays.
  auto better = [&](int w, int h, int bits) {
    if (best < 0) return true;
    const int r = rank(w, h), br = rank(bestW, bestH);
    if (r != br) return r < br;
    const int d = std::abs(w - Width) + std::abs(h - Height), bd = std::abs(bestW - Width) + std::abs(bestH - Height);
    if (d != bd) return d < bd;
    return bits > bestBits;
  };
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = Data + 6 + i * 16;
    const uint32_t bytes = LoadLE32(e + 8), offset = LoadLE32(e + 12);
    // Subtracting after the offset test avoids overflow in offset + bytes. With 100 bytes of data,
    // offset 90 and length 20, 20 exceeds 10 and the entry is skipped; others can still win.
    if (bytes == 0 || offset > Size || bytes > Size - offset) continue;  // outside the data
    // A size byte of 0 stands for 256, which a byte cannot hold.
    const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    const int bits = LoadLE16(e + 6);
    if (better(w, h, bits)) {
      best = int(i);
      bestW = w;
      bestH = h;
      bestBits = bits;
    }
  }
  if (best < 0) return nullptr;
  const uint8_t* e = Data + 6 + size_t(best) * 16;
  const uint32_t bytes = LoadLE32(e + 8), offset = LoadLE32(e + 12);
  // The system reads the entry's own header; it needs a writable copy of at least a header.
  std::vector<uint8_t> res(Data + offset, Data + offset + bytes);
  const bool png = res.size() >= 8 && std::memcmp(res.data(), "\x89PNG", 4) == 0;
  if (!png) {
    // A device-independent bitmap of twice the height (colour, then the 1-bit mask): every
    // row it declares must lie inside the entry.
    if (res.size() < 40 || LoadLE32(res.data()) < 40) return nullptr;
    const int64_t w = int32_t(LoadLE32(&res[4])), h2 = int32_t(LoadLE32(&res[8]));
    const int64_t bits = LoadLE16(&res[14]), used = LoadLE32(&res[32]);
    if (w <= 0 || w > 1024 || h2 <= 0 || h2 > 2048 || LoadLE32(&res[16]) != 0 /* BI_RGB */) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    // A zero palette count means the full palette up to 8 bits, such as 16 entries for 4 bits, and
    // none above.
    const int64_t colors = used ? used : bits <= 8 ? (int64_t(1) << bits) : 0;
    if (colors > 256) return nullptr;
    const int64_t h = h2 / 2;
    // Rows are padded to 4 bytes. A 32x32 icon at 32 bits with a 40-byte header and no palette
    // needs 40 + 4096 + 128 = 4264 bytes.
    const int64_t need =
        int64_t(LoadLE32(res.data())) + colors * 4 + ((w * bits + 31) / 32) * 4 * h + ((w + 31) / 32) * 4 * h;
    if (need > int64_t(res.size())) return nullptr;
  }
  return CreateIconFromResourceEx(res.data(), DWORD(res.size()), TRUE, 0x00030000, Width, Height, LR_DEFAULTCOLOR);
}

bool ReplaceImageList(TCustomImageList*& List, TCustomImageList* Value, TChangeLink* Link, TComponent* Owner) {
  if (Value == List) return false;
  // Owner's free notification has to be removed by hand, as RegisterChanges moves only the link.
  // No change is announced here; the result tells the caller whether the list was swapped.
  if (List) {
    List->UnRegisterChanges(Link);
    List->RemoveFreeNotification(Owner);
  }
  List = Value;
  if (List) {
    List->RegisterChanges(Link);
    List->FreeNotification(Owner);
  }
  return true;
}

}  // namespace qv
