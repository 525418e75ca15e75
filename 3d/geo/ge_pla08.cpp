// The machining plane: the rotary-axis solutions of a work plane for the machine, the plane
// element that holds the chosen one, its command, replay and edit hooks.
#include "ge_pla.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "agc_svc.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "ge_cmd.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

// Turns a work plane into angles of the machine's first two rotary axes and keeps the chosen pair
// in a plane element. calcul_planusinage_matrice finds up to two solutions and gives a type: 1
// when only the first fits the axis limits, 2 when only the second does, 3 for both, 0 for
// neither. The command reuses a machining plane already tied to the picked plane; otherwise it
// writes a record, which exec_planusinage computes from the stored reference and choice. The edit
// hooks carry that choice between the record and the panel bits.
int typang_planusinage = 0;

namespace {

constexpr int ITEM_B = 2, ITEM_R = 4;
// Goes into history entries 0 and 1 of a machining plane; entry 0 is what trouve_planusinage
// recognises it by.
constexpr int CODE_USINAGE = 323;

// The Euler convention of a pair of rotary axes (0, 1, 2: about X, Y, Z); 0 for none.
int convention(int premier, int second)
{
    // Each row is first axis, second axis, convention: Z then X gives 5. The same axis twice has
    // no row and ends at 0, which the caller turns into error 37.
    static const int PAIRES[6][3] = {{0, 1, 1}, {1, 0, 2}, {0, 2, 3}, {1, 2, 4}, {2, 0, 5}, {2, 1, 6}};
    for (const auto& p : PAIRES)
        if (p[0] == premier && p[1] == second)
            return p[2];
    return 0;
}

// An angle within [amin, amax] (tolC beyond each), once 360 taken off when needed.
bool dans_limites(double* a, double amin, double amax)
{
    auto dedans = [&] { return *a >= amin - tolC && *a <= amax + tolC; };
    if (dedans())
        return true;
    *a -= 360.0;
    // With limits of -120 and 120, 270 becomes -90 and passes. The shifted value stays in *a even
    // when it is refused.
    return dedans();
}

// The zeros matter: a refused reference returns before the angles are written, and
// affecte_state_plan_usinage hands them to the panel all the same.
struct SOLUTIONS {
    int type = 0;
    double psi0 = 0, teta0 = 0, mat0[9] = {}, psi1 = 0, teta1 = 0, mat1[9] = {};
};

int calcule(int irefpla, int casref, SOLUTIONS& s)
{
    return calcul_planusinage(irefpla, casref, &s.type, &s.psi0, &s.teta0, s.mat0, &s.psi1, &s.teta1, s.mat1);
}

bool genre_usinable(int e)
{
    const int type = l_type(e);
    if (type == 10)
        return true;
    // Type 13 qualifies through its history alone: with no entry 0, or with one of the two kinds
    // excluded here, it is refused.
    int typdef = 0;
    return type == 13 && l_ent_his(0, &typdef, e) && typdef != 12913 && typdef != 12013;
}

int definition(int e)
{
    int typdef = 0;
    if (!tes_his(e) || !l_ent_his(0, &typdef, e))
        return 0;
    return typdef;
}

// MAXELT_gen is what ecrit_plan_usinage stores for no reference. The sign is dropped and an index
// out of range becomes 0, which calcul_planusinage refuses with 117.
int reference_usinage(int e)
{
    int p = MAXELT_gen;
    l_pnt_his(0, &p, e);
    p = std::abs(p);
    return p < MAXELT_gen ? p : 0;
}

}  // namespace

int calcul_planusinage_matrice(double* fca, int casref, int* type, double* psi0, double* teta0, double* mat0,
                               double* psi1, double* teta1, double* mat1)
{
    // Both matrices start as the plane's own, so they hold defined values when a return below
    // comes before the Euler step.
    memcpy(mat0, fca, 9 * sizeof(double));
    memcpy(mat1, fca, 9 * sizeof(double));
    *type = 0;
    int naxe = 0, typrot[8] = {}, typout[8] = {};
    double amin[8] = {}, amax[8] = {};
    if (agc_lrot_mac(&naxe, typrot, typout, amin, amax) == 0)
        return 102;
    if (naxe < 2)
        return 37;
    // Order counts: the first axis goes with psi and the second with teta, and the limits below
    // use the same indexes. Further axes are ignored.
    const int cas = convention(typrot[0], typrot[1]);
    if (cas == 0)
        return 37;
    int nb = 0;
    if (generalisepsiteta_euler(cas, fca, &nb, psi0, teta0, mat0, psi1, teta1, mat1) != 0 || nb == 0)
        return 102;
    // Radians become degrees before the tests, since dans_limites takes off 360.
    for (double* a : {psi0, teta0, psi1, teta1})
        *a *= 180.0 / piC;
    // A solution with a zero angle comes first.
    if (nb == 2 && std::fabs(*psi0) > tolC && std::fabs(*teta0) > tolC &&
        (std::fabs(*psi1) < tolC || std::fabs(*teta1) < tolC)) {
        // Each matrix belongs to its pair of angles, so all are exchanged together: (30, 40) and
        // (0, 90) become (0, 90) and (30, 40).
        std::swap(*psi0, *psi1);
        std::swap(*teta0, *teta1);
        for (int i = 0; i < 9; ++i)
            std::swap(mat0[i], mat1[i]);
    }
    // The type is built as two bits, 1 for the first solution and 2 for the second. A second one
    // missing or out of limits takes off 2, a first one out takes off 1, so 3 can fall to 1, 2 or
    // 0.
    int t = 3;
    if (nb != 2 || !dans_limites(psi1, amin[0], amax[0]) || !dans_limites(teta1, amin[1], amax[1]))
        t -= 2;
    if (!dans_limites(psi0, amin[0], amax[0]) || !dans_limites(teta0, amin[1], amax[1]))
        t -= 1;
    // A choice counts only when both solutions fit. With 2 asked for and only the first within
    // limits, the type stays 1.
    if (t == 3 && casref != 0)
        t = casref;
    *type = t;
    return t == 0 ? 500 : 0;
}

int calcul_planusinage(int irefpla, int casref, int* type, double* psi0, double* teta0, double* mat0, double* psi1,
                       double* teta1, double* mat1)
{
    *type = 0;
    double fca[20] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int32_t n = 20;
    if (irefpla <= 0 || fin_elt(irefpla) || !valid_elt(irefpla) || !genre_usinable(irefpla))
        return 117;
    l_tabfca(1, &n, fca, irefpla);
    // The angles are loaded from the history places that exec_planusinage fills, before the
    // calculation receives them.
    l_dou_his(0, psi0, irefpla);
    l_dou_his(1, teta0, irefpla);
    l_dou_his(3, psi1, irefpla);
    l_dou_his(4, teta1, irefpla);
    return calcul_planusinage_matrice(fca, casref, type, psi0, teta0, mat0, psi1, teta1, mat1);
}

int init_activite_state(int type, int noplan, double psi0, double teta0, double psi1, double teta1)
{
    istate[IS_PLAN_REFERENCE] = noplan;
    rstate[RS_PLAN_PSI0] = psi0;
    rstate[RS_PLAN_TETA0] = teta0;
    rstate[RS_PLAN_PSI1] = psi1;
    rstate[RS_PLAN_TETA1] = teta1;
    // Items 286 and 287 follow the first bit, 288 and 289 the second.
    for (int i = 286; i <= 289; ++i)
        change_activite_un_item_panels(ITEM_R, i, i < 288 ? bstate[BS_PLAN_USINAGE_BIT1] : bstate[BS_PLAN_USINAGE_BIT2]);
    // Both choices are opened before one is closed, because a call for an earlier plane may have
    // left one closed. Type 1 closes 493, type 2 closes 492.
    change_activite_un_item_panels(ITEM_B, 492, 1);
    change_activite_un_item_panels(ITEM_B, 493, 1);
    if (type == 1)
        change_activite_un_item_panels(ITEM_B, 493, 0);
    if (type == 2)
        change_activite_un_item_panels(ITEM_B, 492, 0);
    return 0;
}

int trouve_planusinage(int caspan, int irefpla, int casref, int* nouveau, int* type, int* noplan)
{
    *nouveau = 0;
    if (irefpla <= 0 || fin_elt(irefpla) || !valid_elt(irefpla))
        return 117;
    *noplan = l_plan(irefpla);
    const int genre = l_type(irefpla);
    if (genre != 10 && genre != 13)
        return 117;
    // Plane numbers are not dense after a deletion: every number that holds a plane is looked at.
    for (int p = 2; p < MAXPLA_gen; ++p) {
        const int e = lire_pos_pla(p);
        // The plane must be live, written by this command and tied to the same reference. *type is
        // left untouched in that case and *nouveau stays 0.
        if (e > 0 && !fin_elt(e) && valid_elt(e) && definition(e) == CODE_USINAGE && reference_usinage(e) == irefpla) {
            *noplan = p;
            return 0;
        }
    }
    SOLUTIONS s;
    if (const int r = calcule(irefpla, casref, s)) {
        *type = s.type;
        return r;
    }
    *type = s.type;
    *nouveau = 1;
    // Type 3 takes the first solution, so only type 2 sets the second bit.
    bstate[BS_PLAN_USINAGE_BIT1] = s.type == 1 || s.type == 3 ? 1 : 0;
    bstate[BS_PLAN_USINAGE_BIT2] = 1 - bstate[BS_PLAN_USINAGE_BIT1];
    if (caspan)
        init_activite_state(s.type, *noplan, s.psi0, s.teta0, s.psi1, s.teta1);
    return 0;
}

int ecrit_plan_usinage(int* iplan, int couche, int pplan, int modf, const char* nomp, int* noelt)
{
    // A number held by no plane element, as for every other plane.
    const int numero = num_plan_libre();
    // No element is taken from the base when no plane number is free.
    const int n = numero > 0 ? aj_bdd_elt() : 0;
    if (n <= 0) {
        *noelt = MAXELT_gen;
        return PLA_ERR_PLEIN;
    }
    *noelt = n;
    // *noelt is already set, so after this error the caller can still remove the unfinished
    // element.
    if (!cre_his(n) || !all_ent_his(3, n) || !all_dou_his(6, n) || !all_pnt_his(1, n) || !all_mod_his(1, n))
        return PLA_ERR_HISTORIQUE;
    e_ent_his(0, CODE_USINAGE, n);
    e_ent_his(1, CODE_USINAGE, n);
    e_ent_his(2, 0, n);
    e_pnt_his(0, pplan > 0 && pplan < MAXELT_gen ? pplan : MAXELT_gen, n);
    e_mod_his(0, modf, n);
    *iplan = numero;
    e_plan(numero, n);
    e_snom(nomp ? nomp : "", n);
    e_type(10, n);
    e_couche(couche, n);
    return ecrit_groupe_axes(numero, couche, nomp ? nomp : "");
}

int exec_planusinage(int, int ind)
{
    if (!tes_his(ind))
        return PLA_ERR_SANS_HIS;
    const int ref = reference_usinage(ind);
    int sel = 0;
    l_mod_his(0, &sel, ind);
    // Only the first nine values are replaced by the solution; the last five stay as read from the
    // reference.
    double fr[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    int32_t n = 14;
    if (ref > 0 && !fin_elt(ref))
        l_tabfca(1, &n, fr, ref);
    SOLUTIONS s;
    if (const int r = calcule(ref, sel, s)) {
        // A later run that succeeds calls e_exis and so reverses this mark.
        a_exis(ind);
        return r;
    }
    e_exis(ind);
    // Both within the limits without a choice: the first.
    const bool second = s.type == 2;
    memcpy(fr, second ? s.mat1 : s.mat0, 9 * sizeof(double));
    // The chosen pair comes first and the other one after it: type 2 stores psi1, teta1, 0, psi0,
    // teta0, 0.
    const double reels[6] = {second ? s.psi1 : s.psi0, second ? s.teta1 : s.teta0, 0,
                             second ? s.psi0 : s.psi1, second ? s.teta0 : s.teta1, 0};
    for (int i = 0; i < 6; ++i)
        e_dou_his(i, reels[i], ind);
    e_tabfca(1, 14, fr, ind);
    maj_pla();
    // Takes the up to four elements that follow the plane, stopping at the end of the base.
    for (int e = ind + 1; e <= ind + 4 && !fin_elt(e); ++e)
        if (valid_elt(e))
            traitebdddra(e);
    return 0;
}

// The return value speaks for the dialogue (0, ANNULE or an interrupting code) and *ier for
// errors, so a failed calculation returns 0 with *ier set.
int determine_planusinage_commun(int caspan, int* noplan, int* ier)
{
    // Must be read first, since trouve_planusinage overwrites *noplan.
    const int irefpla = lire_pos_pla(*noplan);
    int nouveau = 0;
    *ier = trouve_planusinage(caspan, irefpla, 0, &nouveau, &typang_planusinage, noplan);
    if (*ier != 0)
        return 0;
    if (nouveau == 0) {
        if (caspan)
            trace_plan(bstate[BS_TRACE_PLAN], ordfen[1], *noplan, 10, 1.0, 1.0);
        return 0;
    }
    char nom[LONG_SSTATE] = "";
    for (;;) {
        moni_nom_plan(6, nom);
        if (!caspan)
            break;
        int f = 0, rep = 0;
        // Going back asks for the name again. Answer 2 cancels, and as nothing is written yet
        // there is nothing to remove.
        const int r = question_panel(322, 1093, 0, &f, &rep);
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        if (rep == 2)
            return ANNULE;
        break;
    }
    int iplan = lit_max_pla(), elt = MAXELT_gen;
    // The two bits make the stored choice: 1 for the first solution, 2 for the second.
    int code = ecrit_plan_usinage(&iplan, istate[IS_COUCHE], irefpla, bstate[BS_PLAN_USINAGE_BIT1] + 2 * bstate[BS_PLAN_USINAGE_BIT2], nom, &elt);
    if (code == 0)
        code = exec_planusinage(322, elt);
    if (code != 0) {
        // elt is still MAXELT_gen when no element could be taken, and then nothing is removed.
        if (elt > 0 && elt < MAXELT_gen)
            supprime_crees_geo(elt);
        *ier = code;
        return 0;
    }
    *noplan = iplan;
    maj_tab_pla();
    prep_dmoins(322, 150, 0, elt);
    if (caspan) {
        // The new plane becomes the active one only when planes are traced.
        if (bstate[BS_TRACE_PLAN])
            istate[IS_PLAN_ACTIF] = iplan;
        trace_plan(bstate[BS_TRACE_PLAN], ordfen[1], iplan, 10, 1.0, 1.0);
    }
    return 0;
}

int determine_planusinage(int nofo, int)
{
    if (qk_type_mac() == 0) {
        dispe(420, 0, 0);
        return 0;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 0, ier = 0;
    for (;;) {
        int noplan = istate[IS_PLAN_ACTIF], f = 0, clavier = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {0};
        PARAM_MIRE_REDUIT mire{};
        r = entidvn(228, 0, &mire, &f, &x, &y, val, &clavier);
        if (r == RETOUR)
            continue;
        if (r != 0)
            break;
        if (clavier == 1) {
            const int n = int(val[0]);
            // A number that names no plane keeps the current one.
            if (n > 0 && n < MAXPLA_gen && lire_pos_pla(n) > 0)
                noplan = n;
        } else if (f > 0 && f < NB_FENETRES_STATE) {
            int type = 0, e = -1, ext = 0;
            // A pick that finds an element takes that element's plane, any other pick the plane of
            // the window.
            noplan = search_3d_c(0, x, y, 69, 4, f, &type, &e, &ext) && e >= 0 ? l_plan(e) : np[f];
        }
        r = determine_planusinage_commun(1, &noplan, &ier);
        if (r == RETOUR)
            continue;
        if (r == 0)
            r = nofo;
        break;
    }
    affiche_erreur_geo(ier);
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int planusinage_modif(int, int) { return 0; }

int affecte_state_plan_usinage(int ind)
{
    const int r = affecte_state_generales(ind);
    if (r == 0 || !tes_his(ind))
        return r;
    const int pplan = reference_usinage(ind);
    istate[IS_PLAN_REFERENCE] = pplan > 0 ? l_plan(pplan) : 1;
    SOLUTIONS s;
    // Calculated with 0 instead of the stored choice, so that the type tells which solutions fit
    // and the panel can offer both.
    calcule(pplan, 0, s);
    typang_planusinage = s.type;
    int modf = 0;
    l_mod_his(0, &modf, ind);
    // The reverse of reinjecte_state_plan_usinage: 1 gives bits 1 and 0, 2 gives 0 and 1.
    bstate[BS_PLAN_USINAGE_BIT1] = modf % 2;
    bstate[BS_PLAN_USINAGE_BIT2] = modf / 2;
    init_activite_state(typang_planusinage, istate[IS_PLAN_REFERENCE], s.psi0, s.teta0, s.psi1, s.teta1);
    return r;
}

int reinjecte_state_plan_usinage(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    // Only the choice is stored; the angles and matrix change when exec_planusinage next runs on
    // the element.
    if (r != 0 && tes_his(ind))
        e_mod_his(0, bstate[BS_PLAN_USINAGE_BIT1] + 2 * bstate[BS_PLAN_USINAGE_BIT2], ind);
    return r;
}
