/*
 * Exercises the system menu of a skinned form on real windows. The fixture starts the class
 * library and skin engine and makes a skin manager; a form then gets a provider, and the
 * AC_NEWSKIN message carrying the manager makes the provider build the menu. From there the tests
 * read the items, click them or draw them, and compare with the window's state, its message queue
 * or the pixels. Form, provider and manager are shared through the fixture, so the manager has to
 * exist before a form is skinned and the form has to go before the manager.
 */
#include "forms/provider/menus/system_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/alpha_commands.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// The provider is created with the form as owner and is not freed here. A test that frees the form
// itself must set the pointer back to null, or TearDown would free it a second time.
class SystemMenuTest : public ::testing::Test {
 protected:
  // The library and the engine come up before the manager that relies on them. If the skin is not
  // ready the test body is skipped, but TearDown still runs, which is why it accepts a null form.
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    // The form goes first, while the manager its provider was given still exists. Clearing the
    // list of skinned forms keeps one test's entries from reaching the next.
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
  }
  // A skinned form with the given frame; its system menu is made while the skin is set up.
  TsSystemMenu* MakeForm(TFormBorderStyle bs, uint32_t icons, TFormStyle style = fsNormal) {
    form = Create<TForm>(Application);
    form->SetBorderStyle(bs);
    form->SetBorderIcons(icons);
    form->SetFormStyle(style);
    // Far off the screen, so nothing shows; tests that need a visible window set other bounds.
    form->SetBounds(-3000, -3000, 300, 200);
    form->HandleNeeded();
    provider = Create<TsSkinProvider>(form);
    // Perform runs the form's window procedure directly instead of queueing, so the menu can be
    // read on the next line. The cast yields null if there is no menu or one of another class,
    // hence the ASSERT_TRUE in the callers.
    form->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
    return dynamic_cast<TsSystemMenu*>(provider->SystemMenu);
  }
  // Captions of the visible items, "|" for a visible divider.
  static std::string Visible(TsSystemMenu* m) {
    std::string s;
    for (int i = 0; i < m->Items()->Count(); ++i) {
      TMenuItem* it = m->Items()->Items(i);
      if (!it->Visible()) continue;
      if (!s.empty()) s += ",";
      // Dividers are tested first because they have an empty name too. An item without a name
      // falls back to its caption. A dialog's menu, for example, reads "acIM,|,acIC".
      s += it->IsLine() ? "|" : it->Name().empty() ? it->Caption() : it->Name();
    }
    return s;
  }
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(SystemMenuTest, ProviderMakesTheMenuWithTheStandardItemsInOrder) {
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Name(), "SysMenu");
  EXPECT_EQ(m->Owner(), provider);
  ASSERT_EQ(m->Items()->Count(), 7);
  const char* names[] = {"acIR", "acIM", "acIS", "acIN", "acIX", "", "acIC"};
  const intptr_t tags[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(m->Items()->Items(i)->Name(), names[i]) << i;
    EXPECT_EQ(m->Items()->Items(i)->Tag(), tags[i]) << i;
    // Index 5 is the divider before Close, the one entry without a caption.
    if (i != 5) {
      EXPECT_FALSE(m->Items()->Items(i)->Caption().empty()) << i;
    }
  }
  EXPECT_EQ(m->ExtraCount, 0);
  EXPECT_TRUE(m->VisibleClose()) << "the provider took the system menu style off the window";
}

struct FrameCase {
  TFormBorderStyle bs;
  uint32_t icons;
  const char* visible;
  bool visMax, visMin, enMax, enMin, enRestore;
};

TEST_F(SystemMenuTest, VisibleItemsAndAnswersFollowTheFrame) {
  const uint32_t all = biSystemMenu | biMinimize | biMaximize;
  // Visible and enabled are separate answers: a dialog with all icons shows no minimise item, yet
  // EnabledMin is true. The tool window with only biSystemMenu answers false there, as it lacks
  // the minimise icon.
  const FrameCase cases[] = {
      {bsSizeable, all, "acIR,acIM,acIS,acIN,acIX,|,acIC", true, true, true, true, false},
      {bsDialog, all, "acIM,|,acIC", false, false, false, true, false},
      {bsSizeToolWin, all, "acIM,acIS,|,acIC", false, false, false, true, false},
      {bsSingle, biSystemMenu | biMinimize, "acIR,acIM,acIS,acIN,|,acIC", false, true, false, true, false},
      {bsToolWindow, biSystemMenu, "acIM,|,acIC", false, false, false, false, false},
  };
  for (const FrameCase& c : cases) {
    TsSystemMenu* m = MakeForm(c.bs, c.icons);
    ASSERT_TRUE(m);
    // Brings the items up to date with the frame before their Visible flags are read.
    m->SyncItems(false);
    SCOPED_TRACE(c.visible);
    EXPECT_EQ(Visible(m), c.visible);
    EXPECT_EQ(m->VisibleMax(), c.visMax);
    EXPECT_EQ(m->VisibleMin(), c.visMin);
    EXPECT_EQ(m->EnabledMax(), c.enMax);
    EXPECT_EQ(m->EnabledMin(), c.enMin);
    EXPECT_EQ(m->EnabledRestore(), c.enRestore);
    // Each case needs a fresh form, since MakeForm overwrites the pointer.
    Free(form);
    form = nullptr;
  }
}

// The six questions are published in slot order and, found by name on a form's menu, answer
// as the menu does.
TEST_F(SystemMenuTest, TheSixQuestionsArePublishedInSlotOrder) {
  std::vector<std::string> names;
  for (const TPublishedMethod& pm : TsCustomSysMenu::StaticClass().Methods) names.push_back(pm.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"VisibleClose", "VisibleMax", "VisibleMin", "EnabledMax", "EnabledMin",
                                             "EnabledRestore"}));
  TsSystemMenu* m = MakeForm(bsSingle, biSystemMenu | biMinimize);
  ASSERT_TRUE(m);
  m->SyncItems(false);
  // The direct calls supply the expected answers. From VisibleMax on they run false, true, false,
  // true, false for this frame, so two neighbours swapped in the published table would fail.
  const struct {
    const char* name;
    bool answer;
  } rows[] = {{"VisibleClose", m->VisibleClose()}, {"VisibleMax", m->VisibleMax()}, {"VisibleMin", m->VisibleMin()},
              {"EnabledMax", m->EnabledMax()},     {"EnabledMin", m->EnabledMin()}, {"EnabledRestore", m->EnabledRestore()}};
  // The frame gives mixed answers, so a question bound to the wrong function shows.
  EXPECT_TRUE(rows[2].answer);
  EXPECT_FALSE(rows[1].answer);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const TPublishedMethod* pm = m->ClassType().FindMethod(r.name);
    ASSERT_NE(pm, nullptr);
    const TEvent<bool()> question = TEvent<bool()>::FromMethod(pm->Bind(m));
    ASSERT_TRUE(question.Assigned());
    EXPECT_EQ(question(), r.answer);
  }
}

TEST_F(SystemMenuTest, ApplicationCommandsSitBeforeCloseKeepShortcutsAndArePosted) {
  // Built by hand rather than with MakeForm, because the commands must be in the window's own menu
  // before the provider reads it.
  form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 300, 200);
  form->HandleNeeded();
  // With FALSE, Windows hands out this window's own copy of the menu, which may be changed.
  HMENU sys = GetSystemMenu(form->Handle(), FALSE);
  ASSERT_TRUE(sys);
  // The text after the tab becomes the item's shortcut, and the caption keeps only "Info...".
  AppendMenuA(sys, MF_STRING, 0x120, "Info...\tCtrl+I");
  AppendMenuA(sys, MF_STRING, 0x130, "Plain");
  // A separator has no text and is left out; a command with identifier 0 and a text is kept.
  AppendMenuA(sys, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(sys, MF_STRING, 0, "Zero");
  provider = Create<TsSkinProvider>(form);
  form->Perform(SM_ALPHACMD, AlphaWParam(AC_NEWSKIN), reinterpret_cast<LPARAM>(manager));
  auto* m = dynamic_cast<TsSystemMenu*>(provider->SystemMenu);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ExtraCount, 3);
  // Five window commands, a divider at 5, the three added commands at 6 to 8, a second divider at
  // 9 and Close at 10.
  ASSERT_EQ(m->Items()->Count(), 11);
  TMenuItem* info = m->Items()->Items(6);
  EXPECT_EQ(info->Caption(), "Info...");
  EXPECT_EQ(info->ShortCut(), scCtrl | 'I');
  EXPECT_EQ(m->Items()->Items(7)->Caption(), "Plain");
  EXPECT_EQ(m->Items()->Items(8)->Caption(), "Zero");
  EXPECT_TRUE(m->Items()->Items(9)->IsLine());
  EXPECT_EQ(m->Items()->Items(10), m->ItemClose);
  EXPECT_EQ(ShortCutToText(m->ItemClose->ShortCut()), "Alt+F4");
  // Clicking posts the command instead of sending it.
  MSG msg;
  // Empties the queue of earlier system commands, so the message found after the click can only
  // come from it. A sent message would never be returned by PeekMessageA.
  while (PeekMessageA(&msg, form->Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) {
  }
  info->Click();
  ASSERT_TRUE(PeekMessageA(&msg, form->Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0x120u);
}

TEST_F(SystemMenuTest, SkinListStartsANewColumnEveryTwentyNames) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quorvel-skinlist";
  // Removes what an interrupted run may have left, which would upset the count of 41.
  fs::remove_all(dir);
  for (int i = 0; i < 41; ++i) {
    char name[16];
    // Two digits make the alphabetical order match the numbers, so index i is skin i. With 41
    // names, new columns start at 20 and at 40.
    snprintf(name, sizeof name, "Skin%02d", i);
    fs::create_directories(dir / name);
    std::ofstream(dir / name / "Options.dat") << "[GLOBALINFO]\n";
  }
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  manager->SetSkinDirectory(dir.string());
  manager->SetSkinName("Skin03");
  m->AddSkinListItems();
  TMenuItem* list = m->Items()->Items(0);
  EXPECT_EQ(list->Name(), "SkinSelectItem");
  EXPECT_EQ(list->Caption(), "Available skins");
  EXPECT_TRUE(m->Items()->Items(1)->IsLine());
  ASSERT_EQ(list->Count(), 41);
  for (int i = 0; i < 41; ++i) {
    EXPECT_EQ(list->Items(i)->Break(), (i == 20 || i == 40) ? mbBreak : mbNone) << i;
    EXPECT_EQ(list->Items(i)->Checked(), i == 3) << i;
    EXPECT_TRUE(list->Items(i)->RadioItem());
  }
  // Choosing a name switches the skin.
  list->Items(7)->Click();
  EXPECT_EQ(manager->SkinName(), "Skin07");
  Free(form);
  form = nullptr;
  fs::remove_all(dir);
}

TEST_F(SystemMenuTest, WindowCommandsShowTheirSignsWhenDrawnFromTheSkin) {
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  auto* engine = dynamic_cast<TsSkinableMenus*>(manager->MenuEngine());
  ASSERT_TRUE(engine && engine->Active());
  EXPECT_EQ(m->ItemClose->OnAdvancedDrawItem.Data(), engine) << "the system menu is skinned with the skin";
  // The glyph column of an item: where a command's sign would be.
  auto glyphPixels = [&](TMenuItem* item) {
    auto b = NewBitmap32(160, 22);
    engine->DrawPopupItem(item, b->Canvas(), RECT{0, 0, 160, 22}, 0);
    // GDI may batch drawing calls; without the flush the bitmap's memory could be read before the
    // item is drawn.
    GdiFlush();
    const PixelView v = PixelViewOf(b.get());
    // The pixel at (1, 1) gives the background. The mask drops the top byte, so only colour
    // differences count as part of a sign.
    const uint32_t ground = v.At(1, 1) & 0xFFFFFF;
    int n = 0;
    for (int y = 2; y < 20; ++y)
      for (int x = 4; x < 22; ++x) n += (v.At(x, y) & 0xFFFFFF) != ground;
    return n;
  };
  for (TMenuItem* item : {m->ItemMinimize, m->ItemMaximize, m->ItemRestore, m->ItemClose})
    EXPECT_GT(glyphPixels(item), 3) << item->Name();
  EXPECT_EQ(glyphPixels(m->ItemMove), 0) << "other commands have no sign";
}

TEST_F(SystemMenuTest, StandardCommandsReachTheForm) {
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  form->SetBounds(10, 10, 300, 200);
  form->Show();
  // The window is checked right after the click, so this command has to take effect before Click
  // returns, unlike the posted application commands. No SyncItems call follows: the items must
  // have caught up by themselves.
  m->ItemMaximize->Click();
  EXPECT_TRUE(IsZoomed(form->Handle()));
  // The items follow the new state: a maximised form restores, but neither moves nor maximises.
  EXPECT_TRUE(m->EnabledRestore());
  EXPECT_TRUE(m->ItemRestore->Enabled());
  EXPECT_FALSE(m->ItemMove->Enabled());
  EXPECT_FALSE(m->ItemMaximize->Enabled());
  EXPECT_TRUE(m->ItemMaximize->Visible());
  m->ItemRestore->Click();
  EXPECT_FALSE(IsZoomed(form->Handle()));
  form->Hide();
}

// Records the provider's hide-effect flag as a minimise command reaches the form.
class TMinimizeSpy : public TObject {
 public:
  TsSkinProvider* provider = nullptr;
  TWndMethod next;
  std::vector<bool> inHideEffect;
  void Proc(TMessage& m) {
    // Windows uses the low four bits of a system command's WParam itself, so they are masked off.
    // The flag is recorded before the message is passed on, while the command is still to be
    // carried out.
    if (m.Msg == WM_SYSCOMMAND && (m.WParam & 0xFFF0) == SC_MINIMIZE) inHideEffect.push_back(Internals(provider).InHideEffect());
    next(m);
  }
};

// Minimising from the menu is no hide: the hide effect is kept out while the command runs.
TEST_F(SystemMenuTest, MoveIsOffForAWindowZoomedBehindTheFormsBack) {
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  form->SetBounds(10, 10, 300, 200);
  form->Show();
  // Maximises through Windows directly, not through the menu or the form, so SyncItems has to find
  // the state of the window itself.
  ShowWindow(form->Handle(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(form->Handle()));
  m->SyncItems(false);
  EXPECT_FALSE(m->ItemMove->Enabled());
  ShowWindow(form->Handle(), SW_RESTORE);
  m->SyncItems(false);
  EXPECT_TRUE(m->ItemMove->Enabled());
}

TEST_F(SystemMenuTest, MinimiseFromTheMenuRunsNoHideEffect) {
  TsSystemMenu* m = MakeForm(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  form->SetBounds(10, 10, 300, 200);
  form->Show();
  TMinimizeSpy spy;
  spy.provider = provider;
  spy.next = form->WindowProc;
  form->WindowProc = TWndMethod(&spy, &TMinimizeSpy::Proc);
  m->ItemMinimize->Click();
  // The spy lives on the stack, so the old procedure must be back before the test ends and the
  // form is freed.
  form->WindowProc = spy.next;
  // Exactly one minimise command may arrive; a second would mean the click was delivered twice.
  ASSERT_EQ(spy.inHideEffect.size(), 1u);
  EXPECT_TRUE(spy.inHideEffect[0]);
  EXPECT_FALSE(Internals(provider).InHideEffect()) << "and off again afterwards";
  EXPECT_TRUE(IsIconic(form->Handle()));
  ShowWindow(form->Handle(), SW_RESTORE);
  form->Hide();
}

}  // namespace
}  // namespace qv::skin
