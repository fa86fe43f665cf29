#include "forms/controls/skinned_speed_button.h"

#include "gdi/paint/border_paint_win.h"
#include "gdi/paint/pix_rect_win.h"
#include "gui/forms/actions.h"

#include <windowsx.h>

#include <algorithm>

#include "classes/publish.h"
#include "core/bitmap32.h"
#include "core/section_paint.h"
#include "core/skin_image_paint.h"
#include "core/skin_type_names.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/menus/skinable_menus.h"
#include "gdi/control_paint/skinned_text.h"
#include "gui/statics/caption_text.h"
#include "forms/controls/skinned_push_button.h"
#include "gui/input/mouse_tracking.h"
#include "rtl/flag_scope.h"
#include "core/skin_section_names.h"

namespace qv::skin {

bool DropDownShowing = false;

namespace {

// What the command-message handler did with a message.
constexpr int kNotMine = 0, kHandled = 1, kGoOn = 2;

}  // namespace

QV_BEGIN_CLASS(TsSpeedButton, TSpeedButton)
  p.Obj<TsCtrlSkinData>("SkinData", &TsSpeedButton::SkinDataObject);
  p.Set("AnimatEvents", AnimatEventNames(), &TsSpeedButton::AnimatEvents, &TsSpeedButton::SetAnimatEvents);
  p.Enum("Alignment", AlignmentNames(), &TsSpeedButton::Alignment, &TsSpeedButton::SetAlignment);
  p.Enum("TextAlignment", AlignmentNames(), &TsSpeedButton::TextAlignment, &TsSpeedButton::SetTextAlignment);
  p.Int("Blend", &TsSpeedButton::Blend, &TsSpeedButton::SetBlend, 0);
  p.Enum("ButtonStyle", ToolButtonStyleNames(), &TsSpeedButton::ButtonStyle, &TsSpeedButton::SetButtonStyle);
  p.Ref<TPopupMenu>("DropdownMenu", &TsSpeedButton::DropdownMenu, &TsSpeedButton::SetDropdownMenu);
  p.Set("DisabledGlyphKind", DisabledGlyphKindNames(), &TsSpeedButton::DisabledGlyphKind,
        &TsSpeedButton::SetDisabledGlyphKind);
  p.Set("DisabledKind", DisabledKindNames(), &TsSpeedButton::DisabledKind, &TsSpeedButton::SetDisabledKind);
  p.Bool("Grayed", &TsSpeedButton::Grayed, &TsSpeedButton::SetGrayed);
  p.Ref<TCustomImageList>("Images", &TsSpeedButton::Images, &TsSpeedButton::SetImages);
  p.Int("ImageIndex", &TsSpeedButton::ImageIndex, &TsSpeedButton::SetImageIndex, -1);
  p.Bool("Reflected", &TsSpeedButton::Reflected, &TsSpeedButton::SetReflected);
  p.Bool("ShowCaption", &TsSpeedButton::ShowCaption, &TsSpeedButton::SetShowCaption);
  p.Bool("DrawOverBorder", &TsSpeedButton::DrawOverBorder, &TsSpeedButton::SetDrawOverBorder);
  p.Int("TextOffset", &TsSpeedButton::TextOffset, &TsSpeedButton::SetTextOffset, 0);
  p.Event<void(TObject*)>("OnMouseEnter", &TsSpeedButton::OnMouseEnter);
  p.Event<void(TObject*)>("OnMouseLeave", &TsSpeedButton::OnMouseLeave);
  p.Event<void(TObject*, TBitmap*)>("OnPaint", &TsSpeedButton::OnPaint);
QV_END_CLASS

void RegisterSkinnedSpeedButton() { RegisterComponentClass(TsSpeedButton::StaticClass()); }

// ---------------------------------------------------------------- life

TsSpeedButton::TsSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  skinData_ = std::make_unique<TsCtrlSkinData>(this, true);
  skinData_->KindCode = kKindSpeedButton;
  imageChangeLink_ = std::make_unique<TChangeLink>();
  imageChangeLink_->OnChange = TNotifyEvent(this, &TsSpeedButton::ImageListChange);
  // The glyph's own change handler runs first, then the skin data learns of the change.
  prevGlyphChange_ = Glyph()->OnChange;
  Glyph()->OnChange = TNotifyEvent(this, &TsSpeedButton::GlyphChanged);
  lastNumGlyphs_ = NumGlyphs();
  lastSpacing_ = Spacing();
  lastLayout_ = Layout();
}

TsSpeedButton::~TsSpeedButton() {
  *alive_ = false;
  StopAnimation();
  if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
  Glyph()->OnChange = TNotifyEvent();
  if (images_) images_->UnRegisterChanges(imageChangeLink_.get());
  imageChangeLink_.reset();
  skinData_.reset();
}

void TsSpeedButton::AfterConstruction() {
  TSpeedButton::AfterConstruction();
  skinData_->Loaded();
  if (skinData_->Skinned()) SetControlStyle(ControlStyle() | csOpaque);
}

void TsSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  skinData_->Loaded();
  if (skinData_->Skinned()) SetControlStyle(ControlStyle() | csOpaque);
  if (ImageValid()) Glyph()->Assign(nullptr);
}

void TsSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSpeedButton::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == images_) {
    images_ = nullptr;
    if (!Destroying()) skinData_->Invalidate();
  }
  if (AComponent == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TsSpeedButton::GlyphChanged(TObject* Sender) {
  prevGlyphChange_(Sender);
  if (!Loading() && !Destroying() && !(ControlState() & csCreating) && skinData_) skinData_->Invalidate();
}

void TsSpeedButton::ImageListChange(TObject*) {
  if (skinData_->Skinned()) {
    skinData_->BgDirty = true;
    RedrawNow();
  } else {
    Repaint();
  }
}

// ---------------------------------------------------------------- properties

namespace {
template <class T>
bool SetIfChanged(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TsSpeedButton::LayoutChanged() {
  skinData_->BgDirty = true;
  if (Visible() || Designing()) RedrawNow();
}

void TsSpeedButton::GlyphLookChanged(TacGlyphLookValue Value) {
  if ((Value == glBlend || Value == glGrayed) && skinData_->HeldBack()) return;
  if (Value == glShowCaption) {
    // Hiding empties the caption; the text comes back when it is shown again.
    if (!ShowCaption()) {
      savedCaption_ = Caption();
      SetCaption("");
    } else if (!savedCaption_.empty()) {
      SetCaption(savedCaption_);
      savedCaption_.clear();
    }
  }
  LayoutChanged();
}

void TsSpeedButton::SetDisabledKind(TsDisabledKind Value) {
  if (SetIfChanged(disabledKind_, Value)) LayoutChanged();
}
void TsSpeedButton::SetReflected(bool Value) {
  if (SetIfChanged(reflected_, Value)) LayoutChanged();
}

void TsSpeedButton::SetButtonStyle(TToolButtonStyle Value) {
  if (Value == buttonStyle_) return;
  // The drop-down part comes beside the main part, which keeps its width.
  if (!Loading()) {
    if (Value == tbsDropDown)
      SetWidth(Width() + kDropDownWidth);
    else if (buttonStyle_ == tbsDropDown)
      SetWidth(std::max(Width() - kDropDownWidth, 0));
  }
  buttonStyle_ = Value;
  LayoutChanged();
}

void TsSpeedButton::SetDropdownMenu(TPopupMenu* Value) {
  if (Value == dropdownMenu_) return;
  if (dropdownMenu_) dropdownMenu_->RemoveFreeNotification(this);
  dropdownMenu_ = Value;
  if (dropdownMenu_) dropdownMenu_->FreeNotification(this);
}

void TsSpeedButton::SetImages(TCustomImageList* Value) {
  if (ReplaceImageList(images_, Value, imageChangeLink_.get(), this) && !skinData_->HeldBack()) LayoutChanged();
}

void TsSpeedButton::SetImageIndex(int32_t Value) {
  if (SetIfChanged(imageIndex_, Value) && !skinData_->HeldBack()) LayoutChanged();
}

void TsSpeedButton::SetDown(bool Value) {
  const bool was = Down();
  TSpeedButton::SetDown(Value);
  if (Down() != was && skinData_) {
    skinData_->BgDirty = true;
    if (skinData_->Skinned()) RedrawNow();
  }
}

void TsSpeedButton::Invalidate() {
  if (skinData_ && Layout() != lastLayout_) {
    lastLayout_ = Layout();
    skinData_->BgDirty = true;
  }
  TSpeedButton::Invalidate();
}

// ---------------------------------------------------------------- state

int32_t TsSpeedButton::VisualState() {
  if (State() == bsDown || State() == bsExclusive) return 2;
  return skinData_ && skinData_->ControlIsActive() ? 1 : 0;
}

bool TsSpeedButton::ImageValid() const {
  return images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count();
}

bool TsSpeedButton::CaptionShown() const { return ShowCaption() && !Caption().empty(); }

// ---------------------------------------------------------------- painting

void TsSpeedButton::PaintText(RECT& R, UINT Flags) {
  const std::string text = Caption();
  Flags = DrawTextBiDiModeFlags(Flags) & ~UINT(DT_SINGLELINE);
  if (skinData_->Skinned()) {
    TCanvas* c = skinData_->CacheBmp->Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    WriteSkinDataText(c, text.c_str(), Enabled(), R, Flags, skinData_.get(), VisualState() != 0);
    return;
  }
  HDC dc = Canvas()->Handle();
  SelectObject(dc, Canvas()->Font()->Handle());
  // The canvas font carries the system's button-text colour (PaintUnskinned).
  DrawCaptionText(dc, text, R, Flags, Enabled(), Canvas()->Font()->Color());
}

void TsSpeedButton::PaintCaption() {
  if (!ShowCaption() || Caption().empty()) return;
  RECT r = CaptionBounds();
  PaintText(r, GetTextAlignFlags(this, TextAlignment()) | DT_WORDBREAK | DT_EXPANDTABS | DT_VCENTER);
}

void TsSpeedButton::PaintGlyph() {
  if (skinData_->Skinned()) {
    PaintButtonGlyph(this, nullptr);
    return;
  }
  const RECT g = GlyphBounds();
  if (!ImageValid()) DrawGlyphFrame(Canvas(), g.left, g.top);
}

TBitmap* TsSpeedButton::GlyphBitmap() {
  if (ImageValid()) return nullptr;
  return Glyph();
}

void TsSpeedButton::PaintDropDownPart(const TacBgSource& Bg) {
  TsCommonData& d = *skinData_;
  TBitmap* cache = d.CacheBmp.get();
  const int32_t W = Width(), H = Height(), dd = DropDownWidth();
  int32_t state = 0;
  if ((MenuOpen && dropdownMenu_) || Down() || State() == bsDown || State() == bsExclusive)
    state = 2;
  else if (d.ControlIsActive())
    state = 1;
  const RECT part{W - dd, 0, W, H};
  PaintPart(Bg, state, part, POINT{Left() + W - dd, Top()});
  if (!DrawOverBorder()) PaintPartBorder(Bg, state, part);
  TsSkinManager* m = d.GetSkinManager();
  const TsMaskData* arrow = m ? m->Tables().MaskOrNull(m->Tables().Cached.ScrollBtnBottom.Glyph) : nullptr;
  if (arrow) {
    const TsMaskData& img = *arrow;
    const int32_t count = std::max<int32_t>(img.ImageCount, 1);
    const int32_t fw = RectWidth(img.R) / count;
    const int32_t fh = RectHeight(img.R) / std::max<int32_t>(img.MaskType + 1, 1);
    PaintSkinImageAt(PixelViewOf(cache), PixPoint{W - dd + (dd - fw) / 2 + 1, (H - fh) / 2},
                     std::min(state, count - 1), 1, m->Tables(), img, Bg.Moved(Left(), Top()));
  }
}

void TsSpeedButton::PaintPart(const TacBgSource& Bg, int32_t State, const RECT& R, POINT Offset) {
  TsCommonData& d = *skinData_;
  TBitmap* cache = d.CacheBmp.get();
  if (DrawOverBorder()) {
    PaintSkinDataItem(cache, &d, Bg, State, R, Offset, true);
    return;
  }
  TsSkinManager* m = d.GetSkinManager();
  const PixelView v = PixelViewOf(cache);
  if (!m || !v.Valid() || R.left < 0 || R.top < 0 || R.right > v.Width || R.bottom > v.Height || R.right <= R.left ||
      R.bottom <= R.top)
    return;
  PaintSkinDataBackground(m->Tables(), ItemSkinOf(d), Bg, State, ToPixRect(R),
                          PixPoint{Offset.x, Offset.y}, v);
  // Hue and saturation of the skin data, on this part only.
  PixelView part = v;
  part.FirstRow = v.FirstRow + static_cast<ptrdiff_t>(R.top) * v.RowStep + static_cast<ptrdiff_t>(R.left) * 4;
  part.Width = RectWidth(R);
  part.Height = RectHeight(R);
  if (d.HUEOffset() != 0) ApplyHueOffset(part, d.HUEOffset());
  if (d.Saturation() != 0) ApplySaturation(part, d.Saturation());
}

void TsSpeedButton::PaintPartBorder(const TacBgSource& Bg, int32_t State, const RECT& R) {
  TsCommonData& d = *skinData_;
  const TsMaskData* border = ControlBorderImage(&d);
  if (!border || !FramePaintedInState(*border, State)) return;
  const PixelView v = PixelViewOf(d.CacheBmp.get());
  PaintSkinImageRect(v, ToPixRect(R), Bg.Moved(Left(), Top()), d.GetSkinManager()->Tables(), *border, State,
                     true);
}

bool TsSpeedButton::RebuildCache() {
  TsCommonData& d = *skinData_;
  d.InitCacheBmp();
  TBitmap* cache = d.CacheBmp.get();
  const int32_t W = Width(), H = Height();
  if (!cache || W <= 0 || H <= 0 || cache->Width() <= 0) return false;
  cache->Canvas()->Font()->Assign(Font());
  TacBgRequest request{};
  QueryParentBackground(request, Parent(), false);
  if (request.Kind == bgkBitmap && (!RequestBitmap(request) || RequestBitmap(request)->Width() == 0)) return false;
  TacBgSource bg;
  BgRequestToSource(request, bg);
  const PixelView v = PixelViewOf(cache);
  if (buttonStyle_ == tbsSeparator || buttonStyle_ == tbsDivider) {
    // What lies behind: the parent's colour, then its picture where it has one.
    if ((bg.FillColor & 0x00FFFFFFu) != kHoleColor) FillBitmapRect32(v, PixRect{0, 0, W, H}, bg.FillColor);
    if (bg.HasPixels())
      for (int32_t y = 0; y < v.Height; ++y)
        for (int32_t x = 0; x < v.Width; ++x)
          BgStoredPixelAt(bg, int64_t(Left()) + x, int64_t(Top()) + y, v.Row(y)[x]);
    TsSkinManager* m = d.GetSkinManager();
    const TsMaskData* divider =
        m && buttonStyle_ == tbsDivider ? SectionBorderImage(m->Tables(), kDividerSection) : nullptr;
    if (divider) {
      const TsMaskData& img = *divider;
      const int32_t fw = RectWidth(img.R) / std::max<int32_t>(img.ImageCount, 1);
      PaintSkinImageRect(v, PixRect{(W - fw) / 2, 0, (fw + W) / 2, H}, bg.Moved(Left(), Top()), m->Tables(), img, 1,
                         true);
    }
  } else {
    const int32_t state = VisualState();
    const RECT main{0, 0, W - DropDownWidth(), H};
    PaintPart(bg, state, main, POINT{Left(), Top()});
    PaintCaption();
    PaintGlyph();
    if (!DrawOverBorder()) PaintPartBorder(bg, state, main);
    if (buttonStyle_ == tbsDropDown) PaintDropDownPart(bg);
  }
  if (!Enabled()) {
    TacBgSource parentBg;
    d.GetParentBgSource(parentBg);
    PaintDisabledLook(cache, disabledKind_, this, parentBg, POINT{Left(), Top()});
  }
  OnPaint(this, cache);
  lastState_ = VisualState();
  d.BgDirty = false;
  return true;
}

void TsSpeedButton::CopyToCanvas(TBitmap* Source) {
  if (!Source || Source->Empty()) return;
  HDC dc = Canvas()->Handle();
  BitBlt(dc, 0, 0, Width(), Height(), Source->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsSpeedButton::Paint() {
  TsCommonData& d = *skinData_;
  TsSkinManager* m = d.GetSkinManager();
  if (m && m->Active() && d.SectionIndex <= 0) d.UpdateIndexes();
  if (!d.Skinned()) {
    PaintUnskinned(true);
    return;
  }
  if (Width() <= 0 || Height() <= 0) return;
  if (AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width()) {
    CopyToCanvas(AnimTimer->Frame.get());
    return;
  }
  const int32_t state = VisualState();
  if (Down() != lastDown_ || state != lastState_ || d.PartlyCovered) d.BgDirty = true;
  lastDown_ = Down();
  lastState_ = state;
  d.PartlyCovered = d.RepaintOnMove();
  if (NumGlyphs() != lastNumGlyphs_ || Spacing() != lastSpacing_) {
    lastNumGlyphs_ = NumGlyphs();
    lastSpacing_ = Spacing();
    d.BgDirty = true;
  }
  if (d.BgDirty && !d.PaintUrgent && !RebuildCache()) return;
  CopyToCanvas(d.CacheBmp.get());
}

bool TsSpeedButton::ReadyToRedraw() const {
  if ((ControlState() & csCreating) || Destroying() || Loading()) return false;
  TWinControl* p = Parent();
  return p && Visible() && p->HandleAllocated();
}

void TsSpeedButton::RedrawNow() {
  if (!ReadyToRedraw()) return;
  TsCommonData& d = *skinData_;
  if (!d.Skinned() || Designing()) {
    Repaint();
    return;
  }
  if (d.BgDirty && !RebuildCache()) return;
  PaintSiblingsIntoCache();
  CopyToCanvas(AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width() ? AnimTimer->Frame.get()
                                                                                      : d.CacheBmp.get());
  static_cast<TControlCanvas*>(Canvas())->FreeHandle();
}

void TsSpeedButton::PaintSiblingsIntoCache() {
  TWinControl* p = Parent();
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!p || !cache || cache->Empty() || (ControlState() & csPaintCopy)) return;
  const RECT me = BoundsRect();
  HDC dc = cache->Canvas()->Handle();
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible()) continue;
    const RECT b = c->BoundsRect();
    const POINT tl{b.left, b.top}, br{b.right - 1, b.bottom - 1};
    if (!PtInRect(&me, tl) && !PtInRect(&me, br)) continue;
    // The sibling's paint may raise: the cache's DC and the copy mark come back regardless.
    const int saved = SaveDC(dc);
    ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
    c->SetControlState(c->ControlState() | csPaintCopy);
    ScopeExit unmark([c] { c->SetControlState(c->ControlState() & ~csPaintCopy); });
    SetWindowOrgEx(dc, Left() - b.left, Top() - b.top, nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
}

void TsSpeedButton::PaintUnskinned(bool Full) {
  UpdateDisabledState();
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Font()->SetColor(clBtnText);
  if (buttonStyle_ == tbsSeparator) return;
  HDC dc = c->Handle();
  if (buttonStyle_ == tbsDivider) {
    // A sunken line two pixels wide in the middle.
    RECT r{(Width() - 2) / 2, 2, (Width() - 2) / 2 + 2, Height() - 2};
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    return;
  }
  const bool pushed = State() == bsDown || State() == bsExclusive;
  const int32_t dd = DropDownWidth();
  if (Full) {
    RECT r{0, 0, Width() - dd, Height()};
    // The designer shows where a flat button is.
    PaintFace(r, Designing());
    if (buttonStyle_ == tbsDropDown) {
      RECT part{Width() - dd, 0, Width(), Height()};
      const bool partPushed = (MenuOpen && dropdownMenu_) || Down() || pushed;
      DrawButtonFace(dc, part, Flat(), partPushed, MouseInControl());
      const int32_t x = Width() - dd + (dd - 5) / 2 + (partPushed ? 1 : 0);
      const int32_t y = (Height() - 5) / 2 + (partPushed ? 1 : 0);
      const POINT tri[3] = {{x, y}, {x + 5, y}, {x + 2, y + 5}};
      HBRUSH b = CreateSolidBrush(ColorToRGB(clBtnText));
      HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(clBtnText));
      HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
      Polygon(dc, tri, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
      DeleteObject(pen);
    }
  }
  PaintCaption();
  PaintGlyph();
}

// ---------------------------------------------------------------- animation

void TsSpeedButton::StopAnimation() {
  TsAnimTimer* t = AnimTimer;
  AnimTimer = nullptr;
  if (t && !t->Destroying()) {
    t->SetEnabled(false);
    Free(t);
  }
}

void TsSpeedButton::AnimateState(bool HalfSteps) {
  if (Designing()) return;
  int32_t left = 1;
  if (AnimTimer) {
    left = std::max(AnimTimer->StepCount - AnimTimer->StepIndex, 1);
    StopAnimation();
  }
  TsCommonData& d = *skinData_;
  // FadingEnabled is false without a section, so FadingIterations below always reads the
  // section's own count (its default of 5 for a missing section never applies here).
  if (!FadingEnabled(&d) || FadesStopped || AnimationInProgress) {
    RedrawNow();
    return;
  }
  auto* timer = Create<TsAnimTimer>(this);
  timer->SetEnabled(false);
  timer->Prepare(skinData_.get());
  if (HalfSteps) timer->StepCount /= 2;
  if (timer->StepCount <= 0 || FadingIterations(&d) <= 0) {
    Free(timer);
    RedrawNow();
    return;
  }
  timer->StepIndex = std::clamp(left, 0, timer->StepCount);
  PaintSiblingsIntoCache();
  timer->OldImage = std::make_unique<TBitmap>();
  timer->OldImage->Assign(d.CacheBmp.get());
  AnimTimer = timer;
  if (!RebuildCache()) {
    StopAnimation();
    return;
  }
  PaintSiblingsIntoCache();
  CopyParentIntoCacheCorners(&d, VisualState());
  timer->SetEnabled(true);
  timer->Step();
}

void TsSpeedButton::AnimateOrRedraw(bool HalfSteps, bool Allowed) {
  TsCommonData& d = *skinData_;
  if (Allowed && !SkinLoading && d.Skinned() && FadingEnabled(&d) && !FadesStopped && !d.BgDirty &&
      d.CacheBmp && !d.CacheBmp->Empty()) {
    d.BgDirty = true;
    AnimateState(HalfSteps);
  } else {
    d.BgDirty = true;
    StopAnimation();
    RedrawNow();
  }
  d.UpdateGlow(HalfSteps, nullptr);
}

// ---------------------------------------------------------------- mouse

void TsSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  SuspendHints();  // given back at the release, or by the drop-down menu's first item
  if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown && dropdownMenu_ &&
      (X >= Width() - kDropDownWidth || !OnClick.Assigned())) {
    DropDown();
    return;
  }
  TSpeedButton::MouseDown(Button, Shift, X, Y);
}

void TsSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TSpeedButton::ActionChange(Sender, CheckDefaults);
  if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
    if (a->ActionList() && a->ActionList()->Images()) SetImages(a->ActionList()->Images());
    SetImageIndex(a->ImageIndex());
  }
  skinData_->BgDirty = true;
  if (!Loading() && !Destroying()) Repaint();
}

void TsSpeedButton::DropDown() {
  PendingDropDownButton = this;
  StopAnimation();
  if (DropDownShowing) return;
  TsSkinManager* m = skinData_->GetSkinManager();
  if (m && m->MenuEngine()) m->MenuEngine()->SetPopupSkinned(dropdownMenu_, m->Active());
  DropDownShowing = true;
  MenuOpen = true;
  skinData_->BgDirty = true;
  const bool noClick = !OnClick.Assigned();
  if (noClick) SetState(bsDown);
  RedrawNow();
  // The menu's loop runs here; the button may be freed meanwhile.
  const std::shared_ptr<bool> alive = alive_;
  const POINT p = ClientToScreen(POINT{0, Height() + 1});
  dropdownMenu_->SetPopupComponent(this);
  {
    // However the menu ends (its handlers may raise): the menu's loop took the release, so a
    // menu that drew no skinned item gave no hints back.
    bool returned = false;
    ScopeExit menuClosed([this, &alive, &returned, noClick] {
      DropDownShowing = false;
      RestoreSuspendedHints();
      if (!*alive) return;
      MenuOpen = false;
      if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
      if (returned || !noClick) return;
      // Raised: the button is let up here; a returned menu lets it up below.
      SetState(bsUp);
      skinData_->BgDirty = true;
      Invalidate();
    });
    dropdownMenu_->Popup(p.x, p.y);
    returned = true;
  }
  if (!*alive) return;
  // The menu's loop saw the mouse; the class library looks again where it is now (a
  // cursor gone from the button makes it leave).
  UpdateMouseControl();
  if (!*alive) return;
  if (noClick) SetState(bsUp);
  skinData_->BgDirty = true;
  if (!skinData_->Skinned())
    Repaint();
  else
    RedrawNow();
}

void TsSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  RestoreSuspendedHints();
  if (Button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown) {
    MenuOpen = false;
    if (PendingDropDownButton == this) PendingDropDownButton = nullptr;
  }
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TsSpeedButton::HandleHover(bool Enter) {
  TsCommonData& d = *skinData_;
  if (Enter) {
    if (!Enabled() || MouseInControl() || Designing()) return;
    OnMouseEnter(this);
    if (!d.MouseAbove) {
      d.MouseAbove = true;
      AnimateOrRedraw(false, IsAnimEventEnabled(aeMouseEnter, animatEvents_, d.GetSkinManager()));
    }
  } else {
    if (!Enabled() || !d.MouseAbove) return;
    OnMouseLeave(this);
    d.MouseAbove = false;
    if (State() == bsDown) SetState(bsUp);
    if (Visible()) AnimateOrRedraw(false, IsAnimEventEnabled(aeMouseLeave, animatEvents_, d.GetSkinManager()));
  }
}

// ---------------------------------------------------------------- messages

int TsSpeedButton::HandleAlpha(TMessage& m) {
  TsCommonData& d = *skinData_;
  const bool own = m.LParam == reinterpret_cast<LPARAM>(d.GetSkinManager());
  if (AnswerAdapterQuestion(m)) return kHandled;
  switch (AlphaSubCommand(m)) {
    case AC_NEWSKIN:
      if (!own) return kNotMine;
      CommonWndProc(m, &d);
      if (d.Skinned()) SetControlStyle(ControlStyle() | csOpaque);
      return kHandled;
    case AC_SKINREMOVED:
      if (!own || Destroying()) return kNotMine;
      StopAnimation();
      CommonWndProc(m, &d);
      SetControlStyle(ControlStyle() & ~csOpaque);
      if (Visible()) Repaint();
      return kGoOn;
    case AC_REFRESH:
      if (!own) return kNotMine;
      CommonWndProc(m, &d);
      if (Visible()) Repaint();
      return kHandled;
    case AC_PARENTPAINTED:
      if (d.TakeParentPainted(TacWaitTest::Preparing, false) == TacParentPainted::NotWaiting) return kNotMine;
      RedrawNow();
      return kHandled;
    case AC_REPAINTNOW:
      d.ReleaseHold();
      d.BgDirty = true;
      RedrawNow();
      return kGoOn;
    case AC_DROPDOWNMENUSHOWN:
      d.BgDirty = true;
      RedrawNow();
      return kHandled;
    default:
      break;
  }
  // The rest only while skinned and ready (placed on a parent, not loading or going).
  if (!d.Skinned() || !ControlIsReady(this)) return kNotMine;
  switch (AlphaSubCommand(m)) {
    case AC_QUERYPREPARING:
      m.Result = d.HeldBack() ? 1 : 0;
      return kHandled;
    case AC_REPAINTSECTION:
      RedrawNow();
      return kHandled;
    case AC_STOPANIMATION:
      // The animation's last frame is the finished cache: nothing to draw again.
      StopAnimation();
      return kHandled;
    default:
      return kNotMine;
  }
}

void TsSpeedButton::WndProc(TMessage& m) {
  if (!skinData_) {
    TSpeedButton::WndProc(m);
    return;
  }
  TsCommonData& d = *skinData_;
  if (m.Msg == SM_ALPHACMD) {
    const int r = HandleAlpha(m);
    if (r == kHandled) return;
    if (r == kGoOn || !CommonWndProc(m, &d)) TSpeedButton::WndProc(m);
    return;
  }
  if (d.Skinned()) {
    switch (m.Msg) {
      case CM_MOUSEENTER:
        HandleHover(true);
        break;
      case CM_MOUSELEAVE:
        HandleHover(false);
        break;
      case WM_SIZE:
      case WM_WINDOWPOSCHANGED:
        if (Visible()) d.BgDirty = true;
        break;
      case WM_ERASEBKGND:
        m.Result = 1;
        return;
      case CM_TEXTCHANGED:
        if (ShowCaption()) {
          d.BgDirty = true;
          TSpeedButton::WndProc(m);
          RedrawNow();
          return;
        }
        break;
      case WM_LBUTTONUP:
        if (AnimTimer && AnimTimer->Frame && AnimTimer->Frame->Width() == Width()) {
          StopAnimation();
          d.BgDirty = true;
          RedrawNow();
        }
        break;
      default:
        break;
    }
  } else if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
    const bool enter = m.Msg == CM_MOUSEENTER;
    if (enter && Enabled() && !MouseInControl()) {
      d.MouseAbove = true;
      OnMouseEnter(this);
    } else if (!enter && Enabled() && MouseInControl()) {
      d.MouseAbove = false;
      OnMouseLeave(this);
      if (State() == bsDown) SetState(bsUp);
    }
  }
  const UINT msg = m.Msg;
  // A drop-down menu or an event handler may free the button inside the platform's part.
  const std::shared_ptr<bool> alive = alive_;
  TSpeedButton::WndProc(m);
  if (!*alive || !skinData_ || !d.Skinned()) return;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!MenuOpen) AnimateOrRedraw(true, IsAnimEventEnabled(aeMouseDown, animatEvents_, d.GetSkinManager()));
      break;
    case WM_LBUTTONUP:
      if (Designing() || Destroying()) {
        m.Result = 1;
        break;
      }
      AnimateOrRedraw(true, IsAnimEventEnabled(aeMouseUp, animatEvents_, d.GetSkinManager()));
      break;
    case CM_VISIBLECHANGED:
      d.MouseAbove = false;
      break;
    case CM_ENABLEDCHANGED:
      // A disabled button is not under the mouse; enabled again under it, it is.
      d.MouseAbove = MouseInControl();
      if (!Loading()) {
        d.BgDirty = true;
        RedrawNow();
      }
      break;
    case CM_BUTTONPRESSED:
      d.BgDirty = true;
      RedrawNow();
      break;
    default:
      break;
  }
}

}  // namespace qv::skin
