/*
 * Reads a project's stored shading choice and the product values it refers to, and reduces them to
 * one blind or fabric at one layer position. The state file first gives the slots their library
 * numbers, the library pass then fills the slots whose number matches, and select finally turns
 * slot 2 or 3 into the kind, position and values of the ShadingState that these passes share. A
 * file that does not exist leaves the defaults in place, while a read error throws. checkSelection
 * is a separate step for the caller, who must supply the window's pane count.
 */
#include "winprops/shading_state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "platform/files.h"

namespace zomar1 {

namespace fs = std::filesystem;

namespace {

// Steps over blank records; false at the end of the file.
bool nextRecordStarts(zc::RecordReader& in) {
    // A record of nothing but blanks, tabs and commas counts as blank. The first other record is
    // put back, so the caller reads it from its start.
    while (!in.atEnd()) {
        const std::string rec = in.nextRecord();
        if (rec.find_first_not_of(" \t,") != std::string::npos) {
            in.backspace();
            return true;
        }
    }
    return false;
}

// Each record is read twice: once for its leading kind, then, after stepping back, with the layout
// of that kind. Every branch must read the record again, or the loop would meet the same one
// forever. Where a kind or slot occurs more than once, the later record overwrites the earlier.
void readStateFile(zc::RecordReader& in, ShadingState& st) {
    while (nextRecordStarts(in)) {
        int kind = 0;
        in.list() >> kind;
        in.backspace();
        if (kind == 1) {
            in.list() >> kind >> st.storedWindowType >> st.storedPaneCount;
        } else if (kind == 2) {
            int product = 0, slot = 0, type = 0, gap = 0;
            in.list() >> kind >> product >> slot >> type >> gap;
            // Slots are numbered from 1 in the file; a record for a slot outside 1 to 3 is read
            // and dropped.
            if (slot >= 1 && slot <= 3) {
                st.slots[static_cast<std::size_t>(slot - 1)].libraryType = type;
                st.slots[static_cast<std::size_t>(slot - 1)].gap = gap;
            }
        } else if (kind == 20) {
            int mode = 0;
            in.list() >> kind >> mode;
            // Only modes 1 and 2 carry the two further values, so the record is read again for
            // them; any other mode leaves the stored one unchanged.
            if (mode == 1 || mode == 2) {
                in.backspace();
                in.list() >> kind >> st.mode >> st.modeA >> st.modeB;
            }
        } else if (kind == 21) {
            auto r = in.list();
            r >> kind;
            for (double& v : st.extra) r >> v;
            st.hasExtra = true;
        } else {
            in.list() >> kind;  // any other kind: the record is skipped
        }
    }
}

// The values of a library record that the slot takes, by the selector
// category + 100 (slot - 1).
void takeLibraryValues(int selector, const std::vector<double>& v, ShadingSlot& slot,
                       const std::string& where) {
    // Guards the copies below, which index the values without a check of their own.
    auto need = [&](std::size_t n) {
        if (v.size() < n)
            throw std::runtime_error(where + ": the record holds " + std::to_string(v.size()) +
                                     " values, " + std::to_string(n) + " are needed");
    };
    auto props = [&](std::size_t first, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) slot.properties[k] = v[first + k];
    };
    // The same category can be laid out differently by slot: category 5 in slot 1 is selector 5
    // and starts with four geometry values, but in slot 2 it is 105 and holds properties alone.
    switch (selector) {
        case 1:
        case 2:
        case 108:
        case 205:
        case 206:
        case 207:
        case 208:
        case 209:
            // Short records are accepted here; properties beyond the values given keep what the
            // slot held before.
            props(0, std::min<std::size_t>(v.size(), 16));
            break;
        case 3:
        case 4:
        case 5:
        case 103:
        case 203:
            need(20);
            for (std::size_t k = 0; k < 4; ++k) slot.geometry[k] = v[k];
            props(4, 16);
            break;
        case 105:
        case 106:
        case 107:
        case 109:
            need(16);
            props(0, 16);
            break;
        default:  // 104, 204 and any other: kind and name only
            break;
    }
}

void readLibrary(zc::RecordReader& in, ShadingState& st) {
    while (nextRecordStarts(in)) {
        auto r = in.list();
        int category = 0, unused = 0, type = 0, kind = 0, second = 0, count = 0;
        std::string name;
        r >> category >> unused >> type >> kind >> second >> name >> count;
        const std::string where = "Kivaret.lib record " + std::to_string(in.lineNumber());
        // Checked before the vector is sized, since a negative count would convert to an enormous
        // one.
        if (count < 0 || count > 1000)
            throw std::runtime_error(where + ": a value count of " + std::to_string(count));
        std::vector<double> values(static_cast<std::size_t>(count));
        for (double& v : values) r >> v;
        // takeLibraryValues uses at most 20 values: four for the geometry and 16 properties.
        if (values.size() > 20) values.resize(20);
        // One product may fill several slots, so the loop does not stop at the first match.
        // Library number 0 marks an empty slot and must not match a record of type 0.
        for (int s = 1; s <= 3; ++s) {
            ShadingSlot& slot = st.slots[static_cast<std::size_t>(s - 1)];
            if (slot.libraryType == 0 || slot.libraryType != type) continue;
            slot.modelKind = kind;
            slot.second = second;
            slot.name = name.substr(0, std::min<std::size_t>(23, name.size()));
            takeLibraryValues(category + 100 * (s - 1), values, slot, where);
        }
    }
}

// Slot 1 takes no part in the choice. When slots 2 and 3 are both filled, slot 3 is handled last
// and decides the kind and position.
void select(ShadingState& st) {
    for (int s = 2; s <= 3; ++s) {
        const ShadingSlot& slot = st.slots[static_cast<std::size_t>(s - 1)];
        if (slot.libraryType <= 0) continue;
        st.kind = slot.modelKind;
        // Slot 2 lies behind the pane that has the gap's number: gap 1 gives position 2, between
        // panes 1 and 2. Slot 3 lies behind the last pane, so with two stored panes it gives
        // position 3.
        st.position = s == 2 ? slot.gap + 1 : st.storedPaneCount + 1;
        // Takes the property number counted from 1 and turns percent into a fraction: f(1) with 45
        // in properties[0] gives 0.45.
        const auto f = [&](int value) {
            return slot.properties[static_cast<std::size_t>(value - 1)] / 100.0;
        };
        if (st.kind == 1) {
            st.blind.geometry = slot.geometry;
            // The 16 properties are two runs of eight, one per face: five optical values, then
            // three long-wave ones. Numbers 1 to 5 and 9 to 13 thus go to the optics, 6 to 8 and
            // 14 to 16 to the thermal values.
            for (int m = 0; m < 5; ++m) {
                st.blind.optics[static_cast<std::size_t>(m)] = f(1 + m);
                st.blind.optics[static_cast<std::size_t>(5 + m)] = f(9 + m);
            }
            for (int m = 0; m < 3; ++m) {
                st.blind.thermal[static_cast<std::size_t>(m)] = f(6 + m);
                st.blind.thermal[static_cast<std::size_t>(3 + m)] = f(14 + m);
            }
        } else if (st.kind == 2) {
            std::array<double, 10> row{};
            for (int m = 0; m < 5; ++m) {
                row[static_cast<std::size_t>(m)] = f(1 + m);
                row[static_cast<std::size_t>(5 + m)] = f(9 + m);
            }
            // The library gives one set of values for a fabric, so every row of the angle table is
            // the same.
            st.fabric.angleTable.fill(row);
            // On each side the first two and the next two values are added and the fifth stands
            // alone, so the three diffuse values keep the sum of the five.
            st.fabric.diffuse = {f(1) + f(2),  f(3) + f(4),   f(5),
                                 f(9) + f(10), f(11) + f(12), f(13)};
            for (int m = 0; m < 3; ++m) {
                st.fabric.longwave[static_cast<std::size_t>(m)] = f(6 + m);
                st.fabric.longwave[static_cast<std::size_t>(3 + m)] = f(14 + m);
            }
        }
    }
}

// Reads FILE with READ; a read error names the file.
template <typename F>
void readOptional(const fs::path& file, const std::string& name, F&& read) {
    std::error_code ec;
    // A missing file is no error here; without a state file the window type keeps its default,
    // which rate rejects when it is 0.
    if (!fs::is_regular_file(file, ec)) return;
    try {
        zc::RecordReader in = zc::RecordReader::fromFile(file.string(), name);
        read(in);
    } catch (const zc::FormatError& e) {
        throw std::runtime_error(e.named(name).what());
    }
}

}  // namespace

// The order matters: the library pass matches records against the numbers from the state file, and
// select needs the values of both.
ShadingState readShadingState(const fs::path& projectDir) {
    ShadingState st;
    const fs::path folder = platform::resolveFile(projectDir, "temporar");
    readOptional(platform::resolveFile(folder, "WSState.Dat"), "temporar/WSState.Dat",
                 [&](zc::RecordReader& in) { readStateFile(in, st); });
    readOptional(platform::resolveFile(projectDir, "Kivaret.lib"), "Kivaret.lib",
                 [&](zc::RecordReader& in) { readLibrary(in, st); });
    select(st);
    return st;
}

// Returns the text of the first fault found, or an empty string when the selection can be used; a
// kind other than 1 or 2 has nothing to check. For two panes the positions 1 to 3 fit.
std::string checkSelection(const ShadingState& st, int panes) {
    if (st.kind != 1 && st.kind != 2) return {};
    if (st.position < 1 || st.position > panes + 1)
        return "the shading layer's position " + std::to_string(st.position) +
               " does not fit a window of " + std::to_string(panes) + " panes";
    auto fractions = [](const double* v, std::size_t n, const std::string& what) -> std::string {
        double sum = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            // Written as a negated range so that a NaN, which fails every comparison, is rejected
            // too; the blind's geometry tests below do the same.
            if (!(v[k] >= 0.0 && v[k] <= 1.0))
                return what + ": a fraction is not in 0 to 100 percent";
            sum += v[k];
        }
        // The small margin lets through fractions that make up exactly 100 percent but exceed 1 by
        // rounding.
        if (sum > 1.0 + 1e-6) return what + ": the fractions add up to more than 100 percent";
        return {};
    };
    // Transmittance and reflectance, then an emittance of 0 to 1.
    auto longwave = [&](const double* v, const std::string& what) -> std::string {
        // Only the first two values are summed; the emittance has its own range test and does not
        // count toward the 100 percent.
        std::string f = fractions(v, 2, what);
        if (f.empty() && !(v[2] >= 0.0 && v[2] <= 1.0))
            f = what + ": the emittance is not in 0 to 100 percent";
        return f;
    };
    std::string fault;
    if (st.kind == 1) {
        const BlindData& b = st.blind;
        const double angle = b.geometry[0], w = b.geometry[1], s = b.geometry[2], c = b.geometry[3];
        if (!(std::abs(angle) <= 90.0))
            return "the blind's slat angle is not within -90 to 90 degrees";
        if (!(w > 0.0) || !(s > 0.0)) return "the blind's slat width and spacing must be above 0";
        // The crown may have either sign; a slat 25 wide allows anything strictly between -12.5
        // and 12.5.
        if (!(std::abs(c) < w / 2.0)) return "the blind's crown must be below half the slat width";
        if (!(fault = fractions(&b.optics[0], 5, "the upper slat face")).empty()) return fault;
        if (!(fault = fractions(&b.optics[5], 5, "the lower slat face")).empty()) return fault;
        if (!(fault = longwave(&b.thermal[0], "the upper slat face's long-wave values")).empty())
            return fault;
        if (!(fault = longwave(&b.thermal[3], "the lower slat face's long-wave values")).empty())
            return fault;
    } else {
        const FabricData& f = st.fabric;
        // Row 0 stands for the whole angle table because select fills the rows alike; entries 0 to
        // 4 are the front side and 5 to 9 the back.
        if (!(fault = fractions(&f.angleTable[0][0], 5, "the fabric's front side")).empty())
            return fault;
        if (!(fault = fractions(&f.angleTable[0][5], 5, "the fabric's back side")).empty())
            return fault;
        if (!(fault = longwave(&f.longwave[0], "the fabric's long-wave front values")).empty())
            return fault;
        if (!(fault = longwave(&f.longwave[3], "the fabric's long-wave back values")).empty())
            return fault;
    }
    return {};
}

}  // namespace zomar1
