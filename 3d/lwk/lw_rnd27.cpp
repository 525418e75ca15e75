// Output of the pieces of a section: the plane/segment intersection, and the cut segments,
// arcs, circles, curves, polylines and hatchings drawn with the attributes of the element they
// come from and, when the section is recorded, written as 2D elements of database 2.
#include "lw_rnd.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_hac.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "zvco.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

// At 0 the pieces go through the ordinary drawing calls. Any other value is the window they are
// projected for and drawn in, and only then can they be recorded.
unsigned char ftracer = 0;
// Index into ma and np of the frame that vers_vue projects into.
unsigned char ptracer = 0;
// Added to the thickness of the cut element: trait 305 with 2 here becomes 500, thickness 5 and
// line type 0.
int epaisseur = 0;

namespace {

// Values copied out before any switch to database 2, where the source element's number would
// designate something else.
struct Source {
    int couleur, couche, trait;
};

// The attributes of the element in the piece; cut lines take its thickness plus epaisseur and
// line type 0.
Source source_piece(int ind_bdd)
{
    passerelle_bdd(0);
    return {l_color(ind_bdd), l_couche(ind_bdd), (l_trait(ind_bdd) / 100 + epaisseur) * 100};
}

// Replaces colour, line type and thickness but carries the current intensity over, which is why
// the attributes are read first.
void attributs(int couleur, int type_ligne, int epaisseur_ligne)
{
    int m = 0, c = 0, t = 0, e = 0, intensite = 0;
    lecattribut_tracer(&m, &c, &t, &e, &intensite);
    sysattribut_tracer(0, couleur, type_ligne, epaisseur_ligne, intensite);
}

// Brings n points into the frame of ptracer when its plane asks for it.
void vers_vue(int nplan, int n, double* p)
{
    int err = 0;
    if (validite_projection_fen_forcee(ma[ptracer], np[ptracer], nplan, &err))
        proj_3d(n, p);
}

// Drops the depth left by the projection, as the recorded elements are flat.
void z_nuls(int n, double* p)
{
    for (int k = 0; k < n; k++)
        p[3 * k + 2] = 0;
}

// A new element of database 2 with those attributes, in work plane 1; 0 or less when the
// section is not recorded or no element can be added.
int nouvel_element(int type, int couleur, int couche, int trait)
{
    // Success leaves database 2 current, so that the caller can go on filling the element. Each
    // caller must therefore finish with passerelle_bdd(0).
    if (!bstate[BS_COUPE_VERS_DESSIN] || passerelle_bdd(2) != 2)
        return 0;
    const int n = aj_bdd_elt();
    if (n <= 0)
        return n;
    e_type(type, n);
    e_plan(1, n);
    e_color(couleur, n);
    e_couche(couche, n);
    e_trait(trait, n);
    e_exis(n);
    return n;
}

int nouvel_element(int type, const Source& s) { return nouvel_element(type, s.couleur, s.couche, s.trait); }

// Last step of a recording: stores nb_fca points of 3 doubles, then displays the element. Database
// 2 must still be current.
void enregistre(int n, int nb_fca, const double* fca)
{
    e_tabfca(3, nb_fca, const_cast<double*>(fca), n);
    traitebdddra(n);
}

// Returns null when storage runs out. The caller owns the copy until e_adrelt attaches it to an
// element, and must otherwise free it with the same byte count.
double* copie_points(int nbp, const double* p)
{
    const unsigned octets = unsigned(nbp) * 3u * unsigned(sizeof(double));
    auto* c = static_cast<double*>(mallocC(octets));
    if (c)
        std::memcpy(c, p, octets);
    return c;
}

// 0 when the polyline of nbp points is a circular arc (arc: start, end, centre in x and y),
// 1 otherwise.
int recree_polyline_arc(int nbp, double* adr, int prof, double* arc)
{
    // A circle passes through any three points not in line, so three or fewer prove nothing.
    if (nbp <= 3)
        return 1;
    const double tol2 = tolC * tolC;
    const int med = nbp / 2, last = nbp - 1;
    if (prof == 0)
        prof = med - 1;
    // Spreads the checks over half the polyline: 21 points with prof 4 give a middle of 10, a step
    // of 2 and checks at 2, 4, 6 and 8. With 7 points the step would be 0, so every inner point is
    // checked instead.
    int pas = med / (prof + 1);
    if (pas == 0) {
        pas = 1;
        prof = med - 1;
    }
    double c0[9];
    // The reference circle goes through both ends and the middle point; when none can be built,
    // the polyline is no arc.
    if (cerc_3pts(adr, adr + 3 * last, adr + 3 * med, c0) != 0)
        return 1;
    // Each triple takes the middle and two points equally far from the ends. Its centre must match
    // the reference in x and in y, otherwise the curvature varies.
    for (int i = 1; i <= prof; i++) {
        const int h = pas * i;
        double c[9];
        if (cerc_3pts(adr + 3 * h, adr + 3 * med, adr + 3 * (last - h), c) != 0)
            return 1;
        if (std::fabs(c[6] - c0[6]) > tol2 || std::fabs(c[7] - c0[7]) > tol2)
            return 1;
    }
    arc[0] = adr[0], arc[1] = adr[1];
    arc[3] = adr[3 * last], arc[4] = adr[3 * last + 1];
    arc[6] = c0[6], arc[7] = c0[7];
    return 0;
}

}  // namespace

// Compares the signed distances of both ends from the plane. Returns 0 for a cut inside, 1 at p1,
// 2 at p2, 5 for a segment in the plane and 10 for no contact; pinter is left untouched for 5 and
// 10. The normal should have unit length for tolC to be a distance.
int lwk_inters_plan_segment(double* origine, double* normale, double* p1, double* p2, double* pinter)
{
    double d1 = 0, d2 = 0;
    for (int k = 0; k < 3; k++) {
        d1 += (p1[k] - origine[k]) * normale[k];
        d2 += (p2[k] - origine[k]) * normale[k];
    }
    // Tested before the single ends, otherwise a segment lying in the plane would be reported as
    // touching at p1.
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
    if (d1 * d2 > -tolC)
        return 10;
    // The ends are on opposite sides here, so d2 - d1 is not zero. Distances 2 and -6 give 0.75 p1
    // + 0.25 p2, nearer to p1.
    for (int k = 0; k < 3; k++)
        pinter[k] = (d2 * p1[k] - d1 * p2[k]) / (d2 - d1);
    return 0;
}

int traite_segment_coupe(int nplan, double* seg, int ind_bdd)
{
    const Source s = source_piece(ind_bdd);
    attributs(s.couleur, 0, s.trait / 100);
    // Works on a copy, because the projection and the flattening would otherwise alter the
    // caller's segment.
    double p[9] = {};
    std::memcpy(p, seg, 6 * sizeof(double));
    if (!ftracer) {
        char vide[1] = "";
        plelement(2, ordfen[1], nplan, p, vide);
    } else {
        vers_vue(nplan, 2, p);
        select_fenetre(ftracer);
        xline(p[0], p[1], p[3], p[4]);
        z_nuls(2, p);
        const int n = nouvel_element(2, s);
        if (n > 0)
            enregistre(n, 2, p);
    }
    passerelle_bdd(0);
    return 0;
}

// arc holds start, end and a third point of the curve. With ftracer set, arc and centre are
// projected in place and the third point is replaced by the centre, so the caller's values change.
int traite_arc_coupe(int fen, int nplan, int type, double* arc, double* centre, int ind_bdd)
{
    const Source s = source_piece(ind_bdd);
    attributs(s.couleur, 0, s.trait / 100);
    if (!ftracer) {
        if (type == '?' || type == 'B') {
            for (int rang = istate[IS_NB_FENETRES]; rang >= 1; rang--) {
                const int w = ordfen[rang];
                // In single-window mode only fen is drawn; otherwise the other windows with a zero
                // indfen take part too.
                if (w != fen && (istate[IS_MODE_FENETRE_UNIQUE] == 1 || indfen[w] != 0))
                    continue;
                double cadre[4];
                cadre_exact_fenetre(w, cadre);
                int proj = 0;
                if (!affecte_proj_valid(fen, w, nplan, &proj))
                    continue;
                select_fenetre(w);
                plarc3pts(proj, cadre, 0, arc);
            }
        } else {
            char vide[1] = "";
            plelement(type, ordfen[1], nplan, arc, vide);
        }
        passerelle_bdd(0);
        return 0;
    }
    vers_vue(nplan, 3, arc);
    vers_vue(nplan, 1, centre);
    select_fenetre(ftracer);
    if (type == '?') {
        // Angles of 1, 3 and 5 radians put the third point outside the counter-clockwise sweep
        // from 1 to 3, so the ends are exchanged before drawing and recording.
        const double a1 = angle(arc[0] - centre[0], arc[1] - centre[1]);
        const double a2 = angle(arc[3] - centre[0], arc[4] - centre[1]);
        const double a3 = angle(arc[6] - centre[0], arc[7] - centre[1]);
        std::memcpy(arc + 6, centre, 3 * sizeof(double));
        // The third point not met counter-clockwise from start to end: the arc runs the other way.
        if ((a1 > a2 && a2 < a3 && a3 < a1) || (a1 < a2 && (a3 > a2 || a3 < a1)))
            for (int k = 0; k < 3; k++)
                std::swap(arc[k], arc[3 + k]);
        xarc(centre[0], centre[1], arc[0], arc[1], arc[3], arc[4]);
    } else {
        // A circle has one point in both end slots, followed by its centre.
        std::memcpy(arc, arc + 3, 3 * sizeof(double));
        std::memcpy(arc + 6, centre, 3 * sizeof(double));
        xcircle(centre[0], centre[1], arc[3], arc[4]);
    }
    z_nuls(3, arc);
    // Character codes give the element type: '?' is 63 and becomes 3, 'B' is 66 and becomes 6.
    const int n = nouvel_element(type - 60, s);
    if (n > 0)
        enregistre(n, 3, arc);
    passerelle_bdd(0);
    return 0;
}

int traite_courbe_coupe(int fen, int nplan, COURBE* cou, int ind_bdd)
{
    const Source s = source_piece(ind_bdd);
    attributs(s.couleur, 0, s.trait / 100);
    if (!ftracer) {
        plcourbe(fen, nplan, cou);
        passerelle_bdd(0);
        return 0;
    }
    select_fenetre(ftracer);
    double pas = cou->nb != 0 ? 1.0 / cou->nb : 0.5;
    if (pas < tolC)
        pas = 1;
    // The half step absorbs rounding: 10 intervals give 10.5, cut to 10, plus 1 for 11 points. The
    // parameter is capped at 1 below for the same reason.
    const int n_pts = int((1 + pas / 2) / pas) + 1;
    std::vector<double> pts(size_t(n_pts) * 3, 0.0);
    for (int i = 0; i < n_pts; i++)
        pt_courbe(cou->adrpts, cou->nbp, cou->deg, cou->adrnod, cou->nbn, cou->cas, std::min(i * pas, 1.0),
                  pts.data() + 3 * i);
    vers_vue(nplan, n_pts, pts.data());
    xpolyline(pts.data(), n_pts);
    COURBE c{};
    const int n = nouvel_element(103, s);
    // The recorded curve is a copy, so projecting its control points leaves cou as it was.
    if (n > 0 && agm_copie_alloue_courbe(*cou, &c)) {
        const int pas_pt = c.rat + 3;
        for (int i = 0; i < c.nbp; i++) {
            double* q = c.adrpts + pas_pt * i;
            const double w = c.rat ? q[3] : 1.0;
            double p[3] = {q[0], q[1], q[2]};
            // Rational points are stored multiplied by their weight: 4, 8, 0 with weight 2 is the
            // point 2, 4, 0. It is divided out before projecting and multiplied back after; a
            // weight near zero is not divided by.
            if (c.rat && std::fabs(w) > tolmC)
                for (double& v : p)
                    v /= w;
            vers_vue(nplan, 1, p);
            q[0] = p[0] * (c.rat ? w : 1.0);
            q[1] = p[1] * (c.rat ? w : 1.0);
            q[2] = 0;
        }
        double boite[6] = {};
        cal_max_min_liste_points(c.nbp, c.adrpts, c.rat, boite);
        // c is released here only when the element has not taken it over.
        if (cre_cou(n) && e_struct_courbe(&c, n))
            enregistre(n, 2, boite);
        else
            libere_courbe(c);
    }
    passerelle_bdd(0);
    return 0;
}

int traite_polyline_coupe(int nplan, int nbp, double* adr, long cou, short trait, int couche)
{
    if (!ftracer)
        return 0;
    attributs(int(cou), trait, 0);
    // adr itself is projected and later flattened, so the caller gets its points back changed.
    vers_vue(nplan, nbp, adr);
    select_fenetre(ftracer);
    for (int i = 0; i + 1 < nbp; i++)
        xline(adr[3 * i], adr[3 * i + 1], adr[3 * i + 3], adr[3 * i + 4]);
    z_nuls(nbp, adr);
    double arc[9] = {};
    const bool est_arc = recree_polyline_arc(nbp, adr, 4, arc) == 0;
    // Two points make a segment (2), a recognised arc is recorded as such (3), anything longer
    // stays a polyline (4); fewer than two points record nothing.
    const int n = nbp >= 2 ? nouvel_element(nbp == 2 ? 2 : est_arc ? 3 : 4, int(cou), couche, trait) : 0;
    if (n > 0) {
        if (nbp == 2) {
            enregistre(n, 2, adr);
        } else if (est_arc) {
            enregistre(n, 3, arc);
        } else {
            // A polyline keeps its bounding box in the coordinate table and its points in a
            // separate copy handed to the element.
            double boite[6] = {};
            cal_max_min_liste_points(nbp, adr, 0, boite);
            if (double* copie = copie_points(nbp, adr))
                e_adrelt(3, nbp, copie, n);
            enregistre(n, 2, boite);
        }
    }
    passerelle_bdd(0);
    return 0;
}

// Either records the hatching in database 2 or draws it directly, not both. Returns 6 without a
// copy or an element, 1 when the hatching data cannot be created, and 0 otherwise, including when
// ftracer is 0. pt_hac is projected and flattened in place.
int traite_hachure_bloc(int nplan, int color, int trait, int couche, int type, double* pt0, double pas, double angle_h,
                        double taille, char car, char* font, int nb_pt, double* pt_hac)
{
    attributs(color, 0, 0);
    if (!ftracer)
        return 0;
    vers_vue(nplan, nb_pt, pt_hac);
    z_nuls(nb_pt, pt_hac);
    int r = 0;
    if (bstate[BS_COUPE_VERS_DESSIN] && passerelle_bdd(2) == 2) {
        const unsigned octets = unsigned(nb_pt) * 3u * unsigned(sizeof(double));
        double* copie = copie_points(nb_pt, pt_hac);
        // The copy comes first, so that a shortage of storage leaves no element without points.
        const int n = copie ? aj_bdd_elt() : 0;
        if (n <= 0) {
            if (copie)
                freeC(copie, octets);
            r = 6;
        } else if (!cre_hac(n)) {
            freeC(copie, octets);
            r = 1;
        } else {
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
            // From here the copy belongs to the element and must not be freed; the box below is
            // still computed from it.
            e_adrelt(3, nb_pt, copie, n);
            double boite[6] = {};
            calcul_rectangle_englobant_hachure(copie, nb_pt, boite);
            e_tabfca(3, 2, boite, n);
            e_exis(n);
            traitebdddra(n);
        }
    } else {
        select_fenetre(ftracer);
        // The current line setting is split into type and thickness: 203 gives type 3 and
        // thickness 2.
        attributs(color, istate[IS_TRAIT] % 100, istate[IS_TRAIT] / 100);
        dessin_hachure_direct(ftracer, type, nullptr, pt0, pas, angle_h, taille, car, font, 1, nb_pt, pt_hac);
    }
    passerelle_bdd(0);
    return r;
}
