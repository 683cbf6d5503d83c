#include "calc/common/shade/devices.h"

#include <cmath>

#include "calc/common/core/fortran_io.h"
#include "calc/common/core/frame.h"
#include "platform/files.h"

namespace zc::shade {

namespace {

// A percentage of the record: 0 to 100.
void checkPercent(const std::string& where, const std::string& item, double v) {
    if (!(v >= 0.0 && v <= 100.0))
        throw FatalError(where + ": " + item + " " + std::to_string(v) +
                         " is not a percentage from 0 to 100");
}

// The values a record of KIND holds after its number and kind: the name and
// three percentages, a blind two slat sizes and its angle more, a kind other
// than 1 its openness more.
int valuesOfKind(int kind) {
    if (kind == 2 || kind == 4) return 6;
    return kind == 1 ? 4 : 5;
}

}  // namespace

std::optional<Device> DeviceLibrary::find(int number) {
    if (!loaded_) {
        try {
            lines_ = platform::readLines(file_);
        } catch (const std::exception& e) {
            throw FatalError("Can't read " + file_.string() + ": " + e.what());
        }
        loaded_ = true;
    }
    // One record per device, each read from its own line: a short record
    // never takes values from the next one.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find_first_not_of(" \t\r") == std::string::npos) continue;  // no record
        RecordReader head({lines_[i]}, file_.string());
        int n = 0, kind = 0;
        try {
            auto r = head.list();
            r >> n >> kind;
            if (r.ended()) return std::nullopt;
        } catch (const FormatError&) {
            return std::nullopt;  // the search cannot go past this record
        }
        if (n != number) continue;
        const std::string where = file_.string() + " line " + std::to_string(i + 1) + ", device " +
                                  std::to_string(number);
        Device d;
        RecordReader record({lines_[i]}, file_.string());
        try {
            auto r = record.list();
            r >> d.number >> d.kind >> d.name >> d.a >> d.b >> d.c;
            if (d.isBlind())
                r >> d.d >> d.e;
            else if (d.kind != 1)
                r >> d.openness;
            if (r.ended()) throw FormatError("the record ends early");
        } catch (const FormatError& e) {
            if (e.cause() == FormatError::Cause::EndOfFile)
                throw FatalError(where + (d.name.empty() ? "" : " (" + d.name + ")") +
                                 ": the record ends before the values of a device of kind " +
                                 std::to_string(d.kind) + " (" +
                                 std::to_string(valuesOfKind(d.kind)) +
                                 " after the number and the kind)");
            throw FatalError(where + ": " + e.what());
        }
        if (d.name.size() > 32) d.name.resize(32);
        if (d.isBlind()) {
            checkPercent(where, "slat emissivity", d.a);
            checkPercent(where, "slat reflectance", d.b);
            if (!(d.c > 0.0) || !std::isfinite(d.c))
                throw FatalError(where + ": the slat width must be above 0 mm");
            if (!(d.d > 0.0) || !std::isfinite(d.d))
                throw FatalError(where + ": the slat distance must be above 0 mm");
            if (!std::isfinite(d.e)) throw FatalError(where + ": the slat angle is not a number");
        } else {
            checkPercent(where, "emissivity", d.a);
            checkPercent(where, "reflectance", d.b);
            checkPercent(where, "transmittance", d.c);
            if (d.b + d.c > 100.0)
                throw FatalError(where +
                                 ": reflectance and transmittance add up to more than 100 %");
            if (d.kind != 1) checkPercent(where, "openness", d.openness);
        }
        return d;
    }
    return std::nullopt;
}

}  // namespace zc::shade
