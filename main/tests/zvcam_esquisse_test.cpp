// The 2D commands as a draughtsman meets them: a profile of segments drawn through the icons'
// pull-downs, its corners filleted and chamfered, an arc from its last end, then the piece
// re-executed, saved and read back; the screen looked at between the steps.
#include "zvcam_program.h"

#include <algorithm>
#include <map>

#include "zvtest.h"

#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ba_vue.h"
#include "zvacis.h"

namespace {

// One element of a saved piece: its type, its colour and its canonical form.
struct Element {
    int n = 0, type = 0, couleur = 0, profil = 0, manip = 0;
    double f[9] = {};
};

class EsquisseOnScreen : public DessinOnScreen {
protected:
    // The fillets' radius is the panel's, 10; the follow-up after an edit is off.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|1|\n   |BSTATE|426|0|\n\n"
               "# -- Rstate --\n   |RSTATE|69|10|\n";
    }
    // The main icon of that row of the menu window (Points 0, Lines 1, Circles 2, Contours 3,
    // Colour 4, Dimensions 5, Texts 6, Manipulations 7) pressed, dragged onto the entry of that
    // rank of its pull-down and released there.
    static Geste icone(int rangee, int entree)
    {
        return regarde([=](Display* d, int cx, int cy) {
            const int px = cx + 21, py = cy + 46 + 24 * rangee;
            presse_et_deroule(d, px, py);
            const std::vector<Place> b = entrees_deroulees(d, 60);
            int ex = px, ey = py;
            if (int(b.size()) > entree)
                ex = b[size_t(entree)].x + b[size_t(entree)].l / 2, ey = b[size_t(entree)].y + b[size_t(entree)].h / 2;
            else
                ADD_FAILURE() << "the pull-down of icon " << rangee << " shows " << b.size() << " entries";
            usleep(300000);
            zvtest::fake_motion(d, ex - 2, ey);
            usleep(100000);
            zvtest::fake_motion(d, ex, ey);
            usleep(200000);
            zvtest::fake_button(d, 1, false);
            usleep(1000000);
        });
    }
    static Geste menu(int m, int e) { return menu_barre(m, e); }
    // The error box on the screen, its title and a screenshot; confirmed and waited gone.
    Geste boite(bool* vue, const char* photo_nom)
    {
        return regarde([this, vue, photo_nom](Display* d, int, int) {
            Window w = 0;
            *vue = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "rror")) != 0; });
            usleep(300000);
            photo(photo_nom);
            if (!*vue) return;
            clique_bouton(d, w, false);
            attend([&] { return fenetre(d, DefaultRootWindow(d), "rror") == 0; });
        });
    }
    // The elements of a piece saved in the work directory, from element 4 on.
    std::vector<Element> elements(const char* nom)
    {
        std::vector<Element> r;
        const std::string rep = dir_.string() + "/";
        EXPECT_EQ(ouvre_acis(), 0);
        EXPECT_EQ(ouvre_alloue_bdd(rep.c_str()), 0);
        EXPECT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, rep.c_str());
        char lu[256] = "";
        const int lecture = lire_bdd_elt(rep.c_str(), nom, "SAUV_ACI", lu);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(lecture, 1) << nom;
        for (int n = 4; !fin_elt(n); ++n) {
            if (!valid_elt(n)) continue;
            Element e;
            e.n = n;
            e.type = l_type(n);
            e.couleur = l_color(n);
            e.profil = l_prof(n);
            e.manip = l_manip(n);
            int32_t nb = 3;
            l_tabfca(3, &nb, e.f, n);
            r.push_back(e);
        }
        desalloue_typevue();
        desalloue_init();
        ferme_desalloue_bdd();
        return r;
    }
};

// The drawn elements: segments, arcs, lines and circles.
std::vector<Element> geometrie(const std::vector<Element>& v)
{
    std::vector<Element> r;
    for (const Element& e : v)
        if (e.type == 2 || e.type == 3 || e.type == 5 || e.type == 6) r.push_back(e);
    return r;
}

std::string decrit(const std::vector<Element>& v)
{
    std::string s;
    char b[200];
    for (const Element& e : v) {
        snprintf(b, sizeof b, "%d: type %d colour %d (%.3f %.3f) (%.3f %.3f) (%.3f %.3f)\n", e.n, e.type, e.couleur,
                 e.f[0], e.f[1], e.f[3], e.f[4], e.f[6], e.f[7]);
        s += b;
    }
    return s;
}

// The profile (0,0) (60,0) (60,40) (0,40) back to (0,0) drawn with continuation, its corner at
// (60, 40) filleted and the one at the origin chamfered; then an arc from the last end, the
// chamfer's end (10, 0), to (-30, -30) with radius 25: the chord is the diameter. Saved, the
// piece re-executed from the Edit menu: every element is rebuilt where it was, the arc too.
TEST_F(EsquisseOnScreen, TheReexecutionRebuildsTheArcFromTheChamfersEnd)
{
    bool erreur = true, choix = false;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {icone(1, 1), clic(40, 60, 2, false), frappe("0,0"), frappe("60,0"), frappe("!56"),
                       frappe("0,40"), frappe("-60,0"), frappe("0,-40"), touche(XK_Escape),
                       icone(2, 3), clic(60, 30, 1, false), clic(50, 40, 1, false), touche(XK_Escape),
                       icone(2, 5), clic(0, 20, 1, false), clic(30, 0, 1, false), touche(XK_Escape),
                       icone(2, 1), frappe("-30,-30"), frappe("25"), clic(-40, 0, 1, false), touche(XK_Escape),
                       regarde([this](Display*, int, int) { photo("esquisse_avant"); }), SAUVE_AUTO, garde("AVANT"),
                       menu(1, 2), choisit_fichier(dir_ / "P.PCE", &choix), menu(2, 2),
                       regarde([this, &erreur](Display* d, int, int) {
                           usleep(1500000);
                           erreur = fenetre(d, DefaultRootWindow(d), "rror") != 0;
                           photo("esquisse_reexec");
                       }),
                       SAUVE_AUTO, garde("APRES"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    EXPECT_TRUE(choix) << "the file chooser of Save";
    EXPECT_FALSE(erreur) << "no error box after the re-execution";
    const std::vector<Element> avant = elements("AVANT"), apres = elements("APRES");
    // The fillet and the arc: two arcs, the last from (10, 0) to (-30, -30) about (-10, -15).
    std::vector<Element> arcs;
    for (const Element& e : avant)
        if (e.type == 3) arcs.push_back(e);
    ASSERT_EQ(arcs.size(), 2u) << decrit(avant);
    const Element& a = arcs[1];
    EXPECT_NEAR(a.f[6], -10, 1e-9);
    EXPECT_NEAR(a.f[7], -15, 1e-9);
    EXPECT_NEAR(std::hypot(a.f[0] - a.f[6], a.f[1] - a.f[7]), 25, 1e-9);
    EXPECT_EQ(decrit(geometrie(apres)), decrit(geometrie(avant)));
}

// An arc from the last end of the first segment to (-10, 0), radius 25; the segment then moved
// down by 30 through the free modification, the follow-up off: re-executed, the arc has no
// solution (its chord would be 70). The error box names the element; the arc stays where it
// was, on the screen, marked in another colour than the rebuilt segment, and in the piece.
TEST_F(EsquisseOnScreen, AnArcTheReexecutionCannotRebuildIsKeptAndMarked)
{
    bool boite_vue = false;
    int arc_lu[2] = {};
    double arc_plein[2] = {}, segment_lu = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(),
             {icone(2, 1), frappe("-10,0"), frappe("25"), clic(-35, -20, 1, false), touche(XK_Escape),
              regarde([this](Display*, int, int) { photo("garde_avant"); }), SAUVE_AUTO, garde("AVANT"),
              frappe("!9050"), clic(-50, -40, 1, false), clic(-50, -40, 2, false), clic(-80, -70, 1, false),
              clic(-10, -70, 1, false), touche(XK_Escape), touche(XK_Escape), menu(2, 2),
              boite(&boite_vue, "garde_boite"),
              regarde([&](Display* d, int, int) {
                  usleep(800000);
                  photo("garde_apres");
                  if (s_ <= 0) return;
                  Image im(d, 0, 0, 1280, 1024);
                  // Dense samples of a curve: the share lit within a pixel.
                  auto part = [&](const std::function<P(double)>& f) {
                      int n = 0;
                      for (int k = 0; k < 200; ++k) {
                          const P q = f((k + 0.5) / 200);
                          const P e = ecran(q[0], q[1]);
                          n += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 1);
                      }
                      return n / 200.0;
                  };
                  // The segment moved to y = -70 is drawn whole.
                  segment_lu = part([](double t) { return P{-75 + 60 * t, -70}; });
                  // The arc from (-10, -40) to (-10, 0) about (-25, -20), the short way on the
                  // right or the long way on the left.
                  const double a0 = std::atan2(-20, 15), a1 = std::atan2(20, 15);
                  for (int cote = 0; cote < 2; ++cote) {
                      auto f = [=](double t) {
                          const double a = cote == 0 ? a0 + t * (a1 - a0) : a1 + t * (2 * M_PI - (a1 - a0));
                          return P{-25 + 25 * std::cos(a), -20 + 25 * std::sin(a)};
                      };
                      // Lit within a dash's gap of each of 19 places along it.
                      for (int k = 1; k < 20; ++k) {
                          const P e = ecran(f(k / 20.0)[0], f(k / 20.0)[1]);
                          arc_lu[cote] += im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 5);
                      }
                      arc_plein[cote] = part([&](double t) { return f(0.1 + 0.8 * t); });
                  }
              }),
              SAUVE_AUTO, garde("APRES"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    EXPECT_TRUE(boite_vue) << "the re-execution's error box";
    EXPECT_GT(segment_lu, 0.95) << "the moved segment drawn whole";
    const int cote = arc_lu[1] > arc_lu[0] ? 1 : 0;
    EXPECT_EQ(arc_lu[cote], 19) << "the arc on the screen where it was";
    // The mark is the dashed line of the highlight.
    EXPECT_GT(arc_plein[cote], 0.3) << "the arc drawn";
    EXPECT_LT(arc_plein[cote], 0.9) << "the arc marked";
    const std::vector<Element> avant = elements("AVANT"), apres = elements("APRES");
    std::vector<Element> arcs_avant, arcs_apres;
    for (const Element& e : avant)
        if (e.type == 3) arcs_avant.push_back(e);
    for (const Element& e : apres)
        if (e.type == 3) arcs_apres.push_back(e);
    ASSERT_EQ(arcs_avant.size(), 1u) << decrit(avant);
    ASSERT_EQ(arcs_apres.size(), 1u) << "the arc kept in the piece\n" << decrit(apres);
    EXPECT_EQ(decrit(arcs_apres), decrit(arcs_avant));
    EXPECT_EQ(arcs_apres[0].n, arcs_avant[0].n);
}

// The entities of a DXF file: each entity's name and its colour (group 62, 256 when absent).
std::vector<std::pair<std::string, int>> entites_dxf(const fs::path& f)
{
    std::vector<std::pair<std::string, int>> r;
    std::ifstream in(f);
    std::string code, valeur;
    bool dans = false;
    while (std::getline(in, code) && std::getline(in, valeur)) {
        auto net = [](std::string t) {
            t.erase(0, t.find_first_not_of(" \r"));
            t.erase(t.find_last_not_of(" \r") + 1);
            return t;
        };
        code = net(code), valeur = net(valeur);
        if (code == "2" && valeur == "ENTITIES") dans = true;
        if (code == "0" && valeur == "ENDSEC") dans = false;
        if (!dans) continue;
        if (code == "0") r.push_back({valeur, 256});
        if (code == "62" && !r.empty()) r.back().second = std::stoi(valeur);
    }
    return r;
}

// The drawing colour of the palette file the program read whose components are these: its
// index among the drawing colours, -1 when none is.
int couleur_palette(const fs::path& f, int r, int v, int b)
{
    std::ifstream in(f);
    std::string l;
    int reserve = 0, n = -1, k = 0;
    while (std::getline(in, l)) {
        if (l.rfind("nombre de couleurs reserve", 0) == 0) reserve = std::stoi(l.substr(l.find(':') + 1));
        int a = 0, c = 0, d = 0;
        if (std::sscanf(l.c_str(), "%d %d %d;", &a, &c, &d) != 3 || l.find(';') == std::string::npos) continue;
        if (k >= reserve && a == r && c == v && d == b && n < 0) n = k - reserve;
        ++k;
    }
    return n;
}

// Colour, Red chosen from its pull-down, then a segment from (10, 10) to (50, 10) and a circle
// about (30, 20) of radius 15: the segment is red on the screen while the first segment keeps
// its colour (a full circle is drawn in the contrasting colour of construction elements); the
// piece holds both new elements in the palette's red, and the DXF export gives them that colour
// and the first segment its own.
TEST_F(EsquisseOnScreen, TheChosenColourIsTheNewElementsOnScreenInThePieceAndInTheDxf)
{
    const fs::path dxf = dir_ / "COULEUR.DXF";
    bool choix = false, panneau = false;
    int rouges = 0, testes = 0, premier_rouge = 0;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {icone(4, 3), icone(1, 1), clic(40, 60, 2, false), frappe("10,10"), frappe("40,0"),
                       touche(XK_Escape), icone(2, 0), frappe("30,20"), frappe("15"), touche(XK_Escape),
                       regarde([&](Display* d, int, int) {
                           usleep(800000);
                           photo("couleur_rouge");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           auto rouge = [&](double u, double v) {
                               const P e = ecran(u, v);
                               for (int j = -2; j <= 2; ++j)
                                   for (int i = -2; i <= 2; ++i)
                                       if (im.pixel(int(std::lround(e[0])) + i, int(std::lround(e[1])) + j) == 0xff0000) return true;
                               return false;
                           };
                           for (int k = 1; k < 20; ++k, ++testes) rouges += rouge(10 + 2 * k, 10);
                           for (int k = 1; k < 10; ++k) premier_rouge += rouge(-80 + 7 * k, -40);
                       }),
                       SAUVE_AUTO, garde("PIECE"), frappe("!1093"), choisit_fichier(dxf, &choix, 300000),
                       tolerance('V', &panneau, "couleur_dxf.png"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    EXPECT_EQ(rouges, testes) << "the new segment drawn in red";
    EXPECT_EQ(premier_rouge, 0) << "the segment drawn before keeps its colour";
    const int rouge = couleur_palette(dir_ / "DEFAULT.COL", 255, 0, 0);
    ASSERT_GE(rouge, 0);
    const std::vector<Element> v = elements("PIECE");
    std::vector<Element> cercles, segments;
    for (const Element& e : v) {
        if (e.type == 6) cercles.push_back(e);
        if (e.type == 2) segments.push_back(e);
    }
    ASSERT_EQ(cercles.size(), 1u) << decrit(v);
    ASSERT_EQ(segments.size(), 2u) << decrit(v);
    const int reserve = 8;  // the palette file's reserved colours come first
    EXPECT_EQ(cercles[0].couleur, reserve + rouge) << "the circle in the palette's red";
    EXPECT_EQ(segments[1].couleur, reserve + rouge) << "the new segment in the palette's red";
    EXPECT_NE(segments[0].couleur, reserve + rouge) << "the first segment in its own colour";
    ASSERT_TRUE(choix && panneau);
    ASSERT_TRUE(fs::exists(dxf));
    std::vector<int> c_cercle, c_segment;
    for (const auto& e : entites_dxf(dxf)) {
        if (e.first == "CIRCLE") c_cercle.push_back(e.second);
        if (e.first == "LINE") c_segment.push_back(e.second);
    }
    // Drawing colour c is exported as colour number c.
    EXPECT_EQ(c_cercle, std::vector<int>{rouge}) << "the circle's colour in the DXF";
    EXPECT_EQ(c_segment, (std::vector<int>{segments[0].couleur - reserve, rouge})) << "the segments' colours in the DXF";
}

// The pixels of a stretch of the band's message row of a main window h high, from x0 pixels
// off its left side and w wide, once they hold still.
std::vector<unsigned long> rangee_message(Display* d, int x, int y, int h, int x0, int w)
{
    std::vector<unsigned long> p, avant;
    for (int essai = 0; essai < 20; ++essai) {
        usleep(150000);
        p.clear();
        XImage* im = XGetImage(d, DefaultRootWindow(d), x + x0, y + h - 22, unsigned(w), 20, AllPlanes, ZPixmap);
        if (!im) continue;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < w; ++i) p.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        if (p == avant) break;
        avant = p;
    }
    return p;
}

// The prompts as the draughtsman reads them, each command through its pull-down on two
// segments meeting at (-10, -40): the fillet's second pick is not the intersection point's,
// the corner names itself in the band and asks its own picks, the chamfer's second pick is its
// own, the arc asks for the centre's side, the fillet-radius dimension asks the leader's point
// and the shelf's end in two different prompts, and the text asks for its text first.
TEST_F(EsquisseOnScreen, EachPromptSaysWhatTheCommandWaitsFor)
{
    std::map<std::string, std::vector<unsigned long>> vu;
    int hauteur = 0;
    auto note = [&](const char* nom, int x0 = 200, int w = 240) {
        return regarde([&vu, &hauteur, this, nom, x0, w](Display* d, int x, int y) {
            if (hauteur > 0) vu[nom] = rangee_message(d, x, y, hauteur, x0, w);
            photo(nom);
        });
    };
    std::vector<Geste> g = {regarde([&hauteur](Display* d, int, int) {
        XWindowAttributes a;
        if (Window w = fenetre(d, DefaultRootWindow(d), "Copyright"); w && XGetWindowAttributes(d, w, &a)) hauteur = a.height;
    })};
    const std::vector<Geste> s = segment();
    g.insert(g.end(), s.begin(), s.end());
    g.insert(g.end(),
             {icone(1, 1), frappe("0,30"), touche(XK_Escape),
              // The intersection point: its second prompt is "Intersection: second element".
              icone(0, 2), clic(-50, -40, 1, false), note("invite_intersection"), touche(XK_Escape), touche(XK_Escape),
              icone(2, 3), note("invite_conge_1"), note("fonction_conge", 40, 140), clic(-50, -40, 1, false),
              note("invite_conge_2"), touche(XK_Escape), touche(XK_Escape),
              icone(2, 4), note("invite_coin_1"), note("fonction_coin", 40, 140), clic(-50, -40, 1, false),
              note("invite_coin_2"), touche(XK_Escape), touche(XK_Escape),
              icone(2, 5), clic(-50, -40, 1, false), note("invite_chanfrein_2"), touche(XK_Escape), touche(XK_Escape),
              icone(2, 1), frappe("-40,-10"), frappe("25"), note("invite_arc_cote"), touche(XK_Escape), touche(XK_Escape),
              icone(2, 0), frappe("40,20"), frappe("15"), touche(XK_Escape),
              icone(5, 3), clic(55, 20, 1, false), note("invite_cote_attache"), clic(60, 40, 1, false),
              note("invite_cote_palier"), touche(XK_Escape), touche(XK_Escape),
              // The diameter dimension's position prompt is "Position: pick, or type x,y"; the
              // text's, while its panel holds no text, asks for the text first.
              icone(5, 2), clic(55, 20, 1, false), note("invite_cote_position"), touche(XK_Escape), touche(XK_Escape),
              icone(6, 0), note("invite_texte"), touche(XK_Escape), touche(XK_Escape),
              FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    for (const char* n : {"invite_intersection", "invite_conge_1", "invite_conge_2", "invite_coin_1", "invite_coin_2",
                          "invite_chanfrein_2", "invite_arc_cote", "invite_cote_attache", "invite_cote_palier",
                          "fonction_conge", "fonction_coin", "invite_cote_position", "invite_texte"})
        ASSERT_FALSE(vu[n].empty()) << n;
    EXPECT_NE(vu["invite_conge_2"], vu["invite_intersection"]) << "the fillet's second pick has its own prompt";
    EXPECT_NE(vu["invite_conge_2"], vu["invite_conge_1"]);
    EXPECT_NE(vu["fonction_coin"], vu["fonction_conge"]) << "the band names the corner";
    EXPECT_NE(vu["invite_coin_1"], vu["invite_conge_1"]) << "the corner's first pick is its own";
    EXPECT_NE(vu["invite_coin_2"], vu["invite_conge_2"]) << "the corner's second pick is its own";
    EXPECT_NE(vu["invite_coin_2"], vu["invite_intersection"]);
    EXPECT_NE(vu["invite_chanfrein_2"], vu["invite_intersection"]) << "the chamfer's second pick has its own prompt";
    EXPECT_NE(vu["invite_cote_palier"], vu["invite_cote_attache"]) << "the leader's point and the shelf's end";
    EXPECT_NE(vu["invite_texte"], vu["invite_cote_position"]) << "the text is asked before its position";
}

// The profile measure from the Measure menu on a chain of two segments: once its first element is
// picked, the prompt for the last element is written.
TEST_F(EsquisseOnScreen, TheProfileMeasureAsksForTheLastElement)
{
    int hauteur = 0;
    std::vector<unsigned long> dernier;
    std::vector<Geste> g = {regarde([&hauteur](Display* d, int, int) {
        XWindowAttributes a;
        if (Window w = fenetre(d, DefaultRootWindow(d), "Copyright"); w && XGetWindowAttributes(d, w, &a)) hauteur = a.height;
    })};
    const std::vector<Geste> s = segment();
    g.insert(g.end(), s.begin(), s.end());
    g.insert(g.end(), {icone(1, 1), frappe("0,30"), touche(XK_Escape), menu(4, 4), clic(-50, -40, 1, false),
                       regarde([&](Display* d, int x, int y) {
                           if (hauteur > 0) dernier = rangee_message(d, x, y, hauteur, 200, 240);
                           photo("mesure_dernier");
                       }),
                       touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    ASSERT_FALSE(dernier.empty());
    // The prompt's stretch holds text: more than its background and its frame.
    std::map<unsigned long, int> couleurs;
    for (unsigned long c : dernier) couleurs[c]++;
    int encre = 0;
    const int fond = std::max_element(couleurs.begin(), couleurs.end(), [](auto& a, auto& b) { return a.second < b.second; })->second;
    for (auto& c : couleurs) encre += c.second;
    EXPECT_GT(encre - fond, 150) << "the prompt for the last element is written";
}

// The profile measure ended by Escape once its first element is picked: the element's mark
// (drawn bold while the measure waits) goes, and the piece saved after holds no mark of it.
TEST_F(EsquisseOnScreen, AMeasureEndedByEscapeReleasesItsMarkAndSavesNone)
{
    int pendant = 0, apres = 0, avant = 0;
    auto epaisseur = [this](Display* d) {
        // The lit rows across the first segment at x = -50.
        Image im(d, 0, 0, 1280, 1024);
        const P e = ecran(-50, -40);
        int n = 0;
        for (int j = -6; j <= 6; ++j) n += im.lit(int(std::lround(e[0])), int(std::lround(e[1])) + j);
        return n;
    };
    std::vector<Geste> g = segment();
    g.insert(g.end(), {icone(1, 1), frappe("0,30"), touche(XK_Escape),
                       regarde([&](Display* d, int, int) { usleep(500000); avant = epaisseur(d); }),
                       menu(4, 4), clic(-50, -40, 1, false),
                       regarde([&](Display* d, int, int) { usleep(500000); pendant = epaisseur(d); photo("mesure_marque"); }),
                       touche(XK_Escape), touche(XK_Escape),
                       regarde([&](Display* d, int, int) { usleep(800000); apres = epaisseur(d); photo("mesure_fin"); }),
                       SAUVE_AUTO, garde("PIECE"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2);
    EXPECT_GT(pendant, avant) << "the picked element is marked while the measure waits";
    EXPECT_EQ(apres, avant) << "the mark is gone once the measure ends";
    int segments = 0;
    for (const Element& e : elements("PIECE")) {
        if (e.type != 2) continue;
        ++segments;
        EXPECT_EQ(e.profil, 0) << e.n << ": no profile mark saved";
        EXPECT_EQ(e.manip, 0) << e.n << ": no manipulation mark saved";
    }
    EXPECT_EQ(segments, 2);
}

}  // namespace
