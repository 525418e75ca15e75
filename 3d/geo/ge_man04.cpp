// Manipulation of one element: the copy, the transformation of its points, the repairs after a
// mirror, the history record of a linked copy and its re-execution.
#include "ge_man.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "zvacis.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_dra.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_ecr.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"

namespace {

constexpr int NOFO_MANIP = 552;

bool est_cote(int type) { return type >= 20 && type <= 25; }
bool est_bloc(int type) { return type >= 200 && type <= 202; }
bool arc_ou_courbe(int type)
{
    return type == 3 || type == 6 || type == 63 || type == 66 || type_courbe(type);
}

// Types whose entry 0 is their own coordinates; the others carry the 8 corners of their box.
bool entree_fca(int type)
{
    return (type >= 1 && type <= 3) || type == 5 || type == 6 || type == 9 || type == 19 ||
           (type >= 20 && type <= 24) || (type >= 26 && type <= 29) || type == 63 || type == 66 ||
           (type >= 203 && type <= 205) || (type >= 1011 && type <= 1013);
}

// A point table of charge_tab_points_elt, freed as it was handed out: entry 0, the dimension
// arrays and the patch corners are private copies of 3 doubles a point.
struct TablePoints {
    int nbt = 0;
    int* nbp = nullptr;
    int* dim = nullptr;
    double** pts = nullptr;
    int type = 0;

    ~TablePoints()
    {
        if (!nbp)
            return;
        for (int k = 0; k < nbt; k++)
            if (prive(k))
                freeC(pts[k], unsigned(nbp[k]) * 3u * sizeof(double));
        freeC(nbp, unsigned(nbt) * sizeof(int));
        freeC(dim, unsigned(nbt) * sizeof(int));
        freeC(pts, unsigned(nbt) * sizeof(double*));
    }
    bool prive(int k) const
    {
        return k == 0 || (est_cote(type) && k <= 3) || (type_carreau(type) && k % 3 != 0);
    }
    bool charge(int ind)
    {
        type = l_type(ind);
        return charge_tab_points_elt(ind, &nbt, &nbp, &dim, &pts) != 0;
    }
};

void transforme_un_point(int manip, int plan, int np, const double* mat, double* pt)
{
    const int nb[1] = {1}, dim[1] = {3};
    double* pts[1] = {pt};
    manip_tab_points_elt(manip, plan, np, mat, 1, nb, dim, pts);
}

// The points of the history triplets that designate no element, or the first two axes of a
// plane, move with the element; the others keep theirs.
void transforme_triplets(int res, int manip, int plan, int np, const double* mat)
{
    int code = 0;
    l_ent_his(1, &code, res);
    if (code == NOFO_MANIP)
        return;
    const int nb = tes_tri_his(res);
    for (int i = 0; i < nb; i++) {
        TRIPLET t;
        l_tri_his(i, &t, res);
        const int e = std::abs(t.p0);
        const int axe = e < MAXELT_gen ? test_axe_plan(e, l_plan(e)) : -1;
        if (e != MAXELT_gen && axe != 0 && axe != 1)
            continue;
        transforme_un_point(manip, plan, np, mat, t.pt);
        t.p0 = e;
        e_tri_his(i, t, res);
    }
}

// Entry 0 back into the coordinates: the points, or the box of the 8 moved corners.
void ecrit_entree0(int res, const TablePoints& t)
{
    if (entree_fca(t.type)) {
        e_tabfca(3, t.nbp[0], t.pts[0], res);
        return;
    }
    double boite[6];
    determine_extrema_boite8points(t.pts[0], boite);
    e_tabfca(3, 2, boite, res);
}

void echange3(double* a, double* b)
{
    for (int c = 0; c < 3; c++)
        std::swap(a[c], b[c]);
}

// An arc's start takes the old end; its end takes the old start in X and Y and keeps its Z.
void repare_arc(double* p)
{
    const double x0 = p[0], y0 = p[1];
    std::memcpy(p, p + 3, 3 * sizeof(double));
    p[3] = x0, p[4] = y0;
}

void repare_fca(int res, int nb, void (*repare)(double*))
{
    double f[9] = {};
    int32_t n = nb;
    if (!l_tabfca(3, &n, f, res) || n < nb)
        return;
    repare(f);
    e_tabfca(3, n, f, res);
}

// Rectangles, oblongs and the text frame: P0 and P2 exchange, P1 follows the new diagonal.
void repare_rectangle(double* p)
{
    echange3(p, p + 6);
    p[3] += p[6] - p[0];
    p[4] += p[7] - p[1];
}

void repare_texte(int res, int type)
{
    repare_fca(res, 3, repare_rectangle);
    int32_t nb = 0;
    double* q = nullptr;
    if (!l_adrelt(3, &nb, &q, res) || !q || nb < 3 || (type == 28 && nb < 4))
        return;
    echange3(q, q + 3);
    double d[3], e[3], x[3];
    for (int c = 0; c < 3; c++) {
        d[c] = q[c] - q[3 + c];
        e[c] = q[6 + c] - q[3 + c];
    }
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (l <= tolmC)
        return;
    for (double& c : d)
        c /= l;
    const double s = scal_3d(d, e);
    const double c = vect_3d(d, e, x);
    q[6] = q[0] - d[0] * s + d[1] * c;
    q[7] = q[1] - d[1] * s - d[0] * c;
    if (type == 28) {
        q[9] += q[0] - q[3];
        q[10] += q[1] - q[4];
    }
}

void repare_cote(int res, const TablePoints& t)
{
    if (t.nbt >= 4 && t.pts[3]) {
        double* p = t.pts[3];
        const int nb = std::min(2, t.nbp[3] / 3);
        for (int r = 0; r < nb; r++, p += 9) {
            double a[3], c[3];
            std::memcpy(a, p, sizeof a);
            std::memcpy(c, p + 6, sizeof c);
            echange3(p, p + 6);
            for (int k = 0; k < 3; k++)
                p[3 + k] += a[k] - c[k];
        }
    }
    if (t.nbt >= 3 && t.pts[2]) {
        double* p = t.pts[2];
        for (int r = 0; r < t.nbp[2] / 3; r++, p += 9)
            echange3(p, p + 3);
    }
    repare_fca(res, 2, repare_arc);
}

// Flags of two edges: (0, set) becomes (a, 0), (set, 0) becomes (0, b).
void repare_drapeaux(unsigned char* bits, int i, int j, unsigned char a, unsigned char b)
{
    if (bits[i] == 0 && bits[j] != 0)
        bits[i] = a, bits[j] = 0;
    else if (bits[i] != 0 && bits[j] == 0)
        bits[i] = 0, bits[j] = b;
}

void repare_bloc(int res, int type)
{
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, res) || !p)
        return;
    for (int g = 0; g < 2 && 4 * g + 3 < nb; g++) {
        double* q = p + 12 * g;
        echange3(q, q + 9);
        echange3(q + 3, q + 6);
    }
    int nba = 0;
    int16_t* codes = nullptr;
    unsigned char* bits = nullptr;
    if (lit_adrs_aretes_bits_matiere_bloc(&nba, &codes, &bits, res) && bits) {
        if (nba > 4)
            repare_drapeaux(bits, 0, 4, 1, 5);
        if (nba > 6)
            repare_drapeaux(bits, 2, 6, 3, 7);
        static const int16_t image[8] = {3, 2, 1, 0, 7, 6, 5, 4};
        for (int k = 0; codes && k < 2 * nba - 24; k++)
            if (codes[k] >= 0 && codes[k] < 8)
                codes[k] = image[codes[k]];
    }
    if (type == 200)
        return;
    // The kinds 201 and 202 keep a ninth point whose sign tells the side of the mirror.
    auto* neuf = static_cast<double*>(mallocC(27 * sizeof(double)));
    if (!neuf)
        return;
    const int n = std::min(nb, 9);
    std::memcpy(neuf, p, size_t(n) * 3 * sizeof(double));
    for (int k = n; k < 9; k++)
        neuf[3 * k] = neuf[3 * k + 1] = neuf[3 * k + 2] = 1.0;
    if (type == 201)
        neuf[26] = -neuf[26];
    else
        neuf[25] = -neuf[25];
    remplace_caracs_points_matiere_bloc(9, neuf, res);
}

// After a mirror about a line the element runs the other way: its orientation is put back.
void repare_symetrie(int res, const TablePoints& t)
{
    const int type = l_type(res);
    if (type == 3)
        repare_fca(res, 3, repare_arc);
    else if (type == 9 || type == 19 || type == 29)
        repare_fca(res, 3, repare_rectangle);
    else if (type >= 26 && type <= 28)
        repare_texte(res, type);
    else if (est_cote(type))
        repare_cote(res, t);
    else if (est_bloc(type))
        repare_bloc(res, type);
    if (!tes_edm_elt(res))
        return;
    EDM edm;
    l_struct_edm_elt(&edm, res);
    if (type == 3) {
        std::swap(edm.depdeb, edm.depfin);
    } else {
        edm.sgn1 = -edm.sgn1;
        edm.sgn2 = -edm.sgn2;
    }
    e_struct_edm_elt(&edm, res);
}

// Kind 16 turns an arc seen from another plane into a curve; it stays one unless the two planes
// share their normal.
bool reste_courbe(int plan, int np)
{
    calcule_repere_3d(plan, np);
    double m1[9], o1[3], m2[9], o2[3], inv[9], n[3];
    lecture_repere_3d(m1, o1, m2, o2);
    int ierr = 0;
    mat_moins1(m2, inv, &ierr);
    return vect_3d(m1 + 6, inv + 6, n) > tolmC;
}

}  // namespace

int cree_manipulation(MANIPULATION* man)
{
    const int p0 = std::abs(man->ind);
    int res;
    if (man->bcree == 1) {
        res = aj_cpy_bdd_elt(1, p0);
        man->noelt = res;
        if (res >= 1 && man->typdef < 4500)
            affecte_attributs_elt(res);
    } else {
        res = std::abs(man->noelt);
    }
    if (res < 1 || res >= MAXELT_gen)
        return 6;
    // The source's plane before the transfers give the result the reference plane: the points
    // are still stored in it.
    const int np = l_plan(p0);
    const int type_source = l_type(p0);
    if (type_solide(l_type(res)))
        ecrit_struct_acis(res, p0);
    int manip = 0, plan = 0;
    double mat[12];
    if (const int r = calcul_matrice_manip(res, *man, &manip, &plan, mat))
        return r;
    std::memcpy(man->matm, mat, sizeof mat);
    TablePoints t;
    if (manip < 11 || !arc_ou_courbe(type_source)) {
        if (l_type(res) == 41 && man->blien == 0)
            sup_his(res);
        if (!t.charge(res))
            return MAN_TYPE_INVALIDE;
        manip_tab_points_elt(manip, plan, np, mat, t.nbt, t.nbp, t.dim, t.pts);
    } else {
        calcule_repere_3d(np, np);
        if (const int r = transforme_arc_en_courbe(res, p0, 1))
            return r;
        if (!t.charge(res))
            return MAN_TYPE_INVALIDE;
        manip_tab_points_elt(manip, plan, np, mat, t.nbt, t.nbp, t.dim, t.pts);
        if (manip != 16 || !reste_courbe(plan, np)) {
            calcule_repere_3d(l_plan(res), l_plan(res));
            if (const int r = transforme_arc_en_courbe(res, res, 0))
                return r;
        }
    }
    transforme_triplets(res, manip, plan, np, mat);
    ecrit_entree0(res, t);
    if (manip == 2)
        repare_symetrie(res, t);
    if (est_cote(t.type) && t.nbt >= 4)
        ecrit_pnt_cote(res, &t.pts[1], &t.nbp[1], &t.pts[2], &t.nbp[2], &t.pts[3], &t.nbp[3]);
    if (type_solide(l_type(res))) {
        manip_objet_acis(res, manip, plan, np, mat);
    } else {
        e_exis(res);
        traitebdddra(res);
    }
    if (man->histo == 0)
        sup_his(res);
    return 0;
}

int ecrit_manipulation(MANIPULATION* man)
{
    const int n = std::abs(man->noelt);
    if (!cre_his(n) || !all_ent_his(5, n) || !all_pnt_his(2, n) || !all_tri_his(2, n))
        return 6;
    const int ent[5] = {man->typdef, NOFO_MANIP, 2, man->creat, man->imanip};
    for (int i = 0; i < 5; i++)
        e_ent_his(i, ent[i], n);
    e_pnt_his(0, std::abs(man->ind), n);
    e_pnt_his(1, lire_pos_pla(man->nplan_ref), n);
    e_tri_his(0, man->tri[0], n);
    e_tri_his(1, man->tri[1], n);
    affecte_attributs_elt(n);
    return 0;
}

int exec_manipulation(int, int ind)
{
    if (!tes_his(ind))
        return 119;
    MANIPULATION man;
    init_structure_manip(&man);
    man.noelt = ind;
    man.bcree = 0;
    man.histo = 1;
    l_ent_his(0, &man.typdef, ind);
    l_ent_his(3, &man.creat, ind);
    l_ent_his(4, &man.imanip, ind);
    int source = MAXELT_gen, plan = MAXELT_gen;
    l_pnt_his(0, &source, ind);
    l_pnt_his(1, &plan, ind);
    source = std::abs(source);
    man.ind = source;
    man.nplan_ref = l_plan(std::abs(plan));
    l_tri_his(0, &man.tri[0], ind);
    l_tri_his(1, &man.tri[1], ind);
    // Without its source the copy would be moved again from where it lies.
    if (source >= MAXELT_gen || source == ind)
        return 158;
    EDM edm;
    const bool depouille = tes_edm_elt(ind) && l_struct_edm_elt(&edm, ind);
    if (!copie_bdd_elt(source, ind))
        return 158;
    if (depouille && (!cre_edm_elt(ind) || !e_struct_edm_elt(&edm, ind)))
        return 6;
    if (l_type(source) == 200 && trouve_trisaieul_bloc(source) == source) {
        int nb = 0;
        double* p = nullptr;
        if (lit_adr_liste_points_matiere_bloc(&nb, &p, source) && nb > 8) {
            auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
            if (!coins)
                return 6;
            std::memcpy(coins, p, 24 * sizeof(double));
            ecrit_specifiques_aretes_faces(coins, ind);
        }
    }
    return cree_manipulation(&man);
}

int affecte_attributs_elt(int ind)
{
    if (!bstate[BS_ATTRIBUTS_COURANTS_MANIP])
        return 0;
    if (l_type(ind) != 202) {
        e_trait(istate[IS_TRAIT], ind);
        e_color(istate[IS_COULEUR], ind);
    }
    e_groupe(istate[IS_GROUPE], ind);
    e_couche(istate[IS_COUCHE], ind);
    e_ngda(istate[IS_MATERIAU], ind);
    return 0;
}
