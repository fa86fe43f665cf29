// The provider's published setters on a live form: switching the frame drawing off and on
// again, and the global colour switch as a stored layout sets it; the system-menu style
// taken off a window that is made again.
#include <gtest/gtest.h>

#include <vector>

#include "classes/layout_reader.h"
#include "forms/provider/skin_provider.h"
#include "forms/skinned_classes.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(int Ms) { qv_test::PumpMessages(static_cast<DWORD>(Ms)); }

class ProviderSettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump(0);
  }
  void ShowForm() {
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(60, 60, 320, 220);
    form->SetCaption("Setters");
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(150);
  }
  HWND Wnd() const { return form->Handle(); }
  bool HasRegion() const {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool has = GetWindowRgn(Wnd(), rgn) != ERROR;
    DeleteObject(rgn);
    return has;
  }
  // A pixel of the frame cache in the title bar (0xDEADBEEF without a cache).
  COLORREF TitleCachePixel() const {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    if (!cache) return 0xDEADBEEF;
    GdiFlush();
    return GetPixel(cache->Canvas()->Handle(), Internals(provider).TitleWidth() / 2, provider->CaptionHeight() / 2);
  }
  void MarkTitleInCache(COLORREF Colour) {
    TBitmap* cache = provider->SkinData()->CacheBmp.get();
    ASSERT_NE(cache, nullptr);
    SetPixelV(cache->Canvas()->Handle(), Internals(provider).TitleWidth() / 2, provider->CaptionHeight() / 2, Colour);
    GdiFlush();
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

// The frame drawing switched off gives the window its plain shape; switched on again, the
// skinned frame comes back whole: its shaped region and a frame picture rendered anew.
TEST_F(ProviderSettersTest, FrameDrawingBackOnRebuildsRegionAndPicture) {
  ShowForm();
  ASSERT_TRUE(HasRegion()) << "the skin shapes the frame";
  provider->SetDrawNonClientArea(false);
  Pump(50);
  EXPECT_FALSE(HasRegion());
  // What the cache held before the switch is stale now (the system drew the frame meanwhile).
  constexpr COLORREF kStale = RGB(1, 2, 3);
  MarkTitleInCache(kStale);
  ASSERT_EQ(TitleCachePixel(), kStale);

  provider->SetDrawNonClientArea(true);
  Pump(100);
  EXPECT_TRUE(HasRegion()) << "the skinned frame came back without its shape";
  EXPECT_NE(TitleCachePixel(), kStale) << "the frame was shown from the old picture";
  EXPECT_FALSE(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU);
}

// A form stored with a colour of its own and the global colour switched off keeps that
// colour when its layout is read (with and without a skin); the stored default (switch on)
// still gives a skinned form the skin's colour.
TEST_F(ProviderSettersTest, StoredUseGlobalColorOffKeepsTheStoredFormColour) {
  RegisterSkinnedFormClasses();
  struct Case {
    bool Active;
    const char* Switch;
    bool GlobalColour;
  };
  for (const Case c : {Case{true, "    UseGlobalColor = False\n", false}, Case{false, "    UseGlobalColor = False\n", false},
                       Case{true, "", true}}) {
    manager->SetActive(c.Active);
    auto* f = Create<TForm>(Application);
    ReadLayout(f, ParseLayout(std::string("object F: TForm\n"
                                          "  Color = clRed\n"
                                          "  object P: TsSkinProvider\n") +
                              c.Switch +
                              "  end\n"
                              "end\n"));
    auto* p = dynamic_cast<TsSkinProvider*>(f->FindComponent("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->UseGlobalColor(), c.GlobalColour);
    f->HandleNeeded();
    Pump(20);
    const TColor expected = c.GlobalColour ? manager->GetGlobalColor() : clRed;
    EXPECT_EQ(f->Color(), expected) << "active " << c.Active << ", switch " << c.GlobalColour;
    // After loading the switch works as before.
    if (!c.GlobalColour) {
      p->SetUseGlobalColor(true);
      p->SetUseGlobalColor(false);
      EXPECT_EQ(f->Color(), clBtnFace);
    }
    Free(f);
  }
  manager->SetActive(true);
}

// The title icon switched off and on on a shown form: the frame on screen follows at once.
TEST_F(ProviderSettersTest, ShowAppIconRepaintsTheTitleOnScreen) {
  ShowForm();
  ASSERT_TRUE(Internals(provider).ShowsIcon());
  const TacRect icon = provider->Geometry().FrameLayout().IconRect();
  ASSERT_GT(icon.Width(), 0);
  auto iconPixels = [&] {
    std::vector<COLORREF> out;
    HDC dc = GetWindowDC(Wnd());
    for (int y = icon.Top; y < icon.Bottom; ++y)
      for (int x = icon.Left; x < icon.Right; ++x) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(Wnd(), dc);
    return out;
  };
  const std::vector<COLORREF> shown = iconPixels();
  provider->SetShowAppIcon(false);
  EXPECT_FALSE(Internals(provider).ShowsIcon());
  EXPECT_NE(iconPixels(), shown) << "the icon stayed on screen";
  provider->SetShowAppIcon(true);
  EXPECT_EQ(iconPixels(), shown);
}

// The program takes the system menu off a skinned form (its window is made again): the
// skinned frame shows no close button and no icon any more, and a skin removal does not
// give the window a system menu. Table: the icons before and after.
TEST_F(ProviderSettersTest, WindowMadeAgainStartsFromItsOwnSystemMenuStyle) {
  struct Case {
    uint32_t Icons;
    bool SystemMenuAfter;
  };
  for (const Case c : {Case{0, false}, Case{biSystemMenu | biMinimize, true}}) {
    ShowForm();
    ASSERT_TRUE(Internals(provider).SysMenuStyleRemoved());
    ASSERT_GT(Internals(provider).SystemButtonCount(), 0);
    const HWND before = Wnd();
    form->SetBorderIcons(c.Icons);
    Pump(50);
    ASSERT_NE(Wnd(), before) << "the window is made again";
    EXPECT_EQ(Internals(provider).SysMenuStyleRemoved(), c.SystemMenuAfter) << c.Icons;
    EXPECT_EQ(Internals(provider).SystemButtonCount() > 0, c.SystemMenuAfter) << c.Icons;
    EXPECT_EQ(Internals(provider).ShowsIcon(), c.SystemMenuAfter) << c.Icons;
    EXPECT_FALSE(GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU) << "the skin draws the frame";
    manager->SetActive(false);
    Pump(50);
    EXPECT_EQ((GetWindowLongW(Wnd(), GWL_STYLE) & WS_SYSMENU) != 0, c.SystemMenuAfter) << c.Icons;
    manager->SetActive(true);
    Free(form);
    form = nullptr;
    Pump(20);
  }
}

}  // namespace
}  // namespace qv::skin
