// The project's own skin as committed: the packed file holds exactly the folder's files,
// and both load through the skin reader without errors and with every part the programs'
// forms and menus use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/packed_skin.h"
#include "core/skin_loader.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

namespace fs = std::filesystem;

const fs::path kSkins = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins";
const fs::path kFolder = kSkins / "Snow Leopard";
const fs::path kPacked = kSkins / "Snow Leopard.asz";

// A file that cannot be opened gives an empty vector and no error, so a caller that needs the file
// has to check for that. Binary mode keeps line ends as they are on disk.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Keyed by the bare file name, as the images in the packed file are, so that both sides can be
// compared. Subfolders are left out.
std::map<std::string, std::vector<uint8_t>> FolderFiles() {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::directory_iterator(kFolder))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadAll(e.path());
  return files;
}

TacSkinFiles FolderSource() {
  TacSkinFiles f;
  f.SkinFolder = kFolder.string() + "/";
  return f;
}

// Unpacks the committed file into a map of the same shape as FolderFiles gives, then compares the
// two by count, name and bytes.
TEST(ProjectSkin, PackedFileHoldsExactlyTheFolder) {
  auto folder = FolderFiles();
  ASSERT_TRUE(folder.count("Options.dat"));
  std::vector<uint8_t> packed = ReadAll(kPacked);
  ASSERT_FALSE(packed.empty());
  TacSkinConvertor c;
  UnpackSkin(packed, c);
  std::map<std::string, std::vector<uint8_t>> unpacked;
  ASSERT_TRUE(c.OptionsData);
  // The options text is held apart from the images, so it is entered under its file name to match
  // the folder's map.
  unpacked["Options.dat"] = *c.OptionsData;
  for (const auto& img : c.Images) {
    // Checked before the assignment below, which would replace the earlier entry and hide a name
    // packed twice.
    EXPECT_FALSE(unpacked.count(img.Name)) << "twice: " << img.Name;
    unpacked[img.Name].assign(img.Data.begin(), img.Data.end());
  }
  EXPECT_EQ(c.ImageCount, static_cast<int>(c.Images.size()));
  // Equal counts, together with the loop below finding each folder name, prove that neither side
  // has a file more.
  ASSERT_EQ(unpacked.size(), folder.size());
  for (const auto& [name, bytes] : folder) {
    // Must stop the test here: operator[] in the next line would add an empty entry for a missing
    // name.
    ASSERT_TRUE(unpacked.count(name)) << "missing in the packed file: " << name;
    EXPECT_EQ(unpacked[name], bytes) << name;
  }
}

// The checks shared by both ways of loading. A failed ASSERT leaves just this function, and the
// calling test goes on after it.
void ExpectCompleteSkin(const TacSkinTables& t) {
  for (const char* s : {"GLOBALINFO", "FORM", "DIALOG", "FORMTITLE", "CAPTION", "MENULINE", "BUTTON", "SPEEDBUTTON",
                        "CHECKBOX", "EDIT", "COMBOBOX", "COMBOBTN", "LABEL", "PANEL", "MAINMENU", "MENUITEM", "ICOLINE",
                        "DIVIDER", "DIVIDERV", "SELECTION", "HINT", "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT",
                        "SCROLLBTNRIGHT", "SCROLLSLIDERV", "SCROLLSLIDERH", "SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBAR1V",
                        "SCROLLBAR2V"})
    EXPECT_GE(t.GetSkinIndex(s), 0) << s;
  // For these sections being present is not enough: their border index must also refer to an image
  // of the table.
  for (const char* s : {"FORM", "DIALOG", "FORMTITLE", "BUTTON", "EDIT", "COMBOBOX", "COMBOBTN", "MAINMENU", "MENUITEM",
                        "DIVIDER", "HINT", "SCROLLBAR1H", "SCROLLSLIDERV"})
    EXPECT_TRUE(t.IsValidImgIndex(t.Sections()[t.GetSkinIndex(s)].BorderMaskIndex)) << s;
  int g = t.Cached.GlobalSection;
  ASSERT_GE(g, 0);
  for (int i : {t.Cached.BoxChecked, t.Cached.BoxUnchecked, t.Cached.BoxGrayed, t.Cached.RadioChecked,
                t.Cached.SmallChecked, t.Cached.ComboBtnBorder, t.Cached.ComboGlyph, t.Cached.ScrollBtnTop.Glyph,
                t.Cached.ScrollBtnRight.Border, t.Cached.ScrollSliderH.Border, t.Cached.ScrollBar2V.Border})
    EXPECT_TRUE(t.IsValidImgIndex(i));
  for (const char* img : {"BICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM", "BICLOSEALONE", "SICONCLOSE", "CHECK",
                          "GRIPIMAGE"})
    EXPECT_GE(t.GetOwnMaskIndex("GLOBALINFO", img), 0) << img;
  int form = t.GetSkinIndex("FORM");
  EXPECT_GE(t.GetTextureMaskIndex(form, "FORM", "PATTERN"), 0);  // the JPEG texture
  EXPECT_GE(t.GetTextureMaskIndex(t.GetSkinIndex("HINT"), "HINT", "PATTERN"), 0);
  EXPECT_FALSE(t.VersionWarning);
  ASSERT_TRUE(t.MasterBitmap);
  EXPECT_GT(t.MasterBitmap->Width, 0);
  for (const TsMaskData& m : t.Masks()) {
    // Adds the image's section and property name to failures inside the loop, which would
    // otherwise not tell which image was meant.
    SCOPED_TRACE(m.SectionName + "." + m.PropertyName);
    int w = RectWidth(m.R);
    if (m.Bmp) {
      // A JPEG texture keeps its rectangle empty; other pictures cover their bitmap.
      EXPECT_EQ(m.R, m.ImgType == 1 ? TacRect{} : MakeRect(0, 0, m.Bmp->Width, m.Bmp->Height));
    } else if (m.ImgType != 1 || w > 0) {
      // An image without a bitmap of its own is a rectangle in the master bitmap and must lie
      // fully inside it.
      EXPECT_GE(m.R.Left, 0);
      EXPECT_GE(m.R.Top, 0);
      EXPECT_LE(m.R.Right, t.MasterBitmap->Width);
      EXPECT_LE(m.R.Bottom, t.MasterBitmap->Height);
    }
    // Also keeps the remainder below from dividing by zero.
    if (m.ImageCount > 0) {
      // The states lie side by side, so a width of 90 suits 3 frames and 91 does not.
      EXPECT_EQ(w % m.ImageCount, 0);  // whole state frames
    }
    // Neither side border may take more than half a frame: a frame 9 wide allows up to 4, since 2
    // * 5 = 10 is too much. For a frame without width the lower limit of 1 still allows borders of
    // 0.
    EXPECT_LE(2 * std::max(m.WL, m.WR), std::max(1, MaskFrameWidth(m)));
    EXPECT_LE(2 * std::max(m.WT, m.WB), std::max(1, MaskFrameHeight(m)));
  }
  const TsGeneralData& button = t.Sections()[t.GetSkinIndex("BUTTON")];
  EXPECT_EQ(button.States, 3);
  // The first two states must differ in colour, or the change between them would not show in the
  // background.
  EXPECT_NE(button.Props[0].Color, button.Props[1].Color);
  EXPECT_EQ(t.GetHighLightColor(false), t.Sections()[t.GetSkinIndex("SELECTION")].Color);
}

TEST(ProjectSkin, LoadsFromItsFolder) {
  std::vector<uint8_t> text = ReadAll(kFolder / "Options.dat");
  auto t = LoadSkinTables(std::string(text.begin(), text.end()), FolderSource(), test::StandInDecoder());
  ExpectCompleteSkin(*t);
}

TEST(ProjectSkin, LoadsFromItsPackedFile) {
  std::unique_ptr<TacSkinConvertor> conv;
  ASSERT_TRUE(LoadPackedFile(kPacked.string(), conv));
  TacSkinFiles files;
  // A plain pointer: conv keeps ownership and has to live until the loading below is done.
  files.Packed = conv.get();
  std::string text(conv->OptionsData->begin(), conv->OptionsData->end());
  auto packed = LoadSkinTables(text, files, test::StandInDecoder());
  ExpectCompleteSkin(*packed);
  // Loaded with the same options text as the packed tables, so a difference can come only from
  // where the pictures are read.
  auto folder = LoadSkinTables(text, FolderSource(), test::StandInDecoder());
  // Has to hold before the loop, which uses one index for both tables.
  ASSERT_EQ(packed->Masks().size(), folder->Masks().size());
  for (size_t i = 0; i < packed->Masks().size(); ++i) {
    EXPECT_EQ(packed->Masks()[i].PropertyName, folder->Masks()[i].PropertyName);
    // Images with a bitmap of their own are compared by pixels, the others by property name alone.
    if (packed->Masks()[i].Bmp) {
      EXPECT_EQ(packed->Masks()[i].Bmp->Pixels, folder->Masks()[i].Bmp->Pixels);
    }
  }
  EXPECT_EQ(packed->Sections().size(), folder->Sections().size());
}

TEST(ProjectSkin, BuiltInShadowPictures) {
  for (const char* name : {"ACSHDA.png", "ACSHDI.png"}) {
    auto bytes = ReadAll(fs::path(QUORVEL_SOURCE_DIR) / "resources" / name);
    TacDecodedImage d = test::DecodePng(bytes);
    ASSERT_TRUE(d.Image) << name;
    EXPECT_TRUE(d.Has32Bits);
    // Margins left 11, top 7, right 11, bottom 11 around the window: the centre is covered.
    EXPECT_EQ(d.Image->Width, 48);
    // The top byte of a pixel is its alpha. The middle must be at least partly covered, while the
    // outer corner must be fully clear.
    EXPECT_GT(d.Image->At(24, 24) >> 24, 0u);
    EXPECT_EQ(d.Image->At(0, 0) >> 24, 0u);
  }
}

}  // namespace
}  // namespace qv::skin
