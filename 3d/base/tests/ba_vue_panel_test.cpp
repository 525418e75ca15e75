// The lists of planes and views on a real panel shown on the shared X server: the lines and the
// chosen line the list widgets show, a choice made in the list, and the marks rewritten by the
// visibility button, read back from the widgets.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_pla.h"
#include "ap_cmd.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_lst.h"

#include <Xm/List.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// A plane given by its frame, written and computed as the work-plane commands do.
static int plan_repere(const char* nom)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {0, 0, 0}, coef[3] = {1, 0, 0};
    int p = 0, elt = 0;
    if (ecrit_plan(10010, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, coef, o, x, y, z,
                   nom, &elt) != 0 ||
        exec_plan(301, elt) != 0)
        return -1;
    return p;
}

namespace {

const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Planes and views|
|NOFO|201|
|TAILLE|300,640|
|REFERENCE|10|
|LSTATE|0|0|1||Planes and views|10,10,24,8|
|LSTATE|10|0|1||Work planes|10,300,30,8|
FIN
FIN_PANELS
)";

class PlaneLists : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
        char t[256];
        init_msg_std();
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        ASSERT_EQ(f_er_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        maj_pla();
        second_ = plan_repere("SECOND");
        ASSERT_GT(second_, 0);
        third_ = plan_repere("THIRD");
        ASSERT_GT(third_, 0);
        dessus_ = cree_vuedessus();
        ASSERT_NE(dessus_, 0);
        ASSERT_EQ(alloue_typevue(), 0);
        istate[IS_NB_FENETRES] = 0;
        istate[IS_FENETRE_ACTIVE] = 0;
        istate[IS_PLAN_ACTIF] = second_;
        nv[0] = -third_;
        bstate[BS_OUI_3D] = 0;
        dir_.write("PAN_COMM.DAT", PANELS);
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        ASSERT_TRUE(montre_panels(10));
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        desalloue_typevue();
        f_me_close();
        f_er_close();
        ferme_bdd();
        Graphics::TearDown();
    }
    // The record of list state l shown on the panel, or -1.
    static int numero(int l)
    {
        for (int i = 0; i <= Nb_liste; ++i)
            if (Tab_liste[i].isys >= 0 && Tab_liste[i].ietat == 55000 + l) return i;
        return -1;
    }
    Widget widget(int l)
    {
        const int i = numero(l);
        return i >= 0 ? static_cast<Widget>(Tab_liste[i].obj) : nullptr;
    }
    // The lines the widget of list l shows.
    std::vector<std::string> lignes(int l)
    {
        settle();
        XmStringTable t = nullptr;
        int n = 0;
        XtVaGetValues(widget(l), XmNitems, &t, XmNitemCount, &n, nullptr);
        std::vector<std::string> r;
        for (int i = 0; i < n; ++i) {
            char* c = nullptr;
            XmStringGetLtoR(t[i], const_cast<char*>("tag1"), &c);
            if (!c) XmStringGetLtoR(t[i], const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &c);
            r.push_back(c ? c : "");
            XtFree(c);
        }
        return r;
    }
    // The chosen positions the widget shows, from 0.
    std::vector<int> choisies(int l)
    {
        settle();
        int* pos = nullptr;
        int n = 0;
        std::vector<int> r;
        if (XmListGetSelectedPos(widget(l), &pos, &n))
            for (int i = 0; i < n; ++i) r.push_back(pos[i] - 1);
        XtFree(reinterpret_cast<char*>(pos));
        return r;
    }
    // The user chooses line `ligne` of list l: the panel layer's event for it.
    int choisit(int l, int ligne)
    {
        const int i = numero(l);
        LISTE_PANEL& r = Tab_liste[i];
        if (r.tab_choix) freeC(r.tab_choix, unsigned(std::max(r.nb_choix, 1)) * 4);
        r.nb_choix = 1;
        r.tab_choix = static_cast<int32_t*>(mallocC(4));
        r.tab_choix[0] = ligne;
        _GRX_EVENEMENT e;
        memset(&e, 0, sizeof e);
        e.element_clique.type_evenement = GRX_EVT_ELEMENT;
        e.element_clique.no_fo = i;
        e.element_clique.nobou = ligne;
        return gere_action_panel(e);
    }
    static std::string nom_plan(int p)
    {
        char t[LONG_NOM_MAX + 1] = "";
        l_snom(t, lire_pos_pla(p));
        return t;
    }
    zvtest::TempDir dir_;
    int second_ = 0, third_ = 0, dessus_ = 0;
};

TEST_F(PlaneLists, TheListsShowThePlanesTheViewsAndTheirMarks)
{
    ASSERT_NE(widget(0), nullptr);
    ASSERT_NE(widget(10), nullptr);
    const int p = lit_max_pla();
    std::vector<std::string> attendu0, attendu10;
    for (int k = 1; k <= p; ++k) {
        attendu0.push_back(nom_plan(k));
        attendu10.push_back(std::string(" o  +     <") + std::to_string(k) + "> " + nom_plan(k));
    }
    attendu0.push_back("**********");
    EXPECT_EQ(lignes(0), attendu0);
    EXPECT_EQ(lignes(10), attendu10);
    // The window's plane is the chosen line of list 0, the active plane that of list 10.
    EXPECT_EQ(choisies(0), std::vector<int>{third_ - 1});
    EXPECT_EQ(choisies(10), std::vector<int>{second_ - 1});
    EXPECT_EQ(std::string(sstate[28]), "<" + std::to_string(second_) + "> SECOND");
    screenshot("plane_lists");
}

TEST_F(PlaneLists, AChoiceShowsThePlaneAndTheButtonRewritesItsMarks)
{
    // Choosing the top view in list 0 gives the lists' window that plane.
    EXPECT_EQ(choisit(0, dessus_ - 1), 1);
    EXPECT_EQ(np[0], dessus_);
    EXPECT_EQ(nv[0], -dessus_);
    EXPECT_STREQ(sstate[29], "Top view");
    // Choosing THIRD in list 10 sets the toggles from its flags; hiding it rewrites its line on
    // the panel.
    EXPECT_EQ(choisit(10, third_ - 1), 1);
    EXPECT_EQ(bstate[BS_PLAN_VISIBLE_FENETRE], 1);
    EXPECT_EQ(inverse_vis_rec_planvue(0), 1);
    EXPECT_EQ(pv[0][third_], '0');
    EXPECT_EQ(lignes(10)[size_t(third_ - 1)], "    +     <" + std::to_string(third_) + "> THIRD");
    // An element in SECOND occupies it: its line shows the mark once the lists are refreshed.
    const int n = aj_bdd_elt();
    e_type(2, n), e_plan(second_, n), e_exis(n), e_visu(n);
    EXPECT_EQ(traite_difference_occupation_plan(), 1);
    EXPECT_EQ(lignes(10)[size_t(second_ - 1)], " o  +  *  <" + std::to_string(second_) + "> SECOND");
    // Renaming the chosen plane of list 0 shows the new name in both lists.
    istate[IS_VUE_CHOISIE] = second_ - 1;
    char t[80] = "RENAMED";
    EXPECT_EQ(change_nom_planvue(0, t), 1);
    EXPECT_EQ(lignes(0)[size_t(second_ - 1)], "RENAMED");
    EXPECT_EQ(lignes(10)[size_t(second_ - 1)], " o  +  *  <" + std::to_string(second_) + "> RENAMED");
}

}  // namespace
