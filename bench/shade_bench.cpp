// Benchmarks of the shading model: the sampled view factors of a courtyard
// of four box buildings and of a facade behind a row of fins (once per run
// of the thermal program) and the hourly diffuse radiation of its faces
// (once per hour step). Run by hand:
//   build/release/bench/shade_bench [FINS ...]
// with the fin counts of the facade (by default 0, 4, 10, 14, 16 and 20).
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "calc/common/shade/shade.h"

namespace {

using zc::shade::ElementInput;

ElementInput element(double tilt, double azimuth, double x, double y, double z, double w,
                     double h) {
    ElementInput e;
    e.name = "E";
    e.tilt = tilt;
    e.azimuth = azimuth;
    e.x0 = x;
    e.y0 = y;
    e.z0 = z;
    e.d[0] = w;
    e.d[1] = h;
    e.front = 0;
    e.back = 1;
    e.kind = 1;
    e.p = e.q = 0.6;
    e.emis1 = e.emis2 = 0.9;
    return e;
}

// A box of W (x) by D (y) by H with its corner at (X, Y): four walls and a roof.
void box(zc::shade::SurfaceData& d, double x, double y, double w, double dp, double h) {
    const zc::shade::SurfaceSources src;
    const ElementInput walls[] = {
        element(90, 0, x + w, y, 0, dp, h),       // east, horizontal axis +y
        element(90, 90, x + w, y + dp, 0, w, h),  // north, axis -x
        element(90, 180, x, y + dp, 0, dp, h),    // west, axis -y
        element(90, 270, x, y, 0, w, h),          // south, axis +x
        element(0, 0, x + w, y, h, dp, w),        // roof
    };
    for (const auto& e : walls) zc::shade::SPEC_SURFDATA(d, e, false, src);
}

// A south facade of 10 x 3 m (its back to zone 1) with FINS vertical fins
// of 0.5 m standing out from it at equal spacing, outdoors on both sides.
zc::shade::SurfaceData finRow(int fins) {
    zc::shade::SurfaceData d;
    d.title = "FINS";
    const zc::shade::SurfaceSources src;
    zc::shade::SPEC_SURFDATA(d, element(90, 0, 0, 0, 0, 10, 3), false, src);
    for (int k = 1; k <= fins; ++k) {
        ElementInput fin = element(90, 90, 0.5, 10.0 * k / (fins + 1), 0, 0.5, 3);
        fin.back = 0;
        zc::shade::SPEC_SURFDATA(d, fin, false, src);
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts{0, 4, 10, 14, 16, 20};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    }
    for (int fins : counts) {
        const zc::shade::SurfaceData d = finRow(fins);
        zc::shade::ShadeModel m;
        const std::string name = "view factors, facade with " + std::to_string(fins) + " fins";
        bench::run(
            name.c_str(), [&] { zc::shade::initShadeModel(m, d, zc::shade::ShadeDiagnostics{}); },
            1.0);
    }

    zc::shade::SurfaceData d;
    d.title = "COURTYARD";
    box(d, 0, 0, 10, 4, 6);
    box(d, 0, 14, 10, 4, 9);
    box(d, 0, 4, 3, 10, 3);
    box(d, 7, 4, 3, 10, 12);
    zc::shade::ShadeModel m;
    bench::run(
        "view factors, courtyard of 20 elements",
        [&] { zc::shade::initShadeModel(m, d, zc::shade::ShadeDiagnostics{}); }, 2.0);
    std::vector<std::array<double, 24>> sunlit(d.faces.size());
    for (auto& r : sunlit) r.fill(20.0);
    bench::run("diffuse radiation of one hour", [&] {
        zc::shade::XQV_SHADE_HOUR(m, 12, sunlit, 30.0, 200.0, {0.8, 0.0, 0.6}, 0.2);
    });
    return 0;
}
