#include "rtl/zlib_inflate.h"

#include <algorithm>

namespace qv {

TInflater::TInflater() { initCode_ = inflateInit(&z_); }

TInflater::~TInflater() {
  if (initCode_ == Z_OK) inflateEnd(&z_);
}

TInflateResult TInflater::Inflate(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                                  std::vector<uint8_t>& Out) {
  TInflateResult result;
  Out.clear();
  if (initCode_ != Z_OK) return {TInflateStatus::Failed, initCode_, 0};
  if (used_) {
    if (const int rc = inflateReset(&z_); rc != Z_OK) return {TInflateStatus::Failed, rc, 0};
  }
  used_ = true;
  const bool drop = Overflow == TInflateOverflow::Drop;
  // With Fail the buffer may grow one byte beyond the cap: that byte tells a stream that is
  // too long from one that fits.
  const size_t limit = drop ? MaxOutput : (MaxOutput == SIZE_MAX ? MaxOutput : MaxOutput + 1);
  const size_t step = std::max<size_t>((In.size() + 255) / 256 * 256, 256);
  Out.resize(drop ? MaxOutput : std::min(step, limit));
  z_.next_in = const_cast<Bytef*>(In.data());
  z_.avail_in = static_cast<uInt>(std::min<size_t>(In.size(), 0xFFFFFFFFu));
  size_t produced = 0;
  uint8_t scratch[4096];
  for (;;) {
    const bool full = produced == Out.size();
    if (full && !drop && Out.size() < limit) Out.resize(std::min(std::max(Out.size() * 2, step), limit));
    const bool intoScratch = produced == Out.size();  // only with Drop: the bytes beyond the size wanted
    if (intoScratch) {
      z_.next_out = scratch;
      z_.avail_out = sizeof scratch;
    } else {
      z_.next_out = Out.data() + produced;
      z_.avail_out = static_cast<uInt>(std::min<size_t>(Out.size() - produced, 0xFFFFFFFFu));
    }
    const uInt inBefore = z_.avail_in, outBefore = z_.avail_out;
    const int rc = inflate(&z_, Z_NO_FLUSH);
    if (!intoScratch) produced += outBefore - z_.avail_out;
    result.Consumed = z_.total_in;
    if (!drop && produced > MaxOutput) {
      result.Status = TInflateStatus::TooLong;
      break;
    }
    if (rc == Z_STREAM_END) break;
    // Z_NEED_DICT and the other positive codes are failures here as well.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      result = {TInflateStatus::Failed, rc, z_.total_in};
      break;
    }
    if (z_.avail_in == inBefore && z_.avail_out == outBefore) {
      // No progress: the input ran out before the stream's end, or zlib is stuck on it.
      result.Status = z_.avail_in == 0 ? TInflateStatus::Truncated : TInflateStatus::Failed;
      if (result.Status == TInflateStatus::Failed) result.ZlibCode = rc == Z_OK ? Z_DATA_ERROR : rc;
      break;
    }
  }
  Out.resize(std::min(produced, MaxOutput));
  return result;
}

}  // namespace qv
