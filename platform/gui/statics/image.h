// A windowless control that shows a picture.
#pragma once
#include <memory>

#include "gui/controls/controls.h"

namespace qv {

// Holds a picture and three flags that steer its painting; the flag setters repaint without
// comparing with the old value.
class TImage : public TGraphicControl {
  QV_CLASS(TImage)
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return picture_.get(); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; Invalidate(); }
  bool Center() const { return center_; }
  void SetCenter(bool v) { center_ = v; Invalidate(); }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; Invalidate(); }

 protected:
  void Paint() override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

 private:
  void PictureChanged(TObject*);
  // Made in the constructor and kept for the control's whole life, so Picture() is not null; the
  // control owns it and callers must not delete it.
  std::unique_ptr<TPicture> picture_;
  bool stretch_ = false;
  bool center_ = false;
  bool transparent_ = false;
};

}  // namespace qv
