// History reinitialisation and the saving of the piece: elements become plain geometry, links
// are broken, histories are rebuilt from the geometry, the piece is saved with its configuration.
#include "ba_par.h"

#include <vector>

#include "agc.h"
#include "agc_bdd.h"
#include "agc_svc.h"
#include "ba_boi.h"
#include "ba_cfg.h"
#include "ba_cnv.h"
#include "ba_cou.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "ba_mat.h"
#include "ba_pce.h"
#include "ba_plt.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_cyc.h"
#include "ge_man.h"
#include "gr_ent.h"
#include "io_fmn.h"
#include "io_ini.h"

namespace {

constexpr int CYCLE_PROFIL = 4950;
constexpr int QUESTION_HISTORIQUE = 1;
constexpr int HISTORIQUE_GEOMETRIE = 30001;
constexpr int SOURCE = 9002;

// Openings, solids, work planes and elements of type 3001 keep their histories.
bool garde_historique(int type)
{
    return type == 201 || type == 210 || type_solide(type) || (type >= 10 && type <= 14) || type == 3001;
}

}  // namespace

int reinit_historique_un_elt(int ind)
{
    if (garde_historique(l_type(ind)) || !tes_his(ind)) return 0;
    int typdef = 0;
    l_ent_his(0, &typdef, ind);
    if (typdef == CYCLE_PROFIL)
        ge_sup_histo_cycle_geo(ind);
    else
        sup_his(ind);
    return 0;
}

int reinit_historique_tous_elts(void)
{
    for (int e = 12; !fin_elt(e); e++) reinit_historique_un_elt(e);
    return 0;
}

// ---- Commands.

namespace {

// Elements already marked are used; the selection's window becomes the reference window.
bool selection_existante(int* fen)
{
    int f = 0, dernier = 0, plan = 0;
    if (test_manip(&f, &dernier, &plan)) return false;
    if (*fen <= 0) *fen = f > 0 ? f : istate[IS_FENETRE_ACTIVE];
    return true;
}

void efface_marques()
{
    for (int e = 0; !fin_elt(e); e++) a_manip(e);
}

}  // namespace

int reinit_historique(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    const bool ici = !selection_existante(&fen);
    int etape = ici ? 3 : 4, r = 0;
    bool fini = false;
    while (!fini) {
        if (etape == 3) {
            r = moni_manip(&boite);
            if (r == RETOUR) {
                r = 0;
                continue;
            }
            if (r != 0) break;
            ecr_eff_bit_mani(1, &boite);
            etape = 4;
            continue;
        }
        int f = 0, rep = 0;
        r = question_mess(QUESTION_HISTORIQUE, 0, &f, &rep);
        if (r == RETOUR) {
            r = 0;
            if (!ici) {
                fini = true;
                break;
            }
            efface_marques();
            etape = 3;
            continue;
        }
        if (r != 0) break;
        if (rep == 1) continue;
        if (rep == 3) {
            r = ANNULE;
            break;
        }
        for (int e = 12; !fin_elt(e); e++)
            if (boite.sortie == 2 || l_manip(e)) reinit_historique_un_elt(e);
        annule_dmoins();
        fini = true;
    }
    if (ici) efface_marques();
    if (r == 0 && ici) r = nofo;
    return fin_commande(nofo, r);
}

int reinit_lien(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    const bool ici = !selection_existante(&fen);
    int r = 0;
    while (ici) {
        r = moni_manip(&boite);
        if (r == RETOUR) {
            r = 0;
            continue;
        }
        if (r != 0) break;
        ecr_eff_bit_mani(1, &boite);
        if (boite.sortie != 0) break;
    }
    if (r == 0) {
        for (int e = 4; !fin_elt(e); e++)
            if (l_manip(e) && l_lien(e)) annule_lien(e);
        annule_dmoins();
        if (ici) {
            efface_marques();
            r = nofo;
        }
    }
    return fin_commande(nofo, r);
}

// ---- Saving.

int sauv_config_bdd_elt(void)
{
    ecrit_materiau();
    ecrit_couches();
    ecrit_palette();
    ecrit_textures();
    ecrit_equivalences();
    ecrit_init();
    return 0;
}

int sauv_bdd_elt(int nofo, int fen)
{
    // Noted in the start-up journal, as the control loop notes the services it runs.
    journal_demarrage("sauv_bdd_elt");
    annule_dmoins();
    if (save_bdd_elt(nofo, fen) == 1 && bstate[BS_REEXEC_APRES_SAUVEGARDE]) agu_exec_fonction(SOURCE, 0);
    sauv_config_bdd_elt();
    return 0;
}

// ---- Histories from geometry.

namespace {

// The old histories released their references after the counts were brought to 0: each count
// is set again to the references the new histories hold, so that none is left below 0.
void recompte_references()
{
    // Elements 0 to 11 keep a fixed count.
    for (int e = 12; !fin_elt(e); e++) {
        for (int k = l_compt(e); k > 0; k--) d_compt(e);
        for (int k = l_compt(e); k < 0; k++) i_compt(e);
    }
    for (int e = 4; !fin_elt(e); e++) {
        if (!tes_his(e)) continue;
        auto compte = [](int x) {
            if (x >= 0 && x < MAXELT_gen && !fin_elt(x)) i_compt(x);
        };
        TRIPLET t;
        for (int k = 0; k < tes_tri_his(e) && l_tri_his(k, &t, e); k++) compte(t.p0), compte(t.p1);
        int p = 0;
        for (int k = 0; k < tes_pnt_his(e) && l_pnt_his(k, &p, e); k++) compte(p);
    }
}

}  // namespace

int reinit_histo_geom(int, int)
{
    for (int e = 4; !fin_elt(e); e++) {
        const int t = l_type(e);
        if (t == 0 || t == 500 || t == 27 || t == 29) continue;
        for (int k = l_compt(e); k > 0; k--) d_compt(e);
    }
    agc_annule_dmoins();
    for (int e = 4; !fin_elt(e); e++) {
        const int t = l_type(e);
        const bool ordinaire =
            t != 0 && !(t >= 10 && t <= 14) && t != 27 && t != 29 && t != 201 && t != 210 && t != 500;
        if (ordinaire) {
            if (lit_elt(e) != 1) continue;
            kill_hys();
            e_senst();
            ecrit_elt(e);
            cree_historique_fictif(e);
            continue;
        }
        if (lit_elt(e) != 1) continue;
        const bool courbe_surface = type_courbe(t) || type_carreau(t);
        if (!agu_reinit_histo(t) && !courbe_surface) continue;
        kill_hys();
        cree_hys();
        raz_hys();
        int err = 0;
        e_lhys(0, HISTORIQUE_GEOMETRIE, &err);
        e_lhys(1, HISTORIQUE_GEOMETRIE, &err);
        e_lhys(2, 1, &err);
        ecrit_elt(e);
    }
    recompte_references();
    return 0;
}

int ajoute_compt(int ind)
{
    if (litsup_elt(ind) && !valid_elt(ind)) recup_elt(ind);
    i_compt(ind);
    return 0;
}
