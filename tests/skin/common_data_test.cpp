// The skin data object: section and indexes across skin changes, the command handler, the
// background answers between skinned and unskinned parents, and the cache copy.
#include <algorithm>
#include <thread>

#include "gui/edits/edit.h"
#include "gui/statics/label.h"
#include "gui/forms/menus.h"

#include "gdi/layered/layered_windows.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/paint/dc_fills.h"
#include "skin_probes.h"

namespace qv::skin::probes {
namespace {

using BgRequests = SkinDataTest;
using SkinIndexes = SkinDataTest;
using AlphaCommands = SkinDataTest;
using CacheCopy = SkinDataTest;

TEST_F(SkinIndexes, SectionNamesAreStoredUpperCaseAndRepeatsSendNothing) {
  InstallSkin(manager, {MakeSection("BUTTON", clRed)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("button");
  EXPECT_EQ(c->Data->SkinSection(), "BUTTON");
  EXPECT_EQ(c->Data->SectionIndex, 0);
  c->Data->SetSkinSection("");
  EXPECT_EQ(c->Data->SkinSection(), "UNKNOWN");
  EXPECT_EQ(c->Data->SectionIndex, -1);
  c->Data->SetSkinSection("button");
  c->Commands.clear();
  c->Data->SetSkinSection("BUTTON");
  EXPECT_TRUE(c->Commands.empty());
}

TEST_F(SkinIndexes, SkinWithoutTheSectionLeavesNoStaleIndex) {
  TsMaskData border;
  border.SectionName = "PANEL";
  border.PropertyName = "BORDERSMASK";
  border.WL = border.WR = 30;
  TsGeneralData panel = MakeSection("PANEL", clBlue);
  panel.BorderMaskIndex = 0;
  InstallSkin(manager, {MakeSection("GLOBALINFO", clWhite), panel}, {border});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  ASSERT_EQ(c->Data->SectionIndex, 1);
  ASSERT_EQ(c->Data->BorderMaskIndex, 0);
  EXPECT_TRUE(c->Data->IsComplexSection());  // the wide border

  // The next skin has no PANEL but an image at index 0 that belongs to something else.
  TsMaskData other;
  other.SectionName = "BUTTON";
  other.PropertyName = "BORDERSMASK";
  other.WL = 50;
  InstallSkin(manager, {MakeSection("BUTTON", clRed)}, {other});
  NewSkin(c, manager);
  EXPECT_EQ(c->Data->SectionIndex, -1);
  EXPECT_EQ(c->Data->BorderMaskIndex, -1);
  EXPECT_EQ(c->Data->TextureIndex, -1);
  EXPECT_EQ(c->Data->HotTextureIndex, -1);
  EXPECT_FALSE(c->Data->Skinned());
  EXPECT_FALSE(c->Data->IsComplexSection());

  // And when the section comes back its index is found again.
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  NewSkin(c, manager);
  EXPECT_EQ(c->Data->SectionIndex, 0);
  EXPECT_EQ(c->Data->BorderMaskIndex, -1);
}

TEST_F(SkinIndexes, CommandsOfAnotherManagerAreIgnored) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  int other = 0;
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(c->Data->SectionIndex, 0);
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(c->Data->SectionIndex, -1);
  EXPECT_TRUE(c->Data->HeldBack());
}

TEST_F(AlphaCommands, SkinRemovedBeforeAnyCacheIsHarmless) {
  InstallSkin(manager, {MakeSection("CHECKBOX", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data = std::make_unique<TsCtrlSkinData>(c, false);  // as the check box: cache made on first paint
  c->Data->SetSkinSection("CHECKBOX");
  ASSERT_EQ(c->Data->CacheBmp, nullptr);
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(c->Data->CacheBmp, nullptr);
  EXPECT_EQ(c->Data->SectionIndex, -1);

  // With a cache the cache is emptied.
  c->Data->InitCacheBmp();
  ASSERT_EQ(c->Data->CacheBmp->Width(), 10);
  c->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(c->Data->CacheBmp->Width(), 0);
}

// Before a control's popup menu opens it is made to follow the current skin.
TEST_F(AlphaCommands, ContextMenuPreparesThePopupForTheSkin) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  auto* popup = Create<TPopupMenu>(form);
  auto* item = Create<TMenuItem>(popup);
  item->SetCaption("Eins");
  popup->Items()->Add(item);
  // Not popped up by the class library here (its menu loop would wait for the user): what is
  // tested is only that the menu is made ready for the skin.
  popup->SetAutoPopup(false);
  c->SetPopupMenu(popup);
  ASSERT_FALSE(popup->OwnerDraw());
  c->Perform(WM_CONTEXTMENU, 0, 0);
  EXPECT_TRUE(popup->OwnerDraw());
  EXPECT_TRUE(bool(item->OnAdvancedDrawItem));
  manager->SetActive(false);  // no skin: the popup goes back to the system
  c->Perform(WM_CONTEXTMENU, 0, 0);
  EXPECT_FALSE(popup->OwnerDraw());
  c->SetPopupMenu(nullptr);
}

// Losing the focus repaints every visible edit, skinned or not, so no focused look stays.
TEST_F(AlphaCommands, KillFocusRepaintsAVisibleEdit) {
  form->Show();
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->KindCode = kKindEdit;
  c->SetTabStop(true);
  ASSERT_FALSE(c->Data->Skinned());
  ASSERT_TRUE(c->CanFocus());
  UpdateWindow(c->Handle());
  ValidateRect(c->Handle(), nullptr);
  c->Data->Focused = true;
  c->Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(c->Data->Focused);
  EXPECT_TRUE(GetUpdateRect(c->Handle(), nullptr, FALSE));
  ValidateRect(c->Handle(), nullptr);
  c->Perform(WM_SETFOCUS, 0, 0);  // gaining it repaints only a skinned edit with states
  EXPECT_FALSE(GetUpdateRect(c->Handle(), nullptr, FALSE));
  form->Hide();
}

// The corners of the cache are compared with the border image's frame of the given state.
TEST_F(AlphaCommands, CornerHolesOfTheStatesFrameTakeTheParent) {
  const uint32_t S = 0xFF010203u, H = 0x00FF00FFu;
  auto img = std::make_shared<TacSkinImage>();
  img->Width = 4;
  img->Height = 2;
  img->Pixels = {S, S, H, S,  S, S, S, S};  // frame 1 has a hole in its top-left corner
  TsMaskData border;
  border.Bmp = img;
  border.R = {0, 0, 4, 2};
  border.ImageCount = 2;
  border.WL = border.WT = border.WR = border.WB = 1;
  TsGeneralData btn = MakeSection("BTN", clBlue);
  btn.BorderMaskIndex = 0;
  InstallSkin(manager, {btn}, TsMaskArray{border});
  auto* c = Add<TSkinProbe>(form, 5, 5, 10, 8);
  c->Data->SetSkinSection("BTN");
  NewSkin(c, manager);
  c->Data->InitCacheBmp();
  TBitmap* cache = c->Data->CacheBmp.get();
  ASSERT_NE(cache, nullptr);
  PaintSolidRect(cache->Canvas()->Handle(), RECT{0, 0, 10, 8}, RGB(0, 0, 0));
  GdiFlush();
  CopyParentIntoCacheCorners(c->Data.get(), 0);
  EXPECT_EQ(PixelAt(cache, 0, 0), RGB(0, 0, 0));  // frame 0 has no hole there
  CopyParentIntoCacheCorners(c->Data.get(), 1);
  EXPECT_EQ(PixelAt(cache, 0, 0), RGB(255, 255, 255));  // the white form shows through
  EXPECT_EQ(PixelAt(cache, 1, 0), RGB(0, 0, 0));
}

TEST_F(AlphaCommands, SmallAnswers) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  HWND h = c->Handle();
  EXPECT_TRUE(AskWindow(h, AC_QUERYSKINNED));
  c->Data->BgDirty = false;
  c->Data->ReleaseHold();
  EXPECT_EQ(SendAlphaCmd(h, AC_QUERYPREPARING, 0), 0);
  SendAlphaCmd(h, AC_INVALIDATECACHE, 0);
  EXPECT_TRUE(c->Data->BgDirty);
  EXPECT_EQ(SendAlphaCmd(h, AC_QUERYPREPARING, 0), 1);
  TacSectionInfo info;
  SendAlphaCmd(h, AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.SectionIndex, 0);
  SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_SETUPDATING, 1), 0);
  EXPECT_TRUE(c->Data->HeldBack());
  SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_SETUPDATING, 0), 0);
  EXPECT_FALSE(c->Data->HeldBack());
}

TEST_F(AlphaCommands, PreparingFollowsTheParent) {
  InstallSkin(manager, {MakeSection("HOST", clWhite), MakeSection("CHILD", clBlue)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  auto* child = Add<TSkinProbe>(host, 5, 5, 10, 10);
  child->Data->SetSkinSection("CHILD");
  child->Data->ReleaseHold();
  host->Data->ReleaseHold();
  host->Data->BgDirty = true;  // the parent's background is not ready yet
  EXPECT_TRUE(child->Data->Preparing());
  host->Data->BgDirty = false;
  EXPECT_FALSE(child->Data->Preparing());
  child->Data->Hold(kHoldParent);
  EXPECT_TRUE(child->Data->Preparing());
}

TEST_F(AlphaCommands, ParentPaintedLetsGoOrKeepsWaiting) {
  InstallSkin(manager, {MakeSection("HOST", clWhite), MakeSection("CHILD", clBlue)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  auto* child = Add<TSkinProbe>(host, 5, 5, 10, 10);
  child->Data->SetSkinSection("CHILD");
  host->Data->ReleaseHold();
  using W = TacWaitTest;
  using A = TacParentPainted;
  struct Case {
    const char* name;
    W test;
    bool reAsk, held, parentPrepares;
    A expected;
    bool heldAfter;
  } cases[] = {
      {"not held, asked again", W::Held, true, false, false, A::NotWaiting, false},
      {"not held, parent still prepares", W::Held, true, false, true, A::NotWaiting, false},
      {"held, parent ready", W::Held, true, true, false, A::Ready, false},
      {"held, parent still prepares", W::Held, true, true, true, A::StillWaiting, true},
      {"held, not asked again", W::Held, false, true, true, A::Ready, false},
      {"preparing by the parent alone", W::Preparing, false, false, true, A::Ready, false},
      {"not preparing", W::Preparing, false, false, false, A::NotWaiting, false},
      {"preparing, held, asked again", W::Preparing, true, true, true, A::StillWaiting, true},
  };
  for (const Case& c : cases) {
    TsCommonData* d = child->Data.get();
    d->ReleaseHold();
    if (c.held) d->Hold(kHoldResize);
    host->Data->BgDirty = c.parentPrepares;
    EXPECT_EQ(d->TakeParentPainted(c.test, c.reAsk), c.expected) << c.name;
    EXPECT_EQ(d->HeldBack(), c.heldAfter) << c.name;
    // Waiting on, the hold is the parent's: the resize's has been let go with the rest.
    EXPECT_EQ(d->HeldFor(kHoldParent), c.heldAfter) << c.name;
    EXPECT_FALSE(d->HeldFor(kHoldResize)) << c.name;
  }
}

TEST_F(AlphaCommands, LayeredWindowFunctionsAreBoundAtStartUp) {
  EXPECT_TRUE(LayeredWindowsAvailable());
  EXPECT_NE(bound::SetLayeredWindowAttributes, nullptr);
  // Availability is the bound UpdateLayeredWindow alone: unbound, no layered windows.
  UnbindLayeredWindowFunctions();
  EXPECT_FALSE(LayeredWindowsAvailable());
  BindLayeredWindowFunctions();
  EXPECT_TRUE(LayeredWindowsAvailable());
}

TEST_F(AlphaCommands, PositionQueryOfAnUnskinnedControlIsNotHandled) {
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  ASSERT_EQ(c->Data->SectionIndex, -1);
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_QUERYPOSDEPENDENT), 0, 0};
  EXPECT_FALSE(HandleAlphaCmd(m, c->Data.get()));
}

TEST_F(AlphaCommands, PointerCommandsFromAnotherThreadAreIgnored) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  HWND h = c->Handle();
  TacSectionInfo info;  // valid memory, so a fault would show as a written index, not a crash
  LRESULT answer = -1;
  bool done = false;
  // Even through the program's own sending helper: the record of a send is its thread's.
  std::thread t([&] {
    answer = SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
    done = true;
  });
  MSG msg;
  while (!done) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    Sleep(1);
  }
  t.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(info.SectionIndex, -1);
  // The same command from this thread is answered.
  SendAlphaCmd(h, AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.SectionIndex, 0);
}

TEST_F(AlphaCommands, MoveWithoutOwnerControlOnlyMarksTheCache) {
  InstallSkin(manager, {MakeSection("FORM", clBlue)});
  TsCommonData d(manager, false);  // owned by something that is not a control
  d.SetSkinSection("FORM");
  d.BgDirty = false;
  TMessage m{WM_MOVE, 0, 0, 0};
  EXPECT_FALSE(CommonWndProc(m, &d));
  EXPECT_TRUE(d.BgDirty);
}

TEST_F(AlphaCommands, ParentIndexClimbStopsAtAFormWithoutParent) {
  // The form answers with a mostly transparent section and has no parent to ask next.
  TsGeneralData see = MakeSection("SEETHROUGH", clBlue, 80);
  see.GiveOwnFont = true;
  InstallSkin(manager, {see});
  auto* host = Add<TSkinProbe>(form, 0, 0, 100, 100);
  host->Data->SetSkinSection("SEETHROUGH");
  auto* child = Add<TSkinProbe>(host, 0, 0, 10, 10);
  // host answers index 0 with TRANSPARENCY 80: the question goes one level up, to the form,
  // which answers nothing (the default comes back).
  EXPECT_EQ(GetParentSkinIndex(child, 7, manager), 7);
  // A control whose parent chain ends at once.
  EXPECT_EQ(GetParentSkinIndex(form, 5, manager), 5);
  // An opaque parent that gives its font answers with its own section.
  see.Transparency = 0;
  InstallSkin(manager, {see});
  EXPECT_EQ(GetParentSkinIndex(child, 7, manager), 0);
}

TEST_F(AlphaCommands, BackgroundColourAnswers) {
  struct Case {
    int32_t transparency;
    TColor section;
    COLORREF expected;
  };
  // The parent is a skinned probe with an opaque white section.
  const Case cases[] = {
      {0, clBlack, 0x000000},
      {50, clBlack, 0x808080},  // 127.5 goes to the even neighbour
      {100, clBlack, 0xFFFFFF},
  };
  for (const Case& k : cases) {
    InstallSkin(manager, {MakeSection("HOST", clWhite), MakeSection("CHILD", k.section, k.transparency)});
    auto* host = Add<TSkinProbe>(form, 0, 0, 100, 100);
    host->Data->SetSkinSection("HOST");
    auto* child = Add<TSkinProbe>(host, 10, 10, 20, 20);
    child->Data->SetSkinSection("CHILD");
    EXPECT_EQ(GetControlColor(child), k.expected) << k.transparency;
    Free(host);
  }
}

TEST_F(AlphaCommands, SeeThroughSectionOverAParentThatKnowsNoColourTakesTheParentsColour) {
  InstallSkin(manager, {MakeSection("CHILD", clBlack, 100)});
  auto* parent = Add<TPlainProbe>(form, 0, 0, 100, 100);
  parent->SetColor(clYellow);
  auto* child = Add<TSkinProbe>(parent, 10, 10, 20, 20);
  child->Data->SetSkinSection("CHILD");
  // The plain parent answers 0 (it does not know the message): not replaced, it is black.
  EXPECT_EQ(GetControlColor(child), 0x000000u);
  // A parent answering "no colour known" is replaced by its Color.
  auto* host = Add<TSkinProbe>(form, 0, 0, 100, 100);
  host->SetColor(clYellow);
  InstallSkin(manager, {MakeSection("CHILD", clBlack, 100), MakeSection("HOST", 0xFF00FF, 0)});
  host->Data->SetSkinSection("HOST");
  auto* child2 = Add<TSkinProbe>(host, 10, 10, 20, 20);
  child2->Data->SetSkinSection("CHILD");
  EXPECT_EQ(GetControlColor(child2), ColorToRGB(clYellow));
}

// ---------------------------------------------------------------- background requests

TEST_F(BgRequests, OpaqueSkinnedParentAnswersItsColour) {
  InstallSkin(manager, {MakeSection("HOST", RGB(10, 20, 30))});
  auto* host = Add<TSkinProbe>(form, 0, 0, 100, 100);
  host->Data->SetSkinSection("HOST");
  TacBgRequest r{};
  EXPECT_TRUE(QueryParentBackground(r, host, false));
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, static_cast<uint32_t>(RGB(10, 20, 30)));
  TacBgSource s;
  BgRequestToSource(r, s);
  EXPECT_FALSE(s.Ready);
  EXPECT_EQ(s.FillColor, static_cast<uint32_t>(RGB(10, 20, 30)));
}

TEST_F(BgRequests, ParentWithAPictureAnswersItsCache) {
  InstallSkin(manager, {MakeSection("HOST", clWhite, 0, 100)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 40, 30);
  host->Data->SetSkinSection("HOST");
  // No cache yet: no colour is known, and nothing claims to be ready.
  TacBgRequest r{};
  EXPECT_TRUE(QueryParentBackground(r, host, false));
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, 0xFF00FFu);
  TacBgSource s;
  BgRequestToSource(r, s);
  EXPECT_FALSE(s.Ready);

  host->Data->InitCacheBmp();
  FillBitmapRect32(PixelViewOf(host->Data->CacheBmp.get()), PixRect{0, 0, 40, 30}, RGB(0x11, 0x22, 0x33));
  r = TacBgRequest{};
  r.OffsetX = 99;
  EXPECT_TRUE(QueryParentBackground(r, host, false));
  EXPECT_EQ(r.Kind, bgkBitmap);
  EXPECT_EQ(r.Bmp, host->Data->CacheBmp.get());
  EXPECT_EQ(r.OffsetX, 0);
  BgRequestToSource(r, s);
  ASSERT_TRUE(s.Ready);
  EXPECT_EQ(s.Bmp.At(5, 5), 0xFF112233u);
}

TEST_F(BgRequests, SeeThroughChildForwardsToItsParentWithItsOffset) {
  InstallSkin(manager, {MakeSection("HOST", clWhite, 0, 100), MakeSection("GLASS", clBlack, 100)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 40, 30);
  host->Data->SetSkinSection("HOST");
  host->Data->InitCacheBmp();
  auto* glass = Add<TSkinProbe>(host, 7, 5, 20, 10);
  glass->Data->SetSkinSection("GLASS");
  TacBgRequest r{};
  EXPECT_TRUE(QueryParentBackground(r, glass, false));
  EXPECT_EQ(r.Kind, bgkBitmap);
  EXPECT_EQ(r.Bmp, host->Data->CacheBmp.get());
  EXPECT_EQ(r.OffsetX, 7);
  EXPECT_EQ(r.OffsetY, 5);
  // The source for a grandchild at (2, 3) in glass reads the host's pixel (7+2, 5+3).
  TacBgSource s;
  BgRequestToSource(r, s);
  ASSERT_TRUE(s.Ready);
  EXPECT_EQ(s.X, 7);
}

TEST_F(BgRequests, UnskinnedParentFallsBackToItsColour) {
  auto* plain = Add<TPlainProbe>(form, 0, 0, 40, 30);
  plain->SetColor(clRed);
  TacBgRequest r{};
  EXPECT_FALSE(QueryParentBackground(r, plain, false));
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, static_cast<uint32_t>(ColorToRGB(clRed)));
  EXPECT_EQ(plain->Paints, 0);
  // A skinned child of the plain parent: not skinned itself, answers the owner's colour.
  auto* child = Add<TSkinProbe>(plain, 0, 0, 10, 10);
  child->SetColor(clLime);
  r = TacBgRequest{};
  EXPECT_TRUE(QueryParentBackground(r, child, false));
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, static_cast<uint32_t>(clLime));
}

// A colour answer may be a system colour: the source carries it as RGB, with the offsets
// and no picture, whatever the request held.
TEST_F(BgRequests, ColourAnswerBecomesASourceWithTheSystemColourResolved) {
  auto* plain = Add<TPlainProbe>(form, 0, 0, 40, 30);
  auto* child = Add<TSkinProbe>(plain, 0, 0, 10, 10);
  child->SetColor(clBtnFace);
  TacBgRequest r{};
  r.OffsetX = 7;
  r.OffsetY = -3;
  QueryParentBackground(r, child, false);
  ASSERT_EQ(r.Kind, bgkColor);
  ASSERT_EQ(r.Color, static_cast<uint32_t>(clBtnFace));  // as answered: still the system colour
  r.Bmp = child;  // anything: a colour answer has no picture
  TacBgSource s;
  s.Ready = true;
  BgRequestToSource(r, s);
  EXPECT_EQ(s.FillColor, static_cast<uint32_t>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_FALSE(s.Ready);
  EXPECT_FALSE(s.Bmp.Valid());
  EXPECT_EQ(s.X, 7);
  EXPECT_EQ(s.Y, -3);
  // The same for a request nobody answered, and for a plain colour.
  for (TColor c : {clWindow, clHighlight, clRed}) {
    TacBgRequest u{};
    u.Kind = bgkNone;
    u.Color = static_cast<uint32_t>(c);
    BgRequestToSource(u, s);
    EXPECT_EQ(s.FillColor, static_cast<uint32_t>(ColorToRGB(c))) << std::hex << c;
    EXPECT_FALSE(s.Ready);
  }
}

TEST_F(BgRequests, ParentThatDoesNotAnswerPaintsIntoThePresetDC) {
  auto* plain = Add<TPlainProbe>(form, 0, 0, 40, 30);
  plain->Fill = RGB(1, 2, 3);
  std::unique_ptr<TBitmap> target = NewBitmap32(20, 20);
  TacBgRequest r{};
  r.PaintToDC = true;  // the caller's preset
  r.DC = target->Canvas()->Handle();
  r.R = PixRect{0, 0, 10, 10};
  r.OffsetX = 5;
  r.OffsetY = 5;
  EXPECT_FALSE(QueryParentBackground(r, plain, false));
  EXPECT_EQ(r.Kind, bgkNone);
  EXPECT_EQ(plain->Erases, 1);
  EXPECT_EQ(plain->Paints, 1);
  EXPECT_EQ(PixelAt(target.get(), 2, 2), RGB(1, 2, 3));
  EXPECT_EQ(PixelAt(target.get(), 15, 15), RGB(255, 255, 255));  // outside R
}

TEST_F(BgRequests, AnswererSeesThePaintToDCArgumentNotThePreset) {
  InstallSkin(manager, {MakeSection("HOST", clWhite)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 40, 30);
  host->Data->SetSkinSection("HOST");
  TacBgRequest r{};
  r.PaintToDC = true;
  QueryParentBackground(r, host, false);
  ASSERT_FALSE(host->PaintToDCSeen.empty());
  EXPECT_FALSE(host->PaintToDCSeen.back());
}

TEST_F(BgRequests, WindowThatDoesNotAnswerGivesTheSkinsGlobalColour) {
  TsGeneralData global = MakeSection("GLOBALINFO", RGB(9, 8, 7));
  InstallSkin(manager, {global});
  HWND stat = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, form->Handle(), nullptr, nullptr, nullptr);
  TacBgRequest r{};
  EXPECT_FALSE(QueryWindowBackground(r, stat, false));
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, static_cast<uint32_t>(manager->GetGlobalColor()));
  DestroyWindow(stat);
}

// A window without a parent window gets the empty source: no pixels, black, not ready.
TEST_F(BgRequests, WindowWithoutParentGetsTheEmptySource) {
  TForm* top = Create<TForm>(nullptr);
  TacBgSource s = MakeBgSource(static_cast<TBitmap*>(nullptr), 5, 6);
  s.FillColor = 0x123456;
  GetWindowBgSource(top->Handle(), s);
  EXPECT_FALSE(s.Ready);
  EXPECT_FALSE(s.Bmp.Valid());
  EXPECT_EQ(s.FillColor, 0u);
  EXPECT_EQ(s.X, 0);
  EXPECT_EQ(s.Y, 0);
  GetWindowBgSource(nullptr, s);
  EXPECT_EQ(s.FillColor, 0u);
  Free(top);
}

TEST_F(BgRequests, BitmapSourcesAreReadyAndOnlyTheirPixelsArePainted) {
  TacBgRequest r{};
  r.Kind = bgkBitmap;  // an answerer that claims a bitmap but hands none over
  TacBgSource s;
  BgRequestToSource(r, s);
  EXPECT_TRUE(s.Ready);
  EXPECT_FALSE(s.HasPixels());
  EXPECT_EQ(s.FillColor, kHoleColor);
  EXPECT_TRUE(MakeBgSource(static_cast<TBitmap*>(nullptr), 0, 0).Ready);
  EXPECT_FALSE(MakeBgSource(static_cast<TBitmap*>(nullptr), 0, 0).HasPixels());
  std::unique_ptr<TBitmap> empty = NewBitmap32(0, 0);
  EXPECT_FALSE(MakeBgSource(empty.get(), 0, 0).HasPixels());
  std::unique_ptr<TBitmap> one = NewBitmap32(2, 2);
  EXPECT_TRUE(MakeBgSource(one.get(), 1, 1).HasPixels());
  EXPECT_TRUE(MakeBgSource(one.get(), 1, 1).Ready);
}

TEST_F(BgRequests, ParentBgSourceOfAnUnskinnedControlIsItsColour) {
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->SetColor(clRed);
  TacBgSource s;
  s.Ready = true;
  c->Data->GetParentBgSource(s);
  EXPECT_FALSE(s.Ready);
  EXPECT_EQ(s.FillColor, static_cast<uint32_t>(ColorToRGB(clRed)));
}

// ---------------------------------------------------------------- cache copy

TEST_F(CacheCopy, ChildWindowsAndWindowlessChildrenAreNotPaintedOver) {
  InstallSkin(manager, {MakeSection("HOST", clWhite, 0, 100)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  host->Data->InitCacheBmp();
  FillBitmapRect32(PixelViewOf(host->Data->CacheBmp.get()), PixRect{0, 0, 60, 40}, RGB(0, 0, 255));
  auto* win = Add<TPlainProbe>(host, 5, 5, 10, 10);
  auto* graphic = Add<TSkinGraphicProbe>(host, 30, 5, 10, 10);
  form->Show();
  ASSERT_TRUE(IsWindowVisible(win->Handle()));

  std::unique_ptr<TBitmap> screen = NewBitmap32(60, 40);
  FillBitmapRect32(PixelViewOf(screen.get()), PixRect{0, 0, 60, 40}, RGB(0, 255, 0));
  const RECT all{0, 0, 60, 40};
  CopyCacheExcludingWindows(host->Handle(), host->Data.get(), POINT{0, 0}, all, screen->Canvas()->Handle(), false, 0, 0);
  EXPECT_EQ(PixelAt(screen.get(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(screen.get(), 8, 8), RGB(0, 255, 0));    // the child window's place
  EXPECT_EQ(PixelAt(screen.get(), 33, 8), RGB(0, 0, 255));   // windowless: no window to spare

  FillBitmapRect32(PixelViewOf(screen.get()), PixRect{0, 0, 60, 40}, RGB(0, 255, 0));
  CopyCacheExcludingControls(host, host->Data.get(), POINT{0, 0}, all, screen->Canvas()->Handle(), false, 0, 0);
  EXPECT_EQ(PixelAt(screen.get(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(screen.get(), 33, 8), RGB(0, 255, 0));   // the windowless child's place
  (void)graphic;
}

TEST_F(CacheCopy, NothingWithoutACache) {
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->CacheBmp.reset();
  std::unique_ptr<TBitmap> screen = NewBitmap32(10, 10);
  const RECT all{0, 0, 10, 10};
  CopyCacheExcludingControls(host, host->Data.get(), POINT{0, 0}, all, screen->Canvas()->Handle(), false, 0, 0);
  CopyCacheExcludingWindows(host->Handle(), host->Data.get(), POINT{0, 0}, all, screen->Canvas()->Handle(), false, 0, 0);
  EXPECT_EQ(PixelAt(screen.get(), 5, 5), RGB(255, 255, 255));
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using OwnerColours = SkinDataTest;

TEST_F(OwnerColours, EditTakesTheSkinColoursAndGivesThemBack) {
  TsGeneralData edit = MakeSection("EDIT", RGB(1, 2, 3));
  edit.FontColor = RGB(4, 5, 6);
  InstallSkin(manager, {edit});
  auto* e = Add<TEdit>(form, 0, 0, 50, 20);
  TsCommonData d(e, true);
  d.KindCode = kKindEdit;
  d.SetSkinSection("EDIT");
  d.ApplyColours(false);
  EXPECT_EQ(e->Color(), TColor(RGB(1, 2, 3)));
  EXPECT_EQ(e->Font()->Color(), TColor(RGB(4, 5, 6)));
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager), 0};
  HandleAlphaCmd(m, &d);
  EXPECT_EQ(e->Color(), clWindow);
  EXPECT_EQ(e->Font()->Color(), clWindowText);

  // With its own colours kept, the edit keeps them through the removal too.
  e->SetColor(clYellow);
  d.SetCustomColor(true);
  d.SetSkinSection("EDIT2");
  d.SetSkinSection("EDIT");
  HandleAlphaCmd(m, &d);
  EXPECT_EQ(e->Color(), clYellow);
}

// The labels in the skin's font colour get the window text colour, also below a nested
// container; a label's own colour stays.
TEST_F(OwnerColours, PlainLabelsOfARemovedContainerGetTheWindowTextColour) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  const TColor skinColour = manager->GetGlobalFontColor();
  ASSERT_NE(skinColour, clRed);
  ASSERT_NE(skinColour, clWindowText);
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("PANEL");
  auto* coloured = Add<TLabel>(host, 0, 0, 20, 10);
  coloured->Font()->SetColor(skinColour);
  auto* own = Add<TLabel>(host, 0, 12, 20, 10);
  own->Font()->SetColor(clRed);
  auto* inner = Add<TSkinProbe>(host, 30, 0, 30, 30);
  auto* deep = Add<TLabel>(inner, 0, 0, 20, 10);
  deep->Font()->SetColor(skinColour);
  host->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(coloured->Font()->Color(), clWindowText);
  EXPECT_EQ(deep->Font()->Color(), clWindowText);
  EXPECT_EQ(own->Font()->Color(), clRed) << "the label's own colour was lost";
}

TEST_F(OwnerColours, DefaultManagerIsNeverStored) {
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  ASSERT_EQ(DefaultManager, manager);
  c->Data->SetSkinManager(manager);
  EXPECT_EQ(c->Data->SkinManager(), nullptr);
  EXPECT_EQ(c->Data->GetSkinManager(), manager);
}

int g_hideAll = 0;

TEST_F(OwnerColours, MouseLeaveHidesEveryGlow) {
  InstallSkin(manager, {MakeSection("BUTTONLIKE", clBlue)});
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->KindCode = 5;  // an edit kind that may glow
  c->Data->SetSkinSection("BUTTONLIKE");
  GlowHooks().HideAll = [] { ++g_hideAll; };
  g_hideAll = 0;
  c->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_TRUE(c->Data->MouseAbove);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(c->Data->MouseAbove);
  EXPECT_EQ(g_hideAll, 1);
  // A container kind is never "above" and a panel kind does not glow.
  c->Data->KindCode = 51;
  c->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(c->Data->MouseAbove);
  c->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(g_hideAll, 1);
  GlowHooks() = TacGlowHooks{};
}

}  // namespace
}  // namespace qv::skin::probes

#include "support/temp_dir.h"

namespace qv::skin::probes {
namespace {

using SkinChange = SkinDataTest;

TEST_F(SkinChange, LoadedSkinsReachTheControlsIndexes) {
  qv_test::TempDir dir{"skindata"};
  CreateDirectoryA(dir.File("A").c_str(), nullptr);
  CreateDirectoryA(dir.File("B").c_str(), nullptr);
  qv_test::TempDir::WriteAll(dir.File("A\\Options.dat"),
                             "[GLOBALINFO]\r\nVERSION=5.5\r\nCOLOR=16777215\r\n[PANEL]\r\nCOLOR=255\r\n");
  qv_test::TempDir::WriteAll(dir.File("B\\Options.dat"),
                             "[GLOBALINFO]\r\nVERSION=5.5\r\nCOLOR=16777215\r\n[BUTTON]\r\nCOLOR=1\r\n");
  manager->SetSkinDirectory(dir.Path());
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  ASSERT_EQ(c->Data->SectionIndex, -1);  // no skin yet

  manager->SetSkinName("A");
  ASSERT_TRUE(manager->SkinReady());
  EXPECT_TRUE(c->Data->Skinned(true));
  EXPECT_EQ(GetControlColor(c), 0x0000FFu);

  manager->SetSkinName("B");  // no PANEL in this one
  EXPECT_EQ(c->Data->SectionIndex, -1);
  EXPECT_EQ(c->Data->BorderMaskIndex, -1);
  EXPECT_FALSE(c->Data->Skinned());
  c->SetColor(clLime);
  EXPECT_EQ(GetControlColor(c), static_cast<COLORREF>(clLime));

  manager->SetSkinName("A");
  ASSERT_TRUE(c->Data->Skinned(true));
  EXPECT_FALSE(c->Data->HeldBack());
  manager->SetActive(false);  // the skin is removed from every window
  EXPECT_EQ(c->Data->SectionIndex, -1);
  EXPECT_TRUE(c->Data->HeldBack());
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

// Writing SkinManager: the default manager is kept as nil; a control with a parent is told
// AC_REFRESH when the new skin holds its section, else AC_SKINREMOVED; an equal value or a
// control without parent hears nothing.
TEST_F(SkinDataTest, SkinManagerWritesTellTheControl) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  TsSkinManager* other = Create<TsSkinManager>(nullptr);
  InstallSkin(other, {MakeSection("PANEL", clRed)});
  TsSkinManager* empty = Create<TsSkinManager>(nullptr);
  InstallSkin(empty, {MakeSection("OTHER", clRed)});
  ASSERT_TRUE(manager->IsDefault());
  auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
  c->Data->SetSkinSection("PANEL");
  struct Step {
    TsSkinManager* value;
    std::vector<uint16_t> heard;
    TsSkinManager* stored;
  } steps[] = {
      {other, {AC_REFRESH}, other},
      {other, {}, other},                    // equal: nothing
      {empty, {AC_SKINREMOVED}, empty},      // no PANEL section there
      {manager, {AC_REFRESH}, nullptr},      // the default manager is kept as nil
      {nullptr, {}, nullptr},
  };
  for (const Step& s : steps) {
    c->Commands.clear();
    c->Data->SetSkinManager(s.value);
    std::vector<uint16_t> heard;
    for (uint16_t cmd : c->Commands)
      if (cmd == AC_REFRESH || cmd == AC_SKINREMOVED) heard.push_back(cmd);
    EXPECT_EQ(heard, s.heard);
    EXPECT_EQ(c->Data->SkinManager(), s.stored);
  }
  auto* loose = Create<TSkinProbe>(nullptr);
  loose->Data->SetSkinManager(other);
  EXPECT_TRUE(loose->Commands.empty());
  Free(loose);
  c->Data->SetSkinManager(nullptr);
  Free(other);
  Free(empty);
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using BgRequestStates = SkinDataTest;

// The hot state reads the hot values only in a section with two states: then a see-through
// hot state passes the question to the parent, a hot picture answers the own cache and a
// plain one the hot colour; a one-state section answers as in the normal state.
TEST_F(BgRequestStates, HotStateReadsTheHotValuesOfATwoStateSection) {
  const COLORREF normal = RGB(10, 20, 30), hotColor = RGB(40, 50, 60);
  enum Answer { kNormalColour, kHotColour, kParentCache, kOwnCache };
  struct Case {
    int32_t states, hotTransparency, hotImage, state;
    bool dirty;
    Answer answer;
  };
  const Case cases[] = {
      {2, 0, 0, 0, true, kNormalColour},
      {2, 0, 0, 1, true, kHotColour},
      {2, 0, 0, 7, true, kHotColour},        // every state other than 0 is the hot one
      {1, 0, 0, 1, true, kNormalColour},     // one state: no hot colour either
      {2, 100, 0, 1, true, kParentCache},
      {2, 100, 0, 0, true, kNormalColour},
      {1, 100, 0, 1, true, kNormalColour},   // hot values count as 0 with one state
      {2, 100, 0, 1, false, kOwnCache},      // a clean cache already holds the parent's picture
      {2, 0, 50, 1, true, kOwnCache},
      {1, 0, 50, 1, true, kNormalColour},
  };
  for (const Case& k : cases) {
    TsGeneralData btn = MakeSection("BTN", static_cast<TColor>(normal));
    btn.States = k.states;
    btn.HotColor = static_cast<int32_t>(hotColor);
    btn.Props[1].Color = static_cast<TColor>(hotColor);
    btn.HotTransparency = btn.Props[1].Transparency = k.hotTransparency;
    btn.HotImagePercent = btn.Props[1].ImagePercent = k.hotImage;
    InstallSkin(manager, {MakeSection("HOST", clWhite, 0, 100), btn});
    auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
    host->Data->SetSkinSection("HOST");
    host->Data->InitCacheBmp();
    auto* child = Add<TSkinProbe>(host, 7, 5, 20, 10);
    child->Data->SetSkinSection("BTN");
    child->Data->InitCacheBmp();
    child->Data->BgDirty = k.dirty;

    TacBgRequest r{};
    child->Data->FillBgRequest(r, k.state, nullptr);
    const std::string where = "states " + std::to_string(k.states) + " hot T " + std::to_string(k.hotTransparency) +
                              " hot image " + std::to_string(k.hotImage) + " state " + std::to_string(k.state);
    switch (k.answer) {
      case kNormalColour:
      case kHotColour:
        EXPECT_EQ(r.Kind, bgkColor) << where;
        EXPECT_EQ(r.Color, static_cast<uint32_t>(k.answer == kHotColour ? hotColor : normal)) << where;
        break;
      case kParentCache:
        EXPECT_EQ(r.Kind, bgkBitmap) << where;
        EXPECT_EQ(r.Bmp, host->Data->CacheBmp.get()) << where;
        EXPECT_EQ(r.OffsetX, 7) << where;
        EXPECT_EQ(r.OffsetY, 5) << where;
        break;
      case kOwnCache:
        EXPECT_EQ(r.Kind, bgkBitmap) << where;
        EXPECT_EQ(r.Bmp, child->Data->CacheBmp.get()) << where;
        EXPECT_EQ(r.OffsetX, 0) << where;
        break;
    }
    Free(host);
  }
}

// Asked to paint, a plain section fills R of the DC with its colour, a section with a
// picture copies its cache from the asked offset into R and leaves the request's picture
// fields as they were, and without a cache nothing is painted.
TEST_F(BgRequestStates, PaintToDCPaintsTheAnswerIntoTheRequestsRectangle) {
  InstallSkin(manager, {MakeSection("PLAIN", RGB(10, 20, 30)), MakeSection("PICTURE", clWhite, 0, 100)});
  auto* plain = Add<TSkinProbe>(form, 0, 0, 20, 10);
  plain->Data->SetSkinSection("PLAIN");
  auto* picture = Add<TSkinProbe>(form, 0, 0, 20, 10);
  picture->Data->SetSkinSection("PICTURE");

  auto target = [] {
    std::unique_ptr<TBitmap> t = NewBitmap32(12, 12);
    FillBitmapRect32(PixelViewOf(t.get()), PixRect{0, 0, 12, 12}, RGB(0, 255, 0));
    return t;
  };
  auto ask = [](TSkinProbe* c, TBitmap* t) {
    TacBgRequest r{};
    r.PaintToDC = true;
    r.DC = t->Canvas()->Handle();
    r.R = PixRect{2, 3, 6, 7};
    r.OffsetX = 10;
    r.OffsetY = 2;
    c->Data->FillBgRequest(r, 0, nullptr);
    GdiFlush();
    return r;
  };

  std::unique_ptr<TBitmap> t = target();
  TacBgRequest r = ask(plain, t.get());
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(PixelAt(t.get(), 2, 3), RGB(10, 20, 30));
  EXPECT_EQ(PixelAt(t.get(), 5, 6), RGB(10, 20, 30));
  EXPECT_EQ(PixelAt(t.get(), 6, 6), RGB(0, 255, 0));  // R's right and bottom edges are outside
  EXPECT_EQ(PixelAt(t.get(), 5, 7), RGB(0, 255, 0));

  // No cache yet: "no colour known", and the DC is left alone.
  t = target();
  r = ask(picture, t.get());
  EXPECT_EQ(r.Kind, bgkColor);
  EXPECT_EQ(r.Color, kHoleColor);
  EXPECT_EQ(PixelAt(t.get(), 3, 4), RGB(0, 255, 0));

  // The cache: red left of x = 10, blue from there; the request reads from (10, 2).
  picture->Data->InitCacheBmp();
  FillBitmapRect32(PixelViewOf(picture->Data->CacheBmp.get()), PixRect{0, 0, 10, 10}, RGB(255, 0, 0));
  FillBitmapRect32(PixelViewOf(picture->Data->CacheBmp.get()), PixRect{10, 0, 20, 10}, RGB(0, 0, 255));
  t = target();
  r = ask(picture, t.get());
  EXPECT_EQ(r.Kind, bgkBitmap);
  EXPECT_EQ(r.Bmp, nullptr);  // painted, not handed over
  EXPECT_EQ(r.OffsetX, 10);
  EXPECT_EQ(r.OffsetY, 2);
  EXPECT_EQ(PixelAt(t.get(), 2, 3), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(t.get(), 5, 6), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(t.get(), 1, 3), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(t.get(), 6, 3), RGB(0, 255, 0));
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using BgChanged = SkinDataTest;

// AC_BGCHANGED: the cache goes dirty and the children hear of it only when the owner's
// picture depends on its place (urgent, unskinned, or see-through over a parent that
// depends on the place); low word 1 repaints the owner and its children, and the children
// are told with low word 0, so they do not repaint on their own.
TEST_F(BgChanged, DirtyCacheAndChildrenFollowThePlaceDependence) {
  struct Case {
    const char* host;
    const char* owner;
    bool urgent;
    uint16_t low;
    bool dirty, redrawn, childTold;
  };
  const Case cases[] = {
      {"HOSTPIC", "OPAQUE", false, 1, false, true, false},
      {"HOSTPIC", "OPAQUE", false, 0, false, false, false},
      {"HOSTPIC", "OPAQUE", true, 0, true, false, true},
      {"HOSTPIC", "NOSUCHSECTION", false, 1, true, true, true},
      {"HOSTPIC", "GLASS", false, 0, true, false, true},
      {"HOSTPLAIN", "GLASS", false, 0, false, false, false},
  };
  InstallSkin(manager, {MakeSection("HOSTPIC", clWhite, 0, 100), MakeSection("HOSTPLAIN", clWhite),
                        MakeSection("OPAQUE", clBlue), MakeSection("GLASS", clBlue, 50)});
  form->Show();
  for (const Case& k : cases) {
    auto* host = Add<TSkinProbe>(form, 0, 0, 100, 80);
    host->Data->SetSkinSection(k.host);
    auto* owner = Add<TSkinProbe>(host, 5, 5, 60, 50);
    owner->Data->SetSkinSection(k.owner);
    auto* child = Add<TSkinProbe>(owner, 5, 5, 20, 20);
    for (TWinControl* w : {static_cast<TWinControl*>(host), static_cast<TWinControl*>(owner),
                           static_cast<TWinControl*>(child)}) {
      w->Show();
      UpdateWindow(w->Handle());
    }
    ASSERT_TRUE(IsWindowVisible(child->Handle()));
    ValidateRect(owner->Handle(), nullptr);
    ValidateRect(child->Handle(), nullptr);
    owner->Data->PaintUrgent = k.urgent;
    owner->Data->BgDirty = false;
    child->Commands.clear();

    owner->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, k.low), 0);
    const std::string where = std::string(k.host) + " / " + k.owner + (k.urgent ? " urgent" : "") + " low " +
                              std::to_string(k.low);
    EXPECT_EQ(owner->Data->BgDirty, k.dirty) << where;
    EXPECT_EQ(GetUpdateRect(owner->Handle(), nullptr, FALSE) != FALSE, k.redrawn) << where;
    EXPECT_EQ(GetUpdateRect(child->Handle(), nullptr, FALSE) != FALSE, k.redrawn) << where;
    const bool told = std::count(child->Commands.begin(), child->Commands.end(), AC_BGCHANGED) > 0;
    EXPECT_EQ(told, k.childTold) << where;
    Free(host);
  }
  form->Hide();
}

// A windowless owner only marks its cache.
TEST_F(BgChanged, WindowlessOwnerOnlyMarksItsCache) {
  auto* g = Add<TSkinGraphicProbe>(form, 0, 0, 10, 10);
  g->Data->BgDirty = false;
  g->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0);
  EXPECT_TRUE(g->Data->BgDirty);  // unskinned: its picture follows the place
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using SkinColours = SkinDataTest;

// The colours an edit kind takes from its section, turned by the hue offset and then changed
// by the saturation; the custom flags keep the owner's own colour or font colour, and other
// kinds keep both.
TEST_F(SkinColours, EditKindsTakeTheSectionColoursThroughHueAndSaturation) {
  TsGeneralData edit = MakeSection("EDIT", static_cast<TColor>(RGB(200, 100, 0)));
  edit.FontColor = edit.Props[0].FontColor = static_cast<TColor>(RGB(100, 50, 150));
  InstallSkin(manager, {edit});
  const TColor ownColour = clYellow, ownFont = clPurple;
  struct Case {
    int32_t kind, hue, saturation;
    bool customColor, customFont;
    TColor colour, font;
  };
  const Case cases[] = {
      {3, 0, 0, false, false, TColor(RGB(200, 100, 0)), TColor(RGB(100, 50, 150))},
      // orange (30 degrees) turned by 120 is a sea green; violet (270) turned is orange
      {3, 120, 0, false, false, TColor(RGB(0, 200, 100)), TColor(RGB(150, 100, 50))},
      // half again as far from the grey of the three channels' average, limited to 0..255
      {3, 0, 50, false, false, TColor(RGB(250, 100, 0)), TColor(RGB(100, 25, 175))},
      {3, 120, 50, false, false, TColor(RGB(0, 250, 100)), TColor(RGB(175, 100, 25))},
      {3, 120, 50, true, false, ownColour, TColor(RGB(175, 100, 25))},
      {3, 120, 50, false, true, TColor(RGB(0, 250, 100)), ownFont},
      {18, 0, 0, false, false, TColor(RGB(200, 100, 0)), TColor(RGB(100, 50, 150))},
      {140, 0, 0, false, false, TColor(RGB(200, 100, 0)), TColor(RGB(100, 50, 150))},
      {19, 120, 50, false, false, ownColour, ownFont},   // a bar
      {51, 0, 0, false, false, ownColour, ownFont},      // a panel
      {141, 0, 0, false, false, ownColour, ownFont},     // a page control
  };
  for (const Case& k : cases) {
    auto* c = Add<TSkinProbe>(form, 0, 0, 40, 20);
    c->Data->KindCode = k.kind;
    c->Data->SetSkinSection("EDIT");
    c->Data->SetHUEOffset(k.hue);
    c->Data->SetSaturation(k.saturation);
    c->Data->SetCustomColor(k.customColor);
    c->Data->SetCustomFont(k.customFont);
    c->SetColor(ownColour);
    c->Font()->SetColor(ownFont);
    c->Data->BgDirty = false;
    c->Data->ApplyColours(true);
    const std::string where = "kind " + std::to_string(k.kind) + " hue " + std::to_string(k.hue) + " saturation " +
                              std::to_string(k.saturation) + (k.customColor ? " own colour" : "") +
                              (k.customFont ? " own font" : "");
    EXPECT_EQ(c->Color(), k.colour) << where;
    EXPECT_EQ(c->Font()->Color(), k.font) << where;
    // The repaint is asked for an edit kind only.
    EXPECT_EQ(c->Data->BgDirty, IsEditKind(k.kind)) << where;
    Free(c);
  }
}

// What the background of a section changes with: its image part, and the direction of the
// first gradient stop when the gradient has a share.
TEST_F(SkinColours, BackgroundKindFollowsImageAndFirstGradientStop) {
  struct Case {
    int32_t imagePercent, gradientPercent;
    std::vector<int32_t> modes;  // the stops' modes
    uint16_t kind;
  };
  const Case cases[] = {
      {0, 0, {}, 0},
      {50, 0, {}, kBgImage},
      {-1, 0, {}, kBgImage},                       // any share other than 0
      {0, 50, {}, 0},                              // a share without stops
      {0, 50, {0}, kBgHeight},                     // vertical
      {0, 50, {1}, kBgWidth},                      // horizontal
      {0, 50, {2}, kBgWidth | kBgHeight},          // corners and centre
      {0, 50, {3}, 0},
      {0, 50, {1, 0}, kBgWidth},                   // the first stop decides
      {0, -5, {0}, kBgHeight},
      {0, 0, {2}, 0},                              // stops without a share
      {30, 100, {2}, kBgImage | kBgWidth | kBgHeight},
  };
  for (const Case& k : cases) {
    TsGeneralData s = MakeSection("PANEL", clBlue, 0, k.imagePercent);
    s.GradientPercent = s.Props[0].GradientPercent = k.gradientPercent;
    for (int32_t mode : k.modes) {
      TsGradStop stop;
      stop.Mode = mode;
      stop.Percent = 100;
      s.GradientArray.push_back(stop);
    }
    s.Props[0].GradientArray = s.GradientArray;
    InstallSkin(manager, {s});
    auto* c = Add<TSkinProbe>(form, 0, 0, 10, 10);
    c->Data->SetSkinSection("PANEL");
    std::string modes;
    for (int32_t m : k.modes) modes += std::to_string(m) + ",";
    EXPECT_EQ(c->Data->BgKind, k.kind) << "image " << k.imagePercent << " gradient " << k.gradientPercent
                                       << " modes " << modes;
    // A skin without the section leaves no kind behind.
    InstallSkin(manager, {MakeSection("OTHER", clBlue)});
    NewSkin(c, manager);
    EXPECT_EQ(c->Data->BgKind, 0);
    Free(c);
  }
}

}  // namespace
}  // namespace qv::skin::probes

namespace qv::skin::probes {
namespace {

using CommonMessages = SkinDataTest;

// Hidden, a control gives up its picture (the cache shrinks to nothing); shown again, it is
// no longer held back by an update in progress and rebuilds its picture. Data without a cache
// (made on first paint) is left alone.
TEST_F(CommonMessages, VisibilityDropsAndRebuildsThePicture) {
  form->Show();
  auto* c = Add<TSkinProbe>(form, 0, 0, 40, 20);
  c->Show();
  c->Data->CacheBmp->SetSize(40, 20);
  c->Hide();
  EXPECT_EQ(c->Data->CacheBmp->Width(), 0);
  EXPECT_EQ(c->Data->CacheBmp->Height(), 0);
  c->Data->Hold(kHoldParent);
  c->Data->BgDirty = false;
  c->Show();
  EXPECT_FALSE(c->Data->HeldBack());
  EXPECT_TRUE(c->Data->BgDirty);

  TsCommonData noCache(c, false);
  ASSERT_EQ(noCache.CacheBmp, nullptr);
  noCache.Hold(kHoldParent);
  noCache.BgDirty = false;
  TMessage m{CM_VISIBLECHANGED, 1, 0, 0};
  EXPECT_FALSE(CommonWndProc(m, &noCache)) << "goes on to the control";
  EXPECT_TRUE(noCache.HeldBack());
  EXPECT_FALSE(noCache.BgDirty);
  form->Hide();
}

// The window adapters' cache: a 32-bit picture of the asked size, made, converted or resized
// only when it is not one already; a resize keeps the bitmap object (its canvas stays).
TEST(CacheSize, MakesConvertsOrResizesOnlyWhatDiffers) {
  enum Start { kNone, k24, k32 };
  struct Case {
    const char* name;
    Start start;
    int w0, h0, w, h;
    bool changed, sameObject;
    int wantW, wantH;
  } cases[] = {
      {"no cache yet", kNone, 0, 0, 12, 7, true, false, 12, 7},
      {"24-bit of the right size", k24, 12, 7, 12, 7, true, false, 12, 7},
      {"32-bit of the right size", k32, 12, 7, 12, 7, false, true, 12, 7},
      {"32-bit, other width", k32, 10, 7, 12, 7, true, true, 12, 7},
      {"32-bit, other height", k32, 12, 9, 12, 7, true, true, 12, 7},
      {"negative sizes count as nought", k32, 12, 7, -3, -1, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TsCommonData d(nullptr, false);
    if (c.start != kNone) {
      d.CacheBmp = std::make_unique<TBitmap>();
      d.CacheBmp->SetPixelFormat(c.start == k24 ? pf24bit : pf32bit);
      d.CacheBmp->SetSize(c.w0, c.h0);
    }
    const TBitmap* before = d.CacheBmp.get();
    if (c.start == k32) PixelViewOf(d.CacheBmp.get()).Row(0)[0] = 0xFF123456u;
    EXPECT_EQ(d.SizeCacheBmp(c.w, c.h), c.changed);
    ASSERT_NE(d.CacheBmp, nullptr);
    EXPECT_EQ(d.CacheBmp.get() == before, c.sameObject);
    EXPECT_EQ(d.CacheBmp->PixelFormat(), pf32bit);
    EXPECT_EQ(d.CacheBmp->Width(), c.wantW);
    EXPECT_EQ(d.CacheBmp->Height(), c.wantH);
    if (!c.changed) EXPECT_EQ(PixelViewOf(d.CacheBmp.get()).Row(0)[0], 0xFF123456u) << "an unchanged cache keeps its pixels";
  }
}

// A window made inside a skinned control tells the control's form that a child was added,
// naming the control; other notices of the child say nothing.
HWND g_formWnd = nullptr;
std::vector<LPARAM> g_childAdded;
LRESULT CALLBACK WatchChildAdded(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* cw = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (Code == HC_ACTION && cw->hwnd == g_formWnd && cw->message == SM_ALPHACMD &&
      HIWORD(cw->wParam) == AC_CHILDADDED)
    g_childAdded.push_back(cw->lParam);
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST_F(CommonMessages, AWindowMadeInsideTellsTheFormOfTheControl) {
  auto* c = Add<TSkinProbe>(form, 0, 0, 40, 20);
  g_formWnd = form->Handle();
  g_childAdded.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchChildAdded, nullptr, GetCurrentThreadId());
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, c->Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(g_childAdded, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(static_cast<TControl*>(c))}));
  g_childAdded.clear();
  DestroyWindow(child);  // WM_PARENTNOTIFY with WM_DESTROY
  c->Perform(WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), 0);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(g_childAdded.empty());
}

// AC_PRINTDC marks the data as printing into the given DC, and 0 ends it; the message is
// handled here.
TEST_F(CommonMessages, PrintDCSetsAndClearsThePrintingState) {
  auto* c = Add<TSkinProbe>(form, 0, 0, 40, 20);
  c->Data->SkinState = 0x0001;
  HDC dc = CreateCompatibleDC(nullptr);
  TMessage m{SM_ALPHACMD, AlphaWParam(AC_PRINTDC), reinterpret_cast<LPARAM>(dc), 0};
  EXPECT_TRUE(CommonWndProc(m, c->Data.get()));
  EXPECT_EQ(c->Data->SkinState, 0x0201) << "bit $200 added, the other bits kept";
  EXPECT_EQ(c->Data->PrintingDC, dc);
  TMessage end{SM_ALPHACMD, AlphaWParam(AC_PRINTDC), 0, 0};
  EXPECT_TRUE(CommonWndProc(end, c->Data.get()));
  EXPECT_EQ(c->Data->SkinState, 0x0001);
  EXPECT_EQ(c->Data->PrintingDC, nullptr);
  DeleteDC(dc);
}

}  // namespace
}  // namespace qv::skin::probes
