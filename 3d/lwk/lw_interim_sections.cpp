// Interim section and facade commands until they are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_coupe(int, int) { return interim_commande("lwk_coupe"); }
int lwk_facade(int, int) { return interim_commande("lwk_facade"); }
int lwk_saisie_facade(int, int) { return interim_commande("lwk_saisie_facade"); }
int lwk_coupe_surfaces(int, int) { return interim_commande("lwk_coupe_surfaces"); }

// Nothing rendered nor recorded; each answers the test's script with the image width.
int lwk_rendu_facade(double*, int lar, int hau) { return appel_interim_etat("lwk_rendu_facade", lar, hau, 0); }
int lwk_rendu_coupe(int fen, int lar, int, double, double, double, double, double*, double*, double*, double, double,
                    double*, double*)
{
    return appel_interim_etat("lwk_rendu_coupe", fen, lar, 0);
}
