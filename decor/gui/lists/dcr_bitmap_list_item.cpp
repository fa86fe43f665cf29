/*
 * Keeps one bitmap with its save format, moves both to and from item records, and fills an empty
 * bitmap from the list's source on demand. Bitmap() gives what is held, while Picture() may load
 * first. Whenever a new TBitmap takes the place of the old one, BitmapChanged must be hooked to it
 * again, or later edits would no longer reach the item's Change().
 */
#include "gui/lists/dcr_bitmap_list_item.h"

#include "classes/publish.h"
#include "core/dcr_text.h"
#include "gui/dcr_path_prefix.h"
#include "gui/dcr_streams.h"
#include "gui/lists/dcr_item_owner.h"
#include "gui/lists/dcr_list_files.h"
#include "gui/lists/dcr_list_update.h"
#include "rtl/sysutils.h"

namespace qv::decor {

QV_BEGIN_CLASS(TDCRBitmapListItem, TDCRListItem)
  p.Bool("Compressed", &TDCRBitmapListItem::Compressed, &TDCRBitmapListItem::SetCompressed);
  p.Int("Ident", &TDCRBitmapListItem::Ident, &TDCRBitmapListItem::SetIdent);
  p.Str("Description", &TDCRBitmapListItem::Description, &TDCRBitmapListItem::SetDescription);
  p.Enum("PixelFormat", kPixelFormatNames, &TDCRBitmapListItem::PixelFormat, &TDCRBitmapListItem::SetPixelFormat);
  p.Obj("Bitmap", &TDCRBitmapListItem::Bitmap);
QV_END_CLASS

TDCRBitmapListItem::TDCRBitmapListItem(TComponent* AOwner) : TDCRListItem(AOwner), bitmap_(new TBitmap()) {
  // Sized before OnChange is set, so this step does not report a change of the item.
  bitmap_->SetSize(0, 0);
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

TDCRBitmapListItem::~TDCRBitmapListItem() = default;

void TDCRBitmapListItem::SetBitmap(TBitmap* v) {
  // The bitmap's own change notification is the item's one.
  bitmap_->Assign(v);
}

void TDCRBitmapListItem::SetPixelFormat(TDCRSavePixelFormat v) {
  if (v == pixelFormat_) return;
  pixelFormat_ = v;
  Change();
}

uint8_t TDCRBitmapListItem::StreamFlags() const {
  uint8_t f = TDCRListItem::StreamFlags() | PixelFormatFlags(pixelFormat_);
  // ToRecord and FromRecord touch the payload only when the record carries this bit.
  if (!bitmap_->Empty()) f |= ifHasData;
  return f;
}

void TDCRBitmapListItem::ClearItem() {
  // The old bitmap is freed here, so a pointer taken earlier from Bitmap() or Picture() is no
  // longer valid.
  bitmap_.reset(new TBitmap());
  bitmap_->SetSize(0, 0);
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

void TDCRBitmapListItem::ToRecord(TDCRItemRecord& Record) {
  TDCRListItem::ToRecord(Record);
  if (Record.Flags & ifHasData) Record.Payload = BitmapPayloadBytes(bitmap_.get(), PixelFormatDIBKind(pixelFormat_));
}

void TDCRBitmapListItem::FromRecord(const TDCRItemRecord& Record) {
  // The payload is decoded into a separate bitmap first: if that raises, the item still has its
  // old fields and picture.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(0, 0);
  if (Record.Flags & ifHasData) BitmapFromPayloadBytes(Record.Payload, bmp.get());
  TDCRListItem::FromRecord(Record);
  pixelFormat_ = PixelFormatOfFlags(Record.Flags);
  bitmap_ = std::move(bmp);
  bitmap_->OnChange = TNotifyEvent(this, &TDCRBitmapListItem::BitmapChanged);
}

TBitmap* TDCRBitmapListItem::Picture() {
  // An item that is still loading is left alone without using up its one attempt.
  if (!bitmap_->Empty() || sourceTried_ || Loading()) return bitmap_.get();
  // The list that holds the item names the source (a bitmap list is an image list, not a
  // container, and keeps the same source settings).
  TDCRItemOwner* c = List();
  TComponent* owner = c ? c->OwnerComponent() : nullptr;
  // Only at run time: a design session shows what the list itself holds.
  if (!owner || owner->Designing() || Designing()) return bitmap_.get();
  // Set before the load, so a source that fails, or a call of Picture() during the load, does not
  // start a second attempt.
  sourceTried_ = true;
  WithinUpdate(*this, false, [&] {
    const std::string file = c->SourceFileName();
    switch (c->SourceKind()) {
      case 1:
        // The item's identifier selects what is read from the list file into this item.
        LoadListItemFromFile(PathOfPrefix(c->SourcePrefix(), true) + file, lkBitmapList, nullptr, this, ident_);
        break;
      case 2:
        // The identifier serves as the number of a bitmap resource in the program itself.
        bitmap_->SetHandle(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ident_)));
        break;
      case 3:
        // A resource library: only checked for presence.
        if (HMODULE m = LoadLibraryExA((PathOfPrefix(c->SourcePrefix(), true) + file).c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE))
          FreeLibrary(m);
        break;
      case 4: {
        // Source kind 4 keeps one file per item. With ppFixed the folder comes from the source
        // file name, otherwise from the prefix.
        const std::string dir =
            c->SourcePrefix() == ppFixed ? IncludeTrailingPathDelimiter(ExtractFileDir(file)) : PathOfPrefix(c->SourcePrefix(), true);
        // The name is the first three characters of the source file name plus the identifier:
        // "icons.bmp" and 12 give "ico12.bmp".
        bitmap_->LoadFromFile(dir + ExtractFileName(file).substr(0, 3) + std::to_string(ident_) + ".bmp");
        break;
      }
      default:
        break;
    }
  });
  return bitmap_.get();
}

void TDCRBitmapListItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TDCRBitmapListItem*>(Source)) {
    BeginUpdate();
    AssignItemFields(*s);
    // Picture() and not Bitmap(), so a source item that is still empty gets its chance to load
    // before it is copied.
    bitmap_->Assign(s->Picture());
    // Written directly, since SetPixelFormat would call Change() on its own; EndUpdate closes the
    // whole copy.
    pixelFormat_ = s->pixelFormat_;
    EndUpdate(true);
    return;
  }
  TDCRListItem::Assign(Source);
}

}  // namespace qv::decor
