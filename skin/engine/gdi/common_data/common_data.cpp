/*
 * Keeps an owner's skin state in step with the manager's tables and turns changes of it into cache
 * invalidation, new owner colours or command messages. The section name is resolved to table
 * indexes, the indexes give the background kind and the plain-colour bit, and the paint, preparing
 * and colour queries then read those results. Parents and children are reached through command
 * messages, so a fully transparent section can take its look from the control above it. An owner
 * is either a control or a provider's form, and most updates branch on which of the two is set.
 * BeginUpdate holds painting back and EndUpdate lets it go again.
 */
#include "gdi/common_data/common_data.h"

#include "gdi/paint/border_paint_win.h"
#include "gdi/messages/control_tree.h"
#include "gui/bars/page_control.h"

#include <algorithm>

#include "classes/publish.h"
#include "core/bg_source.h"
#include "core/pixel_math.h"
#include "core/skin_image_paint.h"
#include "gdi/messages/alpha_message.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/paint/dc_fills.h"
#include "gdi/messages/control_tree.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/manager/skin_manager.h"
#include "gui/edits/edit.h"
#include "gui/statics/label.h"
#include "gui/bars/page_control.h"
#include "gui/statics/panel.h"
#include "rtl/ascii_case.h"

namespace qv::skin {

// ---------------------------------------------------------------- object

QV_BEGIN_CLASS(TsCommonData, TPersistent)
  p.Str("SkinSection", &TsCommonData::SkinSection, &TsCommonData::SetSkinSection);
  p.Bool("CustomFont", &TsCommonData::CustomFont, &TsCommonData::SetCustomFont);
  p.Bool("CustomColor", &TsCommonData::CustomColor, &TsCommonData::SetCustomColor);
  p.Ref("SkinManager", &TsCommonData::SkinManager, &TsCommonData::SetSkinManager);
QV_END_CLASS

QV_BEGIN_CLASS(TsCtrlSkinData, TsCommonData)
  p.Int("HUEOffset", &TsCommonData::HUEOffset, &TsCommonData::SetHUEOffset, 0);
  p.Int("Saturation", &TsCommonData::Saturation, &TsCommonData::SetSaturation, 0);
QV_END_CLASS

TsCommonData::TsCommonData(TPersistent* AOwner, bool CreateCacheBmp) {
  OwnerObject = AOwner;
  // Null for an owner that is not a control; the methods below then fall back to ProviderForm, or
  // do nothing when that is null too.
  OwnerControl = dynamic_cast<TControl*>(AOwner);
  if (CreateCacheBmp) {
    CacheBmp = std::make_unique<TBitmap>();
    CacheBmp->SetPixelFormat(pf32bit);
  }
}

TsCommonData::~TsCommonData() {
  ResetIndexes();
  OwnerControl = nullptr;
  OwnerObject = nullptr;
  skinManager_ = nullptr;
  CacheBmp.reset();
  HideGlowWindow(GlowIndex);
}

void TsCommonData::ResetIndexes() {
  SectionIndex = -1;
  BorderMaskIndex = -1;
  TextureIndex = -1;
  HotTextureIndex = -1;
}

// Falls back to the shared manager, which can be null as well, so callers test the result before
// using it.
TsSkinManager* TsCommonData::GetSkinManager() const { return skinManager_ ? skinManager_ : DefaultManager; }

// Points into the manager's own table, so fetch it again after a skin change instead of storing
// it.
const TsGeneralData* TsCommonData::Section() const {
  TsSkinManager* m = GetSkinManager();
  if (!m || !m->Tables().IsValidSkinIndex(SectionIndex)) return nullptr;
  return &m->Tables().Sections()[static_cast<size_t>(SectionIndex)];
}

TCustomForm* TsCommonData::OwnerForm() const { return OwnerControl ? nullptr : ProviderForm; }

static bool OwnerDying(const TPersistent* o) {
  // An owner that is not a component cannot report its destruction and so never counts as dying.
  auto* c = dynamic_cast<const TComponent*>(o);
  return c && c->Destroying();
}

static bool OwnerLoading(const TControl* c) { return c && c->LoadingOrReading(); }

void TsCommonData::SetSkinSection(const std::string& Value) {
  // The comparison comes before the upper-casing, so setting "edit" over a stored "EDIT" is not a
  // no-op: the indexes are looked up again and the owner is told. An empty value over an empty
  // name returns here and leaves the name empty, which SetDefaultSection reads as "not set".
  if (Value == skinSection_) return;
  const std::string up = UpperCase(Value);
  skinSection_ = up.empty() ? "UNKNOWN" : up;
  TsSkinManager* m = GetSkinManager();
  if (!m || m->Tables().Sections().empty())
    ResetIndexes();  // no stale image or texture index either
  else
    UpdateIndexes();
  if (OwnerControl) {
    // An owner that is loading, dying or without a parent gets no message. The indexes above are
    // already current by then, so only the notification is skipped.
    if (!OwnerLoading(OwnerControl) && !OwnerControl->Destroying() && OwnerControl->Parent()) {
      // Decided by the section, not by the manager: an active skin that lacks this section still
      // sends AC_SKINREMOVED.
      const bool valid = m && m->Tables().IsValidSkinIndex(SectionIndex);
      OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(valid ? AC_REFRESH : AC_SKINREMOVED),
                            reinterpret_cast<LPARAM>(m));
    }
  } else if (ProviderForm) {
    BgDirty = true;
  }
}

void TsCommonData::SetSkinManager(TsSkinManager* Value) {
  // Storing null for the default manager lets the data follow DefaultManager if that changes
  // later, and makes choosing the default twice a no-op.
  if (Value == DefaultManager) Value = nullptr;
  if (Value == skinManager_) return;
  skinManager_ = Value;
  // While loading, only the pointer is stored; the indexes wait for Loaded(), which resolves the
  // section through the new manager.
  if (OwnerLoading(OwnerControl)) return;
  TsSkinManager* m = GetSkinManager();
  if (m && !m->Tables().Sections().empty())
    UpdateIndexes();
  else
    ResetIndexes();
  if (OwnerControl && OwnerControl->Parent() && !OwnerControl->Destroying()) {
    const bool valid = m && m->Tables().IsValidSkinIndex(SectionIndex);
    OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(valid ? AC_REFRESH : AC_SKINREMOVED),
                          reinterpret_cast<LPARAM>(m));
  }
}

void TsCommonData::SetCustomColor(bool Value) {
  if (Value == customColor_) return;
  customColor_ = Value;
  ApplyColours(true);
}

void TsCommonData::SetCustomFont(bool Value) {
  if (Value == customFont_) return;
  customFont_ = Value;
  Invalidate();
}

void TsCommonData::SetHUEOffset(int32_t Value) {
  if (Value == hueOffset_) return;
  hueOffset_ = Value;
  // Loaded() puts the newly shifted colours on an edit owner; Invalidate() then covers the other
  // kinds, whose colours exist only in the painted picture.
  Loaded();
  Invalidate();
}

void TsCommonData::SetSaturation(int32_t Value) {
  if (Value == saturation_) return;
  saturation_ = Value;
  Loaded();
  Invalidate();
}

// With CheckActive false a valid section index is enough, even before the manager reports that its
// skin is ready.
bool TsCommonData::Skinned(bool CheckActive) const {
  TsSkinManager* m = GetSkinManager();
  if (!m || m->Destroying() || !m->Tables().IsValidSkinIndex(SectionIndex) || OwnerDying(OwnerObject)) return false;
  return !CheckActive || m->SkinReady();
}

bool TsCommonData::ControlIsActive() const {
  if (!OwnerControl || OwnerControl->Destroying() || !OwnerControl->Enabled()) return false;
  if (Focused) return true;
  // Asks the system as well, so a window that has the keyboard focus counts as active even when
  // the Focused flag is not set.
  if (auto* w = dynamic_cast<TWinControl*>(OwnerControl))
    if (w->HandleAllocated() && GetFocus() == w->Handle()) return true;
  return MouseAbove && !IsContainerKind(KindCode);
}

// False only for an idle owner with the plain-colour bit and no animation running. Preparing()
// uses this to spare such an owner the question to its parent.
bool TsCommonData::ComplexBackground() const {
  return AnimationInProgress || (SkinState & kStatePlainColor) == 0 || ControlIsActive();
}

// True means that painting has to wait. A plain background depends on nobody, so only the owner's
// own hold counts; a complex one also waits for its parent, and a control that has no parent yet
// counts as preparing.
bool TsCommonData::Preparing() const {
  if (!GetSkinManager()) return false;
  if (!ComplexBackground()) return HeldBack();
  if (!OwnerControl || OwnerControl->Destroying()) return HeldBack();
  if (HeldBack()) return true;
  if (!OwnerControl->Parent()) return true;
  return AskControl(OwnerControl->Parent(), AC_QUERYPREPARING);
}

TacParentPainted TsCommonData::TakeParentPainted(TacWaitTest Test, bool ReAsk) {
  if (!(Test == TacWaitTest::Held ? HeldBack() : Preparing())) return TacParentPainted::NotWaiting;
  ReleaseHold();
  if (ReAsk && Preparing()) {
    Hold(kHoldParent);
    return TacParentPainted::StillWaiting;
  }
  return TacParentPainted::Ready;
}

// Errs towards repainting: an unskinned, disabled or urgent owner always says yes. Otherwise an
// opaque section can keep its picture when moved, and a transparent one needs a new picture only
// if the parent says that its background depends on the position.
bool TsCommonData::RepaintOnMove() const {
  if (PaintUrgent || !Skinned() || !OwnerControl || !OwnerControl->Enabled()) return true;
  const TsGeneralData* s = Section();
  TWinControl* parent = OwnerControl->Parent();
  if (s && s->Transparency > 0 && parent && parent->HandleAllocated())
    return AskControl(parent, AC_QUERYPOSDEPENDENT);
  return false;
}

void TsCommonData::RefreshCovered(TControl* Control, bool CoveredRebuilds) {
  TWinControl* parent = Control->Parent();
  if (!BgDirty) BgDirty = PartlyCovered ? CoveredRebuilds : parent && AskControl(parent, AC_QUERYPARTLYCOVERED);
  // Noted after the test above, so that test sees the position of the previous call. With a client
  // area 200 wide, a control from 180 to 210 is partly outside, because 210 > 200.
  if (parent) {
    const RECT pc = parent->ClientRect(), b = Control->BoundsRect();
    PartlyCovered = !(b.left >= pc.left && b.top >= pc.top && b.right <= pc.right && b.bottom <= pc.bottom);
  }
}

bool TsCommonData::IsComplexSection() const {
  const TsGeneralData* s = Section();
  if (!s) return false;
  // Wide borders count as a picture of their own: left 12 and right 9 make 21, which is over 20
  // and therefore complex, while 10 and 10 are not.
  if (const TsMaskData* b = ControlBorderImage(this)) {
    if (int(b->WL) + b->WR > 20 || int(b->WT) + b->WB > 20) return true;
  }
  // A fully transparent section is as complex as what lies behind it, so the parent's plain-colour
  // bit decides. With a plain parent the check goes on to the section's own image and gradient.
  // Any transparency from 1 to 99 is complex, since two backgrounds are mixed.
  if (s->Transparency == 100) {
    if (!OwnerControl || !OwnerControl->Parent()) return true;
    if ((SendAlphaCmdToControl(OwnerControl->Parent(), AC_SKINSTATE, 0) & kStatePlainColor) == 0) return true;
  } else if (s->Transparency != 0) {
    return true;
  }
  return s->ImagePercent != 0 || s->GradientPercent != 0;
}

// ---------------------------------------------------------------- updates

void TsCommonData::Loaded() {
  // Has to come first: until the section is resolved to an index, Skinned() is false and the
  // colours would not be applied.
  SetDefaultSection();
  if (Skinned() && OwnerControl && OwnerControl->Parent() && !OwnerLoading(OwnerControl)) {
    if (dynamic_cast<TWinControl*>(OwnerControl)) SendChildAdded(OwnerControl);
    ApplyColours(false);
  }
}

void TsCommonData::SetDefaultSection() {
  if (!skinSection_.empty()) {
    UpdateIndexes();
    return;
  }
  // The kind's default is tried first, then the owner's class name. SetSkinSection stores the
  // result, so the next call finds a name and only refreshes the indexes.
  std::string s = DefaultSectionForKind(KindCode);
  if (s.empty() && OwnerObject) s = OwnerObject->ClassType().Name;
  SetSkinSection(s);
}

void TsCommonData::UpdateIndexes() {
  // A component inside a frame being designed is not skinned.
  if (auto* c = dynamic_cast<TComponent*>(OwnerObject); c && c->Designing() && GetOwnerFrame(c)) {
    SectionIndex = -1;
    return;
  }
  // Set even if the index turns out the same, because the same index can stand for different
  // content in a new skin.
  BgDirty = true;
  TsSkinManager* m = GetSkinManager();
  // Asked while the manager applies a new skin, before it counts as ready.
  SectionIndex = (m && m->Active()) ? m->GetSkinIndex(skinSection_) : -1;
  // Reads the section through SectionIndex, so it must follow the lookup above.
  UpdateBgKind();
  SkinState = 0;
  if (m && m->Tables().IsValidSkinIndex(SectionIndex)) {
    BorderMaskIndex = m->Tables().Sections()[static_cast<size_t>(SectionIndex)].BorderMaskIndex;
    TextureIndex = m->GetTextureIndex(SectionIndex, skinSection_, "PATTERN");
    HotTextureIndex = m->GetTextureIndex(SectionIndex, skinSection_, "HOTPATTERN");
    // Also depends on the new section index. False leaves the children alone; only this owner's
    // bit is worked out.
    UpdateSkinState(false);
  } else {
    // A skin without the section leaves no index of an earlier skin behind: the border
    // index would point into the new skin's image table.
    ResetIndexes();
  }
}

void TsCommonData::UpdateBgKind() {
  BgKind = 0;
  const TsGeneralData* s = Section();
  if (!s) return;
  if (s->ImagePercent != 0) BgKind |= kBgImage;
  // A percentage without gradient entries adds no bit, and the check keeps front() off an empty
  // array. Only the first entry counts: an image together with mode 2 gives 0x4 | 0x1 | 0x2 = 0x7.
  if (s->GradientPercent != 0 && !s->GradientArray.empty()) {
    switch (s->GradientArray.front().Mode) {
      case 0: BgKind |= kBgHeight; break;
      case 1: BgKind |= kBgWidth; break;
      case 2: BgKind |= kBgWidth | kBgHeight; break;
      default: break;
    }
  }
}

void TsCommonData::UpdateSkinState(bool WithChildren) {
  // Cleared first, so that owners of the kinds not tested below keep the answer "not plain".
  SkinState &= static_cast<uint16_t>(~kStatePlainColor);
  if (OwnerControl) {
    // Frames, panels, scrolling controls (forms among them) and page controls show a plain
    // section as a plain colour.
    if (dynamic_cast<TCustomPanel*>(OwnerControl) || dynamic_cast<TScrollingWinControl*>(OwnerControl) ||
        dynamic_cast<TPageControl*>(OwnerControl) || IsFrameControl(OwnerControl)) {
      if (!IsComplexSection()) SkinState |= kStatePlainColor;
    }
    // Must follow the owner's own bit: a fully transparent child asks for that bit when it works
    // out its own.
    if (WithChildren)
      if (auto* w = dynamic_cast<TWinControl*>(OwnerControl))
        for (int i = 0; i < w->ControlCount(); ++i) SendAlphaCmdToControl(w->Controls(i), AC_SKINSTATE, 1);
  } else if (ProviderForm) {
    // An MDI parent form never gets the plain bit, even with a plain section.
    if (!IsComplexSection() && ProviderForm->FormStyle() != fsMDIForm) SkinState |= kStatePlainColor;
  }
}

static TColor Shifted(TColor c, int32_t hue, int32_t sat) {
  // System colours are indexes, not channel values, so they are resolved to RGB before the shift.
  return static_cast<TColor>(ShiftHueSaturation(static_cast<uint32_t>(ColorToRGB(c)), hue, sat));
}

// Only edit kinds carry skin colours in their own properties. The two custom flags guard
// background and font separately, and a setter runs only when the value differs, so repeated calls
// cause no extra change notifications.
void TsCommonData::ApplyColours(bool Repaint) {
  const TsGeneralData* s = Section();
  if (!Skinned() || !s || !IsEditKind(KindCode) || !OwnerControl) return;
  if (!customColor_) {
    TColor c = Shifted(s->Color, hueOffset_, saturation_);
    if (OwnerControl->Color() != c) OwnerControl->SetColor(c);
  }
  if (!customFont_) {
    TColor c = Shifted(s->FontColor, hueOffset_, saturation_);
    if (OwnerControl->Font()->Color() != c) OwnerControl->Font()->SetColor(c);
  }
  if (Repaint) Invalidate();
}

void TsCommonData::Invalidate() {
  if (OwnerControl) {
    if (OwnerControl->Destroying() || OwnerLoading(OwnerControl)) return;
    // Marked before the readiness test, so a control that cannot be redrawn now still rebuilds its
    // background at its next paint.
    BgDirty = true;
    if (!ControlIsReady(OwnerControl)) return;
    if (auto* w = dynamic_cast<TWinControl*>(OwnerControl)) {
      // The children are included because they may show this background through themselves. The
      // call only marks the areas; without RDW_UPDATENOW the painting comes later with the normal
      // paint messages.
      if (w->HandleAllocated())
        RedrawWindow(w->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    } else {
      OwnerControl->Repaint();
    }
  } else if (ProviderForm) {
    BgDirty = true;
    if (ProviderForm->HandleAllocated())
      RedrawWindow(ProviderForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
}

void TsCommonData::BeginUpdate() {
  // Set before the message goes out, so whoever asks during its handling already hears
  // "preparing". Holds are bits, not a count: after two BeginUpdate calls the first EndUpdate ends
  // both.
  Hold(kHoldUpdate);
  SkinState |= kStateUpdating;
  if (OwnerControl)
    OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_BEGINUPDATE), 0);
  else if (ProviderForm && ProviderForm->HandleAllocated())
    SendAlphaCmd(ProviderForm->Handle(), AC_BEGINUPDATE, 0);
}

void TsCommonData::EndUpdate(bool Repaint) {
  // Let go before the message, so that painting done in answer to it is not held back.
  ReleaseHold();
  SkinState &= static_cast<uint16_t>(~kStateUpdating);
  if (OwnerControl)
    OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_ENDUPDATE), 0);
  else if (ProviderForm && ProviderForm->HandleAllocated())
    SendAlphaCmd(ProviderForm->Handle(), AC_ENDUPDATE, 0);
  if (Repaint) Invalidate();
}

void TsCommonData::InitCacheBmp() {
  if (!CacheBmp) CacheBmp = std::make_unique<TBitmap>();
  if (CacheBmp->PixelFormat() != pf32bit) CacheBmp->SetPixelFormat(pf32bit);
  // Without an owner control there is no size to take here, so only the pixel format is ensured.
  if (!OwnerControl) return;
  const int w = std::max(OwnerControl->Width(), 0), h = std::max(OwnerControl->Height(), 0);
  if (CacheBmp->Width() != w || CacheBmp->Height() != h) CacheBmp->SetSize(w, h);
}

bool TsCommonData::SizeCacheBmp(int32_t W, int32_t H) {
  W = std::max(W, 0);
  H = std::max(H, 0);
  if (!CacheBmp || CacheBmp->PixelFormat() != pf32bit) {
    CacheBmp = NewBitmap32(W, H);
    return true;
  }
  // An unchanged size keeps the bitmap and its pixels; false tells the caller that the old picture
  // is still there.
  if (CacheBmp->Width() == W && CacheBmp->Height() == H) return false;
  CacheBmp->SetSize(W, H);
  return true;
}

HDC CacheDC(const TsCommonData* d) { return d && d->CacheBmp ? d->CacheBmp->Canvas()->Handle() : nullptr; }

void CopyCacheBorder(HDC DC, const TsCommonData* SkinData, int32_t Width, int32_t Height, int32_t BorderWidth) {
  if (HDC src = CacheDC(SkinData)) CopyBorderStrips(DC, 0, 0, Width, Height, src, 0, 0, BorderWidth);
}

// ---------------------------------------------------------------- colours

COLORREF TsCommonData::OwnColor() const {
  if (OwnerControl) return ColorToRGB(OwnerControl->Color());
  if (ProviderForm) return ColorToRGB(ProviderForm->Color());
  return ColorToRGB(clBtnFace);
}

static COLORREF ParentBgColorAnswer(TWinControl* parent) {
  // A parent whose window does not exist yet cannot receive a window message, so its handler is
  // called directly.
  if (parent->HandleAllocated())
    return static_cast<COLORREF>(SendAlphaCmd(parent->Handle(), AC_GETBGCOLOR, 0));
  return static_cast<COLORREF>(parent->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGCOLOR), 0));
}

COLORREF TsCommonData::BgColorAnswer() const {
  const TsGeneralData* s = Section();
  if (!Skinned() || !s || !OwnerControl) return OwnColor();
  const int32_t t = s->Transparency;
  const COLORREF own = ColorToRGB(s->Color);
  if (t <= 0) return own;
  TWinControl* parent = OwnerControl->Parent();
  if (t >= 100) {
    if (!parent) return OwnColor();
    COLORREF p = ParentBgColorAnswer(parent);
    // kHoleColor means that the parent knows no colour yet; its Color property then stands in.
    return p == kHoleColor ? ColorToRGB(parent->Color()) : ColorToRGB(static_cast<TColor>(p));
  }
  COLORREF p = parent ? ColorToRGB(static_cast<TColor>(ParentBgColorAnswer(parent))) : OwnColor();
  // Between the limits the two colours are mixed by the transparency as a fraction: 30 gives 0.3.
  return MixColors(p, own, t / 100.0);
}

// Unlike BgColorAnswer, this honours the hot state and can climb by window handle when the owner
// has no parent control. A section with a single state uses its normal values even for State > 0.
COLORREF TsCommonData::GetBgColor(int32_t State, HWND Wnd) const {
  const TsGeneralData* s = Section();
  if (!Skinned() || !s) return OwnColor();
  const bool hot = State > 0 && s->States > 1;
  const int32_t t = hot ? s->HotTransparency : s->Transparency;
  const COLORREF own = ColorToRGB(hot ? s->HotColor : s->Color);
  // The custom colour counts only for an opaque section; a transparent one goes on to what lies
  // behind it.
  if (t <= 0) return customColor_ ? OwnColor() : own;
  COLORREF p;
  if (OwnerControl && OwnerControl->Parent())
    p = GetControlColor(OwnerControl->Parent());
  else if (Wnd && GetParent(Wnd))
    p = GetWindowColor(GetParent(Wnd));
  else
    return ColorToRGB(clBtnFace);
  if (t >= 100) return p;
  return MixColors(p, own, t / 100.0);
}

// ---------------------------------------------------------------- parent index

int32_t GetParentSkinIndex(TControl* Control, int32_t Default, TsSkinManager* Manager) {
  // A form without a parent ends the climb: there is nobody to ask.
  if (!Control || !Control->Parent()) return Default;
  TWinControl* parent = Control->Parent();
  TacSectionInfo info;
  // Stays -1 when the parent does not answer, and that leads to Default below.
  info.SectionIndex = -1;
  if (parent->HandleAllocated())
    SendAlphaCmd(parent->Handle(), AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  else
    parent->Perform(SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (info.SectionIndex < 0 || !m || !m->Tables().IsValidSkinIndex(info.SectionIndex)) return Default;
  const TsGeneralData& s = m->Tables().Sections()[static_cast<size_t>(info.SectionIndex)];
  // A parent at 60 passes the question to its own parent, one at 50 answers itself. A mostly
  // transparent parent with nobody above it answers from its own section.
  if (s.Transparency > 50 && parent->Parent()) return GetParentSkinIndex(parent, Default, Manager);
  return s.GiveOwnFont ? info.SectionIndex : Default;
}

}  // namespace qv::skin
