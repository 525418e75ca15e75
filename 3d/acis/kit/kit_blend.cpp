// Blends set on edges as pending marks and fixed by the kernel.
//
// Decisions kept here:
// - A pending blend is an attribute of the edge (BLEND_MARK): it follows splits, is copied
//   and saved with the body. A law is kept as radii at fractions of its sequence's length,
//   measured from the sequence's start point.
// - Fixing makes the rounds in one fillet, then the chamfers in one chamfer on its result,
//   then the conic rounds on that; the result must pass the kernel's check. Only then the body
//   takes it, attributes carried, and the fixed marks go. A failure leaves the body and every
//   mark as they were.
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

namespace {

int BLEND_MARK_TYPE = -1;
restore_def* BLEND_MARK_subclasses = nullptr;
constexpr int BLEND_MARK_LEVEL = 2;

// conic: set-backs along the sequence, law on the first face, a to b on the second; turned:
// the same, its elliptic section turned.
// pair: a round between two faces meeting at no edge, kept on the body.
enum class Blend : int {
    round = 1,
    chamfer = 2,
    law = 3,
    fixed_width = 4,
    vertex = 5,
    instruction = 6,
    conic = 7,
    pair = 8,
    turned = 9
};

// A pending blend on an edge.
class BLEND_MARK : public ATTRIB {
  public:
    explicit BLEND_MARK(ENTITY* owner = nullptr) : ATTRIB(owner) {}
    const char* type_name() const override { return "pending_blend"; }
    int identity(int level) const override {
        if (level == 0 || level == BLEND_MARK_LEVEL) return BLEND_MARK_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        return level > BLEND_MARK_LEVEL ? -1 : ATTRIB::identity(level);
    }
    ATTRIB* make_copy() const override {
        auto* c = new BLEND_MARK();
        c->take(*this);
        return c;
    }
    void split_owner(ENTITY* piece) override { static_cast<BLEND_MARK*>(make_copy())->move(piece); }
    void merge_owner(ENTITY*, logical) override {}
    void save(ENTITY_LIST& list) const override {
        save_begin();
        write_id_level("pending_blend", BLEND_MARK_LEVEL);
        ATTRIB::save_common(list);
        write_int(static_cast<int>(kind));
        write_real(a);
        write_real(b);
        for (int k = 0; k < 3; ++k) write_real(start[k]);
        write_int(static_cast<int>(law.size()));
        for (const auto& [t, r] : law) {
            write_real(t);
            write_real(r);
        }
        write_int(sheet);
        write_int(transition);
        if (kind == Blend::pair)
            for (int k = 0; k < 2; ++k) {
                write_int(kinds[k]);
                for (int j = 0; j < 3; ++j) write_real(at[k][j]);
            }
        if (kind == Blend::turned)
            for (double t : turn) write_real(t);
        save_end(list);
    }
    void restore() {
        ATTRIB::restore_common();
        kind = static_cast<Blend>(read_int());
        a = read_real();
        b = read_real();
        for (double& c : start) c = read_real();
        int n = read_int();
        for (int k = 0; k < n && k < 100000; ++k) {
            double t = read_real();
            law.emplace_back(t, read_real());
        }
        sheet = read_int();
        transition = read_int();
        if (kind == Blend::pair)
            for (int k = 0; k < 2; ++k) {
                kinds[k] = read_int();
                for (double& c : at[k]) c = read_real();
            }
        if (kind == Blend::turned)
            for (double& t : turn) t = read_real();
    }
    void take(const BLEND_MARK& o) {
        kind = o.kind;
        a = o.a;
        b = o.b;
        for (int k = 0; k < 3; ++k) start[k] = o.start[k];
        law = o.law;
        fixing = o.fixing;
        sheet = o.sheet;
        own_chain = o.own_chain;
        transition = o.transition;
        for (int k = 0; k < 2; ++k) {
            kinds[k] = o.kinds[k];
            for (int j = 0; j < 3; ++j) at[k][j] = o.at[k][j];
            turn[k] = o.turn[k];
            found_of[k] = o.found_of[k];
        }
        found = o.found;
        found_on = o.found_on;
    }

    Blend kind = Blend::round;
    double a = 0, b = 0;          // radius or width; chamfer distances
    double start[3] = {0, 0, 0};  // where the law's sequence starts
    std::vector<std::pair<double, double>> law;  // (fraction of the sequence, radius)
    bool fixing = false;          // taken by the fix in progress
    int sheet = 0;                // the staging sheet that gathered it, 0 for none
    bool own_chain = false;       // the sheet found its chain holding edges the sheet leaves
    int transition = 0;           // an instruction's transition
    // A pair's entities: their kinds (2 face) and where the ball touches them; its radius in a,
    // its convexity in b, its help point in start.
    int kinds[2] = {0, 0};
    double at[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double turn[2] = {0, 0};  // a turned section's turn at the sequence's start and end
    // A pair's path as found when it was set, on that shape of the body and between those
    // entities; the fix takes it while they are the body's and its entities still. Not saved.
    kit::PairSpine found;
    TopoDS_Shape found_on, found_of[2];

  protected:
    ~BLEND_MARK() override { check_destroy(); }
};

ATTRIB* restore_blend() {
    auto* a = new BLEND_MARK();
    a->restore();
    return a;
}
restore_def blend_def(ATTRIB_subclasses, "pending_blend", &BLEND_MARK_TYPE, restore_blend, BLEND_MARK_subclasses);

// The entity's pending blend that makes a shape (instructions and vertex marks are not one).
BLEND_MARK* mark_of(const ENTITY* e, bool making = true) {
    for (ATTRIB* a = find_attrib(e, BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE)) {
        auto* m = static_cast<BLEND_MARK*>(a);
        if ((m->kind != Blend::vertex && m->kind != Blend::instruction) == making) return m;
    }
    return nullptr;
}

const TopoDS_Edge& edge_shape(const ENTITY* e) { return TopoDS::Edge(kit::shape_of(e)); }

// The live edges of the list, all of one body; false when an entry is not one.
bool edges_of(ENTITY_LIST& list, std::vector<EDGE*>& out, BODY*& body) {
    body = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        const kit_node* n = kit::live(e, "blend");
        if (!n || n->kind != kit::Kind::edge || !n->body) return false;
        if (body && n->body != body) return false;
        body = n->body;
        out.push_back(static_cast<EDGE*>(e));
    }
    return !out.empty();
}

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

// One step of the chain: the edge leaving the vertex tangent to the incoming direction.
struct Step {
    TopoDS_Edge edge;
    bool forward;  // runs from the vertex along its own way
};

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

// The chain through the edge, in order, with each edge's way along the chain.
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

// Whether the chain of more than one edge ends where it starts.
bool chain_closes(const std::vector<Step>& chain) {
    const Step& a = chain.front();
    const Step& b = chain.back();
    return chain.size() > 1 && (a.forward ? TopExp::FirstVertex(a.edge) : TopExp::LastVertex(a.edge))
                                   .IsSame(b.forward ? TopExp::LastVertex(b.edge) : TopExp::FirstVertex(b.edge));
}

// Where the sequence starts: the end of first not shared with the rest of the list. A first
// edge apart from the rest of its tangent chain's listed edges starts it at its end beside the
// longer stretch of the chain that holds none of them (beyond an open chain's end, endless),
// so that the sequence runs across the shorter stretches; with stretches alike, as an edge alone.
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

// Puts a mark on each edge; the old marks go only when every new one is made.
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

using Law = std::vector<std::pair<double, double>>;  // (fraction of a length, radius), rising

// The radius of a law at a fraction, linear between its points.
double law_value(const Law& l, double t) {
    if (t <= l.front().first) return l.front().second;
    for (std::size_t k = 1; k < l.size(); ++k)
        if (t <= l[k].first) {
            double u = (t - l[k - 1].first) / std::max(l[k].first - l[k - 1].first, 1e-300);
            return l[k - 1].second + u * (l[k].second - l[k - 1].second);
        }
    return l.back().second;
}

// The radius of a mark's law at a fraction of its sequence.
double law_at(const BLEND_MARK& m, double t) { return m.law.empty() ? m.a : law_value(m.law, t); }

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

// Gives the contour the radius law over its whole length. The kernel takes a law per edge,
// over the edge's own share of the contour: each edge gets its piece, the pieces meeting
// at the vertices with the same radius.
void set_contour_law(BRepFilletAPI_MakeFillet& f, int ic, const std::function<double(double)>& radius) {
    Contour c = contour_of(f, ic);
    const int n = 81;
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

// The normal of the face at a point of one of its edges, outward.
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

// The law given to the kernel so that its round has the radius asked along the contour. The
// kernel rolls its ball along a smoothed copy of the contour, which near the vertices of a
// chain puts a changing radius off its station: the law is corrected against the radius
// measured on a fillet of the contour alone.
Law corrected_law(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                  const BRepFilletAPI_MakeFillet& fillet, int ic, const std::function<double(double)>& asked) {
    constexpr int n = 97;
    std::vector<Station> stations = contour_stations(fillet, ic, n);
    Law law;
    for (const Station& st : stations) law.emplace_back(st.fraction, asked(st.fraction));
    if (fillet.NbEdges(ic) < 2) return law;
    for (int pass = 0; pass < 4; ++pass) {
        BRepFilletAPI_MakeFillet one(shape);
        one.Add(fillet.Edge(ic, 1));
        if (one.NbContours() != 1 || !one.FirstVertex(1).IsSame(fillet.FirstVertex(ic))) break;
        set_contour_law(one, 1, [&](double t) { return law_value(law, t); });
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
        if (measured < n / 2 || worst <= 1e-4 * asked(0.5)) break;
        for (int k = 0; k < n; ++k)
            if (r[k] > 0) law[k].second *= asked(stations[k].fraction) / r[k];
    }
    return law;
}

// The rolling radius along the contour that gives the chord width w: first w / (2 sin(phi/2)),
// with phi the angle between the faces' normals at stations along the edges; then corrected
// against the chord measured on a fillet of the contour alone, since on curved faces the
// contact points lie off the edge, where the normals differ. Empty when an edge has not two
// faces, they are tangent, or the kernel cannot round the contour.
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

// Two marks that make one blend.
bool same_blend(const BLEND_MARK& x, const BLEND_MARK& y) {
    return x.kind == y.kind && x.a == y.a && x.b == y.b && x.law == y.law &&
           std::equal(x.start, x.start + 3, y.start);
}

// A contour whose edges carry different blends: constant rounds of their own radii and laws,
// each law over the run of consecutive edges that carry it, from its start point. The radius
// changes smoothly across each vertex where the two sides differ, over a fifth of the shorter
// edge on either side. A contour of constant rounds holds each radius away from the vertices,
// where the kernel's smoothing of the contour does not reach; one with a law is corrected as
// a law of its own. A fixed width is the radius of its chord between the faces at the edge.
// Empty when a fixed width's faces are tangent.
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
    if (!varies) return law;
    return corrected_law(shape, edge_faces, fillet, ic, [&](double t) { return law_value(law, t); });
}

// Whether the edge's blend can be made on it alone, the rest of its chain left: a constant
// round, a fixed width, or a radius changing linearly along it when no other edge of the chain
// shares its law (which runs over their whole sequence).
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

// The marked edges the fix takes: every marked edge of the body, or the listed ones.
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

// The edge's first face in the body's face order.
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

// The face of a conic round's first set-backs. Along a run of a chain's conic edges it keeps to
// one side (the face shared at each vertex, or the one beside the face shared), taken from the
// run's first edge in the body's order, so that equal set-backs give equal sections at the
// run's vertices.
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

// The entity's shape in the result: itself, else its first image.
TopoDS_Shape image_in(const TopoDS_Shape& s, const TopTools_IndexedMapOfShape& result, BRepBuilderAPI_MakeShape* algo) {
    if (result.Contains(s)) return s;
    if (algo)
        for (const TopoDS_Shape& i : algo->Modified(s))
            if (result.Contains(i)) return i;
    return TopoDS_Shape();
}

// A run of a tangent chain: consecutive edges that carry blends, the chain's other edges none.
struct Run {
    std::vector<Step> chain;
    bool closed = false;
    std::size_t first = 0, count = 0;  // in chain order, modulo its size when closed
};

// Each chain of the edges once, with which of its edges are among them; false as soon as f is.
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

// The runs of the edges on their chains. False when an edge of one of their chains that the
// fix does not take carries a blend (but those of made apart, made on their own, and a law the
// fix takes elsewhere on the chain), or one law lies on runs of two chains. whole: some chain
// carries blends on every edge.
bool runs_of(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
             bool& whole, const std::set<const void*>& made_apart = {}) {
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

// Whether a chamfer of the edges shares its chain with other blends or with edges it leaves.
bool chamfer_apart(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& chamfers,
                   const std::set<const void*>& taken) {
    for (EDGE* e : chamfers)
        for (const Step& s : chain_of(shape, edge_shape(e))) {
            const BLEND_MARK* m = mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
            if (!taken.count(s.edge.TShape().get()) || !m || !same_blend(*m, *mark_of(e))) return true;
        }
    return false;
}

// Whether a chamfer's edge ends where a kernel round's does, on open chains: the round's end,
// closing on the next edges, would make them tangent to the chamfer's, and a chamfer made after
// it would run on along them.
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

// The runs of the edges on their chains, parted where a chamfer meets another blend: on each
// run one chamfer, or blends the kernel rounds; an open chain taking one kind on every edge is
// one run, and so is a closed chain taking blends but one law on every edge. False where
// runs_of refuses (but for the blends left on the edges of left), or a closed chain takes one
// law on every edge.
bool kind_runs(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
               const std::set<const void*>& left = {}) {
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

// Where a step of a chain starts and ends, along the chain.
gp_Pnt step_start(const Step& s) {
    return BRep_Tool::Pnt(s.forward ? TopExp::FirstVertex(s.edge) : TopExp::LastVertex(s.edge));
}
gp_Pnt step_end(const Step& s) {
    return BRep_Tool::Pnt(s.forward ? TopExp::LastVertex(s.edge) : TopExp::FirstVertex(s.edge));
}

// A law runs over the chain's edges that carry it taken together, in the chain's order from its
// start point (on runs apart, their lengths one after the other): which edges carry it, in that
// order, the length of those edges before each edge of the chain, their whole length, and
// whether the law starts at their far end (at: the chain's length at each vertex).
struct Span {
    std::vector<std::size_t> order;
    std::vector<double> before;
    double length = 0;
    bool reversed = false;
};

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

// Whether a conic law (turned or not) runs over open runs of its closed chain, one or several
// apart: some edge of the chain without it (round the whole chain its set-backs or its turn
// would come back to its start with another value).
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

// The chain's length at each of its vertices, from its start.
std::vector<double> chain_lengths(const std::vector<Step>& chain) {
    std::vector<double> at(chain.size() + 1, 0);
    for (std::size_t j = 0; j < chain.size(); ++j)
        at[j + 1] = at[j] + GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(chain[j].edge));
    return at;
}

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
    Law law = corrected_law(shape, edge_faces, fillet, 1, asked);
    set_contour_law(fillet, 1, [&](double t) { return law_value(law, t); });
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
        set_contour_law(fillet, 1, [&](double t) { return law_value(law, t); });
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
    // What the blend takes from the body, kept between the run's planes.
    BRepAlgoAPI_Cut strip(base, blended);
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
    auto keep_side = [&](double s, bool ahead) -> bool {
        gp_Vec w;
        gp_Pnt p;
        if (!plane_at(s, p, w)) return false;
        BRepAlgoAPI_Common common(kept, side_of(p, gp_Dir(ahead ? w : -w), size));
        if (!common.IsDone() || common.HasErrors()) return false;
        kept = common.Shape();
        return true;
    };
    std::size_t last = run.first + count;  // the vertex after the run, modulo n when closed
    bool from_vertex = run.closed || run.first > 0 || capped[0], to_vertex = run.closed || last < n || capped[1];
    double to = from + length;
    if (to > total + 1e-9) to -= total;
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
    if ((from_vertex && !keep_side(from, true)) || (to_vertex && !keep_side(to, false))) {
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

// The runs' blends cut from the body at once.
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
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
    history = kit::history_of(args, cut);
    result = cut.Shape();
    return 0;
}

}  // namespace

var_radius* var_rad_fixed_width(double width) { return new var_radius(var_radius::kind::fixed_width, width, width); }
var_radius* var_rad_rot_ellipse(double start_major, double start_minor, double end_major, double end_minor,
                                double start_rot, double end_rot, logical) {
    auto* v = new var_radius(var_radius::kind::rot_ellipse, start_major, end_major);
    const double values[6] = {start_major, start_minor, end_major, end_minor, start_rot, end_rot};
    std::copy(values, values + 6, v->ellipse);
    return v;
}
var_radius* var_rad_two_ends(double start_radius, double end_radius) {
    return new var_radius(var_radius::kind::two_ends, start_radius, end_radius);
}

logical kit_has_pending_blend(const EDGE* edge) { return kit_access::node(edge) && mark_of(edge) ? 1 : 0; }

outcome api_set_const_rounds(ENTITY_LIST& edges, double radius, double, double, double, double, double, double,
                             double) {
    if (!(radius > 0)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_const_rounds");
    return set_marks("api_set_const_rounds", edges, [&](BLEND_MARK& m) {
        m.kind = Blend::round;
        m.a = m.b = radius;
    });
}

outcome api_set_const_chamfers(ENTITY_LIST& edges, double first, double second, double, double, double, double,
                               double, double) {
    if (!(first > 0) || !(second >= 0)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_const_chamfers");
    if (second == 0) second = first;
    return set_marks("api_set_const_chamfers", edges, [&](BLEND_MARK& m) {
        m.kind = Blend::chamfer;
        m.a = first;
        m.b = second;
    });
}

namespace {
outcome set_linear(const char* name, ENTITY_LIST& list, double r0, double r1, EDGE* first) {
    if (!(r0 > 0) || !(r1 > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    std::vector<EDGE*> edges;
    BODY* body = nullptr;
    if (int e = kit::frame_error()) return outcome(e);
    if (!edges_of(list, edges, body) || (first && list.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    if (!first) first = edges.front();
    gp_Pnt start = sequence_start(body, edges, first);
    return set_marks(name, list, [&](BLEND_MARK& m) {
        m.kind = Blend::law;
        m.a = r0;
        m.b = r1;
        set_start(m, start);
        m.law = {{0.0, r0}, {1.0, r1}};
    });
}
// Set-backs changing linearly along the sequence: on the first face, on the second.
outcome set_conic(const char* name, ENTITY_LIST& list, std::pair<double, double> d1, std::pair<double, double> d2,
                  EDGE* first, std::pair<double, double> turn = {0, 0}) {
    if (!(d1.first > 0) || !(d1.second > 0) || !(d2.first > 0) || !(d2.second > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    std::vector<EDGE*> edges;
    BODY* body = nullptr;
    if (int e = kit::frame_error()) return outcome(e);
    if (!edges_of(list, edges, body) || (first && list.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    gp_Pnt start = sequence_start(body, edges, first ? first : edges.front());
    return set_marks(name, list, [&](BLEND_MARK& m) {
        m.kind = turn.first != 0 || turn.second != 0 ? Blend::turned : Blend::conic;
        m.turn[0] = turn.first;
        m.turn[1] = turn.second;
        m.law = {{0.0, d1.first}, {1.0, d1.second}};
        m.a = d2.first;
        m.b = d2.second;
        set_start(m, start);
    });
}
}  // namespace

outcome api_set_var_blends(ENTITY_LIST& edges, double start_radius, double end_radius, double, double, bs3_curve,
                           EDGE* first, EDGE*) {
    return set_linear("api_set_var_blends", edges, start_radius, end_radius, first);
}

outcome api_set_abh_blends(ENTITY_LIST& edges, var_radius* radius, var_radius* second, void*, bs3_curve,
                           EDGE* first, EDGE*) {
    const char* name = "api_set_abh_blends";
    if (!radius) return kit::fail(KIT_BAD_ARGUMENT, name);
    switch (radius->law()) {
    case var_radius::kind::rot_ellipse: {
        const double* e = radius->ellipse;
        if (!std::isfinite(e[4]) || !std::isfinite(e[5])) return kit::fail(KIT_BAD_ARGUMENT, name);
        return set_conic(name, edges, {e[0], e[2]}, {e[1], e[3]}, first, {e[4], e[5]});
    }
    case var_radius::kind::two_ends:
        if (second && second->law() != var_radius::kind::two_ends) return kit::fail(KIT_BAD_ARGUMENT, name);
        if (second && (second->first() != radius->first() || second->second() != radius->second()))
            return set_conic(name, edges, {radius->first(), radius->second()}, {second->first(), second->second()},
                             first);
        return set_linear(name, edges, radius->first(), radius->second(), first);
    case var_radius::kind::fixed_width:
        if (!(radius->first() > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
        return set_marks(name, edges, [&](BLEND_MARK& m) {
            m.kind = Blend::fixed_width;
            m.a = m.b = radius->first();
        });
    case var_radius::kind::linear: return set_linear(name, edges, radius->first(), radius->second(), first);
    case var_radius::kind::functional: {
        if (radius->samples.size() < 2) return kit::fail(KIT_BLEND_BAD_LAW, name);
        for (const auto& [t, r] : radius->samples)
            if (!(r > 0)) return kit::fail(KIT_BLEND_BAD_LAW, name);
        if (int e = kit::frame_error()) return outcome(e);
        std::vector<EDGE*> list;
        BODY* body = nullptr;
        if (!edges_of(edges, list, body) || (first && edges.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
        gp_Pnt start = sequence_start(body, list, first ? first : list.front());
        return set_marks(name, edges, [&](BLEND_MARK& m) {
            m.kind = Blend::law;
            m.a = radius->samples.front().second;
            m.b = radius->samples.back().second;
            set_start(m, start);
            m.law = radius->samples;
        });
    }
    }
    return kit::fail(KIT_BAD_ARGUMENT, name);
}

outcome api_blend_graph(ENTITY* entity, ENTITY_LIST& list) {
    return kit::guarded("api_blend_graph", [&]() -> outcome {
        const kit_node* n = kit::live(entity, "api_blend_graph");
        if (!n || n->kind != kit::Kind::edge || !n->body) return kit::fail(KIT_BAD_ARGUMENT, "api_blend_graph");
        BODY* body = n->body;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, edges);
        TopTools_IndexedDataMapOfShapeListOfShape vertex_edges;
        TopExp::MapShapesAndUniqueAncestors(kit::data(body).shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
        // Flood through shared vertices over marked edges, then list in the body's order.
        std::set<int> reached{edges.FindIndex(n->shape)};
        std::vector<int> todo{edges.FindIndex(n->shape)};
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            for (TopExp_Explorer v(edges(i), TopAbs_VERTEX); v.More(); v.Next())
                for (const TopoDS_Shape& o : vertex_edges.FindFromKey(v.Current())) {
                    int j = edges.FindIndex(o);
                    if (j <= 0 || reached.count(j)) continue;
                    if (!mark_of(kit::entity_of(body, kit::Kind::edge, edges(j).Oriented(TopAbs_FORWARD)))) continue;
                    reached.insert(j);
                    todo.push_back(j);
                }
        }
        for (int i : reached) {
            ENTITY* e = kit::entity_of(body, kit::Kind::edge, edges(i).Oriented(TopAbs_FORWARD));
            if (mark_of(e)) list.add(e);
        }
        return outcome(0);
    });
}

namespace {
// The vertex blend recorded on a vertex, null for none.
BLEND_MARK* vertex_mark(const ENTITY* v) {
    for (ATTRIB* a = find_attrib(v, BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(a)->kind == Blend::vertex) return static_cast<BLEND_MARK*>(a);
    return nullptr;
}

// The vertex blends that go with the list's blends: every one of the body when the list holds
// it, else those on the listed vertices and on the ends of the listed edges.
std::vector<BLEND_MARK*> vertex_marks(ENTITY_LIST& list, BODY*& body) {
    TopTools_IndexedMapOfShape vertices;
    body = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        const kit_node* n = kit::live(list[i], "api_delete_blends");
        BODY* b = n ? (n->kind == kit::Kind::body ? static_cast<BODY*>(list[i]) : n->body) : nullptr;
        if (!b || (body && b != body) ||
            (n->kind != kit::Kind::body && n->kind != kit::Kind::edge && n->kind != kit::Kind::vertex)) {
            body = nullptr;
            return {};
        }
        body = b;
        TopExp::MapShapes(n->kind == kit::Kind::body ? TopoDS_Shape(kit::data(b).shape) : n->shape, TopAbs_VERTEX,
                          vertices);
    }
    std::vector<BLEND_MARK*> out;
    if (body)
        for (ATTRIB* a : kit::attributes_in_order(body))
            if (a->identity(BLEND_MARK_LEVEL) == BLEND_MARK_TYPE &&
                static_cast<BLEND_MARK*>(a)->kind == Blend::vertex && a->owner() &&
                kit_access::node(a->owner())->kind == kit::Kind::vertex && vertices.Contains(kit::shape_of(a->owner())))
                out.push_back(static_cast<BLEND_MARK*>(a));
    return out;
}
// The pair rounds pending on the body, when the list holds it.
std::vector<BLEND_MARK*> pair_marks(ENTITY_LIST& list) {
    std::vector<BLEND_MARK*> out;
    if (list.count() != 1 || !kit_access::node(list[0]) || kit_access::node(list[0])->kind != kit::Kind::body)
        return out;
    for (ATTRIB* a = find_attrib(list[0], BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(a)->kind == Blend::pair) out.push_back(static_cast<BLEND_MARK*>(a));
    return out;
}
}  // namespace

outcome api_delete_blends(ENTITY_LIST& list) {
    return kit::guarded("api_delete_blends", [&]() -> outcome {
        BODY* body = nullptr;
        std::vector<BLEND_MARK*> vertex_blends = vertex_marks(list, body);
        if (!body) return kit::fail(KIT_BAD_ARGUMENT, "api_delete_blends");
        for (BLEND_MARK* m : pair_marks(list)) m->lose();
        ENTITY_LIST edge_list;
        for (int i = 0; i < list.count(); ++i)
            if (kit_access::node(list[i])->kind != kit::Kind::vertex) edge_list.add(list[i]);
        std::vector<EDGE*> edges;
        if (edge_list.count()) edges = marked_edges(edge_list, body);
        for (EDGE* e : edges)
            while (BLEND_MARK* m = mark_of(e)) m->lose();
        for (BLEND_MARK* m : vertex_blends) m->lose();
        return outcome(0);
    });
}

namespace {
// The images in what two results a and b of the shape were joined into of a sub-shape of
// either (b's when from_b).
using JoinedImages = std::function<TopTools_ListOfShape(const TopoDS_Shape&, bool from_b)>;

// The history of the join (made) of two results a and b of the shape, each with its history
// from the shape: each sub-shape of the shape gone to its images through either.
Handle(BRepTools_History) joined_history(const TopoDS_Shape& shape, const TopoDS_Shape& a,
                                         const Handle(BRepTools_History)& ha, const TopoDS_Shape& b,
                                         const Handle(BRepTools_History)& hb, const TopoDS_Shape& made,
                                         const JoinedImages& images_of) {
    Handle(BRepTools_History) out = new BRepTools_History();
    TopTools_IndexedMapOfShape result, inputs, in_a, in_b;
    TopExp::MapShapes(made, result);
    TopExp::MapShapes(a, in_a);
    TopExp::MapShapes(b, in_b);
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID}) TopExp::MapShapes(shape, type, inputs);
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (result.Contains(s)) continue;
        TopTools_IndexedMapOfShape images;
        auto through = [&](const TopoDS_Shape& c, bool from_b) {
            if (result.Contains(c)) images.Add(c);
            else
                for (const TopoDS_Shape& image : images_of(c, from_b))
                    if (result.Contains(image)) images.Add(image);
        };
        if (in_a.Contains(s)) through(s, false);
        else
            for (const TopoDS_Shape& c : ha->Modified(s)) through(c, false);
        if (in_b.Contains(s)) through(s, true);
        else
            for (const TopoDS_Shape& c : hb->Modified(s)) through(c, true);
        for (int k = 1; k <= images.Extent(); ++k) out->AddModified(s, images(k));
        if (images.IsEmpty()) out->Remove(s);
    }
    return out;
}

// The solids of a shape.
int solids_in(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) ++n;
    return n;
}

// How many edges of the join of a and b split a face needlessly: edges between two faces on
// one surface that come from one face of a or b on that surface, the other result holding
// them apart only by a face on another surface or none. Beside a round's tangent contact its
// face lies within the kernel's tolerance of the face it leaves; the Boolean joining it with
// the other result's uncut face there takes slivers off that face as pieces of both faces.
int needless_splits(const TopoDS_Shape& a, const TopoDS_Shape& b, const JoinedImages& images_of,
                    const TopoDS_Shape& joined) {
    TopTools_IndexedMapOfShape faces, own[2];
    TopExp::MapShapes(joined, TopAbs_FACE, faces);
    // Of each face of the join, the face of a and of b it came from (0 if none).
    std::vector<int> from[2] = {std::vector<int>(faces.Extent() + 1, 0), std::vector<int>(faces.Extent() + 1, 0)};
    for (int side = 0; side < 2; ++side) {
        TopExp::MapShapes(side ? b : a, TopAbs_FACE, own[side]);
        for (int i = 1; i <= own[side].Extent(); ++i) {
            if (int k = faces.FindIndex(own[side](i))) from[side][k] = i;
            for (const TopoDS_Shape& image : images_of(own[side](i), side == 1))
                if (int k = faces.FindIndex(image)) from[side][k] = i;
        }
    }
    auto same_surface = [](const TopoDS_Shape& f1, const TopoDS_Shape& f2) {
        TopLoc_Location l1, l2;
        return BRep_Tool::Surface(TopoDS::Face(f1), l1) == BRep_Tool::Surface(TopoDS::Face(f2), l2) && l1.IsEqual(l2);
    };
    auto on_own = [&](int side, int k) { return from[side][k] && same_surface(faces(k), own[side](from[side][k])); };
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndUniqueAncestors(joined, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    int n = 0;
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopTools_ListOfShape& two = edge_faces(i);
        if (two.Extent() != 2 || two.First().IsSame(two.Last()) || !same_surface(two.First(), two.Last())) continue;
        const int k1 = faces.FindIndex(two.First()), k2 = faces.FindIndex(two.Last());
        bool needless = false;
        for (int side = 0; side < 2 && !needless; ++side)
            needless = from[side][k1] == from[side][k2] && on_own(side, k1) &&
                       (!on_own(1 - side, k1) || !on_own(1 - side, k2) || from[1 - side][k1] == from[1 - side][k2]);
        n += needless;
    }
    return n;
}

// Two results a and b of the shape, each made apart from it, joined into what both keep:
// their common, or where the kernel's Boolean loses its way on them (coincident faces it
// cannot intersect, a result left empty) or splits a face needlessly, a cut of either by what
// the other took from the shape (of two that each take from the shape only). A join is taken
// only when it holds the shape's solids and its volume lies between what neither takes (or
// above nought, of results that add to the shape) and the smaller of the two, within 1e-4 of
// the shape's; of those, the first that splits no face needlessly, else the first; false when
// none is taken.
bool join_results(const TopoDS_Shape& shape, const TopoDS_Shape& a, const Handle(BRepTools_History)& ha,
                  const TopoDS_Shape& b, const Handle(BRepTools_History)& hb, TopoDS_Shape& joined,
                  Handle(BRepTools_History)& history) {
    const double vs = kit::volume(shape), va = kit::volume(a), vb = kit::volume(b), slack = 1e-4 * std::abs(vs);
    const int solids = solids_in(shape);
    const bool within = va <= vs + slack && vb <= vs + slack;
    auto sound = [&](const TopoDS_Shape& made) {
        if (made.IsNull() || solids_in(made) != solids) return false;
        double v = kit::volume(made);
        return v <= std::min(va, vb) + slack && (within ? v >= va + vb - vs - slack : v > slack);
    };
    bool found = false;
    // Takes a sound join, true when it is clean (the search ends).
    auto take = [&](const TopoDS_Shape& made, const JoinedImages& images) {
        const bool clean = needless_splits(a, b, images, made) == 0;
        if (!found || clean) {
            joined = made;
            history = joined_history(shape, a, ha, b, hb, joined, images);
            found = true;
        }
        return clean;
    };
    {
        BRepAlgoAPI_Common common;
        TopTools_ListOfShape first, second;
        first.Append(a);
        second.Append(b);
        common.SetArguments(first);
        common.SetTools(second);
        common.Build();
        if (common.IsDone() && !common.HasErrors() && sound(common.Shape()) &&
            take(common.Shape(), [&](const TopoDS_Shape& c, bool) { return common.Modified(c); }))
            return true;
    }
    // The one cut by what the other took away: the shape less the other.
    for (bool cut_b : {false, true}) {
        if (!within) break;
        const TopoDS_Shape &kept = cut_b ? b : a, &other = cut_b ? a : b;
        BRepAlgoAPI_Cut taken(shape, other);
        if (!taken.IsDone() || taken.HasErrors()) continue;
        BRepAlgoAPI_Cut cut(kept, taken.Shape());
        if (!cut.IsDone() || cut.HasErrors() || !sound(cut.Shape())) continue;
        TopTools_IndexedMapOfShape present;
        TopExp::MapShapes(cut.Shape(), present);
        if (take(cut.Shape(), [&](const TopoDS_Shape& c, bool from_b) {
                if (from_b == cut_b) return cut.Modified(c);
                // The other's sub-shapes come through the piece it took, then the cut.
                TopTools_ListOfShape out, via = taken.Modified(c);
                via.Append(c);
                for (const TopoDS_Shape& x : via) {
                    if (present.Contains(x)) out.Append(x);
                    for (const TopoDS_Shape& y : cut.Modified(x)) out.Append(y);
                }
                return out;
            }))
            return true;
    }
    return found;
}

// A law the fix leaves on some edges of a chain, narrowed to what it is there: each stretch of
// its span between the edges the fix takes carries the law's part over it alone, from the
// stretch's own start, so that a later fix gives it the radii it has in the whole span.
struct Narrowed {
    EDGE* edge;
    Law law;
    double a, b;
    gp_Pnt start;
};

std::vector<Narrowed> narrowed_laws(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges) {
    std::vector<Narrowed> out;
    each_chain(shape, edges, [&](const std::vector<Step>& chain, const std::vector<bool>& taken) {
        const std::size_t n = chain.size();
        const bool closed = chain_closes(chain);
        const std::vector<double> at = chain_lengths(chain);
        auto mark = [&](std::size_t j) { return mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge)); };
        std::vector<const BLEND_MARK*> done;
        for (std::size_t j = 0; j < n; ++j) {
            const BLEND_MARK* m = taken[j] ? mark(j) : nullptr;
            if (!m || m->kind != Blend::law ||
                std::any_of(done.begin(), done.end(), [&](const BLEND_MARK* d) { return same_blend(*d, *m); }))
                continue;
            done.push_back(m);
            const Span span = law_span(body, chain, at, closed, *m);
            const BLEND_MARK& law = *m;
            std::vector<std::size_t> stretch;
            auto close = [&]() {
                if (stretch.empty()) return;
                // The stretch's place in the law, from its end nearer the law's start.
                double from = span.before[stretch.front()] / span.length;
                double to = (span.before[stretch.back()] + at[stretch.back() + 1] - at[stretch.back()]) / span.length;
                if (span.reversed) std::tie(from, to) = std::pair(1 - to, 1 - from);
                Law part{{0.0, law_at(law, from)}};
                for (const auto& [t, r] : law.law) {
                    double u = (t - from) / (to - from);
                    if (u > 1e-12 && u < 1 - 1e-12) part.emplace_back(u, r);
                }
                part.emplace_back(1.0, law_at(law, to));
                gp_Pnt p = span.reversed ? step_end(chain[stretch.back()]) : step_start(chain[stretch.front()]);
                for (std::size_t k : stretch)
                    out.push_back(Narrowed{static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, chain[k].edge)),
                                           part, part.front().second, part.back().second, p});
                stretch.clear();
            };
            for (std::size_t k : span.order) {
                if (taken[k]) close();
                else stretch.push_back(k);
            }
            close();
        }
        return true;
    });
    return out;
}

// Of the curves the splitting leaves in a face, a wire of edges that lie in it without
// bounding it (internal), or of edges there and back that are no seam of it (a slit), bounds
// nothing.
bool bounds_nothing(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    std::vector<TopoDS_Shape> forward, reversed;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        TopAbs_Orientation o = it.Value().Orientation();
        if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) continue;
        if (BRep_Tool::IsClosed(TopoDS::Edge(it.Value()), face)) return false;
        (o == TopAbs_FORWARD ? forward : reversed).push_back(it.Value());
    }
    if (forward.size() != reversed.size()) return false;
    for (const TopoDS_Shape& f : forward)
        if (std::none_of(reversed.begin(), reversed.end(), [&](const TopoDS_Shape& r) { return r.IsSame(f); }))
            return false;
    return true;
}

// The faces of the result without the wires that bound nothing, the history carried on.
TopoDS_Shape without_strays(const TopoDS_Shape& result, Handle(BRepTools_History)& history) {
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
    bool any = false;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(result, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        std::vector<TopoDS_Shape> kept;
        bool stray = false;
        for (TopoDS_Iterator it(face); it.More(); it.Next()) {
            bool drop = it.Value().ShapeType() == TopAbs_WIRE && bounds_nothing(TopoDS::Wire(it.Value()), face);
            stray = stray || drop;
            if (!drop) kept.push_back(it.Value());
        }
        if (!stray) continue;
        TopoDS_Shape clean = face.EmptyCopied();
        BRep_Builder builder;
        for (const TopoDS_Shape& w : kept) builder.Add(clean, w);
        reshape->Replace(face, clean);
        any = true;
    }
    if (!any) return result;
    TopoDS_Shape clean = reshape->Apply(result);
    if (history.IsNull()) history = reshape->History();
    else history->Merge(reshape->History());
    return clean;
}

// Makes the pending blends of the edges on the body (see the top of the file).
// A sheet's fix lets the kernel take in the unmarked edges that an earlier sheet's blend
// made tangent to its own (the ends of a round closing on the next edges). Where the sheet
// found an edge's chain already holding edges it leaves, the chain is the body's own, and
// where no chain holds an unmarked edge there is nothing to take in: both are fixed as
// without a sheet.
outcome fix_edges(const char* name, BODY* body, const std::vector<EDGE*>& edges, bool sheet = false) {
        if (edges.empty()) return kit::fail(KIT_NO_PENDING_BLEND, name);
        const TopoDS_Compound& shape = kit::data(body).shape;
        const bool from_sheet = sheet;  // a sheet's fix leaves no other blend of its chains pending
        if (sheet) {
            bool unmarked = false;
            for (EDGE* e : edges) {
                sheet = sheet && !mark_of(e)->own_chain;
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    unmarked = unmarked || !mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
            }
            sheet = sheet && unmarked;
        }
        std::vector<EDGE*> rounds, chamfers, conics;
        for (EDGE* e : edges) {
            Blend k = mark_of(e)->kind;
            bool conic = k == Blend::conic || k == Blend::turned;
            (k == Blend::chamfer ? chamfers : conic ? conics : rounds).push_back(e);
        }
        std::set<const void*> round_set, all_set;
        for (EDGE* e : rounds) round_set.insert(edge_shape(e).TShape().get());
        for (EDGE* e : edges) all_set.insert(edge_shape(e).TShape().get());
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (EDGE* e : edges)
            if (edge_faces.FindFromKey(edge_shape(e)).Extent() != 2) return kit::fail(KIT_BLEND_BAD_EDGE, name);
        // Runs of chains whose other edges carry no blend: each run its own blends, cut from
        // the body at once.
        TopoDS_Shape part;
        Handle(BRepTools_History) part_history;
        std::vector<Run> runs;
        bool whole = false;
        // Kernel rounds sharing a chain with conic rounds: the rounds' runs cut from the body
        // between their section planes, each conic round made on the body stopping in those
        // planes, and the body keeps what both keep; where the two sections meet at a smooth
        // vertex, a step closed by a cap in the section plane.
        std::set<const void*> conic_set;
        for (EDGE* e : conics) conic_set.insert(edge_shape(e).TShape().get());
        bool shared = false;
        for (EDGE* e : conics)
            for (const Step& s : chain_of(shape, edge_shape(e))) shared = shared || round_set.count(s.edge.TShape().get());
        if (shared) {
            if (sheet || !chamfers.empty() || !runs_of(body, shape, rounds, runs, whole, conic_set) || whole)
                return kit::fail(KIT_BLEND_APART, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
        } else if (!sheet && conics.empty() &&
                   (chamfer_apart(body, shape, chamfers, all_set) || chamfer_meets_round(shape, chamfers, rounds))) {
            // A chamfer on part of a chain, sharing it with kernel rounds or ending where one
            // does: each run of one chamfer or of rounds made on its own, cut between its section
            // planes; where two runs' sections meet at a smooth vertex, a step closed by a cap in
            // the section plane.
            // Blends the fix leaves on the chains of chamfers stay pending as they are.
            std::set<const void*> left;
            for (EDGE* e : chamfers)
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    if (!from_sheet && !all_set.count(s.edge.TShape().get()) &&
                        mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        left.insert(s.edge.TShape().get());
            if (!kind_runs(body, shape, edges, runs, left)) return kit::fail(KIT_BLEND_APART, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
            chamfers.clear();
        } else if (!sheet && chamfers.empty() && conics.empty() && runs_of(body, shape, edges, runs, whole) && !whole) {
            // One edge alone of each run, each with a constant round, a fixed width or a linear
            // radius, is made of conic sections; a law or a fixed width on anything but one
            // straight edge is one round, and so is each run where one of them lies on a curved
            // edge.
            bool sections = true;
            for (const Run& r : runs) {
                auto* e = static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, r.chain[r.first].edge));
                Blend k = mark_of(e)->kind;
                bool curved = BRepAdaptor_Curve(edge_shape(e)).GetType() != GeomAbs_Line;
                sections = sections && r.count == 1 && alone_blend(body, shape, e) &&
                           !(curved && (k == Blend::law || k == Blend::fixed_width));
            }
            const BLEND_MARK& m = *mark_of(edges.front());
            bool one = m.kind == Blend::law || m.kind == Blend::fixed_width;
            for (EDGE* e : edges) one = one && same_blend(*mark_of(e), m);
            bool line = edges.size() == 1 && BRepAdaptor_Curve(edge_shape(edges.front())).GetType() == GeomAbs_Line;
            if (!sections || (one && !line)) {
                if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history))
                    return kit::fail(err, name);
                rounds.clear();
            }
        }
        // A constant round of one edge of a chain is made of conic sections.
        std::set<EDGE*> alone;
        bool refused = false;
        for (EDGE* e : rounds)
            for (const Step& s : chain_of(shape, edge_shape(e)))
                if (!round_set.count(s.edge.TShape().get())) {
                    bool unmarked = !mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                    if (sheet && unmarked) continue;
                    // A law or a fixed width on a curved edge is the kernel's round, as in a run.
                    Blend k = mark_of(e)->kind;
                    bool curved = BRepAdaptor_Curve(edge_shape(e)).GetType() != GeomAbs_Line;
                    if (!alone_blend(body, shape, e) || (curved && (k == Blend::law || k == Blend::fixed_width)))
                        refused = true;
                    alone.insert(e);
                }
        if (refused) {
            // Part of a law, or a law or a fixed width on a curved edge, whose chain's other edges
            // carry other blends the fix leaves: the runs route, those blends left pending as
            // they are.
            std::set<const void*> left;
            for (EDGE* e : rounds)
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    if (!all_set.count(s.edge.TShape().get()) && mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        left.insert(s.edge.TShape().get());
            if (from_sheet || !chamfers.empty() || !conics.empty() || !runs_of(body, shape, rounds, runs, whole, left) ||
                whole)
                return kit::fail(KIT_BLEND_PARTIAL_CHAIN, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
            alone.clear();
        }
        if (!alone.empty()) {
            rounds.erase(std::remove_if(rounds.begin(), rounds.end(), [&](EDGE* e) { return alone.count(e) > 0; }),
                         rounds.end());
            conics.insert(conics.end(), alone.begin(), alone.end());
        }

        // Conic rounds are made on the other blends' result where none of those reaches their
        // ends. Elliptic and two-sided rounds, and rounds of one edge of a chain alone, whose
        // ends the others reach are made on the body apart from them, and the body keeps what
        // both results keep (beside); a round whose chain runs along a conic round's edge is
        // refused.
        bool beside = shared;
        // Conic rounds sharing a chain are made in groups of their own, each on the body apart
        // from the others, and the body keeps what all keep: where two meet at a smooth vertex,
        // a step closed by a cap in the section plane.
        std::vector<std::size_t> group(conics.size(), 0);
        std::size_t groups = conics.empty() ? 0 : 1;
        std::set<const void*> conic_edges;
        for (EDGE* e : conics) conic_edges.insert(edge_shape(e).TShape().get());
        {
            std::vector<std::set<const void*>> chains;
            for (EDGE* e : conics) {
                chains.emplace_back();
                for (const Step& s : chain_of(shape, edge_shape(e))) chains.back().insert(s.edge.TShape().get());
            }
            // But neighbours whose sections agree at their shared vertex (elliptic or two-sided,
            // the same constant set-backs on the same side) share a group, their pieces meeting
            // edge to edge there.
            // So do neighbours of one law changing over an open chain or over open runs of a
            // closed one (its set-backs or its turn): each takes its part of it, each run a
            // group of its own.
            auto constant = [&](std::size_t i) {
                const BLEND_MARK& m = *mark_of(conics[i]);
                bool flat = !m.law.empty();
                for (const auto& [t, d] : m.law) flat = flat && d == m.law.front().second;
                return m.kind == Blend::conic && !alone.count(conics[i]) && flat && m.a == m.b;
            };
            auto one_law = [&](std::size_t i, std::size_t j) {
                const BLEND_MARK &m = *mark_of(conics[i]), &n = *mark_of(conics[j]);
                return (m.kind == Blend::conic || m.kind == Blend::turned) && !alone.count(conics[i]) &&
                       !alone.count(conics[j]) && same_blend(m, n) &&
                       (!chain_closes(chain_of(shape, edge_shape(conics[i]))) ||
                        open_runs_of_closed(body, chain_of(shape, edge_shape(conics[i])), m));
            };
            auto agree = [&](std::size_t i, std::size_t j) {
                const BLEND_MARK &m = *mark_of(conics[i]), &n = *mark_of(conics[j]);
                if (!one_law(i, j) &&
                    (!constant(i) || !constant(j) || m.a != n.a || m.law.front().second != n.law.front().second))
                    return false;
                const TopoDS_Edge &ei = edge_shape(conics[i]), &ej = edge_shape(conics[j]);
                bool meet = false;
                for (TopExp_Explorer x(ei, TopAbs_VERTEX); x.More(); x.Next())
                    for (TopExp_Explorer y(ej, TopAbs_VERTEX); y.More(); y.Next())
                        meet = meet || x.Current().IsSame(y.Current());
                if (!meet || !chains[i].count(ej.TShape().get())) return false;
                // The same side: their first faces the same, or neither one the other's.
                TopoDS_Shape fi = run_first_face(shape, ei, edge_faces, faces, conic_edges);
                TopoDS_Shape fj = run_first_face(shape, ej, edge_faces, faces, conic_edges);
                auto has = [&](const TopoDS_Edge& e, const TopoDS_Shape& f) {
                    for (const TopoDS_Shape& g : edge_faces.FindFromKey(e))
                        if (g.IsSame(f)) return true;
                    return false;
                };
                return fi.IsSame(fj) || (!has(ej, fi) && !has(ei, fj));
            };
            std::vector<std::size_t> run(conics.size());
            for (std::size_t i = 0; i < run.size(); ++i) run[i] = i;
            std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
                return run[i] == i ? i : run[i] = root(run[i]);
            };
            for (std::size_t i = 0; i < conics.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (agree(i, j)) run[root(i)] = root(j);
            for (std::size_t i = 0; i < conics.size(); ++i) {
                std::size_t same = i;
                for (std::size_t j = 0; j < i && same == i; ++j)
                    if (root(j) == root(i)) same = j;
                if (same != i) {
                    group[i] = group[same];
                    continue;
                }
                std::set<std::size_t> taken;
                for (std::size_t j = 0; j < i; ++j)
                    if (chains[i].count(edge_shape(conics[j]).TShape().get())) taken.insert(group[j]);
                while (taken.count(group[i])) ++group[i];
                groups = std::max(groups, group[i] + 1);
            }
        }
        if (groups > 1) beside = true;
        if (!conics.empty() && (!rounds.empty() || !chamfers.empty())) {
            TopTools_IndexedMapOfShape ends, own;
            bool sections = true;
            for (EDGE* e : conics) {
                TopExp::MapShapes(edge_shape(e), TopAbs_VERTEX, ends);
                own.Add(edge_shape(e));
                sections = sections && (mark_of(e)->kind == Blend::conic || mark_of(e)->kind == Blend::turned || alone.count(e) > 0);
            }
            auto reaches = [&](const TopoDS_Shape& edge) {
                for (TopExp_Explorer x(edge, TopAbs_VERTEX); x.More(); x.Next())
                    if (ends.Contains(x.Current())) return true;
                return false;
            };
            for (EDGE* e : rounds)
                for (const Step& s : chain_of(shape, edge_shape(e))) {
                    if (own.Contains(s.edge) || (reaches(s.edge) && !sections)) return kit::fail(KIT_BLEND_APART, name);
                    beside = beside || reaches(s.edge);
                }
            for (EDGE* e : chamfers) {
                if (reaches(edge_shape(e)) && !sections) return kit::fail(KIT_BLEND_APART, name);
                beside = beside || reaches(edge_shape(e));
            }
        }
        TopoDS_Shape result = shape;
        std::unique_ptr<BRepFilletAPI_MakeFillet> fillet;
        Handle(BRepTools_History) history = new BRepTools_History();
        TopTools_ListOfShape args;
        args.Append(shape);
        if (!part.IsNull()) {
            result = part;
            history = part_history;
        }
        if (!rounds.empty()) {
            fillet = std::make_unique<BRepFilletAPI_MakeFillet>(shape);
            std::vector<const BLEND_MARK*> heads;  // the first mark of each contour
            std::set<int> mixed;                   // contours whose edges carry different blends
            for (EDGE* e : rounds) {
                const TopoDS_Edge& te = edge_shape(e);
                const BLEND_MARK& m = *mark_of(e);
                if (int ic = fillet->Contour(te)) {
                    const BLEND_MARK& head = *heads[ic - 1];
                    if (same_blend(head, m)) continue;
                    mixed.insert(ic);
                    continue;
                }
                heads.push_back(&m);
                if (m.kind == Blend::round) fillet->Add(m.a, te);
                else fillet->Add(te);
            }
            for (int ic = 1; ic <= static_cast<int>(heads.size()); ++ic) {
                const BLEND_MARK& m = *heads[ic - 1];
                if (mixed.count(ic)) {
                    Law law = chain_law(body, shape, edge_faces, *fillet, ic);
                    if (law.empty()) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    set_contour_law(*fillet, ic, [&](double t) { return law_value(law, t); });
                    continue;
                }
                if (m.kind == Blend::round) continue;
                if (m.kind == Blend::fixed_width) {
                    Law law = fixed_width_law(shape, edge_faces, *fillet, ic, m.a);
                    if (law.empty()) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    set_contour_law(*fillet, ic, [&](double t) { return law_value(law, t); });
                    continue;
                }
                // The law along the contour, from the contour's own first vertex.
                gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                bool reversed = BRep_Tool::Pnt(fillet->FirstVertex(ic)).Distance(p0) > 1e-6 &&
                                BRep_Tool::Pnt(fillet->LastVertex(ic)).Distance(p0) <= 1e-6;
                Law law = corrected_law(shape, edge_faces, *fillet, ic,
                                        [&](double t) { return law_at(m, reversed ? 1 - t : t); });
                set_contour_law(*fillet, ic, [&](double t) { return law_value(law, t); });
            }
            fillet->Build();
            if (!fillet->IsDone()) return kit::fail(KIT_BLEND_FAILED, name);
            result = fillet->Shape();
            history = kit::history_of(args, *fillet);
        }
        if (!chamfers.empty()) {
            TopTools_IndexedMapOfShape present;
            TopExp::MapShapes(result, present);
            BRepFilletAPI_MakeChamfer chamfer(result);
            for (EDGE* e : chamfers) {
                const BLEND_MARK& m = *mark_of(e);
                const TopoDS_Edge& te = edge_shape(e);
                // The first distance on the edge's first face in the body's face order.
                TopoDS_Shape best = first_face(te, edge_faces, faces);
                TopoDS_Shape ie = image_in(te, present, fillet.get());
                TopoDS_Shape iface = image_in(best, present, fillet.get());
                if (ie.IsNull() || iface.IsNull()) return kit::fail(KIT_BLEND_FAILED, name);
                chamfer.Add(m.a, m.b, TopoDS::Edge(ie), TopoDS::Face(iface));
            }
            chamfer.Build();
            if (!chamfer.IsDone()) return kit::fail(KIT_BLEND_FAILED, name);
            TopTools_ListOfShape step;
            step.Append(result);
            Handle(BRepTools_History) h = kit::history_of(step, chamfer);
            if (fillet) history->Merge(h);
            else history = h;
            result = chamfer.Shape();
        }
        if (!conics.empty()) {
            // Made on the other blends' result, or beside them on the body: each edge and face
            // found again there.
            const TopoDS_Shape base = beside ? TopoDS_Shape(shape) : result;
            TopTools_IndexedMapOfShape present;
            TopExp::MapShapes(base, present);
            auto again = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
                if (present.Contains(s)) return s;
                if (base.IsSame(shape)) return TopoDS_Shape();
                for (const TopoDS_Shape& i : history->Modified(s))
                    if (present.Contains(i)) return i;
                return TopoDS_Shape();
            };
            std::vector<kit::ConicRound> made;
            for (EDGE* e : conics) {
                const BLEND_MARK& m = *mark_of(e);
                kit::ConicRound r;
                r.edge = TopoDS::Edge(edge_shape(e).Oriented(TopAbs_FORWARD));
                r.first = TopoDS::Face(run_first_face(shape, r.edge, edge_faces, faces, conic_edges));
                TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
                bool blended_on = false;  // a neighbour in the chain blended too
                for (const Step& s : chain_of(shape, r.edge)) {
                    if (s.edge.IsSame(r.edge)) continue;
                    // A sequence of several conic edges; kernel rounds beside it are made apart.
                    bool conic = m.kind == Blend::conic || m.kind == Blend::turned;
                    if (conic && !round_set.count(s.edge.TShape().get()) && !conic_edges.count(s.edge.TShape().get()) &&
                        mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        return kit::fail(KIT_BLEND_ELLIPSE, name);
                    for (int k = 0; k < 2; ++k)
                        for (TopExp_Explorer x(s.edge, TopAbs_VERTEX); x.More(); x.Next())
                            if (x.Current().IsSame(ends[k])) {
                                r.stop[k] = true;
                                blended_on = blended_on || mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                            }
                }
                // A constant round of a circle between coaxial faces meeting at one angle all
                // along, its chain's other edges carrying no blend: the circular section of the
                // radius, by its equal set-backs.
                const bool circular = m.kind == Blend::round && !blended_on &&
                                      BRepAdaptor_Curve(r.edge).GetType() != GeomAbs_Line;
                if (m.kind == Blend::round && !circular) {
                    r.radius = m.a;
                } else if (circular || m.kind == Blend::fixed_width || m.kind == Blend::law) {
                    // Between planes along a straight edge, or coaxial faces along a circle: the
                    // faces' angle the same all along.
                    BRepAdaptor_Curve c(r.edge);
                    double u = 0.5 * (c.FirstParameter() + c.LastParameter());
                    const TopTools_ListOfShape& two = edge_faces.FindFromKey(edge_shape(e));
                    double phi = face_normal(TopoDS::Face(two.First()), r.edge, u)
                                     .Angle(face_normal(TopoDS::Face(two.Last()), r.edge, u));
                    if (!(std::sin(phi / 2) > 1e-6)) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    if (circular) r.d1[0] = r.d1[1] = r.d2[0] = r.d2[1] = m.a / std::tan((M_PI - phi) / 2);
                    else if (m.kind == Blend::fixed_width) r.radius = m.a / (2 * std::sin(phi / 2));
                    else {
                        // A radius changing linearly: circular sections whose set-backs change so.
                        gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                        bool reversed = BRep_Tool::Pnt(ends[0]).Distance(p0) > 1e-6;
                        for (int k = 0; k < 2; ++k) {
                            double t = (k == 1) != reversed ? 1 : 0;
                            r.d1[k] = r.d2[k] = law_at(m, t) / std::tan((M_PI - phi) / 2);
                        }
                    }
                } else {
                    // The law runs over the chain's edges that carry it, by arc length from its
                    // start: the edge takes its part, the fractions at its vertices.
                    const std::vector<Step> chain = chain_of(shape, r.edge);
                    const std::vector<double> at = chain_lengths(chain);
                    const Span span = law_span(body, chain, at, chain_closes(chain), m);
                    std::size_t j = 0;
                    while (j < chain.size() && !chain[j].edge.IsSame(r.edge)) ++j;
                    gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                    // An edge alone, or a law from neither end of its edges: from its own start.
                    bool whole = j < chain.size() && span.order.size() > 1 && span.length > 0 &&
                                 (step_start(chain[span.order.front()]).Distance(p0) <= 1e-6 ||
                                  step_end(chain[span.order.back()]).Distance(p0) <= 1e-6);
                    bool reversed = BRep_Tool::Pnt(ends[0]).Distance(p0) > 1e-6;
                    for (int k = 0; k < 2; ++k) {
                        double t = (k == 1) != reversed ? 1 : 0;
                        if (whole) {
                            double x = span.before[j] + ((k == 1) == chain[j].forward ? at[j + 1] - at[j] : 0);
                            t = std::clamp(x / span.length, 0.0, 1.0);
                            if (span.reversed) t = 1 - t;
                        }
                        r.d1[k] = law_value(m.law, t);
                        r.d2[k] = m.a + t * (m.b - m.a);
                        r.turn[k] = m.turn[0] + t * (m.turn[1] - m.turn[0]);
                    }
                }
                // Set-backs or a turn changing along an edge of the chain beside a neighbour of
                // another blend, or of one law round a closed chain (it comes back with another
                // value): the neighbour's sections would not meet its own.
                if (blended_on && r.radius <= 0 &&
                    (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1] || r.turn[0] != r.turn[1])) {
                    const std::vector<Step> chain = chain_of(shape, r.edge);
                    bool apart = (chain_closes(chain) && !open_runs_of_closed(body, chain, m)) ||
                                 (m.kind != Blend::conic && m.kind != Blend::turned);
                    for (const Step& s : chain) {
                        const BLEND_MARK* o = mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                        bool beside = false;
                        for (TopExp_Explorer x(s.edge, TopAbs_VERTEX); x.More(); x.Next())
                            beside = beside || x.Current().IsSame(ends[0]) || x.Current().IsSame(ends[1]);
                        // But one beside a conic round made with it, turned or not, or on open
                        // runs of a closed chain beside a constant kernel round whose run is cut
                        // between its section planes: each stops in the section plane with its
                        // own section there, the step capped.
                        auto conic = [](const BLEND_MARK& x) {
                            return x.kind == Blend::conic || x.kind == Blend::turned;
                        };
                        const bool kernel_run = shared && o && o->kind == Blend::round &&
                                                round_set.count(s.edge.TShape().get()) &&
                                                open_runs_of_closed(body, chain, m);
                        if (!s.edge.IsSame(r.edge) && beside && o && !same_blend(*o, m) && !kernel_run &&
                            !(conic(m) && conic(*o) && conic_edges.count(s.edge.TShape().get())))
                            apart = true;
                        if (o && same_blend(*o, m) && !conic_edges.count(s.edge.TShape().get())) apart = true;
                    }
                    if (apart) return kit::fail(KIT_BLEND_ELLIPSE, name);
                }
                TopoDS_Shape ie = again(r.edge), iface = again(r.first);
                if (ie.IsNull() || iface.IsNull()) return kit::fail(KIT_BLEND_APART, name);
                r.edge = TopoDS::Edge(ie.Oriented(TopAbs_FORWARD));
                r.first = TopoDS::Face(iface);
                made.push_back(r);
            }
            for (std::size_t g = 0; g < groups; ++g) {
                std::vector<kit::ConicRound> some;
                for (std::size_t i = 0; i < made.size(); ++i)
                    if (group[i] == g) some.push_back(made[i]);
                TopoDS_Shape rounded;
                Handle(BRepTools_History) step = new BRepTools_History();
                if (int err = kit::conic_rounds(base, some, rounded, step))
                    return kit::fail(err == KIT_BLEND_ELLIPSE && !alone.empty() ? KIT_BLEND_PARTIAL_CHAIN : err, name);
                if (beside) {
                    TopoDS_Shape joined;
                    Handle(BRepTools_History) both;
                    if (!join_results(shape, result, history, rounded, step, joined, both))
                        return kit::fail(KIT_BLEND_FAILED, name);
                    history = both;
                    result = joined;
                } else {
                    if (result.IsSame(shape)) history = step;
                    else history->Merge(step);
                    result = rounded;
                }
            }
        }
        result = without_strays(result, history);
        if (!BRepCheck_Analyzer(result).IsValid()) return kit::fail(KIT_BLEND_FAILED, name);
        TopoDS_Compound out;
        BRep_Builder builder;
        builder.MakeCompound(out);
        if (result.ShapeType() == TopAbs_COMPOUND)
            for (TopoDS_Iterator it(result); it.More(); it.Next()) builder.Add(out, it.Value());
        else builder.Add(out, result);
        for (EDGE* e : edges) mark_of(e)->fixing = true;
        std::vector<Narrowed> narrowed = narrowed_laws(body, shape, edges);
        for (Narrowed& k : narrowed) {
            BLEND_MARK& m = *mark_of(k.edge);
            std::swap(m.law, k.law);
            std::swap(m.a, k.a);
            std::swap(m.b, k.b);
            gp_Pnt was(m.start[0], m.start[1], m.start[2]);
            set_start(m, k.start);
            k.start = was;
        }
        outcome carried = kit::carry_onto_blank(body, {}, out, kit::images_of(history));
        if (!carried.ok()) {
            for (EDGE* e : edges)
                if (!e->is_dead()) mark_of(e)->fixing = false;
            for (Narrowed& k : narrowed)
                if (!k.edge->is_dead()) {
                    BLEND_MARK& m = *mark_of(k.edge);
                    m.law = k.law;
                    m.a = k.a;
                    m.b = k.b;
                    set_start(m, k.start);
                }
            return carried;
        }
        for (ATTRIB* a : kit::attributes_in_order(body))
            if (a->identity(BLEND_MARK_LEVEL) == BLEND_MARK_TYPE && static_cast<BLEND_MARK*>(a)->fixing) a->lose();
        return outcome(0);
}
}  // namespace

namespace {
gp_Pnt point_of(const double p[3]) { return gp_Pnt(p[0], p[1], p[2]); }

// Makes the body's pending pair rounds one after the other, each entity found again where its
// ball touched it; the body takes the last shape only when every one was made.
outcome fix_pairs(const char* name, BODY* body, const std::vector<BLEND_MARK*>& pairs) {
    TopoDS_Shape shape = kit::data(body).shape;
    Handle(BRepTools_History) history;
    for (const BLEND_MARK* m : pairs) {
        TopoDS_Shape e[2];
        for (int k = 0; k < 2; ++k) {
            e[k] = kit::pair_entity_at(shape, m->kinds[k] == 2, point_of(m->at[k]));
            if (e[k].IsNull()) return kit::fail(KIT_BLEND_NO_PAIR, name);
        }
        int convexity = int(m->b);
        // An edge's path does not depend on which way the edge is taken; a face's side does.
        bool known = !m->found.curve.IsNull() && m->found_on.IsEqual(shape);
        for (int k = 0; k < 2; ++k)
            known = known && (m->kinds[k] == 2 ? m->found_of[k].IsEqual(e[k]) : m->found_of[k].IsSame(e[k]));
        kit::PairSpine spine;
        if (known) spine = m->found;
        else if (int err = kit::pair_spine(shape, e[0], e[1], convexity, point_of(m->start), m->a, spine))
            return kit::fail(err, name);
        TopoDS_Shape next;
        Handle(BRepTools_History) step;
        if (int err = kit::pair_round_shape(shape, e[0], e[1], convexity, m->a, spine, next, step))
            return kit::fail(err, name);
        if (history.IsNull()) history = step;
        else history->Merge(step);
        shape = next;
    }
    if (kit::fault_point("kit.blend.pair")) return outcome(KIT_INJECTED_FAULT);
    TopoDS_Compound out;
    BRep_Builder builder;
    builder.MakeCompound(out);
    if (shape.ShapeType() == TopAbs_COMPOUND)
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(out, it.Value());
    else builder.Add(out, shape);
    outcome carried = kit::carry_onto_blank(body, {}, out, kit::images_of(history));
    if (!carried.ok()) return carried;
    for (BLEND_MARK* m : pairs) m->lose();
    return outcome(0);
}
}  // namespace

outcome api_fix_blends(ENTITY_LIST& list) {
    const char* name = "api_fix_blends";
    return kit::guarded(name, [&]() -> outcome {
        BODY* body = nullptr;
        std::vector<EDGE*> edges = marked_edges(list, body);
        if (!body) return kit::fail(KIT_BAD_ARGUMENT, name);
        std::vector<BLEND_MARK*> pairs = pair_marks(list);
        if (!pairs.empty()) {
            if (!edges.empty()) return kit::fail(KIT_BLEND_APART, name);
            return fix_pairs(name, body, pairs);
        }
        return fix_edges(name, body, edges);
    });
}

outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& list) {
    return kit::guarded("api_smooth_edge_seq", [&]() -> outcome {
        const kit_node* n = kit::live(edge, "api_smooth_edge_seq");
        if (!n || n->kind != kit::Kind::edge || !n->body) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edge_seq");
        if (BRep_Tool::Degenerated(edge_shape(edge))) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edge_seq");
        for (const Step& s : chain_of(kit::data(n->body).shape, edge_shape(edge)))
            list.add(kit::entity_of(n->body, kit::Kind::edge, s.edge));
        return outcome(0);
    });
}

outcome api_smooth_edges_to_curve(ENTITY_LIST& list, bs3_curve& curve, EDGE*& first, EDGE*& final) {
    curve = nullptr;
    return kit::guarded("api_smooth_edges_to_curve", [&]() -> outcome {
        std::vector<EDGE*> edges;
        BODY* body = nullptr;
        if (!edges_of(list, edges, body)) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
        // Each edge's way along the list: away from the vertex it shares with the one before.
        GeomConvert_CompCurveToBSplineCurve joined;
        TopoDS_Vertex at;
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const TopoDS_Edge& e = edge_shape(edges[k]);
            TopoDS_Vertex v0 = TopExp::FirstVertex(e), v1 = TopExp::LastVertex(e);
            bool forward = true;
            if (k == 0 && edges.size() > 1) {
                const TopoDS_Edge& n = edge_shape(edges[1]);
                forward = !(v0.IsSame(TopExp::FirstVertex(n)) || v0.IsSame(TopExp::LastVertex(n))) || v0.IsSame(v1);
            } else if (k > 0) forward = v0.IsSame(at);
            at = forward ? v1 : v0;
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
            if (c.IsNull()) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
            Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
            if (!forward) piece->Reverse();
            if (!joined.Add(piece, 1e-6, Standard_True)) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
        }
        auto* def = new bs3_curve_def();
        def->curve = joined.BSplineCurve();
        kit::count_curves(1);
        curve = def;
        first = edges.front();
        final = edges.back();
        return outcome(0);
    });
}

namespace {
constexpr int law_samples = 201;

// Radii at evenly spaced fractions, read off a curve of (fraction, radius).
std::vector<std::pair<double, double>> sample_law(const Handle(Geom2d_Curve)& c) {
    std::vector<std::pair<double, double>> out;
    double a = c->FirstParameter(), b = c->LastParameter();
    for (int k = 0; k < law_samples; ++k) {
        gp_Pnt2d p = c->Value(a + (b - a) * k / (law_samples - 1));
        out.emplace_back(p.X(), p.Y());
    }
    return out;
}

// The law curve through the points; null, the error recorded, when none passes.
bs2_curve interpolated(const Handle(TColgp_HArray1OfPnt2d)& points, const char* where) {
    Geom2dAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone()) {
        kit::fail(KIT_BLEND_BAD_LAW, where);
        return nullptr;
    }
    auto* d = new bs2_curve_def{interpolate.Curve(), 0};
    kit::count_curves(1);
    return d;
}
}  // namespace

var_radius* var_rad_functional(bs2_curve law) {
    return kit::guarded_value<var_radius*>("var_rad_functional", nullptr, [&]() -> var_radius* {
        if (!law || law->curve.IsNull()) {
            kit::fail(KIT_BAD_ARGUMENT, "var_rad_functional");
            return nullptr;
        }
        std::vector<std::pair<double, double>> s = sample_law(law->curve);
        for (std::size_t k = 1; k < s.size(); ++k)
            if (!(s[k].first > s[k - 1].first)) {
                kit::fail(KIT_BLEND_BAD_LAW, "var_rad_functional");
                return nullptr;
            }
        auto* v = new var_radius(var_radius::kind::functional, s.front().second, s.back().second);
        v->samples = std::move(s);
        return v;
    });
}

bs2_curve rad_fcn_from_positions(bs3_curve sequence, int count, const position positions[], const double radii[]) {
    return kit::guarded_value<bs2_curve>("rad_fcn_from_positions", nullptr, [&]() -> bs2_curve {
        if (!sequence || count < 2 || !positions || !radii) {
            kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_positions");
            return nullptr;
        }
        GeomAdaptor_Curve c(sequence->curve);
        double total = GCPnts_AbscissaPoint::Length(c);
        std::vector<std::pair<double, double>> at;
        for (int i = 0; i < count; ++i) {
            GeomAPI_ProjectPointOnCurve project(kit::to_pnt(positions[i]), sequence->curve);
            if (project.NbPoints() == 0) {
                kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_positions");
                return nullptr;
            }
            double u = project.LowerDistanceParameter();
            at.emplace_back(GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), u) / total, radii[i]);
        }
        std::sort(at.begin(), at.end());
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, count);
        for (int i = 0; i < count; ++i) {
            if (i > 0 && at[i].first - at[i - 1].first < 1e-9) {
                kit::fail(KIT_BLEND_BAD_LAW, "rad_fcn_from_positions");
                return nullptr;
            }
            points->SetValue(i + 1, gp_Pnt2d(at[i].first, at[i].second));
        }
        return interpolated(points, "rad_fcn_from_positions");
    });
}

bs2_curve rad_fcn_from_bs3_curve(bs3_curve drawn) {
    return kit::guarded_value<bs2_curve>("rad_fcn_from_bs3_curve", nullptr, [&]() -> bs2_curve {
        if (!drawn || drawn->curve.IsNull()) {
            kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_bs3_curve");
            return nullptr;
        }
        const Handle(Geom_BSplineCurve)& c = drawn->curve;
        double a = c->FirstParameter(), b = c->LastParameter();
        // A graph over x: x strictly monotone along the curve.
        std::vector<gp_Pnt> p;
        for (int k = 0; k < law_samples; ++k) p.push_back(c->Value(a + (b - a) * k / (law_samples - 1)));
        double x0 = p.front().X(), x1 = p.back().X();
        double sign = x1 > x0 ? 1 : -1;
        for (std::size_t k = 1; k < p.size(); ++k)
            if (!((p[k].X() - p[k - 1].X()) * sign > 0)) {
                kit::fail(KIT_BLEND_BAD_LAW, "rad_fcn_from_bs3_curve");
                return nullptr;
            }
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, law_samples);
        for (int k = 0; k < law_samples; ++k) {
            const gp_Pnt& q = sign > 0 ? p[k] : p[law_samples - 1 - k];
            points->SetValue(k + 1, gp_Pnt2d((q.X() - std::min(x0, x1)) / std::abs(x1 - x0), q.Y()));
        }
        return interpolated(points, "rad_fcn_from_bs3_curve");
    });
}

namespace {
// A vertex or edge of a body given, alive.
bool of_body(const ENTITY* e, BODY* body, kit::Kind kind) {
    const kit_node* n = kit::live(e, "blend");
    return n && n->kind == kind && n->body && (!body || n->body == body);
}

// The staging sheets and wires of a body: attributes on the body, numbered.
int STAGE_TYPE = -1;
restore_def* STAGE_subclasses = nullptr;

class BLEND_STAGE : public ATTRIB {
  public:
    BLEND_STAGE(ENTITY* owner, int sheet, bool wire) : ATTRIB(owner), sheet(sheet), wire(wire) {}
    const char* type_name() const override { return "blend_stage"; }
    int identity(int level) const override {
        if (level == 0 || level == BLEND_MARK_LEVEL) return STAGE_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        return level > BLEND_MARK_LEVEL ? -1 : ATTRIB::identity(level);
    }
    ATTRIB* make_copy() const override { return new BLEND_STAGE(nullptr, sheet, wire); }
    void save(ENTITY_LIST& list) const override {
        save_begin();
        write_id_level("blend_stage", BLEND_MARK_LEVEL);
        ATTRIB::save_common(list);
        write_int(sheet);
        write_int(wire ? 1 : 0);
        save_end(list);
    }
    void restore() {
        ATTRIB::restore_common();
        sheet = read_int();
        wire = read_int() != 0;
    }
    int sheet;
    bool wire;

  protected:
    ~BLEND_STAGE() override { check_destroy(); }
};

ATTRIB* restore_stage() {
    auto* a = new BLEND_STAGE(nullptr, 0, false);
    a->restore();
    return a;
}
restore_def stage_def(ATTRIB_subclasses, "blend_stage", &STAGE_TYPE, restore_stage, STAGE_subclasses);

BLEND_STAGE* stage(const ENTITY* e, BODY* body, bool wire) {
    if (!e) return nullptr;
    for (ATTRIB* a = find_attrib(body, STAGE_TYPE); a; a = find_next_attrib(a, STAGE_TYPE))
        if (a == e && static_cast<BLEND_STAGE*>(a)->wire == wire) return static_cast<BLEND_STAGE*>(a);
    return nullptr;
}
}  // namespace

outcome api_set_vblend_auto(VERTEX* vertex, double, int, int) {
    return kit::guarded("api_set_vblend_auto", [&]() -> outcome {
        if (!of_body(vertex, nullptr, kit::Kind::vertex)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_vblend_auto");
        kit::attrib_list(vertex, true);
        if (!vertex_mark(vertex)) (new BLEND_MARK(vertex))->kind = Blend::vertex;
        return outcome(0);
    });
}

outcome api_make_blend_sheet(ENTITY_LIST& entities, ENTITY*& sheet) {
    sheet = nullptr;
    return kit::guarded("api_make_blend_sheet", [&]() -> outcome {
        BODY* body = nullptr;
        std::vector<EDGE*> edges;
        for (int i = 0; i < entities.count(); ++i) {
            ENTITY* e = entities[i];
            const kit_node* n = kit::live(e, "api_make_blend_sheet");
            if (!n || !n->body || (body && n->body != body)) return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_sheet");
            body = n->body;
            if (n->kind == kit::Kind::edge) {
                if (!mark_of(e)) return kit::fail(KIT_NO_PENDING_BLEND, "api_make_blend_sheet");
                edges.push_back(static_cast<EDGE*>(e));
            } else if (n->kind != kit::Kind::vertex)
                return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_sheet");
        }
        if (edges.empty()) return kit::fail(KIT_NO_PENDING_BLEND, "api_make_blend_sheet");
        int number = 1;
        for (ATTRIB* a = find_attrib(body, STAGE_TYPE); a; a = find_next_attrib(a, STAGE_TYPE))
            number = std::max(number, static_cast<BLEND_STAGE*>(a)->sheet + 1);
        kit::attrib_list(body, true);
        if (kit::fault_point("kit.blend.sheet")) return outcome(KIT_INJECTED_FAULT);
        std::set<const void*> in;
        for (EDGE* e : edges) in.insert(edge_shape(e).TShape().get());
        const TopoDS_Shape& shape = kit::data(body).shape;
        for (EDGE* e : edges) {
            BLEND_MARK* m = mark_of(e);
            m->sheet = number;
            m->own_chain = false;
            for (const Step& s : chain_of(shape, edge_shape(e))) m->own_chain = m->own_chain || !in.count(s.edge.TShape().get());
        }
        sheet = new BLEND_STAGE(body, number, false);
        return outcome(0);
    });
}

outcome api_make_blend_wire(ENTITY* sheet, BODY* body, ENTITY*& wire) {
    wire = nullptr;
    return kit::guarded("api_make_blend_wire", [&]() -> outcome {
        if (!kit::live(body, "api_make_blend_wire")) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        BLEND_STAGE* s = stage(sheet, body, false);
        if (!s) return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_wire");
        wire = new BLEND_STAGE(body, s->sheet, true);
        return outcome(0);
    });
}

outcome api_complete_blends(ENTITY* wire, ENTITY* sheet, BODY* body) {
    const char* name = "api_complete_blends";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::live(body, name)) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        BLEND_STAGE* s = stage(sheet, body, false);
        BLEND_STAGE* w = stage(wire, body, true);
        if (!s || !w || w->sheet != s->sheet) return kit::fail(KIT_BAD_ARGUMENT, name);
        // The sheet's edges, found again through the marks that followed them.
        std::vector<EDGE*> edges;
        TopTools_IndexedMapOfShape all;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, all);
        for (int i = 1; i <= all.Extent(); ++i) {
            ENTITY* e = kit::entity_of(body, kit::Kind::edge, all(i).Oriented(TopAbs_FORWARD));
            if (BLEND_MARK* m = mark_of(e); m && m->sheet == s->sheet) edges.push_back(static_cast<EDGE*>(e));
        }
        outcome o = fix_edges(name, body, edges, true);
        if (!o.ok()) return o;
        w->lose();
        s->lose();
        return outcome(0);
    });
}

namespace {
// A rolling-ball round between faces that share no edge: its path is found now and the round
// left pending on the body, its faces known by where the ball touches them.
outcome set_pair(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help, double radius) {
    const char* name = "api_set_ee_cr_blend";
    kit::PairSpine spine;
    const TopoDS_Shape& shape = kit::data(body).shape;
    if (int err = kit::pair_spine(shape, kit::shape_of(first), kit::shape_of(second), convexity, kit::to_pnt(help),
                                  radius, spine))
        return kit::fail(err, name);
    kit::attrib_list(body, true);
    if (kit::fault_point("kit.blend.set_pair")) return outcome(KIT_INJECTED_FAULT);
    auto* m = new BLEND_MARK(body);
    m->kind = Blend::pair;
    m->a = radius;
    m->b = convexity;
    gp_Pnt p = kit::to_pnt(help);
    m->start[0] = p.X();
    m->start[1] = p.Y();
    m->start[2] = p.Z();
    const ENTITY* e[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        m->kinds[k] = kit_access::node(e[k])->kind == kit::Kind::face ? 2 : 1;
        m->at[k][0] = spine.touch[k].X();
        m->at[k][1] = spine.touch[k].Y();
        m->at[k][2] = spine.touch[k].Z();
        m->found_of[k] = kit::shape_of(e[k]);
    }
    m->found = spine;
    m->found.curve = Handle(Geom_Curve)::DownCast(spine.curve->Copy());
    m->found_on = shape;
    return outcome(0);
}

bool share_edge(const ENTITY* first, const ENTITY* second) {
    TopTools_IndexedMapOfShape a, b;
    TopExp::MapShapes(kit::shape_of(first), TopAbs_EDGE, a);
    TopExp::MapShapes(kit::shape_of(second), TopAbs_EDGE, b);
    for (int i = 1; i <= a.Extent(); ++i)
        if (b.Contains(a(i))) return true;
    return false;
}

outcome pair_round(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help, double radius) {
    const char* name = "api_set_ee_cr_blend";
    {
        auto entity = [&](const ENTITY* e) {
            return of_body(e, body, kit::Kind::face) || of_body(e, body, kit::Kind::edge);
        };
        if (!entity(first) || !entity(second) || first == second || (convexity != 1 && convexity != 2) ||
            !(radius > 0))
            return kit::fail(KIT_BLEND_NO_PAIR, name);
        bool edges = of_body(first, body, kit::Kind::edge) || of_body(second, body, kit::Kind::edge);
        // An edge of the face itself leaves no room for a ball between them.
        if (edges && share_edge(first, second)) return kit::fail(KIT_BLEND_NO_PAIR, name);
        if (edges || !share_edge(first, second)) return set_pair(body, first, second, convexity, help, radius);
        TopTools_IndexedMapOfShape a, b;
        TopExp::MapShapes(kit::shape_of(first), TopAbs_EDGE, a);
        TopExp::MapShapes(kit::shape_of(second), TopAbs_EDGE, b);
        EDGE* best = nullptr;
        double nearest = 0;
        gp_Pnt p = kit::to_pnt(help);
        for (int i = 1; i <= a.Extent(); ++i) {
            if (!b.Contains(a(i)) || BRep_Tool::Degenerated(TopoDS::Edge(a(i)))) continue;
            auto* e = static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, a(i).Oriented(TopAbs_FORWARD)));
            BRepAdaptor_Curve c(TopoDS::Edge(a(i).Oriented(TopAbs_FORWARD)));
            bl_ed_convexity cx = BL_CONVEXITY_UNSET;
            outcome o = api_edge_convexity_param(e, 0.5 * (e->start_param() + e->end_param()), cx);
            if (!o.ok()) return o;
            if (int(cx) != convexity) continue;
            double fa = 0, la = 0;
            GeomAPI_ProjectPointOnCurve project(p, BRep_Tool::Curve(TopoDS::Edge(a(i)), fa, la));
            double d = project.NbPoints() ? project.LowerDistance() : p.Distance(c.Value(c.FirstParameter()));
            if (!best || d < nearest) {
                best = e;
                nearest = d;
            }
        }
        if (!best) return kit::fail(KIT_BLEND_NO_PAIR, name);
        ENTITY_LIST l;
        l.add(best);
        return api_set_const_rounds(l, radius);
    }
}
}  // namespace

outcome api_set_ee_cr_blend(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help,
                            double radius) {
    return kit::guarded("api_set_ee_cr_blend", [&]() -> outcome {
        // A frame of its own: a query failing on the way stops the call.
        api_bb_begin();
        outcome made(0);
        try {
            made = pair_round(body, first, second, convexity, help, radius);
        } catch (...) {
            api_bb_end(outcome(KIT_KERNEL_FAILURE));
            throw;
        }
        return api_bb_end(made);
    });
}

outcome api_set_inst_blend(BODY* body, ENTITY* entity, int transition, const position*) {
    const char* name = "api_set_inst_blend";
    return kit::guarded(name, [&]() -> outcome {
        if (!(of_body(entity, body, kit::Kind::edge) || of_body(entity, body, kit::Kind::vertex)) || transition < 1 ||
            transition > 3)
            return kit::fail(KIT_BAD_ARGUMENT, name);
        kit::attrib_list(entity, true);
        BLEND_MARK* m = nullptr;
        for (ATTRIB* x = find_attrib(entity, BLEND_MARK_TYPE); x; x = find_next_attrib(x, BLEND_MARK_TYPE))
            if (static_cast<BLEND_MARK*>(x)->kind == Blend::instruction) m = static_cast<BLEND_MARK*>(x);
        if (!m) m = new BLEND_MARK(entity);
        m->kind = Blend::instruction;
        m->transition = transition;
        return outcome(0);
    });
}

int kit_blend_instruction(const ENTITY* entity) {
    if (!kit_access::node(entity)) return 0;
    for (ATTRIB* x = find_attrib(entity, BLEND_MARK_TYPE); x; x = find_next_attrib(x, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(x)->kind == Blend::instruction) return static_cast<BLEND_MARK*>(x)->transition;
    return 0;
}
