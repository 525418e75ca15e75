// Opening and closing of the databases: allocator and main database, annex slots, the buffer
// table, and the first elements and profile of every new database.
#include "bd_gen.h"

#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olt.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tam.h"
#include "bd_tmp.h"
#include "bd_tra.h"

namespace {

// What exists besides the slots, so that closing frees exactly what opening obtained.
bool tmp_cree = false;      // the process-wide records of slot 0's opening
bool buf_elt_cree = false;
bool buf_tra_cree = false;
bool tampon_cree = false;   // the buffer table and its buffer

void oublie_process() {
    tmp_cree = buf_elt_cree = buf_tra_cree = tampon_cree = false;
    buf_elt = nullptr;
    buf_geo = nullptr;
    buf_hys = nullptr;
    buf_edm = nullptr;
    buf_eta = nullptr;
    buf_tra = nullptr;
    buf_tdm = nullptr;
    buf_tam = nullptr;
    buf_mdm = nullptr;
}

// The slots' tables of a former allocator: forgotten, never freed (their memory is gone).
void oublie_slots() {
    for (int s = 0; s < NB_BDD; s++) {
        test_bdd_ouverte[s] = 0;
        tab_glo_eta_gen[s] = nullptr;
        pos_glo_eta_gen[s] = -1;
        sta_glo_env_gen[s] = GLOBALE{0, nullptr, nullptr, nullptr};
    }
}

// The allocator the slots and the process-wide records were obtained from. Once it is released
// or created anew, by a start-up or by a caller that handles the allocator itself, what they
// held is gone with it: forgotten, never freed nor closed.
uint32_t generation_tables = 0;

void oublie_si_autre_allocateur() {
    if (generation_tables == generation_allocC()) return;
    oublie_process();
    oublie_slots();
    generation_tables = generation_allocC();
}

bool annexe(int slot) { return slot >= 0 && slot < NB_BDD; }

// Frees the tables of the failed step and of the steps before it, newest first. Each release
// accepts a table that is missing or half made.
int abandonne_ouverture(int code) {
    switch (code) {
        case ERR_OUV_ENV: desalloue_glo_env(); [[fallthrough]];
        case ERR_OUV_ETA: desalloue_glo_eta(); [[fallthrough]];
        case ERR_OUV_TRA: desalloue_glo_tra(); [[fallthrough]];
        case ERR_OUV_PRO: desalloue_glo_pro(); [[fallthrough]];
        case ERR_OUV_ELT: desalloue_glo_elt(); break;
        default: break;
    }
    return code;
}

int ouvre_process_slot0() {
    if (!alloue_glo_tmp()) return ERR_OUV_TMP;
    tmp_cree = true;
    if (!alloc_buf_elt()) return ERR_OUV_BUF_ELT;
    buf_elt_cree = true;
    if (!alloc_buf_tra()) return ERR_OUV_BUF_TRA;
    buf_tra_cree = true;
    return 0;
}

void ferme_process_slot0() {
    if (buf_tra_cree) desalloc_buf_tra();
    if (buf_elt_cree) desalloc_buf_elt();
    if (tmp_cree) desalloue_glo_tmp();
    buf_tra_cree = buf_elt_cree = tmp_cree = false;
}

// Opens slot s and leaves it current. A failure in the tables frees what they hold and leaves
// the slot closed; from the process-wide records on, the slot stays open so that
// closing it frees everything.
int ouvre_bdd_unitaire(int s) {
    oublie_si_autre_allocateur();
    indpiece_bdd = s;
    if (test_bdd_ouverte[s]) return ERR_OUV_ALLOC;
    if (!alloue_glo_elt()) return abandonne_ouverture(ERR_OUV_ELT);
    if (!alloue_glo_pro()) return abandonne_ouverture(ERR_OUV_PRO);
    if (!alloue_glo_tra()) return abandonne_ouverture(ERR_OUV_TRA);
    if (!alloue_glo_eta()) return abandonne_ouverture(ERR_OUV_ETA);
    if (!alloue_glo_env()) return abandonne_ouverture(ERR_OUV_ENV);
    test_bdd_ouverte[s] = 1;
    if (s == 0) {
        int r = ouvre_process_slot0();
        if (r != 0) return r;
    }
    if (!cree_4premelts()) return ERR_OUV_PREMELTS;
    cree_prempro();
    return 0;
}

// Closes slot s when open (1), else 0; slot 0 is current afterwards either way.
int ferme_bdd_unitaire(int s) {
    oublie_si_autre_allocateur();
    if (!test_bdd_ouverte[s]) return 0;
    indpiece_bdd = s;
    if (s == 0) ferme_process_slot0();
    desalloue_glo_env();
    desalloue_glo_eta();
    desalloue_glo_tra();
    desalloue_glo_pro();
    desalloue_glo_elt();
    test_bdd_ouverte[s] = 0;
    indpiece_bdd = 0;
    return 1;
}

// Adds one element with its name, type, colour, optional line style and points.
bool ajoute_premelt(const char* nom, int type, int couleur, int trait, const double* pts, int nbpts) {
    int avant = dernier_elt();
    int n = aj_bdd_elt();
    if (dernier_elt() != avant + 1) return false;
    e_snom(nom, n);
    e_type(type, n);
    e_color(couleur, n);
    if (trait != 0) e_trait(trait, n);
    e_tabfca(3, nbpts, pts, n);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Whole library.

// A new allocator starts from nothing: whatever the process-wide records and the slots held went
// with the former one, so a second start-up never frees or reads a block of the former allocator.
int ouvre_alloue_bdd(const char* repertoire) {
    oublie_process();
    oublie_slots();
    initialise_globales_bdd(repertoire);
    if (alloue_allocC(MAXLOC, MAXBOC) != 0) return ERR_OUV_ALLOC;
    return ouvre_bdd();
}

// A buffer table still open goes too: its blocks would not survive the allocator.
int ferme_desalloue_bdd(void) {
    ferme_bdd();
    desallocation_tampon(nullptr);
    desalloue_allocC();
    return 0;
}

int ouvre_bdd(void) {
    for (int s = 0; s < NB_BDD; s++) test_bdd_ouverte[s] = 0;
    return ouvre_bdd_unitaire(0);
}

int ferme_bdd(void) {
    for (int s = NB_BDD - 1; s >= 0; s--) ferme_bdd_unitaire(s);
    return 0;
}

int ouvre_bdd_annexe(int slot) {
    if (!annexe(slot)) return 0;
    return ouvre_bdd_unitaire(slot);
}

int ferme_bdd_annexe(int slot) {
    if (!annexe(slot)) return 0;
    int r = ferme_bdd_unitaire(slot);
    indpiece_bdd = 0;
    return r;
}

int ouvre_bdd_tra(void) { return alloue_glo_tra() ? 0 : ERR_OUV_TRA; }

int ferme_bdd_tra(void) {
    desalloue_glo_tra();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Buffer table.

// A table still open is released first, so that a second opening starts empty without losing
// the first one's memory.
int allocation_tampon(const char* texte) {
    desallocation_tampon(texte);
    if (!alloue_glo_tam()) return ERR_OUV_ALLOC;
    if (!alloc_buf_tam()) {
        desalloue_glo_tam();
        return ERR_OUV_PRO;
    }
    tampon_cree = true;
    return 0;
}

int desallocation_tampon(const char*) {
    if (!tampon_cree) return 0;
    desalloc_buf_tam();
    desalloue_glo_tam();
    tampon_cree = false;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// First records.

int cree_4premelts(void) {
    static const double origine[3] = {0, 0, 0};
    static const double ox[6] = {0, 0, 0, 1, 0, 0};
    static const double oy[6] = {0, 0, 0, 0, 1, 0};
    static const double oz[6] = {0, 0, 0, 0, 0, 1};
    if (!ajoute_premelt("ORIGIN", 1, 7, 0, origine, 1) ||
        !ajoute_premelt(" OX AXIS ", 5, 0, 1, ox, 2) ||
        !ajoute_premelt(" OY AXIS ", 5, 0, 1, oy, 2) ||
        !ajoute_premelt(" OZ AXIS ", 5, 0, 1, oz, 2))
        return 0;
    return cree_planreference() != 0 ? 1 : 0;
}

int cree_prempro(void) {
    aj_bdd_pro();
    return 1;
}

int cree_eltgdao(void) {
    int avant = dernier_elt();
    int n = aj_bdd_elt();
    if (dernier_elt() != avant + 1) return 0;
    e_snom(" GDAO ", n);
    e_type(500, n);
    e_compt(1, n);
    a_exis(n);
    return 1;
}

int supp_eltgdao(int n, int mode) {
    if (mode != 0) {
        e_compt(0, n);
        sup_bdd_elt(n);
    } else {
        sup_spe(n);
    }
    return 1;
}
