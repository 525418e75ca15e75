// Blends on tangent chains: the chains and runs the pending blends make, the law each chain or
// run takes, and the rounds of part of a chain cut between its section planes.
//
// Decisions kept here:
// - The kernel rounds whole tangent chains, one law a chain: edges of one chain with different
//   blends get one law made of theirs. A constant, linear or fixed-width round of one edge of a
//   chain, and the elliptic and two-sided rounds, are built of conic sections instead
//   (kit_conic.cpp); the set-backs on the edge's first face in the body's face order, as a
//   chamfer's first distance. Set-backs changing over several edges take, as the kernel's law
//   over a sequence, each edge's part by arc length (the edges of an open chain meeting with
//   the same sections). Any other blends on runs of a chain, each run its own, are the
//   kernel's round of the whole chain per run, cut from the body only between the section
//   planes at the run's ends. Elliptic and two-sided rounds whose ends other blends reach are
//   made on the body apart from those, and the body keeps what both results keep; so is one
//   conic law over runs of a closed chain beside a constant kernel round on an edge between,
//   each stopping in the section plane at their vertex, the step capped.
#include "internal/kit_attrib.h"
#include "internal/kit_blend_steps.h"
#include "internal/kit_conic.h"
#include "internal/kit_pair.h"
#include "internal/kit_spline.h"
#include "kit_query.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace kit::blend;

namespace {

// Tangent at an end of an edge, running the edge's way.
gp_Vec end_tangent(const TopoDS_Edge& e, bool at_end) {
    BRepAdaptor_Curve c(e);
    double t = at_end == (e.Orientation() != TopAbs_REVERSED) ? c.LastParameter() : c.FirstParameter();
    gp_Pnt p;
    gp_Vec d;
    c.D1(t, p, d);
    if (e.Orientation() == TopAbs_REVERSED) d.Reverse();
    return d;
}

bool next_step(const TopTools_IndexedDataMapOfShapeListOfShape& vertex_edges, const TopoDS_Edge& from,
               const TopoDS_Vertex& at, const gp_Vec& incoming, Step& step) {
    int found = 0;
    for (const TopoDS_Shape& s : vertex_edges.FindFromKey(at)) {
        const TopoDS_Edge& e = TopoDS::Edge(s);
        if (e.IsSame(from) || BRep_Tool::Degenerated(e)) continue;
        TopoDS_Edge f = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        bool forward = TopExp::FirstVertex(f).IsSame(at);
        if (!forward && !TopExp::LastVertex(f).IsSame(at)) continue;
        gp_Vec d = end_tangent(f, !forward);
        if (!forward) d.Reverse();
        if (d.Magnitude() < 1e-12 || incoming.Magnitude() < 1e-12) continue;
        if (d.Normalized().Dot(incoming.Normalized()) > 1 - 1e-9) {
            if (found++ == 0) step = Step{f, forward};
        }
    }
    return found == 1;
}

}  // namespace

namespace kit::blend {

std::vector<Step> chain_of(const TopoDS_Shape& body, const TopoDS_Edge& edge) {
    TopTools_IndexedDataMapOfShapeListOfShape vertex_edges;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
    TopoDS_Edge e0 = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    auto walk = [&](Step s, bool& closed) {
        std::vector<Step> out;
        closed = false;
        for (int guard = 0; guard < 100000; ++guard) {
            TopoDS_Vertex v = s.forward ? TopExp::LastVertex(s.edge) : TopExp::FirstVertex(s.edge);
            gp_Vec in = end_tangent(s.edge, s.forward);
            if (!s.forward) in.Reverse();
            Step n;
            if (!next_step(vertex_edges, s.edge, v, in, n)) break;
            if (n.edge.IsSame(e0)) {
                closed = true;
                break;
            }
            out.push_back(n);
            s = n;
        }
        return out;
    };
    bool closed = false;
    std::vector<Step> ahead = walk(Step{e0, true}, closed);
    std::vector<Step> chain;
    if (!closed) {
        bool dummy = false;
        std::vector<Step> behind = walk(Step{e0, false}, dummy);
        for (auto it = behind.rbegin(); it != behind.rend(); ++it) chain.push_back(Step{it->edge, !it->forward});
    }
    chain.push_back(Step{e0, true});
    chain.insert(chain.end(), ahead.begin(), ahead.end());
    return chain;
}

bool chain_closes(const std::vector<Step>& chain) {
    const Step& a = chain.front();
    const Step& b = chain.back();
    return chain.size() > 1 && (a.forward ? TopExp::FirstVertex(a.edge) : TopExp::LastVertex(a.edge))
                                   .IsSame(b.forward ? TopExp::LastVertex(b.edge) : TopExp::FirstVertex(b.edge));
}

gp_Pnt sequence_start(BODY* body, const std::vector<EDGE*>& edges, EDGE* first) {
    const TopoDS_Edge& f = edge_shape(first);
    TopoDS_Vertex v0 = TopExp::FirstVertex(f), v1 = TopExp::LastVertex(f);
    bool apart = true;
    for (EDGE* e : edges) {
        if (e == first) continue;
        const TopoDS_Edge& o = edge_shape(e);
        if (TopExp::FirstVertex(o).IsSame(v0) || TopExp::LastVertex(o).IsSame(v0)) return BRep_Tool::Pnt(v1);
        if (TopExp::FirstVertex(o).IsSame(v1) || TopExp::LastVertex(o).IsSame(v1)) apart = false;
    }
    if (!apart || edges.size() < 2) return BRep_Tool::Pnt(v0);
    std::vector<Step> chain = chain_of(kit::data(body).shape, f);
    const std::size_t n = chain.size();
    std::set<const void*> listed;
    for (EDGE* e : edges) listed.insert(edge_shape(e).TShape().get());
    std::size_t i0 = 0;
    while (i0 < n && !chain[i0].edge.IsSame(f)) ++i0;
    bool closed = chain_closes(chain);
    // The unlisted length from first to the next listed edge, one way or the other.
    auto gap = [&](int way) {
        double length = 0;
        for (std::size_t k = 1; k < n; ++k) {
            long j = long(i0) + way * long(k);
            if (!closed && (j < 0 || j >= long(n))) return HUGE_VAL;
            const TopoDS_Edge& e = chain[(j % long(n) + long(n)) % long(n)].edge;
            if (listed.count(e.TShape().get())) return length;
            length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(e));
        }
        return HUGE_VAL;
    };
    if (i0 == n) return BRep_Tool::Pnt(v0);
    const Step& s = chain[i0];
    TopoDS_Vertex behind = s.forward ? TopExp::FirstVertex(s.edge) : TopExp::LastVertex(s.edge);
    TopoDS_Vertex ahead = s.forward ? TopExp::LastVertex(s.edge) : TopExp::FirstVertex(s.edge);
    double forth = gap(1), back = gap(-1);
    if (forth == back) return BRep_Tool::Pnt(v0);
    return BRep_Tool::Pnt(forth > back ? ahead : behind);
}

outcome set_marks(const char* name, ENTITY_LIST& list, const std::function<void(BLEND_MARK&)>& fill) {
    return kit::guarded(name, [&]() -> outcome {
        std::vector<EDGE*> edges;
        BODY* body = nullptr;
        if (!edges_of(list, edges, body)) return kit::fail(KIT_BAD_ARGUMENT, name);
        for (EDGE* e : edges) kit::attrib_list(e, true);
        if (kit::fault_point("kit.blend.set")) return outcome(KIT_INJECTED_FAULT);
        for (EDGE* e : edges) {
            if (BLEND_MARK* old = mark_of(e)) old->lose();
            fill(*new BLEND_MARK(e));
        }
        return outcome(0);
    });
}

void set_start(BLEND_MARK& m, const gp_Pnt& p) {
    m.start[0] = p.X();
    m.start[1] = p.Y();
    m.start[2] = p.Z();
}

double law_value(const Law& l, double t) {
    if (t <= l.front().first) return l.front().second;
    for (std::size_t k = 1; k < l.size(); ++k)
        if (t <= l[k].first) {
            double u = (t - l[k - 1].first) / std::max(l[k].first - l[k - 1].first, 1e-300);
            return l[k - 1].second + u * (l[k].second - l[k - 1].second);
        }
    return l.back().second;
}

double law_at(const BLEND_MARK& m, double t) { return m.law.empty() ? m.a : law_value(m.law, t); }

}  // namespace kit::blend

namespace {

// A station of a fillet's contour: a point of one of its edges, at a fraction of the
// contour's length from its first vertex (the fraction the kernel's radius law is given in).
struct Station {
    TopoDS_Edge edge;  // forward
    double u;          // parameter on the edge
    double fraction;
};

// A fillet's contour in order from its first vertex: each edge forward, its way along the
// contour and its length.
struct Contour {
    std::vector<TopoDS_Edge> edges;
    std::vector<bool> forward;
    std::vector<double> length;
    double total = 0;
};

Contour contour_of(const BRepFilletAPI_MakeFillet& f, int ic) {
    Contour out;
    TopoDS_Vertex at = f.FirstVertex(ic);
    for (int j = 1; j <= f.NbEdges(ic); ++j) {
        const TopoDS_Edge& oriented = f.Edge(ic, j);
        TopoDS_Edge e = TopoDS::Edge(oriented.Oriented(TopAbs_FORWARD));
        TopoDS_Vertex v0 = TopExp::FirstVertex(e), v1 = TopExp::LastVertex(e);
        bool fw = v0.IsSame(v1) ? oriented.Orientation() != TopAbs_REVERSED : v0.IsSame(at);
        at = fw ? v1 : v0;
        BRepAdaptor_Curve c(e);
        out.edges.push_back(e);
        out.forward.push_back(fw);
        out.length.push_back(GCPnts_AbscissaPoint::Length(c));
        out.total += out.length.back();
    }
    return out;
}

// The points a law given as a function takes on each edge of its contour, the edge's ends
// among them.
constexpr int law_points_an_edge = 81;

}  // namespace

namespace kit::blend {

void set_contour_law(BRepFilletAPI_MakeFillet& f, int ic, const std::function<double(double)>& radius) {
    Contour c = contour_of(f, ic);
    const int n = law_points_an_edge;
    double before = 0;
    for (std::size_t j = 0; j < c.edges.size(); ++j) {
        TColgp_Array1OfPnt2d ur(1, n);
        for (int k = 0; k < n; ++k) {
            double u = double(k) / (n - 1);
            ur.SetValue(k + 1, gp_Pnt2d(u, radius((before + u * c.length[j]) / c.total)));
        }
        f.SetRadius(ur, ic, static_cast<int>(j) + 1);
        before += c.length[j];
    }
}

void set_contour_law(BRepFilletAPI_MakeFillet& f, int ic, const Law& law) {
    Contour c = contour_of(f, ic);
    double before = 0;
    std::size_t k = 0;
    for (std::size_t j = 0; j < c.edges.size(); ++j) {
        const double from = before / c.total, to = (before + c.length[j]) / c.total;
        // The edge's ends, and the law's own points strictly between them.
        std::vector<gp_Pnt2d> points{gp_Pnt2d(0, law_value(law, from))};
        while (k < law.size() && law[k].first <= from) ++k;
        constexpr double apart = 1e-9;  // of the edge's length, the least step between points
        for (; k < law.size() && law[k].first < to; ++k) {
            double u = (law[k].first * c.total - before) / c.length[j];
            if (u > points.back().X() + apart && u < 1 - apart) points.emplace_back(u, law[k].second);
        }
        points.emplace_back(1, law_value(law, to));
        TColgp_Array1OfPnt2d ur(1, static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) ur.SetValue(static_cast<int>(i) + 1, points[i]);
        f.SetRadius(ur, ic, static_cast<int>(j) + 1);
        before += c.length[j];
    }
}

}  // namespace kit::blend

namespace {

// A law not corrected by measure, at the points set_contour_law gives the kernel for it.
Law by_edges(const Contour& c, const Law& law) {
    Law out;
    double before = 0;
    for (double length : c.length) {
        for (int k = 0; k < law_points_an_edge; ++k) {
            double t = (before + double(k) / (law_points_an_edge - 1) * length) / c.total;
            out.emplace_back(t, law_value(law, t));
        }
        before += length;
    }
    return out;
}

std::vector<Station> contour_stations(const BRepFilletAPI_MakeFillet& f, int ic, int n) {
    Contour contour = contour_of(f, ic);
    const std::vector<TopoDS_Edge>& edges = contour.edges;
    const std::vector<bool>& forward = contour.forward;
    const std::vector<double>& length = contour.length;
    double total = contour.total;
    std::vector<Station> out;
    std::size_t j = 0;
    double before = 0;  // length of the edges before edge j
    for (int k = 0; k < n; ++k) {
        double t = double(k) / (n - 1), s = t * total;
        while (j + 1 < edges.size() && s > before + length[j]) before += length[j++];
        double local = std::clamp(s - before, 0.0, length[j]);
        BRepAdaptor_Curve c(edges[j]);
        double u = forward[j] ? c.FirstParameter() : c.LastParameter();
        double d = forward[j] ? local : -local;
        if (local > 0) u = GCPnts_AbscissaPoint(c, d, u).Parameter();
        out.push_back(Station{edges[j], u, t});
    }
    return out;
}

}  // namespace

namespace kit::blend {

gp_Vec face_normal(const TopoDS_Face& face, const TopoDS_Edge& e, double u) {
    double a, b;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, face, a, b);
    gp_Pnt2d uv = pc->Value(u);
    gp_Pnt p;
    gp_Vec du, dv;
    BRep_Tool::Surface(face)->D1(uv.X(), uv.Y(), p, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

}  // namespace kit::blend

namespace {

// A round's face between its two contact lines: the kernel makes each cross-section an
// isoparametric line, so the points at one section parameter, one on each line, are where one
// ball touches the two faces.
struct Ribbon {
    Handle(Geom_Surface) surface;
    bool across_u;   // the contact lines are u isolines: sections run along v
    double line[2];  // the contact lines' constant parameter
    double from, to; // the section parameter's range on both lines
};

// Each root of g over [from, to]: a change of sign over one of 32 steps, bisected.
template <class G, class F>
void each_root(double from, double to, const G& g, const F& found) {
    const int n = 32;
    for (int k = 0; k < n; ++k) {
        double lo = from + (to - from) * k / n, hi = from + (to - from) * (k + 1) / n;
        double glo = g(lo), ghi = g(hi);
        if (glo * ghi > 0) continue;
        for (int i = 0; i < 60 && glo != 0; ++i) {
            double mid = 0.5 * (lo + hi), gm = g(mid);
            if ((gm < 0) == (glo < 0)) lo = mid, glo = gm;
            else hi = mid;
        }
        found(glo == 0 ? lo : 0.5 * (lo + hi));
    }
}

// The contact points of the section whose middle lies in the plane through p normal to t,
// nearest p, over every ribbon; false when no section crosses the plane.
bool section_contacts(const std::vector<Ribbon>& ribbons, const gp_Pnt& p, const gp_Vec& t, gp_Pnt& a, gp_Pnt& b) {
    double best = -1;
    for (const Ribbon& r : ribbons) {
        auto at = [&](double s, int side) {
            return r.across_u ? r.surface->Value(r.line[side], s) : r.surface->Value(s, r.line[side]);
        };
        auto g = [&](double s) { return gp_Vec(p, at(s, 0)).Added(gp_Vec(p, at(s, 1))).Dot(t); };
        each_root(r.from, r.to, g, [&](double s) {
            gp_Pnt pa = at(s, 0), pb = at(s, 1);
            double d = p.Distance(gp_Pnt(0.5 * (pa.XYZ() + pb.XYZ())));
            if (best < 0 || d < best) {
                best = d;
                a = pa;
                b = pb;
            }
        });
    }
    return best >= 0;
}

// The ribbons of a fillet's new faces between images of the two faces.
std::vector<Ribbon> ribbons_between(BRepFilletAPI_MakeFillet& f, const TopTools_IndexedMapOfShape& made,
                                    const TopTools_IndexedDataMapOfShapeListOfShape& result_faces,
                                    const TopoDS_Shape& f1, const TopoDS_Shape& f2) {
    TopTools_ListOfShape images[2] = {f.Modified(f1), f.Modified(f2)};
    images[0].Append(f1);
    images[1].Append(f2);
    std::vector<Ribbon> out;
    for (int i = 1; i <= made.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(made(i));
        gp_Pnt2d ends[2][2];
        bool found[2] = {false, false};
        for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
            if (!result_faces.Contains(x.Current())) continue;
            for (const TopoDS_Shape& g : result_faces.FindFromKey(x.Current()))
                for (int side = 0; side < 2; ++side)
                    for (const TopoDS_Shape& im : images[side])
                        if (g.IsSame(im) && !found[side]) {
                            double p0, p1;
                            Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(TopoDS::Edge(x.Current()), face, p0, p1);
                            if (c.IsNull()) continue;
                            ends[side][0] = c->Value(p0);
                            ends[side][1] = c->Value(p1);
                            found[side] = true;
                        }
        }
        if (!found[0] || !found[1]) continue;
        constexpr double flat = 1e-9;
        Ribbon r{BRep_Tool::Surface(face), false, {0, 0}, 0, 0};
        const gp_Pnt2d(&a)[2] = ends[0];
        const gp_Pnt2d(&b)[2] = ends[1];
        int k;  // the coordinate constant along both lines
        if (std::abs(a[0].X() - a[1].X()) < flat && std::abs(b[0].X() - b[1].X()) < flat) k = 1;
        else if (std::abs(a[0].Y() - a[1].Y()) < flat && std::abs(b[0].Y() - b[1].Y()) < flat) k = 2;
        else continue;
        r.across_u = k == 1;
        int o = 3 - k;
        r.line[0] = a[0].Coord(k);
        r.line[1] = b[0].Coord(k);
        r.from = std::max(std::min(a[0].Coord(o), a[1].Coord(o)), std::min(b[0].Coord(o), b[1].Coord(o)));
        r.to = std::min(std::max(a[0].Coord(o), a[1].Coord(o)), std::max(b[0].Coord(o), b[1].Coord(o)));
        if (r.to > r.from) out.push_back(r);
    }
    return out;
}

// A value of the round's section at each station, from one ball's contact points on the
// station edge's two faces, measured on a fillet's result. False when the result has no
// such ribbons.
using SectionValue = std::function<double(const gp_Pnt& a, const gp_Pnt& b, const TopoDS_Face& fa, const TopoDS_Face& fb)>;

bool measured_sections(BRepFilletAPI_MakeFillet& f, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                       const std::vector<Station>& stations, const SectionValue& value, std::vector<double>& out) {
    TopTools_IndexedMapOfShape made;
    for (int i = 1; i <= f.NbSurfaces(); ++i)
        for (const TopoDS_Shape& s : f.NewFaces(i)) made.Add(s);
    TopTools_IndexedDataMapOfShapeListOfShape result_faces;
    TopExp::MapShapesAndUniqueAncestors(f.Shape(), TopAbs_EDGE, TopAbs_FACE, result_faces);
    out.clear();
    TopoDS_Shape ribbons_of;  // the station edge whose ribbons are below
    std::vector<Ribbon> ribbons;
    for (const Station& st : stations) {
        const TopTools_ListOfShape& faces = edge_faces.FindFromKey(st.edge);
        if (!st.edge.IsSame(ribbons_of)) {
            ribbons = ribbons_between(f, made, result_faces, faces.First(), faces.Last());
            ribbons_of = st.edge;
        }
        BRepAdaptor_Curve c(st.edge);
        gp_Pnt p;
        gp_Vec t;
        c.D1(st.u, p, t);
        gp_Pnt a, b;
        if (!section_contacts(ribbons, p, t, a, b)) return false;
        out.push_back(value(a, b, TopoDS::Face(faces.First()), TopoDS::Face(faces.Last())));
    }
    return true;
}

bool measured_widths(BRepFilletAPI_MakeFillet& f, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                     const std::vector<Station>& stations, std::vector<double>& widths) {
    return measured_sections(
        f, edge_faces, stations,
        [](const gp_Pnt& a, const gp_Pnt& b, const TopoDS_Face&, const TopoDS_Face&) { return a.Distance(b); }, widths);
}

// The outward unit normal of the face's surface at the point of it nearest p.
gp_Vec normal_near(const TopoDS_Face& face, const gp_Pnt& p) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf project(p, s);
    if (project.NbPoints() == 0) return gp_Vec();
    double u, v;
    project.LowerDistanceParameters(u, v);
    gp_Pnt q;
    gp_Vec du, dv;
    s->D1(u, v, q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-300) return gp_Vec();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n.Normalized();
}

// The contact edges of a fillet's result on the images of a face: those it shares with the
// fillet's new faces.
std::vector<TopoDS_Edge> contact_edges(BRepFilletAPI_MakeFillet& f, const TopTools_IndexedMapOfShape& made,
                                       const TopTools_IndexedDataMapOfShapeListOfShape& result_faces,
                                       const TopoDS_Shape& face) {
    TopTools_ListOfShape images = f.Modified(face);
    images.Append(face);
    std::vector<TopoDS_Edge> out;
    for (const TopoDS_Shape& im : images)
        for (TopExp_Explorer x(im, TopAbs_EDGE); x.More(); x.Next()) {
            if (!result_faces.Contains(x.Current())) continue;
            for (const TopoDS_Shape& g : result_faces.FindFromKey(x.Current()))
                if (made.Contains(g)) {
                    out.push_back(TopoDS::Edge(x.Current()));
                    break;
                }
        }
    return out;
}

// The point of the edges in the plane through p normal to t nearest p; false for none.
bool crossing(const std::vector<TopoDS_Edge>& edges, const gp_Pnt& p, const gp_Vec& t, gp_Pnt& out) {
    double best = -1;
    for (const TopoDS_Edge& e : edges) {
        BRepAdaptor_Curve c(e);
        auto g = [&](double s) { return gp_Vec(p, c.Value(s)).Dot(t); };
        each_root(c.FirstParameter(), c.LastParameter(), g, [&](double s) {
            gp_Pnt q = c.Value(s);
            if (best < 0 || p.Distance(q) < best) {
                best = p.Distance(q);
                out = q;
            }
        });
    }
    return best >= 0;
}

// The radius of the ball through the contact points at each station: its centre is
// a - r na = b - r nb; -1 where the station's section meets no contact edge.
bool measured_radii(BRepFilletAPI_MakeFillet& f, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                    const std::vector<Station>& stations, std::vector<double>& radii) {
    TopTools_IndexedMapOfShape made;
    for (int i = 1; i <= f.NbSurfaces(); ++i)
        for (const TopoDS_Shape& s : f.NewFaces(i)) made.Add(s);
    TopTools_IndexedDataMapOfShapeListOfShape result_faces;
    TopExp::MapShapesAndUniqueAncestors(f.Shape(), TopAbs_EDGE, TopAbs_FACE, result_faces);
    radii.clear();
    TopoDS_Shape contacts_of;
    std::vector<TopoDS_Edge> contacts[2];
    for (const Station& st : stations) {
        const TopTools_ListOfShape& faces = edge_faces.FindFromKey(st.edge);
        const TopoDS_Face& fa = TopoDS::Face(faces.First());
        const TopoDS_Face& fb = TopoDS::Face(faces.Last());
        if (!st.edge.IsSame(contacts_of)) {
            contacts[0] = contact_edges(f, made, result_faces, fa);
            contacts[1] = contact_edges(f, made, result_faces, fb);
            contacts_of = st.edge;
        }
        BRepAdaptor_Curve c(st.edge);
        gp_Pnt p, a, b;
        gp_Vec t;
        c.D1(st.u, p, t);
        double d = -1;
        if (crossing(contacts[0], p, t, a) && crossing(contacts[1], p, t, b))
            d = (normal_near(fa, a) - normal_near(fb, b)).Magnitude();
        radii.push_back(d > 1e-9 ? a.Distance(b) / d : -1.0);
    }
    return true;
}

}  // namespace

namespace kit::blend {

Law corrected_law(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                  const BRepFilletAPI_MakeFillet& fillet, int ic, const std::function<double(double)>& asked,
                  TopoDS_Shape* made) {
    constexpr int n = 97;
    std::vector<Station> stations = contour_stations(fillet, ic, n);
    Law law;
    for (const Station& st : stations) law.emplace_back(st.fraction, asked(st.fraction));
    if (made) made->Nullify();
    if (fillet.NbEdges(ic) < 2) return by_edges(contour_of(fillet, ic), law);
    for (int pass = 0; pass < 4; ++pass) {
        BRepFilletAPI_MakeFillet one(shape);
        one.Add(fillet.Edge(ic, 1));
        if (one.NbContours() != 1 || !one.FirstVertex(1).IsSame(fillet.FirstVertex(ic))) break;
        set_contour_law(one, 1, law);
        one.Build();
        std::vector<double> r;
        if (!one.IsDone() || !measured_radii(one, edge_faces, stations, r)) break;
        double worst = 0;
        int measured = 0;
        for (int k = 0; k < n; ++k)
            if (r[k] > 0) {
                ++measured;
                worst = std::max(worst, std::abs(r[k] - asked(stations[k].fraction)));
            }
        if (measured < n / 2 || worst <= 1e-4 * asked(0.5)) {
            if (made) *made = one.Shape();
            break;
        }
        for (int k = 0; k < n; ++k)
            if (r[k] > 0) law[k].second *= asked(stations[k].fraction) / r[k];
    }
    return law;
}

Law fixed_width_law(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                    const BRepFilletAPI_MakeFillet& fillet, int ic, double w) {
    constexpr int n = 41;
    std::vector<Station> stations = contour_stations(fillet, ic, n);
    std::vector<double> r;
    for (const Station& st : stations) {
        const TopTools_ListOfShape& faces = edge_faces.FindFromKey(st.edge);
        if (faces.Extent() != 2) return Law();
        double phi = face_normal(TopoDS::Face(faces.First()), st.edge, st.u)
                         .Angle(face_normal(TopoDS::Face(faces.Last()), st.edge, st.u));
        if (!(std::sin(phi / 2) > 1e-6)) return Law();
        r.push_back(w / (2 * std::sin(phi / 2)));
    }
    auto law = [&] {
        Law ur;
        for (int k = 0; k < n; ++k) ur.emplace_back(stations[k].fraction, r[k]);
        return ur;
    };
    for (int pass = 0; pass < 6; ++pass) {
        BRepFilletAPI_MakeFillet one(shape);
        one.Add(fillet.Edge(ic, 1));
        if (one.NbContours() != 1 || !one.FirstVertex(1).IsSame(fillet.FirstVertex(ic))) break;
        Law l = law();
        set_contour_law(one, 1, [&](double t) { return law_value(l, t); });
        one.Build();
        std::vector<double> width;
        if (!one.IsDone()) return Law();
        if (!measured_widths(one, edge_faces, stations, width)) break;  // the angle's law stands
        double worst = 0;
        for (int k = 0; k < n; ++k) worst = std::max(worst, std::abs(width[k] - w));
        if (worst <= 1e-5 * w) break;
        for (int k = 0; k < n; ++k) r[k] *= w / width[k];
    }
    return law();
}

bool same_blend(const BLEND_MARK& x, const BLEND_MARK& y) {
    return x.kind == y.kind && x.a == y.a && x.b == y.b && x.law == y.law &&
           std::equal(x.start, x.start + 3, y.start);
}

Law chain_law(BODY* body, const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
              const BRepFilletAPI_MakeFillet& fillet, int ic) {
    Contour c = contour_of(fillet, ic);
    const std::size_t n = c.edges.size();
    bool closed = fillet.FirstVertex(ic).IsSame(fillet.LastVertex(ic));
    std::vector<const BLEND_MARK*> marks(n, nullptr);
    std::vector<double> start(n + 1, 0);
    for (std::size_t j = 0; j < n; ++j) {
        marks[j] = mark_of(kit::entity_of(body, kit::Kind::edge, c.edges[j]));
        start[j + 1] = start[j] + c.length[j];
    }
    // An edge a sheet's fix took in unmarked keeps the blend before it.
    for (std::size_t k = 0; k < 2 * n; ++k)
        if (!marks[k % n]) marks[k % n] = marks[(k + n - 1) % n];
    bool varies = false;
    for (const BLEND_MARK* m : marks) varies = varies || (m && m->kind != Blend::round);
    // Each edge's run: from the first edge of its blend to the last, around a closed contour.
    auto same = [&](std::size_t i, std::size_t j) { return marks[i] && marks[j] && same_blend(*marks[i], *marks[j]); };
    std::vector<double> run_from(n), run_length(n);
    std::vector<gp_Pnt> run_start(n), run_end(n);
    auto point_at = [&](std::size_t j, bool end) {
        bool first = c.forward[j] != end;
        return BRep_Tool::Pnt(first ? TopExp::FirstVertex(c.edges[j]) : TopExp::LastVertex(c.edges[j]));
    };
    for (std::size_t j = 0; j < n; ++j) {
        std::size_t i = j, k = j, steps = 0;
        while ((i > 0 || closed) && same((i + n - 1) % n, j) && steps++ < n) i = (i + n - 1) % n;
        steps = 0;
        while ((k + 1 < n || closed) && same((k + 1) % n, j) && steps++ < n) k = (k + 1) % n;
        run_from[j] = start[i];
        double to = start[k + 1];
        run_length[j] = to > start[i] ? to - start[i] : to - start[i] + c.total;
        run_start[j] = point_at(i, false);
        run_end[j] = point_at(k, true);
    }
    auto radius_of = [&](std::size_t j, double s) {
        const BLEND_MARK* m = marks[j];
        if (!m) return 0.0;
        if (m->kind == Blend::round) return m->a;
        if (m->kind == Blend::fixed_width) {
            // The chord w between faces at angle phi: a ball of radius w / (2 sin(phi/2)).
            BRepAdaptor_Curve cv(c.edges[j]);
            double local = std::clamp(s - start[j], 0.0, c.length[j]);
            double u = c.forward[j] ? cv.FirstParameter() : cv.LastParameter();
            if (local > 0) u = GCPnts_AbscissaPoint(cv, c.forward[j] ? local : -local, u).Parameter();
            const TopTools_ListOfShape& faces = edge_faces.FindFromKey(c.edges[j]);
            double phi = face_normal(TopoDS::Face(faces.First()), c.edges[j], u)
                             .Angle(face_normal(TopoDS::Face(faces.Last()), c.edges[j], u));
            return std::sin(phi / 2) > 1e-6 ? m->a / (2 * std::sin(phi / 2)) : 0.0;
        }
        double t = s - run_from[j];
        if (closed && t < 0 && t + c.total <= run_length[j] + 1e-9) t += c.total;
        t /= run_length[j];
        gp_Pnt p0(m->start[0], m->start[1], m->start[2]);
        bool reversed = run_start[j].Distance(p0) > 1e-6 && run_end[j].Distance(p0) <= 1e-6;
        return law_at(*m, reversed ? 1 - t : t);
    };
    auto asked = [&](double t) {
        double s = t * c.total;
        std::size_t j = 0;
        while (j + 1 < n && s >= start[j + 1]) ++j;
        double r = radius_of(j, s);
        // The vertices at the edge's ends: v between edges v - 1 and v (0 and n the ends).
        for (std::size_t v : {j, j + 1}) {
            if ((v == 0 || v == n) && !closed) continue;
            std::size_t before = (v + n - 1) % n, after = v % n;
            if (same(before, after)) continue;
            double h = 0.2 * std::min(c.length[before], c.length[after]);
            double at = v == n ? c.total : start[v];
            double u = (s - (at - h)) / (2 * h);
            if (u <= 0 || u >= 1) continue;
            // The side across the contour's start measured on around it.
            double sb = s, sa = s;
            if (v == 0) sb += c.total;
            if (v == n) sa -= c.total;
            double rb = radius_of(before, sb), ra = radius_of(after, sa);
            r = rb + (ra - rb) * u * u * (3 - 2 * u);
        }
        return r;
    };
    Law law;
    const int stations = 24 * static_cast<int>(n) + 1;
    for (int k = 0; k < stations; ++k) {
        double t = double(k) / (stations - 1);
        law.emplace_back(t, asked(t));
        if (!(law.back().second > 0)) return Law();
    }
    if (!varies) return by_edges(c, law);
    return corrected_law(shape, edge_faces, fillet, ic, [&](double t) { return law_value(law, t); });
}

bool alone_blend(BODY* body, const TopoDS_Shape& shape, EDGE* edge) {
    const BLEND_MARK& m = *mark_of(edge);
    if (m.kind == Blend::round || m.kind == Blend::fixed_width) return true;
    if (m.kind != Blend::law || m.law.size() < 2) return false;
    const auto& [t0, r0] = m.law.front();
    const auto& [t1, r1] = m.law.back();
    if (t0 != 0 || t1 != 1) return false;
    for (const auto& [t, r] : m.law)
        if (std::abs(r - (r0 + t * (r1 - r0))) > 1e-12 * std::max(r0, r1)) return false;
    for (const Step& s : chain_of(shape, edge_shape(edge))) {
        if (s.edge.IsSame(edge_shape(edge))) continue;
        const BLEND_MARK* other = mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
        if (other && same_blend(*other, m)) return false;
    }
    return true;
}

std::vector<EDGE*> marked_edges(ENTITY_LIST& list, BODY*& body) {
    std::vector<EDGE*> out;
    body = nullptr;
    if (list.count() == 1 && kit_access::node(list[0]) && kit_access::node(list[0])->kind == kit::Kind::body) {
        body = static_cast<BODY*>(list[0]);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, edges);
        for (int i = 1; i <= edges.Extent(); ++i) {
            ENTITY* e = kit::entity_of(body, kit::Kind::edge, edges(i).Oriented(TopAbs_FORWARD));
            if (mark_of(e)) out.push_back(static_cast<EDGE*>(e));
        }
        return out;
    }
    std::vector<EDGE*> all;
    if (!edges_of(list, all, body)) {
        body = nullptr;
        return out;
    }
    for (EDGE* e : all)
        if (mark_of(e)) out.push_back(e);
    return out;
}

TopoDS_Shape first_face(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                        const TopTools_IndexedMapOfShape& faces) {
    TopoDS_Shape best;
    int at = 0;
    for (const TopoDS_Shape& f : edge_faces.FindFromKey(edge)) {
        int i = faces.FindIndex(f);
        if (at == 0 || i < at) {
            at = i;
            best = f;
        }
    }
    return best;
}

TopoDS_Shape run_first_face(const TopoDS_Shape& body, const TopoDS_Edge& edge,
                            const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                            const TopTools_IndexedMapOfShape& faces, const std::set<const void*>& conic) {
    std::vector<Step> chain = chain_of(body, edge);
    const long n = static_cast<long>(chain.size());
    const bool closed = chain_closes(chain);
    long at = 0;
    while (at < n && !chain[at].edge.IsSame(edge)) ++at;
    if (at == n) return first_face(edge, edge_faces, faces);
    auto is_conic = [&](long j) { return conic.count(chain[j].edge.TShape().get()) > 0; };
    auto index = [&](long j) { return closed ? (j % n + n) % n : j; };
    // The run about the edge, in the chain's order.
    long lo = at, hi = at;
    while (hi - lo + 1 < n && (closed || lo > 0) && is_conic(index(lo - 1))) --lo;
    while (hi - lo + 1 < n && (closed || hi < n - 1) && is_conic(index(hi + 1))) ++hi;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(body, TopAbs_EDGE, edges);
    long start = lo;
    for (long j = lo; j <= hi; ++j)
        if (edges.FindIndex(chain[index(j)].edge) < edges.FindIndex(chain[index(start)].edge)) start = j;
    TopoDS_Shape first = first_face(chain[index(start)].edge, edge_faces, faces);
    const long way = at >= start ? 1 : -1;
    for (long j = start; j != at; j += way) {
        const TopTools_ListOfShape& was = edge_faces.FindFromKey(chain[index(j)].edge);
        const TopTools_ListOfShape& next = edge_faces.FindFromKey(chain[index(j + way)].edge);
        TopoDS_Shape other = was.First().IsSame(first) ? was.Last() : was.First();
        TopoDS_Shape kept;
        for (const TopoDS_Shape& f : next)
            if (f.IsSame(first)) kept = f;
        if (kept.IsNull())
            for (const TopoDS_Shape& f : next)
                if (f.IsSame(other)) kept = next.First().IsSame(f) ? next.Last() : next.First();
        first = kept.IsNull() ? first_face(chain[index(j + way)].edge, edge_faces, faces) : kept;
    }
    return first;
}

TopoDS_Shape image_in(const TopoDS_Shape& s, const TopTools_IndexedMapOfShape& result, BRepBuilderAPI_MakeShape* algo) {
    if (result.Contains(s)) return s;
    if (algo)
        for (const TopoDS_Shape& i : algo->Modified(s))
            if (result.Contains(i)) return i;
    return TopoDS_Shape();
}

bool each_chain(const TopoDS_Shape& shape, const std::vector<EDGE*>& edges,
                const std::function<bool(const std::vector<Step>&, const std::vector<bool>&)>& f) {
    std::set<const void*> in, seen;
    for (EDGE* e : edges) in.insert(edge_shape(e).TShape().get());
    for (EDGE* e : edges) {
        if (seen.count(edge_shape(e).TShape().get())) continue;
        std::vector<Step> chain = chain_of(shape, edge_shape(e));
        std::vector<bool> taken(chain.size());
        for (std::size_t j = 0; j < chain.size(); ++j) {
            seen.insert(chain[j].edge.TShape().get());
            taken[j] = in.count(chain[j].edge.TShape().get()) > 0;
        }
        if (!f(chain, taken)) return false;
    }
    return true;
}

bool runs_of(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
             bool& whole, const std::set<const void*>& made_apart) {
    out.clear();
    whole = false;
    bool apart = each_chain(shape, edges, [&](const std::vector<Step>& chain, const std::vector<bool>& taken) {
        const std::size_t n = chain.size();
        std::size_t count = 0;
        // A law that the fix takes on some of its edges of the chain is left on the others.
        auto taken_law = [&](const BLEND_MARK& m) {
            if (m.kind != Blend::law) return false;
            for (std::size_t j = 0; j < n; ++j) {
                if (!taken[j]) continue;
                const BLEND_MARK* o = mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge));
                if (o && same_blend(*o, m)) return true;
            }
            return false;
        };
        for (std::size_t j = 0; j < n; ++j) {
            if (taken[j]) {
                ++count;
                continue;
            }
            const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge));
            if (m && !made_apart.count(chain[j].edge.TShape().get()) && !taken_law(*m)) return false;
        }
        if (count == n) {
            whole = true;
            return true;
        }
        bool closed = chain_closes(chain);
        for (std::size_t j = 0; j < n; ++j) {
            bool before = j > 0 ? taken[j - 1] : closed && taken[n - 1];
            if (!taken[j] || before) continue;
            Run r{chain, closed, j, 0};
            while (r.count < n && (closed || j + r.count < n) && taken[(j + r.count) % n]) ++r.count;
            out.push_back(std::move(r));
        }
        return true;
    });
    if (!apart) return false;
    // A law runs over the edges of one chain.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (std::size_t k = 0; k < out[i].count; ++k) {
            const TopoDS_Edge& e = out[i].chain[(out[i].first + k) % out[i].chain.size()].edge;
            const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, e));
            if (m->kind != Blend::law) continue;
            for (std::size_t o = i + 1; o < out.size(); ++o)
                for (std::size_t q = 0; q < out[o].count; ++q) {
                    const TopoDS_Edge& f = out[o].chain[(out[o].first + q) % out[o].chain.size()].edge;
                    if (!out[o].chain.front().edge.IsSame(out[i].chain.front().edge) &&
                        same_blend(*m, *mark_of(kit::entity_of(body, kit::Kind::edge, f))))
                        return false;
                }
        }
    return true;
}

bool chamfer_apart(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& chamfers,
                   const std::set<const void*>& taken) {
    for (EDGE* e : chamfers)
        for (const Step& s : chain_of(shape, edge_shape(e))) {
            const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
            if (!taken.count(s.edge.TShape().get()) || !m || !same_blend(*m, *mark_of(e))) return true;
        }
    return false;
}

bool chamfer_meets_round(const TopoDS_Shape& shape, const std::vector<EDGE*>& chamfers, const std::vector<EDGE*>& rounds) {
    TopTools_IndexedMapOfShape ends;
    for (EDGE* e : rounds) {
        if (chain_closes(chain_of(shape, edge_shape(e)))) return false;
        TopExp::MapShapes(edge_shape(e), TopAbs_VERTEX, ends);
    }
    bool meets = false;
    for (EDGE* e : chamfers) {
        if (chain_closes(chain_of(shape, edge_shape(e)))) return false;
        for (TopExp_Explorer x(edge_shape(e), TopAbs_VERTEX); x.More(); x.Next()) meets = meets || ends.Contains(x.Current());
    }
    return meets;
}

bool kind_runs(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
               const std::set<const void*>& left) {
    bool whole;
    if (!runs_of(body, shape, edges, out, whole, left)) return false;
    out.clear();
    return each_chain(shape, edges, [&](const std::vector<Step>& chain, const std::vector<bool>& taken) {
        const std::size_t n = chain.size();
        std::vector<const BLEND_MARK*> marks(n);
        for (std::size_t j = 0; j < n; ++j)
            if (taken[j]) marks[j] = mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge));
        // Whether a run parts between the chain's edges i and j.
        auto parted = [&](std::size_t i, std::size_t j) {
            if (!marks[i] || !marks[j]) return true;
            bool ci = marks[i]->kind == Blend::chamfer, cj = marks[j]->kind == Blend::chamfer;
            return ci != cj || (ci && !same_blend(*marks[i], *marks[j]));
        };
        bool closed = chain_closes(chain);
        std::size_t starts = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (!marks[j] || !(j > 0 ? parted(j - 1, j) : !closed || parted(n - 1, 0))) continue;
            Run r{chain, closed, j, 0};
            while (r.count < n && (closed || j + r.count < n) && marks[(j + r.count) % n] &&
                   (r.count == 0 || !parted((j + r.count - 1) % n, (j + r.count) % n)))
                ++r.count;
            if (r.count == n && closed) return false;
            out.push_back(std::move(r));
            ++starts;
        }
        if (starts > 0 || !closed) return starts > 0;
        // A closed chain taken whole with one blend or different ones (a law on every edge has
        // no place to start on it) is a run with no ends.
        bool law = true;
        for (std::size_t j = 0; j < n; ++j) {
            if (!marks[j]) return false;
            law = law && marks[j]->kind == Blend::law && same_blend(*marks[j], *marks[0]);
        }
        if (law) return false;
        out.push_back(Run{chain, closed, 0, n});
        return true;
    });
}

}  // namespace kit::blend

namespace {

// Where the chain is at arc length s from its start (at: its length at each vertex): the edge's
// place in the chain and its parameter there.
std::size_t chain_station(const std::vector<Step>& chain, const std::vector<double>& at, double s, double& u) {
    std::size_t j = 0;
    while (j + 1 < chain.size() && s > at[j + 1]) ++j;
    BRepAdaptor_Curve c(chain[j].edge);
    double d = std::clamp(s - at[j], 0.0, at[j + 1] - at[j]);
    u = chain[j].forward ? c.FirstParameter() : c.LastParameter();
    if (d > 0) u = GCPnts_AbscissaPoint(c, chain[j].forward ? d : -d, u).Parameter();
    return j;
}

// The chain's point at arc length s and its way there.
gp_Pnt chain_point(const std::vector<Step>& chain, const std::vector<double>& at, double s, gp_Vec& way) {
    double u;
    std::size_t j = chain_station(chain, at, s, u);
    gp_Pnt p;
    BRepAdaptor_Curve(chain[j].edge).D1(u, p, way);
    if (!chain[j].forward) way.Reverse();
    return p;
}

// The solid on one side of a plane, out to a box around the shape: the side the normal points.
TopoDS_Shape side_of(const gp_Pnt& p, const gp_Dir& n, double size) {
    gp_Ax2 axes(p, n);
    gp_Pnt corner = p.Translated(-size * gp_Vec(axes.XDirection()) - size * gp_Vec(axes.YDirection()));
    return BRepPrimAPI_MakeBox(gp_Ax2(corner, n, axes.XDirection()), 2 * size, 2 * size, size).Shape();
}

}  // namespace

namespace kit::blend {

gp_Pnt step_start(const Step& s) {
    return BRep_Tool::Pnt(s.forward ? TopExp::FirstVertex(s.edge) : TopExp::LastVertex(s.edge));
}

gp_Pnt step_end(const Step& s) {
    return BRep_Tool::Pnt(s.forward ? TopExp::LastVertex(s.edge) : TopExp::FirstVertex(s.edge));
}

Span law_span(BODY* body, const std::vector<Step>& chain, const std::vector<double>& at, bool closed,
              const BLEND_MARK& law) {
    const std::size_t n = chain.size();
    std::vector<bool> on(n);
    for (std::size_t j = 0; j < n; ++j) {
        const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge));
        on[j] = m && same_blend(*m, law);
    }
    gp_Pnt p0(law.start[0], law.start[1], law.start[2]);
    // Where the order begins: an open chain at its start; a closed one at the edge the law
    // starts from, or after the one it ends on.
    std::size_t origin = 0;
    bool found = false;
    if (closed) {
        for (std::size_t j = 0; j < n && !found; ++j)
            if (on[j] && !on[(j + n - 1) % n] && step_start(chain[j]).Distance(p0) <= 1e-6) origin = j, found = true;
        for (std::size_t j = 0; j < n && !found; ++j)
            if (on[j] && !on[(j + 1) % n] && step_end(chain[j]).Distance(p0) <= 1e-6)
                origin = (j + 1) % n, found = true;
        for (std::size_t j = 0; j < n && !found; ++j)
            if (on[j] && !on[(j + n - 1) % n]) origin = j, found = true;
    }
    Span span;
    span.before.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (origin + i) % n;
        span.before[j] = span.length;
        if (!on[j]) continue;
        span.order.push_back(j);
        span.length += at[j + 1] - at[j];
    }
    if (!span.order.empty())
        span.reversed = step_start(chain[span.order.front()]).Distance(p0) > 1e-6 &&
                        step_end(chain[span.order.back()]).Distance(p0) <= 1e-6;
    return span;
}

bool open_runs_of_closed(BODY* body, const std::vector<Step>& chain, const BLEND_MARK& law) {
    if ((law.kind != Blend::turned && law.kind != Blend::conic) || !chain_closes(chain)) return false;
    const std::size_t n = chain.size();
    std::vector<bool> on(n);
    for (std::size_t j = 0; j < n; ++j) {
        const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge));
        on[j] = m && same_blend(*m, law);
    }
    std::size_t starts = 0;
    for (std::size_t j = 0; j < n; ++j) starts += on[j] && !on[(j + n - 1) % n];
    return starts >= 1;
}

std::vector<double> chain_lengths(const std::vector<Step>& chain) {
    std::vector<double> at(chain.size() + 1, 0);
    for (std::size_t j = 0; j < chain.size(); ++j)
        at[j + 1] = at[j] + GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(chain[j].edge));
    return at;
}

}  // namespace kit::blend

namespace {

// The kernel's round of the run's whole chain, with the radius radius(s) at the chain's arc
// length s (at: the chain's length at each vertex).
int chain_round(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const Run& run,
                const std::vector<double>& at, const std::function<double(double)>& radius, TopoDS_Shape& blended) {
    const std::size_t n = run.chain.size();
    BRepFilletAPI_MakeFillet fillet(shape);
    fillet.Add(run.chain[run.first].edge);
    if (fillet.NbContours() != 1 || fillet.NbEdges(1) != static_cast<int>(n)) return KIT_BLEND_PARTIAL_CHAIN;
    // The contour's arc length against the chain's: each of its edges found in the chain, run
    // its way or the other.
    Contour contour = contour_of(fillet, 1);
    std::vector<std::size_t> place(n);
    std::vector<bool> along(n);
    for (std::size_t j = 0; j < n; ++j) {
        std::size_t i = 0;
        while (i < n && !run.chain[i].edge.IsSame(contour.edges[j])) ++i;
        if (i == n) return KIT_BLEND_PARTIAL_CHAIN;
        place[j] = i;
        along[j] = contour.forward[j] == run.chain[i].forward;
    }
    auto asked = [&](double t) {
        double sc = t * contour.total;
        std::size_t j = 0;
        double before = 0;
        while (j + 1 < n && sc > before + contour.length[j]) before += contour.length[j++];
        double l = std::clamp(sc - before, 0.0, contour.length[j]);
        std::size_t i = place[j];
        return radius(along[j] ? at[i] + l : at[i + 1] - l);
    };
    for (int k = 0; k <= 48; ++k)
        if (!(asked(k / 48.0) > 0)) return KIT_BLEND_BAD_EDGE;
    // The last pass of the law's correction built the contour's round with the law found.
    TopoDS_Shape made;
    Law law = corrected_law(shape, edge_faces, fillet, 1, asked, &made);
    if (!made.IsNull()) {
        blended = made;
        return 0;
    }
    set_contour_law(fillet, 1, law);
    fillet.Build();
    if (!fillet.IsDone()) return KIT_BLEND_FAILED;
    blended = fillet.Shape();
    return 0;
}

// The edge of the shape whose middle lies at p, else a null edge.
TopoDS_Edge edge_at(const TopoDS_Shape& shape, const gp_Pnt& p) {
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        if (c.Value(0.5 * (c.FirstParameter() + c.LastParameter())).Distance(p) < 1e-7)
            return TopoDS::Edge(x.Current().Oriented(TopAbs_FORWARD));
    }
    return TopoDS_Edge();
}

gp_Pnt middle_of(const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    return c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
}

// The round of an open chain that ends on the cap of a round stopped there before (a plane face
// square to the chain at its end vertex): the body is filled out past each such end with the
// cap's prism, the chain running on straight along its edge, and the kernel rounds that chain,
// the radius at the chain's arc length s given by radius(s) (before its start, s < 0). The
// filled body, its round and which ends were filled; false where no end has a cap or the
// kernel fails on it too.
bool filled_round(const TopoDS_Shape& shape, const Run& run, const std::function<double(double)>& radius,
                  const bool ends[2], TopoDS_Shape& filled, TopoDS_Shape& blended, bool made[2]) {
    TopTools_IndexedDataMapOfShapeListOfShape vertex_faces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
    TopTools_ListOfShape args, tools;
    args.Append(shape);
    for (int k = 0; k < 2; ++k) {
        made[k] = false;
        if (!ends[k]) continue;
        const Step& s = k == 0 ? run.chain.front() : run.chain.back();
        bool last = (k == 1) == s.forward;  // the chain's end at the edge's last vertex
        TopoDS_Vertex v = last ? TopExp::LastVertex(s.edge) : TopExp::FirstVertex(s.edge);
        gp_Vec out = end_tangent(s.edge, last);
        if (!last) out.Reverse();
        if (out.Magnitude() < 1e-12) continue;
        const gp_Dir away(out);
        for (const TopoDS_Shape& f : vertex_faces.FindFromKey(v)) {
            BRepAdaptor_Surface sf(TopoDS::Face(f));
            if (sf.GetType() != GeomAbs_Plane) continue;
            gp_Dir nf = sf.Plane().Axis().Direction();
            if (f.Orientation() == TopAbs_REVERSED) nf.Reverse();
            if (!nf.IsEqual(away, 1e-9) || sf.Plane().Distance(BRep_Tool::Pnt(v)) > 1e-9) continue;
            Bnd_Box box;
            BRepBndLib::Add(f, box);
            BRepPrimAPI_MakePrism prism(f, 2 * std::sqrt(box.SquareExtent()) * gp_Vec(away));
            if (!prism.IsDone()) return false;
            tools.Append(prism.Shape());
            made[k] = true;
            break;
        }
    }
    if (tools.IsEmpty()) return false;
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(args);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors()) return false;
    ShapeUpgrade_UnifySameDomain unify(fuse.Shape(), Standard_False, Standard_True, Standard_False);
    unify.Build();
    filled = unify.Shape();
    // The chain on the filled body, its arc length against the chain's.
    const std::size_t n = run.chain.size();
    TopoDS_Edge e0 = edge_at(filled, middle_of(run.chain[0].edge));
    TopoDS_Edge ef = edge_at(filled, middle_of(run.chain[run.first].edge));
    if (e0.IsNull() || ef.IsNull()) return false;
    Run on{chain_of(filled, ef), false, 0, run.count};
    on.closed = chain_closes(on.chain);
    std::size_t k0 = 0;
    while (k0 < on.chain.size() && !on.chain[k0].edge.IsSame(e0)) ++k0;
    while (on.first < on.chain.size() && !on.chain[on.first].edge.IsSame(ef)) ++on.first;
    if (k0 == on.chain.size() || on.first == on.chain.size() || on.chain.size() < n) return false;
    const std::vector<double> at = chain_lengths(on.chain);
    const bool along = step_start(on.chain[k0]).Distance(step_start(run.chain[0])) < 1e-7;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndUniqueAncestors(filled, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    // Where the fills close the chain, the radius passes across them from the chain's end value
    // to its start value, each with its slope.
    const double length = chain_lengths(run.chain)[n], around = at[on.chain.size()], h = 1e-4 * length;
    auto on_radius = [&](double s) {
        double x = along ? s - at[k0] : at[k0 + 1] - s;
        if (!on.closed) return radius(x);
        x = std::fmod(x, around);
        if (x < 0) x += around;
        if (x <= length) return radius(x);
        double w = around - length, u = (x - length) / w;
        double r0 = radius(length), r1 = radius(0);
        double d0 = (r0 - radius(length - h)) / h * w, d1 = (radius(h) - r1) / h * w;
        double u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * r0 + (u3 - 2 * u2 + u) * d0 + (3 * u2 - 2 * u3) * r1 + (u3 - u2) * d1;
    };
    return chain_round(filled, edge_faces, on, at, on_radius, blended) == 0;
}

// The blends of a run of a tangent chain, the rest of the chain left: the kernel rounds the
// whole chain with the run's radius (held beyond the run at its end values, reached with the
// slope there), and only the part of that round between the section planes at the run's ends
// is kept, so that the round stops in those planes, closed there by the section (a whole closed
// chain has no ends: all its round takes is kept). On the run
// each edge takes its own blend: a constant round, a fixed width (the radius of its chord
// between the faces), or a law over the consecutive edges that carry it, from its start point;
// the radius changes smoothly across each vertex where two blends meet, over a fifth of the
// shorter edge on either side. A run of one chamfer is the kernel's chamfer of the chain kept
// the same way. 0 and what the blend takes from the body, or the kit's error:
// KIT_BLEND_PARTIAL_CHAIN where the run's planes do not part it from the rest of the chain.
int run_strip(BODY* body, const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
              const Run& run, TopoDS_Shape& kept) {
    const std::size_t n = run.chain.size(), count = run.count;
    const std::vector<double> at = chain_lengths(run.chain);  // the chain's arc length at each vertex
    const double total = at[n];
    const double from = at[run.first];
    // The run's edges in its order: their blends and their arc length from the run's start.
    std::vector<const BLEND_MARK*> marks(count);
    std::vector<double> local(count + 1, 0);
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t j = (run.first + k) % n;
        marks[k] = mark_of(kit::entity_of(body, kit::Kind::edge, run.chain[j].edge));
        local[k + 1] = local[k] + at[j + 1] - at[j];
    }
    const double length = local[count];
    auto chain_s = [&](double d) {
        double s = from + std::clamp(d, 0.0, length);
        return s > total ? s - total : s;
    };
    auto same = [&](std::size_t i, std::size_t k) { return same_blend(*marks[i], *marks[k]); };
    std::vector<Span> spans(count);
    for (std::size_t k = 0; k < count; ++k)
        if (marks[k]->kind == Blend::law) spans[k] = law_span(body, run.chain, at, run.closed, *marks[k]);
    auto edge_radius = [&](std::size_t k, double d) {
        const BLEND_MARK& m = *marks[k];
        if (m.kind == Blend::round) return m.a;
        if (m.kind == Blend::fixed_width) {
            double u;
            const TopoDS_Edge& e = run.chain[chain_station(run.chain, at, chain_s(d), u)].edge;
            const TopTools_ListOfShape& faces = edge_faces.FindFromKey(e);
            double phi = face_normal(TopoDS::Face(faces.First()), e, u).Angle(face_normal(TopoDS::Face(faces.Last()), e, u));
            return std::sin(phi / 2) > 1e-6 ? m.a / (2 * std::sin(phi / 2)) : 0.0;
        }
        // The edge's own part of the span: d held on edge k of the run.
        std::size_t j = (run.first + k) % n;
        double into = std::clamp(d - local[k], 0.0, local[k + 1] - local[k]);
        const Span& span = spans[k];
        double t = std::clamp((span.before[j] + into) / span.length, 0.0, 1.0);
        return law_at(m, span.reversed ? 1 - t : t);
    };
    // The radius at arc length d along the run.
    auto inside = [&](double d) {
        std::size_t k = 0;
        while (k + 1 < count && d > local[k + 1]) ++k;
        double r = edge_radius(k, d);
        for (std::size_t v : {k, k + 1}) {
            if (v == 0 || v == count || same(v - 1, v)) continue;
            double h = 0.2 * std::min(local[v] - local[v - 1], local[v + 1] - local[v]);
            double u = (d - (local[v] - h)) / (2 * h);
            if (u <= 0 || u >= 1) continue;
            double rb = edge_radius(v - 1, d), ra = edge_radius(v, d);
            r = rb + (ra - rb) * u * u * (3 - 2 * u);
        }
        return r;
    };
    // The radius at chain arc length s: beyond the run its end value, reached with the slope
    // there, so that the radius stays smooth across the vertex (the kernel's round strays from
    // a radius that turns sharply there).
    auto radius = [&](double s) {
        double d = s - from;
        if (run.closed && d < 0) d += total;
        double beyond = 0;  // signed, past the run's start (< 0) or end (> 0)
        if (d > length) {
            bool before = run.closed && d - length > total - d;
            beyond = before ? d - total : d - length;
            d = before ? 0 : length;
        } else if (d < 0) {
            beyond = d;
            d = 0;
        }
        double r = inside(d);
        if (beyond == 0) return r;
        const double h = 1e-4 * length, ease = 0.1 * length;
        double slope = (d == 0 ? inside(h) - r : r - inside(length - h)) / h;
        return r + slope * ease * std::tanh(beyond / ease);
    };
    TopoDS_Shape blended, base = shape;  // the round, and the body it is made on
    bool capped[2] = {false, false};  // made past the chain's start, its end: the run stops in the planes there too
    if (marks[0]->kind == Blend::chamfer) {
        // A run of one chamfer: the kernel's chamfer of the whole chain, the first distance on
        // the first face of the run's first edge.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        const TopoDS_Edge& e = run.chain[run.first].edge;
        BRepFilletAPI_MakeChamfer chamfer(shape);
        chamfer.Add(marks[0]->a, marks[0]->b, e, TopoDS::Face(first_face(e, edge_faces, faces)));
        if (chamfer.NbContours() != 1 || chamfer.NbEdges(1) != static_cast<int>(n)) return KIT_BLEND_PARTIAL_CHAIN;
        chamfer.Build();
        if (!chamfer.IsDone()) return KIT_BLEND_FAILED;
        blended = chamfer.Shape();
    } else if (run.closed && count == n && !std::all_of(marks.begin(), marks.end(), [&](const BLEND_MARK* m) {
                   return same_blend(*m, *marks[0]);
               })) {
        // A whole closed chain of different blends: the kernel's round of it as made on its own.
        BRepFilletAPI_MakeFillet fillet(shape);
        fillet.Add(run.chain[0].edge);
        if (fillet.NbContours() != 1 || fillet.NbEdges(1) != static_cast<int>(n)) return KIT_BLEND_PARTIAL_CHAIN;
        Law law = chain_law(body, shape, edge_faces, fillet, 1);
        if (law.empty()) return KIT_BLEND_BAD_EDGE;
        set_contour_law(fillet, 1, law);
        fillet.Build();
        if (!fillet.IsDone()) return KIT_BLEND_FAILED;
        blended = fillet.Shape();
    } else if (int err = chain_round(shape, edge_faces, run, at, radius, blended)) {
        // The run's own ends first, then both.
        const bool own[2] = {run.first == 0, run.first + count == n}, both[2] = {true, true};
        if (err != KIT_BLEND_FAILED || run.closed ||
            !(filled_round(shape, run, radius, own, base, blended, capped) ||
              filled_round(shape, run, radius, both, base, blended, capped)))
            return err;
    }
    // What the blend takes from the body, kept between the run's planes. The round is the
    // kernel's of this body: its faces meet the body's only on the edges and faces they share,
    // so the cut glues them and intersects no faces. Its edges are met with the faces on every
    // core, as in the final cut.
    BRepAlgoAPI_Cut strip;
    {
        TopTools_ListOfShape from, by;
        from.Append(base);
        by.Append(blended);
        strip.SetArguments(from);
        strip.SetTools(by);
        strip.SetGlue(BOPAlgo_GlueShift);
        strip.SetRunParallel(Standard_True);
        strip.Build();
    }
    if (!strip.IsDone() || strip.HasErrors()) return KIT_BLEND_FAILED;
    const TopoDS_Shape taken = strip.Shape();
    kept = taken;
    if (run.closed && count == n) return 0;
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double size = 4 * std::sqrt(box.SquareExtent()) + 1;
    // The section plane at s, its normal the chain's way there.
    auto plane_at = [&](double s, gp_Pnt& p, gp_Vec& w) {
        p = chain_point(run.chain, at, s, w);
        return w.Magnitude() >= 1e-12;
    };
    std::size_t last = run.first + count;  // the vertex after the run, modulo n when closed
    bool from_vertex = run.closed || run.first > 0 || capped[0], to_vertex = run.closed || last < n || capped[1];
    double to = from + length;
    if (to > total + 1e-9) to -= total;
    // What is kept ahead of the plane at from and behind the one at to, as asked: the two sides
    // met first, so that the round is cut once.
    auto keep_between = [&](bool ahead_of_from, bool behind_to) -> bool {
        TopoDS_Shape sides[2];
        int given = 0;
        for (int k = 0; k < 2; ++k) {
            if (!(k == 0 ? ahead_of_from : behind_to)) continue;
            gp_Vec w;
            gp_Pnt p;
            if (!plane_at(k == 0 ? from : to, p, w)) return false;
            sides[given++] = side_of(p, gp_Dir(k == 0 ? w : -w), size);
        }
        if (given == 0) return true;
        TopoDS_Shape region = sides[0];
        if (given == 2) {
            BRepAlgoAPI_Common both(sides[0], sides[1]);
            if (!both.IsDone() || both.HasErrors()) return false;
            region = both.Shape();
        }
        BRepAlgoAPI_Common common(kept, region);
        if (!common.IsDone() || common.HasErrors()) return false;
        kept = common.Shape();
        return true;
    };
    // Whether the piece touches the chain's edge j at a fraction t of its length.
    auto beside = [&](const TopoDS_Shape& piece, std::size_t j, double t, bool& on) {
        gp_Vec way;
        gp_Pnt p = chain_point(run.chain, at, at[j] + t * (at[j + 1] - at[j]), way);
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), piece);
        if (!dist.IsDone()) return false;
        on = dist.Value() < 1e-6;
        return true;
    };
    auto on_run = [&](std::size_t j) { return (j + n - run.first) % n < count; };
    // What is kept runs along every edge of the run and beside none of the rest of the chain,
    // at the given fractions of each edge.
    auto check = [&](std::initializer_list<double> fractions) -> int {
        for (std::size_t j = 0; j < n; ++j)
            for (double t : fractions) {
                bool on;
                if (!beside(kept, j, t, on)) return KIT_BLEND_FAILED;
                if (on_run(j) != on) return on_run(j) ? KIT_BLEND_FAILED : KIT_BLEND_PARTIAL_CHAIN;
            }
        return 0;
    };
    TopoDS_Compound pieces;
    BRep_Builder builder;
    int err = 0;
    if (!keep_between(from_vertex, to_vertex)) {
        err = KIT_BLEND_FAILED;
    } else {
        // Where the planes also cross the chain's round away from the run (a straight run on a
        // closed chain), only the pieces along the run are kept.
        builder.MakeCompound(pieces);
        for (TopExp_Explorer x(kept, TopAbs_SOLID); x.More(); x.Next()) {
            bool on = false;
            for (std::size_t k = 0; k < count && !on; ++k)
                if (!beside(x.Current(), (run.first + k) % n, 0.5, on)) return KIT_BLEND_FAILED;
            if (on) builder.Add(pieces, x.Current());
        }
        kept = pieces;
        err = check({0.5});
    }
    if (err == 0 || !from_vertex || !to_vertex) return err;
    // A run turning further than its planes part (most of a closed chain): what the round takes
    // split by the two planes, every piece kept but those beside the edges the run leaves.
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape args, tools;
    args.Append(taken);
    for (double s : {from, to}) {
        gp_Pnt p;
        gp_Vec w;
        if (!plane_at(s, p, w)) return KIT_BLEND_FAILED;
        tools.Append(BRepBuilderAPI_MakeFace(gp_Pln(p, gp_Dir(w)), -size, size, -size, size).Face());
    }
    split.SetArguments(args);
    split.SetTools(tools);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return KIT_BLEND_FAILED;
    builder.MakeCompound(pieces);
    for (TopExp_Explorer x(split.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        bool off = false;
        for (std::size_t j = 0; j < n && !off; ++j)
            for (double t : {0.25, 0.5, 0.75})
                if (!on_run(j)) {
                    bool on;
                    if (!beside(x.Current(), j, t, on)) return KIT_BLEND_FAILED;
                    off = off || on;
                }
        if (!off) builder.Add(pieces, x.Current());
    }
    kept = pieces;
    return check({0.25, 0.5, 0.75}) ? err : 0;
}

}  // namespace

namespace kit::blend {

int partial_rounds(BODY* body, const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                   const std::vector<Run>& runs, TopoDS_Shape& result, Handle(BRepTools_History)& history) {
    TopTools_ListOfShape args, tools;
    args.Append(shape);
    for (const Run& run : runs) {
        TopoDS_Shape kept;
        if (int err = run_strip(body, shape, edge_faces, run, kept)) return err;
        tools.Append(kept);
    }
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.SetRunParallel(Standard_True);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
    history = kit::history_of(args, cut);
    result = cut.Shape();
    return 0;
}

}  // namespace kit::blend
