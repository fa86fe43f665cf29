/*
 * Cuts data into fixed-size blocks, codes each on its own with LZRW1/KH or zlib, and undoes this
 * on reading. CompressBlocks reserves the total, appends size-prefixed blocks and fills in the
 * total last. DecompressBlocks checks that total and hands exactly that many bytes to
 * DecodeBlocks. Decoded bytes are appended to the caller's vector, whose existing content counts
 * against the limit. A codec value other than kCodecZlib is handled as LZRW.
 */
#include "block_stream.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "lzrw1kh.h"
#include "rtl/exceptions.h"
#include "rtl/zlib_inflate.h"

namespace qv::decor {

void CompressBlocks(std::span<const uint8_t> data, int codec, ByteWriter& out) {
  const size_t start = out.Position();
  out.I32(0);  // the total, written back at the end
  int64_t total = 0;
  const size_t blockSize = codec == kCodecZlib ? kZlibWriterBlock : kLZRWWriterBlock;
  std::vector<uint8_t> coded(codec == kCodecZlib ? 0 : kLZRWWriterBlock + kLZRWCompressSlack);
  for (size_t pos = 0; pos < data.size(); pos += blockSize) {
    // The last block may be shorter: 40000 bytes under LZRW become blocks of 32781 and 7219. Empty
    // data leaves just a total of 0.
    const size_t n = std::min(blockSize, data.size() - pos);
    if (codec == kCodecZlib) {
      std::vector<uint8_t> z = ZBlockCompress(data.subspan(pos, n));
      out.I32(static_cast<int32_t>(z.size()));
      out.Write(z.data(), z.size());
      // The total includes each 4-byte size field, so coded blocks of 100 and 50 bytes give 158.
      total += 4 + static_cast<int64_t>(z.size());
    } else {
      const size_t size = LZRWCompress(data.data() + pos, coded.data(), n);
      out.I32(static_cast<int32_t>(size));
      out.Write(coded.data(), size);
      total += 4 + static_cast<int64_t>(size);
    }
  }
  out.PatchI32(start, static_cast<int32_t>(total));
}

void DecodeBlocks(std::span<const uint8_t> blocks, int codec, std::vector<uint8_t>& out, size_t maxOutput) {
  ByteReader in(blocks);
  std::vector<uint8_t> decoded(kMaxDecodedBlock);
  while (in.Remaining() > 0) {
    const int32_t size = in.I32();
    // A size of 0 or less would never advance; more than a block or than what is left is
    // damage, not data.
    if (size <= 0 || static_cast<size_t>(size) > kMaxCodedBlock) RaiseFormatError();
    std::span<const uint8_t> block = in.Take(static_cast<size_t>(size));
    if (codec == kCodecZlib) {
      std::vector<uint8_t> z = ZBlockDecompress(block, kMaxDecodedBlock);
      // The inner min keeps the subtraction from wrapping when out already exceeds the limit; then
      // nothing more fits. With a limit of 100 and 90 bytes held, a block of 11 is refused.
      if (z.size() > maxOutput - std::min(maxOutput, out.size())) RaiseFormatError();
      out.insert(out.end(), z.begin(), z.end());
    } else {
      const long n = LZRWDecompress(block.data(), decoded.data(), block.size(), decoded.size());
      // Must come before the cast below, which would turn a negative result into a huge size.
      if (n < 0) RaiseFormatError();
      if (static_cast<size_t>(n) > maxOutput - std::min(maxOutput, out.size())) RaiseFormatError();
      out.insert(out.end(), decoded.begin(), decoded.begin() + n);
    }
  }
}

void DecompressBlocks(ByteReader& in, int codec, std::vector<uint8_t>& out, size_t maxOutput) {
  const int32_t total = in.I32();
  if (total < 0) RaiseFormatError();
  if (static_cast<size_t>(total) > in.Remaining()) RaiseReadError();
  // Take moves the caller's reader past the whole stream, so what follows it can be read next.
  DecodeBlocks(in.Take(static_cast<size_t>(total)), codec, out, maxOutput);
}

std::vector<uint8_t> ZBlockCompress(std::span<const uint8_t> data) {
  z_stream zs{};
  if (deflateInit(&zs, Z_BEST_COMPRESSION) != Z_OK) throw EWriteError("zlib: deflateInit");
  // Input size plus a tenth plus 12, rounded up to 256: 1000 bytes reserve 1280.
  std::vector<uint8_t> out((data.size() + data.size() / 10 + 12 + 255) / 256 * 256);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  int rc;
  for (;;) {
    // Set again on every pass, because resize may move the buffer; total_out is what is already
    // written.
    zs.next_out = out.data() + zs.total_out;
    zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
    rc = deflate(&zs, Z_FINISH);
    if (rc == Z_STREAM_END) break;
    // These two codes only mean that the output is full, so the buffer grows and deflate
    // continues.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      deflateEnd(&zs);
      throw EWriteError(std::string("zlib: ") + (zs.msg ? zs.msg : "deflate"));
    }
    out.resize(out.size() + 256);
  }
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::vector<uint8_t> ZBlockDecompress(std::span<const uint8_t> data, size_t maxOutput) {
  std::vector<uint8_t> out;
  if (!InflateBuffer(data, maxOutput, TInflateOverflow::Fail, out).Ok()) RaiseFormatError();
  return out;
}

}  // namespace qv::decor
