// Search of blocks by their edges and of dimensions by their text box, the scaling of dimension
// points for a window, and the recoding of a picked lower block corner to the corner above it.
#pragma once

// 1 when the point lies within dmini (plane distance) of an edge of block ind (member nch of
// group ind), with the block modifier of the pick in *extre; 0 otherwise. proj: the corners
// go through the current frame first. mask is not used.
int recherche_bloc(int proj, int mask, int triext, double* point, double dmini, int* extre, int ind);
int recherche_bloc_grp(int proj, int mask, int triext, double* point, double dmini, int* extre, int nch, int ind);
// 1 when the point lies inside the text box of dimension ind as shown in window fen; *extre 0.
int recherche_cote(int fen, int proj, int mask, int triext, double* point, double dmini, int* extre, int ind);
// The dimension's points (2 doubles each) scaled by 1 / ec[fen] about the middle of points 0
// and 1 (points 0 to 5, 9 and 10). *flag_homot_alloue 1: *pnt_homot is a new array of nb_pnt x
// 16 bytes that the caller frees with freeC; 0: it is pnt itself. 0, or 1 when the points are
// refused (fewer than 6) and left as they are.
int modifie_pnt_fct_echelle(int fen, double* pnt, int nb_pnt, double** pnt_homot, int* flag_homot_alloue);
// 1 when the picked lower corner *modif of block ind coincides in window fen's view with the
// corner above it: *modif becomes the upper corner's modifier and ps its point in plane nplan.
// 0 with nothing changed otherwise.
int recode_modif_bloc_point_dessus_si_confondus(int fen, int nplan, int ind, int* modif, double* ps);
