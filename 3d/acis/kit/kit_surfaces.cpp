/*
 * Builds, reads, reparametrises and frees spline surfaces held in bs3_surf_def, a geometry handle
 * plus a lent flag. Surfaces made here are owned and counted, while spline::sur hands out a lent
 * one that its core keeps. The flag decides what later calls may do: reparametrising refuses a
 * lent surface, and deleting it only clears the caller's pointer. Simple queries share one null
 * check, and the array export returns pointers into per-thread buffers.
 */
#include "internal/kit_occt.h"
#include "internal/kit_spline.h"

#include <BSplCLib.hxx>
#include <GeomFill_BSplineCurves.hxx>

#include <cmath>

namespace {

outcome bad(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

// Backing store for the pointers bs3_surface_to_array hands out. The next successful export on the
// same thread overwrites it and may move it, so callers must copy what they want to keep and must
// not free it. Being thread_local, exports on different threads do not disturb each other.
thread_local std::vector<position> array_points;
thread_local std::vector<double> array_weights, array_uknots, array_vknots;

// A query of a surface: its neutral value on a null one.
template <class T, class F>
T asked(const char* where, bs3_surface s, T neutral, F&& query) {
    return kit::guarded_value<T>(where, neutral, [&]() -> T {
        // The comma operator records the error first and then yields the neutral value, so a null
        // surface never reaches the dereference below.
        if (!s) return bad(where, "no surface"), neutral;
        return query(*s->surface);
    });
}

// Periodic is tested first because it is the stronger property: a surface both closed and periodic
// gives 2, one closed only gives 1, an open one 0.
int form_of(bool closed, bool periodic) { return periodic ? 2 : closed ? 1 : 0; }

}  // namespace

bs3_surface bs3_surface_4crv(bs3_curve c0, bs3_curve c1, bs3_curve c2, bs3_curve c3) {
    return kit::guarded_value<bs3_surface>("bs3_surface_4crv", nullptr, [&]() -> bs3_surface {
        if (!c0 || !c1 || !c2 || !c3) return bad("bs3_surface_4crv", "no curve"), nullptr;
        bs3_curve c[4] = {c0, c1, c2, c3};
        // Each curve ends where the next starts.
        for (int i = 0; i < 4; ++i) {
            // The modulo pairs the last curve with the first: for i = 3 the end of c3 is measured
            // against the start of c0, so the four curves must form one loop in the order and
            // direction given.
            gp_Pnt end = c[i]->curve->EndPoint(), next = c[(i + 1) % 4]->curve->StartPoint();
            if (end.Distance(next) > resabs) return bad("bs3_surface_4crv", "corners do not meet"), nullptr;
        }
        // The bilinearly blended Coons patch: the kernel's stretch style (its own Coons style
        // blends with cubics, so four straight sides would not give the bilinear patch).
        GeomFill_BSplineCurves fill(c0->curve, c1->curve, c2->curve, c3->curve, GeomFill_StretchStyle);
        Handle(Geom_BSplineSurface) s = fill.Surface();
        if (s.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, "bs3_surface_4crv", "fill"), nullptr;
        // Tested before the allocation, so leaving here neither leaks a definition nor upsets the
        // surface count.
        if (kit::fault_point("bs3_surface_4crv.fill")) return nullptr;
        auto* d = new bs3_surf_def{s, false};
        // Balanced by the -1 in bs3_surface_delete; every owned definition has to be counted once
        // when made.
        kit::count_surfaces(1);
        return d;
    });
}

void bs3_surface_to_array(bs3_surface s, int& dimension, logical& rational_u, logical& rational_v, int& form_u,
                          int& form_v, int& pole_u, int& pole_v, int& num_u, int& num_v, position*& ctrlpts,
                          double*& weights, int& degree_u, int& num_uknots, double*& uknots, int& degree_v,
                          int& num_vknots, double*& vknots) {
    kit::guarded("bs3_surface_to_array", [&]() -> outcome {
        // On a null surface the function leaves before writing, so none of the output arguments
        // are set.
        if (!s) return bad("bs3_surface_to_array", "no surface");
        const Geom_BSplineSurface& g = *s->surface;
        dimension = 3;
        rational_u = g.IsURational();
        rational_v = g.IsVRational();
        form_u = form_of(g.IsUClosed(), g.IsUPeriodic());
        form_v = form_of(g.IsVClosed(), g.IsVPeriodic());
        pole_u = pole_v = 0;
        num_u = g.NbUPoles();
        num_v = g.NbVPoles();
        degree_u = g.UDegree();
        degree_v = g.VDegree();
        // Widened to size_t before multiplying, so the product is not formed in int.
        array_points.resize(std::size_t(num_u) * num_v);
        array_weights.resize(array_points.size());
        for (int i = 0; i < num_u; ++i)
            for (int j = 0; j < num_v; ++j) {
                // Poles are stored row by row with v running fastest, while the kernel counts from
                // 1. With num_v = 4, i = 2 and j = 1 fall at index 9, which holds Pole(3, 2).
                array_points[std::size_t(i) * num_v + j] = kit::to_position(g.Pole(i + 1, j + 1));
                array_weights[std::size_t(i) * num_v + j] = g.Weight(i + 1, j + 1);
            }
        // The exported knots are the flat sequence, each knot repeated by its multiplicity, so the
        // length has to be worked out first. A non-periodic cubic direction with knots 0 and 1,
        // both of multiplicity 4, gives 8 entries: its 4 poles + degree 3 + 1.
        TColStd_Array1OfReal ku(1, BSplCLib::KnotSequenceLength(g.UMultiplicities(), degree_u, g.IsUPeriodic()));
        TColStd_Array1OfReal kv(1, BSplCLib::KnotSequenceLength(g.VMultiplicities(), degree_v, g.IsVPeriodic()));
        g.UKnotSequence(ku);
        g.VKnotSequence(kv);
        array_uknots.assign(ku.begin(), ku.end());
        array_vknots.assign(kv.begin(), kv.end());
        num_uknots = int(array_uknots.size());
        num_vknots = int(array_vknots.size());
        // Pointers are taken only after the vectors have their final size, since a later resize
        // could move the data.
        ctrlpts = array_points.data();
        // A null weights pointer tells the caller the surface is polynomial. If only one direction
        // is rational, the full grid of weights is still given.
        weights = rational_u || rational_v ? array_weights.data() : nullptr;
        uknots = array_uknots.data();
        vknots = array_vknots.data();
        return outcome(0);
    });
}

logical bs3_surface_rational_u(bs3_surface s) {
    return asked<logical>("bs3_surface_rational_u", s, 0, [](const Geom_BSplineSurface& g) { return g.IsURational(); });
}
logical bs3_surface_rational_v(bs3_surface s) {
    return asked<logical>("bs3_surface_rational_v", s, 0, [](const Geom_BSplineSurface& g) { return g.IsVRational(); });
}
logical bs3_surface_closed_u(bs3_surface s) {
    return asked<logical>("bs3_surface_closed_u", s, 0, [](const Geom_BSplineSurface& g) { return g.IsUClosed(); });
}
logical bs3_surface_closed_v(bs3_surface s) {
    return asked<logical>("bs3_surface_closed_v", s, 0, [](const Geom_BSplineSurface& g) { return g.IsVClosed(); });
}
logical bs3_surface_periodic_u(bs3_surface s) {
    return asked<logical>("bs3_surface_periodic_u", s, 0, [](const Geom_BSplineSurface& g) { return g.IsUPeriodic(); });
}
logical bs3_surface_periodic_v(bs3_surface s) {
    return asked<logical>("bs3_surface_periodic_v", s, 0, [](const Geom_BSplineSurface& g) { return g.IsVPeriodic(); });
}
int bs3_surface_ncu(bs3_surface s) {
    return asked<int>("bs3_surface_ncu", s, 0, [](const Geom_BSplineSurface& g) { return g.NbUPoles(); });
}
int bs3_surface_ncv(bs3_surface s) {
    return asked<int>("bs3_surface_ncv", s, 0, [](const Geom_BSplineSurface& g) { return g.NbVPoles(); });
}
int bs3_surface_degree_u(bs3_surface s) {
    return asked<int>("bs3_surface_degree_u", s, 0, [](const Geom_BSplineSurface& g) { return g.UDegree(); });
}
int bs3_surface_degree_v(bs3_surface s) {
    return asked<int>("bs3_surface_degree_v", s, 0, [](const Geom_BSplineSurface& g) { return g.VDegree(); });
}

par_box bs3_surface_range(bs3_surface s) {
    return asked<par_box>("bs3_surface_range", s, par_box(), [](const Geom_BSplineSurface& g) {
        double u0, u1, v0, v1;
        g.Bounds(u0, u1, v0, v1);
        return par_box(interval(u0, u1), interval(v0, v1));
    });
}

position bs3_surface_position(const par_pos& uv, bs3_surface s) {
    return asked<position>("bs3_surface_position", s, position(), [&](const Geom_BSplineSurface& g) {
        return kit::to_position(g.Value(uv.u, uv.v));
    });
}

namespace {

// Maps the knots of one direction linearly onto [start, end] and leaves poles, weights and
// multiplicities alone, so the shape stays and only its parameters change. Knots 0, 0.25, 1 sent
// to the range 2 to 6 become 2, 3, 6.
void reparam(const char* where, double start, double end, bs3_surface s, bool u) {
    kit::guarded(where, [&]() -> outcome {
        // The negated comparison also turns away NaN, and the finite test turns away infinite ends
        // and a difference that overflows.
        if (!s || !(start < end) || !std::isfinite(end - start)) return bad(where, "range");
        if (s->lent) return bad(where, "a face's own surface");
        Geom_BSplineSurface& g = *s->surface;
        // Sized for the distinct knots, not the flat sequence used in the array export.
        TColStd_Array1OfReal k(1, u ? g.NbUKnots() : g.NbVKnots());
        if (u) g.UKnots(k);
        else g.VKnots(k);
        BSplCLib::Reparametrize(start, end, k);
        if (u) g.SetUKnots(k);
        else g.SetVKnots(k);
        return outcome(0);
    });
}

}  // namespace

void bs3_surface_reparam_u(double start, double end, bs3_surface s) { reparam("bs3_surface_reparam_u", start, end, s, true); }
void bs3_surface_reparam_v(double start, double end, bs3_surface s) { reparam("bs3_surface_reparam_v", start, end, s, false); }

// Takes the pointer by reference so that it is null afterwards, which makes a second call on the
// same variable harmless. A lent definition belongs to its core, so it is neither deleted nor
// counted down.
void bs3_surface_delete(bs3_surface& s) {
    if (!s) return;
    if (!s->lent) {
        delete s;
        kit::count_surfaces(-1);
    }
    s = nullptr;
}

bs3_surface spline::sur() const {
    return kit::guarded_value<bs3_surface>("spline::sur", nullptr, [&]() -> bs3_surface {
        const kit_surface_core* core = surface_.core();
        if (!core) return bad("spline::sur", "no surface"), nullptr;
        auto g = Handle(Geom_BSplineSurface)::DownCast(core->surface);
        // A surface that is not a spline is an ordinary answer here, so null comes back without an
        // error being recorded.
        if (g.IsNull()) return nullptr;
        // Made on the first request and kept in the core, so later calls return the same pointer.
        // The caller borrows it: it is valid only while the core holds it. It wraps the core's own
        // geometry handle rather than a copy, hence lent is true.
        if (!core->lent) core->lent = std::make_shared<bs3_surf_def>(bs3_surf_def{g, true});
        return core->lent.get();
    });
}
