// The catalogue fill on a real X server: the user picks a view window, the chooser of several
// files answers five piece files, and the zones of that window kind are filled page after page.
#include "gd_feuille_test.h"

#include "gd_charge.h"
#include "gd_remplir.h"

#include "ba_pce.h"
#include "fi_sel.h"
#include "ge_ecr.h"

#include <filesystem>
#include <string>
#include <vector>

#include "gd_choix_test.h"

namespace {

class Catalogue : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        pieces_ = dir_.path() / "pieces";
        std::filesystem::create_directories(pieces_);
        repertoire_choix = pieces_.string() + "/";
        for (int k = 1; k <= 5; k++)
            piece(k);
        passerelle_bdd(3);
        e0_ = fenetre(7, -90, 20, -10, 120, 0);
        e1_ = fenetre(7, 10, -120, 90, -20, 1);
        gd_set_controle_unicite_bdd();
        gd_init_remplissage();
        ASSERT_GE(gd_ind_bdd_vierge(), 0);
        settle();
    }
    void TearDown() override
    {
        reponse_choix = nullptr;
        for (int s = 6; s < NB_BDD; s++)
            if (test_passerelle_bdd(s))
                ferme_multi_bdd_annexe(s);
        Document::TearDown();
    }
    // Piece k: k segments.
    void piece(int k)
    {
        passerelle_bdd(0);
        std::vector<int> segs;
        for (int i = 0; i < k; i++) {
            double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 0};
            int seg = -1;
            ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
            segs.push_back(seg);
        }
        const std::string nom = "P" + std::to_string(k) + ".PCE", acis = "P" + std::to_string(k) + ".SAT";
        ASSERT_EQ(ecrit_bdd_elt_general(0, repertoire_choix.c_str(), nom.c_str(), acis.c_str(), ""), 1);
        for (int s : segs)
            sup_bdd_elt(s);
    }
    // A click in the middle of a view window.
    void clique_vue(int w)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        int rx = 0, ry = 0;
        Window e;
        XTranslateCoordinates(peer_, xwindow(w), DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
    }
    // The file a zone of type 7 shows on a page, "" for the blank database.
    static std::string montre(int page, int zone)
    {
        int ind = -1;
        gd_trouve_bdd2(7, page, zone, 0, 0, &ind);
        GD_SBDDGDAO m;
        if (ind < 0 || gd_trouve_membre_liste_bdd(ind, &m) < 0 || ind == gd_ind_bdd_vierge())
            return "";
        return m.nom_bdd.str ? m.nom_bdd.str : "?";
    }
    int base_ = 0, e0_ = 0, e1_ = 0;
    std::filesystem::path pieces_;
};


// Five files on a sheet whose highest zone is 1: zones 0 and 1 of pages 1, 2 and 3, the last
// page with zone 0 only; pages 2 and 3 are made for them.
TEST_F(Catalogue, FiveFilesOnTwoZonesMakePagesTwoAndThree)
{
    std::vector<std::string> fics = {"P1.PCE", "P2.PCE", "P3.PCE", "P4.PCE", "P5.PCE"};
    reponse_choix = &fics;
    const int w = vue(e0_);
    ASSERT_GT(w, 0);
    const int r = joue([&] { return appel_gdao(25140, 0); }, [&] { clique_vue(w); });
    settle();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(gd_cherche_derniere_page(), 3);
    const std::vector<std::vector<std::string>> attendu = {{"P1.PCE", "P2.PCE"}, {"P3.PCE", "P4.PCE"}, {"P5.PCE", ""}};
    for (int p = 1; p <= 3; p++)
        for (int z = 0; z <= 1; z++)
            EXPECT_EQ(montre(p, z), attendu[size_t(p - 1)][size_t(z)]) << "page " << p << " zone " << z;
    for (int k = 1; k <= 5; k++)
        EXPECT_GE(gd_bdd_presente(7, ("P" + std::to_string(k) + ".PCE").c_str()), 0) << k;
}

}  // namespace
