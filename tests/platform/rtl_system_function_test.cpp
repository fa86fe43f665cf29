// A system library's function bound by name on first use: found, missing function, missing
// library, given back and bound again, and bound once when many threads ask at the same time.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "rtl/system_function.h"

using namespace qv;

namespace {

using TickProc = DWORD(WINAPI*)();

TEST(SystemFunction, BindsTheNamedFunctionOnFirstUse) {
  TSystemFunction<TickProc> tick("kernel32.dll", "GetTickCount");
  EXPECT_FALSE(tick.Held()) << "nothing is loaded before the first use";
  ASSERT_TRUE(tick.Exists());
  EXPECT_TRUE(tick.Held());
  const void* real = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount"));
  EXPECT_EQ(reinterpret_cast<void*>(tick.Get()), real);
  EXPECT_GT(tick.Get()(), 0u);
  tick.Release();
}

struct MissingCase {
  const char* library;
  const char* name;
  bool held;  // the library stays held when only the function is missing
};

TEST(SystemFunction, WhatIsNotThereIsANullPointer) {
  const MissingCase cases[] = {
      {"kernel32.dll", "QuorvelNoSuchFunction", true},
      {"quorvel-no-such-library.dll", "GetTickCount", false},
  };
  for (const MissingCase& c : cases) {
    TSystemFunction<TickProc> f(c.library, c.name);
    EXPECT_EQ(f.Get(), nullptr) << c.library << "!" << c.name;
    EXPECT_FALSE(f.Exists()) << c.library << "!" << c.name;
    EXPECT_EQ(f.Held(), c.held) << c.library << "!" << c.name;
    f.Release();
    EXPECT_FALSE(f.Held());
  }
}

// A library that nothing else in this program loads shows the references the binding takes:
// one while bound, none after Release, however many threads bound it at the same time.
constexpr const char* kUnusedLibrary = "dwmapi.dll";

TEST(SystemFunction, ManyThreadsBindOnceAndReleaseGivesTheLibraryBack) {
  if (GetModuleHandleA(kUnusedLibrary)) GTEST_SKIP() << kUnusedLibrary << " is loaded by something else";
  using CompositionProc = HRESULT(WINAPI*)(BOOL*);
  TSystemFunction<CompositionProc> f(kUnusedLibrary, "DwmIsCompositionEnabled");
  std::vector<void*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&f, &seen, i] { seen[i] = reinterpret_cast<void*>(f.Get()); });
  for (std::thread& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (void* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_NE(GetModuleHandleA(kUnusedLibrary), nullptr);
  f.Release();
  EXPECT_FALSE(f.Held());
  EXPECT_EQ(GetModuleHandleA(kUnusedLibrary), nullptr) << "one reference taken, one given back";
  // Bound again after the release.
  EXPECT_TRUE(f.Exists());
  EXPECT_TRUE(f.Held());
  f.Release();
  EXPECT_EQ(GetModuleHandleA(kUnusedLibrary), nullptr);
}

}  // namespace
