// The control loop: function codes from the interaction layer, counted towards the automatic
// save and run one after the other until a command gives 0; the classes of function codes.
#include "ba_tour.h"

#include <initializer_list>
#include <string>

#include "ba_cfg.h"
#include "ba_dem.h"
#include "ba_sta.h"
#include "ba_dmo.h"
#include "ba_pce.h"
#include "ba_svc.h"
#include "bd_max.h"
#include "io_fmn.h"

namespace {

// Shared by the functions below: codes counted since the last reset. It starts again from 0 each
// time tour_controle reaches its loop.
int compteur = 0;

bool entre(int n, int a, int b) { return n >= a && n <= b; }

// Codes that change nothing of the piece: they neither count nor save.
bool ne_compte_pas(int c)
{
    if (fonc_etat_c(c) || fonc_coul_c(c) || fonc_fen_c(c))
        return true;
    for (int n : {201, 261, 262, 279, 280, 290, 450, 480, 2910, 2929, 1015, 36, 0, 17})
        if (c == n)
            return true;
    // The bounds differ: 30300 is in its range, 2000 and 3002 are not. When
    // indice_passerelle_bdd() gives 2, every code is exempt, so sauvegarde returns before its save
    // step even for 99.
    return (c >= 30300 && c < 33400) || (c > 2000 && c < 2900) || (c > 3002 && c < 3200) ||
           indice_passerelle_bdd() == 2;
}

}  // namespace

int compteur_sauve_bdd(void) { return compteur; }

int raz_compteur_sauve_bdd(void)
{
    compteur = 0;
    return 0;
}

int dec_compteur_sauve_bdd(void)
{
    if (compteur > 0)
        --compteur;
    return 0;
}

int sauvegarde(int nofo)
{
    // Done ahead of the exemption test, so these two codes clear the count even if they are
    // exempt.
    if (nofo == 98 || nofo == 9002)
        compteur = 0;
    if (ne_compte_pas(nofo))
        return 0;
    // Compared before counting: with a period of 5 and a count of 0, six counted codes bring it to
    // 6 and the seventh saves and resets.
    if (compteur > istate[IS_PERIODE_SAUVEGARDE_AUTO] || nofo == 99) {
        // A period of 0 or less turns off the periodic save, though the count still wraps; 99
        // saves whatever the period.
        if (istate[IS_PERIODE_SAUVEGARDE_AUTO] > 0 || nofo == 99) {
            sauv_bdd_elt(0, 0);
        }
        compteur = 0;
    } else {
        ++compteur;
    }
    return 0;
}

// *fin becomes 1 only on a result of 0; any other result is handed back, and tour_controle runs it
// as the next function code.
int fin_principal(int* fin)
{
    allumefctm(99, istate[IS_COULEUR_FONCTION]);
    const int r = monit_fin_fichier_en_cours();
    *fin = r == 0 ? 1 : 0;
    allumefctm(99, 15);
    return r;
}

int tour_controle(int recuperation, const char* piece, const char* solides)
{
    if (recuperation != 0) {
        if (istate[IS_MODE_FENETRE_UNIQUE] == 0) {
            lit_init();
            cree_plan_fen();
        }
        journal_demarrage((std::string("relit_bdd_general ") + piece + " " + solides).c_str());
        relit_bdd_general(0, piece, solides);
        redessine_toutes_fenetres();
    }
    if (recuperation == 2) {
        journal_demarrage("reexe_source");
        reexe_source(0, 0);
    }
    int fin = 0;
    compteur = 0;
    while (fin == 0) {
        int code = appel_fonction(0, 0);
        if (code == 0)
            continue;
        if (code == 99) {
            code = fin_principal(&fin);
            if (fin)
                break;
        }
        while (code != 0) {
            // Called before the command runs, so a periodic save triggered here precedes that
            // command's changes.
            sauvegarde(code);
            code = agu_exec_fonction(code, 0);
            if (code == 99) {
                code = fin_principal(&fin);
                // Leaves the inner loop only; the outer one then stops because fin is 1.
                if (fin)
                    break;
            }
        }
    }
    if (bstate[BS_SAUVE_FIN_TRAVAIL])
        sauvegarde(99);
    return 0;
}

int fonc_gfx_c(int c) { return entre(c, 1, 10) || entre(c, 30090, 30099) ? 1 : 0; }

int fonc_etat_c(int c)
{
    if (fonc_gfx_c(c) || entre(c, 19, 33) || entre(c, 37, 65) || entre(c, 20050, 20059) ||
        entre(c, 30002, 30099))
        return 1;
    for (int n : {66, 68, 69, 80, 91, 92, 93, 95, 292, 407, 408, 409, 500, 615, 710, 713, 714, 30000})
        if (c == n)
            return 1;
    return agu_fonc_etat(c) != 0 ? 1 : 0;
}

int fonc_coul_c(int c) { return entre(c, 11, 16) ? 1 : 0; }
int fonc_fen_c(int) { return 0; }
int fonc_etat_gdao_c(int c) { return entre(c, 25161, 25167) ? 1 : 0; }
