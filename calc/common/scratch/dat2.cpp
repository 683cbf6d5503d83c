/*
 * Writes a Dat2 as text records and reads it back by going through the same sequence of formats.
 * The zone part is sized by the zone count, while the walls carry no count and run on until
 * nothing but blank records remain. Which records follow a wall's first one depends on its kind,
 * so dat2WallRecords and the loop in readDat2 must branch alike.
 */
#include "calc/common/scratch/dat2.h"

#include "calc/common/core/list_output.h"
#include "platform/files.h"

namespace zc {

namespace {

FixedRecord fixed(RecordReader& in, std::string_view format) {
    std::string rec = in.nextRecord();
    return FixedRecord(std::move(rec), format, in.lineNumber());
}

// True when only blank records are left: a file ends there.
bool onlyBlanksLeft(RecordReader& in) {
    // Counts the records taken, including the non-blank one that stops the search, so that the
    // same number can be stepped back and the caller still finds them unread.
    int skipped = 0;
    bool blank = true;
    while (!in.atEnd()) {
        std::string rec = in.nextRecord();
        ++skipped;
        if (rec.find_first_not_of(" \t") != std::string::npos) {
            blank = false;
            break;
        }
    }
    for (int k = 0; k < skipped; ++k) in.backspace();
    return blank;
}

}  // namespace

std::vector<std::string> dat2WallRecords(const Dat2Wall& w) {
    std::vector<std::string> out;
    out.push_back(listRecord({w.kind, w.glassType, w.width, w.height, w.tilt}));
    if (w.kind == 0) return out;
    if (w.kind == 1) {
        // The format holds one field, so the five values go out as five records, in the order the
        // reader takes them.
        appendRecords(out, fmt("(F10.3)", w.emit1, w.absFront, w.emit2, w.absBack, w.movIns));
        return out;
    }
    appendRecords(out, fmt("(F10.3)", w.key, w.movIns));
    if (dat2HasEmittanceRecord(w.kind)) out.push_back(listRecord({w.emit1, w.emit2}));
    return out;
}

std::vector<std::string> dat2Records(const Dat2& d) {
    std::vector<std::string> out;
    out.push_back(textField(d.title, 10));
    appendRecords(out, fmt("(1X,I4)", d.nvol));
    // The list's own length sets the number of records here, but the reader counts by nvol; fluid
    // needs nvol entries and zonePairs nvol(nvol-1)/2 for the file to read back.
    for (int f : d.fluid) appendRecords(out, fmt("(1X,I4)", f));
    for (const auto& [len, area] : d.zonePairs) appendRecords(out, fmt("(2F10.2)", len, area));
    for (const auto& w : d.walls) appendRecords(out, dat2WallRecords(w));
    return out;
}

void writeDat2(const std::filesystem::path& file, const Dat2& d) {
    platform::writeLinesAtomic(file, dat2Records(d), platform::Durability::remadeByRerun);
}

Dat2 readDat2(RecordReader& in) {
    return readNamed(in, kDat2FileName, [&] {
        Dat2 d;
        d.title = textField(in.nextRecord(), 10);
        d.nvol = static_cast<int>(fixed(in, "(1X,I4)").integer());
        // Must come before the loops: a count of -1 would skip the fluid codes and yet ask for
        // (-1)(-2)/2 = 1 pair.
        if (d.nvol < 0)
            throw FormatError("record " + std::to_string(in.lineNumber()) +
                              ": negative number of zones");
        for (int z = 0; z < d.nvol; ++z)
            d.fluid.push_back(static_cast<int>(fixed(in, "(1X,I4)").integer()));
        // Four zones give 6 pairs; zero or one zone gives none.
        for (int p = 0; p < d.nvol * (d.nvol - 1) / 2; ++p) {
            FixedRecord r = fixed(in, "(2F10.2)");
            // Two separate statements fix the order of the reads, which C++ leaves open between
            // the arguments of one call.
            double len = r.real();
            double area = r.real();
            d.zonePairs.emplace_back(len, area);
        }
        while (!onlyBlanksLeft(in)) {
            // A new wall on every pass, so values that its kind does not carry stay at 0.
            Dat2Wall w;
            in.list() >> w.kind >> w.glassType >> w.width >> w.height >> w.tilt;
            if (w.kind == 1) {
                w.emit1 = fixed(in, "(F10.3)").real();
                w.absFront = fixed(in, "(F10.3)").real();
                w.emit2 = fixed(in, "(F10.3)").real();
                w.absBack = fixed(in, "(F10.3)").real();
                w.movIns = fixed(in, "(F10.3)").real();
            } else if (w.kind != 0) {
                w.key = fixed(in, "(F10.3)").real();
                w.movIns = fixed(in, "(F10.3)").real();
                if (dat2HasEmittanceRecord(w.kind)) in.list() >> w.emit1 >> w.emit2;
            }
            d.walls.push_back(w);
        }
        return d;
    });
}

Dat2 readDat2(const std::filesystem::path& file) {
    return readTextFile(file.string(), [](RecordReader& in) { return readDat2(in); });
}

}  // namespace zc
