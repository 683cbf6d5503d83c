/*
 * Writes, reads and prints wall response arrays followed by element records. The title is written
 * first by its own call, then the body, on a writer the caller owns. A wall's order fixes the
 * length of all five of its arrays, so the arrays carry no counts; the writer refuses a mismatch
 * and the reader computes the same sizes. The elements are not counted either and must stay the
 * last section, because the reader takes records until the file ends.
 */
#include "calc/common/scratch/dat8.h"

#include <stdexcept>

#include "calc/common/core/fortran_io.h"

namespace zc {

namespace {

std::size_t sz(int n) {
    return static_cast<std::size_t>(n);
}

// Refuses a wall that could not be read back. An order of 2 needs 3 values in wa1, 2 in wa2 and 4
// each in wa3, wb1 and wb2. For order 0 the arrays are not looked at, since writeDat8Body writes
// none of them. The index is 1-based and serves only the message.
void checkWall(const Dat8Wall& wall, std::size_t index) {
    const int n = wall.order;
    if (n < 0 || n > kDat8MaxOrder)
        throw std::invalid_argument("8.DAT: wall type " + std::to_string(index) + " has order " +
                                    std::to_string(n) + " outside 0 to " +
                                    std::to_string(kDat8MaxOrder));
    if (n == 0) return;
    if (wall.wa1.size() != sz(n + 1) || wall.wa2.size() != sz(n) || wall.wa3.size() != sz(n * n) ||
        wall.wb1.size() != sz(2 * n) || wall.wb2.size() != sz(2 * n))
        throw std::invalid_argument("8.DAT: the arrays of wall type " + std::to_string(index) +
                                    " do not match its order " + std::to_string(n));
}

UnfRecord reals(const std::vector<float>& v) {
    UnfRecord r;
    for (float x : v) r.r(x);
    return r;
}

// The caller sets the length from the wall's order, and the record must supply at least that many
// reals.
std::vector<float> readReals(UnfRecordIn r, std::size_t count) {
    std::vector<float> v(count);
    for (float& x : v) x = r.r();
    return v;
}

// Values of one array, five to a line.
void dumpArray(std::vector<std::string>& out, const std::string& name,
               const std::vector<float>& v) {
    std::vector<FValue> values;
    values.push_back(name);
    // formatRecords returns a list of lines; the heading makes a single one, so the first is
    // taken.
    out.push_back(formatRecords("(3X,A)", values).front());
    values.clear();
    for (float x : v) values.push_back(static_cast<double>(x));
    // An empty array leaves only its heading in the dump.
    if (values.empty()) return;
    for (auto& line : formatRecords("(5X,5E15.6)", values)) out.push_back(line);
}

}  // namespace

void writeDat8Title(UnfWriter& w, const std::string& title) {
    w.write(UnfRecord().text(title, 10));
}

void writeDat8Body(UnfWriter& w, const Dat8& d) {
    // Checks every wall before the first record of the body goes out, so a bad wall throws without
    // leaving half of a body behind the title.
    for (std::size_t k = 0; k < d.walls.size(); ++k) checkWall(d.walls[k], k + 1);
    w.write(UnfRecord().i(static_cast<std::int32_t>(d.walls.size())));
    for (const auto& wall : d.walls) {
        w.write(UnfRecord().i(wall.order));
        // A massless wall consists of its order record alone; readDat8 likewise reads no arrays
        // when the order is 0.
        if (wall.order == 0) continue;
        w.write(reals(wall.wa1));
        w.write(reals(wall.wa2));
        w.write(reals(wall.wa3));
        w.write(reals(wall.wb1));
        w.write(reals(wall.wb2));
    }
    // The records hold fourteen fields that the reader takes by position. Any record added after
    // this loop would be read as another element.
    for (const auto& e : d.elements)
        w.write(UnfRecord()
                    .i(e.etype)
                    .r(e.eu)
                    .i(e.wallno)
                    .i(e.hasmi)
                    .i(e.wintype)
                    .r(e.ewidth)
                    .r(e.eheight)
                    .r(e.etilt)
                    .r(e.leak)
                    .r(e.ecorner[0])
                    .r(e.ecorner[1])
                    .r(e.ecorner[2])
                    .r(e.form)
                    .r(e.sill));
}

Dat8 readDat8(const std::filesystem::path& file) {
    UnfReader in(file);
    Dat8 d;
    d.title = in.next().text(10);
    const int nwt = in.next().i();
    // The message can name record 2 outright, because the title is record 1 and the count follows
    // it directly.
    if (nwt < 0)
        throw FormatError(file.string() + " record 2: negative wall type count " +
                          std::to_string(nwt));
    for (int k = 0; k < nwt; ++k) {
        Dat8Wall wall;
        wall.order = in.next().i();
        const int n = wall.order;
        // The order is checked before it is used, since n * n and 2 * n below become vector
        // lengths.
        if (n < 0 || n > kDat8MaxOrder)
            throw FormatError(file.string() + " record " + std::to_string(in.recordNumber()) +
                              ": order " + std::to_string(n) + " of wall type " +
                              std::to_string(k + 1) + " outside 0 to " +
                              std::to_string(kDat8MaxOrder));
        if (n > 0) {
            wall.wa1 = readReals(in.next(), sz(n + 1));
            wall.wa2 = readReals(in.next(), sz(n));
            wall.wa3 = readReals(in.next(), sz(n * n));
            wall.wb1 = readReals(in.next(), sz(2 * n));
            wall.wb2 = readReals(in.next(), sz(2 * n));
        }
        d.walls.push_back(std::move(wall));
    }
    // With no count and no end record, the end of the file is the only stop. A file that ends
    // right after the walls gives an empty element list.
    while (!in.atEnd()) {
        auto r = in.next();
        Dat8Element e;
        e.etype = r.i();
        e.eu = r.r();
        e.wallno = r.i();
        e.hasmi = r.i();
        e.wintype = r.i();
        e.ewidth = r.r();
        e.eheight = r.r();
        e.etilt = r.r();
        e.leak = r.r();
        for (float& c : e.ecorner) c = r.r();
        e.form = r.r();
        e.sill = r.r();
        d.elements.push_back(e);
    }
    return d;
}

std::vector<std::string> dumpDat8(const Dat8& d) {
    std::vector<std::string> out;
    std::string title = d.title;
    // Pads or cuts the title to 10 characters, so that the closing quote always falls in the same
    // column.
    title.resize(10, ' ');
    out.push_back(" TITLE '" + title + "'");
    out.push_back(fmt("(1X,'WALL TYPES',I6)", d.walls.size()).front());
    for (std::size_t k = 0; k < d.walls.size(); ++k) {
        const auto& w = d.walls[k];
        out.push_back(fmt("(1X,'WALL TYPE',I4,'  ORDER',I3)", k + 1, w.order).front());
        if (w.order == 0) continue;
        dumpArray(out, "WA1", w.wa1);
        dumpArray(out, "WA2", w.wa2);
        dumpArray(out, "WA3", w.wa3);
        dumpArray(out, "WB1", w.wb1);
        dumpArray(out, "WB2", w.wb2);
    }
    out.push_back(fmt("(1X,'ELEMENTS',I6)", d.elements.size()).front());
    out.push_back(
        "   ETYPE           EU WALLNO HASMI WINTYPE         WIDTH        HEIGHT          TILT"
        "          LEAK     CORNER(1)     CORNER(2)     CORNER(3)          FORM          SILL");
    // The widths of this format match the heading above: 1X and I7 make the 8 columns of ETYPE.
    // The nine E14.5 fields are width, height, tilt, leak, three corner coordinates, form and
    // sill.
    for (const auto& e : d.elements)
        out.push_back(fmt("(1X,I7,E13.5,I7,I6,I8,9E14.5)", e.etype, e.eu, e.wallno, e.hasmi,
                          e.wintype, e.ewidth, e.eheight, e.etilt, e.leak, e.ecorner[0],
                          e.ecorner[1], e.ecorner[2], e.form, e.sill)
                          .front());
    return out;
}

}  // namespace zc
