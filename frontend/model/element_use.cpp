/*
 * Looks through the registered cases one after another for an element that names a given library
 * number, comparing numbers by value. It ends at the first use, or at the first register or
 * surface file that cannot be read.
 */
#include "frontend/model/element_use.h"

#include <memory>

#include "frontend/model/elements.h"
#include "frontend/model/registers.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar {

bool SameNumberText(const std::string& a, const std::string& b) {
    const std::string x = platform::trimBlanks(a), y = platform::trimBlanks(b);
    if (x.empty() || y.empty()) return false;
    if (IsNumberText(x) && IsNumberText(y)) return LeadingNumber(x) == LeadingNumber(y);
    return x == y;
}

ElementUse FindElementUse(const fs::path& projectDir, std::initializer_list<int> fields,
                          const std::string& number) {
    ElementUse use;
    const CaseRegister reg = ReadCaseRegisterFile(projectDir);
    if (reg.outcome == ReadOutcome::Unreadable) {
        use.unreadable = platform::pathText(reg.file);
        return use;
    }
    // One table serves every case: ReadSurfaces empties it on each call, so no element of the
    // previous case is searched again.
    auto table = std::make_unique<ElementTable>();
    for (const CaseRecord& c : reg.records) {
        const auto caseDir = CaseDirectory(projectDir, c.name);
        if (!caseDir) continue;
        const ReadResult read = ReadSurfaces(*caseDir, *table);
        if (read.outcome == ReadOutcome::Unreadable) {
            // Later cases are not searched, and used stays false, so a caller has to ask known()
            // before it relies on used.
            use.unreadable = platform::pathText(read.file);
            return use;
        }
        for (int i = 1; i <= table->ElementCount; ++i)
            for (int f : fields)
                if (SameNumberText(table->ElementData[i][f], number)) {
                    use.used = true;
                    use.caseName = c.name;
                    use.element = table->ElementNames[i];
                    return use;
                }
    }
    return use;
}

}  // namespace zomar
