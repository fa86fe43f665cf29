// Skinned scroll bars on a real list box, worked with mouse messages: the bars' space,
// hit codes, arrows with auto-repeat, page clicks, dragging the thumb and losing the
// capture in the middle of an operation.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/bg_source.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/common_data/common_data.h"
#include "gui/edits/combo_box.h"
#include "gui/edits/edit.h"
#include "gui/forms/forms.h"
#include "rtl/exceptions.h"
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

// A picture the list box gives as what lies behind it, when set.
TBitmap*& BackgroundAnswer() {
  static TBitmap* bmp = nullptr;
  return bmp;
}

// Sits below the adapter: sees exactly what the adapter sends the list box.
LRESULT CALLBACK RecordScroll(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (m == WM_VSCROLL) Notes().push_back(ScrollNote{LOWORD(wp), HIWORD(wp)});
  if (m == SM_ALPHACMD && HIWORD(wp) == AC_GETBGINFO && BackgroundAnswer() && lp) {
    auto* r = reinterpret_cast<TacBgRequest*>(lp);
    r->Kind = bgkBitmap;
    r->Bmp = BackgroundAnswer();
    r->OffsetX = 20;  // the client origin inside the picture
    r->OffsetY = 20;
    return 0;
  }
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
    procBefore = ProcOf(list);
    adapter = Create<TacScrollWnd>(list, nullptr, manager, "EDIT", true);
    ASSERT_FALSE(adapter->Released);
    Pump(20);
    Notes().clear();
  }
  void TearDown() override {
    BackgroundAnswer() = nullptr;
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
  WNDPROC procBefore = nullptr;  // the list box's procedure before the adapter came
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
  // An arrow of a disabled bar scrolls nothing; the press is still an operation, so its
  // release closes it with the one end note and gives the mouse back.
  Press(DownArrow());
  EXPECT_TRUE(Notes().empty());
  Pump(500);
  EXPECT_TRUE(Notes().empty()) << "no auto-repeat either";
  Release(DownArrow());
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].Code, SB_ENDSCROLL);
  EXPECT_NE(GetCapture(), list);
  EXPECT_EQ(ScrollOperation().DownPart, kPartNone);
  // The thumb of a disabled bar is no operation at all: no capture, nothing at the release.
  Notes().clear();
  const POINT thumb{(bar.left + bar.right) / 2, Thumb().Start + 2};
  Press(thumb);
  EXPECT_NE(GetCapture(), list);
  EXPECT_FALSE(adapter->ThumbTracking);
  Release(thumb);
  EXPECT_TRUE(Notes().empty());
}

// A disabled bar over a picture keeps 40 % of itself and shows 60 % of the picture, as the
// disabled buttons and tool bars do.
TEST_F(ScrollWndTest, ADisabledBarIsBlendedIntoAPictureBehindIt) {
  const COLORREF behind = RGB(0, 0, 255);
  auto picture = NewBitmap32(600, 600);
  RECT all{0, 0, 600, 600};
  HBRUSH fill = CreateSolidBrush(behind);
  FillRect(picture->Canvas()->Handle(), &all, fill);
  DeleteObject(fill);
  GdiFlush();
  BackgroundAnswer() = picture.get();
  RECT wr{};
  GetWindowRect(list, &wr);
  const RECT bar = Bar();
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  // Both looks of the bar, painted into pictures of the window's size.
  auto paint = [&](HBITMAP& bmp) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    adapter->PaintBars(mem);
    SelectObject(mem, old);
    DeleteDC(mem);
  };
  HBITMAP enabled = nullptr, disabled = nullptr;
  paint(enabled);
  EnableScrollBar(list, SB_VERT, ESB_DISABLE_BOTH);
  paint(disabled);
  BackgroundAnswer() = nullptr;
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oa = SelectObject(a, enabled), ob = SelectObject(b, disabled);
  // The first arrow looks the same in both states apart from the blend.
  int samples = 0, wrong = 0;
  for (int y = bar.top + 1; y < bar.top + Arrow() - 1; ++y)
    for (int x = bar.left + 1; x < bar.right - 1; ++x) {
      const COLORREF p = GetPixel(a, x - wr.left, y - wr.top), q = GetPixel(b, x - wr.left, y - wr.top);
      auto mix = [](int bar, int pic) { return (4 * bar + 6 * pic + 5) / 10; };
      const int dr = std::abs(int(GetRValue(q)) - mix(GetRValue(p), GetRValue(behind)));
      const int dg = std::abs(int(GetGValue(q)) - mix(GetGValue(p), GetGValue(behind)));
      const int db = std::abs(int(GetBValue(q)) - mix(GetBValue(p), GetBValue(behind)));
      ++samples;
      wrong += std::max({dr, dg, db}) > 1;
    }
  SelectObject(a, oa);
  SelectObject(b, ob);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(enabled);
  DeleteObject(disabled);
  ASSERT_GT(samples, 20);
  EXPECT_EQ(wrong, 0) << "of " << samples << " pixels";
}

TEST_F(ScrollWndTest, BarsArePaintedFromTheSkin) {
  // A repaint of the frame shows on screen exactly what the skin's bar painter draws.
  RedrawWindow(list, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  RECT wr{};
  GetWindowRect(list, &wr);
  const RECT bar = Bar();
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  const COLORREF marker = RGB(1, 2, 3);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH fill = CreateSolidBrush(marker);
  RECT all{0, 0, w, h};
  FillRect(mem, &all, fill);
  DeleteObject(fill);
  adapter->PaintBars(mem);
  HDC dc = GetWindowDC(list);
  int unpainted = 0, mismatches = 0, plain = 0, samples = 0;
  const COLORREF system = GetSysColor(COLOR_SCROLLBAR);
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; x += 3) {
      const COLORREF want = GetPixel(mem, x - wr.left, y - wr.top);
      ++samples;
      unpainted += want == marker;
      plain += want == system;
      mismatches += GetPixel(dc, x - wr.left, y - wr.top) != want;
    }
  ReleaseDC(list, dc);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ASSERT_GT(samples, 100);
  EXPECT_EQ(unpainted, 0) << "the painter covers the whole bar";
  EXPECT_LT(plain, samples) << "the skin's bar is not the system's plain colour";
  EXPECT_EQ(mismatches, 0) << "the window shows the skin's bar";
}

TEST_F(ScrollWndTest, GivingBackRestoresTheSystemBars) {
  TacMainWnd* a = adapter;
  UnsubclassWnd(list, true, true, a);
  adapter = nullptr;
  // The list box has its own procedure again and nothing of the adapter is left on it.
  EXPECT_EQ(ProcOf(list), procBefore);
  EXPECT_EQ(GetAdapter(list), nullptr);
  EXPECT_EQ(GetPropA(list, "ACSBSC"), nullptr);
  // The system lays out its own bar: the style keeps the bit, the bar is visible and the
  // client area ends where the system's bar begins.
  EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL);
  RECT wr{}, cr{};
  GetWindowRect(list, &wr);
  GetClientRect(list, &cr);
  SCROLLBARINFO sbi{};
  sbi.cbSize = sizeof(sbi);
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  POINT clientRight{cr.right, 0};
  ClientToScreen(list, &clientRight);
  EXPECT_EQ(sbi.rcScrollBar.left, clientRight.x);
  EXPECT_EQ(sbi.rcScrollBar.right - sbi.rcScrollBar.left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(sbi.rcScrollBar.right, wr.right - GetSystemMetrics(SM_CXEDGE));
}

// The bars are taken off the style only while the control measures its frame: when its
// handler raises, the window keeps its bars and the adapter takes the next style change.
TEST_F(AdapterTest, AFrameHandlerThatRaisesLeavesTheScrollBarsOn) {
  LoadSkin();
  auto* form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 300, 200);
  auto* memo = Create<TMemo>(form);
  memo->SetParent(form);
  memo->SetBounds(10, 10, 160, 100);
  memo->SetScrollBars(ssBoth);
  memo->HandleNeeded();
  form->Show();
  TRaisingHook hook;
  hook.Old = memo->WindowProc;
  memo->WindowProc = TWndMethod(&hook, &TRaisingHook::Call);
  auto* data = new TsCommonData(memo, true);
  auto* adapter = static_cast<TacScrollWnd*>(Create<TacScrollWnd>(memo->Handle(), data, manager, "EDIT", true));
  data->UpdateIndexes();
  ASSERT_TRUE(adapter->HooksWindowProc());
  const HWND h = memo->Handle();
  const LONG bars = WS_HSCROLL | WS_VSCROLL;
  ASSERT_EQ(GetWindowLongA(h, GWL_STYLE) & bars, bars);

  hook.RaiseOn = WM_NCCALCSIZE;
  RECT r{0, 0, 160, 100};
  EXPECT_THROW(memo->Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r)), EAbort);
  ASSERT_EQ(hook.RaiseOn, 0u) << "the control's handler was reached";
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & bars, bars) << "the window lost its bars";
  EXPECT_FALSE(adapter->ChangingStyle);
  // The next frame measure works as before: the skinned bars take their room.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & bars, bars);
  EXPECT_FALSE(adapter->ChangingStyle);
  RECT client{};
  GetClientRect(h, &client);
  EXPECT_LT(client.right, 160 - GetSystemMetrics(SM_CXVSCROLL) / 2);
  EXPECT_LT(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL) / 2);

  TacMainWnd* a = adapter;
  UnsubclassWnd(h, true, false, a);
  memo->WindowProc = hook.Old;
  delete data;
  Free(form);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// Both bars on a multi-line edit that fills its parent's client area.
class BothBarsTest : public AdapterTest {
 protected:
  // The edit fills the client area of Parent (the top-level window when none).
  void Make(DWORD exStyle, HWND Parent = nullptr) {
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
    if (!Parent) Parent = top;
    RECT cr{};
    GetClientRect(Parent, &cr);
    edit = CreateWindowExA(WS_EX_CLIENTEDGE | exStyle, "EDIT", "",
                           WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                               ES_AUTOVSCROLL,
                           0, 0, cr.right, cr.bottom, Parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::string text;
    for (int i = 0; i < 100; ++i) text += "Eine recht lange Zeile mit der Nummer " + std::to_string(i) + " und mehr Text\r\n";
    SetWindowTextA(edit, text.c_str());
    adapter = Create<TacScrollWnd>(edit, nullptr, manager, "EDIT", true);
    Pump(20);
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(edit, true, false, a);
    }
    AdapterTest::TearDown();
  }
  LRESULT Hit(POINT p) { return SendMessageA(edit, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); }
  // Distinct colours of the corner square as the screen shows it.
  size_t CornerColoursOnScreen() {
    RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT c = adapter->CornerRect();
    const int w = c.right - c.left, h = c.bottom - c.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, c.left, c.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> seen;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF p = GetPixel(mem, x, y);
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
      }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return seen.size();
  }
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

// The grip sizes the top-level window: an edit inside a window that is itself a child shows
// the corner square without it, and the corner does not size anything.
TEST_F(BothBarsTest, NoGripWhenTheParentIsNotTopLevel) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "inside a child window" : "in the top-level window");
    RECT cr{};
    GetClientRect(top, &cr);
    HWND inner = nested ? CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, cr.right, cr.bottom, top,
                                          nullptr, GetModuleHandleA(nullptr), nullptr)
                        : nullptr;
    Make(0, inner);
    ASSERT_TRUE(adapter->BarShown(0));
    ASSERT_TRUE(adapter->BarShown(1));
    const RECT corner = adapter->CornerRect();
    ASSERT_GT(corner.right - corner.left, 4);
    EXPECT_EQ(adapter->GripVisible(), !nested);
    EXPECT_EQ(Hit(POINT{corner.left + 1, corner.top + 1}) == HTBOTTOMRIGHT, !nested);
    // On the screen: the grip's picture, or the plain background behind the corner.
    if (nested)
      EXPECT_EQ(CornerColoursOnScreen(), 1u);
    else
      EXPECT_GT(CornerColoursOnScreen(), 1u);
    TacMainWnd* a = adapter;
    UnsubclassWnd(edit, true, false, a);
    adapter = nullptr;
    DestroyWindow(edit);
    edit = nullptr;
    if (inner) DestroyWindow(inner);
    Free(manager);
    manager = nullptr;
  }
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

// Sub-commands the scroll adapter has no rule of its own for go to the window's procedure,
// which answers them; the ones it does answer keep their answer.
TEST_F(AdapterTest, ScrollAdapterPassesTheSubCommandsItDoesNotHandle) {
  LoadSkin();
  HWND w = PlainChild();
  SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_VSCROLL);
  auto* a = Create<TacScrollWnd>(w, nullptr, manager, "EDIT", true);
  ASSERT_FALSE(a->Released);
  a->SkinData->Hold(kHoldParent);
  HDC dc = GetDC(w);
  const struct {
    uint16_t Cmd;
    LPARAM LParam;
    LRESULT Answer;
  } cases[] = {
      {AC_QUERYPREPARING, 0, kOriginalAnswer},
      {AC_QUERYPOSDEPENDENT, 0, kOriginalAnswer},
      {AC_PRINTDC, reinterpret_cast<LPARAM>(dc), kOriginalAnswer},
      {AC_QUERYSKINNED, 0, 1},
      {AC_GETAPPLICATION, 0, reinterpret_cast<LRESULT>(Application)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cmd);
    OriginalLog().clear();
    EXPECT_EQ(SendMessageA(w, SM_ALPHACMD, MAKEWPARAM(0, c.Cmd), c.LParam), c.Answer);
    EXPECT_EQ(OriginalCount(SM_ALPHACMD), c.Answer == kOriginalAnswer ? 1 : 0);
  }
  // The print DC is the window's own business: the adapter's data does not take it.
  EXPECT_EQ(a->SkinData->PrintingDC, nullptr);
  ReleaseDC(w, dc);
  a->SkinData->ReleaseHold();
  TacMainWnd* x = a;
  UnsubclassWnd(w, true, false, x);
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

namespace qv::skin::test {
namespace {

// Sits above an adapter: counts the hover timer's ticks that reach the window.
LRESULT CALLBACK CountHoverTicks(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  if (m == WM_TIMER && wp == kHoverTimerId) ++*reinterpret_cast<int*>(ref);
  return DefSubclassProc(w, m, wp, lp);
}

// The mouse going from one window's bar to another's bar before the first hover ends
// leaves no hover timer running once it has left both.
TEST_F(ScrollWndTest, MovingFromOneWindowsBarToAnothersLeavesNoTimerBehind) {
  HWND other = Child("EDIT", WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 230, 20, 150, 100);
  ASSERT_TRUE(other);
  SetWindowTextA(other, std::string(400, 'x').c_str());
  TacMainWnd* second = Create<TacScrollWnd>(other, nullptr, manager, "EDIT", true);
  ASSERT_FALSE(second->Released);
  int ticks[2] = {0, 0};
  ASSERT_TRUE(SetWindowSubclass(list, &CountHoverTicks, 2, reinterpret_cast<DWORD_PTR>(&ticks[0])));
  ASSERT_TRUE(SetWindowSubclass(other, &CountHoverTicks, 2, reinterpret_cast<DWORD_PTR>(&ticks[1])));
  Pump(20);

  const RECT bar = Bar();
  const POINT onList{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
  RECT hr{};
  static_cast<TacScrollWnd*>(second)->GetHorzBarRect(hr);
  const POINT onOther{(hr.left + hr.right) / 2, (hr.top + hr.bottom) / 2};
  // Over the list's bar, then at once over the other window's bar (no tick in between).
  SetCursorPos(onList.x, onList.y);
  SendMessageA(list, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(onList.x, onList.y));
  SetCursorPos(onOther.x, onOther.y);
  SendMessageA(other, WM_NCMOUSEMOVE, HTHSCROLL, MAKELPARAM(onOther.x, onOther.y));
  EXPECT_EQ(ScrollOperation().HotScrollWindow, other);
  EXPECT_EQ(ScrollOperation().HoverBar, 0);
  Pump(120);
  // Away from both.
  SetCursorPos(bar.left - 100, bar.top + 10);
  Pump(150);
  EXPECT_EQ(ScrollOperation().HoverTimer, 0u);
  ticks[0] = ticks[1] = 0;
  Pump(200);
  EXPECT_EQ(ticks[0], 0) << "the list's hover timer still runs";
  EXPECT_EQ(ticks[1], 0) << "the other window's hover timer still runs";

  RemoveWindowSubclass(list, &CountHoverTicks, 2);
  RemoveWindowSubclass(other, &CountHoverTicks, 2);
  UnsubclassWnd(other, true, false, second);
  DestroyWindow(other);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// An adapter whose memory, once freed, reads as nothing but zeros (and is never reused):
// a routine that reads its fields after its window's handler freed it acts on zeros.
class TPoisonedScrollWnd : public TacScrollWnd {
 public:
  using TacScrollWnd::TacScrollWnd;
  static void operator delete(void* p, std::size_t n) { std::memset(p, 0, n); }
};

struct FreeOnScroll {
  int Code;
  TacMainWnd** Adapter;
  int Seen = 0;
};
// Sits below the adapter: frees it when the given scroll code arrives.
LRESULT CALLBACK FreeAdapterOnScroll(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* f = reinterpret_cast<FreeOnScroll*>(ref);
  if (m == WM_VSCROLL && LOWORD(wp) == f->Code && *f->Adapter) {
    ++f->Seen;
    UnsubclassWnd(w, true, false, *f->Adapter);
  }
  return DefSubclassProc(w, m, wp, lp);
}

// Sits below the adapter: frees it when the end of an operation is told, and counts the
// window's last messages.
struct DestroyWatch {
  TacMainWnd** Adapter;
  int Destroy = 0, NcDestroy = 0;
};
LRESULT CALLBACK FreeAdapterOnEndScroll(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* d = reinterpret_cast<DestroyWatch*>(ref);
  if (m == WM_VSCROLL && LOWORD(wp) == SB_ENDSCROLL && *d->Adapter) UnsubclassWnd(w, true, false, *d->Adapter);
  if (m == WM_DESTROY) ++d->Destroy;
  if (m == WM_NCDESTROY) ++d->NcDestroy;
  return DefSubclassProc(w, m, wp, lp);
}

// A window destroyed in the middle of an operation ends it first; when the window's handler
// of that end frees the adapter, the window still gets its WM_DESTROY (and WM_NCDESTROY).
TEST_F(ScrollWndTest, AnAdapterFreedWhileTheWindowIsDestroyedPassesTheDestroyOn) {
  TacMainWnd* a = adapter;
  DestroyWatch d{&a};
  ASSERT_TRUE(SetWindowSubclass(list, &FreeAdapterOnEndScroll, 4, reinterpret_cast<DWORD_PTR>(&d)));
  Press(DownArrow());
  ASSERT_EQ(ScrollOperation().OperatedWnd, list);
  DestroyWindow(list);
  EXPECT_EQ(a, nullptr) << "the end of the operation freed the adapter";
  adapter = nullptr;
  EXPECT_EQ(d.Destroy, 1);
  EXPECT_EQ(d.NcDestroy, 1);
  if (GetCapture()) ReleaseCapture();
  ScrollOperation() = TacScrollOperation{};
}

// The window's handler of a scroll message may free the adapter: the press and the end of
// an operation touch nothing of it after that.
TEST_F(ScrollWndTest, AHandlerThatFreesTheAdapterEndsThePressAndTheDrag) {
  {
    TacMainWnd* a = adapter;
    UnsubclassWnd(list, true, false, a);
    adapter = nullptr;
  }
  struct Case {
    const char* Name;
    int Code;  // the scroll code whose handler frees the adapter
    bool Thumb;
  } cases[] = {{"arrow press", SB_LINEDOWN, false}, {"end of a drag", SB_THUMBPOSITION, true}};
  for (const Case& c : cases) {
    TacMainWnd* poisoned = Create<TPoisonedScrollWnd>(list, nullptr, manager, "EDIT", true);
    ASSERT_FALSE(poisoned->Released);
    auto* sw = static_cast<TacScrollWnd*>(poisoned);
    FreeOnScroll f{c.Code, &poisoned};
    ASSERT_TRUE(SetWindowSubclass(list, &FreeAdapterOnScroll, 3, reinterpret_cast<DWORD_PTR>(&f)));
    RECT bar{};
    sw->GetVertBarRect(bar);
    const int x = (bar.left + bar.right) / 2;
    if (!c.Thumb) {
      const int arrow = GetScrollMetric(*sw->VertBar, kMetricArrow, false, nullptr);
      Press(POINT{x, bar.bottom - arrow / 2});
    } else {
      sw->VertBar->ReadInfo(list);
      const TacThumbGeometry g = ThumbGeometry(*sw->VertBar, bar, GetScrollMetric(*sw->VertBar, kMetricArrow, false, nullptr));
      Press(POINT{x, g.Start + 3});
      MoveTo(POINT{x, g.Start + 40});
      Release(POINT{x, g.Start + 40});
    }
    EXPECT_EQ(f.Seen, 1) << c.Name;
    EXPECT_EQ(poisoned, nullptr) << c.Name;
    // No timer was started for the freed adapter.
    EXPECT_EQ(ScrollOperation().RepeatTimer, 0u) << c.Name;
    if (ScrollOperation().RepeatTimer) KillTimer(nullptr, ScrollOperation().RepeatTimer);
    RemoveWindowSubclass(list, &FreeAdapterOnScroll, 3);
    if (GetCapture()) ReleaseCapture();
    ScrollOperation() = TacScrollOperation{};
    Pump(20);
  }
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

// Sits below an adapter on a control's WindowProc: records what the adapter passes on.
class TRecorder : public TObject {
 public:
  TWndMethod Old;
  std::vector<UINT> Seen;
  LRESULT Answer = 0;
  void Call(TMessage& m) {
    Seen.push_back(m.Msg);
    if (m.Msg == CM_WNDRECREATED) {
      m.Result = Answer;
      return;
    }
    Old(m);
  }
  bool Got(UINT msg) const { return std::find(Seen.begin(), Seen.end(), msg) != Seen.end(); }
};

// The class library's messages around a rebuilt window: a hidden combo box keeps its
// window, and a control re-sized by the library gets its stored size back.
TEST_F(AdapterTest, RebuildMessagesOfTheClassLibrary) {
  LoadSkin();
  auto* form = Create<TForm>(Application);
  form->SetBounds(-3000, -3000, 300, 200);
  auto* combo = Create<TComboBox>(form);
  combo->SetParent(form);
  combo->SetBounds(10, 10, 120, 24);
  combo->HandleNeeded();
  auto* memo = Create<TMemo>(form);
  memo->SetParent(form);
  memo->SetBounds(10, 50, 120, 60);
  memo->HandleNeeded();
  form->Show();
  TRecorder comboRec, memoRec;
  comboRec.Old = combo->WindowProc;
  combo->WindowProc = TWndMethod(&comboRec, &TRecorder::Call);
  memoRec.Old = memo->WindowProc;
  memo->WindowProc = TWndMethod(&memoRec, &TRecorder::Call);
  auto* comboData = new TsCommonData(combo, true);
  auto* memoData = new TsCommonData(memo, true);
  TacMainWnd* ca = Create<TacScrollWnd>(combo->Handle(), comboData, manager, "EDIT", true);
  TacMainWnd* ma = Create<TacScrollWnd>(memo->Handle(), memoData, manager, "EDIT", true);
  comboData->UpdateIndexes();
  memoData->UpdateIndexes();
  ASSERT_TRUE(ca->HooksWindowProc());
  ASSERT_TRUE(memoData->Skinned(false));

  // Hidden: the re-creation is swallowed and the window (with its adapter) stays.
  const HWND comboWnd = combo->Handle();
  ShowWindow(comboWnd, SW_HIDE);
  combo->Perform(CM_RECREATEWND, 0, 0);
  EXPECT_FALSE(comboRec.Got(CM_RECREATEWND));
  EXPECT_EQ(combo->Handle(), comboWnd);
  EXPECT_TRUE(ca->HooksWindowProc());
  // Visible: it goes on to the control, whose window is rebuilt; the adapter of the old
  // window lets go of it when that window goes.
  ShowWindow(comboWnd, SW_SHOWNA);
  combo->Perform(CM_RECREATEWND, 0, 0);
  EXPECT_TRUE(comboRec.Got(CM_RECREATEWND));
  EXPECT_NE(combo->Handle(), comboWnd);
  ca = nullptr;

  // The stored size comes back unless the control's own handler answered.
  ma->WindowSize = SIZE{120, 60};
  SetWindowPos(memo->Handle(), nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  memoRec.Answer = 1;
  memo->Perform(CM_WNDRECREATED, 0, 0);
  RECT r{};
  GetWindowRect(memo->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 40);
  memoRec.Answer = 0;
  memo->Perform(CM_WNDRECREATED, 0, 0);
  GetWindowRect(memo->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 60);
  EXPECT_TRUE(memoRec.Got(CM_WNDRECREATED));
  // A form's activation (CM_UIACTIVATE) is no rebuild: the window keeps its size.
  SetWindowPos(memo->Handle(), nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  memo->Perform(CM_UIACTIVATE, 0, 0);
  GetWindowRect(memo->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 40);

  UnsubclassWnd(memo->Handle(), true, false, ma);
  combo->WindowProc = comboRec.Old;
  memo->WindowProc = memoRec.Old;
  delete comboData;
  delete memoData;
  Free(form);
}

}  // namespace
}  // namespace qv::skin::test
