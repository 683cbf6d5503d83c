/*
 * Cuts one fixed-column record into values. The constructor parses the format and flattens its
 * repeats and groups into a list of column ranges; a getter then takes the next range through
 * next(), cuts out its characters with fieldText and converts them. The getters share pos_, so
 * they must be called in the order of the format's fields. Text that does not convert is thrown as
 * an error from fieldError, with its columns.
 */
#include "calc/common/core/fixed_record.h"

#include <cmath>
#include <tuple>

#include "calc/common/core/field_text.h"
#include "calc/common/core/format_items.h"

namespace zc {

using namespace detail;

namespace {

// COL is shared by reference through the recursion, so a repeated group goes on where its last
// round ended: "(2(I3,1X),F6.2)" gives fields at offsets 0, 4 and 8.
void layoutFields(const std::vector<Item>& items, std::size_t& col,
                  std::vector<std::tuple<char, std::size_t, std::size_t, int>>& out) {
    for (const auto& it : items) {
        for (int r = 0; r < it.repeat; ++r) {
            switch (it.kind) {
                case Item::Group:
                    layoutFields(it.children, col, out);
                    break;
                case Item::X:
                case Item::TR:
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::TL:
                    // The column is unsigned, so a move left past the start must stop at 0 instead
                    // of wrapping around.
                    col = col > static_cast<std::size_t>(it.w)
                              ? col - static_cast<std::size_t>(it.w)
                              : 0;
                    break;
                case Item::T:
                    // T counts columns from 1, offsets from 0: T5 gives offset 4.
                    col = it.w > 0 ? static_cast<std::size_t>(it.w - 1) : 0;
                    break;
                case Item::Lit:
                    col += it.text.size();
                    break;
                // A slash does not go to another record here: the fields after it continue in the
                // same one.
                case Item::Slash:
                case Item::Colon:
                    break;
                case Item::I:
                    out.emplace_back('I', col, it.w, 0);
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::F:
                case Item::E:
                    out.emplace_back(it.kind == Item::F ? 'F' : 'E', col, it.w, it.d);
                    col += static_cast<std::size_t>(it.w);
                    break;
                case Item::A: {
                    // A without a width takes the rest of the record.
                    std::size_t w = it.w < 0 ? std::string::npos : static_cast<std::size_t>(it.w);
                    // An npos width marks a field open to the end; the column stays at its start,
                    // so a later field overlaps it unless a T item moves on.
                    out.emplace_back('A', col, w, 0);
                    if (w != std::string::npos) col += w;
                    break;
                }
            }
        }
    }
}

}  // namespace

FixedRecord::FixedRecord(std::string record, std::string_view format, int lineNo)
    : record_(std::move(record)), lineNo_(lineNo) {
    const std::vector<Item> items = parseFormat(format);
    std::vector<std::tuple<char, std::size_t, std::size_t, int>> fields;
    std::size_t col = 0;
    layoutFields(items, col, fields);
    // Field is private to the class, so the free function above hands over tuples.
    for (auto& [k, s, w, d] : fields) fields_.push_back(Field{k, s, w, d});
}

std::size_t FixedRecord::fieldsLeft() const {
    return fields_.size() - pos_;
}

const FixedRecord::Field& FixedRecord::next(char wanted) {
    if (pos_ >= fields_.size())
        throw FormatError("Record " + std::to_string(lineNo_) + ": no field " +
                          std::to_string(pos_ + 1) + " in the format");
    // The position moves before the text is converted: a getter that throws has used up its field,
    // and the next call reads the one after it. WANTED is not checked; the getters test the kind
    // themselves.
    const Field& f = fields_[pos_++];
    (void)wanted;
    return f;
}

namespace {

std::string fieldText(const std::string& rec, std::size_t start, std::size_t width) {
    // substr throws for a start beyond the end of the string, hence the test for a record that
    // ends before the field.
    if (width == std::string::npos) return start < rec.size() ? rec.substr(start) : std::string();
    std::string s = start < rec.size() ? rec.substr(start, width) : std::string();
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

// Blanks inside a numeric field are ignored, as in the programs' input.
std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

}  // namespace

long long FixedRecord::integer() {
    // Taken before next() moves the position, to give the field's number from 1 in an error.
    std::size_t index = pos_ + 1;
    const Field& f = next('I');
    std::string t = squeeze(fieldText(record_, f.start, f.width));
    if (t.empty()) return 0;
    long long v;
    if (f.kind == 'I' && parseInteger(t, v)) return v;
    // A real field is cut toward zero: "12345" in F5.2 is 123.45 and gives 123. The range test
    // comes first because converting a double that does not fit is undefined.
    double x;
    // The integer part of a real field, when it fits the integer range.
    if (f.kind != 'I' && f.kind != 'A' && parseReal(t, f.decimals, x) && std::fabs(x) < 9.0e18)
        return static_cast<long long>(x);
    throw fieldError(index, f, "\"" + t + "\" is not an integer");
}

double FixedRecord::real() {
    std::size_t index = pos_ + 1;
    const Field& f = next('F');
    std::string t = squeeze(fieldText(record_, f.start, f.width));
    if (t.empty()) return 0.0;
    double x;
    if (f.kind != 'A' && parseReal(t, f.kind == 'I' ? 0 : f.decimals, x)) return x;
    throw fieldError(index, f, "\"" + t + "\" is not a number");
}

FormatError FixedRecord::fieldError(std::size_t index, const Field& f,
                                    const std::string& detail) const {
    FormatError::Place place;
    place.record = lineNo_;
    // Columns are counted from 1 with both ends included: offset 4 and width 6 give 5-10. An
    // open-ended field reports its first column twice.
    place.firstColumn = static_cast<int>(f.start + 1);
    place.lastColumn =
        f.width == std::string::npos ? place.firstColumn : static_cast<int>(f.start + f.width);
    return FormatError("Record " + std::to_string(lineNo_) + ", field " + std::to_string(index) +
                           " (columns " + std::to_string(place.firstColumn) + "-" +
                           std::to_string(place.lastColumn) + "): " + detail,
                       FormatError::Cause::BadField, place, detail);
}

std::string FixedRecord::text() {
    // The kind is not checked, so a numeric field can be taken as its raw characters, blanks
    // included.
    const Field& f = next('A');
    return fieldText(record_, f.start, f.width);
}

}  // namespace zc
