// The command pattern's common ends: removing what a failed creation made, showing its error,
// resolving a reference triplet, and keeping an element's record and geometry across a
// modification that may fail.
#include "ge_cmd.h"

#include "bdd.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "io_fer.h"

#include <cstdlib>
#include <cstring>

// Gives the geometry commands the steps they share around writing: a number to write into, the
// deletion of appended elements, the display of an error code, and the filling and resolving of
// reference triplets. sauve_elt_geo copies an element's attributes, coordinates and history into a
// GE_SAUVE_ELT and restaure_elt_geo writes the copy back, so the save must run before the element
// is changed. The saved state lives in the caller's structure, not here.
void supprime_crees_geo(int premier)
{
    if (premier < 0) return;
    for (int e = premier; !fin_elt(e); e++) sup_bdd_elt(e);
}

bool element_a_ecrire_geo(int ajoutbdd, int* noelt)
{
    if (!ajoutbdd) {
        // The element keeps its number but loses its old history, so the writer starts without a
        // record.
        sup_his(*noelt);
        return true;
    }
    const int n = aj_bdd_elt();
    *noelt = n > 0 ? n : MAXELT_gen;
    return n > 0;
}

int point_reference_geo(int plan, const TRIPLET& t, double* p)
{
    const int a = std::abs(t.p0), b = std::abs(t.p1);
    // Copies, because the calls take the modifiers by address and the triplet is const.
    int ma = t.m0, mb = t.m1;
    const auto valide = [](int e) { return e >= 0 && e < MAXELT_gen; };
    if (valide(a) && valide(b)) return point_inter2elts(1, plan, a, &ma, b, &mb, p);
    if (valide(a)) return point_extrem1elt(1, plan, a, &ma, p);
    // Also reached when only p1 is a valid element: the second element never serves alone.
    std::memcpy(p, t.pt, 3 * sizeof(double));
    return 0;
}

void affiche_erreur_geo(int err)
{
    // Zero passes both tests and shows nothing, so a command's result can be handed over untested.
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

namespace {

template <class T, class L>
std::vector<T> lit_tableau(int n, int (*tes)(int), L lit)
{
    // The count sizes the vector before the reads; an empty array gives an empty vector.
    std::vector<T> v(tes(n));
    for (size_t i = 0; i < v.size(); i++) lit((int)i, &v[i], n);
    return v;
}

}  // namespace

void sauve_elt_geo(int elt, GE_SAUVE_ELT* s)
{
    s->elt = elt;
    s->type = l_type(elt);
    s->plan = l_plan(elt);
    s->trait = l_trait(elt);
    s->couche = l_couche(elt);
    s->groupe = l_groupe(elt);
    s->couleur = l_color(elt);
    s->ngda = l_ngda(elt);
    s->exis = l_exis(elt);
    double* fca = nullptr;
    int32_t nb = 0;
    s->fca.clear();
    if (l_adrfca(1, &nb, &fca, elt) && fca && nb > 0) s->fca.assign(fca, fca + nb);
    s->his = tes_his(elt) != 0;
    // The arrays are left as they were here; restaure_elt_geo reads them only when his is set.
    if (!s->his) return;
    s->ent = lit_tableau<int>(elt, tes_ent_his, l_ent_his);
    s->mod = lit_tableau<int>(elt, tes_mod_his, l_mod_his);
    s->pnt = lit_tableau<int>(elt, tes_pnt_his, l_pnt_his);
    s->dou = lit_tableau<double>(elt, tes_dou_his, l_dou_his);
    s->tri = lit_tableau<TRIPLET>(elt, tes_tri_his, l_tri_his);
    s->mtx = lit_tableau<MTXCONV>(elt, tes_mtx_his, l_mtx_his);
    s->bit = lit_tableau<unsigned char>(elt, tes_bit_his, l_bit_his);
    s->str.assign(tes_str_his(elt), std::string());
    for (size_t i = 0; i < s->str.size(); i++) {
        char t[HIS_LONG_STR] = {0};
        l_str_his((int)i, t, elt);
        s->str[i] = t;
    }
}

void restaure_elt_geo(const GE_SAUVE_ELT* s)
{
    const int n = s->elt;
    // Removed even when the saved element had no history, so that a record added by the
    // modification does not survive.
    sup_his(n);
    if (s->his && cre_his(n)) {
        // Each array is allocated at its saved size before its items are written by index, and an
        // empty one is skipped.
        if (!s->ent.empty()) all_ent_his((int32_t)s->ent.size(), n);
        for (size_t i = 0; i < s->ent.size(); i++) e_ent_his((int)i, s->ent[i], n);
        if (!s->mod.empty()) all_mod_his((int32_t)s->mod.size(), n);
        for (size_t i = 0; i < s->mod.size(); i++) e_mod_his((int)i, s->mod[i], n);
        if (!s->pnt.empty()) all_pnt_his((int32_t)s->pnt.size(), n);
        for (size_t i = 0; i < s->pnt.size(); i++) e_pnt_his((int)i, s->pnt[i], n);
        if (!s->dou.empty()) all_dou_his((int32_t)s->dou.size(), n);
        for (size_t i = 0; i < s->dou.size(); i++) e_dou_his((int)i, s->dou[i], n);
        if (!s->tri.empty()) all_tri_his((int32_t)s->tri.size(), n);
        for (size_t i = 0; i < s->tri.size(); i++) e_tri_his((int)i, s->tri[i], n);
        if (!s->mtx.empty()) all_mtx_his((int32_t)s->mtx.size(), n);
        for (size_t i = 0; i < s->mtx.size(); i++) e_mtx_his((int)i, s->mtx[i], n);
        if (!s->bit.empty()) all_bit_his((int32_t)s->bit.size(), n);
        for (size_t i = 0; i < s->bit.size(); i++) e_bit_his((int)i, s->bit[i], n);
        if (!s->str.empty()) all_str_his((int32_t)s->str.size(), n);
        for (size_t i = 0; i < s->str.size(); i++) e_str_his((int)i, s->str[i].c_str(), n);
    }
    e_type(s->type, n);
    e_plan(s->plan, n);
    e_trait(s->trait, n);
    e_couche(s->couche, n);
    e_groupe(s->groupe, n);
    e_color(s->couleur, n);
    e_ngda(s->ngda, n);
    if (!s->fca.empty()) e_tabfca(1, (int32_t)s->fca.size(), s->fca.data(), n);
    if (s->exis)
        e_exis(n);
    else
        a_exis(n);
}

void reference_geo(TRIPLET* t, int p0, int m0, int p1, int m1, const double* pt)
{
    // A reference below zero keeps what init_triplet set, while the point is stored in both cases
    // as the fallback of point_reference_geo.
    init_triplet(t);
    if (p0 >= 0) {
        t->p0 = p0;
        t->m0 = m0;
    }
    if (p1 >= 0) {
        t->p1 = p1;
        t->m1 = m1;
    }
    for (int c = 0; c < 3; c++) t->pt[c] = pt[c];
}

int carac_ref_geo(int plan, int elt, int mode, double* out)
{
    return carac_1elt(1, plan, elt, mode, out) > 0 ? 0 : 158;
}
