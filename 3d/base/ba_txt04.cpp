// Text metrics: line and block lengths, attachment points, frames, resizing by a drag, and the
// string helpers of texts.
#include "ba_txt.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "gr_fon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Base-line direction d and normal n of angle a.
struct Repere {
    // The declaration order counts: members are initialised in this order, and nx and ny are
    // computed from dy and dx. The normal is the direction turned by a quarter turn to the left:
    // angle 0 gives (1, 0) and (0, 1).
    double dx, dy, nx, ny;
    explicit Repere(double a) : dx(std::cos(a)), dy(std::sin(a)), nx(-dy), ny(dx) {}
};

// Moves the point in place by k times the vector, x and y only; a third value after them is not
// touched.
void deplace(double* p, double k, double vx, double vy)
{
    p[0] += k * vx;
    p[1] += k * vy;
}

}  // namespace

double calc_long_text(char* text, double hautc, double ratiot, char* font, int flag_cote)
{
    std::string t(text ? text : "");
    // With the flag at 1, the '!' characters do not count in the length: "12!5" is measured as
    // "125". The work is done on a copy, so the caller's text keeps them.
    if (flag_cote == 1)
        t.erase(std::remove(t.begin(), t.end(), '!'), t.end());
    double l = 0;
    longueurtexte(t.c_str(), hautc, ratiot, sstate[33], font, &l);
    return l;
}

// The length is that of the longest line. A null text gives 0 for both results, but an empty one
// counts as one line, as does what follows a final separator.
int calc_long_text_bloc(char* text, double hautc, double ratiot, char* font, double interligne, double* lmaxi,
                        double* hmaxi)
{
    *lmaxi = 0;
    *hmaxi = 0;
    if (!text)
        return 0;
    std::string copie(text);
    int n = 0;
    size_t debut = 0;
    for (;;) {
        const size_t fin = copie.find(static_cast<char>(TXT_SEPARATEUR), debut);
        std::string ligne = copie.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        *lmaxi = std::max(*lmaxi, calc_long_text(ligne.data(), hautc, ratiot, font, 0));
        n++;
        if (fin == std::string::npos)
            break;
        // For the height below, there is one spacing fewer than there are lines: 3 lines of height
        // 2 with a spacing of 1 give 3 * 2 + 1 * 2 = 8. The sign of the spacing only tells the
        // direction, so its absolute value is used.
        debut = fin + 1;
    }
    *hmaxi = n * hautc + std::fabs(interligne) * (n - 1);
    return 0;
}

// Goes from the starting corner (xref, yref) to the attachment point. Another code than 1 to 9
// leaves *xt and *yt as they were.
int determ_pt_attach(int mod_att, double hautc, double longd, double anglet, double xref, double yref, double* xt,
                     double* yt)
{
    if (mod_att < 1 || mod_att > 9)
        return 0;
    const Repere r(anglet);
    // The codes form a grid of three columns along the base line and three rows going up. Code 6
    // gives column 2 and row 1: the full length and half the height.
    const int colonne = (mod_att - 1) % 3, ligne = (mod_att - 1) / 3;
    double p[2] = {xref, yref};
    deplace(p, colonne * longd / 2, r.dx, r.dy);
    deplace(p, ligne * hautc / 2, r.nx, r.ny);
    *xt = p[0];
    *yt = p[1];
    return 0;
}

// The reverse of determ_pt_attach, from the attachment point to three corners: start of the base
// line, end of the top, end of the base line. With code 9, angle 0, height 2, length 10 and the
// point at (0, 0), they are (-10, -2), (0, 0) and (0, -2).
int calcul_cadre(double xr, double yr, double hautc, double ratiot, double anglet, double dist, int mod_attache,
                 double elt1[9])
{
    // The third value of each point carries a parameter here, not an altitude. They are set even
    // when the code is out of range and the corners are not.
    elt1[2] = hautc;
    elt1[5] = hautc * ratiot;
    elt1[8] = mod_attache;
    if (mod_attache < 1 || mod_attache > 9)
        return 0;
    const Repere r(anglet);
    const int colonne = (mod_attache - 1) % 3, ligne = (mod_attache - 1) / 3;
    double p[2] = {xr, yr};
    deplace(p, -ligne * hautc / 2, r.nx, r.ny);
    deplace(p, -colonne * dist / 2, r.dx, r.dy);
    elt1[0] = p[0];
    elt1[1] = p[1];
    elt1[6] = p[0] + dist * r.dx;
    elt1[7] = p[1] + dist * r.dy;
    elt1[3] = elt1[6] + hautc * r.nx;
    elt1[4] = elt1[7] + hautc * r.ny;
    return 0;
}

// Besides filling cadre, this changes elt itself when there is an exponent, an index or a slant.
int prepa_cadre_texte(double elt[9], double hautc, double direction, double italic, int flag_expo, int flag_indice,
                      double cadre[9])
{
    const Repere r(direction);
    if (flag_expo == 1)
        deplace(elt + 3, hautc / 2, r.nx, r.ny);
    if (flag_indice == 1) {
        deplace(elt, -hautc / 2, r.nx, r.ny);
        deplace(elt + 6, -hautc / 2, r.nx, r.ny);
    }
    if (italic != 0) {
        // Shift along the base line for a slant given in radians. It has the sign of the slant, so
        // a negative one moves the starting corner backwards, while a positive one moves the two
        // end corners forwards.
        const double t = std::fabs(hautc) * std::tan(italic);
        if (italic > 0) {
            deplace(elt + 3, t, r.dx, r.dy);
            deplace(elt + 6, t, r.dx, r.dy);
        } else {
            deplace(elt, t, r.dx, r.dy);
        }
    }
    // The frame stands off by a fifth of the height on each side: 2 for a height of 10.
    // calcul_cadre_exact uses the same factor to take it off again.
    const double m = 0.2 * std::fabs(hautc);
    for (int i : {0, 3, 6}) {
        cadre[i] = elt[i];
        cadre[i + 1] = elt[i + 1];
    }
    deplace(cadre, -m, r.dx + r.nx, r.dy + r.ny);
    deplace(cadre + 3, m, r.dx + r.nx, r.dy + r.ny);
    deplace(cadre + 6, m, r.dx - r.nx, r.dy - r.ny);
    cadre[2] = cadre[5] = cadre[8] = 0;
    return 0;
}

// Undoes only the margin of prepa_cadre_texte, with each corner moved the opposite way; the shifts
// for exponent, index and slant remain. The angle is found from the base line of the frame.
int calcul_cadre_exact(double fcae[9], double hautc, double fcas[9])
{
    const Repere r(std::atan2(fcae[7] - fcae[1], fcae[6] - fcae[0]));
    const double m = 0.2 * std::fabs(hautc);
    for (int i = 0; i < 9; i++)
        fcas[i] = fcae[i];
    deplace(fcas, m, r.dx + r.nx, r.dy + r.ny);
    deplace(fcas + 3, -m, r.dx + r.nx, r.dy + r.ny);
    deplace(fcas + 6, -m, r.dx - r.nx, r.dy - r.ny);
    return 0;
}

// elt has the corner layout of calcul_cadre. The attachment point stays fixed while (xref, yref)
// sets the new height (type 1), length (type 2) or, together with (xdig, ydig), rotation (type 3).
// Another type leaves the results unchanged.
int calcul_hra(int type_calc, int mod_att, double xdig, double ydig, double xref, double yref, double elt[9],
               double* hautc, double* ratiot, double* delt_angle, double* longd)
{
    const double h = std::hypot(elt[3] - elt[6], elt[4] - elt[7]);
    const double L = std::hypot(elt[6] - elt[0], elt[7] - elt[1]);
    auto zero = [&] {
        *hautc = *ratiot = *delt_angle = *longd = 0;
        return 0;
    };
    if (L <= tolmC)
        return zero();
    const double ux = (elt[6] - elt[0]) / L, uy = (elt[7] - elt[1]) / L;
    const double sx = -uy, sy = ux;  // up the text
    // The top corner above the start is not in elt, so it is built from the base line and the
    // height.
    const double hg[2] = {elt[0] + h * sx, elt[1] + h * sy};
    auto milieu = [](double ax, double ay, double bx, double by, double* p) {
        p[0] = (ax + bx) / 2;
        p[1] = (ay + by) / 2;
    };
    // The start of the base line serves for code 1.
    double R[2] = {elt[0], elt[1]};
    switch (mod_att) {
    case 2: milieu(elt[0], elt[1], elt[6], elt[7], R); break;
    case 3: R[0] = elt[6], R[1] = elt[7]; break;
    case 4: milieu(elt[0], elt[1], hg[0], hg[1], R); break;
    case 5: milieu(elt[0], elt[1], elt[3], elt[4], R); break;
    case 6: milieu(elt[6], elt[7], elt[3], elt[4], R); break;
    case 7: R[0] = hg[0], R[1] = hg[1]; break;
    case 8: milieu(hg[0], hg[1], elt[3], elt[4], R); break;
    case 9: R[0] = elt[3], R[1] = elt[4]; break;
    default: break;
    }
    const double d0x = xdig - R[0], d0y = ydig - R[1];
    const double d1x = xref - R[0], d1y = yref - R[1];
    const int colonne = (mod_att - 1) % 3, ligne = (mod_att - 1) / 3;
    switch (type_calc) {
    case 1: {
        if (h <= tolmC)
            return zero();
        const double s = sx * d1x + sy * d1y;
        // Depends on the row that stays fixed: from the bottom only a point above counts, from the
        // top only one below, and from the middle the distance is doubled. The length follows in
        // proportion: a height going from 2 to 3 takes a length of 10 to 15.
        const double H = ligne == 0 ? (s >= 0 ? s : 0) : ligne == 1 ? 2 * std::fabs(s) : (s < 0 ? std::fabs(s) : 0);
        *hautc = H;
        *longd = H * L / h;
        *delt_angle = 0;
        break;
    }
    case 2: {
        const double t = -(ux * d1x + uy * d1y);
        // t is the opposite of the advance along the base line, hence the reversed tests. The
        // ratio passed in is scaled by the new length: with the start fixed, length 10 and the
        // point at 15, a ratio of 1 becomes 1.5.
        const double Lp = colonne == 0 ? (t < 0 ? std::fabs(t) : 0) : colonne == 1 ? 2 * std::fabs(t) : (t > 0 ? t : 0);
        *longd = Lp;
        *hautc = h;
        *ratiot = *ratiot * Lp / L;
        *delt_angle = 0;
        break;
    }
    case 3:
        *delt_angle = angle(d1x, d1y) - angle(d0x, d0y);
        *longd = L;
        *hautc = h;
        break;
    default: break;
    }
    return 0;
}

int masque(char* s, char c1, char c2)
{
    for (; *s; s++)
        if (*s == c1)
            *s = c2;
    return 0;
}

int conv_dms(double angl, int flag_zero, char* s)
{
    long d = static_cast<long>(std::clamp(angl, -1e15, 1e15));
    double x = (angl - d) * 60;
    long m = static_cast<long>(x);
    x = (x - m) * 60;
    long sec = static_cast<long>(x);
    // To the nearest second.
    if (x - sec >= 0.5)
        sec += 1;
    // The carry goes from seconds to minutes, then to degrees, in that order. 10.99999 gives 10,
    // 59 and 59.96, rounded to 60, which ends as 11, 0 and 0.
    if (sec == 60) {
        sec = 0;
        m += 1;
    }
    if (m == 60) {
        m = 0;
        d += 1;
    }
    char t[BA_STR_TAMPON];
    if (!str_ftoa(t, static_cast<double>(d), 3, 0))
        strcpy(t, "0");
    str_trim(t, t);
    std::string r = std::string(t) + "'";
    // With flag_zero at 1, trailing zero parts are left out: the seconds when they are zero, and
    // the minutes too when both are. 12.5 then stops after the minutes.
    if (!(flag_zero == 1 && m == 0 && sec == 0)) {
        if (!str_ftoa(t, static_cast<double>(m), 2, 0))
            strcpy(t, "  ");
        r += std::string(t) + "'";
        if (!(flag_zero == 1 && sec == 0)) {
            if (!str_ftoa(t, static_cast<double>(sec), 2, 0))
                strcpy(t, "  ");
            r += std::string(t) + "\"";
        }
    }
    // s needs room for 80 characters.
    r.resize(std::min<size_t>(r.size(), 79));
    strcpy(s, r.c_str());
    // Blanks left by the padding of minutes and seconds become zeros; the degrees were trimmed
    // earlier so that they gain none in front.
    masque(s, ' ', '0');
    return 0;
}

// Codes of the right column put the blanks in front, those of the left column behind, and the
// others share them with the odd one behind: 5 gives 2 and 3. The result is cut at 79 characters,
// so ch needs room for 80.
int ajust_long_text(char* ch, int mod_att, int nbcar)
{
    const int n = std::max(nbcar, 0);
    int devant;
    switch (mod_att) {
    case 3: case 6: case 9: devant = n; break;
    case 1: case 4: case 7: devant = 0; break;
    default: devant = n / 2; break;
    }
    std::string r(static_cast<size_t>(devant), ' ');
    r += std::string(ch, strnlen(ch, 79));
    r.append(static_cast<size_t>(n - devant), ' ');
    r.resize(std::min<size_t>(r.size(), 79));
    strcpy(ch, r.c_str());
    return 0;
}

int ajust_texte_lfixe(double lfixe, double ratiot, double hautc, int mod_attache, char* text, double* lon)
{
    *lon = lfixe;
    size_t n = strlen(text);
    // Only the final blanks go, so that padding from an earlier call is not counted again. The
    // caller's text is changed even if no blank is added later.
    while (n > 0 && text[n - 1] == ' ')
        n--;
    text[n] = 0;
    const double w = hautc * ratiot;
    // A cell of no width cannot be counted in blanks.
    if (!(std::fabs(w) > tolmC))
        return 0;
    // The length is estimated as characters times the cell width, not measured with the font. A
    // text longer than lfixe gets no blanks, yet *lon is still lfixe.
    const double l = static_cast<double>(n) * w;
    if (l <= lfixe) {
        // Rounded to the nearest number of cells: lfixe 11, a width of 2 and 3 characters leave 5,
        // or 2.5 cells, so 3 blanks. The limit of 79 is applied before the conversion, as a tiny
        // width could give a number too large for an int.
        const double k = std::floor((lfixe - l) / w + 0.5);
        ajust_long_text(text, mod_attache, static_cast<int>(std::min(k, 79.0)));
    }
    return 0;
}
