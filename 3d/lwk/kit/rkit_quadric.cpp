// Quadric primitives made as meshes: the closed cylinder.
#include "internal/rkit_state.h"

#include <cmath>
#include <vector>

using rkit::state;
using rkit::status;

namespace {

constexpr int SEGMENTS = 48;

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool unit(double* v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 0))
        return false;
    for (int i = 0; i < 3; i++)
        v[i] /= l;
    return true;
}

} // namespace

LiPrimitive LiPrimitiveCreateCylinder(const double base[3], const double top[3], double radius)
{
    if (!rkit::ready("LiPrimitiveCreateCylinder"))
        return 0;
    double a[3] = {top[0] - base[0], top[1] - base[1], top[2] - base[2]};
    if (!(radius > 0) || !unit(a)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // u, v: the base circle's axes, turning counter-clockwise about a.
    const double ref[3] = {std::fabs(a[0]) < 0.9 ? 1.0 : 0.0, std::fabs(a[0]) < 0.9 ? 0.0 : 1.0, 0};
    double v[3], u[3];
    cross(a, ref, v);
    unit(v);
    cross(v, a, u);
    std::vector<double> pos, nor;
    auto add = [&](const double* c, double ang, const double* n) {
        const double cs = std::cos(ang), sn = std::sin(ang);
        for (int k = 0; k < 3; k++) {
            pos.push_back(c[k] + radius * (cs * u[k] + sn * v[k]));
            nor.push_back(n ? n[k] : cs * u[k] + sn * v[k]);
        }
    };
    const double down[3] = {-a[0], -a[1], -a[2]};
    for (int i = 0; i < SEGMENTS; i++) {
        const double ang = 2 * std::acos(-1.0) * i / SEGMENTS;
        add(base, ang, nullptr); // side, bottom: 2i
        add(top, ang, nullptr);  // side, top: 2i + 1
    }
    for (int i = 0; i < SEGMENTS; i++)
        add(top, 2 * std::acos(-1.0) * i / SEGMENTS, a); // top cap: 2N + i
    for (int i = 0; i < SEGMENTS; i++)
        add(base, 2 * std::acos(-1.0) * i / SEGMENTS, down); // bottom cap: 3N + i
    std::vector<uint32_t> counts, idx;
    const uint32_t n = SEGMENTS;
    for (uint32_t i = 0; i < n; i++) {
        const uint32_t j = (i + 1) % n;
        idx.insert(idx.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
        counts.push_back(4);
    }
    for (uint32_t i = 0; i < n; i++)
        idx.push_back(2 * n + i);
    counts.push_back(n);
    for (uint32_t i = 0; i < n; i++)
        idx.push_back(3 * n + (n - i) % n);
    counts.push_back(n);
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    _data rec[2]{};
    rec[0].type = rec[1].type = LI_DATA_TRIPLES;
    rec[0].value.p = pos.data();
    rec[1].value.p = nor.data();
    return LiPrimitiveCreateMesh(int32_t(counts.size()), nullptr, counts.data(), idx.data(), 2, tokens, rec);
}
