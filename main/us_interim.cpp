// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "fa_pol.h"
#include "ba_interim.h"
#include "po_con.h"
#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_cou.h"
#include "fa_sli.h"
#include "zvsu.h"

#include <array>
#include <cmath>
#include <vector>

// Interim command of the patch faceting until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int cree_surf_2polyedre(int, int) { return interim_commande("cree_surf_2polyedre"); }


// Interim contour offset: chains of segments, each moved along its normal, neighbours joined
// at the crossing of their offset lines (at the moved common point when they are parallel).
namespace {

struct Ligne {
    double a[3], b[3];  // moved ends
    double ux, uy;      // unit direction
};

// Where the offset lines of p and q cross, or q's moved start when they are parallel.
void jonction(const Ligne& p, const Ligne& q, double* out)
{
    const double den = p.ux * q.uy - p.uy * q.ux;
    out[2] = q.a[2];
    if (std::fabs(den) < 1e-12) {
        out[0] = q.a[0];
        out[1] = q.a[1];
        return;
    }
    const double dx = q.a[0] - p.a[0], dy = q.a[1] - p.a[1];
    const double t = (dx * q.uy - dy * q.ux) / den;
    out[0] = p.a[0] + t * p.ux;
    out[1] = p.a[1] + t * p.uy;
}

}  // namespace

int decalee_contour_eba_tam(int cote, int, int, double dist, double, int open, int first, int last,
                            int* first2, int* last2)
{
    std::vector<Ligne> l;
    int couche = 0, couleur = 0;
    BUF_TAM sauve{};
    if (buf_tam != nullptr)
        sauve = *buf_tam;
    for (int n = first; n <= last; n++) {
        if (!valid_tam(n) || !lit_tam(n))
            return -9063;
        if (l_typetam(n) != 2)
            return 92;
        if (n == first) {
            couche = l_couchetam(n);
            couleur = l_colortam(n);
        }
        double v[9];
        l_fcatam(v);
        const double dx = v[3] - v[0], dy = v[4] - v[1], len = std::hypot(dx, dy);
        if (len <= tolC)
            continue;
        Ligne s{};
        s.ux = dx / len;
        s.uy = dy / len;
        const double nx = -s.uy * cote * dist, ny = s.ux * cote * dist;
        s.a[0] = v[0] + nx, s.a[1] = v[1] + ny, s.a[2] = v[2];
        s.b[0] = v[3] + nx, s.b[1] = v[4] + ny, s.b[2] = v[5];
        l.push_back(s);
    }
    if (buf_tam != nullptr)
        *buf_tam = sauve;
    if (l.empty())
        return 19;
    const std::size_t m = l.size();
    const bool ferme = open == 0 && m > 1;
    // Vertex i starts offset segment i.
    std::vector<std::array<double, 3>> v(m + 1);
    for (std::size_t i = 0; i < m; i++) {
        if (i == 0 && !ferme)
            v[0] = {l[0].a[0], l[0].a[1], l[0].a[2]};
        else
            jonction(l[(i + m - 1) % m], l[i], v[i].data());
    }
    v[m] = ferme ? v[0] : std::array<double, 3>{l[m - 1].b[0], l[m - 1].b[1], l[m - 1].b[2]};
    for (std::size_t i = 0; i < m; i++) {
        const double r[9] = {v[i][0], v[i][1], v[i][2], v[i + 1][0], v[i + 1][1], v[i + 1][2], 0, 0, 0};
        e_fcatam(r);
        e_sensttam();
        int k = -1;
        const int err = ajoute_elt_tam(2, couche, couleur, &k);
        if (err != 0)
            return err;
        if (i == 0)
            *first2 = k;
        *last2 = k;
    }
    return 0;
}

// Interim display record of limited surfaces until the patch faceting has it: the unlimited
// iso grid of every patch, one after the other; listed in doc/interim.md.
int decompose_surflim_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    SURF s;
    if (!(groupe < 0 ? l_struct_surface(&s, elt) : l_struct_surface_grp(&s, elt, groupe)))
        return 0;
    std::vector<CARREAU> carreaux;
    for (int j = 0; j < s.nbcv; j++)
        for (int i = 0; i < s.nbcu; i++) {
            CARREAU c;
            init_carreau(&c);
            if (groupe < 0 ? l_carreau_surface(&c, j, i, elt) : l_carreau_surface_grp(&c, j, i, elt, groupe))
                carreaux.push_back(c);
        }
    return grille_carreaux_bdd_dra(carreaux.data(), (int)carreaux.size(), nbc, nbp, pts, pol);
}
