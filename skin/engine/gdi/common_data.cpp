/*
 * Keeps the skin state of one control or form and answers the skin command messages sent to it.
 * UpdateIndexes turns the section name into indexes into the manager's tables, and painting
 * decisions and colours are read through those indexes, so they must be renewed whenever the skin,
 * manager or name changes. CommonWndProc takes the owner's messages, hands the command message to
 * HandleAlphaCmd and marks the cached picture stale through BgDirty. Questions about colour,
 * position or readiness climb to the parent by command message, while state changes travel down to
 * the children.
 */
#include "gdi/common_data.h"

#include "gdi/control_tree.h"
#include "gui/page_control.h"

#include <algorithm>
#include <cctype>

#include "classes/publish.h"
#include "core/bg_source.h"
#include "core/pixel_math.h"
#include "core/skin_image_paint.h"
#include "gdi/alpha_message.h"
#include "gdi/bitmap32_gdi.h"
#include "gdi/control_tree.h"
#include "gdi/engine_flags.h"
#include "gdi/skin_manager.h"
#include "gui/edit.h"
#include "gui/label.h"
#include "gui/page_control.h"
#include "gui/panel.h"

namespace qv::skin {

// ---------------------------------------------------------------- kinds

std::string DefaultSectionForKind(int32_t k) {
  // This list is separate from IsEditKind: kind 227 gets the edit section here but is no edit kind
  // there, and kinds 11 to 18 are edit kinds with the combo box section. A new kind has to be
  // considered in both.
  if ((k >= 2 && k <= 8) || k == 10 || k == 41 || k == 76 || k == 78 || (k >= 83 && k <= 85) || k == 96 ||
      k == 131 || k == 140 || k == 227)
    return "EDIT";
  if ((k >= 11 && k <= 18) || k == 81 || k == 82) return "COMBOBOX";
  switch (k) {
    case 19: return "BAR";
    case 20: return "BARTITLE";
    case 32: case 152: return "CHECKBOX";
    case 33: return "RADIOBUTTON";
    case 51: case 59: case 68: case 73: return "PANEL";
    case 52: case 58: return "PANEL_LOW";
    case 53: case 54: case 60: return "TOOLBAR";
    case 56: return "DRAGBAR";
    case 57: return "TABSHEET";
    case 74: case 226: return "GROUPBOX";
    case 75: return "SPLITTER";
    case 92: case 95: return "SPEEDBUTTON";
    case 93: case 94: return "BUTTON";
    case 98: return "TOOLBUTTON";
    case 141: case 143: return "PAGECONTROL";
    case 151: return "STATUSBAR";
    case 161: return "GAUGE";
    case 165: return "TRACKBAR";
    // An empty result makes SetDefaultSection fall back to the owner's class name.
    default: return {};
  }
}

// For these kinds the mouse being above does not count as active: CommonWndProc leaves MouseAbove
// alone and ControlIsActive ignores it.
bool IsContainerKind(int32_t k) { return k == 19 || (k >= 51 && k <= 74) || k == 110 || (k >= 141 && k <= 161); }

// Checked on mouse enter and leave, so these kinds neither start a glow nor clear the shown ones.
// Kind 226 is listed here although it is not a container kind.
bool IsNoGlowKind(int32_t k) {
  switch (k) {
    case 51: case 52: case 54: case 56: case 57: case 58: case 59: case 60: case 68: case 73: case 74:
    case 110: case 141: case 143: case 151: case 161: case 226:
      return true;
    default:
      return false;
  }
}

// Decides which controls take their colour and font colour from the section in ApplyColours, and
// which repaint their frame when focus or mouse comes and goes.
bool IsEditKind(int32_t k) {
  return (k >= 2 && k <= 18) || k == 41 || (k >= 76 && k <= 84) || k == 96 || (k >= 131 && k <= 140);
}

// ---------------------------------------------------------------- glow seam

TacGlowHooks& GlowHooks() {
  // A local static is built on the first call, so a unit that fills the hooks during its own
  // start-up finds them constructed, whatever the order of initialisation.
  static TacGlowHooks hooks;
  return hooks;
}

// The caller's index is reset to -1 even when no hook is set, so a second call has nothing left to
// hide.
void HideGlowWindow(int& Index) {
  if (Index >= 0 && GlowHooks().Hide) GlowHooks().Hide(Index);
  Index = -1;
}

// The indexes kept by the controls are not touched; a caller that has a glow of its own must reset
// its GlowIndex itself, as the CM_MOUSELEAVE branch does.
void HideAllGlowWindows() {
  if (GlowHooks().HideAll) GlowHooks().HideAll();
}

// Needs a cache, an owner control and a valid border mask, else it does nothing. The background is
// described from the parent's origin, so it is moved by the control's Left and Top to line up with
// the cache, whose origin is the control's corner.
void CopyParentIntoCacheCorners(TsCommonData* SkinData, int32_t State) {
  if (!SkinData || !SkinData->CacheBmp || !SkinData->OwnerControl) return;
  TsSkinManager* m = SkinData->GetSkinManager();
  if (!m || !m->Tables().IsValidImgIndex(SkinData->BorderMaskIndex)) return;
  TacBgSource bg;
  SkinData->GetParentBgSource(bg);
  CopyParentIntoBorderCorners(PixelViewOf(SkinData->CacheBmp.get()), m->Tables(),
                              m->Tables().Masks()[static_cast<size_t>(SkinData->BorderMaskIndex)], State,
                              bg.Moved(SkinData->OwnerControl->Left(), SkinData->OwnerControl->Top()));
}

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
  // The cast leaves OwnerControl null for an owner that is no control; the methods then work
  // through ProviderForm or a window handle passed in.
  OwnerObject = AOwner;
  OwnerControl = dynamic_cast<TControl*>(AOwner);
  if (CreateCacheBmp) {
    CacheBmp = std::make_unique<TBitmap>();
    CacheBmp->SetPixelFormat(pf32bit);
  }
}

// The glow is hidden by its index here, since nothing else in this object would remember which one
// to hide afterwards.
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

// An own manager wins over the default one. The result can still be null when neither is set, so
// callers test it.
TsSkinManager* TsCommonData::GetSkinManager() const { return skinManager_ ? skinManager_ : DefaultManager; }

// Points into the manager's own table and is null for an index that does not fit the current skin.
// Fetch it anew in each method instead of keeping it across a skin change.
const TsGeneralData* TsCommonData::Section() const {
  TsSkinManager* m = GetSkinManager();
  if (!m || !m->Tables().IsValidSkinIndex(SectionIndex)) return nullptr;
  return &m->Tables().Sections()[static_cast<size_t>(SectionIndex)];
}

TCustomForm* TsCommonData::OwnerForm() const { return OwnerControl ? nullptr : ProviderForm; }

static bool OwnerDying(const TPersistent* o) {
  auto* c = dynamic_cast<const TComponent*>(o);
  return c && c->Destroying();
}

// Covers both loading and reading, so setters called while properties are being streamed in do not
// send messages or repaint.
static bool OwnerLoading(const TControl* c) { return c && (c->ComponentState() & (csLoading | csReading)) != 0; }

// Stores the name in capitals, renews the indexes and only then informs the owner, whose handlers
// rely on the new indexes. A name equal to the stored one does nothing.
void TsCommonData::SetSkinSection(const std::string& Value) {
  if (Value == skinSection_) return;
  std::string up = Value;
  // The parameter is unsigned because toupper is undefined for negative values, which a plain char
  // above 127 may have.
  std::transform(up.begin(), up.end(), up.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  // An empty stored name means that none was chosen yet. Clearing a name therefore stores UNKNOWN,
  // which keeps SetDefaultSection from choosing a default again.
  skinSection_ = up.empty() ? "UNKNOWN" : up;
  TsSkinManager* m = GetSkinManager();
  if (!m || m->Tables().Sections().empty())
    ResetIndexes();  // no stale image or texture index either
  else
    UpdateIndexes();
  if (OwnerControl) {
    if (!OwnerLoading(OwnerControl) && !OwnerControl->Destroying() && OwnerControl->Parent()) {
      // The owner is told to refresh when the section exists in the skin and to drop its skinned
      // look when it does not. LParam carries the manager, because HandleAlphaCmd ignores both
      // commands when it is not this object's manager.
      const bool valid = m && m->Tables().IsValidSkinIndex(SectionIndex);
      OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(valid ? AC_REFRESH : AC_SKINREMOVED),
                            reinterpret_cast<LPARAM>(m));
    }
  } else if (ProviderForm) {
    BgDirty = true;
  }
}

void TsCommonData::SetSkinManager(TsSkinManager* Value) {
  // The default manager is stored as null, so the object follows DefaultManager if that later
  // changes, and choosing it explicitly is no change for an object already using it.
  if (Value == DefaultManager) Value = nullptr;
  if (Value == skinManager_) return;
  skinManager_ = Value;
  // While the owner is loading only the pointer is stored; Loaded resolves the section and its
  // indexes later.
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

// Switching back to false lets ApplyColours overwrite the control's colour with the section's;
// switching to true leaves the present colour in place.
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
  // Loaded puts the shifted colours on an edit control but asks for no repaint, so Invalidate has
  // to follow.
  Loaded();
  Invalidate();
}

void TsCommonData::SetSaturation(int32_t Value) {
  if (Value == saturation_) return;
  saturation_ = Value;
  Loaded();
  Invalidate();
}

// With CheckActive false a valid section is enough, even while the manager does not yet report its
// skin as ready. A manager or owner being destroyed always counts as not skinned.
bool TsCommonData::Skinned(bool CheckActive) const {
  TsSkinManager* m = GetSkinManager();
  if (!m || m->Destroying() || !m->Tables().IsValidSkinIndex(SectionIndex) || OwnerDying(OwnerObject)) return false;
  return !CheckActive || m->SkinReady();
}

// The real input focus is checked besides the Focused flag, because CommonWndProc sets that flag
// only for controls that are tab stops.
bool TsCommonData::ControlIsActive() const {
  if (!OwnerControl || OwnerControl->Destroying() || !OwnerControl->Enabled()) return false;
  if (Focused) return true;
  if (auto* w = dynamic_cast<TWinControl*>(OwnerControl))
    if (w->HandleAllocated() && GetFocus() == w->Handle()) return true;
  return MouseAbove && !IsContainerKind(KindCode);
}

// The background counts as complex unless the plain-colour bit is set and the control is neither
// animated nor active.
bool TsCommonData::ComplexBackground() const {
  return AnimationInProgress || (SkinState & kStatePlainColor) == 0 || ControlIsActive();
}

// True while painting should wait. A plain background depends on the object's own Updating flag
// alone; a complex one may show the parent's picture, so the parent is asked as well.
bool TsCommonData::Preparing() const {
  if (!GetSkinManager()) return false;
  if (!ComplexBackground()) return Updating;
  if (!OwnerControl || OwnerControl->Destroying()) return Updating;
  if (Updating) return true;
  // With no parent to ask, a control with a complex background counts as still preparing.
  if (!OwnerControl->Parent()) return true;
  return AskControl(OwnerControl->Parent(), AC_QUERYPREPARING);
}

// Decides whether moving the control makes its picture stale. A skinned, enabled control without
// urgent painting needs that only when it lets the parent through and the parent's look depends on
// position.
bool TsCommonData::RepaintOnMove() const {
  if (PaintUrgent || !Skinned() || !OwnerControl || !OwnerControl->Enabled()) return true;
  const TsGeneralData* s = Section();
  TWinControl* parent = OwnerControl->Parent();
  if (s && s->Transparency > 0 && parent && parent->HandleAllocated())
    return AskControl(parent, AC_QUERYPOSDEPENDENT);
  return false;
}

// True when the section cannot be shown as one flat colour: wide borders, a see-through surface
// over something not plain, or a picture or gradient of its own.
bool TsCommonData::IsComplexSection() const {
  TsSkinManager* m = GetSkinManager();
  const TsGeneralData* s = Section();
  if (!m || !s) return false;
  if (m->Tables().IsValidImgIndex(BorderMaskIndex)) {
    const TsMaskData& b = m->Tables().Masks()[static_cast<size_t>(BorderMaskIndex)];
    // Opposite borders are summed: widths 10 and 10 still pass as plain, 10 and 11 do not.
    if (int(b.WL) + b.WR > 20 || int(b.WT) + b.WB > 20) return true;
  }
  // A fully transparent section is as plain as its parent, whereas any partial transparency counts
  // as complex without asking.
  if (s->Transparency == 100) {
    if (!OwnerControl || !OwnerControl->Parent()) return true;
    // LParam must be 0 to read the state; with 1 the same command would make the parent
    // recalculate its whole subtree.
    if ((SendAlphaCmdToControl(OwnerControl->Parent(), AC_SKINSTATE, 0) & kStatePlainColor) == 0) return true;
  } else if (s->Transparency != 0) {
    return true;
  }
  return s->ImagePercent != 0 || s->GradientPercent != 0;
}

// ---------------------------------------------------------------- updates

void TsCommonData::Loaded() {
  // The section comes first, because Skinned depends on the index it resolves. ApplyColours runs
  // last and without a repaint.
  SetDefaultSection();
  if (Skinned() && OwnerControl && OwnerControl->Parent() && !OwnerLoading(OwnerControl)) {
    if (dynamic_cast<TWinControl*>(OwnerControl)) SendChildAdded(OwnerControl);
    ApplyColours(false);
  }
}

void TsCommonData::SetDefaultSection() {
  // A name that is already set is kept and only its indexes are renewed. Otherwise a default is
  // chosen, and SetSkinSection renews them.
  if (!skinSection_.empty()) {
    UpdateIndexes();
    return;
  }
  std::string s = DefaultSectionForKind(KindCode);
  if (s.empty() && OwnerObject) s = OwnerObject->ClassType().Name;
  SetSkinSection(s);
}

void TsCommonData::UpdateIndexes() {
  // A component inside a frame being designed is not skinned.
  if (auto* c = dynamic_cast<TComponent*>(OwnerObject); c && (c->ComponentState() & csDesigning) && GetOwnerFrame(c)) {
    SectionIndex = -1;
    return;
  }
  // Set before the lookup, so the cached picture is stale even when the new skin lacks the
  // section.
  BgDirty = true;
  TsSkinManager* m = GetSkinManager();
  // Asked while the manager applies a new skin, before it counts as ready.
  SectionIndex = (m && m->Active()) ? m->GetSkinIndex(skinSection_) : -1;
  // Reads the section through SectionIndex, so it must come after the lookup.
  UpdateBgKind();
  // Clears all state bits, the updating and printing ones included; UpdateSkinState below works
  // out only the plain-colour bit again.
  SkinState = 0;
  if (m && m->Tables().IsValidSkinIndex(SectionIndex)) {
    BorderMaskIndex = m->Tables().Sections()[static_cast<size_t>(SectionIndex)].BorderMaskIndex;
    TextureIndex = m->GetTextureIndex(SectionIndex, skinSection_, "PATTERN");
    HotTextureIndex = m->GetTextureIndex(SectionIndex, skinSection_, "HOTPATTERN");
    // Must follow the border index, because IsComplexSection measures the borders through it.
    UpdateSkinState(false);
  } else {
    // A skin without the section leaves no index of an earlier skin behind: the border
    // index would point into the new skin's image table.
    ResetIndexes();
  }
}

// Records what the background depends on: a picture, the height, the width, or both sizes. Only
// the first gradient stop's mode is looked at, so all stops are taken to share one mode.
void TsCommonData::UpdateBgKind() {
  BgKind = 0;
  const TsGeneralData* s = Section();
  if (!s) return;
  if (s->ImagePercent != 0) BgKind |= kBgImage;
  if (s->GradientPercent != 0 && !s->GradientArray.empty()) {
    switch (s->GradientArray.front().Mode) {
      case 0: BgKind |= kBgHeight; break;
      case 1: BgKind |= kBgWidth; break;
      case 2: BgKind |= kBgWidth | kBgHeight; break;
      default: break;
    }
  }
}

// Works out the plain-colour bit anew. With WithChildren set, each child gets AC_SKINSTATE with 1
// and does the same in turn, so the change travels down the tree; this object's bit is settled
// first because transparent children ask for it.
void TsCommonData::UpdateSkinState(bool WithChildren) {
  SkinState &= static_cast<uint16_t>(~kStatePlainColor);
  if (OwnerControl) {
    // Frames, panels, scrolling controls (forms among them) and page controls show a plain
    // section as a plain colour.
    if (dynamic_cast<TCustomPanel*>(OwnerControl) || dynamic_cast<TScrollingWinControl*>(OwnerControl) ||
        dynamic_cast<TPageControl*>(OwnerControl) || IsFrameControl(OwnerControl)) {
      if (!IsComplexSection()) SkinState |= kStatePlainColor;
    }
    if (WithChildren)
      if (auto* w = dynamic_cast<TWinControl*>(OwnerControl))
        for (int i = 0; i < w->ControlCount(); ++i) SendAlphaCmdToControl(w->Controls(i), AC_SKINSTATE, 1);
  } else if (ProviderForm) {
    // An MDI form is never marked plain, however simple its section is.
    if (!IsComplexSection() && ProviderForm->FormStyle() != fsMDIForm) SkinState |= kStatePlainColor;
  }
}

// System colours are resolved to RGB first, because hue and saturation work on real channel
// values. Hue is shifted before saturation, and a zero skips its step.
static TColor Shifted(TColor c, int32_t hue, int32_t sat) {
  uint32_t v = static_cast<uint32_t>(ColorToRGB(c));
  if (hue != 0) v = ShiftHueColor(hue, v);
  if (sat != 0) v = SaturateColor(v, sat);
  return static_cast<TColor>(v);
}

// Affects skinned edit kinds only; for others it returns before the repaint too. A colour or font
// the user customised is left alone, and a value is set only when it differs.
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

// The cache is marked stale before the readiness test, so a control that cannot paint yet rebuilds
// its picture later. An owner that is loading or being destroyed is left entirely alone.
void TsCommonData::Invalidate() {
  if (OwnerControl) {
    if (OwnerControl->Destroying() || OwnerLoading(OwnerControl)) return;
    BgDirty = true;
    if (!ControlIsReady(OwnerControl)) return;
    if (auto* w = dynamic_cast<TWinControl*>(OwnerControl)) {
      if (w->HandleAllocated())
        RedrawWindow(w->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    } else {
      // A windowless control has no handle to invalidate, so it repaints through its own method.
      OwnerControl->Repaint();
    }
  } else if (ProviderForm) {
    BgDirty = true;
    if (ProviderForm->HandleAllocated())
      RedrawWindow(ProviderForm->Handle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
}

// The flag and the state bit change together. They are not counted: after two BeginUpdate calls a
// single EndUpdate ends the update.
void TsCommonData::BeginUpdate() {
  Updating = true;
  SkinState |= kStateUpdating;
  if (OwnerControl)
    OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_BEGINUPDATE), 0);
  else if (ProviderForm && ProviderForm->HandleAllocated())
    SendAlphaCmd(ProviderForm->Handle(), AC_BEGINUPDATE, 0);
}

void TsCommonData::EndUpdate(bool Repaint) {
  // Cleared before the message goes out, so handlers that ask about the state already see the
  // update as finished.
  Updating = false;
  SkinState &= static_cast<uint16_t>(~kStateUpdating);
  if (OwnerControl)
    OwnerControl->Perform(SM_ALPHACMD, AlphaWParam(AC_ENDUPDATE), 0);
  else if (ProviderForm && ProviderForm->HandleAllocated())
    SendAlphaCmd(ProviderForm->Handle(), AC_ENDUPDATE, 0);
  if (Repaint) Invalidate();
}

// Makes the cache a 32-bit bitmap of the control's size; PixelViewOf gives an empty view for other
// formats. Without an owner control the size is left as it is, and the caller has to set it.
void TsCommonData::InitCacheBmp() {
  if (!CacheBmp) CacheBmp = std::make_unique<TBitmap>();
  if (CacheBmp->PixelFormat() != pf32bit) CacheBmp->SetPixelFormat(pf32bit);
  if (!OwnerControl) return;
  // Negative sizes count as 0. The bitmap is resized only when a side differs, so repeated calls
  // are cheap.
  const int w = std::max(OwnerControl->Width(), 0), h = std::max(OwnerControl->Height(), 0);
  if (CacheBmp->Width() != w || CacheBmp->Height() != h) CacheBmp->SetSize(w, h);
}

// ---------------------------------------------------------------- colours

COLORREF TsCommonData::OwnColor() const {
  if (OwnerControl) return ColorToRGB(OwnerControl->Color());
  if (ProviderForm) return ColorToRGB(ProviderForm->Color());
  return ColorToRGB(clBtnFace);
}

// A parent without a window is asked by direct dispatch, so the question can be answered before
// any window exists.
static COLORREF ParentBgColorAnswer(TWinControl* parent) {
  if (parent->HandleAllocated())
    return static_cast<COLORREF>(SendAlphaCmd(parent->Handle(), AC_GETBGCOLOR, 0));
  return static_cast<COLORREF>(parent->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGCOLOR), 0));
}

// Answers AC_GETBGCOLOR with the colour a child sees behind it. Opaque sections give their own
// colour, fully transparent ones the parent's answer, and others a mix; since the parent may
// answer the same way, the question can climb several levels.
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
    // 0xFF00FF stands for no usable colour, and the parent's plain Color takes its place.
    return p == 0xFF00FF ? ColorToRGB(parent->Color()) : ColorToRGB(static_cast<TColor>(p));
  }
  COLORREF p = parent ? ColorToRGB(static_cast<TColor>(ParentBgColorAnswer(parent))) : OwnColor();
  // Dividing by 100.0 keeps the fraction: a transparency of 25 is passed as 0.25, where integer
  // division would give 0.
  return MixColors(p, own, t / 100.0);
}

// Gives the background colour for a state, also for windows without a control object, whose parent
// is then found through Wnd.
COLORREF TsCommonData::GetBgColor(int32_t State, HWND Wnd) const {
  const TsGeneralData* s = Section();
  if (!Skinned() || !s) return OwnColor();
  // Hot values are used only when the section has more than one state; otherwise the normal colour
  // and transparency serve for every state.
  const bool hot = State > 0 && s->States > 1;
  const int32_t t = hot ? s->HotTransparency : s->Transparency;
  const COLORREF own = ColorToRGB(hot ? s->HotColor : s->Color);
  // A custom colour replaces the section's colour only when nothing shows through; transparent
  // sections keep mixing in the parent.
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

// ---------------------------------------------------------------- glow

void TsCommonData::UpdateGlow(bool HideIfShown, HWND Wnd) {
  TsSkinManager* m = GetSkinManager();
  const TsGeneralData* s = Section();
  if (!m || !s || !m->Effects()->GetAllowGlowing() || s->Glow < 1) return;
  RECT r{}, clip{};
  HWND ownerWnd = nullptr;
  if (OwnerControl) {
    // No glow while the button is held down or the mouse is elsewhere. HideIfShown turns the call
    // into a toggle: a glow already showing is hidden and not shown again.
    if (!MouseAbove || (OwnerControl->ControlState() & csLButtonDown) || (HideIfShown && GlowIndex >= 0)) {
      HideGlowWindow(GlowIndex);
      return;
    }
    TCustomForm* form = nullptr;
    for (TWinControl* p = OwnerControl->Parent(); p; p = p->Parent())
      if ((form = dynamic_cast<TCustomForm*>(p))) break;
    if (!form) return;
    // A form placed inside another control passes that parent's window as the owner, a free one
    // its own window.
    ownerWnd = form->Parent() && form->Parent()->HandleAllocated() ? form->Parent()->Handle() : form->Handle();
    // An MDI child's glow belongs to the skinned MDI parent (the window its client lies in).
    if (!form->Parent() && form->FormStyle() == fsMDIChild && form->HandleAllocated())
      if (HWND client = GetParent(form->Handle()))
        if (HWND frame = GetParent(client); frame && AskWindow(frame, AC_QUERYSKINNED)) ownerWnd = frame;
    if (auto* w = dynamic_cast<TWinControl*>(OwnerControl)) {
      if (!w->HandleAllocated()) return;
      GetWindowRect(w->Handle(), &r);
      HDC dc = GetWindowDC(w->Handle());
      // The clip box of a window DC is the visible part, measured from the window's own corner,
      // while r is in screen coordinates.
      GetClipBox(dc, &clip);
      ReleaseDC(w->Handle(), dc);
    } else {
      TWinControl* parent = OwnerControl->Parent();
      // The parent cannot be null here, because the climb that found the form started at it.
      if (!parent->HandleAllocated()) return;
      POINT tl = OwnerControl->ClientToScreen(POINT{0, 0});
      r = RECT{tl.x, tl.y, tl.x + OwnerControl->Width(), tl.y + OwnerControl->Height()};
      RECT pc{};
      HDC dc = GetDC(parent->Handle());
      GetClipBox(dc, &pc);
      ReleaseDC(parent->Handle(), dc);
      const int L = OwnerControl->Left(), T = OwnerControl->Top(), W = OwnerControl->Width(), H = OwnerControl->Height();
      // A windowless control has no clip box of its own, so the visible part is worked out from
      // the parent's, in the control's coordinates. With Left -5, width 100 and a parent clip
      // ending at 80, it runs from 5 to 80 + 5 = 85.
      clip.left = L < 0 ? -L : 0;
      clip.top = T < 0 ? -T : 0;
      clip.right = L + W > pc.right ? pc.right - L : W;
      clip.bottom = T + H > pc.bottom ? pc.bottom - T : H;
    }
  } else if (Wnd) {
    // With only a window handle there is no hover state to test; the caller decides when a glow is
    // due.
    GetWindowRect(Wnd, &r);
    HDC dc = GetWindowDC(Wnd);
    GetClipBox(dc, &clip);
    ReleaseDC(Wnd, dc);
    ownerWnd = GetTopLevelWindow(Wnd);
  } else {
    return;
  }
  // One glow per control: the one shown before (an earlier hover, another state) goes.
  HideGlowWindow(GlowIndex);
  // Without a Show hook GlowIndex stays -1, just as if no glow had been asked for.
  if (GlowHooks().Show)
    GlowIndex = GlowHooks().Show(r, clip, skinSection_, m, ownerWnd, 255, s->GlowMargin, "GLOW");
}

// ---------------------------------------------------------------- parent index

int32_t GetParentSkinIndex(TControl* Control, int32_t Default, TsSkinManager* Manager) {
  // A form without a parent ends the climb: there is nobody to ask.
  if (!Control || !Control->Parent()) return Default;
  TWinControl* parent = Control->Parent();
  // The record lives on this stack frame and is filled during the call, so the command must be
  // sent or dispatched directly, never posted.
  TacSectionInfo info;
  info.SectionIndex = -1;
  if (parent->HandleAllocated())
    SendAlphaCmd(parent->Handle(), AC_GETSKININDEX, reinterpret_cast<LPARAM>(&info));
  else
    parent->Perform(SM_ALPHACMD, AlphaWParam(AC_GETSKININDEX), reinterpret_cast<LPARAM>(&info));
  TsSkinManager* m = Manager ? Manager : DefaultManager;
  if (info.SectionIndex < 0 || !m || !m->Tables().IsValidSkinIndex(info.SectionIndex)) return Default;
  const TsGeneralData& s = m->Tables().Sections()[static_cast<size_t>(info.SectionIndex)];
  // A parent more than half transparent mostly shows what lies behind it, so the search goes one
  // level up: 60 climbs on, 50 stops here. It also stops at a parent without a parent of its own.
  if (s.Transparency > 50 && parent->Parent()) return GetParentSkinIndex(parent, Default, Manager);
  // The index counts only when the section hands its font on to children; otherwise the caller's
  // default stands.
  return s.GiveOwnFont ? info.SectionIndex : Default;
}

// ---------------------------------------------------------------- messages

bool HandleAlphaCmd(TMessage& Message, TsCommonData* SkinData) {
  // True means the command has been dealt with here; false lets the caller go on with its own
  // handling, which is how notices such as a new skin return.
  if (!SkinData || Message.Msg != SM_ALPHACMD) return false;
  const uint16_t cmd = AlphaSubCommand(Message);
  TsCommonData& d = *SkinData;
  // Skin changes carry their manager in LParam. Comparing it here, before any case may drop the
  // manager, keeps another manager's changes from touching this control.
  const bool own = Message.LParam == reinterpret_cast<LPARAM>(d.GetSkinManager());
  const bool lowOne = LOWORD(Message.WParam) == 1;
  switch (cmd) {
    case AC_NEWSKIN:
      if (own) {
        // The indexes come first, since the state is worked out from the section they point to.
        d.UpdateIndexes();
        d.UpdateSkinState(false);
      }
      return false;
    case AC_SKINREMOVED:
      if (own) {
        HideGlowWindow(d.GlowIndex);  // no glow outlives the skin that drew it
        // A manager being destroyed must not stay referenced. The indexes are cleared right after,
        // because they belonged to its tables.
        if (d.SkinManager() && d.SkinManager()->Destroying()) d.ForgetSkinManager();
        d.SectionIndex = d.BorderMaskIndex = d.TextureIndex = d.HotTextureIndex = -1;
        // Holds back painting until AC_REFRESH clears the flag once a skin is there again.
        d.Updating = true;
        if (d.CacheBmp) d.CacheBmp->SetSize(0, 0);  // a control may have no cache yet
        // An edit took its colours from the skin in ApplyColours, so they go back to the system's
        // window colours unless the user customised them.
        if (auto* edit = dynamic_cast<TCustomEdit*>(d.OwnerControl)) {
          if (!d.CustomColor()) edit->SetColor(clWindow);
          if (!d.CustomFont()) edit->Font()->SetColor(clWindowText);
          if (edit->HandleAllocated()) RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        } else if (auto* w = dynamic_cast<TWinControl*>(d.OwnerControl)) {
          for (int i = 0; i < w->ControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(w->Controls(i))) label->Font()->SetColor(clWindowText);
        }
      }
      return false;
    case AC_REFRESH:
      if (own) {
        d.BgDirty = true;
        d.Updating = false;
        // Runs after Updating is cleared, because it may ask for a repaint at once.
        d.ApplyColours(true);
        d.UpdateSkinState(false);
      }
      return false;
    case AC_QUERYSKINNED:
      Message.Result = 1;
      return true;
    case AC_SETUPDATING:
      d.Updating = lowOne;
      return false;
    case AC_SETPAINTURGENT:
      d.PaintUrgent = lowOne;
      return false;
    case AC_QUERYPREPARING:
      // A stale picture counts as preparing too, so children that show this background wait until
      // it has been rebuilt.
      Message.Result = (d.BgDirty || d.Updating) ? 1 : 0;
      return true;
    case AC_QUERYPARTLYCOVERED:
      Message.Result = d.PartlyCovered ? 1 : 0;
      return true;
    case AC_SETSECTION:
      // The record belongs to the sender; SetSkinSection copies the name, so nothing of it is kept
      // after the call.
      if (Message.LParam) d.SetSkinSection(reinterpret_cast<TacSectionInfo*>(Message.LParam)->SectionName);
      return false;
    case AC_INVALIDATECACHE:
      d.BgDirty = true;
      return false;
    case AC_QUERYPOSDEPENDENT: {
      const TsGeneralData* s = d.Section();
      if (d.SectionIndex < 0 || !s) return false;
      LRESULT answer;
      TWinControl* parent = d.OwnerControl ? d.OwnerControl->Parent() : nullptr;
      // A fully transparent control depends on position only if its parent does. Any other one
      // does so through its own gradient or picture, or when it must repaint on moving.
      if (s->Transparency == 100 && parent)
        answer = parent->HandleAllocated() && AskControl(parent, AC_QUERYPOSDEPENDENT) ? 1 : 0;
      else
        answer = (s->GradientPercent + s->ImagePercent > 0 || d.RepaintOnMove()) ? 1 : 0;
      Message.LParam = answer;
      Message.Result = answer;
      return true;
    }
    case AC_BGCHANGED: {
      const bool m = d.RepaintOnMove();
      // The flag is only raised, never lowered, so a picture already stale stays so.
      d.BgDirty = d.BgDirty || m;
      if (auto* w = dynamic_cast<TWinControl*>(d.OwnerControl)) {
        if (lowOne && w->HandleAllocated())
          RedrawWindow(w->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_ALLCHILDREN);
        // The children are told so that their cached pictures turn stale too; redrawing their
        // windows alone would show the old background again.
        if (m)
          for (int i = 0; i < w->ControlCount(); ++i)
            if (!w->Controls(i)->Destroying()) SendAlphaCmdToControl(w->Controls(i), AC_BGCHANGED, 0);
      }
      return false;
    }
    case AC_GETBGCOLOR:
      if (!d.OwnerControl) return false;
      Message.Result = static_cast<LRESULT>(d.BgColorAnswer());
      return true;
    case AC_SETPARTLYCOVERED:
      d.PartlyCovered = true;
      return false;
    case AC_GETSKININDEX:
      if (Message.LParam) reinterpret_cast<TacSectionInfo*>(Message.LParam)->SectionIndex = d.SectionIndex;
      return true;
    case AC_GETBGINFO:
      if (Message.LParam) d.FillBgRequest(*reinterpret_cast<TacBgRequest*>(Message.LParam), 0, nullptr);
      return true;
    case AC_SKINSTATE:
      // LParam 1 orders a recalculation down the tree and any other value asks for the current
      // bits.
      if (Message.LParam == 1)
        d.UpdateSkinState(true);
      else
        Message.Result = d.SkinState;
      return true;
    case AC_PRINTDC:
      // A device context switches printing on, and a null one switches it off and clears
      // PrintingDC as well.
      if (Message.LParam)
        d.SkinState |= kStatePrinting;
      else
        d.SkinState &= static_cast<uint16_t>(~kStatePrinting);
      d.PrintingDC = reinterpret_cast<HDC>(Message.LParam);
      return true;
    case AC_GETAPPLICATION:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return false;
    default:
      return false;
  }
}

bool CommonWndProc(TMessage& Message, TsCommonData* SkinData) {
  if (!SkinData) return false;
  TsCommonData& d = *SkinData;
  TControl* owner = d.OwnerControl;
  auto* win = dynamic_cast<TWinControl*>(owner);
  // Only the command message can return true. Every other message is merely observed and returns
  // false, so the control's normal handling still takes place.
  if (Message.Msg == SM_ALPHACMD) return HandleAlphaCmd(Message, SkinData);
  switch (Message.Msg) {
    case WM_MOVE:
      if (d.RepaintOnMove()) {
        d.BgDirty = true;
        // Provider and adapter owners have no control to tell.
        if (owner) owner->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0);
        // The glow was placed at the old screen position, so it goes instead of being left behind.
        HideGlowWindow(d.GlowIndex);
      }
      break;
    case WM_SIZE:
      if (d.Skinned()) {
        d.BgDirty = true;
        const TsGeneralData* s = d.Section();
        // A gradient is stretched over the new size, so the background behind the children changes
        // even where they stay put.
        if (win && s && s->GradientPercent > 0)
          for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* c = win->Controls(i);
            constexpr uint32_t akRight = 4, akBottom = 8;
            // Children anchored right or bottom move or grow with the parent and get messages of
            // their own; only the others have to be told here.
            if (!c->Destroying() && (c->Anchors() & (akRight | akBottom)) == 0)
              c->Perform(SM_ALPHACMD, AlphaWParam(AC_BGCHANGED, 1), 0);
          }
        HideGlowWindow(d.GlowIndex);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes are tracked only for windowed controls that can take the focus and are tab
      // stops.
      if (win && win->CanFocus() && win->TabStop()) {
        d.BgDirty = true;
        d.Focused = Message.Msg == WM_SETFOCUS;
        const TsGeneralData* s = d.Section();
        // Gaining the focus repaints a skinned edit with a focused state; losing it repaints
        // every visible edit, so that no focused look stays behind.
        const bool redraw = Message.Msg == WM_SETFOCUS
                                ? d.Skinned() && IsEditKind(d.KindCode) && s && s->States > 1
                                : IsEditKind(d.KindCode) && win->Visible();
        if (redraw && win->HandleAllocated()) RedrawWindow(win->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      }
      break;
    case WM_CONTEXTMENU:
      // The control's popup menu is made to follow the current skin before it opens.
      if (owner && owner->PopupMenu())
        if (TsSkinManager* m = d.GetSkinManager(); m && m->MenuEngine())
          m->MenuEngine()->SetPopupSkinned(owner->PopupMenu(), m->Active() && m->SkinReady() && m->SkinnedPopups());
      break;
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
      // Both flags are dropped so that no hover or focus look survives a change of the enabled
      // state; later messages set them again.
      d.MouseAbove = false;
      d.Focused = false;
      if (owner && !owner->Enabled()) HideGlowWindow(d.GlowIndex);
      break;
    case WM_PARENTNOTIFY:
      if (win && LOWORD(Message.WParam) == WM_CREATE) SendChildAdded(win);
      break;
    case CM_VISIBLECHANGED:
      if (d.CacheBmp) {
        // Hiding frees the cache's pixels. Showing marks the picture stale, so it is rebuilt
        // before it is used again.
        if (Message.WParam == 0) {
          d.CacheBmp->SetSize(0, 0);
        } else {
          d.Updating = false;
          d.BgDirty = true;
        }
      }
      break;
    case CM_MOUSEENTER:
      if (d.Skinned()) {
        if (win && DefaultManager) {
          // Entering this control means the mouse has left its other children, so speed buttons
          // still marked as hovered get a leave message. The child named in LParam is skipped and
          // keeps its state.
          for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* c = win->Controls(i);
            if (reinterpret_cast<LPARAM>(c) == Message.LParam) continue;
            if (auto* sc = dynamic_cast<IacSkinnedControl*>(c))
              if (TsCommonData* cd = sc->SkinData(); cd && cd->KindCode == kKindSpeedButton && cd->MouseAbove)
                c->Perform(CM_MOUSELEAVE, 0, 0);
          }
          if (!IsContainerKind(d.KindCode)) d.MouseAbove = true;
          if (win->HandleAllocated()) DefaultManager->SetHotWindow(win->Handle());
          // Kinds 92 to 94 are left out here and in the leave branch; the two tests must stay
          // alike, or a glow would be started that leaving does not clear.
          if (!IsNoGlowKind(d.KindCode) && (d.KindCode < 92 || d.KindCode > 94)) d.UpdateGlow(false, nullptr);
          const TsGeneralData* s = d.Section();
          if (IsEditKind(d.KindCode) && s && s->States > 1) {
            d.BgDirty = true;
            // The frame message is sent directly, so the border shows the hot state at once
            // instead of with the next repaint.
            if (win->HandleAllocated()) SendMessage(win->Handle(), WM_NCPAINT, 0, 0);
          }
        } else if (!IsContainerKind(d.KindCode)) {
          // Reached by windowless controls, and by windowed ones while there is no default
          // manager: only the flag is set.
          d.MouseAbove = true;
        }
      }
      break;
    case CM_MOUSELEAVE:
      if (d.Skinned()) {
        if (!IsContainerKind(d.KindCode)) d.MouseAbove = false;
        if (!IsNoGlowKind(d.KindCode) && (d.KindCode < 92 || d.KindCode > 94)) {
          HideAllGlowWindows();
          // Hiding all glows does not reset this object's index, so it is done by hand.
          d.GlowIndex = -1;
        }
        if (win && win->Visible() && IsEditKind(d.KindCode)) {
          d.BgDirty = true;
          if (win->HandleAllocated()) SendMessage(win->Handle(), WM_NCPAINT, 0, 0);
        }
      }
      break;
    default:
      break;
  }
  return false;
}

// ---------------------------------------------------------------- cache copy

void CopyCacheExcludingControls(TWinControl* Parent, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect,
                                HDC DC, bool Update, int32_t OffsetX, int32_t OffsetY) {
  // Copies part of the cached picture to DC while leaving out the areas that children paint
  // themselves, which avoids flicker. SrcPos is the point in the cache that lands on the top left
  // corner of DstRect.
  if (!SkinData || !SkinData->CacheBmp || !Parent) return;
  if (Update) CopyParentIntoCacheCorners(SkinData);
  // The clip region is narrowed child by child below; the saved state gives the caller its own
  // region back.
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, DstRect.left, DstRect.top, DstRect.right, DstRect.bottom);
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    RECT b = c->BoundsRect(), x{};
    OffsetRect(&b, OffsetX, OffsetY);
    if (!IntersectRect(&x, &b, &DstRect)) continue;
    const bool graphic = dynamic_cast<TGraphicControl*>(c) != nullptr;
    const bool designing = (c->ComponentState() & csDesigning) != 0;
    // Windowless, opaque and design-time children are cut out. A windowed child without csOpaque
    // is not, so the parent's picture is also copied where it lies.
    if (graphic || designing || (c->ControlStyle() & csOpaque)) ExcludeClipRect(DC, b.left, b.top, b.right, b.bottom);
  }
  BitBlt(DC, DstRect.left, DstRect.top, DstRect.right - DstRect.left, DstRect.bottom - DstRect.top,
         SkinData->CacheBmp->Canvas()->Handle(), SrcPos.x, SrcPos.y, SRCCOPY);
  RestoreDC(DC, saved);
}

void CopyCacheExcludingWindows(HWND Wnd, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect, HDC DC,
                               bool Update, int32_t OffsetX, int32_t OffsetY) {
  // The same copy for a window without control objects: children are found through the system's
  // window list and judged by their style bits.
  if (!SkinData || !SkinData->CacheBmp) return;
  if (Update) CopyParentIntoCacheCorners(SkinData);
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, DstRect.left, DstRect.top, DstRect.right, DstRect.bottom);
  RECT wr{};
  GetWindowRect(Wnd, &wr);
  for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT cr{};
    GetWindowRect(child, &cr);
    // Screen positions become positions inside Wnd, and the offset is subtracted here, not added
    // as in the control version. A child at 130 in a window at 100 with an offset of 10 lands at
    // 130 - 100 - 10 = 20.
    OffsetRect(&cr, -wr.left - OffsetX, -wr.top - OffsetY);
    const LONG style = GetWindowLong(child, GWL_STYLE);
    const LONG ex = GetWindowLong(child, GWL_EXSTYLE);
    // The value 7 in the low style bits is BS_GROUPBOX. Such a child paints only its caption and
    // frame, so just those strips are cut out and the parent's picture fills the inside.
    const bool groupBox = (style & 7) == 7 && (ex & WS_EX_CLIENTEDGE) == 0;
    if (groupBox) {
      if (!DefaultManager) continue;  // nothing is known of its frame: keep the parent picture
      const int caption = static_cast<int>(SendAlphaCmd(child, AC_GETCONTAINERINFO, 0));
      TsSkinManager* m = DefaultManager;
      const int idx = m->GetSkinIndex("GROUPBOX");
      // The widths stay 0 when the skin has no group box section or border mask; the side and
      // bottom strips are then empty and only the caption is left out.
      int wl = 0, wr2 = 0, wb = 0;
      if (m->Tables().IsValidSkinIndex(idx)) {
        const int mask = m->Tables().Sections()[static_cast<size_t>(idx)].BorderMaskIndex;
        if (m->Tables().IsValidImgIndex(mask)) {
          const TsMaskData& b = m->Tables().Masks()[static_cast<size_t>(mask)];
          wl = b.WL;
          wr2 = b.WR;
          wb = b.WB;
        }
      }
      ExcludeClipRect(DC, cr.left, cr.top, cr.right, cr.top + caption);
      ExcludeClipRect(DC, cr.left, cr.top, cr.left + wl, cr.bottom);
      ExcludeClipRect(DC, cr.right - wr2, cr.top, cr.right, cr.bottom);
      ExcludeClipRect(DC, cr.left, cr.bottom - wb, cr.right, cr.bottom);
    } else {
      ExcludeClipRect(DC, cr.left, cr.top, cr.right, cr.bottom);
    }
  }
  BitBlt(DC, DstRect.left, DstRect.top, DstRect.right - DstRect.left, DstRect.bottom - DstRect.top,
         SkinData->CacheBmp->Canvas()->Handle(), SrcPos.x, SrcPos.y, SRCCOPY);
  RestoreDC(DC, saved);
}

}  // namespace qv::skin
