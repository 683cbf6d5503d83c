#include "calc/common/core/climate.h"

#include <system_error>

#include "calc/common/core/calendar.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zc {

namespace {

bool isComment(const std::string& line) {
    return !line.empty() && (line[0] == 'c' || line[0] == 'C');
}

}  // namespace

std::optional<RecordReader> G_CL_F(RecordReader& input, int& ierr) {
    ierr = kClimateMissing;
    std::string name = platform::trimBlanksAndTabs(input.nextRecord());
    if (name.empty()) return std::nullopt;
    std::filesystem::path p(name);
    std::filesystem::path dir =
        p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    auto found = platform::findFile(dir, p.filename().string());
    std::error_code ec;
    if (!found || !std::filesystem::exists(*found, ec)) return std::nullopt;
    if (!std::filesystem::is_regular_file(*found, ec)) {
        ierr = kClimateNotRegular;
        return std::nullopt;
    }
    try {
        RecordReader r = RecordReader::fromFile(found->string());
        ierr = 0;
        return r;
    } catch (const FormatError&) {
        ierr = kClimateUnreadable;
        return std::nullopt;
    }
}

int WTAPE(RecordReader& climate, int year, int month, int day, ClimateOptions& options) {
    int comments = 0;
    for (;;) {
        if (climate.atEnd()) return 1;
        std::string line = climate.nextRecord();
        if (!isComment(line)) break;
        if (++comments == 1) {
            char flag = line.size() > 1 ? line[1] : ' ';
            options.windData = flag >= '1' && flag <= '9';
        }
    }
    climate.backspace();
    int fy = 0, fm = 0, fd = 0, fh = 0;
    int firstDay = 0;
    try {
        climate.list() >> fy >> fm >> fd >> fh;
        firstDay = dateOf(fy, fm, fd).dayNumber;
    } catch (const FormatError&) {
        return 1;
    } catch (const FatalError&) {
        return 1;  // the file's first date is not a date of the calendar
    }
    int wanted = dateOf(year, month, day).dayNumber;
    if (firstDay > wanted) return 1;
    if (firstDay == wanted) {
        climate.backspace();
        return 0;
    }
    long long skip = 24LL * (wanted - firstDay) - 1;
    try {
        for (long long s = 0; s < skip; ++s) {
            double v = 0.0;
            climate.list() >> v;
        }
    } catch (const FormatError&) {
        return 1;
    }
    // A file that ends just before the requested day does not reach it.
    return climate.atEnd() ? 1 : 0;
}

void WRITE_SITE_DATA(const ChainRun& run, Listing& out) {
    std::filesystem::path file = run.casePath("dat3.dat");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    RecordReader in = RecordReader::fromFile(file.string());
    in.nextRecord();
    double rotation = 0.0, latitude = 0.0;
    in.list() >> rotation;
    in.list() >> latitude;
    out.line();
    out.line(fmt("(4X,' Latitude : ',F7.2,' deg')", latitude).front());
    out.line();
    out.line(fmt("(4X,' Rotation about x-axis : ',F7.2,' deg')", rotation).front());
}

}  // namespace zc
