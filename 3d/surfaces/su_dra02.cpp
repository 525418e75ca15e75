// Drawing of one element by mode: the borders of a surface element and the pole structures of
// curves, circles, segments, polygons and surfaces.
#include "su_cal_f.h"
#include "su_cal_int.h"
#include "su_dra_int.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_boi.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "zvco.h"
#include "zvsu.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool interrompu(int k) { return k == 1 || k == 5; }

// Borders 64 (v = 0, first patch row), 65 (u = 0, first column), 67 (v = 1, last row) and
// 68 (u = 1, last column), each patch's iso-curve drawn at its own step.
int bords(int proj, double* cadre, int elt, int mode)
{
    SURF s;
    if (!l_struct_surface(&s, elt))
        return 0;
    // Direction 0 fixes v at t and runs along u, direction 1 the reverse. For mode 67 on a surface
    // with nbcu 3 and nbcv 2, the loop takes row 1, columns 0 to 2, with t = 1.
    const bool rangee = mode == 64 || mode == 67;
    const int direction = rangee ? 0 : 1;
    const double t = mode == 64 || mode == 65 ? 0.0 : 1.0;
    const int n = rangee ? s.nbcu : s.nbcv;
    for (int k = 0; k < n; k++) {
        const int ligne = rangee ? (mode == 64 ? 0 : s.nbcv - 1) : k;
        const int colonne = rangee ? k : (mode == 65 ? 0 : s.nbcu - 1);
        CARREAU c;
        init_carreau(&c);
        // A patch that cannot be read, or whose iso-curve fails below, leaves a gap and the border
        // goes on.
        if (!l_carreau_surface(&c, ligne, colonne, elt))
            continue;
        double *poles = nullptr, *noeuds = nullptr;
        int nbp = 0, deg = 0, nbn = 0, cas = 0;
        if (isoparam(c, direction, t, 0.0, 1.0, 100 * tolC, &poles, &nbp, &deg, &noeuds, &nbn, &cas) != 0)
            continue;
        // The curve drawing takes the element type of the kind (100 to 103).
        const int r = plcourbe_simple(proj, cadre, cas + 99, poles, nbp, noeuds, nbn, deg, 1.0 / (c.nb > 0 ? c.nb : 1));
        // Released before the break test, so a stopped drawing keeps no arrays; both sizes are
        // worked out from the counts isoparam returned.
        su_libere(poles, (size_t)nbp * su_largeur(cas));
        su_libere(noeuds, (size_t)nbn);
        if (interrompu(r))
            return r;
    }
    return 0;
}

// Points as dots where they fall inside the frame.
void points(int proj, double* cadre, std::vector<double> p)
{
    // p is a copy, so projecting it in place leaves the caller's points as they were.
    const int n = (int)p.size() / 3;
    if (!n)
        return;
    if (proj)
        proj_3d(n, p.data());
    for (int i = 0; i < n; i++) {
        double r[1][9];
        if (elt_int_cadrev(cadre, 1, &p[(size_t)i * 3], r[0]))
            xpoint(r[0][0], r[0][1]);
    }
}

int polygone(int proj, const double* poles, int nbp, int w)
{
    if (!poles || nbp < 1)
        return 0;
    std::vector<double> p((size_t)nbp * 3);
    su_cartesiens(poles, nbp, w, p.data());
    // The colour current at the call serves for the inner poles; su_polygone_poles replaces it
    // while drawing, so it is read here.
    return su_polygone_poles(proj, p.data(), nbp, 1, lecattribut_tracer_couleur());
}

int courbe(int proj, int elt)
{
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, elt))
        return 0;
    return polygone(proj, c.adrpts, c.nbp, c.cas == 2 || c.cas == 4 ? 4 : 3);
}

int cercle(int proj, int elt)
{
    double data[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t nb = 0;
    double* v = nullptr;
    l_adrfca(3, &nb, &v, elt);
    // At most nine doubles are copied: with nb = 2, six come from v and the last three stay 0.
    if (v)
        std::memcpy(data, v, sizeof(double) * std::min<size_t>(9, (size_t)nb * 3));
    double *poles = nullptr, *noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, type = 0;
    const int r = bstate[BS_NURBSBSPLINE] == 0 ? cercle2nurbs(data, &poles, &nbp, &deg, &noeuds, &nbn, &type)
                                  : cercle_bspline_3d(data, rstate[RS_TOLERANCE_COURBE], &poles, &nbp, &deg, &noeuds, &nbn, &type);
    if (r != 0)
        return 0;
    // These types are the curve kinds plus 99, so 101 and 103 are kinds 2 and 4, whose poles carry
    // a weight.
    const int w = type == 101 || type == 103 ? 4 : 3;
    const int k = polygone(proj, poles, nbp, w);
    su_libere(poles, (size_t)nbp * w);
    su_libere(noeuds, (size_t)nbn);
    return k;
}

int segment(int proj, int elt)
{
    int32_t nb = 0;
    double* v = nullptr;
    l_adrfca(3, &nb, &v, elt);
    if (!v || nb < 2)
        return 0;
    double p[6];
    // Two points make six doubles, hence the test on nb; the copy keeps the projection off the
    // array v points to.
    std::memcpy(p, v, sizeof p);
    if (proj)
        proj_3d(2, p);
    sysattribut_tracer_couleur(7);
    sysattribut_tracer_intensite(8);
    xpole(p[0], p[1]);
    xpole(p[3], p[4]);
    return 0;
}

int reseau(int proj, int elt)
{
    SURF s;
    if (!l_struct_surface(&s, elt))
        return 0;
    for (int j = 0; j < s.nbcv; j++)
        for (int i = 0; i < s.nbcu; i++) {
            CARREAU c;
            init_carreau(&c);
            // The row comes before the column, as in bords; a patch that cannot be read is
            // skipped.
            if (!l_carreau_surface(&c, j, i, elt))
                continue;
            const int k = trace_poles_carreau(proj, c);
            if (interrompu(k))
                return k;
        }
    return 0;
}

void historique(int proj, double* cadre, int elt)
{
    // Entry 0 holds the code of the definition and entry 2 the number of triplets; a code outside
    // 20001 to 20009 draws nothing.
    int def = 0, nb = 0;
    if (!tes_his(elt) || !l_ent_his(0, &def, elt) || def < 20001 || def > 20009)
        return;
    l_ent_his(2, &nb, elt);
    std::vector<double> p;
    for (int i = 0; i < nb; i++) {
        TRIPLET t;
        l_tri_his(i, &t, elt);
        p.insert(p.end(), t.pt, t.pt + 3);
    }
    points(proj, cadre, p);
}

}  // namespace

// A break key 5 ends the drawing as done (0); 1 is passed on.
int plsur_3d(int proj, double* cadre, int elt, int mode, int fen)
{
    // The window is selected even when proj is refused below.
    select_fenetre(fen);
    if (proj != 0 && proj != 1)
        return 0;
    int r = 0;
    switch (mode) {
    case 64:
    case 65:
    case 67:
    case 68: r = bords(proj, cadre, elt, mode); break;
    case 70: historique(proj, cadre, elt); break;
    case 71: r = courbe(proj, elt); break;
    case 72: r = segment(proj, elt); break;
    case 73: r = cercle(proj, elt); break;
    case 74: r = reseau(proj, elt); break;
    case 75: {
        int32_t nb = 0;
        double* v = nullptr;
        l_adrelt(3, &nb, &v, elt);
        if (v && nb > 0)
            points(proj, cadre, std::vector<double>(v, v + (size_t)nb * 3));
        break;
    }
    default: break;
    }
    return r == 5 ? 0 : r;
}

int plfrontieres(int mode, CARREAU c, int coul_v0, int coul_v1, int coul_u0, int coul_u1)
{
    const struct {
        int direction;
        double t;
        int couleur;
    } bords[4] = {{0, 0.0, coul_v0}, {0, 1.0, coul_v1}, {1, 0.0, coul_u0}, {1, 1.0, coul_u1}};
    for (const auto& b : bords) {
        COURBE k;
        // A boundary that fails is left out and the others are still drawn.
        if (agm_isoparametrique(c, b.direction, b.t, 0.0, 1.0, 0.1, &k) != 0)
            continue;
        k.nb = istate[IS_NB_COURBES];
        sysattribut_tracer_couleur(b.couleur);
        // With mode 0 the curve is drawn twice, first thick in trace mode -1, then at thickness 0
        // in mode 0; any other mode draws it once, thick. Mode and thickness are back to 0 at the
        // end of each turn.
        sysattribut_tracer_epaisseur(2);
        if (mode == 0)
            sysattribut_tracer_mode(-1);
        plcourbe(1, c.nplan, &k);
        sysattribut_tracer_mode(0);
        sysattribut_tracer_epaisseur(0);
        if (mode == 0)
            plcourbe(1, c.nplan, &k);
        // The arrays of k belong to this loop and are released at each turn; kinds 2 and 4 have
        // four doubles per pole.
        su_libere(k.adrpts, (size_t)k.nbp * (k.cas == 2 || k.cas == 4 ? 4 : 3));
        su_libere(k.adrnod, (size_t)k.nbn);
    }
    return 0;
}
