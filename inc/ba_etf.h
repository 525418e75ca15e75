// State files: the values of the state blocks, one a line, under a fixed header line.
#pragma once

// Writes the items of each list (null: every regular item of the kind): 0, or 1 when the file
// cannot be opened or a line cannot be written.
int ecriture_state(const char* repertoire, const char* nom, int* drapeaux, int nb_drapeaux,
                   int* entiers, int nb_entiers, int* reels, int nb_reels, int* textes,
                   int nb_textes);
// Reads every value line after the header: stored directly (applique 0) or given to
// maj_state_general. Lines of an unknown kind or an item outside its block are reported and
// skipped. 1 when the file cannot be opened (nothing changes), else 0.
int lecture_state_general(int applique, const char* repertoire, const char* nom);
// The same for the items of the lists only; a kind whose list is null is not read.
int lecture_state_partiel(int applique, const char* repertoire, const char* nom, int* drapeaux,
                          int nb_drapeaux, int* entiers, int nb_entiers, int* reels, int nb_reels,
                          int* textes, int nb_textes);
// The directory items only, up to the first value line of another kind.
int lecture_adresses_general(int applique, const char* repertoire, const char* nom);
int lecture_maj_state(const char* repertoire, const char* nom);
// 1 when the item is in the list, 0 when not or for a null list.
int state_a_lire(int* liste, int nombre, int item);
// The directory check of a text item: its system variable when set, kept when it names a
// readable directory, else one of the user's own (the work directory, then the home directory)
// with a warning, else empty. 0.
int verifie_init_adresses(char* texte, int item);
int init_repertoire(void);

// 1 and the system variable (possibly empty; 20 bytes) when the text item is a directory of the
// configuration, else 0.
int sstate_est_adresse(int item, char* variable);

// The state handler the readers apply values through.
int maj_state_general(int genre, int item, int fenetre, int valeur, double reel, char* texte,
                      int silencieux);
