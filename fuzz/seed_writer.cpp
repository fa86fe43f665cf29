// Writes the seed inputs of every fuzz target into <out>/<target>/: small valid and damaged
// files of each format, the samples the unit tests use and the project's own skin.
// scripts/fuzz.sh runs it before fuzzing, so each target starts from these.
//
//   write_fuzz_seeds <out dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/block_stream.h"
#include "core/list_format.h"
#include "core/lzrw1kh.h"
#include "client/header_samples.h"
#include "core/packed_skin.h"
#include "decor_core/decor_fixtures.h"
#include "skin_core/packed_skin_samples.h"
#include "skin_core/png_test_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path g_out;
int g_written = 0;

void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = g_out / target;
  fs::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + (dir / name).string());
  ++g_written;
}
void Write(const std::string& target, const std::string& name, const std::string& text) {
  Write(target, name, Bytes(text.begin(), text.end()));
}

Bytes ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const fs::path kSkins = fs::path(QUORVEL_SOURCE_DIR) / "resources" / "skins";

// ---- the decorative set's block codec and list files

Bytes Compress(const Bytes& in) {
  Bytes out(in.size() + qv::decor::kLZRWCompressSlack);
  out.resize(qv::decor::LZRWCompress(in.data(), out.data(), in.size()));
  return out;
}

void LzrwBlocks() {
  using namespace qv;
  using namespace qv::decor;
  Write("fuzz_lzrw_block", "text", Compress(qv_test::TextBytes(3000, 7)));
  Write("fuzz_lzrw_block", "runs", Compress(Bytes(5000, 9)));
  Write("fuzz_lzrw_block", "stored", Compress(qv_test::RandomBytes(64, 7)));
  ByteWriter w;
  CompressBlocks(qv_test::PictureBytes(70000), kCodecLZRW, w);
  Write("fuzz_lzrw_block", "stream", w.Bytes());
}

void ListFiles() {
  using namespace qv;
  using namespace qv::decor;
  for (int kind : {lkImageList, lkBitmapList, lkWaveList, lkStringList, lkGraphicList}) {
    ByteWriter w;
    WriteListFile(w, kind, qv_test::SampleListItems(kind));
    Write("fuzz_list_file", "kind" + std::to_string(kind), w.Bytes());
  }
}

// ---- the skin engine's texts, pictures and packed files

void GradientTexts() {
  const char* seeds[] = {
      "16777215;0;50;0;0;0;16777215;50;0;0", "255;65280;100;1;0", "255;65280;100;2;0;0;1;2;3;4;5;6;7;8;9",
      " -16777201;$FF;150;0x1;0;;;", "1;2;3;4;99999999999", "1;2;3;4",
  };
  int i = 0;
  for (const char* s : seeds) Write("fuzz_gradient_text", "seed" + std::to_string(i++) + ".txt", s);
}

// PNGs of every colour type and depth, plain and interlaced, with the ancillary chunks the
// reader knows and the picture data split over one to three chunks.
void Pngs() {
  int n = 0;
  for (auto [colorType, depth] : pngtest::AllFormats())
    for (bool interlaced : {false, true}) {
      pngtest::Options o;
      if (n % 3 == 0) o.before.push_back({"gAMA", pngtest::Be32(45455)});
      if (colorType == 3) o.before.push_back({"tRNS", {0, 64, 128}});
      if (colorType == 0 || colorType == 2)
        o.before.push_back({"bKGD", colorType == 0 ? pngtest::Be16({1}) : pngtest::Be16({1, 2, 3})});
      o.idatPieces = 1 + n % 3;
      const Bytes png = pngtest::Encode(pngtest::MakeImage(5 + n % 7, 3 + n % 5, colorType, depth, interlaced, n), o);
      char name[64];
      std::snprintf(name, sizeof name, "seed_%d_%d_%d.png", colorType, depth, interlaced ? 1 : 0);
      Write("fuzz_png_reader", name, png);
      ++n;
    }
}

// Small texts that reach every descriptor form, a parent cycle, and the project's skin.
void SkinTexts(const std::string& projectText) {
  Write("fuzz_skin_text", "forms.ini",
        "[GLOBALINFO]\nMASTERBITMAP=M.BMP\nVERSION=7.05\n[BTN]\nBORDERSMASK=^0000^0000^0090^0060^0000^0000"
        "^0000^0000^3^1^5^0\nGLYPH=@0010@0020@0040@0050@3@1\nTEX=~0001@0002@0003@0004@12@2\n"
        "PART=P#(1,2,30,40)(3,1,0,1)\nEXT=!FRAME.BMP!3!1!0!1!2!3!4!6\n[BUTTON]\nPARENTCLASS=BTN\n"
        "GRADIENTDATA=255;65280;100;0;0\nSTATES=1\n");
  Write("fuzz_skin_text", "cycle.ini", "[A]\nPARENTCLASS=B\n[B]\nPARENTCLASS=a\nCOLOR=$FF\n");
  // Parents naming themselves in another case, missing, "?", a chain past the walk's limit,
  // repeated sections and keys, images inherited along the chain; CR, LF and CR LF mixed.
  std::string chains =
      "[Self]\rPARENTCLASS=SELF\rCOLOR=x\n[GONE]\r\nPARENTCLASS=NOWHERE\r\n[Q]\nPARENTCLASS=?\n"
      "[LEAF]\nPARENTCLASS=C0\nCOLOR=-1\ncolor=5\n[leaf]\nSTATES=2\n";
  for (int i = 0; i < 120; ++i)
    chains += "[C" + std::to_string(i) + "]\nPARENTCLASS=c" + std::to_string(i + 1) + "\nSTATES=" + std::to_string(i % 3) + "\n";
  chains += "[C120]\nCOLOR=$80000005\nHOTCOLOR=?\nBORDERSMASK=@0000@0000@0010@0010@1@0\nIMGTOPLEFT=X#(0,0,2,2)\n";
  Write("fuzz_skin_text", "chains.ini", chains);
  Write("fuzz_skin_text", "snow-leopard.ini", projectText);
}

// A section of the project's skin and hand-made hostile ones; the last byte picks the state.
void Sections(const std::string& projectText) {
  std::string button;
  const size_t at = projectText.find("[BUTTON]");
  if (at != std::string::npos) button = projectText.substr(at, projectText.find("\n\n", at) - at);
  const std::string seeds[] = {
      button + "\n",
      "[PANEL]\nCOLOR=255\nTRANSPARENCY=50\nGRADIENTPERCENT=40\nGRADIENTDATA=255;65280;100;0;0\nIMAGEPERCENT=60\n"
      "PATTERN=P.BMP\nBORDERSMASK=B.BMP\nSTATES=2\nHOTTRANSPARENCY=100\n",
      "[EDIT]\nBORDERSMASK=!E.PNG!3!1!0!4!4!4!4!5\nIMGTOPLEFT=C.BMP\nTRANSPARENCY=30\n",
      "[X]\nPATTERN=T.JPG\nIMAGEPERCENT=100\nSTATES=0\n",
  };
  int n = 0;
  for (const std::string& s : seeds) Write("fuzz_section_paint", "seed" + std::to_string(n++), s + "\x35");
}

void PackedSkins() {
  using namespace qv::skin;
  Write("fuzz_packed_skin", "roundtrip.asz", WritePackedSkin(test::RoundTripPackEntries()));
  Write("fuzz_packed_skin", "single.asz", WritePackedSkin({{"Options.dat", test::Bytes("[A]\nX=1\n")}}));
  int i = 0;
  for (const test::DamagedPackedSkin& d : test::DamagedPackedSkins())
    Write("fuzz_packed_skin", "damaged-" + std::to_string(i++), d.bytes);
  Write("fuzz_packed_skin", "snow-leopard.asz", ReadAll(kSkins / "Snow Leopard.asz"));
}

// ---- the message header's profile text

// The tests' sample headers, and one repetition of each hostile kind (the target repeats
// an input's lines after the first up to a MiB).
void ProfileTexts() {
  int i = 0;
  for (const std::string& h : qv_test::SampleHeaders()) Write("fuzz_profile_text", "sample" + std::to_string(i++), h);
  using qv_test::HostileLines;
  for (HostileLines kind : {HostileLines::Brackets, HostileLines::NoEquals})
    Write("fuzz_profile_text", "hostile" + std::to_string(static_cast<int>(kind)),
          qv_test::HostileHead(kind) + qv_test::HostileLine(kind));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_seeds <out dir>\n");
    return 2;
  }
  try {
    g_out = argv[1];
    const Bytes options = ReadAll(kSkins / "Snow Leopard" / "Options.dat");
    const std::string projectText(options.begin(), options.end());
    LzrwBlocks();
    ListFiles();
    GradientTexts();
    Pngs();
    SkinTexts(projectText);
    Sections(projectText);
    PackedSkins();
    ProfileTexts();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write_fuzz_seeds: %s\n", e.what());
    return 1;
  }
  std::printf("write_fuzz_seeds: %d seeds in %s\n", g_written, argv[1]);
  return 0;
}
