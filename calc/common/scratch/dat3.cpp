/*
 * Writes a Dat3 as text records and reads it back, with a closing record of negative kind to mark
 * a complete file. A wall takes one free-format record of eleven values and, unless its kind is 0,
 * two more for key and flag. Because the sign of kind is what ends the reader's loop, the writer
 * refuses walls that could be mistaken for the mark.
 */
#include "calc/common/scratch/dat3.h"

#include <stdexcept>

#include "calc/common/core/list_output.h"
#include "platform/files.h"

namespace zc {

std::vector<std::string> dat3WallRecords(const Dat3Wall& w) {
    // The reader takes a negative kind for the end record and the key and
    // flag from five columns: what it could not read back is not written.
    if (w.kind < 0)
        throw std::invalid_argument("3.DAT: a wall of kind " + std::to_string(w.kind) +
                                    " would end the file");
    // The minus sign takes a column, hence four digits below zero and five above. Kind 0 is exempt
    // because its key and flag are not written.
    for (int v : {w.key, w.movIns})
        if (w.kind != 0 && (v < -9999 || v > 99999))
            throw std::invalid_argument("3.DAT: " + std::to_string(v) +
                                        " does not fit its five columns");
    std::vector<std::string> out;
    out.push_back(listRecord({w.kind, w.glassType, w.width, w.height, w.tilt, w.leakage,
                              w.origin[0], w.origin[1], w.origin[2], w.shape, w.c}));
    if (w.kind != 0) appendRecords(out, fmt("(I5)", w.key, w.movIns));
    return out;
}

std::string dat3EndRecord() {
    // The mark fills all eleven places of a wall record, since the reader extracts the full set
    // before it looks at kind.
    std::vector<ListValue> v(11, ListValue(-3));
    return listRecord(v);
}

std::vector<std::string> dat3Records(const Dat3& d) {
    std::vector<std::string> out;
    out.push_back(textField(d.title, 10));
    for (const auto& w : d.walls) appendRecords(out, dat3WallRecords(w));
    // Without the mark, readDat3 throws on reaching the end of the file.
    if (d.ended) out.push_back(dat3EndRecord());
    return out;
}

void writeDat3(const std::filesystem::path& file, const Dat3& d) {
    platform::writeLinesAtomic(file, dat3Records(d), platform::Durability::remadeByRerun);
}

Dat3 readDat3(RecordReader& in) {
    return readNamed(in, kDat3FileName, [&] {
        Dat3 d;
        d.title = textField(in.nextRecord(), 10);
        // A new Dat3 counts as ended, so the flag is cleared here and set again when the mark is
        // found.
        d.ended = false;
        for (;;) {
            if (in.atEnd())
                throw FormatError("end of file after record " + std::to_string(in.lineNumber()) +
                                  " before the end record");
            Dat3Wall w;
            in.list() >> w.kind >> w.glassType >> w.width >> w.height >> w.tilt >> w.leakage >>
                w.origin[0] >> w.origin[1] >> w.origin[2] >> w.shape >> w.c;
            // Leaves before the key and flag are read and before the wall is stored, so the mark
            // does not appear in walls.
            if (w.kind < 0) {
                d.ended = true;
                break;
            }
            if (w.kind != 0) {
                std::string rec = in.nextRecord();
                w.key = static_cast<int>(FixedRecord(rec, "(I5)", in.lineNumber()).integer());
                rec = in.nextRecord();
                w.movIns = static_cast<int>(FixedRecord(rec, "(I5)", in.lineNumber()).integer());
            }
            d.walls.push_back(w);
        }
        return d;
    });
}

Dat3 readDat3(const std::filesystem::path& file) {
    return readTextFile(file.string(), [](RecordReader& in) { return readDat3(in); });
}

}  // namespace zc
