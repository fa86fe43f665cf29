// The project's skin ("Snow Leopard") on a new skin manager, for the benchmarks that run on
// it without the programs.
#pragma once
#include <cstdio>
#include <string>

#include "classes/object.h"
#include "gdi/manager/skin_manager.h"

namespace qv_bench {

// A skin manager with the skin from the skins folder Folder; nil, with a line on stderr, when
// the skin is not there.
inline qv::skin::TsSkinManager* ProjectSkinManager(const std::string& Folder) {
  auto* manager = qv::Create<qv::skin::TsSkinManager>(nullptr);
  manager->SetSkinDirectory(Folder);
  manager->SetSkinName("Snow Leopard");
  if (manager->SkinReady()) return manager;
  std::fprintf(stderr, "no skin \"Snow Leopard\" in %s\n", Folder.c_str());
  return nullptr;
}

}  // namespace qv_bench
