// Replaceable user hooks of the programming interface, with their defaults.
#include "agc.h"

#include "ba_svc.h"

// A hook whose body is a lone return ignores its arguments and answers that fixed value; the
// others run a function, select a window or fill a result.
int agu_init_parametres(void) { return 0; }
int agu_ouvre_principal(void) { return 1; }
int agu_ferme_principal(void) { return 0; }
int agu_fonc_etat(int) { return 0; }
int agu_init_appel_utilisateur(int, int) { return 0; }
int agu_exec_fonction(int nofo, int elt) { return exec_fonction(nofo, elt); }
int agu_reinit_histo(int) { return 0; }
int agu_test_reexec_profil(int) { return 0; }
int agu_trace_elt(int, double*, int, int, int, int fenetre, int)
{
    select_fenetre(fenetre);
    return 0;
}
int agu_appel_utilisateur(int, int) { return 0; }
int agu_forme_canonique(int, int, int) { return 0; }
int agu_forme_historique(int, int) { return 0; }
int agu_traite_masque_type(int, int) { return 0; }
int agu_init_page_techno(void) { return 0; }
int agu_page_techno(int, int* resultat)
{
    *resultat = 0;
    return 0;
}
int agu_page_out_mat(int, int* resultat)
{
    *resultat = 0;
    return 0;
}
int agu_recherche(int, int nofo, int, int*, double, double, double, int* resultat)
{
    // Only nofo 600 calls brkkbd, and only its answers 1 and 5 pass through: 5 stays 5, 3 becomes
    // 0. For another nofo, resultat keeps what the caller put there.
    if (nofo == 600) {
        *resultat = brkkbd();
        if (*resultat != 1 && *resultat != 5)
            *resultat = 0;
    }
    return 0;
}
