// The rows of a library whose items are numbered for life (opaque materials,
// interior curtains): field 0 of a row is the item's number, the rows stand
// in ascending number order, a new item takes the lowest free number and
// deleting one never renumbers the others.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/model/element_use.h"
#include "frontend/model/text_helpers.h"
#include "platform/text.h"

namespace zomar::constructions {

template <std::size_t N>
struct NumberedRows {
    using Row = std::array<std::string, N>;

    std::vector<Row> rows;
    int current = -1;  // 0-based; -1 while there is no row

    int count() const { return static_cast<int>(rows.size()); }
    void setCurrent(int row) {
        if (row >= 0 && row < count()) current = row;
    }
    const Row& currentRow() const { return rows.at(static_cast<std::size_t>(current)); }

    // A row whose number names NUMBER.
    bool holds(int number) const {
        for (const Row& r : rows)
            if (SameNumberText(r[0], std::to_string(number))) return true;
        return false;
    }
    // The lowest number from FIRST to LAST that no row holds; 0 when none.
    int lowestFree(int first, int last) const {
        for (int n = first; n <= last; ++n)
            if (!holds(n)) return n;
        return 0;
    }
    // ROW before the first row with a greater number; it becomes current.
    void insertInOrder(const Row& row) {
        const double number = LeadingNumber(platform::trimBlanks(row[0]));
        std::size_t at = 0;
        while (at < rows.size() && LeadingNumber(platform::trimBlanks(rows[at][0])) <= number) ++at;
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        current = static_cast<int>(at);
    }
    // Removes the current row; the row after it (or the last) becomes current.
    void removeCurrent() {
        if (current < 0 || current >= count()) return;
        rows.erase(rows.begin() + current);
        if (current >= count()) current = count() - 1;
    }
    // One line per row, the trimmed fields joined by TAB; with COMMATOPOINT
    // the first comma of each field written as a point.
    std::vector<std::string> lines(bool commaToPoint) const {
        std::vector<std::string> out;
        for (const Row& r : rows) {
            std::string line;
            for (std::size_t k = 0; k < N; ++k) {
                const std::string field = platform::trimBlanks(r[k]);
                line += (k ? "\t" : "") + (commaToPoint ? FirstCommaToPoint(field) : field);
            }
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace zomar::constructions
