// Interim output of the cut pieces until it is written: the plane/segment intersection, and the
// segments, arcs, circles, curves and hatchings of a section recorded into database 2 in the
// 2D frame of window ptracer, nothing drawn; listed in doc/interim.md.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_hac.h"

#include <cmath>
#include <cstring>

// Nonzero to record the section; at 0 the functions below leave the pieces undrawn.
unsigned char ftracer = 0;
// Index into ma and np of the window whose frame receives the points.
unsigned char ptracer = 0;
// Number of hundreds added to the line attribute of each piece recorded.
int epaisseur = 0;

namespace {

// Attributes of the cut element, read while database 0 is current and kept for use once database 2
// is.
struct Source {
    int couleur, couche, trait;
};

Source source_piece(int ind_bdd)
{
    passerelle_bdd(0);
    // The division drops the last two digits of the line attribute before the thickness is added:
    // 215 with epaisseur 1 gives (2 + 1) * 100 = 300.
    return {l_color(ind_bdd), l_couche(ind_bdd), (l_trait(ind_bdd) / 100 + epaisseur) * 100};
}

// Brings n points into the frame of ptracer, z zeroed.
void vers_vue(int nplan, int n, double* p)
{
    int err = 0;
    // Without a valid projection the points keep their x and y; z is zeroed in both cases.
    if (validite_projection_fen_forcee(ma[ptracer], np[ptracer], nplan, &err))
        proj_3d(n, p);
    for (int k = 0; k < n; k++)
        p[3 * k + 2] = 0;
}

// A new element of database 2 with the source's attributes; 0 or less when none.
int nouvel_element(int type, const Source& s)
{
    // Nothing is created unless flag 110 is set and database 2 could be made current. The caller
    // adds the geometry and must return to database 0 itself.
    if (!bstate[110] || passerelle_bdd(2) != 2)
        return 0;
    const int n = aj_bdd_elt();
    if (n <= 0)
        return n;
    e_type(type, n);
    e_plan(1, n);
    e_color(s.couleur, n);
    e_couche(s.couche, n);
    e_trait(s.trait, n);
    e_exis(n);
    return n;
}

} // namespace

// Compares the signed distances of both ends to the plane. Returns 0 for a crossing inside the
// segment, 1 or 2 when that end lies on the plane, 5 when both do, 10 for no crossing. pinter is
// left untouched for 5 and 10.
int lwk_inters_plan_segment(double* origine, double* normale, double* p1, double* p2, double* pinter)
{
    double d1 = 0, d2 = 0;
    for (int k = 0; k < 3; k++) {
        d1 += (p1[k] - origine[k]) * normale[k];
        d2 += (p2[k] - origine[k]) * normale[k];
    }
    if (std::fabs(d1) < tolC && std::fabs(d2) < tolC)
        return 5;
    if (std::fabs(d1) < tolC) {
        std::memcpy(pinter, p1, 3 * sizeof(double));
        return 1;
    }
    if (std::fabs(d2) < tolC) {
        std::memcpy(pinter, p2, 3 * sizeof(double));
        return 2;
    }
    // Past this test the distances have opposite signs, so d2 - d1 below can't be zero.
    if (d1 * d2 > -tolC)
        return 10;
    // Each end is weighted by the other's distance: d1 = 3 and d2 = -1 give a quarter of p1 plus
    // three quarters of p2, nearer p2 as expected.
    for (int k = 0; k < 3; k++)
        pinter[k] = (d2 * p1[k] - d1 * p2[k]) / (d2 - d1);
    return 0;
}

int traite_segment_coupe(int nplan, double* seg, int ind_bdd)
{
    const Source s = source_piece(ind_bdd);
    if (ftracer) {
        double p[6];
        // Projected in a copy, so the caller's segment keeps its space coordinates.
        std::memcpy(p, seg, sizeof p);
        vers_vue(nplan, 2, p);
        const int n = nouvel_element(2, s);
        if (n > 0) {
            e_tabfca(3, 2, p, n);
            traitebdddra(n);
        }
    }
    passerelle_bdd(0);
    return 0;
}

int traite_arc_coupe(int, int nplan, int type, double* arc, double* centre, int ind_bdd)
{
    const Source s = source_piece(ind_bdd);
    if (ftracer) {
        // Unlike the segment, arc and centre are projected in place: the caller gets them back
        // changed.
        vers_vue(nplan, 3, arc);
        vers_vue(nplan, 1, centre);
        double p[9];
        if (type == '?') {
            const double a1 = angle(arc[0] - centre[0], arc[1] - centre[1]);
            const double a2 = angle(arc[3] - centre[0], arc[4] - centre[1]);
            const double a3 = angle(arc[6] - centre[0], arc[7] - centre[1]);
            // Swaps the ends when the third point is not met going from the first to the second by
            // increasing angle. With ends at 10 and 100 degrees, a third point at 50 keeps the
            // order and one at 200 swaps it.
            const bool echange = (a1 > a2 && a2 < a3 && a3 < a1) || (a1 < a2 && (a3 > a2 || a3 < a1));
            std::memcpy(p, echange ? arc + 3 : arc, 3 * sizeof(double));
            std::memcpy(p + 3, echange ? arc : arc + 3, 3 * sizeof(double));
        } else {
            // Any other type is stored with both ends on the same point, the second of arc.
            std::memcpy(p, arc + 3, 3 * sizeof(double));
            std::memcpy(p + 3, arc + 3, 3 * sizeof(double));
        }
        std::memcpy(p + 6, centre, 3 * sizeof(double));
        // The character code gives the element type: '?' is 63, hence type 3.
        const int n = nouvel_element(type - 60, s);
        if (n > 0) {
            e_tabfca(3, 3, p, n);
            traitebdddra(n);
        }
    }
    passerelle_bdd(0);
    return 0;
}

int traite_courbe_coupe(int, int, COURBE*, int)
{
    passerelle_bdd(0);
    return 0;
}

// Records a hatching with its outline. Returns 0 when done or when recording is off, 6 when memory
// or an element is lacking, 1 when cre_hac fails. pt_hac is projected in place.
int traite_hachure_bloc(int nplan, int color, int trait, int couche, int type, double* pt0, double pas, double angle_h,
                        double taille, char car, char* font, int nb_pt, double* pt_hac)
{
    if (!ftracer)
        return 0;
    vers_vue(nplan, nb_pt, pt_hac);
    int r = 0;
    if (bstate[110] && passerelle_bdd(2) == 2) {
        const unsigned octets = unsigned(nb_pt) * 3u * sizeof(double);
        auto* copie = static_cast<double*>(mallocC(octets));
        // Memory comes first, so that a failed allocation creates no element.
        const int n = copie ? aj_bdd_elt() : 0;
        if (n <= 0) {
            if (copie)
                freeC(copie, octets);
            r = 6;
        } else if (!cre_hac(n)) {
            freeC(copie, octets);
            r = 1;
        } else {
            std::memcpy(copie, pt_hac, octets);
            e_type(41, n);
            e_color(color, n);
            e_trait(trait, n);
            e_hac_type(type, n);
            e_hac_point(pt0, n);
            e_hac_pas(pas, n);
            e_hac_angle(angle_h, n);
            e_hac_taille(taille, n);
            e_hac_char(car, n);
            if (font)
                e_font(font, n);
            e_plan(1, n);
            e_couche(couche, n);
            // The element receives the pointer itself, so copie is not freed on this path, unlike
            // the two failures above.
            e_adrelt(3, nb_pt, copie, n);
            double boite[6] = {};
            calcul_rectangle_englobant_hachure(copie, nb_pt, boite);
            e_tabfca(3, 2, boite, n);
            e_exis(n);
            traitebdddra(n);
        }
    }
    passerelle_bdd(0);
    return r;
}
