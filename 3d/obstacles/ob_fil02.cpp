// The commands of the obstacle database: a new frame or symbol file around its reference block,
// the update of every frame and symbol of the piece, and the dimensions of a file just read.
#include "zvob.h"
#include "ob_fil.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_pan.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int OBSTACLES = 1, FONCTION_OBSTACLE = 111;
constexpr int VALIDER = 2, ANNULER = 3;

// Asks the question until it is validated, or cancelled when annuler allows it: the answer's
// code (0 validated, ANNULE cancelled) or the question's failure.
int demande(int message, bool annuler)
{
    for (;;) {
        int fen = 0, reponse = 0;
        const int r = question_mess(message, 0, &fen, &reponse);
        if (r != 0)
            return r;
        if (reponse == VALIDER)
            return 0;
        if (annuler && reponse == ANNULER)
            return ANNULE;
    }
}

// The sign picks the channel: -12400 goes to xerreur, 8 to dispe.
void montre_erreur(int erreur)
{
    if (erreur < 0)
        xerreur(erreur);
    else
        dispe(erreur, 0, 1);
}

bool differentes(const double* a, const double* b)
{
    for (int k = 0; k < 3; k++)
        if (std::fabs(a[k] - b[k]) > tolC)
            return true;
    return false;
}

// Renames reference block ref after its dimensions.
void nomme_reference(int ref, const double* d)
{
    // decodage_params_huisserie_symbole gets the dimensions from this name, so it has to be
    // rewritten whenever the block changes size, or the old ones would be read back.
    char nom[LONG_NOM_MAX + 1];
    encode_long_larg_haut_huisserie_symbole(PREFIXE_REFERENCE_OBSTACLE, d[0], d[1], d[2], nom);
    e_snom(nom, ref);
}

}  // namespace

// An obstacle database already open gets its own question, 1075 instead of 1143, because
// validating closes it and starts an empty one. If the opening or the first block fails, the annex
// is closed again and the former database made current.
int initialisation_obstacle(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    affiche_panel_nofo(nofo);
    int r = demande(test_passerelle_bdd(OBSTACLES) ? 1075 : 1143, true);
    if (r == 0) {
        if (test_passerelle_bdd(OBSTACLES))
            ferme_multi_bdd_annexe(OBSTACLES);
        const int ancien = indice_passerelle_bdd();
        int erreur = 0, ref = MAXELT_gen;
        if (ouvre_multi_bdd_annexe(OBSTACLES) == 0 || passerelle_bdd(OBSTACLES) != OBSTACLES) {
            erreur = 8;
        } else {
            ref = MAXELT_gen;
            // MAXELT_gen asks for a new block; its real number comes back in ref, which the
            // renaming below needs.
            erreur = elts_de_base_obstacle(MAXELT_gen, rstate[RS_OBSTACLE_REF_X], rstate[RS_OBSTACLE_REF_Y], rstate[RS_OBSTACLE_REF_Z], &ref);
        }
        if (erreur != 0) {
            montre_erreur(erreur);
            if (test_passerelle_bdd(OBSTACLES))
                ferme_multi_bdd_annexe(OBSTACLES);
            passerelle_bdd(ancien);
        } else {
            const double d[3] = {rstate[RS_OBSTACLE_REF_X], rstate[RS_OBSTACLE_REF_Y], rstate[RS_OBSTACLE_REF_Z]};
            nomme_reference(ref, d);
            traite_fenetre_bddobs();
        }
        // A failure has already been displayed, so the command ends with 0; only the outcome of
        // the question is passed on.
        r = 0;
    }
    supprime_panel_nofo(nofo);
    agt_allumefctm(nofo, 15);
    return r;
}

int maj_fichiers_obstacle(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    // Message 1 of the list asks about superposed elements: the update has its own question.
    int r = demande(1152, true);
    if (r == 0) {
        sauv_bdd_dmoins(0, 0);
        // The redraw and prep_dmoins follow even after an error, since records before the failing
        // one have already been updated.
        r = majtoutes_huisserie_symbole_ouverture();
        if (r != 0)
            montre_erreur(r);
        redessine_toutes_fenetres();
        prep_dmoins(0, 198, 0, 0);
    }
    agt_allumefctm(nofo, 15);
    return r;
}

// Expects a file in the obstacle database. Without a reference block it returns 10; in that case,
// or if the rewrite fails, the windows go back to the former database. Otherwise they stay on the
// obstacle database, which the caller has to leave itself.
int traitement_params_lecture_huisserie_symbole(void)
{
    const int ancien = indice_passerelle_bdd();
    traite_fenetre_bddobs();
    double lu[3] = {rstate[RS_OBSTACLE_REF_X], rstate[RS_OBSTACLE_REF_Y], rstate[RS_OBSTACLE_REF_Z]};
    decodage_params_huisserie_symbole(lu, lu + 1, lu + 2);
    // The file's dimensions become the settings before the panel is shown, so the question opens
    // on them. lu keeps them for the comparison afterwards.
    rstate[RS_OBSTACLE_REF_X] = lu[0], rstate[RS_OBSTACLE_REF_Y] = lu[1], rstate[RS_OBSTACLE_REF_Z] = lu[2];
    affiche_panel_nofo(FONCTION_OBSTACLE);
    // Cancelling is not allowed here: that answer only brings the question back.
    int r = demande(1143, false);
    passerelle_bdd(OBSTACLES);
    const int ref = bloc_reference_obstacle();
    if (ref < 0) {
        traite_fenetre_bdd_quelconque(ancien);
        supprime_panel_nofo(FONCTION_OBSTACLE);
        return 10;
    }
    const double d[3] = {rstate[RS_OBSTACLE_REF_X], rstate[RS_OBSTACLE_REF_Y], rstate[RS_OBSTACLE_REF_Z]};
    // The settings are read again after the question. If a length of 900 has become 1000, the
    // block is rewritten, renamed and the elements from 12 on replayed; a change within tolC
    // leaves the file as read.
    if (r != ANNULE && differentes(d, lu)) {
        int noelt = ref;
        const int e = elts_de_base_obstacle(ref, d[0], d[1], d[2], &noelt);
        if (e != 0) {
            traite_fenetre_bdd_quelconque(ancien);
            supprime_panel_nofo(FONCTION_OBSTACLE);
            return e;
        }
        nomme_reference(ref, d);
        traite_fenetre_bddobs();
        reexec_elt_elt_exec(12, dernier_elt(), -1, -1, -1);
    }
    traite_fenetre_bddobs();
    supprime_panel_nofo(FONCTION_OBSTACLE);
    return r;
}
