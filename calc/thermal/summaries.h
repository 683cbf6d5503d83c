// Sums and summaries of the thermal program: the heating and cooling sums
// and extremes (QSUM), the air temperature statistics (STASUM), the listing
// of days, hours and summaries with the table rows (QPRINT), and the energy
// balances of the printed day (QFLOW, QWRITE, QAWRT).
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

void QSUM(Qv& q);
void STASUM(Qv& q);

// QPRINT: 1 the day heading, 2 the hour line and the table rows of hour ARG,
// 3 the summary of calendar month ARG, 4 the period summary.
void QPRINT(Qv& q, int mode, int arg = 0);

// QFLOW: the hour's gains of every zone side and the heat carried by air.
void QFLOW(Qv& q);
// QWRITE: the zone balances of hour IH.
void QWRITE(Qv& q, int ih);

}  // namespace zqv
