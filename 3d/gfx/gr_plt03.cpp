// Plotter ports: a plot always goes to a file. The print-abort window: a message and one push
// button, consulted by the input engine while it is open.
#include "io_dev.h"
#include "gx_int.h"

#include "gr_ent.h"
#include "io_fic.h"
#include "zvx11.h"

#include <cstdio>

namespace {

// Keeps at most one abort window, whose number is -1 while none is open. Opening it creates the
// window, then its message and push button; the input engine offers each event to
// gere_actions_fen_abandon_impression, which asks for the abort, and ferme_fen_abandon_impression
// resets the shared state. The port queries treat only port 2 as a file.
int gNoFenAbandon = -1;
int gNbBouAbandon = 0;
int gNoBouAbandon[2];

int bouton(int type, int x, int y, const char* titre, int mere)
{
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = type;
    b.attrib = 17;
    b.x = x;
    b.y = y;
    // Titles are cut at 79 characters.
    std::snprintf(b.titre, sizeof b.titre, "%.79s", titre);
    b.fen_mere = mere;
    grx_cree_bouton(&b);
    return b.nobou;
}

}  // namespace

int is_plt_on_file(int port) { return port == 2 ? 1 : 0; }
int is_plt_on_reseau_port(int) { return 0; }
int is_plt_on_serial_port(int) { return 0; }
int getnetqueue(void) { return ActualiseQueueReseau(); }

// Returns -1 when a window is already open, leaving it as it is. A null text gives an empty
// message.
int ouvre_fen_abandon_impression(const char* texte)
{
    if (gNoFenAbandon != -1)
        return -1;
    const int lc = grx_recup_lar_carac_alpha(), hc = grx_recup_hau_carac_alpha();
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 1;
    f.attrib = 120;
    f.fen_mere = grx_recup_nofen_principale();
    f.droite = 80 * lc;
    f.haut = int(3.5 * hc);
    int mx = 0, my = 0, ml = 0, mh = 0;
    grx_recup_position_fenetre(f.fen_mere, &mx, &my);
    grx_recup_taille_fenetre(f.fen_mere, &ml, &mh);
    // Centred on the main window: at mx = 100 with ml = 1000, a width of 640 gives x = 280.
    f.x = mx + (ml - f.droite) / 2;
    f.y = my + (mh - f.haut) / 2;
    grx_cree_fenetre(&f);
    gNbBouAbandon = 0;
    gNoBouAbandon[gNbBouAbandon++] = bouton(16, 0, int(0.5 * hc), texte ? texte : "", f.nofen);
    char titre[256] = "";
    int longueur = 0;
    f_me_lire(0, 63, titre, &longueur);
    gNoBouAbandon[gNbBouAbandon++] = bouton(1, (f.droite - 12 * lc) / 2, 2 * hc, titre, f.nofen);
    gNoFenAbandon = f.nofen;
    return 0;
}

// Can be called with no window open. Button indices are released while their window still exists.
int ferme_fen_abandon_impression(void)
{
    if (gNoFenAbandon != -1) {
        for (int i = 0; i < gNbBouAbandon; ++i)
            grx_libere_indice_objet_bout(gNoBouAbandon[i]);
        grx_detruit_fenetre(gNoFenAbandon);
    }
    gNbBouAbandon = 0;
    gNoFenAbandon = -1;
    return 0;
}

// Returns 1 when the event was consumed. It does not clear gNoFenAbandon itself; that is left to
// ferme_fen_abandon_impression.
int gere_actions_fen_abandon_impression(_GRX_EVENEMENT ev)
{
    if (gNoFenAbandon == -1)
        return 0;
    // The event type is tested before the matching member is read.
    const bool fermee = ev.type_evenement == GRX_EVT_DESTRUCTION && ev.destruction.nofen == gNoFenAbandon;
    const bool bouton = ev.type_evenement == GRX_EVT_FONCTION && ev.exec_fonction.nofen == gNoFenAbandon;
    if (!fermee && !bouton)
        return 0;
    grx_abandon_impression();
    return 1;
}
