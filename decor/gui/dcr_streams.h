// The container streams on the class library's streams: block compression of a stream,
// list-file headers, the BMP-file writer at a chosen depth, the bitmap and string-list
// payloads, and single values. The stored formats themselves are in core/list_format.h and
// core/block_stream.h.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/block_stream.h"
#include "core/list_format.h"
#include "gui/graphics/graphics.h"
#include "classes/streams.h"
#include "classes/strings.h"

namespace qv::decor {

// Writes Count bytes of Source (from its position) to Dest as a block-compressed stream.
// EReadError when Source holds fewer bytes.
void CompressStream(TStream* Source, TStream* Dest, int64_t Count, int Codec = kCodecLZRW);
// Reads one block-compressed stream from Source and appends the decoded bytes to Dest
// (codec 1 zlib, any other LZRW1/KH). EReadError for a damaged or truncated stream.
void DecompressStream(TStream* Source, TStream* Dest, int Codec = kCodecLZRW);

// The bytes of a stream from its position, for a ByteReader that reads only what it needs.
class TStreamByteSource : public ByteSource {
 public:
  explicit TStreamByteSource(TStream* Stream) : stream_(Stream) {}
  uint64_t Available() override;
  size_t ReadSome(void* dest, size_t n) override;

 private:
  TStream* stream_;
};

// Runs Parse on a reader over the stream from its position. Afterwards the stream stands
// just after the bytes Parse took; when Parse raises, where it stood before.
template <class F>
void ParseStream(TStream* Stream, F&& Parse) {
  const int64_t start = Stream->Position();
  TStreamByteSource source(Stream);
  ByteReader reader(source);
  try {
    Parse(reader);
  } catch (...) {
    Stream->SetPosition(start);
    throw;
  }
  Stream->SetPosition(start + static_cast<int64_t>(reader.Position()));
}

// Opens the file (others may not write it meanwhile), reads its signature and count, and
// for a known kind fills Offsets (when given). The kind, 6 for an unknown signature.
int ListFileKind(const std::string& FileName, int32_t& Count, std::vector<uint32_t>* Offsets);
// The same on an open stream from its position (only the header is read).
int ListFileKind(TStream* Stream, int32_t& Count, std::vector<uint32_t>* Offsets);

// A BMP file image of the bitmap at the depth of Kind (0 = its own, 2, 16, 256, 65536);
// Palette is selected and realized for the conversion when given. Raises Exception
// "Bitmap ist ungültig" for a null handle, EInvalidGraphicOperation "Ungültige Bildgröße"
// when the file would not fit the format's 32-bit sizes.
std::vector<uint8_t> MakeDIBFile(HBITMAP Bitmap, HPALETTE Palette, int Kind);
void WriteDIB(TStream* Stream, HBITMAP Bitmap, HPALETTE Palette, int Kind, bool WithLength);
// A TBitmap as a BMP file image in a memory stream, rewound (Kind 2 for a monochrome bitmap).
void WriteDIB(TMemoryStream* Stream, TBitmap* Bitmap);

// The payload bytes of a bitmap: its own stream form (Kind -1) or a BMP file image at the
// depth of Kind; and the bitmap made from such bytes.
std::vector<uint8_t> BitmapPayloadBytes(TBitmap* Bitmap, int Kind);
void BitmapFromPayloadBytes(const std::vector<uint8_t>& Bytes, TBitmap* Bitmap);

void WriteBitmapPayload(TStream* Stream, TBitmap* Bitmap, bool Compressed, int Kind);
void ReadBitmapPayload(TStream* Stream, TBitmap* Bitmap, bool Compressed);
void WriteStringsPayload(TStream* Stream, TStrings* Strings, bool Compressed);
void ReadStringsPayload(TStream* Stream, TStrings* Strings, bool Compressed);

// Bytes at the stream's position.
void WriteBytes(TStream* Stream, const std::vector<uint8_t>& Bytes);
// Single values as raw bytes.
void WriteInt32(TStream* Stream, int32_t Value);
int32_t ReadInt32(TStream* Stream);
void WriteByte(TStream* Stream, uint8_t Value);
uint8_t ReadByte(TStream* Stream);
void WriteShortString(TStream* Stream, const std::string& Value);  // cut to 255 bytes
std::string ReadShortString(TStream* Stream);

}  // namespace qv::decor
