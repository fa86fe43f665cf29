// A skinned check box whose section lets its parent show through, on a shown, skinned form:
// whether it sits on the form, in a panel with a background of its own or in a panel that
// shows the form through, the screen under the box holds the parent's pixels of the very
// place the box covers (read back from the screen with the box shown and with it hidden).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/alpha_commands.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "skin_forms/screen_capture.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "windows/adoption/listed_adapters.h"
#include "windows/adoption/window_adapters.h"

namespace qv::skin {
namespace {

void Pump(int Ms) { qv_test::PumpMessages(static_cast<DWORD>(Ms)); }

// The form and a raised panel ("PANEL") under gradients that change on every row, a
// borderless panel and the check box ("CHECKBOX") fully transparent. No box images and no
// caption: the whole box is its parent's background.
void WriteSkin(const qv_test::TempDir& Dir) {
  const std::string folder = Dir.File("Gradients");
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string text =
      "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=24\r\n"
      "[FORM]\r\nSTATES=1\r\nCOLOR=16777215\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=255;16776960;100;0;0\r\n"
      "[FORMTITLE]\r\nCOLOR=8421504\r\nSTATES=1\r\nFONTCOLOR=0\r\n"
      "[PANEL]\r\nSTATES=1\r\nCOLOR=16777215\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=65280;16711935;100;0;0\r\n"
      "[CHECKBOX]\r\nSTATES=1\r\nCOLOR=0\r\nTRANSPARENCY=100\r\nHOTTRANSPARENCY=100\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

std::unique_ptr<TBitmap> ShotOf(const RECT& R) {
  GdiFlush();
  std::unique_ptr<TBitmap> b = NewBitmap32(R.right - R.left, R.bottom - R.top);
  HDC screen = GetDC(nullptr);
  BitBlt(b->Canvas()->Handle(), 0, 0, R.right - R.left, R.bottom - R.top, screen, R.left, R.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  return b;
}

class CheckBoxOnParentBackgroundTest : public ::testing::Test {
 public:  // the cases' set-up functions build on the fixture
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InitWindowAdapters();  // the panels are skinned by the form's control adapter
    WriteSkin(dir);
  }
  void TearDown() override {
    Close();
    DoneWindowAdapters();
  }
  // A new skinned form; the skin is applied by Apply once its controls are there.
  void Open() {
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(40, 40, 380, 300);
    form->SetCaption("");
    provider = Create<TsSkinProvider>(form);
  }
  void Apply() {
    manager = Create<TsSkinManager>(nullptr);
    // The class library's panels are none of the manager's panels by default: named here, the
    // form's control scan skins them.
    manager->ThirdPartyLists()[kListPanel]->Add("TPanel");
    manager->SetSkinDirectory(dir.Path());
    manager->SetSkinName("Gradients");
    ASSERT_TRUE(manager->SkinReady());
  }
  void Close() {
    if (form) Free(form);
    if (manager) Free(manager);
    form = nullptr;
    manager = nullptr;
    SkinnedForms().clear();
    Pump(20);
  }
  TPanel* AddPanel(TWinControl* Parent, TPanelBevel Bevel, int X, int Y, int W, int H) {
    auto* p = Create<TPanel>(form);
    p->SetParent(Parent);
    p->SetBevelOuter(Bevel);
    p->SetBevelInner(bvNone);
    p->SetCaption("");
    p->SetBounds(X, Y, W, H);
    return p;
  }

  qv_test::TempDir dir{"boxbg"};
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsSkinManager* manager = nullptr;
};

TEST_F(CheckBoxOnParentBackgroundTest, BoxShowsItsParentsPixelsOfThePlaceItCovers) {
  const struct {
    const char* Name;
    std::function<TWinControl*(CheckBoxOnParentBackgroundTest&)> Parent;
    // The box paints again alone while its parent's picture is to be made again (the
    // parent then asks its own parent for the box).
    bool ParentStale = false;
  } cases[] = {
      {"on the form", [](CheckBoxOnParentBackgroundTest& t) -> TWinControl* { return t.form; }},
      {"in a panel with its own gradient",
       [](CheckBoxOnParentBackgroundTest& t) -> TWinControl* { return t.AddPanel(t.form, bvRaised, 20, 40, 300, 200); }},
      {"in a panel that shows the form",
       [](CheckBoxOnParentBackgroundTest& t) -> TWinControl* { return t.AddPanel(t.form, bvNone, 20, 40, 300, 200); }},
      {"in a panel that shows the form, before the panel's picture is made again",
       [](CheckBoxOnParentBackgroundTest& t) -> TWinControl* { return t.AddPanel(t.form, bvNone, 20, 40, 300, 200); },
       true},
      {"in a panel that shows a panel with its own gradient",
       [](CheckBoxOnParentBackgroundTest& t) -> TWinControl* {
         TPanel* outer = t.AddPanel(t.form, bvRaised, 10, 30, 330, 220);
         return t.AddPanel(outer, bvNone, 15, 20, 290, 180);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    TWinControl* parent = c.Parent(*this);
    auto* box = Create<TsCheckBox>(form);
    box->SetAutoSize(false);
    box->SetShowFocus(false);
    box->SetCaption("");
    box->SetBounds(60, 70, 120, 60);
    box->SetParent(parent);
    Apply();
    form->Show();
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(150);
    if (!box->SkinData()->Skinned(true)) {
      // A box inside a panel is skinned by the panel's own broadcast, as the manager sends it.
      box->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
      box->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
    }
    ASSERT_TRUE(box->SkinData()->Skinned(true));
    if (parent != form) ASSERT_EQ(SendAlphaCmd(parent->Handle(), AC_QUERYSKINNED, 0), 1) << "the panel is skinned";
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);
    if (c.ParentStale) {
      SendAlphaCmd(parent->Handle(), AC_INVALIDATECACHE, 0);
      box->SkinData()->BgDirty = true;
      RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      Pump(20);
    }
    RECT r{};
    GetWindowRect(box->Handle(), &r);
    const std::unique_ptr<TBitmap> shown = ShotOf(r);
    // The same place with the box gone: the parent's own picture there.
    box->SetVisible(false);
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);
    const std::unique_ptr<TBitmap> under = ShotOf(r);
    const PixelView a = PixelViewOf(shown.get()), b = PixelViewOf(under.get());
    ASSERT_NE(b.At(2, 2) & 0xFFFFFF, b.At(2, b.Height - 3) & 0xFFFFFF) << "the parent changes from row to row";
    int wrong = 0;
    POINT first{-1, -1};
    for (int y = 0; y < a.Height; ++y)
      for (int x = 0; x < a.Width; ++x)
        if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
          if (!wrong) first = POINT{x, y};
          ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "first at " << first.x << "," << first.y << ": box " << std::hex
                        << (a.At(first.x < 0 ? 0 : first.x, first.y < 0 ? 0 : first.y) & 0xFFFFFF) << ", parent "
                        << (b.At(first.x < 0 ? 0 : first.x, first.y < 0 ? 0 : first.y) & 0xFFFFFF);
    Close();
  }
}

}  // namespace
}  // namespace qv::skin
