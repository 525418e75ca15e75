// Profiles: chaining of connected elements, their properties, closed profiles and markers, and
// their decomposition into points or segment and arc records.
#pragma once

#include "bd_eta.h"
#include "bd_ref.h"

// --- chaining ---
// Builds the profile from *deb (its point S) to the point E; 0, 120 stopped before E, 121 first
// element not usable, -9100 a link refused.
int traite_profil1(int fen, int plan, int* deb, int* invdeb, int* fin, int* invfin, double sx, double sy,
                   double sz, double ex, double ey, double ez, int autom, double* pref, ETAT eta);
// The neighbour of *elt at one of its ends (forward: beyond the end away from *pt); 0 or 223.
int suivant_precedent(int forward, int fen, int* elt, double* pt, double* pt2, int* side, ETAT eta);
// The walk from start (its free end P) to the stop point E; single: find one element, link nothing.
int boucle_profil1(int fen, int plan, int start, int* last, int start_inv, int* out_inv, double* P, double ex,
                   double ey, double ez, int autom, double* pref, int single, ETAT* eta);
// The element chosen among the candidates at the junction P.
int choix_elt_suivant(int* mode, int* pending, double* pref, int oui_3d, int plan, double* frame, int cur,
                      int cur_inv, int* cands, int ncands, double* P, int* out_inv);
// The frame of the plane through e1 and e2; 1, or 0 when it cannot be computed.
int calcul_matrice_profil_coplanaire(int oui_3d, int plan, int e1, int e2, double frame[9]);
// Re-creates the profile that elt references; 0, 203, or the result of the build or the load.
int recree_profil1(int elt, int code, int slot, int* last_deb, int* last_fin, char* name, REFPROFIL* ref,
                   int* rebuilt);
// Replaces a lost first (at_end 0) or last (1) element by one of the same root at the point; 1 or 0.
int cherche_nouvelle_ref_profil(int at_end, int plan, double x, double y, double z, int* elt, int* inv,
                                ETAT* eta);
// Takes elt and every element after it out of its chain; 0.
int annulation_profil(int elt);

// --- properties ---
// The point at the travel start (side 0) or end (1) of elt and the unit tangent of travel there.
int caracs_elt_profil(int elt, int inv, int side, double pt[3], double vec[3], int* plan);
int teste_rati_profil(int elt);
int teste_tgce_profil(int elt);
int calcul_long_profil(int elt, int type, double upto, double* len, int* found, double* shortest);

// --- closed profiles and markers ---
double calcul_surf_profil_ferme(int plan, int elt);
int inverse_tout_profil(int elt);
int oriente_trigo_profil_ferme(int oui_3d, int plan, int* first, int* first_inv, int* last, int* last_inv,
                               int* side);
int test_validite_marqueurs_multi(int n, int* firsts);

// --- decomposition ---
// The points of the profile of elt (or of the outline element elt) in plane plan; 1 or 0.
int decompositionprofil(int by_deviation, int elt, int plan, double tol, int* n, double** pts);
// Its segment (2) and arc (3, -3 run reversed) records of nine doubles; 1 or 0.
int decompositionprofil_segments_arcs(int elt, int plan, double tol, int* n, int** kinds, double** recs);
