// Text drawing with the current stroke font: label settings, escapes, characters in the window
// or a button, measuring, and characters as line segments.
#include "gr_fon.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gx_int.h"
#include "io_dev.h"

#include "bd_loc.h"
#include "zvx11.h"

#include <climits>
#include <cmath>
#include <cstring>

// Draws and measures text with the current font, from label settings kept in globals. The size
// functions compute the height, width and advance from the font's cell and, except taillepix, the
// current window's scales, so font and window are chosen before the size. texte separates the
// escapes from the visible characters, parcourt_car decodes a character into lines, and place
// applies slant, mirror and direction before the lines reach the pixel primitives. get_car_tab
// uses the same decoding to return segments in user coordinates. When typeflabel is 1, texte hands
// the whole string to sys_texte instead.
double hauteurlabel, largeurlabel, espacelabel;
// Cosine 1 with sine 0 means horizontal text until inclinaison is called.
double cosinuslabel = 1.0, sinuslabel, slantlabel;
int mirorlabel = 1, filllabel;
// Filled by taillemax for TrueType fonts and copied into the text record by sys_texte.
double extentslabel[256];

namespace {

struct Point {
    double x, y;
};

enum Cible { CIBLE_FENETRE = 1, CIBLE_BOUTON = 2 };

// Scales of one character: pixels per font unit.
struct Echelle {
    double sx, sy;
};

// Truncates toward zero and limits the result, because converting a double outside the range of
// int is undefined. A NaN fails the first comparison and gives INT_MIN.
int entier(double v)
{
    if (!(v > INT_MIN))
        return INT_MIN;
    if (!(v < INT_MAX))
        return INT_MAX;
    return (int)v;
}

// Font point (x, y) placed at the origin with the label's slant, mirror and direction.
Point place(Point origine, int x, int y, Echelle e)
{
    // y is brought to the same unit as x before the rotation and divided back afterwards, so
    // turned text keeps its proportions when ratio_crt is not 1.
    double X = x * e.sx, Y = y * e.sy * ratio_crt;
    // The slant uses the height before mirroring: X = 2, Y = 10 and a slant of 0.5 give Xp = 7.
    double Xp = X + slantlabel * Y, Yp = Y * mirorlabel;
    return {origine.x + Xp * cosinuslabel - Yp * sinuslabel,
            origine.y + (Xp * sinuslabel + Yp * cosinuslabel) / ratio_crt};
}

// Of a run of strokes no longer than one pixel only the first is kept; *court tells that the
// last kept stroke was short.
bool garde_trait(Point P, Point Q, bool* court)
{
    // The length is |dx| + |dy|: 0.6 across and 0.3 up make 0.9, a short stroke.
    bool long_trait = std::fabs(P.y - Q.y) + std::fabs(P.x - Q.x) > 1;
    if (!long_trait && *court)
        return false;
    *court = !long_trait;
    return true;
}

// Walks the strokes of character c, handing each line P -> Q to `trait` with `court` telling
// whether the short-stroke rule applies. Every index stays below taille_adr_car.
template <class Trait>
void parcourt_car(const ENR_JEU* j, unsigned c, Point origine, Echelle e, Trait trait)
{
    const int fin = j->taille_adr_car < NB_CODES_FONT ? j->taille_adr_car : NB_CODES_FONT;
    if (j->signature == SIGNATURE_NEWFONT) {
        // The table has 255 pointers, so character 255 has none.
        if (c > 254)
            return;
        Point P = origine;
        // The bounds are tested before the code is read, so a glyph without an end code stops at
        // the end of the table.
        for (int i = j->pointeur_tab[c]; i >= 0 && i < fin && j->tab_car[i] != FIN_CAR_FONT; i++) {
            unsigned code = j->tab_car[i];
            // 5011 gives x = 5011 >> 6 & 63 = 14 and y = 5011 & 63 = 19; its bit 12 makes it a
            // line.
            Point Q = place(origine, int(code >> 6 & 63), int(code & 63), e);
            trait(P, Q, (code >> 12) != 0, true);
            P = Q;
        }
    } else if (j->signature == SIGNATURE_ANCIENNE) {
        if (c < 33 || c > 255)
            return;
        // i stands on a stroke's first point, with the number of lines n just before it. For i = 1
        // and n = 3 the points are at 1 to 4, the next count at 5 and the next stroke at 6, which
        // is i + n + 2.
        for (int i = j->pointeur_tab[c - 33]; i >= 1 && i < fin;) {
            int n = j->tab_car[i - 1];
            if (n == 200)
                break;
            unsigned code = j->tab_car[i];
            // The low four bits are x and the high four y: 0x5A is x = 10, y = 5.
            Point P = place(origine, int(code & 15), int(code >> 4 & 15), e);
            // Reports a move, which lets the receiver reset its short-stroke state.
            trait(P, P, false, false);
            int k = 1;
            for (; k <= n && i + k < fin; k++) {
                code = j->tab_car[i + k];
                Point Q = place(origine, int(code & 15), int(code >> 4 & 15), e);
                trait(P, Q, true, false);
                P = Q;
            }
            // The table ended inside the stroke, so there is no further count to read.
            if (k <= n)
                break;
            i += n + 2;
        }
    }
}

// Draws character c with its origin at pixel (px, py) into the window or the active button.
// With clipping on, the drawn part of each line is clipped; the walk goes on from the true point.
void pixel_car(unsigned c, Point origine, Echelle e, Cible cible)
{
    // Blanks and characters outside ASCII draw nothing, though texte_trait still advances over
    // them.
    if (c < 33 || c > 126)
        return;
    bool court = false;
    bool clip = cible == CIBLE_FENETRE && get_gere_clipping();
    parcourt_car(englabel, c, origine, e, [&](Point P, Point Q, bool trace, bool regle_courte) {
        if (!trace) {
            court = false;
            return;
        }
        int visible = 1;
        // Clipping comes before the length test, which therefore measures the visible part.
        if (clip)
            clipseg(&Q.x, &Q.y, &P.x, &P.y, &visible);
        if (!visible)
            return;
        if (regle_courte && !garde_trait(P, Q, &court))
            return;
        if (cible == CIBLE_FENETRE) {
            sysmove(entier(P.x), entier(P.y));
            sysdraw(entier(Q.x), entier(Q.y));
        } else {
            sysmove_bouton(entier(P.x), entier(P.y));
            sysdraw_bouton(entier(Q.x), entier(Q.y));
        }
    });
}

// Largeur of the characters from the advance and the diagonal D of the cell.
double largeur_avance(double avance, double diagonale)
{
    int e = englabel->e, l = englabel->l;
    // With l + e = 22, an advance of 22 and a diagonal of 44 give 22 - 44 / 88 = 21.5. Without
    // spacing the character takes the whole advance.
    return e == 0 ? avance : avance - diagonale / ((l + e) * 4.0);
}

double xutsys_courant(void) { return get_xutsys(get_fenetre()); }
double yutsys_courant(void) { return get_yutsys(get_fenetre()); }

// Walks a text with its escapes: `car` gets each visible character and the shift s (0 base
// line, 1 raised, -1 lowered) in force; returns the number of visible characters.
template <class Car>
int parcourt_texte(const char* texte, Car car)
{
    // n counts visible characters only, so escapes take no room in the line. The shift holds until
    // another escape changes it.
    int n = 0, s = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texte); *p; p++) {
        if (*p != '\\') {
            car(*p, n++, s);
            continue;
        }
        unsigned char suivant = p[1];
        // A lone backslash at the end is dropped; stepping over it would pass the terminator.
        if (!suivant)
            break;
        p++;
        switch (suivant) {
        case 's': s = 0; break;
        case 'e': s = 1; break;
        case 'i': s = -1; break;
        // A doubled backslash is one visible character; an unknown escape disappears with its
        // letter.
        case '\\': car(suivant, n++, s); break;
        default: break;
        }
    }
    return n;
}

void texte_trait(double x, double y, const char* texte)
{
    if (!texte)
        return;
    double X, Y;
    usertosys(x, y, &X, &Y);
    if (typeflabel == 1) {
        sys_texte(entier(X), entier(Y), texte);
        return;
    }
    // Dropping the fraction of the origin makes the drawing independent of where inside a pixel
    // the text starts.
    if (X < 2000000000.0 && Y < 2000000000.0) {
        X = std::trunc(X);
        Y = std::trunc(Y);
    }
    Echelle e{largeurlabel / (englabel->l + englabel->e), hauteurlabel / englabel->h};
    // Advance along the text direction, with y corrected by ratio_crt as in place.
    double ax = espacelabel * cosinuslabel, ay = espacelabel * sinuslabel / ratio_crt;
    parcourt_texte(texte, [&](unsigned c, int n, int s) {
        // The position is computed from n, so no error builds up along the text. The shift is half
        // an advance at right angles: for horizontal text with an advance of 10, raised characters
        // go up by 5.
        pixel_car(c, {X + ax * n - s * ay / 2, Y + ay * n + s * ax / 2}, e, CIBLE_FENETRE);
    });
}

}  // namespace

// Takes pixels directly, without the window scales. The conversion to double before squaring
// avoids integer overflow.
void taillepix(int hauteur, int avance)
{
    hauteurlabel = hauteur;
    espacelabel = avance;
    largeurlabel = largeur_avance(espacelabel, std::sqrt(double(avance) * avance + double(hauteur) * hauteur));
}

void tailletot(double hauteur, double avance)
{
    double xs = xutsys_courant();
    hauteurlabel = hauteur * yutsys_courant();
    espacelabel = avance * xs;
    // The diagonal is measured in user units and scaled with the x scale, like the advance it
    // corrects.
    largeurlabel = largeur_avance(espacelabel, std::sqrt(avance * avance + hauteur * hauteur) * xs);
}

void taillestr(double hauteur, double largeur)
{
    double xs = xutsys_courant();
    hauteurlabel = hauteur * yutsys_courant();
    largeurlabel = largeur * xs;
    int e = englabel->e, l = englabel->l;
    // The opposite of largeur_avance: here the width is given and the advance derived. Width 21,
    // height 28, l + e = 22 and scale 1 give 21 + 35 / 88, about 21.4.
    espacelabel = e == 0 ? largeurlabel
                         : largeurlabel + std::sqrt(largeur * largeur + hauteur * hauteur) * xs / ((l + e) * 4.0);
}

void taillemax(int, double hauteur, double total, double a, double b, char* font, char* texte)
{
    // Counts visible characters, so escapes do not narrow the text fitted into total.
    int n = parcourt_texte(texte, [](unsigned, int, int) {});
    // A text without a visible character has no advance of its own: it is taken as one.
    tailletot(hauteur, total / (n > 0 ? n : 1));
    if (typeflabel == 1) {
        // Replaces the width set by tailletot, whose hauteurlabel the measuring call below also
        // needs.
        largeurlabel = (a * total / b) * xutsys_courant();
        grx_texte_extent_truetype((int)strlen(texte), texte, hauteurlabel, largeurlabel / hauteurlabel, font,
                                  extentslabel);
    }
}

// The angle is in radians. Both values stay in force for the texts that follow.
void inclinaison(double angle)
{
    cosinuslabel = std::cos(angle);
    sinuslabel = std::sin(angle);
}

void inclinitalic(double angle)
{
    double a = angle;
    if (a < 0)
        a += 2 * M_PI;
    // Angles in the left half are reflected about the vertical: 3 pi / 4 becomes pi / 4 and gives
    // slant 1 instead of -1.
    if (a > M_PI / 2 && a < 3 * M_PI / 2)
        a = M_PI - a;
    // The tangent has no value at the vertical, so a large finite slant is used.
    if (a == M_PI / 2 || a == 3 * M_PI / 2)
        slantlabel = 999999999.9;
    else
        slantlabel = std::tan(a);
}

void text_mirror(int m) { mirorlabel = m == 1 ? -1 : 1; }
void text_fill(int f) { filllabel = f; }

void texte(double x, double y, const char* t) { texte_trait(x, y, t); }
void texte_mire(double x, double y, const char* t) { texte_trait(x, y, t); }

void texte_caractere_bouton(double x, double y, double l, double h, char c)
{
    // These settings are shared with window text and are not restored: the direction, slant and
    // mirror must be set again afterwards. They are reset even when typeflabel is 1 and nothing is
    // drawn.
    inclinaison(0);
    slantlabel = 0;
    mirorlabel = 1;
    filllabel = 1;
    if (typeflabel == 1)
        return;
    Echelle e{l / (englabel->l + englabel->e), h / englabel->h};
    pixel_car((unsigned char)c, {x, y}, e, CIBLE_BOUTON);
}

// Returns *n segments of six doubles, x y z for both ends with z = 0, in a block of *n * 48 bytes
// that passes to the caller. Null means a refused character, no strokes or no memory.
double* get_car_tab(char c, int* n)
{
    unsigned char u = (unsigned char)c;
    if (u < 33 || u == 255 || !n)
        return nullptr;
    *n = 0;
    unsigned capacite = 10;
    double* seg = static_cast<double*>(mallocC(capacite * 48));
    if (!seg)
        return nullptr;
    // The walk cannot be interrupted from inside, so echec makes the remaining calls do nothing.
    bool court = false, echec = false;
    Point O;
    // Starting from the user origin makes the converted points relative to (0, 0).
    usertosys(0, 0, &O.x, &O.y);
    // Scaled by l alone, unlike texte_trait, which divides by l + e.
    Echelle e{largeurlabel / englabel->l, hauteurlabel / englabel->h};
    parcourt_car(englabel, u, O, e, [&](Point P, Point Q, bool trace, bool regle_courte) {
        if (echec)
            return;
        if (!trace) {
            court = false;
            return;
        }
        if (regle_courte && !garde_trait(P, Q, &court))
            return;
        if (unsigned(*n) == capacite) {
            double* plus = static_cast<double*>(reallocC(seg, capacite * 48, (capacite + 10) * 48));
            // seg and capacite still describe the old block, which is released after the walk.
            if (!plus) {
                echec = true;
                return;
            }
            seg = plus;
            capacite += 10;
        }
        double* s = seg + 6 * *n;
        systouser(P.x, P.y, &s[0], &s[1]);
        s[2] = 0;
        systouser(Q.x, Q.y, &s[3], &s[4]);
        s[5] = 0;
        ++*n;
    });
    if (echec || *n == 0) {
        freeC(seg, capacite * 48);
        if (echec)
            *n = 0;
        return nullptr;
    }
    // The block is cut to the size the caller can work out from *n. If shrinking fails the tail is
    // freed on its own: 7 segments in room for 10 give back 3 * 48 = 144 bytes.
    if (unsigned(*n) < capacite) {
        double* juste = static_cast<double*>(reallocC(seg, capacite * 48, unsigned(*n) * 48));
        if (juste)
            seg = juste;
        else
            freeC(seg + 6 * *n, (capacite - unsigned(*n)) * 48);
    }
    return seg;
}

int longueurtexte(const char* texte, double a, double b, const char* repertoire, const char* font, double* longueur)
{
    // Measuring has a side effect: the named font becomes the current one if it can be loaded.
    charge_font(repertoire, font);
    if (typeflabel != 1) {
        *longueur = parcourt_texte(texte, [](unsigned, int, int) {}) * a * b;
        return 0;
    }
    double extents[256] = {};
    // Counts bytes, escapes included, unlike the stroke branch above.
    int lg = (int)strlen(texte);
    grx_texte_extent_truetype(lg, const_cast<char*>(texte), a, b, const_cast<char*>(font), extents);
    *longueur = lg > 0 ? extents[(lg < 256 ? lg : 256) - 1] : 0;
    return 0;
}

int test_caracteres_speciaux(const char* texte, int* e, int* i)
{
    *e = strstr(texte, "\\e") != nullptr;
    *i = strstr(texte, "\\i") != nullptr;
    return 0;
}

// sortie needs room for the visible characters and the final zero; the length of texte plus one is
// enough. Returns the visible count.
int supp_caracteres_speciaux(const char* texte, char* sortie)
{
    int n = parcourt_texte(texte, [&](unsigned c, int k, int) { sortie[k] = (char)c; });
    sortie[n] = 0;
    return n;
}

int calc_larg_image(int* l)
{
    *l = largeurcar > 0 ? (int)(80.0 / largeurcar + 0.9) : 0;
    return 0;
}

int calc_lh_font(double* r)
{
    *r = largeurcar / (1.8 * hauteurcar);
    return 0;
}
