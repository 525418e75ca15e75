// The display driver's entry, its kit controls and the control values by which callers say where
// and how an image is shown.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include "gr_fen.h"

namespace lwdrv {

// Answers the kit's queries about the driver and holds the display state that the raster and line
// callbacks read. lw_point_entree_driver hands out routines and constants by function number, and
// the kit reaches the controls and callbacks through those routines. Callers fill the display
// state through lwk_set_control_values, then pick the output with lwk_bouton or lwk_fenetre. Code
// 0 has to come before code 1, because code 1 reads the pixel offsets of the display window
// already chosen.
int fen_affichage = 0, fen_reference = 0, coupe = 0, increment = 1, trait = 0, efface = 1, decalx = 0, decaly = 0,
    rapport_tracer = 1;
short affiche_flg = 1;
int lar_image_finale = 0, hau_image_finale = 0, escape = 1, wire = 0, bcking = 1, nettoyage = 0;
// -1 sends the output to the window fen_affichage; any other count sends it to that many entries
// of bout.
int nb_bout = -1, bout[2] = {-1, -1};
double xu_mn = 0, xu_mx = 0, yu_mn = 0, yu_mx = 0, lar_ut = 0, hau_ut = 0;
int xf_g = 0, yf_b = 0;

double lwgamma = 1.5, dither_amp = 2.0;
// These stay int32_t because lw_dd_control_variable keeps their addresses in one table of int32_t
// pointers.
int32_t convers = 0, base = 0, size = 256, r_mult = 65536, g_mult = 256, b_mult = 6;
void* colormap = nullptr;

bool ecran_8bits() { return nb_bit == 8; }

} // namespace lwdrv

using namespace lwdrv;

namespace {

void fonction(_data* d, LiFunction f)
{
    // The type tells the receiver which member of value to read, so the two are written together.
    d->type = LI_DATA_FUNCTION;
    d->value.f = f;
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

int entry_control_set(int32_t control, _data* data) { return lw_dd_control_variable(1, control, data); }
int entry_control_get(int32_t control, _data* data) { return lw_dd_control_variable(0, control, data); }

int entry_call_back(int32_t set, int32_t callback, LiFunction* out)
{
    // The callbacks cannot be replaced: a request to set one is refused before out is touched. A
    // number without a callback gives a null pointer with status 0.
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    *out = lw_dd_call_back(callback);
    return 0;
}

int entry_initialise(void) { return lw_dd_init_driver(); }
int entry_terminate(void) { return lw_dd_term_driver(); }

template <class F> LiFunction en_fonction(F f) { return reinterpret_cast<LiFunction>(f); }

// The user extents of the reference window.
void lit_extents_reference()
{
    xu_mn = get_xut_min(fen_reference);
    xu_mx = get_xut_max(fen_reference);
    yu_mn = get_yut_min(fen_reference);
    yu_mx = get_yut_max(fen_reference);
    // line4 maps 0 to 1 onto these extents: with xu_mn 10 and xu_mx 30, lar_ut is 20 and 0.5 gives
    // 0.5 * 20 + 10 = 20.
    lar_ut = xu_mx - xu_mn;
    hau_ut = yu_mx - yu_mn;
}

} // namespace

int lw_point_entree_driver(int32_t function, _data* data)
{
    switch (function) {
    case 1: fonction(data, en_fonction(entry_control_set)); break;
    case 2: fonction(data, en_fonction(entry_control_get)); break;
    case 3: entier(data, LI_DATA_INT, 8); break;
    case 4: entier(data, LI_DATA_INT2, 37); break;
    case 5: fonction(data, en_fonction(entry_initialise)); break;
    case 6: texte(data, "lidrvlwk"); break;
    case 9: fonction(data, en_fonction(entry_terminate)); break;
    case 11: texte(data, "Driver image ZorvanC"); break;
    case 12: fonction(data, en_fonction(entry_call_back)); break;
    case 13: entier(data, LI_DATA_INT2, 1); break;
    case 14: texte(data, ""); break;
    case 15: entier(data, LI_DATA_INT2, 260995); break;
    // An unknown function is no error: the type says that there is no value and the status stays
    // 0.
    default: data->type = LI_DATA_NONE; break;
    }
    return 0;
}

int lw_dd_init_driver(void) { return LiDriverCreate(lw_point_entree_driver) ? 0 : 2; }

int lw_dd_term_driver(void) { return 0; }

// Sets (ecrit 1) or reads a kit control of the driver; 18 for a control it does not have.
int lw_dd_control_variable(int ecrit, int32_t control, _data* data)
{
    struct Entier {
        int32_t control;
        int32_t* valeur;
    };
    const Entier entiers[] = {{0x1A0014, &base},   {0x1A0015, &size},   {0x1A0016, &r_mult},
                              {0x1A0017, &g_mult}, {0x1A0018, &b_mult}, {0x1A0008, &convers}};
    // The two doubles are taken out first, since the table holds only int32_t pointers; null lets
    // the search go on.
    double* reel = control == 0x1A0007 ? &lwgamma : control == 0x1A0019 ? &dither_amp : nullptr;
    if (reel) {
        if (ecrit)
            *reel = data->value.d;
        else
            data->type = LI_DATA_DOUBLE, data->value.d = *reel;
        return 0;
    }
    if (control == 0x1A0013) {
        if (ecrit)
            colormap = data->value.p;
        else
            data->type = LI_DATA_POINTER, data->value.p = colormap;
        return 0;
    }
    for (const Entier& e : entiers) {
        if (e.control != control)
            continue;
        // The comma keeps the type and the value under the same else, so writing a control leaves
        // data as it came.
        if (ecrit)
            *e.valeur = data->value.i;
        else
            data->type = control == 0x1A0008 ? LI_DATA_CONVERSION : LI_DATA_INT, data->value.i = *e.valeur;
        return 0;
    }
    return LI_STATUS_UNKNOWN_CONTROL;
}

int lwk_init_control_values(void)
{
    // The button list, the extents and the offsets xf_g and yf_b are not reset here and keep their
    // last values.
    fen_affichage = fen_reference = coupe = 0;
    increment = 1;
    trait = 0;
    affiche_flg = 1;
    efface = 1;
    decalx = decaly = 0;
    rapport_tracer = 1;
    lar_image_finale = hau_image_finale = 0;
    escape = 1;
    wire = 0;
    bcking = 1;
    nettoyage = 0;
    return 0;
}

int lwk_set_control_values(int code, int valeur)
{
    switch (code) {
    case 0:
        fen_affichage = valeur;
        coupe = 0;
        break;
    case 1:
        fen_reference = valeur;
        coupe = 1;
        lit_extents_reference();
        xf_g = get_xfen_g(fen_affichage);
        yf_b = get_yfen_b(fen_affichage);
        break;
    case 2: increment = valeur; break;
    case 3: trait = valeur; break;
    case 4: affiche_flg = short(valeur); break;
    case 5: efface = valeur; break;
    case 6: decalx = valeur; break;
    case 7: decaly = valeur; break;
    case 8: rapport_tracer = valeur; break;
    case 9: lar_image_finale = valeur; break;
    case 10: hau_image_finale = valeur; break;
    case 11: escape = valeur; break;
    case 12:
        // Reads the same extents as code 1 but ends the cut, and leaves xf_g and yf_b as they
        // were. With wire back at 0, sortie_base can again accept lines on the image-size state.
        fen_reference = valeur;
        coupe = 0;
        wire = 0;
        lit_extents_reference();
        break;
    // The value is ignored; in this switch only code 12 puts wire back to 0.
    case 13: wire = 1; break;
    case 14: bcking = valeur; break;
    case 15: nettoyage = valeur; break;
    default: break;
    }
    return 0;
}

int lwk_bouton(int nombre, int* fenetres)
{
    nb_bout = nombre;
    for (int i = 0; i < nombre && i < 2; i++)
        bout[i] = fenetres[i];
    return 0;
}

int lwk_fenetre(void)
{
    // 0 would not do here: it would mean an empty list of buttons, and nothing would be shown.
    nb_bout = -1;
    return 0;
}
