// Swept and section surfaces: the pipe along a path, the surface through a series of sections
// and the Coons patch of three or four boundary curves, computed from curve elements into
// patch lists with their boxes.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_pro.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_pro.h"
#include "ge_tra.h"
#include "ge_vec.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "su_cmd.h"
#include "su_cmd_int.h"
#include "zvco.h"

namespace {

// The errors of classe_courbes_coons: 293 when no remaining curve touches the free end of the
// chain, 294 when the chain does not come back to its start.
constexpr int COONS_COUPURE = 293, COONS_OUVERT = 294;

using Entrees = SuEntrees;

// The cross-tangent arrays of a fitting: one of (S - 1) x 16 doubles per iso line.
struct Tangentes {
    std::vector<double*> t;
    size_t n = 0;
    // Needs at least two sections; three give 2 * 16 = 32 doubles per line. After a failed
    // allocation the remaining entries are still null, so the destructor frees just what was
    // obtained.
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

// Tangents across the sections of direction 0, the work surface between them and its patch
// list (merged into one spline patch with fusion 1).
int ajuste(long plan, Entrees& e, int tmode, double coef, double** vecteurs, int* drapeaux, int fusion, int* nu,
           int* nv, CARREAU*** patches, double* mini, double* maxi, int* type)
{
    // With 3 sections of 4 elements, the surface gets 4 x 2 pieces and 5 iso lines of tangents. A
    // single section has nothing to span to, hence the test.
    const int s = e.cpt[0];
    const int u = e.nbe[0][0];
    if (s < 2 || u < 1) return SU_FIT_ELEMENT;
    Tangentes tg;
    if (!tg.alloue(u + 1, s)) return SU_FIT_MEMOIRE;
    int degre = 0;
    int r = calcule_tangentes_carreau(e.rat, tmode, coef, s, u + 1, vecteurs, drapeaux, e.nbe, e.nbc, e.nbp, e.ent,
                                      &degre, tg.t.data());
    if (r) return r;
    SuTravail t(e.rat, u, s - 1);
    if ((r = t.alloue())) return r;
    // The pole counts come from section 0 alone, so the sections must agree on their cutting and
    // pole counts before this point.
    for (int i = 0; i < t.nbeu; i++) t.nbcu[i] = 1, t.nbpu[i] = e.nbp[0][0][i];
    for (int j = 0; j < t.nbev; j++) t.nbcv[j] = 1, t.nbpv[j] = degre;
    if (!t.racines()) return SU_FIT_MEMOIRE;
    r = interpolation_courbes(e.rat, coef, t.nbeu, t.nbev, t.nbcu, t.nbcv, t.nbpu, t.nbpv, t.sor, t.mn, t.mx, e.ent,
                              tg.t.data());
    if (!r) r = t.ecrit(plan, fusion, nu, nv, patches, mini, maxi, type);
    return r;
}

// One boundary curve of a Coons patch.
struct Bord {
    // A Bord owns its two arrays but has no destructor: libere must be called, and a plain copy
    // must be followed by emptying the source, as classe_courbes_coons does.
    double* poles = nullptr;
    double* noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, cas = 0;
};

void libere(Bord& b, int rat)
{
    // freeC is given the size in bytes, so nbp, nbn and rat must still be those of the allocation.
    // The reset at the end makes a second call do nothing.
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
    // The box is widened by the poles, not by points computed on the curves. The two end points
    // are read in the same pass because the chaining below works on them alone.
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
    // Curve 0 is placed first and never turned round; libre is the free end that the next curve
    // must touch.
    std::memcpy(libre, fin[0], sizeof libre);
    int places = 1, candidat = 1 % n, essais = 0;
    // Take curves 0 from A to B, 1 from C to D, 2 from C to B and 3 from D to A. The free end B
    // skips 1 and takes 2 reversed, C then skips 3 and 0 and takes 1, D takes 3, and the order is
    // 0, 2, 1, 3.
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
            // A new free end makes every unplaced curve a candidate again, including those ruled
            // out before.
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
        // The arrays move to sortie; emptying the source keeps homogeneise_courbes from freeing
        // them a second time.
        bords[ordre[p]] = Bord{};
        if (inverse[ordre[p]])
            change_sens_courbe(sortie[p].poles, sortie[p].nbp, sortie[p].deg, sortie[p].noeuds, sortie[p].nbn,
                               sortie[p].cas);
    }
    if (n == 3) {
        // Both poles equal the first pole of curve 0, in the same kind of data, so the side has
        // zero length and ecrit_carreau_coons can count on four boundaries.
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
    // Runs on success too: the curves handed to sortie are empty by then, so this frees just what
    // an error left behind.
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
    // The four boundaries lie end to end in one pole array and are found again through the counts
    // in nbpi. With 4, 7, 4 and 2 poles, nbp is 17 and the third starts at pole 11.
    for (int k = 0; k < 4; k++) {
        c.casi[k] = bords[k].cas, c.nbpi[k] = bords[k].nbp, c.nbni[k] = bords[k].nbn, c.degi[k] = bords[k].deg;
        nbp += bords[k].nbp, nbn += bords[k].nbn;
    }
    const int w = rat + 3;
    if (!alloue_adpts_car(nbp, 1, rat, &c.adrpts)) return SU_FIT_MEMOIRE;
    // Boundaries without knots allocate none, and adrnou keeps its initial value. On failure the
    // poles are released here because c has not reached the list.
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
    // The list takes over the arrays of c by a plain structure copy; if it cannot be allocated, c
    // still owns them and is released.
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
    // nb 5 gives 2 path curves followed by 3 sections; an odd nb gives the extra one to the
    // sections.
    const int nchemin = nb / 2, nsections = nb - nb / 2;
    if (nchemin < 1 || nsections < 1) return SU_FIT_ELEMENT;
    std::vector<int> chemin(courbes, courbes + nchemin), sections(courbes + nchemin, courbes + nb);
    Entrees e(rat);
    int r = e.cree();
    if (r) return r;
    e.deb[0] = sections.data();
    e.deb[1] = chemin.data();
    // Direction 0 is empty for this read: the sections are loaded below, once the frames along the
    // path exist.
    e.cpt[0] = 0, e.cpt[1] = nchemin;
    r = e.lit(option9 == 1 ? 21 : 20, 0, option_chemin, cercles, tol_cercle, 0, 0, plan, nullptr, nullptr, 0);
    if (r) return r;
    double **mat = nullptr, **tgt = nullptr;
    int* drapeaux = nullptr;
    int nbiso = 0;
    // Bound by reference before the allocation, so it releases whatever the four variables hold at
    // any return that follows.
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
    // Section 0 stays in place. A path curve of length 3 moves the next section by h = 300; in
    // rational data the stored z is multiplied by the weight, so with weight 2 it grows by 600.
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
    // First fit, not merged: its pu x pv patches are the input of the second pass.
    r = ajuste(plan, e, 1, coef, tgt, drapeaux, 0, &pu, &pv, &premier, pmin, pmax, &ptype);
    // The first patches are intermediate data: this guard releases them after the second fit or at
    // an error.
    struct Premier {
        CARREAU**& l;
        int &u, &v;
        ~Premier() { libere_liste_carreau(l, u, v); }
    } garde{premier, pu, pv};
    if (r) return r;
    // The box of the first fit went to pmin and pmax; the caller's box starts empty, for the
    // second fit alone.
    for (int a = 0; a < 3; a++) mini[a] = infiniC, maxi[a] = -infiniC;
    // The entry arrays are released with the counts they were made with, before
    // alloue_entrees_isopara fills the same variables again.
    desalloue_entrees_surface(rat, cpt_sections, e.deb, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    // Second pass: the sections rebuilt across the first patches at the path's frames.
    int cpt_iso[2] = {pu, pv};
    int* deb_iso[2] = {reinterpret_cast<int*>(premier), e.deb[1]};
    r = alloue_entrees_isopara(rat, 10, cpt_iso, deb_iso, int(plan), mat, nbiso, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    e.cpt[0] = cpt_iso[0];
    if (r) return r;
    // Frame option 4 gives tangent mode 2, 1 gives 5, any other non-zero value 6, and 0 leaves
    // mode 0.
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
        // Option 2 gives mode 7, 3 gives 8, 4 gives 3, anything else 4. Mode 7 needs one vector, 8
        // and 3 need two, and 4 needs one per section; too few bring mode 0 back. With three
        // sections and two vectors, mode 4 becomes 0.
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
    // variante 1 means four curves and 2 means three; any other value is refused before courbes is
    // read.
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
    // ecrit_carreau_coons copied the boundaries, so they are released whether it succeeded or not.
    for (Bord& b : bords) libere(b, rat);
    return r;
}

// ---- The ruled-surface command: profiles picked as chains, the record, the executor.

namespace {

// A path of 20 curves takes 21 sections, 41 profiles in all, which fits in the 42 places.
constexpr int MAX_PROFILS = 42, MAX_CHEMIN = 20;
constexpr int HISTOIRE_GAUCHE = 20210;
constexpr double SANS_VECTEUR = 1.0e15;

// In these commands a path of one or more curves comes first, then one section more than there are
// path curves. In the next group one path curve is followed by one section.
bool chemin_puis_sections(int code) { return code >= 20231 && code <= 20233; }
bool chemin_et_section(int code) { return code >= 20241 && code <= 20249; }

struct Vecteur {
    int genre = 0, ref = -1, mode = 0;
    double v[3] = {SANS_VECTEUR, SANS_VECTEUR, SANS_VECTEUR};
};

struct Gauche {
    Gauche(int c, int e) : code(c), element(e) {}
    int code, element;
    // etape is 1 for picking a profile, 2 for the question, 3 and 4 for the two vectors, 99 for
    // the plane and 0 for done. While ouvert is 1 the path is still growing; closing it fixes
    // chemin, the number of path curves.
    int etape = 1;
    // What a step changed, given back when the user steps back to it.
    struct Pas {
        int etape, n, chemin, ouvert;
    };
    std::vector<Pas> pile;
    int n = 0, chemin = 0, ouvert = 1;
    int deb[MAX_PROFILS], invdeb[MAX_PROFILS], fin[MAX_PROFILS], invfin[MAX_PROFILS], neuf[MAX_PROFILS] = {};
    int fen = 0, plan = -1;
    Vecteur vec[2];

    // avant must be taken with ici() before the step changes n, chemin or ouvert, otherwise recule
    // would restore the changed values.
    void suivante(int prochaine, const Pas& avant)
    {
        pile.push_back(avant);
        etape = prochaine;
    }
    Pas ici() const { return {etape, n, chemin, ouvert}; }
    // Back one step; the profiles it forgets are released.
    void recule()
    {
        if (pile.empty()) return;
        const Pas p = pile.back();
        pile.pop_back();
        // Going from 3 profiles back to 2 releases entry 2 alone; it has to happen before n is
        // lowered.
        if (p.n < n) su_libere_profils(fen, deb + p.n, neuf + p.n, n - p.n);
        etape = p.etape, n = p.n, chemin = p.chemin, ouvert = p.ouvert;
    }
};

int invite_profil(const Gauche& g)
{
    if (g.code == 20238 || g.code == 20239) {
        if (g.n == 0) return 45;
        if (g.n == 1) return 75;
        if (g.n == 2 && g.code == 20238) return 77;
        return 47;
    }
    if (chemin_puis_sections(g.code) || (g.code >= 20241 && g.code <= 20243)) return g.ouvert ? 30 : 32;
    return 34;
}

// Whether the profile starting at debut may not be taken again at this point.
bool repetition_refusee(const Gauche& g, int debut)
{
    // Codes 20232 and 20242 accept any repetition. For 20231 and 20233 the last section is free to
    // repeat: with 2 path curves and 2 sections taken, the third section is not compared.
    if (g.code == 20232 || g.code == 20242) return false;
    if ((g.code == 20231 || g.code == 20233) && !g.ouvert && g.n - g.chemin == g.chemin) return false;
    for (int i = 0; i < g.n; i++)
        if (g.deb[i] == debut) return true;
    return false;
}

int etape_profil(Gauche& g)
{
    const Gauche::Pas avant = g.ici();
    int debut = -1, invdeb = 0, fin = -1, invfin = 0, f1 = 0, neuf = 0;
    const int r = su_lit_profil(g.code, invite_profil(g), &debut, &invdeb, &fin, &invfin, &f1, &neuf);
    if (r == RETOUR) {
        g.recule();
        return 0;
    }
    // The loop in surf_gauches_moni stops on a non-zero status, so a plain 0 must become ANNULE;
    // it is turned back into 0 there.
    if (r == 0) return ANNULE;
    if (r != g.code) return r;
    if (f1 > 0 && g.fen == 0) g.fen = f1;
    if (!teste_tgce_profil(debut)) {
        // The command starts again: nothing picked stays taken.
        su_libere_profils(g.fen, &debut, &neuf, 1);
        su_libere_profils(g.fen, g.deb, g.neuf, g.n);
        dispe(SU_MSG_NON_TANGENT, 4, 1);
        return -1;
    }
    // Refused without a change of step, so the same profile is asked for again.
    if (repetition_refusee(g, debut)) {
        dispe(12, 4, 0);
        return 0;
    }
    g.deb[g.n] = debut, g.invdeb[g.n] = invdeb, g.fin[g.n] = fin, g.invfin[g.n] = invfin, g.neuf[g.n] = neuf;
    g.n++;
    if (chemin_puis_sections(g.code)) {
        if (g.ouvert) {
            if (g.n >= MAX_CHEMIN) {
                dispe(10, 4, 1);
                g.ouvert = 0, g.chemin = g.n;
                g.suivante(1, avant);
            } else {
                g.suivante(2, avant);
            }
        } else {
            // Two path curves need three sections: the third makes n - chemin = 3, more than 2,
            // and leads to the plane step.
            g.suivante(g.n - g.chemin > g.chemin ? 99 : 1, avant);
        }
    } else if (chemin_et_section(g.code)) {
        if (g.n == 1) g.ouvert = 0, g.chemin = 1;
        g.suivante(g.n >= 2 ? 99 : 1, avant);
    } else if (g.code == 20238 || g.code == 20239) {
        g.suivante(g.n >= (g.code == 20238 ? 4 : 3) ? 99 : 1, avant);
    } else if (g.n < 2) {
        g.suivante(1, avant);
    } else if (g.n >= MAX_PROFILS) {
        dispe(10, 4, 1);
        g.suivante(99, avant);
    } else {
        g.suivante(2, avant);
    }
    return 0;
}

int etape_question(Gauche& g)
{
    const Gauche::Pas avant = g.ici();
    int fen = 0, reponse = 0;
    const int r = question(36, 4, &fen, &reponse);
    if (r == RETOUR) {
        g.recule();
        return 0;
    }
    if (r != 0) return r;
    if (reponse == 2) {
        // Answer 2 ends the current list: an open path is closed and the sections follow,
        // otherwise the picking is over. Any other answer asks for one more profile.
        if (chemin_puis_sections(g.code) && g.ouvert) {
            g.ouvert = 0, g.chemin = g.n;
            g.suivante(1, avant);
        } else {
            g.suivante(99, avant);
        }
    } else {
        g.suivante(1, avant);
    }
    return 0;
}

void etape_plan_gauche(Gauche& g)
{
    const Gauche::Pas avant = g.ici();
    g.plan = -1;
    caracteristiques_plan_fenetre(&g.fen, &g.plan);
    // Only 20237 has the vector steps; for the other codes the questions end here.
    if (g.code == 20237)
        g.suivante(3, avant);
    else
        g.etape = 0;
}

int etape_vecteur(Gauche& g, int k)
{
    const Gauche::Pas avant = g.ici();
    Vecteur& v = g.vec[k];
    int genre = 0, ref = -1, mode = 0;
    double c[3] = {0, 0, 0};
    const int r = moniteur_vecteur(13 + k, 4, 66, 0, MAXELT_gen, g.plan, &genre, &ref, &mode, c);
    if (r == RETOUR) {
        g.recule();
        // The plane step asks nothing: back from the first vector is the first vector again.
        if (g.etape == 99) etape_plan_gauche(g);
        return 0;
    }
    if (r != 0) return r;
    // Another kind, or a coordinate that is not finite, leaves the step unchanged and the vector
    // is asked for again.
    if (genre != 2 && genre != 5) return 0;
    for (double x : c)
        if (!std::isfinite(x)) return 0;
    v.genre = genre, v.ref = ref, v.mode = mode;
    std::memcpy(v.v, c, sizeof c);
    if (k == 0)
        g.suivante(4, avant);
    else
        g.etape = 0;
    return 0;
}

// MAXELT_gen stands for no element in the record, so an unset reference of -1 is stored as
// MAXELT_gen.
int borne(int e) { return e < 0 || e > MAXELT_gen ? MAXELT_gen : e; }

int surf_gauches_moni(int code, int elt)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Gauche g(code, elt);
    for (int i = 0; i < MAX_PROFILS; i++) g.deb[i] = g.fin[i] = -1, g.invdeb[i] = g.invfin[i] = 0;
    int statut = 0;
    // A step either keeps or changes etape, or returns a status; etape 0 with status 0 is the one
    // way to reach the writing below.
    while (statut == 0 && g.etape != 0) {
        switch (g.etape) {
        case 1: statut = etape_profil(g); break;
        case 2: statut = etape_question(g); break;
        case 3: statut = etape_vecteur(g, 0); break;
        case 4: statut = etape_vecteur(g, 1); break;
        default: etape_plan_gauche(g); break;
        }
    }
    // A profile that is not tangent-continuous starts the command again.
    if (statut == -1) {
        allumefctm(code, 15);
        return code;
    }
    // Left without a surface: the profiles taken are released.
    if (statut != 0) su_libere_profils(g.fen, g.deb, g.neuf, g.n);
    if (statut == 0) {
        const bool nouveau = elt == MAXELT_gen;
        if (g.fen < 0) g.fen = 0;
        if (!nouveau) {
            // An existing surface is drawn in mode -4 while its old record is still there, before
            // ecrit_surf_gauches writes the new one.
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(g.fen, elt, 0, 0);
            istate[IS_MODE_TRACE] = 0;
        }
        ETAT etat{};
        initialise_etats_a_t(g.fen, 0, &etat);
        int e = elt;
        int r = ecrit_surf_gauches(nouveau, code, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], istate[IS_NBU_SURFACES],
                                   istate[IS_NBV_SURFACES], g.plan, g.n, istate[IS_DECOMPOSITION] - 1, etat, g.deb, g.invdeb, g.fin, g.invfin,
                                   rstate[RS_COEFF_CONICITE], bstate[BS_NURBSBSPLINE], rstate[RS_TOLERANCE_COURBE], istate[IS_TANGENTE_FORCEE] - 1, istate[IS_POSITION_SURFACE] - 1, istate[IS_TANGENTE_SURFACE] - 1,
                                   g.vec[0].ref, g.vec[0].mode, g.vec[1].ref, g.vec[1].mode, g.vec[0].v, g.vec[1].v,
                                   &e);
        if (r == 0) r = exec_surf_gauches(code, e);
        // Success gives back code, as a restart does; failure gives 0 and releases the profiles
        // taken.
        statut = su_acheve(code, nouveau, true, true, g.fen, e, r) == 0 ? code : 0;
        if (statut == 0) su_libere_profils(g.fen, g.deb, g.neuf, g.n);
    }
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

}  // namespace

int su_lit_profil(int code, int message, int* debut, int* invdeb, int* fin, int* invfin, int* fen, int* neuf)
{
    // The elements in a profile before the pick.
    std::vector<char> avant(size_t(std::max(0, pos_fin_elt_gen + 1)));
    for (size_t e = 0; e < avant.size() && int(e) < MAXELT_gen; e++) avant[e] = l_prof(int(e)) ? 1 : 0;
    *neuf = 0;
    int ierr = 0, typdef = 0, nplanusi = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0;
    double alta = 0, altp = 0;
    *debut = *fin = -1, *invdeb = *invfin = 0, *fen = 0;
    // Segments, arcs, curves and circles: a profile may be one closed circle.
    const int r = moniteur_profil1_c(code, 5, message, 4, 0, 0, 0, 0, 0, 1, 0, &ierr, &typdef, &nplanusi, debut,
                                     invdeb, fin, invfin, &a1, &a2, &a3, &a4, &a5, &a6, fen, &alta, &altp);
    // neuf is 1 when the start element was in no profile before the pick. su_libere_profils relies
    // on it to leave alone the profiles that existed already.
    if (r == code && ierr == 0 && *debut >= 0)
        *neuf = size_t(*debut) < avant.size() && avant[size_t(*debut)] ? 0 : 1;
    // A pick that ended with ierr set is reported as 0, which etape_profil treats as a cancel.
    return r == code && ierr != 0 ? 0 : r;
}

void su_libere_profils(int fen, const int* debuts, const int* neufs, int n)
{
    bool libere = false;
    // Membership is read again here, so a profile listed twice or already undone is passed over
    // once its mark is gone.
    for (int i = 0; i < n; i++)
        if (neufs[i] && debuts[i] >= 0 && debuts[i] < MAXELT_gen && l_prof(debuts[i])) {
            annule_efface_profil(1, fen, debuts[i]);
            libere = true;
        }
    // The marks of the chain's ends go with a redraw.
    if (libere) redessine_toutes_fenetres();
}

int cree_surf_gauches(int code, int) { return surf_gauches_moni(code, MAXELT_gen); }

int surf_gauches_modif(int code, int elt) { return surf_gauches_moni(code, elt); }

int ecrit_surf_gauches(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv,
                       int plan, int n, int option_chemin, ETAT etat, const int* deb, const int* invdeb,
                       const int* fin, const int* invfin, double coef, int cercles, double tol_cercle, int option50,
                       int option54, int option55, int ref1, int mode1, int ref2, int mode2, const double* v1,
                       const double* v2, int* elt)
{
    // exec_surf_gauches reads this layout back, so both must change together: triplet i is profile
    // i, doubles 0 to 5 are the two vectors and 6 to 11 the options, and points and modes 0 and 1
    // are the references of the vectors.
    if (const int r = su_historique(nouveau, elt, code, HISTOIRE_GAUCHE, 4, n, 12, 2, 2)) return r;
    const int e = *elt;
    e_ent_his(3, option_chemin, e);
    for (int i = 0; i < n; i++) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = borne(deb[i]), t.m0 = invdeb[i] ? 1 : 0;
        t.p1 = borne(fin[i]), t.m1 = invfin[i] ? 1 : 0;
        t.pt[0] = t.pt[1] = t.pt[2] = 0;
        e_tri_his(i, t, e);
    }
    for (int i = 0; i < 3; i++) e_dou_his(i, v1[i], e), e_dou_his(i + 3, v2[i], e);
    const double options[6] = {coef, double(cercles), tol_cercle, double(option50), double(option54), double(option55)};
    for (int i = 0; i < 6; i++) e_dou_his(6 + i, options[i], e);
    e_pnt_his(0, borne(ref1), e);
    e_pnt_his(1, borne(ref2), e);
    e_mod_his(0, mode1, e);
    e_mod_his(1, mode2, e);
    cre_eta_elt(e);
    e_struct_eta_elt(&etat, e);
    su_attributs(e, 110, trait, couche, niveau, couleur, nb, nbu, nbv, plan);
    return 0;
}

int exec_surf_gauches(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0, n = 0, option_chemin = 0;
    l_ent_his(0, &code, elt);
    l_ent_his(2, &n, elt);
    l_ent_his(3, &option_chemin, elt);
    const int sous = code - 20230;
    double d[12] = {};
    for (int i = 0; i < 12; i++) l_dou_his(i, &d[i], elt);
    const double coef = d[6], tol_cercle = d[8];
    const int cercles = int(d[7]);
    int option9 = int(d[9]);
    const int option10 = int(d[10]), option11 = int(d[11]);
    const int plan = l_plan(elt);
    // For 20241 and up the command picks 2 profiles, but n becomes 3 and the section is used
    // twice: exec_surf_tuyau then splits 3 into one path curve and two sections.
    const int bout = sous >= 11 ? 1 : 0;
    const int stockes = n;
    if (bout) n = 3;
    if (n < 1 || n > MAX_PROFILS + 1) {
        a_exis(elt);
        return 1;
    }
    std::vector<int> debuts(size_t(n), MAXELT_gen), fins(size_t(n), MAXELT_gen);
    for (int i = 0; i < std::min(n, stockes); i++) {
        TRIPLET t;
        init_triplet(&t);
        l_tri_his(i, &t, elt);
        debuts[size_t(i)] = std::abs(t.p0), fins[size_t(i)] = std::abs(t.p1);
    }
    int r = 0, rat = 0;
    // The slot added for the repeated section is not filled yet, so it is left out. One rational
    // profile is enough to set rat, which serves the Coons cases.
    for (int i = 0; i < n - bout && !r; i++) {
        if (fins[size_t(i)] >= MAXELT_gen) continue;
        if (!teste_tgce_profil(debuts[size_t(i)])) r = 120;
        else if (teste_rati_profil(debuts[size_t(i)])) rat = 1;
    }
    if (bout) debuts[2] = debuts[1];
    double vecteurs[6];
    std::memcpy(vecteurs, d, sizeof vecteurs);
    if (!r && sous == 7) {
        int pnt[2] = {MAXELT_gen, MAXELT_gen}, mod[2] = {0, 0};
        bool libre[2];
        for (int k = 0; k < 2; k++) {
            l_pnt_his(k, &pnt[k], elt);
            l_mod_his(k, &mod[k], elt);
            pnt[k] = std::abs(pnt[k]);
            // No element and mode 1 mark a free end. With an element the vector is computed
            // afresh, so it follows changes to that element; otherwise the stored coordinates
            // serve.
            libre[k] = pnt[k] >= MAXELT_gen && mod[k] == 1;
            double travail[3] = {0, 0, 0};
            if (!r && pnt[k] < MAXELT_gen) r = calcul_vecteur(pnt[k], mod[k], plan, vecteurs + 3 * k, travail);
        }
        // With the first end free and the second held, option9 is 3, which exec_surf_multi turns
        // into tangent mode 8.
        option9 = libre[0] && libre[1] ? 0 : libre[0] ? 3 : libre[1] ? 2 : 4;
    }
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    int nu = 0, nv = 0, type = 0;
    CARREAU** patches = nullptr;
    if (!r) {
        switch (sous) {
        case 0:
            r = test_validite_marqueurs_multi(n, debuts.data());
            if (!r)
                r = exec_surf_multi(1, 1, cercles, tol_cercle, coef, option9, vecteurs, 2, plan, n, debuts.data(), 0, 0,
                                    &nu, &nv, &patches, boite, boite + 3, &type);
            break;
        case 7:
            r = exec_surf_multi(1, 10, cercles, tol_cercle, coef, option9, vecteurs, 2, plan, n, debuts.data(), 0, 0,
                                &nu, &nv, &patches, boite, boite + 3, &type);
            break;
        case 1: case 2: case 3: case 4: case 11: case 12: case 13: case 14: {
            const int s = sous % 10;
            // Sub-cases 1 to 4 give forms 2, 3, 4 and 4; the fourth differs from the third by
            // replacing option10 and option11 with 1 and 0.
            const int forme = s == 4 ? 4 : s + 1;
            r = exec_surf_tuyau(1, forme, bout, option_chemin, cercles, tol_cercle, coef, option9,
                                s == 4 ? 1 : option10, s == 4 ? 0 : option11, plan, n, debuts.data(), &nu, &nv, &patches,
                                boite, boite + 3, &type);
            break;
        }
        case 8:
        case 9:
            r = exec_surf_coons(rat, sous == 8 ? 1 : 2, cercles, tol_cercle, plan, debuts.data(), &nu, &nv, &patches,
                                boite, boite + 3, &type);
            break;
        default: r = 1; break;
        }
    }
    // Errors come through here too, with patches still null if the computation was never started.
    // Types 111 and 113 count as rational; a Coons patch, type 114, takes rat from its profiles.
    return su_termine(elt, r, patches, nu, nv, type, type == 114 ? rat : (type == 111 || type == 113), boite);
}
