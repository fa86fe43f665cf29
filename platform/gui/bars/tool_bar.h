// Tool bars on the system "ToolbarWindow32" class: TToolBar holds TToolButton children
// (windowless controls that stand where the bar's buttons are) and lets its owner draw the
// bar and each button through the advanced custom-draw events.
#pragma once
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <memory>
#include <vector>

#include "gui/controls/controls.h"

namespace qv {

class TCustomImageList;
class TChangeLink;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
// The stored names, in order.
const std::vector<std::string>& ToolButtonStyleNames();

// Custom draw: the stage of a paint and the state of the item drawn.
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
using TCustomDrawState = uint32_t;
enum : uint32_t {
  cdsSelected = 1u << 0,
  cdsGrayed = 1u << 1,
  cdsDisabled = 1u << 2,
  cdsChecked = 1u << 3,
  cdsFocused = 1u << 4,
  cdsDefault = 1u << 5,
  cdsHot = 1u << 6,
  cdsMarked = 1u << 7,
  cdsIndeterminate = 1u << 8,
};
// What a button's custom draw asks of the bar's own drawing (bits of TTBCustomDrawFlags).
using TTBCustomDrawFlags = uint32_t;
enum : uint32_t {
  tbNoEdges = 1u << 0,
  tbHiliteHotTrack = 1u << 1,
  tbNoOffset = 1u << 2,
  tbNoMark = 1u << 3,
  tbNoEtchedEffect = 1u << 4,
};
// Edges around a tool bar (bits of EdgeBorders) and their looks.
enum : uint32_t { ebLeft = 1u << 0, ebTop = 1u << 1, ebRight = 1u << 2, ebBottom = 1u << 3 };
enum TEdgeStyle { esNone, esRaised, esLowered };

using TTBAdvancedCustomDrawEvent =
    TEvent<void(TToolBar* Sender, const RECT& ARect, TCustomDrawStage Stage, bool& DefaultDraw)>;
class TToolButton;
using TTBAdvancedCustomDrawBtnEvent = TEvent<void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                                  TCustomDrawStage Stage, TTBCustomDrawFlags& Flags,
                                                  bool& DefaultDraw)>;

// The message a tool bar posts to itself when a button's drop-down menu has closed.
constexpr UINT CN_DROPDOWNCLOSED = WM_USER + 0x1000;

class TToolButton : public TGraphicControl {
  QV_CLASS(TToolButton)
 public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle v);
  // A check button stays down until clicked again; any button can be held down.
  bool Down() const { return down_; }
  void SetDown(bool v);
  bool Indeterminate() const { return indeterminate_; }
  void SetIndeterminate(bool v);
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* v);
  // The button's place on its tool bar; -1 without one.
  int Index() const;
  TToolBar* ToolBar() const;
  // The command id the bar knows the button by.
  int Command() const { return command_; }

  void SetParent(TWinControl* AParent) override;
  void SetText(const std::string& v) override;
  void SetEnabled(bool v) override;
  void Click() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TToolBar;
  void Changed(bool Layout);
  int imageIndex_ = -1;
  TToolButtonStyle style_ = tbsButton;
  bool down_ = false;
  bool indeterminate_ = false;
  TPopupMenu* dropdownMenu_ = nullptr;
  int command_ = 0;
};

class TToolBar : public TWinControl {
  QV_CLASS(TToolBar)
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  TToolButton* Buttons(int Index) const { return buttons_.at(static_cast<size_t>(Index)); }
  int IndexOfButton(const TToolButton* Button) const;
  TToolButton* ButtonByCommand(int Command) const;

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // The images of hot and pressed buttons (the system control's hot image list).
  TCustomImageList* HotImages() const { return hotImages_; }
  void SetHotImages(TCustomImageList* v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // Captions to the right of the images instead of below them.
  bool List() const { return list_; }
  void SetList(bool v);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int v);
  uint32_t EdgeBorders() const { return edgeBorders_; }
  void SetEdgeBorders(uint32_t v);
  TEdgeStyle EdgeInner() const { return edgeInner_; }
  void SetEdgeInner(TEdgeStyle v);
  TEdgeStyle EdgeOuter() const { return edgeOuter_; }
  void SetEdgeOuter(TEdgeStyle v);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v);
  // The canvas the custom-draw events paint on (it holds the paint's device context only
  // while an event runs).
  TCanvas* Canvas() const { return canvas_.get(); }

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
  TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void InitializeWindow() override;

 private:
  friend class TToolButton;
  void InsertButton(TToolButton* Button);
  void RemoveButton(TToolButton* Button);
  // The button's TBBUTTON as the system control takes it.
  TBBUTTON ButtonRecord(TToolButton* Button, std::string& Text) const;
  void RebuildButtons();
  void UpdateButton(TToolButton* Button);
  // The windowless buttons moved to where the bar shows them.
  void UpdateButtonBounds();
  void ImageListChange(TObject* Sender);
  void ApplyImages();
  void NotifyMessage(TMessage& Message);
  LRESULT CustomDraw(NMTBCUSTOMDRAW* Draw);
  void DropDown(int Command);
  int EdgeCount() const;
  void PaintEdges();
  void RecreateOrLayout();

  std::vector<TToolButton*> buttons_;
  TCustomImageList* images_ = nullptr;
  std::unique_ptr<TChangeLink> imageLink_;
  TCustomImageList* hotImages_ = nullptr;
  std::unique_ptr<TChangeLink> hotImageLink_;
  std::unique_ptr<TCanvas> canvas_;
  bool flat_ = false;
  bool list_ = false;
  bool showCaptions_ = false;
  int buttonWidth_ = 23;
  int buttonHeight_ = 22;
  uint32_t edgeBorders_ = 0;
  TEdgeStyle edgeInner_ = esRaised;
  TEdgeStyle edgeOuter_ = esLowered;
  int borderWidth_ = 0;
  int nextCommand_ = 1;
};

}  // namespace qv
