// Interim bodies of the block readers and the element drawers not written yet (they draw
// nothing).
#include "ge_interim_36b.h"

int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int)
{
    *nb = 0;
    *pts = nullptr;
    return 0;
}

int plbloc_uni(int, int, int, int) { return 0; }
int plbloc_grp(int, int, int, int, int) { return 0; }
int plrevolution(int, int, double*, int, int) { return 0; }
int plhelice(int, int, double*, int, int) { return 0; }
int dessin_hachure(int, int) { return 0; }
