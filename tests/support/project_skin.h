// The skin the skinned-window tests run with: the project's own, from resources/skins of the
// source tree (QUORVEL_SOURCE_DIR, which every test executable is given).
#pragma once
#include "gdi/manager/skin_manager.h"

namespace qv_test {

// Sets the project's skin on Manager (loaded at once when the manager is active).
inline void UseProjectSkin(qv::skin::TsSkinManager* Manager) {
  Manager->SetSkinDirectory(QUORVEL_SOURCE_DIR "/resources/skins");
  Manager->SetSkinName("Snow Leopard");
}

// A new skin manager (the default one when no other exists) with the project's skin set.
// The caller checks SkinReady() and frees the manager.
inline qv::skin::TsSkinManager* NewProjectSkinManager() {
  auto* m = qv::Create<qv::skin::TsSkinManager>(nullptr);
  UseProjectSkin(m);
  return m;
}

}  // namespace qv_test
