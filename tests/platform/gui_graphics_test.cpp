// The canvas and its font, brush and pen: an object that the canvas's DC holds is never
// deleted (GDI refuses, and the object leaks), and the DC gets back what it held before.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/graphics/graphics.h"
#include "support/import_hook.h"

namespace qv {
namespace {

struct CanvasCase {
  const char* name;
  std::function<void(TCanvas*)> draw;    // selects the object into the DC
  std::function<void(TCanvas*)> change;  // releases its handle
};

const CanvasCase kCanvasCases[] = {
    {"font size", [](TCanvas* c) { c->TextOut(0, 0, "Abc"); }, [](TCanvas* c) { c->Font()->SetHeight(-20); }},
    {"font style", [](TCanvas* c) { c->TextWidth("Abc"); }, [](TCanvas* c) { c->Font()->SetStyle(fsBold); }},
    {"font name", [](TCanvas* c) { c->TextWidth("Abc"); }, [](TCanvas* c) { c->Font()->SetName("Arial"); }},
    {"font assigned",
     [](TCanvas* c) { c->TextWidth("Abc"); },
     [](TCanvas* c) {
       TFont other;
       other.SetHeight(-30);
       c->Font()->Assign(&other);
     }},
    {"font handle replaced",
     [](TCanvas* c) { c->TextWidth("Abc"); },
     [](TCanvas* c) { c->Font()->SetHandle(CreateFontA(-14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), true); }},
    {"brush colour", [](TCanvas* c) { c->FillRect(RECT{0, 0, 4, 4}); }, [](TCanvas* c) { c->Brush()->SetColor(clRed); }},
    {"brush style", [](TCanvas* c) { c->FillRect(RECT{0, 0, 4, 4}); }, [](TCanvas* c) { c->Brush()->SetStyle(bsCross); }},
    {"pen colour", [](TCanvas* c) { c->LineTo(3, 3); }, [](TCanvas* c) { c->Pen()->SetColor(clBlue); }},
    {"pen width", [](TCanvas* c) { c->Rectangle(0, 0, 5, 5); }, [](TCanvas* c) { c->Pen()->SetWidth(3); }},
};

TEST(Canvas, NoObjectIsDeletedWhileTheDCHoldsIt) {
  for (const CanvasCase& k : kCanvasCases) {
    qv_test::TGdiDeleteWatch watch;
    ASSERT_TRUE(watch.Installed());
    {
      TBitmap bmp;
      bmp.SetSize(20, 20);
      TCanvas* c = bmp.Canvas();
      k.draw(c);
      k.change(c);
      k.draw(c);  // the new object in its turn
      k.change(c);
    }
    EXPECT_GE(watch.Deletions, 2) << k.name;
    EXPECT_TRUE(watch.StillSelected.empty()) << k.name << ": " << watch.StillSelected.size() << " deleted while selected";
  }
}

// A borrowed DC: the canvas gives it back holding exactly what it held before, however the
// canvas's objects changed in between.
TEST(Canvas, ABorrowedDCGetsItsOwnObjectsBack) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(dc, 10, 10);
  HGDIOBJ oldBitmap = SelectObject(dc, bm);
  HFONT mine = CreateFontA(-9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ defaultFont = SelectObject(dc, mine);
  const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH), pen = GetCurrentObject(dc, OBJ_PEN);
  for (const CanvasCase& k : kCanvasCases) {
    qv_test::TGdiDeleteWatch watch;
    TCanvas canvas;
    {
      TCanvasDCLease lease(&canvas, dc);
      k.draw(&canvas);
      k.change(&canvas);
      k.draw(&canvas);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), mine) << k.name;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush) << k.name;
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen) << k.name;
    EXPECT_TRUE(watch.StillSelected.empty()) << k.name;
  }
  SelectObject(dc, defaultFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(mine);
  DeleteObject(bm);
  DeleteDC(dc);
}

// Drawing code that selected the canvas's font itself, behind the canvas, before the
// canvas did: the font is still let go before it is deleted.
TEST(Canvas, AFontSelectedBehindTheCanvasIsLetGoBeforeItIsDeleted) {
  qv_test::TGdiDeleteWatch watch;
  TBitmap bmp;
  bmp.SetSize(20, 20);
  TCanvas* c = bmp.Canvas();
  HDC dc = c->Handle();
  const HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);
  SelectObject(dc, c->Font()->Handle());
  c->TextOut(0, 0, "Abc");
  c->Font()->SetSize(14);
  EXPECT_TRUE(watch.StillSelected.empty());
  c->TextOut(0, 0, "Abc");
  c->Font()->SetHandle(nullptr);
  EXPECT_TRUE(watch.StillSelected.empty());
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before) << "the stock font of a fresh DC";
}

}  // namespace
}  // namespace qv
