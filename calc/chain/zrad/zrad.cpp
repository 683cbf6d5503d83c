#include "calc/chain/zrad/zrad.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "calc/chain/zrad/dat3in.h"
#include "calc/chain/zrad/report.h"
#include "calc/chain/zrad/sun.h"
#include "calc/common/comfort/komfort.h"
#include "calc/common/comfort/zrad_section.h"
#include "calc/common/core/calendar.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/unformatted.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/dat9.h"
#include "calc/common/shade/surfdata.h"
#include "calc/common/window/winlib.h"
#include "platform/files.h"

namespace zrad {

namespace {

namespace win = zc::window;

// The program's constant for degrees to radians of the rotation.
constexpr double kRadiansPerDegree = 0.01745;

// Runs READ; a read error of an input file stops the run with kBadInput and
// the reader's message, which names the file and the record.
template <typename F>
auto readInput(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const zc::FormatError& e) {
        throw zc::CalcError(kBadInput, e.what(), true);
    }
}

constexpr const char* kSolarFileName = "9.DAT";

// The solar file of a run: the writer keeps it under a temporary name beside
// 9.DAT until commit(); a run that stops before leaves none.
class SolarFile {
  public:
    explicit SolarFile(const zc::ChainRun& run) : target_(run.casePath(kSolarFileName)) {
        out_.emplace(target_, platform::Durability::remadeByRerun);
    }
    ~SolarFile() {
        if (out_) out_->discard();
    }
    SolarFile(const SolarFile&) = delete;
    SolarFile& operator=(const SolarFile&) = delete;

    zc::UnfWriter& out() { return *out_; }
    const std::filesystem::path& path() const { return target_; }
    void commit() {
        out_->close();
        out_.reset();
    }

  private:
    std::filesystem::path target_;
    std::optional<zc::UnfWriter> out_;
};

// The results of an earlier run go before anything else is done, so that a
// run that stops leaves none that a later program could take as its own:
// 9.DAT (and a temporary one left behind), and in the comfort base file the
// ZRAD section and those after it (the base file then ends with the section
// before, as a stop of this run leaves it). A base file without that section
// is left as it is; positioning on it stops the run later.
void removeOldResults(const zc::ChainRun& run) {
    std::error_code ec;
    const std::filesystem::path solar = run.casePath(kSolarFileName);
    std::filesystem::remove(solar, ec);
    std::filesystem::remove(solar.string() + ".tmp", ec);
    if (!std::filesystem::exists(run.casePath(zc::kComfortBaseFileName), ec)) return;
    std::unique_ptr<zc::SeqTextFile> base;
    try {
        base = zc::XJ_KOMFORT_POS(run, zc::komfortMarker("ZKF", false), 0);
    } catch (const zc::FatalError&) {
        return;
    }
    const auto& records = base->records();
    if (base->position() == records.size()) return;
    const auto end = records.begin() + static_cast<std::ptrdiff_t>(base->position());
    platform::writeLinesAtomic(base->path(), std::vector<std::string>(records.begin(), end),
                               platform::Durability::remadeByRerun);
}

}  // namespace

namespace {

// The faces of the surface data with their devices.
class SurfaceShading : public ShadingDefinitions {
  public:
    explicit SurfaceShading(zc::shade::SurfaceData data) : data_(std::move(data)) {}
    bool defined(int surface) const override {
        const zc::shade::Face& f = data_.faces[static_cast<std::size_t>(surface - 1)];
        return f.kind == 0 && f.device != zc::shade::device::kNone;
    }
    double direct(int surface, Vec3 sun) const override {
        return zc::shade::GET_SHDIR(data_, surface, sun).tdd;
    }

  private:
    zc::shade::SurfaceData data_;
};

}  // namespace

std::unique_ptr<ShadingDefinitions> READ_SURFDATA(zc::ChainRun& run, const win::WinLib& lib,
                                                  int surfaces) {
    if (!run.kivaret.mode) return std::make_unique<ShadingDefinitions>();
    zc::shade::DeviceLibrary devices(run.casePath(zc::shade::kDeviceLibraryName));
    zc::shade::SurfaceSources src;
    src.shadingProduct = true;
    src.winlib = &lib;
    src.devices = &devices;
    src.limitCode = kBadInput;
    src.report = [&run](const std::string& line) { run.listing.line(line); };
    zc::shade::SurfaceData data = zc::shade::READ_SURFDATA(run.casePath("dat1.dat"), src);
    if (static_cast<int>(data.faces.size()) != surfaces)
        throw zc::CalcError(kBadInput,
                            "DAT1.DAT has " + std::to_string(data.faces.size()) +
                                " element faces, 7.DAT " + std::to_string(surfaces) + " surfaces",
                            true);
    return std::make_unique<SurfaceShading>(std::move(data));
}

void run(zc::ChainRun& run) {
    zc::Listing& lis = run.listing;
    removeOldResults(run);
    const zc::Dat7 d7 = readInput([&] { return zc::readDat7(run.casePath("7.DAT")); });
    run.caseTitle = d7.title;
    zc::PAGE0(lis, "Zrad", "2.0    ", d7.title, run.kivaret);
    lis.lines(
        zc::fmt("(1X,A,I1,A)", "Solar angles calculated ", kPartsPerMonth, " times per month"));

    // The site, the period and later the curtain schedule from dat3.dat.
    zc::RecordReader site = readInput([&] {
        // Messages name the file by its name: the listing and the status file
        // show them, and the case directory is known.
        const std::filesystem::path file = run.casePath(kSiteFileName);
        try {
            return zc::RecordReader(platform::readLines(file), file.filename().string());
        } catch (const std::exception&) {
            throw zc::FormatError("Cannot read " + file.string());
        }
    });
    const SiteInput head = readInput(
        [&] { return zc::readNamed(site, kSiteFileName, [&] { return readSiteHead(site); }); });
    zc::Period period;
    period.startYear = head.date(0);
    period.startMonth = head.date(1);
    period.startDay = head.date(2);
    period.endYear = head.date(3);
    period.endMonth = head.date(4);
    period.endDay = head.date(5);
    // Dates outside the calendar stop here with the calendar's listing text.
    zc::dateOf(period.startYear, period.startMonth, period.startDay);
    zc::dateOf(period.endYear, period.endMonth, period.endDay);
    if (CHKDAT(period.startYear, period.startMonth, period.startDay, period.endYear,
               period.endMonth, period.endDay))
        throw zc::CalcError(kWrongPeriod, "TOM", false);

    Model model = buildModel(d7, kBadInput);
    const int comfortZone = zc::XJ_KOMFORT_DAT4(run);

    // Every glazed element with a window type is window p of the window model.
    win::WinLib lib;
    lib.model = win::chainModel();
    lib.errorCode = kBadInput;
    bool libraryRead = false;
    for (std::size_t e = 0; e < model.elements.size(); ++e) {
        const Element& el = model.elements[e];
        if (!hasWindowType(el.kind)) continue;
        if (!libraryRead) {
            win::XQVWDW(lib, run.projectPath("wndw.lib"));
            libraryRead = true;
        }
        win::XQVWDW_WDSPC(lib, static_cast<int>(e) + 1, el.glass, el.height, el.width, el.tilt);
    }
    // The surface data take the window types of the glazed elements.
    const std::unique_ptr<ShadingDefinitions> shading =
        READ_SURFDATA(run, lib, static_cast<int>(model.surfaces.size()));
    const std::vector<double> volumes = VOLUME(model);

    // The comfort section holds the integer parts of the dates, as used
    // here. Its records are gathered while the run goes on and written to
    // the base file at the end, so a stop leaves no open section.
    auto comfort = zc::XJ_KOMFORT_POS(run, zc::komfortMarker("ZKF", false), 0);
    const double dates[6] = {double(period.startYear), double(period.startMonth),
                             double(period.startDay),  double(period.endYear),
                             double(period.endMonth),  double(period.endDay)};
    std::vector<std::string> section = zc::zradSectionHead(comfortZone, head.rotation, dates);

    const zc::MonthParts parts = zc::MONTH_PARTS(zc::kMonthLengths, period, kPartsPerMonth);
    SolarFile solar(run);
    zc::UnfWriter& out9 = solar.out();
    zc::Dat9Header header;
    header.startYear = float(period.startYear);
    header.startMonth = period.startMonth;
    header.startDay = float(period.startDay);
    header.endYear = float(period.endYear);
    header.endMonth = period.endMonth;
    header.endDay = float(period.endDay);
    header.months = parts.nmon;
    zc::writeDat9Header(out9, header);

    bool insulated = false;
    for (const Element& el : model.elements) insulated = insulated || el.movins != 0;

    HourContext ctx;
    ctx.model = &model;
    ctx.windows = &lib;
    ctx.shading = shading.get();
    ctx.cosRot = std::cos(head.rotation * kRadiansPerDegree);
    ctx.sinRot = std::sin(head.rotation * kRadiansPerDegree);
    ctx.comfortZone = comfortZone;

    std::vector<float> states{0.0f};
    zc::RecordWriter records;  // the section's records, one after another
    for (int j = 1; j <= parts.nmon; ++j) {
        if (insulated)
            states = readInput([&] {
                try {
                    return zc::readNamed(site, kSiteFileName,
                                         [&] { return readMonthStates(site); });
                } catch (const zc::FormatError& e) {
                    // Which month's schedule is short or damaged.
                    throw zc::FormatError(
                        std::string(e.what()) + " (the curtain states of month " +
                        std::to_string(zc::dateOfDayNumber(parts.first(j, 1)).month) + ")");
                }
            });
        zc::writeDat9States(out9, states);
        bool firstDay = true;
        for (int k = 1; k <= kPartsPerMonth; ++k) {
            int ierr = 0;
            if (!zc::INT_SIMP(parts, period, j, k, ierr)) continue;
            const int dayOfYear = zc::DAYNROF_YEAR(parts, j, k);
            const int month = zc::dateOfDayNumber(parts.first(j, k)).month;
            section.push_back(zc::zradPartRecord(month, dayOfYear));
            if (firstDay)
                lis.lines(zc::fmt("(1X,/,/,3X,A,I3,A,F5.0,/)", " SIMULATION MONTH", month,
                                  "  JULIAN DAY=", double(dayOfYear)));
            DayResults day(model);
            for (int h = 1; h <= 24; ++h) {
                ctx.insulationClosed = (states.size() == 24 ? states[h - 1] : states[0]) != 0.0f;
                const SunPosition sun =
                    SOLAR(FINDTIME(h, dayOfYear, head.latitude), dayOfYear, head.latitude);
                section.emplace_back(
                    zc::zradHourRecord(records, h, sun.cosZenith, sun.south, sun.east));
                for (const ComfortFace& f : SOLEXP(ctx, h, sun, day))
                    section.emplace_back(zc::zradFaceRecord(records, h, f.kind, f.surface, f.cosInc,
                                                            f.angle, f.trans));
            }
            zc::writeDat9Part(out9, dayBlock(model, day, head.rotation));
            if (firstDay) lis.lines(sunlitReport(model, day, volumes));
            firstDay = false;
        }
    }
    // A normal end: the solar file under its name, then the whole section.
    solar.commit();
    section.push_back(zc::zradSectionEnd());
    comfort->writeAll(section);
    try {
        comfort->save();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(solar.path(), ec);
        throw;
    }
}

}  // namespace zrad
