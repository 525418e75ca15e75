// Interim bodies of the geometric calculation and element drawing services that the element
// display calls: frame tests over the base library's frame clipping, boxes, the element filter,
// the region test and the geometry pass of a window through the display cache or the element
// drawing.
#include "ge_interim_33.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_interim_29a.h"
#include "zvgfx.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

int elt_int_cadre(double* frame, int code, double* piece)
{
    if (code == 1)
        return piece[0] >= frame[0] - tolmC && piece[0] <= frame[2] + tolmC && piece[1] >= frame[1] - tolmC &&
                       piece[1] <= frame[3] + tolmC
                   ? 1
                   : 0;
    double seg[6];
    memcpy(seg, piece, sizeof seg);
    return dintcadre(frame, 2, seg);
}

int elt_int_cadrev(double* frame, int code, double* piece, double* out)
{
    switch (code) {
    case 1:
    case 30:
        memcpy(out, piece, 3 * sizeof(double));
        return elt_int_cadre(frame, 1, piece);
    case 2:
    case 5:
    case 38:
    case 1011:
    case 1012:
        memcpy(out, piece, 6 * sizeof(double));
        return dintcadre(frame, code == 5 ? 5 : 2, out);
    case 3:
    case 6:
    case 8:
    case 1013: {
        TR9 morceaux[5];
        double c[9];
        memcpy(c, piece, sizeof c);
        if (code != 3 && code != 1013)
            memcpy(c + 3, c, 3 * sizeof(double));
        const int n = cintcadrev(frame, code == 3 || code == 1013 ? 3 : 6, c, morceaux);
        if (n > 0)
            memcpy(out, morceaux[0], sizeof(TR9));
        return n;
    }
    default:
        return 0;
    }
}

namespace {

void prend(double x, double y, double* xmin, double* ymin, double* xmax, double* ymax)
{
    *xmin = std::min(*xmin, x);
    *ymin = std::min(*ymin, y);
    *xmax = std::max(*xmax, x);
    *ymax = std::max(*ymax, y);
}

}  // namespace

// Points, segments and lines by their points; arcs and circles (start, end, centre) by their
// ends and the quarter points they pass; other types by their first two points.
int cal_max_min(int type, double* p, double* xmin, double* ymin, double* xmax, double* ymax)
{
    if (type == 1 || type == 30) {
        prend(p[0], p[1], xmin, ymin, xmax, ymax);
        return 0;
    }
    const bool cercle = type == 6 || type == 8 || type == 18;
    if (cercle || type == 3 || type == 1013) {
        const double cx = p[6], cy = p[7], r = std::hypot(p[0] - cx, p[1] - cy);
        const double a0 = angle(p[0] - cx, p[1] - cy);
        double sweep = 2 * piC;
        if (!cercle) {
            const double a1 = angle(p[3] - cx, p[4] - cy);
            sweep = a1 > a0 ? a1 - a0 : 2 * piC - (a0 - a1);
            prend(p[0], p[1], xmin, ymin, xmax, ymax);
            prend(p[3], p[4], xmin, ymin, xmax, ymax);
        }
        for (int q = 0; q < 8; q++) {
            double d = q * piC / 2 - a0;
            while (d < 0)
                d += 2 * piC;
            if (d <= sweep)
                prend(cx + r * std::cos(q * piC / 2), cy + r * std::sin(q * piC / 2), xmin, ymin, xmax, ymax);
        }
        return 0;
    }
    prend(p[0], p[1], xmin, ymin, xmax, ymax);
    prend(p[3], p[4], xmin, ymin, xmax, ymax);
    return 0;
}

int cal_max_min_elt_helice(int type, double* pts, double, double, double* xmin, double* ymin, double* zmin,
                           double* xmax, double* ymax, double* zmax)
{
    return cal_max_min_3d(type, pts, xmin, ymin, zmin, xmax, ymax, zmax);
}

int elt_filtre(int fen, int elt, int)
{
    if (!valid_elt(elt) || !l_exis(elt))
        return 0;
    // A window that shows its plane flattened shows that plane only.
    const bool plan = bp[fen] ? l_plan(elt) == np[fen] : projecfen_valid(fen, l_plan(elt)) != 0;
    // The altitude band only when the window has one: elements without points (groups) pass.
    const bool altitude = ba[fen] < 1 || ba[fen] > 3 || tri_altitudefen(0, fen, elt);
    return couchefen_valid(fen, l_couche(elt)) && niveaufen_valid(fen, l_ngda(elt)) && plan && altitude
               ? 1
               : 0;
}

int recherche_cote(int, int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc(int, int, int, double*, double, int*, int) { return 0; }
int recherche_bloc_grp(int, int, int, double*, double, int*, int, int) { return 0; }

namespace {

double pente(double X, double Y, bool xs, bool ys)
{
    if (std::fabs(X) > tolC)
        return Y / X;
    return xs == ys ? DBL_MAX : -DBL_MAX;
}

}  // namespace

// Parities of the crossings of the four half-axes from pt; inside when all four are odd.
int PtInOnRgn(double* pt, double* las, int n, double* r)
{
    if (n < 2 || pt[0] < r[0] || pt[0] > r[3] || pt[1] < r[1] || pt[1] > r[4])
        return 0;
    double X0 = las[0] - pt[0], Y0 = las[1] - pt[1];
    if (std::fabs(X0) < tolC && std::fabs(Y0) < tolC)
        return 1;
    const double Xa = las[3 * (n - 2)] - pt[0], Ya = las[3 * (n - 2) + 1] - pt[1];
    bool xs = std::fabs(X0) < tolC ? Xa >= 0 : X0 > 0;
    bool ys = std::fabs(Y0) < tolC ? Ya > 0 : Y0 > 0;
    int vm = 0, vp = 0, hm = 0, hp = 0;
    for (int k = 1; k < n; k++) {
        const double X1 = las[3 * k] - pt[0], Y1 = las[3 * k + 1] - pt[1];
        if (std::fabs(X1) < tolC && std::fabs(Y1) < tolC)
            return 1;
        if (X1 * X0 < 0 && std::fabs(Y1) < tolC && std::fabs(Y0) < tolC)
            return 1;
        if (Y1 * Y0 < 0 && std::fabs(X1) < tolC && std::fabs(X0) < tolC)
            return 1;
        bool xn = X1 > 0, yn = Y1 > 0;
        if (std::fabs(X1) < tolC)
            xn = xs;
        if (std::fabs(Y1) < tolC)
            yn = ys;
        const bool cx = xn != xs, cy = yn != ys;
        if (cx && !cy) {
            (ys ? vp : vm) ^= 1;
        } else if (cy && !cx) {
            (xs ? hp : hm) ^= 1;
        } else if (cx && cy) {
            const double s0 = pente(X0, Y0, xs, ys), s1 = pente(X1, Y1, xn, yn);
            if (s0 == s1)
                return 1;
            bool c;
            int* a1;
            int* a2;
            int* b1;
            int* b2;
            if (xs && ys) {
                c = s1 <= s0; a1 = &vp; a2 = &hm; b1 = &vm; b2 = &hp;
            } else if (!xs && ys) {
                c = s0 <= s1; a1 = &vp; a2 = &hp; b1 = &vm; b2 = &hm;
            } else if (!xs && !ys) {
                c = s0 <= s1; a1 = &vp; a2 = &hm; b1 = &vm; b2 = &hp;
            } else {
                c = s1 <= s0; a1 = &vp; a2 = &hp; b1 = &vm; b2 = &hm;
            }
            if (c) {
                *a1 ^= 1;
                *a2 ^= 1;
            } else {
                *b1 ^= 1;
                *b2 ^= 1;
            }
        }
        X0 = X1;
        Y0 = Y1;
        xs = xn;
        ys = yn;
    }
    return vm + vp + hm + hp == 4 ? 1 : 0;
}

int trace_texte_glb(double*, char*) { return 0; }

namespace {

// The cached polylines of an element, projected when proj, drawn and kept as pixels.
void trace_polylignes(int fen, int elt, int proj)
{
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (!lit_dra(elt, &nbc, &nbp, &pts, &pol))
        return;
    const int g = get_xfen_g(fen), d = get_xfen_d(fen), b = get_yfen_b(fen), h = get_yfen_h(fen);
    int debut = 0;
    for (int c = 0; c < nbc; c++) {
        const int n = nbp[c];
        double* q = static_cast<double*>(mallocC(24u * unsigned(n)));
        if (!q)
            return;
        memcpy(q, pts + 3 * debut, 24u * unsigned(n));
        if (proj)
            proj_3d(n, q);
        xpolyline(q, n);
        for (int i = 0; i < n; i++) {
            double px = 0, py = 0;
            usertosys(q[3 * i], q[3 * i + 1], &px, &py);
            pol[debut + i].x = int16_t(std::clamp(std::isfinite(px) ? px : g, double(g), double(d)));
            pol[debut + i].y = int16_t(std::clamp(std::isfinite(py) ? py : b, double(b), double(h)));
        }
        freeC(q, 24u * unsigned(n));
        debut += n;
    }
    ecrit_bit_dra(elt);
}

}  // namespace

int plgeo_matcalculee_c(int, int window, int, int, double* frame, int colour)
{
    const int fin = dernier_elt();
    for (int e = 4; e <= fin; e++) {
        if (!elt_filtre(window, e, 0) || (colour != -1 && l_color(e) != colour))
            continue;
        int proj = 0;
        if (!affecte_proj_valid(window, window, l_plan(e), &proj))
            continue;
        istate[75] = l_color(e);
        istate[76] = l_trait(e) % 100;
        istate[77] = l_trait(e) / 100;
        init_attribut_tracer();
        annule_bit_dra(e);
        supp_boite_bdd_dra(window, e);
        int nbc = 0, *nbp = nullptr;
        double* pts = nullptr;
        GRX_POINT_POLY* pol = nullptr;
        if (lit_dra(e, &nbc, &nbp, &pts, &pol)) {
            trace_polylignes(window, e, proj);
        } else {
            double p[9] = {};
            double* fca = nullptr;
            int32_t nb = 0;
            if (l_adrfca(3, &nb, &fca, e) && fca)
                for (int k = 0; k < 9 && k < 3 * nb; k++)
                    p[k] = fca[k];
            char vide[1] = "";
            plelt_3d(proj, 1, frame, p, vide, l_type(e), 0, window, vide, 0, 0);
        }
        calc_boite_bdd_dra(window, e, proj);
        affecte_proj_valid(window, window, l_plan(e), &proj);
    }
    return 0;
}
