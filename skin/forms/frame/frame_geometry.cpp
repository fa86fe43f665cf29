/*
 * Measures a skinned frame for painting and hit testing. The free routines read the window's
 * style, the system metrics and, through the border window's manager, the skin; the Fill routines
 * store such values in a TacFrameLayout. The layout's methods then compute from its fields alone,
 * so the fields must be filled first. CaptionHeight is the base of most of them, and it depends on
 * ZoomedSkinCaption, so changing that flag moves the title, the client offset and the icon
 * together.
 */
#include "forms/frame/frame_geometry.h"

#include <algorithm>

#include "core/skin_loader.h"
#include "core/skin_utils.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"

namespace qv::skin {

namespace {

const TsSkinData* SkinOf(const IacBorderWindow* Border) {
  if (!Border) return nullptr;
  const TsSkinManager* m = Border->SkinManager();
  return m ? &m->Tables().SkinData : nullptr;
}

uint32_t StyleOf(HWND Wnd) { return Wnd ? static_cast<uint32_t>(GetWindowLongW(Wnd, GWL_STYLE)) : 0; }

}  // namespace

int32_t WindowFrameWidth(HWND Wnd, const IacBorderWindow* Border, bool UseExtended) {
  if (UseExtended) {
    // A border window without a manager falls through to the system width, just as a skin width of
    // 0 does.
    if (const TsSkinData* d = SkinOf(Border); d && d->FrameBorderWidth != 0) return d->FrameBorderWidth;
  }
  const uint32_t style = StyleOf(Wnd);
  // A sizable window usually has WS_BORDER too, so the thick frame is tested first; otherwise it
  // would get the dialog frame's width.
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXDLGFRAME);
  return 0;
}

int32_t InnerFrameWidth(HWND Wnd, const IacBorderWindow* Border, bool UseExtended) {
  return Border ? 0 : WindowFrameWidth(Wnd, Border, UseExtended);
}

int32_t SkinTitleHeight(const IacBorderWindow* Border) {
  const TsSkinData* d = SkinOf(Border);
  return d ? d->FrameTitleHeight : 0;
}

int32_t SkinFrameWidth(const IacBorderWindow* Border) {
  const TsSkinData* d = SkinOf(Border);
  return d ? d->FrameBorderWidth : 0;
}

int32_t TitleHeightExtra(const IacBorderWindow* Border) {
  if (!Border) return 0;
  // With an extended caption of 38, a plain one of 23 and a plain frame of 8, the title adds 7.
  // CacheHeight uses the same sum.
  return Border->OwnerCaptionHeight(true) - Border->OwnerCaptionHeight(false) -
         WindowFrameWidth(Border->OwnerWnd(), Border, false);
}

int32_t FrameWidthExtra(const IacBorderWindow* Border) {
  if (!Border) return 0;
  return WindowFrameWidth(Border->OwnerWnd(), Border, true) - WindowFrameWidth(Border->OwnerWnd(), Border, false);
}

void FillFrameWidths(TacFrameLayout& L, HWND Wnd, const IacBorderWindow* Border) {
  L.HasBorderWindow = Border != nullptr;
  L.FrameWidth = WindowFrameWidth(Wnd, Border, false);
  L.FrameWidthExt = WindowFrameWidth(Wnd, Border, true);
  L.InnerFrame = InnerFrameWidth(Wnd, Border, false);
  L.InnerFrameExt = InnerFrameWidth(Wnd, Border, true);
  L.SkinTitle = SkinTitleHeight(Border);
  L.FrameExtra = FrameWidthExtra(Border);
}

void FillSkinTitleMeasures(TacFrameLayout& L, const TsSkinData& Skin) {
  L.IconLeftMargin = Skin.TitleIconLeftMargin;
  L.CenterOffset = Skin.FrameCenterOffset;
  L.SkinTitleHeightValue = Skin.FrameTitleHeight;
  L.SkinMaxHeight = Skin.FrameMaxTitleHeight ? Skin.FrameMaxTitleHeight : Skin.FrameTitleHeight;
}

bool IsSizable(HWND Wnd) { return (StyleOf(Wnd) & WS_THICKFRAME) != 0; }

bool IsSingleImageMask(int32_t MaskIndex, const TsSkinManager* Manager) {
  if (MaskIndex < 0 || !Manager || !Manager->Tables().IsValidImgIndex(MaskIndex)) return true;
  return Manager->Tables().Masks()[static_cast<size_t>(MaskIndex)].ImageCount == 1;
}

int32_t IconSizeFor(int32_t H) {
  if (H >= -100 && H <= 8) return 1;
  if (H >= 9 && H <= 16) return 8;
  return 16;
}

namespace {
// A count of 0 or less leaves the size whole instead of dividing by zero.
int32_t PerImage(int32_t Size, int32_t Count) { return Count > 0 ? Size / Count : Size; }
}  // namespace

int32_t CaptionButtonWidth(const TacSkinTables& Tables, int32_t ImageIndex) {
  if (!Tables.IsValidImgIndex(ImageIndex)) return 21;
  const TsMaskData& m = Tables.Masks()[static_cast<size_t>(ImageIndex)];
  if (m.Bmp) return PerImage(m.Bmp->Width, m.ImageCount);
  return MaskFrameWidth(m);
}

int32_t CaptionButtonHeight(const TacSkinTables& Tables, int32_t CloseImageIndex) {
  if (!Tables.IsValidImgIndex(CloseImageIndex)) return 21;
  return MaskFrameHeight(Tables.Masks()[static_cast<size_t>(CloseImageIndex)]);
}

int32_t TitleButtonWidthFor(const TacSkinTables& Tables, int32_t TitleButtonImage, int32_t GlyphWidth) {
  const int32_t glyph = GlyphWidth > 0 ? GlyphWidth + 2 : 0;
  int32_t image = 21;
  if (Tables.IsValidImgIndex(TitleButtonImage)) {
    const TsMaskData& m = Tables.Masks()[static_cast<size_t>(TitleButtonImage)];
    image = PerImage(m.Bmp ? m.Bmp->Width : RectWidth(m.R), m.ImageCount);
  }
  // A glyph 16 wide asks for 18; an image 60 wide with three states gives 20, so the button is 20
  // wide.
  return std::max(glyph, image);
}

SIZE MDIButtonSize(const TacSkinTables& Tables, int32_t CloseImageIndex) {
  if (!Tables.IsValidImgIndex(CloseImageIndex)) return {16, 16};
  const TsMaskData& m = Tables.Masks()[static_cast<size_t>(CloseImageIndex)];
  if (m.Bmp) return {m.Bmp->Width / 3, m.Bmp->Height / 2};
  const int32_t rows = m.MaskType + 1;
  return {PerImage(RectWidth(m.R), m.ImageCount), rows > 0 ? RectHeight(m.R) / rows : RectHeight(m.R)};
}

int32_t ButtonsWidth(const TacButtonBlock& B) {
  int32_t w = B.RightMargin;
  const int32_t s = B.BigButtons ? B.Spacing : 0;
  // The other system buttons count only beside a close button, while title buttons count without
  // one. With big buttons, margin 4, spacing 2, and close and maximise 21 wide each, the sum is 4
  // + 21 + 23 = 48; a title button 18 wide adds 8 + 20, giving 76.
  if (B.HasClose) {
    w += B.CloseWidth;
    if (B.HasMax) w += B.MaxWidth + s;
    if (B.HasMin) w += B.MinWidth + s;
    if (B.HasHelp) w += B.HelpWidth + s;
  }
  if (!B.TitleButtonWidths.empty()) {
    w += 8;
    for (int32_t bw : B.TitleButtonWidths) w += bw + s;
  }
  return w;
}

int32_t TacFrameLayout::CaptionHeight(bool UseExtended) const {
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared: a window
  // with only a border has no caption.
  const bool fullCaption = (Style & WS_CAPTION) == WS_CAPTION;
  if (!((HasFrame && fullCaption) || Minimized)) return 0;
  const int32_t h = UseExtended && HasBorderWindow ? SkinTitle : 0;
  const int32_t c = ToolWindow && !Minimized ? SysSmallCaption : SysCaption;
  // For a system caption of 23, a skin title of 20 gives 27 and one of 30 stays 30. The plain
  // height is raised as well: h is then 0, so it becomes 27.
  if (ZoomedSkinCaption) return std::max(h, c + kZoomedCaptionOverlap);
  return h != 0 ? h : c;
}

bool SkinCaptionZoomed(const TacFrameLayout& L) {
  // Both heights already contain the zoom in L. With a system caption of 23, a form not yet zoomed
  // qualifies with a skin title under 27, a zoomed one with a title under 31.
  return L.Maximized && L.HasBorderWindow && L.CaptionHeight(true) < L.CaptionHeight(false) + kZoomedCaptionOverlap;
}

int32_t TacFrameLayout::TitleWidth() const {
  const TacRect s = ShadowMargins();
  if (Minimized && !MainForm) return WindowWidth + s.Left + s.Right;
  return WindowWidth + (HasBorderWindow ? 2 * FrameExtra : 0) + s.Left + s.Right;
}

int32_t TacFrameLayout::CacheHeight() const {
  int32_t h = (Minimized && !MainForm) ? InnerFrame + CaptionHeight(true) + 2 : WindowHeight;
  if (HasBorderWindow) {
    const TacRect s = ShadowMargins();
    // A window 300 high with FrameExtra 2, captions 38 and 23, FrameWidth 8 and shadows of 10
    // above and below gives 300 + 2 + 7 + 20 = 329, or 330 with a menu.
    h += FrameExtra + (CaptionHeight(true) - CaptionHeight(false) - FrameWidth) + s.Top + s.Bottom +
         (MenuHeight != 0 ? 1 : 0);
  }
  return h;
}

int32_t TacFrameLayout::TopAreaHeight() const {
  int32_t h;
  if (HasBorderWindow) {
    h = InnerFrame + CaptionHeight(true);
  } else if (CaptionHeight(true) != 0) {
    // The window's height less the client and the lower border leaves what lies above the client;
    // a skinned horizontal bar is still in this sum and comes off in the return.
    h = WindowHeight - ClientHeight - InnerBorderWidth(true);
  } else {
    h = SizingFrameOnly() ? ClientTop : WindowHeight - ClientHeight - ((Style & WS_BORDER) ? InnerBorderWidth(true) : 0);
  }
  h = std::max(h, 0);
  if (Minimized) h += InnerFrame;
  return h - HScrollThickness;
}

int32_t TacFrameLayout::ClientOffsetX() const {
  if (HasBorderWindow) return OuterBorderWidth(true) + ShadowMargins().Left;
  // The rest of the width is split evenly between the sides: a window 316 wide around a client of
  // 300 without a bar gives 8.
  return (WindowWidth - ClientWidth - VScrollThickness) / 2;
}

int32_t TacFrameLayout::ClientOffsetY() const {
  if (HasBorderWindow)
    return CaptionHeight(true) + MenuRows * MenuHeight + BorderWidth + ShadowMargins().Top + (MenuHeight != 0 ? 1 : 0);
  if (SizingFrameOnly()) return ClientTop;
  return WindowHeight - ClientHeight - ((Style & WS_BORDER) ? OuterBorderWidth(true) : 0) - HScrollThickness;
}

TacRect TacFrameLayout::IconRect() const {
  const TacRect s = ShadowMargins();
  TacRect r;
  r.Left = FrameWidthExt + IconLeftMargin + s.Left;
  r.Right = r.Left + IconWidth;
  r.Top = FrameWidth / 2 + s.Top - 1;
  // Centres the icon between the start just set and the caption's bottom. With both frame widths
  // 8, caption 23, icon 16 and no shadow, the start is 3, the shift (31 - 3 - 16) / 2 = 6, and the
  // icon runs from 9 to 25.
  r.Top += (InnerFrame + CaptionHeight(true) + s.Top - r.Top - IconHeight) / 2;
  r.Bottom = r.Top + IconHeight;
  int32_t dy = 0;
  if (HasBorderWindow) dy += CenterOffset;
  // TITLEHEIGHT 30 with MAXHEIGHT 24 moves the icon 6 / 2 - 2 = 1 pixel down; equal heights skip
  // the 2 pixels too.
  if (Maximized && SkinTitleHeightValue != SkinMaxHeight) dy += (SkinTitleHeightValue - SkinMaxHeight) / 2 - 2;
  r.Top += dy;
  r.Bottom += dy;
  return r;
}

POINT TacFrameLayout::GripPosition(int32_t ImageWidth, int32_t ImageHeight) const {
  const TacRect s = ShadowMargins();
  return {TitleWidth() - ImageWidth - FrameWidthExt - s.Right - 1,
          CacheHeight() - ImageHeight - FrameWidthExt - s.Bottom - 1};
}

int32_t MenuRowsFor(bool ItemRectKnown, int32_t ItemBottom, int32_t ClientTop, int32_t MenuItemHeight) {
  if (!ItemRectKnown) return 1;
  // Each whole item height between item 0's bottom and the client is one more row: bottom 40,
  // client top 81 and height 20 give 41 / 20 + 1 = 3. A height of 0 falls to the single row below.
  if (ItemBottom < ClientTop && MenuItemHeight > 0) return (ClientTop - ItemBottom) / MenuItemHeight + 1;
  return 1;
}

}  // namespace qv::skin
