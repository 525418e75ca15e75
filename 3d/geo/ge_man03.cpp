// Point tables of elements for the manipulations, the transformation of their points, and the
// conversion of arcs and circles into curves and back.
#include "ge_man.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_cot.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "zvco.h"
#include "ge_blo.h"
#include "ge_prj.h"
#include "ge_tgt.h"

namespace {

struct Entree {
    int nbp;
    int dim;
    double* pts;
    bool prive;  // a copy of ours, freed on failure
};

// Entries gathered for one element; the private copies are freed unless handed out.
class Table {
public:
    ~Table()
    {
        if (!rendue_)
            for (const Entree& e : e_)
                if (e.prive)
                    freeC(e.pts, taille(e));
    }
    void reserve(size_t n) { e_.reserve(n); }
    void ajoute(int nbp, int dim, double* pts, bool prive = false)
    {
        if (!pts || nbp < 0)
            nbp = 0;
        e_.push_back({nbp, dim, nbp ? pts : nullptr, prive && nbp});
    }
    // A private copy of n points of 3 doubles; false when memory runs out.
    bool copie(int n, const double* src)
    {
        if (n <= 0) {
            ajoute(0, 3, nullptr);
            return true;
        }
        auto* p = static_cast<double*>(mallocC(unsigned(n) * 3u * sizeof(double)));
        if (!p)
            return false;
        std::memcpy(p, src, size_t(n) * 3 * sizeof(double));
        ajoute(n, 3, p, true);
        return true;
    }
    int rend(int* nbt, int** t_nbp, int** t_dim, double*** t_pts)
    {
        const unsigned n = unsigned(e_.size());
        auto* nb = static_cast<int*>(mallocC(n * sizeof(int)));
        auto* dim = static_cast<int*>(mallocC(n * sizeof(int)));
        auto* pts = static_cast<double**>(mallocC(n * sizeof(double*)));
        if (!nb || !dim || !pts) {
            freeC(nb, n * sizeof(int));
            freeC(dim, n * sizeof(int));
            freeC(pts, n * sizeof(double*));
            return 0;
        }
        for (unsigned i = 0; i < n; i++) {
            nb[i] = e_[i].nbp;
            dim[i] = e_[i].dim;
            pts[i] = e_[i].pts;
        }
        *nbt = int(n);
        *t_nbp = nb;
        *t_dim = dim;
        *t_pts = pts;
        rendue_ = true;
        return 1;
    }

private:
    static unsigned taille(const Entree& e) { return unsigned(e.nbp) * unsigned(e.dim) * sizeof(double); }
    std::vector<Entree> e_;
    bool rendue_ = false;
};

// Up to max points of the coordinates of ind, as a private entry.
bool entree_fca(Table& t, int ind, int max)
{
    double f[9] = {};
    int32_t nb = max;
    l_tabfca(3, &nb, f, ind);
    return t.copie(nb, f);
}

// The 8 corners of the box of the coordinates of ind (minimum then maximum), as a private entry.
bool entree_boite(Table& t, int ind)
{
    double f[9] = {}, coins[24];
    int32_t nb = 3;
    l_tabfca(3, &nb, f, ind);
    determine_boite_8points_englobante(f, coins);
    return t.copie(8, coins);
}

// The points of kind 3 of element e, its own array.
void entree_adrelt(Table& t, int e)
{
    int32_t nb = 0;
    double* p = nullptr;
    if (!l_adrelt(3, &nb, &p, e))
        nb = 0;
    t.ajoute(nb, 3, p);
}

void entree_courbe(Table& t, int ind)
{
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, ind))
        c.nbp = 0;
    t.ajoute(c.nbp, 3 + (c.rat ? 1 : 0), c.adrpts);
}

bool entrees_surface(Table& t, int ind)
{
    SURF s;
    init_surface(&s);
    if (!l_struct_surface(&s, ind))
        return false;
    const int64_t nbc = int64_t(std::max(0, s.nbcu)) * std::max(0, s.nbcv);
    if (nbc <= 1000000)
        t.reserve(1 + 3 * size_t(nbc));
    for (int i = 0; i < s.nbcv; i++)
        for (int j = 0; j < s.nbcu; j++) {
            CARREAU c;  // the reader starts it afresh
            if (!l_carreau_surface(&c, i, j, ind))
                return false;
            if (!t.copie(1, c.mincar) || !t.copie(1, c.maxcar))
                return false;
            t.ajoute(c.nbpu * c.nbpv, 3 + (c.rat ? 1 : 0), c.adrpts);
        }
    return true;
}

bool entrees_cote(Table& t, int ind)
{
    double* a[3] = {};
    int nb[3] = {};
    lit_pnt_cote(ind, &a[0], &nb[0], &a[1], &nb[1], &a[2], &nb[2]);
    for (int k = 0; k < 3; k++)
        t.ajoute(nb[k], 3, a[k], true);
    return true;
}

// The affine map p -> A p + b that kind manip (neither 16 nor 17) makes of the 12 values m, v
// (see manip_tab_points_elt); A by axis images, as m.
void affine(int manip, const double* m, const double* v, double* a, double* b)
{
    std::memcpy(a, m, 9 * sizeof(double));
    auto image = [&](const double* p, double* r) {
        for (int i = 0; i < 3; i++)
            r[i] = p[0] * m[i] + p[1] * m[3 + i] + p[2] * m[6 + i];
    };
    double mv[3];
    switch (manip) {
    case 1:
        for (int i = 0; i < 9; i++)
            a[i] = i % 4 == 0 ? 1.0 : 0.0;
        std::memcpy(b, v, 3 * sizeof(double));
        return;
    case 2:  // p + v, then M, then - v
        image(v, mv);
        for (int c = 0; c < 3; c++)
            b[c] = mv[c] - v[c];
        return;
    case 3: {  // X and Y minus v, then M, then + v
        const double w[3] = {v[0], v[1], 0.0};
        image(w, mv);
        for (int c = 0; c < 3; c++)
            b[c] = v[c] - mv[c];
        return;
    }
    case 4:  // p + v, then M
        image(v, b);
        return;
    case 12:
        b[0] = b[1] = b[2] = 0.0;
        return;
    case 13:
    case 14:  // p - v, then M, then + v
        image(v, mv);
        for (int c = 0; c < 3; c++)
            b[c] = v[c] - mv[c];
        return;
    default:  // 20 and the others: M, then + v
        std::memcpy(b, v, 3 * sizeof(double));
        return;
    }
}

// One point moved: the affine map, or for kind 16 the altitude v[0] (kind 17 leaves it).
inline void applique(int manip, const double* a, const double* b, const double* v, double* p)
{
    if (manip == 16) {
        p[2] = v[0];
        return;
    }
    if (manip == 17)
        return;
    const double x = p[0], y = p[1], z = p[2];
    for (int i = 0; i < 3; i++)
        p[i] = x * a[i] + y * a[3 + i] + z * a[6 + i] + b[i];
}

// p := A p + b over n points of 3 doubles; the map is held in locals, which the stores to the
// points cannot touch.
void affine_3(const double* a, const double* b, int n, double* p)
{
    const double a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4], a5 = a[5], a6 = a[6], a7 = a[7], a8 = a[8];
    const double b0 = b[0], b1 = b[1], b2 = b[2];
    for (int i = 0; i < n; i++, p += 3) {
        const double x = p[0], y = p[1], z = p[2];
        p[0] = x * a0 + y * a3 + z * a6 + b0;
        p[1] = x * a1 + y * a4 + z * a7 + b1;
        p[2] = x * a2 + y * a5 + z * a8 + b2;
    }
}

bool est_courbe(int type) { return type_courbe(type) || type == 63 || type == 66; }

}  // namespace

int charge_tab_points_elt(int ind, int* nbt, int** t_nbp, int** t_dim, double*** t_pts)
{
    *nbt = 0;
    *t_nbp = nullptr;
    *t_dim = nullptr;
    *t_pts = nullptr;
    const int type = l_type(ind);
    if (!type_manip(type))
        return 0;
    Table t;
    bool ok = true;
    if ((type >= 1 && type <= 3) || type == 5 || type == 6 || type == 9 || type == 19 || type == 29 ||
        type == 203 || type == 204 || (type >= 1011 && type <= 1013)) {
        ok = entree_fca(t, ind, 3);
    } else if (type_solide(type)) {
        ok = entree_boite(t, ind);
    } else if (type == 4) {
        ok = entree_boite(t, ind);
        entree_adrelt(t, ind);
    } else if (type >= 26 && type <= 28) {
        ok = entree_fca(t, ind, 3);
        entree_adrelt(t, ind);
    } else if (type >= 20 && type <= 25) {
        ok = (type == 25 ? entree_boite(t, ind) : entree_fca(t, ind, 2)) && entrees_cote(t, ind);
    } else if (type == 40) {
        ok = entree_boite(t, ind);
        int nb = 0;
        double* l = nullptr;
        if (!l_adrhac(&nb, &l, ind))
            nb = 0;
        t.ajoute(2 * nb, 3, l);
    } else if (type == 41) {
        ok = entree_boite(t, ind);
        const int k = tes_pnt_his(ind);
        for (int i = 0; i < k; i++) {
            int e = MAXELT_gen;
            l_pnt_his(i, &e, ind);
            entree_adrelt(t, std::abs(e));
        }
        entree_adrelt(t, ind);
    } else if (type == 80) {
        ok = entree_boite(t, ind);
        int nb = 0;
        void* s = nullptr;
        if (!l_adrpol(0, &nb, &s, ind))
            nb = 0;
        t.ajoute(nb, 3, static_cast<double*>(s));
    } else if (est_courbe(type)) {
        ok = type == 63 || type == 66 ? entree_fca(t, ind, 3) : entree_boite(t, ind);
        entree_courbe(t, ind);
    } else if (type_carreau(type)) {
        ok = entree_boite(t, ind) && entrees_surface(t, ind);
    } else {  // blocks 200 to 202
        ok = entree_boite(t, ind);
        int nb = 0;
        double* p = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&nb, &p, ind))
            nb = 0;
        // The kinds 201 and 202 move their 8 corners only; a shorter list gives what it holds.
        if (type != 200 && nb > 8)
            nb = 8;
        t.ajoute(nb, 3, p);
    }
    if (!ok)
        return 0;
    return t.rend(nbt, t_nbp, t_dim, t_pts);
}

int manip_tab_points_elt(int manip, int np_ref, int np, const double* mat, int nbl, const int* nbp, const int* dim,
                         double** pts)
{
    if (manip == 5)
        return 0;
    const double* v = mat + 9;
    double a[9] = {}, b[3] = {};
    if (manip != 16 && manip != 17)
        affine(manip, mat, v, a, b);
    const bool retour = manip != 16 && manip != 17;
    // Within one plane the conversions leave every point as it is: only the frame they set is
    // kept. Otherwise the points of 3 doubles are carried there and back an entry at a time.
    const bool meme_plan = np_ref == np;
    bool vu = false;
    for (int k = 0; k < nbl; k++) {
        if (!pts[k] || nbp[k] <= 0)
            continue;
        vu = true;
        const int d = dim[k] == 4 ? 4 : 3;
        if (d == 3) {
            if (!meme_plan)
                validite_point(np_ref, np, nbp[k], pts[k], pts[k]);
            double* p = pts[k];
            if (manip == 16)
                for (int i = 0; i < nbp[k]; i++)
                    p[3 * size_t(i) + 2] = v[0];
            else if (manip != 17)
                affine_3(a, b, nbp[k], p);
            if (retour && !meme_plan)
                validite_point(np, np_ref, nbp[k], pts[k], pts[k]);
            continue;
        }
        for (int i = 0; i < nbp[k]; i++) {
            double* p = pts[k] + size_t(i) * 4u;
            const double w = p[3];
            for (int c = 0; c < 3; c++)
                p[c] = std::fabs(w) > tolmC ? p[c] / w : 0.0;
            if (!meme_plan)
                validite_point(np_ref, np, 1, p, p);
            applique(manip, a, b, v, p);
            if (retour && !meme_plan)
                validite_point(np, np_ref, 1, p, p);
            for (int c = 0; c < 3; c++)
                p[c] *= w;
        }
    }
    if (meme_plan && vu)
        validite_point(retour ? np : np_ref, retour ? np_ref : np, 0, nullptr, nullptr);
    return 0;
}

int transforme_arc_en_courbe(int ind, int p0, int force)
{
    const int itype = l_type(p0);
    COURBE c;
    init_courbe(&c);
    int sens = 0;
    if (est_courbe(itype))
        l_struct_courbe(&c, p0);
    else
        sens = l_sarc(p0);
    double ext[9] = {};
    lit_extrema_eltgeo(ext, p0);
    double* liste = c.adrpts;
    double* noeud = c.adrnod;
    int nbp = c.nbp, deg = c.deg, nbn = c.nbn, nurbs = itype;
    if (!courbe_cercle_3d(itype, 1, force, ext, &sens, &liste, &nbp, &deg, &noeud, &nbn, &nurbs))
        return 229;
    int ntype = itype;
    if (nbp <= 0) {
        if (itype == 3 || itype == 63)
            ntype = 3;
        else if (itype == 6 || itype == 66)
            ntype = 6;
        e_tabfca(3, 3, ext, ind);
        if (sens)
            e_sarc(ind);
        else
            a_sarc(ind);
    } else {
        COURBE n;
        init_courbe(&n);
        n.nb = 20;
        n.cas = nurbs - 99;
        n.rat = nurbs == 101 || nurbs == 103 ? 1 : 0;
        n.nbp = nbp;
        n.deg = deg;
        n.nbn = nbn;
        n.adrpts = liste;
        n.adrnod = noeud;
        sup_cou(ind);
        if (!cre_cou(ind) || !e_struct_courbe(&n, ind)) {
            libere_courbe(n);
            return 229;
        }
        ntype = itype == 3 || itype == 63 ? 63 : itype == 6 || itype == 66 ? 66 : nurbs;
        if (!force) {
            double f[9] = {};
            if (ntype == 63 || ntype == 66) {
                inv_cerc_3pts(ext, f, f + 3, f + 6);
                e_tabfca(3, 3, f, ind);
            } else {
                cal_max_min_liste_points(nbp, liste, n.rat, f);
                e_tabfca(3, 2, f, ind);
            }
        }
    }
    e_type(ntype, ind);
    return 0;
}
