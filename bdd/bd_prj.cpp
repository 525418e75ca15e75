// Projections: the current pair of frames and the changes of points between work planes.
#include "bd_pla.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "bd_geo.h"
#include "bd_max.h"

// The current frames. MATROT and PTTRA are always derived from the four reference values,
// so that a source point p maps to p x MATROT + PTTRA.
double MATREF1[9];
double PTREF1[3];
double MATREF2[9];
double PTREF2[3];
double MATROT[9];
double PTTRA[3];
double COEF0;
double COEF1;

namespace {

constexpr double DEG_RAD = 0.017453292519943295;

void copie(double* dst, const double* src, int n)
{
    for (int i = 0; i < n; i++) dst[i] = src[i];
}

// r = v x m for one row vector; r must not be v.
inline void vec_mat(const double* v, const double* m, double* r)
{
    r[0] = v[0] * m[0] + v[1] * m[3] + v[2] * m[6];
    r[1] = v[0] * m[1] + v[1] * m[4] + v[2] * m[7];
    r[2] = v[0] * m[2] + v[1] * m[5] + v[2] * m[8];
}

// The frames calcule_repere_3d set for the last few pairs of planes, each kept while no plane
// record of any slot has been written since; the planes' kinds are read again at each use.
// calcule_repere_fen_forcee_3d keeps its frames there too, with the window frame it was given.
struct RepereGarde {
    uint64_t version = 0;  // version_tab_pla() + 1 when filled, 0 when empty
    int slot = 0, maxpla = 0, a = 0, b = 0;
    bool force = false;  // filled by calcule_repere_fen_forcee_3d from f
    double f[12];
    double matref1[9], ptref1[3], matref2[9], ptref2[3], matrot[9], pttra[3], coef0, coef1;
};
constexpr int NB_GARDES = 8;
RepereGarde gardes[NB_GARDES];
int garde_suivante = 0;
// The keeping whose frames the globals hold, or -1 once anything else wrote them.
int garde_courante = -1;

// The last answer of validite_projection_fen_forcee and the keeping of the frames it set, kept
// while the element records, the plane table, the window frame and the planes are the same.
struct DerniereValidite {
    bool plein = false;
    ETAT_TABLE_ELTS elts;
    uint64_t version = 0;
    int slot = 0, maxpla = 0, a = 0, b = 0, garde = -1, code = 0, reponse = 0;
    double f[12];
};
DerniereValidite derniere_validite;

void derive_repere()
{
    garde_courante = -1;
    mat_pro_bdd(MATREF2, MATREF1, MATROT);
    double d[3] = {PTREF1[0] - PTREF2[0], PTREF1[1] - PTREF2[1], PTREF1[2] - PTREF2[2]};
    vec_mat(d, MATREF2, PTTRA);
}

// Source frame from plane b; returns the plane's kind.
int source_repere(int b)
{
    int position = 0, kind = 0;
    caracs_plan_ref(-1, b, &position, &kind, MATREF1, PTREF1, &COEF0, &COEF1);
    return kind;
}

int code_source(int kind)
{
    if (kind == PLA_TYPE_DEVELOPPE) return 20;
    if (kind == PLA_TYPE_FICTIF) return 30;
    return 0;
}

// p x MATROT for n points, plus PTTRA when `translation`.
int change_repere(int n, double* p, bool translation)
{
    for (int i = 0; i < n; i++, p += 3) {
        double t[3];
        vec_mat(p, MATROT, t);
        if (translation) {
            p[0] = t[0] + PTTRA[0];
            p[1] = t[1] + PTTRA[1];
            p[2] = t[2] + PTTRA[2];
        } else {
            copie(p, t, 3);
        }
    }
    return 0;
}

// The inverse change: through MATREF2 inverted, the shift between the origins when
// `translation`, then MATREF1 inverted.
int change_repere_inverse(int n, double* p, bool translation)
{
    if (n <= 0) return 0;
    double inv1[9], inv2[9];
    mat_moins1_bdd(MATREF1, inv1);
    mat_moins1_bdd(MATREF2, inv2);
    for (int i = 0; i < n; i++, p += 3) {
        double t[3];
        vec_mat(p, inv2, t);
        if (translation) {
            t[0] += PTREF2[0] - PTREF1[0];
            t[1] += PTREF2[1] - PTREF1[1];
            t[2] += PTREF2[2] - PTREF1[2];
        }
        vec_mat(t, inv1, p);
    }
    return 0;
}

}  // namespace

double mat_det_bdd(const double m[9])
{
    return m[0] * (m[4] * m[8] - m[7] * m[5]) - m[1] * (m[3] * m[8] - m[6] * m[5]) +
           m[2] * (m[3] * m[7] - m[6] * m[4]);
}

// Transpose over the determinant: the inverse of an orthonormal matrix of either
// handedness; a determinant below 1e-8 (negative ones too) is taken as 1.
int mat_moins1_bdd(const double m[9], double r[9])
{
    double d = mat_det_bdd(m);
    if (d < 1e-8) d = 1.0;
    double t[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) t[3 * i + j] = m[3 * j + i] / d;
    copie(r, t, 9);
    return 0;
}

int mat_coo_bdd(const double m[9], const double v[3], double r[3])
{
    double t[3];
    vec_mat(v, m, t);
    copie(r, t, 3);
    return 0;
}

int mat_pro_bdd(const double a[9], const double b[9], double c[9])
{
    double t[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            t[3 * i + j] = b[3 * i] * a[j] + b[3 * i + 1] * a[3 + j] + b[3 * i + 2] * a[6 + j];
    copie(c, t, 9);
    return 1;
}

int affecte_repere_3d(const double mat1[9], const double pt1[3], const double mat2[9],
                      const double pt2[3])
{
    copie(MATREF1, mat1, 9);
    copie(PTREF1, pt1, 3);
    copie(MATREF2, mat2, 9);
    copie(PTREF2, pt2, 3);
    derive_repere();
    return 0;
}

int affecte_repere_fen_3d(const double mat2[9], const double pt2[3])
{
    copie(MATREF2, mat2, 9);
    copie(PTREF2, pt2, 3);
    derive_repere();
    return 0;
}

int affecte_repere_elt_3d(const double mat1[9], const double pt1[3])
{
    copie(MATREF1, mat1, 9);
    copie(PTREF1, pt1, 3);
    derive_repere();
    return 0;
}

int lecture_repere_3d(double mat1[9], double pt1[3], double mat2[9], double pt2[3])
{
    copie(mat1, MATREF1, 9);
    copie(pt1, PTREF1, 3);
    copie(mat2, MATREF2, 9);
    copie(pt2, PTREF2, 3);
    return 0;
}

int lecture_matrice_3d(double mat[9], double vec[3])
{
    copie(mat, MATROT, 9);
    copie(vec, PTTRA, 3);
    return 0;
}

namespace {

int genre(int q)
{
    int fixe = 0;
    const int e = genre_plan(q, &fixe);
    return e >= 0 ? l_type(e) : fixe;
}

// Codes: +2 / +3 destination developed / fictive, +20 / +30 source developed / fictive,
// counted only between two different planes.
int code_plans(int a, int b)
{
    if (a == b) return 0;
    int c = 0;
    if (a >= 0) {
        const int ka = genre(a);
        if (ka == PLA_TYPE_DEVELOPPE) c += 2;
        if (ka == PLA_TYPE_FICTIF) c += 3;
    }
    return c + code_source(genre(b));
}

// Keeps the frames the globals hold in the next keeping, for planes a and b (and the window
// frame f when they were forced from one), and makes it the current one.
void garde_repere(uint64_t version, int a, int b, const double* f)
{
    const int i = garde_suivante;
    garde_suivante = (i + 1) % NB_GARDES;
    derniere_validite.plein = false;  // its keeping may be this one
    RepereGarde& g = gardes[i];
    g.version = version;
    g.slot = indpiece_bdd;
    g.maxpla = MAXPLA_gen;
    g.a = a;
    g.b = b;
    g.force = f != nullptr;
    if (f)
        std::memcpy(g.f, f, sizeof g.f);
    garde_courante = i;
    std::memcpy(g.matref1, MATREF1, sizeof g.matref1);
    std::memcpy(g.ptref1, PTREF1, sizeof g.ptref1);
    std::memcpy(g.matref2, MATREF2, sizeof g.matref2);
    std::memcpy(g.ptref2, PTREF2, sizeof g.ptref2);
    std::memcpy(g.matrot, MATROT, sizeof g.matrot);
    std::memcpy(g.pttra, PTTRA, sizeof g.pttra);
    g.coef0 = COEF0;
    g.coef1 = COEF1;
}

void reprend_repere(const RepereGarde& g)
{
    std::memcpy(MATREF1, g.matref1, sizeof g.matref1);
    std::memcpy(PTREF1, g.ptref1, sizeof g.ptref1);
    std::memcpy(MATREF2, g.matref2, sizeof g.matref2);
    std::memcpy(PTREF2, g.ptref2, sizeof g.ptref2);
    std::memcpy(MATROT, g.matrot, sizeof g.matrot);
    std::memcpy(PTTRA, g.pttra, sizeof g.pttra);
    COEF0 = g.coef0;
    COEF1 = g.coef1;
}

}  // namespace

// 100 for a negative source (nothing set); a negative destination keeps the destination frame
// already set. Between two planes the frames come from the keepings while the table is as it was.
int calcule_repere_3d(int a, int b)
{
    if (b < 0) return 100;
    if (a < 0) {
        source_repere(b);
        derive_repere();
        return code_plans(a, b);
    }
    const uint64_t version = version_tab_pla() + 1;
    for (int i = 0; i < NB_GARDES; i++) {
        const RepereGarde& g = gardes[i];
        if (g.version != version || g.force || g.slot != indpiece_bdd || g.maxpla != MAXPLA_gen || g.a != a ||
            g.b != b)
            continue;
        if (garde_courante != i) {
            reprend_repere(g);
            garde_courante = i;
        }
        return code_plans(a, b);
    }
    int position = 0, ka = 0;
    double ma[9], oa[3], c0, c1;
    caracs_plan_ref(-1, a, &position, &ka, ma, oa, &c0, &c1);
    mat_moins1_bdd(ma, MATREF2);
    copie(PTREF2, oa, 3);
    source_repere(b);
    derive_repere();
    garde_repere(version, a, b, nullptr);
    return code_plans(a, b);
}

// 0: nothing to change (same plane, or no source plane); 1: apply proj_3d; any other
// value: a developed or fictive plane is involved, and *err is set to 117.
// *err is only ever set, never cleared.
int validite_projection(int a, int b, int* err)
{
    if (b < 0) {
        *err = ERR_PROJECTION_BDD;
        return 0;
    }
    int c = calcule_repere_3d(a, b);
    if (c != 0 && a != b) *err = ERR_PROJECTION_BDD;
    if (a == b) return 0;
    return c != 0 ? c : 1;
}

int calcule_repere_fen_forcee_3d(const double f[12], int a, int b)
{
    if (b < 0) return 100;
    int c = 0;
    if (a >= 0 && a != b) {
        int t = l_type(lire_pos_pla(a));
        if (t == PLA_TYPE_DEVELOPPE) c = 2;
        if (t == PLA_TYPE_FICTIF) c += 3;
    }
    if (a < 0) {
        const int kb = source_repere(b);
        derive_repere();
        return a != b ? c + code_source(kb) : c;
    }
    // The same window frame and planes while the table is as it was: the frames kept.
    const uint64_t version = version_tab_pla() + 1;
    for (int i = 0; i < NB_GARDES; i++) {
        const RepereGarde& g = gardes[i];
        if (g.version != version || !g.force || g.slot != indpiece_bdd || g.maxpla != MAXPLA_gen || g.a != a ||
            g.b != b || std::memcmp(g.f, f, sizeof g.f) != 0)
            continue;
        if (garde_courante != i) {
            reprend_repere(g);
            garde_courante = i;
        }
        return a != b ? c + code_source(genre(b)) : c;
    }
    mat_moins1_bdd(f, MATREF2);
    copie(PTREF2, f + 9, 3);
    const int kb = source_repere(b);
    derive_repere();
    garde_repere(version, a, b, f);
    return a != b ? c + code_source(kb) : c;
}

int test_existence_projection_reelle(const double f[12], int a, int b)
{
    if (a != b) return 1;
    int position = 0, kind = 0;
    double r[12], c0, c1;
    caracs_plan_ref(-1, a, &position, &kind, r, r + 9, &c0, &c1);
    for (int i = 0; i < 12; i++)
        if (std::fabs(r[i] - f[i]) > 1e-4) return 1;
    return 0;
}

int validite_projection_fen_forcee(const double f[12], int a, int b, int* err)
{
    if (b < 0) {
        *err = ERR_PROJECTION_BDD;
        return 0;
    }
    DerniereValidite& m = derniere_validite;
    if (m.plein && m.a == a && m.b == b && m.slot == indpiece_bdd && m.maxpla == MAXPLA_gen &&
        m.version == version_tab_pla() && m.elts == etat_table_elts() && std::memcmp(m.f, f, sizeof m.f) == 0) {
        // Its keeping is not filled again while the answer is kept.
        if (garde_courante != m.garde) {
            reprend_repere(gardes[m.garde]);
            garde_courante = m.garde;
        }
        if (m.code != 0 && a != b) *err = ERR_PROJECTION_BDD;
        return m.reponse;
    }
    int c = calcule_repere_fen_forcee_3d(f, a, b);
    if (c != 0 && a != b) *err = ERR_PROJECTION_BDD;
    const int r = c != 0 ? c : test_existence_projection_reelle(f, a, b);
    m.plein = garde_courante >= 0;
    m.garde = garde_courante;
    m.elts = etat_table_elts();
    m.version = version_tab_pla();
    m.slot = indpiece_bdd, m.maxpla = MAXPLA_gen, m.a = a, m.b = b, m.code = c, m.reponse = r;
    std::memcpy(m.f, f, sizeof m.f);
    return r;
}

int proj_3d(int n, double* p) { return change_repere(n, p, true); }
int invproj_3d(int n, double* p) { return change_repere_inverse(n, p, true); }
int rotproj_3d(int n, double* p) { return change_repere(n, p, false); }
int invrotproj_3d(int n, double* p) { return change_repere_inverse(n, p, false); }

// A translation only, in base axes.
int traproj_3d(int n, double* p)
{
    double d[3] = {PTREF1[0] - PTREF2[0], PTREF1[1] - PTREF2[1], PTREF1[2] - PTREF2[2]};
    for (int i = 0; i < n; i++, p += 3) {
        p[0] += d[0];
        p[1] += d[1];
        p[2] += d[2];
    }
    return 0;
}

int devproj_3d(int n, double* p)
{
    for (int i = 0; i < n; i++, p += 3) {
        double q[3], t[3];
        calcul_point_developpe_conique(COEF0, COEF1, p, q);
        vec_mat(q, MATROT, t);
        p[0] = t[0] + PTTRA[0];
        p[1] = t[1] + PTTRA[1];
        p[2] = t[2] + PTTRA[2];
    }
    return 0;
}

int rotdevproj_3d(int n, double* p)
{
    for (int i = 0; i < n; i++, p += 3) {
        double q[3];
        calcul_point_developpe_conique(COEF0, COEF1, p, q);
        norme_vecteur_bdd(q);
        vec_mat(q, MATROT, p);
    }
    return 0;
}

// The cone's axis is the plane's X axis; its radius runs from r0 at x = 0 to r1 at x = 1.
// p is (axial position, angle in degrees, offset normal to the cone surface).
int calcul_point_developpe_conique(double r0, double r1, const double p[3], double q[3])
{
    double x = p[0];
    double r = r0 + (r1 - r0) * x;
    double theta = p[1] * DEG_RAD;
    double h = p[2];
    double alpha;
    if (r < -1e-8) {
        r = -r;
        h = -h;
        alpha = angle_bdd(1.0, r0 - r1);
    } else {
        alpha = angle_bdd(1.0, r1 - r0);
    }
    double rh = r + h * std::cos(alpha);
    q[0] = x - h * std::sin(alpha);
    q[1] = rh * std::cos(theta);
    q[2] = rh * std::sin(theta);
    return 1;
}

double angle_bdd(double x, double y)
{
    double a = std::atan2(y, x);
    if (a < -1e-8) a += 2.0 * std::numbers::pi;
    return a;
}

int norme_vecteur_bdd(double v[3])
{
    double l2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (l2 < 1e-16) return 0;
    double l = std::sqrt(l2);
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
    return 1;
}
