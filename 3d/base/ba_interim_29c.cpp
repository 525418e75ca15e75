// Interim lasso services of the profile monitors: the free segments (type 2) and arcs (type 3)
// marked by the selection box chained by their coinciding ends; listed in doc/interim.md.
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
