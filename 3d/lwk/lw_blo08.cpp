// Frames and symbols of opening and symbol blocks as kit primitives: their faces as polygons in
// the views that show them as volumes, the wire picture of the view along one of their axes as
// polylines.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_mat.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_obs.h"
#include "bd_pla.h"
#include "zvob.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

void place(const MTXCONV& m, const double* p, double* r)
{
    mat_coo(m.mat, p, r);
    for (int k = 0; k < 3; k++)
        r[k] += m.ori.pt[k];
}

void ajoute(LiReference* bl, LiReference r) { *bl = *bl ? LiPrimitiveReferenceAppend(*bl, r) : r; }

// The face normal from its first point and the first two further points not in line with it;
// false when all points are in line.
bool normale_face(const double* p, int n, double* nf)
{
    for (int m = 2; m < n; m++) {
        const double a[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
        const double b[3] = {p[3 * m] - p[0], p[3 * m + 1] - p[1], p[3 * m + 2] - p[2]};
        vect_3d(a, b, nf);
        if (norme_3d(nf) >= tolC)
            return true;
    }
    return false;
}

// Faces of the record as polygons; 1 when it has no face point.
int lwk_prim_obs_polygone(LiReference* bl, int ind_bdd, OBSTACLE* obs, MTXCONV* mtx, int8_t vue_dependante,
                          const double* dir_vue)
{
    long P = 0, N = 0;
    for (int g = 0; g < obs->nbg; g++)
        P += obs->npg[g], N += obs->npn[g];
    if (P == 0)
        return 1;
    std::vector<double> pts(size_t(3 * P)), nor(size_t(3 * N));
    for (long k = 0; k < P; k++)
        place(*mtx, obs->pol + 3 * k, pts.data() + 3 * k);
    for (long k = 0; k < N; k++)
        mat_coo(mtx->mat, obs->nor + 3 * k, nor.data() + 3 * k);
    *bl = 0;
    int couleur = istate[IS_COULEUR];
    long ip = 0, in = 0;
    for (int g = 0; g < obs->nbg; ip += obs->npg[g], in += obs->npn[g], g++) {
        const int n = obs->npg[g];
        const double* p = pts.data() + 3 * ip;
        if (n < 3)
            continue;
        if (vue_dependante) {
            double nf[3];
            if (!normale_face(p, n, nf) || scal_3d(nf, dir_vue) > -tolC)
                continue;
        }
        const int32_t jetons[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
        _data d[2] = {};
        d[0].type = LI_DATA_TRIPLES;
        d[0].value.p = const_cast<double*>(p);
        d[1].type = LI_DATA_TRIPLES;
        d[1].value.p = nor.data() + 3 * in;
        const LiPrimitive prim = LiPrimitiveCreatePolygon(n, obs->npn[g] ? 2 : 1, jetons, d);
        LiPrimitiveSetSidedness(prim, 1);
        nb_pol++;
        LiReference r = LiPrimitiveReferenceCreate(prim);
        // A face without material keeps its element's colour (negative code), or the colour of the
        // face before it.
        int c = couleur;
        if (obs->fce[g] < 0)
            couleur = -obs->fce[g];
        else if (indique_couleur_materiau(obs->fce[g], &c))
            couleur = c;
        affecte_texture_light(&r, ind_bdd, obs->fce[g], couleur, 1, 0);
        ajoute(bl, r);
    }
    return 0;
}

// The polylines of slot cob, each with its own colour, layer and line.
int lwk_prim_obs_filaire(LiReference* bl, int ind, OBSTACLE* obs, MTXCONV* mtx, int cob)
{
    *bl = 0;
    const double* p = obs->pts[cob];
    for (int i = 0; i < obs->nbc[cob]; p += 3 * obs->nbp[cob][i], i++) {
        const int n = obs->nbp[cob][i];
        std::vector<double> q(size_t(3 * n));
        for (int k = 0; k < n; k++)
            place(*mtx, p + 3 * k, q.data() + 3 * k);
        const int32_t jeton = LI_TOKEN_POSITION;
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = q.data();
        const LiPrimitive prim = LiPrimitiveCreatePolyLine(n, 1, &jeton, &d);
        LiPrimitiveSetSidedness(prim, 1);
        LiReference r = LiPrimitiveReferenceCreate(prim);
        affecte_texture_light(&r, ind, 0, int(obs->cou[cob][i]), obs->lay[cob][i], obs->tra[cob][i]);
        ajoute(bl, r);
    }
    return 0;
}

// The slot of the view direction of window 0 in the local axes; the detailed slots not used.
int slot_direction(const OBSTACLE& obs, const MTXCONV& m)
{
    const double d[3] = {rstate[RS_FACADE_X], rstate[RS_FACADE_Y], rstate[RS_FACADE_Z]};
    double v[3];
    for (int k = 0; k < 3; k++)
        v[k] = scal_3d(m.mat + 3 * k, d);
    const double l = norme_3d(v);
    if (l > 0)
        for (double& x : v)
            x /= l;
    int s = 0;
    if (1 - std::fabs(v[2]) < tolC)
        s = 1;
    else if (1 - std::fabs(v[1]) < tolC)
        s = 2;
    else if (1 - std::fabs(v[0]) < tolC)
        s = 3;
    return obs.nbc[s] > 0 ? s : 0;
}

// The obstacle record the element, or its group member nch, names; false when there is none.
bool obstacle_nomme(int ind_bdd, int nch, OBSTACLE& obs)
{
    char nom[LONG_NOM_MAX + 1] = "";
    if (nch >= 0)
        l_snom_grp(nom, nch, ind_bdd);
    else
        l_snom(nom, ind_bdd);
    return l_struct_nom_obs_env(&obs, nom) >= 0;
}

}  // namespace

int lwk_prim_obs(int ind_bdd, int nch, void* bl, int nplan, int8_t vue_dependante, int8_t fen_ref, int8_t coupe,
                 double* dir_vue, int8_t type_creation)
{
    auto* liste = static_cast<LiReference*>(bl);
    const int symbole = type_creation / 10, genre = type_creation % 10;
    if (vue_dependante && coupe == 1)
        return 1;
    OBSTACLE obs;
    if (!obstacle_nomme(ind_bdd, nch, obs))
        return 1;
    const int type = nch >= 0 ? l_type_grp(nch, ind_bdd) : l_type(ind_bdd);
    MTXCONV mtx;
    int cobs = 0;
    affecte_mtx_obstacle(0, ec[fen_ref], &obs, &mtx, &cobs, type, nch, ind_bdd);
    int err = 0;
    if (validite_projection(nplan, l_plan(ind_bdd), &err) == 1) {
        rotproj_3d(3, mtx.mat);
        proj_3d(1, mtx.ori.pt);
    }
    if (genre == 0)
        return lwk_prim_obs_polygone(liste, ind_bdd, &obs, &mtx, vue_dependante, dir_vue);
    if (genre != 1 && genre != 2)
        return err;
    const int forcee = validite_projection_fen_forcee(ma[fen_ref], np[fen_ref], 1, &err);
    const int s = fen_ref == 0 ? slot_direction(obs, mtx) : choix_indice_obstacle(fen_ref, forcee, &obs, mtx);
    if (s == 0 || s == 4)
        return lwk_prim_obs_polygone(liste, ind_bdd, &obs, &mtx, vue_dependante, dir_vue);
    if ((s == 1 || s == 5) && symbole == 0 && coupe != 1)
        return 1;
    return lwk_prim_obs_filaire(liste, ind_bdd, &obs, &mtx, s);
}

int lwk_trace_obstacle(int ind_bdd, int nch, int fen, int nplan)
{
    int err = 0;
    const int type = nch >= 0 ? l_type_grp(nch, ind_bdd) : l_type(ind_bdd);
    const int forcee = validite_projection_fen_forcee(ma[fen], np[fen], l_plan(ind_bdd), &err);
    OBSTACLE obs;
    if (!obstacle_nomme(ind_bdd, nch, obs))
        return 1;
    MTXCONV mtx;
    int s = 0;
    affecte_mtx_obstacle(forcee, ec[fen], &obs, &mtx, &s, type, nch, ind_bdd);
    if (s == 0 || s == 4)
        return err;
    const int couche = l_couche(ind_bdd);
    const double* p = obs.pts[s];
    for (int i = 0; i < obs.nbc[s]; p += 3 * obs.nbp[s][i], i++) {
        const int n = obs.nbp[s][i];
        std::vector<double> q(size_t(3 * n));
        for (int k = 0; k < n; k++)
            place(mtx, p + 3 * k, q.data() + 3 * k);
        traite_polyline_coupe(nplan, n, q.data(), obs.cou[s][i], obs.tra[s][i], couche);
    }
    return err;
}
