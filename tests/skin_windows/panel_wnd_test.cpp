// The panel adapters: the section a panel takes from its bevels, its caption always
// centred, the panels of system dialogs and the transparent child dialogs.
#include "windows/controls/statics/panel_wnd.h"

#include <gtest/gtest.h>

#include "classes/publish.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gui/forms/forms.h"
#include "gui/statics/panel.h"
#include "skin_windows/container_skin_fixture.h"

namespace qv::skin::test {
namespace {

// A panel of another component set: it publishes a BorderStyle too.
class TBorderPanel : public TCustomPanel {
  QV_CLASS(TBorderPanel)
 public:
  using TCustomPanel::TCustomPanel;
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v) { borderStyle_ = v; }

 private:
  // Holds the ordinal of the published enum: 0 is bsNone and 1 is bsSingle, in the order of
  // kBorderStyleNames.
  int borderStyle_ = 0;
};
const std::vector<std::string> kBorderStyleNames{"bsNone", "bsSingle"};
// Publishing the property is what sets this panel apart from a plain TPanel: the section tests
// below vary it through the setter and expect the adapter to take it into account.
QV_BEGIN_CLASS(TBorderPanel, TCustomPanel)
  p.Enum("BorderStyle", kBorderStyleNames, &TBorderPanel::BorderStyle, &TBorderPanel::SetBorderStyle);
QV_END_CLASS

class PanelWndTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    form = Create<TForm>(Application);
    form->SetBounds(60, 60, 360, 260);
    form->HandleNeeded();
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  }
  void TearDown() override {
    // The adapter comes off first, while its window and its skin data still exist. The data goes
    // next, and the form that carries the panels goes last.
    Release();
    for (TsCommonData* d : data) delete d;
    data.clear();
    if (form) Free(form);
    form = nullptr;
    ContainerTest::TearDown();
  }
  template <class T>
  T* AddPanel(TWinControl* parent, int x, int y, int w, int h) {
    T* p = Create<T>(form);
    p->SetParent(parent);
    p->SetBounds(x, y, w, h);
    // The window must exist before Adapt is given p->Handle().
    p->HandleNeeded();
    return p;
  }
  // The skin data a skinned form's control adapter gives its items.
  TsCommonData* DataFor(TControl* c) {
    // The fixture owns the data and deletes it in TearDown, so a test may still read d after
    // Release has taken the adapter off.
    auto* d = new TsCommonData(nullptr, true);
    d->SetSkinManager(manager);
    d->OwnerControl = c;
    d->OwnerObject = c;
    data.push_back(d);
    return d;
  }
  // Puts an adapter of type A on the window and remembers it for Release. Just one adapter is
  // remembered, so a test that adapts several windows calls Release between them. An empty section
  // lets the adapter choose one itself.
  template <class A>
  A* Adapt(HWND wnd, TsCommonData* d, const std::string& section) {
    A* a = Create<A>(wnd, d, manager, section, true);
    adapter = a;
    adapted = wnd;
    return a;
  }
  // Takes the remembered adapter off its window. The pointer is cleared first and a null one
  // returns at once, so TearDown can call this again after a test has already done so.
  void Release() {
    if (!adapter) return;
    TacMainWnd* a = adapter;
    adapter = nullptr;
    UnsubclassWnd(adapted, true, false, a);
  }

  TForm* form = nullptr;
  std::vector<TsCommonData*> data;
  TacMainWnd* adapter = nullptr;
  HWND adapted = nullptr;
};

TEST_F(PanelWndTest, SectionFollowsTheBevelsAndTheBorder) {
  struct Case {
    TPanelBevel Outer, Inner;
    int BorderStyle;
    const char* Section;
  };
  // In these rows a lowered or raised outer bevel decides: with the opposite inner bevel it gives
  // GROUPBOX, otherwise PANEL_LOW or PANEL, whatever the border. With bvNone or bvSpace outside,
  // the rows with border 0 give CHECKBOX and the one with border 1 gives PANEL_LOW.
  const Case cases[] = {
      {bvLowered, bvRaised, 0, "GROUPBOX"}, {bvLowered, bvNone, 0, "PANEL_LOW"}, {bvLowered, bvLowered, 1, "PANEL_LOW"},
      {bvRaised, bvLowered, 0, "GROUPBOX"}, {bvRaised, bvNone, 1, "PANEL"},      {bvRaised, bvRaised, 0, "PANEL"},
      {bvNone, bvNone, 0, "CHECKBOX"},      {bvNone, bvRaised, 1, "PANEL_LOW"},  {bvSpace, bvNone, 0, "CHECKBOX"},
  };
  for (const Case& c : cases) {
    auto* p = AddPanel<TBorderPanel>(form, 10, 10, 150, 60);
    p->SetBevelOuter(c.Outer);
    p->SetBevelInner(c.Inner);
    p->SetBorderStyle(c.BorderStyle);
    TsCommonData* d = DataFor(p);
    // The section is chosen while the adapter is made, so the bevels and the border have to be set
    // before this call.
    Adapt<TacPanelWnd>(p->Handle(), d, "");
    EXPECT_EQ(d->SkinSection(), c.Section) << c.Outer << "/" << c.Inner << "/" << c.BorderStyle;
    // The adapter has to leave the window before Free takes the panel away, and the next round
    // needs the slot empty.
    Release();
    Free(p);
  }
}

TEST_F(PanelWndTest, PanelWithoutBorderStyleCountsAsBorderless) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 150, 60);
  // With the outer bevel off the border is what counts. TPanel is not given a BorderStyle here,
  // and the result must match the border 0 rows of the table above.
  p->SetBevelOuter(bvNone);
  TsCommonData* d = DataFor(p);
  Adapt<TacPanelWnd>(p->Handle(), d, "");
  EXPECT_EQ(d->SkinSection(), "CHECKBOX");
}

TEST_F(PanelWndTest, GivenSectionIsKept) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 150, 60);
  TsCommonData* d = DataFor(p);
  // A section that is not empty wins over the one the bevels would give.
  Adapt<TacPanelWnd>(p->Handle(), d, "GROUPBOX");
  EXPECT_EQ(d->SkinSection(), "GROUPBOX");
}

TEST_F(PanelWndTest, CaptionIsCentredWhateverTheAlignment) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 200, 50);
  TsCommonData* d = DataFor(p);
  auto* a = Adapt<TacPanelWnd>(p->Handle(), d, "");
  // The cache is painted once before there is a caption, to serve as the reference picture. It is
  // copied because the later PrepareCache calls paint the cache anew.
  a->PrepareCache();
  auto plain = NewBitmap32(200, 50);
  BitBlt(plain->Canvas()->Handle(), 0, 0, 200, 50, d->CacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);

  p->SetCaption("Mitte");
  int centres[3] = {};
  const TAlignment aligns[] = {taLeftJustify, taRightJustify, taCenter};
  for (int k = 0; k < 3; ++k) {
    p->SetAlignment(aligns[k]);
    a->PrepareCache();
    // An empty span to start with: the first differing pixel replaces both ends. If no pixel
    // differs, maxX stays -1 and the assertion below stops the test.
    int minX = 200, maxX = -1;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 200; ++x)
        if (PixelAt(d->CacheBmp.get(), x, y) != PixelAt(plain.get(), x, y)) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
    ASSERT_GE(maxX, 0) << "no caption painted";
    centres[k] = (minX + maxX) / 2;
    // The middle of the changed columns stands for the caption's centre. Columns 84 to 115, say,
    // give (84 + 115) / 2 = 99, within 3 of the panel's middle at 100. The tolerance leaves room
    // for the uneven edges of the glyphs.
    EXPECT_NEAR(centres[k], 100, 3) << aligns[k];
  }
  // Left and right alignment must agree to the pixel, as the tolerance above could hide a small
  // shift.
  EXPECT_EQ(centres[0], centres[1]);
}

TEST_F(PanelWndTest, EraseCopiesTheSkinAroundOpaqueChildren) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 200, 100);
  p->SetBevelOuter(bvRaised);
  auto* inner = AddPanel<TPanel>(p, 50, 20, 60, 40);
  TsCommonData* d = DataFor(p);
  Adapt<TacPanelWnd>(p->Handle(), d, "");
  auto b = Erased(p->Handle());
  // The child covers 50..109 by 20..59, so (20, 80) lies on the panel itself and (70, 40) lies
  // inside the child.
  EXPECT_EQ(PixelAt(b.get(), 20, 80), kPanelFill);
  // The child keeps its own painting: the erase did not touch it.
  EXPECT_EQ(PixelAt(b.get(), 70, 40), RGB(255, 255, 255));
  (void)inner;
}

TEST_F(PanelWndTest, AnEraseWithoutADcPaintsTheClientAreaOnTheWindow) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 200, 100);
  p->SetBevelOuter(bvRaised);
  p->SetCaption("Mitte");
  HWND w = p->Handle();
  // A frame of two pixels around the client area.
  SetWindowLongPtrA(w, GWL_EXSTYLE, GetWindowLongPtrA(w, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  // A changed frame style takes effect on the client area only after SWP_FRAMECHANGED makes the
  // system compute the frame again. The width then drops from 200 to 200 - 2 * 2 = 196.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT cr{};
  GetClientRect(w, &cr);
  ASSERT_EQ(cr.right, 196);
  TsCommonData* d = DataFor(p);
  Adapt<TacPanelWnd>(w, d, "");
  // The form is shown and updated before the screen is blackened, so that paints still pending do
  // not mix with the erase under test.
  form->Show();
  UpdateWindow(form->Handle());
  ASSERT_TRUE(IsWindowVisible(w));
  HDC screen = GetDC(w);
  // Black wipes out earlier painting: whatever matches the cache afterwards was drawn by the
  // erase.
  PatBlt(screen, 0, 0, cr.right, cr.bottom, BLACKNESS);
  // A zero wParam means no device context is passed, so the adapter has to get one for the window
  // itself.
  SendMessageA(w, WM_ERASEBKGND, 0, 0);
  ASSERT_TRUE(d->CacheBmp);
  // The client area shows the cache's inner part, caption included, in place.
  HDC cache = d->CacheBmp->Canvas()->Handle();
  int differs = 0, checked = 0;
  // The cache is measured from the window's corner and the screen DC from the client area's, so
  // client pixel (0, 0) is compared with cache pixel (2, 2). Every second pixel in both directions
  // is enough; the mask keeps just the three colour bytes.
  for (int y = 0; y < cr.bottom; y += 2)
    for (int x = 0; x < cr.right; x += 2, ++checked)
      differs += (GetPixel(screen, x, y) & 0xFFFFFF) != (GetPixel(cache, x + 2, y + 2) & 0xFFFFFF);
  ReleaseDC(w, screen);
  EXPECT_EQ(differs, 0) << "of " << checked;
}

TEST_F(PanelWndTest, NonContainerIsLeftToItsOwnProcedure) {
  auto* p = AddPanel<TPanel>(form, 10, 10, 200, 100);
  // Without csAcceptsControls the panel is no container, and the erase must not bring the skin's
  // panel fill.
  p->SetControlStyle(p->ControlStyle() & ~csAcceptsControls);
  TsCommonData* d = DataFor(p);
  Adapt<TacPanelWnd>(p->Handle(), d, "");
  auto b = Erased(p->Handle());
  EXPECT_NE(PixelAt(b.get(), 20, 80), kPanelFill);
}

TEST_F(PanelWndTest, DialogPanelSectionAndColour) {
  struct Case {
    const char* Name;
    const char* Expected;
  };
  // Both panels start red, so that a colour set by the adapter shows. The raw window has no
  // control behind it, which is why its PanelControl is expected to be null.
  auto* plain = AddPanel<TPanel>(form, 10, 10, 150, 60);
  plain->SetColor(clRed);
  auto* other = AddPanel<TBorderPanel>(form, 10, 80, 150, 60);
  other->SetColor(clRed);
  HWND raw = CreateWindowExA(0, PlainClassName(), "", WS_CHILD | WS_VISIBLE, 10, 150, 100, 40, form->Handle(),
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  struct Target {
    HWND Wnd;
    TWinControl* Control;
    const char* Section;
  };
  const Target targets[] = {{plain->Handle(), plain, "CHECKBOX"}, {other->Handle(), other, "GROUPBOX"},
                            {raw, nullptr, "GROUPBOX"}};
  for (const Target& t : targets) {
    // No skin data is passed in, so the section is read from the adapter's own SkinData.
    auto* a = Adapt<TacDlgPanelWnd>(t.Wnd, nullptr, "EDIT");  // the given section is replaced
    EXPECT_EQ(a->SkinData->SkinSection(), t.Section);
    EXPECT_EQ(a->PanelControl, t.Control);
    Release();
  }
  // Only the plain TPanel takes the skin's global colour; the other panel class stays red.
  EXPECT_EQ(plain->Color(), manager->GetGlobalColor());
  EXPECT_EQ(other->Color(), clRed);
}

TEST_F(PanelWndTest, DialogPanelKeepsTheGlobalColourAndGivesBtnFaceOnThemeChange) {
  auto* plain = AddPanel<TPanel>(form, 10, 10, 150, 60);
  auto* a = Adapt<TacDlgPanelWnd>(plain->Handle(), nullptr, "");
  // The colour is changed behind the adapter's back, and the next WM_PAINT must restore the global
  // one. After a theme change the panel holds clBtnFace until SetSkinParams applies the skin
  // again.
  plain->SetColor(clRed);
  SendMessageA(plain->Handle(), WM_PAINT, 0, 0);
  EXPECT_EQ(plain->Color(), manager->GetGlobalColor());
  SendMessageA(plain->Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(plain->Color(), clBtnFace);
  a->SetSkinParams();
  EXPECT_EQ(plain->Color(), manager->GetGlobalColor());
}

TEST_F(PanelWndTest, DialogPanelInteriorIsTheSkinsSection) {
  auto* plain = AddPanel<TPanel>(form, 10, 10, 150, 60);
  Adapt<TacDlgPanelWnd>(plain->Handle(), nullptr, "");
  auto b = NewBitmap32(150, 60);
  // WM_PRINT with PRF_CLIENT draws the client area into the bitmap. One point near the corner and
  // one in the middle show that the fill covers the interior.
  SendMessageA(plain->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(b->Canvas()->Handle()), PRF_CLIENT);
  EXPECT_EQ(PixelAt(b.get(), 2, 2), kCheckBoxFill);
  EXPECT_EQ(PixelAt(b.get(), 75, 30), kCheckBoxFill);
}

TEST_F(PanelWndTest, TransparentPanelPaintsTheParentsBackgroundAroundItsChildren) {
  // The parent: a dialog panel of the skin's "GROUPBOX".
  HWND host = CreateWindowExA(0, PlainClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, top, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // Adapt remembers one adapter, and that slot is needed for the sheet, so this one is kept by
  // hand and removed at the end of the test.
  TacMainWnd* hostAdapter = Create<TacDlgPanelWnd>(host, nullptr, manager, "", true);
  HWND sheet = CreateWindowExA(0, PlainClassName(), "", WS_CHILD | WS_VISIBLE, 20, 20, 200, 120, host, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 50, 40, 60, 30, sheet, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(button);
  Adapt<TacTransPanelWnd>(sheet, nullptr, "");
  // The count is compared before and after, since messages sent while the windows were set up may
  // already be in the log.
  const int before = OriginalCount(WM_ERASEBKGND);
  auto b = Erased(sheet);
  EXPECT_EQ(OriginalCount(WM_ERASEBKGND), before) << "the erase went on to the window's own procedure";
  EXPECT_EQ(PixelAt(b.get(), 5, 5), kGroupBoxFill);
  EXPECT_EQ(PixelAt(b.get(), 190, 110), kGroupBoxFill);
  EXPECT_EQ(PixelAt(b.get(), 70, 50), RGB(255, 255, 255));  // under the button: left alone
  // The erase validates the window: the dialog's own paint does not follow.
  InvalidateRect(sheet, nullptr, FALSE);
  Erased(sheet);
  // GetUpdateRect returns zero when nothing is left to paint.
  EXPECT_FALSE(GetUpdateRect(sheet, nullptr, FALSE));
  // The sheet's adapter goes before that of the host, whose background it paints.
  Release();
  UnsubclassWnd(host, true, false, hostAdapter);
}

}  // namespace
}  // namespace qv::skin::test
