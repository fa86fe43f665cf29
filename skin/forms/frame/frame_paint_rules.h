// The small rules a skinned frame's paint follows, for forms and dialogs alike: the state a
// frame section is painted in, the frame cache as the background of what is painted over it,
// the state frame of a multi-state image, which border styles show the big caption buttons,
// and where the title's icon comes from.
#pragma once
#include <windows.h>

#include <cstdint>

#include "core/bg_source.h"
#include "core/skin_loader.h"

namespace qv {
class TBitmap;
class TCustomForm;
}

namespace qv::skin {

// The state a frame section is painted in: active 1, inactive 0, limited to its states.
int32_t SectionState(const TacSkinTables& T, int32_t SkinIndex, bool Active);
// A frame cache as the background of what is painted over it.
TacBgSource CacheAsBackground(TBitmap* Cache);

// A single or sizeable border: the title bar shows the big caption buttons (and the icon).
bool BigButtonsOf(const TCustomForm* F);

// The state frame of an image with Count frames for a requested state: never below 0, never
// past the last frame (an image without frames gives 0).
int32_t ClampImageState(int32_t State, int32_t Count);

// Where the title's icon comes from, in order: the form's own icon (small, else big), the
// application's icon when it has one of its own (its window's small icon, else the icon
// itself), the program's icon from its file (large for a title taller than 16 pixels), the
// system's default icon.
struct TacTitleIconSources {
  HICON FormSmall = nullptr, FormBig = nullptr;
  bool AppHasIcon = false;
  HICON AppWindowSmall = nullptr, AppIcon = nullptr;
  HICON ProgramLarge = nullptr, ProgramSmall = nullptr;
  HICON System = nullptr;
};
HICON ChooseTitleIcon(const TacTitleIconSources& Sources, int32_t Height);

}  // namespace qv::skin
