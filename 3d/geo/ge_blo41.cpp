// Join references: the greatest of three weights, the test of where an edge of one block meets
// the two faces of another, the mitre choice of faces and the master/slave rule by level group.
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_grp.h"

#include <cmath>

namespace {

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norme(const double* a) { return std::sqrt(scal(a, a)); }
void diff(const double* a, const double* b, double* v)
{
    for (int i = 0; i < 3; i++)
        v[i] = a[i] - b[i];
}
void unitaire(double* v)
{
    const double l = norme(v);
    if (l > tolC)
        for (int i = 0; i < 3; i++)
            v[i] /= l;
}
int groupe_niveau(int n) { return (l_ngda(n) - 1) / 32; }

}  // namespace

int maxima_mat_axe_preferentiel(double mat0, double mat1, double mat2)
{
    if (std::fabs(mat0 - mat1) < tolC)
        return -1;
    if (mat0 > mat1) {
        if (std::fabs(mat0 - mat2) < tolC)
            return -1;
        return mat0 > mat2 ? 0 : 2;
    }
    if (std::fabs(mat2 - mat1) < tolC)
        return -1;
    return mat1 > mat2 ? 1 : 2;
}

int test_validite_modif(int prem, double* are0, double* fac1, int* e0, double* tgt, int* face)
{
    const double* E = are0 + (prem ? 0 : 6);
    const double* E0 = E;
    const double* E1 = E + 3;
    double XA[3], XB[3];
    if (!dintp(fac1, fac1 + 3, fac1 + 6, E, XA) || !dintp(fac1 + 12, fac1 + 15, fac1 + 18, E, XB))
        return 0;
    double a0[3], b0[3], a1[3], b1[3], e[3];
    diff(XA, E0, a0), diff(XB, E0, b0), diff(XA, E1, a1), diff(XB, E1, b1), diff(E1, E0, e);
    const double s01 = scal(a0, b0), s23 = scal(a1, b1), s03 = scal(a0, b1), s04 = scal(a0, e);
    for (int i = 0; i < 3; i++)
        tgt[i] = e[i];
    unitaire(tgt);
    if (s01 < -tolC && s23 < -tolC) {
        if (prem)
            return test_validite_modif(0, are0, fac1, e0, tgt, face);
        *face = *e0;
    } else {
        if (s01 > tolC || s23 > tolC) {
            if (s01 < tolC)
                *e0 = 0;
            else if (s23 < tolC)
                *e0 = 1;
            else if (s03 > tolC)
                *e0 = s04 > tolC ? 1 : 0;
        }
        const double* F = *e0 == 0 ? E1 : E0;
        double da[3], db[3];
        diff(XA, F, da), diff(XB, F, db);
        *face = norme(da) < norme(db) ? 0 : 1;
    }
    if (*e0 == 1)
        for (int i = 0; i < 3; i++)
            tgt[i] = -tgt[i];
    return 1;
}

int determine_face_liee_arete(double* are0, int face0, double* tgt, int e0, int* nfa)
{
    const int b = e0 ? 1 : 0;
    double u[3], v[3];
    diff(are0 + 6 + 3 * b, are0 + 3 * b, u);
    diff(are0 + 18 + 3 * b, are0 + 3 * b, v);
    unitaire(u), unitaire(v);
    const double s1 = scal(u, tgt), s2 = scal(v, tgt);
    nfa[0] = face0;
    nfa[2] = 1 - face0;
    double s = s2;
    if (std::fabs(s2) < std::fabs(s1)) {
        nfa[1] = 1 - face0, nfa[3] = face0, s = s1;
    } else {
        nfa[1] = face0, nfa[3] = 1 - face0;
    }
    if (s > 0)
        for (int k = 0; k < 4; k++)
            nfa[k] = 1 - nfa[k];
    return 0;
}

int traite_modificateur_maitre_esclave(int p0, int p1, int* modf)
{
    if ((*modf != 0 && *modf != -2) || l_lien(p0) || l_lien(p1) || l_ngda(p0) == 0 || l_ngda(p1) == 0)
        return 0;
    const int g0 = groupe_niveau(p0), g1 = groupe_niveau(p1);
    if (g0 != g1 && *modf == -2)
        *modf = -1;
    else if (g0 < g1)
        *modf = 1;
    else if (g1 < g0)
        *modf = -1;
    return 1;
}
