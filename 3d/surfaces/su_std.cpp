// Tabulated cylinders, surfaces of revolution and translated pipes: a profile's poles carried
// along a direction, about an axis or along a path, written into patches without interpolation.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_geo.h"
#include "ge_vec.h"

namespace {

constexpr int NON_SEGMENT = 205, NON_PARALLELES = 306;

// The profile (and path) decomposition of one builder, freed on every path.
struct Lecture {
    int rat;
    int cpt[2] = {0, 0};
    int liste[2] = {0, 0};
    int* deb[2] = {nullptr, nullptr};
    int** nbe = nullptr;
    int*** nbc = nullptr;
    int*** nbp = nullptr;
    double***** ent = nullptr;
    double**** lon = nullptr;
    bool adresses = false, lue = false;
    explicit Lecture(int r) : rat(r) {}
    int lit(int profil, int chemin, int cercles, double tol, long plan)
    {
        int r = alloue_adresse_surface(&nbe, &nbc, &nbp, &ent, &lon);
        if (r) return r;
        adresses = true;
        liste[0] = profil, liste[1] = chemin;
        deb[0] = &liste[0], deb[1] = &liste[1];
        cpt[0] = 1, cpt[1] = chemin >= 0 ? 1 : 0;
        lue = true;
        return alloue_entrees_surface(rat, 0, 0, 0, cercles, tol, 0, 0, cpt, deb, 0, 0, plan, nullptr, nullptr, 0, nbe,
                                      nbc, nbp, ent, lon);
    }
    ~Lecture()
    {
        if (lue) desalloue_entrees_surface(rat, cpt, deb, nbe, nbc, nbp, ent, lon);
        if (adresses) desalloue_adresse_surface(nbe, nbc, nbp, ent, lon);
    }
};

void* zero(size_t octets) { return mallocC_vierge(unsigned(octets)); }

// The work surface: pieces and poles per entry of both directions, one pole array and box per
// pair of pieces, written into the patch list (merged) at the end.
struct Travail {
    int rat, nbeu, nbev;
    int *nbcu = nullptr, *nbcv = nullptr, *nbpu = nullptr, *nbpv = nullptr;
    double***** sor = nullptr;
    double***** mn = nullptr;
    double***** mx = nullptr;
    bool cree = false;
    Travail(int r, int u, int v) : rat(r), nbeu(u), nbev(v) {}
    int alloue() { return (cree = alloue_travail_surface(rat, nbeu, nbev, &nbcu, &nbcv, &nbpu, &nbpv) == 0) ? 0 : SU_FIT_MEMOIRE; }
    // The arrays once the counts are set; false without memory.
    bool tableaux()
    {
        const size_t w = size_t(rat) + 3;
        sor = static_cast<double*****>(zero(size_t(nbeu) * sizeof(double****)));
        mn = static_cast<double*****>(zero(size_t(nbeu) * sizeof(double****)));
        mx = static_cast<double*****>(zero(size_t(nbeu) * sizeof(double****)));
        if (!sor || !mn || !mx) return false;
        for (double***** t : {sor, mn, mx})
            for (int i = 0; i < nbeu; i++) {
                if (!(t[i] = static_cast<double****>(zero(size_t(nbcu[i]) * sizeof(double***))))) return false;
                for (int a = 0; a < nbcu[i]; a++) {
                    if (!(t[i][a] = static_cast<double***>(zero(size_t(nbev) * sizeof(double**))))) return false;
                    for (int j = 0; j < nbev; j++) {
                        if (!(t[i][a][j] = static_cast<double**>(zero(size_t(nbcv[j]) * sizeof(double*))))) return false;
                        for (int b = 0; b < nbcv[j]; b++) {
                            const size_t n = t == sor ? size_t(nbpu[i]) * nbpv[j] * w : 3;
                            if (!(t[i][a][j][b] = static_cast<double*>(zero(n * sizeof(double))))) return false;
                        }
                    }
                }
            }
        return true;
    }
    void boite(int i, int a, int j, int b)
    {
        double* lo = mn[i][a][j][b];
        double* hi = mx[i][a][j][b];
        for (int k = 0; k < 3; k++) lo[k] = infiniC, hi[k] = -infiniC;
        min_max_poles(rat, nbpu[i], nbpv[j], sor[i][a][j][b], lo, hi);
    }
    int ecrit(long plan, int* nu, int* nv, CARREAU*** patches, double* mini, double* maxi, int* type)
    {
        return ecrit_poles_carreaux(int(plan), 1, rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, nu, nv, patches,
                                    mini, maxi, type);
    }
    ~Travail()
    {
        if (cree) desalloue_travail_surface(rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx);
    }
};

double norme(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
void vectoriel(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1], c[1] = a[2] * b[0] - a[0] * b[2], c[2] = a[0] * b[1] - a[1] * b[0];
}
double scalaire(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The k arcs of one profile piece of np poles (4 doubles each) turned about the axis.
int cree_revolution_unitaire(int k, const double* angles, const double* direction, const double* origine,
                             const double* poles, int np, double** arcs)
{
    const double l = norme(direction);
    if (l < tolC) return NON_SEGMENT;
    const double z[3] = {direction[0] / l, direction[1] / l, direction[2] / l};
    const double h = angles[1] / (2.0 * k);
    for (int j = 0; j < np; j++) {
        const double* q = poles + 4 * j;
        const double w = q[3];
        double p[3];
        for (int c = 0; c < 3; c++) p[c] = std::fabs(w) > tolmC ? q[c] / w : q[c];
        const double d[3] = {p[0] - origine[0], p[1] - origine[1], p[2] - origine[2]};
        double r = 0, hauteur = 0, x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
        const double ld = norme(d);
        if (ld > 0) {
            const double u[3] = {d[0] / ld, d[1] / ld, d[2] / ld};
            vectoriel(z, u, x);
            const double lx = norme(x);
            if (lx >= tolC) {
                for (double& c : x) c /= lx;
                vectoriel(x, z, y);
                const double a = scalaire(d, y), b = scalaire(d, x);
                hauteur = scalaire(d, z);
                r = std::sqrt(a * a + b * b);
            }
        }
        const double poids[3] = {w, w * std::cos(h), w};
        for (int m = 0; m < k; m++)
            for (int ligne = 0; ligne < 3; ligne++) {
                double* s = arcs[m] + 4 * (size_t(ligne) * np + j);
                double pt[3];
                if (r < tolC) {
                    std::memcpy(pt, p, sizeof pt);
                } else {
                    const int n = 2 * m + ligne;
                    const double t = angles[0] + n * h;
                    const double rr = n % 2 ? r / std::cos(h) : r;
                    for (int c = 0; c < 3; c++)
                        pt[c] = origine[c] + rr * std::cos(t) * y[c] + rr * std::sin(t) * x[c] + hauteur * z[c];
                }
                for (int c = 0; c < 3; c++) s[c] = pt[c] * poids[ligne];
                s[3] = poids[ligne];
            }
    }
    return 0;
}

void dehomogene(int rat, const double* q, double* p)
{
    const double w = rat && std::fabs(q[3]) > tolmC ? q[3] : 1;
    for (int c = 0; c < 3; c++) p[c] = q[c] / w;
}

// The profile piece moved so that the reference point follows each path pole.
int cree_translation_unitaire(int rat, int reutilise, double* travail, const double* reference, const double* profil,
                              int npr, const double* chemin, int nch, double* sortie)
{
    const int w = rat + 3;
    for (int i = 0; i < npr; i++) {
        const double* q = profil + size_t(i) * w;
        if (!reutilise) {
            double p[3];
            dehomogene(rat, q, p);
            for (int c = 0; c < 3; c++) travail[3 * i + c] = p[c] - reference[c];
        }
        for (int k = 0; k < nch; k++) {
            const double* g = chemin + size_t(k) * w;
            double* s = sortie + size_t(w) * (i + size_t(npr) * k);
            double p[3];
            dehomogene(rat, g, p);
            for (int c = 0; c < 3; c++) s[c] = p[c] + travail[3 * i + c];
            if (rat) {
                s[3] = g[3] * q[3];
                for (int c = 0; c < 3; c++) s[c] *= s[3];
            }
        }
    }
    return 0;
}

}  // namespace

int exec_surf_tabcy(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0a, int m0a, int p1a,
                    int m1a, double* pta, int p0b, int m0b, int p1b, int m1b, double* ptb, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    double axe[3];
    if (p0a < MAXELT_gen)
        if (const int r = calcul_direction(int(plan), p0a, m0a, p1a, m1a, pta, axe)) return r;
    if (p0b < MAXELT_gen)
        if (const int r = calcul_direction(int(plan), p0b, m0b, p1b, m1b, ptb, axe)) return r;
    const double la = norme(pta), lb = norme(ptb);
    if (la > tolC && lb > tolC) {
        const double ua[3] = {pta[0] / la, pta[1] / la, pta[2] / la}, ub[3] = {ptb[0] / lb, ptb[1] / lb, ptb[2] / lb};
        double c[3];
        vectoriel(ua, ub, c);
        if (norme(c) > tolmC) return NON_PARALLELES;
    } else if (la < tolC && lb < tolC) {
        return NON_SEGMENT;
    }
    Lecture l(rat);
    int r = l.lit(elements[0], -1, cercles, tol_cercle, plan);
    if (r) return r;
    const int u = l.nbe[0][0];
    Travail t(rat, u, 1);
    if ((r = t.alloue())) return r;
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i];
    t.nbcv[0] = 1, t.nbpv[0] = 2;
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    const int w = rat + 3;
    for (int i = 0; i < u; i++)
        for (int a = 0; a < t.nbcu[i]; a++) {
            const double* q = l.ent[0][0][i][a];
            double* s = t.sor[i][a][0][0];
            const int np = t.nbpu[i];
            for (int k = 0; k < np; k++) {
                const double* p = q + size_t(k) * w;
                const double poids = rat ? p[3] : 1;
                for (int ligne = 0; ligne < 2; ligne++) {
                    double* o = s + size_t(w) * (k + size_t(np) * ligne);
                    const double* v = ligne ? ptb : pta;
                    for (int c = 0; c < 3; c++) o[c] = p[c] + poids * v[c];
                    if (rat) o[3] = p[3];
                }
            }
            t.boite(i, a, 0, 0);
        }
    return t.ecrit(plan, nu, nv, patches, mini, maxi, type);
}

int exec_surf_revol(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0, int m0, int p1, int m1,
                    double* pt, double* angles, int* nu, int* nv, CARREAU*** patches, double* mini, double* maxi,
                    int* type)
{
    (void)p1, (void)m1;
    double origine[3] = {0, 0, 0};
    if (m0 != 0)
        if (const int r = calcul_vecteur(p0, m0, int(plan), pt, origine)) return r;
    if (scalaire(pt, pt) < tolC * tolC) return NON_SEGMENT;
    // The arcs are rational whatever the profile.
    rat = 1;
    Lecture l(rat);
    int r = l.lit(elements[0], -1, cercles, tol_cercle, plan);
    if (r) return r;
    const double a = angles[1], q = std::acos(-1.0) / 2;
    const int k = a < q + tolmC ? 1 : a < 2 * q + tolmC ? 2 : a < 3 * q + tolmC ? 3 : 4;
    const int u = l.nbe[0][0];
    Travail t(rat, u, 1);
    if ((r = t.alloue())) return r;
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i];
    t.nbcv[0] = k, t.nbpv[0] = 3;
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    for (int i = 0; i < u && !r; i++)
        for (int b = 0; b < t.nbcu[i] && !r; b++) {
            double* arcs[4];
            for (int m = 0; m < k; m++) arcs[m] = t.sor[i][b][0][m];
            r = cree_revolution_unitaire(k, angles, pt, origine, l.ent[0][0][i][b], t.nbpu[i], arcs);
            for (int m = 0; m < k && !r; m++) t.boite(i, b, 0, m);
        }
    if (r) return r;
    return t.ecrit(plan, nu, nv, patches, mini, maxi, type);
}

int exec_surf_tuytr(int rat, int cercles, double tol_cercle, long plan, int* elements, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    Lecture l(rat);
    int r = l.lit(elements[0], elements[1], cercles, tol_cercle, plan);
    if (r) return r;
    const int w = rat + 3;
    double ref[3];
    dehomogene(rat, l.ent[1][0][0][0], ref);
    const int u = l.nbe[0][0], v = l.nbe[1][0];
    Travail t(rat, u, v);
    if ((r = t.alloue())) return r;
    int maxp = 0;
    for (int i = 0; i < u; i++) t.nbcu[i] = l.nbc[0][0][i], t.nbpu[i] = l.nbp[0][0][i], maxp = std::max(maxp, t.nbpu[i]);
    for (int j = 0; j < v; j++) t.nbcv[j] = l.nbc[1][0][j], t.nbpv[j] = l.nbp[1][0][j];
    if (!t.tableaux()) return SU_FIT_MEMOIRE;
    std::vector<double> travail(3 * size_t(maxp));
    (void)w;
    for (int i = 0; i < u; i++)
        for (int a = 0; a < t.nbcu[i]; a++) {
            bool premier = true;
            for (int j = 0; j < v; j++)
                for (int b = 0; b < t.nbcv[j]; b++) {
                    cree_translation_unitaire(rat, premier ? 0 : 1, travail.data(), ref, l.ent[0][0][i][a], t.nbpu[i],
                                              l.ent[1][0][j][b], t.nbpv[j], t.sor[i][a][j][b]);
                    premier = false;
                    t.boite(i, a, j, b);
                }
        }
    return t.ecrit(plan, nu, nv, patches, mini, maxi, type);
}
