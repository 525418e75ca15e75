// Inside the kit: the steps the blend files share, hidden in the kit: the pending blend's mark,
// tangent chains and their steps, laws, spans and runs.
#pragma once

#include "internal/kit_attrib.h"
#include "internal/kit_conic.h"
#include "internal/kit_pair.h"
#include "kit_blend.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Dir.hxx>

#include <functional>
#include <set>
#include <vector>

#pragma GCC visibility push(hidden)

namespace kit::blend {

extern int BLEND_MARK_TYPE;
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

// One step of the chain: the edge leaving the vertex tangent to the incoming direction.
struct Step {
    TopoDS_Edge edge;
    bool forward;  // runs from the vertex along its own way
};

using Law = std::vector<std::pair<double, double>>;  // (fraction of a length, radius), rising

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

// A run of a tangent chain: consecutive edges that carry blends, the chain's other edges none.
struct Run {
    std::vector<Step> chain;
    bool closed = false;
    std::size_t first = 0, count = 0;  // in chain order, modulo its size when closed
};

// Whether the edge's blend can be made on it alone, the rest of its chain left: a constant
// round, a fixed width, or a radius changing linearly along it when no other edge of the chain
// shares its law (which runs over their whole sequence).
bool alone_blend(BODY* body, const TopoDS_Shape& shape, EDGE* edge);

// Whether the chain of more than one edge ends where it starts.
bool chain_closes(const std::vector<Step>& chain);

// A contour whose edges carry different blends: constant rounds of their own radii and laws,
// each law over the run of consecutive edges that carry it, from its start point. The radius
// changes smoothly across each vertex where the two sides differ, over a fifth of the shorter
// edge on either side. A contour of constant rounds holds each radius away from the vertices,
// where the kernel's smoothing of the contour does not reach; one with a law is corrected as
// a law of its own. A fixed width is the radius of its chord between the faces at the edge.
// Empty when a fixed width's faces are tangent. Given to the kernel by its points, as the law
// of corrected_law.
Law chain_law(BODY* body, const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
              const BRepFilletAPI_MakeFillet& fillet, int ic);

// The chain's length at each of its vertices, from its start.
std::vector<double> chain_lengths(const std::vector<Step>& chain);

// The chain through the edge, in order, with each edge's way along the chain.
std::vector<Step> chain_of(const TopoDS_Shape& body, const TopoDS_Edge& edge);

// Whether a chamfer of the edges shares its chain with other blends or with edges it leaves.
bool chamfer_apart(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& chamfers,
                   const std::set<const void*>& taken);

// Whether a chamfer's edge ends where a kernel round's does, on open chains: the round's end,
// closing on the next edges, would make them tangent to the chamfer's, and a chamfer made after
// it would run on along them.
bool chamfer_meets_round(const TopoDS_Shape& shape, const std::vector<EDGE*>& chamfers, const std::vector<EDGE*>& rounds);

// The law given to the kernel so that its round has the radius asked along the contour. The
// kernel rolls its ball along a smoothed copy of the contour, which near the vertices of a
// chain puts a changing radius off its station: the law is corrected against the radius
// measured on a fillet of the contour alone, given the law by its points at the stations where
// it is measured. made, when given: that fillet's result with the law returned, where it was
// built with it, else null.
Law corrected_law(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                  const BRepFilletAPI_MakeFillet& fillet, int ic, const std::function<double(double)>& asked,
                  TopoDS_Shape* made = nullptr);

// Each chain of the edges once, with which of its edges are among them; false as soon as f is.
bool each_chain(const TopoDS_Shape& shape, const std::vector<EDGE*>& edges,
                const std::function<bool(const std::vector<Step>&, const std::vector<bool>&)>& f);

const TopoDS_Edge& edge_shape(const ENTITY* e);

// The live edges of the list, all of one body; false when an entry is not one.
bool edges_of(ENTITY_LIST& list, std::vector<EDGE*>& out, BODY*& body);

// The normal of the face at a point of one of its edges, outward.
gp_Vec face_normal(const TopoDS_Face& face, const TopoDS_Edge& e, double u);

// The edge's first face in the body's face order.
TopoDS_Shape first_face(const TopoDS_Edge& edge, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                        const TopTools_IndexedMapOfShape& faces);

// Makes the pending blends of the edges on the body (see the top of the file).
// A sheet's fix lets the kernel take in the unmarked edges that an earlier sheet's blend
// made tangent to its own (the ends of a round closing on the next edges). Where the sheet
// found an edge's chain already holding edges it leaves, the chain is the body's own, and
// where no chain holds an unmarked edge there is nothing to take in: both are fixed as
// without a sheet.
outcome fix_edges(const char* name, BODY* body, const std::vector<EDGE*>& edges, bool sheet = false);

// The rolling radius along the contour that gives the chord width w: first w / (2 sin(phi/2)),
// with phi the angle between the faces' normals at stations along the edges; then corrected
// against the chord measured on a fillet of the contour alone, since on curved faces the
// contact points lie off the edge, where the normals differ. Empty when an edge has not two
// faces, they are tangent, or the kernel cannot round the contour.
Law fixed_width_law(const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                    const BRepFilletAPI_MakeFillet& fillet, int ic, double w);

// The entity's shape in the result: itself, else its first image.
TopoDS_Shape image_in(const TopoDS_Shape& s, const TopTools_IndexedMapOfShape& result, BRepBuilderAPI_MakeShape* algo);

// The runs of the edges on their chains, parted where a chamfer meets another blend: on each
// run one chamfer, or blends the kernel rounds; an open chain taking one kind on every edge is
// one run, and so is a closed chain taking blends but one law on every edge. False where
// runs_of refuses (but for the blends left on the edges of left), or a closed chain takes one
// law on every edge.
bool kind_runs(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
               const std::set<const void*>& left = {});

// The radius of a mark's law at a fraction of its sequence.
double law_at(const BLEND_MARK& m, double t);

Span law_span(BODY* body, const std::vector<Step>& chain, const std::vector<double>& at, bool closed,
              const BLEND_MARK& law);

// The radius of a law at a fraction, linear between its points.
double law_value(const Law& l, double t);

// The entity's pending blend that makes a shape (instructions and vertex marks are not one).
BLEND_MARK* mark_of(const ENTITY* e, bool making = true);

// The marked edges the fix takes: every marked edge of the body, or the listed ones.
std::vector<EDGE*> marked_edges(ENTITY_LIST& list, BODY*& body);

// Whether a conic law (turned or not) runs over open runs of its closed chain, one or several
// apart: some edge of the chain without it (round the whole chain its set-backs or its turn
// would come back to its start with another value).
bool open_runs_of_closed(BODY* body, const std::vector<Step>& chain, const BLEND_MARK& law);

// The pair rounds pending on the body, when the list holds it.
std::vector<BLEND_MARK*> pair_marks(ENTITY_LIST& list);

// The runs' blends cut from the body at once.
int partial_rounds(BODY* body, const TopoDS_Shape& shape, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                   const std::vector<Run>& runs, TopoDS_Shape& result, Handle(BRepTools_History)& history);

// The face of a conic round's first set-backs. Along a run of a chain's conic edges it keeps to
// one side (the face shared at each vertex, or the one beside the face shared), taken from the
// run's first edge in the body's order, so that equal set-backs give equal sections at the
// run's vertices.
TopoDS_Shape run_first_face(const TopoDS_Shape& body, const TopoDS_Edge& edge,
                            const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
                            const TopTools_IndexedMapOfShape& faces, const std::set<const void*>& conic);

// The runs of the edges on their chains. False when an edge of one of their chains that the
// fix does not take carries a blend (but those of made apart, made on their own, and a law the
// fix takes elsewhere on the chain), or one law lies on runs of two chains. whole: some chain
// carries blends on every edge.
bool runs_of(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges, std::vector<Run>& out,
             bool& whole, const std::set<const void*>& made_apart = {});

// Two marks that make one blend.
bool same_blend(const BLEND_MARK& x, const BLEND_MARK& y);

// Where the sequence starts: the end of first not shared with the rest of the list. A first
// edge apart from the rest of its tangent chain's listed edges starts it at its end beside the
// longer stretch of the chain that holds none of them (beyond an open chain's end, endless),
// so that the sequence runs across the shorter stretches; with stretches alike, as an edge alone.
gp_Pnt sequence_start(BODY* body, const std::vector<EDGE*>& edges, EDGE* first);

// Gives the contour the radius law over its whole length. The kernel takes a law per edge,
// over the edge's own share of the contour: each edge gets its piece, the pieces meeting
// at the vertices with the same radius.
void set_contour_law(BRepFilletAPI_MakeFillet& f, int ic, const std::function<double(double)>& radius);
// The same given by the law's own points on each edge (and the radius at its ends).
void set_contour_law(BRepFilletAPI_MakeFillet& f, int ic, const Law& law);

// Puts a mark on each edge; the old marks go only when every new one is made.
outcome set_marks(const char* name, ENTITY_LIST& list, const std::function<void(BLEND_MARK&)>& fill);

void set_start(BLEND_MARK& m, const gp_Pnt& p);

gp_Pnt step_end(const Step& s);

// Where a step of a chain starts and ends, along the chain.
gp_Pnt step_start(const Step& s);

}  // namespace kit::blend

#pragma GCC visibility pop
