// Interrupt keys polled by long commands, simple waits for a key, a click or a point, and the
// picker coordinates shown in the information band.
#include "gr_uti.h"

#include "gx_int.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "io_fme.h"
#include "x11_evt.h"
#include "x11_sys.h"

#include <cmath>
#include <cstring>

namespace {

// Key codes of the window layer (characters, or X keysyms for special keys) and their break codes.
struct CodeArret {
    int touche, code;
};
const CodeArret CODES_ARRET[] = {
    {27, 1},      {13, 2},      {' ', 3},     {'-', 4},     {'+', 5},     {6, 6},       {0xFF52, 7},
    {0xFF54, 8},  {0xFF53, 9},  {0xFF51, 10}, {0xFF50, 11}, {0xFF57, 12}, {0xFF56, 13}, {0xFF55, 14},
    {0xFFFF, 15}, {0xFF63, 16}, {'*', 17},    {'/', 18},    {8, 19},      {'.', '.'},
};

// The angle of (x, y) in degrees, 0 to 360.
double degres(double x, double y) { return angle(x, y) * 180.0 / M_PI; }

void montre_valeurs(void)
{
    // A unit setting the formatter refuses leaves the text empty.
    char t[3][256] = {"", "", ""};
    for (int i = 0; i < 3; ++i)
        clc_convert_to_string(rstate[RS_COORD_AFFICHEE_1 + i], t[i], 1, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    change_affichage_xyz(t[0], t[1], t[2]);
}

}  // namespace

int retour_brk(int touche)
{
    if (touche >= '0' && touche <= '9')
        return touche;
    if (touche >= 0xFFBE && touche <= 0xFFC5)
        return 61 + (touche - 0xFFBE);
    for (const CodeArret& c : CODES_ARRET)
        if (c.touche == touche)
            return c.code;
    return 0;
}

// Both polls also let the progress text catch up (the alarm only raises a flag), after looking
// at the queue: the refresh flushes the window events and would swallow a waiting key.
int brkkbd(void)
{
    _GRX_EVENEMENT ev;
    if (grx_cherche_evenement(3, &ev, 0) != 1 || ev.type_evenement != GRX_EVT_TOUCHE) {
        rafraichit_progression();
        return 0;
    }
    return retour_brk(ev.carac_appui.carac);
}

int brkmou(void)
{
    _GRX_EVENEMENT ev;
    if (grx_cherche_evenement(2, &ev, 0) == 0) {
        rafraichit_progression();
        return 0;
    }
    if (ev.type_evenement == GRX_EVT_APPUI)
        return -ev.bouton_appui.bouton;
    if (ev.type_evenement == GRX_EVT_TOUCHE)
        return retour_brk(ev.carac_appui.carac);
    return 0;
}

int xwait(void)
{
    for (;;) {
        _GRX_EVENEMENT ev;
        if (grx_digitaliseur(&ev, 1) == 0)
            continue;
        switch (ev.type_evenement) {
        case GRX_EVT_TOUCHE: return ev.carac_appui.carac;
        case GRX_EVT_APPUI: return -ev.bouton_appui.bouton;
        case GRX_EVT_DESTRUCTION: return ev.destruction.nofen;
        default: break;
        }
    }
}

int ent2dcar(double* x, double* y, char* texte, int* genre)
{
    char saisie[256] = "";
    size_t lg = 0;
    for (;;) {
        _GRX_EVENEMENT ev;
        if (grx_digitaliseur(&ev, 1) == 0)
            continue;
        int fen = get_nofen_zor(ev.souris_bouge.nofen);
        switch (ev.type_evenement) {
        case GRX_EVT_TOUCHE:
            if (ev.carac_appui.carac == 13) {
                strcpy(texte, saisie);
                *genre = 1;
                return fen;
            }
            if (lg < sizeof saisie - 1 && ev.carac_appui.carac > 0 && ev.carac_appui.carac < 256) {
                saisie[lg++] = static_cast<char>(ev.carac_appui.carac);
                saisie[lg] = 0;
            }
            *genre = 3;
            break;
        case GRX_EVT_APPUI:
            if (ev.bouton_appui.bouton != 1) {
                *genre = 2;
                break;
            }
            {
                // Converted in the window pressed, the current window left as it was.
                int courant = get_fenetre();
                if (fen > 0)
                    select_fenetre_gfx(fen);
                systouser(ev.bouton_appui.x, ev.bouton_appui.y, x, y);
                if (fen > 0)
                    select_fenetre_gfx(courant);
            }
            *genre = 0;
            return fen;
        case GRX_EVT_EXPOSE:
        case GRX_EVT_TAILLE:
            if (fen > 0) {
                put_xfen_g(fen, 0);
                put_yfen_b(fen, 0);
                put_xfen_d(fen, ev.affichage.largeur);
                put_yfen_h(fen, ev.affichage.hauteur);
            }
            *genre = ev.type_evenement;
            return fen;
        default: break;
        }
    }
}

int affichage(int genre, int mode, double x, double y)
{
    if (!bstate[BS_AFFICHAGE_COORDONNEES])
        return 0;
    switch (mode) {
    case 1:
    case 2:
        if (bstate[BS_DECALAGE_ORIGINE_GRILLE]) {
            x -= rstate[RS_ORIGINE_GRILLE_X];
            y -= rstate[RS_ORIGINE_GRILLE_Y];
        }
        if (genre < 100) {
            rstate[RS_COORD_AFFICHEE_1] = x;
            rstate[RS_COORD_AFFICHEE_2] = y;
        } else {
            double r = std::sqrt(x * x + y * y);
            rstate[RS_COORD_AFFICHEE_1] = r;
            rstate[RS_COORD_AFFICHEE_2] = r > tolC ? degres(x, y) : 0.0;
        }
        rstate[RS_COORD_AFFICHEE_3] = rstate[RS_ALTITUDE];
        break;
    case 3:
        rstate[RS_COORD_AFFICHEE_1] = x * x + y * y > tolC * tolC ? degres(x, y) : 0.0;
        rstate[RS_COORD_AFFICHEE_2] = 0.0;
        break;
    case 4:
    case 5:
    case 6:
        rstate[RS_COORD_AFFICHEE_1] = x;
        rstate[RS_COORD_AFFICHEE_2] = rstate[RS_COORD_AFFICHEE_3] = 0.0;
        break;
    default: return 0;
    }
    montre_valeurs();
    return 0;
}

int affiche_mire_manip(char* t1, char* t2, char* t3, char* t4, char* t5)
{
    int memo = bstate[BS_AFFICHAGE_COORDONNEES];
    bstate[BS_AFFICHAGE_COORDONNEES] = 0;
    char* t[5] = {t1, t2, t3, t4, t5};
    for (int i = 0; i < 5; ++i) {
        faffiche_no_tjs(i + 1);
        affiche_co(t[i], i + 1);
    }
    bstate[BS_AFFICHAGE_COORDONNEES] = memo;
    return 0;
}

int affichenelt(int) { return 0; }
int faffiche_no_tjs(int) { return 0; }
int affiche_co(char*, int) { return 0; }
// Kept as int for the callers' declaration; nothing is shown.
int sysmire(int, int, int, int) { return 0; }

int gfx_buffer_flush(void)
{
    grx_flush_server();
    return 0;
}

int initialise_ordfen(void)
{
    ordfen = ordfen_p + 7;
    return 0;
}
