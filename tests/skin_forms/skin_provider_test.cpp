#include "forms/provider/skin_change/provider_live_skin.h"
#include "forms/provider/skin_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_theme.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/exceptions.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// A form that records the command sub-commands that reach its own handler.
class TRecordingForm : public TForm {
  QV_CLASS(TRecordingForm)
 public:
  using TForm::TForm;
  std::vector<uint16_t> Commands;
  void WndProc(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD) {
      Commands.push_back(AlphaSubCommand(m));
      m.Result = 77;
      return;
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TRecordingForm, TForm)

class ProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    form = Create<TRecordingForm>(Application);
    form->SetBounds(-3000, -3000, 300, 200);
    form->HandleNeeded();
  }
  void TearDown() override {
    Free(form);
    if (manager) Free(manager);
    SkinnedForms().clear();
  }
  void LoadSkin() {
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  LRESULT Command(uint16_t cmd, LPARAM l = 0) { return form->Perform(SM_ALPHACMD, AlphaWParam(cmd), l); }
  bool Listed() const {
    auto& f = SkinnedForms();
    return std::find(f.begin(), f.end(), form) != f.end();
  }
  TRecordingForm* form = nullptr;
  TsSkinManager* manager = nullptr;
};

TEST_F(ProviderTest, OnlyFormsMayOwnAProvider) {
  auto* owner = Create<TComponent>(nullptr);
  try {
    Create<TsSkinProvider>(owner);
    FAIL() << "no exception";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), kProviderFormsOnly);
  }
  EXPECT_EQ(owner->ComponentCount(), 0);
  Free(owner);
}

TEST_F(ProviderTest, HooksTheFormAndGivesItBack) {
  auto* p = Create<TsSkinProvider>(form);
  EXPECT_TRUE(Listed());
  EXPECT_EQ(QueryProvider(form), static_cast<IacFormProvider*>(p));
  EXPECT_FALSE(Internals(p).Passive());
  EXPECT_EQ(p->SkinData()->SkinSection(), "FORM");
  // The new provider asked the form for an earlier one before hooking it.
  EXPECT_EQ(form->Commands, std::vector<uint16_t>{AC_QUERYPROVIDER});
  form->Commands.clear();
  // A command the engine hands to the provider has no effect.
  QueryProvider(form)->IgnoreCommand(AC_REFRESH);
  EXPECT_TRUE(form->Commands.empty());
  // Messages the provider does not answer still reach the form.
  Command(AC_CHILDWILLPAINT);
  ASSERT_EQ(form->Commands.size(), 1u);
  Free(p);
  EXPECT_FALSE(Listed());
  EXPECT_EQ(Command(AC_QUERYPROVIDER), 77);  // the form's own handler answers again
}

TEST_F(ProviderTest, PlacedProviderReplacesAutoCreatedThirdIsPassive) {
  TsSkinProvider* autoP = TsSkinProvider::CreateAuto(form);
  EXPECT_TRUE(Internals(autoP).AutoCreated());
  EXPECT_EQ(QueryProvider(form), static_cast<IacFormProvider*>(autoP));
  auto* placed = Create<TsSkinProvider>(form);
  EXPECT_FALSE(Internals(placed).Passive());
  EXPECT_EQ(QueryProvider(form), static_cast<IacFormProvider*>(placed));
  EXPECT_EQ(std::count(SkinnedForms().begin(), SkinnedForms().end(), form), 1);
  bool autoStillOwned = false;
  for (int i = 0; i < form->ComponentCount(); ++i) autoStillOwned |= form->Components(i) == autoP;
  EXPECT_FALSE(autoStillOwned);

  auto* third = Create<TsSkinProvider>(form);
  EXPECT_TRUE(Internals(third).Passive());
  EXPECT_EQ(QueryProvider(form), static_cast<IacFormProvider*>(placed));
  // A passive provider's destruction neither unhooks nor removes the form.
  Free(third);
  EXPECT_TRUE(Listed());
  EXPECT_EQ(QueryProvider(form), static_cast<IacFormProvider*>(placed));
  Free(placed);
  EXPECT_FALSE(Listed());
  EXPECT_EQ(Command(AC_QUERYPROVIDER), 77);
}

// A procedure that a later adapter chains in front of the provider.
class TChainProbe : public TObject {
 public:
  TWndMethod next;
  int seen = 0;
  void Proc(TMessage& m) {
    ++seen;
    next(m);
  }
};

TEST_F(ProviderTest, ProcedurePlacedInFrontKeepsItsChain) {
  auto* p = Create<TsSkinProvider>(form);
  TChainProbe chain;
  chain.next = form->WindowProc;
  form->WindowProc = TWndMethod(&chain, &TChainProbe::Proc);
  // The link the chain keeps is a stand-in that outlives the provider, not the provider.
  EXPECT_NE(chain.next.Data(), static_cast<TObject*>(p));
  Free(p);
  // The provider does not write its saved procedure over the one in front of it.
  EXPECT_EQ(form->WindowProc, TWndMethod(&chain, &TChainProbe::Proc));
  // The chain's next link still works after the provider is gone: messages reach the
  // form's own procedure (the test form records the commands it is sent).
  form->Commands.clear();
  form->Perform(SM_ALPHACMD, AlphaWParam(5), 0);
  EXPECT_EQ(chain.seen, 1);
  EXPECT_EQ(form->Commands, (std::vector<uint16_t>{5}));
  form->WindowProc = chain.next;
  form->Commands.clear();
  form->Perform(SM_ALPHACMD, AlphaWParam(6), 0);
  EXPECT_EQ(form->Commands, (std::vector<uint16_t>{6}));
}

TEST_F(ProviderTest, ProcedureInFrontWhenTheFormGoesFirst) {
  // The form is freed with the chain in place: its last messages pass through the chain and
  // the provider's stand-in to the form's own procedure.
  auto* p = Create<TsSkinProvider>(form);
  TChainProbe chain;
  chain.next = form->WindowProc;
  form->WindowProc = TWndMethod(&chain, &TChainProbe::Proc);
  Free(p);
  const int before = chain.seen;
  Free(form);
  form = nullptr;
  EXPECT_GT(chain.seen, before);  // WM_DESTROY and the rest went through
}

TEST_F(ProviderTest, AutoCreatedSetsUpAtTheFirstNonClientMessage) {
  LoadSkin();
  HWND wnd = form->Handle();
  TsSkinProvider* p = TsSkinProvider::CreateAuto(form);
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);  // nothing set up yet
  EXPECT_EQ(Internals(p).ButtonClose().ImageIndex, -1);
  form->Perform(WM_NCHITTEST, 0, 0);
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);
  EXPECT_GE(Internals(p).ButtonClose().ImageIndex, 0);
  Free(p);
}

// What reached the adopted form, in order, and whether its provider was set up when each
// arrived (recorded before the form's procedure runs).
struct TArrival {
  UINT Msg;
  bool SetUp;
};
std::vector<TArrival> g_arrivals;
HWND g_watched = nullptr;
TsSkinProvider* g_watchedProvider = nullptr;
LRESULT CALLBACK WatchArrivals(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && m && m->hwnd == g_watched &&
      (m->message == WM_NCHITTEST || m->message == WM_SETCURSOR || m->message == WM_NCPAINT))
    g_arrivals.push_back({m->message, Internals(g_watchedProvider).ButtonClose().ImageIndex >= 0});
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// A form adopted while it is shown under the mouse hears the mouse before the paint of its
// frame (input comes before paints): its first hit test runs the deferred set-up, so the
// mouse's messages after it (WM_SETCURSOR, the moves, a press) meet a provider that is set
// up.
TEST_F(ProviderTest, AutoCreatedUnderTheMouseIsSetUpBeforeTheMouseReachesIt) {
  LoadSkin();
  HWND wnd = form->Handle();
  form->SetBounds(120, 120, 300, 200);
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  RECT w{};
  GetWindowRect(wnd, &w);
  const POINT over{(w.left + w.right) / 2, (w.top + w.bottom) / 2};
  SetCursorPos(over.x - 4, over.y);
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  g_arrivals.clear();
  g_watched = wnd;
  g_watchedProvider = TsSkinProvider::CreateAuto(form);
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchArrivals, nullptr, GetCurrentThreadId());
  // As the adoption leaves it: the frame invalidated, painted when the queue is empty.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  SetCursorPos(over.x, over.y);
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  UnhookWindowsHookEx(hook);
  g_watched = nullptr;
  std::string order;
  for (const TArrival& a : g_arrivals)
    order += a.Msg == WM_NCHITTEST ? "hit " : a.Msg == WM_SETCURSOR ? "cursor " : "ncpaint ";
  ASSERT_FALSE(g_arrivals.empty()) << "nothing reached the form";
  EXPECT_EQ(g_arrivals.front().Msg, static_cast<UINT>(WM_NCHITTEST)) << "the hit test comes first: " << order;
  for (const TArrival& a : g_arrivals)
    if (a.Msg == WM_SETCURSOR) EXPECT_TRUE(a.SetUp) << "the mouse met a provider not set up: " << order;
  EXPECT_GE(Internals(g_watchedProvider).ButtonClose().ImageIndex, 0);
  Free(g_watchedProvider);
  g_watchedProvider = nullptr;
}

TEST_F(ProviderTest, UnskinnedPassesCommandsButQueries) {
  auto* p = Create<TsSkinProvider>(form);
  ASSERT_FALSE(p->SkinData()->Skinned(true));
  form->Commands.clear();
  EXPECT_EQ(Command(AC_QUERYSKINNED), 1);
  for (uint16_t cmd : {uint16_t(5), uint16_t(13), uint16_t(AC_REFRESH)}) Command(cmd);
  EXPECT_EQ(form->Commands, (std::vector<uint16_t>{5, 13, AC_REFRESH}));
  Free(p);
}

TEST_F(ProviderTest, SkinnedAnswersAndSwallows) {
  LoadSkin();
  auto* p = Create<TsSkinProvider>(form);
  ASSERT_TRUE(p->SkinData()->Skinned(true));
  form->Commands.clear();
  EXPECT_EQ(Command(AC_QUERYSKINNED), 1);
  for (uint16_t cmd : {uint16_t(5), uint16_t(13), uint16_t(AC_SETUPDATING)}) Command(cmd);
  EXPECT_TRUE(form->Commands.empty());
  EXPECT_EQ(Command(AC_GETAPPLICATION), reinterpret_cast<LRESULT>(Application));
  const LRESULT off = Command(AC_GETCLIENTOFFSET);
  const TacFrameLayout l = p->Geometry().FrameLayout();
  EXPECT_EQ(LOWORD(off), l.ClientOffsetX());
  EXPECT_EQ(HIWORD(off), l.ClientOffsetY());
  EXPECT_GT(l.ClientOffsetY(), 0);  // the caption lies above the client area
  Free(p);
}

TEST_F(ProviderTest, SkinSetUpTakesSystemMenuStyleAndGivesItBackOnRemoval) {
  LoadSkin();
  HWND wnd = form->Handle();
  ASSERT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);
  auto* p = Create<TsSkinProvider>(form);
  form->Commands.clear();
  EXPECT_FALSE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);
  EXPECT_TRUE(Internals(p).SysMenuStyleRemoved());
  EXPECT_EQ(form->Color(), manager->GetGlobalColor());
  EXPECT_GE(Internals(p).ButtonClose().ImageIndex, 0);
  EXPECT_EQ(Internals(p).ButtonClose().HitCode, HTCLOSE);
  EXPECT_GE(Internals(p).TitleSkinIndex(), 0);
  // The manager's removal message for this provider's manager.
  Command(AC_SKINREMOVED, reinterpret_cast<LPARAM>(manager));
  EXPECT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_SYSMENU);
  EXPECT_FALSE(Internals(p).SysMenuStyleRemoved());
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_TRUE(form->Commands.empty());
  Free(p);
}

TEST_F(ProviderTest, DrawNonClientAreaOffGivesSystemMenuBack) {
  LoadSkin();
  auto* p = Create<TsSkinProvider>(form);
  p->SetDrawNonClientArea(false);
  EXPECT_TRUE(GetWindowLongW(form->Handle(), GWL_STYLE) & WS_SYSMENU);
  p->SetDrawNonClientArea(true);
  EXPECT_FALSE(GetWindowLongW(form->Handle(), GWL_STYLE) & WS_SYSMENU);
  Free(p);
}

// Switching the frame drawing off gives the window its visual style back: the theme library
// tells the window so with WM_THEMECHANGED.
std::vector<HWND>& ThemeChanged() {
  static std::vector<HWND> log;
  return log;
}
LRESULT CALLBACK ThemeChangeHook(int code, WPARAM w, LPARAM l) {
  const auto* c = reinterpret_cast<const CWPSTRUCT*>(l);
  if (code == HC_ACTION && c->message == WM_THEMECHANGED) ThemeChanged().push_back(c->hwnd);
  return CallNextHookEx(nullptr, code, w, l);
}

TEST_F(ProviderTest, DrawNonClientAreaOffGivesTheVisualStyleBack) {
  ASSERT_NE(SetWindowThemeProc(), nullptr);
  LoadSkin();
  auto* p = Create<TsSkinProvider>(form);
  ThemeChanged().clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &ThemeChangeHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  p->SetDrawNonClientArea(false);
  UnhookWindowsHookEx(hook);
  EXPECT_NE(std::find(ThemeChanged().begin(), ThemeChanged().end(), form->Handle()), ThemeChanged().end());
  ThemeChanged().clear();
  Free(p);
}

TEST_F(ProviderTest, UseGlobalColorFollowsSkin) {
  LoadSkin();
  auto* p = Create<TsSkinProvider>(form);
  p->SetUseGlobalColor(false);
  EXPECT_EQ(form->Color(), clBtnFace);
  p->SetUseGlobalColor(true);
  EXPECT_EQ(form->Color(), manager->GetGlobalColor());
  p->SkinData()->SetCustomColor(true);
  p->SetUseGlobalColor(true);
  EXPECT_EQ(form->Color(), clBtnFace);
  Free(p);
}

TEST_F(ProviderTest, PublishedDefaults) {
  auto* p = Create<TsSkinProvider>(form);
  EXPECT_TRUE(p->AllowExtBorders());
  EXPECT_TRUE(p->AllowBlendOnMoving());
  EXPECT_EQ(p->CaptionAlignment(), taLeftJustify);
  EXPECT_TRUE(p->DrawNonClientArea());
  EXPECT_EQ(p->GripMode(), gmNone);
  EXPECT_FALSE(p->MakeSkinMenu());
  EXPECT_EQ(p->ResizeMode(), rmStandard);
  EXPECT_FALSE(p->ScreenSnap());
  EXPECT_EQ(p->SnapBuffer(), 10);
  EXPECT_TRUE(p->ShowAppIcon());
  EXPECT_TRUE(p->UseGlobalColor());
  EXPECT_EQ(Internals(p).TitleSkinName(), "FORMTITLE");
  p->SetTitleSkin("DIALOG");
  EXPECT_EQ(Internals(p).TitleSkinName(), "DIALOG");
  EXPECT_EQ(p->TitleButtons()->Owner(), p);
  const TClassInfo& ci = TsSkinProvider::StaticClass();
  for (const char* name : {"AddedTitle", "AllowExtBorders", "CaptionAlignment", "DrawNonClientArea", "SkinData",
                           "GripMode", "MenuLineSkin", "SnapBuffer", "TitleButtons", "TitleIcon", "TitleSkin",
                           "UseGlobalColor", "OnAfterAnimation", "OnExtHitTest", "OnSkinItem"})
    EXPECT_NE(ci.FindProp(name), nullptr) << name;
  Free(p);
}

TEST(ProviderPreview, FirstParameterExactly) {
  const struct {
    std::vector<std::string> params;
    bool preview;
  } cases[] = {{{}, false}, {{"/acpreview"}, true}, {{"/ACPREVIEW"}, false}, {{"x", "/acpreview"}, false}};
  InitializeClassLibrary();
  InitSkinEngine();
  auto* form = Create<TForm>(Application);
  static std::vector<std::string> current;
  auto saved = ProviderParamsSource();
  ProviderParamsSource() = [] { return current; };
  for (const auto& c : cases) {
    current = c.params;
    PreviewMode = !c.preview;
    auto* p = Create<TsSkinProvider>(form);
    EXPECT_EQ(PreviewMode, c.preview);
    Free(p);
  }
  ProviderParamsSource() = saved;
  PreviewMode = false;
  Free(form);
  SkinnedForms().clear();
}

}  // namespace
}  // namespace qv::skin
