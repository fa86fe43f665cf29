// The skin data object that every skinned control, form provider and adapter item owns: its
// skin section and the indexes into the manager's tables, the 32-bit cache bitmap, the paint
// flags, and the standard answers to the command message (CommonWndProc, HandleAlphaCmd).
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/skin_records.h"
#include "gui/controls/controls.h"
#include "gui/forms/forms.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

class TsSkinManager;
struct TacBgRequest;
struct TacBgSource;

// Kind codes that the owners give their skin data.
enum : int32_t {
  kKindEdit = 3,           // edit and combo box
  kKindCheckBox = 32,
  kKindSpeedButton = 92,
  kKindButton = 93,
  kKindBitBtn = 94,
  kKindSkinProvider = 224,
  kKindAdapterItem = 227,
};

// The section a kind takes when none is set; empty for kinds without one (they take the
// owner's class name).
std::string DefaultSectionForKind(int32_t KindCode);
bool IsContainerKind(int32_t KindCode);  // never hovered, never active by hover
bool IsNoGlowKind(int32_t KindCode);     // no glow on hover from the shared handler
// The shared handler shows the glow when the mouse comes and hides it when it leaves: not for
// the kinds without one, nor for the buttons (92 to 94), whose fade shows their glow.
bool GlowsOnHover(int32_t KindCode);
bool IsEditKind(int32_t KindCode);       // skin colours applied to the owner

// SkinState bits.
enum : uint16_t {
  kStatePlainColor = 0x1,
  kStatePrinting = 0x200,
  kStateMenuPending = 0x400,
  kStateUpdating = 0x800,  // between BeginUpdate and EndUpdate (whatever let the hold go)
};
// Why a control holds its paint back (TsCommonData::Hold). Whoever lets a hold go lets
// every reason go at once: a reason says who held, not how long the hold lasts.
enum TacHold : uint8_t {
  kHoldUpdate = 0x1,     // BeginUpdate
  kHoldParent = 0x2,     // its parent prepares: held until the parent says it has painted
  kHoldResize = 0x4,     // a provider's form is being sized
  kHoldShow = 0x8,       // a provider's form waits for its show effect
  kHoldUnpainted = 0x10, // a form or dialog whose frame has not been painted yet
  kHoldRestyle = 0x20,   // an adapted window's skin settings are being applied
  kHoldNoSkin = 0x40,    // the skin was removed
  kHoldMenu = 0x80,      // a provider's system menu is dropped for a close
};
// How a control tells that it waited for its parent's paint (TakeParentPainted): by its
// hold alone, or by Preparing() (its hold, or a parent that still prepares).
enum class TacWaitTest { Held, Preparing };
// What the parent's "painted" means to the control (TakeParentPainted).
enum class TacParentPainted {
  NotWaiting,    // it did not wait: nothing changed
  StillWaiting,  // asked again, the parent still prepares: held for the parent
  Ready,         // the hold is let go: the control paints now
};
// BgKind bits.
enum : uint16_t { kBgWidth = 0x1, kBgHeight = 0x2, kBgImage = 0x4 };

// The glow windows come later; until then these hooks are empty and nothing glows.
struct TacGlowHooks {
  // Shows a glow around Rect (screen), clipped by Clip (owner coordinates); returns its index.
  int (*Show)(const RECT& Rect, const RECT& Clip, const std::string& Section, TsSkinManager* Manager,
              HWND OwnerWnd, uint8_t Alpha, int32_t Margin, const char* PropertyName) = nullptr;
  void (*Hide)(int Index) = nullptr;
  void (*HideAll)() = nullptr;
};
TacGlowHooks& GlowHooks();
void HideGlowWindow(int& Index);  // hides when Index >= 0; Index becomes -1
void HideAllGlowWindows();

class TsCommonData;
// Implemented by the skinned controls so that shared code can reach their skin data.
class IacSkinnedControl {
 public:
  virtual ~IacSkinnedControl() = default;
  virtual TsCommonData* SkinData() = 0;
};

class TsCommonData : public TPersistent {
  QV_CLASS(TsCommonData)
 public:
  TsCommonData(TPersistent* AOwner, bool CreateCacheBmp);
  ~TsCommonData() override;

  // ---- published
  std::string SkinSection() const { return skinSection_; }
  const std::string& SkinSectionRef() const { return skinSection_; }
  void SetSkinSection(const std::string& Value);
  bool CustomFont() const { return customFont_; }
  void SetCustomFont(bool Value);
  bool CustomColor() const { return customColor_; }
  void SetCustomColor(bool Value);
  int32_t HUEOffset() const { return hueOffset_; }
  void SetHUEOffset(int32_t Value);
  int32_t Saturation() const { return saturation_; }
  void SetSaturation(int32_t Value);
  TsSkinManager* SkinManager() const { return skinManager_; }  // nil = the default manager
  void SetSkinManager(TsSkinManager* Value);
  // Drops the own manager without any message (it is going away).
  void ForgetSkinManager() { skinManager_ = nullptr; }

  // ---- state
  int32_t GlowIndex = -1;
  int32_t BorderMaskIndex = -1;
  int32_t SectionIndex = -1;
  int32_t TextureIndex = -1;
  int32_t HotTextureIndex = -1;
  bool PaintUrgent = false;
  bool BgDirty = true;
  bool PartlyCovered = true;
  TControl* OwnerControl = nullptr;
  TPersistent* OwnerObject = nullptr;
  std::unique_ptr<TBitmap> CacheBmp;
  int32_t KindCode = 0;
  bool Focused = false;
  bool MouseAbove = false;
  uint16_t SkinState = 0;
  uint16_t BgKind = 0;
  HDC PrintingDC = nullptr;
  // The form of a provider owner (set by the provider); nil for other owners.
  TCustomForm* ProviderForm = nullptr;

  // ---- queries
  TsSkinManager* GetSkinManager() const;
  // The section of SectionIndex in the manager's tables, or nil.
  const TsGeneralData* Section() const;
  bool Skinned(bool CheckActive = false) const;
  bool ControlIsActive() const;
  bool ComplexBackground() const;
  bool Preparing() const;
  bool RepaintOnMove() const;
  bool IsComplexSection() const;

  // ---- updates
  void Loaded();
  void SetDefaultSection();
  // ---- holding the paint back: a held control does not paint its cache and answers
  // "preparing" to its children.
  bool HeldBack() const { return holds_ != 0; }
  // Between BeginUpdate and EndUpdate, whatever has let the hold go meanwhile.
  bool InUpdate() const { return (SkinState & kStateUpdating) != 0; }
  bool HeldFor(TacHold Reason) const { return (holds_ & Reason) != 0; }
  void Hold(TacHold Reason) { holds_ |= Reason; }
  void ReleaseHold() { holds_ = 0; }  // every reason
  // Hold(Reason) when Value, else ReleaseHold().
  void SetHeld(TacHold Reason, bool Value) { Value ? Hold(Reason) : ReleaseHold(); }
  // Before a paint: held for the parent while Preparing(), let go otherwise; True = held,
  // the paint waits.
  bool HoldWhilePreparing() {
    SetHeld(kHoldParent, Preparing());
    return HeldBack();
  }
  // The one answer to the parent's "painted" (AC_PARENTPAINTED): nothing when the control
  // did not wait by Test; else its hold is let go, and with ReAsk it asks again and stays
  // held while the parent still prepares (asked with the hold still set, the data would
  // report "preparing" because of the hold alone and wait for ever). The caller repaints
  // on Ready.
  TacParentPainted TakeParentPainted(TacWaitTest Test, bool ReAsk);
  // Before a paint of Control: marks the background dirty when the parent says the control
  // is partly covered, or when it lay partly outside its parent at the last paint and
  // CoveredRebuilds (without it such a control asks no one), then notes whether it now lies
  // partly outside its parent's client area.
  void RefreshCovered(TControl* Control, bool CoveredRebuilds);
  void UpdateIndexes();
  void UpdateBgKind();
  void UpdateSkinState(bool WithChildren);
  void ApplyColours(bool Repaint);
  void Invalidate();
  void BeginUpdate();
  void EndUpdate(bool Repaint);
  // Makes the cache when missing (32-bit, device-independent) and sizes it to the owner.
  void InitCacheBmp();
  // Makes the cache a 32-bit bitmap of W x H (a negative size counts as 0) unless it already
  // is one. True when it was made or resized: its pixels are then new (white, alpha 0).
  bool SizeCacheBmp(int32_t W, int32_t H);

  // ---- background answers
  void FillBgRequest(TacBgRequest& Request, int32_t State, HWND Wnd);
  COLORREF GetBgColor(int32_t State, HWND Wnd) const;
  void GetParentBgSource(TacBgSource& Source);
  // The answer to AC_GETBGCOLOR, as an RGB value.
  COLORREF BgColorAnswer() const;

  // ---- glow
  void UpdateGlow(bool HideIfShown, HWND Wnd);

 private:
  TCustomForm* OwnerForm() const;  // a provider owner's form
  COLORREF OwnColor() const;
  void ResetIndexes();

  std::string skinSection_;
  uint8_t holds_ = 0;  // TacHold bits
  bool customFont_ = false;
  bool customColor_ = false;
  int32_t hueOffset_ = 0;
  int32_t saturation_ = 0;
  TsSkinManager* skinManager_ = nullptr;
};

// The controls' skin data (publishes HUEOffset and Saturation); nothing else differs.
class TsCtrlSkinData : public TsCommonData {
  QV_CLASS(TsCtrlSkinData)
 public:
  using TsCommonData::TsCommonData;
};

// The section whose font colours a child uses: its parent's when that gives its own font,
// looking past parents that are mostly transparent; Default otherwise.
int32_t GetParentSkinIndex(TControl* Control, int32_t Default, TsSkinManager* Manager);

// The owner's window procedures call this first; True = handled, the owner stops.
bool CommonWndProc(TMessage& Message, TsCommonData* SkinData);
// The standard command-message handler; True = handled.
bool HandleAlphaCmd(TMessage& Message, TsCommonData* SkinData);

// The DC of SkinData's cache (in the window's own coordinates); nil without a cache.
HDC CacheDC(const TsCommonData* SkinData);
// Copies the border strips of width BorderWidth of the control's cache (from its top left)
// into DC over Width x Height; nothing without a cache.
void CopyCacheBorder(HDC DC, const TsCommonData* SkinData, int32_t Width, int32_t Height, int32_t BorderWidth);
// Copies SkinData's cache into DC without painting over child controls (windowless, opaque
// or designed children are clipped out, shifted by the offset).
void CopyCacheExcludingControls(TWinControl* Parent, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect,
                                HDC DC, bool Update, int32_t OffsetX, int32_t OffsetY);
// The same over the child windows of Wnd; group boxes keep only their frame clipped out.
void CopyCacheExcludingWindows(HWND Wnd, TsCommonData* SkinData, POINT SrcPos, const RECT& DstRect, HDC DC,
                               bool Update, int32_t OffsetX, int32_t OffsetY);

// The parent's picture put into the holes of the cache's border corners, compared with the
// border image's frame of State.
void CopyParentIntoCacheCorners(TsCommonData* SkinData, int32_t State = 0);

}  // namespace qv::skin
