/*
 * Puts windowless TToolButton objects in front of the buttons of a system toolbar. Index i in
 * buttons_ is index i in the control, and each button also has a command number that stays the
 * same while its neighbours come and go. Changes flow outward: a button's setter calls Changed,
 * which picks RebuildButtons or UpdateButton, and both build their data with ButtonRecord. The
 * control decides the layout, and UpdateButtonBounds copies its rectangles back into the buttons.
 * Clicks, drop-downs and custom drawing arrive as messages in Dispatch and are matched to a button
 * there or in its helpers.
 */
#include "gui/bars/tool_bar.h"

#include <commctrl.h>

#include <algorithm>

#include "classes/publish.h"
#include "gui/graphics/image_list.h"
#include "gui/forms/menus.h"
#include "gui/forms/nonclient_metrics.h"
#include "gui/graphics/rect_size.h"

namespace qv {

// The list is built on the first call, so it can be used while other files' static objects are
// still being set up.
const std::vector<std::string>& ToolButtonStyleNames() {
  static const std::vector<std::string> n{"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"};
  return n;
}
static const std::vector<std::string> kEdgeBorderNames{"ebLeft", "ebTop", "ebRight", "ebBottom"};
static const std::vector<std::string> kEdgeStyleNames{"esNone", "esRaised", "esLowered"};

QV_BEGIN_CLASS(TToolButton, TGraphicControl)
  p.Ref("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
  p.Bool("Down", &TToolButton::Down, &TToolButton::SetDown);
  // A negative index means no image; ButtonRecord turns it into I_IMAGENONE.
  p.Int("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, -1);
  p.Bool("Indeterminate", &TToolButton::Indeterminate, &TToolButton::SetIndeterminate);
  p.Enum("Style", ToolButtonStyleNames(), &TToolButton::Style, &TToolButton::SetStyle);
QV_END_CLASS

QV_BEGIN_CLASS(TToolBar, TWinControl)
  p.Int("BorderWidth", &TToolBar::BorderWidth, &TToolBar::SetBorderWidth, 0);
  p.Int("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight, 22);
  p.Int("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth, 23);
  p.Set("EdgeBorders", kEdgeBorderNames, &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders);
  p.Enum("EdgeInner", kEdgeStyleNames, &TToolBar::EdgeInner, &TToolBar::SetEdgeInner);
  p.Enum("EdgeOuter", kEdgeStyleNames, &TToolBar::EdgeOuter, &TToolBar::SetEdgeOuter);
  p.Bool("Flat", &TToolBar::Flat, &TToolBar::SetFlat);
  p.Ref("Images", &TToolBar::Images, &TToolBar::SetImages);
  p.Ref("HotImages", &TToolBar::HotImages, &TToolBar::SetHotImages);
  p.Bool("List", &TToolBar::List, &TToolBar::SetList);
  p.Bool("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions);
  p.Event("OnAdvancedCustomDraw", &TToolBar::OnAdvancedCustomDraw);
  p.Event("OnAdvancedCustomDrawButton", &TToolBar::OnAdvancedCustomDrawButton);
QV_END_CLASS

// ---------------------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(csCaptureMouse | csSetCaption);
  // The same size as the bar's default button; on a bar with a window, UpdateButtonBounds replaces
  // it with the real rectangle.
  width_ = 23;
  height_ = 22;
}

TToolButton::~TToolButton() {
  // The bar keeps plain pointers to its buttons, so a button must take itself off the list before
  // it goes. RemoveButton ignores a button that is not listed.
  if (TToolBar* bar = ToolBar()) bar->RemoveButton(this);
}

// Null when the parent is absent or is not a toolbar; the callers then skip the work on the bar.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

int TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  return bar ? bar->IndexOfButton(this) : -1;
}

void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // ToolBar() is worked out from the parent, so the old bar must be told before the parent changes
  // and the new one after it.
  if (TToolBar* old = ToolBar()) old->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (TToolBar* bar = ToolBar()) bar->InsertButton(this);
}

// Layout true rebuilds all the system buttons, false updates just this one. A style change takes
// the first way, because it can turn a button into a separator, for which iBitmap is a width and
// not an image.
void TToolButton::Changed(bool Layout) {
  TToolBar* bar = ToolBar();
  if (!bar) return;
  if (Layout)
    bar->RebuildButtons();
  else
    bar->UpdateButton(this);
}

void TToolButton::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  Changed(false);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed(true);
}

void TToolButton::SetDown(bool v) {
  if (v == down_) return;
  down_ = v;
  Changed(false);
}

void TToolButton::SetIndeterminate(bool v) {
  if (v == indeterminate_) return;
  indeterminate_ = v;
  Changed(false);
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
  if (v == dropdownMenu_) return;
  // The notification is moved along with the pointer, so that Notification hears when the current
  // menu is freed and can clear it.
  if (dropdownMenu_) dropdownMenu_->RemoveFreeNotification(this);
  dropdownMenu_ = v;
  if (v) v->FreeNotification(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TToolButton::SetText(const std::string& v) {
  if (v == text_) return;
  TGraphicControl::SetText(v);
  Changed(false);
}

void TToolButton::SetEnabled(bool v) {
  if (v == Enabled()) return;
  TGraphicControl::SetEnabled(v);
  Changed(false);
}

void TToolButton::Click() { TGraphicControl::Click(); }

// ---------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csDoubleClicks | csMenuEvents | csSetCaption |
                  csParentBackground);
  width_ = 150;
  height_ = 29;
  canvas_ = std::make_unique<TCanvas>();
  imageLink_ = std::make_unique<TChangeLink>();
  imageLink_->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
  hotImageLink_ = std::make_unique<TChangeLink>();
  // Both links share one handler, because ApplyImages sends both lists in any case.
  hotImageLink_->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
}

TToolBar::~TToolBar() {
  if (images_) images_->UnRegisterChanges(imageLink_.get());
  if (hotImages_) hotImages_->UnRegisterChanges(hotImageLink_.get());
  images_ = nullptr;
  // The buttons go with the bar (children are freed with their parent).
  buttons_.clear();
}

int TToolBar::IndexOfButton(const TToolButton* Button) const {
  auto it = std::find(buttons_.begin(), buttons_.end(), Button);
  return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

TToolButton* TToolBar::ButtonByCommand(int Command) const {
  for (TToolButton* b : buttons_)
    if (b->command_ == Command) return b;
  return nullptr;
}

void TToolBar::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, TOOLBARCLASSNAMEA);
  p.Style |= WS_CLIPCHILDREN | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | CCS_TOP;
  // Flat and List are read only here, when the window is created, which is why their setters
  // recreate it.
  if (flat_) p.Style |= TBSTYLE_FLAT;
  if (list_) p.Style |= TBSTYLE_LIST;
}

void TToolBar::InitializeWindow() {
  // The control must know the record size before the first button is inserted.
  SendMessageA(handle_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(handle_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  ApplyImages();
  RebuildButtons();
}

void TToolBar::InsertButton(TToolButton* Button) {
  if (IndexOfButton(Button) >= 0) return;
  // Numbers are handed out upwards and not given back, so a button that moves to another bar, or
  // returns to this one, gets a new one.
  Button->command_ = nextCommand_++;
  buttons_.push_back(Button);
  RebuildButtons();
}

void TToolBar::RemoveButton(TToolButton* Button) {
  const int i = IndexOfButton(Button);
  if (i < 0) return;
  buttons_.erase(buttons_.begin() + i);
  if (HandleAllocated()) {
    // The same index goes from the list and from the control, which keeps the two aligned without
    // a rebuild.
    SendMessageA(handle_, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    UpdateButtonBounds();
  }
}

// Translates a button's state into the system's record. The record may point into Text, so the
// caller must keep that string alive and unchanged until the record has been sent.
TBBUTTON TToolBar::ButtonRecord(TToolButton* b, std::string& Text) const {
  TBBUTTON r{};
  r.idCommand = b->command_;
  r.dwData = reinterpret_cast<DWORD_PTR>(b);
  r.iString = -1;
  if (b->style_ == tbsSeparator || b->style_ == tbsDivider) {
    r.fsStyle = BTNS_SEP;
    r.iBitmap = 8;  // the separator's width
  } else {
    r.fsStyle = b->style_ == tbsCheck ? BTNS_CHECK : b->style_ == tbsDropDown ? BTNS_DROPDOWN : BTNS_BUTTON;
    r.iBitmap = b->imageIndex_ >= 0 ? b->imageIndex_ : I_IMAGENONE;
    if (showCaptions_) {
      Text = b->GetText();
      r.iString = reinterpret_cast<INT_PTR>(Text.c_str());
    }
  }
  if (b->Enabled()) r.fsState |= TBSTATE_ENABLED;
  // Only a check button has a lasting checked state; for the other styles Down is shown as
  // pressed. An enabled check button that is down gets TBSTATE_ENABLED | TBSTATE_CHECKED, 4 + 1 =
  // 5.
  if (b->down_) r.fsState |= b->style_ == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (b->indeterminate_) r.fsState |= TBSTATE_INDETERMINATE;
  // An invisible button still gets a record, only a hidden one, so that the indexes in the control
  // keep matching buttons_.
  if (!b->Visible()) r.fsState |= TBSTATE_HIDDEN;
  return r;
}

void TToolBar::RebuildButtons() {
  if (!HandleAllocated()) return;
  SendMessageA(handle_, WM_SETREDRAW, FALSE, 0);
  // Deleting from the end keeps the remaining indexes valid. The count comes from the control,
  // which may still hold more or fewer buttons than buttons_.
  for (int n = static_cast<int>(SendMessageA(handle_, TB_BUTTONCOUNT, 0, 0)); n > 0; --n)
    SendMessageA(handle_, TB_DELETEBUTTON, static_cast<WPARAM>(n - 1), 0);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    std::string text;
    TBBUTTON r = ButtonRecord(buttons_[i], text);  // the control copies the text
    SendMessageA(handle_, TB_INSERTBUTTONA, i, reinterpret_cast<LPARAM>(&r));
  }
  SendMessageA(handle_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
  SendMessageA(handle_, WM_SETREDRAW, TRUE, 0);
  UpdateButtonBounds();
  // Painting was switched off during the rebuild, so the bar has to be painted once now.
  Invalidate();
}

void TToolBar::UpdateButton(TToolButton* b) {
  if (!HandleAllocated() || IndexOfButton(b) < 0) return;
  std::string text;
  const TBBUTTON r = ButtonRecord(b, text);
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_STATE | TBIF_IMAGE | TBIF_STYLE;
  info.fsState = r.fsState;
  info.fsStyle = r.fsStyle;
  info.iImage = r.iBitmap;
  // The same condition under which ButtonRecord fills the text; separators have none.
  if (showCaptions_ && r.fsStyle != BTNS_SEP) {
    info.dwMask |= TBIF_TEXT;
    info.pszText = text.data();
  }
  // Here the button is addressed by its command number, not by its index.
  SendMessageA(handle_, TB_SETBUTTONINFOA, static_cast<WPARAM>(b->command_), reinterpret_cast<LPARAM>(&info));
  // A new caption or a hidden button can shift the buttons after it, so all rectangles are read
  // again.
  UpdateButtonBounds();
  InvalidateRect(handle_, nullptr, TRUE);
}

void TToolBar::UpdateButtonBounds() {
  if (!HandleAllocated()) return;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    RECT r{};
    // The call fails for hidden buttons, among others; they get an empty rectangle instead of a
    // stale one.
    if (!SendMessageA(handle_, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) r = RECT{};
    buttons_[i]->UpdateBoundsRect(r);
  }
}

void TToolBar::SetImages(TCustomImageList* v) {
  if (!ReplaceImageList(images_, v, imageLink_.get(), this)) return;
  ApplyImages();
}

void TToolBar::SetHotImages(TCustomImageList* v) {
  if (!ReplaceImageList(hotImages_, v, hotImageLink_.get(), this)) return;
  ApplyImages();
}

void TToolBar::ImageListChange(TObject*) { ApplyImages(); }

void TToolBar::ApplyImages() {
  if (!HandleAllocated()) return;
  HIMAGELIST list = images_ ? images_->Handle() : nullptr;
  SendMessageA(handle_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  SendMessageA(handle_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_ ? hotImages_->Handle() : nullptr));
  // The image size comes from Images alone; HotImages sets no size of its own.
  if (images_) SendMessageA(handle_, TB_SETBITMAPSIZE, 0, MAKELPARAM(images_->Width(), images_->Height()));
  // Sent after the bitmap size, so that ButtonWidth and ButtonHeight have the last word.
  SendMessageA(handle_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
  UpdateButtonBounds();
  Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == images_) {
    images_ = nullptr;
    ApplyImages();
  }
  if (Operation == TOperation::opRemove && AComponent == hotImages_) {
    hotImages_ = nullptr;
    ApplyImages();
  }
}

void TToolBar::RecreateOrLayout() {
  // Without a window nothing needs doing: the new value is picked up when the window is created.
  if (HandleAllocated()) RecreateWnd();
}

void TToolBar::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  RecreateOrLayout();
}

void TToolBar::SetList(bool v) {
  if (v == list_) return;
  list_ = v;
  RecreateOrLayout();
}

void TToolBar::SetShowCaptions(bool v) {
  if (v == showCaptions_) return;
  showCaptions_ = v;
  RecreateOrLayout();  // the control keeps the button size of its first strings
}

void TToolBar::SetButtonWidth(int v) {
  if (v == buttonWidth_) return;
  buttonWidth_ = v;
  // ApplyImages is used here because it also sends the button size, reads the rectangles back and
  // repaints.
  ApplyImages();
}

void TToolBar::SetButtonHeight(int v) {
  if (v == buttonHeight_) return;
  buttonHeight_ = v;
  ApplyImages();
}

static void FrameChanged(TWinControl* c) {
  // The handle selects the overload for windows, so this is not a recursion.
  if (c->HandleAllocated()) FrameChanged(c->Handle());
}

void TToolBar::SetEdgeBorders(uint32_t v) {
  if (v == edgeBorders_) return;
  edgeBorders_ = v;
  FrameChanged(this);
}

void TToolBar::SetEdgeInner(TEdgeStyle v) {
  if (v == edgeInner_) return;
  edgeInner_ = v;
  FrameChanged(this);
}

void TToolBar::SetEdgeOuter(TEdgeStyle v) {
  if (v == edgeOuter_) return;
  edgeOuter_ = v;
  FrameChanged(this);
}

void TToolBar::SetBorderWidth(int v) {
  if (v < 0) v = 0;
  if (v == borderWidth_) return;
  borderWidth_ = v;
  FrameChanged(this);
}

// The number of edge lines, 0 to 2; each takes one pixel on the sides named in EdgeBorders.
int TToolBar::EdgeCount() const { return (edgeInner_ != esNone) + (edgeOuter_ != esNone); }

void TToolBar::PaintEdges() {
  if (!edgeBorders_ && !borderWidth_) return;
  HDC dc = GetWindowDC(handle_);
  if (!dc) return;
  RECT wr{};
  GetWindowRect(handle_, &wr);
  RECT r{0, 0, RectWidth(wr), RectHeight(wr)};
  const RECT cr = ClientRectInWindow(handle_);
  const int saved = SaveDC(dc);
  // Only the frame may be painted here. With the client area clipped out, the fill and the edges
  // cannot cover the buttons.
  ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  FillRect(dc, &r, Brush()->Handle());
  // Inner and outer styles are combined into one edge value; both raised, for example, gives the
  // system's EDGE_RAISED.
  UINT edge = 0;
  if (edgeInner_ == esRaised) edge |= BDR_RAISEDINNER;
  if (edgeInner_ == esLowered) edge |= BDR_SUNKENINNER;
  if (edgeOuter_ == esRaised) edge |= BDR_RAISEDOUTER;
  if (edgeOuter_ == esLowered) edge |= BDR_SUNKENOUTER;
  UINT sides = 0;
  if (edgeBorders_ & ebLeft) sides |= BF_LEFT;
  if (edgeBorders_ & ebTop) sides |= BF_TOP;
  if (edgeBorders_ & ebRight) sides |= BF_RIGHT;
  if (edgeBorders_ & ebBottom) sides |= BF_BOTTOM;
  // Drawn over the fill, and only if there is both a style and a side. With neither, the frame is
  // just BorderWidth in the bar's colour.
  if (edge && sides) DrawEdge(dc, &r, edge, sides);
  RestoreDC(dc, saved);
  ReleaseDC(handle_, dc);
}

// Runs the custom draw events and turns their answers into the return value the control expects.
// It is called for the bar as a whole and, if that was asked for, for each button.
LRESULT TToolBar::CustomDraw(NMTBCUSTOMDRAW* cd) {
  const DWORD stage = cd->nmcd.dwDrawStage;
  auto stageOf = [](DWORD s) {
    // Dropping the item bit lets bar and button stages share one table: CDDS_ITEMPOSTPAINT becomes
    // CDDS_POSTPAINT and so cdPostPaint.
    switch (s & ~CDDS_ITEM) {
      case CDDS_POSTPAINT: return cdPostPaint;
      case CDDS_PREERASE: return cdPreErase;
      case CDDS_POSTERASE: return cdPostErase;
      default: return cdPrePaint;
    }
  };
  if (stage & CDDS_ITEM) {
    if (!OnAdvancedCustomDrawButton) return CDRF_DODEFAULT;
    auto* b = reinterpret_cast<TToolButton*>(cd->nmcd.lItemlParam);
    // The pointer is only compared with the list, not followed, until it is known to belong to a
    // present button. If it does not, the command number is tried.
    if (IndexOfButton(b) < 0) b = ButtonByCommand(static_cast<int>(cd->nmcd.dwItemSpec));
    if (!b) return CDRF_DODEFAULT;
    const UINT s = cd->nmcd.uItemState;
    TCustomDrawState state = 0;
    if (s & CDIS_SELECTED) state |= cdsSelected;
    if (s & CDIS_GRAYED) state |= cdsGrayed;
    if (s & CDIS_DISABLED) state |= cdsDisabled;
    if (s & CDIS_CHECKED) state |= cdsChecked;
    if (s & CDIS_FOCUS) state |= cdsFocused;
    if (s & CDIS_DEFAULT) state |= cdsDefault;
    if (s & CDIS_HOT) state |= cdsHot;
    if (s & CDIS_MARKED) state |= cdsMarked;
    if (s & CDIS_INDETERMINATE) state |= cdsIndeterminate;
    TTBCustomDrawFlags flags = 0;
    bool defaultDraw = true;
    {
      TCanvasDCLease lease(canvas_.get(), cd->nmcd.hdc);
      OnAdvancedCustomDrawButton(this, b, state, stageOf(stage), flags, defaultDraw);
    }
    // When the handler has drawn the button itself, the flags it set are not used.
    if (!defaultDraw) return CDRF_SKIPDEFAULT;
    LRESULT r = CDRF_DODEFAULT;
    if (flags & tbNoEdges) r |= TBCDRF_NOEDGES;
    if (flags & tbHiliteHotTrack) r |= TBCDRF_HILITEHOTTRACK;
    if (flags & tbNoOffset) r |= TBCDRF_NOOFFSET;
    if (flags & tbNoMark) r |= TBCDRF_NOMARK;
    if (flags & tbNoEtchedEffect) r |= TBCDRF_NOETCHEDEFFECT;
    return r;
  }
  LRESULT r = CDRF_DODEFAULT;
  if (OnAdvancedCustomDraw) {
    bool defaultDraw = true;
    {
      TCanvasDCLease lease(canvas_.get(), cd->nmcd.hdc);
      RECT r = cd->nmcd.rc;
      // This r is the rectangle and hides the outer r, which holds the result.
      if (IsRectEmpty(&r)) GetClientRect(handle_, &r);  // some systems leave it empty
      OnAdvancedCustomDraw(this, r, stageOf(stage), defaultDraw);
    }
    // At the pre-paint stage this return also skips the request below, so the button event is not
    // asked for.
    if (!defaultDraw) return CDRF_SKIPDEFAULT;
    if (stage == CDDS_PREPAINT) r |= CDRF_NOTIFYPOSTPAINT;
  }
  // The control reports single buttons only if it is told so at the bar's pre-paint stage.
  if (stage == CDDS_PREPAINT && OnAdvancedCustomDrawButton) r |= CDRF_NOTIFYITEMDRAW;
  return r;
}

void TToolBar::DropDown(int Command) {
  TToolButton* b = ButtonByCommand(Command);
  if (b && b->dropdownMenu_) {
    RECT r{};
    SendMessageA(handle_, TB_GETRECT, static_cast<WPARAM>(Command), reinterpret_cast<LPARAM>(&r));
    // The menu opens at the button's lower left corner: a button at left 46 with its bottom at 22
    // gives client point (46, 22), then turned into screen coordinates.
    POINT p{r.left, r.bottom};
    ::ClientToScreen(handle_, &p);
    // Set before Popup, so that the menu's handlers can tell which button opened it.
    b->dropdownMenu_->SetPopupComponent(b);
    b->dropdownMenu_->Popup(p.x, p.y);
  }
  // Whoever draws the button's open drop-down hears that it is closed.
  if (HandleAllocated()) PostMessageA(handle_, CN_DROPDOWNCLOSED, 0, 0);
}

void TToolBar::NotifyMessage(TMessage& m) {
  auto* h = reinterpret_cast<NMHDR*>(m.LParam);
  m.Result = 0;
  if (!h) return;
  switch (h->code) {
    case NM_CUSTOMDRAW:
      m.Result = CustomDraw(reinterpret_cast<NMTBCUSTOMDRAW*>(m.LParam));
      return;
    case TBN_DROPDOWN:
      DropDown(reinterpret_cast<NMTOOLBARA*>(m.LParam)->iItem);
      m.Result = TBDDRET_DEFAULT;
      return;
    default:
      return;
  }
}

void TToolBar::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEMOVE:
    // TControl's handling is called directly, passing over TWinControl's.
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
      // The system control presses its buttons; the windowless buttons only mark the places.
      TControl::Dispatch(m);
      return;
    case WM_PAINT:
    case WM_ERASEBKGND:
      DefaultHandler(m);
      return;
    case WM_NCCALCSIZE: {
      DefaultHandler(m);
      RECT* r = NCCalcSizeRect(m.WParam, m.LParam);
      // With both edge styles set and only ebTop in EdgeBorders, the top moves down by 2 and the
      // other sides lose nothing to the edges. BorderWidth is taken off afterwards.
      const int e = EdgeCount();
      if (edgeBorders_ & ebLeft) r->left += e;
      if (edgeBorders_ & ebTop) r->top += e;
      if (edgeBorders_ & ebRight) r->right -= e;
      if (edgeBorders_ & ebBottom) r->bottom -= e;
      ShrinkNonClientRect(*r, borderWidth_);
      return;
    }
    case WM_NCPAINT:
      DefaultHandler(m);
      PaintEdges();
      return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      TWinControl::Dispatch(m);
      // A new size can make the control arrange its buttons differently, so their rectangles are
      // read after it has handled the message.
      UpdateButtonBounds();
      return;
    case CN_NOTIFY:
      NotifyMessage(m);
      return;
    case CN_COMMAND:
      if (TToolButton* b = ButtonByCommand(LOWORD(m.WParam))) {
        if (b->style_ == tbsCheck)
          b->down_ = SendMessageA(handle_, TB_ISBUTTONCHECKED, static_cast<WPARAM>(b->command_), 0) != 0;
        b->Click();
      }
      m.Result = 0;
      return;
    case CN_DROPDOWNCLOSED:
      m.Result = 0;
      return;
    default:
      TWinControl::Dispatch(m);
      return;
  }
}

}  // namespace qv
