// The thermal network of the thermal program: the hourly coefficients
// (radiation and convection conductances, total surface conductances, source
// terms), the air-flow conductances with the rock bed and the openings
// between zones, the air node's integration and set-point control, and the
// point iteration of the network with its acceleration.
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// Coefficients (regenerated every hour and inside the iteration).
void RGEN(Qv& q);
void VGEN(Qv& q);
void PHIGEN(Qv& q);
void ZGEN(Qv& q, int ih);
void SHIFTS(Qv& q);

// The hour's coefficients: the surface conductances (unless SURFACES is
// false), the air flows and their conductances, and the source terms.
void regenerate(Qv& q, int ih, bool surfaces = true);

// CONVCT: the interior convective coefficient in W/(m2 K) of a surface at TS
// over air at TAIR (F); COSN the vertical component of the normal pointing
// into the zone; HIN the case's coefficient (used when not negative).
double CONVCT(double cosn, double ts, double tair, double hin);

// Air handling.
void XADGEN(Qv& q);
void ROCKBD(Qv& q);
// RCKRST: the share of connection C's fan capacity that brings zone Z, whose
// free temperature is TZ with the conductance SUMK, to its set point with
// air from TSRC.
double RCKRST(const Qv& q, double mode, int icool, int z, int c, double tz, double tsrc, double sumk);
double ADVNV(const Qv& q, int i, int j);

// The air node.
void RLXGEN(Qv& q, int z);
void SPACE(Qv& q);

// The network solution of one hour step.
void RCSOLN(Qv& q, int ih, int its, int npass, int ipass);
void BCOND(Qv& q);
// INOD: the inner and surface nodes of massive element P from the surface
// equations T(front) = A1 + B1 T(first), T(back) = A2 + B2 T(last).
void INOD(Qv& q, int p, double a1, double b1, double a2, double b2);
// The response data of massive element P in the hour's state of its movable
// insulation.
const Wall& responseOf(const Qv& q, int p);
void RATCAL(Qv& q);
// Stops the run with kNotConverged, naming the node's volume or element and
// the hour IH, when a node's temperature is not a number.
void checkTemperatures(const Qv& q, int ih);
void ACCAL(Qv& q);

// QRTWDW_TEMP: film conductances and sources of window element P.
struct WindowFilms {
    double hout = 0, hin = 0, qout = 0, qin = 0;
};
WindowFilms QRTWDW_TEMP(Qv& q, int p);

// The air flows of the hour: the ventilation network with the fans and the
// forced supply and exhaust of the schedules.
void NATURLIGVENTILATION(Qv& q, int ih);

}  // namespace zqv
