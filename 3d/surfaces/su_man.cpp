// Isoparametric sub-surfaces: the iso-curve of a one-patch surface at a parameter and the part
// of it between four parameter limits, rebuilt from the source surface by their executor.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "su_cmd_int.h"
#include "bd_loc.h"

namespace {

constexpr int SANS_RESULTAT = 248, SOURCE_ABSENTE = 158;

bool etendue(int cas) { return cas >= 1 && cas <= 4; }

// The row or column of a grid of n patches holding parameter t and the local parameter there
// (outside 0 to 1 beyond the first or last patch).
int rangee(int n, double t, double* local)
{
    int i = int(n * t);
    i = std::clamp(i, 0, n - 1);
    *local = n * t - i;
    return i;
}

// The Bezier grid of one patch, freed with it.
struct Grille {
    CARREAU** g = nullptr;
    int c = 0, r = 0;
    explicit Grille(const CARREAU& p) { agm_decompose_surface(p, &g, &c, &r); }
    ~Grille() { libere_liste_carreau(g, c, r); }
    Grille(const Grille&) = delete;
    Grille& operator=(const Grille&) = delete;
};

void libere_liste_courbe(std::vector<COURBE>& courbes)
{
    for (COURBE& k : courbes) libere_courbe(k);
    courbes.clear();
}

// Patch q replaced by its part over [u0, u1] x [v0, v1]; false when it could not be made.
bool coupe(CARREAU& q, double u0, double u1, double v0, double v1)
{
    CARREAU s;
    agm_isoparacarreau(q, u0, u1, v0, v1, &s);
    if (!s.adrpts) return false;
    s.nbcl = 0, s.adrnbp = nullptr, s.adrlim = nullptr;
    libere_carreau(q);
    q = s;
    return true;
}

}  // namespace

int calcul_isoparam(CARREAU c, CARREAU** grille, int nc, int nr, int direction, double t, double tol, COURBE* k)
{
    init_courbe(k);
    if (t > -tolmC && t < 1 + tolmC) return agm_isoparametrique(c, direction, t, 0, 1, tol, k) == 0 && k->adrpts;
    if (!etendue(c.cas) || !grille) return 0;
    std::vector<COURBE> pieces;
    double l = 0;
    const int n = direction == 0 ? nc : nr;
    const int fixe = rangee(direction == 0 ? nr : nc, t, &l);
    for (int m = 0; m < n; m++) {
        COURBE p;
        const CARREAU& q = direction == 0 ? grille[fixe][m] : grille[m][fixe];
        if (agm_isoparametrique(q, direction, l, 0, 1, tol, &p) != 0 || !p.adrpts) {
            libere_liste_courbe(pieces);
            return 0;
        }
        pieces.push_back(p);
    }
    const int r = agm_recompose_courbe(k, int(pieces.size()), pieces.data());
    libere_liste_courbe(pieces);
    return r == 0 && k->adrpts ? 1 : 0;
}

namespace {

int calcul_isocarreau(CARREAU c, CARREAU** grille, int nc, int nr, double* lim, CARREAU* sortie)
{
    init_carreau(sortie);
    if (!etendue(c.cas) || std::fabs(lim[0] - lim[1]) < epsuv || std::fabs(lim[2] - lim[3]) < epsuv) return 0;
    if (lim[1] < lim[0]) std::swap(lim[0], lim[1]);
    if (lim[3] < lim[2]) std::swap(lim[2], lim[3]);
    const bool dedans = std::all_of(lim, lim + 4, [](double x) { return x >= -epsuv && x <= 1 + epsuv; });
    if (dedans) {
        agm_isoparacarreau(c, lim[2], lim[3], lim[0], lim[1], sortie);
        sortie->nbcl = 0, sortie->adrnbp = nullptr, sortie->adrlim = nullptr;
    } else {
        int ligne[2], colonne[2];
        for (int k = 0; k < 4; k++) {
            double l = 0;
            if (k < 2) {
                const int i = ligne[k] = rangee(nr, lim[k], &l);
                for (int j = 0; j < nc; j++)
                    if (!coupe(grille[i][j], 0, 1, k == 0 ? l : 0, k == 0 ? 1 : l)) return 0;
            } else {
                const int j = colonne[k - 2] = rangee(nc, lim[k], &l);
                for (int i = 0; i < nr; i++)
                    if (!coupe(grille[i][j], k == 2 ? l : 0, k == 2 ? 1 : l, 0, 1)) return 0;
            }
        }
        const int nu = colonne[1] - colonne[0] + 1, nv = ligne[1] - ligne[0] + 1;
        std::vector<CARREAU*> lignes(static_cast<size_t>(nv));
        for (int i = 0; i < nv; i++) lignes[size_t(i)] = grille[ligne[0] + i] + colonne[0];
        if (agm_recompose_surface(lignes.data(), nu, nv, sortie) != 0) return 0;
        sortie->nbcl = 0, sortie->adrnbp = nullptr, sortie->adrlim = nullptr;
    }
    if (!sortie->adrpts) return 0;
    for (int k = 0; k < 3; k++) sortie->mincar[k] = infiniC, sortie->maxcar[k] = -infiniC;
    agm_min_max_liste_pts(sortie->rat + 3, sortie->nbpu * sortie->nbpv, sortie->adrpts, sortie->mincar,
                          sortie->maxcar);
    return 1;
}

}  // namespace

int exec_surf_isoparam(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0;
    l_ent_his(0, &code, elt);
    const int genre = code - 20252;
    double lim[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++) l_dou_his(i, &lim[i], elt);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, elt);
    const int source = std::abs(t.p0);
    if (source >= MAXELT_gen || !refer_elt(source)) {
        a_exis(elt);
        return SOURCE_ABSENTE;
    }
    SURF s;
    init_surface(&s);
    CARREAU c;
    init_carreau(&c);
    if (!l_struct_surface(&s, source) || !l_carreau_surface(&c, 0, 0, source)) {
        a_exis(elt);
        return SOURCE_ABSENTE;
    }
    c.cas = s.cas, c.rat = s.rat;
    int r = 0, type = 0;
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    CARREAU sous;
    init_carreau(&sous);
    COURBE k;
    init_courbe(&k);
    {
        Grille g(c);
        if (genre == 1) {
            if (!calcul_isocarreau(c, g.g, g.c, g.r, lim, &sous)) r = SANS_RESULTAT;
            type = sous.cas + 109;
            std::copy(sous.mincar, sous.mincar + 3, boite);
            std::copy(sous.maxcar, sous.maxcar + 3, boite + 3);
        } else {
            if (!calcul_isoparam(c, g.g, g.c, g.r, int(lim[1]), lim[0], 10 * tolC, &k)) r = SANS_RESULTAT;
            type = k.cas + 99;
            if (!r) agm_min_max_liste_pts(k.rat + 3, k.nbp, k.adrpts, boite, boite + 3);
        }
    }
    if (r) {
        libere_carreau(sous);
        libere_courbe(k);
        a_exis(elt);
        return r;
    }
    if (genre == 1) {
        sup_sur(elt);
        cre_sur(elt);
        s.nbcu = s.nbcv = 1;
        s.cas = sous.cas, s.rat = sous.rat;
        e_struct_surface(&s, elt);
        e_carreau_surface(&sous, 0, 0, elt);
    } else {
        COURBE ancienne;
        init_courbe(&ancienne);
        const int nb = l_struct_courbe(&ancienne, elt) ? ancienne.nb : istate[33];
        sup_cou(elt);
        cre_cou(elt);
        k.nb = nb;
        e_struct_courbe(&k, elt);
    }
    e_type(type, elt);
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}
