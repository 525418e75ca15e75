// Interim image driver and image-file commands until the display driver is written; listed in
// doc/interim.md. The driver's entry answers the kit's function table; its parts do nothing.
#include "ba_interim.h"
#include "lw_cmd.h"

namespace {

int rien(void) { return 0; }

void fonction(_data* d, int (*f)(void))
{
    d->type = LI_DATA_FUNCTION;
    d->value.f = reinterpret_cast<LiFunction>(f);
}

void entier(_data* d, int32_t type, int32_t v)
{
    d->type = type;
    d->value.i = v;
}

void texte(_data* d, const char* s)
{
    d->type = LI_DATA_STRING;
    d->value.s = s;
}

} // namespace

int lw_point_entree_driver(int32_t function, _data* data)
{
    switch (function) {
    case 1: case 2: case 5: case 9: case 12: fonction(data, rien); break;
    case 3: entier(data, LI_DATA_INT, 8); break;
    case 4: entier(data, LI_DATA_INT2, 37); break;
    case 6: texte(data, "lidrvlwk"); break;
    case 11: texte(data, "Driver image ZorvanC"); break;
    case 13: entier(data, LI_DATA_INT2, 1); break;
    case 14: texte(data, ""); break;
    case 15: entier(data, LI_DATA_INT2, 260995); break;
    default: data->type = LI_DATA_NONE; break;
    }
    return 0;
}

int lwk_affiche_fichier(int, int) { return interim_commande("lwk_affiche_fichier"); }
int lwk_calcul_fichier(int, int) { return interim_commande("lwk_calcul_fichier"); }
int lwk_set_control_values(int, int) { return 0; }
