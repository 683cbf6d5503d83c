// Records that 5.DAT and 7.DAT share: per surface its origin, its frame and
// its grid points with corners, in the same order and layout in both files,
// and the count check that every reader applies before it sizes anything.
// The readers refuse a frame that is not orthonormal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/unformatted.h"
#include "calc/common/scratch/geometry_checks.h"

namespace zc::surface_records {

// A count read from FILE at RECORD, refused outside LOW..HIGH.
inline int counted(int value, int low, int high, const std::string& what,
                   const std::filesystem::path& file, int record) {
    if (value < low || value > high)
        throw FormatError(file.filename().string() + ": record " + std::to_string(record) + ": " +
                          what + " " + std::to_string(value) + " outside " + std::to_string(low) +
                          " to " + std::to_string(high));
    return value;
}

// One record per surface with its origin, then one per surface with its frame.
template <typename Surface>
void writeOriginsAndFrames(UnfWriter& w, const std::vector<Surface>& surfaces) {
    for (const auto& s : surfaces)
        w.write(UnfRecord().r(s.origin[0]).r(s.origin[1]).r(s.origin[2]));
    for (const auto& s : surfaces) {
        UnfRecord r;
        for (float v : s.frame) r.r(v);
        w.write(r);
    }
}

template <typename Surface>
void readOriginsAndFrames(UnfReader& in, std::vector<Surface>& surfaces,
                          const std::filesystem::path& file) {
    for (auto& s : surfaces) {
        auto r = in.next();
        for (float& v : s.origin) v = r.r();
    }
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        auto r = in.next();
        for (float& v : surfaces[k].frame) v = r.r();
        geometry_checks::checkFrame(surfaces[k].frame, static_cast<int>(k + 1), file,
                                    in.recordNumber());
    }
}

// The surface record of each surface: its plane normal along its frame's
// normal, its area per grid point (item 5 in both files) and its area (item
// 8) not negative. RECORDS holds the number of each surface's record.
template <typename Surface>
void checkSurfaceRecords(const std::vector<Surface>& surfaces, const std::vector<int>& records,
                         const std::filesystem::path& file) {
    for (std::size_t k = 0; k < surfaces.size(); ++k) {
        const auto& s = surfaces[k];
        const std::string of = " of surface " + std::to_string(k + 1);
        geometry_checks::checkAlong(s.normal, s.frame + 6, static_cast<int>(k + 1), file,
                                    records[k]);
        geometry_checks::checkNotNegative(s.weight, "the area per grid point" + of, file,
                                          records[k], 5);
        geometry_checks::checkNotNegative(s.area, "the area" + of, file, records[k], 8);
    }
}

// One record per surface: its grid points (u, v), then its corners (u, v, w).
template <typename Surface>
void writeGridsAndCorners(UnfWriter& w, const std::vector<Surface>& surfaces) {
    for (const auto& s : surfaces) {
        UnfRecord r;
        for (float v : s.grid) r.r(v);
        for (float v : s.local) r.r(v);
        w.write(r);
    }
}

// Sized by each surface's grid-point and corner counts, read before.
template <typename Surface>
void readGridsAndCorners(UnfReader& in, std::vector<Surface>& surfaces) {
    for (auto& s : surfaces) {
        auto r = in.next();
        s.grid.resize(static_cast<std::size_t>(2 * s.ng));
        for (float& v : s.grid) v = r.r();
        s.local.resize(static_cast<std::size_t>(3 * s.corners));
        for (float& v : s.local) v = r.r();
    }
}

}  // namespace zc::surface_records
