// The skinned check box. Box and caption are painted into a 32-bit cache bitmap over the
// parent's background; the box comes from the skin's global box images, the control's own
// glyph bitmaps or an image list. While skinned the box handles mouse and keyboard itself and
// toggles on release; ReadOnly blocks toggling. The state lives where the plain check box
// keeps it and the system button always holds the same check state.
#pragma once
#include <windows.h>

#include <memory>

#include "core/skin_records.h"
#include "core/skin_types.h"
#include "gdi/common_data/common_data.h"
#include "gdi/timers/fade_timer.h"
#include "gdi/common_data/kept_cache.h"
#include "gui/buttons/check_box.h"
#include "gui/graphics/image_list.h"

namespace qv::skin {

class TsCheckBox : public TCustomCheckBox, public IacSkinnedControl {
  QV_CLASS(TsCheckBox)
 public:
  explicit TsCheckBox(TComponent* AOwner);
  ~TsCheckBox() override;
  void AfterConstruction() override;
  void Loaded() override;

  TsCommonData* SkinData() override { return skinData_.get(); }
  // The plain skin data (no cache bitmap until the first paint makes one).
  TsCommonData* StoredSkinData() const { return skinData_.get(); }

  // ---- published
  TacAnimatEvents AnimatEvents() const { return animatEvents_; }
  void SetAnimatEvents(TacAnimatEvents Value) { animatEvents_ = Value; }
  TsDisabledKind DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TsDisabledKind Value);
  TBitmap* GlyphChecked() const { return glyphChecked_.get(); }
  void SetGlyphChecked(TBitmap* Value);
  TBitmap* GlyphUnChecked() const { return glyphUnChecked_.get(); }
  void SetGlyphUnChecked(TBitmap* Value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  int ImgChecked() const { return imgChecked_; }
  void SetImgChecked(int Value);
  int ImgUnchecked() const { return imgUnchecked_; }
  void SetImgUnchecked(int Value);
  int Margin() const { return margin_; }
  void SetMargin(int Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool Value);
  int TextIndent() const { return textIndent_; }
  void SetTextIndent(int Value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);

  // User input cannot change the state.
  virtual bool IsReadOnly() { return readOnly_; }
  // Ignored while the layout is read (the stored State decides).
  void SetChecked(bool Value) override;

  // ---- state
  TsFadeTimer* FadeTimer = nullptr;
  bool Pressed() const { return pressed_; }
  // Alignment, swapped for right-to-left reading: taRightJustify puts the box at the left.
  TAlignment ControlsAlignment() const;
  // Where the box goes (the caption is laid out beside it).
  RECT GlyphRect();
  // Paints the parent's background, the section, caption and box into the cache bitmap.
  void RebuildCache();
  // How often the section, caption and box were painted into the cache (tests: a paint
  // with nothing changed paints none).
  int CacheBuilds() const { return cacheBuilds_; }
  void PaintToDC(HDC DC);

  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  // BgDirty, the platform's handling, Repaint.
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

 private:
  enum TGlyphMode { gmSkin, gmOwn, gmImages };
  TGlyphMode GlyphMode() const;
  TBitmap* CurrentGlyph() const { return Checked() ? glyphChecked_.get() : glyphUnChecked_.get(); }
  // Size of the box in the current mode (16 x 16 without a source of its own).
  SIZE GlyphSize() const;
  // The skin's box image for State, or nil.
  const TsMaskData* SkinBoxImage(TCheckBoxState State) const;
  RECT PlaceGlyph(SIZE Size) const;
  bool Hot() const;
  int FrameIndex(int Frames) const;
  void PaintCaption();
  void PaintGlyph();
  void DrawGlyphFrame(TBitmap* Source, SIZE Size);
  void ToggleOnRelease();
  void FocusWithoutClick();
  void PaintMessage(TMessage& Message);
  bool HandleAlphaCmd(TMessage& Message);
  void SkinnedWndProc(TMessage& Message);
  void UnskinnedWndProc(TMessage& Message);
  template <class Op>
  void WithoutSystemDrawing(Op&& op);
  void GlyphChanged();
  // RebuildCache; with MayKeep (a paint) the picture the last paint built is copied back
  // when nothing it is built from changed, the parent's pixels under the box included.
  void BuildCache(bool MayKeep);
  void GatherCacheInputs(const TacBgRequest& Request, const TacBgSource& Bg);

  std::unique_ptr<TsCommonData> skinData_;
  TacAnimatEvents animatEvents_ = SetOf(aeGlobalDef);
  TsDisabledKind disabledKind_ = SetOf(dkBlended);
  std::unique_ptr<TBitmap> glyphChecked_;
  std::unique_ptr<TBitmap> glyphUnChecked_;
  TCustomImageList* images_ = nullptr;
  int imgChecked_ = 0;
  int imgUnchecked_ = 0;
  int margin_ = 2;
  bool readOnly_ = false;
  bool showFocus_ = true;
  int textIndent_ = 0;
  bool wordWrap_ = false;
  bool pressed_ = false;
  TacKeptCache kept_;  // the cache as the last paint built it, and what from
  int cacheBuilds_ = 0;
};

void RegisterSkinnedCheckBoxClasses();

}  // namespace qv::skin
