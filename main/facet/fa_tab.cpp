// Tables of patch records, and the poles of a surface's first patch seen in another work plane.
#include "fa_tab.h"

#include "bd_cou.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "tk_typ.h"

int tabadr_alloc(int nu, int nv, CARREAU** table)
{
    *table = static_cast<CARREAU*>(mallocC((unsigned)(nu * nv) * sizeof(CARREAU)));
    return *table ? 0 : TK_MEMOIRE;
}

int tabadr_free(int nu, int nv, CARREAU* table)
{
    freeC(table, (unsigned)(nu * nv) * sizeof(CARREAU));
    return 0;
}

int trans_carreaux(int element, int group, int plane, CARREAU* patch, double** poles)
{
    CARREAU c;
    if (group == -1) {
        SURF s;
        if (!l_struct_surface(&s, element))
            return 1;
    }
    if (!(group == -1 ? l_carreau_surface(&c, 0, 0, element) : l_carreau_surface_grp(&c, 0, 0, element, group)))
        return 1;
    int err = 0;
    const int projette = validite_projection(plane, c.nplan, &err);
    const int w = c.rat + 3, nb = c.nbpu * c.nbpv;
    // The poles read are the element's own: the copy replaces them in the record only.
    double* q = static_cast<double*>(mallocC((unsigned)(w * nb) * sizeof(double)));
    if (!q)
        return TK_MEMOIRE;
    for (int k = 0; k < nb; k++) {
        double* d = q + w * k;
        const double* s = c.adrpts + w * k;
        for (int i = 0; i < w; i++)
            d[i] = s[i];
        if (!projette)
            continue;
        // A rational pole is moved as its Cartesian point, its weight kept.
        const double p = c.rat == 1 ? d[3] : 1.0;
        double x[3] = {d[0] / p, d[1] / p, d[2] / p};
        proj_3d(1, x);
        for (int i = 0; i < 3; i++)
            d[i] = x[i] * p;
    }
    c.adrpts = q;
    *patch = c;
    *poles = q;
    return 0;
}
