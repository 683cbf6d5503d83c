// The window that the library rates: one window of a window type, with an
// optional shading layer (a venetian blind or a fabric) between its panes,
// in front of them or behind them; its optics, its solar queries and the
// steady heat balance of its layers.
//
// Units as in the window model: optical values are fractions, temperatures
// degrees F, conductances Btu/h.F of the whole window, heights and widths
// ft; gap coefficients are formed in W/m2K and converted with
// zc::units::kConductanceEnglish times the area.
#pragma once

#include <array>
#include <memory>

#include "calc/common/window/winlib.h"
#include "winprops/blind.h"
#include "winprops/shading_state.h"

namespace zomar1 {

inline constexpr int kGridSteps = 18;  // 5-degree steps of the direction grids
using DirectionGrid = std::array<std::array<double, kGridSteps + 1>, kGridSteps + 1>;

// DIFFINT: the hemispherical mean of a direction grid (first index the
// azimuth step, second the altitude step, 5 degrees each), weighted with the
// projected solid angle; the entries at 90 degrees weigh nothing.
double DIFFINT(const DirectionGrid& grid);

// The direction grids of a window with a blind.
struct BlindGrids {
    DirectionGrid transFront{}, transBack{}, reflFront{}, reflBack{};
    std::array<DirectionGrid, zc::window::kMaxLayers> absFront{}, absBack{};
};

class RatedWindow {
  public:
    // LIB holds the window library; the window is of window type TYPE
    // (1-based, checked by the caller), HEIGHT by WIDTH ft, tilted TILT
    // radians (XQVWDW_WDSPC). Pane i of P starts at 32 + i x 36 / (P + 1) F.
    RatedWindow(const zc::window::WinLib& lib, int type, double height, double width, double tilt);

    // BLIND_SPEC: a venetian blind as layer POSITION (1 in front of pane 1,
    // P + 1 behind the last pane); its tables, exchange factors and
    // direction grids are computed. FABRIC_SPEC: a fabric, with the gas
    // layer GAP mm (its whole part) toward the room or the outdoor air.
    void blindSpec(int position, const BlindData& blind);
    void fabricSpec(int position, double gap, const FabricData& fabric);
    // SHADE_SWITCH: the shading layer joins the window's layers (on) or
    // leaves them; on, the panes behind it move one layer inward and it
    // starts at the mean of its neighbours (the one behind it at position
    // 1, the one in front of it at P + 1).
    void shadeSwitch(bool on);

    int panes() const { return panes_; }
    int layers() const;   // N: the panes, plus the shading layer while it is on
    bool shaded() const;  // the shading layer is on

    // XQVWDW_DIR: direct transmittance and reflectance for radiation on the
    // front (SIDE odd) or back at the cosine of incidence C1 and the cosine
    // C2 of the ray's altitude.
    zc::window::DirectValues dir(int side, double c1, double c2) const;
    // XQVWDW_DIFF: the diffuse values and the surface emittances.
    zc::window::DiffuseValues diff() const;
    // Absorbed solar of the layers: HOUR1 sets it from the beam, HOUR2 adds
    // the diffuse from both sides, HOUR3 adds a heat to layer 1.
    void hour1(double c1, double c2, double irradiance);
    void hour2(double outside, double inside);
    void hour3(double heat);
    // XQVWDW_TEMP: one solution of the layer temperatures. HOUT, HIN the
    // film coefficients, HCOUT, HCIN their convective parts, and the
    // products of each with its air temperature. A shading layer outside or
    // inside passes part of its film to the pane next to it: the radiation
    // through it and, for a blind, cos(slat angle) of the convection.
    // Returns the room coupling X of the pane in front of an inside shading
    // layer (0 without one). Throws zc::FatalError when the system is
    // singular or not finite.
    double temp(double hout, double hin, double hcout, double hcin, double houtTout, double hinTin,
                double hcoutTout, double hcinTin);

    const std::array<double, zc::window::kMaxLayers>& temps() const { return temp_; }
    const std::array<double, 3>& exchange() const { return exchange_; }  // front, back, through
    const zc::window::CombinedOptics& optics() const;                    // of the window now
    const BlindTables& blindTables() const { return blindTables_; }
    const BlindGrids* blindGrids() const { return grids_.get(); }

  private:
    void EFFEPS();
    void BLIND_COMBI();
    double slatCosine() const;
    double throughShare(double face) const;
    double gapConductance(int gap, int j, double& through) const;

    const zc::window::WinLib& lib_;
    int type_ = 0, panes_ = 0;
    double height_ = 0, width_ = 0, tilt_ = 0;
    int position_ = 0;  // S
    int kind_ = 0;      // 1 blind, 2 fabric
    bool on_ = false;
    BlindData blind_;
    BlindTables blindTables_;
    FabricData fabric_;
    int fabricGap_ = 0;
    std::array<double, 3> exchange_{};
    zc::window::CombinedOptics optics_;  // with the shading layer
    std::unique_ptr<BlindGrids> grids_;
    std::array<double, zc::window::kMaxLayers> temp_{}, solar_{};
};

}  // namespace zomar1
