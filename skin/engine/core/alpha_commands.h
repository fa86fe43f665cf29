// Sub-commands of the skin engine's command message (the high word of its WParam). The
// message id itself is fixed at $A100; the window glue declares SM_ALPHACMD.
#pragma once
#include <cstdint>

namespace qv::skin {

inline constexpr uint32_t kAlphaCmdMessage = 0xA100;

enum : uint16_t {
  AC_NEWSKIN = 1,
  AC_SKINREMOVED = 2,
  AC_REFRESH = 3,
  AC_QUERYPROVIDER = 4,
  AC_CHILDWILLPAINT = 5,
  AC_PARENTPAINTED = 6,
  AC_QUERYSKINNED = 7,
  AC_SETUPDATING = 8,
  AC_SETPAINTURGENT = 9,
  AC_QUERYPREPARING = 10,
  AC_QUERYPARTLYCOVERED = 11,
  AC_REPAINTSECTION = 13,
  AC_DROPPEDDOWN = 14,
  AC_SETSECTION = 15,
  AC_STOPANIMATION = 16,
  AC_INVALIDATECACHE = 17,
  AC_REPAINTNOW = 18,
  AC_QUERYPOSDEPENDENT = 19,
  AC_BGCHANGED = 20,
  AC_GETBGCOLOR = 21,
  AC_SETPARTLYCOVERED = 22,
  AC_PREPARECACHE = 23,
  AC_FADEFRAME = 24,
  AC_CHILDADDED = 25,
  AC_GETSKININDEX = 26,
  AC_GETCONTAINERINFO = 27,
  AC_ADOPTCHILDREN = 28,
  AC_MOUSEENTER = 29,
  AC_MOUSELEAVE = 30,
  AC_BEGINUPDATE = 31,
  AC_ENDUPDATE = 32,
  AC_GETBGINFO = 34,
  AC_GETDISABLEDKIND = 35,
  AC_SKINSTATE = 36,
  AC_PRINTDC = 38,
  AC_BEFORESCROLL = 51,
  AC_AFTERSCROLL = 52,
  AC_GETAPPLICATION = 60,
  AC_GETCLIENTOFFSET = 61,
};

// WParam of the command message: sub-command in the high word, small argument in the low.
constexpr uint32_t MakeAlphaWParam(uint16_t low, uint16_t cmd) {
  return static_cast<uint32_t>(low) | (static_cast<uint32_t>(cmd) << 16);
}

}  // namespace qv::skin