// Cutting the selected segments and arcs at their mutual intersections, and removing the
// duplicates the cuts leave.
#include "ge_cas.h"
#include "ba_mon.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_cmd.h"
#include "ge_man.h"
#include "io_fmn.h"

void l_element(int n, ELEMENT* e)
{
    memset(e->tabfca, 0, sizeof e->tabfca);
    e->itype = l_type(n);
    int32_t nb = (e->itype == 2 || e->itype == 5) ? 2 : 3;
    l_tabfca(3, &nb, e->tabfca, n);
    e->sens = l_sarc(n);
    e->color = l_color(n);
    e->couche = l_couche(n);
    e->plan = l_plan(n);
    e->trait = l_trait(n);
    e->groupe = l_groupe(n);
    e->ngda = l_ngda(n);
}

void e_element(int n, ELEMENT* e)
{
    e_tabfca(3, (e->itype == 2 || e->itype == 5) ? 2 : 3, e->tabfca, n);
    e_type(e->itype, n);
    if (e->itype == 3) {
        if (e->sens)
            e_sarc(n);
        else
            a_sarc(n);
    }
    e_color(e->color, n);
    e_couche(e->couche, n);
    e_plan(e->plan, n);
    e_trait(e->trait, n);
    e_groupe(e->groupe, n);
    e_ngda(e->ngda, n);
}

void c_element(ELEMENT* to, ELEMENT* from) { *to = *from; }

namespace {

bool horizontal(const double* e) { return fabs(e[2] - e[5]) <= tolmC; }
bool limite(int type) { return type == 2 || type == 3; }

// What one run created and cut, so that a full table can take it all back.
struct PASSE {
    int premier;              // first element appended by the run
    std::vector<int> coupes;  // elements the run deleted
};

bool participe(int n)
{
    if (!valid_elt(n) || !l_manip(n)) return false;
    const int t = l_type(n);
    return t == 2 || t == 3 || t == 5;
}

// The selected elements as the table holds them, with their plane boxes, so that the pair loops
// read the table once per element. Only appending and deleting change an element during a pass,
// and both go through here.
struct SELECTION {
    struct ENTREE {
        bool pris = false;
        ELEMENT e{};
        double b[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax; a line has none
    };
    std::vector<ENTREE> v;

    void lit(int n)
    {
        if (int(v.size()) <= n) v.resize(size_t(n) + 1);
        ENTREE& q = v[size_t(n)];
        q.pris = participe(n);
        if (!q.pris) return;
        l_element(n, &q.e);
        const double* f = q.e.tabfca;
        if (q.e.itype == 3) {
            // The whole circle: every point of the arc lies in its box.
            const double r = dist_2pts_2d(f, f + 6);
            q.b[0] = f[6] - r, q.b[1] = f[7] - r, q.b[2] = f[6] + r, q.b[3] = f[7] + r;
        } else {
            q.b[0] = fmin(f[0], f[3]), q.b[1] = fmin(f[1], f[4]);
            q.b[2] = fmax(f[0], f[3]), q.b[3] = fmax(f[1], f[4]);
        }
    }
    explicit SELECTION(int dernier)
    {
        for (int n = 0; n <= dernier; n++) lit(n);
    }
    int taille() const { return int(v.size()); }
    void retire(int n)
    {
        sup_bdd_elt(n);
        v[size_t(n)].pris = false;
    }
    // False only when two elements of one plane cannot meet: boxes apart by more than the
    // tolerances of the intersections.
    bool peuvent_se_toucher(int i, int j) const
    {
        const ENTREE& a = v[size_t(i)];
        const ENTREE& b = v[size_t(j)];
        if (a.e.plan != b.e.plan || a.e.itype == 5 || b.e.itype == 5) return true;
        const double m = 10 * tolC;
        return !(b.b[0] > a.b[2] + m || a.b[0] > b.b[2] + m || b.b[1] > a.b[3] + m || a.b[1] > b.b[3] + m);
    }
};

// Appends two pieces of a cut element; false when the table has no room (nothing left behind).
bool ajoute_morceaux(SELECTION& s, ELEMENT* a, ELEMENT* b)
{
    const int na = aj_bdd_elt();
    if (na <= 0) return false;
    const int nb = aj_bdd_elt();
    if (nb <= 0) {
        sup_bdd_elt(na);
        return false;
    }
    e_element(na, a);
    e_manip(na);
    e_element(nb, b);
    e_manip(nb);
    s.lit(na);
    s.lit(nb);
    return true;
}

void reprend_passe(const PASSE& p)
{
    for (int n = p.premier; !fin_elt(n); n++) sup_bdd_elt(n);
    for (int n : p.coupes) recup_bdd_elt(n);
}

// Tries to cut i and j at P; 1 when i was cut, in *j_coupe whether j was; -1 when full.
int coupe_en(SELECTION& s, int i, int j, const ELEMENT& e1, const ELEMENT& e2, const double* P, PASSE& p,
             bool* j_coupe)
{
    ELEMENT A = e1, B = e1, C = e2, D = e2;
    memcpy(A.tabfca, P, 3 * sizeof(double));
    memcpy(B.tabfca + 3, P, 3 * sizeof(double));
    memcpy(C.tabfca, P, 3 * sizeof(double));
    memcpy(D.tabfca + 3, P, 3 * sizeof(double));
    int err = 0;
    if (validite_projection(e2.plan, e1.plan, &err)) {
        proj_3d(3, C.tabfca);
        proj_3d(3, D.tabfca);
    }
    int i_coupe = 0;
    if (limite(e1.itype) && longueur_3d(A.itype, A.tabfca) > tolC && longueur_3d(B.itype, B.tabfca) > tolC) {
        if (!ajoute_morceaux(s, &A, &B)) return -1;
        s.retire(i);
        p.coupes.push_back(i);
        i_coupe = 1;
    }
    *j_coupe = false;
    if (limite(e2.itype) && longueur_3d(C.itype, C.tabfca) > tolC && longueur_3d(D.itype, D.tabfca) > tolC) {
        if (!ajoute_morceaux(s, &C, &D)) return -1;
        s.retire(j);
        p.coupes.push_back(j);
        *j_coupe = true;
    }
    return i_coupe;
}

// First pass: every selected element against every later one; pieces are appended and met
// later by the same loop. false when the table ran full.
bool coupe_tout(PASSE& p)
{
    SELECTION s(dernier_elt());
    for (int i = 0; i < s.taille(); i++) {
        if (!s.v[size_t(i)].pris) continue;
        const ELEMENT e1 = s.v[size_t(i)].e;
        bool coupe = false;
        for (int j = i + 1; !coupe && j < s.taille(); j++) {
            if (!s.v[size_t(j)].pris) continue;
            ELEMENT e2 = s.v[size_t(j)].e;
            if (e1.color != e2.color || e1.couche != e2.couche || !s.peuvent_se_toucher(i, j)) continue;
            int err = 0;
            if (validite_projection(e1.plan, e2.plan, &err)) proj_3d(3, e2.tabfca);
            double P1[3], P2[3];
            int n = 0;
            ELEMENT a = e1;
            const int r = intersec_3d(a.itype, e2.itype, a.tabfca, e2.tabfca, P1, P2, &n);
            if ((r != 0 && r != 53 && r != 55 && r != 56) || n < 1) continue;
            bool j_coupe = false;
            int c = coupe_en(s, i, j, e1, e2, P1, p, &j_coupe);
            if (c < 0) return false;
            if (c == 0 && !j_coupe && n == 2) {
                c = coupe_en(s, i, j, e1, e2, P2, p, &j_coupe);
                if (c < 0) return false;
            }
            coupe = c == 1;
        }
    }
    return true;
}

// Second pass: selected segments and arcs that duplicate an earlier one are deleted.
void nettoie_doublons()
{
    SELECTION s(dernier_elt());
    for (int i = 0; i < s.taille(); i++) {
        if (!s.v[size_t(i)].pris || s.v[size_t(i)].e.itype == 5) continue;
        ELEMENT e1 = s.v[size_t(i)].e;
        for (int j = i + 1; j < s.taille(); j++) {
            if (!s.v[size_t(j)].pris) continue;
            ELEMENT e2 = s.v[size_t(j)].e;
            if (e2.itype != e1.itype || e1.color != e2.color || e1.couche != e2.couche || !s.peuvent_se_toucher(i, j))
                continue;
            int err = 0;
            if (validite_projection(e1.plan, e2.plan, &err)) proj_3d(3, e2.tabfca);
            if (supperpose_element(&e1, &e2) == 0) s.retire(j);
        }
    }
}

}  // namespace

int intersec_3d(int ityp1, int ityp2, double* elt1, double* elt2, double* pres1, double* pres2, int* nbpt)
{
    *nbpt = 0;
    const auto servi = [](int t) { return t == 2 || t == 3 || t == 5; };
    if (!servi(ityp1) || !servi(ityp2)) return -30003;
    const bool plan = horizontal(elt1) && horizontal(elt2) && fabs(elt1[2] - elt2[2]) <= tolmC;
    const auto a_plat = [&](int r) {
        for (double* p : {pres1, pres2}) p[2] = elt1[2];
        return r;
    };
    switch (ityp1 + ityp2) {
    case 4:
    case 7:
    case 10: {
        if (plan) return a_plat(intersec(ityp1, ityp2, elt1, elt2, pres1, pres2, nbpt));
        int code = 0;
        if (!dintd_3d(elt1, elt2, pres1, &code)) return -1;
        if (pappad_3d(pres1, elt1, limite(ityp1)) && pappad_3d(pres1, elt2, limite(ityp2))) *nbpt = 1;
        memcpy(pres2, pres1, 3 * sizeof(double));
        return code;
    }
    case 5:
    case 8:
    case 6:
        if (plan) return a_plat(intersec(ityp1, ityp2, elt1, elt2, pres1, pres2, nbpt));
        return -30003;
    default:
        return -30003;
    }
}

int supperpose_element(ELEMENT* a, ELEMENT* b)
{
    const auto pres = [](const double* p, const double* q) { return dist_2pts_3d(p, q) < tolC; };
    const double* pa = a->tabfca;
    const double* pb = b->tabfca;
    const bool meme = pres(pa, pb) && pres(pa + 3, pb + 3);
    if (a->itype == 3) return meme && pres(pa + 6, pb + 6) ? 0 : -1;
    return meme || (pres(pa, pb + 3) && pres(pa + 3, pb)) ? 0 : -1;
}

int casse_seg_arc(void)
{
    PASSE p{dernier_elt() + 1, {}};
    int r = 0;
    if (coupe_tout(p))
        nettoie_doublons();
    else
        reprend_passe(p), r = 6;
    traite_bdd_dra(0, dernier_elt());
    annule_dmoins();
    return r;
}

int casse_segments_arcs(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0, dernier = 0, plan = 0, r = 0;
    if (test_manip(&fen, &dernier, &plan)) {
        nofo_select = nofo;
        r = 500;
    } else {
        affiche_erreur_geo(casse_seg_arc());
        sup_elts_manipes(0, 0);
        nofo_select = 0;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
