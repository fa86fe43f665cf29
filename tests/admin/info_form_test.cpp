// The Info form: its three 3D labels as the stored layout makes them, drawn over the
// panel's picture, and the form opened from the settings form's "Info..." button.
#include <gtest/gtest.h>

#include <memory>

#include "admin_fixture.h"

namespace {

using qv::decor::TDCRSimpleLabel;

// Paints the panel's windowless children (the picture, then the labels) into a bitmap of the
// panel's size, as the panel's own painting does; with Labels false only the picture.
std::unique_ptr<qv::TBitmap> PaintPanelChildren(qv::TPanel* panel, bool Labels) {
  auto b = std::make_unique<qv::TBitmap>();
  b->SetPixelFormat(qv::pf24bit);
  b->SetSize(panel->Width(), panel->Height());
  HDC dc = b->Canvas()->Handle();
  for (int i = 0; i < panel->ControlCount(); ++i) {
    qv::TControl* c = panel->Controls(i);
    if (!Labels && dynamic_cast<TDCRSimpleLabel*>(c)) continue;
    int saved = SaveDC(dc);
    SetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
  return b;
}

TEST_F(AdminFormsTest, InfoLabelsAreSunkenSilverTextLabels) {
  CreateForms();
  admin::TForm4* f = admin::Form4;
  ASSERT_NE(f, nullptr);
  struct { TDCRSimpleLabel* label; const char* caption; int left, top, height; } cases[] = {
      {f->DCRSimpleLabel1, "Quorvel Admin", 60, 28, -16},
      {f->DCRSimpleLabel2, "by", 12, 132, -13},
      {f->DCRSimpleLabel3, "das Quorvel-Team", 12, 156, -13},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.label, nullptr) << c.caption;
    EXPECT_EQ(c.label->ClassName(), "TDCRSimpleLabel");
    EXPECT_EQ(c.label->Parent(), f->Panel1);
    EXPECT_EQ(c.label->Caption(), c.caption);
    EXPECT_EQ(c.label->Left(), c.left);
    EXPECT_EQ(c.label->Top(), c.top);
    EXPECT_EQ(c.label->Font()->Height(), c.height);
    EXPECT_EQ(c.label->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(c.label->Font()->Color(), qv::clSilver);
    EXPECT_EQ(c.label->Font3D()->Style(), qv::decor::tdSunken);
    EXPECT_EQ(c.label->Font3D()->LightColor(), qv::clBlack);
    EXPECT_EQ(c.label->Font3D()->ShadowColor(), qv::clNone);
    EXPECT_TRUE(c.label->FontSmoothing());
    EXPECT_TRUE(c.label->Transparent());
    EXPECT_EQ(c.label->Options(), 0u);
    // Auto size: the text's extent plus the depth (1) plus the margin (2).
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, c.label->Font()->Handle());
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, c.caption, -1, &r, DT_CALCRECT | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(c.label->Width(), r.right + 3) << c.caption;
    EXPECT_EQ(c.label->Height(), r.bottom + 3) << c.caption;
  }
}

TEST_F(AdminFormsTest, InfoLabelsDrawSilverAndBlackOverThePicture) {
  CreateForms();
  admin::TForm4* f = admin::Form4;
  auto picture = PaintPanelChildren(f->Panel1, false);
  auto shown = PaintPanelChildren(f->Panel1, true);
  for (TDCRSimpleLabel* l : {f->DCRSimpleLabel1, f->DCRSimpleLabel2, f->DCRSimpleLabel3}) {
    int silver = 0, black = 0;
    for (int y = 0; y < f->Panel1->Height(); ++y)
      for (int x = 0; x < f->Panel1->Width(); ++x) {
        COLORREF before = picture->Canvas()->Pixel(x, y), after = shown->Canvas()->Pixel(x, y);
        bool inside = x >= l->Left() && x < l->Left() + l->Width() && y >= l->Top() && y < l->Top() + l->Height();
        if (!inside) continue;
        if (after == 0xC0C0C0 && before != after) ++silver;
        if (after == 0x000000 && before != after) ++black;
      }
    EXPECT_GT(silver, 0) << l->Caption();
    EXPECT_GT(black, 0) << l->Caption();
  }
  // Transparent: outside the glyphs the picture stays as it was (top-left corner of label 1).
  EXPECT_EQ(shown->Canvas()->Pixel(f->DCRSimpleLabel1->Left(), f->DCRSimpleLabel1->Top() + 1),
            picture->Canvas()->Pixel(f->DCRSimpleLabel1->Left(), f->DCRSimpleLabel1->Top() + 1));
}

TEST_F(AdminFormsTest, InfoButtonShowsTheInfoForm) {
  CreateForms();
  EXPECT_FALSE(admin::Form4->Visible());
  admin::Form2->Show();
  Click(admin::Form2->sButton5);
  EXPECT_TRUE(admin::Form4->Visible());
  EXPECT_EQ(admin::Form4->Caption(), "   Info...");
  Click(admin::Form4->sButton1);
  EXPECT_FALSE(admin::Form4->Visible());
}

}  // namespace
