/*
 * Skins a virtual tree through its published properties and events, found by name at run time, so
 * a missing property simply drops that part of the work. SaveStdParams records the tree's text
 * colours and owner-draw option, SetSkinParams replaces them and hooks the two header events, and
 * RestoreStdParams undoes the hooks and puts the recorded values back. Once hooked, the control
 * asks HeaderQueryElements what will be drawn and calls HeaderDraw to paint it. WndProc paints the
 * frame and bars from the adapter's cache around what the control prints itself.
 */
#include "windows/controls/lists/virtual_tree_wnd.h"

#include <algorithm>
#include <memory>

#include "classes/published_props.h"
#include "core/bg_source.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/control_paint/skinned_text.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

constexpr const char* kVETColorNames[] = {"CompressedTextColor", "FileTextColor", "FolderTextColor"};
constexpr UINT kWrapFlags = DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS;     // $8014
constexpr UINT kSingleFlags = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // $8024

// The event property Name of Obj when it takes handlers of Event's kind; nil otherwise.
template <class Event>
const TPropInfo* EventProp(TObject* Obj, const char* Name) {
  // Both accessors and an equal signature are required, since a handler stored in an event of
  // another kind would be called with the wrong arguments.
  if (!Obj) return nullptr;
  const TPropInfo* p = Obj->ClassType().FindProp(Name);
  if (!p || p->Kind != TPropKind::Method || !p->GetMethod || !p->SetMethod) return nullptr;
  if (!p->MethodSignature || *p->MethodSignature != *Event().ToMethod().Signature) return nullptr;
  return p;
}

RECT Relative(const RECT& r, const RECT& to) { return RECT{r.left - to.left, r.top - to.top, r.right - to.left, r.bottom - to.top}; }

}  // namespace

void TacVirtualTreeViewWnd::BeforeDestruction() {
  // Read before the base teardown runs, so the decision rests on the state the adapter had when
  // destruction began.
  const bool attached = !Released;
  TacEditWnd::BeforeDestruction();
  // A control that lives on must never call a freed adapter.
  if (attached) DetachEvents();
}

// An event is cleared only while it still holds this adapter's own handler, so one assigned by the
// application stays. That also makes a second call harmless, as happens when RestoreStdParams has
// already detached before destruction.
void TacVirtualTreeViewWnd::DetachEvents() {
  TControl* tree = SkinData ? SkinData->OwnerControl : nullptr;
  if (!tree || tree->Destroying()) return;
  const TMethod draw = TacVTHeaderDrawEvent(this, &TacVirtualTreeViewWnd::HeaderDraw).ToMethod();
  const TMethod query = TacVTHeaderQueryElementsEvent(this, &TacVirtualTreeViewWnd::HeaderQueryElements).ToMethod();
  if (const TPropInfo* p = EventProp<TacVTHeaderDrawEvent>(tree, "OnAdvancedHeaderDraw"); p && p->GetMethod(tree) == draw)
    p->SetMethod(tree, TMethod{});
  if (const TPropInfo* p = EventProp<TacVTHeaderQueryElementsEvent>(tree, "OnHeaderDrawQueryElements");
      p && p->GetMethod(tree) == query)
    p->SetMethod(tree, TMethod{});
}

void TacVirtualTreeViewWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  TControl* tree = SkinData ? SkinData->OwnerControl : nullptr;
  if (!tree) return;
  if (TObject* colors = ObjectPropValue(tree, "VETColors")) {
    HasVETColors = true;
    // The order must match kVETColorNames, because both arrays are walked with the same index.
    TColor* saved[] = {&SavedCompressedTextColor, &SavedFileTextColor, &SavedFolderTextColor};
    for (int i = 0; i < 3; ++i)
      if (PropertyExists(colors, kVETColorNames[i])) *saved[i] = static_cast<TColor>(OrdPropValue(colors, kVETColorNames[i]));
  }
  // Has to be read before SetSkinParams turns the option on, or the restore would leave the header
  // owner-drawn.
  SavedOwnerDraw = SetPropContains(ObjectPropValue(tree, "Header"), "Options", "hoOwnerDraw");
}

// The base call can release the adapter, hence the test straight after it. Repeated calls are
// fine: the draw event is then already assigned and the hooking block is skipped.
void TacVirtualTreeViewWnd::SetSkinParams() {
  TacEditWnd::SetSkinParams();
  if (Released || !SkinData) return;
  TControl* tree = SkinData->OwnerControl;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!tree || !man) return;
  const TacSkinTables& t = man->Tables();
  if (TObject* colors = ObjectPropValue(tree, "VETColors"); colors && t.IsValidSkinIndex(SkinData->SectionIndex)) {
    // All three text colours get the font colour of the section's active state, whether or not the
    // tree is active now.
    const TColor hotFont = SectionTextState(t.Sections()[static_cast<size_t>(SkinData->SectionIndex)], true).FontColor;
    for (const char* name : kVETColorNames)
      if (PropertyExists(colors, name)) AssignOrdProp(colors, name, hotFont);
  }
  TObject* header = ObjectPropValue(tree, "Header");
  // The draw event is taken only when it is free, so an application's own header painting wins.
  // The query event and the owner-draw option depend on it: without a draw handler of ours the
  // header keeps its own drawing.
  if (const TPropInfo* draw = EventProp<TacVTHeaderDrawEvent>(tree, "OnAdvancedHeaderDraw");
      draw && !draw->GetMethod(tree).Assigned()) {
    draw->SetMethod(tree, TacVTHeaderDrawEvent(this, &TacVirtualTreeViewWnd::HeaderDraw).ToMethod());
    const TPropInfo* query = EventProp<TacVTHeaderQueryElementsEvent>(tree, "OnHeaderDrawQueryElements");
    if (query && !query->GetMethod(tree).Assigned())
      query->SetMethod(tree, TacVTHeaderQueryElementsEvent(this, &TacVirtualTreeViewWnd::HeaderQueryElements).ToMethod());
    if (query && header) ChangeSetPropElement(header, "Options", "hoOwnerDraw", true);
  }
  // The presence of this property decides whether the header's colours and the "Themed" switch are
  // touched at all; RestoreStdParams makes the same test.
  if (TObject* info = ObjectPropValue(tree, "PaintInfoColumn")) {
    AssignOrdProp(info, "Color", man->GetGlobalColor());
    AssignOrdProp(info, "Style", 1);
    if (header) {
      AssignOrdProp(header, "Color", man->GetGlobalHotColor());
      AssignOrdProp(ObjectPropValue(header, "Font"), "Color", man->GetGlobalFontColor());
    }
    if (auto* w = dynamic_cast<TWinControl*>(tree); w && w->HandleAllocated())
      RedrawWindow(w->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    AssignOrdProp(tree, "Themed", 0);
  }
}

void TacVirtualTreeViewWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  TControl* tree = SkinData ? SkinData->OwnerControl : nullptr;
  if (!tree || tree->Destroying()) return;
  if (TObject* colors = ObjectPropValue(tree, "VETColors"); colors && HasVETColors) {
    const TColor saved[] = {SavedCompressedTextColor, SavedFileTextColor, SavedFolderTextColor};
    for (int i = 0; i < 3; ++i)
      if (PropertyExists(colors, kVETColorNames[i])) AssignOrdProp(colors, kVETColorNames[i], saved[i]);
  }
  // The handlers go before the owner-draw option is put back, so a header repainted by that change
  // no longer reaches this adapter.
  DetachEvents();
  TObject* header = ObjectPropValue(tree, "Header");
  if (header) ChangeSetPropElement(header, "Options", "hoOwnerDraw", SavedOwnerDraw);
  if (TObject* info = ObjectPropValue(tree, "PaintInfoColumn")) {
    AssignOrdProp(tree, "Themed", 1);
    AssignOrdProp(info, "Color", clBtnFace);
    if (header) {
      AssignOrdProp(header, "Color", clBtnFace);
      AssignOrdProp(ObjectPropValue(header, "Font"), "Color", clBtnText);
    }
  }
}

// The answer is the same for every column: 27 = 1 + 2 + 8 + 16, the four elements HeaderDraw tests
// for.
void TacVirtualTreeViewWnd::HeaderQueryElements(TObject*, TacVTHeaderPaintInfo&, uint32_t& Elements) {
  Elements = kVTElementsAnswered;
}

// Gives 0 for a missing or hidden header and cuts a negative height to 0. WM_PRINT uses it to move
// the client print below the header.
int32_t TacVirtualTreeViewWnd::HeaderOffset() {
  TControl* tree = SkinData ? SkinData->OwnerControl : nullptr;
  TObject* header = tree ? ObjectPropValue(tree, "Header") : nullptr;
  if (!header || !SetPropContains(header, "Options", "hoVisible")) return 0;
  return static_cast<int32_t>(std::max<int64_t>(0, OrdPropValue(header, "Height")));
}

// Works in stages chosen by the bits of Elements. A call with the background bit paints the
// column's face and returns, even if other bits are set; a call without it draws text and glyph
// over what the target already shows. Each stage is composed in a bitmap the size of the paint
// rectangle and copied to the target in one step, which avoids flicker.
void TacVirtualTreeViewWnd::HeaderDraw(TObject*, TacVTHeaderPaintInfo& PaintInfo, uint32_t Elements) {
  if (ScrollTracking || !SkinData || !SkinData->Skinned(false) || !PaintInfo.TargetCanvas) return;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!man) return;
  const TacSkinTables& t = man->Tables();
  const RECT pr = PaintInfo.PaintRectangle;
  const int w = RectWidth(pr), h = RectHeight(pr);
  if (w <= 0 || h <= 0) return;
  TCanvas* target = PaintInfo.TargetCanvas;

  // The area behind the last column is filled with the tree section's plain colour; with no valid
  // section it is left as it is.
  if (!PaintInfo.Column) {
    if (SkinData->SectionIndex != -1 && t.IsValidSkinIndex(SkinData->SectionIndex)) {
      HBRUSH br = CreateSolidBrush(ColorToRGB(t.Sections()[static_cast<size_t>(SkinData->SectionIndex)].Color));
      FillRect(target->Handle(), &pr, br);
      DeleteObject(br);
    }
    return;
  }

  std::string name = "COLHEADER";
  int section = man->GetSkinIndex(name);
  // A skin without a column header section draws its columns as buttons.
  if (!t.IsValidSkinIndex(section)) {
    name = kButtonSection;
    section = man->GetSkinIndex(name);
  }
  // Pressed wins over hovered: a column with both flags gets state 2.
  const int state = PaintInfo.IsDownIndex ? 2 : PaintInfo.IsHoverIndex ? 1 : 0;
  std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
  const PixelView view = PixelViewOf(bmp.get());
  HDC bdc = bmp->Canvas()->Handle();

  if (Elements & kVTElementBackground) {
    TacBgSource bg;
    // The cache holds the whole window with its border, while the paint rectangle starts inside
    // it, so both offsets grow by LeftEdge. With LeftEdge 2, a column at 100, 0 takes its
    // background from 102, 2.
    if (SkinData->CacheBmp && !SkinData->CacheBmp->Empty())
      bg = MakeBgSource(SkinData->CacheBmp.get(), pr.left + LeftEdge, pr.top + LeftEdge);
    else
      bg.FillColor = ColorToRGB(clBtnFace);
    if (t.IsValidSkinIndex(section))
      PaintSectionItem(t, section, name, bg, state, PixRect{0, 0, w, h}, PixPoint{pr.left, pr.top}, view,
                       man->GetTextureIndex(section, name, "PATTERN"), man->GetTextureIndex(section, name, "HOTPATTERN"));
    BitBlt(target->Handle(), pr.left, pr.top, w, h, bdc, 0, 0, SRCCOPY);
    return;
  }

  // The target's pixels come back into the bitmap first; without this the final copy would wipe
  // out the background painted by an earlier call.
  BitBlt(bdc, 0, 0, w, h, target->Handle(), pr.left, pr.top, SRCCOPY);
  TObject* column = PaintInfo.Column;
  TControl* tree = SkinData->OwnerControl;
  TObject* header = tree ? ObjectPropValue(tree, "Header") : nullptr;
  if (auto* font = dynamic_cast<TFont*>(ObjectPropValue(header, "Font"))) bmp->Canvas()->Font()->Assign(font);
  const std::string text = StrPropValue(column, "Text");
  // The bitmap starts at the paint rectangle's corner, so text at 106 in a column at 100 is
  // written at 6.
  const RECT tr = Relative(PaintInfo.TextRectangle, pr);
  // When the drop mark is asked for as well, the text is left to the last branch, so that it is
  // not written twice.
  if ((Elements & kVTElementText) && !(Elements & kVTElementDropMark))
    WriteSectionText(bmp->Canvas(), text.c_str(), true, tr, 0, section, state != 0 ? 1 : 0, man);
  if ((Elements & kVTElementSortGlyph) && PaintInfo.ShowSortGlyph) {
    const char* glyph = OrdPropValue(header, "SortDirection") > 0 ? kScrollBtnTopSection : kScrollBtnBottomSection;
    const int mi = man->GetMaskIndex(man->GetSkinIndex(glyph), glyph, "GLYPHMASK");
    if (t.IsValidImgIndex(mi)) {
      const TsMaskData& img = t.Masks()[static_cast<size_t>(mi)];
      // An image count of 0 is treated as 1, and the state is cut to the last frame below: state 2
      // with two frames shows frame 1.
      const int frames = std::max<int>(1, img.ImageCount);
      // Only the horizontal position comes from the control. The glyph is centred vertically: a
      // height of 20 and a frame of 8 give y = 6.
      PaintSkinImageAt(view, PixPoint{PaintInfo.SortGlyphPos.x - pr.left, (h - MaskFrameHeight(img)) / 2},
                       std::min(state, frames - 1), 1, t, img, MakeBgSource(view, 0, 0));
    }
  }
  if (Elements & kVTElementDropMark) {
    // A column that wraps its caption gets word breaking; the others get a single line, and both
    // end in an ellipsis when the text does not fit.
    const UINT flags = SetPropContains(column, "Options", "coWrapCaption") ? kWrapFlags : kSingleFlags;
    WriteSectionText(bmp->Canvas(), text.c_str(), true, tr, flags, section, state != 0 ? 1 : 0, man);
  }
  BitBlt(target->Handle(), pr.left, pr.top, w, h, bdc, 0, 0, SRCCOPY);
}

void TacVirtualTreeViewWnd::WndProc(TMessage& m) {
  if (!SkinsWindow()) {
    TacEditWnd::WndProc(m);
    return;
  }
  switch (m.Msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased without painting, so the control's own paint covers it
      // with no flash in between.
      m.Result = 1;
      return;
    case WM_NCPAINT: {
      // A hidden window goes to the base handler instead of being painted here.
      if (!IsWindowVisible(CtrlHandle)) break;
      ReadGeometry();
      SkinData->HoldWhilePreparing();
      if (SkinData->HeldBack()) return;
      if (SkinData->BgDirty) {
        // The colours have to be in place before the cache is built, so a first paint that comes
        // early sets them now.
        if (!SkinParamsSet) SetSkinParams();
        PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
      }
      FillCornerHoles(SkinData, 0, this);
      HDC dc = GetWindowDC(CtrlHandle);
      if (!dc) return;
      const int saved = SaveDC(dc);
      // The border comes from the cache, and the bars are painted last, over whatever the previous
      // procedure printed.
      if (SkinData->CacheBmp && !SkinData->CacheBmp->Empty() && LeftEdge > 0)
        CopyBorderStrips(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBmp->Canvas()->Handle(), 0, 0, LeftEdge);
      LPARAM flags = 0;
      CallPrevWndProc(WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
      PaintBars(dc);
      m.Result = 0;
      RestoreDC(dc, saved);
      ReleaseDC(CtrlHandle, dc);
      return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The scroll message carries just 16 bits of position, so the full track position is stored
      // as the current one before the control handles the message. The FALSE keeps the bar from
      // being redrawn by this; the message then goes on to the base.
      if (LOWORD(m.WParam) == SB_THUMBTRACK) {
        const int bar = m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(CtrlHandle, bar, &si)) {
          si.nPos = si.nTrackPos;
          SetScrollInfo(CtrlHandle, bar, &si, FALSE);
        }
      }
      break;
    case WM_PRINT: {
      // Without a device context there is nothing to print into, and the base handles the message.
      if (!m.WParam) break;
      SkinData->ReleaseHold();
      if (SkinData->BgDirty) {
        if (!SkinParamsSet) SetSkinParams();
        PrepareAdapterCache(SkinData, CtrlHandle, false);
      }
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      const int saved = SaveDC(dc);
      POINT org{};
      GetWindowOrgEx(dc, &org);
      // Moves the origin so that client output lands inside the border and under the header. With
      // an origin of 0, 0, LeftEdge 2 and a header of 20 the new origin is -2, -22, and client
      // point 0, 0 appears at 2, 22.
      SetWindowOrgEx(dc, org.x - LeftEdge, org.y - LeftEdge - HeaderOffset(), nullptr);
      LPARAM none = 0;
      CallPrevWndProc(WM_PRINTCLIENT, m.WParam, none);
      // The shift applies to the client print alone; the full print and the frame below need the
      // caller's origin again.
      RestoreDC(dc, saved);
      CallPrev(m);
      FillCornerHoles(SkinData, 0, this);
      RECT wr{};
      GetWindowRect(CtrlHandle, &wr);
      if (SkinData->CacheBmp && !SkinData->CacheBmp->Empty() && LeftEdge > 0)
        CopyBorderStrips(dc, 0, 0, RectWidth(wr), RectHeight(wr), SkinData->CacheBmp->Canvas()->Handle(), 0, 0,
                         LeftEdge);
      PaintBars(dc);
      m.Result = 0;
      return;
    }
    default:
      break;
  }
  TacEditWnd::WndProc(m);
}

}  // namespace qv::skin
