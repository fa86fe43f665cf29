// The skinned controls and the class library's actions, right-to-left mode and scrolling
// forms: an action's caption, enabled and checked state reach the skinned buttons, check
// box and speed button; CM_ACTIONUPDATE re-enables by the action; right-to-left moves the
// combo box's button and the edit's text and reaches the bound label; a skinned form with
// AutoScroll gets the provider's scroll adapter and scrolls its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "forms/provider/skin_provider.h"
#include "forms/controls/skinned_bit_btn.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/controls/skinned_combo_box.h"
#include "forms/controls/skinned_edit.h"
#include "forms/controls/skinned_speed_button.h"
#include "gdi/messages/control_tree.h"
#include "gdi/messages/adapter_seams.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/actions.h"
#include "gui/buttons/button.h"
#include "gui/edits/edit.h"
#include "gui/graphics/image_list.h"
#include "skinned_controls_fixture.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"
#include "windows/scroll/scroll_wnd.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

using namespace test_controls;

class SkinnedActionTest : public SkinnedControlTest {
 protected:
  void SetUp() override {
    SkinnedControlTest::SetUp();
    // The test skin with a push-button section, so that the buttons are skinned.
    TsMaskArray masks{FrameImage("EDIT", kEditFrame), FrameImage("COMBOBOX", kEditFrame),
                      FrameImage("COMBOBTN", kButtonFrame), FrameImage("BUTTON", kButtonFrame)};
    TsGeneralDataArray sections{SolidSection("GLOBALINFO", RGB(240, 240, 240), -1), SolidSection("EDIT", kEditFill, 0),
                                SolidSection("COMBOBOX", kEditFill, 1, "EDIT"),
                                SolidSection("COMBOBTN", kButtonFill, 2, "EDIT"), SolidSection("BUTTON", kButtonFill, 3)};
    manager->Tables().SetTables(std::move(masks), {}, std::move(sections));
    manager->Tables().SkinData.SkinReady = true;
    manager->Tables().ComputeCachedIndexes();
    images = Create<TImageList>(form);
    list = Create<TActionList>(form);
    list->SetImages(images);
    action = Create<TAction>(form);
    action->SetActionList(list);
    action->SetCaption("&Senden");
    action->SetImageIndex(2);
  }
  TImageList* images = nullptr;
  TActionList* list = nullptr;
  TAction* action = nullptr;
};

TEST_F(SkinnedActionTest, ActionChangesReachEverySkinnedButtonAndTheCheckBox) {
  auto* button = Create<TsButton>(form);
  auto* bitBtn = Create<TsBitBtn>(form);
  auto* box = Create<TsCheckBox>(form);
  auto* speed = Create<TsSpeedButton>(form);
  std::vector<TControl*> all{button, bitBtn, box, speed};
  for (TControl* c : all) {
    c->SetParent(form);
    c->SetAction(action);
    EXPECT_EQ(c->Caption(), "&Senden") << c->ClassName();
  }
  // The action's images come with it.
  EXPECT_EQ(bitBtn->Images(), images);
  EXPECT_EQ(bitBtn->ImageIndex(), 2);
  EXPECT_EQ(speed->Images(), images);
  EXPECT_EQ(speed->ImageIndex(), 2);

  action->SetCaption("&Abbrechen");
  action->SetEnabled(false);
  action->SetGroupIndex(1);  // a speed button stays down only in a group
  action->SetChecked(true);
  action->SetImageIndex(4);
  for (TControl* c : all) {
    EXPECT_EQ(c->Caption(), "&Abbrechen") << c->ClassName();
    EXPECT_FALSE(c->Enabled()) << c->ClassName();
  }
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(speed->Down());
  EXPECT_EQ(bitBtn->ImageIndex(), 4);
  // The caches are rebuilt for the new look.
  EXPECT_TRUE(box->SkinData()->BgDirty || box->SkinData()->CacheBmp);
}

TEST_F(SkinnedActionTest, CMActionUpdateTakesEnabledFromTheAction) {
  auto* skinned = Create<TsButton>(form);
  auto* plain = Create<TButton>(form);
  for (TButton* b : {static_cast<TButton*>(skinned), plain}) {
    b->SetParent(form);
    b->HandleNeeded();
    b->SetAction(action);
  }
  Command(skinned, AC_REFRESH);
  ASSERT_TRUE(skinned->SkinData()->Skinned(true));
  action->SetEnabled(false);
  skinned->SetEnabled(true);
  plain->SetEnabled(true);
  skinned->InitiateAction();
  plain->InitiateAction();
  EXPECT_FALSE(skinned->Enabled());  // the skinned button's own answer
  EXPECT_TRUE(plain->Enabled());     // the platform's button leaves it
}

class SkinnedBiDiTest : public SkinnedControlTest {};

TEST_F(SkinnedBiDiTest, RightToLeftMovesTheComboButtonAndTheEditText) {
  form->Show();  // a hidden box paints nothing
  auto* combo = Create<TsComboBox>(form);
  combo->SetBounds(10, 10, 97, 21);
  combo->SetParent(form);
  combo->HandleNeeded();
  const int w = combo->ButtonRect().right - combo->ButtonRect().left;
  EXPECT_EQ(combo->ButtonRect().left, combo->Width() - w - 2);
  auto* edit = Create<TsEdit>(form);
  edit->SetBounds(10, 60, 120, 21);
  edit->SetParent(form);
  edit->BoundLabel()->SetCaption("Betreff");
  edit->BoundLabel()->SetActive(true);
  edit->HandleNeeded();
  EXPECT_FALSE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_RIGHT);

  form->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(combo->ButtonRect().left, 2);
  EXPECT_TRUE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(GetWindowLongA(combo->Handle(), GWL_EXSTYLE) & WS_EX_RIGHT);
  // The bound label takes the edit's mode.
  ASSERT_NE(edit->BoundLabel()->TheLabel(), nullptr);
  EXPECT_EQ(edit->BoundLabel()->TheLabel()->BiDiMode(), bdRightToLeft);
  // The skinned box paints with the button at the left.
  std::unique_ptr<TBitmap> printed = Printed(combo);
  EXPECT_EQ(CachePixel(printed.get(), 2, combo->Height() / 2), kButtonFrame[0]);

  // The edit part lies right of the button: a focused list box shows its selection there.
  combo->SetStyle(csDropDownList);
  combo->Items()->Add("Zehn");
  combo->SetItemIndex(0);
  combo->SkinData()->Focused = true;
  combo->SkinData()->BgDirty = true;
  printed = Printed(combo);
  EXPECT_EQ(CachePixel(printed.get(), combo->ButtonRect().right + 4, 5), kSelectionFill);
  combo->SkinData()->Focused = false;

  form->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(combo->ButtonRect().left, combo->Width() - w - 2);
  EXPECT_EQ(edit->BoundLabel()->TheLabel()->BiDiMode(), bdLeftToRight);
  form->Hide();
}

// A frame class with a stored layout of its own, as a program keeps one.
class TPartFrame : public TFrame {
  QV_CLASS(TPartFrame)
 public:
  using TFrame::TFrame;

 protected:
  bool GetFrameLayout(std::string& Text) override {
    Text =
        "object PartFrame: TPartFrame\n"
        "  object PartEdit: TsEdit\n"
        "    Left = 4\n"
        "    Top = 4\n"
        "  end\n"
        "end\n";
    return true;
  }
};
QV_SIMPLE_CLASS(TPartFrame, TFrame)

TEST_F(SkinnedBiDiTest, AControlOfAFrameReadFromAStoredLayoutFindsItsFrame) {
  RegisterComponentClass(TPartFrame::StaticClass());
  RegisterComponentClass(TsEdit::StaticClass());
  TForm* f = Create<TForm>(Application);
  ReadLayout(f, ParseLayout("object F: TForm\n"
                            "  object Part: TPartFrame\n"
                            "    Left = 8\n"
                            "  end\n"
                            "  object Outside: TsEdit\n"
                            "  end\n"
                            "end\n"));
  auto* frame = f->Find<TPartFrame>("Part");
  ASSERT_NE(frame, nullptr);
  auto* inner = frame->Find<TsEdit>("PartEdit");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Parent(), frame);
  EXPECT_EQ(GetOwnerFrame(inner), frame);
  EXPECT_EQ(GetOwnerFrame(frame), frame);
  EXPECT_EQ(GetOwnerFrame(f->Find<TsEdit>("Outside")), nullptr);
  EXPECT_EQ(GetOwnerForm(inner), f);
  // A frame is a plain-background container for the skin, as a panel is.
  TsCommonData data(frame, true);
  data.UpdateSkinState(false);
  EXPECT_TRUE(data.SkinState & 1u) << "a frame counts as a container with a plain background";
  Free(f);
}

class ScrollAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    InitWindowAdapters();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    qv_test::PumpMessages(0);
  }
  void MakeForm(bool autoScroll) {
    form = Create<TForm>(Application);
    form->SetBounds(120, 150, 320, 220);
    form->SetAutoScroll(autoScroll);
    form->HandleNeeded();
    top = Create<TsButton>(form);
    top->SetParent(form);
    top->SetBounds(10, 10, 80, 25);
    bottom = Create<TsButton>(form);
    bottom->SetParent(form);
    bottom->SetBounds(10, 600, 80, 25);
    provider = Create<TsSkinProvider>(form);
    form->Show();
    qv_test::PumpMessages(50);
  }
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsButton* top = nullptr;
  TsButton* bottom = nullptr;
};

TEST_F(ScrollAdapterTest, AnAutoScrollFormGetsSkinnedBarsThatScrollItsControls) {
  MakeForm(true);
  ASSERT_NE(ForeignHooks().CreateScrollAdapter, nullptr);
  IacScrollAdapter* a = Internals(provider).ScrollAdapter();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AdaptedWindow(), form->Handle());
  EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_VSCROLL);
  a->UpdateScrollInfo(false);
  EXPECT_TRUE(a->BarShown(1));
  EXPECT_FALSE(a->BarShown(0));
  EXPECT_GT(a->BarThickness(1), 0);
  // Scrolling (as the skinned bar's arrow sends it) moves the controls.
  SendMessageA(form->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(top->Top(), 10 - form->VertScrollBar()->Increment());
  EXPECT_EQ(bottom->Top(), 600 - form->VertScrollBar()->Increment());

  // Removing the skin frees the adapter; the next check makes none for an unskinned form.
  Internals(provider).FreeScrollAdapter();
  EXPECT_EQ(Internals(provider).ScrollAdapter(), nullptr);
  Internals(provider).CheckScrollAdapter();
  EXPECT_NE(Internals(provider).ScrollAdapter(), nullptr);
}

TEST_F(ScrollAdapterTest, TheClientOffsetLeavesTheVerticalBarOut) {
  MakeForm(true);
  IacScrollAdapter* a = Internals(provider).ScrollAdapter();
  ASSERT_NE(a, nullptr);
  a->UpdateScrollInfo(false);
  ASSERT_TRUE(a->BarShown(1));
  // The client area's left edge in window coordinates: the frame strip, whatever the bar.
  RECT w;
  GetWindowRect(form->Handle(), &w);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  EXPECT_EQ(provider->ClientOffsetX(), origin.x - w.left) << "the vertical bar was counted as frame";
}

// Writes down a control's re-size message and the frame changes of its window.
struct ResizeLog : TObject {
  TControl* Control = nullptr;
  TWndMethod Saved;
  std::vector<std::string> Seen;
  void Hook(TMessage& m) {
    if (m.Msg == CM_WNDRECREATED) Seen.push_back("resize");
    if (m.Msg == WM_WINDOWPOSCHANGED && (reinterpret_cast<WINDOWPOS*>(m.LParam)->flags & SWP_FRAMECHANGED)) {
      const auto* wp = reinterpret_cast<WINDOWPOS*>(m.LParam);
      Seen.push_back("frame " + std::to_string(wp->cx) + "x" + std::to_string(wp->cy));
    }
    Saved(m);
  }
};

TEST_F(ScrollAdapterTest, TheResizeAfterARebuildReachesTheNewWindowsAdapter) {
  MakeForm(false);
  auto* memo = Create<TMemo>(form);
  memo->SetParent(form);
  memo->SetBounds(100, 40, 160, 90);
  memo->HandleNeeded();
  manager->ThirdPartyLists()[0]->Add("TMemo");  // adapted as an edit
  // The provider adapts the form's controls (again) on a refresh of its skin.
  form->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
  qv_test::PumpMessages(20);
  auto adapterOf = [&] { return dynamic_cast<TacScrollWnd*>(GetAdapter(memo->Handle())); };
  ASSERT_NE(adapterOf(), nullptr) << "the provider adapts the memo";
  ResizeLog log;
  log.Saved = memo->WindowProc;
  memo->WindowProc = TWndMethod(&log, &ResizeLog::Hook);
  const HWND oldWnd = memo->Handle();
  memo->RecreateWnd();
  ASSERT_NE(memo->Handle(), oldWnd);
  ASSERT_NE(adapterOf(), nullptr) << "the new window is adapted at once";
  // The new window's adapter answered the re-size message: the window has its stored
  // size again with its frame worked out anew (for the skinned scroll bars).
  auto at = std::find(log.Seen.begin(), log.Seen.end(), "resize");
  ASSERT_NE(at, log.Seen.end());
  ASSERT_NE(at + 1, log.Seen.end());
  EXPECT_EQ(*(at + 1), "frame 160x90");
  EXPECT_EQ(memo->Width(), 160);
  EXPECT_EQ(memo->Height(), 90);
  // The hook lies below the adapter's: the form goes before the log does.
  Free(form);
  form = nullptr;
}

TEST_F(ScrollAdapterTest, TheResizeAfterARebuildOfTheFormReachesItsNewScrollAdapter) {
  MakeForm(true);
  ASSERT_NE(Internals(provider).ScrollAdapter(), nullptr);
  RECT before{};
  GetWindowRect(form->Handle(), &before);
  ResizeLog log;
  log.Saved = form->WindowProc;
  form->WindowProc = TWndMethod(&log, &ResizeLog::Hook);
  const HWND oldWnd = form->Handle();
  form->RecreateWnd();
  ASSERT_NE(form->Handle(), oldWnd);
  ASSERT_NE(Internals(provider).ScrollAdapter(), nullptr);
  EXPECT_EQ(Internals(provider).ScrollAdapter()->AdaptedWindow(), form->Handle()) << "made for the new window";
  // Its answer: the window at the size the adapter saw, with its frame worked out anew.
  auto at = std::find(log.Seen.begin(), log.Seen.end(), "resize");
  ASSERT_NE(at, log.Seen.end());
  ASSERT_NE(at + 1, log.Seen.end());
  EXPECT_EQ(*(at + 1), "frame " + std::to_string(before.right - before.left) + "x" +
                           std::to_string(before.bottom - before.top));
  Free(form);
  form = nullptr;
}

// The windows whose flat scroll bars were switched on and off, in order.
std::vector<std::pair<HWND, bool>> g_flatCalls;
BOOL WINAPI CountInitFlat(HWND w) {
  g_flatCalls.emplace_back(w, true);
  return TRUE;
}
BOOL WINAPI CountUninitFlat(HWND w) {
  g_flatCalls.emplace_back(w, false);
  return TRUE;
}

TEST_F(ScrollAdapterTest, EveryCheckSwitchesTheFlatScrollBarsByTheSkinnedState) {
  const FlatSBFn savedInit = BoundInitializeFlatSB(), savedUninit = BoundUninitializeFlatSB();
  BoundInitializeFlatSB() = &CountInitFlat;
  BoundUninitializeFlatSB() = &CountUninitFlat;
  g_flatCalls.clear();
  MakeForm(true);
  ASSERT_NE(Internals(provider).ScrollAdapter(), nullptr);
  const HWND w = form->Handle();
  ASSERT_FALSE(g_flatCalls.empty());
  EXPECT_TRUE(g_flatCalls.back() == std::make_pair(w, true));
  // With the adapter in place, each later check switches them on again.
  g_flatCalls.clear();
  Internals(provider).CheckScrollAdapter();
  Internals(provider).CheckScrollAdapter();
  EXPECT_EQ(g_flatCalls, (std::vector<std::pair<HWND, bool>>{{w, true}, {w, true}}));
  // Not skinned: the check frees the adapter and switches them off, also when there was none.
  manager->SetActive(false);
  qv_test::PumpMessages(20);
  g_flatCalls.clear();
  Internals(provider).CheckScrollAdapter();
  EXPECT_EQ(Internals(provider).ScrollAdapter(), nullptr);
  ASSERT_FALSE(g_flatCalls.empty());
  for (const auto& c : g_flatCalls) EXPECT_TRUE(c == std::make_pair(w, false));
  BoundInitializeFlatSB() = savedInit;
  BoundUninitializeFlatSB() = savedUninit;
}

TEST_F(ScrollAdapterTest, AFormWithoutAutoScrollGetsNoneUntilItScrolls) {
  MakeForm(false);
  Internals(provider).CheckScrollAdapter();
  EXPECT_EQ(Internals(provider).ScrollAdapter(), nullptr);
  EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_VSCROLL);
  // Switched on while shown: the bars' frame change brings the adapter.
  form->SetAutoScroll(true);
  EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_NE(Internals(provider).ScrollAdapter(), nullptr);
}

}  // namespace
}  // namespace qv::skin
