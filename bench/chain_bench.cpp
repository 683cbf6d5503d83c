// Benchmarks of the calculation kernels that run most often: the radiation
// tensors of a full zone (once per zone and run) and the window layer
// solution (once per window and hour step of the simulation). Run by hand:
//   build/release/bench/chain_bench
#include <cmath>
#include <string>

#include "bench/bench_main.h"
#include "calc/chain/zpix/lumfac.h"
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
    win::XQVWDW_WDSPC(lib, 1, 1, 4.0, 3.0, M_PI / 2);
    // Films in Btu/(h ft2 F) times the area, air at 20 and 68 F.
    const double area = 12.0, hOut = 4.0 * area, hIn = 1.4 * area;
    bench::run("window layer solution, triple glazing", [&] {
        win::XQVWDW_HOUR1(lib, 1, 0.7, 150.0);
        auto t = win::solveWindowSteady(lib, 1, hOut, hIn, hOut * 20.0, hIn * 68.0);
        volatile double sink = t.inner;
        (void)sink;
    });
    return 0;
}
