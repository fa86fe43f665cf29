// The non-client metrics are asked with the record size that the running system accepts:
// systems before version 6 refuse the record with the padded border width.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "gui/forms/forms.h"
#include "gui/controls/hint_window.h"
#include "gui/forms/nonclient_metrics.h"
#include "rtl/os_version.h"
#include "support/import_hook.h"

namespace qv {
namespace {

// A system of the given major version as far as the non-client metrics go: before version 6
// only the shorter record is accepted. Every request is recorded.
struct TOldSystem {
  // Static because the hooks and the version source are plain function pointers with no object
  // behind them; InfoA, InfoW and Version all work from this one value, so the reported version
  // and the accepted sizes agree.
  static inline uint32_t Major = 5;
  static inline std::vector<UINT> Sizes;
  // The short size ends where iPaddedBorderWidth begins and passes for every Major; the full size
  // passes only from 6 on. For the A record at Major 5, 340 is accepted and 344 refused.
  static bool Accepts(UINT Size, bool Wide) {
    const UINT old = Wide ? UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
                          : UINT(offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth));
    const UINT full = Wide ? UINT(sizeof(NONCLIENTMETRICSW)) : UINT(sizeof(NONCLIENTMETRICSA));
    return Size == old || (Major >= 6 && Size == full);
  }
  static BOOL WINAPI InfoA(UINT Action, UINT Param, PVOID Data, UINT Ini) {
    if (Action == SPI_GETNONCLIENTMETRICS) {
      const UINT size = static_cast<NONCLIENTMETRICSA*>(Data)->cbSize;
      // Recorded before the check, so refused attempts show up in the list too.
      Sizes.push_back(size);
      // The size is given twice, in cbSize and in Param, and both must agree.
      if (size != Param || !Accepts(size, false)) return FALSE;
    }
    // Looked up in user32 itself, since a call by name could go through the hooked import and come
    // back here.
    static const auto real = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoA"));
    return real(Action, Param, Data, Ini);
  }
  static BOOL WINAPI InfoW(UINT Action, UINT Param, PVOID Data, UINT Ini) {
    if (Action == SPI_GETNONCLIENTMETRICS) {
      const UINT size = static_cast<NONCLIENTMETRICSW*>(Data)->cbSize;
      Sizes.push_back(size);
      if (size != Param || !Accepts(size, true)) return FALSE;
    }
    static const auto real = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoW"));
    return real(Action, Param, Data, Ini);
  }
  static TOSVersion Version() { return TOSVersion{kPlatformWin32NT, Major, 1}; }
};

class NonClientMetrics : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    saved_ = OSVersionSource();
    TOldSystem::Major = GetParam();
    // The list is static and would otherwise carry over requests from the previous parameter's
    // run.
    TOldSystem::Sizes.clear();
    OSVersionSource() = &TOldSystem::Version;
  }
  void TearDown() override { OSVersionSource() = saved_; }
  TOSVersion (*saved_)() = nullptr;
  qv_test::TImportHook hookA_{"user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(&TOldSystem::InfoA)};
  qv_test::TImportHook hookW_{"user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&TOldSystem::InfoW)};
};

TEST_P(NonClientMetrics, AreReadWithTheRecordTheSystemAccepts) {
  ASSERT_TRUE(hookA_.Installed());
  ASSERT_TRUE(hookW_.Installed());
  NONCLIENTMETRICSA a{};
  NONCLIENTMETRICSW w{};
  EXPECT_TRUE(ReadNonClientMetrics(a));
  EXPECT_TRUE(ReadNonClientMetrics(w));
  EXPECT_NE(a.lfMessageFont.lfHeight, 0);
  EXPECT_NE(w.lfMessageFont.lfHeight, 0);
  const bool old = GetParam() < 6;
  // Comparing the whole list also pins the number of requests: one per record, with no refused
  // first try. Version 5 gives 340 and 500, versions 6 and 10 give 344 and 504.
  EXPECT_EQ(TOldSystem::Sizes, (std::vector<UINT>{old ? 340u : 344u, old ? 500u : 504u}));
}

// The class library's own readers: the hint window's status font and the screen's menu font.
TEST_P(NonClientMetrics, TheClassLibrarysFontsComeFromTheSystem) {
  NONCLIENTMETRICSA ncm{};
  ASSERT_TRUE(ReadNonClientMetrics(ncm));
  // Drops the request made by the reference read above, so only the library's own remain.
  TOldSystem::Sizes.clear();
  InitializeClassLibrary();
  THintWindow* hint = Create<THintWindow>(nullptr);
  EXPECT_EQ(hint->Font()->Name(), std::string(ncm.lfStatusFont.lfFaceName));
  EXPECT_EQ(hint->Font()->Height(), ncm.lfStatusFont.lfHeight);
  Free(hint);
  // Without this, the loop below would pass on an empty list.
  ASSERT_FALSE(TOldSystem::Sizes.empty());
  for (UINT s : TOldSystem::Sizes) EXPECT_TRUE(TOldSystem::Accepts(s, false)) << s;
}

// One version below the limit, the limit itself and one above it.
INSTANTIATE_TEST_SUITE_P(Versions, NonClientMetrics, ::testing::Values(5u, 6u, 10u));

}  // namespace
}  // namespace qv
