// Planes by two or three digitised points, the three-point monitor, the plane by three given
// points and the edit hooks of the planes by points.
#include "ge_pla.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ap_cmd.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_cmd.h"
#include "ge_pts.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

namespace {

// Used as the first argument of change_activite_un_item_panels: ITEM_E goes with indices into
// istate (element references), ITEM_R with indices into rstate (coordinates).
constexpr int ITEM_E = 3, ITEM_R = 4;

// One point reference: two element references, their modes and the point.
struct REF_POINT {
    // -1 stands for no element, and so does MAXELT_gen elsewhere in these files, so a reference
    // counts as an element only when it is >= 0 and below MAXELT_gen.
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    double pt[3] = {0, 0, 0};
};

// What the steps of a plane by points gather: references 0 (origin) to 3.
struct SAISIE_POINTS {
    char nom[LONG_SSTATE] = "";
    REF_POINT r[4];
    // typvec is 0 or 5 and ends up in the hundreds digit of typdef. modf carries two choices at
    // once, its sign and its size 1 or 2. f1 is the window of the first click.
    int nplan = 0, f1 = 0, pplan = 0, modf = 1, typvec = 0, typdef = 0;
};

// The range test must come before tp is indexed. Type 12 is left out on purpose of the accepted
// window types, although it lies between two of them.
bool plan_cliquable(int fen)
{
    if (fen <= 0 || fen >= NB_FENETRES_STATE)
        return false;
    const int k = tp[fen];
    return k == 10 || k == 11 || k == 13 || k == 14;
}

int plan_courant()
{
    int plan = istate[IS_PLAN_ACTIF], kind = 0;
    plan_specifique(plan, &plan, &kind);
    return plan;
}

void marque(int fen, int plan, const double* pt)
{
    istate[IS_ATTR_COULEUR] = 7;
    init_attribut_tracer();
    plinter_3d(3, fen, plan, const_cast<double*>(pt));
}

// One point asked with question mess until a click in a plane window gives one. *designe is set
// (when not null) to the element picked without a point, and its type into *type; 0 or the answer.
int pique_point(int code, int mess, PARAM_MIRE* mire, int* nplan, int* fen, REF_POINT& r, int* designe,
                int* type)
{
    // Only a non-zero answer or an accepted pick leaves the loop; a click in another kind of
    // window, or one that yields no point, asks the same question again.
    for (;;) {
        double x = 0, y = 0;
        init_mask_flying_enculator(code, 1, 0, -1, 0, 1);
        const int rep = entreed(mess, 0, mire, fen, &x, &y);
        // The mask is cancelled before the answer is tested, so no way out of the loop leaves it
        // set.
        annule_mask_flying_enculator();
        if (rep != 0)
            return rep;
        if (!plan_cliquable(*fen))
            continue;
        int plan = *nplan, t = 0, nb = 0;
        // The pick goes into local copies, so a refused click leaves the caller's point and plane
        // as they were.
        REF_POINT n;
        if (point_digit(bstate[BS_ATTACHE], 0, *fen, MAXELT_gen, x, y, n.pt, &plan, &n.p0, &n.m0, &n.p1, &n.m1, &t,
                        &nb)) {
            r = n;
            *nplan = plan;
            marque(*fen, plan, r.pt);
            return 0;
        }
        // Type 66 is taken whole only when the caller passes designe and it is the single element
        // found. No point was digitised here, so the caller has to fill in the coordinates itself.
        if (designe && nb == 1 && n.p0 >= 0 && n.p0 < MAXELT_gen && l_type(n.p0) == 66) {
            r = n;
            *nplan = plan;
            *designe = n.p0;
            *type = 66;
            return 0;
        }
    }
}

double distance3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The steps a command went through, for going back with 35.
struct PILE {
    std::vector<int> etapes;
    // With an empty pile the current step is returned, so going back from the first step just asks
    // it again. With 2 and 3 on the pile, going back from step 4 gives 3 and leaves 2.
    int recule(int reste)
    {
        if (etapes.empty())
            return reste;
        const int e = etapes.back();
        etapes.pop_back();
        return e;
    }
};

void nom_suivant(char* nom)
{
    char num[32];
    // The default name takes the highest plane number plus one: when lit_max_pla() is 7, the
    // number formatted is 8.
    str_ftoa(num, lit_max_pla() + 1, 3, 0);
    snprintf(nom, LONG_SSTATE, "No %s", num);
}

// Writes and computes the plane; 0 or the code, *iplan and *noelt the new plane and element.
// On a failure nothing written stays and *iplan is as it was.
int ecrit_points(int nofo, const SAISIE_POINTS& s, int* iplan, int* noelt)
{
    static const double ZERO[3] = {0, 0, 0};
    // ecrit_plan gets iplan by address and may change it, so the entry value is kept for the
    // failure path.
    const int avant = *iplan;
    *noelt = MAXELT_gen;
    const REF_POINT* r = s.r;
    // The slot where a section plane passes its angles gets ZERO here, as these planes are defined
    // by their points alone.
    int code = ecrit_plan(s.typdef, iplan, 0, istate[IS_COUCHE], r[0].p0, r[0].p1, r[1].p0, r[1].p1, r[2].p0, r[2].p1,
                          r[3].p0, r[3].p1, s.pplan, r[0].m0, r[0].m1, r[1].m0, r[1].m1, r[2].m0, r[2].m1,
                          r[3].m0, r[3].m1, s.modf, ZERO, r[0].pt, r[1].pt, r[2].pt, r[3].pt, s.nom, noelt);
    if (code == 0)
        code = exec_plan(nofo, *noelt);
    // This covers a failed write and a failed computation alike. noelt starts at MAXELT_gen, so
    // the range test skips the removal when no element was handed back.
    if (code != 0) {
        if (*noelt > 0 && *noelt < MAXELT_gen)
            supprime_crees_geo(*noelt);
        *iplan = avant;
        *noelt = MAXELT_gen;
    }
    return code;
}

// The writing step of the commands; the command's own code.
int termine_commande(int nofo, int fen, const SAISIE_POINTS& s)
{
    int iplan = lit_max_pla(), elt = MAXELT_gen;
    const int code = ecrit_points(nofo, s, &iplan, &elt);
    if (code != 0) {
        affiche_erreur_geo(code);
        // The error has already been shown, so nofo is returned just as after a success, and the
        // caller cannot tell the two apart.
        return nofo;
    }
    // The window of the first click or of the origin comes first, then the one the command was
    // started with, then the active one.
    const int f = s.f1 > 0 ? s.f1 : fen > 0 ? fen : istate[IS_FENETRE_ACTIVE];
    if (bstate[BS_TRACE_PLAN])
        istate[IS_PLAN_ACTIF] = lit_max_pla();
    maj_tab_pla();
    prep_dmoins(nofo, 150, f, elt);
    trace_plan(bstate[BS_TRACE_PLAN], f, iplan, 10, 1.0, 1.0);
    return nofo;
}

bool trop_de_plans()
{
    // Stopping one short of MAXPLA_gen - 1 leaves room for the plane about to be added, whose
    // number must stay below MAXPLA_gen.
    if (lit_max_pla() < MAXPLA_gen - 1)
        return false;
    dispe(240, 0, 1);
    return true;
}

int type_mire_orientation(int modf, int typvec)
{
    // Gives 180 to 187. For example modf 2 with typvec 5 gives 180 + 2 + 4 = 186, and modf -1 with
    // typvec 0 gives 181.
    return (modf > 0 ? 180 : 181) + (typvec == 5 ? 2 : 0) + (std::abs(modf) == 2 ? 4 : 0);
}

// The orientation question: 0 when accepted, or the answer that ended it.
int oriente(SAISIE_POINTS& s)
{
    for (;;) {
        // The mire is rebuilt on each pass so that it shows the modf and typvec changed by the
        // previous answer.
        PARAM_MIRE mire{};
        mire.t = type_mire_orientation(s.modf, s.typvec);
        mire.fen = s.f1;
        // e1 receives points 1 to 3 as nine consecutive doubles; the origin is not among them,
        // since it is asked for later.
        for (int k = 0; k < 3; ++k) {
            memcpy(&mire.e1[3 * k], s.r[k + 1].pt, 3 * sizeof(double));
        }
        int f = 0, rep = 0, drapeau = 0;
        double x = 0, y = 0;
        const int r = quesmire(594, 0, &mire, &f, &x, &y, &rep, &drapeau);
        if (r != 0)
            return r;
        switch (rep) {
        case 1:
            return 0;
        case 2:
            // Answers 2 and 3 each stand for one value of typvec, 0 and 5. The first use switches
            // to that value and keeps modf; repeating the same answer then flips the sign of modf.
            if (s.typvec == 5)
                s.typvec = 0;
            else
                s.modf = -s.modf;
            break;
        case 3:
            if (s.typvec == 0)
                s.typvec = 5;
            else
                s.modf = -s.modf;
            break;
        case 4:
            // Swaps size 1 and 2 and keeps the sign: 1 becomes 2, 2 becomes 1, -1 becomes -2 and
            // -2 becomes -1.
            s.modf = s.modf > 0 ? 3 - s.modf : -3 - s.modf;
            break;
        default:
            break;
        }
    }
}

// The origin step; typlan and typdef from the origin mode.
int origine(SAISIE_POINTS& s, int centaines)
{
    PARAM_MIRE mire{};
    // nplan is a copy, so the choice of an origin does not change the plane kept in s.
    int typlan = 0, nplan = s.nplan, f = 0;
    const int r = moni_ref_plan(1, 0, &mire, s.r[0].pt, &s.r[0].p0, &s.r[0].p1, &s.pplan, &s.r[0].m0, &s.r[0].m1,
                                &f, &typlan, &nplan);
    if (r != 0)
        return r;
    s.f1 = f > 0 ? f : s.f1;
    // Only an origin on an element gives the recalculated kind. centaines becomes the hundreds
    // digit: 6 adds 610 to the base constant.
    s.typdef = (typlan == PLA_ORIGINE_ELT ? PLA_POINTS_RECALC : PLA_POINTS_GARDE) + 100 * centaines + 10;
    return 0;
}

// The plane of the points closing a dialogue: the origin on the first point, modf +1.
void complete(SAISIE_POINTS& s, int centaines)
{
    // The whole reference is copied, elements and modes included, so the origin stays tied to
    // whatever the first point was picked on.
    s.r[0] = s.r[1];
    s.modf = 1;
    s.pplan = lire_pos_pla(s.nplan);
    s.typdef = PLA_POINTS_RECALC + 100 * centaines + 10;
}

}  // namespace

int moniteur_base_plan3points(int cas, int simple, int* nplan, int* f1, int mess1, int mess2, int mess3, int* p0,
                              int* p1, int* p2, int* p3, int* p4, int* p5, int* p6, int* p7, int* m0, int* m1,
                              int* m2, int* m3, int* m4, int* m5, int* m6, int* m7, int* pplan, int* modf,
                              double* ori, double* pt1, double* pt2, double* pt3, int* sortie)
{
    // Points are gathered locally and reach the caller only after the last step. On an early
    // return only *f1 may have changed. RETOUR at the first point is passed on, because there is
    // no earlier step here.
    REF_POINT r[4];
    int plan = plan_courant(), fen = 0, etape = 1, rep = 0;
    *f1 = 0;
    std::vector<int> pile;
    while (etape <= 3) {
        PARAM_MIRE mire{};
        if (etape == 1) {
            int designe = -1, type = 0;
            rep = pique_point(317, mess1, &mire, &plan, &fen, r[1], &designe, &type);
            if (rep != 0)
                return rep;
            *f1 = fen;
            if (designe >= 0) {
                // A circle through three points gives its three points at once.
                for (int k = 1; k <= 3; ++k) {
                    // The three references name the same element and differ only in their mode, 1
                    // to 3. The mode goes to point_extrem1elt by address, hence the copy.
                    r[k] = REF_POINT{};
                    r[k].p0 = designe;
                    r[k].m0 = k;
                    int mode = k;
                    if (point_extrem1elt(1, plan, designe, &mode, r[k].pt) != 0)
                        return ANNULE;
                }
                etape = 4;
                break;
            }
            pile.push_back(1);
            etape = 2;
            continue;
        }
        if (etape == 2) {
            mire.t = 127;
            mire.fen = *f1;
            memcpy(mire.e1, r[1].pt, sizeof r[1].pt);
            rep = pique_point(317, mess2, &mire, &plan, &fen, r[2], nullptr, nullptr);
            // Two points closer than tolC give no direction. The step is not pushed on the pile,
            // so the second point is simply asked again.
            if (rep == 0 && distance3(r[1].pt, r[2].pt) < tolC) {
                dispe(49, 0, 1);
                continue;
            }
        } else {
            mire.t = cas == 1 ? 231 : 108;
            mire.fen = *f1;
            memcpy(mire.e1, r[1].pt, sizeof r[1].pt);
            memcpy(&mire.e1[3], r[2].pt, sizeof r[2].pt);
            rep = pique_point(317, mess3, &mire, &plan, &fen, r[3], nullptr, nullptr);
            if (rep == 0) {
                double pts[9];
                memcpy(pts, r[1].pt, sizeof r[1].pt);
                memcpy(pts + 3, r[2].pt, sizeof r[2].pt);
                memcpy(pts + 6, r[3].pt, sizeof r[3].pt);
                // Three points on one line fix no plane, so only the third is asked again and the
                // first two are kept.
                if (test_colinearite_3d(pts, tolmC)) {
                    dispe(41, 0, 1);
                    continue;
                }
            }
        }
        if (rep == RETOUR) {
            // Pops the step before the current one: from step 3 the pile holds 1 and 2, so step 2
            // is asked again and 1 remains.
            etape = pile.empty() ? 1 : pile.back();
            if (!pile.empty())
                pile.pop_back();
            continue;
        }
        if (rep != 0)
            return rep;
        pile.push_back(etape);
        ++etape;
    }
    *nplan = plan;
    *sortie = -1;
    *modf = 0;
    // These two modes finish the plane here, with an added code of 110 for 1 and 610 for 2.
    // Otherwise sortie is -1, modf is 0, the origin stays unset and *pplan is not written; the
    // caller asks for orientation and origin itself.
    if (simple == 1 || simple == 2) {
        r[0] = r[1];
        // A type 66 element uses modes 1 to 3 for its points, so the origin takes mode 4 to differ
        // from the first point.
        if (r[1].p0 >= 0 && r[1].p0 < MAXELT_gen && l_type(r[1].p0) == 66)
            r[0].m0 = 4;
        *modf = 1;
        *pplan = lire_pos_pla(plan);
        *sortie = PLA_POINTS_RECALC + 100 * (simple == 1 ? 1 : 6) + 10;
    }
    int* const pe[8] = {p0, p1, p2, p3, p4, p5, p6, p7};
    int* const me[8] = {m0, m1, m2, m3, m4, m5, m6, m7};
    for (int k = 0; k < 4; ++k) {
        *pe[2 * k] = r[k].p0;
        *pe[2 * k + 1] = r[k].p1;
        *me[2 * k] = r[k].m0;
        *me[2 * k + 1] = r[k].m1;
    }
    memcpy(ori, r[0].pt, 3 * sizeof(double));
    memcpy(pt1, r[1].pt, 3 * sizeof(double));
    memcpy(pt2, r[2].pt, 3 * sizeof(double));
    memcpy(pt3, r[3].pt, 3 * sizeof(double));
    return 0;
}

int plan2points(int nofo, int fen)
{
    if (trop_de_plans())
        return 0;
    SAISIE_POINTS s;
    if (nofo == 313)
        moni_nom_plan(nofo, s.nom);
    else
        nom_suivant(s.nom);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    s.nplan = plan_courant();
    PILE pile;
    int etape = 2, r = 0, f = 0;
    bool ecrire = false;
    // Steps are 2 first point, 3 second point, 4 orientation and 5 origin. Only command 313 goes
    // through 4 and 5; the others are complete after the second point. An answer other than 0 or
    // RETOUR ends the loop without writing.
    while (r == 0 && !ecrire) {
        int suite = etape;
        PARAM_MIRE mire{};
        switch (etape) {
        case 2:
            r = pique_point(nofo, 12, &mire, &s.nplan, &f, s.r[1], nullptr, nullptr);
            if (r == RETOUR)
                r = 0;
            else if (r == 0) {
                s.f1 = f;
                suite = 3;
            }
            break;
        case 3:
            mire.t = 127;
            mire.fen = s.f1;
            memcpy(mire.e1, s.r[1].pt, sizeof s.r[1].pt);
            r = pique_point(nofo, 13, &mire, &s.nplan, &f, s.r[2], nullptr, nullptr);
            if (r == 0 && distance3(s.r[1].pt, s.r[2].pt) < tolC) {
                dispe(49, 0, 1);
                break;
            }
            if (r == 0) {
                s.r[3] = REF_POINT{};
                memcpy(s.r[3].pt, s.r[1].pt, sizeof s.r[1].pt);
                // The third point is the first one raised along z by the distance between the two
                // picks, so the plane contains the z direction. Picks at (0,0,0) and (3,4,0) give
                // (0,0,5). It carries no element reference.
                s.r[3].pt[2] += distance3(s.r[1].pt, s.r[2].pt);
                marque(s.f1, s.nplan, s.r[3].pt);
                if (nofo == 313) {
                    suite = 4;
                } else {
                    // Command 316 gets hundreds digit 5, the other short commands 0, the same two
                    // values typvec gives at the origin step.
                    complete(s, nofo == 316 ? 5 : 0);
                    ecrire = true;
                }
            }
            break;
        case 4:
            r = oriente(s);
            if (r == 0)
                suite = 5;
            break;
        default:
            r = origine(s, s.typvec);
            if (r == 0)
                ecrire = true;
            break;
        }
        if (r == RETOUR) {
            r = 0;
            suite = pile.recule(etape);
        } else if (r == 0 && suite != etape) {
            pile.etapes.push_back(etape);
        }
        etape = suite;
    }
    if (ecrire)
        r = termine_commande(nofo, fen, s);
    return fin_commande(nofo, r);
}

int plan3points(int nofo, int fen)
{
    if (trop_de_plans())
        return 0;
    SAISIE_POINTS s;
    if (nofo == 314)
        moni_nom_plan(nofo, s.nom);
    else
        nom_suivant(s.nom);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    // 317 and 318 let the monitor deliver a finished plane; any other command continues with the
    // orientation and origin steps.
    const int simple = nofo == 317 ? 1 : nofo == 318 ? 2 : 0;
    PILE pile;
    int etape = 2, r = 0;
    bool ecrire = false;
    while (r == 0 && !ecrire) {
        int suite = etape;
        if (etape == 2) {
            REF_POINT* q = s.r;
            int sortie = 0, modf = 0;
            r = moniteur_base_plan3points(0, simple, &s.nplan, &s.f1, 12, 13, 571, &q[0].p0, &q[0].p1, &q[1].p0,
                                          &q[1].p1, &q[2].p0, &q[2].p1, &q[3].p0, &q[3].p1, &q[0].m0, &q[0].m1,
                                          &q[1].m0, &q[1].m1, &q[2].m0, &q[2].m1, &q[3].m0, &q[3].m1, &s.pplan,
                                          &modf, q[0].pt, q[1].pt, q[2].pt, q[3].pt, &sortie);
            if (r == RETOUR && simple != 0)
                r = 0;
            else if (r == 0 && simple != 0) {
                // The monitor's modf is taken only for a finished plane. In the longer dialogue it
                // comes back 0, which would spoil the sign and size that oriente works on.
                s.modf = modf;
                s.typdef = sortie;
                ecrire = true;
            } else if (r == 0) {
                suite = 3;
            }
        } else if (etape == 3) {
            r = oriente(s);
            if (r == 0)
                suite = 4;
        } else {
            // Gives hundreds digit 1 or 6, where the two-point planes use 0 or 5. These are the
            // digits the monitor sets for its finished planes.
            r = origine(s, 1 + s.typvec);
            if (r == 0)
                ecrire = true;
        }
        if (r == RETOUR) {
            r = 0;
            suite = pile.recule(etape);
        } else if (r == 0 && suite != etape) {
            pile.etapes.push_back(etape);
        }
        etape = suite;
    }
    if (ecrire)
        r = termine_commande(nofo, fen, s);
    return fin_commande(nofo, r);
}

// elt holds three points as nine doubles. *newplan is read as well as written: its starting value
// goes to ecrit_plan and is restored on failure. No error is shown, so the caller must test the
// returned code.
int cree_plan3points_manuel(const double* elt, int* newplan)
{
    SAISIE_POINTS s;
    nom_suivant(s.nom);
    for (int k = 0; k < 4; ++k) {
        s.r[k].p0 = s.r[k].p1 = MAXELT_gen;
        // The origin and point 1 both read offset 0, then points 2 and 3 read offsets 3 and 6.
        // MAXELT_gen in the references marks them as plain coordinates.
        memcpy(s.r[k].pt, elt + 3 * (k == 0 ? 0 : k - 1), 3 * sizeof(double));
    }
    s.pplan = lire_pos_pla(1);
    s.modf = 0;
    s.typdef = PLA_POINTS_RECALC + 110;
    int noelt = MAXELT_gen;
    const int code = ecrit_points(0, s, newplan, &noelt);
    if (code == 0)
        maj_tab_pla();
    return code;
}

int affecte_state_plan_digit(int ind)
{
    int typdef = 0;
    if (affecte_state_generales(ind) == 0 || !l_ent_his(0, &typdef, ind) || typdef == 0)
        return 0;
    int pplan = MAXELT_gen;
    l_pnt_his(0, &pplan, ind);
    istate[IS_PLAN_REFERENCE] = pplan > 0 && pplan < MAXELT_gen ? l_plan(pplan) : 0;
    // The hundreds digit holds the axis choice: a typdef ending in 610 gives 6.
    const int typaxe = (typdef / 100) % 10;
    change_activite_un_item_panels(2, 523, 0);
    // Everything is cleared and disabled first because the history may hold fewer than four
    // triplets, and entries left from another plane would otherwise still show.
    for (int i = 297; i <= 304; ++i) {
        istate[i] = MAXELT_gen;
        change_activite_un_item_panels(ITEM_E, i, 0);
    }
    for (int i = 298; i <= 309; ++i) {
        rstate[i] = 0;
        change_activite_un_item_panels(ITEM_R, i, 0);
    }
    int lus = 0;
    for (int k = 0; k < 4; ++k) {
        TRIPLET t;
        if (!l_tri_his(k, &t, ind))
            break;
        ++lus;
        istate[IS_ELEMENT_MEMO_1 + 2 * k] = t.p0;
        istate[IS_ELEMENT_MEMO_2 + 2 * k] = t.p1;
        for (int i = 0; i < 3; ++i)
            rstate[RS_POINTS_PLAN_X1 + 3 * k + i] = t.pt[i];
        // Each triplet owns two element entries and three coordinates. For k = 2 these are 301 and
        // 302, and 304 to 306. Either the element or the coordinates can be edited, not both.
        change_activite_un_item_panels(ITEM_E, 298 + 2 * k, t.p1 >= 0 && t.p1 < MAXELT_gen ? 1 : 0);
        const bool sur_elt = t.p0 >= 0 && t.p0 < MAXELT_gen;
        change_activite_un_item_panels(ITEM_E, 297 + 2 * k, sur_elt ? 1 : 0);
        for (int i = 0; i < 3; ++i)
            change_activite_un_item_panels(ITEM_R, 298 + 3 * k + i, sur_elt ? 0 : 1);
    }
    if (l_type(ind) == 12) {
        change_activite_un_item_panels(2, 523, 1);
        int m = 0;
        l_mod_his(1, &m, ind);
        bstate[BS_SENS_DEVELOPPEMENT] = m;
        istate[IS_CHOIX_CONSTRUCTION_PLAN] = 6;
    } else if (lus == 2 && istate[IS_ELEMENT_MEMO_3] >= 0 && istate[IS_ELEMENT_MEMO_3] < MAXELT_gen) {
        istate[IS_CHOIX_CONSTRUCTION_PLAN] = 1;
    } else {
        // Digit 0 gives choice 2, 5 gives 3, 1 gives 4 and 6 gives 5. CHIFFRE in
        // reinjecte_state_plan_digit is the inverse, so the two must change together.
        istate[IS_CHOIX_CONSTRUCTION_PLAN] = (typaxe < 5 ? 2 : 3) + (typaxe % 5 != 0 ? 2 : 0);
    }
    return typdef;
}

int reinjecte_state_plan_digit(int ind)
{
    int typdef = 0;
    if (reinjecte_state_generales_elt(ind) == 0 || !l_ent_his(0, &typdef, ind) || typdef == 0)
        return 0;
    if (l_type(ind) == 12) {
        // For type 12 only this flag goes back to the history; its points and typdef are left
        // alone.
        e_mod_his(1, bstate[BS_SENS_DEVELOPPEMENT], ind);
        return typdef;
    }
    static const int CHIFFRE[6] = {0, 0, 0, 5, 1, 6};
    if (istate[IS_CHOIX_CONSTRUCTION_PLAN] >= 2 && istate[IS_CHOIX_CONSTRUCTION_PLAN] <= 5) {
        // Replaces the hundreds digit and keeps the rest: choice 5 turns a typdef ending in 110
        // into one ending in 610. Choices 1 and 6 have no digit and never get here.
        typdef = typdef - 100 * ((typdef / 100) % 10) + 100 * CHIFFRE[istate[IS_CHOIX_CONSTRUCTION_PLAN]];
        e_ent_his(0, typdef, ind);
    }
    for (int k = 0; k < 4; ++k) {
        TRIPLET t;
        if (!l_tri_his(k, &t, ind))
            break;
        // A point tied to an element keeps its stored coordinates; only a typed one takes the
        // values from the panel.
        if (t.p0 >= 0 && t.p0 < MAXELT_gen)
            continue;
        for (int i = 0; i < 3; ++i)
            t.pt[i] = rstate[RS_POINTS_PLAN_X1 + 3 * k + i];
        e_tri_his(k, t, ind);
    }
    return typdef;
}

int plan_digit_modif(int, int) { return 0; }
