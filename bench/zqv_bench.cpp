// The whole calculation chain on one core, as CPU time of the programs'
// processes: the six programs over a year on the example case and on a
// one-zone box (8 x 6 x 2.7 m with 12 m2 of south glazing and lightweight
// walls), the thermal program alone over a day and a year of the box (its
// time per simulated hour and its memory), and over a year of the example
// and of eight rooms in a row joined by openings (examples/tests/
// eight_zone_case.h) at both accuracy levels; the comfort program on the
// box's and the example's year (and its memory over a day and a year of the
// box); the wall time of one run of the six programs on the box and on the
// example, and of the preparation of the example (this build's only). Run by
// hand:
//   build/release/bench/zqv_bench [--runs N] [--other DIR] [--keep DIR] [--cpu N]
//                                 [--instructions]
// --other DIR times a second build in the same run, alternating with this
// one (the machine is shared, so only figures taken side by side compare),
// prints both medians and their ratio, and then runs both builds' six
// programs and comfort on the same case folders, compares every file byte
// by byte (listings apart from the date and time of their banner) and each
// zone's heating and cooling of the period. DIR is an installation root
// (WZOMAR, COMFORT) or a build folder (build/release of another worktree).
// --instructions counts the instructions of the thermal program alone on
// the prepared box, example and eight rooms at accuracy 2 and 4 (valgrind's
// callgrind, which counts the same for the same program and input whatever
// the machine does), with this build's passes per hour beside them. --keep
// DIR leaves the project with its cases in a new folder under DIR (for
// profiles); --runs sets the runs of each timed figure (default 7; 0 times
// nothing); --cpu the one core used (default 0).
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "calc/common/core/frame.h"
#include "calc/thermal/zqv.h"
#include "examples/tests/box_case.h"
#include "examples/tests/eight_zone_case.h"
#include "examples/tests/period_loads.h"
#include "frontend/runner/prepare.h"
#include "frontend/runner/run_status.h"
#include "frontend/runner/window_library.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// The programs of one build: the six chain programs in chain order, then comfort.
struct Build {
    std::string name;
    std::vector<fs::path> programs;
};

constexpr std::size_t kChain = 6;
const char* const kNames[] = {"znod", "zkf", "zpix", "zcon", "zrad", "zqv", "comfort"};

Build thisBuild() {
    return {"this build", {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE, COMFORT_EXE}};
}

// The programs under DIR: an installation root or a build folder.
Build otherBuild(const fs::path& dir) {
    Build b{"other build", {}};
    const bool installed = fs::exists(dir / "WZOMAR" / "zqv");
    for (const char* n : kNames) {
        const std::string name = n;
        fs::path p;
        if (installed)
            p = dir / (name == "comfort" ? "COMFORT" : "WZOMAR") / name;
        else
            p = dir / (name == "zqv" ? fs::path("calc/thermal") : fs::path("calc/chain") / name) /
                name;
        b.programs.push_back(fs::absolute(p));
    }
    return b;
}

// CPU time (user and system) and peak memory of one program's process; the
// wall time of the programs that runPrograms runs.
struct Usage {
    double cpu = 0;
    double wall = 0;
    long maxRssKb = 0;
    bool ok = false;
};

double cpuSeconds(const rusage& r) {
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

// Starts the programs from a small process of its own, forked before the
// benchmark has grown: a child's peak memory counts the process it was
// forked from until it executes its program, so children of the benchmark
// itself would all show the benchmark's size.
class Starter {
  public:
    Starter() {
        int req[2], rep[2];
        if (pipe(req) != 0 || pipe(rep) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(req[1]);
            close(rep[0]);
            serve(req[0], rep[1]);
            _exit(0);
        }
        close(req[0]);
        close(rep[1]);
        to_ = req[1];
        from_ = rep[0];
    }
    ~Starter() {
        if (pid_ <= 0) return;
        close(to_);
        close(from_);
        waitpid(pid_, nullptr, 0);
    }

    // Runs ARGS (the program and its arguments) in DIR with the argument DIR
    // + "/" after them: its CPU time and peak memory.
    Usage run(const std::vector<std::string>& args, const std::string& dir) {
        Usage u;
        std::string request = dir + '\0';
        for (const std::string& a : args) request += a + '\0';
        const std::uint32_t n = static_cast<std::uint32_t>(request.size());
        if (!writeAll(to_, &n, sizeof n) || !writeAll(to_, request.data(), n) ||
            !readAll(from_, &u, sizeof u))
            u.ok = false;
        return u;
    }

  private:
    static bool writeAll(int fd, const void* p, std::size_t n) {
        const char* c = static_cast<const char*>(p);
        while (n > 0) {
            const ssize_t k = write(fd, c, n);
            if (k <= 0) return false;
            c += k;
            n -= static_cast<std::size_t>(k);
        }
        return true;
    }
    static bool readAll(int fd, void* p, std::size_t n) {
        char* c = static_cast<char*>(p);
        while (n > 0) {
            const ssize_t k = read(fd, c, n);
            if (k <= 0) return false;
            c += k;
            n -= static_cast<std::size_t>(k);
        }
        return true;
    }
    // The starter's loop: a request is the folder and then the program with
    // its arguments; the program runs with the folder as working directory
    // and last argument, and wait4 gives its own resource use.
    static void serve(int in, int out) {
        std::uint32_t n = 0;
        std::vector<char> buf(65536);
        while (readAll(in, &n, sizeof n) && n < buf.size() && readAll(in, buf.data(), n)) {
            std::vector<std::string> words;
            for (std::size_t at = 0; at < n;) {
                words.emplace_back(buf.data() + at);
                at += words.back().size() + 1;
            }
            if (words.size() < 2) break;
            const std::string dir = words.front();
            words.erase(words.begin());
            words.push_back(dir + "/");
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            Usage u;
            const pid_t pid = fork();
            if (pid == 0) {
                if (chdir(dir.c_str()) != 0) _exit(126);
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage r{};
            if (pid > 0 && wait4(pid, &status, 0, &r) == pid) {
                u.cpu = cpuSeconds(r);
                u.maxRssKb = r.ru_maxrss;
                u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            if (!writeAll(out, &u, sizeof u)) break;
        }
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

Starter* starter = nullptr;

// Runs EXE on the case folder DIR. OK when the program exited normally and,
// for a chain program, left status 0 in ECM.Dat.
Usage runProgram(const fs::path& exe, const fs::path& dir, bool chainProgram) {
    Usage u = starter->run({exe.string()}, dir.string());
    if (u.ok && chainProgram) {
        zomar::runner::RunStatus s;
        s.code = -1;
        u.ok = zomar::runner::readRunStatus(dir, s);
    }
    if (!u.ok)
        std::fprintf(stderr, "%s failed on %s\n", exe.string().c_str(), dir.string().c_str());
    return u;
}

// The programs FIRST to LAST (indices into the build's list) on DIR, from a
// fresh status: their summed CPU time and the largest peak memory.
Usage runPrograms(const Build& b, const fs::path& dir, std::size_t first, std::size_t last) {
    zomar::runner::resetRunStatus(dir);
    Usage all;
    all.ok = true;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = first; i <= last; ++i) {
        const Usage u = runProgram(b.programs[i], dir, i < kChain);
        all.cpu += u.cpu;
        all.maxRssKb = std::max(all.maxRssKb, u.maxRssKb);
        if (!u.ok) {
            all.ok = false;
            break;
        }
    }
    all.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return all;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double wallSeconds(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Project {
    fs::path root, project, climate;
    // The project goes to a new folder under KEEP (kept) or under the
    // temporary folder (removed at the end).
    explicit Project(const fs::path& keep) : keep_(!keep.empty()) {
        std::random_device rd;
        root = (keep_ ? keep : fs::temp_directory_path()) / ("zqv-bench-" + std::to_string(rd()));
        project = root / "example";
        const fs::path source = fs::path(ZOMAR_SOURCE_DIR) / "examples";
        fs::create_directories(root);
        fs::copy(source / "ZOMARPROJ" / "example", project, fs::copy_options::recursive);
        for (const char* lib : {"GASTP.INP", "GLASSTP.INP", "OPAQUE.LIB", "WNDTP.LIB"})
            fs::copy_file(source / "master" / lib, project / lib);
        climate = root / "QuorlinW(QL).cli";
        fs::copy_file(fs::path(ZOMAR_BINARY_DIR) / "examples" / "quorlin.cli", climate);
        // The example's site names the climate file by its whole path, as
        // the site editor stores it.
        auto site = platform::readLines(project / "case1" / "SITE.INP");
        site.at(4) = climate.string();
        platform::writeLinesAtomic(project / "case1" / "SITE.INP", site,
                                   platform::Durability::remadeByRerun);
        box_case::addLightWall(project);
        std::string problem;
        if (!zomar::runner::createWindowLibrary(project, problem))
            std::fprintf(stderr, "%s\n", problem.c_str());
    }
    ~Project() {
        std::error_code ec;
        if (!keep_) fs::remove_all(root, ec);
    }
    bool keep_;

    // A case of the project: the example's own, a copy of it, the box or the
    // eight rooms made from it.
    enum class Kind { Example, Box, Eight };
    fs::path makeCase(const std::string& name, Kind kind) {
        const fs::path dir = project / name;
        if (kind == Kind::Box)
            box_case::makeCase(project / "case1", dir);
        else if (kind == Kind::Eight)
            eight_zone_case::makeCase(project / "case1", dir);
        else if (name != "case1")
            fs::copy(project / "case1", dir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return dir;
    }

    // Prepares the case DIR at the ACCURACY level ("2" or "4").
    void prepare(const fs::path& dir, const std::string& accuracy = "2") {
        const zomar::runner::PrepareResult prepared =
            zomar::runner::prepareCase({project, dir, "Bench", accuracy});
        if (!prepared.prepared()) throw std::runtime_error(prepared.refusalMessage());
        zomar::runner::resetRunStatus(dir);
    }
};

void setPeriodEnd(const fs::path& dir, int month, int day) {
    auto dat3 = platform::readLines(dir / "DAT3.DAT");
    dat3[7] = std::to_string(month) + ".000";
    dat3[8] = std::to_string(day) + ".000";
    platform::writeLinesAtomic(dir / "DAT3.DAT", dat3, platform::Durability::remadeByRerun);
}

// The text of a file as compared: for a listing (".lis") the banner's date
// and time lines are left out, the rest is compared byte by byte.
std::string comparable(const fs::path& file) {
    const std::string bytes = platform::readBytes(file);
    if (platform::asciiLowered(file.extension().string()) != ".lis") return bytes;
    const std::string blanks(36, ' ');
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string_view line(bytes.data() + pos, end - pos);
        if (!(line.starts_with(blanks + "    Date    ") ||
              line.starts_with(blanks + "    Time    ")))
            out.append(line);
        pos = end;
    }
    return out;
}

// Compares every file of the folders A and B; prints one line per file.
// True when both hold the same names and every file is identical.
bool compareFolders(const fs::path& a, const fs::path& b, const std::string& title) {
    std::vector<std::string> names;
    for (const fs::path& dir : {a, b})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    bool same = true;
    int identical = 0;
    std::printf("\n%s: %zu files\n", title.c_str(), names.size());
    for (const std::string& n : names) {
        const bool inA = fs::exists(a / n), inB = fs::exists(b / n);
        const char* verdict = "identical";
        if (!inA || !inB)
            verdict = inA ? "only in this build" : "only in the other build";
        else if (comparable(a / n) != comparable(b / n))
            verdict = "DIFFERENT";
        if (std::strcmp(verdict, "identical") == 0)
            ++identical;
        else
            same = false;
        std::printf("  %-24s %10ju bytes  %s\n", n.c_str(),
                    inA ? static_cast<std::uintmax_t>(fs::file_size(a / n)) : 0, verdict);
    }
    std::printf("  %d of %zu identical\n", identical, names.size());
    return same;
}

using example_test::PeriodLoads;
using example_test::periodLoads;

// Prints each zone's heating and cooling of the period in the folders A
// (this build) and B (the other) and their difference, relative to the
// larger where it is at least 1 kWh. True when every difference is within
// SHARE of that or 0.001 kWh (the listing's last digit).
bool comparePeriodLoads(const fs::path& a, const fs::path& b, double share) {
    const PeriodLoads x = periodLoads(a), y = periodLoads(b);
    if (x.heating.empty() || x.heating.size() != y.heating.size()) {
        std::printf("  the yearly summaries cannot be compared\n");
        return false;
    }
    bool within = true;
    double largest = 0;
    std::printf("  yearly loads (kWh)        this build        other   difference\n");
    for (std::size_t z = 0; z < x.heating.size(); ++z)
        for (const auto& [name, u, v] : {std::tuple{"heating", x.heating[z], y.heating[z]},
                                         std::tuple{"cooling", x.cooling[z], y.cooling[z]}}) {
            const double d = u - v, scale = std::max(std::abs(u), std::abs(v));
            std::printf("  volume %zu %-8s  %15.3f %12.3f %10.3f", z + 1, name, u, v, d);
            if (scale >= 1.0) {
                std::printf("  %+.5f %%", 100 * d / scale);
                largest = std::max(largest, std::abs(d) / scale);
            }
            std::printf("\n");
            within = within && std::abs(d) <= std::max(share * scale, 0.001 + 1e-9);
        }
    std::printf("  largest relative difference %.5f %% (%s %.3f %%)\n", 100 * largest,
                within ? "within" : "BEYOND", 100 * share);
    return within;
}

// The instructions valgrind's callgrind counts in a run of ZQV on DIR, or
// -1 when the run or its count fails. LOG receives valgrind's report.
double instructionsOf(const fs::path& zqv, const fs::path& dir, const fs::path& log) {
    zomar::runner::resetRunStatus(dir);
    const Usage u = starter->run({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                  "--log-file=" + log.string(), zqv.string()},
                                 dir.string());
    zomar::runner::RunStatus st;
    if (!u.ok || !zomar::runner::readRunStatus(dir, st)) return -1;
    const std::string text = platform::readBytes(log);
    const auto at = text.find("Collected :");
    if (at == std::string::npos) return -1;
    return std::strtod(text.c_str() + at + 11, nullptr);
}

// This build's thermal program run in this process on DIR: its hour steps
// and their passes. False when the run fails.
bool passesOf(const fs::path& dir, zqv::PassCount& passes) {
    zomar::runner::resetRunStatus(dir);
    std::string arg = dir.string() + "/";
    char prog[] = "zqv";
    char* argv[] = {prog, arg.data(), nullptr};
    zqv::Settings settings = zqv::defaultSettings();
    settings.passes = &passes;
    return zc::runChainProgram(2, argv, zqv::programInfo(),
                               [&](zc::ChainRun& run) { zqv::runWith(run, settings); }) == 0;
}

struct Figure {
    const char* name;
    std::vector<double> mine, other;
};

void printFigure(const Figure& f, bool withOther, const char* unit, double scale, int decimals) {
    const double a = median(f.mine) * scale;
    std::printf("%-50s %10.*f %s", f.name, decimals, a, unit);
    if (withOther) {
        const double b = median(f.other) * scale;
        std::printf("   other %10.*f %s   ratio %6.3f", decimals, b, unit, a / b);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7, cpu = 0;
    bool instructions = false;
    fs::path otherDir, keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--other" && i + 1 < argc)
            otherDir = argv[++i];
        else if (a == "--keep" && i + 1 < argc)
            keep = fs::absolute(argv[++i]);
        else if (a == "--cpu" && i + 1 < argc)
            cpu = std::max(0, std::atoi(argv[++i]));
        else if (a == "--instructions")
            instructions = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--other DIR] [--keep DIR] [--cpu N] "
                         "[--instructions]\n",
                         argv[0]);
            return 2;
        }
    }
    // One core for the benchmark and the programs it starts.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        std::fprintf(stderr, "core %d cannot be used\n", cpu);
    Starter programStarter;
    starter = &programStarter;

    std::vector<Build> builds = {thisBuild()};
    if (!otherDir.empty()) {
        builds.push_back(otherBuild(otherDir));
        for (const fs::path& p : builds[1].programs)
            if (access(p.c_str(), X_OK) != 0) {
                std::fprintf(stderr, "%s is not a program\n", p.string().c_str());
                return 2;
            }
    }
    const bool withOther = builds.size() == 2;

    // The thermal program alone is timed, counted and compared on these
    // cases, each at both accuracy levels.
    using Kind = Project::Kind;
    struct ThermalCase {
        const char* name;
        const char* folder;
        Kind kind;
        const char* accuracy;
    };
    const ThermalCase thermalCases[] = {
        {"one-zone box", "box", Kind::Box, "2"},    {"one-zone box", "box", Kind::Box, "4"},
        {"example case", "ex", Kind::Example, "2"}, {"example case", "ex", Kind::Example, "4"},
        {"eight rooms", "eight", Kind::Eight, "2"}, {"eight rooms", "eight", Kind::Eight, "4"}};
    constexpr std::size_t kThermalCases = std::size(thermalCases);
    const auto thermalName = [&](std::size_t t) {
        return std::string(thermalCases[t].name) + ", accuracy " + thermalCases[t].accuracy;
    };

    Project p(keep);
    if (!keep.empty()) std::printf("project in %s\n", p.project.string().c_str());
    // Each build works on case folders of its own: the example and the box
    // over their year, the box over its first day, and the thermal cases.
    struct Cases {
        fs::path example, box, boxDay;
        std::vector<fs::path> thermal;
    };
    std::vector<Cases> cases;
    for (std::size_t b = 0; b < builds.size(); ++b) {
        const std::string tag = b == 0 ? "-a" : "-b";
        Cases c{p.makeCase("example" + tag, Kind::Example),
                p.makeCase("box" + tag, Kind::Box),
                p.makeCase("boxday" + tag, Kind::Box),
                {}};
        // The example's own inputs (the copies made from case1 are the example).
        for (const fs::path& dir : {c.example, c.box, c.boxDay}) p.prepare(dir);
        setPeriodEnd(c.boxDay, 1, 1);
        for (const ThermalCase& t : thermalCases) {
            c.thermal.push_back(
                p.makeCase(std::string("zqv-") + t.folder + t.accuracy + tag, t.kind));
            p.prepare(c.thermal.back(), t.accuracy);
        }
        for (const fs::path& dir : {c.example, c.box, c.boxDay})
            if (!runPrograms(builds[b], dir, 0, kChain - 1).ok) return 1;
        for (const fs::path& dir : c.thermal)
            if (!runPrograms(builds[b], dir, 0, kChain - 1).ok) return 1;
        cases.push_back(c);
    }

    if (runs > 0) {
        Figure boxYear{"six programs, one-zone box, one year", {}, {}};
        Figure exampleYear{"six programs, example case, one year", {}, {}};
        Figure zqvDay{"zqv, one-zone box, 1 day", {}, {}},
            zqvYear{"zqv, one-zone box, 1 year", {}, {}};
        Figure perHour{"zqv per simulated hour beyond the first day, box", {}, {}};
        Figure rssDay{"zqv peak memory, one-zone box, 1 day", {}, {}},
            rssYear{"zqv peak memory, one-zone box, 1 year", {}, {}};
        Figure comfortBox{"comfort, one-zone box, one year", {}, {}},
            comfortExample{"comfort, example case, one year", {}, {}};
        Figure allBox{"six programs and comfort, one-zone box, one year", {}, {}};
        Figure allExample{"six programs and comfort, example case, one year", {}, {}};
        Figure comfortRssDay{"comfort peak memory, one-zone box, 1 day", {}, {}};
        Figure comfortRssYear{"comfort peak memory, one-zone box, 1 year", {}, {}};
        Figure wallBox{"one run of the six programs, one-zone box, year", {}, {}};
        Figure wallExample{"one run of the six programs, example case, year", {}, {}};
        Figure wallPrepare{"preparation of the example case", {}, {}};
        std::vector<std::string> thermalNames;
        for (std::size_t t = 0; t < kThermalCases; ++t)
            thermalNames.push_back("zqv, " + thermalName(t) + ", 1 year");
        std::vector<Figure> thermal;
        for (const std::string& n : thermalNames) thermal.push_back({n.c_str(), {}, {}});
        for (int r = 0; r < runs; ++r) {
            // Alternate which build goes first, so neither always meets the same load.
            for (std::size_t k = 0; k < builds.size(); ++k) {
                const std::size_t b = (k + static_cast<std::size_t>(r)) % builds.size();
                const Build& build = builds[b];
                const Cases& c = cases[b];
                auto add = [&](Figure& f, double v) { (b == 0 ? f.mine : f.other).push_back(v); };
                const Usage ub = runPrograms(build, c.box, 0, kChain - 1);
                const Usage ue = runPrograms(build, c.example, 0, kChain - 1);
                const Usage ce = runPrograms(build, c.example, kChain, kChain);
                const Usage zd = runPrograms(build, c.boxDay, kChain - 1, kChain - 1);
                const Usage cd = runPrograms(build, c.boxDay, kChain, kChain);
                const Usage zy = runPrograms(build, c.box, kChain - 1, kChain - 1);
                const Usage cy = runPrograms(build, c.box, kChain, kChain);
                if (!ub.ok || !ue.ok || !ce.ok || !zd.ok || !cd.ok || !zy.ok || !cy.ok) return 1;
                add(boxYear, ub.cpu);
                add(exampleYear, ue.cpu);
                add(zqvDay, zd.cpu);
                add(zqvYear, zy.cpu);
                add(perHour, (zy.cpu - zd.cpu) / (8760 - 24));
                add(rssDay, static_cast<double>(zd.maxRssKb));
                add(rssYear, static_cast<double>(zy.maxRssKb));
                add(comfortBox, cy.cpu);
                add(allBox, ub.cpu + cy.cpu);
                add(allExample, ue.cpu + ce.cpu);
                add(comfortExample, ce.cpu);
                add(comfortRssDay, static_cast<double>(cd.maxRssKb));
                add(comfortRssYear, static_cast<double>(cy.maxRssKb));
                add(wallBox, ub.wall);
                add(wallExample, ue.wall);
                for (std::size_t t = 0; t < kThermalCases; ++t) {
                    const Usage u = runPrograms(build, c.thermal[t], kChain - 1, kChain - 1);
                    if (!u.ok) return 1;
                    add(thermal[t], u.cpu);
                }
            }
            wallPrepare.mine.push_back(wallSeconds([&] { p.prepare(cases[0].example); }));
        }
        std::printf("CPU time of the processes, median of %d runs%s\n", runs,
                    withOther ? ", alternating with the other build" : "");
        for (const Figure* f : {&boxYear, &exampleYear, &zqvDay, &zqvYear})
            printFigure(*f, withOther, "s ", 1.0, 4);
        printFigure(perHour, withOther, "us", 1e6, 2);
        for (const Figure& f : thermal) printFigure(f, withOther, "s ", 1.0, 4);
        for (const Figure* f : {&rssDay, &rssYear}) printFigure(*f, withOther, "kB", 1.0, 0);
        for (const Figure* f : {&comfortBox, &comfortExample, &allBox, &allExample})
            printFigure(*f, withOther, "s ", 1.0, 4);
        for (const Figure* f : {&comfortRssDay, &comfortRssYear})
            printFigure(*f, withOther, "kB", 1.0, 0);
        std::printf("wall time, median of %d runs\n", runs);
        for (const Figure* f : {&wallBox, &wallExample}) printFigure(*f, withOther, "s ", 1.0, 4);
        printFigure(wallPrepare, false, "s ", 1.0, 4);
    }

    if (instructions) {
        // The counts of the thermal program alone, each case after the
        // programs before it, and this build's passes.
        std::printf("\ninstructions of zqv over one year (callgrind)%s\n",
                    withOther ? "; the other build's and the ratio" : "");
        for (std::size_t t = 0; t < kThermalCases; ++t) {
            std::vector<double> counts;
            for (std::size_t b = 0; b < builds.size(); ++b) {
                const fs::path log =
                    p.root / ("callgrind-" + cases[b].thermal[t].filename().string() + ".log");
                counts.push_back(
                    instructionsOf(builds[b].programs[kChain - 1], cases[b].thermal[t], log));
                if (counts.back() < 0) {
                    std::fprintf(stderr, "no count of %s (see %s)\n", thermalName(t).c_str(),
                                 log.string().c_str());
                    return 1;
                }
            }
            zqv::PassCount passes;
            if (!passesOf(cases[0].thermal[t], passes)) return 1;
            std::printf("%-34s %14.0f", thermalName(t).c_str(), counts[0]);
            if (withOther)
                std::printf("   other %14.0f   ratio %6.3f", counts[1], counts[0] / counts[1]);
            std::printf("   passes per hour %5.2f, most %d\n",
                        static_cast<double>(passes.passes) / static_cast<double>(passes.hours),
                        passes.most);
        }
    }
    if (!withOther) return 0;

    // Byte identity and the period's loads: both builds' programs and
    // comfort on the same folder (so that no path differs), each result kept
    // as a copy.
    bool same = true, within = true;
    for (std::size_t t : {std::size_t{2}, std::size_t{0}, std::size_t{3}, std::size_t{1},
                          std::size_t{4}, std::size_t{5}}) {
        const fs::path dir = cases[0].thermal[t];
        p.prepare(dir, thermalCases[t].accuracy);
        const fs::path prepared = p.root / ("prepared-" + dir.filename().string());
        fs::copy(dir, prepared, fs::copy_options::recursive);
        std::vector<fs::path> results;
        for (std::size_t b = 0; b < builds.size(); ++b) {
            fs::remove_all(dir);
            fs::copy(prepared, dir, fs::copy_options::recursive);
            if (!runPrograms(builds[b], dir, 0, kChain).ok) return 1;
            results.push_back(p.root /
                              ("result-" + dir.filename().string() + (b == 0 ? "-a" : "-b")));
            fs::copy(dir, results.back(), fs::copy_options::recursive);
        }
        same = compareFolders(results[0], results[1],
                              thermalName(t) + ", one year, six programs and comfort") &&
               same;
        within = comparePeriodLoads(results[0], results[1], 1e-4) && within;
    }
    std::printf(
        "\n%s; %s\n", same ? "every file identical" : "FILES DIFFER",
        within ? "every zone's yearly loads within 0.01 %" : "LOADS DIFFER BY MORE THAN 0.01 %");
    return same ? 0 : 1;
}
