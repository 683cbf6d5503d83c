/*
 * Turns a Dat1 into fixed-column text lines and parses such lines back. The writer builds the
 * whole list of records in memory and passes it on in one call. The reader walks forward through
 * the same order of records: the corner counts are gathered first, since they tell how many
 * coordinate records follow a surface. A change to a format or to the record order has to be made
 * on both sides.
 */
#include "calc/common/scratch/dat1.h"

#include "platform/files.h"

namespace zc {

namespace {

// Records of fields written each with ITEM, PER fields to a record (the
// format's reuse on a new record when values remain).
template <typename T>
std::vector<std::string> fieldRecords(std::string_view item, std::size_t per,
                                      const std::vector<T>& values) {
    std::vector<std::string> out;
    std::string rec;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value is formatted alone and its text joined on, so the number of values can be known
        // as late as run time.
        rec += fmt(item, values[i]).front();
        if ((i + 1) % per == 0) {
            out.push_back(rec);
            rec.clear();
        }
    }
    // Keeps a last, partly filled record: 21 values at 16 a record give lines of 16 and 5. An
    // empty list gives no record at all.
    if (!rec.empty()) out.push_back(rec);
    return out;
}

FixedRecord fixed(RecordReader& in, std::string_view format) {
    std::string rec = in.nextRecord();
    return FixedRecord(std::move(rec), format, in.lineNumber());
}

}  // namespace

std::vector<std::string> dat1Records(const Dat1& d) {
    std::vector<std::string> out;
    out.push_back(textField(d.title, 10));
    // The surface count leads the list and shares the first line with the corner counts, which
    // leaves room there for 15 of them.
    std::vector<long long> counts{static_cast<long long>(d.surfaces.size())};
    for (const auto& s : d.surfaces) counts.push_back(static_cast<long long>(s.corners.size()));
    appendRecords(out, fieldRecords("(I5)", 16, counts));
    for (const auto& s : d.surfaces) {
        appendRecords(out, fmt("(9F7.2)", s.skyView));
        appendRecords(out, fmt("(16I5)", s.zone));
        // A surface without corners gets no coordinate record, which matches the reader, whose
        // loop then asks for zero values.
        if (s.corners.empty()) continue;
        std::vector<double> xyz;
        for (const auto& c : s.corners)
            for (double v : c) xyz.push_back(v);
        appendRecords(out, fieldRecords("(F7.2)", 9, xyz));
    }
    return out;
}

void writeDat1(const std::filesystem::path& file, const Dat1& d) {
    platform::writeLinesAtomic(file, dat1Records(d), platform::Durability::remadeByRerun);
}

Dat1 readDat1(RecordReader& in) {
    return readNamed(in, kDat1FileName, [&] {
        Dat1 d;
        std::string title = in.nextRecord();
        d.title = textField(title, 10);

        // NSURF and the corner counts, 16 to a record.
        std::vector<long long> counts;
        // The value -1 marks the count as not yet read, so the first field of the first record
        // goes to nsurf and later ones to counts.
        long long nsurf = -1;
        do {
            FixedRecord r = fixed(in, "(16I5)");
            for (int k = 0; k < 16; ++k) {
                long long v = r.integer();
                if (nsurf < 0) {
                    nsurf = v;
                    if (nsurf < 0)
                        throw FormatError("record " + std::to_string(in.lineNumber()) +
                                          ": negative number of surfaces " + std::to_string(nsurf));
                } else if (static_cast<long long>(counts.size()) < nsurf) {
                    counts.push_back(v);
                }
                // Leaves the unused fields of the last count record alone. With nsurf 0 this stops
                // right after the first field, and with nsurf 20 the records supply 15 and then 5
                // counts.
                if (static_cast<long long>(counts.size()) >= nsurf) break;
            }
        } while (static_cast<long long>(counts.size()) < nsurf);

        d.surfaces.resize(static_cast<std::size_t>(nsurf));
        for (long long i = 0; i < nsurf; ++i) {
            Dat1Surface& s = d.surfaces[static_cast<std::size_t>(i)];
            if (counts[static_cast<std::size_t>(i)] < 0)
                throw FormatError("surface " + std::to_string(i + 1) + ": negative corner count " +
                                  std::to_string(counts[static_cast<std::size_t>(i)]));
            s.skyView = fixed(in, "(9F7.2)").real();
            s.zone = static_cast<int>(fixed(in, "(16I5)").integer());
            const long long values = 3 * counts[static_cast<std::size_t>(i)];
            std::vector<double> xyz;
            while (static_cast<long long>(xyz.size()) < values) {
                FixedRecord r = fixed(in, "(9F7.2)");
                // The second test ends the last record early: 4 corners are 12 values, taken as 9
                // and then 3.
                for (int k = 0; k < 9 && static_cast<long long>(xyz.size()) < values; ++k)
                    xyz.push_back(r.real());
            }
            // Adding 2 to c rather than subtracting it from the unsigned size keeps the test right
            // for an empty list, where the subtraction would wrap.
            for (std::size_t c = 0; c + 2 < xyz.size(); c += 3)
                s.corners.push_back({xyz[c], xyz[c + 1], xyz[c + 2]});
        }
        return d;
    });
}

Dat1 readDat1(const std::filesystem::path& file) {
    return readTextFile(file.string(), [](RecordReader& in) { return readDat1(in); });
}

}  // namespace zc
