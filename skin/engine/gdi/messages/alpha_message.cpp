#include "gdi/messages/alpha_message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/bg_source.h"

#include "gdi/common_data/common_data.h"
#include "gdi/manager/engine_flags.h"
#include "gdi/common_data/kept_answers.h"
#include "gui/forms/forms.h"
#include "gui/app/loop_turn.h"
#include "gui/messages/reflected_messages.h"

namespace qv::skin {

bool AnimationInProgress = false;
bool SkinLoading = false;
bool HintsSuspended = false;
bool SavedShowHint = false;

void SuspendHints() {
  if (HintsSuspended || !Application) return;
  SavedShowHint = Application->ShowHint();
  Application->SetShowHint(false);
  HintsSuspended = true;
}

void RestoreSuspendedHints() {
  if (!HintsSuspended) return;
  if (Application) Application->SetShowHint(SavedShowHint);
  HintsSuspended = false;
}

UINT SM_ALPHACMD = kAlphaCmdMessage;

void InitAlphaMessage() {
  SM_ALPHACMD = RegisterWindowMessageA("SM_ALPHACMD");
  SM_ALPHACMD = kAlphaCmdMessage;
  AddPointerMessages(&IsPointerAlphaCmd);
}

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

LRESULT SendAlphaCmd(HWND Wnd, uint16_t Cmd, LPARAM LParam) {
  LRESULT kept = 0;
  if (KeptAlphaAnswer(Wnd, Cmd, LParam, kept)) return kept;
  return SendOwnMessage(Wnd, SM_ALPHACMD, AlphaWParam(Cmd), LParam);
}

LRESULT SendAlphaCmdToControl(TControl* Control, uint16_t Cmd, LPARAM LParam) {
  if (auto* w = dynamic_cast<TWinControl*>(Control)) {
    if (w->Destroying() || !w->HandleAllocated()) return 0;
    return SendAlphaCmd(w->Handle(), Cmd, LParam);
  }
  return Control->Perform(SM_ALPHACMD, AlphaWParam(Cmd), LParam);
}

bool AskControl(TControl* Control, uint16_t Cmd) { return (SendAlphaCmdToControl(Control, Cmd, 0) & 0xFF) != 0; }

bool AskWindow(HWND Wnd, uint16_t Cmd) { return SendAlphaCmd(Wnd, Cmd, 0) == 1; }

bool AnswerAdapterQuestion(TMessage& m) {
  if (m.Msg != SM_ALPHACMD) return false;
  switch (AlphaSubCommand(m)) {
    case AC_QUERYSKINNED:
      m.Result = 1;
      return true;
    case AC_GETAPPLICATION:
      m.Result = reinterpret_cast<LRESULT>(Application);
      return true;
    default:
      return false;
  }
}

namespace {
// False when a child being destroyed ended the broadcast: then no level goes on.
bool BroadcastDown(TWinControl* Parent, TMessage& Message) {
  // The count is read again on every pass: a child may add or remove controls.
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (child->Destroying()) return false;
    auto* w = dynamic_cast<TWinControl*>(child);
    if (!w || !w->HandleAllocated()) {
      child->Perform(Message.Msg, Message.WParam, Message.LParam);
    } else if (AskControl(w, AC_QUERYSKINNED)) {
      SendOwnMessage(w->Handle(), Message.Msg, Message.WParam, Message.LParam);
    } else if (!BroadcastDown(w, Message)) {
      return false;
    }
  }
  return true;
}
}  // namespace

void BroadcastToControls(TWinControl* Parent, TMessage& Message) { BroadcastDown(Parent, Message); }

namespace {
struct TChildBroadcast {
  HWND parent;
  const TMessage* m;
};

// A system callback: its own calling convention, which a lambda does not have on 32-bit.
BOOL CALLBACK SendToDirectChild(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<TChildBroadcast*>(lp);
  if (GetParent(child) == c->parent) SendOwnMessage(child, c->m->Msg, c->m->WParam, c->m->LParam);
  return TRUE;
}
}  // namespace

void BroadcastToChildWindows(HWND Wnd, const TMessage& Message) {
  TChildBroadcast ctx{Wnd, &Message};
  EnumChildWindows(Wnd, SendToDirectChild, reinterpret_cast<LPARAM>(&ctx));
}

void SendParentPainted(TWinControl* Parent) {
  if (AnimationInProgress) return;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* child = Parent->Controls(i);
    if (dynamic_cast<TGraphicControl*>(child) || child->Destroying()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(child)) {
      if (w->HandleAllocated() && w->Showing()) SendAlphaCmd(w->Handle(), AC_PARENTPAINTED, 0);
    } else {
      SendAlphaCmdToControl(child, AC_PARENTPAINTED, 0);
    }
  }
}

void SendParentPaintedToWindows(HWND Wnd) {
  for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongA(child, GWL_STYLE) & WS_CHILD) SendAlphaCmd(child, AC_PARENTPAINTED, 0);
}

void SendChildAdded(TControl* Control) {
  if (!Control || Control->Loading()) return;
  // The form at the top of the parent chain (a form placed in another form tells the outer one).
  if (TCustomForm* form = GetParentForm(Control))
    SendAlphaCmd(form->Handle(), AC_CHILDADDED, reinterpret_cast<LPARAM>(Control));
}

COLORREF GetControlColor(TControl* Control) {
  if (!Control) return kHoleColor;
  if (SendAlphaCmdToControl(Control, AC_QUERYSKINNED, 0) != 1) return ColorToRGB(Control->Color());
  return ColorToRGB(static_cast<TColor>(Control->Perform(SM_ALPHACMD, AlphaWParam(AC_GETBGCOLOR), kHoleColor)));
}

COLORREF GetWindowColor(HWND Wnd) {
  if (!Wnd) return kHoleColor;
  return ColorToRGB(static_cast<TColor>(SendAlphaCmd(Wnd, AC_GETBGCOLOR, kHoleColor)));
}

bool AlphaCmdCarriesPointer(uint16_t Cmd) {
  switch (Cmd) {
    case AC_NEWSKIN: case AC_SKINREMOVED: case AC_REFRESH: case AC_SETSECTION: case AC_STOPANIMATION:
    case AC_FADEFRAME: case AC_CHILDADDED: case AC_GETSKININDEX: case AC_MOUSEENTER: case AC_MOUSELEAVE:
    case AC_GETBGINFO: case AC_GETDISABLEDKIND: case AC_PRINTDC:
      return true;
    default:
      return false;
  }
}

bool IsPointerAlphaCmd(UINT Msg, WPARAM WParam) {
  return Msg == SM_ALPHACMD && AlphaCmdCarriesPointer(HIWORD(WParam));
}

}  // namespace qv::skin