// Painting a control tree into a bitmap, windowless children in one pass, and the small
// tree routines.
#include "gdi/control_tree.h"
#include "gdi/skin_paint_win.h"

#include "gui/panel.h"
#include "skin_probes.h"

namespace qv::skin::probes {
namespace {

using ControlTree = SkinDataTest;

TEST_F(ControlTree, TreePaintedIntoABitmapAtEachChildsPlace) {
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Fill = RGB(0, 0, 255);
  auto* child = Add<TSkinProbe>(host, 10, 10, 20, 20);
  child->Fill = RGB(0, 255, 0);
  auto* plain = Add<TPlainProbe>(host, 40, 5, 10, 10);
  plain->Fill = RGB(255, 0, 0);
  auto* inner = Add<TSkinProbe>(child, 5, 5, 4, 4);  // a grandchild, at (15, 15) in the host
  inner->Fill = RGB(9, 9, 9);
  std::unique_ptr<TBitmap> b = NewBitmap32(80, 60);
  PaintControlToBitmap(b.get(), host, 0, 0);
  EXPECT_EQ(PixelAt(b.get(), 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b.get(), 12, 12), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(b.get(), 16, 16), RGB(9, 9, 9));
  EXPECT_EQ(PixelAt(b.get(), 45, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(b.get(), 70, 50), RGB(255, 255, 255));  // clipped to the host
  // The skinned child knew it was being printed, and when it ended.
  ASSERT_EQ(child->PrintDCs.size(), 2u);
  EXPECT_NE(child->PrintDCs[0], nullptr);
  EXPECT_EQ(child->PrintDCs[1], nullptr);
  EXPECT_EQ(child->Data->PrintingDC, nullptr);
  EXPECT_EQ(child->Data->SkinState & kStatePrinting, 0);
}

TEST_F(ControlTree, HiddenControlGetsItsParentsColourAtTheGivenPlace) {
  InstallSkin(manager, {MakeSection("HOST", RGB(1, 2, 3))});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  auto* hidden = Add<TSkinProbe>(host, 5, 5, 10, 10);
  hidden->SetVisible(false);
  std::unique_ptr<TBitmap> b = NewBitmap32(40, 40);
  PaintControlToBitmap(b.get(), hidden, 10, 20);
  EXPECT_EQ(PixelAt(b.get(), 10, 20), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(b.get(), 19, 29), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(b.get(), 9, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(b.get(), 20, 30), RGB(255, 255, 255));
}

TEST_F(ControlTree, WindowlessChildrenInOnePassSkippingHoles) {
  InstallSkin(manager, {MakeSection("HOST", RGB(7, 7, 7))});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  auto* a = Add<TSkinGraphicProbe>(host, 5, 5, 10, 10);
  a->Fill = RGB(0, 255, 0);
  auto* hole = Add<TSkinGraphicProbe>(host, 20, 5, 10, 10);
  hole->Fill = RGB(255, 0, 255);
  auto* empty = Add<TSkinGraphicProbe>(host, 35, 5, 0, 10);  // no width: not painted
  (void)empty;
  std::unique_ptr<TBitmap> b = NewBitmap32(60, 40);
  PaintGraphicControls(b->Canvas()->Handle(), host, POINT{0, 0}, true);
  EXPECT_EQ(PixelAt(b.get(), 8, 8), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(b.get(), 22, 8), RGB(255, 255, 255));  // top-left $FF00FF: not copied
  EXPECT_EQ(PixelAt(b.get(), 50, 30), RGB(255, 255, 255));  // outside every child
}

TEST_F(ControlTree, EmptyClipOnlyFlagsThePartlyCoveredParent) {
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  auto* a = Add<TSkinGraphicProbe>(host, 5, 5, 10, 10);
  a->Fill = RGB(0, 255, 0);
  host->Data->PartlyCovered = false;
  std::unique_ptr<TBitmap> b = NewBitmap32(60, 40);
  HDC dc = b->Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, 0, 0);
  PaintGraphicControls(dc, host, POINT{0, 0}, true);
  RestoreDC(dc, saved);
  EXPECT_TRUE(host->Data->PartlyCovered);
  EXPECT_EQ(PixelAt(b.get(), 8, 8), RGB(255, 255, 255));
}

TEST_F(ControlTree, SmallRoutines) {
  auto* panel = Add<TPanel>(form, 0, 0, 100, 100);
  auto* a = Add<TPlainProbe>(panel, 0, 0, 10, 20);
  auto* b = Add<TPlainProbe>(panel, 0, 0, 10, 30);
  auto* c = Add<TPlainProbe>(panel, 0, 0, 10, 40);
  for (TControl* x : {static_cast<TControl*>(a), static_cast<TControl*>(b), static_cast<TControl*>(c)})
    x->SetAlign(alTop);
  c->SetVisible(false);
  EXPECT_EQ(SumAlignedSizes(panel, alTop, false), 50);
  EXPECT_EQ(SumAlignedSizes(panel, alClient, true), 0);
  EXPECT_EQ(GetOwnerForm(a), form);
  EXPECT_EQ(GetOwnerForm(nullptr), nullptr);
  EXPECT_TRUE(ControlIsReady(a));
  EXPECT_FALSE(ControlIsReady(nullptr));
  EXPECT_FALSE(ControlIsReady(form));  // no parent
  EXPECT_EQ(GetTextAlignFlags(a, taLeftJustify), UINT(DT_VCENTER | DT_EXPANDTABS));
  EXPECT_EQ(GetTopLevelWindow(a->Handle()), form->Handle());
}

TEST_F(ControlTree, OutputWindowIsNeverSkinnedAndDoesNotErase) {
  auto* w = Create<TOutputWindow>(form);
  EXPECT_EQ(w->Tag(), -98);
  EXPECT_EQ(w->Caption(), "acOutputWindow");
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(w->Color(), 0xFF00FF);
  EXPECT_EQ(w->Perform(WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(GetWindowLong(w->Handle(), GWL_STYLE) & (WS_POPUP | WS_CHILD), WS_POPUP);
  Free(w);
}

// ---------------------------------------------------------------- painters on controls

TEST_F(ControlTree, SkinDataItemFillsTheCacheFromTheSection) {
  InstallSkin(manager, {MakeSection("HOST", RGB(20, 40, 60))});
  auto* host = Add<TSkinProbe>(form, 0, 0, 30, 20);
  host->Data->SetSkinSection("HOST");
  ASSERT_TRUE(host->Data->BgDirty);
  ASSERT_TRUE(PaintSkinDataItem(host->Data.get(), 0));
  EXPECT_FALSE(host->Data->BgDirty);
  ASSERT_EQ(host->Data->CacheBmp->Width(), 30);
  EXPECT_EQ(PixelAt(host->Data->CacheBmp.get(), 15, 10), RGB(20, 40, 60));
  // Unskinned: nothing is painted.
  auto* other = Add<TSkinProbe>(form, 0, 0, 30, 20);
  EXPECT_FALSE(PaintSkinDataItem(other->Data.get(), 0));
}

TEST_F(ControlTree, SectionItemIntoADeviceContext) {
  InstallSkin(manager, {MakeSection("HOST", RGB(20, 40, 60))});
  std::unique_ptr<TBitmap> b = NewBitmap32(30, 30);
  TacBgSource bg = ColorBgSource(0xFFFFFF);
  EXPECT_TRUE(PaintSectionItem(b->Canvas()->Handle(), RECT{5, 5, 15, 15}, 0, "HOST", 0, manager, bg, POINT{0, 0}));
  EXPECT_EQ(PixelAt(b.get(), 10, 10), RGB(20, 40, 60));
  EXPECT_EQ(PixelAt(b.get(), 20, 20), RGB(255, 255, 255));
  EXPECT_FALSE(PaintSectionItem(b->Canvas()->Handle(), RECT{5, 5, 15, 15}, 9, "NONE", 0, manager, bg, POINT{0, 0}));
}

TEST_F(ControlTree, CutOutsBecomeHolesOfTheRegion) {
  TAOR runs = {TacRect{0, 0, 3, 1}, TacRect{0, 1, 1, 2}, TacRect{5, 5, 5, 9}};  // the last is empty
  HRGN r = RegionWithoutCutOuts(runs, 10, 10);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  EXPECT_FALSE(PtInRegion(r, 2, 0));
  EXPECT_TRUE(PtInRegion(r, 3, 0));
  EXPECT_FALSE(PtInRegion(r, 0, 1));
  EXPECT_TRUE(PtInRegion(r, 1, 1));
  EXPECT_TRUE(PtInRegion(r, 5, 5));
  DeleteObject(r);
  EXPECT_EQ(RegionWithoutCutOuts(runs, 0, 10), nullptr);
}

}  // namespace
}  // namespace qv::skin::probes
