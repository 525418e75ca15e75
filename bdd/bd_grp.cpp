// Element links, group elements and their members, readers of a member, and the cps sub-record.
#include "bd_grp.h"

#include <cstdint>
#include <cstdlib>

#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_max.h"

// Copy of an element record without its profile chain and links (and without its history unless
// `garde_his`); the copy's counted references are taken.
int aj_cpy_glb_elt(int garde_his, GLOBALE* source, GLOBALE* dest);

namespace {

const int LIEN_PREC = 0;
const int LIEN_SUIV = 1;

// The record of n grown to its 15 fields (field 14 typed as links), or null.
GLOBALE* elt_lie(int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return nullptr;
    if (e->nbt < ELT_NB_CHAMPS) {
        if (!realloue_stucture_globale(ELT_NB_CHAMPS, e))
            return nullptr;
        e->typ[ELT_LIEN] = GLO_PNTELT;
    }
    return e;
}

// A walk over links visits at most every element once; one that takes more steps has run into
// a loop that does not pass through its start.
int64_t pas_max()
{
    return static_cast<int64_t>(pos_fin_elt_gen) + 2;
}

int abs_num(int v)
{
    return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v;
}

// The slot to store for neighbour v, after taking a reference to it; -1 for none.
int32_t prend_voisin(int v)
{
    const int a = abs_num(v);
    if (v == 0 || a > pos_fin_elt_gen)
        return -1;
    i_compt(a);
    return tab_pos_elt_gen[a];
}

int l_voisin(int n, int k)
{
    if (n < 0 || n > pos_fin_elt_gen)
        return 0;
    const GLOBALE* e = elt_lie(n);
    if (e == nullptr || e->nbe[ELT_LIEN] <= k || e->chp[ELT_LIEN] == nullptr)
        return MAXELT_gen;
    const int32_t s = reinterpret_cast<const int32_t*>(e->chp[ELT_LIEN])[k];
    if (s < 0 || s >= MAXELT_gen)
        return MAXELT_gen;
    int r = posno_elt(s);
    if (!valid_elt(r))
        r = -r;
    return r;
}

// The neighbour on side k as a number to walk on: MAXELT_gen (or above) ends the walk.
int pas_voisin(int x, int k)
{
    return abs_num(l_voisin(x, k));
}

// Walk back (k = LIEN_PREC) or forward (k = LIEN_SUIV) to the end of n's chain.
int bout_lie(int flag, int n, int k)
{
    if (glo_elt(n) == nullptr)
        return 0;
    const int M = MAXELT_gen;
    int p = pas_voisin(n, k);
    if (p >= M)
        return n;
    if (flag && !l_blie(p))
        return n;
    if (p != n) {
        int q = pas_voisin(p, k);
        if (q < M) {
            if (flag && !l_blie(q))
                return p;
            for (int64_t pas = 0;; pas++) {
                if (pas > pas_max())
                    return -n;
                p = pas_voisin(p, k);
                if (p == n)
                    break;
                q = pas_voisin(p, k);
                if (q >= M || (flag && !l_blie(q)))
                    break;
            }
        }
    }
    return p == n ? -n : p;
}

// Adds to *k the references to x held by the history of d (pnt array and TRIPLETs).
void refs_his(int d, int x, int* k)
{
    int v;
    for (int i = 0; l_pnt_his(i, &v, d); i++)
        if (abs_num(v) == x)
            (*k)++;
    TRIPLET t;
    for (int i = 0; l_tri_his(i, &t, d); i++) {
        if (abs_num(t.p0) == x)
            (*k)++;
        if (abs_num(t.p1) == x)
            (*k)++;
    }
}

// Are the references of chain member x all explained by its neighbours, the histories of the
// members after it and the histories of dead, unreferenced, unlinked elements?
bool refs_expliquees(int x)
{
    const int M = MAXELT_gen;
    const int compt = l_compt(x);
    int k = 0;
    if (abs_num(l_liepr(x)) < M)
        k++;
    if (abs_num(l_liesu(x)) < M)
        k++;
    if (k >= compt)
        return true;
    int d = pas_voisin(x, LIEN_SUIV);
    for (int64_t pas = 0; d < M && d != x && pas <= pas_max(); pas++) {
        refs_his(d, x, &k);
        if (k >= compt)
            return true;
        d = pas_voisin(d, LIEN_SUIV);
    }
    for (d = x + 1; d <= pos_fin_elt_gen; d++) {
        if (valid_elt(d) || l_compt(d) != 0 || l_lien(d))
            continue;
        refs_his(d, x, &k);
        if (k >= compt)
            return true;
    }
    return false;
}

GLOBALE* membre_grp(int i, int g)
{
    GLOBALE* m = nullptr;
    return l_eltgrp_glb(i, &m, g) ? m : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Links.

int e_lien(int n, int precedent, int suivant)
{
    change_elt(n);
    GLOBALE* e = elt_lie(n);
    if (e == nullptr)
        return 0;
    vide_champ_elt(e, ELT_LIEN);
    e->typ[ELT_LIEN] = GLO_PNTELT;
    char* v = nullptr;
    if (!alloue_champs_globale(2, GLO_PNTELT, &v) || v == nullptr)
        return 0;
    int32_t* l = reinterpret_cast<int32_t*>(v);
    l[LIEN_PREC] = prend_voisin(precedent);
    l[LIEN_SUIV] = prend_voisin(suivant);
    e->chp[ELT_LIEN] = v;
    e->nbe[ELT_LIEN] = 2;
    return 1;
}

int a_lien(int n)
{
    GLOBALE* e = elt_lie(n);
    if (e == nullptr || e->nbe[ELT_LIEN] == 0)
        return 0;
    vide_champ_elt(e, ELT_LIEN);
    return 1;
}

int l_lien(int n)
{
    const GLOBALE* e = elt_lie(n);
    return (e != nullptr && e->nbe[ELT_LIEN] != 0) ? 1 : 0;
}

int l_liepr(int n)
{
    return l_voisin(n, LIEN_PREC);
}

int l_liesu(int n)
{
    return l_voisin(n, LIEN_SUIV);
}

int ord_lie(int* a, int* b)
{
    const int M = MAXELT_gen;
    const int s = l_liesu(*a);
    if (s >= 0 && s < M && s == *b)
        return 1;
    const int p = l_liepr(*a);
    if (p >= 0 && p < M && p == *b) {
        *b = *a;
        *a = p;
        return 1;
    }
    return 0;
}

int pre_lie_glb(int flag, int n)
{
    return bout_lie(flag, n, LIEN_PREC);
}

int der_lie_glb(int flag, int n)
{
    return bout_lie(flag, n, LIEN_SUIV);
}

int pre_lie(int n)
{
    return pre_lie_glb(0, n);
}

int pre_lie_blien(int n)
{
    return pre_lie_glb(1, n);
}

int der_lie(int n)
{
    return der_lie_glb(0, n);
}

int der_lie_blien(int n)
{
    return der_lie_glb(1, n);
}

// Each step unlinks an element, and a step onto an element already unlinked ends the walk, so
// the walk ends on closed chains and stray loops alike.
int annule_lien(int n)
{
    if (glo_elt(n) == nullptr)
        return 0;
    const int M = MAXELT_gen;
    int h = abs_num(pre_lie(n));
    for (int64_t pas = 0; h < M && pas <= pas_max(); pas++) {
        const int s = l_liesu(h);
        a_lien(h);
        h = abs_num(s);
    }
    return 0;
}

int valid_lie(int n)
{
    if (!l_lien(n))
        return 1;
    if (abs_num(pre_lie(n)) != n)
        return 1;
    const int M = MAXELT_gen;
    int x = n;
    for (int64_t pas = 0; x < M && pas <= pas_max(); pas++) {
        if (!refs_expliquees(x))
            return 1;
        x = pas_voisin(x, LIEN_SUIV);
        if (x == n)
            break;
    }
    x = n;
    while (x < M && l_lien(x)) {
        const int s = pas_voisin(x, LIEN_SUIV);
        a_lien(x);
        sup_his(x);
        x = s;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Groups.

int tes_grp(int n)
{
    const GLOBALE* e = glo_elt(n);
    return (e != nullptr && e->nbt > ELT_GEO) ? e->nbe[ELT_GEO] : 0;
}

int cre_grp(int32_t nb, int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr || e->nbt <= ELT_GEO || nb < 0)
        return 0;
    vide_champ_elt(e, ELT_GEO);
    e->typ[ELT_GEO] = GLO_GLOBALE;
    if (nb == 0)
        return 1;
    char* v = nullptr;
    if (!alloue_champs_globale(nb, GLO_GLOBALE, &v) || v == nullptr)
        return 0;
    e->chp[ELT_GEO] = v;
    e->nbe[ELT_GEO] = nb;
    return 1;
}

int sup_grp(int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return 0;
    vide_champ_elt(e, ELT_GEO);
    return 1;
}

// The copy is built aside and installed once complete, so a failed copy leaves member i as it
// was, and a group may take a copy of itself.
int e_eltgrp(int i, int m, int g)
{
    change_elt(g);
    change_elt(m);
    GLOBALE* eg = glo_elt(g);
    GLOBALE* em = glo_elt(m);
    if (eg == nullptr || em == nullptr || eg->nbt <= ELT_GEO || i < 0 || i >= eg->nbe[ELT_GEO]
        || eg->typ[ELT_GEO] != GLO_GLOBALE || eg->chp[ELT_GEO] == nullptr)
        return 0;
    GLOBALE copie = {0, nullptr, nullptr, nullptr};
    if (!aj_cpy_glb_elt(0, em, &copie)) {
        desalloue_stucture_globale(&copie);
        return 0;
    }
    GLOBALE* membre = reinterpret_cast<GLOBALE*>(eg->chp[ELT_GEO]) + i;
    desalloue_stucture_globale(membre);
    *membre = copie;
    return 1;
}

int l_eltgrp_glb(int i, GLOBALE** membre, int g)
{
    GLOBALE* e = glo_elt(g);
    if (e == nullptr || e->nbt <= ELT_GEO || i < 0 || i >= e->nbe[ELT_GEO]
        || e->typ[ELT_GEO] != GLO_GLOBALE || e->chp[ELT_GEO] == nullptr)
        return 0;
    *membre = reinterpret_cast<GLOBALE*>(e->chp[ELT_GEO]) + i;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Readers of a group member.

#define LECTEUR_GRP(NOM, LECTEUR)                                                    \
    int NOM(int i, int g)                                                            \
    {                                                                                \
        const GLOBALE* m = membre_grp(i, g);                                         \
        return m != nullptr ? LECTEUR(m) : 0;                                        \
    }

LECTEUR_GRP(l_sinv_grp, l_sinv_glb)
LECTEUR_GRP(l_manip_grp, l_manip_glb)
LECTEUR_GRP(l_sarc_grp, l_sarc_glb)
LECTEUR_GRP(l_type_grp, l_type_glb)
LECTEUR_GRP(l_couche_grp, l_couche_glb)
LECTEUR_GRP(l_trait_grp, l_trait_glb)
LECTEUR_GRP(l_ngda_grp, l_ngda_glb)
LECTEUR_GRP(l_blov_grp, l_blov_glb)
LECTEUR_GRP(l_plan_grp, l_plan_glb)
LECTEUR_GRP(tes_spe_grp, tes_spe_glb)
LECTEUR_GRP(max_spe_grp, max_spe_glb)

#undef LECTEUR_GRP

int l_color_grp(int i, int g)
{
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? static_cast<int>(l_colorlong_glb(m)) : 0;
}

long l_colorlong_grp(int i, int g)
{
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_colorlong_glb(m) : 0;
}

int l_snom_grp(char* nom, int i, int g)
{
    nom[0] = '\0';
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_snom_glb(nom, m) : 0;
}

int l_font_grp(char* font, int i, int g)
{
    font[0] = '\0';
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_font_glb(font, m) : 0;
}

int l_adrfca_grp(int dim, int32_t* nbpt, double** tab, int i, int g)
{
    *nbpt = 0;
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_adrfca_glb(dim, nbpt, tab, m) : 0;
}

int l_adrelt_grp(int unite, int32_t* nb, double** valeurs, int i, int g)
{
    *nb = 0;
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_adrelt_glb(unite, nb, valeurs, m) : 0;
}

int l_tout_adrspe_grp(int unite, int k, int* type, int32_t* nb, void** valeurs, int i, int g)
{
    const GLOBALE* m = membre_grp(i, g);
    return m != nullptr ? l_tout_adrspe_glb(unite, k, type, nb, valeurs, m) : 0;
}

int l_struct_aci_elt_grp(ACISBODY* corps, int i, int g)
{
    init_acisbody(corps);
    const GLOBALE* m = membre_grp(i, g);
    GLOBALE* bloc = nullptr;
    if (m == nullptr || !lit_aci_elt_glb(&bloc, m))
        return 0;
    return l_struct_aci(bloc, corps);
}

// ---------------------------------------------------------------------------------------------
// The cps sub-record (field 9).

int tes_cps(int n)
{
    return tes_cps_glb(glo_elt(n));
}

int tes_cps_glb(const GLOBALE* elt)
{
    return (elt != nullptr && elt->nbt > ELT_EDM && elt->nbe[ELT_EDM] != 0) ? 1 : 0;
}

int cre_cps(int nbchamps, int n)
{
    GLOBALE* e = glo_elt(n);
    return (e != nullptr && cre_bloc_champ(e, ELT_EDM, nbchamps) != nullptr) ? 1 : 0;
}

int cre_cps_glb(int nbchamps, GLOBALE** bloc, int n)
{
    GLOBALE* e = glo_elt(n);
    GLOBALE* b = e != nullptr ? cre_bloc_champ(e, ELT_EDM, nbchamps) : nullptr;
    if (b == nullptr)
        return 0;
    *bloc = b;
    return 1;
}

int lit_cps_glb(GLOBALE** bloc, int n)
{
    GLOBALE* b = lit_bloc_champ(glo_elt(n), ELT_EDM);
    if (b == nullptr)
        return 0;
    *bloc = b;
    return 1;
}

int sup_cps(int n)
{
    GLOBALE* e = glo_elt(n);
    if (e == nullptr)
        return 0;
    vide_champ_elt(e, ELT_EDM);
    return 1;
}

int max_cps(int n)
{
    return max_cps_glb(glo_elt(n));
}

int max_cps_glb(const GLOBALE* elt)
{
    const GLOBALE* b = lit_bloc_champ(elt, ELT_EDM);
    return b != nullptr ? b->nbt : 0;
}

int e_tout_adrcps(int unite, int k, int type, int32_t nb, void* valeurs, int n)
{
    change_elt(n);
    return e_tout_adrbloc(lit_bloc_champ(glo_elt(n), ELT_EDM), unite, k, type, nb, valeurs);
}

int l_tout_adrcps(int unite, int k, int* type, int32_t* nb, void** valeurs, int n)
{
    return l_tout_adrcps_glb(unite, k, type, nb, valeurs, glo_elt(n));
}

int l_tout_adrcps_glb(int unite, int k, int* type, int32_t* nb, void** valeurs, const GLOBALE* elt)
{
    return l_tout_adrbloc(lit_bloc_champ(elt, ELT_EDM), unite, k, type, nb, valeurs);
}
