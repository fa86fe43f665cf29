// The skin library's Windows-side utilities: properties by name, paths, system settings.
#include <gtest/gtest.h>

#include "gdi/skin_utils_win.h"
#include "gui/check_box.h"
#include "gui/forms.h"
#include "gui/utility_window.h"

namespace {

using namespace qv;
using namespace qv::skin;

// Property names match without regard to case, and a null object simply has no properties.
TEST(SkinUtilsWin, PublishedPropertiesByName) {
  InitializeClassLibrary();
  auto* box = Create<TCheckBox>(nullptr);
  EXPECT_TRUE(PropertyExists(box, "Checked"));
  EXPECT_TRUE(PropertyExists(box, "checked"));
  EXPECT_FALSE(PropertyExists(box, "NoSuchThing"));
  EXPECT_FALSE(PropertyExists(nullptr, "Checked"));
  EXPECT_EQ(OrdPropValue(box, "Checked"), 0);
  AssignOrdProp(box, "Checked", 1);
  EXPECT_TRUE(box->Checked());
  // A missing property reads as -1, which stays distinct from the 0 of an unchecked box.
  EXPECT_EQ(OrdPropValue(box, "Missing"), -1);
  AssignOrdProp(box, "Missing", 5);  // harmless
  EXPECT_EQ(ObjectPropValue(box, "Font"), box->Font());
  // The property exists but holds no object, so the answer is null, not its ordinal cast to a
  // pointer.
  EXPECT_EQ(ObjectPropValue(box, "Checked"), nullptr);
  Free(box);
}

TEST(SkinUtilsWin, SetPropertiesThroughTheirTextForm) {
  InitializeClassLibrary();
  auto* form = Create<TForm>(nullptr);
  form->SetBorderIcons(biSystemMenu | biMaximize);
  const TPropInfo* p = form->ClassType().FindProp("BorderIcons");
  ASSERT_TRUE(p);
  // The text form joins the element names with commas, without brackets or spaces.
  EXPECT_EQ(SetPropText(*p, form->BorderIcons()), "biSystemMenu,biMaximize");
  EXPECT_TRUE(SetPropContains(form, "BorderIcons", "biMaximize"));
  EXPECT_FALSE(SetPropContains(form, "BorderIcons", "bimaximize"));  // case-sensitive
  EXPECT_FALSE(SetPropContains(form, "BorderIcons", "biMinimize"));
  ChangeSetPropElement(form, "BorderIcons", "biMinimize", true);
  EXPECT_EQ(form->BorderIcons(), uint32_t(biSystemMenu | biMinimize | biMaximize));
  ChangeSetPropElement(form, "BorderIcons", "biMinimize", true);  // already there
  EXPECT_EQ(form->BorderIcons(), uint32_t(biSystemMenu | biMinimize | biMaximize));
  struct Case {
    const char* element;
    uint32_t expected;
  } removals[] = {{"biSystemMenu", biMinimize | biMaximize},
                  {"biMaximize", biMinimize},
                  {"biMinimize", 0},  // the last element leaves the empty set
                  {"biHelp", 0}};
  // The removals build on each other: the set starts with three elements, loses biSystemMenu, then
  // biMaximize, then biMinimize, and removing biHelp from the empty set changes nothing.
  // Reordering the rows would break the expected values.
  for (const Case& c : removals) {
    ChangeSetPropElement(form, "BorderIcons", c.element, false);
    EXPECT_EQ(form->BorderIcons(), c.expected) << c.element;
  }
  ChangeSetPropElement(form, "NoSuchSet", "x", true);  // harmless
  Free(form);
}

TEST(SkinUtilsWin, FoldersAndTheSkinDirectory) {
  std::string app = AppDirectory();
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '\\');
  EXPECT_EQ(ResolveSkinDirectory("c:\\Skins"), "c:\\Skins");
  // The application directory already ends in a backslash, so the name is appended directly; a
  // leading ".\" is dropped first.
  EXPECT_EQ(ResolveSkinDirectory("Skins"), app + "Skins");
  EXPECT_EQ(ResolveSkinDirectory(".\\Skins"), app + "Skins");
}

TEST(SkinUtilsWin, VersionComesFromTheSeam) {
  // The source outlives this test, so it is put back at the end for later callers.
  auto saved = OSVersionSource();
  struct Case {
    DWORD major, minor;
    bool xp;
  } cases[] = {{5, 0, false}, {5, 1, true}, {6, 0, true}, {4, 9, false}, {10, 0, true}};
  for (const Case& c : cases) {
    // Static storage lets the lambda below read it without a capture.
    static TOSVersion current;
    current = {kPlatformWin32NT, c.major, c.minor};
    OSVersionSource() = [] { return current; };
    // The minor number decides only within major 5: 5.0 fails and 5.1 passes, while 6.0 and 10.0
    // pass despite minor 0, and 4.9 fails despite its 9.
    EXPECT_EQ(IsXPOrLater(), c.xp) << c.major << "." << c.minor;
  }
  OSVersionSource() = saved;
}

TEST(SkinUtilsWin, SystemServices) {
  InitializeClassLibrary();
  InitSkinUtils();
  EXPECT_FALSE(IsWow64());  // a 64-bit process
  EXPECT_NE(GetCaptionFontHeight(), 0);
  HFONT f = CreateCaptionFont();
  EXPECT_NE(f, nullptr);
  DeleteObject(f);
  EXPECT_EQ(FileIcon("Z:\\no\\such\\file.txt", 0), nullptr);
  // WaitProcessing pumps the queue: a posted message to a window of ours is handled.
  static bool handled = false;
  // A local struct's methods cannot use the function's automatic variables, which is why the flag
  // is static.
  struct Receiver : TObject {
    HWND wnd = nullptr;
    void Proc(TMessage& m) {
      if (m.Msg == WM_USER + 7) handled = true;
      else m.Result = DefWindowProcA(wnd, m.Msg, m.WParam, m.LParam);
    }
  } receiver;
  receiver.wnd = qv::AllocateHWnd(TWndMethod(&receiver, &Receiver::Proc));
  // Posting only queues the message; the handler runs once WaitProcessing dispatches it.
  PostMessageA(receiver.wnd, WM_USER + 7, 0, 0);
  WaitProcessing(0);
  EXPECT_TRUE(handled);
  // The window calls into the receiver on the stack, so it must go before that leaves scope.
  qv::DeallocateHWnd(receiver.wnd);
  std::vector<std::string> shown;
  // The replacement records the call and answers IDOK, so no real box blocks the run; masking the
  // flags keeps just the icon.
  Dialogs().MessageBox = [&](HWND, const std::string& text, const std::string& caption, UINT flags) {
    shown.push_back(caption + "|" + text + "|" + std::to_string(flags & MB_ICONMASK));
    return IDOK;
  };
  ShowErrorMessage("Kaputt");
  ResetDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Fehler|Kaputt|" + std::to_string(MB_ICONERROR));
  DoneSkinUtils();
}

}  // namespace
