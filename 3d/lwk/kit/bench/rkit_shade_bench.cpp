// Shading of 1,000,000 recorded hits through the shader tables (a "plastic" material, its
// arguments taken once) against Blinn-Phong written out on the same hits. Both results are
// checked against each other, within one level of 255.
#include <benchmark/benchmark.h>

#include "rkit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Both benchmarks shade one shared set of random unit vectors from hits() and write three doubles
// a hit into a buffer of their own. reference() runs blinn_phong over the same set once and keeps
// its result as 8-bit levels. Each benchmark fetches both before its timed loop, so making them is
// not measured, and agrees() looks at what the last iteration left in the buffer.
constexpr int64_t N = 1000000;
const double colour[3] = {0.8, 0.45, 0.2};
constexpr double ka = 0.05, kd = 0.65, ks = 0.3, e = 24;

struct Hits {
    std::vector<double> n, v, l;
    Hits() : n(3 * N), v(3 * N), l(3 * N)
    {
        // The fixed seed repeats the same hits in every run of one build.
        std::mt19937 r(1);
        std::normal_distribution<double> g;
        for (std::vector<double>* a : {&n, &v, &l})
            for (int64_t i = 0; i < N; i++) {
                double* p = &(*a)[size_t(3 * i)];
                for (int k = 0; k < 3; k++)
                    p[k] = g(r);
                // Three normal draws scaled to length 1 point evenly in all directions, so about
                // half the hits face away from the light.
                const double s = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                for (int k = 0; k < 3; k++)
                    p[k] /= s;
            }
    }
};

const Hits& hits()
{
    static const Hits h;
    return h;
}

void blinn_phong(const Hits& h, double* out)
{
    for (int64_t i = 0; i < N; i++) {
        const double* n = &h.n[size_t(3 * i)];
        const double* v = &h.v[size_t(3 * i)];
        const double* l = &h.l[size_t(3 * i)];
        const double nl = std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
        const double hx = l[0] + v[0], hy = l[1] + v[1], hz = l[2] + v[2];
        const double hn = std::sqrt(hx * hx + hy * hy + hz * hz);
        // The half vector is zero when l = -v; the test avoids 0 / 0.
        const double nh = hn > 0 ? std::max(0.0, (n[0] * hx + n[1] * hy + n[2] * hz) / hn) : 0;
        // A surface turned from the light gets no highlight, even where nh is positive.
        const double s = nl > 0 ? ks * std::pow(nh, e) : 0;
        // The highlight is added without the colour. With n = v = l the first channel is 0.8 *
        // (0.05 + 0.65) + 0.3 = 0.86, which level() turns into 219.
        for (int k = 0; k < 3; k++)
            out[3 * i + k] = colour[k] * (ka + kd * nl) + s;
    }
}

// Clamping comes before the cast, as converting a double outside the range of uint8_t is
// undefined.
uint8_t level(double x) { return uint8_t(std::clamp(std::round(x * 255), 0.0, 255.0)); }

// The reference image of levels, made once by the written-out formula.
const std::vector<uint8_t>& reference()
{
    static const std::vector<uint8_t> r = [] {
        std::vector<double> out(size_t(3 * N));
        blinn_phong(hits(), out.data());
        std::vector<uint8_t> b(out.size());
        for (size_t i = 0; i < out.size(); i++)
            b[i] = level(out[i]);
        return b;
    }();
    return r;
}

bool agrees(const std::vector<double>& out)
{
    // `out` may hold at most 3 * N values, since its size bounds the reads of the reference.
    const std::vector<uint8_t>& r = reference();
    for (size_t i = 0; i < out.size(); i++)
        if (std::abs(int(level(out[i])) - int(r[i])) > 1)
            return false;
    return true;
}

_data real(double x)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = x;
    return d;
}

void Tables(benchmark::State& s)
{
    const Hits& h = hits();
    reference();
    // The library may call this function several times, so each call sets the kit up anew and ends
    // it with LiTerminate.
    LiInitialise();
    const LiMaterial m = LiMaterialCreate();
    const LiShader c = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    _data d{};
    d.type = LI_DATA_COLOUR;
    for (int k = 0; k < 3; k++)
        d.value.v[k] = colour[k];
    LiShaderSetArg(c, "colour", &d);
    const LiShader p = LiShaderCreate(LI_SHADER_REFLECTANCE, "plastic");
    const std::pair<const char*, double> args[] = {
        {"ambient factor", ka}, {"diffuse factor", kd}, {"specular factor", ks}, {"specular exponent", e}};
    // These are the constants blinn_phong uses, so a change to one reaches both sides.
    for (const auto& [name, x] : args) {
        const _data v = real(x);
        LiShaderSetArg(p, name, &v);
    }
    LiMaterialSetShader(m, c);
    LiMaterialSetShader(m, p);
    std::vector<double> out(size_t(3 * N));
    for (auto _ : s) {
        if (rkit_shade(m, LI_EXECUTE_HIGHLIGHT, N, h.n.data(), h.v.data(), h.l.data(), out.data()) != LI_STATUS_OK) {
            // SkipWithError does not leave the loop by itself; the break does, and LiTerminate is
            // still reached.
            s.SkipWithError("the shading failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (!agrees(out))
        s.SkipWithError("the tables' shading is not Blinn-Phong");
    LiTerminate();
    s.SetItemsProcessed(s.iterations() * N);
}

void HardCoded(benchmark::State& s)
{
    const Hits& h = hits();
    reference();
    std::vector<double> out(size_t(3 * N));
    for (auto _ : s) {
        blinn_phong(h, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    if (!agrees(out))
        s.SkipWithError("the written-out formula disagrees with itself");
    s.SetItemsProcessed(s.iterations() * N);
}

}  // namespace

BENCHMARK(Tables)->Name("kit/shade-1m/tables")->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(HardCoded)->Name("kit/shade-1m/hard_coded")->Unit(benchmark::kMillisecond)->Repetitions(3);
