/*
 * Writes a Dat4 as text records and reads it back. An element's length varies: its shape code, cut
 * to an integer by shapeCode, selects through dat4DimensionIndices which dimensions are present,
 * and writer and reader both go by that list. The reader therefore needs the shape before anything
 * else of the element.
 */
#include "calc/common/scratch/dat4.h"

#include <algorithm>

#include "platform/files.h"

namespace zc {

namespace {

// The shape code of an echo: the integer part, kept within the range of int.
int shapeCode(double shape) {
    // NaN is the one value unequal to itself; it is caught first because converting it to int is
    // undefined.
    if (!(shape == shape)) return 0;
    // The limits come before the cast, as a double outside the range of int has no defined
    // conversion. The cast drops the fraction, so 2.9 gives 2.
    return static_cast<int>(std::max(-1.0e9, std::min(1.0e9, shape)));
}

double fixedReal(RecordReader& in) {
    std::string rec = in.nextRecord();
    return FixedRecord(std::move(rec), "(F10.2)", in.lineNumber()).real();
}

}  // namespace

std::vector<int> dat4DimensionIndices(int shape) {
    // Shape 1 gives A and B, 2 adds C, 4 gives A to E, and 3 and 5 give all six.
    std::vector<int> idx{0, 1};
    if (shape >= 2) idx.push_back(2);
    if (shape >= 3) {
        idx.push_back(3);
        idx.push_back(4);
    }
    if (shape == 3 || shape == 5) idx.push_back(5);
    return idx;
}

std::vector<std::string> dat4ElementRecords(const Dat4Element& e) {
    std::vector<std::string> out;
    appendRecords(out, fmt("(3F10.2)", e.shape, e.front, e.back));
    // One value a record from here on: shape 1 has 5 + 2 + 1 = 8 such records, shape 3 has 5 + 6 +
    // 1 = 12.
    std::vector<double> values{e.zenith, e.azimuth, e.origin[0], e.origin[1], e.origin[2]};
    for (int k : dat4DimensionIndices(shapeCode(e.shape))) values.push_back(e.dims[k]);
    values.push_back(e.constant);
    for (double v : values) appendRecords(out, fmt("(F10.2)", v));
    return out;
}

std::vector<std::string> dat4Records(const Dat4& d) {
    std::vector<std::string> out = fmt("(3F10.2)", d.nelem, d.nvol);
    for (const auto& e : d.elements) appendRecords(out, dat4ElementRecords(e));
    return out;
}

void writeDat4(const std::filesystem::path& file, const Dat4& d) {
    platform::writeLinesAtomic(file, dat4Records(d), platform::Durability::remadeByRerun);
}

Dat4 readDat4(RecordReader& in) {
    return readNamed(in, kDat4FileName, [&] {
        Dat4 d;
        {
            std::string rec = in.nextRecord();
            FixedRecord r(std::move(rec), "(3F10.2)", in.lineNumber());
            d.nelem = r.real();
            d.nvol = r.real();
        }
        // The loop runs to the end of the file or to an empty or all-space record; nelem is kept
        // as read and does not limit it.
        while (!in.atEnd()) {
            std::string rec = in.nextRecord();
            if (rec.find_first_not_of(' ') == std::string::npos) break;
            Dat4Element e;
            FixedRecord r(std::move(rec), "(3F10.2)", in.lineNumber());
            e.shape = r.real();
            e.front = r.real();
            e.back = r.real();
            e.zenith = fixedReal(in);
            e.azimuth = fixedReal(in);
            for (double& v : e.origin) v = fixedReal(in);
            // Taking one record too many or too few here would shift the constant and every
            // element after it.
            for (int k : dat4DimensionIndices(shapeCode(e.shape))) e.dims[k] = fixedReal(in);
            e.constant = fixedReal(in);
            d.elements.push_back(e);
        }
        return d;
    });
}

Dat4 readDat4(const std::filesystem::path& file) {
    return readTextFile(file.string(), [](RecordReader& in) { return readDat4(in); });
}

}  // namespace zc
