/*
 * Converts the settings of both mapping programs to flat byte records and back, and moves those
 * records to and from disk. Each encoder sends its fields through an ItemWriter, and the matching
 * decoder takes them from an ItemReader in the same order, then clamps them to the limits given.
 * The records carry no names or version, so the order of the calls is the format: encoder, decoder
 * and item count must change together. Ambiq's decoders refuse a short record, while Lumetra's
 * fills the gaps with initial values.
 */
#include "post/comfortmap/maps/settings_files.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <system_error>

#include "calc/common/core/le_bytes.h"
#include "platform/files.h"

namespace comfortmap {

namespace {

// Items written one after the other, 4 bytes each, little-endian.
class ItemWriter {
  public:
    void put(int v) { zc::putLE<std::int32_t>(bytes_, v); }
    // Without this overload a bool would go to put(int) and be written as 1.
    void put(bool v) { put(v ? -1 : 0); }
    void put(const OwnColours& c) {
        for (const auto& level : c)
            for (int v : level) put(v);
    }
    void put(const OwnGreys& g) {
        for (int v : g) put(v);
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Items read in order; an item past the end of the bytes leaves its target
// as it was.
class ItemReader {
  public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit ItemReader(const std::string& bytes) : bytes_(bytes) {}
    // Whole items only: 167 bytes count as 41.
    std::size_t items() const { return bytes_.size() / 4; }
    void get(int& v) {
        // The position stays put when fewer than 4 bytes are left, so all later reads leave their
        // targets alone as well.
        if (pos_ + 4 > bytes_.size()) return;
        v = zc::getLE<std::int32_t>(bytes_, pos_);
        pos_ += 4;
    }
    void get(bool& v) {
        int i = v ? -1 : 0;
        const std::size_t before = pos_;
        get(i);
        // An unmoved position means that nothing was read, and v keeps its value. Otherwise -1 and
        // 1 are both true, 2 is false.
        if (pos_ != before) v = (i & 1) != 0;
    }
    void get(OwnColours& c) {
        for (auto& level : c)
            for (int& v : level) get(v);
    }
    void get(OwnGreys& g) {
        for (int& v : g) get(v);
    }

  private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

void clampTo(int& v, int lo, int hi) {
    // std::clamp is undefined when the upper bound lies below the lower one. Raising it gives LO
    // instead, so 0 days still yield day 1.
    v = std::clamp(v, lo, std::max(lo, hi));
}

void clampColours(OwnColours& c, OwnGreys& g) {
    for (auto& level : c)
        for (int& v : level) clampTo(v, 0, 255);
    for (int& v : g) clampTo(v, 0, 255);
}

}  // namespace

int stepMaxFor(int mapH, bool lumetra) {
    // The extra pixel matters just below a multiple of ten: a height of 299 gives 29 in Ambiq and
    // 30 in Lumetra.
    return std::max(1, (lumetra ? mapH + 1 : mapH) / 10);
}
int levelMaxFor(double lz) {
    // A room 2.75 m high gives 27 - 1 = 26, a highest plane of 2.6 m.
    return std::max(1, static_cast<int>(std::trunc(10.0 * lz)) - 1);
}
int levelPageFor(int levelMax) {
    return std::max(1, std::min(5, levelMax - 1));
}

// ---- Ambiq's colour scales ------------------------------------------------------

std::string encodeColourFile(const ColourScaleFile& c) {
    // 2 single items, 10 levels of 3 colour components and 10 greys make up the 42 of
    // kColourFileItems.
    ItemWriter w;
    w.put(c.selectedLevel);
    w.put(c.scaleSelection);
    w.put(c.own);
    w.put(c.greys);
    return w.bytes();
}

bool decodeColourFile(const std::string& bytes, ColourScaleFile& c) {
    ItemReader r(bytes);
    // Returns before C is touched, so the caller's values survive. Bytes beyond the record are
    // ignored.
    if (r.items() < kColourFileItems) return false;
    ColourScaleFile read;
    r.get(read.selectedLevel);
    r.get(read.scaleSelection);
    r.get(read.own);
    r.get(read.greys);
    clampTo(read.selectedLevel, 1, kLevels);
    clampTo(read.scaleSelection, 1, 4);
    clampColours(read.own, read.greys);
    c = read;
    return true;
}

// ---- Ambiq's settings -------------------------------------------------------------

AmbiqSettings defaultAmbiqSettings(const SettingsLimits& limits) {
    AmbiqSettings s;
    s.step = std::max(1, limits.stepMax);
    // A plane at 1.2 m, or the highest level allowed if that is lower.
    s.level = std::max(1, std::min(limits.levelMax, 12));
    return s;
}

void clampAmbiqSettings(AmbiqSettings& s, const SettingsLimits& limits) {
    clampTo(s.valueIndex, 1, 9);
    clampTo(s.hour, 1, 24);
    clampTo(s.dayIndex, 1, limits.ndays);
    clampTo(s.clo, 0, 20);
    clampTo(s.absP, 1, 100);
    clampTo(s.emmP, 1, 100);
    clampTo(s.met, 8, 40);
    clampTo(s.work, 0, 20);
    clampTo(s.airVel, 0, 10);
    clampTo(s.rh, 0, 100);
    clampTo(s.gridDistance, 1, 50);
    clampTo(s.step, 1, limits.stepMax);
    clampTo(s.level, 1, limits.levelMax);
    for (int q = 0; q < kQuantities; ++q) {
        // Quantities count from 1, the arrays from 0. Both limits are in hundredths, like the own
        // scales themselves.
        const QuantityLimits& l = quantityLimits(q + 1);
        clampTo(s.ownMin[static_cast<std::size_t>(q)], l.lowest, l.highest);
        clampTo(s.ownStep[static_cast<std::size_t>(q)], 1, l.largestStep);
    }
}

std::string encodeAmbiqSettings(const AmbiqSettings& s) {
    // 12 numbers, 2 logicals, the grid distance, 2 more logicals and 3 pairs of minimum and step
    // make 23 items.
    ItemWriter w;
    for (int v : {s.clo, s.absP, s.emmP, s.met, s.work, s.airVel, s.rh, s.valueIndex, s.dayIndex,
                  s.hour, s.step, s.level})
        w.put(v);
    w.put(s.contour);
    w.put(s.grid);
    w.put(s.gridDistance);
    w.put(s.ownScales);
    w.put(s.ownScalesSet);
    for (int v : s.ownMin) w.put(v);
    for (int v : s.ownStep) w.put(v);
    return w.bytes();
}

bool decodeAmbiqSettings(const std::string& bytes, const SettingsLimits& limits, AmbiqSettings& s) {
    ItemReader r(bytes);
    if (r.items() < kAmbiqSettingsItems) return false;
    AmbiqSettings read;
    // The same order as in encodeAmbiqSettings; swapping two entries in one list only would
    // silently exchange their values.
    for (int* v : {&read.clo, &read.absP, &read.emmP, &read.met, &read.work, &read.airVel, &read.rh,
                   &read.valueIndex, &read.dayIndex, &read.hour, &read.step, &read.level})
        r.get(*v);
    r.get(read.contour);
    r.get(read.grid);
    r.get(read.gridDistance);
    r.get(read.ownScales);
    r.get(read.ownScalesSet);
    for (int& v : read.ownMin) r.get(v);
    for (int& v : read.ownStep) r.get(v);
    // A step below the smallest holds no own scale (such records were
    // written after OK in the own-scales dialog before the first diagram):
    // the first computed diagram gives them the default scales.
    if (std::any_of(read.ownStep.begin(), read.ownStep.end(), [](int step) { return step < 1; }))
        read.ownScalesSet = false;
    // Has to follow the test above: it raises every step to at least 1, after which an unset scale
    // could not be told from a set one.
    clampAmbiqSettings(read, limits);
    s = read;
    return true;
}

// ---- Lumetra ------------------------------------------------------------------------

LumetraSettings initialLumetraSettings(const SettingsLimits& limits) {
    LumetraSettings s;
    // Multiplied before dividing, since 3 / 4 alone is 0 in integers: 30 gives 90 / 4 = 22. A
    // maximum of 1 gives 0, which is raised to 1.
    s.step = std::max(1, 3 * limits.stepMax / 4);
    s.level = std::max(1, std::min(limits.levelMax, 8));
    return s;
}

void clampLumetraSettings(LumetraSettings& s, const SettingsLimits& limits) {
    clampTo(s.valueIndex, 1, 6);
    clampTo(s.hour, 1, 24);
    clampTo(s.dayIndex, 1, limits.ndays);
    clampTo(s.gridDistance, 1, 50);
    clampTo(s.step, 1, limits.stepMax);
    clampTo(s.level, 1, limits.levelMax);
    // Hundredths, so 0.05 to 5.00.
    clampTo(s.tvisTsol, 5, 500);
    clampTo(s.scaleSelection, 1, 4);
    clampTo(s.valueScale, 1, 3);
    clampTo(s.ownScale.min, 0, 200000);
    clampTo(s.ownScale.firstStep, 0, 20000);
    // Tenths, so each step is 1.0 to 8.0 times the one before; below 10 the steps would shrink.
    clampTo(s.ownScale.factor, 10, 80);
    clampColours(s.own, s.greys);
    clampTo(s.selectedLevel, 1, kLevels);
    clampTo(s.selectedGreyLevel, 1, kLevels);
    clampTo(s.clearLevel, 0, 400);
    clampTo(s.directEfficacy, 0, 200);
    clampTo(s.clearDiffuseEfficacy, 0, 200);
    clampTo(s.cloudyDiffuseEfficacy, 0, 200);
}

std::string encodeLumetraSettings(const LumetraSettings& s) {
    // 5 + 2 + 7 items, 30 colour components, 1 level, 10 greys and 5 more make 60.
    ItemWriter w;
    for (int v : {s.valueIndex, s.dayIndex, s.hour, s.step, s.level}) w.put(v);
    w.put(s.contour);
    w.put(s.grid);
    for (int v : {s.gridDistance, s.tvisTsol, s.scaleSelection, s.valueScale, s.ownScale.min,
                  s.ownScale.firstStep, s.ownScale.factor})
        w.put(v);
    w.put(s.own);
    w.put(s.selectedLevel);
    w.put(s.greys);
    for (int v : {s.selectedGreyLevel, s.clearLevel, s.directEfficacy, s.clearDiffuseEfficacy,
                  s.cloudyDiffuseEfficacy})
        w.put(v);
    return w.bytes();
}

LumetraSettings decodeLumetraSettings(const std::string& bytes, const SettingsLimits& limits) {
    // The starting values show through wherever the record ends early; empty bytes give them all.
    LumetraSettings s = initialLumetraSettings(limits);
    ItemReader r(bytes);
    // The stored level is replaced at the end but must still be read, or every later item would be
    // taken 4 bytes too early.
    for (int* v : {&s.valueIndex, &s.dayIndex, &s.hour, &s.step, &s.level}) r.get(*v);
    r.get(s.contour);
    r.get(s.grid);
    for (int* v : {&s.gridDistance, &s.tvisTsol, &s.scaleSelection, &s.valueScale, &s.ownScale.min,
                   &s.ownScale.firstStep, &s.ownScale.factor})
        r.get(*v);
    r.get(s.own);
    r.get(s.selectedLevel);
    r.get(s.greys);
    for (int* v : {&s.selectedGreyLevel, &s.clearLevel, &s.directEfficacy, &s.clearDiffuseEfficacy,
                   &s.cloudyDiffuseEfficacy})
        r.get(*v);
    clampLumetraSettings(s, limits);
    // The plane always starts at 0.8 m (or the highest level of a lower room).
    s.level = std::max(1, std::min(limits.levelMax, 8));
    return s;
}

// ---- the files ------------------------------------------------------------------------

std::string readSettingsBytes(const fs::path& file) {
    try {
        return platform::readBytes(
            platform::resolveFile(file.parent_path(), file.filename().string()));
    } catch (const std::exception&) {
        // A missing file and an unreadable one look the same to the caller. The empty result holds
        // no items, so Ambiq's decoders return false and Lumetra's gives its initial values.
        return {};
    }
}

bool writeSettingsBytes(const fs::path& file, const std::string& bytes, std::string& problem) {
    try {
        // Resolving the name first makes an existing file in other letter case the one replaced,
        // instead of leaving a second one beside it.
        platform::atomicWrite(platform::resolveFile(file.parent_path(), file.filename().string()),
                              bytes, platform::Durability::durable);
        return true;
    } catch (const std::exception& e) {
        // PROBLEM is written only here; on success it keeps its old text, so the return value is
        // what to test.
        problem = e.what();
        return false;
    }
}

}  // namespace comfortmap
