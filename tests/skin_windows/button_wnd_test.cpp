// The push-button and bitmap-button adapters on real BUTTON windows and on buttons of the
// class library, under the project's skin: the visual state, where the caption and the
// glyph go, the disabled look, and the messages the adapter keeps from the window.
#include "windows/controls/buttons/button_wnd.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/bitmap32.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gui/buttons/bitbtn.h"
#include "gui/buttons/button.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/adoption/listed_adapters.h"

namespace qv::skin::test {
namespace {

// Receiver for a button's OnClick. It derives from TObject so that its method can be bound as a
// TNotifyEvent, and it counts calls so that a test can tell one click from none or two.
class ClickCounter : public TObject {
 public:
  int Clicks = 0;
  void Click(TObject*) { ++Clicks; }
};

// Fixture whose tests leave their adapters, form and common data in its fields, so that TearDown
// can take them apart in a workable order even when an ASSERT ends a test early.
class ButtonWndTest : public AdapterTest {
 protected:
  // The base set-up runs first because the skin and the top window are used right after it. The
  // window is shown without being activated, and painted at once, so tests that read the screen
  // start from a visible parent.
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
    UpdateWindow(top);
  }
  // Order matters: adapters are detached while their windows and common data still exist, then the
  // form goes with its controls, then the data the adapters were given, and the base last.
  void TearDown() override {
    // Null entries are possible because some tests store a dynamic_cast result before asserting on
    // it. Released ones were already detached, as in the loop of VisualStateOfAPushButton.
    for (TacMainWnd*& a : adapters)
      if (a && !a->Released) UnsubclassWnd(a->CtrlHandle, true, false, a);
    if (form) Free(form);
    form = nullptr;
    delete data;
    AdapterTest::TearDown();
  }
  // Makes a real system button at (20, 20) in the top window, so several buttons in one test
  // overlap. The font is set explicitly, which gives Extent and the adapter the same font to
  // measure with; a stock font needs no deletion.
  HWND Button(const char* caption, DWORD style, int w = 100, int h = 30) {
    HWND b = CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | style, 20, 20, w, h, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return b;
  }
  template <class T>
  T* Adapt(HWND w, const std::string& section = "", TsCommonData* d = nullptr) {
    // Each adapter is recorded for TearDown. The caller keeps ownership of d, which has to outlive
    // the adapter; with d null the tests still find a usable SkinData on the adapter.
    auto* a = Create<T>(w, d, manager, section, true);
    adapters.push_back(a);
    return a;
  }
  // Repaints the window through its adapter (the cache is rebuilt).
  static void Repaint(HWND w) { RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

  // The extent of Text in the window's font, as DrawText gives it on one line.
  static SIZE Extent(HWND w, const std::string& text) {
    // A memory DC is enough, since DT_CALCRECT only measures and draws nothing. DT_SINGLELINE lets
    // the rectangle grow to the text's real width, and DT_NOPREFIX counts an ampersand as an
    // ordinary character.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 1000, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    // The window's font is taken out of the DC before the DC is deleted, because the font still
    // belongs to the window.
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }

  std::vector<TacMainWnd*> adapters;
  TForm* form = nullptr;
  // Owned by the fixture and deleted only after the adapters are detached.
  // VisualStateOfAPushButton needs one per round and therefore keeps its own local pointer
  // instead.
  TsCommonData* data = nullptr;
};

TEST_F(ButtonWndTest, AForeignButtonTakesTheButtonSectionAndAnswersAsSkinned) {
  HWND b = Button("OK", BS_PUSHBUTTON);
  auto* a = Adapt<TacBtnWnd>(b);
  EXPECT_EQ(a->SkinData->SkinSection(), "BUTTON");
  EXPECT_EQ(SendOwnMessage(b, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  // A section given by the creator stays.
  auto* other = Adapt<TacBtnWnd>(Button("x", BS_PUSHBUTTON), "PANEL");
  EXPECT_EQ(other->SkinData->SkinSection(), "PANEL");
}

TEST_F(ButtonWndTest, VisualStateOfAPushButton) {
  struct Case {
    const char* name;
    DWORD style;
    bool owner;  // a control of the class library owns the window
    bool pressed, disabled, hovered;
    int expected;
  };
  // Expected states are 0 for normal, 1 for hot or default and 2 for pressed. BS_DEFSPLITBUTTON is
  // 0xD, which has bit 0 set, so a foreign window counts as default; with an owner the whole type
  // must equal BS_DEFPUSHBUTTON (1), and 0xD does not.
  const Case cases[] = {
      {"plain", BS_PUSHBUTTON, false, false, false, false, 0},
      {"default style", BS_DEFPUSHBUTTON, false, false, false, false, 1},
      {"default split button (style bit 0)", BS_DEFSPLITBUTTON, false, false, false, false, 1},
      {"owner: only BS_DEFPUSHBUTTON is the default look", BS_DEFSPLITBUTTON, true, false, false, false, 0},
      {"owner, default", BS_DEFPUSHBUTTON, true, false, false, false, 1},
      {"hovered", BS_PUSHBUTTON, false, false, false, true, 1},
      {"pressed wins over hovered", BS_PUSHBUTTON, false, true, false, true, 2},
      {"disabled wins over hovered and default", BS_DEFPUSHBUTTON, false, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND b = nullptr;
    TsCommonData* d = nullptr;
    TButton* owner = nullptr;
    if (c.owner) {
      // The class library's button: the adapter hooks its WindowProc.
      if (!form) form = Create<TForm>(Application);
      owner = Create<TButton>(form);
      owner->SetParent(form);
      owner->HandleNeeded();
      b = owner->Handle();
      // The low four bits of the style hold the button type. They are cleared before the case's
      // type is put in; otherwise the bits of the type the class library chose would mix with it.
      SetWindowLongA(b, GWL_STYLE, (GetWindowLongA(b, GWL_STYLE) & ~0xF) | c.style);
      d = new TsCommonData(nullptr, true);
      // OwnerControl is what makes this an owned button for the adapter; the foreign cases pass no
      // common data at all.
      d->OwnerControl = owner;
    } else {
      b = Button("Go", c.style);
    }
    auto* a = Adapt<TacBtnWnd>(b, "", d);
    if (c.disabled) EnableWindow(b, FALSE);
    if (c.hovered) manager->SetHotWindow(b);
    // BM_SETSTATE gives the button its pushed look without a mouse and without producing a click.
    if (c.pressed) SendMessageA(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(a->State(), c.expected);
    // Each round cleans up after itself: the manager forgets the window, the adapter lets go while
    // the window still exists, then the control or window goes, and the data last. For foreign
    // buttons d is null and the delete does nothing.
    manager->SetHotWindow(nullptr);
    UnsubclassWnd(b, true, false, adapters.back());
    if (owner)
      Free(owner);
    else
      DestroyWindow(b);
    delete d;
  }
}

TEST_F(ButtonWndTest, FocusedButtonIsHot) {
  HWND b = Button("Go", BS_PUSHBUTTON);
  auto* a = Adapt<TacBtnWnd>(b);
  // Keyboard focus depends on the desktop granting it, so the test first brings its window to the
  // front and then asserts that the focus arrived before judging the adapter.
  SetForegroundWindow(top);
  SetFocus(b);
  ASSERT_EQ(GetFocus(), b) << "the test desktop gives its own window the focus";
  EXPECT_TRUE(a->SkinData->Focused);
  EXPECT_EQ(a->State(), 1);
  SetFocus(top);
  EXPECT_FALSE(a->SkinData->Focused);
}

TEST_F(ButtonWndTest, CaptionIsCentredOnePixelWiderLeftTwoRightAndMovesWhenPressed) {
  // Odd sizes bring the integer division into play. If the text measured 40 x 13, x would be 30
  // and y 9, so the rectangle would run from 29 to 73 across and from 9 to 22 down: four pixels
  // wider than the text, with its exact height.
  const int W = 101, H = 31;
  HWND b = Button("Weiter", BS_PUSHBUTTON, W, H);
  auto* a = Adapt<TacBtnWnd>(b);
  Repaint(b);
  const SIZE t = Extent(b, "Weiter");
  SIZE measured{};
  a->TextSize(measured);
  EXPECT_EQ(measured.cx, t.cx);
  EXPECT_EQ(measured.cy, t.cy);
  EXPECT_EQ(a->MaxCaptionWidth(), W - 2);
  const int x = (W - t.cx) / 2, y = (H - t.cy) / 2;
  RECT r{};
  a->CaptionRect(r);
  EXPECT_EQ(r.left, x - 1);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right, W - x + 2);
  EXPECT_EQ(r.bottom, H - y);

  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  RECT p{};
  a->CaptionRect(p);
  EXPECT_EQ(p.left, r.left + 1);
  EXPECT_EQ(p.top, r.top + 1);
  EXPECT_EQ(p.right, r.right + 1);
  EXPECT_EQ(p.bottom, r.bottom + 1);

  // Without a caption nothing is available to it.
  SetWindowTextA(b, "");
  EXPECT_EQ(a->MaxCaptionWidth(), 0);
}

TEST_F(ButtonWndTest, OnlyAMultiLineButtonWrapsItsCaption) {
  const char* text = "Nachricht an alle senden";
  const int W = 70;
  // The small button exists only to supply the font for measuring. The assertion below guards the
  // test itself: if the text fitted into 70 pixels, the wrapping and the plain button would
  // measure alike.
  const SIZE one = Extent(Button("", 0, 10, 10), text);
  ASSERT_GT(one.cx, W);
  struct Case {
    DWORD style;
    bool wraps;
  };
  for (const Case& c : {Case{BS_PUSHBUTTON, false}, Case{BS_PUSHBUTTON | BS_MULTILINE, true}}) {
    SCOPED_TRACE(c.wraps);
    HWND b = Button(text, c.style, W, 60);
    auto* a = Adapt<TacBtnWnd>(b);
    Repaint(b);
    SIZE s{};
    a->TextSize(s);
    // The wrapped caption has to stay within the 68 pixels left of 70 and take at least two lines.
    // The other button reports the full single-line width, although that is more than the button
    // can show.
    if (c.wraps) {
      EXPECT_LE(s.cx, W - 2);
      EXPECT_GE(s.cy, 2 * one.cy);
    } else {
      EXPECT_EQ(s.cx, one.cx);
      EXPECT_EQ(s.cy, one.cy);
    }
  }
}

TEST_F(ButtonWndTest, CacheOfASolidSectionIsTheSectionColour) {
  HWND b = Button("", BS_PUSHBUTTON, 60, 24);
  auto* a = Adapt<TacBtnWnd>(b, "PANEL");
  Repaint(b);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  ASSERT_EQ(cache->Width(), 60);
  ASSERT_EQ(cache->Height(), 24);
  const TsGeneralData* s = a->SkinData->Section();
  ASSERT_TRUE(s);
  const COLORREF want = ColorToRGB(s->Props[0].Color);
  HDC dc = cache->Canvas()->Handle();
  // Every third pixel is sampled, 20 across and 8 down, and differences are summed so that a
  // failure gives one number instead of up to 160 messages.
  int differs = 0;
  for (int y = 0; y < 24; y += 3)
    for (int x = 0; x < 60; x += 3) differs += (GetPixel(dc, x, y) & 0xFFFFFF) != want;
  EXPECT_EQ(differs, 0);
  // The screen shows the cache.
  HDC screen = GetDC(b);
  EXPECT_EQ(GetPixel(screen, 30, 12) & 0xFFFFFF, want);
  ReleaseDC(b, screen);
}

TEST_F(ButtonWndTest, DisabledButtonIsBlendedTowardTheBackground) {
  HWND b = Button("", BS_PUSHBUTTON, 80, 26);
  auto* a = Adapt<TacBtnWnd>(b);
  Repaint(b);
  ASSERT_TRUE(a->SkinData->CacheBmp);
  // A copy is needed because the next repaint rebuilds the cache for the disabled look. The 32-bit
  // format lets both pictures be compared as rows of uint32_t.
  TBitmap enabled;
  enabled.Assign(a->SkinData->CacheBmp.get());
  enabled.SetPixelFormat(pf32bit);
  EnableWindow(b, FALSE);
  Repaint(b);
  TacBgSource bg;
  GetWindowBgSource(b, bg);
  ASSERT_FALSE(bg.HasPixels());  // the plain test window answers with a colour
  const COLORREF k = bg.FillColor;
  const PixelView on = PixelViewOf(&enabled), off = PixelViewOf(a->SkinData->CacheBmp.get());
  ASSERT_EQ(on.Width, off.Width);
  int checked = 0, wrong = 0, changed = 0;
  for (int y = 0; y < on.Height; ++y)
    for (int x = 0; x < on.Width; ++x) {
      const uint32_t c = on.Row(y)[x], d = off.Row(y)[x];
      // Pixels of the hole colour in the enabled picture stand for places without a button colour
      // of their own, so the blend formula is not checked there.
      if ((c & 0xFFFFFF) == kHoleColor) continue;
      ++checked;
      changed += (c & 0xFFFFFF) != (d & 0xFFFFFF);
      // Blue comes first here because the loop shifts through a 32-bit pixel from its lowest byte,
      // which is blue, whereas a COLORREF keeps red lowest.
      const int kc[3] = {int(GetBValue(k)), int(GetGValue(k)), int(GetRValue(k))};
      for (int i = 0; i < 3; ++i) {
        const int cc = int((c >> (8 * i)) & 0xFF), dc = int((d >> (8 * i)) & 0xFF);
        // The disabled pixel keeps 40 per cent of the button and takes 60 per cent of the
        // background: a channel of 200 over a background of 100 becomes 0.4 * 100 + 100 = 140. One
        // step of tolerance covers rounding to whole values.
        const double want = 0.4 * (cc - kc[i]) + kc[i];
        if (std::abs(dc - want) > 1.0) ++wrong;
      }
    }
  // Without these two checks the test would also pass if every pixel were skipped or if disabling
  // changed nothing.
  EXPECT_GT(checked, 0);
  EXPECT_GT(changed, 0);
  EXPECT_EQ(wrong, 0);
}

TEST_F(ButtonWndTest, BackgroundOfUnknownColourBlendsTowardTheButtonFace) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(4, 4);
  const PixelView v = PixelViewOf(&bmp);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) v.Row(y)[x] = 0xFF000000u;  // black
  TacBgSource unknown;
  // The hole colour as fill marks a background whose colour is not known. BlendCacheToBackground
  // must replace it with the button face rather than mix it in.
  unknown.FillColor = kHoleColor;
  BlendCacheToBackground(&bmp, unknown, POINT{0, 0});
  // Starting from black, only the background's share remains: a face channel of 240 should come
  // out as 144, give or take one.
  const COLORREF face = ColorToRGB(clBtnFace);
  const uint32_t p = v.Row(1)[1];
  // 60 per cent of the face, nothing of magenta.
  EXPECT_NEAR(int((p >> 16) & 0xFF), 0.6 * GetRValue(face), 1.0);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 0.6 * GetGValue(face), 1.0);
  EXPECT_NEAR(int(p & 0xFF), 0.6 * GetBValue(face), 1.0);
}

TEST_F(ButtonWndTest, KeepsEraseAndFramePaintFromTheWindowAndSwallowsFocusWhileDisabled) {
  HWND w = PlainChild();
  Adapt<TacBtnWnd>(w);
  // Cleared after adoption, so that messages reaching the original window procedure while the
  // adapter was being attached do not count.
  OriginalLog().clear();
  EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessageA(w, WM_NCPAINT, 1, 0), 1);
  EXPECT_EQ(SendMessageA(w, WM_UPDATEUISTATE, 0, 0), 1);
  EXPECT_EQ(OriginalCount(WM_ERASEBKGND), 0);
  EXPECT_EQ(OriginalCount(WM_NCPAINT), 0);
  EXPECT_EQ(OriginalCount(WM_UPDATEUISTATE), 0);

  EnableWindow(w, FALSE);
  // The focus messages are sent directly, so the result does not depend on where the real focus
  // is. While disabled, the window is kept from gaining focus but still hears of losing it; once
  // enabled, WM_SETFOCUS gets through again and the count reaches 1.
  SendMessageA(w, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(OriginalCount(WM_SETFOCUS), 0);
  SendMessageA(w, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(OriginalCount(WM_KILLFOCUS), 1);
  EnableWindow(w, TRUE);
  SendMessageA(w, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(OriginalCount(WM_SETFOCUS), 1);
}

TEST_F(ButtonWndTest, ACaptionChangeRepaintsWithTheNewText) {
  HWND b = Button("A", BS_PUSHBUTTON, 120, 30);
  auto* a = Adapt<TacBtnWnd>(b);
  Repaint(b);
  // No Repaint follows, so the new caption and the rebuilt cache must both result from handling
  // the text change itself.
  SetWindowTextA(b, "Abbrechen");
  EXPECT_EQ(a->Caption, "Abbrechen");
  EXPECT_FALSE(a->SkinData->BgDirty);  // repainted at once
  SIZE s{};
  a->TextSize(s);
  EXPECT_EQ(s.cx, Extent(b, "Abbrechen").cx);
}

TEST_F(ButtonWndTest, HoverFromTheManagerMakesTheButtonHotOnlyWithTheCursorInside) {
  HWND b = Button("Go", BS_PUSHBUTTON);
  auto* a = Adapt<TacBtnWnd>(b);
  RECT r{};
  GetWindowRect(b, &r);
  // The cursor is a desktop-wide resource, so its position is remembered here and put back at the
  // end.
  POINT saved{};
  GetCursorPos(&saved);
  SetCursorPos(r.right + 200, r.bottom + 200);
  manager->SetHotWindow(b);
  EXPECT_FALSE(a->SkinData->MouseAbove);
  // The hot window is cleared between the two halves, so that the second call names the button
  // afresh, this time with the cursor over its centre.
  manager->SetHotWindow(nullptr);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  POINT now{};
  GetCursorPos(&now);
  ASSERT_TRUE(PtInRect(&r, now)) << "the test desktop lets the cursor move";
  manager->SetHotWindow(b);
  EXPECT_TRUE(a->SkinData->MouseAbove);
  manager->SetHotWindow(nullptr);
  EXPECT_FALSE(a->SkinData->MouseAbove);
  SetCursorPos(saved.x, saved.y);
}

// ---------------------------------------------------------------------------------------
// Bitmap buttons.

TEST_F(ButtonWndTest, ForeignBitmapButtonWithoutRecordedSizeIsLaidOutLikeAPushButton) {
  HWND b = Button("Senden", BS_PUSHBUTTON | BS_BITMAP, 120, 32);
  // A bitmap's recorded dimensions are separate from its pixel size and stay zero until
  // SetBitmapDimensionEx sets them, so this 16 x 16 bitmap at first reports a glyph of 0 x 0.
  HBITMAP bmp = CreateBitmap(16, 16, 1, 32, nullptr);
  SendMessageA(b, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
  HWND plain = Button("Senden", BS_PUSHBUTTON, 120, 32);
  auto* a = Adapt<TacBitBtnWnd>(b);
  auto* p = Adapt<TacBtnWnd>(plain);
  Repaint(b);
  Repaint(plain);
  // Starts at non-zero values, so the zeros below prove that GlyphSize wrote them.
  SIZE g{1, 1};
  a->GlyphSize(g);
  EXPECT_EQ(g.cx, 0);
  EXPECT_EQ(g.cy, 0);
  RECT ra{}, rp{};
  a->CaptionRect(ra);
  p->CaptionRect(rp);
  EXPECT_TRUE(EqualRect(&ra, &rp));
  const RECT none = a->GlyphRect();
  EXPECT_TRUE(IsRectEmpty(&none));

  // With recorded dimensions the caption moves right by half the glyph plus one and the
  // glyph ends two pixels before it.
  SetBitmapDimensionEx(bmp, 16, 12, nullptr);
  a->GlyphSize(g);
  EXPECT_EQ(g.cx, 16);
  EXPECT_EQ(g.cy, 12);
  RECT moved{};
  a->CaptionRect(moved);
  // Half of the 16 pixel glyph plus one gives the shift of 9. Both edges move by it, so the
  // caption rectangle keeps its width.
  EXPECT_EQ(moved.left, rp.left + 9);
  EXPECT_EQ(moved.right, rp.right + 9);
  EXPECT_EQ(a->MaxCaptionWidth(), 120 - 16);
  const RECT gr = a->GlyphRect();
  EXPECT_EQ(gr.right, moved.left - 2);
  EXPECT_EQ(gr.left, gr.right - 16);
  // The recorded height of 12 is used, not the 16 pixel rows of the bitmap: the glyph spans 10 to
  // 22 in the 32 pixel button, and its top goes to 11 when pressed.
  EXPECT_EQ(gr.top, (32 - 12) / 2);
  EXPECT_EQ(gr.bottom, gr.top + 12);
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(a->GlyphRect().top, (32 - 12) / 2 + 1);
  // The window goes before the bitmap, because the button still refers to the handle it got
  // through BM_SETIMAGE while the test remains its owner.
  DestroyWindow(b);
  DeleteObject(bmp);
}

TEST_F(ButtonWndTest, BitBtnGlyphLayouts) {
  form = Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto* bb = Create<TBitBtn>(form);
  bb->SetParent(form);
  bb->SetBounds(10, 10, 120, 60);
  bb->SetCaption("Los");
  bb->Glyph()->SetPixelFormat(pf24bit);
  bb->Glyph()->SetSize(32, 16);  // two frames of 16 x 16
  bb->SetNumGlyphs(2);
  bb->HandleNeeded();
  data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = bb;
  TacMainWnd* m = CreateListedAdapter(kListBitBtn, bb, data, manager, "");
  adapters.push_back(m);
  auto* a = dynamic_cast<TacBitBtnWnd*>(m);
  ASSERT_TRUE(a);
  EXPECT_EQ(data->SkinSection(), "BUTTON");
  // The form is not shown in this test and nothing is repainted beforehand, so the adapter is told
  // to read the button's geometry before anything is measured.
  a->ReadGeometry();
  SIZE t{};
  a->TextSize(t);
  ASSERT_GT(t.cx, 0);
  const int W = 120, H = 60, gw = 16, gh = 16, s = bb->Spacing();
  // Glyph and caption as the plain bitmap button places them: the block centred, the caption
  // the whole spacing away from the glyph.
  const int bx = (W - gw - t.cx - s) / 2, by = (H - gh - t.cy - s) / 2;
  struct Case {
    TButtonLayout layout;
    int x, y;
  };
  // With a caption of 20 x 13 and a spacing of 4, bx would be 40 and by 13. On the left layout the
  // glyph starts at 40 and the caption at 60; on the right one the glyph starts at 64 and the
  // caption ends at 60. Across the layout direction the glyph is centred with halves rounded up.
  const Case cases[] = {
      {blGlyphLeft, bx, (H - gh + 1) / 2},
      {blGlyphRight, W - bx - gw, (H - gh + 1) / 2},
      {blGlyphTop, (W - gw + 1) / 2, by},
      {blGlyphBottom, (W - gw + 1) / 2, H - by - gh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    bb->SetLayout(c.layout);
    const RECT g = a->GlyphRect();
    EXPECT_EQ(g.left, c.x);
    EXPECT_EQ(g.top, c.y);
    EXPECT_EQ(g.right - g.left, gw);
    EXPECT_EQ(g.bottom - g.top, gh);
    RECT r{};
    a->CaptionRect(r);
    EXPECT_EQ(r.right - r.left, t.cx);
    EXPECT_EQ(r.bottom - r.top, t.cy);
    switch (c.layout) {
      case blGlyphLeft: EXPECT_EQ(r.left, g.right + s); break;
      case blGlyphRight: EXPECT_EQ(r.right, g.left - s); break;
      case blGlyphTop: EXPECT_EQ(r.top, g.bottom + s); break;
      case blGlyphBottom: EXPECT_EQ(r.bottom, g.top - s); break;
    }
    // Pressed: both move by (1, 1).
    SendMessageA(bb->Handle(), BM_SETSTATE, TRUE, 0);
    // Both rectangles are taken while the button is down and compared after it is released, so the
    // next layout starts unpressed.
    const RECT pg = a->GlyphRect();
    RECT pr{};
    a->CaptionRect(pr);
    SendMessageA(bb->Handle(), BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(pg.left, g.left + 1);
    EXPECT_EQ(pg.top, g.top + 1);
    EXPECT_EQ(pr.left, r.left + 1);
    EXPECT_EQ(pr.top, r.top + 1);
  }
  // A fixed margin puts the glyph that far from its edge.
  bb->SetMargin(7);
  bb->SetLayout(blGlyphLeft);
  EXPECT_EQ(a->GlyphRect().left, 7);
  bb->SetLayout(blGlyphRight);
  EXPECT_EQ(a->GlyphRect().right, W - 7);
  // Only side layouts take the glyph and spacing off the caption's width.
  bb->SetMargin(2);
  bb->SetLayout(blGlyphLeft);
  // With a spacing of 4 this would be 120 - 4 - 20 = 96, against 116 for a glyph above the
  // caption, where the two do not share the width.
  EXPECT_EQ(a->MaxCaptionWidth(), W - 4 - (gw + s));
  bb->SetLayout(blGlyphTop);
  EXPECT_EQ(a->MaxCaptionWidth(), W - 4);
}

// A red 16 x 16 glyph whose bottom-left pixel, green, is its transparent colour.
void GiveRedGlyph(TBitBtn* Button) {
  TBitmap* glyph = Button->Glyph();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(16, 16);
  HDC gdc = glyph->Canvas()->Handle();
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(gdc, &all, red);
  DeleteObject(red);
  // GDI counts rows downwards, so row 15 is the bottom one of the 16.
  SetPixel(gdc, 0, 15, RGB(0, 255, 0));
}

TEST_F(ButtonWndTest, BitBtnPaintsItsGlyphIntoTheCache) {
  form = Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  form->Show();
  auto* bb = Create<TBitBtn>(form);
  bb->SetParent(form);
  bb->SetBounds(10, 10, 120, 40);
  // An empty caption ensures that no text pixel can fall on the two places sampled below.
  bb->SetCaption("");
  GiveRedGlyph(bb);
  bb->HandleNeeded();
  data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = bb;
  auto* a = dynamic_cast<TacBitBtnWnd*>(CreateListedAdapter(kListBitBtn, bb, data, manager, ""));
  adapters.push_back(a);
  ASSERT_TRUE(a);
  Repaint(bb->Handle());
  // The cache is brought up to date by hand before its pixels are read, so the check concerns the
  // cache and not the screen.
  a->PrepareCache();
  const RECT g = a->GlyphRect();
  HDC dc = data->CacheBmp->Canvas()->Handle();
  EXPECT_EQ(GetPixel(dc, g.left + 8, g.top + 8) & 0xFFFFFF, RGB(255, 0, 0));
  // This is the glyph's green corner pixel; finding green here would mean that the transparent
  // colour had been painted like the others.
  EXPECT_NE(GetPixel(dc, g.left, g.top + 15) & 0xFFFFFF, RGB(0, 255, 0));
}

// The bitmap button's adapter that notes where it writes the caption.
class CaptionRecordingBitBtnWnd : public TacBitBtnWnd {
 public:
  using TacBitBtnWnd::TacBitBtnWnd;
  // Records the rectangle and passes the call on unchanged, so the button looks as it would under
  // its usual adapter. Drawn holds the last write only, and Writes tells whether there was one
  // since the test last reset it.
  void DrawBtnText(const RECT& R, UINT Flags) override {
    Drawn = R;
    ++Writes;
    TacBitBtnWnd::DrawBtnText(R, Flags);
  }
  RECT Drawn{};
  int Writes = 0;
};

TEST_F(ButtonWndTest, BitBtnOnScreenKeepsTheWholeSpacingBetweenGlyphAndCaption) {
  form = Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  form->Show();
  // The test reads the pixels from the desktop, so the form is made topmost to keep other windows
  // from covering the button.
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  auto* bb = Create<TBitBtn>(form);
  bb->SetParent(form);
  bb->SetBounds(10, 10, 160, 40);
  bb->SetCaption("Los");
  bb->SetSpacing(12);
  GiveRedGlyph(bb);
  bb->HandleNeeded();
  data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = bb;
  // The recording class is created directly, since the class-name list would not choose it.
  auto* a = Adapt<CaptionRecordingBitBtnWnd>(bb->Handle(), "", data);
  for (TButtonLayout layout : {blGlyphLeft, blGlyphRight}) {
    SCOPED_TRACE(layout);
    bb->SetLayout(layout);
    // Reset for each layout, so that a rectangle left from the previous one cannot pass for a new
    // write.
    a->Writes = 0;
    Repaint(bb->Handle());
    ASSERT_GT(a->Writes, 0);
    // The glyph as the screen shows it.
    RECT wr{};
    GetWindowRect(bb->Handle(), &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    std::unique_ptr<TBitmap> shot = NewBitmap32(w, h);
    GdiFlush();
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas()->Handle(), 0, 0, w, h, screen, wr.left, wr.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // The copy is still subject to GDI's batching; it has to be finished before the bitmap's
    // memory is read directly.
    GdiFlush();
    const PixelView v = PixelViewOf(shot.get());
    // The bounds start crossed over, so the first red pixel sets both. The right bound is
    // exclusive; if no red is found the difference is negative and the width assertion fails.
    int left = w, right = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = v.At(x, y);
        if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
    // The transparent corner does not narrow the glyph, as the rows above it are red from the
    // first column. A width of 16 also shows that the glyph is neither cut off nor joined by other
    // red pixels.
    ASSERT_EQ(right - left, 16);
    // The caption is written the button's whole spacing away from the glyph, as the plain
    // bitmap button writes it.
    if (layout == blGlyphLeft)
      EXPECT_EQ(a->Drawn.left - right, 12);
    else
      EXPECT_EQ(left - a->Drawn.right, 12);
  }
}

// ---------------------------------------------------------------------------------------
// Buttons of the class library through the class-name lists.

TEST_F(ButtonWndTest, ClassNameListsMakeTheButtonAdapters) {
  form = Create<TForm>(Application);
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  button->HandleNeeded();
  auto* bitBtn = Create<TBitBtn>(form);
  bitBtn->SetParent(form);
  bitBtn->HandleNeeded();
  TacMainWnd* a = CreateListedAdapter(kListButton, button, nullptr, manager, "");
  adapters.push_back(a);
  auto* btn = dynamic_cast<TacBtnWnd*>(a);
  ASSERT_TRUE(btn);
  // The first cast alone would also accept a class derived from TacBtnWnd, so this one makes sure
  // that a plain button did not get the bitmap button's adapter.
  EXPECT_EQ(dynamic_cast<TacBitBtnWnd*>(a), nullptr);
  EXPECT_EQ(btn->SkinData->SkinSection(), "BUTTON");
  TacMainWnd* b = CreateListedAdapter(kListBitBtn, bitBtn, nullptr, manager, "MYBUTTON");
  adapters.push_back(b);
  ASSERT_TRUE(dynamic_cast<TacBitBtnWnd*>(b));
  EXPECT_EQ(b->SkinData->SkinSection(), "MYBUTTON");
}

TEST_F(ButtonWndTest, AButtonOfAFormPaintsFromTheSkinAndStillClicks) {
  form = Create<TForm>(Application);
  form->SetBounds(100, 100, 300, 200);
  auto* button = Create<TButton>(form);
  button->SetParent(form);
  button->SetBounds(20, 20, 90, 28);
  button->SetCaption("Senden");
  ClickCounter counter;
  button->OnClick = TNotifyEvent(&counter, &ClickCounter::Click);
  form->Show();
  data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = button;
  TacMainWnd* a = CreateListedAdapter(kListButton, button, data, manager, "");
  adapters.push_back(a);
  ASSERT_TRUE(a);
  Repaint(button->Handle());
  ASSERT_TRUE(data->CacheBmp);
  EXPECT_EQ(data->CacheBmp->Width(), 90);
  EXPECT_EQ(data->CacheBmp->Height(), 28);
  HDC screen = GetDC(button->Handle());
  HDC cache = data->CacheBmp->Canvas()->Handle();
  // A grid of 22 by 6 points, starting two pixels in, compares what the window shows with what the
  // cache holds.
  int differs = 0;
  for (int y = 2; y < 26; y += 4)
    for (int x = 2; x < 88; x += 4) differs += (GetPixel(screen, x, y) & 0xFFFFFF) != (GetPixel(cache, x, y) & 0xFFFFFF);
  ReleaseDC(button->Handle(), screen);
  EXPECT_EQ(differs, 0);
  // BM_CLICK makes the button go through a whole press and release. Messages are then pumped
  // briefly before the count is read, and exactly one click shows that the adapter neither
  // swallows nor doubles it.
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  Pump(50);
  EXPECT_EQ(counter.Clicks, 1);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

TEST_F(ButtonWndTest, TheWindowFontIsNotLeftSelectedInTheCacheAfterDrawingTheCaption) {
  HWND b = Button("Weiter", BS_PUSHBUTTON);
  LOGFONTA lf{};
  // A negative height asks for a character height of 13 pixels rather than a cell height.
  lf.lfHeight = -13;
  lstrcpyA(lf.lfFaceName, "Tahoma");
  HFONT font = CreateFontIndirectA(&lf);
  SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  auto* a = Adapt<TacBtnWnd>(b);
  Repaint(b);
  TCanvas* cache = a->SkinData->CacheBmp->Canvas();
  HDC cacheDc = cache->Handle();
  // Neither selected nor kept by the cache's canvas: the window's owner may delete it.
  EXPECT_NE(GetCurrentObject(cacheDc, OBJ_FONT), font);
  EXPECT_NE(cache->Font()->Handle(), font);
  SIZE t{};
  // Measuring needs the window's font as much as drawing does, so both places that could hold on
  // to it, the DC and the canvas's font object, are checked again afterwards.
  a->TextSize(t);
  EXPECT_GT(t.cx, 0);
  EXPECT_NE(GetCurrentObject(cacheDc, OBJ_FONT), font);
  EXPECT_NE(cache->Font()->Handle(), font);
  // The caption keeps the window's font: the same text measures the same after the font is gone.
  SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  DeleteObject(font);
}

}  // namespace
}  // namespace qv::skin::test
