// Swept and section surfaces: the pipe along a path, the surface through a series of sections
// and the Coons patch of three or four boundary curves, computed from curve elements into
// patch lists with their boxes.
#include "zvsu.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

namespace {

constexpr int COONS_COUPURE = 293, COONS_OUVERT = 294;

// The decomposition arrays of one builder, freed on every path.
struct Entrees {
    int rat = 0;
    int cpt[2] = {0, 0};
    int* deb[2] = {nullptr, nullptr};
    int** nbe = nullptr;
    int*** nbc = nullptr;
    int*** nbp = nullptr;
    double***** ent = nullptr;
    double**** lon = nullptr;
    bool adresses = false, lues = false;

    explicit Entrees(int r) : rat(r) {}
    int cree()
    {
        const int r = alloue_adresse_surface(&nbe, &nbc, &nbp, &ent, &lon);
        adresses = r == 0;
        return r;
    }
    int lit(int cas, int unisec, int bitsub, int bspline, double tol, int possrf, int tgtsrf, long npsur,
            double** mat, double** tgt, int nbiso)
    {
        lues = true;
        return alloue_entrees_surface(rat, cas, unisec, bitsub, bspline, tol, possrf, tgtsrf, cpt, deb, 0, 0, npsur, mat,
                                      tgt, nbiso, nbe, nbc, nbp, ent, lon);
    }
    void vide()
    {
        if (lues) desalloue_entrees_surface(rat, cpt, deb, nbe, nbc, nbp, ent, lon);
        lues = false;
    }
    ~Entrees()
    {
        vide();
        if (adresses) desalloue_adresse_surface(nbe, nbc, nbp, ent, lon);
    }
};

// The cross-tangent arrays of a fitting: one of (S - 1) x 16 doubles per iso line.
struct Tangentes {
    std::vector<double*> t;
    size_t n = 0;
    bool alloue(int lignes, int sections)
    {
        n = size_t(sections - 1) * 16;
        t.assign(size_t(lignes), nullptr);
        for (double*& p : t)
            if (!(p = static_cast<double*>(mallocC_vierge(unsigned(n * sizeof(double)))))) return false;
        return true;
    }
    ~Tangentes()
    {
        for (double* p : t)
            if (p) freeC(p, unsigned(n * sizeof(double)));
    }
};

template <class T>
T* zeros(size_t n)
{
    return static_cast<T*>(mallocC_vierge(unsigned(n * sizeof(T))));
}

// Tangents across the sections of direction 0, the work surface between them and its patch
// list (merged into one spline patch with fusion 1).
int ajuste(long plan, Entrees& e, int tmode, double coef, double** vecteurs, int* drapeaux, int fusion, int* nu,
           int* nv, CARREAU*** patches, double* mini, double* maxi, int* type)
{
    const int s = e.cpt[0];
    const int u = e.nbe[0][0];
    if (s < 2 || u < 1) return SU_FIT_ELEMENT;
    Tangentes tg;
    if (!tg.alloue(u + 1, s)) return SU_FIT_MEMOIRE;
    int degre = 0;
    int r = calcule_tangentes_carreau(e.rat, tmode, coef, s, u + 1, vecteurs, drapeaux, e.nbe, e.nbc, e.nbp, e.ent,
                                      &degre, tg.t.data());
    if (r) return r;
    const int nbeu = u, nbev = s - 1;
    int *nbcu = nullptr, *nbcv = nullptr, *nbpu = nullptr, *nbpv = nullptr;
    r = alloue_travail_surface(e.rat, nbeu, nbev, &nbcu, &nbcv, &nbpu, &nbpv);
    if (r) return r;
    for (int i = 0; i < nbeu; i++) nbcu[i] = 1, nbpu[i] = e.nbp[0][0][i];
    for (int j = 0; j < nbev; j++) nbcv[j] = 1, nbpv[j] = degre;
    double***** sor = zeros<double****>(size_t(nbeu));
    double***** mn = zeros<double****>(size_t(nbeu));
    double***** mx = zeros<double****>(size_t(nbeu));
    if (!sor || !mn || !mx) r = SU_FIT_MEMOIRE;
    if (!r)
        r = interpolation_courbes(e.rat, coef, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, e.ent, tg.t.data());
    if (!r)
        r = ecrit_poles_carreaux(int(plan), fusion, e.rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, nu, nv,
                                 patches, mini, maxi, type);
    desalloue_travail_surface(e.rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx);
    return r;
}

// One boundary curve of a Coons patch.
struct Bord {
    double* poles = nullptr;
    double* noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, cas = 0;
};

void libere(Bord& b, int rat)
{
    if (b.poles) freeC(b.poles, unsigned(size_t(b.nbp) * (rat + 3) * sizeof(double)));
    if (b.noeuds) freeC(b.noeuds, unsigned(size_t(b.nbn) * sizeof(double)));
    b = Bord{};
}

// The point of pole k of b (dehomogenised for rational data).
void point_de(const Bord& b, int rat, int k, double* p)
{
    const double* q = b.poles + size_t(k) * (rat + 3);
    const double w = rat && std::fabs(q[3]) > tolC ? q[3] : 1;
    for (int a = 0; a < 3; a++) p[a] = q[a] / w;
}

double ecart(const double* a, const double* b) { return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])); }

// Orders and orients the n boundary curves into a closed loop in sortie; widens the box; 0, 293
// or 294. For n = 3 the fourth curve collapses to the start of curve 0.
int classe_courbes_coons(int rat, int n, Bord* bords, Bord* sortie, double* mini, double* maxi)
{
    double debut[4][3], fin[4][3];
    for (int c = 0; c < n; c++) {
        for (int k = 0; k < bords[c].nbp; k++) {
            double p[3];
            point_de(bords[c], rat, k, p);
            for (int a = 0; a < 3; a++) mini[a] = std::fmin(mini[a], p[a]), maxi[a] = std::fmax(maxi[a], p[a]);
        }
        point_de(bords[c], rat, 0, debut[c]);
        point_de(bords[c], rat, bords[c].nbp - 1, fin[c]);
    }
    int ordre[4] = {0, 0, 0, 0};
    bool inverse[4] = {false, false, false, false}, place[4] = {true, false, false, false};
    bool dispo[4] = {false, true, true, true};
    double libre[3];
    std::memcpy(libre, fin[0], sizeof libre);
    int places = 1, candidat = 1 % n, essais = 0;
    while (places < n) {
        if (essais >= n) return COONS_COUPURE;
        bool pose = false;
        if (dispo[candidat] && !place[candidat]) {
            if (ecart(libre, debut[candidat]) < tolC) {
                std::memcpy(libre, fin[candidat], sizeof libre);
                pose = true;
            } else if (ecart(libre, fin[candidat]) < tolC) {
                std::memcpy(libre, debut[candidat], sizeof libre);
                inverse[candidat] = pose = true;
            } else {
                dispo[candidat] = false;
            }
        }
        if (pose) {
            place[candidat] = true;
            ordre[places++] = candidat;
            for (int c = 0; c < n; c++) dispo[c] = !place[c];
            essais = 0;
        } else {
            essais++;
        }
        candidat = (candidat + 1) % n;
    }
    if (ecart(libre, debut[0]) >= tolC) return COONS_OUVERT;
    for (int p = 0; p < n; p++) {
        sortie[p] = bords[ordre[p]];
        bords[ordre[p]] = Bord{};
        if (inverse[ordre[p]])
            change_sens_courbe(sortie[p].poles, sortie[p].nbp, sortie[p].deg, sortie[p].noeuds, sortie[p].nbn,
                               sortie[p].cas);
    }
    if (n == 3) {
        Bord& d = sortie[3];
        const int w = rat + 3;
        d.nbp = 2, d.deg = 0, d.nbn = 0, d.cas = rat + 1;
        d.poles = static_cast<double*>(mallocC(unsigned(2 * w * sizeof(double))));
        if (!d.poles) return SU_FIT_MEMOIRE;
        std::memcpy(d.poles, sortie[0].poles, w * sizeof(double));
        std::memcpy(d.poles + w, sortie[0].poles, w * sizeof(double));
    }
    return 0;
}

// Each of the n curves of direction 0 joined into one spline, then ordered into a loop.
int homogeneise_courbes(int rat, int n, const Entrees& e, Bord* sortie, double* mini, double* maxi)
{
    Bord bords[4];
    int r = 0;
    for (int c = 0; c < n && !r; c++) {
        std::vector<double*> pieces;
        std::vector<int> nombres, genres;
        for (int u = 0; u < e.nbe[0][c]; u++)
            for (int p = 0; p < e.nbc[0][c][u]; p++) {
                pieces.push_back(e.ent[0][c][u][p]);
                nombres.push_back(e.nbp[0][c][u]);
                genres.push_back(rat + 1);
            }
        if (pieces.empty()) {
            r = SU_FIT_ELEMENT;
            break;
        }
        Bord& b = bords[c];
        r = recomp_courbe(pieces.data(), int(pieces.size()), nombres.data(), genres.data(), rat, &b.poles, &b.nbp,
                          &b.deg, &b.noeuds, &b.nbn, &b.cas);
    }
    if (!r) r = classe_courbes_coons(rat, n, bords, sortie, mini, maxi);
    for (Bord& b : bords) libere(b, rat);
    return r;
}

// The Coons patch of the four ordered boundaries (their arrays joined and freed) in a 1 x 1 list.
int ecrit_carreau_coons(int rat, long plan, Bord* bords, int* nu, int* nv, CARREAU*** patches, double* mini,
                        double* maxi, int* type)
{
    CARREAU c;
    init_carreau(&c);
    c.nplan = int(plan);
    c.rat = rat;
    c.cas = 5;
    int nbp = 0, nbn = 0;
    for (int k = 0; k < 4; k++) {
        c.casi[k] = bords[k].cas, c.nbpi[k] = bords[k].nbp, c.nbni[k] = bords[k].nbn, c.degi[k] = bords[k].deg;
        nbp += bords[k].nbp, nbn += bords[k].nbn;
    }
    const int w = rat + 3;
    if (!alloue_adpts_car(nbp, 1, rat, &c.adrpts)) return SU_FIT_MEMOIRE;
    if (nbn > 0 && !alloue_adnod_car(nbn, &c.adrnou)) {
        desalloue_adpts_car(nbp, 1, rat, c.adrpts);
        return SU_FIT_MEMOIRE;
    }
    double *p = c.adrpts, *k = c.adrnou;
    for (int b = 0; b < 4; b++) {
        std::memcpy(p, bords[b].poles, size_t(bords[b].nbp) * w * sizeof(double));
        p += size_t(bords[b].nbp) * w;
        if (bords[b].nbn) std::memcpy(k, bords[b].noeuds, size_t(bords[b].nbn) * sizeof(double));
        k += bords[b].nbn;
    }
    // The knots are counted by the boundaries' own counts.
    c.nbpu = nbp, c.nbpv = 1, c.nbnu = 0;
    std::memcpy(c.mincar, mini, sizeof c.mincar);
    std::memcpy(c.maxcar, maxi, sizeof c.maxcar);
    if (!alloue_liste_carreau_surface(1, 1, patches)) {
        libere_carreau(c);
        return SU_FIT_MEMOIRE;
    }
    (*patches)[0][0] = c;
    *nu = *nv = 1;
    *type = 114;
    return 0;
}

}  // namespace

int exec_surf_tuyau(int rat, int sous_cas, int bout, int option_chemin, int cercles, double tol_cercle, double coef,
                    int option_reperes, int option9, int option10, long plan, int nb, int* courbes, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    const int nchemin = nb / 2, nsections = nb - nb / 2;
    if (nchemin < 1 || nsections < 1) return SU_FIT_ELEMENT;
    std::vector<int> chemin(courbes, courbes + nchemin), sections(courbes + nchemin, courbes + nb);
    Entrees e(rat);
    int r = e.cree();
    if (r) return r;
    e.deb[0] = sections.data();
    e.deb[1] = chemin.data();
    e.cpt[0] = 0, e.cpt[1] = nchemin;
    r = e.lit(option9 == 1 ? 21 : 20, 0, option_chemin, cercles, tol_cercle, 0, 0, plan, nullptr, nullptr, 0);
    if (r) return r;
    double **mat = nullptr, **tgt = nullptr;
    int* drapeaux = nullptr;
    int nbiso = 0;
    struct Reperes {
        double**& m;
        double**& t;
        int*& b;
        int& n;
        ~Reperes()
        {
            if (m || t || b) desalloue_matrices_frenet(m, t, b, n);
        }
    } reperes{mat, tgt, drapeaux, nbiso};
    r = alloue_matrices_frenet(rat, sous_cas, int(plan), option_reperes, &mat, &tgt, &drapeaux, &nbiso, e.cpt, e.nbe,
                               e.nbc, e.nbp, e.ent, e.lon);
    if (r) return r;
    // The sections in the frames of the path; the path's decomposition stays for the spacing.
    int cpt_sections[2] = {nsections, 0};
    r = alloue_entrees_surface(rat, sous_cas, bout, 0, cercles, tol_cercle, option9, option10, cpt_sections, e.deb, 0,
                               0, plan, mat, tgt, nbiso, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    e.cpt[0] = nsections;
    if (r) return r;
    // Section i stands 100 times the running length of path curve i - 1 further along z.
    const int w = rat + 3;
    for (int i = 1; i < nsections && i - 1 < nchemin; i++) {
        const int g = i - 1;
        const int le = e.nbe[1][g] - 1;
        const double h = 100 * e.lon[1][g][le][e.nbc[1][g][le] - 1];
        for (int k = 0; k < e.nbe[0][i]; k++)
            for (int p = 0; p < e.nbc[0][i][k]; p++)
                for (int q = 0; q < e.nbp[0][i][k]; q++) {
                    double* x = e.ent[0][i][k][p] + size_t(q) * w;
                    x[2] += h * (rat ? x[3] : 1.0);
                }
    }
    if (nsections < 2) return SU_FIT_ELEMENT;
    CARREAU** premier = nullptr;
    int pu = 0, pv = 0, ptype = 0;
    double pmin[3] = {infiniC, infiniC, infiniC}, pmax[3] = {-infiniC, -infiniC, -infiniC};
    r = ajuste(plan, e, 1, coef, tgt, drapeaux, 0, &pu, &pv, &premier, pmin, pmax, &ptype);
    struct Premier {
        CARREAU**& l;
        int &u, &v;
        ~Premier() { libere_liste_carreau(l, u, v); }
    } garde{premier, pu, pv};
    if (r) return r;
    for (int a = 0; a < 3; a++) mini[a] = infiniC, maxi[a] = -infiniC;
    desalloue_entrees_surface(rat, cpt_sections, e.deb, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    // Second pass: the sections rebuilt across the first patches at the path's frames.
    int cpt_iso[2] = {pu, pv};
    int* deb_iso[2] = {reinterpret_cast<int*>(premier), e.deb[1]};
    r = alloue_entrees_isopara(rat, 10, cpt_iso, deb_iso, int(plan), mat, nbiso, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    e.cpt[0] = cpt_iso[0];
    if (r) return r;
    const int tmode = option_reperes == 4 ? 2 : option_reperes == 1 ? 5 : option_reperes ? 6 : 0;
    return ajuste(plan, e, tmode, coef, tgt, drapeaux, 1, nu, nv, patches, mini, maxi, type);
}

int exec_surf_multi(int rat, int mode, int cercles, double tol_cercle, double coef, int option_tangentes,
                    double* vecteurs, int nb_vecteurs, long plan, int nb, int* sections, int tiso1, int tiso2, int* nu,
                    int* nv, CARREAU*** patches, double* mini, double* maxi, int* type)
{
    (void)tiso1, (void)tiso2;
    int tmode = 0;
    if (mode == 10) {
        tmode = option_tangentes == 2 ? 7 : option_tangentes == 3 ? 8 : option_tangentes == 4 ? 3 : 4;
        // A tangent at every section only when one is given for every section; else free ends.
        if (tmode == 4 && (!vecteurs || nb_vecteurs < nb)) tmode = 0;
        if (tmode != 4 && (!vecteurs || nb_vecteurs < (tmode == 7 ? 1 : 2))) tmode = 0;
    }
    std::vector<int> liste(sections, sections + nb);
    Entrees e(rat);
    int r = e.cree();
    if (r) return r;
    e.deb[0] = liste.data();
    e.cpt[0] = nb;
    r = e.lit(1, 0, 0, cercles, tol_cercle, 0, 0, plan, nullptr, nullptr, 0);
    if (r) return r;
    // The tangent step reads the vectors, three doubles each, through one row pointer.
    double* lignes[1] = {vecteurs};
    return ajuste(plan, e, tmode, coef, tmode ? lignes : nullptr, nullptr, 1, nu, nv, patches, mini, maxi, type);
}

int exec_surf_coons(int rat, int variante, int cercles, double tol_cercle, long plan, int* courbes, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type)
{
    const int n = 5 - variante;
    if (n != 3 && n != 4) return SU_FIT_ELEMENT;
    std::vector<int> liste(courbes, courbes + n);
    Entrees e(rat);
    int r = e.cree();
    if (r) return r;
    e.deb[0] = liste.data();
    e.cpt[0] = n;
    r = e.lit(0, 0, 0, cercles, tol_cercle, 0, 0, plan, nullptr, nullptr, 0);
    if (r) return r;
    Bord bords[4];
    r = homogeneise_courbes(rat, n, e, bords, mini, maxi);
    if (!r) r = ecrit_carreau_coons(rat, plan, bords, nu, nv, patches, mini, maxi, type);
    for (Bord& b : bords) libere(b, rat);
    return r;
}
