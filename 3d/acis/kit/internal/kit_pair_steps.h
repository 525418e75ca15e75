// Inside the kit: the steps the entity-pair round's path and its shape share, hidden in the
// kit: the entities the ball touches, the body it rolls on, its stations.
#pragma once

#include "internal/kit_pair.h"

#include <BRepTools_History.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom2d_Curve.hxx>
#include <TopAbs_State.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>

#include <array>
#include <utility>
#include <vector>

#pragma GCC visibility push(hidden)

namespace kit::pair_round {

// A face or an edge the ball touches, and the locus of the ball's centre about it, a surface
// for a face and a straight or circular edge; the ball's path along an edge of any other curve
// is marched.
struct Toucher {
    TopoDS_Face f;
    TopoDS_Edge e;
    gp_Lin line;  // a straight edge's line, its parameters those of the edge
    bool circular = false;
    gp_Circ circ;  // a circular edge's circle, its parameters those of the edge
    Handle(Geom_Curve) curve;  // an edge's curve, placed, when neither straight nor circular
    double from = 0, to = 0;
    double reach_from = 0, reach_to = 0;  // an open edge's curve, run on past its ends
    bool closed_free = false;  // a closed edge neither straight nor circular nor a conic
    TopoDS_Face iso_face;  // the face whose periodic iso line or section a closed edge not periodic is taken on
    Handle(Geom2d_Curve) iso_uv;  // that curve's line in the face's parameters, on the curve's parameters
    std::vector<TopoDS_Face> beside;  // an edge's faces
    Handle(Geom_Surface) surface;
    Handle(Geom_Surface) locus;
};

// The setting the checks share: the shape's solid, its faces with their boxes.
struct Body {
    TopoDS_Shape solid;
    std::vector<std::pair<TopoDS_Face, Bnd_Box>> faces;
    double size = 1;
};

// A station of the ball: its centre and contacts, when the ball may stand there.
struct Station {
    gp_Pnt c, a, b;
};

Handle(Geom_Curve) basis_of(Handle(Geom_Curve) c);

// The entity as the shape holds it, a face with the orientation it has in its solid; 0, or
// the kit's error.
int toucher_of(const TopoDS_Shape& shape, const TopoDS_Shape& s, int convexity, double r, Toucher& t);

// The foot of c on an edge's line or circle and its parameter there, a circle's from the
// edge's first on; on any other curve, over the edge or the whole curve, the nearest foot of a
// perpendicular. False when c is on a circle's axis or no perpendicular falls.
bool foot(const Toucher& t, const gp_Pnt& c, double& u, gp_Pnt& at, bool bounded = false);

// Where a ball centred at c touches the entity's line or surface, bounds aside.
bool touch_unbounded(const Toucher& t, const gp_Pnt& c, double r, gp_Pnt& at);

Body setting_of(const TopoDS_Shape& shape, const TopoDS_Shape& first);

TopAbs_State state_in(const Body& b, const gp_Pnt& p);

bool stands(const Body& body, const Toucher& t1, const Toucher& t2, int convexity, double r, const gp_Pnt& c,
            Station& s);

// A closed free-form edge whose ball runs once round: the other entity a plane, a cylinder, a
// cone, a B-spline or Bezier face, a surface of revolution, an extrusion, an offset surface, a
// sphere or a torus (the last two once round only, see pair_spine), so that the ball's contacts
// and the wedge through them are swept exactly with its path, the free-form ones' by the feet of
// the path.
bool free_round(const Toucher& t1, const Toucher& t2);

// The fill between the ball once round on a face and a closed edge and the body (solids, taken
// forward), made face by face where the edge's other face but one is a wall standing on the
// face and the fill covers it whole: the wall dropped, the face's hole and the edge's other face
// bounded by the round's contacts, a seam from the face's rim to the wall cut at the contact.
// False where the body is not so or any step fails; the result is then still to be checked as
// any other.
bool direct_fill(const TopoDS_Shape& solids, const Toucher& t1, const Toucher& t2, double r,
                 const kit::PairSpine& spine, TopoDS_Shape& made, Handle(BRepTools_History)& history);

// The body with each closed edge taken on its face's iso line or section given that curve,
// placed on its faces as their curves, for splitting by: the kernel meets a tool along the line far faster
// than along the section it was made as. Null when the body so made is not valid.
TopoDS_Shape on_iso_lines(const TopoDS_Shape& solids, const Toucher& t1, const Toucher& t2);

// The projection on the surface over its bounds, given back (u0, u1, v0, v1); one unbounded one
// way, as an extrusion is, is looked over the face's span there and as far again each side, past
// the ball of radius r.
std::array<double, 4> project_over_face(GeomAPI_ProjectPointOnSurf& project, const Handle(Geom_Surface)& surface,
                                        const TopoDS_Face& face, double r);

// A closed path the ball rolls all along, whether or not periodic.
bool once_round(const kit::PairSpine& spine);

// A closed edge on a curve not periodic, such as the section a Boolean makes, that runs once
// along a periodic curve of one of its faces: an iso-parametric line of the face which is
// periodic, or, on a surface of linear extrusion of a periodic B-spline, the surface's section
// by the edge's other face, a plane or a face of any other surface. That curve, the edge's within the edge's tolerance all along, its
// parameters over the edge and the edge's line on the face on them. False for any other.
bool periodic_iso(const TopoDS_Shape& shape, const TopoDS_Edge& e, Handle(Geom_Curve)& iso, double& from,
                  double& to, TopoDS_Face& on, Handle(Geom2d_Curve)& uv);

// A B-spline clamped at its ends, closed there and tangent across them, the edge running over
// all of it and lying on it within the kernel's precision (as a closed spline drawn through its
// poles is, and not a section the kernel approximates): the same curve periodic, its closing
// knot of the degree's multiplicity, so that it passes through the closing pole as the clamped
// one does; its spans are the clamped one's. Null for any other.
Handle(Geom_BSplineCurve) periodic_of_clamped(const TopoDS_Edge& e, const Handle(Geom_Curve)& basis, double from,
                                              double to);

}  // namespace kit::pair_round

#pragma GCC visibility pop
