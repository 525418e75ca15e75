// Spreadsheet tables: layouts read from "PAN_TABL.DAT", the rows and cells a command allocates,
// and the cell accessors. All arrays come from grx_malloc and are freed with their sizes.
#pragma once

#include "x11_svc.h"

constexpr int TBL_NB_SLOTS = 10;
// Text buffer of a string cell; at most TBL_LONG_TEXTE characters are kept.
constexpr int TBL_TAILLE_TEXTE = 255;
constexpr int TBL_LONG_TEXTE = 254;
// Texts of a rotating-choice title: at most 100, 79 characters each.
constexpr int TBL_MAX_TOURNANT = 100;
constexpr int TBL_LONG_TOURNANT = 80;

// Column kinds (itype / 10).
constexpr int TBL_SSTATE = 1, TBL_BSTATE = 2, TBL_ISTATE = 3, TBL_RSTATE = 4;

struct TBL_COLONNE {
    char* titre;  // allocated, strlen + 1 bytes
    char itype;   // kind * 10 + sub-kind
    int pos;
    int indent;  // identifier used by the commands
    int nb_aff;
    int nb_dec;
    int nb_sto;
};

struct TBL_FONCTION {
    char titre[80];
    int pos;
    int indent;
};

struct TBL_CHAMP {
    char etat;  // 0 editable, 1 shown read-only, 2 shown empty
    int ival;
    double rval;
    char* cval;  // TBL_TAILLE_TEXTE bytes for a string column, else null
};

struct TBL_LIGNE {
    int pos;  // display position, -1 for a deleted row
    char mar;
    TBL_CHAMP* cha;  // one cell per column
};

struct TBL_TABLEUR {
    char titre[20];
    int tx, ty, pox, poy;
    int nb_col;
    TBL_COLONNE* col;
    int nb_lig;
    TBL_LIGNE* lig;
    int nb_fonc;
    TBL_FONCTION* fonc;
};

extern TBL_TABLEUR Tableur[TBL_NB_SLOTS];
extern int Nb_tabl;
extern int Idl_aff[TBL_NB_SLOTS];
extern int Idx_aff[TBL_NB_SLOTS];

// Loading: 0 whole file read, 1 not opened, -2 at a line that does not decode.
int alloue_bdd_tableur(void);
int desalloue_bdd_tableur(void);

// Allocation of slot t: 0, or -4 (bad slot, no memory; the slot is then left as it was).
int tbl_alloue_tableur(int t, int rows, int ncol, int* col_ids, int nfonc, int* fonc_ids);
int tbl_change_tableur(int t, int ncol, int* col_ids, int nfonc, int* fonc_ids);
int tbl_realloue_tableur(int t, int rows);
int tbl_desalloue_tableur(void);
int tbl_desalloue_nblig(void);
int tbl_detruit_affichage_fenetre_tableur(void);

// Cells of Itbl: 0, or -1 for an unknown column identifier, a row out of range, or a text
// operation on a column without text.
int tbl_l_ent(int m, int ident, int* v);
int tbl_e_ent(int m, int ident, int v);
int tbl_l_ree(int m, int ident, double* v);
int tbl_e_ree(int m, int ident, double v);
int tbl_l_str(int m, int ident, char* texte);
int tbl_e_str(int m, int ident, const char* texte);
int tbl_recup_etat_champ(int m, int ident, int* etat);
int tbl_change_etat_champ(int m, int ident, int etat);

int tbl_select_tableur(int t);
int tb_recherche_colonne(int ident);
int tbl_affecte_titre_colonne(int ident, const char* texte);
int tbl_affecte_titre_fonction(int ident, const char* texte);
int tbl_change_index_debut_ligne(int n);
int tbl_supprime_ligne(int m);
int tbl_deplace_ligne(int t, int m_from, int m_to);
int tbl_recup_nb_lignes(int t);
int tbl_recup_nb_colonnes(int t);
int tbl_recup_ident_colonne(int t, int k);
int tbl_position_ligne_affichage(int t, int m);
int tbl_nb_lignes_affichables(int t);

// Splits a rotating-choice title at each '-' into trimmed texts (text 0 the header); the count.
int tb_decode_message_tournant(const char* titre, char (*textes)[TBL_LONG_TOURNANT]);

// ---- Spreadsheet windows.

// Function codes of a window's buttons: cell r * 100 + c, row label, header, function button.
constexpr int TBL_CODE_LIGNE = 10000, TBL_CODE_COLONNE = 10100, TBL_CODE_FONCTION = 10200;
constexpr int TBL_CODE_SCROLL = 10221, TBL_CODE_CHOIX = 10222;
constexpr int TBL_NB_CHOIX = 20;

// What the user did, handed to the action procedure of the window.
constexpr int TBL_QUOI_CHAMP = 1, TBL_QUOI_FONCTION = 2, TBL_QUOI_FERMETURE = 3, TBL_QUOI_CHOIX = 4,
              TBL_QUOI_LIGNE = 5, TBL_QUOI_COLONNE = 6;
// A field not listed for an action is left as it was.
struct TB_ACTION {
    int quoi;
    int ind;        // the slot
    int cell_type;  // 0 text, 1 integer, 2 real
    int memlig;
    int indcol;  // a column identifier for a cell, the column's index in the layout for a header
    int ival;
    double rval;
    char sval[256];
    int indfonc;
};

// 1 while the spreadsheet windows are hidden by tbl_cache_retrace_tout_tableurs.
extern int Tableurs_caches;

int tbl_affiche_fenetre_tableur(TBL_PROC proc);
int tbl_reaffiche_fenetre_tableur(void);
int tbl_raj_nb_lignes(void);
int tbl_rempli_tableur(int t);
int tbl_reaffiche_champ(int t, int m, int k);
int tbl_retrace_champs_tableur(int t);
int tbl_raj_affichage_lignes(int t);
int tbl_raj_scroll(int t);
int tbl_supprime_ligne_affichage(int t, int r);
int tbl_marque_ligne(int m, int mark);
int tbl_change_etat_fonction(int ident, int pressed);
// Cuts the list to TBL_NB_CHOIX labels; 0, or the window layer's result.
int tbl_change_boutons_choix_tbl(int n, char** labels, int current);
int tbl_cache_retrace_tout_tableurs(int hide);
int tbl_retrace_tableur(int t);
int tbl_supprime_boutons_fenetre_tableur(void);
int tbl_detruit_fenetre_tableur(void);
int tbl_efface_fenetre_tableur(void);
// 1 written, 0 when the file cannot be opened.
int tbl_genere_fichier_tableur(int t, const char* repertoire, const char* nom);
int tbl_recup_choix_defaut(int t);
int tbl_tableur_ouvert(int t);
int tbl_nb_colonnes_affichables(int t);
int tbl_recup_ligne_mem(int t, int r);

// Events: 0 not a spreadsheet's, 1 handled, 2 a row label answered a request for rows.
struct ENTREE;
int tbl_gere_actions_tableur(ENTREE* e, _GRX_EVENEMENT ev);
int tbl_inter_tableur(void);
int tbl_test_fenetre_tableur(int nofen);
int tbl_recup_indice_tableur(int nofen);
int tbl_is_bouton_saisie_tableur(int nofen, int nobou);
int tbl_nofo_champ(int code);
int tbl_nofo_ligne(int code);
int tbl_nofo_colonne(int code);
int tbl_nofo_fonction(int code);
