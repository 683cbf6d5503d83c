// Sums and summaries of the thermal program: the heating and cooling sums
// and extremes (QSUM), the air temperature statistics (STASUM), the listing
// of days, hours and summaries with the table rows (QPRINT), and the energy
// balances of the printed day (QFLOW, QWRITE, QAWRT).
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// Each routine takes the building and the hour's state it reads as const and
// the sums, tables and output it writes.

// QSUM: the heating and cooling of the hour step from ZS added to the month's
// and the period's sums and extremes in SUMS.
void QSUM(const Zones& zn, const ZoneState& zs, Sums& sums);

// STASUM: every zone's air temperature of the hour step from NET added to
// the month's and the period's temperature sums and extremes in SUMS.
void STASUM(const Zones& zn, const Network& net, Sums& sums);

// QPRINT into OUT: 1 the day heading, 2 the hour line and the table rows of
// hour ARG from H, 3 the summary of calendar month ARG and 4 the period
// summary from SUMS (whose temperature sums become means).
void QPRINT(const Building& b, const HourState& h, int mode, int arg, Sums& sums, Output& out);

// QFLOW: the hour's gains of every zone side (radiation, sun, convection,
// conduction; a window's from WINLIB) and the heat carried by air between
// the volumes and from outdoors, from H, into T.
void QFLOW(const Building& b, const HourState& h, const zc::window::WinLib& winlib, Tables& t);

// QWRITE: the surface and air balances of every zone of hour IH from the
// tables T and H, into the listing LIS.
void QWRITE(const Building& b, const HourState& h, const Tables& t, int ih, zc::Listing& lis);

}  // namespace zqv
