#include <gtest/gtest.h>

#include "core/bitmap32.h"
#include "core/skin_errors.h"
#include "core/skin_ini.h"
#include "core/pixel_math.h"
#include "core/skin_loader.h"
#include "skin_fixtures.h"

namespace qv::skin {
namespace {

using test::LoadText;
using test::MemFolder;

// ---- The ini reader and inheritance ----------------------------------------------------

TEST(SkinIni, SectionsAndKeysIgnoreCase) {
  TacSkinIni ini("junk=1\r\n[Button]\r\nColor=12\r\n;COLOR=13\r\n\r\nfontcolor= 7\r\n[BUTTON]\r\nCOLOR=99\n");
  ASSERT_EQ(ini.Sections().size(), 2u);
  EXPECT_EQ(ini.ReadInteger("button", "COLOR", 0), 12);  // the first occurrence
  EXPECT_EQ(ini.ReadString("BUTTON", "FONTCOLOR", ""), " 7");  // values untrimmed
  EXPECT_EQ(ini.ReadInteger("BUTTON", "FONTCOLOR", 3), 7);
  EXPECT_FALSE(ini.SectionExists("junk"));
}

// The rules of the text, one case each: what a read of a section's key finds.
TEST(SkinIni, TextRules) {
  struct Case {
    const char* What;
    const char* Text;
    const char* Section;
    const char* Key;
    std::optional<std::string> Expected;
  } cases[] = {
      {"lines before any section are dropped", "A=1\n[S]\nB=2\n", "S", "A", std::nullopt},
      {"a repeated key: the first wins", "[S]\nA=1\na=2\n", "S", "A", "1"},
      {"a repeated section: the first wins", "[S]\nA=1\n[s]\nA=2\nB=3\n", "S", "A", "1"},
      {"keys of a repeated section's later text are not read", "[S]\nA=1\n[s]\nB=3\n", "S", "B", std::nullopt},
      {"a comment line", "[S]\n;A=1\nA=2\n", "S", "A", "2"},
      {"a semicolon after a blank is no comment", "[S]\n ;A=1\n", "S", " ;A", "1"},
      {"blanks around a key are part of it", "[S]\nA =1\n", "S", "A", std::nullopt},
      {"blanks around a key are part of it (read with them)", "[S]\nA =1\n", "S", "A ", "1"},
      {"values keep their blanks", "[S]\nA= 1 \n", "S", "A", " 1 "},
      {"a value holds further equal signs", "[S]\nA=b=c\n", "S", "A", "b=c"},
      {"a line without an equal sign is a key without value", "[S]\nFLAG\n", "S", "FLAG", ""},
      {"an empty value", "[S]\nA=\n", "S", "A", ""},
      {"an empty key", "[S]\n=5\n", "S", "", "5"},
      {"section names keep their blanks", "[ S ]\nA=1\n", " s ", "A", "1"},
      {"section names keep their blanks (without)", "[ S ]\nA=1\n", "S", "A", std::nullopt},
      {"an unclosed bracket is a key of the open section", "[S]\n[T\nA=1\n", "S", "[T", ""},
      {"an unclosed bracket opens nothing", "[S]\n[T\nA=1\n", "S", "A", "1"},
      {"an empty section name", "[]\nA=1\n", "", "A", "1"},
      {"brackets inside a name", "[a]b]\nA=1\n", "A]B", "A", "1"},
      {"CR line ends", "[S]\rA=1\rB=2", "S", "B", "2"},
      {"CR LF line ends", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", "1"},
      {"an empty line inside a section", "[S]\n\nA=1\n", "S", "A", "1"},
      {"the last line without a line end", "[S]\nA=1", "S", "A", "1"},
      {"letters beyond ASCII keep their case", "[S]\n\xC4=1\n", "S", "\xE4", std::nullopt},
  };
  for (const Case& c : cases) {
    TacSkinIni ini(c.Text);
    std::optional<std::string> v;
    if (auto found = ini.Value(c.Section, c.Key)) v = std::string(*found);
    EXPECT_EQ(v, c.Expected) << c.What;
  }
}

// Every occurrence of a section is listed in text order, with its own lines.
TEST(SkinIni, RepeatedSectionsAreListedEach) {
  TacSkinIni ini("[A]\nX=1\n[B]\n[a]\nY=2\nZ\n");
  ASSERT_EQ(ini.Sections().size(), 3u);
  EXPECT_EQ(ini.Sections()[2].Name, "a");
  EXPECT_EQ(ini.FindSection("A"), 0);
  EXPECT_EQ(ini.FindSection("b"), 1);
  EXPECT_EQ(ini.ReadInteger("A", "Y", -5), -5);
}

// Names longer than the look-up's own buffer are matched as the short ones, section and key
// alike, and in every read.
TEST(SkinIni, LongNamesIgnoreCaseToo) {
  for (size_t n : {63u, 64u, 65u, 200u}) {
    const std::string section(n, 's'), key(n, 'k');
    TacSkinIni ini("[" + section + "]\nPARENTCLASS=Base\n" + key + "=5\n[base]\nOTHER" + key + "=7\n");
    std::string upperSection(n, 'S'), upperKey(n, 'K');
    EXPECT_EQ(ini.FindSection(upperSection), 0) << n;
    EXPECT_EQ(ini.Value(upperSection, upperKey), "5") << n;
    EXPECT_EQ(ini.ReadInteger(section, upperKey, 0), 5) << n;
    EXPECT_EQ(ini.ReadInheritedString(upperSection, "other" + key, "-"), "7") << n;
    EXPECT_EQ(ini.Value(upperSection, upperKey + "X"), std::nullopt) << n;
    EXPECT_EQ(ini.FindSection(upperSection.substr(1)), -1) << n;
  }
}

TEST(SkinIni, InheritedReads) {
  const char* text =
      "[BASE]\nCOLOR=100\nFONT=base\nSYS=-2147483633\nNEG=-1\n"
      "[MID]\nPARENTCLASS=BASE\nFONTCOLOR=5\nFONT=?\n"
      "[LEAF]\nPARENTCLASS=MID\nCOLOR=-2147483633\n"
      "[SELF]\nPARENTCLASS=SELF\n"
      "[Self2]\nPARENTCLASS=SELF2\n"  // the same section in another case
      "[A]\nPARENTCLASS=B\n[B]\nPARENTCLASS=A\n"
      "[Q]\nPARENTCLASS=?\n[E]\nPARENTCLASS=\n[GONE]\nPARENTCLASS=NOWHERE\n";
  TacSkinIni ini(text);
  struct Case {
    const char* section;
    const char* key;
    int32_t def;
    int32_t expected;
  } cases[] = {
      {"LEAF", "COLOR", 0, static_cast<int32_t>(0x8000000F)},  // own value as stored
      {"MID", "COLOR", 0, 100},                                // from the parent
      {"LEAF", "FONTCOLOR", 0, 5},
      {"LEAF", "SYS", 0, 0xC8D0D4},  // a system colour found in a parent becomes RGB
      {"LEAF", "NEG", 42, 42},       // -1 counts as absent all the way up
      {"SELF", "COLOR", 9, 9},
      {"SELF2", "COLOR", 9, 9},      // no endless walk through itself
      {"A", "COLOR", 8, 8},          // A -> B -> A ends with the default
      {"Q", "COLOR", 7, 7},
      {"E", "COLOR", 7, 7},
      {"GONE", "COLOR", 6, 6},
      {"MISSING", "COLOR", 5, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadInheritedInteger(c.section, c.key, c.def), c.expected) << c.section << "." << c.key;
  EXPECT_EQ(ini.ReadInheritedString("LEAF", "FONT", "d"), "base");  // "?" counts as absent
  EXPECT_EQ(ini.ReadInheritedString("A", "FONT", "d"), "d");
}

// The reads of an indexed key set find what the reads by name find, for every section
// (repeated ones too) and every key of the set, on texts a share could hand over: parents
// that form a cycle, name themselves in another case, are missing, "?" or empty, chains
// deeper than the walk's limit, repeated keys and sections, "?" and unconvertible values.
TEST(SkinIni, IndexedReadsMatchReadsByName) {
  std::string deep;  // D0 -> D1 -> ... -> D149, only the last with values
  for (int i = 0; i < 150; ++i) deep += "[D" + std::to_string(i) + "]\nPARENTCLASS=d" + std::to_string(i + 1) + "\n";
  deep += "[D150]\nCOLOR=77\nNAME=deep\n";
  const std::string texts[] = {
      "[BASE]\nCOLOR=100\nNAME=base\nSYS=-2147483633\nNEG=-1\nBAD=12x\n"
      "[MID]\nPARENTCLASS=base\nCOLOR=?\nNAME=?\nbad=$10\n"
      "[LEAF]\nPARENTCLASS=MID\ncolor=-2147483633\nCOLOR=5\nName=\n"
      "[Self]\nPARENTCLASS=SELF\nNAME=self\n"
      "[A]\nPARENTCLASS=B\nCOLOR=x\n[B]\nPARENTCLASS=A\nNAME=b\n"
      "[Q]\nPARENTCLASS=?\n[E]\nPARENTCLASS=\n[GONE]\nPARENTCLASS=NOWHERE\nCOLOR=3\n"
      "[leaf]\nCOLOR=9\nPARENTCLASS=A\n",
      "[X]\nPARENTCLASS=Y\n[Y]\nPARENTCLASS=Z\n[Z]\nPARENTCLASS=x\nSYS=$80000005\n",
      deep,
      "[ONLY]\n",
      "",
  };
  // Keys of the set: one given twice in another case, one that no section has.
  const TacSkinIni::Key keys[] = {"COLOR", "NAME", "SYS", "NEG", "BAD", "PARENTCLASS", "name", "MISSING"};
  for (const std::string& text : texts) {
    TacSkinIni ini(text);
    EXPECT_EQ(ini.ReadInheritedIntegerIndexed(0, 0, -9), -9) << "no set indexed yet";
    ini.IndexKeys(keys);
    const int sections = static_cast<int>(ini.Sections().size());
    for (int s = -1; s <= sections; ++s)
      for (size_t k = 0; k < std::size(keys); ++k) {
        const std::string where = text.substr(0, 30) + " section " + std::to_string(s) + " key " +
                                  std::string(keys[k].Name);
        EXPECT_EQ(ini.ReadInheritedIntegerIndexed(s, k, -9), ini.ReadInheritedIntegerAt(s, keys[k], -9)) << where;
        EXPECT_EQ(ini.ReadInheritedStringIndexed(s, k, "def"), ini.ReadInheritedStringAt(s, keys[k], "def")) << where;
        EXPECT_EQ(ini.ValueIndexed(s, k), ini.ValueAt(s, keys[k])) << where;
      }
    EXPECT_EQ(ini.ReadInheritedIntegerIndexed(0, std::size(keys), -9), -9) << "a key outside the set";
    EXPECT_EQ(ini.ValueIndexed(0, std::size(keys)), std::nullopt);
  }
  // Spot checks of what those reads are.
  TacSkinIni ini(texts[0]);
  ini.IndexKeys(keys);
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(ini.FindSection("LEAF"), 0, 0), static_cast<int32_t>(0x8000000F));
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(ini.FindSection("MID"), 0, 0), 100);
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(ini.FindSection("MID"), 4, 0), 16);
  EXPECT_EQ(ini.ReadInheritedStringIndexed(ini.FindSection("MID"), 6, "d"), "base");
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(ini.FindSection("A"), 0, 8), 8);
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(static_cast<int>(ini.Sections().size()) - 1, 0, 0),
            static_cast<int32_t>(0x8000000F)) << "a repeated section reads the first";
  TacSkinIni deepIni(deep);
  deepIni.IndexKeys(keys);
  EXPECT_EQ(deepIni.ReadInheritedIntegerIndexed(0, 0, -9), -9) << "past the walk's limit";
  EXPECT_EQ(deepIni.ReadInheritedIntegerIndexed(60, 0, -9), 77);
  // Setting the text again drops the set.
  ini.SetText("[S]\nCOLOR=1\n");
  EXPECT_EQ(ini.ReadInheritedIntegerIndexed(0, 0, -9), -9);
}

// Lines end at LF, CR LF or CR, mixed in one text and at its end, however long the text.
TEST(SkinIni, MixedLineEnds) {
  TacSkinIni ini("[S]\rA=1\nB=2\r\nC=3\r\rD=4\n\nE=5\r\n");
  for (const char* key : {"A", "B", "C", "D", "E"}) EXPECT_TRUE(ini.Value("S", key)) << key;
  EXPECT_EQ(ini.LinesOf(0).size(), 5u);
  for (const char* end : {"\r", "\n", "\r\n"}) {
    std::string text = std::string("[S]") + end;
    for (int i = 0; i < 20000; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + end;
    TacSkinIni big(text);
    ASSERT_EQ(big.LinesOf(0).size(), 20000u);
    EXPECT_EQ(big.ReadInteger("S", "K19999", 0), 19999);
    EXPECT_EQ(big.ReadString("S", "K0", ""), "0");
  }
}

// ---- Image descriptors -------------------------------------------------------------------

TEST(SkinDescriptors, Forms) {
  auto d = ParseImageDescriptor("@0010@0020@0040@0050@3@1");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Form, TacDescriptorForm::Master);
  EXPECT_EQ(d->Mask.R, MakeRect(10, 20, 40, 50));
  EXPECT_EQ(d->Mask.ImageCount, 3);
  EXPECT_EQ(d->Mask.MaskType, 1);
  EXPECT_EQ(d->Mask.ImgType, 2);

  d = ParseImageDescriptor("^0000^0000^0090^0060^0000^0000^0000^0000^3^1^5^0");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Mask.ImgType, 0);
  EXPECT_EQ(d->Mask.WL, 10);  // 90 div (3 x 3)
  EXPECT_EQ(d->Mask.WT, 10);  // 60 div ((1 + 1) x 3)
  EXPECT_EQ(d->Mask.DrawMode, 5);

  d = ParseImageDescriptor("^0000^0000^0090^0060^0000^0000^0000^0000^3^1^5^4");
  EXPECT_EQ(d->Mask.WL, 4);  // BorderWidth for all four
  EXPECT_EQ(d->Mask.WB, 4);
  d = ParseImageDescriptor("^0000^0000^0090^0060^0002^0003^0004^0005^3^1^5^4");
  EXPECT_EQ(d->Mask.WT, 3);  // own widths stay

  // Zero counts and mask type -1 do not divide.
  EXPECT_THROW(ParseImageDescriptor("^0000^0000^0090^0060^0000^0000^0000^0000^0^-^0^0"), EacSkinConvertError);
  d = ParseImageDescriptor("#X#(0,0,90,60)(1,0,0,1)");
  ASSERT_TRUE(d);
  d = ParseImageDescriptor("^0000^0000^0090^0060^0000^0000^0000^0000^0^0^0^0");
  EXPECT_EQ(d->Mask.ImageCount, 1);  // a count of 0 reads as one frame
  EXPECT_EQ(d->Mask.WL, 30);
  EXPECT_EQ(d->Mask.WT, 20);

  d = ParseImageDescriptor("~0001@0002@0003@0004@12@2");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Mask.ImgType, 1);
  EXPECT_EQ(d->Mask.DrawMode, 12);
  EXPECT_EQ(d->Mask.MaskType, 2);
  d = ParseImageDescriptor("~0001@0002@0003@0004@12");
  EXPECT_EQ(d->Mask.MaskType, 0);  // shorter than 25 characters

  d = ParseImageDescriptor("PART#(1,2,30,40)(3,1)");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Form, TacDescriptorForm::Hash);
  EXPECT_EQ(d->Mask.R, MakeRect(1, 2, 30, 40));
  EXPECT_EQ(d->Mask.ImageCount, 3);
  EXPECT_EQ(d->Mask.MaskType, 1);
  EXPECT_EQ(d->Mask.BorderWidth, 0);
  EXPECT_EQ(d->Mask.DrawMode, 1);
  EXPECT_EQ(d->Mask.WL, 3);  // 29 div 9
  // Words of the hash form: runs of blanks and brackets, blanks and commas count as one
  // break; missing numbers take their defaults, words past the fourth are not read.
  d = ParseImageDescriptor("P# ((1,,2,30,40,7,x))(3,,1,2)junk");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Mask.R, MakeRect(1, 2, 30, 40));
  EXPECT_EQ(d->Mask.ImageCount, 3);
  EXPECT_EQ(d->Mask.MaskType, 1);
  EXPECT_EQ(d->Mask.BorderWidth, 2);
  EXPECT_EQ(d->Mask.DrawMode, 1);
  d = ParseImageDescriptor("P#(5)");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Mask.R, MakeRect(5, 0, 0, 0));
  EXPECT_EQ(d->Mask.ImageCount, 1);
  d = ParseImageDescriptor("!A.bmp.PNG!1!0!0");
  ASSERT_TRUE(d) << "the extension anywhere in the name";
  EXPECT_FALSE(ParseImageDescriptor("!A.bmp!1!0!0")) << "written in capitals only";
  EXPECT_FALSE(ParseImageDescriptor("!A.PN!1!0!0"));
  d = ParseImageDescriptor("P#(0,0,9,9)(-4,-2,-1)");
  EXPECT_EQ(d->Mask.ImageCount, 1);
  EXPECT_EQ(d->Mask.MaskType, 0);
  EXPECT_EQ(d->Mask.BorderWidth, 0);

  d = ParseImageDescriptor("!FRAME.PNG!3!1!9!1!2!3!4!6");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Mask.ImgType, 4);  // above 4 taken as 4
  EXPECT_TRUE(d->OwnWidths);
  EXPECT_EQ(d->Mask.WR, 3);
  EXPECT_EQ(d->Mask.DrawMode, 6);
  d = ParseImageDescriptor("!FRAME.BMP!3!1!-2");
  EXPECT_EQ(d->Mask.ImgType, 0);  // a negative kind reads as 0
  EXPECT_EQ(d->Mask.DrawMode, 4);

  d = ParseImageDescriptor("frame.bmp");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Form, TacDescriptorForm::PlainFile);

  for (const char* none : {"", "#", "16777215", "!frame.bmp!3!1!0", "!FRAME.GIF!1!0!0", "Text", "-"})
    EXPECT_FALSE(ParseImageDescriptor(none)) << none;
}

TEST(SkinDescriptors, MalformedNumbersFailTheLoad) {
  // Fixed-position fields past the end of a short value read as empty, which is no number.
  for (const char* bad : {"@0010@0020", "@00x0@0020@0040@0050@3@1", "^0000^0000^0090^0060", "~0001@0002",
                          "!FRAME.BMP!3!1", "!FRAME.BMP!3!1!0!1", "#(a,0,1,1)(1)", "P#(0,0,1,1)(z)"})
    EXPECT_THROW(ParseImageDescriptor(bad), EacSkinConvertError) << bad;
}

// ---- Loading whole texts -------------------------------------------------------------------

TEST(SkinLoad, ExternalImageWidthsFromPicture) {
  MemFolder f;
  f.Files["FRAME.BMP"] = test::MakeBmp24(90, 60, 0x123456);
  auto t = LoadText("[BUTTON]\nBORDERSMASK=!FRAME.BMP!3!1!0\n", f);
  ASSERT_EQ(t->Masks().size(), 1u);
  const TsMaskData& m = t->Masks()[0];
  EXPECT_EQ(m.WL, 10);
  EXPECT_EQ(m.WR, 10);
  EXPECT_EQ(m.WT, 10);
  EXPECT_EQ(m.WB, 10);
  EXPECT_EQ(m.ImgType, 0);
  EXPECT_EQ(m.DrawMode, 4);
  EXPECT_EQ(m.R, MakeRect(0, 0, 90, 60));
  ASSERT_TRUE(m.Bmp);
  EXPECT_EQ(m.Bmp->At(0, 0), 0xFF123456u);  // a 24-bit picture gets alpha 255
  EXPECT_EQ(m.SectionName, "BUTTON");
  EXPECT_EQ(t->Sections()[0].BorderMaskIndex, 0);
  EXPECT_THROW(LoadText("[BUTTON]\nBORDERSMASK=!FRAME.BMP!3!1\n", f), EacSkinConvertError);
}

TEST(SkinLoad, MissingOrEmptyPicturesAreSkipped) {
  MemFolder f;
  f.Files["BAD.BMP"] = {'B', 'M'};  // the decoder raises: the load fails
  auto t = LoadText("[A]\nX=!NONE.BMP!1!0!0\nY=NONE.BMP\nZ=TEX.JPG\n", f);
  EXPECT_TRUE(t->Masks().empty());
  EXPECT_TRUE(t->Patterns().empty());
  EXPECT_THROW(LoadText("[A]\nX=!BAD.BMP!1!0!0\n", f), std::exception);
  f.Files["ZERO.JPG"] = test::MakeJpegHeader(0, 10);
  EXPECT_TRUE(LoadText("[A]\nZ=zero.jpg\n", f)->Masks().empty());
}

TEST(SkinLoad, HolesKeepAlphaZero) {
  MemFolder f;
  f.Files["M.BMP"] = test::MakeBmp24(4, 4, 0xFF00FF);
  auto t = LoadText("[GLOBALINFO]\nMASTERBITMAP=M.BMP\n[A]\nIMG=@0000@0000@0004@0004@1@0\n", f);
  ASSERT_EQ(t->MasterBitmap->Width, 4);
  EXPECT_EQ(t->MasterBitmap->At(1, 1), 0x00FF00FFu);
  ASSERT_EQ(t->Masks().size(), 1u);
  EXPECT_FALSE(t->Masks()[0].Bmp);
  // Without the key the master bitmap exists and is empty.
  auto e = LoadText("[GLOBALINFO]\n");
  ASSERT_TRUE(e->MasterBitmap);
  EXPECT_EQ(e->MasterBitmap->Width, 0);
}

TEST(SkinLoad, JpegTexturesBySize) {
  MemFolder f;
  f.Files["BIG.JPG"] = test::MakeJpegHeader(1000, 900);
  f.Files["SMALL.JPG"] = test::MakeJpegHeader(1000, 899);
  auto t = LoadText("[FORM]\nPATTERN=big.jpg\nHOTPATTERN=SMALL.JPG\n", f);
  ASSERT_EQ(t->Patterns().size(), 1u);
  EXPECT_EQ(t->Patterns()[0].SectionName, "FORM");
  EXPECT_EQ(t->Patterns()[0].PropertyName, "PATTERN");
  ASSERT_EQ(t->Masks().size(), 1u);
  EXPECT_EQ(t->Masks()[0].ImgType, 1);
  EXPECT_EQ(t->Masks()[0].ImageCount, 1);
  EXPECT_EQ(t->Masks()[0].PropertyName, "HOTPATTERN");
  EXPECT_EQ(t->Masks()[0].R, TacRect{});
  int form = t->GetSkinIndex("FORM");
  EXPECT_EQ(t->GetTextureIndex(form, "FORM", "PATTERN"), 0);
  EXPECT_EQ(t->GetTextureMaskIndex(form, "FORM", "HOTPATTERN"), 0);
  EXPECT_EQ(t->GetTextureMaskIndex(form, "FORM", "PATTERN"), -1);

  // Which values name a JPEG file: ".JPG" or ".JPEG" in any case, anywhere in the value.
  struct Case {
    const char* Value;
    bool Texture;
  } cases[] = {{"a.JPEG", true}, {"a.jPeG", true}, {"x.y.jpg", true}, {"a.jpgx", true}, {"a.JP", false},
               {"a.JPE", false}, {"JPG", false}, {"a.png", false}, {"..JPG", true}};
  for (const Case& c : cases) {
    MemFolder any;
    any.Files[UpperCase(c.Value)] = test::MakeJpegHeader(4, 4);
    auto loaded = LoadText(std::string("[S]\nK=") + c.Value + "\n", any);
    EXPECT_EQ(loaded->Masks().size(), c.Texture ? 1u : 0u) << c.Value;
  }
}

TEST(SkinLoad, SectionDefaults) {
  auto t = LoadText("[EMPTY]\n");
  ASSERT_EQ(t->Sections().size(), 1u);
  const TsGeneralData& s = t->Sections()[0];
  EXPECT_EQ(s.Color, 0xFFFFFF);
  EXPECT_EQ(s.FontColor, 0);
  EXPECT_EQ(s.TCLeft, -1);
  EXPECT_EQ(s.FadingIterations, 5);
  EXPECT_EQ(s.States, 4);
  EXPECT_EQ(s.GlowColor, 0xFFFFFF);
  EXPECT_EQ(s.HotColor, 0xFFFFFF);
  EXPECT_EQ(s.HotTCBottom, -1);
  EXPECT_EQ(s.GradientData, " ");
  EXPECT_EQ(s.GradientPercent, 0);
  EXPECT_EQ(s.BorderMaskIndex, -1);
  EXPECT_EQ(s.ParentClass, "");
  EXPECT_EQ(t->SkinData.FrameTitleHeight, 30);
  EXPECT_EQ(t->SkinData.Shadow1Blur, -1);
  EXPECT_EQ(t->Cached.GlobalSection, -1);
  EXPECT_EQ(t->Cached.BoxChecked, -1);
}

TEST(SkinLoad, SectionValuesAndStates) {
  const char* text =
      "[BASE]\nHOTCOLOR=-2147483633\nFONTCOLOR=-2147483640\nGRADIENTDATA=255;65280;100;0;0\nGRADIENTPERCENT=40\n"
      "[BUTTON]\nPARENTCLASS=BASE\nCOLOR=-2147483633\nSHOWFOCUS=true\nFADINGENABLED=1\nGSIZE=300\n"
      "[OWNHOT]\nHOTCOLOR=-2147483633\n"
      "[ONE]\nSTATES=1\nCOLOR=5\nHOTCOLOR=6\nHOTFONTCOLOR=7\n"
      "[SHORTGRAD]\nGRADIENTDATA=1\nGRADIENTPERCENT=50\n";
  auto t = LoadText(text);
  const TsGeneralData& b = t->Sections()[t->GetSkinIndex("BUTTON")];
  EXPECT_EQ(b.Color, 0xC8D0D4);  // always RGB
  EXPECT_EQ(b.HotColor, 0xC8D0D4);  // inherited: converted
  EXPECT_EQ(b.FontColor, 0);         // clWindowText of the classic palette
  EXPECT_TRUE(b.ShowFocus);
  EXPECT_TRUE(b.FadingEnabled);
  EXPECT_EQ(b.GlowSize, 255);  // a byte field keeps the nearest byte value
  ASSERT_EQ(b.GradientArray.size(), 1u);
  EXPECT_EQ(b.GradientPercent, 40);
  EXPECT_EQ(b.Props[0].GradientArray.size(), 1u);
  EXPECT_EQ(t->Sections()[t->GetSkinIndex("OWNHOT")].HotColor, static_cast<int32_t>(0x8000000F));  // own: kept
  const TsGeneralData& one = t->Sections()[t->GetSkinIndex("ONE")];
  EXPECT_EQ(one.Props[1].Color, 5);  // hot state equals the normal one
  EXPECT_EQ(one.HotColor, 0);        // flat hot fields stay empty
  EXPECT_EQ(one.HotFontColor, 0);
  EXPECT_EQ(t->Sections()[t->GetSkinIndex("SHORTGRAD")].GradientPercent, 0);
}

TEST(SkinLoad, DuplicateSectionsGetTwoEntriesWithTheFirstValues) {
  auto t = LoadText("[A]\nCOLOR=1\n[B]\n[A]\nCOLOR=2\n");
  ASSERT_EQ(t->Sections().size(), 3u);
  EXPECT_EQ(t->Sections()[0].Color, 1);
  EXPECT_EQ(t->Sections()[2].Color, 1);
  EXPECT_EQ(t->GetSkinIndex("A"), 0);
}

// The version is a real as the class library reads it: "." whatever the locale, blanks
// around it; anything else (a comma, nothing, "INF") leaves 0.
TEST(SkinLoad, VersionIsReadAsTheClassLibrarysReal) {
  const struct {
    const char* text;
    double version;
  } cases[] = {{"7.05", 7.05}, {" 8 ", 8}, {"+8.5E0", 8.5}, {"7,05", 0}, {"", 0}, {"inf", 0}, {"nan", 0}};
  for (const auto& c : cases) {
    auto t = LoadText(std::string("[GLOBALINFO]\nVERSION=") + c.text + "\n");
    EXPECT_DOUBLE_EQ(t->SkinData.Version, c.version) << c.text;
  }
}

TEST(SkinLoad, GlobalValues) {
  auto t = LoadText(
      "[GLOBALINFO]\nVERSION=8.5\nAUTHOR=Me\nBORDERWIDTH=6\nMAXHEIGHT=0\nSHADOW1OFFSET=3\nSHADOW1BLUR=$10\n"
      "BIKEEPHUE=1\nBORDERCOLOR=255\nTITLEHEIGHT=99999\n");
  EXPECT_DOUBLE_EQ(t->SkinData.Version, 8.5);
  EXPECT_TRUE(t->VersionWarning);
  EXPECT_EQ(t->SkinData.Author, "Me");
  EXPECT_EQ(t->SkinData.FrameBorderWidth, 6);
  EXPECT_EQ(t->SkinData.Shadow1Offset, 3);
  EXPECT_EQ(t->SkinData.Shadow1Blur, 16);
  EXPECT_EQ(t->SkinData.TitleIconKeepHue, 1);
  EXPECT_EQ(t->SkinData.FrameTitleHeight, 32767);  // oversized values are clamped to the field
  EXPECT_EQ(t->Cached.GlobalSection, 0);
  EXPECT_FALSE(LoadText("[GLOBALINFO]\nVERSION=7.99\n")->VersionWarning);
  for (const char* bad : {"SHADOW1OFFSET=x", "SHADOW1BLUR=", "BICONCLOSEGLOW=1.5"})
    EXPECT_THROW(LoadText(std::string("[GLOBALINFO]\n") + bad + "\n"), EacSkinConvertError) << bad;
  EXPECT_THROW(LoadText("[A]\nGRADIENTDATA=1;2;x;4;5\n"), std::exception);
}

// ---- Look-ups --------------------------------------------------------------------------------

TEST(SkinLookups, MaskInheritance) {
  MemFolder f;
  f.Files["M.BMP"] = test::MakeBmp24(40, 40, 0x808080);
  const char* text =
      "[GLOBALINFO]\nMASTERBITMAP=M.BMP\n"
      "[BTN]\nBORDERSMASK=@0000@0000@0030@0020@3@0\nGLYPHMASK=@0000@0000@0010@0010@1@0\n"
      "[BUTTON]\nPARENTCLASS=BTN\nGLYPHMASK=@0000@0000@0012@0012@1@0\n"
      "[SELF]\nPARENTCLASS=SELF\n"
      "[CA]\nPARENTCLASS=CB\n[CB]\nPARENTCLASS=CA\n"
      "[LOWER]\nPARENTCLASS=btn\n";
  auto t = LoadText(text, f);
  int button = t->GetSkinIndex("BUTTON");
  EXPECT_EQ(t->GetMaskIndex(button, "BUTTON", "BORDERSMASK"), t->GetOwnMaskIndex("BTN", "BORDERSMASK"));
  EXPECT_EQ(t->GetMaskIndex(button, "BUTTON", "GLYPHMASK"), t->GetOwnMaskIndex("BUTTON", "GLYPHMASK"));
  EXPECT_EQ(t->Sections()[button].BorderMaskIndex, t->GetOwnMaskIndex("BTN", "BORDERSMASK"));
  EXPECT_EQ(t->GetMaskIndex(t->GetSkinIndex("SELF"), "SELF", "BORDERSMASK"), -1);
  EXPECT_EQ(t->GetMaskIndex(t->GetSkinIndex("CA"), "CA", "BORDERSMASK"), -1);  // a cycle ends
  EXPECT_EQ(t->GetMaskIndex(t->GetSkinIndex("LOWER"), "LOWER", "BORDERSMASK"), -1);  // names compared exactly
  EXPECT_EQ(t->GetMaskIndex(-1, "BUTTON", "BORDERSMASK"), -1);
  EXPECT_EQ(t->GetMaskIndex(button, "", "BORDERSMASK"), -1);
  EXPECT_EQ(t->GetMaskIndex(9999, "NOPE", "BORDERSMASK"), -1);  // an index past the table
  EXPECT_EQ(t->GetSkinIndex("button"), -1);
  EXPECT_EQ(t->GetTextureIndex(button, "BUTTON", "PATTERN"), -1);
  EXPECT_FALSE(t->IsValidImgIndex(-1));
  EXPECT_FALSE(t->IsValidSkinIndex(static_cast<int>(t->Sections().size())));
}

// The look-up for every section at once finds what GetMaskIndex finds for each section and
// property: own images, inherited ones, repeated sections, cycles, parents naming the
// section itself, missing or empty parents, names in another case, chains past the limit.
TEST(SkinLookups, InheritedMaskIndexesMatchTheSingleLookUps) {
  auto mask = [](std::string section, std::string property) {
    TsMaskData m;
    m.SectionName = std::move(section);
    m.PropertyName = std::move(property);
    return m;
  };
  auto section = [](std::string name, std::string parent) {
    TsGeneralData s;
    s.SectionName = std::move(name);
    s.ParentClass = std::move(parent);
    return s;
  };
  TsMaskArray masks = {mask("BTN", "BORDERSMASK"), mask("BTN", "GLYPH"),      mask("BUTTON", "GLYPH"),
                       mask("BTN", "BORDERSMASK"), mask("btn", "BORDERSMASK"), mask("", "BORDERSMASK"),
                       mask("NOSECTION", "GLYPH"), mask("D120", "GLYPH"),      mask("CB", "GLYPH")};
  TsGeneralDataArray sections = {section("BTN", ""),       section("BUTTON", "BTN"), section("SELF", "SELF"),
                                 section("CA", "CB"),      section("CB", "CA"),      section("LOWER", "btn"),
                                 section("GONE", "NOPE"),  section("BUTTON", ""),    section("", "BTN"),
                                 section("btn", "BUTTON"), section("CC", "CC ")};
  for (int i = 0; i <= 120; ++i)
    sections.push_back(section("D" + std::to_string(i), i < 120 ? "D" + std::to_string(i + 1) : ""));
  TacSkinTables t;
  t.SetTables(std::move(masks), {}, std::move(sections));
  const std::string_view properties[] = {"BORDERSMASK", "GLYPH", "NONE"};
  const std::vector<int> all = t.InheritedMaskIndexes(properties);
  ASSERT_EQ(all.size(), t.Sections().size() * 3);
  for (size_t i = 0; i < t.Sections().size(); ++i)
    for (size_t p = 0; p < 3; ++p)
      EXPECT_EQ(all[i * 3 + p], t.GetMaskIndex(static_cast<int>(i), t.Sections()[i].SectionName, properties[p]))
          << t.Sections()[i].SectionName << "." << properties[p];
  EXPECT_EQ(all[1 * 3 + 0], 0);  // BUTTON's frame from BTN (the first of two)
  EXPECT_EQ(all[1 * 3 + 1], 2);  // its own glyph
  EXPECT_EQ(all[11 * 3 + 1], -1) << "D0 reaches D120 only past the walk's limit";
  EXPECT_EQ(all[30 * 3 + 1], -1) << "D19 reaches D120 a step past the limit";
  EXPECT_EQ(all[31 * 3 + 1], 7) << "D20 at the limit";
  EXPECT_TRUE(t.InheritedMaskIndexes({}).empty());
}

TEST(SkinLookups, FrameSizesAndBorderWidths) {
  TsMaskData m;
  m.R = MakeRect(0, 0, 90, 30);
  struct Case {
    int16_t count, mask;
    int32_t w, h;
  } cases[] = {{0, -1, 0, 0}, {1, 0, 90, 30}, {3, 1, 30, 15}, {2, 2, 45, 10}, {-3, -5, -30, 0}};
  for (const auto& c : cases) {
    m.ImageCount = c.count;
    m.MaskType = c.mask;
    EXPECT_EQ(MaskFrameWidth(m), c.w) << c.count;
    EXPECT_EQ(MaskFrameHeight(m), c.h) << c.mask;
  }
  TacSkinTables t;
  TsMaskData z;
  z.R = MakeRect(0, 0, 40, 20);
  t.SetTables({z}, {}, {});
  EXPECT_EQ(t.MaskWidthLeft(0), 40);
  EXPECT_EQ(t.Masks()[0].ImageCount, 1);  // changed in the record
  EXPECT_EQ(t.MaskWidthTop(0), 20);
  t.EditMask(0, [](TsMaskData& m) { m.BorderWidth = 3; });
  EXPECT_EQ(t.MaskWidthRight(0), 3);
  t.EditMask(0, [](TsMaskData& m) { m.WB = 7; });
  EXPECT_EQ(t.MaskWidthBottom(0), 7);
  EXPECT_EQ(t.MaskWidthLeft(5), 0);
}

// An image index as the painters take it: the image, or none for an index outside the table.
TEST(SkinLookups, MaskOrNullGivesTheImageOrNone) {
  TacSkinTables t;
  TsMaskData a, b;
  a.PropertyName = "A";
  b.PropertyName = "B";
  t.SetTables({a, b}, {}, {});
  for (int i : {0, 1}) {
    ASSERT_NE(t.MaskOrNull(i), nullptr) << i;
    EXPECT_EQ(t.MaskOrNull(i), &t.Masks()[size_t(i)]);
  }
  for (int i : {-1, 2, INT32_MAX, INT32_MIN}) EXPECT_EQ(t.MaskOrNull(i), nullptr) << i;
  EXPECT_EQ(TacSkinTables{}.MaskOrNull(0), nullptr);
}

// Changes go through methods that keep the name indexes in step with the tables.
TEST(SkinLookups, IndexesFollowEveryChange) {
  TacSkinTables t;
  TsMaskData a, b;
  a.SectionName = "BTN";
  a.PropertyName = "BORDERSMASK";
  b.SectionName = "EDIT";
  b.PropertyName = "BORDERSMASK";
  TsGeneralData btn, button;
  btn.SectionName = "BTN";
  button.SectionName = "BUTTON";
  button.ParentClass = "BTN";
  t.SetTables({a, b}, {}, {btn, button});
  EXPECT_EQ(t.GetMaskIndex(1, "BUTTON", "BORDERSMASK"), 0);
  // New tables in another order: the look-ups see the new places at once.
  t.SetTables({b, a}, {}, {button, btn});
  EXPECT_EQ(t.GetSkinIndex("BTN"), 1);
  EXPECT_EQ(t.GetMaskIndex(0, "BUTTON", "BORDERSMASK"), 1);
  // A renamed image or a changed parent is found under its new name only.
  t.EditMask(1, [](TsMaskData& m) { m.SectionName = "OTHER"; });
  EXPECT_EQ(t.GetOwnMaskIndex("BTN", "BORDERSMASK"), -1);
  EXPECT_EQ(t.GetOwnMaskIndex("OTHER", "BORDERSMASK"), 1);
  t.EditSection(0, [](TsGeneralData& s) { s.ParentClass = "EDIT"; });
  EXPECT_EQ(t.GetMaskIndex(0, "BUTTON", "BORDERSMASK"), -1);  // no section EDIT
  t.EditSection(1, [](TsGeneralData& s) { s.SectionName = "EDIT"; });
  EXPECT_EQ(t.GetMaskIndex(0, "BUTTON", "BORDERSMASK"), 0);  // through the renamed parent
  t.EditMask(7, [](TsMaskData& m) { m.SectionName = "X"; });  // an invalid index does nothing
}

TEST(SkinLookups, HighlightColours) {
  auto t = LoadText("[MENUITEM]\nHOTCOLOR=16777215\n");
  EXPECT_EQ(t->GetHighLightColor(true), static_cast<int32_t>(0x8000000D));
  t = LoadText("[MENUITEM]\nHOTCOLOR=255\nHOTFONTCOLOR=128\n");
  EXPECT_EQ(t->GetHighLightColor(false), 255);
  EXPECT_EQ(t->GetHighLightFontColor(false), 128);
  t = LoadText("[SELECTION]\nCOLOR=10\nHOTCOLOR=20\nSTATES=2\nFONTCOLOR=30\nHOTFONTCOLOR=40\n");
  EXPECT_EQ(t->GetHighLightColor(false), 10);
  EXPECT_EQ(t->GetHighLightColor(true), 20);
  EXPECT_EQ(t->GetHighLightFontColor(true), 40);
  EXPECT_EQ(t->GetEditFontColor(), static_cast<int32_t>(0x80000008));
  EXPECT_EQ(t->GetGlobalFontColor(), static_cast<TColor>(kHoleColor));
}

// ---- Gradients, hue and saturation ----------------------------------------------------------------

TEST(SkinGradients, TextForm) {
  TsGradArray g;
  ParseGradientData("16777215;0;50;0;0;0;16777215;50;0;0", g);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].Color2, 16777215);
  ParseGradientData("1;2;3;4;5;6;7;8;9", g);
  EXPECT_EQ(g.size(), 1u);
  ParseGradientData("-16777201;;2;150;1;0", g);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].Color1, 0);
  EXPECT_EQ(g[0].Percent, 100);
  EXPECT_EQ(g[0].Mode, 1);
  ParseGradientData("", g);
  EXPECT_TRUE(g.empty());
  EXPECT_THROW(ParseGradientData("1;2;3;4;5;6;x;8;9;10", g), std::exception);
  ASSERT_EQ(g.size(), 2u);  // full length, the stops before the failing field filled
  EXPECT_EQ(g[1].Color1, 6);
  EXPECT_EQ(g[1].Percent, 0);
}

TEST(SkinColours, HueAndSaturationFormulas) {
  EXPECT_EQ(ShiftHue(120, 0xFFFF0000u), 0xFF00FF00u);
  EXPECT_EQ(ShiftHue(-120, 0x00FF0000u), 0x000000FFu);
  EXPECT_EQ(ShiftHue(77, 0x80808080u), 0x80808080u);
  EXPECT_EQ(ShiftHueColor(120, 0x0000FF), 0x00FF00u);  // colour order: red in the low byte
  EXPECT_EQ(static_cast<TColor>(ShiftHueColor(0, static_cast<uint32_t>(-5))), -5);
  EXPECT_EQ(ChangeSaturation(-100, 0x00C86400u), 0x00646464u);
  EXPECT_EQ(ChangeSaturation(100, 0x00C86400u), 0x00FF6400u);
}

TEST(SkinColours, PassOverLoadedSkin) {
  MemFolder f;
  f.Files["M.BMP"] = test::MakeBmp24(4, 2, 0xFF0000);
  f.Files["C.BMP"] = test::MakeBmp24(3, 3, 0xFF0000);
  const char* text =
      "[GLOBALINFO]\nMASTERBITMAP=M.BMP\nBIKEEPHUE=2\nBICONCLOSE=@0000@0000@0002@0002@1@0\n"
      "BICONMAX=!C.BMP!1!0!0\nSHADOW1COLOR=255\n"
      "[A]\nCOLOR=255\nTCLEFT=-1\nHOTCOLOR=-2147483633\nGRADIENTDATA=255;255;100;0;0\nSTATES=2\n";
  TacSkinLoadOptions o;
  o.HueOffset = 120;
  auto t = LoadText(text, f, o);
  EXPECT_EQ(t->MasterBitmap->At(0, 0), 0xFFFF0000u);  // the close button's rectangle kept its hue
  EXPECT_EQ(t->MasterBitmap->At(3, 1), 0xFF00FF00u);
  EXPECT_EQ(t->Masks()[t->GetOwnMaskIndex("GLOBALINFO", "BICONMAX")].Bmp->At(0, 0), 0xFF00FF00u);
  const TsGeneralData& a = t->Sections()[t->GetSkinIndex("A")];
  EXPECT_EQ(a.Color, 0x00FF00);
  EXPECT_EQ(a.Props[0].Color, 0x00FF00);
  EXPECT_EQ(a.TCLeft, -1);
  EXPECT_EQ(a.HotColor, static_cast<int32_t>(0x8000000F));  // a system colour is left alone
  EXPECT_EQ(a.GradientArray[0].Color1, 0x00FF00);
  EXPECT_EQ(a.Props[0].GradientArray[0].Color2, 0x00FF00);
  EXPECT_EQ(t->SkinData.Shadow1Color, 0x00FF00);

  o.HueOffset = 0;
  o.Saturation = 150;  // acts as 49
  auto s = LoadText("[A]\nCOLOR=$0064C8\n", f, o);
  EXPECT_EQ(s->Sections()[0].Color, static_cast<int32_t>(ChangeSaturation(49, 0x0064C8)));
}

// Both passes, hue and saturation: a system colour (negative) keeps its value wherever it
// stands, and every state's own gradient follows its section
// (a hot state in the old hue beside a shifted normal one would show both).
// Images naming the same file each get a picture of their own: the hue pass spares the
// close button's and shifts the other's, and the plain file form alike.
TEST(SkinColours, ImagesOfOneFileAreChangedEachOnItsOwn) {
  MemFolder f;
  f.Files["A.BMP"] = test::MakeBmp24(6, 3, 0x0000FF);
  TacSkinLoadOptions o;
  o.HueOffset = 120;
  auto t = LoadText(
      "[GLOBALINFO]\nBIKEEPHUE=2\nBICONCLOSE=!A.BMP!1!0!0\nOTHER=!A.BMP!1!0!0\n"
      "[B]\nX=a.bmp\nY=A.BMP\n",
      f, o);
  const TsMaskData& kept = t->Masks()[t->GetOwnMaskIndex("GLOBALINFO", "BICONCLOSE")];
  const TsMaskData& other = t->Masks()[t->GetOwnMaskIndex("GLOBALINFO", "OTHER")];
  ASSERT_TRUE(kept.Bmp && other.Bmp);
  EXPECT_NE(kept.Bmp, other.Bmp);
  EXPECT_EQ(kept.Bmp->At(0, 0), 0xFF0000FFu);
  const uint32_t shifted = other.Bmp->At(0, 0);
  EXPECT_NE(shifted, 0xFF0000FFu);
  const TsMaskData& x = t->Masks()[t->GetOwnMaskIndex("B", "X")];
  const TsMaskData& y = t->Masks()[t->GetOwnMaskIndex("B", "Y")];
  ASSERT_TRUE(x.Bmp && y.Bmp);
  EXPECT_NE(x.Bmp, y.Bmp);
  EXPECT_EQ(x.Bmp->At(0, 0), shifted);  // shifted once, not once per image of the file
  EXPECT_EQ(y.Bmp->At(0, 0), shifted);
}

// The saturation pass alone changes each image once as well, and without a colour pass the
// images of one file share its picture.
TEST(SkinColours, ImagesOfOneFileAreSaturatedOnceEach) {
  MemFolder f;
  f.Files["A.BMP"] = test::MakeBmp24(6, 3, 0x2060C0);
  const std::string text = "[GLOBALINFO]\nONE=!A.BMP!1!0!0\nTWO=!A.BMP!1!0!0\n[B]\nX=a.bmp\nY=A.BMP\n";
  for (int saturation : {0, 40}) {
    SCOPED_TRACE(saturation);
    TacSkinLoadOptions o;
    o.Saturation = saturation;
    auto t = LoadText(text, f, o);
    TacSkinImage once(1, 1, 0xFF2060C0u);
    ApplySaturation(once.View(), saturation);
    const uint32_t want = once.At(0, 0);
    EXPECT_EQ(want != 0xFF2060C0u, saturation != 0);
    for (auto [section, key] : {std::pair{"GLOBALINFO", "ONE"}, {"GLOBALINFO", "TWO"}, {"B", "X"}, {"B", "Y"}}) {
      const TsMaskData& m = t->Masks()[t->GetOwnMaskIndex(section, key)];
      ASSERT_TRUE(m.Bmp) << key;
      EXPECT_EQ(m.Bmp->At(0, 0), want) << key;
    }
    const TsMaskData& one = t->Masks()[t->GetOwnMaskIndex("GLOBALINFO", "ONE")];
    const TsMaskData& two = t->Masks()[t->GetOwnMaskIndex("GLOBALINFO", "TWO")];
    EXPECT_EQ(one.Bmp == two.Bmp, saturation == 0);
  }
}

TEST(SkinColours, PassesSpareNegativeColoursAndShiftEveryStatesGradient) {
  MemFolder f;
  const char* text =
      "[GLOBALINFO]\nSHADOW1COLOR=-2147483633\n"
      "[A]\nCOLOR=255\nHOTCOLOR=-2147483633\nSTATES=2\nGRADIENTPERCENT=50\nHOTGRADIENTPERCENT=50\n"
      "GRADIENTDATA=255;255;100;0;0\nHOTGRADIENTDATA=65280;65280;100;0;0\n"
      "[B]\nCOLOR=255\nHOTCOLOR=65280\nSTATES=2\n";
  struct TCase {
    const char* Name;
    int32_t Hue;
    int32_t Saturation;
    uint32_t (*Expected)(uint32_t);
  };
  const TCase cases[] = {
      {"hue", 120, 0, [](uint32_t c) { return ShiftHueColor(120, c); }},
      {"saturation", 0, -100, [](uint32_t c) { return ChangeSaturation(-100, c); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TacSkinLoadOptions o;
    o.HueOffset = c.Hue;
    o.Saturation = c.Saturation;
    auto t = LoadText(text, f, o);
    const TsGeneralData& a = t->Sections()[t->GetSkinIndex("A")];
    EXPECT_EQ(a.HotColor, static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(a.Props[1].Color, static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(t->SkinData.Shadow1Color, static_cast<int32_t>(0x8000000F));
    ASSERT_FALSE(a.Props[0].GradientArray.empty());
    ASSERT_FALSE(a.Props[1].GradientArray.empty());
    EXPECT_EQ(a.GradientArray[0].Color1, c.Expected(255));
    EXPECT_EQ(a.Props[0].GradientArray[0].Color1, c.Expected(255)) << "the normal state's own stops";
    EXPECT_EQ(a.Props[0].GradientArray[0].Color2, c.Expected(255));
    EXPECT_EQ(a.HotGradientArray[0].Color1, c.Expected(65280));
    EXPECT_EQ(a.Props[1].GradientArray[0].Color1, c.Expected(65280)) << "the hot state's own stops";
    EXPECT_EQ(a.Props[1].GradientArray[0].Color2, c.Expected(65280));
    // Set colours are changed, in the section and in its states.
    const TsGeneralData& b = t->Sections()[t->GetSkinIndex("B")];
    EXPECT_EQ(b.Color, static_cast<int32_t>(c.Expected(255)));
    EXPECT_EQ(b.Props[0].Color, static_cast<int32_t>(c.Expected(255)));
    EXPECT_EQ(b.Props[1].Color, static_cast<int32_t>(c.Expected(65280)));
  }
}

// ---- Added sections ----------------------------------------------------------------------------------

TEST(SkinLoad, CommonSections) {
  MemFolder f;
  f.Files["EXTRA.BMP"] = test::MakeBmp24(18, 12, 0x00FF00);
  f.Files["BIG.JPG"] = test::MakeJpegHeader(10, 10);
  TacSkinLoadOptions o;
  o.CommonSections = NormalizeCommonSections({"[MYBTN]", "PARENT CLASS=x", "PARENTCLASS = button", "FONTCOLOR=77",
                                             "BORDERSMASK=extra.bmp", "PATTERN=big.jpg", "; a comment", "[BUTTON]",
                                             "COLOR=1", "GLYPHMASK=EXTRA.BMP"});
  EXPECT_EQ(o.CommonSections[1], "PARENTCLASS=x");
  auto t = LoadText("[BUTTON]\nCOLOR=500\nSTATES=1\nGLYPHMASK=EXTRA.BMP\n", f, o);
  int my = t->GetSkinIndex("MYBTN");
  ASSERT_GE(my, 0);
  const TsGeneralData& s = t->Sections()[my];
  EXPECT_EQ(s.ParentClass, "X");  // the first PARENTCLASS line, upper-cased
  EXPECT_EQ(s.FontColor, 77);
  EXPECT_EQ(s.Color, 0xFFFFFF);  // parent X is not in the skin: defaults
  EXPECT_EQ(s.States, 4);
  EXPECT_EQ(t->Sections()[t->GetSkinIndex("BUTTON")].Color, 500);  // the skin's own section is kept
  EXPECT_GE(t->GetOwnMaskIndex("MYBTN", "BORDERSMASK"), 0);
  EXPECT_EQ(t->Patterns().size(), 1u);  // any size in the texture table
  // The skin's own image of the same section and key comes first.
  EXPECT_LT(t->GetOwnMaskIndex("BUTTON", "GLYPHMASK"), static_cast<int>(t->Masks().size()) - 1);
}

TEST(SkinLoad, CommonSectionTakesParentValues) {
  TacSkinLoadOptions o;
  o.CommonSections = {"[MYEDIT]", "PARENTCLASS=edit"};
  auto t = LoadText("[EDIT]\nCOLOR=4242\nSTATES=1\n[MYEDIT2]\n", {}, o);
  const TsGeneralData& s = t->Sections()[t->GetSkinIndex("MYEDIT")];
  EXPECT_EQ(s.Color, 4242);
  EXPECT_EQ(s.ParentClass, "EDIT");
}

TEST(SkinLoad, CachedIndexesAndShadow) {
  MemFolder f;
  f.Files["EX.BMP"] = test::MakeBmp24(60, 30, 0x333333);
  const char* text =
      "[GLOBALINFO]\nFORMOFFSET=2\nEXBORDER=!EX.BMP!2!0!0!9!8!7!6\n"
      "[COMBOBTN]\n[SCROLLBTNTOP]\n";
  auto t = LoadText(text, f);
  EXPECT_EQ(t->Cached.GlobalSection, 0);
  EXPECT_EQ(t->Cached.ExBorder, 0);
  EXPECT_GE(t->Cached.ComboBtn, 0);
  EXPECT_GE(t->Cached.ScrollBtnTop.Section, 0);
  EXPECT_EQ(t->Cached.ScrollBtnTop.Border, -1);
  TacShadowInfo s = ComputeShadowInfo(*t, true, false);
  EXPECT_FALSE(s.UseBuiltIn);
  EXPECT_EQ(s.Left, 7);
  EXPECT_EQ(s.Bottom, 4);
  EXPECT_EQ(s.ActiveFrame, MakeRect(30, 0, 60, 30));
  TacShadowInfo off = ComputeShadowInfo(*t, false, false);
  EXPECT_EQ(off.Left + off.Top + off.Right + off.Bottom, 0);
  auto plain = LoadText("[GLOBALINFO]\n");
  TacShadowInfo b = ComputeShadowInfo(*plain, true, true);
  EXPECT_TRUE(b.UseBuiltIn);
  EXPECT_EQ(b.Top, 8);
  EXPECT_EQ(b.Right, 12);
}

TEST(SkinLoad, FailedLoadLeavesTheTablesInUse) {
  MemFolder f;
  f.Files["A.BMP"] = test::MakeBmp24(9, 6, 0x445566);
  std::unique_ptr<TacSkinTables> current = LoadText("[BUTTON]\nCOLOR=7\nBORDERSMASK=!A.BMP!3!1!0\n", f);
  // The bad key comes after good images and sections of the new skin were already read.
  const char* bad = "[EDIT]\nCOLOR=9\nBORDERSMASK=!A.BMP!3!1!0\n[GLOBALINFO]\nSHADOW1BLUR=soft\n";
  try {
    current = LoadText(bad, f);
    FAIL();
  } catch (const EacSkinConvertError& e) {
    EXPECT_STREQ(e.what(), "'soft' ist kein gültiger Integerwert");
  }
  ASSERT_EQ(current->Sections().size(), 1u);
  EXPECT_EQ(current->Sections()[0].SectionName, "BUTTON");
  EXPECT_EQ(current->Masks().size(), 1u);
  EXPECT_EQ(current->GetSkinIndex("EDIT"), -1);
}


}  // namespace
}  // namespace qv::skin