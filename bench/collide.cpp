// Cost of the swept polygon test for pairs of 4, 8 and 32 vertices: touching and overlapping pairs
// (every axis is tried) and pairs that one axis separates early.
#include "physics/collide.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Regular polygon on a circle of radius r. The half-step offset puts a flat side across the +x
// axis: for n = 4 the vertices lie at 45, 135, 225 and 315 degrees.
std::vector<Vec2> ring(int n, float r) {
    std::vector<Vec2> v;
    for (int k = 0; k < n; ++k) {
        float a = float(M_PI) * float(2 * k + 1) / float(n);
        v.push_back(Vec2(r * std::cos(a), r * std::sin(a)));
    }
    return v;
}

void run(benchmark::State& state, float gap) {
    const int n = int(state.range(0));
    const std::vector<Vec2> a = ring(n, 10);
    const std::vector<Vec2> b = ring(n, 10);
    const Mat22 rot_a = Mat22::from_angle(0.3f);
    const Mat22 rot_b = Mat22::from_angle(-0.2f);
    // Distance from centre to side: about 7.07 for 4 vertices, 9.95 for 32. Twice this plus gap is
    // a's x position, so with 4 vertices a gap of -1 gives 13.14 and one of 30 gives 44.14.
    const float apothem = 10 * std::cos(float(M_PI) / float(n));
    const Vec2 pos_a(2 * apothem + gap, 1), vel_a(-30, 2), pos_b, vel_b(5, 0);
    int hits = 0;
    for (auto _ : state) {
        Vec2 normal;
        // Set afresh on each pass, so that whatever one call writes here can't change the work of
        // the next.
        float time = 0.02f;
        hits += collide_polygons(a.data(), n, pos_a, vel_a, rot_a, b.data(), n, pos_b, vel_b, rot_b, normal,
                                 time);
        benchmark::DoNotOptimize(normal);
        benchmark::DoNotOptimize(time);
    }
    state.counters["hit"] = hits > 0 ? 1 : 0;
}

void BM_CollideOverlapping(benchmark::State& state) {
    run(state, -1.0f);
}
void BM_CollideSeparated(benchmark::State& state) {
    run(state, 30.0f);
}

} // namespace

BENCHMARK(BM_CollideOverlapping)->Arg(4)->Arg(8)->Arg(32);
BENCHMARK(BM_CollideSeparated)->Arg(4)->Arg(8)->Arg(32);

BENCHMARK_MAIN();
