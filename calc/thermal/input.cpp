#include "calc/thermal/input.h"

#include <cmath>
#include <utility>

#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/list_output.h"
#include "calc/common/core/numeric.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/walls/wallresp.h"
#include "calc/thermal/results.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zqv {

namespace win = zc::window;

namespace {

const char* const kTerrainText[5] = {
    "No recalculation", "Large city centers", "Urban and suburban areas",
    "Open terrain with scattered obstructions", "Flat,unobstructed areas"};

// The advection conductance of an opening of AREA (ft2) over the height
// HEIGHT (ft); gravity in ft/h2.
double openingConductance(double area, double height) {
    constexpr double kGravityFtH2 = 4.1472e8;
    return 0.00054 * area * std::sqrt(2.0 * kGravityFtH2 * height);
}

void list(Qv& q, const std::vector<std::string>& recs) {
    q.lis().lines(recs);
}

// The next record of IN read by FORMAT, with its own line number. The record
// is taken first: the line number is the reader's count after it, and the
// order in which a call's arguments are evaluated is not fixed.
zc::FixedRecord nextFixed(zc::RecordReader& in, const char* format) {
    std::string record = in.nextRecord();
    return zc::FixedRecord(std::move(record), format, in.lineNumber());
}

std::string fixedText(zc::RecordReader& in, const char* format) {
    return nextFixed(in, format).text();
}

double fixedReal(zc::RecordReader& in, const char* format) {
    return nextFixed(in, format).real();
}

std::string s(int v) {
    return std::to_string(v);
}

// Wall type W's response data as the wall-response program makes them: its
// conductances and capacities above 0, and every inner node's new
// temperature a weighted mean (weights of 0 or more summing to 1) of its
// old temperatures and the surfaces', so that a uniform temperature stays.
void checkWall(const Wall& w, int number) {
    const std::string what = "8.DAT damaged, wall type " + s(number) + ": ";
    const std::string again = "; run Zcon again";
    const auto un = static_cast<std::size_t>(w.order);
    for (std::size_t j = 1; j <= un + 1 && w.order > 0; ++j)
        if (!(w.wa1[j] > 0 && std::isfinite(w.wa1[j])) ||
            (j <= un && !(w.wa2[j] > 0 && std::isfinite(w.wa2[j]))))
            badInput(what + "segment " + s(static_cast<int>(j)) +
                     " has a conductance or capacity not above 0" + again);
    for (std::size_t k = 1; k <= un; ++k) {
        double sum = 0;
        bool negative = false;
        auto add = [&](double v) {
            if (!std::isfinite(v) || v < -1e-6) negative = true;
            sum += v;
        };
        for (std::size_t j = 1; j <= un; ++j) add(w.wa3[k][j]);
        for (std::size_t c = 1; c <= 2; ++c) {
            add(w.wb1[k][c]);
            add(w.wb2[k][c]);
        }
        const std::string node = "inner node " + s(static_cast<int>(k));
        if (negative) badInput(what + node + " has a weight below 0 or not a number" + again);
        if (!(std::abs(sum - 1.0) <= 1e-3))
            badInput(
                what + "the weights of " + node + " sum to " +
                (std::abs(sum) < 1e6 ? zc::fmt("(F0.4)", sum).front() : std::string("over 1E6")) +
                ", not 1" + again);
    }
}

}  // namespace

void readRunOptions(Qv& q) {
    zc::RecordReader& in = *q.dat4;
    in.list() >> q.opt.soltype >> q.opt.nosolar >> q.opt.ifixt >> q.opt.tfix >> q.climopt.terrain;
    if (q.climopt.terrain < 0 || q.climopt.terrain > 4)
        badInput("DAT4.DAT line 1: the terrain class " + s(q.climopt.terrain) +
                 " is outside 0 to 4");
}

void INDAT1(Qv& q) {
    zc::RecordReader& in = *q.dat4;
    zc::Listing& lis = q.lis();
    zc::Dat8 d8;
    try {
        d8 = zc::readDat8(q.run.casePath("8.DAT"));
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    q.run.caseTitle = zc::textField(d8.title, 10);
    zc::PAGE0(lis, "Zqv", "2.0    ", q.run.caseTitle, q.run.kivaret);

    q.opt.title10 = zc::textField(fixedText(in, "(A10)"), 10);
    list(q, zc::fmt("(5X,'This run of Zomar-Qjx uses data from ',A10)", q.opt.title10));
    if (q.opt.soltype == 2)
        list(q, zc::fmt("(/,5X,A,I1,A)", std::string("The numerical solution is of type "), 2,
                        std::string(": Coefficients calculated for each timestep")));
    else if (q.opt.soltype == 4)
        list(q, zc::fmt("(5X,A,I1,A)", std::string("The numerical solution is of type "), 4,
                        std::string(": Coefficients calculated for each iteration pass")));
    list(q, zc::fmt("(/,5X,2A)", std::string("Type of terrain : "),
                    zc::textField(kTerrainText[q.climopt.terrain], 50)));
    zc::WRITE_SITE_DATA(q.run, lis);
    list(q, zc::fmt("(/,5X,2A)", std::string("Climatic data file used : "), q.climatePath));
    if (q.opt.nosolar >= 1)
        list(q, zc::fmt("(/,A)",
                        zc::textField("     No solar radiation included in this simulation", 55)));
    if (q.opt.ifixt >= 1) {
        const std::string line =
            zc::fmt("(5X,A,F10.2,A)", std::string("Outdoor temperature set to "), q.opt.tfix,
                    std::string(" \xB0"
                                "C "))
                .front();
        list(q, zc::fmt("(/,A)", zc::textField(line, 55)));
    }

    int iskyx = 0;
    in.list() >> iskyx;
    q.opt.iskyx = iskyx == 1 ? 1 : 0;
    q.opt.npass1 = static_cast<int>(std::trunc(fixedReal(in, "(F10.2)")));
    if (q.opt.npass1 < 1) q.opt.npass1 = 1;
    const double outType = fixedReal(in, "(F10.2)");
    q.opt.iouttype = static_cast<int>(std::trunc(outType));
    if (q.opt.iouttype < 0 || q.opt.iouttype > 2)
        badInput("DAT4.DAT line 6: the output type " + s(q.opt.iouttype) + " is not 0, 1 or 2");
    list(q, zc::fmt("(/,5X,'Solar angles calculated ',I2,' times per month')", 4));
    list(q, zc::fmt("(/,A)",
                    std::string(q.opt.iskyx == 1
                                    ? "     Longwave sky radiation not included in heat balance "
                                    : "     Longwave sky radiation included in heat balance ")));

    in.list() >> q.opt.gres >> q.opt.hout >> q.opt.hin >> q.opt.grefl;
    const char* f = "(/,4X,A,F7.2,A)";
    list(q,
         zc::fmt(f, std::string(" Ground heat resistance : "), q.opt.gres, std::string(" m2K/W")));
    list(q, zc::fmt(f, std::string(" Ground visible reflectivity : "), q.opt.grefl, std::string()));
    if (q.opt.iskyx == 0) {
        q.opt.hout = std::max(q.opt.hout, 7.0);
        list(q, zc::fmt(f, std::string(" Exterior convective part of film coeff. : "), q.opt.hout,
                        std::string(" W/m2K")));
    } else {
        list(q, zc::fmt(f, std::string(" Exterior convective film coeff. : "), q.opt.hout,
                        std::string(" W/m2K")));
    }
    if (q.opt.hin >= 0)
        list(q, zc::fmt(f, std::string(" Interior convective film coeff. : "), q.opt.hin,
                        std::string(" W/m2K")));
    else
        list(q,
             zc::fmt("(/,4X,A)", std::string(" Interior convective film coeff. is calculated  ")));

    // Record 8: the zone-load selection, one code word per zone line.
    q.opt.ivlsel.fill(0);
    {
        const int line = in.lineNumber() + 1;
        zc::ListRead r = in.list();
        r >> q.opt.ivlfirst >> q.opt.ivln;
        const int m =
            static_cast<int>(std::trunc(std::abs(q.opt.ivln) / 10.0 + 0.999)) - q.opt.ivln - 1;
        if (m >= q.opt.ivlfirst && (q.opt.ivlfirst < 1 || m > kMaxZones))
            badInput("DAT4.DAT line " + s(line) + ": the zone-load selection names volumes " +
                     s(q.opt.ivlfirst) + " to " + s(m) + ", outside 1 to " + s(kMaxZones));
        for (int i = q.opt.ivlfirst; i <= m; ++i) r >> q.opt.ivlsel[static_cast<std::size_t>(i)];
        if (q.opt.ivln > 0) {
            if (q.opt.ivlfirst < 1 || q.opt.ivln > kMaxZones)
                badInput("DAT4.DAT line " + s(line) + ": the zone-load selection names volumes " +
                         s(q.opt.ivlfirst) + " to " + s(q.opt.ivln) + ", outside 1 to " +
                         s(kMaxZones));
            for (int i = q.opt.ivlfirst; i <= q.opt.ivln; ++i)
                q.opt.ivlsel[static_cast<std::size_t>(i)] = 12;
        }
    }
    {
        zc::FixedRecord r = nextFixed(in, "(9I1)");
        for (int z = 1; z <= kMaxZones; ++z)
            q.opt.isurfout[static_cast<std::size_t>(z)] = static_cast<int>(r.integer());
    }
}

void Surfaces::resize(int n) {
    nsurf = n;
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&szone, &slocal, &snode}) v->assign(m, 0);
    for (auto* v : {&semis, &sabs, &strans, &slwtr, &fsky}) v->assign(m, 0.0);
}

void Network::resizeSides(int n) {
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&hc, &htot, &ksurf[0], &ksurf[1], &ksurf[2]}) v->assign(m, 0.0);
}

void Gains::resizeSides(int n) {
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&qsol, &qinc, &diffin, &qlwout}) v->assign(m, 0.0);
}

void Elements::resize(int n) {
    nelem = n;
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&etype, &wallno, &hasmi}) v->assign(m, 0);
    for (auto* v : {&eu, &ewidth, &eheight, &etilt, &leak, &form, &sill, &earea}) v->assign(m, 0.0);
    ecorner.assign(m, {});
    enorm.assign(m, {});
    wnode.assign(m, {});
}

bool isGlazed(int etype) {
    return etype == 2 || etype == 3 || etype == 4 || etype == 6;
}

namespace {

// Records 10 and 11 of DAT4.DAT: the internal-load switch and the heat
// exchanger, then the internal-load file, opened when the loads come from it.
void readLoadsAndExchanger(Qv& q) {
    zc::RecordReader& in = *q.dat4;
    in.list() >> q.opt.ildflag >> q.opt.hxflag >> q.opt.hxeff >> q.opt.bypass;
    if (q.opt.hxflag != 0) q.opt.hxflag = 1;
    q.opt.ildfile = platform::trimBlanks(in.nextRecord());
    if (q.opt.ildflag >= 1) {
        std::filesystem::path p(q.opt.ildfile);
        std::filesystem::path file =
            p.is_absolute() ? platform::resolveFile(p.parent_path(), p.filename().string())
                            : q.run.casePath(q.opt.ildfile);
        std::error_code ec;
        if (q.opt.ildfile.empty() || !std::filesystem::is_regular_file(file, ec))
            throw zc::CalcError(kLoadFileError,
                                "The internal-load file " + q.opt.ildfile + " does not exist");
        try {
            q.loads.emplace(zc::RecordReader::fromFile(file.string()));
        } catch (const zc::FormatError&) {
            throw zc::CalcError(kLoadFileError,
                                "The internal-load file " + q.opt.ildfile + " cannot be read");
        }
    }
}

// The volumes' fluids of 6.DAT and the advection pairs of the openings
// between them.
void readFluidsAndOpenings(Qv& q, const zc::Dat6& d6) {
    const int nz = static_cast<int>(d6.fluid.size());
    Zones& zn = q.zn;
    zn.nzone = nz;
    zn.nzone1 = nz + 1;
    for (int z = 1; z <= nz; ++z)
        zn.fluid[static_cast<std::size_t>(z)] = d6.fluid[static_cast<std::size_t>(z - 1)];
    q.adv = Advection{};
    if (nz >= 2) {
        std::size_t k = 0;
        double sum = 0;
        for (int i = 1; i < nz; ++i)
            for (int j = i + 1; j <= nz; ++j, ++k) {
                const int u = pairOf(i, j, zn.nzone1);
                const auto [a, b] = d6.zonePairs[k];
                q.adv.advh[static_cast<std::size_t>(u)] =
                    openingConductance(b, std::max(0.0, double(a)));
                if (q.adv.advh[static_cast<std::size_t>(u)] > 0.001)
                    q.adv.advset[static_cast<std::size_t>(u)] = 1.0;
                sum += std::trunc(q.adv.advh[static_cast<std::size_t>(u)]);
            }
        q.adv.advflag = sum >= 1.0 ? 1 : 0;
    }
}

// The wall types of 8.DAT, checked as the wall-response program makes them.
void readWallTypes(Qv& q, const zc::Dat8& d8) {
    if (d8.walls.size() > static_cast<std::size_t>(kMaxWalls))
        badInput("8.DAT holds " + s(static_cast<int>(d8.walls.size())) +
                 " wall types; the limit is " + s(kMaxWalls));
    q.walls.types.assign(d8.walls.size() + 1, Wall{});
    for (std::size_t w = 0; w < d8.walls.size(); ++w) {
        const zc::Dat8Wall& dw = d8.walls[w];
        Wall& wl = q.walls.types[w + 1];
        const int n = dw.order;
        wl.order = n;
        if (n < 0 || n > kMaxOrder)
            badInput("8.DAT: wall type " + s(static_cast<int>(w + 1)) + " has the order " + s(n) +
                     "; 0 to " + s(kMaxOrder) + " are allowed");
        const auto un = static_cast<std::size_t>(n);
        wl.wa1.assign(un + 2, 0.0);
        wl.wa2.assign(un + 1, 0.0);
        wl.wa3.assign(un + 1, std::vector<double>(un + 1, 0.0));
        wl.wb1.assign(un + 1, {});
        wl.wb2.assign(un + 1, {});
        for (std::size_t i = 0; i <= un && n > 0; ++i) wl.wa1[i + 1] = dw.wa1[i];
        for (std::size_t i = 0; i < un; ++i) {
            wl.wa2[i + 1] = dw.wa2[i];
            for (std::size_t j = 0; j < un; ++j) wl.wa3[i + 1][j + 1] = dw.wa3[i * un + j];
            for (std::size_t c = 0; c < 2; ++c) {
                wl.wb1[i + 1][c + 1] = dw.wb1[i * 2 + c];
                wl.wb2[i + 1][c + 1] = dw.wb2[i * 2 + c];
            }
        }
        checkWall(wl, static_cast<int>(w + 1));
    }
}

// The sides of 6.DAT: the volume each faces and its place there; the time
// step.
void readSides(Qv& q, const zc::Dat6& d6) {
    const int nz = q.zn.nzone;
    const int nsurf = static_cast<int>(d6.szone.size());
    if (nsurf > kMaxSurfaces || nsurf % 2 != 0)
        badInput("6.DAT holds " + s(nsurf) + " surfaces; an even number up to " + s(kMaxSurfaces) +
                 " is allowed");
    Surfaces& sf = q.sf;
    sf.resize(nsurf);
    q.net.resizeSides(nsurf);
    q.gains.resizeSides(nsurf);
    q.zn.dtstep = d6.dtstep;
    for (int k = 1; k <= nsurf; ++k) {
        sf.szone[static_cast<std::size_t>(k)] = d6.szone[static_cast<std::size_t>(k - 1)];
        sf.slocal[static_cast<std::size_t>(k)] = d6.slocal[static_cast<std::size_t>(k - 1)];
        const int z = sf.szone[static_cast<std::size_t>(k)];
        if (z < -1 || z > nz)
            badInput("6.DAT: surface " + s(k) + " faces volume " + s(z) +
                     "; the case has volumes 1 to " + s(nz));
    }
}

// The elements of 8.DAT, and the windows of the case from the window
// library.
void readElements(Qv& q, const zc::Dat8& d8) {
    const int nelem = q.sf.nsurf / 2;
    if (static_cast<int>(d8.elements.size()) != nelem)
        badInput("8.DAT holds " + s(static_cast<int>(d8.elements.size())) + " elements and 6.DAT " +
                 s(nelem));
    Elements& el = q.el;
    el.resize(nelem);
    q.winlib.errorCode = kBadInput;
    for (int p = 1; p <= nelem; ++p) {
        const zc::Dat8Element& e = d8.elements[static_cast<std::size_t>(p - 1)];
        const auto up = static_cast<std::size_t>(p);
        el.etype[up] = e.etype;
        el.eu[up] = e.eu;
        el.wallno[up] = e.wallno;
        el.hasmi[up] = e.hasmi;
        el.ewidth[up] = e.ewidth;
        el.eheight[up] = e.eheight;
        el.etilt[up] = e.etilt;
        el.leak[up] = e.leak;
        for (int c = 0; c < 3; ++c) el.ecorner[up][static_cast<std::size_t>(c + 1)] = e.ecorner[c];
        el.form[up] = e.form;
        el.sill[up] = e.sill;
        if (e.etype == 0)
            badInput("8.DAT: element " + s(p) + " is a shading screen, which the file cannot hold");
        if (e.etype == 1 && (e.wallno < 1 || e.wallno > static_cast<int>(d8.walls.size()) ||
                             q.walls.types[static_cast<std::size_t>(e.wallno)].order < 1))
            badInput("8.DAT: element " + s(p) + " names wall type " + s(e.wallno) +
                     ", which is not a massive wall type of the file");
        if (isGlazed(e.etype)) {
            if (!q.winlibRead) {
                win::XQVWDW(q.winlib, q.run.projectPath("wndw.lib"));
                q.winlib.errorCode = kBadInput;
                q.winlibRead = true;
            }
            win::XQVWDW_WDSPC(q.winlib, p, e.wintype, e.eheight, e.ewidth, e.etilt);
        }
    }
}

// The volumes of 6.DAT: their reference points and volumes, surface lists
// and radiation pairs; then every side's neighbours in its volume.
void readZoneSurfaces(Qv& q, const zc::Dat6& d6) {
    const int nz = q.zn.nzone, nsurf = q.sf.nsurf;
    Zones& zn = q.zn;
    const Surfaces& sf = q.sf;
    if (static_cast<int>(d6.zones.size()) != nz)
        badInput("6.DAT holds " + s(static_cast<int>(d6.zones.size())) + " volume sections for " +
                 s(nz) + " volumes");
    int listTotal = 0, pairs = 0;
    zn.radf1.assign(1, 0.0);
    zn.radf2.assign(1, 0.0);
    zn.radoff[1] = 0;
    for (int z = 1; z <= nz; ++z) {
        const zc::Dat6Zone& dz = d6.zones[static_cast<std::size_t>(z - 1)];
        const auto uz = static_cast<std::size_t>(z);
        for (int c = 0; c < 3; ++c) zn.zref[uz][static_cast<std::size_t>(c + 1)] = dz.ref[c];
        zn.zvol[uz] = dz.volume;
        const int n = static_cast<int>(dz.surfaces.size());
        if (n > kMaxZoneSurfaces)
            badInput("6.DAT: volume " + s(z) + " has " + s(n) + " surfaces; the limit is " +
                     s(kMaxZoneSurfaces));
        listTotal += n;
        if (listTotal > kMaxZoneList)
            badInput("6.DAT: the volumes have more than " + s(kMaxZoneList) + " surfaces in all");
        zn.nsz[uz] = n;
        zn.list[uz] = dz.surfaces;
        for (int j = 1; j <= n; ++j) {
            const int k = dz.surfaces[static_cast<std::size_t>(j - 1)];
            if (k < 1 || k > nsurf || sf.szone[static_cast<std::size_t>(k)] != z ||
                sf.slocal[static_cast<std::size_t>(k)] != j)
                badInput("6.DAT: surface " + s(k) + " in place " + s(j) + " of volume " + s(z) +
                         " does not face that volume in that place");
        }
        pairs += n * (n + 1) / 2;
        if (pairs > kMaxRadPairs)
            badInput("6.DAT holds more than " + s(kMaxRadPairs) + " radiation pairs");
        for (const auto& [a, b] : dz.radf) {
            zn.radf1.push_back(a);
            zn.radf2.push_back(b);
        }
        zn.radoff[uz + 1] = pairs;
    }
    q.net.gr.assign(zn.radf1.size(), 0.0);
    for (int k = 1; k <= nsurf; ++k) {
        const int z = sf.szone[static_cast<std::size_t>(k)];
        if (z >= 1 &&
            (sf.slocal[static_cast<std::size_t>(k)] < 1 ||
             sf.slocal[static_cast<std::size_t>(k)] > zn.nsz[static_cast<std::size_t>(z)]))
            badInput("6.DAT: surface " + s(k) + " of volume " + s(z) +
                     " is not in the volume's surface list");
    }

    zn.neighbours.assign(ix(nsurf + 1), {});
    for (int z = 1; z <= nz; ++z) {
        const auto& list = zn.list[ix(z)];
        for (std::size_t a = 0; a < list.size(); ++a)
            for (std::size_t b = 0; b < list.size(); ++b)
                if (a != b)
                    zn.neighbours[ix(list[a])].push_back(
                        {zn.pairIndex(z, static_cast<int>(a + 1), static_cast<int>(b + 1)),
                         list[b]});
    }
}

// The elements' areas and normals and the sides' optics of 6.DAT.
void readElementOptics(Qv& q, const zc::Dat6& d6) {
    const int nelem = q.el.nelem;
    Elements& el = q.el;
    Surfaces& sf = q.sf;
    for (int p = 1; p <= nelem; ++p) {
        const zc::Dat6Element& de = d6.elements[static_cast<std::size_t>(p - 1)];
        const auto up = static_cast<std::size_t>(p);
        const auto k1 = static_cast<std::size_t>(2 * p - 1), k2 = static_cast<std::size_t>(2 * p);
        el.earea[up] = de.area;
        for (int c = 0; c < 3; ++c) el.enorm[up][static_cast<std::size_t>(c + 1)] = de.normal[c];
        sf.fsky[k1] = (1.0 + el.enorm[up][3]) / 2.0;
        sf.fsky[k2] = 0.0;
        const int t = el.etype[up];
        const std::vector<float>& v = de.props;
        if (isGlazed(t) || t == 10) {
            if (v.size() < 8) badInput("6.DAT: the optics of element " + s(p) + " are incomplete");
            sf.sabs[k1] = v[0];
            sf.sabs[k2] = v[1];
            sf.strans[k1] = v[2];
            sf.strans[k2] = v[3];
            sf.semis[k1] = v[4];
            sf.semis[k2] = v[5];
            sf.slwtr[k1] = v[6];
            sf.slwtr[k2] = v[7];
        } else {
            if (v.size() < 4) badInput("6.DAT: the optics of element " + s(p) + " are incomplete");
            sf.semis[k1] = v[0];
            sf.sabs[k1] = v[1];
            sf.semis[k2] = v[2];
            sf.sabs[k2] = v[3];
        }
    }
}

// The comfort zone's surfaces into section ZQV1 of the comfort base file.
void writeComfortSurfaces(Qv& q) {
    const int nelem = q.el.nelem;
    const Surfaces& sf = q.sf;
    const Elements& el = q.el;
    if (q.comfort.file) {
        for (int p = 1; p <= nelem; ++p)
            for (int k : {2 * p - 1, 2 * p}) {
                const auto uk = static_cast<std::size_t>(k);
                if (sf.szone[uk] != q.comfort.zone) continue;
                const int other = zc::NEXTIND(k);
                q.comfort.file->write(zc::zqv1SurfaceRecord(
                    {sf.slocal[uk], p, k, el.etype[static_cast<std::size_t>(p)], sf.szone[uk],
                     sf.szone[static_cast<std::size_t>(other)], sf.semis[uk], sf.sabs[uk]}));
            }
    }
}

}  // namespace

void INDAT2(Qv& q) {
    zc::RecordReader& in = *q.dat4;
    zc::Dat6 d6;
    zc::Dat8 d8;
    try {
        d6 = zc::readDat6(q.run.casePath("6.DAT"));
        d8 = zc::readDat8(q.run.casePath("8.DAT"));
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    const int nz = static_cast<int>(d6.fluid.size());
    if (nz < 1 || nz > kMaxZones)
        badInput("6.DAT holds " + s(nz) + " volumes; 1 to " + s(kMaxZones) + " are allowed");
    readLoadsAndExchanger(q);
    const std::string schedErr = zc::HC_INF_INTL_read(q.sched, nz, in);
    if (!schedErr.empty()) badInput(schedErr);
    readFluidsAndOpenings(q, d6);
    readWallTypes(q, d8);
    readSides(q, d6);
    readElements(q, d8);
    readZoneSurfaces(q, d6);
    readElementOptics(q, d6);
    writeComfortSurfaces(q);
    ADV10(q);
    openResultFiles(q.run, q.opt, q.zn, q.out);
}

void ADV10(Qv& q) {
    for (int p = 1; p <= q.el.nelem; ++p) {
        if (q.el.etype[static_cast<std::size_t>(p)] != 10) continue;
        const int z1 = q.sf.szone[static_cast<std::size_t>(2 * p - 1)],
                  z2 = q.sf.szone[static_cast<std::size_t>(2 * p)];
        if (z1 < 1 || z2 < 1 || z1 == z2) continue;
        const double m = std::abs(q.zn.zref[static_cast<std::size_t>(z1)][3] -
                                  q.zn.zref[static_cast<std::size_t>(z2)][3]);
        const auto u = static_cast<std::size_t>(pairOf(z1, z2, q.zn.nzone1));
        if (m <= 0.0001 || q.adv.advset[u] != 1.0) {
            q.adv.advh[u] = openingConductance(q.el.earea[static_cast<std::size_t>(p)], m);
            q.adv.advset[u] = 0.0;
            q.adv.advflag += 1;
            list(q,
                 zc::fmt(
                     "(1X,'I',I3,' IVOL(',I3,')=',I1,' IVOL(',I3,')=',I1,' ADV(',I2,')=',F10.3)", p,
                     2 * p, z2, 2 * p - 1, z1, static_cast<int>(u), q.adv.advh[u] * kWattPerBtuh));
        }
    }
    q.adv.advflag = std::min(q.adv.advflag, 1);
}

int BOKEEP(Qv& q) {
    int n = q.zn.nzone;
    for (int p = 1; p <= q.el.nelem; ++p) {
        const auto up = static_cast<std::size_t>(p);
        const int t = q.el.etype[up];
        if (t == 0) continue;
        q.sf.snode[static_cast<std::size_t>(2 * p - 1)] = ++n;
        if (t == 1) {
            const int order = q.walls.types[static_cast<std::size_t>(q.el.wallno[up])].order;
            for (int k = 1; k <= order; ++k) q.el.wnode[up][static_cast<std::size_t>(k)] = ++n;
        }
        q.sf.snode[static_cast<std::size_t>(2 * p)] = ++n;
    }
    q.net.nnode = n;
    q.net.nnode2 = n + 2;
    if (q.net.nnode2 > kMaxNodes)
        badInput("The case needs " + s(q.net.nnode2) + " network nodes; the limit is " +
                 s(kMaxNodes));
    const auto m = static_cast<std::size_t>(q.net.nnode2 + 1);
    for (auto* v : {&q.net.tnode, &q.net.tb, &q.net.ta, &q.net.tprev, &q.net.src, &q.net.ratio})
        v->assign(m, 0.0);
    return q.net.nnode2;
}

namespace {

// OPTION: the options of zone Z filled with FLUID.
void OPTION(Qv& q, int z, int fluid) {
    zc::RecordReader& in = *q.dat4;
    const auto uz = static_cast<std::size_t>(z);
    if (fluid == 1) {
        const double presence = fixedReal(in, "(F10.2)");
        if (presence >= 0.5) {
            double ratio = fixedReal(in, "(F12.6)");
            double mass = fixedReal(in, "(F10.2)");
            list(q, zc::fmt("(/,/,7X,'VOLUME',I2,' HAS ',F10.0,A5,'OF FURNITURE',', WITH "
                            "SURF/MASS= ',F12.6,A7)",
                            z, mass, std::string(" KGS "), ratio, std::string(" SQM/KG")));
            mass *= 2.205;    // kg to lb
            ratio *= 4.8816;  // m2/kg to ft2/lb
            if (!(mass > 0) || !(ratio > 0))
                badInput("DAT4.DAT: the furniture of volume " + s(z) +
                         " has no mass or no surface");
            q.furn.surfmass[uz] = ratio;
            q.furn.furnc[uz] = 1.0 / (0.6 * mass);
            const double m = 26.0 * ratio;
            const double o = m / 6.0;
            double r = 0, t = 1;
            if (o >= 1.0) {
                r = 1.5 * o - 0.5 / o;
                t = o;
            } else {
                r = 0.25 * (m - 2.0);
                if (r <= 0) r = 0.1;
                t = 1.0;
            }
            const double x = r * mass / 26.0;
            q.furn.furng[uz] =
                0.0147 * 0.664 * 0.89628094 * x * std::sqrt((2.0 / t + 2.0) * 0.076 / 123600.0);
            if (!(q.zn.zvol[uz] > 0)) {
                list(q, zc::fmt("(20X,'----- STOP 601 -----',/,/,2X,'THE VOLUME OF FURN','ITURE IN "
                                "SPACE ',I1,"
                                "' IS GREATER THAN THE',/,2X,'VOLUME OF THAT SPACE')",
                                z));
                throw zc::FatalError("STOP 601");
            }
        }
    }
    if (fluid != 2) {
        const int mode = static_cast<int>(std::trunc(fixedReal(in, "(F10.2)")));
        list(q, zc::fmt("(/,1X)"));
        for (int i = z + 1; i <= q.zn.nzone1; ++i) {
            double cap = 500.0 * kLitrePerCfm;
            if (mode != 1) cap = fixedReal(in, "(F10.2)");
            if (fluid == 3 && i == q.zn.nzone1) {
                list(q, zc::fmt("(5X,'The fan connecting the rockbed (space',I3,') and the outside "
                                "(space',I3,"
                                "') has the capacity of',F6.0,A4)",
                                z, i, cap, std::string(" L/S")));
                // A rock bed takes no outdoor air and gives none: its air
                // comes from the volumes it serves and goes back to them.
                if (cap != 0)
                    badInput("DAT4.DAT line " + s(in.lineNumber()) + ": the fan of " +
                             zc::fmt("(F0.2)", std::abs(cap)).front() + " l/s " +
                             (cap > 0 ? "from the outdoors into volume " + s(z)
                                      : "from volume " + s(z) + " to the outdoors") +
                             ", a rock bed, is refused: a rock bed exchanges air only with the "
                             "volumes it serves");
            }
            q.fans.fancap[static_cast<std::size_t>(pairOf(z, i, q.zn.nzone1))] =
                cap / kLitrePerCfm * 60.0;
        }
    }
    if (z != q.zn.nzone) return;

    // Movable insulation of the elements, after the last zone.
    const int ne = q.el.nelem;
    const auto m = static_cast<std::size_t>(ne + 1);
    q.mi.miemis.assign(m, 0.3);
    q.mi.mitrans.assign(m, 0.0);
    q.mi.mires.assign(m, 2.0);
    q.mi.micond.assign(m, 0.5);
    int count = 0;
    for (int p = 1; p <= ne; ++p) count += q.el.hasmi[static_cast<std::size_t>(p)] == 1 ? 1 : 0;
    list(q, zc::fmt("(/,5X,'There are ',I3,' walls with',1X,'moveable insulation')", count));
    if (count == 0) return;
    const int mode = static_cast<int>(std::trunc(fixedReal(in, "(F10.2)")));
    const std::string unit = " (SQM DC)/WATT   ";
    auto checkSet = [&](double e, double r, double t, const std::string& what) {
        if (!(e >= 0 && e <= 1) || !(t >= 0 && t <= 1) || !(r > 0))
            badInput("DAT4.DAT: the movable insulation " + what +
                     " needs an emissivity and a transmission in 0 to 1 and a resistance above 0");
    };
    auto passWindow = [&](int p) {
        const auto up = static_cast<std::size_t>(p);
        if (isGlazed(q.el.etype[up]) && q.el.hasmi[up] == 1)
            win::XQVWDW_MISPC(q.winlib, p, 2, q.mi.micond[up], q.mi.mitrans[up], q.mi.miemis[up],
                              q.mi.miemis[up], 0.87, 0.87);
    };
    if (mode == 1) {
        list(q,
             zc::fmt(
                 "(5X,'The default values assigned to the ','moveable insulation/curtain are',/,3X,"
                 "'emissivity=',F6.3,/,1X,'  transmission=',F6.3,/,1X,'  thermal "
                 "resistance=',F6.2,A17)",
                 0.300, 0.000, 2.0 * kResistanceSi, unit));
    } else if (mode == 0) {
        double e = 0, r = 0, t = 0;
        in.list() >> e >> r >> t;
        checkSet(e, r, t, "of all curtains");
        if (e + t >= 1.0) t = 1.0 - e;
        for (int p = 1; p <= ne; ++p) {
            const auto up = static_cast<std::size_t>(p);
            q.mi.miemis[up] = e;
            q.mi.mitrans[up] = t;
            q.mi.mires[up] = r / kResistanceSi;
            q.mi.micond[up] = 1.0 / q.mi.mires[up];
            passWindow(p);
        }
        list(q, zc::fmt("(5X,'All moveable insulation/curtain is assigned values',/,7X,'of "
                        "emissivity=',F6.3,"
                        "', transmission=',F6.3,/,7X,'and thermal resistance= ',F6.2,A17)",
                        e, t, r, unit));
    } else {
        for (int p = 1; p <= ne; ++p) {
            const auto up = static_cast<std::size_t>(p);
            if (q.el.hasmi[up] != 1) continue;
            double e = 0, r = 0, t = 0;
            in.list() >> e >> r >> t;
            checkSet(e, r, t, "of element " + s(p));
            q.mi.miemis[up] = e;
            q.mi.mitrans[up] = t;
            list(q, zc::fmt("(5X,'The moveable insulation/curtain for wall ',I2,' has been "
                            "assigned the values ',/,5X,"
                            "'emissivity=',F6.3,/,'     transmission=',F6.3,/,5X,'thermal "
                            "resistance=',F6.2,A17)",
                            p, e, t, r, unit));
            q.mi.mires[up] = r / kResistanceSi;
            q.mi.micond[up] = 1.0 / q.mi.mires[up];
            passWindow(p);
        }
    }
}

}  // namespace

void INDATA(Qv& q) {
    int rocks = 0;
    q.furn.surfmass.fill(0.0);
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const int fluid = q.zn.fluid[static_cast<std::size_t>(z)];
        if (fluid == 2) {
            list(q, zc::fmt("(/,5X,'Space',I2,' - is filled with water')", z));
        } else if (fluid == 3) {
            list(q, zc::fmt("(/,5X,'Space',I2,' - is filled with rocks')", z));
            ++rocks;
        } else {
            list(q, zc::fmt("(/,5X,'Space',I2,/,6X,'is filled with air')", z));
        }
        if (q.opt.ildflag >= 1)
            list(q, zc::fmt("(/,6X,'Internal loads read from file : ',A)", q.opt.ildfile));
        list(q, zc::CHECK_HC_INF_INTL(q.sched, q.zn.nzone, z));
        q.lis().line(" ");
        OPTION(q, z, fluid);
    }
    q.lis().line(" ");
    if (q.opt.hxflag != 0) {
        list(q, zc::fmt("(5X,A)", std::string("Heat exchanger")));
        list(q, zc::fmt("(5X,A,I3,A)", std::string(" Efficiency "), q.opt.hxeff, std::string("%")));
        if (q.opt.bypass != 0) list(q, zc::fmt("(5X,A)", std::string(" Bypass")));
    } else {
        list(q, zc::fmt("(5X,A)", std::string("No heat exchanger")));
    }
    q.furn.rockflag = std::min(rocks, 1);
    NIVEL(q, 1, 24);
}

void NIVEL(Qv& q, int phase, int its) {
    Solution& s = q.sol;
    s.tolt = 0.25;
    s.tolr = 1e-5;
    if (phase != 2) {
        if (q.opt.soltype == 2)
            s.solmode = (q.adv.advflag == 1 || q.furn.rockflag == 1) ? 3 : 2;
        else if (q.opt.soltype == 4)
            s.solmode = 4;
        s.sollevel = 3;
        return;
    }
    if (its > 3) s.sollevel = s.solmode == 3 ? 2 : s.solmode;
    if (s.iprday) {
        s.tolt = 0.01;
        if (s.solmode < 3) s.sollevel = 3;
    }
}

void INTCND(Qv& q) {
    const int ns = q.sf.nsurf;
    for (auto* v : {&q.tab.qrad4, &q.tab.qsabs, &q.tab.qrtot, &q.tab.qconv, &q.tab.qcond})
        v->assign(static_cast<std::size_t>(ns + 1), 0.0);
    q.fans.fanflow = {};
    for (int k = 1; k <= q.net.nnode2; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        q.net.tnode[uk] = q.net.tprev[uk] = q.net.tb[uk] = q.net.ta[uk] = 68.0;
        q.net.src[uk] = 1.0;
    }
    q.hr.tout = 68.0;
    q.tm.outmean = 68.0;
    for (int z = 1; z <= q.zn.nzone; ++z) {
        const auto uz = static_cast<std::size_t>(z);
        q.zs.xeq[uz] = q.zs.xeqold[uz] = q.zs.tfurn[uz] = q.zs.tfurnold[uz] = q.zs.xfree[uz] = 68.0;
        q.zs.qheat[uz] = q.zs.qcool[uz] = 0.0;
    }
    const int n1 = q.zn.nzone1;
    auto rocks = [&](int z) {
        return z <= q.zn.nzone && q.zn.fluid[static_cast<std::size_t>(z)] == 3;
    };
    for (int z = 1; z <= q.zn.nzone; ++z)
        for (int i = z + 1; i <= n1; ++i) {
            double& cap = q.fans.fancap[static_cast<std::size_t>(pairOf(z, i, n1))];
            if (i <= q.zn.nzone && (rocks(z) || rocks(i))) {
                // A rock bed's fan circulates the other volume's air through
                // the store and back, whichever way it is given.
                cap = std::abs(cap);
                q.fans.fanflow[static_cast<std::size_t>(z)][static_cast<std::size_t>(i)] = cap;
                q.fans.fanflow[static_cast<std::size_t>(i)][static_cast<std::size_t>(z)] = cap;
            } else if (cap >= 0) {
                q.fans.fanflow[static_cast<std::size_t>(z)][static_cast<std::size_t>(i)] = cap;
            } else {
                q.fans.fanflow[static_cast<std::size_t>(i)][static_cast<std::size_t>(z)] = -cap;
                cap = -cap;
            }
        }
    q.zs.flowm = q.fans.fanflow;
    FanImbalance bad;
    if (CHKFAN(q, &bad) != 0) {
        // The listing keeps the check's own lines; the user is told the space
        // and both sums in l/s, in the listing, on standard error and in the
        // status file.
        const auto litres = [](double ft3h) {
            return platform::fixedText(ft3h * kLitrePerCfm / 60.0, 2);
        };
        const std::string space = bad.space == q.zn.nzone1 ? std::string("the outdoors")
                                                           : "volume " + std::to_string(bad.space);
        const std::string why = "The fan flows of " + space + " do not balance: " + litres(bad.in) +
                                " l/s flow in and " + litres(bad.out) +
                                " l/s flow out. Balance them in the forced ventilation of the case";
        q.lis().line(" ");
        throw zc::FatalError(" " + why + "\n ** Program QV Stops ... ", why);
    }
}

int CHKFAN(Qv& q, FanImbalance* found) {
    const int n1 = q.zn.nzone1;
    for (int k = 1; k <= n1; ++k) {
        double in = 0, out = 0;
        for (int j = 1; j <= n1; ++j) {
            in += q.fans.fanflow[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
            out += q.fans.fanflow[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        }
        if (std::abs(in - out) > 0.5) {
            q.lis().line(" ");
            q.lis().line(" ** Error in inputdata for fancapacities ! ");
            q.lis().line(" " + std::string("   ii, sum1, sum2 ") + zc::listRecord({k, in, out}));
            q.lis().line(" ");
            if (found) *found = FanImbalance{k, in, out};
            return 1;
        }
    }
    return 0;
}

namespace {

// The response of wall W whose front surface lies behind the extra
// resistance F (h ft2 F/Btu): the first conductance of its node chain in
// series with F, the step matrices of the chain made anew.
Wall insulatedWall(const Wall& w, double f) {
    const int n = w.order;
    zc::walls::NodeChain chain;
    for (int j = 1; j <= n + 1; ++j) chain.wa1.push_back(w.wa1[static_cast<std::size_t>(j)]);
    for (int j = 1; j <= n; ++j) chain.wa2.push_back(w.wa2[static_cast<std::size_t>(j)]);
    chain.wa1[0] = 1.0 / (f + 1.0 / chain.wa1[0]);
    const zc::walls::StepMatrices st = zc::walls::PMATRX(chain);
    Wall out = w;
    out.wa1[1] = chain.wa1[0];
    for (int k = 1; k <= n; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        for (int j = 1; j <= n; ++j)
            out.wa3[uk][static_cast<std::size_t>(j)] = st.wa3(k - 1, j - 1);
        for (std::size_t c = 1; c <= 2; ++c) {
            out.wb1[uk][c] = st.wb1[(uk - 1) * 2 + c - 1];
            out.wb2[uk][c] = st.wb2[(uk - 1) * 2 + c - 1];
        }
    }
    return out;
}

}  // namespace

void KGEN(Qv& q) {
    q.walls.insulated.assign(static_cast<std::size_t>(q.el.nelem + 1), Wall{});
    for (int m = 1; m <= 2; ++m)
        for (int p = 1; p <= q.el.nelem; ++p) {
            const auto up = static_cast<std::size_t>(p);
            const auto k1 = static_cast<std::size_t>(2 * p - 1),
                       k2 = static_cast<std::size_t>(2 * p);
            const int t = q.el.etype[up];
            if (t == 10) {
                q.net.ksurf[m][k1] = q.net.ksurf[m][k2] = 0.0;
                continue;
            }
            const double f = (m == 2 && q.el.hasmi[up] == 1) ? 1.0 / q.mi.micond[up] : 0.0;
            double h = 0, g = 0;
            if (t == 1) {
                // A massive element's surfaces join its first and last inner
                // nodes through the chain's end conductances, as uncapped as
                // the response of the nodes (INOD) takes them: a cap on one
                // side only would let the wall carry off more heat than its
                // surface gives it.
                const Wall& w = q.walls.types[static_cast<std::size_t>(q.el.wallno[up])];
                h = 1.0 / (f + 1.0 / w.wa1[1]);
                g = w.wa1[static_cast<std::size_t>(w.order + 1)];
                // The inner nodes see the front surface through the
                // insulation too.
                if (f > 0) q.walls.insulated[up] = insulatedWall(w, f);
            } else {
                h = g = q.el.eu[up] > 0 ? std::min(1.0 / (f + 1.0 / q.el.eu[up]), 100.0) : 0.0;
            }
            q.net.ksurf[m][k1] = h * q.el.earea[up];
            q.net.ksurf[m][k2] = g * q.el.earea[up];
        }
    q.hr.mistate = 2;
}

}  // namespace zqv
