/*
 * Turns the hourly comfort values and the surface geometry of a zone into text lines and
 * fixed-length binary records, and back again. In the text form the head comes first, because its
 * surface count tells how many values an hour line holds. A binary record doesn't carry that
 * count, so the writing and reading classes are given it and derive the record length from it with
 * the same function. This lets the binary reader seek straight to a record by number. Parsing an
 * hour line tries a quick scan of plain numbers first and falls back to the free-format read.
 */
#include "calc/common/comfort/comfort_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "calc/common/core/le_bytes.h"
#include "calc/common/core/plain_numbers.h"

namespace zc {

namespace {

// The date field V as the 16-bit integer of a record; WHAT names it when it
// does not fit.
std::int16_t dateField(int v, const char* what) {
    // The range is tested before the cast because narrowing would silently change the number:
    // 40000 would typically turn into -25536.
    if (v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max())
        throw FormatError(std::string("the ") + what + " " + std::to_string(v) +
                          " does not fit a comfort hour record");
    return static_cast<std::int16_t>(v);
}

}  // namespace

ComfortBox comfortBoundingBox(const ComfortSurfaceData& s) {
    ComfortBox b;
    // Starting from the opposite extremes lets the first corner replace both bounds. The upper
    // bound starts at minus max() because min() of a double is the smallest positive normal value,
    // which would hide negative coordinates.
    b.low.fill(std::numeric_limits<double>::max());
    b.high.fill(-std::numeric_limits<double>::max());
    for (const auto& c : s.corners)
        for (std::size_t a = 0; a < 3; ++a) {
            b.low[a] = std::min(b.low[a], c[a]);
            b.high[a] = std::max(b.high[a], c[a]);
        }
    return b;
}

double comfortBoxArea(const ComfortBox& box) {
    const double e1 = box.high[0] - box.low[0], e2 = box.high[1] - box.low[1],
                 e3 = box.high[2] - box.low[2];
    // The negated tests also catch a NaN extent. A wall with extents 4, 0 and 2.5 passes the first
    // test, fails the second and gives 2.5 * 4 = 10.
    if (!(e1 > 0.0)) return e3 * e2;
    if (!(e2 > 0.0)) return e3 * e1;
    return e2 * e1;
}

// ---- Comfort.GGG ----

std::vector<std::string> comfortHeadRecords(const ComfortFileHead& head) {
    std::vector<std::string> out;
    out.push_back(textField(head.title, 80));
    appendRecords(out, fmt("(I10,F10.2,I10)", head.zone, head.rotation, head.surfaces.size()));
    for (const auto& s : head.surfaces) {
        appendRecords(
            out, fmt("(2I10,2F10.2,I10)", s.side, s.kind, s.absorptivity, s.emissivity, s.ncorner));
        std::vector<FValue> xyz;
        for (const auto& c : s.corners)
            for (double v : c) xyz.emplace_back(v);
        // Nine values make three corners to a record, so an outline of ten corners (30 values)
        // takes four records, the last with one corner. A surface without corners adds no record
        // after its counts.
        if (!xyz.empty()) appendRecords(out, formatRecords("(9F7.2)", xyz));
    }
    return out;
}

std::string comfortDaysRecord(int ndays) {
    return " " + std::to_string(ndays);
}

// The formats hold no literals, so with a blank before each field's number
// a free-format read of the line takes each field's text as one value. The
// surfaces follow in the records of one format of many surface blocks,
// used again for more surfaces than it holds; those records one after
// another make the rest of the line. Their values go through the writer in
// runs of up to that many surfaces.
bool comfortHourText(const ComfortHourRecord& rec, RecordWriter& writer, std::string& line,
                     ComfortHourRecord& read) {
    static const CompiledFormat kHour("(3I3,2F10.3,3F7.3)");
    static const CompiledFormat kSurfaces("(" + std::to_string(kComfortMaxSurfaces) +
                                          "(2F10.3,F6.3))");
    double v[5] = {rec.airTemp, rec.directRad, rec.sun[0], rec.sun[1], rec.sun[2]};
    // The results start from READ's present values, so an element the writer does not set keeps
    // its former value when they are copied back below.
    double r[5] = {read.airTemp, read.directRad, read.sun[0], read.sun[1], read.sun[2]};
    writer.start(kHour)
        .rounded(rec.month, read.month)
        .rounded(rec.day, read.day)
        .rounded(rec.hour, read.hour)
        .rounded(v, r, 5);
    read.airTemp = r[0];
    read.directRad = r[1];
    for (std::size_t k = 0; k < 3; ++k) read.sun[k] = r[2 + k];
    bool allRead = writer.finish().allRead();
    // The hour part is copied out before the same writer is started again for the surfaces. It is
    // 9 + 20 + 21 = 50 characters long when every field keeps its width.
    line.assign(writer.front());
    read.surfaces.resize(rec.surfaces.size());
    if (rec.surfaces.empty()) return allRead;
    constexpr std::size_t kBlock = static_cast<std::size_t>(kComfortMaxSurfaces);
    double sv[3 * kBlock], sr[3 * kBlock];
    writer.start(kSurfaces);
    // Forty surfaces go through as runs of 36 and 4, so the fixed arrays suffice for a list of any
    // length.
    for (std::size_t first = 0; first < rec.surfaces.size(); first += kBlock) {
        const std::size_t n = std::min(kBlock, rec.surfaces.size() - first);
        for (std::size_t i = 0; i < n; ++i) {
            const ComfortSurfaceHour& s = rec.surfaces[first + i];
            const ComfortSurfaceHour& t = read.surfaces[first + i];
            sv[3 * i] = s.swRad;
            sv[3 * i + 1] = s.temperature;
            sv[3 * i + 2] = s.directFactor;
            sr[3 * i] = t.swRad;
            sr[3 * i + 1] = t.temperature;
            sr[3 * i + 2] = t.directFactor;
        }
        writer.rounded(sv, sr, 3 * n);
        for (std::size_t i = 0; i < n; ++i)
            read.surfaces[first + i] = {sr[3 * i], sr[3 * i + 1], sr[3 * i + 2]};
    }
    // finish() stands left of the && so that it runs even when the hour part was not fully
    // readable. The other way round it would be skipped, and the text appended next would come
    // from an unfinished record.
    allRead = writer.finish().allRead() && allRead;
    line.append(writer.text());
    return allRead;
}

std::string comfortHourText(const ComfortHourRecord& rec) {
    RecordWriter writer;
    std::string line;
    ComfortHourRecord read;
    comfortHourText(rec, writer, line, read);
    return line;
}

ComfortFileHead readComfortHead(RecordReader& in, int maxSurfaces) {
    ComfortFileHead head;
    // The title's 80 columns, cut or filled with blanks.
    head.title = in.nextRecord();
    head.title.resize(80, ' ');
    int nsurf = 0;
    in.list() >> head.zone >> head.rotation >> nsurf;
    if (nsurf > maxSurfaces)
        throw ComfortTooManySurfaces(in.name() + " record " + std::to_string(in.lineNumber()) +
                                     ": " + std::to_string(nsurf) + " surfaces, more than " +
                                     std::to_string(maxSurfaces));
    for (int k = 0; k < nsurf; ++k) {
        ComfortSurfaceData s;
        // The counts and all corners of a surface share this one read, which carries on through
        // the corner records. The next surface begins a new read.
        ListRead read = in.list();
        read >> s.side >> s.kind >> s.absorptivity >> s.emissivity >> s.ncorner;
        // The corners are read one by one, so a wild count ends at the end
        // of the file instead of sizing anything.
        for (int c = 0; c < s.ncorner; ++c) {
            std::array<double, 3> p{};
            read >> p[0] >> p[1] >> p[2];
            s.corners.push_back(p);
        }
        head.surfaces.push_back(std::move(s));
    }
    return head;
}

int readComfortDays(RecordReader& in) {
    int ndays = 0;
    in.list() >> ndays;
    return ndays;
}

ComfortHourRecord readComfortHourText(RecordReader& in, int nsurf) {
    ComfortHourRecord rec;
    ListRead read = in.list();
    read >> rec.month >> rec.day >> rec.hour >> rec.airTemp >> rec.directRad >> rec.sun[0] >>
        rec.sun[1] >> rec.sun[2];
    // A negative count becomes 0 here, since the cast would otherwise turn it into an enormous
    // size.
    rec.surfaces.resize(static_cast<std::size_t>(std::max(nsurf, 0)));
    for (auto& s : rec.surfaces) read >> s.swRad >> s.temperature >> s.directFactor;
    return rec;
}

bool readComfortHourText(std::string_view text, int nsurf, ComfortHourRecord& rec) {
    rec.surfaces.resize(static_cast<std::size_t>(std::max(nsurf, 0)));
    PlainNumbers plain(text);
    bool ok = plain.next(rec.month) && plain.next(rec.day) && plain.next(rec.hour) &&
              plain.next(rec.airTemp) && plain.next(rec.directRad) && plain.next(rec.sun[0]) &&
              plain.next(rec.sun[1]) && plain.next(rec.sun[2]);
    // The scan stops at the first value that fails, which leaves REC partly filled until the
    // fallback below replaces it.
    for (std::size_t i = 0; ok && i < rec.surfaces.size(); ++i) {
        ComfortSurfaceHour& s = rec.surfaces[i];
        ok = plain.next(s.swRad) && plain.next(s.temperature) && plain.next(s.directFactor);
    }
    if (ok) return true;
    // Not in the form the writer gives it (a field of asterisks, or one that
    // fills its width and so joins the one before): the free-format read.
    RecordReader one({std::string(text)});
    try {
        // The reader argument selects the other overload, so this does not call itself. REC is
        // assigned only when the whole read succeeds; after a false return it still holds what the
        // quick scan left.
        rec = readComfortHourText(one, nsurf);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

// ---- Comfort.DDD ----

std::string encodeComfortHour(const ComfortHourRecord& rec, int nsurf) {
    std::string out;
    encodeComfortHour(rec, nsurf, out);
    return out;
}

void encodeComfortHour(const ComfortHourRecord& rec, int nsurf, std::string& out) {
    // A mismatch is an error of the caller, not of the data, hence the different exception type. A
    // record of another length would shift the ones after it, as they are found by multiplying the
    // length.
    if (rec.surfaces.size() != static_cast<std::size_t>(nsurf))
        throw std::logic_error("comfort hour record with " + std::to_string(rec.surfaces.size()) +
                               " surfaces written as one of " + std::to_string(nsurf));
    // The three dates are converted before OUT is touched, so a date that does not fit leaves the
    // former content in place.
    const std::int16_t month = dateField(rec.month, "month");
    const std::int16_t day = dateField(rec.day, "day");
    const std::int16_t hour = dateField(rec.hour, "hour");
    // The length matches the fields stored below: with two surfaces 6 bytes of dates, 16 for the
    // two reals, 24 for the sun vector and 48 for the surfaces, 94 in all. Adding or widening a
    // field means changing the length function and the decoder's offsets too.
    out.resize(comfortHourRecordLength(nsurf));
    char* at = out.data();
    storeLE(at, month);
    storeLE(at, day);
    storeLE(at, hour);
    storeLE(at, rec.airTemp);
    storeLE(at, rec.directRad);
    for (double v : rec.sun) storeLE(at, v);
    for (const auto& s : rec.surfaces) {
        storeLE(at, s.swRad);
        storeLE(at, s.temperature);
        storeLE(at, s.directFactor);
    }
}

ComfortHourRecord decodeComfortHour(std::string_view bytes, int nsurf) {
    // The sign is tested first because the length is computed unsigned: a count of -1 would wrap
    // round to 22 bytes and could match a short input.
    if (nsurf < 0 || bytes.size() != comfortHourRecordLength(nsurf))
        throw FormatError("a comfort hour record of " + std::to_string(bytes.size()) +
                          " bytes, not " +
                          std::to_string(comfortHourRecordLength(std::max(nsurf, 0))));
    ComfortHourRecord rec;
    rec.month = getLE<std::int16_t>(bytes, 0);
    rec.day = getLE<std::int16_t>(bytes, 2);
    rec.hour = getLE<std::int16_t>(bytes, 4);
    rec.airTemp = getLE<double>(bytes, 6);
    rec.directRad = getLE<double>(bytes, 14);
    for (std::size_t k = 0; k < 3; ++k) rec.sun[k] = getLE<double>(bytes, 22 + 8 * k);
    rec.surfaces.resize(static_cast<std::size_t>(nsurf));
    for (std::size_t i = 0; i < rec.surfaces.size(); ++i) {
        // Surface values begin after the 46 bytes of hour data, so the second surface (i = 1) has
        // its three reals at 70, 78 and 86.
        const std::size_t at = 46 + 24 * i;
        rec.surfaces[i] = {getLE<double>(bytes, at), getLE<double>(bytes, at + 8),
                           getLE<double>(bytes, at + 16)};
    }
    return rec;
}

ComfortHourWriter::ComfortHourWriter(const std::filesystem::path& file, int nsurf)
    : path_(file), nsurf_(nsurf), out_(file, platform::Durability::durable) {}

void ComfortHourWriter::write(const ComfortHourRecord& rec) {
    // The buffer is a member so its storage is used again from hour to hour. The count rises only
    // after both the encoding and the write have returned.
    encodeComfortHour(rec, nsurf_, record_);
    out_.write(record_);
    ++records_;
}

void ComfortHourWriter::close() {
    out_.commit();
}

ComfortHourReader::ComfortHourReader(const std::filesystem::path& file, int nsurf)
    : path_(file), nsurf_(std::max(nsurf, 0)) {
    std::error_code ec;
    // Opening alone is not a sufficient test, as some platforms let a stream open a directory.
    if (!std::filesystem::is_regular_file(file, ec))
        throw FormatError("Cannot open " + file.string());
    in_.open(file, std::ios::binary);
    if (!in_) throw FormatError("Cannot open " + file.string());
    // The size is taken once, so records appended to the file later lie beyond the end for this
    // reader.
    size_ = std::filesystem::file_size(file, ec);
    if (ec) throw FormatError("Cannot open " + file.string());
}

bool ComfortHourReader::holdsDays(int ndays) const {
    // For 365 days of 27 surfaces the size must be 365 * 24 * 694 = 6079440 bytes. Unlike
    // recordCount(), this also notices an incomplete record at the end.
    return ndays >= 0 && size_ == static_cast<std::uintmax_t>(ndays) * 24u * recordLength();
}

ComfortHourRecord ComfortHourReader::read(long n) {
    if (n < 1 || n > recordCount())
        throw FormatError(path_.string() + ": record " + std::to_string(n) +
                          " lies beyond the file");
    std::string bytes(recordLength(), '\0');
    // A failed read leaves the stream's fail bit set, and seekg() does not clear it; without this,
    // one bad record would make later reads fail too.
    in_.clear();
    // Record 1 starts at byte 0. With 27 surfaces, record 25, the first hour of day 2, starts at
    // 24 * 694 = 16656.
    in_.seekg(static_cast<std::streamoff>(static_cast<std::uintmax_t>(n - 1) * recordLength()));
    in_.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in_)
        throw FormatError(path_.string() + ": record " + std::to_string(n) + " cannot be read");
    return decodeComfortHour(bytes, nsurf_);
}

}  // namespace zc
