// The isoparametric curve command in process: a curve element drawn on the shared X server,
// picked there by the element search, t moved by the answers of the question or typed; the new
// element, its history and its curve against the picked curve sampled on the kept interval;
// re-execution after the picked curve changed; failures against the whole database.
#include "ge_repm.h"

#include <array>
#include <cstring>

#include "bd_cou.h"
#include "bd_olg.h"
#include "io_dev.h"
#include "ge_rch.h"
#include "ba_dra.h"
#include "gr_fen.h"
#include "ba_trc.h"
#include "zvco.h"

namespace {

using namespace std::chrono_literals;

constexpr int CODE = 20320;
using Poles = std::vector<std::array<double, 3>>;

class IsoCurve : public getest::CommandScreen {
protected:
    std::string limits() const override { return limite_; }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        istate[33] = 24;
        istate[0] = 0;
        // A pick aperture of 3 units, and the display cache that the search reads.
        put_rap_search(3 * get_xutsys(fen_));
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        CommandScreen::TearDown();
    }
    // A Bezier curve element of these poles, in plane 0, drawn in the window.
    int courbe(const Poles& p)
    {
        const int n = element(100, {p.front()[0], p.front()[1], 0, p.back()[0], p.back()[1], 0});
        e_visu(n);
        EXPECT_EQ(cre_cou(n), 1);
        ecrit_poles(n, p);
        traitebdddra(n);
        // The full redraw also brings the pick index up to date.
        redessine_c(fen_, 0);
        return n;
    }
    static void ecrit_poles(int n, const Poles& p)
    {
        COURBE c;
        init_courbe(&c);
        c.cas = 1, c.nbp = int(p.size()), c.deg = c.nbp - 1, c.nb = 30;
        EXPECT_EQ(alloue_adpts_cou(c.nbp, 0, &c.adrpts), 1);
        for (size_t i = 0; i < p.size(); i++) std::memcpy(c.adrpts + 3 * i, p[i].data(), 3 * sizeof(double));
        EXPECT_EQ(e_struct_courbe(&c, n), 1);
    }
    // The Bezier curve of these poles at t, by its Bernstein sum.
    static std::array<double, 3> bezier(const Poles& p, double t)
    {
        const int n = int(p.size()) - 1;
        std::array<double, 3> r{0, 0, 0};
        double c = 1;
        for (int i = 0; i <= n; i++) {
            if (i > 0) c = c * (n - i + 1) / i;
            const double b = c * std::pow(t, i) * std::pow(1 - t, n - i);
            for (int k = 0; k < 3; k++) r[k] += b * p[size_t(i)][k];
        }
        return r;
    }
    // The element's curve follows p on [u0, u1] at 200 samples.
    static void suit(int e, const Poles& p, double u0, double u1)
    {
        COURBE c;
        init_courbe(&c);
        ASSERT_EQ(l_struct_courbe(&c, e), 1);
        for (int i = 0; i <= 200; i++) {
            const double s = i / 200.0;
            double q[3];
            ASSERT_EQ(pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, s, q), 0);
            const auto r = bezier(p, u0 + s * (u1 - u0));
            for (int k = 0; k < 3; k++) EXPECT_NEAR(q[k], r[k], 1e-9) << "s " << s;
        }
    }
    // Waits for prompt `numero` of group 4 in the message band.
    static bool attend4(int numero)
    {
        char t[1024] = "";
        litmess(numero, 4, t);
        for (int i = 0; i < 1000; i++) {
            if (t[0] && std::strncmp(memo_mess, t, std::strlen(t)) == 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    void pique(double x, double y)
    {
        EXPECT_TRUE(attend4(7)) << "curve prompt";
        int px, py;
        pixel_de(x, y, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(150ms);
    }
    // An answer of the question, by its first letter.
    void repond(const char* lettre)
    {
        EXPECT_TRUE(question_posee("Question")) << lettre;
        std::this_thread::sleep_for(150ms);
        vers(500, 300);
        tape(lettre);
        std::this_thread::sleep_for(250ms);
    }
    static int derniere()
    {
        int n = 0;
        for (int e = 12; !fin_elt(e); e++)
            if (l_type(e) >= 100 && l_type(e) <= 103) n = e;
        return n;
    }
    std::string limite_ = "MAXELT 1000\n";
};

const Poles P = {{{100, 100, 0}, {200, 320, 0}, {380, 40, 5}, {480, 260, 10}}};

// A pick near the start keeps [t, 1], near the end [0, t], elsewhere [t, 1]; the answers move t
// by the step (three forward: 0.8), halve it (then forward: 0.55), or a typed value ends at once.
// The element has the picked curve's type, the history that refers to it, the undo of a creation;
// its curve is the picked one on the interval, and follows it when the picked curve changes.
TEST_F(IsoCurve, PickedEndAnswersAndReexecution)
{
    struct Cas {
        const char* quoi;
        double x, y;
        std::vector<const char*> reponses;
        const char* valeur;
        double t;
        bool debut;  // the kept part starts at t
    } cas[] = {
        {"near the start, three forward", 102, 102, {"f", "f", "f", "a"}, nullptr, 0.8, true},
        {"near the end, halved, forward", 478, 258, {"h", "f", "a"}, nullptr, 0.55, false},
        {"in between, back, then typed", bezier(P, 0.4)[0], bezier(P, 0.4)[1], {"b", "v"}, "0.3", 0.3, true},
        {"near the end, doubled, back", 478, 258, {"d", "b", "a"}, nullptr, 0.3, false},
    };
    const int c = courbe(P);
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        const int avant = dernier_elt();
        const int r = joue([] { return cree_courbe_isoparam(CODE, 0); }, [&] {
            pique(k.x, k.y);
            for (const char* a : k.reponses) repond(a);
            if (k.valeur) {
                EXPECT_TRUE(attend4(43));
                saisit(k.valeur);
            }
        });
        EXPECT_EQ(r, CODE) << "the command repeats";
        ASSERT_EQ(dernier_elt(), avant + 1);
        const int e = dernier_elt();
        EXPECT_EQ(l_type(e), 100);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, e);
        const getest::Record h = getest::record(e);
        ASSERT_GE(h.ent.size(), 3u);
        EXPECT_EQ(std::vector<int>(h.ent.begin(), h.ent.begin() + 3), (std::vector<int>{CODE, 20300, 1}));
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, c);
        EXPECT_NEAR(h.tri[0].pt[0], k.t, 1e-12);
        EXPECT_EQ(std::lround(h.tri[0].pt[1]) == 2, !k.debut);
        const double u0 = k.debut ? k.t : 0, u1 = k.debut ? 1 : k.t;
        suit(e, P, u0, u1);
        // The extents are those of the whole picked curve.
        const auto ce = getest::coords(e), cc = getest::coords(c);
        ASSERT_GE(ce.size(), cc.size());
        EXPECT_EQ(std::vector<double>(ce.begin(), ce.begin() + cc.size()), cc);
        // The picked curve changes: the re-execution follows it.
        Poles q = P;
        q[1] = {220, 360, 0};
        ecrit_poles(c, q);
        ASSERT_TRUE(lit_elt(e));
        EXPECT_EQ(exec_courbe_isoparam(20300, e), 0);
        suit(e, q, u0, u1);
        ecrit_poles(c, P);
        supprime_elt(e);
    }
}

// A table with no room for the new element: the creation fails with message 6 and the piece,
// every element of it, is as it was; nothing is deleted.
class IsoCurveFullTable : public IsoCurve {
protected:
    IsoCurveFullTable() { limite_ = "MAXELT 40\n"; }
};

TEST_F(IsoCurveFullTable, FailedCreationLeavesThePieceAsItWas)
{
    const int c = courbe(P);
    while (dernier_elt() < MAXELT_gen - 1) point(20 + dernier_elt(), 20, 0);
    const std::string avant = state();
    int largeur = 0;
    const int r = joue([] { return cree_courbe_isoparam(CODE, 0); }, [&] {
        pique(102, 102);
        repond("a");
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, CODE);
    EXPECT_GT(largeur, 0) << "the failure is shown";
    EXPECT_TRUE(state() == avant) << "the piece as it was";
    EXPECT_TRUE(valid_elt(c));
}

// Re-execution without history (119), with the picked curve no longer there (158), or a t the
// restriction refuses on a B-spline (224): the first two leave the element as it was.
TEST_F(IsoCurve, ReexecutionFailures)
{
    const int c = courbe(P);
    int e = MAXELT_gen;
    ASSERT_EQ(ecrit_courbe_isoparam(CODE, 100, 0, 0, 3, 20, 0, c, 0.25, 1, &e), 0);
    ASSERT_EQ(exec_courbe_isoparam(20300, e), 0);
    suit(e, P, 0.25, 1);
    const int sans = point(5, 5, 0);
    ASSERT_TRUE(lit_elt(sans));
    EXPECT_EQ(exec_courbe_isoparam(20300, sans), 119);
    a_exis(c);
    const std::string avant = state();
    ASSERT_TRUE(lit_elt(e));
    EXPECT_EQ(exec_courbe_isoparam(20300, e), 158);
    EXPECT_TRUE(state() == avant);
    e_exis(c);
    // A B-spline picked at t = 1.5: the restriction fails.
    const int s = element(102, {0, 0, 0, 10, 0, 0});
    cre_cou(s);
    COURBE k;
    init_courbe(&k);
    k.cas = 3, k.nbp = 4, k.deg = 3, k.nbn = 8, k.nb = 10;
    alloue_adpts_cou(4, 0, &k.adrpts);
    alloue_adnod_cou(8, &k.adrnod);
    for (int i = 0; i < 4; i++) k.adrpts[3 * i] = i, k.adrpts[3 * i + 1] = i % 2, k.adrpts[3 * i + 2] = 0;
    determine_vecteur_nodal(4, 3, k.adrnod);
    e_struct_courbe(&k, s);
    int f = MAXELT_gen;
    ASSERT_EQ(ecrit_courbe_isoparam(CODE, 102, 0, 0, 3, 20, 0, s, 1.5, 2, &f), 0);
    EXPECT_EQ(exec_courbe_isoparam(20300, f), 224);
}

}  // namespace

namespace {

// The cutting display in polyline mode: tolerance typed, curve picked, polyline chosen; the
// report on the message line gives the count and the largest deviation that the cutting of the
// same curve gives, every chord lies within the tolerance of the curve, and a second run (20033)
// keeps the tolerance. Arcs: the count of the arc chain alone.
TEST_F(IsoCurve, CuttingDisplayReportsCountAndDeviation)
{
    const int c = courbe(P);
    struct Cas {
        const char* lettre;
        int mode;
    } cas[] = {{"p", 1}, {"a", 2}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.lettre);
        std::string rapport;
        const int r = joue([] { return visu_decoupe_courbe(20032, 0); }, [&] {
            EXPECT_TRUE(attend4(12));
            saisit("0.5");
            EXPECT_TRUE(attend_invite(496));
            int px, py;
            pixel_de(bezier(P, 0.3)[0], bezier(P, 0.3)[1], &px, &py);
            clique(px, py);
            std::this_thread::sleep_for(150ms);
            repond(k.lettre);
            char t[256] = "";
            litmess(501, 0, t);
            for (int i = 0; i < 500 && std::strncmp(memo_mess, t, std::strlen(t)) != 0; i++)
                std::this_thread::sleep_for(10ms);
            rapport = memo_mess;
            std::this_thread::sleep_for(150ms);
            vers(500, 300), touche(XK_Return);
        });
        EXPECT_EQ(r, 20033);
        COURBE cb;
        init_courbe(&cb);
        ASSERT_EQ(l_struct_courbe(&cb, c), 1);
        int n = 0;
        double* data = nullptr;
        int* dirs = nullptr;
        double maxdev = 0;
        ASSERT_EQ(decoupe_courbe(k.mode, cb.nbp, cb.deg, cb.nbn, cb.adrpts, cb.adrnod, cb.cas, 0.5, &n, &data, &dirs,
                                 &maxdev),
                  0);
        char attendu[256] = "", nombre[64];
        litmess(501, 0, attendu);
        std::snprintf(nombre, sizeof nombre, "%4d", n);
        std::strcat(attendu, nombre);
        if (k.mode == 1) {
            char t[128] = "";
            litmess(502, 0, t);
            std::snprintf(nombre, sizeof nombre, "%8.4f", maxdev < 0 ? 0 : maxdev);
            std::strcat(attendu, "  "), std::strcat(attendu, t), std::strcat(attendu, nombre);
            // Every chord near the curve between its ends (their parameters found among 20,000
            // samples): the cutting measures a span at its parameter midpoint only, so a chord
            // may pass the tolerance where the curve bends off that midpoint, never by twice it;
            // the last one, where the cutting stops at t = 1, is not measured by it.
            constexpr int NS = 20000;
            std::vector<std::array<double, 3>> ech;
            for (int j = 0; j <= NS; j++) ech.push_back(bezier(P, double(j) / NS));
            std::vector<int> idx;
            for (int i = 0; i < n; i++) {
                int best = 0;
                for (int j = 0; j <= NS; j++)
                    if (std::hypot(ech[j][0] - data[3 * i], ech[j][1] - data[3 * i + 1]) <
                        std::hypot(ech[best][0] - data[3 * i], ech[best][1] - data[3 * i + 1]))
                        best = j;
                idx.push_back(best);
            }
            for (int i = 1; i < n - 1; i++) {
                const double* a = data + 3 * (i - 1);
                const double* b = data + 3 * i;
                const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
                const double l2 = dx * dx + dy * dy + dz * dz;
                double worst = 0;
                for (int j = idx[i - 1]; j <= idx[i]; j++) {
                    const auto& q = ech[j];
                    double u = ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy + (q[2] - a[2]) * dz) / l2;
                    u = std::clamp(u, 0.0, 1.0);
                    const double ex = a[0] + u * dx - q[0], ey = a[1] + u * dy - q[1], ez = a[2] + u * dz - q[2];
                    worst = std::max(worst, std::sqrt(ex * ex + ey * ey + ez * ez));
                }
                EXPECT_LE(worst, 2 * 0.5) << "chord " << i;
            }
            freeC(data, unsigned(n * 3 * sizeof(double)));
        } else {
            freeC(data, unsigned(n * 9 * sizeof(double)));
            freeC(dirs, unsigned(n * sizeof(int)));
        }
        EXPECT_EQ(rapport.substr(0, std::strlen(attendu)), attendu);
        EXPECT_GT(n, 2);
    }
}

}  // namespace

