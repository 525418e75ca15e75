// Curve and surface options: smoothing degree and sag, spline input, conicity, curve tolerance,
// decomposition, NURBS or B-spline form, forced tangents and the surface positions and tangents.
// Each key names its current value (texts of message group 4); the stepped choices and the
// switch change their item and show its new text, the numbers are asked inside the guard.
#include "ba_opt.h"
#include "ba_opti.h"

#include "ba_cal.h"
#include "ba_sta.h"

#include <climits>
#include <cmath>

namespace {

using baopt::garde;
using baopt::montre_texte;
using baopt::montre_valeur;
using baopt::nombre_borne;
using baopt::SANS_CLE;

const int GROUPE = 4;  // message group of the curve options

int montre(int code, int message, int groupe = GROUPE)
{
    montre_texte(code, istate[IS_COULEUR_OPTION_ALLUMEE], message, groupe);
    return 0;
}

int montre_nombre(int code, int message, double valeur, int largeur, int decimales)
{
    return montre_valeur(code, message, "", valeur, largeur, decimales, false, GROUPE);
}

int tronque(double v) { return static_cast<int>(std::trunc(v)); }

// A tolerance is at least tolC; a value that is not a number is not one.
double au_moins_tolc(double v) { return std::isfinite(v) && v >= tolC ? v : tolC; }

}  // namespace

// ---- Key initialisers.

int in_acdegrelissage(int code, int) { return montre_nombre(code, 20, istate[IS_DEGRE_LISSAGE], 2, 0); }

int in_acentreespline(int code, int)
{
    const int v = istate[IS_ENTREE_SPLINE];
    return montre(code, v == 1 ? 507 : v == 2 ? 530 : v == 3 ? 628 : 0, 0);
}

int in_accoeffconicite(int code, int) { return montre_nombre(code, 54, rstate[RS_COEFF_CONICITE], 4, 2); }

int in_acdecomposition(int code, int)
{
    const int v = istate[IS_DECOMPOSITION];
    return montre(code, v >= 0 && v <= 2 ? 49 + v : 0);
}

int in_acnurbsbspline(int code, int) { return montre(code, bstate[BS_NURBSBSPLINE] ? 56 : 55); }

int in_actolercourbe(int code, int) { return montre_nombre(code, 24, rstate[RS_TOLERANCE_COURBE], 4, 3); }

int in_actgteforcee(int code, int)
{
    const int v = istate[IS_TANGENTE_FORCEE];
    // Values outside the cycle 0 to 4 name nothing.
    return montre(code, v == 0 ? 60 : v == 4 ? 117 : v >= 1 && v <= 3 ? 70 + v : 0);
}

int in_acflechelissage(int code, int) { return montre_nombre(code, 80, rstate[RS_FLECHE_LISSAGE], 4, 3); }

int in_acpossurf(int code, int)
{
    const int v = istate[IS_POSITION_SURFACE];
    return montre(code, v == 0 ? 111 : v == 1 ? 113 : 115);
}

int in_actgtsurf(int code, int)
{
    const int v = istate[IS_TANGENTE_SURFACE];
    return montre(code, v == 0 ? 112 : v == 1 ? 114 : 116);
}

// ---- Stepped choices and the switch.

int acentreespline(int code, int fen)
{
    istate[IS_ENTREE_SPLINE] = istate[IS_ENTREE_SPLINE] < 3 ? istate[IS_ENTREE_SPLINE] + 1 : 1;
    return in_acentreespline(code, fen);
}

int acdecomposition(int code, int fen)
{
    istate[IS_DECOMPOSITION] = istate[IS_DECOMPOSITION] < 2 ? istate[IS_DECOMPOSITION] + 1 : 0;
    return in_acdecomposition(code, fen);
}

int actgteforcee(int code, int fen)
{
    // Compared before the step: a stored value at the top of int cannot overflow.
    istate[IS_TANGENTE_FORCEE] = istate[IS_TANGENTE_FORCEE] >= 4 ? 0 : istate[IS_TANGENTE_FORCEE] + 1;
    return in_actgteforcee(code, fen);
}

// The highest int steps to 0 rather than past it.
int acpossurf(int code, int fen)
{
    istate[IS_POSITION_SURFACE] = istate[IS_POSITION_SURFACE] == 2 || istate[IS_POSITION_SURFACE] == INT_MAX ? 0 : istate[IS_POSITION_SURFACE] + 1;
    return in_acpossurf(code, fen);
}

int actgtsurf(int code, int fen)
{
    istate[IS_TANGENTE_SURFACE] = istate[IS_TANGENTE_SURFACE] == 2 || istate[IS_TANGENTE_SURFACE] == INT_MAX ? 0 : istate[IS_TANGENTE_SURFACE] + 1;
    return in_actgtsurf(code, fen);
}

int acnurbsbspline(int code, int fen)
{
    bstate[BS_NURBSBSPLINE] = bstate[BS_NURBSBSPLINE] == 1 ? 0 : 1;
    return in_acnurbsbspline(code, fen);
}

// ---- Numbers, each stored as soon as it is accepted; the key is shown again by the caller.

int acdegrelissage(int code, int)
{
    return garde(code, SANS_CLE, [] {
        return nombre_borne(
            19, [](double v) { return !std::isfinite(v) || v < 2 - tolC || v > 21 + tolC ? 226 : 0; },
            [](double v) { istate[IS_DEGRE_LISSAGE] = tronque(v + 0.1); }, GROUPE, 0);
    });
}

int accoeffconicite(int code, int)
{
    return garde(code, SANS_CLE, [] {
        return nombre_borne(
            53, [](double v) { return !std::isfinite(v) || v < tolC || v > 1 ? 25 : 0; }, [](double v) { rstate[RS_COEFF_CONICITE] = v; }, GROUPE,
            GROUPE);
    });
}

int actolercourbe(int code, int)
{
    return garde(code, SANS_CLE, [] {
        return nombre_borne(
            23, [](double) { return 0; }, [](double v) { rstate[RS_TOLERANCE_COURBE] = au_moins_tolc(v); }, GROUPE, 0);
    });
}

int acflechelissage(int code, int)
{
    return garde(code, SANS_CLE, [] {
        return nombre_borne(
            79, [](double) { return 0; }, [](double v) { rstate[RS_FLECHE_LISSAGE] = au_moins_tolc(v); }, GROUPE, 0);
    });
}
