// Join references: the working pairs of a block, the greatest of three weights, the test of where
// an edge of one block meets the two faces of another, the mitre choice of faces, the references
// of a join onto a block or a segment, and the master/slave rules by level group, for single
// blocks and for the layers of linked walls.
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_pts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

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

// Where the line of edge `are` (two points) crosses the plane of f's first three points, with
// dintp's refusals: a plane whose points meet or line up, an edge across it by less than tolC.
// The edge tests only compare where the crossings lie, so no frame is built.
bool croise_plan(const double* f, const double* are, double* x)
{
    double u[3], v[3], n[3], d[3], o[3];
    diff(f + 3, f, u), diff(f + 6, f, v), diff(are + 3, are, d), diff(f, are, o);
    const double uu = scal(u, u), vv = scal(v, v);
    if (uu < tolC * tolC || vv < tolC * tolC)
        return false;
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    const double nn = scal(n, n);
    if (nn < tolmC * tolmC * uu * vv)
        return false;
    const double nd = scal(n, d);
    if (nd * nd < tolC * tolC * nn)
        return false;
    const double t = scal(n, o) / nd;
    for (int i = 0; i < 3; i++)
        x[i] = are[i] + t * d[i];
    return true;
}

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
    if (!croise_plan(fac1, E, XA) || !croise_plan(fac1 + 12, E, XB))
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

// ---- Pairs, references and chains.

namespace {

bool est_bloc(int n)
{
    if (n < 0 || fin_elt(n))
        return false;
    const int t = l_type(n);
    return t >= 200 && t <= 202;
}

bool existe(int n) { return n >= 0 && n < MAXELT_gen && !fin_elt(n); }

// The eight corners of block n expressed in plane npl; false without them.
bool coins_plan(int npl, int n, double* c)
{
    int nb = 0;
    double* p = nullptr;
    if (!est_bloc(n) || !lit_adr_liste_points_matiere_bloc(&nb, &p, n) || nb < 8)
        return false;
    memcpy(c, p, 24 * sizeof(double));
    int err = 0;
    if (validite_projection(npl, l_plan(n), &err))
        proj_3d(8, c);
    return true;
}

// A chain element by its number's absolute value; the element limit for none.
int maillon(int e)
{
    const int a = std::abs(e);
    return a < MAXELT_gen && !fin_elt(a) ? a : MAXELT_gen;
}

int pas_maximum() { return pos_fin_elt_gen + 1; }

// Face set `fac` (pair f of p's root ancestor) widened to the two outermost faces of that pair
// over every layer of p's chain: a block ending flush on the far face of one layer may lie
// across the others, and then the side given by the join's own faces decides its end.
void faces_exterieures_mur(int npl, int p, int f, double* fac)
{
    if (!l_lien(p))
        return;
    double u[3], v[3], ab[3], normale[3];
    diff(fac + 3, fac, u), diff(fac + 6, fac, v), diff(fac + 12, fac, ab);
    normale[0] = u[1] * v[2] - u[2] * v[1];
    normale[1] = u[2] * v[0] - u[0] * v[2];
    normale[2] = u[0] * v[1] - u[1] * v[0];
    if (scal(normale, ab) < 0)
        for (double& c : normale) c = -c;
    for (int b : chaine_blocs_geo(p)) {
        double g[24] = {};
        if (!caracteristiques_face_raccord(npl, trouve_trisaieul_bloc(b), f, g))
            continue;
        double da[3], db[3];
        diff(g, fac, da), diff(g + 12, fac + 12, db);
        if (scal(da, normale) < 0)
            memcpy(fac, g, 12 * sizeof(double));
        if (scal(db, normale) > 0)
            memcpy(fac + 12, g + 12, 12 * sizeof(double));
    }
}

}  // namespace

int determine_tous_modificateur_raccord_bloc(int, int, int, int mod0, int mod1, int* m0, int* e0, int* f1, int* c1)
{
    *m0 = (mod0 / 100) / 2;
    *e0 = (mod0 / 100) % 2;
    *f1 = (mod1 / 100) / 2;
    *c1 = (mod1 / 100) % 2;
    return 1;
}

int caracteristiques_aretes_raccord(int npl, int p0, int m0, double* are0)
{
    double c[24];
    if (!coins_plan(npl, p0, c))
        return 0;
    affectation_aretes_utiles(m0, c, are0);
    return 1;
}

int caracteristiques_face_raccord(int npl, int p0, int f0, double* fac0)
{
    double c[24];
    if (!coins_plan(npl, p0, c))
        return 0;
    affectation_faces_utiles(f0, c, fac0);
    return 1;
}

int determine_face_travail(int cas, int npl, int ind)
{
    const int r = trouve_trisaieul_bloc(ind);
    double c[24];
    if (!coins_plan(npl, r, c))
        return 0;
    int ordre[3] = {0, 1, 2};
    int err = 0;
    if (validite_projection(npl, l_plan(r), &err)) {
        double m[9], t[3];
        lecture_matrice_3d(m, t);
        const int h = maxima_mat_axe_preferentiel(std::fabs(m[2]), std::fabs(m[5]), std::fabs(m[8]) + 10 * tolC);
        static const int ORDRES[4][3] = {{0, 1, -1}, {2, 0, 1}, {1, 2, 0}, {0, 1, 2}};
        memcpy(ordre, ORDRES[h + 1], sizeof ordre);
    }
    if (cas == 2)
        return ordre[2];
    double f0[24], f1[24];
    affectation_faces_utiles(ordre[0], c, f0);
    affectation_faces_utiles(ordre[1], c, f1);
    double u[3], v[3];
    diff(f1 + 3, f1, u);
    diff(f0 + 3, f0, v);
    const double a = norme(u), b = norme(v);
    const bool premier = a * a - b * b < tolC * tolC;
    return (cas == 0) == premier ? ordre[0] : ordre[1];
}

namespace {

// Face of pair `fac` nearer the fixed end of edge 0 of `are` when its end `fin` moves, and the
// edge's direction as the edge test leaves it for that end.
void face_pour_fin(double* are, double* fac, int fin, int* face, double* tgt)
{
    double XA[3], XB[3];
    if (!croise_plan(fac, are, XA) || !croise_plan(fac + 12, are, XB))
        return;
    const double* F = fin == 0 ? are + 3 : are;
    double da[3], db[3];
    diff(XA, F, da), diff(XB, F, db);
    *face = norme(da) < norme(db) ? 0 : 1;
    diff(are + 3, are, tgt);
    unitaire(tgt);
    if (fin == 1)
        for (int i = 0; i < 3; i++)
            tgt[i] = -tgt[i];
}

// The end of `are` that moves, judged against the faces `large`, starting from `fin`.
int fin_contre(double* are, double* large, int fin)
{
    int f = 0;
    double t[3];
    test_validite_modif(1, are, large, &fin, t, &f);
    return fin;
}

// determine_face_modif, the ends of both blocks judged against `fac1l` and `fac0l` when given
// (the other walls as a whole), the faces and directions still those of the reference blocks.
int face_modif(int* m2, int m3, double* are0, double* fac1, int c1, int* e0, double* are1, double* fac0,
               int* e1, int* nfa, int p0, int p1, int* pr, double* fac1l, double* fac0l)
{
    int face = c1, fin = *e0;
    double tgt0[3], tgt1[3] = {0, 0, 0};
    const int t = test_validite_modif(1, are0, fac1, &fin, tgt0, &face);
    if (*m2 != -3 && t == 0)
        return 0;
    if (*m2 == -3) {
        if (t == 1 && fin == *e0 && face == c1) {
            int x = -2;
            if (!traite_modificateur_maitre_esclave(p0, p1, &x) || x == -2)
                *m2 = x;
        } else {
            face = c1;
        }
    } else {
        const int large = fac1l ? fin_contre(are0, fac1l, *e0) : fin;
        if (large != fin)
            face_pour_fin(are0, fac1, fin = large, &face, tgt0);
        *e0 = fin;
    }
    int face1 = 0;
    if (*m2 == 0) {
        const int depart = *e1;
        if (!test_validite_modif(1, are1, fac0, e1, tgt1, &face1))
            return 0;
        const int large = fac0l ? fin_contre(are1, fac0l, depart) : *e1;
        if (large != *e1)
            face_pour_fin(are1, fac0, *e1 = large, &face1, tgt1);
    }
    traite_modificateur_maitre_esclave_lien(p0, p1, face, face1, m2, m3, pr);
    if (*m2 == 0)
        determine_face_liee_arete(are0, face, tgt1, *e0, nfa);
    else
        for (int k = 0; k < 4; k++)
            nfa[k] = *m2 < 0 ? face : 1 - face;
    return 1;
}

}  // namespace

int determine_face_modif(int* m2, int m3, double* are0, double* fac1, int c1, int* e0, double* are1, double* fac0,
                         int, int* e1, int* nfa, int p0, int p1, int* pr)
{
    return face_modif(m2, m3, are0, fac1, c1, e0, are1, fac0, e1, nfa, p0, p1, pr, nullptr, nullptr);
}

namespace {

// The corners of the few blocks of one join in plane npl, each block read once.
class CoinsJoint {
public:
    explicit CoinsJoint(int npl) : npl_(npl) {}
    // Block n's corners, null when it has none.
    const double* de(int n)
    {
        for (int i = 0; i < nb_; i++)
            if (n_[i] == n)
                return ok_[i] ? c_[i] : nullptr;
        const int i = nb_ < TAILLE ? nb_++ : TAILLE - 1;
        n_[i] = n;
        ok_[i] = coins_plan(npl_, n, c_[i]);
        return ok_[i] ? c_[i] : nullptr;
    }
    // As caracteristiques_aretes_raccord and caracteristiques_face_raccord.
    void aretes(int n, int m, double* are)
    {
        if (const double* c = de(n))
            affectation_aretes_utiles(m, c, are);
    }
    void faces(int n, int f, double* fac)
    {
        if (const double* c = de(n))
            affectation_faces_utiles(f, c, fac);
    }

private:
    static constexpr int TAILLE = 5;
    int npl_, nb_ = 0;
    int n_[TAILLE] = {};
    bool ok_[TAILLE] = {};
    double c_[TAILLE][24];
};

}  // namespace

int references_ract_geo(int npl, int p0, int p1, int m0, int f1, int c1, int m1, int f0, int c0, int m3, int* m2,
                        int* e0, int* e1, int* pr, int* nfa, double* are0, double* fac1, double* facr)
{
    const int r0 = trouve_trisaieul_bloc(p0), r1 = trouve_trisaieul_bloc(p1);
    if (!existe(r0) || !existe(r1))
        return 158;
    CoinsJoint coins(npl);
    double are1[24] = {}, fac0[24] = {};
    coins.aretes(p0, m0, are0);
    coins.aretes(p1, m1, are1);
    coins.faces(r0, f0, fac0);
    coins.faces(r1, f1, fac1);
    bool ok = false;
    if (*m2 != 0 || (!l_lien(p0) && !l_lien(p1))) {
        ok = determine_face_modif(m2, m3, are0, fac1, c1, e0, are1, fac0, c0, e1, nfa, p0, p1, pr);
    } else {
        // In an L join of layered walls the ends are judged against the other wall as a whole.
        double fac0l[24], fac1l[24];
        memcpy(fac0l, fac0, sizeof fac0l), memcpy(fac1l, fac1, sizeof fac1l);
        faces_exterieures_mur(npl, p1, f1, fac1l);
        faces_exterieures_mur(npl, p0, f0, fac0l);
        ok = face_modif(m2, m3, are0, fac1, c1, e0, are1, fac0, e1, nfa, p0, p1, pr, fac1l, fac0l);
    }
    if (!ok)
        return 346;
    if (facr)
        coins.faces(*pr, f1, facr);
    return 0;
}

int determine_references_ract(int npl, int p0, int p1, int m0, int f1, int c1, int m1, int f0, int c0, int m3,
                              int* m2, int* e0, int* e1, int* pr, int* nfa)
{
    double are0[24] = {}, fac1[24] = {};
    return references_ract_geo(npl, p0, p1, m0, f1, c1, m1, f0, c0, m3, m2, e0, e1, pr, nfa, are0, fac1, nullptr);
}

int determine_references_ract_seg(int npl, int p0, int p1, int m0, int* e0, int m1, int* nfa)
{
    for (int k = 0; k < 4; k++)
        nfa[k] = 0;
    double are[24] = {}, q[9] = {};
    caracteristiques_aretes_raccord(npl, p0, m0, are);
    if (!carac_1elt(1, npl, p1, m1, q))
        return 346;
    double fac[24];
    for (int k = 0; k < 2; k++) {
        double* f = fac + 12 * k;
        memcpy(f, q, 3 * sizeof(double));
        memcpy(f + 3, q + 3, 3 * sizeof(double));
        memcpy(f + 6, q, 3 * sizeof(double));
        memcpy(f + 9, q + 3, 3 * sizeof(double));
        f[8] += 1;
        f[11] += 1;
    }
    double tgt[3];
    int face = 0;
    return test_validite_modif(0, are, fac, e0, tgt, &face) ? 0 : 346;
}

int trouve_plus_fort_bloc(int blie, int p0, int* pf0, int* n0)
{
    *pf0 = p0;
    if (!l_lien(p0) || (blie && !l_blie(p0)))
        return 0;
    int e = maillon(blie ? pre_lie_blien(p0) : pre_lie(p0));
    if (e == MAXELT_gen)
        return 0;
    *pf0 = e;
    *n0 = groupe_niveau(e);
    // A closed chain comes back to its first element; a damaged one ends after as many steps as
    // the piece has elements.
    const int premier = e;
    for (int pas = 0; pas < pas_maximum(); pas++) {
        e = maillon(l_liesu(e));
        if (e == MAXELT_gen || e == premier || (blie && !l_blie(e)))
            break;
        if (groupe_niveau(e) < *n0)
            *pf0 = e, *n0 = groupe_niveau(e);
    }
    return 0;
}

namespace {

// Whether the blie chain of p runs from the side of its blocks' face 1 towards their face 0, as
// walls are listed; a chain relinked the other way round is walked the other way.
bool chaine_directe(int p)
{
    const int a = maillon(pre_lie_blien(p));
    const int b = a == MAXELT_gen ? MAXELT_gen : maillon(l_liesu(a));
    double c[24], d[24];
    if (b == MAXELT_gen || !l_blie(b) || !coins_plan(l_plan(a), a, c) || !coins_plan(l_plan(a), b, d))
        return true;
    double s = 0;
    for (int i = 0; i < 3; i++) {
        double f0 = 0, f1 = 0, ca = 0, cb = 0;
        for (int k : {3, 2, 6, 7})
            f0 += c[3 * k + i] / 4;
        for (int k : {1, 0, 4, 5})
            f1 += c[3 * k + i] / 4;
        for (int k = 0; k < 8; k++)
            ca += c[3 * k + i] / 8, cb += d[3 * k + i] / 8;
        s += (cb - ca) * (f0 - f1);
    }
    return s >= 0;
}

}  // namespace

int traite_modificateur_maitre_esclave_lien(int p0, int p1, int face0, int face1, int* modf, int mext, int* pr)
{
    *pr = p1;
    auto seul = [](int p) { return !l_lien(p) || maillon(pre_lie_blien(p)) == maillon(der_lie_blien(p)); };
    if (seul(p0) && seul(p1))
        return 0;
    if (*modf != 0) {
        if (*modf == -2 || *modf == -3)
            *modf = -1;
        if (!l_lien(p1))
            return 0;
        *pr = (*modf < 0 && face0 == 0) || (*modf > 0 && face0 == 1) ? maillon(der_lie_blien(p1))
                                                                       : maillon(pre_lie_blien(p1));
        return 1;
    }
    int s0 = p0, s1 = p1, n = 0;
    trouve_plus_fort_bloc(1, p0, &s0, &n);
    trouve_plus_fort_bloc(1, p1, &s1, &n);
    if (s0 == p0) {
        *pr = s1;
    } else {
        // Steps between p0 and its strongest layer, from whichever comes first in the chain
        // (first as the layers are listed, from their face 1 side).
        int e = maillon(pre_lie_blien(p0)), pas = 0, premier = MAXELT_gen, vu = MAXELT_gen;
        bool drapeau = false;
        const bool direct0 = chaine_directe(p0), direct1 = chaine_directe(p1);
        for (int k = 0; k < pas_maximum() && e != MAXELT_gen; k++) {
            if (premier == MAXELT_gen && (e == p0 || e == s0)) {
                vu = e;
                premier = direct0 ? e : e == p0 ? s0 : p0;
                if ((premier == p0 && face1 == 0) || (premier == s0 && face1 != 0)) {
                    face0 = 1 - face0;
                    drapeau = true;
                }
            } else if (premier != MAXELT_gen) {
                pas++;
                if (e == (vu == p0 ? s0 : p0))
                    break;
            }
            const int suivant = maillon(l_liesu(e));
            e = suivant != MAXELT_gen && l_blie(suivant) ? suivant : MAXELT_gen;
        }
        int r = s1;
        bool dehors = false;
        for (int k = 0; k < pas; k++) {
            const int suivant = maillon((face0 != 0) == direct1 ? l_liepr(r) : l_liesu(r));
            if (suivant == MAXELT_gen || !l_blie(suivant)) {
                dehors = true;
                break;
            }
            r = suivant;
        }
        if (dehors) {
            *pr = (face0 == 0) == direct1 ? maillon(der_lie_blien(s1)) : maillon(pre_lie_blien(s1));
            if (drapeau)
                *modf = mext;
        } else {
            *pr = r;
        }
    }
    if (*modf == 0 && groupe_niveau(p0) != groupe_niveau(*pr))
        *modf = groupe_niveau(p0) < groupe_niveau(*pr) ? 1 : -1;
    return 1;
}
