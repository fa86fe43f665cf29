// The stored form of the decorative set's lists: list files (a signature, the item count,
// a table of item offsets, the item records) and container streams (the count, optionally
// the offset table, the records). An item record is a flags byte, an optional description
// and identifier, and a payload (a bitmap stream, a BMP file image, a wave or a text), each
// payload optionally block-compressed. Every count and length is checked against the bytes
// that are left. No windows.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rtl/byte_io.h"

namespace qv::decor {

// List kinds, by signature; 6 means not recognized.
enum TDCRListKind : int {
  lkImageList = 0,
  lkBitmapList = 1,
  lkWaveList = 2,
  lkStringList = 3,
  lkGraphicList = 4,
  lkImageList2 = 5,
  lkUnknown = 6
};
inline constexpr int kListSignatureSize = 9;  // a length byte and 8 characters
const char* ListSignature(int Kind);          // "" for kinds above 5
// The first kind whose signature (length byte included) equals the 9 bytes.
int ListKindOfSignature(std::span<const uint8_t> Sig9);
// "iml", "bmp", "wav", "txt", "*"; "bmp" for kinds 1 and 5; empty above 5. With a dot in
// front of a non-empty extension when WithDot.
std::string ListKindExtension(int Kind, bool WithDot);

// Flags byte of an item record.
enum : uint8_t {
  ifCompressed = 0x01,
  ifDescription = 0x02,
  ifIdent = 0x04,
  ifHasData = 0x08,
  ifMono = 0x10,
  if4bit = 0x20,
  if8bit = 0x40,
  if16bit = 0x80,
};

// The saved pixel format of bitmap and image items.
enum TDCRSavePixelFormat { spfDefault, spfMono, spf4bit, spf8bit, spf16bit };
uint8_t PixelFormatFlags(TDCRSavePixelFormat Format);
TDCRSavePixelFormat PixelFormatOfFlags(uint8_t Flags);  // the lowest bit set wins
// The bit-depth kind MakeDIBFile takes for a format: -1 (the bitmap's own stream form), 2, 16,
// 256, 65536.
int PixelFormatDIBKind(TDCRSavePixelFormat Format);

// Limits of image items: the image strip is at most 32768 pixels wide.
inline constexpr int32_t kMaxStripWidth = 0x8000;
inline constexpr int32_t kMaxImageHeight = 0x8000;

// One item record, whatever its list kind.
struct TDCRItemRecord {
  uint8_t Flags = 0;
  std::string Description;
  uint32_t Ident = 0;
  // Bitmap, wave, string items: the decoded payload when ifHasData is set. Image items: the
  // image strip (when ImageCount > 0).
  std::vector<uint8_t> Payload;
  // Image items only.
  int32_t Height = 16, Width = 16, AllocBy = 4;
  uint8_t Masked = 0;
  int32_t ImageCount = 0;
  std::vector<uint8_t> Mask;  // the mask strip (when Masked and ImageCount > 0)

  bool Compressed() const { return (Flags & ifCompressed) != 0; }
};

// A payload: a 32-bit length and the bytes, or (Compressed) a block-compressed stream (codec 0).
void ReadPayload(ByteReader& In, bool Compressed, std::vector<uint8_t>& Out);
void WritePayload(ByteWriter& Out, bool Compressed, std::span<const uint8_t> Data);

// Item kind of a list kind: image items for kinds 0 and 5, bitmap for 1, wave for 2,
// string for 3 (graphic lists store bitmap items).
enum TDCRItemKind { ikImage, ikBitmap, ikWave, ikString };
TDCRItemKind ItemKindOfList(int ListKind);

void ReadItemRecord(ByteReader& In, TDCRItemKind Kind, TDCRItemRecord& Item);
// Writes the record as its Flags say; for bitmap, wave and string items ifHasData decides
// whether the payload is written. Description and Ident flags are taken from the values.
void WriteItemRecord(ByteWriter& Out, TDCRItemKind Kind, const TDCRItemRecord& Item);
uint8_t ItemFlags(const TDCRItemRecord& Item, TDCRItemKind Kind);

// Container streams. With offsets the writer puts the records' positions in the stream into
// the table; the reader passes over the table and reads the records in order.
void ReadContainer(ByteReader& In, TDCRItemKind Kind, bool WithOffsets, std::vector<TDCRItemRecord>& Items);
void WriteContainer(ByteWriter& Out, TDCRItemKind Kind, const std::vector<TDCRItemRecord>& Items, bool WithOffsets);

// List files: the signature, then the container stream with offsets.
struct TDCRListHeader {
  int Kind = lkUnknown;
  int32_t Count = 0;
  std::vector<uint32_t> Offsets;  // filled for a known kind
};
// Reads the header; the offsets must lie inside the data. Raises EReadError when the data
// ends early or the count or an offset is out of range.
TDCRListHeader ReadListHeader(ByteReader& In);
void WriteListFile(ByteWriter& Out, int Kind, const std::vector<TDCRItemRecord>& Items);
// Reads a whole list file of the expected kind (EReadError "Ungültiges Stream-Format" for
// another signature).
void ReadListFile(std::span<const uint8_t> Data, int ExpectedKind, std::vector<TDCRItemRecord>& Items);
// The same from a reader standing at the file's first byte.
void ReadListFile(ByteReader& In, int ExpectedKind, std::vector<TDCRItemRecord>& Items);

}  // namespace qv::decor
