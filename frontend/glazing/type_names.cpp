/*
 * Judges proposed names by their trimmed text and answers with the message to show, or with an
 * empty string when nothing is wrong.
 */
#include "frontend/glazing/type_names.h"

#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::glazing {

bool sameTypeName(const std::string& a, const std::string& b) {
    return ToLowerText(platform::trimBlanks(a)) == ToLowerText(platform::trimBlanks(b));
}

// An empty or all-blank name passes every test here, so the caller must refuse it itself, as
// WindowTypesEditor::addType does. Blanks at the ends are not counted: " Clear " has five
// characters.
std::string typeNameProblem(const std::string& name, int maxLength) {
    const std::string n = platform::trimBlanks(name);
    if (n.find(' ') != std::string::npos) return "The name: " + n + " should not include spaces !";
    if (n.find_first_of("\t\r\n!") != std::string::npos)
        return "The name: " + n + " should not include a TAB, a line break or \"!\" !";
    if (static_cast<int>(n.size()) > maxLength)
        return "The name: " + n + " should have at most " + std::to_string(maxLength) +
               " characters !";
    return "";
}

std::string duplicateTypeName(const std::string& name, const std::vector<std::string>& others,
                              const std::string& kind) {
    const std::string n = platform::trimBlanks(name);
    // The message quotes the name as the library spells it.
    for (const std::string& other : others)
        if (sameTypeName(other, n))
            return "A " + kind + " type named " + platform::trimBlanks(other) + " already exists";
    return "";
}

}  // namespace zomar::glazing
