// Re-execution of pieces built by the real commands through the scripted input: points, segments
// between them, a circle on a crossing, a tangent segment, a three-point arc, a fillet, a
// chamfer, a dimension on segment ends, a hatching with an island and parallel profiles of the
// chamfered chain and of the hatched outline. Early points are moved by
// their modification command on seeded cases; the piece is re-executed whole, as a range and
// one picked element, and every dependent element is compared with the test's own geometry.
#include "ge_dialogue.h"
#include "ge_cycles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <thread>

#include "ap_app.h"
#include "ba_dmo.h"
#include "ba_par.h"
#include "ba_svc.h"
#include "bd_elr.h"
#include "bd_his.h"
#include "zvdwg.h"
#include "ge_dwg.h"
#include "ba_ord.h"
#include "ge_hac.h"
#include "ge_rex.h"
#include "gr_fen.h"

using getest::oublie_entites_dwg;
using getest::nb_lignes_dwg;
using getest::ligne_dwg;

namespace getest {
namespace {

using namespace std::chrono_literals;

struct P {
    double x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(double k, P a) { return {k * a.x, k * a.y}; }
double cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double len(P a) { return std::hypot(a.x, a.y); }
P unit(P a) { return (1 / len(a)) * a; }

// ---- The test's own geometry.

// Crossing of the lines a0 a1 and b0 b1.
P crossing(P a0, P a1, P b0, P b1)
{
    const P u = a1 - a0, v = b1 - b0;
    const double t = cross(b0 - a0, v) / cross(u, v);
    return a0 + t * u;
}
// Centre of the circle through three points.
P circumcentre(P a, P b, P c)
{
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const double a2 = dot(a, a), b2 = dot(b, b), c2 = dot(c, c);
    return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
            (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}
// The two points of contact of the tangents from q to the circle (c, r).
std::array<P, 2> tangent_points(P q, P c, double r)
{
    const P d = q - c;
    const double l = len(d), a = std::acos(r / l);
    const double b = std::atan2(d.y, d.x);
    return {P{c.x + r * std::cos(b + a), c.y + r * std::sin(b + a)}, P{c.x + r * std::cos(b - a), c.y + r * std::sin(b - a)}};
}
// Fillet of radius r in the corner k of the segments from a to k and from k to b: its centre
// and the contacts on each.
struct Fillet {
    P o, t1, t2;
};
Fillet fillet(P a, P k, P b, double r)
{
    const P u = unit(a - k), v = unit(b - k);
    const double half = std::acos(std::clamp(dot(u, v), -1.0, 1.0)) / 2;
    const double d = r / std::tan(half);
    const P bis = unit(u + v);
    return {k + (r / std::sin(half)) * bis, k + d * u, k + d * v};
}

// Length inside the polygons (even-odd) of the line n . X = d, and the pieces along it.
std::vector<double> scanline(const std::vector<std::vector<P>>& polys, P n, double d)
{
    std::vector<double> t;
    for (const auto& p : polys)
        for (size_t i = 0; i < p.size(); i++) {
            const P a = p[i], b = p[(i + 1) % p.size()];
            const double s1 = dot(n, a) - d, s2 = dot(n, b) - d;
            if ((s1 > 0) == (s2 > 0)) continue;
            const double f = s1 / (s1 - s2);
            const P x = a + f * (b - a);
            t.push_back(-n.y * x.x + n.x * x.y);
        }
    std::sort(t.begin(), t.end());
    return t;
}

// ---- What the commands were given, and what each element must be.
struct Piece {
    P p1, p2, p3, p4;    // the main points; p1 moves
    P q1, r1, q2, r2;    // fixed corners of the fillet and chamfer
    P p5, h1, h2, h3;    // the hatched outline; p5 moves
    std::array<P, 3> ile;  // the island, typed
    P pos;               // the dimension's position
    double rayon, rc, d1, d2;  // circle, fillet, chamfer distances
    int cote_t = 1;      // which tangent point the segment took
    double pas, angle;   // of the hatching
    P ref;
    double dp, dq;       // offsets of the chamfered chain and of the hatched outline
    // Elements
    int e_p1, e_p2, e_p3, e_p4, e_p5, e_h1, e_h2, e_h3;
    int s1, d1e, d2e, cercle, tang, arc, g1, g2, conge, g3, g4, chanf, cote, hach, par1, par2;
    std::vector<int> contour, ilot;
};

// A seeded piece: a convex main quadrilateral on the left of the window, the hatched outline
// on the right.
Piece tirage(std::mt19937& g)
{
    std::uniform_real_distribution<double> u(-12, 12);
    Piece p{};
    p.p1 = {100 + u(g), 120 + u(g)};
    p.p2 = {230 + u(g), 110 + u(g)};
    p.p3 = {240 + u(g), 250 + u(g)};
    p.p4 = {110 + u(g), 240 + u(g)};
    p.q1 = {60 + u(g) / 2, 40 + u(g) / 2};
    p.r1 = {150 + u(g), 30 + u(g) / 3};
    p.q2 = {40 + u(g) / 2, 330 + u(g) / 2};
    p.r2 = {160 + u(g), 355 + u(g) / 3};
    p.p5 = {380 + u(g), 60 + u(g)};
    p.h1 = {560 + u(g), 70 + u(g)};
    p.h2 = {550 + u(g), 330 + u(g)};
    p.h3 = {390 + u(g), 320 + u(g)};
    p.ile = {P{450 + u(g) / 2, 160 + u(g) / 2}, P{500 + u(g) / 2, 170 + u(g) / 2}, P{470 + u(g) / 2, 230 + u(g) / 2}};
    p.pos = {(p.p1.x + p.p2.x) / 2 + 5, (p.p1.y + p.p2.y) / 2 - 30};
    std::uniform_real_distribution<double> r(8, 20), rc(4, 9), d(4, 10), pas(6, 12), ang(-80, 80);
    p.rayon = r(g);
    p.rc = rc(g);
    p.d1 = d(g);
    p.d2 = d(g);
    p.pas = pas(g);
    p.angle = ang(g);
    p.ref = {470, 200};
    std::uniform_real_distribution<double> dp(2, 6), dq(2, 8);
    p.dp = dp(g);
    p.dq = dq(g);
    return p;
}

std::string texte(P a)
{
    char t[80];
    snprintf(t, sizeof t, "%.9f;%.9f", a.x, a.y);
    return t;
}

Pick point_de(int e, P a) { return point_elt(e, a.x, a.y); }
Pick bout(int e, int m, P a) { return {1, 1, 2, e, m, -1, 0, {a.x, a.y, 0}}; }
Pick coin(int a, int b, P k) { return {1, 2, 1000 * l_type(a) + l_type(b), a, 0, b, 0, {k.x, k.y, 0}}; }

// The dimension's text.
std::string texte_cote(int n)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    if (!l_tout_adrspe(1, 5, &type, &nb, &v, n) || !v) return {};
    return std::string(static_cast<const char*>(v), strnlen(static_cast<const char*>(v), 80));
}

class Graine : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|356|E356 no outline to hatch|", "|0|120|E120 no profile|", "|0|100|E100 no solution|",
                "|0|278|E278 the dimension cannot be placed|"};
    }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        // Texts for the range command's two prompts, so that the script sees them come.
        const char* const invites[] = {"|0|719|First element: number, name or pick|", "|0|720|Last element: number, name or pick|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, std::size(invites));
        f_me_close();
        char t[TAILLE_TEXTE_MSG];
        ASSERT_EQ(f_me_open(rep_.path().c_str(), t), 0) << t;
        for (int b : {11, 14, 15, 32, 39, 40, 55, 97, 126, 450}) bstate[b] = 0;
        bstate[BS_SEGMENT_BORNE] = 1;
        bstate[BS_SANS_PAUSE] = 1;
        bstate[BS_DROITE] = bstate[BS_CERCLE] = 1;
        for (int i : {0, 35, 56, 74}) istate[i] = 0;
        istate[IS_COUCHE] = 4;
        istate[IS_MODE_CHANFREIN] = 2;  // the chamfer by two distances
        rstate[RS_DECALAGE_BLOC_DEPART] = rstate[RS_DECALAGE_BLOC_ARRIVEE] = 0;
        for (int i = 101; i <= 106; i++) rstate[i] = 0;
        // Dimensions: aligned, no text shift nor justification.
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_JUSTIFICATION_COTE] = 0;
        istate[IS_GENRE_COTE_LINEAIRE] = 2;
        istate[IS_CAS_COTE_REFERENCE] = 2;
        istate[IS_FORMAT_COTE_LINEAIRE] = 0;
        rstate[RS_DECALAGE_COTE] = 10;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        // Hatching: lines, no pattern file.
        istate[IS_TYPE_HACHURE] = 1;
        istate[IS_CARACTERE_HACHURE] = 'x';
        rstate[RS_ORIGINE_HACHURE_Z] = 0;
        rstate[RS_TAILLE_HACHURE] = 2;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.5;
        std::snprintf(sstate[40], LONG_SSTATE, "%s", "");
        oublie_entites_dwg();
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        bd[0] = bd[fen_], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
        ASSERT_EQ(alloue_ordre(), 0);
        delai_script_ = 0ms;
    }
    void TearDown() override
    {
        desalloue_ordre();
        oublie_entites_dwg();
        Dialogue::TearDown();
    }
    // Runs the command while the gestures are played, each once the command shows its next
    // prompt (the band's text is cleared before each gesture, and set again by the prompt).
    int vite(const std::function<int()>& commande, const std::vector<Geste>& gestes, std::vector<Pick> p = {})
    {
        script_picks(std::move(p));
        memo_mess[0] = 0;
        return joue(commande, [&] {
            for (const Geste& g : gestes) {
                // A prompt without text leaves the band empty, a blank band is no prompt yet:
                // then the command is given the time a user would take.
                for (int i = 0; i < 50 && !memo_mess[0]; i++) std::this_thread::sleep_for(2ms);
                const bool blanc = std::strspn(memo_mess, " ") == std::strlen(memo_mess);
                std::this_thread::sleep_for(blanc ? 300ms : 15ms);
                memo_mess[0] = 0;
                fait(g);
            }
        });
    }
    int cree(int nofo, const std::vector<Geste>& g, std::vector<Pick> p = {})
    {
        return vite([nofo] { return exec_fonction(nofo, MAXELT_gen); }, g, std::move(p));
    }
    // A point typed; its element.
    int point_tape(P a)
    {
        const std::string t = texte(a);
        EXPECT_EQ(cree(203, {frappe(t.c_str())}), 203);
        return dernier_elt();
    }
    // A segment between two point elements.
    int segment_points(int a, P pa, int b, P pb)
    {
        EXPECT_EQ(cree(213, {clic_(), clic_()}, {point_de(a, pa), point_de(b, pb)}), 213);
        return dernier_elt();
    }
    int segment_point_libre(int a, P pa, P b)
    {
        const std::string t = texte(b);
        EXPECT_EQ(cree(213, {clic_(), frappe(t.c_str())}, {point_de(a, pa)}), 213);
        return dernier_elt();
    }
    int segment_tape(P a, P b)
    {
        const std::string ta = texte(a), tb = texte(b);
        EXPECT_EQ(cree(213, {frappe(ta.c_str()), frappe(tb.c_str())}), 213);
        return dernier_elt();
    }
    // The whole piece through the commands.
    void construit(Piece& p)
    {
        p.e_p1 = point_tape(p.p1);
        p.e_p2 = point_tape(p.p2);
        p.e_p3 = point_tape(p.p3);
        p.e_p4 = point_tape(p.p4);
        p.s1 = segment_points(p.e_p1, p.p1, p.e_p2, p.p2);
        p.d1e = segment_points(p.e_p1, p.p1, p.e_p3, p.p3);
        p.d2e = segment_points(p.e_p2, p.p2, p.e_p4, p.p4);
        // The circle on the crossing of the diagonals, its radius typed.
        const P x = crossing(p.p1, p.p3, p.p2, p.p4);
        char r[40];
        snprintf(r, sizeof r, "%.9f", p.rayon);
        ASSERT_EQ(cree(231, {clic_(), frappe(r)}, {croisement(p.d1e, 1, p.d2e, 1, x.x, x.y)}), 231);
        p.cercle = dernier_elt();
        // From the point p2 to the circle, towards the contact left of p2 -> centre.
        const auto tp = tangent_points(p.p2, x, p.rayon);
        const P vise = tp[0];
        ASSERT_EQ(cree(213, {clic_(), clic_()}, {point_de(p.e_p2, p.p2), sur_elt(p.cercle, 6, vise.x, vise.y)}), 213);
        p.tang = dernier_elt();
        p.cote_t = 0;
        // The arc through p1, p4 and p3.
        ASSERT_EQ(cree(235, {clic_(), clic_(), clic_()}, {point_de(p.e_p1, p.p1), point_de(p.e_p4, p.p4), point_de(p.e_p3, p.p3)}), 235);
        p.arc = dernier_elt();
        // The fillet in the corner q1 of p1 -> q1 -> r1.
        p.g1 = segment_point_libre(p.e_p1, p.p1, p.q1);
        p.g2 = segment_tape(p.q1, p.r1);
        snprintf(r, sizeof r, "%.9f", p.rc);
        p.conge = dernier_elt() + 1;
        ASSERT_EQ(cree(221, {frappe(r), clic_()}, {coin(p.g1, p.g2, p.q1)}), 222);
        // The chamfer in the corner q2 of p1 -> q2 -> r2.
        p.g3 = segment_point_libre(p.e_p1, p.p1, p.q2);
        p.g4 = segment_tape(p.q2, p.r2);
        char a[40], b[40];
        snprintf(a, sizeof a, "%.9f", p.d1);
        snprintf(b, sizeof b, "%.9f", p.d2);
        p.chanf = dernier_elt() + 1;
        // Two distances: the first element picked on its length, the second at the corner.
        const P sur_g3 = p.q2 + 0.5 * (p.p1 - p.q2);
        ASSERT_EQ(cree(218, {frappe(a), frappe(b), clic_(), clic_()},
                       {sur_elt(p.g3, 2, sur_g3.x, sur_g3.y), {1, 2, 0, -1, 0, p.g4, 0, {p.q2.x, p.q2.y, 0}}}),
                  219);
        // The dimension of s1 from its first end to its second.
        p.cote = dernier_elt() + 1;
        ASSERT_EQ(cree(420, {clic_(), clic_(), clic_(), echap()}, {bout(p.s1, 1, p.p1), bout(p.s1, 2, p.p2), libre(p.pos.x, p.pos.y)}), 0);
        // The hatched outline: p5 h1 h2 h3 joined by segments, the island typed.
        p.e_p5 = point_tape(p.p5);
        p.e_h1 = point_tape(p.h1);
        p.e_h2 = point_tape(p.h2);
        p.e_h3 = point_tape(p.h3);
        const std::array<std::pair<int, P>, 4> v = {{{p.e_p5, p.p5}, {p.e_h1, p.h1}, {p.e_h2, p.h2}, {p.e_h3, p.h3}}};
        for (size_t i = 0; i < 4; i++) p.contour.push_back(segment_points(v[i].first, v[i].second, v[(i + 1) % 4].first, v[(i + 1) % 4].second));
        for (size_t i = 0; i < 3; i++) p.ilot.push_back(segment_tape(p.ile[i], p.ile[(i + 1) % 3]));
        rstate[RS_PAS_HACHURE] = p.pas;
        rstate[RS_ANGLE_HACHURE] = p.angle;
        rstate[RS_ORIGINE_HACHURE_X] = p.ref.x, rstate[RS_ORIGINE_HACHURE_Y] = p.ref.y;
        p.hach = dernier_elt() + 1;
        ASSERT_EQ(cree(287, {clic_(), clic_()}, {libre(340, 15), libre(595, 385)}), 287);
        ASSERT_EQ(l_type(p.hach), 41);
        ASSERT_EQ(record(p.hach).tri.size(), 2u) << "the outline and its island";
        // The chamfered chain p1 -> c1 -> c2 -> r2 offset to its left, outside its corners; the
        // hatched outline, closed, to its right, outside it.
        const P c1 = p.q2 + p.d1 * unit(p.p1 - p.q2), c2 = p.q2 + p.d2 * unit(p.r2 - p.q2);
        p.par1 = dernier_elt() + 1;
        ASSERT_EQ(profil_parallele(p.p1 + 0.4 * (c1 - p.p1), c2 + 0.7 * (p.r2 - c2), 1, p.dp), 291);
        ASSERT_EQ(record(p.par1).ent, (std::vector<int>{4950, 1141, 1, 0, 1, 1}));
        p.par2 = dernier_elt() + 1;
        ASSERT_EQ(profil_parallele(p.p5 + 0.3 * (p.h1 - p.p5), p.h3 + 0.7 * (p.p5 - p.h3), 2, p.dq), 291);
        ASSERT_EQ(record(p.par2).ent, (std::vector<int>{4950, 1141, 1, 0, 2, 1}));
        for (int n = 12; !fin_elt(n); n++) ASSERT_EQ(l_prof(n), 0) << n << ": no profile chain is left";
    }
    // The pixel (counted down) of user point a in the graphic window.
    void pixel_de(P a, int* px, int* py)
    {
        XWindowAttributes at;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &at);
        select_fenetre(fen_);
        double ux0 = 0, uy0 = 0;
        systouser(0, 0, &ux0, &uy0);
        *px = (int)std::lround(a.x - ux0);
        *py = at.height - (int)std::lround(a.y - uy0);
    }
    // Point element e moved to a through its modification command.
    void deplace_point(int e, P a)
    {
        const std::string t = texte(a);
        EXPECT_EQ(vite([e] { return exec_fonction(9060, e); }, {frappe(t.c_str())}), 9060) << e;
    }
    // The range command with its two bounds typed.
    int bornes(int premier, int dernier)
    {
        const std::string a = std::to_string(premier), b = std::to_string(dernier);
        return vite([] { return exec_fonction(9200, MAXELT_gen); }, {frappe(a.c_str()), frappe(b.c_str())});
    }
    // The picked element re-executed by the selection command: a click on user point a.
    int reexec_pick(P a)
    {
        int px = 0, py = 0;
        pixel_de(a, &px, &py);
        script_digit = {nullptr, nullptr};
        memo_mess[0] = 0;
        return joue([] { return exec_fonction(9204, MAXELT_gen); }, [&] {
            for (int i = 0; i < 50 && !memo_mess[0]; i++) std::this_thread::sleep_for(2ms);
            std::this_thread::sleep_for(memo_mess[0] ? 15ms : 300ms);
            clique(px, py);
        });
    }
    // The parallel profile command (291) on the chain from the element under a to the one under
    // b: the first picked near its start and that start accepted, the last picked near its end
    // and that end accepted (a click in the window answers the question with its first answer);
    // side and distance from the panel, the profile chains cleared after, as in the program.
    int profil_parallele(P a, P b, int cote, double decal)
    {
        istate[IS_COTE_PROFIL_PARALLELE] = cote;
        istate[IS_DECOUPE_PROFIL_PARALLELE] = 1;
        bstate[BS_RACCORD_PROFIL_PARALLELE] = 0;
        rstate[RS_DECALAGE_PROFIL_PARALLELE] = decal;
        rstate[RS_TOLERANCE_COURBE] = 0.1;
        bstate[BS_SUPPRO] = 1;
        std::array<std::array<int, 2>, 4> clics{};
        pixel_de(a, &clics[0][0], &clics[0][1]);
        pixel_de(b, &clics[2][0], &clics[2][1]);
        clics[1] = clics[0], clics[3] = clics[2];
        // The elements are found by the window's own search.
        script_digit = {nullptr, nullptr};
        memo_mess[0] = 0;
        const int r = joue([] { return exec_fonction(291, MAXELT_gen); }, [&] {
            for (const auto& [x, y] : clics) {
                for (int i = 0; i < 50 && !memo_mess[0]; i++) std::this_thread::sleep_for(2ms);
                const bool blanc = std::strspn(memo_mess, " ") == std::strlen(memo_mess);
                std::this_thread::sleep_for(blanc ? 300ms : 15ms);
                memo_mess[0] = 0;
                clique(x, y);
            }
        });
        bstate[BS_SUPPRO] = 0;
        return r;
    }
    zvtest::TempDir undo_;
};

// ---- What each element must be, from the inputs.

// Hatch lines of h as drawn into the recording output.
std::vector<std::array<double, 4>> lignes(int h)
{
    oublie_entites_dwg();
    EXPECT_EQ(dessin_hachure(-2, h), 0);
    std::vector<std::array<double, 4>> v;
    for (int i = 0; i < nb_lignes_dwg(); i++) {
        double a[3], b[3];
        ligne_dwg(i, a, b);
        v.push_back({a[0], a[1], b[0], b[1]});
    }
    oublie_entites_dwg();
    return v;
}

struct Ecarts {
    std::string s;
    void point(const char* quoi, const std::vector<double>& f, size_t i, P want, double tol = 1e-7)
    {
        if (f.size() < 3 * i + 2 || std::fabs(f[3 * i] - want.x) > tol || std::fabs(f[3 * i + 1] - want.y) > tol) {
            char t[200];
            snprintf(t, sizeof t, "%s point %zu: (%.9g, %.9g) want (%.9g, %.9g)\n", quoi, i,
                     f.size() > 3 * i + 1 ? f[3 * i] : NAN, f.size() > 3 * i + 1 ? f[3 * i + 1] : NAN, want.x, want.y);
            s += t;
        }
    }
    void segment(const char* quoi, int e, P a, P b)
    {
        const auto f = coords(e);
        point(quoi, f, 0, a);
        point(quoi, f, 1, b);
    }
    void valeur(const char* quoi, double got, double want, double tol)
    {
        if (!(std::fabs(got - want) <= tol)) s += std::string(quoi) + ": " + std::to_string(got) + " want " + std::to_string(want) + "\n";
    }
};

// The hatching of the outline with its island against the test's own scanline: each line on a
// line of the pitch in step with the reference point, as long inside as the polygons say.
void verifie_hachure(Ecarts& e, const Piece& p)
{
    const std::vector<std::vector<P>> polys = {{p.p5, p.h1, p.h2, p.h3}, {p.ile[0], p.ile[1], p.ile[2]}};
    double an = std::fmod(p.angle, 180.0);
    if (an >= 90) an -= 180;
    if (an < -90) an += 180;
    const double r = an * M_PI / 180;
    const P n = {-std::sin(r), std::cos(r)};
    const double base = dot(n, p.ref);
    std::map<long, double> par_ligne;
    const auto v = lignes(p.hach);
    if (v.empty()) e.s += "no hatch line\n";
    for (const auto& l : v) {
        const double q = (n.x * l[0] + n.y * l[1] - base) / p.pas;
        if (std::fabs(q - std::round(q)) > 1e-6) e.s += "a hatch line off the pitch\n";
        par_ligne[std::lround(q)] += std::hypot(l[2] - l[0], l[3] - l[1]);
    }
    for (long j = -200; j <= 200; j++) {
        const auto t = scanline(polys, n, base + j * p.pas);
        double want = 0;
        for (size_t k = 0; k + 1 < t.size(); k += 2) want += t[k + 1] - t[k];
        const auto it = par_ligne.find(j);
        const double got = it == par_ligne.end() ? 0 : it->second;
        e.valeur(("hatch line " + std::to_string(j)).c_str(), got, want, 1e-6);
    }
}

// The parallel profiles: each segment of the chain shifted by the distance along its normal on
// the side chosen (1 the left of travel, 2 the right), consecutive ones meeting where their
// shifted lines cross; an open chain's ends shifted square, a closed one's start joined too.
void verifie_parallele(Ecarts& e, const char* quoi, int tete, const std::vector<P>& v, bool ferme, double d)
{
    const size_t m = ferme ? v.size() : v.size() - 1;
    std::vector<P> n(m), o(m + 1);
    for (size_t k = 0; k < m; k++) {
        const P u = unit(v[(k + 1) % v.size()] - v[k]);
        n[k] = d * P{-u.y, u.x};
    }
    for (size_t k = 0; k <= m; k++) {
        if (!ferme && (k == 0 || k == m)) {
            o[k] = v[k] + n[k == 0 ? 0 : m - 1];
            continue;
        }
        const size_t a = (k + m - 1) % m, b = k % m;
        o[k] = crossing(v[a] + n[a], v[b] + n[a], v[b] + n[b], v[(b + 1) % v.size()] + n[b]);
    }
    const auto c = cycle_en_ordre(tete);
    if (c.size() != m) {
        e.s += std::string(quoi) + ": " + std::to_string(c.size()) + " elements\n";
        return;
    }
    for (size_t k = 0; k < m; k++) {
        const std::string s = std::string(quoi) + " " + std::to_string(k);
        if (c[k] <= 0 || !valid_elt(c[k]) || l_type(c[k]) != 2) e.s += s + ": not a segment\n";
        e.segment(s.c_str(), std::abs(c[k]), o[k], o[k + 1]);
    }
}
void verifie_paralleles(Ecarts& e, const Piece& p)
{
    const P c1 = p.q2 + p.d1 * unit(p.p1 - p.q2), c2 = p.q2 + p.d2 * unit(p.r2 - p.q2);
    verifie_parallele(e, "offset of the chamfered chain", p.par1, {p.p1, c1, c2, p.r2}, false, p.dp);
    verifie_parallele(e, "offset of the outline", p.par2, {p.p5, p.h1, p.h2, p.h3}, true, -p.dq);
}

// Every element of the piece against its construction from the inputs; "" when all agree.
std::string ecarts(const Piece& p)
{
    Ecarts e;
    const std::pair<int, P> pts[] = {{p.e_p1, p.p1}, {p.e_p2, p.p2}, {p.e_p3, p.p3}, {p.e_p4, p.p4},
                                     {p.e_p5, p.p5}, {p.e_h1, p.h1}, {p.e_h2, p.h2}, {p.e_h3, p.h3}};
    for (const auto& [n, a] : pts) e.point(("point " + std::to_string(n)).c_str(), coords(n), 0, a);
    e.segment("s1", p.s1, p.p1, p.p2);
    e.segment("diagonal 1", p.d1e, p.p1, p.p3);
    e.segment("diagonal 2", p.d2e, p.p2, p.p4);
    // The circle on the crossing of the diagonals.
    const P x = crossing(p.p1, p.p3, p.p2, p.p4);
    auto c = coords(p.cercle);
    e.point("circle centre", c, 2, x);
    e.valeur("circle radius", c.size() >= 9 ? std::hypot(c[0] - c[6], c[1] - c[7]) : NAN, p.rayon, 1e-7);
    // The tangent from p2, on the side it was drawn.
    const auto tp = tangent_points(p.p2, x, p.rayon);
    e.segment("tangent", p.tang, p.p2, tp[p.cote_t]);
    // The arc through p1, p4 and p3.
    c = coords(p.arc);
    const P o = circumcentre(p.p1, p.p4, p.p3);
    e.point("arc centre", c, 2, o);
    e.point("arc start", c, 0, p.p1);
    e.point("arc end", c, 1, p.p3);
    // The fillet in the corner q1, and the two segments trimmed to it.
    const Fillet f = fillet(p.p1, p.q1, p.r1, p.rc);
    c = coords(p.conge);
    e.point("fillet centre", c, 2, f.o);
    e.point("fillet start", c, 0, f.t1);
    e.point("fillet end", c, 1, f.t2);
    e.segment("trimmed 1", p.conge + 1, p.p1, f.t1);
    e.segment("trimmed 2", p.conge + 2, f.t2, p.r1);
    // The chamfer in the corner q2.
    const P c1 = p.q2 + p.d1 * unit(p.p1 - p.q2), c2 = p.q2 + p.d2 * unit(p.r2 - p.q2);
    e.segment("chamfer", p.chanf, c1, c2);
    e.segment("chamfered 1", p.chanf + 1, p.p1, c1);
    e.segment("chamfered 2", p.chanf + 2, c2, p.r2);
    // The dimension's value, four decimals.
    e.valeur("dimension", std::atof(texte_cote(p.cote).c_str()), len(p.p2 - p.p1), 0.5e-4 + 1e-9);
    verifie_hachure(e, p);
    verifie_paralleles(e, p);
    for (int n = p.e_p1; !fin_elt(n); n++)
        if (valid_elt(n) && !l_exis(n)) e.s += "element " + std::to_string(n) + " lost its existence\n";
    return e.s;
}

// What every element holds: type, flags, points and record.
std::vector<std::string> empreintes()
{
    std::vector<std::string> v;
    for (int n = 12; !fin_elt(n); n++) {
        std::string s = std::to_string(n) + ":" + std::to_string(l_type(n)) + "|" + std::to_string(valid_elt(n)) +
                        std::to_string(l_exis(n) ? 1 : 0) + "|";
        char t[40];
        for (double d : coords(n)) snprintf(t, sizeof t, "%.17g,", d), s += t;
        const Record h = record(n);
        for (int x : h.ent) s += std::to_string(x) + ";";
        for (int x : h.mod) s += std::to_string(x) + ";";
        for (int x : h.pnt) s += std::to_string(x) + ";";
        for (const TRIPLET& x : h.tri) {
            s += std::to_string(x.p0) + "/" + std::to_string(x.m0) + "/" + std::to_string(x.p1) + "/" + std::to_string(x.m1);
            for (double d : x.pt) snprintf(t, sizeof t, ",%.17g", d), s += t;
            s += ";";
        }
        for (double d : h.dou) snprintf(t, sizeof t, "%.17g;", d), s += t;
        v.push_back(s);
    }
    return v;
}

// Five seeded pieces built by the commands, twenty seeded moves of p1 and p5 on each: after each
// move, the whole piece (9002), two typed ranges (9200: the main part, then the hatched outline),
// or the picked segment s1 (9204, then the whole piece) re-executed; every dependent element
// equals the test's own construction.
TEST_F(Graine, DependentsFollowTheMovedPoints)
{
    const auto t0 = std::chrono::steady_clock::now();
    int cas = 0;
    for (unsigned piece = 1; piece <= 5; piece++) {
        SCOPED_TRACE("piece seed " + std::to_string(piece));
        if (piece > 1) {
            ferme_bdd();
            ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
            ASSERT_EQ(ouvre_bdd(), 0);
        }
        std::mt19937 g(piece);
        Piece p = tirage(g);
        istate[IS_DECIMALES_COTE] = 4;
        construit(p);
        if (HasFatalFailure()) return;
        ASSERT_EQ(ecarts(p), "") << "as built";
        for (unsigned k = 0; k < 20; k++, cas++) {
            const unsigned graine = 100 * piece + k;
            SCOPED_TRACE("move seed " + std::to_string(graine));
            std::mt19937 gm(graine);
            std::uniform_real_distribution<double> u(-14, 14);
            p.p1 = {100 + u(gm), 120 + u(gm)};
            p.p5 = {380 + u(gm), 60 + u(gm)};
            deplace_point(p.e_p1, p.p1);
            deplace_point(p.e_p5, p.p5);
            switch (graine % 3) {
            case 0:
                EXPECT_EQ(exec_fonction(9002, MAXELT_gen), 0);
                EXPECT_EQ(nofo_dmoins, 198);
                break;
            case 1: {
                // The main cluster given from high to low: the outline of the hatching, numbered
                // after it, is left as it was until its own range runs.
                auto avant = empreintes();
                EXPECT_EQ(bornes(p.cote, p.e_p1), 9200);
                const auto apres = empreintes();
                ASSERT_EQ(apres.size(), avant.size());
                for (int n = p.cote + 1; n <= dernier_elt(); n++) EXPECT_EQ(apres[size_t(n - 12)], avant[size_t(n - 12)]);
                EXPECT_EQ(bornes(p.e_p5, dernier_elt()), 9200);
                break;
            }
            default: {
                // Only the picked segment follows; every other element is left as it was.
                auto avant = empreintes();
                nofo_dmoins = 0;
                // Picked where it lies now, before it follows the moved point.
                const auto f = coords(p.s1);
                const P a = {f[0], f[1]}, b = {f[3], f[4]};
                EXPECT_EQ(reexec_pick(a + 0.6 * (b - a)), 9204);
                EXPECT_EQ(nofo_dmoins, 198);
                Ecarts e;
                e.segment("picked s1", p.s1, p.p1, p.p2);
                EXPECT_EQ(e.s, "");
                auto apres = empreintes();
                ASSERT_EQ(apres.size(), avant.size());
                for (size_t i = 0; i < avant.size(); i++) {
                    if (int(i) + 12 != p.s1) {
                        EXPECT_EQ(apres[i], avant[i]);
                    }
                }
                EXPECT_EQ(reexe_source(9002, 0), 0);
            }
            }
            EXPECT_EQ(ecarts(p), "");
            if (HasFailure()) return;
        }
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    printf("%d seeded cases in %.1f s\n", cas, s);
    EXPECT_GE(cas, 100);
}

// Seeded pieces built by the commands and moved, written with the piece file writer, read back
// into a fresh database and re-executed whole: every element and its record as before, the
// geometry still the test's own; a further move is followed in the piece read back.
TEST_F(Graine, SavedReadBackAndReexecuted)
{
    for (unsigned graine = 11; graine <= 13; graine++) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        if (graine > 11) {
            ferme_bdd();
            ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
            ASSERT_EQ(ouvre_bdd(), 0);
        }
        std::mt19937 g(graine);
        Piece p = tirage(g);
        istate[IS_DECIMALES_COTE] = 4;
        construit(p);
        if (HasFatalFailure()) return;
        std::uniform_real_distribution<double> u(-14, 14);
        p.p1 = {100 + u(g), 120 + u(g)};
        p.p5 = {380 + u(g), 60 + u(g)};
        deplace_point(p.e_p1, p.p1);
        deplace_point(p.e_p5, p.p5);
        ASSERT_EQ(reexe_source(9002, 0), 0);
        ASSERT_EQ(ecarts(p), "");
        const auto avant = empreintes();
        const int last = dernier_elt();
        const std::string octets = state();
        ferme_bdd();
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        ASSERT_LT(dernier_elt(), 12) << "an empty piece";
        GLOBALE h{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, snap_.path().c_str(), "state.bin", 0, &version, &h), 0);
        desalloue_stucture_globale(&h);
        ASSERT_EQ(dernier_elt(), last);
        EXPECT_EQ(empreintes(), avant) << "as read";
        EXPECT_EQ(reexe_source(9002, 0), 0);
        EXPECT_EQ(empreintes(), avant) << "re-executed after reading";
        EXPECT_EQ(ecarts(p), "");
        EXPECT_TRUE(state() == octets) << "and written again byte for byte";
        p.p1 = {100 + u(g), 120 + u(g)};
        deplace_point(p.e_p1, p.p1);
        EXPECT_EQ(reexe_source(9002, 0), 0);
        EXPECT_EQ(ecarts(p), "") << "a move in the piece read back";
    }
}

}  // namespace
}  // namespace getest

