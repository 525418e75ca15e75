// Executors of the multi-surface intersection and joint plane: pair by pair (or surface by
// surface) the traces become pieces, pieces whose ends meet are chained across the surfaces, and
// one curve is fitted per chain; the limited copies are reset to their supports first.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "agc_bdd.h"
#include "agc_his.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_vec.h"
#include "su_cmd_int.h"
#include "su_mtl_f.h"
#include "su_multi_int.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

// Compared with h.typdef to tell how the triplets are laid out: one per surface normally, two for
// these codes, the surface and then its copies. A wrong answer would make copies pass for
// surfaces.
constexpr int INTERSECTION_LIMITEE = 20267, PLANJOINT_LIMITE = 20271;

}  // namespace

// Rebuilds the groups from a stored record. With ngroupes 1 the second count is forced to 0,
// because the joint plane keeps its direction mode in mod1. Returns 0, SU_ERR_GROUPE for a count
// outside 0 to SU_MAX_GROUPE, or 158 for a record too short or a surface number too large.
int su_lit_groupes(AGC_HISTOGEO& h, int ngroupes, bool limitee, SuGroupes& g)
{
    g.n[0] = h.mod0;
    g.n[1] = ngroupes == 2 ? h.mod1 : 0;
    if (g.n[0] < 0 || g.n[1] < 0 || g.n[0] > SU_MAX_GROUPE || g.n[1] > SU_MAX_GROUPE) return SU_ERR_GROUPE;
    // Limited groups of 2 and 1 surfaces need 2 * 3 = 6 triplets: the first group sits at 0 and 2,
    // the second at 4. The count is checked before the loop so that it stays inside h.tri.
    const int pas = limitee ? 2 : 1;
    if (h.nbtri < pas * (g.n[0] + g.n[1])) return 158;
    int k = 0;
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < g.n[s]; i++, k += pas) {
            const TRIPLET& t = h.tri[k];
            g.surf[s][i] = std::abs(t.p0);
            g.cote[s][i] = t.m0;
            // MAXELT_gen in a slot means no copy. Stored numbers out of range are brought to the
            // same value, so later code has a single value to test.
            g.copie[s][i][0] = g.copie[s][i][1] = MAXELT_gen;
            if (limitee) {
                const TRIPLET& c = h.tri[k + 1];
                g.copie[s][i][0] = c.p0 >= 0 && c.p0 < MAXELT_gen ? c.p0 : MAXELT_gen;
                g.copie[s][i][1] = c.p1 >= 0 && c.p1 < MAXELT_gen ? c.p1 : MAXELT_gen;
            }
            if (g.surf[s][i] >= MAXELT_gen) return 158;
        }
    // Slot 10 is the tolerance that thins the traces; a NaN, infinite, zero or negative value
    // gives way to tolC.
    g.tol = h.vec[10];
    if (!std::isfinite(g.tol) || g.tol <= 0) g.tol = tolC;
    return 0;
}

void su_reinitialise_copies(const SuGroupes& g)
{
    // The copies keep their element numbers and take back the patch and limits of their support,
    // so a re-execution does not start from what an earlier one trimmed. Empty slots go through
    // harmlessly, since the call returns at once for MAXELT_gen.
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < g.n[s]; i++)
            for (int c : g.copie[s][i]) dupplique_surface_reference_multi(g.surf[s][i], c);
}

double su_tolerance_chainage(double enregistree)
{
    // The recorded value comes first so that a re-execution chains as the creation did, whatever
    // the current setting is.
    if (std::isfinite(enregistree) && enregistree > 0) return enregistree;
    // A tolerance of zero would join no piece at all: the model-space matching tolerance then.
    return std::isfinite(rstate[RS_TOLERANCE_COURBE]) && rstate[RS_TOLERANCE_COURBE] > 0 ? rstate[RS_TOLERANCE_COURBE] : epsxyz;
}

int su_pieces_courbes(int nc, t_intersur** chaines, double tol, int* nb, type_resultat*** pieces)
{
    // Appends one piece for each chain that has points, *nb growing with the list. On error 6 the
    // pieces already appended stay there, and the caller has to release them.
    for (int k = 0; k < nc; k++) {
        const t_intersur* t = chaines[k];
        if (t->nbp <= 0) continue;
        std::vector<int> garde(t->nbp, 0);
        int n = 0;
        trie_liste_pts_fleche(t->pt, t->nbp, tol, garde.data(), &n);
        // The two ends are kept whatever the thinning decided, because pieces are later joined by
        // their ends. The flags may have changed, hence the new count before the piece is
        // allocated.
        garde[0] = garde[t->nbp - 1] = 1;
        n = (int)std::count_if(garde.begin(), garde.end(), [](int x) { return x != 0; });
        if (ajoute_une_struct_res(0, n, nb, pieces) != 0) return 6;
        type_resultat* r = (*pieces)[*nb - 1];
        int j = 0;
        for (int i = 0; i < t->nbp; i++) {
            if (!garde[i]) continue;
            for (int c = 0; c < 3; c++) {
                const double x = t->pt[3 * i + c];
                // i runs over the trace and j over the kept points: with flags 1 0 0 1, points 0
                // and 3 land at places 0 and 1. The box grows with the kept points alone.
                r->tabptc[3 * j + c] = x;
                r->min[c] = std::min(r->min[c], x), r->max[c] = std::max(r->max[c], x);
            }
            j++;
        }
        std::memcpy(r->tgtdeb, t->tgd, sizeof r->tgtdeb);
        std::memcpy(r->tgtfin, t->tgf, sizeof r->tgtfin);
    }
    return 0;
}

int su_ecrit_courbes_multi(int plan, int elt, int nb, double tol_chaine, int n, type_resultat** pieces)
{
    // Past this empty case the function takes over the pieces and releases them on failure as on
    // success, so the caller must not use them afterwards.
    if (n == 0) return 100;
    // After the chaining n is the number of chains. The addresses passed are those of this
    // function's own parameters, so the releases below must use these and not the values the
    // caller still holds.
    if (traite_tableau_resultat(0, &n, &pieces, tol_chaine) != 1) {
        desalloue_struct_res(0, n, pieces);
        return 6;
    }
    int* elts = nullptr;
    // One element per chain, pieces[k] going to elts[k]. The first failure stops the storing, but
    // both tables are still released.
    int r = alloue_tableaux_elts(0, plan, elt, &elts, n);
    for (int k = 0; k < n && r == 0; k++)
        r = su_stocke_courbe(pieces[k]->nbp, pieces[k]->tabptc, pieces[k]->tgtdeb, pieces[k]->tgtfin, nb, elts[k]);
    desalloue_tableaux_elts(elts, n);
    desalloue_struct_res(0, n, pieces);
    return r;
}

int dupplique_surface_reference_multi(int support, int copie)
{
    // A copy number out of range is an empty slot and not an error. Otherwise the support is read
    // before the copy is touched, so an invalid support (158) or an unreadable patch (280) leaves
    // the copy as it was.
    if (copie < 0 || copie >= MAXELT_gen) return 0;
    if (!valid_elt(support)) return 158;
    CARREAU c;
    init_carreau(&c);
    if (l_carreau_surface(&c, 0, 0, support) != 1) return 280;
    if (!refer_elt(copie)) return 158;
    CARREAU p;
    if (agm_copie_alloue_carreau(c, &p) != 1) return -9997;
    // The support's own limitation goes with the copy.
    p.nbcl = 0, p.adrnbp = nullptr, p.adrlim = nullptr;
    bool ok = true;
    if (c.nbcl > 0 && c.adrnbp && c.adrlim) {
        p.adrnbp = static_cast<int32_t*>(mallocC((unsigned)(c.nbcl * sizeof(int))));
        p.adrlim = static_cast<double**>(mallocC((unsigned)(c.nbcl * sizeof(double*))));
        ok = p.adrnbp && p.adrlim;
        for (int i = 0; ok && i < c.nbcl; i++) {
            // A limit point takes 16 bytes, two doubles: a contour of 5 points needs 80.
            p.adrlim[i] = static_cast<double*>(mallocC((unsigned)(16 * c.adrnbp[i])));
            ok = p.adrlim[i] != nullptr;
            if (ok) {
                p.adrnbp[i] = c.adrnbp[i];
                std::memcpy(p.adrlim[i], c.adrlim[i], (size_t)16 * c.adrnbp[i]);
                // nbcl is raised once a contour is complete. If the third of four fails it stays
                // at 2, and the cleanup frees exactly two contours, while the two tables are freed
                // with the c.nbcl size they were allocated with.
                p.nbcl = i + 1;
            }
        }
    }
    SURF s;
    init_surface(&s);
    // The header is read before sup_sur and cre_sur run and is written back after them, with
    // counts of 1 by 1 because a single patch is stored. The tests are chained so that nothing
    // more is attempted after a failure.
    if (ok && (l_struct_surface(&s, copie) != 1 || !sup_sur(copie) || !cre_sur(copie))) ok = false;
    s.nbcu = s.nbcv = 1;
    if (ok && (!e_struct_surface(&s, copie) || !e_carreau_surface(&p, 0, 0, copie))) ok = false;
    if (!ok) {
        desalloue_adpts_car(p.nbpu, p.nbpv, p.rat, p.adrpts);
        if (p.adrnou) desalloue_adnod_car(p.nbnu, p.adrnou);
        if (p.adrnov) desalloue_adnod_car(p.nbnv, p.adrnov);
        for (int i = 0; i < p.nbcl; i++) freeC(p.adrlim[i], (unsigned)(16 * p.adrnbp[i]));
        if (p.adrnbp) freeC(p.adrnbp, (unsigned)(c.nbcl * sizeof(int)));
        if (p.adrlim) freeC(p.adrlim, (unsigned)(c.nbcl * sizeof(double*)));
        return -9997;
    }
    return ecrit_elt(copie) == 1 ? 0 : -9997;
}

namespace {

int paire_marchee(int plan, SU_SUPPORTS& p, int cote_a, int cote_b, const int* copies, double tol, int* nb,
                  type_resultat*** pieces);

// One pair of supports intersected: its pieces appended; with copies, both copies limited.
int paire_intersection(int plan, int a, int b, int cote_a, int cote_b, const int* copies, double tol, int* nb,
                       type_resultat*** pieces)
{
    SU_SUPPORTS p;
    int r = su_charge_supports(plan, a, b, p);
    if (r != 0) return r;
    // The marching has early returns; keeping it in a function of its own lets the supports be
    // released here for each of them.
    r = paire_marchee(plan, p, cote_a, cote_b, copies, tol, nb, pieces);
    su_libere_supports(0, p);
    return r;
}

// The marching of a pair whose supports are loaded.
int paire_marchee(int plan, SU_SUPPORTS& p, int cote_a, int cote_b, const int* copies, double tol, int* nb,
                  type_resultat*** pieces)
{
    int r = 0;
    int total = 0;
    double toler[4] = {epsuv, epsuv, epsuv, epsuv};
    r = calcul_intersection_surface(p.l1, 0, p.l2, 0, p.nu1, p.nv1, p.nu2, p.nv2, p.nbc, p.nbp, p.pts, p.tgt, p.uv1,
                                    p.uv2, &total, toler);
    // Surfaces that do not meet are not an error: r is 0, nothing is appended and the caller goes
    // on to its next pair.
    if (r != 0 || total <= 0) return r;
    t_intersur **traces = nullptr, **chaines = nullptr;
    int nt = 0, nc = 0;
    r = affecte_structure(plan, 0, 0, total, &nt, 0, p.c, p.nv1, p.nu1, p.nv2, p.nu2, p.nbc, p.nbp, p.pts, p.tgt, p.uv1,
                          p.uv2, &traces);
    // The readjustment gets half the tolerance, the thinning in su_pieces_courbes then the whole
    // of it.
    if (r == 0) r = reajuste_resultat(0, 0, tol / 2, nt, traces, &nc, &chaines);
    if (r == 0) r = su_pieces_courbes(nc, chaines, tol, nb, pieces);
    if (chaines) desalloue_structure_complete(chaines, nt, 0);
    if (traces) desalloue_structure_complete(traces, nt, 0);
    // The limiting works on the raw marching arrays in p, not on the chains released just above,
    // so it has to happen before the caller frees the supports. Side codes 0, 1, 2 are passed as
    // -1, 0, 1.
    if (r == 0 && copies) {
        int cotes[2] = {cote_a - 1, cote_b - 1}, lim[4] = {copies[0], copies[1], copies[2], copies[3]};
        r = limite_surface(plan, 0, total, toler, p.c, p.nv1, p.nu1, p.nv2, p.nu2, p.nbc, p.nbp, p.pts, p.tgt, p.uv1,
                           p.uv2, p.flags, cotes, lim);
    }
    return r;
}

// The start of both curve executors: the plane, the curve density and the record.
int debut(int elt, int* plan, int* nb, AGC_HISTOGEO* h)
{
    *plan = l_plan(elt);
    rc_plan_cre = *plan;
    // The nb of the curve already held by elt is handed on to each curve stored, so it is read
    // before any result is written.
    COURBE k;
    init_courbe(&k);
    l_struct_courbe(&k, elt);
    *nb = k.nb;
    return agc_lit_histo_geo(h, elt);
}

int echoue(int elt, int r)
{
    // Returns r unchanged, which lets an executor leave in one statement. Zero does nothing to
    // elt.
    if (r != 0 && valid_elt(elt)) a_exis(elt);
    return r;
}

}  // namespace

int exec_surf_intersection_multi(int, int elt)
{
    int plan = 0, nb = 0;
    AGC_HISTOGEO h{};
    if (int r = debut(elt, &plan, &nb, &h)) return echoue(elt, r);
    const bool limitee = h.typdef == INTERSECTION_LIMITEE;
    SuGroupes g;
    int r = su_lit_groupes(h, 2, limitee, g);
    // Taken out before the record is released. The status of the reading is tested only after that
    // release, so both outcomes free the record.
    const double tol_chaine = su_tolerance_chainage(h.vec[0]);
    agc_libere_histo_geo(&h);
    if (r != 0) return echoue(elt, r);
    su_reinitialise_copies(g);
    int n = 0;
    type_resultat** pieces = nullptr;
    for (int i = 0; i < g.n[0] && r == 0; i++) {
        AGC_ELT a;
        agc_init_elt(&a);
        // Boxes are read in the result plane, so that surfaces coming from different planes can be
        // compared. The returns inside these loops must free the pieces themselves.
        if ((r = agc_lit_tout_elt_repere(plan, g.surf[0][i], &a)) != 0) {
            desalloue_struct_res(0, n, pieces);
            return echoue(elt, r);
        }
        for (int j = 0; j < g.n[1] && r == 0; j++) {
            AGC_ELT b;
            agc_init_elt(&b);
            if ((r = agc_lit_tout_elt_repere(plan, g.surf[1][j], &b)) != 0) {
                desalloue_struct_res(0, n, pieces);
                return echoue(elt, r);
            }
            // Pairs whose boxes do not meet are dropped before their supports are loaded.
            if (!surf_int_surf_boite(a.boi, b.boi, tolC)) continue;
            const int copies[4] = {g.copie[0][i][0], g.copie[0][i][1], g.copie[1][j][0], g.copie[1][j][1]};
            // A limited variant marches on the first copy where there is one, so a later pair
            // starts from that copy as the earlier pairs left it.
            const int sa = limitee && copies[0] < MAXELT_gen ? copies[0] : g.surf[0][i];
            const int sb = limitee && copies[2] < MAXELT_gen ? copies[2] : g.surf[1][j];
            r = paire_intersection(plan, sa, sb, g.cote[0][i], g.cote[1][j], limitee ? copies : nullptr, g.tol, &n,
                                   &pieces);
        }
    }
    // No piece at all gives 100, whether the boxes kept the pairs apart or the marching found
    // nothing.
    if (n == 0) r = 100;
    if (r != 0) {
        desalloue_struct_res(0, n, pieces);
        return echoue(elt, r);
    }
    return echoue(elt, su_ecrit_courbes_multi(plan, elt, nb, tol_chaine, n, pieces));
}

int exec_surf_planjoint_multi(int, int elt)
{
    int plan = 0, nb = 0;
    AGC_HISTOGEO h{};
    if (int r = debut(elt, &plan, &nb, &h)) return echoue(elt, r);
    const bool limitee = h.typdef == PLANJOINT_LIMITE;
    double d[3] = {h.vec[0], h.vec[1], h.vec[2]};
    // Here mod1 is the mode passed to calcul_vecteur and not the size of a second group.
    const int ref = h.poi1, mode = h.mod1;
    SuGroupes g;
    int r = su_lit_groupes(h, 1, limitee, g);
    const double tol_chaine = su_tolerance_chainage(h.vec[3]);
    agc_libere_histo_geo(&h);
    // A direction taken from an element is computed again from it, so the curves follow that
    // element when it changes. A ref of MAXELT_gen leaves the stored d in force.
    if (r == 0 && ref >= 0 && ref < MAXELT_gen) {
        double pt[3];
        r = calcul_vecteur(ref, mode, plan, d, pt);
    }
    if (r != 0) return echoue(elt, r);
    // Tested before the copies are reset, so an unusable direction leaves them untouched.
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]) || norme_3d(d) < tolC)
        return echoue(elt, 317);
    su_reinitialise_copies(g);
    int n = 0;
    type_resultat** pieces = nullptr;
    // The joint plane limits nothing: the curves of a limited variant are those of its first copy.
    for (int i = 0; i < g.n[0] && r == 0; i++) {
        const int s = limitee && g.copie[0][i][0] < MAXELT_gen ? g.copie[0][i][0] : g.surf[0][i];
        int nc = 0, nt = 0;
        t_intersur** chaines = nullptr;
        r = su_planjoint_surface(plan, g.surf[0][i], s, d, g.tol, &nc, &chaines, &nt);
        if (r == 0) r = su_pieces_courbes(nc, chaines, g.tol, &n, &pieces);
        if (chaines) desalloue_structure_complete(chaines, nt, 0);
    }
    // 317 is the code for an unusable direction and is kept even without any piece; other outcomes
    // with no piece become 100.
    if (n == 0 && r != 317) r = 100;
    if (r != 0) {
        desalloue_struct_res(0, n, pieces);
        return echoue(elt, r);
    }
    return echoue(elt, su_ecrit_courbes_multi(plan, elt, nb, tol_chaine, n, pieces));
}

int exec_surf_raccord_courbe_multi(int, int)
{
    rc_plan_cre = istate[IS_PLAN_ACTIF];
    return 1;
}
