// Profile chains of the programming interface: linking, ends, element lists, walking, undoing.
#include <cstdlib>

#include "agc_bdd.h"
#include "agc_pro.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_pro.h"
#include "ge_tgt.h"

namespace {

// First element of the chain of `elt`; a looped chain (negative answer) starts anywhere on it.
int premier_du_profil(int elt) { return std::abs(pre_pro(elt)); }

// Elements of the chain from `premier` following the next links; stops at no element, at a
// link that comes back to the first element, or after as many steps as there are elements.
template <class F>
int parcourt_profil(int premier, F&& visite)
{
    int nb = 0;
    for (int e = premier; e >= 0 && e < MAXELT_gen && nb <= pos_fin_elt_gen + 1;) {
        int suivant = l_prosu(e);
        visite(nb, e);
        ++nb;
        if (suivant == premier) break;
        e = suivant;
    }
    return nb;
}

int compte_profil(int premier)
{
    return parcourt_profil(premier, [](int, int) {});
}

// Fills the list of the chain from `premier`; 16214 when it cannot be allocated, 0 when empty.
int liste_profil(int premier, AGC_PROFIL* profil)
{
    profil->nb_elts = 0;
    profil->tab_elts = nullptr;
    int nb = compte_profil(premier);
    if (nb == 0) return 0;
    auto* tab = static_cast<int32_t*>(mallocC((unsigned)nb * 4u));
    if (!tab) return 16214;
    parcourt_profil(premier, [tab, nb](int i, int e) {
        if (i < nb) tab[i] = e;
    });
    profil->tab_elts = tab;
    profil->nb_elts = nb;
    return 0;
}

// The chain end point of element `elt` (its end when `inverse`), expressed in `plan`.
int extremite_profil(int elt, int inverse, int plan, double* point)
{
    if (!valid_elt(elt)) return -9997;
    double ext[9] = {};  // start, end and third point
    lit_extrema_eltgeo(ext, elt);
    const double* p = inverse == 1 ? ext + 3 : ext;
    for (int i = 0; i < 3; ++i)
        point[i] = p[i];
    if (calcule_repere_3d(plan, l_plan(elt)) == 0) proj_3d(1, point);
    return 0;
}

int construit_profil(int mode, AGC_REF_PROFIL* ref, AGC_SAISIE_PROFIL* saisie, AGC_PROFIL* profil)
{
    double a[3], b[3];
    if (extremite_profil(ref->debut, ref->invdeb, saisie->nplanusi, a)) return -9997;
    if (extremite_profil(ref->fin, ref->invfin == 1 ? 0 : 1, saisie->nplanusi, b)) return -9997;
    if (profil) profil->nb_elts = 0;
    int debut = ref->debut, invdeb = ref->invdeb, fin = ref->fin, invfin = ref->invfin;
    int res = traite_profil1(saisie->fen, saisie->nplanusi, &debut, &invdeb, &fin, &invfin, a[0],
                             a[1], a[2], b[0], b[1], b[2], saisie->autom, saisie->pref,
                             saisie->eta);
    ref->debut = debut;
    ref->invdeb = invdeb;
    ref->fin = fin;
    ref->invfin = invfin;
    if (res) return res;
    if (mode == 1 && profil) return liste_profil(ref->debut, profil);
    return 0;
}

// Relinks the listed elements in their order; a list of one makes a one-element chain.
int relie_profil(const AGC_PROFIL* profil)
{
    if (!profil || profil->nb_elts <= 0 || !profil->tab_elts) return 0;
    const int n = profil->nb_elts;
    for (int i = 0; i < n; ++i) {
        int pre = i > 0 ? profil->tab_elts[i - 1] : 0;
        int sui = i < n - 1 ? profil->tab_elts[i + 1] : 0;
        if (!e_prof(profil->tab_elts[i], pre, sui)) return -9100;
    }
    return 0;
}

}  // namespace

int agc_ecrit_un_elt_profil(int elt, int precedent, int suivant)
{
    return e_prof(elt, precedent, suivant);
}

int agc_debut_fin_profil(int elt, int* premier, int* dernier)
{
    if (!l_prof(elt)) return 0;
    *premier = pre_pro(elt);
    *dernier = der_pro(elt);
    return 1;
}

int agc_lit_profil(int elt, AGC_PROFIL* profil)
{
    if (!l_prof(elt)) return 0;
    int res = liste_profil(premier_du_profil(elt), profil);
    if (res) return res;
    return profil->nb_elts > 0 ? 1 : 0;
}

int agc_annule_profil(int elt)
{
    if (elt == MAXELT_gen) {
        a_profil();
        return 0;
    }
    if (!l_prof(elt)) return 0;
    int premier = premier_du_profil(elt);
    int nb = 0;
    for (int e = premier; e >= 0 && e < MAXELT_gen && nb <= pos_fin_elt_gen + 1; ++nb) {
        int suivant = l_prosu(e);
        a_prof(e);
        e = suivant;
    }
    return 0;
}

int agc_cree_profil_unitaire(int indice, AGC_SAISIE_PROFIL* saisie, AGC_PROFIL* profil)
{
    const int mode = bufi[0];
    agc_raz_buf();
    switch (mode) {
    case 0:
    case 1:
        // An index outside the list names no reference.
        if (!saisie || indice < 0 || indice >= saisie->nbprof || !saisie->lprof) return -9997;
        return construit_profil(mode, &saisie->lprof[indice], saisie, profil);
    case 2:
        return 209;
    case 3:
        return relie_profil(profil);
    default:
        return 0;
    }
}

int agc_suivant_precedent(int sens, AGC_SAISIE_PROFIL saisie, int* elt, double* point,
                          double* point_loin, int* orientation)
{
    return suivant_precedent(sens, 0, elt, point, point_loin, orientation, saisie.eta);
}
