// Main window of the modeller, its information band of state and message fields, the recall
// list of typed entries, and the titles of the graphic windows.
#pragma once

#include "x11_rec.h"

// Main window: its auxiliary window number (FEN_NON_OUVERTE while closed) and background picture
// button (-1 for none).
extern int No_fen_mess;
extern int No_bou_logo;

int ouvre_fenetre_message(void);
int ferme_fenetre_message(void);
// texte holds 256 bytes.
int recup_chaine_copyright(char* texte);
int recup_position_taille_fenetre_message(int* x, int* y, int* largeur, int* hauteur);
int recup_position_fenetre_message(int* x, int* y);
int recup_taille_fenetre_message(int* largeur, int* hauteur);
int deplace_fenetre_message(int x, int y);
int change_taille_fenetre_message(int largeur, int hauteur);
int affecte_position_taille_fenetre_message(int x, int y, int largeur, int hauteur);
int test_fenetre_message(int sys);
int effacefen3(void);

// The band: its window and its nineteen buttons (a button whose nobou is negative is absent).
extern GRX_ZONE_INFO Zone_info;
int init_fenetre_liste(void);
int ouvre_fenetre_liste(void);
int ferme_fenetre_liste(void);
int affiche_fenetre_liste(void);
int cache_fenetre_liste(void);
int traite_fenetre_liste(void);
int retrace_fenetre_liste(void);
// After the main window changed its width: the band is laid out again for it. 1 when it was.
int suit_largeur_fenetre_message(void);
int fenetre_liste_ouverte(void);
int reaffecte_attributs_fenetre_liste(void);
int recup_position_taille_fenetre_liste(int* x, int* y, int* largeur, int* hauteur);
int test_fenetre_info(int sys);
int affecte_double_hauteur(int valeur);
int recup_double_hauteur(void);
int agrandit_fenetre_liste(void);
int reduit_fenetre_liste(void);
int maj_champs_bandeau(void);
int change_etat_polaire(void);
int change_etat_grille(void);
int valide_texte_altitude(int marque);
int force_reaffiche_altitude(void);
int affiche_cache_xy(int montre);
// x and y are cut to 8 characters in the caller's texts; z is not shown.
int change_affichage_xyz(char* x, char* y, char* z);
int allumefctm_liste(int nofo, int couleur);

// The entry field and the recall list (newest text first, at position 1).
int ajoute_texte_saisie(const char* texte);
int envoi_evenement_saisie(void);
// texte holds 256 bytes.
int recup_saisie_fen_message(char* texte);
int init_saisie_fen_message(void);
int force_texte_saisie(const char* texte);
// Window nofen, just opened, leaves the keyboard with the entry field.
int garde_clavier_saisie(int nofen);
int is_bouton_saisie(int nobou);
int ajoute_chaine_liste(const char* texte);
int recup_chaine_liste(int n, char* texte);
int recup_nombre_elements_liste(void);

// Titles of the graphic windows in display order.
int affecte_nom_fenetre(int);
