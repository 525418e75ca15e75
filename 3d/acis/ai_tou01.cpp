// Bodies of a turning simulation: the store of raw-stock, `env` and `coll` bodies, and the
// makers of revolutions, extrusions, swept blocks and Boolean operations of planar profiles.
#include "ai_err.h"
#include "ai_tou.h"

#include "ai_att.h"
#include "ai_pro.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_loc.h"

#include <cmath>

namespace {

// One kind of the store: the store owns the count bodies of its table (mallocC, count pointers).
struct Genre {
    int nb = 0;
    BODY** tab = nullptr;
};

Genre A6_brut, A6_env, A6_coll;

Genre* genre(int cas)
{
    switch (cas) {
    case 1: return &A6_brut;
    case 2: return &A6_env;
    case 3: return &A6_coll;
    default: return nullptr;
    }
}

void libere(Genre& g)
{
    for (int i = 0; i < g.nb; ++i) api_delent(g.tab[i]);
    if (g.tab) freeC(g.tab, unsigned(g.nb) * sizeof(BODY*));
    g.nb = 0;
    g.tab = nullptr;
}

// The edges of the segments and arcs of the list, appended to *edge (*nb of them); the list is
// not changed. 0.
int cree_edges_elements(int nbelt, const int* typ, const double* fca, int* nb, EDGE*** edge)
{
    for (int i = 0; i < nbelt; ++i) {
        if (typ[i] != 2 && typ[i] != 3) continue;
        EDGE** plus = static_cast<EDGE**>(reallocC(*edge, unsigned(*nb) * sizeof(EDGE*), unsigned(*nb + 1) * sizeof(EDGE*)));
        if (!plus) return ERR_MEMOIRE;
        *edge = plus;
        EDGE* a = nullptr;
        const double* e = fca + 9 * i;
        if (typ[i] == 2) {
            api_curve_line(position(e[0], e[1], e[2]), position(e[3], e[4], e[5]), a);
        } else {
            double copie[9], debut[3], fin[3], milieu[3];
            for (int k = 0; k < 9; ++k) copie[k] = e[k];
            inv_cerc_3pts(copie, debut, fin, milieu);
            milieu[2] = debut[2];
            api_curve_arc_3pt(position(debut[0], debut[1], debut[2]), position(milieu[0], milieu[1], milieu[2]),
                              position(fin[0], fin[1], fin[2]), 0, a);
        }
        (*edge)[(*nb)++] = a;
    }
    return 0;
}

// The wire body of the list in *corps: 0, or ERR_FIL (no edge, an edge not made, no wire; nothing
// is left then).
int fil_elements(int nbelt, const int* typ, const double* fca, BODY** corps)
{
    *corps = nullptr;
    EDGE** aretes = nullptr;
    int n = 0;
    int err = cree_edges_elements(nbelt, typ, fca, &n, &aretes);
    for (int i = 0; i < n; ++i)
        if (!aretes[i]) err = ERR_FIL;
    if (err == 0 && (n == 0 || !api_make_ewire(n, aretes, *corps).ok() || !*corps)) err = ERR_FIL;
    if (err) {
        for (int i = 0; i < n; ++i)
            if (aretes[i]) api_del_entity(aretes[i]);
        *corps = nullptr;
    }
    if (aretes) freeC(aretes, unsigned(n) * sizeof(EDGE*));
    return err ? ERR_FIL : 0;
}

// The list's wire covered into a region: faces double-sided, both sides outside. 0 or ERR_FIL.
int region_elements(int nbelt, const int* typ, const double* fca, BODY** corps)
{
    if (fil_elements(nbelt, typ, fca, corps)) return ERR_FIL;
    ENTITY_LIST faces;
    if (!api_cover_wires(*corps, nullptr, faces).ok() || faces.count() == 0) {
        api_delent(*corps);
        *corps = nullptr;
        return ERR_FIL;
    }
    ENTITY_LIST toutes;
    api_get_faces(*corps, toutes);
    for (int i = 0; i < toutes.count(); ++i) {
        FACE* f = static_cast<FACE*>(toutes[i]);
        f->set_sides(1);
        f->set_cont(0);
    }
    return 0;
}

// The boundary edges of the region as an element list (tables from mallocC): 0, 1 when it has no
// edge (the outputs stay zero), ERR_MEMOIRE.
int a6_cree_body_fca(BODY* body, int* nb, int** typ, double** fca)
{
    // The region's boundary: the kit's union of sheets keeps the edges where they were split,
    // each between two faces of the result.
    ENTITY_LIST toutes, aretes;
    api_get_edges(body, toutes);
    for (int i = 0; i < toutes.count(); ++i) {
        ENTITY_LIST faces;
        api_get_faces(toutes[i], faces);
        if (faces.count() < 2) aretes.add(toutes[i]);
    }
    if (aretes.count() == 0) return 1;
    const int n = aretes.count();
    int* t = static_cast<int*>(mallocC(unsigned(n) * sizeof(int)));
    double* f = static_cast<double*>(mallocC(unsigned(n) * 9 * sizeof(double)));
    if (!t || !f) {
        if (t) freeC(t, unsigned(n) * sizeof(int));
        if (f) freeC(f, unsigned(n) * 9 * sizeof(double));
        return ERR_MEMOIRE;
    }
    for (int i = 0; i < n; ++i) {
        EDGE* a = static_cast<EDGE*>(aretes[i]);
        double* r = f + 9 * i;
        for (int k = 0; k < 9; ++k) r[k] = 0;
        t[i] = 0;
        double s = a->start_param(), e = a->end_param();
        if (a->sense() == REVERSED) {
            const double d = s;
            s = -e, e = -d;
        }
        if (!a->has_curve()) continue;
        const curve& c = a->geometry()->equation();
        position p0 = c.eval_position(s), p1 = c.eval_position(e);
        if (c.type() == 1) {
            t[i] = 2;
        } else if (c.type() == 2 && std::fabs(c.radius_ratio() - 1) < tolC) {
            t[i] = 3;
            // Arc rows run counter-clockwise about +z, as the program's arcs do.
            if (c.normal().z() < 0) std::swap(p0, p1);
            const position m = c.centre();
            r[6] = m.x(), r[7] = m.y(), r[8] = m.z();
        } else {
            continue;
        }
        r[0] = p0.x(), r[1] = p0.y(), r[2] = p0.z();
        r[3] = p1.x(), r[4] = p1.y(), r[5] = p1.z();
    }
    *nb = n, *typ = t, *fca = f;
    return 0;
}

}  // namespace

int a6_init_bdd_simu_tour(void)
{
    a6_libere_bdd_simu_tour(0);
    for (int cas = 1; cas <= 3; ++cas) *genre(cas) = Genre{};
    return 0;
}

int a6_libere_bdd_simu_tour(int cas)
{
    for (int k = 1; k <= 3; ++k)
        if (cas == 0 || cas == k) libere(*genre(k));
    return 0;
}

int a6_ajoute_bdd_simu_tour(int cas, void* bo)
{
    Genre* g = genre(cas);
    if (!g || !bo) return 1;
    BODY** t = static_cast<BODY**>(reallocC(g->tab, unsigned(g->nb) * sizeof(BODY*), unsigned(g->nb + 1) * sizeof(BODY*)));
    if (!t) return ERR_MEMOIRE;
    g->tab = t;
    g->tab[g->nb++] = static_cast<BODY*>(bo);
    return 0;
}

int a6_nombre_bdd_simu_tour(int cas)
{
    const Genre* g = genre(cas);
    return g ? g->nb : 0;
}

int a6_cree_revolution(int nbelt, int* typ, double* fca, double* pt, double* dir, void** bo)
{
    *bo = nullptr;
    BODY* corps = nullptr;
    if (fil_elements(nbelt, typ, fca, &corps)) return ERR_FIL;
    int err = 0;
    {
        cadre_api cadre;
        const outcome o = api_sw_wire_axis_sol(corps, position(pt[0], pt[1], pt[2]), unit_vector(dir[0], dir[1], dir[2]),
                                               2 * piC, 0, 0.0, 0);
        if (cadre.fin() != 0 || !o.ok()) err = ERR_MODELEUR;
    }
    if (err) {
        api_delent(corps);
        return err;
    }
    *bo = corps;
    return 0;
}

int a6_cree_elevation(int nbelt, int* typ, double* fca, double* dir, void** bo)
{
    *bo = nullptr;
    EDGE** aretes = nullptr;
    int n = 0;
    if (cree_edges_elements(nbelt, typ, fca, &n, &aretes) != 0) {
        for (int i = 0; i < n; ++i)
            if (aretes[i]) api_del_entity(aretes[i]);
        if (aretes) freeC(aretes, unsigned(n) * sizeof(EDGE*));
        return ERR_FIL;
    }
    BODY* corps = nullptr;
    const int err = rswp_profil(n, aretes, vector(dir[0], dir[1], dir[2]), &corps);
    // A vector refused leaves the edges unused.
    if (err == 3)
        for (int i = 0; i < n; ++i)
            if (aretes[i]) api_del_entity(aretes[i]);
    if (aretes) freeC(aretes, unsigned(n) * sizeof(EDGE*));
    if (err == 0) *bo = corps;
    return err;
}

int a6_cree_balayage(double* fca, double* dir, void** bo)
{
    *bo = nullptr;
    BODY* corps = nullptr;
    if (cree_bloc_acis(fca, &corps) != 0 || !corps) return 1;
    // unit_vector normalises the direction.
    api_vek_split_faces(corps, unit_vector(dir[0], dir[1], dir[2]));
    if (!api_vek_sweep_body(corps, vector(dir[0], dir[1], dir[2])).ok()) {
        api_delent(corps);
        return 1;
    }
    *bo = corps;
    return 0;
}

int a6_operation_filaire(int operation, int nbelt1, int* typ1, double* fca1, int nbelt2, int* typ2, double* fca2,
                         int* nbelt, int** typ, double** fca)
{
    *nbelt = 0, *typ = nullptr, *fca = nullptr;
    BODY *premier = nullptr, *second = nullptr;
    int err = region_elements(nbelt1, typ1, fca1, &premier);
    if (err == 0 && (operation == 1 || operation == 2)) err = region_elements(nbelt2, typ2, fca2, &second);
    if (err == 0 && second) {
        cadre_api cadre;
        const outcome o = api_boolean(second, premier, operation == 1 ? UNION : SUBTRACTION);
        if (cadre.fin() != 0 || !o.ok()) err = ERR_BOOLEEN;
        // The tool is consumed by a Boolean that succeeds.
        if (err == 0) second = nullptr;
    }
    if (err == 0 && a6_cree_body_fca(premier, nbelt, typ, fca) == ERR_MEMOIRE) err = ERR_MEMOIRE;
    if (second) api_delent(second);
    if (premier) api_delent(premier);
    return err;
}
