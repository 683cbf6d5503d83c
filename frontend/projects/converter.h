// The converter of projects written by version 1.2: the site file of every
// case gets the wind flag and terrain index of line 1, every element of the
// element file gets its leakage line, the old forced-ventilation and
// operation-schedule files go, and the curtain library gets its name field.
// Plain file transformation: no window, no application state.
//
// A case is converted all or nothing: its new files are written under
// temporary names ("X" and the file name) and renamed only when all are
// ready. A case or library already in the version-2.0 form is left as it is,
// so a second run changes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/model/registers.h"

namespace zomar::projects {

namespace fs = std::filesystem;

struct ConversionReport {
    std::vector<std::string> converted;     // case names converted by this run
    std::vector<std::string> notConverted;  // already converted, or without a site file
    std::string error;                      // what stopped the run; "" when it went through
};

// The case names of the project of RECORD, as the converter lists them (the
// register's names in lower case). STATUS becomes "Can't find file Cases.lib"
// or "There are no cases" when there is nothing to list.
std::vector<std::string> ConverterCases(const fs::path& localPath, const ProjectRecord& record,
                                        std::string& status);

// Converts every case of the project of RECORD, then its curtain library.
ConversionReport ConvertProject(const fs::path& localPath, const ProjectRecord& record);

// The element file's leakage flag of an element whose sides are FRONT and
// BACK: " 1" when a side is not a zone (0 or less), " 0" when both are zones.
std::string LeakageFlag(const std::string& front, const std::string& back);

}  // namespace zomar::projects
