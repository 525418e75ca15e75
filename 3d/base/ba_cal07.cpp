// Frames of planes through three points and what is built on them: centroids, coplanarity,
// line-plane and plane-plane intersections, changes of frame, sagitta thinning.
#include "ba_cal.h"

#include <cmath>
#include <initializer_list>

namespace {

// Builds an orthonormal frame on three points and solves plane problems in it, where the distance
// to the plane is simply the third coordinate. Most functions call matrice_plan_3pts_3d first and
// give up when it returns 0, which means coincident or aligned points. Points then go into the
// frame by scalar products with its rows and come back through vers_monde. The chord distance used
// for thinning comes from the same frame, read along its second axis.
void diff(const double* a, const double* b, double* d)  // d = a - b
{
    for (int c = 0; c < 3; c++)
        d[c] = a[c] - b[c];
}

// World point p relative to origin o into the frame (rows = unit axes).
void vers_repere(const double* mat, const double* o, const double* p, double* l)
{
    double d[3];
    diff(p, o, d);
    for (int i = 0; i < 3; i++)
        l[i] = scal_3d(d, mat + 3 * i);
}

// Local point l of the frame back to the world, origin o.
void vers_monde(const double* mat, const double* o, const double* l, double* p)
{
    double w[3];
    mat_coo(mat, l, w);
    for (int c = 0; c < 3; c++)
        p[c] = w[c] + o[c];
}

}  // namespace

// Row 0 runs from p1 to p3 and row 2 is the normal. Note the order: p3, not p2, gives the first
// axis, and callers count on it. On a return of 0 mat may be partly filled.
int matrice_plan_3pts_3d(const double* p1, const double* p2, const double* p3, double* mat)
{
    if (dist_2pts_3d(p1, p3) < tolC || dist_2pts_3d(p1, p2) < tolC)
        return 0;
    vect_norme_3d(p1, p3, mat);
    vect_norme_3d(p1, p2, mat + 3);
    double l = vect_3d(mat, mat + 3, mat + 6);
    // Both rows are unit vectors here, so l is the sine of the angle between them.
    if (l < tolmC)
        return 0;
    for (int c = 0; c < 3; c++)
        mat[6 + c] /= l;
    // Row 1 was only the direction to p2; it is rebuilt square to the other two and still points
    // to p2's side. Two perpendicular unit vectors need no further scaling.
    vect_3d(mat + 6, mat, mat + 3);
    return 1;
}

int matrice_plan_3pts_homothetie_3d(const double* p1, const double* p2, const double* p3,
                                    double coefx, double coefy, double coefz, double* mat)
{
    if (!matrice_plan_3pts_3d(p1, p2, p3, mat))
        return 0;
    double coef[3] = {coefx, coefy, coefz};
    // Each axis is stretched by its own factor, so the rows are no longer unit vectors unless the
    // factors are 1.
    for (int i = 0; i < 3; i++)
        for (int c = 0; c < 3; c++)
            mat[3 * i + c] *= coef[i];
    return 1;
}

int affecte_centre_triangle_3d(const double* pd, const double* pi, const double* pa,
                               double* cen)
{
    double mat[9];
    // The fallback result is pd itself, left in place on each return of 0.
    for (int c = 0; c < 3; c++)
        cen[c] = pd[c];
    if (!matrice_plan_3pts_3d(pd, pi, pa, mat))
        return 0;
    double ld[3] = {0.0, 0.0, 0.0}, li[3], la[3];
    vers_repere(mat, pd, pi, li);
    vers_repere(mat, pd, pa, la);
    // Medians from pd to the middle of pi-pa and from pi to the middle of pd-pa.
    double m1[6] = {ld[0], ld[1], 0.0, (li[0] + la[0]) / 2.0, (li[1] + la[1]) / 2.0, 0.0};
    double m2[6] = {li[0], li[1], 0.0, (ld[0] + la[0]) / 2.0, (ld[1] + la[1]) / 2.0, 0.0};
    double g[3] = {0.0, 0.0, 0.0};
    // The medians are crossed in the plane of the frame. With pd (0,0,0), pi (0,3,0) and pa
    // (3,0,0) they run from (0,0) to (1.5,1.5) and from (0,3) to (1.5,0), and meet at (1,1).
    if (dintd(m1, m2, g) != 0)
        return 0;
    vers_monde(mat, pd, g, cen);
    return 1;
}

// Returns 1 only when pt3 had to be moved; 0 means either that it already lies within tolC of the
// plane or that the first three points give no plane, and pts is then a plain copy. pts may be
// pt3, but not one of the other points, which are read after it is written.
int calcul_coplanearite_4_points(const double* pt0, const double* pt1, const double* pt2,
                                 const double* pt3, double* pts)
{
    double p3[3] = {pt3[0], pt3[1], pt3[2]};
    for (int c = 0; c < 3; c++)
        pts[c] = p3[c];
    double mat[9];
    if (!matrice_plan_3pts_3d(pt0, pt1, pt2, mat))
        return 0;
    double d[3];
    diff(p3, pt0, d);
    double h = scal_3d(d, mat + 6);
    if (std::fabs(h) <= tolC)
        return 0;
    for (int c = 0; c < 3; c++)
        pts[c] = p3[c] - h * mat[6 + c];
    return 1;
}

int test_coplanearite_8_points(const double* pt0, const double* pt1, const double* pt2,
                               const double* pt3, const double* pt4, const double* pt5,
                               const double* pt6, const double* pt7)
{
    double mat[9];
    if (!matrice_plan_3pts_3d(pt0, pt1, pt2, mat))
        return 0;
    for (const double* p : {pt3, pt4, pt5, pt6, pt7}) {
        double d[3];
        diff(p, pt0, d);
        if (std::fabs(scal_3d(d, mat + 6)) > tolC)
            return 0;
    }
    return 1;
}

// pt starts as p1 and stays so when 0 is returned. The frame is built on differences from p1, so
// its origin is the null vector.
int dintp(const double* p1, const double* p2, const double* p3, const double* dro, double* pt)
{
    double o[3] = {p1[0], p1[1], p1[2]};
    for (int c = 0; c < 3; c++)
        pt[c] = o[c];
    double zero[3] = {0.0, 0.0, 0.0}, v2[3], v3[3], mat[9];
    diff(p2, o, v2);
    diff(p3, o, v3);
    if (!matrice_plan_3pts_3d(zero, v2, v3, mat))
        return 0;
    double s[3], e[3];
    vers_repere(mat, o, dro, s);
    vers_repere(mat, o, dro + 3, e);
    if (std::fabs(e[2] - s[2]) < tolC)
        return 0;
    // al is not limited to 0..1, since dro stands for an endless line: heights 4 and 2 at its two
    // points give al = 2, beyond the second one.
    double al = -s[2] / (e[2] - s[2]);
    double l[3] = {s[0] + al * (e[0] - s[0]), s[1] + al * (e[1] - s[1]), 0.0};
    vers_monde(mat, o, l, pt);
    return 1;
}

int pintp_3d(const double* mat1, const double* mat2, const double* o1, const double* o2,
             double* dro)
{
    int ierr = 0;
    double mati2[9];
    mat_moins1(mat2, mati2, &ierr);
    if (ierr != 0)
        return 0;
    double vn[3];
    if (vect_3d(mati2 + 6, mat1 + 6, vn) < tolC)
        return 0;  // parallel planes
    double dir[3];
    mat_coo(mat1, vn, dir);
    double b[3];
    diff(o1, o2, b);
    double A[9] = {mati2[0], mati2[1], mati2[2], mati2[3], mati2[4], mati2[5],
                   mat1[0], mat1[1], mat1[2]};
    double x[3];
    // The solve fails when row 0 of mat1 lies in the plane of the first two rows of A. Row 1 then
    // takes its place.
    if (!resolution_mat_3pts(A, x, b)) {
        for (int c = 0; c < 3; c++)
            A[6 + c] = mat1[3 + c];
        if (!resolution_mat_3pts(A, x, b))
            return 0;
    }
    dro[0] = x[0];
    dro[1] = x[1];
    dro[2] = 0.0;
    for (int c = 0; c < 3; c++)
        dro[3 + c] = dir[c] + dro[c];
    return 1;
}

// x2 and y2 fix a line along the third axis of frame 2, and z1 picks the point on it. Axes are the
// rows of mat1 but the columns of mat2. With parallel axes, pt1 at the origin, pt2 (0,0,5) and z1
// = 8: a = 1, b = 5, so z2 = 3.
int calcul_x1_y1_z2_3d(double x2, double y2, double z1, double* x1, double* y1, double* z2,
                       const double* mat1, const double* pt1, const double* mat2,
                       const double* pt2)
{
    double a = 0.0;
    for (int k = 0; k < 3; k++)
        a += mat2[3 * k + 2] * mat1[6 + k];
    // The line runs parallel to the plane of constant z1, so no single point fits; the outputs
    // stay untouched.
    if (std::fabs(a) < tolC)
        return 0;
    double c[3], b = 0.0;
    for (int k = 0; k < 3; k++) {
        c[k] = mat2[3 * k] * x2 + mat2[3 * k + 1] * y2 + pt2[k] - pt1[k];
        b += c[k] * mat1[6 + k];
    }
    double z = (z1 - b) / a;
    double sx = 0.0, sy = 0.0;
    for (int k = 0; k < 3; k++) {
        double q = c[k] + z * mat2[3 * k + 2];
        sx += q * mat1[k];
        sy += q * mat1[3 + k];
    }
    *z2 = z;
    *x1 = sx;
    *y1 = sy;
    return 1;
}

int calcul_ang_grand_foyer(const double* mat, double* vt)
{
    double t;
    if (std::fabs(mat[5]) > tolmC) {
        t = std::atan(-mat[2] / mat[5]);
    } else if (std::fabs(mat[2]) > tolmC) {
        // Near-zero mat[5]: the same condition cos t mat[2] + sin t mat[5] = 0, written
        // through the cotangent so that it holds here too.
        t = piC / 2.0 + std::atan(mat[5] / mat[2]);
    } else {
        return 0;
    }
    if (t < tolmC)
        t += 2.0 * piC;
    vt[0] = std::cos(t);
    vt[1] = std::sin(t);
    vt[2] = 0.0;
    return 1;
}

// Walks the list with a the last kept point, e the end of the chord being tried and m the one
// point measured against it. bit gets 1 for each kept point; both ends are kept from the start.
int trie_liste_pts_fleche(const double* pts, int nbp, double valfle, int* bit, int* nbelt)
{
    for (int k = 0; k < nbp; k++)
        bit[k] = 0;
    if (nbp > 0) {
        bit[0] = 1;
        bit[nbp - 1] = 1;
    }
    int a = 0, m = 1;
    for (int e = 2; e < nbp; e++) {
        double mat[9];
        const double *Pa = pts + 3 * a, *Pm = pts + 3 * m, *Pe = pts + 3 * e;
        if (!matrice_plan_3pts_3d(Pa, Pm, Pe, mat)) {
            // No frame means aligned or coincident points. They are dropped, except with a null
            // valfle, which asks for every point to be kept.
            if (valfle < tolmC) {
                bit[e - 1] = 1;
                a = e - 1;
            }
            m = e;
            continue;
        }
        double d[3];
        diff(Pm, Pa, d);
        double fleche = std::fabs(scal_3d(d, mat + 3));  // distance of Pm to the chord Pa-Pe
        if (fleche > valfle) {
            // The chord to e strays too far, so the point before e is kept and becomes the new
            // start.
            bit[e - 1] = 1;
            a = e - 1;
            m = e;
        } else {
            // Prepares the middle for the next chord, which ends at e + 1: a = 0 and e = 4 give m
            // = 2 for the chord 0-5.
            m = a + (e - a + 1) / 2;
        }
    }
    int n = 0;
    for (int k = 0; k < nbp; k++)
        n += bit[k];
    *nbelt = n;
    return 1;
}

double dist_3pts_courbe(const double* pt1, const double* pt2, const double* pt3)
{
    double mat[9];
    // Without a frame the answer is 0, which also covers pt1 and pt3 coinciding, wherever pt2 is.
    if (!matrice_plan_3pts_3d(pt1, pt2, pt3, mat))
        return 0.0;
    double d[3];
    diff(pt2, pt1, d);
    return std::fabs(scal_3d(d, mat + 3));
}
