/*
 * Turns a list of values into text records by walking the items of a parsed format. formatRecords
 * and formatMessage each build a Writer for one run; they differ in how a number too wide for its
 * field is treated and in whether the records are joined. Within a run, layout items move a column
 * position or end the record, while data items take the next value, edit it and place it at that
 * position. The rest words the place of a reading error and gives a number its shortest text.
 */
#include "calc/common/core/record_format.h"

#include <charconv>
#include <cmath>

#include "calc/common/core/field_text.h"
#include "calc/common/core/format_items.h"

namespace zc {

using namespace detail;

namespace {

// Both numeric alternatives count as a number, since integer and real fields accept either; only
// text against number is a mismatch.
std::string describe(const FValue& v) {
    if (std::holds_alternative<std::string>(v)) return "text";
    return "number";
}

// Serves one run only, because the records, the column and the value index are not reset. It
// refers to the caller's format and values, which must outlive it.
class Writer {
  public:
    // WIDEN: a number too wide for its field is written whole.
    Writer(std::string_view format, const std::vector<FValue>& values, bool widen = false)
        : format_(format), values_(values), widen_(widen) {}

    // Repeats the format until the values are used up: "(I3)" with 1 and 2 gives two records. The
    // last record is added even when empty, so the result has at least one entry, and "(I3/)" with
    // one value gives two.
    std::vector<std::string> run(const std::vector<Item>& items) {
        bool hasData = containsData(items);
        for (;;) {
            bool stopped = walk(items, 1);
            if (stopped || next_ >= values_.size()) break;
            // Without a data field no value would ever be consumed and the loop would not end. A
            // format of literals with no values has already left the loop above.
            if (!hasData)
                throw FormatError("Format \"" + std::string(format_) +
                                  "\" has no field for the values");
            newRecord();
        }
        records_.push_back(current_);
        return records_;
    }

  private:
    static bool containsData(const std::vector<Item>& items) {
        for (const auto& it : items) {
            if (it.kind == Item::I || it.kind == Item::F || it.kind == Item::E ||
                it.kind == Item::A)
                return true;
            if (it.kind == Item::Group && containsData(it.children)) return true;
        }
        return false;
    }

    void newRecord() {
        records_.push_back(current_);
        current_.clear();
        col_ = 0;
    }

    void put(const std::string& s) {
        // Skipped columns become blanks only now, when text follows them. This also keeps col_
        // within the record for the subtraction below. Text placed after a move to the left
        // overwrites: "XYZ" at column 4 of "abcdef" gives "abcdXYZ".
        if (current_.size() < col_) current_.resize(col_, ' ');
        current_.replace(col_, std::min(s.size(), current_.size() - col_), s);
        col_ += s.size();
    }

    // Returns true when output ended because the values ran out.
    bool walk(const std::vector<Item>& items, int) {
        for (const auto& it : items) {
            for (int r = 0; r < it.repeat; ++r) {
                switch (it.kind) {
                    case Item::Group:
                        // A stop inside a group ends the enclosing levels too, including their
                        // remaining repeats.
                        if (walk(it.children, 0)) return true;
                        break;
                    case Item::Lit:
                        put(it.text);
                        break;
                    case Item::X:
                    case Item::TR:
                        col_ += static_cast<std::size_t>(it.w);
                        break;
                    case Item::TL:
                        col_ = col_ > static_cast<std::size_t>(it.w)
                                   ? col_ - static_cast<std::size_t>(it.w)
                                   : 0;
                        break;
                    case Item::T:
                        // T counts columns from 1 and col_ from 0, so T5 sets 4.
                        col_ = it.w > 0 ? static_cast<std::size_t>(it.w - 1) : 0;
                        break;
                    case Item::Slash:
                        newRecord();
                        break;
                    case Item::Colon:
                        if (next_ >= values_.size()) return true;
                        break;
                    default:
                        // Output stops at the first data item without a value, but literals before
                        // it are already written: "(I3,' a',I3,' b')" with the value 1 gives "  1
                        // a". A colon stops earlier, before such literals.
                        if (next_ >= values_.size()) return true;
                        put(edit(it, values_[next_]));
                        // Advanced only after edit, because mismatch reports next_ + 1 as the
                        // number of the value being edited.
                        ++next_;
                        break;
                }
            }
        }
        // Blanks skipped at the end of a record are not written.
        return false;
    }

    std::string edit(const Item& it, const FValue& v) {
        switch (it.kind) {
            case Item::I: {
                long long n;
                if (auto p = std::get_if<long long>(&v))
                    n = *p;
                else if (auto q = std::get_if<double>(&v)) {
                    // Tested before llround, whose result is unspecified outside the range of long
                    // long. Such a value becomes asterisks even in a message. Halves round away
                    // from zero, so 2.5 gives 3.
                    if (!std::isfinite(*q) || std::fabs(*q) > 9.2e18) return stars(it.w);
                    n = std::llround(*q);
                } else
                    throw mismatch(it, v);
                if (widen_) {
                    // The text is first made with width 0 to learn its full length, and is used
                    // only when it exceeds the field; otherwise the normal padded form below
                    // applies.
                    std::string whole = editInteger(n, 0, it.d);
                    if (static_cast<int>(whole.size()) > it.w) return whole;
                }
                return editInteger(n, it.w, it.d);
            }
            case Item::F:
            case Item::E: {
                double x;
                if (auto p = std::get_if<double>(&v))
                    x = *p;
                else if (auto q = std::get_if<long long>(&v))
                    x = static_cast<double>(*q);
                else
                    throw mismatch(it, v);
                // Only finite values in F fields are widened; E fields and non-finite values keep
                // their field width in messages as well.
                if (widen_ && it.kind == Item::F && std::isfinite(x)) {
                    std::string whole = editFixed(x, 0, it.d);
                    if (static_cast<int>(whole.size()) > it.w) return whole;
                }
                return it.kind == Item::F ? editFixed(x, it.w, it.d) : editExponent(x, it.w, it.d);
            }
            case Item::A: {
                auto p = std::get_if<std::string>(&v);
                if (!p) throw mismatch(it, v);
                // A negative width marks an A without a width, which takes the text as it is. With
                // a width, long text keeps its left part and short text is padded on the left: A5
                // turns "ab" into three blanks and "ab", unlike textField, which pads on the
                // right.
                if (it.w < 0) return *p;
                std::size_t w = static_cast<std::size_t>(it.w);
                if (p->size() >= w) return p->substr(0, w);
                return std::string(w - p->size(), ' ') + *p;
            }
            default:
                return {};
        }
    }

    FormatError mismatch(const Item& it, const FValue& v) const {
        const char* k = it.kind == Item::I   ? "I"
                        : it.kind == Item::A ? "A"
                        : it.kind == Item::F ? "F"
                                             : "E";
        return FormatError("Format \"" + std::string(format_) + "\": value " +
                           std::to_string(next_ + 1) + " is a " + describe(v) + " for an " + k +
                           " field");
    }

    // Used only to word errors; the layout comes from the items passed to run.
    std::string_view format_;
    const std::vector<FValue>& values_;
    bool widen_ = false;
    std::size_t next_ = 0;
    std::vector<std::string> records_;
    std::string current_;
    // Column of the next character, counted from 0; it can lie beyond the end of current_ after a
    // skip or inside it after a move to the left.
    std::size_t col_ = 0;
};

}  // namespace

std::vector<std::string> formatRecords(std::string_view format, const std::vector<FValue>& values) {
    const auto& items = parsedFormat(format);
    Writer w(format, values);
    return w.run(items);
}

std::string FormatError::inRecord() const {
    // Only a bad field carries a usable place. Columns take precedence over an item number, and
    // with neither known the detail stands alone.
    if (cause_ != Cause::BadField) return what();
    if (place_.firstColumn > 0)
        return "columns " + std::to_string(place_.firstColumn) + "-" +
               std::to_string(place_.lastColumn) + ": " + detail_;
    if (place_.item > 0) return "item " + std::to_string(place_.item) + ": " + detail_;
    return detail_;
}

std::string formatMessage(std::string_view format, const std::vector<FValue>& values) {
    const auto& items = parsedFormat(format);
    Writer w(format, values, true);
    std::string out;
    for (const std::string& r : w.run(items)) {
        // The blank goes in only once there is text, so empty leading records leave no blank at
        // the start of the message.
        if (!out.empty()) out += ' ';
        out += r;
    }
    return out;
}

std::string numberText(double v) {
    char buf[64];
    // The shortest form of a double fits well within 64 characters, so the error code needs no
    // test. to_chars writes no terminating zero, hence the end pointer sets the length.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace zc
