// The standard views: each is a plane element with its history, followed by four elements of
// its own (origin and three axes).
#include "ba_vue.h"

#include <initializer_list>

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "bd_tra.h"

namespace {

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

}  // namespace

int test_revolution(void) { return plan_de_vue(11, 12011); }
int test_vuegauche(void) { return plan_de_vue(13, 12513); }
int test_vuedroite(void) { return plan_de_vue(13, 12613); }
int test_vuedessus(void) { return plan_de_vue(13, 12713); }
int test_vuedessous(void) { return plan_de_vue(13, 12813); }
int test_axonometrique(void) { return plan_de_vue(13, 12913); }
int test_isometrique(void) { return plan_de_vue(13, 13013); }
int test_vuecote(void) { return plan_de_vue(13, 13113); }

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
