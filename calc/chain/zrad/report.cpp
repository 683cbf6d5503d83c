/*
 * Turns one day's computed sun results into two outputs, the block stored in 9.DAT and the text of
 * the listing. Both functions only read the model and the day, whose hourly arrays run in the
 * model's surface order. The stored block narrows the values to single precision as they are,
 * while the listing converts areas and volumes to metric and sums them by zone.
 */
#include "calc/chain/zrad/report.h"

#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"

namespace zrad {

namespace {

// The listing's metric units.
constexpr double kSquareFeetPerSquareMetre = zc::units::kSqFeetPerSqMetre;
constexpr double kCubicMetresPerCubicFoot = zc::units::kCubicMetresPerCubicFoot;
constexpr const char* kAreaUnit = "M. ";  // "FT." in a listing in feet
// A surface whose hourly areas sum to less than this gets no sun at all.
constexpr double kNoSun = 0.0001;

}  // namespace

zc::Dat9Part dayBlock(const Model& m, const DayResults& day, double rotation) {
    zc::Dat9Part p;
    auto toHourly = [](const std::array<double, 24>& v) {
        zc::Dat9Hourly out{};
        for (int h = 0; h < 24; ++h) out[h] = static_cast<float>(v[h]);
        return out;
    };
    for (std::size_t s = 0; s < m.surfaces.size(); ++s) {
        p.sunlitAll.push_back(toHourly(day.sunlit[s]));
        // Entries are appended only for surfaces kept here, so the three lists below stay aligned
        // with each other but not with surface numbers. If element 1 is a screen, surface index 2
        // becomes entry 0 here and stays entry 2 in sunlitAll.
        if (m.elementOf(s).kind == 0) continue;
        p.sunlit.push_back(toHourly(day.sunlit[s]));
        p.cosInc.push_back(toHourly(day.cosInc[s]));
        const Vec3& n = m.surfaces[s].plane.n;
        p.normals.push_back(
            {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)});
    }
    // SOLEXP has already turned this vector by the building's rotation; with the sun down it is
    // all zeros.
    for (int h = 0; h < 24; ++h)
        p.sun[h] = {static_cast<float>(day.sun[h].x), static_cast<float>(day.sun[h].y),
                    static_cast<float>(day.sun[h].z)};
    p.rotation = static_cast<float>(rotation);
    return p;
}

// VOLUMES needs at least nz entries, zone v being read at v - 1; the outdoors has none. Surfaces
// of zone -1 match no pass of the loop and so are not listed.
std::vector<std::string> sunlitReport(const Model& m, const DayResults& day,
                                      const std::vector<double>& volumes) {
    std::vector<std::string> out;
    auto add = [&](const std::vector<std::string>& recs) { zc::appendRecords(out, recs); };
    zc::RecordWriter w;
    for (int v = 0; v <= m.nz; ++v) {
        if (v == 0) {
            add(zc::fmt("(/,2X,A,A,/,2X,A)", " THE  INSTANTANEOUS EFFECTVIE AREA",
                        " OF INSOLATAION", " OF THE SURFACES FACING THE OUTSIDE AIR"));
        } else {
            add(zc::fmt("(/,2X,A,A,/,1X,A,I3,/,/,1X,A,F10.2,A)",
                        " THE  INSTANTANEOUS EFFECTIVE AREA", " OF INSOLATION",
                        "OF THE SURFACES FACING INTO VOLUME", v, "  (THE VOLUME VALUE IS",
                        volumes[v - 1] * kCubicMetresPerCubicFoot, ")"));
        }
        double total = 0;
        std::array<double, 24> zoneSun{};
        for (std::size_t s = 0; s < m.surfaces.size(); ++s) {
            const Surface& surf = m.surfaces[s];
            if (surf.zone != v) continue;
            std::array<double, 24> a{};
            double sum = 0;
            for (int h = 0; h < 24; ++h) {
                a[h] = day.sunlit[s][h] / kSquareFeetPerSquareMetre;
                sum += a[h];
                zoneSun[h] += a[h];
            }
            const double area = surf.area / kSquareFeetPerSquareMetre;
            // Counted before the no-sun test, so that dark surfaces still belong to the area the
            // percentages refer to.
            total += area;
            if (sum < kNoSun) {
                add(zc::fmt("(1X,'WALL',I3,' DOES NOT RECEIVE SUN AT ALL',/)", surf.element));
                continue;
            }
            // A surface takes four lines of six hours. The last format holds six values, so the
            // twelve of hours 13 to 24 run over into a second record.
            static const zc::CompiledFormat kFirst("(1X,'WALL',I3,7X,6F8.1)"),
                kSecond("(1X,'AREA',F8.1,2X,6F8.1)"), kRest("(15X,6F8.1)");
            // Completes the record opened by w.start, so each call must follow a start that has
            // supplied the line's leading items.
            auto hours = [&](int from, int to) {
                for (int h = from; h < to; ++h) w << a[h];
                w.finish();
                for (std::size_t r = 0; r < w.size(); ++r) out.emplace_back(w[r]);
            };
            w.start(kFirst) << surf.element;
            hours(0, 6);
            w.start(kSecond) << area;
            hours(6, 12);
            w.start(kRest);
            hours(12, 24);
        }
        add(
            zc::fmt("(/,/,5X,'THIS VOLUME HAS ',F8.1,' SQ. ',A3,' OF THERMALLY',' ACTIVE WALLS "
                    "FACING INTO IT',"
                    "/,5X,'THE EFFECTIVE AREA OF INSTANTANEOUS INSOLATION ',"
                    "/,5X,'FOR THE ENTIRE VOLUME AND ITS VALUE AS A % OF THE TOTAL AREA')",
                    total, kAreaUnit));
        // A zone without surfaces has no area to take a share of.
        auto percent = [&](double a) { return total > 0 ? 100.0 * a / total : 0.0; };
        double mean = 0;
        static const zc::CompiledFormat kHour("(5X,I4,3X,F6.0,3X,F6.0,' %')");
        for (int h = 0; h < 24; ++h) {
            // With 5 of 20 square metres sunlit the line shows 25 %.
            out.emplace_back(w.write(kHour, h + 1, zoneSun[h], percent(zoneSun[h])).front());
            // Night hours count as zeros in this average: 6 square metres over 8 hours give 2.
            mean += zoneSun[h] / 24.0;
        }
        add(
            zc::fmt("(5X,'AND AN EFFECTIVE 24-HR AVERAGE AREA OF',1X,F8.2,/,5X,'OR AN AVERAGE AREA "
                    "%',F8.2,/,1X)",
                    mean, percent(mean)));
    }
    return out;
}

}  // namespace zrad
