#include "list_format.h"

#include <algorithm>
#include <cstring>

#include "block_stream.h"

namespace qv::decor {

namespace {
const char* const kSignatures[6] = {"DCRIML30", "DCRBML30", "DCRWVL30", "DCRSLL30", "DCRGLL50", "DCRIML30"};
const char* const kExtensions[6] = {"iml", "bmp", "wav", "txt", "*", "bmp"};
}  // namespace

const char* ListSignature(int Kind) { return Kind >= 0 && Kind < 6 ? kSignatures[Kind] : ""; }

int ListKindOfSignature(std::span<const uint8_t> Sig9) {
  if (Sig9.size() < static_cast<size_t>(kListSignatureSize)) return lkUnknown;
  for (int k = 0; k < 6; ++k)
    if (Sig9[0] == 8 && std::memcmp(Sig9.data() + 1, kSignatures[k], 8) == 0) return k;
  return lkUnknown;
}

std::string ListKindExtension(int Kind, bool WithDot) {
  if (Kind < 0 || Kind > 5) return std::string();
  const std::string ext = (Kind == 1 || Kind == 5) ? "bmp" : kExtensions[Kind];
  return WithDot ? "." + ext : ext;
}

uint8_t PixelFormatFlags(TDCRSavePixelFormat Format) {
  switch (Format) {
    case spfMono: return ifMono;
    case spf4bit: return if4bit;
    case spf8bit: return if8bit;
    case spf16bit: return if16bit;
    default: return 0;
  }
}

TDCRSavePixelFormat PixelFormatOfFlags(uint8_t Flags) {
  if (Flags & ifMono) return spfMono;
  if (Flags & if4bit) return spf4bit;
  if (Flags & if8bit) return spf8bit;
  if (Flags & if16bit) return spf16bit;
  return spfDefault;
}

int PixelFormatDIBKind(TDCRSavePixelFormat Format) {
  switch (Format) {
    case spfMono: return 2;
    case spf4bit: return 16;
    case spf8bit: return 256;
    case spf16bit: return 65536;
    default: return -1;
  }
}

void ReadPayload(ByteReader& In, bool Compressed, std::vector<uint8_t>& Out) {
  Out.clear();
  if (Compressed) {
    DecompressBlocks(In, kCodecLZRW, Out, kMaxPayload);
    return;
  }
  const int32_t length = In.I32();
  if (length < 0 || static_cast<size_t>(length) > kMaxPayload) RaiseFormatError();
  Out.resize(static_cast<size_t>(length));
  In.Read(Out.data(), Out.size());
}

void WritePayload(ByteWriter& Out, bool Compressed, std::span<const uint8_t> Data) {
  if (Compressed) {
    CompressBlocks(Data, kCodecLZRW, Out);
  } else {
    Out.I32(static_cast<int32_t>(Data.size()));
    Out.Write(Data.data(), Data.size());
  }
}

TDCRItemKind ItemKindOfList(int ListKind) {
  switch (ListKind) {
    case lkImageList:
    case lkImageList2: return ikImage;
    case lkWaveList: return ikWave;
    case lkStringList: return ikString;
    default: return ikBitmap;
  }
}

uint8_t ItemFlags(const TDCRItemRecord& Item, TDCRItemKind Kind) {
  uint8_t f = Item.Flags & (ifCompressed | ifHasData | ifMono | if4bit | if8bit | if16bit);
  if (!Item.Description.empty()) f |= ifDescription;
  if (Item.Ident != 0) f |= ifIdent;
  if (Kind == ikImage) f &= static_cast<uint8_t>(~ifHasData);
  if (Kind == ikWave || Kind == ikString) f &= static_cast<uint8_t>(ifCompressed | ifDescription | ifIdent | ifHasData);
  return f;
}

void ReadItemRecord(ByteReader& In, TDCRItemKind Kind, TDCRItemRecord& Item) {
  Item = TDCRItemRecord();
  Item.Flags = In.U8();
  if (Item.Flags & ifDescription) Item.Description = In.ShortString();
  if (Item.Flags & ifIdent) Item.Ident = In.U32();
  const bool compressed = Item.Compressed();
  if (Kind != ikImage) {
    if (Item.Flags & ifHasData) ReadPayload(In, compressed, Item.Payload);
    return;
  }
  Item.Height = In.I32();
  Item.Width = In.I32();
  Item.AllocBy = In.I32();
  Item.Masked = In.U8();
  Item.ImageCount = In.I32();
  if (Item.Height <= 0 || Item.Height > kMaxImageHeight || Item.Width <= 0 || Item.Width > kMaxStripWidth ||
      Item.ImageCount < 0 || Item.ImageCount > kMaxStripWidth / Item.Width)
    RaiseFormatError();
  if (Item.ImageCount > 0) {
    ReadPayload(In, compressed, Item.Payload);
    if (Item.Masked) ReadPayload(In, compressed, Item.Mask);
  }
}

void WriteItemRecord(ByteWriter& Out, TDCRItemKind Kind, const TDCRItemRecord& Item) {
  const uint8_t flags = ItemFlags(Item, Kind);
  Out.U8(flags);
  if (flags & ifDescription) Out.ShortString(Item.Description);
  if (flags & ifIdent) Out.I32(static_cast<int32_t>(Item.Ident));
  const bool compressed = (flags & ifCompressed) != 0;
  if (Kind != ikImage) {
    if (flags & ifHasData) WritePayload(Out, compressed, Item.Payload);
    return;
  }
  Out.I32(Item.Height);
  Out.I32(Item.Width);
  Out.I32(Item.AllocBy);
  Out.U8(Item.Masked);
  Out.I32(Item.ImageCount);
  if (Item.ImageCount > 0) {
    WritePayload(Out, compressed, Item.Payload);
    if (Item.Masked) WritePayload(Out, compressed, Item.Mask);
  }
}

namespace {

// Reads the records where Offsets say (positions in the surrounding stream, whose byte Base
// is the reader's first), in whatever order the writer put them. They are read by rising
// offset, so a stream is only ever read forward, and no two may share bytes: the data
// cannot make the reader take its bytes more than once. An offset before the reader's
// position (into the count, the table or another record) is a format error. Afterwards the
// reader stands behind the record that ends last.
void ReadRecordsAt(ByteReader& In, TDCRItemKind Kind, const std::vector<uint32_t>& Offsets, size_t Base,
                   std::vector<TDCRItemRecord>& Items) {
  std::vector<TDCRItemRecord> items(Offsets.size());
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&Offsets](size_t a, size_t b) { return Offsets[a] < Offsets[b]; });
  for (size_t i : order) {
    const size_t off = Offsets[i];
    if (off < Base || off - Base < In.Position()) RaiseFormatError();
    const size_t at = off - Base;
    In.Skip(at - In.Position());
    ReadItemRecord(In, Kind, items[i]);
  }
  Items = std::move(items);
}

}  // namespace

void ReadContainer(ByteReader& In, TDCRItemKind Kind, bool WithOffsets, std::vector<TDCRItemRecord>& Items) {
  Items.clear();
  const int32_t n = In.I32();
  // Every record takes at least its flags byte, and the offset table 4 bytes per item.
  if (n < 0) RaiseFormatError();
  const size_t perItem = WithOffsets ? 5 : 1;
  if (static_cast<size_t>(n) > In.Remaining() / perItem) RaiseReadError();
  // The offset table is passed over: the records follow it in list order, wherever in a
  // stream the container stands (its offsets are positions in the stream it was written to).
  if (WithOffsets) In.Skip(4 * static_cast<size_t>(n));
  std::vector<TDCRItemRecord> items(static_cast<size_t>(n));
  for (TDCRItemRecord& item : items) ReadItemRecord(In, Kind, item);
  Items = std::move(items);
}

void WriteContainer(ByteWriter& Out, TDCRItemKind Kind, const std::vector<TDCRItemRecord>& Items, bool WithOffsets) {
  const auto n = static_cast<int32_t>(Items.size());
  Out.I32(n);
  if (!WithOffsets || n == 0) {
    for (const TDCRItemRecord& item : Items) WriteItemRecord(Out, Kind, item);
    return;
  }
  const size_t table = Out.Position();
  for (int32_t i = 0; i < n; ++i) Out.I32(0);
  for (int32_t i = 0; i < n; ++i) {
    Out.PatchI32(table + 4 * static_cast<size_t>(i), static_cast<int32_t>(Out.Position()));
    WriteItemRecord(Out, Kind, Items[static_cast<size_t>(i)]);
  }
}

TDCRListHeader ReadListHeader(ByteReader& In) {
  TDCRListHeader h;
  h.Kind = ListKindOfSignature(In.Take(kListSignatureSize));
  h.Count = In.I32();
  if (h.Kind == lkUnknown) return h;
  if (h.Count < 0) RaiseFormatError();
  if (static_cast<size_t>(h.Count) > In.Remaining() / 5) RaiseReadError();
  h.Offsets.resize(static_cast<size_t>(h.Count));
  const size_t end = In.Position() + In.Remaining();
  for (uint32_t& off : h.Offsets) {
    off = In.U32();
    if (off >= end) RaiseFormatError();
  }
  return h;
}

void WriteListFile(ByteWriter& Out, int Kind, const std::vector<TDCRItemRecord>& Items) {
  const char* sig = ListSignature(Kind);
  Out.U8(8);
  Out.Write(sig, 8);
  // The container's offsets are absolute positions in the file: write the container after
  // the signature in the same writer.
  WriteContainer(Out, ItemKindOfList(Kind), Items, true);
}

void ReadListFile(std::span<const uint8_t> Data, int ExpectedKind, std::vector<TDCRItemRecord>& Items) {
  ByteReader in(Data);
  ReadListFile(in, ExpectedKind, Items);
}

void ReadListFile(ByteReader& in, int ExpectedKind, std::vector<TDCRItemRecord>& Items) {
  Items.clear();
  // The header check also proves that every offset lies inside the file.
  const TDCRListHeader h = ReadListHeader(in);
  if (h.Kind == lkUnknown || std::strcmp(ListSignature(h.Kind), ListSignature(ExpectedKind)) != 0) RaiseFormatError();
  // Each record stands where the offset table says (absolute positions in the file).
  ReadRecordsAt(in, ItemKindOfList(ExpectedKind), h.Offsets, 0, Items);
}

}  // namespace qv::decor
