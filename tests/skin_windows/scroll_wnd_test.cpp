// Skinned scroll bars on a real list box, worked with mouse messages: the bars' space,
// hit codes, arrows with auto-repeat, page clicks, dragging the thumb and losing the
// capture in the middle of an operation.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <string>
#include <vector>

#include "gui/combo_box.h"
#include "skin_windows/adapter_fixture.h"

namespace qv::skin::test {
namespace {

struct ScrollNote {
  int Code;
  int Pos;
};
std::vector<ScrollNote>& Notes() {
  static std::vector<ScrollNote> notes;
  return notes;
}
int CountCode(int code) {
  int n = 0;
  for (auto& s : Notes()) n += s.Code == code;
  return n;
}

// Sits below the adapter: sees exactly what the adapter sends the list box.
LRESULT CALLBACK RecordScroll(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (m == WM_VSCROLL) Notes().push_back(ScrollNote{LOWORD(wp), HIWORD(wp)});
  return DefSubclassProc(w, m, wp, lp);
}

class ScrollWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
    list = Child("LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 20, 20, 180, 240);
    for (int i = 0; i < 200; ++i) {
      const std::string s = "Zeile " + std::to_string(i);
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    ASSERT_TRUE(SetWindowSubclass(list, &RecordScroll, 1, 0));
    adapter = Create<TacScrollWnd>(list, nullptr, manager, "EDIT", true);
    ASSERT_FALSE(adapter->Released);
    Pump(20);
    Notes().clear();
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    TacMainWnd* a = adapter;
    UnsubclassWnd(list, true, false, a);
    RemoveWindowSubclass(list, &RecordScroll, 1);
    AdapterTest::TearDown();
  }
  RECT Bar() {
    RECT r{};
    adapter->GetVertBarRect(r);
    return r;
  }
  int Arrow() { return GetScrollMetric(*adapter->VertBar, kMetricArrow, false, nullptr); }
  SCROLLINFO Info() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &si);
    return si;
  }
  TacThumbGeometry Thumb() {
    adapter->VertBar->ReadInfo(list);
    return ThumbGeometry(*adapter->VertBar, Bar(), Arrow());
  }
  void Press(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMessageA(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
  }
  LPARAM ClientPoint(POINT screen) {
    ScreenToClient(list, &screen);
    return MAKELPARAM(screen.x, screen.y);
  }
  void MoveTo(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(screen));
  }
  void Release(POINT screen) { SendMessageA(list, WM_LBUTTONUP, 0, ClientPoint(screen)); }
  POINT DownArrow() {
    const RECT r = Bar();
    return POINT{(r.left + r.right) / 2, r.bottom - Arrow() / 2};
  }

  HWND list = nullptr;
  TacScrollWnd* adapter = nullptr;
};

TEST_F(ScrollWndTest, TheBarTakesItsSpaceFromTheClientArea) {
  RECT wr{}, cr{};
  GetWindowRect(list, &wr);
  GetClientRect(list, &cr);
  EXPECT_TRUE(adapter->BarShown(1));
  EXPECT_FALSE(adapter->BarShown(0));
  const int edges = adapter->LeftEdge + adapter->RightEdge;
  EXPECT_EQ(cr.right, (wr.right - wr.left) - edges - GetSystemMetrics(SM_CXVSCROLL));
  const RECT bar = Bar();
  EXPECT_EQ(bar.right, wr.right - adapter->RightEdge);
  EXPECT_EQ(bar.bottom - bar.top, (wr.bottom - wr.top) - adapter->TopEdge - adapter->BottomEdge);
  // The style keeps its bit: the list box still scrolls itself.
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollWndTest, HitCodes) {
  const RECT bar = Bar();
  EXPECT_EQ(SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(bar.left + 2, bar.top + 30)), HTVSCROLL);
  EXPECT_EQ(SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(bar.left - 20, bar.top + 30)), HTCLIENT);
}

TEST_F(ScrollWndTest, HoldingAnArrowScrollsOnceThenRepeats) {
  Press(DownArrow());
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Code, SB_LINEDOWN);
  EXPECT_EQ(GetCapture(), list);
  Pump(150);
  EXPECT_EQ(CountCode(SB_LINEDOWN), 1) << "no repeat before the delay";
  Pump(900);
  const int held = CountCode(SB_LINEDOWN);
  EXPECT_GE(held, 5);
  // Off the arrow: no more repeats; back on it: they go on.
  const RECT bar = Bar();
  SetCursorPos(bar.left - 60, bar.top + 40);
  Pump(300);
  const int off = CountCode(SB_LINEDOWN);
  EXPECT_LE(off - held, 1);
  Pump(300);
  EXPECT_EQ(CountCode(SB_LINEDOWN), off);
  SetCursorPos(DownArrow().x, DownArrow().y);
  Pump(400);
  EXPECT_GT(CountCode(SB_LINEDOWN), off);
  Release(DownArrow());
  EXPECT_EQ(Notes().back().Code, SB_ENDSCROLL);
  EXPECT_NE(GetCapture(), list);
  const size_t after = Notes().size();
  Pump(300);
  EXPECT_EQ(Notes().size(), after) << "the repeat ended with the button";
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 5);
}

TEST_F(ScrollWndTest, PageClicksOnEitherSideOfTheThumb) {
  SendMessageA(list, LB_SETTOPINDEX, 100, 0);
  const TacThumbGeometry g = Thumb();
  const RECT bar = Bar();
  const int x = (bar.left + bar.right) / 2;
  struct Case {
    int Y;
    int Code;
  } cases[] = {{g.Start - 5, SB_PAGEUP}, {g.Start + g.Len + 5, SB_PAGEDOWN}};
  for (const Case& c : cases) {
    Notes().clear();
    Press(POINT{x, c.Y});
    Release(POINT{x, c.Y});
    ASSERT_EQ(Notes().size(), 2u);
    EXPECT_EQ(Notes()[0].Code, c.Code);
    EXPECT_EQ(Notes()[1].Code, SB_ENDSCROLL);
  }
}

TEST_F(ScrollWndTest, DraggingTheThumbTracksAndEndsAtTheLastPosition) {
  const TacThumbGeometry g = Thumb();
  const RECT bar = Bar();
  const int x = (bar.left + bar.right) / 2;
  Press(POINT{x, g.Start + 3});
  EXPECT_TRUE(adapter->ThumbTracking);
  EXPECT_TRUE(Notes().empty());
  MoveTo(POINT{x, g.Start + 3 + (bar.bottom - bar.top) / 4});
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back().Code, SB_THUMBTRACK);
  const int mid = Notes().back().Pos;
  EXPECT_GT(mid, 0);
  MoveTo(POINT{x, bar.bottom + 100});  // far past the end
  const SCROLLINFO si = Info();
  const int last = static_cast<int>(MaxScrollPos(si));
  EXPECT_EQ(Notes().back().Code, SB_THUMBTRACK);
  EXPECT_EQ(Notes().back().Pos, last);
  Release(POINT{x, bar.bottom + 100});
  ASSERT_GE(Notes().size(), 2u);
  EXPECT_EQ(Notes()[Notes().size() - 2].Code, SB_THUMBPOSITION);
  EXPECT_EQ(Notes()[Notes().size() - 2].Pos, last);
  EXPECT_EQ(Notes().back().Code, SB_ENDSCROLL);
  EXPECT_FALSE(adapter->ThumbTracking);
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), last);
}

TEST_F(ScrollWndTest, LosingTheCaptureOrModeEndsTheOperation) {
  for (UINT how : {WM_CAPTURECHANGED, WM_CANCELMODE}) {
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    Notes().clear();
    const TacThumbGeometry g = Thumb();
    const RECT bar = Bar();
    const int x = (bar.left + bar.right) / 2;
    Press(POINT{x, g.Start + 3});
    MoveTo(POINT{x, g.Start + 40});
    ASSERT_EQ(Notes().back().Code, SB_THUMBTRACK);
    const int reached = Notes().back().Pos;
    if (how == WM_CAPTURECHANGED)
      SetCapture(top);  // someone else takes the mouse
    else
      SendMessageA(list, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(adapter->ThumbTracking) << how;
    EXPECT_EQ(ScrollOperation().DownPart, kPartNone) << how;
    ASSERT_GE(Notes().size(), 2u);
    EXPECT_EQ(Notes()[Notes().size() - 2].Code, SB_THUMBPOSITION) << how;
    EXPECT_EQ(Notes()[Notes().size() - 2].Pos, reached) << how;
    EXPECT_EQ(Notes().back().Code, SB_ENDSCROLL) << how;
    const size_t n = Notes().size();
    MoveTo(POINT{x, g.Start + 90});
    Release(POINT{x, g.Start + 90});
    EXPECT_EQ(Notes().size(), n) << "nothing after the end, " << how;
    if (GetCapture()) ReleaseCapture();
  }
}

TEST_F(ScrollWndTest, CancelModeStopsTheAutoRepeat) {
  Press(DownArrow());
  Pump(500);
  SendMessageA(list, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Notes().back().Code, SB_ENDSCROLL);
  const size_t n = Notes().size();
  Pump(300);
  EXPECT_EQ(Notes().size(), n);
}

TEST_F(ScrollWndTest, ADisabledBarTakesNoPress) {
  EnableScrollBar(list, SB_VERT, ESB_DISABLE_BOTH);
  const RECT bar = Bar();
  EXPECT_EQ(SendMessageA(list, WM_NCHITTEST, 0, MAKELPARAM(bar.left + 2, bar.top + 30)), HTNOWHERE);
  Press(DownArrow());
  EXPECT_TRUE(Notes().empty());
  Release(DownArrow());
  EXPECT_TRUE(Notes().empty() || Notes().back().Code == SB_ENDSCROLL);
}

TEST_F(ScrollWndTest, BarsArePaintedFromTheSkin) {
  // The down arrow of the skin is drawn over the bar: its pixels are not the system's
  // plain scroll-bar colour.
  RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  adapter->PaintBars();
  RECT wr{};
  GetWindowRect(list, &wr);
  const RECT bar = Bar();
  HDC dc = GetWindowDC(list);
  int differs = 0;
  const COLORREF plain = GetSysColor(COLOR_SCROLLBAR);
  for (int y = bar.top + Arrow() + 2; y < bar.bottom - Arrow() - 2; y += 7)
    differs += GetPixel(dc, (bar.left + bar.right) / 2 - wr.left, y - wr.top) != plain;
  ReleaseDC(list, dc);
  EXPECT_GT(differs, 0);
}

TEST_F(ScrollWndTest, GivingBackRestoresTheSystemBars) {
  TacMainWnd* a = adapter;
  UnsubclassWnd(list, true, true, a);
  adapter = nullptr;
  RECT wr{}, cr{};
  GetWindowRect(list, &wr);
  GetClientRect(list, &cr);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof(sbi);
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(GetPropA(list, "ACSBSC"), nullptr);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// Both bars on a multi-line edit that fills its parent's client area.
class BothBarsTest : public AdapterTest {
 protected:
  void Make(DWORD exStyle) {
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
    RECT cr{};
    GetClientRect(top, &cr);
    edit = CreateWindowExA(WS_EX_CLIENTEDGE | exStyle, "EDIT", "",
                           WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                               ES_AUTOVSCROLL,
                           0, 0, cr.right, cr.bottom, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Eine recht lange Zeile mit der Nummer " + std::to_string(i) + " und mehr Text\r\n";
    SetWindowTextA(edit, text.c_str());
    adapter = Create<TacScrollWnd>(edit, nullptr, manager, "EDIT", true);
    Pump(20);
  }
  void TearDown() override {
    TacMainWnd* a = adapter;
    UnsubclassWnd(edit, true, false, a);
    AdapterTest::TearDown();
  }
  LRESULT Hit(POINT p) { return SendMessageA(edit, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); }
  HWND edit = nullptr;
  TacScrollWnd* adapter = nullptr;
};

TEST_F(BothBarsTest, BarsCornerAndGrip) {
  Make(0);
  ASSERT_TRUE(adapter->BarShown(0));
  ASSERT_TRUE(adapter->BarShown(1));
  RECT h{}, v{};
  adapter->GetHorzBarRect(h);
  adapter->GetVertBarRect(v);
  const RECT corner = adapter->CornerRect();
  EXPECT_EQ(h.right, v.left);
  EXPECT_EQ(v.bottom, h.top);
  EXPECT_EQ(corner.left, v.left);
  EXPECT_EQ(corner.top, h.top);
  EXPECT_TRUE(adapter->GripVisible());
  EXPECT_EQ(Hit(POINT{(h.left + h.right) / 2, (h.top + h.bottom) / 2}), HTHSCROLL);
  EXPECT_EQ(Hit(POINT{(v.left + v.right) / 2, (v.top + v.bottom) / 2}), HTVSCROLL);
  EXPECT_EQ(Hit(POINT{corner.left + 1, corner.top + 1}), HTBOTTOMRIGHT);
  // The client area lost both thicknesses.
  RECT wr{}, cr{};
  GetWindowRect(edit, &wr);
  GetClientRect(edit, &cr);
  EXPECT_EQ(cr.bottom, (wr.bottom - wr.top) - adapter->TopEdge - adapter->BottomEdge -
                           GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(BothBarsTest, ALeftBarIsMirroredAndTheGripStillSizes) {
  Make(WS_EX_LEFTSCROLLBAR);
  ASSERT_TRUE(adapter->LeftScrollBar);
  RECT h{}, v{}, wr{};
  adapter->GetHorzBarRect(h);
  adapter->GetVertBarRect(v);
  GetWindowRect(edit, &wr);
  EXPECT_EQ(v.left, wr.left + adapter->LeftEdge);
  EXPECT_EQ(h.left, v.right);
  const RECT corner = adapter->CornerRect();
  EXPECT_EQ(corner.left, v.left);
  EXPECT_TRUE(adapter->GripVisible());
  EXPECT_EQ(Hit(POINT{corner.left + 1, corner.top + 1}), HTBOTTOMRIGHT);
  EXPECT_EQ(Hit(POINT{(v.left + v.right) / 2, (v.top + v.bottom) / 2}), HTVSCROLL);
}

TEST_F(BothBarsTest, HorizontalArrowScrollsTheEdit) {
  Make(0);
  std::vector<int> codes;
  RECT h{};
  adapter->GetHorzBarRect(h);
  const int arrow = GetScrollMetric(*adapter->HorzBar, kMetricArrow, false, nullptr);
  const POINT right{h.right - arrow / 2, (h.top + h.bottom) / 2};
  SetCursorPos(right.x, right.y);
  SendMessageA(edit, WM_NCLBUTTONDOWN, HTHSCROLL, MAKELPARAM(right.x, right.y));
  POINT c = right;
  ScreenToClient(edit, &c);
  SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  EXPECT_GT(GetScrollPos(edit, SB_HORZ), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AdapterTest, HiddenComboBoxOfTheClassLibraryKeepsItsWindow) {
  LoadSkin();
  auto* form = Create<TForm>(nullptr);
  form->SetBounds(40, 40, 300, 200);
  auto* combo = Create<TComboBox>(form);
  combo->SetParent(form);
  combo->SetBounds(10, 10, 120, 21);
  auto* data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = combo;
  HWND h = combo->Handle();
  TacMainWnd* adapter = Create<TacScrollWnd>(h, data, manager, "EDIT", true);
  ASSERT_FALSE(adapter->Released);
  ASSERT_FALSE(IsWindowVisible(h));
  combo->RecreateWnd();
  EXPECT_EQ(combo->Handle(), h);
  EXPECT_FALSE(adapter->Released);
  // A shown one is rebuilt.
  form->Show();
  combo->RecreateWnd();
  EXPECT_NE(combo->Handle(), h);
  UnsubclassWnd(h, true, false, adapter);
  Free(form);
  delete data;
}

TEST_F(AdapterTest, ScrollMessagesCarryLargePositionsThroughTheScrollInfo) {
  LoadSkin();
  HWND w = CreateWindowExA(0, PlainClassName(), "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, top, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100000, 10, 0, 0};
  SetScrollInfo(w, SB_VERT, &si, FALSE);
  OriginalLog().clear();
  SendScrollMsg(w, WM_VSCROLL, SB_THUMBTRACK, 70000);
  int seen = 0;
  for (auto& r : OriginalLog())
    if (r.Msg == WM_VSCROLL) {
      ++seen;
      EXPECT_EQ(LOWORD(r.WParam), SB_THUMBTRACK);
      EXPECT_EQ(HIWORD(r.WParam), 0xFFFF);  // the word is full: the position is in the scroll info
    }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 70000);
  // The window heard before and after.
  int before = 0, after = 0;
  for (auto& r : OriginalLog())
    if (r.Msg == SM_ALPHACMD) {
      before += HIWORD(r.WParam) == AC_BEFORESCROLL;
      after += HIWORD(r.WParam) == AC_AFTERSCROLL;
    }
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  DestroyWindow(w);
}

TEST_F(ScrollWndTest, HoverTracksTheHotPartUntilTheMouseLeaves) {
  const TacThumbGeometry g = Thumb();
  const RECT bar = Bar();
  const POINT onThumb{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
  SetCursorPos(onThumb.x, onThumb.y);
  SendMessageA(list, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(onThumb.x, onThumb.y));
  auto& op = ScrollOperation();
  EXPECT_EQ(op.HoverBar, 1);
  EXPECT_EQ(op.HotScrollWindow, list);
  Pump(150);
  EXPECT_EQ(op.HotPart, kPartThumb);
  SetCursorPos(bar.left - 80, bar.top + 10);
  Pump(150);
  EXPECT_EQ(op.HoverTimer, 0u);
  EXPECT_EQ(op.HoverBar, -1);
  EXPECT_EQ(op.HotPart, kPartNone);
}

}  // namespace
}  // namespace qv::skin::test
