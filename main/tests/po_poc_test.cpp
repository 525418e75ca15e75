// Pockets: the tool paths against an independent computation of the pocket (closed-form
// distances to its walls and islands, a raster of the pocket less the discs the tool sweeps,
// Clipper's offsets as the reference passes).
#include <gtest/gtest.h>

#include "po_ref.h"
#include "po_test.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double tol = 1e-6;

struct Mur {
    int type;
    double g[5];
};

double distance_mur(const Mur& m, const double* p) { return potest::distance_elt(m.type, m.g, p); }

struct Chemin {
    std::vector<elt_trav> elts;
};

class Pocket : public potest::Stores {
  protected:
    Pocket() : Stores(16000000, 40000, 6000) {}

    void entete(int kind) { ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0); }
    void ligne(double x1, double y1, double x2, double y2)
    {
        ecriture_poche_elt(2, x1, y1, 0, x2, y2, 0, 0);
        murs_.push_back({2, {x1, y1, 0, x2, y2}});
        courant_.push_back({2, {x1, y1, 0, x2, y2}});
    }
    void arc(double cx, double cy, double r, double a1, double a2)
    {
        ecriture_poche_elt(3, cx, cy, r, a1, a2, 0, 0);
        murs_.push_back({3, {cx, cy, r, a1, a2}});
        courant_.push_back({3, {cx, cy, r, a1, a2}});
    }
    void fin_contour()
    {
        potest::Points p;
        for (const Mur& w : courant_) {
            elt_trav e{};
            e.type = w.type;
            std::copy(w.g, w.g + 5, e.g);
            potest::aplatit(e, 1e-4, p);
        }
        polygones_.push_back(p);
        courant_.clear();
    }
    void rectangle(int kind, double x0, double y0, double w, double h)
    {
        entete(kind);
        ligne(x0, y0, x0 + w, y0);
        ligne(x0 + w, y0, x0 + w, y0 + h);
        ligne(x0 + w, y0 + h, x0, y0 + h);
        ligne(x0, y0 + h, x0, y0);
        fin_contour();
    }
    void disque(int kind, double cx, double cy, double r)
    {
        entete(kind);
        arc(cx, cy, r, 0, pi);
        arc(cx, cy, r, pi, 2 * pi);
        fin_contour();
    }

    // The paths of the last run, each element in travel order. Every path ends (a link 0)
    // before it has visited more records than the store holds: none runs in a cycle.
    std::vector<Chemin> chemins(int out) const
    {
        std::vector<Chemin> v;
        for (int rec = out, n = 0; rec >= 1 && n < 1000; n++) {
            elt_trav r;
            if (lect_seque(rec, &r) != 0) {
                ADD_FAILURE() << "path record " << rec << " missing";
                break;
            }
            Chemin c;
            int i = r.type;
            for (int k = 0; i >= 1 && k <= MAXTRA_gen; k++) {
                elt_trav e;
                if (lect_seque(i, &e) != 0) {
                    ADD_FAILURE() << "a link to record " << i << " that is not there";
                    break;
                }
                c.elts.push_back(e);
                i = std::abs(e.lien);
            }
            EXPECT_EQ(i, 0) << "path " << v.size() << " does not end";
            v.push_back(c);
            rec = r.lien;
        }
        return v;
    }

    // Largest gap between the end of an element and the start of the next along each path.
    static double ecart_continuite(const std::vector<Chemin>& cs)
    {
        double pire = 0;
        for (const Chemin& c : cs) {
            bool a = false;
            std::array<double, 2> prec{};
            for (const elt_trav& e : c.elts) {
                const auto d = potest::point_sur(e, 0.0), f = potest::point_sur(e, 1.0);
                if (a)
                    pire = std::max(pire, std::hypot(d[0] - prec[0], d[1] - prec[1]));
                prec = e.type == 1 ? d : f;
                a = true;
            }
        }
        return pire;
    }

    // The smallest distance from a sampled tool centre to the walls and islands.
    double marge(const std::vector<Chemin>& cs) const
    {
        double m = 1e300;
        for (const Chemin& c : cs)
            for (const elt_trav& e : c.elts) {
                const int n = std::max(2, int(potest::longueur(e) / 0.05));
                for (int k = 0; k <= n; k++) {
                    const auto p = potest::point_sur(e, double(k) / n);
                    for (const Mur& w : murs_)
                        m = std::min(m, distance_mur(w, p.data()));
                }
            }
        return m;
    }

    // Even-odd test on the walls and islands, flattened finely.
    bool dans_poche(double x, double y) const
    {
        bool in = false;
        for (const potest::Points& p : polygones_) {
            for (std::size_t a = 0, b = p.size() - 1; a < p.size(); b = a++)
                if ((p[a][1] > y) != (p[b][1] > y) &&
                    x < (p[b][0] - p[a][0]) * (y - p[a][1]) / (p[b][1] - p[a][1]) + p[a][0]) {
                    in = !in;
                }
        }
        return in;
    }

    // The area of the pocket that no disc of radius rt about a sampled tool centre reaches, on
    // a raster of cells of side h over the box [x0, x1] x [y0, y1].
    double non_balaye(const std::vector<Chemin>& cs, double rt, double h, double x0, double y0, double x1,
                      double y1) const
    {
        const int nx = int((x1 - x0) / h), ny = int((y1 - y0) / h);
        std::vector<char> touche(std::size_t(nx) * ny, 0);
        for (const Chemin& c : cs)
            for (const elt_trav& e : c.elts) {
                const int n = std::max(2, int(potest::longueur(e) / (h / 2)));
                for (int k = 0; k <= n; k++) {
                    const auto p = potest::point_sur(e, double(k) / n);
                    const int i0 = std::max(0, int((p[0] - rt - x0) / h)), i1 = std::min(nx - 1, int((p[0] + rt - x0) / h));
                    const int j0 = std::max(0, int((p[1] - rt - y0) / h)), j1 = std::min(ny - 1, int((p[1] + rt - y0) / h));
                    for (int i = i0; i <= i1; i++)
                        for (int j = j0; j <= j1; j++) {
                            const double cx = x0 + (i + 0.5) * h, cy = y0 + (j + 0.5) * h;
                            if (std::hypot(cx - p[0], cy - p[1]) <= rt)
                                touche[std::size_t(j) * nx + i] = 1;
                        }
                }
            }
        double reste = 0;
        for (int i = 0; i < nx; i++)
            for (int j = 0; j < ny; j++)
                if (!touche[std::size_t(j) * nx + i] && dans_poche(x0 + (i + 0.5) * h, y0 + (j + 0.5) * h))
                    reste += h * h;
        return reste;
    }

    // The largest length of a traced element that runs over another one (a pass taken twice).
    static double repasse(const std::vector<Chemin>& cs)
    {
        std::vector<elt_trav> tous;
        for (const Chemin& c : cs)
            for (const elt_trav& e : c.elts)
                if ((e.type == 2 || e.type == 3) && e.niveau != 0 && potest::longueur(e) > 1e-3)
                    tous.push_back(e);
        double pire = 0;
        for (std::size_t i = 0; i < tous.size(); i++) {
            const auto m = potest::point_sur(tous[i], 0.5);
            for (std::size_t j = 0; j < tous.size(); j++) {
                if (i == j)
                    continue;
                double p[2] = {m[0], m[1]};
                if (pdiste_p(p, tous[j]) < tol)
                    pire = std::max(pire, potest::longueur(tous[i]));
            }
        }
        return pire;
    }

    std::vector<Mur> murs_, courant_;
    std::vector<potest::Points> polygones_;
};

TEST_F(Pocket, ASquareIsClearedByNestedPassesLinkedOutwards)
{
    rectangle(11, 0, 0, 20, 20);
    const double D = 2.0, step = 0.8, a = 0.1;
    int out = -5;
    ASSERT_EQ(execpocket(D, step, a, &out), 0);
    ASSERT_GT(out, 0);
    const std::vector<Chemin> cs = chemins(out);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_LT(ecart_continuite(cs), tol);
    EXPECT_GT(marge(cs), D / 2 + a - tol);
    // The passes are the squares inset by R + a + k step; each is taken once, linked to the
    // next outer one by a move of the step.
    double perimetres = 0;
    int passes = 0;
    for (double c = 20 - 2 * (D / 2 + a); c > 0; c -= 2 * step)
        perimetres += 4 * c, passes++;
    double trace = 0;
    int liaisons = 0;
    for (const elt_trav& e : cs[0].elts) {
        if (e.niveau == 0 && e.type == 2) {
            liaisons++;
            EXPECT_NEAR(potest::longueur(e), step, tol);
        } else {
            trace += potest::longueur(e);
        }
    }
    EXPECT_EQ(liaisons, passes - 1);
    EXPECT_NEAR(trace, perimetres, 1e-6);
    // It ends on the finishing pass.
    const auto fin = potest::point_sur(cs[0].elts.back(), 1.0);
    const double bord = std::min({fin[0], fin[1], 20 - fin[0], 20 - fin[1]});
    EXPECT_NEAR(bord, D / 2 + a, tol);
}

// Everything a failed run could have changed: the write index and every record of the store.
std::vector<std::vector<char>> etat_store()
{
    std::vector<std::vector<char>> v;
    v.push_back(std::vector<char>(reinterpret_cast<const char*>(&ifentp), reinterpret_cast<const char*>(&ifentp + 1)));
    for (int i = 0; i <= MAXTRA_gen; i++) {
        elt_trav e;
        if (lect_seque(i, &e) == 0)
            v.push_back(std::vector<char>(reinterpret_cast<const char*>(&e), reinterpret_cast<const char*>(&e + 1)));
        else
            v.push_back({});
    }
    return v;
}

TEST_F(Pocket, AToolOrAStepThatCannotEmptyThePocketIsRefused)
{
    rectangle(11, 0, 0, 20, 20);
    rectangle(12, 5, 5, 4, 4);
    traitement_cont_precedent(0, ifentp - 1);
    const auto avant = etat_store();
    struct {
        double D, step;
    } cas[] = {{0.0, 0.8}, {-2.0, 0.8}, {2.0, 0.0}, {2.0, 1e-6}, {2.0, -1.0}, {std::nan(""), 0.8}};
    for (const auto& c : cas) {
        int out = -3;
        EXPECT_EQ(execpocket(c.D, c.step, 0.0, &out), 44) << c.D << " " << c.step;
        EXPECT_EQ(out, 0);
        EXPECT_EQ(etat_store(), avant);
    }
}

TEST_F(Pocket, ATinyToolInAWideOutlineRunsOutOfRoomWithItsCode)
{
    rectangle(11, 0, 0, 400, 400);
    int out = -3;
    // The store holds 40,000 records: the passes of a 0.02 tool over 400 x 400 do not fit.
    EXPECT_EQ(execpocket(0.02, 0.01, 0.0, &out), 6);
    EXPECT_NE(erreur_seque, 0);
}

TEST_F(Pocket, AToolThatFitsNowhereGivesNoPath)
{
    rectangle(11, 0, 0, 3, 3);
    int out = -3;
    EXPECT_EQ(execpocket(4.0, 1.0, 0.0, &out), 0);
    EXPECT_EQ(out, 0);
}

TEST_F(Pocket, ALargeStepGetsCornerMovesAndStaysOffTheWalls)
{
    rectangle(11, 0, 0, 20, 20);
    const double D = 2.0, step = 1.7;
    int out = 0;
    ASSERT_EQ(execpocket(D, step, 0.0, &out), 0);
    ASSERT_GT(out, 0);
    const std::vector<Chemin> cs = chemins(out);
    EXPECT_LT(ecart_continuite(cs), tol);
    EXPECT_GT(marge(cs), D / 2 - tol);
    // Tool centres on odd levels only, boundaries of what they leave between.
    int impairs = 0, pairs = 0, coins = 0;
    for (const Chemin& c : cs) {
        for (const elt_trav& e : c.elts) {
            if (e.type != 2 && e.type != 3)
                continue;
            const int n = std::abs(e.niveau);
            if (n == 0 && e.src == 0)
                coins++;
            else if (n % 2 == 1)
                impairs++;
            else if (n > 0)
                pairs++;
        }
    }
    EXPECT_GT(impairs, 0);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(repasse(cs), 0.0);
    EXPECT_LT(non_balaye(cs, D / 2, 0.05, -1, -1, 21, 21), 1.1 * 4 * (1 - pi / 4) + 0.02);
}

TEST_F(Pocket, AReworkClearsOnlyTheCornersTheFirstToolLeft)
{
    rectangle(11, 0, 0, 20, 20);
    const double D1 = 6.0, D2 = 1.0;
    int out = -1;
    ASSERT_EQ(execpocket_rw(D1, D2, 0.3, 0.0, &out), 0);
    ASSERT_GT(out, 0);
    const std::vector<Chemin> cs = chemins(out);
    ASSERT_FALSE(cs.empty());
    EXPECT_LT(ecart_continuite(cs), tol);
    EXPECT_GT(marge(cs), D2 / 2 - tol);
    // Every disc of the second tool reaches past what the first one swept from its pass, the
    // square [3, 17]^2: its centre lies at least R1 - R2 from that square.
    double pire = 0;
    for (const Chemin& c : cs)
        for (const elt_trav& e : c.elts)
            for (int k = 0; k <= 20; k++) {
                const auto p = potest::point_sur(e, k / 20.0);
                const double cx = std::clamp(p[0], D1 / 2, 20 - D1 / 2), cy = std::clamp(p[1], D1 / 2, 20 - D1 / 2);
                pire = std::max(pire, D1 / 2 - std::hypot(p[0] - cx, p[1] - cy));
            }
    EXPECT_LE(pire, D2 / 2 + 1e-5);
    // One path in each corner.
    EXPECT_EQ(cs.size(), 4u);
}

struct Cas {
    const char* nom;
    void (*forme)(Pocket&);
    double D, step;
    double x1, y1;  // the box of the pocket, from (0, 0)
    double reste;   // the area the corners leave, in units of R^2
    double hors;    // the area of the passages narrower than the tool
};

// Corners of interior angle th leave R^2 (cot(th / 2) - (pi - th) / 2) each.
double sliver(double th) { return 1 / std::tan(th / 2) - (pi - th) / 2; }

class Pockets : public Pocket, public ::testing::WithParamInterface<Cas> {
  public:
    void forme_rectangle(double x0, double y0, double w, double h, int kind) { rectangle(kind, x0, y0, w, h); }
    void forme_disque(double cx, double cy, double r, int kind) { disque(kind, cx, cy, r); }
    void forme_entete(int kind) { entete(kind); }
    void forme_ligne(double x1, double y1, double x2, double y2) { ligne(x1, y1, x2, y2); }
    void forme_arc(double cx, double cy, double r, double a1, double a2) { arc(cx, cy, r, a1, a2); }
    void forme_fin() { fin_contour(); }
    void TestBody() override {}
};

void carre_seul(Pocket& p) { static_cast<Pockets&>(p).forme_rectangle(0, 0, 20, 20, 11); }

void deux_ilots(Pocket& p)
{
    auto& q = static_cast<Pockets&>(p);
    q.forme_rectangle(0, 0, 40, 30, 11);
    q.forme_disque(12, 15, 3, 12);
    q.forme_rectangle(25, 8, 6, 6, 12);
}

void ilot_pres_du_mur(Pocket& p)
{
    auto& q = static_cast<Pockets&>(p);
    q.forme_rectangle(0, 0, 30, 20, 11);
    q.forme_rectangle(1.5, 8, 4, 4, 12);
}

void haltere(Pocket& p)
{
    auto& q = static_cast<Pockets&>(p);
    q.forme_entete(11);
    const double pts[][2] = {{0, 0}, {10, 0}, {10, 3.5}, {14, 3.5}, {14, 0}, {24, 0}, {24, 10}, {14, 10}, {14, 6.5}, {10, 6.5}, {10, 10}, {0, 10}};
    for (int i = 0; i < 12; i++)
        q.forme_ligne(pts[i][0], pts[i][1], pts[(i + 1) % 12][0], pts[(i + 1) % 12][1]);
    q.forme_fin();
}

void fente(Pocket& p)
{
    auto& q = static_cast<Pockets&>(p);
    q.forme_entete(11);
    q.forme_ligne(0, 0, 20, 0);
    q.forme_arc(20, 5, 5, -pi / 2, pi / 2);
    q.forme_ligne(20, 10, 0, 10);
    q.forme_arc(0, 5, 5, pi / 2, 3 * pi / 2);
    q.forme_fin();
}

TEST_P(Pockets, PathsAreContinuousKeepOffTheWallsAndClearThePocket)
{
    const Cas& c = GetParam();
    c.forme(*this);
    int out = 0;
    ASSERT_EQ(execpocket(c.D, c.step, 0.0, &out), 0);
    ASSERT_GT(out, 0);
    const std::vector<Chemin> cs = chemins(out);
    ASSERT_FALSE(cs.empty());
    EXPECT_LT(ecart_continuite(cs), tol);
    EXPECT_GT(marge(cs), c.D / 2 - tol);
    EXPECT_EQ(repasse(cs), 0.0);
    // Moves between passes are a step long; trips to an island less than a diameter.
    for (const Chemin& ch : cs) {
        for (const elt_trav& e : ch.elts) {
            if (e.niveau == 0 && e.type == 2) {
                EXPECT_LE(potest::longueur(e), c.D + tol);
            }
        }
    }
    const double h = 0.05;
    const double reste = non_balaye(cs, c.D / 2, h, -6, -6, c.x1 + 6, c.y1 + 6);
    const double R2 = c.D * c.D / 4;
    EXPECT_LT(reste, 1.1 * c.reste * R2 + c.hors + 0.02) << reste;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Pockets,
    ::testing::Values(Cas{"square", carre_seul, 2.0, 0.8, 20, 20, 4 * sliver(pi / 2), 0},
                      Cas{"square_step_R", carre_seul, 2.0, 1.0, 20, 20, 4 * sliver(pi / 2), 0},
                      Cas{"two_islands", deux_ilots, 2.0, 0.8, 40, 30, 4 * sliver(pi / 2), 0},
                      // The tool passes not between the wall and the island: 1.5 x 4 stays.
                      Cas{"island_near_wall", ilot_pres_du_mur, 2.0, 0.8, 30, 20, 4 * sliver(pi / 2), 6.3},
                      Cas{"dumbbell", haltere, 2.0, 0.8, 24, 10, 8 * sliver(pi / 2), 0},
                      Cas{"slot", fente, 2.0, 0.9, 20, 10, 0.0, 0}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
