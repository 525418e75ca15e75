// Block ancestry: the block an element came from, its root block, the joins on the way and the
// lists of ancestors, mothers and brothers. Every walk takes at most as many steps as the piece
// has elements, so a reference cycle ends with an error.
#include "ge_blo_mat.h"

#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"

#include <cstdlib>
#include <vector>

namespace {

int code_exec(int e)
{
    int code = 0;
    l_ent_his(1, &code, e);
    return code;
}

int typdef(int e)
{
    int t = 0;
    l_ent_his(0, &t, e);
    return t;
}

// Element reference i of the history of e, sign removed.
int reference(int i, int e)
{
    int p = MAXELT_gen;
    l_pnt_his(i, &p, e);
    return std::abs(p);
}

bool existe(int e) { return e >= 0 && e <= pos_fin_elt_gen && e < MAXELT_gen; }

int pas_maximum() { return pos_fin_elt_gen + 1; }

// The list handed out: mallocC, 4 bytes per element; none for an empty list. Its count, or -1.
int rend_liste(const std::vector<int>& l, int** t_liste)
{
    *t_liste = nullptr;
    if (l.empty())
        return 0;
    auto* t = static_cast<int*>(mallocC(unsigned(l.size()) * sizeof(int)));
    if (!t)
        return -1;
    for (size_t i = 0; i < l.size(); i++)
        t[i] = l[i];
    *t_liste = t;
    return int(l.size());
}

}  // namespace

int trouve_aieul_bloc(int elt)
{
    if (!tes_his(elt))
        return elt;
    const int code = code_exec(elt);
    if (code == 0 || code == 552 || code == 702 || code == 721 || code == 1225)
        return elt;
    return reference(0, elt);
}

int trouve_trisaieul_bloc(int elt)
{
    int e = elt;
    for (int pas = pas_maximum(); pas >= 0; pas--) {
        const int a = trouve_aieul_bloc(e);
        if (a == e || !existe(a))
            return e;
        e = a;
    }
    return MAXELT_gen;
}

int trouve_nombre_raccord_l(int elt)
{
    int nb = 0, e = elt;
    for (int pas = pas_maximum(); pas >= 0; pas--) {
        if (!existe(e) || !tes_his(e))
            return nb;
        const int code = code_exec(e);
        if (code == 702)
            return nb;
        nb += code == 704;
        e = reference(0, e);
    }
    return -1;
}

int trouve_liste_aieux_bloc(int** t_liste, int pos)
{
    std::vector<int> l{pos};
    int e = pos;
    for (int pas = pas_maximum(); pas >= 0; pas--) {
        if (!existe(e) || !tes_his(e))
            return rend_liste(l, t_liste);
        const int code = code_exec(e);
        if (code == 552 || code == 702 || code == 721)
            return rend_liste(l, t_liste);
        e = reference(0, e);
        l.push_back(e);
    }
    *t_liste = nullptr;
    return -1;
}

int trouve_liste_meres_bloc(int** t_liste, int pos)
{
    std::vector<int> l;
    if (tes_his(pos)) {
        const int t = typdef(pos);
        auto ajoute = [&](int p) {
            if (existe(std::abs(p)))
                l.push_back(std::abs(p));
        };
        if (code_exec(pos) == 702) {
            for (int k = 0; k < 2; k++) {
                TRIPLET tri;
                l_tri_his(k, &tri, pos);
                ajoute(tri.p0);
                ajoute(tri.p1);
            }
        } else if (t == 705) {
            l.push_back(reference(1, pos));
        } else if (t == 707 || t == 708 || t == 710) {
            TRIPLET tri;
            l_tri_his(0, &tri, pos);
            ajoute(tri.p0);
            ajoute(tri.p1);
        }
    }
    return rend_liste(l, t_liste);
}

int trouve_liste_freres_bloc(int** t_liste, int pos)
{
    std::vector<int> l;
    if (tes_his(pos) && typdef(pos) == 703)
        l.push_back(reference(1, pos));
    return rend_liste(l, t_liste) > 0 ? 1 : 0;
}
