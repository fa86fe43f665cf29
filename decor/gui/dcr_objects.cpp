/*
 * Holds the settings objects that describe how a surface is filled and altered: a gradient, a
 * fill, a fill with brush and placement, an alpha-blended fill fed from an image list, and a set
 * of bitmap effects. The class tables near the top publish their properties by name. The objects
 * nest, and each constructor hooks the OnChange of the parts it owns, so an edit deep inside
 * travels outwards until the outermost object notifies its own listener. Setters generally store a
 * value and then call Change, which stays silent while updating_ is set. Assign copies contents
 * into the parts already owned and never takes over the source's parts.
 */
#include "gui/dcr_objects.h"

#include <cmath>
#include <cstdio>

#include "classes/layout_value.h"
#include "classes/publish.h"
#include "gui/dcr_list_images.h"
#include "rtl/sysutils.h"

namespace qv::decor {

// The order must match TDCRGradientStyle, because DisplayText uses style_ as an index here and
// cuts off the first three characters of the name.
static const std::vector<std::string> kGradientStyleNames{
    "gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft", "gstTopRight",
    "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal", "gstTopRightDiagonal"};
// Indexed by the fill style in TDCRShapeFill::DisplayText, which drops the two-letter prefix, so
// both the order and the prefix length matter.
static const std::vector<std::string> kFillStyleNames{"sfNone", "sfBrushBitmap", "sfBrush",
                                                      "sfBitmap", "sfBitmapList", "sfGradient"};
static const std::vector<std::string> kTileModeNames{"tmNone", "tmCenter", "tmStretch", "tmTile"};
static const std::vector<std::string> kFillOptionNames{"foFillInner", "foQuickDraw", "foGrUseBitmap"};

QV_SIMPLE_CLASS(TDCRObject, TPersistent)

QV_BEGIN_CLASS(TDCRGradient, TDCRObject)
  p.Int("ColorCount", &TDCRGradient::ColorCount, &TDCRGradient::SetColorCount, 16);
  // Red sits in the low byte of a colour, so 0xFF0000 is pure blue.
  p.Int("Color", &TDCRGradient::Color, &TDCRGradient::SetColor, 0xFF0000);
  p.Int("EndColor", &TDCRGradient::EndColor, &TDCRGradient::SetEndColor, 0);
  p.Bool("PaletteRealize", &TDCRGradient::PaletteRealize, &TDCRGradient::SetPaletteRealize);
  p.Enum("Style", kGradientStyleNames, &TDCRGradient::Style, &TDCRGradient::SetStyle);
  p.Bool("TwoColors", &TDCRGradient::TwoColors, &TDCRGradient::SetTwoColors);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRShapeFill, TDCRObject)
  p.Obj("Bitmap", &TDCRShapeFill::Bitmap);
  // Bitmap and Gradient are registered with a getter alone. The fill keeps the same two objects
  // for its whole life, and so the handlers hooked up in its constructor stay in place.
  p.Obj("Gradient", &TDCRShapeFill::Gradient);
  p.Enum("Style", kFillStyleNames, &TDCRShapeFill::Style, &TDCRShapeFill::SetStyle);
  p.Enum("TileMode", kTileModeNames, &TDCRShapeFill::TileMode, &TDCRShapeFill::SetTileMode);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRFillObject, TDCRShapeFill)
  p.Enum("Alignment", DCRAlignmentNames(), &TDCRFillObject::Alignment, &TDCRFillObject::SetAlignment);
  p.Int("OffsetX", &TDCRFillObject::OffsetX, &TDCRFillObject::SetOffsetX, 0);
  p.Int("OffsetY", &TDCRFillObject::OffsetY, &TDCRFillObject::SetOffsetY, 0);
  p.Obj("Brush", &TDCRFillObject::Brush);
  p.Set("Options", kFillOptionNames, &TDCRFillObject::Options, &TDCRFillObject::SetOptions);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRAlphaObject, TDCRObject)
  p.Ref("ImageList", &TDCRAlphaObject::ImageList, &TDCRAlphaObject::SetImageList);
  p.Float("Strength", &TDCRAlphaObject::Strength, &TDCRAlphaObject::SetStrength);
  p.Int("ImageIndex", &TDCRAlphaObject::ImageIndex, &TDCRAlphaObject::SetImageIndex);
  p.Int("ListIndex", &TDCRAlphaObject::ListIndex, &TDCRAlphaObject::SetListIndex);
  p.Obj("FillObject", &TDCRAlphaObject::FillObject);
QV_END_CLASS

QV_BEGIN_CLASS(TDCRBitmapEffectObject, TDCRObject)
  p.Obj("AlphaBlend", &TDCRBitmapEffectObject::AlphaBlend);
  p.Bool("Invert", &TDCRBitmapEffectObject::Invert, &TDCRBitmapEffectObject::SetInvert);
  p.Bool("Buffered", &TDCRBitmapEffectObject::Buffered, &TDCRBitmapEffectObject::SetBuffered);
  p.Bool("GrayScale", &TDCRBitmapEffectObject::GrayScale, &TDCRBitmapEffectObject::SetGrayScale);
  p.Bool("FlipVertical", &TDCRBitmapEffectObject::FlipVertical, &TDCRBitmapEffectObject::SetFlipVertical);
  p.Bool("FlipHorizontal", &TDCRBitmapEffectObject::FlipHorizontal, &TDCRBitmapEffectObject::SetFlipHorizontal);
  p.Int("Brightness", &TDCRBitmapEffectObject::Brightness, &TDCRBitmapEffectObject::SetBrightness, 0);
QV_END_CLASS

// ---- TDCRObject

void TDCRObject::Change() {
  // A change made while updating_ is set leaves no record here. Code that batches its edits has to
  // finish with EndUpdate(true) if listeners are to hear of them.
  if (!updating_) OnChange(this);
}

// ---- TDCRGradient

TDCRGradient::TDCRGradient(int32_t v) : TDCRObject(v) { Recompute(); }

TDCRGradient::~TDCRGradient() {
  if (palette_) DeleteObject(palette_);
}

// Rebuilds colors_ and the palette from the current settings. Two-colour mode uses color_ and
// endColor_; otherwise the stops are used, and with fewer than two of them the list stays empty
// and no palette is created.
void TDCRGradient::Recompute() {
  if (palette_ && DeleteObject(palette_)) palette_ = nullptr;
  colors_.clear();
  // SetColorCount keeps the count within 2 to 65535, so this narrowing loses nothing.
  const uint16_t count = static_cast<uint16_t>(colorCount_);
  if (twoColors_) {
    BuildColorList(qv::ColorToRGB(color_), qv::ColorToRGB(endColor_), count, true, &colors_);
  } else if (stops_.size() >= 2) {
    const int k = static_cast<int>(stops_.size());
    const uint16_t per = static_cast<uint16_t>(colorCount_ / k);
    BuildColorList(qv::ColorToRGB(stops_[0]), qv::ColorToRGB(stops_[1]), per, true, &colors_);
    // k stops make k - 1 spans. The call above handles the first one and passes true; the later
    // ones pass false and add to the same list. With four stops, j runs over 1 and 2, for the
    // spans 1-2 and 2-3.
    for (int j = 1; j <= k - 2; ++j)
      BuildColorList(qv::ColorToRGB(stops_[j]), qv::ColorToRGB(stops_[j + 1]), per, false, &colors_);
  }
  if (paletteRealize_ && !colors_.empty()) {
    // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
    std::vector<uint8_t> mem(sizeof(LOGPALETTE) + colors_.size() * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    // 0x300 is the version number Windows requires in a logical palette.
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(colors_.size());
    for (size_t i = 0; i < colors_.size(); ++i) {
      lp->palPalEntry[i].peRed = GetRValue(colors_[i]);
      lp->palPalEntry[i].peGreen = GetGValue(colors_[i]);
      lp->palPalEntry[i].peBlue = GetBValue(colors_[i]);
      // Asks Windows to give the colour an unused system palette entry where one is free, instead
      // of matching it to an existing colour.
      lp->palPalEntry[i].peFlags = PC_NOCOLLAPSE;
    }
    palette_ = CreatePalette(lp);
  }
}

// Recompute comes first so that a listener reading the colours from within OnChange gets those of
// the new settings.
void TDCRGradient::Change() {
  Recompute();
  TDCRObject::Change();
}

// The limits are applied before the comparison, so a request of 1 on a gradient that already has 2
// colours changes nothing and notifies nobody. A request of 70000 is stored as 65535.
void TDCRGradient::SetColorCount(int v) {
  if (v < 2) v = 2;
  if (v > 65535) v = 65535;
  if (v == colorCount_) return;
  colorCount_ = v;
  Change();
}
void TDCRGradient::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Recompute();
  Change();
}
void TDCRGradient::SetEndColor(TColor v) {
  if (v == endColor_) return;
  endColor_ = v;
  Change();
}
void TDCRGradient::SetPaletteRealize(bool v) {
  if (v == paletteRealize_) return;
  paletteRealize_ = v;
  Change();
}
void TDCRGradient::SetStyle(TDCRGradientStyle v) {
  if (v == style_) return;
  style_ = v;
  Change();
}
void TDCRGradient::SetTwoColors(bool v) {
  if (v == twoColors_) return;
  twoColors_ = v;
  Change();
}
void TDCRGradient::SetStops(const std::vector<TColor>& v) {
  // Copied before the stops are cleared: v may be the gradient's own stops.
  std::vector<TColor> stops = v;
  stops_.clear();
  BeginUpdate();
  // The stops go straight into the field, so colors_ still reflects the old ones inside this loop.
  // The refresh is left to EndUpdate(true).
  for (TColor c : stops) stops_.push_back(c);
  EndUpdate(true);
}

// Copies the settings but not colors_ or palette_. The destructor deletes palette_, so two
// gradients sharing one handle would both delete it; each must build its own. A null or unrelated
// source goes to the base class.
void TDCRGradient::Assign(TPersistent* Source) {
  if (auto* g = dynamic_cast<TDCRGradient*>(Source)) {
    if (g == this) return;
    BeginUpdate();
    colorCount_ = g->colorCount_;
    color_ = g->color_;
    style_ = g->style_;
    endColor_ = g->endColor_;
    paletteRealize_ = g->paletteRealize_;
    twoColors_ = g->twoColors_;
    stops_ = g->stops_;
    EndUpdate(true);
    return;
  }
  TDCRObject::Assign(Source);
}

void TDCRGradient::DefineProperties(qv::TFiler& filer) {
  TDCRObject::DefineProperties(filer);
  // Collects the whole list before the single SetStops call, so the stops are replaced as a set
  // instead of one at a time.
  filer.DefineProperty("ColorList", [this](const qv::TLayoutValue& v) {
    std::vector<TColor> stops;
    for (const auto& item : v.List) stops.push_back(static_cast<TColor>(item.Int));
    SetStops(stops);
  });
}

// For example, a horizontal gradient of 16 colours in two-colour mode reads "Horizontal, Col: 16,
// 2 col mode".
std::string TDCRGradient::DisplayText() const {
  return kGradientStyleNames[style_].substr(3) + ", Col: " + std::to_string(colorCount_) +
         (twoColors_ ? ", 2 col mode" : ", mult. col mode");
}

// ---- TDCRShapeFill

TDCRShapeFill::TDCRShapeFill(int32_t v)
    : TDCRObject(v), bitmap_(new TBitmap), gradient_(new TDCRGradient(0)), listBitmap_(new TBitmap) {
  // Only the bitmap and the gradient are hooked up. listBitmap_ gets no handler here, so whoever
  // fills it has to see to the notification, as TDCRAlphaObject::ReloadPicture does.
  bitmap_->OnChange = TNotifyEvent(static_cast<TDCRObject*>(this), &TDCRObject::SubObjectChange);
  gradient_->OnChange = TNotifyEvent(static_cast<TDCRObject*>(this), &TDCRObject::SubObjectChange);
}

// The handlers are detached before the members are destroyed, so that a part that signals a change
// while being torn down cannot call into a half-destroyed fill.
TDCRShapeFill::~TDCRShapeFill() {
  bitmap_->OnChange = TNotifyEvent();
  gradient_->OnChange = TNotifyEvent();
}

void TDCRShapeFill::SetStyle(TDCRFillStyle v) {
  if (v == style_) return;
  style_ = v;
  Change();
}
void TDCRShapeFill::SetTileMode(TDCRTileMode v) {
  if (v == tileMode_) return;
  tileMode_ = v;
  Change();
}

void TDCRShapeFill::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TDCRShapeFill*>(Source)) {
    if (f == this) return;
    // Copying into the bitmap and gradient can trigger their handlers. The update bracket keeps
    // listeners from seeing a fill that is only partly copied.
    BeginUpdate();
    bitmap_->Assign(f->bitmap_.get());
    listBitmap_->Assign(f->listBitmap_.get());
    gradient_->Assign(f->gradient_.get());
    style_ = f->style_;
    tileMode_ = f->tileMode_;
    EndUpdate(true);
    return;
  }
  TDCRObject::Assign(Source);
}

// Gives "{Gradient}" for sfGradient and "{None}" for sfNone.
std::string TDCRShapeFill::DisplayText() const { return "{" + kFillStyleNames[style_].substr(2) + "}"; }

// ---- TDCRFillObject

TDCRFillObject::TDCRFillObject(int32_t v) : TDCRShapeFill(v), brush_(new TBrush) {
  brush_->OnChange = TNotifyEvent(static_cast<TDCRObject*>(this), &TDCRObject::SubObjectChange);
  BeginUpdate();
  SetStyle(sfNone);
  EndUpdate(false);
}

TDCRFillObject::~TDCRFillObject() { brush_->OnChange = TNotifyEvent(); }

// Alignment and offsets count only for an untiled bitmap. Their setters store the value in every
// case but notify only when this holds: under sfGradient, SetOffsetX(5) keeps the 5 silently, and
// a later switch to an untiled bitmap style announces the change and finds the offset ready.
bool TDCRFillObject::PlacementMatters() const {
  return (style_ == sfBitmap || style_ == sfBitmapList) && tileMode_ == tmNone;
}
void TDCRFillObject::SetAlignment(TDCRAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  if (PlacementMatters()) Change();
}
void TDCRFillObject::SetOffsetX(int v) {
  if (v == offsetX_) return;
  offsetX_ = v;
  if (PlacementMatters()) Change();
}
void TDCRFillObject::SetOffsetY(int v) {
  if (v == offsetY_) return;
  offsetY_ = v;
  if (PlacementMatters()) Change();
}
void TDCRFillObject::SetOptions(TDCRFillOptions v) {
  if (v == options_) return;
  options_ = v;
  Change();
}

// A source that is only a TDCRShapeFill fails this cast and is handled by the base Assign, which
// leaves the brush, options and placement as they were.
void TDCRFillObject::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TDCRFillObject*>(Source)) {
    if (f == this) return;
    BeginUpdate();
    brush_->Assign(f->brush_.get());
    options_ = f->options_;
    // The placement goes with the rest, so that a copied fill draws like its source.
    alignment_ = f->alignment_;
    offsetX_ = f->offsetX_;
    offsetY_ = f->offsetY_;
    Bitmap()->Assign(f->Bitmap());
    ListBitmap()->Assign(f->ListBitmap());
    Gradient()->Assign(f->Gradient());
    SetStyle(f->Style());
    SetTileMode(f->TileMode());
    EndUpdate(true);
    return;
  }
  TDCRShapeFill::Assign(Source);
}

// ---- TDCRAlphaObject

TDCRAlphaObject::TDCRAlphaObject(int32_t v)
    : TDCRObject(v), link_(new qv::TChangeLink()), fill_(new TDCRFillObject(0)) {
  link_->OnChange = TNotifyEvent(this, &TDCRAlphaObject::ImageListChanged);
  // A freed list leaves an empty picture, and the owner repaints.
  link_->OnSenderFreed = TNotifyEvent(this, &TDCRAlphaObject::ImageListChanged);
  fill_->OnChange = TNotifyEvent(static_cast<TDCRObject*>(this), &TDCRObject::SubObjectChange);
}

TDCRAlphaObject::~TDCRAlphaObject() {
  fill_->OnChange = TNotifyEvent();
  link_.reset();  // leaves the list's change links
}

// The link is taken off the old list before it joins the new one, so it is never registered with
// both. Passing null just detaches it, and the reload then leaves an empty picture.
void TDCRAlphaObject::SetImageList(qv::TCustomImageList* v) {
  if (qv::TCustomImageList* old = ImageList()) old->UnRegisterChanges(link_.get());
  if (v) v->RegisterChanges(link_.get());
  ReloadPicture();
}

void TDCRAlphaObject::DefineProperties(TFiler& filer) {
  TDCRObject::DefineProperties(filer);
  filer.DefineProperty("Internal", [this](const TLayoutValue& v) { SetImageList(ImageListOfReference(v)); });
}
// Narrowing to float before the comparison matters: 0.1 as a double differs from the stored 0.1f,
// so comparing the double would report a change on every repeated call.
void TDCRAlphaObject::SetStrength(double v) {
  const float f = static_cast<float>(v);
  if (f == strength_) return;
  strength_ = f;
  Change();
}
// Compares to six decimals, since 0.6 has no exact float form. 0.6f is about 0.600000024, which
// scales to 600000.02 and truncates to 600000, so the result is false; 0.61 gives true.
bool TDCRAlphaObject::StrengthStored() const {
  return static_cast<int64_t>(std::trunc(static_cast<double>(strength_) * 1000000.0)) != 600000;
}
// Any index is accepted and kept, even one the list does not have. The index and the list can
// therefore be set in either order, and the picture appears once both fit together. Setting the
// same index again still reloads.
void TDCRAlphaObject::SetImageIndex(int v) {
  imageIndex_ = v;
  ReloadPicture();
}
void TDCRAlphaObject::SetListIndex(int v) {
  listIndex_ = v;
  ReloadPicture();
}

// Refreshes the fill's list picture from the current list and indices. When they do not point to a
// valid image, an empty bitmap replaces the old picture, so an outdated one does not linger.
void TDCRAlphaObject::ReloadPicture() {
  if (IsValidListImage(ImageList(), listIndex_, imageIndex_)) {
    TBitmap picture;
    CopyListImage(ImageList(), listIndex_, imageIndex_, &picture);
    fill_->SetListBitmap(&picture);
  } else {
    TBitmap empty;
    fill_->SetListBitmap(&empty);
  }
  Change();
}

void TDCRAlphaObject::Assign(TPersistent* Source) {
  if (auto* a = dynamic_cast<TDCRAlphaObject*>(Source)) {
    if (a == this) return;
    // This also brings over the source's list picture, which is why the indices and the list below
    // can be copied without a reload.
    fill_->Assign(a->fill_.get());
    spare_ = a->spare_;
    strength_ = a->strength_;
    imageIndex_ = a->imageIndex_;
    listIndex_ = a->listIndex_;
    // The reference only: the picture is not reloaded. The link follows the list, so that
    // a list freed later is not referred to.
    qv::TCustomImageList* list = a->ImageList();
    if (list != ImageList()) {
      if (ImageList()) ImageList()->UnRegisterChanges(link_.get());
      if (list) list->RegisterChanges(link_.get());
    }
    return;
  }
  TDCRObject::Assign(Source);
}

static std::string LocaleDecimal() {
  char buf[8] = {};
  // The returned length includes the terminating zero: 0 means failure and 1 an empty separator,
  // and both fall back to a dot.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 1) return buf;
  return ".";
}

std::string TDCRAlphaObject::DisplayText() const {
  const TDCRFillStyle s = fill_->Style();
  if (s == sfNone) return "{Disabled}";
  const char* kind = s == sfBrush ? "brush" : (s == sfBitmap || s == sfBitmapList) ? "bmp" : s == sfGradient ? "grad" : "";
  std::string text = FloatToStrFixed(static_cast<double>(strength_), 5, 3);
  size_t dot = text.find('.');
  // Only the first dot is replaced, so 0.600 becomes 0,600 where the user's locale has a decimal
  // comma.
  if (dot != std::string::npos) text.replace(dot, 1, LocaleDecimal());
  return std::string("{Enabled (") + kind + "), strength: " + text + "}";
}

// ---- TDCRBitmapEffectObject

TDCRBitmapEffectObject::TDCRBitmapEffectObject(int32_t v) : TDCRObject(v), alpha_(new TDCRAlphaObject(0)) {
  alpha_->OnChange = TNotifyEvent(this, &TDCRBitmapEffectObject::SubObjectChange);
}

TDCRBitmapEffectObject::~TDCRBitmapEffectObject() { alpha_->OnChange = TNotifyEvent(); }

// An index outside the named flags reads spareFlag_, and SetFlag writes the same field for it, so
// all such indices share one value.
bool TDCRBitmapEffectObject::GetFlag(int i) const {
  switch (i) {
    case efFlipVertical: return flipVertical_;
    case efFlipHorizontal: return flipHorizontal_;
    case efGrayScale: return grayScale_;
    case efInvert: return invert_;
    case efBuffered: return buffered_;
    default: return spareFlag_;
  }
}

void TDCRBitmapEffectObject::SetFlag(int i, bool v) {
  // Because of this test the buffered case runs only on a real switch; setting it to true again
  // keeps the existing buffer.
  if (GetFlag(i) == v) return;
  switch (i) {
    case efFlipVertical: flipVertical_ = v; break;
    case efFlipHorizontal: flipHorizontal_ = v; break;
    case efGrayScale: grayScale_ = v; break;
    case efInvert: invert_ = v; break;
    case efBuffered:
      buffered_ = v;
      // The new bitmap is still empty, so it must not count as a finished picture.
      bufferValid_ = false;
      if (v)
        buffer_.reset(new TBitmap);
      else
        buffer_.reset();
      break;
    default: spareFlag_ = v; break;
  }
  Change();
}

// Limits first and compares second: 300 becomes 255, and if the brightness is already 255 nothing
// is announced.
void TDCRBitmapEffectObject::SetBrightness(int v) {
  if (v < -255) v = -255;
  if (v > 255) v = 255;
  if (v == brightness_) return;
  brightness_ = v;
  Change();
}

void TDCRBitmapEffectObject::SubObjectChange(TObject*) { Change(); }

void TDCRBitmapEffectObject::Change() {
  TDCRObject::Change();
  bufferValid_ = false;
}

void TDCRBitmapEffectObject::Assign(TPersistent* Source) {
  if (auto* e = dynamic_cast<TDCRBitmapEffectObject*>(Source)) {
    if (e == this) return;
    flipVertical_ = e->flipVertical_;
    flipHorizontal_ = e->flipHorizontal_;
    grayScale_ = e->grayScale_;
    invert_ = e->invert_;
    brightness_ = e->brightness_;
    // Uses the setter, unlike the plain flags above, because buffer_ has to exist exactly when the
    // flag is on. The source's buffer itself is not copied.
    SetBuffered(e->buffered_);
    alpha_->Assign(e->alpha_.get());
    return;
  }
  TDCRObject::Assign(Source);
}

// Lists the active effects in a fixed order. Vertical flip, grayscale and a brightness of 10 give
// "{FV,GS,B}", and no effect gives "{Disabled}". Buffering is left out.
std::string TDCRBitmapEffectObject::DisplayText() const {
  std::vector<std::string> tags;
  if (alpha_->FillObject()->Style() != sfNone) tags.push_back("alpha");
  if (flipVertical_) tags.push_back("FV");
  if (flipHorizontal_) tags.push_back("FH");
  if (grayScale_) tags.push_back("GS");
  if (invert_) tags.push_back("INV");
  if (brightness_ != 0) tags.push_back("B");
  std::string text;
  for (size_t i = 0; i < tags.size(); ++i) text += (i ? "," : "") + tags[i];
  return "{" + (text.empty() ? std::string("Disabled") : text) + "}";
}

}  // namespace qv::decor
