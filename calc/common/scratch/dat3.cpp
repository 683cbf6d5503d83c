#include "calc/common/scratch/dat3.h"

#include "calc/common/core/list_output.h"
#include "platform/files.h"

namespace zc {

std::vector<std::string> dat3WallRecords(const Dat3Wall& w) {
    std::vector<std::string> out;
    out.push_back(listRecord({w.kind, w.glassType, w.width, w.height, w.tilt, w.leakage, w.origin[0],
                              w.origin[1], w.origin[2], w.shape, w.c}));
    if (w.kind != 0) appendRecords(out, fmt("(I5)", w.key, w.movIns));
    return out;
}

std::string dat3EndRecord() {
    std::vector<ListValue> v(11, ListValue(-3));
    return listRecord(v);
}

std::vector<std::string> dat3Records(const Dat3& d) {
    std::vector<std::string> out;
    out.push_back(textField(d.title, 10));
    for (const auto& w : d.walls) appendRecords(out, dat3WallRecords(w));
    if (d.ended) out.push_back(dat3EndRecord());
    return out;
}

void writeDat3(const std::filesystem::path& file, const Dat3& d) {
    platform::writeLinesAtomic(file, dat3Records(d));
}

Dat3 readDat3(RecordReader& in) {
    return readNamed(in, kDat3FileName, [&] {
        Dat3 d;
        d.title = textField(in.nextRecord(), 10);
        d.ended = false;
        for (;;) {
            if (in.atEnd())
                throw FormatError("end of file after record " + std::to_string(in.lineNumber()) +
                                  " before the end record");
            Dat3Wall w;
            in.list() >> w.kind >> w.glassType >> w.width >> w.height >> w.tilt >> w.leakage >> w.origin[0] >>
                w.origin[1] >> w.origin[2] >> w.shape >> w.c;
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
