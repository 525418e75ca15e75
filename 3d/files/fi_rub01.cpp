// Tape catalogue: registering, updating, listing and naming the numerical-control programs of a
// directory through its "PROGQK.CAT".
#include "fi_rub.h"

#include <cstdio>
#include <cstring>

#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_sys.h"
#include "ba_str.h"
#include "fi_cat.h"
#include "fi_int.h"
#include "fi_voc.h"
#include "x11_ini.h"

namespace {

int no_dir_ruban = 1;

const int TYPE_RUBAN = 304;

void utilisateur(char* sortie)
{
    char chemin[TAILLE_NOM_FIC] = "";
    init_path(chemin);
    size_t n = strlen(chemin);
    if (n)
        chemin[n - 1] = '\0';
    const char* dernier = strrchr(chemin, '/');
    snprintf(sortie, 40, "%.39s", dernier ? dernier + 1 : chemin);
}

}  // namespace

int maj_dir_ruban(char* nom_disc, int nb, int nb_cycle, int nb_traj)
{
    char unite[TAILLE_NOM_FIC], rep[TAILLE_NOM_FIC], fic[TAILLE_NOM_FIC], dir[TAILLE_NOM_FIC];
    if (decomp_fic("", "", nom_disc, unite, rep, fic) != 0)
        return -1;
    compose_nom(unite, rep, "", dir);
    str_trim(dir, dir);
    char cat[80];
    recup_nom_cat(TYPE_RUBAN, cat);
    if (strlen(dir) >= sizeof adr_dir)
        return -1;
    strcpy(adr_dir, dir);
    strcpy(nom_dir, cat);
    double taille = 0;
    if (get_systaille_fic(adr_dir, fic, &taille) != 0)
        taille = 0;
    char vide1[1] = "", vide2[1] = "";
    return maj_catalogue_new(fic, 1111, taille, nb, nb_cycle, nb_traj, 0, vide1, vide2, 0);
}

int maj_cat_ruban(char* rep, char* nom_log, int flag_crea_maj, int tmac, char* prod,
                  char* nom_phys_complet)
{
    char cat[80];
    recup_nom_cat(TYPE_RUBAN, cat);
    if (flag_crea_maj == 1) {
        int r = maj_dir_ruban(nom_phys_complet, 0, 0, 0);
        if (r != 0)
            supdir(TYPE_RUBAN, nom_log);
        return r;
    }
    int r = ouvre_dir(rep, cat);
    ferme_dir();
    if (r != 0)
        return r;
    raz_registre();
    put_registre_long(1, tmac == 1 ? 1 : tmac == 2 ? 4 : 2);
    char prov[TAILLE_NOM_FIC];
    get_version_catal(prod, prov);
    put_registre_ch40(2, prov);
    char user[40];
    utilisateur(user);
    put_registre_ch40(3, user);
    char date[40], disc[CAT_TAILLE_NOM_DISC] = "";
    r = stockdir_new(nom_log, TYPE_RUBAN, 0, date, 1, 0, disc);
    if (r != 0) {
        supdir(TYPE_RUBAN, nom_log);
        return r;
    }
    const size_t n = strlen(rep);
    snprintf(nom_phys_complet, TAILLE_NOM_FIC, "%s%s%s", rep,
             n && rep[n - 1] != '/' ? "/" : "", disc);
    return 0;
}

int ouv_cat_ruban(char* repert)
{
    char cat[80];
    recup_nom_cat(TYPE_RUBAN, cat);
    no_dir_ruban = 1;
    return ouvre_dir2(repert, cat);
}

int lit_cat_ruban(char* nom_log)
{
    char nom[40];
    int type = 0, r;
    do {
        r = getdir2(no_dir_ruban, nom, &type);
        ++no_dir_ruban;
    } while (r == 0 && type == 0);
    if (r != 0)
        return -1;
    strcpy(nom_log, nom);
    return 0;
}

int ferm_cat_ruban(void)
{
    ferme_dir();
    return 0;
}

int conv_cat_ruban(char*, char* nom_log, char* nom_phy)
{
    int jtype = 0;
    return recupdir(TYPE_RUBAN, nom_log, nom_phy, &jtype);
}
