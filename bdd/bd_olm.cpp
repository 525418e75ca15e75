// History and geometry buffers: cleared states, flags, accessors, and transfers to and from
// the history record and the geometry sub-record of an element.
#include "bd_olm.h"

#include <cstring>

#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"

BUF_HYS* buf_hys = nullptr;
BUF_GEO* buf_geo = nullptr;

namespace {

// A reference that a buffer accepts: an element number from 0 to the last one.
bool num_accepte(int e) { return e >= 0 && e <= pos_fin_elt_gen; }

bool avec_hys() { return buf_elt != nullptr && buf_hys != nullptr && buf_elt->bit[BUF_BIT_HYS] != 0; }
bool avec_geo() { return buf_elt != nullptr && buf_geo != nullptr && buf_elt->bit[BUF_BIT_GEO] != 0; }

bool tri_ok(int i) { return i >= 0 && i < BUF_HYS_NB_TRI; }
bool ref_ok(int k) { return k == 0 || k == 1; }

void signale(int* err, int code) {
    if (err != nullptr) *err = code;
}

// Copies at most room - 1 characters and the terminating zero; a null text empties.
void copie_texte(char* dest, const char* source, size_t room) {
    size_t l = source != nullptr ? strnlen(source, room - 1) : 0;
    if (l > 0) memmove(dest, source, l);
    dest[l] = '\0';
}

PNTELT& ref_tri(TRIPLET& t, int k) { return k == 0 ? t.p0 : t.p1; }
int32_t& mode_tri(TRIPLET& t, int k) { return k == 0 ? t.m0 : t.m1; }

// Entries of the history buffer that may differ from empty ones since its last clear, the
// buffer that clear was of, and the no-element value it wrote. Every write of either buffer goes
// through hys_modifie or geo_modifie, so a buffer still marked clear for the current buffer and
// value reads exactly as a new clear would leave it.
int tri_ecrits = BUF_HYS_NB_TRI;
const BUF_HYS* buf_vide = nullptr;
int32_t vide_pour = -1;
bool hys_clair = false;  // nothing of buf_vide written since its clear
const BUF_GEO* geo_vide = nullptr;
int32_t geo_vide_pour = -1;

// The history buffer, to be written.
BUF_HYS& hys_modifie() {
    hys_clair = false;
    return *buf_hys;
}

// Entry i of the history buffer, to be written.
TRIPLET& tri_modifie(int i) {
    if (i >= tri_ecrits) tri_ecrits = i + 1;
    return hys_modifie().tri[i];
}

BUF_GEO& geo_modifie() {
    geo_vide = nullptr;
    return *buf_geo;
}

void vide_triplet(TRIPLET& t) {
    t.p0 = t.p1 = MAXELT_gen;
    t.m0 = t.m1 = 0;
    t.pt[0] = t.pt[1] = t.pt[2] = 0.0;
}

// -1 in a buffer means none too; the record writers would take it for element 1.
void sans_moins_un(PNTELT& p) {
    if (p == -1) p = MAXELT_gen;
}

// Steps of ecrit_buf_histo after the record exists; false at the first failure.
bool ecrit_champs_histo(int n) {
    BUF_HYS& h = hys_modifie();
    if (!all_ent_his(BUF_HYS_NB_ENT, n)) return false;
    for (int i = 0; i < BUF_HYS_NB_ENT; i++)
        if (!e_ent_his(i, h.ent[i], n)) return false;
    int k = h.ent[2];
    if (!all_tri_his(k, n)) return false;
    for (int i = 0; i < k; i++) {
        sans_moins_un(h.tri[i].p0);
        sans_moins_un(h.tri[i].p1);
        if (!e_tri_his(i, h.tri[i], n)) return false;
    }
    if (!all_pnt_his(BUF_HYS_NB_PNT, n)) return false;
    for (int i = 0; i < BUF_HYS_NB_PNT; i++) {
        sans_moins_un(h.pnt[i]);
        if (!e_pnt_his(i, h.pnt[i], n)) return false;
    }
    if (!all_mod_his(BUF_HYS_NB_PNT, n)) return false;
    for (int i = 0; i < BUF_HYS_NB_PNT; i++)
        if (!e_mod_his(i, h.mod[i], n)) return false;
    if (!all_dou_his(BUF_HYS_NB_VEC, n)) return false;
    for (int i = 0; i < BUF_HYS_NB_VEC; i++)
        if (!e_dou_his(i, h.vec[i], n)) return false;
    if (!all_str_his(1, n)) return false;
    return e_str_his(0, h.str, n) != 0;
}

// The arrays of an existing geometry sub-record must hold every value of the buffer.
bool geo_assez_grand(int n) {
    return tes_tout_elt(ELT_GEO, GEO_ENT, n) >= BUF_GEO_NB_ENT &&
           tes_tout_elt(ELT_GEO, GEO_PNT, n) >= BUF_GEO_NB_PNT &&
           tes_tout_elt(ELT_GEO, GEO_MOD, n) >= BUF_GEO_NB_PNT &&
           tes_tout_elt(ELT_GEO, GEO_DOU, n) >= BUF_GEO_NB_PNT &&
           tes_tout_elt(ELT_GEO, GEO_STR, n) >= 1;
}

bool dimensionne_geo(int n) {
    return all_ent_geo(BUF_GEO_NB_ENT, n) && all_pnt_geo(BUF_GEO_NB_PNT, n) &&
           all_mod_geo(BUF_GEO_NB_PNT, n) && all_dou_geo(BUF_GEO_NB_PNT, n) && all_str_geo(1, n);
}

bool ecrit_champs_geo(int n) {
    BUF_GEO& g = *buf_geo;
    for (int i = 0; i < BUF_GEO_NB_ENT; i++)
        if (!e_ent_geo(i, g.ent[i], n)) return false;
    for (int i = 0; i < BUF_GEO_NB_PNT; i++) {
        if (g.pnt[i] == -1) geo_modifie().pnt[i] = MAXELT_gen;
        if (!e_pnt_geo(i, g.pnt[i], n)) return false;
    }
    for (int i = 0; i < BUF_GEO_NB_PNT; i++)
        if (!e_mod_geo(i, g.mod[i], n)) return false;
    for (int i = 0; i < BUF_GEO_NB_PNT; i++)
        if (!e_dou_geo(i, g.ree[i], n)) return false;
    return e_str_geo(0, g.str, n) != 0;
}

}  // namespace

int raz_hys(void) {
    if (buf_hys == nullptr) return 0;
    BUF_HYS& h = *buf_hys;
    // Nothing when nothing was written since the last clear, else only the entries written since,
    // unless the buffer or the no-element value is new.
    const bool meme = buf_vide == buf_hys && vide_pour == MAXELT_gen;
    if (meme && hys_clair) return 0;
    if (!meme) tri_ecrits = BUF_HYS_NB_TRI;
    memset(h.ent, 0, sizeof h.ent);
    for (int i = 0; i < tri_ecrits; i++) vide_triplet(h.tri[i]);
    memset(h.mod, 0, sizeof h.mod);
    memset(h.vec, 0, sizeof h.vec);
    memset(h.str, 0, sizeof h.str);
    h.pnt[0] = h.pnt[1] = MAXELT_gen;
    buf_vide = buf_hys;
    vide_pour = MAXELT_gen;
    tri_ecrits = 0;
    hys_clair = true;
    return 0;
}

void hys_geo_neufs(void) {
    tri_ecrits = BUF_HYS_NB_TRI;
    buf_vide = nullptr;
    hys_clair = false;
    geo_vide = nullptr;
}

int raz_geo(void) {
    if (buf_geo == nullptr || (geo_vide == buf_geo && geo_vide_pour == MAXELT_gen)) return 0;
    memset(buf_geo, 0, sizeof(BUF_GEO));
    for (int32_t& p : buf_geo->pnt) p = MAXELT_gen;
    geo_vide = buf_geo;
    geo_vide_pour = MAXELT_gen;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Flags.

int phys(void) { return buf_elt != nullptr && buf_elt->bit[BUF_BIT_HYS] ? 1 : 0; }
int test_hys(void) { return phys(); }

int cree_hys(void) {
    if (buf_elt == nullptr || buf_elt->bit[BUF_BIT_HYS]) return 0;
    buf_elt->bit[BUF_BIT_HYS] = 1;
    return 1;
}

int kill_hys(void) {
    if (buf_elt == nullptr || !buf_elt->bit[BUF_BIT_HYS]) return 0;
    buf_elt->bit[BUF_BIT_HYS] = 0;
    return 1;
}

int pgeo(void) { return buf_elt != nullptr && buf_elt->bit[BUF_BIT_GEO] ? 1 : 0; }

int cree_geo(void) {
    if (buf_elt == nullptr || buf_elt->bit[BUF_BIT_GEO]) return 0;
    buf_elt->bit[BUF_BIT_GEO] = 1;
    return 1;
}

int kill_geo(void) {
    if (buf_elt == nullptr || !buf_elt->bit[BUF_BIT_GEO]) return 0;
    buf_elt->bit[BUF_BIT_GEO] = 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transfers.

// A TRIPLET count outside 0..500 is refused before n's former history is touched; any later
// failure removes the half-written record.
int ecrit_buf_histo(int n) {
    if (buf_hys == nullptr) return 0;
    int k = buf_hys->ent[2];
    if (k < 0 || k > BUF_HYS_NB_TRI) return 0;
    if (!cre_his(n)) return 0;
    if (!ecrit_champs_histo(n)) {
        sup_his(n);
        return 0;
    }
    return 1;
}

int lit_buf_histo(int n) {
    if (buf_hys == nullptr || !tes_his(n)) return 0;
    raz_hys();
    BUF_HYS& h = hys_modifie();
    // Each array in one read, values the record lacks at their defaults.
    l_tab_ent_his(0, BUF_HYS_NB_ENT, h.ent, n);
    int k = h.ent[2];
    if (k > BUF_HYS_NB_TRI) k = BUF_HYS_NB_TRI;
    if (k > 0) {
        tri_modifie(k - 1);  // entries 0 to k - 1 are written
        l_tab_tri_his(0, k, h.tri, n);
    }
    for (int i = 0; i < BUF_HYS_NB_PNT; i++) l_pnt_his(i, &h.pnt[i], n);
    l_tab_mod_his(0, BUF_HYS_NB_PNT, h.mod, n);
    l_tab_dou_his(0, BUF_HYS_NB_VEC, h.vec, n);
    l_str_his(0, h.str, n);
    return 1;
}

// An existing sub-record keeps its arrays; one too small for the buffer is refused before any
// value is written. A sub-record created here is removed again when its writing fails.
int ecrit_buf_geo(int n) {
    if (buf_geo == nullptr) return 0;
    bool nouveau = !tes_geo(n);
    if (nouveau) {
        if (!cre_geo(n)) return 0;
        if (!dimensionne_geo(n)) {
            sup_geo(n);
            return 0;
        }
    } else if (!geo_assez_grand(n)) {
        return 0;
    }
    if (!ecrit_champs_geo(n)) {
        if (nouveau) sup_geo(n);
        return 0;
    }
    return 1;
}

int lit_buf_geo(int n) {
    if (buf_geo == nullptr || !tes_geo(n)) return 0;
    raz_geo();
    BUF_GEO& g = geo_modifie();
    for (int i = 0; i < BUF_GEO_NB_ENT; i++) l_ent_geo(i, &g.ent[i], n);
    for (int i = 0; i < BUF_GEO_NB_PNT; i++) l_pnt_geo(i, &g.pnt[i], n);
    for (int i = 0; i < BUF_GEO_NB_PNT; i++) l_mod_geo(i, &g.mod[i], n);
    for (int i = 0; i < BUF_GEO_NB_PNT; i++) l_dou_geo(i, &g.ree[i], n);
    l_str_geo(0, g.str, n);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// History buffer accessors.

int e_lhys(int i, int32_t valeur, int* err) {
    if (avec_hys() && i >= 0 && i < BUF_HYS_NB_ENT)
        hys_modifie().ent[i] = valeur;
    else
        signale(err, ERR_HYS_E_ENT);
    return 0;
}

int l_lhys(int i, int32_t* valeur, int* err) {
    *valeur = 0;
    if (avec_hys() && i >= 0 && i < BUF_HYS_NB_ENT)
        *valeur = buf_hys->ent[i];
    else
        signale(err, ERR_HYS_L_ENT);
    return 0;
}

int32_t l_lhys_se(int i) {
    if (buf_hys == nullptr || i < 0 || i >= BUF_HYS_NB_ENT) return 0;
    return buf_hys->ent[i];
}

int e_rhys(int i, int j, double valeur, int* err) {
    if (avec_hys() && tri_ok(i) && j >= 0 && j < 3)
        tri_modifie(i).pt[j] = valeur;
    else
        signale(err, ERR_HYS_E_PT);
    return 0;
}

int l_rhys(int i, int j, double* valeur, int* err) {
    *valeur = 0.0;
    if (avec_hys() && tri_ok(i) && j >= 0 && j < 3)
        *valeur = buf_hys->tri[i].pt[j];
    else
        signale(err, ERR_HYS_L_PT);
    return 0;
}

int e_pointhys(int i, const double point[3]) {
    if (buf_hys == nullptr || !tri_ok(i)) return 0;
    memcpy(tri_modifie(i).pt, point, sizeof(buf_hys->tri[i].pt));
    return 1;
}

int l_pointhys(int i, double point[3]) {
    point[0] = point[1] = point[2] = 0.0;
    if (buf_hys == nullptr || !tri_ok(i)) return 0;
    memcpy(point, buf_hys->tri[i].pt, sizeof(buf_hys->tri[i].pt));
    return 1;
}

int e_shys(int i, const char* texte, int* err) {
    if (buf_hys != nullptr && i == 0)
        copie_texte(hys_modifie().str, texte, sizeof(buf_hys->str));
    else
        signale(err, ERR_HYS_E_STR);
    return 0;
}

int l_shys(int i, char* texte, int* err) {
    if (buf_hys != nullptr && i == 0)
        copie_texte(texte, buf_hys->str, sizeof(buf_hys->str));
    else
        signale(err, ERR_HYS_L_STR);
    return 0;
}

int e_poihys(int i, int k, int e) {
    if (!avec_hys() || !tri_ok(i) || !ref_ok(k)) return 0;
    PNTELT& p = ref_tri(tri_modifie(i), k);
    if (p != MAXELT_gen || !num_accepte(e)) return 0;
    p = e;
    return 1;
}

int a_poihys(int i, int k) {
    if (!avec_hys() || !tri_ok(i) || !ref_ok(k)) return 0;
    PNTELT& p = ref_tri(tri_modifie(i), k);
    if (p == MAXELT_gen) return 0;
    p = MAXELT_gen;
    return 1;
}

int l_poihys(int i, int k) {
    if (!avec_hys() || !tri_ok(i) || !ref_ok(k)) return MAXELT_gen;
    return ref_tri(buf_hys->tri[i], k);
}

int e_modhys(int i, int k, int32_t valeur) {
    if (!avec_hys() || !tri_ok(i) || !ref_ok(k)) return 0;
    mode_tri(tri_modifie(i), k) = valeur;
    return 1;
}

int l_modhys(int i, int k) {
    if (!avec_hys() || !tri_ok(i) || !ref_ok(k)) return 0;
    return mode_tri(buf_hys->tri[i], k);
}

int raz_un_hys(int i) {
    if (!avec_hys() || !tri_ok(i)) return 0;
    vide_triplet(tri_modifie(i));
    return 1;
}

int a_touthys(int i) { return raz_un_hys(i); }

int e_touthys(int i, const double point[3], int p0, int p1, int m0, int m1) {
    if (!avec_hys() || !tri_ok(i)) return 0;
    TRIPLET& t = tri_modifie(i);
    if (t.p0 != MAXELT_gen || t.p1 != MAXELT_gen) return 0;
    memcpy(t.pt, point, sizeof(t.pt));
    if (num_accepte(p0)) t.p0 = p0;
    if (num_accepte(p1)) t.p1 = p1;
    t.m0 = m0;
    t.m1 = m1;
    return 1;
}

int l_touthys(int i, double point[3], int* p0, int* p1, int* m0, int* m1) {
    if (!avec_hys() || !tri_ok(i)) return 0;
    const TRIPLET& t = buf_hys->tri[i];
    memcpy(point, t.pt, sizeof(t.pt));
    *p0 = t.p0;
    *p1 = t.p1;
    *m0 = t.m0;
    *m1 = t.m1;
    return 1;
}

namespace {
int e_vec3(int debut, const double v[3]) {
    if (!avec_hys()) return 0;
    memcpy(&hys_modifie().vec[debut], v, 3 * sizeof(double));
    return 1;
}
int l_vec3(int debut, double v[3]) {
    if (!avec_hys()) return 0;
    memcpy(v, &buf_hys->vec[debut], 3 * sizeof(double));
    return 1;
}
}  // namespace

int e_vathys(const double v[3]) { return e_vec3(0, v); }
int e_vsohys(const double v[3]) { return e_vec3(3, v); }
int l_vathys(double v[3]) { return l_vec3(0, v); }
int l_vsohys(double v[3]) { return l_vec3(3, v); }

int e_vhys(int i, double valeur, int* err) {
    if (avec_hys() && i >= 0 && i < BUF_HYS_NB_VEC)
        hys_modifie().vec[i] = valeur;
    else
        signale(err, ERR_HYS_E_VEC);
    return 0;
}

int l_vhys(int i, double* valeur, int* err) {
    *valeur = 0.0;
    if (avec_hys() && i >= 0 && i < BUF_HYS_NB_VEC)
        *valeur = buf_hys->vec[i];
    else
        signale(err, ERR_HYS_L_VEC);
    return 0;
}

int e_phys(int k, int e) {
    if (!avec_hys() || !ref_ok(k)) return 0;
    if (buf_hys->pnt[k] != MAXELT_gen || !num_accepte(e)) return 0;
    hys_modifie().pnt[k] = e;
    return 1;
}

int a_phys(int k) {
    if (!avec_hys() || !ref_ok(k) || buf_hys->pnt[k] == MAXELT_gen) return 0;
    hys_modifie().pnt[k] = MAXELT_gen;
    return 1;
}

int l_phys(int k) {
    if (!avec_hys() || !ref_ok(k)) return MAXELT_gen;
    return buf_hys->pnt[k];
}

int e_mhys(int k, int32_t valeur) {
    if (!avec_hys() || !ref_ok(k)) return 0;
    hys_modifie().mod[k] = valeur;
    return 1;
}

int l_mhys(int k) {
    if (!avec_hys() || !ref_ok(k)) return 0;
    return buf_hys->mod[k];
}

int e_pathys(int e) { return e_phys(0, e); }
int e_psohys(int e) { return e_phys(1, e); }
int a_pathys(void) { return a_phys(0); }
int a_psohys(void) { return a_phys(1); }
int l_pathys(void) { return l_phys(0); }
int l_psohys(void) { return l_phys(1); }
int e_mathys(int32_t valeur) { return e_mhys(0, valeur); }
int e_msohys(int32_t valeur) { return e_mhys(1, valeur); }
int l_mathys(void) { return l_mhys(0); }
int l_msohys(void) { return l_mhys(1); }

// ---------------------------------------------------------------------------------------------
// Geometry buffer accessors.

namespace {
bool geo_ok(int i) { return i >= 0 && i < BUF_GEO_NB_PNT; }
}  // namespace

int e_lgeo(int i, int32_t valeur, int* err) {
    if (avec_geo() && i >= 0 && i < BUF_GEO_NB_ENT)
        geo_modifie().ent[i] = valeur;
    else
        signale(err, ERR_GEO_E_ENT);
    return 0;
}

int l_lgeo(int i, int32_t* valeur, int* err) {
    *valeur = 0;
    if (avec_geo() && i >= 0 && i < BUF_GEO_NB_ENT)
        *valeur = buf_geo->ent[i];
    else
        signale(err, ERR_GEO_L_ENT);
    return 0;
}

int e_rgeo(int i, double valeur, int* err) {
    if (avec_geo() && geo_ok(i))
        geo_modifie().ree[i] = valeur;
    else
        signale(err, ERR_GEO_E_REE);
    return 0;
}

int l_rgeo(int i, double* valeur, int* err) {
    *valeur = 0.0;
    if (avec_geo() && geo_ok(i))
        *valeur = buf_geo->ree[i];
    else
        signale(err, ERR_GEO_L_REE);
    return 0;
}

int e_poi(int i, int e) {
    if (!avec_geo() || !geo_ok(i)) return 0;
    if (buf_geo->pnt[i] != MAXELT_gen || !num_accepte(e)) return 0;
    geo_modifie().pnt[i] = e;
    return 1;
}

int a_poi(int i) {
    if (!avec_geo() || !geo_ok(i) || buf_geo->pnt[i] == MAXELT_gen) return 0;
    geo_modifie().pnt[i] = MAXELT_gen;
    return 1;
}

int l_poi(int i) {
    if (!avec_geo() || !geo_ok(i)) return MAXELT_gen;
    return buf_geo->pnt[i];
}

int e_mod(int i, int32_t valeur) {
    if (!avec_geo() || !geo_ok(i)) return 0;
    geo_modifie().mod[i] = valeur;
    return 1;
}

int l_mod(int i) {
    if (!avec_geo() || !geo_ok(i)) return 0;
    return buf_geo->mod[i];
}

int e_sgeo(int i, const char* texte, int* err) {
    if (buf_geo != nullptr && i == 0)
        copie_texte(geo_modifie().str, texte, sizeof(buf_geo->str));
    else
        signale(err, ERR_GEO_E_STR);
    return 0;
}

int l_sgeo(int i, char* texte, int* err) {
    if (buf_geo != nullptr && i == 0)
        copie_texte(texte, buf_geo->str, sizeof(buf_geo->str));
    else
        signale(err, ERR_GEO_L_STR);
    return 0;
}
