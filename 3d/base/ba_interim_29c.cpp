// Interim selection box and lasso services of the profile monitors: a box from two picks, the
// free segments (type 2) and arcs (type 3) inside it chained by their coinciding ends; listed in
// doc/interim.md.
#include "ba_interim_29c.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"

namespace {

bool chainable(int elt) { return valid_elt(elt) && (l_type(elt) == 2 || l_type(elt) == 3); }

bool extremites(int elt, double* ext)
{
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(1, &nb, &fca, elt) || !fca || nb < 6) return false;
    std::memcpy(ext, fca, 6 * sizeof(double));
    return true;
}

bool confondus(const double* p, const double* q)
{
    return std::fabs(p[0] - q[0]) <= tolC && std::fabs(p[1] - q[1]) <= tolC &&
           std::fabs(p[2] - q[2]) <= tolC;
}

// Switch of the kind of an element (segments item 9, arcs item 10).
bool kind_on(int elt) { return bstate[l_type(elt) == 2 ? 9 : 10] != 0; }

// A marked free element of `libres` other than `sauf` touching p: its index, and the touching end.
int touche(const std::vector<int>& libres, const std::vector<bool>& pris, const double* p,
           int sauf, int* bout)
{
    for (size_t i = 0; i < libres.size(); ++i) {
        if (pris[i] || (int)i == sauf) continue;
        double e[6];
        extremites(libres[i], e);
        for (int k = 0; k < 2; ++k)
            if (confondus(e + 3 * k, p)) {
                *bout = k;
                return (int)i;
            }
    }
    return -1;
}

int ajoute_profil(AGC_SAISIE_PROFIL* s, AGC_REF_PROFIL ref)
{
    unsigned avant = (unsigned)s->nbprof * 16u;
    auto* l = static_cast<AGC_REF_PROFIL*>(mallocC(avant + 16u));
    if (!l) return -16011;
    if (s->nbprof > 0) {
        std::memcpy(l, s->lprof, avant);
        freeC(s->lprof, avant);
    }
    l[s->nbprof] = ref;
    s->lprof = l;
    s->nbprof++;
    return 0;
}

// Builds the chain of the new last entry; a chain that cannot be built is dropped.
void construit_dernier(AGC_SAISIE_PROFIL* s)
{
    bufi[0] = 0;
    if (agc_cree_profil_unitaire(s->nbprof - 1, s, nullptr) == 0) return;
    if (s->nbprof == 1) {
        agc_desalloue_saisie_profil(s);
        return;
    }
    s->nbprof--;  // the block keeps its size until the next append or release
    auto* l = static_cast<AGC_REF_PROFIL*>(mallocC((unsigned)s->nbprof * 16u));
    if (!l) return;
    std::memcpy(l, s->lprof, (unsigned)s->nbprof * 16u);
    freeC(s->lprof, (unsigned)(s->nbprof + 1) * 16u);
    s->lprof = l;
}

}  // namespace

int init_moni_manip(CREATION_BOITE* boite)
{
    std::memset(boite, 0, sizeof *boite);
    init_triplet(&boite->box.pmi);
    init_triplet(&boite->box.pma);
    boite->nomes1 = 748;
    boite->nomes2 = 934;
    boite->fclic = 1;
    boite->npl = -1;
    boite->nopro = MAXPRO_gen;
    return 0;
}

int moni_manip(CREATION_BOITE* boite)
{
    AGT_ENTREE e{};
    int r = agt_entree(2, &e);
    if (r) return r;
    boite->box.pma.pt[0] = e.xut;
    boite->box.pma.pt[1] = e.yut;
    if (boite->f1 <= 0) boite->f1 = e.fen;
    boite->icas = 0;
    boite->sortie = 3;
    return 0;
}

namespace {

bool dans_boite(int n, const CREATION_BOITE* boite)
{
    const double* a = boite->box.pmi.pt;
    const double* b = boite->box.pma.pt;
    const double x0 = std::min(a[0], b[0]), x1 = std::max(a[0], b[0]);
    const double y0 = std::min(a[1], b[1]), y1 = std::max(a[1], b[1]);
    auto dedans = [&](const double* p) {
        return p[0] >= x0 && p[0] <= x1 && p[1] >= y0 && p[1] <= y1;
    };
    double e[6];
    return chainable(n) && kind_on(n) && extremites(n, e) && dedans(e) && dedans(e + 3);
}

bool du_cas(int n, const CREATION_BOITE* boite)
{
    if (boite->icas > 0) return n == boite->icas && valid_elt(n);
    if (boite->icas == -1)
        return n >= 4 && valid_elt(n) && l_exis(n) && l_visu(n) && test_axe_plan(n, l_plan(n)) < 0;
    return n >= NB_ELT_RESERVES && dans_boite(n, boite);
}

}  // namespace

int ecr_eff_bit_mani(int mode, CREATION_BOITE* boite)
{
    if (mode == 1 && !boite->fclic) sup_elts_manipes(boite->f1, 0);
    for (int n = 4; n <= pos_fin_elt_gen && n < MAXELT_gen; ++n) {
        if (!du_cas(n, boite)) continue;
        switch (mode) {
        case 0: a_manip(n); break;
        case 2:
            // Deleted with its mark, so that the undo of a deletion brings it back.
            e_manip(n);
            sup_bdd_elt(n);
            break;
        case 4: e_manip(n); break;
        case 1:
            if (!boite->fclic) {
                e_manip(n);
                break;
            }
            [[fallthrough]];
        case 3:
            if (l_manip(n)) a_manip(n);
            else e_manip(n);
            break;
        default: break;
        }
    }
    return 0;
}

int sup_elts_manipes(int, int zero)
{
    for (int n = 4; n <= pos_fin_elt_gen && n < MAXELT_gen; ++n)
        if (zero != 1 || valid_elt(n)) a_manip(n);
    return 1;
}

int lasso_traite_profil(int, int fenetre, AGC_SAISIE_PROFIL* s)
{
    std::vector<int> libres;
    for (int n = NB_ELT_RESERVES; n <= pos_fin_elt_gen && n < MAXELT_gen; ++n)
        if (chainable(n) && l_manip(n) && !l_prof(n)) libres.push_back(n);
    std::vector<bool> pris(libres.size(), false);
    for (size_t i = 0; i < libres.size(); ++i) {
        if (pris[i] || s->nbprof >= s->maxpro) continue;
        // Back to the start of the chain of element i, then forward to its end.
        int debut = (int)i, inv = 0;
        double e[6];
        extremites(libres[i], e);
        double p[3] = {e[0], e[1], e[2]};
        std::vector<bool> vus(libres.size(), false);
        vus[i] = true;
        for (int bout, j; (j = touche(libres, vus, p, debut, &bout)) >= 0;) {
            vus[j] = true;
            debut = j;
            inv = bout == 0 ? 1 : 0;
            extremites(libres[j], e);
            std::memcpy(p, e + 3 * (1 - bout), sizeof p);
        }
        int fin = debut, invfin = inv;
        pris[debut] = true;
        extremites(libres[debut], e);
        std::memcpy(p, e + 3 * (1 - inv), sizeof p);
        for (int bout, j; (j = touche(libres, pris, p, fin, &bout)) >= 0;) {
            pris[j] = true;
            fin = j;
            invfin = bout;
            extremites(libres[j], e);
            std::memcpy(p, e + 3 * (1 - bout), sizeof p);
        }
        if (s->nplanusi <= 0) s->nplanusi = l_plan(libres[debut]);
        s->fen = fenetre;
        s->typdef = 1;
        if (ajoute_profil(s, {libres[debut], inv, libres[fin], invfin})) break;
        construit_dernier(s);
    }
    return 0;
}

int recherche_plus_proche_seg_arc(int, int, int fenetre, double* point, AGC_SAISIE_PROFIL* s)
{
    int meilleur = MAXELT_gen;
    double dmin = 0;
    for (int n = NB_ELT_RESERVES; n <= pos_fin_elt_gen && n < MAXELT_gen; ++n) {
        double e[6];
        if (!chainable(n) || l_prof(n) || !extremites(n, e)) continue;
        const double m[2] = {(e[0] + e[3]) / 2, (e[1] + e[4]) / 2};
        double d = std::hypot(m[0] - point[0], m[1] - point[1]);
        if (meilleur == MAXELT_gen || d < dmin) {
            meilleur = n;
            dmin = d;
        }
    }
    if (meilleur == MAXELT_gen) return 0;
    s->autom = 1;
    if (s->nplanusi <= 0) s->nplanusi = l_plan(meilleur);
    s->fen = fenetre;
    s->typdef = 1;
    if (ajoute_profil(s, {meilleur, 0, meilleur, 0}) == 0) construit_dernier(s);
    return 0;
}
