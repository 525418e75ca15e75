// Inside the kit: rolling-ball rounds between two faces, a face and a straight edge, or two
// straight edges, that meet at no edge.
#pragma once

#include <BRepTools_History.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace kit {

// The path of the ball's centre and where it touches the two entities at its middle.
struct PairSpine {
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    gp_Pnt touch[2];
};

// The ball of the radius rolling on both entities of the shape, inside the material (convexity 1)
// or outside (2), on the path nearest the help point. 0, or the kit's error when no ball
// touches both, an edge is curved, or the path is not one the sweeps take. Stepped, a centre
// near one the kernel's meeting found is found by Newton's steps from it, else by that meeting
// again.
int pair_spine(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second, int convexity,
               const gp_Pnt& help, double radius, PairSpine& spine, bool stepped = true);
// How a round's shape is made: face by face where it can be, else by Booleans; by Booleans
// only; face by face only, failing where it cannot be.
enum class PairWay { any, booleans, direct };
// The ball's sweep along a path neither straight nor circular, for the Booleans: in spans of
// low degree, and where the round fails on that, as the kernel approximates it by default; in
// spans of low degree only; as the kernel's default only.
enum class PairSweep { low_first, low, kernel };
// The shape with the material between the ball and the body cut away (convex) or filled
// (concave) along the spine; valid by the kernel's check, or the kit's error.
int pair_round_shape(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second,
                     int convexity, double radius, const PairSpine& spine, TopoDS_Shape& result,
                     Handle(BRepTools_History)& history, PairWay way = PairWay::any,
                     PairSweep sweep = PairSweep::low_first);
// The sub-shape of the kind (face or edge) that passes nearest the point, within a tolerance.
TopoDS_Shape pair_entity_at(const TopoDS_Shape& shape, bool face, const gp_Pnt& p);
// A sphere or a torus as the surface of revolution of its meridian circle on the same
// parameters; null for any other surface, or where the two part.
Handle(Geom_Surface) turned_form(const Handle(Geom_Surface)& s);
// The face put on another surface of the same parameters, its edges' lines on it kept.
void put_on(const TopoDS_Face& face, const Handle(Geom_Surface)& to);

}  // namespace kit
