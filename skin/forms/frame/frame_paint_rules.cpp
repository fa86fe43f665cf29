/*
 * Stateless choices made while painting a frame. Each takes its inputs as arguments and gives back
 * an index, a handle or a background description, falling back step by step when an input is
 * missing.
 */
#include "forms/frame/frame_paint_rules.h"

#include <algorithm>

#include "core/pixel_view.h"
#include "gdi/pictures/bitmap32_gdi.h"
#include "gui/forms/forms.h"

namespace qv::skin {

int32_t SectionState(const TacSkinTables& T, int32_t SkinIndex, bool Active) {
  if (!T.IsValidSkinIndex(SkinIndex)) return 0;
  const int32_t states = T.Sections()[static_cast<size_t>(SkinIndex)].States;
  // The outer max covers a section with no states: states - 1 is then -1, and the result is raised
  // back to 0.
  return std::max(0, std::min<int32_t>(Active ? 1 : 0, states - 1));
}

TacBgSource CacheAsBackground(TBitmap* Cache) { return BgSourceOf(Cache, 0, 0, true, kHoleColor); }

bool BigButtonsOf(const TCustomForm* F) { return F->BorderStyle() == bsSingle || F->BorderStyle() == bsSizeable; }

HICON ChooseTitleIcon(const TacTitleIconSources& S, int32_t Height) {
  if (S.FormSmall) return S.FormSmall;
  if (S.FormBig) return S.FormBig;
  // An application flagged as having an icon but supplying neither handle falls through to the
  // program's icon.
  if (S.AppHasIcon) {
    if (S.AppWindowSmall) return S.AppWindowSmall;
    if (S.AppIcon) return S.AppIcon;
  }
  if (HICON program = Height > 16 ? S.ProgramLarge : S.ProgramSmall) return program;
  return S.System;
}

int32_t ClampImageState(int32_t State, int32_t Count) {
  if (Count <= 1) return 0;
  return std::max(0, std::min(State, Count - 1));
}

}  // namespace qv::skin
