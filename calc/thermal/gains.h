// Solar and radiant gains of the hour: the beam and diffuse sun on every side
// with the long-wave exchange of exterior sides (QSORCE), the diffuse sun
// through glazing and the window layers' gains (QSORC2), the distribution
// inside the zones with the comfort records (ABSRAD), and the monthly
// redistribution of the beam that windows transmit (VOLOK, SUM1, SUM2,
// MODRAD).
#pragma once

#include "calc/thermal/model.h"

namespace zqv {

void QSORCE(Qv& q, int ih, double& dirncopy);
void QSORC2(Qv& q, int ih, double dirncopy);
void ABSRAD(Qv& q, int ih, int ipass, int npass, int its);

// Window seams of the hour.
double QRTWDW_HOUR1(const Qv& q, int ih, int p, double cosinc);
struct WindowDiffuse {
    double out = 0, in = 0;
};
WindowDiffuse QRTWDW_HOUR2(const Qv& q, int ih, int p);
double QRTWDW_HOUR3(const Qv& q, int p, double dirncopy);

bool VOLOK(const Qv& q, int h, int z);
void SUM1(const Qv& q, int h, int z, double& stot, double& strn, double& aproj);
void SUM2(const Qv& q, int h, int z, double& sint);
void MODRAD(Qv& q, int h, int z, double strn, double sint, double aproj);

// The diffuse irradiance of the hour on exterior side K and its sky and
// ground view factors, from the shading model.
double diffuseOn(const Qv& q, int k);
struct ViewFactors {
    double sky = 0, ground = 0;
};
ViewFactors skyGround(const Qv& q, int k);

}  // namespace zqv
