// Streams: short transfers, CopyFrom, file modes and errors, memory and resource streams.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "classes/streams.h"
#include "rtl/sysutils.h"
#include "support/temp_dir.h"

using namespace qv;

namespace {

// Exercises the streams through one shared contract: Read may deliver less than asked, while
// ReadBuffer and WriteBuffer raise when the count falls short. Memory and string streams carry the
// position, size and CopyFrom cases; file streams add open modes, sharing and the German error
// texts. Files live in a TempDir made inside each test that needs one, so the tests share no
// state. The resource test makes its own input by adding a resource to a copy of the running
// executable.
TEST(RtlStreams, ShortTransfersRaiseGermanErrors) {
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  m.SetPosition(1);
  char buf[8] = {};
  try {
    // From position 1 only two of the three bytes are left, so the short read must raise.
    m.ReadBuffer(buf, 3);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream-Read-Fehler");
  }
  m.SetPosition(0);
  m.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
  m.ReadBuffer(buf, 0);  // nothing asked, nothing wrong

  qv_test::TempDir dir;
  const std::string name = dir.File("ro.bin");
  qv_test::TempDir::WriteAll(name, "xyz");
  TFileStream ro(name, fmOpenRead);
  try {
    ro.WriteBuffer("q", 1);
    ADD_FAILURE();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream-Write-Fehler");
  }
}

TEST(RtlStreams, SeekOriginsAndSize) {
  TMemoryStream m;
  m.WriteBuffer("0123456789", 10);
  EXPECT_EQ(m.Seek(2, soFromBeginning), 2);
  EXPECT_EQ(m.Seek(3, soFromCurrent), 5);
  // The offset is added to the size, 10 - 1 = 9, so the read of 5 below can deliver just the last
  // byte.
  EXPECT_EQ(m.Seek(-1, soFromEnd), 9);
  EXPECT_EQ(m.Size(), 10);
  char c;
  EXPECT_EQ(m.Read(&c, 5), 1);
  EXPECT_EQ(c, '9');
  EXPECT_EQ(m.Read(&c, 1), 0);
  // A write past the end leaves a zero-filled gap.
  m.Seek(12, soFromBeginning);
  m.WriteBuffer("!", 1);
  ASSERT_EQ(m.Size(), 13);
  // Bytes 10 and 11 are the gap and byte 12 is the mark, hence the size of 13.
  EXPECT_EQ(std::memcmp(static_cast<const char*>(m.Memory()) + 10, "\0\0!", 3), 0);
  // The position stood at 13; shrinking pulls it back to the new end.
  m.SetSize(4);
  EXPECT_EQ(m.Position(), 4);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

TEST(RtlStreams, CopyFromZeroCopiesTheWholeSource) {
  TStringStream src("hello world");
  src.SetPosition(6);
  TMemoryStream dst;
  // A count of 0 rewinds the source first: all 11 bytes arrive, not just the 5 after position 6.
  EXPECT_EQ(dst.CopyFrom(&src, 0), 11);
  EXPECT_EQ(std::string(static_cast<const char*>(dst.Memory()), 11), "hello world");

  src.SetPosition(6);
  TStringStream part;
  // A given count starts at the current position instead.
  EXPECT_EQ(part.CopyFrom(&src, 5), 5);
  EXPECT_EQ(part.DataString(), "world");
  src.SetPosition(8);
  // From position 8 only 3 of the 5 bytes remain, and a partial copy counts as a read error.
  EXPECT_THROW(part.CopyFrom(&src, 5), EReadError);

  // Larger than one copy chunk.
  std::string big(200000, '\0');
  // 7 and 256 share no factor, so every byte value occurs, zeros and line breaks included.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  TStringStream bigSrc(big);
  TStringStream bigDst;
  bigDst.CopyFrom(&bigSrc, 0);
  EXPECT_EQ(bigDst.DataString(), big);
}

TEST(RtlStreams, FileModesAndErrors) {
  qv_test::TempDir dir;
  const std::string name = dir.File("data.bin");
  {
    TFileStream f(name, fmCreate);
    f.WriteBuffer("abcdef", 6);
    EXPECT_EQ(f.Size(), 6);
    EXPECT_EQ(f.FileName(), name);
  }
  EXPECT_EQ(qv_test::TempDir::ReadAll(name), "abcdef");
  {
    TFileStream f(name, fmOpenReadWrite);
    f.Seek(2, soFromBeginning);
    f.WriteBuffer("XY", 2);
    // XY replaced c and d; cutting to 5 bytes then drops the f.
    f.SetSize(5);
  }
  EXPECT_EQ(qv_test::TempDir::ReadAll(name), "abXYe");
  {
    // fmCreate empties an existing file.
    TFileStream f(name, fmCreate);
  }
  EXPECT_EQ(qv_test::TempDir::ReadAll(name), "");

  {
    // Share modes: a reader that denies writing blocks a writer, not another reader.
    TFileStream reader(name, fmOpenRead | fmShareDenyWrite);
    // The new handle would share everything, but the refusal of the one already open decides.
    EXPECT_THROW(TFileStream(name, fmOpenWrite | fmShareDenyNone), EFOpenError);
    TFileStream second(name, fmOpenRead | fmShareDenyNone);
  }
  {
    TFileStream exclusive(name, fmOpenReadWrite | fmShareExclusive);
    EXPECT_THROW(TFileStream(name, fmOpenRead | fmShareDenyNone), EFOpenError);
  }

  const std::string missing = dir.File("no\\such.bin");
  try {
    TFileStream f(missing, fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei " + missing + " kann nicht geöffnet werden");
  }
  try {
    TFileStream f(missing, fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Datei " + missing + " kann nicht erstellt werden");
  }
}

TEST(RtlStreams, MemoryStreamFiles) {
  qv_test::TempDir dir;
  const std::string name = dir.File("m.bin");
  TMemoryStream m;
  m.WriteBuffer("\x00\x01\x02", 3);
  m.SaveToFile(name);
  EXPECT_EQ(qv_test::TempDir::ReadAll(name), std::string("\x00\x01\x02", 3));
  TMemoryStream back;
  // Six old bytes show that loading replaces the contents and the size, not just the first three
  // bytes.
  back.WriteBuffer("zzzzzz", 6);
  back.LoadFromFile(name);
  EXPECT_EQ(back.Size(), 3);
  EXPECT_EQ(back.Position(), 0);
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.bin")), EFOpenError);
}

TEST(RtlStreams, ResourceStream) {
  HMODULE self = GetModuleHandleA(nullptr);
  try {
    TResourceStream r(self, "NO_SUCH_RESOURCE");
    ADD_FAILURE();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Ressource NO_SUCH_RESOURCE wurde nicht gefunden");
  }
  EXPECT_THROW(TResourceStream(self, 4711), EResNotFound);

  // A module with an RCDATA resource: a copy of this executable with one added.
  qv_test::TempDir dir;
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  const std::string copy = dir.File("withres.exe");
  ASSERT_TRUE(CopyFileA(exe, copy.c_str(), FALSE));
  HANDLE upd = BeginUpdateResourceA(copy.c_str(), FALSE);
  if (!upd) GTEST_SKIP() << "resource update not available";
  char payload[] = "layout bytes";
  // The size leaves out the terminating zero, which gives the 12 bytes expected below.
  ASSERT_TRUE(UpdateResourceA(upd, MAKEINTRESOURCEA(10), "TFORM1", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                              payload, sizeof payload - 1));
  // FALSE here means the pending update is written to the copy and not discarded.
  ASSERT_TRUE(EndUpdateResourceA(upd, FALSE));
  HMODULE mod = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(mod, nullptr);
  {
    // The inner block ends the stream before the module that holds its resource is freed.
    TResourceStream r(mod, "TFORM1");
    EXPECT_EQ(r.Size(), 12);
    char buf[12];
    r.ReadBuffer(buf, 12);
    EXPECT_EQ(std::string(buf, 12), "layout bytes");
    EXPECT_THROW(r.WriteBuffer("x", 1), EStreamError);
  }
  FreeLibrary(mod);
}

}  // namespace
