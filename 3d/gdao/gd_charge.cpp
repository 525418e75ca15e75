// Loading the contents of sheet windows: piece files and imports, symbols and door frames as one
// block, tool shapes and image names, each in a free annex slot registered in the databases list.
#include "gd_charge.h"

#include "gd_err.h"
#include "gd_fen29.h"
#include "gd_int.h"

#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "fi_abs.h"
#include "fi_imp.h"
#include "fi_pce.h"
#include "ge_blo.h"
#include "io_fer.h"
#include "x11_ini.h"
#include "zvob.h"

#include <cstdio>
#include <cstring>

namespace {

// Fills database slots for sheet windows and registers them in the databases list. gd_charge_bdd
// first looks for an entry already registered, otherwise picks a slot, has gd_lit_fic_gdao read
// the file into it and appends a list entry. Reading makes the slot the active database, so
// gd_lit_fic_gdao saves the active one and restores it at the end. A slot has to be sized before
// it is opened, which ouvre_slot does from the file's header counts or from defaults.
constexpr int SLOT_PREMIER = 6, SLOT_DERNIER = 49;

// Negative codes and positive codes go to different displays, and 0 shows nothing. The code comes
// back unchanged, so callers can show and return it at once.
int montre_erreur(int err)
{
    if (err < 0)
        xerreur(err);
    else if (err > 0)
        dispe(err, 0, 0);
    return err;
}

// 1 when the text after the last point is ".PCE" exactly.
int gd_verif_fic_pce(const char* fic)
{
    // The comparison respects case, so a name ending in ".pce" is refused, as is a null name or
    // one without a point.
    const char* p = fic ? strrchr(fic, '.') : nullptr;
    return p && strcmp(p, ".PCE") == 0 ? 1 : 0;
}

// Kinds 11 and 12: one block of the symbol (202) or door frame (201) named after the file.
int cree_bloc(int typ_bdd, const char* fic)
{
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    double angles[4] = {0, 0, 0, 0};
    int n = MAXELT_gen;
    int r = ecrit_blocgeom(1, 1200, typ_bdd == 11 ? 202 : 201, 0, istate[IS_COUCHE], istate[IS_MATERIAU], 0, recup_couleur_neutre(),
                           istate[IS_PLAN_ACTIF], 1, 1, t0, t1, t0.pt, t1.pt, 0, 0, 0, 3, rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_HAUTEUR],
                           rstate[RS_BLOC_HAUTEUR], rstate[RS_BLOC_LONGUEUR], angles, &n);
    // n is the element that gets the name and is then executed, so both steps wait for a
    // successful creation.
    if (r == 0) {
        char nom[TAILLE_NOM_FIC] = "", source[TAILLE_NOM_FIC];
        snprintf(source, sizeof source, "%s", fic);
        encode_indice_huisserie_symbole(source, 0, nom);
        e_snom(nom, n);
        exec_blocgeom(0, n);
    }
    return r;
}

// Element, profile and trajectory counts of a file's header; false when it cannot be read.
bool lit_entete(const char* adrs, const char* fic, int16_t* geo, int16_t* pro, int16_t* tra)
{
    char lu[TAILLE_NOM_FIC];
    int version = 0;
    return caracs_bdd_elt(adrs, fic, lu, &version, geo, pro, tra) == 0;
}

// Sizes and opens slot no_bdd from the header counts (planes: plans), or the defaults.
void ouvre_slot(int no_bdd, int16_t geo, int16_t pro, int16_t tra, int plans)
{
    // A count of 0 means an empty header or one that was not read, as for an import, and the
    // default sizes are used.
    if (geo > 0)
        gd_affecte_maxi_bdd_libre(no_bdd, geo, pro, plans, tra);
    else
        gd_affecte_maxi_bdd_libre(no_bdd, MAXELT_gen, 20, 20, 1000);
    // The sizes are set before the opening, and the slot is then made active so that the reading
    // that follows goes into it.
    ouvre_multi_bdd_annexe(no_bdd);
    passerelle_bdd(no_bdd);
}

int lit_piece(int mode, int no_bdd, int typ_bdd, const char* adrs, const char* fic, const char* fic_acis)
{
    const bool pce = gd_verif_fic_pce(fic);
    int16_t geo = 0, pro = 0, tra = 0;
    // The header is required for a .PCE file or in mode 1. Other files keep counts of 0 and get
    // the default sizes.
    if ((mode == 1 || pce) && !lit_entete(adrs, fic, &geo, &pro, &tra))
        return montre_erreur(ERR_LECTURE_PIECE);
    ouvre_slot(no_bdd, geo, pro, tra, typ_bdd == 9 ? -1 : 100);
    // Imports are tried only for kind 7 in mode 0 with another extension than .PCE. If the import
    // fails, the piece reader below still gets its turn.
    if (mode == 0 && typ_bdd == 7 && !pce) {
        char a[TAILLE_NOM_FIC], n[TAILLE_NOM_FIC];
        snprintf(a, sizeof a, "%s", adrs);
        snprintf(n, sizeof n, "%s", fic);
        if (lire_import_fichier_general(a, n) == 0)
            return 0;
    }
    char lu[TAILLE_NOM_FIC];
    // This reader reports success with 1, unlike the import above, which uses 0.
    if (lire_bdd_elt_general(7, adrs, fic, fic_acis, lu) == 1)
        return 0;
    return montre_erreur(ERR_LECTURE_PIECE);
}

}  // namespace

// Gives the first slot from 6 to 49 that is not open, also staying below NB_BDD, or -1 when all
// are taken. Nothing is reserved: the slot counts as free until it is opened.
int gd_recup_bdd_libre(void)
{
    for (int s = SLOT_PREMIER; s <= SLOT_DERNIER && s < NB_BDD; s++)
        if (!test_passerelle_bdd(s))
            return s;
    return -1;
}

// Adds a margin to each count and reads -1 as a request for the minimum. Counts 500, 20, -1 and 0
// give 600, 21, 10 and 1.
int gd_affecte_maxi_bdd_libre(int no_bdd, int nbelt, int nbpro, int nbpla, int nbtra)
{
    affecte_maxi_bdd_annexes(no_bdd, (nbelt == -1 ? 1 : nbelt) + 100, (nbpro == -1 ? 0 : nbpro) + 1,
                             (nbpla == -1 ? 9 : nbpla) + 1, (nbtra == -1 ? 0 : nbtra) + 1);
    return 0;
}

// Returns 0 on success, and also for a kind it does not know, for which nothing is read. After a
// failure the slot may still be open; closing it is left to the caller.
int gd_lit_fic_gdao(int mode, int no_bdd, int typ_bdd, int typ_fic, int typ_vue, const char* adrs, const char* fic,
                    const char* fic_acis)
{
    const int avant = indice_passerelle_bdd();
    int r = 0;
    switch (typ_bdd) {
    case 2:
    case 7:
    case 9: r = lit_piece(mode, no_bdd, typ_bdd, adrs, fic, fic_acis); break;
    case 11:
    case 12: {
        int16_t geo = 0, pro = 0, tra = 0;
        if (!lit_entete(adrs, fic, &geo, &pro, &tra)) {
            r = montre_erreur(ERR_LECTURE_PIECE);
            break;
        }
        ouvre_slot(no_bdd, geo, pro, tra, -1);
        r = montre_erreur(cree_bloc(typ_bdd, fic));
        break;
    }
    case 1:
    case 4:
    case 5:
    case 14: {
        // Turns the kind into the shape number expected by the generator: 1 gives 1, 4 gives 2, 5
        // gives 0 and 14 gives 3.
        const int forme = typ_bdd == 1 ? 1 : typ_bdd == 4 ? 2 : typ_bdd == 5 ? 0 : 3;
        char a[TAILLE_NOM_FIC], n[TAILLE_NOM_FIC];
        snprintf(a, sizeof a, "%s", adrs);
        snprintf(n, sizeof n, "%s", fic);
        r = us_genere_forme_outil_bdd(a, n, typ_fic, 1, forme, typ_vue, no_bdd);
        // A failure with the first flag value leads to a second try with 0, and the result of that
        // try is the one returned.
        if (r != 0)
            r = us_genere_forme_outil_bdd(a, n, typ_fic, 0, forme, typ_vue, no_bdd);
        break;
    }
    default: break;
    }
    // Reached by failures too, because the cases leave with break; the caller finds its own
    // database active again.
    passerelle_bdd(avant);
    return r;
}

// The return is 0 in every case, so the result must be read in ind_bdd. It stays negative when no
// slot can be found.
int gd_charge_bdd(int flag_bdd_auto, int typ_bdd, int typ_fic, const char* adrs, const char* fic, int typ_vue,
                  int* ind_bdd)
{
    *ind_bdd = gd_bdd_presente(typ_bdd, fic);
    if (*ind_bdd >= 0)
        return 0;
    int slot = -1, flag_gdao = 1;
    // Kinds 2 and 7 without the automatic flag refer to slot 0: no file is read, and the entry is
    // marked with flag_gdao 0.
    if ((typ_bdd == 2 || typ_bdd == 7) && flag_bdd_auto == 0) {
        slot = 0;
        flag_gdao = 0;
    } else if (typ_bdd == 10 || typ_bdd == 13) {
        GD_SBDDGDAO v;
        const int vierge = gd_bdd_presente(0, GD_NOM_BDD_VIERGE);
        // Kinds 10 and 13 share the slot of the blank database and read no file here. If the blank
        // database is not registered, slot stays -1 and nothing is added.
        if (vierge >= 0 && gd_trouve_membre_liste_bdd(vierge, &v) >= 0)
            slot = v.no_bdd;
    } else
        slot = gd_recup_bdd_libre();
    if (slot < 0)
        return 0;
    if (flag_gdao == 1 && typ_bdd != 10 && typ_bdd != 13) {
        char acis[TAILLE_NOM_FIC] = "", nom[TAILLE_NOM_FIC];
        snprintf(nom, sizeof nom, "%s", fic);
        gen_nom_acis(nom, acis);
        if (gd_lit_fic_gdao(0, slot, typ_bdd, typ_fic, typ_vue, adrs, fic, acis) != 0) {
            // A slot the failed read opened goes back; the window shows the blank database.
            if (test_passerelle_bdd(slot))
                ferme_multi_bdd_annexe(slot);
            *ind_bdd = gd_bdd_presente(0, GD_NOM_BDD_VIERGE);
            return 0;
        }
    }
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    m.famille = static_cast<int16_t>(typ_bdd);
    m.type_fic = static_cast<int16_t>(typ_fic);
    string_alloc(&m.adrs, adrs, -1);
    string_alloc(&m.nom_bdd, fic, -1);
    m.no_bdd = static_cast<int16_t>(slot);
    m.flag_gdao = static_cast<uint8_t>(flag_gdao);
    m.type_vue = static_cast<int16_t>(typ_vue);
    // The strings are released here only if the append failed; after a success they are left to
    // the list.
    if (gd_append_membre_liste_bdd(&m) != 0) {
        string_desalloc(&m.adrs);
        string_desalloc(&m.nom_bdd);
    }
    *ind_bdd = m.ind_rep;
    return 0;
}

// Gives the highest zone number on the sheet, or 0 if there is none. It selects the sheet's
// database for the scan and then restores the active one.
int gd_recup_dern_zone(int* dern_zone)
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    *dern_zone = 0;
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || (l_type(e) != 27 && l_type(e) != GD_TYPE_FEN_GDAO))
            continue;
        // Reset for each element, so a number read earlier cannot be counted for one whose reading
        // sets nothing.
        int zone = 0;
        gd_lit_no_zone_gdao(e, &zone);
        if (zone > *dern_zone)
            *dern_zone = zone;
    }
    passerelle_bdd(avant);
    return 0;
}
