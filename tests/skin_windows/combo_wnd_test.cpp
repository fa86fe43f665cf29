// The combo box adapter and its list adapter on standard COMBOBOX windows under the skin.
#include <gtest/gtest.h>

#include <string>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "classes/publish.h"
#include "gdi/common_data/common_data.h"
#include "gui/edits/combo_box.h"
#include "gui/forms/forms.h"
#include "gui/edits/list_box.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/edits/combo_box_wnd.h"
#include "windows/controls/edits/combo_list_wnd.h"
#include "windows/adoption/listed_adapters.h"
#include "windows/controls/edits/lookup_combo_box_wnd.h"

namespace qv::skin::test {
namespace {

class ComboWndTest : public AdapterTest {
 protected:
  void TearDown() override {
    for (TacMainWnd* a : adapters)
      if (a) {
        TacMainWnd* x = a;
        UnsubclassWnd(x->CtrlHandle, true, false, x);
      }
    adapters.clear();
    AdapterTest::TearDown();
  }
  HWND Combo(DWORD style, DWORD exStyle = 0, int items = 5, int h = 200) {
    HWND c = CreateWindowExA(exStyle, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 20, 20, 150, h, top,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < items; ++i) {
      const std::string s = "item " + std::to_string(i);
      SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    return c;
  }
  TacComboBoxWnd* Adapt(HWND combo) {
    auto* a = Create<TacComboBoxWnd>(combo, nullptr, manager, "COMBOBOX", true);
    adapters.push_back(a);
    return a;
  }
  static HWND ListOf(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    return info.hwndList;
  }
  static int WidthOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r.right - r.left;
  }
  // The list asks its combo box for its colours, as it does before it paints.
  static LRESULT AskListColours(HWND combo, HWND list) {
    HDC dc = GetDC(list);
    const LRESULT r = SendMessageA(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
    ReleaseDC(list, dc);
    return r;
  }
  const TsGeneralData& EditSection() {
    const int i = manager->GetSkinIndex("EDIT");
    return manager->Tables().Sections()[static_cast<size_t>(i)];
  }
  std::vector<TacMainWnd*> adapters;
};

TEST_F(ComboWndTest, ButtonRectByStyle) {
  LoadSkin();
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    const char* name;
    DWORD style, ex;
    bool button, atLeft;
  };
  const Case cases[] = {
      {"drop-down", CBS_DROPDOWN, 0, true, false},
      {"drop-down list", CBS_DROPDOWNLIST, 0, true, false},
      {"simple", CBS_SIMPLE, 0, false, false},
      {"right-to-left drop-down", CBS_DROPDOWN, WS_EX_RTLREADING, true, true},
      {"right-to-left drop-down list", CBS_DROPDOWNLIST, WS_EX_RTLREADING, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND combo = Combo(c.style, c.ex, 3, c.style == CBS_SIMPLE ? 120 : 200);
    TacComboBoxWnd* a = Adapt(combo);
    RECT wr{};
    GetWindowRect(combo, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    const int bw = c.button ? cx : 0;
    RECT r{};
    a->ButtonRect(r);
    EXPECT_EQ(r.left, c.atLeft ? 2 : w - bw - 2);
    EXPECT_EQ(r.right - r.left, bw);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.bottom, h - 2);
  }
}

TEST_F(ComboWndTest, ListAdapterMadeOnFirstListColourRequestAndFreedWithTheSkin) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 30);
  TacComboBoxWnd* a = Adapt(combo);
  HWND list = ListOf(combo);
  ASSERT_TRUE(list);
  const WNDPROC listProc = ProcOf(list);
  const int width = WidthOf(list);
  EXPECT_EQ(a->ListWnd, nullptr);
  EXPECT_EQ(GetAdapter(list), nullptr);

  const LRESULT brush = AskListColours(combo, list);
  EXPECT_EQ(a->ListWnd, list);
  auto* la = dynamic_cast<TacComboListWnd*>(GetAdapter(list));
  ASSERT_NE(la, nullptr);
  EXPECT_EQ(static_cast<TacMainWnd*>(la), a->ListAdapter);
  EXPECT_FALSE(la->SimpleList);
  EXPECT_EQ(la->SkinData->SkinSection(), "EDIT");
  EXPECT_EQ(WidthOf(list), width + 1);  // the frame is calculated again

  // The list's background is the EDIT section's colour, from one brush for every request.
  ASSERT_NE(brush, 0);
  LOGBRUSH lb{};
  GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, ResolveColor(EditSection().Color));
  EXPECT_EQ(AskListColours(combo, list), brush);
  EXPECT_EQ(GetAdapter(list), la);  // not made again
  EXPECT_EQ(WidthOf(list), width + 1);

  // Removing the skin gives the list back with a thin border.
  SetWindowLongA(list, GWL_STYLE, (GetWindowLongA(list, GWL_STYLE) & ~WS_BORDER) | WS_THICKFRAME);
  SendOwnMessage(combo, SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(a->ListWnd, nullptr);
  EXPECT_EQ(a->ListAdapter, nullptr);
  EXPECT_EQ(GetAdapter(list), nullptr);
  EXPECT_EQ(GetPropA(list, kAdapterProp), nullptr);
  EXPECT_EQ(ProcOf(list), listProc);
  const LONG style = GetWindowLongA(list, GWL_STYLE);
  EXPECT_TRUE(style & WS_BORDER);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST_F(ComboWndTest, DroppingTheListDownTakesItOver) {
  LoadSkin();
  ShowWindow(top, SW_SHOW);
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 30);
  TacComboBoxWnd* a = Adapt(combo);
  Pump(50);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump(100);
  HWND list = ListOf(combo);
  EXPECT_EQ(a->ListWnd, list);
  EXPECT_NE(GetPropA(list, kAdapterProp), nullptr);
  EXPECT_NE(dynamic_cast<TacComboListWnd*>(GetAdapter(list)), nullptr);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
  Pump(50);
  // Freeing the combo adapter frees the list adapter and gives the list back.
  TacMainWnd* x = a;
  adapters.clear();
  UnsubclassWnd(combo, true, false, x);
  EXPECT_EQ(GetPropA(list, kAdapterProp), nullptr);
}

// The list window itself is asked for its skin section: whoever answers for it (here a
// procedure in front of its adapter) decides the colours; no answer, no colours.
int32_t g_listAnswer = -1;
WNDPROC g_listNext = nullptr;
LRESULT CALLBACK AnswerSkinIndex(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == SM_ALPHACMD && HIWORD(WParam) == AC_GETSKININDEX && LParam) {
    reinterpret_cast<TacSectionInfo*>(LParam)->SectionIndex = g_listAnswer;
    return 0;
  }
  return CallWindowProcA(g_listNext, Wnd, Msg, WParam, LParam);
}

TEST_F(ComboWndTest, ListColoursFollowTheSectionTheListAnswers) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 30);
  TacComboBoxWnd* a = Adapt(combo);
  HWND list = ListOf(combo);
  AskListColours(combo, list);
  ASSERT_NE(a->ListAdapter, nullptr);
  const TacSkinTables& t = manager->Tables();
  const COLORREF edit = ResolveColor(EditSection().Color);
  int32_t other = -1;
  for (size_t i = 0; i < t.Sections().size() && other < 0; ++i)
    if (ResolveColor(t.Sections()[i].Color) != edit && static_cast<int32_t>(t.Sections()[i].Color) >= 0)
      other = static_cast<int32_t>(i);
  ASSERT_GE(other, 0);
  g_listNext = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerSkinIndex)));
  g_listAnswer = other;
  const LRESULT brush = AskListColours(combo, list);
  LOGBRUSH lb{};
  ASSERT_NE(brush, 0);
  GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, ResolveColor(t.Sections()[static_cast<size_t>(other)].Color));
  // No section: the list keeps the colours the combo box's own procedure gives it.
  g_listAnswer = -1;
  HWND plain = Combo(CBS_DROPDOWNLIST, 0, 30);
  EXPECT_EQ(AskListColours(combo, list), AskListColours(plain, ListOf(plain)));
  SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listNext));
}

// The list asks for its colours before every paint: the brush it gets is kept, so that a
// list shown for a long time does not collect brushes.
TEST_F(ComboWndTest, RepeatedListColourRequestsMakeNoNewBrush) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 30);
  Adapt(combo);
  HWND list = ListOf(combo);
  const LRESULT first = AskListColours(combo, list);
  ASSERT_NE(first, 0);
  ASSERT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(first)), static_cast<DWORD>(OBJ_BRUSH));
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(AskListColours(combo, list), first) << "request " << i;
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

// A combo box of an adopted dialog: its list adapter is made in dialog mode, the list keeps
// the system's colours, and the process-wide flag is left as the dialog code set it.
TEST_F(ComboWndTest, DialogComboHandsItsModeToTheList) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 30);
  AdaptingDialog = true;
  TacComboBoxWnd* a = Adapt(combo);
  HWND list = ListOf(combo);
  const LRESULT brush = AskListColours(combo, list);
  const bool stillAdapting = AdaptingDialog;
  AdaptingDialog = false;
  EXPECT_TRUE(a->DialogMode);
  EXPECT_TRUE(stillAdapting);
  ASSERT_NE(a->ListAdapter, nullptr);
  EXPECT_TRUE(a->ListAdapter->DialogMode);
  // The same answer as an unadapted combo box gets.
  HWND plain = Combo(CBS_DROPDOWNLIST, 0, 30);
  EXPECT_EQ(brush, AskListColours(plain, ListOf(plain)));
}

TEST_F(ComboWndTest, SimpleListKeepsItsSize) {
  LoadSkin();
  HWND combo = Combo(CBS_SIMPLE, 0, 30, 150);
  Adapt(combo);
  HWND list = ListOf(combo);
  ASSERT_TRUE(list);
  const int width = WidthOf(list);
  AskListColours(combo, list);
  auto* la = dynamic_cast<TacComboListWnd*>(GetAdapter(list));
  ASSERT_NE(la, nullptr);
  EXPECT_TRUE(la->SimpleList);
  EXPECT_EQ(WidthOf(list), width);
}

TEST_F(ComboWndTest, ComboTrackingFollowsTrackStartAndEnd) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 10);
  HWND list = ListOf(combo);
  TacComboListWnd* la = TacComboListWnd::CreateEx(list, nullptr, manager, "EDIT", false, false);
  adapters.push_back(la);
  EXPECT_FALSE(la->ComboTracking);
  SendMessageA(list, kComboStartTrack, 0, 0);
  EXPECT_TRUE(la->ComboTracking);
  la->SkinData->BgDirty = false;
  SendMessageA(list, kComboEndTrack, 0, 0);
  EXPECT_FALSE(la->ComboTracking);
  EXPECT_TRUE(la->SkinData->BgDirty);
  if (GetCapture()) ReleaseCapture();
}

// Freed without being unhooked first, the list adapter still gives the window back: the
// list never calls a freed adapter.
TEST_F(ComboWndTest, FreeingTheListAdapterGivesTheListBack) {
  LoadSkin();
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 10);
  HWND list = ListOf(combo);
  const WNDPROC original = ProcOf(list);
  TacComboListWnd* la = TacComboListWnd::CreateEx(list, nullptr, manager, "EDIT", true, false);
  EXPECT_NE(ProcOf(list), original);
  Free(la);
  EXPECT_EQ(ProcOf(list), original);
  EXPECT_EQ(GetPropA(list, kAdapterProp), nullptr);
  SendMessageA(list, WM_NCPAINT, 1, 0);  // reaches the list's own procedure only
}

TEST_F(ComboWndTest, ListAdapterWithoutWindowOwnsSkinData) {
  LoadSkin();
  TacComboListWnd* la = TacComboListWnd::CreateEx(nullptr, nullptr, manager, "EDIT", true, false);
  ASSERT_NE(la, nullptr);
  EXPECT_NE(la->SkinData, nullptr);
  EXPECT_FALSE(la->ComboTracking);
  Free(la);
}

TEST_F(ComboWndTest, ItemTextOfAnyLength) {
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 0);
  const std::string longText(5000, 'x');
  const std::string texts[] = {"", "kurz", std::string(1023, 'a') + "z", longText};
  for (const std::string& t : texts) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  // The list sorts nothing (no CBS_SORT): indexes follow the order of adding.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ComboItemText(combo, i), texts[i]);
  }
  EXPECT_EQ(ComboItemText(combo, 4), "");
  EXPECT_EQ(ComboItemText(combo, -1), "");
}

TEST_F(ComboWndTest, PrintDrawsTheFrameTheButtonAndALongSelection) {
  LoadSkin();
  ShowWindow(top, SW_SHOW);
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 0);
  const std::string longText(4000, 'W');
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longText.c_str()));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  TacComboBoxWnd* a = Adapt(combo);
  RECT wr{};
  GetWindowRect(combo, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(combo, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT);
  ASSERT_TRUE(a->SkinData->CacheBmp);
  HDC cache = a->SkinData->CacheBmp->Canvas()->Handle();
  // The frame comes from the skin's cache.
  EXPECT_EQ(GetPixel(dc, 0, h / 2), GetPixel(cache, 0, h / 2));
  // The selection's text reached the picture: the text area is not one colour.
  RECT b{};
  a->ButtonRect(b);
  bool mixed = false;
  const COLORREF first = GetPixel(dc, 6, h / 2);
  for (int x = 6; x < b.left - 2 && !mixed; ++x)
    for (int y = 4; y < h - 4 && !mixed; ++y) mixed = GetPixel(dc, x, y) != first;
  EXPECT_TRUE(mixed);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

// A focused drop-down list shows its text on the highlight with a dotted focus rectangle
// around it, on the screen; without the focus, or for a combo box with an edit, neither.
TEST_F(ComboWndTest, AFocusedDropDownListShowsHighlightAndFocusRectangleOnTheScreen) {
  LoadSkin();
  ShowWindow(top, SW_SHOW);
  SetForegroundWindow(top);
  HWND other = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 250, 20, 60, 24, top, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  struct Case {
    const char* Name;
    DWORD Style;
    bool Focused;
    bool Highlighted;
  } cases[] = {
      {"focused list", CBS_DROPDOWNLIST, true, true},
      {"list without focus", CBS_DROPDOWNLIST, false, false},
      {"focused combo with an edit", CBS_DROPDOWN, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND combo = Combo(c.Style, 0, 1);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    TacComboBoxWnd* a = Adapt(combo);
    SetFocus(c.Focused ? combo : other);
    if (c.Focused && c.Style == CBS_DROPDOWNLIST) ASSERT_EQ(GetFocus(), combo);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(50);
    RECT wr{}, b{};
    GetWindowRect(combo, &wr);
    a->ButtonRect(b);
    const int h = wr.bottom - wr.top;
    // The screen as the user sees it.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, wr.right - wr.left, h);
    HGDIOBJ old = SelectObject(dc, bmp);
    BitBlt(dc, 0, 0, wr.right - wr.left, h, screen, wr.left, wr.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // Inside the text rectangle, right of the short text: the highlight when focused.
    const int x = b.left - 6, y = h / 2;
    EXPECT_EQ(GetPixel(dc, x, y) == highlight, c.Highlighted);
    // The focus rectangle's top edge: dots, every other pixel changed from the highlight.
    int dots = 0, plain = 0;
    for (int xx = b.left - 12; xx < b.left - 4; ++xx) (GetPixel(dc, xx, 3) == highlight ? plain : dots)++;
    if (c.Highlighted) {
      EXPECT_GT(dots, 2);
      EXPECT_GT(plain, 2);
    } else {
      EXPECT_EQ(plain, 0);
    }
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    TacMainWnd* gone = a;
    adapters.pop_back();
    UnsubclassWnd(combo, true, false, gone);
    DestroyWindow(combo);
  }
  DestroyWindow(other);
}

TEST_F(ComboWndTest, ClassNameListsMakeTheComboAdapters) {
  LoadSkin();
  auto* form = Create<TForm>(Application);
  auto* box = Create<TComboBox>(form);
  box->SetParent(form);
  box->HandleNeeded();
  TacMainWnd* a = CreateListedAdapter(kListComboBox, box, nullptr, manager, "COMBOBOX");
  EXPECT_NE(dynamic_cast<TacComboBoxWnd*>(a), nullptr);
  if (a) UnsubclassWnd(box->Handle(), true, false, a);

  // The adapter of the other component set's combo boxes: a button unless the class
  // library's box has a style without one.
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    TComboBoxStyle style;
    int buttonWidth;
  };
  const Case cases[] = {{csDropDown, cx}, {csDropDownList, cx}, {csSimple, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto* other = Create<TComboBox>(form);
    other->SetStyle(c.style);
    other->SetParent(form);
    other->HandleNeeded();
    TacMainWnd* w = CreateListedAdapter(kListLookupComboBox, other, nullptr, manager, "COMBOBOX");
    auto* lookup = dynamic_cast<TacLookupComboBoxWnd*>(w);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->HasButton, c.buttonWidth > 0);
    RECT r{};
    lookup->ButtonRect(r);
    EXPECT_EQ(r.right - r.left, c.buttonWidth);
    // Only passed on: no list adapter for its list.
    HWND list = ListOf(other->Handle());
    if (list) {
      AskListColours(other->Handle(), list);
      EXPECT_EQ(lookup->ListAdapter, nullptr);
    }
    UnsubclassWnd(other->Handle(), true, false, w);
  }
  Free(form);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// A click on the down arrow of the dropped list's skinned bar scrolls the list and leaves
// it open; the release over the bar chooses nothing.
TEST_F(ComboWndTest, DroppedListScrollsByItsSkinnedBar) {
  LoadSkin();
  ShowWindow(top, SW_SHOW);
  HWND combo = Combo(CBS_DROPDOWNLIST, 0, 40);
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  Adapt(combo);
  Pump(50);
  SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump(100);
  HWND list = ListOf(combo);
  auto* la = dynamic_cast<TacComboListWnd*>(GetAdapter(list));
  ASSERT_NE(la, nullptr);
  ASSERT_TRUE(la->BarShown(1));
  RECT bar{};
  la->GetVertBarRect(bar);
  POINT p{(bar.left + bar.right) / 2, bar.bottom - 3};  // on the down arrow
  ScreenToClient(list, &p);
  const LRESULT topBefore = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  Pump(30);
  SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  Pump(50);
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), topBefore);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {

// A list box of another name: found by what it is, not by what its window class is called.
class TChoiceList : public TCustomListBox {
  QV_CLASS(TChoiceList)
 public:
  using TCustomListBox::TCustomListBox;
};
QV_SIMPLE_CLASS(TChoiceList, TCustomListBox)

namespace {

// The other component set's combo box gets an edit adapter for each list box control made
// inside it; other child controls get none.
TEST_F(ComboWndTest, InnerListBoxesAreFoundByTheirType) {
  LoadSkin();
  auto* form = Create<TForm>(Application);
  auto* combo = Create<TComboBox>(form);
  combo->SetParent(form);
  combo->HandleNeeded();
  auto* data = new TsCommonData(combo, true);
  data->SetSkinSection("COMBOBOX");
  data->SetSkinManager(manager);
  data->UpdateIndexes();
  TacMainWnd* w = CreateListedAdapter(kListLookupComboBox, combo, data, manager, "COMBOBOX");
  auto* lookup = dynamic_cast<TacLookupComboBoxWnd*>(w);
  ASSERT_NE(lookup, nullptr);

  auto* other = Create<TComboBox>(form);
  other->SetParent(combo);
  other->HandleNeeded();
  EXPECT_EQ(lookup->InnerList, nullptr);

  auto* list = Create<TChoiceList>(form);
  list->SetParent(combo);
  list->HandleNeeded();
  char cls[64] = {};
  GetClassNameA(list->Handle(), cls, sizeof cls);
  ASSERT_STREQ(cls, "TChoiceList");
  EXPECT_EQ(lookup->InnerList, list);
  ASSERT_NE(lookup->InnerListData, nullptr);
  EXPECT_EQ(lookup->InnerListData->SkinSection(), "EDIT");
  ASSERT_NE(lookup->InnerListAdapter, nullptr);
  EXPECT_FALSE(lookup->InnerListAdapter->Released);
  EXPECT_EQ(GetAdapter(list->Handle()), lookup->InnerListAdapter);

  UnsubclassWnd(combo->Handle(), true, false, w);
  EXPECT_EQ(GetAdapter(list->Handle()), nullptr);
  delete data;
  Free(form);
}

}  // namespace
}  // namespace qv::skin::test
