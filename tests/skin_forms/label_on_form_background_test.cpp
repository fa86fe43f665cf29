// Skinned labels on a shown, skinned form, read back from the screen: the text must reach the
// screen whatever the form's section paints behind it (a plain colour, a texture, a gradient),
// after the first show and after the client is repainted again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/controls/skinned_label.h"
#include "forms/provider/skin_provider.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gdi/manager/skin_engine_startup.h"
#include "gdi/manager/skin_manager.h"
#include "gdi/messages/skinned_forms.h"
#include "gui/forms/forms.h"
#include "support/message_pump.h"
#include "support/temp_dir.h"
#include "support/provider_test_access.h"

namespace qv::skin {
namespace {

void Pump(int Ms) { qv_test::PumpMessages(static_cast<DWORD>(Ms)); }

// Pure red text ($00BBGGRR 255) over backgrounds that hold no reddish pixel.
const char* const kRedFont = "FONTCOLOR=255\r\nHOTFONTCOLOR=255\r\n";

struct BackgroundCase {
  const char* name;
  const char* formKeys;  // the FORM section's background keys
};

const BackgroundCase kBackgrounds[] = {
    {"plain", "COLOR=16777215\r\n"},
    {"texture", "COLOR=16777215\r\nPATTERN=FORMBG.JPG\r\nIMAGEPERCENT=100\r\n"},
    {"gradient", "COLOR=16777215\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=16711680;65280;100;0;0\r\n"},
};

void WriteSkin(const qv_test::TempDir& Dir, const BackgroundCase& C) {
  const std::string folder = Dir.File(C.name);
  CreateDirectoryA(folder.c_str(), nullptr);
  // The project's texture: light, neutral pixels.
  const std::string jpeg =
      qv_test::TempDir::ReadAll(QUORVEL_SOURCE_DIR "/resources/skins/Snow Leopard/FORMBG.JPG");
  ASSERT_FALSE(jpeg.empty());
  qv_test::TempDir::WriteAll(folder + "\\FORMBG.JPG", jpeg);
  const std::string text = std::string("[GLOBALINFO]\r\nVERSION=7\r\nBORDERWIDTH=4\r\nTITLEHEIGHT=24\r\n") + kRedFont +
                           "[FORM]\r\nSTATES=1\r\n" + kRedFont + C.formKeys +
                           "[FORMTITLE]\r\nCOLOR=8421504\r\nSTATES=1\r\nFONTCOLOR=0\r\n";
  qv_test::TempDir::WriteAll(folder + "\\Options.dat", text);
}

class LabelOnFormBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeClassLibrary();
    InitSkinEngine();
    for (const BackgroundCase& c : kBackgrounds) WriteSkin(dir, c);
    form = Create<TForm>(Application);
    form->SetBorderStyle(bsSingle);
    form->SetBounds(30, 30, 300, 160);
    form->SetCaption("");
    form->SetColor(clWhite);
    provider = Create<TsSkinProvider>(form);
    manager = Create<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(dir.Path());
    label = Create<TsLabel>(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(20, 20, 200, 50);
    label->Font()->SetName("Arial");
    label->Font()->SetSize(24);
    label->Font()->SetStyle(fsBold);
    label->Font()->SetColor(clBlack);
    label->SetCaption("WWWWW");
  }
  void TearDown() override {
    Free(form);
    Free(manager);
    SkinnedForms().clear();
  }
  // The red pixels inside the label's rectangle as the screen shows it.
  int RedPixelsOnScreen() {
    GdiFlush();
    POINT tl{label->Left(), label->Top()};
    ClientToScreen(form->Handle(), &tl);
    const int w = label->Width(), h = label->Height();
    std::unique_ptr<TBitmap> shot = NewBitmap32(w, h);
    HDC screen = GetDC(nullptr);
    BitBlt(shot->Canvas()->Handle(), 0, 0, w, h, screen, tl.x, tl.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const PixelView v = PixelViewOf(shot.get());
    int red = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t p = v.At(x, y);  // $AARRGGBB
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++red;
      }
    return red;
  }

  qv_test::TempDir dir{"labelbg"};
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TsSkinManager* manager = nullptr;
  TsLabel* label = nullptr;
};

TEST_F(LabelOnFormBackgroundTest, LabelTextReachesTheScreenOnEveryKindOfFormSection) {
  bool first = true;
  for (const BackgroundCase& c : kBackgrounds) {
    SCOPED_TRACE(c.name);
    manager->SetSkinName(c.name);
    ASSERT_TRUE(manager->SkinReady());
    if (first) {
      form->Show();
      first = false;
    }
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump(150);
    EXPECT_EQ(label->Font()->Color(), static_cast<TColor>(255));
    EXPECT_GT(RedPixelsOnScreen(), 50) << "after the skin was applied";
    // A repaint of the whole client (erase and paint) keeps the text as well.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(50);
    EXPECT_GT(RedPixelsOnScreen(), 50) << "after a repaint";
    // And a repaint of the label alone.
    label->Invalidate();
    Pump(50);
    EXPECT_GT(RedPixelsOnScreen(), 50) << "after the label was invalidated";
  }
}

// The off-screen copy the labels are painted through is kept across repaints: the same
// bitmap every time, no GDI object more after many repaints, the text still on the screen.
// A size change makes it again at the new size; removing the skin and freeing the form free it.
TEST_F(LabelOnFormBackgroundTest, LabelsPaintThroughOneKeptCopyThatGoesWithSkinAndForm) {
  manager->SetSkinName("texture");
  ASSERT_TRUE(manager->SkinReady());
  form->Show();
  SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  auto repaint = [&] {
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  repaint();
  Pump(100);
  const HBITMAP kept = Internals(provider).GraphicsScratch().Bitmap();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(GetObjectType(Internals(provider).GraphicsScratch().DC()), static_cast<DWORD>(OBJ_MEMDC));
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 100; ++i) {
    repaint();
    ASSERT_EQ(Internals(provider).GraphicsScratch().Bitmap(), kept) << "repaint " << i;
  }
  Pump(50);
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
  EXPECT_GT(RedPixelsOnScreen(), 50);

  // A new size: the copy is made again at the form's size, the old one is freed.
  form->SetBounds(form->Left(), form->Top(), 360, 200);
  repaint();
  Pump(50);
  const HBITMAP grown = Internals(provider).GraphicsScratch().Bitmap();
  ASSERT_NE(grown, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(grown, sizeof(info), &info), 0);
  EXPECT_EQ(info.bmWidth, form->Width());
  EXPECT_EQ(info.bmHeight, form->Height());
  if (grown != kept) EXPECT_EQ(GetObjectType(kept), 0u) << "the smaller copy was not freed";
  EXPECT_GT(RedPixelsOnScreen(), 50) << "after the size change";

  // The skin goes: so does the copy.
  const HDC keptDC = Internals(provider).GraphicsScratch().DC();
  manager->SetActive(false);
  Pump(50);
  EXPECT_EQ(Internals(provider).GraphicsScratch().Bitmap(), nullptr);
  EXPECT_EQ(GetObjectType(grown), 0u);
  EXPECT_EQ(GetObjectType(keptDC), 0u);

  // Skinned again and repainted, the copy comes back and is freed with the form.
  manager->SetActive(true);
  Pump(100);
  repaint();
  Pump(50);
  const HBITMAP last = Internals(provider).GraphicsScratch().Bitmap();
  ASSERT_NE(last, nullptr);
  Free(form);
  form = nullptr;
  EXPECT_EQ(GetObjectType(last), 0u) << "the copy outlived its form";
}

}  // namespace
}  // namespace qv::skin
