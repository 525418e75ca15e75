// Solids of a bridge benchmark: a body's volume measured by the kernel, a relative comparison
// of results, and a solid element of the piece holding a body.
#pragma once

#include "ai_att.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "internal/kit_occt.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cmath>

inline double volume(BODY* b)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p);
    return p.Mass();
}

inline bool proche(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); }

// A solid element of type 150 holding b, b's faces and edges numbered.
inline int element(BODY* b)
{
    cree_attrib_body(b);
    const int n = aj_bdd_elt();
    e_type(150, n);
    e_exis(n);
    cre_aci_elt(n);
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = b;
    e_struct_aci_elt(&a, n);
    return n;
}
