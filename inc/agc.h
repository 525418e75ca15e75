// Programming interface of the geometry and machining libraries: database and elements.
#pragma once

#include "agc_bdd.h"

// Replaceable user hooks, with their defaults.
int agu_init_parametres(void);
int agu_ouvre_principal(void);
int agu_ferme_principal(void);
int agu_fonc_etat(int nofo);
int agu_init_appel_utilisateur(int nofo, int elt);
int agu_exec_fonction(int nofo, int elt);
// When set, agu_exec_fonction runs it in place of the dispatcher (tests).
extern int (*agu_exec_essai)(int nofo, int elt);
int agu_reinit_histo(int elt);
int agu_test_reexec_profil(int elt);
int agu_trace_elt(int genre, double* coordonnees, int elt, int type, int couleur, int fenetre,
                  int zero);
int agu_appel_utilisateur(int nofo, int elt);
int agu_forme_canonique(int a, int b, int c);
int agu_forme_historique(int a, int b);
int agu_traite_masque_type(int a, int b);
int agu_init_page_techno(void);
int agu_page_techno(int n, int* resultat);
int agu_page_out_mat(int n, int* resultat);
int agu_recherche(int a, int nofo, int b, int* c, double x, double y, double z, int* resultat);
