// Inside the kit: faces moved rigidly whatever their surfaces, in the manner of the kernel's
// draft (a BRepTools_Modification run by BRepTools_Modifier).
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <vector>

#include <TopTools_ListOfShape.hxx>

namespace kit {

// The shape with the faces moved by the rigid motion: each moved face's surface moved, each of
// its edges the intersection of the new surfaces of its two faces, each vertex where a new
// edge meets a third face. False when a new edge or vertex cannot be found (the faces would
// have to change); then the result is null. `images` gives each input sub-shape's images.
bool move_faces(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces, const gp_Trsf& motion,
                TopoDS_Shape& result, std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)>& images);

}  // namespace kit
