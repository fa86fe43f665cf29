// Start-up and shut-down of the window adapters: the optional system functions are bound
// from libraries the adapters hold, and shut-down lets go of them (no pointer into a library
// that was given back stays bound).
#include <windows.h>

#include <utility>
#include <vector>

#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/skinned_forms.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/scroll/scroll_wnd.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin::test {
namespace {

using WindowAdaptersStartupTest = AdapterTest;

// Every entry of the window adapters' seams, and whether it is filled.
std::vector<std::pair<const char*, bool>> SeamEntries() {
  const TacForeignHooks& h = ForeignHooks();
  return {{"HookNotify", h.HookNotify != nullptr},
          {"AdoptWindow", h.AdoptWindow != nullptr},
          {"FreePopupAdapters", h.FreePopupAdapters != nullptr},
          {"CreateScrollAdapter", h.CreateScrollAdapter != nullptr},
          {"UnhookAdapter", h.UnhookAdapter != nullptr},
          {"FlatScrollBars", h.FlatScrollBars != nullptr},
          {"CreateMDISupport", ProviderFactories().CreateMDISupport != nullptr},
          {"CreateCtrlAdapter", ProviderFactories().CreateCtrlAdapter != nullptr},
          {"ComboListAdapterFactory", ComboListAdapterFactory() != nullptr},
          {"ListAdapterFactory", ListAdapterFactory() != nullptr},
          {"SpeedButtonSupport.IsFlat", SpeedButtonSupport().IsFlat != nullptr},
          {"SpeedButtonSupport.CreateHandler", SpeedButtonSupport().CreateHandler != nullptr}};
}

// The start-up fills every seam by which lower folders reach the adapters, and the last
// shut-down empties every one: no entry is left pointing into adapters that stopped.
TEST_F(WindowAdaptersStartupTest, TheSeamsAreFilledWhileTheAdaptersRunAndEmptyAfter) {
  const int starts = WindowAdapterStarts();
  ASSERT_GT(starts, 0);
  for (const auto& [name, filled] : SeamEntries()) EXPECT_TRUE(filled) << name;
  for (int i = 0; i < starts; ++i) DoneWindowAdapters();
  for (const auto& [name, filled] : SeamEntries()) EXPECT_FALSE(filled) << name;
  for (int i = 0; i < starts; ++i) InitWindowAdapters();
  for (const auto& [name, filled] : SeamEntries()) EXPECT_TRUE(filled) << name;
}

TEST_F(WindowAdaptersStartupTest, StartUpAndShutDownAreCounted) {
  // The fixture has started the adapters (maybe more than once over the run).
  const int starts = WindowAdapterStarts();
  ASSERT_GT(starts, 0);
  ASSERT_TRUE(ScrollBarLibrariesHeld());
  ASSERT_NE(BoundGetScrollBarInfo(), nullptr);
  ASSERT_NE(BoundInitializeFlatSB(), nullptr);
  ASSERT_NE(ForeignHooks().AdoptWindow, nullptr);
  // A second start-up and its shut-down leave the first one's work in place.
  InitWindowAdapters();
  EXPECT_EQ(WindowAdapterStarts(), starts + 1);
  DoneWindowAdapters();
  EXPECT_EQ(WindowAdapterStarts(), starts);
  EXPECT_TRUE(ScrollBarLibrariesHeld());
  EXPECT_NE(BoundGetScrollBarInfo(), nullptr);
  EXPECT_NE(ForeignHooks().AdoptWindow, nullptr);
  // The last shut-down lets go of the libraries (no pointer into a library given back stays
  // bound) and clears the hooks.
  for (int i = 0; i < starts; ++i) DoneWindowAdapters();
  EXPECT_EQ(WindowAdapterStarts(), 0);
  EXPECT_FALSE(ScrollBarLibrariesHeld());
  EXPECT_EQ(BoundGetScrollBarInfo(), nullptr);
  EXPECT_EQ(BoundInitializeFlatSB(), nullptr);
  EXPECT_EQ(BoundUninitializeFlatSB(), nullptr);
  EXPECT_EQ(ForeignHooks().AdoptWindow, nullptr);
  // A shut-down too many does nothing; the next start-up binds again.
  DoneWindowAdapters();
  EXPECT_EQ(WindowAdapterStarts(), 0);
  InitWindowAdapters();
  EXPECT_EQ(WindowAdapterStarts(), 1);
  EXPECT_TRUE(ScrollBarLibrariesHeld());
  EXPECT_NE(BoundGetScrollBarInfo(), nullptr);
  EXPECT_NE(BoundUninitializeFlatSB(), nullptr);
  EXPECT_NE(ForeignHooks().AdoptWindow, nullptr);
}

// The pictures the scroll bars are composed in are kept between paints while the adapters run
// and go with the last shut-down.
TEST_F(WindowAdaptersStartupTest, TheLastShutDownFreesTheKeptBarPictures) {
  LoadSkin();
  ShowWindow(top, SW_SHOWNOACTIVATE);
  HWND e = Child("EDIT", ES_MULTILINE | WS_VSCROLL, 20, 20, 200, 150);
  TacMainWnd* a = Create<TacScrollWnd>(e, nullptr, manager, "EDIT", true);
  ASSERT_FALSE(a->Released);
  dynamic_cast<TacScrollWnd*>(a)->PaintBars();
  EXPECT_TRUE(BarPicturesKept());
  UnsubclassWnd(e, true, false, a);
  const int starts = WindowAdapterStarts();
  InitWindowAdapters();
  DoneWindowAdapters();
  EXPECT_TRUE(BarPicturesKept()) << "not the last shut-down";
  for (int i = 0; i < starts; ++i) DoneWindowAdapters();
  EXPECT_FALSE(BarPicturesKept());
  for (int i = 0; i < starts; ++i) InitWindowAdapters();
}

}  // namespace
}  // namespace qv::skin::test
