// The skin engine's small Windows glue: the skin directory, the system's version and
// emulation, the caption font, the shell icon, the pumped wait and the error box.
#include <gtest/gtest.h>

#include "gdi/paint/caption_font.h"
#include "gdi/system/error_box.h"
#include "gdi/system/os_checks.h"
#include "gdi/system/pumped_wait.h"
#include "gdi/system/shell_icons.h"
#include "gdi/loading/skin_directory.h"
#include "gui/app/dialogs.h"
#include "gui/forms/forms.h"
#include "gui/messages/utility_window.h"

namespace {

using namespace qv;
using namespace qv::skin;

TEST(SkinDirectory, FoldersAndTheSkinDirectory) {
  std::string app = AppDirectory();
  ASSERT_FALSE(app.empty());
  // The closing backslash is part of the contract: the paths expected below are joined to app
  // without one of their own.
  EXPECT_EQ(app.back(), '\\');
  EXPECT_EQ(ResolveSkinDirectory("c:\\Skins"), "c:\\Skins");
  EXPECT_EQ(ResolveSkinDirectory("Skins"), app + "Skins");
  EXPECT_EQ(ResolveSkinDirectory(".\\Skins"), app + "Skins");
}

TEST(OsChecks, VersionComesFromTheSeam) {
  auto saved = OSVersionSource();
  struct Case {
    // The major number decides before the minor: 10.0 counts as later than 5.1 despite its smaller
    // minor, and 4.9 as earlier despite its larger one.
    DWORD major, minor;
    bool xp;
  } cases[] = {{5, 0, false}, {5, 1, true}, {6, 0, true}, {4, 9, false}, {10, 0, true}};
  for (const Case& c : cases) {
    // Static, so that the lambda can read it without a capture.
    static TOSVersion current;
    current = {kPlatformWin32NT, c.major, c.minor};
    OSVersionSource() = [] { return current; };
    EXPECT_EQ(IsXPOrLater(), c.xp) << c.major << "." << c.minor;
  }
  OSVersionSource() = saved;
}

TEST(OsChecks, NotEmulatedInA64BitProcess) {
  BindWow64Check();
  EXPECT_FALSE(IsWow64());  // a 64-bit process
  EXPECT_FALSE(ProcessIsWow64(nullptr));
  ReleaseWow64Check();
}

TEST(CaptionFont, FromTheSystemsMetrics) {
  EXPECT_NE(GetCaptionFontHeight(), 0);
  HFONT f = CreateCaptionFont();
  EXPECT_NE(f, nullptr);
  DeleteObject(f);
}

TEST(ShellIcons, NoIconForAMissingFile) { EXPECT_EQ(FileIcon("Z:\\no\\such\\file.txt", 0), nullptr); }

TEST(PumpedWait, PostedMessagesAreHandled) {
  InitializeClassLibrary();
  // Static, because a member function of a local class cannot use the automatic variables around
  // it.
  static bool handled = false;
  struct Receiver : TObject {
    HWND wnd = nullptr;
    void Proc(TMessage& m) {
      if (m.Msg == WM_USER + 7) handled = true;
      else m.Result = DefWindowProcA(wnd, m.Msg, m.WParam, m.LParam);
    }
  } receiver;
  receiver.wnd = qv::AllocateHWnd(TWndMethod(&receiver, &Receiver::Proc));
  // Posting only queues the message; the flag is set once WaitProcessing takes it from the queue,
  // which it must do even for a wait of 0.
  PostMessageA(receiver.wnd, WM_USER + 7, 0, 0);
  WaitProcessing(0);
  EXPECT_TRUE(handled);
  // Freed before receiver leaves scope, since the window's procedure is bound to that object.
  qv::DeallocateHWnd(receiver.wnd);
}

TEST(ErrorBox, OneOkButtonWithTheErrorIcon) {
  std::vector<std::string> shown;
  Dialogs().MessageBox = [&](HWND, const std::string& text, const std::string& caption, UINT flags) {
    shown.push_back(caption + "|" + text + "|" + std::to_string(flags & MB_ICONMASK) + "|" +
                    std::to_string(flags & MB_TYPEMASK));
    return IDOK;
  };
  ShowErrorMessage("Kaputt");
  // Reset before the assertion, which may leave the test early: the replacement refers to the
  // local list shown.
  ResetDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Fehler|Kaputt|" + std::to_string(MB_ICONERROR) + "|" + std::to_string(MB_OK));
}

}  // namespace
