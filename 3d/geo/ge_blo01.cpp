// Block drawing: box edges by visibility and view, composite parts, free boxes and faces.
#include "ge_blo.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_tra.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "zvob.h"

#include <cmath>
#include <cstring>

namespace {

// Corner pairs of the twelve edges. Edges 0 to 3 go round corners 2, 3, 6 and 7, edges 4 to 7
// round corners 0, 1, 4 and 5, and edges 8 to 11 link the two loops. CONTOURS and the visibility
// bytes index this order, so rows cannot be moved here alone.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
// Each row walks round its face, so neighbours in the row, and the last with the first, share an
// edge; traceface_bloc relies on this to draw the outline.
constexpr int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
// Outline of the face turned to the viewer in degenerate views 1 to 3.
constexpr int CONTOURS[3][4] = {{2, 6, 10, 11}, {0, 1, 2, 3}, {1, 7, 8, 11}};
// Corner pairs that coincide in views 1 to 3.
constexpr int PAIRES[3][4][2] = {{{0, 4}, {1, 5}, {2, 6}, {3, 7}},
                                 {{3, 0}, {2, 1}, {7, 4}, {6, 5}},
                                 {{0, 1}, {3, 2}, {7, 6}, {4, 5}}};
constexpr int PLACE_FIXE = 20;

// 1 to 3 for a box seen along one of its edge directions (the last that holds), else 0.
int vue_degeneree(const double* c)
{
    int vue = 0;
    for (int v = 0; v < 3; v++) {
        bool toutes = true;
        // Only x and y are compared, so two corners at different depths on one line of sight count
        // as the same. All four pairs must agree within tolC.
        for (const auto& p : PAIRES[v]) {
            const double* a = c + 3 * p[0];
            const double* b = c + 3 * p[1];
            toutes = toutes && std::hypot(a[0] - b[0], a[1] - b[1]) < tolC;
        }
        if (toutes)
            vue = v + 1;
    }
    return vue;
}

// Edges shown by the blov number; n is the stored edge count.
int aretes_visibles(int blov, const unsigned char* bits, int n, bool* vis, int place)
{
    auto montre = [bits](int k) { return bits && bits[k] != 0; };
    // Number 1 shows the twelve box edges whatever the bytes hold. Number 2 starts from the first
    // twelve bytes, then reads each later byte as a 1-based edge to show as well: a 5 at position
    // 12 turns on edge 4. Both return 12, so extra edges are not drawn.
    if (blov == 1 || blov == 2) {
        for (int k = 0; k < 12; k++)
            vis[k] = blov == 1 || (k < n && montre(k));
        if (blov == 2 && bits)
            for (int k = 12; k < n; k++)
                if (bits[k] >= 1 && bits[k] <= 12)
                    vis[bits[k] - 1] = true;
        return 12;
    }
    // Other numbers take one byte per edge, extra edges included; null bytes hide them all.
    const int m = n < place ? n : place;
    for (int k = 0; k < m; k++)
        vis[k] = montre(k);
    return m;
}

bool coins_arete(int k, const int16_t* extra, int* a, int* b)
{
    if (k < 12) {
        *a = ARETES[k][0];
        *b = ARETES[k][1];
        return true;
    }
    if (!extra)
        return false;
    *a = extra[2 * (k - 12)];
    *b = extra[2 * (k - 12) + 1];
    // An extra edge naming a corner the box does not have is skipped.
    return *a >= 0 && *a < 8 && *b >= 0 && *b < 8;
}

void dessine_segments(const double* p, int n)
{
    for (int i = 0; i < n; i++)
        xline(p[6 * i], p[6 * i + 1], p[6 * i + 3], p[6 * i + 4]);
}

// For types 201 and 202 the box is drawn only when couleur is -1; another colour draws just what
// trace_huisserie or trace_symbole adds. Other types ignore the colour. A negative membre means
// the element itself, not a group member.
int bloc_de_membre(int mode, int membre, int e, int fen, int couleur, int type, bool teste_symbole)
{
    if (type == 201) {
        if (couleur == -1)
            trace_bloc_glb(mode, membre, e, fen);
        if (bstate[BS_TRIHUI])
            trace_huisserie(mode, membre, e, fen, couleur);
    } else if (type == 202) {
        if (couleur == -1)
            trace_bloc_glb(mode, membre, e, fen);
        // Group members arrive with teste_symbole false, so their symbols are drawn even when
        // BS_TRACE_SYMBOLES is off.
        if (!teste_symbole || bstate[BS_TRACE_SYMBOLES])
            trace_symbole(mode, membre, e, fen, couleur);
    } else {
        trace_bloc_glb(mode, membre, e, fen);
    }
    return 0;
}

}  // namespace

int plbloc_uni(int mode, int e, int fen, int couleur)
{
    const int t = l_type(e);
    if (t != 201 && t != 202 && max_cps(e) > 0 && bstate[BS_TRACE_COMPOSITES])
        return trace_bloc_composite(mode, e, fen, couleur);
    return bloc_de_membre(mode, -1, e, fen, couleur, t, true);
}

int plbloc_grp(int mode, int membre, int e, int fen, int couleur)
{
    return bloc_de_membre(mode, membre, e, fen, couleur, l_type_grp(membre, e), false);
}

int trace_bloc_glb(int mode, int membre, int e, int fen)
{
    int nb = 0;
    double* coins = nullptr;
    if (!lit_points_matiere_bloc_membre(&nb, &coins, membre, e) || !coins || nb < 8)
        return 0;
    int na = 0;
    int16_t* extra = nullptr;
    unsigned char* bits = nullptr;
    const int ok = membre < 0 ? lit_adrs_aretes_bits_matiere_bloc(&na, &extra, &bits, e)
                              : lit_adrs_aretes_bits_matiere_bloc_grp(&na, &extra, &bits, membre, e);
    const int blov = membre < 0 ? l_blov(e) : l_blov_grp(membre, e);
    // Without edge data the count drops to zero, so only blov number 1 still draws, since it needs
    // no bytes.
    if (!ok)
        na = 0;
    return trace_bloc_simple(mode, blov, coins, extra, bits, nb, na, fen);
}

int trace_bloc_composite(int mode, int e, int fen, int couleur)
{
    for (int k = 0; k < max_cps(e); k++) {
        int force = 0, col = 0, style = 0, np = 8;
        const int na = 12;
        double coins[24] = {};
        unsigned char bits[12] = {};
        if (!lit_caracs_composite_bloc(&force, &col, &style, &np, coins, na, bits, k, e) || np < 8)
            continue;
        if (!bstate[BS_COULEURS_PROPRES])
            col = istate[IS_COULEUR];
        if (couleur == -1 || couleur == col) {
            // The style packs two values: 203 gives thickness 2 and line type 3. With
            // BS_EPAISSEUR_STYLE off the thickness is 0, but the line type is still taken.
            int ep = bstate[BS_EPAISSEUR_STYLE] ? style / 100 : 0, tr = style % 100;
            equivalence_plotter(&col, &tr, &ep);
            sysattribut_tracer(lecattribut_tracer_mode(), col, tr, ep, 0);
        }
        trace_bloc_simple(mode, 0, coins, nullptr, bits, np, na, fen);
    }
    return 0;
}

int trace_bloc_simple(int mode, int blov, double* coins, int16_t* extra, unsigned char* bits, int, int n,
                      int fen)
{
    select_fenetre(fen);
    double c[24];
    // The view test projects a copy, because the edges below are built from the unprojected
    // corners and projected later. Projecting coins in place would project them twice and alter
    // the caller's data.
    memcpy(c, coins, sizeof c);
    if (mode != 0)
        proj_3d(8, c);
    const int vue = vue_degeneree(c);
    if (n < 0)
        n = 0;
    bool fixe[PLACE_FIXE];
    bool* vis = n <= PLACE_FIXE ? fixe : static_cast<bool*>(mallocC(unsigned(n)));
    const int place = vis == fixe ? PLACE_FIXE : n;
    if (!vis)
        return 0;
    const int m = aretes_visibles(blov, bits, n, vis, place);
    // Seen along an edge direction, front and back edges fall on each other, so only the four
    // contour edges stay, and only if they were already visible. Extra edges, from 12 on, are not
    // filtered.
    if (vue)
        for (int k = 0; k < 12 && k < m; k++) {
            const int* o = CONTOURS[vue - 1];
            vis[k] = vis[k] && (k == o[0] || k == o[1] || k == o[2] || k == o[3]);
        }
    double tampon[6 * PLACE_FIXE];
    double* seg = m <= PLACE_FIXE ? tampon : static_cast<double*>(mallocC(unsigned(m) * 6 * sizeof(double)));
    int ns = 0;
    if (seg) {
        for (int k = 0; k < m; k++) {
            int a = 0, b = 0;
            if (!vis[k] || !coins_arete(k, extra, &a, &b))
                continue;
            // Kept edges are packed one after the other, so ns can be below m and a single call
            // projects their 2 * ns ends.
            memcpy(seg + 6 * ns, coins + 3 * a, 3 * sizeof(double));
            memcpy(seg + 6 * ns + 3, coins + 3 * b, 3 * sizeof(double));
            ns++;
        }
        if (mode != 0 && ns > 0)
            proj_3d(2 * ns, seg);
        dessine_segments(seg, ns);
        // freeC gets the same byte count as the allocation, hence m and not ns.
        if (seg != tampon)
            freeC(seg, unsigned(m) * 6 * sizeof(double));
    }
    if (vis != fixe)
        freeC(vis, unsigned(n));
    return 0;
}

int plbloc(int fen, int plan, double* coins)
{
    if (fen < 0)
        return 0;
    unsigned char bits[12];
    // With blov 0 a nonzero byte shows its edge, so this asks for the full box.
    memset(bits, 1, sizeof bits);
    auto trace = [&](int w, int proj, double*) { trace_bloc_simple(proj, 0, coins, nullptr, bits, 8, 12, w); };
    if (fen != 17)
        return parcours_fenetres(fen, plan, false, trace);
    int proj = 0;
    if (affecte_proj_valid(fen, fen, plan, &proj))
        trace(fen, proj, nullptr);
    select_fenetre(fen);
    return 0;
}

int traceface_bloc(int fen, int affiche, int style, int e, int f, int a, int k)
{
    if (fen < 0)
        return 0;
    if (style != 2)
        init_attribut_tracer_elt(-1, e);
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, e) || !p || nb < 8 || f < 0 || f > 5)
        return 0;
    const int* c = FACES[f];
    const bool arete = a >= 0 && a < 12;
    int talon = 0, sa = 0, sb = 0, fin = 0;
    for (int pos = 0; pos < 4; pos++) {
        if (c[pos] != k)
            continue;
        // k is a corner number and pos its place in the face's loop. When a perpendicular edge is
        // found there, that edge carries a short stub; a k outside the face leaves talon at 0.
        const int ap = arete_perpendiculaire_face(f, pos, &fin);
        if (ap >= 0) {
            talon = 1;
            sa = ARETES[ap][0];
            sb = ARETES[ap][1];
        }
        break;
    }
    auto P = [p](int i) { return p + 3 * i; };
    double u[3], v[3], n[3];
    for (int i = 0; i < 3; i++) {
        u[i] = P(c[1])[i] - P(c[0])[i];
        v[i] = P(c[1])[i] - P(c[2])[i];
    }
    // A triangular face has two corners in one place, which would make a side, and the cross
    // product with it, zero. Another side replaces it, chosen so that the normal keeps the same
    // direction.
    if (u[0] * u[0] + u[1] * u[1] + u[2] * u[2] < tolC * tolC)
        for (int i = 0; i < 3; i++)
            u[i] = P(c[0])[i] - P(c[3])[i];
    if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < tolC * tolC)
        for (int i = 0; i < 3; i++)
            v[i] = P(c[2])[i] - P(c[3])[i];
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > tolC)
        for (double& x : n)
            x /= l;
    parcours_fenetres(fen, l_plan(e), false, [&](int w, int proj, double*) {
        select_fenetre(w);
        double q[15], ar[6] = {}, bout[6] = {}, nn[3];
        // Five points, the fifth repeating the first, close the outline. The points are copied
        // afresh for each window since the projection overwrites them.
        for (int i = 0; i < 5; i++)
            memcpy(q + 3 * i, P(c[i % 4]), 3 * sizeof(double));
        if (arete) {
            memcpy(ar, P(ARETES[a][0]), 3 * sizeof(double));
            memcpy(ar + 3, P(ARETES[a][1]), 3 * sizeof(double));
        }
        if (talon) {
            const double* A = P(sa);
            const double* B = P(sb);
            // The stub covers the third of the edge at the end named by fin: 0 to 1/3 from A, or
            // 2/3 to 1 at B.
            const double t0 = fin == 0 ? 0 : 2.0 / 3, t1 = fin == 0 ? 1.0 / 3 : 1;
            for (int i = 0; i < 3; i++) {
                bout[i] = A[i] + t0 * (B[i] - A[i]);
                bout[3 + i] = A[i] + t1 * (B[i] - A[i]);
            }
        }
        memcpy(nn, n, sizeof nn);
        if (proj != 0) {
            proj_3d(5, q);
            proj_3d(2, ar);
            proj_3d(2, bout);
            rotproj_3d(1, nn);
        }
        trace_face_unitaire(affiche, style, talon, q, arete ? ar : nullptr, bout, nn);
    });
    return 0;
}

int trace_face_unitaire(int affiche, int style, int talon, double* q, double* arete, double* bout, double* n)
{
    if (affiche) {
        if (talon) {
            if (style)
                sysattribut_tracer_trait(2);
            xline(bout[0], bout[1], bout[3], bout[4]);
        }
        sysattribut_tracer_trait(0);
        // A normal with almost no z means the face is seen edge-on: two sides are drawn, without
        // diagonals or arrow.
        const int cotes = std::fabs(n[2]) < tolC ? 2 : 4;
        for (int i = 0; i < cotes; i++)
            xline(q[3 * i], q[3 * i + 1], q[3 * i + 3], q[3 * i + 4]);
        if (style && cotes == 4) {
            xline(q[0], q[1], q[6], q[7]);
            xline(q[3], q[4], q[9], q[10]);
        }
        // The normal shows only on a face neither edge-on nor flat.
        if (style && cotes == 4 && tolC < 1 - std::fabs(n[2])) {
            const double mx = (q[0] + q[3] + q[6] + q[9]) / 4, my = (q[1] + q[4] + q[7] + q[10]) / 4;
            xfleche(mx, my, n[0], n[1], 1.0, 1, 0);
        }
        if (style)
            sysattribut_tracer_epaisseur(1);
    } else {
        sysattribut_tracer_trait(0);
    }
    // On a displayed face with a style, this edge is drawn in thickness 1; the reset after it
    // keeps that from later drawing.
    if (arete)
        xline(arete[0], arete[1], arete[3], arete[4]);
    sysattribut_tracer_epaisseur(0);
    return 0;
}
