// Part files and projects: the part-file commands and the operation that carries them out,
// with the solids file, the icon and the companion settings files of a part; the project
// commands that write, read or move a part with its companions into another directory.
#include "fi_pce.h"

#include <cstdio>
#include <cstring>

#include "agc_dia.h"
#include "ba_cfg.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_fic.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_svc.h"
#include "bd_max.h"
#include "bd_tra.h"
#include "fi_ent.h"
#include "fi_gin.h"
#include "fi_imp.h"
#include "zvlwk.h"
#include "fi_sel.h"
#include "io_dev.h"
#include "io_fer.h"
#include "x11_sys.h"

namespace {

// Companion files of a part: extension and the state string of their directory.
const struct {
    const char* extension;
    int repertoire;
} compagnons[] = {
    {"INI", 3}, {"MAT", 49}, {"LAY", 51}, {"COL", 52}, {"EQU", 93}, {"TTU", 50}, {"CPO", 50}, {"CAM", 50},
};

// Directories a project moves to the chosen directory (string state items).
const int repertoires_projet[] = {2, 3, 49, 51, 52, 93, 50};

void change_extension(const char* nom, const char* extension, char* sortie)
{
    char base[TAILLE_NOM_FIC];
    snprintf(base, sizeof base, "%s", nom);
    if (char* point = strrchr(base, '.'))
        *point = '\0';
    snprintf(sortie, TAILLE_NOM_FIC, "%.*s.%s", TAILLE_NOM_FIC - 8, base, extension);
}

// The error of a file operation that did not give 1: its result, or -1 for a result of 0, so
// that a failure is never taken for success.
int erreur_de(int r) { return r != 0 ? r : -1; }

int mode_choix(int cas)
{
    switch (cas) {
    case 2: case 5: case 6: return 1;
    case 3: return 2;
    default: return 0;
    }
}

bool choix_montre(int cas, const char* nom)
{
    return cas == 2 ? !nom[0] : cas != 6;
}

// A save under the name an import gave the piece replaces a file the piece never came from only
// when the user says so.
bool remplacement_accepte(char* adrs, char* nom)
{
    if (!nom_donne_par_import(nom) || test_fic_zor(adrs, nom, 2) != 0)
        return true;
    int rep = 0;
    return ecraser_fichier(&rep) == 0 && rep == 1;
}

// Writes the part and its solids; true when written.
bool ecrit_piece(char* adrs, char* nom)
{
    char solides[TAILLE_NOM_FIC];
    gen_nom_acis(nom, solides);
    return ecrit_bdd_elt(adrs, nom, solides, nom) == 1;
}

// The renderer files' stem: the texture-list file's name without its extension.
void souche(char* sortie)
{
    snprintf(sortie, LONG_SSTATE, "%s", sstate[96]);
    if (char* point = strrchr(sortie, '.'))
        *point = '\0';
}

struct Projet {
    char ancien50[LONG_SSTATE];
    void deplace()
    {
        snprintf(ancien50, sizeof ancien50, "%s", sstate[50]);
        char projet[LONG_SSTATE];
        memcpy(projet, sstate[100], LONG_SSTATE);
        for (int k : repertoires_projet)
            memcpy(sstate[k], projet, LONG_SSTATE);
    }
    bool renderer_a_suivre() const { return sstate[96][0] && strcmp(ancien50, sstate[100]) != 0; }
};

// Chooses the project's part file into nom; true when one was chosen.
bool choisit_projet(int mode, char* nom)
{
    char ext[] = "PCE";
    int err = 0;
    return select_un_fic(mode, sstate[21], sstate[100], ext, nom, &err) == 1;
}

// Reads part file nom of directory rep in place of the current piece, which is kept aside until
// the file is read: after the database is cleared, prepare sets the state the read needs; a file
// that cannot be read (the reader has said why) puts the piece back with its name, directory,
// changed mark and undo record. 1 when read, 0 when not, -1 when the piece could not be kept
// aside (said, and nothing changed).
template <class F>
int lit_a_la_place(char* rep, char* nom, F prepare)
{
    PIECE_GARDEE garde;
    if (!garde_piece(&garde)) {
        agt_erreur(613);
        return -1;
    }
    suppression_bdd();
    prepare();
    char solides[TAILLE_NOM_FIC], lu[TAILLE_NOM_FIC] = "";
    gen_nom_acis(nom, solides);
    const int r = lire_bdd_elt(rep, nom, solides, lu);
    if (r != 1)
        remet_piece(&garde);
    else
        oublie_nom_importe();
    oublie_piece_gardee(&garde);
    return r == 1 ? 1 : 0;
}

// The part written into the project directory, with its icon.
void ecrit_projet()
{
    if (ecrit_piece(sstate[2], sstate[10])) {
        int ierr = 0;
        stocke_image_fichier(0, sstate[2], sstate[10], &ierr);
        bstate[BS_PIECE_MODIFIEE] = 0;
    } else {
        agt_erreur(108);
    }
}

}  // namespace

int gen_nom_acis(char* nom_zor, char* nom_acis)
{
    if (strcmp(nom_zor, "SAUV_TMP") == 0) {
        strcpy(nom_acis, "SACI_TMP");
        return 0;
    }
    char nom[TAILLE_NOM_FIC];
    snprintf(nom, sizeof nom, "%s", nom_zor);
    change_extension(nom, "SAT", nom_acis);
    return 0;
}

int suppfic_associes(char* nom_def)
{
    for (const auto& c : compagnons) {
        char nom[TAILLE_NOM_FIC];
        change_extension(nom_def, c.extension, nom);
        suppfic_zor(sstate[c.repertoire], nom);
    }
    return 0;
}

// The piece that an open replaces is kept aside until the file is read: a file that cannot be
// read leaves the piece, its name and directory, its changed mark and its undo record as they
// were before the command. The icon made after a save does not decide whether the save was done.
int gere_piece(int cas, char* adrs, char* ext, char* nom_def, int* err, int* inter)
{
    *err = 0;
    *inter = 0;
    char adrs_avant[LONG_SSTATE], nom_avant[LONG_SSTATE];
    snprintf(adrs_avant, sizeof adrs_avant, "%s", adrs);
    snprintf(nom_avant, sizeof nom_avant, "%s", nom_def);
    const bool changes = utilite_sauvegarde() != 0;
    if (cas == 0 && changes) {
        const int a = monit_fin_fichier_en_cours();
        *inter = a == ANNULE ? 0 : a;
        if (a != 0)
            return 0;
        nom_def[0] = '\0';
    }
    if (cas == 1) {
        if (changes && monit_fin_fichier_en_cours() == ANNULE)
            return 0;
        suppression_bdd_reinit_trace();
        oublie_nom_importe();
        return 0;
    }
    const int mode = mode_choix(cas);
    if (test_dir_zor(adrs, mode == 0 ? 2 : 1) != 0)
        dispe(81, 0, 0);
    int resultat = 1;
    if (choix_montre(cas, nom_def)) {
        resultat = select_un_fic(mode, sstate[21], adrs, ext, nom_def, err);
        if (resultat != 1)
            return *err != 0 ? 0 : resultat;
    }
    char solides[TAILLE_NOM_FIC];
    gen_nom_acis(nom_def, solides);
    switch (cas) {
    case 0: {
        char rep[LONG_SSTATE], nom[TAILLE_NOM_FIC], ini[LONG_SSTATE];
        snprintf(rep, sizeof rep, "%s", adrs);
        snprintf(nom, sizeof nom, "%s", nom_def);
        snprintf(ini, sizeof ini, "%s", sstate[3]);
        const int r = lit_a_la_place(adrs, nom_def, [&] {
            snprintf(sstate[3], LONG_SSTATE, "%s", ini);
            strcpy(adrs, rep);
            strcpy(nom_def, nom);
        });
        if (r != 1) {
            strcpy(adrs, adrs_avant);
            strcpy(nom_def, nom_avant);
            affecte_nom_fenetre(0);
            *err = r < 0 ? -1 : erreur_de(r);
            // The piece put back is drawn again in its windows.
            if (r == 0) redessine_toutes_fenetres();
        }
        break;
    }
    case 2:
    case 5: {
        if (cas == 2 && !remplacement_accepte(adrs, nom_def))
            return 0;
        const int r = ecrit_bdd_elt(adrs, nom_def, solides, nom_def);
        if (r == 1) {
            oublie_nom_importe();
            int ierr = 0;
            stocke_image_fichier(0, adrs, nom_def, &ierr);
            bstate[BS_PIECE_MODIFIEE] = 0;
        } else {
            agt_erreur(108);
            *err = erreur_de(r);
        }
        break;
    }
    case 6: {
        set_umask_rw();
        const int r = ecrit_bdd_elt(adrs, nom_def, solides, nom_def);
        set_old_umask();
        if (r != 1) {
            agt_erreur(108);
            *err = erreur_de(r);
        }
        break;
    }
    case 3: {
        char icone[TAILLE_NOM_FIC];
        gen_nom_icone(nom_def, icone);
        suppfic_zor(adrs, nom_def);
        suppfic_zor(adrs, solides);
        suppfic_zor(adrs, icone);
        suppfic_associes(nom_def);
        nom_def[0] = '\0';
        break;
    }
    default: break;
    }
    return *err != 0 ? 0 : resultat;
}

int monit_fichier_piece(int nofo, int)
{
    if (bstate[BS_MODE_FEUILLE]) {
        static const int fiche[][2] = {
            {1030, 25054}, {1031, 25053}, {1032, 25055}, {1033, 25056}, {1034, 25057},
        };
        for (const auto& f : fiche)
            if (f[0] == nofo)
                return exec_fonction(f[1], 0);
        return 0;
    }
    static const int cas_de[][2] = {{1030, 0}, {1031, 2}, {1032, 1}, {1033, 5}, {1034, 3}};
    int cas = -1;
    for (const auto& c : cas_de)
        if (c[0] == nofo)
            cas = c[1];
    if (cas < 0)
        return 0;
    agt_allumefctm(nofo, 2);
    const int base = indice_passerelle_bdd();
    char* nom = base == 1 ? sstate[60] : base == 2 ? sstate[65] : base == 3 ? sstate[87] : sstate[10];
    char ext[] = "PCE";
    if (nom[0])
        verifie_extension(ext, nom);
    int err = 0, inter = 0;
    if (gere_piece(cas, sstate[2], ext, nom, &err, &inter) == 1) {
        istate[IS_NOEL_DMOINS] = istate[IS_DMOINS_ANNEXE] = 0;
        istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
        agc_annule_dmoins();
        redessine_toutes_fenetres();
        retrace_fenetres_flottantes();
    }
    agt_allumefctm(nofo, 15);
    return inter;
}

int export_projet(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    transfert_state_vers_tampon_state_gfx();
    if (choisit_projet(1, sstate[10])) {
        Projet p;
        p.deplace();
        ecrit_projet();
        if (p.renderer_a_suivre()) {
            char stem[LONG_SSTATE], defaut[] = "DEFAULT";
            souche(stem);
            remp_fics(sstate[100], stem, sstate[1], defaut);
            lwk_trans_image_mappee(p.ancien50, sstate[96], sstate[100]);
        }
    }
    transfert_tampon_state_gfx_vers_state();
    agt_allumefctm(nofo, 15);
    return 0;
}

int import_projet(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    transfert_state_vers_tampon_state_gfx();
    // The piece stays until a file is chosen and read: a cancelled choice or a file that cannot
    // be read leaves it, its name and its directories as they were.
    char nom[LONG_SSTATE];
    snprintf(nom, sizeof nom, "%s", sstate[10]);
    const bool suite = (!utilite_sauvegarde() || monit_fin_fichier_en_cours() == 0) && choisit_projet(0, nom);
    if (suite) {
        Projet p;
        const int r = lit_a_la_place(sstate[2], sstate[10], [&] {
            p.deplace();
            snprintf(sstate[10], LONG_SSTATE, "%s", nom);
        });
        if (r == 1 && p.renderer_a_suivre()) {
            char stem[LONG_SSTATE], defaut[] = "DEFAULT";
            souche(stem);
            remp_fics(sstate[1], defaut, sstate[50], stem);
            lwk_recup_image_mappee(sstate[50], p.ancien50);
        }
        redessine_toutes_fenetres();
    }
    transfert_tampon_state_gfx_vers_state();
    agt_allumefctm(nofo, 15);
    return 0;
}

int transfert_projet(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    transfert_state_vers_tampon_state_gfx();
    if (choisit_projet(1, sstate[10])) {
        Projet p;
        p.deplace();
        ecrit_projet();
        ecriture_init_stocke();
        if (p.renderer_a_suivre()) {
            char stem[LONG_SSTATE];
            souche(stem);
            remp_fics(sstate[100], stem, p.ancien50, stem);
        }
    }
    transfert_tampon_state_gfx_vers_state();
    agt_allumefctm(nofo, 15);
    return 0;
}
