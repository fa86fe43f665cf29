// The painting of a tab control: the tab strip over the parent's background, the tabs row
// by row, the page frame, and the selected tab last over the frame.
#include "windows/controls/tabs/tab_control_wnd.h"

// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "classes/published_props.h"
#include "core/pixel_blits.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/graphics/image_list.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

// The canvas font rotated by Escapement (tenths of a degree), in the tab section's colour.
void RotateCanvasFont(TCanvas* Canvas, int Escapement, TColor Color) {
  // The current font is read back so that only angle, weight and perhaps face change. MS Sans
  // Serif is a bitmap font that GDI cannot rotate properly, so Arial takes its place. If no font
  // can be created the old one stays, and only the colour is set.
  LOGFONTA lf{};
  GetObjectA(Canvas->Font()->Handle(), sizeof lf, &lf);
  lf.lfEscapement = Escapement;
  lf.lfOrientation = Escapement;
  lf.lfWeight = FW_NORMAL;
  if (lstrcmpiA(lf.lfFaceName, "MS Sans Serif") == 0) lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
  HFONT f = CreateFontIndirectA(&lf);
  if (f) Canvas->Font()->SetHandle(f, true);
  Canvas->Font()->SetColor(Color);
}

}  // namespace
// Builds the strip, the unselected tabs and the page frame in the cache bitmap, then copies that
// to the DC. The selected tab is composed in a bitmap of its own and goes only to the DC, so the
// cache keeps the clean background that PaintTab needs beneath it.
void TacTabControlWnd::PaintControl(TMessage& m) {
  ReadGeometry();
  SkinData->HoldWhilePreparing();
  // While the skin data is held back nothing is painted, and PaintedSection and PaintedTabs keep
  // the values of the last paint.
  if (SkinData->HeldBack()) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  const int w = WindowSize.cx, h = WindowSize.cy;
  if (!man || w <= 0 || h <= 0) return;
  HDC given = reinterpret_cast<HDC>(m.WParam);
  // A DC in WParam is used only with LParam 1, during an animation or while printing. Otherwise
  // the window's own DC is fetched, and that one must be released at the end.
  const bool useGiven =
      given && (m.LParam == 1 || AnimationInProgress || (SkinData->SkinState & kStatePrinting) != 0);
  HDC dc = useGiven ? given : GetDC(CtrlHandle);
  if (!dc) return;
  const int saved = SaveDC(dc);

  SkinData->BgDirty = true;
  // One snapshot of the geometry for the whole paint.
  const TacTabLayout layout = Layout();
  const int count = layout.TabCount;
  const TacTabPosition pos = layout.Position;
  std::string name;
  // With no tabs the control is painted as a plain box. A section other than the standard page
  // control section is kept as it is; the standard one is replaced by the variant for the tabs'
  // side, such as PAGECONTROLLEFT for tabs on the left.
  if (count == 0)
    name = kCheckBoxSection;
  else if (SkinData->SkinSectionRef() != kPageControlSection)
    name = SkinData->SkinSectionRef();
  else
    name = pos == TacTabPosition::Top      ? kPageControlSection
           : pos == TacTabPosition::Bottom ? "PAGECONTROLBOTTOM"
           : pos == TacTabPosition::Left   ? "PAGECONTROLLEFT"
                                           : "PAGECONTROLRIGHT";
  PaintedSection = name;
  PaintedTabs.clear();
  // Looked up on each paint, because the name depends on the tab count and position, which can
  // change.
  SkinData->SectionIndex = man->GetSkinIndex(name);

  TacBgSource bg;
  GetWindowBgSource(CtrlHandle, bg);
  // The cache has the size of the whole control, so strip, tab and frame rectangles can be used in
  // it without shifting.
  SkinData->SizeCacheBmp(w, h);
  const PixelView cache = PixelViewOf(SkinData->CacheBmp.get());
  const int sel = static_cast<int>(SendMessageA(CtrlHandle, TCM_GETCURSEL, 0, 0));
  if (count > 0) {
    const RECT strip = TabStripOf(layout);
    // The strip shows the parent's background: its pixels, taken from the control's place within
    // them, or else its fill colour. A hole colour cannot be shown as it is and gives way to the
    // skin's global colour.
    if (bg.HasPixels()) {
      CopyPixels(cache, strip.left, strip.top, bg.Bmp, bg.X + WindowPos.x + strip.left, bg.Y + WindowPos.y + strip.top,
                 RectWidth(strip), RectHeight(strip));
    } else {
      const uint32_t c = bg.FillColor == kHoleColor ? ResolveColor(man->GetGlobalColor()) : bg.FillColor;
      PaintSolidRect(CacheDC(SkinData), strip, c);
    }
    // Rows are painted in ascending order, so where tabs overlap, the higher row covers the lower.
    // If nothing is selected, sel is -1 and no tab is skipped.
    for (int row = 1; row <= layout.Rows; ++row)
      for (int i = 0; i < count; ++i)
        if (i != sel && TabRow(layout, i) == row) PaintTab(layout, i, 0, POINT{0, 0}, SkinData->CacheBmp.get());
  }
  // Painted after the unselected tabs, so the frame lies over the ends that reach past their items
  // towards the page. Without tabs the frame is the whole control.
  const RECT frame = PageFrameOf(layout);
  PaintSectionItem(man->Tables(), SkinData->SectionIndex, name, bg, 0,
                   ToPixRect(frame),
                   PixPoint{WindowPos.x + frame.left, WindowPos.y + frame.top}, cache);
  SkinData->BgDirty = false;

  HDC src = CacheDC(SkinData);
  // The range check covers the -1 that Windows returns when no tab is selected; the cache is then
  // copied in one piece.
  if (count > 0 && sel >= 0 && sel < count) {
    const RECT sr = TabRect(layout, sel, true);
    const int sw = RectWidth(sr), sh = RectHeight(sr);
    const int inner = SaveDC(dc);
    // The selected tab's area is left out of the first copy and filled once with the finished tab,
    // so it does not flash its background on screen.
    ExcludeClipRect(dc, sr.left, sr.top, sr.right, sr.bottom);
    BitBlt(dc, 0, 0, w, h, src, 0, 0, SRCCOPY);
    RestoreDC(dc, inner);
    if (sw > 0 && sh > 0) {
      // The selected tab last, over the page frame.
      std::unique_ptr<TBitmap> tab = NewBitmap32(sw, sh);
      BitBlt(tab->Canvas()->Handle(), 0, 0, sw, sh, src, sr.left, sr.top, SRCCOPY);
      // The offset moves the tab to the corner of its small bitmap: with sr.left at 48, x = 48 in
      // the control becomes 0 there.
      PaintTab(layout, sel, 2, POINT{-sr.left, -sr.top}, tab.get());
      BitBlt(dc, sr.left, sr.top, sw, sh, tab->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  } else {
    BitBlt(dc, 0, 0, w, h, src, 0, 0, SRCCOPY);
  }
  if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl))
    PaintGraphicControls(dc, owner, POINT{0, 0}, true);
  RestoreDC(dc, saved);
  if (!useGiven) ReleaseDC(CtrlHandle, dc);
}

// Paints one tab, border first and then image and text, into Target shifted by Offset. Layout
// rectangles are in the control's coordinates, as is the cache; only drawing into Target adds
// Offset. State selects the look, and 2 counts as selected only if Item really is the current tab.
void TacTabControlWnd::PaintTab(const TacTabLayout& Layout, int Item, int State, POINT Offset, TBitmap* Target) {
  if (Item < 0 || !Target) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!man) return;
  TCanvas* canvas = Target->Canvas();
  TFont savedFont;
  savedFont.Assign(canvas->Font());
  if (auto f = reinterpret_cast<HFONT>(SendMessageA(CtrlHandle, WM_GETFONT, 0, 0))) canvas->Font()->SetHandle(f, false);
  // The destructor puts the canvas font back on every way out, including the early returns after
  // the text. It relies on savedFont being declared earlier and therefore destroyed later.
  struct FontBack {
    TCanvas* c;
    TFont* f;
    ~FontBack() { c->Font()->Assign(f); }
  } fontBack{canvas, &savedFont};

  const int sel = static_cast<int>(SendMessageA(CtrlHandle, TCM_GETCURSEL, 0, 0));
  const RECT r1 = TabRect(Layout, Item, Item == sel);
  // In state 1 a tab that begins left of the window is not painted; states 0 and 2 have no such
  // limit.
  if (State == 1 && r1.left < 0) return;
  const bool selectedLook = State == 2 && Item == sel;
  const RECT r = TabRect(Layout, Item, selectedLook);
  int image = -1;
  const std::string text = ReadTabText(CtrlHandle, Item, &image);
  PaintedTabs.emplace_back(Item, State);

  const TacTabPosition pos = Layout.Position;
  const TacTabKind kind = Layout.Kind;
  auto& tables = man->Tables();
  const char* section = pos == TacTabPosition::Top      ? kTabTopSection
                        : pos == TacTabPosition::Bottom ? kTabBottomSection
                        : pos == TacTabPosition::Left   ? kTabLeftSection
                                                        : kTabRightSection;
  const TacCachedIndexes& c = tables.Cached;
  const TacCachedIndexes::Part& tab = pos == TacTabPosition::Top      ? c.TabTop
                                      : pos == TacTabPosition::Bottom ? c.TabBottom
                                      : pos == TacTabPosition::Left   ? c.TabLeft
                                                                      : c.TabRight;
  int sidx = tab.Section;
  const int w = RectWidth(r), h = RectHeight(r);
  // The top tabs' section stands for all four sides: without it no border is drawn, but image and
  // text still are.
  if (c.TabTop.Section > 0 && w > 0 && h > 0) {
    int border = -1;
    // The button looks replace sidx as well, so the text takes its colours from the button section
    // too.
    if (kind != TacTabKind::Tabs) {
      section = kind == TacTabKind::Buttons ? kButtonSection : kToolButtonSection;
      sidx = man->GetSkinIndex(section);
      border = man->GetOwnMaskIndex(section, "BORDERSMASK");
    } else {
      border = tab.Border;
    }
    if (tables.IsValidImgIndex(border)) {
      std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
      const PixelView bv = PixelViewOf(bmp.get());
      const PixelView cache = PixelViewOf(SkinData->CacheBmp.get());
      const PixelView tv = PixelViewOf(Target);
      if (selectedLook) {
        // bv holds only the tab's piece of the cache, so the source origin is shifted by -r.left
        // and -r.top: control position (48, 0) for a tab at r.left = 48 and r.top = 0 is read from
        // (0, 0). It stays unchanged while the section is painted into Target.
        CopyPixels(bv, 0, 0, cache, r.left, r.top, w, h);
        BitBlt(canvas->Handle(), r.left + Offset.x, r.top + Offset.y, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        PaintSectionItem(tables, sidx, section, MakeBgSource(bv, -r.left, -r.top), 2,
                         PixRect{r.left + Offset.x, r.top + Offset.y, r.right + Offset.x, r.bottom + Offset.y},
                         PixPoint{r.left, r.top}, tv);
      } else {
        PaintSectionItem(tables, sidx, section, MakeBgSource(cache, 0, 0), State, PixRect{0, 0, w, h},
                         PixPoint{r.left, r.top}, bv);
        HDC tdc = canvas->Handle();
        const int saved = SaveDC(tdc);
        // For tabs on top or left, the part inside the page frame is clipped away. With the frame
        // starting at y = 21 and a tab ending at 26, the last five rows are not copied.
        if (pos == TacTabPosition::Top || pos == TacTabPosition::Left) {
          const RECT frame = PageFrameOf(Layout);
          ExcludeClipRect(tdc, frame.left + Offset.x, frame.top + Offset.y, frame.right + Offset.x,
                          frame.bottom + Offset.y);
        }
        BitBlt(tdc, r.left + Offset.x, r.top + Offset.y, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
        RestoreDC(tdc, saved);
      }
    }
  }

  // The content: image and text.
  RECT r2 = r;
  // From here on r2 is in Target's coordinates, as the content is drawn directly on its canvas.
  OffsetRect(&r2, Offset.x, Offset.y);
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  // With an owner control, its font replaces the one the window reported.
  if (owner) canvas->Font()->Assign(owner->Font());
  // The images: the owner control's Images (drawn as that list draws them), else the
  // window's image list.
  TCustomImageList* images = nullptr;
  HIMAGELIST il = nullptr;
  int iw = 0, ih = 0;
  // An owner that has an Images property decides alone: if it is empty, the window's own list is
  // not asked. An index past the end of the list leaves iw and ih at 0, so withImage becomes false
  // and only the text is drawn.
  if (owner && PropertyExists(owner, "Images")) {
    images = dynamic_cast<TCustomImageList*>(ObjectPropValue(owner, "Images"));
    if (images && image < images->Count()) {
      iw = images->Width();
      ih = images->Height();
    }
  } else {
    il = reinterpret_cast<HIMAGELIST>(SendMessageA(CtrlHandle, TCM_GETIMAGELIST, 0, 0));
    if (il && !ImageList_GetIconSize(il, &iw, &ih)) il = nullptr;
  }
  const bool withImage = (images || il) && image >= 0 && iw > 0 && ih > 0;
  auto drawImage = [&](int x, int y) {
    if (images)
      images->Draw(canvas, x, y, image);
    else
      ImageList_Draw(il, image, canvas->Handle(), x, y, ILD_TRANSPARENT);
  };
  const int rw = RectWidth(r2), rh = RectHeight(r2);
  if (pos == TacTabPosition::Top || pos == TacTabPosition::Bottom) {
    if (withImage) {
      const int tw = canvas->TextWidth(text);
      // Image and text are centred together. With rw = 100, tw = 40 and iw = 16 the image starts
      // at 18 and ends at 34; the text, centred in what remains after r2.left moves by 16, starts
      // at 38, which leaves a gap of 4.
      drawImage(r2.left + (rw - (tw + iw + 8)) / 2, r2.top + (rh - ih) / 2);
      r2.left += iw;
    }
    canvas->Brush()->SetStyle(bsClear);
    if (!tables.IsValidSkinIndex(sidx)) {
      // A skin without tab sections has no text colours for them: the text is still shown,
      // in the colour of button texts, as the side tabs show theirs.
      canvas->Font()->SetColor(clBtnText);
      SetBkMode(canvas->Handle(), TRANSPARENT);
      DrawTextA(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r2,
                DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      return;
    }
    WriteSectionText(canvas, text.c_str(), true, r2, DT_SINGLELINE | DT_VCENTER | DT_CENTER, sidx, State != 0 ? 1 : 0,
                     man);
    return;
  }
  // This colour stays if the skin has no valid section for the tab.
  TColor color = clBtnText;
  if (tables.IsValidSkinIndex(sidx)) {
    const TsGeneralData& s = tables.Sections()[static_cast<size_t>(sidx)];
    color = SectionTextState(s, State != 0).FontColor;
  }
  // Rotated text reads upwards on the left, downwards on the right.
  RotateCanvasFont(canvas, pos == TacTabPosition::Left ? 900 : 2700, color);
  canvas->Brush()->SetStyle(bsClear);
  // GDI measures text as if it were horizontal whatever its angle, so tw is the length along the
  // tab's height and th the thickness across it.
  SIZE ts = canvas->TextExtent(text);
  const int tw = ts.cx, th = ts.cy;
  if (pos == TacTabPosition::Left) {
    if (withImage) {
      if (Item == sel) OffsetRect(&r2, 2, 0);
      // Left tabs are laid out from the bottom up. With r2.bottom = 100, rh = 100, ih = 16 and tw
      // = 40, y is 64, so the image covers 64 to 80 and the text runs from 60 up to 20, leaving 20
      // free at each end.
      const int y = r2.bottom - (rh - (ih + tw + 4)) / 2 - ih;
      drawImage(r2.left + (rw - iw) / 2, y);
      canvas->TextRect(r2, r2.left + (rw - th) / 2, y - 4, text);
    } else {
      canvas->TextRect(r2, r2.left + (rw - th) / 2, r2.bottom - (rh - tw) / 2, text);
    }
  } else {
    // Right tabs are drawn 2 pixels further left and 1 higher; a selected tab with an image gets
    // the 2 pixels back below.
    OffsetRect(&r2, -2, -1);
    if (withImage) {
      if (Item == sel) OffsetRect(&r2, 2, 0);
      const int y = r2.top + (rh - (ih + tw + 4)) / 2;
      drawImage(r2.left + (rw - iw) / 2, y);
      // Text turned downwards extends to the left of its starting point, so th is added: with rw =
      // 24 and th = 14 it starts at 19 and covers 5 to 19.
      canvas->TextRect(r2, r2.left + (rw - th) / 2 + th, y + ih + 4, text);
    } else {
      // Moved right by the height of the window's own text; a window without text (what a
      // tab control usually is) measures as its tab's text, as the same font's height, else
      // the rotated text would end left of the tab.
      const int own = Caption.empty() ? th : static_cast<int>(canvas->TextExtent(Caption).cy);
      canvas->TextRect(r2, r2.left + (rw - th) / 2 + own, r2.top + (rh - tw) / 2, text);
    }
  }
}

}  // namespace qv::skin
