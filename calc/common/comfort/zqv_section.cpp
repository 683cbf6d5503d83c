/*
 * Writes and reads the records of the ZQV1 and ZQV2 sections. A ZQV1 surface record is written in
 * fixed columns but read back in free format. A ZQV2 hour record carries its own value count;
 * reading first tries fixed offsets without the format and falls back to the formatted read, which
 * decides what is accepted or refused.
 */
#include "calc/common/comfort/zqv_section.h"

#include <stdexcept>

#include "calc/common/comfort/komfort.h"
#include "calc/common/core/list_output.h"
#include "calc/common/core/plain_numbers.h"

namespace zc {

namespace {

// Shared by the writer and the fallback read. The offsets in readPlainZqv2Hour repeat these
// widths, and 27 repeats kZqv2MaxValues, so all three must change together.
constexpr const char* kZqv2Format = "(2I3,F10.3,I3,27F8.3)";

}  // namespace

std::vector<std::string> zqv1SectionHead(int comfortZone) {
    return {komfortMarker("ZQV1", true), listRecord({comfortZone})};
}

std::string zqv1SurfaceRecord(const Zqv1Surface& s) {
    return fmt("(6I5,2F8.2)", s.local, s.element, s.surface, s.type, s.zone, s.other, s.emissivity,
               s.absorptance)
        .front();
}

Zqv1Surface readZqv1SurfaceRecord(ListRead read) {
    Zqv1Surface s;
    read >> s.local >> s.element >> s.surface >> s.type >> s.zone >> s.other >> s.emissivity >>
        s.absorptance;
    return s;
}

std::string_view zqv2HourRecord(const Zqv2Hour& h, RecordWriter& writer) {
    // Checked before anything is written, because values beyond the 27th would not fit the one
    // record returned here.
    if (h.power.size() > static_cast<std::size_t>(kZqv2MaxValues))
        throw std::invalid_argument("a ZQV2 record holds at most " +
                                    std::to_string(kZqv2MaxValues) + " values, not " +
                                    std::to_string(h.power.size()));
    // Static, so the format is compiled once and not for every hour.
    static const CompiledFormat kRecord(kZqv2Format);
    writer.start(kRecord) << h.hour << h.zone << h.directNormal << h.power.size();
    writer.reals(h.power.data(), h.power.size());
    return writer.finish().front();
}

std::string zqv2HourRecord(const Zqv2Hour& h) {
    RecordWriter writer;
    // Copied into a string because the view must not outlive the local writer.
    return std::string(zqv2HourRecord(h, writer));
}

namespace {

// The record as the thermal program writes it, read without the format:
// false when a field is not plain or the count is out of range, which the
// fixed-column read then reads or refuses.
bool readPlainZqv2Hour(std::string_view rec, Zqv2Hour& h) {
    long long hour = 0, zone = 0, count = 0;
    // Columns follow from the widths 3, 3, 10 and 3: the count starts at 16 and value k at 19 +
    // 8k, so the second value starts at 27.
    if (!plainFixedField(rec, 0, 3, hour) || !plainFixedField(rec, 3, 3, zone) ||
        !plainFixedField(rec, 6, 10, h.directNormal) || !plainFixedField(rec, 16, 3, count) ||
        count < 0 || count > kZqv2MaxValues)
        return false;
    h.hour = static_cast<int>(hour);
    h.zone = static_cast<int>(zone);
    h.power.resize(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < h.power.size(); ++k)
        if (!plainFixedField(rec, 19 + 8 * k, 8, h.power[k])) return false;
    return true;
}

}  // namespace

Zqv2Hour readZqv2HourRecord(const std::string& rec, int line) {
    Zqv2Hour h;
    readZqv2HourRecord(rec, line, h);
    return h;
}

void readZqv2HourRecord(std::string_view rec, int line, Zqv2Hour& h) {
    if (readPlainZqv2Hour(rec, h)) return;
    // The plain read may have failed after setting part of H, so every field is set again from
    // here on.
    FixedRecord r(std::string(rec), kZqv2Format, line);
    h.hour = static_cast<int>(r.integer());
    h.zone = static_cast<int>(r.integer());
    h.directNormal = r.real();
    const long long count = r.integer();
    // Must come before the resize: a count of -1 cast to size_t would ask for an enormous vector.
    if (count < 0 || count > kZqv2MaxValues)
        throw FormatError("record " + std::to_string(line) + ": a count of " +
                          std::to_string(count) + " surface values, not 0 to " +
                          std::to_string(kZqv2MaxValues));
    h.power.resize(static_cast<std::size_t>(count));
    for (double& p : h.power) p = r.real();
}

}  // namespace zc
