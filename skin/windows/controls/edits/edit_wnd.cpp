#include "windows/controls/edits/edit_wnd.h"

#include <algorithm>
#include <utility>
#include <string_view>

#include "classes/published_props.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/system/window_class_name.h"
#include "gdi/system/window_theme.h"
#include "gui/forms/forms.h"
#include "rtl/ascii_case.h"
#include "rtl/flag_scope.h"
#include "rtl/os_version.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

bool Visible(HWND Wnd) { return IsWindowVisible(Wnd) != FALSE; }

// A DC whose clip box is empty: nothing of it would show.
bool ClipsEverything(HDC DC) {
  RECT r{};
  return GetClipBox(DC, &r) == NULLREGION;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && std::string_view(s).substr(s.size() - tail.size()) == tail;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TacEditWnd

TacEditWnd::TacEditWnd(HWND Handle, TsCommonData* Data, TsSkinManager* Manager, const std::string& Section,
                       bool Repaint)
    : TacBaseWnd(Handle, Data, Manager, Section, Repaint) {}

bool TacEditWnd::KeepsVisualStyle() const {
  return SameText(SkinSection_, kDialogSection);
}

void TacEditWnd::AfterConstruction() {
  TObject::AfterConstruction();
  if (!CtrlHandle) {
    // Nothing is set up for a window that does not exist.
    SkinData = nullptr;
    SkinManager = nullptr;
    return;
  }
  SavedWndProc = nullptr;
  Released = false;
  if (!KeepsVisualStyle())
    if (auto fn = SetWindowThemeProc()) fn(CtrlHandle, L" ", L" ");
  TakeSkinData();
  SkinData->SetSkinSection(SkinSection_.empty() ? std::string(kEditSection) : SkinSection_);
  if (OwnSkinData) SkinData->UpdateIndexes();
  SaveStdParams();
  SkinParamsSet = false;
  DialogMode = AdaptingDialog;
  InitScrollWnd(this, CtrlHandle, Repaint_);
  if (TControl* owner = SkinData->OwnerControl; owner && MakesOwnerOpaque())
    owner->SetControlStyle(owner->ControlStyle() | csOpaque);
}

int32_t TacEditWnd::ColourState() const {
  if (!SkinData || !SkinData->ControlIsActive()) return 0;
  const TsGeneralData* s = SkinData->Section();
  return s && s->States > 1 ? 1 : 0;
}

bool TacEditWnd::IsEmptyListBox() const {
  bool list = WindowClassIs(CtrlHandle, "ListBox") || WindowClassIs(CtrlHandle, "ComboLBox");
  if (!list && SkinData && SkinData->OwnerControl) list = EndsWith(SkinData->OwnerControl->ClassName(), "ListBox");
  return list && SendMessageA(CtrlHandle, LB_GETCOUNT, 0, 0) <= 0;
}

void TacEditWnd::SaveStdParams() {
  TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  if (!owner) return;
  StdColor = static_cast<COLORREF>(owner->Color());
  StdFontColor = static_cast<COLORREF>(owner->Font()->Color());
  hasFocusColor_ = PropertyExists(owner, "FocusColor");
  if (hasFocusColor_) SavedFocusColor = static_cast<COLORREF>(OrdPropValue(owner, "FocusColor"));
}

void TacEditWnd::RestoreStdParams() {
  if (CtrlHandle && Visible(CtrlHandle))
    SetWindowPos(CtrlHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  TControl* owner = SkinData ? SkinData->OwnerControl : nullptr;
  if (!owner || owner->Destroying()) return;
  if (owner->Color() != static_cast<TColor>(StdColor)) owner->SetColor(static_cast<TColor>(StdColor));
  if (owner->Font()->Color() != static_cast<TColor>(StdFontColor))
    owner->Font()->SetColor(static_cast<TColor>(StdFontColor));
  if (hasFocusColor_) WriteColorProp(owner, "FocusColor", static_cast<TColor>(SavedFocusColor));
}

void TacEditWnd::SetSkinParams() {
  if (ChangingStyle || !SkinData) return;
  SkinData->Hold(kHoldRestyle);
  ChangingStyle = true;
  SkinParamsSet = true;
  // Also when a colour change has taken the window away or a change handler raises: the
  // data may serve a new adapter and must not stay marked as updating, and the control
  // must paint its skinned frame again.
  const ScopeExit finish([this] {
    if (SkinData) {
      SkinData->BgDirty = true;
      SkinData->ReleaseHold();
    }
    ChangingStyle = false;
  });
  const TsGeneralData* s = SkinData->Section();
  if (TControl* owner = SkinData->OwnerControl) {
    const int32_t state = ColourState();
    if (!SkinData->CustomColor()) {
      const TColor c = static_cast<TColor>(SkinData->GetBgColor(state, CtrlHandle));
      if (hasFocusColor_) {
        if (owner->Color() != c) WriteColorProp(owner, "Color", c);
        WriteColorProp(owner, "FocusColor", c);
      } else if (owner->Color() != c) {
        owner->SetColor(c);
      }
      if (Released) return;
    }
    if (!SkinData->CustomFont() && s) {
      const TColor f = SectionTextState(*s, state != 0).FontColor;
      if (owner->Font()->Color() != f) {
        owner->Font()->SetColor(f);
        if (Released) return;
      }
    }
  } else {
    TsSkinManager* man = SkinData->GetSkinManager();
    const bool valid = man && man->Tables().IsValidSkinIndex(SkinData->SectionIndex) && s;
    PlainColor = !DialogMode && valid ? ColorToRGB(s->Color) : ColorToRGB(clWindow);
    PlainFrameColor = 0;
  }
}

void TacEditWnd::CopyFrame(HDC DC, int32_t Width) {
  if (!DC || Width <= 0 || !SkinData || !SkinData->CacheBmp) return;
  TBitmap* cache = SkinData->CacheBmp.get();
  if (cache->Width() <= 0 || cache->Height() <= 0) return;
  CopyBorderStrips(DC, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, Width);
}

// A DC of the caller's (not the print DC) whose clipping leaves nothing to paint.
bool TacEditWnd::PaintsNothing(HDC DC) const { return DC && DC != SkinData->PrintingDC && ClipsEverything(DC); }

bool TacEditWnd::BeginsPaint(HDC DC, bool& Done) {
  if (!Visible(CtrlHandle) || ChangingStyle) return false;
  if (PaintsNothing(DC)) {
    Done = true;
    return false;
  }
  SkinData->HoldWhilePreparing();
  return true;
}

void TacEditWnd::Paint(TMessage& m, bool& Done, bool BarsShown) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!BeginsPaint(dc, Done)) return;
  if (SkinData->HeldBack() || (AnimationInProgress && !SkinData->PrintingDC)) {
    // Not now: the window is only validated and is painted once its parent is ready.
    ValidateUnpainted(CtrlHandle);
    m.Result = 0;
    Done = true;
    return;
  }
  if (!BarsShown || dc) PaintBars(dc);
  m.Result = 0;  // what painting the bars answers
  if (!SkinParamsSet) SetSkinParams();
  if (Released) Done = true;
}

void TacEditWnd::EraseBackground(TMessage& m, bool& Done) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!BeginsPaint(dc, Done)) return;
  if (SkinData->HeldBack()) {
    Done = true;
    return;
  }
  if (!SkinParamsSet) SetSkinParams();
  if (Released) {
    Done = true;
    return;
  }
  if (OSVersionSource()().Major > 5 && AnimationInProgress && dc != SkinData->PrintingDC) {
    m.Result = 1;
    Done = true;
  }
}

void TacEditWnd::NcPaint(TMessage& m) {
  m.Result = 0;
  if (AnimationInProgress) return;
  SkinData->HoldWhilePreparing();
  if (SkinData->HeldBack()) return;
  HDC dc = GetWindowDC(CtrlHandle);
  if (!dc) return;
  if (dc == SkinData->PrintingDC || !ClipsEverything(dc)) {
    ReadGeometry();
    if (SkinData->BgDirty) {
      if (!SkinParamsSet) SetSkinParams();
      if (!Released) PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
    }
    if (!Released) {
      const int saved = SaveDC(dc);
      PaintBars(dc);
      CopyFrame(dc, LeftEdge);
      RestoreDC(dc, saved);
    }
  }
  ReleaseDC(CtrlHandle, dc);
}

void TacEditWnd::Print(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  // Whatever the window's own printing leaves in the DC (origin, clipping) is not ours.
  const int before = dc ? SaveDC(dc) : 0;
  CallPrev(m);
  if (before) RestoreDC(dc, before);
  if (m.Result == 2 || Released || !dc) return;
  ReadGeometry();
  SkinData->ReleaseHold();
  SkinData->BgDirty = true;
  if (!SkinParamsSet) SetSkinParams();
  if (Released) return;
  PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
  if (!DialogMode) FillCornerHoles(SkinData, 0, this);
  CopyFrame(dc, LeftEdge);
  PaintBars(dc);
  if (!SkinData->CacheBmp) return;
  const int32_t edge = LeftEdge;
  const int32_t w = SkinData->CacheBmp->Width() - 2 * edge - (BarShown(1) ? BarThickness(1) : 0);
  const int32_t h = SkinData->CacheBmp->Height() - 2 * edge - (BarShown(0) ? BarThickness(0) : 0);
  const int saved = SaveDC(dc);
  OffsetWindowOrgEx(dc, -edge, -edge, nullptr);
  IntersectClipRect(dc, 0, 0, w, h);
  SendMessageA(CtrlHandle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (!Released && !IsEmptyListBox()) SendMessageA(CtrlHandle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  if (!Released) SendMessageA(CtrlHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_OWNED);
  RestoreDC(dc, saved);
  // Done: the bases would answer WM_PRINT with one more WM_PAINT into the DC, which puts the
  // client at the DC's origin, over the frame just copied.
}

void TacEditWnd::WndProc(TMessage& m) {
  // The bars painted at the end of the previous message (a scroll step) are still on the
  // screen when this message is the paint that follows it.
  const bool barsPainted = std::exchange(BarsPainted, false);
  const auto alive = AliveToken();
  ++messageDepth_;
  HandleMessage(m, barsPainted);
  if (!*alive) return;
  // A message inside another: what the outer one does after it may draw over the bars.
  if (--messageDepth_ > 0) BarsPainted = false;
}

void TacEditWnd::HandleMessage(TMessage& m, bool BarsShown) {
  const bool barsPainted = BarsShown;
  if (!SkinsWindow()) {
    TacBaseWnd::WndProc(m);
    return;
  }
  if (m.Msg == SM_ALPHACMD) {
    const uint16_t cmd = AlphaSubCommand(m);
    const bool own = OwnCommand(m);
    if (AnswerAdapterQuestion(m)) return;
    switch (cmd) {
      case AC_REFRESH:
        if (!own) break;
        TacBaseWnd::WndProc(m);
        if (!Released) SetSkinParams();
        return;
      case AC_PARENTPAINTED:
        if (SkinData->TakeParentPainted(TacWaitTest::Held, true) == TacParentPainted::Ready)
          RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        break;
      case AC_PREPARECACHE:
        ReadGeometry();
        PrepareAdapterCache(SkinData, CtrlHandle, DialogMode);
        FillCornerHoles(SkinData, 0, this);
        return;
      case AC_GETSKININDEX:
        if (m.LParam) reinterpret_cast<TacSectionInfo*>(m.LParam)->SectionIndex = SkinData->SectionIndex;
        return;
      default:
        break;
    }
  } else {
    bool done = false;
    switch (m.Msg) {
      case WM_PAINT:
        Paint(m, done, barsPainted);
        break;
      case WM_ERASEBKGND:
        EraseBackground(m, done);
        break;
      case WM_NCPAINT:
        if (Visible(CtrlHandle) && !ChangingStyle) {
          NcPaint(m);
          done = true;  // the previous procedure never paints the frame
        }
        break;
      case WM_PRINT:
        Print(m);
        done = true;
        break;
      case CM_FONTCHANGED:
        if (!SkinData->HeldBack()) RedrawWindow(CtrlHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        break;
      default:
        break;
    }
    if (done) return;
  }
  TacBaseWnd::WndProc(m);
  if (!Released) AfterInherited(m);
}

void TacEditWnd::AfterInherited(TMessage& m) {
  switch (m.Msg) {
    case WM_SIZE:
      if (Visible(CtrlHandle)) SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      if (!SectionHasHotState(SkinData)) break;
      auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
      if (!owner || !owner->HandleAllocated()) break;
      const bool focused = m.Msg == WM_SETFOCUS;
      // Losing the focus always ends the hot look, even when the control cannot take the
      // focus any more (its form is being hidden).
      if (focused && !owner->CanFocus()) break;
      SkinData->BgDirty = true;
      SkinData->Focused = focused;
      // The colours follow the state, not only the frame.
      SetSkinParams();
      if (Released) break;
      SendMessageA(owner->Handle(), WM_NCPAINT, 1, 0);
      break;
    }
    case WM_SETFONT:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case CN_KEYDOWN:
    case CN_KEYUP:
      if (!ScrollTracking) UpdateScrollInfo(true);
      break;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      UpdateScrollInfo(true);
      break;
    case LB_GETTOPINDEX:
      if (m.Result == 0 && IsEmptyListBox()) m.Result = -1;
      break;
    case WM_MOUSEMOVE:
      TakeHotWindow(CtrlHandle);
      // A move with the mouse held (text selected by dragging) may have scrolled the
      // window. Not while the thumb is dragged: the drag paints the bar itself, and asking
      // the system for the capture is a trip to the server under Wine at each step.
      if (!ThumbTracking && !SkinData->Preparing() && GetCapture()) UpdateScrollInfo(true);
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
