#include "calc/chain/comfort/comfort.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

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
    try {
        const zc::KomfortCreateResult made = zc::XJ_KOMFORT_CREATE(chain);
        // The text form stays under its temporary name until the hourly
        // file has been made from it, so the two are put in place together.
        platform::AtomicFileWriter text(platform::resolveFile(dir, zc::kComfortTextFileName));
        text.write(platform::joinCrLf(made.records));
        text.flush();
        const zc::KomfortDaccResult converted =
            zc::XJ_KOMFORT_DACC(text.temporary(), platform::resolveFile(dir, zc::kComfortHourFileName));
        const long hours = 24L * made.ndays;
        if (converted.records != hours)
            throw std::runtime_error(std::to_string(converted.records) + " hourly records converted of " +
                                     std::to_string(hours));
        text.commit();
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
