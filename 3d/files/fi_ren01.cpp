// Renaming of old part and exchange files: each disc name of the former version becomes the
// name of its catalogue entry, and every renaming is logged.
#include "fi_ren.h"
#include "fi_int.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_zom.h"
#include "ba_sys.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "fi_cat.h"
#include "fi_sel.h"
#include "io_fer.h"
#include "io_fic.h"
#include "x11_edi.h"

namespace {

void ligne_message(FILE* f, int numero)
{
    char texte[256] = "";
    litmess(numero, 0, texte);
    ftext_ecr(f, texte);
}

void ligne_fleche(FILE* f, const char* avant, const char* apres)
{
    char ligne[2200];
    snprintf(ligne, sizeof ligne, "%s --> %s", avant, apres);
    ftext_ecr(f, ligne);
}



}  // namespace

int elimine_caracteres_spec(char* nom_log)
{
    for (char* c = nom_log; *c; ++c)
        if (strchr(":/\\.*?><|", *c))
            *c = '_';
    return 0;
}

int presence_catalogue(char* adrs)
{
    char nom[16] = "ELEM.CAT";
    const int r = ouvre_dir(adrs, nom);
    if (r == 0) {
        ferme_dir();
        return 0;
    }
    dispe(r == -1 ? 506 : r == -2 ? 169 : 507, 0, 0);
    return r;
}

// A file is never renamed over another: an existing name is left alone and logged.
int renomme_fic(char* adrs, char* fic, char* pattern_g, int typefic, FILE* fbilan, int* nbfic)
{
    if (!select_file_jocker(fic, pattern_g))
        return 0;
    char ancien[512];
    fi_chemin(adrs, fic, ancien);
    char disque[256], nom_log[256] = "";
    snprintf(disque, sizeof disque, "%s", fic);
    int itype = 0;
    char message[256] = "";
    if (recupnom(adrs, disque, nom_log, &itype) != 0) {
        litmess(1276, 0, message);
        ligne_fleche(fbilan, ancien, message);
        return 0;
    }
    if (itype != typefic)
        return 0;
    elimine_caracteres_spec(nom_log);
    char ext[8];
    snprintf(ext, sizeof ext, "%s", typefic == 302 ? "ASG" : "PCE");
    verifie_extension(ext, nom_log);
    char nouveau[512];
    fi_chemin(adrs, nom_log, nouveau);
    if (renameat2(AT_FDCWD, ancien, AT_FDCWD, nouveau, RENAME_NOREPLACE) != 0) {
        litmess(1277, 0, message);
        char suite[800];
        snprintf(suite, sizeof suite, "%s %s", nouveau, message);
        ligne_fleche(fbilan, ancien, suite);
        return 0;
    }
    ++*nbfic;
    ligne_fleche(fbilan, ancien, nouveau);
    return 0;
}

int renomme_zorvanc(char* adrs, int typefic, FILE* fbilan, int* nbfic)
{
    char motif[64];
    convert_pattern4grep(typefic == 302 ? "!AS_*.*" : "!EL_*.*", motif);
    char tous[4] = "*";
    creer_liste_fic(adrs, tous);
    for (int fin = get_1er_fils(); fin == 0; fin = get_frere()) {
        char fic[256];
        get_nom_dir(fic);
        renomme_fic(adrs, fic, motif, typefic, fbilan, nbfic);
    }
    desaloue_liste();
    return 0;
}

int traitement(char* adrs, int typefic, FILE* fbilan)
{
    ligne_message(fbilan, typefic == 302 ? 1275 : 1274);
    int nb = 0;
    renomme_zorvanc(adrs, typefic, fbilan, &nb);
    if (nb == 0)
        ligne_message(fbilan, 1278);
    return 0;
}

int renomme_fichier_zorvancv3(int nofo, int)
{
    char nom[256];
    if (nomfic_tmp(sstate[48], nom, 0) != 0)
        return 0;
    FILE* f = fi_ouvre_existant(sstate[48], nom);
    if (!f)
        return 0;
    const int item = nofo == 1050 ? 2 : nofo == 1051 ? 7 : 0;
    if (item) {
        ftext_ecr(f, "");
        char ligne[128];
        snprintf(ligne, sizeof ligne, "*** %s ***", sstate[item]);
        ftext_ecr(f, ligne);
        char adrs[LONG_SSTATE];
        snprintf(adrs, sizeof adrs, "%s", sstate[item]);
        if (presence_catalogue(adrs) == 0)
            traitement(adrs, nofo == 1050 ? 301 : 302, f);
    }
    ftext_close(f);
    if (grx_debut_editeur() == 1) {
        grx_editeur();
        grx_file_editeur(sstate[48], nom);
    }
    return 0;
}
