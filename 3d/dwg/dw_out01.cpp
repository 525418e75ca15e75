// Export loop over the piece, the dispatch to the entity writers and the entity header they share.
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

#include <cstdio>
#include <cstring>

// Walks the elements of the piece, sends them by type to a writer and builds the header the
// writers start from. A writer sets adenhd.enttype, calls OutputEntHdr, fills aden and hands the
// pair to AjouteEntite, so the next entity overwrites both records. An nch of -1 means the element
// posbdd itself, another value member nch of the group posbdd.
AD_ENT_HDR adenhd;
AD_ENT aden;
// Null except while a hatching's block is being filled; dwgline drops its lines when it is null.
AD_VMADDR blockentlist = nullptr;
// Stays 1 after a failed addition until OutputHachurages clears it: dwgline returns nothing, so
// its failures reach the hatching's result this way.
int echec_entite = 0;

namespace {

void progression(int posbdd)
{
    char texte[64];
    snprintf(texte, sizeof texte, "DWG DXF : %d / %d", posbdd, dernier_elt());
    change_message(texte);
}

bool faconne(int type) { return type_courbe(type) || type_carreau(type) || type_solide(type); }

void liste_et_libere()
{
    PrintLayerZorToAcad();
    PrintLtypeZorToAcad();
    PrintPlanZorToAcad();
    PrintFontZorToAcad();
    PrintObstacleZorToAcad();
    FreeLayerZorToAcad();
    FreeLtypeZorToAcad();
    FreePlanZorToAcad();
    FreeFontZorToAcad();
    FreeObstacleZorToAcad();
}

}  // namespace

int AjouteEntite(AD_VMADDR list)
{
    if (adAddEntityToList(dwghandle, list, &adenhd, &aden))
        return 0;
    echec_entite = 1;
    return 1;
}

// Gives 0 when done, 2 on a keyboard break, otherwise the code of the writer that failed, which
// ends the loop.
int ProcessOutput(void)
{
    char tolerance[300], valeur[64];
    litmess(1297, 0, tolerance);
    str_ftoa_trim(valeur, rstate[RS_CACHE_AFFICHAGE_REGLAGE], 6, 6);
    strncat(tolerance, " ", sizeof tolerance - strlen(tolerance) - 1);
    strncat(tolerance, valeur, sizeof tolerance - strlen(tolerance) - 1);
    progression(12);
    int resultat = 0;
    int posbdd = 12;
    for (; posbdd <= dernier_elt() && resultat == 0; posbdd++) {
        if (posbdd % 50 == 0)
            progression(posbdd);
        if (brkkbd() == 1) {
            resultat = 2;
            break;
        }
        if (!valid_elt(posbdd) || !l_exis(posbdd))
            continue;
        const int type = l_type(posbdd);
        // With the loop's own step, a plane at 20 leads on to 25.
        if (type >= 10 && type <= 14) {
            posbdd += 4;  // the plane's origin point and three axis lines
        } else if (faconne(type)) {
            change_message(tolerance);
            resultat = ProcessEntity(posbdd, -1, type);
            progression(posbdd);
        } else {
            resultat = ProcessEntity(posbdd, -1, type);
        }
    }
    // The loop has already stepped on: a failure at 30 leaves 31 and shows 30.
    progression(posbdd - 1);
    liste_et_libere();
    return resultat;
}

// The numbers listed win over the family tests below; an unknown type gives 0, so the export goes
// on without it.
int ProcessEntity(int posbdd, int nch, int type)
{
    switch (type) {
    case 1: return OutputPoint(posbdd, nch);
    case 2: return OutputSegment(posbdd, nch);
    case 3: return OutputArc(posbdd, nch);
    case 4: return OutputPolygone(posbdd, nch);
    case 5: return OutputDroite(posbdd, nch);
    case 6: return OutputCercle(posbdd, nch);
    case 9:
    case 19: return OutputRectangleOblong(posbdd, nch);
    case 26: return OutputTexte(posbdd, nch);
    case 41: return OutputHachurages(posbdd, nch);
    case 50: return OutputManipulation(posbdd, nch);
    case 63: return OutputArc3d(posbdd, nch);
    case 66: return OutputCercle3d(posbdd, nch);
    case 80: return OutputPolyedre(posbdd, nch);
    case 200: return OutputBloc(posbdd, nch);
    case 201:
    case 202: return OutputOuvertureSymbole(posbdd, nch);
    default: break;
    }
    if (type_courbe(type))
        return OutputCourbe(posbdd, nch);
    if (type_carreau(type))
        return OutputCarreau(posbdd, nch);
    if (type_solide(type))
        return OutputVolume(posbdd, nch);
    return 0;
}

void OutputEntHdr(int posbdd, int nch)
{
    const bool membre = nch != -1;
    const int plan = membre ? l_plan_grp(nch, posbdd) : l_plan(posbdd);
    const int couche = membre ? l_couche_grp(nch, posbdd) : l_couche(posbdd);
    // Hundreds are dropped: 203 gives 3.
    const int trait = (membre ? l_trait_grp(nch, posbdd) : l_trait(posbdd)) % 100;
    const int couleur = membre ? l_color_grp(nch, posbdd) : l_color(posbdd);
    int err = 0;
    // proj stays set for the writer, which tests it before projecting its points.
    proj = validite_projection(1, plan, &err);
    // The defaults follow from enttype and come first, so that they don't overwrite the values set
    // below.
    adSetEntityDefaults(dwghandle, &adenhd, &aden);
    adGenerateObjhandle(dwghandle, adenhd.enthandle);
    LayerZorToAcad(couche, adenhd.entlayerobjhandle);
    LtypeZorToAcad(trait, adenhd.entltypeobjhandle);
    adenhd.entcolor = ColorZorToAcad(couleur);
    if (proj) {
        PlanZorToAcad(plan, adenhd.extrusion);
        adenhd.entflags |= 2;
    }
}
