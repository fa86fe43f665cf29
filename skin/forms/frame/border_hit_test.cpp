#include "forms/frame/border_hit_test.h"

namespace qv::skin {

bool InShadowZone(int32_t Width, int32_t Height, const TacRect& Shadow, POINT P) {
  const bool inside = P.y >= Shadow.Top && P.y <= Height - Shadow.Bottom && P.x >= Shadow.Left && P.x <= Width - Shadow.Right;
  return !inside;
}

TacHitResult BorderHitTest(const TacBorderHitFrame& F, POINT P) {
  // Caption and title buttons, numbered and mapped as on the form's own frame.
  {
    TacHitFrame b = F.Buttons;
    b.HasBorderWindow = false;
    if (ButtonIndexAt(b, P) > 0) {
      const TacHitResult r = FrameHitTest(b, P);
      if (r.Hot == hcSet) return r;
    }
  }
  const TacRect& s = F.Shadow;
  // Sizing edges (inclusive ranges).
  if (!F.Buttons.Maximized && F.Buttons.Sizable) {
    const int32_t w = F.FrameWidth;
    const int32_t code = EdgeHitCode(P.y >= s.Top && P.y <= s.Top + w,
                                     P.y >= F.Height - w - s.Bottom && P.y <= F.Height - s.Bottom,
                                     P.x >= s.Left && P.x <= s.Left + w, P.x >= F.Width - w - s.Right && P.x <= F.Width - s.Right);
    if (code != 0) return {code, hcEdge, 0};
  }
  // The maximised MDI child's buttons on the menu line.
  if (const int32_t mdi = MDIButtonAt(F.Buttons, P); mdi != 0) return {mdi, hcSet, mdi};
  const int32_t titleBottom = F.InnerFrameExt + F.CaptionHeightExt + s.Top;
  if (P.y >= 0 && P.y <= titleBottom) return {RectHolds(F.IconRect, P) ? HTSYSMENU : HTCAPTION, hcEdge, 0};
  // The menu band lies right below the title.
  if (F.MenuBand > 0 && P.y <= F.InnerFrameExt + F.CaptionHeightExt + F.MenuBand) return {HTMENU, hcEdge, 0};
  // The grip, or the corner square between the form's two scroll bars.
  if (GripHit(F.GripCounts, F.ScrollCorner, F.GripImage, F.GripPos, P)) return {HTBOTTOMRIGHT, hcEdge, 0};
  return {-1, hcEdge, 0};
}

LPCSTR BorderCursorFor(int32_t HitCode) {
  switch (HitCode) {
    case HTCAPTION:
    case HTMENU:
      return IDC_ARROW;
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return nullptr;
  }
}

}  // namespace qv::skin
