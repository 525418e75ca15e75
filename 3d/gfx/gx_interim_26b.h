// Services of families and libraries not in the tree yet that the start-up, the main window and
// the function-code source call; declared here until their own headers exist.
#pragma once

#include "gr_ent.h"
#include "io_tbl.h"

// Cursor highlighting, panels, menu windows, window decorations.
int init_panels(void);
int fin_panels(void);
int change_activite_un_item_panels(int genre, int item, int actif);
int reaffiche_un_item_panels(int genre, int item);
int ouvre_fenetre_menu(void);
int ferme_fenetre_menu(void);
int recup_btitre(void);
int recup_bbord(void);

// Window order, debug windows, colour-choice window.
int alloue_toutes_fenetre_debug(void);
int desalloue_toutes_fenetre_debug(void);
int ferme_fenetre_choix_couleurs(void);

// Window layer: the text editor window.
int grx_fin_editeur(void);

// Base library: databases, unsaved changes, view names, plotter and redraws.
int passerelle_bdd(int base);
int get_nom_fichier_bdd_annexe(char* nom);
int utilite_sauvegarde(void);
int nom_typevue(int vue, char* nom);
int LoadDefaultPlotter(void);
int redessine_toutes_fenetres(void);

// Command dispatcher. A test may set agu_exec_essai to stand for the commands.
int agu_exec_fonction(int code, int element);
extern int (*agu_exec_essai)(int code, int element);
