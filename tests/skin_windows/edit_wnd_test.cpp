// The edit adapter on real windows: a multi-line EDIT and a LISTBOX of the system, and a
// memo of the class library with its own skin data, under the project's skin: the frame
// from the skin, the skin's colours on the control, the paint rules while an animation
// runs, the list box answers, and that the memo still edits and scrolls.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/manager/engine_flags.h"
#include "gui/edits/edit.h"
#include "rtl/exceptions.h"
#include "rtl/os_version.h"
#include "skin_windows/adapter_fixture.h"
#include "support/call_counter.h"
#include "windows/controls/edits/edit_wnd.h"

namespace qv::skin::test {
namespace {

// Compares the frame strip (Width pixels on each side) of the window on the screen with the
// same strip of Picture; answers the number of pixels that differ.
int FrameDifferences(HDC Screen, HDC Picture, int W, int H, int Width) {
  int differs = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool strip = x < Width || y < Width || x >= W - Width || y >= H - Width;
      if (strip && (GetPixel(Screen, x, y) & 0xFFFFFF) != (GetPixel(Picture, x, y) & 0xFFFFFF)) ++differs;
    }
  return differs;
}

std::string Lines(int n, const char* word) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(word) + " " + std::to_string(i) + "\r\n";
  return s;
}

int EditSectionIndex(TsSkinManager* m) { return m->Tables().GetSkinIndex("EDIT"); }

// ---------------------------------------------------------------------------------------
// Windows of the system.

class EditWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(adapter->CtrlHandle, true, false, a);
    }
    AdapterTest::TearDown();
  }
  HWND MultiLineEdit() {
    HWND e = Child("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 20, 20, 200, 150);
    SetWindowTextA(e, Lines(60, "Zeile").c_str());
    return e;
  }
  TacEditWnd* adapter = nullptr;
};

TEST_F(EditWndTest, AForeignEditGetsTheSkinFrameAndGivesTheSystemsBack) {
  HWND e = MultiLineEdit();
  adapter = Create<TacEditWnd>(e, nullptr, manager, "", true);
  ASSERT_FALSE(adapter->Released);
  EXPECT_EQ(adapter->SkinData->SkinSection(), "EDIT");
  EXPECT_EQ(SendOwnMessage(e, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  TacSectionInfo info;
  SendOwnMessage(e, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.SectionIndex, EditSectionIndex(manager));
  EXPECT_EQ(adapter->LeftEdge, 2);

  RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  RECT wr{};
  GetWindowRect(e, &wr);
  ASSERT_EQ(cache->Width(), wr.right - wr.left);
  ASSERT_EQ(cache->Height(), wr.bottom - wr.top);
  HDC screen = GetWindowDC(e);
  EXPECT_EQ(FrameDifferences(screen, cache->Canvas()->Handle(), cache->Width(), cache->Height(), 2), 0);
  ReleaseDC(e, screen);

  // Given back: the system draws its own edge again, which is not the skin's.
  TacMainWnd* a = adapter;
  adapter = nullptr;
  auto keep = std::make_unique<TBitmap>();
  keep->Assign(cache);
  UnsubclassWnd(e, true, true, a);
  RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  screen = GetWindowDC(e);
  EXPECT_GT(FrameDifferences(screen, keep->Canvas()->Handle(), keep->Width(), keep->Height(), 2), 0);
  ReleaseDC(e, screen);
}

TEST_F(EditWndTest, PrintingPutsTheClientInsideTheSkinFrame) {
  HWND e = MultiLineEdit();
  adapter = Create<TacEditWnd>(e, nullptr, manager, "EDIT", true);
  RECT wr{};
  GetWindowRect(e, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  TBitmap out;
  out.SetPixelFormat(pf32bit);
  out.SetSize(w, h);
  HDC dc = out.Canvas()->Handle();
  PatBlt(dc, 0, 0, w, h, BLACKNESS);
  SendMessageA(e, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  TBitmap* cache = adapter->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  // The frame is the skin's everywhere: no client painting at the DC's origin over it.
  EXPECT_EQ(FrameDifferences(dc, cache->Canvas()->Handle(), w, h, adapter->LeftEdge), 0);
  // And the client was painted: the text's background is inside.
  EXPECT_NE(GetPixel(dc, adapter->LeftEdge + 3, h / 2) & 0xFFFFFF, 0u);
}

TEST_F(EditWndTest, PlainColourOfAWindowWithoutControl) {
  manager->Tables().EditSection(EditSectionIndex(manager), [](TsGeneralData& s) { s.Color = 0x00204080; });
  struct Case {
    bool Dialog;
    COLORREF Expected;
  };
  for (const Case c : {Case{false, 0x00204080}, Case{true, ColorToRGB(clWindow)}}) {
    HWND e = MultiLineEdit();
    AdaptingDialog = c.Dialog;
    adapter = Create<TacEditWnd>(e, nullptr, manager, "EDIT", true);
    AdaptingDialog = false;
    EXPECT_EQ(adapter->DialogMode, c.Dialog);
    RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(adapter->SkinParamsSet);
    EXPECT_EQ(adapter->PlainColor, c.Expected) << "dialog " << c.Dialog;
    EXPECT_EQ(adapter->PlainFrameColor, 0u);
    TacMainWnd* a = adapter;
    UnsubclassWnd(e, true, false, a);
    adapter = nullptr;
    DestroyWindow(e);
  }
}

// Sits below the adapter: sees what reaches the list box itself.
int g_listPaints = 0;
LRESULT CALLBACK CountPaints(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (m == WM_PAINT) ++g_listPaints;
  return DefSubclassProc(w, m, wp, lp);
}

TEST_F(EditWndTest, AnEmptyListBoxHasNoTopItemAndIsNotPaintedWhenPrinted) {
  HWND list = Child("LISTBOX", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 20, 20, 180, 200);
  ASSERT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "the system's own answer";
  ASSERT_TRUE(SetWindowSubclass(list, &CountPaints, 1, 0));
  adapter = Create<TacEditWnd>(list, nullptr, manager, "EDIT", true);
  EXPECT_EQ(SendOwnMessage(list, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  TBitmap out;
  out.SetPixelFormat(pf32bit);
  out.SetSize(180, 200);
  struct Case {
    int Items;
    LRESULT Top;
    bool Painted;
  };
  for (const Case c : {Case{0, -1, false}, Case{1, 0, true}, Case{50, 0, true}}) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < c.Items; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Eintrag"));
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), c.Top) << c.Items << " items";
    g_listPaints = 0;
    SendMessageA(list, WM_PRINT, reinterpret_cast<WPARAM>(out.Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT);
    EXPECT_EQ(g_listPaints > 0, c.Painted) << c.Items << " items";
  }
  // Scrolled to the end, the top index is the list box's own.
  SendMessageA(list, LB_SETTOPINDEX, 40, 0);
  EXPECT_GT(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
  TacMainWnd* a = adapter;
  adapter = nullptr;
  UnsubclassWnd(list, true, false, a);
  RemoveWindowSubclass(list, &CountPaints, 1);
}

TEST_F(EditWndTest, HandleZeroSetsNothingUp) {
  auto* data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->SetSkinSection("COMBOBOX");
  data->SetCustomFont(true);
  auto* a = Create<TacEditWnd>(nullptr, data, manager, "EDIT", true);
  EXPECT_EQ(a->SkinData, nullptr);
  EXPECT_EQ(a->CtrlHandle, nullptr);
  EXPECT_FALSE(a->HorzBar);
  EXPECT_FALSE(a->VertBar);
  EXPECT_EQ(data->SkinSection(), "COMBOBOX");
  EXPECT_TRUE(data->CustomFont());
  Free(a);
  delete data;
}

TEST_F(EditWndTest, TheListAdapterFactoryMakesEditAdapters) {
  HWND list = Child("LISTBOX", WS_VSCROLL, 20, 20, 180, 200);
  TacMainWnd* a = ListAdapterFactory()(list, nullptr, manager, "EDIT", true);
  EXPECT_NE(dynamic_cast<TacEditWnd*>(a), nullptr);
  UnsubclassWnd(list, true, false, a);
}

// ---------------------------------------------------------------------------------------
// The memo of the class library with its own skin data.

constexpr TColor kOwnColor = 0x0080FFFF, kOwnFont = 0x00000080;
constexpr TColor kSkinColor = 0x00F0E0D0, kSkinFont = 0x00302010, kHotColor = 0x00C0FFC0, kHotFont = 0x00004000;

class MemoTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    SetStates(3);
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 420, 360);
    memo = Create<TMemo>(form);
    memo->SetParent(form);
    memo->SetBounds(10, 10, 300, 200);
    memo->SetScrollBars(ssVertical);
    memo->SetColor(kOwnColor);
    memo->Font()->SetColor(kOwnFont);
    memo->SetControlStyle(memo->ControlStyle() & ~csOpaque);
    other = Create<TEdit>(form);
    other->SetParent(form);
    other->SetBounds(10, 230, 200, 24);
    form->Show();
    memo->Lines()->SetText(Lines(100, "Nachricht"));
    data = new TsCommonData(memo, true);
    data->SetSkinSection("EDIT");
    data->UpdateIndexes();
    ASSERT_TRUE(data->Skinned(false));
    adapter = Create<TacEditWnd>(memo->Handle(), data, manager, "EDIT", true);
    ASSERT_FALSE(adapter->Released);
    Pump(30);
  }
  void TearDown() override {
    AnimationInProgress = false;
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(memo->Handle(), true, false, a);
    }
    delete data;
    Free(form);
    AdapterTest::TearDown();
  }
  void SetStates(int32_t states) {
    manager->Tables().EditSection(EditSectionIndex(manager), [states](TsGeneralData& s) {
      s.Color = kSkinColor;
      s.FontColor = kSkinFont;
      s.HotColor = kHotColor;
      s.HotFontColor = kHotFont;
      s.States = states;
      s.Transparency = s.HotTransparency = 0;
      // The state records as the loader fills them: a one-state section is hot as it is normal.
      s.Props[0].Color = kSkinColor;
      s.Props[0].FontColor = kSkinFont;
      s.Props[1].Color = states < 2 ? kSkinColor : kHotColor;
      s.Props[1].FontColor = states < 2 ? kSkinFont : kHotFont;
    });
  }
  void Paint() { RedrawWindow(memo->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
  void Focus(TWinControl* c) {
    SetForegroundWindow(form->Handle());
    SetFocus(c->Handle());
    Pump(20);
    ASSERT_EQ(GetFocus(), c->Handle());
  }
  std::string Text() { return GetWndTextA(memo->Handle()); }

  TForm* form = nullptr;
  TMemo* memo = nullptr;
  TEdit* other = nullptr;
  TsCommonData* data = nullptr;
  TacEditWnd* adapter = nullptr;
};

TEST_F(MemoTest, TheMemoIsHookedOpaqueAndAnswersSkinned) {
  EXPECT_TRUE(adapter->HooksWindowProc());
  EXPECT_EQ(GetAdapter(memo->Handle()), adapter);
  EXPECT_TRUE(memo->ControlStyle() & csOpaque);
  EXPECT_EQ(memo->Perform(SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  EXPECT_EQ(SendOwnMessage(memo->Handle(), SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  EXPECT_EQ(adapter->StdColor, static_cast<COLORREF>(kOwnColor));
  EXPECT_EQ(adapter->StdFontColor, static_cast<COLORREF>(kOwnFont));
}

TEST_F(MemoTest, FrameIsPaintedFromTheSkin) {
  Paint();
  TBitmap* cache = data->CacheBmp.get();
  ASSERT_TRUE(cache);
  ASSERT_EQ(cache->Width(), memo->Width());
  HDC screen = GetWindowDC(memo->Handle());
  EXPECT_EQ(FrameDifferences(screen, cache->Canvas()->Handle(), cache->Width(), cache->Height(), adapter->LeftEdge), 0);
  ReleaseDC(memo->Handle(), screen);
}

TEST_F(MemoTest, ColoursFollowTheSectionAndTheFocus) {
  struct Case {
    int32_t States;
    TColor FocusedColor, FocusedFont;
  };
  for (const Case c : {Case{3, kHotColor, kHotFont}, Case{1, kSkinColor, kSkinFont}}) {
    SCOPED_TRACE(c.States);
    SetStates(c.States);
    Focus(other);
    SendOwnMessage(memo->Handle(), SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
    EXPECT_EQ(memo->Color(), kSkinColor);
    EXPECT_EQ(memo->Font()->Color(), kSkinFont);
    Focus(memo);
    EXPECT_EQ(memo->Color(), c.FocusedColor);
    EXPECT_EQ(memo->Font()->Color(), c.FocusedFont);
    Focus(other);
    EXPECT_EQ(memo->Color(), kSkinColor) << "the hot look ends with the focus";
    EXPECT_EQ(memo->Font()->Color(), kSkinFont);
  }
}

TEST_F(MemoTest, TheFirstPaintAppliesTheColoursOnce) {
  adapter->SkinParamsSet = false;
  memo->SetColor(kOwnColor);
  memo->Font()->SetColor(kOwnFont);
  Paint();
  EXPECT_TRUE(adapter->SkinParamsSet);
  EXPECT_EQ(memo->Color(), kSkinColor);
  EXPECT_EQ(memo->Font()->Color(), kSkinFont);
  EXPECT_FALSE(data->HeldBack());
  // Custom colours are the control's own.
  data->SetCustomColor(true);
  data->SetCustomFont(true);
  memo->SetColor(kOwnColor);
  memo->Font()->SetColor(kOwnFont);
  SendOwnMessage(memo->Handle(), SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(memo->Color(), kOwnColor);
  EXPECT_EQ(memo->Font()->Color(), kOwnFont);
}

TEST_F(MemoTest, RemovingTheAdapterOrTheSkinGivesTheColoursBack) {
  for (bool removeSkin : {false, true}) {
    SCOPED_TRACE(removeSkin);
    if (!adapter) adapter = Create<TacEditWnd>(memo->Handle(), data, manager, "EDIT", true);
    Paint();
    ASSERT_EQ(memo->Color(), kSkinColor);
    if (removeSkin) {
      manager->SetActive(false);
      Pump(20);
    } else {
      TacMainWnd* a = adapter;
      adapter = nullptr;
      UnsubclassWnd(memo->Handle(), true, false, a);
    }
    EXPECT_EQ(memo->Color(), kOwnColor);
    EXPECT_EQ(memo->Font()->Color(), kOwnFont);
  }
}

// Destroys the window the first time its font is set.
bool g_destroyedOnFont = false;
LRESULT CALLBACK DestroyOnFont(HWND w, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (m == WM_SETFONT && !g_destroyedOnFont) {
    g_destroyedOnFont = true;
    DestroyWindow(w);
    return 0;
  }
  return DefSubclassProc(w, m, wp, lp);
}

TEST_F(MemoTest, AColourChangeThatTakesTheWindowAwayLeavesTheDataReady) {
  Paint();
  memo->Font()->SetColor(kOwnFont);
  g_destroyedOnFont = false;
  const HWND w = memo->Handle();
  ASSERT_TRUE(SetWindowSubclass(w, &DestroyOnFont, 1, 0));
  SendOwnMessage(w, SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
  ASSERT_TRUE(g_destroyedOnFont);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(adapter->Released);
  // The data serves the adapter of the next window: it must not stay marked as updating.
  EXPECT_FALSE(data->HeldBack());
  EXPECT_FALSE(adapter->ChangingStyle);
  TacMainWnd* dead = adapter;
  adapter = nullptr;
  UnsubclassWnd(nullptr, true, false, dead);
  adapter = Create<TacEditWnd>(memo->Handle(), data, manager, "EDIT", true);
  ASSERT_FALSE(adapter->Released);
  SendOwnMessage(memo->Handle(), SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(memo->Font()->Color(), kSkinFont);
  EXPECT_FALSE(data->HeldBack());
}

// A change handler that raises while the skin's colours are written leaves the adapter
// ready: the exception reaches the caller, the next refresh writes the colours and the
// frame is painted from the skin again.
TEST_F(MemoTest, AChangeHandlerThatRaisesLeavesTheAdapterReady) {
  for (UINT msg : {CM_COLORCHANGED, CM_FONTCHANGED}) {
    SCOPED_TRACE(msg);
    Focus(other);
    memo->SetColor(kOwnColor);
    memo->Font()->SetColor(kOwnFont);
    TRaisingHook hook;
    hook.Old = memo->WindowProc;
    memo->WindowProc = TWndMethod(&hook, &TRaisingHook::Call);
    hook.RaiseOn = msg;
    EXPECT_THROW(memo->Perform(SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager)), EAbort);
    memo->WindowProc = hook.Old;
    ASSERT_EQ(hook.RaiseOn, 0u) << "the change reached the control's handler";
    EXPECT_FALSE(adapter->ChangingStyle);
    EXPECT_FALSE(data->HeldBack());
    SendOwnMessage(memo->Handle(), SM_ALPHACMD, AlphaWParam(AC_REFRESH), reinterpret_cast<LPARAM>(manager));
    EXPECT_EQ(memo->Color(), kSkinColor);
    EXPECT_EQ(memo->Font()->Color(), kSkinFont);
    Paint();
    TBitmap* cache = data->CacheBmp.get();
    ASSERT_TRUE(cache);
    HDC screen = GetWindowDC(memo->Handle());
    EXPECT_EQ(FrameDifferences(screen, cache->Canvas()->Handle(), cache->Width(), cache->Height(), adapter->LeftEdge), 0);
    ReleaseDC(memo->Handle(), screen);
  }
}

TEST_F(MemoTest, PaintDuringAnAnimationOnlyValidates) {
  auto saved = OSVersionSource();
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 10, 0}; };
  Paint();
  HWND w = memo->Handle();
  const POINT probe{20, 6};
  HDC dc = GetDC(w);
  RECT mark{0, 0, 60, 30};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(dc, &mark, magenta);
  DeleteObject(magenta);
  ReleaseDC(w, dc);

  AnimationInProgress = true;
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << "validated, so nothing keeps asking for paint";
  dc = GetDC(w);
  EXPECT_EQ(GetPixel(dc, probe.x, probe.y) & 0xFFFFFF, RGB(255, 0, 255)) << "the text is not drawn";
  ReleaseDC(w, dc);

  AnimationInProgress = false;
  Paint();
  dc = GetDC(w);
  EXPECT_NE(GetPixel(dc, probe.x, probe.y) & 0xFFFFFF, RGB(255, 0, 255));
  ReleaseDC(w, dc);
  OSVersionSource() = saved;
}

TEST_F(MemoTest, TheMemoStillEdits) {
  Focus(memo);
  SendMessageA(memo->Handle(), EM_SETSEL, 0, 0);
  SendMessageA(memo->Handle(), WM_CHAR, 'Q', 1);
  EXPECT_EQ(Text().substr(0, 11), "QNachricht ");
  const int before = adapter->VertBar->ScrollInfo.nMax;
  const std::string more = Lines(50, "Mehr");
  SendMessageA(memo->Handle(), EM_SETSEL, -1, -1);
  SendMessageA(memo->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(more.c_str()));
  EXPECT_NE(Text().find("Mehr 49"), std::string::npos);
  EXPECT_GE(memo->Lines()->Count(), 150);
  // The skinned bar knows the new range at once.
  EXPECT_GE(adapter->VertBar->ScrollInfo.nMax, before + 50);
}

// The bar's pixels on the screen, in window coordinates of the memo.
std::vector<COLORREF> BarPixels(HWND W, const RECT& Bar) {
  RECT wr{};
  GetWindowRect(W, &wr);
  HDC dc = GetWindowDC(W);
  std::vector<COLORREF> px;
  for (int y = Bar.top; y < Bar.bottom; y += 2)
    for (int x = Bar.left; x < Bar.right; x += 2) px.push_back(GetPixel(dc, x - wr.left, y - wr.top));
  ReleaseDC(W, dc);
  return px;
}

// A thumb-track step repaints the skinned bar once: after the scroll message, not again
// on the paint that follows; the bar shows the new thumb as a full repaint would.
TEST_F(MemoTest, AScrollStepPaintsTheSkinnedBarOnce) {
  memo->Lines()->SetText(Lines(2000, "Zeile"));
  const HWND w = memo->Handle();
  Paint();
  Pump(30);
  RECT bar{};
  adapter->GetVertBarRect(bar);
  ASSERT_GT(bar.bottom - bar.top, 40);
  for (int pos : {300, 900, 1500}) {
    SCOPED_TRACE(pos);
    std::string cost;
    {
      qv_test::TCallCounter count(SM_ALPHACMD);
      SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
      UpdateWindow(w);
      cost = count.Summary();
      // One window DC for the bar; the client's paint takes its DC from BeginPaint. The bar
      // is composed in a kept picture: no bitmap and no memory DC made for the step.
      EXPECT_EQ(count.CallsOf("GetWindowDC"), 1) << cost;
      EXPECT_EQ(count.DCCalls, 1) << cost;
      EXPECT_EQ(count.BitmapCalls, 0) << cost;
      // The step itself, and the bar asks once what lies behind it.
      EXPECT_LE(count.Sends, 2) << cost;
      EXPECT_LE(count.AlphaTotal(), 1) << cost;
      EXPECT_EQ(count.Paints[w], 1) << cost;
      EXPECT_EQ(count.NcPaints[w], 0) << cost;
    }
    std::printf("scroll step: %s\n", cost.c_str());
    const std::vector<COLORREF> stepped = BarPixels(w, bar);
    RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(BarPixels(w, bar), stepped) << "the bar after the step differs from the bar repainted";
  }
}

// A step of the thumb dragged through the skinned bar: the bar is painted once, by the drag,
// with the thumb where the mouse holds it; the memo scrolls and paints its client once.
TEST_F(MemoTest, ADraggedStepPaintsTheSkinnedBarOnce) {
  memo->Lines()->SetText(Lines(2000, "Zeile"));
  const HWND w = memo->Handle();
  Paint();
  Pump(30);
  RECT bar{};
  adapter->GetVertBarRect(bar);
  const int arrow = GetScrollMetric(*adapter->VertBar, kMetricArrow, false, nullptr);
  adapter->VertBar->ReadInfo(w);
  const TacThumbGeometry g = ThumbGeometry(*adapter->VertBar, bar, arrow);
  const POINT grab{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
  SetCursorPos(grab.x, grab.y);
  SendMessageA(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
  ASSERT_TRUE(adapter->ThumbTracking);
  // The first move takes the mouse into the window (the hot window changes); the steps after
  // it are counted.
  POINT c{grab.x, grab.y + 5};
  ScreenToClient(w, &c);
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
  UpdateWindow(w);
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    c = POINT{grab.x, grab.y + 5 + 20 * step};
    ScreenToClient(w, &c);
    const LRESULT before = SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0);
    std::string cost;
    {
      qv_test::TCallCounter count(SM_ALPHACMD);
      SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.x, c.y));
      UpdateWindow(w);
      cost = count.Summary();
      EXPECT_EQ(count.CallsOf("GetWindowDC"), 1) << cost;
      EXPECT_EQ(count.DCCalls, 1) << cost;
      EXPECT_EQ(count.BitmapCalls, 0) << cost;
      // The move, the notes before and after the scroll message, the scroll message and the
      // question what lies behind the bar (answered by the memo's own data).
      EXPECT_LE(count.Sends, 4) << cost;
      EXPECT_LE(count.AlphaTotal(), 3) << cost;
      // The drag knows its adapter: it is not looked up by the window's property around the
      // scroll message (a trip to the server under Wine each time).
      EXPECT_EQ(count.CallsOf("GetPropA"), 0) << cost;
      // Who holds the mouse is asked once, by the class library's mouse tracking after the
      // move; the adapter knows it drags (another trip to the server under Wine each).
      EXPECT_EQ(count.CallsOf("GetCapture"), 1) << cost;
      EXPECT_EQ(count.Paints[w], 1) << cost;
      EXPECT_EQ(count.NcPaints[w], 0) << cost;
    }
    std::printf("dragged step: %s\n", cost.c_str());
    EXPECT_GT(SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0), before);
  }
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  EXPECT_FALSE(adapter->ThumbTracking);
}

// The bars are composed in a picture kept from paint to paint and grown to the largest bar:
// a bar painted after a larger one with other contents shows as it does in a picture of its
// own.
TEST_F(MemoTest, ABarPaintedAfterALargerOneLooksAsInAFreshPicture) {
  memo->Lines()->SetText(Lines(2000, "Zeile"));
  auto* tall = Create<TMemo>(form);
  tall->SetParent(form);
  tall->SetBounds(320, 10, 80, 300);
  tall->SetScrollBars(ssVertical);
  tall->Lines()->SetText(Lines(2000, "Lang"));
  auto* tallData = new TsCommonData(tall, true);
  tallData->SetSkinSection("EDIT");
  tallData->UpdateIndexes();
  TacMainWnd* tallAdapter = Create<TacEditWnd>(tall->Handle(), tallData, manager, "EDIT", true);
  ASSERT_FALSE(tallAdapter->Released);
  const HWND w = memo->Handle();
  // The memo's thumb near the top, the tall memo's over the middle of the memo's track.
  SendMessageA(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
  SendMessageA(tall->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1200), 0);
  Pump(30);
  RECT bar{}, tallBar{};
  adapter->GetVertBarRect(bar);
  dynamic_cast<TacScrollWnd*>(tallAdapter)->GetVertBarRect(tallBar);
  ASSERT_GT(tallBar.bottom - tallBar.top, bar.bottom - bar.top);

  FreeBarPictures();
  adapter->PaintBars();
  const std::vector<COLORREF> fresh = BarPixels(w, bar);
  dynamic_cast<TacScrollWnd*>(tallAdapter)->PaintBars();
  adapter->PaintBars();
  EXPECT_EQ(BarPixels(w, bar), fresh);

  UnsubclassWnd(tall->Handle(), true, false, tallAdapter);
  delete tallData;
  Free(tall);
}

TEST_F(MemoTest, TheMemoScrollsWithTheSkinnedBar) {
  ASSERT_TRUE(adapter->BarShown(1));
  RECT bar{};
  adapter->GetVertBarRect(bar);
  const int arrow = GetScrollMetric(*adapter->VertBar, kMetricArrow, false, nullptr);
  const HWND w = memo->Handle();
  auto press = [&](POINT p) {
    SetCursorPos(p.x, p.y);
    SendMessageA(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
    POINT c = p;
    ScreenToClient(w, &c);
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  };
  EXPECT_EQ(SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  press(POINT{(bar.left + bar.right) / 2, bar.bottom - arrow / 2});
  EXPECT_EQ(SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0), 1) << "one line down";
  press(POINT{(bar.left + bar.right) / 2, bar.bottom - arrow - 4});
  const LRESULT afterPage = SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(afterPage, 2) << "one page down";
  adapter->VertBar->ReadInfo(w);
  EXPECT_EQ(adapter->VertBar->ScrollInfo.nPos, afterPage);
  // Dragging the thumb to the end.
  const TacThumbGeometry g = ThumbGeometry(*adapter->VertBar, bar, arrow);
  const POINT grab{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
  SetCursorPos(grab.x, grab.y);
  SendMessageA(w, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
  POINT end{grab.x, bar.bottom + 40};
  SetCursorPos(end.x, end.y);
  ScreenToClient(w, &end);
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(w, SB_VERT, &si);
  EXPECT_EQ(si.nPos, si.nMax - static_cast<int>(si.nPage) + 1);
  EXPECT_GT(SendMessageA(w, EM_GETFIRSTVISIBLELINE, 0, 0), 60);
}

}  // namespace
}  // namespace qv::skin::test
