// The change-notifying objects: gradients, fills, alpha blend, bitmap effects, 3D captions.
#include <gtest/gtest.h>

#include <vector>

#include "classes/layout_reader.h"
#include "gui/dcr_caption.h"
#include "gui/dcr_objects.h"
#include "gui/graphics/image_list.h"
#include "rtl/exceptions.h"

namespace qv::decor {
namespace {

// Counts the change notifications an object sends to its owner.
class ChangeCounter : public TObject {
 public:
  // Only the latest sender is kept. That is enough to tell whether a notification names the outer
  // object or one of its parts.
  void Changed(TObject* Sender) {
    ++Count;
    Last = Sender;
  }
  // The event is bound to this very counter, so it may fire only while the counter exists.
  TNotifyEvent Event() { return TNotifyEvent(this, &ChangeCounter::Changed); }
  int Count = 0;
  TObject* Last = nullptr;
};

TEST(DCRGradient, TwoColorModeListAndNotification) {
  TDCRGradient g;
  ChangeCounter owner;
  g.OnChange = owner.Event();
  EXPECT_EQ(g.Colors().size(), 16u);  // the defaults: blue to black in 16 steps
  EXPECT_EQ(g.Colors().front(), 0xFF0000u);
  EXPECT_EQ(g.Colors().back(), 0u);
  g.SetColorCount(3);
  g.SetColor(0x000000);
  g.SetEndColor(0xFFFFFF);
  // The middle of 0 and 0xFF is 127.5 and comes out as 0x80 in each channel. The three setters
  // above each changed a value, hence three notifications.
  EXPECT_EQ(g.Colors(), (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  EXPECT_EQ(owner.Count, 3);
  EXPECT_EQ(owner.Last, &g);
  g.SetEndColor(0xFFFFFF);  // equal value: no notification
  EXPECT_EQ(owner.Count, 3);
}

// Each pair of neighbouring stops gets the colour count div the number of stops, and a stop shared
// by two pairs appears once. With 9 colours and 3 stops that is 3 per pair, so 3 + 3 - 1 = 5
// colours. In the second pair the rising channel passes 0x80 and the falling one 0x7F. With 2 or 3
// colours and 2 stops the share is 1, which leaves just the first stop.
TEST(DCRGradient, MultiColorModeStops) {
  struct { int count; std::vector<TColor> stops; std::vector<uint32_t> want; } cases[] = {
      {2, {0x0000FF, 0x00FF00}, {0x0000FF}},
      {3, {0x0000FF, 0x00FF00}, {0x0000FF}},
      {3, {0x0000FF, 0x00FF00, 0xFF0000, 0x000000}, {}},  // 3 div 4 is 0: no colours
      {16, {0x0000FF}, {}},                                 // one stop: nothing
      {9, {0x000000, 0x0000FF, 0x00FF00}, {0x000000, 0x000080, 0x0000FF, 0x00807F, 0x00FF00}},
  };
  for (const auto& c : cases) {
    TDCRGradient g;
    g.SetTwoColors(false);
    g.SetColorCount(c.count);
    g.SetStops(c.stops);
    EXPECT_EQ(g.Colors(), c.want) << c.count << " colours, " << c.stops.size() << " stops";
  }
}

TEST(DCRGradient, ColorRecomputesInsideAnUpdateAndTellsTheOwnerAtTheEnd) {
  TDCRGradient g;
  ChangeCounter owner;
  g.OnChange = owner.Event();
  g.SetColorCount(2);
  // The colour count above has already notified, so the counter starts again from zero here.
  owner.Count = 0;
  g.BeginUpdate();
  g.SetColor(0x123456);
  // The list is recomputed at once even during an update; only the notification waits. Code that
  // reads the colours between BeginUpdate and EndUpdate therefore sees current values.
  EXPECT_EQ(g.Colors().front(), 0x123456u);
  EXPECT_EQ(owner.Count, 0);
  g.EndUpdate(true);
  EXPECT_EQ(owner.Count, 1);
}

TEST(DCRGradient, PaletteFollowsTheListAndAssignCopies) {
  TDCRGradient g;
  g.SetColorCount(4);
  EXPECT_EQ(g.Palette(), nullptr);
  g.SetPaletteRealize(true);
  ASSERT_NE(g.Palette(), nullptr);
  PALETTEENTRY entries[8] = {};
  // Eight entries are asked for but four come back, so the palette has exactly one entry per
  // colour of the list.
  EXPECT_EQ(GetPaletteEntries(g.Palette(), 0, 8, entries), 4u);
  EXPECT_EQ(entries[0].peBlue, 0xFF);
  EXPECT_EQ(entries[0].peFlags, PC_NOCOLLAPSE);

  TDCRGradient copy;
  ChangeCounter owner;
  copy.OnChange = owner.Event();
  g.SetTwoColors(false);
  g.SetStops({0x0000FF, 0x00FF00});
  copy.Assign(&g);
  // Mode and stops both differ from the copy's defaults, yet the owner hears of the whole
  // assignment once.
  EXPECT_EQ(owner.Count, 1);
  EXPECT_FALSE(copy.TwoColors());
  EXPECT_EQ(copy.ColorCount(), 4);
  EXPECT_EQ(copy.Stops(), (std::vector<TColor>{0x0000FF, 0x00FF00}));
  EXPECT_EQ(copy.Colors(), g.Colors());
  EXPECT_EQ(copy.DisplayText(), "Vertical, Col: 4, mult. col mode");
  TDCRShapeFill notAGradient;
  // A source of an unrelated class is refused with an exception instead of being ignored.
  EXPECT_THROW(copy.Assign(&notAGradient), qv::EConvertError);
}

TEST(DCRGradient, StoredColorListIsReadBack) {
  TDCRGradient g;
  g.SetTwoColors(false);
  g.SetColorCount(4);
  // The stored list goes through a reader that DefineProperties registers by name. The test
  // fetches that reader and hands it a list value built by hand, so no layout file is needed.
  TFiler filer;
  g.DefineProperties(filer);
  const TFiler::Reader* reader = filer.Find("ColorList");
  ASSERT_NE(reader, nullptr);
  TLayoutValue list;
  list.kind = TLayoutValue::Kind::List;
  for (int64_t v : {0x000000, 0xFFFFFF}) {
    TLayoutValue item;
    item.Int = v;
    list.List.push_back(item);
  }
  (*reader)(list);
  EXPECT_EQ(g.Stops(), (std::vector<TColor>{0x000000, 0xFFFFFF}));
  EXPECT_EQ(g.Colors().size(), 2u);  // 4 div 2 colours from the first stop to the second
}

TEST(DCRGradient, StopsSetFromTheGradientsOwnStopsAreKept) {
  TDCRGradient g;
  g.SetTwoColors(false);
  g.SetColorCount(4);
  g.SetStops({0x0000FF, 0x00FF00, 0xFF0000});
  // The argument may be the gradient's own list if Stops returns a reference. A setter that
  // cleared its list before copying would then lose all three stops.
  g.SetStops(g.Stops());
  EXPECT_EQ(g.Stops(), (std::vector<TColor>{0x0000FF, 0x00FF00, 0xFF0000}));
  // 4 div 3 is 1, so each pair of stops still yields a colour and the list cannot be empty for
  // lack of a share.
  EXPECT_FALSE(g.Colors().empty());
}

// Offset and alignment matter only to a fill that places a picture. The setter always stores the
// value, but under a brush fill it stays silent, which spares the owner a needless repaint.
TEST(DCRFillObject, PlacementNotifiesOnlyWhereItMatters) {
  TDCRFillObject f;
  EXPECT_EQ(f.Style(), sfNone);
  EXPECT_EQ(f.Options(), foFillInner | foGrUseBitmap);
  ChangeCounter owner;
  f.OnChange = owner.Event();
  f.SetStyle(sfBrush);
  owner.Count = 0;
  f.SetOffsetX(5);  // brush fill: stored, no notification
  EXPECT_EQ(f.OffsetX(), 5);
  EXPECT_EQ(owner.Count, 0);
  f.SetStyle(sfBitmap);
  // Without tiling, the bitmap's position depends on offset and alignment, so the two setters
  // below must each notify.
  f.SetTileMode(tmNone);
  owner.Count = 0;
  f.SetOffsetY(7);
  f.SetAlignment(agCenter);
  EXPECT_EQ(owner.Count, 2);
  // Sub-objects report through the fill.
  f.Brush()->SetColor(clRed);
  f.Gradient()->SetColorCount(5);
  EXPECT_EQ(owner.Count, 4);
  // The sender is the fill, not the brush or gradient that changed: the owner deals with one
  // object only.
  EXPECT_EQ(owner.Last, &f);
}

TEST(DCRFillObject, AssignCopiesEverythingInOneNotification) {
  TDCRFillObject a, b;
  a.SetStyle(sfBitmap);
  a.SetTileMode(tmNone);
  a.SetOffsetX(3);
  a.SetAlignment(agBottomRight);
  a.Brush()->SetColor(clLime);
  a.Bitmap()->SetSize(4, 2);
  a.SetOptions(foQuickDraw);
  ChangeCounter owner;
  b.OnChange = owner.Event();
  b.Assign(&a);
  // Style, tile mode, brush, bitmap and the rest all change here, so without an update around the
  // copying the owner would be called several times.
  EXPECT_EQ(owner.Count, 1);
  EXPECT_EQ(b.Style(), sfBitmap);
  EXPECT_EQ(b.TileMode(), tmNone);
  EXPECT_EQ(b.Brush()->Color(), clLime);
  EXPECT_EQ(b.Bitmap()->Width(), 4);
  EXPECT_EQ(b.Options(), static_cast<TDCRFillOptions>(foQuickDraw));
  EXPECT_EQ(b.OffsetX(), 3);
  EXPECT_EQ(b.Alignment(), agBottomRight);
  EXPECT_EQ(b.DisplayText(), "{Bitmap}");
}

TEST(DCRAlphaObject, StrengthStorageAndDisplayText) {
  TDCRAlphaObject a;
  EXPECT_FALSE(a.StrengthStored());
  // 0.6 is the default and need not be stored. A difference of 0.0000011 is already enough to make
  // the value count as changed.
  a.SetStrength(0.6000011);
  EXPECT_TRUE(a.StrengthStored());
  a.SetStrength(0.6);
  EXPECT_FALSE(a.StrengthStored());
  EXPECT_EQ(a.DisplayText(), "{Disabled}");
  a.FillObject()->SetStyle(sfGradient);
  std::string text = a.DisplayText();
  EXPECT_EQ(text.substr(0, 28), "{Enabled (grad), strength: 0");
  // Position 28, right after the leading 0, holds the decimal separator. It is skipped because it
  // depends on the locale.
  EXPECT_EQ(text.substr(29), "600}");
  ChangeCounter owner;
  a.OnChange = owner.Event();
  a.SetStrength(0.6);  // equal: nothing
  EXPECT_EQ(owner.Count, 0);
  a.SetImageIndex(0);  // stored without comparing: the picture is reloaded and reported
  EXPECT_EQ(owner.Count, 1);
}

TEST(DCRAlphaObject, StrengthIsShownWithFiveSignificantDigits) {
  TDCRAlphaObject a;
  a.FillObject()->SetStyle(sfBrush);
  // Reads the locale's decimal separator out of the text for the default strength 0.6, so that the
  // expected strings below hold under any regional setting.
  const std::string dec = a.DisplayText().substr(std::string("{Enabled (brush), strength: 0").size(), 1);
  struct Case {
    double strength;
    std::string shown;
  } cases[] = {{0.25, "0" + dec + "250"}, {12.34567, "12" + dec + "346"}, {123.4567, "123" + dec + "460"},
               {123456.0, "1" + dec + "2346E+005"}};
  // Rounding to five significant digits comes first, then padding to three decimals: 123.4567
  // becomes 123.46 and is shown as 123.460. 123456 has more than five digits before the separator,
  // so it turns to the exponent form.
  for (const Case& c : cases) {
    a.SetStrength(c.strength);
    EXPECT_EQ(a.DisplayText(), "{Enabled (brush), strength: " + c.shown + "}") << c.strength;
  }
}

TEST(DCRAlphaObject, AListFreedFirstIsNoLongerReferred) {
  // A list of the class library with no owner (as the global container's lists are) goes
  // before the blend that uses it.
  auto* list = new TImageList(nullptr);
  list->SetSize(4, 4);
  // Rows of a one-bit mask are padded to 16 bits, so 4 rows of 2 bytes need 8 bytes. A zero AND
  // mask with a set XOR mask gives an opaque white icon.
  HICON icon = CreateIcon(nullptr, 4, 4, 1, 1, std::vector<uint8_t>(8, 0).data(), std::vector<uint8_t>(8, 0xFF).data());
  list->AddIcon(icon);
  DestroyIcon(icon);
  TDCRAlphaObject a;
  ChangeCounter owner;
  a.OnChange = owner.Event();
  a.SetImageList(list);
  EXPECT_EQ(a.ImageList(), list);
  EXPECT_EQ(a.FillObject()->ListBitmap()->Width(), 4) << "the picture is taken";
  // Attaching the list has notified already; the reset leaves just the effect of the colour change
  // to be counted.
  owner.Count = 0;
  list->SetBkColor(clRed);  // a change of the list reloads the picture
  EXPECT_EQ(owner.Count, 1);
  owner.Count = 0;
  Free(list);
  EXPECT_EQ(a.ImageList(), nullptr);
  // The picture of the freed list goes with it, and the owner hears of the change.
  EXPECT_TRUE(a.FillObject()->ListBitmap()->Empty());
  // Only a lower bound is checked, so dropping the reference and clearing the picture may be
  // reported together or separately.
  EXPECT_GE(owner.Count, 1);
  a.SetImageIndex(0);  // reloading now finds no list
  EXPECT_TRUE(a.FillObject()->ListBitmap()->Empty());
}

// Assign copies the fill, the strength, both indexes and the list reference, without
// reloading the picture; the copy follows the list, so that a list freed later leaves no
// reference behind in it either.
TEST(DCRAlphaObject, AssignCopiesTheSettingsAndFollowsTheList) {
  auto* list = new TImageList(nullptr);
  list->SetSize(4, 4);
  HICON icon = CreateIcon(nullptr, 4, 4, 1, 1, std::vector<uint8_t>(8, 0).data(), std::vector<uint8_t>(8, 0xFF).data());
  list->AddIcon(icon);
  DestroyIcon(icon);
  TDCRAlphaObject source;
  source.FillObject()->SetStyle(sfGradient);
  source.SetStrength(0.25);
  source.SetListIndex(0);
  source.SetImageIndex(0);
  // The list comes last, after both indexes, so this call is the one that can first fetch a
  // picture.
  source.SetImageList(list);
  ASSERT_EQ(source.FillObject()->ListBitmap()->Width(), 4);
  TDCRAlphaObject copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.FillObject()->Style(), sfGradient);
  // 0.25 has an exact binary form, so comparing the doubles for equality is sound here.
  EXPECT_EQ(copy.Strength(), 0.25);
  EXPECT_EQ(copy.ListIndex(), 0);
  EXPECT_EQ(copy.ImageIndex(), 0);
  EXPECT_EQ(copy.ImageList(), list);
  EXPECT_EQ(copy.DisplayText(), source.DisplayText());
  // Assigning itself changes nothing.
  copy.Assign(&copy);
  EXPECT_EQ(copy.ImageList(), list);
  Free(list);
  EXPECT_EQ(source.ImageList(), nullptr);
  EXPECT_EQ(copy.ImageList(), nullptr);
  copy.SetImageIndex(0);  // reloading finds no list and does not touch the freed one
  EXPECT_TRUE(copy.FillObject()->ListBitmap()->Empty());
}

// A buffer exists only while buffering is on, and it may be reused only while marked valid. Any
// setting that changes the look has to clear that mark, or a stale picture would be drawn.
TEST(DCRBitmapEffect, BufferLifetimeAndInvalidation) {
  TDCRBitmapEffectObject e;
  ChangeCounter owner;
  e.OnChange = owner.Event();
  e.SetBuffered(true);
  ASSERT_NE(e.Buffer(), nullptr);
  e.SetBufferValid(true);
  e.SetGrayScale(true);  // every notification declares the buffer stale
  EXPECT_FALSE(e.BufferValid());
  e.SetBufferValid(true);
  e.AlphaBlend()->FillObject()->SetStyle(sfBrush);  // also the sub-objects' notifications
  EXPECT_FALSE(e.BufferValid());
  // Buffering, grey scale and the blend's fill style account for the three; marking the buffer
  // valid sends nothing.
  EXPECT_EQ(owner.Count, 3);
  e.SetBuffered(false);
  EXPECT_EQ(e.Buffer(), nullptr);
  e.SetFlipHorizontal(true);
  e.SetBrightness(-300);
  // Brightness is limited to -255 at the lower end, so -300 is stored as -255.
  EXPECT_EQ(e.Brightness(), -255);
  // The parts appear in a fixed order, not in the order of the calls: grey scale was set before
  // the flip but is listed after it.
  EXPECT_EQ(e.DisplayText(), "{alpha,FH,GS,B}");
  TDCRBitmapEffectObject plain;
  EXPECT_EQ(plain.DisplayText(), "{Disabled}");
}

TEST(DCR3DCaption, SettersNotifyOnlyOnChangeAndNotWhileUpdating) {
  TDCR3DCaption c;
  EXPECT_EQ(c.LightDepth(), 1);
  EXPECT_EQ(c.LightColor(), clBtnHighlight);
  EXPECT_EQ(c.ShadowColor(), clBtnShadow);
  EXPECT_EQ(c.Orientation(), toTopLeft);
  ChangeCounter owner;
  c.OnChange = owner.Event();
  // The depth is 1 by default, so this sets an equal value and must stay silent.
  c.SetLightDepth(1);
  EXPECT_EQ(owner.Count, 0);
  c.SetShadowDepth(3);
  c.SetStyle(tdSunken);
  c.SetLightColor(clBlack);
  EXPECT_EQ(owner.Count, 3);
  c.BeginUpdate();
  c.SetTracing(2);
  c.SetOrientation(toBottomRight);
  EXPECT_EQ(owner.Count, 3);
  // Closing with false drops the notification but not the values: tracing and orientation set
  // during the update remain.
  c.EndUpdate(false);
  EXPECT_EQ(c.Tracing(), 2);
  EXPECT_EQ(c.DisplayText(), "{Sunken}");
}

TEST(DCRFxCaption, AngleOriginAssignAndDisplayText) {
  TDCRFxCaption fx;
  ChangeCounter owner;
  fx.OnChange = owner.Event();
  // Angles are reduced to less than a full turn, so 360 is stored as 0. The comparison uses the
  // value as passed, before that reduction, which is why even this call notifies.
  fx.SetAngle(360);
  EXPECT_EQ(fx.Angle(), 0);
  EXPECT_EQ(owner.Count, 1);
  fx.SetAngle(360);  // the stored 0 differs from 360 again
  EXPECT_EQ(owner.Count, 2);
  // The origin is stored without telling the owner, unlike angle and style.
  fx.SetOrigin(4, 5);
  EXPECT_EQ(owner.Count, 2);
  EXPECT_EQ(fx.PosX(), 4);
  EXPECT_EQ(fx.PosY(), 5);

  fx.SetAngle(45);
  fx.SetStyle(tdSunken);
  // The degree sign is a single byte, B0, as in the Windows Western code page; in UTF-8 it would
  // take two.
  EXPECT_EQ(fx.DisplayText(), "{Sunken, rot: 45\xB0}");

  TDCR3DCaption plain;
  plain.SetStyle(tdOutline);
  plain.SetShadowDepth(4);
  owner.Count = 0;
  fx.Assign(&plain);  // a plain caption leaves angle and origin
  EXPECT_EQ(owner.Count, 1);
  EXPECT_EQ(fx.Style(), tdOutline);
  EXPECT_EQ(fx.ShadowDepth(), 4);
  EXPECT_EQ(fx.Angle(), 45);
  EXPECT_EQ(fx.PosX(), 4);

  TDCRFxCaption other;
  // From another caption of the same class, angle and origin are copied too.
  other.Assign(&fx);
  EXPECT_EQ(other.Angle(), 45);
  EXPECT_EQ(other.PosY(), 5);
  TDCRGradient notACaption;
  EXPECT_THROW(plain.Assign(&notACaption), qv::EConvertError);
}

}  // namespace
}  // namespace qv::decor
