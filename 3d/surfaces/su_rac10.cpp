// Executor of the multi-surface blend: the fillet of every pair of a surface of the first group
// and one of the second, pieces chained across the pairs by their sections and lofted into one
// surface per chain; with two radii a first pass lets the radius evolve along whole chains.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "agc_bdd.h"
#include "agc_his.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "su_cmd_int.h"
#include "su_mtl_f.h"
#include "su_multi_int.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

constexpr int RACCORD_LIMITE = 20269;
// The section points start at offsets 0, 3 and 6 and the spine point at 9, while the tangents are
// stored apart with a stride of 3: point 2 is at pt + 24, its tangent at tg + 6.
constexpr int LARGEUR = 12;  // numbers of a blend trace point: three section points, the spine point

// The pieces of the chained traces of one pair: the sections the section mode keeps.
int pieces_raccord(int nc, t_intersur** chaines, const SuValeursRaccord& v, int* n, type_resultat*** pieces)
{
    for (int k = 0; k < nc; k++) {
        const t_intersur* t = chaines[k];
        if (t->nbp <= 0) continue;
        std::vector<int> garde(t->nbp, 1);
        // Mode 0 thins the sections; in the other modes the flags stay at 1 and all sections are
        // kept.
        if (v.mode == 0) {
            // The deviation is measured along the spine, whose points are first taken out of the
            // trace into packed triples.
            std::vector<double> epine(3 * (size_t)t->nbp);
            for (int i = 0; i < t->nbp; i++)
                for (int c = 0; c < 3; c++) epine[3 * i + c] = t->pt[LARGEUR * i + 9 + c];
            std::fill(garde.begin(), garde.end(), 0);
            int nb = 0;
            trie_liste_pts_fleche(epine.data(), t->nbp, v.tol, garde.data(), &nb);
            // Both end sections are kept whatever the thinning says, since pieces are chained by
            // them. This also guarantees that m is at least 1, which the m - 1 below relies on.
            garde[0] = garde[t->nbp - 1] = 1;
        }
        const int m = (int)std::count_if(garde.begin(), garde.end(), [](int x) { return x != 0; });
        if (ajoute_une_struct_res(1, m, n, pieces) != 0) return 6;
        type_resultat* r = (*pieces)[*n - 1];
        int j = 0;
        for (int i = 0; i < t->nbp; i++) {
            if (!garde[i]) continue;
            const double* p = t->pt + LARGEUR * i;
            std::memcpy(r->tabptc + 3 * j, p, 24);
            std::memcpy(r->tabpt1 + 3 * j, p + 3, 24);
            std::memcpy(r->tabpt2 + 3 * j, p + 6, 24);
            std::memcpy(r->tgttot + 3 * j, t->tg + 3 * i, 24);
            j++;
        }
        // The end tangents come from the kept sections: with m = 4 the last one starts at number 9
        // of tgttot.
        std::memcpy(r->tgtdeb, r->tgttot, 24);
        std::memcpy(r->tgtfin, r->tgttot + 3 * (m - 1), 24);
    }
    return 0;
}

// The fillet of one pair whose supports are loaded: its pieces appended; with copies, both
// copies limited along it. 0 or the first error.
int paire_raccord(int plan, SU_SUPPORTS& p, double r1, double r2, int loi, const int* cotes,
                  std::vector<type_branche*>& siennes, const SuValeursRaccord& v, const int* copies, int* n,
                  type_resultat*** pieces)
{
    int total = 0;
    double toler[4] = {epsuv, epsuv, epsuv, epsuv};
    // An empty siennes means a constant radius and is passed as a null table of 0 branches;
    // otherwise the branches bring the evolving radius. The side codes have already been lowered
    // by 1, unlike those paire_marchee receives.
    int r = calcul_raccord_surface_multi(r1, r2, loi, p.l1, cotes[0], p.l2, cotes[1], p.nu1, p.nv1, p.nu2, p.nv2, p.nbc,
                                         p.nbp, p.pts, p.tgt, p.uv1, p.uv2, &total, toler,
                                         siennes.empty() ? nullptr : siennes.data(), (int)siennes.size());
    // A pair without a fillet returns 0 and adds nothing.
    if (r != 0 || total <= 0) return r;
    t_intersur **traces = nullptr, **chaines = nullptr;
    int nt = 0, nc = 0;
    r = affecte_structure(plan, 1, 0, total, &nt, 0, p.c, p.nv1, p.nu1, p.nv2, p.nu2, p.nbc, p.nbp, p.pts, p.tgt, p.uv1,
                          p.uv2, &traces);
    // Mode 0 thins afterwards with v.tol, so the readjustment gets half of it: 0.01 for a
    // tolerance of 0.02. Without thinning it gets the whole.
    if (r == 0) r = reajuste_resultat(1, 0, v.mode == 0 ? v.tol / 2 : v.tol, nt, traces, &nc, &chaines);
    if (r == 0) r = pieces_raccord(nc, chaines, v, n, pieces);
    if (chaines) desalloue_structure_complete(chaines, nt, 1);
    if (traces) desalloue_structure_complete(traces, nt, 1);
    // Uses the marching arrays still held in p, hence its place here, before the caller releases
    // the supports.
    if (r == 0 && copies) {
        int c2[2] = {cotes[0], cotes[1]}, lim[4] = {copies[0], copies[1], copies[2], copies[3]};
        r = limite_surface(plan, 1, total, toler, p.c, p.nv1, p.nu1, p.nv2, p.nu2, p.nbc, p.nbp, p.pts, p.tgt, p.uv1,
                           p.uv2, p.flags, c2, lim);
    }
    return r;
}

// The boxes of the surfaces of both groups read in the result plane; 0 or the reader's error.
int boites(int plan, const SuGroupes& g, std::vector<std::array<double, 6>>* b)
{
    // Boxes are pushed in group order, so b[s][i] belongs to g.surf[s][i]. They are read once
    // because up to two passes over the pairs consult them.
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < g.n[s]; i++) {
            AGC_ELT e;
            agc_init_elt(&e);
            if (int r = agc_lit_tout_elt_repere(plan, g.surf[s][i], &e)) return r;
            std::array<double, 6> x;
            std::copy(e.boi, e.boi + 6, x.begin());
            b[s].push_back(x);
        }
    return 0;
}

}  // namespace

int exec_surf_raccord_multi(int, int elt)
{
    const int plan = l_plan(elt);
    rc_plan_cre = plan;
    auto echoue = [&](int r) {
        if (r != 0 && valid_elt(elt)) a_exis(elt);
        return r;
    };
    AGC_HISTOGEO h{};
    if (int r = agc_lit_histo_geo(&h, elt)) return echoue(r);
    const bool limitee = h.typdef == RACCORD_LIMITE;
    SuGroupes g;
    int r = su_lit_groupes(h, 2, limitee, g);
    const int loi = h.libre;
    // Both radii are stored in the point of the first triplet; an empty record gives 0, which is
    // refused below with 43.
    const double r1 = h.nbtri > 0 ? h.tri[0].pt[0] : 0, r2 = h.nbtri > 0 ? h.tri[0].pt[1] : 0;
    SuValeursRaccord v;
    v.coef = h.vec[6];
    // The finite test precedes the cast because converting a NaN or an infinite value to int is
    // undefined in C++. A mode outside 0 to 2 falls back to 2.
    v.cercles = std::isfinite(h.vec[7]) ? (int)h.vec[7] : 0;
    v.tol_cercle = h.vec[8];
    v.mode = std::isfinite(h.vec[9]) ? (int)h.vec[9] : 0;
    if (v.mode < 0 || v.mode > 2) v.mode = 2;
    v.tol = g.tol;
    // Slot 8 serves twice: as it stands in v.tol_cercle, and here, with a fallback, for the
    // chaining.
    const double tol_chaine = su_tolerance_chainage(h.vec[8]);
    agc_libere_histo_geo(&h);
    if (r != 0) return echoue(r);
    // Refused before the copies are reset, so bad radii leave them as they were.
    if (!std::isfinite(r1) || !std::isfinite(r2) || r1 < tolC || r2 < tolC) return echoue(43);
    su_reinitialise_copies(g);
    std::vector<std::array<double, 6>> boite[2];
    if ((r = boites(plan, g, boite)) != 0) return echoue(r);
    // Radii closer than tolmC count as one constant radius, and the first pass is skipped.
    const bool evolutif = std::fabs(r1 - r2) > tolmC;
    int nbra = 0;
    type_branche** branches = nullptr;
    if (evolutif) {
        // First pass: the branches of every pair with the radius along whole chains; a pair
        // whose supports cannot be prepared is left to the second pass, which reports it.
        for (int i = 0; i < g.n[0]; i++)
            for (int j = 0; j < g.n[1]; j++) {
                if (!surf_int_surf_boite(boite[0][i].data(), boite[1][j].data(), tolC)) continue;
                SU_SUPPORTS p;
                if (su_charge_supports(plan, g.surf[0][i], g.surf[1][j], p) != 0) continue;
                // The pair numbers i and j go in with the branches, and the second pass finds
                // those of a pair by them. This pass works on the picked surfaces, even in a
                // limited variant.
                calcul_evalue_raccord_surface_multi(i, j, r1, r2, loi, p.l1, g.cote[0][i] - 1, p.l2,
                                                    g.cote[1][j] - 1, p.nu1, p.nv1, p.nu2, p.nv2, p.nbc, p.nbp, p.pts,
                                                    p.tgt, p.uv1, p.uv2, &nbra, &branches);
                su_libere_supports(1, p);
            }
        if (nbra == 0) return echoue(100);
        // Treats the branches of all pairs together, so it must come after the last pair has been
        // evaluated and before any fillet is computed.
        traite_tableau_branche(nbra, branches);
    }
    int n = 0;
    type_resultat** pieces = nullptr;
    for (int i = 0; i < g.n[0] && r == 0; i++)
        for (int j = 0; j < g.n[1] && r == 0; j++) {
            if (!surf_int_surf_boite(boite[0][i].data(), boite[1][j].data(), tolC)) continue;
            std::vector<type_branche*> siennes;
            if (evolutif) {
                // siennes borrows its pointers from branches, which therefore has to live until
                // both loops are over.
                for (int k = 0; k < nbra; k++)
                    if (branches[k]->surf1 == i && branches[k]->surf2 == j) siennes.push_back(branches[k]);
                // A pair without a branch must be skipped here: an empty list passed on would be
                // taken for a constant radius.
                if (siennes.empty()) continue;
            }
            const int ca = g.copie[0][i][0], cb = g.copie[1][j][0];
            SU_SUPPORTS p;
            r = su_charge_supports(plan, limitee && ca < MAXELT_gen ? ca : g.surf[0][i],
                                   limitee && cb < MAXELT_gen ? cb : g.surf[1][j], p);
            // This leaves the inner loop only; the test of r in the outer one then ends the pass.
            if (r != 0) break;
            const int cotes[2] = {g.cote[0][i] - 1, g.cote[1][j] - 1};
            const int lim[4] = {ca, g.copie[0][i][1], cb, g.copie[1][j][1]};
            r = paire_raccord(plan, p, r1, r2, loi, cotes, siennes, v, limitee ? lim : nullptr, &n, &pieces);
            su_libere_supports(1, p);
        }
    if (evolutif) desalloue_tableau_branche(nbra, branches);
    if (n == 0) return echoue(100);
    if (r != 0) {
        desalloue_struct_res(1, n, pieces);
        return echoue(r);
    }
    // From here n counts chains: three pieces that meet end to end have become one, and give one
    // surface.
    if (traite_tableau_resultat(1, &n, &pieces, tol_chaine) != 1) {
        desalloue_struct_res(1, n, pieces);
        return echoue(6);
    }
    int* elts = nullptr;
    r = alloue_tableaux_elts(1, plan, elt, &elts, n);
    SURF tete;
    init_surface(&tete);
    // The header of elt is read before the first surface is stored, then handed to each of them.
    l_struct_surface(&tete, elt);
    std::vector<double> sections;
    for (int k = 0; k < n && r == 0; k++) {
        const type_resultat* c = pieces[k];
        // Nine numbers per section, its three points side by side: section 2 fills places 18 to
        // 26.
        sections.assign(9 * (size_t)c->nbp, 0);
        for (int i = 0; i < c->nbp; i++) {
            std::memcpy(&sections[9 * i], c->tabptc + 3 * i, 24);
            std::memcpy(&sections[9 * i + 3], c->tabpt1 + 3 * i, 24);
            std::memcpy(&sections[9 * i + 6], c->tabpt2 + 3 * i, 24);
        }
        r = su_stocke_raccord(c->nbp, sections.data(), c->tgttot, v, plan, tete, elts[k]);
    }
    // Reached after a failed storing too, so both tables are released either way.
    desalloue_tableaux_elts(elts, n);
    desalloue_struct_res(1, n, pieces);
    return echoue(r);
}
