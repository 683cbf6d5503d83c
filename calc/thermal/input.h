// The case input of the thermal program: the run header and general options
// (INDAT1), zones, elements and walls from the scratch files (INDAT2), the
// zone options (INDATA, OPTION), node numbering (BOKEEP), solution control
// (NIVEL), the initial state with the fan check (INTCND, CHKFAN) and the
// surface conductances (KGEN).
//
// Each routine takes what it reads as const and what it fills or writes as
// non-const references: the reader IN of DAT4.DAT and the scratch files of
// the run's case, the building's parts (GeneralParameters, RunOptions,
// Zones, Surfaces, Elements, Walls, Advection, Fans, Furniture,
// MovableInsulation), the window library (WinLib), the listing, and the
// run's starting state (Network, Hour, TimeLoop, ZoneState, Gains, Tables,
// Solution).
#pragma once

#include <optional>

#include "calc/thermal/model.h"

namespace zqv {

// Record 1 of dat4.dat from IN: the solution type into GEN, the solar and
// outdoor-temperature switches with the fixed temperature into OPT and the
// terrain class into CLIMOPT. Stops with kBadInput for a terrain class
// outside 0 to 4.
void readRunOptions(zc::RecordReader& in, GeneralParameters& gen, RunOptions& opt,
                    zc::ClimateOptions& climopt);

// INDAT1: the run header: the case title of 8.DAT into RUN.caseTitle with
// the banner of RUN's listing; records 3 to 9 of IN, the run's title and the
// output type with the table selection into OPT, the general parameters into
// GEN; the listing's lines of the run, its site, the climate file
// CLIMATEPATH, the terrain of CLIMOPT and the general parameters.
void INDAT1(zc::ChainRun& run, zc::RecordReader& in, const std::string& climatePath,
            const zc::ClimateOptions& climopt, GeneralParameters& gen, RunOptions& opt);

// INDAT2: the building of the scratch files and DAT4.DAT: records 10 and 11
// of IN, the internal-load switch and the heat exchanger, into OPT with the
// load file of RUN's case opened into LOADS when the loads come from it;
// the schedules into SCHED; from 6.DAT and 8.DAT of the case the volumes
// into ZN, the openings between them into ADV, the wall types into WALLS,
// the sides into SF, and the elements into EL with their windows from the
// project's window library into WINLIB (WINLIBREAD once it is read); then
// ADV10 into ADV with its lines in LIS.
void INDAT2(const zc::ChainRun& run, zc::RecordReader& in, zc::Listing& lis, RunOptions& opt,
            std::optional<zc::RecordReader>& loads, zc::Schedules& sched, Zones& zn, Advection& adv,
            Walls& walls, Surfaces& sf, Elements& el, zc::window::WinLib& winlib, bool& winlibRead);

// The sides of SF that face the comfort zone of COMFORT, with their
// elements' kinds of EL, as the surface records of section ZQV1 of its file.
void writeComfortSurfaces(const Surfaces& sf, const Elements& el, ComfortBase& comfort);

// ADV10: the advection conductance of every open element of EL (kind 10)
// between two volumes of ZN (its sides' volumes in SF) where their heights
// are equal or the openings of 6.DAT give the pair none, into ADV, each
// listed in LIS; ADV.advflag 1 when any pair has advection.
void ADV10(const Zones& zn, const Elements& el, const Surfaces& sf, zc::Listing& lis,
           Advection& adv);

// BOKEEP: numbers the network nodes, ZN's volumes first, then per element of
// EL its front side, the inner nodes of its wall type in WALLS and its back
// side, into SF.snode and EL.wnode; sizes NET's arrays for the nodes, the
// sides and the radiation pairs. Returns NNODE + 2; stops with kBadInput when
// the nodes exceed the node arrays.
int BOKEEP(const Zones& zn, const Walls& walls, Elements& el, Surfaces& sf, Network& net);

// INDATA: per volume of ZN its fluid, the load file of OPT and the schedule
// check of SCHED in LIS, and its options from IN (OPTION) into FURN and
// FANS; after the last volume the movable insulation of EL's elements into
// MI and the windows' curtains into WINLIB; the heat exchanger of OPT in
// LIS; FURN.rockflag, and the first solution control (NIVEL, by GEN) into
// SOL.
void INDATA(zc::RecordReader& in, const GeneralParameters& gen, const RunOptions& opt,
            const zc::Schedules& sched, const Zones& zn, const Elements& el, const Advection& adv,
            zc::Listing& lis, Furniture& furn, Fans& fans, MovableInsulation& mi,
            zc::window::WinLib& winlib, Solution& sol);

// NIVEL: the solution control into SOL. At input time (PHASE other than 2)
// the mode by the solution type of GEN (type 2: mode 3 with advection in ADV
// or a rock bed in FURN) at level 3; every hour (PHASE 2, hour counter ITS)
// the level of the mode from the fourth hour on, and on the printed day the
// fine tolerance with level 3 for a mode below 3.
void NIVEL(const GeneralParameters& gen, const Advection& adv, const Furniture& furn, int phase,
           int its, Solution& sol);

// INTCND: the initial state: every node of NET, the outdoor temperature
// HR.tout, the day's mean TM.outmean and the air and furniture of ZN's
// volumes in ZS at 68 F without loads, the movable insulation in place
// (HR.mistate), the printed day's tables TAB and the gains GAINS sized for
// SF's sides; the fan matrix FANS.fanflow and ZS.flowm from the capacities
// FANS.fancap (made positive). Stops the program, CHKFAN's lines in LIS,
// when the fans do not balance.
void INTCND(const Zones& zn, const Surfaces& sf, zc::Listing& lis, Fans& fans, Network& net,
            Hour& hr, TimeLoop& tm, ZoneState& zs, Gains& gains, Tables& tab);

// The first space whose fan flows do not balance: its number (NZONE1 for
// the outdoors) and its inflow and outflow in ft3/h.
struct FanImbalance {
    int space = 0;
    double in = 0, out = 0;
};

// CHKFAN: 0 when the fan flows FANS.fanflow of every space of ZN balance
// within 0.5 ft3/h, else 1 after its lines in LIS, with the space in FOUND
// when given.
int CHKFAN(const Zones& zn, const Fans& fans, zc::Listing& lis, FanImbalance* found = nullptr);

// KGEN: the conduction of every element of EL from each side to the first
// node inside, with the movable insulation MI off and in place, into
// NET.ksurf; a massive element's wall response with its insulation in series
// into WALLS.insulated.
void KGEN(const Elements& el, const MovableInsulation& mi, Walls& walls, Network& net);

}  // namespace zqv
