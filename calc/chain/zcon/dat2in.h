// Reader of dat2.dat, the wall constructions of a case as the case
// preparation writes them: a title, the number of wall types, then per wall
// type its layer count and per layer (outside first) the thickness in cm and
// the material number; a material's name and property records follow the
// first layer of the file that uses it.
#pragma once

#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "calc/common/walls/wallresp.h"

namespace zcon {

// The wall response model's materials and layers, as the reader gives them,
// and the limits of what it reads.
using zc::limits::kMaxMaterials;
using zc::limits::kMaxWallTypes;
using zc::walls::kAirSpace;
using zc::walls::kCmToFt;
using zc::walls::kMaxLayerDepth;
using zc::walls::kMaxLayers;
using zc::walls::LayerInput;
using zc::walls::Material;

// Status codes of the wall response program for the faults it detects in its
// input.
namespace code {
inline constexpr int kWallCount = -401;       // wall type or layer count outside its limits
inline constexpr int kMaterialNumber = -402;  // layer material number outside 1..200
inline constexpr int kLayersRunOut = -403;    // a wall type's layer lines end early
inline constexpr int kConductivity = -404;    // a used material without a positive conductivity
inline constexpr int kHeatCapacity = -405;    // a used material without density or specific heat
inline constexpr int kDescription = -406;  // a material's description records missing or incomplete
inline constexpr int kThickness = -407;    // a layer thickness not above 0
inline constexpr int kWallNumber =
    -408;  // an element names a wall type that dat2.dat does not hold
inline constexpr int kElementCount = -409;  // more elements than the limit
inline constexpr int kReadError = -410;     // dat2.dat or 3.DAT is missing or cannot be read
// a wall type's response is not a finite number, a layer is deeper than any
// wall, or a wall type's values lie beyond the single-precision reals of 8.DAT
inline constexpr int kResponse = -411;
}  // namespace code

// The material table: entries 1..200 (entry 0 unused), all not yet read.
std::vector<Material> newMaterialTable();

class Dat2Reader {
  public:
    // Reads the title and the number of wall types. Throws zc::CalcError for
    // a count outside 0..100 and zc::FormatError for a missing or bad record.
    explicit Dat2Reader(zc::RecordReader& in);
    int wallTypeCount() const { return nwt_; }

    // Reads wall type W: its layer count and layers, and the description of
    // each material at its first use, into MATERIALS. Throws zc::CalcError
    // naming the wall type, layer and material for a fault of the data, and
    // for a layer deeper than kMaxLayerDepth, with its lines.
    std::vector<LayerInput> readWallType(int w, std::vector<Material>& materials);

  private:
    void readDescription(int w, int layer, int material, std::vector<Material>& materials);
    zc::RecordReader* in_;
    int nwt_ = 0;
    // The line of each material's properties, once read.
    std::vector<int> descriptionLines_ = std::vector<int>(kMaxMaterials + 1, 0);
};

}  // namespace zcon
