// Benchmarks of the calculation kernels that run most often: the radiation
// tensors of a full zone (once per zone and run), the window layer solution
// (once per window and hour step of the simulation) and the sunlit areas of
// one hour (24 times per representative day of the solar program). Run by hand:
//   build/release/bench/chain_bench
#include <cmath>
#include <string>

#include "bench/bench_main.h"
#include "calc/chain/zpix/lumfac.h"
#include "calc/chain/zrad/sunlit.h"
#include "calc/chain/zrad/tests/fixture.h"
#include "calc/common/core/constants.h"
#include "calc/common/window/winlib.h"

namespace {

zpix::ZoneOptics fullZone() {
    zpix::ZoneOptics z;
    z.n = 27;
    double total = 0;
    for (int i = 0; i < z.n; ++i) {
        z.area.push_back(5.0 + 3.0 * (i % 7));
        total += z.area.back();
        z.sabs.push_back(0.6);
        z.strans.push_back(i % 5 == 0 ? 0.7 : 0.0);
        z.semis.push_back(0.9);
        z.slwtr.push_back(0.0);
    }
    z.F = zc::Matrix(z.n);
    for (int j = 0; j < z.n; ++j)
        for (int k = 0; k < z.n; ++k) z.F(j, k) = z.area[j] / total;
    return z;
}

const char* kLibrary =
    "1\n"
    "clear 0.84 0.84 2 4.0 1.52 30.0\n"
    "1\n"
    "air 0.02416 0.00008 1.711E-05 5E-08 1.277 -0.0045 0.711 0\n"
    "1\n"
    "triple 3 clear 0 12 air clear 0 12 air clear 0\n";

// A street of twelve boxes of 30 x 20 x 10 ft, 10 ft apart along y, each
// with an overhang on its south face: 84 elements, 168 surfaces.
std::vector<zrad_test::ElementSpec> street() {
    std::vector<zrad_test::ElementSpec> all;
    for (int b = 0; b < 12; ++b) {
        const zrad_test::Vec3 shift{0, 30.0 * b, 0};
        for (auto w : zrad_test::box(30, 20, 10)) {
            w.origin = w.origin + shift;
            all.push_back(w);
        }
        zrad_test::ElementSpec overhang;
        overhang.kind = 0;
        overhang.origin = zrad_test::Vec3{30, -2, 10} + shift;
        overhang.e1 = {1, 0, 0};
        overhang.e2 = {0, 1, 0};
        overhang.a = 3;
        overhang.b = 24;
        overhang.frontZone = overhang.backZone = 0;
        all.push_back(overhang);
    }
    return all;
}

}  // namespace

int main() {
    const zpix::ZoneOptics zone = fullZone();
    bench::run("radiation tensors, 27 surfaces", [&] {
        zpix::ZoneTensors t;
        zpix::computeTensors(zone, t);
        volatile double sink = t.T(0, 5);
        (void)sink;
    });

    namespace win = zc::window;
    win::WinLib lib;
    lib.model = win::chainModel();
    win::readWindowLibrary(lib, kLibrary, "bench");
    win::XQVWDW_WDSPC(lib, 1, 1, 4.0, 3.0, zc::kPi / 2);
    // Films in Btu/(h ft2 F) times the area, air at 20 and 68 F.
    const double area = 12.0, hOut = 4.0 * area, hIn = 1.4 * area;
    {
        zrad::Model model = zrad::buildModel(zrad_test::makeDat7(street(), 12), -502);
        zrad::ShadingDefinitions none;
        win::WinLib noWindows;
        zrad::HourContext ctx;
        ctx.model = &model;
        ctx.windows = &noWindows;
        ctx.shading = &none;
        zrad::DayResults day(model);
        zrad::SunPosition sun;
        sun.cosZenith = 0.5;
        sun.south = 0.7;
        sun.east = std::sqrt(1 - 0.25 - 0.49);
        bench::run("sunlit areas of one hour, 168 surfaces", [&] {
            zrad::SOLEXP(ctx, 12, sun, day);
            volatile double sink = day.sunlit[0][11];
            (void)sink;
        });
    }
    bench::run("window layer solution, triple glazing", [&] {
        win::XQVWDW_HOUR1(lib, 1, 0.7, 150.0);
        auto t = win::solveWindowSteady(lib, 1, hOut, hIn, hOut * 20.0, hIn * 68.0);
        volatile double sink = t.inner;
        (void)sink;
    });
    return 0;
}
