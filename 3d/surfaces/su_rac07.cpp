// Joint-plane command of one surface: the dialogue of the surface and the direction, the curve
// element with its history record, and the executor that marches every Bezier piece and fits one
// curve per chained trace.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "su_cmd_int.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

// Turns a surface and a direction into joint-plane curve elements. The command loops over numbered
// steps that fill one shared dialogue state, writes the choices into the history record of a new
// curve element, then runs the executor on that element. The executor takes its input from the
// record alone: it rebuilds the direction, traces every patch of the surface, chains the traces
// and stores one chain per element. Error codes travel back up to the command, which deletes the
// elements of a failed run.
constexpr int PLANJOINT = 20260, PLANJOINT_LIMITE = 20261, HISTOIRE_PLANJOINT = 20218;

bool direction_valable(const double* d)
{
    // The finite tests come first because an infinite component gives an infinite length, which
    // would pass the comparison with tolC.
    return std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2]) &&
           std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) >= tolC;
}

// Shared by the steps: pas.etape selects the next one, and ref stays -1 when the direction does
// not come from an element.
struct Dialogue {
    SU_PAS pas;
    int fen = 0, plan = -1, surf = -1;
    double d[3] = {0, 0, 0};
    int ref = -1, mode = 0;
};

// Returning 0 without advancing the step makes the command's loop ask again, as for an element
// that is not a surface; a non-zero result ends the dialogue.
int etape_surface(Dialogue& g, CREATION_BOITE& box)
{
    const int r = moni_manip(&box);
    if (r == RETOUR) return 0;
    if (r != 0) return r;
    const int e = box.icas;
    // The range is tested before valid_elt and l_type receive the number.
    if (e <= 0 || e >= MAXELT_gen || !valid_elt(e) || !type_carreau(l_type(e))) return 0;
    g.surf = e;
    if (box.f1 > 0) g.fen = box.f1;
    // The flag is put back after memorise_annule_etat_a_t, so that ecr_eff_bit_mani runs with the
    // value it had before that call.
    const int garde = bstate[BS_CARREAU];
    memorise_annule_etat_a_t();
    bstate[BS_CARREAU] = garde;
    ecr_eff_bit_mani(1, &box);
    recupere_etat_a_t();
    g.pas.suit(2);
    return 0;
}

// The direction typed or taken from an element; a null, infinite or undefined one is refused.
int etape_direction(Dialogue& g)
{
    int genre = 0, ref = -1, mode = 0;
    double v[3] = {0, 0, 0};
    const int r = moniteur_vecteur(69, 4, 66, 2, MAXELT_gen, l_plan(g.surf), &genre, &ref, &mode, v);
    if (r == RETOUR) {
        sup_elts_manipes(g.fen, 0);
        g.pas.recule();
        return 0;
    }
    if (r != 0) return r;
    // The step does not change on a refused vector, so the same question comes back.
    if (!direction_valable(v)) {
        dispe(317, 0, 1);
        return 0;
    }
    std::copy(v, v + 3, g.d);
    g.ref = ref, g.mode = mode;
    // No case of the command's switch has the number 99: its default branch fetches the window's
    // plane and sets the step to 0, which ends the loop.
    g.pas.suit(99);
    return 0;
}

// Every element from e to the end of its result chain.
std::vector<int> resultats(int e)
{
    std::vector<int> r;
    // The size test bounds the walk even if the links form a loop.
    for (int k = e; k >= 0 && k < MAXELT_gen && (int)r.size() < MAXELT_gen; k = su_suivant_resultat(k))
        r.push_back(k);
    return r;
}

}  // namespace

int cree_surf_planjoint(int code, int)
{
    if (code != PLANJOINT && code != PLANJOINT_LIMITE) return 0;
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Dialogue g;
    CREATION_BOITE box;
    init_moni_manip(&box);
    box.nomes1 = 721, box.mask = 3, box.flag_box = 3;
    int statut = 0;
    while (statut == 0 && g.pas.etape != 0) {
        switch (g.pas.etape) {
        case 1: statut = etape_surface(g, box); break;
        case 2: statut = etape_direction(g); break;
        default:
            caracteristiques_plan_fenetre(&g.fen, &g.plan);
            g.pas.etape = 0;
            break;
        }
    }
    if (statut == 0) {
        // Until the joint-plane curves can limit a surface, 20261 keeps the surface whole and
        // makes no copies: both variants make only the curves.
        int e = MAXELT_gen;
        int r = ecrit_surf_planjoint(code, g.surf, 0, rstate[RS_TOLERANCE_COURBE], istate[IS_NB_COURBES], istate[IS_DEGRE_LISSAGE], istate[IS_COUCHE], istate[IS_MATERIAU],
                                     istate[IS_COULEUR], istate[IS_TRAIT], g.d, g.ref, g.mode, g.plan, rstate[RS_FLECHE_LISSAGE], &e);
        if (r == 0) {
            dispm(134, 0);
            brkkbd();
            r = exec_surf_planjoint(code, e);
        }
        // The chain is collected before any deletion, since each link is read from the element
        // before it. If the record could not be written, e is still MAXELT_gen and the list is
        // empty.
        const std::vector<int> nouveaux = e > 0 && e < MAXELT_gen ? resultats(e) : std::vector<int>{};
        if (r == 0) {
            prep_dmoins(code, 150, g.fen, e);
            for (int n : nouveaux) pleltgeo_c(g.fen, n, 0, 0);
        } else {
            for (int n : nouveaux) sup_bdd_elt(n);
            su_montre_erreur(r);
        }
        // Once creation has been tried the command returns its own code, whether it succeeded or
        // not; only a cancelled dialogue is turned into 0.
        statut = code;
    }
    sup_elts_manipes(g.fen, 0);
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

int ecrit_surf_planjoint(int code, int surf, int mode, double etat16, int nb, int etat29, int couche, int niveau,
                         int couleur, int trait, const double* d, int ref, int mref, int plan, double tol, int* elt)
{
    *elt = MAXELT_gen;
    TRIPLET t;
    init_triplet(&t);
    t.p0 = surf, t.m0 = mode;
    // MAXELT_gen stands for no reference. With ref = -1 it is what gets stored, and the executor
    // then fails its test t.p1 < MAXELT_gen and uses the components in t.pt.
    t.p1 = ref >= 0 && ref < MAXELT_gen ? ref : MAXELT_gen;
    t.m1 = mref;
    for (int k = 0; k < 3; k++) t.pt[k] = d[k];
    int n = MAXELT_gen;
    if (int r = su_element_courbe(code, HISTOIRE_PLANJOINT, etat29, t, 0, &n)) return r;
    e_dou_his(0, etat16, n);
    e_dou_his(10, tol, n);
    su_attributs_courbe(n, 102, trait, couche, niveau, couleur, plan);
    su_courbe_vide(n, nb);
    *elt = n;
    return 0;
}

// Success with *nb = 0 means that no curve was found. The caller releases chaines with *nt, the
// number of traces before chaining, and not with *nb.
int su_planjoint_surface(int plan, int surf, int support, double* d, double tol, int* nb, t_intersur*** chaines,
                         int* nt)
{
    *nb = 0, *chaines = nullptr, *nt = 0;
    int special = 0;
    // Refused before any march: along the axis of a cylinder, for instance, N . d is zero
    // everywhere and there is no curve to follow.
    if (gestion_cas_particulier_planjoint(plan, surf, d, &special) != 0 && special != 0) return 317;
    CARREAU c;
    CARREAU** liste = nullptr;
    int nu = 0, nv = 0, flag = 0;
    if (int r = affecte_surface_reference(plan, support, &nu, &nv, &c, &flag, &liste)) {
        if (liste) desalloue_structure_lisscar(liste, nu, nv);
        return r;
    }
    int** nbc = nullptr;
    int*** nbp = nullptr;
    double ****pts = nullptr, ****tgt = nullptr, ****uv = nullptr;
    if (alloue_surface_reference_joint(&nbc, &nbp, &pts, &tgt, &uv, nu, nv) != 0) {
        desalloue_structure_lisscar(liste, nu, nv);
        return 6;
    }
    // A piece whose march fails has built nothing and adds no branch; any such piece fails the
    // surface, whichever it was.
    int total = 0;
    bool echec = false;
    // The loop goes on after a failed patch, so that every count is set when the release below
    // runs over the whole grid. Rows follow v and columns u.
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++) {
            nbc[i][j] = 0;
            if (planjoint(d, liste[i][j], &nbc[i][j], &nbp[i][j], &pts[i][j], &tgt[i][j], &uv[i][j]) != 0) {
                nbc[i][j] = 0;
                echec = true;
            }
            total += nbc[i][j];
        }
    int r = echec ? -1 : 0;
    if (r == 0 && total > 0) {
        t_intersur** traces = nullptr;
        int n = 0;
        // This call takes nv before nu, the reverse of the allocation and release calls.
        r = affecte_structure_joint(plan, 0, 0, total, &n, 0, c, nv, nu, nbc, nbp, pts, tgt, uv, &traces);
        // Chaining works with half the tolerance and storage with all of it: for tol = 0.02, 0.01
        // here and 0.02 in su_stocke_trace.
        if (r == 0) r = reajuste_resultat(0, 0, tol / 2, n, traces, nb, chaines);
        if (traces) desalloue_structure_complete(traces, n, 0);
        if (r == 0) *nt = n;
    }
    // The patch list is handed over with the result arrays, so it needs no release of its own on
    // this path.
    desalloue_surface_reference_joint(0, nbc, nbp, pts, tgt, uv, nu, nv, liste);
    return r;
}

int exec_surf_planjoint(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int plan = 0, code = 0, nb = 0, nt = 1;
    double tol = 0;
    su_debut_courbes(elt, &plan, &code, &nb, &tol);
    l_ent_his(2, &nt, elt);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, elt);
    const int surf = std::abs(t.p0);
    // Refusals after the record has been read pass through here, so that a_exis is called on the
    // element before the code goes back.
    auto refuse = [&](int r) {
        a_exis(elt);
        return r;
    };
    if (surf >= MAXELT_gen) return refuse(158);
    // The two references of the second triplet are only checked for range; the traces do not
    // depend on them.
    if (code == PLANJOINT_LIMITE && nt >= 2) {
        TRIPLET c;
        init_triplet(&c);
        l_tri_his(1, &c, elt);
        if (std::abs(c.p0) >= MAXELT_gen || std::abs(c.p1) >= MAXELT_gen) return refuse(158);
    }
    double d[3] = {t.pt[0], t.pt[1], t.pt[2]};
    // A referenced element is evaluated again at each run, so the direction follows it; the stored
    // components serve only without a reference.
    if (t.p1 >= 0 && t.p1 < MAXELT_gen) {
        double pt[3];
        if (int r = calcul_vecteur(t.p1, t.m1, plan, d, pt)) return refuse(r);
    }
    // Checked again although the dialogue did so, because the vector may just have been recomputed
    // from its element.
    if (!direction_valable(d)) return refuse(317);
    int nc = 0, ntr = 0;
    t_intersur** chaines = nullptr;
    int r = su_planjoint_surface(plan, surf, surf, d, tol, &nc, &chaines, &ntr);
    // An empty result counts as a failure here, with its own code.
    if (r == 0 && nc == 0) r = 100;
    int* elts = nullptr;
    if (r == 0) r = alloue_tableaux_elts(0, plan, elt, &elts, nc);
    for (int i = 0; i < nc && r == 0; i++) r = su_stocke_trace(chaines[i], tol, nb, elts[i]);
    desalloue_tableaux_elts(elts, nc);
    if (chaines) desalloue_structure_complete(chaines, ntr, 0);
    return r ? refuse(r) : 0;
}
