// The check-box and group-box adapters on real BUTTON windows under the project's skin: the
// skin glyph for each button type and check state, where glyph and caption go, and the
// group box's caption band.
#include <windows.h>

#include <memory>
#include <string>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/check_glyph.h"
#include "gui/buttons/check_box.h"
#include "gui/statics/panel.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/buttons/check_box_wnd.h"
#include "windows/controls/statics/group_box_wnd.h"
#include "windows/adoption/listed_adapters.h"

namespace qv::skin::test {
namespace {

// Most cases here create a window, hook an adapter onto it, make it paint, and then compare the
// adapter's rectangles and cached bitmap with values worked out separately through GDI or with
// pixels read back from a device context. The window is either a BUTTON below the fixture's top
// window or a control on a class library form. Adapters go into a shared list that TearDown
// unhooks before it frees the form. Cases that hand an adapter their own TsCommonData unhook it
// themselves, because they delete that data before TearDown runs.
class CheckBoxWndTest : public AdapterTest {
 protected:
  // The top window has to be visible: Windows keeps no update region for children of a hidden
  // window, so Repaint would paint nothing and the screen comparisons would have no pixels to
  // read.
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    ShowWindow(top, SW_SHOWNOACTIVATE);
    UpdateWindow(top);
  }
  // Adapters come off while their windows still exist, since freeing the form takes its controls'
  // windows with it. Null slots and released adapters are skipped, so a test may unhook its own
  // adapter and clear the slot.
  void TearDown() override {
    for (TacMainWnd*& a : adapters)
      if (a && !a->Released) UnsubclassWnd(a->CtrlHandle, true, false, a);
    if (form) Free(form);
    form = nullptr;
    AdapterTest::TearDown();
  }
  HWND Button(const char* caption, DWORD style, int w, int h, DWORD exStyle = 0) {
    HWND b = CreateWindowExA(exStyle, "BUTTON", caption, WS_CHILD | WS_VISIBLE | style, 20, 20, w, h, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // Extent asks the window for its font, so setting one here makes the expected text sizes come
    // from a known font.
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return b;
  }
  // Creates the adapter straight on the window handle and records it for TearDown. Tests that go
  // through CreateListedAdapter have to add theirs to the list themselves.
  template <class T>
  T* Adapt(HWND w, const std::string& section = "") {
    auto* a = Create<T>(w, nullptr, manager, section, true);
    adapters.push_back(a);
    return a;
  }
  // RDW_UPDATENOW delivers the paint before the call returns, so the cache and rectangles can be
  // read on the next line without pumping messages.
  static void Repaint(HWND w) { RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
  int MaskIndex(const char* name) {
    return manager->GetMaskIndex(manager->Tables().Cached.GlobalSection, "GLOBALINFO", name);
  }
  // The pointer must point into the manager's mask array, because the index is its distance from
  // the first element. No image gives -1.
  int IndexOf(const TsMaskData* m) {
    return m ? static_cast<int>(m - manager->Tables().Masks().data()) : -1;
  }
  // Measures a single line without drawing it: DT_CALCRECT only shrinks or grows the rectangle.
  // The old font is selected back before the DC is deleted, as the font belongs to the window.
  static SIZE Extent(HWND w, const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 1000, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }

  // Adapters for TearDown to unhook; a test that has finished with one early sets its slot to
  // null.
  std::vector<TacMainWnd*> adapters;
  TForm* form = nullptr;
};

TEST_F(CheckBoxWndTest, GlyphByButtonTypeAndCheckState) {
  struct Case {
    const char* what;
    DWORD style;
    WPARAM check;
    const char* glyph;
  };
  // The last two rows are neither check boxes nor radio buttons by style, yet the box glyph is
  // expected for them too.
  const Case cases[] = {
      {"check box", BS_CHECKBOX, BST_UNCHECKED, "BOXUNCHECKED"},
      {"auto check box", BS_AUTOCHECKBOX, BST_CHECKED, "BOXCHECKED"},
      {"three states, indeterminate", BS_3STATE, BST_INDETERMINATE, "BOXGRAYED"},
      {"auto three states, checked", BS_AUTO3STATE, BST_CHECKED, "BOXCHECKED"},
      {"radio button", BS_RADIOBUTTON, BST_CHECKED, "RADIOCHECKED"},
      {"auto radio button", BS_AUTORADIOBUTTON, BST_UNCHECKED, "RADIOUNCHECKED"},
      {"push box", BS_PUSHBOX, BST_UNCHECKED, "BOXUNCHECKED"},
      {"owner drawn", BS_OWNERDRAW, BST_UNCHECKED, "BOXUNCHECKED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND b = Button("", c.style, 80, 24);
    auto* a = Adapt<TacCheckBoxWnd>(b);
    EXPECT_EQ(a->SkinData->SkinSection(), "CHECKBOX");
    SendMessageA(b, BM_SETCHECK, c.check, 0);
    Repaint(b);
    // Without this check, a negative index for a name the skin lacks could equal the -1 that
    // IndexOf returns for no image, and the comparison would pass.
    ASSERT_GE(MaskIndex(c.glyph), 0);
    EXPECT_EQ(IndexOf(a->GlyphImage()), MaskIndex(c.glyph));
    // The glyph sits at the left, vertically centred, one state frame in size.
    const SIZE f = CheckGlyphFrameSize(manager->Tables().Masks()[static_cast<size_t>(MaskIndex(c.glyph))]);
    const RECT g = a->GlyphRect();
    EXPECT_EQ(f.cy, 16);  // the skin's glyphs: 48 x 16, three frames
    EXPECT_EQ(g.left, 0);
    // A 16 pixel glyph in the 24 pixel high button starts at row 4.
    EXPECT_EQ(g.top, (24 - f.cy) / 2);
    EXPECT_EQ(g.right - g.left, f.cx);
  }
}

TEST_F(CheckBoxWndTest, CheckingRepaintsOnlyTheGlyphAndTheScreenShowsIt) {
  HWND b = Button("", BS_AUTOCHECKBOX, 80, 24);
  auto* a = Adapt<TacCheckBoxWnd>(b);
  Repaint(b);
  TBitmap before;
  // A copy is taken because the check below repaints into the adapter's own cache.
  before.Assign(a->SkinData->CacheBmp.get());
  before.SetPixelFormat(pf32bit);
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);  // repaints at once
  const RECT g = a->GlyphRect();
  // An empty rectangle would leave the screen comparison further down with nothing to compare.
  ASSERT_FALSE(IsRectEmpty(&g));
  const PixelView was = PixelViewOf(&before), now = PixelViewOf(a->SkinData->CacheBmp.get());
  int inside = 0, outside = 0;
  for (int y = 0; y < now.Height; ++y)
    for (int x = 0; x < now.Width; ++x) {
      const POINT p{x, y};
      // The mask drops the top byte, so a difference in alpha alone does not count as a changed
      // pixel.
      const bool differs = (was.Row(y)[x] & 0xFFFFFF) != (now.Row(y)[x] & 0xFFFFFF);
      (PtInRect(&g, p) ? inside : outside) += differs;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  // The button has no border, so its client coordinates and the cache's coordinates are the same
  // and need no offset.
  HDC screen = GetDC(b);
  HDC cache = a->SkinData->CacheBmp->Canvas()->Handle();
  int differs = 0;
  for (int y = g.top; y < g.bottom; ++y)
    for (int x = g.left; x < g.right; ++x)
      differs += (GetPixel(screen, x, y) & 0xFFFFFF) != (GetPixel(cache, x, y) & 0xFFFFFF);
  ReleaseDC(b, screen);
  EXPECT_EQ(differs, 0);
}

TEST_F(CheckBoxWndTest, LeftTextPutsTheGlyphAtTheRightEdgeAndTheTextAtTwo) {
  const int W = 150, H = 24;
  const SIZE f = CheckGlyphFrameSize(manager->Tables().Masks()[static_cast<size_t>(MaskIndex("BOXCHECKED"))]);
  struct Case {
    DWORD style;
    int glyphLeft;
  };
  for (const Case& c : {Case{BS_AUTOCHECKBOX, 0}, Case{BS_AUTOCHECKBOX | BS_LEFTTEXT, W - f.cx}}) {
    SCOPED_TRACE(c.style);
    HWND b = Button("Ton", c.style, W, H);
    auto* a = Adapt<TacCheckBoxWnd>(b);
    Repaint(b);
    const SIZE t = Extent(b, "Ton");
    EXPECT_EQ(a->GlyphRect().left, c.glyphLeft);
    const RECT r = a->TextRect();
    // For a text 13 pixels high, top is (24 - 13) / 2 = 5. With the glyph at the left the text
    // rectangle then runs from 4 to 18, one pixel higher than the 5 to 19 expected with
    // BS_LEFTTEXT.
    const int top = (H - t.cy) / 2;
    if (c.style & BS_LEFTTEXT) {
      EXPECT_EQ(r.left, 2);
      EXPECT_EQ(r.right, t.cx + 2);
      EXPECT_EQ(r.top, top);
      EXPECT_EQ(r.bottom, H - top);
    } else {
      EXPECT_EQ(r.left, f.cx + 4);
      EXPECT_EQ(r.right, f.cx + 4 + t.cx);
      EXPECT_EQ(r.top, top - 1);
      EXPECT_EQ(r.bottom, H - top - 1);
    }
  }
}

TEST_F(CheckBoxWndTest, ACaptionChangeShowsTheSkinnedPictureNotTheSystemOne) {
  HWND b = Button("A", BS_AUTOCHECKBOX, 140, 24);
  auto* a = Adapt<TacCheckBoxWnd>(b);
  Repaint(b);
  TBitmap before;
  before.Assign(a->SkinData->CacheBmp.get());
  before.SetPixelFormat(pf32bit);
  // No Repaint and no message pump follows, so whatever is checked below must have happened inside
  // this call.
  SetWindowTextA(b, "Ton abspielen");
  EXPECT_EQ(a->Caption, "Ton abspielen");
  // The cache was rebuilt with the new text before SetWindowText returned.
  const PixelView was = PixelViewOf(&before), now = PixelViewOf(a->SkinData->CacheBmp.get());
  int rebuilt = 0;
  // Both pictures have the window's size, which a new text does not change, so one pair of bounds
  // serves for both.
  for (int y = 0; y < now.Height; ++y)
    for (int x = 0; x < now.Width; ++x) rebuilt += (was.Row(y)[x] & 0xFFFFFF) != (now.Row(y)[x] & 0xFFFFFF);
  EXPECT_GT(rebuilt, 0);
  // Nothing waits for a paint: the window shows the rebuilt cache with the new text.
  HDC screen = GetDC(b);
  HDC cache = a->SkinData->CacheBmp->Canvas()->Handle();
  int differs = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 140; ++x) differs += (GetPixel(screen, x, y) & 0xFFFFFF) != (GetPixel(cache, x, y) & 0xFFFFFF);
  ReleaseDC(b, screen);
  EXPECT_EQ(differs, 0);
  const RECT r = a->TextRect();
  EXPECT_EQ(r.right - r.left, Extent(b, "Ton abspielen").cx);
}

TEST_F(CheckBoxWndTest, KeepsEraseAndFramePaintFromTheWindow) {
  HWND w = PlainChild();
  Adapt<TacCheckBoxWnd>(w);
  // Cleared only after the adapter is attached, so that messages sent while attaching do not enter
  // the counts.
  OriginalLog().clear();
  SendMessageA(w, WM_ERASEBKGND, 0, 0);
  SendMessageA(w, WM_NCPAINT, 1, 0);
  SendMessageA(w, WM_PAINT, 0, 0);
  EXPECT_EQ(OriginalCount(WM_ERASEBKGND), 0);
  EXPECT_EQ(OriginalCount(WM_NCPAINT), 0);
  EXPECT_EQ(OriginalCount(WM_PAINT), 0);
}

TEST_F(CheckBoxWndTest, ACheckBoxOfTheClassLibraryThroughItsList) {
  form = Create<TForm>(Application);
  auto* box = Create<TCheckBox>(form);
  box->SetParent(form);
  // The form is never shown here, so the window must be created explicitly before an adapter can
  // hook it.
  box->HandleNeeded();
  TacMainWnd* a = CreateListedAdapter(kListCheckBox, box, nullptr, manager, "");
  adapters.push_back(a);
  ASSERT_TRUE(dynamic_cast<TacCheckBoxWnd*>(a));
  EXPECT_EQ(a->SkinData->SkinSection(), "CHECKBOX");
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->HandleNeeded();
  // A panel is not a BUTTON window: the list it is looked up in decides the kind of adapter, not
  // the window class.
  TacMainWnd* g = CreateListedAdapter(kListGroupBox, panel, nullptr, manager, "");
  adapters.push_back(g);
  ASSERT_TRUE(dynamic_cast<TacGroupBoxWnd*>(g));
  EXPECT_EQ(g->SkinData->SkinSection(), "GROUPBOX");
}

// ---------------------------------------------------------------------------------------
// Group boxes.

TEST_F(CheckBoxWndTest, GroupBoxCaptionBand) {
  struct Case {
    const char* what;
    const char* caption;
    int width;
    DWORD exStyle;
  };
  const Case cases[] = {
      {"left to right", "Optionen", 200, 0},
      {"right-to-left reading", "Optionen", 200, WS_EX_RTLREADING},
      {"caption wider than the window", "Eine sehr lange Ueberschrift", 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND b = Button(c.caption, BS_GROUPBOX, c.width, 100, c.exStyle);
    auto* a = Adapt<TacGroupBoxWnd>(b);
    EXPECT_EQ(a->SkinData->SkinSection(), "GROUPBOX");
    Repaint(b);
    const SIZE t = Extent(b, c.caption);
    const RECT r = a->CaptionRect();
    // Right-to-left mirrors the margin. A 50 pixel text in a 200 pixel window starts at 200 - 50 -
    // 14 = 136 and its band ends at 136 + 50 + 8 = 194, which leaves 6 pixels on the right, as
    // many as the other case leaves on the left.
    const int left = (c.exStyle & WS_EX_RTLREADING) ? c.width - t.cx - 14 : 6;
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, 0);
    // The text height counts as at least 4, so the band is never lower than 6 pixels; a 13 pixel
    // text gives 15.
    EXPECT_EQ(r.bottom, std::max<int>(4, t.cy) + 2);
    // A band that would pass the window's right edge is cut to one pixel before it: in the 60
    // pixel window it ends at 59.
    EXPECT_EQ(r.right, left + t.cx + 8 > c.width ? c.width - 1 : left + t.cx + 8);
    // The container query must report the same height as the painted band.
    EXPECT_EQ(SendOwnMessage(b, SM_ALPHACMD, AlphaWParam(AC_GETCONTAINERINFO), 0), std::max<int>(4, t.cy) + 2);
  }
}

TEST_F(CheckBoxWndTest, GroupBoxPaintsItsCacheAndPrintsIntoTheGivenDC) {
  HWND b = Button("Rahmen", BS_GROUPBOX, 160, 90);
  auto* a = Adapt<TacGroupBoxWnd>(b);
  Repaint(b);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->Width(), 160);
  EXPECT_EQ(cache->Height(), 90);
  EXPECT_FALSE(a->SkinData->BgDirty);

  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(160, 90);
  HDC dc = target.Canvas()->Handle();
  // Starting from black makes parts that WM_PRINT leaves out show up as differences wherever the
  // cache is not black.
  PatBlt(dc, 0, 0, 160, 90, BLACKNESS);
  SendMessageA(b, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  HDC c = cache->Canvas()->Handle();
  int differs = 0;
  // Sampling every third row and column keeps the slow GetPixel calls to 54 x 30 = 1620 pairs
  // instead of 14400.
  for (int y = 0; y < 90; y += 3)
    for (int x = 0; x < 160; x += 3) differs += (GetPixel(dc, x, y) & 0xFFFFFF) != (GetPixel(c, x, y) & 0xFFFFFF);
  EXPECT_EQ(differs, 0);
}

TEST_F(CheckBoxWndTest, GroupBoxInADialogLeavesTheClientPaintToTheDialog) {
  HWND b = Button("Rahmen", BS_GROUPBOX, 160, 90);
  // The flag is process-wide and is picked up while the adapter is created, so it is set around
  // that one call and reset at once to keep later adapters out of dialog mode.
  AdaptingDialog = true;
  auto* a = Adapt<TacGroupBoxWnd>(b);
  AdaptingDialog = false;
  EXPECT_TRUE(a->DialogMode);
  // Set by hand as a marker: a skin paint clears it, so its value afterwards tells whether the
  // adapter painted.
  a->SkinData->BgDirty = true;
  InvalidateRect(b, nullptr, FALSE);
  UpdateWindow(b);
  EXPECT_TRUE(a->SkinData->BgDirty);  // the client paint is the system's
  // The frame paint draws the skin around the inside and validates the window: the
  // system's group box does not draw its own frame over the skinned one afterwards.
  InvalidateRect(b, nullptr, FALSE);
  EXPECT_EQ(SendMessageA(b, WM_NCPAINT, 1, 0), 1);
  EXPECT_FALSE(a->SkinData->BgDirty);
  RECT due{};
  // GetUpdateRect returns zero when no area is waiting, so no WM_PAINT is left for the system's
  // procedure to answer.
  EXPECT_FALSE(GetUpdateRect(b, &due, FALSE));
}

// Answers WM_GETFONT with the font in the window's property "TESTFONT"; everything else
// goes to the procedure kept in "TESTPROC".
LRESULT CALLBACK FontAnsweringProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETFONT) return reinterpret_cast<LRESULT>(GetPropA(w, "TESTFONT"));
  return CallWindowProcA(reinterpret_cast<WNDPROC>(GetPropA(w, "TESTPROC")), w, msg, wp, lp);
}

TEST_F(CheckBoxWndTest, GroupBoxCaptionIsWrittenInTheWindowsFontAndMeasuredInTheControls) {
  form = Create<TForm>(Application);
  form->SetBounds(60, 60, 300, 200);
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 220, 120);
  panel->SetCaption("WgWg");
  panel->Font()->SetName("Arial");
  // The control's font is made far larger than the one the window will report, so that using the
  // wrong one of the two shows clearly in the heights.
  panel->Font()->SetHeight(-40);
  panel->HandleNeeded();
  form->Show();
  HWND w = panel->Handle();
  HFONT small = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Both properties are in place before the procedure is installed, because it reads them from its
  // first message on. It goes in before the adapter, which then hooks in front of it and gets its
  // font answer.
  SetPropA(w, "TESTFONT", small);
  SetPropA(w, "TESTPROC", reinterpret_cast<HANDLE>(GetWindowLongPtrA(w, GWLP_WNDPROC)));
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FontAnsweringProc));
  auto* data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = panel;
  TacMainWnd* g = CreateListedAdapter(kListGroupBox, panel, data, manager, "");
  adapters.push_back(g);
  auto* a = dynamic_cast<TacGroupBoxWnd*>(g);
  ASSERT_TRUE(a);
  a->PrepareCache();
  const RECT c = a->CaptionRect();

  // Measures the height of the same caption in a given font, for the band and for the written text
  // alike.
  auto textHeight = [](HFONT f) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f);
    RECT r{0, 0, 1000, 0};
    DrawTextA(dc, "WgWg", 4, &r, DT_CALCRECT | DT_CENTER);
    SelectObject(dc, old);
    DeleteDC(dc);
    return static_cast<int>(r.bottom - r.top);
  };
  // The band is measured with the control's font ...
  EXPECT_EQ(c.bottom, std::max(4, textHeight(panel->Font()->Handle())) + 2);
  // ... the caption is written in the window's.
  const TColor ink = manager->Tables().Sections()[static_cast<size_t>(data->SectionIndex)].FontColor;
  TBitmap* cache = data->CacheBmp.get();
  ASSERT_TRUE(cache);
  int top = -1, bottom = -1;
  // Finds the first and last band rows holding a pixel of exactly the caption colour. Smoothed
  // edge pixels do not match, so the span can come out smaller than the text height but not
  // larger, hence the upper bound below.
  for (int y = 0; y < c.bottom; ++y)
    for (int x = std::max<int>(c.left, 0); x < c.right; ++x)
      if ((GetPixel(cache->Canvas()->Handle(), x, y) & 0xFFFFFF) == ColorToRGB(ink)) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0) << "no caption in the band";
  EXPECT_LE(bottom - top + 1, textHeight(small)) << "the caption is in the control's large font";
  // Undone in reverse order: the adapter in front comes off first, then the data it was using is
  // deleted, then the window gets its earlier procedure back. The slot is cleared so that TearDown
  // does not touch the adapter again.
  UnsubclassWnd(w, true, false, adapters.back());
  adapters.back() = nullptr;
  delete data;
  // RemovePropA returns the stored procedure, so it is fetched and its property removed in one
  // step. The font property goes last, when nothing reads it any more.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RemovePropA(w, "TESTPROC")));
  RemovePropA(w, "TESTFONT");
}

TEST_F(CheckBoxWndTest, GroupBoxOfAControlGivesUpItsOpaqueStyleWhenTheSkinGoes) {
  form = Create<TForm>(Application);
  auto* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->HandleNeeded();
  auto* data = new TsCommonData(nullptr, true);
  data->SetSkinManager(manager);
  data->OwnerControl = panel;
  TacMainWnd* g = CreateListedAdapter(kListGroupBox, panel, data, manager, "");
  adapters.push_back(g);
  ASSERT_TRUE(g);
  EXPECT_TRUE(panel->ControlStyle() & csOpaque);
  // Sent while the adapter is still hooked, so the style change checked next comes from its answer
  // to the message and not from the unhooking.
  SendOwnMessage(panel->Handle(), SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_FALSE(panel->ControlStyle() & csOpaque);
  // The adapter was given this data, so it has to be unhooked before the data is deleted.
  UnsubclassWnd(panel->Handle(), true, false, adapters.back());
  delete data;
}

}  // namespace
}  // namespace qv::skin::test
