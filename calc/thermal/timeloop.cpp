#include "calc/thermal/timeloop.h"

namespace zqv {

void XQV_SHADE_INIT(Qv&) {}

void MNTHLY(Qv&) {}

void QPRINT(Qv&, int) {}

}  // namespace zqv
