/*
 * Turns a failed read of a text file into one message. readFault picks the words by the kind of
 * fault, and fileFault puts the file's name in front and the path at the end. Both first look
 * whether the text already starts with the name.
 */
#include "post/common/read_fault.h"

#include "platform/files.h"

namespace post {

std::string readFault(const zc::FormatError& e, int line, const std::string& name,
                      const std::string& word) {
    using Cause = zc::FormatError::Cause;
    if (e.cause() == Cause::EndOfFile)
        return line <= 0 ? "the file is empty"
                         : "the file ends after " + word + " " + std::to_string(line);
    if (e.cause() == Cause::BadField && e.place().record > 0)
        return word + " " + std::to_string(e.place().record) + ", " + e.inRecord();
    // A fault without its field: the reader's words, without the file's name.
    std::string what = e.what();
    // With the name DAT1.DAT, "DAT1.DAT: bad value" loses the name and then the ": ", leaving "bad
    // value"; a text of nothing but the name becomes empty.
    if (!name.empty() && what.rfind(name, 0) == 0) {
        what.erase(0, name.size());
        const std::size_t text = what.find_first_not_of(":, ");
        what.erase(0, text == std::string::npos ? what.size() : text);
    }
    // Without a place of its own, the line the read had come to.
    const bool placed = what.rfind(word + " ", 0) == 0 || what.rfind("record ", 0) == 0 ||
                        what.rfind("Record ", 0) == 0;
    if (line > 0 && !placed) what = word + " " + std::to_string(line) + ": " + what;
    return what;
}

std::string fileFault(const std::filesystem::path& file, const std::string& cause) {
    const std::string name = file.filename().string();
    const bool named = cause.rfind(name + ": ", 0) == 0 || cause.rfind(name + " ", 0) == 0;
    return (named ? cause : name + ": " + cause) + " (" + platform::pathText(file) + ")";
}

}  // namespace post
