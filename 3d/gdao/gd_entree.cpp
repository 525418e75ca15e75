// Entry of the sheet module: function codes to the sheet commands, the state initialiser, and
// the picker numbers to the sheet picker.
#include "gd_entree.h"

#include "gd_fen29.h"
#include "zvgda.h"

namespace {

using Commande = int (*)(int, int);

// An inclusive range of function numbers and the command that serves it; a single number has both
// ends equal.
struct Route {
    int premier, dernier;
    Commande commande;
};

// First match wins.
const Route routes[] = {
    {25049, 25049, gd_nouvelle_fenetre_base_gdao},
    {25050, 25050, gd_cree_fenetre_base_gdao},
    {25051, 25051, gd_detruit_fenetre_base_gdao},
    {25052, 25052, gd_apercu_fenetre_gdao},
    {25053, 25057, gd_monit_fichier_gdao},
    {25100, 25100, gd_vocab},
    {25101, 25106, gd_vocab_creation},
    {25111, 25116, gd_vocab_modif},
    {25120, 25120, gd_raz_fiche_gdao},
    {25121, 25121, gd_remplir_fenetre},
    {25122, 25122, gd_remplir_document},
    {25123, 25127, gd_gestion_page_gdao},
    {25128, 25128, gd_compacte_nb_page},
    {25129, 25129, gd_raz_fenetre},
    {25130, 25130, gd_raz_vocab},
    {25140, 25140, gd_remplir_catalogue},
    {25141, 25141, gd_maj_fiche_gdao},
    {25142, 25142, gd_remplir_vocab},
    {25143, 25143, gd_remplir_vocab_page},
    {25150, 25150, gd_repet_zone},
    {25158, 25158, gd_montre_petite_fenetre},
    {25159, 25159, gd_cache_petite_fenetre},
    {25160, 25160, gd_echelle_gdao},
    {25161, 25161, gd_centre_ou_cadre_fen},
    {25162, 25162, gd_set_glgi},
    {25163, 25164, gd_aligne_gdao},
    {25165, 25165, gd_aligne_fenetre},
    {25168, 25169, gd_modif_fen_gdao},
    {25171, 25171, gd_fen_gdao},
    {25172, 25172, gd_fen_gdao_modif},
    {25187, 25187, gd_conf_document},
    {25188, 25188, gd_conf_remplissage},
    {25190, 25190, gd_imprim_document},
    {25192, 25192, gd_apercu_fenetre_gdao},
    {25240, 25240, gd_remplir},
    {25241, 25241, gd_raz},
    {25242, 25242, gd_page},
};

}  // namespace

// Splits the numbers into two ranges, each including its start and excluding its end: 25299 goes
// to appel_gdao_monit and 25300 to appel_gdao_exec. Any other number answers 0.
int appel_gdao(int no_f, int numero)
{
    if (no_f >= 25049 && no_f < 25300)
        return appel_gdao_monit(no_f, numero);
    if (no_f >= 25300 && no_f < 25600)
        return appel_gdao_exec(no_f, numero);
    return 0;
}

int appel_gdao_monit(int no_f, int numero)
{
    // The command receives the number itself, so one that serves a range can tell its cases apart:
    // 25101 to 25106 all reach gd_vocab_creation. A number between ranges, such as 25107, runs
    // nothing and gives 0.
    for (const Route& r : routes)
        if (no_f >= r.premier && no_f <= r.dernier) {
            // The command runs in every case; the comparison below only replaces its answer, and
            // by testing the command rather than the number it covers 25053 to 25057 at once.
            const int suite = r.commande(no_f, numero);
            // The record-card file commands always go back to the menu.
            return r.commande == gd_monit_fichier_gdao ? 0 : suite;
        }
    return 0;
}

int appel_gdao_exec(int no_f, int numero)
{
    // The one number of the upper range with an action; the others answer 0.
    if (no_f == GD_NOFO_FEN_GDAO)
        return gd_exec_fen_gdao(no_f, numero);
    return 0;
}

// Both arguments are ignored and the answer is always 1.
int init_appel_gdao(int, int) { return 1; }

// The coordinate pointers go unchanged to miregdao, and the return is always 0, so it tells
// nothing about the pick.
int appel_mire_gdao3d(double* xpel, double* ypel, int numfen)
{
    miregdao(xpel, ypel, numfen);
    return 0;
}
