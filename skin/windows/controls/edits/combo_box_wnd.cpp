/*
 * Skins a combo box by letting the control paint its own client area and then laying frame strips
 * and a drop-down button over it. The bitmap in SkinData->CacheBmp links the steps: it has to be
 * built before PaintButton, PaintText or the strip copy read it. Printing instead composes
 * background and text in that cache and copies it whole. The list window becomes known in
 * CtlColorListBox, where it gets its own adapter, whose skin section then supplies the list's
 * colours. Calls to the base or the previous procedure can release the adapter, so Released is
 * tested again before the painting goes on.
 */
#include "windows/controls/edits/combo_box_wnd.h"

#include <cstring>
#include <vector>

#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/control_paint/combo_button.h"
#include "gdi/common_data/common_data.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/paint/window_dc.h"
#include "windows/controls/edits/combo_list_wnd.h"
#include "core/skin_section_names.h"

namespace qv::skin {

std::string ComboItemText(HWND Combo, int Index) {
  if (Index < 0) return {};
  const LRESULT len = SendMessageA(Combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
  if (len == CB_ERR || len < 0) return {};
  // One byte more than the reported length for the terminator: a 5-character item gets 6 bytes.
  std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
  if (SendMessageA(Combo, CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(buf.data())) == CB_ERR)
    return {};
  buf.back() = '\0';
  // The reported length may be larger than the real one where ANSI and Unicode text mix, so the
  // string ends at the first zero and not at the buffer's end.
  return std::string(buf.data(), strnlen(buf.data(), buf.size()));
}

TacComboBoxWnd::TacComboBoxWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                               bool Repaint)
    : TacEditWnd(Handle, Data, Manager, Section, Repaint) {}

TacComboBoxWnd::~TacComboBoxWnd() {
  if (listBrush_) DeleteObject(listBrush_);
}

// The list's adapter is taken off while this object is still complete; the base then gives up the
// combo box itself.
void TacComboBoxWnd::BeforeDestruction() {
  if (ListAdapter) UnsubclassWnd(ListWnd, true, false, ListAdapter);
  TacEditWnd::BeforeDestruction();
}

// The kind is a number in the low two bits (simple 1, drop-down 2, drop-down list 3), so it has to
// be masked and compared; testing the simple bit alone would also match a drop-down list.
bool TacComboBoxWnd::IsSimple() const { return (GetWindowLongA(CtrlHandle, GWL_STYLE) & 3) == CBS_SIMPLE; }
bool TacComboBoxWnd::IsDropDownList() const {
  return (GetWindowLongA(CtrlHandle, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

int TacComboBoxWnd::ButtonWidth(bool HasButton) const { return HasButton ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

void TacComboBoxWnd::ButtonRect(RECT& R) {
  // CBS_DROPDOWN and CBS_DROPDOWNLIST both have the second bit.
  const int bw = ButtonWidth((GetWindowLongA(CtrlHandle, GWL_STYLE) & CBS_DROPDOWN) != 0);
  RECT wr{};
  GetWindowRect(CtrlHandle, &wr);
  const int w = RectWidth(wr), h = RectHeight(wr);
  // A window of 150 x 22 with 17-pixel scroll bars gives left 131, right 148, top 2, bottom 20. A
  // simple combo box has button width 0, so left equals right and PaintButton stops at its
  // empty-rectangle test.
  R.left = (GetWindowLongA(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) ? 2 : w - bw - 2;
  R.top = 2;
  R.right = R.left + bw;
  R.bottom = h - 2;
}

void TacComboBoxWnd::PaintButton(HDC DC) {
  TsSkinManager* man = SkinData ? SkinData->GetSkinManager() : nullptr;
  TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
  if (!DC || !man || !cache || cache->Empty()) return;
  int32_t state = 0;
  // An open list wins over the hot look: state 2 while the list shows or the control reports
  // itself dropped, 1 when active or under the mouse, else 0.
  if ((ListWnd && IsWindowVisible(ListWnd)) || SendMessageA(CtrlHandle, CB_GETDROPPEDSTATE, 0, 0))
    state = 2;
  else if (SkinData->ControlIsActive() || (DefaultManager && DefaultManager->HotWindow() == CtrlHandle))
    state = 1;
  RECT b{};
  ButtonRect(b);
  if (b.right <= b.left || b.bottom <= b.top) return;
  // The button is blended over a copy, so the cache stays free of it. RepaintButton can then draw
  // another state from the same cache without the previous button showing through.
  auto bmp = CopyBitmap32(cache);
  const PixelView v = PixelViewOf(bmp.get());
  const TacSkinTables& t = man->Tables();
  const TacBgSource bg = MakeBgSource(bmp.get(), 0, 0);
  PaintComboButton(t, v, bg, b, cache->Height(), state);
  BitBlt(DC, b.left, b.top, RectWidth(b), RectHeight(b), bmp->Canvas()->Handle(), b.left, b.top, SRCCOPY);
}

void TacComboBoxWnd::RepaintButton() {
  // Called after base handlers that may have released the adapter, hence the test before the
  // window is touched.
  if (Released || !IsWindowVisible(CtrlHandle)) return;
  if (const TacWindowDC dc(CtrlHandle, nullptr); dc) PaintButton(dc.Handle());
}

// Used for printing; on the screen the text comes from the control's own painting in Paint.
void TacComboBoxWnd::PaintText() {
  TBitmap* cache = SkinData ? SkinData->CacheBmp.get() : nullptr;
  if (!cache || cache->Empty()) return;
  TCanvas* c = cache->Canvas();
  if (SkinData->OwnerControl) c->Font()->Assign(SkinData->OwnerControl->Font());
  RECT wr{}, b{};
  GetWindowRect(CtrlHandle, &wr);
  const int w = RectWidth(wr), h = RectHeight(wr);
  ButtonRect(b);
  // The text keeps 3 pixels from the frame and ends where the button begins, on whichever side the
  // button stands.
  const RECT r = (GetWindowLongA(CtrlHandle, GWL_EXSTYLE) & WS_EX_RTLREADING) ? RECT{b.right, 3, w - 3, h - 3}
                                                                                : RECT{3, 3, b.left, h - 3};
  const LRESULT sel = SendMessageA(CtrlHandle, CB_GETCURSEL, 0, 0);
  // Without a selected item the window text is taken, which is what the user typed into an
  // editable combo box.
  const std::string text = sel != CB_ERR ? ComboItemText(CtrlHandle, static_cast<int>(sel)) : GetWndTextA(CtrlHandle);
  const bool list = IsDropDownList();
  const bool focusedList = list && GetFocus() == CtrlHandle;
  // Only a drop-down list shows its focused item highlighted; in the other kinds the edit part
  // holds the focus.
  if (focusedList) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->FillRect(r);
    c->Font()->SetColor(clHighlightText);
  }
  // The background is already in the cache, so the text must not fill its own box.
  c->Brush()->SetStyle(bsClear);
  const int d = list ? 1 : 0;
  c->TextRect(r, r.left + d, r.top + d, text);
  if (focusedList) c->DrawFocusRect(r);
}

void TacComboBoxWnd::PrepareSimpleCache() {
  ReadGeometry();
  const int w = WindowSize.cx;
  // Index -1 asks for the height of the selection field instead of a list item. The 8 pixels added
  // leave room for the frame: a field of 16 gives a cache 24 high, without the list below it.
  const int h = static_cast<int>(SendMessageA(CtrlHandle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 8;
  if (w <= 0 || h <= 0) return;
  SkinData->SizeCacheBmp(w, h);
  TBitmap* cache = SkinData->CacheBmp.get();
  const RECT r{0, 0, w, h};
  // In dialog mode a plain box in the window colour with a one-pixel border replaces the skinned
  // frame, unless the manager's border colour is kHoleColor.
  if (DialogMode && DefaultManager && DefaultManager->SkinData().BorderColor != kHoleColor) {
    HDC dc = cache->Canvas()->Handle();
    PaintSolidRect(dc, r, ResolveColor(clWindow));
    HBRUSH br = CreateSolidBrush(ResolveColor(DefaultManager->SkinData().BorderColor));
    FrameRect(dc, &r, br);
    DeleteObject(br);
  } else {
    TacBgSource bg;
    GetWindowBgSource(CtrlHandle, bg);
    PaintSkinDataItem(cache, SkinData, bg, SkinData->ControlIsActive() ? 1 : 0, r, WindowPos, true);
  }
}

// Puts the thin border back in place of a sizing frame and removes the list's adapter. ListWnd is
// cleared last because both steps need it.
void TacComboBoxWnd::ReleaseList() {
  if (ListWnd && IsWindow(ListWnd))
    SetWindowLongA(ListWnd, GWL_STYLE, (GetWindowLongA(ListWnd, GWL_STYLE) & ~WS_THICKFRAME) | WS_BORDER);
  if (ListAdapter) UnsubclassWnd(ListWnd, true, false, ListAdapter);
  ListWnd = nullptr;
}

void TacComboBoxWnd::CtlColorListBox(TMessage& m) {
  // Adapting the list can make it ask for its colours again; such a nested request goes straight
  // to the control, so no second adapter is begun.
  if (OpeningList) {
    CallPrev(m);
    return;
  }
  OpeningList = true;
  // The inherited answer comes first and stands when no skin colour applies below.
  TacEditWnd::WndProc(m);
  if (!ListWnd && !Released) {
    ListWnd = reinterpret_cast<HWND>(m.LParam);
    if (!ListAdapter && ListWnd) {
      // A combo box of a dialog hands its dialog mode on to the list.
      const bool dialogChild = !SkinData->OwnerControl;
      const bool savedAdapting = AdaptingDialog;
      if (dialogChild) AdaptingDialog = DialogMode;
      // AfterConstruction of the new adapter copies AdaptingDialog into its DialogMode, so the
      // flag has to be set before this call and restored after it. An empty list is adapted with
      // Repaint false and so keeps its visual style.
      ListAdapter = TacComboListWnd::CreateEx(ListWnd, nullptr, SkinData->GetSkinManager(), kEditSection,
                                              SendMessageA(CtrlHandle, CB_GETCOUNT, 0, 0) > 0, IsSimple());
      if (dialogChild) AdaptingDialog = savedAdapting;
    }
  }
  // The list's skin section decides its colours; the list window itself says which it is.
  TacSectionInfo info;
  // Stays -1 when no adapter answers, which skips the skin colours.
  info.SectionIndex = -1;
  if (ListWnd && IsWindow(ListWnd)) SendAlphaCmd(ListWnd, AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  const int32_t index = info.SectionIndex;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (index >= 0 && !DialogMode && man && man->Tables().IsValidSkinIndex(index) && m.WParam) {
    const TsGeneralData& s = man->Tables().Sections()[static_cast<size_t>(index)];
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    if (static_cast<int32_t>(s.FontColor) >= 0) SetTextColor(dc, ResolveColor(s.FontColor));
    const COLORREF bk = ResolveColor(s.Color);
    SetBkColor(dc, bk);
    // The system uses the returned brush after this handler ends, so it is kept in the object and
    // not deleted here. The null test matters for black: listBrushColor_ starts at 0, which equals
    // black before any brush exists.
    if (!listBrush_ || listBrushColor_ != bk) {
      if (listBrush_) DeleteObject(listBrush_);
      listBrush_ = CreateSolidBrush(bk);
      listBrushColor_ = bk;
    }
    m.Result = reinterpret_cast<LRESULT>(listBrush_);
  }
  OpeningList = false;
}

void TacComboBoxWnd::Paint(TMessage& m) {
  if (!SkinParamsSet) SetSkinParams();
  if (Released) return;
  ReadGeometry();
  CallPrev(m);  // the control paints its client area first
  if (Released) return;
  const TacWindowDC target(CtrlHandle, reinterpret_cast<HDC>(m.WParam));
  if (!target) return;
  const HDC dc = target.Handle();
  if (IsSimple()) {
    PrepareSimpleCache();
  } else {
    // Marks the cache stale so that the command sent next rebuilds it; the command comes back
    // through WndProc to the base's handler.
    SkinData->BgDirty = true;
    SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
  }
  if (TBitmap* cache = SkinData->CacheBmp.get(); cache && !cache->Empty()) {
    // Only 3 pixels along each side are copied, so what the control has just painted inside stays
    // visible.
    CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, 3);
    if (!IsSimple()) PaintButton(dc);
  }
}

void TacComboBoxWnd::Print(TMessage& m) {
  ReadGeometry();
  SkinData->Hold(kHoldRestyle);
  if (!SkinParamsSet) SetSkinParams();
  if (Released) return;
  SkinData->ReleaseHold();
  SkinData->BgDirty = true;
  if (IsSimple())
    PrepareSimpleCache();
  else
    SendAlphaCmd(CtrlHandle, AC_PREPARECACHE, 0);
  PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
  // The text goes into the finished background, before the cache is copied to the DC.
  PaintText();
  FillCornerHoles(SkinData, 0, this);
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  TBitmap* cache = SkinData->CacheBmp.get();
  if (!dc || !cache || cache->Empty()) return;
  BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Drawn last and directly to the DC, since the cache holds no button and copying it afterwards
  // would cover this one.
  PaintButton(dc);
}

void TacComboBoxWnd::WndProc(TMessage& m) {
  // At the skin's removal the base handles the command first, then the list is let go too.
  if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_SKINREMOVED && !Released && OwnCommand(m)) {
    TacEditWnd::WndProc(m);
    ReleaseList();
    return;
  }
  if (!SkinsWindow()) {
    TacEditWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    // Read before the base gets the message, which it may change.
    const uint16_t cmd = AlphaSubCommand(m);
    TacEditWnd::WndProc(m);
    if (cmd == AC_MOUSEENTER || cmd == AC_MOUSELEAVE) RepaintButton();
    return;
  }
  switch (m.Msg) {
    // Focus and the mouse button can change the button's state, so it is drawn again once the base
    // has updated its own.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONUP:
      TacEditWnd::WndProc(m);
      RepaintButton();
      return;
    case WM_PAINT:
      Paint(m);
      return;
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint has the control fill its client area, and erasing
      // first would flicker.
      m.Result = 1;
      return;
    case WM_DRAWITEM:
      CallPrev(m);
      return;
    case WM_NCCALCSIZE:
      TacEditWnd::WndProc(m);
      // Set after the base has run so that this value stands; it matches the strips Paint copies.
      LeftEdge = 3;
      return;
    case WM_COMMAND:
      // A clear low bit leaves the editable drop-down (2); simple (1) and drop-down list (3) are
      // odd.
      if ((GetWindowLongA(CtrlHandle, GWL_STYLE) & 1) == 0 && HIWORD(m.WParam) == CBN_CLOSEUP) {
        SkinData->BgDirty = true;
        RepaintButton();
      }
      TacEditWnd::WndProc(m);
      return;
    case CN_COMMAND:
      if (HIWORD(m.WParam) == CBN_CLOSEUP) {
        SkinData->BgDirty = true;
        RepaintButton();
      }
      TacEditWnd::WndProc(m);
      return;
    case WM_CTLCOLORLISTBOX:
      CtlColorListBox(m);
      return;
    case WM_PRINT:
      Print(m);
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Set before the base runs, so that anything it paints already sees the new state.
      SkinData->MouseAbove = m.Msg == CM_MOUSEENTER;
      SkinData->BgDirty = true;
      TacEditWnd::WndProc(m);
      return;
    default:
      TacEditWnd::WndProc(m);
      return;
  }
}

}  // namespace qv::skin
