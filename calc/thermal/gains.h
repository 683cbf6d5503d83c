// Solar and radiant gains of the hour: the beam and diffuse sun on every side
// with the long-wave exchange of exterior sides (QSORCE), the diffuse sun
// through glazing and the window layers' gains (QSORC2), the distribution
// inside the zones with the comfort records (ABSRAD), and the monthly
// redistribution of the beam that windows transmit (VOLOK, SUM1, SUM2,
// MODRAD).
//
// Each routine takes the building and the parts of the hour's state it reads
// as const, and the parts it writes as non-const references: the gains of
// every side (Gains), the windows (WinLib), the shading model (ShadeModel),
// the month part's sun tables (Solar) and the comfort base file (ComfortBase).
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

// QSORCE: the sun of hour IH on every side (beam from SOLAR's sunlit areas
// and HR.dirn, diffuse from the shading model, which it sets for the hour)
// with the outdoor long-wave on exterior sides, into GAINS (absorbed,
// arriving, diffuse leaving into the volume, long-wave passed on, the
// zones' sums) and the windows' beam into WINLIB (WINLIBREAD: the case has
// windows). Returns the hour's direct normal irradiance for QSORC2.
double QSORCE(const Building& b, const Hour& hr, const Solar& solar, int ih, bool winlibRead,
              zc::shade::ShadeModel& shade, zc::window::WinLib& winlib, Gains& gains);

// QSORC2: the diffuse sun that glazing passes from one volume into the next,
// from GAINS.diffin and the exchange factors, into GAINS.diffin; every
// window's diffuse sun (QRTWDW_HOUR2) and, with the sky in the balance, its
// outdoor long-wave (QRTWDW_HOUR3) into WINLIB.
void QSORC2(const Building& b, const Hour& hr, const zc::shade::ShadeModel& shade,
            const zc::KivaretState& kivaret, double dirncopy, zc::window::WinLib& winlib,
            Gains& gains);

// ABSRAD: the diffuse sun and long-wave that every side absorbs from the
// other sides of its volume (and an exterior side from the sky and ground
// with the sky in the balance), from GAINS.diffin and GAINS.qlwout, added to
// GAINS.qsol, GAINS.qinc and the zones' sums, with the sides' optics of the
// hour into GAINS.optics; the comfort zone's radiation into GAINS.comfrad
// and, in the summed pass IPASS of NPASS (ITS the steps so far), hour IH's
// record into the comfort base file.
void ABSRAD(const Building& b, const Hour& hr, const zc::window::WinLib& winlib,
            const zc::shade::ShadeModel& shade, int ih, int ipass, int npass, int its, Gains& gains,
            ComfortBase& comfort);

// QRTWDW_HOUR1: the beam (Btu/h) that falls on window element P at hour IH
// from HR.dirn and the sunlit area of the side the sun faces (COSINC its
// cosine of incidence on the front).
double QRTWDW_HOUR1(const Hour& hr, const Solar& solar, int ih, int p, double cosinc);

// QRTWDW_HOUR2: the diffuse sun (Btu/h) arriving on the outer and inner
// panes of window element P: from the shading model outdoors, from the
// other sides' GAINS.diffin inside a volume.
struct WindowDiffuse {
    double out = 0, in = 0;
};
WindowDiffuse QRTWDW_HOUR2(const Building& b, const zc::shade::ShadeModel& shade,
                           const Gains& gains, int p);

// QRTWDW_HOUR3: the outdoor long-wave (Btu/h) that window element P's outer
// pane absorbs from the sky and ground, from its emittance in WINLIB, its
// views, the hour's outdoor and sky temperatures and, in the shading-product
// mode KIVARET, the device's absorptance under the direct normal DIRNCOPY.
double QRTWDW_HOUR3(const Building& b, const Hour& hr, const zc::window::WinLib& winlib,
                    const zc::shade::ShadeModel& shade, const zc::KivaretState& kivaret, int p,
                    double dirncopy);

// VOLOK: whether zone Z has a window with sun on its outer side at hour H.
bool VOLOK(const Building& b, const Solar& solar, int h, int z);

// SUM1: over zone Z's sides at hour H, the sunlit area of its windows'
// outer sides (STOT), the beam those windows let through with their
// insulation state (STRN, from WINLIB), and the sides' area projected on the
// sun (APROJ).
void SUM1(const Building& b, const Solar& solar, const zc::window::WinLib& winlib, int h, int z,
          double& stot, double& strn, double& aproj);

// SUM2: the sunlit area of zone Z's own sides at hour H (SINT).
void SUM2(const Zones& zn, const Solar& solar, int h, int z, double& sint);

// MODRAD: the beam STRN that zone Z's windows let through at hour H spread
// over its sides, in proportion to their sunlit areas (SINT their sum) or
// else to their projected areas (APROJ their sum), into SOLAR.sunfac.
void MODRAD(const Building& b, int h, int z, double strn, double sint, double aproj, Solar& solar);

// The diffuse irradiance of the hour on exterior side K from the shading
// model, and its sky and ground view factors.
double diffuseOn(const zc::shade::ShadeModel& shade, int k);
struct ViewFactors {
    double sky = 0, ground = 0;
};
ViewFactors skyGround(const zc::shade::ShadeModel& shade, int k);

}  // namespace zqv
