// The exported C entry of libzomar1.so over the C++ rating.
#include "winprops/entry.h"

#include <string>

#include "winprops/rating.h"

extern "C" __attribute__((visibility("default"))) int GETWINDOWPROPERTIES(
    const int16_t* unit, const int16_t* windowType, float* uValue, float* gValue, float* directTrans,
    const int16_t* shadingFlag, const char* path, int32_t pathLength) {
    (void)unit;  // files are opened by name; no unit number is needed
    // Nothing may leave the library: every failure is a status.
    try {
        if (!windowType || !uValue || !gValue || !directTrans || !shadingFlag)
            return static_cast<int>(zomar1::RatingStatus::Failed);
        if (!path || pathLength <= 0) return static_cast<int>(zomar1::RatingStatus::PathFileMissing);
        std::string file(path, static_cast<std::size_t>(pathLength));
        while (!file.empty() && file.back() == ' ') file.pop_back();
        const zomar1::RatingResult r = zomar1::rateFromPathFile(file, *windowType, *shadingFlag);
        if (!r.ok()) return static_cast<int>(r.status);
        *uValue = static_cast<float>(r.values.uValue);
        *gValue = static_cast<float>(r.values.gValue);
        *directTrans = static_cast<float>(r.values.directTrans);
        return 0;
    } catch (...) {
        return static_cast<int>(zomar1::RatingStatus::Failed);
    }
}
