// The oracle of the faceting tests: a patch trimmed by (u, v) polygons as an Open CASCADE face,
// its area, its mesh at a deflection, and the distance of points to the surface.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace occfac {

using Contour = std::vector<std::array<double, 2>>;  // open: the last point joins the first

inline TopoDS_Wire fil(const Handle(Geom_Surface)& s, const Contour& c, bool inverse)
{
    BRepBuilderAPI_MakeWire w;
    const size_t n = c.size();
    for (size_t k = 0; k < n; k++) {
        size_t i = inverse ? n - 1 - k : k, j = inverse ? (n - 2 - k + n) % n : (k + 1) % n;
        Handle(Geom2d_TrimmedCurve) seg = GCE2d_MakeSegment(gp_Pnt2d(c[i][0], c[i][1]), gp_Pnt2d(c[j][0], c[j][1]));
        w.Add(BRepBuilderAPI_MakeEdge(seg, s));
    }
    return w.Wire();
}

// The face of s inside outer (counter-clockwise) less the holes.
inline TopoDS_Face face(const Handle(Geom_Surface)& s, const Contour& outer, const std::vector<Contour>& holes,
                        bool outer_ccw)
{
    BRepBuilderAPI_MakeFace mf(s, fil(s, outer, !outer_ccw), Standard_True);
    for (const Contour& h : holes)
        mf.Add(fil(s, h, true));
    TopoDS_Face f = mf.Face();
    BRepLib::BuildCurves3d(f);
    return f;
}

inline double aire(const TopoDS_Face& f)
{
    GProp_GProps g;
    BRepGProp::SurfaceProperties(f, g);
    return g.Mass();
}

inline int triangles(const TopoDS_Face& f, double deflection)
{
    BRepMesh_IncrementalMesh m(f, deflection);
    TopLoc_Location l;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, l);
    return t.IsNull() ? 0 : t->NbTriangles();
}

inline double distance(const Handle(Geom_Surface)& s, const P3& p)
{
    GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p.x, p.y, p.z), s);
    return pr.NbPoints() ? pr.LowerDistance() : 1e30;
}

// The distance of points to a surface where the global projection (above) may stop at a local
// extremum or fail near the border (rational patches): the smallest of clamped Gauss-Newton
// descents over the surface's own derivatives, started from the four nearest points of a grid
// of the surface refined in every knot span. Each is the distance to a point of the surface,
// so the smallest bounds the true distance from above.
class Distance {
public:
    explicit Distance(const Handle(Geom_Surface)& s, int n = 48) : s_(s)
    {
        s->Bounds(u0_, u1_, v0_, v1_);
        std::vector<double> ku, kv;
        if (Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s)) {
            for (int i = 1; i <= b->NbUKnots(); i++)
                ku.push_back(b->UKnot(i));
            for (int i = 1; i <= b->NbVKnots(); i++)
                kv.push_back(b->VKnot(i));
        }
        pu_ = valeurs(u0_, u1_, ku, n);
        pv_ = valeurs(v0_, v1_, kv, n);
        for (double a : pu_)
            for (double b : pv_)
                grille_.push_back(s->Value(a, b));
    }
    double operator()(const P3& p) const
    {
        double a, b;
        return pied(p, &a, &b);
    }
    // The distance, and the parameters of the nearest point found.
    double pied(const P3& p, double* pu, double* pv) const
    {
        const gp_Pnt q(p.x, p.y, p.z);
        std::vector<std::pair<double, size_t>> pres;
        for (size_t k = 0; k < grille_.size(); k++)
            pres.push_back({grille_[k].SquareDistance(q), k});
        std::partial_sort(pres.begin(), pres.begin() + 4, pres.end());
        double d = 1e300;
        for (int k = 0; k < 4; k++) {
            double a = pu_[pres[k].second / pv_.size()], b = pv_[pres[k].second % pv_.size()];
            const double e = descente(q, &a, &b);
            if (e < d)
                d = e, *pu = a, *pv = b;
        }
        return d;
    }

private:
    double descente(const gp_Pnt& q, double* pa, double* pb) const
    {
        double a = *pa, b = *pb;
        double best = s_->Value(a, b).Distance(q);
        for (int it = 0; it < 40; it++) {
            gp_Pnt P;
            gp_Vec du, dv;
            s_->D1(a, b, P, du, dv);
            const gp_Vec r(q, P);
            const double g11 = du.Dot(du), g12 = du.Dot(dv), g22 = dv.Dot(dv);
            const double h1 = -r.Dot(du), h2 = -r.Dot(dv), det = g11 * g22 - g12 * g12;
            double da, db;
            if (std::fabs(det) > 1e-14 * (g11 * g22 + 1e-300))
                da = (h1 * g22 - h2 * g12) / det, db = (g11 * h2 - g12 * h1) / det;
            else
                da = h1 / (g11 + 1e-300), db = h2 / (g22 + 1e-300);
            bool mieux = false;
            for (double f = 1; f > 1e-6 && !mieux; f /= 2) {
                const double na = std::clamp(a + f * da, u0_, u1_), nb = std::clamp(b + f * db, v0_, v1_);
                const double nd = s_->Value(na, nb).Distance(q);
                if (nd < best)
                    best = nd, a = na, b = nb, mieux = true;
            }
            if (!mieux)
                break;
        }
        // Across a crease the tangents jump and the steps above stall: a compass search
        // goes on from there.
        for (double h = 0.01; h > 1e-7;) {
            bool mieux = false;
            for (const auto& [x, y] : {std::pair{h, 0.0}, std::pair{-h, 0.0}, std::pair{0.0, h}, std::pair{0.0, -h}}) {
                const double na = std::clamp(a + x, u0_, u1_), nb = std::clamp(b + y, v0_, v1_);
                const double nd = s_->Value(na, nb).Distance(q);
                if (nd < best) {
                    best = nd, a = na, b = nb, mieux = true;
                    break;
                }
            }
            if (!mieux)
                h /= 2;
        }
        *pa = a, *pb = b;
        return best;
    }
    // n even steps over [a, b], and 8 steps inside every knot span, where a short span may
    // stretch far.
    static std::vector<double> valeurs(double a, double b, const std::vector<double>& k, int n)
    {
        std::vector<double> r;
        for (int i = 0; i <= n; i++)
            r.push_back(a + (b - a) * i / n);
        for (size_t i = 0; i + 1 < k.size(); i++)
            for (int j = 1; j < 8; j++)
                r.push_back(k[i] + (k[i + 1] - k[i]) * j / 8);
        std::sort(r.begin(), r.end());
        return r;
    }
    Handle(Geom_Surface) s_;
    double u0_, u1_, v0_, v1_;
    std::vector<double> pu_, pv_;
    std::vector<gp_Pnt> grille_;
};

}  // namespace occfac
