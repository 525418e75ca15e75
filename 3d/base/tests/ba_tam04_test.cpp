// Profile chains of the element database loaded into the buffer table: the pieces of each kind,
// their running direction, plane, real kind and draft orders, closed and open chains, failures.
#include "ba_tam_test.h"

#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using namespace tamtest;

namespace {

class TamChargement : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ancien_tam_ = MAXTAM;
        MAXTAM = 200;
        ASSERT_EQ(allocation_tampon(nullptr), 0);
    }
    void TearDown() override
    {
        desallocation_tampon(nullptr);
        MAXTAM = ancien_tam_;
        Base::TearDown();
    }
    static int cree(int type, std::vector<double> p, bool inv = false, int plan = 0)
    {
        const int n = element(type, p, plan);
        e_exis(n);
        if (inv)
            e_sinv(n);
        return n;
    }
    // Links the elements in that order; closed links the last back to the first.
    static void chaine(const std::vector<int>& e, bool ferme = false)
    {
        const int rien = MAXELT_gen, nb = int(e.size());
        for (int i = 0; i < nb; i++) {
            const int prec = i > 0 ? e[size_t(i - 1)] : (ferme ? e.back() : rien);
            const int suiv = i + 1 < nb ? e[size_t(i + 1)] : (ferme ? e.front() : rien);
            e_prof(e[size_t(i)], prec, suiv);
        }
    }
    // Loads the chain from debut into a table holding one empty entry, as the measurements do.
    int charge(int debut, int* ouvert, int* fin, int typreel = 0, int debm = -1)
    {
        raz_tam();
        const int d = ajoute_tam();
        EXPECT_EQ(d, 0);
        *fin = d;
        return projete_profil_ds_tam(0, typreel, tolC, 0, 0, debut, debm < 0 ? MAXELT_gen : debm, 0, 0, 4, 9,
                                     ouvert, fin);
    }
    // A new work plane whose axes are the rows of mat and origin o, in base coordinates.
    static int plan_incline(const double* mat, const double* o)
    {
        const int num = lit_max_pla() + 1;
        const int e = aj_bdd_elt();
        e_type(10, e);
        e_plan(num, e);
        std::vector<double> v(mat, mat + 9);
        v.insert(v.end(), {o[0], o[1], o[2], 1, 1});
        e_tabfca(1, int32_t(v.size()), v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(num, a);
        }
        maj_pla();
        return num;
    }
    // A fresh database and buffer table for the next case of a table.
    void repart()
    {
        TearDown();
        SetUp();
    }
    int32_t ancien_tam_ = 0;
};

void attendu_entree(int n, int type, int trigo, std::vector<double> pts, const char* quoi)
{
    const Entree e = lit(n);
    EXPECT_EQ(e.type, type) << quoi << " entry " << n;
    EXPECT_EQ(e.trigo, trigo) << quoi << " entry " << n;
    EXPECT_EQ(e.couche, 4) << quoi;
    EXPECT_EQ(e.couleur, 9) << quoi;
    for (size_t k = 0; k < pts.size(); k++)
        EXPECT_NEAR(e.v[k], pts[k], 1e-12) << quoi << " entry " << n << " value " << k;
}

TEST_F(TamChargement, EachKindAloneGivesItsPieces)
{
    struct Cas {
        const char* nom;
        int type;
        std::vector<double> p;
        bool inv;
        int ouvert;
        std::vector<std::pair<int, std::vector<double>>> entrees;  // kind and the nine values
    } cas[] = {
        {"circle", 6, {3, 0, 1, 0, 0, 0, 0, 0, 1}, false, 0,
         {{3, {3, 0, 1, -3, 0, 1, 0, 0, 1}}, {3, {-3, 0, 1, 3, 0, 1, 0, 0, 1}}}},
        {"reversed circle", 6, {3, 0, 1, 0, 0, 0, 0, 0, 1}, true, 0,
         {{3, {3, 0, 1, -3, 0, 1, 0, 0, 1}}, {3, {-3, 0, 1, 3, 0, 1, 0, 0, 1}}}},
        {"rectangle", 9, {0, 0, 2, 4, 3, 2, 4, 0, 2}, false, 0,
         {{2, {0, 0, 2, 4, 0, 2}}, {2, {4, 0, 2, 4, 3, 2}}, {2, {4, 3, 2, 0, 3, 2}}, {2, {0, 3, 2, 0, 0, 2}}}},
        {"oblong", 19, {0, 0, 0, 4, 2, 0, 4, 0, 0}, false, 0,
         {{2, {0, 0, 0, 4, 0, 0}}, {3, {4, 0, 0, 4, 2, 0, 4, 1, 0}}, {2, {4, 2, 0, 0, 2, 0}},
          {3, {0, 2, 0, 0, 0, 0, 0, 1, 0}}}},
        {"segment", 2, {1, 2, 3, 4, 6, 3}, false, 1, {{2, {1, 2, 3, 4, 6, 3}}}},
        {"reversed segment", 2, {1, 2, 3, 4, 6, 3}, true, 1, {{2, {4, 6, 3, 1, 2, 3}}}},
        {"reversed arc", 3, {1, 0, 0, 0, 1, 0, 0, 0, 0}, true, 1, {{3, {1, 0, 0, 0, 1, 0, 0, 0, 0}}}},
    };
    for (const Cas& c : cas) {
        repart();
        const int e = cree(c.type, c.p, c.inv);
        int ouvert = -1, fin = -1;
        ASSERT_EQ(charge(e, &ouvert, &fin), 0) << c.nom;
        EXPECT_EQ(ouvert, c.ouvert) << c.nom;
        ASSERT_EQ(fin, int(c.entrees.size())) << c.nom;
        for (size_t k = 0; k < c.entrees.size(); k++) {
            const int trigo = c.type == 3 && c.inv ? 0 : 1;
            attendu_entree(int(k), c.entrees[k].first, trigo, c.entrees[k].second, c.nom);
        }
    }
}

// A chain of segments and arcs, some reversed, closed through its links or by its geometry:
// the entries follow each other end to start, and the area is that of the figure.
TEST_F(TamChargement, ChainsInRunningOrder)
{
    for (bool boucle : {false, true}) {
        repart();
        // A 4 by 2 rectangle with a half disc on its right side, run counter-clockwise.
        const int a = cree(2, {0, 0, 0, 4, 0, 0});
        const int b = cree(3, {4, 0, 0, 4, 2, 0, 4, 1, 0});
        const int c = cree(2, {0, 2, 0, 4, 2, 0}, true);
        const int d = cree(2, {0, 0, 0, 0, 2, 0}, true);
        const int court = cree(2, {0, 0, 0, 0.00001, 0, 0});
        chaine({a, b, c, d, court}, boucle);
        int ouvert = -1, fin = -1;
        ASSERT_EQ(charge(a, &ouvert, &fin, 10), 0);
        EXPECT_EQ(ouvert, 0);
        ASSERT_EQ(fin, 4);  // the short segment gives no entry
        for (int i = 0; i < 4; i++) {
            const Entree p = lit(i), q = lit((i + 1) % 4);
            const double* f = p.type == 3 && !p.trigo ? p.v : p.v + 3;
            const double* s = q.type == 3 && !q.trigo ? q.v + 3 : q.v;
            EXPECT_NEAR(f[0], s[0], 1e-12) << i;
            EXPECT_NEAR(f[1], s[1], 1e-12) << i;
            EXPECT_EQ(l_tyretam(i), 10 + p.type);
            EXPECT_EQ(l_plantam(i), 0);
        }
        double s = 0;
        EXPECT_EQ(surface_tam(0, 3, &s), 0);
        EXPECT_NEAR(s, -(8 + M_PI / 2), 1e-12);
    }
}

TEST_F(TamChargement, OpenChainAndFailures)
{
    const int a = cree(2, {0, 0, 0, 4, 0, 0});
    const int b = cree(2, {4, 0, 0, 4, 3, 0});
    chaine({a, b});
    int ouvert = -1, fin = -1;
    ASSERT_EQ(charge(a, &ouvert, &fin), 0);
    EXPECT_EQ(ouvert, 1);
    EXPECT_EQ(fin, 2);

    struct Cas {
        const char* nom;
        int type;
        bool supprime;
        int code;
    } cas[] = {{"deleted", 2, true, TAM_ELT_ABSENT}, {"polygon", 4, false, TAM_TYPE_INCONNU},
               {"curve", 100, false, TAM_TYPE_INCONNU}};
    for (const Cas& c : cas) {
        repart();
        const int x = cree(2, {0, 0, 0, 4, 0, 0});
        const int y = cree(c.type, {4, 0, 0, 4, 3, 0, 1, 1, 0});
        if (c.supprime)
            a_exis(y);
        chaine({x, y});
        ASSERT_EQ(charge(x, &ouvert, &fin), c.code) << c.nom;
        EXPECT_EQ(fin, 1) << c.nom;  // the entry written before stays
        EXPECT_EQ(dernier_tam(), 0) << c.nom;
        EXPECT_EQ(lit(0).v[3], 4) << c.nom;
    }
    // A chain whose first element was deleted, its existence flag still set, loads nothing.
    repart();
    const int x = cree(2, {0, 0, 0, 4, 0, 0});
    const int y = cree(2, {4, 0, 0, 4, 3, 0});
    chaine({x, y});
    sup_bdd_elt(x);
    ASSERT_NE(l_exis(x), 0);
    EXPECT_EQ(charge(x, &ouvert, &fin), TAM_ELT_ABSENT);
    EXPECT_EQ(fin, 0);
    EXPECT_EQ(dernier_tam(), 0);
    repart();
    int o = 0, p = 0;
    EXPECT_EQ(projete_profil_ds_tam(0, 0, tolC, 0, 0, MAXELT_gen, MAXELT_gen, 0, 0, 1, 1, &o, &p), TAM_ELT_ABSENT);
    // A full table.
    desallocation_tampon(nullptr);
    MAXTAM = 3;
    ASSERT_EQ(allocation_tampon(nullptr), 0);
    const int r = cree(9, {0, 0, 0, 4, 3, 0, 4, 0, 0});
    EXPECT_EQ(charge(r, &ouvert, &fin), TAM_PLEIN);
    EXPECT_EQ(dernier_tam(), 2);
}

TEST_F(TamChargement, DraftOrdersFollowTheRunningDirection)
{
    struct Cas {
        const char* nom;
        bool inv;
        int code;  // first history integer of the mirror-parity element
        int tydep;
        double depdeb, depfin;
        int sgn1, sgn2, rac1, rac2, tydep_lu;
        double deb_lu, fin_lu;
    } cas[] = {
        {"forward", false, 101, 0, 5, 7, 1, -1, 1, 0, 3, 5, 7},
        {"reversed", true, 101, 0, 5, 7, 1, -1, 0, 1, 3, 7, 5},
        {"reversed mirrored", true, 205, 0, 5, 7, 1, -1, 0, 1, 3, 7, 5},
        {"mirrored", false, 312, 0, 5, 7, 1, -1, 1, 0, 3, 5, 7},
        {"equal angles", false, 101, 0, 5, 5, 1, 1, 0, 0, 1, 5, 5},
        {"kind 2 away from the previous end", false, 101, 2, 5, 7, 1, 1, 0, 0, 2, 5, 7},
    };
    for (const Cas& c : cas) {
        repart();
        const int e = cree(2, {0, 0, 0, 4, 0, 0}, c.inv);
        EDM d;
        init_triedm(&d);
        d.tyray = 3, d.tydep = c.tydep, d.mar1 = 1, d.mar2 = 0, d.rac1 = c.rac1, d.rac2 = c.rac2;
        d.sgn1 = c.sgn1, d.sgn2 = c.sgn2, d.depdeb = c.depdeb, d.depfin = c.depfin, d.valray = 2.5;
        ASSERT_TRUE(e_struct_edm_elt(&d, e));
        const int m = cree(1, {0, 0, 0});
        ASSERT_TRUE(cre_his(m));
        ASSERT_TRUE(all_ent_his(3, m));
        ASSERT_TRUE(e_ent_his(0, c.code, m));
        int ouvert = -1, fin = -1;
        ASSERT_EQ(charge(e, &ouvert, &fin, 0, m), 0) << c.nom;
        EDM l;
        ASSERT_TRUE(l_struct_edm_tam(&l, 0)) << c.nom;
        const bool miroir = c.code == 205 || c.code == 312;
        const bool change = c.inv != miroir;
        EXPECT_EQ(l.tyray, 3) << c.nom;
        EXPECT_EQ(l.valray, 2.5) << c.nom;
        EXPECT_EQ(l.mar1, 1) << c.nom;
        EXPECT_EQ(l.tydep, c.tydep_lu) << c.nom;
        EXPECT_EQ(l.depdeb, c.deb_lu) << c.nom;
        EXPECT_EQ(l.depfin, c.fin_lu) << c.nom;
        EXPECT_EQ(l.rac1, c.inv ? c.rac2 : c.rac1) << c.nom;
        EXPECT_EQ(l.sgn1, change ? -c.sgn2 : c.sgn1) << c.nom;
        EXPECT_EQ(l.sgn2, change ? -c.sgn1 : c.sgn2) << c.nom;
    }
}

TEST_F(TamChargement, MirrorParityOfAChain)
{
    struct Cas {
        std::vector<int> codes;
        int parite;
    } cas[] = {{{101}, 0}, {{205}, 1}, {{312}, 1}, {{320}, 1}, {{205, 312}, 0}, {{205, 101, 122}, 0},
               {{213, 101, 1101}, 1}};
    for (const Cas& c : cas) {
        repart();
        std::vector<int> e;
        for (int code : c.codes) {
            const int n = cree(2, {0, 0, 0, 1, 0, 0});
            ASSERT_TRUE(cre_his(n));
            ASSERT_TRUE(all_ent_his(3, n));
            ASSERT_TRUE(e_ent_his(0, code, n));
            e.push_back(n);
        }
        chaine(e, c.codes.size() > 2);
        EXPECT_EQ(manip_sym_inv(e[0]), c.parite) << c.codes[0];
    }
}

}  // namespace

namespace {

// The cubic Bezier of the four poles q (x, y pairs) at t, by de Casteljau.
std::array<double, 2> bezier(const std::array<double, 8>& q, double t)
{
    double x[4] = {q[0], q[2], q[4], q[6]}, y[4] = {q[1], q[3], q[5], q[7]};
    for (int r = 1; r < 4; r++)
        for (int i = 0; i < 4 - r; i++)
            x[i] = (1 - t) * x[i] + t * x[i + 1], y[i] = (1 - t) * y[i] + t * y[i + 1];
    return {x[0], y[0]};
}

// Distance from p to the polyline of points c.
double vers_polyligne(const std::vector<std::array<double, 2>>& c, double px, double py)
{
    double d = 1e300;
    for (size_t i = 0; i + 1 < c.size(); i++) {
        const double ax = c[i][0], ay = c[i][1], bx = c[i + 1][0] - ax, by = c[i + 1][1] - ay;
        const double l2 = bx * bx + by * by;
        const double s = l2 > 0 ? std::clamp(((px - ax) * bx + (py - ay) * by) / l2, 0.0, 1.0) : 0.0;
        d = std::min(d, std::hypot(px - ax - s * bx, py - ay - s * by));
    }
    return d;
}

// Points along a buffer entry in its running direction.
std::vector<std::array<double, 2>> le_long(const Entree& e, int n)
{
    std::vector<std::array<double, 2>> p;
    if (e.type == 2) {
        for (int i = 0; i <= n; i++) {
            const double s = double(i) / n;
            p.push_back({e.v[0] + s * (e.v[3] - e.v[0]), e.v[1] + s * (e.v[4] - e.v[1])});
        }
        return p;
    }
    const double cx = e.v[6], cy = e.v[7], r = std::hypot(e.v[0] - cx, e.v[1] - cy);
    const double a0 = std::atan2(e.v[1] - cy, e.v[0] - cx);
    double da = std::atan2(e.v[4] - cy, e.v[3] - cx) - a0;
    while (da < 0)
        da += 2 * M_PI;
    for (int i = 0; i <= n; i++) {
        const double a = a0 + da * i / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (!e.trigo)
        std::reverse(p.begin(), p.end());
    return p;
}

}  // namespace

// A profile of two segments and a cubic B-spline: the curve's pieces keep the cutting tolerance
// both ways against the curve evaluated here, the entries run end to start around a closed
// chain, and the area is the one Green's theorem gives on the true curve.
TEST_F(TamChargement, ACurveIsCutWithinItsTolerance)
{
    const std::array<double, 8> q = {4, 0, 6, 2, 3, 5, 0, 3};
    // Area inside segment (0,0)-(4,0), the curve to (0,3) and back down the y axis.
    double aire = 0;
    {
        const int n = 20000;
        for (int i = 0; i < n; i++) {
            const auto a = bezier(q, double(i) / n), b = bezier(q, double(i + 1) / n);
            aire += (a[0] * b[1] - b[0] * a[1]) / 2;
        }
    }
    std::vector<std::array<double, 2>> vraie;
    for (int i = 0; i <= 4000; i++)
        vraie.push_back(bezier(q, i / 4000.0));
    struct Cas {
        const char* nom;
        int mode;
        double tol;
        bool inv;
    } cas[] = {{"polyline", 0, 0.01, false},         {"polyline, fine", 1, 0.001, false},
               {"polyline, reversed", 0, 0.01, true}, {"arcs", 2, 0.01, false},
               {"arcs, reversed", 2, 0.005, true}};
    for (const Cas& c : cas) {
        repart();
        const int a = cree(2, {0, 0, 0, 4, 0, 0});
        std::vector<double> poles;
        for (int i = 0; i < 4; i++) {
            // A reversed element stores its curve the other way round.
            const int k = c.inv ? 3 - i : i;
            poles.insert(poles.end(), {q[size_t(2 * k)], q[size_t(2 * k + 1)], 0});
        }
        const int b = aj_bdd_elt();
        e_type(100, b);
        e_exis(b);
        if (c.inv)
            e_sinv(b);
        COURBE r;
        init_courbe(&r);
        r.cas = 3, r.rat = 0, r.nbp = 4, r.deg = 3, r.nbn = 8;
        r.adrpts = static_cast<double*>(mallocC(12 * sizeof(double)));
        std::copy(poles.begin(), poles.end(), r.adrpts);
        r.adrnod = static_cast<double*>(mallocC(8 * sizeof(double)));
        const double nd[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        std::copy(nd, nd + 8, r.adrnod);
        cre_cou(b);
        ASSERT_NE(e_struct_courbe(&r, b), 0);
        const int d = cree(2, {0, 3, 0, 0, 0, 0});
        chaine({a, b, d}, true);
        raz_tam();
        int fin = ajoute_tam(), ouvert = -1;
        ASSERT_EQ(fin, 0);
        ASSERT_EQ(projete_profil_ds_tam(c.mode, 0, c.tol, 0, 0, a, MAXELT_gen, 0, 0, 4, 9, &ouvert, &fin), 0) << c.nom;
        EXPECT_EQ(ouvert, 0) << c.nom;
        ASSERT_GE(fin, 5) << c.nom;
        // The curve's entries lie between the first and the last.
        std::vector<std::array<double, 2>> trace;
        double pire = 0, surface = 0;
        for (int i = 0; i < fin; i++) {
            const Entree e = lit(i), s = lit((i + 1) % fin);
            EXPECT_EQ(e.type, c.mode == 2 && i > 0 && i + 1 < fin ? 3 : 2) << c.nom << " entry " << i;
            const auto p = le_long(e, 16), n = le_long(s, 16);
            EXPECT_NEAR(std::hypot(p.back()[0] - n.front()[0], p.back()[1] - n.front()[1]), 0, 1e-9)
                << c.nom << " entry " << i;
            for (size_t k = 0; k + 1 < p.size(); k++)
                surface += (p[k][0] * p[k + 1][1] - p[k + 1][0] * p[k][1]) / 2;
            if (i == 0 || i + 1 == fin)
                continue;
            trace.insert(trace.end(), p.begin(), p.end());
            for (const auto& x : p)
                pire = std::max(pire, vers_polyligne(vraie, x[0], x[1]));
        }
        EXPECT_LE(pire, c.tol) << c.nom;
        double manque = 0;
        for (const auto& x : vraie)
            manque = std::max(manque, vers_polyligne(trace, x[0], x[1]));
        EXPECT_LE(manque, c.tol) << c.nom;
        // The pieces run from the curve's start to its end.
        EXPECT_NEAR(std::hypot(trace.front()[0] - 4, trace.front()[1]), 0, 1e-9) << c.nom;
        EXPECT_NEAR(std::hypot(trace.back()[0], trace.back()[1] - 3), 0, 1e-9) << c.nom;
        EXPECT_NEAR(surface, aire, 8 * c.tol) << c.nom << " area " << surface << " against " << aire;
        std::printf("%s: %d entries, deviation %.6f and %.6f (tolerance %g), area %.6f against %.6f\n", c.nom, fin,
                    pire, manque, c.tol, surface, aire);
        // The stored curve is left as it was.
        COURBE lu;
        init_courbe(&lu);
        ASSERT_NE(l_struct_courbe(&lu, b), 0);
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(lu.adrpts[k], poles[size_t(k)]) << c.nom;
    }
}

namespace {

// x and y of the point of a work plane (axes the rows of mat, origin o, in base coordinates)
// at (x, y) on it.
std::array<double, 2> dans_la_base(const double* mat, const double* o, double x, double y)
{
    return {o[0] + x * mat[0] + y * mat[3], o[1] + x * mat[1] + y * mat[4]};
}

// Green's integral, x dy - y dx over two, of a buffer entry as it runs: a segment's, or an arc's
// from its centre, ends and sweep.
double green_entree(const Entree& e)
{
    const double* s = e.v;
    const double* f = e.v + 3;
    if (e.type == 2)
        return (s[0] * f[1] - f[0] * s[1]) / 2;
    const double cx = e.v[6], cy = e.v[7], r = std::hypot(s[0] - cx, s[1] - cy);
    double da = std::atan2(f[1] - cy, f[0] - cx) - std::atan2(s[1] - cy, s[0] - cx);
    while (da <= 0)
        da += 2 * M_PI;
    const double g = (cx * (f[1] - s[1]) - cy * (f[0] - s[0]) + r * r * da) / 2;
    return e.trigo ? g : -g;
}

// Distance from p to a buffer entry: to the segment, or to the arc where p lies in its sector
// and to its nearer end elsewhere.
double vers_entree(const Entree& e, double px, double py)
{
    const double *s = e.v, *f = e.v + 3;
    if (e.type == 2)
        return vers_polyligne({{s[0], s[1]}, {f[0], f[1]}}, px, py);
    const double cx = e.v[6], cy = e.v[7], r = std::hypot(s[0] - cx, s[1] - cy);
    const double a0 = std::atan2(s[1] - cy, s[0] - cx);
    double da = std::atan2(f[1] - cy, f[0] - cx) - a0, dp = std::atan2(py - cy, px - cx) - a0;
    while (da <= 0)
        da += 2 * M_PI;
    while (dp < 0)
        dp += 2 * M_PI;
    if (dp <= da)
        return std::fabs(std::hypot(px - cx, py - cy) - r);
    return std::min(std::hypot(px - s[0], py - s[1]), std::hypot(px - f[0], py - f[1]));
}

}  // namespace

// An arc of a tilted plane loaded onto plane 0 is an arc of an ellipse there: it is cut as a
// curve is, within the tolerance both ways against the ellipse worked out here, its pieces run
// end to start around the chain that a segment of plane 0 closes, and the area is the one
// Green's theorem gives on the ellipse. Seen from the plane's back an arc stays an arc run the
// other way; a plane tilted within the tolerance keeps it an arc; a circle gives the whole
// ellipse.
TEST_F(TamChargement, AnArcOfATiltedPlaneIsCutAsItsEllipse)
{
    const double c = std::cos(0.7), s = std::sin(0.7), d = 1e-6;
    const double autour_x[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    // Turned about z, then tilted about the new x axis and turned again.
    const double g = std::cos(0.4), h = std::sin(0.4);
    const double oblique[9] = {g, h, 0, -h * c, g * c, s, h * s, -g * s, c};
    const double dos[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const double presque[9] = {1, 0, 0, 0, std::cos(d), std::sin(d), 0, -std::sin(d), std::cos(d)};
    struct Cas {
        const char* nom;
        const double* mat;
        int mode;
        double tol;
        bool inv, cercle;
        double a0, a1;  // the arc's angles on its own plane, counter-clockwise
        bool reste_arc;
    } cas[] = {
        {"tilted quarter, polyline", autour_x, 0, 0.01, false, false, 0, M_PI / 2, false},
        {"tilted, arcs", autour_x, 2, 0.01, false, false, -0.3, 2.5, false},
        {"tilted, reversed, fine polyline", autour_x, 1, 0.001, true, false, -0.3, 2.5, false},
        {"tilted, reversed, arcs", autour_x, 2, 0.005, true, false, 0.2, 1.9, false},
        // Its ends and the points at a third and two thirds all lie at one distance from the
        // projected centre.
        {"three quarters from the tilt axis", autour_x, 0, 0.01, false, false, -M_PI / 4, 5 * M_PI / 4, false},
        {"oblique plane, arcs", oblique, 2, 0.01, false, false, 1, 4, false},
        {"circle of a tilted plane", autour_x, 0, 0.01, false, true, 0, 2 * M_PI, false},
        {"circle of an oblique plane, arcs", oblique, 2, 0.005, false, true, 0, 2 * M_PI, false},
        {"plane seen from its back", dos, 0, 0.01, false, false, 0.5, 2, true},
        {"reversed, plane seen from its back", dos, 2, 0.01, true, false, 0.5, 2, true},
        {"plane tilted within the tolerance", presque, 0, 0.01, false, false, 0, 2, true},
    };
    const double o[3] = {10, -20, 5}, cx = 2, cy = 1, r = 5;
    for (const Cas& k : cas) {
        repart();
        const int plan = plan_incline(k.mat, o);
        // The projected ellipse, closed form: A + u cos t + v sin t.
        const auto A = dans_la_base(k.mat, o, cx, cy);
        const std::array<double, 2> u = {r * k.mat[0], r * k.mat[1]}, v = {r * k.mat[3], r * k.mat[4]};
        auto ellipse = [&](double t) -> std::array<double, 2> {
            return {A[0] + u[0] * std::cos(t) + v[0] * std::sin(t), A[1] + u[1] * std::cos(t) + v[1] * std::sin(t)};
        };
        auto croix = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
            return a[0] * b[1] - a[1] * b[0];
        };
        // Green's integral along the ellipse from a0 to a1, then along the closing chord.
        const auto P0 = ellipse(k.a0), P1 = ellipse(k.a1);
        double aire = (croix(A, v) * (std::sin(k.a1) - std::sin(k.a0)) +
                       croix(A, u) * (std::cos(k.a1) - std::cos(k.a0)) + croix(u, v) * (k.a1 - k.a0)) /
                      2;
        if (!k.cercle)
            aire += croix(P1, P0) / 2;
        if (k.inv)
            aire = -aire;
        std::vector<std::array<double, 2>> vraie;
        for (int i = 0; i <= 20000; i++)
            vraie.push_back(ellipse(k.a0 + (k.a1 - k.a0) * i / 20000));
        const std::vector<double> nv = {cx + r * std::cos(k.a0), cy + r * std::sin(k.a0), 0,
                                        cx + r * std::cos(k.a1), cy + r * std::sin(k.a1), 0,
                                        cx, cy, 0};
        const int e = cree(k.cercle ? 6 : 3, nv, k.inv, plan);
        int premier = e;
        if (!k.cercle) {
            // Plane 0 is the base: the segment closes the chain from the arc's running end.
            const auto& a = k.inv ? P0 : P1;
            const auto& b = k.inv ? P1 : P0;
            const int f = cree(2, {a[0], a[1], 0, b[0], b[1], 0});
            chaine({e, f}, true);
        } else {
            chaine({e}, true);
            premier = e;
        }
        const std::vector<double> avant = stored(e);
        raz_tam();
        int fin = ajoute_tam(), ouvert = -1;
        ASSERT_EQ(fin, 0);
        ASSERT_EQ(projete_profil_ds_tam(k.mode, 0, k.tol, 0, 0, premier, MAXELT_gen, 0, 0, 4, 9, &ouvert, &fin), 0)
            << k.nom;
        EXPECT_EQ(ouvert, 0) << k.nom;
        const int nb_arc = k.cercle ? fin : fin - 1;  // the closing segment comes last
        if (k.reste_arc) {
            EXPECT_EQ(nb_arc, 1) << k.nom;
        } else {
            EXPECT_GE(nb_arc, 2) << k.nom;
        }
        std::vector<std::array<double, 2>> trace;
        std::vector<Entree> pieces;
        double pire = 0, surface = 0;
        for (int i = 0; i < fin; i++) {
            const Entree x = lit(i), y = lit((i + 1) % fin);
            EXPECT_EQ(l_plantam(i), 0) << k.nom;
            if (i < nb_arc) {
                EXPECT_EQ(x.type, k.reste_arc || k.mode == 2 ? 3 : 2) << k.nom << " entry " << i;
            }
            const auto p = le_long(x, 16), n = le_long(y, 16);
            EXPECT_NEAR(std::hypot(p.back()[0] - n.front()[0], p.back()[1] - n.front()[1]), 0, 1e-9)
                << k.nom << " entry " << i;
            surface += green_entree(x);
            if (i >= nb_arc)
                continue;
            pieces.push_back(x);
            const auto fin_de = le_long(x, 64);
            trace.insert(trace.end(), fin_de.begin(), fin_de.end());
            for (const auto& q : fin_de)
                pire = std::max(pire, vers_polyligne(vraie, q[0], q[1]));
        }
        EXPECT_LE(pire, k.tol) << k.nom;
        // Each point of the ellipse against the pieces themselves.
        double manque = 0;
        for (const auto& q : vraie) {
            double m = 1e300;
            for (const Entree& x : pieces)
                m = std::min(m, vers_entree(x, q[0], q[1]));
            manque = std::max(manque, m);
        }
        EXPECT_LE(manque, k.tol) << k.nom;
        // From the arc's running start to its running end.
        const auto& debut = k.inv ? P1 : P0;
        const auto& bout = k.inv ? P0 : P1;
        EXPECT_NEAR(std::hypot(trace.front()[0] - debut[0], trace.front()[1] - debut[1]), 0, 1e-9) << k.nom;
        EXPECT_NEAR(std::hypot(trace.back()[0] - bout[0], trace.back()[1] - bout[1]), 0, 1e-9) << k.nom;
        // Pieces within tol of the ellipse change the area by at most tol times its length.
        const double longueur = r * (k.a1 - k.a0);
        EXPECT_NEAR(surface, aire, k.tol * longueur) << k.nom << " area " << surface << " against " << aire;
        double s_tam = 0;
        EXPECT_EQ(surface_tam(0, fin - 1, &s_tam), 0) << k.nom;
        EXPECT_NEAR(s_tam, -surface, 1e-9) << k.nom;  // the table's sign: clockwise positive
        std::printf("%s: %d entries, deviation %.6f and %.6f (tolerance %g), area %.6f against %.6f (table %.6f)\n",
                    k.nom, fin, pire, manque, k.tol, surface, aire, s_tam);
        // The stored element is left as it was.
        EXPECT_EQ(stored(e), avant) << k.nom;
        EXPECT_EQ(l_type(e), k.cercle ? 6 : 3) << k.nom;
        EXPECT_EQ(l_sinv(e) != 0, k.inv) << k.nom;
    }
}
