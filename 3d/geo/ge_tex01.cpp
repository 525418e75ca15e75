// Drawing of single-line texts, sheet-field texts and text blocks from their canonical forms,
// with their frames, in one window or in every window that shows them.
#include "ge_tex.h"

#include "ba_cal.h"
#include "ba_fil.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_boi.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_fon.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Draws texts and their frames from a form made of frame corners, flags, reals and layout points.
// pltext and pltext_bloc go through the windows with boucle_fenetres_texte, while trace_texte and
// trace_texte_bloc read the form of a stored element and draw it in one window. A block is cut
// into lines, and each visible line goes to trace_texte_glb, which measures it, draws the
// characters if they are legible and then the frame. Window, font and text orientation are shared
// drawing state, so the window is selected before measuring, and the mirror and font are set back
// after drawing.
constexpr unsigned char SEPARATEUR = 3;  // between the lines of a block

char vide[1] = "";

void segment(int proj, int clip, double* cadre, const double* a, const double* b, int count, int fen)
{
    // plelt_3d takes its points in one array, so the two ends are gathered here and need not be
    // neighbours in the caller's data.
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    plelt_3d(proj, clip, cadre, s, vide, 2, count, fen, vide, 0, 0);
}

void arc(int proj, int clip, double* cadre, const double* d, const double* f, const double* c, int count, int fen)
{
    // The points go in the order start, end, centre.
    double s[9] = {d[0], d[1], d[2], f[0], f[1], f[2], c[0], c[1], c[2]};
    plelt_3d(proj, clip, cadre, s, vide, 3, count, fen, vide, 0, 0);
}

// Character height and width from the base line p0 -> p1 and the cell top p2.
void determine_haut_larg(const double* p, double* h, double* w)
{
    const double u0[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double l = std::sqrt(u0[0] * u0[0] + u0[1] * u0[1] + u0[2] * u0[2]);
    // A base line of no length has no direction to divide by, so a default cell of 5 by 4 is used.
    // The negated test also catches a NaN length.
    if (!(l > tolmC)) {
        *h = 5.0;
        *w = 4.0;
        return;
    }
    const double u[3] = {u0[0] / l, u0[1] / l, u0[2] / l};
    const double v[3] = {p[6] - p[0], p[7] - p[1], p[8] - p[2]};
    // The height is the distance of p2 from the base line, and the width is how far p2 lies along
    // it. With p0 (0,0,0), p1 (20,0,0) and p2 (4,5,0) this gives a height of 5 and a width of 4.
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    *h = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    *w = u[0] * v[0] + u[1] * v[1];
}

// Corners 0 and 2 at 45 (double rectangle) or 90 degrees (double oblong) outwards by 1.0 unit.
void coins_decales(const double* fca, double h, double* d)
{
    const double a = angle(fca[6] - fca[0], fca[7] - fca[1]);
    const double z = fca[2];
    // Directions for corners 0, 1 and 2, which are the base start, the corner opposite it and the
    // base end. On a horizontal base, h = 45 degrees gives 225, 45 and -45, so the outline grows
    // on all sides; h = 90 degrees gives 270, 90 and -90, so it grows only in height.
    const double dirs[3] = {a + piC + h, a + h, a - h};
    for (int k = 0; k < 3; k++) {
        d[3 * k] = fca[3 * k] + std::cos(dirs[k]);
        d[3 * k + 1] = fca[3 * k + 1] + std::sin(dirs[k]);
        d[3 * k + 2] = z;
    }
}

// Rounded rectangle: corner radius height / 3; the sides, then the corner arcs.
void trace_cadre_arrondi(int proj, int clip, double* cadre, double* fca, int count, int fen, double haut)
{
    const double* P0 = fca;
    const double* P1 = fca + 3;
    const double* P2 = fca + 6;
    const double r = haut / 3;
    double l = std::hypot(P2[0] - P0[0], P2[1] - P0[1]);
    if (!(l > tolmC))
        l = 1.0;
    // u runs along the base and n is u turned a quarter left, both as long as the radius, so pt
    // moves a corner in steps of one radius.
    const double u[2] = {r * (P2[0] - P0[0]) / l, r * (P2[1] - P0[1]) / l};
    const double n[2] = {-u[1], u[0]};
    // The form stores three corners; the fourth completes the parallelogram. P0 (0,0), P1 (30,10)
    // and P2 (30,0) give T (0,10).
    const double T[3] = {P0[0] + P1[0] - P2[0], P0[1] + P1[1] - P2[1], P1[2]};
    // The point of corner c moved by a u + b n.
    auto pt = [&](const double* c, double a, double b, double* out) {
        out[0] = c[0] + a * u[0] + b * n[0];
        out[1] = c[1] + a * u[1] + b * n[1];
        out[2] = c[2];
    };
    double a[3], b[3], c[3];
    // Each side stops one radius short of its corners. With a height of 9 the radius is 3, and the
    // left side of a frame from y = 0 to 10 runs from 3 to 7.
    pt(P0, 0, 1, a), pt(T, 0, -1, b), segment(proj, clip, cadre, a, b, count, fen);
    pt(T, 1, 0, a), pt(P1, -1, 0, b), segment(proj, clip, cadre, a, b, count, fen);
    pt(P1, 0, -1, a), pt(P2, 0, 1, b), segment(proj, clip, cadre, a, b, count, fen);
    pt(P2, -1, 0, a), pt(P0, 1, 0, b), segment(proj, clip, cadre, a, b, count, fen);
    // Each arc joins the ends of two sides around a centre one radius inside the corner. For a
    // corner at (0,0) and radius 3 it goes from (0,3) to (3,0) around (3,3). The four arcs run
    // counter-clockwise from start to end, so a and b must not be swapped.
    pt(P0, 0, 1, a), pt(P0, 1, 0, b), pt(P0, 1, 1, c), arc(proj, clip, cadre, a, b, c, count, fen);
    pt(T, 1, 0, a), pt(T, 0, -1, b), pt(T, 1, -1, c), arc(proj, clip, cadre, a, b, c, count, fen);
    pt(P1, 0, -1, a), pt(P1, -1, 0, b), pt(P1, -1, -1, c), arc(proj, clip, cadre, a, b, c, count, fen);
    pt(P2, -1, 0, a), pt(P2, 0, 1, b), pt(P2, -1, 1, c), arc(proj, clip, cadre, a, b, c, count, fen);
}

// Sheet-field mark: the bottom edge and the end side.
void trace_cadre_gdao(int proj, int clip, double* cadre, double* fca, int count, int fen)
{
    segment(proj, clip, cadre, fca, fca + 6, count, fen);
    segment(proj, clip, cadre, fca + 6, fca + 3, count, fen);
}

// The vector (x, y, 0) through the current frame, less the image of the origin.
void image_vecteur(double x, double y, const double* O, double* v)
{
    v[0] = x;
    v[1] = y;
    v[2] = 0;
    // proj_3d maps points, so its result includes the offset of the frame. Taking away O, the
    // origin's image under the same projection, leaves a pure direction.
    proj_3d(1, v);
    v[0] -= O[0];
    v[1] -= O[1];
    v[2] -= O[2];
}

}  // namespace

// Draws the frame selected by kind: 1 a rectangle, 2 an oblong, 3 and 4 their double forms, 5 the
// base line alone, 6 the rounded rectangle and 7 the sheet-field mark. Other kinds, 0 included,
// draw nothing. fca holds the base start, the opposite corner and the base end, in that order;
// haut matters only for kind 6.
void plcadretexte(int kind, int proj, int clip, double* cadre, double* fca, int count, int fen, double haut)
{
    double d[9];
    switch (kind) {
    case 1:
    case 2:
        plelt_3d(proj, clip, cadre, fca, vide, kind == 1 ? 9 : 19, count, fen, vide, 0, 0);
        break;
    case 3:
    case 4:
        plelt_3d(proj, clip, cadre, fca, vide, kind == 3 ? 9 : 19, count, fen, vide, 0, 0);
        // The second outline uses the same shape code on corners pushed outwards by one unit.
        coins_decales(fca, kind == 3 ? piC / 4 : piC / 2, d);
        plelt_3d(proj, clip, cadre, d, vide, kind == 3 ? 9 : 19, count, fen, vide, 0, 0);
        break;
    case 5:
        segment(proj, clip, cadre, fca, fca + 6, count, fen);
        break;
    case 6:
        trace_cadre_arrondi(proj, clip, cadre, fca, count, fen, haut);
        break;
    case 7:
        trace_cadre_gdao(proj, clip, cadre, fca, count, fen);
        break;
    default:
        break;
    }
}

GE_MESURES_TEXTE mesure_ligne_texte(int proj, double dx, double dy, int n, double H, double W)
{
    GE_MESURES_TEXTE m{};
    if (!proj) {
        // Without projection the user lengths are used as they are, and O, D and V stay zero;
        // oriente_ligne_texte does not read them in that case.
        m.L = std::hypot(dx, dy);
        m.pas = W;
        m.H = H;
        return m;
    }
    proj_3d(1, m.O);
    image_vecteur(dx, dy, m.O, m.D);
    m.L = std::hypot(m.D[0], m.D[1]);
    m.pas = n > 0 ? m.L / n : 0;
    // A line seen end on has almost no advance per character. Returning here leaves H at 0, which
    // texte_lisible rejects, and it also keeps a zero L out of the division below.
    if (!(m.pas > tolC))
        return m;
    const double l = std::hypot(dx, dy);
    if (!(l > tolmC))
        return m;
    // V is the image of the character height, taken square to the base line before projection: a
    // base (10,0) with H = 5 gives (0,5).
    image_vecteur(-std::fabs(H) * dy / l, std::fabs(H) * dx / l, m.O, m.V);
    // Only the part of V square to the projected base counts as height. D (10,0) and V (3,4) give
    // 40 / 10 = 4.
    m.H = std::fabs((-m.D[1] * m.V[0] + m.D[0] * m.V[1]) / m.L);
    return m;
}

bool texte_lisible(const GE_MESURES_TEXTE& m)
{
    if (!(m.H > tolC) || !(m.pas > tolC))
        return false;
    double x0, y0, x1, y1;
    // The height is converted for the selected window, so the caller must select it first. The
    // difference of two converted points cancels the window's offset, and a result of exactly 4 is
    // still too small.
    usertosys(0, 0, &x0, &y0);
    usertosys(0, m.H, &x1, &y1);
    return std::fabs(y1 - y0) > 4;
}

void oriente_ligne_texte(int proj, const GE_MESURES_TEXTE& m, double dx, double dy, double s)
{
    if (!proj) {
        inclinaison(angle(dx, dy));
        inclinitalic(s);
        text_mirror(0);
        return;
    }
    const double a1 = angle(m.D[0], m.D[1]);
    double a2;
    if (s == 0) {
        a2 = angle(m.V[0], m.V[1]);
    } else {
        const double c = std::cos(-s), si = std::sin(-s);
        double v[3];
        // The height direction is turned clockwise by the slant before it is projected. With base
        // (1,0) and a slant of 30 degrees the vector is (0.5, 0.87), leaning towards the end of
        // the line.
        image_vecteur(-dy * c - dx * si, -dy * si + dx * c, m.O, v);
        a2 = angle(v[0], v[1]);
    }
    // Keeps the angle from base to height positive across the turn: a1 = 350 and a2 = 80 degrees
    // become 350 and 440, a difference of 90 and so no slant.
    if (a2 < a1)
        a2 += 2 * piC;
    inclinaison(a1);
    inclinitalic(piC / 2 - (a2 - a1));
    // The projected height turns clockwise from the projected base line: mirrored.
    text_mirror(m.D[0] * m.V[1] - m.D[1] * m.V[0] < tolmC ? 1 : 0);
}

namespace {

void dessine_caracteres(int proj, const GE_MESURES_TEXTE& m, const double* p, int n, double W, double L, double s,
                        int remplir, char* font, char* text)
{
    // Orientation, fill and size are drawing state read by texte, so they are set before it. The
    // mirror is cleared at the end so that the next text does not inherit it.
    oriente_ligne_texte(proj, m, p[3] - p[0], p[4] - p[1], s);
    double o[3] = {p[0], p[1], p[2]};
    if (proj)
        proj_3d(1, o);
    text_fill(remplir);
    taillemax(n, m.H, m.L, W, L, font, text);
    texte(o[0], o[1], text);
    text_mirror(0);
}

// Starts of the lines of a block in text; false when the table cannot be grown.
struct Lignes {
    // debut points into the caller's text, not at copies, so that text must outlive the table. The
    // struct owns the table and must be passed by reference: a plain copy would free it twice.
    char** debut = nullptr;
    unsigned capacite = 0, nb = 0;
    ~Lignes()
    {
        if (debut)
            freeC(debut, capacite * unsigned(sizeof(char*)));
    }
    bool ajoute(char* p)
    {
        if (nb == capacite) {
            const unsigned plus = capacite + 1000;
            void* t = debut ? reallocC(debut, capacite * unsigned(sizeof(char*)), plus * unsigned(sizeof(char*)))
                            : mallocC(plus * unsigned(sizeof(char*)));
            // debut and capacite change only after the growth succeeded, so on failure they still
            // describe the old table and the destructor passes its right size.
            if (!t)
                return false;
            debut = static_cast<char**>(t);
            capacite = plus;
        }
        debut[nb++] = p;
        return true;
    }
};

bool decoupe(char* text, Lignes& l)
{
    // The text itself is the first line, so even an empty text yields one line, and k separators
    // yield k + 1. The separators stay in place here; trace_texte_bloc_glb replaces them one at a
    // time.
    if (!l.ajoute(text))
        return false;
    for (char* p = text; *p; p++)
        if ((unsigned char)*p == SEPARATEUR && !l.ajoute(p + 1))
            return false;
    return true;
}

// Start point and attachment mode of a block's first line.
void depart_bloc(int j, int sigma, const double* A, const double* B, const double* C, double* d, int* mode)
{
    // A is the base start, C the base end and B the top corner above C, so A + B - C is the top
    // corner above A. A negative sigma starts from the top edge with modes 7 to 9, otherwise the
    // start is on the base with modes 1 to 3. Within each group, j = 2 or 4 takes the middle, 3
    // the end side and other values the start side: sigma = -1 with j = 3 starts at B in mode 9.
    const double haut[2] = {A[0] + B[0] - C[0], A[1] + B[1] - C[1]};
    const double* g = sigma < 0 ? haut : A;
    const double* dr = sigma < 0 ? B : C;
    const int base = sigma < 0 ? 7 : 1;
    if (j == 2 || j == 4) {
        d[0] = (g[0] + dr[0]) / 2;
        d[1] = (g[1] + dr[1]) / 2;
        *mode = base + 1;
    } else if (j == 3) {
        d[0] = dr[0];
        d[1] = dr[1];
        *mode = base + 2;
    } else {
        d[0] = g[0];
        d[1] = g[1];
        *mode = base;
    }
}

// The string of element elt in a block of its own length (freed by the caller with its size).
char* lit_texte(int elt, unsigned* taille)
{
    *taille = unsigned(l_longsnom(elt)) + 1;
    char* t = static_cast<char*>(mallocC(*taille));
    // taille includes the closing zero and is the size freeC needs. A failed read frees the buffer
    // here, so a null result leaves the caller nothing to release.
    if (t && !l_snom(t, elt)) {
        freeC(t, *taille);
        return nullptr;
    }
    return t;
}

}  // namespace

void boucle_fenetres_texte(int fen, int plane, bool selectionne, const std::function<void(int, double*, int)>& dessin)
{
    if (fen < 0)
        return;
    double cadre[4];
    int proj = 0;
    if (fen == 17) {
        select_fenetre(17);
        cadre_exact_fenetre(17, cadre);
        if (affecte_proj_valid(17, 17, plane, &proj))
            dessin(proj, cadre, 17);
    } else {
        for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
            const int w = ordfen[i];
            // The range test comes first because w indexes indfen. Besides fen itself, windows
            // whose indfen is zero are drawn too, unless the single-window mode is on.
            if (w < 0 || w >= NB_FENETRES_STATE || !(w == fen || (!indfen[w] && istate[IS_MODE_FENETRE_UNIQUE] != 1)))
                continue;
            if (selectionne)
                select_fenetre(w);
            cadre_exact_fenetre(w, cadre);
            if (affecte_proj_valid(fen, w, plane, &proj))
                dessin(proj, cadre, w);
        }
    }
    // The drawing may have left another window selected, so fen is selected again at the end.
    select_fenetre(fen);
}

int trace_texte_glb(int proj, double* cadre, int field_mark, double* fca, char* font, char* text, int nb_bit,
                    unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int fen)
{
    if (!text || !text[0])
        return 0;
    // A form without its points or flags cannot be laid out: nothing is drawn.
    if (!fca || !tab_pnt || nb_pnt < 3 || !tab_bit || nb_bit < 3)
        return 0;
    // Must come before texte_lisible, whose conversion depends on the selected window.
    select_fenetre(fen);
    charge_font(sstate[33], font);
    double H, W;
    determine_haut_larg(tab_pnt, &H, &W);
    // The visible copy is as long as the text: any number of characters is counted.
    std::string visibles(strlen(text) + 1, '\0');
    const int n = supp_caracteres_speciaux(text, visibles.data());
    const double L = std::hypot(tab_pnt[3] - tab_pnt[0], tab_pnt[4] - tab_pnt[1]);
    int kind = tab_bit[1];
    const double s = nb_reel >= 1 && tab_reel ? tab_reel[0] : 0;
    // Only escapes: no character to show, the frame alone is drawn.
    if (n > 0) {
        const GE_MESURES_TEXTE m = mesure_ligne_texte(proj, tab_pnt[3] - tab_pnt[0], tab_pnt[4] - tab_pnt[1], n, H, W);
        // During instant rotation, or when the characters would be too small, a plain rectangle
        // stands in for the text, whatever frame was asked for.
        if (bstate[BS_ROTATION_INSTANTANEE] == 0 && texte_lisible(m))
            dessine_caracteres(proj, m, tab_pnt, n, W, L, s, tab_bit[2], font, text);
        else
            kind = 1;
    }
    if (kind != 0)
        plcadretexte(kind, proj, 0, cadre, fca, 0, fen, H);
    else if (field_mark && nb_reel >= 2 && tab_reel && tab_reel[1] != 0)
        plcadretexte(7, proj, 0, cadre, fca, 0, fen, H);
    charge_font(sstate[33], vide);
    return 0;
}

int trace_texte_bloc_glb(int proj, double* cadre, double* fca, char* font, char* text, int nb_bit,
                         unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int fen,
                         int per_line_frames)
{
    // The fourth point gives the step between lines and the fourth flag the alignment, so a block
    // needs one more of each than a single line.
    if (!text || !fca || !tab_pnt || nb_pnt < 4 || !tab_bit || nb_bit < 4)
        return 0;
    const double* p0 = tab_pnt;
    const double* p1 = tab_pnt + 3;
    const double* p2 = tab_pnt + 6;
    const double* p3 = tab_pnt + 9;
    double H, W;
    determine_haut_larg(tab_pnt, &H, &W);
    const double ratio = H != 0 ? W / H : 0;
    const double a = angle(p1[0] - p0[0], p1[1] - p0[1]);
    const double ca = std::cos(a), sa = std::sin(a);
    const int kind = tab_bit[1], j = tab_bit[3];
    const double slant = nb_reel >= 1 && tab_reel ? tab_reel[0] : 0;
    Lignes lignes;
    if (!decoupe(text, lignes))
        return 0;
    const double pas[2] = {p3[0] - p0[0], p3[1] - p0[1]};
    const double hv[2] = {p2[0] - p0[0], p2[1] - p0[1]};
    // Tells whether the lines advance along the character height or against it; a negative value
    // means that the lines run downwards.
    const int sigma = signe(scal_2d(hv, pas));
    const double k1 = double(lignes.nb) - 1;
    // Top corner of the block above the base end. With p1 (40,0), a step of (0,-8), H = 5 and
    // three lines, sigma is -1 and B is (40,21). The lines then hang from 21, 13 and 5, and the
    // last one stands on y = 0.
    const double B[2] = {p1[0] + sigma * k1 * pas[0] - H * sa, p1[1] + sigma * k1 * pas[1] + H * ca};
    const double Lf = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
    double depart[2];
    int mode;
    depart_bloc(j, sigma, p0, B, p1, depart, &mode);
    const unsigned char kind_ligne = tab_bit[1];
    for (unsigned i = 0; i < lignes.nb; i++) {
        char* ligne = lignes.debut[i];
        // The separator just before the next line is zeroed while this line is measured and drawn,
        // then put back. The text must come out unchanged, since pltext_bloc passes the same one
        // for the next window.
        char* fin = i + 1 < lignes.nb ? lignes.debut[i + 1] - 1 : nullptr;
        if (fin)
            *fin = 0;
        const double Ll = calc_long_text(ligne, H, ratio, font, 0);
        if (Ll > tolC) {
            // Alignment 4 fits each line to the block's width by scaling its width ratio: a width
            // of 40, a line of 32 and a ratio of 0.8 give 1.0.
            const double longueur = j == 4 ? Lf : Ll;
            const double r = j == 4 ? Lf * ratio / Ll : ratio;
            double coins[9];
            calcul_cadre(depart[0], depart[1], H, r, a, longueur, mode, coins);
            coins[2] = coins[5] = coins[8] = p0[2];
            // Only this copy is projected, to test the line against the window. coins stays
            // unprojected because trace_texte_glb applies the projection itself.
            double vus[9];
            memcpy(vus, coins, sizeof vus);
            if (proj)
                proj_3d(3, vus);
            if (elt_int_cadre(cadre, 26, vus) == 1) {
                // Layout points for the single line: base start, base end and cell top, placed so
                // that determine_haut_larg finds H and W again.
                double q[9] = {coins[0], coins[1], coins[2], coins[0] + longueur * ca, coins[1] + longueur * sa,
                               coins[2], coins[0] - H * sa + W * ca, coins[1] + H * ca + W * sa, coins[2]};
                double cadre_ligne[9];
                if (per_line_frames) {
                    int e = 0, d = 0;
                    test_caracteres_speciaux(ligne, &e, &d);
                    prepa_cadre_texte(coins, H, a, slant, e, d, cadre_ligne);
                    cadre_ligne[2] = cadre_ligne[5] = cadre_ligne[8] = p0[2];
                } else {
                    memcpy(cadre_ligne, coins, sizeof cadre_ligne);
                    // Without frames per line the kind is cleared for this call, and the block's
                    // single frame is drawn after the loop. The flags belong to the caller, so the
                    // kind is put back after each line.
                    tab_bit[1] = 0;
                }
                trace_texte_glb(proj, cadre, 0, cadre_ligne, font, ligne, nb_bit, tab_bit, nb_reel, tab_reel, 3, q,
                                fen);
                tab_bit[1] = kind_ligne;
            }
        }
        if (fin)
            *fin = char(SEPARATEUR);
        // The step is taken for empty and unseen lines too, so the lines after them keep their
        // places.
        depart[0] += pas[0];
        depart[1] += pas[1];
    }
    if (kind != 0 && !per_line_frames)
        plcadretexte(kind, proj, 0, cadre, fca, 0, fen, H);
    return 0;
}

int trace_texte(int proj, double* cadre, int elt, int fen)
{
    double fca[9];
    int nb_bit = 0, nb_reel = 0, nb_pnt = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnts = nullptr;
    lit_fca_texte(elt, fca, &nb_bit, &bits, &nb_reel, &reels, &nb_pnt, &pnts);
    unsigned taille = 0;
    char* text = lit_texte(elt, &taille);
    if (!text)
        return 0;
    char font[256];
    l_font(font, elt);
    // Only elements of type 27 can carry the sheet-field mark, and only while the state flag is
    // set.
    const int marque = l_type(elt) == 27 ? bstate[BS_MARQUE_TEXTES_VOCAB] : 0;
    trace_texte_glb(proj, cadre, marque, fca, font, text, nb_bit, bits, nb_reel, reels, nb_pnt, pnts, fen);
    freeC(text, taille);
    return 0;
}

int trace_texte_bloc(int proj, double* cadre, int elt, int fen, int per_line_frames)
{
    double fca[9];
    int nb_bit = 0, nb_reel = 0, nb_pnt = 0;
    unsigned char* bits = nullptr;
    double *reels = nullptr, *pnts = nullptr;
    lit_fca_texte(elt, fca, &nb_bit, &bits, &nb_reel, &reels, &nb_pnt, &pnts);
    unsigned taille = 0;
    char* text = lit_texte(elt, &taille);
    if (!text)
        return 0;
    char font[256];
    l_font(font, elt);
    trace_texte_bloc_glb(proj, cadre, fca, font, text, nb_bit, bits, nb_reel, reels, nb_pnt, pnts, fen,
                         per_line_frames);
    freeC(text, taille);
    return 0;
}

int pltext(int fen, int plane, int field_mark, double* fca, char* font, char* text, int nb_bit,
           unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt)
{
    boucle_fenetres_texte(fen, plane, true, [&](int proj, double* cadre, int w) {
        trace_texte_glb(proj, cadre, field_mark, fca, font, text, nb_bit, tab_bit, nb_reel, tab_reel, nb_pnt,
                        tab_pnt, w);
    });
    return 0;
}

int pltext_bloc(int fen, int plane, double* fca, char* font, char* text, int nb_bit, unsigned char* tab_bit,
                int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int per_line_frames)
{
    // The loop is told not to select each window, because trace_texte_glb does so for each line it
    // draws.
    boucle_fenetres_texte(fen, plane, false, [&](int proj, double* cadre, int w) {
        trace_texte_bloc_glb(proj, cadre, fca, font, text, nb_bit, tab_bit, nb_reel, tab_reel, nb_pnt, tab_pnt, w,
                             per_line_frames);
    });
    return 0;
}
