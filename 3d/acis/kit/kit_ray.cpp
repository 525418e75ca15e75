// The ray test: faces through the kernel's shape intersector, edges and vertices within the
// ray radius, in order along the ray.
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_ExtCC.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Hit {
    double t;
    int rank;  // 0 vertex, 1 edge, 2 face
    TopoDS_Shape shape;
};

// The nearest approach of an edge to the ray within radius r: its ray parameter.
bool edge_hit(const TopoDS_Edge& edge, const gp_Lin& ray, double r, double& t) {
    double f, l;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull()) return false;
    GeomAdaptor_Curve a(c, f, l);
    Handle(Geom_Line) line = new Geom_Line(ray);
    GeomAdaptor_Curve b(line, 0, Precision::Infinite());
    Extrema_ExtCC ext(a, b);
    double best = r * r;
    bool found = false;
    if (ext.IsDone() && !ext.IsParallel()) {
        for (int i = 1; i <= ext.NbExt(); ++i) {
            Extrema_POnCurv p, q;
            ext.Points(i, p, q);
            if (q.Parameter() < 0 || ext.SquareDistance(i) > best) continue;
            best = ext.SquareDistance(i);
            t = q.Parameter();
            found = true;
        }
    }
    // The ends and, for a parallel line, any point: the distance of a point to the ray.
    for (double s : {f, l, (f + l) / 2}) {
        gp_Pnt p = c->Value(s);
        double u = gp_Vec(ray.Location(), p).Dot(gp_Vec(ray.Direction()));
        if (u < 0) continue;
        double d = ray.SquareDistance(p);
        if (d <= best && (!found || ext.IsParallel())) {
            best = d;
            t = u;
            found = true;
        }
    }
    return found;
}

}  // namespace

outcome api_ray_test_body(const position& ray_point, const unit_vector& ray_direction, double ray_radius,
                          int hits_wanted, BODY* body, ENTITY_LIST& hits, double*& ray_params) {
    return kit::guarded("api_ray_test_body", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_ray_test_body");
        kit_node* n = kit_access::node(body);
        if (!n || n->kind != kit::Kind::body || ray_direction.len_sq() == 0 || ray_radius < 0 || hits_wanted < 0)
            return kit::fail(KIT_BAD_ARGUMENT, "api_ray_test_body");
        kit::BodyData& d = *n->data;
        // The ray in the body's own space.
        gp_Trsf back = d.pending.Inverted();
        double scale = std::fabs(d.pending.ScaleFactor());
        gp_Pnt p = kit::to_pnt(ray_point).Transformed(back);
        gp_Vec v = gp_Vec(ray_direction.x(), ray_direction.y(), ray_direction.z()).Transformed(back);
        gp_Lin ray(p, gp_Dir(v));
        double r = ray_radius / scale;
        double tol = std::max(r, Precision::Confusion());

        std::vector<Hit> found;
        IntCurvesFace_ShapeIntersector faces;
        faces.Load(d.shape, Precision::Confusion());
        faces.Perform(ray, 0, Precision::Infinite());
        if (!faces.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_ray_test_body");
        for (int i = 1; i <= faces.NbPnt(); ++i) found.push_back({faces.WParameter(i), 2, faces.Face(i)});
        if (kit::fault_point("api_ray_test_body.faces")) return outcome(KIT_INJECTED_FAULT);

        // Edges and vertices whose boxes come near the ray.
        TopTools_IndexedMapOfShape edges, vertices;
        TopExp::MapShapes(d.shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(d.shape, TopAbs_VERTEX, vertices);
        for (int i = 1; i <= vertices.Extent(); ++i) {
            gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
            double u = gp_Vec(p, q).Dot(gp_Vec(ray.Direction()));
            if (u >= 0 && ray.SquareDistance(q) <= tol * tol) found.push_back({u, 0, vertices(i)});
        }
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(edges(i));
            if (BRep_Tool::Degenerated(e)) continue;
            Bnd_Box b;
            BRepBndLib::Add(e, b, Standard_False);
            b.Enlarge(tol);
            if (b.IsOut(ray)) continue;
            double t;
            if (edge_hit(e, ray, tol, t)) found.push_back({t, 1, e});
        }
        if (kit::fault_point("api_ray_test_body.edges")) return outcome(KIT_INJECTED_FAULT);

        // A vertex or edge wins over what holds it at the same place.
        TopTools_IndexedDataMapOfShapeListOfShape holders;
        TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_VERTEX, TopAbs_EDGE, holders);
        TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_VERTEX, TopAbs_FACE, holders);
        TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_EDGE, TopAbs_FACE, holders);
        double place = tol * 10;
        std::vector<bool> beaten(found.size(), false);
        for (std::size_t a = 0; a < found.size(); ++a)
            for (std::size_t b = 0; b < found.size(); ++b) {
                if (found[b].rank >= found[a].rank || std::fabs(found[a].t - found[b].t) > place) continue;
                const TopTools_ListOfShape* up = holders.Seek(found[b].shape);
                if (!up) continue;
                for (const TopoDS_Shape& h : *up)
                    if (h.IsSame(found[a].shape)) beaten[a] = true;
            }
        std::vector<Hit> kept;
        for (std::size_t a = 0; a < found.size(); ++a)
            if (!beaten[a]) kept.push_back(found[a]);
        std::stable_sort(kept.begin(), kept.end(), [](const Hit& x, const Hit& y) {
            return x.t != y.t ? x.t < y.t : x.rank < y.rank;
        });
        // Each entity once, at its first place.
        std::vector<ENTITY*> entities;
        std::vector<double> params;
        ENTITY_LIST seen;
        TopTools_IndexedMapOfShape all;
        TopExp::MapShapes(d.shape, TopAbs_FACE, all);
        for (const Hit& h : kept) {
            kit::Kind kind = h.rank == 0 ? kit::Kind::vertex : h.rank == 1 ? kit::Kind::edge : kit::Kind::face;
            TopoDS_Shape s = h.shape;
            if (h.rank < 2) s.Orientation(TopAbs_FORWARD);
            else if (int i = all.FindIndex(s)) s = all(i);
            ENTITY* e = kit::entity_of(body, kind, s);
            if (seen.lookup(e) >= 0) continue;
            seen.add(e);
            entities.push_back(e);
            params.push_back(h.t * scale);
            if (hits_wanted > 0 && static_cast<int>(entities.size()) == hits_wanted) break;
        }
        double* out = nullptr;
        if (!params.empty()) {
            out = static_cast<double*>(std::malloc(params.size() * sizeof(double)));
            if (!out) return kit::fail(KIT_NO_MEMORY, "api_ray_test_body");
            std::copy(params.begin(), params.end(), out);
        }
        for (ENTITY* e : entities) hits.add(e);
        ray_params = out;
        return outcome(0);
    });
}
