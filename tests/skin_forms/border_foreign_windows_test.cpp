// What the border window and the minimise animation ask of windows that are not theirs: a
// click in the shadow passed to a window of another thread, the taskbar's tool bar asked
// for the application's button. A receiver that hangs costs a bounded wait, never the GUI
// thread; the optional system function the look-up needs is bound by name, not imported.
#include <gtest/gtest.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "forms/border/border_form.h"
#include "forms/animations/minimize_animation_timer.h"
#include "forms/provider/skin_provider.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/system/os_checks.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/project_skin.h"

namespace qv::skin {
namespace {

void Pump(DWORD Milliseconds = 0) { qv_test::PumpMessages(Milliseconds); }

LRESULT CALLBACK PlainProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) { return DefWindowProcW(Wnd, Msg, W, L); }

void RegisterPlain() {
  static bool done = false;
  if (done) return;
  WNDCLASSW c{};
  c.lpfnWndProc = &PlainProc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"QuorvelHungProbe";
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&c);
  done = true;
}

// A window on a thread of its own that stops answering once it is made: the thread waits
// (without handling messages) until the test releases it, or for five seconds at most.
class THungWindow {
 public:
  explicit THungWindow(RECT R) {
    RegisterPlain();
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, R] {
      wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"QuorvelHungProbe", L"", WS_POPUP | WS_VISIBLE, R.left, R.top,
                             R.right - R.left, R.bottom - R.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      SetEvent(ready_);
      releasedInTime_ = WaitForSingleObject(release_, 5000) == WAIT_OBJECT_0;
      DestroyWindow(wnd_);
    });
    WaitForSingleObject(ready_, 5000);
  }
  ~THungWindow() { Release(); }
  HWND Wnd() const { return wnd_; }
  // Lets the thread go on; True when it was still waiting, i.e. the caller came back while
  // the window hung.
  bool Release() {
    if (thread_.joinable()) {
      SetEvent(release_);
      thread_.join();
      CloseHandle(ready_);
      CloseHandle(release_);
    }
    return releasedInTime_;
  }

 private:
  HANDLE ready_ = nullptr, release_ = nullptr;
  std::thread thread_;
  std::atomic<HWND> wnd_{nullptr};
  std::atomic<bool> releasedInTime_{false};
};

// ---------------------------------------------------------------- the shadow

class ShadowClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, 5);
    InitializeClassLibrary();
    InitSkinEngine();
    manager = qv_test::NewProjectSkinManager();
    manager->SetExtendedBorders(true);
    ASSERT_TRUE(manager->ExtendedBorders());
  }
  void TearDown() override {
    if (form) Free(form);
    Free(manager);
    SkinnedForms().clear();
    Pump();
  }
  TsSkinManager* manager = nullptr;
  TForm* form = nullptr;
};

TEST_F(ShadowClickTest, HungWindowBelowTheShadowDoesNotHoldTheClick) {
  form = Create<TForm>(Application);
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(300, 200, 320, 220);
  form->HandleNeeded();
  auto* provider = Create<TsSkinProvider>(form);
  form->Show();
  Pump(30);
  provider->Commands().SyncBorderWindow(true);
  Pump(30);
  ASSERT_NE(provider->BorderForm(), nullptr);
  HWND border = provider->BorderForm()->Handle();
  RECT br{};
  GetWindowRect(border, &br);
  const POINT local{2, (br.bottom - br.top) / 2};
  ASSERT_TRUE(InShadowZone(br.right - br.left, br.bottom - br.top, manager->ShadowMargins(), local));
  THungWindow hung(RECT{br.left - 50, br.top, br.left + 50, br.bottom});
  ASSERT_NE(hung.Wnd(), nullptr);
  SetWindowPos(border, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(border, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(local.x, local.y));
  EXPECT_TRUE(hung.Release()) << "the click came back while the window below still hung";
}

// ---------------------------------------------------------------- the taskbar's tool bar

// A stand-in for the shell's task bar: a tool window of the given class at a fixed place.
HWND MakeTaskBarWindow(const wchar_t* ClassName, WNDPROC Proc) {
  WNDCLASSW c{};
  c.lpfnWndProc = Proc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = ClassName;
  RegisterClassW(&c);  // fails harmlessly once the class is there
  return CreateWindowExW(WS_EX_TOOLWINDOW, ClassName, L"", WS_POPUP, 100, 700, 400, 32, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// A tool bar of three buttons in this process: a separator and a button of another window
// before the application's button at index 2. Items are 40 x 28, 50 pixels apart.
struct TFakeTaskBar {
  static inline HWND app = nullptr;
  static inline HWND other = reinterpret_cast<HWND>(0x1234);
  static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
      case TB_BUTTONCOUNT:
        return 3;
      case TB_GETBUTTON: {
        TBBUTTON b{};
        b.idCommand = static_cast<int>(W);
        b.fsStyle = W == 0 ? BTNS_SEP : BTNS_BUTTON;
        b.dwData = reinterpret_cast<DWORD_PTR>(W == 1 ? &other : &app);
        std::memcpy(reinterpret_cast<void*>(L), &b, sizeof b);
        return TRUE;
      }
      case TB_GETITEMRECT: {
        const RECT r{static_cast<LONG>(W) * 50, 2, static_cast<LONG>(W) * 50 + 40, 30};
        std::memcpy(reinterpret_cast<void*>(L), &r, sizeof r);
        return TRUE;
      }
      default:
        return DefWindowProcW(Wnd, Msg, W, L);
    }
  }
  static HWND Make() { return MakeTaskBarWindow(L"QuorvelFakeTaskBar", &Proc); }
};

TEST(TaskbarButton, FoundAmongTheToolBarsButtons) {
  TFakeTaskBar::app = reinterpret_cast<HWND>(0x5678);
  HWND bar = TFakeTaskBar::Make();
  ASSERT_NE(bar, nullptr);
  RECT r{};
  FindTaskbarButtonRectIn(bar, TFakeTaskBar::app, r);
  EXPECT_EQ(r.left, 100 + 100);
  EXPECT_EQ(r.top, 700 + 2);
  EXPECT_EQ(r.right, 100 + 140);
  EXPECT_EQ(r.bottom, 700 + 30);
  // A window without a button there: nothing.
  FindTaskbarButtonRectIn(bar, reinterpret_cast<HWND>(0x9999), r);
  EXPECT_EQ(r.left, r.right);
  DestroyWindow(bar);
}

TEST(TaskbarButton, HungTaskbarEndsTheLookUpWithNothing) {
  THungWindow hung(RECT{0, 0, 10, 10});
  ASSERT_NE(hung.Wnd(), nullptr);
  RECT r{1, 1, 2, 2};
  FindTaskbarButtonRectIn(hung.Wnd(), reinterpret_cast<HWND>(0x5678), r);
  EXPECT_TRUE(hung.Release()) << "the look-up came back while the shell still hung";
  EXPECT_EQ(r.left, r.right);
}

// A tool bar whose answers cannot be trusted: the count it claims, and buttons that it
// writes out but reports as not handed out. The application's button record is written for
// every index from First on; a refused index writes it and answers FALSE.
struct TLyingTaskBar {
  static inline HWND app = nullptr;
  static inline LRESULT count = 0;
  static inline WPARAM first = 0;
  static inline bool refuse = false;
  static inline int asked = 0;
  static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
      case TB_BUTTONCOUNT:
        return count;
      case TB_GETBUTTON: {
        ++asked;
        TBBUTTON b{};
        b.idCommand = static_cast<int>(W);
        b.fsStyle = W < first ? BTNS_SEP : BTNS_BUTTON;
        b.dwData = reinterpret_cast<DWORD_PTR>(&app);
        std::memcpy(reinterpret_cast<void*>(L), &b, sizeof b);
        return refuse ? FALSE : TRUE;
      }
      case TB_GETITEMRECT: {
        const RECT r{0, 2, 40, 30};
        std::memcpy(reinterpret_cast<void*>(L), &r, sizeof r);
        return TRUE;
      }
      default:
        return DefWindowProcW(Wnd, Msg, W, L);
    }
  }
  static HWND Make() { return MakeTaskBarWindow(L"QuorvelLyingTaskBar", &Proc); }
};

TEST(TaskbarButton, TheShellsAnswersAreBounded) {
  TLyingTaskBar::app = reinterpret_cast<HWND>(0x5678);
  HWND bar = TLyingTaskBar::Make();
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* name;
    LRESULT count;
    WPARAM first;
    bool refuse;
    bool found;
    int maxAsked;
  } cases[] = {
      {"a button among the first ones", 5, 2, false, true, 3},
      {"a count beyond any taskbar: the buttons after the bound are not looked at", LRESULT(0x7FFFFFFF),
       WPARAM(kMaxTaskbarButtons + 10), false, false, kMaxTaskbarButtons},
      {"a button that the bar does not hand out", 5, 0, true, false, 1},
  };
  for (const Case& c : cases) {
    TLyingTaskBar::count = c.count;
    TLyingTaskBar::first = c.first;
    TLyingTaskBar::refuse = c.refuse;
    TLyingTaskBar::asked = 0;
    RECT r{1, 1, 2, 2};
    FindTaskbarButtonRectIn(bar, TLyingTaskBar::app, r);
    EXPECT_EQ(r.left != r.right, c.found) << c.name;
    EXPECT_LE(TLyingTaskBar::asked, c.maxAsked) << c.name;
  }
  DestroyWindow(bar);
}

// ---------------------------------------------------------------- binding by name

// The system function that tells 32-bit processes on 64-bit Windows apart is missing on
// old systems: the engine binds it by name at start-up, and nothing imports it.
TEST(OptionalSystemFunctions, IsWow64ProcessIsNotImported) {
  auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  ASSERT_NE(dir.VirtualAddress, 0u);
  int names = 0;
  for (auto* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    const DWORD thunks = imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk;
    for (auto* t = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + thunks); t->u1.AddressOfData; ++t) {
      if (IMAGE_SNAP_BY_ORDINAL(t->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + t->u1.AddressOfData);
      const std::string name = reinterpret_cast<const char*>(byName->Name);
      ++names;
      EXPECT_NE(name, "IsWow64Process") << reinterpret_cast<const char*>(base + imp->Name);
    }
  }
  EXPECT_GT(names, 10) << "the import table was read";
  // The binding answers for this process and for another handle alike.
  EXPECT_EQ(ProcessIsWow64(GetCurrentProcess()), IsWow64());
}

}  // namespace
}  // namespace qv::skin
