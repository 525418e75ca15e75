// Chain services of the geometric calculation used by the profiles of the programming
// interface; interim bodies in 3d/geo/ge_interim_29c.cpp until the geometry is written.
#pragma once

#include "bd_eta.h"
#include "ge_tgt.h"

// Links the chain from *premier (starting at the start point) to *dernier (ending at the end
// point); 0, 121 when an element is not free or the ends do not meet, -9100 on a failed link.
int traite_profil1(int fenetre, int plan, int* premier, int* invpre, int* dernier, int* invder,
                   double xd, double yd, double zd, double xf, double yf, double zf, int autom,
                   double* pref, ETAT filtre);
// Moves the chain end at `point` from *elt to the neighbouring free element; 0, 223 when the
// element is not valid, or another code (orientation 1: the point is the new element's start).
int suivant_precedent(int sens, int zero, int* elt, double* point, double* point_loin,
                      int* orientation, ETAT filtre);
// Reverses a closed clockwise profile; 1 when closed, 0 for an open or degenerate profile.
int oriente_trigo_profil_ferme(int oui_3d, int plan, int* premier, int* invpre, int* dernier,
                               int* invder, int* orientation);
