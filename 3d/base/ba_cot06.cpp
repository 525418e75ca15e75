// Texts of a dimension placed with their frames, the lines and arcs of the dimension fitted to
// the text and broken around it, and the extent of the dimension.
#include "ba_cot.h"

#include "ba_cal.h"
#include "ba_txt.h"
#include "bd_loc.h"
#include "gr_fon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Buffer sizes with the closing null included, hence the "- 1" in the calls to copie. The second
// small text starts LONG_PETIT characters into tab_ch20, so that buffer must hold two slots of
// this size.
constexpr int LONG_TEXTE = 80, LONG_PETIT = 20;
constexpr int ANGULAIRE = 22, PROFIL = 24;

struct Pt {
    double x, y;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }

Pt pt(const double* p) { return {p[0], p[1]}; }
void pose_pt(double* p, Pt a)
{
    p[0] = a.x;
    p[1] = a.y;
}

// Cuts s at n characters and then writes the null, so dst needs n + 1 bytes.
void copie(char* dst, const std::string& s, int n)
{
    const size_t k = std::min(s.size(), static_cast<size_t>(n));
    memcpy(dst, s.data(), k);
    dst[k] = 0;
}

// Polar angle of p seen from o.
double angle_polaire(const double* p, Pt o) { return angle(p[0] - o.x, p[1] - o.y); }

// Under these norms the part of the nominal text after ';' becomes a raised small text.
bool superieur(int norme) { return norme == 10 || norme == 16; }

// Four corners p0, p2, p1, p3 of a frame: the order in which its sides run round it.
void coins(const double* cadre, Pt q[4])
{
    // The frame stores p0, p1, p2, with p1 diagonally opposite p0; the fourth corner is derived.
    // (0,0), (10,4), (10,0) gives (0,0), (10,0), (10,4), (0,4), counterclockwise, which
    // point_dans_cadre relies on.
    q[0] = pt(cadre);
    q[1] = pt(cadre + 4);
    q[2] = pt(cadre + 2);
    q[3] = q[0] + (q[2] - q[1]);
}

// A 9-double element record of the plane points a, b and the centre c, z = 0.
void element(Pt a, Pt b, Pt c, double* e)
{
    std::fill(e, e + 9, 0.0);
    e[0] = a.x, e[1] = a.y, e[3] = b.x, e[4] = b.y, e[6] = c.x, e[7] = c.y;
}

// The sides of the frame as elements with their types: half circles on the end sides for frame
// styles 2 and 4.
int cotes_cadre(int typcadre, const double* cadre, double e[4][9], int type[4])
{
    Pt q[4];
    coins(cadre, q);
    const bool ronds = typcadre == 2 || typcadre == 4;
    for (int k = 0; k < 4; k++) {
        const Pt a = q[k], b = q[(k + 1) % 4];
        // Sides 1 and 3 join the baseline side to the top side, so they are the two ends of the
        // text. The midpoint passed to element serves as the centre of the half circle.
        const bool rond = ronds && (k == 1 || k == 3);
        element(a, b, 0.5 * (a + b), e[k]);
        type[k] = rond ? 3 : 2;
    }
    return 4;
}

// Half extent along the unit direction (p, q) of a text of length L and height H turned by (c, s).
double etendue(double L, double H, double c, double s, double p, double q)
{
    // Projects two neighbouring half diagonals; the other two are their opposites and give the
    // same absolute values. With L = 10, H = 4 and an unturned text, direction (1, 0) gives 5 and
    // (0, 1) gives 2.
    const double a = std::fabs((L / 2 * c - H / 2 * s) * p + (L / 2 * s + H / 2 * c) * q);
    const double b = std::fabs((L / 2 * c + H / 2 * s) * p + (L / 2 * s - H / 2 * c) * q);
    return std::max(a, b);
}

// The pointers refer to buffers of the COTATION and own nothing. L1 is the length of prefix and
// nominal, where the small texts begin; L is the length of the whole line, including the blanks
// reserved for them.
struct Textes {
    char* principal;
    char* petit1;
    char* petit2;
    double L1 = 0, L = 0;
    double pourcent = 50;
};

// The main and small texts from the settings and the measured values.
void compose_textes(COTATION* c, double valeur, double valeur2, Textes& t)
{
    // Bit 1 keeps the nominal text already in cotnom, bit 8 asks for two values one above the
    // other. The other cases overwrite or empty cotnom, so the COTATION itself is changed here.
    const int f = c->flag_texte;
    const int supp = (f & 4) ? 1 : 0, virg = (f & 32) ? 1 : 0;
    auto genere = [&](double x) {
        char b[LONG_TEXTE];
        b[0] = 0;
        genere_texte_norme(c->norme, x, supp, virg, c->nb_car_ap, b);
        return std::string(b);
    };
    auto point_pour_pv = [](std::string& s) {
        const size_t p = s.find(';');
        if (p != std::string::npos)
            s[p] = '.';
    };
    int fait_ecarts = 1;
    t.pourcent = 50;
    std::string p1, p2;
    // Both limits replace the nominal: a value of 50 with tl1 = 0.1 and tl2 = -0.2 gives the texts
    // for 50.1 and 49.8, at full size.
    if ((f & 8) && !(f & 1) && !(c->tl1 == 0 && c->tl2 == 0)) {
        c->cotnom[0] = 0;
        p1 = genere(valeur + c->tl1);
        p2 = genere(valeur + c->tl2);
        fait_ecarts = 0;
        t.pourcent = 100;
    } else if (valeur2 != 0) {
        c->cotnom[0] = 0;
        p2 = genere(valeur);
        p1 = "/" + genere(valeur2);
        if (superieur(c->norme)) {
            point_pour_pv(p1);
            point_pour_pv(p2);
            t.pourcent = 75;
        }
        if (f & 8) {
            // Centres the shorter text over the longer one with leading blanks: lengths 7 and 4
            // differ by 3 and add one blank. A difference of 1 would add none.
            const int d = static_cast<int>(p1.size()) - static_cast<int>(p2.size());
            if (std::abs(d) >= 2)
                (d > 0 ? p2 : p1).insert(0, std::abs(d) / 2, ' ');
            t.pourcent = 100;
        } else {
            copie(c->cotnom, p2 + p1, LONG_TEXTE - 1);
            p1.clear();
            p2.clear();
        }
        fait_ecarts = 0;
    } else {
        if (!(f & 1))
            copie(c->cotnom, genere(valeur), LONG_TEXTE - 1);
        if (superieur(c->norme)) {
            char* pv = strchr(c->cotnom, ';');
            if (pv) {
                p1 = pv + 1;
                *pv = 0;
            }
            fait_ecarts = 0;
            t.pourcent = 75;
        }
    }
    // The small texts must be in place before texte_encode: when fait_ecarts is 0 it measures them
    // as they stand to reserve their room.
    copie(t.petit1, p1, LONG_PETIT - 1);
    copie(t.petit2, p2, LONG_PETIT - 1);
    texte_encode(c->prfx, c->cotnom, c->sufx, c->tl1, c->tl2, t.pourcent, c->hautc, c->ratiot, c->nb_car_ap,
                 c->norme, supp, virg, fait_ecarts, c->nom_font, t.principal, t.petit1, t.petit2, &t.L1, &t.L);
}

// Centre of the text and the angle at which it was found (0 for the straight kinds).
Pt centre_texte(COTATION* c, const Textes& t, const double* A, const double* B, const double* C, double angle,
                double u, double v, const double* centre, double& cs, double& sn, double& final, Pt& n)
{
    // justif 2, 4 and 6 put the text at A, C and B; 1 and 3 put it beside A, 5 and 7 beside B. n
    // receives the direction in which dy is counted. For an angular dimension whose text angle is
    // not fixed, cs, sn and c->anglet are also updated, so the caller must use the values left
    // here.
    const double L = t.L, H = c->hautc;
    const bool fixe = (c->flag_texte & 2) != 0;
    final = 0;
    if (c->type_cote_general == PROFIL) {
        n = {-v, u};
        return pt(C);
    }
    if (c->type_cote_general == ANGULAIRE) {
        const Pt O = pt(centre);
        const double R = centre[2];
        auto polaire = [&](const double* P) { return angle_polaire(P, O); };
        Pt X;
        const int j = c->justif;
        if (j == 2 || j == 4 || j == 6) {
            const double* P = j == 2 ? A : j == 4 ? C : B;
            final = polaire(P);
            X = pt(P) + c->dy * Pt{std::cos(final), std::sin(final)};
        } else if (j == 1 || j == 3 || j == 5 || j == 7) {
            const double phi = polaire(j <= 3 ? A : B);
            if (!fixe)
                direction_texte_cangle(phi, &cs, &sn);
            // Half the text along the tangent plus a gap of H / 2, turned into an angle by the
            // radius. A text of length 20 and height 4 lying along the tangent gives 12, so 0.12
            // rad at R = 100. A radius within the tolerance gives no shift and avoids the
            // division.
            const double g = etendue(L, H, cs, sn, std::sin(phi), -std::cos(phi)) + H / 2;
            const double d = R > tolmC ? g / R : 0;
            final = (j == 1 || j == 5) ? phi + d : phi - d;
            X = O + (R + c->dy) * Pt{std::cos(final), std::sin(final)};
        } else {
            final = angle;
            X = O + (R + c->dy) * Pt{std::cos(final), std::sin(final)};
        }
        // The direction used above belonged to the end point phi; the text takes the one for its
        // final place.
        if (!fixe)
            c->anglet = direction_texte_cangle(final, &cs, &sn);
        n = {std::cos(final), std::sin(final)};
        return X;
    }
    n = {-v, u};
    const Pt d{u, v};
    switch (c->justif) {
    case 2:
        return pt(A) + c->dy * n;
    case 4:
        return pt(C) + c->dy * n;
    case 6:
        return pt(B) + c->dy * n;
    case 1:
    case 3:
    case 5:
    case 7: {
        // The same clearance on a straight line: half the extent along the dimension plus H / 2,
        // taken backwards for 1 and 5 and forwards for 3 and 7.
        const double g = etendue(L, H, cs, sn, u, v) + H / 2;
        const Pt base = pt(c->justif <= 3 ? A : B) + c->dy * n;
        return c->justif == 1 || c->justif == 5 ? base - g * d : base + g * d;
    }
    default:
        return pt(C) + c->dx * d + c->dy * n;
    }
}

// The box around the text: raised for an upper small text or a superscript, lowered for a lower
// one or a subscript, widened by the slant, then 0.2 H on every side.
void cadre_boite(COTATION* c, const Textes& t, double cs, double sn)
{
    // Reads the bare text frame in tab_pnt[0..5], leaves it unchanged and writes the box to
    // [6..11]. Since the fourth corner is derived from the other three, moving p1 alone raises the
    // whole top side, while lowering the bottom side needs both p0 and p2. k records what has been
    // done, so that a superscript or subscript does not enlarge the box twice.
    double* tp = c->tab_pnt;
    Pt p0 = pt(tp), p1 = pt(tp + 2), p2 = pt(tp + 4);
    const Pt h = 0.5 * (p1 - p2);
    const int f = c->flag_texte;
    int k = 0;
    if (c->tl1 != 0 || c->tl2 != 0) {
        p1 = p1 + h;
        k = 1;
        if ((f & 8) && !(f & 1)) {
            p0 = p0 - h;
            p2 = p2 - h;
            k = 2;
        }
    } else if (superieur(c->norme) && t.petit1[0]) {
        p1 = p1 + h;
        k = 1;
        if ((f & 8) && !(f & 1) && t.petit2[0]) {
            p0 = p0 - h;
            p2 = p2 - h;
            k = 2;
        }
    }
    int e = 0, i = 0;
    precence_caracteres_speciaux(c, &e, &i);
    if (e && k == 0) {
        p1 = p1 + h;
        k = 1;
    }
    if (i && k < 2) {
        p0 = p0 - h;
        p2 = p2 - h;
        k = 2;
    }
    // A positive slant pushes the right end outwards, along with the start points of the small
    // texts. A negative one makes dt point backwards, so p0 moves and the left end grows.
    if (c->inclint != 0) {
        const Pt dt = std::tan(c->inclint) * c->hautc * Pt{cs, sn};
        if (c->inclint > 0) {
            p1 = p1 + dt;
            p2 = p2 + dt;
            if (t.petit1[0] || t.petit2[0]) {
                pose_pt(tp + 18, pt(tp + 18) + dt);
                pose_pt(tp + 20, pt(tp + 20) + dt);
            }
        } else {
            p0 = p0 + dt;
        }
    }
    // The margin is laid along the text and across it, in the text's own turned axes. The absolute
    // value keeps it outward for a negative height.
    const double m = 0.2 * std::fabs(c->hautc);
    const double mc = m * std::cos(c->anglet), ms = m * std::sin(c->anglet);
    p0 = p0 + Pt{ms - mc, -ms - mc};
    p1 = p1 + Pt{mc - ms, ms + mc};
    p2 = p2 + Pt{mc + ms, ms - mc};
    pose_pt(tp + 6, p0);
    pose_pt(tp + 8, p1);
    pose_pt(tp + 10, p2);
}

// Grows a table of entries of 9 doubles to hold n entries; false when the memory is missing.
bool place_table(double (**table)[9], int* place, int n)
{
    if (n <= *place)
        return true;
    // The table pointer and its capacity change only after success, so a failure leaves the old
    // table usable. After growth the block may have moved, and pointers into it must be fetched
    // again.
    const unsigned taille = 9 * sizeof(double);
    void* b = *table ? reallocC(*table, *place * taille, n * taille) : mallocC(n * taille);
    if (!b)
        return false;
    *table = static_cast<double(*)[9]>(b);
    *place = n;
    return true;
}

}  // namespace

// Runs in a fixed order: the texts give the lengths, the lengths give the centre, the centre gives
// the frame, and the frame gives the small text points and the box. The box in tab_pnt[6..11] is
// what calc_texte_inter_cote and calc_maxi_mini_cote read later.
int construit_texte_cote(COTATION* c, double valeur, double valeur2, double* A, double* B, double* C, double angle,
                         double u, double v, double* centre, double* X, double* Y)
{
    c->tab_reel[1] = c->inclint;
    c->tab_bit[2] = static_cast<char>(c->typcadre);
    c->tab_bit[6] = (c->flag_texte & 16) ? 1 : 0;
    Textes t{c->tab_ch80, c->tab_ch20, c->tab_ch20 + LONG_PETIT};
    t.principal[0] = t.petit1[0] = t.petit2[0] = 0;
    compose_textes(c, valeur, valeur2, t);

    // With bit 2 the angle already in c->anglet is kept.
    if (!(c->flag_texte & 2))
        c->anglet = angle;
    double cs = std::cos(c->anglet), sn = std::sin(c->anglet), final = 0;
    Pt n{};
    Pt P = centre_texte(c, t, A, B, C, angle, u, v, centre, cs, sn, final, n);
    const double H = c->hautc;
    if (c->type_cote_general != PROFIL && c->justif != 0 && std::fabs(c->dy) > tolmC) {
        // Tests whether the text has its usual direction, at right angles to n. The two forms
        // match the two half turns of direction_texte_cangle; straight kinds have final = 0 and
        // use the first.
        const bool le_long = final >= 0 && final < piC
                                 ? std::fabs(cs - n.y) < tolmC && std::fabs(sn + n.x) < tolmC
                                 : std::fabs(cs + n.y) < tolmC && std::fabs(sn - n.x) < tolmC;
        // A text turned away from that direction is moved on by its half extent across the
        // dimension, so that dy reaches its near edge and not its centre. With L = 20, a text set
        // upright on a horizontal line and dy = 3, the centre ends 13 away.
        if (!le_long)
            P = P + ((c->dy > 0 ? 1 : -1) * etendue(t.L, H, cs, sn, n.x, n.y)) * n;
    }

    double cadre[9];
    struct_cadre_text(P.x, P.y, c->anglet, t.L, H, c->ratiot, cadre);
    double* tp = c->tab_pnt;
    // The frame comes back as three points with a z each; tab_pnt keeps only x and y.
    tp[0] = cadre[0], tp[1] = cadre[1], tp[2] = cadre[3], tp[3] = cadre[4], tp[4] = cadre[6], tp[5] = cadre[7];

    const int f = c->flag_texte;
    const char forme = superieur(c->norme) ? ((f & 8) && valeur2 != 0 ? 'd' : 'K') : ((f & 8) ? 'd' : '/');
    c->tab_bit[0] = c->tab_bit[1] = forme;

    const Pt p0 = pt(tp), haut{-sn, cs};
    Pt bas = p0, haute = p0;
    // The small texts start at the end of the nominal, L1 along the baseline. With H = 4 a stacked
    // pair gets points 2 below and 2 above the baseline; otherwise they are 2 and 4 above it.
    // Without small texts both points stay on p0.
    if (t.petit1[0] || t.petit2[0]) {
        const Pt Q = p0 + t.L1 * Pt{cs, sn};
        if ((f & 8) && t.petit2[0]) {
            bas = Q - (H / 2) * haut;
            haute = Q + (H / 2) * haut;
        } else {
            bas = Q + (H / 2) * haut;
            haute = Q + H * haut;
        }
    }
    // Must come before cadre_boite, which shifts these two points for a slanted text.
    pose_pt(tp + 18, bas);
    pose_pt(tp + 20, haute);
    cadre_boite(c, t, cs, sn);
    *X = P.x;
    *Y = P.y;
    return 0;
}

// Builds prefix, nominal, a run of blanks and suffix as one line; the small texts are not in it,
// the blanks only hold their place. petit1 and petit2 are filled here when fait_ecarts is 1 and
// are input otherwise. long1 ends before the blanks and long2 covers the whole line. texte must
// hold LONG_TEXTE characters, and a longer line is cut.
int texte_encode(char* prfx, char* nom, char* sufx, double tl1, double tl2, double pourcent, double hautc,
                 double ratiot, int nb_deci, int, int supp_zero, int virgule, int fait_ecarts, char* font,
                 char* texte, char* petit1, char* petit2, double* long1, double* long2)
{
    int w = 0;
    if (fait_ecarts == 1)
        encode_toler(tl1, tl2, nb_deci, supp_zero, virgule, petit1, petit2, &w);
    else
        w = static_cast<int>(std::max(strlen(petit1), strlen(petit2)));
    std::string s;
    if (prfx[0])
        s = std::string(prfx) + " ";
    s += nom;
    char b[LONG_TEXTE];
    copie(b, s, LONG_TEXTE - 1);
    *long1 = calc_long_text(b, hautc, ratiot, font, 0);
    if (w != 0) {
        int k;
        // For these fonts the room is counted in characters: 6 characters at 50 percent take 3
        // blanks. Otherwise it comes from measured widths: a widest text of 12, a blank of 2 and
        // 50 percent give 12 * 2 / 2 * 0.5 = 6 blanks. A blank without width falls back to the
        // count.
        if (strstr(font, ".ASC")) {
            k = static_cast<int>(w * pourcent / 100 + 0.5);
        } else {
            char blanc[] = " ";
            const double l1 = calc_long_text(petit1, hautc, ratiot, font, 0);
            const double l2 = calc_long_text(petit2, hautc, ratiot, font, 0);
            const double lb = calc_long_text(blanc, hautc, ratiot, font, 0);
            k = lb > 0 ? static_cast<int>(std::max(l1, l2) * 2 / lb * pourcent / 100 + 0.5)
                       : static_cast<int>(w * pourcent / 100 + 0.5);
        }
        s.append(std::clamp(k, 0, LONG_TEXTE), ' ');
    }
    if (sufx[0])
        s += std::string(" ") + sufx;
    copie(texte, s, LONG_TEXTE - 1);
    *long2 = calc_long_text(texte, hautc, ratiot, font, 0);
    return 0;
}

// cadre needs 9 doubles. The last one, the z of the third point, is replaced by the text length.
int struct_cadre_text(double x, double y, double angle, double longueur, double hautc, double ratiot,
                      double* cadre)
{
    calcul_cadre(x, y, hautc, ratiot, angle, longueur, 5, cadre);
    cadre[8] = longueur;
    return 0;
}

// Turns the radial angle a by a quarter turn to get the tangent on which the text stays upright:
// pi / 2 gives 0, and pi / 4 gives -pi / 4, brought to 7 pi / 4. Only one full turn is corrected,
// so a is expected within about a turn of zero.
double direction_texte_cangle(double a, double* cosinus, double* sinus)
{
    double r = a >= 0 && a < piC ? a - piC / 2 : a + piC / 2;
    if (r < 0)
        r += 2 * piC;
    else if (r > 2 * piC)
        r -= 2 * piC;
    *cosinus = std::cos(r);
    *sinus = std::sin(r);
    return r;
}

// One marked text among prefix, nominal and suffix is enough to set a flag, as the box surrounds
// all three.
int precence_caracteres_speciaux(COTATION* c, int* exposant, int* indice)
{
    *exposant = *indice = 0;
    for (const char* t : {c->prfx, c->cotnom, c->sufx}) {
        int e = 0, i = 0;
        test_caracteres_speciaux(t, &e, &i);
        *exposant |= e ? 1 : 0;
        *indice |= i ? 1 : 0;
    }
    return 0;
}

int point_dans_cadre(const double* point, const double* cadre)
{
    Pt q[4];
    coins(cadre, q);
    const Pt P = pt(point);
    for (int k = 0; k < 4; k++) {
        const Pt E = q[k], F = q[(k + 1) % 4];
        // Positive means that P lies to the right of the side E-F, which is outside because the
        // corners run counterclockwise. For side (0,0)-(10,0) the point (5,-1) gives 10 and is
        // rejected; a point on the border counts as inside.
        if ((P.x - E.x) * (F.y - E.y) - (P.y - E.y) * (F.x - E.x) > tolmC)
            return 0;
    }
    return 1;
}

int change_repere(double cosinus, double sinus, const double* p, double* sortie)
{
    // Both coordinates are read before anything is written, so p and sortie may be the same array.
    // Passing -sinus gives the inverse rotation.
    const double x = p[0], y = p[1];
    sortie[0] = cosinus * x - sinus * y;
    sortie[1] = sinus * x + cosinus * y;
    return 0;
}

// Only the x extent after the rotation is returned, so a caller picks the measured direction
// through the cosine and sine.
int calc_minmax_cadre_texte(double cosinus, double sinus, const double* cadre, double* mini, double* maxi)
{
    Pt q[4];
    coins(cadre, q);
    *mini = infiniC;
    *maxi = -infiniC;
    for (const Pt& p : q) {
        double a[2] = {p.x, p.y}, r[2];
        change_repere(cosinus, sinus, a, r);
        *mini = std::min(*mini, r[0]);
        *maxi = std::max(*maxi, r[0]);
    }
    return 0;
}

// Lengthens the segment in place until it spans the frame along the direction (cosinus, sinus).
// The ends must follow that direction, start first. In the turned axes a segment from 0 to 10 and
// a frame from 8 to 15 give 0 to 15; a frame within the segment changes nothing, since the
// corrections can only push outwards.
int calc_segment_cadre_proj(double cosinus, double sinus, const double* cadre, double* segment)
{
    double xmin, xmax, a[2], b[2];
    calc_minmax_cadre_texte(cosinus, -sinus, cadre, &xmin, &xmax);
    change_repere(cosinus, -sinus, segment, a);
    change_repere(cosinus, -sinus, segment + 2, b);
    const double d1 = std::min(xmin - a[0], 0.0), d2 = std::max(xmax - b[0], 0.0);
    const double debut[2] = {a[0] + d1, a[1]}, fin[2] = {b[0] + d2, a[1]};
    change_repere(cosinus, sinus, debut, segment);
    change_repere(cosinus, sinus, fin, segment + 2);
    return 0;
}

// Moves one end a of the arc a1..a2 far enough to cover all corners of the frame. An end beyond a1
// can only grow, any other can only shrink.
int calc_arc_cadre_proj(double a1, double a2, double a, const double* centre, const double* cadre, double* sortie)
{
    Pt q[4];
    coins(cadre, q);
    double r = a;
    const double milieu = (a1 + a2) / 2;
    for (const Pt& p : q) {
        double d = angle(p.x - centre[0], p.y - centre[1]);
        // Brings a corner angle to the turn nearest the arc. For an arc from 0.1 to 1, a corner at
        // 6.2 lies past 0.55 + pi and becomes about -0.083, just before the start, so the start
        // moves there instead of the arc running almost all the way round.
        if (a2 - 2 * piC < 0) {
            if (d > a2 && d > milieu + piC)
                d -= 2 * piC;
        } else if (d < a1 && d < milieu - piC) {
            d += 2 * piC;
        }
        if (a > a1 ? d > r : d < r)
            r = d;
    }
    *sortie = r;
    return 0;
}

// For qsort on records of four doubles with the angle last. Returning the difference as an int
// would lose fractions and treat close angles as equal.
int cmp_ang(const void* a, const void* b)
{
    const double x = static_cast<const double*>(a)[3], y = static_cast<const double*>(b)[3];
    return x < y ? -1 : x > y ? 1 : 0;
}

// Keeps what lies outside the frame: a segment from 0 to 100 with a frame from 40 to 60 gives 0 to
// 40 and 60 to 100. Without a crossing it comes back whole. Only the first four doubles of each
// output are written, and sortie2 only when nb is 2.
int texte_inter_cote_seg(int typcadre, const double* cadre, const double* segment, int* nb, double* sortie1,
                         double* sortie2)
{
    double cote[4][9];
    int type[4];
    cotes_cadre(typcadre, cadre, cote, type);
    const Pt S = pt(segment), E = pt(segment + 2);
    double seg[9];
    element(S, E, S, seg);
    std::vector<Pt> points;
    for (int k = 0; k < 4; k++) {
        double r1[3] = {}, r2[3] = {};
        int n = 0;
        intersec(2, type[k], seg, cote[k], r1, r2, &n);
        if (n >= 1)
            points.push_back(pt(r1));
        if (n >= 2)
            points.push_back(pt(r2));
    }
    std::copy(segment, segment + 4, sortie1);
    *nb = 1;
    auto pose = [](double* s, Pt a, Pt b) {
        s[0] = a.x, s[1] = a.y, s[2] = b.x, s[3] = b.y;
    };
    if (points.size() >= 2) {
        Pt I1 = points[0], I2 = points[1];
        // The crossings come in the order of the frame's sides, so they are sorted by distance
        // from the start; otherwise the two pieces would overlap across the text.
        if (std::hypot(I2.x - S.x, I2.y - S.y) < std::hypot(I1.x - S.x, I1.y - S.y))
            std::swap(I1, I2);
        pose(sortie1, S, I1);
        pose(sortie2, I2, E);
        *nb = 2;
    } else if (points.size() == 1) {
        const double s[2] = {S.x, S.y};
        // With the start inside the frame the piece that remains is the far one, and it runs from
        // E back to the crossing.
        if (point_dans_cadre(s, cadre))
            pose(sortie1, E, points[0]);
        else
            pose(sortie1, S, points[0]);
    }
    return 0;
}

// Collects the crossings and those ends of the arc that lie outside the frame, sorts them along
// the arc and takes them two by two as the visible pieces. With ends at 0 and 3 rad and crossings
// at 1 and 1.2, the pieces are 0 to 1 and 1.2 to 3. An end inside the frame is left out, so the
// pairing begins or stops at a crossing.
int texte_inter_cote_arc(int typcadre, const double* cadre, const double* arc, int* nb, double* sortie1,
                         double* sortie2, double* sortie3)
{
    double cote[4][9];
    int type[4];
    cotes_cadre(typcadre, cadre, cote, type);
    const Pt S = pt(arc), E = pt(arc + 2), O = pt(arc + 4);
    double elt[9];
    element(S, E, O, elt);
    std::vector<Pt> points;
    for (int k = 0; k < 4; k++) {
        double r1[3] = {}, r2[3] = {};
        int n = 0;
        const int code = intersec(3, type[k], elt, cote[k], r1, r2, &n);
        // A tangent point does not pass into the frame; counting it would shift every later pair.
        if (n < 1 || code == BA_INT_TANGENTE)
            continue;
        points.push_back(pt(r1));
        if (n >= 2)
            points.push_back(pt(r2));
    }
    std::copy(arc, arc + 6, sortie1);
    *nb = 1;
    if (points.empty())
        return 0;
    const double s[2] = {S.x, S.y}, e[2] = {E.x, E.y};
    if (!point_dans_cadre(s, cadre))
        points.push_back(S);
    if (!point_dans_cadre(e, cadre))
        points.push_back(E);
    const double a0 = angle(S.x - O.x, S.y - O.y);
    std::vector<double> rec;
    for (const Pt& p : points) {
        double a = angle(p.x - O.x, p.y - O.y);
        // Angles are counted onward from the start of the arc, which makes the start the smallest.
        // For an arc from 6.0 to 0.5 the end becomes about 6.78 and sorts last.
        if (a < a0)
            a += 2 * piC;
        rec.insert(rec.end(), {p.x, p.y, 0.0, a});
    }
    const size_t n = rec.size() / 4;
    qsort(rec.data(), n, 4 * sizeof(double), cmp_ang);
    std::vector<Pt> tries;
    for (size_t k = 0; k < n; k++) {
        const Pt p{rec[4 * k], rec[4 * k + 1]};
        // A crossing at a corner is found on two sides. The double must go, or the pairs after it
        // would describe the hidden parts. Comparing with the last point kept is enough because
        // the list is sorted.
        if (!tries.empty() && std::fabs(p.x - tries.back().x) <= tolC && std::fabs(p.y - tries.back().y) <= tolC)
            continue;
        tries.push_back(p);
    }
    double* sorties[3] = {sortie1, sortie2, sortie3};
    for (size_t k = 0; k < 3 && 2 * k + 1 < tries.size(); k++) {
        double* o = sorties[k];
        o[0] = tries[2 * k].x, o[1] = tries[2 * k].y, o[2] = tries[2 * k + 1].x, o[3] = tries[2 * k + 1].y;
        o[4] = O.x, o[5] = O.y;
        *nb = static_cast<int>(k + 1);
    }
    return 0;
}

// Replaces the segments and arcs of the dimension by their pieces outside the box, which must
// already stand in tab_pnt[6..11]. Either table may be reallocated, so the caller passes the
// addresses of its pointers and capacities. On a memory error the entries and the counts keep
// their old meaning, even if the segment table has already grown.
int calc_texte_inter_cote(COTATION* c, double (**segments)[9], int* place_seg, double (**arcs)[9],
                          int* place_arc)
{
    const double* cadre = c->tab_pnt + 6;
    const int typ = c->typcadre;
    // The pieces are worked out apart, so that a failed growth leaves the tables as they were.
    std::vector<std::array<double, 9>> segs, arcs_;
    for (int k = 0; k < c->nb_seg; k++) {
        std::array<double, 9> a{}, b{};
        int n = 1;
        texte_inter_cote_seg(typ, cadre, (*segments)[k], &n, a.data(), b.data());
        // Only the end points are new; the remaining five doubles of the entry are carried over to
        // each piece. An arc has its centre in the output too, so three are carried over there.
        std::copy((*segments)[k] + 4, (*segments)[k] + 9, a.begin() + 4);
        segs.push_back(a);
        if (n == 2) {
            std::copy((*segments)[k] + 4, (*segments)[k] + 9, b.begin() + 4);
            segs.push_back(b);
        }
    }
    for (int k = 0; k < c->nb_arc; k++) {
        std::array<double, 9> p[3]{};
        int n = 1;
        texte_inter_cote_arc(typ, cadre, (*arcs)[k], &n, p[0].data(), p[1].data(), p[2].data());
        for (int j = 0; j < n; j++) {
            std::copy((*arcs)[k] + 6, (*arcs)[k] + 9, p[j].begin() + 6);
            arcs_.push_back(p[j]);
        }
    }
    const int ns = static_cast<int>(segs.size()), na = static_cast<int>(arcs_.size());
    if (!place_table(segments, place_seg, ns) || !place_table(arcs, place_arc, na))
        return COT_ERR_MEMOIRE;
    // One source entry can give several pieces, so writing back waits until all entries are read
    // and both tables are large enough.
    for (int k = 0; k < ns; k++)
        std::copy(segs[k].begin(), segs[k].end(), (*segments)[k]);
    for (int k = 0; k < na; k++)
        std::copy(arcs_[k].begin(), arcs_[k].end(), (*arcs)[k]);
    c->nb_seg = ns;
    c->nb_arc = na;
    return 0;
}

// Takes the extent from both ends of the nb segments and the corners of the text box; arcs take no
// part. With nb = 0 the box alone decides. The minimum goes to fca[0..2] and the maximum to
// fca[3..5], both with the same z.
int calc_maxi_mini_cote(COTATION* c, int nb, double (*segments)[9])
{
    double xmin = infiniC, ymin = infiniC, xmax = -infiniC, ymax = -infiniC;
    auto ajoute = [&](Pt p) {
        xmin = std::min(xmin, p.x), ymin = std::min(ymin, p.y);
        xmax = std::max(xmax, p.x), ymax = std::max(ymax, p.y);
    };
    for (int k = 0; k < nb; k++) {
        ajoute(pt(segments[k]));
        ajoute(pt(segments[k] + 2));
    }
    Pt q[4];
    coins(c->tab_pnt + 6, q);
    for (const Pt& p : q)
        ajoute(p);
    const double z = c->tab_reel[0];
    c->fca[0] = xmin, c->fca[1] = ymin, c->fca[2] = z;
    c->fca[3] = xmax, c->fca[4] = ymax, c->fca[5] = z;
    return 0;
}
