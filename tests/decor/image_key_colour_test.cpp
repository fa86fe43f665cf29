// Drawing an unmasked image of an image list into a rectangle: the image is keyed on its
// bottom-left pixel, handed on as a palette-relative colour (the $2000000 flag). The flag must
// not change which colour is keyed, whichever way the colour is used.
#include <gtest/gtest.h>

#include "core/graph_math.h"
#include "gui/lists/dcr_image_list.h"
#include "gui/graphics/graphics.h"
#include "platform/gui_test_support.h"

namespace qv::decor {
namespace {

// A 4 x 4 image: red everywhere (its bottom-left pixel too, so red is the key), one blue
// pixel at (1, 1).
void AddKeyedImage(TDCRImageListItem* item) {
  item->SetWidth(4);
  item->SetHeight(4);
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(4, 4);
  image.Canvas()->Brush()->SetColor(clRed);
  image.Canvas()->FillRect(RECT{0, 0, 4, 4});
  image.Canvas()->SetPixel(1, 1, clBlue);
  item->AddImages(&image);
}

struct KeyColourCase {
  const char* name;
  uint32_t flags;
  TColor keyedPixel;  // what the canvas shows where the image is red
};

TEST(ImageKeyColour, AnUnmaskedImageInARectangleIsKeyedOnItsBottomLeftPixel) {
  qv_test::DialogRecorder dialogs;
  const KeyColourCase cases[] = {
      // Mask drawing: the key colour becomes transparent and the canvas shows through.
      {"transparent mask", dbfTransparentMask, clLime},
      // Brush drawing: the key colour is replaced by the brush, which is the key colour
      // itself, so the picture stays as it is.
      {"brush copy", dbfTransparent, clRed},
  };
  for (const KeyColourCase& c : cases) {
    TDCRImageList list(nullptr);
    auto* item = static_cast<TDCRImageListItem*>(list.Add());
    AddKeyedImage(item);
    ASSERT_EQ(list.ImageCountOf(0), 1);
    EXPECT_EQ(ColorToRGB(list.TransparentColor(0, 0)), ColorToRGB(clRed));
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(8, 8);
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(RECT{0, 0, 8, 8});
    RECT drawn{};
    list.DrawInRect(target.Canvas(), RECT{2, 2, 6, 6}, drawn, 0, 0, c.flags);
    EXPECT_EQ(drawn.left, 2) << c.name;
    EXPECT_EQ(drawn.top, 2) << c.name;
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(3, 3)), ColorToRGB(clBlue)) << c.name << ": the image's own pixel";
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(4, 4)), ColorToRGB(c.keyedPixel)) << c.name << ": a key pixel";
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(2, 5)), ColorToRGB(c.keyedPixel)) << c.name << ": the bottom-left";
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(0, 0)), ColorToRGB(clLime)) << c.name << ": outside the rectangle";
  }
}

}  // namespace
}  // namespace qv::decor
