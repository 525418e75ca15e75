// Buffer table: the one scratch table of contour elements, on the record-table machinery of bd_tra.
#include "bd_tam.h"

#include <cstring>

#include "bd_tra.h"

// Keeps one process-wide table of scratch records and gives access to their fields by record
// number. Two index arrays tie numbers to storage slots: tab_pos_tam goes from number to slot and
// tab_enr_tam from slot to number, while the two marks hold the highest slot and the highest
// number in use, both -1 when empty. Table operations pack these globals into a TAB_ENR and hand
// it to the shared machinery, so alloue_glo_tam must have succeeded before a record can be added.
// Field accessors resolve the number first and return 0 when there is no such record.
GLOBALE* tab_glo_tam;
int32_t* tab_pos_tam;
int32_t* tab_enr_tam;
int32_t pos_glo_tam = -1;
int32_t pos_fin_tam = -1;

// Capacity the table was allocated with (bound of every index, size it is freed with).
static int32_t cap_tam;

namespace {

// The marks go in by address so that the machinery's updates reach the globals; the array pointers
// and the capacity are a snapshot, to be rebuilt after allocation or release.
TAB_ENR table_tam()
{
    return TAB_ENR{tab_glo_tam, tab_pos_tam, tab_enr_tam, &pos_glo_tam, &pos_fin_tam, cap_tam};
}

GLOBALE* glo_tam(int n)
{
    const TAB_ENR t = table_tam();
    return glo_tab_enr(&t, n);
}

}  // namespace

int alloue_glo_tam()
{
    if (!alloue_tab_enr(MAXTAM, &tab_glo_tam, &tab_pos_tam, &tab_enr_tam, &pos_glo_tam, &pos_fin_tam)) return 0;
    // Reached only on success: a failed allocation writes none of the globals, so capacity and
    // arrays stay in step.
    cap_tam = MAXTAM;
    return 1;
}

int desalloue_glo_tam()
{
    desalloue_tab_enr(cap_tam, &tab_glo_tam, &tab_pos_tam, &tab_enr_tam, &pos_glo_tam, &pos_fin_tam);
    cap_tam = 0;
    return 0;
}

int alloue_bdd_tam(GLOBALE* glo)
{
    static const int types[TAM_NB_CHAMPS] = {GLO_OCTET, GLO_INT2, GLO_NOPLAN, GLO_REEL8, GLO_TXT256, GLO_GLOBALE};
    static const int32_t nombres[TAM_NB_CHAMPS] = {3, TRA_NB_ENT, 1, TAM_NB_FCA, 1, 0};
    if (glo == nullptr || !alloue_stucture_globale(TAM_NB_CHAMPS, glo)) return 0;
    for (int c = 0; c < TAM_NB_CHAMPS; ++c) {
        glo->typ[c] = static_cast<int16_t>(types[c]);
        if (!alloue_champs_globale(nombres[c], types[c], &glo->chp[c])) {
            desalloue_stucture_globale(glo);
            return 0;
        }
        glo->nbe[c] = nombres[c];
    }
    // init_bdd_tam does not touch the reals, so they are zeroed here once; resetting an existing
    // record keeps them.
    std::memset(glo->chp[TAM_FCA], 0, TAM_NB_FCA * sizeof(double));
    init_bdd_tam(glo);
    return 1;
}

int init_bdd_tam(GLOBALE* glo)
{
    if (glo == nullptr) return 0;
    // Zeroed flag bytes mean not deleted, and l_stocktam and l_sarctam then read 1, since those
    // two flags are stored inverted.
    if (glo->nbt > TAM_FLAGS) std::memset(glo->chp[TAM_FLAGS], 0, static_cast<size_t>(glo->nbe[TAM_FLAGS]));
    for (int k = 0; k < TRA_NB_ENT; ++k) e_court_glb(glo, TAM_ENT, k, 0);
    e_court_glb(glo, TAM_PLAN, 0, 0);
    e_str_glb(glo, TAM_STR, "");
    return 0;
}

int aj_bdd_tam()
{
    // Returns the new record's number; the first one in an empty table is number 0, the value also
    // returned on failure.
    const TAB_ENR t = table_tam();
    return aj_tab_enr(&t, alloue_bdd_tam);
}

int insere_tam(int n)
{
    const TAB_ENR t = table_tam();
    return insere_tab_enr(&t, n, alloue_bdd_tam);
}

int sup_bdd_tam(int n)
{
    const TAB_ENR t = table_tam();
    return sup_tab_enr(&t, n);
}

int recup_bdd_tam(int n)
{
    const TAB_ENR t = table_tam();
    return recup_tab_enr(&t, n);
}

int valid_tam(int n)
{
    const TAB_ENR t = table_tam();
    return valid_tab_enr(&t, n);
}

int noenr_tam(int n)
{
    const TAB_ENR t = table_tam();
    // Without a table cap_tam is 0, which would read as slot 0; MAXTAM lies outside the valid
    // slots instead.
    return t.glo != nullptr ? noenr_tab_enr(&t, n) : MAXTAM;
}

int posno_tam(int slot)
{
    const TAB_ENR t = table_tam();
    return t.glo != nullptr ? posno_tab_enr(&t, slot) : MAXTAM;
}

// With no table dernier_tam gives -1, so every n counts as past the end.
int fin_tam(int n) { return n < 0 || n > dernier_tam() ? 1 : 0; }

int dernier_tam() { return tab_glo_tam != nullptr ? pos_fin_tam : -1; }

int total_tam()
{
    const TAB_ENR t = table_tam();
    return total_tab_enr(&t);
}

int denorec_tam() { return tab_glo_tam != nullptr ? pos_glo_tam : -1; }

int utilite_compact_tam()
{
    const TAB_ENR t = table_tam();
    return utilite_compact_tab_enr(&t);
}

int compact_tam()
{
    const TAB_ENR t = table_tam();
    return compact_tab_enr(&t);
}

// The e_ and a_ forms return 1 only when they change the byte: a second e_stocktam in a row
// returns 0.
int l_stocktam(int n) { return l_octet_inv_glb(glo_tam(n), TRA_OCT_STOCK); }
int e_stocktam(int n) { return e_octet_inv_glb(glo_tam(n), TRA_OCT_STOCK); }
int a_stocktam(int n) { return a_octet_inv_glb(glo_tam(n), TRA_OCT_STOCK); }
int l_sarctam(int n) { return l_octet_inv_glb(glo_tam(n), TRA_OCT_SARC); }
int e_sarctam(int n) { return e_octet_inv_glb(glo_tam(n), TRA_OCT_SARC); }
int a_sarctam(int n) { return a_octet_inv_glb(glo_tam(n), TRA_OCT_SARC); }

int e_tyretam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TYRE, v); }
int l_tyretam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TYRE); }
int e_typetam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TYPE, v); }
int l_typetam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TYPE); }
int e_colortam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_COLOR, v); }
int l_colortam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_COLOR); }
int e_couchetam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_COUCHE, v); }
int l_couchetam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_COUCHE); }
int e_traittam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TRAIT, v); }
int l_traittam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_TRAIT); }
int e_groupetam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_GROUPE, v); }
int l_groupetam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_GROUPE); }
int e_ngdatam(int v, int n) { return e_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_NGDA, v); }
int l_ngdatam(int n) { return l_court_glb(glo_tam(n), TAM_ENT, TRA_ENT_NGDA); }
int e_plantam(int v, int n) { return e_court_glb(glo_tam(n), TAM_PLAN, 0, v); }
int l_plantam(int n) { return l_court_glb(glo_tam(n), TAM_PLAN, 0); }

int e_tabfcatam(int dim, int32_t nb, const double* tab, int n) { return e_tabree_glb(glo_tam(n), TAM_FCA, dim, nb, tab); }
// Unlike l_tabfcatra, a failure leaves *nb as the caller gave it.
int l_tabfcatam(int dim, int32_t* nb, double* tab, int n) { return l_tabree_glb(glo_tam(n), TAM_FCA, dim, nb, tab); }
// The record keeps tab itself, so the array must outlive its use there; the array it replaces is
// not freed by this call.
int e_adrfcatam(int dim, int32_t nb, double* tab, int n) { return e_adrree_glb(glo_tam(n), TAM_FCA, dim, nb, tab); }

int l_adrfcatam(int dim, int32_t* nb, double** tab, int n)
{
    // l_adrree_glb leaves *nb alone on failure, so the zero set here is what the caller then sees.
    if (nb != nullptr) *nb = 0;
    return l_adrree_glb(glo_tam(n), TAM_FCA, dim, nb, tab);
}

int e_reetam(int indice, double valeur, int n) { return e_ree_glb(glo_tam(n), TAM_FCA, indice, valeur); }
int l_reetam(int indice, double* valeur, int n) { return l_ree_glb(glo_tam(n), TAM_FCA, indice, valeur); }

int e_strtam(const char* texte, int n) { return e_str_glb(glo_tam(n), TAM_STR, texte); }
int l_strtam(char* texte, int n) { return l_str_glb(glo_tam(n), TAM_STR, texte); }

int tes_edm_tam(int n) { return tes_sous_glb(glo_tam(n), TAM_EDM); }
int cre_edm_tam(int n) { return cre_sous_glb(glo_tam(n), TAM_EDM); }
int sup_edm_tam(int n) { return sup_sous_glb(glo_tam(n), TAM_EDM); }
int lit_edm_tam(GLOBALE** glo, int n) { return lit_sous_glb(glo_tam(n), TAM_EDM, glo); }
