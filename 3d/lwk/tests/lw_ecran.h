// The renderer on the shared X server: the rendering kit started with the program's driver
// over a main window with its messages, the rendering window opened at a size, and its pixels
// read back from the server.
#pragma once

#include "gx_test.h"

#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include "ba_dem.h"
#include "ba_msg.h"
#include "io_fer.h"
#include "x11_fen.h"
#include "ba_sta.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fme.h"
#include "io_fic.h"
#include "zvx11.h"

#include <X11/Xlib.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lwtest {

namespace fs = std::filesystem;
using gxtest::Graphics;

// The top-left l x h pixels of an image of width w.
inline std::vector<uint8_t> coin(const std::vector<uint8_t>& p, int w, int l, int h)
{
    std::vector<uint8_t> r;
    for (int y = 0; y < h; y++)
        r.insert(r.end(), p.begin() + long(y) * w * 3, p.begin() + long(y) * w * 3 + long(l) * 3);
    return r;
}

class DisplayDriver : public Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        istate[IS_LARGEUR_ICONE] = 28;
        istate[IS_HAUTEUR_ICONE] = 24;
        istate[IS_NB_FENETRES] = 0;
        for (int k = -DECALAGE_FEN; k <= FEN_TRAVAIL; k++)
            ordfen[k] = k;
        fmsg_init();
        char t[256];
        f_mess_menu_close();
        ASSERT_EQ(f_mess_menu_open((zvtest::source_dir() / "data" / "msg").c_str(), t), 0);
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        init_boutons_fenetres();
        settle();
        dir_ = fs::temp_directory_path() / ("zvdrv" + std::to_string(getpid()));
        fs::create_directories(dir_);
        ASSERT_EQ(ouvre_lightworks(nullptr), 0);
        lwk_init_control_values();
        lwk_fenetre();
    }
    void TearDown() override
    {
        lwk_libere_image();
        ferme_lightworks();
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        close_toutes_fen_graph();
        f_mess_menu_close();
        grx_affecte_nofen_principale(-1);
        fs::remove_all(dir_);
        rkit_fail_call(nullptr);
        Graphics::TearDown();
    }
    // The rendering window of an image of that size; false when it did not open.
    bool fenetre_rendu(int l, int h)
    {
        istate[IS_LARGEUR_IMAGE] = l;
        istate[IS_HAUTEUR_IMAGE] = h;
        if (lwk_ouvre_fenetre_rendu(21, 1) != 0)
            return false;
        settle();
        lwk_set_control_values(0, fen_visu);
        return true;
    }
    // The size of the rendering window's drawing area.
    std::pair<int, int> taille_visu()
    {
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, xwindow(fen_visu), &a);
        return {a.width, a.height};
    }
    // The top-left l x h pixels of the rendering window as red, green, blue.
    std::vector<uint8_t> ecran(int l, int h)
    {
        settle();
        const std::vector<unsigned long> p = grab(fen_visu);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_visu), &a);
        std::vector<uint8_t> r;
        if (a.width < l || a.height < h || p.size() < size_t(a.width) * size_t(a.height)) {
            ADD_FAILURE() << "window " << a.width << " x " << a.height << " for " << l << " x " << h;
            return r;
        }
        XColor c;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < l; x++) {
                const unsigned long v = p[size_t(y) * size_t(a.width) + size_t(x)];
                if (depth() == 8) {
                    c.pixel = v;
                    XQueryColor(peer_, DefaultColormap(peer_, DefaultScreen(peer_)), &c);
                    r.insert(r.end(), {uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8)});
                } else {
                    r.insert(r.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
                }
            }
        return r;
    }
    // Whether the window shows the image p of width l and height h, as much as its drawing area
    // holds (the window's last column and row are its border).
    bool montre(const std::vector<uint8_t>& p, int l, int h)
    {
        const auto [aw, ah] = taille_visu();
        const int vl = std::min(l, aw), vh = std::min(h, ah);
        EXPECT_GE(vl, l - 1);
        EXPECT_GE(vh, h - 1);
        return ecran(vl, vh) == coin(p, l, vl, vh);
    }
    int principale_ = FEN_NON_OUVERTE;
    fs::path dir_;
};

} // namespace lwtest
