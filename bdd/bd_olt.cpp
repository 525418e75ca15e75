// Working buffers of a buffer-table element and of a trajectory: one body for both families,
// told which table it serves by a small description of that table's operations.
#include "bd_olt.h"

#include <cstring>

#include "bd_elr.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_tam.h"
#include "bd_tra.h"

BUF_TAM* buf_tam = nullptr;
EDM* buf_mdm = nullptr;
BUF_TRA* buf_tra = nullptr;
EDM* buf_tdm = nullptr;

namespace {

// The buffer table: reals 13 to 16 read from the draft orders only while they are on.
struct Tam {
    using Buf = BUF_TAM;
    static Buf*& buf() { return buf_tam; }
    static EDM*& edm() { return buf_mdm; }
    static constexpr bool reels_fil_toujours = false;
    static int echec() { return MAXTAM; }
    static int aj() { return aj_bdd_tam(); }
    static int dernier() { return dernier_tam(); }
    static int valid(int n) { return valid_tam(n); }
    static int a_sarc(int n) { return a_sarctam(n); }
    static int e_sarc(int n) { return e_sarctam(n); }
    static int l_sarc(int n) { return l_sarctam(n); }
    static int e_edm(EDM* e, int n) { return e_struct_edm_tam(e, n); }
    static int l_edm(EDM* e, int n) { return l_struct_edm_tam(e, n); }
    static int e_reels(const double* v, int n) { return e_tabfcatam(1, BUF_TAM_NB_REE, v, n); }
    static void l_reels(double* v, int n) {
        int32_t nb = BUF_TAM_NB_REE;
        l_tabfcatam(1, &nb, v, n);
    }
    static void e_plan(int v, int n) { e_plantam(v, n); }
    static int l_plan(int n) { return l_plantam(n); }
    static void e_tyre(int v, int n) { e_tyretam(v, n); }
    static int l_tyre(int n) { return l_tyretam(n); }
    static void e_ngda(int v, int n) { e_ngdatam(v, n); }
    static int l_ngda(int n) { return l_ngdatam(n); }
    static int e_str(const char* s, int n) { return e_strtam(s, n); }
    static void l_str(char* s, int n) { l_strtam(s, n); }
    // The last element, just appended, leaves the table again.
    static void retire(int n) {
        int32_t enr = tab_pos_tam[n];
        desalloue_stucture_globale(&tab_glo_tam[enr]);
        tab_pos_tam[n] = MAXTAM;
        tab_enr_tam[enr] = MAXTAM;
        pos_fin_tam = n - 1;
        if (enr == pos_glo_tam) pos_glo_tam = enr - 1;
    }
};

// Trajectories of the current database: reals 13 to 16 always come from the draft orders.
struct Tra {
    using Buf = BUF_TRA;
    static Buf*& buf() { return buf_tra; }
    static EDM*& edm() { return buf_tdm; }
    static constexpr bool reels_fil_toujours = true;
    static int echec() { return 0; }
    static int aj() { return aj_bdd_tra(); }
    static int dernier() { return dernier_tra(); }
    static int valid(int n) { return valid_tra(n); }
    static int a_sarc(int n) { return a_sarctra(n); }
    static int e_sarc(int n) { return e_sarctra(n); }
    static int l_sarc(int n) { return l_sarctra(n); }
    static int e_edm(EDM* e, int n) { return e_struct_edm_tra(e, n); }
    static int l_edm(EDM* e, int n) { return l_struct_edm_tra(e, n); }
    static int e_reels(const double* v, int n) { return e_tabfcatra(1, BUF_TAM_NB_REE, v, n); }
    static void l_reels(double* v, int n) {
        int32_t nb = BUF_TAM_NB_REE;
        l_tabfcatra(1, &nb, v, n);
    }
    static void e_plan(int v, int n) { e_plantra(v, n); }
    static int l_plan(int n) { return l_plantra(n); }
    static void e_tyre(int v, int n) { e_tyretra(v, n); }
    static int l_tyre(int n) { return l_tyretra(n); }
    static void e_ngda(int v, int n) { e_ngdatra(v, n); }
    static int l_ngda(int n) { return l_ngdatra(n); }
    static int e_str(const char* s, int n) { return e_strtra(s, n); }
    static void l_str(char* s, int n) { l_strtra(s, n); }
    static void retire(int n) {
        int32_t enr = tab_pos_tra_gen[n];
        desalloue_stucture_globale(&tab_glo_tra_gen[enr]);
        tab_pos_tra_gen[n] = MAXTRA_gen;
        tab_enr_tra_gen[enr] = MAXTRA_gen;
        pos_fin_tra_gen = n - 1;
        if (enr == pos_glo_tra_gen) pos_glo_tra_gen = enr - 1;
    }
};

void signale(int* err, int code) {
    if (err != nullptr) *err = code;
}

template <class F>
bool present() {
    return F::buf() != nullptr && F::edm() != nullptr;
}

template <class F>
int raz() {
    if (F::buf() != nullptr) memset(F::buf(), 0, sizeof(typename F::Buf));
    if (F::edm() != nullptr) init_triedm(F::edm());
    return 0;
}

template <class F>
int desalloc() {
    if (F::edm() != nullptr) freeC(F::edm(), sizeof(EDM));
    if (F::buf() != nullptr) freeC(F::buf(), sizeof(typename F::Buf));
    F::edm() = nullptr;
    F::buf() = nullptr;
    return 0;
}

// Buffers held before are not freed: the openings that call this start from none.
template <class F>
int alloc() {
    F::buf() = static_cast<typename F::Buf*>(mallocC(sizeof(typename F::Buf)));
    F::edm() = static_cast<EDM*>(mallocC(sizeof(EDM)));
    if (!present<F>()) {
        desalloc<F>();
        return 0;
    }
    raz<F>();
    return 1;
}

bool dans_table(int n, int dernier) { return n >= 0 && n <= dernier; }

template <class F>
bool ecrit_buffer(int n) {
    const typename F::Buf& b = *F::buf();
    if (b.bit[0]) F::a_sarc(n); else F::e_sarc(n);
    if (b.bit[1] && !F::e_edm(F::edm(), n)) return false;
    if (!F::e_reels(b.ree, n)) return false;
    F::e_plan(b.ent[1], n);
    F::e_tyre(b.ent[2], n);
    F::e_ngda(b.ent[3], n);
    return F::e_str(b.str, n) != 0;
}

template <class F>
int affecte_struct(int n) {
    if (!present<F>() || !dans_table(n, F::dernier())) return 0;
    return ecrit_buffer<F>(n) ? 1 : 0;
}

template <class F>
int affecte_buf(int n) {
    raz<F>();
    if (!present<F>()) return 1;
    typename F::Buf& b = *F::buf();
    b.bit[0] = F::l_sarc(n) == 0;
    b.bit[1] = F::l_edm(F::edm(), n) != 0;
    F::l_reels(b.ree, n);
    b.ent[1] = F::l_plan(n);
    b.ent[2] = F::l_tyre(n);
    b.ent[3] = F::l_ngda(n);
    F::l_str(b.str, n);
    return 1;
}

// The tables' append answers 0 both for a failure and for the first record, so success is
// read from the last number moving on by one to a valid record. A failed write takes the
// record out again: the failure result always means that the table is as it was.
template <class F>
int ajoute() {
    if (!present<F>()) return F::echec();
    int avant = F::dernier();
    int n = F::aj();
    if (F::dernier() != avant + 1 || n != avant + 1 || !F::valid(n)) return F::echec();
    if (!ecrit_buffer<F>(n)) {
        F::retire(n);
        return F::echec();
    }
    return n;
}

template <class F>
int ecrit(int n) {
    return affecte_struct<F>(n);
}

template <class F>
int litsup(int n) {
    if (!dans_table(n, F::dernier())) return 0;
    return affecte_buf<F>(n);
}

template <class F>
int lit(int n) {
    if (!F::valid(n)) return 0;
    return affecte_buf<F>(n);
}

template <class F>
int l_sens() {
    return F::buf() != nullptr && F::buf()->bit[0] ? 0 : 1;
}

template <class F>
int pose_sens(uint8_t horaire) {
    if (F::buf() != nullptr) F::buf()->bit[0] = horaire;
    return 0;
}

template <class F>
int vers_buf(const double* v, int nb) {
    if (F::buf() != nullptr) memcpy(F::buf()->ree, v, nb * sizeof(double));
    return 0;
}

template <class F>
int depuis_buf(double* v, int nb) {
    if (F::buf() != nullptr) memcpy(v, F::buf()->ree, nb * sizeof(double));
    return 0;
}

template <class F>
int e_l(int i, int32_t valeur, int* err) {
    if (F::buf() != nullptr && i >= 0 && i < BUF_TAM_NB_ENT)
        F::buf()->ent[i] = valeur;
    else
        signale(err, ERR_BUF_E_ENT);
    return 0;
}

template <class F>
int l_l(int i, int32_t* valeur, int* err) {
    *valeur = 0;
    if (F::buf() != nullptr && i >= 0 && i < BUF_TAM_NB_ENT)
        *valeur = F::buf()->ent[i];
    else
        signale(err, ERR_BUF_L_ENT);
    return 0;
}

// Reals 13, 14, 15 are also the draft angles and the radius of the draft orders.
template <class F>
int e_r(int i, double valeur, int* err) {
    if (!present<F>() || i < 0 || i >= BUF_TAM_NB_REE) {
        signale(err, ERR_BUF_E_REE);
        return 0;
    }
    F::buf()->ree[i] = valeur;
    if (i == 13) F::edm()->depdeb = valeur;
    if (i == 14) F::edm()->depfin = valeur;
    if (i == 15) F::edm()->valray = valeur;
    return 0;
}

template <class F>
int l_r(int i, double* valeur, int* err) {
    *valeur = 0.0;
    if (!present<F>() || i < 0 || i >= BUF_TAM_NB_REE) {
        signale(err, ERR_BUF_L_REE);
        return 0;
    }
    const typename F::Buf& b = *F::buf();
    bool fil = F::reels_fil_toujours || b.bit[1];
    if (i < 13 || !fil)
        *valeur = b.ree[i];
    else if (i == 13)
        *valeur = F::edm()->depdeb;
    else if (i == 14)
        *valeur = F::edm()->depfin;
    else if (i == 15)
        *valeur = F::edm()->valray;
    return 0;
}

template <class F>
int e_s(int i, const char* texte, int* err) {
    if (F::buf() == nullptr || i != 0) {
        signale(err, ERR_BUF_E_STR);
        return 0;
    }
    char* dest = F::buf()->str;
    size_t l = texte != nullptr ? strnlen(texte, sizeof(F::buf()->str) - 1) : 0;
    if (l > 0) memmove(dest, texte, l);
    dest[l] = '\0';
    return 0;
}

template <class F>
int l_s(int i, char* texte, int* err) {
    if (F::buf() == nullptr || i != 0) {
        signale(err, ERR_BUF_L_STR);
        return 0;
    }
    const char* source = F::buf()->str;
    size_t l = strnlen(source, sizeof(F::buf()->str) - 1);
    memmove(texte, source, l);
    texte[l] = '\0';
    return 0;
}

template <class F>
int e_ent(int i, int32_t valeur) {
    if (F::buf() != nullptr) F::buf()->ent[i] = valeur;
    return 0;
}

template <class F>
int32_t l_ent(int i) {
    return F::buf() != nullptr ? F::buf()->ent[i] : 0;
}

// Draft orders: all but the three flag operations need bit[1].
template <class F>
EDM* fil() {
    return present<F>() && F::buf()->bit[1] ? F::edm() : nullptr;
}

template <class F>
int cree_fil() {
    if (F::buf() == nullptr || F::buf()->bit[1]) return 0;
    F::buf()->bit[1] = 1;
    return 1;
}

template <class F>
int test_fil() {
    return F::buf() != nullptr && F::buf()->bit[1] ? 1 : 0;
}

template <class F>
int kill_fil() {
    if (F::buf() != nullptr) F::buf()->bit[1] = 0;
    return 1;
}

template <class F>
int pose(int EDM::*champ, int valeur) {
    EDM* e = fil<F>();
    if (e == nullptr) return 0;
    e->*champ = valeur;
    return 1;
}

template <class F>
int pose_type(int EDM::*champ, int valeur) {
    if (valeur < 0 || valeur >= 16) return 0;
    return pose<F>(champ, valeur);
}

template <class F>
int lit_fil(int EDM::*champ) {
    EDM* e = fil<F>();
    return e != nullptr ? e->*champ : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffer table.

int alloc_buf_tam(void) { return alloc<Tam>(); }
int desalloc_buf_tam(void) { return desalloc<Tam>(); }
int raz_tam(void) { return raz<Tam>(); }
int affecte_struct_buf_tam(int n) { return affecte_struct<Tam>(n); }
int affecte_buf_tam_struct(int n) { return affecte_buf<Tam>(n); }
int ajoute_tam(void) { return ajoute<Tam>(); }
int ecrittam(int n) { return ecrit<Tam>(n); }
int litsup_tam(int n) { return litsup<Tam>(n); }
int lit_tam(int n) { return lit<Tam>(n); }
int l_senstam(void) { return l_sens<Tam>(); }
int e_sensttam(void) { return pose_sens<Tam>(0); }
int e_senshtam(void) { return pose_sens<Tam>(1); }
int e_fcatam(const double v[9]) { return vers_buf<Tam>(v, 9); }
int l_fcatam(double v[9]) { return depuis_buf<Tam>(v, 9); }
int e_12tam(const double v[12]) { return vers_buf<Tam>(v, 12); }
int l_12tam(double v[12]) { return depuis_buf<Tam>(v, 12); }
int e_ltam(int i, int32_t valeur, int* err) { return e_l<Tam>(i, valeur, err); }
int l_ltam(int i, int32_t* valeur, int* err) { return l_l<Tam>(i, valeur, err); }
int e_rtam(int i, double valeur, int* err) { return e_r<Tam>(i, valeur, err); }
int l_rtam(int i, double* valeur, int* err) { return l_r<Tam>(i, valeur, err); }
int e_stam(int i, const char* texte, int* err) { return e_s<Tam>(i, texte, err); }
int l_stam(int i, char* texte, int* err) { return l_s<Tam>(i, texte, err); }
int e_nivtamgdao(int32_t niveau) { return e_ent<Tam>(3, niveau); }
int32_t l_nivtamgdao(void) { return l_ent<Tam>(3); }
int e_typtamreel(int32_t type) { return e_ent<Tam>(2, type); }
int32_t l_typtamreel(void) { return l_ent<Tam>(2); }
int cree_filtam(void) { return cree_fil<Tam>(); }
int test_filtam(void) { return test_fil<Tam>(); }
int kill_filtam(void) { return kill_fil<Tam>(); }
int e_tydeptam(int valeur) { return pose_type<Tam>(&EDM::tydep, valeur); }
int l_tydeptam(void) { return lit_fil<Tam>(&EDM::tydep); }
int e_tyraytam(int valeur) { return pose_type<Tam>(&EDM::tyray, valeur); }
int l_tyraytam(void) { return lit_fil<Tam>(&EDM::tyray); }
int sdep1tam(void) { return lit_fil<Tam>(&EDM::sgn1); }
int dep1_ptam(void) { return pose<Tam>(&EDM::sgn1, 1); }
int dep1_mtam(void) { return pose<Tam>(&EDM::sgn1, -1); }
int sdep2tam(void) { return lit_fil<Tam>(&EDM::sgn2); }
int dep2_ptam(void) { return pose<Tam>(&EDM::sgn2, 1); }
int dep2_mtam(void) { return pose<Tam>(&EDM::sgn2, -1); }
int l_mar1tam(void) { return lit_fil<Tam>(&EDM::mar1); }
int e_mar1tam(void) { return pose<Tam>(&EDM::mar1, 1); }
int a_mar1tam(void) { return pose<Tam>(&EDM::mar1, 0); }
int l_mar2tam(void) { return lit_fil<Tam>(&EDM::mar2); }
int e_mar2tam(void) { return pose<Tam>(&EDM::mar2, 1); }
int a_mar2tam(void) { return pose<Tam>(&EDM::mar2, 0); }
int l_rac1tam(void) { return lit_fil<Tam>(&EDM::rac1); }
int e_rac1tam(void) { return pose<Tam>(&EDM::rac1, 1); }
int a_rac1tam(void) { return pose<Tam>(&EDM::rac1, 0); }
int l_rac2tam(void) { return lit_fil<Tam>(&EDM::rac2); }
int e_rac2tam(void) { return pose<Tam>(&EDM::rac2, 1); }
int a_rac2tam(void) { return pose<Tam>(&EDM::rac2, 0); }

// ---------------------------------------------------------------------------------------------
// Trajectories.

int alloc_buf_tra(void) { return alloc<Tra>(); }
int desalloc_buf_tra(void) { return desalloc<Tra>(); }
int raz_tra(void) { return raz<Tra>(); }
int affecte_struct_buf_tra(int n) { return affecte_struct<Tra>(n); }
int affecte_buf_tra_struct(int n) { return affecte_buf<Tra>(n); }
int ajoute_tra(void) { return ajoute<Tra>(); }
int ecrittra(int n) { return ecrit<Tra>(n); }
int litsup_tra(int n) { return litsup<Tra>(n); }
int lit_tra(int n) { return lit<Tra>(n); }
int l_senstra(void) { return l_sens<Tra>(); }
int e_sensttra(void) { return pose_sens<Tra>(0); }
int e_senshtra(void) { return pose_sens<Tra>(1); }
int e_fcatra(const double v[9]) { return vers_buf<Tra>(v, 9); }
int l_fcatra(double v[9]) { return depuis_buf<Tra>(v, 9); }
int e_12tra(const double v[12]) { return vers_buf<Tra>(v, 12); }
int l_12tra(double v[12]) { return depuis_buf<Tra>(v, 12); }
int e_ltra(int i, int32_t valeur, int* err) { return e_l<Tra>(i, valeur, err); }
int l_ltra(int i, int32_t* valeur, int* err) { return l_l<Tra>(i, valeur, err); }
int e_rtra(int i, double valeur, int* err) { return e_r<Tra>(i, valeur, err); }
int l_rtra(int i, double* valeur, int* err) { return l_r<Tra>(i, valeur, err); }
int e_stra(int i, const char* texte, int* err) { return e_s<Tra>(i, texte, err); }
int l_stra(int i, char* texte, int* err) { return l_s<Tra>(i, texte, err); }
int e_nivtragdao(int32_t niveau) { return e_ent<Tra>(3, niveau); }
int32_t l_nivtragdao(void) { return l_ent<Tra>(3); }
int e_typtrareel(int32_t type) { return e_ent<Tra>(2, type); }
int32_t l_typtrareel(void) { return l_ent<Tra>(2); }
int cree_filtra(void) { return cree_fil<Tra>(); }
int test_filtra(void) { return test_fil<Tra>(); }
int kill_filtra(void) { return kill_fil<Tra>(); }
int e_tydeptra(int valeur) { return pose_type<Tra>(&EDM::tydep, valeur); }
int l_tydeptra(void) { return lit_fil<Tra>(&EDM::tydep); }
int e_tyraytra(int valeur) { return pose_type<Tra>(&EDM::tyray, valeur); }
int l_tyraytra(void) { return lit_fil<Tra>(&EDM::tyray); }
int sdep1tra(void) { return lit_fil<Tra>(&EDM::sgn1); }
int dep1_ptra(void) { return pose<Tra>(&EDM::sgn1, 1); }
int dep1_mtra(void) { return pose<Tra>(&EDM::sgn1, -1); }
int sdep2tra(void) { return lit_fil<Tra>(&EDM::sgn2); }
int dep2_ptra(void) { return pose<Tra>(&EDM::sgn2, 1); }
int dep2_mtra(void) { return pose<Tra>(&EDM::sgn2, -1); }
int l_mar1tra(void) { return lit_fil<Tra>(&EDM::mar1); }
int e_mar1tra(void) { return pose<Tra>(&EDM::mar1, 1); }
int a_mar1tra(void) { return pose<Tra>(&EDM::mar1, 0); }
int l_mar2tra(void) { return lit_fil<Tra>(&EDM::mar2); }
int e_mar2tra(void) { return pose<Tra>(&EDM::mar2, 1); }
int a_mar2tra(void) { return pose<Tra>(&EDM::mar2, 0); }
int l_rac1tra(void) { return lit_fil<Tra>(&EDM::rac1); }
int e_rac1tra(void) { return pose<Tra>(&EDM::rac1, 1); }
int a_rac1tra(void) { return pose<Tra>(&EDM::rac1, 0); }
int l_rac2tra(void) { return lit_fil<Tra>(&EDM::rac2); }
int e_rac2tra(void) { return pose<Tra>(&EDM::rac2, 1); }
int a_rac2tra(void) { return pose<Tra>(&EDM::rac2, 0); }
