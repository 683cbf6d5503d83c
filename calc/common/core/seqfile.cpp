#include "calc/common/core/seqfile.h"

#include <system_error>

#include "platform/files.h"

namespace zc {

namespace {

std::vector<std::string> loadIfPresent(const std::filesystem::path& file, bool& existed) {
    std::error_code ec;
    existed = std::filesystem::exists(file, ec);
    if (!existed) return {};
    try {
        return platform::readLines(file);
    } catch (const std::exception&) {
        throw FormatError("Cannot read " + file.string());
    }
}

}  // namespace

SeqTextFile::SeqTextFile(const std::filesystem::path& file)
    : path_(file), reader_(loadIfPresent(file, existed_), file.string()) {}

SeqTextFile::~SeqTextFile() {
    try {
        save();
    } catch (...) {
        // Reported by an explicit save(); a destructor must not throw.
    }
}

void SeqTextFile::write(std::string_view rec) {
    reader_.lines_.resize(reader_.next_);
    reader_.lines_.emplace_back(rec);
    reader_.next_ = reader_.lines_.size();
    dirty_ = true;
}

void SeqTextFile::writeAll(const std::vector<std::string>& recs) {
    for (const auto& r : recs) write(r);
}

void SeqTextFile::save() {
    if (!dirty_) return;
    platform::writeLinesAtomic(path_, reader_.lines_);
    dirty_ = false;
}

}  // namespace zc
