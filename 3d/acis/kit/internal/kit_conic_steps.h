// Inside the kit: the steps the conic rounds' files share, hidden in the kit: points on the faces,
// the corner of two faces, a curved edge's course and its stations.
#pragma once

#include "internal/kit_conic.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <IntTools_FClass2d.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Pln.hxx>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#pragma GCC visibility push(hidden)

namespace kit::conic {

// Projectors onto B-spline surfaces, each with its search tree built once, and onto surfaces of
// linear extrusion: building one is most of a projection's cost (the kernel's for an extrusion
// samples the whole surface again at each point), and a round projects onto the same few faces
// thousands of times. The surfaces are held, so an entry's surface is never another's; they are
// let go when the rounds are made. The last used is kept longest.
// A surface of linear extrusion is projected on through its basis curve: the foot's u the
// nearest point of the curve as seen along the direction (samples of the curve, the nearest
// each side of a turn of the distance refined by Newton steps, or an open curve's end), its v
// along the direction from there.
class ExtrusionFoot {
public:
    explicit ExtrusionFoot(const Handle(Geom_SurfaceOfLinearExtrusion)& s);
    // The foot's parameters and the distance; false where there is none.
    bool perform(const gp_Pnt& p, double& u, double& v, double& distance) const;

private:
    // Half the derivative of the squared distance seen along the direction, at u.
    double slope(const gp_XYZ& p, double u, double* second = nullptr) const;
    Handle(Geom_Curve) basis;
    gp_XYZ way;
    double u0 = 0, u1 = 0;
    bool periodic = false;
    std::vector<double> at;
};

struct Projection {
    Handle(Geom_Surface) surface;
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> on;
    std::unique_ptr<ExtrusionFoot> along;
};
extern thread_local std::vector<Projection> held;

// Faces' classifiers over polygons of their edges, each built once: a point one finds inside
// or outside is so, one it finds within its band of the boundary is classified on the face's
// own edges. Let go with the projectors.
struct Outline {
    TopoDS_Face face;
    std::unique_ptr<IntTools_FClass2d> fast;
};
extern thread_local std::vector<Outline> outlines;

// The directions from the edge's point p (tangent t) into its two faces, square to it.
struct Corner {
    gp_Vec u1, u2;
    double theta = 0;  // between them
    bool convex = true;
};

// A concave straight edge between planes whose filling cannot end in the section plane at an
// end (the face there aslant or curved): it is made as a curved edge's, run on past its ends
// and ended in the end faces' surfaces.
constexpr int RUN_PAST = -1;

// One station of a curved edge: the contacts, the apex and the weight of its conic.
struct Station {
    gp_Pnt p, a, apex, b;
    double weight = 1;
    bool convex = true;
};

// The point's parameters on the face's surface and its distance from it. A placed face's
// B-spline or extrusion is projected on untransformed, the point brought back by the placement
// (a placed surface is a new copy at each asking, which no projector would be kept for).
bool on_surface(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance);

// Parameters of a closed surface that is not periodic (a cylinder as a B-spline) brought
// across its seam by its period: past its bounds its polynomial runs off the surface.
// The surface's bounds and closures are asked once, for all the parameters of a walk over it (a
// B-spline's closures are found over its poles).
struct Seams {
    explicit Seams(const Handle(Geom_Surface)& s);
    void wrap(double& x, double& y) const;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    bool round_u = false, round_v = false;
};

// The foot of p on the surface near (x, y), refined there by Gauss-Newton steps, its
// parameters kept (across the seam of a closed surface that is not periodic, by its period);
// the distance.
double foot_near(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& x, double& y, gp_Pnt& q, gp_Vec& normal);
// The same with the surface's seams asked before, for many feet on one surface.
double foot_near(const Handle(Geom_Surface)& s, const Seams& seams, const gp_Pnt& p, double& x, double& y, gp_Pnt& q,
                 gp_Vec& normal);

// As on_surface, the face's B-spline surface or surface of linear extrusion run on past its
// bounds (its end spans carried on, a closed one's across its seam): the foot found on the
// bounded surface, then followed off it by Gauss-Newton steps.
bool on_extended(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance);

// Whether the point lies inside the face, off its boundary (a seam is inside), within the
// distance of its surface.
bool inside(const TopoDS_Face& f, const gp_Pnt& p, double near = 1e-7);

gp_Vec outward(const TopoDS_Face& f, const gp_Pnt& p, bool extended = false);

// How far the point lies outside the face's surface, by the face's outward normal at its
// foot there (negative on the face's inner side).
double beyond_surface(const TopoDS_Face& f, const gp_Pnt& p);

// A piece of the face's surface about its point p, reaching about half each way along it
// (less than a turn round a closed surface, within a bounded one's domain), oriented as the
// face.
TopoDS_Face surface_piece(const TopoDS_Face& f, const gp_Pnt& p, double half);

// Whether two faces meet smooth along their edge: their outward normals the same at points
// along it.
bool smooth_across(const TopoDS_Face& f, const TopoDS_Face& g, const TopoDS_Edge& e);

// Surfaces whose intersections with a round's face the kernel finds along its tangent contacts.
bool analytic(GeomAbs_SurfaceType t);

// The corner at a point past an open edge's end, off its faces: the directions square to the
// edge along the faces' surfaces, t x n or its reverse by the side (+1 or -1) found inside.
bool corner_along(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, const double side[2],
                  Corner& c, bool extended = false);

bool corner_at(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, double reach,
               Corner& c);

// The plane of a face that ends the edge, where its surface is flat (a plane made a B-spline).
std::optional<gp_Pln> flat(const TopoDS_Face& f);

// The point the set-back d away from the edge's point p along the face's trace in the plane
// through p square to t, setting off along u; q the point, w the trace's tangent there away
// from the edge. Chords of a fine step stand for the trace's length. Extended, the face's
// B-spline surface runs on past its bounds, standing for the faces its contact runs on to;
// else, given them (beside), where the trace leaves the face's domain it goes on over theirs,
// the step that crosses taken again on the next face's surface.
bool march(const TopoDS_Face& f, const gp_Pnt& p, const gp_Vec& t, const gp_Vec& u, double d, gp_Pnt& q, gp_Vec& w,
           bool extended = false, const std::vector<TopoDS_Face>* beside = nullptr);

// The tool of a round; a straight B-spline edge's the tool takes not is made as a curved
// edge's instead.
int round_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
               const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces, const kit::ConicRound& r,
               TopoDS_Shape& tool, bool& convex);

// Whether the face is swept along a line: a surface of linear extrusion, or a B-spline of
// degree one in one of its parameters (ruled, as a loft between two profiles) or whose poles
// across lie on parallel lines (lofted smooth through copies of a profile moved along a line); way
// the line's direction, if asked for.
bool ruled(const TopoDS_Face& f, gp_Dir* way = nullptr);

// The closed section at p: to the first contact, the conic, back from the second contact.
TopoDS_Wire section(const gp_Pnt& p, const Corner& c, double d1, double d2, double weight);

// Whether a B-spline or Bezier edge is straight: its poles on its chord within 1e-9.
bool straight(const BRepAdaptor_Curve& c);

bool turned(const kit::ConicRound& r);

// The section turned by an angle: the ellipse of the unturned section (set-backs d1, d2,
// apex at the corner) turned about its centre from the first face toward the second, then
// moved to touch both faces again. d1, d2 and the weight become the turned section's; false
// where it no longer touches them in front of the corner.
bool turned_section(double theta, double turn, double& d1, double& d2, double& weight);

// A curved edge's round: its faces, the stations' range (past an open edge's ends, where the
// round runs on to be cut by the end faces) and the set-backs, linear in arc length from the
// edge's start to its end and carried on so past them.
struct Course {
    TopoDS_Face f1, f2;
    BRepAdaptor_Curve c;
    double a = 0, b = 0;        // the edge's range
    double from = 0, to = 0;    // the stations'
    bool closed = true;
    bool straight_past = false;  // the round skinned over the edge, carried on straight past it
    int free_form = 0;           // of its faces, none of the analytic surfaces
    bool extended = false;       // the faces' B-spline surfaces run on past their bounds
    double length = 0;
    double d1[2] = {0, 0}, d2[2] = {0, 0};
    double reach = 0;
    double turn[2] = {0, 0};  // of a turned section, changing along an open edge
    bool planes = true;       // both faces planes: their traces straight
    gp_Pnt ends[2];
    double side[2][2] = {{1, 1}, {1, 1}};  // of the faces' directions just inside an open edge's ends
    std::vector<gp_Vec> beyond[2];  // outward normals at each end of the faces that end the edge there
    std::vector<TopoDS_Face> ending[2];  // those faces
    // Of an open edge between free-form faces or a bulged side, the faces each contact may run
    // on to past its own: those meeting it smooth across an edge of it (the other side of its
    // surface's seam, or a tangent neighbour; of a bulged side, the faces beside it at the ends).
    std::vector<TopoDS_Face> onward[2];
    // The round ends in the section plane at that vertex, where the chain runs on; met there by
    // a neighbour's round already made (its end face in that plane), or capped by a face of its
    // own.
    bool stop[2] = {false, false};
    bool met[2] = {false, false};
    // A side not swept along a line (bulging between the section planes where the round stops at
    // both ends): its trace in those planes curves, and near them the trace runs on over the
    // faces beside it there (its onward faces), which the contacts may reach.
    bool bulged = false;
    // Of a bulged side, the ends where its trace in the section plane leaves it for the face
    // beside it (bulging out there; drawn in, the trace keeps to the side).
    bool crosses[2] = {false, false};

    // Whether a point lies past a face that ends the edge, outside its tangent plane there
    // or its surface, or on them (a station at the edge's end has its contacts there).
    bool past_end(const gp_Pnt& q) const {
        for (int end = 0; end < 2; ++end) {
            for (const gp_Vec& n : beyond[end])
                if (gp_Vec(ends[end], q).Dot(n) > -1e-9 * (1 + reach)) return true;
            for (const TopoDS_Face& f : ending[end])
                if (beyond_surface(f, q) > -1e-9 * (1 + reach)) return true;
        }
        return false;
    }

    double along(double u) const {
        if (u == a) return 0;
        if (u > b) return length + run_past(b, u);
        if (u < a) return -run_past(u, a);
        return GCPnts_AbscissaPoint::Length(c, a, u);
    }
    // The length of the curve carried on past an end, between x and y (x < y), by Simpson's
    // rule: a B-spline's length past its bounds is not measured.
    double run_past(double x, double y) const {
        const int n = 64;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            gp_Pnt q;
            gp_Vec d, d2;
            point(x + (y - x) * i / n, q, d, d2);
            sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * d.Magnitude();
        }
        return sum * (y - x) / (3 * n);
    }
    void set_backs(double u, double& e1, double& e2) const {
        double t = closed || (d1[0] == d1[1] && d2[0] == d2[1]) ? 0 : along(u) / length;
        e1 = d1[0] + t * (d1[1] - d1[0]);
        e2 = d2[0] + t * (d2[1] - d2[0]);
    }
    bool past(double u) const { return !closed && (u < a || u > b); }
    // Where the edge's own curve leaves its faces' surfaces past an end, the curve carried on
    // along their intersection there.
    Handle(Geom_Curve) runs[2];
    void point(double u, gp_Pnt& p, gp_Vec& t, gp_Vec& t2) const {
        const int end = u > b ? 1 : 0;
        if (past(u) && !runs[end].IsNull()) runs[end]->D2(u, p, t, t2);
        else c.D2(u, p, t, t2);
    }
    bool turning() const { return turn[0] != 0 || turn[1] != 0; }
    double turn_at(double u) const { return turn[0] + along(u) / length * (turn[1] - turn[0]); }
    // The faces each contact may run on to: a neighbour of its face, neither face of the edge
    // nor one that ends it (but for a bulged side, whose trace runs on over those beside it),
    // across an edge along which their normals agree.
    void onward_of(const TopoDS_Shape& body) {
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        for (int i = 0; i < 2; ++i) {
            const TopoDS_Face& own = i ? f2 : f1;
            for (TopExp_Explorer x(own, TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(x.Current());
                if (BRep_Tool::Degenerated(e) || !edge_faces.Contains(e)) continue;
                for (const TopoDS_Shape& s : edge_faces.FindFromKey(e)) {
                    const TopoDS_Face& g = TopoDS::Face(s);
                    bool known = g.IsSame(f1) || g.IsSame(f2);
                    for (const std::vector<TopoDS_Face>* l : {&ending[0], &ending[1], &onward[i]})
                        if (l == &onward[i] || !bulged)
                            for (const TopoDS_Face& f : *l) known = known || g.IsSame(f);
                    if (!known && smooth_across(own, g, e)) onward[i].push_back(g);
                }
            }
        }
    }
    // Whether the point lies inside the i-th face, or a face its contact runs on to, within
    // the distance of its surface. A bulged side's may lie on its bound too, where it was cut
    // across by a neighbour's cap (within the tolerance of the cap's corner there).
    bool on_face(int i, const gp_Pnt& q, double near) const {
        if (inside(i ? f2 : f1, q, near)) return true;
        if (bulged && (met[0] || met[1])) {
            gp_Pnt2d uv;
            double d;
            const TopoDS_Face& f = i ? f2 : f1;
            if (on_surface(f, q, uv, d) && d <= near && BRepClass_FaceClassifier(f, uv, 1e-9).State() == TopAbs_ON)
                return true;
        }
        for (const TopoDS_Face& f : onward[i])
            if (inside(f, q, near)) return true;
        return false;
    }
};

// Sets the course of a curved edge's round; 0 or the error.
int course_of(const TopoDS_Shape& body, const TopoDS_Face& f1, const TopoDS_Face& f2, const kit::ConicRound& r,
              Course& k);

// The round of a closed edge between two free-form faces, or a free-form face and a curved
// analytic one: each face split along the round's edge on it, which keeps within the skin's
// stray of the face (the split takes that as its fuzz: exactly on the face the edge may cross
// it), the strip at the edge dropped and the round's face sewn in; 0 or the error. The edge's
// pieces, given, are the body's edges it joins.
int free_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
               double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history,
               const std::vector<TopoDS_Edge>* along = nullptr);

// The round of an open edge between two free-form faces, skinned on past the edge's ends: cut
// by the planes of the faces that end the edge, or the surfaces of curved ones, the piece
// between them kept; each face split along the round's edge on it and, of a convex edge, each
// end face along the round's edge across it (its corner at the edge's end dropped), or, of a
// concave one, the filling ended in caps in those planes or surfaces; the strip at the edge
// dropped and the round's face sewn in; 0 or the error.
int open_free_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
                    bool convex, double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history);

// Stations found along one course, by their parameter (a periodic skin's by arc length), and
// what finding them returned: kept from one skin to the next, whose doubled count has the last
// one's stations and midpoints for its own stations.
using Stations = std::map<double, std::pair<int, Station>>;

// What a periodic skin found along one course, kept from one count to the next: the spans'
// joins, the last count and the pieces of each span at it, and the stations by arc length. A
// count that is the last times an even number takes each span's pieces so too: the last
// count's stations and midpoints are among its stations, at the same arc lengths (each the
// span's length times the same fraction, one division of whole numbers).
struct Spans {
    std::vector<double> joins;
    int last = 0;
    std::vector<int> pieces;
    Stations found;
};

// Round a closed edge the kernel's skin interpolates the sections as a chain open at the seam,
// its ends free there: next to the seam it strays from the sections by about as much at any
// count. The round's face is made instead as one rational surface periodic along the edge, the
// arc length its parameter: the sections' homogeneous poles (the weighted apex and its weight
// with the contacts) interpolated by cubic B-splines through stations even in arc length. Where
// the edge's own knots are, the curvature of a contact offset from it jumps (a curve through
// it strays there as the square of the count): the stations run in spans between them, each
// span's curves through its stations with the tangents at its ends (by differences on either
// side), joined there. The surface's stray from the true sections halfway between the stations
// is measured. A bulged side's open round is made so too, not periodic: where its contact
// crosses onto a face beside the side the contact's curvature jumps as well, and the spans
// join there (found by bisection, the contact on the side's own face or not).
int periodic_skin(const Course& k, int n, Spans& spans, TopoDS_Face& face, double& stray, bool& convex);

// The round's face skinned through n + 1 stations (n round a closed edge), and how far it
// strays from the true sections halfway between them; the stations taken from those found
// before where they were, the others added.
int skin(const Course& k, int n, Stations& found, TopoDS_Face& face, double& stray, bool& convex, Station ends[2]);

// The round of a closed convex edge between a plane and a free-form face whose contact on
// it runs along one line of the face's parameters: both faces split along the contacts, the
// strip at the edge dropped, the round's face sewn in; 0 or the error.
int split_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
                double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history);

// 0, KIT_BLEND_TWO_SIDED for a contact past its face or nearer another part of the edge
// than its own point (its set-back past the face's reach) or a section reaching the edge's
// centre of curvature, KIT_BLEND_ELLIPSE for a corner the conic cannot take. Near an open
// edge's ends a contact may lie past an end face, which cuts the round there.
int station_at(const Course& k, double u, Station& s, bool strict = false);

}  // namespace kit::conic

#pragma GCC visibility pop
