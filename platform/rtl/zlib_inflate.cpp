#include "rtl/zlib_inflate.h"

#include <algorithm>

namespace qv {

TInflateStream::TInflateStream() { initCode_ = inflateInit(&z_); }

TInflateStream::~TInflateStream() {
  if (initCode_ == Z_OK) inflateEnd(&z_);
}

int TInflateStream::Restart() {
  if (initCode_ != Z_OK) return initCode_;
  return inflateReset(&z_);
}

TInflateStream::TStep TInflateStream::Step(std::span<const uint8_t> In, std::span<uint8_t> Out) {
  if (initCode_ != Z_OK) return {initCode_, 0, 0};
  z_.next_in = const_cast<Bytef*>(In.data());
  z_.avail_in = static_cast<uInt>(std::min<size_t>(In.size(), 0xFFFFFFFFu));
  z_.next_out = Out.data();
  z_.avail_out = static_cast<uInt>(std::min<size_t>(Out.size(), 0xFFFFFFFFu));
  const int rc = inflate(&z_, Z_NO_FLUSH);
  return {rc, size_t(z_.next_in - In.data()), size_t(z_.next_out - Out.data())};
}

TInflateResult TInflater::Inflate(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                                  std::vector<uint8_t>& Out) {
  TInflateResult result;
  Out.clear();
  if (stream_.InitCode() != Z_OK) return {TInflateStatus::Failed, stream_.InitCode(), 0};
  if (used_) {
    if (const int rc = stream_.Restart(); rc != Z_OK) return {TInflateStatus::Failed, rc, 0};
  }
  used_ = true;
  const bool drop = Overflow == TInflateOverflow::Drop;
  // With Fail the buffer may grow one byte beyond the cap: that byte tells a stream that is
  // too long from one that fits.
  const size_t limit = drop ? MaxOutput : (MaxOutput == SIZE_MAX ? MaxOutput : MaxOutput + 1);
  const size_t step = std::max<size_t>((In.size() + 255) / 256 * 256, 256);
  Out.resize(drop ? MaxOutput : std::min(step, limit));
  size_t produced = 0;
  uint8_t scratch[4096];
  for (;;) {
    const bool full = produced == Out.size();
    if (full && !drop && Out.size() < limit) Out.resize(std::min(std::max(Out.size() * 2, step), limit));
    const bool intoScratch = produced == Out.size();  // only with Drop: the bytes beyond the size wanted
    const std::span<uint8_t> target =
        intoScratch ? std::span<uint8_t>(scratch) : std::span<uint8_t>(Out).subspan(produced);
    const TInflateStream::TStep s = stream_.Step(In, target);
    In = In.subspan(s.Read);
    if (!intoScratch) produced += s.Written;
    const int rc = s.ZlibCode;
    result.Consumed = stream_.TotalRead();
    if (!drop && produced > MaxOutput) {
      result.Status = TInflateStatus::TooLong;
      break;
    }
    if (rc == Z_STREAM_END) break;
    // Z_NEED_DICT and the other positive codes are failures here as well.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      result = {TInflateStatus::Failed, rc, stream_.TotalRead()};
      break;
    }
    if (s.Read == 0 && s.Written == 0) {
      // No progress: the input ran out before the stream's end, or zlib is stuck on it.
      result.Status = In.empty() ? TInflateStatus::Truncated : TInflateStatus::Failed;
      if (result.Status == TInflateStatus::Failed) result.ZlibCode = rc == Z_OK ? Z_DATA_ERROR : rc;
      break;
    }
  }
  Out.resize(std::min(produced, MaxOutput));
  return result;
}

}  // namespace qv
