// Functional surfaces: classes of callbacks, surface primitives evaluated through them, and
// their trimming by loops of face edges.
#include "internal/rkit_state.h"
#include "internal/rkit_surface.h"

#include <cmath>
#include <cstring>

using rkit::state;
using rkit::status;

namespace {

// Steps of t along a face edge.
constexpr int EDGE_STEPS = 64;

// A null stays null, so the result can be tested as a callback's presence. F must match the
// callback's number, as nothing checks it.
template <class F> F as(LiFunction f) { return reinterpret_cast<F>(f); }

// Surface and curve classes share one table, and the curves flag is what tells them apart. A null
// name is stored as an empty one.
LiHandle create_class(const char* call, const char* name, bool curves)
{
    if (!rkit::ready(call))
        return 0;
    rkit::SurfaceClass c;
    c.name = name ? name : "";
    c.curves = curves;
    status(LI_STATUS_OK);
    return state().surface_classes.add(std::move(c));
}

LiStatus set_callback(const char* call, LiHandle h, bool curves, int32_t number, LiFunction f)
{
    if (!rkit::ready(call))
        return state().last;
    rkit::SurfaceClass* c = state().surface_classes.find(h);
    // A curve class handed to the surface call, or the reverse, is refused like an unknown handle.
    if (!c || c->curves != curves)
        return status(LI_STATUS_BAD_HANDLE);
    if (number < 0 || number > 7)
        return status(LI_STATUS_BAD_ARGUMENT);
    // Null clears the slot. Surfaces and edges copy the callbacks when they are created, so a
    // change reaches only those made afterwards.
    c->callbacks[number] = f;
    return status(LI_STATUS_OK);
}

// The loops of face edges as the surface's trimming loops: loops with fewer than 3 points
// trim nothing.
void trim_by_edges(rkit::Surface& s)
{
    std::vector<std::vector<double>> loops;
    for (const std::vector<LiHandle>& l : s.face_loops) {
        std::vector<double> pts;
        for (LiHandle h : l) {
            const rkit::FaceEdge* e = state().face_edges.find(h);
            // An edge whose handle no longer resolves, or that has no point function, is skipped;
            // its neighbours are then joined by a straight line.
            const auto point = e ? as<LiCurvePoint>(e->callbacks[LI_CURVE_POINT]) : nullptr;
            if (!point)
                continue;
            // The last point of an edge is the next one's first.
            for (int k = 0; k < EDGE_STEPS; k++) {
                double uv[2] = {0, 0};
                // With t from 0 to 1 the samples are 0, 1/64 and so on up to 63/64; t1 itself
                // isn't sampled. t0 may exceed t1, and the edge then runs backwards.
                point(e->data, e->t0 + (e->t1 - e->t0) * k / EDGE_STEPS, uv);
                // Points with an infinite or NaN coordinate are left out, the rest of the edge is
                // kept.
                if (std::isfinite(uv[0]) && std::isfinite(uv[1]))
                    pts.insert(pts.end(), {uv[0], uv[1]});
            }
        }
        // Two numbers per point, so 6 numbers are the 3 points needed to enclose an area.
        if (pts.size() >= 6)
            loops.push_back(std::move(pts));
    }
    // The trimming is replaced as a whole, so nothing of an earlier evaluation remains.
    s.loops = std::move(loops);
}

} // namespace

namespace rkit {

// Runs when the last shared pointer to the Function goes. The data is the copy callback's result,
// or the caller's own pointer if the class had none, and destroy receives it in either case.
Function::~Function()
{
    if (const auto destroy = as<LiSurfaceDestroy>(callbacks[LI_SURFACE_DESTROY]))
        destroy(data);
}

// Gives a point and its normal by the best means the class offers: first derivatives, then a
// normal callback, then differences of points. The computed normals are plain cross products of
// the u and v derivatives and aren't scaled to length 1.
void function_point(const Surface& s, double u, double v, double* point, double* normal)
{
    const Function& f = *s.function;
    double uv[2] = {u, v};
    if (const auto derivs = as<LiSurfaceDerivs1>(f.callbacks[LI_SURFACE_DERIVS1])) {
        double du[3] = {}, dv[3] = {};
        derivs(f.data, uv, point, du, dv);
        normal[0] = du[1] * dv[2] - du[2] * dv[1];
        normal[1] = du[2] * dv[0] - du[0] * dv[2];
        normal[2] = du[0] * dv[1] - du[1] * dv[0];
        return;
    }
    // Called without a test: LiPrimitiveCreateSurface refuses a class that has neither a point nor
    // a derivatives function.
    as<LiSurfacePoint>(f.callbacks[LI_SURFACE_POINT])(f.data, uv, point);
    if (const auto n = as<LiSurfaceNormal>(f.callbacks[LI_SURFACE_NORMAL])) {
        n(f.data, uv, normal);
        return;
    }
    // Differences of points a small share of the ranges apart, inward.
    const double hu = 1e-6 * (s.range[1] - s.range[0]), hv = 1e-6 * (s.range[3] - s.range[2]);
    // At the upper end the step turns back so as not to leave the range. With u from 0 to 2 the
    // step is 0.000002, and at u = 2 the second point is taken at 1.999998.
    double a[2] = {u + (u + hu > s.range[1] ? -hu : hu), v}, b[2] = {u, v + (v + hv > s.range[3] ? -hv : hv)};
    double pa[3], pb[3];
    as<LiSurfacePoint>(f.callbacks[LI_SURFACE_POINT])(f.data, a, pa);
    as<LiSurfacePoint>(f.callbacks[LI_SURFACE_POINT])(f.data, b, pb);
    double du[3], dv[3];
    // Dividing by the signed step keeps the derivative's direction when the step was turned back;
    // otherwise the normal would flip along the upper edges.
    for (int c = 0; c < 3; c++)
        du[c] = (pa[c] - point[c]) / (a[0] - u), dv[c] = (pb[c] - point[c]) / (b[1] - v);
    normal[0] = du[1] * dv[2] - du[2] * dv[1];
    normal[1] = du[2] * dv[0] - du[0] * dv[2];
    normal[2] = du[0] * dv[1] - du[1] * dv[0];
}

} // namespace rkit

LiSurfaceClass LiSurfaceClassCreate(const char* name) { return create_class("LiSurfaceClassCreate", name, false); }

LiStatus LiSurfaceClassSetCallBack(LiSurfaceClass surface_class, int32_t number, LiFunction callback)
{
    return set_callback("LiSurfaceClassSetCallBack", surface_class, false, number, callback);
}

LiSurfaceCurveClass LiSurfaceCurveClassCreate(const char* name)
{
    return create_class("LiSurfaceCurveClassCreate", name, true);
}

LiStatus LiSurfaceCurveClassSetCallBack(LiSurfaceCurveClass curve_class, int32_t number, LiFunction callback)
{
    return set_callback("LiSurfaceCurveClassSetCallBack", curve_class, true, number, callback);
}

LiPrimitive LiPrimitiveCreateSurface(LiSurfaceClass surface_class, void* data)
{
    if (!rkit::ready("LiPrimitiveCreateSurface"))
        return 0;
    const rkit::SurfaceClass* c = state().surface_classes.find(surface_class);
    if (!c || c->curves) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    // Bound is needed for the range, and point or derivatives for function_point to evaluate
    // anything.
    const auto bound = as<LiSurfaceBound>(c->callbacks[LI_SURFACE_BOUND]);
    if (!bound || (!c->callbacks[LI_SURFACE_POINT] && !c->callbacks[LI_SURFACE_DERIVS1])) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    double range[4] = {0, 0, 0, 0}, other[4] = {0, 0, 0, 0};
    bound(data, range, other);
    // Written as !(a > b) so that NaN is refused along with empty and reversed ranges; the finite
    // tests turn away unbounded ones.
    if (!(range[1] > range[0]) || !(range[3] > range[2]) || !std::isfinite(range[1] - range[0]) ||
        !std::isfinite(range[3] - range[2])) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    auto f = std::make_shared<rkit::Function>();
    // The surface keeps its own set of callbacks, so later changes to the class don't affect it.
    std::memcpy(f->callbacks, c->callbacks, sizeof f->callbacks);
    const auto copy = as<LiSurfaceCopy>(c->callbacks[LI_SURFACE_COPY]);
    // The copy is made only after all checks have passed, so a refused call leaves none behind.
    // Without a copy callback the caller's data must live as long as the surface.
    f->data = copy ? copy(data) : data;
    rkit::Surface s;
    s.kind = rkit::SURFACE_FUNCTION;
    std::memcpy(s.range, range, sizeof s.range);
    s.function = std::move(f);
    return rkit::create_surface(std::move(s));
}

LiFaceEdge LiFaceEdgeCreate(LiSurfaceCurveClass curve_class, void* data, double t0, double t1)
{
    if (!rkit::ready("LiFaceEdgeCreate"))
        return 0;
    const rkit::SurfaceClass* c = state().surface_classes.find(curve_class);
    if (!c || !c->curves) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    if (!c->callbacks[LI_CURVE_POINT] || !std::isfinite(t0) || !std::isfinite(t1)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::FaceEdge e;
    std::memcpy(e.callbacks, c->callbacks, sizeof e.callbacks);
    // The pointer is stored as it is, without a copy, and must stay valid while loops with this
    // edge are evaluated.
    e.data = data, e.t0 = t0, e.t1 = t1;
    status(LI_STATUS_OK);
    return state().face_edges.add(std::move(e));
}

LiFaceLoop LiPrimitiveAddFaceLoop(LiPrimitive surface)
{
    if (!rkit::ready("LiPrimitiveAddFaceLoop"))
        return 0;
    rkit::Primitive* p = state().primitives.find(surface);
    if (!p) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    if (p->rare->surface->kind != rkit::SURFACE_FUNCTION) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // The new loop is empty and trims nothing until enough edges have been added.
    p->rare.edit().surface.edit().face_loops.emplace_back();
    status(LI_STATUS_OK);
    // The handle remembers the loop by its position in face_loops, so loops mustn't be removed
    // from the list or reordered.
    return state().face_loops.add(rkit::FaceLoop{surface, p->rare->surface->face_loops.size() - 1});
}

LiStatus LiFaceLoopAddFaceEdge(LiFaceLoop loop, LiFaceEdge edge)
{
    if (!rkit::ready("LiFaceLoopAddFaceEdge"))
        return state().last;
    const rkit::FaceLoop* l = state().face_loops.find(loop);
    rkit::Primitive* p = l ? state().primitives.find(l->primitive) : nullptr;
    // Also covers a loop whose primitive has since been destroyed: its handle no longer resolves.
    if (!p || !state().face_edges.find(edge) || p->rare->surface->kind != rkit::SURFACE_FUNCTION ||
        l->index >= p->rare->surface->face_loops.size())
        return status(LI_STATUS_BAD_HANDLE);
    p->rare.edit().surface.edit().face_loops[l->index].push_back(edge);
    // All loops of the surface are evaluated again for each edge added: building one loop of 3
    // edges takes 64 + 128 + 192 = 384 point calls. Later changes to an edge's data aren't seen
    // until another edge is added.
    trim_by_edges(p->rare.edit().surface.edit());
    state().epoch++;
    return status(LI_STATUS_OK);
}
