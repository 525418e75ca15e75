// Interim body of the dimension services: the canonical form read from the element record.
#include "ba_interim_38a.h"

#include "bd_geo.h"
#include "bd_his.h"
#include "bdd.h"

#include <cstring>

namespace {

// Field k of the special sub-record when it holds values of that type; its count and address.
void *champ_spe(int k, int type, int32_t* nb, int n)
{
    int t = 0;
    void* v = nullptr;
    *nb = 0;
    if (!tes_spe(n) || max_spe(n) <= k || !l_tout_adrspe(1, k, &t, nb, &v, n) || t != type || !v) {
        *nb = 0;
        return nullptr;
    }
    return v;
}

}  // namespace

int lit_fca_cote(int ind, double* fca, unsigned char** ent, int* nb_seg, double** seg, int* nb_arc, double** arc,
                 int* nb_pnt, double** pnt, double** reel, char (**c80)[80], char (**c20)[20])
{
    int32_t n[7] = {};
    void* v[7] = {};
    const int types[7] = {GLO_OCTET, GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_REEL8, GLO_TXT80, GLO_TXT20};
    if (!tes_spe(ind) || max_spe(ind) < 7)
        return 1;
    for (int k = 0; k < 7; k++)
        v[k] = champ_spe(k, types[k], &n[k], ind);
    if (!v[0] || n[0] < 7 || !v[4] || n[4] < 3 || !v[5] || !v[6] || n[6] < 2)
        return 1;
    *ent = static_cast<unsigned char*>(v[0]);
    *seg = static_cast<double*>(v[1]);
    *nb_seg = v[1] ? n[1] / 4 : 0;
    *arc = static_cast<double*>(v[2]);
    *nb_arc = v[2] ? n[2] / 6 : 0;
    *pnt = static_cast<double*>(v[3]);
    *nb_pnt = v[3] ? n[3] / 2 : 0;
    *reel = static_cast<double*>(v[4]);
    *c80 = static_cast<char(*)[80]>(v[5]);
    *c20 = static_cast<char(*)[20]>(v[6]);
    int32_t k = 2;
    if (!l_tabfca(3, &k, fca, ind))
        k = 0;
    for (int i = 3 * k; i < 6; i++)
        fca[i] = 0;
    return 0;
}
