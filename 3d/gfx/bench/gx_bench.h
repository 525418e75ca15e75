// Shared fixture of the graphics benchmarks: one private X server for the whole run, the state
// blocks and the window layer started on it, and one graphic window of user extent 0..1000.
#pragma once

#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zvgfx.h"

#include <memory>

namespace gxbench {

struct Fenetre {
    std::unique_ptr<zvtest::Xvfb> server;
    int n = 0;
    bool ok = false;
    Fenetre()
    {
        server = std::make_unique<zvtest::Xvfb>(24);
        // Room for the display benchmarks' pieces of 100,000 elements.
        if (!server->ok() || alloue_allocC(2 * MAXLOC_DEFAUT, 4 * MAXBOC_DEFAUT) || alloue_init(nullptr)) return;
        istate[234] = 1280;
        istate[235] = 1024;
        rstate[225] = 1.0;
        if (grx_alloue_base_fenetres() || grx_alloue_base_boutons()) return;
        grx_determine_palette_trace();
        grx_determine_palette_icone();
        if (initperif(nullptr) != 0 || opengfxkbd() != 0) return;
        firstinitgrafix();
        init_grafix(1);
        n = open_fenetre(10, 410, 10, 310);
        if (n < 1) return;
        select_fenetre(n);
        setscale(0, 1000, 0, 1000);
        ok = true;
    }
    Window window() const { return XtWindow(grx_recup_objet_fen(get_nofen_systeme(n))); }
};

inline Fenetre& fenetre()
{
    static Fenetre f;
    return f;
}

}  // namespace gxbench
