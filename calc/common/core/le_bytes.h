// Little-endian byte packing of the integers and IEEE-754 reals that the
// binary files hold (records of unformatted files, direct-access records,
// settings records): one form, whatever the machine's own byte order.
#pragma once

#include <bit>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace zc {

template <class T>
concept LeValue = (std::integral<T> && !std::same_as<T, bool>) || std::floating_point<T>;

namespace detail {
template <std::size_t N>
struct LeBits;
template <>
struct LeBits<2> {
    using type = std::uint16_t;
};
template <>
struct LeBits<4> {
    using type = std::uint32_t;
};
template <>
struct LeBits<8> {
    using type = std::uint64_t;
};
}  // namespace detail

// The sizeof(T) bytes of v, lowest byte first, at AT, which then moves past
// them: a record whose length is known is filled in place, on a
// little-endian machine in one copy of the value.
template <LeValue T>
void storeLE(char*& at, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &v, sizeof(T));
    } else {
        using U = typename detail::LeBits<sizeof(T)>::type;
        const auto u = std::bit_cast<U>(v);
        for (std::size_t k = 0; k < sizeof(T); ++k)
            at[k] = static_cast<char>((u >> (CHAR_BIT * k)) & 0xFFu);
    }
    at += sizeof(T);
}

// Appends the sizeof(T) bytes of v, lowest byte first.
template <LeValue T>
void putLE(std::string& out, T v) {
    char bytes[sizeof(T)];
    char* at = bytes;
    storeLE(at, v);
    out.append(bytes, sizeof(T));
}

// The value whose sizeof(T) bytes, lowest first, start at pos; the caller
// makes sure they are there.
template <LeValue T>
T getLE(std::string_view s, std::size_t pos) {
    using U = typename detail::LeBits<sizeof(T)>::type;
    U u = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k)
        u |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(s[pos + k]))
                            << (CHAR_BIT * k));
    return std::bit_cast<T>(u);
}

}  // namespace zc
