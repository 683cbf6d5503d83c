// The case input of the thermal program: the run header and general options
// (INDAT1), zones, elements and walls from the scratch files (INDAT2), the
// zone options (INDATA, OPTION), node numbering (BOKEEP), solution control
// (NIVEL), the initial state with the fan check (INTCND, CHKFAN) and the
// surface conductances (KGEN).
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// Record 1 of dat4.dat: SOLTYPE, NOSOLAR, IFIXT, TFIX, TERRAIN.
void readRunOptions(Qv& q);

// INDAT1: the run header of the listing and records 3 to 9 of dat4.dat.
void INDAT1(Qv& q);

// INDAT2: 6.DAT, 8.DAT and records 10 onward of dat4.dat up to the
// schedules; the windows of the case; the ZQV1 surface records; ADV10; the
// result files opened or dropped by the output options.
void INDAT2(Qv& q);

// ADV10: the advection conductance of open elements between zones.
void ADV10(Qv& q);

// BOKEEP: numbers the network nodes; returns NNODE + 2. Stops with
// kBadInput when the nodes exceed the node arrays.
int BOKEEP(Qv& q);

// INDATA: the per-zone listing, schedule check and options, the heat
// exchanger lines and the first solution control.
void INDATA(Qv& q);

// NIVEL: solution control; PHASE 2 every hour with the hour counter ITS,
// any other phase at input time.
void NIVEL(Qv& q, int phase, int its);

// INTCND: initial state and fan matrix; stops the program when the fans do
// not balance.
void INTCND(Qv& q);

// The first space whose fan flows do not balance: its number (NZONE1 for
// the outdoors) and its inflow and outflow in ft3/h.
struct FanImbalance {
    int space = 0;
    double in = 0, out = 0;
};

// CHKFAN: 0 when the fan flows of every space balance within 0.5 ft3/h,
// else 1 after the listing lines, with the space in FOUND when given.
int CHKFAN(Qv& q, FanImbalance* found = nullptr);

// KGEN: surface conductances with movable insulation off and in place.
void KGEN(Qv& q);

}  // namespace zqv
