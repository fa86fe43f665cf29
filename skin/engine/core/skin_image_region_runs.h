// The transparent runs of a skin image's border, one row high each, that the window glue
// removes from a skinned window's region: the holes of the corners of its top and bottom
// borders. No windows.h.
#pragma once
#include <cstdint>

#include "core/skin_records.h"

namespace qv::skin {

class TacSkinTables;

// The transparent border runs of an image's first frame, one row high each, for a window
// of the given width whose top (or, with bottom, bottom border) starts at row Y: the left
// corner's runs, then the right corner's moved right by width - frame width.
void CollectTransparentRuns(TAOR& runs, int32_t width, const TacSkinTables& tables, const TsMaskData& image,
                            int32_t y, bool bottom);
// The transparent border runs of a window width x height framed by the image: its top
// border's at row 0, its bottom border's at row height - WB.
void CollectFrameTransparentRuns(TAOR& runs, int32_t width, int32_t height, const TacSkinTables& tables,
                                 const TsMaskData& image);

}  // namespace qv::skin
