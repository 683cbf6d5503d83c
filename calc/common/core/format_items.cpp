/*
 * Turns the text of a record format into a tree of items by recursive descent. parse() handles the
 * outer parentheses, list() collects items up to a closing character, and item() reads one
 * descriptor, calling list() again for a group. They share the read position pos_, which each
 * leaves just past what it consumed. Errors are thrown from fail() with the whole format quoted.
 * parseFormat parses afresh at each call, while parsedFormat keeps results per thread.
 */
#include "calc/common/core/format_items.h"

#include <cctype>
#include <map>

#include "calc/common/core/record_format.h"
#include "platform/text.h"

namespace zc::detail {

namespace {

// Holds a view of the format, not a copy, so the text must outlive the parser.
class FormatParser {
  public:
    explicit FormatParser(std::string_view f) : f_(f) {}

    std::vector<Item> parse() {
        skipBlanks();
        if (pos_ < f_.size() && f_[pos_] == '(') {
            ++pos_;
            auto items = list(')');
            skipBlanks();
            if (pos_ != f_.size()) fail("text after the closing parenthesis");
            return items;
        }
        // Without outer parentheses the end of the text closes the list; a stray ")" then reaches
        // item() and fails as an unknown descriptor.
        auto items = list('\0');
        return items;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw FormatError("Bad format \"" + std::string(f_) + "\": " + what);
    }
    void skipBlanks() {
        while (pos_ < f_.size() && (f_[pos_] == ' ' || f_[pos_] == '\t')) ++pos_;
    }
    bool atDigit() const {
        return pos_ < f_.size() && std::isdigit(static_cast<unsigned char>(f_[pos_]));
    }
    int number() {
        int v = 0;
        bool any = false;
        while (atDigit()) {
            v = v * 10 + (f_[pos_] - '0');
            // Tested after each digit, so V stays at or below 100000 before the next
            // multiplication and cannot overflow an int.
            if (v > 100000) fail("number too large");
            ++pos_;
            any = true;
        }
        if (!any) fail("number expected");
        return v;
    }

    std::vector<Item> list(char close) {
        std::vector<Item> items;
        for (;;) {
            skipBlanks();
            if (pos_ >= f_.size()) {
                if (close != '\0') fail("missing closing parenthesis");
                return items;
            }
            char c = f_[pos_];
            if (c == close) {
                ++pos_;
                return items;
            }
            // Commas are skipped wherever they stand between items, so "I5F6.2" and "I5,,F6.2"
            // both give two fields.
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '/') {
                ++pos_;
                Item it(Item::Slash);
                items.push_back(it);
                continue;
            }
            if (c == ':') {
                ++pos_;
                items.push_back(Item(Item::Colon));
                continue;
            }
            items.push_back(item());
        }
    }

    // Expects the position on the first character of an item, blanks and separators already
    // skipped. What a leading number means depends on the letter after it: a repeat count for
    // most, a length for H, a width for X.
    Item item() {
        int repeat = 1;
        bool hasRepeat = false;
        if (atDigit()) {
            repeat = number();
            hasRepeat = true;
            skipBlanks();
        }
        if (pos_ >= f_.size()) fail("descriptor expected");
        char c = platform::asciiUpper(f_[pos_]);
        Item it(Item::Lit);
        it.repeat = repeat;
        if (c == '(') {
            ++pos_;
            it.kind = Item::Group;
            it.children = list(')');
            return it;
        }
        if (c == '\'' || c == '"') {
            char q = f_[pos_++];
            std::string s;
            for (;;) {
                if (pos_ >= f_.size()) fail("unterminated literal");
                if (f_[pos_] == q) {
                    // A doubled quote stands for one quote inside the literal: 'don''t' gives
                    // don't.
                    if (pos_ + 1 < f_.size() && f_[pos_ + 1] == q) {
                        s += q;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                s += f_[pos_++];
            }
            it.kind = Item::Lit;
            it.text = s;
            return it;
        }
        if (c == 'H' && hasRepeat) {  // Hollerith literal nH...
            ++pos_;
            // substr would silently return a shorter text, so the length is tested first. The
            // characters are taken as they stand: 3HA,B gives the literal "A,B", comma included.
            if (pos_ + static_cast<std::size_t>(repeat) > f_.size())
                fail("short Hollerith literal");
            it.kind = Item::Lit;
            it.text = std::string(f_.substr(pos_, static_cast<std::size_t>(repeat)));
            it.repeat = 1;
            pos_ += static_cast<std::size_t>(repeat);
            return it;
        }
        if (c == 'X') {
            ++pos_;
            it.kind = Item::X;
            // 3X becomes one skip of width 3. The repeat goes back to 1, or the readers of the
            // item would skip 3 columns three times.
            it.w = hasRepeat ? repeat : 1;
            it.repeat = 1;
            return it;
        }
        if (c == 'T') {
            ++pos_;
            it.kind = Item::T;
            // TR and TL are told from T by the second letter; a count before them stays a repeat,
            // so 2TR5 moves 10 columns.
            if (pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'R') {
                ++pos_;
                it.kind = Item::TR;
            } else if (pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'L') {
                ++pos_;
                it.kind = Item::TL;
            }
            skipBlanks();
            it.w = number();
            return it;
        }
        if (c == 'I' || c == 'F' || c == 'E' || c == 'D' || c == 'A') {
            ++pos_;
            // D shares the kind of E, so later code cannot tell them apart.
            it.kind = c == 'I' ? Item::I : c == 'A' ? Item::A : c == 'F' ? Item::F : Item::E;
            skipBlanks();
            if (atDigit()) {
                it.w = number();
                skipBlanks();
                if (pos_ < f_.size() && f_[pos_] == '.') {
                    ++pos_;
                    skipBlanks();
                    it.d = number();
                }
            } else if (c != 'A') {
                fail(std::string("width expected after ") + c);
            }
            if ((it.kind == Item::F || it.kind == Item::E) && it.d < 0) fail("decimals expected");
            if (it.kind == Item::A && it.w == 0) fail("A0 is not a field");
            // An exponent width (Ew.dEe) is accepted and ignored.
            if (it.kind == Item::E && pos_ < f_.size() && platform::asciiUpper(f_[pos_]) == 'E') {
                // The digits must be consumed here, or the "E3" of "E12.4E3" would be read as a
                // second field. For the same reason two E fields need a comma between them.
                ++pos_;
                number();
            }
            return it;
        }
        fail(std::string("unknown descriptor '") + f_[pos_] + "'");
    }

    std::string_view f_;
    std::size_t pos_ = 0;
};

}  // namespace

// The items own their strings, so they stay valid after FORMAT is gone.
std::vector<Item> parseFormat(std::string_view format) {
    FormatParser parser(format);
    return parser.parse();
}

const std::vector<Item>& parsedFormat(std::string_view format) {
    // One cache per thread needs no lock. The transparent comparison lets find() take the view
    // without building a string.
    thread_local std::map<std::string, std::vector<Item>, std::less<>> cache;
    auto it = cache.find(format);
    if (it == cache.end()) {
        std::vector<Item> items = parseFormat(format);
        // Parsing comes first, so a bad format throws before the cache is touched. Adding to a map
        // leaves references to its other entries valid, but this clear ends them all: a caller
        // must not hold a returned reference across a later call that may bring in a new format.
        if (cache.size() > 4096) cache.clear();
        it = cache.emplace(std::string(format), std::move(items)).first;
    }
    return it->second;
}

}  // namespace zc::detail
