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

#include "examples/tests/box_case.h"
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
        box_case::addLightWall(project);
        std::string problem;
        if (!zomar::runner::createWindowLibrary(project, problem)) std::fprintf(stderr, "%s\n", problem.c_str());
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A case of the project: the example's own, or the box made from it.
    fs::path makeCase(const std::string& name, bool box) {
        const fs::path dir = project / name;
        if (box) box_case::makeCase(project / "case1", dir);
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
    const fs::path example = p.makeCase("case1", false);
    const fs::path box = p.makeCase("box", true);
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
