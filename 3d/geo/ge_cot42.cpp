// Axial dimensions: the distance of a point from an axis, with the dimension line across the
// axis, its extension lines, arrows and text.
#include "ge_cotaxe.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ba_cal.h"
#include "ba_sta.h"
#include "ge_cotcon.h"
#include "ge_cotlin.h"

namespace {

enum { TRAVERS = 4 };  // the linear dimension measuring across a line

using V = V_COTE;

}  // namespace

// Returns 6 when memory is lacking, or the error of range_traits_cote_geo. The line is worked out
// from Q to P along u, and echange records that the measured point has become Q.
int construit_cote_axe(COTATION* cot, ELT_COTATION axis, ELT_COTATION point)
{
    if (!alloue_pnt_cote_geo(cot, 11))
        return 6;
    const int format = cot->type_cote_format;
    const bool sym = format == 3;
    double* axe = axis.fcaproj;
    // The second point is the mirror image of the measured one in format 3, and its foot on the
    // axis otherwise.
    double q[3] = {point.fcaproj[0], point.fcaproj[1], 0};
    if (sym)
        sym2d(axe, 1, q);
    else
        proj_pt_drt(point.fcaproj, axe, q);
    V P = vpt(point.fcaproj), Q = vpt(q);
    double d = cot->dou[0];
    bool ext1 = (cot->flag_trait & 2) != 0, ext2 = (cot->flag_trait & 1) != 0;
    bool moitie1 = (cot->flag_trait & 4) != 0, moitie2 = moitie1;

    // The linear dimension's mode 4 measures across the axis; a null axis leaves the angle 0.
    double ang = 0;
    calc_ang_cot_lin(TRAVERS, q, point.fcaproj, axe, &ang);
    // Turns the frame by a half turn to keep the text upright. The normal turns too, so d changes
    // sign to leave the line in place: at 180 degrees d = 5 gives (0, -5), and so does d = -5 at
    // 360.
    if (ang > piC / 2 && ang < 3 * piC / 2) {
        ang += piC;
        d = -d;
    }
    const double c = std::cos(ang), s = std::sin(ang);
    const V u{c, s};
    double le_long = scal(P - Q, u);
    const bool echange = le_long < 0;
    if (echange) {
        std::swap(P, Q);
        // d is counted from Q, which is now the other point; removing the step between them along
        // the normal keeps the line where it was.
        d -= (Q.y - P.y) * c - (Q.x - P.x) * s;
        le_long = -le_long;
        if (!sym) {
            // After the swap the axis is at end 2; that end gets no extension line, since it marks
            // no element, and its arrow type is forced.
            ext2 = false;
            cot->typfleche2 = 1;
            if (format == 2)
                moitie2 = false;
        }
    } else if (!sym) {
        ext1 = false;
        cot->typfleche1 = 1;
        if (format == 2)
            moitie1 = false;
    }
    V A1 = Q + d * V{-s, c};
    V A2 = A1 + le_long * u;
    const V M = 0.5 * (A1 + A2);
    double q0[3] = {Q.x, Q.y, 0}, p0[3] = {P.x, P.y, 0};
    double valeur = 0;
    calcul_cot_lin(TRAVERS, q0, p0, axe, 1.0, 1.0, &valeur);
    if (cot->type_cote_specif == 0)
        valeur *= 2;
    double a1[2] = {A1.x, A1.y}, a2[2] = {A2.x, A2.y}, m[2] = {M.x, M.y};
    double tx = 0, ty = 0;
    construit_texte_cote(cot, valeur, 0.0, a1, a2, m, ang, c, s, nullptr, &tx, &ty);
    const V Tt{tx, ty};
    const double* cadre = cot->tab_pnt + 6;

    // The line runs past the axis by a fifth of its length: from 0 to 10 it becomes -2 to 10. This
    // comes after the text is built, so the text stays centred on the measured length.
    if (format == 1) {
        const V v = 0.2 * (A2 - A1);
        if (echange)
            A2 = A2 + v;
        else
            A1 = A1 - v;
    }
    const V n = d > 0 ? V{-s, c} : V{s, -c};
    const double retrait = (cot->flag_trait & 8) ? cot->offset_retrait : 0;

    GE_TABLE_COTE segs(10);
    if (!segs.t)
        return 6;
    auto ajoute = [&](V a, V b) {
        const double t[4] = {a.x, a.y, b.x, b.y};
        segs.ajoute(t, 4);
    };
    if (ext1)
        ajoute(Q + retrait * n, A1 + cot->offset_attache * n);
    if (moitie1 || moitie2) {
        V a = A1 - cot->offset_ligne_cote * u, b = A2 + cot->offset_ligne_cote * u;
        // With one half dropped, both ends start from the kept one before the call below works on
        // the segment with the text frame.
        if (!moitie1)
            a = b;
        else if (!moitie2)
            b = a;
        ajoute(a, b);
        // Changes the row just added, so it must run before another segment is appended.
        calc_segment_cadre_proj(c, s, cadre, segs.t[segs.n - 1]);
    }
    if (ext2)
        ajoute(P + retrait * n, A2 + cot->offset_attache * n);

    if (int err = range_traits_cote_geo(cot, segs, nullptr))
        return err;
    cot->tab_reel[0] = cot->altitude;
    calc_maxi_mini_cote(cot, segs.n, segs.t);

    // The arrow points are taken again because format 1 may have moved an end since the text was
    // built.
    a1[0] = A1.x, a1[1] = A1.y, a2[0] = A2.x, a2[1] = A2.y;
    cot->tab_bit[3] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche1, a1));
    cot->tab_bit[4] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche2, a2));
    const double p1 = scal(Tt - A1, u), p2 = scal(Tt - A2, u);
    V f = u;
    // Equal signs mean that the text lies beyond both ends. The direction is reversed when it is
    // on the measured point's side: with ends at 0 and 10 and no swap, a text at 14 gives 14 and
    // 4.
    if (signe(p1) == signe(p2) && ((echange && p1 < 0) || (!echange && p2 > 0)))
        f = -1.0 * u;
    range_ligne_cote_geo(cot, f, A1, A2);
    return 0;
}
