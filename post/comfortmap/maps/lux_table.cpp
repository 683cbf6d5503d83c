/*
 * Turns a computed illuminance field into the lines of a plain-text table: a title block, the
 * factors used, a head of y positions and a row for each x position. luxTableLines works out the
 * spacing, lets positions lay out both axes, then asks the luxAtPixel callback for the value at
 * each crossing. Nothing is kept between calls.
 */
#include "post/comfortmap/maps/lux_table.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "post/comfortmap/maps/map_texts.h"
#include "post/common/text_routines.h"

namespace comfortmap {

using post::APPEND_INT;
using post::APPEND_REAL;
using post::APPEND_TEXT;

namespace {

// Positions d, 2d, ... (each the previous plus d) while below LIMIT.
std::vector<double> positions(double d, double limit) {
    std::vector<double> at;
    // Zero or less would keep p from ever reaching the limit; the negated test also turns away
    // NaN.
    if (!(d > 0)) return at;
    for (double p = d; p < limit; p += d) at.push_back(p);
    return at;
}

}  // namespace

std::vector<std::string> luxTableLines(const LuxTableInput& in,
                                       const std::function<double(int, int)>& luxAtPixel) {
    const double pixelSize = in.scale > 0 ? 1.0 / in.scale : 0.0;
    // Without a grid, a tenth of the shorter side in whole metres: 6.4 m by 4.2 m gives 4 / 10 =
    // 0.4 m. The floor of 1.0 keeps this at 0.1 m or more.
    const double d =
        in.grid ? in.gridDistance / 10.0
                : static_cast<double>(std::lround(std::max(std::min(in.lx, in.ly), 1.0))) / 10.0;
    const std::vector<double> ys = positions(d, in.ly - 2 * pixelSize);
    const std::vector<double> xs = positions(d, in.lx - 2 * pixelSize);
    const bool clear = in.clearLevel <= in.directRad;

    std::vector<std::string> lines;
    lines.push_back(platform::trimTrailingBlanks(in.title));
    lines.push_back("");
    lines.push_back(platform::trimTrailingBlanks(luxTableSide(in.valueIndex)) + ", " +
                    post::realText(in.level / 10.0, 2) + " m above floor, " +
                    platform::trimTrailingBlanks(in.dateLabel) + ", " + std::to_string(in.hour) +
                    ":00");
    lines.push_back("");
    lines.push_back(clear ? "Cleary sky assumed" : "Cloudy sky assumed");
    lines.push_back("   " +
                    std::to_string(clear ? in.clearDiffuseEfficacy : in.cloudyDiffuseEfficacy) +
                    " lux/W,m2 used for diffuse radiation");
    lines.push_back("   " + std::to_string(in.directEfficacy) +
                    " lux/W,m2 used for direct radiation");
    lines.push_back("");
    lines.push_back("Tvis/Tsun set to " + post::realText(in.tvisTsol / 100.0, 2));
    lines.push_back("");
    std::string grids = post::textBuffer(80);
    APPEND_TEXT(grids, 0, "Calculations grids:");
    APPEND_INT(grids, 1, in.step);
    APPEND_TEXT(grids, 1, in.step <= 1 ? "pixel (" : "pixels (");
    APPEND_REAL(grids, 0, in.step * pixelSize, 2);
    APPEND_TEXT(grids, 1, "m)");
    lines.push_back(platform::trimTrailingBlanks(grids));
    lines.push_back("");
    lines.push_back(std::string(10, ' ') + "y(m)");
    std::string head(6, ' ');
    for (double y : ys) head += " " + post::realField(y, 6, 1);
    lines.push_back(head);
    // This text spans the row label and two columns (6 + 2 * 7 characters), so the loop adds seven
    // dashes from the third column on.
    std::string rule = "  x(m)    lux ------";
    for (std::size_t k = 2; k < ys.size(); ++k) rule += "-------";
    lines.push_back(rule);
    for (double x : xs) {
        std::string row = post::realField(x, 6, 1);
        for (double y : ys) {
            int i, j;
            // A rotated map runs i along x and j against y. With ly = 4, scale = 50, x = 1.5 and y
            // = 0.5 it reads pixel (75, 175), the other case (25, 75).
            if (in.rotated) {
                i = static_cast<int>(std::trunc(x * in.scale));
                j = static_cast<int>(std::trunc((in.ly - y) * in.scale));
            } else {
                i = static_cast<int>(std::lround(y * in.scale));
                j = static_cast<int>(std::lround(x * in.scale));
            }
            const double lux = luxAtPixel(std::max(1, i), std::max(1, j));
            // The clamp keeps the value within what llround can return.
            row += " " + post::intField(std::llround(std::clamp(lux, -1e15, 1e15)), 6);
        }
        lines.push_back(row);
    }
    return lines;
}

}  // namespace comfortmap
