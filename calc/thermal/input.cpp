/*
 * Reads a case's input files, checks them, and fills the tables and starting values the hourly
 * calculation works from. DAT4.DAT is read front to back through one reader, so readRunOptions,
 * INDAT1, INDAT2 and INDATA have to run in that order, and each must take exactly its own records.
 * INDAT2 also joins 6.DAT and 8.DAT into zones, sides, elements and walls, in tables that count
 * from 1 and leave place 0 unused. BOKEEP, INTCND and KGEN then size and fill the node network
 * from those tables.
 */
#include "calc/thermal/input.h"

#include <cmath>
#include <limits>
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

// Indexed by climopt.terrain, which readRunOptions has limited to 0 to 4; a class added here needs
// that limit raised too.
const char* const kTerrainText[5] = {
    "No recalculation", "Large city centers", "Urban and suburban areas",
    "Open terrain with scattered obstructions", "Flat,unobstructed areas"};

// The advection conductance of an opening of AREA (ft2) over the height
// HEIGHT (ft); gravity in ft/h2.
double openingConductance(double area, double height) {
    // Proportional to the area and to the square root of the height: 20 ft2 over 2 ft gives
    // 0.00054 * 20 * 40729, about 440, and four times the height doubles it. The root of a
    // negative height is not a number, so the callers pass a maximum with 0 or an absolute value.
    constexpr double kGravityFtH2 = 4.1472e8;
    return 0.00054 * area * std::sqrt(2.0 * kGravityFtH2 * height);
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

// The integer part of a value read from a real field, as an int: a value
// beyond the range of an int counts as its nearer end.
int wholePart(double v) {
    // Written as negated comparisons, so that a value that is not a number also lands here and
    // comes out as the lowest int. Within the range the fraction is cut toward 0: 2.9 gives 2 and
    // -2.9 gives -2.
    if (!(v > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(v));
}

// Wall type W's response data as the wall-response program makes them: its
// conductances and capacities above 0, and every inner node's new
// temperature a weighted mean (weights of 0 or more summing to 1) of its
// old temperatures and the surfaces', so that a uniform temperature stays.
void checkWall(const Wall& w, int number) {
    const std::string what = "8.DAT damaged, wall type " + s(number) + ": ";
    const std::string again = "; run Zcon again";
    const auto un = static_cast<std::size_t>(w.order);
    // A chain of order n has n + 1 conductances and n capacities, so wa2 is tested only up to n:
    // order 3 has segments 1 to 4 but capacities 1 to 3. Order 0 has no chain and passes
    // unchecked.
    for (std::size_t j = 1; j <= un + 1 && w.order > 0; ++j)
        if (!(w.wa1[j] > 0 && std::isfinite(w.wa1[j])) ||
            (j <= un && !(w.wa2[j] > 0 && std::isfinite(w.wa2[j]))))
            badInput(what + "segment " + s(static_cast<int>(j)) +
                     " has a conductance or capacity not above 0" + again);
    for (std::size_t k = 1; k <= un; ++k) {
        double sum = 0;
        bool negative = false;
        auto add = [&](double v) {
            // Weights down to -1e-6 pass as rounding. The value still goes into the sum, but a bad
            // weight is reported before the sum is looked at.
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
        // A sum of 0.9995 passes and 0.998 stops the run; the message prints the sum in digits
        // only while it is below 1E6.
        if (!(std::abs(sum - 1.0) <= 1e-3))
            badInput(
                what + "the weights of " + node + " sum to " +
                (std::abs(sum) < 1e6 ? zc::fmt("(F0.4)", sum).front() : std::string("over 1E6")) +
                ", not 1" + again);
    }
}

}  // namespace

// Takes the first line of DAT4.DAT and must run before INDAT1, which lists the terrain, the
// solution type and the fixed outdoor temperature read here.
void readRunOptions(zc::RecordReader& in, GeneralParameters& gen, RunOptions& opt,
                    zc::ClimateOptions& climopt) {
    in.list() >> gen.soltype >> opt.nosolar >> opt.ifixt >> opt.tfix >> climopt.terrain;
    if (climopt.terrain < 0 || climopt.terrain > 4)
        badInput("DAT4.DAT line 1: the terrain class " + s(climopt.terrain) + " is outside 0 to 4");
}

namespace {

// Records 4 to 7 of dat4.dat from IN: the sky flag, the first day's passes
// and the ground and film values into GEN by their rules (any sky flag but 1
// puts the sky in the balance, at least one pass, with the sky an exterior
// film of at least 7), and the output type into OPT. Stops with kBadInput
// for an output type other than 0, 1 or 2.
void readGeneralParameters(zc::RecordReader& in, GeneralParameters& gen, RunOptions& opt) {
    int iskyx = 0;
    in.list() >> iskyx;
    gen.iskyx = iskyx == 1 ? 1 : 0;
    gen.npass1 = wholePart(fixedReal(in, "(F10.2)"));
    // Every pass computes the whole first day again: beyond the editor's
    // count no run could end in reasonable time.
    if (gen.npass1 > kMaxFirstDayPasses)
        badInput("DAT4.DAT line 5: the number of passes over the first day " + s(gen.npass1) +
                 " is above " + s(kMaxFirstDayPasses));
    if (gen.npass1 < 1) gen.npass1 = 1;
    const double outType = fixedReal(in, "(F10.2)");
    opt.iouttype = wholePart(outType);
    if (opt.iouttype < 0 || opt.iouttype > 2)
        badInput("DAT4.DAT line 6: the output type " + s(opt.iouttype) + " is not 0, 1 or 2");
    in.list() >> gen.gres >> gen.hout >> gen.hin >> gen.grefl;
    // Relies on gen.iskyx as set above: a film of 5 becomes 7 with the sky in the balance and
    // stays 5 without it.
    if (gen.iskyx == 0) gen.hout = std::max(gen.hout, 7.0);
}

// Records 8 and 9 of DAT4.DAT from IN into OPT: the zone-load selection,
// one code word per volume (12 for each of a positive count), and the
// surface-temperature flags.
void readTableSelection(zc::RecordReader& in, RunOptions& opt) {
    opt.ivlsel.fill(0);
    {
        // Taken before the read, so that the messages name the record about to be read.
        const int line = in.lineNumber() + 1;
        zc::ListRead r = in.list();
        r >> opt.ivlfirst >> opt.ivln;
        // A negative ivln announces code words in the record. For -2 the first term is trunc(0.2 +
        // 0.999) = 1 and m = 1 + 2 - 1 = 2, so words follow for volumes ivlfirst to 2. For 3 it
        // gives -3, the loop below reads nothing, and the volumes up to 3 get the code 12 instead.
        const int m =
            static_cast<int>(std::trunc(std::abs(opt.ivln) / 10.0 + 0.999)) - opt.ivln - 1;
        // Only a range that is not empty is checked here, since an empty one touches no entry of
        // ivlsel.
        if (m >= opt.ivlfirst && (opt.ivlfirst < 1 || m > kMaxZones))
            badInput("DAT4.DAT line " + s(line) + ": the zone-load selection names volumes " +
                     s(opt.ivlfirst) + " to " + s(m) + ", outside 1 to " + s(kMaxZones));
        for (int i = opt.ivlfirst; i <= m; ++i) r >> opt.ivlsel[static_cast<std::size_t>(i)];
        if (opt.ivln > 0) {
            if (opt.ivlfirst < 1 || opt.ivln > kMaxZones)
                badInput("DAT4.DAT line " + s(line) + ": the zone-load selection names volumes " +
                         s(opt.ivlfirst) + " to " + s(opt.ivln) + ", outside 1 to " + s(kMaxZones));
            for (int i = opt.ivlfirst; i <= opt.ivln; ++i)
                opt.ivlsel[static_cast<std::size_t>(i)] = 12;
        }
    }
    {
        zc::FixedRecord r = nextFixed(in, "(9I1)");
        for (int z = 1; z <= kMaxZones; ++z)
            opt.isurfout[static_cast<std::size_t>(z)] = static_cast<int>(r.integer());
    }
}

}  // namespace

void INDAT1(zc::ChainRun& run, zc::RecordReader& in, const std::string& climatePath,
            const zc::ClimateOptions& climopt, GeneralParameters& gen, RunOptions& opt) {
    zc::Listing& lis = run.listing;
    zc::Dat8 d8;
    // 8.DAT is read here for its title alone, which the page header below needs; INDAT2 reads the
    // file again for its walls and elements.
    try {
        d8 = zc::readDat8(run.casePath("8.DAT"));
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    run.caseTitle = zc::textField(d8.title, 10);
    zc::PAGE0(lis, "Zqv", "2.0    ", run.caseTitle, run.kivaret);

    opt.title10 = zc::textField(fixedText(in, "(A10)"), 10);
    lis.lines(zc::fmt("(5X,'This run of Zomar-Qjx uses data from ',A10)", opt.title10));
    // Other solution types print no line here, and NIVEL leaves the solution mode alone for them.
    if (gen.soltype == 2)
        lis.lines(zc::fmt("(/,5X,A,I1,A)", std::string("The numerical solution is of type "), 2,
                          std::string(": Coefficients calculated for each timestep")));
    else if (gen.soltype == 4)
        lis.lines(zc::fmt("(5X,A,I1,A)", std::string("The numerical solution is of type "), 4,
                          std::string(": Coefficients calculated for each iteration pass")));
    lis.lines(zc::fmt("(/,5X,2A)", std::string("Type of terrain : "),
                      zc::textField(kTerrainText[climopt.terrain], 50)));
    zc::WRITE_SITE_DATA(run, lis);
    lis.lines(zc::fmt("(/,5X,2A)", std::string("Climatic data file used : "), climatePath));
    if (opt.nosolar >= 1)
        lis.lines(zc::fmt(
            "(/,A)", zc::textField("     No solar radiation included in this simulation", 55)));
    if (opt.ifixt >= 1) {
        const std::string line =
            zc::fmt("(5X,A,F10.2,A)", std::string("Outdoor temperature set to "), opt.tfix,
                    std::string(" \xB0"
                                "C "))
                .front();
        lis.lines(zc::fmt("(/,A)", zc::textField(line, 55)));
    }

    // The title record has been taken, so the reader now stands at record 4. These values must be
    // in before the next listing lines, which print them.
    readGeneralParameters(in, gen, opt);
    lis.lines(zc::fmt("(/,5X,'Solar angles calculated ',I2,' times per month')", 4));
    lis.lines(zc::fmt(
        "(/,A)",
        std::string(gen.iskyx == 1 ? "     Longwave sky radiation not included in heat balance "
                                   : "     Longwave sky radiation included in heat balance ")));
    const char* f = "(/,4X,A,F7.2,A)";
    lis.lines(
        zc::fmt(f, std::string(" Ground heat resistance : "), gen.gres, std::string(" m2K/W")));
    lis.lines(zc::fmt(f, std::string(" Ground visible reflectivity : "), gen.grefl, std::string()));
    lis.lines(zc::fmt(f,
                      std::string(gen.iskyx == 0 ? " Exterior convective part of film coeff. : "
                                                 : " Exterior convective film coeff. : "),
                      gen.hout, std::string(" W/m2K")));
    // A negative hin is the sign that the interior coefficient is calculated, so no value is
    // printed.
    if (gen.hin >= 0)
        lis.lines(zc::fmt(f, std::string(" Interior convective film coeff. : "), gen.hin,
                          std::string(" W/m2K")));
    else
        lis.lines(
            zc::fmt("(/,4X,A)", std::string(" Interior convective film coeff. is calculated  ")));

    // Records 8 and 9 follow directly on those taken above, so this read may not move ahead of
    // readGeneralParameters.
    readTableSelection(in, opt);
}

// One place more than n, because sides count from 1. assign also clears old content, and
// readElementOptics relies on that: it leaves strans and slwtr at 0 for the kinds with only four
// optics values.
void Surfaces::resize(int n) {
    nsurf = n;
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&szone, &slocal, &snode}) v->assign(m, 0);
    for (auto* v : {&semis, &sabs, &strans, &slwtr, &fsky}) v->assign(m, 0.0);
}

// The ksurf tables are picked by insulation state; KGEN fills numbers 1 and 2, after BOKEEP has
// sized them through this method.
void Network::resizeSides(int n) {
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&hc, &htot, &ksurf[0], &ksurf[1], &ksurf[2]}) v->assign(m, 0.0);
}

void Gains::resizeSides(int n) {
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&qsol, &qinc, &diffin, &qlwout}) v->assign(m, 0.0);
}

// Called by readElements before it fills the fields from 8.DAT. Areas and normals stay 0 until
// readElementOptics brings them from 6.DAT, and the inner nodes until BOKEEP numbers them.
void Elements::resize(int n) {
    nelem = n;
    const auto m = static_cast<std::size_t>(n + 1);
    for (auto* v : {&etype, &wallno, &hasmi}) v->assign(m, 0);
    for (auto* v : {&eu, &ewidth, &eheight, &etilt, &leak, &form, &sill, &earea}) v->assign(m, 0.0);
    ecorner.assign(m, {});
    enorm.assign(m, {});
    wnode.assign(m, {});
}

// readElements defines a window in the library for exactly these kinds. The gains code tests this
// before it asks the library for an element, so a new glazed kind has to be added here to get
// both.
bool isGlazed(int etype) {
    return etype == 2 || etype == 3 || etype == 4 || etype == 6;
}

namespace {

// Records 10 and 11 of DAT4.DAT from IN: the internal-load switch and the
// heat exchanger into OPT, then the internal-load file of RUN's case opened
// into LOADS when the loads come from it.
void readLoadsAndExchanger(zc::RecordReader& in, const zc::ChainRun& run, RunOptions& opt,
                           std::optional<zc::RecordReader>& loads) {
    in.list() >> opt.ildflag >> opt.hxflag >> opt.hxeff >> opt.bypass;
    if (opt.hxflag != 0) opt.hxflag = 1;
    // The name is read even when no load file is used, because the record is there either way and
    // the schedules are read from the place after it.
    opt.ildfile = platform::trimBlanks(in.nextRecord());
    if (opt.ildflag >= 1) {
        std::filesystem::path p(opt.ildfile);
        // A relative name is looked up through the case path, an absolute one in its own folder.
        std::filesystem::path file =
            p.is_absolute() ? platform::resolveFile(p.parent_path(), p.filename().string())
                            : run.casePath(opt.ildfile);
        // With an error code the test returns false for a path that cannot be examined, where the
        // form without one would throw.
        std::error_code ec;
        if (opt.ildfile.empty() || !std::filesystem::is_regular_file(file, ec))
            throw zc::CalcError(kLoadFileError,
                                "The internal-load file " + opt.ildfile + " does not exist");
        try {
            loads.emplace(zc::RecordReader::fromFile(file.string()));
        } catch (const zc::FormatError&) {
            throw zc::CalcError(kLoadFileError,
                                "The internal-load file " + opt.ildfile + " cannot be read");
        }
    }
}

// The volumes of 6.DAT and their fluids into ZN, and the advection pairs of
// the openings between them into ADV.
void readFluidsAndOpenings(const zc::Dat6& d6, Zones& zn, Advection& adv) {
    // The volume count comes from the fluid list; nzone1, one higher, stands for the outdoors.
    // readSides and the pair numbering need these counts, so this runs before them.
    const int nz = static_cast<int>(d6.fluid.size());
    zn.nzone = nz;
    zn.nzone1 = nz + 1;
    for (int z = 1; z <= nz; ++z)
        zn.fluid[static_cast<std::size_t>(z)] = d6.fluid[static_cast<std::size_t>(z - 1)];
    adv = Advection{};
    if (nz >= 2) {
        std::size_t k = 0;
        double sum = 0;
        // k walks the file's pairs in step with the two loops: for three volumes 1-2, 1-3, 2-3.
        for (int i = 1; i < nz; ++i)
            for (int j = i + 1; j <= nz; ++j, ++k) {
                const auto u = static_cast<std::size_t>(pairOf(i, j, zn.nzone1));
                const auto [a, b] = d6.zonePairs[k];
                // The pair holds the height first and the area second. A negative height is raised
                // to 0 and gives no advection.
                adv.advh[u] = openingConductance(b, std::max(0.0, double(a)));
                // Marks a conductance taken from 6.DAT, which ADV10 leaves standing while the
                // reference heights differ.
                if (adv.advh[u] > 0.001) adv.advset[u] = 1.0;
                // Whole parts are summed, so the flag needs at least one pair of 1 or more: two
                // pairs of 0.6 leave it at 0.
                sum += std::trunc(adv.advh[u]);
            }
        adv.advflag = sum >= 1.0 ? 1 : 0;
    }
}

// The wall types of 8.DAT (1-based), checked as the wall-response program
// makes them.
std::vector<Wall> readWallTypes(const zc::Dat8& d8) {
    if (d8.walls.size() > static_cast<std::size_t>(kMaxWalls))
        badInput("8.DAT holds " + s(static_cast<int>(d8.walls.size())) +
                 " wall types; the limit is " + s(kMaxWalls));
    // Place 0 stays an empty wall, so that an element's wallno indexes the vector directly.
    std::vector<Wall> types(d8.walls.size() + 1, Wall{});
    for (std::size_t w = 0; w < d8.walls.size(); ++w) {
        const zc::Dat8Wall& dw = d8.walls[w];
        Wall& wl = types[w + 1];
        const int n = dw.order;
        wl.order = n;
        // Tested before the conversion below, where a negative order would turn into a huge size.
        if (n < 0 || n > kMaxOrder)
            badInput("8.DAT: wall type " + s(static_cast<int>(w + 1)) + " has the order " + s(n) +
                     "; 0 to " + s(kMaxOrder) + " are allowed");
        const auto un = static_cast<std::size_t>(n);
        // Conductances use places 1 to n + 1 and the other tables 1 to n, with place 0 unused in
        // each.
        wl.wa1.assign(un + 2, 0.0);
        wl.wa2.assign(un + 1, 0.0);
        wl.wa3.assign(un + 1, std::vector<double>(un + 1, 0.0));
        wl.wb1.assign(un + 1, {});
        wl.wb2.assign(un + 1, {});
        for (std::size_t i = 0; i <= un && n > 0; ++i) wl.wa1[i + 1] = dw.wa1[i];
        for (std::size_t i = 0; i < un; ++i) {
            wl.wa2[i + 1] = dw.wa2[i];
            // The file stores the matrix row after row, counted from 0. For order 3, i = 1 and j =
            // 2 reads entry 5 into wa3[2][3].
            for (std::size_t j = 0; j < un; ++j) wl.wa3[i + 1][j + 1] = dw.wa3[i * un + j];
            for (std::size_t c = 0; c < 2; ++c) {
                // Two values per node: i = 1 and c = 0 reads entry 2 into wb1[2][1].
                wl.wb1[i + 1][c + 1] = dw.wb1[i * 2 + c];
                wl.wb2[i + 1][c + 1] = dw.wb2[i * 2 + c];
            }
        }
        checkWall(wl, static_cast<int>(w + 1));
    }
    return types;
}

// The sides of 6.DAT into SF: the volume of ZN each faces and its place
// there.
void readSides(const zc::Dat6& d6, const Zones& zn, Surfaces& sf) {
    const int nz = zn.nzone;
    const int nsurf = static_cast<int>(d6.szone.size());
    // Each element owns two neighbouring sides, hence the even count; readElements takes half of
    // it as the number of elements.
    if (nsurf > kMaxSurfaces || nsurf % 2 != 0)
        badInput("6.DAT holds " + s(nsurf) + " surfaces; an even number up to " + s(kMaxSurfaces) +
                 " is allowed");
    sf.resize(nsurf);
    for (int k = 1; k <= nsurf; ++k) {
        sf.szone[static_cast<std::size_t>(k)] = d6.szone[static_cast<std::size_t>(k - 1)];
        sf.slocal[static_cast<std::size_t>(k)] = d6.slocal[static_cast<std::size_t>(k - 1)];
        const int z = sf.szone[static_cast<std::size_t>(k)];
        // -1 is the ground and 0 the outdoors. Later code indexes the zone tables with any number
        // above 0, so the upper bound has to be kept here.
        if (z < -1 || z > nz)
            badInput("6.DAT: surface " + s(k) + " faces volume " + s(z) +
                     "; the case has volumes 1 to " + s(nz));
    }
}

// The elements of 8.DAT, one per pair of SF's sides, into EL, a massive
// one's wall among the types of WALLS; the windows of the case from the
// window library of RUN's project into WINLIB (WINLIBREAD once it is read).
void readElements(const zc::Dat8& d8, const zc::ChainRun& run, const Surfaces& sf,
                  const Walls& walls, Elements& el, win::WinLib& winlib, bool& winlibRead) {
    const int nelem = sf.nsurf / 2;
    if (static_cast<int>(d8.elements.size()) != nelem)
        badInput("8.DAT holds " + s(static_cast<int>(d8.elements.size())) + " elements and 6.DAT " +
                 s(nelem));
    el.resize(nelem);
    // Set before the load and once more after it, so that both the load and the window definitions
    // below run with the bad-input code.
    winlib.errorCode = kBadInput;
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
        // The number is tested before it is used as an index, and walls.types must be filled
        // already. An order below 1 is refused because BOKEEP and KGEN take a massive element's
        // inner nodes from its chain.
        if (e.etype == 1 && (e.wallno < 1 || e.wallno > static_cast<int>(d8.walls.size()) ||
                             walls.types[static_cast<std::size_t>(e.wallno)].order < 1))
            badInput("8.DAT: element " + s(p) + " names wall type " + s(e.wallno) +
                     ", which is not a massive wall type of the file");
        if (isGlazed(e.etype)) {
            // The library is read at the first window only. A case without windows does not read
            // the file, and winlibRead stays as it was.
            if (!winlibRead) {
                win::XQVWDW(winlib, run.projectPath("wndw.lib"));
                winlib.errorCode = kBadInput;
                winlibRead = true;
            }
            win::XQVWDW_WDSPC(winlib, p, e.wintype, e.eheight, e.ewidth, e.etilt);
        }
    }
}

// The volumes of 6.DAT over the sides SF into ZN: their reference points and
// volumes, surface lists and radiation pairs, every side's neighbours in its
// volume, and the time step.
void readZoneSurfaces(const zc::Dat6& d6, const Surfaces& sf, Zones& zn) {
    const int nz = zn.nzone, nsurf = sf.nsurf;
    if (static_cast<int>(d6.zones.size()) != nz)
        badInput("6.DAT holds " + s(static_cast<int>(d6.zones.size())) + " volume sections for " +
                 s(nz) + " volumes");
    zn.dtstep = d6.dtstep;
    int listTotal = 0, pairs = 0;
    // Place 0 is a filler, so the first factor pushed below lands at 1.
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
            // The list and the side's own entry must agree, since zn.list leads from a volume to
            // its sides and slocal leads back to the place in the list. k is range-checked first
            // because the other tests index with it.
            const int k = dz.surfaces[static_cast<std::size_t>(j - 1)];
            if (k < 1 || k > nsurf || sf.szone[static_cast<std::size_t>(k)] != z ||
                sf.slocal[static_cast<std::size_t>(k)] != j)
                badInput("6.DAT: surface " + s(k) + " in place " + s(j) + " of volume " + s(z) +
                         " does not face that volume in that place");
        }
        // Each pair counts once, a side with itself included: 6 surfaces make 21. Volumes with 6
        // and 4 surfaces get the offsets 0 and 21, and the closing offset is 31.
        pairs += n * (n + 1) / 2;
        if (pairs > kMaxRadPairs)
            badInput("6.DAT holds more than " + s(kMaxRadPairs) + " radiation pairs");
        for (const auto& [a, b] : dz.radf) {
            zn.radf1.push_back(a);
            zn.radf2.push_back(b);
        }
        zn.radoff[uz + 1] = pairs;
    }
    // The opposite check: a side that names a volume must have a place within that volume's list.
    // Sides outdoors or toward the ground are left out.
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
        // Both orders of a pair are entered and a side's pair with itself is left out, so in a
        // volume with n sides each one gets n - 1 neighbours.
        for (std::size_t a = 0; a < list.size(); ++a)
            for (std::size_t b = 0; b < list.size(); ++b)
                if (a != b)
                    zn.neighbours[ix(list[a])].push_back(
                        {zn.pairIndex(z, static_cast<int>(a + 1), static_cast<int>(b + 1)),
                         list[b]});
    }
}

// The elements' areas and normals of 6.DAT into EL, and the optics of their
// sides by their kinds into SF.
void readElementOptics(const zc::Dat6& d6, Elements& el, Surfaces& sf) {
    const int nelem = el.nelem;
    for (int p = 1; p <= nelem; ++p) {
        const zc::Dat6Element& de = d6.elements[static_cast<std::size_t>(p - 1)];
        const auto up = static_cast<std::size_t>(p);
        const auto k1 = static_cast<std::size_t>(2 * p - 1), k2 = static_cast<std::size_t>(2 * p);
        el.earea[up] = de.area;
        for (int c = 0; c < 3; ++c) el.enorm[up][static_cast<std::size_t>(c + 1)] = de.normal[c];
        // Half of 1 plus the third component of the normal: a flat roof with 1 gets the whole sky,
        // a wall with 0 gets 0.5 and a face looking down with -1 gets 0.
        sf.fsky[k1] = (1.0 + el.enorm[up][3]) / 2.0;
        sf.fsky[k2] = 0.0;
        const int t = el.etype[up];
        const std::vector<float>& v = de.props;
        // The order of the values depends on the kind. Here each property comes as front and back,
        // eight values in all; the other kinds list emittance and absorptance of the front and
        // then of the back. readElements must have set etype before this.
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

}  // namespace

// Does nothing without a comfort file. It needs the optics from readElementOptics. Records come
// out in element order, front before back, and an element with both sides in the comfort zone
// gives two.
void writeComfortSurfaces(const Surfaces& sf, const Elements& el, ComfortBase& comfort) {
    if (!comfort.file) return;
    for (int p = 1; p <= el.nelem; ++p)
        for (int k : {2 * p - 1, 2 * p}) {
            const auto uk = static_cast<std::size_t>(k);
            if (sf.szone[uk] != comfort.zone) continue;
            const int other = zc::NEXTIND(k);
            comfort.file->write(zc::zqv1SurfaceRecord(
                {sf.slocal[uk], p, k, el.etype[static_cast<std::size_t>(p)], sf.szone[uk],
                 sf.szone[static_cast<std::size_t>(other)], sf.semis[uk], sf.sabs[uk]}));
        }
}

void INDAT2(const zc::ChainRun& run, zc::RecordReader& in, zc::Listing& lis, RunOptions& opt,
            std::optional<zc::RecordReader>& loads, zc::Schedules& sched, Zones& zn, Advection& adv,
            Walls& walls, Surfaces& sf, Elements& el, win::WinLib& winlib, bool& winlibRead) {
    zc::Dat6 d6;
    zc::Dat8 d8;
    try {
        d6 = zc::readDat6(run.casePath("6.DAT"));
        d8 = zc::readDat8(run.casePath("8.DAT"));
    } catch (const zc::FormatError& e) {
        badInput(e.what());
    }
    const int nz = static_cast<int>(d6.fluid.size());
    if (nz < 1 || nz > kMaxZones)
        badInput("6.DAT holds " + s(nz) + " volumes; 1 to " + s(kMaxZones) + " are allowed");
    // The next records of DAT4.DAT come in this order, the loads and the exchanger first and then
    // the schedules, and both calls move the same reader.
    readLoadsAndExchanger(in, run, opt, loads);
    const std::string schedErr = zc::HC_INF_INTL_read(sched, nz, in);
    if (!schedErr.empty()) badInput(schedErr);
    readFluidsAndOpenings(d6, zn, adv);
    // The steps from here on build on each other: elements look up their wall types, the zone
    // lists are compared with the sides, the optics depend on the element kinds, and ADV10 needs
    // areas, reference heights and the advection pairs.
    walls.types = readWallTypes(d8);
    readSides(d6, zn, sf);
    readElements(d8, run, sf, walls, el, winlib, winlibRead);
    readZoneSurfaces(d6, sf, zn);
    readElementOptics(d6, el, sf);
    ADV10(zn, el, sf, lis, adv);
}

// Handles elements of type 10 between two different volumes, using the element's area and the
// difference between the volumes' reference heights.
void ADV10(const Zones& zn, const Elements& el, const Surfaces& sf, zc::Listing& lis,
           Advection& adv) {
    for (int p = 1; p <= el.nelem; ++p) {
        if (el.etype[static_cast<std::size_t>(p)] != 10) continue;
        const int z1 = sf.szone[static_cast<std::size_t>(2 * p - 1)],
                  z2 = sf.szone[static_cast<std::size_t>(2 * p)];
        if (z1 < 1 || z2 < 1 || z1 == z2) continue;
        const double m = std::abs(zn.zref[static_cast<std::size_t>(z1)][3] -
                                  zn.zref[static_cast<std::size_t>(z2)][3]);
        const auto u = static_cast<std::size_t>(pairOf(z1, z2, zn.nzone1));
        // A pair that already has a value from 6.DAT keeps it unless the heights are practically
        // equal. In that case, or when the pair has no such value, the conductance is computed
        // from the element.
        if (m <= 0.0001 || adv.advset[u] != 1.0) {
            adv.advh[u] = openingConductance(el.earea[static_cast<std::size_t>(p)], m);
            adv.advset[u] = 0.0;
            // May count past 1 inside the loop; the last step cuts it back, since NIVEL compares
            // the flag with 1.
            adv.advflag += 1;
            lis.lines(zc::fmt(
                "(1X,'I',I3,' IVOL(',I3,')=',I1,' IVOL(',I3,')=',I1,' ADV(',I2,')=',F10.3)", p,
                2 * p, z2, 2 * p - 1, z1, static_cast<int>(u), adv.advh[u] * kWattPerBtuh));
        }
    }
    adv.advflag = std::min(adv.advflag, 1);
}

// Numbers the nodes: the volumes first, then for each element its front side, the inner nodes of a
// massive wall, and its back side. With 3 volumes and a massive first element of order 2, the
// front is 4, the inner nodes are 5 and 6 and the back is 7; a second element that is not massive
// gets 8 and 9. Elements of type 0 take no numbers.
int BOKEEP(const Zones& zn, const Walls& walls, Elements& el, Surfaces& sf, Network& net) {
    int n = zn.nzone;
    for (int p = 1; p <= el.nelem; ++p) {
        const auto up = static_cast<std::size_t>(p);
        const int t = el.etype[up];
        if (t == 0) continue;
        sf.snode[static_cast<std::size_t>(2 * p - 1)] = ++n;
        if (t == 1) {
            const int order = walls.types[static_cast<std::size_t>(el.wallno[up])].order;
            for (int k = 1; k <= order; ++k) el.wnode[up][static_cast<std::size_t>(k)] = ++n;
        }
        sf.snode[static_cast<std::size_t>(2 * p)] = ++n;
    }
    net.nnode = n;
    net.nnode2 = n + 2;
    // Tested before the vectors are sized. Their one extra place is for index 0, which stays
    // unused.
    if (net.nnode2 > kMaxNodes)
        badInput("The case needs " + s(net.nnode2) + " network nodes; the limit is " +
                 s(kMaxNodes));
    const auto m = static_cast<std::size_t>(net.nnode2 + 1);
    for (auto* v : {&net.tnode, &net.tb, &net.ta, &net.tprev, &net.src, &net.ratio})
        v->assign(m, 0.0);
    net.resizeSides(sf.nsurf);
    // One value per radiation pair, so readZoneSurfaces must have filled radf1 by now.
    net.gr.assign(zn.radf1.size(), 0.0);
    return net.nnode2;
}

namespace {

// The furniture of air volume Z from IN into FURN, listed in LIS; its
// volume in ZN must hold it.
void readFurniture(zc::RecordReader& in, const Zones& zn, int z, zc::Listing& lis,
                   Furniture& furn) {
    const auto uz = static_cast<std::size_t>(z);
    const double presence = fixedReal(in, "(F10.2)");
    // Below 0.5 the ratio and mass records are not read, and surfmass keeps the 0 that INDATA gave
    // it.
    if (!(presence >= 0.5)) return;
    // The surface ratio comes before the mass in the file. Both are listed in SI units first and
    // converted only afterwards.
    double ratio = fixedReal(in, "(F12.6)");
    double mass = fixedReal(in, "(F10.2)");
    lis.lines(
        zc::fmt("(/,/,7X,'VOLUME',I2,' HAS ',F10.0,A5,'OF FURNITURE',', WITH "
                "SURF/MASS= ',F12.6,A7)",
                z, mass, std::string(" KGS "), ratio, std::string(" SQM/KG")));
    mass *= 2.205;    // kg to lb
    ratio *= 4.8816;  // m2/kg to ft2/lb
    // The mass is a divisor just below, so 0 has to stop here. For 100 kg the mass is 220.5 lb and
    // furnc becomes 1 / 132.3, about 0.00756.
    if (!(mass > 0) || !(ratio > 0))
        badInput("DAT4.DAT: the furniture of volume " + s(z) + " has no mass or no surface");
    furn.surfmass[uz] = ratio;
    furn.furnc[uz] = 1.0 / (0.6 * mass);
    const double m = 26.0 * ratio;
    const double o = m / 6.0;
    double r = 0, t = 1;
    // The two forms meet at o = 1, where m is 6 and both give r = 1. A converted ratio of 0.1 has
    // m = 2.6 and r = 0.15; a ratio of 0.05 would give r = -0.175 and is raised to 0.1, which
    // keeps x above 0.
    if (o >= 1.0) {
        r = 1.5 * o - 0.5 / o;
        t = o;
    } else {
        r = 0.25 * (m - 2.0);
        if (r <= 0) r = 0.1;
        t = 1.0;
    }
    const double x = r * mass / 26.0;
    furn.furng[uz] =
        0.0147 * 0.664 * 0.89628094 * x * std::sqrt((2.0 / t + 2.0) * 0.076 / 123600.0);
    if (!(zn.zvol[uz] > 0)) {
        lis.lines(
            zc::fmt("(20X,'----- STOP 601 -----',/,/,2X,'THE VOLUME OF FURN','ITURE IN "
                    "SPACE ',I1,"
                    "' IS GREATER THAN THE',/,2X,'VOLUME OF THAT SPACE')",
                    z));
        throw zc::FatalError("STOP 601");
    }
}

// The fan capacities from volume Z, filled with FLUID, to every later space
// of ZN and the outdoors, from IN into FANS.fancap (ft3/h), listed in LIS.
void readFans(zc::RecordReader& in, const Zones& zn, int z, int fluid, zc::Listing& lis,
              Fans& fans) {
    const int mode = wholePart(fixedReal(in, "(F10.2)"));
    lis.lines(zc::fmt("(/,1X)"));
    // Each pair is read once, with its lower-numbered volume. In a case of three volumes, volume 1
    // goes through 2, 3 and 4, the last being the outdoors.
    for (int i = z + 1; i <= zn.nzone1; ++i) {
        // Mode 1 reads no capacity records and gives each pair 500 cfm, stored as 30000 ft3/h. Any
        // other mode reads one record per pair.
        double cap = 500.0 * kLitrePerCfm;
        if (mode != 1) cap = fixedReal(in, "(F10.2)");
        if (fluid == 3 && i == zn.nzone1) {
            lis.lines(
                zc::fmt("(5X,'The fan connecting the rockbed (space',I3,') and the outside "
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
        // Turns litres per second into cubic feet per hour. The sign is kept, positive for flow
        // into z, and INTCND later turns it into a direction.
        fans.fancap[static_cast<std::size_t>(pairOf(z, i, zn.nzone1))] = cap / kLitrePerCfm * 60.0;
    }
}

// OPTION: the options of volume Z of ZN filled with FLUID from IN, listed in
// LIS: an air volume's furniture into FURN, the fans of every volume but a
// water one into FANS.
void OPTION(zc::RecordReader& in, const Zones& zn, int z, int fluid, zc::Listing& lis,
            Furniture& furn, Fans& fans) {
    // An air volume's furniture records stand before its fan records, so the two calls may not
    // change places. For a water volume nothing is read.
    if (fluid == 1) readFurniture(in, zn, z, lis, furn);
    if (fluid != 2) readFans(in, zn, z, fluid, lis, fans);
}

// The movable insulation of EL's elements from IN into MI (the defaults
// where it gives none), the windows' curtains passed on to WINLIB, listed in
// LIS.
void readMovableInsulation(zc::RecordReader& in, const Elements& el, zc::Listing& lis,
                           MovableInsulation& mi, win::WinLib& winlib) {
    const int ne = el.nelem;
    const auto m = static_cast<std::size_t>(ne + 1);
    // The defaults go to all elements, insulated or not, because layOut in the gains code reads
    // miemis and mitrans for every element that has sides there.
    mi.miemis.assign(m, 0.3);
    mi.mitrans.assign(m, 0.0);
    mi.mires.assign(m, 2.0);
    // Kept as the reciprocal of mires, here 1 / 2.0. KGEN works from this value, so a change to
    // one must be made to both.
    mi.micond.assign(m, 0.5);
    int count = 0;
    for (int p = 1; p <= ne; ++p) count += el.hasmi[static_cast<std::size_t>(p)] == 1 ? 1 : 0;
    lis.lines(zc::fmt("(/,5X,'There are ',I3,' walls with',1X,'moveable insulation')", count));
    // Returns before the mode record, which is read only if at least one element has insulation.
    if (count == 0) return;
    const int mode = wholePart(fixedReal(in, "(F10.2)"));
    const std::string unit = " (SQM DC)/WATT   ";
    // The conditions are negated so that a value that is not a number is refused too. A resistance
    // of 0 must not pass, as its reciprocal is taken afterwards.
    auto checkSet = [&](double e, double r, double t, const std::string& what) {
        if (!(e >= 0 && e <= 1) || !(t >= 0 && t <= 1) || !(r > 0))
            badInput("DAT4.DAT: the movable insulation " + what +
                     " needs an emissivity and a transmission in 0 to 1 and a resistance above 0");
    };
    // To be called after the element's values are stored, since it sends them on from mi. Elements
    // that are not both glazed and insulated are passed over.
    auto passWindow = [&](int p) {
        const auto up = static_cast<std::size_t>(p);
        if (isGlazed(el.etype[up]) && el.hasmi[up] == 1)
            win::XQVWDW_MISPC(winlib, p, 2, mi.micond[up], mi.mitrans[up], mi.miemis[up],
                              mi.miemis[up], 0.87, 0.87);
    };
    if (mode == 1) {
        lis.lines(zc::fmt(
            "(5X,'The default values assigned to the ','moveable insulation/curtain are',/,3X,"
            "'emissivity=',F6.3,/,1X,'  transmission=',F6.3,/,1X,'  thermal "
            "resistance=',F6.2,A17)",
            0.300, 0.000, 2.0 * kResistanceSi, unit));
    } else if (mode == 0) {
        double e = 0, r = 0, t = 0;
        in.list() >> e >> r >> t;
        checkSet(e, r, t, "of all curtains");
        // Emissivity and transmission together may not exceed 1, or the reflected rest would fall
        // below 0: 0.4 and 0.8 become 0.4 and 0.6.
        if (e + t >= 1.0) t = 1.0 - e;
        for (int p = 1; p <= ne; ++p) {
            const auto up = static_cast<std::size_t>(p);
            mi.miemis[up] = e;
            mi.mitrans[up] = t;
            // From SI units to h ft2 F/Btu, the unit in which KGEN adds the resistance to the
            // wall's own.
            mi.mires[up] = r / kResistanceSi;
            mi.micond[up] = 1.0 / mi.mires[up];
            passWindow(p);
        }
        lis.lines(
            zc::fmt("(5X,'All moveable insulation/curtain is assigned values',/,7X,'of "
                    "emissivity=',F6.3,"
                    "', transmission=',F6.3,/,7X,'and thermal resistance= ',F6.2,A17)",
                    e, t, r, unit));
    } else {
        // Any other mode has one record for each insulated element, in ascending element order.
        // Elements without insulation are skipped before the read, so that records and elements
        // stay matched.
        for (int p = 1; p <= ne; ++p) {
            const auto up = static_cast<std::size_t>(p);
            if (el.hasmi[up] != 1) continue;
            double e = 0, r = 0, t = 0;
            in.list() >> e >> r >> t;
            checkSet(e, r, t, "of element " + s(p));
            mi.miemis[up] = e;
            mi.mitrans[up] = t;
            lis.lines(
                zc::fmt("(5X,'The moveable insulation/curtain for wall ',I2,' has been "
                        "assigned the values ',/,5X,"
                        "'emissivity=',F6.3,/,'     transmission=',F6.3,/,5X,'thermal "
                        "resistance=',F6.2,A17)",
                        p, e, t, r, unit));
            mi.mires[up] = r / kResistanceSi;
            mi.micond[up] = 1.0 / mi.mires[up];
            passWindow(p);
        }
    }
}

}  // namespace

void INDATA(zc::RecordReader& in, const GeneralParameters& gen, const RunOptions& opt,
            const zc::Schedules& sched, const Zones& zn, const Elements& el, const Advection& adv,
            zc::Listing& lis, Furniture& furn, Fans& fans, MovableInsulation& mi,
            win::WinLib& winlib, Solution& sol) {
    int rocks = 0;
    furn.surfmass.fill(0.0);
    // DAT4.DAT holds the options of the volumes in ascending order, so the loop must call OPTION
    // for each one in turn.
    for (int z = 1; z <= zn.nzone; ++z) {
        const int fluid = zn.fluid[static_cast<std::size_t>(z)];
        if (fluid == 2) {
            lis.lines(zc::fmt("(/,5X,'Space',I2,' - is filled with water')", z));
        } else if (fluid == 3) {
            lis.lines(zc::fmt("(/,5X,'Space',I2,' - is filled with rocks')", z));
            ++rocks;
        } else {
            lis.lines(zc::fmt("(/,5X,'Space',I2,/,6X,'is filled with air')", z));
        }
        if (opt.ildflag >= 1)
            lis.lines(zc::fmt("(/,6X,'Internal loads read from file : ',A)", opt.ildfile));
        lis.lines(zc::CHECK_HC_INF_INTL(sched, zn.nzone, z));
        lis.line(" ");
        OPTION(in, zn, z, fluid, lis, furn, fans);
    }
    // After the last volume's options.
    readMovableInsulation(in, el, lis, mi, winlib);
    lis.line(" ");
    if (opt.hxflag != 0) {
        lis.lines(zc::fmt("(5X,A)", std::string("Heat exchanger")));
        lis.lines(zc::fmt("(5X,A,I3,A)", std::string(" Efficiency "), opt.hxeff, std::string("%")));
        if (opt.bypass != 0) lis.lines(zc::fmt("(5X,A)", std::string(" Bypass")));
    } else {
        lis.lines(zc::fmt("(5X,A)", std::string("No heat exchanger")));
    }
    // NIVEL compares the flag with 1, so two rock beds must still give 1. It has to be set before
    // that call; advflag, the other value NIVEL looks at, comes from INDAT2.
    furn.rockflag = std::min(rocks, 1);
    NIVEL(gen, adv, furn, 1, 24, sol);
}

// A phase other than 2 chooses the solution mode and starts at level 3; phase 2 adjusts the level
// during the iteration and leaves the mode alone. A soltype other than 2 or 4 keeps whatever mode
// sol already holds.
void NIVEL(const GeneralParameters& gen, const Advection& adv, const Furniture& furn, int phase,
           int its, Solution& sol) {
    sol.tolt = 0.25;
    sol.tolr = 1e-5;
    if (phase != 2) {
        if (gen.soltype == 2)
            sol.solmode = (adv.advflag == 1 || furn.rockflag == 1) ? 3 : 2;
        else if (gen.soltype == 4)
            sol.solmode = 4;
        sol.sollevel = 3;
        return;
    }
    // From step 4 on, mode 3 drops to level 2, and the others run at the level of their own
    // number, mode 2 at 2 and mode 4 at 4.
    if (its > 3) sol.sollevel = sol.solmode == 3 ? 2 : sol.solmode;
    // Comes after the drop above, so for mode 2 level 3 wins here however many steps were done,
    // while mode 3 stays at level 2. tolt tightens from 0.25 to 0.01.
    if (sol.iprday) {
        sol.tolt = 0.01;
        if (sol.solmode < 3) sol.sollevel = 3;
    }
}

void INTCND(const Zones& zn, const Surfaces& sf, zc::Listing& lis, Fans& fans, Network& net,
            Hour& hr, TimeLoop& tm, ZoneState& zs, Gains& gains, Tables& tab) {
    const int ns = sf.nsurf;
    for (auto* v : {&tab.qrad4, &tab.qsabs, &tab.qrtot, &tab.qconv, &tab.qcond})
        v->assign(static_cast<std::size_t>(ns + 1), 0.0);
    gains.resizeSides(ns);
    fans.fanflow = {};
    // Nodes, volumes and outdoors all start at 68 F (20 C), so no temperature difference drives
    // heat at the start. BOKEEP must have sized the node vectors.
    for (int k = 1; k <= net.nnode2; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        net.tnode[uk] = net.tprev[uk] = net.tb[uk] = net.ta[uk] = 68.0;
        net.src[uk] = 1.0;
    }
    hr.tout = 68.0;
    hr.mistate = 2;  // the movable insulation in place
    tm.outmean = 68.0;
    for (int z = 1; z <= zn.nzone; ++z) {
        const auto uz = static_cast<std::size_t>(z);
        zs.xeq[uz] = zs.xeqold[uz] = zs.tfurn[uz] = zs.tfurnold[uz] = zs.xfree[uz] = 68.0;
        zs.qheat[uz] = zs.qcool[uz] = 0.0;
    }
    const int n1 = zn.nzone1;
    // The outdoors, nzone1, is not a volume with a fluid, so the bound is tested first.
    auto rocks = [&](int z) { return z <= zn.nzone && zn.fluid[static_cast<std::size_t>(z)] == 3; };
    for (int z = 1; z <= zn.nzone; ++z)
        for (int i = z + 1; i <= n1; ++i) {
            // A reference, since the branches below also make the stored capacity 0 or more; from
            // then on only fanflow holds the direction.
            double& cap = fans.fancap[static_cast<std::size_t>(pairOf(z, i, n1))];
            if (i <= zn.nzone && (rocks(z) || rocks(i))) {
                // A rock bed's fan circulates the other volume's air through
                // the store and back, whichever way it is given.
                cap = std::abs(cap);
                fans.fanflow[static_cast<std::size_t>(z)][static_cast<std::size_t>(i)] = cap;
                fans.fanflow[static_cast<std::size_t>(i)][static_cast<std::size_t>(z)] = cap;
            } else if (cap >= 0) {
                // The first index is the receiving space. With two volumes, a capacity of 120
                // between volume 1 and the outdoors (3) becomes fanflow[1][3] = 120, and -120
                // becomes fanflow[3][1] = 120.
                fans.fanflow[static_cast<std::size_t>(z)][static_cast<std::size_t>(i)] = cap;
            } else {
                fans.fanflow[static_cast<std::size_t>(i)][static_cast<std::size_t>(z)] = -cap;
                cap = -cap;
            }
        }
    // The air flows between the spaces start as those of the fans alone, copied once all pairs
    // have their direction.
    zs.flowm = fans.fanflow;
    FanImbalance bad;
    if (CHKFAN(zn, fans, lis, &bad) != 0) {
        // The listing keeps the check's own lines; the user is told the space
        // and both sums in l/s, in the listing, on standard error and in the
        // status file.
        const auto litres = [](double ft3h) {
            // Dividing by 60 gives cfm, so 30000 ft3/h is 500 cfm before the change to l/s.
            return platform::fixedText(ft3h * kLitrePerCfm / 60.0, 2);
        };
        const std::string space = bad.space == zn.nzone1 ? std::string("the outdoors")
                                                         : "volume " + std::to_string(bad.space);
        const std::string why = "The fan flows of " + space + " do not balance: " + litres(bad.in) +
                                " l/s flow in and " + litres(bad.out) +
                                " l/s flow out. Balance them in the forced ventilation of the case";
        lis.line(" ");
        throw zc::FatalError(" " + why + "\n ** Program QV Stops ... ", why);
    }
}

// A space's row holds what flows in and its column what flows out, and the outdoors is checked
// like a volume. The check ends at the first space whose sums differ by more than 0.5 ft3/h and
// returns 1, filling found if one is given; 0 means that all spaces balance.
int CHKFAN(const Zones& zn, const Fans& fans, zc::Listing& lis, FanImbalance* found) {
    const int n1 = zn.nzone1;
    for (int k = 1; k <= n1; ++k) {
        double in = 0, out = 0;
        for (int j = 1; j <= n1; ++j) {
            in += fans.fanflow[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
            out += fans.fanflow[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        }
        if (std::abs(in - out) > 0.5) {
            lis.line(" ");
            lis.line(" ** Error in inputdata for fancapacities ! ");
            lis.line(" " + std::string("   ii, sum1, sum2 ") + zc::listRecord({k, in, out}));
            lis.line(" ");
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
    // Needs an order of at least 1 and conductances above 0, which readElements and checkWall have
    // tested for the wall of a massive element.
    const int n = w.order;
    zc::walls::NodeChain chain;
    for (int j = 1; j <= n + 1; ++j) chain.wa1.push_back(w.wa1[static_cast<std::size_t>(j)]);
    for (int j = 1; j <= n; ++j) chain.wa2.push_back(w.wa2[static_cast<std::size_t>(j)]);
    // Resistances in series add up: f = 2 in front of a conductance of 0.5 gives 1 / (2 + 2) =
    // 0.25. The step matrices depend on the whole chain, so changing wa1 alone would leave the
    // inner nodes out of step with the surface.
    chain.wa1[0] = 1.0 / (f + 1.0 / chain.wa1[0]);
    const zc::walls::StepMatrices st = zc::walls::PMATRX(chain);
    // The copy keeps the order and the capacities; only the first conductance and the step weights
    // are replaced.
    Wall out = w;
    out.wa1[1] = chain.wa1[0];
    // The matrices count from 0 and the wall's tables from 1, hence the shifted indices.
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

void KGEN(const Elements& el, const MovableInsulation& mi, Walls& walls, Network& net) {
    // Emptied on each call. Only massive elements with insulation get an entry below; the others
    // keep an empty wall.
    walls.insulated.assign(static_cast<std::size_t>(el.nelem + 1), Wall{});
    // ksurf[1] is the bare state and ksurf[2] the one with the movable insulation in place. For an
    // element without insulation f is 0 in both rounds and the two come out equal.
    for (int m = 1; m <= 2; ++m)
        for (int p = 1; p <= el.nelem; ++p) {
            const auto up = static_cast<std::size_t>(p);
            const auto k1 = static_cast<std::size_t>(2 * p - 1),
                       k2 = static_cast<std::size_t>(2 * p);
            const int t = el.etype[up];
            // An opening conducts nothing through its surfaces; its exchange is handled by the
            // advection pairs.
            if (t == 10) {
                net.ksurf[m][k1] = net.ksurf[m][k2] = 0.0;
                continue;
            }
            const double f = (m == 2 && el.hasmi[up] == 1) ? 1.0 / mi.micond[up] : 0.0;
            double h = 0, g = 0;
            if (t == 1) {
                // A massive element's surfaces join its first and last inner
                // nodes through the chain's end conductances, as uncapped as
                // the response of the nodes (INOD) takes them: a cap on one
                // side only would let the wall carry off more heat than its
                // surface gives it.
                const Wall& w = walls.types[static_cast<std::size_t>(el.wallno[up])];
                h = 1.0 / (f + 1.0 / w.wa1[1]);
                // The back end stays as it is, because the insulation sits on the front.
                g = w.wa1[static_cast<std::size_t>(w.order + 1)];
                // The inner nodes see the front surface through the
                // insulation too.
                if (f > 0) walls.insulated[up] = insulatedWall(w, f);
            } else {
                // A U-value of 0 means no conduction and must not reach the division. Otherwise
                // the insulation adds in series, with 100 as the ceiling: eu 0.5 with f 2 gives
                // 0.25, and eu 250 without insulation gives 100.
                h = g = el.eu[up] > 0 ? std::min(1.0 / (f + 1.0 / el.eu[up]), 100.0) : 0.0;
            }
            // Multiplied by the area, so ksurf is the conductance of the whole element and not per
            // area.
            net.ksurf[m][k1] = h * el.earea[up];
            net.ksurf[m][k2] = g * el.earea[up];
        }
}

}  // namespace zqv
