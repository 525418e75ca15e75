// Pole structures of elements in the windows that show them, one element or a whole window,
// and the border iso-curves of surface elements in chosen colours.
#include "su_cal_f.h"

#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "zvsu.h"

namespace {

// The plsur_3d mode of the pole structure of an element type; 0 for a type with no poles.
int mode_poles(int type)
{
    if (type == 2)
        return 72;
    if (type == 3)
        return 73;
    if (type == 4)
        return 75;
    if (type == 63 || type_courbe(type))
        return 71;
    if (type_carreau(type))
        return 74;
    return 0;
}

// Each window of the walk that shows the element (the given one, and those sharing its view):
// f(window, projection, frame).
template <class F>
void fenetres(int fenetre, int elt, F f)
{
    for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
        const int w = ordfen[i];
        if (w <= 0 || (w != fenetre && indfen[w] != 0))
            continue;
        double cadre[4];
        cadre_exact_fenetre(w, cadre);
        int proj = 1;
        if (!elt_valid_c(w, &proj, elt, cadre, 0))
            continue;
        f(w, proj, cadre);
    }
}

}  // namespace

int trace_eltpol(int fenetre, int elt)
{
    const int mode = mode_poles(l_type(elt));
    if (!mode)
        return 0;
    fenetres(fenetre, elt, [&](int w, int proj, double* cadre) {
        init_attribut_tracer_elt(-1, elt);
        plsur_3d(proj, cadre, elt, mode, w);
    });
    return 0;
}

int redessinepoles_c(int fenetre)
{
    double cadre[4];
    cadre_exact_fenetre(fenetre, cadre);
    for (int e = 0; !fin_elt(e); e++) {
        if (brkkbd() == 1)
            break;
        if (!valid_elt(e))
            continue;
        const int mode = mode_poles(l_type(e));
        int proj = 1;
        if (!mode || !elt_valid_c(fenetre, &proj, e, cadre, 0))
            continue;
        init_attribut_tracer_elt(-1, e);
        plsur_3d(proj, cadre, e, mode, fenetre);
    }
    return 0;
}

int plisosurface(int fenetre, int elt, int coul_v0, int coul_u0, int coul_v1, int coul_u1)
{
    const int garde = istate[IS_MODE_TRACE];
    const struct {
        int mode, couleur;
    } bords[4] = {{64, coul_v0}, {65, coul_u0}, {67, coul_v1}, {68, coul_u1}};
    fenetres(fenetre, elt, [&](int w, int proj, double* cadre) {
        for (const auto& b : bords)
            if (b.couleur != 0) {
                sysattribut_tracer_couleur(b.couleur);
                plsur_3d(proj, cadre, elt, b.mode, w);
            }
    });
    istate[IS_MODE_TRACE] = garde;
    return 0;
}
