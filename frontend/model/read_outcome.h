// What a reader of the case model found.
#pragma once

namespace zomar {

enum class ReadOutcome {
    Missing,  // no such file: the tables hold the defaults the reader sets
    Read,     // the file was read whole
    Skipped,  // the file was read, but some lines exceed the data model (a
              // number out of range, too many records) and were left out
    Unreadable,  // the file is there but cannot be read (no permission, a
                 // folder in its place): the tables hold the defaults, as
                 // for Missing, and the caller must not take them for the file
};

}  // namespace zomar
