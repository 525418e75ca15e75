// Picker framework: the projection helpers into a window and the preamble, snap, write-back and
// block steps that the picker families share.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_pla.h"
#include "ge_blo.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "ba_mon.h"
#include "ba_trc.h"
#include "io_dev.h"
#include "x11_ini.h"

namespace {

// A projected direction shorter than ten tolerances is seen edge-on.
bool plat(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    // Squares are compared, hence 100 for ten tolerances. Only x and y count, since depth does not
    // show on screen.
    return dx * dx + dy * dy < 100 * tolC * tolC;
}

// proj_3d is given no plane, so it relies on the projection set up by this check; call this first.
// fen indexes ma and np and must already be valid.
bool projection_refusee(int fen, int plane)
{
    int err = 0;
    validite_projection_fen_forcee(ma[fen], np[fen], plane, &err);
    return err != 0;
}

// Window numbers start at 1, so 0 is refused as well.
bool fenetre_valide(int fen) { return fen >= 1 && fen < NB_FENETRES_STATE; }

}  // namespace

// Overwrites pt when the planes differ, so pass a copy if the point is still needed. The pixels
// are those of the currently selected window.
int retour_pixel(int plane_from, int plane_to, double* pt, double* px, double* py)
{
    if (plane_from != plane_to) {
        int err = 0;
        validite_projection(plane_from, plane_to, &err);
        proj_3d(1, pt);
    }
    usertosys(pt[0], pt[1], px, py);
    return 0;
}

int retour_pixel_fen_forcee(int fen, int plane, double* pt, double* px, double* py)
{
    int err = 0;
    // The range test comes first because fen indexes ma and np. When the window or the projection
    // is refused, pt is converted to pixels without being projected.
    if (fenetre_valide(fen) && validite_projection_fen_forcee(ma[fen], np[fen], plane, &err) != 0)
        proj_3d(1, pt);
    usertosys(pt[0], pt[1], px, py);
    return 0;
}

// Gives the number of points to use in pts: 4 for a visible frame, 2 for one seen edge-on, 0 for
// nothing to show. pts needs room for 12 doubles in every case.
int cadre_englobant_fen_forcee(int fen, int plane, double* box, double* pts)
{
    if (!fenetre_valide(fen) || projection_refusee(fen, plane)) return 0;
    // Corner 1 differs from corner 0 in y only and corner 2 in x only, which lets the loop below
    // test one edge per direction.
    const double xs[4] = {box[0], box[0], box[3], box[3]};
    const double ys[4] = {box[1], box[4], box[1], box[4]};
    for (int i = 0; i < 4; i++) {
        pts[3 * i] = xs[i];
        pts[3 * i + 1] = ys[i];
        pts[3 * i + 2] = box[2];
    }
    proj_3d(4, pts);
    int vues = 0, visible = 0;
    for (int d : {1, 2})
        if (!plat(pts, pts + 3 * d)) vues++, visible = d;
    if (vues == 2) return 4;
    if (vues == 0) return 0;
    // Only one direction is visible, so its far corner moves to slot 1 and the segment is points 0
    // and 1.
    std::memcpy(pts + 3, pts + 3 * visible, 3 * sizeof(double));
    return 2;
}

int boite_englobante_fen_forcee(int fen, int plane, double* box, double* pts)
{
    if (!fenetre_valide(fen) || projection_refusee(fen, plane)) return 0;
    // The bits of i choose the corner: 4 for x, 2 for y, 1 for z. Corner 5 = 4 + 1 has the second
    // x, the first y and the second z.
    for (int i = 0; i < 8; i++) {
        pts[3 * i] = i < 4 ? box[0] : box[3];
        pts[3 * i + 1] = i % 4 < 2 ? box[1] : box[4];
        pts[3 * i + 2] = i % 2 == 0 ? box[2] : box[5];
    }
    proj_3d(8, pts);
    int vues = 0, visible = 0, aplatie = 0;
    // Corners 1, 2 and 4 end the z, y and x edges leaving corner 0, so three tests tell which
    // directions collapse.
    for (int d : {1, 2, 4}) {
        if (plat(pts, pts + 3 * d))
            aplatie = d;
        else
            vues++, visible = d;
    }
    auto copie = [pts](int to, int from) { std::memcpy(pts + 3 * to, pts + 3 * from, 3 * sizeof(double)); };
    switch (vues) {
    case 3:
        return 8;
    case 2:
        // The visible face is packed into slots 0 to 3. With z flat they hold corners 0, 4, 2, 6;
        // with y flat 0, 1, 4, 5; with x flat corners 0 to 3 are already in place. The sources lie
        // beyond slot 3, so no copy destroys another's source.
        if (aplatie == 1) copie(1, 4), copie(3, 6);
        if (aplatie == 2) copie(2, 4), copie(3, 5);
        return 4;
    case 1:
        copie(1, visible);
        return 2;
    default:
        return 0;
    }
}

void attributs_mire() { sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0); }

void prepare_mire_3d(MireCtx& c, int fen, int off_polaire)
{
    c.fen = fen;
    c.w = istate[IS_PLAN_ACTIF];
    // A mactuel.fen of 1 or more names the plane of the figure and overrides the active plane.
    if (fen >= 1 && mactuel.fen >= 1) c.w = mactuel.fen;
    const int off = bstate[BS_POLAIRE] ? off_polaire : 0;
    // Callers check the range of fen only after this call, so tp is read for a valid window only.
    // With polar display on, the default offset and a tp of 2 give 102.
    c.k = off + (fenetre_valide(fen) ? tp[fen] : 0);
    attributs_mire();
}

bool projette_mire_3d(MireCtx& c, double x, double y, double z)
{
    c.courante = get_fenetre();
    select_fenetre(c.fen);
    systouser(x, y, &c.X, &c.Y);
    c.P[0] = c.X;
    c.P[1] = c.Y;
    c.P[2] = z;
    // On refusal the window is restored here, because callers may return without fin_mire. On
    // success fen stays selected and the caller must finish with fin_mire.
    if (point_projete_fen_forcee(c.fen, c.w, c.P, c.P) == 0) {
        select_fenetre(c.courante);
        return false;
    }
    return true;
}

void fin_mire(const MireCtx& c) { select_fenetre(c.courante); }

void affiche_mire(int k, int m, double* px, double* py)
{
    // The snap changes the caller's coordinates in place, so the display and any later write-back
    // use the snapped point.
    gril(k, px, py);
    affichage(k, m, *px, *py);
}

void retour_mire(const MireCtx& c, const double* p, double* x, double* y)
{
    // retour_pixel_fen_forcee projects its argument in place; the copy protects the caller's
    // point.
    double q[3] = {p[0], p[1], p[2]};
    retour_pixel_fen_forcee(c.fen, c.w, q, x, y);
}

void angulaire_mire(int fen, double* q, double* p)
{
    if (!bstate[BS_GRILLE_RETICULAIRE] || bstate[BS_GRILLE]) return;
    // The angular grid works on six consecutive doubles, so the two points are packed together and
    // both are copied back.
    double paire[6] = {q[0], q[1], q[2], p[0], p[1], p[2]};
    grille_angulaire_reticule(fen, 0, paire, paire);
    std::memcpy(q, paire, 3 * sizeof(double));
    std::memcpy(p, paire + 3, 3 * sizeof(double));
}

void trace_segment_mire(const MireCtx& c, const double* a, const double* b)
{
    static char rien[1] = "";
    double s[9] = {a[0], a[1], a[2], b[0], b[1], b[2], 0, 0, 0};
    plelement(2, c.fen, c.w, s, rien);
}

void trace_cercle_mire(int kind, int fen, int w, double* data, char* text)
{
    // rap_dist_larg is a global shared with other drawing, so it must be put back before leaving;
    // keep any early return out of this stretch.
    const double garde = rap_dist_larg;
    rap_dist_larg *= 5.0;
    plelement(kind, fen, w, data, text);
    rap_dist_larg = garde;
}

namespace {

// Widths as a percentage of the base length when that option is on.
void largeur_pourcentage(const double* base, double* w1, double* w2)
{
    // Leaves both widths untouched when the option is off or the percentage is negligible. A base
    // 200 long at 15 percent gives 30 for both.
    if (!bstate[BS_LARGEUR_BLOC_UNIQUE] || rstate[RS_LARGEUR_BLOC_UNIQUE] <= tolC) return;
    double seg[6];
    std::memcpy(seg, base, sizeof seg);
    *w1 = *w2 = longueur_3d(2, seg) * rstate[RS_LARGEUR_BLOC_UNIQUE] / 100;
}

}  // namespace

void trace_bloc_fixe(int fen, int w, int mode, const double* s, const double* u, double sens)
{
    const bool premier = mode == 1;
    const int just = premier ? istate[IS_CHOIX_224_226] : istate[IS_JUSTIFICATION_SYMBOLE];
    const bool depart = premier ? bstate[BS_BLOC_AU_POINT] : bstate[BS_SYMBOLE_AU_POINT];
    const double L = premier ? rstate[RS_LONGUEUR_BLOC] : rstate[RS_BLOC_LONGUEUR];
    double w1 = premier ? rstate[RS_LARGEUR_BLOC_DEPART] : rstate[RS_BLOC_LARGEUR];
    double w2 = premier ? rstate[RS_LARGEUR_BLOC_ARRIVEE] : rstate[RS_BLOC_LARGEUR];
    const double h1 = premier ? rstate[RS_HAUTEUR_BLOC_DEPART] : rstate[RS_BLOC_HAUTEUR];
    const double h2 = premier ? rstate[RS_HAUTEUR_BLOC_ARRIVEE] : rstate[RS_BLOC_HAUTEUR];
    double angles[4] = {0, 0, 0, 0};
    if (premier)
        for (int i = 0; i < 4; i++) angles[i] = rstate[RS_ANGLE_BLOC_1 + i];
    double base[6];
    for (int i = 0; i < 3; i++) {
        // The block either starts at s or is centred on it. For L = 10 along x from 0 it covers 0
        // to 10 or -5 to 5; with sens -1 the first case runs from 0 to -10.
        const double d = sens * u[i];
        base[i] = depart ? s[i] : s[i] - L / 2 * d;
        base[3 + i] = depart ? s[i] + L * d : s[i] + L / 2 * d;
    }
    // This must follow the base computation, because the percentage is taken of the base's length.
    if (premier) largeur_pourcentage(base, &w1, &w2);
    double coins[24];
    if (calcule_bloc(coins, base, just, h1, h2, w1, w2, angles) != 0) return;
    if (premier || sstate[64][0] != '\0') plbloc(fen, w, coins);
}

void trace_bloc_segment(int fen, int w, const double* seg)
{
    // Uses the same settings as mode 1 of trace_bloc_fixe, except that the length and direction
    // come from the segment. Nothing is drawn when calcule_bloc gives a nonzero result.
    double w1 = rstate[RS_LARGEUR_BLOC_DEPART], w2 = rstate[RS_LARGEUR_BLOC_ARRIVEE];
    largeur_pourcentage(seg, &w1, &w2);
    double angles[4] = {rstate[RS_ANGLE_BLOC_1], rstate[RS_ANGLE_BLOC_2], rstate[RS_ANGLE_BLOC_3], rstate[RS_ANGLE_BLOC_4]};
    double base[6];
    std::memcpy(base, seg, sizeof base);
    double coins[24];
    if (calcule_bloc(coins, base, istate[IS_CHOIX_224_226], rstate[RS_HAUTEUR_BLOC_DEPART], rstate[RS_HAUTEUR_BLOC_ARRIVEE], w1, w2, angles) == 0)
        plbloc(fen, w, coins);
}
