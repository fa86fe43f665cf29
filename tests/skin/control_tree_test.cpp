// Painting a control tree into a bitmap, windowless children in one pass, and the small
// tree routines.
#include "gdi/messages/control_tree.h"
#include "forms/animations/output_window.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/layered/window_region_win.h"

#include "gui/bars/page_control.h"
#include "gui/statics/panel.h"
#include "gui/bars/tool_bar.h"
#include "skin_core/paint_fixtures.h"
#include "gui/forms/frames.h"
#include "skin_probes.h"

namespace qv::skin::probes {
namespace {

// A frame of the class library, without a layout of its own.
class TProbeFrame : public TCustomFrame {
  QV_CLASS(TProbeFrame)
 public:
  using TCustomFrame::TCustomFrame;
};
QV_SIMPLE_CLASS(TProbeFrame, TCustomFrame)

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

// A windowless child whose paint raises; it notes what it was given.
class TRaisingGraphic : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  HDC Dc = nullptr;
  HGDIOBJ Bitmap = nullptr;
  bool MarkedAsCopy = false;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_PAINT && m.WParam) {
      Dc = reinterpret_cast<HDC>(m.WParam);
      Bitmap = GetCurrentObject(Dc, OBJ_BITMAP);
      MarkedAsCopy = (ControlState() & csPaintCopy) != 0;
      throw Exception("Zeichnen fehlgeschlagen");
    }
    TGraphicControl::WndProc(m);
  }
};

// A child's paint that raises leaves nothing behind: the memory DC and its bitmap are gone,
// the copy mark is off, and the next paint works.
TEST_F(ControlTree, AWindowlessChildsRaisingPaintLeaksNothing) {
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  auto* raising = Add<TRaisingGraphic>(host, 5, 5, 10, 10);
  host->SetControlState(host->ControlState() | csPaintCopy);
  std::unique_ptr<TBitmap> b = NewBitmap32(60, 40);
  EXPECT_THROW(PaintGraphicControls(b->Canvas()->Handle(), host, POINT{0, 0}, true), Exception);
  ASSERT_NE(raising->Dc, nullptr);
  EXPECT_TRUE(raising->MarkedAsCopy);
  EXPECT_EQ(raising->ControlState() & csPaintCopy, 0u);
  EXPECT_EQ(GetObjectType(raising->Dc), 0u) << "the memory DC is deleted";
  EXPECT_EQ(GetObjectType(raising->Bitmap), 0u) << "its bitmap is deleted";
  host->SetControlState(host->ControlState() & ~csPaintCopy);
  Free(raising);
  auto* a = Add<TSkinGraphicProbe>(host, 5, 5, 10, 10);
  a->Fill = RGB(0, 255, 0);
  PaintGraphicControls(b->Canvas()->Handle(), host, POINT{0, 0}, true);
  EXPECT_EQ(PixelAt(b.get(), 8, 8), RGB(0, 255, 0));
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
  EXPECT_TRUE(PaintSectionToDC(0, "HOST", bg, 0, RECT{5, 5, 15, 15}, POINT{0, 0}, b->Canvas()->Handle(), manager));
  EXPECT_EQ(PixelAt(b.get(), 10, 10), RGB(20, 40, 60));
  EXPECT_EQ(PixelAt(b.get(), 20, 20), RGB(255, 255, 255));
  EXPECT_FALSE(PaintSectionToDC(9, "NONE", bg, 0, RECT{5, 5, 15, 15}, POINT{0, 0}, b->Canvas()->Handle(), manager));
}

TEST_F(ControlTree, SectionIntoADeviceContextRefusesANegativeCorner) {
  InstallSkin(manager, {MakeSection("HOST", RGB(20, 40, 60))});
  std::unique_ptr<TBitmap> b = NewBitmap32(30, 30);
  const int saved = SaveDC(b->Canvas()->Handle());
  EXPECT_FALSE(PaintSectionToDC(0, "HOST", ColorBgSource(0xFFFFFF), 0, RECT{-1, 5, 15, 15}, POINT{0, 0},
                                b->Canvas()->Handle(), manager));
  EXPECT_FALSE(PaintSectionToDC(0, "HOST", ColorBgSource(0xFFFFFF), 0, RECT{5, -1, 15, 15}, POINT{0, 0},
                                b->Canvas()->Handle(), manager));
  EXPECT_EQ(PixelAt(b.get(), 10, 10), RGB(255, 255, 255));
  EXPECT_TRUE(PaintSectionToDC(0, "HOST", ColorBgSource(0xFFFFFF), 0, RECT{5, 5, 15, 15}, POINT{0, 0},
                               b->Canvas()->Handle(), manager));
  EXPECT_EQ(SaveDC(b->Canvas()->Handle()), saved + 1);  // the DC's state was given back
  RestoreDC(b->Canvas()->Handle(), -1);
  RestoreDC(b->Canvas()->Handle(), saved);
}

// By name with a fallback, over the pixels of a device context from a given place.
TEST_F(ControlTree, SectionByNameOverTheDeviceContextsPixels) {
  InstallSkin(manager, {MakeSection("HOST", RGB(20, 40, 60), 100)});  // fully transparent
  std::unique_ptr<TBitmap> screen = NewBitmap32(8, 8);
  PaintSolidRect(screen->Canvas()->Handle(), RECT{2, 2, 6, 6}, RGB(0, 0, 255));
  std::unique_ptr<TBitmap> b = NewBitmap32(4, 4);
  EXPECT_EQ(PaintSectionByName(b.get(), "NOSUCH", "HOST", 0, manager, POINT{2, 2}, 0xFF00FF, screen->Canvas()->Handle()),
            0);
  EXPECT_EQ(PixelAt(b.get(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(b.get(), 3, 3), RGB(0, 0, 255));
  std::unique_ptr<TBitmap> untouched = NewBitmap32(4, 4);
  EXPECT_EQ(PaintSectionByName(untouched.get(), "NOSUCH", "NOTHER", 0, manager, POINT{0, 0}, 0, nullptr), -1);
  EXPECT_EQ(PixelAt(untouched.get(), 1, 1), RGB(255, 255, 255));
  // Nothing painted: a bitmap of another format keeps its format too.
  TBitmap other;
  other.SetPixelFormat(pf24bit);
  other.SetSize(4, 4);
  EXPECT_EQ(PaintSectionByName(&other, "NOSUCH", "NOTHER", 0, manager, POINT{0, 0}, 0, nullptr), -1);
  EXPECT_EQ(other.PixelFormat(), pf24bit);
}

// A control's border painted into its cache and its strips copied to the device context.
TEST_F(ControlTree, SkinBorderIntoTheCacheAndItsStripsToTheDC) {
  const uint32_t S = test::Px(255, 1, 2, 3);
  TsMaskArray masks{test::OwnImage(test::Image(3, 3, std::vector<uint32_t>(9, S)), 1, 0, 1, 1, 1, 1, 0)};
  TsGeneralData edit = MakeSection("EDIT", RGB(200, 0, 0));
  edit.BorderMaskIndex = 0;
  TsGeneralData plain = MakeSection("PLAIN", RGB(0, 200, 0));
  plain.BorderMaskIndex = -1;
  InstallSkin(manager, {edit, plain}, masks);
  auto* c = Add<TSkinProbe>(form, 4, 4, 10, 8);
  c->Data->SetSkinSection("EDIT");
  NewSkin(c, manager);
  ASSERT_EQ(c->Data->BorderMaskIndex, 0);
  std::unique_ptr<TBitmap> target = NewBitmap32(10, 8);
  RECT client{-1, -1, -1, -1};
  PaintSkinBorder(target->Canvas()->Handle(), RECT{0, 0, 10, 8}, 3, c->Data.get(), 0, client);
  EXPECT_EQ(client.left, 3);
  EXPECT_EQ(client.top, 3);
  EXPECT_EQ(client.right, 7);
  EXPECT_EQ(client.bottom, 5);
  TBitmap* cache = c->Data->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(PixelAt(cache, 0, 0), RGB(1, 2, 3));    // the border image
  EXPECT_EQ(PixelAt(cache, 2, 2), RGB(200, 0, 0));  // the extra frame in the control's colour
  GdiFlush();
  EXPECT_EQ(PixelAt(target.get(), 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(target.get(), 2, 2), RGB(200, 0, 0));
  EXPECT_EQ(PixelAt(target.get(), 5, 4), RGB(255, 255, 255));  // inside the strips: untouched

  // Without a border image only the strips of the extra width are filled, straight into the DC.
  c->Data->SetSkinSection("PLAIN");
  NewSkin(c, manager);
  std::unique_ptr<TBitmap> second = NewBitmap32(10, 8);
  RECT kept{1, 2, 3, 4};
  PaintSkinBorder(second->Canvas()->Handle(), RECT{0, 0, 10, 8}, 2, c->Data.get(), 0, kept);
  GdiFlush();
  EXPECT_EQ(kept.right, 3);
  EXPECT_EQ(PixelAt(second.get(), 1, 1), RGB(0, 200, 0));
  EXPECT_EQ(PixelAt(second.get(), 5, 4), RGB(255, 255, 255));
}

// A tool bar draws its own buttons; its separators and dividers are painted with the other
// windowless children.
TEST_F(ControlTree, ToolButtonsAreLeftToTheirBar) {
  auto* bar = Add<TToolBar>(form, 0, 0, 200, 30);
  auto* button = Create<TToolButton>(form);
  button->SetParent(bar);
  auto* separator = Create<TToolButton>(form);
  separator->SetStyle(tbsSeparator);
  separator->SetParent(bar);
  auto* divider = Create<TToolButton>(form);
  divider->SetStyle(tbsDivider);
  divider->SetParent(bar);
  std::unique_ptr<TBitmap> b = NewBitmap32(300, 100);
  HDC dc = b->Canvas()->Handle();
  ASSERT_GT(button->Width(), 0);
  ASSERT_GT(separator->Width(), 0);
  EXPECT_FALSE(IsGraphicChildToPaint(button, dc));
  EXPECT_TRUE(IsGraphicChildToPaint(separator, dc));
  EXPECT_TRUE(IsGraphicChildToPaint(divider, dc));
}

// The owning frame is the first owner that is a frame of the class library.
TEST_F(ControlTree, OwnerFrameByItsClass) {
  auto* frame = Add<TProbeFrame>(form, 0, 0, 50, 50);
  auto* inner = Create<TPlainProbe>(frame);
  inner->SetParent(frame);
  auto* outside = Add<TPlainProbe>(form, 60, 0, 10, 10);
  EXPECT_TRUE(IsFrameControl(frame));
  EXPECT_FALSE(IsFrameControl(form));
  EXPECT_EQ(GetOwnerFrame(inner), frame);
  EXPECT_EQ(GetOwnerFrame(frame), frame);
  EXPECT_EQ(GetOwnerFrame(outside), nullptr);
  EXPECT_EQ(GetOwnerFrame(nullptr), nullptr);
}

// Frames and page controls show a plain section as a plain colour, as panels do.
TEST_F(ControlTree, PlainSectionOfPageControlsAndFramesIsAPlainColour) {
  InstallSkin(manager, {MakeSection("PAGE", RGB(1, 2, 3))});
  auto* pages = Add<TPageControl>(form, 0, 0, 50, 50);
  auto* frame = Add<TProbeFrame>(form, 0, 0, 50, 50);
  auto* plain = Add<TPlainProbe>(form, 0, 0, 50, 50);
  for (TControl* owner : {static_cast<TControl*>(pages), static_cast<TControl*>(frame), static_cast<TControl*>(plain)}) {
    TsCommonData d(owner, false);
    d.SetSkinManager(manager);
    d.SetSkinSection("PAGE");
    d.UpdateIndexes();
    ASSERT_EQ(d.SectionIndex, 0);
    EXPECT_EQ((d.SkinState & kStatePlainColor) != 0, owner != plain) << owner->ClassName();
  }
}

// A skin provider's data with CustomColor paints its form's colour.
TEST_F(ControlTree, CustomColourOfAProvidersDataIsItsFormsColour) {
  TsCommonData d(nullptr, false);
  d.ProviderForm = form;
  d.SetCustomColor(true);
  form->SetColor(RGB(9, 8, 7));
  EXPECT_EQ(ItemSkinOf(d).CustomColor, uint32_t(RGB(9, 8, 7)));
  d.SetCustomColor(false);
  EXPECT_EQ(ItemSkinOf(d).CustomColor, 0xFF00FFu);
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

namespace qv::skin::probes {
namespace {

using MDIPaint = SkinDataTest;

// The children of an MDI parent are painted over the parent's picture, each where its window
// lies, the front one last (on top), and none beyond the inside of the MDI client window.
TEST_F(MDIPaint, ChildrenOverTheParentInTheirStackingOrderAndInsideTheClient) {
  auto* parent = Create<TForm>(Application);
  parent->SetFormStyle(fsMDIForm);
  parent->SetBounds(40, 40, 420, 320);
  parent->SetColor(static_cast<TColor>(RGB(10, 10, 10)));
  parent->HandleNeeded();
  ASSERT_TRUE(parent->ClientHandle());
  parent->Show();
  struct TChild {
    RECT Bounds;
    COLORREF Colour;
    TForm* Form = nullptr;
  };
  TChild kids[] = {{{10, 10, 160, 120}, RGB(255, 0, 0)},
                   {{80, 60, 160, 120}, RGB(0, 0, 255)},
                   {{300, 150, 160, 120}, RGB(0, 255, 0)}};
  for (TChild& k : kids) {
    k.Form = Create<TForm>(Application);
    k.Form->SetFormStyle(fsMDIChild);
    k.Form->SetBounds(k.Bounds.left, k.Bounds.top, k.Bounds.right, k.Bounds.bottom);
    k.Form->SetColor(static_cast<TColor>(k.Colour));
    k.Form->Show();
  }
  // The first child in front of the second: the stacking order, not the order of making.
  SetWindowPos(kids[0].Form->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Application->ProcessMessages();
  ASSERT_EQ(parent->MDIChildCount(), 3);

  RECT pw{};
  GetWindowRect(parent->Handle(), &pw);
  std::unique_ptr<TBitmap> b = NewBitmap32(pw.right - pw.left, pw.bottom - pw.top);
  PaintControlToBitmap(b.get(), parent, 0, 0);
  // A point of a child's client area, in the parent's window coordinates.
  auto at = [&](TForm* f, int dx, int dy) {
    POINT p{dx, dy};
    ClientToScreen(f->Handle(), &p);
    return POINT{p.x - pw.left, p.y - pw.top};
  };
  const POINT onlySecond = at(kids[1].Form, 120, 70);
  EXPECT_EQ(PixelAt(b.get(), onlySecond.x, onlySecond.y), kids[1].Colour);
  const POINT overlap = at(kids[1].Form, 10, 10);  // also inside the first child
  EXPECT_EQ(PixelAt(b.get(), overlap.x, overlap.y), kids[0].Colour) << "the front child on top";
  const POINT third = at(kids[2].Form, 5, 5);
  EXPECT_EQ(PixelAt(b.get(), third.x, third.y), kids[2].Colour);
  // Beyond the client window's inside, the third child is not painted.
  RECT area{};
  GetClientRect(parent->ClientHandle(), &area);
  MapWindowPoints(parent->ClientHandle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
  RECT third3{};
  GetWindowRect(kids[2].Form->Handle(), &third3);
  ASSERT_GT(third3.right, area.right) << "the third child reaches beyond the client";
  const int outX = area.right - pw.left + 1, outY = third.y;
  ASSERT_LT(outX, pw.right - pw.left);
  EXPECT_NE(PixelAt(b.get(), outX, outY), kids[2].Colour);
  for (TChild& k : kids) Free(k.Form);
  Free(parent);
}

}  // namespace
}  // namespace qv::skin::probes
