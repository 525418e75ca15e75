// Standard data-file commands: the chooser, then the reader or writer of the file's kind.
#include "ba_std.h"

#include <cstring>

#include "ba_cfg.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "io_dev.h"
#include "io_ini.h"
#include "x11_pal.h"
#include "zvob.h"

namespace {

// Chooser modes: 1 write, 0 read, 2 the chooser's third mode; -1 for a mode no caller passes.
int mode_choix(int mode, bool architecture)
{
    switch (mode) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    // Only symbols and door frames have mode 3, which chooses as a read does; elsewhere it is
    // refused like an unknown mode.
    case 3: return architecture ? 0 : -1;
    default: return -1;
    }
}

// 1 when a file was chosen for mode 0 or 1 (its directory and name are then in the items).
bool choisit(int mode, int repertoire, char* nom, const char* extension, bool architecture = false)
{
    const int m = mode_choix(mode, architecture);
    if (m < 0)
        return false;
    int erreur = 0;
    char ext[8];
    // strncpy writes no terminator when the source fills the count, hence the explicit zero; an
    // extension is cut at 7 characters.
    std::strncpy(ext, extension, sizeof ext - 1);
    ext[sizeof ext - 1] = 0;
    if (select_un_fic(m, sstate[21], sstate[repertoire], ext, nom, &erreur) != 1)
        return false;
    // Mode 2 ends with the chooser itself: false makes the caller return before its read or write
    // branch.
    return m != 2;
}

// Symbols (item 64, a symbol file) and door frames (item 63).
int fichier_architecture(int mode, bool symbole)
{
    const int repertoire = symbole ? 61 : 62;
    const int courant = symbole ? 64 : 63;
    // The name goes to a local buffer, so the current item changes only once the file has been
    // read or has passed the test of mode 3.
    char nom[LONG_SSTATE] = "";
    if (!choisit(mode, repertoire, nom, symbole ? "SYM" : "HUI", true))
        return 0;
    const char* rep = sstate[repertoire];
    if (mode == 0) {
        if (ecriture_obstacle_huisserie_symbole_nom_affecte(rep, nom) == 0)
            retour_fenetre_bddbase();
    } else if (mode == 1) {
        const int r = symbole ? lecture_obstacle_symbole_nom_affecte(rep, nom)
                              : lecture_obstacle_huisserie_nom_affecte(rep, nom);
        if (r == 0) {
            traitement_params_lecture_huisserie_symbole();
            // A read empties the current item, whereas mode 3 sets it to the chosen name.
            sstate[courant][0] = 0;
        }
    } else if (mode == 3) {
        if (test_existence_obstacle_huisserie_symbole_nom_affecte(rep, nom) == 0) {
            double a, b, c;
            symbole ? decodage_caracs_symbole_bloc(&a, &b, &c) : decodage_caracs_huisserie_ouverture(&a, &b, &c);
            // The whole item is copied, and its last byte is forced to zero so that it ends even
            // if the name filled the buffer.
            std::memcpy(sstate[courant], nom, LONG_SSTATE);
            sstate[courant][LONG_SSTATE - 1] = 0;
        }
        // Placed outside the test, so it runs whether or not the file was accepted.
        passerelle_bdd(0);
    }
    return 0;
}

}  // namespace

int fichier_init(int mode)
{
    if (!choisit(mode, 3, sstate[95], "INI"))
        return 0;
    // Past choisit only modes 0 and 1 remain: 2 gives false and 3 is refused without the
    // architecture flag. The else branch is therefore the read, and the commands below rely on the
    // same.
    if (mode == 0) {
        ecriture_init_stocke();
    } else {
        lecture_init_nom(sstate[3], sstate[95]);
        // Runs after the read, to work on the new values, and before the redraw.
        cree_plan_fen();
        redessine_toutes_fenetres();
    }
    return 0;
}

int fichier_materiaux(int mode)
{
    if (!choisit(mode, 49, sstate[75], "MAT"))
        return 0;
    if (mode == 0) {
        ecrit_materiau_nom(sstate[49], sstate[75]);
    } else {
        // The table in memory is released before the new file is loaded; when no file is chosen it
        // stays untouched.
        desalloue_materiau();
        alloue_materiau_nom(sstate[49], sstate[75]);
        reaffiche_panels_complets_occupations();
    }
    return 0;
}

int fichier_couches(int mode)
{
    if (!choisit(mode, 51, sstate[76], "LAY"))
        return 0;
    if (mode == 0) {
        ecrit_couches_nom(sstate[51], sstate[76]);
    } else {
        lit_couches_nom(sstate[51], sstate[76]);
        reaffiche_panels_complets_occupations();
    }
    return 0;
}

int fichier_equivalences(int mode)
{
    if (!choisit(mode, 93, sstate[94], "EQU"))
        return 0;
    if (mode == 0) {
        ecrit_equivalences_plotter(sstate[93], sstate[94]);
    } else {
        lit_equivalences_plotter(sstate[93], sstate[94]);
        reaffiche_panels_complets_occupations();
    }
    return 0;
}

int fichier_couleurs(int mode)
{
    if (!choisit(mode, 52, sstate[77], "COL"))
        return 0;
    if (mode == 0) {
        ecrit_palette_nom(sstate[52], sstate[77]);
    } else {
        // The new colours reach the drawing first, then the reserved ones.
        lit_palette_nom(sstate[52], sstate[77]);
        grx_maj_palette_trace();
        grx_maj_palette_reserve();
    }
    return 0;
}

int fichier_config(int mode)
{
    if (!choisit(mode, 112, sstate[113], "CFG"))
        return 0;
    if (mode == 0)
        ecrit_fichier_config_nom(sstate[112], sstate[113]);
    else
        lit_fichier_config_nom(sstate[112], sstate[113], 1);
    return 0;
}

// Both accept mode 3 besides the modes of the other commands, and differ by the flag that selects
// items 61 and 64 or 62 and 63.
int fichier_obstacle(int mode) { return fichier_architecture(mode, true); }
int fichier_huisserie(int mode) { return fichier_architecture(mode, false); }
