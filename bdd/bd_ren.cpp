// Renumbering of a piece file merged into the current database: the shift state of one file, the
// conversion of every index and reference read, work-plane merging and profile chaining.
#include "bd_ren.h"

#include <algorithm>

#include <cstdlib>

#include "bd_cpy.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tra.h"

int32_t bin_nover = 0;
int32_t bin_sauts = 0;
int32_t bin_decal = 0;
int32_t bin_depro = 0;
int32_t bin_detra = 0;
int32_t bin_deeta = 0;
int32_t bin_nplan = 0;
int32_t bin_prpro = 0;
int32_t bin_supro = 0;
int32_t bin_nbpla = BIN_NB_PLA;
int32_t bin_ouipla[BIN_NB_PLA] = {};
int32_t bin_poipla[BIN_NB_PLA] = {};
int32_t pos_old_pla[BIN_NB_PLA] = {};
int32_t pos_new_pla[BIN_NB_PLA] = {};

namespace {

// An entry is in use once its plane element has found its equivalent (a plane number of 0 is
// a valid match, so the numbers alone cannot tell).
bool entree_utilisee[BIN_NB_PLA] = {};
// How many entries are in use: while none is, no reference or plane number is redirected.
int nb_utilisees = 0;
// Every element the entries in use take over lies below.
int64_t fin_reprises = 0;

// Highest slots of the file's tables; -1 while unknown.
int32_t borne_geo = -1;
int32_t borne_pro = -1;
int32_t borne_tra = -1;

// Element runs of a plane: the plane element and the four that follow it.
const int TAILLE_RUN = 5;

bool ancien_format()
{
    return bin_nover < 4000;
}

int64_t absolu(int32_t v)
{
    return std::llabs((long long)v);
}

// Type and first integer that mark entry i of the plane-merging table.
int type_entree(int i)
{
    return i == 0 ? 11 : 13;
}

int code_entree(int i)
{
    return i == 0 ? 12011 : 12013 + 100 * i;
}

// Integer 0 of the geometry record, else of the history record; false when there is neither.
bool premier_entier(int n, int* valeur)
{
    *valeur = 0;
    if (tes_geo(n)) return l_ent_geo(0, valeur, n) != 0;
    return l_ent_his(0, valeur, n) != 0;
}

bool element_present(int64_t n)
{
    return n >= 0 && n <= pos_fin_elt_gen && n < MAXELT_gen && glo_elt((int)n) != nullptr;
}

// The equivalent database element of plane element n for entry i: 0 when there is none.
int equivalent(int i, int n)
{
    int code = 0;
    if (n < 5 || l_type(n) != type_entree(i) || !premier_entier(n, &code) || code != code_entree(i)) return 0;
    for (int k = 4; k < n; ++k) {
        int c = 0;
        if (valid_elt(k) && l_type(k) == type_entree(i) && premier_entier(k, &c) && c == code_entree(i)) return k;
    }
    return 0;
}

// Element reference 0 of the plane's geometry (or, for older files, history) record names work
// plane 1 when it named one of the first elements.
void redirige_reference_plan(int n)
{
    int r = 0;
    if (tes_geo(n)) {
        if (l_pnt_geo(0, &r, n) && r < 9) e_pnt_geo(0, lire_pos_pla(1), n);
    } else if (ancien_format()) {
        if (l_pnt_his(0, &r, n) && r < 9) e_pnt_his(0, lire_pos_pla(1), n);
    }
}

// Entry 0 of a file with skipped records: the database's main plane takes the file's record,
// keeping the references that already point at it.
void remplace_plan_principal(int k, int n, int plan)
{
    GLOBALE copie = {0, nullptr, nullptr, nullptr};
    if (!copie_stucture_globale(glo_elt(n), &copie)) {
        if (copie.nbt > 0) desalloue_stucture_globale(&copie);
        return;
    }
    int compte = l_compt(k);
    GLOBALE* g = glo_elt(k);
    desalloue_stucture_globale(g);
    *g = copie;
    e_plan(plan, k);
    e_compt(compte, k);
}

// Element n belongs to the file's run of entry i: the database element that takes it over.
int64_t repris_par(int i, int n)
{
    if (!entree_utilisee[i] || n < pos_old_pla[i] || n >= (int64_t)pos_old_pla[i] + TAILLE_RUN) return -1;
    return (int64_t)pos_new_pla[i] + (n - pos_old_pla[i]);
}

}  // namespace

int test_existence_vues_revol_seules(void)
{
    if (pos_fin_elt_gen < NB_ELT_RESERVES) return 1;
    for (int e = NB_ELT_RESERVES; e <= pos_fin_elt_gen; e += TAILLE_RUN) {
        int t = l_type(e);
        if (t != 11 && t != 13) return 0;
    }
    return 1;
}

int init_bin_statiques(int version)
{
    compact_elt();
    compact_pro();
    bin_prpro = 0;
    for (int pas = 0; pas < MAXPRO_gen; ++pas) {
        int s = suivant_pro(bin_prpro);
        if (s == MAXPRO_gen || s <= 0 || s > pos_fin_pro_gen) break;
        bin_prpro = s;
    }
    bin_supro = MAXPRO_gen;
    compact_tra();
    bin_nover = version;
    int plans = lit_max_pla();
    if (ancien_format()) {
        bin_sauts = 0;
        bin_nplan = plans - 1;
        bin_decal = pos_glo_elt_gen - 4;
        bin_depro = pos_glo_pro_gen - 1;
        bin_detra = pos_glo_tra_gen;
    } else {
        bin_sauts = test_existence_vues_revol_seules() ? 8 : 0;
        bin_nplan = bin_sauts == 8 ? plans - 1 : plans;
        bin_decal = pos_glo_elt_gen - bin_sauts - 3;
        bin_depro = pos_glo_pro_gen;
        bin_detra = pos_glo_tra_gen + 1;
    }
    bin_deeta = pos_glo_eta_gen[indpiece_bdd];
    bin_nbpla = BIN_NB_PLA;
    for (int i = 0; i < BIN_NB_PLA; ++i) {
        bin_ouipla[i] = bin_poipla[i] = pos_old_pla[i] = pos_new_pla[i] = 0;
        entree_utilisee[i] = false;
    }
    nb_utilisees = 0;
    fin_reprises = 0;
    borne_geo = borne_pro = borne_tra = -1;
    return 0;
}

int nb_elts_sautes_lecture(void)
{
    return bin_sauts;
}

int maj_bin_bornes_geo(int32_t haut)
{
    borne_geo = haut < 0 ? -1 : haut;
    return 0;
}

int maj_bin_bornes_pro(int32_t haut)
{
    borne_pro = haut < 0 ? -1 : haut;
    return 0;
}

int maj_bin_bornes_tra(int32_t haut)
{
    borne_tra = haut < 0 ? -1 : haut;
    return 0;
}

int maj_bin_dec_geo(int32_t v)
{
    int64_t a = absolu(v);
    if (a >= MAXELT_gen) return ERR_REN_HORS_TABLE;
    if (a < 4) {
        if (ancien_format()) return v - 1;
        return v < 0 ? ERR_REN_HORS_TABLE : v;
    }
    int64_t r = a + bin_decal;
    return r < 0 || r >= MAXELT_gen ? ERR_REN_HORS_TABLE : (int)r;
}

int maj_bin_pnt_geo(int32_t v)
{
    if (absolu(v) >= MAXELT_gen) return MAXELT_gen;
    if (borne_geo >= 0 && v > borne_geo) return MAXELT_gen;
    if (!ancien_format() && v < bin_sauts + 4) return v;
    if (ancien_format() && v <= 0) return v - 1;
    if (ancien_format() && v <= 4) return v + 7;
    int64_t r = (int64_t)v + bin_decal;
    if (r < 0 || r >= MAXELT_gen) return MAXELT_gen;
    for (int i = 0; i < BIN_NB_PLA && nb_utilisees > 0; ++i) {
        if (!entree_utilisee[i]) continue;
        for (int k = 0; k < TAILLE_RUN; ++k) {
            int64_t ancien = (int64_t)pos_old_pla[i] + k, nouveau = (int64_t)pos_new_pla[i] + k;
            if (ancien >= borne_elt_gen_bdd[indpiece_bdd] || tab_pos_elt_gen[ancien] != r || !element_present(nouveau))
                continue;
            r = tab_pos_elt_gen[nouveau];
            i_compt((int)nouveau);
            break;
        }
    }
    return (int)r;
}

int maj_bin_dec_pro(int32_t v)
{
    int64_t a = absolu(v);
    if (a >= MAXPRO_gen) return ERR_REN_HORS_TABLE;
    if (ancien_format() && a < 2) return v - 1;
    if (!ancien_format() && v == 0) return 0;
    int64_t r = a + bin_depro;
    return r < 0 || r >= MAXPRO_gen ? ERR_REN_HORS_TABLE : (int)r;
}

int maj_bin_pnt_pro(int32_t v)
{
    if (absolu(v) >= MAXPRO_gen) return MAXPRO_gen;
    if (borne_pro >= 0 && v > borne_pro) return MAXPRO_gen;
    const int tete = ancien_format() ? 1 : 0;
    if (v == tete) {
        // The head of the file's chain is the database's last profile; links are slots.
        bin_supro = pos_fin_pro_gen;
        if (!tab_pos_pro_gen || bin_prpro < 0 || bin_prpro >= MAXPRO_gen) return MAXPRO_gen;
        return tab_pos_pro_gen[bin_prpro];
    }
    if (v < tete) return ancien_format() ? v - 1 : v;
    int64_t r = (int64_t)v + bin_depro;
    return r < 0 || r >= MAXPRO_gen ? MAXPRO_gen : (int)r;
}

int maj_bin_dec_tra(int32_t v)
{
    int64_t a = absolu(v);
    if (a >= MAXTRA_gen) return ERR_REN_HORS_TABLE;
    int64_t r = a + bin_detra;
    return r < 0 || r >= MAXTRA_gen ? ERR_REN_HORS_TABLE : (int)r;
}

int maj_bin_pnt_tra(int32_t v)
{
    if (absolu(v) >= MAXTRA_gen) return MAXTRA_gen;
    if (borne_tra >= 0 && v > borne_tra) return MAXTRA_gen;
    if (ancien_format() && v <= 0) return v - 1;
    if (!ancien_format() && v < 0) return v;
    int64_t r = (int64_t)v + bin_detra;
    return r < 0 || r >= MAXTRA_gen ? MAXTRA_gen : (int)r;
}

int maj_bin_pnt_eta(int32_t v)
{
    // States are appended as the file's are read: a result outside them is the default state.
    int64_t r = (int64_t)v + bin_deeta;
    return r < 0 || r > INT32_MAX ? 0 : (int)r;
}

bool numero_plan_garde(int32_t v)
{
    if (ancien_format()) return v < 2;
    return bin_sauts == 8 ? v < 2 : v < 1;
}

int maj_bin_numero_plan(int32_t v)
{
    if (numero_plan_garde(v)) return v;
    int64_t r = (int64_t)v + bin_nplan;
    for (int i = 0; i < BIN_NB_PLA && nb_utilisees > 0; ++i)
        if (entree_utilisee[i] && r == bin_ouipla[i]) r = bin_poipla[i];
    return r > MAXPLA_gen ? MAXPLA_gen : (int)r;
}

bool position_plan_a_voir(int type)
{
    return type_de_plan(type) || nb_utilisees > 0;
}

bool position_plan_a_voir_elt(int type, int n)
{
    if (type_de_plan(type)) return true;
    if (n >= fin_reprises) return false;
    for (int i = 0; i < BIN_NB_PLA && nb_utilisees > 0; ++i)
        if (repris_par(i, n) >= 0) return true;
    return false;
}

int maj_bin_position_plan(int n, int* dernier_plan)
{
    if (!dernier_plan || !element_present(n)) return ERR_REN_HORS_TABLE;
    // Everything is checked before anything changes.
    int trouve[BIN_NB_PLA] = {};
    int type = l_type(n);
    bool plan = type_de_plan(type);
    // Neither a plane nor in a run taken over: nothing to do.
    if (!position_plan_a_voir(type)) return 0;
    if (plan) {
        for (int i = 0; i < BIN_NB_PLA; ++i) {
            if (entree_utilisee[i]) continue;
            int k = equivalent(i, n);
            if (k == 0) continue;
            if ((int64_t)k + TAILLE_RUN > MAXELT_gen || (int64_t)n + TAILLE_RUN > MAXELT_gen) return ERR_REN_HORS_TABLE;
            trouve[i] = k;
        }
    }
    for (int i = 0; i < BIN_NB_PLA; ++i) {
        int64_t m = repris_par(i, n);
        if (m >= 0 && !element_present(m)) return ERR_REN_HORS_TABLE;
    }
    if (plan) {
        redirige_reference_plan(n);
        *dernier_plan = n;
        for (int i = 0; i < BIN_NB_PLA; ++i) {
            int k = trouve[i];
            if (k == 0) continue;
            if (!entree_utilisee[i]) ++nb_utilisees;
            entree_utilisee[i] = true;
            pos_new_pla[i] = k;
            pos_old_pla[i] = n;
            fin_reprises = std::max(fin_reprises, (int64_t)n + TAILLE_RUN);
            bin_poipla[i] = l_plan(k);
            bin_ouipla[i] = l_plan(n);
            if (i == 0 && bin_sauts == 8) remplace_plan_principal(k, n, bin_poipla[i]);
        }
    }
    for (int i = 0; i < BIN_NB_PLA; ++i) {
        int64_t m = repris_par(i, n);
        if (m < 0) continue;
        int somme = l_compt((int)m) + l_compt(n);
        e_compt(somme < COMPT_MAX ? somme : COMPT_MAX - 1, (int)m);
        e_compt(0, n);
        sup_bdd_elt(n);
    }
    return 0;
}

int maj_premier_dernier_pro(void)
{
    if (bin_supro == MAXPRO_gen) return 0;
    auto dans_table = [](int32_t p) { return p >= 0 && p <= pos_fin_pro_gen && p < MAXPRO_gen; };
    if (!dans_table(bin_prpro) || !dans_table(bin_supro)) return ERR_REN_HORS_TABLE;
    e_lien_pro(bin_prpro, precedent_pro(bin_prpro), bin_supro);
    return 0;
}
