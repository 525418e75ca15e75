// The re-pass command: a segment or an arc traced over an existing element between two picked
// points, pass after pass along a chain of elements, the last pass taken back on request.
#include "ge_rep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_prj.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

constexpr int SANS_SUPPRESSION = 30522;

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }
bool limite(int e) { return est_elt(e) && (l_type(e) == 2 || l_type(e) == 3); }
bool circulaire(int e) { return est_elt(e) && (l_type(e) == 3 || l_type(e) == 6); }
void copie3(double* d, const double* s) { std::memcpy(d, s, 3 * sizeof(double)); }

// n points from plane `de` into plane `vers` when they can be converted.
void convertit(int vers, int de, int n, double* p)
{
    int err = 0;
    if (vers >= 0 && de >= 0 && validite_projection(vers, de, &err) && err == 0) proj_3d(n, p);
}

// Working state of one run. Element references are -1 when absent; `typdef` counts without 3300:
// the start kind in its tens, the end kind in its units.
struct REPASSE {
    int nofo = 0;
    int p0 = -1, p2 = -1, m2 = 0, p3 = -1, m3 = 0, p4 = -1, m4 = 0, p5 = -1, m5 = 0;
    int typdef = 0, typdef1 = 0, nbelt = 0;
    int itab1 = -1, modf1 = 0, itab2 = -1, modf2 = 0;
    int passage = 0, p0old = -1, p2old = -1, m2old = 0, p3old = -1, m3old = 0, typdefold = 0;
    double e1old[3] = {0, 0, 0}, alt1old = 0;
    int balt = 0;
    double alt1 = 0, alt2 = 0;
    int nplan0 = -1, nplan = -1;
    int no_mess = 109, typemire = 100;
    int noelt = -1, fen = 0, numques = 1;
    double x = 0, y = 0, pt2[3] = {0, 0, 0};
    PARAM_MIRE mire;
};

void montre_erreur(int r)
{
    if (r > 0)
        dispe(r, 0, 0);
    else if (r < 0)
        xerreur(r);
}

// The direction of a circular p0 chosen from the last pick.
void sens_du_clic(REPASSE& d)
{
    if (!circulaire(d.p0)) return;
    const int npf = d.fen > 0 && np ? np[d.fen] : istate[IS_PLAN_ACTIF];
    trouve_sens_arc(d.mire.e1, d.mire.e2 + 6, d.x, d.y, npf, d.nplan0);
}

void typemire_de(REPASSE& d, int e) { trouve_typemire_rep(e, d.mire.e2, &d.nplan0, &d.typemire); }

// One input of the dialogue: the answer, with the window and the cursor point.
int demande(REPASSE& d, int ends)
{
    init_mask_flying_enculator(d.nofo, 1, 7, ends, 0, 1);
    int w = 0;
    double x = 0, y = 0;
    const int r = entreed(d.no_mess, 0, &d.mire, &w, &x, &y);
    annule_mask_flying_enculator();
    if (!r) d.fen = w, d.x = x, d.y = y;
    return r;
}

// Step 1: the start point. 0 when given (the dialogue goes to step 2), 1 to ask again, or the
// answer that ends the dialogue (2 for the click information).
int etape_depart(REPASSE& d)
{
    d.mire.t = d.typemire;
    d.mire.fen = d.nplan;
    const int r = demande(d, -1);
    if (r == RETOUR) return 1;
    if (r) return -r;
    if (d.fen <= 0) return 1;
    int valeur = 0;
    if (traitement_infos_clic(5, &valeur, d.fen)) return 2;
    double pt[3] = {0, 0, 0};
    int p2 = -1, m2 = 0, p3 = -1, m3 = 0, type = 0, nb = 0;
    if (!point_digit(bstate[BS_ATTACHE], 7, d.fen, MAXELT_gen, d.x, d.y, pt, &d.nplan, &p2, &m2, &p3, &m3, &type, &nb))
        return 1;
    // A start on no element has nothing to re-pass: it is asked again.
    if (nb <= 0 || !est_elt(p2)) return 1;
    d.p2 = p2, d.m2 = m2, d.p3 = nb == 2 ? p3 : -1, d.m3 = nb == 2 ? m3 : 0;
    d.typdef1 = type, d.nbelt = nb;
    d.no_mess = 111;
    copie3(d.mire.e1, pt);
    d.typdef = nb == 2 ? 50 : (type == 1 ? 20 : 60);
    encode_modalt(0, bstate[BS_ALTITUDE] != 0, &d.balt);
    d.alt1 = rstate[RS_ALTITUDE];
    typemire_de(d, d.p2);
    convertit(d.nplan0, d.nplan, 1, d.mire.e1);
    d.p0 = d.p2;
    d.numques = 2;
    return 0;
}

// The points of e in plane plan: 1 for a point element, 3 otherwise; false when unreadable.
bool points_dans(int e, int plan, double* p)
{
    std::memset(p, 0, 9 * sizeof(double));
    const int n = carac_1elt(0, l_plan(e), e, 0, p);
    if (n <= 0) return false;
    convertit(plan, l_plan(e), l_type(e) == 1 ? 1 : 3, p);
    return true;
}

// A start point on support e (its points in plan, and its type), within tolC.
bool sur_support(const double* pt, int e, int plan)
{
    double p[9];
    return est_elt(e) && points_dans(e, plan, p) && pappae(pt, p, l_type(e), 0);
}

// Step 2 on a pick away from characteristic points (result 0 of the point input): true when the
// end is given.
bool clic_sur_element(REPASSE& d)
{
    if (d.itab1 == d.p0) {
        sens_du_clic(d);
        return false;
    }
    if (!est_elt(d.itab1)) return false;
    if (est_elt(d.p0) && l_type(d.p0) == 1) {
        // The start was on a point element: the picked element is the one to re-pass.
        int plan = -1, t = d.typemire;
        double e2[9];
        trouve_typemire_rep(d.itab1, e2, &plan, &t);
        double p[9] = {0};
        if (carac_1elt(0, l_plan(d.p0), d.p0, 0, p) > 0) {
            convertit(plan, l_plan(d.p0), 1, p);
            copie3(d.mire.e1, p);
        }
        std::memcpy(d.mire.e2, e2, sizeof e2);
        d.typemire = t, d.nplan0 = plan;
        d.p0 = d.itab1;
        sens_du_clic(d);
        return false;
    }
    int m4 = d.modf2, m5 = d.modf1;
    double pt[3] = {d.x, d.y, 0};
    const int npf = d.fen > 0 && np ? np[d.fen] : istate[IS_PLAN_ACTIF];
    if (point_inter2eltspoint(npf, d.nplan0, d.p0, &m4, d.itab1, &m5, pt) != 0) return false;
    bool fin = false;
    if (dist_2pts_2d(pt, d.mire.e1) < tolC) {
        // The picked element meets p0 at the start: the pass goes on along it.
        d.nplan = l_plan(d.p0);
        d.p0 = d.itab1;
        sens_du_clic(d);
    } else {
        d.typdef += 5;
        d.p4 = d.p0, d.m4 = m4, d.p5 = d.itab1, d.m5 = m5;
        copie3(d.pt2, pt);
        fin = true;
    }
    // The start point is held in the plane of the element it was on.
    const int avant = d.nplan0;
    typemire_de(d, d.p0);
    convertit(d.nplan0, avant, 1, d.mire.e1);
    return fin;
}

// Step 2 on a characteristic point or an intersection: true when it is the end; otherwise it
// may become the new start.
bool clic_sur_point(REPASSE& d)
{
    if (d.nbelt == 0 || !est_elt(d.itab1)) return false;
    if (dist_2pts_3d(d.pt2, d.mire.e1) < tolC) return false;
    const bool ponctuel = l_type(d.itab1) == 1;
    bool oui_e1 = false, oui_e2 = false;
    if (ponctuel) {
        double q[9];
        oui_e1 = est_elt(d.p0) && points_dans(d.itab1, d.nplan0, q) && sur_support(q, d.p0, d.nplan0);
    } else {
        oui_e1 = sur_support(d.mire.e1, d.itab1, d.nplan0);
    }
    if (d.nbelt == 2 && est_elt(d.itab2)) oui_e2 = sur_support(d.mire.e1, d.itab2, d.nplan0);
    if (oui_e1 || oui_e2) {
        if (ponctuel) {
            d.typdef += 2;
            d.p4 = d.itab1, d.m4 = d.modf1, d.p5 = -1, d.m5 = 0;
        } else {
            d.typdef += d.itab1 == d.p0 && d.nbelt == 1 ? 6 : 5;
            if (oui_e1 != oui_e2) {
                d.p0 = oui_e1 ? d.itab1 : d.itab2;
                d.nplan0 = l_plan(d.p0);
            }
            d.p4 = d.itab1, d.m4 = d.modf1;
            d.p5 = d.nbelt == 2 ? d.itab2 : -1, d.m5 = d.nbelt == 2 ? d.modf2 : 0;
        }
        return true;
    }
    // Not on the elements that carry the start: the pick is the new start.
    const int avant = d.nplan;
    copie3(d.mire.e1, d.pt2);
    d.p0 = d.p2 = d.itab1, d.m2 = d.modf1;
    d.p3 = d.nbelt == 2 ? d.itab2 : -1, d.m3 = d.nbelt == 2 ? d.modf2 : 0;
    if (d.nbelt == 1 && ponctuel) {
        d.typdef = 20;
        d.typemire = 0;
        d.nplan0 = l_plan(d.itab1);
    } else {
        d.typdef = d.nbelt == 1 ? 60 : 50;
        typemire_de(d, d.itab1);
    }
    convertit(d.nplan0, avant, 1, d.mire.e1);
    encode_modalt(0, bstate[BS_ALTITUDE] != 0, &d.balt);
    d.alt1 = rstate[RS_ALTITUDE];
    return false;
}

// Every element number the dialogue holds, followed through a compaction of the table.
void suit_compaction(REPASSE& d)
{
    int* refs[] = {&d.p0, &d.p2, &d.p3, &d.p4, &d.p5, &d.p0old, &d.p2old, &d.p3old};
    int enr[std::size(refs)];
    for (size_t i = 0; i < std::size(refs); i++) {
        enr[i] = -1;
        if (!est_elt(*refs[i]) || fin_elt(*refs[i])) continue;
        // A held element is counted as referenced, so that the compaction keeps it.
        i_compt(*refs[i]);
        enr[i] = std::abs(noenr_elt(*refs[i]));
    }
    annule_dmoins();
    for (size_t i = 0; i < std::size(refs); i++) {
        if (enr[i] < 0) continue;
        const int n = std::abs(posno_elt(enr[i]));
        *refs[i] = n < MAXELT_gen ? n : -1;
        if (n < MAXELT_gen) d_compt(n);
    }
}

// The start point again from the start references, by start kind; the kept point when they
// cannot give it.
void recalcule_depart(REPASSE& d)
{
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int m2 = d.m2, m3 = d.m3, ok = 0;
    switch (d.typdef / 10) {
    case 2: ok = carac_1elt(0, d.nplan0, d.p2, d.m2, p) > 0; break;
    case 5: ok = point_inter2elts(0, d.nplan0, d.p2, &m2, d.p3, &m3, p) == 0; break;
    case 6: ok = point_extrem1elt(0, d.nplan0, d.p2, &m2, p) == 0; break;
    default: break;
    }
    copie3(d.mire.e1, ok ? p : d.e1old);
}

// Answer 35 after a pass: the new element goes, the re-passed element comes back; 0 or -9999.
int reprend(REPASSE& d)
{
    int err = 0;
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(d.fen, d.noelt, 0, 0);
    istate[IS_MODE_TRACE] = mode;
    if (limite(d.p0old)) {
        if (d.nofo != SANS_SUPPRESSION && !valid_elt(d.p0old) && !recup_bdd_elt(d.p0old)) err = -9999;
        traitebdddra(d.p0old);
        pleltgeo_c(d.fen, d.p0old, 0, 0);
    }
    d.p0 = d.p0old, d.p2 = d.p2old, d.m2 = d.m2old, d.p3 = d.p3old, d.m3 = d.m3old;
    d.p4 = d.p5 = -1, d.m4 = d.m5 = 0;
    typemire_de(d, d.p0);
    d.numques = 2;
    if (!sup_bdd_elt(d.noelt)) err = -9999;
    // The kind of the pass taken back: its start references are the start again.
    d.typdef = d.typdefold;
    d.alt1 = d.alt1old;
    recalcule_depart(d);
    d.passage = 0;
    d.noelt = -1;
    if (d.nofo != SANS_SUPPRESSION) suit_compaction(d);
    return err;
}

// Writes and recomputes the pass, then makes its end the next start.
void passe(REPASSE& d)
{
    encode_modalt(1, bstate[BS_ALTITUDE] != 0, &d.balt);
    d.alt2 = rstate[RS_ALTITUDE];
    int noelt = MAXELT_gen;
    int r = ecrit_repassage(d.typdef + 3300, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR], bstate[BS_HORAIRE],
                            d.nplan0, d.balt, d.p0, d.p2, d.p3, d.p4, d.p5, d.m2, d.m3, d.m4, d.m5, d.alt1, d.alt2,
                            &noelt);
    const bool ecrit = r == 0;
    if (!r) r = exec_repassage(d.nofo, noelt);
    if (!r) {
        const bool remplace = limite(d.p0);
        prep_dmoins(d.nofo, remplace ? 157 : 150, d.fen, noelt);
        d.passage = 1;
        d.noelt = noelt;
        d.p0old = d.p0, d.p2old = d.p2, d.m2old = d.m2, d.p3old = d.p3, d.m3old = d.m3;
        d.typdefold = d.typdef / 10 * 10;
        copie3(d.e1old, d.mire.e1);
        d.alt1old = d.alt1;
        if (remplace && d.nofo != SANS_SUPPRESSION) {
            const int mode = istate[IS_MODE_TRACE];
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(d.fen, d.p0, 0, 0);
            istate[IS_MODE_TRACE] = mode;
            sup_bdd_elt(d.p0);
        }
        for (int n = noelt; !fin_elt(n); n++) pleltgeo_c(d.fen, n, 0, 0);
        d.p2 = d.p4, d.m2 = d.m4, d.p3 = d.p5, d.m3 = d.m5;
        if (d.typdef % 10 != 2) d.p0 = est_elt(d.p5) && d.p5 > 0 ? d.p5 : d.p4;
        d.nplan = d.nplan0;
        d.nplan0 = l_plan(d.p0);
        double e[3];
        copie3(e, d.pt2);
        convertit(d.nplan0, d.nplan, 1, e);
        copie3(d.mire.e1, e);
        // The end kind is the next start kind; its altitude the next start's.
        d.typdef = d.typdef % 10 * 10;
        d.alt1 = d.alt2;
    } else {
        if (ecrit) for (int n = noelt; !fin_elt(n); n++) sup_bdd_elt(n);
        // The start stays with its own references, so it keeps its own kind.
        d.typdef = d.typdef / 10 * 10;
    }
    d.p4 = d.p5 = -1, d.m4 = d.m5 = 0;
    encode_modalt(0, bstate[BS_ALTITUDE] != 0, &d.balt);
    encode_modalt(1, 0, &d.balt);
    typemire_de(d, d.p0);
    sens_du_clic(d);
    d.numques = 2;
    montre_erreur(r);
}

// Step 2: the end point. 0 to go on, or the answer that ends the dialogue (negated; 2 for the
// click information).
int etape_fin(REPASSE& d)
{
    d.mire.t = d.typemire;
    d.mire.fen = d.nplan0;
    d.nplan = d.nplan0;
    if (decode_modalt(0, d.balt)) d.mire.e1[2] = d.alt1;
    const int r = demande(d, 0);
    if (r == RETOUR) {
        if (d.passage) {
            montre_erreur(reprend(d));
        } else {
            d.numques = 1;
            d.no_mess = 109;
            d.typemire = 100;
        }
        return 0;
    }
    if (r) return -r;
    int valeur = 0;
    if (d.fen <= 0) return 0;
    if (traitement_infos_clic(5, &valeur, d.fen)) return 2;
    d.itab1 = d.itab2 = -1, d.modf1 = d.modf2 = 0;
    const int res = point_digit(0, 7, d.fen, MAXELT_gen, d.x, d.y, d.pt2, &d.nplan, &d.itab1, &d.modf1, &d.itab2,
                                &d.modf2, &d.typdef1, &d.nbelt);
    const bool fin = res == 0 ? clic_sur_element(d) : clic_sur_point(d);
    if (fin) passe(d);
    return 0;
}

}  // namespace

int trouve_typemire_rep(int p0, double elt_m[9], int* npl, int* typemire)
{
    std::memset(elt_m, 0, 9 * sizeof(double));
    int32_t nb = 3;
    l_tabfca(3, &nb, elt_m, p0);
    *npl = l_plan(p0);
    const int t = l_type(p0);
    if (t == 3 || t == 6) *typemire = 140;
    if (t == 2 || t == 5) *typemire = 141;
    return 0;
}

int trouve_sens_arc(double* pm, double* pc, double xref, double yref, int npf, int np0)
{
    double q[3] = {xref, yref, pm[2]};
    point_projete(np0, npf, q, q);
    double u[3], v[3], w[3];
    for (int k = 0; k < 3; k++) u[k] = pm[k] - pc[k], v[k] = q[k] - pc[k];
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (lu < tolC || lv < tolC) return 0;
    for (int k = 0; k < 3; k++) u[k] /= lu, v[k] /= lv;
    const double lw = vect_3d(u, v, w);
    if (lw < tolC) return 0;
    int message;
    if (w[2] / lw > tolmC) {
        bstate[BS_HORAIRE] = 1;
        message = 121;
    } else {
        bstate[BS_HORAIRE] = 0;
        message = 122;
    }
    char texte[1024] = "";
    litmess(message, 0, texte);
    texte[80] = '\0';
    affichefctm(53, istate[IS_COULEUR_OPTION_ALLUMEE], texte);
    return 0;
}

int repassage(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    REPASSE d;
    d.nofo = nofo;
    init_param_mire(&d.mire);
    int fin = 0;
    while (!fin) {
        const int r = d.numques == 1 ? etape_depart(d) : etape_fin(d);
        if (r == 2)
            fin = nofo;
        else if (r < 0)
            fin = -r;
    }
    allumefctm(nofo, 15);
    return fin == ANNULE ? 0 : fin;
}
