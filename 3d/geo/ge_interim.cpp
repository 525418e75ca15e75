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

// Interim architecture services until the stairs are written; listed in doc/interim.md.
int desalloue_escaliers(void) { return 0; }

// Interim commands of the geometry library until their families are written; listed in
// doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.

// Architectural blocks, openings and stairs.
int bloc_4_pointsgeom(int, int) { return interim_commande("bloc_4_pointsgeom"); }
int bloc_4_pointsmodif(int, int) { return interim_commande("bloc_4_pointsmodif"); }
int blocgeom(int, int) { return interim_commande("blocgeom"); }
int blocmodif(int, int) { return interim_commande("blocmodif"); }
int blocptgeom(int, int) { return interim_commande("blocptgeom"); }
int blocptmodif(int, int) { return interim_commande("blocptmodif"); }
int blocsymbolegeom(int, int) { return interim_commande("blocsymbolegeom"); }
int blocsymbolemodif(int, int) { return interim_commande("blocsymbolemodif"); }
int cassebloc2ptsgeom(int, int) { return interim_commande("cassebloc2ptsgeom"); }
int casseblocgeom(int, int) { return interim_commande("casseblocgeom"); }
int deforme_bloc(int, int) { return interim_commande("deforme_bloc"); }
int escalier_geom_new(int, int) { return interim_commande("escalier_geom_new"); }
int escalier_modif(int, int) { return interim_commande("escalier_modif"); }
int exec_bloc_4_pointsgeom(int, int) { return interim_commande("exec_bloc_4_pointsgeom"); }
int exec_blocgeom(int, int) { return interim_commande("exec_blocgeom"); }
int exec_casseblocgeom(int, int) { return interim_commande("exec_casseblocgeom"); }
int exec_escalier_geom_new(int, int) { return interim_commande("exec_escalier_geom_new"); }
int exec_raclgeom(int, int) { return interim_commande("exec_raclgeom"); }
int ouverturegeom(int, int) { return interim_commande("ouverturegeom"); }
int ouverturemanip(int, int) { return interim_commande("ouverturemanip"); }
int ouverturemodif(int, int) { return interim_commande("ouverturemodif"); }
int profilbloc(int, int) { return interim_commande("profilbloc"); }
int profilbloc_sshisto(int, int) { return interim_commande("profilbloc_sshisto"); }
int raclgeom(int, int) { return interim_commande("raclgeom"); }
int ractgeom(int, int) { return interim_commande("ractgeom"); }
int repartition_ouvertures(int, int) { return interim_commande("repartition_ouvertures"); }
int visibilite_aretes_bloc(int, int) { return interim_commande("visibilite_aretes_bloc"); }

// Interim geometry services as the panel state update calls them: the state handler of the
// stair panel takes no change (0). Listed in doc/interim.md.
int maj_state_escalier(int, int, int, double, char*, int, int*) { return 0; }

// Interim history and architecture services until the geometric calculation and the blocks are
// written; listed in doc/interim.md.
// No history is built.
// No block history to follow: the block is its own root.
int escalier_maj_lst(void) { return appel_interim_etat("escalier_maj_lst", 0, 0, 0); }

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

// Interim geometry writers of the imports: each notes its call in the journal, makes a plain
// element of its kind and fails when ZV_ECHEC names it; listed in doc/interim.md.
namespace {

void note(const char* format, ...)
{
    char ligne[1024];
    va_list a;
    va_start(a, format);
    vsnprintf(ligne, sizeof ligne, format, a);
    va_end(a);
    journal_demarrage(ligne);
}

std::string point(const double* p)
{
    char t[96];
    snprintf(t, sizeof t, "%.6g,%.6g,%.6g", p[0], p[1], p[2]);
    return t;
}

// A plain element of that type, layer, colour, style and plane with these coordinates.
int element(int type, int couche, int couleur, int trait, int plan, const double* fca)
{
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (fca)
        memcpy(v, fca, sizeof v);
    raz_elt();
    e_fca(v);
    int err = 0;
    e_long(1, plan, &err);
    const int n = ajoute_elt();
    if (n <= 0)
        return -1;
    e_type(type, n);
    e_couche(couche, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_plan(plan, n);
    return n;
}

int cree(const char* nom, int type, int couche, int couleur, int trait, int plan,
         const double* fca, int* sortie)
{
    if (interim_echec(nom))
        return 9;
    const int n = element(type, couche, couleur, trait, plan, fca);
    if (n <= 0)
        return 6;
    *sortie = n;
    return 0;
}

}  // namespace

int ecrit_blocgeom(int, int typdef, int itype, int trait, int couche, int, int, int couleur,
                   int nplan, int balt, int icps_rhuis, TRIPLET tri0, TRIPLET tri1, double*,
                   double*, double angd, double decald, double decala, int just, double largeurd,
                   double, double hauteurd, double, double longueur, double*, int* elt)
{
    const int r = cree("ecrit_blocgeom", 200, couche, couleur, trait, nplan, nullptr, elt);
    note("ecrit_blocgeom typdef=%d itype=%d couche=%d couleur=%d balt=%d icps=%d refs=%d,%d/%d,%d "
         "pt=%s angd=%.6g decald=%.6g decala=%.6g just=%d larg=%.6g haut=%.6g long=%.6g -> %d",
         typdef, itype, couche, couleur, balt, icps_rhuis, tri0.p0, tri0.m0, tri1.p0, tri1.m0,
         point(tri0.pt).c_str(), angd, decald, decala, just, largeurd, hauteurd, longueur,
         r ? -r : *elt);
    return r;
}

// Interim block deformation geometry of the block pickers (listed in doc/interim.md): no figure
// yet.
int carac_deformation_bloc(int, int, int, double*, double*) { return 0; }
int calcule_bloc_deforme(int, int, double*, double*) { return 0; }

// Interim staircase service of the materials panel (listed in doc/interim.md): no staircase
// component takes the material yet.
int affecte_caracs_esc_materiaux(int) { return 0; }


// Interim block history until its family is written;
// listed in doc/interim.md.
int cree_historique_fictif_bloc(int) { return 0; }

// Interim segment-dialogue block creation.

int creation_bloc(int, int, int, int, int, int, const double*, int, int, int, int, int, int, int,
                  int, double*, double*, double*, double*, double, double, int* noelt)
{
    *noelt = MAXELT_gen;
    return 265;
}

// Interim block join until the block family is written; listed in doc/interim.md.
// Notes its call in the journal and joins nothing: 0.
int calcul_raccord_automatique(int, int, int, double*, int, int, double*, int)
{
    return interim_commande("calcul_raccord_automatique");
}


// Interim panel transfers of the geometric kinds whose families are not written yet: nothing changes.
int affecte_state_escalier(int) { return 0; }
int reinjecte_state_escalier(int) { return 0; }
int affecte_state_bloc_4_points(int) { return 0; }
int reinjecte_state_bloc_4_points(int) { return 0; }


