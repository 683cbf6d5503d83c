#include "calc/chain/comfort/comfort.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/common/comfort/komfort_create.h"
#include "platform/files.h"

namespace comfortprog {

namespace {

namespace fs = std::filesystem;

// Removes the entry NAME of DIR (found without regard to letter case) when
// it is a regular file.
void removeFile(const fs::path& dir, const std::string& name) {
    if (auto found = platform::findFile(dir, name)) {
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(*found, ec))) fs::remove(*found, ec);
    }
}

// Comfort.GGG and Comfort.DDD written together as the records are made:
// each under its temporary name from the first record on, the hourly file
// made from the text file's records without reading them back.
class ComfortFiles : public zc::KomfortRecords {
  public:
    explicit ComfortFiles(const fs::path& dir) : dir_(dir) {}

    void head(const std::vector<std::string>& records) override {
        text_.emplace(platform::resolveFile(dir_, zc::kComfortTextFileName),
                      platform::Durability::durable);
        hours_.emplace(text_->temporary().string(),
                       platform::resolveFile(dir_, zc::kComfortHourFileName));
        for (const std::string& r : records) line(r);
        hours_->head(records);
    }
    void hour(std::string_view record, const zc::ComfortHourRecord* read) override {
        line(record);
        hours_->hour(record, read);
    }

    // Puts both files in place, the hourly one first, once it holds the
    // HOURS records of the period.
    void commit(long hours) {
        const zc::KomfortDaccResult converted = hours_->result();
        if (converted.records != hours)
            throw std::runtime_error(std::to_string(converted.records) +
                                     " hourly records converted of " + std::to_string(hours));
        hours_->commit();
        text_->commit();
    }

  private:
    void line(std::string_view record) { text_->writeLine(record); }
    fs::path dir_;
    std::optional<platform::AtomicFileWriter> text_;
    std::optional<zc::KomfortDacc> hours_;
};

}  // namespace

int run(const std::string& caseDir, std::ostream& err) {
    zc::ChainRun chain;
    chain.program = "Comfort";
    chain.caseDir = caseDir;
    const fs::path dir = caseDir.empty() ? fs::path(".") : fs::path(caseDir);
    auto removeAll = [&] {
        removeFile(dir, zc::kComfortTextFileName);
        removeFile(dir, zc::kComfortHourFileName);
    };
    // What an earlier run left when it was ended while it wrote: the
    // temporary files of the two files, and of nobody else's.
    for (const std::string& problem :
         platform::removeTemporariesOf(dir, {zc::kComfortTextFileName, zc::kComfortHourFileName}))
        err << "Comfort: " << platform::systemTextToUtf8(problem) << "\n";
    try {
        // The files stay under their temporary names until both are whole;
        // a run that stops leaves neither.
        ComfortFiles files(dir);
        const zc::KomfortCreateResult made = zc::XJ_KOMFORT_CREATE(chain, files);
        files.commit(24L * made.ndays);
        return 0;
    } catch (const zc::KomfortInputError& e) {
        removeAll();
        err << "Comfort: no comfort data written";
        if (e.code() != zc::kKomfortBadInput) err << " (" << e.code() << ")";
        err << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        removeAll();
        err << "Comfort: no comfort data written: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace comfortprog
