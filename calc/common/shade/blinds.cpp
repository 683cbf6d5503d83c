/*
 * Works out the optical values of venetian blinds from slat geometry and surface values.
 * SET_VBDATA does the work that does not depend on the sun once per blind and appends the result
 * to the caller's table. GET_VBDIFF and GET_VBDIR then look the blind up by the number it
 * returned, so a blind must be defined before it is queried. The table is the only shared state,
 * and the queries leave it unchanged.
 */
#include "calc/common/shade/blinds.h"

#include <cmath>

#include "calc/common/core/constants.h"
#include "calc/common/core/frame.h"

namespace zc::shade {

namespace {

// Numbers start at 1, so 0 is refused like one past the end. The reference points into the vector
// and may dangle once another blind is added.
const Blind& blind(const BlindTable& table, int ivb) {
    if (ivb < 1 || ivb > static_cast<int>(table.blinds.size()))
        throw FatalError("Venetian blind " + std::to_string(ivb) + " is not defined (" +
                         std::to_string(table.blinds.size()) + " blinds)");
    return table.blinds[ivb - 1];
}

}  // namespace

std::string tooManyBlindsMessage() {
    return "Too many venetian blinds specified, max allowed: " + std::to_string(kMaxBlinds);
}

int SET_VBDATA(BlindTable& table, const std::string& name, double width, double distance,
               double angleDeg, double rho, double eps) {
    if (static_cast<int>(table.blinds.size()) >= kMaxBlinds) {
        if (table.limitCode != 0) throw CalcError(table.limitCode, tooManyBlindsMessage());
        throw FatalError(tooManyBlindsMessage());
    }
    Blind b;
    b.name = name.substr(0, 32);
    b.width = width;
    b.distance = distance;
    b.angle = angleDeg;
    b.rho = rho;
    b.eps = eps;
    b.r = distance / width;
    const double a = angleDeg * kPiSingle / 180.0;
    b.sinA = std::sin(a);
    b.cosA = std::cos(a);
    b.L1 = std::sqrt((b.r - b.cosA) * (b.r - b.cosA) + b.sinA * b.sinA);
    b.L2 = std::sqrt((b.r + b.cosA) * (b.r + b.cosA) + b.sinA * b.sinA);
    b.A = (b.r + 1.0 - b.L1) / 2.0;
    b.B = (b.r + 1.0 - b.L2) / 2.0;
    b.C = 1.0 - b.A - b.B;
    const double cr = b.C * rho;
    // Light bouncing between two facing slats loses a factor C * rho each time; dividing by den
    // sums that endless series.
    const double den = 1.0 - cr * cr;
    b.X = rho * (b.A + b.B * b.C * rho) / den;
    b.Y = rho * (b.B + b.A * b.C * rho) / den;
    // A / r and B / r are the views from an opening back to a slat; the middle term is light that
    // passes without touching one.
    b.tauD = (b.B / b.r) * b.X + (1.0 - b.A / b.r - b.B / b.r) + (b.A / b.r) * b.Y;
    b.rhoD = (b.B / b.r) * b.Y + (b.A / b.r) * b.X;
    table.blinds.push_back(b);
    return static_cast<int>(table.blinds.size());
}

BlindDiffuse GET_VBDIFF(const BlindTable& table, int ivb) {
    const Blind& b = blind(table, ivb);
    return {b.tauD, b.rhoD, 1.0 - b.tauD - b.rhoD, b.eps};
}

DirectOptics GET_VBDIR(const BlindTable& table, int ivb, double cn, double cw) {
    const Blind& b = blind(table, ivb);
    DirectOptics o;
    // Returning here also keeps the division by cn below from blowing up.
    if (std::fabs(cn) <= 0.0001) {  // the sun in the plane of the element
        o.refl = 1.0;
        return o;
    }
    const double r = b.r;
    const double t = b.cosA - b.sinA * cw / cn;
    double g1 = 0, g2 = 0;
    // The sign of t tells which slat face is lit, so A and B, and X and Y, swap roles between the
    // branches. With r = 1.2 and t = 0.3, tdd is 0.75.
    if (t >= -r && t < 0) {
        o.tdd = 1.0 + t / r;
        g1 = b.C * b.Y + b.A;
        g2 = b.C * b.X + b.B;
    } else if (t >= 0 && t <= r) {
        o.tdd = 1.0 - t / r;
        g1 = b.C * b.X + b.B;
        g2 = b.C * b.Y + b.A;
    } else {
        // No beam passes between the slats; the lit part of a slat sees the
        // two openings through the strings from its lit end.
        const double q = r / std::fabs(t);
        // Here q is the lit fraction of the slat, below 1: r = 1 and t = -2 give 0.5. tdd keeps
        // its default 0.
        double G1 = 0, G2 = 0;
        if (t < -r) {
            const double u1 = std::hypot(r + q * b.cosA, q * b.sinA);
            const double u2 = std::hypot(r - (1.0 - q) * b.cosA, (1.0 - q) * b.sinA);
            G1 = (u2 + q - b.L1) / (2.0 * q);
            G2 = (q + r - u1) / (2.0 * q);
            const double G3 = 1.0 - G1 - G2;
            g1 = G3 * b.Y + G1;
            g2 = G3 * b.X + G2;
        } else {
            const double u1 = std::hypot(r - q * b.cosA, q * b.sinA);
            const double u2 = std::hypot((1.0 - q) * b.cosA + r, (1.0 - q) * b.sinA);
            G1 = (u2 + q - b.L2) / (2.0 * q);
            G2 = (q + r - u1) / (2.0 * q);
            const double G3 = 1.0 - G1 - G2;
            g1 = G3 * b.X + G1;
            g2 = G3 * b.Y + G2;
        }
    }
    o.tds = (1.0 - o.tdd) * g1 * b.rho;
    o.refl = (1.0 - o.tdd) * g2 * b.rho;
    // Taken as the remainder, so the four values add up to 1.
    o.abs = (1.0 - o.tdd) - o.tds - o.refl;
    return o;
}

}  // namespace zc::shade
