// A read-only stream that inflates zlib data from another stream, as the class library's
// streams are used elsewhere: reading stops right after the compressed data, so the source
// can go on with whatever follows it.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "core/skin_errors.h"
#include "classes/streams.h"

namespace qv::skin {

class TCustomZStream : public TStream {
 public:
  // Fired after each refill of the input buffer.
  TNotifyEvent OnProgress;

 protected:
  explicit TCustomZStream(TStream* Source);
  TStream* source_;
  int64_t sourcePos_;  // the source position this stream last used
  z_stream zs_{};
  std::vector<uint8_t> buffer_;
};

class TZDecompressionStream : public TCustomZStream {
 public:
  // Starts at the source's current position; a zlib failure raises EZDecompressionError.
  explicit TZDecompressionStream(TStream* Source);
  ~TZDecompressionStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  // Always raises EZDecompressionError "Invalid ZStream operation!".
  int64_t Write(const void* Buffer, int64_t Count) override;
  // Offset 0 from the beginning starts over; forward moves read and discard; offset 0 from
  // the end reads everything (the result is the whole uncompressed size); anything else
  // raises EZDecompressionError "Invalid ZStream operation!". Result: the uncompressed
  // position.
  int64_t Seek(int64_t Offset, int Origin) override;
  int64_t Size() override { return -1; }

 private:
  void Discard(int64_t Count);
  int64_t start_;     // where the compressed data begins in the source
  bool ended_ = false;
};

}  // namespace qv::skin