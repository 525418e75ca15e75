// Camera elements of the drawing: the eye and target found and written.
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_rch.h"
#include "zvlwk.h"

namespace {

constexpr int TYPE_OEIL = 206, TYPE_CIBLE = 207;

bool point_de(int n, double p[3])
{
    double* t = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &t, n) || !t || nb < 1)
        return false;
    for (int k = 0; k < 3; k++)
        p[k] = t[k];
    return true;
}

int ecrit_camera(int ajoutbdd, int plan, int trait, int couleur, int groupe, int couche, int niveau, int type,
                 int* noelt)
{
    *noelt = MAXELT_gen;
    if (ajoutbdd != 1)
        return 6;
    const int n = aj_bdd_elt();
    if (n <= 0 || n >= MAXELT_gen)
        return 6;
    *noelt = n;
    e_type(type, n);
    e_plan(plan, n);
    e_trait(trait, n);
    e_color(couleur, n);
    e_groupe(groupe, n);
    e_couche(couche, n);
    e_ngda(niveau, n);
    const double origine[3] = {0, 0, 0};
    e_tabfca(3, 1, origine, n);
    return 0;
}

}  // namespace

int recup_position_camera(double oeil[3], double cible[3], int* filtre)
{
    int o = -1, c = -1;
    for (int n = 4; !fin_elt(n) && (o < 0 || c < 0); n++) {
        if (!valid_elt(n))
            continue;
        const int t = l_type(n);
        if (t == TYPE_OEIL && o < 0 && point_de(n, oeil))
            o = n;
        else if (t == TYPE_CIBLE && c < 0 && point_de(n, cible))
            c = n;
    }
    *filtre = o >= 0 && elt_filtre(istate[159], o, 0) ? 1 : 0;
    return o >= 0 && c >= 0;
}

int ecrit_lwk_camera_oeil(int ajoutbdd, int, int plan, int trait, int couleur, int groupe, int couche, int niveau,
                          int type, int* noelt)
{
    return ecrit_camera(ajoutbdd, plan, trait, couleur, groupe, couche, niveau, type, noelt);
}

int ecrit_lwk_camera_cible(int ajoutbdd, int, int plan, int trait, int couleur, int groupe, int couche, int niveau,
                           int type, int* noelt)
{
    return ecrit_camera(ajoutbdd, plan, trait, couleur, groupe, couche, niveau, type, noelt);
}
