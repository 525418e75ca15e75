// Frames along guide curves read from a real element database, and swept pipes fitted along
// them: a circle carried along a line and an arc stays at its radius from the guide.
#include "su_fit.h"

#include "ba_cal.h"
#include "bd_loc.h"

namespace {

using sufit::Entrees;
using sufit::Resultat;

class Balayage : public sufit::Base {
protected:
    std::mt19937 rng_{1730};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
};

// The frames of the guides `guides` (mode 20), freed with the entries.
struct Cadres {
    Entrees e;
    Cadres() { e.rat = 1; }
    double **mat = nullptr, **tgt = nullptr;
    int* bit = nullptr;
    int nbiso = 0;
    int lit(const std::vector<int>& guides, int tgtefor)
    {
        if (int c = e.cree_adresses())
            return c;
        e.deb1 = guides;
        e.deb[1] = e.deb1.data();
        e.cpt[1] = (int)guides.size();
        if (int c = alloue_entrees_surface(1, 20, 0, 0, 0, 0.01, 0, 0, e.cpt, e.deb, 0, 0, 0, nullptr, nullptr, 0,
                                           e.nbe, e.nbc, e.nbp, e.ent, e.lon))
            return c;
        return alloue_matrices_frenet(1, 20, 0, tgtefor, &mat, &tgt, &bit, &nbiso, e.cpt, e.nbe, e.nbc, e.nbp, e.ent,
                                      e.lon);
    }
    ~Cadres() { desalloue_matrices_frenet(mat, tgt, bit, nbiso); }
};

void egal9(const double* a, const double* b, double tol)
{
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(a[k], b[k], tol) << k;
}

TEST_F(Balayage, StraightIsosBeforeAnArcTakeItsStartingFrame)
{
    const double a[3] = {-10, 0, 0}, o[3] = {0, 0, 0};
    const int g = chaine({seg(a, o), arc(0, 5, 0, 5, -M_PI / 2, 0)});
    Cadres c;
    ASSERT_EQ(c.lit({g}, 0), 0);
    ASSERT_EQ(c.nbiso, 3);
    // The arc starts along +x, turning towards its centre at +y, about +z.
    const double debut[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    egal9(c.mat[0], debut, 1e-9);
    egal9(c.mat[1], debut, 1e-9);
    const double fin[9] = {-1, 0, 0, 0, 0, 1, 0, 1, 0};
    egal9(c.mat[2], fin, 1e-9);
    // Origins at the guide's points; the tangent frames are copies.
    EXPECT_NEAR(c.mat[0][9], -10, 1e-12);
    EXPECT_NEAR(c.mat[2][9], 5, 1e-9);
    EXPECT_NEAR(c.mat[2][10], 5, 1e-9);
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(c.tgt[i][k], c.mat[i][k]);
}

TEST_F(Balayage, AFlippingBinormalIsTurnedBack)
{
    // An S: a counter-clockwise arc, then one run backwards (clockwise).
    const int g = chaine({arc(0, 5, 0, 5, -M_PI / 2, 0), -arc(10, 5, 0, 5, M_PI / 2, M_PI)});
    Cadres c;
    ASSERT_EQ(c.lit({g}, 0), 0);
    ASSERT_EQ(c.nbiso, 3);
    for (int i = 1; i < 3; i++) {
        const double d = c.mat[i][3] * c.mat[i - 1][3] + c.mat[i][4] * c.mat[i - 1][4] + c.mat[i][5] * c.mat[i - 1][5];
        EXPECT_GT(d, 0.99) << i;
    }
    // The frame stays right-handed: normal x binormal = tangent.
    for (int i = 0; i < 3; i++) {
        const double* m = c.mat[i];
        EXPECT_NEAR(m[1] * m[5] - m[2] * m[4], m[6], 1e-9);
        EXPECT_NEAR(m[2] * m[3] - m[0] * m[5], m[7], 1e-9);
        EXPECT_NEAR(m[0] * m[4] - m[1] * m[3], m[8], 1e-9);
    }
}

TEST_F(Balayage, ImposedTangentsFollowTheChosenIsos)
{
    // Two guide curves, each one curve element of two cubic spans.
    auto deux_travees = [&](double x0) {
        std::vector<double> p;
        for (int i = 0; i < 5; i++)
            p.insert(p.end(), {x0 + i, 0.3 * i * i, 0.1 * i});
        return chaine({courbe(3, p, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1})});
    };
    const int g0 = deux_travees(0), g1 = deux_travees(4);
    struct Cas {
        int tgtefor;
        std::vector<int> bits;
    };
    for (const Cas& k : std::vector<Cas>{{1, {1, 1, 1, 1, 1}}, {0, {1, 0, 1, 0, 1}}, {2, {1, 0, 1, 0, 1}},
                                         {3, {1, 0, 1, 0, 1}}, {4, {1, 0, 0, 0, 0}}}) {
        Cadres c;
        ASSERT_EQ(c.lit({g0, g1}, k.tgtefor), 0);
        ASSERT_EQ(c.nbiso, 5);
        EXPECT_EQ(std::vector<int>(c.bit, c.bit + 5), k.bits) << k.tgtefor;
    }
}

double distance_guide(const double* p)
{
    // Line x in [-10, 0] on the x axis, then the quarter arc about (0, 5) to (5, 5).
    const double dl = p[0] <= 0 ? std::hypot(p[1], p[2]) : std::hypot(std::hypot(p[0], p[1]), p[2]);
    double da = 1e300;
    const double ang = std::atan2(p[1] - 5, p[0]);
    if (ang >= -M_PI / 2 - 1e-9 && ang <= 1e-9)
        da = std::hypot(std::hypot(p[0], p[1] - 5) - 5, p[2]);
    return std::min(dl, da);
}

TEST_F(Balayage, PipeAlongALineAndAnArcKeepsItsRadius)
{
    const double a[3] = {-10, 0, 0}, o[3] = {0, 0, 0}, rayon = 1.0;
    // The frames' own tangents at every iso (5), or at the ends of the guide's elements with the
    // stretches between them computed (6); frames kept, made vertical or tangent-led, which on a
    // guide in x-y all leave them as they are.
    struct Cas {
        int tmode, possurf, tgtsurf;
    };
    for (const Cas& k : std::vector<Cas>{{5, 0, 0}, {6, 0, 0}, {5, 1, 1}, {5, 2, 0}, {6, 0, 2}}) {
        const int g = chaine({seg(a, o), arc(0, 5, 0, 5, -M_PI / 2, 0)});
        const int s0 = chaine({cercle(0, 0, 0, rayon)}), s1 = chaine({cercle(0, 0, 0, rayon)});
        Resultat res;
        ASSERT_EQ(sufit::tuyau(1, {g}, {s0, s1}, 3, k.tmode, res, k.possurf, k.tgtsurf), 0) << k.tmode;
        ASSERT_EQ(res.nb_u * res.nb_v, 1);
        EXPECT_EQ(res.type, 113);
        double pire = 0;
        for (int n = 0; n < 400; n++) {
            double p[3];
            sufit::point(res, 0, 0, r(0, 1), r(0, 1), p);
            pire = std::max(pire, std::fabs(distance_guide(p) - rayon));
        }
        EXPECT_LT(pire, 1e-9) << k.tmode << " " << k.possurf << " " << k.tgtsurf;
        // The ends are the circles about the guide's ends, across it.
        for (double u : {0.0, 0.3, 0.8}) {
            double p[3], q[3];
            sufit::point(res, 0, 0, u, 0, p);
            sufit::point(res, 0, 0, u, 1, q);
            EXPECT_NEAR(p[0], -10, 1e-9);
            EXPECT_NEAR(std::hypot(p[1], p[2]), rayon, 1e-9);
            EXPECT_NEAR(q[1], 5, 1e-9);
            EXPECT_NEAR(std::hypot(q[0] - 5, q[2]), rayon, 1e-9);
        }
    }
}

TEST_F(Balayage, SectionsPlacedByTheirOwnPlaneAlongAStraightGuide)
{
    // A guide up z in two legs, the isos between the sections blended by guide length; the
    // circles' plane (x-y) places them across it: a cylinder.
    const double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 4}, p2[3] = {0, 0, 10}, rayon = 1.5;
    for (int cas : {2, 4}) {
        const int g = chaine({seg(p0, p1), seg(p1, p2)});
        const int s0 = chaine({cercle(0, 0, 0, rayon)}), s1 = chaine({cercle(0, 0, 0, rayon)});
        Resultat res;
        ASSERT_EQ(sufit::tuyau(1, {g}, {s0, s1}, cas, 5, res), 0) << cas;
        for (int n = 0; n < 200; n++) {
            double p[3];
            sufit::point(res, 0, 0, r(0, 1), r(0, 1), p);
            EXPECT_NEAR(std::hypot(p[0], p[1]), rayon, 1e-9) << cas;
            EXPECT_GE(p[2], -1e-9);
            EXPECT_LE(p[2], 10 + 1e-9);
        }
        for (double v : {0.0, 1.0}) {
            double p[3];
            sufit::point(res, 0, 0, 0.3, v, p);
            EXPECT_NEAR(p[2], 10 * v, 1e-9);
        }
    }
}

TEST_F(Balayage, APipeShortOfMemoryAtAnyStepGivesBackAllItTook)
{
    const double a[3] = {-10, 0, 0}, o[3] = {0, 0, 0};
    const int g = chaine({seg(a, o), arc(0, 5, 0, 5, -M_PI / 2, 0)});
    const int s0 = chaine({cercle(0, 0, 0, 1)}), s1 = chaine({cercle(0, 0, 0, 1)});
    Resultat ref;
    ASSERT_EQ(sufit::tuyau(1, {g}, {s0, s1}, 3, 5, ref), 0);
    double pr[3];
    sufit::point(ref, 0, 0, 0.4, 0.7, pr);
    // Budgets a few allocations apart, up to one that is enough.
    int echecs = 0;
    bool fini = false;
    for (unsigned budget = 0; budget < 512 * 1024 && !fini; budget += 40) {
        int code = 0;
        bool juste = false;
        std::vector<uintptr_t> avant, apres;
        {
            bdtest::Exhaust dry(budget);
            avant = bdtest::whole_allocator();
            {
                Resultat res;
                code = sufit::tuyau(1, {g}, {s0, s1}, 3, 5, res);
                if (code == 0) {
                    double p[3];
                    sufit::point(res, 0, 0, 0.4, 0.7, p);
                    juste = p[0] == pr[0] && p[1] == pr[1] && p[2] == pr[2];
                }
            }
            apres = bdtest::whole_allocator();
        }
        EXPECT_EQ(apres, avant) << budget << " code " << code;
        if (code == 0) {
            EXPECT_TRUE(juste);
            fini = true;
        } else
            echecs++;
    }
    EXPECT_TRUE(fini);
    EXPECT_GT(echecs, 10);
}

}  // namespace
