// The skin data object: section and indexes across skin changes, the command handler, the
// background answers between skinned and unskinned parents, and the cache copy.
#include <thread>

#include "gui/edit.h"
#include "gui/label.h"
#include "gui/menus.h"

#include "gdi/skin_effects.h"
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
  EXPECT_TRUE(c->Data->Updating);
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
  c->Data->Updating = false;
  EXPECT_EQ(SendAlphaCmd(h, AC_QUERYPREPARING, 0), 0);
  SendAlphaCmd(h, AC_INVALIDATECACHE, 0);
  EXPECT_TRUE(c->Data->BgDirty);
  EXPECT_EQ(SendAlphaCmd(h, AC_QUERYPREPARING, 0), 1);
  TacSectionInfo info;
  SendAlphaCmd(h, AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.SectionIndex, 0);
  SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_SETUPDATING, 1), 0);
  EXPECT_TRUE(c->Data->Updating);
  SendOwnMessage(h, SM_ALPHACMD, AlphaWParam(AC_SETUPDATING, 0), 0);
  EXPECT_FALSE(c->Data->Updating);
}

TEST_F(AlphaCommands, PreparingFollowsTheParent) {
  InstallSkin(manager, {MakeSection("HOST", clWhite), MakeSection("CHILD", clBlue)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("HOST");
  auto* child = Add<TSkinProbe>(host, 5, 5, 10, 10);
  child->Data->SetSkinSection("CHILD");
  child->Data->Updating = false;
  host->Data->Updating = false;
  host->Data->BgDirty = true;  // the parent's background is not ready yet
  EXPECT_TRUE(child->Data->Preparing());
  host->Data->BgDirty = false;
  EXPECT_FALSE(child->Data->Preparing());
  child->Data->Updating = true;
  EXPECT_TRUE(child->Data->Preparing());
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

TEST_F(OwnerColours, PlainLabelsOfARemovedContainerGetTheWindowTextColour) {
  InstallSkin(manager, {MakeSection("PANEL", clBlue)});
  auto* host = Add<TSkinProbe>(form, 0, 0, 60, 40);
  host->Data->SetSkinSection("PANEL");
  auto* label = Add<TLabel>(host, 0, 0, 20, 10);
  label->Font()->SetColor(clRed);
  host->Perform(SM_ALPHACMD, AlphaWParam(AC_SKINREMOVED), reinterpret_cast<LPARAM>(manager));
  EXPECT_EQ(label->Font()->Color(), clWindowText);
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
  EXPECT_FALSE(c->Data->Updating);
  manager->SetActive(false);  // the skin is removed from every window
  EXPECT_EQ(c->Data->SectionIndex, -1);
  EXPECT_TRUE(c->Data->Updating);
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
