// Interim bodies of the block readers, the element drawers not written yet (they draw nothing)
// and the extremity points of group members (read from the member's first three points).
#include "ge_interim_36b.h"

#include "bdd.h"

#include <cstring>

int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int)
{
    *nb = 0;
    *pts = nullptr;
    return 0;
}

int lit_points_arete(int, int, double*, double*) { return 0; }
int lit_arete_modif(int, int, double*) { return 0; }
int plbloc_uni(int, int, int, int) { return 0; }
int plbloc_grp(int, int, int, int, int) { return 0; }
int plrevolution(int, int, double*, int, int) { return 0; }
int plhelice(int, int, double*, int, int) { return 0; }
int dessin_hachure(int, int) { return 0; }
int trace_texte(int, double*, int, int) { return 0; }
int trace_texte_bloc(int, double*, int, int, int) { return 0; }
int trace_cote(int, double*, int, int) { return 0; }

int lit_extrema_eltgeo_grp(double* pts, int membre, int groupe)
{
    memset(pts, 0, 9 * sizeof(double));
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca_grp(3, &nb, &fca, membre, groupe) || !fca)
        return 0;
    memcpy(pts, fca, size_t(nb < 3 ? nb : 3) * 3 * sizeof(double));
    return 0;
}
