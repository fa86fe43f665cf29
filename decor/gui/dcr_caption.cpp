/*
 * Keeps the settings of a 3D caption, publishes them as properties and reports edits. A setter
 * leaves when the new value equals the stored one, and otherwise stores it and calls Change.
 * Assign bypasses the setters: it copies the fields directly and calls Change once at the end.
 * DisplayText turns the style, and for TDCRFxCaption also the angle, into a short text in braces.
 */
#include "gui/dcr_caption.h"

#include "classes/publish.h"

namespace qv::decor {

static const std::vector<std::string> kDisabledStyleNames{"dsAuto", "dsStandard", "ds3d", "dsNone"};
// DisplayText uses the style's value as an index into this table and cuts off the first two
// letters, so the names must stay in enumeration order and keep their prefix.
static const std::vector<std::string> kStyleNames{
    "tdNone", "tdSunken", "tdRaised", "tdSunkenShadow", "tdRaisedShadow", "tdPColorSunken",
    "tdPColorRaised", "tdShadow", "tdOutline", "tdExtrude", "tdExtrudeEnh"};
static const std::vector<std::string> kOrientationNames{"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"};

QV_BEGIN_CLASS(TDCR3DCaption, TDCRObject)
  p.Enum("DisabledStyle", kDisabledStyleNames, &TDCR3DCaption::DisabledStyle, &TDCR3DCaption::SetDisabledStyle);
  // Index is the slot in the array behind the property, 0 for light and 1 for shadow. The last
  // argument repeats the initial value given in the class, so change both together.
  p.Int("LightDepth", &TDCR3DCaption::LightDepth, &TDCR3DCaption::SetLightDepth, 1).Index = 0;
  p.Int("ShadowDepth", &TDCR3DCaption::ShadowDepth, &TDCR3DCaption::SetShadowDepth, 1).Index = 1;
  p.Int("LightColor", &TDCR3DCaption::LightColor, &TDCR3DCaption::SetLightColor, qv::clBtnHighlight).Index = 0;
  p.Int("ShadowColor", &TDCR3DCaption::ShadowColor, &TDCR3DCaption::SetShadowColor, qv::clBtnShadow).Index = 1;
  p.Enum("Style", kStyleNames, &TDCR3DCaption::Style, &TDCR3DCaption::SetStyle);
  p.Enum("Orientation", kOrientationNames, &TDCR3DCaption::Orientation, &TDCR3DCaption::SetOrientation);
  p.Int("Tracing", &TDCR3DCaption::Tracing, &TDCR3DCaption::SetTracing, 0);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRFxCaption, TDCR3DCaption)
  p.Int("Angle", &TDCRFxCaption::Angle, &TDCRFxCaption::SetAngle, 0);
  p.Int("PosX", &TDCRFxCaption::PosX, &TDCRFxCaption::SetPosX, 0).Index = 0;
  p.Int("PosY", &TDCRFxCaption::PosY, &TDCRFxCaption::SetPosY, 0).Index = 1;
QV_END_CLASS

void TDCR3DCaption::SetDisabledStyle(TDCRDisabledStyle v) {
  if (v == disabledStyle_) return;
  disabledStyle_ = v;
  Change();
}
void TDCR3DCaption::SetDepth(int i, int v) {
  // Masking comes before the comparison: 257 becomes 1 and is no change when 1 is stored, while -1
  // becomes 255.
  v &= 0xFF;
  if (v == depth_[i]) return;
  depth_[i] = v;
  Change();
}
void TDCR3DCaption::SetDepthColor(int i, TColor v) {
  if (v == color_[i]) return;
  color_[i] = v;
  Change();
}
void TDCR3DCaption::SetStyle(TDCRThreeDStyle v) {
  if (v == style_) return;
  style_ = v;
  Change();
}
void TDCR3DCaption::SetOrientation(TDCRThreeDOrientation v) {
  if (v == orientation_) return;
  orientation_ = v;
  Change();
}
void TDCR3DCaption::SetTracing(int v) {
  if (v == tracing_) return;
  tracing_ = v;
  Change();
}

// Copies without calling Change, so that TDCRFxCaption::Assign can add its own fields and then
// notify once, with the object complete.
void TDCR3DCaption::CopyFrom(const TDCR3DCaption& c) {
  disabledStyle_ = c.disabledStyle_;
  depth_[0] = c.depth_[0];
  depth_[1] = c.depth_[1];
  color_[0] = c.color_[0];
  color_[1] = c.color_[1];
  style_ = c.style_;
  orientation_ = c.orientation_;
  tracing_ = c.tracing_;
}

void TDCR3DCaption::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* c = dynamic_cast<TDCR3DCaption*>(Source)) {
    CopyFrom(*c);
    Change();
    return;
  }
  TDCRObject::Assign(Source);
}

std::string TDCR3DCaption::DisplayText() const { return "{" + kStyleNames[style_].substr(2) + "}"; }

void TDCRFxCaption::SetAngle(int v) {
  if (v == angle_) return;
  angle_ = v == 360 ? 0 : v;
  Change();
}
void TDCRFxCaption::SetPos(int i, int v) {
  v &= 0xFFFF;
  if (v == pos_[i]) return;
  pos_[i] = v;
  Change();
}
void TDCRFxCaption::SetOrigin(int x, int y) {
  BeginUpdate();
  SetPosX(x);
  SetPosY(y);
  EndUpdate(false);
}

void TDCRFxCaption::Assign(TPersistent* Source) {
  if (Source == this) return;
  // A plain TDCR3DCaption fails this cast and goes to the base Assign, which copies the shared
  // settings and leaves angle and origin as they were.
  if (auto* c = dynamic_cast<TDCRFxCaption*>(Source)) {
    CopyFrom(*c);
    pos_[0] = c->pos_[0];
    pos_[1] = c->pos_[1];
    angle_ = c->angle_;
    Change();
    return;
  }
  TDCR3DCaption::Assign(Source);
}

std::string TDCRFxCaption::DisplayText() const {
  std::string text = TDCR3DCaption::DisplayText();
  if (angle_ == 0) return text;
  // The closing brace comes off so that the angle fits inside: {Raised} at 45 becomes {Raised,
  // rot: 45°}, with the degree sign as the single byte B0.
  text.pop_back();
  return text + ", rot: " + std::to_string(angle_) + "\xB0}";
}

}  // namespace qv::decor
