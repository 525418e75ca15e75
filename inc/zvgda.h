// Drawing sheets (zvgda) for their callers: vocabulary, sheet windows and records, preview and
// printing, the sheet commands, panels and panel transfers; the sheet model (gd_listes.h) and the
// paper formats (gd_papier.h).
#pragma once

#include "bd_glo.h"
#include "gd_listes.h"
#include "gd_papier.h"

// The vocabulary of the sheets, taken and freed at start-up and shutdown; the sheet window of
// the base database forgotten.
int gd_alloue_vocab(void);
int gd_desalloue_vocab(void);
int gd_undef_fenetre_base_gdao(int mode);
int gd_nouvelle_fenetre_base_gdao(int nofo, int mode);
// Closes the sheet and its base window (code 25051), asking first whether to save a changed sheet.
int gd_detruit_fenetre_base_gdao(int nofo, int mode);

// Sheet windows told of a graphic window moved, resized, brought to the front or closed.
int gd_traite_deplace_fen_gdao(int n);
int gd_traite_resize_fen_gdao(int n);
int gd_traite_devant_fen_gdao(int n);
int gd_traite_destruction_fen_gdao(int n);

// The sheet record of the piece file, written into and read from g.
int gd_ecrit_gdao_globale(GLOBALE* g);
int gd_lit_gdao_globale(GLOBALE* g);
// 1 when a sheet is filled.
int gd_is_fiche_remplie(void);
// The filled sheet's preview (code 25052) and printing (code 25190).
int gd_apercu_fenetre_gdao(int nofo, int mode);
int gd_imprim_document(int nofo, int mode);
// The sheet file command: mode, directory, kind and name as the piece command takes them.
int gd_gere_fiche(int mode, char* repertoire, char* genre, char* nom, int* erreur, int* resultat);
// 0 prepares a sheet window for a capture, 1 puts it back.
int gd_image_fenetre_fiche(int cas, int largeur, int hauteur, int* fenetre);

// The sheet commands, their state initialiser and their target, reached by the dispatcher.
int appel_gdao(int nofo, int elt);
int init_appel_gdao(int nofo, int contexte);
int appel_mire_gdao3d(double* p1, double* p2, int nombre);

// State handler of the sheet panels: 1 when the change was its own (then *resultat holds the
// function code to run next, or 0), else 0.
int maj_state_gdao(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);

// Vocabulary lists of the panels.
int gd_maj_liste_vocab(void);
int gd_maj_vocab(void);

// Panel transfers of vocabulary fields and sheet windows; the modification code of a field
// (0: none).
int gd_affecte_state_vocab(int ind);
int gd_reinjecte_state_vocab(int ind);
int gd_affecte_state_fen_gdao(int ind);
int gd_reinjecte_state_fen_gdao(int ind);
int gd_get_nofo_edit_vocab(int ind);
