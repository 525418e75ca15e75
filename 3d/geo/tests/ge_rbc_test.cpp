// Blocks found by their edges with the modifier of the pick, dimensions by their text box (against
// an independent inside test on seeded random points), dimension points scaled for a window, and
// a lower block corner recoded to the corner above it.
#include "ge_test.h"

#include "ge_fca.h"
#include "ge_rbc.h"

#include "bd_grp.h"
#include "bd_pla.h"

#include <random>

namespace {

using getest::boite;

class BlockSearch : public getest::Base {
protected:
    // The block as the only member of a group, the form whose reader serves here.
    int groupe(int bloc)
    {
        const int g = aj_bdd_elt();
        e_type(50, g);
        EXPECT_EQ(cre_grp(1, g), 1);
        EXPECT_EQ(e_eltgrp(0, bloc, g), 1);
        return g;
    }
    int cherche(int g, int triext, double x, double y, double dmini, int* extre, int proj = 0)
    {
        double p[3] = {x, y, 0};
        return recherche_bloc_grp(proj, 0, triext, p, dmini, extre, 0, g);
    }
};

// A box 100 x 50 x 30 seen from above: its upper edges lie on its lower ones, the lower edge
// number wins; the face by the flags or the side of the point; the corner when asked and near.
TEST_F(BlockSearch, TheModifierOfAPick)
{
    struct Cas {
        const char* nom;
        std::vector<unsigned char> faces;
        int triext;
        double x, y;
        int trouve, modif;
    } cas[] = {
        {"inside, midway: the second end", {1, 2, 3, 4, 5, 6}, 0, 50, 49, 1, 4 * 100 + 5 * 15 + 0},
        {"inside, first end nearer", {1, 2, 3, 4, 5, 6}, 0, 10, 49, 1, 4 * 100 + 4 * 15 + 0},
        {"corner asked", {1, 2, 3, 4, 5, 6}, 2, 10, 49, 1, 4 * 100 + 1 * 15 + 0},
        {"corner asked but both ends far", {1, 2, 3, 4, 5, 6}, 1, 50, 49, 1, 4 * 100 + 5 * 15 + 0},
        {"corner asked, an end near", {1, 2, 3, 4, 5, 6}, 1, 3, 49, 1, 4 * 100 + 1 * 15 + 0},
        {"outside: the side face", {1, 2, 3, 4, 5, 6}, 0, 50, 51, 1, 0 * 100 + 5 * 15 + 0},
        {"bottom hidden", {1, 2, 3, 4, 0, 6}, 0, 50, 49, 1, 0 * 100 + 5 * 15 + 0},
        {"side hidden", {0, 2, 3, 4, 5, 6}, 0, 50, 51, 1, 4 * 100 + 5 * 15 + 0},
        {"x = 100 side", {1, 2, 3, 4, 5, 6}, 0, 99, 30, 1, 4 * 100 + 4 * 15 + 8},
        {"too far", {1, 2, 3, 4, 5, 6}, 0, 50, 45, 0, -7},
        {"five face flags", {1, 2, 3, 4, 5}, 0, 50, 49, 0, -7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int b = getest::ecrit_bloc_essai(boite(0, 0, 0, 100, 50, 30), c.faces);
        const int g = groupe(b);
        int extre = -7;
        EXPECT_EQ(cherche(g, c.triext, c.x, c.y, 2, &extre), c.trouve);
        EXPECT_EQ(extre, c.modif);
    }
}

// A material list of fewer than 8 points, or none, is never found; neither is a block picked
// through the plain reader that gives it no material.
TEST_F(BlockSearch, ABlockWithoutEightPointsIsNeverFound)
{
    auto sept = boite(0, 0, 0, 100, 50, 30);
    sept.resize(21);
    const int courte = groupe(getest::ecrit_bloc_essai(sept));
    int extre = -7;
    EXPECT_EQ(cherche(courte, 0, 50, 49, 2, &extre), 0);
    const int nue = aj_bdd_elt();
    e_type(200, nue);
    const int g = groupe(nue);
    EXPECT_EQ(cherche(g, 0, 50, 49, 2, &extre), 0);
    double p[3] = {50, 49, 0};
    EXPECT_EQ(recherche_bloc(0, 0, 0, p, 2, &extre, nue), 0);
    EXPECT_EQ(recherche_bloc_grp(0, 0, 0, p, 2, &extre, -1, g), 0);
    EXPECT_EQ(extre, -7);
}

// Seen from the front (z up the view), the vertical edge at x = 0 is picked.
TEST_F(BlockSearch, ProjectedCornersInAFrontView)
{
    const int g = groupe(getest::ecrit_bloc_essai(boite(0, 0, 0, 100, 50, 30)));
    const double face[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0};
    calcule_repere_fen_forcee_3d(face, 0, 0);
    int extre = -7;
    EXPECT_EQ(cherche(g, 0, 1, 15, 2, &extre, 1), 1);
    EXPECT_EQ((extre % 100) % 15, 3);
    EXPECT_EQ(cherche(g, 0, 50, 49, 2, &extre, 1), 0);
}

class DimensionSearch : public getest::Base {
protected:
    // A dimension whose text box has corners A (bottom-left), B (top-right), C (bottom-right).
    int cote(const double* A, const double* B, const double* C, int nb_pnt = 11)
    {
        getest::FormeCote c;
        c.pnt.assign(size_t(2 * nb_pnt), 0.0);
        const double* p[3] = {A, B, C};
        c.pnt[0] = A[0], c.pnt[1] = A[1], c.pnt[2] = B[0], c.pnt[3] = B[1];
        for (int k = 0; k < 3 && 3 + k < nb_pnt; k++)
            c.pnt[size_t(6 + 2 * k)] = p[k][0], c.pnt[size_t(7 + 2 * k)] = p[k][1];
        c.reel = {5, 0, 10};
        c.texte = "12.5";
        return getest::ecrit_cote_essai(c);
    }
    int cherche(int e, double x, double y, int proj = 0)
    {
        double p[3] = {x, y, 0};
        int extre = -1;
        const int r = recherche_cote(1, proj, 0, 0, p, 1000, &extre, e);
        EXPECT_EQ(extre, 0);
        return r;
    }
};

// Seeded random points against the text box, upright and turned 30 degrees, tested here by the
// point's coordinates in the box's own frame; dmini plays no part.
TEST_F(DimensionSearch, FoundInsideItsTextBoxOnly)
{
    std::mt19937 g(20261227);
    std::uniform_real_distribution<double> u(-20, 80);
    for (double a : {0.0, M_PI / 6}) {
        SCOPED_TRACE(a);
        const double c = std::cos(a), s = std::sin(a), l = 40, h = 10, x0 = 10, y0 = 5;
        const double A[2] = {x0, y0}, C[2] = {x0 + l * c, y0 + l * s}, B[2] = {C[0] - h * s, C[1] + h * c};
        const int e = cote(A, B, C);
        int dedans = 0;
        for (int i = 0; i < 2000; i++) {
            const double x = u(g), y = u(g) / 2;
            const double lx = (x - x0) * c + (y - y0) * s, ly = -(x - x0) * s + (y - y0) * c;
            if (std::fabs(lx) < 1e-6 || std::fabs(lx - l) < 1e-6 || std::fabs(ly) < 1e-6 || std::fabs(ly - h) < 1e-6)
                continue;
            const bool attendu = lx > 0 && lx < l && ly > 0 && ly < h;
            dedans += attendu;
            ASSERT_EQ(cherche(e, x, y), attendu ? 1 : 0) << x << " " << y;
        }
        EXPECT_GT(dedans, 50);
    }
}

// A window of scale 2 halves the box about the middle of points 0 and 1; a scale of 0 leaves it;
// points missing from the list (fewer than 6) find nothing; a mirrored view finds the mirrored
// box.
TEST_F(DimensionSearch, TheWindowScaleAndTheView)
{
    const double A[2] = {10, 10}, B[2] = {50, 20}, C[2] = {50, 10};
    const int e = cote(A, B, C);
    struct Cas {
        double ec, x, y;
        int trouve;
    } cas[] = {{1, 15, 15, 1}, {2, 15, 15, 0}, {2, 25, 15, 1}, {2, 30, 17, 1}, {2, 30, 18, 0}, {0, 15, 15, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ec);
        ec[1] = c.ec;
        EXPECT_EQ(cherche(e, c.x, c.y), c.trouve) << c.x << " " << c.y;
    }
    ec[1] = 1;
    const int courte = cote(A, B, C, 5);
    EXPECT_EQ(cherche(courte, 30, 15), 0);
    const double miroir[12] = {1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0};
    calcule_repere_fen_forcee_3d(miroir, 0, 0);
    EXPECT_EQ(cherche(e, 30, -15, 1), 1);
    EXPECT_EQ(cherche(e, 30, 15, 1), 0);
    const int sans = aj_bdd_elt();
    e_type(20, sans);
    EXPECT_EQ(cherche(sans, 30, 15), 0);
}

// Scaling: a copy only when the scale differs from 1 (and is not 0); points 0 to 5, 9 and 10
// about the middle of points 0 and 1, the others kept; never past the points given.
TEST(DimensionPoints, ScaledOnlyWhereTheyExist)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    struct Cas {
        double ec;
        int nb, r, copie;
    } cas[] = {{1, 11, 0, 0}, {1 + 5e-5, 11, 0, 0}, {2, 11, 0, 1}, {4, 12, 0, 1}, {0.5, 7, 0, 1}, {2, 5, 1, 0}, {0, 11, 0, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nb);
        SCOPED_TRACE(c.ec);
        ec[3] = c.ec;
        std::vector<double> p(size_t(2 * c.nb));
        for (size_t i = 0; i < p.size(); i++)
            p[i] = double(i * 7 % 23);
        const std::vector<double> avant = p;
        double* h = nullptr;
        int alloue = -1;
        EXPECT_EQ(modifie_pnt_fct_echelle(3, p.data(), c.nb, &h, &alloue), c.r);
        EXPECT_EQ(alloue, c.copie);
        EXPECT_EQ(p, avant);
        if (!c.copie) {
            EXPECT_EQ(h, p.data());
            continue;
        }
        const double cx = (p[0] + p[2]) / 2, cy = (p[1] + p[3]) / 2;
        for (int i = 0; i < c.nb; i++) {
            const bool echelle = i <= 5 || i == 9 || i == 10;
            const double f = echelle ? 1 / c.ec : 1;
            EXPECT_DOUBLE_EQ(h[2 * i], cx + f * (p[size_t(2 * i)] - cx)) << i;
            EXPECT_DOUBLE_EQ(h[2 * i + 1], cy + f * (p[size_t(2 * i + 1)] - cy)) << i;
        }
        freeC(h, unsigned(c.nb) * 16);
    }
    desalloue_init();
    desalloue_allocC();
    zvtest::oublie_tables_allocateur();
}

class Recoding : public getest::Base {};

// Seen from above, a lower corner of the box lies under its upper corner: the pick moves to the
// upper corner (the bottom face to the top face, a side face keeps its face); seen from the
// front they part and nothing changes; the top face and upper corners are left.
TEST_F(Recoding, ALowerCornerUnderItsUpperCorner)
{
    const int b = getest::ecrit_bloc_essai(boite(0, 0, 0, 100, 50, 30));
    const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, face[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0};
    struct Cas {
        const double* vue;
        int modif, r, nouveau;
        double p[3];
    } cas[] = {
        {dessus, 400 + 15 + 9, 1, 500 + 0 + 9, {0, 50, 30}},
        {dessus, 200 + 15 + 9, 1, 200 + 30 + 9, {0, 50, 30}},
        {dessus, 400 + 30 + 4, 1, 500 + 45 + 4, {0, 0, 30}},
        {face, 400 + 15 + 9, 0, 400 + 15 + 9, {-1, -1, -1}},
        {dessus, 500 + 15 + 9, 0, 500 + 15 + 9, {-1, -1, -1}},
        {dessus, 200 + 30 + 9, 0, 200 + 30 + 9, {-1, -1, -1}},
        {dessus, 400 + 60 + 9, 0, 400 + 60 + 9, {-1, -1, -1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modif);
        memcpy(ma[2], c.vue, sizeof dessus);
        np[2] = 0;
        int m = c.modif;
        double ps[3] = {-1, -1, -1};
        EXPECT_EQ(recode_modif_bloc_point_dessus_si_confondus(2, 0, b, &m, ps), c.r);
        EXPECT_EQ(m, c.nouveau);
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(ps[k], c.p[k]);
    }
    int m = 424;
    double ps[3] = {-1, -1, -1};
    const int segment = element(2, {0, 0, 0, 1, 1, 0});
    EXPECT_EQ(recode_modif_bloc_point_dessus_si_confondus(2, 0, segment, &m, ps), 0);
    EXPECT_EQ(m, 424);
}

}  // namespace
