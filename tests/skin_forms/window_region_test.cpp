#include "forms/provider/window_region.h"

#include <gtest/gtest.h>

#include "classes/publish.h"
#include "core/pixel_view.h"
#include "core/skin_loader.h"
#include "gdi/skin_engine_startup.h"
#include "gdi/skin_manager.h"
#include "gui/forms.h"

namespace qv::skin {
namespace {

// A border image of 12 x 12 with 3-pixel borders; Holes are (x, y) pixels made fuchsia.
TsMaskData BorderImage(std::initializer_list<std::pair<int, int>> Holes) {
  TsMaskData m;
  m.Bmp = std::make_shared<TacSkinImage>();
  m.Bmp->Width = 12;
  m.Bmp->Height = 12;
  m.Bmp->Pixels.assign(144, 0xFF404040u);
  for (auto [x, y] : Holes) m.Bmp->At(x, y) = kHoleColor;
  m.R = {0, 0, 12, 12};
  m.ImageCount = 1;
  m.MaskType = 0;
  m.WL = m.WT = m.WR = m.WB = 3;
  return m;
}

bool Covers(HRGN r, int x, int y) { return PtInRegion(r, x, y) != FALSE; }

TEST(WindowRegion, NoHolesGiveThePlainRectangle) {
  TacSkinTables t;
  t.SetTables({BorderImage({})}, {}, {});
  const TAOR cuts = CollectFrameCutRects(t, 0, -1, 200, 100);
  EXPECT_TRUE(cuts.empty());
  HRGN r = BuildFrameRegion(cuts, 0, 0, 200, 100);
  ASSERT_NE(r, nullptr);
  RECT box{};
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 100);
  DeleteObject(r);
}

TEST(WindowRegion, CornerHolesAreCutAtTopBottomAndTitle) {
  TacSkinTables t;
  // Form border: top-left corner pixel, top-right corner pixel and bottom-left corner
  // pixel; title border: the second pixel of its top row.
  t.SetTables({BorderImage({{0, 0}, {11, 0}, {0, 11}}), BorderImage({{1, 0}})}, {}, {});
  const TAOR cuts = CollectFrameCutRects(t, 0, 1, 200, 100);
  HRGN r = BuildFrameRegion(cuts, 0, 0, 200, 100);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(Covers(r, 0, 0));
  EXPECT_FALSE(Covers(r, 1, 0));     // the title's hole
  EXPECT_FALSE(Covers(r, 199, 0));   // the right corner moved to the window's right end
  EXPECT_FALSE(Covers(r, 0, 99));    // the bottom border at the form's last rows
  EXPECT_TRUE(Covers(r, 2, 0));
  EXPECT_TRUE(Covers(r, 0, 1));
  EXPECT_TRUE(Covers(r, 199, 99));
  EXPECT_TRUE(Covers(r, 100, 50));
  DeleteObject(r);
  // Moved by (X, Y).
  r = BuildFrameRegion(cuts, 10, 20, 200, 100);
  EXPECT_FALSE(Covers(r, 10, 20));
  EXPECT_TRUE(Covers(r, 12, 20));
  EXPECT_FALSE(Covers(r, 5, 25));
  DeleteObject(r);
  // Invalid indexes add nothing.
  EXPECT_TRUE(CollectFrameCutRects(t, -1, 5, 200, 100).empty());
}

TEST(WindowRegion, ProjectSkinCutsOnlyCorners) {
  InitializeClassLibrary();
  InitSkinEngine();
  auto* manager = Create<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
  manager->SetSkinName("Snow Leopard");
  ASSERT_TRUE(manager->SkinReady());
  const int form = manager->GetSkinIndex("FORM");
  const int border = manager->GetMaskIndex(form, "FORM", "BORDERSMASK");
  const int title = manager->GetMaskIndex(manager->GetSkinIndex("FORMTITLE"), "FORMTITLE", "BORDERSMASK");
  ASSERT_GE(border, 0);
  ASSERT_GE(title, 0);
  const TAOR cuts = CollectFrameCutRects(manager->Tables(), border, title, 400, 300);
  for (const TacRect& c : cuts) {
    const bool left = c.Right <= 8, right = c.Left >= 400 - 8;
    const bool top = c.Bottom <= 8, bottom = c.Top >= 300 - 8;
    EXPECT_TRUE(left || right) << c.Left << "," << c.Top;
    EXPECT_TRUE(top || bottom) << c.Left << "," << c.Top;
  }
  Free(manager);
}

TEST(WindowRegion, Choice) {
  TacRegionInput base;
  base.FrameWidth = 4;
  base.InnerFrame = 4;
  base.CaptionHeight = 22;
  base.Width = 300;
  base.Height = 200;
  struct Case {
    const char* name;
    void (*setup)(TacRegionInput&);
    TacRegionKind kind;
    TacRect rect;
  } cases[] = {
      {"normal form", [](TacRegionInput&) {}, TacRegionKind::CutOut, {}},
      {"no frame painting", [](TacRegionInput& i) { i.DrawNonClient = false; }, TacRegionKind::Keep, {}},
      {"no region", [](TacRegionInput& i) { i.NoRegion = true; }, TacRegionKind::Keep, {}},
      {"frameless fixed", [](TacRegionInput& i) { i.HasFrame = false; i.Sizable = false; }, TacRegionKind::Keep, {}},
      {"frameless minimised", [](TacRegionInput& i) { i.HasFrame = false; i.Sizable = false; i.Minimized = true; },
       TacRegionKind::CutOut, {}},
      {"owner keeps region before first paint", [](TacRegionInput& i) { i.OwnerKeepsRegion = true; },
       TacRegionKind::Keep, {}},
      {"owner query after first paint",
       [](TacRegionInput& i) { i.OwnerKeepsRegion = true; i.FramePainted = true; }, TacRegionKind::CutOut, {}},
      {"docked", [](TacRegionInput& i) { i.Docked = true; }, TacRegionKind::Remove, {}},
      {"maximised", [](TacRegionInput& i) { i.Maximized = true; }, TacRegionKind::Rect, {4, 4, 296, 196}},
      {"maximised with max constraint", [](TacRegionInput& i) { i.Maximized = true; i.MaxConstraint = true; },
       TacRegionKind::CutOut, {}},
      {"maximised MDI child", [](TacRegionInput& i) { i.Maximized = true; i.MDIChild = true; },
       TacRegionKind::CutOut, {}},
      {"border window", [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; },
       TacRegionKind::Rect, {4, 26, 296, 196}},
      {"border window maximised", [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; i.Maximized = true; },
       TacRegionKind::Rect, {4, 26, 296, 196}},
      {"border window zoomed caption",
       [](TacRegionInput& i) { i.HasBorderWindow = true; i.InnerFrame = 0; i.Maximized = true; i.ZoomedSkinCaption = true; },
       TacRegionKind::Rect, {4, 22, 296, 196}},
  };
  for (const Case& c : cases) {
    TacRegionInput in = base;
    c.setup(in);
    const TacRegionChoice got = ChooseWindowRegion(in);
    EXPECT_EQ(got.Kind, c.kind) << c.name;
    if (c.kind == TacRegionKind::Rect) {
      EXPECT_EQ(got.Rect.Left, c.rect.Left) << c.name;
      EXPECT_EQ(got.Rect.Top, c.rect.Top) << c.name;
      EXPECT_EQ(got.Rect.Right, c.rect.Right) << c.name;
      EXPECT_EQ(got.Rect.Bottom, c.rect.Bottom) << c.name;
    }
  }
}

}  // namespace
}  // namespace qv::skin
