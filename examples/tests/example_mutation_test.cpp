// Damaged prepared files: the four files that the preparation writes for
// the example (DAT1.DAT to DAT4.DAT), each time with one fault that a disk,
// a copy or a hand can bring in: a byte changed, a line dropped or doubled,
// a number replaced by an absurd one (1e30, 3.4E+39, -0, NaN, an empty
// field, ...). Every chain program that reads the damaged file runs on it,
// and the programs after it run on what it made, each under a time limit
// far beyond its normal run. None may run past the limit, crash or leave a
// sanitizer's report; one that refuses the case leaves its own failure in
// ECM.Dat: its error code, or -1 with the message that tells why, never
// the bare -1 of a program that died. The mutants come from a fixed seed
// and are split into shards that CTest runs side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "calc/common/core/status.h"
#include "examples/tests/example_copy.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShards = 16;
constexpr int kMutantsPerShard = 20;
constexpr std::uint64_t kSeed = 20260101;
// Far beyond a program's run on the one-day case, also with sanitizers on
// a loaded machine.
constexpr std::chrono::seconds kTimeLimit{30};

struct Program {
    const char* exe;
    const char* name;  // as the status file names it; "" for comfort, which keeps out of it
};
const std::array<Program, 7> kPrograms{{{ZNOD_EXE, "Znod"},
                                        {ZKF_EXE, "Zkf"},
                                        {ZPIX_EXE, "Zpix"},
                                        {ZCON_EXE, "Zcon"},
                                        {ZRAD_EXE, "Zrad"},
                                        {ZQV_EXE, "Zqv"},
                                        {COMFORT_EXE, ""}}};

// The prepared files and the programs that read each (by their place in
// kPrograms): every program reads DAT1.DAT for the shading-product mode
// and its title, znod its geometry, zrad its surface data, zqv and comfort
// its element names; DAT4.DAT gives znod, zkf, zrad and comfort the comfort
// zone and zqv its thermal input.
struct Prepared {
    const char* name;
    std::vector<int> readers;
};
const std::array<Prepared, 4> kPreparedFiles{{{"DAT1.DAT", {0, 1, 2, 3, 4, 5, 6}},
                                              {"DAT2.DAT", {3}},
                                              {"DAT3.DAT", {4, 5}},
                                              {"DAT4.DAT", {0, 1, 4, 5, 6}}}};

// The absurd numbers, the large ones (which the programs must bound, not
// only refuse) more often than the others.
const char* const kAbsurd[] = {"1e30",      "1e30",   "1e30",   "3.4E+39", "3.4E+39",
                               "3.4E+39",   "1E+308", "1E+308", "-1e30",   "99999999",
                               "-99999999", "-0",     "NaN",    "",        "inf",
                               "1e-30",     "1e-320", "0",      "-1"};

// How a started program ended.
struct Ending {
    enum class Kind { Exited, Signalled, TimedOut, NotStarted } kind = Kind::NotStarted;
    int code = 0;             // exit status or signal
    std::string errorOutput;  // what it wrote to standard error
};

// Runs EXE on CASEDIR as the calculation form starts it (the folder with
// its "/" as the one argument and as the working directory), its standard
// error into ERRORFILE; a run past kTimeLimit is killed. The program is
// spawned, not forked from this process, whose copy would cost more than
// the program's run under the sanitizers.
Ending runWithinLimit(const fs::path& exe, const fs::path& caseDir, const fs::path& errorFile) {
    const std::string program = exe.string(), argument = caseDir.string() + "/";
    Ending out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, caseDir.c_str());
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                            nullptr};
    pid_t pid = 0;
    const int started =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return out;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            out.kind = Ending::Kind::TimedOut;
            break;
        }
        ::usleep(500);
    }
    if (out.kind != Ending::Kind::TimedOut) {
        out.kind = WIFSIGNALED(status) ? Ending::Kind::Signalled : Ending::Kind::Exited;
        out.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    }
    std::error_code ec;
    if (fs::exists(errorFile, ec)) out.errorOutput = platform::readBytes(errorFile);
    return out;
}

// A mutant: the damaged bytes of one prepared file and what was done.
struct Mutant {
    int file = 0;  // index into kPreparedFiles
    std::string bytes;
    std::string change;
};

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The spans of LINE that start like a number (a digit, a sign or a point),
// separated by blanks, TABs or commas.
std::vector<std::pair<std::size_t, std::size_t>> numberSpans(const std::string& line) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
        if (i > start) {
            const char c = line[start];
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')
                spans.emplace_back(start, i - start);
        }
    }
    return spans;
}

// Mutant number N of the prepared files PREPARED (their bytes, in the
// order of kPreparedFiles): the same for every shard and every run.
Mutant makeMutant(int n, const std::vector<std::string>& prepared) {
    std::mt19937_64 rng(kSeed + 7919u * static_cast<std::uint64_t>(n));
    Mutant m;
    m.file = static_cast<int>(rng() % kPreparedFiles.size());
    const std::string& original = prepared[static_cast<std::size_t>(m.file)];
    const std::string name = kPreparedFiles[static_cast<std::size_t>(m.file)].name;
    std::vector<std::string> lines = linesOf(original);
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(rng() % count); };
    m.change = name + " as prepared";
    // One mutant in eight a byte, one a line dropped, one a line doubled,
    // the rest a number.
    switch (rng() % 8) {
        case 0: {  // one byte, line ends included
            m.bytes = original;
            const std::size_t at = pick(m.bytes.size());
            const auto old = static_cast<unsigned char>(m.bytes[at]);
            const auto now = static_cast<unsigned char>((old + 1 + rng() % 255) % 256);
            m.bytes[at] = static_cast<char>(now);
            m.change = name + " byte " + std::to_string(at) + ": " + std::to_string(old) + " -> " +
                       std::to_string(now);
            return m;
        }
        case 1: {
            const std::size_t l = pick(lines.size());
            m.change = name + " line " + std::to_string(l + 1) + " dropped: \"" + lines[l] + "\"";
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(l));
            break;
        }
        case 2: {
            const std::size_t l = pick(lines.size());
            m.change = name + " line " + std::to_string(l + 1) + " doubled: \"" + lines[l] + "\"";
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(l), lines[l]);
            break;
        }
        default: {
            // A number of a line that holds one becomes an absurd one, in
            // the columns of the old one where it fits (blanks before it
            // give room, but for the one that parts it from a value before
            // it), so that a fixed field still holds it.
            std::size_t l = pick(lines.size());
            for (std::size_t tried = 0; numberSpans(lines[l]).empty() && tried < lines.size();
                 ++tried)
                l = (l + 1) % lines.size();
            if (numberSpans(lines[l]).empty()) break;
            const auto spans = numberSpans(lines[l]);
            auto [start, length] = spans[pick(spans.size())];
            const std::string value = kAbsurd[pick(std::size(kAbsurd))];
            while (start > 0 && lines[l][start - 1] == ' ' &&
                   (start == 1 || lines[l][start - 2] == ' ') && length < value.size()) {
                --start;
                ++length;
            }
            const std::string field =
                value.size() >= length ? value : std::string(length - value.size(), ' ') + value;
            const std::string before = lines[l];
            lines[l].replace(start, length, field);
            m.change = name + " line " + std::to_string(l + 1) + ": \"" + before + "\" -> \"" +
                       lines[l] + "\"";
            break;
        }
    }
    m.bytes = joined(lines);
    return m;
}

// The example prepared and run once: its case folder as the programs left
// it, the prepared files of its period of one day, and a folder beside it
// (a case of the same project) in which the mutants run.
class ExampleMutation : public testing::TestWithParam<int> {
  protected:
    static void SetUpTestSuite() {
        copy_ = std::make_unique<example_test::TempCopy>();
        const fs::path caseDir = copy_->project / "case1";
        example_test::prepareCase(copy_->project, caseDir);
        if (HasFatalFailure()) return;
        // One day (1 January) and one pass over it keep the thermal
        // program's part short; the climate file lies beside the case.
        example_test::endInJanuary(caseDir);
        auto dat3 = platform::readLines(caseDir / "DAT3.DAT");
        dat3.at(8) = "     1.000";
        platform::writeLinesAtomic(caseDir / "DAT3.DAT", dat3, platform::Durability::remadeByRerun);
        example_test::useBuiltClimate(caseDir, caseDir / kClimate, kClimate);
        auto dat4 = platform::readLines(caseDir / "DAT4.DAT");
        dat4.at(4) = "        1.";
        platform::writeLinesAtomic(caseDir / "DAT4.DAT", dat4, platform::Durability::remadeByRerun);
        for (const Prepared& p : kPreparedFiles)
            prepared_.push_back(platform::readBytes(caseDir / p.name));
        // The whole chain and comfort run on a copy of the case as it is.
        fs::create_directories(work());
        for (const auto& entry : fs::directory_iterator(caseDir))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), work() / entry.path().filename());
        for (const Program& p : kPrograms) {
            const Ending e = runWithinLimit(p.exe, work(), errorFile());
            ASSERT_EQ(e.kind, Ending::Kind::Exited) << p.exe;
            ASSERT_EQ(e.code, 0) << p.exe << ": " << e.errorOutput;
        }
        for (const auto& entry : fs::directory_iterator(work()))
            if (entry.path().filename() != kClimate)
                baseline_.emplace_back(entry.path().filename().string(),
                                       platform::readBytes(entry.path()));
    }
    static void TearDownTestSuite() { copy_.reset(); }

    static fs::path work() { return copy_->project / "mutant"; }
    static fs::path errorFile() { return copy_->path / "stderr.txt"; }

    // The folder of the mutants holds the files of the case after the whole
    // chain, with FILE's bytes BYTES, and the status that lets the next
    // program run.
    static void reset(int file, const std::string& bytes) {
        for (const auto& entry : fs::directory_iterator(work()))
            if (entry.path().filename() != kClimate) fs::remove_all(entry.path());
        for (const auto& [name, content] : baseline_)
            platform::atomicWrite(work() / name, content, platform::Durability::remadeByRerun);
        platform::atomicWrite(work() / kPreparedFiles[static_cast<std::size_t>(file)].name, bytes,
                              platform::Durability::remadeByRerun);
        platform::writeLinesAtomic(work() / "ECM.Dat", zc::statusRecords(0, "Start", "TOM", 0),
                                   platform::Durability::remadeByRerun);
    }

    // Program P on the mutants' folder: empty when it ended as a program
    // must (SUCCEEDED tells whether it ran through), else what went wrong.
    static std::string verdict(int p, bool& succeeded) {
        const Program& program = kPrograms[static_cast<std::size_t>(p)];
        const Ending e = runWithinLimit(program.exe, work(), errorFile());
        succeeded = false;
        const std::string name = fs::path(program.exe).filename().string();
        switch (e.kind) {
            case Ending::Kind::NotStarted:
                return name + " could not be started";
            case Ending::Kind::TimedOut:
                return name + " ran past " + std::to_string(kTimeLimit.count()) + " s";
            case Ending::Kind::Signalled:
                return name + " ended by signal " + std::to_string(e.code) + ": " + e.errorOutput;
            case Ending::Kind::Exited:
                break;
        }
        if (e.errorOutput.find("Sanitizer") != std::string::npos ||
            e.errorOutput.find("runtime error:") != std::string::npos)
            return name + " left a sanitizer's report: " + e.errorOutput;
        if (program.name[0] == '\0') {
            // Comfort: it writes its files, or says why it does not.
            succeeded = e.code == 0;
            if (e.code == 0 || (e.code == 1 && !e.errorOutput.empty())) return "";
            return name + " ended with " + std::to_string(e.code) + " and said nothing";
        }
        zc::RunStatus st;
        try {
            st = zc::readRunStatus(work() / "ECM.Dat");
        } catch (const std::exception& x) {
            return name + " left no status that can be read: " + x.what();
        }
        const std::string told = name + " ended with " + std::to_string(e.code) +
                                 ", ECM.Dat: " + std::to_string(st.code) + " " + st.name + " \"" +
                                 st.message + "\" " + std::to_string(st.flag) + "; " +
                                 e.errorOutput;
        if (st.name.find(program.name) == std::string::npos) return told;
        if (e.code == 0) {
            succeeded = st.code == 0;
            return succeeded ? "" : told;
        }
        const bool message = st.flag == 1 &&
                             st.message.find_first_not_of(' ') != std::string::npos &&
                             st.message.substr(st.message.find_first_not_of(' ')) != "TOM";
        if (st.code < -1 || (st.code == -1 && message)) return "";
        return told;
    }

    static inline std::unique_ptr<example_test::TempCopy> copy_;
    static inline std::vector<std::string> prepared_;
    static inline std::vector<std::pair<std::string, std::string>> baseline_;
    static constexpr const char* kClimate = "quorlin.cli";
};

// Each program that reads the damaged file starts on it among the files of
// the example's whole run; while the programs end well the chain goes on,
// so a damage that passes one program reaches those after it.
TEST_P(ExampleMutation, EveryProgramEndsByItselfAndTellsAFailureAsItsOwn) {
    ASSERT_FALSE(baseline_.empty()) << "the example did not run";
    int failures = 0;
    for (int k = 0; k < kMutantsPerShard && failures < 3; ++k) {
        const Mutant m = makeMutant(GetParam() * kMutantsPerShard + k, prepared_);
        std::set<int> reached;
        for (int start : kPreparedFiles[static_cast<std::size_t>(m.file)].readers) {
            if (reached.count(start)) continue;
            reset(m.file, m.bytes);
            for (int p = start; p < static_cast<int>(kPrograms.size()); ++p) {
                reached.insert(p);
                bool succeeded = false;
                const std::string wrong = verdict(p, succeeded);
                if (!wrong.empty()) {
                    ADD_FAILURE() << m.change << "\n" << wrong;
                    ++failures;
                    break;
                }
                if (!succeeded) break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ExampleMutation, testing::Range(0, kShards));

}  // namespace
