// The properties command: the volume and centre of gravity of a picked solid (30107), the
// clean-up of every solid's body (30137) and the STL file of a picked solid (30138).
#include "agc_bdd.h"
#include "agc_dia.h"
#include "ai_cmd.h"
#include "ai_err.h"
#include "ba_att.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "zvacis.h"

#include <cstring>
#include <string>

namespace {

// One entry point, acis_objet_propriete, serves the three codes: 30137 runs through the element
// table without a question, while 30107 and 30138 first wait in pique_solide for a solid, then
// work from its body.
constexpr int PROPRIETES = 30107, NETTOYAGE = 30137, STL = 30138;
// STL_objet_acis gives this value both for a solid without a body and for a file that does not
// open, so ecrit_stl needs a_un_corps to tell them apart.
constexpr int SANS_CORPS = -1;

// The range and end-of-table tests stand first so that l_type is not asked about an index outside
// the table.
bool est_solide(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e) && type_solide(l_type(e)); }

bool a_un_corps(int e)
{
    ACISBODY a;
    init_acisbody(&a);
    return tes_aci_elt(e) && l_struct_aci_elt(&a, e) && a.pnt;
}

// The picked solid in *elt: 0, or the user's answer that ends the command.
int pique_solide(int* elt)
{
    for (;;) {
        bufi[2] = 98;
        AGT_RECHERCHE q;
        const int r = agt_elt_reference(&q);
        // This is the command's only question, so going back asks it again; another nonzero answer
        // leaves *elt untouched.
        if (r == RETOUR) continue;
        if (r) return r;
        if (est_solide(q.pos1)) {
            *elt = q.pos1;
            return 0;
        }
    }
}

void montre_proprietes(int e)
{
    double volume = 0, centre[3] = {0, 0, 0};
    if (calcule_proprietes(e, &volume, centre) != 0) return;
    char blancs[41];
    std::memset(blancs, ' ', 40);
    blancs[40] = 0;
    outmsg(0, 35, blancs, 0);
    char nombre[64] = {0}, texte[80] = {0};
    str_ftoa(nombre, volume, 7, 3);
    std::strcpy(texte, "volume = ");
    // The bound keeps a place for the end zero: after the 9 characters of "volume = ", at most 80
    // - 9 - 1 = 70 are added.
    std::strncat(texte, nombre, sizeof texte - std::strlen(texte) - 1);
    outmsg(0, 35, texte, 15);
    entree_default(texte);
    istate[IS_ATTR_COULEUR] = 6;
    init_attribut_tracer();
    char vide[1] = "";
    plelement(1, 0, 0, centre, vide);
    xwait();
}

void nettoie_solides()
{
    const int dernier = dernier_elt();
    for (int e = 0; e <= dernier; ++e)
        if (type_solide(l_type(e)) && valid_elt(e)) a6_nettoie_volume(e);
}

// The STL file of solid e; a file that cannot be written is said.
void ecrit_stl(int e)
{
    char repertoire[1] = "";
    char nom[LONG_SSTATE + 1] = {0};
    // strncpy writes no end zero when the name fills all LONG_SSTATE characters; the extra zeroed
    // place in nom supplies it.
    std::strncpy(nom, sstate[104], LONG_SSTATE);
    const bool corps = a_un_corps(e);
    const int r = STL_objet_acis(e, rstate[RS_PRECISION_STL], 1, repertoire, nom);
    // A solid without a body ends here without a message, so below this test -1 is taken as the
    // file's failure.
    if (r == 0 || !corps) return;
    if (r == SANS_CORPS)
        dispetc(ERR_FICHIER, 0, 0, (std::string(" ") + nom).c_str());
    else
        dispe(ERR_MODELEUR, 0, 0);
}

}  // namespace

int acis_objet_propriete(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    int reponse = 0;
    if (nofo == NETTOYAGE) {
        nettoie_solides();
    } else if (nofo == PROPRIETES || nofo == STL) {
        int e = MAXELT_gen;
        reponse = pique_solide(&e);
        if (reponse == 0 && nofo == PROPRIETES) {
            montre_proprietes(e);
            reponse = PROPRIETES;
        } else if (reponse == 0) {
            ecrit_stl(e);
        }
    }
    agt_allumefctm(nofo, 15);
    // A cancelled pick is reported as 0, like a finished STL or clean-up; other codes that ended
    // the pick go back to the caller.
    return reponse == ANNULE ? 0 : reponse;
}
