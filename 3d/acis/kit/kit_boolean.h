// Booleans, separation into lumps, combining bodies, mass properties and planar slices.
//
// Decisions kept here:
// - The blank's BODY becomes the result at the same address; its surviving entities keep
//   theirs and attributes are carried (kit_attrib.h), the blank's ranking before the tool's.
//   The tool is deleted. On failure both stay exactly as they were. An empty result is a
//   success with an empty body.
// - A body with a solid lump is a solid; one with faces and no solid a sheet. The sides and
//   containment flags are kept but change nothing here:
//
//   | blank, tool    | union                        | intersection        | subtraction                |
//   |----------------|------------------------------|---------------------|----------------------------|
//   | solid, solid   | BRepAlgoAPI_Fuse             | BRepAlgoAPI_Common  | BRepAlgoAPI_Cut            |
//   | solid and      | the solid with the sheet's   | the sheet's part    | sheet blank: its part      |
//   | sheet, either  | outside parts attached along | inside the solid    | outside the solid (Cut);   |
//   | order          | their imprint (cells         | (Common)            | solid blank: the solid     |
//   |                | builder): a non-manifold body|                     | split by the sheet, every  |
//   |                |                              |                     | piece a lump (Splitter)    |
//   | sheet, sheet   | both split along their       | the common region   | the blank less the overlap |
//   |                | crossing, sharing the new    | of coplanar parts;  | of coplanar parts, split   |
//   |                | edges (general fuse)         | crossing sheets     | along the crossing         |
//   |                |                              | give an empty body  |                            |
//
//   Fuse of a solid with a face and Cut of a solid by a face both end with errors in the
//   kernel: hence the cells builder and the splitter.
// - NONREG_UNION keeps every piece of both bodies, split where they meet (BRepAlgoAPI_BuilderAlgo
//   on every lump that comes near a lump of the other body, each its own argument, the others
//   kept as they are): solids overlapping
//   give their common part and the rest of each as separate lumps, sheets stay sheets.
// - Mass properties: selector 0 the volume's, 1 the surface's; the inertia about the centre
//   of gravity; principal moments ascending, right-handed axes. The root point and direction
//   are not used; the values are exact whatever accuracy is asked (the estimate is 0).
#pragma once

#include "kit_entity.h"
#include "kit_values.h"

enum BOOL_TYPE : int { UNION = 0, INTERSECTION = 1, SUBTRACTION = 2, NONREG_UNION = 3 };

// A symmetric 3 x 3 tensor.
class tensor {
  public:
    tensor() = default;
    double element(int row, int column) const { return e_[row][column]; }
    void set_element(int row, int column, double value) { e_[row][column] = value; }

  private:
    double e_[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

outcome api_boolean(BODY* tool, BODY* blank, BOOL_TYPE type);
outcome api_subtract(BODY* tool, BODY* blank);
outcome api_unite(BODY* tool, BODY* blank);
// b1 the body itself, with its solid lumps (its sheets when it has no solid); sheets beside
// solids go to a new b2, wires to a new b3; b4 is always null. An empty part gives null.
outcome api_unstitch_nonmani(BODY* body, BODY*& b1, BODY*& b2, BODY*& b3, BODY*& b4);
// One body per lump in lump order: the body keeps the first, the others are new. The list is
// the caller's, freed with delete[].
outcome api_separate_body(BODY* body, int& n, BODY**& bodies);
// The lumps of `from` appended to `to`; `from` is deleted.
outcome api_combine_body(BODY* from, BODY* to);
outcome api_body_mass_pr(BODY* body, const position& root, const unit_vector& direction, int selector,
                         double requested_accuracy, double& volume, position& centre, tensor& inertia,
                         double moments[3], vector axes[3], double& achieved_accuracy);
// A wire body of the body's section by the plane.
outcome api_planar_slice(BODY* body, const position& point, const unit_vector& normal, BODY*& slice);
