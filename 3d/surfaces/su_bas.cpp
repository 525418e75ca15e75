// Base surfaces (sphere, cylinder, cone, torus): the dialogue of a centre and two values, the
// element and history record it writes, and the executor that rebuilds the one analytic patch
// from that record.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ba_sta.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "su_cmd_int.h"

namespace {

// This value goes into entity 1 of the history through su_historique, while the surface code
// itself goes into entity 0, which exec_surf_base reads back.
constexpr int HISTOIRE_BASE = 20205;
constexpr int SPHERE = 20225, TORE = 20228;

// A typed value the dialogue takes: finite and at least tolC.
bool valeur_admise(double v) { return std::isfinite(v) && v >= tolC; }

// State of one dialogue, run by the loop in surf_base_moni: step 1 takes the centre, 2 the first
// value, 3 the second, 99 falls to the default case and reads the plane, and 0 ends the loop. The
// stack holds the steps already left, so a sphere that jumped from 2 to 99 has no step 3 to go
// back to.
struct Moniteur {
    Moniteur(int c, int e) : code(c), element(e) {}
    int code, element;
    int etape = 1;
    std::vector<int> pile;
    int fen = 0, plan = -1;
    TRIPLET centre{};
    double v1 = 0, v2 = 0;

    void suivante(int prochaine)
    {
        pile.push_back(etape);
        etape = prochaine;
    }
    // With an empty stack the step stays as it is, so going back from the centre asks for the
    // centre again.
    void recule()
    {
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
};

// One input of a value into *v; the status, 0 also when it was refused (*pris false).
int entre_valeur(Moniteur& m, int message, double* v, bool* pris)
{
    PARAM_MIRE mire{};
    init_param_mire(&mire);
    mire.t = 0;
    int fen = 0;
    double lu = 0;
    const int r = entreevn(message, 4, &mire, &fen, &lu);
    *pris = false;
    // Going back returns 0 with *pris false: the caller stores nothing and the loop runs the step
    // that was just popped.
    if (r == RETOUR) {
        m.recule();
        return 0;
    }
    if (r != 0) return r;
    // A window found here is kept only while none is known; the centre step, in contrast, replaces
    // it.
    if (fen > 0 && m.fen == 0) m.fen = fen;
    *v = lu;
    *pris = true;
    return 0;
}

int etape_centre(Moniteur& m)
{
    PARAM_MIRE mire{};
    init_param_mire(&mire);
    mire.t = 0;
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    // The mask is removed right after the input, before the status is looked at, so that no return
    // path leaves it set.
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    const int r = entreedvnm(81, 4, &mire, &fen, &x, &y, vals, &nv);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        m.recule();
        return 0;
    }
    if (r != 0) return r;
    for (int i = 0; i < nv; i++)
        if (!std::isfinite(vals[i])) return 0;
    init_triplet(&m.centre);
    int lu = 0, typdef = 0, nbelt = 0;
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0;
    if (!point_commun(bstate[BS_ATTACHE], fen, m.element, x, y, nv, vals, m.centre.pt, &lu, &m.plan, &p0, &m0, &p1, &m1,
                      &typdef, &nbelt) ||
        !lu)
        return 0;
    // A negative p0 or p1, the value both start with, is recorded as MAXELT_gen.
    m.centre.p0 = p0 < 0 ? MAXELT_gen : p0;
    m.centre.p1 = p1 < 0 ? MAXELT_gen : p1;
    m.centre.m0 = m0;
    m.centre.m1 = m1;
    if (fen > 0) m.fen = fen;
    m.suivante(2);
    return 0;
}

// The prompt number follows from the code: 20225 gives 82, 20228 gives 85. A refused value returns
// 0 without changing the step, so it is asked for again.
int etape_premiere(Moniteur& m)
{
    bool pris = false;
    double v = 0;
    const int r = entre_valeur(m, m.code - 20143, &v, &pris);
    if (r != 0 || !pris) return r;
    if (!valeur_admise(v)) return 0;
    // The second value is set too, because a sphere skips step 3 and exec_surf_simple still
    // requires r2 of at least tolC for it.
    m.v1 = m.v2 = v;
    m.suivante(m.code == SPHERE ? 99 : 3);
    return 0;
}

int etape_seconde(Moniteur& m)
{
    bool pris = false;
    double v = 0;
    const int r = entre_valeur(m, m.code - 20140, &v, &pris);
    if (r != 0 || !pris) return r;
    // A height is taken either way, but not below tolC in size.
    if (!std::isfinite(v) || std::fabs(v) < tolC) return 0;
    // A torus needs a positive second value that is smaller than the first by at least tolC: 10
    // and 4 pass, 4 and 4 bring up message 42 and the step is repeated.
    if (m.code == TORE) {
        if (v < tolC) return 0;
        if (m.v1 < v + tolC) {
            dispe(42, 0, 0);
            return 0;
        }
    }
    m.v2 = v;
    m.suivante(99);
    return 0;
}

void etape_plan(Moniteur& m)
{
    caracteristiques_plan_fenetre(&m.fen, &m.plan);
    m.etape = 0;
}

// MAXELT_gen as elt means a new element; another number is rewritten in place. The result is the
// code on success and 0 after a cancel or a failed build, whose message su_acheve has already
// shown; other input statuses are passed on.
int surf_base_moni(int code, int elt)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Moniteur m(code, elt);
    int statut = 0;
    while (statut == 0 && m.etape != 0) {
        switch (m.etape) {
        case 1: statut = etape_centre(m); break;
        case 2: statut = etape_premiere(m); break;
        case 3: statut = etape_seconde(m); break;
        default: etape_plan(m); break;
        }
    }
    if (statut == 0) {
        const bool nouveau = elt == MAXELT_gen;
        if (!nouveau) {
            // The existing element is drawn in mode -4 before ecrit_surf_base drops its history
            // and rewrites its header; the mode must be back at 0 before su_acheve draws the new
            // shape.
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(m.fen, elt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        int e = elt;
        int r = ecrit_surf_base(nouveau, code, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], istate[IS_NBV_SURFACES],
                                istate[IS_NBU_SURFACES], m.plan, m.centre, m.v1, m.v2, &e);
        if (r == 0) r = exec_surf_base(code, e);
        statut = su_acheve(code, nouveau, true, false, m.fen, e, r) == 0 ? code : 0;
    }
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

}  // namespace

void su_montre_erreur(int code)
{
    if (code > 0)
        dispe(code, 0, 0);
    else if (code < 0)
        xerreur(code);
}

// Takes over the patch list and releases it at the end, so callers must not use it afterwards. It
// is indexed [v][u], with nv rows of nu patches.
void su_remplace_carreaux(int elt, int nu, int nv, CARREAU** patches, int cas, int rat)
{
    SURF s;
    init_surface(&s);
    // The header is read before sup_sur deletes the surface, so nb, nbu and nbv set by
    // su_attributs survive a rebuild.
    l_struct_surface(&s, elt);
    sup_sur(elt);
    cre_sur(elt);
    s.nbcu = nu, s.nbcv = nv;
    s.rat = rat;
    s.cas = cas;
    e_struct_surface(&s, elt);
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++) e_carreau_surface(&patches[i][j], i, j, elt);
    desalloue_liste_carreau_surface(nu, nv, patches);
}

// Closes a command and returns r unchanged. On failure a new element is deleted, but one that
// already existed is kept; MAXELT_gen is left alone because it is what su_element sets when it got
// no number.
int su_acheve(int code, bool nouveau, bool undo, bool dissout, int fen, int e, int r)
{
    if (r == 0) {
        if (dissout && bstate[BS_SUPPRO]) a_profil();
        if (nouveau && undo) prep_dmoins(code, 150, fen, e);
        pleltgeo_c(fen, e, 0, 0);
    } else {
        if (nouveau && e > 0 && e != MAXELT_gen) sup_bdd_elt(e);
        su_montre_erreur(r);
    }
    return r;
}

// An existing element keeps its number and loses its history, which su_historique then creates
// afresh.
int su_element(int nouveau, int* elt)
{
    if (!nouveau) {
        sup_his(*elt);
        return 0;
    }
    const int n = aj_bdd_elt();
    if (n <= 0 || n >= MAXELT_gen) {
        *elt = MAXELT_gen;
        return 6;
    }
    *elt = n;
    return 0;
}

// Entities 0 to 2 are filled here, so nent must be at least 3; the remaining slots are the
// caller's to write. If an allocation fails, *elt already holds the number, which lets su_acheve
// delete a new element.
int su_historique(int nouveau, int* elt, int code, int histoire, int nent, int ntri, int ndou, int npnt, int nmod)
{
    if (const int r = su_element(nouveau, elt)) return r;
    const int e = *elt;
    if (!cre_his(e) || !all_ent_his(nent, e) || !all_tri_his(ntri, e) || !all_dou_his(ndou, e) ||
        (npnt && !all_pnt_his(npnt, e)) || (nmod && !all_mod_his(nmod, e)))
        return 6;
    e_ent_his(0, code, e);
    e_ent_his(1, histoire, e);
    e_ent_his(2, ntri, e);
    return 0;
}

// The patches are consumed either way: freed on an error, handed to su_stocke otherwise. The kind
// is type - 109, so type 120 gives kind 11.
int su_termine(int elt, int r, CARREAU** patches, int nu, int nv, int type, int rat, const double* boite)
{
    if (r) {
        if (patches) libere_liste_carreau(patches, nu, nv);
        a_exis(elt);
        return r;
    }
    su_stocke(elt, nu, nv, patches, type, type - 109, rat, boite);
    return 0;
}

// Returns 0 when the history exists and 119 when it does not, so an executor can stop before
// reading from it.
int su_sans_historique(int elt)
{
    if (tes_his(elt)) return 0;
    if (valid_elt(elt)) a_exis(elt);
    return 119;
}

void su_attributs(int e, int type, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv, int plan)
{
    // The database keeps no empty grid: the header announces the one patch to come.
    cre_sur(e);
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1;
    s.nb = nb, s.nbu = nbu, s.nbv = nbv;
    e_struct_surface(&s, e);
    e_type(type, e);
    e_trait(trait, e);
    e_ngda(niveau, e);
    e_couche(couche, e);
    e_color(couleur, e);
    e_plan(plan, e);
}

// The box holds the three minima, then the three maxima. traitebdddra comes last, once patches,
// type and box are in place.
void su_stocke(int elt, int nu, int nv, CARREAU** patches, int type, int cas, int rat, const double* boite)
{
    su_remplace_carreaux(elt, nu, nv, patches, cas, rat);
    e_type(type, elt);
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
    traitebdddra(elt);
}

int cree_surf_base(int code, int)
{
    // 20229 names no surface: it builds nothing, like a code without a construction.
    if (code < 20225 || code > 20228) return 0;
    return surf_base_moni(code, MAXELT_gen);
}

int surf_base_modif(int code, int elt)
{
    if (code < 20225 || code > 20228) return 0;
    return surf_base_moni(code, elt);
}

// The two values are stored as typed, and exec_surf_base does the halving. The type is code -
// 20105, so 20225 to 20228 become 120 to 123.
int ecrit_surf_base(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv,
                    int plan, TRIPLET centre, double v1, double v2, int* elt)
{
    if (const int r = su_historique(nouveau, elt, code, HISTOIRE_BASE, 3, 1, 2)) return r;
    const int n = *elt;
    e_tri_his(0, centre, n);
    e_dou_his(0, v1, n);
    e_dou_his(1, v2, n);
    su_attributs(n, code - 20105, trait, couche, niveau, couleur, nb, nbu, nbv, plan);
    return 0;
}

// The patch keeps the pointer to the poles rather than a copy. On 83 the poles still belong to the
// caller, which must free them.
int ecrit_carreau_simple(int cas, int plan, double* poles, CARREAU*** patches, double* mini, double* maxi)
{
    CARREAU c;
    init_carreau(&c);
    c.nplan = plan;
    c.cas = cas;
    c.nbpu = 3;
    c.nbpv = 1;
    c.adrpts = poles;
    std::memcpy(c.mincar, mini, sizeof c.mincar);
    std::memcpy(c.maxcar, maxi, sizeof c.maxcar);
    if (!alloue_liste_carreau_surface(1, 1, patches)) return 83;
    (*patches)[0][0] = c;
    return 0;
}

int exec_surf_simple(int cas, int plan, const double* centre, double r1, double r2, CARREAU*** patches, double* mini,
                     double* maxi)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(r1 >= tolC) || !std::isfinite(r1) || !std::isfinite(r2)) return 243;
    if ((cas == 12 || cas == 13) && !(std::fabs(r2) >= tolC)) return 243;
    if (cas == 14 && (!(r2 >= tolC) || r1 < r2)) return 243;
    if (cas == 11 && !(r2 >= tolC)) return 243;
    double* p = nullptr;
    if (!alloue_adpts_car(3, 1, 0, &p)) return 83;
    for (int i = 0; i < 3; i++) std::memcpy(p + 3 * i, centre, 3 * sizeof(double));
    // The three poles start as copies of the centre; the second then moves by r2 in y and the
    // third by r1 in x. Centre (0, 0, 0) with r1 = 5 and r2 = 2 gives (0, 0, 0), (0, 2, 0), (5, 0,
    // 0).
    p[4] += r2;
    p[6] += r1;
    const double* c = centre;
    switch (cas) {
    case 11:
        for (int k = 0; k < 3; k++) mini[k] = c[k] - r1, maxi[k] = c[k] + r1;
        break;
    case 12:
    case 13:
        for (int k = 0; k < 2; k++) mini[k] = c[k] - r1, maxi[k] = c[k] + r1;
        // A negative height runs below the centre: the box stays ordered.
        mini[2] = std::min(c[2], c[2] + r2), maxi[2] = std::max(c[2], c[2] + r2);
        break;
    default:
        // The torus reaches r1 + r2 sideways and r2 up and down: radii 10 and 3 give 13 and 3.
        for (int k = 0; k < 2; k++) mini[k] = c[k] - r1 - r2, maxi[k] = c[k] + r1 + r2;
        mini[2] = c[2] - r2, maxi[2] = c[2] + r2;
        break;
    }
    const int r = ecrit_carreau_simple(cas, plan, p, patches, mini, maxi);
    if (r != 0) desalloue_adpts_car(3, 1, 0, p);
    return r;
}

int exec_surf_base(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0;
    l_ent_his(0, &code, elt);
    // The kind comes from the recorded code, not from the unnamed argument: 20225 gives 11 and
    // 20228 gives 14.
    const int cas = code - 20214;
    double r1 = 0, r2 = 0;
    l_dou_his(0, &r1, elt);
    l_dou_his(1, &r2, elt);
    // Diameters become radii, but the height of kinds 12 and 13 is left whole: 10 and -4 give a
    // radius of 5 and a box from 4 below the centre up to it.
    r1 /= 2;
    if (cas == 11 || cas == 14) r2 /= 2;
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, elt);
    double c[3] = {};
    int r = cas >= 11 && cas <= 14 ? point_triplet(1, 0, l_plan(elt), t, c) : 243;
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    CARREAU** patches = nullptr;
    if (r == 0) r = exec_surf_simple(cas, l_plan(elt), c, r1, r2, &patches, boite, boite + 3);
    if (r == 0) {
        su_stocke(elt, 1, 1, patches, l_type(elt), cas, 0, boite);
    } else {
        a_exis(elt);
    }
    return r;
}
