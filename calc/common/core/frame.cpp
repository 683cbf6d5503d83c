#include "calc/common/core/frame.h"

#include <cctype>
#include <iostream>
#include <system_error>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/kivaret.h"
#include "calc/common/core/status.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace zc {

namespace {

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string trimBoth(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : trimRight(s.substr(b));
}

std::string pad(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

std::vector<std::string> splitMessage(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// A listing text of several lines as one message line: its lines trimmed and
// joined with one blank, the empty ones left out.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const auto& l : splitMessage(text)) {
        const std::string t = trimBoth(l);
        if (t.empty()) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Listing

Listing::Listing(const std::filesystem::path& file) { open(file); }

void Listing::open(const std::filesystem::path& file) {
    if (out_.is_open()) out_.close();
    out_.clear();
    file_ = file;
}

void Listing::start() {
    out_.open(file_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        out_.clear();
        throw std::runtime_error("Cannot create the listing " + file_.string());
    }
}

void Listing::line(std::string_view record) {
    if (file_.empty()) return;
    if (!out_.is_open()) start();
    out_.write(record.data(), static_cast<std::streamsize>(record.size()));
    out_.write("\r\n", 2);
}

void Listing::lines(const std::vector<std::string>& records) {
    for (const auto& r : records) line(r);
}

void Listing::lines(const RecordWriter& records) {
    for (std::size_t i = 0; i < records.size(); ++i) line(records[i]);
}

void Listing::echo(const std::string& record) {
    // The record's path bytes stay as they are; only its Latin-1 characters
    // become UTF-8 for the terminal. Standard error first: it has the record
    // also when the listing cannot be written.
    std::cerr << platform::systemTextToUtf8(record) << '\n';
    line(record);
}

void Listing::flush() {
    if (out_.is_open()) out_.flush();
}

// ---------------------------------------------------------------------------
// Case paths

std::filesystem::path ChainRun::casePath(const std::string& name) const {
    std::filesystem::path dir = caseDir.empty() ? std::filesystem::path(".") : std::filesystem::path(caseDir);
    return platform::resolveFile(dir, trimRight(name));
}

std::filesystem::path ChainRun::projectPath(const std::string& name) const {
    std::string d = caseDir;
    while (!d.empty() && d.back() == '/') d.pop_back();
    std::size_t slash = d.rfind('/');
    // Without a parent in the argument the project directory is the working
    // directory's view of it: the name alone.
    std::string parent = slash == std::string::npos ? std::string(".") : d.substr(0, slash + 1);
    return platform::resolveFile(parent, trimRight(name));
}

// ---------------------------------------------------------------------------
// Banner

std::vector<std::string> bannerRecords(const std::string& module, const std::string& version,
                                       const std::string& caseTitle, bool kivaret, int year, int month,
                                       int day, int hour, int minute, int second) {
    const std::string lead(36, ' ');
    std::vector<std::string> r;
    r.push_back(kivaret ? std::string(48, ' ') + "K I V A R E T" : std::string(46, ' ') + "Z O M A R - Q J X");
    r.push_back(std::string(48, ' ') + "Version " + version);
    r.push_back(std::string(40, ' ') + "Zomar-Qjx development team");
    r.push_back(std::string(30, ' ') + "Building physics software");
    r.push_back({});
    r.push_back({});
    r.push_back({});
    r.push_back(lead + "    Module  " + module);
    r.push_back(lead + "    Case    " + pad(caseTitle, 10));
    r.push_back(fmt("(A,'    Date    ',I4.4,'-',I2.2,'-',I2.2)", lead, year, month, day).front());
    r.push_back(fmt("(A,'    Time    ',I2.2,':',I2.2,':',I2.2)", lead, hour, minute, second).front());
    r.push_back(" " + std::string(100, '_'));
    r.push_back({});
    return r;
}

void PAGE0(Listing& listing, const std::string& module, const std::string& version,
           const std::string& caseTitle, const KivaretState& kivaret) {
    platform::LocalDateTime now = platform::localNow();
    listing.lines(bannerRecords(module, version, caseTitle, kivaret.mode, now.year, now.month, now.day,
                                now.hour, now.minute, now.second));
}

std::string readCaseTitle(const ChainRun& run) {
    std::string title;
    try {
        auto lines = platform::readLines(run.casePath("DAT1.DAT"));
        if (!lines.empty()) title = lines.front().substr(0, std::min<std::size_t>(10, lines.front().size()));
    } catch (const std::exception&) {
        // No title: the banner shows blanks.
    }
    return pad(title, 10);
}

// ---------------------------------------------------------------------------
// The program frame

int runChainProgram(int argc, char** argv, const ProgramInfo& info,
                    const std::function<void(ChainRun&)>& body) {
    std::string command;
    for (char c : info.name) command += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (argc != 2) {
        std::cerr << "Usage: " << trimRight(command) << " <case directory>/\n";
        return 2;
    }
    ChainRun run;
    run.program = info.name;
    run.caseDir = argv[1];

    // The status comes first: nothing else is written before the previous
    // program's code has been found to be 0.
    PreviousStatus prev;
    try {
        prev = ERRORCHECKMODULES(run.statusPath(), info.name, -1, kNoMessage, 0);
    } catch (const std::exception& e) {
        std::cerr << info.name << ": " << e.what() << '\n';
        return 1;
    }
    if (prev.code != 0) {
        std::cerr << info.name << ": not run, the status of the case is " << prev.code << " ("
                  << trimBoth(prev.name) << ")\n";
        return 1;
    }

    auto openListing = [&] {
        if (!run.listing.isOpen()) run.listing.open(run.casePath(info.name + ".lis"));
    };
    // A stop without an error number of its own keeps the start code -1 and
    // says why beside it, so the status file tells what the listing tells.
    auto recordStop = [&](const std::string& why) {
        if (trimBoth(why).empty()) return;
        try {
            ERRORCHECKMODULES(run.statusPath(), info.name, -1, trimBoth(why), 1);
        } catch (const std::exception& w) {
            std::cerr << info.name << ": " << w.what() << '\n';
        }
    };
    auto openListingQuietly = [&] {
        try {
            openListing();
        } catch (const std::exception& e) {
            std::cerr << info.name << ": " << e.what() << '\n';
        }
    };

    // What the frame writes when the program stops never throws: a listing
    // that cannot be written is told on standard error once.
    bool listingFailed = false;
    auto quietly = [&](const std::function<void()>& write) {
        if (listingFailed) return;
        try {
            write();
        } catch (const std::exception& e) {
            listingFailed = true;
            std::cerr << info.name << ": " << e.what() << '\n';
        }
    };
    auto list = [&](const std::string& record) { quietly([&] { run.listing.line(record); }); };
    auto tell = [&](const std::string& record) {
        if (listingFailed) std::cerr << platform::systemTextToUtf8(record) << '\n';
        else quietly([&] { run.listing.echo(record); });
    };
    auto flushQuietly = [&] { quietly([&] { run.listing.flush(); }); };

    try {
        try {
            kivaret_check(run.caseDir, run.kivaret);
        } catch (const KivaretError& e) {
            if (info.dat1ReadErrorCode == 0) throw;
            openListingQuietly();
            for (const auto& l : splitMessage(e.what())) tell(l);
            throw CalcError(info.dat1ReadErrorCode, e.brief());
        }
        openListing();
        run.caseTitle = readCaseTitle(run);
        if (info.frameWritesBanner)
            PAGE0(run.listing, info.bannerModule.empty() ? info.name : info.bannerModule, info.version,
                  run.caseTitle, run.kivaret);
        body(run);
    } catch (const CalcError& e) {
        openListingQuietly();
        std::string msg = e.message();
        bool hasMessage = !msg.empty() && trimRight(msg) != kNoMessage;
        if (hasMessage && e.listed()) tell(" " + trimRight(msg));
        else if (hasMessage) std::cerr << platform::systemTextToUtf8(" " + trimRight(msg)) << '\n';
        flushQuietly();
        try {
            ERRORCHECKMODULES(run.statusPath(), info.name, e.code(), hasMessage ? msg : std::string(kNoMessage),
                              hasMessage && e.shown() ? 1 : 0);
        } catch (const std::exception& w) {
            std::cerr << info.name << ": " << w.what() << '\n';
        }
        return 1;
    } catch (const FatalError& e) {
        openListingQuietly();
        if (e.message().empty()) {
            for (const auto& l : splitMessage(e.what())) tell(l);
        } else {
            for (const auto& l : splitMessage(e.what())) list(l);
            std::cerr << platform::systemTextToUtf8(" " + e.message()) << '\n';
        }
        flushQuietly();
        recordStop(e.message().empty() ? oneLine(e.what()) : e.message());
        return 1;
    } catch (const std::exception& e) {
        openListingQuietly();
        tell(std::string(" Error: ") + e.what());
        flushQuietly();
        recordStop(std::string("Error: ") + e.what());
        return 1;
    } catch (...) {
        openListingQuietly();
        const std::string what = "Error: the program stopped on an unknown failure";
        tell(" " + what);
        flushQuietly();
        recordStop(what);
        return 1;
    }
    run.listing.flush();
    try {
        ERRORCHECKMODULES(run.statusPath(), info.name, 0, kNoMessage, 0);
    } catch (const std::exception& e) {
        std::cerr << info.name << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace zc
