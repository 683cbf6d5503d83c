// The outcome of a rating by the window-rating library, shared by the library
// and the front end's loader.
#pragma once

namespace zomar1 {

// The outcome of a rating. The numbers are those the C entry returns.
enum class RatingStatus : int {
    Ok = 0,
    PathFileMissing = 1,         // the one-line file naming the project does not exist
    PathFileUnreadable = 2,      // it cannot be read or names no project directory
    LibraryUnreadable = 3,       // Wndw.Lib is missing, or a value or name in it is wrong
    WindowTypeOutOfRange = 4,    // no window type of that number in the library
    NotConverged = 5,            // the layer temperatures did not settle
    NotFinite = 6,               // the heat balance gave no finite numbers
    ShadingStateUnreadable = 7,  // the stored shading state or device cannot be used
    LibraryNotLoaded = 8,        // (the front end's loader) libzomar1.so or its entry is missing
    PathFileNotWritten = 9,      // (the front end's loader) the path file cannot be written
    Failed = 10,                 // any other failure
};

// A short text for the status, for messages.
inline const char* statusText(RatingStatus status) {
    switch (status) {
        case RatingStatus::Ok:
            return "The window type was rated";
        case RatingStatus::PathFileMissing:
            return "The file naming the project directory does not exist";
        case RatingStatus::PathFileUnreadable:
            return "The file naming the project directory cannot be read";
        case RatingStatus::LibraryUnreadable:
            return "The window library Wndw.Lib is missing or cannot be read";
        case RatingStatus::WindowTypeOutOfRange:
            return "The window library has no window type of that number";
        case RatingStatus::NotConverged:
            return "The layer temperatures of the window did not settle";
        case RatingStatus::NotFinite:
            return "The heat balance of the window gave no finite values";
        case RatingStatus::ShadingStateUnreadable:
            return "The stored shading state cannot be used";
        case RatingStatus::LibraryNotLoaded:
            return "The window-rating library libzomar1.so cannot be loaded";
        case RatingStatus::PathFileNotWritten:
            return "The file naming the project directory cannot be written";
        case RatingStatus::Failed:
            break;
    }
    return "The window type could not be rated";
}

}  // namespace zomar1
