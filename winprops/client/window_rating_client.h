// The front end's use of the window-rating library libzomar1.so: the library
// is loaded into the front end's process on the first rating and stays
// loaded; each rating writes the one-line file that names the project
// directory, calls the library's exported function and deletes the file.
// Plain C++ without Qt; an editor calls rate() and shows the values or the
// message.
#pragma once

#include <filesystem>
#include <string>

#include "winprops/rating.h"

namespace zomar1 {

// libzomar1.so in the folder of the running program.
std::filesystem::path defaultLibraryFile();

// The per-user folder for the path files of the ratings: $XDG_RUNTIME_DIR
// when it is set and a folder, else "zomar-<uid>" in the system's temporary
// folder, created with access for the user only. Throws std::runtime_error
// naming the folder when it cannot be made or is not the user's own.
std::filesystem::path ratingTempFolder();

class WindowRatingLibrary {
  public:
    // LIBRARYFILE is loaded at the first rating, not before.
    explicit WindowRatingLibrary(std::filesystem::path libraryFile = defaultLibraryFile());
    WindowRatingLibrary(const WindowRatingLibrary&) = delete;
    WindowRatingLibrary& operator=(const WindowRatingLibrary&) = delete;

    // Rates window type WINDOWTYPE (1-based) of PROJECTDIR's Wndw.Lib, which
    // the caller has written just before, without a shading device. The
    // result's status tells a failure, its message the library's own text of
    // it (file, line and item of a window library it cannot read; the
    // status's text when the library gives none); its values are set only on
    // success.
    RatingResult rate(const std::filesystem::path& projectDir, int windowType);

    // True once the library is loaded.
    bool loaded() const { return entry_ != nullptr; }

  private:
    bool load(std::string& problem);
    std::string libraryMessage() const;  // the text of the last failed call
    std::filesystem::path file_;
    void* handle_ = nullptr;
    void* entry_ = nullptr;
    void* message_ = nullptr;  // GETWINDOWMESSAGE, when the library has it
};

}  // namespace zomar1
