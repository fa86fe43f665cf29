// The picture an adapter paints its window from: the cache bitmap built from the skin
// section over the parent's background, and the corners of the border image filled from the
// parent.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gdi/common_data/common_data.h"

namespace qv::skin {

class TacMainWnd;

// The data's section has a hot look (more than one border image or section state).
bool SectionHasHotState(TsCommonData* SkinData);
void PrepareAdapterCache(TsCommonData* SkinData, HWND Handle, bool PlainFrame);
void FillCornerHoles(TsCommonData* SkinData, int32_t State, TacMainWnd* Adapter);

}  // namespace qv::skin
