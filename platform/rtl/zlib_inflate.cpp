#include "rtl/zlib_inflate.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#define QV_INFLATE_OWN_CHECK 1
#endif

namespace qv {

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  constexpr uint32_t kBase = 65521;
  uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
#ifdef QV_INFLATE_OWN_CHECK
  // Blocks of whole vectors short enough that no 32-bit lane overflows. For a block of N
  // bytes, s2 grows by N * s1 plus each byte times its distance from the block's end: per
  // vector, 16 times the byte sum of the vectors before it plus its bytes weighted 16 to 1.
  constexpr size_t kBlock = 5536;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  auto total = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    return uint64_t(uint32_t(_mm_cvtsi128_si32(v)));
  };
  while (size >= 16) {
    const size_t block = std::min(size, kBlock) & ~size_t(15);
    __m128i sums = zero, sumsBefore = zero, weighted = zero;
    for (size_t i = 0; i < block; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      sumsBefore = _mm_add_epi32(sumsBefore, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
    }
    const uint64_t newS2 = s2 + uint64_t(s1) * block + 16 * total(sumsBefore) + total(weighted);
    s1 = uint32_t((s1 + total(sums)) % kBase);
    s2 = uint32_t(newS2 % kBase);
    data += block;
    size -= block;
  }
#endif
  while (size > 0) {
    const size_t n = std::min<size_t>(size, 5552);
    for (size_t i = 0; i < n; ++i) {
      s1 += data[i];
      s2 += s1;
    }
    s1 %= kBase;
    s2 %= kBase;
    data += n;
    size -= n;
  }
  return s2 << 16 | s1;
}

TInflateStream::TInflateStream() {
  initCode_ = inflateInit(&z_);
  BeginCheck();
}

TInflateStream::~TInflateStream() {
  if (initCode_ == Z_OK) inflateEnd(&z_);
}

void TInflateStream::BeginCheck() {
  check_ = 1;
  lastRead_ = 0;
  checkFailed_ = false;
#ifdef QV_INFLATE_OWN_CHECK
  ownCheck_ = initCode_ == Z_OK && inflateValidate(&z_, 0) == Z_OK;
#endif
}

int TInflateStream::Restart() {
  if (initCode_ != Z_OK) return initCode_;
  const int rc = inflateReset(&z_);
  BeginCheck();
  return rc;
}

TInflateStream::TStep TInflateStream::Step(std::span<const uint8_t> In, std::span<uint8_t> Out) {
  if (initCode_ != Z_OK) return {initCode_, 0, 0};
  if (checkFailed_) return {Z_DATA_ERROR, 0, 0};
  z_.next_in = const_cast<Bytef*>(In.data());
  z_.avail_in = static_cast<uInt>(std::min<size_t>(In.size(), 0xFFFFFFFFu));
  z_.next_out = Out.data();
  z_.avail_out = static_cast<uInt>(std::min<size_t>(Out.size(), 0xFFFFFFFFu));
  TStep step;
  step.ZlibCode = inflate(&z_, Z_NO_FLUSH);
  step.Read = size_t(z_.next_in - In.data());
  step.Written = size_t(z_.next_out - Out.data());
  if (ownCheck_) {
    check_ = Adler32(check_, Out.data(), step.Written);
    for (size_t i = step.Read - std::min<size_t>(step.Read, 4); i < step.Read; ++i) lastRead_ = lastRead_ << 8 | In[i];
    if (step.ZlibCode == Z_STREAM_END && lastRead_ != check_) {
      // As zlib answers a wrong check value: the output stands, the stream is refused.
      z_.msg = const_cast<char*>("incorrect data check");
      checkFailed_ = true;
      step.ZlibCode = Z_DATA_ERROR;
    }
  }
  return step;
}

template <class Allocator>
TInflateResult TInflater::Inflate(std::span<const uint8_t> In, size_t MaxOutput, TInflateOverflow Overflow,
                                  std::vector<uint8_t, Allocator>& Out) {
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

template TInflateResult TInflater::Inflate(std::span<const uint8_t>, size_t, TInflateOverflow, std::vector<uint8_t>&);
template TInflateResult TInflater::Inflate(std::span<const uint8_t>, size_t, TInflateOverflow,
                                           std::vector<uint8_t, UnsetAllocator<uint8_t>>&);

}  // namespace qv
