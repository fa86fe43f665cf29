// The skin provider's answers to the command message and the pieces of its life that the
// other provider tests leave out: the form's background answer, the deferred menu change
// replayed when the update ends, the components the provider hears of, the menus of frames,
// speed buttons on panels letting the mouse go, and a show effect that is broken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/controls/skinned_edit.h"
#include "forms/controls/skinned_speed_button.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/forms/frames.h"
#include "gui/forms/menus.h"
#include "gui/statics/panel.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// A form that records the messages that get past the provider, and can be told to break
// off its own showing (by an error, or by freeing its provider).
class TCommandsForm : public TForm {
  QV_CLASS(TCommandsForm)
 public:
  using TForm::TForm;
  std::vector<UINT> Seen;
  bool ThrowOnShowing = false;
  TComponent* FreeOnShowing = nullptr;
  int Count(UINT Msg) const { return static_cast<int>(std::count(Seen.begin(), Seen.end(), Msg)); }
  void WndProc(TMessage& m) override {
    Seen.push_back(m.Msg);
    if (m.Msg == CM_SHOWINGCHANGED && Showing()) {
      if (ThrowOnShowing) {
        ThrowOnShowing = false;
        throw std::runtime_error("showing broken off");
      }
      if (TComponent* victim = FreeOnShowing) {
        FreeOnShowing = nullptr;
        Free(victim);
      }
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TCommandsForm, TForm)

// A control adapter that hooks every windowed control offered and records what it was asked.
struct CommandsAdapterLog {
  int Scans = 0;
  std::vector<TWinControl*> Attached;
};
CommandsAdapterLog g_log;

class TCommandsAdapter : public IacCtrlAdapter {
 public:
  void ScanControls(TWinControl*) override { ++g_log.Scans; }
  bool CanHook(TWinControl*) override { return true; }
  void AttachControl(TWinControl* Control) override { g_log.Attached.push_back(Control); }
  void BroadcastMessage(TMessage&) override {}
};
IacCtrlAdapter* NewCommandsAdapter(TsSkinProvider*) { return new TCommandsAdapter; }

// The show effect's animation: counted, broken off when the test asks, else the real one
// (which brings the window into sight).
int g_shows = 0;
bool g_throwInShow = false;
TacFormEffectCalls g_realCalls;
void ShowForTest(TsSkinProvider* P, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) {
  ++g_shows;
  if (g_throwInShow) throw std::runtime_error("animation broken off");
  if (g_realCalls.ShowForm) g_realCalls.ShowForm(P, Time, MaxAlpha, Mode);
}

bool LayeredAvailable() { return true; }

class ProviderCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    g_log = CommandsAdapterLog{};
    g_shows = 0;
    g_throwInShow = false;
    savedFactories = ProviderFactories();
    savedCalls = FormEffectCalls();
    g_realCalls = savedCalls;
    savedLayered = LayeredWindowsSource();
    LayeredWindowsSource() = &LayeredAvailable;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    for (TForm* f : forms) Free(f);
    Free(manager);
    SkinnedForms().clear();
    ProviderFactories() = savedFactories;
    FormEffectCalls() = savedCalls;
    LayeredWindowsSource() = savedLayered;
    AnimationInProgress = false;
    Pump();
  }
  TCommandsForm* NewForm() {
    auto* f = Create<TCommandsForm>(Application);
    forms.push_back(f);
    f->SetBorderStyle(bsSizeable);
    f->SetBounds(150, 140, 320, 220);
    f->HandleNeeded();
    return f;
  }
  // A form with a provider, shown and painted.
  TCommandsForm* ShownForm(TsSkinProvider** Provider) {
    TCommandsForm* f = NewForm();
    *Provider = Create<TsSkinProvider>(f);
    f->Show();
    Pump(30);
    return f;
  }
  LRESULT Command(TForm* f, uint16_t Cmd, LPARAM L) {
    return SendOwnMessage(f->Handle(), SM_ALPHACMD, AlphaWParam(Cmd), L);
  }

  TsSkinManager* manager = nullptr;
  std::vector<TForm*> forms;
  TacProviderFactories savedFactories;
  TacFormEffectCalls savedCalls;
  TLayeredWindowsSource savedLayered = nullptr;
};

// ---------------------------------------------------------------- the background answer

TEST_F(ProviderCommandsTest, BackgroundAnswerGivesTheFramePictureAtTheClientOrigin) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  const TacFrameLayout l = p->Geometry().FrameLayout();
  ASSERT_GT(l.ClientOffsetY(), 0);
  TsCommonData* d = p->SkinData();
  ASSERT_TRUE(d->ComplexBackground()) << "the project skin's form has a picture";

  // A dirty frame is rendered first; whatever the asker set, the answer is the cache with the
  // client's origin in it.
  d->BgDirty = true;
  TacBgRequest r;
  r.OffsetX = 40;
  r.OffsetY = 50;
  Command(f, AC_GETBGINFO, reinterpret_cast<LPARAM>(&r));
  EXPECT_FALSE(d->BgDirty);
  EXPECT_EQ(r.Kind, bgkBitmap);
  EXPECT_EQ(r.Bmp, d->CacheBmp.get());
  EXPECT_EQ(r.OffsetX, l.ClientOffsetX());
  EXPECT_EQ(r.OffsetY, l.ClientOffsetY());

  // While the form updates (and no show prepares it) the dirty frame is not rebuilt.
  d->Hold(kHoldParent);
  d->BgDirty = true;
  TacBgRequest waiting;
  Command(f, AC_GETBGINFO, reinterpret_cast<LPARAM>(&waiting));
  EXPECT_TRUE(d->BgDirty);
  Internals(p).ShowPending() = true;
  Command(f, AC_GETBGINFO, reinterpret_cast<LPARAM>(&waiting));
  EXPECT_FALSE(d->BgDirty) << "a show being prepared has its background answered";
  Internals(p).ShowPending() = false;
  d->ReleaseHold();
}

TEST_F(ProviderCommandsTest, BackgroundPaintedIntoTheAskersDCFromTheClientArea) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  const TacFrameLayout l = p->Geometry().FrameLayout();
  TsCommonData* d = p->SkinData();
  d->BgDirty = true;
  p->Painting().PaintAll();
  ASSERT_TRUE(d->CacheBmp);
  std::unique_ptr<TBitmap> target = NewBitmap32(12, 12);
  TacBgRequest r;
  r.PaintToDC = true;
  r.DC = target->Canvas()->Handle();
  SetRequestRect(r, RECT{0, 0, 12, 12});
  Command(f, AC_GETBGINFO, reinterpret_cast<LPARAM>(&r));
  GdiFlush();
  // The DC got the cache from the client's origin on (not from the frame's corner) ...
  const PixelView cache = PixelViewOf(d->CacheBmp.get());
  const PixelView got = PixelViewOf(target.get());
  for (int y : {0, 5, 11})
    for (int x : {0, 7, 11})
      EXPECT_EQ(got.At(x, y) & 0xFFFFFF, cache.At(l.ClientOffsetX() + x, l.ClientOffsetY() + y) & 0xFFFFFF)
          << x << "," << y;
  // ... and the offsets were moved by the client origin before the paint and after it.
  EXPECT_EQ(r.OffsetX, 2 * l.ClientOffsetX());
  EXPECT_EQ(r.OffsetY, 2 * l.ClientOffsetY());
}

// ---------------------------------------------------------------- other command rows

TEST_F(ProviderCommandsTest, SkinnedCommandRows) {
  ProviderFactories().CreateCtrlAdapter = &NewCommandsAdapter;
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  TsCommonData* d = p->SkinData();
  const LPARAM m = reinterpret_cast<LPARAM>(manager);

  // Preparing: only while no animation runs.
  d->Hold(kHoldParent);
  EXPECT_EQ(Command(f, AC_QUERYPREPARING, 0), 1);
  AnimationInProgress = true;
  EXPECT_EQ(Command(f, AC_QUERYPREPARING, 0), 0);
  AnimationInProgress = false;
  d->ReleaseHold();
  EXPECT_EQ(Command(f, AC_QUERYPREPARING, 0), 0);

  // The background colour is the form section's.
  EXPECT_EQ(static_cast<COLORREF>(Command(f, AC_GETBGCOLOR, m)), d->GetBgColor(0, f->Handle()));

  // A child added: the adapter looks at it, except while the form is read.
  const int scans = g_log.Scans;
  Command(f, AC_CHILDADDED, 0);
  EXPECT_EQ(g_log.Scans, scans + 1);
  f->SetLoadingState(true);
  Command(f, AC_CHILDADDED, 0);
  f->SetLoadingState(false);
  EXPECT_EQ(g_log.Scans, scans + 1);

  // Scrolling: the form's drawing is held from before the scroll to after it.
  const int32_t locks = Internals(p).RedrawLockCount();
  Command(f, AC_BEFORESCROLL, m);
  EXPECT_EQ(Internals(p).RedrawLockCount(), locks + 1);
  Command(f, AC_AFTERSCROLL, m);
  EXPECT_EQ(Internals(p).RedrawLockCount(), locks);

  // An urgent paint renders the frame at once.
  d->BgDirty = true;
  SendOwnMessage(f->Handle(), SM_ALPHACMD, AlphaWParam(AC_SETPAINTURGENT, 1), m);
  EXPECT_FALSE(d->BgDirty);
  SendOwnMessage(f->Handle(), SM_ALPHACMD, AlphaWParam(AC_SETPAINTURGENT, 0), m);
  EXPECT_FALSE(d->PaintUrgent);
}

// Sees each message before the provider does.
struct TCommandsFrontProbe : TObject {
  TWndMethod Next;
  std::vector<UINT> Seen;
  void Proc(TMessage& m) {
    Seen.push_back(m.Msg);
    Next(m);
  }
  int Count(UINT Msg) const { return static_cast<int>(std::count(Seen.begin(), Seen.end(), Msg)); }
};

TEST_F(ProviderCommandsTest, RefreshRepaintsTheFrameUnlessAnAnimationRuns) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  TCommandsFrontProbe probe;
  probe.Next = f->WindowProc;
  f->WindowProc = TWndMethod(&probe, &TCommandsFrontProbe::Proc);
  for (bool animating : {true, false}) {
    SCOPED_TRACE(animating);
    Pump(10);
    probe.Seen.clear();
    AnimationInProgress = animating;
    Internals(p).MenuRows() = 2;
    Internals(p).RegionDirty() = false;
    Command(f, AC_REFRESH, reinterpret_cast<LPARAM>(manager));
    AnimationInProgress = false;
    // The bookkeeping happens either way (the region is marked, and used up by the repaint) ...
    EXPECT_EQ(Internals(p).MenuRows(), -1);
    EXPECT_EQ(Internals(p).RegionDirty(), animating);
    // ... the frame is painted again only when no animation covers the form.
    EXPECT_EQ(probe.Count(WM_NCPAINT) > 0, !animating);
  }
  f->WindowProc = probe.Next;
}

TEST_F(ProviderCommandsTest, CommandsOfAnotherManager) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  auto* other = Create<TsSkinManager>(nullptr);
  const LPARAM o = reinterpret_cast<LPARAM>(other);
  // Removing another manager's skin leaves this form skinned; a new skin of it changes
  // nothing and never reaches the form.
  Command(f, AC_SKINREMOVED, o);
  EXPECT_TRUE(p->SkinData()->Skinned(true));
  EXPECT_NE(p->SystemMenu, nullptr);
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_STYLE) & WS_SYSMENU) << "the frame is still the skin's";
  p->SkinData()->SetSkinSection("NO SUCH SECTION");  // the form unskinned: stage B
  ASSERT_FALSE(p->SkinData()->Skinned(true));
  f->Seen.clear();
  Internals(p).MenuRows() = 3;
  Command(f, AC_NEWSKIN, o);
  EXPECT_EQ(f->Count(SM_ALPHACMD), 0);
  EXPECT_EQ(Internals(p).MenuRows(), 3);
  Free(other);
}

// ---------------------------------------------------------------- a menu change while updating

TEST_F(ProviderCommandsTest, MenuChangeDuringAnUpdateIsReplayedWhenItEnds) {
  TCommandsForm* f = NewForm();
  auto* menu = Create<TMainMenu>(f);
  auto* file = Create<TMenuItem>(f);
  file->SetCaption("Datei");
  menu->Items()->Add(file);
  f->SetMenu(menu);
  auto* p = Create<TsSkinProvider>(f);
  f->Show();
  Pump(30);
  ASSERT_GE(Internals(p).MenuRowCount(), 1);  // measured and cached

  Internals(p).SetRedrawOff(false);
  f->Seen.clear();
  auto* edit = Create<TMenuItem>(f);
  edit->SetCaption("Bearbeiten");
  menu->Items()->Add(edit);
  EXPECT_EQ(f->Count(CM_MENUCHANGED), 0) << "held back while the form updates";
  EXPECT_NE(Internals(p).MenuRows(), -1);
  EXPECT_TRUE(p->SkinData()->SkinState & 0x400);

  Internals(p).SetRedrawOn(false);
  EXPECT_EQ(f->Count(CM_MENUCHANGED), 1) << "replayed once by the end of the update";
  EXPECT_FALSE(p->SkinData()->SkinState & 0x400);
  EXPECT_TRUE(Internals(p).FrameDirty());
  // The line is measured again with the new item.
  EXPECT_GE(Internals(p).MenuRowCount(), 1);
  Internals(p).SetRedrawOn(false);  // a second end replays nothing
  EXPECT_EQ(f->Count(CM_MENUCHANGED), 1);
}

// ---------------------------------------------------------------- components the provider hears of

TEST_F(ProviderCommandsTest, FreedSystemMenuIsForgotten) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  ASSERT_NE(p->SystemMenu, nullptr);
  Free(p->SystemMenu);
  EXPECT_EQ(p->SystemMenu, nullptr);
  // Everything that asks the system menu goes on without it.
  SendMessageW(f->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  Command(f, AC_REFRESH, reinterpret_cast<LPARAM>(manager));
  Internals(p).FrameDirty() = true;
  p->SkinData()->BgDirty = true;
  RedrawWindow(f->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  // A new skin makes a new one.
  manager->SetActive(false);
  manager->SetActive(true);
  Pump(20);
  EXPECT_NE(p->SystemMenu, nullptr);
}

TEST_F(ProviderCommandsTest, ManagerAndControlsInsertedIntoTheForm) {
  ProviderFactories().CreateCtrlAdapter = &NewCommandsAdapter;
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  ASSERT_NE(p->Adapter(), nullptr);
  ASSERT_EQ(p->SkinData()->SkinManager(), nullptr) << "the default manager serves";

  // A windowed control put on the form goes to the adapter.
  auto* panel = Create<TPanel>(nullptr);
  f->InsertComponent(panel);
  EXPECT_NE(std::find(g_log.Attached.begin(), g_log.Attached.end(), panel), g_log.Attached.end());
  // So does one made with the form as owner: announced once it is made in full, it is
  // known as a windowed control.
  auto* made = Create<TPanel>(f);
  EXPECT_NE(std::find(g_log.Attached.begin(), g_log.Attached.end(), made), g_log.Attached.end());

  // A manager put on the form is taken; freed, it is forgotten.
  auto* second = Create<TsSkinManager>(nullptr);
  f->InsertComponent(second);
  EXPECT_EQ(p->SkinData()->SkinManager(), second);
  Free(second);
  EXPECT_EQ(p->SkinData()->SkinManager(), nullptr);
  EXPECT_EQ(p->SkinManager(), manager);

  // Made with the form as owner, a manager is announced once it is made in full, and
  // known as a manager.
  auto* third = Create<TsSkinManager>(f);
  EXPECT_EQ(p->SkinData()->SkinManager(), third);
  Free(third);
  EXPECT_EQ(p->SkinData()->SkinManager(), nullptr);
}

// ---------------------------------------------------------------- set-up while the form is read

TEST_F(ProviderCommandsTest, SetUpWhileTheFormIsReadMakesNoBorderWindow) {
  manager->SetExtendedBorders(true);
  ASSERT_TRUE(manager->ExtendedBorders());
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  p->Commands().SyncBorderWindow(false);
  ASSERT_EQ(p->BorderForm(), nullptr);
  f->SetLoadingState(true);
  Internals(p).SetupSkin();
  EXPECT_EQ(p->BorderForm(), nullptr) << "a border window around bounds still being read";
  f->SetLoadingState(false);
  // Set up again once read: the border window comes.
  Internals(p).SetupSkin();
  EXPECT_NE(p->BorderForm(), nullptr);
  manager->SetExtendedBorders(false);
}

// ---------------------------------------------------------------- menus of frames

TEST_F(ProviderCommandsTest, PopupMenusOfAFrameFollowTheSkin) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = ShownForm(&p);
  ASSERT_TRUE(manager->SkinnedPopups());
  auto* frame = Create<TFrame>(f);
  auto* popup = Create<TPopupMenu>(frame);
  auto* item = Create<TMenuItem>(frame);
  item->SetCaption("Kopieren");
  popup->Items()->Add(item);
  ASSERT_FALSE(popup->OwnerDraw());
  Command(f, AC_REFRESH, reinterpret_cast<LPARAM>(manager));
  EXPECT_TRUE(popup->OwnerDraw());
  EXPECT_TRUE(static_cast<bool>(item->OnMeasureItem)) << "the frame's popup is drawn by the skin";
  Internals(p).UpdateMenus(false);
  EXPECT_FALSE(popup->OwnerDraw());
  EXPECT_FALSE(static_cast<bool>(item->OnMeasureItem));
}

// ---------------------------------------------------------------- speed buttons on panels

TEST_F(ProviderCommandsTest, EnteringAControlReleasesSpeedButtonsOnPanels) {
  TsSkinProvider* p = nullptr;
  TCommandsForm* f = NewForm();
  p = Create<TsSkinProvider>(f);
  auto* outer = Create<TPanel>(f);
  outer->SetParent(f);
  outer->SetBounds(10, 10, 200, 80);
  auto* inner = Create<TPanel>(f);
  inner->SetParent(outer);
  inner->SetBounds(5, 5, 150, 60);
  auto* speed = Create<TsSpeedButton>(f);
  speed->SetParent(inner);
  speed->SetBounds(5, 5, 40, 30);
  auto* edit = Create<TsEdit>(f);
  edit->SetParent(f);
  edit->SetBounds(10, 120, 120, 21);
  f->Show();
  Pump(30);
  speed->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(speed));
  ASSERT_TRUE(speed->SkinData()->MouseAbove);
  // The edit is entered without the button hearing that the mouse went.
  edit->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(edit));
  EXPECT_FALSE(speed->SkinData()->MouseAbove);
  speed->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(speed));
  EXPECT_TRUE(speed->SkinData()->MouseAbove) << "the button the mouse came to keeps it";
  (void)p;
}

// ---------------------------------------------------------------- a show broken off

// After a show effect that did not end normally: the form is shown plainly, its children
// draw, and the provider's flags are back at rest.
void ExpectShownPlainly(TForm* f, TWinControl* Child) {
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) << "left layered (nearly invisible)";
  EXPECT_TRUE(GetWindowLongW(Child->Handle(), GWL_STYLE) & WS_VISIBLE) << "the child's drawing stays off";
}

TEST_F(ProviderCommandsTest, ShowEffectBrokenOffLeavesTheFormAsItWas) {
  FormEffectCalls().ShowForm = &ShowForTest;
  ASSERT_TRUE(manager->AnimEffects()->FormShow()->Active());
  struct Row {
    const char* What;
    bool ThrowInForm;
    bool ThrowInAnimation;
    bool InSight;  // the window was shown before the failure
  } rows[] = {{"the form's own showing fails", true, false, false}, {"the animation fails", false, true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.What);
    TCommandsForm* f = NewForm();
    TsSkinProvider* p = Create<TsSkinProvider>(f);
    auto* panel = Create<TPanel>(f);
    panel->SetParent(f);
    panel->SetBounds(10, 10, 100, 50);
    f->ThrowOnShowing = r.ThrowInForm;
    g_throwInShow = r.ThrowInAnimation;
    EXPECT_THROW(f->Show(), std::runtime_error);
    g_throwInShow = false;
    EXPECT_FALSE(Internals(p).ShowPending());
    EXPECT_FALSE(Internals(p).AnimPending());
    EXPECT_FALSE(p->SkinData()->HeldBack());
    ExpectShownPlainly(f, panel);
    EXPECT_EQ(IsWindowVisible(f->Handle()) != FALSE, r.InSight);
    // The next show runs the effect in full.
    f->Hide();
    Pump(10);
    const int shows = g_shows;
    f->Show();
    Pump(20);
    EXPECT_EQ(g_shows, shows + 1);
    EXPECT_TRUE(IsWindowVisible(f->Handle()));
    ExpectShownPlainly(f, panel);
  }
}

TEST_F(ProviderCommandsTest, ProviderFreedDuringTheShowLeavesTheFormVisible) {
  FormEffectCalls().ShowForm = &ShowForTest;
  TCommandsForm* f = NewForm();
  TsSkinProvider* p = Create<TsSkinProvider>(f);
  auto* panel = Create<TPanel>(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 100, 50);
  f->FreeOnShowing = p;
  f->Show();
  Pump(20);
  EXPECT_EQ(g_shows, 0) << "no animation for a provider that is gone";
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  ExpectShownPlainly(f, panel);
}

}  // namespace
}  // namespace qv::skin
