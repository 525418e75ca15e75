// Sections of blocks on a real database, recorded into database 2 and read back: a table of cut
// walls (through the middle, through an opening, two openings, through corners, a corner cut, a
// hidden outline edge) against the pieces the test builds from the walls' own geometry; random
// walls and planes against the convex section the test computes; the chaining of the cut into
// hatched outlines.
#include "lw_mur.h"

#include "lw_rnd.h"
#include "lw_tab.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace lwtest {

// Hatching names of the tests' materials, by material number.
std::map<int, std::string>& hachures_materiaux()
{
    static std::map<int, std::string> m;
    return m;
}

} // namespace lwtest

extern "C" int __real__Z24indique_hachure_materiauiPc(int no_m, char* nom);
// indique_hachure_materiau(int, char*), by its linker name: the tests' materials first.
extern "C" int __wrap__Z24indique_hachure_materiauiPc(int no_m, char* nom)
{
    const auto i = lwtest::hachures_materiaux().find(no_m);
    if (i == lwtest::hachures_materiaux().end())
        return __real__Z24indique_hachure_materiauiPc(no_m, nom);
    std::strcpy(nom, i->second.c_str());
    return 1;
}

namespace {

using namespace lwtest::geo;

constexpr int MATERIAU = 7;

struct Seg2 {
    double x0, y0, x1, y1;
};

struct Hachure {
    std::vector<V3> contour;
    int type;
    double pas, angle;
};

// The section as database 2 holds it.
struct Releve {
    std::vector<Seg2> segments;
    std::vector<Hachure> hachures;
};

double aire_2d(const std::vector<V3>& c)
{
    double a = 0;
    for (size_t k = 0; k + 1 < c.size(); k++)
        a += c[k][0] * c[k + 1][1] - c[k + 1][0] * c[k][1];
    return std::fabs(a) / 2;
}

class BlockSections : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        coef_bdd_uni_gen[0] = 1;
        ASSERT_EQ(ouvre_bdd_annexe(2), 0);
        ASSERT_EQ(passerelle_bdd(2), 2);
        tolc_bdd_uni_gen[2] = tolC;
        premier_releve_ = dernier_elt() + 1;
        passerelle_bdd(0);
        fenetre_des_blocs();
        ftracer = ptracer = 1;
        bstate[BS_COUPE_VERS_DESSIN] = 1;
        lwtest::hachures_materiaux()[MATERIAU] = "BRIQUE";
        composites_ = {composite("BRIQUE", 0, 25, 45), composite("BETON", 1, 0, 0)};
        tab_comp = composites_.data();
        nb_comp = int(composites_.size());
    }
    void TearDown() override
    {
        tab_comp = nullptr;
        nb_comp = 0;
        ftracer = ptracer = 0;
        lwtest::hachures_materiaux().clear();
        desalloue_ouvertures();
        passerelle_bdd(0);
        WorkDir::TearDown();
    }
    static lw_composite composite(const char* nom, int typ, double pas, double ang)
    {
        lw_composite c{};
        std::strncpy(c.nom, nom, sizeof c.nom - 1);
        c.col = 3, c.tra = 100, c.typ = typ, c.pas = pas, c.ang = ang;
        return c;
    }
    // A block of the wall's corners with the given box edges hidden, and its openings.
    static int mur(const Coins& b, const std::vector<Coins>& trous, const std::vector<int>& cachees = {})
    {
        const int n = element(200, b);
        EXPECT_GE(n, 0);
        e_ngda(MATERIAU, n);
        if (!cachees.empty()) {
            int nba = 0;
            int16_t* extra = nullptr;
            unsigned char* bits = nullptr;
            lit_adrs_aretes_bits_matiere_bloc(&nba, &extra, &bits, n);
            for (int e : cachees)
                bits[e] = 0;
        }
        for (const Coins& t : trous)
            ouverture_de(n, t);
        creation_liste_ouvertures();
        return n;
    }
    // An opening of block n placed on its face 0, as the opening command records it.
    static int ouverture_de(int n, const Coins& t)
    {
        const int o = element(201, t);
        EXPECT_GE(o, 0);
        EXPECT_TRUE(cre_his(o) && all_tri_his(1, o) && all_mod_his(1, o));
        int cote = 0, m0 = -1;
        for (int s = 1; s <= 3 && m0 < 0; s++)
            for (int m = 0; m < 15 && m0 < 0; m++) {
                int a = 0, p = 0, f = -1;
                if (decode_modf_ouverture(s - 1, n, m, &a, &p, &f) && f == 0)
                    cote = s, m0 = m;
            }
        EXPECT_GE(m0, 0) << "no pick gives face 0";
        e_mod_his(0, 10 * cote, o);
        TRIPLET tr;
        init_triplet(&tr);
        tr.p0 = n;
        tr.m0 = m0;
        e_tri_his(0, tr, o);
        return o;
    }
    Releve releve() const
    {
        Releve r;
        passerelle_bdd(2);
        for (int n = premier_releve_; n <= dernier_elt(); n++) {
            if (!valid_elt(n))
                continue;
            if (l_type(n) == 2) {
                double p[6] = {};
                int32_t nb = 2;
                l_tabfca(3, &nb, p, n);
                r.segments.push_back({p[0], p[1], p[3], p[4]});
            } else if (l_type(n) == 41) {
                int32_t nb = 0;
                double* c = nullptr;
                l_adrelt(3, &nb, &c, n);
                Hachure h{{}, l_hac_type(n), l_hac_pas(n), l_hac_angle(n)};
                for (int k = 0; k < nb; k++)
                    h.contour.push_back(pt(c, k));
                r.hachures.push_back(h);
            }
        }
        passerelle_bdd(0);
        return r;
    }
    std::vector<lw_composite> composites_;
    int premier_releve_ = 0;
};

bool meme_segment(const Seg2& a, const Seg2& b, double tol)
{
    auto eq = [tol](double x0, double y0, double x1, double y1) {
        return std::fabs(x0 - x1) < tol && std::fabs(y0 - y1) < tol;
    };
    return (eq(a.x0, a.y0, b.x0, b.y0) && eq(a.x1, a.y1, b.x1, b.y1)) ||
           (eq(a.x0, a.y0, b.x1, b.y1) && eq(a.x1, a.y1, b.x0, b.y0));
}

// The distinct segments of non-zero length.
std::vector<Seg2> distincts(const std::vector<Seg2>& s)
{
    std::vector<Seg2> r;
    for (const Seg2& a : s) {
        if (std::hypot(a.x1 - a.x0, a.y1 - a.y0) < 10 * tolC)
            continue;
        if (std::none_of(r.begin(), r.end(), [&](const Seg2& b) { return meme_segment(a, b, 10 * tolC); }))
            r.push_back(a);
    }
    return r;
}

struct Cas {
    const char* quoi;
    std::vector<std::array<double, 4>> trous; // x0, x1, z0, z1
    std::vector<int> cachees;                 // hidden box edges
    V3 origine, normale;
    // What the test expects, in the wall's frame (x along it, y across): segments drawn,
    // segments in all (drawn and not), hatched outlines and their area.
    std::vector<Seg2> attendus;
    size_t pieces_tracees;
    size_t hachures;
    double aire;
};

} // namespace

// Each cut of the table: the recorded segments are those the wall's geometry gives, every
// hatched outline is closed, and their areas add up to the cut faces'.
TEST_F(BlockSections, CutWallsOfTheTable)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    const double L = 4000, t = 200, h = 2500;
    const V3 up{0, 0, 1};
    // The plane through corners 3, 1 and 6.
    const V3 n136 = [&] {
        const V3 n = cross(V3{L, t, 0}, V3{L, 0, h});
        return mul(n, 1 / len(n));
    }();
    // The plane cutting corner 6 at 100 along each of its edges.
    const V3 n6 = [&] {
        const V3 a{L - 100, 0, h}, b{L, 100, h}, c{L, 0, h - 100};
        const V3 n = cross(sub(b, a), sub(c, a));
        return mul(n, 1 / len(n));
    }();
    const Cas table[] = {
        {"box through its middle", {}, {}, {0, 0, 1250}, up,
         {{0, 0, L, 0}, {0, t, L, t}, {0, 0, 0, t}, {L, 0, L, t}}, 4, 1, L * t},
        {"through an opening", {{1500, 2500, 900, 2100}}, {}, {0, 0, 1500}, up,
         {{0, 0, 1500, 0}, {2500, 0, L, 0}, {0, t, 1500, t}, {2500, t, L, t}, {0, 0, 0, t}, {L, 0, L, t},
          {1500, 0, 1500, t}, {2500, 0, 2500, t}},
         8, 2, (L - 1000) * t},
        {"two openings", {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}}, {}, {0, 0, 1500}, up,
         {{0, 0, 500, 0}, {1400, 0, 2200, 0}, {3400, 0, L, 0}, {0, t, 500, t}, {1400, t, 2200, t},
          {3400, t, L, t}, {0, 0, 0, t}, {L, 0, L, t}, {500, 0, 500, t}, {1400, 0, 1400, t},
          {2200, 0, 2200, t}, {3400, 0, 3400, t}},
         12, 3, (L - 900 - 1200) * t},
        {"below a raised opening", {{2200, 3400, 900, 2000}}, {}, {0, 0, 500}, up,
         {{0, 0, L, 0}, {0, t, L, t}, {0, 0, 0, t}, {L, 0, L, t}}, 4, 1, L * t},
        {"hidden front edge", {}, {0}, {0, 0, 1250}, up, {{0, t, L, t}, {0, 0, 0, t}, {L, 0, L, t}}, 3, 1, L * t},
        {"plane through corners 3, 1 and 6", {}, {}, {0, 0, 0}, n136, {{0, 0, L, t}, {L, t, L, 0}, {L, 0, 0, 0}},
         0, 0, 0.5 * L * t},
        {"corner cut", {}, {}, {L - 100, 0, h}, n6, {{L - 100, 0, L, 100}, {L, 100, L, 0}, {L, 0, L - 100, 0}}, 3, 1,
         0.5 * 100 * 100},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.quoi);
        premier_releve_ = [] {
            passerelle_bdd(2);
            const int d = dernier_elt() + 1;
            passerelle_bdd(0);
            return d;
        }();
        std::vector<Coins> trous;
        for (const auto& o : c.trous)
            trous.push_back(m.ouverture(o[0], o[1], o[2], o[3]));
        const int n = mur(m.coins(), trous, c.cachees);
        V3 o = c.origine, nn = c.normale;
        ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, o.data(), nn.data(), 0), 0);
        const Releve r = releve();
        // Seen from above: the recorded 2D segments are the wall's x and y.
        const std::vector<Seg2> d = distincts(r.segments);
        EXPECT_EQ(d.size(), c.attendus.size());
        for (const Seg2& a : c.attendus)
            EXPECT_TRUE(std::any_of(d.begin(), d.end(), [&](const Seg2& b) { return meme_segment(a, b, 10 * tolC); }))
                << a.x0 << "," << a.y0 << " - " << a.x1 << "," << a.y1;
        if (c.pieces_tracees) {
            EXPECT_EQ(r.segments.size(), c.pieces_tracees);
        }
        double aire = 0;
        size_t pleines = 0;
        for (const Hachure& hc : r.hachures) {
            // A chain of the zero-length pieces at a corner closes on itself with no area.
            ASSERT_GE(hc.contour.size(), 3u);
            EXPECT_LT(len(sub(hc.contour.front(), hc.contour.back())), tolC);
            EXPECT_EQ(hc.type, 0);
            EXPECT_DOUBLE_EQ(hc.pas, 25);
            EXPECT_DOUBLE_EQ(hc.angle, 45);
            const double a = aire_2d(hc.contour);
            aire += a;
            pleines += a > tolC;
        }
        if (c.hachures) {
            EXPECT_EQ(pleines, c.hachures);
            EXPECT_NEAR(aire, c.aire, 1e-6 * c.aire);
        }
        // Next case on a fresh piece: the elements of this one stay out of its openings.
        for (int k = dernier_elt(); k > 0; k--)
            if (valid_elt(k) && (l_type(k) == 200 || l_type(k) == 201))
                sup_bdd_elt(k);
        creation_liste_ouvertures();
    }
}

// Random walls cut by random planes through them: the recorded cut lines are the sides of the
// convex section the test computes from the box edges, and the hatching covers it.
TEST_F(BlockSections, RandomCutsAreTheConvexSectionOfTheBox)
{
    std::mt19937 g(2312);
    std::uniform_real_distribution<double> u(0, 1);
    int faits = 0;
    for (int tour = 0; tour < 60; tour++) {
        SCOPED_TRACE(tour);
        const Mur m{1000 + 4000 * u(g), 100 + 300 * u(g), 100 + 300 * u(g), 2000 + 1000 * u(g), 2000 + 1000 * u(g),
                    6.3 * u(g), {2000 * u(g) - 1000, 2000 * u(g) - 1000, 0}};
        const Coins c = m.coins();
        V3 o = m.monde(m.L * (0.2 + 0.6 * u(g)), 0.5 * m.ep(m.L / 2), 800 + 800 * u(g));
        // Planes far from vertical, so that the section seen from above has an area.
        V3 nn{u(g) - 0.5, u(g) - 0.5, 1};
        nn = mul(nn, 1 / len(nn));
        static const int A[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                                     {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
        std::vector<V3> x;
        for (const auto& a : A) {
            const V3 p = pt(c.data(), a[0]), q = pt(c.data(), a[1]);
            const double d1 = dot(sub(p, o), nn), d2 = dot(sub(q, o), nn);
            if (d1 * d2 < 0)
                x.push_back(add(p, mul(sub(q, p), d1 / (d1 - d2))));
        }
        // The convex hull seen from above (gift wrapping), its sides the expected cut lines.
        std::sort(x.begin(), x.end());
        std::vector<V3> h;
        for (int pass = 0; pass < 2; pass++) {
            const size_t base = h.size();
            for (size_t i = 0; i < x.size(); i++) {
                const V3& p = pass ? x[x.size() - 1 - i] : x[i];
                while (h.size() >= base + 2 &&
                       cross(sub(h[h.size() - 1], h[h.size() - 2]), sub(p, h[h.size() - 2]))[2] <= 0)
                    h.pop_back();
                h.push_back(p);
            }
            h.pop_back();
        }
        ASSERT_GE(h.size(), 3u);
        premier_releve_ = [] {
            passerelle_bdd(2);
            const int d = dernier_elt() + 1;
            passerelle_bdd(0);
            return d;
        }();
        const int n = mur(c, {});
        ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, o.data(), nn.data(), 0), 0);
        const Releve r = releve();
        const std::vector<Seg2> d = distincts(r.segments);
        ASSERT_EQ(d.size(), h.size());
        for (size_t k = 0; k < h.size(); k++) {
            const V3 &a = h[k], &b = h[(k + 1) % h.size()];
            EXPECT_TRUE(std::any_of(d.begin(), d.end(),
                                    [&](const Seg2& s) { return meme_segment({a[0], a[1], b[0], b[1]}, s, 1e-6); }));
        }
        h.push_back(h.front());
        ASSERT_EQ(r.hachures.size(), 1u);
        EXPECT_NEAR(aire_2d(r.hachures[0].contour), aire_2d(h), 1e-9 * aire_2d(h));
        sup_bdd_elt(n);
        faits++;
    }
    EXPECT_EQ(faits, 60);
}

// An opening that the window's filter hides does not break the cut lines; an opening of another
// block is not this block's.
TEST_F(BlockSections, HiddenAndOtherBlocksOpeningsAreNotCut)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    const int n = mur(m.coins(), {m.ouverture(1500, 2500, 900, 2100)});
    const int autre = mur(Mur{3000, 200, 200, 2500, 2500, 0, {0, 5000, 0}}.coins(), {});
    // The opening put on a layer window 1 does not show.
    int o = -1;
    for (int k = 0; k < nbt_ouvertures; k++)
        o = tab_ouvertures[k].ind;
    ASSERT_GT(o, 0);
    e_couche(7, o);
    char garde = cv[1][7];
    cv[1][7] = '0';
    V3 p{0, 0, 1500}, nn{0, 0, 1};
    ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, p.data(), nn.data(), 0), 0);
    Releve r = releve();
    EXPECT_EQ(r.segments.size(), 4u);
    ASSERT_EQ(r.hachures.size(), 1u);
    EXPECT_NEAR(aire_2d(r.hachures[0].contour), 4000 * 200, 1e-6);
    cv[1][7] = garde;
    // Shown again, but given to the other block: still not this block's.
    TRIPLET tr;
    l_tri_his(0, &tr, o);
    tr.p0 = autre;
    e_tri_his(0, tr, o);
    creation_liste_ouvertures();
    premier_releve_ = [] {
        passerelle_bdd(2);
        const int d = dernier_elt() + 1;
        passerelle_bdd(0);
        return d;
    }();
    ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, p.data(), nn.data(), 0), 0);
    r = releve();
    EXPECT_EQ(r.segments.size(), 4u);
}
