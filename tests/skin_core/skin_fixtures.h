// Helpers shared by the skin data tests: an in-memory skin folder and seed files for the
// fuzz targets.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/skin_loader.h"
#include "stand_in_decoder.h"

namespace qv::skin::test {

// A skin folder held in memory: file name -> bytes.
struct MemFolder {
  std::map<std::string, std::vector<uint8_t>> Files;
  TacSkinFiles AsFiles() const {
    TacSkinFiles f;
    f.SkinFolder = "mem/";
    f.ReadFile = [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
      std::string name = path.rfind("mem/", 0) == 0 ? path.substr(4) : path;
      auto it = Files.find(name);
      if (it == Files.end()) return std::nullopt;
      return it->second;
    };
    return f;
  }
};

inline std::unique_ptr<TacSkinTables> LoadText(const std::string& text, const MemFolder& folder = {},
                                               const TacSkinLoadOptions& options = {}) {
  return LoadSkinTables(text, folder.AsFiles(), StandInDecoder(), options);
}

// Writes one seed file for a fuzz target into the build tree.
inline void WriteSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path dir = std::filesystem::path(QUORVEL_BINARY_DIR) / "fuzz-seeds" / target;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
}
inline void WriteSeed(const std::string& target, const std::string& name, const std::string& text) {
  WriteSeed(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace qv::skin::test
