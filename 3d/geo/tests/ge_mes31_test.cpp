// Profile measures: area and centre of gravity of closed profiles of segments and arcs, both
// senses, against hand values and an independent shoelace and circular-segment computation on
// seeded random profiles; the failures with the whole state compared; the arc-radius summary;
// the command cancelled on the shared X server.
#include "ge_chain.h"
#include "ge_cycles.h"
#include "ge_dialogue.h"
#include "ge_panels.h"

#include "ge_mes_pro.h"
#include "ge_tra.h"

#include "bd_pla.h"

namespace getest {

class MesureProfil : public Chaine {
protected:
    struct Attendu {
        long double aire = 0, mx = 0, my = 0;  // counter-clockwise area and its first moments
    };
    // A random closed profile round a star-shaped polygon, each side a segment or an arc
    // bulging out or in, run counterclockwise or clockwise, with reversed elements. The
    // expected values: the polygon by the shoelace formula, each arc by its circular segment
    // (area r^2/2 (t - sin t), centroid 4 r sin^3(t/2) / 3 (t - sin t) from the centre).
    template <class G>
    std::vector<int> profil(G& g, bool ccw, Attendu* at)
    {
        std::uniform_real_distribution<double> u(0, 1);
        const int m = std::uniform_int_distribution<int>(3, 9)(g);
        const L3 o{u(g) * 100 - 50, u(g) * 100 - 50, 0};
        std::vector<L3> v;
        for (int i = 0; i < m; i++) {
            const long double a = 2 * M_PI * (i + 0.2 + 0.6 * u(g)) / m, r = 5 + 20 * u(g);
            v.push_back(L3{o[0] + r * std::cos(a), o[1] + r * std::sin(a), 0});
        }
        if (!ccw)
            std::reverse(v.begin(), v.end());
        std::vector<int> c;
        Attendu t;
        for (int i = 0; i < m; i++) {
            const L3 &A = v[size_t(i)], &B = v[size_t((i + 1) % m)];
            const long double cr = A[0] * B[1] - B[0] * A[1];
            t.aire += cr / 2;
            t.mx += (A[0] + B[0]) * cr / 6;
            t.my += (A[1] + B[1]) * cr / 6;
            if (u(g) < 0.4) {
                c.push_back(u(g) < 0.5 ? Chaine_seg(A, B) : -Chaine_seg(B, A));
                continue;
            }
            // Signed sweep in the order of travel, at most 1.8 rad so that no side turns over.
            const long double sw = (u(g) < 0.5 ? 1 : -1) * (0.2 + 1.6 * u(g)), w = std::fabs(sw);
            const long double ch = std::hypot(B[0] - A[0], B[1] - A[1]);
            const long double r = ch / (2 * std::sin(w / 2)), d = r * std::cos(w / 2);
            const long double ux = (B[0] - A[0]) / ch, uy = (B[1] - A[1]) / ch, sg = sw > 0 ? 1 : -1;
            const L3 C{(A[0] + B[0]) / 2 - sg * d * uy, (A[1] + B[1]) / 2 + sg * d * ux, 0};
            const long double as = sg * r * r / 2 * (w - std::sin(w));
            const long double ds = 4 * r * std::pow(std::sin(w / 2), 3) / (3 * (w - std::sin(w)));
            const long double b = std::atan2(A[1] - C[1], A[0] - C[0]) + sw / 2;
            t.aire += as;
            t.mx += as * (C[0] + ds * std::cos(b));
            t.my += as * (C[1] + ds * std::sin(b));
            c.push_back(sw > 0 ? Chaine_arc(A, B, C) : -Chaine_arc(B, A, C));
        }
        *at = t;
        return c;
    }
    // Everything a measure might touch: links, flags, coordinates and the element count.
    struct Etat {
        std::vector<Lien> liens;
        std::vector<std::vector<double>> coords;
        std::vector<int> drapeaux;
        int dernier = 0;
        bool operator==(const Etat&) const = default;
    };
    static Etat etat()
    {
        Etat e{liens(), {}, {}, dernier_elt()};
        for (int n = 0; n <= dernier_elt(); n++) {
            e.coords.push_back(stored(n));
            e.drapeaux.push_back(l_type(n) * 4 + l_sarc(n) * 2 + l_sinv(n));
        }
        return e;
    }
};

TEST_F(MesureProfil, HandProfiles)
{
    struct Cas {
        const char* quoi;
        std::function<std::vector<int>()> fait;
        double aire, xg, yg;
    };
    const double r = 4;
    const std::vector<Cas> cas = {
        {"square counter-clockwise",
         [] { return std::vector<int>{seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 10), seg(0, 10, 0, 0)}; },
         -100, 5, 5},
        {"square clockwise, one side reversed",
         [] { return std::vector<int>{seg(0, 0, 0, 10), seg(0, 10, 10, 10), -seg(10, 0, 10, 10), seg(10, 0, 0, 0)}; },
         100, 5, 5},
        {"half disc above the x axis",
         [&] { return std::vector<int>{seg(-r, 0, r, 0), arc(0, 0, r, 0, M_PI)}; },
         -M_PI * r * r / 2, 0, 4 * r / (3 * M_PI)},
        {"half disc run clockwise, the arc reversed",
         [&] { return std::vector<int>{-arc(0, 0, r, 0, M_PI), seg(r, 0, -r, 0)}; },
         M_PI * r * r / 2, 0, 4 * r / (3 * M_PI)},
        {"slot: two half turns joined by segments, far below the x axis",
         [] {
             return std::vector<int>{seg(0, -100, 10, -100), arc(10, -98, 2, -M_PI / 2, M_PI / 2), seg(10, -96, 0, -96),
                                     arc(0, -98, 2, M_PI / 2, 3 * M_PI / 2)};
         },
         -(40 + 4 * M_PI), 5, -98},
    };
    for (const Cas& k : cas) {
        const auto c = k.fait();
        chaine(c);
        double s = 0, x = 0, y = 0;
        EXPECT_EQ(calcul_surf(std::abs(c[1]), &s), 0) << k.quoi;
        EXPECT_NEAR(s, k.aire, 1e-9) << k.quoi;
        EXPECT_EQ(calcul_grav(std::abs(c[0]), &x, &y), 0) << k.quoi;
        EXPECT_NEAR(x, k.xg, 1e-9) << k.quoi;
        EXPECT_NEAR(y, k.yg, 1e-9) << k.quoi;
        for (int e : c)
            a_prof(std::abs(e));
    }
}

TEST_F(MesureProfil, RandomProfilesAgainstShoelaceAndCircularSegments)
{
    std::mt19937 g(4915);
    for (int k = 0; k < 40; k++) {
        Attendu t;
        const auto c = profil(g, k % 2 == 0, &t);
        chaine(c);
        const Etat avant = etat();
        double s = 0, x = 0, y = 0;
        ASSERT_EQ(calcul_surf(std::abs(c[size_t(k) % c.size()]), &s), 0) << k;
        EXPECT_NEAR(s, -double(t.aire), 1e-9 * std::fabs(double(t.aire))) << k;
        ASSERT_EQ(calcul_grav(std::abs(c[0]), &x, &y), 0) << k;
        EXPECT_NEAR(x, double(t.mx / t.aire), 1e-8) << k;
        EXPECT_NEAR(y, double(t.my / t.aire), 1e-8) << k;
        EXPECT_TRUE(etat() == avant) << k;
        for (int e : c)
            a_prof(std::abs(e));
    }
}

TEST_F(MesureProfil, FailuresGiveTheirCodeAndChangeNothing)
{
    // Open: three sides of a square.
    const std::vector<int> ouvert{seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 10)};
    chaine(ouvert);
    const Etat avant = etat();
    double s = 7, x = 7, y = 7;
    EXPECT_EQ(calcul_surf(ouvert[0], &s), 92);
    EXPECT_EQ(calcul_grav(ouvert[2], &x, &y), 92);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    EXPECT_TRUE(etat() == avant);
    // No such element.
    EXPECT_EQ(calcul_surf(MAXELT_gen, &s), -9997);
    EXPECT_EQ(calcul_surf(-1, &s), -9997);
    // A closed profile with no area has no centre.
    for (int e : ouvert)
        a_prof(e);
    const std::vector<int> plat{seg(0, 0, 10, 0), seg(10, 0, 0, 0)};
    chaine(plat);
    const Etat avant2 = etat();
    EXPECT_EQ(calcul_surf(plat[0], &s), 0);
    EXPECT_NEAR(s, 0, 1e-12);
    EXPECT_EQ(calcul_grav(plat[0], &x, &y), 120);
    EXPECT_TRUE(etat() == avant2);
}

// A profile of an arc drawn on a tilted plane, closed by a segment of plane 0 between the
// arc's ends as seen there, measured from the segment: on plane 0 the arc is an arc of an
// ellipse, and the area and centre of gravity are those Green's theorem gives on it, to the
// measure's cutting tolerance. Nothing changes.
TEST_F(MesureProfil, AnArcOfATiltedPlaneMeasuredOnThePlaneOfItsSegment)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    const double mat[9] = {1, 0, 0, 0, c, s, 0, -s, c}, o[3] = {10, -20, 5};
    const int plan = lit_max_pla() + 1;
    const int p = element(10, {}, plan);
    std::vector<double> v(mat, mat + 9);
    v.insert(v.end(), {o[0], o[1], o[2], 1, 1});
    e_tabfca(1, int32_t(v.size()), v.data(), p);
    for (int k = 0; k < 4; k++)
        element(k == 0 ? 1 : 5, {}, plan);
    maj_pla();
    struct Cas {
        const char* quoi;
        double a0, a1;  // counter-clockwise on the arc's plane
        bool inv;
    } cas[] = {{"quarter", 0, M_PI / 2, false}, {"three quarters, reversed", -M_PI / 4, 5 * M_PI / 4, true}};
    const double r = 5, cx = 2, cy = 1;
    for (const Cas& k : cas) {
        // The ellipse on plane 0: x = o + (cx + r cos t) X, y likewise.
        auto q = [&](double t) {
            const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
            return std::array<double, 2>{o[0] + x * mat[0] + y * mat[3], o[1] + x * mat[1] + y * mat[4]};
        };
        // Area and first moments of the region, counter-clockwise: Green's theorem on the
        // ellipse finely, then on the chord back.
        long double aire = 0, mx = 0, my = 0;
        auto bord = [&](const std::array<double, 2>& A, const std::array<double, 2>& B) {
            const long double cr = (long double)A[0] * B[1] - (long double)B[0] * A[1];
            aire += cr / 2;
            mx += (A[0] + B[0]) * cr / 6;
            my += (A[1] + B[1]) * cr / 6;
        };
        const int n = 200000;
        for (int i = 0; i < n; i++)
            bord(q(k.a0 + (k.a1 - k.a0) * i / n), q(k.a0 + (k.a1 - k.a0) * (i + 1) / n));
        bord(q(k.a1), q(k.a0));
        const int a = montre(element(3, {cx + r * std::cos(k.a0), cy + r * std::sin(k.a0), 0, cx + r * std::cos(k.a1),
                                         cy + r * std::sin(k.a1), 0, cx, cy, 0},
                                     plan));
        const auto debut = q(k.inv ? k.a0 : k.a1), fin = q(k.inv ? k.a1 : k.a0);
        const int b = seg(debut[0], debut[1], fin[0], fin[1]);
        chaine({k.inv ? -a : a, b});
        const Etat avant = etat();
        double surface = 0, x = 0, y = 0;
        ASSERT_EQ(calcul_surf(b, &surface), 0) << k.quoi;
        // The measure runs clockwise positive; a reversed arc runs the region the other way.
        const double attendu = k.inv ? double(aire) : -double(aire);
        const double longueur = r * (k.a1 - k.a0);
        EXPECT_NEAR(surface, attendu, tolC * longueur) << k.quoi;
        ASSERT_EQ(calcul_grav(b, &x, &y), 0) << k.quoi;
        EXPECT_NEAR(x, double(mx / aire), 1e-3) << k.quoi;
        EXPECT_NEAR(y, double(my / aire), 1e-3) << k.quoi;
        std::printf("%s: area %.7f against %.7f, centre (%.6f, %.6f) against (%.6f, %.6f)\n", k.quoi, surface,
                    attendu, x, y, double(mx / aire), double(my / aire));
        EXPECT_TRUE(etat() == avant) << k.quoi;
        a_prof(a);
        a_prof(b);
    }
}

TEST(MesureProfilTexte, OtePoint)
{
    const std::vector<std::pair<const char*, const char*>> cas = {
        {"Smallest radius.", "Smallest radius"},
        {"  Largest radius . ?", "Largest radius"},
        {"R = ", "R"},
        {"...", ""},
        {"", ""},
        {"a.b?c=d", "a b c d"},
    };
    for (const auto& [entree, sortie] : cas) {
        char t[64];
        std::snprintf(t, sizeof t, "%s", entree);
        EXPECT_EQ(ote_point(t), 0);
        EXPECT_STREQ(t, sortie) << entree;
    }
}

TEST_F(MesureProfil, ArcAnalysisByGroup)
{
    auto analyse = [](int e, int* i1, int* i2, int* col) {
        std::memset(sstate[59], 0, LONG_SSTATE);
        *i1 = *i2 = *col = -1;
        return analyse_profil_cree(e, i1, i2, col);
    };
    int i1, i2, col;
    // Without arcs: nothing named, nothing written.
    const std::vector<int> carre{seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 10), seg(0, 10, 0, 0)};
    chaine(carre);
    EXPECT_EQ(analyse(carre[2], &i1, &i2, &col), 0);
    EXPECT_EQ(i1, -1);
    EXPECT_EQ(col, -1);
    EXPECT_STREQ(sstate[59], "");
    for (int e : carre)
        a_prof(e);
    // Arcs run forward, counter-clockwise (sarc set, sinv clear): the second group, colour 12.
    const int a1 = arc(0, 0, 2, 0, M_PI / 2), a2 = arc(0, 0, 5, M_PI / 2, M_PI), a3 = arc(0, 0, 3, M_PI, 1.5 * M_PI);
    for (int a : {a1, a2, a3})
        e_sarc(a);
    chaine({a1, a2, a3});
    EXPECT_EQ(analyse(a2, &i1, &i2, &col), 0);
    EXPECT_EQ(i1, a1);
    EXPECT_EQ(i2, a2);
    EXPECT_EQ(col, 12);
    const std::string t = sstate[59];
    EXPECT_NE(t.find(" :  2.0000 -  "), std::string::npos) << t;
    EXPECT_NE(t.find(" :  5.0000"), std::string::npos) << t;
    // One arc reversed joins the first group; the second group's summary still replaces it.
    e_sinv(a3);
    EXPECT_EQ(analyse(a1, &i1, &i2, &col), 0);
    EXPECT_EQ(i1, a1);
    EXPECT_EQ(i2, a2);
    EXPECT_EQ(col, 12);
    // All reversed: the first group alone, colour 8.
    e_sinv(a1);
    e_sinv(a2);
    EXPECT_EQ(analyse(a3, &i1, &i2, &col), 0);
    EXPECT_EQ(i1, a1);
    EXPECT_EQ(i2, a2);
    EXPECT_EQ(col, 8);
    // Two arcs in the first group, one alone in the second: it sets both ends and wins.
    for (int a : {a1, a2, a3})
        a_sarc(a);
    a_sinv(a1);
    a_sinv(a2);
    EXPECT_EQ(analyse(a3, &i1, &i2, &col), 0);
    EXPECT_EQ(i1, a3);
    EXPECT_EQ(i2, a3);
    EXPECT_EQ(col, 12);
    EXPECT_NE(std::string(sstate[59]).find(" :  3.0000 -   :  3.0000"), std::string::npos) << sstate[59];
}

class MesureProfilDialogue : public Dialogue {};

// Cancelled at the profile prompt: the answer 0, the labels and the element table untouched.
TEST_F(MesureProfilDialogue, CancelledAtTheFirstPrompt)
{
    const int n = dernier_elt();
    std::snprintf(sstate[59], LONG_SSTATE, "kept");
    for (int code : {407, 408, 409}) {
        EXPECT_EQ(dialogue([code] { return mesure_lgt_surf_cg(code, 0); }, {echap()}), 0) << code;
        EXPECT_STREQ(sstate[59], "kept") << code;
        EXPECT_EQ(dernier_elt(), n) << code;
    }
}

// The command with the shipped panels: a square clicked in the window is measured and its values
// are shown in the measurement panel, each read back from the server against the square's own
// perimeter, side, area and centre.
class MesureProfilPanneau : public Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(charge_panels_livres(dir_.path()), 0);
        istate[IS_UNITES_NOMBRES] = 1;  // decimal units
        istate[IS_DECIMALES_NOMBRES] = 3;
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        Dialogue::TearDown();
    }
    static int seg(double x0, double y0, double x1, double y1) { return segment(x0, y0, 0, x1, y1, 0); }
};

TEST_F(MesureProfilPanneau, TheClickedSquareIsShownInTheMeasurementPanel)
{
    // The click lands on (150, 285) of the window: on the lower side of this 100 by 60 rectangle.
    chaine_profil({seg(100, 285, 200, 285), seg(200, 285, 200, 345), seg(200, 345, 100, 345), seg(100, 345, 100, 285)});
    std::snprintf(sstate[59], LONG_SSTATE, "left over");
    ASSERT_FALSE(panel_ouvert_ref(13));
    EXPECT_EQ(dialogue([] { return mesure_lgt_surf_cg(407, 0); }, {clic_()}), 407);
    ASSERT_TRUE(panel_ouvert_ref(13));
    EXPECT_STREQ(Tab_pan[indice_panel_ref(13)].titre, "Measurement");
    struct {
        int label;
        double valeur;
    } attendus[] = {{1, 4}, {2, 320}, {3, 60}, {4, 6000}, {5, 150}, {6, 315}};
    for (auto a : attendus) {
        const std::string t = texte_montre(13, FAM_LABEL, a.label);
        SCOPED_TRACE(a.label);
        SCOPED_TRACE(t);
        ASSERT_FALSE(t.empty() || t == "?");
        EXPECT_NEAR(std::stod(t), a.valeur, 0.01);
    }
    // No arc: the radii's text is empty, in the state and in its field.
    EXPECT_STREQ(sstate[59], "");
    EXPECT_EQ(texte_montre(13, FAM_SSTATE, 59), "");
    // The panel that used to have this number is not the one shown.
    EXPECT_FALSE(panel_ouvert_ref(18));
}

}  // namespace getest
