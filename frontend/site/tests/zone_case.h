// A case for the tests of the air editors: the site editors' case fixture
// whose building elements are given by their front and back sides (written
// through the model's SURFACE.INP writer), with shorthands for the files of
// the case folder.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "frontend/model/elements.h"
#include "frontend/site/tests/site_support.h"

namespace airtest {

namespace fs = std::filesystem;

using Sides = std::vector<std::pair<std::string, std::string>>;  // front, back

// Writes the elements of the case of FIXTURE: one per entry of SIDES.
inline void setSides(const sitetest::CaseFixture& fixture, const Sides& sides) {
    zomar::ElementTable table;
    for (const auto& [front, back] : sides) {
        const int i = ++table.ElementCount;
        zomar::ClearElement(table.ElementData, i);
        table.ElementNames[i] = "Element" + std::to_string(i);
        table.ElementData[i][zomar::kFieldFront] = front;
        table.ElementData[i][zomar::kFieldBack] = back;
    }
    ASSERT_TRUE(zomar::WriteSurfaceFile(fixture.caseDir(), table));
}

// Project "proj" with the case "case1" open; its elements have SIDES (none:
// the case has no SURFACE.INP).
class ZoneCase : public sitetest::CaseFixture {
  public:
    ZoneCase(std::initializer_list<std::pair<std::string, std::string>> sides)
        : ZoneCase(Sides(sides)) {}
    explicit ZoneCase(const Sides& sides = {}) : CaseFixture(0) {
        if (!sides.empty()) setSides(*this, sides);
    }
    void write(const std::string& name, const std::string& bytes) const {
        CaseFixture::write(caseDir() / name, bytes);
    }
    std::string read(const std::string& name) const { return CaseFixture::read(caseDir() / name); }
    bool has(const std::string& name) const { return fs::exists(caseDir() / name); }
};

}  // namespace airtest
