// The skinned popup menus' backgrounds: one picture per popup ("MAINMENU" with the icon
// column, the optional extra line and the border image), built when the popup is first
// measured or drawn and cached by its first item; the popup window's region cut from the
// border image; the cache cleared when the skin or the menus change.
#include "gdi/menus/skinable_menus.h"

#include <cstdlib>

#include "core/bitmap32.h"
#include "core/pixel_blits.h"
#include "core/section_paint.h"
#include "core/skin_image_on_bitmap.h"
#include "core/skin_image_region_runs.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/layered/window_region_win.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

std::vector<TacPopupBgEntry>& Cache() {
  static std::vector<TacPopupBgEntry> cache;
  return cache;
}

bool HasWindowRegion(HWND wnd) {
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  const bool has = GetWindowRgn(wnd, r) != ERROR;
  DeleteObject(r);
  return has;
}

}  // namespace

void ClearPopupBgCache() { Cache().clear(); }
const std::vector<TacPopupBgEntry>& PopupBgCache() { return Cache(); }

// ---------------------------------------------------------------- backgrounds

std::shared_ptr<TBitmap> TsSkinableMenus::BuildBackground(TMenuItem* FirstItem, int Width, int Height,
                                                          bool ExtraLine, TAOR& Cuts) {
  std::shared_ptr<TBitmap> bmp(NewBitmap32(Width, Height).release());
  const PixelView pv = PixelViewOf(bmp.get());
  if (!pv.Valid() || !manager_) return bmp;
  bmp->Canvas()->Lock();
  const TacSkinTables& t = manager_->Tables();
  TacMenuSupport* ms = manager_->MenuSupport();
  const int sbw = SkinBorderWidth();
  const int elw = ExtraLine && ms && ms->UseExtraLine() ? ms->ExtraLineWidth() : 0;
  const int iconColumn = margin_ + GlyphSize(FirstItem).cx + spacing_;
  TacBgSource none;
  none.FillColor = kHoleColor;
  const int mainIdx = t.GetSkinIndex(kMainMenuSection);
  const TsMaskData* border = nullptr;
  if (t.IsValidSkinIndex(mainIdx)) {
    PaintSectionBackground(t, mainIdx, kMainMenuSection, none, 0, pv.Bounds(), {0, 0}, pv, -1, -1);
    const std::string ico = ms ? ms->IcoLineSkin() : std::string();
    const int icoIdx = ico.empty() ? -1 : t.GetSkinIndex(ico);
    if (t.IsValidSkinIndex(icoIdx) && iconColumn > 0 && Height - 2 * sbw > 0) {
      std::unique_ptr<TBitmap> column = NewBitmap32(iconColumn, Height - 2 * sbw);
      const PixelView cv = PixelViewOf(column.get());
      if (cv.Valid()) {
        PaintSectionItem(t, icoIdx, ico, none, 0, cv.Bounds(), {0, 0}, cv);
        CopyPixels(pv, elw + sbw, sbw, cv, 0, 0, cv.Width, cv.Height);
      }
    }
    border = SectionBorderImage(t, kMainMenuSection);
    if (border) PaintSkinImageOnBitmap(pv, nullptr, false, t, *border, 0);
  }
  // The extra line: its section, the glyph and the caption written downwards.
  const int extraIdx = t.GetSkinIndex(extraSection_);
  if (elw > 0 && extraVisible_ && t.IsValidSkinIndex(extraIdx)) {
    const int stripH = Height - 2 * sbw;
    std::unique_ptr<TBitmap> strip = NewBitmap32(elw, stripH);
    const PixelView sv = PixelViewOf(strip.get());
    if (sv.Valid()) {
      PaintSectionItem(t, extraIdx, extraSection_, none, 0, sv.Bounds(), {0, 0}, sv);
      int glyphH = 0;
      if (extraGlyph_) {
        glyphH = extraGlyph_->Height();
        strip->Canvas()->Draw((elw - extraGlyph_->Width()) / 2, stripH - 12 - glyphH, extraGlyph_.get());
      }
      if (!extraCaption_.empty()) {
        TFont* f = ms->ExtraLineFont();
        LOGFONTA lf{};
        lf.lfHeight = std::abs(f->Size());
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = (f->Style() & fsItalic) != 0;
        lf.lfUnderline = (f->Style() & fsUnderline) != 0;
        lf.lfStrikeOut = (f->Style() & fsStrikeOut) != 0;
        lf.lfCharSet = static_cast<BYTE>(f->Charset());
        lf.lfEscapement = lf.lfOrientation = -2700;
        lstrcpynA(lf.lfFaceName, f->Name().c_str(), LF_FACESIZE);
        HFONT font = CreateFontIndirectA(&lf);
        HDC dc = strip->Canvas()->Handle();
        HGDIOBJ old = SelectObject(dc, font);
        const TsGeneralData& s = t.Sections()[static_cast<size_t>(extraIdx)];
        SetTextColor(dc, ResolveColor(static_cast<uint32_t>(s.FontColor)));
        SetBkMode(dc, TRANSPARENT);
        SIZE ext{};
        GetTextExtentPoint32A(dc, extraCaption_.c_str(), static_cast<int>(extraCaption_.size()), &ext);
        // Turned a quarter to the left, the text runs upwards from its start and its cell
        // lies to the right of it: the start is its bottom-left corner.
        const int y = stripH - (extraGlyph_ ? glyphH + 20 : 12);
        RECT clip{0, 0, elw, stripH};
        ExtTextOutA(dc, (elw - ext.cy) / 2, y, ETO_CLIPPED, &clip, extraCaption_.c_str(),
                    static_cast<UINT>(extraCaption_.size()), nullptr);
        SelectObject(dc, old);
        DeleteObject(font);
        GdiFlush();
      }
      CopyPixels(pv, sbw, sbw, sv, 0, 0, elw, stripH);
    }
  }
  extraGlyph_.reset();
  Cuts.clear();
  if (border) CollectFrameTransparentRuns(Cuts, Width, Height, t, *border);
  cutRects_ = Cuts;
  bmp->Canvas()->Unlock();
  return bmp;
}

bool TsSkinableMenus::FindPopupBg(TMenuItem* Item, int Width, int Height, HWND Wnd, TacPopupBgEntry& Entry) {
  Entry = TacPopupBgEntry();
  auto& cache = Cache();
  if (Item) {
    TMenuItem* first = FirstItemOf(Item);
    if (!first) return false;
    for (size_t i = 0; i < cache.size(); ++i) {
      TacPopupBgEntry& e = cache[i];
      if (e.FirstItem != first) continue;
      // A picture made for another size (the menu changed since) is made again.
      const bool sized = Width == 0 || (e.Bmp && e.Bmp->Width() == Width && e.Bmp->Height() == Height);
      if (sized) {
        // The same menu shown in a new window: that window needs the region too.
        if (Wnd && (e.Wnd != Wnd || !HasWindowRegion(Wnd))) {
          e.Wnd = Wnd;
          ApplyPopupRegion(Wnd, e);
        }
        Entry = e;
        return true;
      }
      cache.erase(cache.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
    if (Width <= 0 || Height <= 0) return false;
    TacPopupBgEntry e;
    e.FirstItem = first;
    e.Wnd = Wnd;
    // The application is asked for the extra line of its menus, not a designer's.
    const bool ask = first->Name() != kSkinSelectItem && !ManagerDesigning();
    if (ask && !extraLineRequestRunning_) RequestExtraLine(first);
    e.ExtraLine = ask && extraVisible_;
    e.Bmp = BuildBackground(first, Width, Height, e.ExtraLine, e.CutRects);
    if (Wnd) ApplyPopupRegion(Wnd, e);
    cache.push_back(e);
    Entry = e;
    return true;
  }
  if (!Wnd) return false;
  for (const TacPopupBgEntry& e : cache)
    if (e.Wnd == Wnd) {
      Entry = e;
      return true;
    }
  return false;
}

void TsSkinableMenus::ApplyPopupRegion(HWND Wnd, const TacPopupBgEntry& Entry) {
  if (inBorderRegion_ || !IsNTPlatform || !Entry.Bmp || !OwnWindow(Wnd)) return;
  if (SendAlphaCmd(Wnd, AC_SETUPDATING, 0) != 0) return;
  SendAlphaCmd(Wnd, AC_DROPPEDDOWN, 0);
  struct Guard {
    bool& f;
    explicit Guard(bool& flag) : f(flag) { f = true; }
    ~Guard() { f = false; }
  } guard(inBorderRegion_);
  TAOR cuts = Entry.CutRects;
  if (cuts.empty()) cuts.push_back({0, 0, 1, 1});
  HRGN rgn = RegionWithoutCutOuts(cuts, Entry.Bmp->Width(), Entry.Bmp->Height());
  if (rgn) HandWindowRegion(Wnd, rgn, true);
}

void TsSkinableMenus::ApplyPopupRegion(HWND MenuWnd) {
  if (!OwnWindow(MenuWnd)) return;
  TacPopupBgEntry entry;
  if (FindPopupBg(nullptr, 0, 0, MenuWnd, entry) && entry.Bmp) ApplyPopupRegion(MenuWnd, entry);
}

void TsSkinableMenus::ApplyItemPopupRegion(LPARAM Item) {
  // The pointer came through a posted message: only a live item of this process counts.
  if (!IsLiveMenuItem(reinterpret_cast<void*>(Item))) return;
  auto* item = reinterpret_cast<TMenuItem*>(Item);
  TMenuItem* parent = item->ParentItem();
  if (!parent || parent->Count() == 0) return;
  HMENU menu = parent->Handle();
  RECT r{};
  if (!GetMenuItemRect(nullptr, menu, 0, &r) && !GetMenuItemRect(PopupListWindow(), menu, 0, &r)) return;
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HWND wnd = OwnWindow(WindowFromPoint(centre));
  if (!wnd) return;
  TacPopupBgEntry entry;
  if (FindPopupBg(item, 0, 0, nullptr, entry) && entry.Bmp) {
    for (TacPopupBgEntry& e : Cache())
      if (e.FirstItem == entry.FirstItem) e.Wnd = wnd;
    ApplyPopupRegion(wnd, entry);
  }
}

}  // namespace qv::skin
