// Packs a skin folder into a packed skin file ("ASzf" container): the skin text
// "Options.dat" first, then every other file of the folder sorted by name.
//
// Usage: skin_packer <skin folder> <packed file>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/packed_skin.h"
#include "core/skin_utils.h"

namespace fs = std::filesystem;

// Gathers the names of the regular files directly in the folder, orders them, reads each one whole
// into memory and writes what WritePackedSkin makes of the list. Subfolders are not entered. The
// exit code is 2 for a wrong argument count and 1 for a missing skin text, a failed write or an
// exception.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <skin folder> <packed file>\n", argv[0]);
    return 2;
  }
  try {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(argv[1]))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    auto isText = [](const std::string& n) { return qv::UpperCase(n) == "OPTIONS.DAT"; };
    if (std::none_of(names.begin(), names.end(), isText)) {
      std::fprintf(stderr, "%s holds no Options.dat\n", argv[1]);
      return 1;
    }
    // Directory order is unspecified, so sorting fixes the entry order. Names compare by character
    // code, capitals first: "a.bmp", "Options.dat", "B.bmp" become "Options.dat", "B.bmp",
    // "a.bmp".
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
      if (isText(a) != isText(b)) return isText(a);
      return a < b;
    });
    std::vector<qv::skin::TacPackEntry> entries;
    for (const auto& n : names) {
      // Binary mode keeps the bytes as they are; text mode on Windows would turn CR LF into LF.
      std::ifstream f(fs::path(argv[1]) / n, std::ios::binary);
      entries.push_back({n, std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>())});
    }
    std::vector<uint8_t> bytes = qv::skin::WritePackedSkin(entries);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this test covers it too.
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s: %zu entries, %zu bytes\n", argv[2], entries.size(), bytes.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skin_packer: %s\n", e.what());
    return 1;
  }
}
