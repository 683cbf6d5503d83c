#include "calc/common/core/seqfile.h"

#include <system_error>

#include "platform/files.h"

namespace zc {

SeqTextFile::SeqTextFile(const std::filesystem::path& file, platform::Durability durability)
    : path_(file), durability_(durability), reader_({}, file.string()) {
    std::error_code ec;
    existed_ = std::filesystem::exists(file, ec);
    if (!existed_) return;
    source_ = std::make_unique<std::ifstream>(file, std::ios::binary);
    if (!*source_) throw FormatError("Cannot read " + file.string());
}

bool SeqTextFile::pull() {
    if (!source_) return false;
    std::string line;
    if (!std::getline(*source_, line)) {
        const bool failed = source_->bad();
        source_.reset();
        if (failed) throw FormatError("Cannot read " + path_.string());
        return false;
    }
    // Lines end with CR LF or LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    reader_.lines_.push_back(std::move(line));
    return true;
}

ListRead SeqTextFile::list() {
    // A free-format read may go on over any number of records.
    while (pull()) {
    }
    return reader_.list();
}

SeqTextFile::~SeqTextFile() {
    try {
        save();
    } catch (...) {
        // Reported by an explicit save(); a destructor must not throw.
    }
}

void SeqTextFile::spill() {
    if (!spilled_) {
        spilled_ = std::make_unique<platform::AtomicFileWriter>(path_, durability_);
        if (kept_ > 0) {
            // The records kept in the file by an earlier save come first.
            std::size_t n = 0;
            for (const std::string& r : platform::readLines(path_)) {
                if (n++ == kept_) break;
                spilled_->writeLine(r);
            }
        }
    }
    std::vector<std::string>& lines = reader_.lines_;
    for (const std::string& r : lines) {
        spilled_->writeLine(r);
    }
    kept_ += lines.size();
    lines.clear();
    reader_.next_ = 0;
}

void SeqTextFile::bringBack() {
    if (kept_ == 0) return;
    std::vector<std::string> all;
    if (spilled_) {
        spilled_->flush();
        all = platform::readLines(spilled_->temporary());
        spilled_.reset();
    } else {
        all = platform::readLines(path_);
    }
    all.resize(kept_);
    std::vector<std::string>& lines = reader_.lines_;
    all.insert(all.end(), std::make_move_iterator(lines.begin()),
               std::make_move_iterator(lines.end()));
    lines = std::move(all);
    reader_.next_ += kept_;
    kept_ = 0;
}

void SeqTextFile::backspace() {
    if (reader_.next_ == 0) bringBack();
    reader_.backspace();
}

void SeqTextFile::rewind() {
    bringBack();
    reader_.next_ = 0;
}

const std::vector<std::string>& SeqTextFile::records() {
    while (pull()) {
    }
    bringBack();
    return reader_.lines_;
}

void SeqTextFile::write(std::string_view rec) {
    source_.reset();  // the records after the position are dropped unread
    std::vector<std::string>& lines = reader_.lines_;
    if (spilled_ && reader_.next_ == 0 && lines.empty()) {
        // The position is at the end of what went to the replacement: the
        // record goes after it there, as the next spill would write it.
        spilled_->writeLine(rec);
        ++kept_;
        dirty_ = true;
        return;
    }
    lines.resize(reader_.next_);
    lines.emplace_back(rec);
    reader_.next_ = lines.size();
    dirty_ = true;
    if (lines.size() >= kSpillRecords) spill();
}

void SeqTextFile::writeAll(const std::vector<std::string>& recs) {
    for (const auto& r : recs) write(r);
}

void SeqTextFile::save() {
    if (!dirty_) return;
    if (spilled_ || kept_ > 0) {
        spill();
        spilled_->commit();
        spilled_.reset();
    } else {
        platform::writeLinesAtomic(path_, reader_.lines_, durability_);
    }
    dirty_ = false;
}

}  // namespace zc
