// Frames and symbols of a real database as kit primitives: faces placed by the block against the
// placement computed here, faces turned away dropped, the wire picture of the view along an axis,
// the frame's plan left out outside a section, window 0 without the detailed slots.
#include "lw_ecran.h"
#include "lw_mur.h"
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_obs.h"
#include "ge_blo_mat.h"
#include "zvob.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

using lwtest::DisplayDriver;
using namespace lwtest::geo;

std::vector<std::vector<V3>> sommets(LiReference l)
{
    std::vector<std::vector<V3>> r;
    if (!l)
        return r;
    LiReference e = l;
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(e);
        const int n = rkit_primitive_vertices(p, nullptr, 0);
        std::vector<double> x(size_t(3 * std::max(n, 0)));
        rkit_primitive_vertices(p, x.data(), n);
        std::vector<V3> v;
        for (int k = 0; k < n; k++)
            v.push_back(pt(x.data(), k));
        r.push_back(v);
        e = LiPrimitiveReferenceGetNext(e);
    } while (e && e != l);
    return r;
}

// Corners of a block from its corner 0 and the three edges 0-1, 0-4 and 0-3.
Coins coins(const V3& o, const V3& a, const V3& b, const V3& c)
{
    const V3 q[8] = {o, add(o, a), add(add(o, a), c), add(o, c), add(o, b), add(add(o, a), b),
                     add(add(add(o, a), b), c), add(add(o, b), c)};
    Coins r{};
    for (int k = 0; k < 8; k++)
        for (int i = 0; i < 3; i++)
            r[size_t(3 * k + i)] = q[k][size_t(i)];
    return r;
}

class ObstaclePrimitives : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        reinit_tout_etat();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[indice_passerelle_bdd()] = tolC;
        fenetre_des_blocs();
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
        enregistrement();
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    // The record "S|0|": layer 1 a box 0..100 x 0..40 x 0..10 (its 17-point outline in slot 0,
    // its six faces), layer 2 a segment along the local X axis (slot 1), layer 6 a box (slot 5).
    // The file's elements are hidden afterwards.
    void enregistrement()
    {
        const int b = element(200, coins({0, 0, 0}, {0, 40, 0}, {0, 0, 10}, {100, 0, 0}));
        e_couche(1, b);
        e_color(4, b);
        const double s[6] = {0, 0, 0, 100, 0, 0};
        const int g = aj_bdd_elt();
        e_type(2, g), e_exis(g), e_visu(g), e_plan(0, g), e_couche(2, g);
        e_tabfca(3, 2, s, g);
        const int d = element(200, coins({0, 0, 0}, {0, 20, 0}, {0, 0, 5}, {50, 0, 0}));
        e_couche(6, d);
        OBSTACLE o;
        ASSERT_EQ(calcul_huisserie_symbole("S|0|", 1, 1, &o), 0);
        ASSERT_EQ(o.nbg, 6);
        ASSERT_GE(maj_obstacle_env(&o), 0);
        desalloue_obstacle(&o);
        a_visu(b), a_visu(g), a_visu(d);
    }
    static int bloc(int type, const Coins& c, const char* nom)
    {
        const int n = element(type, c);
        e_snom(const_cast<char*>(nom), n);
        return n;
    }
    int convertit(int n, LiReference* l, int8_t dep, int8_t fen, int8_t coupe, V3 dir, int8_t creation)
    {
        *l = 0;
        return lwk_prim_obs(n, -1, l, 0, dep, fen, coupe, dir.data(), creation);
    }
};

// A symbol of a block whose corner 3 is (300, 100, 0): its X axis along +y, its Y axis along -x.
TEST_F(ObstaclePrimitives, FacesPlacedByTheBlock)
{
    const int s = bloc(202, coins({200, 100, 0}, {0, 200, 0}, {0, 0, 10}, {100, 0, 0}), "S|0|");
    const V3 o{300, 100, 0}, X{0, 1, 0}, Y{-1, 0, 0}, Z{0, 0, 1};
    auto place = [&](const V3& p) { return add(add(add(o, mul(X, p[0])), mul(Y, p[1])), mul(Z, p[2])); };
    // The file's box in its own frame, placed, against the polygons' vertices.
    const Coins boite = coins({0, 0, 0}, {0, 40, 0}, {0, 0, 10}, {100, 0, 0});
    LiReference l = 0;
    const int avant = nb_pol;
    ASSERT_EQ(convertit(s, &l, 0, 1, 0, {0, 0, 0}, 10), 0);
    const auto p = sommets(l);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(nb_pol, avant + 6);
    for (const auto& f : p) {
        ASSERT_EQ(f.size(), 4u);
        for (const V3& v : f) {
            double best = 1e9;
            for (int k = 0; k < 8; k++)
                best = std::min(best, len(sub(v, place(pt(boite.data(), k)))));
            EXPECT_LT(best, 1e-9);
        }
    }
    LiPrimitiveReferenceDestroy(l, 1);
    // Seen from above, view-dependent: only the faces turned to the eye are kept.
    ASSERT_EQ(convertit(s, &l, 1, 1, 0, {0, 0, -1}, 10), 0);
    const auto vus = sommets(l);
    EXPECT_EQ(vus.size(), 1u);
    for (const auto& f : vus) {
        const V3 n = cross(sub(f[1], f[0]), sub(f[2], f[0]));
        EXPECT_LT(dot(n, {0, 0, -1}), 0);
    }
    LiPrimitiveReferenceDestroy(l, 1);
    // View-dependent in a section: nothing.
    EXPECT_EQ(convertit(s, &l, 1, 1, 1, {0, 0, -1}, 10), 1);
    EXPECT_EQ(l, LiReference(0));
    // A block that names no record: nothing.
    const int autre = bloc(202, coins({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}), "NONE|0|");
    EXPECT_EQ(convertit(autre, &l, 0, 1, 0, {0, 0, 0}, 10), 1);
    EXPECT_EQ(l, LiReference(0));
}

// The view along the local Z axis: a symbol gives its plan picture, the detailed one from window
// 1 on, the ordinary one in window 0; a frame gives none outside a section.
TEST_F(ObstaclePrimitives, PlanPictures)
{
    const int s = bloc(202, coins({200, 100, 0}, {0, 200, 0}, {0, 0, 10}, {100, 0, 0}), "S|0|");
    // A frame whose local Z axis (corner 0 to 3) is vertical.
    const int f = bloc(201, coins({0, 0, 0}, {200, 0, 0}, {0, 50, 0}, {0, 0, 10}), "S|0|");
    struct Cas {
        const char* nom;
        int elt;
        int8_t fen, coupe, creation;
        int resultat;
        std::vector<size_t> polylignes;  // vertices of each
    } cas[] = {
        {"symbol, window 1: detailed plan", s, 1, 0, 11, 0, {17}},
        {"symbol, window 0: plan", s, 0, 0, 11, 0, {2}},
        {"frame, window 1, no section: nothing", f, 1, 0, 1, 1, {}},
        {"frame, window 1, section: detailed plan", f, 1, 1, 1, 0, {17}},
        {"frame, window 0, section: plan", f, 0, 1, 2, 0, {2}},
        {"symbol, another kind: nothing", s, 1, 0, 13, 0, {}},
    };
    rstate[RS_FACADE_X] = 0, rstate[RS_FACADE_Y] = 0, rstate[RS_FACADE_Z] = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        LiReference l = 0;
        EXPECT_EQ(convertit(c.elt, &l, 0, c.fen, c.coupe, {0, 0, -1}, c.creation), c.resultat);
        const auto p = sommets(l);
        ASSERT_EQ(p.size(), c.polylignes.size());
        for (size_t i = 0; i < p.size(); i++)
            EXPECT_EQ(p[i].size(), c.polylignes[i]);
        if (l)
            LiPrimitiveReferenceDestroy(l, 1);
    }
    // The plan segment of the symbol lands on x 300, y 100 to 200.
    LiReference l = 0;
    convertit(s, &l, 0, 0, 0, {0, 0, -1}, 11);
    const auto p = sommets(l);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_LT(len(sub(p[0][0], {300, 100, 0})), 1e-9);
    EXPECT_LT(len(sub(p[0][1], {300, 200, 0})), 1e-9);
    LiPrimitiveReferenceDestroy(l, 1);
}

// A record without faces gives nothing in the face kinds; its plan picture still comes.
TEST_F(ObstaclePrimitives, ARecordWithoutFacesGivesNoPolygon)
{
    const int seg = aj_bdd_elt();
    const double p[6] = {0, 0, 0, 50, 0, 0};
    e_type(2, seg), e_exis(seg), e_visu(seg), e_plan(0, seg), e_couche(2, seg);
    e_tabfca(3, 2, p, seg);
    OBSTACLE o;
    ASSERT_EQ(calcul_huisserie_symbole("W|0|", 1, 1, &o), 0);
    ASSERT_EQ(o.nbg, 0);
    ASSERT_GE(maj_obstacle_env(&o), 0);
    desalloue_obstacle(&o);
    a_visu(seg);
    const int s = bloc(202, coins({200, 100, 0}, {0, 200, 0}, {0, 0, 10}, {100, 0, 0}), "W|0|");
    LiReference l = 0;
    const int avant = nb_pol;
    EXPECT_EQ(convertit(s, &l, 0, 1, 0, {0, 0, -1}, 10), 1);
    EXPECT_EQ(l, LiReference(0));
    EXPECT_EQ(nb_pol, avant);
    EXPECT_EQ(convertit(s, &l, 0, 1, 0, {0, 0, -1}, 11), 0);
    EXPECT_EQ(sommets(l).size(), 1u);
    LiPrimitiveReferenceDestroy(l, 1);
}

}  // namespace
