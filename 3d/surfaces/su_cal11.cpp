// Crossings of two Bezier curves by halving both and dropping the pairs of pieces whose boxes
// are apart.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"

#include <cmath>
#include <cstring>

namespace {

// Pieces this deep are 2^-32 of their curve, far below the tolmC that tells pairs apart: a pair
// still meeting there is recorded, whatever tol asks.
constexpr int PROFONDEUR_MAX = 32;

// A curve the search can halve: kind 1 or 2, finite poles, weights above tolmC.
bool courbe_valide(int nbp, const double* poles, int kind)
{
    if ((kind != 1 && kind != 2) || nbp < 1 || !poles)
        return false;
    const int w = su_largeur(kind);
    for (int i = 0; i < nbp * w; i++)
        if (!std::isfinite(poles[i]))
            return false;
    // The boxes divide by the weight, and only with positive weights does a curve stay inside the
    // box of its divided poles.
    if (kind == 2)
        for (int i = 0; i < nbp; i++)
            if (poles[i * 4 + 3] < tolmC)
                return false;
    return true;
}

// Appends (t1, t2) unless it repeats the last pair within tolmC in either parameter; false when
// the table is full.
bool note_paire(int* count, double* pairs, double t1, double t2)
{
    if (*count > 0) {
        // Only the last recorded pair is compared, and one matching parameter is enough: after
        // (0.25, 0.5), the pair (0.25, 0.75) is dropped and still counts as success. The test for
        // a full table comes second, so a repeat is accepted even then.
        const double* der = pairs + 2 * (*count - 1);
        if (std::fabs(t1 - der[0]) <= tolmC || std::fabs(t2 - der[1]) <= tolmC)
            return true;
        if (*count >= SU_INT_MAX_PAIRES)
            return false;
    }
    pairs[2 * *count] = t1;
    pairs[2 * *count + 1] = t2;
    ++*count;
    return true;
}

}  // namespace

// Splits by de Casteljau's rule, each half being worked out in its own copy of the poles. The
// results are set only on success and belong to the caller; 1 means unusable arguments and 2 a
// failed allocation.
int divise_courbe(double* poles, int nbp, int kind, double** first_half, double** second_half, double t)
{
    if ((kind != 1 && kind != 2) || nbp < 1)
        return 1;
    const int w = su_largeur(kind);
    const size_t n = (size_t)nbp * w;
    double* a = su_copie(poles, n);
    double* b = su_copie(poles, n);
    if (!a || !b) {
        su_libere(a, n);
        su_libere(b, n);
        return 2;
    }
    const double s = 1.0 - t;
    // Running k downwards keeps a[k - 1] at its value from the previous round. With t = 0.5, poles
    // 0, 0, 4 become 0, 0, 2 and then 0, 0, 1.
    for (int r = 0; r < nbp - 1; r++)
        for (int k = nbp - 1; k > r; k--)
            for (int c = 0; c < w; c++)
                a[k * w + c] = s * a[(k - 1) * w + c] + t * a[k * w + c];
    // Here k runs upwards, because b[k + 1] must still be the old value. The same poles give 0, 2,
    // 4 and then 1, 2, 4, so the halves meet at 1.
    for (int r = 1; r < nbp; r++)
        for (int k = 0; k < nbp - r; k++)
            for (int c = 0; c < w; c++)
                b[k * w + c] = s * b[k * w + c] + t * b[(k + 1) * w + c];
    *first_half = a;
    *second_half = b;
    return 0;
}

int det_boite_englo_courbe(int slot, int nbp, double* poles, int kind, double tol, double* boxes)
{
    // Each slot holds six doubles, the three minima and then the three maxima. They start inverted
    // so that the first pole sets both.
    double* b = boxes + 6 * slot;
    for (int c = 0; c < 3; c++) {
        b[c] = infiniC;
        b[c + 3] = -infiniC;
    }
    const int w = su_largeur(kind);
    for (int i = 0; i < nbp; i++) {
        const double* p = poles + (size_t)i * w;
        for (int c = 0; c < 3; c++) {
            // Poles of four doubles are stored multiplied by their weight and must be divided
            // before they are compared.
            const double x = w == 4 ? p[c] / p[3] : p[c];
            if (x < b[c])
                b[c] = x;
            if (x > b[c + 3])
                b[c + 3] = x;
        }
    }
    // The piece counts as small only when its box is under tol in all three directions.
    return tol > b[3] - b[0] && tol > b[4] - b[1] && tol > b[5] - b[2];
}

int det_inter_boite(int i, int j, double* boxes)
{
    const double* a = boxes + 6 * i;
    const double* b = boxes + 6 * j;
    // Boxes up to tolmC apart still count as meeting, so flat boxes of curves lying in one plane
    // are not lost to rounding.
    for (int c = 0; c < 3; c++)
        if (b[c] > a[c + 3] + tolmC || b[c + 3] < a[c] - tolmC)
            return 0;
    return 1;
}

// Halves both curves and calls itself on the pairs of halves whose boxes meet, until a half is
// small. t1 and t2 are the parameters at which the two pieces start on the original curves.
// Returns 0 when memory or the table of pairs runs out, which ends the whole search.
int c_int_c(int nbp1, double* poles1, int kind1, int nbp2, double* poles2, int kind2, double tol, int* count,
            double* pairs, double t1, double t2, int depth)
{
    // Half the length of the current pieces: 0.5 at depth 1 and 0.25 at depth 2. Taking the second
    // half twice therefore starts at 0.5 + 0.25 = 0.75.
    const double h = std::ldexp(1.0, -depth);
    // Room for four boxes: slots 0 and 1 for the halves of the first curve, 2 and 3 for those of
    // the second.
    double* boxes = static_cast<double*>(mallocC(24 * sizeof(double)));
    if (!boxes)
        return 0;
    double *a[2] = {nullptr, nullptr}, *b[2] = {nullptr, nullptr};
    int fait = 0;
    if (!divise_courbe(poles1, nbp1, kind1, &a[0], &a[1], 0.5) &&
        !divise_courbe(poles2, nbp2, kind2, &b[0], &b[1], 0.5)) {
        // One small half of either curve is enough to stop. The loops still run through all four
        // halves, because the tests below read every box.
        int petit = 0;
        for (int k = 0; k < 2; k++)
            petit |= det_boite_englo_courbe(k, nbp1, a[k], kind1, tol, boxes);
        for (int k = 0; k < 2; k++)
            petit |= det_boite_englo_courbe(2 + k, nbp2, b[k], kind2, tol, boxes);
        fait = 1;
        if (petit || depth >= PROFONDEUR_MAX) {
            // A small piece meets the other curve only where some halves' boxes do.
            bool touche = false;
            for (int i = 0; i < 2 && !touche; i++)
                for (int j = 0; j < 2 && !touche; j++)
                    touche = det_inter_boite(i, 2 + j, boxes);
            // The pair recorded is the start of the two pieces, not a refined crossing point, and
            // it is noted once however many halves meet.
            if (touche && !note_paire(count, pairs, t1, t2))
                fait = 0;
        } else {
            for (int i = 0; i < 2 && fait; i++)
                for (int j = 0; j < 2 && fait; j++)
                    if (det_inter_boite(i, 2 + j, boxes) &&
                        !c_int_c(nbp1, a[i], kind1, nbp2, b[j], kind2, tol, count, pairs, t1 + i * h,
                                 t2 + j * h, depth + 1))
                        fait = 0;
        }
    }
    const size_t n1 = (size_t)nbp1 * su_largeur(kind1), n2 = (size_t)nbp2 * su_largeur(kind2);
    su_libere(a[0], n1);
    su_libere(a[1], n1);
    su_libere(b[0], n2);
    su_libere(b[1], n2);
    freeC(boxes, 24 * sizeof(double));
    return fait;
}

int courbe_int_courbe(int nbp1, double* poles1, int kind1, int nbp2, double* poles2, int kind2, double tol,
                      int* count, double* pairs)
{
    // Writing the test as !(tol > 0) turns away a NaN as well as zero and negative values.
    if (!count || !pairs || *count < 0 || *count > SU_INT_MAX_PAIRES || !(tol > 0) || !std::isfinite(tol) ||
        !courbe_valide(nbp1, poles1, kind1) || !courbe_valide(nbp2, poles2, kind2))
        return SU_INT_ABANDON;
    // The search fills a copy: an abandoned one leaves the caller's table as it was.
    double table[2 * SU_INT_MAX_PAIRES];
    // Pairs already in the table are copied along, so the first new one is checked against the
    // last of them, and only the new ones are written back.
    const int avant = *count;
    int n = avant;
    std::memcpy(table, pairs, 2 * sizeof(double) * avant);
    // Depth starts at 1 because the first step makes pieces of length 2^-1.
    if (!c_int_c(nbp1, poles1, kind1, nbp2, poles2, kind2, tol, &n, table, 0.0, 0.0, 1))
        return SU_INT_ABANDON;
    std::memcpy(pairs + 2 * avant, table + 2 * avant, 2 * sizeof(double) * (n - avant));
    *count = n;
    return 0;
}
