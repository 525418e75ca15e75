// Graphics start-up and shutdown, the message files of the current language, and the palette
// file with the rendering colour ramps.
#pragma once

#include <cstdint>

// Graphics start-up: 1 on success, 0 on failure at the level held in niveau_ouverture (1 window
// base, 2 button base, 3 screen settings, 4 screen device, 5 interaction objects).
extern int niveau_ouverture;
extern int I_lang;
int initialisation_graphique(void);
// Undoes the levels that the start-up reached; 0.
int fermeture_graphique(void);
int init_fichiers_messages(void);
int ouvre_fichiers_messages(void);
int ferme_fichiers_messages(void);
int reaffecte_attributs_messages(void);
int ouvre_fenetres_de_base(void);
int ferme_fenetres_de_base(void);
int reinit_fenetres_de_base(void);
// Test hooks: essai_echec_demarrage(step), when set, makes start-up step 1 to 5 fail when it
// returns non-zero; essai_liberation(name) hears each release of the shutdown.
extern int (*essai_echec_demarrage)(int etape);
extern void (*essai_liberation)(const char* nom);

// Palette file: header, counts, then one "rrr ggg bbb;" line per reserved and drawing colour.
#define MAX_COULEURS_PALETTE 257
int alloue_palette(void);
int ecrit_palette_nom(const char* dir, const char* nom);
int ecrit_palette(void);
int lit_palette_nom(const char* dir, const char* nom);
int lit_palette(void);
// 0, the reduced count, or -1 for fewer than 8 colours.
int init_palette_rendu(int genre1, int genre2, int nombre);
int premier_indice_palette(void);
int dernier_indice_palette(void);
int put_RGB_palette(int indice, int* rgb);
int get_RGB_palette(int indice, int* rgb);

// Window-position file: one line per open panel, menu, tool or pull-down window and the
// question box. Writing: 1, or 0 when the file cannot be opened or is not written whole.
// Reading closes every panel and pull-down first and reopens what the file names: 1, or 0 (and
// nothing changed) when it cannot be opened.
int sauve_configuration(const char* repertoire, const char* nom);
int change_configuration(const char* repertoire, const char* nom);
int traite_configuration(const char* repertoire, const char* nom);
int traite_config(char* ligne);
int supprime_config(void);

// Graphics settings handler, in the form of the panel change handlers: kind 1 bstate, 2
// istate, 3 rstate, 4 a panel about to open (item = its index). 1 when the item is its own.
int maj_state_gfx(int genre, int item, int fenetre, int valeur, double reel, char* texte, int silencieux,
                  int* inutilise);
// Icon size of a size kind (1 and 3: 24 x 20, 2: 16 x 16, 4: 32 x 32; other kinds change nothing); 1.
int calcule_taille_icone(int genre, int* largeur, int* hauteur);
// The window settings applied to the messages, the graphic windows, the menus and the recall
// list: -1 when the messages refused them, 1 when the layout was rebuilt and the floating
// windows drawn again, else 0.
int reaffecte_attributs_graphiques(void);
// A display switch of the windows: with a window, its command toggles that window's switch
// (unless silencieux) and the state item takes it; window 0 sets the item and every graphic
// window's switch to valeur.
int bascule_visu_fenetres(int (*commande)(int, int), int code, int32_t* drapeaux, int item, int fenetre,
                          int valeur, int silencieux);
