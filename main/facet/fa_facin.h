// Shared inside the patch faceting.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"

#include <array>
#include <functional>
#include <vector>

// point_uv_3d that never leaves out stale: where the point cannot be computed it is taken a
// millionth towards the middle of the square; FA_POINT_NUL (out untouched) when that fails too.
int point_uv_3d_repli(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double u,
                      double v, double* out);

// The interior knots of a spline patch (kinds 3 and 4) in direction 0 (u) or 1 (v) where it is
// only continuous (multiplicity at least the degree): its creases, which a cut must follow.
std::vector<double> noeuds_anguleux(const CARREAU& car, int dir, double min, double max);

// Point and first derivatives of a pole patch (kinds 1 to 4, degree up to 15) by sums of its
// basis functions, the rows summed at the last few u values kept for the next points: for
// measures only, as a border point may be an ulp from point_derivees_carreau's. Codes as
// point_derivees_carreau; pret() false for a patch it does not take.
class EvaluateurPoles {
public:
    static constexpr int DEGRE_BASE = 15;
    explicit EvaluateurPoles(const CARREAU& c);
    bool pret() const { return pret_; }
    // retenu: u is likely met again, its rows summed are kept.
    int point(double u, double v, double* P, bool retenu = true);
    int derivees(double u, double v, double* P, double* Pu, double* Pv);

private:
    static constexpr int LIGNES = 4;         // u values whose row sums are kept
    static constexpr int LIGNES_MAX = 4096;  // most rows of poles summed ahead
    struct Ligne {
        double u = 0;
        bool valide = false;
        std::vector<double> R;  // row j summed at u, at j * w
    };
    bool base(int dir, double t, int n, int* debut, double N[3][DEGRE_BASE + 1]) const;
    const CARREAU& c_;
    bool pret_ = false, spline_ = false;
    int w_ = 3, p_ = 0, q_ = 0, suivante_ = 0;
    double bezier_[2 * DEGRE_BASE + 2];
    std::array<Ligne, LIGNES> lignes_;
};

// The cut values lu, lv laid out and refined until every cell of their grid lies within tol of
// the patch: its sides, its diagonals (both when diagonales is 2, that of the grid's split else)
// and the centroids of its triangles, each measured against the patch point of the same
// parameters, which bounds the distance from above. The values are first spread afresh by the
// cuts the measured cells ask for (closer where the patch bends, wider where it is flat, creases
// kept), and the grid of fewest cells measured within tol is kept; when none is, a cell too far
// is cut evenly by the square root of its excess, in the direction whose sides stray.
// 0 or TK_MEMOIRE.
int raffine_grille(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double tol,
                   int diagonales, LD* lu, LD* lv);

// The triangles tri (indices into pts, their points on the patch, and uv, their parameters)
// thinned within tol of the patch, whose point at (u, v) point gives (false where it has none):
// a vertex goes into a neighbour when every triangle it leaves fits and turns with the patch,
// a vertex on the triangles' border only along its straight border run, a fixed one never;
// then leaning facets take the other diagonal with a neighbour. partout: every vertex is tried,
// else only the cut cells' (the border's vertices and their neighbours). Orientation is kept, and
// the triangles that stay keep their order; marques, when given, holds a value per triangle and
// follows them.
void eclaircir_triangles(const PG3& pts, const PG3& uv, std::vector<std::array<int, 3>>& tri,
                         const std::vector<char>& fixe, double tol,
                         const std::function<bool(double, double, double*)>& point, bool partout,
                         std::vector<int>* marques = nullptr);
