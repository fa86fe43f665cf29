// The layout of a skinned frame: frame widths with and without the layered border window,
// caption height, caption-button sizes, the icon rectangle and the client offset. Every
// part of the frame code (painting, hit testing, region, menu line, border window) measures
// through these routines so that they agree.
//
// The routines that need the live window take its handle; the rest compute from a
// TacFrameLayout, a snapshot of everything the frame depends on, which the provider fills
// from its form (and the tests fill by hand).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include <vector>

#include "core/skin_records.h"
#include "gdi/paint/pix_rect_win.h"

namespace qv::skin {

class TsSkinManager;
class TacSkinTables;

// Hit codes of the caption buttons of a maximised MDI child shown in the parent's menu line.
inline constexpr int32_t HTMDICLOSE = 101;
inline constexpr int32_t HTMDIRESTORE = 102;
inline constexpr int32_t HTMDIMINIMIZE = 103;
// What the border window answers to a hit test inside its frame.
inline constexpr int32_t HTBORDERFRAME = 19;

// The fade of a hot caption button; made by the animation code when first needed.
class IacButtonAnimation {
 public:
  virtual ~IacButtonAnimation() = default;
};

// One system caption button of a skinned frame.
struct TacCaptionButtonState {
  int32_t State = 0;        // 0 normal, 1 hot, 2 pressed
  int32_t ImageIndex = -1;  // skin image of the button; -1 none
  TacRect Rect;             // in frame-cache coordinates
  bool TitleImage = false;  // big title-bar image placed by the skin's vertical alignment
  int32_t GlowIndex = -1;   // glow window shown around the hot button; -1 none
  std::unique_ptr<IacButtonAnimation> Animation;
  int32_t HitCode = 0;      // HTMINBUTTON, HTMAXBUTTON, HTCLOSE, HTHELP or HTMDI*
};

// The layered window that draws an extended frame around a form (or a dialog).
class IacBorderWindow {
 public:
  virtual ~IacBorderWindow() = default;
  // The manager whose skin the border is drawn with (nil: none).
  virtual TsSkinManager* SkinManager() const = 0;
  virtual HWND OwnerWnd() const = 0;
  // The owner's caption height with and without the extended borders.
  virtual int32_t OwnerCaptionHeight(bool UseExtended) const = 0;
};

// ---- frame widths of a window
// With UseExtended and a border window, the skin's BORDERWIDTH (when not 0); otherwise the
// system frame of the window's style (thick frame, dialog frame, none).
int32_t WindowFrameWidth(HWND Wnd, const IacBorderWindow* Border, bool UseExtended);
// 0 with a border window (it draws the frame outside the window), else WindowFrameWidth.
int32_t InnerFrameWidth(HWND Wnd, const IacBorderWindow* Border, bool UseExtended);
// The skin's TITLEHEIGHT / BORDERWIDTH with a border window, else 0.
int32_t SkinTitleHeight(const IacBorderWindow* Border);
int32_t SkinFrameWidth(const IacBorderWindow* Border);
// What the extended frame adds to the owner's caption and frame; 0 without border window.
int32_t TitleHeightExtra(const IacBorderWindow* Border);
int32_t FrameWidthExtra(const IacBorderWindow* Border);

bool IsSizable(HWND Wnd);
// True when the index is negative (or invalid) or the image has exactly one state image.
bool IsSingleImageMask(int32_t MaskIndex, const TsSkinManager* Manager);

// Icon size for a caption height: 1 up to 8, 8 from 9 to 16, 16 above.
int32_t IconSizeFor(int32_t H);

// ---- button sizes from the skin's images
// Width of a caption button: 21 without a valid image; an image with a picture of its own
// gives that picture's width / image count, another its frame width.
int32_t CaptionButtonWidth(const TacSkinTables& Tables, int32_t ImageIndex);
// Height of the close button's image frame; 21 without one.
int32_t CaptionButtonHeight(const TacSkinTables& Tables, int32_t CloseImageIndex);
// A user title button: the larger of glyph width + 2 (0 without glyph) and the
// TITLEBUTTON image's width / image count (21 without that image).
int32_t TitleButtonWidthFor(const TacSkinTables& Tables, int32_t TitleButtonImage, int32_t GlyphWidth);
// Size of one MDI caption button: 16 without a valid image; with a picture of its own,
// width / 3 and height / 2; else width / image count and height / (mask type + 1).
SIZE MDIButtonSize(const TacSkinTables& Tables, int32_t CloseImageIndex);

// ---- the width of the caption-button block at the right end of the title bar
struct TacButtonBlock {
  int32_t RightMargin = 0;      // the skin's BIRIGHT
  int32_t Spacing = 0;          // BISPACE, used only with big caption buttons
  bool BigButtons = false;      // single or sizeable border
  bool HasClose = false;        // system menu with a visible close item
  bool HasMax = false, HasMin = false, HasHelp = false;
  int32_t CloseWidth = 21, MaxWidth = 21, MinWidth = 21, HelpWidth = 21;
  std::vector<int32_t> TitleButtonWidths;  // the visible user title buttons
};
int32_t ButtonsWidth(const TacButtonBlock& B);

// A maximised form with a border window whose skin title is low keeps a caption this much
// taller than the system's: the skin caption reaches these pixels into the window, and the
// window's picture lies that much lower in the frame cache.
constexpr int32_t kZoomedCaptionOverlap = 4;

// ---- a snapshot of a frame's inputs
struct TacFrameLayout {
  // the window
  uint32_t Style = 0;
  bool HasFrame = true;         // a border style other than none, a child window or an MDI child
  bool ToolWindow = false;      // tool-window border style
  bool Minimized = false, Maximized = false;
  bool MDIChild = false, MainForm = false;
  int32_t BorderWidth = 0;      // the form's own BorderWidth
  int32_t WindowWidth = 0, WindowHeight = 0;  // the window rectangle (the form's Width, Height)
  int32_t ClientWidth = 0, ClientHeight = 0;
  int32_t ClientTop = -1;       // the client's top in the window; -1 unknown
  // the frame
  bool HasBorderWindow = false;
  bool ZoomedSkinCaption = false;
  int32_t FrameWidth = 0;       // WindowFrameWidth(..., False)
  int32_t FrameWidthExt = 0;    // WindowFrameWidth(..., True)
  int32_t InnerFrame = 0;       // InnerFrameWidth(..., False)
  int32_t InnerFrameExt = 0;    // InnerFrameWidth(..., True)
  int32_t SkinTitle = 0;        // SkinTitleHeight
  int32_t FrameExtra = 0;       // FrameWidthExtra
  TacRect Shadow;               // shadow margins (only with a border window)
  // system metrics
  int32_t SysCaption = 0, SysSmallCaption = 0;
  // menu line and skinned scroll bars
  int32_t MenuHeight = 0, MenuRows = 0;
  int32_t HScrollThickness = 0;  // visible skinned horizontal bar, else 0
  int32_t VScrollThickness = 0;
  // icon
  int32_t IconWidth = 0, IconHeight = 0;  // 0 when the title shows no icon
  int32_t IconLeftMargin = 0;   // BILEFT
  int32_t CenterOffset = 0;     // CENTEROFFSET
  int32_t SkinTitleHeightValue = 0, SkinMaxHeight = 0;  // TITLEHEIGHT and MAXHEIGHT

  int32_t CaptionHeight(bool UseExtended) const;
  // kZoomedCaptionOverlap while the skin caption is zoomed, else 0.
  int32_t ZoomedCaptionOverlap() const { return ZoomedSkinCaption ? kZoomedCaptionOverlap : 0; }
  int32_t InnerBorderWidth(bool UseExtended) const {
    return (UseExtended ? InnerFrameExt : InnerFrame) + BorderWidth;
  }
  int32_t OuterBorderWidth(bool UseExtended) const {
    return (UseExtended ? FrameWidthExt : FrameWidth) + BorderWidth;
  }
  TacRect ShadowMargins() const { return HasBorderWindow ? Shadow : TacRect{}; }
  // A sizing frame without border and caption: the system's frame around the client is
  // not the frame width on every side, so the client's top is taken as the window has it.
  bool SizingFrameOnly() const { return (Style & WS_THICKFRAME) && !(Style & WS_BORDER) && ClientTop >= 0; }
  int32_t TitleWidth() const;
  // The frame cache's height: a minimised form's title (unless it is the main form), else
  // the window's; a border window adds the wider frame, the taller title, the shadow above
  // and below and the line under a menu.
  int32_t CacheHeight() const;
  int32_t TopAreaHeight() const;
  int32_t ClientOffsetX() const;
  int32_t ClientOffsetY() const;
  // The title icon (IconWidth x IconHeight) in frame-cache coordinates.
  TacRect IconRect() const;
  // Top-left of a grip image of the given size at the bottom right of the frame cache
  // (TitleWidth x CacheHeight), inside the frame and the shadow.
  POINT GripPosition(int32_t ImageWidth, int32_t ImageHeight) const;
};

// Whether the skin caption of the form in L is zoomed: maximised, with a border window, and
// its extended caption less than the overlap above the plain one (both as L gives them, with
// the zoom L already has).
bool SkinCaptionZoomed(const TacFrameLayout& L);

// The frame widths of a layout snapshot, with and without the extended frame, and whether a
// border window draws the frame.
void FillFrameWidths(TacFrameLayout& L, HWND Wnd, const IacBorderWindow* Border);
// The skin's title measures of a layout snapshot: BILEFT, CENTEROFFSET, TITLEHEIGHT and
// MAXHEIGHT (TITLEHEIGHT when the skin gives none).
void FillSkinTitleMeasures(TacFrameLayout& L, const TsSkinData& Skin);

// Number of main-menu lines: 1 when item 0's rectangle is unknown; else from how far item
// 0's bottom lies above the client top (screen coordinates).
int32_t MenuRowsFor(bool ItemRectKnown, int32_t ItemBottom, int32_t ClientTop, int32_t MenuItemHeight);

}  // namespace qv::skin
