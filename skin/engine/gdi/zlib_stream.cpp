/*
 * Pulls compressed bytes from the source in blocks of up to 64 KB and inflates them straight into
 * the caller's buffer. Read does all the decoding; Seek and Discard move forward by calling it and
 * dropping the output, so skipping data costs as much decoding as reading it. sourcePos_ ties the
 * calls together: it records where the source stood after the last refill, and Read goes back
 * there first if other code has moved the source.
 */
#include "gdi/zlib_stream.h"

#include <algorithm>

namespace qv::skin {

namespace {
constexpr int64_t kInputBuffer = 65536;
constexpr int64_t kDiscardChunk = 8192;
constexpr const char* kInvalidOperation = "Invalid ZStream operation!";

[[noreturn]] void RaiseZ(int code) {
  const char* text = zError(code);
  throw EZDecompressionError(text ? text : "zlib error", code);
}
}  // namespace

TCustomZStream::TCustomZStream(TStream* Source)
    : source_(Source), sourcePos_(Source->Position()), buffer_(static_cast<size_t>(kInputBuffer)) {}

TZDecompressionStream::TZDecompressionStream(TStream* Source) : TCustomZStream(Source), start_(sourcePos_) {
  int rc = inflateInit(&zs_);
  if (rc < 0) RaiseZ(rc);
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&zs_); }

int64_t TZDecompressionStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || ended_) return 0;
  zs_.next_out = static_cast<Bytef*>(Buffer);
  int64_t room = Count;
  if (source_->Position() != sourcePos_) source_->SetPosition(sourcePos_);
  while (room > 0 && !ended_) {
    if (zs_.avail_in == 0) {
      int64_t got = source_->Read(buffer_.data(), kInputBuffer);
      if (got <= 0) break;  // the source ran dry: what was produced is the answer
      zs_.next_in = buffer_.data();
      zs_.avail_in = static_cast<uInt>(got);
      sourcePos_ = source_->Position();
      OnProgress(this);
    }
    // avail_out is a 32-bit field, so a larger request is served in slices of at most 1 GiB.
    uInt chunk = static_cast<uInt>(std::min<int64_t>(room, 1 << 30));
    zs_.avail_out = chunk;
    uInt inBefore = zs_.avail_in;
    int rc = inflate(&zs_, Z_NO_FLUSH);
    // avail_out now holds the unused part of the slice: with 8192 offered and 192 left, room drops
    // by 8000.
    room -= chunk - zs_.avail_out;
    if (rc == Z_STREAM_END) {
      ended_ = true;
    } else if (rc != Z_OK) {
      // A stream that asks for a dictionary can never go on; neither can one that stops
      // consuming and producing.
      RaiseZ(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc);
    } else if (zs_.avail_in == inBefore && zs_.avail_out == chunk) {
      RaiseZ(Z_BUF_ERROR);
    }
  }
  // If the last refill left the source at 1000 and 40 bytes were not consumed, the source goes
  // back to 960.
  if (ended_ && zs_.avail_in > 0) {
    // Give the bytes after the compressed data back to the source.
    sourcePos_ -= zs_.avail_in;
    source_->SetPosition(sourcePos_);
    zs_.avail_in = 0;
  }
  return Count - room;
}

int64_t TZDecompressionStream::Write(const void*, int64_t) {
  throw EZDecompressionError(kInvalidOperation, Z_STREAM_ERROR);
}

void TZDecompressionStream::Discard(int64_t Count) {
  std::vector<uint8_t> sink(static_cast<size_t>(kDiscardChunk));
  while (Count > 0) {
    int64_t got = Read(sink.data(), std::min(Count, kDiscardChunk));
    // Data that ends early ends the skip without an error, so Seek then returns the position
    // reached, not the one asked for.
    if (got <= 0) break;
    Count -= got;
  }
}

int64_t TZDecompressionStream::Seek(int64_t Offset, int Origin) {
  int64_t produced = static_cast<int64_t>(zs_.total_out);
  if (Origin == soFromBeginning && Offset == 0) {
    inflateReset(&zs_);
    // Input still buffered belongs to the old position; dropping it makes the next Read refill
    // from start_.
    zs_.avail_in = 0;
    ended_ = false;
    // Back to where the compressed data begins (not to the start of the whole source).
    sourcePos_ = start_;
    source_->SetPosition(start_);
  } else if ((Origin == soFromCurrent && Offset >= 0) || (Origin == soFromBeginning && Offset > produced)) {
    Discard(Origin == soFromCurrent ? Offset : Offset - produced);
  } else if (Origin == soFromEnd && Offset == 0) {
    std::vector<uint8_t> sink(static_cast<size_t>(kDiscardChunk));
    while (Read(sink.data(), kDiscardChunk) > 0) {
    }
  } else {
    throw EZDecompressionError(kInvalidOperation, Z_STREAM_ERROR);
  }
  return static_cast<int64_t>(zs_.total_out);
}

}  // namespace qv::skin
