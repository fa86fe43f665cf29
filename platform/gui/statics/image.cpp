/*
 * Paints a picture inside a graphic control: at its own size, centred, or stretched over the
 * client area. A change in the picture comes in through its OnChange event, which hands the
 * transparency to the current graphic, then refits the control and repaints it.
 */
#include "gui/statics/image.h"

#include "classes/publish.h"

namespace qv {

QV_BEGIN_CLASS(TImage, TGraphicControl)
  p.Bool("Center", &TImage::Center, &TImage::SetCenter);
  p.Obj("Picture", &TImage::Picture);
  p.Bool("Stretch", &TImage::Stretch, &TImage::SetStretch);
  p.Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent);
QV_END_CLASS

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(new TPicture) {
  SetControlStyle(ControlStyle() | csReplicatable);
  width_ = 105;
  height_ = 105;
  picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
}

TImage::~TImage() = default;

void TImage::PictureChanged(TObject*) {
  if (TGraphic* g = picture_->Graphic()) g->SetTransparent(transparent_);
  AdjustSize();
  Invalidate();
}

bool TImage::CanAutoSize(int& w, int& h) {
  if (picture_->Width() <= 0 || picture_->Height() <= 0) return false;
  w = picture_->Width();
  h = picture_->Height();
  return true;
}

void TImage::Paint() {
  TGraphic* g = picture_->Graphic();
  if (!g || g->Empty()) return;
  RECT r;
  if (stretch_) {
    r = ClientRect();
  } else {
    // A picture larger than the control gets a negative offset and overhangs both sides alike:
    // width 105 and a picture of 205 give x = -50.
    int x = center_ ? (width_ - g->Width()) / 2 : 0;
    int y = center_ ? (height_ - g->Height()) / 2 : 0;
    r = RECT{x, y, x + g->Width(), y + g->Height()};
  }
  Canvas()->StretchDraw(r, g);
}

}  // namespace qv
