// Record cards: the sheet database stored as a card file with copies of the databases and images
// its windows show and an icon, read back into a new sheet, updated from its sources, deleted.
#pragma once

struct GD_SBDDGDAO;

int gd_stocke_fiche(char* adrs, char* fic, int* err);
int gd_lire_fiche(char* adrs, char* nom, int* err);
int gd_supprime_fiche(char* adrs, char* fic, int* ierr);
int gd_maj_contenu_fiche(int* nb_fen_modif);
int gd_maj_fenetre_piece(int* nb_fen_modif);
// fic1 takes the extension no in decimal, fic2 "S" and no; a name without a point gets them.
int gd_change_extension(int no, char* fic1, char* fic2);
int gd_copie_image(char* adrs, char* fic, GD_SBDDGDAO* membre);
// The solids file of a card: its name with the extension "S" and the card's own extension, so
// that a card never shares one with the piece of the same name.
int gd_nom_solides_fiche(const char* fic, char* solides);
