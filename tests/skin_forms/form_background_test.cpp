// The background of skinned forms on screen and in the provider's frame picture: a form
// placed inside another form shows that form's picture through its transparent section; a
// plain section paints only its frame band and border into the picture (the client is a
// colour), and the erase paints the size grip and the windowless children over it; the
// children and the adapted windows hear of a new client picture; a sizable form without
// frame shows its edge strips and client where the picture has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classes/publish.h"
#include "forms/provider/skin_provider.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "solid_skin.h"
#include "support/call_counter.h"
#include "support/import_hook.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

// Colours as the skin text stores them ($00BBGGRR).
constexpr uint32_t kFormColor = 0x00A05020;
constexpr uint32_t kFormHotColor = 0x00B06030;
constexpr uint32_t kEdgeColor = 0x00204080;   // the border image
constexpr uint32_t kGripColor = 0x0000C0C0;   // the size grip
constexpr uint32_t kCustomColor = 0x00336699;  // a form's own colour
constexpr uint32_t kLabelColor = 0x00C000C0;   // a windowless child

uint32_t Rgb(uint32_t BGR) { return qv_test::RgbOf(BGR); }

// Skin Name: a plain form section with a 4-pixel border image inside an 8-pixel frame, a
// 10 x 10 grip; with Gradient the form section is a vertical gradient instead (no border
// image), and section CHILDFORM is fully transparent.
void WriteSkin(const qv_test::TempDir& Dir, const std::string& Name, bool Gradient, bool Title) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\EDGE.BMP", 12, 12, [](int, int) { return kEdgeColor; });
  qv_test::WriteSolidBmp(folder + "\\GRIP.BMP", 10, 10, [](int, int) { return kGripColor; });
  std::string text = "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=8\r\nTITLEHEIGHT=30\r\nGRIPIMAGE=!GRIP.BMP!1!0!0\r\n";
  text += "[FORM]\r\nCOLOR=" + std::to_string(kFormColor) + "\r\nHOTCOLOR=" + std::to_string(kFormHotColor) +
          "\r\nSTATES=2\r\n";
  if (Gradient)
    text += "GRADIENTDATA=255;65280;100;0;0\r\nGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=255;65280;100;0;0\r\n"
            "HOTGRADIENTPERCENT=100\r\n";
  else
    text += "BORDERSMASK=!EDGE.BMP!1!0!0!4!4!4!4!0\r\n";
  if (Title) text += "[FORMTITLE]\r\nCOLOR=255\r\nHOTCOLOR=255\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n";
  text += "[CHILDFORM]\r\nCOLOR=65535\r\nTRANSPARENCY=100\r\nSTATES=1\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

// Skin Name: the form section is a corner gradient (five colours, four triangles) at 100 %.
constexpr uint32_t kCorners[5] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF, 0x00FFFF00};  // TL, centre, TR, BR, BL
void WriteCornerSkin(const qv_test::TempDir& Dir, const std::string& Name) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string data;
  for (uint32_t c : kCorners) data += std::to_string(c) + ";0;0;2;0;";
  const std::string text = "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=24\r\n"
                           "[FORM]\r\nCOLOR=16777215\r\nSTATES=1\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=" + data +
                           "\r\n[FORMTITLE]\r\nCOLOR=8421504\r\nSTATES=1\r\nFONTCOLOR=0\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

// The colour of the corner gradient over a W x H area at (X, Y), $00RRGGBB: each of the
// four triangles between the corners and the centre interpolates its three vertices.
uint32_t CornerGradientAt(int W, int H, double X, double Y) {
  struct V { double x, y; uint32_t c; };
  const V v[5] = {{0, 0, kCorners[0]}, {double(W / 2), double(H / 2), kCorners[1]}, {double(W), 0, kCorners[2]},
                  {double(W), double(H), kCorners[3]}, {0, double(H), kCorners[4]}};
  const int tri[4][3] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
  for (const auto& t : tri) {
    const V &a = v[t[0]], &b = v[t[1]], &c = v[t[2]];
    const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    const double la = ((b.y - c.y) * (X - c.x) + (c.x - b.x) * (Y - c.y)) / d;
    const double lb = ((c.y - a.y) * (X - c.x) + (a.x - c.x) * (Y - c.y)) / d;
    const double lc = 1 - la - lb;
    if (la < -1e-9 || lb < -1e-9 || lc < -1e-9) continue;
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {  // colour order: red in byte 0
      const auto ch = [&](uint32_t col) { return double((col >> (8 * k)) & 0xFF); };
      const int value = int(la * ch(a.c) + lb * ch(b.c) + lc * ch(c.c) + 0.5);
      out |= uint32_t(std::clamp(value, 0, 255)) << (8 * k);
    }
    return Rgb(out);
  }
  return 0xDEADBEEF;
}

void Pump(int Ms) { qv_test::PumpMessages(static_cast<DWORD>(Ms)); }

uint32_t CachePixel(TsSkinProvider* P, int X, int Y) {
  TBitmap* cache = P->SkinData()->CacheBmp.get();
  if (!cache || X < 0 || Y < 0 || X >= cache->Width() || Y >= cache->Height()) return 0xDEADBEEF;
  GdiFlush();
  return PixelViewOf(cache).At(X, Y) & 0xFFFFFF;
}

// A pixel of a window's DC (window coordinates), as $00RRGGBB.
uint32_t WindowPixel(HWND Wnd, int X, int Y) {
  HDC dc = GetWindowDC(Wnd);
  const COLORREF c = GetPixel(dc, X, Y);
  ReleaseDC(Wnd, dc);
  return Rgb(c);
}

// A windowless child of one colour.
class TSolidBlock : public TGraphicControl {
  QV_CLASS(TSolidBlock)
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(static_cast<TColor>(kLabelColor));
    RECT r{0, 0, Width(), Height()};
    Canvas()->FillRect(r);
  }
};
QV_SIMPLE_CLASS(TSolidBlock, TGraphicControl)

// A form without border style that can be sized by its edges.
class TSizableFrameless : public TForm {
  QV_CLASS(TSizableFrameless)
 public:
  using TForm::TForm;
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Style |= WS_THICKFRAME;
  }
};
QV_SIMPLE_CLASS(TSizableFrameless, TForm)

// Counts what the provider hands its control adapter.
int g_parentPainted = 0;
class TCountingAdapter : public IacCtrlAdapter {
 public:
  void ScanControls(TWinControl*) override {}
  bool CanHook(TWinControl*) override { return false; }
  void AttachControl(TWinControl*) override {}
  void BroadcastMessage(TMessage& m) override {
    if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_PARENTPAINTED) ++g_parentPainted;
  }
};
IacCtrlAdapter* NewCountingAdapter(TsSkinProvider*) { return new TCountingAdapter; }

struct TCornerCase;

class FormBackgroundTest : public ::testing::Test {
 protected:
  // Sizes a form of each case on the screen and compares its client area with a fresh paint.
  void CheckCornerPicturesFollowTheCorners(const std::vector<TCornerCase>& Cases);
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    WriteSkin(dir, "Plain", false, false);
    WriteSkin(dir, "Plain titled", false, true);
    WriteSkin(dir, "Gradient", true, true);
    WriteCornerSkin(dir, "Corners");
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
  }
  void TearDown() override {
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) Free(*it);
    manager->SetExtendedBorders(false);
    Free(manager);
    SkinnedForms().clear();
    ProviderFactories() = savedFactories;
  }
  template <typename T = TForm>
  T* NewForm(TFormBorderStyle Style, int X, int Y, int W, int H) {
    T* f = Create<T>(Application);
    forms.push_back(f);
    f->SetBorderStyle(Style);
    f->SetBorderIcons(biSystemMenu | biMinimize);
    f->SetBounds(X, Y, W, H);
    f->SetCaption("");
    return f;
  }
  TsSkinProvider* Skin(TForm* F) {
    F->HandleNeeded();
    return Create<TsSkinProvider>(F);
  }
  void Load(const char* Name) {
    manager->SetSkinName(Name);
    ASSERT_TRUE(manager->SkinReady());
  }
  static void Repaint(HWND Wnd) {
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(30);
  }

  qv_test::TempDir dir{"formbg"};
  TsSkinManager* manager = nullptr;
  std::vector<TForm*> forms;
  TacProviderFactories savedFactories = ProviderFactories();
};

TEST_F(FormBackgroundTest, ParentedFormShowsItsParentsPictureThroughItsSection) {
  Load("Gradient");
  TForm* outer = NewForm(bsSingle, 40, 40, 360, 300);
  TsSkinProvider* outerProvider = Skin(outer);
  outer->Show();
  TForm* inner = NewForm(bsNone, 30, 40, 200, 160);
  inner->SetParent(outer);
  inner->HandleNeeded();
  ASSERT_TRUE(GetWindowLongW(inner->Handle(), GWL_STYLE) & WS_CHILD);
  ASSERT_EQ(GetParent(inner->Handle()), outer->Handle());
  TsSkinProvider* innerProvider = Create<TsSkinProvider>(inner);
  innerProvider->SkinData()->SetSkinSection("CHILDFORM");
  inner->Show();
  Pump(150);
  SendMessageW(outer->Handle(), WM_NCACTIVATE, TRUE, 0);
  innerProvider->SkinData()->BgDirty = true;
  Repaint(outer->Handle());
  ASSERT_TRUE(innerProvider->SkinData()->ComplexBackground());
  const int ox = outerProvider->ClientOffsetX() + inner->Left();
  const int oy = outerProvider->ClientOffsetY() + inner->Top();
  // Rows far apart: the parent's gradient differs between them.
  for (int y : {2, 60, 150}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(CachePixel(innerProvider, 100, y), CachePixel(outerProvider, ox + 100, oy + y));
    EXPECT_EQ(WindowPixel(inner->Handle(), 100, y), CachePixel(outerProvider, ox + 100, oy + y));
  }
  EXPECT_NE(CachePixel(outerProvider, ox + 100, oy + 2), CachePixel(outerProvider, ox + 100, oy + 150));
}

TEST_F(FormBackgroundTest, PlainSectionPaintsItsFrameInTheFormsOwnColour) {
  // A form with a colour of its own: the frame band and the border strips inside the
  // border image take that colour, as the client does.
  struct Case {
    const char* What;
    bool BorderWindow;
  } cases[] = {{"own frame", false}, {"border window", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    manager->SetExtendedBorders(c.BorderWindow);
    Load("Plain");
    TForm* form = NewForm(bsSingle, 40, 40, 320, 220);
    TsSkinProvider* p = Skin(form);
    p->SkinData()->SetCustomColor(true);
    form->SetColor(static_cast<TColor>(kCustomColor));
    form->Show();
    Pump(150);
    if (c.BorderWindow) {
      p->Commands().SyncBorderWindow(true);
      Pump(50);
      ASSERT_NE(p->BorderForm(), nullptr);
    }
    SendMessageW(form->Handle(), WM_NCACTIVATE, TRUE, 0);
    p->SkinData()->BgDirty = true;
    Repaint(form->Handle());
    ASSERT_FALSE(p->SkinData()->ComplexBackground());
    const TacFrameLayout l = p->Geometry().FrameLayout();
    const TacRect s = l.ShadowMargins();
    const int midY = p->ClientOffsetY() + 60;
    // The border image at the outer edge, the form's colour between it and the client.
    EXPECT_EQ(CachePixel(p, s.Left + 1, midY), Rgb(kEdgeColor));
    if (l.OuterBorderWidth(true) > 5) EXPECT_EQ(CachePixel(p, s.Left + 5, midY), Rgb(kCustomColor));
    // No title section: the band under the caption is the form's colour too.
    EXPECT_EQ(CachePixel(p, Internals(p).TitleWidth() / 2, s.Top + p->CaptionHeight() / 2), Rgb(kCustomColor));
    EXPECT_EQ(WindowPixel(form->Handle(), p->ClientOffsetX() + 100, midY), Rgb(kCustomColor));
    if (c.BorderWindow) p->Commands().SyncBorderWindow(false);
    manager->SetExtendedBorders(false);
  }
}

TEST_F(FormBackgroundTest, EraseOfAPlainFormPaintsTheGripAndTheWindowlessChildren) {
  Load("Plain titled");
  TForm* form = NewForm(bsSizeable, 40, 40, 320, 240);
  TsSkinProvider* p = Skin(form);
  p->SetGripMode(gmRightBottom);
  auto* block = Create<TSolidBlock>(form);
  block->SetBounds(20, 20, 40, 30);
  block->SetParent(form);
  form->Show();
  Pump(150);
  SendMessageW(form->Handle(), WM_NCACTIVATE, TRUE, 0);
  ASSERT_FALSE(p->SkinData()->ComplexBackground());
  ASSERT_TRUE(Internals(p).GripVisible());
  HWND wnd = form->Handle();
  RECT client{};
  GetClientRect(wnd, &client);
  // The client blackened, then erased.
  HDC dc = GetDC(wnd);
  PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
  SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(wnd, dc);
  const int cx = p->ClientOffsetX(), cy = p->ClientOffsetY();
  // The grip sits in the client's bottom-right corner (10 x 10, one pixel off the frame).
  TBitmap* cache = p->SkinData()->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  const TacFrameLayout l = p->Geometry().FrameLayout();
  ASSERT_EQ(l.TitleWidth(), cache->Width());
  ASSERT_EQ(l.CacheHeight(), cache->Height());
  const POINT g = l.GripPosition(10, 10);
  EXPECT_EQ(WindowPixel(wnd, g.x + 5, g.y + 5), Rgb(kGripColor));
  EXPECT_EQ(WindowPixel(wnd, cx + 40, cy + 35), Rgb(kLabelColor));
  EXPECT_EQ(WindowPixel(wnd, cx + 150, cy + 100), Rgb(kFormHotColor));
  // Without the grip mode there is no grip.
  p->SetGripMode(gmNone);
  EXPECT_FALSE(Internals(p).GripVisible());
}

// A sized form's grip is seen at its new corner only, on the screen: the old place is drawn
// again when the form grows, the new one when it shrinks.
TEST_F(FormBackgroundTest, TheGripFollowsTheCornerWhenTheFormIsSized) {
  Load("Plain titled");
  TForm* form = NewForm(bsSizeable, 40, 40, 320, 240);
  TsSkinProvider* p = Skin(form);
  p->SetGripMode(gmRightBottom);
  form->Show();
  Pump(150);
  SetForegroundWindow(form->Handle());
  SendMessageW(form->Handle(), WM_NCACTIVATE, TRUE, 0);
  Repaint(form->Handle());
  ASSERT_TRUE(Internals(p).GripVisible());
  ASSERT_FALSE(p->SkinData()->ComplexBackground());
  HWND wnd = form->Handle();
  // The grip's centre on the screen (10 x 10 at the client's bottom-right corner).
  auto gripCentre = [&] {
    RECT c{};
    GetClientRect(wnd, &c);
    POINT pt{c.right - 5, c.bottom - 5};
    ClientToScreen(wnd, &pt);
    return pt;
  };
  auto onScreen = [](POINT pt) {
    HDC dc = GetDC(nullptr);
    const COLORREF px = GetPixel(dc, pt.x, pt.y);
    ReleaseDC(nullptr, dc);
    return Rgb(px);
  };
  const POINT first = gripCentre();
  ASSERT_EQ(onScreen(first), Rgb(kGripColor));
  // Grown: the old place shows the form again, the new corner the grip.
  form->SetBounds(40, 40, 380, 290);
  Pump(150);
  EXPECT_NE(onScreen(first), Rgb(kGripColor));
  EXPECT_EQ(onScreen(gripCentre()), Rgb(kGripColor));
  // Shrunk below the first size: the grip at the new corner.
  form->SetBounds(40, 40, 280, 200);
  Pump(150);
  EXPECT_EQ(onScreen(gripCentre()), Rgb(kGripColor));
}

// The rectangles handed to InvalidateRect for one window while the watch lives (the calls
// the provider makes; what the system invalidates itself is not seen).
class TInvalidationWatch {
 public:
  explicit TInvalidationWatch(HWND Wnd) : wnd_(Wnd) {
    Current() = this;
    Original() = hook_.Original<decltype(&InvalidateRect)>();
  }
  ~TInvalidationWatch() { Current() = nullptr; }
  bool Installed() const { return hook_.Installed(); }
  struct TCall {
    RECT Rect;
    bool Erase;
  };
  std::vector<TCall> Calls;
  bool Has(const RECT& R, bool Erase) const {
    return std::any_of(Calls.begin(), Calls.end(),
                       [&](const TCall& c) { return EqualRect(&c.Rect, &R) && c.Erase == Erase; });
  }

 private:
  static TInvalidationWatch*& Current() {
    static TInvalidationWatch* current = nullptr;
    return current;
  }
  static BOOL WINAPI Invalidated(HWND Wnd, const RECT* R, BOOL Erase) {
    TInvalidationWatch* w = Current();
    if (w && R && Wnd == w->wnd_) w->Calls.push_back({*R, Erase != FALSE});
    return Original()(Wnd, R, Erase);
  }
  static decltype(&InvalidateRect)& Original() {
    static decltype(&InvalidateRect) original = nullptr;
    return original;
  }
  HWND wnd_;
  qv_test::TImportHook hook_{"user32.dll", "InvalidateRect", reinterpret_cast<void*>(&Invalidated)};
};

// A size change invalidates the grip's corners whenever the grip is shown (grip mode, not
// maximised, a sizing frame), whatever border style gave the form its sizing frame: the
// old corner when the form grows, the new one when it shrinks. Without a grip shown no
// grip corner is invalidated.
TEST_F(FormBackgroundTest, SizeChangeInvalidatesTheGripCornersWhenTheGripIsShown) {
  Load("Plain titled");
  struct Case {
    const char* What;
    bool ThickFrameOwn;  // the sizing frame added by the form's own window style
    TFormBorderStyle Style;
    TsGripMode Grip;
    bool DropThickFrame;  // the sizing frame taken away after the handle was made
    bool Shown;
  };
  const Case cases[] = {
      {"sizeable border style", false, bsSizeable, gmRightBottom, false, true},
      {"single border style with a sizing frame", true, bsSingle, gmRightBottom, false, true},
      {"no border style with a sizing frame", true, bsNone, gmRightBottom, false, true},
      {"sizeable without grip mode", false, bsSizeable, gmNone, false, false},
      {"sizeable border style whose sizing frame was taken away", false, bsSizeable, gmRightBottom, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TForm* form = c.ThickFrameOwn ? NewForm<TSizableFrameless>(c.Style, 40, 40, 320, 240)
                                  : NewForm(c.Style, 40, 40, 320, 240);
    TsSkinProvider* p = Skin(form);
    p->SetGripMode(c.Grip);
    HWND wnd = form->Handle();
    if (c.DropThickFrame) {
      SetWindowLongW(wnd, GWL_STYLE, GetWindowLongW(wnd, GWL_STYLE) & ~WS_THICKFRAME);
      SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    form->Show();
    Pump(100);
    ASSERT_FALSE(p->SkinData()->ComplexBackground());
    ASSERT_EQ(Internals(p).GripVisible(), c.Shown);
    // The provider compares with the client of the last size change it saw.
    form->SetBounds(40, 40, 330, 250);
    Pump(50);
    auto corner = [&] {
      RECT r{};
      GetClientRect(wnd, &r);
      return RECT{r.right - 10, r.bottom - 10, r.right, r.bottom};
    };
    auto grips = [](const TInvalidationWatch& W) {
      return std::count_if(W.Calls.begin(), W.Calls.end(), [](const TInvalidationWatch::TCall& k) {
        return k.Rect.right - k.Rect.left == 10 && k.Rect.bottom - k.Rect.top == 10;
      });
    };
    {
      // Shrunk: the grip at the new corner, erased.
      TInvalidationWatch watch(wnd);
      ASSERT_TRUE(watch.Installed());
      form->SetBounds(40, 40, 280, 200);
      const RECT now = corner();
      if (c.Shown)
        EXPECT_TRUE(watch.Has(now, true));
      else
        EXPECT_EQ(grips(watch), 0);
    }
    Pump(50);
    {
      // Grown: the grip's old place.
      const RECT before = corner();
      TInvalidationWatch watch(wnd);
      form->SetBounds(40, 40, 360, 280);
      if (c.Shown)
        EXPECT_TRUE(watch.Has(before, true));
      else
        EXPECT_EQ(grips(watch), 0);
    }
    Pump(50);
  }
}

TEST_F(FormBackgroundTest, ClientPaintTellsTheAdapterAndPrintDoesNot) {
  ProviderFactories().CreateCtrlAdapter = &NewCountingAdapter;
  Load("Gradient");
  TForm* form = NewForm(bsSingle, 40, 40, 320, 220);
  TsSkinProvider* p = Skin(form);
  form->Show();
  Pump(150);
  if (!p->Adapter()) Internals(p).StartAdapter();
  ASSERT_NE(p->Adapter(), nullptr);
  ASSERT_TRUE(p->SkinData()->ComplexBackground());
  std::unique_ptr<TBitmap> bmp = NewBitmap32(form->Width(), form->Height());
  const struct {
    const char* What;
    std::function<void()> Act;
    bool Told;
  } steps[] = {
      {"paint", [&] { Repaint(form->Handle()); }, true},
      {"print", [&] {
         SendMessageW(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()),
                      PRF_NONCLIENT | PRF_CLIENT);
       }, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.What);
    g_parentPainted = 0;
    s.Act();
    if (s.Told)
      EXPECT_GT(g_parentPainted, 0);
    else
      EXPECT_EQ(g_parentPainted, 0);
  }
}

TEST_F(FormBackgroundTest, SizableFormWithoutFrameShowsThePictureWhereItLies) {
  Load("Gradient");
  auto* form = NewForm<TSizableFrameless>(bsNone, 40, 40, 300, 200);
  TsSkinProvider* p = Skin(form);
  form->Show();
  Pump(150);
  HWND wnd = form->Handle();
  ASSERT_TRUE(GetWindowLongW(wnd, GWL_STYLE) & WS_THICKFRAME);
  ASSERT_TRUE(Internals(p).PaintsEdgeStripsOnly());
  p->SkinData()->BgDirty = true;
  Repaint(wnd);
  RECT w{}, c{};
  GetWindowRect(wnd, &w);
  GetClientRect(wnd, &c);
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&c), 2);
  const int width = w.right - w.left, height = w.bottom - w.top;
  const int top = c.top - w.top;
  ASSERT_GT(top, 0);
  EXPECT_EQ(p->ClientOffsetY(), top);
  std::unique_ptr<TBitmap> print = NewBitmap32(width, height);
  SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(print->Canvas()->Handle()), PRF_NONCLIENT | PRF_CLIENT);
  GdiFlush();
  const PixelView printed = PixelViewOf(print.get());
  // Top edge, left and bottom edges and the client: each shows the picture's own pixel.
  const POINT points[] = {{width / 2, 0},     {width / 2, top - 1}, {1, height / 2},
                          {width / 2, height - 1}, {width / 2, top + 2}, {width / 2, height / 2}};
  for (const POINT& pt : points) {
    SCOPED_TRACE(std::to_string(pt.x) + "," + std::to_string(pt.y));
    EXPECT_EQ(WindowPixel(wnd, pt.x, pt.y), CachePixel(p, pt.x, pt.y));
    EXPECT_EQ(printed.At(pt.x, pt.y) & 0xFFFFFF, CachePixel(p, pt.x, pt.y));
  }
}

TEST_F(FormBackgroundTest, CornerGradientSectionFillsTheClientOnScreen) {
  Load("Corners");
  TForm* form = NewForm(bsSingle, 40, 40, 320, 240);
  TsSkinProvider* p = Skin(form);
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  Pump(150);
  Repaint(form->Handle());
  // The window as the screen shows it.
  RECT wr;
  GetWindowRect(form->Handle(), &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  std::unique_ptr<TBitmap> shot = NewBitmap32(w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, w, h, screen, wr.left, wr.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  const PixelView v = PixelViewOf(shot.get());
  // The gradient covers the form's picture; points of the client near each corner, near the
  // centre and between them show it.
  const int cx = p->ClientOffsetX(), cy = p->ClientOffsetY();
  const int cw = form->ClientWidth(), ch = form->ClientHeight();
  ASSERT_GT(cw, 100);
  ASSERT_GT(ch, 100);
  const TacFrameLayout l = p->Geometry().FrameLayout();
  const TacRect sm = l.ShadowMargins();
  const int gw = w + sm.Left + sm.Right, gh = h + sm.Top + sm.Bottom;  // the form's picture
  int white = 0;
  for (int fy : {3, 25, 50, 75, 97})
    for (int fx : {3, 25, 50, 75, 97}) {
      const int x = cx + (cw - 1) * fx / 100, y = cy + (ch - 1) * fy / 100;
      SCOPED_TRACE(testing::Message() << "window point " << x << "," << y);
      const uint32_t got = v.At(x, y) & 0xFFFFFF;
      if (got == 0xFFFFFF) ++white;
      const uint32_t want = CornerGradientAt(gw, gh, x + sm.Left + 0.5, y + sm.Top + 0.5);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(int((got >> (8 * k)) & 0xFF), int((want >> (8 * k)) & 0xFF), 8) << std::hex << got << " " << want;
    }
  EXPECT_EQ(white, 0);
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// The children's questions to a form are answered once for the paint in progress: a second
// child asking the same is answered without a message. Whatever may change the answer (the
// size, the skin, the active state, the background, an animation) and the end of the paint
// cycle (the next message the application's loop takes) drop it: the next question reaches
// the form again and gets what the form answers now.
TEST_F(FormBackgroundTest, TheFormsAnswersAreKeptForOnePaintCycleAndDroppedOnEachChange) {
  Load("Gradient");
  TForm* form = NewForm(bsSizeable, 40, 40, 300, 240);
  TsSkinProvider* provider = Skin(form);
  form->Show();
  Pump(50);
  const HWND wnd = form->Handle();
  struct TAsked {
    TacBgRequest Bg{};
    LRESULT Preparing = 0;
    LRESULT Partly = 0;
    int32_t Section = -1;
    int Sent = 0;
  };
  auto ask = [&] {
    TAsked a;
    qv_test::TCallCounter count(SM_ALPHACMD);
    SendAlphaCmd(wnd, AC_GETBGINFO, reinterpret_cast<LPARAM>(&a.Bg));
    a.Preparing = SendAlphaCmd(wnd, AC_QUERYPREPARING, 0);
    a.Partly = SendAlphaCmd(wnd, AC_QUERYPARTLYCOVERED, 0);
    TacSectionInfo info;
    SendAlphaCmd(wnd, AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
    a.Section = info.SectionIndex;
    a.Sent = count.AlphaTotal();
    return a;
  };
  struct TChange {
    const char* What;
    std::function<void()> Apply;
    std::function<void()> Undo = [] {};
  };
  const TChange changes[] = {
      {"size", [&] { form->SetBounds(40, 40, 340, 260); }},
      {"active state", [&] { SendMessageA(wnd, WM_NCACTIVATE, FALSE, 0); }},
      {"skin", [&] { manager->SetSkinName("Plain titled"); }},
      {"background", [&] { provider->SkinData()->BgDirty = true; }},
      {"animation", [&] { AnimationInProgress = !AnimationInProgress; }},
      // Written on the form's data without any message to the form.
      {"held back", [&] { provider->SkinData()->Hold(kHoldParent); },
       [&] { provider->SkinData()->ReleaseHold(); }},
      {"skin section", [&] { provider->SkinData()->SetSkinSection("CHECKBOX"); },
       [&] { provider->SkinData()->SetSkinSection("FORM"); }},
      {"partly covered", [&] { provider->SkinData()->PartlyCovered = !provider->SkinData()->PartlyCovered; },
       [&] { provider->SkinData()->PartlyCovered = !provider->SkinData()->PartlyCovered; }},
      {"manager reload", [&] { manager->SetHueOffset(90); }, [&] { manager->SetHueOffset(0); }},
      {"end of the paint cycle", [&] {
         PostMessageA(wnd, WM_NULL, 0, 0);
         Application->ProcessMessages();
       }},
  };
  for (const TChange& c : changes) {
    SCOPED_TRACE(c.What);
    // Painted: a form still preparing its picture is asked every time.
    Repaint(wnd);
    ask();
    EXPECT_EQ(ask().Sent, 0) << "the second child is answered from what the first was told";
    c.Apply();
    const TAsked after = ask();
    EXPECT_EQ(after.Sent, 4) << "each question reaches the form again";
    // What the form answers now, asked past the kept answers.
    TacBgRequest bg{};
    SendOwnMessage(wnd, SM_ALPHACMD, AlphaWParam(AC_GETBGINFO), reinterpret_cast<LPARAM>(&bg));
    EXPECT_EQ(after.Bg.Kind, bg.Kind);
    EXPECT_EQ(after.Bg.Bmp, bg.Bmp);
    EXPECT_EQ(after.Bg.Color, bg.Color);
    EXPECT_EQ(after.Bg.OffsetX, bg.OffsetX);
    EXPECT_EQ(after.Bg.OffsetY, bg.OffsetY);
    EXPECT_EQ(after.Preparing, SendOwnMessage(wnd, SM_ALPHACMD, AlphaWParam(AC_QUERYPREPARING), 0));
    TacSectionInfo info;
    SendOwnMessage(wnd, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(after.Section, info.SectionIndex);
    EXPECT_EQ(ask().Partly, SendOwnMessage(wnd, SM_ALPHACMD, AlphaWParam(AC_QUERYPARTLYCOVERED), 0));
    c.Undo();
  }
  AnimationInProgress = false;
  // A question that asks the form to paint is never answered from what is kept.
  ask();
  TacBgRequest painting{};
  painting.PaintToDC = true;
  qv_test::TCallCounter count(SM_ALPHACMD);
  SendAlphaCmd(wnd, AC_GETBGINFO, reinterpret_cast<LPARAM>(&painting));
  EXPECT_EQ(count.AlphaReceivedOf(AC_GETBGINFO), 1);
}

// The form's own procedure, behind its provider: on kAsk it asks the form a child's
// question twice, as two children painting inside one of the form's messages would.
class TAskingProc : public TObject {
 public:
  static constexpr UINT kAsk = WM_APP + 0x3A;
  HWND Wnd = nullptr;
  TWndMethod Next;
  void Proc(TMessage& Message) {
    if (Message.Msg != kAsk) {
      Next(Message);
      return;
    }
    SendAlphaCmd(Wnd, AC_QUERYPARTLYCOVERED, 0);
    SendAlphaCmd(Wnd, AC_QUERYPARTLYCOVERED, 0);
    Message.Result = 0;
  }
};

// The side steps around each message of a form: answers kept while the form handles a
// message go when it ends (the message may have changed them after they were kept); the
// children's colour questions leave the kept answers alone, every other message drops them.
TEST_F(FormBackgroundTest, TheFormsKeptAnswersGoAfterEachMessageButAColourQuestion) {
  Load("Gradient");
  TForm* form = NewForm(bsSizeable, 40, 40, 300, 240);
  TAskingProc asking;
  asking.Next = form->WindowProc;
  form->WindowProc = TWndMethod(&asking, &TAskingProc::Proc);
  Skin(form);
  form->Show();
  Pump(50);
  const HWND wnd = form->Handle();
  asking.Wnd = wnd;
  auto reached = [&] {
    qv_test::TCallCounter count(SM_ALPHACMD);
    SendAlphaCmd(wnd, AC_QUERYPARTLYCOVERED, 0);
    return count.AlphaReceivedOf(AC_QUERYPARTLYCOVERED);
  };

  {
    qv_test::TCallCounter count(SM_ALPHACMD);
    SendMessageW(wnd, TAskingProc::kAsk, 0, 0);
    EXPECT_EQ(count.AlphaReceivedOf(AC_QUERYPARTLYCOVERED), 1)
        << "inside the message the second question is answered from the first";
  }
  EXPECT_EQ(reached(), 1) << "what was kept inside the message went with it";

  HDC dc = GetDC(wnd);
  struct TCase {
    const char* What;
    UINT Msg;
    WPARAM WParam;
    bool Kept;
  };
  const TCase cases[] = {
      {"WM_CTLCOLORSTATIC", WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), true},
      {"WM_CTLCOLOREDIT", WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), true},
      {"WM_CTLCOLORMSGBOX", WM_CTLCOLORMSGBOX, reinterpret_cast<WPARAM>(dc), true},
      {"WM_NULL", WM_NULL, 0, false},
      {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    reached();
    EXPECT_EQ(reached(), 0) << "kept";
    SendMessageW(wnd, c.Msg, c.WParam, 0);
    EXPECT_EQ(reached(), c.Kept ? 0 : 1);
  }
  ReleaseDC(wnd, dc);
  // The procedure behind the provider lives no longer than the form.
  forms.pop_back();
  Free(form);
}

}  // namespace
}  // namespace qv::skin

namespace qv::skin {
namespace {

// Skin Name: the form section a vertical gradient with a 60 x 60 top-right corner picture of
// kTopRightColor and a bottom-right one of kBottomRightColor, reaching from the frame into the
// client area (with a plain section too: Plain).
constexpr uint32_t kTopRightColor = 0x000080FF;
constexpr uint32_t kBottomRightColor = 0x00FF8000;
void WriteCornerPictureSkin(const qv_test::TempDir& Dir, const std::string& Name, bool Plain) {
  const std::string folder = Dir.File(Name);
  CreateDirectoryA(folder.c_str(), nullptr);
  qv_test::WriteSolidBmp(folder + "\\TR.BMP", 60, 60, [](int, int) { return kTopRightColor; });
  qv_test::WriteSolidBmp(folder + "\\BR.BMP", 60, 60, [](int, int) { return kBottomRightColor; });
  std::string text = "[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=8\r\nTITLEHEIGHT=30\r\n";
  text += "[FORM]\r\nCOLOR=" + std::to_string(kFormColor) + "\r\nHOTCOLOR=" + std::to_string(kFormHotColor) +
          "\r\nSTATES=2\r\nIMGTOPRIGHT=!TR.BMP!1!0!0\r\nIMGBTMRIGHT=!BR.BMP!1!0!0\r\n";
  if (!Plain)
    text += "GRADIENTDATA=255;65280;100;0;0\r\nGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=255;65280;100;0;0\r\n"
            "HOTGRADIENTPERCENT=100\r\n";
  text += "[FORMTITLE]\r\nCOLOR=255\r\nHOTCOLOR=255\r\nFONTCOLOR=0\r\nHOTFONTCOLOR=0\r\nSTATES=2\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

// A form whose window class leaves the redraw on sizing out: the system invalidates only what
// a size change uncovers.
class TNoSizeRedrawForm : public TForm {
  QV_CLASS(TNoSizeRedrawForm)
 public:
  using TForm::TForm;
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
  }
};
QV_SIMPLE_CLASS(TNoSizeRedrawForm, TForm)

// The client area as the screen shows it, row by row ($00RRGGBB).
std::vector<uint32_t> ClientOnScreen(HWND Wnd) {
  RECT c{};
  GetClientRect(Wnd, &c);
  POINT at{0, 0};
  ClientToScreen(Wnd, &at);
  std::unique_ptr<TBitmap> shot = NewBitmap32(c.right, c.bottom);
  HDC screen = GetDC(nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, c.right, c.bottom, screen, at.x, at.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  const PixelView v = PixelViewOf(shot.get());
  std::vector<uint32_t> pixels;
  for (int y = 0; y < v.Height; ++y)
    for (int x = 0; x < v.Width; ++x) pixels.push_back(v.At(x, y) & 0xFFFFFF);
  return pixels;
}

struct TCornerCase {
  const char* What;
  const char* Skin;
  bool SkinFrame;
  bool SizeRedraw;  // the window class redraws the whole window on sizing
};

void FormBackgroundTest::CheckCornerPicturesFollowTheCorners(const std::vector<TCornerCase>& Cases) {
  WriteCornerPictureSkin(dir, "Corner pictures", false);
  WriteCornerPictureSkin(dir, "Plain corner pictures", true);
  for (const TCornerCase& c : Cases) {
    SCOPED_TRACE(c.What);
    Load(c.Skin);
    TForm* form = c.SizeRedraw ? NewForm(bsSizeable, 40, 40, 320, 240)
                               : NewForm<TNoSizeRedrawForm>(bsSizeable, 40, 40, 320, 240);
    TsSkinProvider* p = Skin(form);
    p->SetDrawNonClientArea(c.SkinFrame);
    form->Show();
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(150);
    HWND wnd = form->Handle();
    SetForegroundWindow(wnd);
    Repaint(wnd);
    const struct {
      const char* What;
      int W, H;
    } steps[] = {{"grown", 380, 290}, {"shrunk", 280, 200}, {"grown in width only", 360, 200},
                 {"shrunk in height only", 360, 170}};
    for (const auto& s : steps) {
      SCOPED_TRACE(s.What);
      form->SetBounds(40, 40, s.W, s.H);
      Pump(150);
      const std::vector<uint32_t> sized = ClientOnScreen(wnd);
      Repaint(wnd);
      const std::vector<uint32_t> fresh = ClientOnScreen(wnd);
      ASSERT_EQ(sized.size(), fresh.size());
      RECT cr{};
      GetClientRect(wnd, &cr);
      size_t differ = 0, first = 0;
      for (size_t i = 0; i < sized.size(); ++i)
        if (sized[i] != fresh[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at " << first % cr.right << "," << first / cr.right << ": " << std::hex
                            << sized[first] << " instead of " << fresh[first];
      if (c.SkinFrame && std::string(c.Skin) == "Corner pictures") {
        // The pictures reach into the client area: the comparison sees them.
        EXPECT_EQ(fresh[size_t(2) * cr.right + cr.right - 3], Rgb(kTopRightColor));
        EXPECT_EQ(fresh[size_t(cr.bottom - 3) * cr.right + cr.right - 3], Rgb(kBottomRightColor));
      }
    }
    Free(form);
    forms.pop_back();
  }
}

// A sized form shows its corner pictures where a fresh paint puts them, on the screen: the
// client area after the size change equals the client area painted anew, when the form grows
// and when it shrinks, for a section with a picture (gradient) and for a plain one. The
// skinned frame paints the whole client again after a size change, also when the window
// class does not ask the system to.
TEST_F(FormBackgroundTest, TheCornerPicturesFollowTheCornersWhenTheFormIsSized) {
  CheckCornerPicturesFollowTheCorners({
      {"gradient, skinned frame", "Corner pictures", true, true},
      {"plain, skinned frame", "Plain corner pictures", true, true},
      {"plain, system frame", "Plain corner pictures", false, true},
      {"gradient, skinned frame, no redraw on sizing", "Corner pictures", true, false},
  });
}

// So also with the frame drawn by the system (DrawNonClientArea off) and a section with a
// picture: the client does not keep the picture made for the previous size (the old gradient,
// the top-right picture at its old place).
TEST_F(FormBackgroundTest, TheCornerPicturesFollowTheCornersUnderTheSystemFrame) {
  CheckCornerPicturesFollowTheCorners({
      {"gradient, system frame", "Corner pictures", false, true},
      {"gradient, system frame, no redraw on sizing", "Corner pictures", false, false},
  });
}

}  // namespace
}  // namespace qv::skin
