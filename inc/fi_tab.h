// The catalogue file table and the catalogue file panel that shows it as panel list 7.
#pragma once

#include <cstdint>

#include "ba_str.h"

// One file of the table. Records move only by whole exchanges, so a record keeps its strings and
// icon arrays wherever it goes; the table owns them until desalloue_tab_fic.
struct STRUCT_TAB_FIC {
    tabchar nom_fic;
    tabchar libelle;
    uint16_t norec;
    uint32_t date;   // day + 100 x month + 10000 x (year - 1900); 0 when unknown
    uint16_t heure;  // minutes + 100 x hours
    uint16_t type;
    uint16_t flags;  // bit 0 "T", bit 1 "E", bit 2 "F"
    uint16_t val1, val2, val3;
    uint32_t taille;
    tabchar texte1, texte2;
    uint16_t nb_icones;
    tabchar* noms_icones;
    tabchar* fics_icones;
    uint16_t etat;   // bit 0 marker, bit 1 selected; bits 2 and 3 are clear between operations
    uint16_t ordre;  // rank in the order of selection
    uint16_t vues;
};

// The shown records are always the first index_tab of the index_tab_loc records of tab.
extern STRUCT_TAB_FIC* tab;
extern int index_tab_loc;
extern int index_tab;

// Forgets the table without freeing it.
int init_tab_fic(void);
int prepa_tab_fic(void);
// Index of a new blank record (all records shown), or -1 with the table unchanged.
int alloue_tab_fic(void);
int raz_tab(int index);
// 0, or -1 with the record unchanged.
int alloue_tab_fic_icone(int index, char* nom_icone, char* fic_icone);
int desalloue_tab_fic(void);
int get_max_index_g(void);
int get_flag_g(int index);
int get_norec_g(int index);
int get_type_g(int index);
// The caller's buffer holds the name (80 characters on the panel's road).
int get_nom_fic_g(int index, char* nom);
int limite_tableau(char* motif);
int tri_tableau(int cle);
int met_selection_debut(int index);
// Number of shown records meeting the criterion; each is selected (select != 0) or deselected.
int select_tableau(int critere, char* texte, int plusieurs_mots, double date1, int avec_heure1, int heure1,
                   double date2, int avec_heure2, int heure2, double taille1, double taille2, int masque,
                   int un_bit, int select);
int maj_tab_critere(int position, char* mot);

// The panel: 1 validated, 2 cancelled (or the list could not be allocated).
int gere_fic(char* repertoire, char* libelle, char* extension, char* rep_icones, int, int, int);
int gere_fic_multiple(char* repertoire, char* libelle, char* extension, char* rep_icones, int plusieurs, int, int,
                      int);
int gere_page_nom(int plusieurs, int mode_affichage, int, char* titre, int* nombre, int, int, int, char* repertoire,
                  char* rep_icones, int);
int formate_catalog(void);
int tri_catalog(void);
int calc_no_tri(int mode_affichage, int colonne, int sens, int* cle);
int alloue_liste_catalog(void);
int desalloue_liste_catalog(void);
int alloue_select_catalog(int n);
int select_liste_catalog(void);
int marque_fichier_catalog(void);
int demarque_fichier_catalog(void);
int memo_select_fichier_catalog(void);
int verifie_selection_catalog(char* nom);
int affiche_icone_catalog(int suivant, int inutile);
int gere_panel_catalog(void);
int calc_taille_nb(void);
int aff_taille_nb(double taille_totale, double taille_select, int nb_total, int nb_select);
int raz_var_panel(void);

// The first steps of gere_page_nom (fresh module state, column widths over the shown records),
// which the tests take apart from the panel.
__attribute__((visibility("hidden"))) int prepare_page_catalog(int plusieurs, int mode, const char* repertoire,
                                                               const char* icones);
// The listing of gere_fic: the files of the directory with that extension into a new table, each
// with its icon; the extension into sstate 45. 0.
__attribute__((visibility("hidden"))) int liste_repertoire_catalog(char* repertoire, char* extension);
