// The skin provider's set-up and state on real forms: the set-up after the layout was read
// (composition transitions, the system menu), the deferred set-up of a provider made for an
// adopted form, a floating form's scroll adapter, a refused close under the hide effect and
// the plain labels after the skin is removed. The composition library is stood in for by
// functions of this test program, found by name as the system's would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/alpha_commands.h"
#include "forms/animations/form_animations.h"
#include "forms/animations/minimize_animation.h"
#include "gdi/layered/layered_windows.h"
#include "forms/border/border_form.h"
#include "forms/controls/skinned_push_button.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"
#include "gui/messages/messages.h"
#include "rtl/os_version.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"
#include "windows/base/adapter_base.h"
#include "windows/adoption/window_adapters.h"

namespace {

// What the stand-in composition library was asked.
struct DwmCall {
  HWND Wnd;
  DWORD Attribute;
  BOOL Value;
};
std::vector<DwmCall> g_dwmAttributes;
std::vector<HWND> g_dwmIconic;

}  // namespace

// The stand-in composition library: composition on, the calls written down.
extern "C" __declspec(dllexport) HRESULT WINAPI DwmIsCompositionEnabled(BOOL* Enabled) {
  if (Enabled) *Enabled = TRUE;
  return S_OK;
}
extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND Wnd, DWORD Attribute, LPCVOID Value,
                                                                      DWORD Size) {
  BOOL v = FALSE;
  if (Value && Size == sizeof(BOOL)) v = *static_cast<const BOOL*>(Value);
  g_dwmAttributes.push_back(DwmCall{Wnd, Attribute, v});
  return S_OK;
}
extern "C" __declspec(dllexport) HRESULT WINAPI DwmInvalidateIconicBitmaps(HWND Wnd) {
  g_dwmIconic.push_back(Wnd);
  return S_OK;
}

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

// This program as the composition library (counted, so that its release balances).
HMODULE ThisProgramAsDwm() {
  HMODULE m = nullptr;
  GetModuleHandleExW(0, nullptr, &m);
  return m;
}

// A probe placed in front of the provider: sees each message before the provider does.
struct TFrontProbe : TObject {
  TWndMethod Next;
  TsSkinProvider* Provider = nullptr;
  std::vector<uint16_t> Commands;
  bool AdapterAtRefresh = true;
  std::vector<UINT> Seen;
  void Proc(TMessage& m) {
    Seen.push_back(m.Msg);
    if (m.Msg == SM_ALPHACMD) {
      Commands.push_back(AlphaSubCommand(m));
      if (AlphaSubCommand(m) == AC_REFRESH && Provider) AdapterAtRefresh = Internals(Provider).ScrollAdapter() != nullptr;
    }
    Next(m);
  }
};

class ProviderLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    g_dwmAttributes.clear();
    g_dwmIconic.clear();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    for (TForm* f : forms) Free(f);
    Free(manager);
    SkinnedForms().clear();
    OSVersionSource() = savedVersion;
    DwmLoader() = savedLoader;
    ResetDwmApiForTests();
    ProviderFactories() = savedFactories;
    Pump();
  }
  TForm* NewForm(bool Show) {
    auto* f = Create<TForm>(Application);
    forms.push_back(f);
    f->SetBorderStyle(bsSizeable);
    f->SetBounds(160, 150, 320, 220);
    f->HandleNeeded();
    if (Show) {
      Create<TsSkinProvider>(f);
      f->Show();
      Pump(30);
    }
    return f;
  }
  // A shown skinned form with a one-item menu line.
  TForm* NewFormWithMenuLine() {
    TForm* f = NewForm(false);
    auto* menu = Create<TMainMenu>(f);
    auto* item = Create<TMenuItem>(f);
    item->SetCaption("Datei");
    menu->Items()->Add(item);
    f->SetMenu(menu);
    Create<TsSkinProvider>(f);
    f->Show();
    Pump(30);
    return f;
  }
  static TsSkinProvider* ProviderOf(TForm* f) {
    for (int i = 0; i < f->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TsSkinProvider*>(f->Components(i))) return p;
    return nullptr;
  }
  // The composition library from now on: this program's stand-in on a system of version 6.
  void UseStandInDwm() {
    OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 6, 1}; };
    DwmLoader() = &ThisProgramAsDwm;
    ResetDwmApiForTests();
  }

  TsSkinManager* manager = nullptr;
  std::vector<TForm*> forms;
  TOSVersion (*savedVersion)() = OSVersionSource();
  TDwmLoader savedLoader = DwmLoader();
  TacProviderFactories savedFactories = ProviderFactories();
};

TEST_F(ProviderLifecycleTest, InitAfterLoadTurnsTransitionsOffAndSyncsTheSystemMenu) {
  TForm* f = NewForm(false);
  auto* p = Create<TsSkinProvider>(f);
  auto* sys = dynamic_cast<TsSystemMenu*>(p->SystemMenu);
  ASSERT_NE(sys, nullptr) << "the skin was set up with the form's window";
  ASSERT_NE(sys->ItemMove, nullptr);
  // The menu made earlier no longer fits the form (a restored form can be moved).
  sys->ItemMove->SetEnabled(false);
  UseStandInDwm();
  Internals(p).InitAfterLoad();
  EXPECT_TRUE(sys->ItemMove->Enabled()) << "the system menu follows the form again";
  bool off = false;
  for (const DwmCall& c : g_dwmAttributes) off |= c.Wnd == f->Handle() && c.Attribute == 3 && c.Value == TRUE;
  EXPECT_TRUE(off) << "the system's transitions were not switched off for the form";
}

TEST_F(ProviderLifecycleTest, MinimiseStartInvalidatesTheThumbnailsInEveryCase) {
  TForm* f = NewForm(true);
  TsSkinProvider* p = ProviderOf(f);
  UseStandInDwm();
  LoadDwmApi();
  TacMinimizing* minimizing = manager->AnimEffects()->Minimizing();
  // The effect off: no animation, the thumbnails still go.
  minimizing->SetActive(false);
  StartMinimizeAnimation(p);
  EXPECT_EQ(Internals(p).AnimTimer(), nullptr);
  EXPECT_EQ(g_dwmIconic, std::vector<HWND>{f->Handle()});
  // A minimise already running: the same.
  minimizing->SetActive(true);
  Internals(p).StateFlags() |= kMinimizing;
  g_dwmIconic.clear();
  StartMinimizeAnimation(p);
  EXPECT_EQ(Internals(p).AnimTimer(), nullptr);
  EXPECT_EQ(g_dwmIconic, std::vector<HWND>{f->Handle()});
  Internals(p).StateFlags() &= ~kMinimizing;
}

TEST_F(ProviderLifecycleTest, AutoCreatedProviderIsSetUpOnceByItsFirstMessage) {
  const struct {
    UINT Msg;
    WPARAM W;
  } rows[] = {{WM_NCHITTEST, 0}, {WM_NCPAINT, 1}, {CM_VISIBLECHANGED, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Msg);
    TForm* f = NewForm(false);
    TsSkinProvider* autoP = TsSkinProvider::CreateAuto(f);
    EXPECT_EQ(autoP->SystemMenu, nullptr) << "the set-up waits";
    f->Perform(r.Msg, r.W, 0);
    EXPECT_NE(autoP->SystemMenu, nullptr) << "set up by the message";
    EXPECT_FALSE(Internals(autoP).AutoCreated());
    // Set up like a placed provider: one placed now gives way instead of replacing it.
    auto* placed = Create<TsSkinProvider>(f);
    EXPECT_TRUE(Internals(placed).Passive());
    EXPECT_EQ(reinterpret_cast<IacFormProvider*>(f->Perform(SM_ALPHACMD, AlphaWParam(AC_QUERYPROVIDER), 0)),
              static_cast<IacFormProvider*>(autoP));
  }
}

TEST_F(ProviderLifecycleTest, FloatingFormGetsANewScrollAdapterAfterTheOldIsFreed) {
  InitWindowAdapters();  // the skinned scroll bars
  TForm* f = NewForm(false);
  f->SetAutoScroll(true);
  auto* p = Create<TsSkinProvider>(f);
  f->Show();
  Pump(30);
  Internals(p).CheckScrollAdapter();
  ASSERT_NE(Internals(p).ScrollAdapter(), nullptr);
  TFrontProbe probe;
  probe.Provider = p;
  probe.Next = f->WindowProc;
  f->WindowProc = TWndMethod(&probe, &TFrontProbe::Proc);
  f->Perform(CM_FLOAT, 0, 0);
  f->WindowProc = probe.Next;
  EXPECT_NE(std::find(probe.Commands.begin(), probe.Commands.end(), AC_REFRESH), probe.Commands.end());
  EXPECT_FALSE(probe.AdapterAtRefresh) << "the old window's adapter was still there at the refresh";
  EXPECT_NE(Internals(p).ScrollAdapter(), nullptr) << "the refresh made a new one";
}

// The watch a handler takes before calling out answers afterwards for what is still there;
// once the provider is freed it answers no to everything without reading the provider.
TEST_F(ProviderLifecycleTest, CallOutWatchAnswersForWhatIsStillThere) {
  TForm* f = NewForm(true);
  TForm* other = NewForm(true);
  TsSkinProvider* p = ProviderOf(f);
  ASSERT_NE(p, nullptr);
  const auto watch = Internals(p).CallOutWatch();
  EXPECT_TRUE(watch.Provider());
  EXPECT_TRUE(watch.Form());
  EXPECT_TRUE(watch.Window());
  EXPECT_TRUE(watch.Serves(f->Handle()));
  EXPECT_FALSE(watch.Serves(other->Handle())) << "another form's window is served by another provider";
  EXPECT_FALSE(watch.Serves(nullptr));
  Free(p);
  EXPECT_TRUE(IsWindow(f->Handle()));
  EXPECT_FALSE(watch.Provider());
  EXPECT_FALSE(watch.Form());
  EXPECT_FALSE(watch.Window());
  EXPECT_FALSE(watch.Serves(f->Handle())) << "the form's window no longer has this provider";
}

TEST_F(ProviderLifecycleTest, RefusedCloseLeavesTheFormUnmarked) {
  TacFormHide* hide = manager->AnimEffects()->FormHide();
  hide->SetActive(true);
  hide->SetTime(100);
  TForm* f = NewForm(true);
  TsSkinProvider* p = ProviderOf(f);
  struct Refuse : TObject {
    void Query(TObject*, bool& CanClose) { CanClose = false; }
  } refuse;
  f->OnCloseQuery = {&refuse, &Refuse::Query};
  SendMessageW(f->Handle(), WM_CLOSE, 0, 0);
  Pump(20);
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_FALSE(Internals(p).StateFlags() & kHiddenByEffect) << "a form that stays is not hidden by the effect";
  f->OnCloseQuery = {};
  hide->SetTime(0);
}

TEST_F(ProviderLifecycleTest, SkinRemovalGivesPlainLabelsInTheSkinsColourTheWindowText) {
  // No control adapter: nothing else gives the labels their colours back.
  ProviderFactories().CreateCtrlAdapter = nullptr;
  TForm* f = NewForm(true);
  const TColor skinColour = manager->GetGlobalFontColor();
  ASSERT_NE(skinColour, clWindowText);
  auto* left = Create<TLabel>(f);  // as the skin coloured it
  left->SetParent(f);
  left->Font()->SetColor(skinColour);
  auto* own = Create<TLabel>(f);  // the program's own colour
  own->SetParent(f);
  own->Font()->SetColor(clRed);
  manager->SetActive(false);
  Pump(20);
  EXPECT_EQ(left->Font()->Color(), clWindowText);
  EXPECT_EQ(own->Font()->Color(), clRed);
}

TEST_F(ProviderLifecycleTest, MenuLineIsRebuiltWhenRemeasured) {
  TForm* f = NewFormWithMenuLine();
  TsSkinProvider* p = ProviderOf(f);
  TFrontProbe probe;
  probe.Next = f->WindowProc;
  f->WindowProc = TWndMethod(&probe, &TFrontProbe::Proc);
  EXPECT_TRUE(Internals(p).RemeasureMenuLine());
  f->WindowProc = probe.Next;
  // The item's own change notification with a rebuild: the form hears that its menu changed.
  EXPECT_NE(std::find(probe.Seen.begin(), probe.Seen.end(), CM_MENUCHANGED), probe.Seen.end());
}

// The measuring is guarded by the push buttons' forced pressed look: while that is set it
// does nothing, and it holds the flag for its own call (a button painted meanwhile looks
// pressed), letting it go afterwards.
TEST_F(ProviderLifecycleTest, RemeasuringTheMenuLineHoldsThePressedLookAndWaitsForIt) {
  TForm* f = NewFormWithMenuLine();
  TsSkinProvider* p = ProviderOf(f);
  struct TFlagProbe : TFrontProbe {
    std::vector<bool> Forced;
    void Proc(TMessage& m) {
      if (m.Msg == CM_MENUCHANGED) Forced.push_back(PressedLookForced);
      TFrontProbe::Proc(m);
    }
  } probe;
  probe.Next = f->WindowProc;
  f->WindowProc = TWndMethod(&probe, &TFlagProbe::Proc);
  PressedLookForced = true;
  EXPECT_FALSE(Internals(p).RemeasureMenuLine());
  EXPECT_TRUE(PressedLookForced);
  EXPECT_TRUE(probe.Forced.empty()) << "measured while the flag was set";
  PressedLookForced = false;
  EXPECT_TRUE(Internals(p).RemeasureMenuLine());
  EXPECT_FALSE(PressedLookForced);
  f->WindowProc = probe.Next;
  ASSERT_FALSE(probe.Forced.empty());
  EXPECT_TRUE(probe.Forced.front()) << "the flag was not held during the call";
}

}  // namespace
}  // namespace qv::skin
