// Input monitors of the translation, symmetry, rotation and scaling parameters, with the
// elements that define their points.
#include "ge_man12.h"

#include <cstring>

#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"

namespace {

constexpr int MESS_VALEURS = 99, MESS_ANGLE = 3;

// The digit of a point that nb elements define, the first of type `type`; a line counts apart
// only where the monitor asks for it.
int chiffre_point(int nb, int type, bool ligne)
{
    // Result: 0 for a free point, 5 for two elements or more, 2 for one element of type 1, 3 for a
    // line when asked for, 6 for any other single element. The monitors place it in the tens or
    // the units of *creat.
    if (nb <= 0)
        return 0;
    if (nb >= 2)
        return 5;
    if (type == 1)
        return 2;
    if (ligne && (type == 2 || type == 5))
        return 3;
    return 6;
}

// Each call needs annule_mask_flying_enculator once the input returns, or the pick feedback would
// stay on for the next question.
void arme_pick() { init_mask_flying_enculator(0, 1, 0, -1, 0, 1); }

// One answer of a point-or-values step; the pick feedback is on while it waits.
struct Reponse {
    // A non-zero code means the question ended without an answer to use. Otherwise nb > 0
    // announces typed values in val, and nb = 0 a pick at x, y in window fen.
    int code = 0;
    int fen = 0;
    double x = 0, y = 0;
    double val[NB_VAL_ENTREE] = {};
    int nb = 0;
};

Reponse point_ou_valeurs(int message, bool pick)
{
    Reponse r;
    PARAM_MIRE mire;
    init_param_mire(&mire);
    if (pick)
        arme_pick();
    r.code = entreedvnm(message, 0, &mire, &r.fen, &r.x, &r.y, r.val, &r.nb);
    if (pick)
        annule_mask_flying_enculator();
    return r;
}

// The pick of r as a point; ref and mod receive its two elements (-1, 0 when none). 1 when the
// interpretation accepted it; *nb and *type as it reports them.
int interprete(const Reponse& r, int* plan_ref, double* pt, int* ref, int* mod, int* nb, int* type)
{
    *nb = 0;
    *type = 0;
    // Reset first, so that a refused or repeated pick leaves no reference from the attempt before
    // it.
    ref[0] = ref[1] = -1;
    mod[0] = mod[1] = 0;
    return point_digit(bstate[BS_ATTACHE], 0, r.fen, MAXELT_gen, r.x, r.y, pt, plan_ref, &ref[0], &mod[0], &ref[1],
                       &mod[1], type, nb);
}

void sans_references(int* point, int* modif, int n)
{
    for (int k = 0; k < n; ++k) {
        point[k] = -1;
        modif[k] = 0;
    }
}

}  // namespace

// Gives the displacement in reels and, in *creat, the first point's digit as tens and the second's
// as units. A first point on an element of type 1 and a second defined by two elements give 10 * 2
// + 5 = 25. point and modif need four places, two for each point.
int moniteur_trans(int* point, int* modif, double* reels, int* creat, int* plan_ref)
{
    *creat = 0;
    reels[0] = reels[1] = reels[2] = 0;
    double p1[3] = {0, 0, 0};
    int etape = 1;
    for (;;) {
        if (etape == 1) {
            const Reponse r = point_ou_valeurs(320, true);
            if (r.code != 0)
                return r.code;
            if (r.nb > 0) {
                // Typed values are the displacement itself, so exactly three are required and the
                // second point is never asked for.
                if (r.nb != 3) {
                    dispe(MESS_VALEURS, 0, 1);
                    continue;
                }
                memcpy(reels, r.val, 3 * sizeof(double));
                *creat = 0;
                return 0;
            }
            int nb = 0, type = 0;
            if (r.fen <= 0 || !interprete(r, plan_ref, p1, point, modif, &nb, &type))
                continue;
            *creat = 10 * chiffre_point(nb, type, false);
            etape = 2;
            continue;
        }
        PARAM_MIRE mire;
        init_param_mire(&mire);
        // The second question starts from the first point: p1 and the plane in *plan_ref were both
        // set by the first interpretation.
        mire.t = 101;
        mire.fen = *plan_ref;
        memcpy(mire.e1, p1, sizeof p1);
        int fen = 0;
        double x = 0, y = 0;
        arme_pick();
        const int code = entreed(13, 0, &mire, &fen, &x, &y);
        annule_mask_flying_enculator();
        // Going back asks for the first point again; its new interpretation overwrites p1, the
        // references and *creat.
        if (code == RETOUR) {
            etape = 1;
            continue;
        }
        if (code != 0)
            return code;
        Reponse r;
        r.fen = fen, r.x = x, r.y = y;
        double p2[3] = {0, 0, 0};
        int nb = 0, type = 0;
        // The second point's elements go in places 2 and 3, so those of the first are preserved.
        if (fen <= 0 || !interprete(r, plan_ref, p2, point + 2, modif + 2, &nb, &type))
            continue;
        // A free first point keeps no reference of the second either.
        if (*creat == 0)
            nb = 0;
        // References are kept only if both points have them. A first point worth 20 followed by a
        // free second one ends with *creat at 0 and all four places cleared; only the numeric
        // displacement remains.
        if (nb == 0) {
            *creat = 0;
            sans_references(point, modif, 4);
        } else {
            *creat += chiffre_point(nb, type, false);
        }
        // From (10, 5, 0) to (14, 2, 0) the displacement is (4, -3, 0).
        for (int k = 0; k < 3; ++k)
            reels[k] = p2[k] - p1[k];
        return 0;
    }
}

// One pick gives the whole answer: a line becomes the reference with *creat at 30, while a pick
// that finds nothing gives 0 and takes the plane of the window. The unnamed reels parameter is
// never written.
int moniteur_symet(int* point, int* modif, double*, int* creat, int* plan_ref)
{
    *creat = 0;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0;
        double x = 0, y = 0;
        init_mask_flying_enculator(0, 0, 69, 0, 0, 1);
        const int code = entreed(1005, 0, &mire, &fen, &x, &y);
        annule_mask_flying_enculator();
        if (code != 0)
            return code;
        if (fen <= 0)
            continue;
        int type = 0, elt = -1, mode = 0, plan = 0;
        // Three outcomes: nothing found is accepted, a type 2 or 5 is kept as the line, and any
        // other element asks the question again.
        if (!recherche_general(0, x, y, 69, 0, fen, &type, &elt, &mode) || elt < 0) {
            *creat = 0;
            plan = np[fen];
        } else if (type == 2 || type == 5) {
            *creat = 30;
            point[0] = elt;
            modif[0] = mode;
            plan = l_plan(elt);
        } else {
            continue;
        }
        reference_vue(bstate[BS_OUI_3D], plan, plan_ref);
        return 0;
    }
}

// The centre goes in reels[0] to reels[2] and the angle in reels[3]. A typed centre leads to the
// angle question; a picked one ends at once with the current RS_ANGLE_ROTATION_MANIP.
int moniteur_rotat(int* point, int* modif, double* reels, int* creat, int* plan_ref)
{
    *creat = 0;
    for (int k = 0; k < 4; ++k)
        reels[k] = 0;
    int etape = 1;
    for (;;) {
        if (etape == 1) {
            const Reponse r = point_ou_valeurs(1004, true);
            if (r.code != 0)
                return r.code;
            if (r.nb > 0) {
                if (r.nb != 3) {
                    dispe(MESS_VALEURS, 0, 1);
                    continue;
                }
                memcpy(reels, r.val, 3 * sizeof(double));
                *creat = 0;
                etape = 2;
                continue;
            }
            if (r.fen <= 0)
                continue;
            // Starts at the pick itself, because a refused interpretation is still accepted below
            // when it reports an element.
            double pt[3] = {r.x, r.y, 0};
            int nb = 0, type = 0;
            // A line designated away from its points is a centre too; a pick that gave no
            // point at all is asked again.
            if (!interprete(r, plan_ref, pt, point, modif, &nb, &type) && nb == 0)
                continue;
            *creat = 10 * chiffre_point(nb, type, true);
            // A centre designated on a line gives digit 3, hence *creat = 30; a free centre gives
            // 0 and counts by its coordinates alone.
            memcpy(reels, pt, sizeof pt);
            reels[3] = rstate[RS_ANGLE_ROTATION_MANIP];
            return 0;
        }
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0;
        double v = 0;
        const int code = entreevn(49, 0, &mire, &fen, &v);
        // Going back reopens the centre question, where a pick can replace the typed values.
        if (code == RETOUR) {
            etape = 1;
            continue;
        }
        if (code != 0)
            return code;
        // Both limits are accepted: 360 and -360 pass, 360.5 shows the message and the angle is
        // asked again.
        if (v < -360 || v > 360) {
            dispe(MESS_ANGLE, 0, 1);
            continue;
        }
        reels[3] = v;
        return 0;
    }
}

// The centre goes in reels[0] to reels[2] and the factors in reels[3] to reels[5], preset to 1. As
// in the rotation, only a typed centre leads to the second question.
int moniteur_homot(int* point, int* modif, double* reels, int* creat, int* plan_ref)
{
    *creat = 0;
    for (int k = 0; k < 3; ++k) {
        reels[k] = 0;
        reels[3 + k] = 1;
    }
    int etape = 1;
    for (;;) {
        // One call serves both steps; the pick feedback is on only for the centre, since the
        // factors must be typed.
        const Reponse r = point_ou_valeurs(etape == 1 ? 108 : 1003, etape == 1);
        // RETOUR goes back only from the factors; at the centre step it is returned to the caller
        // like any other code.
        if (r.code == RETOUR && etape == 2) {
            etape = 1;
            continue;
        }
        if (r.code != 0)
            return r.code;
        if (etape == 2) {
            // No value, or more than three, asks for the factors again without a message; this
            // check also keeps the copy below within the three factor places.
            if (r.nb < 1 || r.nb > 3)
                continue;
            // Factors not typed keep their preset 1, and the units of *creat record how many were
            // given. Typing 2 and 3 leaves (2, 3, 1) and *creat = 1; a single factor leaves 0.
            memcpy(reels + 3, r.val, r.nb * sizeof(double));
            *creat += r.nb - 1;
            return 0;
        }
        if (r.nb > 0) {
            if (r.nb != 3) {
                dispe(MESS_VALEURS, 0, 1);
                continue;
            }
            memcpy(reels, r.val, 3 * sizeof(double));
            *creat = 0;
            etape = 2;
            continue;
        }
        double pt[3] = {0, 0, 0};
        int nb = 0, type = 0;
        if (r.fen <= 0 || !interprete(r, plan_ref, pt, point, modif, &nb, &type))
            continue;
        *creat = 10 * chiffre_point(nb, type, false);
        memcpy(reels, pt, sizeof pt);
        // The three current factors are read from consecutive places of rstate, starting at
        // RS_FACTEUR_ECHELLE_X.
        for (int k = 0; k < 3; ++k)
            reels[3 + k] = rstate[RS_FACTEUR_ECHELLE_X + k];
        return 0;
    }
}
