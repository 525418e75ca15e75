// An angular dimension between two lines clicked on the shared X server, found by the modeller's
// own element search, and a text placed at a typed position: the pixels read back are lit where
// the elements' own stored drawings lie, and nowhere else.
#include "ge_repm.h"
#include "ge_cotcmd.h"

#include "ap_cmd.h"
#include "ba_cot.h"
#include "ba_txt.h"
#include "ge_txt.h"
#include "gr_fon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Pt {
    double x, y;
};
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
double croix(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }

double dist_segment(Pt p, Pt a, Pt b)
{
    const Pt d = b - a;
    const double l2 = d.x * d.x + d.y * d.y;
    const double u = l2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0, 1.0) : 0;
    return std::hypot(a.x + u * d.x - p.x, a.y + u * d.y - p.y);
}

// Whether p lies in the convex quadrilateral q (either turn) or within tol of its border.
bool dans_quad(Pt p, const Pt q[4], double tol)
{
    int pos = 0, neg = 0;
    for (int k = 0; k < 4; k++) {
        const double c = croix(q[(k + 1) % 4] - q[k], p - q[k]);
        pos += c >= 0, neg += c <= 0;
    }
    if (pos == 4 || neg == 4) return true;
    for (int k = 0; k < 4; k++)
        if (dist_segment(p, q[k], q[(k + 1) % 4]) <= tol) return true;
    return false;
}

// An arc of the built drawing: start, end, centre, run counter-clockwise from start to end.
struct Arc {
    Pt s, e, c;
    double r() const { return std::hypot(s.x - c.x, s.y - c.y); }
    double a0() const { return std::atan2(s.y - c.y, s.x - c.x); }
    double balayage() const
    {
        double b = std::atan2(e.y - c.y, e.x - c.x) - a0();
        while (b < 0) b += 2 * M_PI;
        return b;
    }
    Pt point(double t) const { return {c.x + r() * std::cos(a0() + t), c.y + r() * std::sin(a0() + t)}; }
    double distance(Pt p) const
    {
        double t = std::atan2(p.y - c.y, p.x - c.x) - a0();
        while (t < 0) t += 2 * M_PI;
        if (t <= balayage()) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r());
        return std::min(std::hypot(p.x - s.x, p.y - s.y), std::hypot(p.x - e.x, p.y - e.y));
    }
};

// Where a dimension or a text may leave ink, from its stored drawing, in user units.
struct Dessin {
    std::vector<Arc> arcs;
    std::vector<std::pair<Pt, Pt>> segments;
    std::vector<Pt> fleches;  // arrow points, each inked up to `taille` around it
    double taille = 0;
    std::vector<std::array<Pt, 4>> cadres;
    bool couvre(Pt p, double tol) const
    {
        for (const Arc& a : arcs)
            if (a.distance(p) <= tol) return true;
        for (const auto& [a, b] : segments)
            if (dist_segment(p, a, b) <= tol) return true;
        for (const Pt& f : fleches)
            if (std::hypot(p.x - f.x, p.y - f.y) <= taille + tol) return true;
        for (const auto& q : cadres)
            if (dans_quad(p, q.data(), tol)) return true;
        return false;
    }
};

class AngleTexteEcran : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        script_digit = {nullptr, nullptr};  // the picks found by the modeller's own search
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        snprintf(sstate[48], LONG_SSTATE, "%s", rep_.path().c_str());
        // Dimensions: no text offset, the arc through the position, whole degrees.
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 12;
        rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        istate[IS_DECIMALES_COTE] = 0;
        istate[IS_NORME_COTE] = 1;
        istate[IS_FORMAT_COTE_ANGULAIRE] = istate[IS_GENRE_COTE_ANGULAIRE] = 1;
        bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = 0;
        // The arc and both extension lines drawn, arrows 6 long.
        bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
        bstate[BS_COTE_TRAIT_BIT8] = 0;
        rstate[RS_TAILLE_FLECHE_COTE] = 6;
        // Texts: 8 characters 20 high at their anchor 1, no frame.
        snprintf(sstate[85], LONG_SSTATE, "%s", "AUCUNE");
        snprintf(sstate[23], LONG_SSTATE, "%s", "ABCDEFGH");
        rstate[RS_HAUTEUR_CAR_TEXTE] = 20;
        rstate[RS_RAPPORT_CAR_TEXTE] = 1;
        rstate[RS_TEXTE_REEL_194] = rstate[RS_INCLINAISON_TEXTE] = 0;
        istate[IS_ATTACHE_TEXTE_LIGNE] = istate[IS_ATTACHE_TEXTE_AUTRE] = istate[IS_JUSTIFICATION_TEXTE] = istate[IS_CADRE_TEXTE] = 1;
        for (int b : {14, 15, 40, 516, 518, 542, 543}) bstate[b] = 0;
    }
    void TearDown() override
    {
        desalloue_tab_font();
        CommandScreen::TearDown();
    }
    static Dessin dessin_cote(int n)
    {
        Dessin d;
        double fca[6], *seg, *arc, *pnt, *reel;
        unsigned char* ent;
        int ns = 0, na = 0, np = 0;
        CH80* t80;
        CH20* t20;
        EXPECT_EQ(lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20), 0);
        for (int i = 0; i < na; i++) {
            const double* a = arc + 6 * i;
            d.arcs.push_back({{a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]}});
        }
        for (int i = 0; i < ns; i++) {
            const double* s = seg + 4 * i;
            d.segments.push_back({{s[0], s[1]}, {s[2], s[3]}});
        }
        EXPECT_GE(np, 12);
        if (np >= 12) {
            d.fleches = {{pnt[12], pnt[13]}, {pnt[14], pnt[15]}};
            // The text frame: three corners, the fourth opposite the second.
            const Pt q0{pnt[6], pnt[7]}, q1{pnt[10], pnt[11]}, q2{pnt[8], pnt[9]};
            d.cadres.push_back({q0, q1, q2, q0 + (q2 - q1)});
        }
        d.taille = reel ? reel[2] : 0;
        return d;
    }
    // The frame of a simple text from its display points: origin, end of the line, top of the
    // first character cell.
    static Dessin dessin_texte(int n, double h, double ratio)
    {
        double fca[9], *reel = nullptr, *pnt = nullptr;
        unsigned char* bits = nullptr;
        int nb = 0, nr = 0, np = 0;
        EXPECT_EQ(lit_fca_texte(n, fca, &nb, &bits, &nr, &reel, &np, &pnt), 0);
        Dessin d;
        EXPECT_GE(np, 3);
        if (np < 3) return d;
        const Pt o{pnt[0], pnt[1]}, l{pnt[3], pnt[4]}, c{pnt[6], pnt[7]};
        const Pt u = l - o;
        const double lu = std::hypot(u.x, u.y);
        const Pt haut = c - o + Pt{-h * ratio * u.x / lu, -h * ratio * u.y / lu};
        d.cadres.push_back({o, l, l + haut, o + haut});
        return d;
    }
    // The user point of a pixel (counted down) of the graphic window.
    Pt user_de(int px, int py)
    {
        int px0, py0;
        pixel_de(0, 0, &px0, &py0);
        return {double(px - px0), double(py0 - py)};
    }
    // Whether a pixel within r of user point p differs between the two grabs.
    bool allume(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b, Pt p, int r = 2)
    {
        return change(a, b, p.x, p.y, r);
    }
};

// Two segments from (100, 100), along x and at 60 degrees; the lines clicked away from their
// ends, the position at 30 degrees and 120 from the vertex; then a text at the typed position
// 350;300. The arc, its text and the text are lit where their stored drawings lie; every other
// pixel of the window is as it was.
TEST_F(AngleTexteEcran, AngleBetweenClickedLinesAndATypedTextLitWhereTheyBelong)
{
    const Pt I{100, 100};
    const double a60 = M_PI / 3;
    const int a = segment(I.x, I.y, 0, I.x + 300, I.y, 0);
    const int b = segment(I.x, I.y, 0, I.x + 300 * std::cos(a60), I.y + 300 * std::sin(a60), 0);
    for (int e : {a, b}) {
        e_color(6, e);
        pleltgeo_c(fen_, e, 0, 0);
    }
    settle();
    XWindowAttributes at;
    ASSERT_TRUE(XGetWindowAttributes(peer_, xwindow(fen_), &at));
    const auto avant = grab(fen_);
    ASSERT_EQ(avant.size(), size_t(at.width) * size_t(at.height));

    const int n = dernier_elt() + 1;
    const double r = 120, ap = M_PI / 6;
    const int res = joue([] { return cote_angle(427, 0); }, [&] {
        clique_u(55, I.x + 250, I.y);
        clique_u(143, I.x + 200 * std::cos(a60), I.y + 200 * std::sin(a60));
        clique_u(202, I.x + r * std::cos(ap), I.y + r * std::sin(ap));
        echap(55);
    });
    EXPECT_EQ(res, 0);
    ASSERT_EQ(dernier_elt(), n) << "one dimension";
    ASSERT_EQ(l_type(n), 22);
    const getest::Record h = getest::record(n);
    ASSERT_GE(h.ent.size(), 2u);
    EXPECT_EQ(h.ent[0], 8033);
    EXPECT_EQ(h.ent[1], 499);
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[1].p0, b);

    const int res_t = joue([] { return texte_com(TXT_NOFO_SIMPLE, 0); }, [&] {
        EXPECT_TRUE(attend_invite(202));
        saisit("350;300");
    });
    EXPECT_EQ(res_t, TXT_NOFO_SIMPLE);
    ASSERT_EQ(dernier_elt(), n + 1) << "one text";
    ASSERT_EQ(l_type(n + 1), TXT_SIMPLE);
    settle();
    const auto apres = grab(fen_);
    ASSERT_EQ(apres.size(), avant.size());
    screenshot("angle_and_text");

    double fca[6], *seg, *arc, *pnt, *reel;
    unsigned char* ent;
    int ns, na, np;
    CH80* t80;
    CH20* t20;
    ASSERT_EQ(lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20), 0);
    EXPECT_STREQ(t80[0], "60");
    ASSERT_GE(na, 1) << "the dimension arc";
    const Dessin cote = dessin_cote(n);
    const Dessin texte = dessin_texte(n + 1, 20, 1);
    ASSERT_EQ(texte.cadres.size(), 1u);
    // The text at the typed point, its frame 8 x 20 by 20.
    EXPECT_NEAR(texte.cadres[0][0].x, 350, 1e-9);
    EXPECT_NEAR(texte.cadres[0][0].y, 300, 1e-9);
    EXPECT_NEAR(texte.cadres[0][2].x, 350 + 160, 1e-9);
    EXPECT_NEAR(texte.cadres[0][2].y, 320, 1e-9);

    // The arc: lit along each of its pieces, on the stored circle about the vertex through the
    // clicked pixel.
    const double rayon = getest::lu(n).c.dou[1];
    EXPECT_NEAR(rayon, r, 1);
    int vus = 0, allumes = 0;
    for (const Arc& k : cote.arcs) {
        EXPECT_NEAR(k.c.x, I.x, 1e-9);
        EXPECT_NEAR(k.c.y, I.y, 1e-9);
        EXPECT_NEAR(k.r(), rayon, 1e-9);
        const int pas = std::max(2, int(k.balayage() * k.r() / 4));
        for (int i = 1; i < pas; i++) {
            vus++;
            allumes += allume(avant, apres, k.point(k.balayage() * i / pas));
        }
    }
    EXPECT_GT(vus, 10);
    EXPECT_GE(allumes, vus * 9 / 10) << "the arc is drawn along its stored pieces";

    // Inside each text frame, ink; every changed pixel within 3 pixels of what was stored.
    auto dedans = [&](const std::array<Pt, 4>& q, Pt p) { return dans_quad(p, q.data(), 0); };
    int encre_cote = 0, encre_texte = 0, ailleurs = 0;
    std::string premiers;
    for (int y = 0; y < at.height; y++)
        for (int x = 0; x < at.width; x++) {
            const size_t i = size_t(y) * size_t(at.width) + size_t(x);
            if (apres[i] == avant[i]) continue;
            const Pt p = user_de(x, y);
            encre_cote += dedans(cote.cadres[0], p);
            encre_texte += dedans(texte.cadres[0], p);
            if (!cote.couvre(p, 3) && !texte.couvre(p, 3)) {
                if (ailleurs++ < 5) premiers += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            }
        }
    EXPECT_GT(encre_cote, 10) << "the dimension's value is drawn in its frame";
    EXPECT_GT(encre_texte, 40) << "the text is drawn in its frame";
    EXPECT_EQ(ailleurs, 0) << "ink away from both elements:" << premiers;

    // The other sectors of the circle, and the vertex side of the lines, stay background.
    for (double t : {M_PI / 2, M_PI, 4 * M_PI / 3, 3 * M_PI / 2, 7 * M_PI / 4})
        EXPECT_FALSE(allume(avant, apres, {I.x + r * std::cos(t), I.y + r * std::sin(t)}, 1)) << t;
    EXPECT_FALSE(allume(avant, apres, {I.x + 40 * std::cos(ap), I.y + 40 * std::sin(ap)}, 2));
}

}  // namespace
