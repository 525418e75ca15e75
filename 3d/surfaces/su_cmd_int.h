// Pieces shared by the surface commands inside the library.
#pragma once

struct t_intersur;
#include "su_rac_f.h"

#include "bd_cou.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "su_cal_f.h"

#define SU_CMD_INTERNE __attribute__((visibility("hidden")))

#include <vector>

// The step machine of a dialogue: the current step and the stack of the steps passed.
struct SU_CMD_INTERNE SU_PAS {
    int etape = 1;
    std::vector<int> pile;
    void suit(int e) { pile.push_back(etape), etape = e; }
    void recule()
    {
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
};
// A question of group groupe with its message: the answer into *reponse, the window of the
// input into *fen when it has one; the status of the input.
SU_CMD_INTERNE int su_demande(int message, int groupe, int* reponse, int* fen);
// Border bord (1 to 4, as plfrontieres numbers them) of patch c with arrows at its start,
// middle and end showing its direction: mode 1 in colour + 8, mode 0 the curve in colour and
// the arrows in colour 0.
SU_CMD_INTERNE void trace_direction(int mode, CARREAU c, int bord, int couleur);

// Replaces the patches of element elt by the nv rows of nu patches of the list (taken over; the
// list itself freed), the header's counts, kind and rational flag set, its other values kept.
SU_CMD_INTERNE void su_remplace_carreaux(int elt, int nu, int nv, CARREAU** patches, int cas, int rat);
// Shows an executor's failure: a positive code as its error message, a negative one as a
// system error.
SU_CMD_INTERNE void su_montre_erreur(int code);
// One profile picked with the profile input under prompt message (group 4): its first and last
// elements with their reversal flags and the window; the input's status (code when taken, 35
// back, 0 nothing taken, or another function code).
// *neuf tells whether the pick made the chain (0 when it was a profile already).
SU_CMD_INTERNE int su_lit_profil(int code, int message, int* debut, int* invdeb, int* fin, int* invfin, int* fen,
                                 int* neuf);
// The profile chains of those of the n first elements whose flag in neufs is set, dissolved and
// their elements drawn plain again: a chain that was there before the command stays.
SU_CMD_INTERNE void su_libere_profils(int fen, const int* debuts, const int* neufs, int n);
// Message of group 4: a picked profile whose elements do not join tangent-continuously.
constexpr int SU_MSG_NON_TANGENT = 900;
// The end of a creation or modification once written (r the writer's, then the executor's
// result): on success the profile chains dissolved when asked (dissout and bstate item 32), the
// undo of a new element recorded and the element drawn; on failure a new element deleted and
// the error shown. r.
SU_CMD_INTERNE int su_acheve(int code, bool nouveau, bool undo, bool dissout, int fen, int e, int r);
// A new element (*elt) or the record of the existing one dropped: 0, or 6 when the table is full.
SU_CMD_INTERNE int su_element(int nouveau, int* elt);
// su_element, then the element's history record sized (integers, point references, doubles,
// points, modes) with its first three integers: the creation code, the history code and the
// number of point references; 0, or 6.
SU_CMD_INTERNE int su_historique(int nouveau, int* elt, int code, int histoire, int nent, int ntri, int ndou,
                                 int npnt = 0, int nmod = 0);
// The end of an executor: on success the built patches stored (as su_stocke, kind type - 109)
// and 0; on failure the list freed, the element marked not existing and r.
SU_CMD_INTERNE int su_termine(int elt, int r, CARREAU** patches, int nu, int nv, int type, int rat,
                              const double* boite);
// An executor's element without a history record: 119, the element (when valid) no longer
// existing; 0 when it has its record.
SU_CMD_INTERNE int su_sans_historique(int elt);
// The element's surface header (one patch announced, nb, nbu, nbv) and attributes.
SU_CMD_INTERNE void su_attributs(int e, int type, int trait, int couche, int niveau, int couleur, int nb, int nbu,
                                 int nbv, int plan);
// Stores the built patches (the list taken over), the type, the box; marks the element existing
// and updates its display cache.
SU_CMD_INTERNE void su_stocke(int elt, int nu, int nv, CARREAU** patches, int type, int cas, int rat,
                              const double* boite);

// The entry arrays of one fitting (sections and guides read into pieces), freed on every path.
struct SU_CMD_INTERNE SuEntrees {
    int rat = 0;
    int cpt[2] = {0, 0};
    int liste[2] = {0, 0};
    int* deb[2] = {nullptr, nullptr};
    int** nbe = nullptr;
    int*** nbc = nullptr;
    int*** nbp = nullptr;
    double***** ent = nullptr;
    double**** lon = nullptr;
    bool adresses = false, lues = false;

    explicit SuEntrees(int r) : rat(r) {}
    SuEntrees(const SuEntrees&) = delete;
    SuEntrees& operator=(const SuEntrees&) = delete;
    // The address arrays; 0 or the allocation's code.
    int cree()
    {
        const int r = alloue_adresse_surface(&nbe, &nbc, &nbp, &ent, &lon);
        adresses = r == 0;
        return r;
    }
    // The pieces of the lists of cpt and deb.
    int lit(int cas, int unisec, int bitsub, int bspline, double tol, int possrf, int tgtsrf, long npsur,
            double** mat, double** tgt, int nbiso)
    {
        lues = true;
        return alloue_entrees_surface(rat, cas, unisec, bitsub, bspline, tol, possrf, tgtsrf, cpt, deb, 0, 0, npsur, mat,
                                      tgt, nbiso, nbe, nbc, nbp, ent, lon);
    }
    // One profile, and the path when chemin >= 0, read as the sections of both directions.
    int lit_profil(int profil, int chemin, int cercles, double tol, long plan)
    {
        if (int r = cree()) return r;
        liste[0] = profil, liste[1] = chemin;
        deb[0] = &liste[0], deb[1] = &liste[1];
        cpt[0] = 1, cpt[1] = chemin >= 0 ? 1 : 0;
        return lit(0, 0, 0, cercles, tol, 0, 0, plan, nullptr, nullptr, 0);
    }
    void vide()
    {
        if (lues) desalloue_entrees_surface(rat, cpt, deb, nbe, nbc, nbp, ent, lon);
        lues = false;
    }
    ~SuEntrees()
    {
        vide();
        if (adresses) desalloue_adresse_surface(nbe, nbc, nbp, ent, lon);
    }
};

// The work surface of a fitting: pieces and poles per entry of both directions, one pole array
// and box per pair of pieces, written into the patch list (merged with fusion) at the end.
struct SU_CMD_INTERNE SuTravail {
    int rat, nbeu, nbev;
    int *nbcu = nullptr, *nbcv = nullptr, *nbpu = nullptr, *nbpv = nullptr;
    double***** sor = nullptr;
    double***** mn = nullptr;
    double***** mx = nullptr;
    bool cree = false;
    SuTravail(int r, int u, int v) : rat(r), nbeu(u), nbev(v) {}
    SuTravail(const SuTravail&) = delete;
    SuTravail& operator=(const SuTravail&) = delete;
    // The count arrays; 0 or the allocation's code.
    int alloue()
    {
        const int r = alloue_travail_surface(rat, nbeu, nbev, &nbcu, &nbcv, &nbpu, &nbpv);
        cree = r == 0;
        return r;
    }
    // The first level of the three arrays, for a fitting that fills the rest; false without memory.
    bool racines()
    {
        sor = bloc<double****>(size_t(nbeu)), mn = bloc<double****>(size_t(nbeu)), mx = bloc<double****>(size_t(nbeu));
        return sor && mn && mx;
    }
    // Every level once the counts are set; false without memory.
    bool tableaux()
    {
        if (!racines()) return false;
        const size_t w = size_t(rat) + 3;
        for (double***** t : {sor, mn, mx})
            for (int i = 0; i < nbeu; i++) {
                if (!(t[i] = bloc<double***>(size_t(nbcu[i])))) return false;
                for (int a = 0; a < nbcu[i]; a++) {
                    if (!(t[i][a] = bloc<double**>(size_t(nbev)))) return false;
                    for (int j = 0; j < nbev; j++) {
                        if (!(t[i][a][j] = bloc<double*>(size_t(nbcv[j])))) return false;
                        for (int b = 0; b < nbcv[j]; b++)
                            if (!(t[i][a][j][b] = bloc<double>(t == sor ? size_t(nbpu[i]) * nbpv[j] * w : 3)))
                                return false;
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
    int ecrit(long plan, int fusion, int* nu, int* nv, CARREAU*** patches, double* mini, double* maxi, int* type)
    {
        return ecrit_poles_carreaux(int(plan), fusion, rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx, nu, nv,
                                    patches, mini, maxi, type);
    }
    ~SuTravail()
    {
        if (cree) desalloue_travail_surface(rat, nbeu, nbev, nbcu, nbcv, nbpu, nbpv, sor, mn, mx);
    }

private:
    template <class T>
    static T* bloc(size_t n)
    {
        return static_cast<T*>(mallocC_vierge(unsigned(n * sizeof(T))));
    }
};

// ---- Result elements of the intersection, blend and joint-plane commands ----

// The next result element after e in its chain, or -1 at its end.
SU_CMD_INTERNE int su_suivant_resultat(int e);
SU_CMD_INTERNE void su_attributs_courbe(int e, int type, int trait, int couche, int niveau, int couleur, int plan);
// A new empty curve record of density nb for element e.
SU_CMD_INTERNE void su_courbe_vide(int e, int nb);
// The curve through n points (3 doubles each) with its end tangents fitted into element e, its
// box stored; 0, or the fitting's error (the element then empty and not existing).
SU_CMD_INTERNE int su_stocke_courbe(int n, const double* pts, const double* debut, const double* fin, int nb, int e);
// The start of a curve executor: the result plane (also into rc_plan_cre), the creation code, the
// curve density and the chord tolerance (tolC for a record's that is not positive).
SU_CMD_INTERNE void su_debut_courbes(int elt, int* plan, int* code, int* nb, double* tol);
// A new curve element with its history record: integers code, histoire, 1 and etat29, point
// reference t, no next result, nmod modes and 11 doubles; 0 with *elt, 6, or the database's error.
SU_CMD_INTERNE int su_element_courbe(int code, int histoire, int etat29, const TRIPLET& t, int nmod, int* elt);
// One chained trace thinned by the chord tolerance tol and fitted into element e (as above).
SU_CMD_INTERNE int su_stocke_trace(const t_intersur* t, double tol, int nb, int e);
// The joint-plane curves of the patches of support (surf itself, or its copy) for the direction
// d in the frame of plan, surf telling the special cases, as chained traces (*nb of them in an
// array of *nt, freed with desalloue_structure_complete); 0 (maybe with no trace), 317 for a
// special case, -1 for a failed piece, or the support's error.
SU_CMD_INTERNE int su_planjoint_surface(int plan, int surf, int support, double* d, double tol, int* nb,
                                        t_intersur*** chaines, int* nt);

// The values 6 to 10 of a blend record: coefficient, circle switch, circle tolerance, section
// mode (0 to 2), tolerance.
struct SU_CMD_INTERNE SuValeursRaccord {
    double coef = 0;
    int cercles = 0;
    double tol_cercle = 0;
    int mode = 0;
    double tol = 0;
};
// The n sections (three points, 9 numbers each, and a tangent along the blend each) lofted into
// result element e with the display values of tete: a section whose points make no arc is left
// out with its tangent. 0 or the error met (the element then marked not computed).
SU_CMD_INTERNE int su_stocke_raccord(int n, const double* points, const double* tg, const SuValeursRaccord& v,
                                     int plan, const SURF& tete, int e);

// ---- Commands on the programming interface ----

struct AGC_HISTOGEO;
// The first element number past the table's end.
SU_CMD_INTERNE int fin_table();
// A failed creation: its element and what was added past the end recorded before it go.
SU_CMD_INTERNE void supprime_ajouts(int e, int fin);
// An error of the programming interface shown: positive as a message, negative as a system error.
SU_CMD_INTERNE void montre_agt(int r);
// A new element created through the programming interface with history h (taken over): a
// surface of the type, or a curve, on the layer and plane, with the settings' line style,
// colour and display counts; 0 or the creation's code, *e the element.
SU_CMD_INTERNE int cree_par_interface(AGC_HISTOGEO& h, int code, int histoire, int type, int couche, int plan, int* e,
                                      int libre = 0);
// A failed creation: what it added goes and the failure is shown.
SU_CMD_INTERNE void echec_creation(int e, int fin, int r);

// The two support surfaces of an intersection or a blend, read in a work plane, and the arrays
// of their marching.
struct SU_CMD_INTERNE SU_SUPPORTS {
    CARREAU c[2];
    CARREAU **l1 = nullptr, **l2 = nullptr;
    int nu1 = 0, nv1 = 0, nu2 = 0, nv2 = 0, flags[2] = {0, 0};
    int**** nbc = nullptr;
    int***** nbp = nullptr;
    double ******pts = nullptr, ******tgt = nullptr, ******uv1 = nullptr, ******uv2 = nullptr;
};
// Both surfaces read and the arrays allocated: 0, the reading error or 6, nothing left
// allocated on failure.
SU_CMD_INTERNE int su_charge_supports(int plan, int surf1, int surf2, SU_SUPPORTS& s);
// Everything of su_charge_supports freed; cas as the marching's (0 intersection, 1 blend).
SU_CMD_INTERNE void su_libere_supports(int cas, SU_SUPPORTS& s);
