// A skin pushed live by another program through WM_COPYDATA: the block is checked, then its
// text, folder and name are loaded and applied at once.
#include "gdi/manager/skin_manager.h"

#include "core/live_skin_block.h"
#include "core/skin_utils.h"
#include "gdi/manager/skin_effects.h"
#include "rtl/flag_scope.h"

namespace qv::skin {

LRESULT LoadSkinFromCopyData(const COPYDATASTRUCT* Data, TsSkinManager* Manager, LRESULT Result) {
  if (!Data || !Manager || Manager->LivePushLoading()) return Result;
  auto block = ParseLiveSkinBlock(Data->lpData, Data->cbData);
  if (!block) return Result;
  LivePushSeen = true;
  {
    Manager->SetLiveSkinText(SplitLines(block->SkinText));
    ScopeExit dropText([Manager] { Manager->ClearLiveSkinText(); });
    Manager->LoadPushedSkin(block->SkinDirectory, block->SkinName);
    TacSkinChanging* changing = Manager->AnimEffects()->SkinChanging();
    const bool wasActive = changing->Active();
    changing->SetActive(false);
    ScopeExit restore([changing, wasActive] { changing->SetActive(wasActive); });
    Manager->ApplySkin(true);
  }
  return 1;
}

void TsSkinManager::LoadPushedSkin(const std::string& Directory, const std::string& Name) {
  FlagScope pushing(livePushLoading_, true);
  SetSkinDirectory(Directory);
  SetSkinName(Name);
}

}  // namespace qv::skin
