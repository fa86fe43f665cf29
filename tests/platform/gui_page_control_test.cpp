// Page controls: the tabs follow the sheets, the selected tab's sheet is the one shown, and
// sheets and control can be freed in either order.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include "gui/forms/forms.h"
#include "gui/graphics/image_list.h"
#include "gui/bars/page_control.h"
#include "gui/statics/panel.h"
#include "gui_test_support.h"

namespace {

using namespace qv;

class TChangeCounter : public TObject {
 public:
  int Changes = 0;
  void Changed(TObject*) { ++Changes; }
};

std::string TabText(HWND tab, int i) {
  char buf[64] = {};
  TCITEMA it{};
  it.mask = TCIF_TEXT;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return buf;
}

class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = Create<TForm>(nullptr);
    form->SetBounds(-2000, -2000, 400, 300);
    pc = Create<TPageControl>(form);
    pc->SetParent(form);
    pc->SetBounds(10, 10, 300, 200);
    for (const char* caption : {"Allgemein", "Ton"}) {
      auto* s = Create<TTabSheet>(form);
      s->SetCaption(caption);
      s->SetPageControl(pc);
      sheets.push_back(s);
    }
    pc->HandleNeeded();
  }
  void TearDown() override {
    if (form) Free(form);
  }
  qv_test::DialogRecorder dialogs;
  TForm* form = nullptr;
  TPageControl* pc = nullptr;
  std::vector<TTabSheet*> sheets;
};

TEST_F(PageControlTest, TabsFollowTheSheets) {
  HWND h = pc->Handle();
  ASSERT_EQ(SendMessageA(h, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(TabText(h, 0), "Allgemein");
  EXPECT_EQ(TabText(h, 1), "Ton");
  sheets[1]->SetCaption("Klang");
  EXPECT_EQ(TabText(h, 1), "Klang");
  EXPECT_EQ(sheets[1]->PageIndex(), 1);
  Free(sheets[0]);
  ASSERT_EQ(SendMessageA(h, TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(TabText(h, 0), "Klang");
  EXPECT_EQ(pc->ActivePage(), sheets[1]);
  EXPECT_EQ(sheets[1]->PageIndex(), 0);
}

int TabImage(HWND tab, int i) {
  TCITEMA it{};
  it.mask = TCIF_IMAGE;
  it.iImage = -7;
  SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
  return it.iImage;
}

TEST_F(PageControlTest, TabsShowTheSheetsImagesWhileTheControlHasImages) {
  HWND h = pc->Handle();
  EXPECT_EQ(TabImage(h, 0), -1) << "an image without Images";
  auto* images = Create<TCustomImageList>(form);
  pc->SetImages(images);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(h, TCM_GETIMAGELIST, 0, 0)), images->Handle());
  EXPECT_EQ(sheets[0]->ImageIndex(), 0);
  sheets[1]->SetImageIndex(3);
  EXPECT_EQ(TabImage(h, 0), 0);
  EXPECT_EQ(TabImage(h, 1), 3);
  // The list freed: the control forgets it, and the tabs lose their images.
  Free(images);
  EXPECT_EQ(pc->Images(), nullptr);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(h, TCM_GETIMAGELIST, 0, 0)), nullptr);
  EXPECT_EQ(TabImage(h, 1), -1);
}

TEST_F(PageControlTest, SelectedTabShowsItsSheetInTheDisplayArea) {
  TChangeCounter counter;
  pc->OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
  EXPECT_EQ(pc->ActivePage(), sheets[0]);
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  const RECT r = pc->DisplayRect();
  EXPECT_EQ(sheets[0]->Left(), r.left);
  EXPECT_EQ(sheets[0]->Top(), r.top);
  EXPECT_EQ(sheets[0]->Width(), r.right - r.left);

  // A click on the second tab: the control selects it and tells its parent.
  SendMessageA(pc->Handle(), TCM_SETCURSEL, 1, 0);
  NMHDR hdr{pc->Handle(), 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(pc->ActivePage(), sheets[1]);
  EXPECT_EQ(pc->ActivePageIndex(), 1);
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_EQ(counter.Changes, 1);

  pc->SetActivePageIndex(0);
  EXPECT_EQ(SendMessageA(pc->Handle(), TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(sheets[0]->Visible());
}

TEST_F(PageControlTest, ControlFreedBeforeItsSheets) {
  auto* extra = Create<TTabSheet>(nullptr);  // owned by nobody: freed with its parent
  extra->SetPageControl(pc);
  Free(pc);
  pc = nullptr;
  // The sheets went with their parent.
  EXPECT_EQ(form->ComponentCount(), 0);
}

// The colour on the screen at (X, Y), read from a copy of the screen.
COLORREF ScreenColour(int X, int Y) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 1, 1);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, 1, 1, screen, X, Y, SRCCOPY);
  const COLORREF c = GetPixel(mem, 0, 0);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return c;
}

// A sheet's border width is a frame in the sheet's colour inside its bounds: the client
// area, and so every child, lies that much further in, on the screen as in ClientRect.
TEST_F(PageControlTest, BorderWidthFramesTheClientAreaOnTheScreen) {
  TTabSheet* sheet = sheets[0];
  EXPECT_EQ(sheet->BorderWidth(), 0);
  auto* loose = Create<TTabSheet>(nullptr);
  loose->SetBounds(0, 0, 100, 80);
  loose->SetBorderWidth(7);
  EXPECT_EQ(loose->ClientRect().right, 86) << "without a window the client area shrinks as well";
  EXPECT_EQ(loose->ClientRect().bottom, 66);
  loose->SetBorderWidth(-3);
  EXPECT_EQ(loose->BorderWidth(), 0);
  Free(loose);

  form->SetBounds(40, 40, 400, 300);
  form->Show();
  sheet->SetColor(static_cast<TColor>(RGB(255, 0, 0)));
  auto* panel = Create<TPanel>(form);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(static_cast<TColor>(RGB(0, 0, 255)));
  panel->SetBounds(0, 0, 40, 30);
  panel->SetParent(sheet);
  const int w = sheet->Width(), h = sheet->Height();
  sheet->SetBorderWidth(6);
  qv_test::PumpPending();
  UpdateWindow(form->Handle());
  RECT client{};
  GetClientRect(sheet->Handle(), &client);
  EXPECT_EQ(client.right, w - 12);
  EXPECT_EQ(client.bottom, h - 12);
  EXPECT_EQ(sheet->ClientRect().right, w - 12);

  RECT wr{};
  GetWindowRect(sheet->Handle(), &wr);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  EXPECT_EQ(ScreenColour(wr.left + 1, wr.top + 1), red) << "the frame";
  EXPECT_EQ(ScreenColour(wr.right - 2, wr.bottom - 2), red);
  EXPECT_EQ(ScreenColour(wr.left + 5, wr.top + 10), red) << "the child does not reach into the frame";
  EXPECT_EQ(ScreenColour(wr.left + 6, wr.top + 6), blue) << "the child starts inside the frame";
  EXPECT_EQ(ScreenColour(wr.left + 45, wr.top + 35), blue);
  EXPECT_EQ(ScreenColour(wr.left + 47, wr.top + 37), red) << "the client area in the sheet's colour";

  // Back to no frame on the live window: the child sits at the sheet's corner again.
  sheet->SetBorderWidth(0);
  qv_test::PumpPending();
  UpdateWindow(form->Handle());
  GetClientRect(sheet->Handle(), &client);
  EXPECT_EQ(client.right, w);
  EXPECT_EQ(ScreenColour(wr.left + 1, wr.top + 1), blue);
}

// Printing the whole sheet gives the frame where it lies and the inside within it; printing
// the client area alone puts it at the origin.
TEST_F(PageControlTest, PrintedSheetHasItsFrameAroundItsInside) {
  TTabSheet* sheet = sheets[0];
  sheet->SetColor(static_cast<TColor>(RGB(255, 0, 0)));
  sheet->SetBorderWidth(5);
  sheet->HandleNeeded();
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, sheet->Width(), sheet->Height());
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  const RECT all{0, 0, sheet->Width(), sheet->Height()};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(sheet->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0)) << "the inside at the origin";
  EXPECT_EQ(GetPixel(mem, sheet->Width() - 3, sheet->Height() - 3), RGB(255, 255, 255));
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(sheet->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0)) << "the frame";
  EXPECT_EQ(GetPixel(mem, sheet->Width() - 2, sheet->Height() - 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 20, 20), RGB(255, 255, 255)) << "the frame alone";
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SendMessageA(sheet->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, sheet->Width() - 2, sheet->Height() - 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 20, 20), RGB(255, 0, 0));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

}  // namespace
