// Loading the files a sheet's windows show into free annex slots, and registering them in the
// sheet's databases list. The slot services live in gd_structure.h.
#pragma once

#include "gd_structure.h"

// Makes sure the file is in the databases list: its index in *ind_bdd (unchanged when no slot is
// free, the blank database's index when the file cannot be loaded). 0.
int gd_charge_bdd(int flag_bdd_auto, int typ_bdd, int typ_fic, const char* adrs, const char* fic, int typ_vue,
                  int* ind_bdd);
// Loads the file into slot no_bdd, the current database kept: 0, or the error that was shown.
int gd_lit_fic_gdao(int mode, int no_bdd, int typ_bdd, int typ_fic, int typ_vue, const char* adrs, const char* fic,
                    const char* fic_acis);
// The highest zone number of the sheet's fields and windows. 0.
int gd_recup_dern_zone(int* dern_zone);
