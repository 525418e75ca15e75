// The window layer of a benchmark: a private X server and one graphic window of the given size.
#pragma once

#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"

#include <memory>

namespace x11bench {

struct Layer {
    std::unique_ptr<zvtest::Xvfb> server;
    int nofen = 0;
    bool ok = false;
    Layer(int x, int y, int largeur, int hauteur)
    {
        server = std::make_unique<zvtest::Xvfb>(24);
        if (!server->ok() || alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) || alloue_init(nullptr)) return;
        if (grx_alloue_base_fenetres() || grx_alloue_base_boutons()) return;
        grx_determine_palette_trace();
        grx_determine_palette_icone();
        grx_affecte_font(const_cast<char*>("fixed"));
        if (!grx_init_application()) return;
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        f.type = 2;
        f.x = x;
        f.y = y;
        f.droite = largeur;
        f.haut = hauteur;
        if (grx_cree_fenetre(&f) != 0) return;
        nofen = f.nofen;
        grx_attend_creation_fenetre(nofen);
        ok = true;
    }
    Window window() const { return XtWindow(grx_recup_objet_fen(nofen)); }
    // The window's off-screen copy, or 0.
    Pixmap copie() const
    {
        STRUCTURE_FENETRE* s = nullptr;
        grx_recup_structure_fenetre(nofen, &s);
        return s && s->image ? *s->image : 0;
    }
};

}  // namespace x11bench
