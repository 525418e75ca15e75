// Contours of the element buffer offset or pocketed through the contour geometry: the buffer's
// elements become work elements, the offset or the tool paths are stored back as new buffer
// elements.
#include "po_con.h"

#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <cmath>
#include <cstdlib>

namespace {

// A buffer element (nine coordinates, travelled counter-clockwise when trigo) as the seven
// doubles of a work element.
void vers_elt(int kind, const double* c, bool trigo, double* g)
{
    if (kind == 2) {
        // The nine coordinates are start, end and centre, each as x, y, z; a line becomes start,
        // direction, end and the two heights.
        g[0] = c[0], g[1] = c[1], g[2] = angle(c[3] - c[0], c[4] - c[1]), g[3] = c[3], g[4] = c[4];
        g[5] = c[2], g[6] = c[5];
        return;
    }
    const double r = std::hypot(c[0] - c[6], c[1] - c[7]);
    const double a1 = angle(c[0] - c[6], c[1] - c[7]), a2 = angle(c[3] - c[6], c[4] - c[7]);
    g[0] = c[6], g[1] = c[7], g[2] = r;
    if (trigo) {
        // The end angle must not be below the start: from 5 to 1 it becomes 7.283.
        g[3] = a1, g[4] = a2 < a1 ? a2 + 2 * piC : a2;
        g[5] = c[2], g[6] = c[5];
    } else {
        // The buffer keeps the end points in counter-clockwise order even for an arc travelled the
        // other way, so start and end change places, heights included. With a1 = 5 and a2 = 1 the
        // work arc goes from 1 to -1.283, a sweep of -2.283.
        g[3] = a2, g[4] = a2 < a1 ? a1 - 2 * piC : a1;
        g[5] = c[5], g[6] = c[2];
    }
}

// A work element as buffer coordinates; its direction in *trigo.
void vers_tam(const elt_trav& e, double* c, bool* trigo)
{
    for (int i = 0; i < 9; i++)
        c[i] = 0.0;
    *trigo = true;
    double z1 = e.g[5], z2 = e.g[6];
    if (e.type == 2) {
        c[0] = e.g[0], c[1] = e.g[1], c[3] = e.g[3], c[4] = e.g[4];
        c[2] = z1, c[5] = z2;
        return;
    }
    double a1 = e.g[3], a2 = e.g[4];
    // The reverse of vers_elt: a falling sweep is stored counter-clockwise with its heights
    // exchanged, and *trigo alone keeps the direction of travel.
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(z1, z2);
        *trigo = false;
    }
    const double r = std::fabs(e.g[2]);
    c[0] = e.g[0] + r * std::cos(a1), c[1] = e.g[1] + r * std::sin(a1);
    c[3] = e.g[0] + r * std::cos(a2), c[4] = e.g[1] + r * std::sin(a2);
    c[6] = e.g[0], c[7] = e.g[1];
    c[2] = z1, c[5] = z2, c[8] = (z1 + z2) / 2;
}

}  // namespace

// Offsets the elements first to last as one contour and appends the result to the buffer. Returns
// 0 on success, 92 when no element is long enough, 19 when the offset leaves nothing, 6 on a
// failed read, a refused store write or a full buffer, or the negative code of ajoute_tam. *first2
// stays at MAXTAM until an element is added.
int decalee_contour_eba_tam(int side, int corner, int side2, double dist, double extra, int open, int first,
                            int last, int* first2, int* last2)
{
    *first2 = *last2 = MAXTAM;
    int err = 0;
    init_poche(tolC, &err);
    BUF_TAM sauve{};
    // The current buffer record is copied here and put back after the reading loop, which loads
    // other elements.
    if (buf_tam != nullptr)
        sauve = *buf_tam;
    int couche = 0, couleur = 0, compte = 0;
    int32_t long1 = 0;
    bool entete = false;
    for (int k = first; k <= last; k++) {
        if (l_typetam(k) == 1)
            continue;
        if (lit_tam(k) != 1)
            return 6;
        double c[9];
        l_fcatam(c);
        const bool trigo = l_senstam() == 1;
        const int kind = l_typetam(k);
        if (!entete) {
            // One header of type 13 opens the contour before its first element. Layer, colour and
            // the long value are taken from that same element and given to the whole result.
            ecriture_poche_elt(13, 0, 0, 0, 0, 0, 0, 0);
            couche = l_couchetam(k);
            couleur = l_colortam(k);
            int e = 0;
            l_ltam(1, &long1, &e);
            entete = true;
        }
        if (longueur_elt(kind, c) <= tolC)
            continue;
        double g[7];
        // A line is measured again in x and y alone, since one that changes only in height has no
        // direction in the plane.
        if (kind == 2 && std::hypot(c[3] - c[0], c[4] - c[1]) > tolC) {
            vers_elt(2, c, true, g);
            ecriture_poche_elt(2, g[0], g[1], g[2], g[3], g[4], g[5], g[6]);
            compte++;
        } else if (kind != 2 && std::hypot(c[0] - c[6], c[1] - c[7]) > tolC) {
            vers_elt(3, c, trigo, g);
            ecriture_poche_elt(3, g[0], g[1], g[2], g[3], g[4], g[5], g[6]);
            compte++;
        }
    }
    if (buf_tam != nullptr)
        *buf_tam = sauve;
    if (compte == 0)
        return 92;
    // A refused write is not reported by ecriture_poche_elt itself, so it is checked here, before
    // the offset works on a truncated contour.
    if (erreur_seque != 0)
        return 6;
    // The header went into record 1 because init_poche restarts the store there; execcont replaces
    // this index by that of the first result element.
    int res = 1;
    execcont(dist, extra, side, side2, corner, corner, open, &res);
    if (res <= 0)
        return 19;
    int i = res;
    for (int pas = 0; i >= 1 && pas <= MAXTRA_gen; pas++) {
        elt_trav e;
        if (lect_seque(i, &e) != 0)
            break;
        if (e.type == 2 || e.type == 3) {
            double c[9];
            bool trigo;
            vers_tam(e, c, &trigo);
            if (longueur_elt(e.type, c) > tolC) {
                // The record is cleared and filled before ajoute_tam adds it; type, layer and
                // colour are set afterwards because they need the index it returns.
                raz_tam();
                if (trigo)
                    e_sensttam();
                else
                    e_senshtam();
                e_fcatam(c);
                e_typtamreel(5000 + e.type);
                int er = 0;
                e_ltam(1, long1, &er);
                const int n = ajoute_tam();
                if (n < 0)
                    return n;
                if (n >= MAXTAM)
                    return 6;
                e_typetam(e.type, n);
                e_couchetam(couche, n);
                e_colortam(couleur, n);
                if (*first2 == MAXTAM)
                    *first2 = n;
                *last2 = n;
            }
        }
        // The last element of the ring has a negative link, which ends the walk after one turn.
        if (e.lien < 1)
            break;
        i = e.lien;
    }
    // The store's records are freed only now, since the loop above reads the result from them.
    ferme_poche();
    return 0;
}

int calcul_poche_tam(double diam, double step, double allowance, int first, int last, int* first_out, int* last_out)
{
    *first_out = *last_out = MAXTAM;
    // The first element must be readable, as its layer, colour and long value are given to all
    // output.
    if (lit_tam(first) != 1)
        return 6;
    int32_t long1 = 0;
    int e = 0;
    l_ltam(1, &long1, &e);
    const int couche = l_couchetam(first), couleur = l_colortam(first);
    // The elements up to the first separator form the contour of type 11. Each buffer element of
    // kind 0 then opens another of type 12, so 4 lines, a separator and 3 lines give two contours.
    ecriture_poche_elt(11, 0, 0, 0, 0, 0, 0, 0);
    for (int k = first; k <= last; k++) {
        if (lit_tam(k) != 1)
            return 6;
        const bool trigo = l_senstam() == 1;
        const int kind = l_typetam(k);
        double c[9], g[7];
        l_fcatam(c);
        if (kind == 2 || kind == 3) {
            vers_elt(kind, c, trigo, g);
            ecriture_poche_elt(kind, g[0], g[1], g[2], g[3], g[4], 0, 0);
        } else if (kind == 0) {
            ecriture_poche_elt(12, 0, 0, 0, 0, 0, 0, 0);
        }
    }
    if (erreur_seque != 0)
        return 6;
    int paths = 0;
    const int r = execpocket(diam, step, allowance, &paths);
    if (r != 0)
        return r;
    if (paths <= 0)
        return 19;
    *first_out = *last_out = dernier_tam() + 1;
    raz_tam();
    e_ltam(1, long1, &e);
    // Two nested chains are walked: path records linked by lien and, inside each, the elements of
    // that path.
    for (int rec = paths, n = 0; rec >= 1 && n <= MAXTRA_gen; n++) {
        elt_trav p;
        if (lect_seque(rec, &p) != 0)
            return 6;
        // In a path record the type field holds the index of the path's first element, not a kind.
        for (int i = p.type, pas = 0; i >= 1 && pas <= MAXTRA_gen; pas++) {
            elt_trav x;
            if (lect_seque(i, &x) != 0)
                return 6;
            if (x.type == 2 || x.type == 3) {
                double c[9];
                bool trigo;
                // Tool paths are written flat: both heights are cleared before the conversion.
                x.g[5] = x.g[6] = 0.0;
                vers_tam(x, c, &trigo);
                if (trigo)
                    e_sensttam();
                else
                    e_senshtam();
                e_fcatam(c);
                e_typtamreel(5000 + x.type);
                const int code = ajoute_elt_tam(x.type, couche, couleur, last_out);
                if (code != 0)
                    return code;
            }
            // The sign of the link is dropped, so a negative link does not end a path here as it
            // does in the offset walk; a link of 0 does.
            i = std::abs(x.lien);
        }
        // A record of kind 0 follows every path, the last one included, in the same role of
        // separator as in the input.
        const double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        e_fcatam(zero);
        e_typtamreel(0);
        const int code = ajoute_elt_tam(0, couche, couleur, last_out);
        if (code != 0)
            return code;
        rec = p.lien;
    }
    return 0;
}

int poche_tam(double diam, double step, double allowance, int first, int last, int* first_out, int* last_out)
{
    int err = 0;
    init_poche(tolC, &err);
    // The calculation has many early returns; closing the store here frees its records on all of
    // them.
    const int r = calcul_poche_tam(diam, step, allowance, first, last, first_out, last_out);
    ferme_poche();
    return r;
}
