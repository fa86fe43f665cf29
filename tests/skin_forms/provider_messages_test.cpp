// The window messages of a skinned form: real messages to a shown form that carries a
// provider; the preview handshake and the live skin push with a stand-in skin editor
// running as a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/animations/form_animations.h"
#include "gdi/layered/layered_windows.h"
#include "rtl/os_version.h"
#include "forms/controls/skinned_button.h"
#include "forms/controls/skinned_check_box.h"
#include "forms/provider/effects/form_effect_calls.h"
#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/timers/fade_timer.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/project_skin.h"
#include "support/temp_dir.h"
#include "support/message_pump.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// A form that records which messages get past the provider to its own handler.
class TSeenForm : public TForm {
  QV_CLASS(TSeenForm)
 public:
  using TForm::TForm;
  std::vector<UINT> Seen;
  bool Saw(UINT Msg) const { return std::find(Seen.begin(), Seen.end(), Msg) != Seen.end(); }
  // Refuses to close (and so to let the session end).
  bool Refuse = false;
  bool CloseQuery() override { return !Refuse && TForm::CloseQuery(); }
  // What reached the form's own handler: WM_SETREDRAW with its WParam, and whether the cover
  // form lay over the caption while WM_NCACTIVATE was handled.
  TsSkinProvider* Watched = nullptr;
  std::vector<std::pair<UINT, WPARAM>> Trace;
  bool CoveredAtActivation = false;
  void WndProc(TMessage& m) override {
    Seen.push_back(m.Msg);
    if (m.Msg == WM_SETREDRAW || m.Msg == WM_NCACTIVATE) Trace.emplace_back(m.Msg, m.WParam);
    if (m.Msg == WM_NCACTIVATE && Watched) CoveredAtActivation = Internals(Watched).CoverForm() != nullptr;
    if (m.Msg == SM_PREVIEWCMD) {
      m.Result = 55;
      return;
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TSeenForm, TForm)

// A control that owns a fade and frees it when asked to stop, as the skinned controls do.
class TFadingControl : public TCustomControl {
  QV_CLASS(TFadingControl)
 public:
  explicit TFadingControl(TComponent* AOwner)
      : TCustomControl(AOwner), Data(std::make_unique<TsCtrlSkinData>(this, true)) {}
  std::unique_ptr<TsCtrlSkinData> Data;
  TsFadeTimer* Fade = nullptr;
  // A fade of Steps steps of 10 ms, at its first step.
  void StartFade(int Steps) {
    Fade = Create<TsFadeTimer>(this);
    Fade->SkinData = Data.get();
    Fade->SetInterval(10);
    Fade->StepIndex = 1;
    Fade->StepCount = Steps;
    Fade->SetMode(1);
  }
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_STOPANIMATION) {
      CancelFade(Fade, Data.get());
      return;
    }
    TCustomControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TFadingControl, TCustomControl)

// A child that records the command sub-commands it gets.
class TCommandChild : public TCustomControl {
  QV_CLASS(TCommandChild)
 public:
  using TCustomControl::TCustomControl;
  std::vector<uint16_t> Commands;
  int Count(uint16_t Cmd) const { return static_cast<int>(std::count(Commands.begin(), Commands.end(), Cmd)); }
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) Commands.push_back(AlphaSubCommand(m));
    TCustomControl::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TCommandChild, TCustomControl)

// A control adapter that records what the provider asks of it.
struct AdapterLog {
  int Scans = 0;
  std::vector<TWinControl*> Attached;
};
AdapterLog g_adapter;

class TRecordingAdapter : public IacCtrlAdapter {
 public:
  void ScanControls(TWinControl*) override { ++g_adapter.Scans; }
  bool CanHook(TWinControl*) override { return false; }
  void AttachControl(TWinControl* Control) override { g_adapter.Attached.push_back(Control); }
  void BroadcastMessage(TMessage&) override {}
};
IacCtrlAdapter* NewRecordingAdapter(TsSkinProvider*) { return new TRecordingAdapter; }

// The show and hide animations as the provider calls them.
struct EffectLog {
  int Shows = 0, Hides = 0;
  uint16_t ShowTime = 0xFFFF;
  uint8_t ShowAlpha = 0;
  bool InHideEffectDuringHide = false;
  bool VisibleAtHide = true;
  TacHideTimer* HideTimerAtHide = nullptr;
};
EffectLog g_effects;
// The real animations, which the recorders pass the calls on to.
TacFormEffectCalls g_realEffects;

void RecordShow(TsSkinProvider* P, uint16_t Time, uint8_t MaxAlpha, TacAnimType Mode) {
  ++g_effects.Shows;
  g_effects.ShowTime = Time;
  g_effects.ShowAlpha = MaxAlpha;
  if (g_realEffects.ShowForm) g_realEffects.ShowForm(P, Time, MaxAlpha, Mode);
}

void RecordHide(TsSkinProvider* P) {
  ++g_effects.Hides;
  g_effects.InHideEffectDuringHide = Internals(P).InHideEffect();
  g_effects.VisibleAtHide = IsWindowVisible(P->OwnerForm()->Handle()) != FALSE;
  g_effects.HideTimerAtHide = HideTimer();
  if (g_realEffects.HideForm) g_realEffects.HideForm(P);
}

bool LayeredOn() { return true; }

std::vector<std::string> g_params;
std::vector<std::string> TestParams() { return g_params; }

class ProviderMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    savedCalls = FormEffectCalls();
    g_realEffects = savedCalls;
    FormEffectCalls().ShowForm = &RecordShow;
    FormEffectCalls().HideForm = &RecordHide;
    savedLayered = LayeredWindowsSource();
    LayeredWindowsSource() = &LayeredOn;
    savedParams = ProviderParamsSource();
    g_params.clear();
    ProviderParamsSource() = &TestParams;
    g_effects = EffectLog{};
    PreviewMode = false;
    PreviewWnd = nullptr;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    for (TForm* f : forms) Free(f);
    Free(manager);
    SkinnedForms().clear();
    FormEffectCalls() = savedCalls;
    LayeredWindowsSource() = savedLayered;
    ProviderParamsSource() = savedParams;
    PreviewMode = false;
    PreviewWnd = nullptr;
    FadesStopped = false;
    Pump();
  }
  // A form with a provider, shown and painted.
  TSeenForm* NewForm(int Left = 140, TFormBorderStyle Style = bsSizeable) {
    auto* f = Create<TSeenForm>(Application);
    forms.push_back(f);
    f->SetBorderStyle(Style);
    f->SetBounds(Left, 160, 320, 220);
    f->HandleNeeded();
    providers.push_back(Create<TsSkinProvider>(f));
    f->Show();
    Pump(30);
    return f;
  }
  TsSkinProvider* ProviderOf(size_t i) const { return providers.at(i); }
  void PaintFrame(TForm* f, TsSkinProvider* p) {
    Internals(p).FrameDirty() = true;
    p->SkinData()->BgDirty = true;
    RedrawWindow(f->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
  }

  TsSkinManager* manager = nullptr;
  std::vector<TForm*> forms;
  std::vector<TsSkinProvider*> providers;
  TacFormEffectCalls savedCalls;
  TLayeredWindowsSource savedLayered = nullptr;
  std::vector<std::string> (*savedParams)() = nullptr;
};

TEST_F(ProviderMessagesTest, PreviewCommandAnswers) {
  TSeenForm* f = NewForm();
  struct Row {
    WPARAM command;
    LRESULT answer;
    bool reachesForm;
  } rows[] = {{4, 1, false}, {7, 0, false}, {0, 0, false}, {3, 55, true}};
  for (const Row& r : rows) {
    f->Seen.clear();
    EXPECT_EQ(SendMessageW(f->Handle(), SM_PREVIEWCMD, r.command, 0), r.answer) << r.command;
    EXPECT_EQ(f->Saw(SM_PREVIEWCMD), r.reachesForm) << r.command;
  }
  // 1 closes the form.
  SendMessageW(f->Handle(), SM_PREVIEWCMD, 1, 0);
  Pump(20);
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
}

TEST_F(ProviderMessagesTest, SwallowedMessagesNeverReachTheForm) {
  TSeenForm* f = NewForm();
  for (UINT msg : {0x0323u /* WM_DWMSENDICONICTHUMBNAIL */, 0x0326u /* WM_DWMSENDICONICLIVEPREVIEWBITMAP */,
                   static_cast<UINT>(WM_ENTERIDLE), 0xB04Cu}) {
    f->Seen.clear();
    EXPECT_EQ(SendMessageW(f->Handle(), msg, 0, 0), 0) << std::hex << msg;
    EXPECT_FALSE(f->Saw(msg)) << std::hex << msg;
  }
}

TEST_F(ProviderMessagesTest, RedrawLockCountNeverGoesBelowZero) {
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  struct Step {
    WPARAM redraw;
    int32_t count;
  } steps[] = {{1, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 0}};
  for (const Step& s : steps) {
    SendMessageW(f->Handle(), WM_SETREDRAW, s.redraw, 0);
    EXPECT_EQ(Internals(p).RedrawLockCount(), s.count);
  }
  EXPECT_TRUE(f->Saw(WM_SETREDRAW));  // passed on: the window's redraw state follows
}

TEST_F(ProviderMessagesTest, ActivationByKeyboardRepaintsTheChildrenOfABorderlessForm) {
  TSeenForm* f = NewForm(140, bsNone);
  auto* child = Create<TCommandChild>(f);
  child->SetParent(f);
  child->SetBounds(10, 10, 40, 20);
  child->HandleNeeded();
  Pump(20);
  TsSkinProvider* p = ProviderOf(0);
  struct Row {
    WPARAM state;
    int parentPainted;
  } rows[] = {{WA_ACTIVE, 1}, {WA_CLICKACTIVE, 0}, {MAKEWPARAM(WA_ACTIVE, 1), 1}, {WA_INACTIVE, 0}};
  for (const Row& r : rows) {
    child->Commands.clear();
    f->Seen.clear();
    Internals(p).MenuRows() = 3;
    SendMessageW(f->Handle(), WM_ACTIVATE, r.state, 0);
    EXPECT_EQ(child->Count(AC_PARENTPAINTED), r.parentPainted) << r.state;
    EXPECT_EQ(Internals(p).MenuRows(), -1) << r.state;  // measured again at the next frame paint
    EXPECT_TRUE(f->Saw(WM_ACTIVATE)) << r.state;
  }
}

TEST_F(ProviderMessagesTest, AdapterFollowsTheControlList) {
  const TacProviderFactories saved = ProviderFactories();
  ProviderFactories().CreateCtrlAdapter = &NewRecordingAdapter;
  g_adapter = AdapterLog{};
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  if (!p->Adapter()) Internals(p).StartAdapter();
  ProviderFactories() = saved;
  ASSERT_NE(p->Adapter(), nullptr);

  // A windowed control placed on the form is hooked ...
  auto* c = Create<TCommandChild>(f);
  g_adapter.Attached.clear();
  c->SetParent(f);
  EXPECT_EQ(g_adapter.Attached, std::vector<TWinControl*>{c});
  EXPECT_GE(c->Count(AC_SKINSTATE), 1);
  // ... one that leaves the form or is freed is not.
  g_adapter.Attached.clear();
  c->SetParent(nullptr);
  c->SetParent(f);
  g_adapter.Attached.clear();
  Free(c);
  EXPECT_TRUE(g_adapter.Attached.empty());

  // A newly shown tab page and a newly made child window are scanned.
  struct Row {
    UINT msg;
    int code;
    int scans;
  } rows[] = {{WM_NOTIFY, -551 /* TCN_SELCHANGE */, 1}, {WM_NOTIFY, -552, 0}, {WM_PARENTNOTIFY, WM_CREATE, 1},
              {WM_PARENTNOTIFY, WM_DESTROY, 0}};
  for (const Row& r : rows) {
    g_adapter.Scans = 0;
    NMHDR hdr{};
    hdr.hwndFrom = f->Handle();
    hdr.code = static_cast<UINT>(r.code);
    if (r.msg == WM_NOTIFY)
      SendMessageW(f->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    else
      SendMessageW(f->Handle(), WM_PARENTNOTIFY, MAKEWPARAM(r.code, 0), 0);
    EXPECT_EQ(g_adapter.Scans, r.scans) << r.msg << " " << r.code;
  }
}

TEST_F(ProviderMessagesTest, SizeKeepsTheLastClientRectangle) {
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  f->SetBounds(140, 160, 400, 300);
  Pump(20);
  RECT c{};
  GetClientRect(f->Handle(), &c);
  EXPECT_EQ(Internals(p).LastClientRect().right, c.right);
  EXPECT_EQ(Internals(p).LastClientRect().bottom, c.bottom);
  EXPECT_GT(c.right, 300);
}

TEST_F(ProviderMessagesTest, WindowCommandsThroughTheSkinnedFrame) {
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  HWND wnd = f->Handle();
  PaintFrame(f, p);
  ASSERT_TRUE(p->SkinData()->CacheBmp);
  ASSERT_GT(p->SkinData()->CacheBmp->Width(), 0);

  SendMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(30);
  EXPECT_TRUE(IsIconic(wnd));
  // Minimising empties the frame cache ...
  EXPECT_EQ(p->SkinData()->CacheBmp->Width(), 0);
  EXPECT_EQ(p->SkinData()->CacheBmp->Height(), 0);

  SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(30);
  EXPECT_FALSE(IsIconic(wnd));
  EXPECT_EQ(Internals(p).HotButton(), 0);
  // ... and the next frame paint rebuilds it at full size.
  PaintFrame(f, p);
  RECT r{};
  GetWindowRect(wnd, &r);
  EXPECT_EQ(p->SkinData()->CacheBmp->Height(), r.bottom - r.top);
  EXPECT_EQ(p->SkinData()->CacheBmp->Width(), Internals(p).TitleWidth());

  SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(30);
  EXPECT_TRUE(IsZoomed(wnd));
  SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(30);
  EXPECT_FALSE(IsZoomed(wnd));

  SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(30);
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_TRUE(f->Saw(WM_CLOSE));
}

TEST_F(ProviderMessagesTest, ShowRunsTheShowEffectWithTheManagersSettings) {
  TacFormShow* show = manager->AnimEffects()->FormShow();
  ASSERT_TRUE(show->Active());  // the default
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  EXPECT_EQ(g_effects.Shows, 1);
  EXPECT_EQ(g_effects.ShowTime, 0);
  EXPECT_EQ(g_effects.ShowAlpha, 255);
  EXPECT_FALSE(Internals(p).AnimPending());
  EXPECT_FALSE(Internals(p).ShowPending());
  EXPECT_FALSE(p->SkinData()->HeldBack());  // the form paints normally afterwards
  EXPECT_TRUE(IsWindowVisible(f->Handle()));

  f->Hide();
  show->SetActive(false);
  f->Show();
  Pump(20);
  EXPECT_EQ(g_effects.Shows, 1);  // no effect when switched off
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
}

TEST_F(ProviderMessagesTest, HideEffectOnlyWhenActiveWithATime) {
  TacFormHide* hide = manager->AnimEffects()->FormHide();
  struct Row {
    bool active;
    uint16_t time;
    int calls;
  } rows[] = {{true, 0, 0}, {false, 300, 0}, {true, 300, 1}};
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  for (const Row& r : rows) {
    hide->SetActive(r.active);
    hide->SetTime(r.time);
    f->Show();
    Pump(20);
    PaintFrame(f, p);
    ASSERT_TRUE(p->SkinData()->CacheBmp && !p->SkinData()->CacheBmp->Empty());
    g_effects = EffectLog{};
    f->Hide();
    Pump(20);
    EXPECT_EQ(g_effects.Hides, r.calls) << r.active << " " << r.time;
    EXPECT_FALSE(IsWindowVisible(f->Handle()));
    EXPECT_FALSE(Internals(p).InHideEffect());
    EXPECT_EQ(Internals(p).SnapshotForm(), nullptr);  // nothing of the form stays on screen
    if (r.calls) {
      EXPECT_TRUE(g_effects.InHideEffectDuringHide);
      EXPECT_FALSE(g_effects.VisibleAtHide);  // the animation starts after the window went
    }
  }
}

TEST_F(ProviderMessagesTest, UnskinnedFormFadesOutWithTheHideEffect) {
  manager->AnimEffects()->FormHide()->SetTime(300);
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  p->SkinData()->SetSkinSection("NO SUCH SECTION");  // the form has no skin of its own
  ASSERT_FALSE(p->SkinData()->Skinned(true));
  // Another form's fade still runs on the process-wide hide timer.
  {
    auto* other = Create<TForm>(Application);
    other->SetBorderStyle(bsNone);
    other->SetBounds(0, 0, 40, 40);
    other->HandleNeeded();
    StartHideAnimation(other, NewBitmap32(40, 40).release(), 200, atFading, 255);
  }
  TacHideTimer* running = HideTimer();
  ASSERT_NE(running, nullptr);
  g_effects = EffectLog{};
  f->Hide();
  Pump(20);
  EXPECT_EQ(g_effects.Hides, 1);
  EXPECT_EQ(g_effects.HideTimerAtHide, nullptr) << "the form's fade gets a timer of its own";
  EXPECT_TRUE(g_effects.InHideEffectDuringHide);
  EXPECT_FALSE(Internals(p).InHideEffect());
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  // Without the effect's time nothing runs.
  manager->AnimEffects()->FormHide()->SetTime(0);
  f->Show();
  Pump(20);
  g_effects = EffectLog{};
  f->Hide();
  Pump(20);
  EXPECT_EQ(g_effects.Hides, 0);
}

TEST_F(ProviderMessagesTest, HideEffectSkippedForAMinimisedForm) {
  manager->AnimEffects()->FormHide()->SetTime(300);
  TSeenForm* f = NewForm();
  PaintFrame(f, ProviderOf(0));
  SendMessageW(f->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(20);
  g_effects = EffectLog{};
  f->Hide();
  Pump(20);
  EXPECT_EQ(g_effects.Hides, 0);
}

TEST_F(ProviderMessagesTest, LogOffWaitsForARunningFade) {
  TSeenForm* f = NewForm();
  auto* c = Create<TFadingControl>(f);
  c->SetParent(f);
  c->SetBounds(10, 10, 40, 20);
  const int before = FadeTimerCount;
  c->StartFade(1000);  // would run for ten seconds
  ASSERT_EQ(FadeTimerCount, before + 1);
  f->Seen.clear();
  const DWORD start = GetTickCount();
  SendMessageW(f->Handle(), WM_QUERYENDSESSION, 0, 0);
  const DWORD took = GetTickCount() - start;
  EXPECT_TRUE(FadesStopped);
  EXPECT_EQ(c->Fade, nullptr);  // the fade ended before the answer
  EXPECT_EQ(FadeTimerCount, before);
  EXPECT_LT(took, kEndSessionFadeWait);
  EXPECT_TRUE(f->Saw(WM_QUERYENDSESSION));  // then passed on
}

// A fade whose control went grey mid-way ends with its next step and is freed: a fade left
// idle instead would hold the log-off for the whole wait.
TEST_F(ProviderMessagesTest, LogOffDoesNotWaitForTheFadeOfADisabledControl) {
  TSeenForm* f = NewForm();
  auto* c = Create<TFadingControl>(f);
  c->SetParent(f);
  c->SetBounds(10, 10, 40, 20);
  const int before = FadeTimerCount;
  c->StartFade(5);
  c->SetEnabled(false);
  c->Fade->Tick();
  EXPECT_EQ(c->Fade, nullptr) << "the disabled control's fade is freed at its next step";
  EXPECT_EQ(FadeTimerCount, before);
  const DWORD start = GetTickCount();
  SendMessageW(f->Handle(), WM_QUERYENDSESSION, 0, 0);
  EXPECT_LT(GetTickCount() - start, kEndSessionFadeWait / 2);
  EXPECT_TRUE(f->Saw(WM_QUERYENDSESSION));
}

TEST_F(ProviderMessagesTest, LogOffGivesUpOnAFadeThatNeverEnds) {
  TSeenForm* f = NewForm();
  // A fade timer nobody frees: the answer must still come.
  auto* stuck = Create<TsFadeTimer>(nullptr);
  const DWORD start = GetTickCount();
  SendMessageW(f->Handle(), WM_QUERYENDSESSION, 0, 0);
  const DWORD took = GetTickCount() - start;
  Free(stuck);
  EXPECT_GE(took + 50, kEndSessionFadeWait);
  EXPECT_LT(took, kEndSessionFadeWait + 2000);
  EXPECT_TRUE(f->Saw(WM_QUERYENDSESSION));
}

// A log-off that is refused (by a form of this program, or elsewhere: WM_ENDSESSION 0) lets
// the session go on: fades must not stay switched off for the rest of it.
TEST_F(ProviderMessagesTest, RefusedLogOffLetsTheFadesGoOn) {
  TSeenForm* f = NewForm();
  struct Row {
    const char* name;
    bool refuse;
    bool endSession;
    WPARAM ended;
    bool stopped;
  } rows[] = {
      {"refused by the form", true, false, 0, false},
      {"refused elsewhere", false, true, 0, false},
      {"session ends", false, true, 1, true},
      {"only asked", false, false, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FadesStopped = false;
    f->Refuse = r.refuse;
    const LRESULT answer = SendMessageW(f->Handle(), WM_QUERYENDSESSION, 0, 0);
    EXPECT_EQ(answer, r.refuse ? 0 : 1);
    if (r.endSession) SendMessageW(f->Handle(), WM_ENDSESSION, r.ended, 0);
    EXPECT_EQ(FadesStopped, r.stopped);
  }
  f->Refuse = false;
}

// ---------------------------------------------------------------- under composition

}  // namespace
}  // namespace qv::skin

// The stand-in composition library of these tests is this program (its exports, found by
// name as the system's would be: provider_lifecycle_test.cpp defines them, composition on).
namespace qv::skin {
namespace {

HMODULE ThisProgramAsCompositionLibrary() {
  HMODULE m = nullptr;
  GetModuleHandleExW(0, nullptr, &m);
  return m;
}

class ProviderCompositionTest : public ProviderMessagesTest {
 protected:
  void SetUp() override {
    ProviderMessagesTest::SetUp();
    OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 6, 2}; };
    DwmLoader() = &ThisProgramAsCompositionLibrary;
    ResetDwmApiForTests();
    ASSERT_TRUE(IsDwmCompositionEnabled());
  }
  void TearDown() override {
    ProviderMessagesTest::TearDown();
    OSVersionSource() = savedVersion;
    DwmLoader() = savedLoader;
    ResetDwmApiForTests();
  }
  static bool Layered(HWND Wnd) { return (GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

  TOSVersion (*savedVersion)() = OSVersionSource();
  TDwmLoader savedLoader = DwmLoader();
};

// Hidden with the hide effect under composition, the form is made layered at alpha 1 so that
// the system shows no hide of its own; shown again, with or without the show effect, it must
// come back visible, not layered at alpha 1.
TEST_F(ProviderCompositionTest, FormHiddenWithTheEffectComesBackVisible) {
  manager->AnimEffects()->FormHide()->SetTime(120);
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  HWND wnd = f->Handle();
  for (bool showEffect : {false, true}) {
    SCOPED_TRACE(showEffect ? "shown with the effect" : "shown plainly");
    manager->AnimEffects()->FormShow()->SetActive(showEffect);
    PaintFrame(f, p);
    g_effects = EffectLog{};
    f->Hide();
    Pump(20);
    ASSERT_EQ(g_effects.Hides, 1);
    EXPECT_FALSE(IsWindowVisible(wnd));
    EXPECT_FALSE(Layered(wnd)) << "the hide's layered mode stays";
    f->Show();
    Pump(20);
    EXPECT_TRUE(IsWindowVisible(wnd));
    BYTE alpha = 255;
    DWORD flags = 0;
    if (Layered(wnd) && GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
      ADD_FAILURE() << "shown layered at alpha " << int(alpha);
    EXPECT_FALSE(Internals(p).AnimPending());
  }
}

// Activation under composition: the system's caption is kept off the screen with the redraw
// switched off (only while a show is pending), never with the cover form; without
// composition the cover form lies over the caption.
TEST_F(ProviderCompositionTest, ActivationKeepsTheCaptionWithoutTheCoverForm) {
  TSeenForm* f = NewForm();
  TsSkinProvider* p = ProviderOf(0);
  f->Watched = p;
  struct Row {
    const char* name;
    bool composition;
    bool pending;
    bool redrawOff;
    bool covered;
  } rows[] = {
      {"composition", true, false, false, false},
      {"composition, show pending", true, true, true, false},
      {"no composition", false, false, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DwmLoader() = r.composition ? &ThisProgramAsCompositionLibrary : TDwmLoader([]() -> HMODULE { return nullptr; });
    ResetDwmApiForTests();
    ASSERT_EQ(IsDwmCompositionEnabled(), r.composition);
    Internals(p).AnimPending() = r.pending;
    f->Trace.clear();
    f->CoveredAtActivation = false;
    SendMessageW(f->Handle(), WM_NCACTIVATE, FALSE, 0);
    Internals(p).AnimPending() = false;
    const std::vector<std::pair<UINT, WPARAM>> offAround{
        {WM_SETREDRAW, 0}, {WM_NCACTIVATE, FALSE}, {WM_SETREDRAW, 1}};
    const std::vector<std::pair<UINT, WPARAM>> plain{{WM_NCACTIVATE, FALSE}};
    EXPECT_EQ(f->Trace, r.redrawOff ? offAround : plain);
    EXPECT_EQ(f->CoveredAtActivation, r.covered);
    EXPECT_EQ(Internals(p).CoverForm(), nullptr) << "the cover form stays";
    EXPECT_FALSE(Internals(p).FormActive());
    EXPECT_EQ(Internals(p).RedrawLockCount(), 0);
  }
}

// Shown under composition, the form's frame and children are invalidated (the system may have
// shown an old picture); not while an animation runs or the form is layered (the animation
// or the layered picture shows it).
TEST_F(ProviderCompositionTest, ShowWindowRepaintsTheFrameUnlessAnimatedOrLayered) {
  TSeenForm* f = NewForm();
  HWND wnd = f->Handle();
  struct Row {
    const char* name;
    bool animation;
    bool layered;
    bool invalidated;
  } rows[] = {
      {"plain", false, false, true},
      {"animation running", true, false, false},
      {"layered", false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Pump(20);
    ValidateRect(wnd, nullptr);
    if (r.layered) SetWindowLongW(wnd, GWL_EXSTYLE, GetWindowLongW(wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    AnimationInProgress = r.animation;
    SendMessageW(wnd, WM_SHOWWINDOW, 1, 0);
    AnimationInProgress = false;
    RECT dirty{};
    EXPECT_EQ(GetUpdateRect(wnd, &dirty, FALSE) != FALSE, r.invalidated);
    if (r.layered) SetWindowLongW(wnd, GWL_EXSTYLE, GetWindowLongW(wnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  }
}

// ---------------------------------------------------------------- the skin editor

// A Unix path of the build as the Windows side sees it (Wine maps / to Z:).
std::string WindowsPath(const std::string& p) {
  std::string w = p;
  for (char& c : w)
    if (c == '/') c = '\\';
  return !w.empty() && w[0] == '\\' ? "Z:" + w : w;
}

// The stand-in editor process (tests/skin_forms/tools/skin_editor_tool.cpp).
class EditorProcess {
 public:
  EditorProcess(const std::string& Mode, const std::string& SkinDir) {
    std::string cmd = "\"" + WindowsPath(SKIN_EDITOR_TOOL) + "\" " + Mode + " \"" + SkinDir + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
    for (int i = 0; i < 400 && !wnd_; ++i) {
      Sleep(25);
      wnd_ = FindWindowA(nullptr, kSkinEditorTitle);
    }
  }
  ~EditorProcess() {
    if (wnd_) PostMessageA(wnd_, WM_APP + 3, 0, 0);
    if (pi_.hProcess) {
      if (WaitForSingleObject(pi_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
    // The next test must not find this editor.
    for (int i = 0; i < 200 && FindWindowA(nullptr, kSkinEditorTitle); ++i) Sleep(25);
  }
  HWND Wnd() const { return wnd_; }
  LRESULT Ask(UINT Msg, WPARAM W = 0, LPARAM L = 0) const {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(wnd_, Msg, W, L, SMTO_NORMAL, 30000, &r)) return -2;
    return static_cast<LRESULT>(r);
  }
  LRESULT Handshakes() const { return Ask(WM_APP + 0); }
  HWND Announced() const { return reinterpret_cast<HWND>(Ask(WM_APP + 1)); }
  // Pushes block Kind (see the tool) to Target (nil: the announced form); the push's result.
  LRESULT Push(int Kind, HWND Target = nullptr) const {
    return Ask(WM_APP + 2, static_cast<WPARAM>(Kind), reinterpret_cast<LPARAM>(Target));
  }

 private:
  PROCESS_INFORMATION pi_{};
  HWND wnd_ = nullptr;
};

TEST_F(ProviderMessagesTest, PreviewHandshakeOnceThenLivePushes) {
  qv_test::TempDir dir("pv");
  const std::string skinDir = WindowsPath(dir.Path());
  EditorProcess editor("accept", skinDir);
  ASSERT_NE(editor.Wnd(), nullptr) << "the stand-in editor did not start";
  g_params = {"/acpreview", "x"};

  TSeenForm* main = NewForm();
  EXPECT_EQ(editor.Handshakes(), 1);
  EXPECT_EQ(editor.Announced(), main->Handle());
  EXPECT_EQ(PreviewWnd, main->Handle());
  EXPECT_FALSE(PreviewMode);
  EXPECT_EQ(g_effects.Shows, 0);  // the previewed form shows without the show effect

  // A second form neither announces itself nor takes pushes.
  TSeenForm* other = NewForm(200);
  EXPECT_EQ(editor.Handshakes(), 1);
  EXPECT_EQ(g_effects.Shows, 1);
  EXPECT_EQ(editor.Push(1, other->Handle()), 0);
  EXPECT_EQ(manager->SkinName(), "Snow Leopard");

  // Wrong tag, one byte short: nothing changes.
  for (int kind : {2, 3}) {
    EXPECT_EQ(editor.Push(kind), 0) << kind;
    EXPECT_EQ(manager->SkinName(), "Snow Leopard") << kind;
    EXPECT_EQ(manager->GetSkinIndex("PUSHED"), -1) << kind;
  }
  EXPECT_TRUE(main->Saw(WM_COPYDATA));  // passed on first

  // A valid block changes the form's skin.
  EXPECT_EQ(editor.Push(1), 1);
  EXPECT_EQ(manager->SkinName(), "Live");
  EXPECT_EQ(manager->SkinDirectory(), skinDir);
  EXPECT_GE(manager->GetSkinIndex("PUSHED"), 0);
  EXPECT_FALSE(Internals(ProviderOf(0)).CopyDataBusy());

  // Strings without a zero byte end at their fields: the name takes nothing of the
  // directory, the text nothing beyond the block.
  EXPECT_EQ(editor.Push(5), 1);
  EXPECT_EQ(manager->SkinName(), std::string(128, 'N'));
  EXPECT_EQ(manager->SkinDirectory(), skinDir);
  EXPECT_EQ(editor.Push(6), 1);
  EXPECT_EQ(manager->SkinName(), "Live6");
  EXPECT_GE(manager->GetSkinIndex("PUSHED"), 0);
  // A block one byte longer is taken, its known part only.
  EXPECT_EQ(editor.Push(4), 1);
  EXPECT_EQ(manager->SkinName(), "Live");
  EXPECT_GE(manager->GetSkinIndex("PUSHED"), 0);
}

TEST_F(ProviderMessagesTest, LivePushReachesEveryControlAsASkinChangeByName) {
  qv_test::TempDir dir("full");
  const std::string skinDir = WindowsPath(dir.Path());
  CreateDirectoryA(dir.File("Full").c_str(), nullptr);
  qv_test::TempDir::WriteAll(dir.File("Full") + "\\Options.dat",
                             "[GLOBALINFO]\r\nVERSION=7\r\nCOLOR=12632256\r\n[FORM]\r\nCOLOR=8421504\r\n"
                             "[BUTTON]\r\nCOLOR=255\r\nHOTCOLOR=65280\r\nSTATES=2\r\nFONTCOLOR=16711680\r\n"
                             "[CHECKBOX]\r\nCOLOR=4210816\r\nFONTCOLOR=65535\r\nSTATES=1\r\n");
  EditorProcess editor("accept", skinDir);
  ASSERT_NE(editor.Wnd(), nullptr) << "the stand-in editor did not start";
  g_params = {"/acpreview"};
  TSeenForm* main = NewForm();
  ASSERT_EQ(PreviewWnd, main->Handle());
  auto* button = Create<TsButton>(main);
  button->SetBounds(10, 10, 90, 30);
  button->SetCaption("OK");
  button->SetParent(main);
  auto* check = Create<TsCheckBox>(main);
  check->SetBounds(10, 60, 120, 24);
  check->SetCaption("Alle");
  check->SetParent(main);
  Pump(30);

  struct Look {
    int ButtonIndex, CheckIndex;
    uint32_t ButtonPixel;
  };
  auto look = [&]() -> Look {
    RedrawWindow(main->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(30);
    TBitmap* cache = button->SkinData()->CacheBmp.get();
    GdiFlush();
    const uint32_t px = cache && cache->Width() > 0 ? PixelViewOf(cache).At(cache->Width() / 2, 3) & 0xFFFFFF : 0;
    return {button->SkinData()->SectionIndex, check->SkinData()->SectionIndex, px};
  };

  ASSERT_EQ(editor.Push(7), 1);
  ASSERT_EQ(manager->SkinName(), "Full");
  const Look pushed = look();
  EXPECT_EQ(pushed.ButtonIndex, manager->GetSkinIndex("BUTTON"));
  EXPECT_EQ(pushed.CheckIndex, manager->GetSkinIndex("CHECKBOX"));

  // The same skin set by name: every control looks the same.
  qv_test::UseProjectSkin(manager);
  manager->SetSkinDirectory(skinDir);
  manager->SetSkinName("Full");
  ASSERT_TRUE(manager->SkinReady());
  const Look named = look();
  EXPECT_EQ(pushed.ButtonIndex, named.ButtonIndex);
  EXPECT_EQ(pushed.CheckIndex, named.CheckIndex);
  EXPECT_EQ(pushed.ButtonPixel, named.ButtonPixel);
}

TEST_F(ProviderMessagesTest, PreviewHandshakeGivesUpAfterUnansweredTries) {
  EditorProcess editor("refuse", "c:\\");
  ASSERT_NE(editor.Wnd(), nullptr);
  g_params = {"/acpreview"};
  TSeenForm* f = NewForm();
  EXPECT_EQ(editor.Handshakes(), kPreviewTries);
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_EQ(PreviewWnd, f->Handle());
}

TEST_F(ProviderMessagesTest, NoHandshakeWithoutTheExactParameter) {
  EditorProcess editor("accept", "c:\\");
  ASSERT_NE(editor.Wnd(), nullptr);
  for (const std::vector<std::string>& params :
       {std::vector<std::string>{"/ACPREVIEW"}, std::vector<std::string>{"x", "/acpreview"},
        std::vector<std::string>{}}) {
    g_params = params;
    TSeenForm* f = NewForm();
    EXPECT_EQ(editor.Handshakes(), 0);
    EXPECT_EQ(PreviewWnd, nullptr);
    // Without the handshake no form takes a push.
    EXPECT_EQ(editor.Push(1, f->Handle()), 0);
    EXPECT_EQ(manager->SkinName(), "Snow Leopard");
  }
}

TEST_F(ProviderMessagesTest, NoHandshakeWithoutAnEditor) {
  ASSERT_EQ(FindWindowA(nullptr, kSkinEditorTitle), nullptr);
  g_params = {"/acpreview"};
  TSeenForm* f = NewForm();
  EXPECT_EQ(PreviewWnd, f->Handle());  // the handshake ran once and found nobody
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
}

}  // namespace
}  // namespace qv::skin
