// The frame of every chain program: the case directory argument, the file
// paths formed from it, the run-status protocol at start and end, the listing
// with its banner, and the typed error that stops a run.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace zc {

class RecordWriter;

// A detected error of a calculation program: the status code written to
// ECM.Dat (negative), the message of record 2 and whether the front end shows
// it (flag of record 3).
// LISTED false: the error comes before the program has written its listing,
// which keeps an earlier run's (the message goes to standard error only).
class CalcError : public std::runtime_error {
  public:
    CalcError(int code, std::string message, bool shown = true, bool listed = true)
        : std::runtime_error(message),
          code_(code),
          message_(std::move(message)),
          shown_(shown),
          listed_(listed) {}
    int code() const { return code_; }
    const std::string& message() const { return message_; }
    bool shown() const { return shown_; }
    bool listed() const { return listed_; }

  private:
    int code_;
    std::string message_;
    bool shown_;
    bool listed_;
};

// A fatal input error found by the library: the program writes the text to
// its listing and stops, leaving its start code -1. The message that tells
// the user why (on standard error and in the status file, beside the -1) is
// the text itself unless one is given: a text whose listing form is fixed
// (the calendar's, with its code-page byte) says it in the user's words.
class FatalError : public std::runtime_error {
  public:
    explicit FatalError(const std::string& text) : std::runtime_error(text) {}
    FatalError(const std::string& text, std::string message)
        : std::runtime_error(text), message_(std::move(message)) {}
    // The message for the user; empty when it is the listing text itself.
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// The listing of a program (text, CR LF line ends). What would go to the
// program's window is also copied to standard error through echo(). The
// listing is made new under its name with its first record (an entry of that
// name, a link included, is replaced, never followed) and grows there, so
// that a program that is ended leaves what it had written, and one that stops
// before it writes any leaves an earlier listing whole.
class Listing {
  public:
    Listing() = default;
    explicit Listing(const std::filesystem::path& file);
    void open(const std::filesystem::path& file);
    bool isOpen() const { return !file_.empty(); }
    // Writes a record (the first one makes the file). The first write that
    // fails throws std::runtime_error "Cannot write FILE: <reason>"; after it
    // the listing takes nothing more (echo still reaches standard error).
    void line(std::string_view record = {});
    void lines(const std::vector<std::string>& records);
    void lines(const RecordWriter& records);
    void echo(const std::string& record);  // listing and standard error
    void flush();
    // Flushes and closes; throws like line() when the listing could not be
    // written whole.
    void close();

  private:
    void start();
    std::filesystem::path file_;  // the listing, once opened
    std::unique_ptr<platform::AtomicFileWriter> out_;
    std::string failure_;  // why the listing could not be written
};

// Shading-product mode of the case (set from DAT1.DAT at start).
struct KivaretState {
    bool mode = false;
    double frac[2] = {0.9, 0.0};
};

// Everything a chain program's run owns of the frame.
struct ChainRun {
    std::string program;    // name written to ECM.Dat: "Znod", "Zkf", ...
    std::string caseDir;    // the argument unchanged, ending in "/"
    std::string caseTitle;  // 10-character title for the banner
    KivaretState kivaret;
    Listing listing;

    // A file of the case directory: the argument followed by the name with
    // trailing blanks removed, resolved without regard to letter case.
    std::filesystem::path casePath(const std::string& name) const;
    // A file of the project directory (the case directory's parent).
    std::filesystem::path projectPath(const std::string& name) const;
    // The run-status file of the case.
    std::filesystem::path statusPath() const { return casePath("ECM.Dat"); }
};

struct ProgramInfo {
    std::string name;  // "Znod": status name and listing "Znod.lis"
    std::string version = "2.0    ";
    // Module name in the banner when it differs from NAME ("Zkf " with its blank).
    std::string bannerModule;
    // False for a program that writes its banner itself (with PAGE0) after
    // reading its title from its own input; the frame then writes none.
    bool frameWritesBanner = true;
    // Not 0 for a program whose own input is DAT1.DAT (Znod): a failure of
    // the shading-product check on that file is then a read error of the
    // program's input, recorded with this code and a message naming the
    // record, instead of leaving the start code behind.
    int dat1ReadErrorCode = 0;
    // The files the program writes in its case folder besides its listing
    // and ECM.Dat. A run of the program that was ended while it wrote one
    // of these leaves its temporary file; the next run removes those, and
    // those of its listing and ECM.Dat, before it starts its work.
    std::vector<std::string> writes;
};

// The fixed channels of the programs, kept as names for the files they stand for.
namespace unit {
inline constexpr int kStatus = 1;    // ECM.Dat (in Comfort: comfort base file, then Comfort.GGG)
inline constexpr int kInput = 5;     // the program's prepared input file
inline constexpr int kListing = 6;   // the listing
inline constexpr int kClimate = 10;  // the climate file of Zqv
inline constexpr int kComfortBase = 44;      // Kmfrtbas.DAT
inline constexpr int kComfortDat4 = 45;      // DAT4.DAT for the comfort zone (Zkf, Zrad, Zqv)
inline constexpr int kComfortDat4Znod = 46;  // the same in Znod
}  // namespace unit

// The banner's records for MODULE, VERSION (7 characters, written as given),
// the 10-character case title and the local date and time; KIVARET chooses
// the shading-product title.
std::vector<std::string> bannerRecords(const std::string& module, const std::string& version,
                                       const std::string& caseTitle, bool kivaret, int year,
                                       int month, int day, int hour, int minute, int second);

// Writes the banner with the current local date and time to the listing.
void PAGE0(Listing& listing, const std::string& module, const std::string& version,
           const std::string& caseTitle, const KivaretState& kivaret);

// The case title as the frame reads it: the first 10 characters of record 1
// of DAT1.DAT (blank-padded; blanks when the file is missing or empty).
std::string readCaseTitle(const ChainRun& run);

// Runs a chain program: checks the single argument (usage line on standard
// error and exit status 2 otherwise), records the start in ECM.Dat and stops
// at once unless the previous code was 0, removes the temporary files that
// an ended run of the program left of its own files (ProgramInfo::writes),
// sets the shading-product mode,
// opens the listing, reads the case title, writes the banner and calls BODY.
// A CalcError is recorded with its code and message; a FatalError or any
// other exception, and a listing that could not be written whole, record the
// code -1 again at the stop (so the file tells this program's failure even if
// it was changed meanwhile), with the stop's message and the flag 1, and are
// written to the listing and standard error (except a failed shading-product
// check of a program that names its dat1ReadErrorCode).
// Returns the process exit status (0 only after a normal end).
int runChainProgram(int argc, char** argv, const ProgramInfo& info,
                    const std::function<void(ChainRun&)>& body);

}  // namespace zc
