#include "windows/controls/lists/grid_wnd.h"

#include "classes/published_props.h"
#include "core/pixel_math.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/manager/skin_manager.h"
#include "gui/edits/grids.h"

namespace qv::skin {

namespace {

// Where each colour lives: a property of the grid, or of one of its sub-objects; some only
// on grids that have a "ControlLook".
struct TGridColorProp {
  const char* Object;  // nil: the grid itself
  const char* Name;
  bool NeedsControlLook;
  bool NoneAsBtnFace;  // clNone is saved as clBtnFace
  bool KeepRaw;        // saved as it is (else as an RGB value)
};
constexpr TGridColorProp kProps[gcCount] = {
    {nullptr, "FixedColor", false, false, false},
    // Each font keeps its own slot: a grid with both fonts gets each colour back.
    {"TitleFont", "Color", false, false, true},
    {"FixedFont", "Color", true, false, false},
    {nullptr, "GridFixedLineColor", true, false, false},
    {nullptr, "GridLineColor", true, false, false},
    {"ControlLook", "FixedGradientFrom", false, true, false},
    {"ControlLook", "FixedGradientTo", false, true, false},
    {"ControlLook", "FixedGradientMirrorFrom", false, true, false},
    {"ControlLook", "FixedGradientMirrorTo", false, true, false},
    {nullptr, "SelectionColor", true, false, false},
    {nullptr, "SelectionTextColor", true, false, false},
    {nullptr, "FooterColor", false, false, false},
    {nullptr, "FooterCellColor", false, false, false},
    {nullptr, "TitleColor", false, false, false},
    {nullptr, "IndicatorIconColor", false, false, false},
};

// The object that holds the property, or nil when the grid lacks it (or its condition).
TObject* Holder(TControl* Grid, const TGridColorProp& p) {
  if (!Grid) return nullptr;
  if (p.NeedsControlLook && !PropertyExists(Grid, "ControlLook")) return nullptr;
  TObject* o = p.Object ? ObjectPropValue(Grid, p.Object) : Grid;
  return o && PropertyExists(o, p.Name) ? o : nullptr;
}

}  // namespace

void TacGridWnd::SaveStdParams() {
  TacEditWnd::SaveStdParams();
  TControl* grid = SkinData ? SkinData->OwnerControl : nullptr;
  for (int i = 0; i < gcCount; ++i) {
    TObject* o = Holder(grid, kProps[i]);
    Saved[i].Present = o != nullptr;
    if (!o) continue;
    const TColor v = static_cast<TColor>(OrdPropValue(o, kProps[i].Name));
    if (kProps[i].KeepRaw)
      Saved[i].Value = v;
    else if (kProps[i].NoneAsBtnFace && v == clNone)
      Saved[i].Value = clBtnFace;
    else
      Saved[i].Value = static_cast<TColor>(ColorToRGB(v));
  }
}

void TacGridWnd::RestoreStdParams() {
  TacEditWnd::RestoreStdParams();
  TControl* grid = SkinData ? SkinData->OwnerControl : nullptr;
  if (!grid || grid->Destroying()) return;
  for (int i = 0; i < gcCount; ++i) {
    if (!Saved[i].Present) continue;
    if (TObject* o = Holder(grid, kProps[i])) AssignOrdProp(o, kProps[i].Name, Saved[i].Value);
  }
}

void TacGridWnd::SetSkinParams() {
  TacEditWnd::SetSkinParams();
  if (Released || !SkinData) return;
  TControl* grid = SkinData->OwnerControl;
  TsSkinManager* man = SkinData->GetSkinManager();
  if (!grid || !man || !man->SkinReady()) return;
  const TacSkinTables& t = man->Tables();
  const TColor global = man->GetGlobalColor();
  const TColor hot = man->GetGlobalHotColor();
  const TColor font = man->GetGlobalFontColor();
  TColor own = font;
  if (t.IsValidSkinIndex(SkinData->SectionIndex)) own = t.Sections()[static_cast<size_t>(SkinData->SectionIndex)].FontColor;
  auto mix = [](TColor a, TColor b, double x) {
    return static_cast<TColor>(MixColors(ColorToRGB(a), ColorToRGB(b), x) & 0xFFFFFF);
  };
  TColor values[gcCount];
  values[gcFixedColor] = global;
  values[gcTitleFontColor] = font;
  values[gcFixedFontColor] = font;
  values[gcGridFixedLineColor] = man->SkinData().BorderColor;
  // The grid lines take the default manager's colours (the grid's own manager without one).
  const TsSkinManager* lines = DefaultManager && DefaultManager->SkinReady() ? DefaultManager : man;
  values[gcGridLineColor] = mix(lines->GetGlobalHotColor(), lines->GetEditFontColor(), 0.7);
  values[gcFixedGradientFrom] = mix(global, hot, 0.5);
  values[gcFixedGradientTo] = global;
  values[gcFixedGradientMirrorFrom] = mix(global, 0, 0.95);
  values[gcFixedGradientMirrorTo] = mix(global, 0xFFFFFF, 0.9);
  values[gcSelectionColor] = man->GetHighLightColor(true);
  values[gcSelectionTextColor] = man->GetHighLightFontColor(true);
  values[gcFooterColor] = global;
  values[gcFooterCellColor] = global;
  values[gcTitleColor] = global;
  values[gcIndicatorIconColor] = own;
  for (int i = 0; i < gcCount; ++i)
    if (TObject* o = Holder(grid, kProps[i])) AssignOrdProp(o, kProps[i].Name, values[i]);
}

void TacGridWnd::WndProc(TMessage& m) {
  const bool skinned = SkinsWindow();
  TControl* grid = SkinData ? SkinData->OwnerControl : nullptr;
  if (skinned) {
    switch (m.Msg) {
      case WM_ERASEBKGND:
        SkinData->HoldWhilePreparing();
        m.Result = 1;
        return;
      case WM_VSCROLL: {
        const int code = LOWORD(m.WParam);
        if (!PropertyExists(grid, "DataSource")) break;
        // Data-aware grids read the thumb from the position of the bar; the data grid of
        // the lookup set takes the track position as it stands and needs no nudge at the end.
        const bool takesTrackPosition = grid->ClassName() == "TwwDBGrid";
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
          if (GetScrollInfo(CtrlHandle, SB_VERT, &si)) {
            si.nPos = code == SB_THUMBPOSITION && !takesTrackPosition ? si.nTrackPos + 1 : si.nTrackPos;
            SetScrollInfo(CtrlHandle, SB_VERT, &si, FALSE);
          }
        } else if (code == SB_ENDSCROLL && !takesTrackPosition) {
          if (GetScrollInfo(CtrlHandle, SB_VERT, &si)) SendScrollMsg(CtrlHandle, WM_VSCROLL, SB_THUMBPOSITION, si.nTrackPos);
        }
        break;
      }
      case WM_PRINT: {
        TacEditWnd::WndProc(m);
        if (Released || !m.WParam) return;
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        const int saved = SaveDC(dc);
        POINT org{};
        GetWindowOrgEx(dc, &org);
        SetWindowOrgEx(dc, org.x - LeftEdge, org.y - LeftEdge, nullptr);
        RECT cr{};
        GetClientRect(CtrlHandle, &cr);
        IntersectClipRect(dc, 0, 0, cr.right, cr.bottom);
        SendMessageA(CtrlHandle, WM_PAINT, m.WParam, m.LParam);
        RestoreDC(dc, saved);
        return;
      }
      default:
        break;
    }
  }
  TacEditWnd::WndProc(m);
  if (Released) return;
  switch (m.Msg) {
    case WM_PAINT:
      if (skinned) UpdateScrollInfo(true);
      break;
    case WM_WINDOWPOSCHANGED:
      if (skinned && IsWindowVisible(CtrlHandle)) SendMessageA(CtrlHandle, WM_NCPAINT, 1, 0);
      break;
    default:
      if (m.Msg == SM_ALPHACMD && AlphaSubCommand(m) == AC_SKINREMOVED && OwnCommand(m) && grid &&
          !grid->Destroying()) {
        // A grid's own scroll bars come back when it sets them up again. Other controls
        // with a "ScrollBars" property are left alone: setting theirs may rebuild their window.
        if (auto* g = dynamic_cast<TCustomGrid*>(grid)) {
          const TScrollStyle bars = g->ScrollBars();
          g->SetScrollBars(ssNone);
          g->SetScrollBars(bars);
        }
      }
      break;
  }
}

}  // namespace qv::skin
