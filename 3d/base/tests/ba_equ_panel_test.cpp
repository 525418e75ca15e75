// The shipped equivalence panel on the shared X server: the drawing's combinations in its list,
// lines picked through XTest, the sample read back from the server, the handler's edits shown.
#include "gx_test.h"

#include "ba_att.h"
#include "ba_clc.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_plt.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "gr_plt.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_ini.h"
#include "x11_itm.h"
#include "x11_lst.h"

#include <Xm/List.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class EquivalencePanel : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        coef_bdd_uni_gen[0] = 1.0;
        std::filesystem::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        init_msg_std();
        char t[256] = "";
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        bstate[BS_SORTIE_TRACEUR] = 1;
        plot.nbpen = 8;
        plot.typ |= PLT_EPAISSEUR;
        bstate[BS_COLILL] = 0;
        bstate[BS_EPAISSEUR_STYLE] = bstate[BS_COULEURS_PROPRES] = 1;
        bstate[BS_TRAITS_TRACEUR] = bstate[BS_PLUMES_TRACEUR] = 1;
        const int items[8] = {245, 246, 247, 248, 249, 257, 258, 259};
        for (int k = 0; k < 8; ++k) rstate[items[k]] = 0.1 * (k + 1);
        desalloue_equivalences_plotter();
        // Three combinations: colours a and b, line types 1 and 2, thickness codes 0 and 1.
        // The database's own elements come first in the table; ours in colours of their own.
        int nb = 0;
        l_textures_ecran(&nb);
        libere_textures_ecran();
        n0_ = nb_textures_traceur;
        int haute = 20;
        for (int k = 0; k < n0_; ++k) haute = std::max(haute, tab_textures_traceur[k].couleur + 1);
        desalloue_equivalences_plotter();
        a_ = premiere_couleur(haute);
        b_ = premiere_couleur(a_ + 1);
        cree(a_, 1);
        cree(b_, 102);
        cree(a_, 2);
        istate[IS_FENETRE_ACTIVE] = 1;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        equiplotter_maj_lst();
        ASSERT_EQ(affiche_panel_ref(196), 0);
        ipan_ = indice_panel_ref(196);
        ASSERT_GE(ipan_, 0);
        ASSERT_NE(attend_fenetre("Plotter equivalences"), 0u);
        settle();
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        for (int l : {5, 12, 13}) vide_liste(l);
        desalloue_equivalences_plotter();
        f_me_close();
        ferme_bdd();
        Graphics::TearDown();
    }
    static int premiere_couleur(int c)
    {
        while (c == grx_recup_couleur_fond() || c == recup_couleur_neutre()) ++c;
        return c;
    }
    static void cree(int couleur, int trait)
    {
        const int n = aj_bdd_elt();
        e_type(2, n);
        const double p[6] = {0, 0, 0, 10, 0, 0};
        e_tabfca(3, 2, const_cast<double*>(p), n);
        e_color(couleur, n);
        e_trait(trait, n);
        e_exis(n);
    }
    Widget liste(int l) { return static_cast<Widget>(grx_recup_objet_item_liste(ipan_, l)); }
    std::vector<std::string> lignes(int l)
    {
        std::vector<std::string> v;
        Widget w = liste(l);
        if (!w) return v;
        XmStringTable items = nullptr;
        int n = 0;
        XtVaGetValues(w, XmNitems, &items, XmNitemCount, &n, nullptr);
        for (int k = 0; k < n; ++k) {
            char* t = static_cast<char*>(XmStringUnparse(items[k], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
            v.push_back(t ? t : "");
            XtFree(t);
        }
        return v;
    }
    void clique_ligne(int l, int position)
    {
        Widget w = liste(l);
        ASSERT_NE(w, nullptr);
        Dimension larg = 0, h = 0;
        Position haut = 0;
        XtVaGetValues(w, XmNwidth, &larg, nullptr);
        ASSERT_TRUE(XmListPosToBounds(w, position, nullptr, &haut, nullptr, &h));
        int rx, ry;
        Window e;
        XTranslateCoordinates(x11_disp, XtWindow(w), DefaultRootWindow(x11_disp), larg / 3, haut + h / 2, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        const auto fin = std::chrono::steady_clock::now() + limite;
        do {
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0)) {
                    if (ev.type_evenement) gere_action_panel(ev);
                    if (pred()) return true;
                }
            if (pred()) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        return pred();
    }
    // The sample zone's pixels, rows top-down, read by the second client.
    struct Zone {
        int w = 0, h = 0;
        std::vector<unsigned long> p;
        unsigned long at(int x, int y) const { return p[size_t(y) * size_t(w) + size_t(x)]; }
        // Rows drawn across the zone, from its left end to its right end (a dashed line lights
        // about half of its pixels).
        std::set<int> lignes_pleines(unsigned long fond) const
        {
            std::set<int> r;
            for (int y = 0; y < h; ++y) {
                int n = 0, premier = w, dernier = -1;
                for (int x = 0; x < w; ++x)
                    if (at(x, y) != fond) {
                        ++n;
                        premier = std::min(premier, x);
                        dernier = x;
                    }
                if (n >= w / 3 && premier < 12 && dernier > w - 12) r.insert(y);
            }
            return r;
        }
    };
    Zone zone()
    {
        Zone z;
        int nb = 0, b[5], w[5], h[5];
        recupere_info_zone_graph(&nb, 10, 8, b, w, h);
        if (nb <= 0) return z;
        settle();
        Window x = XtWindow(grx_recup_objet_bout(b[0]));
        XWindowAttributes a;
        XGetWindowAttributes(peer_, x, &a);
        z.w = a.width;
        z.h = a.height;
        XImage* im = XGetImage(peer_, x, 0, 0, unsigned(z.w), unsigned(z.h), AllPlanes, ZPixmap);
        if (!im) return Zone{};
        for (int y = 0; y < z.h; ++y)
            for (int xx = 0; xx < z.w; ++xx) z.p.push_back(XGetPixel(im, xx, y));
        XDestroyImage(im);
        return z;
    }

    zvtest::TempDir dir_;
    int ipan_ = -1, a_ = 0, b_ = 0, n0_ = 0;
};

TEST_F(EquivalencePanel, TheListShowsTheCombinationsAndThePickedOneIsSampled)
{
    ASSERT_EQ(nb_textures_traceur, n0_ + 3);
    std::vector<std::string> attendu;
    for (int k = 0; k < lnstate[5]; ++k) attendu.push_back(lsstate[5] + k * LONG_SSTATE);
    ASSERT_EQ(int(attendu.size()), n0_ + 3);
    const int m = n0_ + 1;  // our second combination
    EXPECT_EQ(attendu[m].substr(0, 14), "T2   C" + std::to_string(b_) + std::string(8 - std::to_string(b_).size(), ' '));
    EXPECT_EQ(lignes(5), attendu);
    // Nothing picked yet: the zone is clear.
    Zone vide = zone();
    ASSERT_GT(vide.w, 8);
    const unsigned long fond = vide.at(vide.w / 2, vide.h / 2);
    EXPECT_TRUE(vide.lignes_pleines(fond).empty());
    // The user picks the second line: two lines across the zone, a quarter and three quarters up.
    clique_ligne(5, m + 1);
    ASSERT_TRUE(pompe([m] { return listate[5] == 1 && lcstate[5][0] == m; }));
    pompe([] { return false; }, 0s);
    Zone z = zone();
    std::set<int> pleines = z.lignes_pleines(fond);
    ASSERT_FALSE(pleines.empty());
    bool haut = false, bas = false;
    for (int y : pleines) {
        haut = haut || std::abs(y - z.h / 4) <= 2;
        bas = bas || std::abs(y - z.h * 3 / 4) <= 2;
        EXPECT_TRUE(std::abs(y - z.h / 4) <= 3 || std::abs(y - z.h * 3 / 4) <= 3) << y;
    }
    EXPECT_TRUE(haut);
    EXPECT_TRUE(bas);
    // The screen line (colour b) and the plotter line (its pen on the screen) are two colours.
    EXPECT_NE(z.at(z.w / 2, z.h / 4), z.at(z.w / 2, z.h * 3 / 4));
    // Our third combination picked instead: another sample; then the second again.
    settle();
    std::this_thread::sleep_for(600ms);  // not a double click
    clique_ligne(5, n0_ + 3);
    const bool pris = pompe([this] { return listate[5] == 1 && lcstate[5][0] == n0_ + 2; }, 3s);
    ASSERT_TRUE(pris);
    pompe([] { return false; }, 0s);
    Zone z3 = zone();
    EXPECT_NE(z3.p, z.p);
    EXPECT_FALSE(z3.lignes_pleines(fond).empty());
    settle();
    std::this_thread::sleep_for(600ms);
    clique_ligne(5, m + 1);
    ASSERT_TRUE(pompe([m] { return listate[5] == 1 && lcstate[5][0] == m; }));
    pompe([] { return false; }, 0s);
    screenshot("equivalence_panel");
    // A pen typed for it through the handler goes to the record and into its row on the screen.
    int res = 0;
    char vide_texte[1] = "";
    EXPECT_EQ(maj_state_equi_plot(2, 214, 6, 0, vide_texte, 0, &res), 1);
    EXPECT_EQ(tab_textures_traceur[m].plume, 6);
    pompe([] { return false; }, 0s);
    settle();
    EXPECT_NE(lignes(5)[m].find("Pen 6"), std::string::npos) << lignes(5)[m];
    // The reset gives the pens of the colours back (pen 1 for a colour beyond the 8 pens), on
    // the screen too.
    EXPECT_EQ(maj_state_equi_plot(1, 317, 1, 0, vide_texte, 0, &res), 1);
    pompe([] { return false; }, 0s);
    settle();
    EXPECT_NE(lignes(5)[m].find("Pen " + std::to_string(b_ <= 8 ? b_ : 1) + " "), std::string::npos) << lignes(5)[m];
}

}  // namespace
