/*
 * Joins a colour bitmap and a mask into an icon; CreateIconIndirect copies both, so the mask can
 * be deleted at once, even when no icon came out, while the colour bitmap stays the caller's.
 */
#include "gdi/pictures/icon_masks.h"

namespace qv::skin {

HICON IconOverMask(HBITMAP colour, HBITMAP mask) {
  if (!mask) return nullptr;
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmMask = mask;
  ii.hbmColor = colour;
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(mask);
  return icon;
}

}  // namespace qv::skin
