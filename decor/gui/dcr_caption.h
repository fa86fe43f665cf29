// How a caption is drawn in 3D (the label's Font3D): the effect style, the depths and
// colours of its light and shadow copies, the extrusion direction, the disabled look and
// the character spacing; TDCRFxCaption adds a rotation angle and a text origin.
#pragma once
#include <string>

#include "core/graph_math.h"
#include "gui/dcr_objects.h"

namespace qv::decor {

class TDCR3DCaption : public TDCRObject {
  QV_CLASS(TDCR3DCaption)
 public:
  explicit TDCR3DCaption(int32_t AOwnerValue = 0) : TDCRObject(AOwnerValue) {}

  TDCRDisabledStyle DisabledStyle() const { return disabledStyle_; }
  void SetDisabledStyle(TDCRDisabledStyle v);
  int LightDepth() const { return depth_[0]; }
  void SetLightDepth(int v) { SetDepth(0, v); }
  int ShadowDepth() const { return depth_[1]; }
  void SetShadowDepth(int v) { SetDepth(1, v); }
  void SetDepth(int Index, int v);  // 0 light, 1 shadow; a byte
  TColor LightColor() const { return color_[0]; }
  void SetLightColor(TColor v) { SetDepthColor(0, v); }
  TColor ShadowColor() const { return color_[1]; }
  void SetShadowColor(TColor v) { SetDepthColor(1, v); }
  void SetDepthColor(int Index, TColor v);
  TDCRThreeDStyle Style() const { return style_; }
  void SetStyle(TDCRThreeDStyle v);
  TDCRThreeDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TDCRThreeDOrientation v);
  int Tracing() const { return tracing_; }
  void SetTracing(int v);

  void Assign(TPersistent* Source) override;
  std::string DisplayText() const override;

 protected:
  void CopyFrom(const TDCR3DCaption& c);

 private:
  TDCRDisabledStyle disabledStyle_ = dsAuto;
  int depth_[2] = {1, 1};
  TColor color_[2] = {qv::clBtnHighlight, qv::clBtnShadow};
  TDCRThreeDStyle style_ = tdNone;
  TDCRThreeDOrientation orientation_ = toTopLeft;
  int tracing_ = 0;
};

class TDCRFxCaption : public TDCR3DCaption {
  QV_CLASS(TDCRFxCaption)
 public:
  explicit TDCRFxCaption(int32_t AOwnerValue = 0) : TDCR3DCaption(AOwnerValue) {}

  int Angle() const { return angle_; }
  void SetAngle(int v);  // 0 .. 360; 360 is stored as 0
  int PosX() const { return pos_[0]; }
  void SetPosX(int v) { SetPos(0, v); }
  int PosY() const { return pos_[1]; }
  void SetPosY(int v) { SetPos(1, v); }
  void SetPos(int Index, int v);  // a word
  // Sets both origins inside one update, without a notification.
  void SetOrigin(int X, int Y);

  void Assign(TPersistent* Source) override;
  std::string DisplayText() const override;

 private:
  int angle_ = 0;
  int pos_[2] = {0, 0};
};

}  // namespace qv::decor
