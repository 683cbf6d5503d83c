#include "calc/common/core/frame.h"

#include <iostream>
#include <system_error>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/kivaret.h"
#include "calc/common/core/status.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

namespace zc {

namespace {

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
        const std::string t = platform::trimBlanks(l);
        if (t.empty()) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Listing

Listing::Listing(const std::filesystem::path& file) {
    open(file);
}

void Listing::open(const std::filesystem::path& file) {
    if (out_) close();
    failure_.clear();
    file_ = file;
}

void Listing::start() {
    try {
        auto out = std::make_unique<platform::AtomicFileWriter>(
            file_, platform::Durability::remadeByRerun);
        out->publish();
        out_ = std::move(out);
    } catch (const std::runtime_error& e) {
        failure_ = e.what();
        throw;
    }
}

void Listing::line(std::string_view record) {
    if (file_.empty() || !failure_.empty()) return;
    try {
        if (!out_) start();
        out_->writeLine(record);
    } catch (const std::runtime_error& e) {
        failure_ = e.what();
        throw;
    }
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
    if (!out_ || !failure_.empty()) return;
    try {
        out_->flush();
    } catch (const std::runtime_error& e) {
        failure_ = e.what();
        throw;
    }
}

void Listing::close() {
    file_.clear();
    if (!out_) {
        // Nothing was written: an earlier listing stays as it was.
        if (!failure_.empty()) throw std::runtime_error(failure_);
        return;
    }
    std::unique_ptr<platform::AtomicFileWriter> out = std::move(out_);
    if (!failure_.empty()) throw std::runtime_error(failure_);
    out->commit();
}

// ---------------------------------------------------------------------------
// Case paths

std::filesystem::path ChainRun::casePath(const std::string& name) const {
    std::filesystem::path dir =
        caseDir.empty() ? std::filesystem::path(".") : std::filesystem::path(caseDir);
    return platform::resolveFile(dir, platform::trimTrailingBlanks(name));
}

std::filesystem::path ChainRun::projectPath(const std::string& name) const {
    std::string d = caseDir;
    while (!d.empty() && d.back() == '/') d.pop_back();
    std::size_t slash = d.rfind('/');
    // Without a parent in the argument the project directory is the working
    // directory's view of it: the name alone.
    std::string parent = slash == std::string::npos ? std::string(".") : d.substr(0, slash + 1);
    return platform::resolveFile(parent, platform::trimTrailingBlanks(name));
}

// ---------------------------------------------------------------------------
// Banner

std::vector<std::string> bannerRecords(const std::string& module, const std::string& version,
                                       const std::string& caseTitle, bool kivaret, int year,
                                       int month, int day, int hour, int minute, int second) {
    const std::string lead(36, ' ');
    std::vector<std::string> r;
    r.push_back(kivaret ? std::string(48, ' ') + "K I V A R E T"
                        : std::string(46, ' ') + "Z O M A R - Q J X");
    r.push_back(std::string(48, ' ') + "Version " + version);
    r.push_back(std::string(40, ' ') + "Zomar-Qjx development team");
    r.push_back(std::string(30, ' ') + "Building physics software");
    r.push_back({});
    r.push_back({});
    r.push_back({});
    r.push_back(lead + "    Module  " + module);
    r.push_back(lead + "    Case    " + pad(caseTitle, 10));
    r.push_back(fmt("(A,'    Date    ',I4.4,'-',I2.2,'-',I2.2)", lead, year, month, day).front());
    r.push_back(
        fmt("(A,'    Time    ',I2.2,':',I2.2,':',I2.2)", lead, hour, minute, second).front());
    r.push_back(" " + std::string(100, '_'));
    r.push_back({});
    return r;
}

void PAGE0(Listing& listing, const std::string& module, const std::string& version,
           const std::string& caseTitle, const KivaretState& kivaret) {
    platform::LocalDateTime now = platform::localNow();
    listing.lines(bannerRecords(module, version, caseTitle, kivaret.mode, now.year, now.month,
                                now.day, now.hour, now.minute, now.second));
}

std::string readCaseTitle(const ChainRun& run) {
    std::string title;
    try {
        auto lines = platform::readLines(run.casePath("DAT1.DAT"));
        if (!lines.empty())
            title = lines.front().substr(0, std::min<std::size_t>(10, lines.front().size()));
    } catch (const std::exception&) {
        // No title: the banner shows blanks.
    }
    return pad(title, 10);
}

// ---------------------------------------------------------------------------
// The program frame

int runChainProgram(int argc, char** argv, const ProgramInfo& info,
                    const std::function<void(ChainRun&)>& body) {
    const std::string command = platform::asciiLowered(info.name);
    if (argc != 2) {
        std::cerr << "Usage: " << platform::trimTrailingBlanks(command) << " <case directory>/\n";
        return 2;
    }
    // A file that reaches the file-size limit stops the program with the
    // reason, told like any other failed write.
    platform::failWritesBeyondFileSizeLimit();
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
                  << platform::trimBlanks(prev.name) << ")\n";
        return 1;
    }
    // What an earlier run of this program left when it was ended while it
    // wrote: the temporary files of its own files, and of nobody else's. One
    // that cannot be removed is told and stays; it is no reason to stop.
    {
        std::vector<std::string> own = info.writes;
        own.push_back(info.name + ".lis");
        own.push_back(kStatusFileName);
        const std::filesystem::path dir =
            run.caseDir.empty() ? std::filesystem::path(".") : std::filesystem::path(run.caseDir);
        for (const std::string& problem : platform::removeTemporariesOf(dir, own))
            std::cerr << info.name << ": " << platform::systemTextToUtf8(problem) << '\n';
    }

    auto openListing = [&] {
        if (!run.listing.isOpen()) run.listing.open(run.casePath(info.name + ".lis"));
    };
    auto openListingQuietly = [&] {
        try {
            openListing();
        } catch (const std::exception& e) {
            std::cerr << info.name << ": " << e.what() << '\n';
        }
    };
    // What the frame says when the program stops: to standard error and, as
    // far as it can still be written, the listing. Never throws.
    auto tell = [&](const std::string& record) {
        try {
            run.listing.echo(record);
        } catch (const std::exception&) {
            // Standard error has it.
        }
    };
    // A record for the listing alone, as far as it can be written.
    auto list = [&](const std::string& record) {
        try {
            run.listing.line(record);
        } catch (const std::exception&) {
            std::cerr << platform::systemTextToUtf8(record) << '\n';
        }
    };
    std::string listingProblem;  // why the listing could not be written whole
    auto closeListing = [&]() -> bool {
        try {
            run.listing.close();
            return true;
        } catch (const std::exception& e) {
            std::cerr << info.name << ": " << e.what() << '\n';
            listingProblem = e.what();
            return false;
        }
    };
    // Every stop records this program's own failure, whatever the file held
    // meanwhile: -1 when it has no code of its own for it.
    auto recordStop = [&](int code, const std::string& message, int flag) {
        try {
            ERRORCHECKMODULES(run.statusPath(), info.name, code, message, flag);
        } catch (const std::exception& w) {
            std::cerr << info.name << ": " << w.what() << '\n';
        }
        return 1;
    };
    // A stop without an error number of its own says why beside its -1,
    // flagged for the user, so the status file tells what the listing tells.
    auto stopMessage = [&](const std::string& why) {
        const std::string said = platform::trimBlanks(why);
        return said.empty() ? recordStop(-1, kNoMessage, 0) : recordStop(-1, said, 1);
    };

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
            PAGE0(run.listing, info.bannerModule.empty() ? info.name : info.bannerModule,
                  info.version, run.caseTitle, run.kivaret);
        body(run);
    } catch (const CalcError& e) {
        openListingQuietly();
        std::string msg = e.message();
        bool hasMessage = !msg.empty() && platform::trimTrailingBlanks(msg) != kNoMessage;
        // An error found before anything is listed leaves an earlier listing
        // whole: its message goes to standard error and the status file.
        if (hasMessage && e.listed())
            tell(" " + platform::trimTrailingBlanks(msg));
        else if (hasMessage)
            std::cerr << platform::systemTextToUtf8(" " + platform::trimTrailingBlanks(msg))
                      << '\n';
        closeListing();
        return recordStop(e.code(), hasMessage ? msg : std::string(kNoMessage),
                          hasMessage && e.shown() ? 1 : 0);
    } catch (const FatalError& e) {
        openListingQuietly();
        if (e.message().empty()) {
            for (const auto& l : splitMessage(e.what())) tell(l);
        } else {
            for (const auto& l : splitMessage(e.what())) list(l);
            std::cerr << platform::systemTextToUtf8(" " + e.message()) << '\n';
        }
        closeListing();
        return stopMessage(e.message().empty() ? oneLine(e.what()) : e.message());
    } catch (const std::exception& e) {
        openListingQuietly();
        tell(std::string(" Error: ") + e.what());
        closeListing();
        return stopMessage(std::string("Error: ") + e.what());
    } catch (...) {
        openListingQuietly();
        const std::string what = "Error: the program stopped on an unknown failure";
        tell(" " + what);
        closeListing();
        return stopMessage(what);
    }
    // A listing that could not be written whole is no normal end.
    if (!closeListing()) return stopMessage(listingProblem);
    try {
        ERRORCHECKMODULES(run.statusPath(), info.name, 0, kNoMessage, 0);
    } catch (const std::exception& e) {
        std::cerr << info.name << ": " << e.what() << '\n';
        return recordStop(-1, kNoMessage, 0);
    }
    return 0;
}

}  // namespace zc
