// The entity-pair blends of two edges, of an edge and a face and of two faces in the program: a
// profile typed as a chain of segments and elevated, the ball of the "Entity-pair blend" panel's
// radius laid on the entities picked in the front and side views, the material under it filled;
// read back in the top view, then the saved body read back, and again once the piece is
// reopened and re-executed.
#include <gtest/gtest.h>

#include "zvcam_corps.h"
#include "zvcam_program.h"

#include "kit_api.h"
#include "kit_blend.h"
#include "kit_boolean.h"
#include "kit_check.h"
#include "kit_file.h"
#include "kit_query.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Replaces the text of a panel field and validates it with Return.
void remplit(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 16; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte) zvtest::fake_key(d, c == '.' ? XK_period : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// The frame of the profile in the single view of the window at (x, y).
void cadre_seul(Display* d, int x, int y, int* g, int* h, int* dr, int* b)
{
    for (int i = 0; i < 100; ++i) {
        Image im(d, x + 70, y + 540, 420, 375);
        if (im.ok() && im.frame(100, 60, g, h, dr, b) && *dr - *g > 100 && *b - *h > 60) break;
        usleep(100000);
    }
}

// A D-shaped prism from the menus: three sides typed as a chain from (-40, -40), the fourth an
// arc by three points through (-32, -55) back to (-40, -40), elevated by 20; a local face
// operation on its curved side, picked in the front view, with the value typed in the field of
// the "Local face operations" panel, then, for a turn, the edge at x = -40 that the side ends
// on. The windows after it, then after a redraw (Ctrl+R); the body saved.
struct CoteCourbe {
    Execution x;
    size_t champs = 0;
    bool question = false;
    long ecarts = -1;
    Corps c;
};

class PairBlendOnScreen : public Program {
protected:
    // The whole screen into ZV_SHOT_DIR, when it is set.
    Geste photo(const std::string& nom)
    {
        return regarde([this, nom](Display*, int, int) {
            usleep(800000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        });
    }
    // The profile's frame in the single view (left, top, right, bottom), and a lasso about it.
    static Geste mesure(std::array<int, 4>& c)
    {
        return regarde([&c](Display* d, int x, int y) { cadre_seul(d, x, y, &c[0], &c[1], &c[2], &c[3]); });
    }
    static Geste lasso(const std::array<int, 4>& c)
    {
        return regarde([&c](Display* d, int, int) {
            zvtest::fake_click(d, c[0] - 20, c[3] + 20);
            usleep(500000);
            zvtest::fake_click(d, c[2] + 20, c[1] - 20);
            usleep(500000);
        });
    }
    // The arc's circle: the chord of 30 and its rise of 8.
    static constexpr double arc_r = (15.0 * 15 + 8 * 8) / 16, arc_cx = -32 - arc_r, arc_cy = -55;
    // The volume of the prism whose arc, of radius arc_r + d, turned by degres about the corner (-40,
    // py), integrated across y.
    static double volume(double py, double degres, double d = 0)
    {
        const double t = degres * std::acos(-1.0) / 180, dx = arc_cx + 40, dy = arc_cy - py, q = arc_r + d;
        const double x0 = -40 + dx * std::cos(t) - dy * std::sin(t), y0 = py + dx * std::sin(t) + dy * std::cos(t);
        double a = 0;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double y = -70 + 30 * (i + 0.5) / n;
            a += x0 + std::sqrt(std::max(0.0, q * q - (y - y0) * (y - y0))) + 90;
        }
        return 20 * a * 30 / n;
    }
    CoteCourbe opere(const char* code, size_t champ, const char* valeur, bool arete, const std::string& tag)
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CoteCourbe k;
        auto attend = [](int s) { return regarde([s](Display*, int, int) { sleep(unsigned(s)); }); };
        std::array<int, 4> cadre = {-1, -1, -1, -1};
        // The front view (window 3, x across and z up) frames the straight part, x from -90 to -40.
        int g3 = -1, h3 = -1, d3 = -1, b3 = -1;
        const Geste mesure4 = regarde([&](Display* d, int x, int y) {
            for (int i = 0; i < 100; ++i) {
                Image im3(d, x + 70, y + 540, 230, 375);
                if (im3.ok() && im3.frame(60, 30, &g3, &h3, &d3, &b3) && d3 - g3 > 60 && b3 - h3 > 15) break;
                usleep(100000);
            }
        });
        auto clique = [&](double u, double z, bool face) {
            return regarde([&, u, z, face](Display* d, int, int) {
                zvtest::fake_click(d, int(std::lround(g3 + (u + 90) / 50 * (d3 - g3))),
                                   int(std::lround(b3 - z / 20 * (b3 - h3))));
                usleep(800000);
                if (face) k.question = accepte(d);
            });
        };
        const Geste champ_valeur = regarde([&](Display* d, int, int) {
            const std::vector<Place> c = champs_panneau(d, "Local face operations");
            k.champs = c.size();
            if (c.size() > champ) remplit(d, c[champ], valeur);
        });
        std::vector<Geste> gestes = {
            frappe("!213"), frappe("-40,-40"), frappe("-50,0"), frappe("0,-30"), frappe("50,0"), touche(XK_Escape),
            frappe("!235"), frappe("-32,-55"), frappe("-40,-40"), touche(XK_Escape), mesure(cadre), photo(tag + "_profile"),
            frappe("!30100"), regarde([](Display* d, int, int) { coche_vecteur(d); }), lasso(cadre), frappe("0,0,20"),
            touche(XK_Escape), frappe("!309"), mesure4, photo(tag + "_before"), frappe(code), champ_valeur,
            clique(-90, 10, false), attend(3), clique(-35, 10, true), attend(2), frappe("0"), attend(2)};
        if (arete) gestes.push_back(clique(-40, 10, false));
        for (const Geste& g : {attend(5), photo(tag + "_after"), touche(XK_Escape), compare_redessin(&k.ecarts, tag),
                               SAUVE_AUTO, FIN, touche(XK_n)})
            gestes.push_back(g);
        k.x = run("-m", "", gestes);
        k.c = corps_sauve(dir_ / "SAUV_ACI");
        // What every such operation gives: a clean run, the panel's two fields, the side's
        // question answered, one valid body of six faces, and windows a redraw leaves as they are.
        EXPECT_EQ(k.x.status, 0) << tag << "\n" << k.x.sortie;
        EXPECT_EQ(k.champs, 2u) << tag;
        EXPECT_TRUE(k.question) << tag << ": the curved side's question";
        EXPECT_EQ(k.x.sortie.find("api_"), std::string::npos) << tag << "\n" << k.x.sortie;
        EXPECT_TRUE(k.c.lu) << tag;
        EXPECT_EQ(k.c.corps, 1) << tag;
        EXPECT_TRUE(k.c.valide) << tag;
        EXPECT_EQ(k.c.faces, 6) << tag;
        EXPECT_EQ(k.ecarts, 0) << tag << ": pixels of the windows that a redraw changes after the operation";
        return k;
    }
};

// A user point of the plane, and a click in the front view at abscissa u and height z (in the
// side view at ordinate u, for a face seen from the side), on a face (its question accepted)
// or not.
struct Point {
    double u, v;
};
struct Pique {
    double u, z;
    bool face, cote = false;
    // Typed instead of a click.
    const char* tape = nullptr;
};

// The circular segment of a disc of radius r cut by a chord at distance d from its centre, and
// the one under a chord that subtends the angle a.
double segment(double r, double d) { return r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d); }
double secteur_moins_corde(double r, double a) { return r * r / 2 * (a - std::sin(a)); }

// The area of the profile typed as moves from (-90, -70), by the shoelace formula.
double aire(const std::vector<const char*>& profil)
{
    double x = -90, y = -70, a = 0;
    for (const char* t : profil) {
        double dx = 0, dy = 0;
        std::sscanf(t, "%lf,%lf", &dx, &dy);
        a += x * (y + dy) - (x + dx) * y;
        x += dx, y += dy;
    }
    return std::fabs(a) / 2;
}

// Each case: the profile typed as a chain of segments from (-90, -70), x up to -40 and y up to
// `haut`, elevated by 20; the blend's code, radius, picks (the solid first) and typed help
// point; where the ball's centre lies; in the top view, the points of the drawing the fill
// takes away and the abscissas where the ball's arc is drawn after.
struct Cas {
    const char* nom;
    // The area the fill adds to the profile's.
    double remplie;
    std::vector<const char*> profil;
    double haut;
    const char* code;
    std::vector<Pique> piques;
    const char* aide;
    double rayon;
    Point centre;
    std::vector<Point> partis;
    std::vector<double> arc;
    // The panel whose first field takes the radius (the angle), its count of fields; the
    // other area the operation may add (a turn either way about its edge).
    const char* panneau = "Entity-pair blend";
    size_t champs = 1;
    double autre = std::nan("");
};

// The slot: top edges at x = -70 and -62, walls leaning out to a floor at y = -50 from -76 to
// -56 (apart enough in the front view for the picks to tell the edges). A ball of radius 5 on
// both top edges has its centre at (-66, -37) and dips to y = -42; the fill hides the floor and
// the walls. The step: a floor at y = -55 from -90 to -68, a wall leaning over it up to the
// edge at (-76, -50); a ball of radius 6 on the floor touching that edge has its centre at
// (-76 - sqrt(35), -49); the fill hides the wall and the floor right of the ball. The corner: a
// floor at y = -54 from -90 to -67, a chamfer up to (-64, -51), a wall at x = -64 up to the
// top; a ball of radius 8 on the floor and the wall (picked in the side view) has its centre at
// (-72, -46), clear of the chamfer; the fill hides the chamfer and the faces near it. The same
// chamfer turned by 20 degrees about its lower edge, picked in the front view: it meets the
// wall at 65 or 25 degrees, as the edge runs up or down, and leaves its old place.
const std::vector<Cas>& cas()
{
    static const std::vector<Cas> c = {
        {"two edges", 140 - segment(5, 3), {"50,0", "0,30", "-22,0", "6,-10", "-20,0", "6,10", "-20,0", "0,-30"}, -40, "!30142",
         {{-90, 10, false}, {-70, 10, false}, {-62, 10, false}}, "-66,-41,10", 5, {-66, -37},
         {{-70, -50}, {-68, -50}, {-66, -50}, {-64, -50}, {-62, -50}, {-74.2, -47}, {-73, -45}, {-71.8, -43}},
         {-68, -66, -64}},
        {"an edge then a face", 2.5 * (std::sqrt(35.0) + 8) - secteur_moins_corde(6, std::acos(-1.0) / 2 - std::atan(1 / std::sqrt(35.0))), {"50,0", "0,20", "-36,0", "8,-5", "-22,0", "0,-15"}, -50, "!30141",
         {{-90, 10, false}, {-76, 10, false}, {-85, 10, true}}, "-79,-53,10", 6, {-76 - std::sqrt(35.0), -49},
         {{-75, -55}, {-72.5, -55}, {-70, -55}, {-73.6, -51.5}, {-72, -52.5}, {-70.4, -53.5}},
         {-78, -77, -76.5}},
        {"two faces", 64 - 16 * std::acos(-1.0) - 4.5, {"50,0", "0,30", "-24,0", "0,-11", "-3,-3", "-23,0", "0,-16"}, -40,
         "!30140", {{-90, 10, false}, {-85, 10, true}, {-45, 10, true, true}}, "-71,-47,10", 8, {-72, -46},
         {{-67.6, -54}, {-67.2, -54}, {-66.5, -53.5}, {-65.5, -52.5}, {-64.5, -51.5}, {-64, -51}, {-64, -50.5}},
         {-68, -67, -66}},
        {"a face turned", 4.5 * (std::tan(std::acos(-1.0) * 65 / 180) - 1),
         {"50,0", "0,30", "-24,0", "0,-11", "-3,-3", "-23,0", "0,-16"}, -40, "!30127",
         {{-90, 10, false}, {-65.5, 10, true}, {0, 0, false, false, "0"}, {-67, 10, false}}, nullptr, 20, {-67, -54},
         {{-65, -52}, {-64.6, -51.6}}, {}, "Local face operations", 2,
         4.5 * (std::tan(std::acos(-1.0) * 25 / 180) - 1)},
    };
    return c;
}

// Each case made, the windows are those a redraw (Ctrl+R) gives, and the top view that of the
// piece read back: nothing the command lit stays, and the profile under the solid stays drawn.
TEST_F(PairBlendOnScreen, TheMaterialUnderTheBallIsFilled)
{
  for (const Cas& k : cas()) {
    // A work directory of its own: the settings the run before kept stay out.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string tag = k.code + 1;
    // The profile's frame in the single view, for the lasso about it.
    std::array<int, 4> cadre = {-1, -1, -1, -1};
    const Geste vecteur_tape = regarde([](Display* d, int, int) { coche_vecteur(d); });
    // With four views, the solid in the top view (window 1) and in the front view (window 3,
    // x across and z up), its z = 0 side on the horizontal axis.
    int g1 = -1, h1 = -1, d1 = -1, b1 = -1, g3 = -1, h3 = -1, d3 = -1, b3 = -1, g2 = -1, h2 = -1, d2 = -1, b2 = -1;
    const Geste mesure4 = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            // The side view (window 2, y across and z up) on its z = 0 axis too.
            Image im1(d, x + 70, y + 320, 250, 135), im3(d, x + 70, y + 540, 230, 375), im2(d, x + 685, y + 80, 230, 375);
            if (im1.ok() && im1.frame(60, 30, &g1, &h1, &d1, &b1) && d1 - g1 > 60 && im3.ok() &&
                im3.frame(60, 30, &g3, &h3, &d3, &b3) && d3 - g3 > 60 && b3 - h3 > 15 && im2.ok() &&
                im2.frame(40, 30, &g2, &h2, &d2, &b2) && d2 - g2 > 40 && b2 - h2 > 15)
                break;
            usleep(100000);
        }
    });
    auto dessus = [&](Point p) {
        return std::array<int, 2>{int(std::lround(g1 + (p.u + 90) / 50 * (d1 - g1))),
                                  int(std::lround(b1 - (p.v + 70) / (k.haut + 70) * (b1 - h1)))};
    };
    auto devant = [&](double u, double z) {
        return std::array<int, 2>{int(std::lround(g3 + (u + 90) / 50 * (d3 - g3))),
                                  int(std::lround(b3 - z / 20 * (b3 - h3)))};
    };
    auto cote = [&](double v, double z) {
        return std::array<int, 2>{int(std::lround(g2 + (v + 70) / (k.haut + 70) * (d2 - g2))),
                                  int(std::lround(b2 - z / 20 * (b2 - h2)))};
    };
    size_t champs = 0;
    const Geste rayon = regarde([&](Display* d, int, int) {
        const std::vector<Place> c = champs_panneau(d, k.panneau);
        champs = c.size();
        if (!c.empty()) remplit(d, c[0], std::to_string(int(k.rayon)));
    });
    bool acceptees = true;
    auto pique = [&](Pique q) {
        if (q.tape) return frappe(q.tape);
        return regarde([&, q](Display* d, int, int) {
            const auto p = q.cote ? cote(q.u, q.z) : devant(q.u, q.z);
            zvtest::fake_click(d, p[0], p[1]);
            usleep(800000);
            if (q.face) {
                // The ray's first hit is the bottom side, the floor the next; from the side,
                // the end and the wall.
                acceptees = repond(d, true) && acceptees;
                usleep(500000);
                acceptees = accepte(d) && acceptees;
                usleep(500000);
            }
        });
    };
    // In the top view: how many of the points the fill takes away are drawn, and how many of
    // the arc's.
    std::vector<std::pair<int, int>> vues;
    // The top view's pixels after the blend, and in the piece read back.
    std::vector<unsigned long> dessus_apres, dessus_relu;
    auto pixels_dessus = [&](std::vector<unsigned long>& p) {
        return regarde([&](Display* d, int, int) {
            usleep(500000);
            Image im(d, g1 - 10, h1 - 10, d1 - g1 + 20, b1 - h1 + 20);
            p.clear();
            for (int y = h1 - 10; im.ok() && y < b1 + 10; ++y)
                for (int x = g1 - 10; x < d1 + 10; ++x) p.push_back(im.pixel(x, y));
        });
    };
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(500000);
        Image im(d, g1 - 10, h1 - 10, d1 - g1 + 20, b1 - h1 + 20);
        int partis = 0, arc = 0;
        for (Point p : k.partis) {
            const auto e = dessus(p);
            partis += im.ok() && im.lit_near(e[0], e[1], 1);
        }
        for (double u : k.arc) {
            const double du = u - k.centre.u;
            const auto e = dessus({u, k.centre.v - std::sqrt(k.rayon * k.rayon - du * du)});
            arc += im.ok() && im.lit_near(e[0], e[1], 1);
        }
        vues.emplace_back(partis, arc);
    });
    std::vector<Geste> gestes = {frappe("!213"), frappe("-90,-70")};
    for (const char* t : k.profil) gestes.push_back(frappe(t));
    for (const Geste& x : {touche(XK_Escape), mesure(cadre), photo(tag + "_profile"), frappe("!30100"), vecteur_tape, lasso(cadre),
                           frappe("0,0,20"), touche(XK_Escape), frappe("!309"), mesure4, photo(tag + "_before"), lit,
                           frappe(k.code), rayon})
        gestes.push_back(x);
    for (Pique q : k.piques) gestes.push_back(pique(q));
    if (k.aide) gestes.push_back(frappe(k.aide));
    // The blend is slow under the sanitizers, and an Escape before it is done would stop it:
    // the drawing is read again until it shows the arc, at most three minutes.
    const Geste rempli = regarde([&](Display* d, int x, int y) {
        for (int i = 0;; ++i) {
            lit.regarde(d, x, y);
            if (vues.back().second == int(k.arc.size()) || i == 359) break;
            vues.pop_back();
        }
    });
    long ecarts = -1;
    for (const Geste& x : {rempli, photo(tag + "_after"), touche(XK_Escape), compare_redessin(&ecarts, tag),
                           pixels_dessus(dessus_apres), SAUVE_AUTO, FIN, touche(XK_n)})
        gestes.push_back(x);
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << k.nom << "\n" << r.sortie;
    EXPECT_EQ(champs, k.champs) << k.nom << ": the panel's fields";
    EXPECT_TRUE(acceptees) << k.nom << ": the face's question";
    EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << k.nom << "\n" << r.sortie;
    ASSERT_EQ(vues.size(), 2u) << k.nom;
    const int n = int(k.partis.size()), m = int(k.arc.size());
    EXPECT_EQ(vues[0], std::make_pair(n, 0)) << k.nom << ": before, the drawing whole and no arc";
    // The profile the solid was elevated from stays, under the solid's bottom: the points the
    // fill takes from the solid are still drawn by it, as in the piece read back.
    EXPECT_EQ(vues[1], std::make_pair(n, m)) << k.nom << ": after, the profile that stays and the arc";
    EXPECT_EQ(ecarts, 0) << k.nom << ": pixels of the windows that a redraw changes";
    // The body saved, the same once the piece is read back (and saved again), the same once it
    // is re-executed from what was read back; its volume the prism's and the fill's.
    const Corps fait = corps_sauve(dir_ / "SAUV_ACI");
    ASSERT_TRUE(fait.lu) << k.nom;
    EXPECT_EQ(fait.corps, 1) << k.nom;
    EXPECT_TRUE(fait.valide) << k.nom;
    const double v = 20 * (aire(k.profil) + k.remplie), w = 20 * (aire(k.profil) + k.autre);
    EXPECT_TRUE(std::fabs(fait.volume - v) < 1e-4 || std::fabs(fait.volume - w) < 1e-4)
        << k.nom << ": " << fait.volume << " for " << v << " (or " << w << ")";
    for (const char* option : {"-r", "-e"}) {
        const Execution s = run(option, "", {photo(tag + (option[1] == 'e' ? "_reexecuted" : "_read")),
                                            pixels_dessus(dessus_relu), SAUVE_AUTO, FIN, touche(XK_n)});
        EXPECT_FALSE(dessus_apres.empty()) << k.nom;
        EXPECT_TRUE(dessus_relu == dessus_apres) << k.nom << " " << option << ": the top view after the blend";
        EXPECT_EQ(s.status, 0) << k.nom << " " << option << "\n" << s.sortie;
        EXPECT_EQ(s.sortie.find("api_"), std::string::npos) << k.nom << " " << option << "\n" << s.sortie;
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0)
            << k.nom << " " << option;
        const Corps c = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(c.lu) << k.nom << " " << option;
        EXPECT_EQ(c.corps, 1) << k.nom << " " << option;
        EXPECT_TRUE(c.valide) << k.nom << " " << option;
        EXPECT_EQ(c.faces, fait.faces) << k.nom << " " << option;
        EXPECT_NEAR(c.volume, fait.volume, 1e-6 * fait.volume) << k.nom << " " << option;
    }
  }
}



// The turn (30127) of the curved side by 10 degrees one way and the other about the edge: the
// saved body is valid, has its six faces, and its volume is the prism of the profile whose arc
// turned so about that edge's corner (either corner, the two edges lying one behind the other
// there). The windows after the turn are those a redraw gives: nothing of the old side stays.
TEST_F(PairBlendOnScreen, ACurvedSideTurnsEitherWayAboutAnEdgeItEndsOn)
{
    for (const char* angle : {"10", "-10"}) {
        const CoteCourbe k =
            opere("!30127", 0, angle, true, std::string("30127_curved_") + (angle[0] == '-' ? "minus" : "plus"));
        ASSERT_TRUE(k.c.lu) << angle;
        const double t = std::atof(angle), haut = volume(-40, t), bas = volume(-70, t);
        EXPECT_TRUE(std::fabs(k.c.volume - haut) < 1e-4 || std::fabs(k.c.volume - bas) < 1e-4)
            << angle << ": " << k.c.volume << " for " << haut << " or " << bas << " (untouched " << volume(-40, 0)
            << ")";
    }
}

// The offset (30128) of the curved side alone by 2 out and 2 in, the distance typed in the
// panel's second field: the arc's circle grows or shrinks about its centre, the plane sides
// follow; the saved body is valid with its six faces and the volume integrated so. The windows
// after it are those a redraw gives.
TEST_F(PairBlendOnScreen, ACurvedSideOffsetLeavesTheWindowsAsARedrawDrawsThem)
{
    for (const char* distance : {"2", "-2"}) {
        const CoteCourbe k = opere("!30128", 1, distance, false,
                                   std::string("30128_curved_") + (distance[0] == '-' ? "in" : "out"));
        ASSERT_TRUE(k.c.lu) << distance;
        EXPECT_NEAR(k.c.volume, volume(-40, 0, std::atof(distance)), 1e-4) << distance;
    }
}

}  // namespace

namespace {

// A boss on a plate from the menus: the profile of the cases above, from (-90, -70) to (-40,
// -40), elevated 20, a closed curve about (-65, -55) elevated 24, the two joined by the union.
// Then the entity-pair blend of an edge and a face (!30141) of radius 5: the boss's top edge,
// 4 over the plate, picked in the front view (in the top view its foot hides it), and the
// plate's top, picked in the top view, the help point typed out from the boss. The curve: a
// closed spline of typed poles, twelve points of the lobed curve 8 + 0.15 cos 3t begun and
// ended halfway between the last and the first, so that it runs on tangent across its ends; or
// the ellipse command's, of the semi-axes 10 and 8 set in its panel. The program's splines are
// clamped and its ellipses become splines in the solid, so the top edge is closed but not
// periodic, tangent across its closing point. The blend is made, the boss convex: the fill's
// section in each normal plane of the edge is the rectangle from the wall out to the reach and
// up to the top less the ball's disc, so its volume is the edge's length times the section's
// area plus a whole turn times the section's first moment about the wall. The piece read back
// and re-executed holds the same body.
class BossPairOnScreen : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Rstate --\n   |RSTATE|70|10|\n   |RSTATE|71|8|\n   |RSTATE|72|0|\n";
    }
    static constexpr double cx = -65, cy = -55, r = 5;
    // The boss's outline at the angle t about its centre (the spline's poles there).
    static Point lobe(double t)
    {
        const double q = 8 + 0.15 * std::cos(3 * t);
        return {cx + q * std::cos(t), cy + q * std::sin(t)};
    }
    static Point ellipse(double t) { return {cx + 10 * std::cos(t), cy + 8 * std::sin(t)}; }
    void essaie(bool spline)
    {
        const std::string nom = spline ? "boss_pair_spline" : "boss_pair_ellipse";
        auto photo = [&](std::string n) {
            return regarde([&, n](Display*, int, int) {
                usleep(800000);
                if (const char* dir = getenv("ZV_SHOT_DIR")) {
                    const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + n + ".png";
                    if (system(c.c_str()) != 0) ADD_FAILURE() << c;
                }
            });
        };
        const Geste attente = regarde([](Display*, int, int) { usleep(1000000); });
        // The profile's frame in the single view, and a user point there.
        int g = -1, h = -1, dr = -1, b = -1;
        const Geste mesure = regarde([&](Display* d, int x, int y) { cadre_seul(d, x, y, &g, &h, &dr, &b); });
        auto seul = [&](Point p, unsigned bouton = 1) {
            return regarde([&, p, bouton](Display* d, int, int) {
                zvtest::fake_click(d, int(std::lround(g + (p.u + 90) / 50 * (dr - g))),
                                   int(std::lround(b - (p.v + 70) / 30 * (b - h))), bouton);
                usleep(800000);
            });
        };
        // The Elevation panel's flag set, for the vector typed; it stays set for the next.
        const Geste vecteur = regarde([](Display* d, int, int) { coche_vecteur(d); });
        // With four views, the plate in the top view (window 1) and in the front view (window
        // 3, x across and z up), its z = 0 side on the horizontal axis.
        int g1 = -1, h1 = -1, d1 = -1, b1 = -1, g3 = -1, h3 = -1, d3 = -1, b3 = -1;
        const Geste mesure4 = regarde([&](Display* d, int x, int y) {
            for (int i = 0; i < 100; ++i) {
                Image im1(d, x + 70, y + 320, 250, 135), im3(d, x + 70, y + 540, 230, 375);
                if (im1.ok() && im1.frame(60, 30, &g1, &h1, &d1, &b1) && d1 - g1 > 60 && im3.ok() &&
                    im3.frame(60, 30, &g3, &h3, &d3, &b3) && d3 - g3 > 60 && b3 - h3 > 15)
                    break;
                usleep(100000);
            }
        });
        auto devant = [&](double u, double z) {
            return regarde([&, u, z](Display* d, int, int) {
                zvtest::fake_click(d, int(std::lround(g3 + (u + 90) / 50 * (d3 - g3))),
                                   int(std::lround(b3 - z / 20 * (b3 - h3))));
                usleep(800000);
            });
        };
        size_t champs = 0;
        const Geste rayon = regarde([&](Display* d, int, int) {
            const std::vector<Place> c = champs_panneau(d, "Entity-pair blend");
            champs = c.size();
            if (!c.empty()) remplit(d, c[0], "5");
        });
        bool face = false, boite = false;
        // The plate's top, the first face a ray down meets there.
        const Geste dessus = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, int(std::lround(g1 + 5.0 / 50 * (d1 - g1))), int(std::lround(b1 - 5.0 / 30 * (b1 - h1))));
            usleep(800000);
            face = accepte(d);
            usleep(500000);
        });
        // After the blend, once the piece is saved: no error's box.
        const Geste sans_erreur = regarde([&](Display* d, int, int) {
            usleep(300000);
            boite = fenetre(d, DefaultRootWindow(d), "rror") != 0;
            if (boite) zvtest::fake_key(d, XK_Return), usleep(500000);
        });
        const Geste garde = regarde([this](Display*, int, int) {
            usleep(300000);
            std::error_code e;
            fs::copy_file(dir_ / "SAUV_ACI", dir_ / "avant", fs::copy_options::overwrite_existing, e);
        });
        std::vector<Geste> gestes = {frappe("!213"), frappe("-90,-70"), frappe("50,0"), frappe("0,30"), frappe("-50,0"),
                                     frappe("0,-30"), touche(XK_Escape), mesure, frappe("!30100"), vecteur,
                                     seul({-95, -74}), seul({-35, -36}), frappe("0,0,20"), touche(XK_Escape)};
        if (spline) {
            const Point a = lobe(0), c = lobe(-M_PI / 6), milieu{(a.u + c.u) / 2, (a.v + c.v) / 2};
            gestes.insert(gestes.end(), {frappe("!20004"), attente, seul({-30, -20}, 2)});
            for (int i = -1; i <= 12; ++i) {
                const Point q = i < 0 || i == 12 ? milieu : lobe(M_PI * i / 6);
                char t[64];
                std::snprintf(t, sizeof t, "%.4f,%.4f", q.u, q.v);
                Geste k = frappe("");
                k.frappe = t;
                gestes.push_back(k);
            }
            gestes.push_back(frappe("0"));
        } else {
            gestes.insert(gestes.end(), {frappe("!20009"), frappe("-65,-55"), attente});
        }
        const Point droite = spline ? lobe(0) : ellipse(0), gauche = spline ? lobe(M_PI) : ellipse(M_PI);
        const double dehors = droite.u + std::sqrt(24.0);
        char aide[64];
        std::snprintf(aide, sizeof aide, "%.4f,-55,19.7", dehors);
        Geste point_aide = frappe("");
        point_aide.frappe = aide;
        gestes.insert(gestes.end(),
                      {touche(XK_Escape), photo(nom + "_profile"), frappe("!30100"), seul({cx - 12, cy - 11}),
                       seul({cx + 12, cy + 11}), frappe("0,0,24"), touche(XK_Escape), frappe("!30110"),
                       seul({-90, -55}), seul(gauche), touche(XK_Escape), SAUVE_AUTO, garde, frappe("!309"), mesure4,
                       photo(nom + "_solid"), frappe("!30141"), rayon, devant(-90, 10), devant(cx, 24), dessus,
                       point_aide, SAUVE_APRES_CALCUL, SAUVE_AUTO, sans_erreur, photo(nom + "_after"), touche(XK_Escape),
                       SAUVE_AUTO, FIN, touche(XK_n)});
        const Execution x = run("-m", "", gestes);
        ASSERT_EQ(x.status, 0) << x.sortie;
        EXPECT_EQ(champs, 1u) << "the panel's radius";
        EXPECT_TRUE(face) << "the face's question";
        EXPECT_FALSE(boite) << "an error's box\n" << x.sortie;
        EXPECT_EQ(x.sortie.find("api_"), std::string::npos) << x.sortie;
        const Corps avant = corps_sauve(dir_ / "avant"), apres = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(avant.lu && apres.lu) << x.sortie;
        EXPECT_EQ(avant.corps, 1);
        EXPECT_EQ(apres.corps, 1);
        EXPECT_TRUE(avant.valide && apres.valide);

        // The boss's closed top edge at z = 24 in the body saved before, its length by chords
        // refined twice over.
        ASSERT_TRUE(api_start_modeller().ok());
        FILE* f = std::fopen((dir_ / "avant").c_str(), "r");
        ASSERT_TRUE(f);
        ENTITY_LIST l;
        const bool lu = api_restore_entity_list(f, 1, l).ok();
        std::fclose(f);
        ASSERT_TRUE(lu && l.count() > 0);
        BODY* corps = static_cast<BODY*>(l[l.count() - 1]);
        ENTITY_LIST aretes;
        api_get_edges(corps, aretes);
        EDGE* bord = nullptr;
        for (int i = 0; i < aretes.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(aretes[i]);
            const position p = e->start_pos(), q = e->end_pos();
            if (std::fabs(p.z() - 24) < 1e-6 && std::hypot(p.x() - q.x(), p.y() - q.y(), p.z() - q.z()) < 1e-6) bord = e;
        }
        ASSERT_TRUE(bord) << "the boss's closed top edge";
        // Its length and the area it bounds, by chords refined twice over.
        const curve& courbe = bord->geometry()->equation();
        auto cordes = [&](int n, double& aire) {
            double l = 0;
            aire = 0;
            position a = courbe.eval_position(bord->start_param());
            for (int i = 1; i <= n; ++i) {
                const position b = courbe.eval_position(bord->start_param() + (bord->end_param() - bord->start_param()) * i / n);
                l += std::hypot(b.x() - a.x(), b.y() - a.y(), b.z() - a.z());
                aire += 0.5 * (a.x() * b.y() - b.x() * a.y());
                a = b;
            }
            return l;
        };
        double a1 = 0, a2 = 0, a4 = 0;
        const double l1 = cordes(4000, a1), l2 = cordes(8000, a2), l4 = cordes(16000, a4);
        const double longueur = (64 * l4 - 20 * l2 + l1) / 45, aire_bossage = std::fabs(64 * a4 - 20 * a2 + a1) / 45;
        for (int i = 0; i < l.count(); ++i) api_del_entity(l[i]);
        // The section's area and first moment about the wall, over a grid.
        const double portee = std::sqrt(24.0);
        double aire_section = 0, moment = 0;
        const int n = 1000;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double w = portee * (i + 0.5) / n, z = 4.0 * (j + 0.5) / n, cellule = portee * 4.0 / (double(n) * n);
                if (std::hypot(w - portee, z - r) > r) aire_section += cellule, moment += w * cellule;
            }
        // The body made: the plate, 50 by 30 by 20, the boss 4 over it and the fill. (The body's
        // volume before, measured over its spline wall, strays by up to a hundredth of the fill.)
        const double ajout = longueur * aire_section + 2 * M_PI * moment, attendu = 50 * 30 * 20 + 4 * aire_bossage + ajout;
        EXPECT_NEAR(apres.volume, attendu, 1e-4 * ajout);
        std::printf("%s: the body %d faces, volume %.6f (%.6f worked out apart); made %d faces, volume %.6f, worked out "
                    "apart %.6f, the fill %.6f\n",
                    nom.c_str(), avant.faces, avant.volume, 50 * 30 * 20 + 4 * aire_bossage, apres.faces, apres.volume,
                    attendu, ajout);

        // Reopened and re-executed, the piece holds the body made; the blend made again takes a
        // while, the first save waiting on it.
        for (const char* option : {"-r", "-e"}) {
            std::vector<Geste> g = {SAUVE_AUTO, photo(nom + (option[1] == 'e' ? "_reexecuted" : "_read")), SAUVE_AUTO,
                                    FIN, touche(XK_n)};
            if (option[1] == 'r') g.erase(g.begin());
            const Execution e = run(option, "", g);
            EXPECT_EQ(e.status, 0) << option << "\n" << e.sortie;
            EXPECT_EQ(e.sortie.find("api_"), std::string::npos) << option << "\n" << e.sortie;
            EXPECT_EQ(std::count(e.journal.begin(), e.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0)
                << option;
            const Corps c = corps_sauve(dir_ / "SAUV_ACI");
            ASSERT_TRUE(c.lu) << option;
            EXPECT_EQ(c.corps, 1) << option;
            EXPECT_TRUE(c.valide) << option;
            EXPECT_EQ(c.faces, apres.faces) << option;
            EXPECT_NEAR(c.volume, apres.volume, 1e-6 * apres.volume) << option;
        }
    }
};

TEST_F(BossPairOnScreen, TheClosedSplineEdgeOfABossOnAPlateIsRounded)
{
    essaie(true);
}

TEST_F(BossPairOnScreen, TheEllipseCommandsEdgeOfABossOnAPlateIsRounded)
{
    essaie(false);
}

}  // namespace
