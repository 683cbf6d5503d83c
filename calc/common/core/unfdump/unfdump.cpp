// Prints every record of an unformatted sequential file: its number and byte
// count, then each 4-byte word as a 32-bit integer and a 32-bit real side by
// side, and the text of its bytes.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "calc/common/core/le_bytes.h"
#include "calc/common/core/unformatted.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: unfdump <file>\n";
        return 2;
    }
    try {
        zc::UnfReader reader(argv[1]);
        while (!reader.atEnd()) {
            zc::UnfRecordIn rec = reader.next();
            std::size_t size = rec.remaining();
            std::string bytes = rec.text(size);
            std::printf("Record %d (%zu bytes)\n", reader.recordNumber(), size);
            std::size_t words = size / 4;
            for (std::size_t w = 0; w < words; ++w) {
                std::string text;
                for (std::size_t k = 0; k < 4; ++k) {
                    const auto c = static_cast<unsigned char>(bytes[4 * w + k]);
                    text += (c >= 32 && c < 127) ? static_cast<char>(c) : '.';
                }
                // The real with 7 significant digits ("%.7g"), a point in every locale.
                char real[32];
                char* end = std::to_chars(real, real + sizeof real,
                                          static_cast<double>(zc::getLE<float>(bytes, 4 * w)),
                                          std::chars_format::general, 7)
                                .ptr;
                std::printf("%6zu %12d %15s  %s\n", w + 1, zc::getLE<std::int32_t>(bytes, 4 * w),
                            std::string(real, static_cast<std::size_t>(end - real)).c_str(),
                            text.c_str());
            }
            if (size % 4 != 0) {
                std::printf("%6s", "+");
                for (std::size_t b = words * 4; b < size; ++b)
                    std::printf(" %02X", static_cast<unsigned char>(bytes[b]));
                std::printf("\n");
            }
        }
        std::printf("%d records\n", reader.recordNumber());
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::cerr << "unfdump: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
