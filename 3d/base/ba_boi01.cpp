// Removal of superposed elements: later copies of an element and elements of no length.
#include "ba_boi.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

bool type_considere(int t) { return t == 1 || t == 2 || t == 3 || type_courbe(t); }

// The points an element is compared by: pointers into the element's own record, read once.
struct Points {
    bool lu = false;
    bool ok = false;
    int nbp = 0;
    int dim = 3;
    int deg = 0;
    int nbn = 0;
    const double* pts = nullptr;
};

// Only this pass deletes while it runs, so a candidate's deletion is noted here.
struct Candidat {
    int n;
    bool supprime;
    Points p;
};

// Coordinates: one point for a point, start and end for a segment, start, end and centre for
// an arc, the control points for a curve (4 doubles each when rational).
void lit_points(int type, int n, Points& p)
{
    p.lu = true;
    if (type >= 100) {
        COURBE c{};
        if (!l_struct_courbe(&c, n) || !c.adrpts || c.nbp <= 0) return;
        p.nbp = c.nbp, p.dim = c.rat ? 4 : 3, p.deg = c.deg, p.nbn = c.nbn, p.pts = c.adrpts;
        p.ok = true;
        return;
    }
    int32_t nb = 0;
    double* t = nullptr;
    const int attendus = type == 1 ? 1 : type == 2 ? 2 : 3;
    if (!l_adrfca(3, &nb, &t, n) || !t || nb < attendus) return;
    p.nbp = attendus, p.dim = 3, p.pts = t;
    p.ok = true;
}

double longueur(int type, const Points& p)
{
    if (type == 2 || type == 3) return longueur_3d(type, p.pts);
    if (p.dim == 3) return longueur_poly(p.nbp, p.pts);
    // A rational curve: its polyline runs over x, y, z, not over the weights.
    double l = 0.0;
    for (int k = 1; k < p.nbp; ++k) l += dist_2pts_3d(p.pts + 4 * (k - 1), p.pts + 4 * k);
    return l;
}

bool proche(const double* a, const double* b, int dim, double tol2)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    if (dx * dx + dy * dy + dz * dz > tol2) return false;
    // Weights must agree: the same control points with other weights make another curve.
    return dim < 4 || (a[3] - b[3]) * (a[3] - b[3]) <= tol2;
}

bool meme_ordre(const Points& e, const Points& f, bool inverse, double tol2)
{
    for (int j = 0; j < f.nbp; ++j) {
        const int k = inverse ? e.nbp - 1 - j : j;
        if (!proche(f.pts + f.dim * j, e.pts + e.dim * k, f.dim, tol2)) return false;
    }
    return true;
}

bool doublon(int type, const Points& e, const Points& f)
{
    const double tol2 = tolC * tolC;
    if (e.nbp != f.nbp || e.dim != f.dim) return false;
    if (type == 1 || type == 3) return meme_ordre(e, f, false, tol2);
    if (type >= 100 && (e.deg != f.deg || e.nbn != f.nbn)) return false;
    return meme_ordre(e, f, false, tol2) || meme_ordre(e, f, true, tol2);
}

// Another element points at it, or it can be rebuilt from its recorded parameters: removing it
// would leave dangling references or lose its construction.
bool a_garder(int f) { return l_compt(f) > 0 || tes_his(f); }

// Groups of elements that may be copies of each other: same type, layer, line style, colour and
// plane. Each group keeps ascending element order, so that the earlier element always survives.
using Cle = std::tuple<int, int, int, int, int>;

std::map<Cle, std::vector<Candidat>> groupes_candidats()
{
    std::map<Cle, std::vector<Candidat>> g;
    for (int n = 4; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        const int t = l_type(n);
        if (!type_considere(t)) continue;
        g[Cle{t, l_couche(n), l_trait(n), l_color(n), l_plan(n)}].push_back(Candidat{n, false, {}});
    }
    return g;
}

void traite_groupe(int type, std::vector<Candidat>& c)
{
    for (size_t i = 0; i < c.size(); ++i) {
        const int e = c[i].n;
        if (c[i].supprime) continue;
        Points& pe = c[i].p;
        if (!pe.lu) lit_points(type, e, pe);
        if (!pe.ok) continue;
        if (type != 1 && longueur(type, pe) < tolC) {
            c[i].supprime = sup_bdd_elt(e) != 0;
            continue;
        }
        for (size_t j = i + 1; j < c.size(); ++j) {
            if (c[j].supprime) continue;
            const int f = c[j].n;
            Points& pf = c[j].p;
            if (!pf.lu) lit_points(type, f, pf);
            if (pf.ok && doublon(type, pe, pf) && !a_garder(f)) c[j].supprime = sup_bdd_elt(f) != 0;
        }
    }
}

}  // namespace

int suppres_superposes(void)
{
    auto groupes = groupes_candidats();
    for (auto& [cle, c] : groupes) traite_groupe(std::get<0>(cle), c);
    annule_dmoins();
    return 0;
}

int sup_eltssuperposes(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int code = 0;
    for (;;) {
        int fenetre = 0, reponse = 0;
        const int r = question_mess(1, 0, &fenetre, &reponse);
        if (r == RETOUR) continue;
        if (r != 0) {
            code = r;
            break;
        }
        if (reponse == 3) {
            code = 17;
            break;
        }
        if (reponse != 2) continue;
        annule_dmoins();
        dispm(576, 0);
        suppres_superposes();
        for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) redessine_c(ordfen[k], 1);
        break;
    }
    allumefctm(nofo, 15);
    return code == ANNULE ? 0 : code;
}
