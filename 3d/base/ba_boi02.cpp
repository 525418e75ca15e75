// Selection box: the dialogue that picks one element, all elements or a box, the marking of the
// caught elements with their profiles, chains, groups and openings, and the clearing services.
#include "ba_boi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_fil.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_boi.h"
#include "ge_rch.h"
#include "gr_uti.h"

namespace {

constexpr int MASQUES[5] = {69, 1, 23, 97, 72};

int masque_picker(int mask)
{
    if (mask < 0 || mask > 4) {
        agt_error(-11600);
        return MASQUES[0];
    }
    return MASQUES[mask];
}

bool ordonnable(int t) { return t == 1 || t == 6 || t == 66; }

void trace(int elt, int fen, int mode)
{
    bufi[0] = fen;
    bufi[1] = mode;
    agt_trace_elt(elt);
}

// Erasing drawing with istate item 1 at -4 for the call.
void efface(int elt, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    trace(elt, fen, -4);
    istate[IS_MODE_TRACE] = mode;
}

// The view of a plane, -1 when the reference view cannot be read.
int vue_de(int plan)
{
    int v = -1;
    reference_vue(bstate[BS_OUI_3D], plan, &v);
    return v;
}

void enleve_ordre(int elt)
{
    const int p = test_ordre(elt);
    if (p != MAXELT_gen && p >= 0) sup_ordre(p);
}

void ajoute_ordre(int elt)
{
    if (test_ordre(elt) == MAXELT_gen) ecrit_ordre(lit_maxordre(), elt);
}

void demarque(int elt, int fen)
{
    if (ordonnable(l_type(elt))) enleve_ordre(elt);
    efface(elt, fen);
    a_manip(elt);
    trace(elt, fen, istate[IS_MODE_TRACE]);
}

void marque(int elt, int fen)
{
    if (ordonnable(l_type(elt))) ajoute_ordre(elt);
    e_manip(elt);
    trace(elt, fen, istate[IS_MODE_TRACE]);
}

void marque_supprime(int elt, int fen)
{
    if (istate[IS_ELEMENT_SUITE] == elt) istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    e_manip(elt);
    efface(elt, fen);
    sup_bdd_elt(elt);
}

// The display switches that the drawing of a mark must not follow.
class SansAffichage {
public:
    explicit SansAffichage(bool actif) : actif_(actif)
    {
        if (!actif_) return;
        std::swap(b27_, bstate[BS_TRACE_COMPOSITES]);
        std::swap(b332_, bstate[BS_TRIHUI]);
        std::swap(b333_, bstate[BS_TRISYM]);
    }
    ~SansAffichage()
    {
        if (!actif_) return;
        bstate[BS_TRACE_COMPOSITES] = b27_, bstate[BS_TRIHUI] = b332_, bstate[BS_TRISYM] = b333_;
    }

private:
    bool actif_;
    int b27_ = 0, b332_ = 0, b333_ = 0;
};

void traite_si_nouveau(int elt, int fen, int iacti)
{
    if (elt < 0 || elt >= MAXELT_gen || !valid_elt(elt)) return;
    if (test_pas_deja_eff_bit_mani(elt)) traite_elts_manipes(elt, fen, iacti);
}

// Along one neighbour relation, up to "none"; stops when the walk comes back round.
template <class Voisin>
void parcourt(int depart, int fen, int iacti, Voisin voisin)
{
    int n = depart;
    for (int pas = 0; pas <= pos_fin_elt_gen + 1; ++pas) {
        const int v = voisin(n);
        if (v == 0 || v == MAXELT_gen || std::abs(v) >= MAXELT_gen) return;
        n = std::abs(v);
        if (n == depart) return;
        traite_si_nouveau(n, fen, iacti);
    }
}

// The points of an element for the box test: a block gives the corners of its materials.
int points_de(int elt, double* p, int capacite)
{
    int32_t nb = capacite;
    if (!l_tabfca(3, &nb, p, elt)) return 0;
    return nb;
}

bool dans_cercle_diametre(int elt, double diam)
{
    double c[9];
    const int t = l_type(elt);
    if (t == 6) {
        int32_t nb = 3;
        if (!l_tabfca(3, &nb, c, elt) || nb < 3) return false;
    } else if (t == 66) {
        if (tes_tri_his(elt) < 3) return false;
        for (int i = 0; i < 3; ++i) {
            TRIPLET tr;
            l_tri_his(i, &tr, elt);
            std::memcpy(c + 3 * i, tr.pt, sizeof tr.pt);
        }
        double m[9];
        if (!affecte_centre_cercle_3d(c, m)) return false;
    } else {
        return false;
    }
    const double d = 2 * std::hypot(c[0] - c[6], c[1] - c[7]);
    return std::fabs(d - diam) <= tolC;
}

bool dans_boite(const CREATION_BOITE* b, int elt, const double* cadre)
{
    if (b->f1 <= 0) return false;
    double p[3 * 64];
    const int nb = points_de(elt, p, 64);
    if (nb <= 0) return false;
    const int plan = l_plan(elt);
    int err = 0, r;
    if (b->flag_box != 0)
        r = validite_projection(b->npl, plan, &err);
    else
        r = validite_projection_fen_forcee(ma[b->f1], b->npl, plan, &err);
    if (err != 0) return false;
    if (r == 1) proj_3d(nb, p);
    const int t = l_type(elt);
    int alt = b->box.eta.trialt;
    if (b->flag_box == 0) alt = 0;
    if (r == 1 || (bstate[BS_OUI_3D] && b->box.eta.trialt)) {
        double pmi[3], pma[3];
        std::memcpy(pmi, b->box.pmi.pt, sizeof pmi);
        std::memcpy(pma, b->box.pma.pt, sizeof pma);
        return elt_int_boite(pmi, pma, alt, t, p) != 0;
    }
    double c[4] = {cadre[0], cadre[1], cadre[2], cadre[3]};
    return elt_int_cadre(c, t, p) != 0;
}

bool passe_filtres(const CREATION_BOITE* b, int elt, int vue_ref)
{
    if (!elt_filtre(b->f1, elt, 0)) return false;
    if (!bstate[BS_FILTRE_FENETRES] && !traite_etat_a_t(l_type(elt), l_color(elt), l_trait(elt))) return false;
    if (!couchesearch_valid(b->f1, l_couche(elt)) || !niveausearch_valid(b->f1, l_ngda(elt)) ||
        !projecsearch_valid(b->f1, l_plan(elt)))
        return false;
    if (!b->ppl && vue_ref >= 0 && vue_de(l_plan(elt)) != vue_ref) return false;
    return test_axe_plan(elt, l_plan(elt)) < 0;
}

int marque_un(CREATION_BOITE* b, int iacti, int vue_ref)
{
    const int elt = b->icas;
    if (elt >= MAXELT_gen || elt > pos_fin_elt_gen) return 0;
    const bool supprime = !valid_elt(elt);
    if (supprime && !recup_bdd_elt(elt)) return 0;
    int r = 0;
    if (elt_filtre(b->f1, elt, 0)) {
        if (vue_ref < 0 || vue_de(l_plan(elt)) == vue_ref || b->ppl) {
            if (test_axe_plan(elt, l_plan(elt)) < 0)
                traite_elements_manipes(elt, b->f1, iacti);
            else
                r = 239;
        } else {
            r = 102;
        }
    }
    if (supprime && valid_elt(elt)) sup_bdd_elt(elt);
    return r;
}

void marque_tous(CREATION_BOITE* b, int iacti, int vue_ref)
{
    double cadre[4] = {0, 0, 0, 0};
    if (b->icas == 0) {
        double* a = b->box.pmi.pt;
        double* z = b->box.pma.pt;
        for (int k = 0; k < 3; ++k)
            if (a[k] > z[k]) std::swap(a[k], z[k]);
        cadre[0] = a[0], cadre[1] = a[1], cadre[2] = z[0], cadre[3] = z[1];
    }
    for (int n = 4; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        const int t = l_type(n);
        if (t >= 10 && t <= 14) {
            n += 4;
            continue;
        }
        if (!passe_filtres(b, n, vue_ref)) continue;
        if (b->icas == -3 && l_couche(n) != b->couche) continue;
        if (b->icas == -2 && !dans_cercle_diametre(n, b->diam)) continue;
        if (b->icas == 0 && !dans_boite(b, n, cadre)) continue;
        traite_elements_manipes(n, b->f1, iacti);
    }
}

// The clearing of one marked element (shared by the clearing services).
void nettoie(int elt, int fen, int iacti)
{
    if (iacti == 2) {
        efface(elt, fen);
        a_manip(elt);
        return;
    }
    efface(elt, fen);
    a_manip(elt);
    trace(elt, fen, istate[IS_MODE_TRACE]);
}

template <class Garde>
int nettoie_tous(int fen, int iacti, bool valides, Garde garde)
{
    const int mode = istate[IS_MODE_TRACE];
    for (int n = 4; !fin_elt(n); ++n) {
        if (!l_manip(n) || !garde(n)) continue;
        if (valides && iacti == 1 && !valid_elt(n)) continue;
        nettoie(n, fen, iacti);
    }
    istate[IS_MODE_TRACE] = mode;
    init_ordre();
    return 1;
}

// The point of a pick: 1 and the point in t (its plane in *npl), or 0.
int digitalise(int fen, double x, double y, TRIPLET* t, int* npl)
{
    int p0 = -1, m0 = 0, p1 = -1, m1 = 0, typdef = 0, nbelt = 0;
    double pt[3] = {0, 0, 0};
    const int ok = point_digit(bstate[BS_ATTACHE], 5, fen, MAXELT_gen, x, y, pt, npl, &p0, &m0, &p1, &m1,
                               &typdef, &nbelt);
    if (!ok) return 0;
    t->p0 = p0 < 0 ? MAXELT_gen : p0;
    t->m0 = m0;
    t->p1 = p1 < 0 ? MAXELT_gen : p1;
    t->m1 = m1;
    std::memcpy(t->pt, pt, sizeof pt);
    return 1;
}

int fenetre_du_curseur()
{
    const int f = recup_fenetre_curseur();
    if (f > 0) return f;
    return istate[IS_NB_FENETRES] ? ordfen[1] : 0;
}

bool fin_par_clic(int* code)
{
    int m = 0;
    if (traitement_infos_clic(5, &m, 0)) {
        *code = nofo_select ? nofo_select : 516;
        return true;
    }
    return false;
}

enum { DEMANDE_1, DEMANDE_2, FINI };

struct Dialogue {
    CREATION_BOITE* b;
    int masque;
    int code = 0;

    int question1()
    {
        b->icas = 0;
        int tout = 0;
        if (!b->flag_pt) {
            b->f1 = 0;
            init_mask_flying_enculator(0, 0, masque, 0, 0, 0);
            const int r = moni_elt2_reference(b->flag_box == 1 ? b->nomes2 : b->nomes1, b->nover,
                                              masque, b->mask_usi, &b->mire, &b->f1, &b->box.pmi,
                                              &tout, &b->fclic, &b->nopro, &b->nocyc);
            annule_mask_flying_enculator();
            if (r) return termine(r);
            if (fin_par_clic(&code)) return FINI;
        }
        b->ppl = 1;
        if (tout) {
            b->f1 = fenetre_du_curseur();
            b->icas = -1;
            return sort(2);
        }
        if (b->f1 < 0) return DEMANDE_1;
        if (b->mask_usi && b->nopro != MAXPRO_gen) return sort(4);
        const int elt = b->box.pmi.p0;
        const bool designe = elt >= 0 && elt < MAXELT_gen;
        if ((b->flag_box == 0 || b->flag_box == 3) && designe) {
            un_element(elt);
            return sort(1);
        }
        b->npl = istate[IS_PLAN_ACTIF];
        TRIPLET t = b->box.pmi;
        if (!digitalise(b->f1, b->box.pmi.pt[0], b->box.pmi.pt[1], &t, &b->npl)) {
            const int tp = designe ? l_type(elt) : 0;
            if (designe && (tp == 6 || tp == 9 || tp == 19) && b->flag_box >= 2) {
                b->box.pmi.p1 = MAXELT_gen;
                return sort(1);
            }
            if (b->flag_pt) return termine(17);
            return DEMANDE_1;
        }
        b->box.pmi = t;
        if (b->flag_box >= 2) return sort(1);
        return DEMANDE_2;
    }

    int question2()
    {
        std::memcpy(b->mire.e1, b->box.pmi.pt, 3 * sizeof(double));
        b->mire.t = b->flag_box == 1 ? 133 : 199;
        b->mire.fen = b->npl;
        init_mask_flying_enculator(0, 0, masque, -1, 0, 0);
        int tout = 0, f = b->f1;
        const int r = moni_elt2_reference(749, b->nover, masque, 0, &b->mire, &f, &b->box.pma,
                                          &tout, &b->fclic, &b->nopro, &b->nocyc);
        annule_mask_flying_enculator();
        if (r == RETOUR) return b->flag_pt ? termine(RETOUR) : DEMANDE_1;
        if (r) return termine(r);
        if (fin_par_clic(&code)) return FINI;
        if (tout) {
            b->ppl = 0;
            b->icas = -1;
            return sort(2);
        }
        if (f < 0) return DEMANDE_2;
        b->f1 = f;
        const int elt = b->box.pmi.p0;
        const bool designe = elt >= 0 && elt < MAXELT_gen;
        if (b->flag_box == 0 && designe) {
            un_element(elt);
            return sort(1);
        }
        int npl2 = istate[IS_PLAN_ACTIF];
        TRIPLET t = b->box.pma;
        if (!digitalise(f, b->box.pma.pt[0], b->box.pma.pt[1], &t, &npl2)) {
            if (b->flag_box != 0) return DEMANDE_2;
        } else {
            b->box.pma = t;
        }
        if (b->flag_box != 0) {
            if (calcule_repere_3d(npl2, b->npl) == 0) proj_3d(1, b->box.pmi.pt);
        } else {
            if (calcule_repere_fen_forcee_3d(ma[f], b->npl, b->npl) == 0) proj_3d(1, b->box.pmi.pt);
            if (calcule_repere_fen_forcee_3d(ma[f], npl2, npl2) == 0) proj_3d(1, b->box.pma.pt);
        }
        b->npl = npl2;
        initialise_etats_a_t(b->f1, 0, &b->box.eta);
        return sort(3);
    }

    void un_element(int elt)
    {
        initialise_etats_a_t(b->f1, istate[IS_NOEL_DMOINS], &b->box.eta);
        b->icas = elt;
        b->npl = l_plan(elt);
    }
    int sort(int s)
    {
        b->sortie = s;
        return FINI;
    }
    int termine(int r)
    {
        code = r;
        return FINI;
    }
};

}  // namespace

int init_moni_manip(CREATION_BOITE* b)
{
    std::memset(b, 0, sizeof *b);
    b->nomes1 = 748;
    b->nomes2 = 934;
    init_param_mire(&b->mire);
    b->mire.t = 0;
    b->mire.fen = 0;
    b->fclic = 1;
    b->nopro = b->nocyc = MAXPRO_gen;
    b->npl = -1;
    init_boite(&b->box);
    return 0;
}

int moni_manip(CREATION_BOITE* b)
{
    if (b->flag_box < 2) {
        b->mire.t = 0;
        b->mire.fen = 0;
    } else {
        b->fclic = 0;
    }
    b->npl = -1;
    b->nopro = b->nocyc = MAXPRO_gen;
    b->sortie = 0;
    Dialogue d{b, masque_picker(b->mask)};
    for (int etape = DEMANDE_1; etape != FINI;)
        etape = etape == DEMANDE_1 ? d.question1() : d.question2();
    return d.code;
}

int ecr_eff_bit_mani(int iacti, CREATION_BOITE* b)
{
    if (iacti == 1 && b->fclic) {
        iacti = 3;
    } else if (iacti == 1) {
        for (int n = 4; !fin_elt(n); ++n)
            if (l_manip(n)) traite_elts_manipes(n, b->f1, 0);
    } else if (iacti == 4) {
        iacti = 1;
    }
    int vue_ref = -1;
    if (!b->ppl)
        for (int n = 4; !fin_elt(n); ++n)
            if (l_manip(n) && valid_elt(n) && l_exis(n)) {
                vue_ref = vue_de(l_plan(n));
                break;
            }
    init_eff_bit_mani();
    if (b->f1 == 0 && istate[IS_NB_FENETRES] == 1) b->f1 = ordfen[1];
    if (vue_ref < 0 && b->f1 >= 0) vue_ref = vue_de(np[b->f1]);
    if (b->icas >= 1) return marque_un(b, iacti, vue_ref);
    marque_tous(b, iacti, vue_ref);
    return 0;
}

int traite_elements_manipes(int ind, int fen, int iacti)
{
    if (!valid_elt(ind) || l_type(ind) == 3001) return 0;
    if (l_prof(ind)) {
        parcourt(ind, fen, iacti, l_prosu);
        parcourt(ind, fen, iacti, l_propr);
    }
    if (l_lien(ind)) {
        parcourt(ind, fen, iacti, l_liesu);
        parcourt(ind, fen, iacti, l_liepr);
    }
    if (const int g = l_groupe(ind); g > 0)
        for (int n = 12; !fin_elt(n); ++n)
            if (n != ind && valid_elt(n) && l_groupe(n) == g && l_exis(n) && l_visu(n))
                traite_si_nouveau(n, fen, iacti);
    if (l_type(ind) == 200 && tab_ouvertures)
        for (int i = 0; i < nbt_ouvertures; ++i)
            if (tab_ouvertures[i].bloc == ind && valid_elt(tab_ouvertures[i].ind))
                traite_elts_manipes(tab_ouvertures[i].ind, fen, iacti);
    if (test_pas_deja_eff_bit_mani(ind)) traite_elts_manipes(ind, fen, iacti);
    return 0;
}

int traite_elts_manipes(int ind, int fen, int iacti)
{
    const int plan = istate[IS_PLAN_ACTIF];
    if (l_type(lire_pos_pla(plan)) == PLA_TYPE_DEVELOPPE && l_plan(ind) != plan) return 0;
    const int mode = istate[IS_MODE_TRACE];
    {
        SansAffichage s(iacti != 2);
        if (iacti == 3) iacti = l_manip(ind) ? 0 : 1;
        switch (iacti) {
        case 0:
            demarque(ind, fen);
            break;
        case 1:
            marque(ind, fen);
            break;
        case 2:
            marque_supprime(ind, fen);
            break;
        default:
            break;
        }
    }
    istate[IS_MODE_TRACE] = mode;
    return 1;
}

int sup_1elt_manipes(int ind, int fen, int iacti)
{
    const int mode = istate[IS_MODE_TRACE];
    if (ind >= 0 && ind < MAXELT_gen && l_manip(ind) && (iacti != 1 || valid_elt(ind)))
        nettoie(ind, fen, iacti);
    istate[IS_MODE_TRACE] = mode;
    init_ordre();
    return 1;
}

int sup_elts_manipes(int fen, int iacti)
{
    SansAffichage s(iacti != 2);
    return nettoie_tous(fen, iacti, true, [](int) { return true; });
}

int sup_trous_manipes(int fen, int iacti)
{
    return nettoie_tous(fen, iacti, false, [](int n) { return l_type(n) == 1 || l_type(n) == 6; });
}

int sup_segdro_manipes(int fen, int iacti)
{
    return nettoie_tous(fen, iacti, false, [](int n) { return l_type(n) == 2 || l_type(n) == 5; });
}
