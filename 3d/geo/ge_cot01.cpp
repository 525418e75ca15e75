// Drawing of dimensions from their canonical forms: lines and arcs, extremity marks, the text
// with its tolerances and its frame, in one window or in every window that shows them.
#include "ge_cot.h"

#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_rbc.h"
#include "ge_tex.h"
#include "gr_fen.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "x11_ini.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Draws a dimension as segments, arcs, two extremity marks, a text with two tolerances and a
// frame. trace_cote reads a stored element for one window, while plcote takes the arrays from its
// caller and repeats the drawing for the windows it visits. Both pass through
// trace_cote_fct_echelle, which may substitute other points, and then trace_cote_glb, which
// selects the window and draws. The arrays hold plane pairs; the common height is tab_reel[0].
// Font and colour are shared drawing state that pltextecote changes, so it sets them again before
// it returns.
constexpr char POLICE_COTE[] = "ISOSTAT.ASC";

char vide[1] = "";

// The plane point at height z, through the current frame when proj.
void place(int proj, double x, double y, double z, double* p)
{
    // All three coordinates must be in p first, since proj_3d transforms the point in place.
    p[0] = x;
    p[1] = y;
    p[2] = z;
    if (proj)
        proj_3d(1, p);
}

void ligne(int proj, double z, double x0, double y0, double x1, double y1)
{
    double a[3], b[3];
    place(proj, x0, y0, z, a);
    place(proj, x1, y1, z, b);
    xline(a[0], a[1], b[0], b[1]);
}

// Frame of the text on corners 3, 4 and 5; the kinds of a text's frame but the sheet-field mark.
void cadre_cote(int kind, int proj, double* cadre, double z, double H, const double* pnt, int fen)
{
    // Other kinds, 0 included, draw no frame.
    if (kind < 1 || kind > 6)
        return;
    // The points are pairs, so corner 3 starts at index 6; the three corners become nine
    // coordinates at one height.
    double fca[9] = {pnt[6], pnt[7], z, pnt[8], pnt[9], z, pnt[10], pnt[11], z};
    plcadretexte(kind, proj, 0, cadre, fca, 3, fen, H);
}

// A text of at most n characters as a string of its own.
std::string borne(const char* t, size_t n) { return std::string(t, strnlen(t, n)); }

std::string police_rognee(const char* font)
{
    // A null font counts as empty, and a name made of spaces also gives an empty string. Inner
    // spaces stay.
    std::string f = font ? font : "";
    const size_t d = f.find_first_not_of(' '), e = f.find_last_not_of(' ');
    return d == std::string::npos ? std::string() : f.substr(d, e - d + 1);
}

}  // namespace

int plflechec(int proj, double*, double z, double* P, double ux, double uy, double s, int closed, int filled)
{
    // The squares of the two factors add up to 1, so with a unit direction both sides have length
    // s. For P at (0, 0), direction (1, 0) and s = 10, the tip is at P and the side ends fall at
    // (-9.90, -1.39) and (-9.90, 1.39).
    const double c = 0.990268 * s, t = 0.139173 * s;
    const double vx = -ux, vy = -uy;
    double p[3], a[3], b[3];
    place(proj, P[0], P[1], z, p);
    place(proj, P[0] + c * vx - t * vy, P[1] + t * vx + c * vy, z, a);
    place(proj, P[0] + c * vx + t * vy, P[1] - t * vx + c * vy, z, b);
    xline(p[0], p[1], a[0], a[1]);
    // An open arrow lacks only this side between the two ends; the fill needs a closed outline.
    if (closed)
        xline(a[0], a[1], b[0], b[1]);
    xline(b[0], b[1], p[0], p[1]);
    if (closed && filled)
        xfillfleche(p[0], p[1], a[0], a[1], b[0], b[1]);
    return 1;
}

int plslasch(int proj, double*, double z, double* P, double ux, double uy, double s, int type)
{
    const double d = s / 2;
    // Type 90 gives a stroke square to the direction. For another type only the sign counts: with
    // s = 4 and direction (1, 0), 45 runs from (-1.41, -1.41) to (1.41, 1.41) around P, and -45
    // takes the other diagonal.
    double c = 0, t = d;
    if (type != 90) {
        c = t = 0.707106 * d;
        if (type < 0)
            t = -t;
    }
    const double vx = -ux, vy = -uy;
    const double dx = c * vx - t * vy, dy = t * vx + c * vy;
    ligne(proj, z, P[0] + dx, P[1] + dy, P[0] - dx, P[1] - dy);
    return 0;
}

int plcarre(int proj, double*, double z, double* P, double s)
{
    const double h = s / 2, x = P[0], y = P[1];
    // The first corner is repeated at the end so that four sides close the square.
    const double c[5][2] = {{x + h, y + h}, {x - h, y + h}, {x - h, y - h}, {x + h, y - h}, {x + h, y + h}};
    for (int k = 0; k < 4; k++)
        ligne(proj, z, c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]);
    return 0;
}

int plextremcote(int kind, int proj, double* cadre, double z, double* P, double ux, double uy, double f, double s)
{
    // The kind is a sum: 100 adds a cross stroke, 50 takes the size from s, and the rest selects
    // the mark. Kind 156 gives mark 6 at size s plus the stroke. The 100 has to come off first, or
    // 104 would pass the test for 50.
    int k = kind;
    const bool trait = k >= 100;
    if (trait)
        k -= 100;
    double taille;
    if (k >= 50) {
        k -= 50;
        taille = s;
    } else {
        taille = recup_long_point(4.0);
    }
    // Kinds that turn the direction so that the mark faces one side of the plane.
    auto oriente = [&](bool si_positif) {
        // Even kinds turn a direction with positive ux, odd kinds one with negative ux. A
        // direction with ux = 0 is left as given.
        if (si_positif ? ux > 0 : ux < 0)
            return -1.0;
        return 1.0;
    };
    switch (k) {
    case 0:
        // f acts on this kind alone, and -1 reverses the arrow. The fill is left out while
        // BS_ROTATION_INSTANTANEE is set.
        plflechec(proj, cadre, z, P, f * ux, f * uy, taille, 1, bstate[BS_ROTATION_INSTANTANEE] == 0);
        break;
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 11: {
        const double r = oriente(k % 2 == 0);
        // Kinds 2 and 3 are closed and filled, 8 and 9 open, 10 and 11 closed but not filled.
        const bool ferme = k < 8 || k > 9, plein = k < 8;
        plflechec(proj, cadre, z, P, r * ux, r * uy, taille, ferme, plein);
        break;
    }
    case 4: {
        // Start and end are the same point, half of taille from the centre P, which makes the arc
        // a full circle.
        double a[9] = {P[0] + taille / 2, P[1], z, P[0] + taille / 2, P[1], z, P[0], P[1], z};
        plar(0, proj, cadre, 0, a);
        break;
    }
    case 5:
        plcarre(proj, cadre, z, P, taille);
        break;
    case 6:
    case 7:
        plslasch(proj, cadre, z, P, ux, uy, taille, k == 6 ? 45 : -45);
        break;
    default:
        break;
    }
    // Drawn even when the kind selects no mark, so 101 gives the stroke alone.
    if (trait)
        plslasch(proj, cadre, z, P, ux, uy, taille, 90);
    return 0;
}

int pltextecote(int proj, double* cadre, int neutral_mode, int force, int skip, char* font, double* tab_pnt,
                double* tab_reel, unsigned char* tab_bit, char* text, char (*tol)[20], int fen)
{
    charge_font(sstate[33], font);
    text_fill(tab_bit[6]);
    const bool neutre = neutral_mode == 1 && tab_bit[5];
    // Read before any change, so that the caller's colour can be set again at the end.
    const int couleur = lecattribut_tracer_couleur();
    if (neutre)
        sysattribut_tracer_couleur(recup_couleur_neutre());
    const double z = tab_reel[0];
    const double* p0 = tab_pnt;
    const double* p1 = tab_pnt + 2;
    const double* p2 = tab_pnt + 4;
    // Corner 2 is shared: its distance to corner 0 is the text's length, its distance to corner 1
    // the height.
    const double L = std::hypot(p2[0] - p0[0], p2[1] - p0[1]);
    const double H = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
    std::string t = borne(text, 80);
    std::string visibles(t.size() + 1, '\0');
    const int n = supp_caracteres_speciaux(t.c_str(), visibles.data());
    const double Lt = calc_long_text(visibles.data(), H, 1.0, font, 1);
    // Stretches the characters to fill the box: L = 30 and a natural length of 24 give 1.25, so H
    // = 4 gives W = 5. A zero length gives 0 instead of a division by zero.
    const double ratio = Lt > 0 ? L / Lt : 0;
    const double W = H * ratio;
    const GE_MESURES_TEXTE m = mesure_ligne_texte(proj, p2[0] - p0[0], p2[1] - p0[1], n, H, W);
    // force = 1 overrides the legibility test, but not a nonzero skip.
    const bool lu = n > 0 && Lt > 0 && skip == 0 && (texte_lisible(m) || force == 1);
    if (lu) {
        oriente_ligne_texte(proj, m, p2[0] - p0[0], p2[1] - p0[1], tab_reel[1]);
        double o[3];
        place(proj, p0[0], p0[1], z, o);
        taillemax(n, m.H, m.L, W, L, font, t.data());
        const std::string police = police_rognee(font);
        if (police != POLICE_COTE && t.size() >= 2 && t[0] == 'D' && t[1] == ' ') {
            std::string copie = t;
            if (police.find(".ASC") != std::string::npos) {
                // The diameter sign is the "A" of the dimension font, the text follows it.
                char signe_diam[] = "A";
                char police_diam[] = "ISOSTAT.ASC";
                charge_font(sstate[33], police_diam);
                texte(o[0], o[1], signe_diam);
                charge_font(sstate[33], font);
                // The D becomes a space so that the rest of the text keeps its place beside the
                // sign drawn from the same origin.
                copie[0] = ' ';
            } else {
                copie[0] = char(216);
            }
            texte(o[0], o[1], copie.c_str());
        } else {
            texte(o[0], o[1], t.c_str());
        }
        const bool trait = police.find(".ASC") != std::string::npos;
        for (int k = 0; k < 2; k++) {
            std::string tl = borne(tol[k], 20);
            if (tl.empty())
                continue;
            // The tolerance height is a percentage of the text height: 70 gives 0.7.
            const double f = tab_bit[k] / 100.0;
            if (trait) {
                tailletot(m.H * f, m.pas * f);
            } else {
                std::string v(tl.size() + 1, '\0');
                const int nt = supp_caracteres_speciaux(tl.c_str(), v.data());
                // Dividing by Lt is possible because lu requires it above zero; L has no such
                // guarantee and is tested next.
                const double Lt2 = calc_long_text(tl.data(), H * f, L / Lt, font, 0);
                if (L > 0 && Lt2 > 0)
                    taillemax(nt, m.H * f, Lt2 * m.L / L, H * f * L / Lt, Lt2, font, tl.data());
            }
            double q[3];
            // The tolerance origins are points 9 and 10, which is why trace_cote_glb asks for at
            // least 11 points.
            place(proj, tab_pnt[18 + 2 * k], tab_pnt[19 + 2 * k], z, q);
            texte(q[0], q[1], tl.c_str());
        }
        text_mirror(0);
        cadre_cote(tab_bit[2], proj, cadre, z, H, tab_pnt, fen);
    } else if (n == 0 || !(Lt > 0)) {
        // Nothing to show of the text: its frame alone.
        cadre_cote(tab_bit[2], proj, cadre, z, H, tab_pnt, fen);
    } else {
        // There is a text but it is not drawn, being too small or skipped; frame kind 1 then marks
        // its place, whatever tab_bit[2] says.
        cadre_cote(1, proj, cadre, z, H, tab_pnt, fen);
    }
    charge_font(sstate[33], vide);
    if (neutre)
        sysattribut_tracer_couleur(couleur);
    return 0;
}

int trace_cote_glb(int proj, double* cadre, double*, char* font, unsigned char* tab_bit, int nb_seg,
                   double* tab_seg, int nb_arc, double* tab_arc, int nb_pnt, double* tab_pnt, double* tab_reel,
                   char* text, char (*tol)[20], int fen)
{
    // The height, the mark kinds and the text options come from these two arrays, so without them
    // nothing is drawn.
    if (!tab_reel || !tab_bit)
        return 0;
    select_fenetre(fen);
    const double z = tab_reel[0];
    // Four doubles a segment, so the second starts at index 4. A null table skips the loop.
    for (int i = 0; tab_seg && i < nb_seg; i++) {
        const double* s = tab_seg + 4 * i;
        ligne(proj, z, s[0], s[1], s[2], s[3]);
    }
    for (int i = 0; tab_arc && i < nb_arc; i++) {
        const double* a = tab_arc + 6 * i;
        double p[9] = {a[0], a[1], z, a[2], a[3], z, a[4], a[5], z};
        plar(0, proj, cadre, 0, p);
    }
    // Marks and text need the points up to the tolerance origins.
    if (!tab_pnt || nb_pnt < 11)
        return 0;
    // Point 8 is a direction, not a position. The first mark, at point 6, takes it reversed.
    const double* d8 = tab_pnt + 16;
    plextremcote(tab_bit[3], proj, cadre, z, tab_pnt + 12, -d8[0], -d8[1], 1.0, tab_reel[2]);
    // With exactly 11 points the second mark uses the same direction unreversed, so the two marks
    // face opposite ways. With more, point 11 holds its own direction, reversed like the first.
    if (nb_pnt == 11)
        plextremcote(tab_bit[4], proj, cadre, z, tab_pnt + 14, d8[0], d8[1], 1.0, tab_reel[2]);
    else
        plextremcote(tab_bit[4], proj, cadre, z, tab_pnt + 14, -tab_pnt[22], -tab_pnt[23], 1.0, tab_reel[2]);
    if (text && tol)
        pltextecote(proj, cadre, bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE], bstate[BS_ROTATION_INSTANTANEE], font, tab_pnt, tab_reel, tab_bit, text, tol,
                    fen);
    return 0;
}

int trace_cote_fct_echelle(int proj, double* cadre, double* fca, char* font, unsigned char* tab_bit, int nb_seg,
                           double* tab_seg, int nb_arc, double* tab_arc, int nb_pnt, double* tab_pnt,
                           double* tab_reel, char* text, char (*tol)[20], int fen)
{
    // Stays on the caller's points unless the call below replaces them.
    double* ph = tab_pnt;
    int alloue = 0;
    modifie_pnt_fct_echelle(fen, tab_pnt, nb_pnt, &ph, &alloue);
    trace_cote_glb(proj, cadre, fca, font, tab_bit, nb_seg, tab_seg, nb_arc, tab_arc, nb_pnt, ph, tab_reel, text, tol,
                   fen);
    // Only an allocated array is freed, and only after the drawing has used it: 16 bytes a point,
    // two doubles.
    if (alloue)
        freeC(ph, unsigned(nb_pnt) * 16);
    return 0;
}

int trace_cote(int proj, double* cadre, int elt, int fen)
{
    double fca[6];
    unsigned char* ent = nullptr;
    int nb_seg = 0, nb_arc = 0, nb_pnt = 0;
    double *seg = nullptr, *arc = nullptr, *pnt = nullptr, *reel = nullptr;
    char(*c80)[80] = nullptr;
    char(*c20)[20] = nullptr;
    // An element whose data cannot be read draws nothing, and the result is still 0.
    if (lit_fca_cote(elt, fca, &ent, &nb_seg, &seg, &nb_arc, &arc, &nb_pnt, &pnt, &reel, &c80, &c20) != 0)
        return 0;
    char font[256];
    l_font(font, elt);
    trace_cote_fct_echelle(proj, cadre, fca, font, ent, nb_seg, seg, nb_arc, arc, nb_pnt, pnt, reel, *c80, c20, fen);
    return 0;
}

int plcote(int fen, int plane, double* fca, char* font, int nb_seg, double* tab_seg, int nb_arc, double* tab_arc,
           int nb_pnt, double* tab_pnt, double* tab_reel, unsigned char* tab_bit, char* text, char (*tol)[20])
{
    // The points are adapted inside the callback, so each window starts again from the caller's
    // unscaled array.
    boucle_fenetres_texte(fen, plane, false, [&](int proj, double* cadre, int w) {
        trace_cote_fct_echelle(proj, cadre, fca, font, tab_bit, nb_seg, tab_seg, nb_arc, tab_arc, nb_pnt, tab_pnt,
                               tab_reel, text, tol, w);
    });
    return 0;
}
