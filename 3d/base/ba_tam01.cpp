// Profile buffer entries: appending, inserting, reading and rewriting one, the reversed, turned
// and mirrored copies of a range, its orientation, box and length, and arcs cut into chords.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "ge_boi.h"

#include <algorithm>
#include <cmath>

// Profile entries live in a numbered table and pass through one shared entry buffer: lit_tam loads
// an entry there, the l_ and e_ calls read or change it, and ajoute_elt_tam appends it. The
// copying functions follow that path for each entry of a range, so the originals stay as they were
// and the results gather at the table's end. Kind, layer and colour are set by index once the
// entry exists. Positions passed to ajoute_copie_tam advance to the next free index, whereas
// ajoute_elt_tam gives the index of the entry itself.
int ajoute_copie_tam(int type, int couche, int couleur, int* pos)
{
    int n = 0;
    const int r = ajoute_elt_tam(type, couche, couleur, &n);
    if (r == 0)
        *pos = n + 1;
    return r;
}

int ajoute_elt_tam(int ity, int co, int cl, int* pos)
{
    // The geometry and direction must already be in the entry buffer; they are not parameters
    // here. After one of the TAM_E_ codes the appended entry is still in the table, at *pos.
    const int n = ajoute_tam();
    if (n < 0)
        return n;
    if (n >= MAXTAM)
        return TAM_PLEIN;
    *pos = n;
    if (!e_typetam(ity, n))
        return TAM_E_TYPE;
    if (!e_couchetam(co, n))
        return TAM_E_COUCHE;
    if (!e_colortam(cl, n))
        return TAM_E_COULEUR;
    return 0;
}

int insere_elt_tam(int itype, int couche, int couleur, int pos)
{
    // A failed insertion must not leave the writes below to an entry already there.
    const int avant = dernier_tam();
    insere_tam(pos);
    if (dernier_tam() != avant + 1 || !valid_tam(pos))
        return TAM_PLEIN;
    if (!e_typetam(itype, pos))
        return TAM_I_TYPE;
    if (!e_couchetam(couche, pos))
        return TAM_I_COUCHE;
    if (!e_colortam(couleur, pos))
        return TAM_I_COULEUR;
    return ecrittam(pos) ? 0 : TAM_PLEIN;
}

int lit_caractam(int pos, int* type, int* sens, double* elt)
{
    // The direction is read without an index, so it comes from the buffer this call fills. On
    // failure the three outputs are left untouched.
    if (!lit_tam(pos))
        return MAXTAM;
    *type = l_typetam(pos);
    *sens = l_senstam();
    l_fcatam(elt);
    return 0;
}

int ecrit_caractam(int pos, int type, int sens, const double* elt)
{
    if (!lit_tam(pos))
        return MAXTAM;
    e_fcatam(elt);
    // Only the clockwise case is written: with sens nonzero, or for another kind, the direction
    // stays as it was loaded from the entry.
    if (type == 3 && sens == 0)
        e_senshtam();
    if (!e_typetam(type, pos))
        return TAM_E_TYPE;
    return ecrittam(pos) ? 0 : MAXTAM;
}

int ajout_caractam(int type, int sens, int plan, int couche, int couleur, const double* elt)
{
    // The buffer keeps whatever was handled last, so it is cleared before the direction and points
    // are set.
    raz_tam();
    if (type == 3 && sens == 0)
        e_senshtam();
    e_fcatam(elt);
    int err = 0;
    e_ltam(1, plan, &err);
    if (err != 0)
        return err;
    int pos = 0;
    return ajoute_elt_tam(type, couche, couleur, &pos);
}

namespace {

// Number of points of an entry's coordinates that a move touches.
int points_tam(int type) { return type == 3 ? 3 : (type == 0 ? 0 : 2); }

}  // namespace

int inverse_prof(int p1, int p2, int* pos, int* ierr)
{
    if (*ierr != 0 || p2 < p1)
        return 0;
    // Walking from the last entry to the first reverses the order, while inverse_elt_tam reverses
    // each entry: for 4 .. 6 the copies are of 6, 5 and 4. Success is 1 here, not 0.
    for (int i = p2; i >= p1; i--) {
        if (!lit_tam(i)) {
            *ierr = 0;
            return 0;
        }
        const int type = l_typetam(i);
        inverse_elt_tam(type);
        const int r = ajoute_copie_tam(type, l_couchetam(i), l_colortam(i), pos);
        if (r != 0) {
            *ierr = r;
            return 0;
        }
    }
    return 1;
}

int rotate_prof(int ideb, int ifin, double angle1, const double* pt, int* pos)
{
    for (int i = ideb; i <= ifin; i++) {
        // An unreadable entry ends the work with 0, and the copies already appended remain.
        if (!lit_tam(i))
            return 0;
        const int type = l_typetam(i);
        double v[9];
        l_fcatam(v);
        rotat2d(pt, angle1, points_tam(type), v);
        e_fcatam(v);
        const int r = ajoute_copie_tam(type, l_couchetam(i), l_colortam(i), pos);
        if (r != 0)
            return r;
    }
    return 0;
}

int sym_prof(int ideb, int ifin, const double* dro, int* pos)
{
    // The axis runs through dro[0..1] and dro[3..4]; with both points together it has no
    // direction.
    if (std::hypot(dro[3] - dro[0], dro[4] - dro[1]) <= tolC)
        return BA_INT_NUL;
    for (int i = ideb; i <= ifin; i++) {
        if (!lit_tam(i))
            return 0;
        const int type = l_typetam(i);
        double v[9];
        l_fcatam(v);
        sym2d(dro, points_tam(type), v);
        e_fcatam(v);
        // A mirror image turns the other way, so an anticlockwise arc has to be flagged clockwise
        // and the reverse.
        if (type == 3) {
            if (l_senstam())
                e_senshtam();
            else
                e_sensttam();
        }
        const int r = ajoute_copie_tam(type, l_couchetam(i), l_colortam(i), pos);
        if (r != 0)
            return r;
    }
    return 0;
}

int sens_prof(int p1, int p2, int* ierr)
{
    if (*ierr != 0)
        return 0;
    double v[9];
    if (!lit_tam(p2))
        return 0;
    l_fcatam(v);
    const double* f = fin_courante_tam(l_typetam(p2), l_senstam(), v);
    // The closing segment runs from the end of p2 to the start of p1. The end is copied out at
    // once because v is loaded again below and f may point into it.
    double ferme[9] = {f[0], f[1], f[2], 0, 0, 0, 0, 0, 0};
    if (!lit_tam(p1))
        return 0;
    l_fcatam(v);
    const double* d = debut_courant_tam(l_typetam(p1), l_senstam(), v);
    std::copy(d, d + 3, ferme + 3);
    double somme = 0, s = 0;
    surf_seg(ferme, 1, &s);
    somme += s;
    for (int i = p1; i <= p2; i++) {
        if (!lit_tam(i))
            return 0;
        l_fcatam(v);
        const int type = l_typetam(i);
        if (type == 2)
            surf_seg(v, 1, &s);
        else if (type == 3)
            surf_arc(v, l_senstam() ? 1 : -1, &s);
        else
            s = 0;
        somme += s;
    }
    return somme < tolC ? 1 : 0;
}

int invers_part_tam(int* ideb, int* ifin)
{
    // The bounds are both input and output: they are saved before being set to MAXTAM, which is
    // what the caller gets when no entry qualifies.
    const int debut = *ideb, fin = *ifin;
    *ideb = *ifin = MAXTAM;
    for (int i = fin; i >= debut; i--) {
        // Entries of colour 0 or 1 are passed over, so the result can be shorter than the range.
        if (!valid_tam(i) || l_colortam(i) <= 1)
            continue;
        if (!lit_tam(i))
            return 0;
        const int type = l_typetam(i);
        inverse_elt_tam(type);
        e_typtamreel(0);
        const int n = ajoute_tam();
        if (n < 0 || n >= MAXTAM)
            return TAM_PLEIN;
        if (!e_typetam(type, n))
            return TAM_I_TYPE;
        if (!e_colortam(7, n))
            return TAM_I_COULEUR;
        if (*ideb == MAXTAM)
            *ideb = n;
        *ifin = n;
    }
    return 0;
}

int cal_max_min_profil_tam(int ideb, int ifin, double* pmax, double* pmin)
{
    for (int k = 0; k < 3; k++) {
        // Starting from an inverted box lets the first entry set every bound; an empty range
        // returns it still inverted.
        pmin[k] = infiniC;
        pmax[k] = -infiniC;
    }
    for (int i = ideb; i <= ifin; i++) {
        if (!lit_tam(i))
            return TAM_PLEIN;
        double v[9];
        l_fcatam(v);
        cal_max_min_3d(l_typetam(i), v, &pmin[0], &pmin[1], &pmin[2], &pmax[0], &pmax[1], &pmax[2]);
    }
    return 0;
}

int longueur_tam(int ideb, int ifin, double* longueur)
{
    *longueur = 0;
    for (int i = ideb; i <= ifin; i++) {
        if (!lit_tam(i))
            return TAM_PLEIN;
        double v[9];
        l_fcatam(v);
        *longueur += longueur_3d(l_typetam(i), v);
    }
    return 0;
}

namespace {

// One chord of a cut arc: a segment from p to q, both with their heights.
int ajoute_corde(const double* p, const double* q, int couche, int couleur, int* pos)
{
    const double v[9] = {p[0], p[1], p[2], q[0], q[1], q[2], 0, 0, 0};
    raz_tam();
    e_fcatam(v);
    return ajoute_copie_tam(2, couche, couleur, pos);
}

// The chords of the arc v held in the entry buffer, run in its direction.
int coupe_arc(const double* v, int trigo, double tol, int couche, int couleur, int* pos)
{
    const double *S = v, *E = v + 3, *C = v + 6;
    // The two ends may lie at slightly different distances from the centre. Both radii are kept,
    // and the points in between pass gradually from one to the other.
    const double r1 = std::hypot(S[0] - C[0], S[1] - C[1]);
    const double r2 = std::hypot(E[0] - C[0], E[1] - C[1]);
    if (r1 < tol || r2 < tol)
        return ajoute_corde(debut_courant_tam(3, trigo, v), fin_courante_tam(3, trigo, v), couche,
                            couleur, pos);
    const double a1 = angle(S[0] - C[0], S[1] - C[1]);
    // The sweep is made positive: with a1 at 270 degrees and a2 at 90, a2 becomes 450 and the
    // sweep is 180.
    double a2 = angle(E[0] - C[0], E[1] - C[1]);
    if (a2 < a1)
        a2 += 2 * piC;
    // A clockwise arc runs from its stored end to its stored start, so angles, radii and heights
    // are all exchanged and the step is negative.
    double as = a1, ae = a2, rs = r1, re = r2, zs = S[2], ze = E[2], dir = 1;
    if (!trigo) {
        as = a2, ae = a1, rs = r2, re = r1, zs = E[2], ze = S[2], dir = -1;
    }
    const double rmax = std::max(r1, r2);
    // 2 acos(1 - tol / rmax), in a form that keeps its digits when tol is tiny beside rmax.
    const double pas = tol < rmax ? 4 * std::asin(std::sqrt(tol / (2 * rmax))) : std::fabs(ae - as);
    const double balayage = ae - as;
    auto point = [&](double g, double* p) {
        const double t = balayage != 0 ? (g - as) / balayage : 1;
        const double r = rs + (re - rs) * t;
        p[0] = C[0] + r * std::cos(g);
        p[1] = C[1] + r * std::sin(g);
        p[2] = zs + t * (ze - zs);
    };
    double prec[3], cour[3];
    point(as, prec);
    for (int k = 1; pas > 0; k++) {
        // Each angle is computed from the start, not from the previous one, so rounding does not
        // build up along the arc.
        const double g = as + k * dir * pas;
        // A step that reaches or passes the end is dropped; the chord after the loop always
        // finishes at ae itself.
        if (dir * (ae - g) <= 0)
            break;
        point(g, cour);
        const int r = ajoute_corde(prec, cour, couche, couleur, pos);
        if (r != 0)
            return r;
        std::copy(cour, cour + 3, prec);
    }
    point(ae, cour);
    return ajoute_corde(prec, cour, couche, couleur, pos);
}

}  // namespace

int decoupe_arcs_tam(int ideb1, int ifin1, double tol, int* ideb2, int* ifin2)
{
    // A tolerance not above 0 gives no angular step: the cutting would never end.
    if (!(tol > 0))
        return TAM_VALEUR_NULLE;
    *ideb2 = dernier_tam() + 1;
    int pos = *ideb2;
    for (int i = ideb1; i <= ifin1; i++) {
        // An unreadable entry is left out, and the rest of the range is still cut.
        if (!lit_tam(i))
            continue;
        const int type = l_typetam(i), couche = l_couchetam(i), couleur = l_colortam(i);
        int r;
        if (type == 3) {
            double v[9];
            l_fcatam(v);
            r = coupe_arc(v, l_senstam(), tol, couche, couleur, &pos);
        } else {
            r = ajoute_copie_tam(type, couche, couleur, &pos);
        }
        *ifin2 = pos - 1;
        if (r != 0)
            return r;
    }
    return 0;
}
