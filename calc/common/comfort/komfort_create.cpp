#include "calc/common/comfort/komfort_create.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <system_error>

#include "calc/common/comfort/komfort.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/comfort/zrad_section.h"
#include "calc/common/core/calendar.h"

namespace zc {

namespace {

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Runs READ on the file NAME; a FormatError becomes the FatalError that
// stops the program, naming the file.
template <typename F>
auto reading(const std::string& name, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const FormatError& e) {
        const std::string what = e.what();
        throw FatalError("Error: " + (what.find(name) == std::string::npos ? name + ": " + what : what));
    }
}

// The first item of REC as an integer, or nothing when it is no number.
std::optional<long long> firstNumber(const std::string& rec) {
    try {
        RecordReader one({rec});
        long long v = 0;
        one.list() >> v;
        return v;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

int toInteger(double v) { return static_cast<int>(std::trunc(v)); }

// The sun vector and the transmittances of one hour of one month part.
struct SolarHour {
    std::array<double, 3> sun{};  // southward, eastward, vertical
    std::vector<double> trans;
};

// Solar table by calendar month (1-12), part (1-4) and hour (1-24).
class SolarTable {
public:
    explicit SolarTable(int nsurf) : hours_(12 * 4 * 24) {
        for (auto& h : hours_) h.trans.assign(static_cast<std::size_t>(nsurf), 0.0);
    }
    SolarHour& at(int month, int part, int hour) {
        return hours_.at(static_cast<std::size_t>(((month - 1) * 4 + (part - 1)) * 24 + (hour - 1)));
    }

private:
    std::vector<SolarHour> hours_;
};

constexpr int kPartsPerMonth = 4;

}  // namespace

std::string komfortCreateMeaning(int ierr) {
    switch (ierr) {
        case kKomfortWritten: return "the comfort data are written";
        case kKomfortNoData: return "the case has no comfort zone, or Kmfrtbas.DAT or Surf_tmp.TXT is missing";
        case kKomfortZqv1Sequence: return "a record of the ZQV1 section of Kmfrtbas.DAT is out of sequence";
        case kKomfortZkfSequence: return "a record of the ZKF section of Kmfrtbas.DAT is out of sequence";
        case kKomfortZqv2Hour: return "a record of the ZQV2 section of Kmfrtbas.DAT is for the wrong hour";
        case kKomfortSurfTmpHour: return "the comfort zone's record of Surf_tmp.TXT is for the wrong hour";
        default: return "unknown outcome " + std::to_string(ierr);
    }
}

std::vector<double> komfortSurfaceAreas(const std::vector<ComfortSurfaceData>& surfaces) {
    std::vector<double> area;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        area.push_back(comfortBoxArea(comfortBoundingBox(surfaces[i])));
        if (i >= 1 && holdsOpening(surfaces[i - 1])) area[i - 1] -= area[i];
    }
    return area;
}

KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run) {
    KomfortCreateResult out;
    if (XJ_KOMFORT_DAT4(run) < 1) {
        out.ierr = kKomfortNoData;
        out.reason = "no comfort zone is marked in " + run.casePath("DAT4.DAT").string();
        return out;
    }
    const auto basePath = run.casePath(kComfortBaseFileName);
    const auto tempPath = run.casePath(kSurfaceTemperatureFileName);
    for (const auto& p : {basePath, tempPath})
        if (!isFile(p)) {
            out.ierr = kKomfortNoData;
            out.reason = p.string() + " is missing";
            return out;
        }
    const std::string baseName = basePath.string(), tempName = tempPath.string();
    SeqTextFile base = reading(baseName, [&] { return SeqTextFile(basePath); });
    RecordReader temps = reading(tempName, [&] { return RecordReader::fromFile(tempName); });
    auto reading = [&](auto&& read) { return zc::reading(baseName, read); };

    // Rotation.
    double rotation = 0.0;
    komfortPosition(base, komfortMarker("ZRAD", true), 1);
    reading([&] { base.list() >> rotation; });

    // Surface numbers.
    int ns = 0;
    komfortPosition(base, komfortMarker("ZKF", true), 1);
    reading([&] { base.list() >> ns; });
    if (ns < 1 || ns > kKomfortMaxZoneSurfaces)
        throw FatalError("Error: " + baseName + " record " + std::to_string(base.position()) + ": " +
                         std::to_string(ns) + " surfaces in the comfort zone, not 1 to " +
                         std::to_string(kKomfortMaxZoneSurfaces));
    std::vector<int> surfaceNumber(static_cast<std::size_t>(ns));
    for (auto& n : surfaceNumber) {
        int k = 0;
        reading([&] { base.list() >> k >> n; });
    }

    // Properties.
    std::vector<ComfortSurfaceData> surfaces(static_cast<std::size_t>(ns));
    komfortPosition(base, komfortMarker("ZQV1", true), 1);
    for (int i = 1; i <= ns; ++i) {
        const Zqv1Surface z = reading([&] { return readZqv1SurfaceRecord(base.list()); });
        if (z.local != i) {
            out.ierr = kKomfortZqv1Sequence;
            return out;
        }
        auto& s = surfaces[static_cast<std::size_t>(i - 1)];
        s.kind = z.type;
        s.side = z.other;
        s.emissivity = z.emissivity;
        s.absorptivity = z.absorptance;
    }

    // The ZKF records in sequence.
    int zone = 0;
    komfortPosition(base, komfortMarker("ZKF", true), 0);
    reading([&] {
        base.list() >> zone;
        base.read();
    });
    for (int i = 1; i <= ns; ++i) {
        int k = 0;
        reading([&] { base.list() >> k; });
        if (k != i) {
            out.ierr = kKomfortZkfSequence;
            return out;
        }
    }

    // Corners.
    komfortPosition(base, komfortMarker("ZNOD", true), 1);
    for (auto& s : surfaces) {
        int k = 0, j = 0, wall = 0, z = 0;
        reading([&] { base.list() >> k >> j >> wall >> z >> s.ncorner; });
        if (s.ncorner < 0 || s.ncorner > kKomfortMaxCorners)
            throw FatalError("Error: " + baseName + " record " + std::to_string(base.position()) + ": " +
                             std::to_string(s.ncorner) + " corners, not 0 to " + std::to_string(kKomfortMaxCorners));
        std::vector<double> xyz;
        while (xyz.size() < static_cast<std::size_t>(3 * s.ncorner)) {
            reading([&] {
                const int line = static_cast<int>(base.position()) + 1;
                FixedRecord r(base.read(), "(9F7.2)", line);
                for (int v = 0; v < 9 && xyz.size() < static_cast<std::size_t>(3 * s.ncorner); ++v)
                    xyz.push_back(r.real());
            });
        }
        for (std::size_t c = 0; c + 2 < xyz.size(); c += 3) s.corners.push_back({xyz[c], xyz[c + 1], xyz[c + 2]});
    }

    ComfortFileHead head;
    head.title = XJ_KOMFORT_DAT1(run);
    head.zone = zone;
    head.rotation = rotation;
    head.surfaces = surfaces;
    out.records = comfortHeadRecords(head);

    // Period and month parts.
    double dates[6] = {};
    komfortPosition(base, komfortMarker("ZRAD", true), 2);
    reading([&] {
        for (double& d : dates) base.list() >> d;
    });
    Period period;
    period.startYear = toInteger(dates[0]);
    period.startMonth = toInteger(dates[1]);
    period.startDay = toInteger(dates[2]);
    period.endYear = toInteger(dates[3]);
    period.endMonth = toInteger(dates[4]);
    period.endDay = toInteger(dates[5]);
    const MonthParts parts = MONTH_PARTS(kMonthLengths, period, kPartsPerMonth);
    if (period.endDayNr < period.startDayNr)
        throw FatalError("Error: " + baseName + ": the period of the ZRAD section ends before it starts");

    // Solar table.
    SolarTable solar(ns);
    for (int j = 1; j <= parts.nmon; ++j) {
        for (int k = 1; k <= kPartsPerMonth; ++k) {
            int ierr = 0;
            if (!INT_SIMP(parts, period, j, k, ierr)) continue;
            const int m = dateOfDayNumber(parts.first(j, k)).month;
            auto sectionEnds = [&](const char* what) {
                return FatalError("Error: " + baseName + " record " + std::to_string(base.position()) +
                                  ": the ZRAD section ends before " + what + " of month " + std::to_string(m) +
                                  " part " + std::to_string(k));
            };
            if (base.atEnd() || !firstNumber(base.read())) throw sectionEnds("the first day");
            for (int h = 1; h <= 24; ++h) {
                SolarHour& sh = solar.at(m, k, h);
                std::fill(sh.trans.begin(), sh.trans.end(), 0.0);
                if (base.atEnd() || !firstNumber(base.read())) throw sectionEnds(("hour " + std::to_string(h)).c_str());
                base.backspace();
                const ZradHour zh = reading([&] { return readZradHourRecord(base.list()); });
                if (zh.hour != h)
                    throw FatalError("Error: " + baseName + " record " + std::to_string(base.position()) +
                                     ": the ZRAD section holds hour " + std::to_string(zh.hour) + " where hour " +
                                     std::to_string(h) + " is due");
                sh.sun = {zh.south, zh.east, zh.cosZenith};
                while (!base.atEnd()) {
                    const std::string rec = base.read();
                    if (firstNumber(rec) != std::optional<long long>(h)) {
                        base.backspace();
                        break;
                    }
                    const int line = static_cast<int>(base.position());
                    reading([&] {
                        const ZradFace face = readZradFaceRecord(rec, line);
                        const int surface = face.surface;
                        const double t = face.trans;
                        bool found = false;
                        for (std::size_t i = 0; i < surfaceNumber.size(); ++i)
                            if (surfaceNumber[i] == surface) {
                                sh.trans[i] = t;
                                found = true;
                            }
                        if (!found)
                            throw FormatError(baseName + " record " + std::to_string(line) + ": surface " +
                                              std::to_string(surface) + " is not a surface of the comfort zone");
                    });
                }
            }
        }
    }

    // Hourly records.
    komfortPosition(base, komfortMarker("ZQV2", true), 0);
    zc::reading(tempName, [&] {
        const SurfTmpHead th = readSurfTmpHead(temps);
        const auto z = std::find_if(th.zones.begin(), th.zones.end(), [&](const SurfTmpZone& t) { return t.zone == zone; });
        if (z == th.zones.end())
            throw FormatError("the comfort zone " + std::to_string(zone) + " is not among its zones");
        if (z->surfaces != ns)
            throw FormatError("zone " + std::to_string(zone) + " has " + std::to_string(z->surfaces) +
                              " surfaces, the comfort sections " + std::to_string(ns));
    });
    out.nsurf = ns;
    out.ndays = period.endDayNr - period.startDayNr + 1;
    out.records.push_back(comfortDaysRecord(out.ndays));
    for (int d = period.startDayNr; d <= period.endDayNr; ++d) {
        int m = 0, day = 0, k = 0, ierr = 0;
        MONTH_INT(d, parts, m, day, k, ierr);
        if (ierr != 0)
            throw FatalError("Error: " + baseName + ": day number " + std::to_string(d) + " lies in no month part");
        for (int h = 1; h <= 24; ++h) {
            ComfortHourRecord rec;
            rec.month = m;
            rec.day = day;
            rec.hour = h;
            rec.surfaces.resize(static_cast<std::size_t>(ns));
            bool wrongHour = false;
            reading([&] {
                const int line = static_cast<int>(base.position()) + 1;
                const Zqv2Hour zh = readZqv2HourRecord(base.read(), line);
                if (zh.hour != h) {
                    wrongHour = true;
                    return;
                }
                if (zh.power.size() != static_cast<std::size_t>(ns))
                    throw FormatError(baseName + " record " + std::to_string(line) + ": " +
                                      std::to_string(zh.power.size()) + " surface values, the comfort zone has " +
                                      std::to_string(ns));
                rec.directRad = zh.directNormal;
                for (std::size_t i = 0; i < rec.surfaces.size(); ++i) rec.surfaces[i].swRad = zh.power[i];
            });
            if (wrongHour) {
                out.ierr = kKomfortZqv2Hour;
                return out;
            }
            zc::reading(tempName, [&] {
                for (;;) {
                    const std::string row = temps.nextRecord();
                    const int line = temps.lineNumber();
                    const SurfTmpRow head = readSurfTmpRowHead(row, line);
                    if (head.zone != zone) continue;
                    if (head.hour != h) {
                        wrongHour = true;
                        return;
                    }
                    const SurfTmpRow t = readSurfTmpRow(row, ns, line);
                    for (std::size_t i = 0; i < rec.surfaces.size(); ++i) rec.surfaces[i].temperature = t.surfaces[i];
                    rec.airTemp = t.air;
                    return;
                }
            });
            if (wrongHour) {
                out.ierr = kKomfortSurfTmpHour;
                return out;
            }
            const SolarHour& sh = solar.at(m, k, h);
            rec.sun = sh.sun;
            for (std::size_t i = 0; i < rec.surfaces.size(); ++i) rec.surfaces[i].directFactor = sh.trans[i];
            out.records.push_back(comfortHourText(rec));
        }
    }
    return out;
}

KomfortDaccResult XJ_KOMFORT_DACC(const std::filesystem::path& ggg, const std::filesystem::path& ddd) {
    KomfortDaccResult out;
    const std::string name = ggg.string();
    RecordReader in = reading(name, [&] { return RecordReader::fromFile(name); });
    const ComfortFileHead head = reading(name, [&] { return readComfortHead(in); });
    out.nsurf = static_cast<int>(head.surfaces.size());
    out.ndays = reading(name, [&] { return readComfortDays(in); });
    const std::vector<double> area = komfortSurfaceAreas(head.surfaces);
    ComfortHourWriter writer(ddd, out.nsurf);
    while (!in.atEnd()) {
        ComfortHourRecord rec;
        try {
            rec = readComfortHourText(in, out.nsurf);
        } catch (const FormatError&) {
            break;
        }
        for (std::size_t i = 0; i < rec.surfaces.size(); ++i)
            rec.surfaces[i].swRad = area[i] > 0.0 ? rec.surfaces[i].swRad / area[i] : 0.0;
        writer.write(rec);
    }
    writer.close();
    out.records = writer.records();
    return out;
}

}  // namespace zc
