// Element buffer: the five process-wide buffers, their transfers to and from an element record,
// the element operations built on them, and the accessors of BUF_ELT and of its draft orders.
#include "bd_olg.h"

#include <algorithm>
#include <cstring>

#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olm.h"

BUF_ELT* buf_elt = nullptr;
EDM* buf_edm = nullptr;
ETAT* buf_eta = nullptr;

namespace {

template <class T>
bool obtient(T*& p) {
    // Cleared whole, padding too: a buffer copied out raw is the same whichever memory it got.
    p = static_cast<T*>(mallocC_vierge(sizeof(T)));
    return p != nullptr;
}

template <class T>
void libere(T*& p) {
    if (p != nullptr) freeC(p, sizeof(T));
    p = nullptr;
}

void signale(int* err, int code) {
    if (err != nullptr) *err = code;
}

bool bit(int i) { return buf_elt != nullptr && buf_elt->bit[i] != 0; }

void pose_bit(int i, bool v) {
    if (buf_elt != nullptr) buf_elt->bit[i] = v ? 1 : 0;
}

// Writes the buffers into element n in the order of the transfer table. Every failing step
// ends it with false; the callers undo what was written.
bool ecrit_buffers(int n) {
    const BUF_ELT& b = *buf_elt;
    if (b.bit[BUF_BIT_HORAIRE]) a_sarc(n); else e_sarc(n);
    if (b.bit[BUF_BIT_NEXIS]) a_exis(n); else e_exis(n);
    if (b.bit[BUF_BIT_FIL] && !e_struct_edm_elt(buf_edm, n)) return false;
    if (b.bit[BUF_BIT_NVISU]) a_visu(n); else e_visu(n);
    if (b.bit[BUF_BIT_HYS]) {
        if (!ecrit_buf_histo(n)) return false;
    } else if (b.bit[BUF_BIT_GEO]) {
        if (!ecrit_buf_geo(n)) return false;
    }
    if (b.bit[BUF_BIT_ETA] && !e_struct_eta_elt(buf_eta, n)) return false;
    if (!e_tabfca(1, BUF_ELT_NB_REE, b.ree, n)) return false;
    e_plan(b.ent[1], n);
    e_ngda(b.ent[2], n);
    return e_snom(b.str[0], n) && e_font(b.str[1], n);
}

// Takes element n, the last one, out of the table again: its record is freed (releasing the
// references it took) and both maps and high marks go back to their state before aj_bdd_elt.
void retire_dernier_elt(int n) {
    change_elts();
    int32_t enr = tab_pos_elt_gen[n];
    desalloue_stucture_globale(&tab_glo_elt_gen[enr]);
    tab_pos_elt_gen[n] = MAXELT_gen;
    tab_enr_elt_gen[enr] = MAXELT_gen;
    pos_fin_elt_gen = n - 1;
    if (enr == pos_glo_elt_gen) pos_glo_elt_gen = enr - 1;
}

// Bytes of each text of buf_elt that may be non-zero, and whether buf_eta holds the initial
// state: the clear of a read touches no more. buf_eta is written in this file only, and the texts
// by e_str and the read.
size_t str_ecrits[2] = {sizeof(BUF_ELT::str[0]), sizeof(BUF_ELT::str[1])};
bool eta_initial = false;

void raz_eta() {
    if (eta_initial) return;
    init_trietat(buf_eta);
    eta_initial = true;
}

// raz_elt's state of buf_elt.
void vide_buf_elt() {
    BUF_ELT& b = *buf_elt;
    memset(b.bit, 0, sizeof b.bit);
    memset(b.ent, 0, sizeof b.ent);
    memset(b.ree, 0, sizeof b.ree);
    for (int i = 0; i < 2; i++) {
        memset(b.str[i], 0, str_ecrits[i]);
        str_ecrits[i] = 0;
    }
}

bool buffers_presents() {
    return buf_elt != nullptr && buf_geo != nullptr && buf_edm != nullptr && buf_hys != nullptr &&
           buf_eta != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffer set.

// Buffers held before are not freed: the opening that calls this starts from none.
int alloc_buf_elt(void) {
    buf_elt = nullptr;
    buf_geo = nullptr;
    buf_edm = nullptr;
    buf_hys = nullptr;
    buf_eta = nullptr;
    if (!obtient(buf_elt) || !obtient(buf_geo) || !obtient(buf_edm) || !obtient(buf_hys) ||
        !obtient(buf_eta)) {
        desalloc_buf_elt();
        return 0;
    }
    hys_geo_neufs();
    str_ecrits[0] = str_ecrits[1] = sizeof(BUF_ELT::str[0]);
    eta_initial = false;
    raz_elt();
    return 1;
}

int desalloc_buf_elt(void) {
    libere(buf_eta);
    libere(buf_hys);
    libere(buf_edm);
    libere(buf_geo);
    libere(buf_elt);
    eta_initial = false;
    return 0;
}

int raz_elt(void) {
    if (buf_elt != nullptr) {
        memset(buf_elt, 0, sizeof(BUF_ELT));
        str_ecrits[0] = str_ecrits[1] = 0;
    }
    raz_geo();
    raz_hys();
    if (buf_edm != nullptr) init_triedm(buf_edm);
    if (buf_eta != nullptr) {
        init_trietat(buf_eta);
        eta_initial = true;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Transfers and element operations.

// All or nothing: the record is copied first and put back when a step fails, so a failed write
// leaves n as it was (the copy's references balance the ones it gives back).
int affecte_struct_buf_elt(int n) {
    GLOBALE* glo = glo_elt(n);
    if (glo == nullptr || !buffers_presents()) return 0;
    GLOBALE avant{};
    if (!copie_stucture_globale(glo, &avant)) {
        desalloue_stucture_globale(&avant);
        return 0;
    }
    if (!ecrit_buffers(n)) {
        desalloue_stucture_globale(glo);
        *glo = avant;
        return 0;
    }
    desalloue_stucture_globale(&avant);
    return 1;
}

int affecte_buf_elt_struct(int n) {
    if (!buffers_presents()) {
        raz_elt();
        return 1;
    }
    // The record read once; the readers of the sub-records below look it up themselves.
    const GLOBALE* g = glo_elt(n);
    ENTETE_ELT h;
    l_entete_glb(g, &h);
    // The clear of raz_elt, but for what the readers below clear themselves: the history when n
    // has one, the geometry when it is read, the state when n has one, and the thread always.
    // Each clear touches only what was written since the last one.
    auto rempli = [g](int champ) { return g != nullptr && g->nbt > champ && g->nbe[champ] != 0; };
    const bool his = lit_bloc_champ(g, ELT_HIS) != nullptr, geo = !his && rempli(ELT_GEO), eta = rempli(ELT_ETA);
    vide_buf_elt();
    if (!geo) raz_geo();
    if (!his) raz_hys();
    if (!eta) raz_eta();
    BUF_ELT& b = *buf_elt;
    b.bit[BUF_BIT_HORAIRE] = h.sarc == 0;
    b.bit[BUF_BIT_NEXIS] = h.exis == 0;
    // Without draft orders the thread is only set to its initial state, as l_struct_edm_elt does.
    if (rempli(ELT_EDM)) {
        b.bit[BUF_BIT_FIL] = l_struct_edm_elt(buf_edm, n) != 0;
    } else {
        init_triedm(buf_edm);
        b.bit[BUF_BIT_FIL] = 0;
    }
    b.bit[BUF_BIT_NVISU] = h.visu == 0;
    if (his) {
        b.bit[BUF_BIT_HYS] = 1;
        lit_buf_histo(n);
    } else if (geo) {
        b.bit[BUF_BIT_GEO] = 1;
        lit_buf_geo(n);
    }
    // l_struct_eta sets buf_eta to its initial state before it reads.
    if (eta) eta_initial = false;
    b.bit[BUF_BIT_ETA] = eta && l_struct_eta(buf_eta, l_eta_elt(n)) != 0;
    int32_t nb = BUF_ELT_NB_REE;
    l_tabfca_glb(1, &nb, b.ree, g);
    b.ent[1] = h.plan;
    b.ent[2] = h.ngda;
    size_t ln = 0, lf = 0;
    l_nom_font_glb(g, b.str[0], b.str[1], &ln, &lf);
    str_ecrits[0] = std::max(str_ecrits[0], ln + 1);
    str_ecrits[1] = std::max(str_ecrits[1], lf + 1);
    return 1;
}

// A write that fails takes the new element out again, so that 0 always means no element added.
int ajoute_elt(void) {
    if (!buffers_presents()) return 0;
    int avant = dernier_elt();
    int n = aj_bdd_elt();
    if (dernier_elt() != avant + 1 || n != avant + 1) return 0;
    if (!ecrit_buffers(n)) {
        retire_dernier_elt(n);
        return 0;
    }
    return n;
}

int ecritelt(int n) {
    if (n < 0 || n > dernier_elt()) return 0;
    return affecte_struct_buf_elt(n);
}

int supprime_elt(int n) { return sup_bdd_elt(n); }
int recupelt(int n) { return recup_bdd_elt(n); }

int lit_elt(int n) {
    if (!valid_glb(glo_elt(n))) return 0;
    return affecte_buf_elt_struct(n);
}

int litsup_elt(int n) {
    if (glo_elt(n) == nullptr) return 0;
    return affecte_buf_elt_struct(n);
}

int litout_elt(int n) {
    if (!litsup_elt(n)) return 0;
    return l_compt(n) != 0 && l_stock(n) && l_exis(n) ? 1 : LITOUT_NON_REFER;
}

int litact_elt(int n, int* err) {
    if (lit_elt(n)) return 0;
    if (litsup_elt(n)) return 1;
    signale(err, ERR_BUF_ILLISIBLE);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Accessors of BUF_ELT.

int l_sens(void) { return bit(BUF_BIT_HORAIRE) ? 0 : 1; }
int e_senst(void) { pose_bit(BUF_BIT_HORAIRE, false); return 0; }
int e_sensh(void) { pose_bit(BUF_BIT_HORAIRE, true); return 0; }
int l_bite(void) { return bit(BUF_BIT_NEXIS) ? 0 : 1; }
int e_bite(void) { pose_bit(BUF_BIT_NEXIS, false); return 0; }
int a_bite(void) { pose_bit(BUF_BIT_NEXIS, true); return 0; }
int l_visi(void) { return bit(BUF_BIT_NVISU) ? 0 : 1; }
int e_visi(void) { pose_bit(BUF_BIT_NVISU, false); return 0; }
int a_visi(void) { pose_bit(BUF_BIT_NVISU, true); return 0; }

namespace {
int copie_vers_buf(const double* v, int nb) {
    if (buf_elt != nullptr) memcpy(buf_elt->ree, v, nb * sizeof(double));
    return 0;
}
int copie_depuis_buf(double* v, int nb) {
    if (buf_elt != nullptr) memcpy(v, buf_elt->ree, nb * sizeof(double));
    return 0;
}
}  // namespace

int e_fca(const double v[9]) { return copie_vers_buf(v, 9); }
int l_fca(double v[9]) { return copie_depuis_buf(v, 9); }
int e_12(const double v[12]) { return copie_vers_buf(v, 12); }
int l_12(double v[12]) { return copie_depuis_buf(v, 12); }

int e_long(int i, int32_t valeur, int* err) {
    if (buf_elt != nullptr && i >= 0 && i < BUF_ELT_NB_ENT)
        buf_elt->ent[i] = valeur;
    else
        signale(err, ERR_BUF_E_ENT);
    return 0;
}

int l_long(int i, int32_t* valeur, int* err) {
    *valeur = 0;
    if (buf_elt != nullptr && i >= 0 && i < BUF_ELT_NB_ENT)
        *valeur = buf_elt->ent[i];
    else
        signale(err, ERR_BUF_L_ENT);
    return 0;
}

int e_reel(int i, double valeur, int* err) {
    if (buf_elt != nullptr && i >= 0 && i < BUF_ELT_NB_REE)
        buf_elt->ree[i] = valeur;
    else
        signale(err, ERR_BUF_E_REE);
    return 0;
}

int l_reel(int i, double* valeur, int* err) {
    *valeur = 0.0;
    if (buf_elt != nullptr && i >= 0 && i < BUF_ELT_NB_REE)
        *valeur = buf_elt->ree[i];
    else
        signale(err, ERR_BUF_L_REE);
    return 0;
}

int e_str(int i, const char* texte, int* err) {
    if (buf_elt != nullptr && (i == 0 || i == 1)) {
        char* dest = buf_elt->str[i];
        size_t l = texte != nullptr ? strnlen(texte, sizeof(buf_elt->str[i]) - 1) : 0;
        if (l > 0) memmove(dest, texte, l);
        dest[l] = '\0';
        str_ecrits[i] = std::max(str_ecrits[i], l + 1);
    } else {
        signale(err, ERR_BUF_E_STR);
    }
    return 0;
}

int l_str(int i, char* texte, int* err) {
    if (buf_elt != nullptr && (i == 0 || i == 1)) {
        const char* source = buf_elt->str[i];
        size_t l = strnlen(source, sizeof(buf_elt->str[i]) - 1);
        memmove(texte, source, l);
        texte[l] = '\0';
    } else {
        signale(err, ERR_BUF_L_STR);
    }
    return 0;
}

int e_niveltgdao(int32_t niveau) {
    if (buf_elt != nullptr) buf_elt->ent[2] = niveau;
    return 0;
}

int32_t l_niveltgdao(void) { return buf_elt != nullptr ? buf_elt->ent[2] : 0; }

// ---------------------------------------------------------------------------------------------
// Draft orders in buf_edm.

namespace {
EDM* fil() { return bit(BUF_BIT_FIL) && buf_edm != nullptr ? buf_edm : nullptr; }

int pose(int EDM::*champ, int valeur) {
    EDM* e = fil();
    if (e == nullptr) return 0;
    e->*champ = valeur;
    return 1;
}

int lit(int EDM::*champ) {
    EDM* e = fil();
    return e != nullptr ? e->*champ : 0;
}

int pose_type(int EDM::*champ, int valeur) {
    if (valeur < 0 || valeur >= 16) return 0;
    return pose(champ, valeur);
}
}  // namespace

int cree_fil(void) {
    if (buf_elt == nullptr || bit(BUF_BIT_FIL)) return 0;
    pose_bit(BUF_BIT_FIL, true);
    return 1;
}

int test_fil(void) { return bit(BUF_BIT_FIL) ? 1 : 0; }
int kill_fil(void) { pose_bit(BUF_BIT_FIL, false); return 1; }
int e_tydep(int valeur) { return pose_type(&EDM::tydep, valeur); }
int l_tydep(void) { return lit(&EDM::tydep); }
int e_tyray(int valeur) { return pose_type(&EDM::tyray, valeur); }
int l_tyray(void) { return lit(&EDM::tyray); }
int sdep1(void) { return lit(&EDM::sgn1); }
int dep1_p(void) { return pose(&EDM::sgn1, 1); }
int dep1_m(void) { return pose(&EDM::sgn1, -1); }
int sdep2(void) { return lit(&EDM::sgn2); }
int dep2_p(void) { return pose(&EDM::sgn2, 1); }
int dep2_m(void) { return pose(&EDM::sgn2, -1); }
int l_mar1(void) { return lit(&EDM::mar1); }
int e_mar1(void) { return pose(&EDM::mar1, 1); }
int a_mar1(void) { return pose(&EDM::mar1, 0); }
int l_mar2(void) { return lit(&EDM::mar2); }
int e_mar2(void) { return pose(&EDM::mar2, 1); }
int a_mar2(void) { return pose(&EDM::mar2, 0); }
int l_rac1(void) { return lit(&EDM::rac1); }
int e_rac1(void) { return pose(&EDM::rac1, 1); }
int a_rac1(void) { return pose(&EDM::rac1, 0); }
int l_rac2(void) { return lit(&EDM::rac2); }
int e_rac2(void) { return pose(&EDM::rac2, 1); }
int a_rac2(void) { return pose(&EDM::rac2, 0); }
