/*
 * Expands the class macro for the skinned panel in one source file.
 */
#include "skin_forms/label_fixture.h"

namespace qv::skin::test_forms {
QV_SIMPLE_CLASS(TSkinnedPanelProbe, TCustomControl)
}
