// Interim work-plane services until the work-plane commands are written: a plane written as its
// five elements, and the deletion of a free plane.
#include "ge_interim_34b.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ba_str.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

// Takes the elements from number premier to the last one out of the table again.
void retire_depuis(int premier)
{
    for (int n = dernier_elt(); n >= premier && n >= NB_ELT_FIXES; --n) {
        const int32_t enr = tab_pos_elt_gen[n];
        desalloue_stucture_globale(&tab_glo_elt_gen[enr]);
        tab_pos_elt_gen[n] = MAXELT_gen;
        tab_enr_elt_gen[enr] = MAXELT_gen;
        pos_fin_elt_gen = n - 1;
        while (pos_glo_elt_gen >= 0 && tab_glo_elt_gen[pos_glo_elt_gen].nbt == 0 &&
               tab_enr_elt_gen[pos_glo_elt_gen] == MAXELT_gen)
            --pos_glo_elt_gen;
    }
}

bool plan_de_trajectoire(int p)
{
    for (int pr = 1; pr <= dernier_pro(); ++pr) {
        if (!valid_pro(pr))
            continue;
        for (int i = 0, c = tes_cyc_pro(pr); i < c; ++i)
            for (int j = 0, s = l_nbscy_pro(i, pr); j < s; ++j) {
                CYCTRAJET t;
                if (l_struct_cyc_tra_pro(&t, j, i, pr) && t.npla == p)
                    return true;
            }
    }
    return false;
}

bool plan_occupe(int p)
{
    for (int e = NB_ELT_FIXES; !fin_elt(e); ++e)
        if (valid_elt(e) && l_plan(e) == p && test_axe_plan(e, p) < 0)
            return true;
    return false;
}

}  // namespace

int ecrit_plan(int type_historique, int* plan, ...)
{
    va_list a;
    va_start(a, plan);
    const double* mat = va_arg(a, const double*);
    const double* ori = va_arg(a, const double*);
    const char* texte = va_arg(a, const char*);
    va_end(a);

    const int npl = lit_max_pla() + 1;
    const int premier = dernier_elt() + 1;
    char base[256], suffixe[256], nom[600];
    snprintf(nom, sizeof nom, "%s", texte ? texte : "");
    str_trim(base, nom);
    double t[14];
    memcpy(t, mat, 9 * sizeof(double));
    memcpy(t + 9, ori, 3 * sizeof(double));
    t[12] = t[13] = 1.0;
    int n = aj_bdd_elt();
    if (n == 0 || !e_snom(base, n) || !e_type(PLA_TYPE_BASE, n) || !e_tabfca(1, 14, t, n) ||
        !e_plan(npl, n) || !cre_his(n) || !all_ent_his(2, n) || !e_ent_his(0, type_historique, n) ||
        !e_ent_his(1, 301, n)) {
        retire_depuis(premier);
        return -1;
    }
    double pts[6] = {};
    for (int k = 0; k < 4; ++k) {
        if ((n = aj_bdd_elt()) == 0) {
            retire_depuis(premier);
            return -1;
        }
        litmess(1051 + k, 0, suffixe);
        snprintf(nom, sizeof nom, "%s %s", base, suffixe);
        e_snom(nom, n);
        e_type(k == 0 ? 1 : 5, n);
        e_color(2, n);
        if (k > 0) {
            e_trait(1, n);
            pts[2 + k] = 1.0;
        }
        e_tabfca(3, k == 0 ? 1 : 2, pts, n);
        if (k > 0)
            pts[2 + k] = 0.0;
        e_plan(npl, n);
    }
    maj_pla();
    *plan = npl;
    return 0;
}

int supprime_physiquement_plan(int p)
{
    if (p < 2 || p > lit_max_pla() || plan_de_trajectoire(p) || plan_occupe(p)) {
        dispe(202, 0, 0);
        return 0;
    }
    const int pos = lire_pos_pla(p);
    for (int e = pos; e < pos + 5 && !fin_elt(e); ++e)
        if (l_plan(e) == p)
            sup_bdd_elt(e);
    // The planes above take the numbers down by one, so that plane numbers stay 1 to the count.
    for (int e = NB_ELT_FIXES; !fin_elt(e); ++e) {
        const int q = l_plan(e);
        if (valid_elt(e) && q > p && q < MAXPLA_gen)
            e_plan(q - 1, e);
    }
    maj_pla();
    return 1;
}
