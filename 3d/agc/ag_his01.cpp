// Interface histories: preparing, reading, storing and replacing them, and element creation.
#include <cstring>

#include "agc.h"
#include "agc_bdd.h"
#include "agc_his.h"
#include "agc_svc.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"

namespace {

// Stored form: 4 integers, nbtri triplets, 2 point references, 2 modifiers, 12 reals, the text
// when there is one, the display state when teta is set.
const int NB_ENT_HISTO = 4;
const int NB_PNT_HISTO = 2;

void vide_triplet(TRIPLET* t)
{
    t->p0 = MAXELT_gen;
    t->m0 = 0;
    t->p1 = MAXELT_gen;
    t->m1 = 0;
    t->pt[0] = t->pt[1] = t->pt[2] = 0.0;
}

// Clears the record and gives it nbtri empty triplets; false when they cannot be allocated
// (the record then has none).
bool prepare_histo(int nbtri, AGC_HISTOGEO* h)
{
    h->ajoutbdd = 1;
    h->typdef = 0;
    h->nofo = 0;
    h->nbtri = 0;
    h->tri = nullptr;
    h->libre = 0;
    h->poi0 = MAXELT_gen;
    h->mod0 = 0;
    h->poi1 = MAXELT_gen;
    h->mod1 = 0;
    for (double& v : h->vec) v = 0.0;
    std::memset(h->str, 0, sizeof h->str);
    h->teta = 0;
    init_trietat(&h->eta);
    if (nbtri <= 0) return nbtri == 0;
    h->tri = static_cast<TRIPLET*>(mallocC(static_cast<unsigned>(nbtri) * AGC_TAILLE_TRIPLET));
    if (h->tri == nullptr) return false;
    h->nbtri = nbtri;
    for (int i = 0; i < nbtri; i++) vide_triplet(&h->tri[i]);
    return true;
}

// The record's text, never read past its 80 bytes.
void texte_histo(const AGC_HISTOGEO& h, char* texte)
{
    size_t l = strnlen(h.str, sizeof h.str - 1);
    std::memcpy(texte, h.str, l);
    texte[l] = '\0';
}

// Stores the record as the history of element n; 0, or 8 at the first creation or sizing that
// fails (what was stored so far stays).
int ecrit_histo_geo(const AGC_HISTOGEO& h, int n)
{
    if (!cre_his(n)) return AGC_ERR_HISTO;
    const int ent[NB_ENT_HISTO] = {h.typdef, h.nofo, h.nbtri, h.libre};
    if (!all_ent_his(NB_ENT_HISTO, n)) return AGC_ERR_HISTO;
    for (int i = 0; i < NB_ENT_HISTO; i++) e_ent_his(i, ent[i], n);
    int nbtri = h.tri != nullptr && h.nbtri > 0 ? h.nbtri : 0;
    if (!all_tri_his(nbtri, n)) return AGC_ERR_HISTO;
    for (int i = 0; i < nbtri; i++) e_tri_his(i, h.tri[i], n);
    if (!all_pnt_his(NB_PNT_HISTO, n)) return AGC_ERR_HISTO;
    e_pnt_his(0, h.poi0, n);
    e_pnt_his(1, h.poi1, n);
    if (!all_mod_his(NB_PNT_HISTO, n)) return AGC_ERR_HISTO;
    e_mod_his(0, h.mod0, n);
    e_mod_his(1, h.mod1, n);
    if (!all_dou_his(AGC_NB_VEC, n)) return AGC_ERR_HISTO;
    for (int i = 0; i < AGC_NB_VEC; i++) e_dou_his(i, h.vec[i], n);
    char texte[AGC_TEXTE_COURT];
    texte_histo(h, texte);
    if (texte[0] != '\0') {
        if (!all_str_his(1, n)) return AGC_ERR_HISTO;
        e_str_his(0, texte, n);
    }
    if (h.teta) {
        if (!cre_eta_elt(n)) return AGC_ERR_HISTO;
        ETAT eta = h.eta;
        e_struct_eta_elt(&eta, n);
    }
    return 0;
}

// Function code that rebuilds an element of the type from a history made from its geometry.
int nofo_fictif(int type)
{
    switch (type) {
    case 1: return 202;
    case 2: case 1011: case 1012: return 212;
    case 3: case 232: return 232;
    case 5: return 210;
    case 6: return 230;
    case 9: case 19: return 223;
    case 26: return 492;
    case 63: case 66: return 20001;
    case 100: case 101: case 102: case 103: return 20002;
    case 234: case 1013: return 234;
    default: return 0;
    }
}

int ecrit_histo_fictif(const AGC_ELT& e, int32_t* nofo)
{
    *nofo = nofo_fictif(e.type);
    return cree_historique_fictif(e.pos_bdd);
}

}  // namespace

// 8 when the triplets cannot be allocated: the record is then cleared without any.
int agc_alloue_init_histo_geo(int nbtri, AGC_HISTOGEO* h)
{
    return prepare_histo(nbtri, h) ? 0 : AGC_ERR_HISTO;
}

int agc_libere_histo_geo(AGC_HISTOGEO* h)
{
    if (h->tri != nullptr && h->nbtri > 0)
        freeC(h->tri, static_cast<unsigned>(h->nbtri) * AGC_TAILLE_TRIPLET);
    h->tri = nullptr;
    h->nbtri = 0;
    return 0;
}

// The triplet count comes from the history's integers, cut to the triplets it holds.
int agc_lit_histo_geo(AGC_HISTOGEO* h, int elt)
{
    prepare_histo(0, h);
    if (!tes_his(elt)) return AGC_ERR_SANS_HISTO;
    int ent[NB_ENT_HISTO] = {0, 0, 0, 0};
    for (int i = 0; i < NB_ENT_HISTO; i++) l_ent_his(i, &ent[i], elt);
    int nbtri = ent[2] < 0 ? 0 : ent[2];
    if (nbtri > tes_tri_his(elt)) nbtri = tes_tri_his(elt);
    if (!prepare_histo(nbtri, h)) return AGC_ERR_HISTO;
    h->typdef = ent[0];
    h->nofo = ent[1];
    h->libre = ent[3];
    for (int i = 0; i < nbtri; i++) l_tri_his(i, &h->tri[i], elt);
    l_pnt_his(0, &h->poi0, elt);
    l_pnt_his(1, &h->poi1, elt);
    l_mod_his(0, &h->mod0, elt);
    l_mod_his(1, &h->mod1, elt);
    for (int i = 0; i < AGC_NB_VEC; i++) l_dou_his(i, &h->vec[i], elt);
    char texte[HIS_LONG_STR] = {0};
    l_str_his(0, texte, elt);
    texte[sizeof h->str - 1] = '\0';
    std::strcpy(h->str, texte);
    if (tes_eta_elt(elt)) {
        l_struct_eta_elt(&h->eta, elt);
        h->teta = 1;
    }
    return 0;
}

int agc_remplace_histo_geo(int elt, AGC_HISTOGEO*, AGC_HISTOGEO* nouveau)
{
    sup_his(elt);
    return ecrit_histo_geo(*nouveau, elt);
}

int agc_cree_element(AGC_ELT* e)
{
    AGC_HISTOGEO vide;
    AGC_HISTOGEO* h = e->histo;
    if (h == nullptr) {
        prepare_histo(0, &vide);
        h = &vide;
    }
    if (h->ajoutbdd == 0) {
        sup_his(e->pos_bdd);
    } else {
        e->pos_bdd = aj_bdd_elt();
        if (e->pos_bdd < 1) {
            e->pos_bdd = MAXELT_gen;
            return AGC_ERR_AJOUT_ELT;
        }
    }
    // A history made from the geometry needs the element written first.
    int res = 0;
    if (h->typdef == 0) {
        res = agc_ecrit_elt(e->pos_bdd, *e);
        if (res == 0) res = ecrit_histo_fictif(*e, &h->nofo);
    } else {
        res = ecrit_histo_geo(*h, e->pos_bdd);
        if (res == 0) res = agc_ecrit_elt(e->pos_bdd, *e);
    }
    if (res != 0) return res;
    res = agu_exec_fonction(h->nofo, e->pos_bdd);
    agc_libere_histo_geo(h);
    if (res == 0) res = agc_lit_elt(e->pos_bdd, e);
    return res;
}
