// Small measurements: the date and time, the limits of an ISO fit, and tool-path lengths.
#include "ge_mes_pro.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs three independent commands and provides a length calculation for path elements. The
// commands show a text on the message line, hand it or the value in it on as the entry default,
// and change the function's highlight back at the end. The fit command passes typed text to
// tolerance_iso and formats the figures with valeur_tol. calc_long_elt stands apart: it handles
// one element per call and carries the current position from call to call in elt_prec.
constexpr int ERREUR_TOL = 320;

void efface_ligne(std::size_t n) { outmsg(35, 15, std::string(n, ' ').c_str(), 0); }

// A value of the fit text: width 13, 5 decimals, trimmed, without trailing zeros.
std::string valeur_tol(double v, bool signe)
{
    char t[64] = "";
    v += 0.0;  // a zero deviation computed as -0 reads 0
    str_ftoa(t, v, 13, 5);
    std::string s = t;
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    std::snprintf(t, sizeof t, "%s", s.c_str());
    elimine_zero_fin(t);
    // Only a positive value gets an added sign: a negative one brings its own minus and zero stays
    // unsigned.
    return (signe && v > 0 ? "+" : "") + std::string(t);
}

double dist_plane(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

}  // namespace

int mesure_date_heure(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    char t[128] = "";
    recup_temps_format(t, 0);
    entree_default(t);
    const std::size_t n = std::strlen(t);
    efface_ligne(n + 40);
    outmsg(35, 15, t, 0);
    xwait();
    efface_ligne(n + 35);
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 11 : 15);
    return ANNULE;
}

int mesure_tol_iso(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    AGT_ENTREE e{};
    int r = 0;
    for (;;) {
        // The record is cleared and bufi[0] set again for each round. An empty answer asks once
        // more; text or a nonzero code leaves the loop.
        std::memset(&e, 0, sizeof e);
        bufi[0] = 919;
        r = agt_entree(5, &e);
        if (r != 0 || e.chaine[0] != '\0')
            break;
    }
    if (r == 0) {
        std::string s(e.chaine, strnlen(e.chaine, 79));
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        double nominal = 0, inf = 0, sup = 0, moyen = 0;
        if (!s.empty() && tolerance_iso(s.c_str(), &nominal, &inf, &sup, &moyen) == 0) {
            const std::string t = valeur_tol(moyen, false) + " (" + valeur_tol(nominal, false) + ", " +
                                  valeur_tol(sup, true) + ", " + valeur_tol(inf, true) + ")";
            agt_affiche(t.c_str());
            agt_entree_default(t.c_str());
        } else {
            agt_erreur(ERREUR_TOL);
        }
    }
    if (r == ANNULE)
        r = 0;
    agt_allumefctm(nofo, 15);
    return r;
}

int longueur_trajet(int, int, double* long_traj)
{
    *long_traj = 0;
    return 0;
}

int mesure_longueur_trajet(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int r = 0, i1 = 0, i2 = 0;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = -1;
        double x = 0, y = 0;
        r = entreed(2, 0, &mire, &fen, &x, &y);
        if (r != 0)
            break;
        // A pick without a positive window number, or one for which seatra gives no element,
        // starts another round, so r equal to 0 after the loop means that i1 is positive.
        if (fen > 0) {
            int i3 = 0, i4 = 0, i5 = 0, i6 = 0;
            i1 = i2 = 0;
            seatra(0, 0, x, y, 0, 0, fen, &i1, &i2, &i3, &i4, &i5, &i6);
            if (i1 > 0)
                break;
        }
    }
    if (r == 0) {
        double lg = 0;
        longueur_trajet(i1, i2, &lg);
        efface_ligne(40);
        char m[256] = "", v[64] = "";
        litmess(196, 0, m);
        clc_convert_to_string(lg, v, 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        const std::string t = std::string(m) + v;
        outmsg(35, 15, t.c_str(), 0);
        entree_default(v);
        xwait();
        efface_ligne(40);
        r = nofo;
    }
    if (r == ANNULE)
        r = 0;
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 11 : 15);
    return r;
}

int calc_long_elt(int itype, int sens, double* elt, int itype_prec, int, double* elt_prec, double* dist)
{
    *dist = 0;
    if (itype < 1 || itype > 4)
        return 0;
    // A positioning has a single point, its start: it is reached and left there.
    const bool avant = sens == 1 || itype == 1;
    const double* premier = avant ? elt : elt + 3;
    // The gap from the previous position counts only when this element or the previous one is a
    // positioning. After a positioning at 0,0,0, a line from 3,4,0 to 3,10,0 taken forwards gives
    // 5 + 6 = 11 and leaves 3,10,0 in elt_prec.
    if (itype_prec >= 1 && itype_prec <= 4 && (itype_prec == 1 || itype == 1)) {
        double liaison[9] = {elt_prec[0], elt_prec[1], elt_prec[2], premier[0], premier[1], premier[2], 0, 0, 0};
        double d = 0;
        // The inner call is given a previous type of 0, so it adds no link of its own and the
        // recursion stops there. What it writes to elt_prec is replaced at the end.
        calc_long_elt(2, 1, liaison, 0, 0, elt_prec, &d);
        *dist += d;
    }
    if (itype == 2) {
        *dist += dist_2pts_3d(elt, elt + 3);
    } else if (itype == 3) {
        const double r = dist_plane(elt, elt + 6);
        if (r > tolC) {
            const double a1 = angle(elt[0] - elt[6], elt[1] - elt[7]);
            double a2 = angle(elt[3] - elt[6], elt[4] - elt[7]);
            // Ends that coincide within tolC count as a full turn, not as a zero length.
            if (a2 < a1 + tolC / r)
                a2 += 2 * piC;
            // The rise is combined with the developed arc as on a helix: half a turn of radius 10
            // is 31.416 long, and with a rise of 5 it gives about 31.81.
            const double dz = elt[5] - elt[2];
            *dist += std::sqrt(r * (a2 - a1) * r * (a2 - a1) + dz * dz);
        }
    }
    // The next call starts from this exit point, so elements must be passed in path order with the
    // same elt_prec. Taken backwards, an element is left at its start.
    const double* fin = itype == 1 ? elt : sens == 1 ? elt + 3 : elt;
    std::memmove(elt_prec, fin, 3 * sizeof(double));
    return 0;
}
