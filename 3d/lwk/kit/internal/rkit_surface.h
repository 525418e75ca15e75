// Exact surfaces of primitives: their evaluation, tessellation and trimming test.
#pragma once

#include "rkit_state.h"

#include <cstdint>
#include <vector>

namespace rkit __attribute__((visibility("hidden"))) {

// The chordal tolerance of tessellations: this share of the diagonal of the scene's box (of the
// primitive's own box while it is in no scene); quadrics, whose grids cost little, a fifth of it,
// so that their silhouettes hold within a small part of a pixel.
constexpr double chord_share = 1e-4, quadric_share = 2e-5;
// The share for a surface.
inline double share_of(const Surface& s)
{
    return s.kind == SURFACE_BSPLINE || s.kind == SURFACE_FUNCTION ? chord_share : quadric_share;
}

// The point and unit normal (the u tangent crossed with the v one) of s at (u, v).
void surface_point(const Surface& s, double u, double v, double* point, double* normal);
// Gives p the tessellation of its surface within tol: the positions, exact normals and (u, v) of
// a grid of its parameters (also its texture coordinates), cut into triangles facing the normal.
// False when the surface is degenerate or tol is not above 0; p then keeps what it had.
bool tessellate(Primitive& p, double tol);
// The point of p's tessellation at (u, v) of its surface, on the triangle that holds it.
void mesh_point(const Primitive& p, double u, double v, double* point);
// The point and the (not unit) normal of a functional surface at (u, v) by its callbacks.
void function_point(const Surface& s, double u, double v, double* point, double* normal);
// The largest radius of s about its box centre, for tolerances: 0 for no surface.
double surface_size(const Surface& s);
// Tessellates every surface primitive of the current list again when the scene's tolerance has
// moved by more than half or twice; the epoch moves on when any is remade.
void refine_surfaces();
// The diagonal of the current list's box (0 for an empty list).
double scene_diagonal();
// Creates a surface primitive of s, tessellated within its own size; 0 (status set) when s
// cannot be.
LiPrimitive create_surface(Surface&& s);
// The surface of a live primitive of that kind, or null (status set).
Surface* surface_of(LiPrimitive primitive, int32_t kind);
// Tessellates a changed surface again at its tolerance; the epoch moves on.
LiStatus surface_changed(LiPrimitive primitive);

// The even-odd test of trimming loops in (u, v): the loops' edges in bands of v.
struct TrimTest {
    std::vector<double> edges; // u0, v0, u1, v1 an edge
    double vmin = 0, vmax = 0, band_height = 1;
    std::vector<std::vector<uint32_t>> bands;
    void build(const std::vector<std::vector<double>>& loops);
    bool inside(double u, double v) const;
};

} // namespace rkit
