#pragma once
// One zlib stream inflated from a byte buffer into a byte vector, with a bound on the output
// and every failure reported in the result (nothing is thrown): a stream cut short, a stream
// longer than the bound, or zlib's own error code. Portable (no windows.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <zlib.h>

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

// A zlib inflate state kept for one stream after another (reset instead of set up again).
class TInflater {
 public:
  TInflater();
  ~TInflater();
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // Inflates the zlib stream at the start of In; Out receives at most MaxOutput bytes (and
  // holds what was produced when the inflate fails). Bytes of In after the stream's end are
  // left alone (Consumed tells where they begin).
  TInflateResult Inflate(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                         std::vector<uint8_t>& Out);

 private:
  z_stream z_{};
  int initCode_ = Z_OK;
  bool used_ = false;
};

// One stream with a state of its own.
inline TInflateResult InflateBuffer(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                                    std::vector<uint8_t>& Out) {
  TInflater inflater;
  return inflater.Inflate(In, MaxOutput, Overflow, Out);
}

}  // namespace qv
