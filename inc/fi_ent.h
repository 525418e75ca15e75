// Catalogued files written and removed with their entry and their icon; icon names, the capture
// of a window area into a bitmap file, the display of an icon, the messages of the commands.
#pragma once

// The catalogue the entry operations work on: its directory and its file name, set by the
// caller (80 bytes each).
extern char adr_cat[80];
extern char nom_cat[80];

int gen_nom_icone(char* nom_zor, char* nom_icon);
int stocke_image_fichier(int cas, char* adrs, char* nom, int* ierr);
// 0, or 1 when the user cancelled the pointing; `ierr` receives the bitmap writer's result
// (0 written).
int ecriture_image_std(int cas, char* adr, char* nom, int type_bm, int dimimax, int dimimay,
                       int* ierr);
int affiche_icone_mp(char* adr, char* nom, int xref, int yref);
int lecture_image(char* adr, char* nom, char* nom_log, int* ierr);
int perreur(int ierr);
int trait_forme(int a, int b, int c, int* sortie);
int ecriture_fiche_gdao(char* adr_cat, char* nom_disc, char* nom_log);
// 0 done, 17 declined or given up, else the result of a failed step; `etat` 2 or 12.
int ecriture(int flag_gdao, int nb_nom, char* nom_log, char* nom_disc, int type_fic,
             int type_symb, int istatus, int* etat);
int suppression(int flag_gdao, int nb_nom, char* nom_log, char* nom_disc, int type_fic,
                int type_symb, int istatus, int itype, int* etat);
