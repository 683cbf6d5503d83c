// The exported C entries of libzomar1.so over the C++ rating.
#include "winprops/entry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/text.h"
#include "winprops/rating.h"

namespace {

// The message of the last rating; calls do not overlap (the caller waits).
std::string lastMessage;

}  // namespace

extern "C" __attribute__((visibility("default"))) int GETWINDOWPROPERTIES(
    const int16_t* unit, const int16_t* windowType, float* uValue, float* gValue,
    float* directTrans, const int16_t* shadingFlag, const char* path, int32_t pathLength) {
    (void)unit;  // files are opened by name; no unit number is needed
    // Nothing may leave the library: every failure is a status.
    try {
        lastMessage.clear();
        if (!windowType || !uValue || !gValue || !directTrans || !shadingFlag)
            return static_cast<int>(zomar1::RatingStatus::Failed);
        if (!path || pathLength <= 0)
            return static_cast<int>(zomar1::RatingStatus::PathFileMissing);
        const std::string file = platform::trimTrailingBlanks(
            std::string_view(path, static_cast<std::size_t>(pathLength)));
        const zomar1::RatingResult r = zomar1::rateFromPathFile(file, *windowType, *shadingFlag);
        if (!r.ok()) {
            lastMessage = r.message;
            return static_cast<int>(r.status);
        }
        *uValue = static_cast<float>(r.values.uValue);
        *gValue = static_cast<float>(r.values.gValue);
        *directTrans = static_cast<float>(r.values.directTrans);
        return 0;
    } catch (...) {
        return static_cast<int>(zomar1::RatingStatus::Failed);
    }
}

extern "C" __attribute__((visibility("default"))) int32_t GETWINDOWMESSAGE(char* text,
                                                                           int32_t size) {
    if (text && size > 0) {
        const std::size_t n = std::min(lastMessage.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(text, lastMessage.data(), n);
        text[n] = '\0';
    }
    return static_cast<int32_t>(std::min<std::size_t>(lastMessage.size(), INT32_MAX));
}
