// The skinned combo box's painting: the cache (the section over the parent's background, the
// selected item in the edit part, the drop-down button, the disabled look), the cache copied
// to the window by style, and the items drawn with the skin's selection or the system's
// colours, or by the owner's OnDrawItem.
#include "forms/controls/skinned_combo_box.h"

#include "core/section_paint.h"
#include "core/skin_section_names.h"
#include "gdi/control_paint/combo_button.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/bg_request.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/pictures/bitmap32_gdi.h"

namespace qv::skin {

namespace {

constexpr UINT kOdSelected = ODS_SELECTED;
constexpr UINT kOdFocused = ODS_FOCUS;
constexpr UINT kOdComboBoxEdit = ODS_COMBOBOXEDIT;
// DT_VCENTER works only together with DT_SINGLELINE, so the two stay paired. DT_NOPREFIX keeps an
// ampersand in an item as a plain character.
constexpr UINT kItemTextFlags = DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;

// Plain text in the canvas's font, transparent, in Color.
void PutItemText(TCanvas* c, const std::string& text, const RECT& r, TColor color) {
  HDC dc = c->Handle();
  // The font handle is selected straight into the DC, so the previous object and the background
  // mode are put back before returning.
  HGDIOBJ oldFont = SelectObject(dc, c->Font()->Handle());
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(color)));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawTextStr(dc, text, r, kItemTextFlags);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// Null covers both a box without skin data and data without a manager. Callers test the result
// before they touch the skin's tables.
TsSkinManager* ManagerOf(TsCommonData* d) { return d ? d->GetSkinManager() : nullptr; }
}  // namespace

// ---------------------------------------------------------------- cache

void TsCustomComboBox::RebuildCache() {
  // The layers go into the cache from bottom to top: section, edit part, button, disabled look.
  // Each one is painted over the pixels of those before it, so their order matters.
  TsCommonData* d = skinData_.get();
  d->InitCacheBmp();
  TBitmap* cache = d->CacheBmp.get();
  int paintHeight = Height();
  // A simple box keeps its list inside the same window, so only the strip around the edit is
  // cached. With an item height of 16 the cache is 16 + 8 = 24 pixels high, whatever the window's
  // height.
  if (Style() == csSimple) {
    paintHeight = ItemHeight() + 8;
    cache->SetSize(Width(), paintHeight);
  }
  // Leaving here does not clear BgDirty, so a box without a size stays marked and is tried again
  // at a later paint.
  if (cache->Empty()) return;
  const int state = d->ControlIsActive() ? 1 : 0;
  if (d->Skinned()) {
    TacBgSource bg;
    d->GetParentBgSource(bg);
    PaintSkinDataItem(cache, d, bg, state, RECT{0, 0, Width(), paintHeight}, POINT{Left(), Top()}, true);
  }
  if (Style() != csSimple) {
    UINT itemState = kOdComboBoxEdit;
    // Only the styles without an editable text get the selected look in the edit part. An editable
    // drop-down keeps the plain state even with the focus.
    if ((Focused() || d->Focused) && (Style() == csDropDownList || Style() == csOwnerDrawFixed ||
                                      Style() == csOwnerDrawVariable))
      itemState |= kOdFocused | kOdSelected;
    // With the button's left at 101 and a cache 24 high, the edit part is {3, 3, 100, 21}: three
    // pixels stay free for the frame and one before the button.
    const RECT btn = ButtonRect();
    // The edit part beside the button: right of it when the button is at the left.
    const RECT text = UseRightToLeftAlignment() ? RECT{btn.right + 1, 3, Width() - 3, cache->Height() - 3}
                                                              : RECT{3, 3, btn.left - 1, cache->Height() - 3};
    // DrawItemInto may lend canvas_ to another DC, so the canvas stays locked until the item is
    // drawn.
    canvas_->Lock();
    DrawItemInto(cache->Canvas()->Handle(), ItemIndex(), text, itemState);
    canvas_->Unlock();
    if (ShowButton) PaintButton();
  }
  // Owner-drawn items are left out: they keep the look their handler gave them.
  if (!Enabled() && !OwnerDrawn()) {
    TacBgSource bg;
    d->GetParentBgSource(bg);
    PaintDisabledLook(cache, disabledKind_, this, bg, POINT{Left(), Top()});
  }
  d->BgDirty = false;
}

void TsCustomComboBox::PaintButton() {
  TsCommonData* d = skinData_.get();
  TsSkinManager* m = ManagerOf(d);
  if (!m || !d->Skinned()) return;
  // An open list wins over the active look: the state is 2 even when the control is active as
  // well.
  const int state = ListDropped ? 2 : d->ControlIsActive() ? 1 : 0;
  const RECT b = ButtonRect();
  const PixelView cache = PixelViewOf(d->CacheBmp.get());
  if (!cache.Valid() || b.right <= b.left) return;
  // The button lies over the box: the cache itself is its background.
  PaintComboButton(m->Tables(), cache, MakeBgSource(cache, 0, 0), b, Height(), state);
}

// ---------------------------------------------------------------- painting

void TsCustomComboBox::PaintTo(HDC DC) {
  // The DC belongs to the caller and is neither saved nor released here.
  if (!Showing() || !HandleAllocated() || !DC) return;
  TsCommonData* d = skinData_.get();
  d->HoldWhilePreparing();
  // During an animation only the printing DC gets a picture. A paint into another DC returns with
  // nothing drawn.
  if ((AnimationInProgress && DC != d->PrintingDC) || d->HeldBack()) return;
  d->RefreshCovered(this, true);
  // An owner-drawn box paints its items anew on every paint.
  if (OwnerDrawn()) d->BgDirty = true;
  if (d->BgDirty) RebuildCache();
  TBitmap* cache = d->CacheBmp.get();
  if (!cache || cache->Empty()) return;
  CopyParentIntoCacheCorners(d);
  HDC src = cache->Canvas()->Handle();
  const bool focused = Focused();
  switch (Style()) {
    case csDropDown:
      // The focused edit inside the box draws its own text and caret. Only the three-pixel frame
      // and the button are copied, so the cached picture does not cover them.
      if (focused) {
        CopyBorderStrips(DC, 0, 0, Width(), cache->Height(), src, 0, 0, 3);
        const RECT b = ButtonRect();
        BitBlt(DC, b.left, b.top, RectWidth(b), RectHeight(b), src, b.left, b.top, SRCCOPY);
      } else {
        BitBlt(DC, 0, 0, Width(), cache->Height(), src, 0, 0, SRCCOPY);
      }
      break;
    // The edit and the list of a simple box paint themselves, so just the frame is taken from the
    // cache, focused or not.
    case csSimple:
      CopyBorderStrips(DC, 0, 0, Width(), cache->Height(), src, 0, 0, 3);
      break;
    default:
      BitBlt(DC, 0, 0, Width(), cache->Height(), src, 0, 0, SRCCOPY);
      break;
  }
}

void TsCustomComboBox::DrawItem(int Index, const RECT& Rect, UINT State) {
  // Reached from the platform's owner-draw notification without a DC: the control's own.
  HDC dc = GetDC(Handle());
  DrawItemInto(dc, Index, Rect, State);
  ReleaseDC(Handle(), dc);
}

// With a skin the item is put together in a bitmap of its own size and copied to DC in one step,
// so no half-drawn item shows. Without a skin it is drawn straight onto DC. RebuildCache and
// DrawItem both end up here.
void TsCustomComboBox::DrawItemInto(HDC DC, int Index, const RECT& Rect, UINT State) {
  const int w = RectWidth(Rect), h = RectHeight(Rect);
  if (!DC || w <= 0 || h <= 0) return;
  TsCommonData* d = skinData_.get();
  TsSkinManager* m = ManagerOf(d);
  const bool selected = (State & kOdSelected) != 0, focused = (State & kOdFocused) != 0;
  const bool editPart = (State & kOdComboBoxEdit) != 0;
  // An index of -1, or one past the end, still gets a background but neither the owner's handler
  // nor an item text.
  const bool validIndex = Index >= 0 && Index < Items()->Count();
  // The edit part of an editable box shows its text also when no item is selected.
  const bool editText = editPart && Style() == csDropDown;
  if (d->Skinned() && m) {
    std::unique_ptr<TBitmap> bmp = NewBitmap32(w, h);
    TCanvas* c = bmp->Canvas();
    c->Font()->Assign(Font());
    const int selIndex = m->GetSkinIndex(kSelectionSection);
    const bool hasSelection = m->Tables().IsValidSkinIndex(selIndex);
    TBitmap* cache = d->CacheBmp.get();
    if (selected) {
      if (hasSelection) {
        // The edit part lies over the box's painted section, so the cache serves as background. A
        // list row has no such picture and takes the box's plain colour.
        TacBgSource bg = editPart && cache ? MakeBgSource(cache, 0, 0) : TacBgSource{};
        if (!editPart) bg.FillColor = ColorToRGB(Color());
        PaintSectionItem(m->Tables(), selIndex, kSelectionSection, bg, focused ? 1 : 0, PixRect{0, 0, w, h},
                         PixPoint{Rect.left, Rect.top}, PixelViewOf(bmp.get()));
      } else {
        PaintSolidRect(c->Handle(), RECT{0, 0, w, h}, static_cast<uint32_t>(m->GetHighLightColor(focused)));
      }
    } else if (editPart && cache && !cache->Empty()) {
      // Rect's position in the cache lands at 0, 0 of the bitmap, so the section stays visible
      // behind the text.
      BitBlt(c->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), Rect.left, Rect.top, SRCCOPY);
    } else {
      PaintSolidRect(c->Handle(), RECT{0, 0, w, h}, static_cast<uint32_t>(Color()));
    }
    const RECT local{0, 0, w, h};
    if (validIndex && OwnerDrawn()) {
      TCanvasDCLease lease(canvas_.get(), c->Handle());
      canvas_->Font()->Assign(Font());
      POINT old{};
      // The handler draws in Rect's coordinates while the bitmap starts at 0, 0. With Rect at 3, 3
      // the moved origin puts the handler's point 3, 3 on the bitmap's first pixel. The origin
      // goes back afterwards, because the final copy reads from 0, 0.
      SetWindowOrgEx(c->Handle(), Rect.left, Rect.top, &old);
      OnDrawItem(this, Index, Rect, State);
      SetWindowOrgEx(c->Handle(), old.x, old.y, nullptr);
    } else if (editText) {
      PutItemText(c, Text(), local, Font()->Color());
    } else if (validIndex) {
      RECT tr{2, 0, w - 2, h};
      const std::string text = Items()->Get(Index);
      if (selected && hasSelection) {
        WriteSectionText(c, text.c_str(), true, tr, kItemTextFlags, selIndex, focused ? 1 : 0, m);
      } else {
        PutItemText(c, text, tr, selected ? m->GetHighLightFontColor(focused) : Font()->Color());
      }
      // The selection section shows the focus through its state 1. The dotted rectangle stands in
      // for it when the skin has no such section.
      if (focused && !hasSelection) c->DrawFocusRect(local);
    }
    BitBlt(DC, Rect.left, Rect.top, w, h, c->Handle(), 0, 0, SRCCOPY);
    return;
  }
  // Without a skin: system colours.
  TCanvasDCLease lease(canvas_.get(), DC);
  // The font is assigned anew for each item, so the highlight text colour of a selected item does
  // not carry over to the next.
  canvas_->Font()->Assign(Font());
  if (selected) {
    canvas_->Brush()->SetColor(clHighlight);
    canvas_->Font()->SetColor(clHighlightText);
  } else {
    canvas_->Brush()->SetColor(Color());
  }
  canvas_->FillRect(Rect);
  if (validIndex && OwnerDrawn()) {
    OnDrawItem(this, Index, Rect, State);
  } else if (validIndex || editText) {
    const RECT tr{Rect.left + 2, Rect.top, Rect.right - 2, Rect.bottom};
    PutItemText(canvas_.get(), editText ? Text() : Items()->Get(Index), tr, canvas_->Font()->Color());
  }
  // DrawFocusRect inverts pixels, so it comes last, over the finished item. A second call on the
  // same rectangle would remove it again.
  if (focused) DrawFocusRect(DC, &Rect);
}

}  // namespace qv::skin
