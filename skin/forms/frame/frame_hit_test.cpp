#include "forms/frame/frame_hit_test.h"

namespace qv::skin {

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

int32_t EdgeHitCode(bool Top, bool Bottom, bool Left, bool Right) {
  const int32_t row = Top ? HTTOP : Bottom ? HTBOTTOM : 0;
  if (Left) return row == HTTOP ? HTTOPLEFT : row == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
  if (Right) return row == HTTOP ? HTTOPRIGHT : row == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
  return row;
}

bool GripHit(bool GripCounts, const TacRect& ScrollCorner, bool GripImage, POINT GripPos, POINT P) {
  return (GripCounts || RectHolds(ScrollCorner, P)) && GripImage && P.x >= GripPos.x && P.y >= GripPos.y;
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
    const int32_t code = EdgeHitCode(P.y < F.InnerFrame, P.y > F.Height - b, P.x < b, P.x > F.Width - b);
    if (code != 0) return {code, hcEdge, -1};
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
  if (GripHit(F.GripCounts, F.ScrollCorner, F.GripImage, F.GripPos, P)) return {HTBOTTOMRIGHT, hcSet, HTBOTTOMRIGHT};
  return {HTCLIENT, hcSet, 0};
}

bool SystemAnswersHit(int32_t Code) {
  return Code == HTNOWHERE || Code == HTCLIENT || Code == HTCAPTION || Code == HTMENU;
}

bool HoverAfterMove(const TacHitResult& R, int32_t& Hot) {
  if (SystemAnswersHit(R.Code)) {
    Hot = 0;
    return true;
  }
  switch (R.Hot) {
    case hcSet:
      Hot = R.HotCode;
      return true;
    case hcEdge:
      Hot = -1;
      return true;
    case hcNone:
      break;
  }
  return false;
}

}  // namespace qv::skin
