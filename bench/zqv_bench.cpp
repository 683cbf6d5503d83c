// The whole calculation chain over a year, on one core: preparation and the
// six programs on the example case and on a one-zone box (8 x 6 x 2.7 m with
// 12 m2 of south glazing and lightweight walls), and how the thermal
// program's time grows with the simulated hours. Run by hand:
//   build/release/bench/zqv_bench
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrograms[] = {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE};

double seconds(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double best(int runs, const std::function<void()>& body) {
    double t = 1e30;
    for (int i = 0; i < runs; ++i) t = std::min(t, seconds(body));
    return t;
}

bool runProgram(const char* exe, const fs::path& caseDir) {
    platform::RealProgramStarter starter;
    const auto outcome = starter.runAndWait(exe, {caseDir.string() + "/"}, caseDir);
    zomar::runner::RunStatus status;
    status.code = -1;
    zomar::runner::readRunStatus(caseDir, status);
    if (!outcome.ok() || status.code != 0) {
        std::fprintf(stderr, "%s failed on %s: %s\n", exe, caseDir.string().c_str(), outcome.message.c_str());
        return false;
    }
    return true;
}

struct Project {
    fs::path root, project, climate;
    Project() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("zqv-bench-" + std::to_string(rd()));
        project = root / "example";
        const fs::path source = fs::path(ZOMAR_SOURCE_DIR) / "examples";
        fs::create_directories(root);
        fs::copy(source / "ZOMARPROJ" / "example", project, fs::copy_options::recursive);
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
            fs::copy_file(source / "master" / lib, project / lib);
        climate = root / "QuorlinW(QL).cli";
        fs::copy_file(fs::path(ZOMAR_BINARY_DIR) / "examples" / "quorlin.cli", climate);
        // A lightweight wall: plywood, mineral wool, gypsum board.
        auto walls = platform::readLines(project / "WALLS.LIB");
        walls.insert(walls.end(), {"6\tLight wall", "\t9\t12", "\t6\t150", "\t8\t13"});
        platform::writeLinesAtomic(project / "WALLS.LIB", walls);
        std::string problem;
        if (!zomar::runner::createWindowLibrary(project, problem)) std::fprintf(stderr, "%s\n", problem.c_str());
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A case of the project: a copy of the example's inputs, with the
    // elements of ELEMENTS (SURFACE.INP records) when given.
    fs::path makeCase(const std::string& name, const std::vector<std::string>& elements) {
        const fs::path dir = project / name;
        if (name == "case1") return dir;
        fs::copy(project / "case1", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        if (!elements.empty()) {
            platform::writeLinesAtomic(dir / "SURFACE.INP", elements);
            platform::writeLinesAtomic(dir / "FLUIDS.INP", {"1\t1"});
            platform::writeLinesAtomic(dir / "ADVCONN.INP", {});
            platform::writeLinesAtomic(dir / "FORCEVEN.INP", {"0\t1\t0"});
        }
        return dir;
    }

    void prepare(const fs::path& dir) {
        zomar::runner::prepareCase({project, dir, "Bench", "2"});
        auto dat4 = platform::readLines(dir / "DAT4.DAT");
        dat4[1] = climate.string();
        platform::writeLinesAtomic(dir / "DAT4.DAT", dat4);
        zomar::runner::resetRunStatus(dir);
    }

    bool programs(const fs::path& dir) {
        zomar::runner::resetRunStatus(dir);
        for (const char* exe : kPrograms)
            if (!runProgram(exe, dir)) return false;
        return true;
    }
};

// One element record of SURFACE.INP: the name, then 29 fields each on a
// line of its own after a TAB.
std::vector<std::string> element(const std::string& name, const std::vector<std::string>& fields) {
    std::vector<std::string> out = {name};
    for (int i = 0; i < 29; ++i) out.push_back("\t" + (i < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(i)] : ""));
    return out;
}

// A box of 8 m (south facade) x 6 m x 2.7 m with a south window of 6 m x 2 m.
std::vector<std::string> boxElements() {
    std::vector<std::string> all;
    auto add = [&](const std::vector<std::string>& e) { all.insert(all.end(), e.begin(), e.end()); };
    // shape, zenith, azimuth, x, y, z, front, back, A..F, wall, abs f, abs b, emis f, emis b,
    // window type, curtain, hole wall, hole abs f, abs b, emis f, emis b, hole window type, hole curtain, leakage
    add(element("South", {"2", "90", "0", "6", "0", "0", "0", "1", "8", "2.7", "0.4", "1", "2.4", "7", "6", "70", "40",
                          "90", "90", "", "", "", "", "", "", "", "2", "", "0.5"}));
    add(element("North", {"0", "90", "180", "0", "8", "0", "0", "1", "8", "2.7", "", "", "", "", "6", "70", "40", "90", "90",
                          "", "", "", "", "", "", "", "", "", "0.5"}));
    add(element("East", {"0", "90", "90", "6", "8", "0", "0", "1", "6", "2.7", "", "", "", "", "6", "70", "40", "90", "90",
                         "", "", "", "", "", "", "", "", "", "0.5"}));
    add(element("West", {"0", "90", "270", "0", "0", "0", "0", "1", "6", "2.7", "", "", "", "", "6", "70", "40", "90", "90",
                         "", "", "", "", "", "", "", "", "", "0.5"}));
    add(element("Roof", {"0", "0", "0", "6", "0", "2.7", "0", "1", "8", "6", "", "", "", "", "2", "85", "40", "90", "90", "",
                         "", "", "", "", "", "", "", "", "0.3"}));
    add(element("Floor", {"0", "180", "0", "0", "0", "0", "-1", "1", "8", "6", "", "", "", "", "3", "70", "50", "90", "90",
                          "", "", "", "", "", "", "", "", "", "0"}));
    return all;
}

void setPeriodEnd(const fs::path& dir, int month, int day) {
    auto dat3 = platform::readLines(dir / "DAT3.DAT");
    dat3[7] = std::to_string(month) + ".000";
    dat3[8] = std::to_string(day) + ".000";
    platform::writeLinesAtomic(dir / "DAT3.DAT", dat3);
}

}  // namespace

int main() {
    // One core for the benchmark and the programs it starts.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);

    Project p;
    const fs::path example = p.makeCase("case1", {});
    const fs::path box = p.makeCase("box", boxElements());
    for (const fs::path& dir : {example, box}) {
        p.prepare(dir);
        if (!p.programs(dir)) return 1;
    }
    const double tPrepare = best(3, [&] { p.prepare(example); });
    const double tExample = best(5, [&] { p.programs(example); });
    const double tBox = best(5, [&] { p.programs(box); });
    std::printf("%-52s %8.3f s\n", "preparation of the example case", tPrepare);
    std::printf("%-52s %8.3f s\n", "chain of six programs, example case, one year", tExample);
    std::printf("%-52s %8.3f s\n", "chain of six programs, one-zone box, one year", tBox);

    // The thermal program alone over a day, a month and a year of the example.
    struct Span {
        const char* name;
        int month, day, hours;
        double t = 0;
    };
    Span spans[] = {{"zqv, example case, 1 day", 1, 1, 24}, {"zqv, example case, 1 month", 1, 31, 744},
                    {"zqv, example case, 1 year", 12, 31, 8760}};
    for (Span& s : spans) {
        p.prepare(example);
        setPeriodEnd(example, s.month, s.day);
        for (const char* exe : kPrograms) {
            if (exe == std::string(ZQV_EXE)) break;
            if (!runProgram(exe, example)) return 1;
        }
        s.t = best(3, [&] {
            zomar::runner::resetRunStatus(example);
            runProgram(ZQV_EXE, example);
        });
        std::printf("%-52s %8.3f s\n", s.name, s.t);
    }
    const double perHourMonth = (spans[1].t - spans[0].t) / (spans[1].hours - spans[0].hours);
    const double perHourYear = (spans[2].t - spans[0].t) / (spans[2].hours - spans[0].hours);
    std::printf("%-52s %8.1f us\n", "zqv per hour beyond the first day, month", 1e6 * perHourMonth);
    std::printf("%-52s %8.1f us\n", "zqv per hour beyond the first day, year", 1e6 * perHourYear);
    std::printf("%-52s %8.3f\n", "ratio month / year", perHourMonth / perHourYear);
    return 0;
}
