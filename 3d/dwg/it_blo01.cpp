// Blocks and their openings read into a volume table, sorted into the openings that line up,
// turned into faces by the plain box, the solid kit or the planar faceter, and into
// quadrilaterals for the export.
#include "it_blo.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int TYPE_BLOC = 200, TYPE_GROUPE = 50;

// The plain box: corner indices of each face, its edge flags.
constexpr int FACES_BOITE[6][4] = {{3, 2, 6, 7}, {2, 1, 5, 6}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 3, 0, 1}, {7, 6, 5, 4}};
constexpr int DRAPEAUX_BOITE[4] = {0, 0, 0, 1};

DArchi3d* items(TabDyn* td) { return static_cast<DArchi3d*>(td->mem); }

// Opening item i's points 0 to 7 as av then ar.
void copie_ouverture(const double* pts, int elt, DOuv3d* o)
{
    std::memcpy(&o->av, pts, sizeof(DFace3d));
    std::memcpy(&o->ar, pts + 12, sizeof(DFace3d));
    o->indBDD = elt;
}

// The openings counted in *i (positive) and kept in *j: the first positive one is the
// reference, later ones are kept when their normal is parallel to its; others are negated.
void classe_ouvertures(TabDyn* te, int* i, int* j)
{
    DArchi3d* it = items(te);
    DVecteur3d nb[6], n_ref{0, 0, 0};
    bool reference = false;
    *i = *j = 0;
    for (int k = 1; k < te->nbok; k++) {
        DOuv3d& o = it[k].ouverture;
        if (o.indBDD <= 0)
            continue;
        (*i)++;
        DVecteur3d n;
        if (!reference) {
            if (positionnement_ouverture(it[0].bloc, nb, o, &n) == 0) {
                o.indBDD = -o.indBDD;
                continue;
            }
            reference = true;
            n_ref = n;
            (*j)++;
            continue;
        }
        normale_ouverture(o, &n);
        if (paralleles(n_ref, n))
            (*j)++;
        else
            o.indBDD = -o.indBDD;
    }
}

// Face records of the solid kit's facets, back to back (2 n + 2 ints each); 0 or -1.
int faces_acis(TabDyn* tf, const int* ind, const int* tailles, int nbf)
{
    int32_t* rec = nullptr;
    for (int k = 0, c = 0; k < nbf; k++) {
        const int n = tailles[k];
        if (reserve_tab_dyn(tf, 2 + 2 * n) < 0)
            return -1;
        rec = static_cast<int32_t*>(tf->mem) + tf->nbok;
        rec[0] = 2;
        rec[1] = n;
        for (int q = 0; q < n; q++) {
            rec[2 + 2 * q] = ind[c + q];
            rec[3 + 2 * q] = 0;
        }
        c += n;
        tf->nbok += 2 + 2 * n;
    }
    return 0;
}

// The solid kit's faces of te into tf and a new point list; null when the kit or memory fails.
DPoint3d* chemin_acis(TabDyn* te, TabDyn* tf, int* nbf, int* pntsize)
{
    double* pts = nullptr;
    int *ind = nullptr, *tailles = nullptr;
    int nbp = 0, nbi = 0, nbfa = 0;
    if (ai_facetise_bloc_ouvertures(te, &pts, &nbp, &ind, &nbi, &tailles, &nbfa) != 1)
        return nullptr;
    int somme = 0;
    bool sain = nbp > 0;
    for (int k = 0; k < nbfa && sain; k++) {
        sain = tailles[k] >= 0 && somme + tailles[k] <= nbi;
        for (int q = 0; q < tailles[k] && sain; q++)
            sain = ind[somme + q] >= 0 && ind[somme + q] < nbp;
        somme += tailles[k];
    }
    DPoint3d* liste = nullptr;
    const unsigned taille = unsigned(nbp) * sizeof(DPoint3d);
    if (sain && faces_acis(tf, ind, tailles, nbfa) == 0 && (liste = static_cast<DPoint3d*>(mallocC(taille)))) {
        std::memcpy(liste, pts, taille);
        *nbf = nbfa;
        *pntsize = int(taille);
    } else {
        tf->nbok = 0;
    }
    freeC(pts, unsigned(nbp) * 3 * sizeof(double));
    freeC(ind, unsigned(nbi) * sizeof(int));
    freeC(tailles, unsigned(nbfa) * sizeof(int));
    return liste;
}

// The six faces of the block's box; null with *err -1.
DPoint3d* boite(TabDyn* te, TabDyn* tf, int proj, int* nbf, int* err, int* pntsize)
{
    auto* p = static_cast<DPoint3d*>(mallocC(8 * sizeof(DPoint3d)));
    if (!p || reserve_tab_dyn(tf, 60) < 0) {
        freeC(p, 8 * sizeof(DPoint3d));
        *err = -1;
        return nullptr;
    }
    const DBloc3d& b = items(te)[0].bloc;
    std::memcpy(p, &b.inf, sizeof(DFace3d));
    std::memcpy(p + 4, &b.sup, sizeof(DFace3d));
    if (proj)
        proj_3d(8, &p[0].x);
    auto* rec = static_cast<int32_t*>(tf->mem);
    for (int f = 0; f < 6; f++, rec += 10) {
        rec[0] = 2;
        rec[1] = 4;
        for (int q = 0; q < 4; q++)
            rec[2 + 2 * q] = FACES_BOITE[f][q], rec[3 + 2 * q] = DRAPEAUX_BOITE[q];
    }
    tf->nbok = 60;
    *nbf = 6;
    *pntsize = 8 * sizeof(DPoint3d);
    return p;
}

// Openings whose element is gone or no longer valid leave no hole.
void marque_ouvertures_disparues(TabDyn* te)
{
    DArchi3d* it = items(te);
    for (int k = 1; k < te->nbok; k++) {
        int32_t& e = it[k].ouverture.indBDD;
        if (e > 0 && (!valid_elt(e) || !l_exis(e)))
            e = -std::abs(e);
    }
}

// Four points of the quadrilateral of corners a, b, c, d appended.
void ajoute_quad(std::vector<double>& v, const DPoint3d* p, int a, int b, int c, int d)
{
    for (int k : {a, b, c, d})
        v.insert(v.end(), {p[k].x, p[k].y, p[k].z});
}

// The faces of the stream as quadrilaterals: a triangle repeats its last corner, a larger face
// is a fan of quadrilaterals from its first corner. 0, or -2 for a record of unknown kind or
// one that does not fit.
int quadrilateres(const TabDyn* tf, int nbf, const DPoint3d* p, int nbp, std::vector<double>& v)
{
    const auto* rec = static_cast<const int32_t*>(tf->mem);
    const int n = rec ? tf->nbok : 0;
    for (int i = 0; nbf > 0;) {
        if (i < n && rec[i] == 1) {
            i += 3;
            continue;
        }
        if (i + 1 >= n || rec[i] != 2 || rec[i + 1] < 0 || i + 2 + 2 * int64_t(rec[i + 1]) > n)
            return -2;
        const int c = rec[i + 1];
        std::vector<int> coin(size_t(std::max(c, 0)));
        for (int q = 0; q < c; q++) {
            coin[size_t(q)] = rec[i + 2 + 2 * q];
            if (coin[size_t(q)] < 0 || coin[size_t(q)] >= nbp)
                return -2;
        }
        for (int q = 1; q + 1 < c; q += 2)
            ajoute_quad(v, p, coin[0], coin[size_t(q)], coin[size_t(q + 1)], coin[size_t(std::min(q + 2, c - 1))]);
        i += 2 + 2 * c;
        nbf--;
    }
    return 0;
}

}  // namespace

int lecture_bloc_seul(int ind, int grpIdx, DBloc3d* blo)
{
    if (!blo)
        return -1;
    int nb = 0;
    double* pts = nullptr;
    const int type = l_type(ind);
    if (type == TYPE_BLOC) {
        lit_adr_liste_points_matiere_bloc(&nb, &pts, ind);
    } else if (type == TYPE_GROUPE) {
        if (grpIdx < 0 || grpIdx >= tes_grp(ind) || l_type_grp(grpIdx, ind) != TYPE_BLOC)
            return -1;
        lit_adr_liste_points_matiere_bloc_grp(&nb, &pts, grpIdx, ind);
    } else {
        return -1;
    }
    if (!pts || nb < 8)
        return -1;
    std::memcpy(&blo->inf, pts, sizeof(DFace3d));
    std::memcpy(&blo->sup, pts + 12, sizeof(DFace3d));
    blo->indBDD = ind;
    return 0;
}

DArchi3d* lecture_bloc_ouvertures(int ind, int grpIdx, TabDyn* td, int* err)
{
    int e = 1;
    int* perr = err ? err : &e;
    *perr = 1;
    if (!td || alloc_tab_dyn(td, nullptr, 0, -1, sizeof(DArchi3d), 20, 1) != 0)
        return nullptr;
    td->nbth = 1;
    *perr = 2;
    std::memset(td->mem, 0, sizeof(DArchi3d));
    if (lecture_bloc_seul(ind, grpIdx, &items(td)[0].bloc) != 0)
        return nullptr;
    td->nbok = 1;
    *perr = 0;
    const int A = std::abs(trouve_trisaieul_bloc(ind));
    for (int r = 0; r < nbt_ouvertures && tab_ouvertures; r++) {
        if (std::abs(tab_ouvertures[r].aieul) != A)
            continue;
        td->nbth++;
        const int o = tab_ouvertures[r].ind;
        int nb = 0;
        double* pts = nullptr;
        lit_adr_liste_points_matiere_bloc(&nb, &pts, o);
        if (!pts || nb < 8)
            continue;
        const int g = realloue_tab_dyn(td);
        if (g == -2) {
            *perr = -2;
            break;
        }
        if (g == -1)
            break;
        DArchi3d* it = items(td) + td->nbok;
        std::memset(it, 0, sizeof(DArchi3d));
        copie_ouverture(pts, o, &it->ouverture);
        td->nbok++;
    }
    if (*perr < 0) {
        td->err = *perr;
        return nullptr;
    }
    return items(td);
}

DPoint3d* faces_bloc_ouvertures(TabDyn* te, TabDyn* tf, int* nbf, int* err, int* pntsize, int warn, int optflg)
{
    int nbf0 = 0, err0 = 0, siz0 = 0;
    int& nf = nbf ? *nbf : nbf0;
    int& er = err ? *err : err0;
    int& ps = pntsize ? *pntsize : siz0;
    nf = 0, er = 1, ps = 0;
    if (!te || !te->mem || te->id != -1 || te->nbok < 1)
        return nullptr;
    if (!tf || alloc_tab_dyn(tf, nullptr, 0, -3, sizeof(int32_t), 1000, 1) != 0)
        return nullptr;
    er = 0;
    int code = 0;
    const int proj = validite_projection(1, l_plan(items(te)[0].bloc.indBDD), &code) != 0;
    // The solid kit subtracts every item it is given: only the block and its live openings.
    std::vector<DArchi3d> vivants;
    for (int k = 0; k < te->nbok; k++)
        if (k == 0 || items(te)[k].ouverture.indBDD > 0)
            vivants.push_back(items(te)[k]);
    int i = 0, j = 0;
    classe_ouvertures(te, &i, &j);
    if (j != i) {
        const int32_t n = int32_t(vivants.size());
        TabDyn tv{-1, int32_t(sizeof(DArchi3d)), 0, 0, n, n, n, 0, 0, vivants.data()};
        if (DPoint3d* p = chemin_acis(&tv, tf, &nf, &ps))
            return p;
        er = 1;
        if (!warn)
            return nullptr;
        // The frame of the block's plane again: the solid path may have set another.
        validite_projection(1, l_plan(items(te)[0].bloc.indBDD), &code);
    }
    DPoint3d* p = j == 0 ? boite(te, tf, proj, &nf, &er, &ps) : facettes_planes_bloc(te, tf, proj, optflg, &nf, &er, &ps);
    if (p)
        er = 0;
    else
        nf = ps = 0;
    return p;
}

int it_decompose_bloc_ouvertures(int ind, int ind_groupe, int* nb_pts, double** tb_pts)
{
    *nb_pts = 0;
    *tb_pts = nullptr;
    TabDyn* te = init_tab_dyn();
    TabDyn* tf = te ? init_tab_dyn() : nullptr;
    int r = 0, err = 0;
    if (!te || !tf) {
        r = -1;
    } else if (!lecture_bloc_ouvertures(ind, ind_groupe, te, &err)) {
        r = -2;
    } else {
        marque_ouvertures_disparues(te);
        int nbf = 0, pntsize = 0;
        DPoint3d* p = faces_bloc_ouvertures(te, tf, &nbf, &err, &pntsize, 1, 1);
        if (!p) {
            r = err;
        } else {
            std::vector<double> v;
            r = quadrilateres(tf, nbf, p, pntsize / int(sizeof(DPoint3d)), v);
            freeC(p, unsigned(pntsize));
            if (r == 0 && !v.empty()) {
                auto* t = static_cast<double*>(mallocC(unsigned(v.size() * sizeof(double))));
                if (!t) {
                    r = -1;
                } else {
                    std::memcpy(t, v.data(), v.size() * sizeof(double));
                    *tb_pts = t;
                    *nb_pts = int(v.size() / 3);
                }
            }
        }
    }
    libere_tab_dyn(tf);
    libere_tab_dyn(te);
    return r;
}
