// Symbol and frame services of the obstacles, until they are written: each notes its call in
// the journal (ZV_JOURNAL) and fails with 1 when ZV_ECHEC names it.
#pragma once

// Loads the named symbol or frame as the current one; its sizes are those a test sets in
// caracs_symbole_courant (1, 1, 1 by default); 0 on success.
int lecture_obstacle_symbole_nom_affecte(const char* adr, const char* nom);
int lecture_obstacle_huisserie_nom_affecte(const char* adr, const char* nom);
int decodage_caracs_symbole_bloc(double* longueur, double* largeur, double* hauteur);
// "<name>_<index>", cut to 39 characters.
int encode_indice_huisserie_symbole(char* nom, int indice, char* sortie);
extern double caracs_symbole_courant[3];
