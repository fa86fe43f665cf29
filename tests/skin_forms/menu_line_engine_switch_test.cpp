// The hand-over of a form's menu line to the menu engine: items that the engine does not
// draw yet (and, under desktop composition, a bar that is not the engine's) are switched to
// the engine from the message loop after the frame render, never from inside it, and the
// line is painted again with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/menus.h"
#include "gui/messages/messages.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// Watches the form's messages in front of its provider: the menu measured or changed, the
// frame measured, or a frame paint started, while a frame paint (or a render the test runs
// itself, InRender) runs.
struct TFrameSpy : TObject {
  TWndMethod Saved;
  int Depth = 0;
  bool InRender = false;
  int FramePaints = 0;
  std::vector<UINT> InsidePaint;
  void Proc(TMessage& M) {
    const bool paint = M.Msg == WM_NCPAINT;
    if ((Depth > 0 || InRender) &&
        (paint || M.Msg == WM_MEASUREITEM || M.Msg == CM_MENUCHANGED || M.Msg == WM_NCCALCSIZE))
      InsidePaint.push_back(M.Msg);
    if (paint) {
      ++Depth;
      ++FramePaints;
    }
    Saved(M);
    if (paint) --Depth;
  }
};

// A handler of the form's own (draws nothing).
struct TOwnDrawing : TObject {
  void Draw(TObject*, TCanvas*, RECT, UINT) {}
  void Measure(TObject*, TCanvas*, int& Width, int& Height) {
    Width = 40;
    Height = 18;
  }
};

class MenuLineEngineSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (form) Free(form);
    form = nullptr;
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  void MakeForm(bool Composition) {
    form = Create<TForm>(Application);
    form->SetBounds(100, 120, 420, 240);
    menu = Create<TMainMenu>(form);
    for (const char* c : {"&Datei", "&Bearbeiten", "&Hilfe"}) {
      auto* item = Create<TMenuItem>(form);
      item->SetCaption(c);
      menu->Items()->Add(item);
    }
    form->SetMenu(menu);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    Internals(provider).DwmEnabled() = Composition;
    spy.Saved = form->WindowProc;
    form->WindowProc = TWndMethod(&spy, &TFrameSpy::Proc);
    form->Show();
    Pump(50);
  }
  void Repaint() {
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(50);
  }
  HWND Wnd() const { return form->Handle(); }
  TMenuItem* Item(int i) const { return menu->Items()->Items(i); }
  TsSkinableMenus* Engine() const { return dynamic_cast<TsSkinableMenus*>(manager->MenuEngine()); }
  bool BarOwnerDrawn(int Position) const {
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    return GetMenuItemInfoA(GetMenu(Wnd()), static_cast<UINT>(Position), TRUE, &mii) && (mii.fType & MFT_OWNERDRAW);
  }
  bool EngineDraws(TMenuItem* I) const {
    return I->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(Engine(), &TsSkinableMenus::DrawMenuLineItem) &&
           I->OnMeasureItem == TMenuMeasureItemEvent(Engine(), &TsSkinableMenus::MeasureMenuLineItem);
  }
  // Dark (text) pixels of the frame cache inside the bar item at a position.
  int DarkPixels(int Position) const {
    RECT r{}, w{};
    GetMenuItemRect(Wnd(), GetMenu(Wnd()), static_cast<UINT>(Position), &r);
    GetWindowRect(Wnd(), &w);
    OffsetRect(&r, -w.left, -w.top);
    GdiFlush();
    const PixelView v = PixelViewOf(provider->SkinData()->CacheBmp.get());
    int n = 0;
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, v.Height); ++y)
      for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, v.Width); ++x) {
        const uint32_t p = v.At(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) ++n;
      }
    return n;
  }

  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TsSkinProvider* provider = nullptr;
  TFrameSpy spy;
  TOwnDrawing own;
};

TEST_F(MenuLineEngineSwitchTest, ItemsGoToTheEngineAfterTheRenderAndUnderCompositionTheWholeBar) {
  enum TChange { PlainItems, OwnerDrawOff, OwnHandlers };
  struct Case {
    const char* Name;
    bool Composition;
    TChange Change;
    bool OwnerDrawn;     // the bar is owner-drawn afterwards
    bool EngineOnFirst;  // the first item has the engine's handlers afterwards
  };
  const Case cases[] = {
      // Items without any handler are taken by the engine in any case (and the bar with them).
      {"plain items, composition", true, PlainItems, true, true},
      {"plain items", false, PlainItems, true, true},
      // A bar that is not owner-drawn although its items are the engine's: only under
      // composition does the engine switch it on.
      {"owner drawing off, composition", true, OwnerDrawOff, true, true},
      {"owner drawing off", false, OwnerDrawOff, false, true},
      // Under composition the engine's handlers replace the form's own on the bar.
      {"own handlers, composition", true, OwnHandlers, true, true},
      {"own handlers", false, OwnHandlers, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    spy.Depth = spy.FramePaints = 0;
    MakeForm(c.Composition);
    ASSERT_TRUE(BarOwnerDrawn(0)) << "the skin set-up gives the bar to the engine";
    switch (c.Change) {
      case PlainItems:
        for (int i = 0; i < 3; ++i) {
          Item(i)->OnAdvancedDrawItem = {};
          Item(i)->OnMeasureItem = {};
        }
        menu->SetOwnerDraw(false);
        break;
      case OwnerDrawOff:
        menu->SetOwnerDraw(false);
        break;
      case OwnHandlers:
        Item(0)->OnAdvancedDrawItem = {&own, &TOwnDrawing::Draw};
        Item(0)->OnMeasureItem = {&own, &TOwnDrawing::Measure};
        break;
    }
    // The render itself leaves the menu alone and asks for the switch when one is due.
    Internals(provider).FrameDirty() = true;
    provider->SkinData()->BgDirty = true;
    spy.InsidePaint.clear();
    spy.InRender = true;
    provider->Painting().PaintAll();
    spy.InRender = false;
    EXPECT_TRUE(spy.InsidePaint.empty()) << "the render measured or changed the menu";
    EXPECT_EQ(menu->OwnerDraw(), c.Change == OwnHandlers) << "the render switched the bar";
    EXPECT_EQ(EngineDraws(Item(0)), c.Change == OwnerDrawOff) << "the render changed the first item";
    EXPECT_EQ(Internals(provider).MenuLineSwitchPending(), c.Composition || c.Change == PlainItems);

    spy.InsidePaint.clear();
    const int paintsBefore = spy.FramePaints;
    Repaint();

    EXPECT_TRUE(spy.InsidePaint.empty()) << "the menu was measured, changed or painted inside the frame paint ("
                                         << spy.InsidePaint.size() << " messages, first 0x" << std::hex
                                         << (spy.InsidePaint.empty() ? 0u : spy.InsidePaint[0]) << ")";
    EXPECT_GT(spy.FramePaints, paintsBefore);
    EXPECT_FALSE(Internals(provider).MenuLineSwitchPending());
    EXPECT_EQ(menu->OwnerDraw(), c.OwnerDrawn);
    EXPECT_EQ(BarOwnerDrawn(0), c.OwnerDrawn);
    EXPECT_EQ(EngineDraws(Item(0)), c.EngineOnFirst);
    for (int i = 1; i < 3; ++i) EXPECT_TRUE(EngineDraws(Item(i))) << i;
    // The line is painted with every item the engine draws.
    for (int i = c.EngineOnFirst ? 0 : 1; i < 3; ++i) EXPECT_GT(DarkPixels(i), 5) << i;
    if (!c.EngineOnFirst) EXPECT_EQ(DarkPixels(0), 0) << "the form's own handler draws nothing";
    Free(form);
    form = nullptr;
  }
}

TEST_F(MenuLineEngineSwitchTest, ItemAddedLaterIsDrawnWithoutAnotherPaintOfTheForm) {
  MakeForm(false);
  auto* added = Create<TMenuItem>(form);
  added->SetCaption("&Extras");
  menu->Items()->Add(added);
  Pump(50);
  spy.InsidePaint.clear();
  Repaint();
  EXPECT_TRUE(spy.InsidePaint.empty());
  EXPECT_TRUE(EngineDraws(added));
  EXPECT_TRUE(BarOwnerDrawn(3));
  EXPECT_GT(DarkPixels(3), 5) << "the new item is not in the line";
}

TEST_F(MenuLineEngineSwitchTest, RendersPostOneSwitchAndLeaveTheMenuAlone) {
  MakeForm(true);
  menu->SetOwnerDraw(false);
  // However often the frame is painted before the queue runs, one message is posted.
  for (int i = 0; i < 3; ++i) {
    provider->SkinData()->BgDirty = true;
    SendMessageW(Wnd(), WM_NCPAINT, 1, 0);
  }
  EXPECT_TRUE(Internals(provider).MenuLineSwitchPending());
  MSG msg;
  int posted = 0;
  while (PeekMessageW(&msg, Wnd(), MenuLineSwitchMessage(), MenuLineSwitchMessage(), PM_REMOVE)) ++posted;
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(menu->OwnerDraw()) << "the render changed the menu";
  // The message answered: the bar is the engine's.
  SendMessageW(Wnd(), MenuLineSwitchMessage(), 0, 0);
  Pump(50);
  EXPECT_FALSE(Internals(provider).MenuLineSwitchPending());
  EXPECT_TRUE(menu->OwnerDraw());
  EXPECT_TRUE(BarOwnerDrawn(0));
  // A stray message when nothing is to be done changes nothing.
  SendMessageW(Wnd(), MenuLineSwitchMessage(), 0, 0);
  EXPECT_TRUE(menu->OwnerDraw());
}

}  // namespace
}  // namespace qv::skin
