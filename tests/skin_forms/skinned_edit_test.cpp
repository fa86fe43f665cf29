#include "forms/controls/skinned_edit.h"

#include <gtest/gtest.h>

#include "forms/controls/skinned_combo_box.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/dc_fills.h"
#include "skinned_controls_fixture.h"

namespace qv::skin {
namespace {

using namespace test_controls;

class EditTest : public SkinnedControlTest {
 protected:
  TsEdit* AddEdit(int l = 10, int t = 10, int w = 120, int h = 21) {
    auto* e = Create<TsEdit>(form);
    e->SetBounds(l, t, w, h);
    e->SetParent(form);
    e->HandleNeeded();
    return e;
  }
  static TBitmap* Cache(TsEdit* e) { return e->SkinData()->CacheBmp.get(); }
  // An edit without Ctl3D on the shown form, its frame painted.
  TsEdit* ShownFlatEdit() {
    TsEdit* e = AddEdit(10, 10, 120, 21);
    e->SetCtl3D(false);
    e->RecreateWnd();
    e->HandleNeeded();
    form->Show();
    Pump();
    RedrawWindow(e->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    return e;
  }
  // The screen's pixel at (x, y) of the edit's window.
  static COLORREF OnScreen(TsEdit* e, int x, int y) {
    RECT w{};
    GetWindowRect(e->Handle(), &w);
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, w.left + x, w.top + y);
    ReleaseDC(nullptr, dc);
    return c;
  }
};

TEST_F(EditTest, CreatedSkinnedWithItsSectionAndDefaults) {
  TsEdit* e = AddEdit();
  EXPECT_EQ(e->SkinData()->KindCode, kKindEdit);
  EXPECT_EQ(e->SkinData()->SkinSection(), "EDIT");
  EXPECT_TRUE(e->SkinData()->Skinned());
  EXPECT_EQ(e->DisabledKind(), SetOf(dkBlended));
  ASSERT_NE(Cache(e), nullptr);
}

// The cache frame in each state: the border pixels carry the state's frame colour, the
// inside the section's colour.
TEST_F(EditTest, CacheFrameByState) {
  struct Case {
    const char* name;
    void (*setup)(TsEdit*);
    COLORREF frame;
  };
  const Case cases[] = {
      {"normal", [](TsEdit*) {}, kEditFrame[0]},
      {"hot", [](TsEdit* e) { e->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(e)); }, kEditFrame[1]},
      {"focused", [](TsEdit* e) { e->SkinData()->Focused = true; }, kEditFrame[1]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TsEdit* e = AddEdit();
    c.setup(e);
    e->RebuildCache();
    EXPECT_FALSE(e->SkinData()->BgDirty);
    EXPECT_EQ(CachePixel(Cache(e), 0, 0), c.frame);
    EXPECT_EQ(CachePixel(Cache(e), 60, 20), c.frame);  // bottom border, stretched
    EXPECT_EQ(CachePixel(Cache(e), 119, 10), c.frame);
    EXPECT_EQ(CachePixel(Cache(e), 60, 2), kEditFill);  // inside the border, above the text
    Free(e);
  }
}

TEST_F(EditTest, RealFocusPaintsTheActiveFrameAndLosingItTheNormalOne) {
  TsEdit* e = AddEdit();
  form->Show();
  e->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), e->Handle());
  auto focused = Printed(e);
  EXPECT_EQ(CachePixel(focused.get(), 0, 0), kEditFrame[1]);

  auto* other = AddEdit(10, 50);
  other->SetFocus();
  Pump();
  EXPECT_FALSE(e->SkinData()->Focused);
  EXPECT_FALSE(e->SkinData()->BgDirty);  // the frame was repainted at once from a new cache
  EXPECT_EQ(CachePixel(Cache(e), 0, 0), kEditFrame[0]);
}

TEST_F(EditTest, DisabledLookBlendsTowardTheParentUnlessDisabledKindIsEmpty) {
  TsEdit* blended = AddEdit();
  blended->SetEnabled(false);
  blended->RebuildCache();
  const COLORREF p = CachePixel(Cache(blended), 0, 0);
  EXPECT_NE(p, kEditFrame[0]);
  EXPECT_LT(GetRValue(p), 255);  // toward the black parent
  EXPECT_GT(GetRValue(p), 0);
  EXPECT_EQ(GetGValue(p), 0);
  EXPECT_EQ(GetBValue(p), 0);

  TsEdit* plain = AddEdit(10, 50);
  plain->SetDisabledKind(0);
  plain->SetEnabled(false);
  plain->RebuildCache();
  EXPECT_EQ(CachePixel(Cache(plain), 0, 0), kEditFrame[0]);
}

TEST_F(EditTest, PrintingADisabledEditGivesTheWholeCache) {
  TsEdit* e = AddEdit();
  e->SetText("abc");
  e->SetEnabled(false);
  auto printed = Printed(e);
  e->RebuildCache();
  for (int y = 0; y < e->Height(); ++y)
    for (int x = 0; x < e->Width(); ++x)
      ASSERT_EQ(CachePixel(printed.get(), x, y), CachePixel(Cache(e), x, y)) << x << "," << y;
}

// A disabled password edit shows one password character per character of its text.
TEST_F(EditTest, DisabledPasswordEditShowsThePasswordCharacters) {
  TsEdit* secret = AddEdit();
  secret->SetPasswordChar('*');
  secret->SetText("abc");
  secret->SetEnabled(false);
  secret->RebuildCache();
  TsEdit* stars = AddEdit(10, 50);
  stars->SetText("***");
  stars->SetEnabled(false);
  stars->RebuildCache();
  TsEdit* letters = AddEdit(10, 80);
  letters->SetText("abc");
  letters->SetEnabled(false);
  letters->RebuildCache();
  bool differsFromLetters = false;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 120; ++x) {
      ASSERT_EQ(CachePixel(Cache(secret), x, y), CachePixel(Cache(stars), x, y)) << x << "," << y;
      differsFromLetters |= CachePixel(Cache(secret), x, y) != CachePixel(Cache(letters), x, y);
    }
  EXPECT_TRUE(differsFromLetters);
}

TEST_F(EditTest, FramePrintedFromTheCacheOnlyWithABorder) {
  TsEdit* framed = AddEdit();
  auto printed = Printed(framed);
  EXPECT_EQ(CachePixel(printed.get(), 0, 0), kEditFrame[0]);
  EXPECT_EQ(CachePixel(printed.get(), 1, 10), kEditFrame[0]);

  TsEdit* bare = AddEdit(10, 50);
  bare->SetBorderStyleProp(bsNoBorder);
  bare->RecreateWnd();
  bare->HandleNeeded();
  EXPECT_EQ(bare->BorderWidth(), 0);
  auto printedBare = Printed(bare);
  EXPECT_NE(CachePixel(printedBare.get(), 0, 0), kEditFrame[0]);  // the system's client, no strips
}

// Printing moves the DC's origin to the client area for the system edit; the caller gets
// its DC back as it gave it, and the system draws no frame of its own over the skin's.
TEST_F(EditTest, PrintingLeavesTheCallersDCAsItWas) {
  TsEdit* e = AddEdit();
  std::unique_ptr<TBitmap> b = NewBitmap32(e->Width(), e->Height());
  HDC dc = b->Canvas()->Handle();
  SendMessageA(e->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT);
  POINT org{1, 1};
  GetWindowOrgEx(dc, &org);
  EXPECT_EQ(org.x, 0);
  EXPECT_EQ(org.y, 0);
  RECT clip{};
  GetClipBox(dc, &clip);
  EXPECT_EQ(clip.right, e->Width());
  EXPECT_EQ(clip.bottom, e->Height());
  for (int x = 0; x < e->Width(); ++x) {
    ASSERT_EQ(CachePixel(b.get(), x, 0), kEditFrame[0]) << x;
    ASSERT_EQ(CachePixel(b.get(), x, 1), kEditFrame[0]) << x;
  }
}

TEST_F(EditTest, TypingReachesTheSystemEdit) {
  TsEdit* e = AddEdit();
  form->Show();
  e->SetFocus();
  for (char ch : std::string("Hallo")) SendMessageA(e->Handle(), WM_CHAR, static_cast<WPARAM>(ch), 1);
  Pump();
  EXPECT_EQ(e->Text(), "Hallo");
  SendMessageA(e->Handle(), WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(e->Text(), "Hall");
}

TEST_F(EditTest, CommandAnswers) {
  TsEdit* e = AddEdit();
  HWND h = e->Handle();
  EXPECT_EQ(SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_QUERYSKINNED), 0), 1);
  EXPECT_EQ(SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_QUERYPOSDEPENDENT), 0), 0);
  EXPECT_EQ(e->Perform(SM_ALPHACMD, AlphaWParam(AC_GETAPPLICATION), 0), reinterpret_cast<LRESULT>(Application));
}

TEST_F(EditTest, SkinChangeRepaintsInTheNewSkinAndRemovalGivesThePlatformLook) {
  TsEdit* e = AddEdit();
  e->RebuildCache();
  ASSERT_EQ(CachePixel(Cache(e), 0, 0), kEditFrame[0]);

  InstallTestSkin(manager, true);
  Command(e, AC_NEWSKIN);
  Command(e, AC_REFRESH);
  EXPECT_TRUE(e->SkinData()->BgDirty);
  auto printed = Printed(e);
  EXPECT_EQ(CachePixel(printed.get(), 0, 0), RGB(0, 0, 0));

  e->SetColor(clRed);
  Command(e, AC_SKINREMOVED);
  EXPECT_FALSE(e->SkinData()->Skinned());
  EXPECT_EQ(e->Color(), clWindow);
  // Unskinned, the system paints its own frame and client.
  auto plain = Printed(e);
  EXPECT_NE(CachePixel(plain.get(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(CachePixel(plain.get(), 60, 10), static_cast<COLORREF>(ColorToRGB(clWindow)));
}

TEST_F(EditTest, ChangingTheTextWhileDisabledRebuildsTheCache) {
  TsEdit* e = AddEdit();
  e->SetEnabled(false);
  e->RebuildCache();
  std::unique_ptr<TBitmap> before = NewBitmap32(120, 21);
  BitBlt(before->Canvas()->Handle(), 0, 0, 120, 21, Cache(e)->Canvas()->Handle(), 0, 0, SRCCOPY);
  e->SetText("Neu");
  EXPECT_TRUE(e->SkinData()->BgDirty || CachePixel(Cache(e), 5, 10) != CachePixel(before.get(), 5, 10));
  auto printed = Printed(e);
  bool changed = false;
  for (int x = 3; x < 40; ++x)
    for (int y = 3; y < 18; ++y) changed |= CachePixel(printed.get(), x, y) != CachePixel(before.get(), x, y);
  EXPECT_TRUE(changed);
}

// The bound label of both skinned input controls follows the control's place and state.
TEST_F(EditTest, BoundLabelFollowsMovesVisibilityAndTheDisabledLook) {
  struct Case {
    const char* name;
    bool combo;
    TsDisabledKind kind;
    bool labelEnabledWhenDisabled;
  };
  const Case cases[] = {{"edit blended", false, SetOf(dkBlended), false},
                        {"edit plain", false, 0, true},
                        {"combo blended", true, SetOf(dkBlended), false},
                        {"combo plain", true, 0, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TWinControl* control;
    TsBoundLabel* bound;
    if (k.combo) {
      auto* c = Create<TsComboBox>(form);
      c->SetDisabledKind(k.kind);
      control = c;
      bound = c->BoundLabel();
    } else {
      auto* e = Create<TsEdit>(form);
      e->SetDisabledKind(k.kind);
      control = e;
      bound = e->BoundLabel();
    }
    control->SetName("Box");
    control->SetBounds(200, 50, 100, 21);
    control->SetParent(form);
    control->HandleNeeded();
    bound->SetActive(true);
    TsEditLabel* label = bound->TheLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Left() + label->Width() + 4, 200);

    control->SetBounds(250, 80, 100, 21);
    EXPECT_EQ(label->Left() + label->Width() + 4, 250);
    EXPECT_EQ(label->Top(), 80 + (control->Height() - label->Height()) / 2 - 1);

    control->SetEnabled(false);
    EXPECT_EQ(label->Enabled(), k.labelEnabledWhenDisabled);
    control->SetEnabled(true);
    EXPECT_TRUE(label->Enabled());

    control->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    control->SetVisible(true);
    EXPECT_TRUE(label->Visible());
    Free(control);  // frees its label too
  }
}

// The border is two pixels with the 3D look and one without: the skin's strips follow it.
TEST_F(EditTest, BorderWidthFollowsCtl3D) {
  TsEdit* e = AddEdit();
  EXPECT_EQ(e->BorderWidth(), 2);
  auto printed = Printed(e);
  EXPECT_EQ(CachePixel(printed.get(), 0, 10), kEditFrame[0]);
  EXPECT_EQ(CachePixel(printed.get(), 1, 10), kEditFrame[0]);
  e->SetCtl3D(false);
  e->RecreateWnd();
  e->HandleNeeded();
  EXPECT_EQ(e->BorderWidth(), 1);
  EXPECT_FALSE(GetWindowLongA(e->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  printed = Printed(e);
  EXPECT_EQ(CachePixel(printed.get(), 0, 10), kEditFrame[0]);
  EXPECT_NE(CachePixel(printed.get(), 1, 10), kEditFrame[0]) << "the client starts after one pixel";
}

// A flat edit (Ctl3D off) shows the skin's one-pixel frame on the screen, not the system's
// line, and its client area begins inside that frame; without the skin the system's frame
// is there again.
TEST_F(EditTest, AFlatEditShowsTheSkinsFrameOnTheScreen) {
  TsEdit* e = ShownFlatEdit();
  auto onScreen = [&](int x, int y) { return OnScreen(e, x, y); };
  POINT client{0, 0};
  ClientToScreen(e->Handle(), &client);
  RECT w{};
  GetWindowRect(e->Handle(), &w);
  EXPECT_EQ(client.x - w.left, 1) << "the frame is the window's, outside its client area";
  EXPECT_EQ(onScreen(0, 10), kEditFrame[0]);
  EXPECT_EQ(onScreen(60, 0), kEditFrame[0]);
  EXPECT_EQ(onScreen(119, 10), kEditFrame[0]);
  // The client's first column looks like its inside: no line of the system's there.
  EXPECT_EQ(onScreen(1, 10), onScreen(6, 10));
  EXPECT_EQ(onScreen(60, 1), onScreen(60, 6));
  EXPECT_NE(onScreen(1, 10), kEditFrame[0]);
  // The skin removed: the system's frame in the same place.
  e->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  RedrawWindow(e->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  if (!e->SkinData()->Skinned()) EXPECT_EQ(onScreen(0, 10), GetSysColor(COLOR_WINDOWFRAME));
}

// A border image with an alpha channel (premultiplied, as a PNG is loaded): its half
// covered outer ring lies over the edit's face on the screen, not copied as it is (which
// would show the premultiplied, far too dark colour); the opaque inner ring stays as it is.
TEST_F(EditTest, HalfTransparentBorderLiesOverTheFaceOnTheScreen) {
  constexpr uint32_t kHalfCover = 0x80400000u;  // alpha 128, red 64 premultiplied
  auto& t = manager->Tables();
  TsMaskArray masks = t.Masks();
  auto img = std::make_shared<TacSkinImage>(18, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 18; ++x) {
      const int fx = x % 6;
      const bool outer = fx == 0 || y == 0 || fx == 5 || y == 5;
      img->Pixels[size_t(y) * 18 + x] = outer ? kHalfCover : Argb(kEditFrame[x / 6]);
    }
  masks[0].Bmp = img;
  TsGeneralDataArray sections = t.Sections();
  t.SetTables(std::move(masks), {}, std::move(sections));
  t.ComputeCachedIndexes();
  // c := s + (b * (255 - a) + 127) / 255 per channel.
  auto over = [](uint32_t s, COLORREF b) {
    const uint32_t k = 255 - (s >> 24);
    auto ch = [&](uint32_t sc, uint32_t bc) { return std::min<uint32_t>(sc + (bc * k + 127) / 255, 255); };
    return RGB(ch((s >> 16) & 0xFF, GetRValue(b)), ch((s >> 8) & 0xFF, GetGValue(b)), ch(s & 0xFF, GetBValue(b)));
  };

  TsEdit* e = ShownFlatEdit();
  auto onScreen = [&](int x, int y) { return OnScreen(e, x, y); };
  ASSERT_EQ(e->SkinData()->Skinned(), true);
  const COLORREF want = over(kHalfCover, kEditFill);
  EXPECT_EQ(want, RGB(191, 127, 127));
  EXPECT_EQ(onScreen(60, 0), want) << "top side";
  EXPECT_EQ(onScreen(0, 10), want) << "left side";
  EXPECT_EQ(onScreen(119, 10), want) << "right side";
  EXPECT_EQ(onScreen(60, 20), want) << "bottom side";
}

// A disabled edit that sticks out of its parent's client area takes a new picture of what
// lies under it on every paint, even when nothing marked it dirty.
TEST_F(EditTest, PartlyCoveredDisabledEditRebuildsItsPictureOnPaint) {
  TsEdit* e = AddEdit();
  e->SetDisabledKind(0);
  e->SetEnabled(false);
  e->RebuildCache();
  TsCommonData* d = e->SkinData();
  PaintSolidRect(Cache(e)->Canvas()->Handle(), RECT{0, 0, e->Width(), e->Height()}, RGB(250, 0, 250));
  d->BgDirty = false;
  d->PartlyCovered = true;
  std::unique_ptr<TBitmap> target = NewBitmap32(e->Width(), e->Height());
  e->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target->Canvas()->Handle()), 0);
  GdiFlush();
  EXPECT_EQ(CachePixel(target.get(), 60, 2), kEditFill);
  EXPECT_EQ(CachePixel(target.get(), 0, 0), kEditFrame[0]);
}

// The parent's "painted" note ends the wait of an edit that was preparing: its client and
// its frame are painted then.
TEST_F(EditTest, ParentPaintedEndsTheWaitOfAPreparingEdit) {
  TsEdit* e = AddEdit();
  TsCommonData* d = e->SkinData();
  d->Hold(kHoldParent);
  ASSERT_TRUE(d->Preparing());
  e->Perform(SM_ALPHACMD, AlphaWParam(AC_PARENTPAINTED), 0);
  EXPECT_FALSE(d->HeldBack());
}

}  // namespace
}  // namespace qv::skin
