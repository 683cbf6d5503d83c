// The thermal network of the thermal program: the hourly coefficients
// (radiation and convection conductances, total surface conductances, source
// terms), the air-flow conductances with the rock bed and the openings
// between zones, the air node's integration and set-point control, and the
// point iteration of the network with its acceleration.
//
// Each routine takes the building (fixed through the run) and the parts of
// the hour's state it reads as const, and the parts it writes as non-const
// references: the network's numbers (Network), the volumes' air balance and
// flows (ZoneState), the iteration's control (Solution), the hour's weather,
// set points and insulation state (Hour), the day's loads and date
// (TimeLoop), the windows (WinLib) and the air-flow network (Ventilation).
#pragma once

#include <functional>

#include "calc/thermal/model.h"

namespace zqv {

// ------------------------------------------------------------ coefficients

// RGEN: the long-wave conductance of every radiation pair from the pair's
// exchange factor and its two sides' temperatures, into NET.gr.
void RGEN(const Building& b, Network& net);

// VGEN: every side's convective conductance from its tilt and the
// temperatures of the side and its air (outside: the outdoor film or the
// ground's resistance), into NET.hc.
void VGEN(const Building& b, Network& net);

// PHIGEN: every side's total conductance, the sum of its conduction in the
// insulation state HR.mistate, its convection and its radiation pairs', into
// NET.htot; the pairs' conductances of every side's neighbours and their sum
// into the pass plan NET.plan.
void PHIGEN(const Building& b, const Hour& hr, Network& net);

// ZGEN: the source terms of hour IH: a side's from the outdoor or ground
// temperature and its absorbed sun GAINS.qsol over its total conductance, an
// air node's from the outdoor air ZS.advk and the loads TM.qint over its
// conductances ZS.sumk, into NET.src.
void ZGEN(const Building& b, const Hour& hr, const TimeLoop& tm, const Gains& gains,
          const ZoneState& zs, int ih, Network& net);

// SHIFTS: the end of an hour step: the temperatures of NET become the last
// step's (tprev) and the passes' start, and ZS's equivalent and furniture
// temperatures the old ones.
void SHIFTS(const Zones& zn, Network& net, ZoneState& zs);

// The hour's coefficients of hour IH: the surface conductances (RGEN, VGEN,
// PHIGEN; unless SURFACES is false), the air flows (NATURLIGVENTILATION) and
// their conductances (XADGEN), and the source terms (ZGEN), into NET, ZS,
// AIR and the air-flow network VENT.
void regenerate(const Building& b, const zc::Schedules& sched, const Hour& hr, const TimeLoop& tm,
                const Solar& solar, const Gains& gains, int ih, bool surfaces, Ventilation& vent,
                ZoneState& zs, AirFlows& air, Network& net);

// CONVCT: the interior convective coefficient in W/(m2 K) of a surface at TS
// over air at TAIR (F); COSN the vertical component of the normal pointing
// into the zone; HIN the case's coefficient (used when not negative).
double CONVCT(double cosn, double ts, double tair, double hin);

// ------------------------------------------------------------ air handling

// XADGEN: every volume's air conductances to the outdoors and the other
// volumes from the hour's flows ZS.flowm and leaks ZS.vinf (the rock beds'
// fans set first by ROCKBD) and the openings' flows (ADVNV's, kept in
// ZS.openingWant; the held ZS.openingFlow instead while ZS.holdOpenings is
// set), their sum with its sides' convection and its furniture (ZS.sumk),
// and its integration factors (RLXGEN), into ZS.
void XADGEN(const Building& b, const Hour& hr, const Network& net, ZoneState& zs);

// ROCKBD: the flows between every rock bed and the volumes it serves, from
// the store's and the volumes' temperatures and set points, into
// ZS.storeWant (below 0 for a volume without control, whose flow is left as
// it is), and into ZS.flowm (the held ZS.storeFlow instead while
// ZS.holdStoreFlows is set).
void ROCKBD(const Building& b, const Hour& hr, const Network& net, ZoneState& zs);

// RCKRST: the share of connection C's fan capacity that brings zone Z, whose
// free temperature is TZ with the conductance SUMK, to its set point with
// air from TSRC.
double RCKRST(const Building& b, const Hour& hr, const ZoneState& zs, double mode, int icool, int z,
              int c, double tz, double tsrc, double sumk);

// ADVNV: the buoyant flow (ft3/h) through the openings between volumes I
// and J from their temperatures and heights.
double ADVNV(const Building& b, const Network& net, int i, int j);

// ------------------------------------------------------------ the air node

// RLXGEN: the integration factors of volume Z's air over the step (its
// conductances ZS.sumk against its heat capacity, from the last step's
// temperature and equivalent temperature), into ZS.afac and ZS.bfac.
void RLXGEN(const Building& b, const Network& net, int z, ZoneState& zs);

// SPACE: every volume's air temperature with its heating or cooling under
// the hour's set points and capacities, from its sides, furniture,
// neighbours and the heat exchanger, into the air nodes of NET and ZS (loads,
// equivalent and free temperatures, recovered heat, supply temperature).
void SPACE(const Building& b, const Hour& hr, ZoneState& zs, Network& net);

// The furniture of every volume following its air over the step, into
// ZS.tfurn.
void furnitureTemps(const Building& b, const Network& net, ZoneState& zs);

// ------------------------------------------------------------ the solution

// RCSOLN: the node temperatures at the end of hour step IH (ITS the steps
// so far): passes of the surfaces (BCOND), the furniture and the air
// (SPACE), first as the ratio extrapolation (RATCAL, ACCAL) and then mixed,
// until the estimated error is within SOL.tolerance. Between passes
// REGENERATE makes the coefficients that follow the temperatures again (with
// the surface conductances when its argument is true). False when the error
// is still beyond the tolerance after kMaxHourPasses passes.
bool RCSOLN(const Building& b, const Hour& hr, const TimeLoop& tm, int ih, int its,
            const std::function<void(bool surfaces)>& regenerate, zc::window::WinLib& winlib,
            ZoneState& zs, Solution& sol, Network& net);

// The hour step IH: RCSOLN. Where flows between zones follow the hour's
// temperatures, RCSOLN in rounds with those flows held through the hour and
// set from what ROCKBD and ADVNV give in the hour's solution, until every
// flow agrees with its rule to 1e-7 (of a fan's capacity), or its rule
// jumps through it (a store at the temperature where it stops serving): a
// rock bed's fans after the first step of the run, and the openings between
// zones wherever the passes regenerate their coefficients but do not settle
// their flows alone. Stops with kNotConverged when the passes of a solution
// do not converge or the flows do not agree after 100 rounds. Counts the
// hour's passes in SOL.passCount when set.
void solveHour(const Building& b, const Hour& hr, const TimeLoop& tm, int ih, int its,
               const std::function<void(bool surfaces)>& regenerate, zc::window::WinLib& winlib,
               ZoneState& zs, Solution& sol, Network& net);

// The pass plan of NET (NET.plan) for the passes that follow: every side's
// surface equation's parts that stay fixed through the passes (from the
// hour's conductances and source terms in the insulation state HR.mistate);
// the radiation conductances of every side's neighbours are the plan's as
// PHIGEN made them. Made again whenever the coefficients are.
void planPasses(const Building& b, const Hour& hr, Network& net);

// The massive elements' inner terms of the last step's temperatures in the
// insulation state HR.mistate, into the pass plan of NET: they stay the
// same through the hour step.
void planStepTerms(const Building& b, const Hour& hr, Network& net);

// BCOND: the surface and inner nodes of every element from its sides' air,
// radiation and sources in the pass's temperatures (INOD for a massive
// element, the window model for a glazed one, a two-node balance for the
// rest), into NET.tnode, with the coefficients of the pass plan NET.plan
// (planPasses); the windows' layers into WINLIB. TM and IH name the
// hour when a window's balance is not a number.
void BCOND(const Building& b, const Hour& hr, const TimeLoop& tm, zc::window::WinLib& winlib,
           Network& net);

// INOD: the inner and surface nodes of massive element P with the response
// data W from the surface equations T(front) = A1 + B1 T(first), T(back) =
// A2 + B2 T(last) and the last step's temperatures, into NET.tnode.
void INOD(const Building& b, const Wall& w, int p, double a1, double b1, double a2, double b2,
          Network& net);

// RATCAL: the change of every node in the pass (the largest in
// SOL.maxChange, SOL.notconv when one exceeds SOL.tolt) and the ratio of
// the last two changes (NET.ratio; the steady ones summed in SOL.rsum and
// SOL.nconv); the pass becomes NET.tb and the one before NET.ta.
void RATCAL(Network& net, Solution& sol);

// The changes of a pass: RATCAL's with RATIOS, else only the largest change
// of a node into SOL.maxChange (a mixed pass, NET.tb and NET.ta left as they
// are). True whenever a node's temperature is not finite (and, rarely, when
// the changes are too large to sum): checkTemperatures then looks at them.
bool passChanges(Network& net, Solution& sol, bool ratios);

// ACCAL: every node extrapolated along the ratio of its last changes (its
// own at level 3, the mean SOL.rmean below) into NET; SOL.accflag when an
// extrapolation moved a node beyond SOL.tolt.
void ACCAL(Network& net, Solution& sol);

// Stops the run with kNotConverged, naming the node's volume or element and
// the hour IH of the day TM, when a node's temperature is not a number.
void checkTemperatures(const Building& b, const TimeLoop& tm, const Network& net, int ih);

// QRTWDW_TEMP: the film conductances and sources of window element P's
// outer and inner panes from its sides' air, radiation pairs (their
// conductances from the pass plan NET.plan) and (with the sky in the
// balance) its emission to the sky.
struct WindowFilms {
    double hout = 0, hin = 0, qout = 0, qin = 0;
};
WindowFilms QRTWDW_TEMP(const Building& b, const Hour& hr, const zc::window::WinLib& winlib,
                        const Network& net, int p);

// NATURLIGVENTILATION: the air flows of hour IH through the ventilation
// network with the fans and the schedules' forced supply and exhaust, from
// the air temperatures, the weather and the sun's month part (the
// elements' normals), into ZS (flows, leaks, the exchanger's exhaust data)
// and the air-flow table's values AIR. Stops with kNotConverged, naming the
// hour of the day TM, when the flows cannot be solved.
void NATURLIGVENTILATION(const Building& b, const zc::Schedules& sched, const Hour& hr,
                         const TimeLoop& tm, const Solar& solar, const Network& net, int ih,
                         Ventilation& vent, ZoneState& zs, AirFlows& air);

}  // namespace zqv
