// Element search at a point of a window, in the geometry library not written yet. Interim
// bodies, declared here until the owner's header exists: they find what a test scripts.
#pragma once

// Up to two elements under (x, y) of the window, searched after the start element: 0, 1 or 2.
int search2_3d_c(int mode, double x, double y, int nofo, int debut, int fenetre, int* type1, int* type2,
                 int* element1, int* element2, int* extremite1, int* extremite2);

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
