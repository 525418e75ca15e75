// Pole dragging: a pole of a curve or patch element picked, previewed on a copy while it
// follows the cursor, and written into the element's stored poles at the new point.
#include "zvco.h"
#include "co_int.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "zvsu.h"

namespace {

// Patch number and pole index of a patch pole code.
void decode_carreau(int code, int* k, int* i)
{
    const int c = std::abs(code);
    *k = code < 0 ? c / 100 : c / 1000;
    *i = code < 0 ? c % 100 : c % 1000;
}

// The patch of pole code `code`, its row and column clamped to the surface; false when it
// cannot be read. Patches are counted row by row, nbcv to a row, and stored by (column, row).
bool lit_carreau(int element, int code, CARREAU* k, int* indice)
{
    SURF s{};
    if (!l_struct_surface(&s, element) || s.nbcu < 1 || s.nbcv < 1) return false;
    int num = 0;
    decode_carreau(code, &num, indice);
    const int rang = std::clamp(num / s.nbcv, 0, s.nbcu - 1);
    const int colonne = std::clamp(num - (num / s.nbcv) * s.nbcv, 0, s.nbcv - 1);
    init_carreau(k);
    return l_carreau_surface(k, colonne, rang, element) && k->adrpts && k->nbpu * k->nbpv > 0;
}

// Pole i of a net of n poles (3 + rat doubles) becomes the point; a weighted pole keeps its
// weight and takes w times the point.
void pose_pole(double* poles, int n, int rat, int i, const double* pt)
{
    double* q = poles + size_t(std::clamp(i, 0, n - 1)) * size_t(3 + rat);
    const double w = rat ? q[3] : 1;
    for (int k = 0; k < 3; k++) q[k] = w * pt[k];
}

// The box of every pole of every patch of the surface into b (minimum, then maximum).
void boite_surface(int element, double* b)
{
    for (int c = 0; c < 3; c++) b[c] = infiniC, b[c + 3] = -infiniC;
    SURF s{};
    if (!l_struct_surface(&s, element)) return;
    for (int colonne = 0; colonne < s.nbcv; colonne++)
        for (int rang = 0; rang < s.nbcu; rang++) {
            CARREAU k;
            init_carreau(&k);
            if (!l_carreau_surface(&k, colonne, rang, element) || !k.adrpts) continue;
            double p[6];
            cal_max_min_liste_points(k.nbpu * k.nbpv, k.adrpts, k.rat, p);
            for (int c = 0; c < 3; c++) b[c] = std::min(b[c], p[c]), b[c + 3] = std::max(b[c + 3], p[c + 3]);
        }
}

void libere_copies(int type, CARREAU* carreau, COURBE* courbe)
{
    if (type_courbe(type)) {
        libere_courbe(*courbe);
        init_courbe(courbe);
    } else {
        libere_carreau(*carreau);
        init_carreau(carreau);
    }
}

}  // namespace

int charge_pole(int mode, int element, int code, int* indice, CARREAU* carreau, COURBE* courbe, double* point)
{
    if (!valid_elt(element)) return 0;
    const int type = l_type(element);
    if (!type_courbe(type) && !type_carreau(type)) return 1;
    if (mode == 1) {
        libere_copies(type, carreau, courbe);
        return 1;
    }
    if (type_courbe(type)) {
        COURBE c;
        init_courbe(&c);
        if (!l_struct_courbe(&c, element) || !c.adrpts || c.nbp < 1) return 0;
        if (mode == 0) {
            *indice = std::clamp(int(code * (c.nbp - 1) / 100.0 + 0.5), 0, c.nbp - 1);
            init_courbe(courbe);
            if (agm_copie_alloue_courbe(c, courbe) != 1) return 0;
            courbe->nb = 50;
            return 1;
        }
        pose_pole(c.adrpts, c.nbp, c.rat ? 1 : 0, *indice, point);
        double b[6];
        cal_max_min_liste_points(c.nbp, c.adrpts, c.rat ? 1 : 0, b);
        e_tabfca(3, 2, b, element);
    } else {
        CARREAU k;
        int i = 0;
        if (!lit_carreau(element, code, &k, &i)) return 0;
        const int n = k.nbpu * k.nbpv;
        if (mode == 0) {
            *indice = std::clamp(i, 0, n - 1);
            init_carreau(carreau);
            if (agm_copie_alloue_carreau(k, carreau) != 1) return 0;
            carreau->nb = 50;
            return 1;
        }
        pose_pole(k.adrpts, n, k.rat ? 1 : 0, *indice, point);
        double b[6];
        boite_surface(element, b);
        e_tabfca(3, 2, b, element);
    }
    libere_copies(type, carreau, courbe);
    return 1;
}

namespace {

struct Glisse {
    int fen = 0, element = 0, code = 0, indice = 0, plan = 0, type = 0;
    CARREAU carreau;
    COURBE courbe;
    Glisse() { init_carreau(&carreau), init_courbe(&courbe); }
};

void dessine(const Glisse& g, bool efface)
{
    if (efface) istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(g.fen, g.element, 0, 0);
    trace_eltpol(g.fen, g.element);
    istate[IS_MODE_TRACE] = 0;
}

// Step 1: the element near one of its poles (0), again (-1), or the ending answer.
int etape_element(Glisse& g)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    double x = 0, y = 0;
    init_mask_flying_enculator(0, 0, 82, 0, 0, 0);
    const int r = entreed(28, 4, &m, &g.fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == RETOUR) return -1;
    if (r != 0) return r;
    int type = 0;
    if (g.fen <= 0 || search_3d_c(0, x, y, 82, 4, g.fen, &type, &g.element, &g.code) <= 0) return -1;
    g.plan = l_plan(g.element);
    g.type = l_type(g.element);
    if (charge_pole(0, g.element, g.code, &g.indice, &g.carreau, &g.courbe, nullptr) != 1) return -1;
    dessine(g, true);
    return 0;
}

// Step 2: the new position: done (0), back to step 1 (35), again (-1), or the ending answer.
int etape_position(Glisse& g)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    const bool courbe = type_courbe(g.type);
    m.t = courbe ? 219 : 220;
    m.ptr = courbe ? reinterpret_cast<char*>(&g.courbe) : reinterpret_cast<char*>(&g.carreau);
    m.e1[1] = g.indice;
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    const int r = entreedvnm(486, 0, &m, &fen, &x, &y, vals, &nv);
    annule_mask_flying_enculator();
    if (r != 0) {
        charge_pole(1, g.element, g.code, &g.indice, &g.carreau, &g.courbe, nullptr);
        dessine(g, false);
        return r;
    }
    double pt[3] = {};
    int trouve = 0, e1 = -1, e2 = -1, m1 = 0, m2 = 0, typdef = 0, nbelt = 0;
    init_parametres_courbe(&e1, &e2, &m1, &m2);
    if (!point_commun(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, nv, vals, pt, &trouve, &g.plan, &e1, &m1, &e2, &m2, &typdef,
                      &nbelt) ||
        trouve == 0)
        return -1;
    charge_pole(2, g.element, g.code, &g.indice, &g.carreau, &g.courbe, pt);
    traitebdddra(g.element);
    dessine(g, false);
    return 0;
}

}  // namespace

int dep_pole_courbe_carreau(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Glisse g;
    int etape = 1, r = 0;
    while (etape != 0) {
        r = etape == 1 ? etape_element(g) : etape_position(g);
        if (r == -1) continue;
        if (etape == 2 && r == RETOUR) {
            etape = 1;
            continue;
        }
        if (r != 0) break;
        etape = etape == 1 ? 2 : 0;
    }
    allumefctm(code, 15);
    if (r == 0) return code;
    return r == ANNULE ? 0 : r;
}
