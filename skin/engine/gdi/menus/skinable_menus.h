// The skinned menus: the engine that switches the program's menus to owner drawing and
// draws every item from the skin. Popup items are drawn over one background bitmap per
// popup ("MAINMENU" with the icon column, the optional extra line and the border image);
// the items come from "MENUITEM", plain dividers from "DIVIDERV", titled dividers ("-Text-")
// from "TOOLBAR". Each popup window gets a window region cut from the border image.
// Skin removal gives the menus back to the system's drawing.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/skin_records.h"
#include "gdi/manager/skin_manager.h"
#include "gui/controls/controls.h"
#include "gui/graphics/graphics.h"
#include "gui/forms/menus.h"

namespace qv::skin {

// The item types OnDrawItem reports.
inline constexpr int kPopupItemType = 2;
inline constexpr int kMenuLineItemType = 3;
// Sent to a speed button whose drop-down menu draws its first item: the press is over.
inline constexpr uint16_t AC_DROPDOWNMENUSHOWN = 0x2A3;

using TsMenuManagerDrawItemEvent =
    TEvent<void(TObject* Item, TCanvas* ACanvas, RECT ARect, int ItemType, UINT State)>;

// The cached background of one popup menu.
struct TacPopupBgEntry {
  TMenuItem* FirstItem = nullptr;  // the key: item 0 of the popup (compared, never used)
  std::shared_ptr<TBitmap> Bmp;    // 32-bit picture of the whole menu window
  HWND Wnd = nullptr;              // the window that got its region from it
  bool ExtraLine = false;
  TAOR CutRects;                   // the transparent border runs of this picture
};

// Process-wide state of the menus.
extern bool PopupInProgress;                // the popup being shown has skinned items
extern TControl* PendingDropDownButton;     // a speed button whose drop-down is opening
void ClearPopupBgCache();
// The cached entries in order of creation (tests and the menu window adapter read them).
const std::vector<TacPopupBgEntry>& PopupBgCache();

// The name of the skin list's item in the system menu (its entries add their number): the
// system menu's popup gets no extra line.
inline constexpr const char* kSkinSelectItem = "SkinSelectItem";
// Item 0 of Item's popup (nil without a parent or items).
TMenuItem* FirstItemOf(TMenuItem* item);
// The menu window when WindowFromDC names one of this process (nil otherwise).
HWND OwnWindow(HWND wnd);

class TsSkinableMenus : public TPersistent, public IacMenuEngine {
  QV_CLASS(TsSkinableMenus)
 public:
  explicit TsSkinableMenus(TsSkinManager* Manager);
  ~TsSkinableMenus() override;

  // The published options: the items' inner margin, the alignment of their captions, the
  // bevel width (stored only), the popup border around the item area inside the
  // background, the gap between the glyph column and the caption, the titled dividers' font.
  int Margin() const { return margin_; }
  void SetMargin(int Value) { margin_ = Value; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { alignment_ = Value; }
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int Value) { bevelWidth_ = Value; }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Value) { borderWidth_ = Value; }
  int Spacing() const { return spacing_; }
  void SetSpacing(int Value) { spacing_ = Value; }
  TFont* CaptionFont() const { return captionFont_.get(); }
  // The "MAINMENU" border image's width: its common border width, 3 when that is not above 0,
  // 0 without the image; computed on first read after each skin change.
  int SkinBorderWidth();
  TsMenuManagerDrawItemEvent OnDrawItem;

  bool Active() const { return active_; }
  // Switches every menu of the application between skinned and plain drawing.
  void SetActive(bool Value);
  TsSkinManager* Manager() const { return manager_; }

  // ---- IacMenuEngine
  void ForgetBorderWidth() override { skinBorderWidth_ = -1; }
  void FollowSkinState() override;
  void ApplyPopupRegion(HWND MenuWnd) override;
  void ApplyItemPopupRegion(LPARAM Item) override;
  void UpdateMenus(TComponent* Root, bool Skinned, bool MainMenuOwnerDraw) override;
  void ClearBackgrounds() override { ClearPopupBgCache(); }
  void SetPopupSkinned(TPopupMenu* PopupMenu, bool Value) override;

  void SetItemsSkinned(TMenuItem* Item, bool Value);
  void SetMainMenuSkinned(TMainMenu* Menu, bool Value);
  // True when SetMainMenuSkinned (Menu, True) would change nothing: the menu is owner-drawn
  // and each of its top-level items has the engine's menu-line handlers.
  bool MainMenuSkinned(TMainMenu* Menu);
  void SetItemSkinned(TMenuItem* Item, bool Value);

  // The handlers the skinned items get.
  void MeasurePopupItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void DrawPopupItem(TObject* Sender, TCanvas* ACanvas, RECT ARect, UINT State);
  void MeasureMenuLineItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void DrawMenuLineItem(TObject* Sender, TCanvas* ACanvas, RECT ARect, UINT State);

  // The cached background of Item's popup (by its first item) or, with Item nil, of the
  // window Wnd. Built for Width x Height when missing and Width is not 0 (with Wnd, the
  // window gets its region). False when there is none.
  bool FindPopupBg(TMenuItem* Item, int Width, int Height, HWND Wnd, TacPopupBgEntry& Entry);
  // The region of Entry's picture without its border cut-outs (or without pixel (0, 0)
  // when there are none) given to Wnd.
  void ApplyPopupRegion(HWND Wnd, const TacPopupBgEntry& Entry);
  // The size of Parent's popup from its visible items, for when no window is known.
  SIZE MenuSize(TMenuItem* Parent);
  // The width of the extra line beside Item's popup (0 without).
  int ExtraLineWidth(const TacPopupBgEntry& Entry) const;
  // The rectangles cut out of the last background built.
  const TAOR& CutRects() const { return cutRects_; }
  // Set while a $BCB3 request has been posted and not yet answered.
  bool BorderRequestPending(HWND AppWnd) const;
  // The menu-line item drawn hot last, with its rectangle as it was drawn (the window's
  // coordinates); nil once it was drawn normal again. The system can leave an item hot when
  // the mouse moves from it onto a skinned frame: the form's provider puts it back.
  TMenuItem* HotLineItem() const { return hotLineItem_; }
  RECT HotLineRect() const { return hotLineRect_; }
  void ForgetHotLineItem() { hotLineItem_ = nullptr; }

 private:
  // The manager is at design time (a designer's): no menus are taken over, no extra line asked for.
  bool ManagerDesigning() const;
  bool Skinnable() const;
  void VisitComponents(TComponent* Root, bool Value);
  void SetHandlers(TMenuItem* Item, bool Value, bool Recursive);
  bool IsOurs(TMenuItem* Item) const;
  SIZE GlyphSize(TMenuItem* Item) const;
  // The image list of Item's pictures: its parent's SubMenuImages, else the menu's Images.
  static TCustomImageList* ImagesOf(TMenuItem* Item);
  int ItemHeight(TMenuItem* Item, TCanvas* Canvas);
  int MeasureWidth(TMenuItem* Item, TCanvas* Canvas, const TacPopupBgEntry* Entry);
  void PrepareFont(TCanvas* Canvas, TMenuItem* Item) const;
  void RequestExtraLine(TMenuItem* FirstItem);
  std::shared_ptr<TBitmap> BuildBackground(TMenuItem* FirstItem, int Width, int Height, bool ExtraLine,
                                           TAOR& Cuts);
  void DrawDivider(TMenuItem* Item, TCanvas* ACanvas, RECT ARect, const TacPopupBgEntry& Entry, int Elw);
  void DrawTitledDivider(TMenuItem* Item, TCanvas* ACanvas, RECT ARect, const TacPopupBgEntry& Entry, int Elw);
  void PaintWindowBorder(HWND Wnd, TMenuItem* Item, RECT ARect, const TacPopupBgEntry& Entry, int Elw);

  TsSkinManager* manager_;
  int margin_ = 2;
  TAlignment alignment_ = taLeftJustify;
  int bevelWidth_ = 0;
  int borderWidth_ = 3;
  int spacing_ = 8;
  std::unique_ptr<TFont> captionFont_;
  int skinBorderWidth_ = -1;
  bool active_ = false;
  TMenuItem* hotLineItem_ = nullptr;
  RECT hotLineRect_{};
  bool inBorderRegion_ = false;
  bool extraLineRequestRunning_ = false;
  TAOR cutRects_;
  // The extra line's request values.
  std::string extraSection_, extraCaption_;
  std::unique_ptr<TBitmap> extraGlyph_;
  bool extraVisible_ = false;
};

// A new engine for the manager (the manager's menu engine factory).
std::unique_ptr<IacMenuEngine> NewSkinableMenus(TsSkinManager* Manager);

}  // namespace qv::skin
