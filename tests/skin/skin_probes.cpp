/*
 * Pairs each probe control's QV_CLASS declaration with its QV_SIMPLE_CLASS line, naming the base
 * class.
 */
#include "skin_probes.h"

namespace qv::skin::probes {
QV_SIMPLE_CLASS(TSkinProbe, TCustomControl)
QV_SIMPLE_CLASS(TSkinGraphicProbe, TGraphicControl)
QV_SIMPLE_CLASS(TPlainProbe, TCustomControl)
}  // namespace qv::skin::probes
