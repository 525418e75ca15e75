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
#include <Geom_Circle.hxx>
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

namespace kit {

// What rays need of a body, made once per shape.
struct RayCache {
    // Loading prepares the faces, so it is done once and each ray then calls Perform. The results
    // stay inside this object until the next Perform, so rays on one body must run one after
    // another.
    IntCurvesFace_ShapeIntersector faces;
    struct Edge {
        TopoDS_Edge edge;
        // Lets a ray pass over edges far from it before the costlier edge_hit.
        Bnd_Box box;
        Handle(Geom_Curve) curve;
        double first, last;
    };
    std::vector<Edge> edges;
    std::vector<std::pair<TopoDS_Vertex, gp_Pnt>> vertices;
    // One map for three relations: a vertex leads to its edges and its faces, an edge to its
    // faces. It tells whether one hit lies on the border of another.
    TopTools_IndexedDataMapOfShapeListOfShape holders;
    TopTools_IndexedMapOfShape face_map;
};

}  // namespace kit

namespace {

struct Hit {
    // Measured in the body's own space, and scaled to the model's when the results are gathered.
    double t;
    int rank;  // 0 vertex, 1 edge, 2 face
    TopoDS_Shape shape;
};

kit::RayCache& rays_of(kit::BodyData& d) {
    // The cache is built from the shape without the pending transform, so moving the body through
    // that transform does not spoil it; a new shape does.
    if (d.rays) return *d.rays;
    auto c = std::make_shared<kit::RayCache>();
    c->faces.Load(d.shape, Precision::Confusion());
    TopTools_IndexedMapOfShape edges, vertices;
    TopExp::MapShapes(d.shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(d.shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        // A degenerated edge, such as the one at a sphere's pole, has no curve in space to measure
        // against.
        if (BRep_Tool::Degenerated(e)) continue;
        kit::RayCache::Edge entry;
        entry.edge = e;
        entry.curve = BRep_Tool::Curve(e, entry.first, entry.last);
        if (entry.curve.IsNull()) continue;
        BRepBndLib::Add(e, entry.box, Standard_False);
        c->edges.push_back(entry);
    }
    for (int i = 1; i <= vertices.Extent(); ++i)
        c->vertices.emplace_back(TopoDS::Vertex(vertices(i)), BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_VERTEX, TopAbs_EDGE, c->holders);
    // Adds to the map of the call before: a vertex that already lists its edges gets its faces
    // appended. The keys of the third call are edges, so they do not mix with the vertices.
    TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_VERTEX, TopAbs_FACE, c->holders);
    TopExp::MapShapesAndUniqueAncestors(d.shape, TopAbs_EDGE, TopAbs_FACE, c->holders);
    TopExp::MapShapes(d.shape, TopAbs_FACE, c->face_map);
    // Stored once all the parts are made, so a failure on the way leaves no half-built cache.
    d.rays = c;
    return *c;
}

// A point's place along the ray and its squared distance from it; false behind the start.
bool point_on_ray(const gp_Lin& ray, const gp_Pnt& p, double& t, double& d2) {
    // The direction is a unit vector, so the dot product is a distance. From the origin along X,
    // the point (3, 4, 0) gives t = 3 and d2 = 16.
    t = gp_Vec(ray.Location(), p).Dot(gp_Vec(ray.Direction()));
    if (t < 0) return false;
    d2 = ray.Location().Translated(t * gp_Vec(ray.Direction())).SquareDistance(p);
    return true;
}

// The nearest approach of a segment a + s·u, s in [0, l], to the ray.
bool segment_hit(const gp_Pnt& a, const gp_Vec& u, double l, const gp_Lin& ray, double r, double& t) {
    gp_Vec d(ray.Direction()), w(ray.Location(), a);
    double b = u.Dot(d), dd = u.Dot(w), e = d.Dot(w), den = 1 - b * b;
    // The closest point of two infinite lines, which needs u to be a unit vector. For a ray from
    // the origin along X and a segment from (5, -1, 0) along Y, b = 0, dd = -1 and e = 5 give s =
    // 1 and a ray parameter of 5. Near parallel the divisor vanishes, and the start of the segment
    // serves instead.
    double s = den > 1e-12 ? (b * e - dd) / den : 0;
    s = std::clamp(s, 0.0, l);
    double tt = std::max(0.0, e + s * b);
    // Back once more onto the segment for the clamped ray parameter.
    s = std::clamp(tt * b - dd, 0.0, l);
    tt = std::max(0.0, e + s * b);
    gp_Pnt p = a.Translated(s * u), q = ray.Location().Translated(tt * d);
    if (p.SquareDistance(q) > r * r) return false;
    t = tt;
    return true;
}

// The nearest approach of an edge's curve to the ray within radius r.
bool edge_hit(const kit::RayCache::Edge& e, const gp_Lin& ray, double r, double& t) {
    if (auto line = Handle(Geom_Line)::DownCast(e.curve)) {
        gp_Pnt a = line->Value(e.first);
        gp_Vec u(line->Lin().Direction());
        return segment_hit(a, u, e.last - e.first, ray, r, t);
    }
    if (auto circle = Handle(Geom_Circle)::DownCast(e.curve)) {
        // Where the ray crosses the circle's plane, the distance to the circle bounds the
        // distance to the ray from below by its product with the crossing's sine over √2.
        gp_Circ c = circle->Circ();
        gp_Vec n(c.Axis().Direction());
        double sine = std::fabs(n.Dot(gp_Vec(ray.Direction())));
        // A ray almost in the circle's plane crosses it far away or not at all, so the division
        // below would be useless; the general search handles it.
        if (sine > 1e-3) {
            double along = gp_Vec(ray.Location(), c.Location()).Dot(n) / n.Dot(gp_Vec(ray.Direction()));
            gp_Pnt x = ray.Location().Translated(along * gp_Vec(ray.Direction()));
            double d0 = std::fabs(x.Distance(c.Location()) - c.Radius());
            // Only rejects. A ray square to the plane that crosses it 5 from the centre of a
            // circle of radius 2 has d0 = 3, and 3 / √2 is about 2.12, so a radius of 1 is out of
            // reach. An arc is part of its circle, so the bound holds for it too.
            if (d0 * sine / std::sqrt(2.0) > r) return false;
        }
    }
    GeomAdaptor_Curve a(e.curve, e.first, e.last);
    Handle(Geom_Line) line = new Geom_Line(ray);
    GeomAdaptor_Curve b(line, 0, Precision::Infinite());
    Extrema_ExtCC ext(a, b);
    double best = r * r;
    bool found = false;
    if (ext.IsDone() && !ext.IsParallel()) {
        for (int i = 1; i <= ext.NbExt(); ++i) {
            Extrema_POnCurv p, q;
            ext.Points(i, p, q);
            // The limit starts at r² and shrinks with each find, so the nearest approach within
            // the radius remains. Places behind the ray's start are passed over.
            if (q.Parameter() < 0 || ext.SquareDistance(i) > best) continue;
            best = ext.SquareDistance(i);
            t = q.Parameter();
            found = true;
        }
    }
    // The ends, and for a parallel curve its middle: a point's distance to the ray.
    for (double s : {e.first, e.last, (e.first + e.last) / 2}) {
        // Extrema are found where the joining line is square to both curves, so an arc that comes
        // nearest at one end may have none there. A curve parallel to the ray has no single
        // nearest place, and sample points stand in for it.
        double u, d2;
        if (!point_on_ray(ray, e.curve->Value(s), u, d2)) continue;
        if (d2 <= best && (!found || ext.IsParallel())) {
            best = d2;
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
        // Lengths in the body's space are model lengths divided by this. With a scale of 2, a
        // radius of 1 becomes 0.5, and a hit at 3 is reported at 6. A mirror's negative scale must
        // not turn lengths negative.
        double scale = std::fabs(d.pending.ScaleFactor());
        gp_Pnt p = kit::to_pnt(ray_point).Transformed(back);
        gp_Vec v = gp_Vec(ray_direction.x(), ray_direction.y(), ray_direction.z()).Transformed(back);
        gp_Lin ray(p, gp_Dir(v));
        double r = ray_radius / scale;
        // A radius of 0 would miss edges and vertices through rounding alone, so the kernel's
        // confusion distance is the least that is used.
        double tol = std::max(r, Precision::Confusion());

        std::vector<Hit> found;
        kit::RayCache& c = rays_of(d);
        c.faces.Perform(ray, 0, Precision::Infinite());
        if (!c.faces.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_ray_test_body");
        for (int i = 1; i <= c.faces.NbPnt(); ++i) found.push_back({c.faces.WParameter(i), 2, c.faces.Face(i)});
        if (kit::fault_point("api_ray_test_body.faces")) return outcome(KIT_INJECTED_FAULT);

        // Edges whose boxes come near the ray, and vertices within its radius.
        for (const auto& [v, q] : c.vertices) {
            double u, d2;
            if (point_on_ray(ray, q, u, d2) && d2 <= tol * tol) found.push_back({u, 0, v});
        }
        for (const kit::RayCache::Edge& e : c.edges) {
            // A copy, so that the cached box does not grow from ray to ray.
            Bnd_Box b = e.box;
            b.Enlarge(tol);
            // This tests the whole line, so edges behind the start can pass; edge_hit sorts those
            // out.
            if (b.IsOut(ray)) continue;
            double t;
            if (edge_hit(e, ray, tol, t)) found.push_back({t, 1, e.edge});
        }
        if (kit::fault_point("api_ray_test_body.edges")) return outcome(KIT_INJECTED_FAULT);

        // A vertex or edge wins over what holds it at the same place.
        const TopTools_IndexedDataMapOfShapeListOfShape& holders = c.holders;
        // A slanting ray meets a face some way before or after its nearest approach to the edge,
        // so the places may differ by more than the radius and still count as one.
        double place = tol * 10;
        std::vector<bool> beaten(found.size(), false);
        for (std::size_t a = 0; a < found.size(); ++a)
            for (std::size_t b = 0; b < found.size(); ++b) {
                // Hits are marked here and not removed, so an edge beaten by its vertex can still
                // beat its own face.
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
        const TopTools_IndexedMapOfShape& all = c.face_map;
        for (const Hit& h : kept) {
            kit::Kind kind = h.rank == 0 ? kit::Kind::vertex : h.rank == 1 ? kit::Kind::edge : kit::Kind::face;
            TopoDS_Shape s = h.shape;
            if (h.rank < 2) s.Orientation(TopAbs_FORWARD);
            else if (int i = all.FindIndex(s)) s = all(i);
            ENTITY* e = kit::entity_of(body, kind, s);
            // A ray through a ball meets its one face going in and coming out; the sorted order
            // makes the entry the hit that is kept.
            if (seen.lookup(e) >= 0) continue;
            seen.add(e);
            entities.push_back(e);
            params.push_back(h.t * scale);
            // Counts distinct entities, so repeated hits on one face do not use up the number
            // wanted.
            if (hits_wanted > 0 && static_cast<int>(entities.size()) == hits_wanted) break;
        }
        double* out = nullptr;
        if (!params.empty()) {
            out = static_cast<double*>(std::malloc(params.size() * sizeof(double)));
            // The caller's list and pointer are written after this last point of failure, so an
            // error returned from here or earlier leaves both as they were.
            if (!out) return kit::fail(KIT_NO_MEMORY, "api_ray_test_body");
            std::copy(params.begin(), params.end(), out);
        }
        for (ENTITY* e : entities) hits.add(e);
        ray_params = out;
        return outcome(0);
    });
}
