// The options a form's designer adds to the skinned title bar: user title buttons drawn to
// the left of the caption buttons, a picture replacing the form's icon, and a second text
// after the caption. The provider's title code lays them out, paints and hit-tests them.
#pragma once
#include <memory>
#include <string>

#include "classes/collection.h"
#include "forms/frame/frame_geometry.h"
#include "gui/controls/controls.h"
#include "gui/graphics/graphics.h"

namespace qv::skin {

// What the title options ask of the provider that owns them.
class IacTitleHost {
 public:
  virtual ~IacTitleHost() = default;
  // Repaints the whole non-client area.
  virtual void RepaintNonClient() = 0;
  // The owner is being read from its stored layout.
  virtual bool LoadingLayout() const = 0;
};

class TsTitleButton : public TCollectionItem {
  QV_CLASS(TsTitleButton)
 public:
  explicit TsTitleButton(TCollection* Collection);
  ~TsTitleButton() override;
  // Copies every option but Visible.
  void AssignTo(TPersistent* Dest) override;
  std::string DisplayName() const override { return name_; }

  bool UseSkinData() const { return useSkinData_; }
  void SetUseSkinData(bool v) { useSkinData_ = v; }
  std::string Name() const { return name_; }
  void SetName(const std::string& v) {
    if (v != name_) name_ = v;
  }
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }
  std::string Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  TMouseEvent OnMouseUp;
  TMouseEvent OnMouseDown;

  // The button's visual state, rectangle, image, glow animation and hit code.
  TacCaptionButtonState State;
  // The hint window shown while the button is hot (owned; made by the title code).
  std::unique_ptr<TObject> HintWindow;

  // The provider's dispatch of the mouse events (each only when assigned).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

 private:
  void GlyphChanged(TObject* Sender);
  IacTitleHost* Host() const;

  bool useSkinData_ = true;
  std::string name_;
  std::unique_ptr<TBitmap> glyph_;
  bool enabled_ = true;
  std::string hint_;
  bool visible_ = true;
};

class TsTitleButtons : public TCollection {
  QV_CLASS(TsTitleButtons)
 public:
  // Owner is the provider as the layout streaming sees it; Host receives the repaints.
  TsTitleButtons(TPersistent* Owner, IacTitleHost* Host);
  TsTitleButton* Items(int Index) const { return static_cast<TsTitleButton*>(TCollection::Items(Index)); }
  TPersistent* Owner() const { return owner_; }
  IacTitleHost* Host() const { return host_; }

 private:
  TPersistent* owner_;
  IacTitleHost* host_;
};

class TsTitleIcon : public TPersistent {
  QV_CLASS(TsTitleIcon)
 public:
  TsTitleIcon();
  ~TsTitleIcon() override;
  void Assign(TPersistent* Source) override;
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  // 0: the size that the caption height gives.
  int Width() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  int Height() const { return height_; }
  void SetHeight(int v) { height_ = v; }

 private:
  std::unique_ptr<TBitmap> glyph_;
  int width_ = 0, height_ = 0;
};

class TacAddedTitle : public TPersistent {
  QV_CLASS(TacAddedTitle)
 public:
  explicit TacAddedTitle(IacTitleHost* Host);
  ~TacAddedTitle() override;
  void Assign(TPersistent* Source) override;
  bool ShowMainCaption() const { return showMainCaption_; }
  void SetShowMainCaption(bool v);
  std::string Text() const { return text_; }
  void SetText(const std::string& v);
  // Colour clNone (the default) follows the skin's caption colour.
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* v);
  IacTitleHost* Host() const { return host_; }

 private:
  void Repaint();
  IacTitleHost* host_;
  bool showMainCaption_ = true;
  std::string text_;
  std::unique_ptr<TFont> font_;
};

}  // namespace qv::skin
