// Services of the profile input: the lasso treatment, the segment or arc nearest to a point, the
// restart of an open profile from its other end, cancelling a profile with its redrawing, and
// drawing a profile.
#include "ba_pro.h"
#include "ba_proi.h"

#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_rch.h"

std::vector<int> parcours_profil(int depart, int sens)
{
    std::vector<int> v;
    std::unordered_set<int> vus;
    for (int n = depart; n >= 0 && n < MAXELT_gen && n <= pos_fin_elt_gen && vus.insert(n).second;) {
        v.push_back(n);
        const int s = sens ? l_prosu(n) : l_propr(n);
        if (s == 0 || s == MAXELT_gen) break;
        n = std::abs(s);
    }
    return v;
}

void trace_elt_profil(int elt, int fen)
{
    bufi[0] = fen;
    bufi[1] = istate[IS_MODE_TRACE];
    agt_trace_elt(elt);
}

void efface_elt_profil(int elt, int fen)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    bufi[0] = fen;
    bufi[1] = -4;
    agt_trace_elt(elt);
    istate[IS_MODE_TRACE] = mode;
}

namespace {

// Types that make a profile by themselves.
bool profil_seul(int t) { return t == 5 || t == 6 || t == 9 || t == 19 || t == 66; }

void dessine(int debut, int fen)
{
    bufi[0] = fen;
    if (bstate[BS_VISUANALYSE])
        agc_trace_analyse_profil(debut);
    else
        agt_trace_profil(debut);
}

// lprof grows by one record; the tracked allocator's block of nbprof + 1 records.
bool ajoute_reference(AGC_SAISIE_PROFIL* s, AGC_REF_PROFIL ref)
{
    const unsigned avant = (unsigned)s->nbprof * sizeof(AGC_REF_PROFIL);
    auto* l = static_cast<AGC_REF_PROFIL*>(mallocC(avant + sizeof(AGC_REF_PROFIL)));
    if (!l) return false;
    if (s->nbprof > 0 && s->lprof) {
        std::memcpy(l, s->lprof, avant);
        freeC(s->lprof, avant);
    }
    l[s->nbprof] = ref;
    s->lprof = l;
    return true;
}

// Gives back the record under construction (index nbprof).
void retire_reference(AGC_SAISIE_PROFIL* s)
{
    const unsigned apres = (unsigned)s->nbprof * sizeof(AGC_REF_PROFIL);
    if (s->nbprof == 0) {
        freeC(s->lprof, sizeof(AGC_REF_PROFIL));
        s->lprof = nullptr;
        return;
    }
    auto* l = static_cast<AGC_REF_PROFIL*>(mallocC(apres));
    if (l) std::memcpy(l, s->lprof, apres);
    freeC(s->lprof, apres + sizeof(AGC_REF_PROFIL));
    s->lprof = l;
}

// The chain builder takes only counted records: the one under construction is counted for the
// call.
bool chaine(AGC_SAISIE_PROFIL* s)
{
    bufi[0] = 0;
    s->nbprof++;
    const bool ok = agc_cree_profil_unitaire(s->nbprof - 1, s, nullptr) == 0;
    s->nbprof--;
    return ok;
}

// Restart of an open profile from its other end, once more when it still starts and ends on
// the same element.
bool lasso_profil_ouvert(int fen, AGC_SAISIE_PROFIL* s)
{
    bool ok = false;
    for (int essai = 0; essai < 2; ++essai) {
        AGC_REF_PROFIL& r = s->lprof[s->nbprof];
        annule_efface_profil(0, fen, r.debut);
        r.debut = r.fin;
        r.invdeb = r.invfin == 0 ? 1 : 0;
        ok = chaine(s);
        const AGC_REF_PROFIL& n = s->lprof[s->nbprof];
        if (!ok || n.debut != n.fin) break;
    }
    return ok;
}

// Chains the record under construction: a lone element gets empty links, others are chained
// automatically, from the other end when that fails and open profiles are allowed.
bool construit(int fen, AGC_SAISIE_PROFIL* s)
{
    const int e = s->lprof[s->nbprof].debut;
    if (profil_seul(l_type(e))) {
        e_prof(e, 0, 0);
        return true;
    }
    if (chaine(s)) return true;
    if (!s->ouvert) return false;
    lasso_profil_ouvert(fen, s);
    return true;
}

// A failed chain: the element and those after it leave their profile, redrawn when asked.
void defait(int e, int fen, int trace)
{
    for (int n : parcours_profil(e, 1)) {
        a_prof(n);
        if (trace) trace_elt_profil(n, fen);
    }
}

struct Proche {
    int elt = MAXELT_gen;
    double d = 0;
    bool vers_fin = false;
};

bool candidat(int fen, int n)
{
    const int t = l_type(n);
    if (t != 2 && t != 3 && t != 6) return false;  // curves are not taken
    if (!elt_filtre(fen, n, 0)) return false;
    if (!bstate[BS_FILTRE_FENETRES] && !traite_etat_a_t(t, l_color(n), l_trait(n))) return false;
    return couchesearch_valid(fen, l_couche(n)) && niveausearch_valid(fen, l_ngda(n)) &&
           projecsearch_valid(fen, l_plan(n));
}

}  // namespace

int annule_efface_profil(int trace, int f, int ind)
{
    if (ind < 0 || ind >= MAXELT_gen || !l_prof(ind)) return 0;
    // Both directions read before any link is removed; a closed profile is in the first list.
    const std::vector<int> avant = parcours_profil(ind, 1);
    std::vector<int> arriere = parcours_profil(ind, 0);
    const std::unordered_set<int> devant(avant.begin(), avant.end());
    auto retire = [&](int n, bool bout) {
        if (bout && trace) efface_elt_profil(n, f);
        a_prof(n);
        if (trace) trace_elt_profil(n, f);
    };
    for (size_t i = 1; i < avant.size(); ++i) retire(avant[i], i + 1 == avant.size());
    for (size_t i = 0; i < arriere.size(); ++i)
        if (i == 0 || !devant.count(arriere[i])) retire(arriere[i], i + 1 == arriere.size());
    return 0;
}

int lasso_traite_profil(int flag_trace, int fen, AGC_SAISIE_PROFIL* s)
{
    s->fen = fen;
    s->typdef = 1;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n) || !l_manip(n)) continue;
        if (l_type(n) == 5)
            a_manip(n);
        else if (l_prof(n))
            annule_efface_profil(0, fen, n);
    }
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n) || !l_manip(n)) continue;
        if (s->nbprof >= s->maxpro) {
            a_manip(n);
            continue;
        }
        if (!ajoute_reference(s, {n, 0, n, 1})) break;
        if (s->nplanusi <= 0) s->nplanusi = l_plan(n);
        const bool ok = construit(fen, s);
        const int debut = s->lprof[s->nbprof].debut;
        for (int e : parcours_profil(debut, 1)) a_manip(e);
        a_manip(n);
        if (!ok) {
            retire_reference(s);
            defait(n, fen, flag_trace);
            continue;
        }
        if (s->nplanusi <= 0) s->nplanusi = l_plan(debut);
        s->nbprof++;
        if (flag_trace) dessine(debut, fen);
    }
    return 0;
}

int recherche_plus_proche_seg_arc(int trace, int npl, int fen, double* pmin, AGC_SAISIE_PROFIL* s)
{
    Proche p;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n) || !candidat(fen, n)) continue;
        double e[9] = {};
        int32_t nb = 3;
        if (!l_tabfca(3, &nb, e, n) || nb < 2) continue;
        if (l_plan(n) != npl) {
            if (calcule_repere_3d(npl, l_plan(n)) != 0) continue;
            proj_3d(l_type(n) == 2 ? 2 : 3, e);
        }
        const int t = l_type(n);
        const double d = t == 2 ? pdistd(pmin, e, 1) : pdistc(pmin, e, t == 6 ? 0 : 1);
        if (p.elt != MAXELT_gen && !(d < p.d)) continue;
        p.elt = n;
        p.d = d;
        auto d3 = [&](const double* q) {
            return std::hypot(q[0] - pmin[0], q[1] - pmin[1], q[2] - pmin[2]);
        };
        p.vers_fin = d3(e + 3) < d3(e);
    }
    if (p.elt == MAXELT_gen) return 0;
    if (l_prof(p.elt)) annule_efface_profil(0, fen, p.elt);
    if (s->nplanusi <= 0) s->nplanusi = l_plan(p.elt);
    double ref[3] = {pmin[0], pmin[1], pmin[2]};
    if (s->nplanusi != npl) {
        if (calcule_repere_3d(s->nplanusi, npl) != 0) return 0;
        proj_3d(1, ref);
    }
    s->autom = 1;
    std::memcpy(s->pref, ref, sizeof ref);
    s->eta.profil = 0;
    const int inv = p.vers_fin ? 1 : 0;
    if (!ajoute_reference(s, {p.elt, inv, p.elt, inv ? 0 : 1})) return 0;
    if (!construit(fen, s)) {
        defait(p.elt, fen, 0);
        retire_reference(s);
        s->autom = 0;
        return 0;
    }
    s->typdef = 1;
    const int debut = s->lprof[s->nbprof].debut;
    s->nbprof++;
    if (trace) dessine(debut, fen);
    return 0;
}

int trace_profil(int fen, int debut, int)
{
    bufi[0] = fen;
    return agc_trace_analyse_profil(debut);
}

namespace {

std::vector<int> profils_neufs;

}  // namespace

int note_profil_neuf(int debut)
{
    profils_neufs.push_back(debut);
    return 0;
}

int rend_profils_neufs(int laisse)
{
    if (laisse)
        for (int d : profils_neufs)
            if (d >= 0 && !fin_elt(d) && l_prof(d)) annule_profil(d);
    profils_neufs.clear();
    return 0;
}
