// Block drawing read back from the X server: the edges each blov number shows, the outline of a
// box seen along an edge direction (each pixel drawn once, checked in exclusive-or mode), extra
// edges with corners out of range skipped, composite parts under a colour filter, the free box
// of the pickers and the highlight of a picked face.
#include "ge_scene.h"

#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo.h"
#include "ge_tra.h"
#include "gr_fen.h"
#include "gr_gfx.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <vector>

namespace {

constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};

// Nested block of fields given as (type, count, values).
struct Champ {
    int type;
    int32_t nb;
    const void* valeurs;
};

char* bloc_de(const std::vector<Champ>& champs)
{
    char* chp = nullptr;
    EXPECT_TRUE(alloue_champs_globale(1, GLO_GLOBALE, &chp));
    auto* g = reinterpret_cast<GLOBALE*>(chp);
    EXPECT_TRUE(alloue_stucture_globale(int(champs.size()), g));
    for (size_t k = 0; k < champs.size(); k++) {
        const Champ& c = champs[k];
        if (c.nb == 0)
            continue;
        g->typ[k] = int16_t(c.type);
        g->nbe[k] = c.nb;
        EXPECT_TRUE(alloue_champs_globale(c.nb, c.type, &g->chp[k]));
        memcpy(g->chp[k], c.valeurs, size_t(c.nb) * size_t(determine_taille_globale(c.type)));
    }
    return chp;
}

// Corners of a box: bottom rectangle (x0, y0)-(x1, y1), the top shifted by (dx, dy, h).
std::vector<double> boite(double x0, double y0, double x1, double y1, double dx, double dy, double h)
{
    std::vector<double> c = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
    for (int k = 0; k < 4; k++)
        c.insert(c.end(), {c[3 * k] + dx, c[3 * k + 1] + dy, h});
    return c;
}

class Blocks : public getest::Scene {
protected:
    // A block element of that type with its material record.
    int bloc(int type, const std::vector<double>& coins, std::vector<unsigned char> bits,
             std::vector<int16_t> extra = {}, int blov = 0)
    {
        const int n = element(type, {coins[0], coins[1], coins[2]});
        const unsigned char faces[6] = {1, 1, 1, 1, 1, 1};
        char* m = bloc_de({{GLO_REEL8, int32_t(coins.size()), coins.data()},
                           {GLO_OCTET, int32_t(bits.size()), bits.data()},
                           {GLO_OCTET, 6, faces},
                           {GLO_INT2, int32_t(extra.size()), extra.data()}});
        EXPECT_TRUE(cre_spe(1, n));
        EXPECT_TRUE(e_tout_adrspe(1, 0, GLO_GLOBALE, 1, m, n));
        e_blov(blov, n);
        return n;
    }
    int hauteur()
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        return a.height;
    }
    // Whether a pixel around user point (x, y) changed between two images.
    bool change(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, double x, double y)
    {
        XWindowAttributes w;
        XGetWindowAttributes(peer_, xwindow(fen_), &w);
        const int px = int(std::lround(x)), py = w.height - 1 - int(std::lround(y));
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int X = px + dx, Y = py + dy;
                if (X < 0 || Y < 0 || X >= w.width || Y >= w.height)
                    continue;
                const size_t k = size_t(Y) * size_t(w.width) + size_t(X);
                if (a[k] != b[k])
                    return true;
            }
        return false;
    }
    // The edges 0 to 11 whose middles the drawing lit.
    std::set<int> aretes_vues(const std::vector<double>& c, const std::function<void()>& trace)
    {
        select_fenetre(fen_);
        sysclearall();
        const auto avant = grab(fen_);
        attributs(3);
        trace();
        const auto apres = grab(fen_);
        std::set<int> vues;
        for (int k = 0; k < 12; k++) {
            const double* a = &c[3 * ARETES[k][0]];
            const double* b = &c[3 * ARETES[k][1]];
            if (change(avant, apres, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
                vues.insert(k);
        }
        return vues;
    }
    void attributs(int couleur, int mode = 0)
    {
        select_fenetre(fen_);
        sysattribut_tracer(mode, couleur, 0, 0, 0);
    }
};

// An oblique box (no two edges overlap in plan): the edges each blov number shows.
TEST_F(Blocks, EdgesShownByTheBlovNumber)
{
    const auto c = boite(100, 80, 300, 200, 90, 50, 100);
    std::vector<unsigned char> rien(12, 0), tout(12, 1), trois(12, 0);
    trois[0] = trois[3] = trois[5] = 1;
    std::vector<unsigned char> b2 = rien;
    b2[1] = 1;
    b2.insert(b2.end(), {5, 0, 13, 12});
    const std::vector<int16_t> zeros(8, 0);
    struct Cas {
        const char* nom;
        int blov;
        std::vector<unsigned char> bits;
        std::vector<int16_t> extra;
        std::set<int> attendu;
    } cas[] = {
        {"blov 0: the set bytes", 0, trois, {}, {0, 3, 5}},
        {"blov 0: nothing set", 0, rien, {}, {}},
        {"blov 1: all twelve", 1, rien, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"blov 2: entry 5 shows edge 4, 12 edge 11, 0 and 13 nothing", 2, b2, zeros, {1, 4, 11}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const int e = bloc(200, c, k.bits, k.extra, k.blov);
        attributs(3);
        EXPECT_EQ(aretes_vues(c, [&] { EXPECT_EQ(plbloc_uni(0, e, fen_, -1), 0); }), k.attendu);
    }
}

// Seen along P0 -> P4 (plan view of an upright box), the four edges of the top remain, each drawn
// once: in exclusive-or mode a second drawing would clear them again. Seen along the two other
// edge directions (boxes lying on their sides) the same holds for their outlines.
TEST_F(Blocks, ABoxSeenAlongAnEdgeShowsItsOutlineOnce)
{
    struct Cas {
        const char* nom;
        std::vector<double> coins;
    } cas[] = {
        {"view 1", boite(100, 80, 300, 200, 0, 0, 100)},
        // P0 = P3 and P1 = P2 and so on in plan: the box seen along its P3 -> P0 edges.
        {"view 2", {100, 80, 0, 300, 80, 0, 300, 80, 5, 100, 80, 5, 100, 200, 0, 300, 200, 0, 300, 200, 5, 100, 200, 5}},
        // P0 = P1 in plan: seen along P0 -> P1.
        {"view 3", {100, 80, 0, 100, 80, 5, 100, 200, 5, 100, 200, 0, 300, 80, 0, 300, 80, 5, 300, 200, 5, 300, 200, 0}},
    };
    const double contour[4][2] = {{100, 140}, {300, 140}, {200, 80}, {200, 200}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const int e = bloc(200, k.coins, std::vector<unsigned char>(12, 1), {}, 1);
        select_fenetre(fen_);
        sysclearall();
        const auto avant = grab(fen_);
        attributs(3, 2048);
        plbloc_uni(0, e, fen_, -1);
        attributs(3);
        const auto apres = grab(fen_);
        for (const auto& m : contour)
            EXPECT_TRUE(change(avant, apres, m[0], m[1])) << m[0] << ", " << m[1];
    }
}

// Extra edges take their corners from the table; one naming a corner outside 0..7 is skipped.
// More than nineteen edges are drawn as well as a few.
TEST_F(Blocks, ExtraEdgesAndTheirCorners)
{
    const auto c = boite(100, 80, 300, 200, 90, 50, 100);
    std::vector<unsigned char> bits(12, 0);
    bits.insert(bits.end(), {1, 1, 1});
    const std::vector<int16_t> extra = {0, 6, 9, 2, 1, -3};
    const int e = bloc(200, c, bits, extra, 0);
    select_fenetre(fen_);
    sysclearall();
    const auto avant = grab(fen_);
    attributs(3);
    plbloc_uni(0, e, fen_, -1);
    const auto apres = grab(fen_);
    EXPECT_TRUE(change(avant, apres, (c[0] + c[18]) / 2, (c[1] + c[19]) / 2)) << "edge 12, corners 0 and 6";
    // Only the diagonal: nothing of the skipped edges, nothing of edges 0 to 11.
    const int e2 = bloc(200, c, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 6}, 0);
    sysclearall();
    plbloc_uni(0, e2, fen_, -1);
    EXPECT_EQ(grab(fen_), apres);

    // Twenty-four edges: the twelve and twelve diagonals of the faces, corner pairs repeated.
    std::vector<unsigned char> tous(24, 1);
    std::vector<int16_t> diag;
    for (int k = 0; k < 12; k++)
        diag.insert(diag.end(), {int16_t(k % 2 ? 0 : 1), int16_t(k % 2 ? 6 : 7)});
    const int e3 = bloc(200, c, tous, diag, 0);
    const auto vues = aretes_vues(c, [&] { plbloc_uni(0, e3, fen_, -1); });
    EXPECT_EQ(vues.size(), 12u);
}

// A composite block plotted with a colour filter draws every layer: the layer of the filter's
// colour in its own colour, the other in the attributes in force. A frame block under a filter
// shows no box (its frame belongs to the obstacles library).
TEST_F(Blocks, CompositePartsUnderAColourFilter)
{
    // A block along x from 50 to 500, its left side (corners 0, 1) at y 200, its right at y 80.
    std::vector<double> coins = {50, 200, 0, 500, 200, 0, 500, 80, 0, 50, 80, 0};
    for (int k = 0; k < 4; k++)
        coins.insert(coins.end(), {coins[size_t(3 * k)] + 30, coins[size_t(3 * k + 1)] + 20, 10});
    const auto gauche = boite(50, 80, 200, 200, 30, 20, 10);
    const int e = bloc(200, coins, std::vector<unsigned char>(12, 1));
    ASSERT_TRUE(cre_cps(2, e));
    // Layer 0 (colour 4, y 140 to 200) from the left side, layer 1 (colour 2, y 80 to 140) from
    // the right; equal forces, so both keep their shared edges.
    const int16_t entiers[2][4] = {{5, 4, 0, 0}, {5, 2, 0, 2}};
    const double decalages[2] = {0, 60};
    for (int k = 0; k < 2; k++) {
        char* m = bloc_de({{GLO_INT2, 4, entiers[k]}, {GLO_REEL8, 2, decalages}});
        ASSERT_TRUE(e_tout_adrcps(1, k, GLO_GLOBALE, 1, m, e));
    }
    ASSERT_EQ(max_cps(e), 2);
    bstate[BS_TRACE_COMPOSITES] = 1;
    bstate[BS_COULEURS_PROPRES] = 1;
    // Reference pixels of colours 6 and 2.
    select_fenetre(fen_);
    sysclearall();
    attributs(6);
    xline(20, 350, 200, 350);
    attributs(2);
    xline(300, 350, 500, 350);
    const int h = hauteur();
    const auto ref = grab(fen_);
    XWindowAttributes wa;
    XGetWindowAttributes(peer_, xwindow(fen_), &wa);
    auto sur_ligne = [&](int x) {
        for (int d = -1; d <= 1; d++) {
            const unsigned long v = ref[size_t(h - 1 - 350 + d) * size_t(wa.width) + size_t(x)];
            if (v != ref[0])
                return v;
        }
        return ref[0];
    };
    const unsigned long p6 = sur_ligne(100), p2 = sur_ligne(400);
    ASSERT_NE(p6, p2);
    attributs(6);
    plbloc_uni(0, e, fen_, 2);
    auto porte = [&](int x, int y, unsigned long v) {
        for (int d = -1; d <= 1; d++)
            if (pixel(fen_, x, h - 1 - y + d) == v)
                return true;
        return false;
    };
    EXPECT_TRUE(porte(300, 200, p6)) << "layer of colour 4 in the colour in force";
    EXPECT_TRUE(porte(300, 80, p2)) << "layer of colour 2 in its own";

    const int f = bloc(201, gauche, std::vector<unsigned char>(12, 1));
    bstate[BS_TRIHUI] = 1;
    sysclearall();
    const auto vide = grab(fen_);
    plbloc_uni(0, f, fen_, 3);
    EXPECT_EQ(grab(fen_), vide) << "frame block under a filter";
    EXPECT_EQ(aretes_vues(gauche, [&] { plbloc_uni(0, f, fen_, -1); }).size(), 12u);
}

// The free box of the pickers: all twelve edges in the window and those drawn with it; nothing
// for a negative window.
TEST_F(Blocks, FreeBoxOfThePickers)
{
    auto c = boite(100, 80, 300, 200, 90, 50, 100);
    EXPECT_EQ(aretes_vues(c, [&] { EXPECT_EQ(plbloc(fen_, 0, c.data()), 0); }).size(), 12u);
    select_fenetre(fen_);
    sysclearall();
    const auto vide = grab(fen_);
    EXPECT_EQ(plbloc(-1, 0, c.data()), 0);
    EXPECT_EQ(grab(fen_), vide);
}

// Members of a group: a block member draws its own box by its own blov number and visibility;
// a frame member under a colour filter draws no box; composite parts are not drawn for members.
TEST_F(Blocks, GroupMembers)
{
    const auto c = boite(100, 80, 300, 200, 90, 50, 100);
    std::vector<unsigned char> trois(12, 0);
    trois[1] = trois[6] = trois[9] = 1;
    const int b = bloc(200, c, trois);
    const int f = bloc(201, c, std::vector<unsigned char>(12, 1));
    const int g = element(50, {0, 0, 0});
    ASSERT_TRUE(cre_grp(2, g));
    ASSERT_TRUE(e_eltgrp(0, b, g));
    ASSERT_TRUE(e_eltgrp(1, f, g));
    attributs(3);
    EXPECT_EQ(aretes_vues(c, [&] { EXPECT_EQ(plbloc_grp(0, 0, g, fen_, -1), 0); }), (std::set<int>{1, 6, 9}));
    EXPECT_EQ(aretes_vues(c, [&] { plbloc_grp(0, 1, g, fen_, -1); }).size(), 12u);
    EXPECT_TRUE(aretes_vues(c, [&] { plbloc_grp(0, 1, g, fen_, 3); }).empty());
}

// The edge perpendicular to a face at each of its corners leaves the face by its other end.
TEST(BlockTables, PerpendicularEdgeOfAFaceCorner)
{
    const int faces[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    for (int f = 0; f < 6; f++)
        for (int p = 0; p < 4; p++) {
            int fin = -1;
            const int a = arete_perpendiculaire_face(f, p, &fin);
            ASSERT_GE(a, 0);
            ASSERT_LT(a, 12);
            const int sur = ARETES[a][fin], hors = ARETES[a][1 - fin];
            EXPECT_EQ(sur, faces[f][p]) << f << " " << p;
            EXPECT_TRUE(std::find(faces[f], faces[f] + 4, hors) == faces[f] + 4) << f << " " << p;
        }
    int fin = 0;
    // Another face number reads as face 5, a position above 2 as the fourth.
    EXPECT_EQ(arete_perpendiculaire_face(6, 0, &fin), 3);
    EXPECT_EQ(arete_perpendiculaire_face(0, 4, &fin), 10);
    EXPECT_EQ(arete_perpendiculaire_face(5, 0, &fin), 3);
    EXPECT_EQ(fin, 1);
}

// The picked face: seen edge-on, the polyline of its first three corners and no normal arrow
// (every pixel on the face's line or the edge); seen flat with style 2, its outline and
// diagonals. Nothing for a negative window or a block without corners.
TEST_F(Blocks, PickedFace)
{
    const auto c = boite(100, 80, 300, 200, 0, 0, 100);
    const int e = bloc(200, c, std::vector<unsigned char>(12, 1));
    select_fenetre(fen_);
    sysclearall();
    const auto vide = grab(fen_);
    attributs(3);
    // Face 0 (3, 2, 6, 7) stands on the line y = 200; edge 4 (0-1) lies on y = 80.
    EXPECT_EQ(traceface_bloc(fen_, 1, 2, e, 0, 4, 0), 0);
    const auto im = grab(fen_);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    int lit = 0, hors = 0;
    for (size_t k = 0; k < im.size(); k++) {
        if (im[k] == vide[k])
            continue;
        const int y = a.height - 1 - int(k / size_t(a.width));
        lit++;
        hors += std::abs(y - 200) > 2 && std::abs(y - 80) > 2;
    }
    EXPECT_GT(lit, 300);
    EXPECT_EQ(hors, 0);

    // The top face (5) seen flat: sides and diagonals.
    sysclearall();
    traceface_bloc(fen_, 1, 2, e, 5, 2, 7);
    const auto plat = grab(fen_);
    for (const auto& m : std::vector<std::array<double, 2>>{{200, 80}, {200, 200}, {100, 140}, {300, 140}, {150, 110}, {150, 170}})
        EXPECT_TRUE(change(vide, plat, m[0], m[1])) << m[0] << ", " << m[1];

    sysclearall();
    EXPECT_EQ(traceface_bloc(-1, 1, 2, e, 5, 2, 7), 0);
    const int nu = element(200, {0, 0, 0});
    EXPECT_EQ(traceface_bloc(fen_, 1, 2, nu, 5, 2, 7), 0);
    EXPECT_EQ(grab(fen_), vide);
}

}  // namespace
