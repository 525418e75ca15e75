// The element searches answered by a test's script while recherche_scriptee is set; the geometry
// library's own searches otherwise.
#pragma once

// What the searches find (nombre elements, at most 2; search_3d_c takes at most the first), and
// the arguments of the last search.
struct SCRIPT_RECHERCHE {
    int nombre;
    int type[2], element[2], extremite[2];
    int appels;
    int mode, nofo, debut, fenetre;
    double x, y;
};
extern SCRIPT_RECHERCHE script_recherche;
extern bool recherche_scriptee;
