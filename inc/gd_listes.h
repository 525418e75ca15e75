// The sheet model in memory: the databases list, the views and zones of the window types, the
// window-type table, the window index table and the zone attribute record.
#pragma once

#include "ba_str.h"

#include <cstdint>

// Marker name of the blank database (kind 0) in the databases list.
#define GD_NOM_BDD_VIERGE "#VEK#BDD#VIERGE#"
// Window types in the table, slots of the window index table.
#define GD_NB_FEN_TYPE 18
#define GD_NB_IND_FEN 17
// Bit sets: eight 32-bit words; layers, levels and paths packed on 255 characters, planes on 128.
#define GD_NB_MOTS 8
#define GD_LONG_BITS 255
#define GD_LONG_BITS_PLAN 128

// One database shown by the sheet. The list owns the texts of both strings.
struct GD_SBDDGDAO {
    int16_t ind_rep;
    int16_t famille;
    int16_t type_fic;
    tabchar adrs;
    tabchar nom_bdd;
    int16_t no_bdd;
    uint8_t flag_gdao;
    int16_t nb_util;
    int16_t type_vue;
    GD_SBDDGDAO* suiv;
};
typedef GD_SBDDGDAO GD_BDD_GDAO;

// One graphic view of a window type, identified by (no_zone, ind_ref, ind_cre).
struct GD_SFGX {
    int16_t no_zone;
    int16_t ind_ref;
    int16_t ind_cre;
    int16_t ind_fen;  // slot of the window index table, -1 when none
    GD_SFGX* suiv;
};
typedef GD_SFGX GD_FGX;

struct GD_FEN_FGX {
    int16_t nb_fgx;
    GD_SFGX* fgx;
};

// Display attributes of a zone, mirroring the window state of one graphic window. A plain value.
struct GD_ATT_FEN_GDAO {
    uint8_t gl, gi, di, cl, ax, bc, bn, bp, ba, bt, bf;
    int32_t nc, nn, np, nt, tp;
    double al, ec;
    double ma[12];
    double cf0, cf1;
    uint32_t cv[GD_NB_MOTS], fc[GD_NB_MOTS], cn[GD_NB_MOTS], fn[GD_NB_MOTS];
    uint32_t tv[GD_NB_MOTS], ft[GD_NB_MOTS], pv[GD_NB_MOTS], fp[GD_NB_MOTS];
    double xmin, xmax, ymin, ymax;
    double echelle;
    uint8_t ima_cadre;
};

// One zone: the database a window shows on one page, with its attributes.
struct GD_SZAB {
    int16_t ind_bdd;  // ind_rep of the database, -1 none
    GD_ATT_FEN_GDAO att_fen;
    GD_SZAB* suiv;
};
typedef GD_SZAB GD_ZAB;

struct GD_FEN_ZAB {
    int16_t nb_zab;
    GD_SZAB* zab;
};

// One window type. Zones are laid out page after page in view order: the zone of view j on
// page p (from 1) is zone nb_fgx * (p - 1) + j, so nb_zab = nb_fgx * pages for every type.
struct GD_FEN_TYP {
    int16_t type;
    GD_FEN_ZAB fen_zab;
    GD_FEN_FGX fen_fgx;
};

// Databases list (module-wide head, numbering counter, uniqueness control).
int gd_init_membre_liste_bdd(GD_SBDDGDAO* membre);
int gd_print_membre_liste_bdd(GD_SBDDGDAO* membre);
// Takes over the record's texts; numbers it (in the caller's record too) while control is on.
int gd_append_membre_liste_bdd(GD_SBDDGDAO* membre);
int gd_desalloue_membre_liste_bdd(GD_SBDDGDAO* membre);
int gd_delete_membre_liste_bdd(int ind);
// The copy shares the member's texts: the caller neither frees nor keeps them.
int gd_get_membre_liste_bdd(int ind, GD_SBDDGDAO* membre);
long gd_taille_membre_liste_bdd(GD_SBDDGDAO* membre);
int gd_init_liste_bdd(void);
int gd_free_liste_bdd(void);
int gd_print_liste_bdd(void);
long gd_taille_liste_bdd(void);
int gd_nb_liste_bdd(void);
int gd_set_controle_unicite_bdd(void);
int gd_unset_controle_unicite_bdd(void);
int gd_set_nb_reponse(int nb);
int gd_bdd_presente(int famille, const char* nom_def);
int gd_bdd_famille_presente(int famille);
int gd_trouve_membre_liste_bdd(int ind_rep, GD_SBDDGDAO* membre);
int gd_maj_no_bdd_liste_bdd(int ind_rep, int no_bdd);
// The databases the sheet uses: *nb of them, their slots in tabbdd (room for one per member).
int gd_liste_bdds_utilisees(int* nb, int* tabbdd);
int gd_maj_nb_util(int ope, int ind_rep);
int gd_raz_nb_util(void);
int gd_taille_string(tabchar* string);

// Views of a window type.
int gd_init_membre_liste_fgx(GD_SFGX* membre);
int gd_print_membre_liste_fgx(GD_SFGX* membre);
int gd_append_membre_liste_fgx(GD_FEN_FGX* liste, GD_SFGX* membre);
int gd_desalloue_membre_liste_fgx(GD_SFGX* membre);
int gd_delete_membre_liste_fgx(GD_FEN_FGX* liste, int ind);
int gd_get_membre_liste_fgx(GD_FEN_FGX* liste, int ind, GD_SFGX* membre);
long gd_taille_membre_liste_fgx(GD_SFGX* membre);
int gd_init_liste_fgx(GD_FEN_FGX* liste);
int gd_free_liste_fgx(GD_FEN_FGX* liste);
int gd_print_liste_fgx(GD_FEN_FGX* liste);
long gd_taille_liste_fgx(GD_FEN_FGX* liste);

// Window index table: 17 slots of graphic window numbers, handed out in order.
int gd_init_tab_ind_fen(void);
int gd_trouve_indfen_libre(int no_fen, int* ind_fen);
int gd_maj_indfen(int ind_fen, int no_fen);
int gd_trouve_nofen_fgx_gdao(int ind_fen, int* no_fen);

// Zones of a window type.
int gd_init_membre_liste_zab(GD_SZAB* membre);
int gd_print_membre_liste_zab(GD_SZAB* membre);
int gd_append_membre_liste_zab(GD_FEN_ZAB* liste, GD_SZAB* membre);
int gd_desalloue_membre_liste_zab(GD_SZAB* membre);
int gd_delete_membre_liste_zab(GD_FEN_ZAB* liste, int ind);
int gd_get_membre_liste_zab(GD_FEN_ZAB* liste, int ind, GD_SZAB* membre);
int gd_put_membre_liste_zab(GD_FEN_ZAB* liste, int ind, GD_SZAB* membre);
long gd_taille_membre_liste_zab(GD_SZAB* membre);
int gd_init_liste_zab(GD_FEN_ZAB* liste);
int gd_free_liste_zab(GD_FEN_ZAB* liste);
int gd_print_liste_zab(GD_FEN_ZAB* liste);
long gd_taille_liste_zab(GD_FEN_ZAB* liste);

// Window-type table (18 entries, module-wide).
int gd_init_membre_liste_fen(GD_FEN_TYP* membre);
int gd_print_membre_liste_fen(GD_FEN_TYP* membre);
// The table takes over the record's two lists.
int gd_append_membre_liste_fen(GD_FEN_TYP* membre);
int gd_desalloue_membre_liste_fen(GD_FEN_TYP* membre);
int gd_delete_membre_liste_fen(int ind);
// A copy of the entry that shares its lists.
int gd_get_membre_liste_fen(int ind, GD_FEN_TYP* membre);
long gd_taille_membre_liste_fen(GD_FEN_TYP* membre);
int gd_init_liste_fen(void);
int gd_free_liste_fen(void);
int gd_print_liste_fen(void);
long gd_taille_liste_fen(void);
int gd_nb_liste_fen_type(void);
// The entry at a position of the table itself (null past the count), for the sheet's own Parts.
GD_FEN_TYP* gd_entree_liste_fen(int ind);

// Window types, views, zones and pages.
int gd_fen_presente(int type);
int gd_trouve_cree_type_fen(int typ_fen);
int gd_cree_zab_supplement(int typ_fen, int ind_bdd);
int gd_cree_sfen_default(int typ_fen, int no_zone, int ind_ref, int ind_cre, int ind_fen, int ind_bdd);
int gd_cree_page_supp(int ind_bdd_vierge);
int gd_cherche_derniere_page(void);
int gd_parcours_dern_page(int ope, int ind_bdd_vierge);
int gd_nettoye_liste_zab(int ind_bdd_vierge);
int gd_trouve_zab(int ind_typ, int ind_bdd, int* no_zab, GD_SZAB* mzab);
int gd_trouve_bdd(int ind_prio, int ind_bdd, GD_SZAB* mzab);
int gd_trouve_fen(int ind_typ, int no_zone, int ind_ref, int ind_cre, int* no_fgx, GD_SFGX* mfgx);
int gd_trouve_max_zone(int ind_typ, int* max_zone);
int gd_trouve_bdd2(int type_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ind_bdd);
int gd_trouve_premiere_fen(int type_fen, int* no_zone, int* ind_ref, int* ind_cre);
int gd_premiere_fenetre_vide(int page, int ind_bdd_vierge, int* typ_fen, int* no_zone, int* ind_ref,
                             int* ind_cree);
int gd_trouve_ind_fen_fgx(int type_fen, int no_zone, int ind_ref, int ind_cre, int* ind_fen);

// Zone attribute record.
int gd_init_att_fen(GD_ATT_FEN_GDAO* membre);
// Packs the first max (at most 256) characters: bit i set where character i is '1'.
int gd_chaine_long(int max, const char* ch, uint32_t* val);
// Writes max characters '0'/'1' (no NUL); val is working storage, its bits below max cleared.
int gd_long_chaine(int max, uint32_t* val, char* ch);
int gd_print_att_fen(GD_ATT_FEN_GDAO* membre);
// Only path niveau visible; -1 with the record unchanged for a path outside 0 to 254.
int gd_maj_trajet_att_fen(GD_ATT_FEN_GDAO* att_fen, int niveau);
int gd_maj_ima_att_fen(GD_ATT_FEN_GDAO* att_fen, int ima_cadre);
int gd_maj_plan_att_fen(GD_ATT_FEN_GDAO* att_fen, int no_plan, int typ_plan, double coef0_plan, double coef1_plan);
int gd_affecte_att_fct_fen(int type_fen, GD_ATT_FEN_GDAO* att_fen);
int gd_param_plan_gdao(int np_fen, int* t_plan, double* cf0_plan, double* cf1_plan);
int gd_att_fgx_copie_fen(int no_fen, GD_ATT_FEN_GDAO* att);
int gd_fen_copie_att_fgx(int no_fen, GD_ATT_FEN_GDAO* att);
