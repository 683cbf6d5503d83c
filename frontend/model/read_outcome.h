// What a reader of the case model found.
#pragma once

namespace zomar {

enum class ReadOutcome {
    Missing,  // no such file: the tables hold the defaults the reader sets
    Read,     // the file was read whole
    Skipped,  // the file was read, but some lines exceed the data model (a
              // number out of range, too many records) and were left out
};

}  // namespace zomar
