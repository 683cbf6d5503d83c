/*
 * Turns the records of dat2.dat into layer lists, wall type by wall type, and fills a material
 * table on the way. The constructor consumes the title and the wall type count; each readWallType
 * call then goes on where the reader stands, so the calls must follow the order of the file. A
 * material's description is taken from the file just where its table entry is still unread, so one
 * table has to serve all calls on the same file. Counts and numbers are checked before they size a
 * loop or index a table, and faults of the data end in a zc::CalcError.
 */
#include "calc/chain/zcon/dat2in.h"

#include <cmath>

#include "calc/common/core/frame.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zcon {

namespace {

// Short form for building the messages.
std::string str(int v) {
    return std::to_string(v);
}

// The whole number a count or material field holds (its integer part).
int wholeNumber(double v) {
    // The comparison is negated so that NaN is caught too and gives 2000000000. The bound lies
    // inside the int range, because casting a larger double would be undefined. So 3.7 gives 3,
    // -0.5 gives 0 and 1e30 gives 2000000000, which the callers' range checks then refuse.
    if (!(std::abs(v) < 2.0e9)) return v < 0 ? -2000000000 : 2000000000;
    return static_cast<int>(std::trunc(v));
}

// A length with three decimals and no padding, so 0 reads "0.000" in a message.
std::string cm(double v) {
    return platform::trimBlanks(zc::fmt("(F12.3)", v).front());
}

}  // namespace

// One entry more than the highest material number, so that a number from the file is its own
// index.
std::vector<Material> newMaterialTable() {
    return std::vector<Material>(static_cast<std::size_t>(kMaxMaterials + 1));
}

Dat2Reader::Dat2Reader(zc::RecordReader& in) : in_(&in) {
    in_->nextRecord();  // title, not used
    // Taken in its own statement because C++ leaves open whether lineNumber() or nextRecord()
    // would run first among the arguments of one call.
    const int line = in_->lineNumber() + 1;
    zc::FixedRecord count(in_->nextRecord(), "(F10.2)", line);
    nwt_ = wholeNumber(count.real());
    if (nwt_ < 0 || nwt_ > kMaxWallTypes)
        throw zc::CalcError(
            code::kWallCount,
            "dat2.dat holds " + str(nwt_) + " wall types: the limit is 0 to " + str(kMaxWallTypes));
}

// W does not select a place in the file; it appears in the messages alone. On return the reader
// stands after the last layer and any description that followed it, which is where the next wall
// type's count is expected.
std::vector<LayerInput> Dat2Reader::readWallType(int w, std::vector<Material>& materials) {
    if (in_->atEnd())
        throw zc::CalcError(code::kLayersRunOut,
                            "dat2.dat ends before wall type " + str(w) + " of " + str(nwt_));
    const int countLine = in_->lineNumber() + 1;
    zc::FixedRecord count(in_->nextRecord(), "(F10.2)", countLine);
    const int nlay = wholeNumber(count.real());
    if (nlay < 1 || nlay > kMaxLayers)
        throw zc::CalcError(code::kWallCount, "Wall type " + str(w) + " has " + str(nlay) +
                                                  " layers in dat2.dat: a wall type has 1 to " +
                                                  str(kMaxLayers));
    std::vector<LayerInput> layers;
    for (int i = 1; i <= nlay; ++i) {
        // Checked before the read so that a short file is reported with the wall type and the i -
        // 1 layers already found.
        if (in_->atEnd())
            throw zc::CalcError(code::kLayersRunOut, "Wall type " + str(w) +
                                                         ": dat2.dat ends after " + str(i - 1) +
                                                         " of its " + str(nlay) + " layers");
        const int line = in_->lineNumber() + 1;
        const std::string rec = in_->nextRecord();
        // A layer line always has its material number in columns 11-20; a
        // line without one belongs to the next wall type.
        const std::string matField = rec.size() > 10 ? rec.substr(10, 10) : std::string();
        // A count line is ten columns wide, so its material field comes out empty. With 3 layers
        // announced and a count line after the second, this stops at i = 3 with "after 2 of 3
        // layers".
        if (platform::trimBlanks(matField).empty())
            throw zc::CalcError(code::kLayersRunOut, "Wall type " + str(w) + ": line " + str(line) +
                                                         " of dat2.dat is no layer, after " +
                                                         str(i - 1) + " of " + str(nlay) +
                                                         " layers");
        zc::FixedRecord fields(rec, "(2F10.3)", line);
        const double thicknessCm = fields.real();
        const int mat = wholeNumber(fields.real());
        // Must come before the table is indexed with mat.
        if (mat < 1 || mat > kMaxMaterials)
            throw zc::CalcError(code::kMaterialNumber, "Wall type " + str(w) + " layer " + str(i) +
                                                           " in dat2.dat: material " + str(mat) +
                                                           " is outside 1 to " +
                                                           str(kMaxMaterials));
        // Written as a negation so that NaN is refused as well.
        if (!(thicknessCm > 0.0))
            throw zc::CalcError(code::kThickness, "Wall type " + str(w) + " layer " + str(i) +
                                                      " in dat2.dat: thickness " + cm(thicknessCm) +
                                                      " cm is not above 0");
        // Only the first use in the file is followed by a description. Reading one again at a
        // later use would swallow the next two lines as name and properties.
        if (!materials[static_cast<std::size_t>(mat)].isRead())
            readDescription(w, i, mat, materials);
        const Material& m = materials[static_cast<std::size_t>(mat)];
        const std::string name = platform::trimBlanks(m.name);
        // The air space is exempt since its values in the file are not used and may be zero.
        if (mat != kAirSpace) {
            const std::string who = "Wall type " + str(w) + " layer " + str(i) + ": material " +
                                    str(mat) + " (" + name + ")";
            if (!(m.k > 0.0))
                throw zc::CalcError(code::kConductivity,
                                    who + " has conductivity " + zc::numberText(m.k) +
                                        " W/mK in dat2.dat; it must be above 0");
            if (!(m.c > 0.0) || !(m.rho > 0.0))
                throw zc::CalcError(code::kHeatCapacity,
                                    who + " has density " + zc::numberText(m.rho) +
                                        " kg/m3 and specific heat " + zc::numberText(m.c) +
                                        " Wh/kgK in dat2.dat; both must be above 0");
        }
        // A layer deeper than any wall for the daily swing is refused here,
        // where its lines are known; one whose depth is no number at all
        // leaves its wall type's response without one.
        const double depth = zc::walls::layerProperties(thicknessCm * kCmToFt, mat, m).gamma;
        if (std::isfinite(depth) && depth > kMaxLayerDepth) {
            const std::string what =
                mat == kAirSpace
                    ? " (the air space)"
                    : " (" + name + ": conductivity " + zc::numberText(m.k) +
                          " W/mK, specific heat " + zc::numberText(m.c) + " Wh/kgK, density " +
                          zc::numberText(m.rho) + " kg/m3 on line " +
                          str(descriptionLines_[static_cast<std::size_t>(mat)]) + ")";
            throw zc::CalcError(
                code::kResponse,
                "Wall type " + str(w) + " layer " + str(i) + ": thickness " +
                    zc::numberText(thicknessCm) + " cm (dat2.dat line " + str(line) +
                    ") of material " + str(mat) + what + " gives a thermal depth of " +
                    platform::scientificText(depth, 2) + " for the daily swing, beyond the " +
                    zc::numberText(kMaxLayerDepth) + " of any wall");
        }
        // Layers keep the order of the file, with the thickness converted from cm to feet.
        layers.push_back({thicknessCm * kCmToFt, mat});
    }
    return layers;
}

// Consumes the two records after the layer line, name and then properties. W and LAYER serve the
// message alone.
void Dat2Reader::readDescription(int w, int layer, int mat, std::vector<Material>& materials) {
    const std::string incomplete = "Wall type " + str(w) + " layer " + str(layer) + ": material " +
                                   str(mat) + " has no complete description in dat2.dat";
    if (in_->atEnd()) throw zc::CalcError(code::kDescription, incomplete);
    // Cut or padded to exactly ten characters, so "FOAM" is stored with six trailing blanks;
    // messages trim them again.
    std::string name = in_->nextRecord().substr(0, 10);
    name.resize(10, ' ');
    if (in_->atEnd()) throw zc::CalcError(code::kDescription, incomplete);
    const int line = in_->lineNumber() + 1;
    // The three properties stand on their own line: a layer or count line in
    // their place (fewer than three numbers) means the description is missing.
    zc::RecordReader props({in_->nextRecord()}, "dat2.dat line " + std::to_string(line));
    // Read into locals first, so a failed read leaves the table entry untouched.
    double k = 0, c = 0, rho = 0;
    try {
        props.list() >> k >> c >> rho;
    } catch (const zc::FormatError&) {
        throw zc::CalcError(code::kDescription, incomplete + " (line " + str(line) + ")");
    }
    descriptionLines_[static_cast<std::size_t>(mat)] = line;
    Material& m = materials[static_cast<std::size_t>(mat)];
    m.name = name;
    m.k = k;
    m.c = c;
    m.rho = rho;
    // The air space takes none of its values from the file; it counts as read.
    if (mat == kAirSpace && m.k < 0.0) m.k = 0.0;
}

}  // namespace zcon
