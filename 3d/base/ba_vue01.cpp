// The standard views: each is a plane element with its history, followed by four elements of
// its own (origin and three axes); and the planes the graphic windows show.
#include "ba_vue.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_tra.h"
#include "io_fic.h"

namespace {

constexpr double PI = 3.141592653589793;
// Colour of the origin and axes of a standard view.
constexpr int colpla_ill = 2;

enum Regle { FIXE, ZXZ, ZYZ };

// One kind of standard view. Its kind index i gives its function code: 12011 for the revolution
// view (i = 0), 12013 + 100 i for the others.
struct Vue {
    int type;
    int code;
    int message;      // base name
    int nb_angles;    // history doubles: the three angles, or one 0.0
    double angles[3]; // degrees
    Regle regle;
    int axes[3];      // messages of the first, second and third axis lines
};

const Vue REVOLUTION{11, 12011, 1055, 1, {0, 0, 0}, FIXE, {1054, 1052, 1053}};
const Vue GAUCHE{13, 12513, 1061, 3, {0, -90, 0}, ZYZ, {1052, 1053, 1054}};
const Vue DROITE{13, 12613, 1060, 3, {0, 90, 0}, ZYZ, {1052, 1053, 1054}};
const Vue DESSUS{13, 12713, 1058, 3, {0, -90, 0}, ZXZ, {1052, 1053, 1054}};
const Vue DESSOUS{13, 12813, 1059, 3, {0, 90, 0}, ZXZ, {1052, 1053, 1054}};
const Vue AXONOMETRIQUE{13, 12913, 1056, 3, {45, 45, 0}, ZXZ, {1052, 1053, 1054}};
const Vue ISOMETRIQUE{13, 13013, 1057, 3, {45, 45, -45}, ZXZ, {1052, 1053, 1054}};
const Vue COTE{13, 13113, 1062, 3, {90, 90, 0}, ZXZ, {1052, 1053, 1054}};

// The first element from 12 on of the type whose first history integer is the view's code.
int plan_de_vue(int type, int code)
{
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n) || l_type(n) != type || !tes_his(n))
            continue;
        int premier = 0;
        if (l_ent_his(0, &premier, n) && premier == code)
            return l_plan(n);
    }
    return 0;
}

// The view matrix, rows one after the other, into m[0..8].
void matrice_vue(const Vue& v, double m[9])
{
    if (v.regle == FIXE) {
        const double r[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
        memcpy(m, r, sizeof r);
        return;
    }
    double c[3], s[3];
    for (int k = 0; k < 3; ++k) {
        const double a = v.angles[k] * PI / 180.0;
        c[k] = cos(a);
        s[k] = sin(a);
    }
    if (v.regle == ZXZ) {
        const double r[9] = {c[0] * c[2] - s[0] * c[1] * s[2],  s[0] * c[2] + c[0] * c[1] * s[2],  s[1] * s[2],
                             -c[0] * s[2] - s[0] * c[1] * c[2], -s[0] * s[2] + c[0] * c[1] * c[2], s[1] * c[2],
                             s[0] * s[1],                       -c[0] * s[1],                      c[1]};
        memcpy(m, r, sizeof r);
    } else {
        const double r[9] = {c[0] * c[1] * c[2] - s[0] * s[2],  s[0] * c[1] * c[2] + c[0] * s[2],  -s[1] * c[2],
                             -c[0] * c[1] * s[2] - s[0] * c[2], -s[0] * c[1] * s[2] + c[0] * c[2], s[1] * s[2],
                             c[0] * s[1],                       s[0] * s[1],                       c[1]};
        memcpy(m, r, sizeof r);
    }
}

// Takes the elements from number premier to the last one out of the table again, last first:
// each record is freed (releasing the references it took) and the numbering goes back to what
// it was before they were added.
void retire_elts_depuis(int premier)
{
    for (int n = dernier_elt(); n >= premier && n >= NB_ELT_FIXES; --n) {
        const int32_t enr = tab_pos_elt_gen[n];
        desalloue_stucture_globale(&tab_glo_elt_gen[enr]);
        tab_pos_elt_gen[n] = MAXELT_gen;
        tab_enr_elt_gen[enr] = MAXELT_gen;
        pos_fin_elt_gen = n - 1;
        while (pos_glo_elt_gen >= 0 && tab_glo_elt_gen[pos_glo_elt_gen].nbt == 0 &&
               tab_enr_elt_gen[pos_glo_elt_gen] == MAXELT_gen)
            --pos_glo_elt_gen;
    }
}

// In the upright layout (z up) the bottom view's plane shows x across and z up, as the piece is
// seen from the front: it bears that name there.
constexpr int MSG_VUE_FACE = 1840;

// Adds the five elements of the view as plane lit_max_pla() + 1, named by message `nom_vue`
// (the view's own when 0). When the database has no room for one of them, those already added
// are taken out again, so that no half plane stays.
int cree_vue(const Vue& v, int nom_vue = 0)
{
    const int npl = lit_max_pla() + 1;
    const int premier = dernier_elt() + 1;
    char texte[256], base[256], prefixe[300], suffixe[4][256], nom[600];
    litmess(nom_vue ? nom_vue : v.message, 0, texte);
    str_trim(base, texte);
    snprintf(prefixe, sizeof prefixe, "%s ", base);
    for (int k = 0; k < 4; ++k)
        litmess(1051 + k, 0, suffixe[k]);

    double t[14] = {};
    matrice_vue(v, t);
    t[12] = t[13] = 1.0;
    int n = aj_bdd_elt();
    if (n == 0)
        return 0;
    e_snom(base, n);
    e_type(v.type, n);
    e_tabfca(1, 14, t, n);
    e_plan(npl, n);
    for (int k = 0; k < 6; ++k)
        t[k] = 0.0;
    bool ecrit = cre_his(n) && all_ent_his(2, n) && e_ent_his(0, v.code, n) && e_ent_his(1, 301, n) &&
                 all_dou_his(v.nb_angles, n);
    for (int k = 0; ecrit && k < v.nb_angles; ++k)
        ecrit = e_dou_his(k, v.nb_angles == 1 ? 0.0 : v.angles[k], n);
    ecrit = ecrit && all_pnt_his(1, n);
    if (!ecrit) {
        retire_elts_depuis(premier);
        return 0;
    }

    if ((n = aj_bdd_elt()) == 0) {
        retire_elts_depuis(premier);
        return 0;
    }
    snprintf(nom, sizeof nom, "%s%s", prefixe, suffixe[0]);
    e_snom(nom, n);
    e_type(1, n);
    e_color(colpla_ill, n);
    e_tabfca(3, 1, t, n);
    e_plan(npl, n);

    for (int a = 0; a < 3; ++a) {
        if ((n = aj_bdd_elt()) == 0) {
            retire_elts_depuis(premier);
            return 0;
        }
        snprintf(nom, sizeof nom, "%s%s", prefixe, suffixe[v.axes[a] - 1051]);
        e_snom(nom, n);
        e_type(5, n);
        e_color(colpla_ill, n);
        e_trait(1, n);
        t[3 + a] = 1.0;
        e_tabfca(3, 2, t, n);
        t[3 + a] = 0.0;
        e_plan(npl, n);
    }
    // The reference is counted on the element it names, and the counts of the first elements
    // never go down again: it is written once the view is whole.
    e_pnt_his(0, v.regle == FIXE ? lire_pos_pla(1) : 0, premier);
    maj_pla();
    return npl;
}

// The oblique view of the layouts: isometric under version type 1, else axonometric.
int test_oblique(void) { return istate[IS_GENRE_TRAVAIL] == 1 ? test_isometrique() : test_axonometrique(); }
int cree_oblique(void) { return istate[IS_GENRE_TRAVAIL] == 1 ? cree_isometrique() : cree_axonometrique(); }

// The view that layout `disposition` gives window f of n windows; 0 for none.
int plan_disposition(int disposition, int f, int n)
{
    switch (disposition) {
    case 1:
        if (f == 2) return n > 2 ? test_vuegauche() : test_oblique();
        if (f == 3) return n > 3 ? test_vuedessus() : test_oblique();
        if (f == 4) return test_oblique();
        return 0;
    case 2:
        if (f == 1) return n > 1 ? test_oblique() : 0;
        if (f == 2) return n > 2 ? test_vuedessus() : 0;
        if (f == 3) return n > 3 ? test_vuegauche() : 0;
        return 0;
    case 3:
        if (f == 2) return n > 2 ? test_vuecote() : test_oblique();
        if (f == 3) return n > 3 ? test_vuedessous() : test_oblique();
        if (f == 4) return test_oblique();
        return 0;
    default:
        return 0;
    }
}

}  // namespace

int cree_revolution(void) { return cree_vue(REVOLUTION); }
int cree_axonometrique(void) { return cree_vue(AXONOMETRIQUE); }
int cree_isometrique(void) { return cree_vue(ISOMETRIQUE); }
int cree_vuedessus(void) { return cree_vue(DESSUS); }
int cree_vuedessous(void) { return cree_vue(DESSOUS); }
int cree_vuedroite(void) { return cree_vue(DROITE); }
int cree_vuegauche(void) { return cree_vue(GAUCHE); }
int cree_vuecote(void) { return cree_vue(COTE); }

int test_revolution(void) { return plan_de_vue(REVOLUTION.type, REVOLUTION.code); }
int test_vuegauche(void) { return plan_de_vue(GAUCHE.type, GAUCHE.code); }
int test_vuedroite(void) { return plan_de_vue(DROITE.type, DROITE.code); }
int test_vuedessus(void) { return plan_de_vue(DESSUS.type, DESSUS.code); }
int test_vuedessous(void) { return plan_de_vue(DESSOUS.type, DESSOUS.code); }
int test_axonometrique(void) { return plan_de_vue(AXONOMETRIQUE.type, AXONOMETRIQUE.code); }
int test_isometrique(void) { return plan_de_vue(ISOMETRIQUE.type, ISOMETRIQUE.code); }
int test_vuecote(void) { return plan_de_vue(COTE.type, COTE.code); }

int test_nbvuesactuelles(void)
{
    int n = 0;
    for (int (*test)() : {test_revolution, test_axonometrique, test_isometrique, test_vuedessus,
                          test_vuedessous, test_vuedroite, test_vuegauche, test_vuecote})
        n += test() != 0;
    return n;
}

int existe_elts_autres_que_vue(void)
{
    // The eight views take at most elements 12 to 51: past them there is another element
    // whatever the count, and the table need not be searched for each view.
    if (!fin_elt(12 + 5 * 8))
        return 1;
    const int vues = test_nbvuesactuelles();
    if (!fin_elt(12 + 5 * vues))
        return 1;
    return dernier_tra() >= 0 ? 1 : 0;
}

int maj_matrice_fen(int f)
{
    if (np[f] == 0) {
        for (int k = 0; k < 12; ++k)
            ma[f][k] = k == 0 || k == 4 || k == 8 ? 1.0 : 0.0;
        nv[f] = -1;
        return 0;
    }
    const int e = lire_pos_pla(np[f]);
    int32_t nombre = 0;
    double* valeurs = nullptr;
    if (l_adrfca(1, &nombre, &valeurs, e) && valeurs)
        for (int k = 0; k < 12 && k < nombre; ++k)
            ma[f][k] = valeurs[k];
    nv[f] = -np[f];
    tp[f] = l_type(e);
    lire_coe_pla(np[f], &cf0[f], &cf1[f]);
    return 0;
}

int gere_plan_fen(int f)
{
    const int n = istate[IS_NB_FENETRES];
    if (n < f)
        return 0;
    int plan = f >= 1 && f <= 4 ? plan_disposition(istate[IS_DISPOSITION_VUES], f, n) : 0;
    if (plan == 0) {
        const int revolution = istate[IS_GENRE_TRAVAIL] == 1 ? test_revolution() : 0;
        plan = revolution != 0 ? revolution : 1;
    }
    np[f] = plan;
    cf0[f] = cf1[f] = 1.0;
    maj_matrice_fen(f);
    return 1;
}

int cree_plan_fen(void)
{
    const int avant = dernier_elt();
    if (istate[IS_GENRE_TRAVAIL] == 1 && test_revolution() == 0)
        cree_revolution();
    switch (istate[IS_DISPOSITION_VUES]) {
    case 1:
    case 2:
        if (test_oblique() == 0) cree_oblique();
        if (test_vuedessus() == 0) cree_vuedessus();
        if (test_vuegauche() == 0) cree_vuegauche();
        break;
    case 3:
        if (test_oblique() == 0) cree_oblique();
        if (test_vuedessous() == 0) cree_vue(DESSOUS, MSG_VUE_FACE);
        if (test_vuecote() == 0) cree_vuecote();
        break;
    default:
        break;
    }
    for (int k = 1; k <= 17; ++k)
        gere_plan_fen(ordfen[k]);
    istate[IS_PLAN_ACTIF] = istate[IS_GENRE_TRAVAIL] == 1 ? test_revolution() : 1;
    maj_tab_pla();
    if (dernier_elt() > avant)
        traite_bdd_dra(avant + 1, dernier_elt());
    return 0;
}
