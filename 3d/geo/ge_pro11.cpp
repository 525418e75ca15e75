// Profile cycles: storing generated elements with the numbers of the previous cycle, taking a
// ring apart, drawing it, finding its head and forgetting its history.
#include "ge_cyc.h"

#include "ge_cmd.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_loc.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "ge_blo.h"
#include "ge_tra.h"
#include "tk_lis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int none() { return MAXELT_gen; }

// The ring link of n as the history gives it: negated for a deleted element, none without one.
int lien(int n)
{
    int v = MAXELT_gen;
    if (!l_pnt_his(0, &v, n))
        return MAXELT_gen;
    return v;
}

void pose_lien(int n, int v)
{
    if (tes_pnt_his(n) < 1)
        all_pnt_his(1, n);
    e_pnt_his(0, v, n);
}

// A walk over a ring visits each element once and never more elements than the table holds.
class Marche {
public:
    Marche() : vu_(std::size_t(std::max(MAXELT_gen, 0)), false) {}
    // False when n is none, outside the table, or met before.
    bool passe(int n)
    {
        const int a = std::abs(n);
        if (n == MAXELT_gen || a >= MAXELT_gen || vu_[std::size_t(a)])
            return false;
        vu_[std::size_t(a)] = true;
        return true;
    }

private:
    std::vector<bool> vu_;
};

int points_de(int ityp) { return ityp == 2 ? 2 : ityp == 1 ? 1 : 3; }

}  // namespace

int ge_test_elt_geo(int pos, int ityp, double* elt, int sarc)
{
    if (l_type(pos) != ityp || (ityp != 2 && ityp != 3))
        return 0;
    if (ityp == 3 && (l_sarc(pos) ? 1 : 0) != (sarc ? 1 : 0))
        return 0;
    const int nv = 3 * points_de(ityp);
    int32_t nb = 0;
    double* f = nullptr;
    if (!l_adrfca(1, &nb, &f, pos) || !f || nb < nv)
        return 0;
    for (int i = 0; i < nv; i++)
        if (std::fabs(f[i] - elt[i]) > tolC)
            return 0;
    return 1;
}

int ge_stock_elt_geo(int debfin, LI* li, int nbelt, int typdef, int ityp, int cc, int co, int is,
                     int np, double* e, int* noelt)
{
    const int no_prec = *noelt;
    int flag_sup = 0;
    int pos = no_prec;
    if (debfin != 1) {
        const int n = li ? li->n : 0;
        int entree = MAXELT_gen;
        if (debfin == 2 && n > 0)
            entree = li->l[0];
        else if (nbelt > 0 && nbelt < n)
            entree = li->l[n - nbelt];
        pos = std::abs(entree);
        // An entry no longer held (purged, or taken by another element) gives a new element.
        if (entree == MAXELT_gen || pos >= MAXELT_gen || (valid_elt(pos) && l_exis(pos)) ||
            (!valid_elt(pos) && !recup_bdd_elt(pos))) {
            pos = aj_bdd_elt();
            if (pos == 0)
                return 6;
            if (pos < 0)
                return pos;
        } else {
            if (entree < 0)
                flag_sup = ge_test_elt_geo(pos, ityp, e, is);
        }
        e_exis(pos);
        *noelt = pos;
        cre_his(pos);
        all_ent_his(3, pos);
        e_ent_his(0, typdef, pos);
        e_ent_his(1, 0, pos);
        e_ent_his(2, 0, pos);
        all_pnt_his(1, pos);
        e_pnt_his(0, no_prec, pos);
    }
    const int el = *noelt;
    e_type(ityp, el);
    e_couche(cc, el);
    e_color(co, el);
    e_plan(np, el);
    if (ityp == 200) {
        // The record takes its own copy of the corners.
        auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
        if (!coins)
            return 8;
        std::memcpy(coins, e, 24 * sizeof(double));
        ecrit_specifiques_aretes_faces(coins, el);
    } else
        e_tabfca(3, points_de(ityp), e, el);
    if (is == 1)
        e_sarc(el);
    else
        a_sarc(el);
    traitebdddra(el);
    if (flag_sup)
        sup_bdd_elt(el);
    return 0;
}

int ge_sup_liens_geo(int indelt, int indfin, LI* li, int* flag_sup)
{
    *li = Tli0;
    *flag_sup = 0;
    if (indfin == MAXELT_gen)
        return 0;
    int bval = valid_elt(indelt);
    Marche m;
    m.passe(indelt);
    for (int ind = indfin; std::abs(ind) != std::abs(indelt) && m.passe(ind);) {
        const int a = std::abs(ind);
        if (tes_his(a) == 0)
            break;
        Tliappend(ind, li);
        const int prec = lien(a);
        pose_lien(a, MAXELT_gen);
        if (bval == 0)
            bval = valid_elt(a);
        a_exis(a);
        sup_bdd_elt(a);
        ind = prec;
    }
    *flag_sup = bval == 0 ? 1 : 0;
    return 0;
}

int ge_sup_liens_elts_geo(int indelt, LI* li, int* flag_sup)
{
    return ge_sup_liens_geo(indelt, lien(indelt), li, flag_sup);
}

int ge_trace_geo(int inddeb, int indfin)
{
    if (indfin == MAXELT_gen)
        return 0;
    Marche m;
    m.passe(inddeb);
    for (int ind = indfin; std::abs(ind) != std::abs(inddeb) && m.passe(ind);) {
        if (ind > 0)
            pleltgeo_c(0, ind, 0, 0);
        ind = lien(std::abs(ind));
    }
    if (inddeb > 0 && inddeb != MAXELT_gen)
        pleltgeo_c(0, inddeb, 0, 0);
    return 0;
}

int ge_trace_elts_geo(LI* li)
{
    for (int i = 0; li && i < li->n; i++)
        ge_trace_geo(li->l[i], lien(li->l[i]));
    return 0;
}

int ge_cherche_pere_cycle_geo(int indelt, int* indref)
{
    *indref = none();
    Marche m;
    while (m.passe(indelt) && indelt >= 0) {
        int typdef = 0, nofo = 0;
        if (!tes_his(indelt) || !l_ent_his(0, &typdef, indelt) || typdef != GE_CYCLE)
            return 1;
        l_ent_his(1, &nofo, indelt);
        if (nofo != 0) {
            *indref = indelt;
            return 0;
        }
        indelt = lien(indelt);
    }
    return 1;
}

int ge_sup_histo_cycle_geo(int indelt)
{
    int tete = MAXELT_gen;
    if (ge_cherche_pere_cycle_geo(indelt, &tete) != 0)
        return 1;
    const int fin = lien(tete);
    if (fin == MAXELT_gen)
        return 0;
    Marche m;
    m.passe(tete);
    for (int ind = std::abs(fin); ind != tete && m.passe(ind);) {
        if (!tes_his(ind))
            break;
        const int prec = lien(ind);
        sup_his(ind);
        ind = std::abs(prec);
    }
    sup_his(tete);
    return 0;
}

void ge_abandonne_cycle_geo(int h, const std::vector<int>& stockes, bool demonte, LI* li)
{
    for (int e : stockes) {
        pose_lien(e, MAXELT_gen);
        sup_bdd_elt(e);
    }
    Tlifree(li);
    if (!demonte && tes_his(h)) {
        int fs = 0;
        ge_sup_liens_elts_geo(h, li, &fs);
        Tlifree(li);
    }
    if (tes_his(h))
        pose_lien(h, MAXELT_gen);
}

void ge_supprime_cycle_geo(int h)
{
    LI li = Tli0;
    int fs = 0;
    ge_sup_liens_elts_geo(h, &li, &fs);
    Tlifree(&li);
    sup_bdd_elt(h);
}

int ge_stocke_cycle_tam_geo(int h, int typdef, int premier, int dernier, bool blocs, int couche, int couleur,
                            int plan)
{
    LI li = Tli0;
    int flag_sup = 0;
    ge_sup_liens_elts_geo(h, &li, &flag_sup);
    int poi_cou = flag_sup ? MAXELT_gen : h;
    std::vector<int> stockes;
    int err = 0;
    const int pas = blocs ? 3 : 1;
    for (int i = premier, compt = 0, debfin = 1; !flag_sup && i <= dernier && err == 0; i += pas, compt++, debfin = 0) {
        if (debfin == 0 && i + pas - 1 == dernier)
            debfin = 2;
        double v[9];
        if (!blocs) {
            if (!lit_tam(i)) {
                err = -9063;
                break;
            }
            l_fcatam(v);
            err = ge_stock_elt_geo(debfin, &li, compt, typdef, l_typetam(i), couche, couleur, l_senstam(), plan, v,
                                   &poi_cou);
        } else {
            // The block record takes over its array of eight corners.
            auto* c = static_cast<double*>(mallocC(24 * sizeof(double)));
            if (!c) {
                err = 6;
                break;
            }
            for (int k = 0; k < 3; k++) {
                lit_tam(i + k);
                l_fcatam(v);
                std::memcpy(c + 9 * k, v, (k < 2 ? 9 : 6) * sizeof(double));
            }
            err = ge_stock_elt_geo(debfin, &li, compt, typdef, 200, couche, couleur, 1, plan, c, &poi_cou);
        }
        if (err == 0 && debfin != 1)
            stockes.push_back(poi_cou);
    }
    if (err != 0)
        ge_abandonne_cycle_geo(h, stockes, true, &li);
    else
        pose_lien(h, poi_cou);
    Tlifree(&li);
    return err;
}
