#include "forms/controls/skinned_combo_box.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "gui/buttons/button.h"
#include "skin_forms/screen_capture.h"
#include "skinned_controls_fixture.h"
#include "gdi/paint/dc_fills.h"

namespace qv::skin {
namespace {

using namespace test_controls;

// A list adapter that records what reaches it and whether it still lives.
struct FakeListAdapter : IacComboListAdapter {
  static inline int Live = 0;
  static inline int Made = 0;
  static inline HWND LastWnd = nullptr;
  static inline std::string LastSection;
  std::vector<uint16_t> Commands;
  FakeListAdapter() {
    ++Live;
    ++Made;
  }
  ~FakeListAdapter() override { --Live; }
  void WndProc(TMessage& m) override { Commands.push_back(AlphaSubCommand(m)); }
};

std::unique_ptr<IacComboListAdapter> MakeFakeAdapter(HWND wnd, TsCommonData*, TsSkinManager*, const std::string& section,
                                                     bool, bool) {
  FakeListAdapter::LastWnd = wnd;
  FakeListAdapter::LastSection = section;
  return std::make_unique<FakeListAdapter>();
}

struct KeyCounter : TObject {
  int Seen = 0;
  int Notified = 0;
  void KeyDown(TObject*, WORD&, TShiftState) { ++Seen; }
  void Notify(TObject*) { ++Notified; }
};

class ComboTest : public SkinnedControlTest {
 protected:
  void TearDown() override {
    ComboListAdapterFactory() = nullptr;
    SkinnedControlTest::TearDown();
  }
  TsComboBox* AddCombo(int items, int l = 10, int t = 10) {
    auto* c = Create<TsComboBox>(form);
    c->SetBounds(l, t, 97, 21);
    for (int i = 0; i < items; ++i) c->Items()->Add(std::to_string((i + 1) * 5));
    c->SetParent(form);
    c->HandleNeeded();
    return c;
  }
  static TBitmap* Cache(TsComboBox* c) { return c->SkinData()->CacheBmp.get(); }
  // The left border column of the drop-down button, half-way down.
  static COLORREF ButtonEdge(TsComboBox* c) {
    const RECT b = c->ButtonRect();
    return CachePixel(Cache(c), b.left, c->Height() / 2);
  }
};

TEST_F(ComboTest, DefaultsAndSection) {
  TsComboBox* c = AddCombo(3);
  EXPECT_EQ(c->SkinData()->SkinSection(), "COMBOBOX");
  EXPECT_EQ(c->SkinData()->KindCode, kKindEdit);
  EXPECT_EQ(c->DropDownCount(), 16);
  EXPECT_FALSE(c->ReadOnly());
  EXPECT_TRUE(c->ShowButton);
  EXPECT_TRUE(c->SkinData()->Skinned());
  EXPECT_EQ(SendOwnMessage(c->Handle(), SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
}

// The box's frame and the drop-down button by state: normal, hot, dropped down.
TEST_F(ComboTest, CacheFrameAndButtonByState) {
  struct Case {
    const char* name;
    void (*setup)(TsComboBox*);
    COLORREF frame, button;
  };
  const Case cases[] = {
      {"normal", [](TsComboBox*) {}, kEditFrame[0], kButtonFrame[0]},
      {"hot", [](TsComboBox* c) { c->SkinData()->MouseAbove = true; }, kEditFrame[1], kButtonFrame[1]},
      {"dropped", [](TsComboBox* c) { c->ListDropped = true; }, kEditFrame[0], kButtonFrame[2]},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TsComboBox* c = AddCombo(3);
    k.setup(c);
    c->RebuildCache();
    EXPECT_EQ(CachePixel(Cache(c), 0, 0), k.frame);
    EXPECT_EQ(CachePixel(Cache(c), 96, 20), k.frame);
    EXPECT_EQ(ButtonEdge(c), k.button);
    const RECT b = c->ButtonRect();
    EXPECT_EQ(CachePixel(Cache(c), (b.left + b.right) / 2, c->Height() / 2), kButtonFill);
    Free(c);
  }
}

// What the user sees of a drop-down list box: the frame and the button of each state on the
// screen.
TEST_F(ComboTest, ScreenShowsTheFrameAndButtonOfEachState) {
  TsComboBox* c = AddCombo(3);
  c->SetStyle(csDropDownList);
  c->HandleNeeded();
  auto* focus = Create<TButton>(form);  // keeps the focus away from the box
  focus->SetBounds(200, 10, 60, 21);
  focus->SetParent(form);
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  focus->SetFocus();
  const int right = c->Width() - 1, bottom = c->Height() - 1;
  struct Case {
    const char* name;
    std::function<void()> set, reset;
    COLORREF frame, button;
  };
  const std::vector<Case> cases = {
      {"normal", [] {}, [] {}, kEditFrame[0], kButtonFrame[0]},
      {"hot", [&] { c->SkinData()->MouseAbove = true; }, [&] { c->SkinData()->MouseAbove = false; }, kEditFrame[1],
       kButtonFrame[1]},
      {"dropped", [&] { c->ListDropped = true; }, [&] { c->ListDropped = false; }, kEditFrame[0], kButtonFrame[2]},
  };
  const RECT b = c->ButtonRect();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.set();
    c->SkinData()->BgDirty = true;
    auto shot = test_screen::ShownNow(c->Handle());
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), 0, 0), k.frame);
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), right, bottom), k.frame);
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), b.left, c->Height() / 2), k.button);
    EXPECT_EQ(test_screen::ShotPixel(shot.get(), (b.left + b.right) / 2, c->Height() / 2), kButtonFill);
    k.reset();
  }
  form->Hide();
}

TEST_F(ComboTest, ButtonRectangleFollowsTheScrollBarWidth) {
  TsComboBox* c = AddCombo(1);
  const RECT b = c->ButtonRect();
  EXPECT_EQ(b.right - b.left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(b.right, c->Width() - 2);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.bottom, c->Height() - 2);
  c->ShowButton = false;
  EXPECT_EQ(c->ButtonRect().right - c->ButtonRect().left, 0);
}

TEST_F(ComboTest, WithoutButtonSectionTheButtonKeepsTheBoxPicture) {
  InstallTestSkin(manager, false, false);
  TsComboBox* c = AddCombo(1);
  c->RebuildCache();
  EXPECT_EQ(CachePixel(Cache(c), 0, 0), kEditFrame[0]);
  EXPECT_EQ(ButtonEdge(c), kEditFill);
}

// An editable box with a text that is no item (no item selected) still shows its text
// while the edit child leaves its painting to the box.
TEST_F(ComboTest, EditPartShowsTheTextAlsoWithoutASelectedItem) {
  TsComboBox* typed = AddCombo(13);
  typed->SetText("120");
  ASSERT_EQ(typed->ItemIndex(), -1);
  typed->RebuildCache();
  TsComboBox* empty = AddCombo(13, 10, 50);
  empty->SetText("");
  empty->RebuildCache();
  const RECT b = typed->ButtonRect();
  bool differs = false;
  for (int y = 3; y < typed->Height() - 3; ++y)
    for (int x = 3; x < b.left - 1; ++x) differs |= CachePixel(Cache(typed), x, y) != CachePixel(Cache(empty), x, y);
  EXPECT_TRUE(differs);
}

TEST_F(ComboTest, SelectionByMessageAndKeyboard) {
  TsComboBox* c = AddCombo(13);
  SendMessageA(c->Handle(), CB_SETCURSEL, 12, 0);
  EXPECT_EQ(c->ItemIndex(), 12);
  EXPECT_EQ(c->Text(), "65");

  form->Show();
  c->SetFocus();
  Pump();
  // The focus passed on to the edit child is no exit from the box.
  EXPECT_EQ(GetFocus(), c->EditWnd());
  EXPECT_TRUE(c->SkinData()->Focused);
  EXPECT_TRUE(c->Focused());
  c->SetItemIndex(2);
  HWND edit = c->EditWnd();
  ASSERT_NE(edit, nullptr);
  SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(c->ItemIndex(), 3);
  EXPECT_EQ(c->Text(), "20");
  SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
  Pump();
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), "10");
}

TEST_F(ComboTest, TypingIntoTheEditChildChangesTheText) {
  TsComboBox* c = AddCombo(3);
  c->SetText("");
  form->Show();
  c->SetFocus();
  Pump();
  for (char ch : std::string("42")) SendMessageA(c->EditWnd(), WM_CHAR, static_cast<WPARAM>(ch), 1);
  EXPECT_EQ(c->Text(), "42");
}

TEST_F(ComboTest, ReadOnlyBoxIgnoresTypingAndKeysButNotDigitKeyDowns) {
  TsComboBox* c = AddCombo(13);
  c->SetText("7");
  c->SetReadOnly(true);
  form->Show();
  c->SetFocus();
  Pump();
  HWND edit = c->EditWnd();
  for (char ch : std::string("99")) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(ch), 1);
  SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(edit, WM_PASTE, 0, 0);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  SendMessageA(c->Handle(), WM_CHAR, 'x', 1);
  Pump();
  EXPECT_EQ(c->Text(), "7");
  EXPECT_EQ(c->ItemIndex(), -1);

  // The box's own procedure: which key-downs it swallows.
  struct Key {
    WPARAM code;
    bool swallowed;
  };
  const Key keys[] = {{VK_SPACE, true}, {VK_PRIOR, true}, {VK_DOWN, true}, {57, true}, {'A', true}, {'Z', true},
                      {'0', false},     {'8', false},     {VK_F2, false},  {VK_RETURN, false}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.code);
    KeyCounter counter;
    c->OnKeyDown = TKeyEvent(&counter, &KeyCounter::KeyDown);
    c->Perform(WM_KEYDOWN, k.code, 0);
    EXPECT_EQ(counter.Seen, k.swallowed ? 0 : 1);
    c->OnKeyDown = TKeyEvent();
  }
  // Selection through the program still works.
  c->SetItemIndex(4);
  EXPECT_EQ(c->Text(), "25");
}

// Alt with the arrow keys would drop the list down, where a click would choose for the user:
// a read-only box and its edit keep the list up.
TEST_F(ComboTest, ReadOnlyBoxKeepsItsListUpOnAltArrows) {
  TsComboBox* c = AddCombo(13);
  c->SetReadOnly(true);
  form->Show();
  c->SetFocus();
  Pump();
  constexpr LPARAM kAlt = LPARAM(1) << 29;
  for (HWND target : {c->EditWnd(), c->Handle()}) {
    SCOPED_TRACE(target == c->Handle() ? "box" : "edit");
    for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_UP)}) {
      SendMessageA(target, WM_SYSKEYDOWN, key, kAlt);
      Pump();
      EXPECT_FALSE(c->DroppedDown()) << key;
      c->SetDroppedDown(false);
    }
  }
  // Not read-only, Alt+Down opens the list as usual.
  c->SetReadOnly(false);
  SendMessageA(c->Handle(), WM_SYSKEYDOWN, VK_DOWN, kAlt);
  Pump();
  EXPECT_TRUE(c->DroppedDown());
  c->SetDroppedDown(false);
}

TEST_F(ComboTest, ShortListStaysASystemListLongOneIsTakenOver) {
  ComboListAdapterFactory() = &MakeFakeAdapter;
  FakeListAdapter::Made = 0;
  TsComboBox* shortBox = AddCombo(13);
  HWND list = shortBox->ListBoxWnd();
  ASSERT_NE(list, nullptr);
  SendMessageA(shortBox->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(FakeListAdapter::Made, 0);
  EXPECT_EQ(shortBox->ListWnd, nullptr);

  TsComboBox* longBox = AddCombo(17, 10, 50);
  HWND longList = longBox->ListBoxWnd();
  SendMessageA(longBox->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(longList));
  SendMessageA(longBox->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(longList));
  EXPECT_EQ(FakeListAdapter::Made, 1);  // once only
  EXPECT_EQ(longBox->ListWnd, longList);
  EXPECT_EQ(FakeListAdapter::LastSection, "EDIT");
  ASSERT_NE(longBox->ListAdapter(), nullptr);

  // A new skin reaches the adapter; removing the skin frees it and gives the list a border.
  Command(longBox, AC_NEWSKIN);
  EXPECT_EQ(static_cast<FakeListAdapter*>(longBox->ListAdapter())->Commands, std::vector<uint16_t>{AC_NEWSKIN});
  SetWindowLongA(longList, GWL_STYLE, (GetWindowLongA(longList, GWL_STYLE) & ~WS_BORDER) | WS_THICKFRAME);
  const int liveBefore = FakeListAdapter::Live;
  Command(longBox, AC_SKINREMOVED);
  EXPECT_EQ(FakeListAdapter::Live, liveBefore - 1);
  EXPECT_EQ(longBox->ListWnd, nullptr);
  EXPECT_EQ(longBox->ListAdapter(), nullptr);
  const LONG style = GetWindowLongA(longList, GWL_STYLE);
  EXPECT_TRUE(style & WS_BORDER);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST_F(ComboTest, WithoutAdapterFactoryTheLongListStaysASystemList) {
  TsComboBox* c = AddCombo(20);
  SendMessageA(c->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(c->ListBoxWnd()));
  EXPECT_EQ(c->ListWnd, nullptr);
  form->Show();
  Pump();
  c->SetDroppedDown(true);
  Pump();
  c->SetDroppedDown(false);
  EXPECT_EQ(c->ListWnd, nullptr);
}

// A read-only box keeps to itself the Alt key-downs and system characters of space, the
// navigation keys, 57 and the capital letters (a lower-case mnemonic character goes on to
// the form), and, while the skin draws it, every command; the drop-down command (the whole
// value 7) in any state.
TEST_F(ComboTest, ReadOnlyBoxKeepsAltKeysAndCommandsToItself) {
  TsComboBox* c = AddCombo(13);
  auto* go = Create<TButton>(form);
  go->SetCaption("&Go");
  go->SetBounds(10, 40, 60, 21);
  go->SetParent(form);
  KeyCounter clicks;
  go->OnClick = TNotifyEvent(&clicks, &KeyCounter::Notify);
  c->SetReadOnly(true);
  form->Show();
  c->SetFocus();
  Pump();
  struct Key {
    WPARAM code;
    bool swallowed;
  };
  const Key keys[] = {{'G', true}, {VK_SPACE, true}, {VK_DOWN, true}, {57, true}, {'0', false}, {VK_F2, false}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.code);
    KeyCounter seen;
    c->OnKeyDown = TKeyEvent(&seen, &KeyCounter::KeyDown);
    c->Perform(WM_SYSKEYDOWN, k.code, 0x20000000);
    EXPECT_EQ(seen.Seen, k.swallowed ? 0 : 1);
    c->OnKeyDown = TKeyEvent();
  }
  // The system character: a capital is kept, a lower-case mnemonic reaches the form's button.
  c->Perform(WM_SYSCHAR, 'G', 0x20000000);
  c->Perform(CN_SYSCHAR, 'G', 0x20000000);
  EXPECT_EQ(clicks.Notified, 0);
  c->Perform(WM_SYSCHAR, 'g', 0x20000000);
  EXPECT_EQ(clicks.Notified, 1);
  // Skinned: no command reaches anything through the box.
  c->Perform(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(go->Handle()));
  EXPECT_EQ(clicks.Notified, 1);
  // Unskinned: a command for a control goes on to it; only the whole value 7 is kept back.
  manager->SetActive(false);
  ASSERT_FALSE(c->SkinData()->Skinned());
  c->Perform(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(go->Handle()));
  EXPECT_EQ(clicks.Notified, 2);
  c->Perform(WM_COMMAND, CBN_DROPDOWN, reinterpret_cast<LPARAM>(go->Handle()));
  c->Perform(CN_COMMAND, CBN_DROPDOWN, 0);
  EXPECT_EQ(clicks.Notified, 2);
  EXPECT_FALSE(c->ListDropped);
}

TEST_F(ComboTest, MovingOntoTheEditChildKeepsTheHotLook) {
  TsComboBox* c = AddCombo(3);
  form->Show();
  Pump();
  POINT saved{};
  GetCursorPos(&saved);
  RECT er{};
  GetWindowRect(c->EditWnd(), &er);
  c->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_TRUE(c->SkinData()->MouseAbove);
  // The box's leave as the mouse goes on to its edit child: still over the box.
  SetCursorPos((er.left + er.right) / 2, (er.top + er.bottom) / 2);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(c->SkinData()->MouseAbove);
  c->RebuildCache();
  EXPECT_EQ(CachePixel(Cache(c), 0, 0), kEditFrame[1]);
  // Out of the box altogether: the normal look.
  RECT wr{};
  GetWindowRect(c->Handle(), &wr);
  SetCursorPos(wr.right + 40, wr.bottom + 40);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(c->SkinData()->MouseAbove);
  c->RebuildCache();
  EXPECT_EQ(CachePixel(Cache(c), 0, 0), kEditFrame[0]);
  SetCursorPos(saved.x, saved.y);
}

TEST_F(ComboTest, DropDownAndCloseUpNotificationsDriveTheButtonState) {
  TsComboBox* c = AddCombo(5);
  form->Show();
  Pump();
  c->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), 0);
  EXPECT_TRUE(c->ListDropped);
  c->RebuildCache();
  EXPECT_EQ(ButtonEdge(c), kButtonFrame[2]);
  c->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_CLOSEUP), 0);
  EXPECT_FALSE(c->ListDropped);
  EXPECT_FALSE(c->SkinData()->BgDirty);  // painted at once
  EXPECT_EQ(ButtonEdge(c), kButtonFrame[0]);
}

TEST_F(ComboTest, SkinRemovalResetsColoursUnlessCustom) {
  struct Case {
    bool customColor, customFont;
  };
  for (const Case k : {Case{false, false}, Case{true, true}}) {
    TsComboBox* c = AddCombo(3);
    c->SkinData()->SetCustomColor(k.customColor);
    c->SkinData()->SetCustomFont(k.customFont);
    c->SetColor(clRed);
    c->Font()->SetColor(clBlue);
    Command(c, AC_SKINREMOVED);
    EXPECT_FALSE(c->SkinData()->Skinned());
    EXPECT_EQ(c->Color(), k.customColor ? clRed : clWindow);
    EXPECT_EQ(c->Font()->Color(), k.customFont ? clBlue : clWindowText);
    Free(c);
  }
}

TEST_F(ComboTest, SkinChangePaintsTheNewFrame) {
  TsComboBox* c = AddCombo(3);
  form->Show();
  Pump();
  InstallTestSkin(manager, true);
  Command(c, AC_NEWSKIN);
  Command(c, AC_REFRESH);
  auto printed = Printed(c);
  EXPECT_EQ(CachePixel(printed.get(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(CachePixel(printed.get(), c->ButtonRect().left, c->Height() / 2), kButtonFrame[0]);
}

// The arrow is the skin's "COMBOBOX" arrow also for a box drawn from another section.
TEST_F(ComboTest, TheArrowComesFromTheComboBoxSectionWhateverTheBoxUses) {
  constexpr COLORREF kArrow = RGB(10, 200, 90);
  auto& t = manager->Tables();
  TsMaskArray masks = t.Masks();
  TsMaskData arrow = FrameImage("COMBOBOX", kEditFrame);
  auto img = std::make_shared<TacSkinImage>(18, 6, Argb(kArrow));
  arrow.Bmp = img;
  arrow.PropertyName = "GLYPHMASK";
  arrow.WL = arrow.WT = arrow.WR = arrow.WB = 0;
  masks.push_back(arrow);
  t.SetTables(std::move(masks), {}, t.Sections());
  t.ComputeCachedIndexes();
  for (const char* section : {"COMBOBOX", "EDIT"}) {
    SCOPED_TRACE(section);
    TsComboBox* c = AddCombo(3);
    c->SkinData()->SetSkinSection(section);
    c->SkinData()->UpdateIndexes();
    c->RebuildCache();
    const RECT b = c->ButtonRect();
    EXPECT_EQ(CachePixel(Cache(c), (b.left + b.right) / 2, c->Height() / 2), kArrow);
    Free(c);
  }
}

TEST_F(ComboTest, EnteringABoxThatCannotTakeTheFocusLeavesItUnfocused) {
  TsComboBox* c = AddCombo(3);
  form->Show();
  c->SetEnabled(false);
  c->Perform(CM_ENTER, 0, 0);
  EXPECT_FALSE(c->SkinData()->Focused);
  c->SetEnabled(true);
  c->Perform(CM_ENTER, 0, 0);
  EXPECT_TRUE(c->SkinData()->Focused);
  c->Perform(CM_EXIT, 0, 0);
  EXPECT_FALSE(c->SkinData()->Focused);
  form->Hide();
}

// An item drawn as the system asks for it (the owner-draw notification).
void DrawItemInto(TsComboBox* c, HDC dc, int index, const RECT& r, UINT state) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = c->Handle();
  dis.hDC = dc;
  dis.rcItem = r;
  c->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

struct OwnerDraw : TObject {
  TsComboBox* box = nullptr;
  std::vector<int> indexes;
  void Draw(TObject*, int Index, const RECT& Rect, UINT) {
    indexes.push_back(Index);
    box->Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(250, 0, 250)));
    box->Canvas()->FillRect(Rect);  // the handler draws where the item lies
  }
};

// List items: a selected one over the "SELECTION" section, another in the box's colour; an
// owner-drawn box hands its items to OnDrawItem at their own rectangle.
TEST_F(ComboTest, ListItemsSelectionAndOwnerDrawing) {
  auto* c = Create<TsComboBox>(form);
  c->SetBounds(10, 10, 97, 21);
  for (const char* i : {"5", "10", "15"}) c->Items()->Add(i);
  c->SetParent(form);
  c->HandleNeeded();
  c->SetColor(static_cast<TColor>(RGB(20, 30, 40)));
  std::unique_ptr<TBitmap> target = NewBitmap32(100, 60);
  HDC dc = target->Canvas()->Handle();
  const RECT item{10, 20, 90, 36};
  DrawItemInto(c, dc, 1, item, ODS_SELECTED | ODS_FOCUS);
  GdiFlush();
  EXPECT_EQ(CachePixel(target.get(), 12, 22), kSelectionFill);
  DrawItemInto(c, dc, 1, item, 0);
  GdiFlush();
  EXPECT_EQ(CachePixel(target.get(), 12, 22), RGB(20, 30, 40));

  OwnerDraw handler;
  handler.box = c;
  c->OnDrawItem = TDrawItemEvent(&handler, &OwnerDraw::Draw);
  c->SetStyle(csOwnerDrawFixed);
  ASSERT_TRUE(c->OwnerDrawn());
  PaintSolidRect(dc, RECT{0, 0, 100, 60}, RGB(1, 2, 3));
  DrawItemInto(c, dc, 2, item, 0);
  GdiFlush();
  EXPECT_EQ(handler.indexes, std::vector<int>{2});
  EXPECT_EQ(CachePixel(target.get(), 12, 22), RGB(250, 0, 250));
  EXPECT_EQ(CachePixel(target.get(), 89, 35), RGB(250, 0, 250));
  EXPECT_EQ(CachePixel(target.get(), 5, 5), RGB(1, 2, 3)) << "nothing outside the item";
}

// A simple box shows only its three-pixel frame: the system's edit and list lie inside.
TEST_F(ComboTest, SimpleStylePaintsOnlyTheFrame) {
  auto* c = Create<TsComboBox>(form);
  c->SetBounds(10, 10, 97, 80);
  c->SetStyle(csSimple);
  c->SetParent(form);
  c->HandleNeeded();
  form->Show();
  std::unique_ptr<TBitmap> target = NewBitmap32(c->Width(), c->Height());
  PaintSolidRect(target->Canvas()->Handle(), RECT{0, 0, c->Width(), c->Height()}, RGB(1, 2, 3));
  c->SkinData()->BgDirty = true;
  SendMessageA(c->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(target->Canvas()->Handle()), PRF_CLIENT);
  GdiFlush();
  EXPECT_EQ(CachePixel(target.get(), 0, 10), kEditFrame[0]);
  EXPECT_EQ(CachePixel(target.get(), 2, 10), kEditFill) << "the third pixel of the strip";
  EXPECT_EQ(CachePixel(target.get(), 3, 10), RGB(1, 2, 3)) << "inside the frame: the system's";
  EXPECT_EQ(CachePixel(target.get(), 40, 10), RGB(1, 2, 3));
  form->Hide();
}

// The parent's "painted" note repaints the box only while it is preparing: a box left
// waiting without a skin manager stays waiting until its next paint decides anew.
TEST_F(ComboTest, ParentPaintedRepaintsOnlyWhilePreparing) {
  TsComboBox* c = AddCombo(2);
  TsCommonData* d = c->SkinData();
  d->Hold(kHoldParent);
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_PARENTPAINTED), 0);
  EXPECT_FALSE(d->HeldBack()) << "preparing: the wait is over";

  Free(manager);
  manager = nullptr;
  ASSERT_EQ(d->GetSkinManager(), nullptr);
  d->Hold(kHoldParent);
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_PARENTPAINTED), 0);
  EXPECT_TRUE(d->HeldBack()) << "without a manager the box is not preparing";
}

// The owner-draw messages carry a structure only when the platform hands on the system's
// own: the same numbers sent with nothing, or from another thread, are refused unread.
TEST_F(ComboTest, OwnerDrawMessagesWithoutAStructureOfOursAreRefused) {
  TsComboBox* c = AddCombo(3);
  for (UINT msg : {CN_DRAWITEM, CN_MEASUREITEM}) {
    SCOPED_TRACE(msg);
    EXPECT_EQ(c->Perform(msg, 0, 0), 0);
    LRESULT fromThread = -1;
    std::atomic<bool> done{false};
    const HWND wnd = c->Handle();
    std::thread sender([&] {
      fromThread = SendMessageA(wnd, msg, 0, 0x10);  // no structure of this process
      done = true;
    });
    while (!done) {
      Pump();
      Sleep(1);
    }
    sender.join();
    EXPECT_EQ(fromThread, 0);
  }
  // The system's own request still draws.
  std::unique_ptr<TBitmap> target = NewBitmap32(100, 40);
  PaintSolidRect(target->Canvas()->Handle(), RECT{0, 0, 100, 40}, RGB(1, 2, 3));
  DrawItemInto(c, target->Canvas()->Handle(), 1, RECT{0, 0, 90, 16}, 0);
  GdiFlush();
  EXPECT_NE(CachePixel(target.get(), 5, 5), RGB(1, 2, 3));
  EXPECT_EQ(CachePixel(target.get(), 95, 30), RGB(1, 2, 3));
}

// Only the box's own drop-down list is handed to the list adapter: another window named in
// the colour request is left alone.
TEST_F(ComboTest, OnlyTheBoxsOwnListIsTakenOver) {
  ComboListAdapterFactory() = &MakeFakeAdapter;
  FakeListAdapter::Made = 0;
  TsComboBox* c = AddCombo(17);
  TsComboBox* other = AddCombo(17, 10, 50);
  const HWND foreign = other->ListBoxWnd();
  ASSERT_NE(foreign, nullptr);
  SendMessageA(c->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(foreign));
  SendMessageA(c->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(form->Handle()));
  EXPECT_EQ(FakeListAdapter::Made, 0);
  EXPECT_EQ(c->ListWnd, nullptr);
  SendMessageA(c->Handle(), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(c->ListBoxWnd()));
  EXPECT_EQ(c->ListWnd, c->ListBoxWnd());
  EXPECT_EQ(FakeListAdapter::Made, 1);
}

// A party that subclasses the edit child over the box keeps a whole chain: the box below it
// still sees the edit's messages, whichever of the two gives back first.
WNDPROC g_partySaved = nullptr;
int g_partyChars = 0;
LRESULT CALLBACK PartyProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) ++g_partyChars;
  return CallWindowProcA(g_partySaved, w, m, wp, lp);
}

TEST_F(ComboTest, AnotherPartySubclassingTheEditKeepsTheChainWhole) {
  TsComboBox* c = AddCombo(3);
  c->SetText("7");
  c->SetReadOnly(true);
  const HWND edit = c->EditWnd();
  ASSERT_NE(edit, nullptr);
  auto subclass = [&] {
    g_partySaved = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PartyProc)));
  };
  g_partyChars = 0;
  subclass();
  SendMessageA(edit, WM_CHAR, '9', 1);
  Pump();
  EXPECT_EQ(g_partyChars, 1);
  EXPECT_EQ(c->Text(), "7");  // the read-only box below the party swallowed the typing
  // The party gives back first: the box is still in place.
  SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_partySaved));
  SendMessageA(edit, WM_CHAR, '9', 1);
  Pump();
  EXPECT_EQ(c->Text(), "7");
  EXPECT_EQ(g_partyChars, 1);
  // The box goes first, the party over it: the edit's last messages pass the party and end in
  // the edit's own procedure.
  subclass();
  Free(c);
  EXPECT_FALSE(IsWindow(edit));
}

}  // namespace
}  // namespace qv::skin
