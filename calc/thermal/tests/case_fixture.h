// Hand-made cases for the thermal program: the scratch files 6.DAT and 8.DAT
// written through their codecs from a short description of zones, walls and
// elements; DAT4.DAT written line by line in its layout; DAT1.DAT for the
// element ids; a climate file from a function of the hour; the comfort base
// file with the sections before the program's own; a status file of 0.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/common/core/calendar.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "calc/common/core/status.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/scratch/dat9.h"
#include "calc/common/walls/wallresp.h"
#include "calc/thermal/zqv.h"
#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace zqvtest {

namespace fs = std::filesystem;

inline constexpr double kSigma = 1.714e-9;
inline constexpr double kFtPerM = 3.2808399;

struct FZone {
    int fluid = 1;
    double ref[3] = {0, 0, 0};  // ft
    double volume = 1000;       // ft3
};

struct FElem {
    std::string id = "ELEM";
    // The element in DAT1.DAT: zenith and azimuth (degrees), origin and the
    // dimensions A and B (m) of a rectangle.
    double zenith = 90, azimuth = 0, origin[3] = {0, 0, 0}, dimA = 3, dimB = 3;
    int etype = 1, wallno = 1;
    double eu = 0;  // Btu/(h ft2 F), kinds other than 1
    int hasmi = 0, wintype = 0;
    double width = 10, height = 10, tilt = 1.5708, leak = 0;
    double corner[3] = {0, 0, 0};
    double form = 1, sill = 0;
    double area = 100;             // ft2
    double normal[3] = {1, 0, 0};  // of side 1
    int zone[2] = {0, 1};          // side 1, side 2
    double emis[2] = {0.9, 0.9}, abs[2] = {0.6, 0.6}, trans[2] = {0, 0}, lwtr[2] = {0, 0};
};

// One hour of a climate file.
struct ClimateHour {
    double t = 0, unused = 0, diffuse = 0, direct = 0, sky = 0, wind = 0, dir = 0;
};

// A wall type from layers (thickness in m, conductivity W/mK, specific heat
// Wh/kgK, density kg/m3), outside first, through the wall-response model.
struct LayerSpec {
    double m, k, c, rho;
};
inline zc::Dat8Wall wallFromLayers(const std::vector<LayerSpec>& layers) {
    std::vector<zc::walls::Material> mats(zc::walls::kMaxMaterials + 1);
    std::vector<zc::walls::LayerInput> in;
    int m = 0;
    for (const auto& l : layers) {
        ++m;
        if (m == zc::walls::kAirSpace) ++m;
        mats[static_cast<std::size_t>(m)].name = "MAT";
        mats[static_cast<std::size_t>(m)].k = l.k;
        mats[static_cast<std::size_t>(m)].c = l.c;
        mats[static_cast<std::size_t>(m)].rho = l.rho;
        in.push_back({l.m * kFtPerM, m});
    }
    std::vector<std::string> listing;
    const zc::walls::WallType w = zc::walls::computeWallType(1, in, mats, listing);
    zc::Dat8Wall d;
    d.order = w.order;
    if (w.order > 0) {
        d.wa1.assign(w.chain.wa1.begin(), w.chain.wa1.end());
        d.wa2.assign(w.chain.wa2.begin(), w.chain.wa2.end());
        d.wa3.assign(w.step.wa3.values().begin(), w.step.wa3.values().end());
        d.wb1.assign(w.step.wb1.begin(), w.step.wb1.end());
        d.wb2.assign(w.step.wb2.begin(), w.step.wb2.end());
    }
    return d;
}

// The U-value of layers (W/m2K, surface to surface).
inline double layersU(const std::vector<LayerSpec>& layers) {
    double r = 0;
    for (const auto& l : layers) r += l.m / l.k;
    return 1.0 / r;
}

class CaseFixture {
  public:
    // The project lies in a fresh temporary folder, below FOLDERS when given
    // (a case path as long as a user's may be).
    explicit CaseFixture(const std::string& folders = "")
        : project(folders.empty() ? root_.path() : root_ / folders), caseDir(project / "case1") {
        fs::create_directories(caseDir);
    }

    platform::testing::TempFolder root_{"zqv_test"};
    fs::path project, caseDir;
    std::vector<FZone> zones;
    std::vector<zc::Dat8Wall> walls;
    std::vector<FElem> elements;
    std::vector<std::pair<double, double>>
        zonePairs;  // length ft, area ft2 per pair (1,2), (1,3), ...

    // DAT4.DAT
    int soltype = 2, nosolar = 1, ifixt = 0, terrain = 0;
    double tfix = -1000;
    std::string title = "Fixture case";
    int iskyx = 1;
    double npass1 = 1, iouttype = 0;
    std::string record7 = "1.0 15.0 -1 .2";
    std::vector<std::string> outputSelection = {"      0      0"};
    std::string comfortLine = "000000000";
    std::string record10 = " 0\t 0\t 0\t 0\t";
    std::string loadFileName;
    std::vector<std::string> schedule;  // empty: every zone unheated and free
    std::vector<std::string> options;   // empty: no furniture, no fans
    std::vector<std::string> tail;      // movable insulation

    // The period and the climate file.
    int y1 = 2009, m1 = 1, d1 = 1, y2 = 2009, m2 = 1, d2 = 31;
    int climateFirstYear = 2009, climateFirstMonth = 1, climateFirstDay = 1, climateDays = 60;
    bool windData = true;
    std::string climateName = "test.cli";
    std::function<ClimateHour(int, int, int, int)> climate = [](int, int, int, int) {
        return ClimateHour{};
    };

    // Adds a box zone of LX x LY x LZ m at (X0, Y0, 0) whose six elements
    // face the outdoors (the floor the ground when GROUNDFLOOR) with wall
    // type WALLNO. The x axis points south, y east.
    int addBox(double lx, double ly, double lz, int wallno, bool groundFloor = false, double x0 = 0,
               double y0 = 0) {
        FZone z;
        z.volume = lx * ly * lz * kFtPerM * kFtPerM * kFtPerM;
        z.ref[0] = (x0 + lx / 2) * kFtPerM;
        z.ref[1] = (y0 + ly / 2) * kFtPerM;
        z.ref[2] = lz / 2 * kFtPerM;
        zones.push_back(z);
        const int zn = static_cast<int>(zones.size());
        struct Face {
            const char* id;
            double zenith, azimuth, ox, oy, oz, a, b, nx, ny, nz;
        };
        const Face faces[] = {{"South", 90, 0, x0 + lx, y0, 0, ly, lz, 1, 0, 0},
                              {"East", 90, 90, x0 + lx, y0 + ly, 0, lx, lz, 0, 1, 0},
                              {"North", 90, 180, x0, y0 + ly, 0, ly, lz, -1, 0, 0},
                              {"West", 90, 270, x0, y0, 0, lx, lz, 0, -1, 0},
                              {"Roof", 0, 0, x0 + lx, y0, lz, ly, lx, 0, 0, 1},
                              {"Floor", 180, 0, x0, y0, 0, ly, lx, 0, 0, -1}};
        for (const auto& f : faces) {
            FElem e;
            e.id = f.id;
            e.wallno = wallno;
            e.zenith = f.zenith;
            e.azimuth = f.azimuth;
            e.origin[0] = f.ox;
            e.origin[1] = f.oy;
            e.origin[2] = f.oz;
            e.dimA = f.a;
            e.dimB = f.b;
            e.area = f.a * f.b * kFtPerM * kFtPerM;
            e.normal[0] = f.nx;
            e.normal[1] = f.ny;
            e.normal[2] = f.nz;
            e.width = f.a * kFtPerM;
            e.height = f.b * kFtPerM;
            e.tilt = f.zenith * 3.14159 / 180;
            for (int c = 0; c < 3; ++c) e.corner[c] = e.origin[c] * kFtPerM;
            e.zone[0] = (groundFloor && std::string(f.id) == "Floor") ? -1 : 0;
            e.zone[1] = zn;
            elements.push_back(e);
        }
        return zn;
    }

    // A one-period schedule for every zone whose 36 hourly values come from
    // VALUE(zone, hour, value index).
    void setSchedule(int nzones, const std::function<double(int, int, int)>& value) {
        schedule = {"Fixture"};
        for (int z = 1; z <= nzones; ++z) {
            schedule.insert(schedule.end(), {"1\t1E+20\t1E+20", "1", "1\t1\t31\t12", "24"});
            for (int h = 1; h <= 24; ++h) {
                std::string row = std::to_string(h) + "\t" + std::to_string(h);
                for (int v = 1; v <= 36; ++v) row += "\t" + num(value(z, h, v));
                schedule.push_back(row);
            }
        }
    }
    // Heating to SETC (C) with unlimited power, no cooling, LOAD W of internal
    // load, and SUPPLY and EXHAUST l/s of forced ventilation.
    void heatingTo(double setC, double load = 0, double supply = 0, double exhaust = 0) {
        setSchedule(static_cast<int>(zones.size()), [=](int, int, int v) {
            switch (v) {
                case 1:
                    return 1e20;
                case 2:
                    return setC;
                case 3:
                    return 1e20;
                case 4:
                    return 1e20;
                case 5:
                    return load;
                case 6:
                    return supply;
                case 7:
                    return exhaust;
                default:
                    return 0.0;
            }
        });
    }

    static std::string num(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return buf;
    }
    static std::string field(double v, int w, int d) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
        return buf;
    }

    std::vector<std::string> dat4Lines() const {
        std::vector<std::string> out;
        out.push_back(std::to_string(soltype) + " " + std::to_string(nosolar) + " " +
                      std::to_string(ifixt) + " " + num(tfix) + " " + std::to_string(terrain));
        out.push_back((project / climateName).string());
        out.push_back(title);
        out.push_back(std::to_string(iskyx));
        out.push_back(field(npass1, 9, 0) + ".");
        out.push_back(field(iouttype, 9, 0) + ".");
        out.push_back(record7);
        out.insert(out.end(), outputSelection.begin(), outputSelection.end());
        out.push_back(comfortLine);
        out.push_back(record10);
        out.push_back(loadFileName);
        if (schedule.empty()) {
            std::vector<std::string> s = {"Free"};
            for (std::size_t z = 0; z < zones.size(); ++z)
                s.insert(s.end(), {"0\t1E+20\t1E+20", "0"});
            out.insert(out.end(), s.begin(), s.end());
        } else {
            out.insert(out.end(), schedule.begin(), schedule.end());
        }
        if (options.empty()) {
            const int n = static_cast<int>(zones.size());
            for (int z = 1; z <= n; ++z) {
                const int fluid = zones[static_cast<std::size_t>(z - 1)].fluid;
                if (fluid == 1) out.push_back("     -1.00");
                if (fluid != 2) {
                    out.push_back("      0.00");
                    for (int i = z + 1; i <= n + 1; ++i) out.push_back("        0.");
                }
            }
        } else {
            out.insert(out.end(), options.begin(), options.end());
        }
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    // The scratch files and inputs of the case.
    void write() const {
        for (const auto& e : elements)
            if (e.etype == 6) {
                platform::writeLinesAtomic(project / "wndw.lib", windowLibrary(),
                                           platform::Durability::remadeByRerun);
                break;
            }
        writeScratch();
        writeDat9();
        platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4Lines(),
                                   platform::Durability::remadeByRerun);
        writeDat1();
        writeClimate();
        platform::writeLinesAtomic(caseDir / "ECM.Dat", zc::statusRecords(0, "Zrad", "TOM", 0),
                                   platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(caseDir / "Kmfrtbas.DAT",
                                   {"C***ZNOD-S", "C***ZNOD-E", "C***ZKF-S", "C***ZKF-E",
                                    "C***ZRAD-S", "C***ZRAD-E", "C***ZQV1-S", "old", "C***ZQV2-E"},
                                   platform::Durability::remadeByRerun);
    }

    // A window library of one clear single pane (window type 1).
    static std::vector<std::string> windowLibrary() {
        return {"1 ! glass types",
                "Clear4  0.84  0.84 3",
                "   0.82  0.08",
                "",
                "1 ! gas types",
                "Air 0.02416 7.6E-05 1.72E-05 4.7E-08 1.292 -0.0044 0.711 -0.0003",
                "",
                "1 ! window types",
                "",
                " Single_clear 1",
                " Clear4 0"};
    }

    // Adds a window of W x H m in the plane of element WALL (0-based), at
    // (U, V) m from its origin along its edges, facing the same zones.
    void addWindow(std::size_t wall, double w, double h, double u = 0.5, double v = 0.5) {
        FElem e = elements[wall];
        e.id = e.id.substr(0, 4) + "-win";
        e.etype = 6;
        e.wintype = 1;
        e.eu = 1.0;
        e.dimA = w;
        e.dimB = h;
        e.area = w * h * kFtPerM * kFtPerM;
        e.width = w * kFtPerM;
        e.height = h * kFtPerM;
        // The window's origin moved along the wall's edges (vertical walls).
        const double a = e.azimuth * 3.14159 / 180;
        e.origin[0] += -std::sin(a) * u;
        e.origin[1] += std::cos(a) * u;
        e.origin[2] += v;
        for (int c = 0; c < 3; ++c) e.corner[c] = e.origin[c] * kFtPerM;
        e.emis[0] = e.emis[1] = 0.84;
        elements[wall].area -= e.area;
        elements.insert(elements.begin() + static_cast<long>(wall) + 1, e);
    }

    void writeScratch() const {
        zc::Dat6 d6;
        for (const auto& z : zones) d6.fluid.push_back(z.fluid);
        const std::size_t nz = zones.size();
        for (std::size_t k = 0; k < nz * (nz - 1) / 2; ++k)
            d6.zonePairs.emplace_back(k < zonePairs.size() ? zonePairs[k]
                                                           : std::pair<double, double>{0, 0});
        std::vector<std::vector<int>> lists(nz + 1);
        for (std::size_t p = 0; p < elements.size(); ++p)
            for (int side = 0; side < 2; ++side) {
                const int z = elements[p].zone[side];
                const int s = static_cast<int>(2 * p) + side + 1;
                d6.szone.push_back(z);
                if (z >= 1) {
                    lists[static_cast<std::size_t>(z)].push_back(s);
                    d6.slocal.push_back(
                        static_cast<int>(lists[static_cast<std::size_t>(z)].size()));
                } else {
                    d6.slocal.push_back(0);
                }
            }
        for (std::size_t z = 1; z <= nz; ++z) {
            zc::Dat6Zone dz;
            for (int c = 0; c < 3; ++c) dz.ref[c] = static_cast<float>(zones[z - 1].ref[c]);
            dz.volume = static_cast<float>(zones[z - 1].volume);
            dz.surfaces = lists[z];
            // Exchange factors of an enclosure where every surface sees the
            // others in proportion to their areas.
            double total = 0;
            for (int s : lists[z]) total += elements[static_cast<std::size_t>((s - 1) / 2)].area;
            for (std::size_t i = 0; i < lists[z].size(); ++i)
                for (std::size_t j = i; j < lists[z].size(); ++j) {
                    const int si = lists[z][i], sj = lists[z][j];
                    const FElem& ei = elements[static_cast<std::size_t>((si - 1) / 2)];
                    const FElem& ej = elements[static_cast<std::size_t>((sj - 1) / 2)];
                    const double f = ei.area * ej.area / total;
                    const double e = ei.emis[(si - 1) % 2] * ej.emis[(sj - 1) % 2];
                    dz.radf.emplace_back(static_cast<float>(f), static_cast<float>(kSigma * e * f));
                }
            d6.zones.push_back(dz);
        }
        for (const auto& e : elements) {
            zc::Dat6Element de;
            de.area = static_cast<float>(e.area);
            for (int c = 0; c < 3; ++c) de.normal[c] = static_cast<float>(e.normal[c]);
            const bool glazed =
                e.etype == 2 || e.etype == 3 || e.etype == 4 || e.etype == 6 || e.etype == 10;
            if (glazed)
                de.props = {float(e.abs[0]),   float(e.abs[1]),  float(e.trans[0]),
                            float(e.trans[1]), float(e.emis[0]), float(e.emis[1]),
                            float(e.lwtr[0]),  float(e.lwtr[1]), float(e.emis[1]),
                            float(e.lwtr[0]),  float(e.lwtr[1])};
            else
                de.props = {float(e.emis[0]), float(e.abs[0]), float(e.emis[1]), float(e.abs[1])};
            d6.elements.push_back(de);
        }
        {
            zc::UnfWriter w(caseDir / "6.DAT", platform::Durability::remadeByRerun);
            zc::writeDat6ZonePart(w, d6);
            zc::writeDat6Rest(w, d6);
            w.close();
        }
        zc::Dat8 d8;
        d8.title = title.substr(0, 10);
        d8.walls = walls;
        for (const auto& e : elements) {
            zc::Dat8Element de;
            de.etype = e.etype;
            de.eu = static_cast<float>(e.eu);
            de.wallno = e.etype == 1 ? e.wallno : 0;
            de.hasmi = e.hasmi;
            de.wintype = e.wintype;
            de.ewidth = static_cast<float>(e.width);
            de.eheight = static_cast<float>(e.height);
            de.etilt = static_cast<float>(e.tilt);
            de.leak = static_cast<float>(e.leak);
            for (int c = 0; c < 3; ++c) de.ecorner[c] = static_cast<float>(e.corner[c]);
            de.form = static_cast<float>(e.form);
            de.sill = static_cast<float>(e.sill);
            d8.elements.push_back(de);
        }
        zc::UnfWriter w(caseDir / "8.DAT", platform::Durability::remadeByRerun);
        zc::writeDat8Title(w, d8.title);
        zc::writeDat8Body(w, d8);
        w.close();
    }

    void writeDat1() const {
        std::vector<std::string> out = {
            title, field(double(zones.size()), 7, 2) + field(double(elements.size()), 7, 2)};
        for (const auto& z : zones) out.push_back(field(z.fluid, 7, 2));
        for (std::size_t k = 0; k < zones.size() * (zones.size() - 1) / 2; ++k)
            out.push_back(field(0, 7, 2) + field(0, 7, 2));
        for (const auto& e : elements) {
            std::string id = e.id.substr(0, 10);
            id.resize(10, ' ');
            out.push_back(id + field(1, 10, 2) + field(e.zenith, 10, 2) + field(e.azimuth, 10, 2) +
                          field(e.origin[0], 10, 2) + field(e.origin[1], 10, 2) +
                          field(e.origin[2], 10, 2) + field(e.zone[0], 5, 2) +
                          field(e.zone[1], 5, 2));
            const bool glazed = e.etype == 2 || e.etype == 3 || e.etype == 4 || e.etype == 6;
            const std::string dims = field(e.dimA, 7, 2) + field(e.dimB, 7, 2) + field(0, 7, 2) +
                                     field(0, 7, 2) + field(0, 7, 2) + field(0, 7, 2);
            if (glazed) {
                out.push_back(dims + field(6, 5, 2) + field(1, 5, 2) + field(0, 5, 2) +
                              field(0, 5, 2) + field(e.hasmi, 5, 2) + field(e.leak, 10, 4));
                out.push_back(std::to_string(e.wintype));
            } else {
                out.push_back(dims + field(1, 5, 2) + field(e.wallno, 5, 2) +
                              field(e.abs[0], 5, 2) + field(e.abs[1], 5, 2) + field(e.hasmi, 5, 2) +
                              field(e.leak, 10, 4));
                out.push_back(" " + num(e.emis[0]) + " " + num(e.emis[1]));
            }
        }
        platform::writeLinesAtomic(caseDir / "DAT1.DAT", out, platform::Durability::remadeByRerun);
    }

    // The sun of the fixture: per calendar month, part and hour the sun
    // vector (south, east, up), and per side its sunlit area (ft2) and
    // cosine of incidence. Night everywhere unless set.
    std::function<std::array<double, 3>(int, int, int)> sun = [](int, int, int) {
        return std::array<double, 3>{0, 0, 0};
    };
    std::function<double(int, int, int, int)> sunlit = [](int, int, int, int) {
        return 0.0;
    };  // month, part, hour, side
    std::function<double(int, int, int, int)> cosinc = [](int, int, int, int) { return 0.0; };
    std::vector<float> insulation = {0};  // the monthly insulation states

    void writeDat9() const {
        zc::Dat9 d;
        d.header.startYear = static_cast<float>(y1);
        d.header.startMonth = m1;
        d.header.startDay = static_cast<float>(d1);
        d.header.endYear = static_cast<float>(y2);
        d.header.endMonth = m2;
        d.header.endDay = static_cast<float>(d2);
        zc::Period period = d.header.period();
        const zc::MonthParts parts = zc::MONTH_PARTS(zc::kMonthLengths, period, 4);
        d.header.months = parts.nmon;
        const int ns = static_cast<int>(elements.size()) * 2;
        for (int j = 1; j <= parts.nmon; ++j) {
            zc::Dat9Month m;
            m.insulation = insulation;
            const int month = (m1 + j - 2) % 12 + 1;
            for (int p = 1; p <= 4; ++p) {
                int ierr = 0;
                if (!zc::INT_SIMP(parts, period, j, p, ierr)) continue;
                zc::Dat9Part part;
                part.part = p;
                part.sunlit.resize(static_cast<std::size_t>(ns));
                part.cosInc.resize(static_cast<std::size_t>(ns));
                for (int k = 1; k <= ns; ++k)
                    for (int h = 1; h <= 24; ++h) {
                        part.sunlit[static_cast<std::size_t>(k - 1)]
                                   [static_cast<std::size_t>(h - 1)] =
                            static_cast<float>(sunlit(month, p, h, k));
                        part.cosInc[static_cast<std::size_t>(k - 1)]
                                   [static_cast<std::size_t>(h - 1)] =
                            static_cast<float>(cosinc(month, p, h, k));
                    }
                part.sunlitAll = part.sunlit;
                for (int h = 1; h <= 24; ++h) {
                    const auto v = sun(month, p, h);
                    for (int c = 0; c < 3; ++c)
                        part.sun[static_cast<std::size_t>(h - 1)][static_cast<std::size_t>(c)] =
                            static_cast<float>(v[static_cast<std::size_t>(c)]);
                }
                for (const auto& e : elements) {
                    zc::Dat9Vector n{static_cast<float>(e.normal[0]),
                                     static_cast<float>(e.normal[1]),
                                     static_cast<float>(e.normal[2])};
                    part.normals.push_back(n);
                    part.normals.push_back({-n[0], -n[1], -n[2]});
                }
                m.parts.push_back(part);
            }
            d.months.push_back(m);
        }
        zc::writeDat9(caseDir / "9.DAT", d);
    }

    void writeClimate() const {
        std::vector<std::string> out = {
            std::string("c") + (windData ? "1" : "0") + " fixture climate",
            "c  year month day hour values"};
        const int first =
            zc::dateOf(climateFirstYear, climateFirstMonth, climateFirstDay).dayNumber;
        for (int d = 0; d < climateDays; ++d) {
            const zc::CalendarDate c = zc::dateOfDayNumber(first + d);
            for (int h = 1; h <= 24; ++h) {
                const ClimateHour x = climate(c.year, c.month, c.day, h);
                char buf[200];
                if (windData)
                    std::snprintf(buf, sizeof buf, "%d %d %d %d %.3f %.1f %.3f %.3f %.3f %.2f %.1f",
                                  c.year, c.month, c.day, h, x.t, x.unused, x.diffuse, x.direct,
                                  x.sky, x.wind, x.dir);
                else
                    std::snprintf(buf, sizeof buf, "%d %d %d %d %.3f %.1f %.3f %.3f %.3f", c.year,
                                  c.month, c.day, h, x.t, x.unused, x.diffuse, x.direct, x.sky);
                out.push_back(buf);
            }
        }
        platform::writeLinesAtomic(project / climateName, out, platform::Durability::remadeByRerun);
    }

    // Runs the program in this process on the case; returns its exit status.
    int run() const { return run(zqv::defaultSettings()); }
    int run(const zqv::Settings& settings) const {
        std::string arg = caseDir.string() + "/";
        char prog[] = "zqv";
        char* argv[] = {prog, arg.data(), nullptr};
        return zc::runChainProgram(2, argv, zqv::programInfo(),
                                   [&](zc::ChainRun& r) { zqv::runWith(r, settings); });
    }

    zc::RunStatus status() const { return zc::readRunStatus(caseDir / "ECM.Dat"); }
    std::vector<std::string> lines(const std::string& name) const {
        return platform::readLines(caseDir / name);
    }
    std::vector<std::string> listing() const { return lines("Zqv.lis"); }
    bool exists(const std::string& name) const { return fs::exists(caseDir / name); }
};

// A two-layer wall: 10 cm of concrete outside 10 cm of mineral wool.
inline const std::vector<LayerSpec> kTwoLayerWall = {{0.1, 1.7, 0.25, 2300}, {0.1, 0.04, 0.24, 50}};

// The steady case of the heat-loss tests: a box of 5 x 4 x 3 m of the
// two-layer wall, -5 C outdoors, heated to 20 C, outer 15 and inner 3 W/m2K
// on every element, the first day computed 30 times.
inline void steadyBox(CaseFixture& f) {
    f.walls = {wallFromLayers(kTwoLayerWall)};
    f.addBox(5, 4, 3, 1);
    f.ifixt = 1;
    f.tfix = -5;
    f.record7 = "1.0 15.0 3.0 .2";
    f.npass1 = 30;
    f.heatingTo(20);
}

// The values of one column (0-based) of the zone-load table, hour by hour.
inline std::vector<double> volLoadColumn(const CaseFixture& f, int column) {
    std::vector<double> out;
    const auto lines = f.lines("Vol_load.txt");
    for (std::size_t i = 10; i < lines.size(); ++i) {
        std::size_t start = 0;
        for (int c = 0; c < column; ++c) start = lines[i].find('\t', start) + 1;
        out.push_back(std::stod(lines[i].substr(start, lines[i].find('\t', start) - start)));
    }
    return out;
}

// The index of the first line of LINES that contains TEXT, or -1.
inline int findLine(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

// A line of zone Z's space balance at hour H of the printed day in the
// listing LIS (its value in W): WHAT is its text, e.g. "NET STORED".
inline double spaceBalance(const std::vector<std::string>& lis, int z, int h,
                           const std::string& what) {
    const std::string head =
        zc::fmt("(1X,'ENERGY BALANCE FOR VOL',I2,' HR',F3.0)", z, static_cast<double>(h)).front();
    const int start = findLine(lis, head);
    EXPECT_GE(start, 0) << head;
    const int at = findLine(lis, what, start < 0 ? static_cast<int>(lis.size()) : start);
    EXPECT_GE(at, 0) << what << " of volume " << z << " at hour " << h;
    return at < 0 ? 0.0 : std::stod(lis[static_cast<std::size_t>(at)].substr(37));
}

}  // namespace zqvtest
