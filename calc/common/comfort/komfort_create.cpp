#include "calc/common/comfort/komfort_create.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>

#include "calc/common/comfort/komfort.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/comfort/zrad_section.h"
#include "calc/common/core/calendar.h"
#include "calc/common/core/line_stream.h"
#include "calc/common/core/plain_numbers.h"

namespace zc {

namespace {

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// What each outcome code means, for the program's message.
std::string meaning(int code) {
    switch (code) {
        case kKomfortZqv1Sequence:
            return "a record of the ZQV1 section of Kmfrtbas.DAT is out of sequence";
        case kKomfortZkfSequence:
            return "a record of the ZKF section of Kmfrtbas.DAT is out of sequence";
        case kKomfortZqv2Hour:
            return "a record of the ZQV2 section of Kmfrtbas.DAT is for the wrong hour";
        case kKomfortSurfTmpHour:
            return "the comfort zone's record of Surf_tmp.TXT is for the wrong hour";
        default:
            return "unknown outcome " + std::to_string(code);
    }
}

// The error of a case without comfort data: no comfort zone (FILE is
// DAT4.DAT) or the missing FILE; WHY is the message.
KomfortInputError noData(const std::string& file, const std::string& why) {
    return KomfortInputError(kKomfortNoData, file, 0, why, why);
}

// The error of outcome CODE (kKomfortZqv1Sequence to kKomfortSurfTmpHour)
// found at record RECORD of FILE.
KomfortInputError outOfStep(int code, const std::string& file, int record) {
    return KomfortInputError(code, file, record, meaning(code), meaning(code));
}

// The error of a record of FILE that breaks the tables: "Error: FILE record
// RECORD: ITEM".
KomfortInputError badRecord(const std::string& file, int record, const std::string& item) {
    return KomfortInputError(kKomfortBadInput, file, record, item,
                             "Error: " + file + " record " + std::to_string(record) + ": " + item);
}

// The same for a fault of FILE as a whole: "Error: FILE: ITEM".
KomfortInputError badFile(const std::string& file, const std::string& item) {
    return KomfortInputError(kKomfortBadInput, file, 0, item, "Error: " + file + ": " + item);
}

// Runs WORK, a read of the file NAME. The FormatError of a record reader becomes the
// error that names the file (its message as the reader words it, with the
// file in front unless it names it already) and the record; the FatalError
// of a section or calendar routine keeps its message and names the file.
template <typename F>
auto reading(const std::string& name, F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const KomfortInputError&) {
        throw;
    } catch (const FormatError& e) {
        const std::string what = e.what();
        throw KomfortInputError(
            kKomfortBadInput, name, e.place().record, e.inRecord(),
            "Error: " + (what.find(name) == std::string::npos ? name + ": " + what : what));
    } catch (const FatalError& e) {
        throw KomfortInputError(kKomfortBadInput, name, 0, e.what(), e.what());
    }
}

// The first item of REC as an integer, or nothing when it is no number.
std::optional<long long> firstNumber(const std::string& rec) {
    int plain = 0;
    if (PlainNumbers(rec).next(plain)) return plain;
    try {
        RecordReader one({rec});
        long long v = 0;
        one.list() >> v;
        return v;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

int toInteger(double v) {
    return static_cast<int>(std::trunc(v));
}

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
    SolarHour& at(int month, int part, int hour) { return hours_.at(index(month, part, hour)); }
    const SolarHour& at(int month, int part, int hour) const {
        return hours_.at(index(month, part, hour));
    }

  private:
    static std::size_t index(int month, int part, int hour) {
        return static_cast<std::size_t>(((month - 1) * 4 + (part - 1)) * 24 + (hour - 1));
    }
    std::vector<SolarHour> hours_;
};

constexpr int kPartsPerMonth = 4;

// The comfort base file Kmfrtbas.DAT as the section readers below read it,
// every read and every fault naming it: the records before the hours (up to
// the start marker of the ZQV2 section) held for positioning at a
// section's marker, and the hourly records of ZQV2 after them taken one by
// one as they are read, so that the period's length takes no memory.
class BaseFile {
  public:
    explicit BaseFile(const std::filesystem::path& path)
        : name_(path.string()), path_(path), hours_(open()), head_({}, name_) {
        const std::string zqv2 = komfortMarker("ZQV2", true);
        std::vector<std::string> records;
        bool atHours = false;
        read([&] {
            while (!atHours && !hours_->atEnd()) {
                records.push_back(hours_->nextRecord());
                atHours = komfortIsMarker(records.back(), zqv2);
            }
        });
        // A section before the hours that starts only after them (a file
        // written out of order) is found where a search from the start of
        // the file finds it: then the whole file is held, and the hours
        // start again after the first ZQV2 marker.
        bool inOrder = true;
        for (const char* section : {"ZNOD", "ZKF", "ZRAD", "ZQV1"}) {
            const std::string marker = komfortMarker(section, true);
            inOrder = inOrder &&
                      std::any_of(records.begin(), records.end(),
                                  [&](const std::string& r) { return komfortIsMarker(r, marker); });
        }
        if (atHours && !inOrder) {
            read([&] {
                while (!hours_->atEnd()) records.push_back(hours_->nextRecord());
                hours_ = open();
                while (!komfortIsMarker(hours_->nextRecord(), zqv2)) {
                }
            });
        }
        head_ = RecordReader(std::move(records), name_);
    }

    const std::string& name() const { return name_; }
    // The records before the hours.
    RecordReader& file() { return head_; }
    // The number of the record read last of them.
    int record() { return head_.lineNumber(); }
    // After the start marker of SECTION and NSKIP records more.
    void position(const char* section, int nskip) {
        reading(name_, [&] { komfortPosition(head_, komfortMarker(section, true), nskip); });
    }
    // The next hourly record of ZQV2, valid until the next one; its number
    // is hourRecord().
    const std::string& nextHour() { return hours_->nextRecord(); }
    int hourRecord() const { return hours_->lineNumber(); }
    template <typename F>
    auto read(F&& work) -> decltype(work()) {
        return reading(name_, std::forward<F>(work));
    }

  private:
    std::unique_ptr<LineStream> open() {
        return reading(name_, [&] { return std::make_unique<LineStream>(path_); });
    }
    std::string name_;
    std::filesystem::path path_;
    std::unique_ptr<LineStream> hours_;
    RecordReader head_;
};

// ZRAD section, record 1: the building's rotation.
double readRotation(BaseFile& base) {
    double rotation = 0.0;
    base.position("ZRAD", 1);
    base.read([&] { base.file().list() >> rotation; });
    return rotation;
}

// ZKF section, records 2 on: the surface count and each surface's number.
std::vector<int> readSurfaceNumbers(BaseFile& base) {
    int ns = 0;
    base.position("ZKF", 1);
    base.read([&] { base.file().list() >> ns; });
    if (ns < 1 || ns > kKomfortMaxZoneSurfaces)
        throw badRecord(base.name(), base.record(),
                        std::to_string(ns) + " surfaces in the comfort zone, not 1 to " +
                            std::to_string(kKomfortMaxZoneSurfaces));
    std::vector<int> surfaceNumber(static_cast<std::size_t>(ns));
    for (auto& n : surfaceNumber) {
        int k = 0;
        base.read([&] { base.file().list() >> k >> n; });
    }
    return surfaceNumber;
}

// ZQV1 section: the kind, the other side, the emissivity and the
// absorptance of surfaces 1 to NS, in sequence.
std::vector<ComfortSurfaceData> readProperties(BaseFile& base, int ns) {
    std::vector<ComfortSurfaceData> surfaces(static_cast<std::size_t>(ns));
    base.position("ZQV1", 1);
    for (int i = 1; i <= ns; ++i) {
        const Zqv1Surface z = base.read([&] { return readZqv1SurfaceRecord(base.file().list()); });
        if (z.local != i) throw outOfStep(kKomfortZqv1Sequence, base.name(), base.record());
        auto& s = surfaces[static_cast<std::size_t>(i - 1)];
        s.kind = z.type;
        s.side = z.other;
        s.emissivity = z.emissivity;
        s.absorptivity = z.absorptance;
    }
    return surfaces;
}

// ZKF section: the comfort zone, after which surfaces 1 to NS must follow
// in sequence.
int readZone(BaseFile& base, int ns) {
    int zone = 0;
    base.position("ZKF", 0);
    base.read([&] {
        base.file().list() >> zone;
        base.file().nextRecord();
    });
    for (int i = 1; i <= ns; ++i) {
        int k = 0;
        base.read([&] { base.file().list() >> k; });
        if (k != i) throw outOfStep(kKomfortZkfSequence, base.name(), base.record());
    }
    return zone;
}

// ZNOD section: the corners of each surface, into SURFACES.
void readCorners(BaseFile& base, std::vector<ComfortSurfaceData>& surfaces) {
    base.position("ZNOD", 1);
    for (auto& s : surfaces) {
        int k = 0, j = 0, wall = 0, z = 0;
        base.read([&] { base.file().list() >> k >> j >> wall >> z >> s.ncorner; });
        if (s.ncorner < 0 || s.ncorner > kKomfortMaxCorners)
            throw badRecord(base.name(), base.record(),
                            std::to_string(s.ncorner) + " corners, not 0 to " +
                                std::to_string(kKomfortMaxCorners));
        const std::size_t values = static_cast<std::size_t>(3 * s.ncorner);
        std::vector<double> xyz;
        while (xyz.size() < values) {
            base.read([&] {
                const int line = base.record() + 1;
                FixedRecord r(base.file().nextRecord(), "(9F7.2)", line);
                for (int v = 0; v < 9 && xyz.size() < values; ++v) xyz.push_back(r.real());
            });
        }
        for (std::size_t c = 0; c + 2 < xyz.size(); c += 3)
            s.corners.push_back({xyz[c], xyz[c + 1], xyz[c + 2]});
    }
}

// The period of the comfort data, its day numbers filled in, and its month parts.
struct PeriodParts {
    Period period;
    MonthParts parts;
};

// ZRAD section, record 2: the period.
PeriodParts readPeriod(BaseFile& base) {
    double dates[6] = {};
    base.position("ZRAD", 2);
    base.read([&] {
        for (double& d : dates) base.file().list() >> d;
    });
    Period period;
    period.startYear = toInteger(dates[0]);
    period.startMonth = toInteger(dates[1]);
    period.startDay = toInteger(dates[2]);
    period.endYear = toInteger(dates[3]);
    period.endMonth = toInteger(dates[4]);
    period.endDay = toInteger(dates[5]);
    MonthParts parts =
        base.read([&] { return MONTH_PARTS(kMonthLengths, period, kPartsPerMonth); });
    if (period.endDayNr < period.startDayNr)
        throw badFile(base.name(), "the period of the ZRAD section ends before it starts");
    return {period, std::move(parts)};
}

// ZRAD section, after the period: for each month part of the period its
// first day, then per hour the sun vector and the transmittance of each
// sunlit surface of the comfort zone (SURFACENUMBER).
SolarTable readSolarTable(BaseFile& base, const PeriodParts& pp,
                          const std::vector<int>& surfaceNumber) {
    const MonthParts& parts = pp.parts;
    const Period& period = pp.period;
    SolarTable solar(static_cast<int>(surfaceNumber.size()));
    RecordReader& in = base.file();
    for (int j = 1; j <= parts.nmon; ++j) {
        for (int k = 1; k <= kPartsPerMonth; ++k) {
            int ierr = 0;
            if (!INT_SIMP(parts, period, j, k, ierr)) continue;
            const int m = base.read([&] { return dateOfDayNumber(parts.first(j, k)).month; });
            auto sectionEnds = [&](const std::string& what) {
                return badRecord(base.name(), base.record(),
                                 "the ZRAD section ends before " + what + " of month " +
                                     std::to_string(m) + " part " + std::to_string(k));
            };
            if (in.atEnd() || !firstNumber(in.nextRecord())) throw sectionEnds("the first day");
            for (int h = 1; h <= 24; ++h) {
                SolarHour& sh = solar.at(m, k, h);
                std::fill(sh.trans.begin(), sh.trans.end(), 0.0);
                if (in.atEnd()) throw sectionEnds("hour " + std::to_string(h));
                const std::string hourRec = in.nextRecord();
                if (!firstNumber(hourRec)) throw sectionEnds("hour " + std::to_string(h));
                ZradHour zh;
                if (!readPlainZradHourRecord(hourRec, zh)) {
                    in.backspace();
                    zh = base.read([&] { return readZradHourRecord(in.list()); });
                }
                if (zh.hour != h)
                    throw badRecord(base.name(), base.record(),
                                    "the ZRAD section holds hour " + std::to_string(zh.hour) +
                                        " where hour " + std::to_string(h) + " is due");
                sh.sun = {zh.south, zh.east, zh.cosZenith};
                while (!in.atEnd()) {
                    const std::string rec = in.nextRecord();
                    if (firstNumber(rec) != std::optional<long long>(h)) {
                        in.backspace();
                        break;
                    }
                    const int line = base.record();
                    const ZradFace face = base.read([&] { return readZradFaceRecord(rec, line); });
                    bool found = false;
                    for (std::size_t i = 0; i < surfaceNumber.size(); ++i)
                        if (surfaceNumber[i] == face.surface) {
                            sh.trans[i] = face.trans;
                            found = true;
                        }
                    if (!found)
                        throw badRecord(base.name(), line,
                                        "surface " + std::to_string(face.surface) +
                                            " is not a surface of the comfort zone");
                }
            }
        }
    }
    return solar;
}

// The surface-temperature table Surf_tmp.TXT, every read and every fault
// naming it, its rows read one by one as they are asked for.
class TemperatureTable {
  public:
    explicit TemperatureTable(const std::filesystem::path& path)
        : name_(path.string()),
          in_(reading(name_, [&] { return std::make_unique<LineStream>(path); })) {}

    // The head, which must hold the comfort zone ZONE with the comfort
    // sections' count NS of surfaces.
    void readHead(int zone, int ns) {
        zone_ = zone;
        ns_ = ns;
        const SurfTmpHead th = reading(name_, [&] { return readSurfTmpHead(*in_); });
        const auto z = std::find_if(th.zones.begin(), th.zones.end(),
                                    [&](const SurfTmpZone& t) { return t.zone == zone_; });
        if (z == th.zones.end())
            throw badFile(name_,
                          "the comfort zone " + std::to_string(zone_) + " is not among its zones");
        if (z->surfaces != ns_)
            throw badFile(name_, "zone " + std::to_string(zone_) + " has " +
                                     std::to_string(z->surfaces) +
                                     " surfaces, the comfort sections " + std::to_string(ns_));
    }

    // The comfort zone's next row, which must be for hour H (the rows of
    // other zones between are passed over); valid until the next one.
    const SurfTmpRow& nextRow(int h) {
        int line = 0;
        const SurfTmpRow& head = reading(name_, [&]() -> const SurfTmpRow& {
            for (;;) {
                const std::string& text = in_->nextRecord();
                line = in_->lineNumber();
                const SurfTmpRow& r = rows_.start(text, line);
                if (r.zone == zone_) return r;
            }
        });
        if (head.hour != h) throw outOfStep(kKomfortSurfTmpHour, name_, line);
        return reading(name_, [&]() -> const SurfTmpRow& { return rows_.values(ns_); });
    }

  private:
    std::string name_;
    std::unique_ptr<LineStream> in_;
    SurfTmpRowReader rows_;
    int zone_ = 0, ns_ = 0;
};

// ZQV2 section, the next record into ZH, which must be for hour H and hold
// the short-wave power of each of the NS surfaces.
void readPowerHour(BaseFile& base, int h, int ns, Zqv2Hour& zh) {
    const int line = base.hourRecord() + 1;
    base.read([&] { readZqv2HourRecord(base.nextHour(), line, zh); });
    if (zh.hour != h) throw outOfStep(kKomfortZqv2Hour, base.name(), line);
    if (zh.power.size() != static_cast<std::size_t>(ns))
        throw badRecord(base.name(), line,
                        std::to_string(zh.power.size()) + " surface values, the comfort zone has " +
                            std::to_string(ns));
}

}  // namespace

KomfortInputError::KomfortInputError(int code, std::string file, int record, std::string item,
                                     const std::string& message)
    : FatalError(message),
      code_(code),
      file_(std::move(file)),
      record_(record),
      item_(std::move(item)) {}

std::vector<double> komfortSurfaceAreas(const std::vector<ComfortSurfaceData>& surfaces) {
    std::vector<double> area;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        area.push_back(comfortBoxArea(comfortBoundingBox(surfaces[i])));
        if (i >= 1 && holdsOpening(surfaces[i - 1])) area[i - 1] -= area[i];
    }
    return area;
}

KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run, KomfortRecords& out) {
    const std::string dat4 = run.casePath("DAT4.DAT").string();
    if (reading(dat4, [&] { return XJ_KOMFORT_DAT4(run); }) < 1)
        throw noData(dat4, "no comfort zone is marked in " + dat4);
    const auto basePath = run.casePath(kComfortBaseFileName);
    const auto tempPath = run.casePath(kSurfaceTemperatureFileName);
    for (const auto& p : {basePath, tempPath})
        if (!isFile(p)) throw noData(p.string(), p.string() + " is missing");
    BaseFile base(basePath);
    TemperatureTable temps(tempPath);

    // The room: rotation, surfaces, their properties and corners.
    const double rotation = readRotation(base);
    const std::vector<int> surfaceNumber = readSurfaceNumbers(base);
    const int ns = static_cast<int>(surfaceNumber.size());
    std::vector<ComfortSurfaceData> surfaces = readProperties(base, ns);
    const int zone = readZone(base, ns);
    readCorners(base, surfaces);

    KomfortCreateResult made;
    ComfortFileHead head;
    head.title = reading(run.casePath("DAT1.DAT").string(), [&] { return XJ_KOMFORT_DAT1(run); });
    head.zone = zone;
    head.rotation = rotation;
    head.surfaces = surfaces;
    std::vector<std::string> headRecords = comfortHeadRecords(head);

    // The period and the sun of each of its month parts.
    const PeriodParts pp = readPeriod(base);
    const Period& period = pp.period;
    const SolarTable solar = readSolarTable(base, pp, surfaceNumber);

    // Hourly records: the short-wave power of ZQV2, the temperatures of
    // Surf_tmp.TXT and the sun of the hour's month part.
    base.position("ZQV2", 0);
    temps.readHead(zone, ns);
    made.nsurf = ns;
    made.ndays = period.endDayNr - period.startDayNr + 1;
    headRecords.push_back(comfortDaysRecord(made.ndays));
    out.head(headRecords);
    ComfortHourRecord rec, read;
    rec.surfaces.resize(static_cast<std::size_t>(ns));
    RecordWriter writer;
    std::string line;
    Zqv2Hour power;
    for (int d = period.startDayNr; d <= period.endDayNr; ++d) {
        int m = 0, day = 0, k = 0, ierr = 0;
        MONTH_INT(d, pp.parts, m, day, k, ierr);
        if (ierr != 0)
            throw badFile(base.name(),
                          "day number " + std::to_string(d) + " lies in no month part");
        for (int h = 1; h <= 24; ++h) {
            rec.month = m;
            rec.day = day;
            rec.hour = h;
            readPowerHour(base, h, ns, power);
            rec.directRad = power.directNormal;
            for (std::size_t i = 0; i < rec.surfaces.size(); ++i)
                rec.surfaces[i].swRad = power.power[i];
            const SurfTmpRow& t = temps.nextRow(h);
            for (std::size_t i = 0; i < rec.surfaces.size(); ++i)
                rec.surfaces[i].temperature = t.surfaces[i];
            rec.airTemp = t.air;
            const SolarHour& sh = solar.at(m, k, h);
            rec.sun = sh.sun;
            for (std::size_t i = 0; i < rec.surfaces.size(); ++i)
                rec.surfaces[i].directFactor = sh.trans[i];
            const bool allRead = comfortHourText(rec, writer, line, read);
            out.hour(line, allRead ? &read : nullptr);
        }
    }
    return made;
}

KomfortCreateResult XJ_KOMFORT_CREATE(const ChainRun& run) {
    struct Kept : KomfortRecords {
        std::vector<std::string> records;
        void head(const std::vector<std::string>& recs) override { records = recs; }
        void hour(std::string_view rec, const ComfortHourRecord*) override {
            records.emplace_back(rec);
        }
    } kept;
    KomfortCreateResult made = XJ_KOMFORT_CREATE(run, kept);
    made.records = std::move(kept.records);
    return made;
}

KomfortDacc::KomfortDacc(std::string ggg, const std::filesystem::path& ddd)
    : ggg_(std::move(ggg)), ddd_(ddd) {}

void KomfortDacc::head(const std::vector<std::string>& records) {
    try {
        RecordReader in(records, ggg_);
        const ComfortFileHead head = reading(ggg_, [&] { return readComfortHead(in); });
        out_.nsurf = static_cast<int>(head.surfaces.size());
        out_.ndays = reading(ggg_, [&] { return readComfortDays(in); });
        area_ = komfortSurfaceAreas(head.surfaces);
    } catch (const KomfortInputError& e) {
        headError_ = e;
        return;
    }
    writer_.emplace(ddd_, out_.nsurf);
    stopped_ = false;
}

void KomfortDacc::hour(std::string_view record, const ComfortHourRecord* read) {
    if (stopped_) return;
    // The values that come with the line are those its read gives, when
    // they hold the head's number of surfaces; else the line is read.
    if (read != nullptr && read->surfaces.size() == static_cast<std::size_t>(out_.nsurf)) {
        rec_ = *read;
    } else if (!readComfortHourText(record, out_.nsurf, rec_)) {
        stopped_ = true;
        return;
    }
    for (std::size_t i = 0; i < rec_.surfaces.size(); ++i)
        rec_.surfaces[i].swRad = area_[i] > 0.0 ? rec_.surfaces[i].swRad / area_[i] : 0.0;
    writer_->write(rec_);
}

KomfortDaccResult KomfortDacc::result() const {
    if (headError_) throw *headError_;
    KomfortDaccResult r = out_;
    r.records = writer_ ? writer_->records() : 0;
    return r;
}

void KomfortDacc::commit() {
    result();
    if (writer_) writer_->close();
}

}  // namespace zc
