// Shared by the hidden-line tests and benchmark: a program driver that keeps the lines it is
// sent, box and cylinder meshes, the parallel view's own projection, and the plain sampler that
// tests each pixel of an edge with one rtcOccluded1 on an Embree scene of the same triangles.
#pragma once

#include "rkit.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lines {

using V3 = std::array<double, 3>;

struct Line {
    LiPrimitive primitive;
    double a[4], b[4];
};
struct Sent {
    std::vector<std::string> calls;
    std::vector<Line> lines;
    LiPrimitive current = 0;
};
inline Sent*& sent()
{
    static Sent* s = nullptr;
    return s;
}

inline LiStatus on_display_begin(LiDriver)
{
    sent()->calls.push_back("display_begin");
    return LI_STATUS_OK;
}
inline LiStatus on_display_end(LiDriver)
{
    sent()->calls.push_back("display_end");
    return LI_STATUS_OK;
}
inline LiStatus on_image_type(int32_t t)
{
    sent()->calls.push_back("image_type " + std::to_string(t));
    return LI_STATUS_OK;
}
inline LiStatus on_image_begin(int32_t, int32_t, int32_t, int32_t)
{
    sent()->calls.push_back("image_begin");
    return LI_STATUS_OK;
}
inline LiStatus on_image_end(void)
{
    sent()->calls.push_back("image_end");
    return LI_STATUS_OK;
}
inline LiStatus on_geometry(LiPrimitive p)
{
    sent()->calls.push_back("prim_geometry");
    sent()->current = p;
    return LI_STATUS_OK;
}
inline LiStatus on_line(const double a[4], const double b[4])
{
    Line l{sent()->current, {a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}};
    sent()->lines.push_back(l);
    return LI_STATUS_OK;
}
inline LiStatus line_parts(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    static const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(on_display_begin)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(on_display_end)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(on_image_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(on_image_begin)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(on_image_end)},
        {LI_CALLBACK_PRIM_GEOMETRY, reinterpret_cast<LiFunction>(on_geometry)},
        {LI_CALLBACK_LINE4, reinterpret_cast<LiFunction>(on_line)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
inline int lines_entry(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "lines";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(line_parts);
    return 0;
}

inline _data triples(const double* p)
{
    _data d{};
    d.type = LI_DATA_TRIPLES;
    d.value.p = const_cast<double*>(p);
    return d;
}

// A mesh of quadrilateral or other faces, given as index lists into points.
inline LiPrimitive mesh(const std::vector<V3>& points, const std::vector<std::vector<uint32_t>>& faces,
                        const std::vector<V3>* normals = nullptr)
{
    std::vector<uint32_t> counts, idx;
    for (const auto& f : faces) {
        counts.push_back(uint32_t(f.size()));
        idx.insert(idx.end(), f.begin(), f.end());
    }
    const int32_t tokens[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
    const _data rec[2] = {triples(points[0].data()), triples(normals ? (*normals)[0].data() : nullptr)};
    return LiPrimitiveCreateMesh(int32_t(faces.size()), nullptr, counts.data(), idx.data(), normals ? 2 : 1, tokens, rec);
}

// The box's corners: bit 0 x, bit 1 y, bit 2 z at the high side.
inline std::vector<V3> box_corners(const V3& lo, const V3& hi)
{
    std::vector<V3> c(8);
    for (int i = 0; i < 8; i++)
        c[size_t(i)] = {i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
    return c;
}
// Its six faces turning counter-clockwise seen from outside.
inline const std::vector<std::vector<uint32_t>>& box_faces()
{
    static const std::vector<std::vector<uint32_t>> f = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    return f;
}
// Its twelve edges as corner pairs, and the two faces (of box_faces) along each.
inline const std::vector<std::array<int, 4>>& box_edges()
{
    static const std::vector<std::array<int, 4>> e = {
        {0, 1, 0, 2}, {2, 3, 0, 3}, {4, 5, 1, 2}, {6, 7, 1, 3}, {0, 2, 0, 4}, {1, 3, 0, 5},
        {4, 6, 1, 4}, {5, 7, 1, 5}, {0, 4, 2, 4}, {1, 5, 2, 5}, {2, 6, 3, 4}, {3, 7, 3, 5}};
    return e;
}
inline const V3& box_normal(int face)
{
    static const V3 n[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    return n[face];
}
inline LiPrimitive box_mesh(const V3& lo, const V3& hi) { return mesh(box_corners(lo, hi), box_faces()); }

// A cylinder of n sides about the z axis from z0 to z1, with its two caps, smooth normals on
// its side.
inline LiPrimitive cylinder_mesh(double radius, double z0, double z1, int n)
{
    const double pi = std::acos(-1.0);
    std::vector<V3> p, nor;
    for (int i = 0; i < n; i++) {
        const double a = 2 * pi * i / n, c = std::cos(a), s = std::sin(a);
        p.push_back({radius * c, radius * s, z0});
        p.push_back({radius * c, radius * s, z1});
        nor.push_back({c, s, 0});
        nor.push_back({c, s, 0});
    }
    std::vector<std::vector<uint32_t>> faces;
    std::vector<uint32_t> bottom, top;
    for (int i = 0; i < n; i++) {
        const uint32_t a = uint32_t(2 * i), b = uint32_t(2 * ((i + 1) % n));
        faces.push_back({a, b, b + 1, a + 1});
        top.push_back(uint32_t(2 * i + 1));
        bottom.push_back(uint32_t(2 * (n - 1 - i)));
    }
    faces.push_back(top);
    faces.push_back(bottom);
    return mesh(p, faces, &nor);
}

// The parallel view's own frame, from its eye, target and up.
struct View {
    V3 eye, f, r, u;
    double scale;
    int32_t width, height;
};
inline V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V3 unit(V3 v)
{
    const double l = std::sqrt(dot(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}
inline View parallel_view(const V3& eye, const V3& target, const V3& up, double extent, int32_t w, int32_t h)
{
    View v{eye, unit({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]}), {}, {}, 0, w, h};
    v.r = unit(cross(v.f, up));
    v.u = cross(v.r, v.f);
    v.scale = extent / std::min(w, h);
    LiViewSetPinhole(0, eye.data(), target.data(), up.data(), LI_VIEW_PARALLEL, extent);
    LiViewSetResolution(0, w, h, 1.0);
    return v;
}
// A point's place in pixels, from the top left corner.
inline std::array<double, 2> pixel(const View& v, const V3& p)
{
    const V3 rel{p[0] - v.eye[0], p[1] - v.eye[1], p[2] - v.eye[2]};
    return {v.width / 2.0 + dot(rel, v.r) / v.scale, v.height / 2.0 - dot(rel, v.u) / v.scale};
}
// The scene point of a sent end: normalised image place and depth.
inline V3 scene_point(const View& v, const double* e)
{
    const double sx = (e[0] / e[3] * v.width - v.width / 2.0) * v.scale;
    const double sy = (v.height / 2.0 - e[1] / e[3] * v.height) * v.scale;
    V3 p;
    for (int i = 0; i < 3; i++)
        p[size_t(i)] = v.eye[size_t(i)] + v.f[size_t(i)] * e[2] + v.r[size_t(i)] * sx + v.u[size_t(i)] * sy;
    return p;
}
inline double pixel_length(const View& v, const V3& a, const V3& b)
{
    const auto p = pixel(v, a), q = pixel(v, b);
    return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// An Embree scene of triangles given as corner triples.
inline RTCScene embree_scene(RTCDevice device, const std::vector<V3>& corners)
{
    RTCScene s = rtcNewScene(device);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    const size_t n = corners.size();
    float* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, n));
    uint32_t* t = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n / 3));
    for (size_t i = 0; i < n; i++) {
        for (int c = 0; c < 3; c++)
            v[3 * i + size_t(c)] = float(corners[i][size_t(c)]);
        t[i] = uint32_t(i);
    }
    rtcCommitGeometry(g);
    rtcAttachGeometry(s, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(s);
    return s;
}

// The pixels of the edge a to b that a ray towards the eye leaves unhidden: one ray at the
// middle of each pixel-long piece. bias is the ray's start off the edge.
inline double sampled_visible_pixels(RTCScene scene, const View& v, const V3& a, const V3& b, double bias,
                                     double near_depth)
{
    const double length = pixel_length(v, a, b);
    const int n = std::max(1, int(std::ceil(length)));
    int seen = 0;
    for (int i = 0; i < n; i++) {
        const double t = (i + 0.5) / n;
        const V3 p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
        const double depth = dot({p[0] - v.eye[0], p[1] - v.eye[1], p[2] - v.eye[2]}, v.f);
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRay r{};
        r.org_x = float(p[0]), r.org_y = float(p[1]), r.org_z = float(p[2]);
        r.dir_x = float(-v.f[0]), r.dir_y = float(-v.f[1]), r.dir_z = float(-v.f[2]);
        r.tnear = float(bias);
        r.tfar = float(std::max(depth - near_depth, bias));
        r.mask = 0xFFFFFFFF;
        rtcOccluded1(scene, &ctx, &r);
        if (r.tfar >= 0)
            seen++;
    }
    return length * seen / n;
}

// The sent pixel length along each candidate edge (a line lies on an edge when both its ends
// are within tol of it in the scene); lines on no edge are counted in *stray.
inline std::vector<double> sent_per_edge(const View& v, const std::vector<Line>& sent_lines,
                                         const std::vector<std::array<V3, 2>>& edges, double tol, int* stray)
{
    std::vector<double> out(edges.size(), 0);
    auto off = [](const V3& p, const std::array<V3, 2>& e) {
        const V3 d{e[1][0] - e[0][0], e[1][1] - e[0][1], e[1][2] - e[0][2]};
        const V3 w{p[0] - e[0][0], p[1] - e[0][1], p[2] - e[0][2]};
        const double t = std::clamp(dot(w, d) / dot(d, d), 0.0, 1.0);
        const V3 q{e[0][0] + t * d[0] - p[0], e[0][1] + t * d[1] - p[1], e[0][2] + t * d[2] - p[2]};
        return std::sqrt(dot(q, q));
    };
    *stray = 0;
    for (const Line& l : sent_lines) {
        const V3 a = scene_point(v, l.a), b = scene_point(v, l.b);
        bool found = false;
        for (size_t i = 0; i < edges.size() && !found; i++)
            if (off(a, edges[i]) < tol && off(b, edges[i]) < tol) {
                out[i] += pixel_length(v, a, b);
                found = true;
            }
        if (!found)
            ++*stray;
    }
    return out;
}

} // namespace lines
