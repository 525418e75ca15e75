// The internal discontinuity treatment of the selected lines, arcs and curves of one plane.
#include "ge_man11.h"

#include <cstring>
#include <new>
#include <vector>

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_dis.h"
#include "ge_tgt.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_evt.h"
#include "x11_fen.h"

namespace {

constexpr int NOFO_DISCONTINUITES = 556, SELECTION = 500;
// The answers of question 1093: the first (2) cancels, the second (3) goes on.
constexpr int NON = 2, OUI = 3;

bool type_pris(int t) { return t == 2 || t == 3 || type_courbe(t); }

// The elements the treatment takes: selected, valid, from 12, of a taken type, in the plane of
// the first such element.
std::vector<int> elements_pris()
{
    std::vector<int> v;
    int plan = -1;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!l_manip(n) || !valid_elt(n) || !type_pris(l_type(n)))
            continue;
        if (plan < 0)
            plan = l_plan(n);
        if (l_plan(n) == plan)
            v.push_back(n);
    }
    return v;
}

int fin_discontinuites(int nofo, int r)
{
    nofo_select = 0;
    return fin_commande(nofo, r);
}

// The first and last control points of curve n take the new ends (weighted for a rational curve
// whose weight is above tolmC).
void ecrit_bouts_courbe(int n, const double* e)
{
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, n) || c.nbp < 1 || !c.adrpts)
        return;
    const int dim = 3 + (c.rat ? 1 : 0);
    for (int k = 0; k < 2; ++k) {
        double* p = c.adrpts + (size_t)(k == 0 ? 0 : c.nbp - 1) * dim;
        const double* q = e + 3 * k;
        if (!c.rat) {
            std::memcpy(p, q, 3 * sizeof(double));
        } else if (p[3] > tolmC) {
            for (int i = 0; i < 3; ++i)
                p[i] = q[i] * p[3];
        }
    }
}

// Steps 4 to 8 on the gathered elements; 0, 8 or 98.
int traite(const std::vector<int>& compte)
{
    const size_t nb = compte.size();
    std::vector<double> extremites;
    std::vector<int> types, changes, elements;
    try {
        extremites.assign(9 * nb, 0.0);
        types.assign(nb, 0);
        changes.assign(nb, 0);
        elements.reserve(nb);
    } catch (const std::bad_alloc&) {
        return 8;
    }
    change_curseur_graphique(2);
    dispm(134, 0);
    grx_flush_tous_evenements();
    // Gathered again; every selected element met is unselected (changed ones are selected again).
    const std::vector<int> pris = elements_pris();
    size_t k = 0;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!l_manip(n))
            continue;
        // An element whose ends cannot be read is left out, untouched: zeros in its place
        // would make it a null element to delete.
        if (k < pris.size() && pris[k] == n) {
            const size_t i = elements.size();
            if (lit_extrema_eltgeo(&extremites[9 * i], n) == 0) {
                types[i] = l_type(n);
                elements.push_back(n);
            }
            ++k;
        }
        a_manip(n);
    }
    const int count = int(elements.size());
    auto tab = reinterpret_cast<double(*)[9]>(extremites.data());
    if (!discontinuites_geometriques(rstate[RS_TOLERANCE_DISCONTINUITE], tab, types.data(), changes.data(), count))
        return 98;
    for (int i = 0; i < count; ++i) {
        const int n = elements[(size_t)i];
        sup_his(n);
        if (types[(size_t)i] == 0) {
            sup_bdd_elt(n);
        } else if (changes[(size_t)i]) {
            const int t = types[(size_t)i];
            e_type(t, n);
            if (type_courbe(t))
                ecrit_bouts_courbe(n, &extremites[9 * (size_t)i]);
            else
                e_tabfca(3, t == 2 ? 2 : 3, &extremites[9 * (size_t)i], n);
            e_manip(n);
        }
        traitebdddra(n);
    }
    return 0;
}

}  // namespace

int traitement_discontinuites_interne_logiciel(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0;
    if (!selection_acceptee_geo(NOFO_DISCONTINUITES, false, &fen)) {
        allumefctm(nofo, 15);
        return SELECTION;
    }
    for (;;) {
        int f = 0, rep = 0;
        const int r = question_panel(nofo, 1093, 0, &f, &rep);
        if (r == RETOUR)
            continue;
        if (r || rep == NON) {
            sup_elts_manipes(fen, 1);
            return fin_discontinuites(nofo, r ? r : ANNULE);
        }
        if (rep == OUI)
            break;
    }
    const std::vector<int> pris = elements_pris();
    if (pris.empty())
        return fin_discontinuites(nofo, 0);
    const int curseur = grx_recup_curseur_graphique();
    sauv_bdd_dmoins(0, 0);
    const int err = traite(pris);
    change_curseur_graphique(curseur);
    if (err)
        dispe(err, 0, 0);
    prep_dmoins(nofo, 198, 0, 0);
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        redessine_c(ordfen[k], 1);
    return fin_discontinuites(nofo, 0);
}
