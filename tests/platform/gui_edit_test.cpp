// Edit controls: state set before the window exists reaches the window, and OnChange runs
// once per change, with or without a window.
#include <gtest/gtest.h>

#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

class TChangeCounter : public TObject {
 public:
  int Changes = 0;
  void Changed(TObject*) { ++Changes; }
};

TEST(EditTest, StoredStateReachesTheWindowAndChangesAreCounted) {
  qv_test::DialogRecorder dialogs;
  auto* form = Create<TForm>(nullptr);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* edit = Create<TEdit>(form);
  TChangeCounter counter;
  edit->OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);

  // Before the window exists, as a stored layout sets them.
  edit->SetMaxLength(5);
  edit->SetPasswordChar('#');
  edit->SetText("abc");
  EXPECT_EQ(counter.Changes, 1);
  edit->SetText("abc");
  EXPECT_EQ(counter.Changes, 1);

  edit->SetParent(form);
  HWND h = edit->Handle();
  EXPECT_EQ(SendMessageA(h, EM_GETLIMITTEXT, 0, 0), 5);
  EXPECT_EQ(SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0), '#');
  EXPECT_EQ(edit->Text(), "abc");

  // With a window: the edit's own change notification, once per change.
  counter.Changes = 0;
  edit->SetText("abcd");
  EXPECT_EQ(counter.Changes, 1);
  SendMessageA(h, EM_SETSEL, 4, 4);
  EXPECT_EQ(counter.Changes, 1);
  SendMessageA(h, WM_CHAR, 'e', 1);
  EXPECT_EQ(counter.Changes, 2);
  SendMessageA(h, WM_CHAR, 'f', 1);  // beyond MaxLength: refused
  EXPECT_EQ(edit->Text(), "abcde");

  // Text and limit survive a re-created window (whose style now upper-cases the text).
  edit->SetCharCase(ecUpperCase);
  ASSERT_TRUE(edit->HandleAllocated());
  EXPECT_NE(edit->Handle(), h);
  EXPECT_EQ(edit->Text(), "ABCDE");
  EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 5);
  Free(form);
}

}  // namespace

namespace {

// MaxLength 0 is no limit: a long text pasted into a memo arrives whole, as it does when
// typed; a MaxLength above 0 still cuts.
TEST(EditTest, MaxLengthZeroIsNoLimitAndOtherValuesCut) {
  struct Case {
    int maxLength;
    size_t kept;
  };
  // 500 lines of 80 characters (the line break included): the edit control wraps one very
  // long paragraph slowly under Wine, and the limit counts line breaks like any character.
  std::string pasted;
  for (int i = 0; i < 500; ++i) pasted += std::string(78, 'x') + "\r\n";
  for (const Case& c : {Case{0, 40000}, Case{35000, 35000}, Case{7, 7}}) {
    SCOPED_TRACE(c.maxLength);
    qv_test::DialogRecorder dialogs;
    auto* form = qv::Create<qv::TForm>(nullptr);
    form->SetBounds(-2000, -2000, 300, 200);
    auto* memo = qv::Create<qv::TMemo>(form);
    memo->SetMaxLength(c.maxLength);
    memo->SetParent(form);
    HWND h = memo->Handle();
    // A paste is a replacement of the selection, and honours the limit.
    SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthA(h)), c.kept);
    // Typing at the end: refused only when the limit is reached.
    SendMessageA(h, EM_SETSEL, -1, -1);
    SendMessageA(h, WM_CHAR, 'y', 1);
    EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthA(h)), c.maxLength == 0 ? c.kept + 1 : c.kept);
    qv::Free(form);
  }
}

// A memo's lines set as one text: every kind of line break (CR LF, a CR or an LF alone)
// reaches the window as CR LF, the edit control's only break; the lines read back are those
// the text splits into.
TEST(EditTest, MemoTextGetsItsLineBreaksAsCrLf) {
  struct Case {
    const char* text;
    const char* window;
    int lines;
  } const cases[] = {
      {"a\nb", "a\r\nb", 2},          {"a\rb", "a\r\nb", 2},
      {"a\r\nb", "a\r\nb", 2},       {"a\n\rb", "a\r\n\r\nb", 3},
      {"a\r\r\nb\n", "a\r\n\r\nb\r\n", 3}, {"", "", 0},
  };
  qv_test::DialogRecorder dialogs;
  auto* form = qv::Create<qv::TForm>(nullptr);
  form->SetBounds(-2000, -2000, 300, 200);
  auto* memo = qv::Create<qv::TMemo>(form);
  memo->SetParent(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    memo->Lines()->SetText(c.text);
    EXPECT_EQ(memo->Text(), c.window);
    EXPECT_EQ(memo->Lines()->Count(), c.lines);
  }
  qv::Free(form);
}

}  // namespace
