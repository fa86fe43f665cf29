#include "forms/frame/frame_hit_test.h"

#include <cstdlib>

namespace qv::skin {

TacSysMenuRules SysMenuRulesFor(TFormBorderStyle Style, uint32_t BorderIcons, bool Minimized, bool Maximized,
                                bool MDIChild, bool HasSysMenu) {
  TacSysMenuRules r;
  r.VisibleClose = HasSysMenu;
  auto visible = [&](uint32_t Icon) {
    if (!r.VisibleClose) return false;
    if (Minimized || MDIChild) return true;
    switch (Style) {
      case bsNone:
      case bsDialog:
      case bsToolWindow:
      case bsSizeToolWin:
        return false;
      default:
        return (BorderIcons & Icon) != 0;
    }
  };
  r.VisibleMax = visible(biMaximize);
  r.VisibleMin = visible(biMinimize);
  if (MDIChild)
    r.EnabledMax = (BorderIcons & biMaximize) != 0;
  else if (Maximized)
    r.EnabledMax = false;
  else
    r.EnabledMax = (Style == bsSingle || Style == bsSizeable) && (BorderIcons & biMaximize);
  r.EnabledMin = (BorderIcons & biMinimize) && !Minimized;
  r.EnabledRestore = ((BorderIcons & biMaximize) && (Maximized || Minimized)) || Minimized;
  return r;
}

std::vector<int32_t> PresentSystemButtons(const TacHitFrame& F) {
  std::vector<int32_t> out;
  if (!F.Rules.VisibleClose) return out;
  out.push_back(HTCLOSE);
  if (F.Rules.VisibleMax) out.push_back(HTMAXBUTTON);
  if (F.Rules.VisibleMin || F.Minimized) out.push_back(HTMINBUTTON);
  if (F.Help) out.push_back(HTHELP);
  return out;
}

namespace {

const TacRect& RectOf(const TacHitFrame& F, int32_t Code) {
  switch (Code) {
    case HTCLOSE: return F.CloseRect;
    case HTMAXBUTTON: return F.MaxRect;
    case HTMINBUTTON: return F.MinRect;
    default: return F.HelpRect;
  }
}

// The hit code a present system button answers: a button that cannot act answers the
// caption (so the form can still be dragged by it).
int32_t SystemButtonCode(const TacHitFrame& F, int32_t Kind) {
  switch (Kind) {
    case HTMAXBUTTON:
      if (F.Rules.EnabledMax) return HTMAXBUTTON;
      return F.Rules.EnabledRestore && !F.Minimized ? HTMAXBUTTON : HTCAPTION;
    case HTMINBUTTON:
      // On a minimised form this button restores it.
      return F.Minimized || F.Rules.EnabledMin ? HTMINBUTTON : HTCAPTION;
    default:
      return Kind;
  }
}

}  // namespace

int32_t ButtonIndexAt(const TacHitFrame& F, POINT P) {
  if (F.HasBorderWindow) return 0;
  const std::vector<int32_t> system = PresentSystemButtons(F);
  int32_t n = 0;
  for (int32_t code : system) {
    ++n;
    if (RectHolds(RectOf(F, code), P)) return n;
  }
  for (const TacHitTitleButton& b : F.TitleButtons) {
    ++n;
    if (b.Visible && RectHolds(b.Rect, P)) return n;
  }
  return 0;
}

int32_t MDIButtonAt(const TacHitFrame& F, POINT P) {
  if (!F.MDIButtons) return 0;
  if (RectHolds(F.MDICloseRect, P)) return HTMDICLOSE;
  if (RectHolds(F.MDIRestoreRect, P)) return HTMDIRESTORE;
  if (RectHolds(F.MDIMinRect, P)) return HTMDIMINIMIZE;
  return 0;
}

bool IsSystemButtonCode(int32_t Code) {
  return Code == HTMINBUTTON || Code == HTMAXBUTTON || Code == HTCLOSE || Code == HTHELP;
}

TacHitResult FrameHitTest(const TacHitFrame& F, POINT P) {
  TacHitResult r;
  // 1-2: caption buttons and title buttons.
  if (const int32_t a = ButtonIndexAt(F, P); a > 0) {
    const std::vector<int32_t> system = PresentSystemButtons(F);
    const int32_t k = static_cast<int32_t>(system.size());
    int32_t code = HTCLIENT;
    if (a > k) {
      const size_t i = static_cast<size_t>(a - k - 1);
      if (i < F.TitleButtons.size() && F.TitleButtons[i].Enabled) code = kTitleButtonCodeBase + static_cast<int32_t>(i);
    } else {
      code = SystemButtonCode(F, system[static_cast<size_t>(a - 1)]);
    }
    if (code != HTCLIENT) return {code, hcSet, code};
  }
  // 3: sizing edges.
  if (!F.Maximized && F.Sizable && !F.HasBorderWindow) {
    const int32_t b = F.EdgeWidth;
    int32_t code = HTCLIENT;
    if (P.y < F.InnerFrame)
      code = HTTOP;
    else if (P.y > F.Height - b)
      code = HTBOTTOM;
    if (P.x < b)
      code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
    else if (P.x > F.Width - b)
      code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
    if (code != HTCLIENT) return {code, hcEdge, -1};
  }
  // The maximised MDI child's buttons, where the render put them (with a border window the
  // frame's coordinates hold the taller title and the shadow, so the rows below are not
  // told by the caption's height alone).
  if (const int32_t mdi = MDIButtonAt(F, P); mdi != 0) return {mdi, hcSet, mdi};
  // 4: the caption band.
  const int32_t bandBottom = F.CaptionHeight + F.InnerFrameExt;
  if (P.y >= 0 && P.y <= bandBottom) {
    const int32_t menuTop = F.InnerFrame + F.CaptionHeight;
    if (F.MenuHeight > 0 && P.y >= menuTop && P.y <= menuTop + F.MenuHeight) return {HTMENU, hcNone, 0};
    if (RectHolds(F.IconRect, P)) return {HTSYSMENU, hcNone, 0};
    return {HTCAPTION, hcNone, 0};
  }
  // 5: the menu rows (the MDI buttons in them were answered above).
  if (P.y <= bandBottom + F.MenuRows * F.MenuHeight) return {HTMENU, hcSet, HTMENU};
  // 6: the grip (shown, or in the square between the skinned scroll bars).
  if ((F.GripCounts || RectHolds(F.ScrollCorner, P)) && F.GripImage && P.x >= F.GripPos.x && P.y >= F.GripPos.y)
    return {HTBOTTOMRIGHT, hcSet, HTBOTTOMRIGHT};
  return {HTCLIENT, hcSet, 0};
}

void GetWorkArea(RECT& R) {
  R = RECT{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &R, 0);
}

void SnapEdge(int32_t& Pos, int32_t Edge, int32_t Buffer, int32_t Extent) {
  if (std::abs(static_cast<int64_t>(Pos) + Extent - Edge) < Buffer) Pos = Edge - Extent;
}

TacMaxPlacement MaximizedPlacement(const TacMaxInputs& In) {
  const int32_t a = In.FrameWidth;
  int32_t b = 0, c = 0;
  if (In.HasBorderWindow) {
    if (In.FullCaption) {
      c = In.CaptionHeightExt - (a + In.CaptionHeight);
      if (c <= 0) c = a;
    }
    if (In.TitleHeight != In.MaxHeight) b = In.TitleHeight + In.CenterOffset - In.MaxHeight;
    if (In.VAlign == 1 && In.ButtonTop != 0) b += In.ButtonTop - a;
  }
  TacMaxPlacement p;
  p.Position = {-a, c - a - b};
  p.Size = {In.WorkArea.Width() + 2 * a, In.WorkArea.Height() + 2 * a + b - c};
  return p;
}

}  // namespace qv::skin
