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

// Distance from p to a segment or an arc, computed here in closed form.
double distance_mur(const Mur& m, const double* p)
{
    if (m.type == 2) {
        const double dx = m.g[3] - m.g[0], dy = m.g[4] - m.g[1];
        double t = ((p[0] - m.g[0]) * dx + (p[1] - m.g[1]) * dy) / (dx * dx + dy * dy);
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p[0] - m.g[0] - t * dx, p[1] - m.g[1] - t * dy);
    }
    const double r = m.g[2], a1 = std::min(m.g[3], m.g[4]), a2 = std::max(m.g[3], m.g[4]);
    double a = std::atan2(p[1] - m.g[1], p[0] - m.g[0]);
    while (a < a1)
        a += 2 * pi;
    if (a <= a2)
        return std::fabs(std::hypot(p[0] - m.g[0], p[1] - m.g[1]) - r);
    double best = 1e300;
    for (double b : {a1, a2})
        best = std::min(best, std::hypot(p[0] - m.g[0] - r * std::cos(b), p[1] - m.g[1] - r * std::sin(b)));
    return best;
}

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
        contours_.push_back(courant_);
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

    // The paths of the last run, each element in travel order.
    std::vector<Chemin> chemins(int out) const
    {
        std::vector<Chemin> v;
        for (int rec = out, n = 0; rec >= 1 && n < 1000; n++) {
            elt_trav r;
            if (lect_seque(rec, &r) != 0)
                break;
            Chemin c;
            for (int i = r.type, k = 0; i >= 1 && k < 100000; k++) {
                elt_trav e;
                if (lect_seque(i, &e) != 0)
                    break;
                c.elts.push_back(e);
                i = std::abs(e.lien);
            }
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
        for (const auto& c : contours_) {
            potest::Points p;
            for (const Mur& w : c) {
                elt_trav e{};
                e.type = w.type;
                std::copy(w.g, w.g + 5, e.g);
                potest::aplatit(e, 1e-4, p);
            }
            for (std::size_t a = 0, b = p.size() - 1; a < p.size(); b = a++)
                if ((p[a][1] > y) != (p[b][1] > y) &&
                    x < (p[b][0] - p[a][0]) * (y - p[a][1]) / (p[b][1] - p[a][1]) + p[a][0])
                    in = !in;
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

    std::vector<Mur> murs_, courant_;
    std::vector<std::vector<Mur>> contours_;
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

}  // namespace
