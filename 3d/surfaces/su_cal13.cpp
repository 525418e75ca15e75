// Surface fitting of swept pipes: frames along the guide curves, sections placed on them, and
// the iso-curves of the first fit taken back and carried along the guides.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// a = a / |a| when |a| > lim; false otherwise (a kept).
bool unitaire(double* a, double lim)
{
    const double l = std::sqrt(scal(a, a));
    if (l <= lim)
        return false;
    for (int c = 0; c < 3; c++)
        a[c] /= l;
    return true;
}

void vect(const double* a, const double* b, double* r)
{
    // The locals allow r to be the same array as a or b.
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    r[0] = x, r[1] = y, r[2] = z;
}

// Rows 0 and 1 negated where row 1 turns against the previous frame's.
void oriente(double* m, const double* prec)
{
    // Negating two rows together keeps the handedness of the frame, where negating one would
    // mirror it. Rows within tolmC of perpendicular are left alone.
    if (scal(m + 3, prec + 3) < -tolmC)
        for (int k = 0; k < 6; k++)
            m[k] = -m[k];
}

// The Cartesian point of pole p (w doubles), and the factor to weight it back.
double cartesien(const double* p, int w, double* x)
{
    // The pole (2, 4, 6, 2) gives the point (1, 2, 3) and the factor 2. Without a usable weight
    // the factor is 1, so callers can multiply back in every case.
    const double h = w == 4 && std::fabs(p[3]) > tolmC ? p[3] : 1.0;
    for (int c = 0; c < 3; c++)
        x[c] = p[c] / h;
    return h;
}

// The guide pieces in order (curve, entry, piece).
struct Pieces {
    std::vector<double*> poles;
    std::vector<int> nbp;
    std::vector<char> fin_entree, fin_courbe;
};

// Flattens the guides into one list, with pole pointers that are borrowed from ent and must not be
// freed here. A single guide with entries of 2 and 1 pieces gives fin_entree 0, 1, 1 and
// fin_courbe 0, 0, 1.
Pieces pieces_guides(int cpt, int* nbe, int** nbc, int** nbp, double**** ent)
{
    Pieces g;
    for (int c = 0; c < cpt; c++)
        for (int e = 0; e < nbe[c]; e++)
            for (int p = 0; p < nbc[c][e]; p++) {
                g.poles.push_back(ent[c][e][p]);
                g.nbp.push_back(nbp[c][e]);
                g.fin_entree.push_back(p == nbc[c][e] - 1);
                g.fin_courbe.push_back(p == nbc[c][e] - 1 && e == nbe[c] - 1);
            }
    return g;
}

}  // namespace

int det_matrices_frenet(int rat, int, int, int nbis, int* segetcourbe, int* seg, double* tab_mat, int nbpcol,
                        double* polcol)
{
    double pt[3], d1[3], d2[3], m[9];
    int droit = 0;
    // Iso 0 is taken at the start of its piece and any other iso at the end.
    if (!triedre_frenet(polcol, nbpcol, 0, nullptr, 0, rat + 1, nbis == 0 ? 0.0 : 1.0, pt, d1, d2, m, &droit))
        return SU_FIT_FRENET;
    // A frame block is 12 doubles: nine for the three rows, then three for the origin.
    std::memcpy(tab_mat, m, sizeof m);
    std::memcpy(tab_mat + 9, pt, sizeof pt);
    *seg = droit;
    // The state sums up the isos met so far: 1 all curved, 2 all straight, 3 straight first and
    // then curved, 4 curved first and then straight. States 3 and 4 are final, so straight,
    // curved, straight runs through 2, 3, 3.
    switch (*segetcourbe) {
    case 0:
        *segetcourbe = droit ? 2 : 1;
        break;
    case 2:
        if (!droit)
            *segetcourbe = 3;
        break;
    case 1:
        if (droit)
            *segetcourbe = 4;
        break;
    default:
        break;
    }
    return 0;
}

int alloue_matrices_frenet(int rat, int cas, int npsur, int tgtefor, double*** t_tab_mat, double*** t_tab_tgt,
                           int** t_bit_tgt, int* nbiso, int* cpt, int** nbe_ent, int*** nbc_ent, int*** nbp_ent,
                           double***** tab_ent, double****)
{
    *t_tab_mat = *t_tab_tgt = nullptr;
    *t_bit_tgt = nullptr;
    *nbiso = 0;
    const Pieces g = pieces_guides(cpt[1], nbe_ent[1], nbc_ent[1], nbp_ent[1], tab_ent[1]);
    // There is one iso more than there are pieces: iso 0 starts the first piece and iso i ends
    // piece i - 1.
    const int n = (int)g.poles.size() + 1;
    if (g.poles.empty())
        return SU_FIT_FRENET;
    auto** mat = static_cast<double**>(su_zero(n * sizeof(double*)));
    auto** tgt = static_cast<double**>(su_zero(n * sizeof(double*)));
    auto* bit = static_cast<int*>(su_zero(n * sizeof(int)));
    bool ok = mat && tgt && bit;
    for (int i = 0; ok && i < n; i++) {
        mat[i] = static_cast<double*>(su_zero(12 * sizeof(double)));
        tgt[i] = static_cast<double*>(su_zero(12 * sizeof(double)));
        ok = mat[i] && tgt[i];
    }
    if (!ok) {
        // The tables were zeroed when made, so the release can tell which blocks exist.
        desalloue_matrices_frenet(mat, tgt, bit, n);
        return SU_FIT_MEMOIRE;
    }
    *t_tab_mat = mat, *t_tab_tgt = tgt, *t_bit_tgt = bit, *nbiso = n;
    std::vector<int> seg(n);
    int etat = 0;
    for (int i = 0; i < n; i++) {
        const int p = i == 0 ? 0 : i - 1;
        const int r = det_matrices_frenet(rat, cas, npsur, i, &etat, &seg[i], mat[i], g.nbp[p], g.poles[p]);
        // The tables have already been handed over, so after this return the caller is the one to
        // release them.
        if (r)
            return r;
    }
    // Only a mixture needs repair: with all isos curved, or all straight, each keeps the frame it
    // was given.
    if (etat == 3 || etat == 4) {
        // Straight isos take the frame of the curved iso before them.
        for (int i = n - 1; i >= 0; i--) {
            if (seg[i])
                continue;
            // Copies the nine rotation terms and leaves each iso its own origin. The run stops at
            // the next curved iso, which has a frame of its own.
            for (int k = i + 1; k < n && seg[k]; k++)
                std::memcpy(mat[k], mat[i], 9 * sizeof(double));
        }
        // Straight isos at the start have no curved one before them. If the pieces are straight,
        // straight, curved, isos 0 to 2 are straight, premier is 3, and the frame comes from the
        // start of piece 2.
        int premier = 0;
        while (premier < n && seg[premier])
            premier++;
        if (premier > 0 && premier < n) {
            // The frame at the start of the first curved piece, for the straight isos before it.
            double m[12];
            int e = 0, s = 0;
            const int r = det_matrices_frenet(rat, cas, npsur, 0, &e, &s, m, g.nbp[premier - 1], g.poles[premier - 1]);
            if (r)
                return r;
            for (int k = 0; k < premier; k++)
                std::memcpy(mat[k], m, 9 * sizeof(double));
        }
    }
    // This has to follow the copying above and run upwards, because each frame is compared with
    // its neighbour after that one has been turned.
    for (int i = 1; i < n; i++)
        oriente(mat[i], mat[i - 1]);
    for (int i = 0; i < n; i++) {
        std::memcpy(tgt[i], mat[i], 12 * sizeof(double));
        const int p = i - 1;
        // For one guide with entries of 2 and 1 pieces, the four isos get 1, 1, 1, 1 in mode 1, 1,
        // 0, 0, 1 in mode 3, 1, 0, 0, 0 in mode 4 and 1, 0, 1, 1 otherwise. Testing i == 0 first
        // keeps p = -1 from being used as an index.
        switch (tgtefor) {
        case 1:
            bit[i] = 1;
            break;
        case 3:
            bit[i] = i == 0 || g.fin_courbe[p];
            break;
        case 4:
            bit[i] = i == 0;
            break;
        default:
            bit[i] = i == 0 || g.fin_entree[p];
            break;
        }
    }
    return 0;
}

// Accepts tables that are only partly filled; nbiso must be the count they were made with.
int desalloue_matrices_frenet(double** tab_mat, double** tab_tgt, int* bit_tgt, int nbiso)
{
    for (int i = 0; i < nbiso; i++) {
        if (tab_mat && tab_mat[i])
            freeC(tab_mat[i], 12 * sizeof(double));
        if (tab_tgt && tab_tgt[i])
            freeC(tab_tgt[i], 12 * sizeof(double));
    }
    if (tab_mat)
        freeC(tab_mat, (unsigned)(nbiso * sizeof(double*)));
    if (tab_tgt)
        freeC(tab_tgt, (unsigned)(nbiso * sizeof(double*)));
    if (bit_tgt)
        freeC(bit_tgt, (unsigned)(nbiso * sizeof(int)));
    return 0;
}

// A 3 x 3 frame corrected by mode cas (0 kept, 1 vertical, 2 tangent-led); mato may be tab_mat.
static void matrice_corrigee(int cas, const double* tab_mat, double* mato)
{
    if (mato != tab_mat)
        std::memmove(mato, tab_mat, 9 * sizeof(double));
    double* r0 = mato;
    double* r1 = mato + 3;
    double* r2 = mato + 6;
    if (cas == 1) {
        // Rows 0 and 2 are laid flat and brought back to unit length. A row that is almost
        // vertical has no usable flat direction and stays as it is.
        for (double* r : {r0, r2}) {
            double h[3] = {r[0], r[1], 0};
            if (unitaire(h, tolC))
                std::memcpy(r, h, sizeof h);
        }
        const double z = r1[2] > tolC ? 1.0 : -1.0;
        r1[0] = 0, r1[1] = 0, r1[2] = z;
    } else if (cas == 2) {
        // v differs from row 2 only in z, so their cross product is horizontal. Row 2 is kept, row
        // 0 takes that horizontal direction and row 1 completes the frame. Row 2 = (1, 0, 0) with
        // row 1 = (0, 0, 1) gives row 0 = (0, 1, 0) and row 1 unchanged. When v is parallel to row
        // 2, the frame is left alone.
        double v[3] = {r2[0], r2[1], r1[2]};
        if (!unitaire(v, tolC))
            return;
        double n[3];
        vect(v, r2, n);
        if (!unitaire(n, tolC))
            return;
        std::memcpy(r0, n, sizeof n);
        vect(r2, r0, r1);
    }
}

int su_section_sur_guide(int rat, int cas, int unisec, int possurf, int tgtsurf, int npsur, int ind, double** tab_mat,
                         double** tab_tgt, int prem, int nbri, int nbrip, double* loncol, double lonc, int nbc,
                         int nbp, double** pol)
{
    // With a single section, it sits on the lower iso nbrip; otherwise this call places the
    // section of the upper iso nbri.
    const int nbis = unisec ? nbrip : nbri;
    const int w = rat + 3;
    double mato[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (cas != 3) {
        int err = 0;
        validite_projection(npsur, l_plan(ind), &err);
        double vec[3];
        lecture_matrice_3d(mato, vec);
        // The section plane faces against the guide. Rows 0 and 2 are negated together with the x
        // and z of each pole, so the points stay where they are in space while the frame turns
        // round.
        if (scal(mato + 6, tab_tgt[nbis] + 6) < -tolmC) {
            for (int k : {0, 1, 2, 6, 7, 8})
                mato[k] = -mato[k];
            for (int p = 0; p < nbc; p++)
                for (int i = 0; i < nbp; i++) {
                    pol[p][i * w] = -pol[p][i * w];
                    pol[p][i * w + 2] = -pol[p][i * w + 2];
                }
        }
    }
    // Up to here only the poles may have changed; the frames are touched only when prem is set.
    if (!prem)
        return 0;
    // For cas 3 the frame already in tab_mat stays. The origin, after the ninth term, is kept in
    // either case.
    if (cas != 3)
        std::memcpy(tab_mat[nbis], mato, sizeof mato);
    // The section's turn against the guide frame, R = M T^-1.
    auto rotation = [&](int i, double* R) {
        double inv[9];
        int ierr = 0;
        mat_moins1(tab_tgt[i], inv, &ierr);
        mat_pro(inv, tab_mat[i], R);
    };
    // A single section gives a turn at nbrip only; the same turn is applied at nbri, so that both
    // ends are known before the isos between them are filled.
    if (unisec && nbri > 0) {
        double R[9];
        rotation(nbrip, R);
        mat_pro(tab_tgt[nbri], R, tab_mat[nbri]);
    }
    if (nbri - nbrip > 1) {
        double R1[9], R2[9];
        rotation(nbrip, R1);
        rotation(nbri, R2);
        // loncol starts at iso nbrip + 1, and lonc is the length at nbrip itself. With nbrip = 0,
        // nbri = 3, lonc = 0 and lengths 2, 5, 10, iso 1 gets f = 0.2 and iso 2 gets 0.5. If the
        // total is too short to divide by, the isos are spaced evenly.
        const double tot = loncol[nbri - nbrip - 1] - lonc;
        for (int i = nbrip + 1; i < nbri; i++) {
            const double f = tot > tolC ? (loncol[i - nbrip - 1] - lonc) / tot : (double)(i - nbrip) / (nbri - nbrip);
            double R[9];
            for (int k = 0; k < 9; k++)
                R[k] = (1 - f) * R1[k] + f * R2[k];
            // A linear blend of two rotations has rows shorter than 1, so they are scaled back.
            // Opposite rows cancel at f = 0.5 and leave no direction, which is reported as an
            // error.
            for (int r = 0; r < 3; r++)
                if (!unitaire(R + 3 * r, tolC))
                    return SU_FIT_RANGEE;
            mat_pro(tab_tgt[i], R, tab_mat[i]);
        }
    }
    // The copy for cas 2 has to come before the corrections, since tab_mat is corrected in place
    // and the two frames can have different modes. Frame nbrip is not turned and serves as the
    // reference for those after it.
    for (int i = nbrip; i <= nbri; i++) {
        if (cas == 2)
            std::memcpy(tab_tgt[i], tab_mat[i], 9 * sizeof(double));
        matrice_corrigee(possurf, tab_mat[i], tab_mat[i]);
        matrice_corrigee(tgtsurf, tab_tgt[i], tab_tgt[i]);
        if (i > nbrip) {
            oriente(tab_mat[i], tab_mat[i - 1]);
            oriente(tab_tgt[i], tab_tgt[i - 1]);
        }
    }
    return 0;
}

int det_poles_isopara(int rat, CARREAU** liscar, int, int nb_cu, int, int nbpr, int nbis, double**, double loncol,
                      double lontot, int* nbc, int* nbp, double*** pol, double** lon)
{
    if (lontot < tolC)
        return SU_FIT_LONGUEUR;
    // The iso's position as a fraction of the total length, with iso 0 fixed at 0.
    const double v = nbis == 0 ? 0.0 : loncol / lontot;
    const int w = rat + 3;
    double alt = 0;
    for (int i = 0; i < nb_cu; i++) {
        const CARREAU& c = liscar[nbpr][i];
        if (c.cas != 1 && c.cas != 2)
            return SU_FIT_ISO_CAS;
        double* poles = nullptr;
        double* noeuds = nullptr;
        int np = 0, deg = 0, nn = 0, kind = 0;
        if (isoparam(c, 0, v, 0.0, 1.0, tolC, &poles, &np, &deg, &noeuds, &nn, &kind) != 0 || !poles)
            return SU_FIT_ISO;
        // Only patches of kinds 1 and 2 get this far, and their curves are used from here on
        // without knots.
        su_libere(noeuds, (size_t)nn);
        if (!su_entree_simple(nbc, nbp, pol, lon, i, poles, np, 0.0)) {
            // The entry did not take over the poles, so they are freed here; after a success they
            // belong to pol.
            su_libere(poles, (size_t)np * su_largeur(kind));
            return SU_FIT_MEMOIRE;
        }
        // The length is taken before the loop below overwrites z, while the poles still describe
        // the real curve.
        calcul_longueur_courbe(poles, np, 0, nullptr, 0, kind, 1, 1.0, lon[i]);
        double x[3];
        if (i == 0)
            cartesien(poles, w, x), alt = x[2];
        for (int k = 0; k < np; k++) {
            double* q = poles + (size_t)k * w;
            const double h = cartesien(q, w, x);
            // On the two end isos z becomes the height above the first pole of the first patch. On
            // the others it holds the fraction v, which det_projec_isopara turns into a height.
            const bool bout = std::fabs(v) < tolmC || std::fabs(v - 1) < tolmC;
            q[2] = (bout ? x[2] - alt : v) * h;
        }
    }
    return 0;
}

int det_projec_isopara(int rat, int dernier, int, int nb_cu, int nbde, int nbfi, double** tab_mat, int** nbp,
                       double**** pol)
{
    const int w = rat + 3;
    const int haut = dernier ? nbfi : nbfi - 1;
    // Counting down leaves nbde until last, because the isos above it still read its poles in
    // local coordinates.
    for (int iso = haut; iso >= nbde; iso--)
        for (int e = 0; e < nb_cu; e++)
            for (int k = 0; k < nbp[iso][e]; k++) {
                double* q = pol[iso][e][0] + (size_t)k * w;
                double x[3], a[3], b[3];
                const double h = cartesien(q, w, x);
                cartesien(pol[nbde][e][0] + (size_t)k * w, w, a);
                cartesien(pol[nbfi][e][0] + (size_t)k * w, w, b);
                // Between the ends z is a fraction: with heights 2 at nbde and 6 at nbfi, 0.25
                // gives 0.75 * 2 + 0.25 * 6 = 3. On nbde itself z is already a height.
                if (iso != nbde)
                    x[2] = (1 - x[2]) * a[2] + x[2] * b[2];
                double y[3];
                mat_coo(tab_mat[iso], x, y);
                // The origin is added to the Cartesian point before the weight is put back,
                // otherwise the shift would be divided by the weight.
                for (int c = 0; c < 3; c++)
                    q[c] = (y[c] + tab_mat[iso][9 + c]) * h;
            }
    return 0;
}
