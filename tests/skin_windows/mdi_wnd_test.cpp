// The client window of a skinned MDI parent: attached with the provider's skin, painted
// from the parent's frame cache, left alone under a maximised child, and keeping the
// parent's frame up to date when the children are tiled, cascaded or scrolled.
#include <gtest/gtest.h>

#include <vector>

#include "adapter_fixture.h"
#include "core/alpha_commands.h"
#include "forms/provider/mdi/provider_mdi.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "real_mouse.h"
#include "windows/mdi/mdi_wnd.h"
#include "windows/scroll/scroll_bar.h"
#include "support/provider_test_access.h"

namespace qv::skin::test {
namespace {

// Sits in front of a form's WindowProc and counts one alpha sub-command.
class AlphaCounter : public TObject {
 public:
  AlphaCounter(TControl* Control, WORD Sub) : control_(Control), sub_(Sub), old_(Control->WindowProc) {
    Control->WindowProc = TWndMethod(this, &AlphaCounter::WndProc);
  }
  ~AlphaCounter() override { control_->WindowProc = old_; }
  void WndProc(TMessage& m) {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == sub_) ++Heard;
    old_(m);
  }
  int Heard = 0;

 private:
  TControl* control_;
  WORD sub_;
  TWndMethod old_;
};

class MDIWndTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    LoadSkin();
  }
  void TearDown() override {
    for (TForm* c : children) Free(c);
    children.clear();
    if (form) Free(form);
    form = nullptr;
    SkinnedForms().clear();
    AdapterTest::TearDown();
  }
  void MakeParent(int Children = 2) {
    form = Create<TForm>(Application);
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(60, 60, 520, 380);
    form->HandleNeeded();
    ASSERT_TRUE(form->ClientHandle());
    provider = Create<TsSkinProvider>(form);
    form->Show();
    Pump(50);
    for (int i = 0; i < Children; ++i) {
      auto* child = Create<TForm>(Application);
      child->SetFormStyle(fsMDIChild);
      child->SetBounds(10 + 30 * i, 10 + 30 * i, 180, 120);
      child->SetCaption(i == 0 ? "Kind 1" : "Kind 2");
      child->Show();
      children.push_back(child);
    }
    Pump(50);
  }
  HWND Client() const { return form->ClientHandle(); }
  TacMDIWnd* ClientAdapter() const { return dynamic_cast<TacMDIWnd*>(GetAdapter(Client())); }
  RECT ChildRect(int i) const {
    RECT r{};
    GetWindowRect(children[static_cast<size_t>(i)]->Handle(), &r);
    MapWindowPoints(nullptr, Client(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // What the client prints into a fresh bitmap filled with Sentinel.
  std::unique_ptr<TBitmap> Print(uint32_t Sentinel) {
    RECT w{};
    GetWindowRect(Client(), &w);
    auto bmp = NewBitmap32(w.right - w.left, w.bottom - w.top);
    HDC dc = bmp->Canvas()->Handle();
    PaintSolidRect(dc, RECT{0, 0, bmp->Width(), bmp->Height()}, Sentinel);
    SendMessageW(Client(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT);
    GdiFlush();
    return bmp;
  }

  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  std::vector<TForm*> children;
};

TEST_F(MDIWndTest, ParentGetsTheClientAdapterAndGivesItBack) {
  MakeParent();
  ASSERT_TRUE(provider->MDIForm());
  EXPECT_EQ(MDIParentProvider(), provider);
  TacMDIWnd* a = ClientAdapter();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Form, form);
  EXPECT_EQ(a->Provider, provider);
  EXPECT_EQ(a->ProviderData, provider->SkinData());
  EXPECT_EQ(a->SkinData->SkinSection(), "CHECKBOX");
  // Connecting again keeps the adapter that is attached.
  provider->MDIForm()->ConnectToClient();
  EXPECT_EQ(ClientAdapter(), a);

  // Without MDI support the client gets its own procedure back; with it again a new adapter.
  Internals(provider).SetMDISupport(false);
  EXPECT_FALSE(GetPropA(Client(), kAdapterProp));
  Internals(provider).SetMDISupport(true);
  ASSERT_TRUE(ClientAdapter());

  // The provider's end takes the adapter and the parent provider with it.
  Free(provider);
  provider = nullptr;
  EXPECT_FALSE(GetPropA(Client(), kAdapterProp));
  EXPECT_EQ(MDIParentProvider(), nullptr);
  // The client still works: a new child shows.
  auto* child = Create<TForm>(Application);
  child->SetFormStyle(fsMDIChild);
  child->Show();
  children.push_back(child);
  Pump(20);
  EXPECT_EQ(form->MDIChildCount(), 3);
}

// A new menu given to the client makes the parent's frame and menu line be made again; the
// client's menu refresh paints the parent's frame at once; a child's paint notice reaches the
// form.
TEST_F(MDIWndTest, TheClientsMenuMessagesKeepTheParentsFrameUpToDate) {
  MakeParent();
  ASSERT_TRUE(ClientAdapter());
  provider->Painting().PaintAll();
  Internals(provider).FrameDirty() = false;
  Internals(provider).MenuRows() = 3;
  ASSERT_FALSE(provider->SkinData()->BgDirty);
  SendMessageW(Client(), WM_MDISETMENU, 0, 0);
  EXPECT_TRUE(provider->SkinData()->BgDirty);
  EXPECT_TRUE(Internals(provider).FrameDirty());
  EXPECT_EQ(Internals(provider).MenuRows(), -1);

  ASSERT_FALSE(provider->BorderForm()) << "the frame is read from the window";
  provider->Painting().PaintAll();
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  const POINT title{l.WindowWidth / 2, l.InnerFrame + l.CaptionHeight(false) / 2};
  auto pixel = [&] {
    HDC dc = GetWindowDC(form->Handle());
    const COLORREF c = GetPixel(dc, title.x, title.y);
    ReleaseDC(form->Handle(), dc);
    return c;
  };
  HDC dc = GetWindowDC(form->Handle());
  PaintSolidRect(dc, RECT{title.x - 2, title.y - 2, title.x + 3, title.y + 3}, RGB(0xFF, 0x00, 0xFF));
  ReleaseDC(form->Handle(), dc);
  ASSERT_EQ(pixel(), RGB(0xFF, 0x00, 0xFF));
  SendMessageW(Client(), WM_MDIREFRESHMENU, 0, 0);
  EXPECT_NE(pixel(), RGB(0xFF, 0x00, 0xFF)) << "the parent's frame was not painted again";

  // A child's notice that it will paint goes on to the form.
  AlphaCounter counter(form, AC_CHILDWILLPAINT);
  SendAlphaCmd(Client(), AC_CHILDWILLPAINT, 0);
  EXPECT_EQ(counter.Heard, 1);
}

// At design time the client keeps its own procedure; the support attaches once the form is
// no longer designed.
TEST_F(MDIWndTest, AtDesignTimeNoClientAdapterIsAttached) {
  MakeParent(0);
  Internals(provider).SetMDISupport(false);
  ASSERT_FALSE(GetPropA(Client(), kAdapterProp));
  form->SetDesigning(true);
  auto* support = Create<TsMDIForm>(provider);
  support->ConnectToClient();
  EXPECT_EQ(support->ClientAdapter, nullptr);
  EXPECT_FALSE(GetPropA(Client(), kAdapterProp));
  form->SetDesigning(false);
  support->ConnectToClient();
  EXPECT_NE(support->ClientAdapter, nullptr);
  EXPECT_TRUE(GetPropA(Client(), kAdapterProp));
  Free(support);
  EXPECT_FALSE(GetPropA(Client(), kAdapterProp)) << "the support's end gives the procedure back";
}

TEST_F(MDIWndTest, OtherFormsGetNoMDISupport) {
  form = Create<TForm>(Application);
  form->SetBounds(60, 60, 300, 200);
  provider = Create<TsSkinProvider>(form);
  form->Show();
  Pump(20);
  EXPECT_FALSE(provider->MDIForm());
  EXPECT_EQ(MDIParentProvider(), nullptr);
}

TEST_F(MDIWndTest, BackgroundComesFromTheFrameCacheInsideTheEdge) {
  MakeParent(0);
  TacMDIWnd* a = ClientAdapter();
  ASSERT_TRUE(a);
  provider->SkinData()->BgDirty = true;
  provider->Painting().PaintAll();
  const RECT r = provider->Geometry().MDIClientCacheRect();
  ASSERT_FALSE(IsRectEmpty(&r));
  // The client lies in the form's client area, below the title.
  const TacFrameLayout l = provider->Geometry().FrameLayout();
  EXPECT_EQ(r.left, l.ClientOffsetX());
  EXPECT_GE(r.top, l.ClientOffsetY());

  const uint32_t sentinel = 0x336633;
  auto printed = Print(sentinel);
  const PixelView p = PixelViewOf(printed.get());
  const PixelView cache = PixelViewOf(provider->SkinData()->CacheBmp.get());
  int compared = 0, same = 0;
  for (int y = 0; y < p.Height; y += 7)
    for (int x = 0; x < p.Width; x += 7) {
      ++compared;
      same += (p.At(x, y) & 0xFFFFFF) == (cache.At(r.left + x, r.top + y) & 0xFFFFFF);
    }
  EXPECT_EQ(same, compared) << "the printed client differs from the frame cache under it";

  // The erase copies the same picture shifted by the 2-pixel client edge.
  auto erased = NewBitmap32(p.Width, p.Height);
  SendMessageW(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased->Canvas()->Handle()), 0);
  GdiFlush();
  const PixelView e = PixelViewOf(erased.get());
  const int edge = (GetWindowLongW(Client(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? 2 : 0;
  EXPECT_EQ(e.At(10, 10) & 0xFFFFFF, cache.At(r.left + 10 + edge, r.top + 10 + edge) & 0xFFFFFF);
}

TEST_F(MDIWndTest, MaximizedChildLeavesTheClientAlone) {
  MakeParent();
  SendMessageW(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[1]->Handle()), 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(children[1]->Handle()));
  const uint32_t sentinel = 0x336633;
  auto printed = Print(sentinel);
  const PixelView p = PixelViewOf(printed.get());
  EXPECT_EQ(p.At(1, 1) & 0xFFFFFF, sentinel);
  EXPECT_EQ(p.At(p.Width / 2, p.Height / 2) & 0xFFFFFF, sentinel);
  // The erase is answered without painting.
  auto erased = NewBitmap32(20, 20);
  PaintSolidRect(erased->Canvas()->Handle(), RECT{0, 0, 20, 20}, sentinel);
  EXPECT_EQ(SendMessageW(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased->Canvas()->Handle()), 0), 1);
  GdiFlush();
  EXPECT_EQ(PixelViewOf(erased.get()).At(5, 5) & 0xFFFFFF, sentinel);
}

TEST_F(MDIWndTest, TileAndCascadeRefreshTheParentsFrame) {
  MakeParent();
  ASSERT_TRUE(ClientAdapter());
  struct Case {
    UINT Msg;
    WPARAM WParam;
  };
  for (const Case c : {Case{WM_MDITILE, MDITILE_VERTICAL}, Case{WM_MDICASCADE, 0}}) {
    SCOPED_TRACE(c.Msg);
    provider->Painting().PaintAll();
    Internals(provider).MenuRows() = 3;
    ASSERT_FALSE(provider->SkinData()->BgDirty);
    const RECT before = ChildRect(0);
    SendMessageW(Client(), c.Msg, c.WParam, 0);
    EXPECT_TRUE(provider->SkinData()->BgDirty || Internals(provider).MenuRows() != 3);
    EXPECT_EQ(Internals(provider).MenuRows() == 3, false);
    const RECT after = ChildRect(0);
    EXPECT_FALSE(EqualRect(&before, &after)) << "the system did not arrange the children";
    TCustomForm* active = form->ActiveMDIChild();
    ASSERT_TRUE(active);
    EXPECT_FALSE(GetWindowLongW(active->Handle(), GWL_STYLE) & WS_SYSMENU);
    Pump(20);
  }
}

TEST_F(MDIWndTest, DraggingTheClientsThumbMovesTheChildrenWhereTheThumbIsDropped) {
  MakeParent(2);
  // Real input reaches whatever window lies under the cursor: the parent stays on top.
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(form->Handle());
  TacMDIWnd* a = ClientAdapter();
  ASSERT_TRUE(a);
  // The second child lies far below the client's bottom: the system gives the client a bar
  // (its range counts pixels) when it computes its bars again, after the client's size
  // changed.
  SetWindowPos(children[1]->Handle(), nullptr, 10, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowScrollBar(Client(), SB_VERT, TRUE);
  Pump(100);
  SendMessageW(Client(), WM_PARENTNOTIFY, WM_CREATE, 0);
  ASSERT_TRUE(GetWindowLongW(Client(), GWL_STYLE) & WS_VSCROLL);
  ASSERT_TRUE(a->VertBar->Shown);
  // The bar tells the client first: thumb codes are the client's own business.
  EXPECT_EQ(SendAlphaCmd(Client(), AC_BEFORESCROLL, SB_THUMBTRACK), 1);
  EXPECT_EQ(SendAlphaCmd(Client(), AC_BEFORESCROLL, SB_THUMBPOSITION), 1);
  EXPECT_EQ(SendAlphaCmd(Client(), AC_BEFORESCROLL, SB_LINEDOWN), 0);

  SCROLLINFO before{sizeof(before), SIF_ALL};
  GetScrollInfo(Client(), SB_VERT, &before);
  ASSERT_GT(MaxScrollPos(before), before.nPos);
  const RECT first = ChildRect(0), second = ChildRect(1);
  auto thumbPoint = [&] {
    a->VertBar->ReadInfo(Client());
    RECT bar{};
    a->GetVertBarRect(bar);
    const TacThumbGeometry g = ThumbGeometry(*a->VertBar, bar, GetScrollMetric(*a->VertBar, kMetricArrow, false, nullptr));
    return POINT{(bar.left + bar.right) / 2, g.Start + g.Len / 2};
  };

  // Dropped far below the bar's end: the view goes to its last position, and every child
  // moves up by exactly the distance the bar travelled.
  const POINT thumb = thumbPoint();
  DragWithTheMouse(thumb, POINT{thumb.x, thumb.y + 600});
  const int travelled = static_cast<int>(MaxScrollPos(before) - before.nPos);
  EXPECT_EQ(ChildRect(0).top - first.top, -travelled);
  EXPECT_EQ(ChildRect(1).top - second.top, -travelled);
  EXPECT_EQ(ScrollOperation().LastTrackPos, -1) << "nothing of the drag is left";

  // Dragged back up past the bar's start: the view goes to the top of what the system's
  // range now holds (the top of the highest child); the children keep their distances.
  const POINT again = thumbPoint();
  DragWithTheMouse(again, POINT{again.x, again.y - 600});
  EXPECT_EQ(ChildRect(0).top, 0);
  EXPECT_EQ(ChildRect(1).top - ChildRect(0).top, second.top - first.top);
  SetWindowPos(form->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

TEST_F(MDIWndTest, ThumbTrackDoesNotMoveTheChildrenAPlainThumbPositionDoes) {
  MakeParent(2);
  ASSERT_TRUE(ClientAdapter());
  SCROLLINFO range{sizeof(range), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 400, 100, 0};
  SetScrollInfo(Client(), SB_VERT, &range, FALSE);
  ShowScrollBar(Client(), SB_VERT, TRUE);
  SCROLLINFO si{sizeof(si), SIF_ALL};
  GetScrollInfo(Client(), SB_VERT, &si);
  ASSERT_GT(MaxScrollPos(si), si.nPos + 20);
  const RECT start = ChildRect(0);
  SendMessageW(Client(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, si.nPos + 20), 0);
  EXPECT_EQ(ChildRect(0).top, start.top);
  // A thumb position sent by someone else carries its position in the message.
  SendMessageW(Client(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, si.nPos + 20), 0);
  Pump(10);
  EXPECT_EQ(ChildRect(0).top - start.top, -20);
}

TEST_F(MDIWndTest, NothingIsPaintedWhileAnAnimationRuns) {
  MakeParent(0);
  ASSERT_TRUE(ClientAdapter());
  const uint32_t sentinel = 0x336633;
  auto erased = NewBitmap32(20, 20);
  PaintSolidRect(erased->Canvas()->Handle(), RECT{0, 0, 20, 20}, sentinel);
  AnimationInProgress = true;
  const LRESULT r = SendMessageW(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased->Canvas()->Handle()), 0);
  AnimationInProgress = false;
  EXPECT_EQ(r, 1);
  GdiFlush();
  EXPECT_EQ(PixelViewOf(erased.get()).At(5, 5) & 0xFFFFFF, sentinel);
}

}  // namespace
}  // namespace qv::skin::test

namespace qv::skin::test {
namespace {

TEST_F(MDIWndTest, MaximizingAChildRefreshesTheParentAndMarksTheActiveChild) {
  MakeParent();
  auto* childProvider = Create<TsSkinProvider>(children[1]);
  Pump(20);
  provider->Painting().PaintAll();
  Internals(provider).MenuRows() = 3;
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  ASSERT_TRUE(IsZoomed(children[1]->Handle()));
  EXPECT_EQ(ActiveChildProvider(), childProvider);
  EXPECT_NE(Internals(provider).MenuRows(), 3) << "the parent's menu line was not measured again";

  Internals(provider).MenuRows() = 3;
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump(20);
  EXPECT_FALSE(IsZoomed(children[1]->Handle()));
  EXPECT_EQ(ActiveChildProvider(), nullptr);
  EXPECT_NE(Internals(provider).MenuRows(), 3);

  // A child provider that goes leaves no active-child pointer behind.
  SendMessageW(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump(20);
  EXPECT_EQ(ActiveChildProvider(), childProvider);
  Free(childProvider);
  EXPECT_EQ(ActiveChildProvider(), nullptr);
}

}  // namespace
}  // namespace qv::skin::test
