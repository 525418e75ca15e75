// Marching runs: every branch of one patch pair, for an intersection, a constant blend, an
// evolving blend along given branches, or the evaluation pass that records the branches.
#include <algorithm>

#include "su_mtl_f.h"
#include "su_mtl_i.h"

namespace {

// Opens a marching context on two patches, searches for branches until none is left or the given
// list ends, and hands over what was found. The search fills a point table tied to the context; a
// writer copies each branch from that table into draft arrays, and the finished set is passed to
// the caller's pointers before the draft is released. The intersection and blend entry points
// differ only in radii, branch type and writer, while the evaluation pass keeps just the ends and
// length of each branch. Each run clears the facet marks and the abort flag when it closes.
const char* const MODULE = "su_mtl21";

// The writer gets the branch count by address; the runs read it afterwards as the number of
// branches held in the draft.
typedef void (*t_ecrivain)(t_liss_table*, int*, int*, double**, double**, double**, double**);

// Release is not automatic: a run must call rend itself. The pris flag makes that call harmless
// when nothing was taken or when it is repeated, and complet has to be checked before the arrays
// are used.
struct Brouillon {
    int* nbp = nullptr;
    double** pts = nullptr;
    double** tgt = nullptr;
    double** uv1 = nullptr;
    double** uv2 = nullptr;
    bool pris = false;
    void prend()
    {
        alloue_brouil_inter(&nbp, &pts, &tgt, &uv1, &uv2);
        pris = true;
    }
    void rend()
    {
        if (pris) desalloue_brouil_inter(nbp, pts, tgt, uv1, uv2);
        pris = false;
    }
    bool complet() const { return nbp && pts && tgt && uv1 && uv2; }
};

// The context of a run with its table, the patches loaded; null pointers when either could not
// be made (nothing kept).
struct Run {
    t_contexte_isu* ctx = nullptr;
    t_liss_table* pts = nullptr;
};

// A constant blend puts one radius in all four places, an evolving one repeats its pair, and an
// intersection passes no Rayons at all.
struct Rayons {
    double r1, r2, r3, r4, longu;
    char evolutif;
};

Run ouvre(t_surface* s1, t_surface* s2, t_faces* f1, t_faces* f2, const Rayons* rayons)
{
    Run r;
    // The tolerances have to be set before the context is made, since the vector and box routines
    // depend on them.
    int_su_su_init();
    r.ctx = sui_create(1, 1, 12, 0.05, 0.01, 100.0, 0.002, 0.12, 0.3, 0.1, 0.05);
    if (!r.ctx) return r;
    MTL_REQUIS(sui_is_a(r.ctx), "sui_is_a(int_s_s)", MODULE);
    if (rayons)
        sui_set_rayon(r.ctx, rayons->r1, rayons->r2, rayons->r3, rayons->r4, rayons->longu, rayons->evolutif, 0);
    sui_charge_surfaces(r.ctx, nullptr, nullptr, s1, s2, 0, f1, f2);
    r.pts = liss_table_cree(2);
    if (!r.pts) {
        sui_detruit(&r.ctx, 0);
        return r;
    }
    // This ties the table to the context, which is why the searches below never receive it yet
    // their results are read from it.
    sui_set_branche(r.ctx, r.pts);
    return r;
}

// Accepts a run that only partly opened. Clearing with 0 removes every mark, so the same grids can
// serve another run. The abort flag is lowered last, so a caller cannot learn from it that the run
// was cut short.
void ferme(Run& r, t_faces* f1, t_faces* f2)
{
    if (r.ctx) {
        faces_demarque(f1, 0);
        faces_demarque(f2, 0);
        sui_detruit(&r.ctx, 0);
    }
    if (r.pts) liss_table_detruit(&r.pts);
    reset_abort_consulte();
}

void rend_courbes(int nbc, Brouillon& b, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                  double*** t_tabuv2)
{
    // With no branch the output pointers are not touched: marche_evolutif has already set them to
    // null, whereas marche_tout leaves them as the caller had them.
    if (nbc > 0) affecte_courbe_inter(nbc, b.nbp, b.pts, b.tgt, b.uv1, b.uv2, t_tabnbp, t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2);
}

// Within this distance of a branch already written a branch only traces it again: twice the
// correction's tolerance of the runs' contexts, and a margin.
const double REPRISE = 0.03;

double distance_polyligne(const t_v& p, const double* pts, int n)
{
    double best = 1e300;
    for (int i = 0; i < n; i++) {
        const t_v a{{pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]}};
        if (i + 1 == n) {
            best = std::min(best, vdistance(p, a));
            break;
        }
        const t_v b{{pts[3 * i + 3], pts[3 * i + 4], pts[3 * i + 5]}};
        t_v ab, ap, q;
        vsub(b, a, &ab), vsub(p, a, &ap);
        const double l = vps(ab, ab);
        // Clamping keeps the nearest point on the segment, and a repeated point (l = 0) avoids the
        // division. For a = (0,0,0), b = (2,0,0), p = (3,1,0), 6 / 4 is cut to 1 and the distance
        // is taken to b.
        const double t = l > 0 ? std::min(1.0, std::max(0.0, vps(ap, ab) / l)) : 0;
        vcomblin(a, ab, 1, t, &q);
        best = std::min(best, vdistance(p, q));
    }
    return best;
}

// Whether every point of the branch in the table lies on one of the nbc branches written.
bool deja_ecrite(t_liss_table* t, int nbc, const int* nbp, double* const* pts)
{
    const int n = liss_table_nb_pts(t);
    for (int c = 0; c < nbc; c++) {
        // All points must lie on the same written branch, and an empty table never matches. The
        // test works one way: a piece of a written branch is dropped, but a longer branch that
        // extends beyond it is kept.
        bool dessus = n > 0;
        for (int i = 1; i <= n && dessus; i++) {
            t_q q;
            liss_table_giv_pt_3d(t, i, &q);
            dessus = distance_polyligne(q.pt.v, pts[c], nbp[c]) < REPRISE;
        }
        if (dessus) return true;
    }
    return false;
}

// The branches of a pair one after the other, each written as it is found; for an intersection a
// branch that only traces one written before is left out.
void marche_tout(t_surface* s1, t_surface* s2, t_faces* f1, t_faces* f2, const Rayons* rayons, int typbra,
                 t_ecrivain ecrit, int* nbc, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt,
                 double*** t_tabuv1, double*** t_tabuv2)
{
    *nbc = 0;
    Run r = ouvre(s1, s2, f1, f2, rayons);
    Brouillon b;
    if (r.pts) b.prend();
    if (r.pts && b.complet() && !abort_consulte()) {
        char flag_affine = 1;
        // The abort flag is tested after each search, so a branch found as the flag went up is not
        // written, while the earlier ones are still handed over after the loop.
        while (sui_trouve_une_branche(r.ctx, 1, typbra, 0, flag_affine) && !abort_consulte()) {
            if (typbra != 1 || !deja_ecrite(r.pts, *nbc, b.nbp, b.pts)) ecrit(r.pts, nbc, b.nbp, b.pts, b.tgt, b.uv1, b.uv2);
            sui_reset_branche(r.ctx);
            if (typbra != 1) sui_annule_point_isu(&r.ctx);
            flag_affine = 0;
        }
        rend_courbes(*nbc, b, t_tabnbp, t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2);
    }
    ferme(r, f1, f2);
    b.rend();
}

// Each listed branch is searched with its own share of the chain; a branch that is not found
// is passed over and the later ones are still marched.
void marche_evolutif(t_surface* s1, t_surface* s2, t_faces* f1, t_faces* f2, double rayon1, double rayon2,
                     int typ_ray, t_ecrivain ecrit, int* nbc, int** t_tabnbp, double*** t_tabpts,
                     double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2, type_branche** tab_bran,
                     int nb_bra)
{
    *nbc = 0;
    *t_tabnbp = nullptr, *t_tabpts = *t_tabtgt = *t_tabuv1 = *t_tabuv2 = nullptr;
    if (nb_bra <= 0 || !tab_bran) return;
    // The length of 1 only serves to open the run; each branch sets its own long_unit before its
    // search.
    const Rayons rayons{rayon1, rayon2, rayon1, rayon2, 1.0, 1};
    Run r = ouvre(s1, s2, f1, f2, &rayons);
    Brouillon b;
    if (r.pts) b.prend();
    if (r.pts && b.complet() && !abort_consulte()) {
        char flag_affine = 1;
        for (int i = 0; i < nb_bra && !abort_consulte(); i++) {
            type_branche* bran = tab_bran[i];
            sui_reset_branche(r.ctx);
            sui_set_rayon(r.ctx, rayon1, rayon2, rayon1, rayon2, bran->long_unit, 1, 0);
            sui_set_branche_evo(r.ctx, bran);
            const boolean_mtl trouve = sui_trouve_une_branche(r.ctx, 0, 3, typ_ray, flag_affine);
            // An aborted search is never written, whatever it returned. Leaving here skips the
            // reset below, and ferme then disposes of the context.
            if (abort_consulte()) break;
            if (trouve) {
                ecrit(r.pts, nbc, b.nbp, b.pts, b.tgt, b.uv1, b.uv2);
                // Lowered only after a success, so if the first listed branches are not found, the
                // next one is still searched as the first.
                flag_affine = 0;
            }
            sui_reset_branche(r.ctx);
            sui_annule_point_isu(&r.ctx);
        }
        rend_courbes(*nbc, b, t_tabnbp, t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2);
    }
    b.rend();
    ferme(r, f1, f2);
}

}  // namespace

void run_inter(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, int* nbc, int** t_tabnbp,
               double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2)
{
    marche_tout(pt_s1, pt_s2, face1, face2, nullptr, 1, liss_table_add_curve, nbc, t_tabnbp, t_tabpts, t_tabtgt,
                t_tabuv1, t_tabuv2);
}

void run_arrondi(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon, int* nbc,
                 int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2)
{
    const Rayons r{rayon, rayon, rayon, rayon, 1.0, 0};
    marche_tout(pt_s1, pt_s2, face1, face2, &r, 2, liss_table_add_cercle3, nbc, t_tabnbp, t_tabpts, t_tabtgt,
                t_tabuv1, t_tabuv2);
}

void run_arrondi_courbe(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon,
                        int* nbc, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2)
{
    // Same march as run_arrondi; only the writer differs, so the branches found are stored as
    // curves by liss_table_add_curve.
    const Rayons r{rayon, rayon, rayon, rayon, 1.0, 0};
    marche_tout(pt_s1, pt_s2, face1, face2, &r, 2, liss_table_add_curve, nbc, t_tabnbp, t_tabpts, t_tabtgt,
                t_tabuv1, t_tabuv2);
}

void run_arrondi_evolutif(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon1,
                          double rayon2, int typ_ray, int* nbc, int** t_tabnbp, double*** t_tabpts,
                          double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2, type_branche** tab_bran,
                          int nb_bra)
{
    marche_evolutif(pt_s1, pt_s2, face1, face2, rayon1, rayon2, typ_ray, liss_table_add_cercle3, nbc, t_tabnbp,
                    t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2, tab_bran, nb_bra);
}

void run_arrondi_evolutif_courbe(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2,
                                 double rayon1, double rayon2, int typ_ray, int* nbc, int** t_tabnbp,
                                 double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2,
                                 type_branche** tab_bran, int nb_bra)
{
    marche_evolutif(pt_s1, pt_s2, face1, face2, rayon1, rayon2, typ_ray, liss_table_add_curve, nbc, t_tabnbp,
                    t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2, tab_bran, nb_bra);
}

void run_evalue_arrondi_evolutif(int surf1, int surf2, t_surface* pt_s1, t_surface* pt_s2, t_faces* f1,
                                 t_faces* f2, double rayon1, double rayon2, int i, int j, int k, int l,
                                 type_branche*** tab_bra, int* nb_branche)
{
    // The branches are recorded on a constant blend of the mean radius: 4 and 6 are marched as 5.
    const double m = (rayon1 + rayon2) / 2;
    const Rayons r{m, m, m, m, 1.0, 0};
    Run run = ouvre(pt_s1, pt_s2, f1, f2, &r);
    if (run.pts && !abort_consulte()) {
        char flag_affine = 1;
        while (sui_trouve_une_branche(run.ctx, 1, 2, 0, flag_affine)) {
            double deb[3], fin[3];
            // The ends and the length have to be read before the reset below clears the branch.
            // Unlike nbc in the other runs, nb_branche is not zeroed here, so the caller sets its
            // starting value.
            get_deb_fin_branche(run.pts, deb, fin);
            const double longueur = sui_giv_longueur_branche(run.ctx);
            if (ajoute_une_branche(surf1, surf2, i, j, k, l, longueur, deb, fin, tab_bra, nb_branche) != 0)
                abort_declenche();
            sui_reset_branche(run.ctx);
            sui_annule_point_isu(&run.ctx);
            flag_affine = 0;
        }
    }
    ferme(run, f1, f2);
}
