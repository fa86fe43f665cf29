#pragma once
// zlib streams inflated piece by piece, or from a byte buffer into a byte vector with a bound
// on the output and every failure reported in the result (nothing is thrown): a stream cut
// short, a stream longer than the bound, or zlib's own error code. Portable (no windows.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <zlib.h>

#include "rtl/unset_allocator.h"

namespace qv {

enum class TInflateStatus {
  Ok,         // the stream ended
  Truncated,  // the input ran out before the stream's end
  TooLong,    // more than MaxOutput bytes with TInflateOverflow::Fail
  Failed,     // zlib refused the data (or could not start): ZlibCode tells
};

// What to do with the bytes beyond MaxOutput.
enum class TInflateOverflow {
  Fail,  // MaxOutput is a cap: a longer stream is TooLong
  Drop,  // MaxOutput is the size wanted: it is allocated at once, the rest is inflated and dropped
};

struct TInflateResult {
  TInflateStatus Status = TInflateStatus::Ok;
  int ZlibCode = Z_OK;  // with Failed: zlib's code (Z_DATA_ERROR when it made no progress)
  size_t Consumed = 0;  // the compressed bytes read (to the stream's end when Ok)
  bool Ok() const { return Status == TInflateStatus::Ok; }
};

// The one zlib inflate state of the program's readers: a stream inflated piece by piece, as
// its input arrives in parts (the image data of a PNG spread over chunks) and its output is
// wanted in parts; Restart begins the next stream with the same state.
class TInflateStream {
 public:
  TInflateStream();
  ~TInflateStream();
  TInflateStream(const TInflateStream&) = delete;
  TInflateStream& operator=(const TInflateStream&) = delete;

  // zlib's code of setting the state up: nothing inflates unless it is Z_OK.
  int InitCode() const { return initCode_; }
  // Forgets the stream so far; zlib's code (Z_OK, or why the state is unusable).
  int Restart();

  struct TStep {
    int ZlibCode = Z_OK;  // Z_STREAM_END once the stream (and its check value) is through
    size_t Read = 0;      // bytes taken from In
    size_t Written = 0;   // bytes put into Out
  };
  // Inflates from In into Out as far as either goes (or to the stream's end).
  TStep Step(std::span<const uint8_t> In, std::span<uint8_t> Out);
  // Compressed bytes read since the stream began.
  size_t TotalRead() const { return size_t(z_.total_in); }

 private:
  void BeginCheck();

  z_stream z_{};
  int initCode_ = Z_OK;
  // Where vectors are at hand the stream's Adler-32 is taken here rather than by zlib's byte
  // loop: the value of the bytes put out so far, and the last four bytes read (at the
  // stream's end, the value the stream states).
  bool ownCheck_ = false;
  bool checkFailed_ = false;
  uint32_t check_ = 1;
  uint32_t lastRead_ = 0;
};

// Adler-32 of data continued from adler (1 to begin); the same value as zlib's adler32.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);

// One stream after another from whole buffers, with the same state.
class TInflater {
 public:
  // Inflates the zlib stream at the start of In; Out receives at most MaxOutput bytes (and
  // holds what was produced when the inflate fails). Bytes of In after the stream's end are
  // left alone (Consumed tells where they begin).
  // Out may leave the bytes it grows by unset (UnsetAllocator): every byte kept is written.
  template <class Allocator>
  TInflateResult Inflate(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                         std::vector<uint8_t, Allocator>& Out);

 private:
  TInflateStream stream_;
  bool used_ = false;
};

extern template TInflateResult TInflater::Inflate(std::span<const uint8_t>, size_t, TInflateOverflow,
                                                 std::vector<uint8_t>&);
extern template TInflateResult TInflater::Inflate(std::span<const uint8_t>, size_t, TInflateOverflow,
                                                 std::vector<uint8_t, UnsetAllocator<uint8_t>>&);

// One stream with a state of its own.
inline TInflateResult InflateBuffer(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                                    std::vector<uint8_t>& Out) {
  TInflater inflater;
  return inflater.Inflate(In, MaxOutput, Overflow, Out);
}

}  // namespace qv
