// References of profiles (field 6): their stored form by kind, islands and sub-records.
#include <algorithm>
#include <cstring>

#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pro.h"
#include "bd_ref.h"

// Stored reference, by field: 0 cas, ind (and grp for kind 1); 1 plan; 2 lab; 3 pprf (counted);
// 4 iextrp; 5 prf; 6 ipr1 (and ipr2 for kind 5); 7, 8 approach and retract points; 9 islands;
// 10 points with a direction; 11 boxes; 12 vecd, vecf. Kind 8 has field 0 only. A field a kind
// does not use is empty (type 0) when it lies below the kind's field count.

namespace {

constexpr int REF_ENT = 0;
constexpr int REF_PLAN = 1;
constexpr int REF_LAB = 2;
constexpr int REF_PPRF = 3;
constexpr int REF_IEXTRP = 4;
constexpr int REF_PRF = 5;
constexpr int REF_IPR = 6;

constexpr int nb_champs_cas[REF_CAS_MAX + 1] = {0, 11, 9, 10, 7, 9, 11, 11, 1, 12, 13};

bool cas_valide(int cas) { return cas >= REF_CAS_MIN && cas <= REF_CAS_MAX; }
bool a_profondeur(int cas) { return cas == 2 || cas == 3; }
bool a_ipr1(int cas) { return cas == 2 || cas == 3 || cas == 4 || cas == 5 || cas == 10; }
bool a_approches(int cas) { return cas != 1 && cas != 4 && cas != 9 && cas != 8; }
bool a_ilots(int cas) { return cas == 3 || cas == 9; }
bool a_points(int cas) { return cas == 1 || cas == 6 || cas == 7 || cas == 9; }

int32_t nb_ipr(int cas) { return cas == 5 ? 2 : (a_ipr1(cas) ? 1 : 0); }

// Value k of field c when the field exists and holds it, else null.
template <typename T>
T* valeur(GLOBALE* g, int c, int k)
{
    if (g == nullptr || c >= g->nbt || k < 0 || k >= g->nbe[c]) return nullptr;
    return reinterpret_cast<T*>(g->chp[c]) + k;
}

// The empty block of kind cas: fields 0 to 6 with their values, the lists empty.
bool construit_ref(GLOBALE* g, int cas)
{
    if (!alloue_stucture_globale(nb_champs_cas[cas], g)) return false;
    bool ok = alloue_champ(g, REF_ENT, GLO_INT2, cas == 1 ? 3 : 2);
    if (ok && cas != 8) {
        const int32_t p = a_profondeur(cas) ? 1 : 0;
        ok = alloue_champ(g, REF_PLAN, GLO_NOPLAN, 1) && alloue_champ(g, REF_LAB, GLO_TXT20, 1) &&
             alloue_champ(g, REF_PPRF, GLO_PNTELT, p);
        if (ok && p > 0) *valeur<int32_t>(g, REF_PPRF, 0) = -1;
        ok = ok && alloue_champ(g, REF_IEXTRP, GLO_OCTET, p) && alloue_champ(g, REF_PRF, GLO_REEL8, p) &&
             alloue_champ(g, REF_IPR, GLO_INT2, nb_ipr(cas));
    }
    if (!ok) desalloue_stucture_globale(g);
    return ok;
}

// Whether g is a block of kind cas whose fixed fields are all there.
bool forme_ref(GLOBALE* g, int cas)
{
    if (g->nbt != nb_champs_cas[cas] || g->typ[REF_ENT] != GLO_INT2 || g->nbe[REF_ENT] < (cas == 1 ? 3 : 2))
        return false;
    if (*valeur<int16_t>(g, REF_ENT, 0) != cas) return false;
    if (cas == 8) return true;
    const int32_t p = a_profondeur(cas) ? 1 : 0;
    return g->typ[REF_PLAN] == GLO_NOPLAN && g->nbe[REF_PLAN] >= 1 && g->typ[REF_LAB] == GLO_TXT20 &&
           g->nbe[REF_LAB] >= 1 && g->typ[REF_PPRF] == GLO_PNTELT && g->nbe[REF_PPRF] >= p &&
           g->typ[REF_IEXTRP] == GLO_OCTET && g->nbe[REF_IEXTRP] >= p && g->typ[REF_PRF] == GLO_REEL8 &&
           g->nbe[REF_PRF] >= p && g->typ[REF_IPR] == GLO_INT2 && g->nbe[REF_IPR] >= nb_ipr(cas);
}

// Frees the values of field c, nested blocks included, without touching any count.
void libere_champ_sans_compte(GLOBALE* g, int c)
{
    if (g->typ[c] == GLO_GLOBALE)
        for (int32_t k = g->nbe[c] - 1; k >= 0; --k) desalloue_glo_sans_compte(reinterpret_cast<GLOBALE*>(g->chp[c]) + k);
    const size_t taille = static_cast<size_t>(determine_taille_globale(g->typ[c]));
    if (g->nbe[c] > 0) freeC(g->chp[c], static_cast<unsigned>(static_cast<size_t>(g->nbe[c]) * taille));
}

void release(GLOBALE* g, bool compte)
{
    if (compte)
        desalloue_stucture_globale(g);
    else
        desalloue_glo_sans_compte(g);
}

// Resizes field c to nb values of `type`, giving it that type first. Counted: through the field
// layer, which drops the references of released values. Not counted: copies without touching
// any count. Added TRIPLET and PNTSENS entries name no element.
bool redimensionne(GLOBALE* g, int c, int type, int32_t nb, bool compte)
{
    if (g->typ[c] != type) {
        if (compte)
            desalloue_champs_globale(g->nbe[c], g->typ[c], g->chp[c]);
        else
            libere_champ_sans_compte(g, c);
        g->chp[c] = nullptr;
        g->nbe[c] = 0;
        g->typ[c] = static_cast<int16_t>(type);
    }
    const int32_t ancien = g->nbe[c];
    if (compte) {
        if (!realloue_champs_globale(ancien, nb, type, &g->chp[c])) return false;
    } else if (nb != ancien) {
        const size_t taille = static_cast<size_t>(determine_taille_globale(type));
        char* nouveau = nullptr;
        if (!alloue_champs_globale(nb, type, &nouveau)) return false;
        const int32_t garde = std::min(ancien, nb);
        if (garde > 0) std::memcpy(nouveau, g->chp[c], static_cast<size_t>(garde) * taille);
        if (type == GLO_GLOBALE)
            for (int32_t k = ancien - 1; k >= nb; --k) desalloue_glo_sans_compte(valeur<GLOBALE>(g, c, k));
        freeC(g->chp[c], static_cast<unsigned>(static_cast<size_t>(ancien) * taille));
        g->chp[c] = nouveau;
    }
    g->nbe[c] = nb;
    if (nb == 0) g->chp[c] = nullptr;
    for (int32_t k = ancien; k < nb; ++k) {
        if (type == GLO_TRIPLET) {
            auto* t = reinterpret_cast<TRIPLET*>(g->chp[c]) + k;
            *t = TRIPLET{-1, 0, -1, 0, {0.0, 0.0, 0.0}};
        } else if (type == GLO_PNTSENS) {
            auto* p = reinterpret_cast<PNTSENS*>(g->chp[c]) + k;
            *p = PNTSENS{-1, 0};
        }
    }
    return true;
}

GLOBALE* ref_pro(int i, int n)
{
    GLOBALE* b = nullptr;
    return lit_glo_pro(PRO_REF, &b, i, n) ? b : nullptr;
}

// Entry j of list c of reference i of profile n, when the list holds values of `type`.
template <typename T>
T* entree(int c, int type, int j, int i, int n)
{
    GLOBALE* r = ref_pro(i, n);
    if (r == nullptr || c >= r->nbt || r->typ[c] != type) return nullptr;
    return valeur<T>(r, c, j);
}

void decompte(int32_t enr)
{
    if (enr >= 0) d_compt_enr(enr);
}

int32_t compte(int n)
{
    const int32_t enr = num_vers_enr_elt(n);
    if (enr >= 0) i_compt_enr(enr);
    return enr;
}

}  // namespace

int desalloue_glo_sans_compte(GLOBALE* glo)
{
    if (glo == nullptr) return 0;
    if (glo->nbt <= 0) return 1;
    for (int c = glo->nbt - 1; c >= 0; --c) libere_champ_sans_compte(glo, c);
    freeC(glo->chp, TAILLE_TABLEAUX_GLOBALE(glo->nbt));
    *glo = GLOBALE{};
    return 1;
}

int init_reference(REFERENCE* r)
{
    std::memset(r->lab, 0, sizeof r->lab);
    r->cas = r->ind = r->grp = 0;
    r->plan = 1;
    r->ipr1 = r->ipr2 = -1;
    r->pprf = MAXELT_gen;
    r->iextrp = 0;
    r->prf = 0.0;
    r->nbil = r->nbpa = r->nbpr = r->nbpt = r->nbbo = 0;
    init_triplet(&r->vecd);
    init_triplet(&r->vecf);
    return 0;
}

int tes_ref_pro(int n) { return tes_glo_pro(PRO_REF, n); }
int cre_ref_pro(int nb, int n) { return cre_glo_pro(PRO_REF, nb, nullptr, n); }
int sup_ref_pro(int n) { return sup_glo_pro(PRO_REF, n); }

int e_struct_ref(int mode, GLOBALE* glo, REFERENCE* r)
{
    if (glo == nullptr || r == nullptr || !cas_valide(r->cas)) return 0;
    const int cas = r->cas;
    if ((a_approches(cas) && (r->nbpa < 0 || r->nbpr < 0)) || (a_ilots(cas) && r->nbil < 0) ||
        (a_points(cas) && r->nbpt < 0) || (cas == 9 && r->nbbo < 0))
        return 0;
    const bool compte_refs = mode == 0;

    // A block of another kind (or not a whole one) is rebuilt from scratch.
    if (glo->nbt > 0 && !forme_ref(glo, cas)) release(glo, compte_refs);
    const bool neuf = glo->nbt == 0;
    if (neuf && !construit_ref(glo, cas)) return 0;

    *valeur<int16_t>(glo, REF_ENT, 0) = static_cast<int16_t>(cas);
    *valeur<int16_t>(glo, REF_ENT, 1) = static_cast<int16_t>(r->ind);
    if (cas == 8) return 1;

    *valeur<int16_t>(glo, REF_PLAN, 0) = static_cast<int16_t>(r->plan);
    std::memcpy(glo->chp[REF_LAB], r->lab, sizeof(CH20));
    if (cas == 1) *valeur<int16_t>(glo, REF_ENT, 2) = static_cast<int16_t>(r->grp);

    if (a_ipr1(cas)) *valeur<int16_t>(glo, REF_IPR, 0) = static_cast<int16_t>(r->ipr1);
    if (cas == 5) *valeur<int16_t>(glo, REF_IPR, 1) = static_cast<int16_t>(r->ipr2);
    if (a_profondeur(cas)) {
        int32_t* pprf = valeur<int32_t>(glo, REF_PPRF, 0);
        if (compte_refs && !neuf) decompte(*pprf);
        *pprf = compte_refs ? compte(r->pprf) : num_vers_enr_elt(r->pprf);
        *valeur<char>(glo, REF_IEXTRP, 0) = r->iextrp != 0 ? 1 : 0;
        *valeur<double>(glo, REF_PRF, 0) = r->prf;
    }

    if (a_approches(cas) && (!redimensionne(glo, REF_APP, GLO_TRIPLET, r->nbpa, compte_refs) ||
                             !redimensionne(glo, REF_RET, GLO_TRIPLET, r->nbpr, compte_refs)))
        return 0;
    if (a_ilots(cas) && !redimensionne(glo, REF_ILO, GLO_GLOBALE, r->nbil, compte_refs)) return 0;
    if (a_points(cas) && !redimensionne(glo, REF_PTS, GLO_PNTSENS, r->nbpt, compte_refs)) return 0;
    if (cas == 9 && !redimensionne(glo, REF_BOI, GLO_GLOBALE, r->nbbo, compte_refs)) return 0;
    if (cas == 10) {
        if (!redimensionne(glo, REF_VEC, GLO_TRIPLET, 2, compte_refs)) return 0;
        stocke_triplet_libre(valeur<TRIPLET>(glo, REF_VEC, 0), &r->vecd);
        stocke_triplet_libre(valeur<TRIPLET>(glo, REF_VEC, 1), &r->vecf);
    }
    return 1;
}

int l_struct_ref(GLOBALE* glo, REFERENCE* r)
{
    if (glo == nullptr || r == nullptr || glo->nbt == 0) return 0;
    if (const int16_t* v = valeur<int16_t>(glo, REF_ENT, 0)) r->cas = *v;
    if (const int16_t* v = valeur<int16_t>(glo, REF_ENT, 1)) r->ind = *v;
    const int cas = r->cas;
    if (cas == 8) return 1;

    if (const int16_t* v = valeur<int16_t>(glo, REF_PLAN, 0)) r->plan = *v;
    if (const char* v = valeur<char>(glo, REF_LAB, 0); v != nullptr && glo->typ[REF_LAB] == GLO_TXT20)
        std::memcpy(r->lab, v, sizeof(CH20));
    if (cas == 1)
        if (const int16_t* v = valeur<int16_t>(glo, REF_ENT, 2)) r->grp = *v;
    if (a_ipr1(cas))
        if (const int16_t* v = valeur<int16_t>(glo, REF_IPR, 0)) r->ipr1 = *v;
    if (cas == 5)
        if (const int16_t* v = valeur<int16_t>(glo, REF_IPR, 1)) r->ipr2 = *v;
    if (a_profondeur(cas)) {
        if (const int32_t* v = valeur<int32_t>(glo, REF_PPRF, 0)) r->pprf = enr_vers_num_elt(*v);
        if (const char* v = valeur<char>(glo, REF_IEXTRP, 0)) r->iextrp = *v != 0;
        if (const double* v = valeur<double>(glo, REF_PRF, 0)) r->prf = *v;
    }
    auto compte_champ = [glo](int c) { return c < glo->nbt ? glo->nbe[c] : 0; };
    if (a_approches(cas)) {
        r->nbpa = compte_champ(REF_APP);
        r->nbpr = compte_champ(REF_RET);
    }
    if (a_ilots(cas)) r->nbil = compte_champ(REF_ILO);
    if (a_points(cas)) r->nbpt = compte_champ(REF_PTS);
    if (cas == 9) r->nbbo = compte_champ(REF_BOI);
    if (cas == 10) {
        if (const TRIPLET* v = valeur<TRIPLET>(glo, REF_VEC, 0)) lit_triplet_libre(&r->vecd, v);
        if (const TRIPLET* v = valeur<TRIPLET>(glo, REF_VEC, 1)) lit_triplet_libre(&r->vecf, v);
    }
    return 1;
}

int e_struct_ref_pro(REFERENCE* r, int i, int n)
{
    if (r == nullptr || !cas_valide(r->cas) || r->cas == REF_CAS_ILOT) return 0;
    GLOBALE* b = ref_pro(i, n);
    return b != nullptr ? e_struct_ref(0, b, r) : 0;
}

int l_struct_ref_pro(REFERENCE* r, int i, int n)
{
    if (r == nullptr) return 0;
    init_reference(r);
    GLOBALE* b = ref_pro(i, n);
    if (b == nullptr || !l_struct_ref(b, r)) return 0;
    return r->cas >= 1 && r->cas != REF_CAS_ILOT ? 1 : 0;
}

int e_struct_ref_ilo_pro(REFERENCE* r, int j, int i, int n)
{
    if (r == nullptr || r->cas != REF_CAS_ILOT) return 0;
    GLOBALE* ilot = entree<GLOBALE>(REF_ILO, GLO_GLOBALE, j, i, n);
    return ilot != nullptr ? e_struct_ref(0, ilot, r) : 0;
}

int l_struct_ref_ilo_pro(REFERENCE* r, int j, int i, int n)
{
    if (r == nullptr) return 0;
    init_reference(r);
    GLOBALE* ilot = entree<GLOBALE>(REF_ILO, GLO_GLOBALE, j, i, n);
    if (ilot == nullptr || !l_struct_ref(ilot, r)) return 0;
    return r->cas == REF_CAS_ILOT ? 1 : 0;
}

static int e_point(int c, TRIPLET* t, int j, int i, int n)
{
    TRIPLET* e = entree<TRIPLET>(c, GLO_TRIPLET, j, i, n);
    if (e == nullptr || t == nullptr) return 0;
    decompte(e->p0);
    decompte(e->p1);
    TRIPLET nouveau = *t;
    nouveau.p0 = compte(t->p0);
    nouveau.p1 = compte(t->p1);
    *e = nouveau;
    return 1;
}

static int l_point(int c, TRIPLET* t, int j, int i, int n)
{
    const TRIPLET* e = entree<TRIPLET>(c, GLO_TRIPLET, j, i, n);
    if (e == nullptr || t == nullptr) return 0;
    *t = *e;
    t->p0 = enr_vers_num_elt(e->p0);
    t->p1 = enr_vers_num_elt(e->p1);
    return 1;
}

int e_struct_ref_app_pro(TRIPLET* t, int j, int i, int n) { return e_point(REF_APP, t, j, i, n); }
int l_struct_ref_app_pro(TRIPLET* t, int j, int i, int n) { return l_point(REF_APP, t, j, i, n); }
int e_struct_ref_ret_pro(TRIPLET* t, int j, int i, int n) { return e_point(REF_RET, t, j, i, n); }
int l_struct_ref_ret_pro(TRIPLET* t, int j, int i, int n) { return l_point(REF_RET, t, j, i, n); }

int e_struct_ref_pts_pro(PNTSENS* p, int j, int i, int n)
{
    PNTSENS* e = entree<PNTSENS>(REF_PTS, GLO_PNTSENS, j, i, n);
    if (e == nullptr || p == nullptr) return 0;
    decompte(e->p0);
    *e = PNTSENS{compte(p->p0), p->m0};
    return 1;
}

int l_struct_ref_pts_pro(PNTSENS* p, int j, int i, int n)
{
    const PNTSENS* e = entree<PNTSENS>(REF_PTS, GLO_PNTSENS, j, i, n);
    if (e == nullptr || p == nullptr) return 0;
    *p = PNTSENS{enr_vers_num_elt(e->p0), e->m0};
    return 1;
}

int e_struct_ref_boi_pro(BOITE* b, int j, int i, int n)
{
    GLOBALE* e = entree<GLOBALE>(REF_BOI, GLO_GLOBALE, j, i, n);
    return e != nullptr ? e_struct_boi(e, b) : 0;
}

int l_struct_ref_boi_pro(BOITE* b, int j, int i, int n)
{
    if (b == nullptr) return 0;
    init_boite(b);
    GLOBALE* e = entree<GLOBALE>(REF_BOI, GLO_GLOBALE, j, i, n);
    return e != nullptr ? l_struct_boi(e, b) : 0;
}
