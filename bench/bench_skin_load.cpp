// Loading skins: the project's skin from its folder and from its packed file, and a
// generated stress skin of a few hundred sections and images. The load is split into its
// steps (inflate of the container, image decoding with the tests' stand-in decoder, text
// parsing with the tables built) with zlib's own inflate of the same streams as the
// yardstick; the look-ups run over the stress skin's tables, beside a plain linear scan.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/skin_core/stand_in_decoder.h"
#include "packed_entries.h"
#include "core/jpeg_reader.h"
#include "core/packed_skin.h"
#include "core/png_reader.h"
#include "core/skin_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;
using namespace qv::skin;

const fs::path kRoot = fs::path(QUORVEL_SOURCE_DIR);
const fs::path kFolder = kRoot / "resources" / "skins" / "Snow Leopard";
const fs::path kPacked = kRoot / "resources" / "skins" / "Snow Leopard.asz";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// ---- The project's skin ---------------------------------------------------------------

void BM_ProjectSkin_FromFolder(benchmark::State& state) {
  TacSkinFiles files;
  files.SkinFolder = kFolder.string() + "/";
  auto decoder = test::StandInDecoder();
  for (auto _ : state) {
    std::string text = Text(ReadAll(kFolder / "Options.dat"));
    benchmark::DoNotOptimize(LoadSkinTables(text, files, decoder));
  }
}
BENCHMARK(BM_ProjectSkin_FromFolder)->Unit(benchmark::kMicrosecond);

// One load of the packed project skin per iteration, its images read by Decoder.
void LoadPackedSkinEachTime(benchmark::State& state, const TacImageDecoder& decoder) {
  for (auto _ : state) {
    std::unique_ptr<TacSkinConvertor> conv;
    LoadPackedFile(kPacked.string(), conv);
    TacSkinFiles files;
    files.Packed = conv.get();
    benchmark::DoNotOptimize(LoadSkinTables(Text(*conv->OptionsData), files, decoder));
  }
}

void BM_ProjectSkin_FromPackedFile(benchmark::State& state) {
  LoadPackedSkinEachTime(state, test::StandInDecoder());
}
BENCHMARK(BM_ProjectSkin_FromPackedFile)->Unit(benchmark::kMicrosecond);

// The same load with the engine's portable decoders (PNG, JPEG; bitmaps through the
// stand-in reader, as the programs read them through the class library), beside the
// yardstick the programs' skin switch is measured against: zlib's inflate of every entry
// of the packed file plus the decoder on the same bytes.
TacDecodedImage PortableDecode(const std::string& name, std::span<const uint8_t> b,
                               TacAlphaForm alpha = TacAlphaForm::Straight) {
  if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P') {
    PngPicture pic = DecodePng(b.data(), b.size(), {},
                               alpha == TacAlphaForm::Premultiplied ? PngAlpha::Premultiplied : PngAlpha::Straight);
    const bool has32 = pic.pixelFormat == PixelFormat::pf32bit, premultiplied = pic.premultiplied;
    return {std::make_shared<TacSkinImage>(PngPictureToBgra32(std::move(pic))), has32, premultiplied};
  }
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8)
    return {std::make_shared<TacSkinImage>(DecodeJpeg(b.data(), b.size())), false};
  return test::StandInDecoder()(name, b);
}

void BM_ProjectSkin_PackedLoadRealDecoders(benchmark::State& state) {
  LoadPackedSkinEachTime(state, &PortableDecode);
}
BENCHMARK(BM_ProjectSkin_PackedLoadRealDecoders)->Unit(benchmark::kMicrosecond);

// The pictures come out as the load must have them: the skin's PNG images premultiplied (the
// decoder's rows do it), bitmaps and JPEG textures as they are.
void BM_ProjectSkin_InflateDecodeYardstick(benchmark::State& state) {
  const std::vector<uint8_t> packed = ReadAll(kPacked);
  std::vector<uint8_t> out;
  for (auto _ : state)
    qv::bench::InflateEachEntry(packed, out, [](uint32_t i, const std::string& name, const std::vector<uint8_t>& bytes) {
      if (i > 0) benchmark::DoNotOptimize(PortableDecode(name, bytes, TacAlphaForm::Premultiplied));
    });
}
BENCHMARK(BM_ProjectSkin_InflateDecodeYardstick)->Unit(benchmark::kMicrosecond);
// The two again for a count of instructions (callgrind): twenty iterations each, whatever the
// time they take, e.g. --benchmark_filter='ProjectSkin_.*/20x'.
BENCHMARK(BM_ProjectSkin_PackedLoadRealDecoders)->Name("BM_ProjectSkin_PackedLoadRealDecoders/20x")->Iterations(20);
BENCHMARK(BM_ProjectSkin_InflateDecodeYardstick)->Name("BM_ProjectSkin_InflateDecodeYardstick/20x")->Iterations(20);

// ---- A generated stress skin ----------------------------------------------------------

std::vector<uint8_t> TinyPng(int w, int h, uint32_t seed) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      raw.insert(raw.end(), {uint8_t(seed >> 16), uint8_t(x * 7), uint8_t(y * 5), 255});
    }
  }
  uLongf len = compressBound(raw.size());
  std::vector<uint8_t> z(len);
  compress2(z.data(), &len, raw.data(), raw.size(), 6);
  z.resize(len);
  std::vector<uint8_t> out = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  auto chunk = [&](const char* kind, const std::vector<uint8_t>& data) {
    uint32_t n = static_cast<uint32_t>(data.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), 4, 0);  // the stand-in reader does not check the CRC
  };
  chunk("IHDR", {0, 0, 0, uint8_t(w), 0, 0, 0, uint8_t(h), 8, 6, 0, 0, 0});
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

struct Stress {
  std::string text;
  std::vector<uint8_t> packed;
  TacSkinConvertor conv;
  std::vector<std::vector<uint8_t>> streams;  // the zlib streams of the container
  std::vector<uint32_t> sizes;
};

// 400 sections in chains of parents, 300 PNG images of 48 x 24 pixels, every section with
// a dozen colour keys and a gradient.
const Stress& StressSkin() {
  static Stress s = [] {
    Stress st;
    std::vector<TacPackEntry> entries;
    std::string text = "[GLOBALINFO]\nVERSION=7.05\nBORDERWIDTH=4\n";
    for (int i = 0; i < 400; ++i) {
      text += "[SECTION" + std::to_string(i) + "]\n";
      if (i % 10) text += "PARENTCLASS=SECTION" + std::to_string(i - 1) + "\n";
      text += "COLOR=" + std::to_string(0x101010 * (i % 15)) + "\nFONTCOLOR=0\nHOTCOLOR=16777215\n"
              "HOTFONTCOLOR=255\nSTATES=3\nTRANSPARENCY=0\nGLOW=0\nFADINGENABLED=1\nSHOWFOCUS=1\n"
              "GRADIENTDATA=16777215;15790320;50;0;0;15790320;16777215;50;0;0\nGRADIENTPERCENT=30\n";
      if (i < 300) {
        std::string name = "IMG" + std::to_string(i) + ".PNG";
        text += "BORDERSMASK=!" + name + "!3!0!0!4!4!4!4!5\n";
        entries.push_back({name, TinyPng(48, 24, static_cast<uint32_t>(i))});
      }
    }
    entries.insert(entries.begin(), TacPackEntry{"Options.dat", std::vector<uint8_t>(text.begin(), text.end())});
    st.text = text;
    st.packed = WritePackedSkin(entries);
    UnpackSkin(st.packed, st.conv);
    for (const auto& e : entries) {
      uLongf len = compressBound(e.Data.size());
      std::vector<uint8_t> z(len);
      compress2(z.data(), &len, e.Data.data(), e.Data.size(), 9);
      z.resize(len);
      st.streams.push_back(std::move(z));
      st.sizes.push_back(static_cast<uint32_t>(e.Data.size()));
    }
    return st;
  }();
  return s;
}

void BM_Stress_Unpack(benchmark::State& state) {
  const Stress& s = StressSkin();
  for (auto _ : state) {
    TacSkinConvertor c;
    UnpackSkin(s.packed, c);
    benchmark::DoNotOptimize(c.Images.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.packed.size()));
}
BENCHMARK(BM_Stress_Unpack)->Unit(benchmark::kMicrosecond);

// The yardstick: zlib's uncompress of the same streams into ready buffers.
void BM_Stress_ZlibInflateYardstick(benchmark::State& state) {
  const Stress& s = StressSkin();
  std::vector<uint8_t> out(1 << 20);
  for (auto _ : state) {
    for (size_t i = 0; i < s.streams.size(); ++i) {
      uLongf len = s.sizes[i];
      uncompress(out.data(), &len, s.streams[i].data(), s.streams[i].size());
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.packed.size()));
}
BENCHMARK(BM_Stress_ZlibInflateYardstick)->Unit(benchmark::kMicrosecond);

void BM_Stress_DecodeImages(benchmark::State& state) {
  const Stress& s = StressSkin();
  auto decoder = test::StandInDecoder();
  for (auto _ : state)
    for (const auto& img : s.conv.Images) benchmark::DoNotOptimize(decoder(img.Name, img.Data));
}
BENCHMARK(BM_Stress_DecodeImages)->Unit(benchmark::kMicrosecond);

// Text parsing and the tables alone: every picture resolves to one shared ready image.
void BM_Stress_ParseText(benchmark::State& state) {
  const Stress& s = StressSkin();
  auto pic = std::make_shared<TacSkinImage>();
  pic->Width = 48;
  pic->Height = 24;
  pic->Pixels.assign(48 * 24, 0xFF808080u);
  TacSkinFiles files;
  files.Packed = &s.conv;
  TacImageDecoder quick = [&](const std::string&, std::span<const uint8_t>) {
    return TacDecodedImage{pic, true};
  };
  for (auto _ : state) benchmark::DoNotOptimize(LoadSkinTables(s.text, files, quick));
}
BENCHMARK(BM_Stress_ParseText)->Unit(benchmark::kMicrosecond);

void BM_Stress_FullLoadFromPacked(benchmark::State& state) {
  const Stress& s = StressSkin();
  auto decoder = test::StandInDecoder();
  for (auto _ : state) {
    TacSkinConvertor c;
    UnpackSkin(s.packed, c);
    TacSkinFiles files;
    files.Packed = &c;
    benchmark::DoNotOptimize(LoadSkinTables(Text(*c.OptionsData), files, decoder));
  }
}
BENCHMARK(BM_Stress_FullLoadFromPacked)->Unit(benchmark::kMicrosecond);

// ---- Look-ups ---------------------------------------------------------------------------

const TacSkinTables& StressTables() {
  static std::unique_ptr<TacSkinTables> t = [] {
    const Stress& s = StressSkin();
    TacSkinFiles files;
    files.Packed = &s.conv;
    return LoadSkinTables(s.text, files, test::StandInDecoder());
  }();
  return *t;
}

void BM_Lookup_GetSkinIndex(benchmark::State& state) {
  const TacSkinTables& t = StressTables();
  std::vector<std::string> names;
  for (int i = 0; i < 400; i += 7) names.push_back("SECTION" + std::to_string(i));
  for (auto _ : state)
    for (const auto& n : names) benchmark::DoNotOptimize(t.GetSkinIndex(n));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_Lookup_GetSkinIndex);

void BM_Lookup_LinearSectionScan(benchmark::State& state) {
  const TacSkinTables& t = StressTables();
  std::vector<std::string> names;
  for (int i = 0; i < 400; i += 7) names.push_back("SECTION" + std::to_string(i));
  for (auto _ : state)
    for (const auto& n : names) {
      int found = -1;
      for (size_t i = 0; i < t.Sections().size(); ++i)
        if (t.Sections()[i].SectionName == n) {
          found = static_cast<int>(i);
          break;
        }
      benchmark::DoNotOptimize(found);
    }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_Lookup_LinearSectionScan);

// Image look-ups through parent chains: sections 300..399 own no image and walk up to
// nine parents; "GLYPHMASK" exists nowhere, so every call walks its whole chain.
void BM_Lookup_GetMaskIndexInherited(benchmark::State& state) {
  const TacSkinTables& t = StressTables();
  std::vector<std::pair<int, std::string>> q;
  for (int i = 300; i < 400; i += 3) q.push_back({t.GetSkinIndex("SECTION" + std::to_string(i)), "SECTION" + std::to_string(i)});
  for (auto _ : state)
    for (const auto& [idx, name] : q) {
      benchmark::DoNotOptimize(t.GetMaskIndex(idx, name, "BORDERSMASK"));
      benchmark::DoNotOptimize(t.GetMaskIndex(idx, name, "GLYPHMASK"));
    }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(q.size()) * 2);
}
BENCHMARK(BM_Lookup_GetMaskIndexInherited);

void BM_Lookup_LinearMaskScan(benchmark::State& state) {
  const TacSkinTables& t = StressTables();
  std::vector<std::string> names;
  for (int i = 0; i < 300; i += 3) names.push_back("SECTION" + std::to_string(i));
  for (auto _ : state)
    for (const auto& n : names) {
      int found = -1;
      for (size_t i = 0; i < t.Masks().size(); ++i)
        if (t.Masks()[i].SectionName == n && t.Masks()[i].PropertyName == "BORDERSMASK") {
          found = static_cast<int>(i);
          break;
        }
      benchmark::DoNotOptimize(found);
    }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_Lookup_LinearMaskScan);

}  // namespace

BENCHMARK_MAIN();
