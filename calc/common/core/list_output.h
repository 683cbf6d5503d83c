// Free-format (list-directed) output records: a record starts with a blank
// and every value takes the width it needs, separated by one blank. Integers
// are written as integers; reals as 32-bit reals in their shortest form that
// reads back to the same value ("13.1232", "0.5", "1e-05").
#pragma once

#include <charconv>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace zc {

// One value of a free-format output list.
class ListValue {
  public:
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    ListValue(T v) : v_(static_cast<long long>(v)) {}
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    ListValue(T v) : v_(static_cast<float>(v)) {}

    std::string text() const {
        char buf[64];
        std::to_chars_result r;
        if (std::holds_alternative<long long>(v_))
            r = std::to_chars(buf, buf + sizeof buf, std::get<long long>(v_));
        else
            r = std::to_chars(buf, buf + sizeof buf, std::get<float>(v_));
        return std::string(buf, r.ptr);
    }

  private:
    std::variant<long long, float> v_;
};

// The record " v1 v2 v3 ...".
inline std::string listRecord(const std::vector<ListValue>& values) {
    std::string out;
    for (const auto& v : values) {
        out += ' ';
        out += v.text();
    }
    if (out.empty()) out = " ";
    return out;
}

}  // namespace zc
