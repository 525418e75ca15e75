// Start values of the state and the directories of the installation.
#pragma once

#include "bd_max.h"

// Tolerance, unit coefficient and dimension coefficient of each database slot.
extern double tolc_bdd_uni_gen[NB_BDD], coef_bdd_uni_gen[NB_BDD], coef_bdd_dim_gen[NB_BDD];

// Every state block, window attribute, zoom memory and window order at its start value; the
// version kind is 0, 1 (CAD/CAM) or 2 (CAE). 0.
int initialise_etats(int* genre_version, const char* repertoire_travail);
// The main directory slots from the directory table, when it is on. 0.
int initialise_vekdir(void);
// The directory of a data-file type (80 bytes), empty for a type that has none. 0.
int get_adresse_fic(int type, int variante, char* repertoire);
// The common type of a data-file type, 0 when it is its own.
int recup_type_comm(int type);

// Services the start values call.

int initialise_zooms(void);
int initialise_ordfen(void);
