// Surface fitting: cubic cross curves through the sections at every iso line, the Bezier patches
// between them, the patch list written from them and its merging into one spline patch.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds a grid of Bezier patches through section curves cut into pieces at common iso lines. For
// each iso line calcule_tangentes_carreau fits one cross curve through the sections;
// interpolation_courbes then takes two neighbouring cross curves and two neighbouring sections to
// fill one pole net per cell. Two further passes can adjust the weights or the cross tangent
// lengths of such nets. ecrit_poles_carreaux copies the nets into a patch list and, on request,
// passes it to recompose_surface_unique for merging. Nets run row by row along u, rat + 3 doubles
// a pole, coordinates multiplied by the weight that follows them.
double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A weight within tolmC of zero cannot be divided by, so the stored coordinates are then returned
// as they stand, as for w 3.
void cartesien(const double* p, int w, double* x)
{
    const double h = w == 4 && std::fabs(p[3]) > tolmC ? p[3] : 1.0;
    for (int c = 0; c < 3; c++)
        x[c] = p[c] / h;
}

// Normalises v in place. At a length of lim or less it returns false and leaves v unscaled, so a
// caller that ignores the result goes on with the short vector.
bool unitaire(double* v, double lim)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l <= lim)
        return false;
    for (int c = 0; c < 3; c++)
        v[c] /= l;
    return true;
}

// A Cartesian net of n poles as a new array of w doubles a pole (w 3: the weights dropped).
double* net_copie(const double* p, int n, int de, int vers)
{
    auto* r = static_cast<double*>(su_zero((size_t)n * vers * sizeof(double)));
    if (!r)
        return nullptr;
    // Coordinates are copied without dividing by the weight, so dropping the weights keeps the
    // poles in place just where they are 1, which the caller tests first.
    for (int k = 0; k < n; k++)
        for (int c = 0; c < vers; c++)
            r[(size_t)k * vers + c] = c < de ? p[(size_t)k * de + c] : 1.0;
    return r;
}

// Whether the grid stays rational: unit weights drop to 3 doubles a pole (0); otherwise the
// nets are raised to common pole counts and their weights made continuous (1). A weight below
// tolC keeps the grid rational as it is.
int test_nurbs_surf(CARREAU** liscar, int nb_u, int nb_v, int* type)
{
    // unite holds while every weight is 1 within tolC; petit is set by a single weight close to
    // zero, which would make the ratios further down unusable. mu and mv collect the largest pole
    // counts, the common size all nets are raised to.
    bool unite = true, petit = false;
    int mu = 0, mv = 0;
    for (int i = 0; i < nb_u; i++)
        for (int j = 0; j < nb_v; j++) {
            const CARREAU& c = liscar[j][i];
            mu = std::max(mu, c.nbpu);
            mv = std::max(mv, c.nbpv);
            for (int k = 0; k < c.nbpu * c.nbpv; k++) {
                const double w = c.adrpts[(size_t)k * 4 + 3];
                unite = unite && std::fabs(w - 1) <= tolC;
                petit = petit || std::fabs(w) < tolC;
            }
        }
    const int rat = unite ? 0 : 1;
    // The new nets are built beside the old ones and swapped in at the end, so a failed allocation
    // part way leaves every patch as it was.
    std::vector<double*> nets((size_t)nb_u * nb_v, nullptr);
    std::vector<size_t> tailles(nets.size(), 0);
    auto net = [&](int i, int j) -> double*& { return nets[(size_t)j * nb_u + i]; };
    bool ok = true;
    if (unite || !petit)
        for (int i = 0; i < nb_u && ok; i++)
            for (int j = 0; j < nb_v && ok; j++) {
                const CARREAU& c = liscar[j][i];
                const size_t k = (size_t)j * nb_u + i;
                if (unite) {
                    net(i, j) = net_copie(c.adrpts, c.nbpu * c.nbpv, 4, 3);
                    tailles[k] = (size_t)c.nbpu * c.nbpv * 3;
                } else {
                    augmente_degre_carreau_poles(1, c.adrpts, c.nbpu, c.nbpv, mu, mv, &net(i, j));
                    tailles[k] = (size_t)mu * mv * 4;
                }
                ok = net(i, j) != nullptr;
            }
    if (!ok) {
        // Without memory the grid stays as it is, rational.
        for (size_t k = 0; k < nets.size(); k++)
            su_libere(nets[k], tailles[k]);
        return 1;
    }
    if (!unite && !petit) {
        // Scaling all four stored values of a pole changes its weight and leaves its Cartesian
        // position alone.
        auto poids = [&](int i, int j, int a, int b) { return net(i, j)[((size_t)b * mu + a) * 4 + 3]; };
        auto echelle = [&](int i, int j, int a, int b, double f) {
            double* q = net(i, j) + ((size_t)b * mu + a) * 4;
            for (int c = 0; c < 4; c++)
                q[c] *= f;
        };
        // Row 0 of patch j + 1 takes the weights of the last row of patch j, column by column.
        // With 0.8 on one side and 0.5 on the other, f is 1.6 and 0.5 becomes 0.8. j must rise,
        // because patch j has to have its final weights for this pass before it serves as the
        // reference.
        for (int i = 0; i < nb_u; i++)
            for (int j = 0; j + 1 < nb_v; j++)
                for (int a = 0; a < mu; a++) {
                    const double f = poids(i, j, a, mv - 1) / poids(i, j + 1, a, 0);
                    for (int b = 0; b < mv; b++)
                        echelle(i, j + 1, a, b, f);
                }
        // The same along u, row by row. It does not undo the first pass: at a corner the patches
        // on both sides of a v seam already have equal weights, so the seam's two rows get the
        // same factor.
        for (int j = 0; j < nb_v; j++)
            for (int i = 0; i + 1 < nb_u; i++)
                for (int b = 0; b < mv; b++) {
                    const double f = poids(i, j, mu - 1, b) / poids(i + 1, j, 0, b);
                    for (int a = 0; a < mu; a++)
                        echelle(i + 1, j, a, b, f);
                }
    }
    // The type goes from 111 to 110 here, and cas below follows it: 2 for a rational patch, 1 for
    // one without weights.
    if (unite)
        --*type;
    for (int i = 0; i < nb_u; i++)
        for (int j = 0; j < nb_v; j++) {
            CARREAU& c = liscar[j][i];
            c.rat = rat;
            c.cas = *type - 109;
            // No nets were built in this case; the patch keeps its own poles and counts and gets
            // just the flags.
            if (petit && !unite)
                continue;
            // The block is freed with its old size, so this has to come before nbpu and nbpv are
            // replaced.
            su_libere(c.adrpts, (size_t)c.nbpu * c.nbpv * 4);
            c.adrpts = net(i, j);
            if (!unite)
                c.nbpu = mu, c.nbpv = mv;
        }
    return rat;
}

}  // namespace

// For each of the total iso lines, takes one point per section, finds a tangent at each point
// according to cas, and writes the cross curve into tab_pol[j] as compt - 1 segments of four poles
// with four doubles each. A non-zero code from a helper stops the loop, with the earlier lines
// already written.
int calcule_tangentes_carreau(int rat, int cas, double coef, int compt, int total, double** tab_tgt, int* bit_tgt,
                              int** nbe_ent, int***, int*** nbp_ent, double***** tab_ent, int* degre, double** tab_pol)
{
    const int w = rat + 3;
    *degre = 0;
    std::vector<double> pts(3 * (size_t)compt), tgt(3 * (size_t)compt);
    std::vector<int> marque(compt);
    for (int j = 0; j < total; j++) {
        for (int k = 0; k < compt; k++) {
            const int ne = nbe_ent[0][k];
            const bool fin = j >= ne;
            const int e = fin ? ne - 1 : j;
            const double* p = tab_ent[0][k][e][0] + (fin ? (size_t)(nbp_ent[0][k][e] - 1) * w : 0);
            cartesien(p, w, &pts[3 * (size_t)k]);
            // The mark is 0 where a section's point coincides with that of the section before; the
            // tangent and pole helpers are given these marks along with the points.
            marque[k] = k == 0 || dist(&pts[3 * (size_t)k], &pts[3 * (size_t)(k - 1)]) >= tolC;
        }
        double* pol = tab_pol[j];
        // All sections meet in one point on this line, so no direction exists. Every segment
        // collapses onto that point with weight 1, and the helpers are not called.
        if (std::none_of(marque.begin() + 1, marque.end(), [](int m) { return m != 0; })) {
            for (int q = 0; q < (compt - 1) * 4; q++) {
                std::memcpy(pol + 4 * q, &pts[0], 3 * sizeof(double));
                pol[4 * q + 3] = 1.0;
            }
            if (*degre == 0)
                *degre = 2;
            continue;
        }
        // le and ls are 1 while the end tangent is left free and 0 once ve or vs holds an imposed
        // one.
        double ve[3] = {0, 0, 0}, vs[3] = {0, 0, 0};
        int le = 1, ls = 1;
        // Doubles 6 to 8 of a section's array, its third group of three, give the tangent.
        auto rangee2 = [&](int k, double* v) { std::memcpy(v, tab_tgt[k] + 6, 3 * sizeof(double)); };
        int r = 0;
        switch (cas) {
        case 1:
            for (int k = 0; k < compt; k++)
                tgt[3 * k] = 0, tgt[3 * k + 1] = 0, tgt[3 * k + 2] = 1;
            break;
        case 4:
            std::memcpy(tgt.data(), tab_tgt[0], 3 * sizeof(double) * compt);
            break;
        case 5:
        case 6:
            for (int k = 0; k < compt; k++)
                rangee2(k, &tgt[3 * (size_t)k]);
            break;
        default:
            // cas 2 imposes both ends from the end sections' own arrays; 3 imposes both from
            // tab_tgt[0], 7 the start alone and 8 the end alone. Any other value reaching this
            // point leaves both ends free.
            if (cas == 2)
                rangee2(0, ve), rangee2(compt - 1, vs), le = ls = 0;
            if (cas == 3 || cas == 7)
                std::memcpy(ve, tab_tgt[0], sizeof ve), le = 0;
            if (cas == 3 || cas == 8)
                std::memcpy(vs, tab_tgt[0] + 3, sizeof vs), ls = 0;
            r = calcul_vecteurs_tgts(compt, pts.data(), marque.data(), tgt.data(), ve, le, vs, ls);
            break;
        }
        if (cas == 6) {
            // Stretches between imposed sections, both ends imposed.
            int a = 0;
            double debut[3];
            std::memcpy(debut, &tgt[0], sizeof debut);
            // With 5 sections and bit_tgt set at 2 and 4, the stretches solved are 0 to 2 and 2 to
            // 4. Section 0 counts as imposed without its flag being read, and sections after the
            // last flagged one keep the tangents loaded above.
            for (int b = 1; b < compt && !r; b++) {
                if (!bit_tgt[b])
                    continue;
                double fin[3];
                // A copy is needed because the helper receives the same tgt range to write its
                // tangents into.
                std::memcpy(fin, &tgt[3 * (size_t)b], sizeof fin);
                std::vector<int> m(marque.begin() + a, marque.begin() + b + 1);
                // The first point of a stretch has no predecessor within it, so its mark is forced
                // to 1 as for section 0.
                m[0] = 1;
                r = calcul_vecteurs_tgts(b - a + 1, &pts[3 * (size_t)a], m.data(), &tgt[3 * (size_t)a], debut, 0, fin,
                                         0);
                // Read after the call, so the next stretch starts with the tangent this one ended
                // on and the two join in direction.
                std::memcpy(debut, &tgt[3 * (size_t)b], sizeof debut);
                a = b;
            }
        }
        if (r)
            return r;
        int d = 0;
        r = calcul_poles_beziers(compt, pts.data(), marque.data(), tgt.data(), &d, pol, coef);
        if (r)
            return r;
        // One line reporting 4 settles the result at 4 for the whole surface, whatever the order
        // of the lines; otherwise the first value set is kept.
        if (d == 4 || *degre == 0)
            *degre = d == 4 ? 4 : (*degre ? *degre : d);
    }
    return 0;
}

// Widens the box in min and max, which the caller must have initialised. Poles whose weight is
// within tolmC of zero have no finite position and are skipped.
int min_max_poles(int rat, int nbpu, int nbpv, double* pole, double* min, double* max)
{
    const int w = rat + 3;
    for (int k = 0; k < nbpu * nbpv; k++) {
        const double* p = pole + (size_t)k * w;
        if (w == 4 && std::fabs(p[3]) <= tolmC)
            continue;
        double x[3];
        cartesien(p, w, x);
        for (int c = 0; c < 3; c++) {
            min[c] = std::min(min[c], x[c]);
            max[c] = std::max(max[c], x[c]);
        }
    }
    return 0;
}

// Fills one net per cell, at piece 0 of each entry in both directions. It reads nbev + 1 sections
// and, for four-row nets, nbeu + 1 cross curves. Null slots are allocated and existing ones
// reused, so their sizes must match the counts; on an error, what was allocated stays in the
// arrays for the caller to free.
int interpolation_courbes(int rat, double coef, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                          double***** tab_sor, double***** min, double***** max, double***** tab_ent, double** tab_pol)
{
    const int w = rat + 3;
    // Without weights the cross curves stay polynomial: no ratio reaches 2.
    const double ratio = rat ? coef : 2.0;
    for (int i = 0; i < nbeu; i++) {
        for (double***** t : {tab_sor, min, max}) {
            if (!t[i])
                t[i] = static_cast<double****>(su_zero(nbcu[i] * sizeof(double***)));
            if (!t[i])
                return SU_FIT_MEMOIRE;
            if (!t[i][0])
                t[i][0] = static_cast<double***>(su_zero(nbev * sizeof(double**)));
            if (!t[i][0])
                return SU_FIT_MEMOIRE;
        }
        for (int g = 0; g < nbev; g++) {
            for (double***** t : {tab_sor, min, max}) {
                if (!t[i][0][g])
                    t[i][0][g] = static_cast<double**>(su_zero(nbcv[g] * sizeof(double*)));
                if (!t[i][0][g])
                    return SU_FIT_MEMOIRE;
            }
            const int nu = nbpu[i], nv = nbpv[g];
            // Two rows give a net made of the two sections alone; four rows add two inner rows
            // shaped by the cross curves.
            if (nv != 2 && nv != 4)
                return SU_FIT_TRAVERS;
            double** sor = tab_sor[i][0][g];
            double** bmin = min[i][0][g];
            double** bmax = max[i][0][g];
            if (!sor[0])
                sor[0] = static_cast<double*>(su_zero((size_t)nu * nv * w * sizeof(double)));
            if (!bmin[0])
                bmin[0] = static_cast<double*>(su_zero(3 * sizeof(double)));
            if (!bmax[0])
                bmax[0] = static_cast<double*>(su_zero(3 * sizeof(double)));
            if (!sor[0] || !bmin[0] || !bmax[0])
                return SU_FIT_MEMOIRE;
            double* net = sor[0];
            const double* bas = tab_ent[0][g][i][0];
            const double* haut = tab_ent[0][g + 1][i][0];
            // The first and last rows are the section pieces themselves, so the cells on either
            // side of a section share its poles.
            std::memcpy(net, bas, (size_t)nu * w * sizeof(double));
            std::memcpy(net + (size_t)(nv - 1) * nu * w, haut, (size_t)nu * w * sizeof(double));
            if (nv == 4) {
                // Cross tangents at the cell's two iso lines, for the first and the last row.
                const double* cd = tab_pol[i] + 16 * (size_t)g;
                const double* cf = tab_pol[i + 1] + 16 * (size_t)g;
                // Taken between the Cartesian poles: the weighted ones point elsewhere.
                double xd[4][3], xf[4][3], td[2][3], tf[2][3];
                for (int q = 0; q < 4; q++)
                    cartesien(cd + 4 * q, 4, xd[q]), cartesien(cf + 4 * q, 4, xf[q]);
                // Index 0 is the tangent leaving the lower section, index 1 the one arriving at
                // the upper section; td belongs to iso line i and tf to iso line i + 1.
                for (int c = 0; c < 3; c++) {
                    td[0][c] = xd[1][c] - xd[0][c], tf[0][c] = xf[1][c] - xf[0][c];
                    td[1][c] = xd[3][c] - xd[2][c], tf[1][c] = xf[3][c] - xf[2][c];
                }
                // Length accumulated from pole to pole along each section, which places every pole
                // between the two iso lines.
                std::vector<double> lam0(nu), lam1(nu);
                for (int rang = 0; rang < 2; rang++) {
                    std::vector<double>& lam = rang ? lam1 : lam0;
                    const double* row = rang ? haut : bas;
                    double prec[3], x[3];
                    cartesien(row, w, prec);
                    lam[0] = 0;
                    for (int k = 1; k < nu; k++) {
                        cartesien(row + (size_t)k * w, w, x);
                        lam[k] = lam[k - 1] + dist(x, prec);
                        std::memcpy(prec, x, sizeof x);
                    }
                }
                double col[16];
                for (int k = 0; k < nu; k++) {
                    double P[6];
                    cartesien(bas + (size_t)k * w, w, P);
                    cartesien(haut + (size_t)k * w, w, P + 3);
                    const double wa = w == 4 ? bas[(size_t)k * 4 + 3] : 1.0;
                    const double wb = w == 4 ? haut[(size_t)k * 4 + 3] : 1.0;
                    // The sections touch at this pole, so there is no chord to fit. Rows 0 and 1
                    // take the lower pole and rows 2 and 3 the upper one, each with its section's
                    // weight.
                    if (dist(P, P + 3) <= tolC) {
                        for (int q = 0; q < 4; q++) {
                            const double* x = q < 2 ? P : P + 3;
                            const double h = q < 2 ? wa : wb;
                            for (int c = 0; c < 3; c++)
                                col[4 * q + c] = x[c] * h;
                            col[4 * q + 3] = h;
                        }
                    } else {
                        double T[6];
                        for (int rang = 0; rang < 2; rang++) {
                            const std::vector<double>& lam = rang ? lam1 : lam0;
                            const double L = lam[nu - 1];
                            // Poles at accumulated lengths 0, 1 and 4 give f 0, 0.25 and 1. The
                            // end poles thus get exactly the directions of the iso lines' cross
                            // curves, which the neighbouring cell uses too. A section shorter than
                            // tolC has no usable fraction and takes the tangent of iso line i.
                            const double f = L > tolC ? lam[k] / L : 0.0;
                            for (int c = 0; c < 3; c++)
                                T[3 * rang + c] = td[rang][c] + f * (tf[rang][c] - td[rang][c]);
                            unitaire(T + 3 * rang, tolC);
                        }
                        int marques[2] = {1, 1}, d = 0;
                        const int r = calcul_poles_beziers(2, P, marques, T, &d, col, ratio);
                        if (r)
                            return r;
                        // The cross curve reparametrised to end weights 1, then each end takes
                        // the weight of its section's pole: rows 0 and 3 stay the sections.
                        if (col[15] > tolmC && std::fabs(col[15] - 1) > 0) {
                            // Factors rho, rho squared and rho cubed on poles 1 to 3 change the
                            // parameter and not the shape. For an end weight of 8, rho is 0.5 and
                            // the factors are 0.5, 0.25 and 0.125, which brings 8 to 1.
                            const double rho = std::cbrt(1 / col[15]);
                            double f = 1;
                            for (int q = 1; q < 4; q++) {
                                f *= rho;
                                for (int c = 0; c < 4; c++)
                                    col[4 * q + c] *= f;
                            }
                            col[15] = 1;
                        }
                        for (int q = 0; q < 4; q++) {
                            const double h = q < 2 ? wa : wb;
                            for (int c = 0; c < 4; c++)
                                col[4 * q + c] *= h;
                        }
                    }
                    // All four rows are written, including the two copied earlier. Without weights
                    // in the net, the column is divided by its own weight first.
                    for (int q = 0; q < 4; q++) {
                        double* dst = net + ((size_t)q * nu + k) * w;
                        if (w == 4)
                            std::memcpy(dst, col + 4 * q, 4 * sizeof(double));
                        else
                            for (int c = 0; c < 3; c++)
                                dst[c] = col[4 * q + c] / col[4 * q + 3];
                    }
                }
            }
            // An inverted box, so that the first pole counted sets both bounds.
            for (int c = 0; c < 3; c++)
                bmin[0][c] = infiniC, bmax[0][c] = -infiniC;
            min_max_poles(rat, nu, nv, net, bmin[0], bmax[0]);
        }
    }
    return 0;
}

// Merges the list into a single patch. On success the old list is freed and replaced by a list of
// one; on failure *t_liscar still holds the old list, whose patches may already have lost or
// changed their weights.
int recompose_surface_unique(int npl, int rat, int* nb_u, int* nb_v, CARREAU*** t_liscar, double* minsur,
                             double* maxsur, int* type)
{
    CARREAU** liscar = *t_liscar;
    if (rat)
        rat = test_nurbs_surf(liscar, *nb_u, *nb_v, type);
    CARREAU c;
    init_carreau(&c);
    int w = 0;
    // w returns the pole width of the merged net, and the flags below are taken from it rather
    // than from rat.
    const int r = recomp_surf_poles(0, *nb_u, *nb_v, liscar, rat, &c.adrpts, &c.nbpu, &c.nbpv, &c.degu, &c.degv,
                                    &c.adrnou, &c.adrnov, &c.nbnu, &c.nbnv, &w);
    if (r)
        return r;
    CARREAU** un = nullptr;
    if (!alloue_liste_carreau_surface(1, 1, &un)) {
        libere_carreau(c);
        return SU_FIT_MEMOIRE;
    }
    c.rat = w - 3;
    // The merged kinds are 3 without weights and 4 with them, in step with the type raised by 2:
    // 110 becomes 112 and 111 becomes 113.
    c.cas = w;
    c.nplan = npl;
    min_max_liste_pts(w, c.nbpu * c.nbpv, c.adrpts, c.mincar, c.maxcar);
    // The surface box is replaced, not widened, since the merged net has its own poles.
    std::memcpy(minsur, c.mincar, 3 * sizeof(double));
    std::memcpy(maxsur, c.maxcar, 3 * sizeof(double));
    // The list is freed with its old counts, before they are set to 1.
    libere_liste_carreau(liscar, *nb_u, *nb_v);
    *nb_u = *nb_v = 1;
    *type += 2;
    // A plain copy of the record: the pole and knot arrays now belong to the list, so c must not
    // be freed after this.
    un[0][0] = c;
    *t_liscar = un;
    return 0;
}

// Copies the work nets into a new patch list and leaves the sources to the caller. The counts and
// the list are cleared first, so a failed allocation leaves an empty result; minsur and maxsur are
// widened and need starting values from the caller.
int ecrit_poles_carreaux(int npl, int cas, int rat, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                         double***** pos_tabres, double***** min, double***** max, int* nb_u, int* nb_v,
                         CARREAU*** t_liscar, double* minsur, double* maxsur, int* type)
{
    *type = 110 + rat;
    *nb_u = *nb_v = 0;
    *t_liscar = nullptr;
    int su = 0, sv = 0;
    for (int i = 0; i < nbeu; i++)
        su += nbcu[i];
    for (int j = 0; j < nbev; j++)
        sv += nbcv[j];
    CARREAU** l = nullptr;
    if (su < 1 || sv < 1 || !alloue_liste_carreau_surface(su, sv, &l))
        return SU_FIT_MEMOIRE;
    CARREAU modele;
    init_carreau(&modele);
    modele.rat = rat;
    modele.cas = rat + 1;
    modele.nplan = npl;
    // Every cell gets the initial record before any poles are allocated, because the failure path
    // frees the whole list, including cells not reached yet.
    for (int j = 0; j < sv; j++)
        for (int i = 0; i < su; i++)
            l[j][i] = modele;
    const size_t w = (size_t)rat + 3;
    int iu = 0;
    bool ok = true;
    // iu and jv number the pieces across all entries: with nbcu 2 and 1, pieces (0,0), (0,1) and
    // (1,0) go to columns 0, 1 and 2.
    for (int i = 0; i < nbeu && ok; i++)
        for (int a = 0; a < nbcu[i] && ok; a++, iu++) {
            int jv = 0;
            for (int j = 0; j < nbev && ok; j++)
                for (int b = 0; b < nbcv[j] && ok; b++, jv++) {
                    CARREAU& c = l[jv][iu];
                    double* adr = nullptr;
                    if (alloue_adpts_car(nbpu[i], nbpv[j], rat, &adr) != 1 || !adr) {
                        ok = false;
                        break;
                    }
                    std::memcpy(adr, pos_tabres[i][a][j][b], (size_t)nbpu[i] * nbpv[j] * w * sizeof(double));
                    c.adrpts = adr;
                    c.nbpu = nbpu[i], c.nbpv = nbpv[j];
                    std::memcpy(c.mincar, min[i][a][j][b], 3 * sizeof(double));
                    std::memcpy(c.maxcar, max[i][a][j][b], 3 * sizeof(double));
                    for (int k = 0; k < 3; k++) {
                        minsur[k] = std::min(minsur[k], c.mincar[k]);
                        maxsur[k] = std::max(maxsur[k], c.maxcar[k]);
                    }
                }
        }
    if (!ok) {
        libere_liste_carreau(l, su, sv);
        return SU_FIT_MEMOIRE;
    }
    *nb_u = su, *nb_v = sv;
    *t_liscar = l;
    // A single patch has nothing to merge. If merging fails, its code is returned while the
    // unmerged list and its counts stay with the caller.
    if (cas != 0 && su * sv > 1)
        return recompose_surface_unique(npl, rat, nb_u, nb_v, t_liscar, minsur, maxsur, type);
    return 0;
}

// Multiplies rows 1 to 3 of a four-row rational net by factors drawn from the angle between the
// column's end tangents; the poles do not move, only their weights change. Other nets are left
// alone.
int cree_coefhomogene_unitaire(int rat, int nbpu, int nbpv, double* pole)
{
    if (!rat || nbpv != 4)
        return 0;
    const double s = std::sqrt(2.0);
    for (int k = 0; k < nbpu; k++) {
        double* q[4];
        for (int r = 0; r < 4; r++)
            q[r] = pole + ((size_t)r * nbpu + k) * 4;
        double a[3], b[3], x0[3], x1[3], x2[3], x3[3];
        cartesien(q[0], 4, x0), cartesien(q[1], 4, x1), cartesien(q[2], 4, x2), cartesien(q[3], 4, x3);
        for (int c = 0; c < 3; c++)
            a[c] = x1[c] - x0[c], b[c] = x3[c] - x2[c];
        // A column whose first or last two poles coincide has no angle to measure and keeps its
        // weights.
        if (!unitaire(a, tolmC) || !unitaire(b, tolmC))
            continue;
        // The absolute value folds an obtuse angle onto its acute counterpart, so co lies in 0 to
        // 1 and the divisor for f cannot vanish.
        const double co = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
        const double si = std::sqrt(std::max(0.0, 1 - co * co));
        // Parallel tangents give f 0 and factors of 1. At a right angle f is 1, m 0.7071 and h 1,
        // so the factors are 0.8047, 0.8047 and 1. At 45 degrees f is 0.5 and both m and h are
        // 0.8536.
        const double f = ((1 - co) * (s - 1) - si) / ((s - 2) * (1 + s * co));
        const double m = 1 + f * (1 - s) / s, h = 1 + f * s * (1 - s) * (1 - f);
        // The quadratic weights 1, m, h raised to a cubic, whose first weight stays 1 and needs no
        // factor.
        const double e[3] = {(1 + 2 * m) / 3, (2 * m + h) / 3, h};
        for (int r = 1; r < 4; r++)
            for (int c = 0; c < 4; c++)
                q[r][c] *= e[r - 1];
    }
    return 0;
}

// Each boundary between two cells of a column, section g + 1 shared by the nets of gaps g and
// g + 1 (four rows across): the cross tangents on either side, last row minus the one before it
// and second row minus the first, both take the shorter length, each keeping its direction and
// the poles their weights. Every tangent is checked before any pole moves.
int calcul_vecteur_minimum_surface(int rat, int compt, int total, int* nbpu, double***** tab_sor)
{
    const int w = rat + 3;
    // Pass 0 measures and pass 1 moves, so a return of 243 leaves all nets untouched. Each
    // boundary moves its own two rows, so no move alters a length measured at another boundary.
    for (int passe = 0; passe < 2; passe++)
        for (int i = 0; i + 1 < total; i++)
            for (int g = 0; g + 2 < compt; g++) {
                double* a = tab_sor[i][0][g][0];
                double* b = tab_sor[i][0][g + 1][0];
                const int nu = nbpu[i];
                for (int k = 0; k < nu; k++) {
                    double* qa = a + ((size_t)2 * nu + k) * w;
                    double* qp = a + ((size_t)3 * nu + k) * w;
                    double* qb = b + ((size_t)nu + k) * w;
                    // The shared pole is read from the lower net and used for both sides, so row 0
                    // of the upper net must hold the same position.
                    double xa[3], xp[3], xb[3];
                    cartesien(qa, w, xa), cartesien(qp, w, xp), cartesien(qb, w, xb);
                    double ta[3], tb[3];
                    for (int c = 0; c < 3; c++)
                        ta[c] = xp[c] - xa[c], tb[c] = xb[c] - xp[c];
                    const double la = std::sqrt(ta[0] * ta[0] + ta[1] * ta[1] + ta[2] * ta[2]);
                    const double lb = std::sqrt(tb[0] * tb[0] + tb[1] * tb[1] + tb[2] * tb[2]);
                    if (la < tolmC || lb < tolmC)
                        return 243;
                    if (passe == 0)
                        continue;
                    // With lengths 2 and 0.5, l is 0.5: the pole below moves to a quarter of its
                    // distance from the shared pole, and the one above stays where it is.
                    const double l = std::min(la, lb);
                    // The new position is Cartesian, so it is multiplied by the pole's own weight
                    // again before storing; the weight itself is not written.
                    const double ha = w == 4 && std::fabs(qa[3]) > tolmC ? qa[3] : 1.0;
                    const double hb = w == 4 && std::fabs(qb[3]) > tolmC ? qb[3] : 1.0;
                    for (int c = 0; c < 3; c++) {
                        qa[c] = (xp[c] - ta[c] * l / la) * ha;
                        qb[c] = (xp[c] + tb[c] * l / lb) * hb;
                    }
                }
            }
    return 0;
}
