// Texts, dimensions and blocks written into the test database as their writers store them, and
// the lit pixels of a graphic window in user coordinates.
#pragma once

#include "ge_scene.h"

#include "ba_cot.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "gr_fen.h"

#include <X11/Xlib.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace getest {

template <class T>
T* bloc_de(const std::vector<T>& v)
{
    T* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// The canonical form of a text: frame corners, bytes, reals and points (3 doubles each).
struct FormeTexte {
    std::array<double, 9> fca{};
    std::vector<unsigned char> bits{1, 0, 0};
    std::vector<double> reels{0, 0};
    std::vector<double> pnt;
};

// A horizontal line of n cells of height h and width w from (x, y): base line, cell top, and the
// frame enlarged by 0.2 h.
inline FormeTexte ligne_texte(double x, double y, double h, double w, int n)
{
    FormeTexte f;
    const double L = n * w, m = 0.2 * h;
    f.pnt = {x, y, 0, x + L, y, 0, x + w, y + h, 0};
    f.fca = {x - m, y - m, 0, x + L + m, y + h + m, 0, x + L + m, y - m, 0};
    return f;
}

inline int ecrit_texte_essai(int type, const std::string& texte, const FormeTexte& f, const char* font = "")
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(0, n);
    e_color(3, n);
    e_exis(n);
    e_visu(n);
    e_snom(texte.c_str(), n);
    if (font[0])
        e_font(font, n);
    cre_spe(2, n);
    e_tout_adrspe(1, 0, GLO_OCTET, int32_t(f.bits.size()), bloc_de(f.bits), n);
    e_tout_adrspe(1, 1, GLO_REEL8, int32_t(f.reels.size()), bloc_de(f.reels), n);
    e_adrelt(3, int32_t(f.pnt.size() / 3), bloc_de(f.pnt), n);
    e_tabfca(3, 3, f.fca.data(), n);
    return n;
}

// The canonical form of a dimension.
struct FormeCote {
    std::vector<unsigned char> bits{100, 75, 0, 1, 1, 0, 0};
    std::vector<double> seg, arc, pnt, reel{0, 0, 10};
    std::string texte, tol[2];
};

// Written through the dimension storage, as a construction's drawing is stored.
inline int ecrit_cote_essai(const FormeCote& c, const char* font = "")
{
    const int n = aj_bdd_elt();
    e_type(20, n);
    e_plan(0, n);
    e_color(3, n);
    e_visu(n);
    if (font[0])
        e_font(font, n);
    auto fixe = [](std::vector<unsigned char> v) {
        v.resize(7);
        return bloc_de(v);
    };
    auto reels = [](const std::vector<double>& v) { return v.empty() ? nullptr : bloc_de(v); };
    std::vector<double> r = c.reel;
    r.resize(3);
    CH80* t80 = static_cast<CH80*>(mallocC(80));
    memset(t80, 0, 80);
    snprintf(t80[0], 80, "%s", c.texte.c_str());
    CH20* t20 = static_cast<CH20*>(mallocC(40));
    memset(t20, 0, 40);
    snprintf(t20[0], 20, "%s", c.tol[0].c_str());
    snprintf(t20[1], 20, "%s", c.tol[1].c_str());
    double ext[6] = {0, 0, 0, 1, 1, 0};
    ecrit_fca_cote(n, ext, fixe(c.bits), int(c.seg.size() / 4), reels(c.seg), int(c.arc.size() / 6), reels(c.arc),
                   int(c.pnt.size() / 2), reels(c.pnt), bloc_de(r), t80, t20);
    return n;
}

// A block (type 200) with its material record: 8 corners, 12 edge flags, face flags.
inline int ecrit_bloc_essai(const std::vector<double>& coins, std::vector<unsigned char> faces = {1, 2, 3, 4, 5, 6})
{
    const int n = aj_bdd_elt();
    e_type(200, n);
    e_plan(0, n);
    e_color(3, n);
    e_exis(n);
    e_visu(n);
    GLOBALE* g = static_cast<GLOBALE*>(mallocC(sizeof(GLOBALE)));
    memset(g, 0, sizeof *g);
    alloue_stucture_globale(4, g);
    std::vector<unsigned char> aretes(12);
    for (int k = 0; k < 12; k++)
        aretes[size_t(k)] = (unsigned char)(k + 1);
    const int types[3] = {GLO_REEL8, GLO_OCTET, GLO_OCTET};
    const int nbe[3] = {int(coins.size()), 12, int(faces.size())};
    const void* src[3] = {coins.data(), aretes.data(), faces.data()};
    for (int k = 0; k < 3; k++) {
        g->typ[k] = int16_t(types[k]);
        g->nbe[k] = nbe[k];
        alloue_champs_globale(nbe[k], types[k], &g->chp[k]);
        memcpy(g->chp[k], src[k], size_t(nbe[k]) * size_t(determine_taille_globale(types[k])));
    }
    g->typ[3] = GLO_INT2;
    g->nbe[3] = 0;
    cre_spe(1, n);
    e_tout_adrspe(1, 0, GLO_GLOBALE, 1, g, n);
    return n;
}

// The corners of an axis box: 0 to 3 the bottom (counter-clockwise from the minimum corner), 4 to
// 7 above them.
inline std::vector<double> boite(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return {x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0, x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1};
}

// One lit pixel, at user coordinates.
struct Lu {
    double x, y;
};

class Ecran : public Scene {
protected:
    // k pixels per user unit in window n, origin at its bottom-left pixel.
    void zoom(int n, double k)
    {
        put_xut_min(n, 0);
        put_xut_max(n, (get_xfen_d(n) - get_xfen_g(n)) / k);
        put_yut_min(n, 0);
        put_yut_max(n, (get_yfen_h(n) - get_yfen_b(n)) / k);
        put_xutsys(n, k);
        put_yutsys(n, k);
        select_fenetre(n);
    }
    void efface(int n)
    {
        select_fenetre(n);
        sysclearall();
        settle();
    }
    // The pixels that changed from `avant`, at user coordinates of a window of k pixels per unit.
    std::vector<Lu> lus(int n, const std::vector<unsigned long>& avant, double k = 1.0)
    {
        settle();
        const auto apres = grab(n);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(n), &a);
        std::vector<Lu> r;
        for (size_t i = 0; i < apres.size() && i < avant.size(); i++) {
            if (apres[i] == avant[i])
                continue;
            const int y = int(i / size_t(a.width)), x = int(i % size_t(a.width));
            r.push_back({x / k, (a.height - y) / k});
        }
        return r;
    }
    double cadre_[4] = {};
    void cadre(int n) { cadre_exact_fenetre(n, cadre_); }
};

}  // namespace getest
