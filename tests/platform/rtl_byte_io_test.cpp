// Little-endian numbers in bytes, and the byte reader's failure: the format's own error.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "rtl/byte_io.h"
#include "rtl/exceptions.h"

namespace {

using namespace qv;

// Pins the byte order of the load, store and append helpers against literal arrays, then drives a
// reader and a writer past their ends to see which exception comes out and which bytes stay.
TEST(RtlByteIO, LoadsAndStoresLittleEndian) {
  const uint8_t b[] = {0x01, 0x80, 0xFF, 0x7F, 0xAA};
  EXPECT_EQ(LoadLE16(b), 0x8001u);
  EXPECT_EQ(LoadLE32(b), 0x7FFF8001u);
  EXPECT_EQ(LoadLE32(b + 1), 0xAA7FFF80u);  // the high byte's top bit stays unsigned
  uint8_t out[4] = {};
  StoreLE32(out, 0xFEDCBA98u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0x98, 0xBA, 0xDC, 0xFE}));
  std::vector<uint8_t> appended{7};
  AppendLE32(appended, 0x01020304u);
  EXPECT_EQ(appended, (std::vector<uint8_t>{7, 4, 3, 2, 1}));
}

struct FormatsOwnError : std::runtime_error {
  FormatsOwnError() : std::runtime_error("own") {}
};
[[noreturn]] void RaiseOwn() { throw FormatsOwnError(); }

TEST(RtlByteIO, AReaderRaisesTheErrorItWasGiven) {
  const std::vector<uint8_t> bytes{1, 2, 3};
  ByteReader own(bytes, &RaiseOwn);
  EXPECT_EQ(own.U8(), 1);
  EXPECT_EQ(own.Rest().size(), 2u);
  // Two bytes are left after U8: U32 wants four, Take and Skip three, so each call overruns.
  EXPECT_THROW(own.U32(), FormatsOwnError);
  EXPECT_THROW(own.Take(3), FormatsOwnError);
  EXPECT_THROW(own.Skip(3), FormatsOwnError);
  ByteReader plain(bytes);
  EXPECT_THROW(plain.Take(4), EReadError);
}

TEST(RtlByteIO, PatchingOutsideTheWrittenBytesChangesNothing) {
  ByteWriter w;
  w.I32(0x11223344);
  w.U8(5);
  // Five bytes are written, so a four-byte patch fits at offset 0 or 1 only; the comparison below
  // would expose a patch begun before the throw.
  EXPECT_THROW(w.PatchI32(2, -1), std::out_of_range);
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 5}));
  // The last offset that fits, 1 + 4 = 5, so the patch also replaces the trailing 5.
  w.PatchI32(1, -1);
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0x44, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
