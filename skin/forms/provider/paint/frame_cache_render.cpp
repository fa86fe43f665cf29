// The render of a skinned form's non-client area into the provider's 32-bit cache: the
// form section over the whole frame, the title section, the icon, the caption, the caption
// and title buttons and the size grip. Everything the window shows of the frame is copied
// from this picture (provider_paint.cpp).
#include "forms/provider/caption/caption_buttons_shown.h"

#include <algorithm>

#include "core/alpha_commands.h"
#include "core/pixel_blits.h"
#include "core/skin_image_paint.h"
#include "core/skin_loader.h"
#include "core/section_paint.h"
#include "forms/frame/caption_button_paint.h"
#include "forms/frame/frame_paint_rules.h"
#include "forms/frame/title_button_images.h"
#include "forms/provider/skin_provider.h"
#include "forms/provider/menus/system_menu.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/pictures/icon_paint.h"
#include "gdi/common_data/kept_answers.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_effects.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "rtl/flag_scope.h"
#include "gdi/paint/caption_font.h"
#include "gdi/system/shell_icons.h"
#include "gdi/messages/skinned_forms.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/controls/size_constraints.h"
#include "core/pixel_math.h"
#include "core/skin_section_names.h"

namespace qv::skin {

namespace {

constexpr UINT kCaptionFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

// Where the caption's text (and a title added after it) ends in a frame picture
// PictureWidth wide: 12 pixels before the block of caption buttons (ButtonsWidth wide) at
// the frame's right edge, inside the border window's shadow.
int32_t CaptionTextRight(const TacFrameLayout& L, int32_t PictureWidth, int32_t ButtonsWidth) {
  return PictureWidth - L.ShadowMargins().Right - ButtonsWidth - 12;
}


}  // namespace

int32_t TsSkinProvider::FrameState() const { return SkinManager() ? SectionState(SkinManager()->Tables(), skinData_->SectionIndex, FormActive) : 0; }

// ---------------------------------------------------------------- button images

void TsSkinProvider::LoadButtonImages() {
  TsSkinManager* m = SkinManager();
  if (!m || m->GetSkinIndex(kGlobalInfoSection) < 0 || !ownerForm_) {
    for (TacCaptionButtonState* b : {&ButtonClose, &ButtonMax, &ButtonMin, &ButtonHelp}) b->ImageIndex = -1;
    TitleButtonImage = -1;
    return;
  }
  auto own = [m](const char* name) { return m->GetOwnMaskIndex(kGlobalInfoSection, name); };
  const TacSkinTables& t = m->Tables();
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  const bool big = BigButtonsOf(ownerForm_);
  bool closeAlone = false;
  if (big) {
    const TacCaptionButtonsShown s = CaptionButtonsOf(*this);
    closeAlone = !s.Rules.VisibleMax && !s.Rules.VisibleMin;
  }
  // A form asking for the small images on a skin without them takes the plain big close
  // image (never the lone one). A frame left without a close image of its own kind (small
  // missing, or big missing) puts all four, help too, on the title image.
  const TacTitleButtonImages i = ChooseTitleButtonImages(t, big, closeAlone);
  ButtonClose.ImageIndex = i.Close;
  ButtonMax.ImageIndex = i.Max;
  ButtonMin.ImageIndex = i.Min;
  ButtonHelp.ImageIndex = i.Help;
  ButtonMax.TitleImage = ButtonClose.TitleImage = ButtonMin.TitleImage = i.Big;
  ButtonHelp.TitleImage = i.Big && (!big || !t.IsValidImgIndex(i.Close));
  TitleButtonImage = own("TITLEBUTTON");
}

// ---------------------------------------------------------------- the title buttons' strip

void TsSkinProvider::SaveTitleButtonsArea(bool Full) {
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || cache->Width() <= 0) return;
  const TacFrameLayout l = FrameLayout();
  const TacRect s = l.ShadowMargins();
  const int32_t w = l.FrameWidthExt + ButtonsWidth() + s.Right + 10;
  const int32_t h = l.InnerFrameExt + l.CaptionHeight(true) + l.FrameWidth + l.MenuHeight + s.Top;
  if (w <= 0 || h <= 0) return;
  if (!TitleButtonsBitmap || TitleButtonsBitmap->Width() != w || TitleButtonsBitmap->Height() != h)
    TitleButtonsBitmap = NewBitmap32(w, h);
  if (!TitleButtonsBitmap || TitleButtonsBitmap->Width() == 0) return;
  const int32_t rows = Full ? h : l.InnerFrameExt + l.CaptionHeight(true);
  CopyPixels(PixelViewOf(TitleButtonsBitmap.get()), 0, 0, PixelViewOf(cache), cache->Width() - w - 1, 0, w, rows);
}

void TsSkinProvider::RestoreTitleButtonsArea() {
  TBitmap* cache = skinData_->CacheBmp.get();
  TBitmap* saved = TitleButtonsBitmap.get();
  if (!cache || !saved || saved->Width() <= 0) return;
  CopyPixels(PixelViewOf(cache), cache->Width() - saved->Width() - 1, 0, PixelViewOf(saved), 0, 0, saved->Width(),
             saved->Height());
}

// ---------------------------------------------------------------- the render

void TsSkinProvider::PaintAll() {
  if (!ownerForm_ || !ownerForm_->HandleAllocated() || (ownerForm_->FormState() & fsCreating)) return;
  // While the form is dragged with fading, the moving picture is the one taken at the start.
  if (stateFlags_ & kBlendOnMoving) return;
  if (MDIParentPaintWaits()) return;
  TsSkinManager* m = SkinManager();
  if (!m || !skinData_->Skinned()) return;
  // The menu bar's rows dropped by a change are counted again for the picture and kept.
  KeepMenuRows();
  const TacFrameLayout l = FrameLayout();
  const int32_t w = l.TitleWidth();
  const int32_t h = l.CacheHeight();
  if (w <= 0 || h <= 0) return;
  auto& cache = skinData_->CacheBmp;
  if (!cache || cache->Width() == 0 || cache->PixelFormat() != pf32bit) {
    // The answers the children were given name the picture that goes now.
    DropAlphaAnswers(ownerForm_->Handle());
    cache = NewBitmap32(w, h);
    skinData_->UpdateSkinState(false);
    skinData_->BgDirty = true;
    if (!Loading() && !ownerForm_->Loading()) {
      TMessage state{SM_ALPHACMD, AlphaWParam(AC_SKINSTATE), 1, 0};
      BroadcastToControls(ownerForm_, state);
    }
  }
  if (skinData_->BgDirty) {
    if (skinData_->SizeCacheBmp(w, h)) DropAlphaAnswers(ownerForm_->Handle());
    PaintFrameBackground(l, w, h);
    if (gripMode_ == gmRightBottom && !l.Maximized && (l.Style & WS_THICKFRAME) && skinData_->ComplexBackground())
      PaintGrip(l);
    // The skin's own outer frame (ExtendedDraw) brings the title band: the title and the
    // caption are painted over it afterwards.
    const bool extended = ExtendedDraw();
    if (!extended) PaintTitleBar(l);
    PaintMenuLine(l);
    // With a border window the caption comes before the MDI area (which covers a caption
    // moved down by the skin's centre offset), without one after it.
    if (l.HasBorderWindow && !extended) PaintCaption(l);
    PaintMDIArea(l);
    if (l.HasBorderWindow) PaintExtendedFrame(l, extended);
    if (!l.HasBorderWindow) PaintCaption(l);
    if (l.CaptionHeight(true) != 0 && drawNonClientArea_) {
      SaveTitleButtonsArea(true);
      PaintCaptionButtons(l);
    }
    FrameDirty = false;
    skinData_->BgDirty = false;
    // The form's own client painting becomes part of the cached background, so that every
    // copy from the cache (paint, erase, print, the border window) shows it.
    if (ownerForm_->OnPaint && skinData_->ComplexBackground()) {
      HDC dc = skinData_->CacheBmp->Canvas()->Handle();
      const int saved = SaveDC(dc);
      // However the handler ends: the cache gets its origin and clipping back, and the
      // frame counts as painted.
      ScopeExit restore([this, dc, saved] {
        RestoreDC(dc, saved);
        FramePainted = true;
        skinData_->ReleaseHold();
      });
      SetWindowOrgEx(dc, -l.ClientOffsetX(), -l.ClientOffsetY(), nullptr);
      IntersectClipRect(dc, 0, 0, l.ClientWidth, l.ClientHeight);
      RunOnPaint(dc);
      return;
    }
    FramePainted = true;
  }
  skinData_->ReleaseHold();
}

RECT TsSkinProvider::MDIClientCacheRect() const {
  HWND client = ownerForm_ && ownerForm_->FormStyle() == fsMDIForm ? MDIClientOf(ownerForm_) : nullptr;
  RECT r{};
  if (!client || !GetWindowRect(client, &r)) return RECT{};
  // The client window's place in the form's client area, moved to where that area lies in
  // the cache.
  MapWindowPoints(nullptr, ownerForm_->Handle(), reinterpret_cast<POINT*>(&r), 2);
  const TacFrameLayout l = FrameLayout();
  OffsetRect(&r, l.ClientOffsetX(), l.ClientOffsetY());
  return r;
}

void TsSkinProvider::PaintMDIArea(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || !mdiForm_) return;
  const int32_t index = m->GetSkinIndex(kMdiAreaSection);
  if (!m->Tables().IsValidSkinIndex(index)) return;
  const RECT r = MDIClientCacheRect();
  if (IsRectEmpty(&r)) return;
  PaintSectionItem(m->Tables(), index, kMdiAreaSection, CacheAsBackground(cache), 0,
                   ToPixRect(r), PixPoint{r.left, r.top}, PixelViewOf(cache));
}

void TsSkinProvider::PaintTitleBar(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || L.CaptionHeight(true) <= 0 || !drawNonClientArea_) return;
  const TacSkinTables& t = m->Tables();
  const TacRect s = L.ShadowMargins();
  const int32_t w = cache->Width();
  const int32_t titleBottom = L.InnerFrame + L.CaptionHeight(true) + s.Top;
  const PixelView view = PixelViewOf(cache);
  const int32_t ti = TitleSkinIndex();
  if (t.IsValidSkinIndex(ti) && !ExtendedDraw()) {
    const int32_t bottom = (L.Minimized && !L.MainForm) ? cache->Height() - s.Bottom : titleBottom;
    PaintSectionItem(t, ti, TitleSkinName(), CacheAsBackground(cache), SectionState(t, ti, FormActive),
                     PixRect{s.Left, s.Top, w - s.Right, bottom}, PixPoint{s.Left, s.Top}, view);
  }
  PaintIcon(L);
  const int32_t bar = m->GetMaskIndex(skinData_->SectionIndex, skinData_->SkinSectionRef(), "TITLEBAR");
  if (SystemButtonCount() > 0)
    if (const TsMaskData* img = t.MaskOrNull(bar)) {
      const int32_t left = w - TitleBarRightWidth(bar);
      PaintSkinImageRect(view, PixRect{left, 0, w, L.CaptionHeight(true) + L.InnerFrame}, CacheAsBackground(cache), t,
                         *img, FrameState(), true);
    }
}

void TsSkinProvider::PaintIcon(const TacFrameLayout& L) {
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || !ShowsIcon() || L.IconWidth <= 0 || L.IconHeight <= 0) return;
  const TacRect ir = L.IconRect();
  TBitmap* glyph = titleIcon_->Glyph();
  if (glyph && glyph->Width() > 0 && glyph->Height() > 0) {
    if (glyph->PixelFormat() == pf32bit) {
      const RECT src{0, 0, glyph->Width(), glyph->Height()};
      const RECT dst{ir.Left, ir.Top, ir.Left + glyph->Width(), ir.Top + glyph->Height()};
      DrawAlphaBitmap(dst, src, cache, glyph, TacBgSource{}, false);
    } else {
      // Stretched to the title icon's size; a size of 0 follows the height of the top area.
      const int32_t fit = IconSizeFor(L.TopAreaHeight() - 2);
      const int32_t gw = titleIcon_->Width() ? titleIcon_->Width() : fit;
      const int32_t gh = titleIcon_->Height() ? titleIcon_->Height() : fit;
      std::unique_ptr<TBitmap> sized = NewBitmap32(gw, gh);
      if (!sized || sized->Width() == 0) return;
      StretchBlt(sized->Canvas()->Handle(), 0, 0, gw, gh, glyph->Canvas()->Handle(), 0, 0,
                 glyph->Width(), glyph->Height(), SRCCOPY);
      CopyBitmapKeyed(cache, sized.get(), ir.Left, ir.Top, static_cast<TColor>(kHoleColor));
    }
    return;
  }
  // The form's own icon (what WM_SETICON gave it), the application's, the program's own
  // (large for a tall title), the system's.
  HWND wnd = ownerForm_->Handle();
  TacTitleIconSources src;
  src.FormSmall = reinterpret_cast<HICON>(SendMessageW(wnd, WM_GETICON, ICON_SMALL, 0));
  src.FormBig = reinterpret_cast<HICON>(SendMessageW(wnd, WM_GETICON, ICON_BIG, 0));
  if (Application && Application->HasIcon()) {
    src.AppHasIcon = true;
    src.AppIcon = Application->Icon();
    if (HWND app = Application->Handle())
      src.AppWindowSmall = reinterpret_cast<HICON>(SendMessageW(app, WM_GETICON, ICON_SMALL2, 0));
  }
  src.ProgramLarge = AppLargeIcon();
  src.ProgramSmall = AppSmallIcon();
  src.System = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  const HICON icon = ChooseTitleIcon(src, L.IconHeight);
  if (!icon) return;
  // What the icon changes becomes opaque.
  DrawIconOpaque(cache, icon, ir.Left, ir.Top, L.IconWidth, L.IconHeight);
}

void TsSkinProvider::PaintCaption(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || L.CaptionHeight(true) <= 0 || !drawNonClientArea_) return;
  const TacSkinTables& t = m->Tables();
  const TacRect s = L.ShadowMargins();
  const int32_t captionIndex = t.IsValidSkinIndex(CaptionSkinIndex) ? CaptionSkinIndex : -1;
  RECT r;
  r.left = L.FrameWidthExt + (ShowsIcon() ? L.IconWidth : 0) + L.IconLeftMargin + s.Left + (captionIndex >= 0 ? 2 : 0) + 4;
  r.right = CaptionTextRight(L, cache->Width(), ButtonsWidth());
  r.top = L.Maximized ? L.FrameWidth / 2 + s.Top + 1 : s.Top + 2;
  r.bottom = L.InnerFrame + L.CaptionHeight(true) + s.Top;
  if (borderForm_) {
    // The taller title of the border window: the skin's centre offset, and for a maximised
    // form half the difference between its normal and its maximised title height.
    // (A skin without MAXHEIGHT has the normal height when maximised.)
    int32_t dy = L.CenterOffset;
    if (L.Maximized && L.SkinTitleHeightValue != L.SkinMaxHeight) dy += (L.SkinTitleHeightValue - L.SkinMaxHeight) / 2 - 2;
    OffsetRect(&r, 0, dy);
  }
  if (r.right <= r.left || r.bottom <= r.top) return;

  TCanvas* canvas = cache->Canvas();
  HDC dc = canvas->Handle();
  // The system's caption font in the form font's character set.
  HFONT captionFont = CreateCaptionFont(ownerForm_->Font() ? ownerForm_->Font()->Charset() : -1);
  if (captionFont) canvas->Font()->SetHandle(captionFont, true);
  const HGDIOBJ oldFont = SelectObject(dc, canvas->Font()->Handle());
  const std::string added = addedTitle_->Text();
  const bool showMain = addedTitle_->ShowMainCaption();
  // Without the main caption the added title takes the caption's place (and is still written
  // in its own font and colour below); the form's caption is not shown at all.
  const std::string caption = showMain ? ownerForm_->Caption() : std::string();
  SIZE cs{};
  if (showMain) GetDCTextExtent(dc, caption, cs);
  int32_t addedWidth = 0, addedHeight = 0;
  if (!added.empty()) {
    HFONT old = static_cast<HFONT>(SelectObject(dc, addedTitle_->Font()->Handle()));
    SIZE as{};
    GetDCTextExtent(dc, added, as);
    SelectObject(dc, old);
    addedWidth = as.cx;
    addedHeight = as.cy;
  }
  // The text in the caption's place and the part that follows it.
  const int32_t mainWidth = showMain ? cs.cx : addedWidth;
  const int32_t extraWidth = showMain ? addedWidth : 0;
  // Centred vertically on the text (the added title's alone when the caption is empty).
  const int32_t textH = std::max<int32_t>({cs.cy, caption.empty() ? addedHeight : 0, 0});
  r.top += (RectHeight(r) - textH) / 2;
  r.bottom = r.top + textH;
  const int32_t width = RectWidth(r);
  if (captionAlignment_ == taRightJustify) {
    if (mainWidth + extraWidth + 4 <= width) r.left = r.right - (mainWidth + extraWidth + 4);
  } else if (captionAlignment_ == taCenter) {
    r.left = std::max<int32_t>(r.left, r.left + (width - mainWidth - extraWidth - 4) / 2);
    r.right = std::min<int32_t>(r.left + mainWidth, r.right);
  }
  const int32_t textSection = captionIndex >= 0 ? captionIndex : TitleSkinIndex();
  // Where the caption ends: the added title follows it (at the left when it is empty).
  RECT textRect{r.left, r.top, r.left, r.bottom};
  if (!caption.empty()) {
    RECT ext = r;
    DrawTextA(dc, caption.c_str(), -1, &ext, kCaptionFlags | DT_CALCRECT);
    ext.right = std::min(ext.right, r.right);
    ext.top = r.top;
    ext.bottom = r.bottom;
    textRect = ext;
    if (captionIndex >= 0) {
      RECT plate = ext;
      InflateRect(&plate, 4, 2);
      PaintSectionItem(t, captionIndex, kCaptionSection, CacheAsBackground(cache),
                       SectionState(t, captionIndex, FormActive), ToPixRect(plate), PixPoint{plate.left, plate.top},
                       PixelViewOf(cache));
    }
    if (t.IsValidSkinIndex(textSection)) {
      // The state records: a section of one state has its hot record filled from the
      // normal one.
      const TsGenState& st = SectionTextState(t.Sections()[static_cast<size_t>(textSection)], FormActive);
      // The glow stays off while glowing is switched off for the process.
      if (st.GlowSize > 0 && !GlowingSwitchedOff) {
        auto& glowMask = FormActive ? captionGlowActive_ : captionGlowInactive_;
        DrawGlowingText(cache, caption.c_str(), r, kCaptionFlags, 15, st.GlowSize, st.GlowColor, glowMask);
      }
    }
    SetBkMode(dc, TRANSPARENT);
    if (borderForm_)
      // The border window shows the picture with its alpha: the text keeps it opaque.
      DrawSkinTextContour(cache, caption.c_str(), true, r, kCaptionFlags, textSection, FormActive, m);
    else
      WriteSectionText(canvas, caption.c_str(), ownerForm_->Enabled(), r, kCaptionFlags, textSection, FormActive, m);
  }
  // The added title after the caption (or in its place).
  if (addedWidth > 4) {
    RECT ar{textRect.right + 4, r.top, r.right + addedWidth, r.bottom};
    ar.right = std::min<LONG>(ar.right, CaptionTextRight(L, cache->Width(), ButtonsWidth()));
    if (ar.right > ar.left) {
      // The added title reads the title section's colours, not the caption plate's.
      const int32_t titleSection = TitleSkinIndex();
      TColor color = addedTitle_->Font()->Color();
      TColor own = 0;
      if (t.IsValidSkinIndex(titleSection)) {
        const TsGeneralData& sec = t.Sections()[static_cast<size_t>(titleSection)];
        own = SectionTextState(sec, FormActive).FontColor;
      }
      if (color == clNone || color == clWindowText)
        color = own;
      else if (!FormActive)
        color = static_cast<TColor>(MixColors(static_cast<uint32_t>(ColorToRGB(color)),
                                              static_cast<uint32_t>(ColorToRGB(own)), 0.5));
      if (borderForm_) {
        // The border window shows the picture with its alpha: the text keeps it opaque.
        // (The cache canvas's font is set again by every caption paint.)
        canvas->Font()->Assign(addedTitle_->Font());
        canvas->Font()->SetColor(color);
        DrawSkinTextContour(cache, added.c_str(), false, ar, kCaptionFlags, -1, FormActive, m);
      } else {
        HFONT old = static_cast<HFONT>(SelectObject(dc, addedTitle_->Font()->Handle()));
        const COLORREF oldColor = SetTextColor(dc, ColorToRGB(color));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, added.c_str(), -1, &ar, kCaptionFlags);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldColor);
        SelectObject(dc, old);
      }
    }
  }
  SelectObject(dc, oldFont);
  GdiFlush();
}

void TsSkinProvider::PaintCaptionButton(const TacCaptionButtonState& Button, int32_t ImageIndex, bool Enabled) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache) return;
  HWND wnd = ownerForm_->Handle();
  const TacCaptionButtonAsk a = CaptionButtonAskOf(*this, Button, ImageIndex, CachedButtonState(Button), Enabled,
                                                   IsZoomed(wnd) != FALSE, IsIconic(wnd) != FALSE);
  PaintCaptionButtonLook(cache, Button.Rect, CaptionButtonLook(m->Tables(), a), m->Tables());
}

void TsSkinProvider::PaintCaptionButtons(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache || !HasFrame()) return;
  const TacSkinTables& t = m->Tables();
  // The buttons are drawn where the layout puts them (the hit test finds them there too).
  LayoutCaptionButtons(L);
  RestoreTitleButtonsArea();
  const TacCaptionButtonsShown shown = CaptionButtonsOf(*this);
  const TacSysMenuRules& rules = shown.Rules;
  if (rules.VisibleClose && t.MaskOrNull(ButtonClose.ImageIndex))
    PaintCaptionButton(ButtonClose, ButtonClose.ImageIndex, true);
  if (rules.VisibleMax) PaintCaptionButton(ButtonMax, ButtonMax.ImageIndex, CaptionButtonEnabled(shown, HTMAXBUTTON));
  if (rules.VisibleMin) PaintCaptionButton(ButtonMin, ButtonMin.ImageIndex, CaptionButtonEnabled(shown, HTMINBUTTON));
  if (ownerForm_->BorderIcons() & biHelp) PaintCaptionButton(ButtonHelp, ButtonHelp.ImageIndex, true);
  for (int i = 0; i < titleButtons_->Count(); ++i) {
    TsTitleButton* b = titleButtons_->Items(i);
    if (!b->Visible()) continue;
    const int32_t img = b->UseSkinData() && t.IsValidImgIndex(TitleButtonImage) ? TitleButtonImage : -1;
    b->State.HitCode = kTitleButtonCodeBase + i;
    b->State.ImageIndex = img;
    PaintCaptionButton(b->State, img, b->Enabled());
    DrawTitleGlyph(cache, b->Glyph(), b->State.Rect, 0);
  }
  PaintMDIButtons(L);
}

void TsSkinProvider::PaintGrip(const TacFrameLayout& L) {
  TsSkinManager* m = SkinManager();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!m || !cache) return;
  const TacSkinTables& t = m->Tables();
  const TsMaskData* img = t.MaskOrNull(t.Cached.Grip);
  if (!img) return;
  const POINT p = L.GripPosition(MaskFrameWidth(*img), MaskFrameHeight(*img));
  PaintSkinImageAt(PixelViewOf(cache), PixPoint{p.x, p.y}, 0, 1, t, *img, CacheAsBackground(cache));
}

}  // namespace qv::skin
