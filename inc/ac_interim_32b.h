// SAT import of the solid bridge until it is written; notes its calls in the journal
// (ZV_JOURNAL), fails when ZV_ECHEC names it.
#pragma once

// Accepts a file whose extension is "SAT"; 0 when accepted.
int ouvre_fic_sat(char* adr, char* nom);
// Imports no body; the extent stays as given; 0.
int trait_sat(double* xdim);
int ferme_fic_sat(void);
