/*
 * Moves compressed blocks, bitmaps, string lists and single values between streams and memory.
 * Writers build the complete bytes in a vector or ByteWriter first and then send them with
 * WriteBytes, so a failure while encoding leaves the target stream untouched. Most readers go
 * through ParseStream, which puts the stream back at its start when parsing fails;
 * DecompressStream and the single-value readers read directly and do not. Bitmaps pass through an
 * intermediate byte form, either their own stream format or a BMP file image.
 */
#include "gui/dcr_streams.h"

#include <algorithm>
#include <cstring>

#include "core/dib_file.h"
#include "rtl/consts.h"
#include "rtl/exceptions.h"

namespace qv::decor {

void WriteBytes(TStream* s, const std::vector<uint8_t>& b) {
  if (!b.empty()) s->WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

namespace {
int64_t Left(TStream* s) { return s->Size() - s->Position(); }
}  // namespace

void CompressStream(TStream* Source, TStream* Dest, int64_t Count, int Codec) {
  // Checked before the buffer is allocated, so a wrong Count neither reserves memory nor moves
  // Source.
  if (Count < 0 || Count > Left(Source) || static_cast<uint64_t>(Count) > kMaxPayload) throw EReadError(SReadError);
  std::vector<uint8_t> data(static_cast<size_t>(Count));
  if (Count) Source->ReadBuffer(data.data(), Count);
  ByteWriter w;
  CompressBlocks(data, Codec, w);
  WriteBytes(Dest, w.Bytes());
}

void DecompressStream(TStream* Source, TStream* Dest, int Codec) {
  // The stream starts with the byte length of the blocks that follow. A length of 10 with only 6
  // bytes left is rejected before anything is allocated.
  const int32_t total = ReadInt32(Source);
  if (total < 0 || total > Left(Source)) throw EReadError(SReadError);
  std::vector<uint8_t> blocks(static_cast<size_t>(total));
  if (total) Source->ReadBuffer(blocks.data(), total);
  std::vector<uint8_t> out;
  // Any codec value other than kCodecZlib is treated as LZRW. Output is collected in memory, so
  // Dest receives nothing if decoding raises.
  DecodeBlocks(blocks, Codec == kCodecZlib ? kCodecZlib : kCodecLZRW, out, kMaxPayload);
  WriteBytes(Dest, out);
}

uint64_t TStreamByteSource::Available() {
  const int64_t n = stream_->Size() - stream_->Position();
  // A position beyond the end gives a negative difference, which would turn into a huge unsigned
  // number without this test.
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// One call asks for at most 1 GiB (1 << 30), so the result may be smaller than n without the
// stream being at its end.
size_t TStreamByteSource::ReadSome(void* dest, size_t n) {
  // The class library's streams read at most 2 GiB at once.
  const int64_t want = static_cast<int64_t>(std::min<size_t>(n, size_t(1) << 30));
  const int64_t got = stream_->Read(dest, want);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

int ListFileKind(TStream* Stream, int32_t& Count, std::vector<uint32_t>* Offsets) {
  TDCRListHeader h;
  ParseStream(Stream, [&](ByteReader& r) { h = ReadListHeader(r); });
  // Count is set for an unknown signature too, while Offsets then keeps its previous contents.
  Count = h.Count;
  if (Offsets && h.Kind != lkUnknown) *Offsets = h.Offsets;
  return h.Kind;
}

int ListFileKind(const std::string& FileName, int32_t& Count, std::vector<uint32_t>* Offsets) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  return ListFileKind(&f, Count, Offsets);
}

std::vector<uint8_t> MakeDIBFile(HBITMAP Bitmap, HPALETTE Palette, int Kind) {
  if (!Bitmap) throw Exception(SInvalidBitmap);
  BITMAP bm{};
  if (!GetObjectA(Bitmap, sizeof bm, &bm)) throw Exception(SInvalidBitmap);
  // The colour depth is planes times bits per plane, for example 1 * 24 = 24.
  const auto layout = DIBLayout(bm.bmWidth, bm.bmHeight, Kind, bm.bmPlanes * bm.bmBitsPixel);
  if (!layout) throw EInvalidGraphicOperation(SInvalidImageSize);
  std::vector<uint8_t> file(layout->FileSize, 0);
  // The headers have to be in place before GetDIBits, which reads the wanted size and depth from
  // them.
  WriteBmpHeaders(*layout, file.data());
  const HWND focus = GetFocus();
  // With no focused window this is the screen's device context; ReleaseDC below must get the same
  // window.
  HDC dc = GetDC(focus);
  HPALETTE oldPal = nullptr;
  if (Palette) {
    oldPal = SelectPalette(dc, Palette, FALSE);
    RealizePalette(dc);
  }
  // The bitmap info follows the 14-byte BMP file header.
  auto* info = reinterpret_cast<BITMAPINFO*>(file.data() + 14);
  const int rows = GetDIBits(dc, Bitmap, 0, static_cast<UINT>(bm.bmHeight), file.data() + layout->BitsOffset, info,
                             DIB_RGB_COLORS);
  // The previous palette is selected back before the device context is released.
  if (Palette) SelectPalette(dc, oldPal, FALSE);
  ReleaseDC(focus, dc);
  // GetDIBits may rewrite the image size; the file keeps the computed layout.
  info->bmiHeader.biSizeImage = layout->ImageSize;
  // Tested only after the device context is released, so the exception does not leak it.
  if (rows == 0 && bm.bmHeight > 0) throw Exception(SInvalidBitmap);
  return file;
}

void WriteDIB(TStream* Stream, HBITMAP Bitmap, HPALETTE Palette, int Kind, bool WithLength) {
  const std::vector<uint8_t> file = MakeDIBFile(Bitmap, Palette, Kind);
  if (WithLength) WriteInt32(Stream, static_cast<int32_t>(file.size()));
  WriteBytes(Stream, file);
}

void WriteDIB(TMemoryStream* Stream, TBitmap* Bitmap) {
  // A monochrome bitmap is written with 2 colours, any other at its own depth (0).
  WriteDIB(Stream, Bitmap->Handle(), nullptr, Bitmap->PixelFormat() == pf1bit ? 2 : 0, false);
  Stream->SetPosition(0);
}

std::vector<uint8_t> BitmapPayloadBytes(TBitmap* Bitmap, int Kind) {
  if (Kind != -1) return MakeDIBFile(Bitmap->Handle(), nullptr, Kind);
  TMemoryStream m;
  Bitmap->SaveToStream(m);
  std::vector<uint8_t> b(static_cast<size_t>(m.Size()));
  if (!b.empty()) std::memcpy(b.data(), m.Memory(), b.size());
  return b;
}

void BitmapFromPayloadBytes(const std::vector<uint8_t>& Bytes, TBitmap* Bitmap) {
  TMemoryStream m;
  if (!Bytes.empty()) m.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  m.SetPosition(0);
  // Empty bytes hold no header to load, so they stand for an empty bitmap.
  if (Bytes.empty()) {
    Bitmap->SetSize(0, 0);
    return;
  }
  Bitmap->LoadFromStream(m);
}

void WriteBitmapPayload(TStream* Stream, TBitmap* Bitmap, bool Compressed, int Kind) {
  ByteWriter w;
  WritePayload(w, Compressed, BitmapPayloadBytes(Bitmap, Kind));
  WriteBytes(Stream, w.Bytes());
}

namespace {
// Reads one payload at the stream's position through the checked reader and leaves the
// stream just after it.
std::vector<uint8_t> ReadPayloadFrom(TStream* Stream, bool Compressed) {
  std::vector<uint8_t> out;
  ParseStream(Stream, [&](ByteReader& r) { ReadPayload(r, Compressed, out); });
  return out;
}
}  // namespace

void ReadBitmapPayload(TStream* Stream, TBitmap* Bitmap, bool Compressed) {
  BitmapFromPayloadBytes(ReadPayloadFrom(Stream, Compressed), Bitmap);
}

void WriteStringsPayload(TStream* Stream, TStrings* Strings, bool Compressed) {
  const std::string text = Strings->Text();
  ByteWriter w;
  // The span points into text, which must live until WritePayload returns. No terminating zero is
  // written.
  WritePayload(w, Compressed, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  WriteBytes(Stream, w.Bytes());
}

void ReadStringsPayload(TStream* Stream, TStrings* Strings, bool Compressed) {
  const std::vector<uint8_t> b = ReadPayloadFrom(Stream, Compressed);
  // The bytes become the text unchanged; no character conversion takes place here.
  Strings->SetText(std::string(b.begin(), b.end()));
}

void WriteInt32(TStream* Stream, int32_t Value) {
  ByteWriter w;
  w.I32(Value);
  WriteBytes(Stream, w.Bytes());
}

int32_t ReadInt32(TStream* Stream) {
  uint8_t b[4];
  Stream->ReadBuffer(b, 4);
  // Decoded by ByteReader as the counterpart of the ByteWriter in WriteInt32, so both sides agree
  // on the byte order.
  ByteReader r(b);
  return r.I32();
}

void WriteByte(TStream* Stream, uint8_t Value) { Stream->WriteBuffer(&Value, 1); }

uint8_t ReadByte(TStream* Stream) {
  uint8_t v = 0;
  Stream->ReadBuffer(&v, 1);
  return v;
}

void WriteShortString(TStream* Stream, const std::string& Value) {
  ByteWriter w;
  w.ShortString(Value);
  WriteBytes(Stream, w.Bytes());
}

std::string ReadShortString(TStream* Stream) {
  // One length byte, then that many characters: 3, 'a', 'b', 'c' gives "abc". A length of 0 reads
  // nothing further.
  const uint8_t n = ReadByte(Stream);
  std::string s(n, '\0');
  if (n) Stream->ReadBuffer(s.data(), n);
  return s;
}

}  // namespace qv::decor
