#include "gdi/common_data/kept_answers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/bg_source.h"
#include "gdi/common_data/common_data.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/messages/alpha_message.h"
#include "gui/app/loop_turn.h"

namespace qv::skin {

namespace {

// What the kept answers are made of. The keeper's data may be written directly, without a
// message to the keeper (whether it holds its paint back, its section, a manager of its own): an answer is
// only given from what is kept while all of this is as it was.
struct TKeeperState {
  bool HeldBack = false;
  bool PartlyCovered = false;
  int32_t SectionIndex = -1;
  uint16_t SkinState = 0;
  const TBitmap* Cache = nullptr;
  int CacheWidth = 0;
  int CacheHeight = 0;
  const TsSkinManager* Manager = nullptr;
  std::string SkinSection;
  int32_t HueOffset = 0;
  int32_t Saturation = 0;
};

TKeeperState StateOf(const TsCommonData& D) {
  TKeeperState s;
  s.HeldBack = D.HeldBack();
  s.PartlyCovered = D.PartlyCovered;
  s.SectionIndex = D.SectionIndex;
  s.SkinState = D.SkinState;
  s.Cache = D.CacheBmp.get();
  s.CacheWidth = D.CacheBmp ? D.CacheBmp->Width() : 0;
  s.CacheHeight = D.CacheBmp ? D.CacheBmp->Height() : 0;
  s.Manager = D.GetSkinManager();
  s.SkinSection = D.SkinSectionRef();
  s.HueOffset = D.HUEOffset();
  s.Saturation = D.Saturation();
  return s;
}

// Asked on every answer given from what is kept: compares in place, copies nothing.
bool StateIsStill(const TKeeperState& S, const TsCommonData& D) {
  const TBitmap* cache = D.CacheBmp.get();
  return S.HeldBack == D.HeldBack() && S.PartlyCovered == D.PartlyCovered && S.SectionIndex == D.SectionIndex &&
         S.SkinState == D.SkinState && S.Cache == cache && S.CacheWidth == (cache ? cache->Width() : 0) &&
         S.CacheHeight == (cache ? cache->Height() : 0) && S.Manager == D.GetSkinManager() &&
         S.HueOffset == D.HUEOffset() && S.Saturation == D.Saturation() && S.SkinSection == D.SkinSectionRef();
}

struct TKeptAnswer {
  HWND Wnd = nullptr;
  uint16_t Cmd = 0;
  LRESULT Result = 0;
  TacBgRequest Bg{};
  int32_t SectionIndex = -1;
  uint32_t Turn = 0;
  bool Animation = false;
  std::shared_ptr<const bool> Alive;
  const TsCommonData* Data = nullptr;
  TKeeperState State;
};

// A few windows at a time: the parents whose children are painting.
std::vector<TKeptAnswer>& KeptAnswers() {
  static std::vector<TKeptAnswer> kept;
  return kept;
}

}  // namespace

bool KeepsAlphaAnswer(uint16_t Cmd, LPARAM LParam) {
  switch (Cmd) {
    case AC_QUERYPREPARING:
    case AC_QUERYPARTLYCOVERED:
      return true;
    case AC_GETSKININDEX:
      return LParam != 0;
    case AC_GETBGINFO:
      return LParam != 0 && !reinterpret_cast<const TacBgRequest*>(LParam)->PaintToDC;
    default:
      return false;
  }
}

void KeepAlphaAnswer(HWND Wnd, uint16_t Cmd, LRESULT Result, LPARAM LParam, std::shared_ptr<const bool> Alive,
                     const TsCommonData* Data) {
  if (!Wnd || !Alive || !*Alive || !KeepsAlphaAnswer(Cmd, LParam)) return;
  TKeptAnswer a;
  a.Wnd = Wnd;
  a.Cmd = Cmd;
  a.Result = Result;
  if (Cmd == AC_GETBGINFO) a.Bg = *reinterpret_cast<const TacBgRequest*>(LParam);
  if (Cmd == AC_GETSKININDEX) a.SectionIndex = reinterpret_cast<const TacSectionInfo*>(LParam)->SectionIndex;
  a.Turn = LoopTurn();
  a.Animation = AnimationInProgress;
  a.Alive = std::move(Alive);
  a.Data = Data;
  if (Data) a.State = StateOf(*Data);
  auto& kept = KeptAnswers();
  for (TKeptAnswer& k : kept)
    if (k.Wnd == Wnd && k.Cmd == Cmd) {
      k = a;
      return;
    }
  kept.push_back(a);
}

void DropAlphaAnswers(HWND Wnd) {
  auto& kept = KeptAnswers();
  kept.erase(std::remove_if(kept.begin(), kept.end(), [Wnd](const TKeptAnswer& k) { return k.Wnd == Wnd; }),
             kept.end());
}

bool KeptAlphaAnswer(HWND Wnd, uint16_t Cmd, LPARAM LParam, LRESULT& Result) {
  auto& kept = KeptAnswers();
  if (kept.empty() || !KeepsAlphaAnswer(Cmd, LParam)) return false;
  const uint32_t turn = LoopTurn();
  // The paint cycle is over: nothing kept is current any more.
  if (kept.front().Turn != turn || kept.back().Turn != turn) {
    kept.erase(std::remove_if(kept.begin(), kept.end(), [turn](const TKeptAnswer& k) { return k.Turn != turn; }),
               kept.end());
  }
  for (const TKeptAnswer& k : kept) {
    if (k.Wnd != Wnd || k.Cmd != Cmd || k.Turn != turn || k.Animation != AnimationInProgress) continue;
    if (!*k.Alive || (k.Data && (k.Data->BgDirty || !StateIsStill(k.State, *k.Data)))) {
      DropAlphaAnswers(Wnd);
      return false;
    }
    Result = k.Result;
    if (Cmd == AC_GETBGINFO) {
      auto* r = reinterpret_cast<TacBgRequest*>(LParam);
      r->Bmp = k.Bg.Bmp;
      r->Color = k.Bg.Color;
      r->OffsetX = k.Bg.OffsetX;
      r->OffsetY = k.Bg.OffsetY;
      r->Kind = k.Bg.Kind;
    } else if (Cmd == AC_GETSKININDEX) {
      reinterpret_cast<TacSectionInfo*>(LParam)->SectionIndex = k.SectionIndex;
    }
    return true;
  }
  return false;
}

}  // namespace qv::skin
