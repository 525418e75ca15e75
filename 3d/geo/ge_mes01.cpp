// Distance primitives of the measurements: plane and space distances, the foot of a point on a
// segment, the overlap of parallel segments, the smallest of a list, the exchange of picks and
// the two-element pick of the distance measurement.
#include "ge_mes.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "ba_cal.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_tra.h"
#include "fi_abs.h"
#include "zvacis.h"
#include "zvco.h"
#include "ge_prj.h"
#include "gr_ent.h"
#include "gr_uti.h"

// Computes the distances and feet used by measurements and runs the prompts that pick the two
// elements to measure. saisie_elt asks for each pick in turn, and interprete_pick turns the click
// into a kind, a plane, a colour and up to nine coordinates written straight into the caller's
// outputs. Some pairs are then exchanged so that later code meets fewer orders of kinds, and a
// reference window and plane are chosen. The segment helpers work on x and y, with segments stored
// as two points of three values.
double distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double distance3dmes(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

// The foot is written even when it falls outside the segment; the return value tells whether it
// lies on it. A failed projection gives 0.
int ptproj_appseg(double* p, double* seg, double* foot)
{
    if (proj_pt_drt(p, seg, foot) != 0) return 0;
    return pappad(foot, seg, 1) ? 1 : 0;
}

// Collects two points of a that bound the overlap. For a from (0, 0) to (10, 0) and b from (5, 3)
// to (20, 3), a's end is kept, then the foot of b's start, giving (10, 0) and (5, 0). The heights
// out[2] and out[5] are not written.
int recouvre(double* a, double* b, double* out)
{
    double pts[2][3];
    int nb = 0;
    double f[3];
    auto garde = [&](const double* q) {
        pts[nb][0] = q[0];
        pts[nb][1] = q[1];
        nb++;
    };
    // Both ends of a are always tried; the feet of b's ends only while a point is missing.
    if (ptproj_appseg(a, b, f)) garde(a);
    if (ptproj_appseg(a + 3, b, f)) garde(a + 3);
    // The test on nb also protects pts, which has room for two points.
    if (nb < 2 && ptproj_appseg(b, a, f)) garde(f);
    if (nb < 2 && ptproj_appseg(b + 3, a, f)) garde(f);
    if (nb != 2) {
        out[0] = out[1] = out[3] = out[4] = 0.0;
        return 0;
    }
    out[0] = pts[0][0], out[1] = pts[0][1];
    out[3] = pts[1][0], out[4] = pts[1][1];
    return 1;
}

// The strict comparison keeps the first of equal values: 3, 1, 1 gives 1. The result is 0 when n
// is 1 or less, so the caller must make sure there is a value.
int cherche_mini(double* values, int n)
{
    int k = 0;
    for (int i = 1; i < n; i++)
        if (values[i] < values[k]) k = i;
    return k;
}

int echange(int* type1, int* type2, int* couleur1, int* couleur2, int* plan1, int* plan2,
            int* fen1, int* fen2, double* fca1, double* fca2)
{
    std::swap(*type1, *type2);
    std::swap(*couleur1, *couleur2);
    std::swap(*plan1, *plan2);
    std::swap(*fen1, *fen2);
    for (int i = 0; i < 9; i++)
        std::swap(fca1[i], fca2[i]);
    return 0;
}

double dist_min_extrem(double* seg1, double* seg2, double* x1, double* y1, double* x2, double* y2)
{
    // The two tables list the four pairings of ends, so one index k gives both the distance and
    // its two points.
    const double* e1[4] = {seg1, seg1, seg1 + 3, seg1 + 3};
    const double* e2[4] = {seg2, seg2 + 3, seg2, seg2 + 3};
    double d[4];
    for (int i = 0; i < 4; i++)
        d[i] = distance(e1[i][0], e1[i][1], e2[i][0], e2[i][1]);
    const int k = cherche_mini(d, 4);
    *x1 = e1[k][0], *y1 = e1[k][1];
    *x2 = e2[k][0], *y2 = e2[k][1];
    return d[k];
}

namespace {

// One pick of saisie_elt: what it gives, in the order of the outputs.
struct PICK_MES {
    double* fca;
    int *type, *plan, *fen, *couleur;
};

// Picker kind of the second prompt after a first pick of this kind.
int mire_seconde(int type)
{
    // Kinds 5 and 6 are what interprete_pick makes of 2 and 3 when BS_ILLIMITE is off.
    switch (type) {
    case 1: return 101;
    case 2: return 137;
    case 3: return 138;
    case 5: return 142;
    case 6: return 136;
    default: return 100;
    }
}

bool type_refuse(int t)
{
    return type_courbe(t) || type_carreau(t) || t == 80;
}

// Interprets the pick at (x, y) of window fen into p; false when it is refused.
bool interprete_pick(PICK_MES& p, int fen, double x, double y, int fplan, int* plan_mes, double* pt)
{
    *p.plan = -1;
    int e0 = -1, m0 = 0, e1 = -1, m1 = 0, code = 0, nb = 0;
    // A hit here makes the pick a point, kind 1. The outputs are filled before the plane filter
    // answers, so they mean nothing after a refusal.
    if (point_digit(bstate[BS_ATTACHE], 0, fen, MAXELT_gen, x, y, pt, p.plan, &e0, &m0, &e1, &m1, &code, &nb)) {
        if (code != 0) {
            std::memcpy(p.fca, pt, 3 * sizeof(double));
            *p.type = 1;
            *p.couleur = l_color(e0);
            return filtre_plan(code, p.plan, fplan, plan_mes) != 0;
        }
        int h = 0, i = 0, j = 0, k = 0, l = 0, m = 0;
        seatra(0, 2, x, y, 0, 0, fen, &h, &i, &j, &k, &l, &m);
        // h indexes the tracks, so it is checked before the colour and plane are read with it.
        if (h < 0 || h >= MAXPRO_gen) return false;
        *p.type = 1;
        *p.couleur = l_colortra(h);
        *p.plan = l_plantra(h);
        us_point_extrem_tra(*p.plan, h, j, p.fca);
        return filtre_plan(k, p.plan, fplan, plan_mes) != 0;
    }
    if (nb != 1 || e0 < 0) return false;
    if (!filtre_plan(*p.type, p.plan, fplan, plan_mes)) return false;
    const int t = l_type(e0);
    if (type_refuse(t)) return false;
    *p.type = t;
    *p.couleur = l_color(e0);
    *p.plan = l_plan(e0);
    // For these types the picked edge m0 is measured, not the whole element, and is handled like a
    // line of kind 2.
    if (t >= 200 && t <= 202) {
        if (!lit_arete_modif(e0, m0, p.fca)) return false;
        *p.type = 2;
    } else {
        if (!lit_elt(e0)) return false;
        l_fca(p.fca);
        // With attachment on, this kind is reduced to its third point, which moves to the front as
        // the coordinates of a point.
        if (t == 6 && bstate[BS_ATTACHE]) {
            std::memmove(p.fca, p.fca + 6, 3 * sizeof(double));
            *p.type = 1;
        }
    }
    if (!bstate[BS_ILLIMITE]) {
        if (*p.type == 2) *p.type = 5;
        if (*p.type == 3) *p.type = 6;
    }
    return true;
}

// The click of a second pick on a segment or line: the foot of the cursor on the element, with
// the element's height there, in the element's plane; false when the plane conversion fails.
bool pied_clic(const double* fca, int plan, int fen, double x, double y, double* ptclic)
{
    // The raw click at height 0 is the fallback, kept when no foot can be found or the element has
    // no length in the window's plane.
    ptclic[0] = x, ptclic[1] = y, ptclic[2] = 0.0;
    double w[9] = {};
    const int pfen = np ? np[fen] : plan;
    if (!validite_point(pfen, plan, 2, fca, w)) return false;
    double d[9];
    if (dro_pt_dr(ptclic, w, 1, d) != 0) return true;
    const double lw = distance(w[0], w[1], w[3], w[4]);
    if (!(lw > 0.0)) return true;
    const double lf = distance(d[3], d[4], w[0], w[1]);
    ptclic[0] = d[3], ptclic[1] = d[4];
    // The height is interpolated along the element: with ends at heights 0 and 10, a length of 20
    // and a foot 5 from the start, it is 2.5.
    ptclic[2] = w[2] + (w[5] - w[2]) * lf / lw;
    // Back from the window's plane to the element's own, the plane in which the caller gets the
    // element.
    validite_point(plan, pfen, 1, ptclic, ptclic);
    return true;
}

}  // namespace

int saisie_elt(double* fca1, double* fca2, int* type1, int* type2, int* plan1, int* plan2,
               int* fen1, int* fen2, int* couleur1, int* couleur2, int* plan_ref, int* fen_ref,
               double* pt_clic)
{
    *type1 = *type2 = 0;
    *couleur1 = *couleur2 = 0;
    *plan1 = *plan2 = *fen1 = *fen2 = *plan_ref = *fen_ref = -1;
    std::memset(fca1, 0, 9 * sizeof(double));
    std::memset(fca2, 0, 9 * sizeof(double));
    PICK_MES picks[2] = {{fca1, type1, plan1, fen1, couleur1}, {fca2, type2, plan2, fen2, couleur2}};
    PARAM_MIRE mire;
    init_param_mire(&mire);
    mire.t = 100;
    mire.fen = -1;
    std::vector<int> pile;
    int etape = 1;
    while (etape != 99) {
        PICK_MES& p = picks[etape - 1];
        int fen = 0;
        double x = 0, y = 0;
        init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
        const int r = entreed(2, 0, &mire, &fen, &x, &y);
        annule_mask_flying_enculator();
        int fplan = istate[IS_PLAN_ACTIF], wfen = fen;
        trouve_plan_fenetre(&wfen, &fplan);
        if (r == RETOUR) {
            // Going back from the second pick restores the first prompt's cursor; at the first
            // pick there is nothing to go back to and the prompt is repeated.
            if (etape == 2) {
                etape = pile.back();
                pile.pop_back();
                init_param_mire(&mire);
                mire.t = 100;
                mire.fen = -1;
            }
            continue;
        }
        if (r) return r;
        if (fen <= 0) continue;
        *p.fen = fen;
        const int b40 = bstate[BS_ALTITUDE];
        // Altitude is switched off while the click is interpreted and restored before any refusal
        // is handled, so no path leaves it changed.
        bstate[BS_ALTITUDE] = 0;
        double pt[9] = {};
        bool pris = interprete_pick(p, fen, x, y, fplan, plan_ref, etape == 2 ? pt_clic : pt);
        bstate[BS_ALTITUDE] = b40;
        if (!pris) continue;
        if (etape == 1) {
            init_param_mire(&mire);
            mire.t = mire_seconde(*type1);
            mire.fen = *plan1;
            // The second prompt gets the third point and its distance to the first: (0, 0) and (5,
            // 0) give 5.
            if (*type1 == 6) {
                std::memcpy(mire.e1, fca1 + 6, 3 * sizeof(double));
                mire.e1[3] = distance(fca1[0], fca1[1], fca1[6], fca1[7]);
            } else {
                std::memcpy(mire.e1, fca1, 9 * sizeof(double));
            }
            pile.push_back(1);
            etape = 2;
            continue;
        }
        if ((*type2 == 2 || *type2 == 5) && !pied_clic(fca2, *plan2, fen, x, y, pt_clic)) continue;
        // The first pick's kind is the tens digit. Picking kind 5 and then 1 gives 51, which is
        // exchanged to 15; 35 becomes 53. pt_clic is not exchanged and stays the point of the
        // second click.
        int paire = *type2 + 10 * *type1;
        if (int_in(paire, "21,31,32,35,51,52,61,62,63,65")) {
            echange(type1, type2, couleur1, couleur2, plan1, plan2, fen1, fen2, fca1, fca2);
            paire = *type2 + 10 * *type1;
        }
        // Pairs made of points and lines leave the loop to have their reference worked out below;
        // the others take the window and plane now in the second slot.
        if (int_in(paire, "11,15,12,55,25,22")) {
            pile.push_back(2);
            etape = 99;
        } else {
            *fen_ref = *fen2;
            *plan_ref = *plan2;
            return 0;
        }
    }
    caracteristiques_plan_fenetre(fen_ref, plan_ref);
    // Falls back to the first element's window when no reference window was found.
    if (*fen_ref == -1) *fen_ref = *fen1;
    return 0;
}
