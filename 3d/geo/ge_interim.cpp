// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_svc.h"
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"
#include "ge_man.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "zvacis.h"
#include "zvco.h"
#include "ba_cal.h"
#include "bd_grp.h"
#include "bdd.h"
#include "ge_pla.h"
#include "ba_ord.h"
#include "zvsu.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "bd_loc.h"

#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <string>
#include <cmath>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <vector>

// Interim commands of the geometry library until their families are written; listed in
// doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Architectural blocks and openings.
int deforme_bloc(int, int) { return interim_commande("deforme_bloc"); }
int profilbloc(int, int) { return interim_commande("profilbloc"); }
int profilbloc_sshisto(int, int) { return interim_commande("profilbloc_sshisto"); }
int visibilite_aretes_bloc(int, int) { return interim_commande("visibilite_aretes_bloc"); }

// Interim history and architecture services until the geometric calculation and the blocks are
// written; listed in doc/interim.md.
// No history is built.
// No block history to follow: the block is its own root.

// Interim canonical-form fillers of the geometry library, until their families are written;
// listed in doc/interim.md.
namespace {

// Notes the call in the start-up journal: nothing is filled.
int note(const char* nom, int elt)
{
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%s %d", nom, elt);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace

int formes_canonique_bloc(int elt) { return note("formes_canonique_bloc", elt); }
int formes_canonique_ouverture(int elt) { return note("formes_canonique_ouverture", elt); }

// Interim block deformation geometry of the block pickers (listed in doc/interim.md): no figure
// yet.
int carac_deformation_bloc(int, int, int, double*, double*) { return 0; }
int calcule_bloc_deforme(int, int, double*, double*) { return 0; }



// Interim block history until its family is written;
// listed in doc/interim.md.
int cree_historique_fictif_bloc(int) { return 0; }

// Interim panel transfers of the geometric kinds whose families are not written yet: nothing changes.


