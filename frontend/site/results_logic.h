// The result-file viewer's rules: the cases of the current project, the
// result tables (".TXT") or the listings (".LIS") of the chosen case, and
// the opening of one of them with the desktop's default program. A listing
// is shown as a converted copy (the locale's decimal separator, lines
// trimmed) written into a per-user temporary folder; the case's own files
// are never written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/model/app_state.h"
#include "frontend/shell/help.h"
#include "platform/prompt.h"

namespace zomar::site {

namespace fs = std::filesystem;

inline constexpr int kHelpResults = 12120;
inline constexpr const char* kResultsCaption = "TextFiles";

// The option index is the index of the type: 0 "Reports" (".LIS"), 1 "Excel tables" (".TXT").
enum class ResultType { Listings = 0, Tables = 1 };
const char* resultExtension(ResultType type);  // "LIS" or "TXT"

// The regular files of FOLDER whose names end in "." and EXTENSION without
// regard to letter case, sorted without regard to letter case.
std::vector<std::string> filesWithExtension(const fs::path& folder, const std::string& extension);

// A listing for display with the user's decimal separator: the decimal
// comma of every number turned into a point (or, with DECIMALCOMMA, the
// point into a comma), a number being a word of digits, the separator and
// digits (with an optional sign and exponent, and marks such as "(" or ","
// around it). Every other character and every blank stays as it is; lines
// end with CR LF.
std::string convertedListing(const std::string& bytes, bool decimalComma);

// The folder of the converted listings: created (readable by its user only)
// below the system's temporary folder when the first copy is written, and
// removed with everything in it when this object ends, that is when the
// front end ends (the viewer it started reads the copy later).
class ListingCopies {
  public:
    ListingCopies() = default;
    ListingCopies(const ListingCopies&) = delete;
    ListingCopies& operator=(const ListingCopies&) = delete;
    ~ListingCopies();

    // Writes the converted copy of LISTING below the folder as
    // <project>/<case>/<name> (the last three parts of LISTING's path), so
    // the listings of two cases never meet; returns its path, or "" with
    // PROBLEM set when it could not be written.
    fs::path write(const fs::path& listing, bool decimalComma, std::string& problem);
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
};

class ResultViewer {
  public:
    ResultViewer(const AppState& state, Prompter& prompter, shell::DesktopOpener opener,
                 ListingCopies& copies)
        : state_(state), prompter_(prompter), opener_(std::move(opener)), copies_(copies) {}

    // The cases of CASES.LIB ("name - headline"); the current case selected
    // (else the first); the tables listed. False, after a message naming it,
    // when the register cannot be read.
    bool load();
    // "TextFiles - Project : " and the project name in lower case.
    std::string caption() const;

    const std::vector<std::string>& cases() const { return cases_; }
    int selectedCase() const { return selected_; }  // -1: none
    void selectCase(int index);
    ResultType type() const { return type_; }
    void selectType(ResultType type);

    // The folder listed and its files of the chosen type.
    const fs::path& folder() const { return folder_; }
    const std::vector<std::string>& files() const { return files_; }

    // A click on a file: a table opens as it is, a listing as its converted
    // copy. False, after a message, when nothing could be opened.
    bool open(const std::string& name);

  private:
    void list();

    const AppState& state_;
    Prompter& prompter_;
    shell::DesktopOpener opener_;
    ListingCopies& copies_;
    std::vector<std::string> cases_;
    int selected_ = -1;
    ResultType type_ = ResultType::Tables;
    fs::path folder_;
    std::vector<std::string> files_;
};

}  // namespace zomar::site
