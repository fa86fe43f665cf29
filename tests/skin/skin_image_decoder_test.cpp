// The skin loader's real image decoder: formats by content and by name, the size cap, and
// the project's skin loaded from its folder, its packed file and a stored layout with every
// picture decoded to its size and the PNG pictures keeping their alpha.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "classes/component.h"
#include "classes/layout_reader.h"
#include "classes/publish.h"
#include "core/packed_skin.h"
#include "gdi/loading/stored_skins.h"
#include "gui/forms/forms.h"
#include "core/skin_loader.h"
#include "engine/gdi/pictures/png_graphic.h"
#include "engine/gdi/loading/skin_image_decoder.h"
#include "skin_core/png_test_encoder.h"
#include "skin_core/stand_in_decoder.h"

namespace qv::skin {
namespace {

// A component that publishes a stored-skin collection, as the skin manager does.
class TDecoderSkinHolder : public TComponent {
  QV_CLASS(TDecoderSkinHolder)
 public:
  explicit TDecoderSkinHolder(TComponent* Owner) : TComponent(Owner), skins_(new TsStoredSkins(this)) {}
  TsStoredSkins* InternalSkins() const { return skins_.get(); }

 private:
  std::unique_ptr<TsStoredSkins> skins_;
};

}  // namespace

QV_BEGIN_CLASS(TDecoderSkinHolder, TComponent)
  p.Obj("InternalSkins", &TDecoderSkinHolder::InternalSkins);
QV_END_CLASS

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins" / "Snow Leopard";
const fs::path kPacked = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins" / "Snow Leopard.asz";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SkinImageDecoder, EveryFileOfTheProjectSkinDecodesToItsSize) {
  int png = 0, bmp = 0, jpeg = 0;
  for (const auto& e : fs::directory_iterator(kFolder)) {
    const std::string name = e.path().filename().string();
    if (name == "Options.dat") continue;
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ReadAll(e.path());
    const TacDecodedImage real = DecodeSkinImage(name, bytes);
    const TacDecodedImage ref = test::StandInDecoder()(name, bytes);
    ASSERT_TRUE(real.Image);
    ASSERT_TRUE(ref.Image);
    EXPECT_EQ(real.Image->Width, ref.Image->Width);
    EXPECT_EQ(real.Image->Height, ref.Image->Height);
    EXPECT_EQ(real.Image->Pixels.size(), size_t(real.Image->Width) * size_t(real.Image->Height));
    if (name.ends_with(".PNG")) {
      ++png;
      EXPECT_TRUE(real.Has32Bits);
      EXPECT_EQ(real.Image->Pixels, ref.Image->Pixels);  // straight alpha, exactly as stored
    } else if (name.ends_with(".BMP")) {
      ++bmp;
      EXPECT_FALSE(real.Has32Bits);
      for (size_t i = 0; i < real.Image->Pixels.size(); ++i)
        ASSERT_EQ(real.Image->Pixels[i] & 0xFFFFFF, ref.Image->Pixels[i] & 0xFFFFFF) << i;
    } else {
      ++jpeg;
      EXPECT_FALSE(real.Has32Bits);
      EXPECT_EQ(real.Image->Pixels[0] >> 24, 255u);
    }
  }
  EXPECT_GT(png, 20);
  EXPECT_EQ(bmp, 2);
  EXPECT_EQ(jpeg, 1);
}

TEST(SkinImageDecoder, ContentDecidesThenTheName) {
  const std::vector<uint8_t> png = pngtest::Encode(pngtest::MakeImage(3, 2, 2, 8, false));
  const std::vector<uint8_t> bmp = test::MakeBmp24(4, 5, 0x123456);
  // A PNG named .BMP is still a PNG; a BMP named .PNG still a BMP.
  TacDecodedImage a = DecodeSkinImage("WRONG.BMP", png);
  ASSERT_TRUE(a.Image);
  EXPECT_EQ(a.Image->Width, 3);
  EXPECT_FALSE(a.Has32Bits);  // RGB without alpha
  EXPECT_EQ(a.Image->Pixels[0] >> 24, 255u);
  TacDecodedImage b = DecodeSkinImage("WRONG.PNG", bmp);
  ASSERT_TRUE(b.Image);
  EXPECT_EQ(b.Image->Height, 5);
  EXPECT_EQ(b.Image->At(3, 4) & 0xFFFFFF, 0x123456u);
  // Unknown content: the name decides, and broken data raises.
  EXPECT_THROW(DecodeSkinImage("X.PNG", std::vector<uint8_t>{1, 2, 3}), EInvalidGraphic);
  EXPECT_THROW(DecodeSkinImage("X.BMP", std::vector<uint8_t>{1, 2, 3}), EInvalidGraphic);
  EXPECT_ANY_THROW(DecodeSkinImage("X.JPG", std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(DecodeSkinImage("X.TXT", std::vector<uint8_t>{1, 2, 3}).Image);
  std::vector<uint8_t> cut(png.begin(), png.end() - 20);
  EXPECT_THROW(DecodeSkinImage("CUT.PNG", cut), EInvalidGraphic);
}

TEST(SkinImageDecoder, OversizedPicturesCountAsMissingWithoutAllocating) {
  // Headers that claim 16000 x 16000 pixels (over the loader's cap) and nothing behind them.
  std::vector<uint8_t> bmp = test::MakeBmp24(2, 2, 0);
  for (int at : {18, 22}) {
    bmp[size_t(at)] = 0x80;
    bmp[size_t(at) + 1] = 0x3E;
  }
  EXPECT_FALSE(DecodeSkinImage("BIG.BMP", bmp).Image);
  pngtest::Bytes png = pngtest::Signature();
  const pngtest::Bytes ihdr = pngtest::Chunk("IHDR", pngtest::IhdrData(16000, 16000, 8, 6));
  png.insert(png.end(), ihdr.begin(), ihdr.end());
  EXPECT_FALSE(DecodeSkinImage("BIG.PNG", png).Image);
  // A frame header followed by a scan header: enough for the size to be read.
  std::vector<uint8_t> jpeg = test::MakeJpegHeader(16000, 16000);
  jpeg.resize(jpeg.size() - 2);  // without the end marker
  for (uint8_t b : {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0xFF, 0xD9}) jpeg.push_back(b);
  EXPECT_FALSE(DecodeSkinImage("BIG.JPG", jpeg).Image);
}

// Every image of the tables loaded with the real decoder has the size and pixels of the
// same image loaded with the stand-in, and the PNG images keep their alpha.
void ExpectSameImages(const TacSkinTables& real, const TacSkinTables& ref) {
  ASSERT_EQ(real.Masks().size(), ref.Masks().size());
  ASSERT_EQ(real.Sections().size(), ref.Sections().size());
  ASSERT_TRUE(real.MasterBitmap);
  EXPECT_EQ(real.MasterBitmap->Width, 64);
  EXPECT_EQ(real.MasterBitmap->Height, 48);
  bool translucent = false;
  int pictures = 0;
  for (size_t i = 0; i < real.Masks().size(); ++i) {
    const TsMaskData& m = real.Masks()[i];
    SCOPED_TRACE(m.SectionName + "." + m.PropertyName);
    ASSERT_EQ(bool(m.Bmp), bool(ref.Masks()[i].Bmp));
    if (!m.Bmp) continue;
    ++pictures;
    EXPECT_EQ(m.Bmp->Width, ref.Masks()[i].Bmp->Width);
    EXPECT_EQ(m.Bmp->Height, ref.Masks()[i].Bmp->Height);
    if (m.ImgType != 1) EXPECT_EQ(m.Bmp->Pixels, ref.Masks()[i].Bmp->Pixels);
    for (uint32_t p : m.Bmp->Pixels)
      if ((p >> 24) != 0 && (p >> 24) != 255) translucent = true;
  }
  EXPECT_GT(pictures, 20);
  EXPECT_TRUE(translucent);  // the PNG images' alpha survived the load
}

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST(SkinImageDecoder, ProjectSkinLoadsFromFolderPackedFileAndStoredData) {
  TacSkinFiles folder;
  folder.SkinFolder = kFolder.string() + "/";
  const std::string text = Text(ReadAll(kFolder / "Options.dat"));
  auto fromFolder = LoadSkinTables(text, folder, SkinImageDecoder());
  auto reference = LoadSkinTables(text, folder, test::StandInDecoder());
  ExpectSameImages(*fromFolder, *reference);
  const int form = fromFolder->GetSkinIndex("FORM");
  EXPECT_GE(fromFolder->GetTextureMaskIndex(form, "FORM", "PATTERN"), 0);  // the JPEG texture

  std::unique_ptr<TacSkinConvertor> conv;
  ASSERT_TRUE(LoadPackedFile(kPacked.string(), conv));
  TacSkinFiles packed;
  packed.Packed = conv.get();
  auto fromPacked = LoadSkinTables(Text(*conv->OptionsData), packed, SkinImageDecoder());
  ExpectSameImages(*fromPacked, *reference);

  // Stored data: the packed bytes in a form's layout, read into the stored-skin collection.
  InitializeClassLibrary();
  const std::vector<uint8_t> bytes = ReadAll(kPacked);
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) hex += "\n      ";
    hex += "0123456789ABCDEF"[bytes[i] >> 4];
    hex += "0123456789ABCDEF"[bytes[i] & 15];
  }
  auto* holder = Create<TDecoderSkinHolder>(nullptr);
  ReadLayout(holder, ParseLayout("object Holder: TDecoderSkinHolder\n  InternalSkins = <\n    item\n"
                                 "      Name = 'Snow Leopard'\n      Data = {" + hex + "}\n    end>\nend\n"));
  ASSERT_EQ(holder->InternalSkins()->Count(), 1);
  TacSkinConvertor stored;
  UnpackStoredSkin(*holder->InternalSkins()->Items(0), stored);
  Free(holder);
  TacSkinFiles storedFiles;
  storedFiles.Packed = &stored;
  auto fromStored = LoadSkinTables(Text(*stored.OptionsData), storedFiles, SkinImageDecoder());
  ExpectSameImages(*fromStored, *reference);
}

}  // namespace
}  // namespace qv::skin