// Inside the kit: the splines behind bs3_curve, bs2_curve and bs3_surface.
#pragma once

#include "../kit_curves.h"
#include "kit_geom.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <vector>

struct bs3_curve_def {
    Handle(Geom_BSplineCurve) curve;
    bool rational = false;  // as made: equal weights leave the kernel's curve polynomial
    double fit = 0;
};

struct bs2_curve_def {
    Handle(Geom2d_BSplineCurve) curve;
    double fit = 0;
};

struct bs3_surf_def {
    Handle(Geom_BSplineSurface) surface;
    bool lent = false;  // a face's own surface: not counted, not freed by bs3_surface_delete
};

namespace kit {

// Flat knots (each repeated by its multiplicity) as the kernel's knots and multiplicities,
// merging knots closer than tol; false when they are not a knot vector of that many poles.
bool split_knots(int num_ctrlpts, int degree, int num_knots, const double* knots, double tol,
                 std::vector<double>& distinct, std::vector<int>& mults);

}  // namespace kit
