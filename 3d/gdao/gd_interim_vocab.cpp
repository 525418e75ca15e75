// Interim bodies of the vocabulary and filling services that the sheet document and its pages
// reach, until their families are written; listed in doc/interim.md. No vocabulary field exists:
// nothing to start, free, recompute or show, and no panel item of theirs ("not mine").
#include "gd_int.h"

int gd_init_liste_voc(void) { return 0; }
int gd_libere_voc(void) { return 0; }
int gd_cree_struct_vocab(void) { return 0; }
int gd_affecte_tous_vocabulaires(void) { return 0; }
int gd_affiche_tous_vocabulaires(void) { return 0; }
int gd_force_mode_apercu_voc(void) { return 0; }
int gd_maj_state_vocab(int, int, int, double, char*, int, int*) { return 0; }
int gd_maj_state_remplir(int, int, int, double, char*, int, int*) { return 0; }
