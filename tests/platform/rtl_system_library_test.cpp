// A system library held by a use count: loaded by the first user, given back by the last, not
// loaded where it is not wanted, and unbound even when its freeing function fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "rtl/system_library.h"

using namespace qv;

namespace {

// A library that nothing else in this program loads shows the references the binding takes.
constexpr const char* kUnusedLibrary = "dwmapi.dll";

int loads = 0;
HMODULE CountedLoad(const char* Name) {
  ++loads;
  return LoadSystemLibraryQuietly(Name);
}

TEST(SystemLibrary, TheFirstUserLoadsAndTheLastGivesBack) {
  if (GetModuleHandleA(kUnusedLibrary)) GTEST_SKIP() << kUnusedLibrary << " is loaded by something else";
  TSystemLibrary lib(kUnusedLibrary);
  lib.LoadProc() = &CountedLoad;
  loads = 0;
  EXPECT_EQ(lib.Address("DwmIsCompositionEnabled"), nullptr) << "nothing is looked up before a user";
  ASSERT_TRUE(lib.AddUser());
  ASSERT_TRUE(lib.AddUser());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(lib.Users(), 2);
  const void* real = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA(kUnusedLibrary), "DwmIsCompositionEnabled"));
  EXPECT_EQ(lib.Address("DwmIsCompositionEnabled"), real);
  EXPECT_EQ(lib.Address("QuorvelNoSuchFunction"), nullptr);
  lib.RemoveUser();
  EXPECT_TRUE(lib.Held()) << "one user is left";
  lib.RemoveUser();
  EXPECT_FALSE(lib.Held());
  EXPECT_EQ(lib.Address("DwmIsCompositionEnabled"), nullptr);
  EXPECT_EQ(GetModuleHandleA(kUnusedLibrary), nullptr) << "one reference taken, one given back";
  lib.RemoveUser();  // without users: nothing happens
  EXPECT_EQ(lib.Users(), 0);
  EXPECT_TRUE(lib.AddUser()) << "a new first user loads again";
  EXPECT_EQ(loads, 2);
  lib.RemoveUser();
}

bool wanted = false;
bool Wanted() { return wanted; }

TEST(SystemLibrary, AnUnwantedLibraryStaysUnloadedForAllUsersOfThatRound) {
  TSystemLibrary lib("kernel32.dll", &Wanted);
  wanted = false;
  EXPECT_FALSE(lib.AddUser());
  wanted = true;
  EXPECT_FALSE(lib.AddUser()) << "only the first user asks";
  EXPECT_EQ(lib.Address("GetTickCount"), nullptr);
  lib.RemoveUser();
  lib.RemoveUser();
  EXPECT_TRUE(lib.AddUser()) << "the next round asks again";
  EXPECT_NE(lib.Address("GetTickCount"), nullptr);
  lib.RemoveUser();
}

TEST(SystemLibrary, AMissingLibraryIsNotHeld) {
  TSystemLibrary lib("quorvel-no-such-library.dll");
  EXPECT_FALSE(lib.AddUser());
  EXPECT_EQ(lib.Users(), 1);
  EXPECT_EQ(lib.Address("GetTickCount"), nullptr);
  lib.RemoveUser();
  EXPECT_EQ(lib.Users(), 0);
}

HMODULE freed = nullptr;
void FreeAndFail(HMODULE Module) {
  freed = Module;
  FreeLibrary(Module);
  throw std::runtime_error("freeing failed");
}

TEST(SystemLibrary, AFailingFreeingFunctionLeavesTheLibraryUnbound) {
  TSystemLibrary lib("kernel32.dll");
  lib.FreeProc() = &FreeAndFail;
  freed = nullptr;
  ASSERT_TRUE(lib.AddUser());
  EXPECT_THROW(lib.RemoveUser(), std::runtime_error);
  EXPECT_EQ(freed, GetModuleHandleA("kernel32.dll"));
  EXPECT_FALSE(lib.Held());
  EXPECT_EQ(lib.Users(), 0);
  EXPECT_EQ(lib.Address("GetTickCount"), nullptr);
  // Not stuck: the lock was let go and a new user binds it again.
  EXPECT_TRUE(lib.AddUser());
  lib.FreeProc() = &FreeSystemLibrary;
  lib.RemoveUser();
}

}  // namespace
