// The static adapters on real windows of the system under the project's skin: text statics
// in the section's font colour over the parent's background, statics left alone, the edge
// static's frame, icon and bitmap statics that keep their images, links drawn on erase
// without their anchor tags, and the size grip.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "rtl/os_version.h"
#include "support/import_hook.h"
#include "skin_windows/adapter_fixture.h"
#include "windows/controls/statics/static_wnd.h"

namespace qv::skin::test {
namespace {

// Checks painting by pixel colour on real child windows. A test makes a window with Plain,
// attaches an adapter with Adapt, forces a finished paint with Redraw, then reads the adapter's
// CacheBmp or the window's DC through GetPixel. SetUp takes the expected colours from the loaded
// skin, so they follow it. Adapt records what it makes and TearDown gives those adapters back, so
// a test that gives one back itself must empty the list first. The size grip tests share this
// fixture and read the screen or a printing DC instead of the cache.
COLORREF At(TBitmap* Bmp, int X, int Y) { return GetPixel(Bmp->Canvas()->Handle(), X, Y) & 0xFFFFFF; }

// Columns of Bmp that hold at least one pixel of Color (in the row band Y0..Y1).
std::vector<int> ColumnsWith(TBitmap* Bmp, COLORREF Color) {
  // The break ends a column at its first hit and x runs left to right, so the result is ascending
  // without duplicates. Callers rely on that when they take front() and back() as the first and
  // last text column. Only exact matches count, not pixels blended with the background.
  std::vector<int> cols;
  for (int x = 0; x < Bmp->Width(); ++x)
    for (int y = 0; y < Bmp->Height(); ++y)
      if (At(Bmp, x, y) == Color) {
        cols.push_back(x);
        break;
      }
  return cols;
}

// The longest horizontal run of Color in any row of Bmp.
int LongestRun(TBitmap* Bmp, COLORREF Color) {
  int best = 0;
  for (int y = 0; y < Bmp->Height(); ++y) {
    // The count starts anew in each row and after each other colour. A row with hits at columns 0,
    // 1, 3, 4 and 5 counts 1, 2, 0, 1, 2, 3 and gives 3.
    int run = 0;
    for (int x = 0; x < Bmp->Width(); ++x) {
      run = At(Bmp, x, y) == Color ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

HBITMAP SolidBitmap(int W, int H, COLORREF Color) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = W;
  // A negative height makes the rows run top-down.
  bi.bmiHeader.biHeight = -H;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  PaintSolidRect(dc, RECT{0, 0, W, H}, Color);
  // The bitmap has to leave the DC before it is handed out: a bitmap still selected in one DC
  // cannot be selected into another. The caller owns it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

HICON SolidIcon(int Size, COLORREF Color) {
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = SolidBitmap(Size, Size, Color);
  ii.hbmMask = CreateBitmap(Size, Size, 1, 1, nullptr);  // all zero: every pixel opaque
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so they are still ours to delete. The caller owns the
  // icon and destroys it with DestroyIcon.
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  return icon;
}

class StaticWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
    // Children of a hidden parent get no paint messages, so the top window must be shown; this way
    // it does not take the activation.
    ShowWindow(top, SW_SHOWNOACTIVATE);
    background = ColorToRGB(manager->GetGlobalColor());
    const int checkbox = manager->GetSkinIndex("CHECKBOX");
    // A negative index would turn into a huge one in the cast to size_t below, so the setup stops
    // here.
    ASSERT_GE(checkbox, 0);
    fontColor = ColorToRGB(manager->Tables().Sections()[static_cast<size_t>(checkbox)].FontColor);
  }
  void TearDown() override {
    // UnsubclassWnd clears the pointer it is given, which here is only the loop's copy. The list
    // still holds the old values and is emptied right after. An adapter object outlives its
    // window, so those whose window a test has destroyed pass through here as well.
    for (TacMainWnd* a : adapters) UnsubclassWnd(a->CtrlHandle, true, false, a);
    adapters.clear();
    AdapterTest::TearDown();
  }
  // A child without the fixture's client edge.
  HWND Plain(const char* Cls, const char* Text, DWORD Style, DWORD ExStyle, int X, int Y, int W, int H) {
    return CreateWindowExA(ExStyle, Cls, Text, WS_CHILD | WS_VISIBLE | Style, X, Y, W, H, top, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  template <class T>
  T* Adapt(HWND Wnd, const char* Section) {
    // No common data is passed in; the tests read the SkinData the adapter has by itself.
    T* a = Create<T>(Wnd, nullptr, manager, Section, true);
    adapters.push_back(a);
    return a;
  }
  // RDW_UPDATENOW makes the paint happen before the call returns, so pixels can be read at once.
  // RDW_ERASE is needed for the link, which draws only on erase, and RDW_FRAME for the edge
  // static, whose frame lies partly outside the client area.
  void Redraw(HWND Wnd) { RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME); }

  COLORREF background = 0, fontColor = 0;
  // Adapters that TearDown still has to give back. A pointer must be gone from here before a test
  // gives its adapter back.
  std::vector<TacMainWnd*> adapters;
};

TEST_F(StaticWndTest, ATextStaticShowsItsTextInTheSectionsFontColourOverTheBackground) {
  HWND s = Plain("STATIC", "Hallo Welt", SS_LEFT, 0, 20, 20, 160, 30);
  auto* a = Adapt<TacStaticWnd>(s, "CHECKBOX");
  ASSERT_FALSE(a->Released);
  Redraw(s);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  // The static has no border, so cache, client area and window share one size and one origin, and
  // the same coordinates serve for all of them.
  ASSERT_EQ(cache->Width(), 160);
  ASSERT_EQ(cache->Height(), 30);
  // The section is fully transparent: the parent's background around the text.
  EXPECT_EQ(At(cache, 159, 29), background);
  EXPECT_EQ(At(cache, 150, 2), background);
  const std::vector<int> text = ColumnsWith(cache, fontColor);
  ASSERT_FALSE(text.empty()) << "no text in the font colour";
  // Left-aligned text must begin near the left edge.
  EXPECT_LT(text.front(), 10);
  // What is on the screen is the cache.
  HDC dc = GetWindowDC(s);
  // Differences are summed and tested once, so a failure gives one number instead of up to 160 *
  // 30 = 4800 messages.
  int differs = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 160; ++x) differs += (GetPixel(dc, x, y) & 0xFFFFFF) != At(cache, x, y);
  ReleaseDC(s, dc);
  EXPECT_EQ(differs, 0);

  // A new text is painted at once.
  SetWindowTextA(s, "");
  EXPECT_EQ(a->Caption, "");
  // No Redraw comes between: the text change alone must have repainted, and into the same bitmap
  // object, because cache was fetched before it.
  EXPECT_TRUE(ColumnsWith(cache, fontColor).empty());
}

TEST_F(StaticWndTest, TextFollowsTheStaticsAlignment) {
  struct Case {
    DWORD Style, ExStyle;
    int MinCol, MaxCol;  // where the text's columns must lie (of 200)
  };
  // SS_LEFT is zero, so in the last case only WS_EX_RIGHT can move the text to the right half.
  for (const Case c : {Case{SS_LEFT, 0, 0, 100}, Case{SS_CENTER, 0, 50, 150}, Case{SS_RIGHT, 0, 100, 200},
                       Case{SS_LEFT, WS_EX_RIGHT, 100, 200}}) {
    HWND s = Plain("STATIC", "Mitte", c.Style, c.ExStyle, 10, 60, 200, 24);
    auto* a = Adapt<TacStaticWnd>(s, "CHECKBOX");
    Redraw(s);
    const std::vector<int> cols = ColumnsWith(a->SkinData->CacheBmp.get(), fontColor);
    ASSERT_FALSE(cols.empty()) << c.Style;
    // The lower bound is inclusive and the upper one exclusive: centred text may use columns 50 to
    // 149.
    EXPECT_GE(cols.front(), c.MinCol) << c.Style << " " << c.ExStyle;
    EXPECT_LT(cols.back(), c.MaxCol) << c.Style << " " << c.ExStyle;
    // The cases share one position, so each window goes before the next one is made and siblings
    // never overlap.
    DestroyWindow(s);
  }
}

TEST_F(StaticWndTest, StaticsWithTabStopOrStaticEdgeAreLeftToTheirOwnPainting) {
  struct Case {
    DWORD Style, ExStyle;
  };
  // In each case one of the two styles is enough by itself to make the adapter leave the painting
  // alone.
  for (const Case c : {Case{WS_TABSTOP, 0}, Case{0, WS_EX_STATICEDGE}}) {
    HWND s = Plain("STATIC", "Selbst", SS_LEFT | c.Style, c.ExStyle, 20, 100, 120, 24);
    auto* a = Adapt<TacStaticWnd>(s, "CHECKBOX");
    ASSERT_FALSE(a->Released);
    Redraw(s);
    SetWindowTextA(s, "Anders");
    Redraw(s);
    TBitmap* cache = a->SkinData->CacheBmp.get();
    // No cache at all and a cache of width zero both mean that nothing was painted. The caption is
    // still followed, as the next check shows.
    EXPECT_TRUE(!cache || cache->Width() == 0) << "the adapter painted";
    EXPECT_EQ(a->Caption, "Anders");
    DestroyWindow(s);
  }
}

TEST_F(StaticWndTest, NewTextOnAHiddenStaticKeepsItHidden) {
  // Plain always adds WS_VISIBLE, so the hidden window is created directly.
  HWND s = CreateWindowExA(0, "STATIC", "Alt", WS_CHILD | SS_LEFT, 20, 20, 100, 20, top, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  auto* a = Adapt<TacStaticWnd>(s, "CHECKBOX");
  SetWindowTextA(s, "Neu");
  // IsWindowVisible also looks at the parents. The top window was shown in SetUp, so false here
  // speaks for the static itself.
  EXPECT_FALSE(IsWindowVisible(s));
  EXPECT_EQ(a->Caption, "Neu");
  // And a shown one stays shown, with the new text painted.
  ShowWindow(s, SW_SHOWNA);
  SetWindowTextA(s, "Noch neuer");
  EXPECT_TRUE(IsWindowVisible(s));
  // The cache is read without a Redraw after the text change.
  EXPECT_FALSE(ColumnsWith(a->SkinData->CacheBmp.get(), fontColor).empty());
}

TEST_F(StaticWndTest, TheEdgeStaticPaintsOnlyItsFrame) {
  HWND s = Plain("STATIC", "", SS_LEFT, WS_EX_STATICEDGE, 20, 150, 120, 40);
  auto* a = Adapt<TacEdgeWnd>(s, "EDIT");
  Redraw(s);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  RECT wr{};
  GetWindowRect(s, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  ASSERT_EQ(cache->Width(), w);
  HDC dc = GetWindowDC(s);
  int frameDiffers = 0, innerFromCache = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The outer two pixels must come from the cache. The next two are left out of both counts,
      // and the inside starts at the fifth pixel: with 120 x 40 that is columns 4 to 115 and rows
      // 4 to 35.
      const bool strip = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      const bool same = (GetPixel(dc, x, y) & 0xFFFFFF) == At(cache, x, y);
      if (strip)
        frameDiffers += !same;
      else if (x >= 4 && y >= 4 && x < w - 4 && y < h - 4)
        innerFromCache += same;
    }
  // The inside is the window's own: its brush, not the edit section's white.
  const COLORREF inside = GetPixel(dc, w / 2, h / 2) & 0xFFFFFF;
  ReleaseDC(s, dc);
  EXPECT_EQ(frameDiffers, 0);
  // The cache holds the whole section, white in the middle, while the screen shows another colour
  // there. So only the frame was copied from it.
  EXPECT_EQ(At(cache, w / 2, h / 2), RGB(255, 255, 255));
  EXPECT_NE(inside, RGB(255, 255, 255));
  EXPECT_EQ(innerFromCache, 0);
}

TEST_F(StaticWndTest, AnIconStaticShowsItsIconAndKeepsIt) {
  HICON icon = SolidIcon(16, RGB(200, 0, 0));
  HWND s = Plain("STATIC", "", SS_ICON, 0, 20, 200, 48, 48);
  SendMessageA(s, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  // An icon static takes the size of its image when it gets one. The size is set back to 48 x 48
  // because the samples below need room beside the icon.
  SetWindowPos(s, nullptr, 0, 0, 48, 48, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto* a = Adapt<TacIconWnd>(s, "CHECKBOX");
  EXPECT_FALSE(a->IsBitmap);
  Redraw(s);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  // The 16 x 16 icon sits at the top left and covers columns and rows 0 to 15. So (15, 15) is its
  // last pixel and (40, 40) lies outside it.
  EXPECT_EQ(At(cache, 2, 2), RGB(200, 0, 0));
  EXPECT_EQ(At(cache, 15, 15), RGB(200, 0, 0));
  EXPECT_EQ(At(cache, 40, 40), background);

  TacMainWnd* gone = a;
  // Emptied first, or TearDown would use the adapter again after it was given back here. The base
  // class pointer is needed because UnsubclassWnd takes it by reference.
  adapters.clear();
  UnsubclassWnd(s, true, false, gone);
  ICONINFO ii{};
  // GetIconInfo fails for a destroyed icon, so success proves that the handle still lives. It also
  // hands out new bitmaps, which the caller has to delete.
  EXPECT_TRUE(GetIconInfo(icon, &ii)) << "the icon was destroyed with the adapter";
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(s, STM_GETICON, 0, 0)), icon);
  // The window goes first, so it never shows an icon that is already destroyed.
  DestroyWindow(s);
  DestroyIcon(icon);
}

TEST_F(StaticWndTest, ABitmapStaticShowsItsCurrentBitmapAndNeverDeletesIt) {
  HBITMAP green = SolidBitmap(20, 10, RGB(0, 160, 0));
  HWND s = Plain("STATIC", "", SS_BITMAP, 0, 80, 200, 60, 40);
  SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(green));
  // Setting the image may resize the static, so its size is restored before the adapter measures
  // it.
  SetWindowPos(s, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  auto* a = Adapt<TacIconWnd>(s, "CHECKBOX");
  EXPECT_TRUE(a->IsBitmap);
  Redraw(s);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  EXPECT_EQ(At(cache, 3, 3), RGB(0, 160, 0));
  // The last pixel of the 20 x 10 picture; (50, 30) below is outside it.
  EXPECT_EQ(At(cache, 19, 9), RGB(0, 160, 0));
  EXPECT_EQ(At(cache, 50, 30), background);

  // The window is given another picture and the old one is deleted: the new one shows.
  HBITMAP blue = SolidBitmap(20, 10, RGB(0, 0, 170));
  // STM_SETIMAGE returns the previous image. It can be the control's own copy instead of green,
  // and then the caller has to delete it too.
  HBITMAP old = reinterpret_cast<HBITMAP>(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)));
  if (old && old != green) DeleteObject(old);  // a copy the control made
  // With green gone, an adapter that still drew from the old handle could not pass the check for
  // blue.
  DeleteObject(green);
  SetWindowPos(s, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Redraw(s);
  EXPECT_EQ(At(cache, 3, 3), RGB(0, 0, 170));

  TacMainWnd* gone = a;
  adapters.clear();
  UnsubclassWnd(s, true, false, gone);
  HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageA(s, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // GetObject returns 0 for a deleted bitmap. The handle is not compared with blue, because the
  // control may hold a copy; the width of 20 identifies the picture.
  EXPECT_NE(GetObjectA(shown, sizeof info, &info), 0) << "the window's bitmap was deleted with the adapter";
  EXPECT_EQ(info.bmWidth, 20);
  DestroyWindow(s);
  DeleteObject(blue);
}

// Counts the STM_GETIMAGE calls that reach the static's own procedure.
int g_imageQueries = 0;
// The procedure CountingStaticProc replaced. It must be set before the counter gets messages to
// pass on.
WNDPROC g_staticProc = nullptr;
LRESULT CALLBACK CountingStaticProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == STM_GETIMAGE) ++g_imageQueries;
  // CallWindowProc is required: the value saved from SetWindowLongPtr may be a handle and not a
  // callable address.
  return CallWindowProcA(g_staticProc, w, msg, wp, lp);
}

TEST_F(StaticWndTest, ABitmapStaticIsAskedForItsBitmapOnceUntilItGetsANewOne) {
  HBITMAP green = SolidBitmap(20, 10, RGB(0, 160, 0));
  HWND s = Plain("STATIC", "", SS_BITMAP, 0, 80, 200, 60, 40);
  SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(green));
  SetWindowPos(s, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The counter is global, so it starts from zero here, after the image was set.
  g_imageQueries = 0;
  // Installed before the adapter, so it sits beneath it in the chain and sees what the adapter
  // lets through to the static.
  g_staticProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(s, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingStaticProc)));
  auto* a = Adapt<TacIconWnd>(s, "CHECKBOX");
  Redraw(s);
  Redraw(s);
  Redraw(s);
  // Three paints, one query: the handle is kept after the first.
  EXPECT_EQ(g_imageQueries, 1);
  EXPECT_EQ(At(a->SkinData->CacheBmp.get(), 3, 3), RGB(0, 160, 0));

  HBITMAP blue = SolidBitmap(20, 10, RGB(0, 0, 170));
  HBITMAP old = reinterpret_cast<HBITMAP>(SendMessageA(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(blue)));
  if (old && old != green) DeleteObject(old);
  DeleteObject(green);
  SetWindowPos(s, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Redraw(s);
  Redraw(s);
  // The new image makes the kept handle stale, so one more query follows, 1 + 1 = 2, however many
  // paints come after it.
  EXPECT_EQ(g_imageQueries, 2);
  EXPECT_EQ(At(a->SkinData->CacheBmp.get(), 3, 3), RGB(0, 0, 170));

  TacMainWnd* gone = a;
  adapters.clear();
  UnsubclassWnd(s, true, false, gone);
  DestroyWindow(s);
  DeleteObject(blue);
}

TEST(LinkTextTest, AnchorTagsAreRemovedInAnyCase) {
  struct Case {
    const char* In;
    const char* Out;
  };
  // Only whole anchor tags go, whatever their attributes. "<abbr>" starts with the same letter but
  // is another tag, and "<a href=" without its closing bracket stays as text.
  for (const Case c : {Case{"Mehr <A>Hilfe</A> hier", "Mehr Hilfe hier"},
                       Case{"<a href=\"http://x\">Seite</a>", "Seite"},
                       Case{"<a id=\"k\" href=\"y\">x</a> und <A>y</A>", "x und y"},
                       Case{"a < b und <b>fett</b>", "a < b und <b>fett</b>"},
                       Case{"<abbr>", "<abbr>"},
                       Case{"offen <a href=", "offen <a href="},
                       Case{"", ""}})
    EXPECT_EQ(StripLinkTags(c.In), c.Out) << c.In;
}

TEST_F(StaticWndTest, ALinkIsDrawnOnEraseUnderlinedWithoutItsTags) {
  // The SysLink class must be registered before a window of it can be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LINK_CLASS};
  InitCommonControlsEx(&icc);
  HWND l = Plain("SysLink", "Mehr <a>Hilfe</a> hier", 0, 0, 20, 260, 300, 24);
  ASSERT_TRUE(l) << "the common controls register the link window class";
  auto* a = Adapt<TacLinkWnd>(l, "CHECKBOX");
  ASSERT_FALSE(a->Released);
  Redraw(l);
  TBitmap* cache = a->SkinData->CacheBmp.get();
  ASSERT_TRUE(cache);
  ASSERT_EQ(cache->Width(), 300);

  // The underline runs under the whole text without tags, in the message font.
  NONCLIENTMETRICSW ncm{};
  // The system checks cbSize, so it has to be filled in before the call.
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  HFONT f = CreateFontIndirectW(&ncm.lfMessageFont);
  HDC sdc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(sdc, f);
  SIZE plain{}, tagged{};
  // The lengths are counted without the terminator: 15 characters for the bare text, and 3 + 4
  // more for the two tags give 22.
  GetTextExtentPoint32A(sdc, "Mehr Hilfe hier", 15, &plain);
  GetTextExtentPoint32A(sdc, "Mehr <a>Hilfe</a> hier", 22, &tagged);
  SelectObject(sdc, old);
  ReleaseDC(nullptr, sdc);
  DeleteObject(f);
  // The underline is the longest unbroken line in the font colour, so its length measures the
  // width of the text that was drawn. Three pixels of tolerance are allowed, and it must stay
  // clearly shorter than the text with its tags.
  const int run = LongestRun(cache, fontColor);
  EXPECT_GE(run, plain.cx - 3);
  EXPECT_LE(run, plain.cx + 3);
  EXPECT_LT(run, tagged.cx - 10);
  // One underlined font, made once for the adapter, not anew on every paint.
  HFONT used = cache->Canvas()->Font()->Handle();
  LOGFONTW lf{};
  ASSERT_NE(GetObjectW(used, sizeof lf, &lf), 0);
  EXPECT_TRUE(lf.lfUnderline);
  Redraw(l);
  // The handle is the same after another paint, so the font was not made again.
  EXPECT_EQ(cache->Canvas()->Font()->Handle(), used);

  // A paint without erase draws nothing: the cache is not touched.
  PaintSolidRect(cache->Canvas()->Handle(), RECT{0, 0, 300, 24}, RGB(255, 0, 255));
  InvalidateRect(l, nullptr, FALSE);
  // Invalidated without erase, the window gets WM_PAINT but no WM_ERASEBKGND.
  UpdateWindow(l);
  EXPECT_EQ(At(cache, 150, 12), RGB(255, 0, 255));
  // The paint must still validate the window, or the system would go on sending WM_PAINT.
  EXPECT_FALSE(GetUpdateRect(l, nullptr, FALSE));
  // Erasing draws it.
  HDC dc = GetDC(l);
  SendMessageA(l, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(l, dc);
  // The marker colour is gone even in the far corner, so the erase redrew the full width.
  EXPECT_EQ(At(cache, 299, 0), background);
  EXPECT_EQ(LongestRun(cache, fontColor), run);
}

// A system before version 6 knows the non-client metrics record without its last field and
// refuses the longer one: the link is still drawn in the underlined message font.
BOOL WINAPI XpSystemParametersInfoW(UINT Action, UINT Param, PVOID Data, UINT Ini) {
  // Fetched by GetProcAddress because the test redirects the import to this function; a plain call
  // by name could come straight back here.
  static const auto real = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT)>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoW"));
  constexpr UINT kXpSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  // Both the parameter and cbSize must have the short length. Other actions go through unchanged.
  if (Action == SPI_GETNONCLIENTMETRICS && (Param != kXpSize || static_cast<NONCLIENTMETRICSW*>(Data)->cbSize != kXpSize))
    return FALSE;
  return real(Action, Param, Data, Ini);
}

TEST_F(StaticWndTest, ALinkOnAnOlderSystemGetsTheUnderlinedMessageFont) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LINK_CLASS};
  InitCommonControlsEx(&icc);
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  // Read in full length before the import is redirected, as the expected values for the checks
  // below.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  auto saved = OSVersionSource();
  OSVersionSource() = [] { return TOSVersion{kPlatformWin32NT, 5, 1}; };
  {
    // The inner block ends the hook's life before the version source is put back.
    qv_test::TImportHook xp("user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&XpSystemParametersInfoW));
    ASSERT_TRUE(xp.Installed());
    HWND l = Plain("SysLink", "Mehr <a>Hilfe</a>", 0, 0, 20, 260, 300, 24);
    // A failing ASSERT leaves the test at once and would skip the last line, so the version source
    // is restored first.
    if (!l) OSVersionSource() = saved;
    ASSERT_TRUE(l) << "the common controls register the link window class";
    auto* a = Adapt<TacLinkWnd>(l, "CHECKBOX");
    ASSERT_FALSE(a->Released);
    Redraw(l);
    ASSERT_TRUE(a->SkinData->CacheBmp);
    LOGFONTW lf{};
    ASSERT_NE(GetObjectW(a->SkinData->CacheBmp->Canvas()->Font()->Handle(), sizeof lf, &lf), 0);
    EXPECT_TRUE(lf.lfUnderline);
    // Face and height are compared one by one, since the link's font differs from the message font
    // by its underline.
    EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(ncm.lfMessageFont.lfFaceName));
    EXPECT_EQ(lf.lfHeight, ncm.lfMessageFont.lfHeight);
  }
  OSVersionSource() = saved;
}

// ---------------------------------------------------------------------------------------
// The size grip.

class SizerWndTest : public StaticWndTest {};

TEST_F(SizerWndTest, TheGripImageSitsInTheCornerOverTheBackground) {
  HWND g = Plain("SCROLLBAR", "", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0, 300, 250, 24, 24);
  ASSERT_TRUE(g);
  // With the bottom-right alignment style the control picks its own size within the given
  // rectangle. This call forces the 24 x 24 the samples rely on.
  SetWindowPos(g, nullptr, 300, 250, 24, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  auto* a = Adapt<TacSizerWnd>(g, "");
  ASSERT_FALSE(a->Released);
  Redraw(g);
  // The grip image (12 x 12) fills the bottom-right corner; the rest is background.
  const auto& t = manager->Tables();
  const int grip = t.GetMaskIndex(t.Cached.GlobalSection, "GLOBALINFO", "GRIPIMAGE");
  ASSERT_TRUE(t.IsValidImgIndex(grip));
  const int fw = MaskFrameWidth(t.Masks()[static_cast<size_t>(grip)]);
  // A smaller image leaves room for a background sample at 23 - fw. With fw = 12 that is pixel 11,
  // just outside the corner square of 12 to 23.
  ASSERT_LT(fw, 24);
  HDC dc = GetDC(g);
  EXPECT_EQ(GetPixel(dc, 1, 1) & 0xFFFFFF, background);
  EXPECT_EQ(GetPixel(dc, 23 - fw, 23 - fw) & 0xFFFFFF, background);
  // One differing pixel is enough, as parts of the image may show the background.
  int corner = 0;
  for (int y = 24 - fw; y < 24; ++y)
    for (int x = 24 - fw; x < 24; ++x) corner += (GetPixel(dc, x, y) & 0xFFFFFF) != background;
  ReleaseDC(g, dc);
  EXPECT_GT(corner, 0) << "no grip drawn";

  // Printed: the same picture in the printing DC.
  auto printed = NewBitmap32(24, 24);
  HDC pdc = printed->Canvas()->Handle();
  // The marker colour reveals any pixel that printing leaves out.
  PaintSolidRect(pdc, RECT{0, 0, 24, 24}, RGB(255, 0, 255));
  SendMessageA(g, WM_PRINT, reinterpret_cast<WPARAM>(pdc), PRF_CLIENT);
  EXPECT_EQ(GetPixel(pdc, 1, 1) & 0xFFFFFF, background);
  dc = GetDC(g);
  int printDiffers = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) printDiffers += (GetPixel(pdc, x, y) & 0xFFFFFF) != (GetPixel(dc, x, y) & 0xFFFFFF);
  ReleaseDC(g, dc);
  EXPECT_EQ(printDiffers, 0);

}

// The adapter keeps the window's own answer to the hit test; only where the window answers
// the bottom-right sizing edge does the hovered window of the default manager go.
TEST_F(SizerWndTest, HitTestKeepsTheWindowsAnswer) {
  struct Case {
    const char* what;
    DWORD style;
  };
  for (const Case& c : {Case{"grip", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN}, Case{"horizontal bar", SBS_HORZ},
                        Case{"vertical bar", SBS_VERT}}) {
    HWND w = Plain("SCROLLBAR", "", c.style, 0, 300, 250, 60, 24);
    RECT wr{};
    GetWindowRect(w, &wr);
    // WM_NCHITTEST takes screen coordinates, hence the window rectangle and not the client one.
    const LPARAM at = MAKELPARAM(wr.left + 2, wr.top + 2);
    // Asked before the adapter is attached, as the reference for its answers.
    const LRESULT own = SendMessageA(w, WM_NCHITTEST, 0, at);
    Adapt<TacSizerWnd>(w, "");
    for (bool enabled : {true, false}) {
      EnableWindow(w, enabled);
      // Set anew before each query, so a change can only come from that query.
      manager->SetHotWindow(w);
      const LRESULT got = SendMessageA(w, WM_NCHITTEST, 0, at);
      EXPECT_EQ(got, own) << c.what << (enabled ? "" : " disabled");
      // The hot window goes only when the window is enabled and answers HTBOTTOMRIGHT. A disabled
      // grip gives the same answer but keeps it.
      const bool cleared = enabled && got == HTBOTTOMRIGHT;
      EXPECT_EQ(manager->HotWindow(), cleared ? nullptr : w) << c.what << (enabled ? "" : " disabled");
    }
    if (c.style == SBS_HORZ) {
      EXPECT_NE(own, HTBOTTOMRIGHT) << "an ordinary scroll bar is no sizing edge";
    }
    manager->SetHotWindow(nullptr);
  }
}

TEST_F(SizerWndTest, WithoutAGripImageNothingIsDrawnButThePaintIsTaken) {
  const auto& t = manager->Tables();
  const int grip = t.GetMaskIndex(t.Cached.GlobalSection, "GLOBALINFO", "GRIPIMAGE");
  ASSERT_TRUE(t.IsValidImgIndex(grip));
  // Renaming the property makes the search for GRIPIMAGE fail while the other masks stay as they
  // are.
  manager->Tables().EditMask(grip, [](TsMaskData& m) { m.PropertyName = "NOGRIP"; });
  manager->Tables().ComputeCachedIndexes();  // as a load does after the tables change
  HWND g = Plain("SCROLLBAR", "", SBS_SIZEGRIP, 0, 300, 200, 24, 24);
  Adapt<TacSizerWnd>(g, "");
  HDC dc = GetDC(g);
  PaintSolidRect(dc, RECT{0, 0, 24, 24}, RGB(255, 0, 255));
  ReleaseDC(g, dc);
  InvalidateRect(g, nullptr, TRUE);
  UpdateWindow(g);
  // The update region is empty, so the adapter handled the paint although it had nothing to draw.
  EXPECT_FALSE(GetUpdateRect(g, nullptr, FALSE));
  dc = GetDC(g);
  // The marker is still there after an invalidation with erase, so the background was not drawn
  // either.
  EXPECT_EQ(GetPixel(dc, 12, 12) & 0xFFFFFF, RGB(255, 0, 255));
  ReleaseDC(g, dc);
}

}  // namespace
}  // namespace qv::skin::test
