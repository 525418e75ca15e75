// The clipboard (annex database 4): cut, copy and paste of the selection; the altitude change of
// the selection's source histories.
#include "ge_err.h"
#include "ge_man.h"

#include <cstring>

#include "ap_cmd.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_trc.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bdd.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "zvob.h"

namespace {

constexpr int PRESSE_PAPIERS = 4;

// What last filled the clipboard: 0 nothing yet, 1 a cut, 2 a copy.
unsigned char Type_action = 0;

void affiche_erreur(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

bool selectionne(int e) { return valid_elt(e) && l_manip(e); }

void efface(int fen, int e)
{
    const int c = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, e, 0, 0);
    istate[IS_MODE_TRACE] = c;
}

void redessine_tout()
{
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        redessine_c(ordfen[k], 1);
}

// Closes and opens the clipboard again empty; ibdd current again. 1, or 0 when it cannot open.
int vide_presse_papiers(int ibdd)
{
    if (test_passerelle_bdd(PRESSE_PAPIERS))
        ferme_multi_bdd_annexe(PRESSE_PAPIERS);
    const int ok = ouvre_multi_bdd_annexe(PRESSE_PAPIERS);
    passerelle_bdd(ibdd);
    return ok && test_passerelle_bdd(PRESSE_PAPIERS) ? 1 : 0;
}

// Appends a copy of element e of ibdd to the clipboard with its drawing data; ibdd current
// again. Whether the copy was made.
bool vers_presse_papiers(int ibdd, int e)
{
    const int n = aj_cpy_bdd_elt_2bdd(0, ibdd, PRESSE_PAPIERS, e);
    if (n < 1)
        return false;
    passerelle_bdd(PRESSE_PAPIERS);
    traitebdddra(n);
    passerelle_bdd(ibdd);
    return true;
}

// Copies the selection from 12 to ifin into the emptied clipboard; with couper each element
// copied is erased and deleted, never one whose copy failed. 0 or 6.
int remplit(int ibdd, int fen, int ifin, bool couper)
{
    if (!vide_presse_papiers(ibdd))
        return ERR_PLEIN;
    for (int e = 12; e <= ifin; ++e) {
        if (!selectionne(e))
            continue;
        if (!vers_presse_papiers(ibdd, e))
            return ERR_PLEIN;
        if (couper) {
            efface(fen, e);
            sup_bdd_elt(e);
        }
    }
    return 0;
}

// Copies the clipboard into ibdd, each new element selected; ibdd current at the end. 0 or 6.
int colle_elements(int ibdd)
{
    passerelle_bdd(PRESSE_PAPIERS);
    int r = 0;
    for (int e = 12; !fin_elt(e); ++e) {
        if (!valid_elt(e))
            continue;
        // Without history: a clipboard history names elements of no meaning here.
        const int n = aj_cpy_bdd_elt_2bdd(0, PRESSE_PAPIERS, ibdd, e);
        if (n < 1) {
            r = ERR_PLEIN;
            break;
        }
        passerelle_bdd(ibdd);
        e_manip(n);
        if (Type_action == 1) {
            const int c = istate[IS_MODE_TRACE];
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, n, 0, 0);
            istate[IS_MODE_TRACE] = c;
        }
        traitebdddra(n);
        passerelle_bdd(PRESSE_PAPIERS);
    }
    passerelle_bdd(ibdd);
    return r;
}

// Copies of the selected elements from 12 to ifin placed by m, each pasted element deleted.
// The first error, which stops the loop.
int place_elements(const MTXCONV& p, int ifin)
{
    dispm(452, 0);
    MANIPULATION m;
    init_structure_manip(&m);
    m.typdef = 4020;
    m.bcree = 1;
    m.histo = 0;
    m.blien = 0;
    m.bmat = 1;
    memcpy(m.mat, p.mat, sizeof p.mat);
    memcpy(m.mat + 9, p.ori.pt, sizeof p.ori.pt);
    int r = 0;
    for (int e = 12; e <= ifin && r == 0; ++e) {
        if (!selectionne(e))
            continue;
        m.ind = e;
        m.noelt = MAXELT_gen;
        r = cree_manipulation(&m);
        sup_bdd_elt(e);
    }
    return r;
}

}  // namespace

int couper_geom(int nofo, int)
{
    int fen = 0, ifin = 0, plan = 0;
    if (test_manip_valid(&fen, &ifin, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int ibdd = indice_passerelle_bdd();
    prep_dmoins(0, 160, 0, 0);
    const int r = remplit(ibdd, fen, ifin, true);
    affiche_erreur(r);
    nofo_select = 0;
    Type_action = 1;
    allumefctm(nofo, 15);
    return 0;
}

int copier_geom(int nofo, int)
{
    int fen = 0, ifin = 0, plan = 0;
    if (test_manip_valid(&fen, &ifin, &plan) != 0) {
        nofo_select = nofo;
        return 500;
    }
    const int r = remplit(indice_passerelle_bdd(), fen, ifin, false);
    affiche_erreur(r);
    Type_action = 2;
    return 0;
}

int coller_geom(int nofo, int)
{
    if (Type_action == 0 || !test_passerelle_bdd(PRESSE_PAPIERS))
        return ANNULE;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    prep_dmoins(0, 150, 0, dernier_elt());
    const int ibdd = indice_passerelle_bdd();
    sup_elts_manipes(0, 0);
    int r = colle_elements(ibdd);
    if (r != 0) {
        affiche_erreur(r);
        r = 0;
    } else {
        OBSTACLE o;
        init_obstacle(&o);
        MTXCONV p;
        init_mtxconv(&p);
        calcul_obstacle(1, istate[IS_PLAN_ACTIF], 0, 1000 * tolC, &o);
        int fen = 0, flag_ret = 0;
        r = moni_obstacle(o, 2, &fen, &flag_ret, &p);
        desalloue_obstacle(&o);
        const int ifin = dernier_elt();
        const int b315 = bstate[BS_ATTRIBUTS_COURANTS_MANIP];
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
        if (r == 0) {
            affiche_erreur(place_elements(p, ifin));
            sup_elts_manipes(0, 0);
            redessine_tout();
        }
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = b315;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int change_altitude(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int fen = 0, ifin = 0, plan = 0, r = 0;
    if (test_manip(&fen, &ifin, &plan) != 0) {
        nofo_select = nofo;
        r = 500;
    } else {
        if (recup_fenetre_ref() == 0)
            affecte_fenetre_ref(fen);
        const bool sauve = sauv_bdd_dmoins(0, 0) == 1;
        bool change = false;
        for (int e = 4; !fin_elt(e); ++e) {
            if (!valid_elt(e) || !l_manip(e) || type_solide(l_type(e)))
                continue;
            const int source = trouve_trisaieul_elt(e, 0);
            TRIPLET t;
            for (int i = 0; l_tri_his(i, &t, source); ++i) {
                t.pt[2] = rstate[RS_ALTITUDE];
                e_tri_his(i, t, source);
                change = true;
            }
        }
        if (bstate[BS_REEXEC_APRES_EDITION] && change) {
            reexec_simplifiee(nofo, 0);
            redessine_tout();
        }
        sup_elts_manipes(fen, 0);
        if (sauve)
            prep_dmoins(0, 198, 0, 0);
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
