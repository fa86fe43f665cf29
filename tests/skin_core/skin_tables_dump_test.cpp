// Every table a load builds, written out in full and hashed: the project's skins (folder and
// packed file) and a small text that uses every rule of the skin text (comments, repeated
// sections and keys, case, blanks, line ends, missing values, inheritance, every image
// form, added sections). A change to how the text is read must leave every hash as it is;
// a changed hash writes the dump next to the tests' temporary files for a diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/packed_skin.h"
#include "core/png_reader.h"
#include "core/skin_loader.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

namespace fs = std::filesystem;

// QUORVEL_SOURCE_DIR has to be a string the build defines. The skins are read from the source
// tree, so the tests need that tree at run time.
const fs::path kSkins = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins";

// Xors each byte in before it multiplies, with unsigned wrap-around at 64 bits. The recorded
// hashes depend on the start value, the multiplier and this order, so changing one of them
// invalidates them all. Zero bytes return h unchanged.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Pads to 16 digits, so a hash with leading zeros still compares equal as text to its recorded
// form; 16 digits and the terminator fit the 20 bytes. The cast matches %llx where uint64_t is
// another type than unsigned long long.
std::string Hex(uint64_t v) {
  char b[20];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}

// A null image gives "none", while an image without pixels still gives its size and a hash, so the
// dump tells the two apart. The pixels are hashed as they lie in memory, which ties the hash to
// the machine's byte order.
std::string ImageText(const TacSkinImagePtr& img) {
  if (!img) return "none";
  return std::to_string(img->Width) + "x" + std::to_string(img->Height) + ":" +
         Hex(Fnv(img->Pixels.data(), img->Pixels.size() * sizeof(uint32_t)));
}

// An empty array still writes its name and brackets, so a gradient that vanishes shows in a diff.
// The int cast writes the percent as a number, where a character-sized type would be streamed as a
// character.
void Grad(std::ostream& o, const char* what, const TsGradArray& g) {
  o << " " << what << "[";
  for (const TsGradStop& s : g) o << s.Color1 << "," << s.Color2 << "," << int(s.Percent) << "," << s.Mode << ";";
  o << "]";
}

// Dump calls this for the entries of Props in their order, so normal and hot values that change
// places change the hash.
void State(std::ostream& o, const TsGenState& s) {
  o << "  state " << s.Color << " " << s.FontColor << " " << s.TCLeft << " " << s.TCTop << " " << s.TCRight << " "
    << s.TCBottom << " " << s.GradientPercent << " '" << s.GradientData << "'";
  Grad(o, "grad", s.GradientArray);
  o << " " << s.ImagePercent << " " << s.GlowColor << " " << int(s.GlowSize) << " " << s.Transparency << "\n";
}

// Every field of the tables, one record a line.
std::string Dump(const TacSkinTables& t) {
  // The text built here is what gets hashed: a field added, moved or separated differently changes
  // the recorded hashes even when the loader did not change. Strings stand in quotes so that
  // blanks and empty values stay visible, such as the default gradient text of one blank.
  std::ostringstream o;
  const TsSkinData& d = t.SkinData;
  char version[40];
  // 17 significant digits identify a double exactly, so 7.05 is written as 7.0499999999999998. The
  // stream's default of six digits would hide small differences in how the version is read.
  std::snprintf(version, sizeof version, "%.17g", d.Version);
  o << "skin '" << d.SkinFolder << "' " << d.SkinReady << " " << version << " '" << d.Author << "' '"
    << d.Description << "' " << d.Shadow1Color << " " << d.Shadow1Offset << " " << d.Shadow1Blur << " "
    << d.Shadow1Transparency << " " << d.FrameBorderWidth << " " << d.FrameTitleHeight << " "
    << d.FrameMaxTitleHeight << " " << d.FrameFormOffset << " " << d.FrameAlignOffset << " "
    << d.FrameCenterOffset << " " << d.FrameBorderMode << " " << d.BorderColor << " " << d.TitleIconSpacing << " "
    << d.TitleIconVAlign << " " << d.TitleIconRightMargin << " " << d.TitleIconLeftMargin << " "
    << d.TitleIconTopMargin << " " << d.TitleIconKeepHue << " " << d.CloseIconGlow << " "
    << d.CloseIconGlowMargin << " " << d.MaxIconGlow << " " << d.MaxIconGlowMargin << " " << d.MinIconGlow << " "
    << d.MinIconGlowMargin << " warn " << t.VersionWarning << "\n";
  o << "master " << ImageText(t.MasterBitmap) << "\n";
  // Masks are written in table order because sections and cached entries refer to them by index;
  // two masks that swap places change the dump even if their contents are equal to before.
  for (const TsMaskData& m : t.Masks())
    o << "mask '" << m.SectionName << "' '" << m.PropertyName << "' " << ImageText(m.Bmp) << " " << m.R.Left << ","
      << m.R.Top << "," << m.R.Right << "," << m.R.Bottom << " " << m.ImageCount << " " << m.MaskType << " "
      << m.BorderWidth << " " << m.DrawMode << " " << int(m.ImgType) << " " << m.WL << " " << m.WT << " " << m.WR
      << " " << m.WB << (m.Manager ? " manager" : "") << "\n";
  // A pattern can hold a decoded image, the bytes of a JPEG file or both, so each gets its own
  // hash or "none".
  for (const TsPatternData& p : t.Patterns())
    o << "pattern '" << p.SectionName << "' '" << p.PropertyName << "' " << ImageText(p.Image) << " "
      << (p.Jpeg ? Hex(Fnv(p.Jpeg->data(), p.Jpeg->size())) : "none") << "\n";
  for (const TsGeneralData& s : t.Sections()) {
    o << "section '" << s.SectionName << "' parent '" << s.ParentClass << "' " << s.Color << " " << s.FontColor
      << " " << s.TCLeft << " " << s.TCTop << " " << s.TCRight << " " << s.TCBottom << " " << s.HotFontColor << " "
      << s.HotTCLeft << " " << s.HotTCTop << " " << s.HotTCRight << " " << s.HotTCBottom << " " << s.GiveOwnFont
      << " " << s.Glow << " " << s.GlowMargin << " " << s.ReservedBoolean << " " << s.Transparency << " "
      << s.GradientPercent << " '" << s.GradientData << "'";
    Grad(o, "grad", s.GradientArray);
    o << " " << s.ImagePercent << " " << s.ShowFocus << " " << s.FadingEnabled << " " << s.FadingIterations << " "
      << s.HotColor << " " << s.HotTransparency << " " << s.HotGradientPercent << " '" << s.HotGradientData << "'";
    Grad(o, "hotgrad", s.HotGradientArray);
    o << " " << s.HotImagePercent << " " << s.HotGlowColor << " " << s.GlowColor << " " << int(s.HotGlowSize) << " "
      << int(s.GlowSize) << " " << s.BorderMaskIndex << " " << s.ImgTL << " " << s.ImgTR << " " << s.ImgBL << " "
      << s.ImgBR << " " << s.States << "\n";
    // The states follow their section's flat fields. Both are written because they are separate
    // copies: a colour pass that changed one and missed the other would show here.
    for (const TsGenState& st : s.Props) State(o, st);
  }
  const TacCachedIndexes& c = t.Cached;
  o << "cached " << c.GlobalSection << " " << c.BoxChecked << " " << c.BoxUnchecked << " " << c.BoxGrayed << " "
    << c.RadioChecked << " " << c.RadioUnchecked << " " << c.RadioGrayed << " " << c.SmallChecked << " "
    << c.SmallUnchecked << " " << c.SmallGrayed << " " << c.ExBorder << " " << c.ComboBtn << " " << c.ComboBtnBorder
    << " " << c.ComboBtnPattern << " " << c.ComboBtnHotPattern << " " << c.ComboGlyph;
  // The parts are listed by hand, so a part added to TacCachedIndexes stays out of the dump until
  // it is added here. The order is part of the hash.
  for (const TacCachedIndexes::Part* p :
       {&c.TabTop, &c.TabBottom, &c.TabLeft, &c.TabRight, &c.ScrollBtnTop, &c.ScrollBtnBottom, &c.ScrollBtnLeft,
        &c.ScrollBtnRight, &c.ScrollSliderV, &c.ScrollSliderH, &c.ScrollBar1H, &c.ScrollBar1V, &c.ScrollBar2H,
        &c.ScrollBar2V})
    o << " (" << p->Section << " " << p->Border << " " << p->Glyph << " " << p->Pattern << " " << p->HotPattern << ")";
  o << "\n";
  // The look-ups a painter makes, for every section and a few properties.
  for (size_t i = 0; i < t.Sections().size(); ++i) {
    const std::string& n = t.Sections()[i].SectionName;
    const int at = static_cast<int>(i);
    // For a repeated section the index found by name is that of the first one, while `at` is the
    // section's own place. With sections A, B, A the third line therefore shows 0.
    o << "lookup '" << n << "' " << t.GetSkinIndex(n);
    for (const char* prop : {"BORDERSMASK", "GLYPHMASK", "PATTERN", "HOTPATTERN", "IMG"})
      o << " " << t.GetMaskIndex(at, n, prop) << "/" << t.GetTextureMaskIndex(at, n, prop) << "/"
        << t.GetTextureIndex(at, n, prop);
    o << "\n";
  }
  return o.str();
}

// Binary mode keeps CR LF as stored, which matters because line ends are part of what the reader
// is tested on. A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A mismatch is reported without ending the test, so the remaining skins or cases are still
// compared.
void ExpectDump(const std::string& name, const TacSkinTables& t, const char* expected) {
  const std::string dump = Dump(t);
  const std::string hash = Hex(Fnv(dump.data(), dump.size()));
  if (hash != expected) {
    std::string file = ::testing::TempDir() + "skin_dump_";
    // Characters other than letters and digits become "_", so "Snow Leopard.asz" is written to
    // skin_dump_Snow_Leopard_asz.txt. Two tests use the same skin names, so a later mismatch
    // overwrites the earlier dump. The cast is needed because isalnum is undefined for negative
    // char values.
    for (char ch : name) file += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    std::ofstream(file + ".txt", std::ios::binary) << dump;
    ADD_FAILURE() << name << ": tables changed, hash " << hash << " (expected " << expected << "), dump in "
                  << file << ".txt";
  }
}

// The hashes of the tables as loaded by the stand-in decoder, by skin file or folder name.
const std::map<std::string, const char*> kProjectSkins = {
    {"Snow Leopard", "dfb8b71e48743567"},
    {"Snow Leopard.asz", "dfb8b71e48743567"},
};

TEST(SkinTablesDump, EverySkinOfTheProjectLoadsToTheSameTables) {
  int seen = 0;
  for (const auto& e : fs::directory_iterator(kSkins)) {
    const std::string name = e.path().filename().string();
    std::unique_ptr<TacSkinTables> t;
    // Declared outside the branches because files.Packed is a plain pointer into it: the unpacked
    // skin has to live at least as long as the load.
    std::unique_ptr<TacSkinConvertor> conv;
    if (e.is_directory()) {
      // A folder without an Options.dat is no skin; it is passed over and not counted in `seen`.
      if (!fs::exists(e.path() / "Options.dat")) continue;
      std::vector<uint8_t> text = ReadAll(e.path() / "Options.dat");
      TacSkinFiles files;
      files.SkinFolder = e.path().string() + "/";
      t = LoadSkinTables(std::string(text.begin(), text.end()), files, test::StandInDecoder());
      // The folder and the packed file share one recorded hash, which can hold only with the path
      // removed; the path would also differ from one checkout to the next.
      t->SkinData.SkinFolder.clear();  // the checkout's path
    } else if (e.path().extension() == ".asz") {
      ASSERT_TRUE(LoadPackedFile(e.path().string(), conv)) << name;
      TacSkinFiles files;
      files.Packed = conv.get();
      t = LoadSkinTables(std::string(conv->OptionsData->begin(), conv->OptionsData->end()), files,
                         test::StandInDecoder());
    } else {
      continue;
    }
    ++seen;
    auto it = kProjectSkins.find(name);
    // The lambda runs only when the assertion fails, and it prints the hash to enter in
    // kProjectSkins for a new skin.
    ASSERT_NE(it, kProjectSkins.end()) << "a skin without a recorded hash: " << name << " " << [&] {
      std::string d = Dump(*t);
      return Hex(Fnv(d.data(), d.size()));
    }();
    ExpectDump(name, *t, it->second);
  }
  // Each skin counted was found in the map, so equal counts mean that no recorded skin is missing
  // from the folder.
  EXPECT_EQ(seen, static_cast<int>(kProjectSkins.size()));
}

// A loader's decoder that premultiplies as it is asked (the engine's PNG reader, premultiplying
// each row as it makes it; other files through the stand-in decoder) loads the same tables and
// pixels as one that leaves the premultiplying to the loader.
TEST(SkinTablesDump, PremultipliedDecodingLoadsTheSameTables) {
  int asked = 0;
  const TacImageDecoder premultiplying = [&](const std::string& name, std::span<const uint8_t> b,
                                             TacAlphaForm alpha) -> TacDecodedImage {
    // The size test comes first so that the two bytes can be read. PNG data is recognised by its
    // content, not by the file name.
    if (b.size() < 8 || b[0] != 0x89 || b[1] != 'P') return test::StandInDecoder()(name, b);
    asked += alpha == TacAlphaForm::Premultiplied;
    PngPicture pic = DecodePng(b.data(), b.size(), {},
                               alpha == TacAlphaForm::Premultiplied ? PngAlpha::Premultiplied : PngAlpha::Straight);
    // Both flags are read before pic is moved from in the next statement. The premultiplied flag
    // is what the reader reports, not what was asked for. The loader needs it, since
    // premultiplying twice would darken the picture: at alpha 0x80 a channel of 200 becomes 100,
    // and a second time 50.
    const bool has32 = pic.pixelFormat == PixelFormat::pf32bit, premultiplied = pic.premultiplied;
    return {std::make_shared<TacSkinImage>(PngPictureToBgra32(std::move(pic))), has32, premultiplied};
  };
  for (const char* name : {"Snow Leopard.asz", "Snow Leopard"}) {
    SCOPED_TRACE(name);
    const fs::path path = kSkins / name;
    std::unique_ptr<TacSkinConvertor> conv;
    TacSkinFiles files;
    std::string text;
    if (fs::is_directory(path)) {
      const std::vector<uint8_t> bytes = ReadAll(path / "Options.dat");
      text.assign(bytes.begin(), bytes.end());
      files.SkinFolder = path.string() + "/";
    } else {
      ASSERT_TRUE(LoadPackedFile(path.string(), conv));
      files.Packed = conv.get();
      text.assign(conv->OptionsData->begin(), conv->OptionsData->end());
    }
    // The decoder holds this counter by reference, so it is reset for each skin; otherwise the
    // second one would pass on the first one's count.
    asked = 0;
    std::unique_ptr<TacSkinTables> t = LoadSkinTables(text, files, premultiplying);
    // Without this check, a loader that never asked for premultiplied pixels would pass as well,
    // since the hashes would then come from the straight path.
    EXPECT_GT(asked, 20);  // every external PNG image of the skin
    t->SkinData.SkinFolder.clear();
    ExpectDump(name, *t, kProjectSkins.at(name));
  }
}

// A text that uses every rule of the reader, once plain and once with added sections, a
// hue offset and a saturation.
TEST(SkinTablesDump, EveryRuleOfTheTextLoadsToTheSameTables) {
  test::MemFolder f;
  f.Files["A.BMP"] = test::MakeBmp24(18, 12, 0x336699);
  f.Files["MASTER.BMP"] = test::MakeBmp24(64, 48, 0x102030);
  f.Files["B.BMP"] = test::MakeBmp24(9, 6, 0x00FF00);
  f.Files["T.JPG"] = test::MakeJpegHeader(20, 10);
  // By size, a JPEG of 1000 x 900 goes to the pattern table and one of 1000 x 899 to the masks. So
  // this file fills a pattern and the 20 x 10 T.JPG a mask, and both ways are in the dump.
  f.Files["BIG.JPEG"] = test::MakeJpegHeader(1000, 1000);
  // The oddities are deliberate. The first COLOR stands before any section and is dropped;
  // [button] repeats [Button] with CR line ends, so both entries read 255 and not 12; "[x" is a
  // key, not a section; the last line has no line end. BOXCHECKED derives its border widths: 30
  // div (3 x 3) = 3 and 20 div (2 x 3) = 3. An edit here changes both recorded hashes.
  const std::string text =
      "COLOR=1\r\n; before any section\r\n"
      "[GLOBALINFO]\r\nVERSION=8.5\r\nAUTHOR= someone \r\nMASTERBITMAP=MASTER.BMP\r\nBORDERWIDTH=$10\r\n"
      "TITLEHEIGHT=0x20\r\nSHADOW1COLOR=-2147483633\r\nBIKEEPHUE=1\r\nBICONCLOSE=@0000@0000@0010@0010@1@0\r\n"
      "BICONMAX=!A.BMP!2!0!0\r\nBICONMAXGLOW0=!A.BMP!1!0!0\r\nBOXCHECKED=^0000^0000^0030^0020^0000^0000^0000^0000^3^1^5^0\r\n"
      "EXBORDER=!A.BMP!2!1!0!3!3!3!3!5\r\nSHADOW1OFFSET=3\r\nbispace=7\r\nbispace=8\r\n"
      "[Button]\nCOLOR=255\nfontcolor=$00FF00\nSTATES=3\nHOTCOLOR=65280\nGRADIENTDATA=255;65280;50;0;0;65280;255;50;0;0\n"
      "GRADIENTPERCENT=40\nHOTGRADIENTDATA=1;2;100;1;0\nHOTGRADIENTPERCENT=30\nBORDERSMASK=#X#(0,0,30,20)(3,1,2,5)\n"
      "glyphmask=~0001@0002@0010@0012@12@2\nPATTERN=t.jpg\nHOTPATTERN=BIG.JPEG\nCOLOR=999\nNOEQUALS\n"
      "EMPTY=\nEQ=a=b\nTCLEFT=?\n SHOWFOCUS=1\nSHOWFOCUS =1\nFADINGENABLED=true\nFADINGITERATIONS=0\n"
      "IMGTOPLEFT=@0000@0000@0004@0004@1@0\n"
      "[button]\rCOLOR=12\rGIVEOWNFONT=1\r"
      "[LEAF]\nPARENTCLASS=button\nFONTCOLOR=?\nHOTFONTCOLOR=-1\nGLYPHMASK=a.bmp\nIMG=A.BMP\nIMG=@0000@0000@0002@0002@1@0\n"
      "[MID]\nPARENTCLASS=BUTTON\nTRANSPARENCY=50\n[low]\nparentclass=MID\nSTATES=1\nGLOW=3\n"
      "[CYC1]\nPARENTCLASS=CYC2\n[CYC2]\nPARENTCLASS=CYC1\nCOLOR=5\n[SELF]\nPARENTCLASS=self\n[Q]\nPARENTCLASS=?\n"
      "[NOPARENT]\nPARENTCLASS=NOWHERE\nCOLOR=$80000005\n[]\nCOLOR=3\n[x\n[ SPACED ]\nCOLOR=4\n"
      "[SCROLLBTNTOP]\nBORDERSMASK=!B.BMP!1!0!0\nPATTERN=!A.BMP!1!0!1\n[COMBOBTN]\nBORDERSMASK=!A.BMP!1!0!0\n"
      "[SELECTION]\nCOLOR=77\nSTATES=2\nHOTCOLOR=88\nFONTCOLOR=99\n[MENUITEM]\nHOTCOLOR=66\n;[HIDDEN]\n"
      "[EDIT]\nFONTCOLOR=123\n[TRAIL]\nCOLOR=6";
  // These lines go to the loader as they stand, without NormalizeCommonSections. [BUTTON] is
  // already in the skin, whose own section is kept, and [mybtn] repeats an added section in
  // another case.
  const std::string common[] = {"[MYBTN]", "PARENTCLASS=button", "FONTCOLOR=77", "BORDERSMASK=a.bmp",
                                "PATTERN=t.jpg", "IMG=P#(1,1,9,9)(1)", ";note", "[BUTTON]", "COLOR=1",
                                "[OTHER]", "PARENTCLASS=NOWHERE", "STATES=2", "HOTCOLOR=?", "[mybtn]", "COLOR=2"};
  struct Case {
    const char* Name;
    bool Common;
    int Hue, Saturation;
    const char* Expected;
  } cases[] = {
      {"plain", false, 0, 0, "9f69d22df979f0c0"},
      {"added sections, hue and saturation", true, 40, -30, "2bd0fa62295f314e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TacSkinLoadOptions o;
    // The plain case leaves the options at no added sections, hue 0 and saturation 0, so a
    // mismatch there points to the reading of the text and not to the colour passes.
    if (c.Common) o.CommonSections.assign(std::begin(common), std::end(common));
    o.HueOffset = c.Hue;
    o.Saturation = c.Saturation;
    auto t = test::LoadText(text, f, o);
    ExpectDump(c.Name, *t, c.Expected);
  }
}

}  // namespace
}  // namespace qv::skin
