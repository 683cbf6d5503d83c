// Whether the building elements of a project's cases name a library item:
// the reference check of every library editor whose items elements name by
// number (walls, window types, interior curtains). An item that an element
// of any registered case names cannot be deleted.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace zomar {

namespace fs = std::filesystem;

struct ElementUse {
    bool used = false;     // an element names the item
    std::string caseName;  // where: the case and the element's name
    std::string element;
    // A register or SURFACE.INP that is there but cannot be read (named as
    // message text): whether the item is used is then unknown, and the
    // caller must not delete it.
    std::string unreadable;
    bool known() const { return unreadable.empty(); }
};

// Looks through SURFACE.INP of every case of PROJECTDIR/CASES.LIB, in
// register order, for an element whose field in FIELDS names NUMBER
// (SameNumberText). A project without the register, a case without
// SURFACE.INP and a register line that names no safe case folder name
// nothing. Stops at the first use.
ElementUse FindElementUse(const fs::path& projectDir, std::initializer_list<int> fields,
                          const std::string& number);

// Two texts name the same item number: both number texts of equal value
// ("7", "07", "7.0"), or else equal after trimming. An empty text names no
// item.
bool SameNumberText(const std::string& a, const std::string& b);

}  // namespace zomar
