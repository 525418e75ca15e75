// The attribute and group commands of the selection: layer, drawing-sheet level, colour, line
// type, new group and no group.
#include "ge_man11.h"

#include <vector>

#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bdd.h"
#include "ge_man.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

constexpr int SELECTION = 500, MASQUE = 69;

template <class F>
void pour_chaque_selectionne(int premier, F f)
{
    for (int n = premier; !fin_elt(n); ++n)
        if (l_manip(n) && valid_elt(n))
            f(n);
}

// One attribute member: its prompt, the range of a typed value (exclusive, widened by tolmC),
// what a picked element gives (false: not taken) and how the value is written.
struct MEMBRE {
    int message;
    double bas, haut;
    bool (*pris)(int e, int* v);
};

bool couche_prise(int e, int* v)
{
    *v = l_couche(e);
    return *v != 0;
}
bool force_prise(int e, int* v)
{
    *v = l_ngda(e);
    return *v != 0;
}
bool couleur_prise(int e, int* v)
{
    // Under flag item 12 these types carry no colour of their own: the value is asked again.
    const int t = l_type(e);
    if (bstate[BS_COLILL] && (t == 5 || t == 6 || t == 9 || t == 19 || t == 66))
        return false;
    *v = l_color(e);
    return true;
}
bool trait_pris(int e, int* v)
{
    *v = l_trait(e);
    return true;
}

// The value step: 0 with *v and *tape (typed or picked) and *fen the window of the answer, or
// the answer that left.
int demande_valeur(int nofo, const MEMBRE& m, int* v, bool* tape, int* fen)
{
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        mire.t = 0;
        mire.fen = -1;
        init_mask_flying_enculator(nofo, 0, MASQUE, 0, 0, 0);
        int f = 0, nb = 0;
        double x = 0, y = 0, val = 0;
        const int r = entreedvn(m.message, 0, &mire, &f, &x, &y, &val, &nb);
        annule_mask_flying_enculator();
        if (r == RETOUR)
            continue;
        if (r)
            return r;
        *fen = f;
        if (nb == 1 && val > m.bas - tolmC && val < m.haut + tolmC) {
            *v = int(val + 0.1);
            *tape = true;
            return 0;
        }
        if (f <= 0)
            continue;
        int type = 0, e = -1, ext = 0;
        if (search_3d_c(0, x, y, MASQUE, 0, f, &type, &e, &ext) && e >= 0 && m.pris(e, v)) {
            *tape = false;
            return 0;
        }
    }
}

template <class E>
int commande_attribut(int nofo, const MEMBRE& m, E ecrit)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0;
    if (!selection_acceptee_geo(nofo, true, &fen))
        return fin_commande(nofo, SELECTION);
    int v = 0, f = 0;
    bool tape = false;
    const int r = demande_valeur(nofo, m, &v, &tape, &f);
    if (r) {
        // Leaving drops the selection: no later command takes it over.
        sup_elts_manipes(fen, 1);
        nofo_select = 0;
        return fin_commande(nofo, r);
    }
    pour_chaque_selectionne(4, [&](int n) { ecrit(n, v, tape); });
    sup_elts_manipes(f, 1);
    nofo_select = 0;
    return fin_commande(nofo, nofo);
}

template <class E>
int commande_groupe(int nofo, E ecrit)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0;
    if (!selection_acceptee_geo(nofo, false, &fen))
        return fin_commande(nofo, SELECTION);
    ecrit();
    sup_elts_manipes(0, 1);
    nofo_select = 0;
    return fin_commande(nofo, nofo);
}

// The smallest group number that no unselected element uses.
int groupe_libre()
{
    std::vector<char> pris;
    int dernier = 11;
    while (!fin_elt(dernier + 1))
        ++dernier;
    for (int n = dernier; n >= 12; --n) {
        const int g = l_groupe(n);
        if (l_manip(n) || g <= 0)
            continue;
        if ((size_t)g > pris.size())
            pris.resize((size_t)g, 0);
        pris[(size_t)g - 1] = 1;
    }
    for (size_t k = 0; k < pris.size(); ++k)
        if (!pris[k])
            return int(k) + 1;
    return int(pris.size()) + 1;
}

}  // namespace

// The selection handshake: true with a selection to act on (*fen its window); false after
// nofo_select was set to nofo for the selection command to run first.
bool selection_acceptee_geo(int nofo, bool toute, int* fen)
{
    int dernier = 0, plan = 0;
    *fen = 0;
    if (test_manip_valid(fen, &dernier, &plan) == 0) {
        if (toute || nofo_select == nofo) {
            if (recup_fenetre_ref() == 0)
                affecte_fenetre_ref(*fen);
            return true;
        }
        sup_elts_manipes(*fen, 1);
    }
    nofo_select = nofo;
    return false;
}

int chge_couche(int nofo, int)
{
    static const MEMBRE m = {130, 1, 255, couche_prise};
    return commande_attribut(nofo, m, [](int n, int v, bool) { e_couche(v, n); });
}

int chge_force(int nofo, int)
{
    static const MEMBRE m = {1027, 1, 32001, force_prise};
    return commande_attribut(nofo, m, [](int n, int v, bool) { e_ngda(v, n); });
}

int chge_couleur(int nofo, int)
{
    static const MEMBRE m = {1095, 4, 32, couleur_prise};
    return commande_attribut(nofo, m, [](int n, int v, bool) { e_color(v, n); });
}

int chge_trait(int nofo, int)
{
    static const MEMBRE m = {1097, 0, 100, trait_pris};
    // A typed value replaces the hundreds part only; a picked line type replaces the whole.
    return commande_attribut(nofo, m, [](int n, int v, bool tape) {
        e_trait(tape ? l_trait(n) % 100 + 100 * v : v, n);
    });
}

int creation_groupe(int nofo, int)
{
    return commande_groupe(nofo, [] {
        const int g = groupe_libre();
        pour_chaque_selectionne(12, [g](int n) { e_groupe(g, n); });
    });
}

int annulation_groupe(int nofo, int)
{
    return commande_groupe(nofo, [] { pour_chaque_selectionne(12, [](int n) { e_groupe(0, n); }); });
}

int modf_altitude(int, int)
{
    dispe(7, 0, 0);
    return 0;
}
