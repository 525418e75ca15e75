// The print file: header with banner and date, lines cut to the width, rules and page breaks,
// and its sending to a printer.
#include "fi_prn.h"

#include "ba_clc.h"
#include "ba_fic.h"
#include "ba_dev.h"
#include "ba_sys.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "x11_sys.h"

#include <cstdio>
#include <cstring>

namespace {

// Carries the header choice from ouvre_fichier_imp to ferme_fichier_imp, which then ends the file
// with a rule. Lines go through ecr_imp in between, and envoie_imp takes the file once it is
// closed.
int flag_entete = 0;
const char BANNIERE[] = "***  Z O R V A N . C  ***";
const char SAUT_PAGE[] = "\f";

int regle(char c)
{
    char t[LARGEUR_IMP + 1];
    memset(t, c, LARGEUR_IMP);
    t[LARGEUR_IMP] = 0;
    return ecr_imp(t);
}

}  // namespace

int ecr_imp(const char* ligne)
{
    char copie[LARGEUR_IMP + 1];
    // Cuts to LARGEUR_IMP characters; the extra byte holds the final zero.
    snprintf(copie, sizeof copie, "%s", ligne);
    return text_imp(copie);
}

int ecr_imp_trait(void) { return regle('-'); }
int ecr_imp_trait2(void) { return regle('='); }
int ecr_imp_lblanc(void) { return ecr_imp(""); }

int ecr_imp_entete(void)
{
    // Nonzero means success here, and the header stops at the first line that fails.
    if (!ecr_imp_trait2()) return 0;
    char date[256] = "";
    recup_temps_format(date, 0);
    char ligne[512];
    snprintf(ligne, sizeof ligne, "%s", BANNIERE);
    // The width asked for shrinks with the date: a 16-character date leaves 60 columns for the
    // banner.
    str_centre(ligne, 76 - int(strlen(date)));
    strncat(ligne, date, sizeof ligne - strlen(ligne) - 1);
    int r = ecr_imp(ligne);
    if (r) r = ecr_imp_trait2();
    if (r) r = ecr_imp_lblanc();
    return r;
}

int ecr_imp_ff(void) { return ecr_imp(SAUT_PAGE) ? ecr_imp_entete() : 0; }

int ouvre_fichier_imp(int entete, char* repertoire, char* nom)
{
    flag_entete = entete;
    if (nomfic_tmp(repertoire, nom, 1) != 0) return 10;
    set_umask_rw();
    const int r = text_open(repertoire, nom, 1);
    // Restored before the result is tested, so a failed opening does not leave the changed mask
    // behind.
    set_old_umask();
    if (r != 0) return 1;
    if (entete == 1) ecr_imp_entete();
    return 0;
}

int ferme_fichier_imp(void)
{
    if (flag_entete == 1) ecr_imp_trait();
    text_close();
    return 0;
}

int ajout_ff(char* repertoire, char* nom)
{
    const int r = text_open(repertoire, nom, 4);
    if (r == 0) {
        text_imp(SAUT_PAGE);
        text_close();
    }
    return r;
}

int print_fic(char* imprimante, char* repertoire, char* nom)
{
    tabchar chemin;
    string_init(&chemin);
    int r = 1;
    if (compose_adr_fic(repertoire, nom, &chemin) == 0 && chemin.str) {
        const char* arguments[] = {chemin.str, imprimante, nullptr};
        r = appel_system("zorprint", arguments) == 0 ? 0 : 1;
    }
    // Freed only after the command has run, since the argument list points into this string.
    string_desalloc(&chemin);
    return r;
}

int envoie_imp(int imprimante, char* repertoire, char* nom)
{
    char nom_imp[80] = "";
    double p1, p2, p3, p4;
    int i0 = 0, saut = 0;
    int r = recup_param_imp(imprimante, nom_imp, &p1, &p2, &p3, &p4, &i0, &saut);
    if (r == 0) {
        if (saut == 1) ajout_ff(repertoire, nom);
        if (print_fic(nom_imp, repertoire, nom) != 0) r = 250;
    }
    // Any failure, in the printer's parameters or in printing, drops the file; after a success it
    // is left in place.
    if (r != 0) suppfic_zor(repertoire, nom);
    return r;
}
