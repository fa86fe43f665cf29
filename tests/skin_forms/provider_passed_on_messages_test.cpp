// What a skinned form does after it passed a window message on to the form's own handler:
// the handler may free the provider (nothing of it is touched afterwards), and the rows of
// WM_SHOWWINDOW that depend on the form's place (a form on a parent, the main form opened
// with its owner).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "rtl/exceptions.h"
#include "support/message_pump.h"
#include "support/project_skin.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

bool LayeredOn() { return true; }

// A provider whose memory is filled with a pattern when it is freed and never given back:
// whatever reads it afterwards finds pointers that point nowhere and flags that are off.
class TPoisonedProvider : public TsSkinProvider {
 public:
  using TsSkinProvider::TsSkinProvider;
  static void operator delete(void* p, std::size_t n) { std::memset(p, 0x5D, n); }
};

// A form that frees its provider in its own handler of one message, then handles the
// message as any form does.
class TProviderFreeingForm : public TForm {
  QV_CLASS(TProviderFreeingForm)
 public:
  using TForm::TForm;
  UINT FreeOn = 0;
  TsSkinProvider* Provider = nullptr;
  bool Freed = false;
  void WndProc(TMessage& m) override {
    if (m.Msg == FreeOn && Provider) {
      TsSkinProvider* p = Provider;
      Provider = nullptr;
      Free(p);
      Freed = true;
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TProviderFreeingForm, TForm)

// Access faults seen while a case runs: the system swallows a fault inside a window
// procedure that it called back from SetWindowPos and similar calls, so a read of the freed
// provider would go unnoticed there.
LONG g_accessFaults = 0;
LONG CALLBACK CountAccessFaults(EXCEPTION_POINTERS* Info) {
  if (Info && Info->ExceptionRecord && Info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION)
    InterlockedIncrement(&g_accessFaults);
  return EXCEPTION_CONTINUE_SEARCH;
}

struct FreeingCase {
  const char* Name;
  UINT Msg;
};

// The project's skin with layered windows on, for tests of one form of class F taking the
// cases of Case.
template <class Case, class F>
class SkinnedFormParamTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    savedLayered = LayeredWindowsSource();
    LayeredWindowsSource() = &LayeredOn;
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    Free(form);
    Free(manager);
    SkinnedForms().clear();
    LayeredWindowsSource() = savedLayered;
    Pump();
  }
  // A sizeable form with the caption "Vorher", its window made.
  void MakeForm() {
    form = Create<F>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(150, 150, 320, 220);
    form->SetCaption("Vorher");
    form->HandleNeeded();
  }

  TsSkinManager* manager = nullptr;
  F* form = nullptr;
  TLayeredWindowsSource savedLayered = nullptr;
};

class ProviderFreedByTheFormTest : public SkinnedFormParamTest<FreeingCase, TProviderFreeingForm> {
 protected:
  void SetUp() override {
    SkinnedFormParamTest::SetUp();
    if (HasFatalFailure()) return;
    g_accessFaults = 0;
    faultWatch = AddVectoredExceptionHandler(1, &CountAccessFaults);
  }
  void TearDown() override {
    if (faultWatch) RemoveVectoredExceptionHandler(faultWatch);
    SkinnedFormParamTest::TearDown();
  }

  PVOID faultWatch = nullptr;
};

TEST_P(ProviderFreedByTheFormTest, NothingOfTheProviderIsTouchedAfterwards) {
  const FreeingCase& c = GetParam();
  MakeForm();
  form->Provider = Create<TPoisonedProvider>(form);
  form->Show();
  Pump(30);
  const HWND wnd = form->Handle();
  ASSERT_TRUE(IsWindowVisible(wnd));
  form->FreeOn = c.Msg;

  HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  char block[16] = "Block";
  COPYDATASTRUCT data{7, sizeof(block), block};
  CREATESTRUCTW create{};
  create.lpszName = L"Vorher";
  create.cx = 320;
  create.cy = 220;
  switch (c.Msg) {
    case WM_SIZE:
      SendMessageW(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 180));
      break;
    case WM_WINDOWPOSCHANGED:
      SetWindowPos(wnd, nullptr, 170, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case WM_SHOWWINDOW:
      SendMessageW(wnd, WM_SHOWWINDOW, 1, 0);
      break;
    case WM_NCACTIVATE:
      SendMessageW(wnd, WM_NCACTIVATE, 0, 0);
      break;
    case WM_SETTEXT:
      SendMessageW(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Nachher"));
      break;
    case WM_SETICON:
      SendMessageW(wnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
      break;
    case WM_COPYDATA:
      SendMessageW(wnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
      break;
    case WM_NCCREATE:
      SendMessageW(wnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));
      break;
  }
  ASSERT_TRUE(form->Freed) << "the message reached the form's own handler";
  EXPECT_EQ(g_accessFaults, 0) << "the freed provider was read";
  // The form goes on as an unskinned form.
  EXPECT_TRUE(IsWindow(wnd));
  EXPECT_EQ(SendOwnMessage(wnd, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 0);
  SendMessageW(wnd, WM_NCPAINT, 1, 0);
  RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump(20);
  EXPECT_TRUE(IsWindowVisible(wnd));
}

INSTANTIATE_TEST_SUITE_P(
    PassedOnMessages, ProviderFreedByTheFormTest,
    ::testing::Values(FreeingCase{"Size", WM_SIZE}, FreeingCase{"PositionChanged", WM_WINDOWPOSCHANGED},
                      FreeingCase{"ShowWindow", WM_SHOWWINDOW}, FreeingCase{"NcActivate", WM_NCACTIVATE},
                      FreeingCase{"SetText", WM_SETTEXT}, FreeingCase{"SetIcon", WM_SETICON},
                      FreeingCase{"CopyData", WM_COPYDATA}, FreeingCase{"NcCreate", WM_NCCREATE}),
    [](const ::testing::TestParamInfo<FreeingCase>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- a raising form handler

// A form whose own handler of one message raises, as any handler of the class library may;
// it notes what the provider had done to the window when the message reached it.
class TRaisingForm : public TForm {
  QV_CLASS(TRaisingForm)
 public:
  using TForm::TForm;
  UINT RaiseOn = 0;
  TsSkinProvider* Watched = nullptr;
  bool Raised = false, CoveredAtRaise = false, DrawingAtRaise = true;
  void WndProc(TMessage& m) override {
    if (m.Msg == RaiseOn) {
      RaiseOn = 0;
      Raised = true;
      CoveredAtRaise = Watched && Internals(Watched).CoverForm() != nullptr;
      DrawingAtRaise = IsWindowVisible(Handle()) != FALSE;
      throw EAbort("Abbruch im Formular");
    }
    TForm::WndProc(m);
  }
};
QV_SIMPLE_CLASS(TRaisingForm, TForm)

struct RaisingCase {
  const char* Name;
  UINT Msg;
  bool AnimationPending;  // NcActivate: drawing off instead of the cover form
  bool Covers;            // what the provider does around the form's handler
};

class ProviderRaisingFormTest : public SkinnedFormParamTest<RaisingCase, TRaisingForm> {};

// The cover form goes and drawing comes back however the form's handler ends; the
// exception goes on to the caller, and the next change of the same kind works.
TEST_P(ProviderRaisingFormTest, CoverAndDrawingAreUndoneWhenTheFormsHandlerRaises) {
  const RaisingCase& c = GetParam();
  MakeForm();
  TsSkinProvider* p = Create<TsSkinProvider>(form);
  form->Watched = p;
  form->Show();
  Pump(30);
  const HWND wnd = form->Handle();
  ASSERT_TRUE(IsWindowVisible(wnd));
  HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  auto send = [&] {
    switch (c.Msg) {
      case WM_NCACTIVATE:
        form->Perform(WM_NCACTIVATE, 0, 0);
        break;
      case WM_SETTEXT:
        form->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Nachher"));
        break;
      case WM_SETICON:
        form->Perform(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        break;
    }
  };
  Internals(p).AnimPending() = c.AnimationPending;
  form->RaiseOn = c.Msg;
  EXPECT_THROW(send(), EAbort);
  Internals(p).AnimPending() = false;
  ASSERT_TRUE(form->Raised);
  ASSERT_EQ(form->CoveredAtRaise, c.Covers) << "the provider's work around the handler";
  ASSERT_EQ(form->DrawingAtRaise, c.Covers);
  EXPECT_EQ(Internals(p).CoverForm(), nullptr) << "the cover form stays over the caption";
  EXPECT_TRUE(IsWindowVisible(wnd)) << "drawing stays off";
  EXPECT_EQ(Internals(p).StateFlags() & kInNCActivate, 0u) << "the provider stays inside the activation";
  // The next one goes through as usual.
  EXPECT_NO_THROW(send());
  EXPECT_EQ(Internals(p).CoverForm(), nullptr);
  EXPECT_TRUE(IsWindowVisible(wnd));
}

INSTANTIATE_TEST_SUITE_P(
    CaptionChanges, ProviderRaisingFormTest,
    ::testing::Values(RaisingCase{"NcActivateCovered", WM_NCACTIVATE, false, true},
                      RaisingCase{"NcActivateDrawingOff", WM_NCACTIVATE, true, false},
                      RaisingCase{"SetText", WM_SETTEXT, false, true},
                      RaisingCase{"SetIcon", WM_SETICON, false, false}),
    [](const ::testing::TestParamInfo<RaisingCase>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------- WM_SHOWWINDOW rows

class ShowWindowRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    savedLayered = LayeredWindowsSource();
    LayeredWindowsSource() = &LayeredOn;
    savedAdopt = ForeignHooks().AdoptWindow;
    ForeignHooks().AdoptWindow = &RecordAdopt;
    Adopted().clear();
    manager = qv_test::NewProjectSkinManager();
    ASSERT_TRUE(manager->SkinReady());
  }
  void TearDown() override {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) Free(*it);
    Free(manager);
    if (app) {
      Application = savedApp;
      Free(app);
    }
    SkinnedForms().clear();
    ForeignHooks().AdoptWindow = savedAdopt;
    LayeredWindowsSource() = savedLayered;
    Pump();
  }
  static std::vector<HWND>& Adopted() {
    static std::vector<HWND> list;
    return list;
  }
  static bool RecordAdopt(HWND Wnd, CREATESTRUCTA*) {
    Adopted().push_back(Wnd);
    return false;
  }

  TsSkinManager* manager = nullptr;
  std::vector<TForm*> forms;
  TApplication* app = nullptr;
  TApplication* savedApp = nullptr;
  TLayeredWindowsSource savedLayered = nullptr;
  bool (*savedAdopt)(HWND, CREATESTRUCTA*) = nullptr;
};

// A form placed on another form takes its background from that parent: a show makes it ask
// again (the plain-colour state bit goes, the cache is rebuilt). A form of its own keeps both.
TEST_F(ShowWindowRowsTest, ParentedFormAsksForItsBackgroundAgainOnShow) {
  auto* host = Create<TForm>(Application);
  forms.push_back(host);
  host->SetBounds(100, 100, 420, 320);
  host->Show();
  struct Row {
    const char* Name;
    bool Parented;
    WPARAM Show;
    bool Renewed;
  };
  for (const Row& r : {Row{"on a parent, shown", true, 1, true}, Row{"on a parent, hidden", true, 0, false},
                       Row{"own window, shown", false, 1, false}}) {
    SCOPED_TRACE(r.Name);
    auto* f = Create<TForm>(Application);
    forms.push_back(f);
    f->SetBorderStyle(bsNone);
    f->SetBounds(10, 10, 200, 150);
    if (r.Parented) f->SetParent(host);
    f->HandleNeeded();
    TsSkinProvider* p = Create<TsSkinProvider>(f);
    f->Show();
    Pump(30);
    ASSERT_EQ(SendOwnMessage(f->Handle(), SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
    p->SkinData()->SkinState |= 1;
    p->SkinData()->BgDirty = false;
    SendMessageW(f->Handle(), WM_SHOWWINDOW, r.Show, 0);
    EXPECT_EQ((p->SkinData()->SkinState & 1) == 0, r.Renewed);
    if (r.Renewed) {
      EXPECT_TRUE(p->SkinData()->BgDirty);
    }
  }
}

// The main form coming back with its owner (SW_PARENTOPENING) while the minimise animation
// is on is passed on and nothing more: an MDI parent then leaves its children alone. Any
// other show adopts the children that have no skin of their own.
TEST_F(ShowWindowRowsTest, MainFormOpenedWithItsOwnerOnlyPassesTheShowOn) {
  savedApp = Application;
  app = new TApplication(nullptr);
  Application = app;
  struct TMDIMainForm : TForm {
    explicit TMDIMainForm(TComponent* Owner) : TForm(Owner) { SetFormStyle(fsMDIForm); }
  };
  TMDIMainForm* main = nullptr;
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetBounds(80, 80, 480, 360);
  main->HandleNeeded();
  Create<TsSkinProvider>(main);
  main->Show();
  Pump(30);
  auto* child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(10, 10, 200, 150);
  child->Show();
  Pump(30);
  ASSERT_TRUE(child->HandleAllocated());
  ASSERT_EQ(SendOwnMessage(child->Handle(), SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 0);
  struct Row {
    const char* Name;
    bool Minimizing;
    LPARAM Status;
    bool Adopts;
  };
  for (const Row& r : {Row{"opened with the owner, minimise animation on", true, SW_PARENTOPENING, false},
                       Row{"opened with the owner, minimise animation off", false, SW_PARENTOPENING, true},
                       Row{"plain show", true, 0, true}}) {
    SCOPED_TRACE(r.Name);
    manager->AnimEffects()->Minimizing()->SetActive(r.Minimizing);
    Adopted().clear();
    SendMessageW(main->Handle(), WM_SHOWWINDOW, 1, r.Status);
    const bool adopted = !Adopted().empty() && Adopted().front() == child->Handle();
    EXPECT_EQ(adopted, r.Adopts);
  }
}

}  // namespace
}  // namespace qv::skin
