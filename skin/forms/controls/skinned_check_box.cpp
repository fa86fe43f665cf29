#include "forms/controls/skinned_check_box.h"

#include <windowsx.h>

#include <algorithm>

#include "core/skin_type_names.h"
#include "classes/publish.h"
#include "core/alpha_commands.h"
#include "core/skin_image_paint.h"
#include "gdi/pictures/alpha_image_list.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/messages/bg_request.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/control_paint/check_glyph.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/control_paint/glyph_paint.h"
#include "gdi/paint/pix_rect_win.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/paint/skin_paint_win.h"
#include "gdi/control_paint/skinned_text.h"
#include "gdi/system/window_theme.h"
#include "gui/forms/forms.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

namespace {

// One frame of a strip: the width when it is not a multiple of the height, else the height.
SIZE FrameSizeOf(int Width, int Height) {
  if (Height <= 0 || Width <= 0) return SIZE{std::max(Width, 0), std::max(Height, 0)};
  if (Width % Height != 0) return SIZE{Width, Height};
  return SIZE{Width / (Width / Height), Height};
}

}  // namespace

QV_BEGIN_CLASS(TsCheckBox, TCustomCheckBox)
  p.Obj("SkinData", &TsCheckBox::StoredSkinData);
  p.Set("AnimatEvents", AnimatEventNames(), &TsCheckBox::AnimatEvents, &TsCheckBox::SetAnimatEvents);
  p.Set("DisabledKind", DisabledKindNames(), &TsCheckBox::DisabledKind, &TsCheckBox::SetDisabledKind);
  p.Obj("GlyphChecked", &TsCheckBox::GlyphChecked);
  p.Obj("GlyphUnChecked", &TsCheckBox::GlyphUnChecked);
  p.Ref("Images", &TsCheckBox::Images, &TsCheckBox::SetImages);
  p.Int("ImgChecked", &TsCheckBox::ImgChecked, &TsCheckBox::SetImgChecked);
  p.Int("ImgUnchecked", &TsCheckBox::ImgUnchecked, &TsCheckBox::SetImgUnchecked);
  p.Int("Margin", &TsCheckBox::Margin, &TsCheckBox::SetMargin, 2);
  p.Bool("ReadOnly", &TsCheckBox::ReadOnly, &TsCheckBox::SetReadOnly);
  p.Bool("ShowFocus", &TsCheckBox::ShowFocus, &TsCheckBox::SetShowFocus);
  p.Int("TextIndent", &TsCheckBox::TextIndent, &TsCheckBox::SetTextIndent, 0);
  p.Bool("WordWrap", &TsCheckBox::WordWrap, &TsCheckBox::SetWordWrap);
QV_END_CLASS

TsCheckBox::TsCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      skinData_(std::make_unique<TsCommonData>(this, false)),
      glyphChecked_(std::make_unique<TBitmap>()),
      glyphUnChecked_(std::make_unique<TBitmap>()) {
  skinData_->KindCode = kKindCheckBox;
  SetAutoSize(true);
}

TsCheckBox::~TsCheckBox() {
  CancelFade(FadeTimer, skinData_.get());
  FreeAndNil(FadeTimer);
}

void TsCheckBox::AfterConstruction() {
  TCustomCheckBox::AfterConstruction();
  skinData_->Loaded();
}

void TsCheckBox::Loaded() {
  TCustomCheckBox::Loaded();
  skinData_->Loaded();
  AdjustSize();
}

// ---------------------------------------------------------------- properties

void TsCheckBox::SetChecked(bool Value) {
  if (Loading()) return;
  if (Value == Checked()) return;
  skinData_->BgDirty = true;
  TCustomCheckBox::SetChecked(Value);
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  skinData_->BgDirty = true;
  TCustomCheckBox::ActionChange(Sender, CheckDefaults);
  Repaint();
}

void TsCheckBox::SetDisabledKind(TsDisabledKind Value) {
  if (Value == disabledKind_) return;
  disabledKind_ = Value;
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::SetShowFocus(bool Value) {
  if (Value == showFocus_) return;
  showFocus_ = Value;
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::GlyphChanged() {
  if (AutoSize()) AdjustSize();
  if (HandleAllocated()) Repaint();
}

void TsCheckBox::SetGlyphChecked(TBitmap* Value) {
  glyphChecked_->Assign(Value);
  GlyphChanged();
}

void TsCheckBox::SetGlyphUnChecked(TBitmap* Value) {
  glyphUnChecked_->Assign(Value);
  GlyphChanged();
}

void TsCheckBox::SetImages(TCustomImageList* Value) {
  if (Value == images_) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (images_) images_->FreeNotification(this);
  GlyphChanged();
}

void TsCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomCheckBox::Notification(AComponent, Operation);
  // A destroyed image list is dropped before the box could draw from it again.
  if (Operation == TOperation::opRemove && AComponent == images_) images_ = nullptr;
}

void TsCheckBox::SetImgChecked(int Value) {
  if (Value == imgChecked_) return;
  imgChecked_ = Value;
  if (AutoSize()) AdjustSize();
  if (Checked() && HandleAllocated()) Repaint();
}

void TsCheckBox::SetImgUnchecked(int Value) {
  if (Value == imgUnchecked_) return;
  imgUnchecked_ = Value;
  if (AutoSize()) AdjustSize();
  if (!Checked() && HandleAllocated()) Repaint();
}

void TsCheckBox::SetMargin(int Value) {
  if (Value == margin_) return;
  margin_ = Value;
  GlyphChanged();
}

void TsCheckBox::SetTextIndent(int Value) {
  if (Value == textIndent_) return;
  textIndent_ = Value;
  GlyphChanged();
}

void TsCheckBox::SetWordWrap(bool Value) {
  if (Value == wordWrap_) return;
  wordWrap_ = Value;
  skinData_->BgDirty = true;
  if (AutoSize()) SetAutoSize(false);
  if (HandleAllocated()) Repaint();
}

// ---------------------------------------------------------------- geometry

TAlignment TsCheckBox::ControlsAlignment() const {
  return UseRightToLeftAlignment() ? MirroredAlignment(Alignment()) : Alignment();
}

TsCheckBox::TGlyphMode TsCheckBox::GlyphMode() const {
  if (images_ && imgChecked_ >= 0 && imgUnchecked_ >= 0) return gmImages;
  if (!CurrentGlyph()->Empty()) return gmOwn;
  return gmSkin;
}

SIZE TsCheckBox::GlyphSize() const {
  switch (GlyphMode()) {
    case gmImages:
      return FrameSizeOf(images_->Width(), images_->Height());
    case gmOwn:
      return FrameSizeOf(CurrentGlyph()->Width(), CurrentGlyph()->Height());
    default:
      return SIZE{16, 16};
  }
}

const TsMaskData* TsCheckBox::SkinBoxImage(TCheckBoxState State) const {
  TsSkinManager* m = skinData_->GetSkinManager();
  if (!m || !m->SkinReady()) return nullptr;
  const TacSkinTables& t = m->Tables();
  return t.MaskOrNull(t.Cached.CheckGlyph(false, State == cbChecked ? 1 : State == cbGrayed ? 2 : 0));
}

RECT TsCheckBox::PlaceGlyph(SIZE Size) const {
  RECT r;
  r.left = ControlsAlignment() == taRightJustify ? margin_ : Width() - Size.cx - margin_;
  r.top = (Height() - Size.cy) / 2;
  r.right = r.left + Size.cx;
  r.bottom = r.top + Size.cy;
  return r;
}

RECT TsCheckBox::GlyphRect() {
  if (GlyphMode() != gmImages && glyphChecked_->Width() == 0) {
    if (const TsMaskData* box = SkinBoxImage(cbChecked)) return PlaceGlyph(CheckGlyphFrameSize(*box));
    return RECT{0, 0, 16, 16};
  }
  return PlaceGlyph(GlyphSize());
}

bool TsCheckBox::CanAutoSize(int& NewWidth, int& NewHeight) {
  SIZE text{0, 0};
  const std::string caption = Caption();
  if (skinData_->Skinned()) {
    if (Loading() || !AutoSize()) return false;
    if (!caption.empty()) GetFontTextExtent(Font()->Handle(), caption, text);
    const RECT g = GlyphRect();
    NewWidth = RectWidth(g) + 2 * margin_ + (caption.empty() ? 0 : text.cx + textIndent_ + 8);
    NewHeight = std::max<int>(RectHeight(g), (caption.empty() ? 0 : text.cy) + 2 * margin_) + 2;
    return true;
  }
  if (!AutoSize()) return false;
  GetFontTextExtent(Font()->Handle(), caption, text);
  NewWidth = text.cx + 20;
  NewHeight = std::max<int>(text.cy + 4, 20);
  return true;
}

// ---------------------------------------------------------------- painting

bool TsCheckBox::Hot() const { return skinData_->ControlIsActive() && !readOnly_; }

int TsCheckBox::FrameIndex(int Frames) const {
  if (pressed_) return std::min(2, Frames - 1);
  if (Hot()) return std::min(1, Frames - 1);
  return 0;
}

void TsCheckBox::RebuildCache() { BuildCache(false); }

void TsCheckBox::GatherCacheInputs(const TacBgRequest& Request, const TacBgSource& Bg) {
  TsCommonData* d = skinData_.get();
  TacKeptCache& k = kept_;
  k.Begin();
  k.Add(reinterpret_cast<intptr_t>(d->GetSkinManager()));
  for (int64_t v : {int64_t(d->SectionIndex), int64_t(d->BorderMaskIndex), int64_t(d->SkinState),
                    int64_t(d->HUEOffset()), int64_t(d->Saturation()), int64_t(d->CustomFont()),
                    int64_t(d->CustomColor()), int64_t(d->MouseAbove), int64_t(d->Focused)})
    k.Add(v);
  for (int64_t v : {int64_t(Hot()), int64_t(pressed_), int64_t(State()), int64_t(Left()), int64_t(Top()),
                    int64_t(Width()), int64_t(Height()), int64_t(Enabled()), int64_t(disabledKind_),
                    int64_t(showFocus_), int64_t(margin_), int64_t(textIndent_), int64_t(wordWrap_),
                    int64_t(ControlsAlignment()), int64_t(GlyphMode()), int64_t(Color())})
    k.Add(v);
  k.Add(Caption());
  k.AddFont(Font());
  k.AddBitmap(CurrentGlyph());
  // What the parent answered and painted: the answer, the cache's pixels it painted, and
  // the pixels of a picture of its own that the answer names.
  for (int64_t v : {int64_t(Request.Kind), int64_t(Request.OffsetX), int64_t(Request.OffsetY),
                    int64_t(Request.Color)})
    k.Add(v);
  TBitmap* cache = d->CacheBmp.get();
  const PixelView own = PixelViewOf(cache);
  k.AddPixels(own, own.Bounds());
  if (!SameMemory(Bg.Bmp, own)) k.AddBackground(Bg.Moved(Left(), Top()), PixRect{0, 0, Width(), Height()});
}

void TsCheckBox::BuildCache(bool MayKeep) {
  TsCommonData* d = skinData_.get();
  d->InitCacheBmp();
  TBitmap* cache = d->CacheBmp.get();
  if (!cache || cache->Width() == 0 || cache->Height() == 0) return;
  cache->Canvas()->Font()->Assign(Font());
  // The parent paints its background straight into the cache.
  TacBgRequest request{};
  request.Bmp = cache;
  request.DC = cache->Canvas()->Handle();
  request.PaintToDC = true;
  request.OffsetX = Left();
  request.OffsetY = Top();
  SetRequestRect(request, RECT{0, 0, Width(), Height()});
  QueryParentBackground(request, Parent(), true);
  TacBgSource bg;
  if (request.Kind != bgkNone) BgRequestToSource(request, bg);
  // An image list's pictures may change without the box hearing of it: those boxes are
  // always painted.
  const bool keepable = MayKeep && !d->BgDirty && !FadeTimer && !SkinLoading && GlyphMode() != gmImages;
  if (MayKeep) {
    GatherCacheInputs(request, bg);
    if (keepable && kept_.Restore(cache)) {
      d->BgDirty = false;
      return;
    }
  }
  kept_.Drop();
  ++cacheBuilds_;
  std::unique_ptr<TBitmap> parentPicture;
  if (request.Kind == bgkNone) {
    // The parent painted itself into the cache. That picture is kept apart: the disabled
    // look blends toward it after the cache has been painted over.
    parentPicture = CopyBitmap32(cache);
    bg = MakeBgSource(parentPicture.get(), -Left(), -Top());
  }
  PaintSkinDataItem(cache, d, bg, Hot() ? 1 : 0, RECT{0, 0, cache->Width(), Height()}, POINT{Left(), Top()}, true);
  PaintCaption();
  PaintGlyph();
  if (!Enabled()) PaintDisabledLook(cache, disabledKind_, this, bg, POINT{Left(), Top()});
  d->BgDirty = false;
  if (MayKeep && GlyphMode() != gmImages && !FadeTimer) kept_.Keep(cache);
}

void TsCheckBox::PaintCaption() {
  const std::string caption = Caption();
  if (caption.empty()) return;
  TBitmap* cache = skinData_->CacheBmp.get();
  TCanvas* canvas = cache->Canvas();
  const RECT g = GlyphRect();
  const int a = Width() - RectWidth(g) - textIndent_ - 2 * margin_ - 2;
  RECT calc{0, 0, a, 0};
  HDC dc = canvas->Handle();
  HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &calc,
            DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, old);
  const int w = RectWidth(calc), h = RectHeight(calc);
  RECT r;
  r.top = std::max((Height() - h) / 2, margin_);
  r.bottom = r.top + h;
  if (ControlsAlignment() == taRightJustify) {
    r.left = Width() - a - margin_ + 2;
    r.right = r.left + w;
  } else {
    r.left = margin_;
    r.right = a + margin_;
  }
  OffsetRect(&r, wordWrap_ ? -1 : 0, -1);
  WriteSkinDataText(canvas, caption.c_str(), true, r, wordWrap_ ? (DT_WORDBREAK | DT_CENTER) : DT_SINGLELINE,
                    skinData_.get(), Hot());
  if (HandleAllocated() && Focused() && showFocus_) {
    if (!wordWrap_) {
      ++r.top;
      --r.bottom;
    }
    InflateRect(&r, 1, 1);
    DrawDottedFrame(canvas, r, clBtnFace, canvas->Font()->Color());
  }
}

void TsCheckBox::DrawGlyphFrame(TBitmap* Source, SIZE Size) {
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!Source || Size.cx <= 0 || Size.cy <= 0 || cache->Width() == 0) return;
  const int frames = std::max<int>(1, Source->Width() / Size.cx);
  const int frame = FrameIndex(frames);
  const RECT src{frame * Size.cx, 0, (frame + 1) * Size.cx, Size.cy};
  // A glyph without any alpha (a plain 24-bit bitmap made 32-bit) is opaque but for its
  // $FF00FF holes; taken as it is, every pixel would be fully transparent.
  const PixelView v = PixelViewOf(Source);
  if (!AnyPixelAlpha(v)) MakeOpaqueButHoles(v);
  DrawAlphaBitmap(GlyphRect(), src, cache, Source, TacBgSource{}, true);
}

void TsCheckBox::PaintGlyph() {
  TBitmap* cache = skinData_->CacheBmp.get();
  switch (GlyphMode()) {
    case gmImages: {
      const int index = Checked() ? imgChecked_ : imgUnchecked_;
      if (index < 0) return;
      const int w = images_->Width(), h = images_->Height();
      const RECT g = GlyphRect();
      if (h <= 0 || w / h < 2 || w % h != 0) {
        images_->Draw(cache->Canvas(), g.left, g.top, index, true);
        return;
      }
      auto tmp = std::make_unique<TBitmap>();
      bool ok;
      if (dynamic_cast<TsAlphaImageList*>(images_)) {
        tmp->SetPixelFormat(pf32bit);
        tmp->SetSize(w, h);
        ok = GetListImage32(images_, index, tmp.get());
      } else {
        ok = images_->GetBitmap(index, tmp.get());
      }
      if (!ok) return;
      tmp->SetPixelFormat(pf32bit);
      DrawGlyphFrame(tmp.get(), GlyphSize());
      return;
    }
    case gmOwn: {
      // A copy: making the source 32-bit must not change the stored glyph.
      auto copy = std::make_unique<TBitmap>();
      copy->Assign(CurrentGlyph());
      copy->SetPixelFormat(pf32bit);
      DrawGlyphFrame(copy.get(), GlyphSize());
      return;
    }
    case gmSkin: {
      const TsMaskData* box = SkinBoxImage(State());
      if (!box) return;  // a skin without box images draws the caption only
      TsSkinManager* m = skinData_->GetSkinManager();
      const RECT g = PlaceGlyph(CheckGlyphFrameSize(*box));
      const int state = pressed_ ? 2 : Hot() ? 1 : 0;
      PaintSkinImageAt(PixelViewOf(cache), PixPoint{g.left, g.top}, state, 1, m->Tables(), *box,
                       MakeBgSource(cache, 0, 0));
      return;
    }
  }
}

void TsCheckBox::PaintToDC(HDC DC) {
  if (skinData_->Preparing() || (FadeTimer && FadeTimer->Enabled())) return;
  BuildCache(true);
  TBitmap* cache = skinData_->CacheBmp.get();
  if (!cache || cache->Width() == 0) return;
  CopyParentIntoCacheCorners(skinData_.get());
  BitBlt(DC, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsCheckBox::PaintMessage(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  const bool ownDC = !(dc && (d->SkinState & kStatePrinting)) && Message.Msg == WM_PAINT;
  if (ownDC) dc = BeginPaint(Handle(), &ps);
  if (dc) {
    const int saved = SaveDC(dc);
    if (d->Preparing())
      d->Hold(kHoldParent);
    else
      PaintToDC(dc);
    RestoreDC(dc, saved);
  }
  if (ownDC) EndPaint(Handle(), &ps);
}

// ---------------------------------------------------------------- input

void TsCheckBox::ToggleOnRelease() {
  if (!pressed_) return;
  pressed_ = false;
  Toggle();
}

void TsCheckBox::FocusWithoutClick() {
  if (Focused() || !CanFocus()) return;
  SetClicksDisabled(true);
  ScopeExit clicksOn([this] { SetClicksDisabled(false); });  // OnEnter may raise
  SetFocus();
}

// Runs Op on the system button with its drawing switched off (only for a window that is
// visible: switching drawing on again would show a hidden one). Drawing comes back however
// Op ends: the handlers it reaches may raise.
template <class Op>
void TsCheckBox::WithoutSystemDrawing(Op&& op) {
  const bool visible = HandleAllocated() && (GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible) {
    TMessage off{WM_SETREDRAW, 0, 0, 0};
    DefaultHandler(off);
  }
  ScopeExit drawingOn([this, visible] {
    if (!visible) return;
    TMessage on{WM_SETREDRAW, 1, 0, 0};
    DefaultHandler(on);
  });
  op();
}

bool TsCheckBox::HandleAlphaCmd(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  const bool own = Message.LParam == reinterpret_cast<LPARAM>(d->GetSkinManager());
  if (AnswerAdapterQuestion(Message)) return true;
  switch (AlphaSubCommand(Message)) {
    case AC_NEWSKIN:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      return true;
    case AC_SKINREMOVED:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      if (HandleAllocated()) {
        SendMessageA(Handle(), BM_SETCHECK, static_cast<WPARAM>(State()), 0);
        if (!Designing())
          if (TSetWindowThemeProc setTheme = SetWindowThemeProc()) setTheme(Handle(), nullptr, nullptr);
        Repaint();
      }
      return true;
    case AC_REFRESH:
      if (!own) return false;
      CancelFade(FadeTimer, d);
      CommonWndProc(Message, d);
      AdjustSize();
      if (HandleAllocated()) Repaint();
      return true;
    case AC_STOPANIMATION:
      CancelFade(FadeTimer, d);
      return true;
    case AC_PREPARECACHE:
      if (d->Skinned()) RebuildCache();
      return false;
    case AC_PARENTPAINTED:
      if (d->Skinned() && (d->Preparing() || d->PartlyCovered)) {
        d->ReleaseHold();
        if (HandleAllocated()) Repaint();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TsCheckBox::WndProc(TMessage& Message) {
  kept_.Observe(Message);
  TsCommonData* d = skinData_.get();
  if (Message.Msg == SM_ALPHACMD) {
    if (HandleAlphaCmd(Message)) return;
    if (CommonWndProc(Message, d)) return;
    TCustomCheckBox::WndProc(Message);
    return;
  }
  if (d->Skinned())
    SkinnedWndProc(Message);
  else
    UnskinnedWndProc(Message);
}

void TsCheckBox::UnskinnedWndProc(TMessage& Message) {
  if (ControlIsReady(this)) {
    switch (Message.Msg) {
      case WM_KEYDOWN:
      case WM_LBUTTONDOWN:
        pressed_ = true;
        break;
      case WM_KEYUP:
      case WM_LBUTTONUP:
        // The system button reports its click while it handles the release.
        TCustomCheckBox::WndProc(Message);
        pressed_ = false;
        return;
      case BM_SETSTATE:
        if (pressed_ && IsReadOnly() && !(ControlState() & csCreating)) return;
        break;
      case WM_LBUTTONDBLCLK:
        if (IsReadOnly()) return;
        break;
      case CN_COMMAND:
        // A read-only box takes no click from the system button, so the state, the
        // system's check and the click events never part.
        if (HIWORD(Message.WParam) == BN_CLICKED && IsReadOnly()) return;
        break;
      case CM_TEXTCHANGED:
        if (AutoSize()) AdjustSize();
        break;
      default:
        break;
    }
  }
  TCustomCheckBox::WndProc(Message);
}

void TsCheckBox::SkinnedWndProc(TMessage& Message) {
  TsCommonData* d = skinData_.get();
  // Focus and hover, whether ready or not.
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case CM_ENTER:
      if (!Enabled()) return;
      TCustomCheckBox::WndProc(Message);
      d->BgDirty = true;
      if (FadeTimer)
        FadeTimer->Step();
      else if (HandleAllocated())
        Repaint();
      return;
    case WM_KILLFOCUS:
    case CM_EXIT:
      if (!Enabled()) break;
      CancelFade(FadeTimer, d);
      {
        // The box has lost the focus even when OnExit raises: its hot and pressed looks go.
        ScopeExit left([this, d] {
          d->Focused = false;
          d->MouseAbove = false;
          pressed_ = false;
          d->Invalidate();
        });
        WithoutSystemDrawing([&] { TCustomCheckBox::WndProc(Message); });
      }
      return;
    case CM_MOUSEENTER:
      if (Enabled() && !d->MouseAbove) {
        d->MouseAbove = true;
        RepaintWithFade(FadeTimer, d, false, IsAnimEventEnabled(aeMouseEnter, animatEvents_, d->GetSkinManager()), 1);
      }
      break;
    case CM_MOUSELEAVE:
      if (Enabled()) {
        d->MouseAbove = false;
        pressed_ = false;
        RepaintWithFade(FadeTimer, d, false, IsAnimEventEnabled(aeMouseLeave, animatEvents_, d->GetSkinManager()), 1);
      }
      break;
    default:
      break;
  }
  if (!ControlIsReady(this)) {
    TCustomCheckBox::WndProc(Message);
    return;
  }
  if (CommonWndProc(Message, d)) return;
  if (!d->Skinned(true)) {
    TCustomCheckBox::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A box that drags by itself hands the press to the class library, which starts the
      // drag; the box is then neither pressed nor toggled.
      if (!Enabled() || DragMode() != dmManual) break;
      if (IsReadOnly()) return;
      pressed_ = true;
      RepaintWithFade(FadeTimer, d, true, IsAnimEventEnabled(aeMouseDown, animatEvents_, d->GetSkinManager()), 1);
      FocusWithoutClick();
      const TShiftState shift = KeysToShiftState(Message.WParam);
      if (Message.Msg == WM_LBUTTONDBLCLK)
        DblClick();
      else
        MouseDown(mbLeft, shift, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return;
    }
    case WM_LBUTTONUP:
      if (!Enabled()) break;
      if (IsReadOnly()) return;
      ToggleOnRelease();
      MouseUp(mbLeft, KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return;
    case WM_KEYDOWN: {
      if (!Enabled() || Message.WParam != VK_SPACE) break;
      if (IsReadOnly()) return;
      pressed_ = true;
      FocusWithoutClick();
      Repaint();
      WORD key = static_cast<WORD>(Message.WParam);
      KeyDown(key, KeyboardStateToShiftState());
      return;
    }
    case WM_KEYUP: {
      if (!Enabled()) break;
      if (IsReadOnly()) return;
      ToggleOnRelease();
      WORD key = static_cast<WORD>(Message.WParam);
      KeyUp(key, KeyboardStateToShiftState());
      if (FadeTimer && FadeTimer->Enabled() && d->CacheBmp && d->CacheBmp->Width() != Width()) {
        CancelFade(FadeTimer, d);
        Repaint();
      }
      return;
    }
    case BM_SETCHECK:
      // Not for the system button while skinned (the skin removal hands it the state); a
      // fade still short of its last step ends. The change itself fades in on CM_CHANGED;
      // a state set without a click is shown at the next paint.
      if (FadeTimer && !FadeTimer->Finished()) CancelFade(FadeTimer, d);
      // A change that counts as a click fades in on the CM_CHANGED that follows, from the
      // picture still in the cache; any other is shown at the next paint.
      if (ClicksDisabled() || Loading()) d->BgDirty = true;
      Invalidate();
      return;
    case BM_GETCHECK:
      // The system button keeps the state it had when the skin came; whoever asks the
      // window gets the box's own.
      Message.Result = static_cast<LRESULT>(State());
      return;
    case WM_ENABLE:
    case WM_NCPAINT:
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_PAINT:
      PaintMessage(Message);
      return;
    case WM_PRINT:
      // The skinned picture is the print: the system button would print its own over it.
      d->ReleaseHold();
      PaintMessage(Message);
      Message.Result = 0;
      return;
    case CM_ENABLEDCHANGED:
      TCustomCheckBox::WndProc(Message);
      Repaint();
      return;
    case CM_TEXTCHANGED:
      if (AutoSize()) AdjustSize();
      Repaint();
      return;
    case CM_CHANGED:
      if (Designing())
        d->Invalidate();
      else
        RepaintWithFade(FadeTimer, d, true, IsAnimEventEnabled(aeMouseUp, animatEvents_, d->GetSkinManager()), 1);
      break;
    default:
      break;
  }
  TCustomCheckBox::WndProc(Message);
}

void RegisterSkinnedCheckBoxClasses() { RegisterComponentClass(TsCheckBox::StaticClass()); }

}  // namespace qv::skin
