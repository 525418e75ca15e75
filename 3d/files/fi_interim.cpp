// Interim data-file commands until the data files and catalogues are written; listed in
// doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int monit_fichier_piece(int, int) { return interim_commande("monit_fichier_piece"); }
int export_projet(int, int) { return interim_commande("export_projet"); }
int import_projet(int, int) { return interim_commande("import_projet"); }

// The piece command: saving under the current name writes the piece and its solids beside it
// (the name with ".SAT"); saving under a new name needs the file chooser, not there yet.
#include <cstdio>
#include <cstring>

#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"

int gere_piece(int mode, char* repertoire, char*, char* nom, int* erreur, int* resultat)
{
    *erreur = 0;
    *resultat = 17;
    if (mode != 2 || !nom[0])
        return 0;
    char base[256], solides[300];
    determine_entete_nom(base, nom);
    snprintf(solides, sizeof solides, "%s.SAT", base);
    if (ecrit_bdd_elt(repertoire, nom, solides, "") != 1) {
        *erreur = 1;
        return 0;
    }
    bstate[498] = 0;
    *resultat = 0;
    return 1;
}

// Data-file types: each is its own common type until the type table is written.
int recup_type_comm(int) { return 0; }
