// The status bar adapter under a hand-made skin: the bar from its section, dividers between
// panels or the skin's panel image, texts of the class library's status bar (shortened to
// their panel), simple mode, foreign status bars without texts, and repaints on resizing.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <string>

#include "gui/forms/forms.h"
#include "gui/bars/status_bar.h"
#include "skin_windows/bar_skin_fixture.h"
#include "windows/controls/bars/status_bar_wnd.h"

namespace qv::skin::test {
namespace {

// Renders status bars to a bitmap and checks single pixels or counts those that differ from a
// colour. Make installs the skin, builds a form with a three-panel bar, shows it and attaches the
// adapter last, when the window exists; the tests then change texts, mode or size. Part supplies
// the panel rectangles from the control itself, so expectations follow its real layout. The
// fixture owns form, data and adapter, and the foreign bar test fills in only the adapter.
class StatusBarWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    manager = Create<TsSkinManager>(nullptr);
  }
  void Make(bool panelMask, bool divider = true) {
    // The skin must be in place before the adapter is created and looks up its section.
    InstallBarSkin(manager, panelMask, divider);
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 420, 200);
    sb = Create<TStatusBar>(form);
    sb->SetSizeGrip(false);
    sb->SetParent(form);
    sb->SetHeight(24);
    for (int w : {60, 80, 40}) sb->Panels()->Add()->SetWidth(w);
    // Only the middle panel gets a text; panel 0 stays empty so that tests can expect plain bar
    // colour there.
    sb->Panels()->Items(1)->SetText("Zwei");
    form->Show();
    data = new TsCommonData(sb, true);
    adapter = Create<TacStatusBarWnd>(sb->Handle(), data, manager, "", true);
    ASSERT_FALSE(adapter->Released);
  }
  void TearDown() override {
    // The adapter goes first, since it works with data and with the window that form destroys.
    // Whatever a test never made is still null and is skipped.
    if (adapter) {
      TacMainWnd* a = adapter;
      UnsubclassWnd(adapter->CtrlHandle, true, false, a);
    }
    delete data;
    if (form) Free(form);
    AdapterTest::TearDown();
  }
  RECT Part(HWND w, int i) {
    RECT r{};
    SendMessageA(w, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Pixels in the rectangle that are not Color.
  int Others(TBitmap* bmp, RECT r, TColor color) {
    // The right and bottom edges are exclusive, as usual for a RECT.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += PixelAt(bmp, x, y) != color;
    return n;
  }

  TForm* form = nullptr;
  TStatusBar* sb = nullptr;
  TsCommonData* data = nullptr;
  TacStatusBarWnd* adapter = nullptr;
};

TEST_F(StatusBarWndTest, PanelsAreDividedAndShowTheirTexts) {
  Make(false);
  // The adapter was created with an empty section name and chose this one itself.
  EXPECT_EQ(data->SkinSection(), "STATUSBAR");
  EXPECT_EQ(adapter->OwnerBar, sb);
  auto bmp = PrintedWindow(sb->Handle());
  const int h = sb->Height();
  RECT p0 = Part(sb->Handle(), 0), p1 = Part(sb->Handle(), 1), p2 = Part(sb->Handle(), 2);
  // A panel is drawn one pixel inside the rectangle the control reports. If that runs from 0 to
  // 62, the inset one ends at 61 and the divider is sought in column 59.
  InflateRect(&p0, -1, -1);
  InflateRect(&p1, -1, -1);
  InflateRect(&p2, -1, -1);
  // The last panel reaches the end of the bar.
  EXPECT_GE(p2.right, sb->Width() - 3);
  // Dividers at the right of every panel but the last.
  EXPECT_EQ(PixelAt(bmp.get(), p0.right - 2, h / 2), kDividerColor);
  EXPECT_EQ(PixelAt(bmp.get(), p1.right - 2, h / 2), kDividerColor);
  EXPECT_EQ(PixelAt(bmp.get(), p2.right - 2, h / 2), kStatusColor);
  // Panel 0 has no text; panel 1 shows "Zwei".
  EXPECT_EQ(Others(bmp.get(), RECT{p0.left, p0.top, p0.right - 4, p0.bottom}, kStatusColor), 0);
  // Stopping four pixels before the right edge keeps the divider at right - 2 out of the count, so
  // what differs is text.
  EXPECT_GT(Others(bmp.get(), RECT{p1.left, p1.top, p1.right - 4, p1.bottom}, kStatusColor), 0);
}

TEST_F(StatusBarWndTest, AnOverlongPanelTextStaysInsideItsPanel) {
  Make(false);
  // Far wider than the 60-pixel panel, so the text has to be shortened.
  sb->Panels()->Items(0)->SetText(std::string(400, 'W'));
  auto bmp = PrintedWindow(sb->Handle());
  RECT p0 = Part(sb->Handle(), 0);
  InflateRect(&p0, -1, -1);
  // Text up to the panel's text rectangle, nothing past it.
  EXPECT_GT(Others(bmp.get(), RECT{p0.left, p0.top, p0.right - 4, p0.bottom}, kStatusColor), 0);
  RECT p1 = Part(sb->Handle(), 1);
  // A narrow strip at the very start of panel 1, ahead of its own text: anything found here has
  // run over from panel 0.
  EXPECT_EQ(Others(bmp.get(), RECT{p1.left + 1, p1.top + 1, p1.left + 3, p1.bottom - 1}, kStatusColor), 0);
}

TEST_F(StatusBarWndTest, SimpleModeDrawsOnePanelOverTheWholeBarWithItsText) {
  // The skin has a panel image, so frames of single panels would be visible if they were still
  // drawn.
  Make(true);
  sb->SetSimpleText("Bereit");
  sb->SetSimplePanel(true);
  auto bmp = PrintedWindow(sb->Handle());
  const int h = sb->Height(), w = sb->Width();
  // The frame touches the first and last column: the single panel covers the bar without the inset
  // of normal panels.
  EXPECT_EQ(PixelAt(bmp.get(), 0, h / 2), kPanelColor);
  EXPECT_EQ(PixelAt(bmp.get(), w - 1, h / 2), kPanelColor);
  // No panel frames inside; the text at the left.
  EXPECT_EQ(PixelAt(bmp.get(), 140, h / 2), kStatusColor);
  EXPECT_GT(Others(bmp.get(), RECT{4, 3, 80, h - 3}, kStatusColor), 0);
}

TEST_F(StatusBarWndTest, ThePanelImageFramesEveryPanel) {
  Make(true);
  auto bmp = PrintedWindow(sb->Handle());
  const int h = sb->Height();
  for (int i = 0; i < 3; ++i) {
    RECT p = Part(sb->Handle(), i);
    InflateRect(&p, -1, -1);
    // The image's frame lies on the first and last column of the inset rectangle, the right edge
    // being exclusive.
    EXPECT_EQ(PixelAt(bmp.get(), p.left, h / 2), kPanelColor) << i;
    EXPECT_EQ(PixelAt(bmp.get(), p.right - 1, h / 2), kPanelColor) << i;
  }
}

TEST_F(StatusBarWndTest, WithoutPanelImageAndDividerTheBarIsOnePlainItem) {
  Make(false, false);
  auto bmp = PrintedWindow(sb->Handle());
  const int h = sb->Height();
  RECT p0 = Part(sb->Handle(), 0);
  EXPECT_EQ(PixelAt(bmp.get(), p0.right - 2, h / 2), kStatusColor);
  EXPECT_EQ(PixelAt(bmp.get(), p0.right, h / 2), kStatusColor);
}

TEST_F(StatusBarWndTest, ResizingRepaintsTheWholeBar) {
  Make(false);
  Pump(30);
  // Alignment is switched off first, or the form would lay the bar out again and override the
  // bounds set here.
  sb->SetAlign(alNone);
  sb->SetBounds(0, 100, 300, 24);
  Pump(50);
  ASSERT_TRUE(data->CacheBmp);
  EXPECT_EQ(data->CacheBmp->Width(), 300);
  sb->SetBounds(0, 100, 380, 24);
  Pump(50);
  // The cache must have grown with the bar.
  EXPECT_EQ(data->CacheBmp->Width(), 380);
  HDC dc = GetDC(sb->Handle());
  // Column 375 exists only since the bar grew from 300 to 380, so it shows that the new part
  // reached the screen.
  const COLORREF px = GetPixel(dc, 375, 12);
  ReleaseDC(sb->Handle(), dc);
  EXPECT_EQ(px, static_cast<COLORREF>(kStatusColor));
}

TEST_F(StatusBarWndTest, AForeignStatusBarGetsPanelsButNoTexts) {
  // Make is not used: form, sb and data stay null, and the bar is a bare system control.
  InstallBarSkin(manager, false);
  ShowWindow(top, SW_SHOWNOACTIVATE);
  // The two CCS styles keep the control at the given rectangle instead of docking it to the
  // parent's edge.
  HWND w = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 100,
                           300, 24, top, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(w);
  // Right edges of the parts; -1 extends the last one to the end of the bar.
  int rights[] = {100, -1};
  SendMessageA(w, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
  SendMessageA(w, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Fremd"));
  adapter = Create<TacStatusBarWnd>(w, nullptr, manager, "", true);
  ASSERT_FALSE(adapter->Released);
  EXPECT_EQ(adapter->OwnerBar, nullptr);
  auto bmp = PrintedWindow(w);
  RECT p0 = Part(w, 0);
  InflateRect(&p0, -1, -1);
  EXPECT_EQ(PixelAt(bmp.get(), p0.right - 2, 12), kDividerColor);
  // The control does hold a text for this part, but without an OwnerBar none is drawn.
  EXPECT_EQ(Others(bmp.get(), RECT{p0.left, p0.top, p0.right - 4, p0.bottom}, kStatusColor), 0);
}

}  // namespace
}  // namespace qv::skin::test
