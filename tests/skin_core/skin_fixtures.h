// Helpers shared by the skin data tests: an in-memory skin folder.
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

}  // namespace qv::skin::test
