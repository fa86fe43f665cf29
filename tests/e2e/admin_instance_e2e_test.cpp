// The previous-instance record of the real QuorvelAdmin: the first running instance leaves
// its application window in the named mapping "QUORVELADMIN.EXE"; a second instance reads
// it and leaves the record as it was.
#include <gtest/gtest.h>

#include <cstdint>

#include "e2e/e2e_support.h"

namespace {

std::string AdminExe() { return e2e::WindowsPath(QUORVEL_BINARY_DIR "/bin/QuorvelAdmin.exe"); }

struct Record {
  uint32_t instance = 0, appWindow = 0, mainForm = 0, reserved = 0;
  bool found = false;
};

Record ReadRecord() {
  Record r;
  HANDLE m = OpenFileMappingA(FILE_MAP_READ, FALSE, "QUORVELADMIN.EXE");
  if (!m) return r;
  if (const auto* p = static_cast<const uint32_t*>(MapViewOfFile(m, FILE_MAP_READ, 0, 0, 16))) {
    r = Record{p[0], p[1], p[2], p[3], true};
    UnmapViewOfFile(p);
  }
  CloseHandle(m);
  return r;
}

bool IsAdminApplicationWindow(uint32_t handle) {
  HWND h = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
  char cls[64] = {}, text[64] = {};
  if (!IsWindow(h)) return false;
  GetClassNameA(h, cls, sizeof cls);
  GetWindowTextA(h, text, sizeof text);
  return std::string(cls) == "TApplication" && std::string(text) == "Quorvel - Admin";
}

TEST(AdminInstanceEndToEnd, TheRunningAdminLeavesItsApplicationWindowForASecondInstance) {
  e2e::TempDir start1("admin-inst1"), start2("admin-inst2");
  e2e::Process first(AdminExe(), start1.Path(), {"QUORVEL_DIALOG_LOG=" + start1.File("dialogs.log")});
  HWND app1 = first.WaitTopWindow("TApplication", "Quorvel - Admin");
  ASSERT_TRUE(app1);
  const Record before = ReadRecord();
  ASSERT_TRUE(before.found) << "the admin program makes its previous-instance record at start-up";
  // Other tests may run admin programs at the same time: the record belongs to whichever
  // started first, and it names a running admin's application window.
  EXPECT_TRUE(IsAdminApplicationWindow(before.appWindow));
  EXPECT_NE(before.instance, 0u);
  EXPECT_EQ(before.mainForm, 0u) << "written before any form exists";
  EXPECT_EQ(before.reserved, 0u);

  e2e::Process second(AdminExe(), start2.Path(), {"QUORVEL_DIALOG_LOG=" + start2.File("dialogs.log")});
  ASSERT_TRUE(second.WaitTopWindow("TApplication", "Quorvel - Admin"));
  const Record after = ReadRecord();
  EXPECT_EQ(after.appWindow, before.appWindow) << "the second instance must not change the record";
  EXPECT_EQ(after.instance, before.instance);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(second.Running()) << "a second instance starts normally";
}

}  // namespace
