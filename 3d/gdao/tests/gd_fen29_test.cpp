// Sheet window elements in the sheet's database: the records written, read back field by field,
// re-executed through the dispatcher into their frames, kept by a piece file, refused when a
// value does not fit its slot, and rewritten after a modification.
#include "gd_test.h"

#include "gd_cadre.h"
#include "gd_fen29.h"

#include "ba_svc.h"
#include "ba_pce.h"
#include "bd_elr.h"
#include "bd_his.h"

#include <array>
#include <vector>

namespace {

// The helpers work on whatever database is current, which the base fixture is expected to have
// made the sheet's. Tests create an element with fenetre(), run it through gd_exec_fen_gdao or the
// dispatcher, then compare frames taken with cadre().
class WindowElements : public gdtest::Feuille {
protected:
    // Writes a new element and returns its number. The literals 3, 12, 5, 8, 2, 1 are the line
    // style, layer, colour, ngda, group and plan that the first test reads back, so both places
    // change together. The height comes before the width here, while the history stores the width
    // first. The points are taken by value, so the writer only ever sees copies of the caller's
    // corners.
    int fenetre(int typdef, std::array<double, 3> a, std::array<double, 3> b, int attach, double haut, double larg,
                int type = 2, int zone = 0, int ref = 0, int cre = 0, int ind_fen = -1)
    {
        int n = 0;
        EXPECT_EQ(gd_ecrit_fen_gdao(1, typdef, GD_NOFO_FEN_GDAO, nullptr, zone, 3, 12, 5, 8, 2, 1, type, ref, cre,
                                    a.data(), b.data(), attach, haut, larg, ind_fen, "Vue de face", &n),
                  0);
        return n;
    }
    // Copies the frame points out of the element, three doubles each, so that a frame taken before
    // a change can be compared with one taken after it. An element without a frame gives an empty
    // vector.
    static std::vector<double> cadre(int n)
    {
        int32_t nb = 0;
        double* c = nullptr;
        l_adrfca(3, &nb, &c, n);
        return c ? std::vector<double>(c, c + 3 * nb) : std::vector<double>{};
    }
};

TEST_F(WindowElements, RecordsReadBackAndReexecuteThroughTheDispatcher)
{
    // Nearly every argument has its own value, so two swapped fields would show: height 30, width
    // 40, type 7, attachment 9, zone 4, reference 2, cre 1, slot 5.
    const int n = fenetre(3603, {10, 20, 0}, {500, 500, 0}, 9, 30, 40, 7, 4, 2, 1, 5);
    ASSERT_GT(n, 3);
    EXPECT_EQ(l_type(n), GD_TYPE_FEN_GDAO);
    EXPECT_EQ(l_trait(n), 3);
    EXPECT_EQ(l_couche(n), 12);
    EXPECT_EQ(l_color(n), 5);
    EXPECT_EQ(l_ngda(n), 8);
    EXPECT_EQ(l_groupe(n), 2);
    EXPECT_EQ(l_plan(n), 1);
    char nom[256] = "";
    l_snom(nom, n);
    EXPECT_STREQ(nom, "Vue de face");
    int v = 0;
    l_ent_his(0, &v, n);
    EXPECT_EQ(v, 3603);
    l_ent_his(1, &v, n);
    EXPECT_EQ(v, 25301);
    l_ent_his(2, &v, n);
    EXPECT_EQ(v, 2);
    TRIPLET t;
    l_tri_his(1, &t, n);
    EXPECT_EQ(t.pt[0], 500);
    double d = 0;
    // Real 0 of the history is the width and real 1 the height, the reverse of the argument order
    // of the writer.
    l_dou_his(0, &d, n);
    EXPECT_EQ(d, 40);
    l_dou_his(1, &d, n);
    EXPECT_EQ(d, 30);
    ATT a;
    l_struct_att_elt(&a, n);
    // The counts are asserted before the arrays are indexed. The five bytes hold type, attachment,
    // zone, reference and cre in that order; the slot is the single short.
    ASSERT_EQ(a.nbb, 5);
    ASSERT_EQ(a.nbe, 1);
    EXPECT_EQ(a.nbd, 0);
    EXPECT_EQ(a.nbs, 0);
    EXPECT_EQ(std::vector<int>(a.adrbit, a.adrbit + 5), (std::vector<int>{7, 9, 4, 2, 1}));
    EXPECT_EQ(a.adrsho[0], 5);
    int zone, typ, ref, cre, slot;
    EXPECT_EQ(gd_recup_histo_fenetre_gdao(n, &zone, &typ, &ref, &cre, &slot), 1);
    EXPECT_EQ(std::vector<int>({zone, typ, ref, cre, slot}), (std::vector<int>{4, 7, 2, 1, 5}));
    // Re-executed under its own code: 40 by 30 with its top right corner at the first point.
    EXPECT_EQ(exec_fonction(GD_NOFO_FEN_GDAO, n), 0);
    // The first point (10, 20) is the top right corner, so x runs from 10 - 40 = -30 and y from 20
    // - 30 = -10. The points are stored as bottom left, top right, bottom right. The second point
    // (500, 500) plays no part in this definition.
    EXPECT_EQ(cadre(n), (std::vector<double>{-30, -10, 0, 10, 20, 0, 10, -10, 0}));
    EXPECT_TRUE(l_exis(n));
    int attach = 0;
    double c[9];
    EXPECT_EQ(gd_recup_cadre_fenetre(n, &attach, c), 1);
    EXPECT_EQ(attach, 9);
    EXPECT_EQ(std::vector<double>(c, c + 9), cadre(n));
}

TEST_F(WindowElements, AccessorsWriteInPlaceAndRefuseWhatDoesNotFit)
{
    const int n = fenetre(3600, {0, 0, 0}, {50, 40, 0}, 1, 0, 0);
    EXPECT_EQ(gd_ecrit_no_zone_gdao(n, 7), 1);
    EXPECT_EQ(gd_ecrit_indfen_fgx_gdao(n, 12), 1);
    int zone, typ, ref, cre, slot;
    gd_recup_histo_fenetre_gdao(n, &zone, &typ, &ref, &cre, &slot);
    EXPECT_EQ(zone, 7);
    EXPECT_EQ(slot, 12);
    // 256 is one past the largest byte and would wrap to 0, and -1 would wrap to 255. The setter
    // returns 0 and the zone stays 7.
    EXPECT_EQ(gd_ecrit_no_zone_gdao(n, 256), 0);
    EXPECT_EQ(gd_ecrit_no_zone_gdao(n, -1), 0);
    gd_lit_no_zone_gdao(n, &zone);
    EXPECT_EQ(zone, 7);
    // A byte or a short that would wrap: nothing is created or changed.
    const struct {
        // Each row breaks a single field, so a refusal can be traced to it: type 256, attachment
        // -1, zone 300, reference 256, cre -2, and slot 40000, above the 32767 a short can hold.
        int type, attach, zone, ref, cre, ind_fen;
    } refus[] = {{256, 1, 0, 0, 0, -1}, {2, -1, 0, 0, 0, -1}, {2, 1, 300, 0, 0, -1},
                 {2, 1, 0, 256, 0, -1}, {2, 1, 0, 0, -2, -1}, {2, 1, 0, 0, 0, 40000}};
    for (const auto& r : refus) {
        const int dernier = dernier_elt();
        int m = 0;
        double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
        // A first argument of 1 asks for a new element. The last element number must not move,
        // which shows that the values are checked before anything is allocated.
        EXPECT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, r.zone, 0, 0, 0, 0, 0, 1, r.type, r.ref,
                                    r.cre, a, b, r.attach, 0, 0, r.ind_fen, "x", &m),
                  11);
        EXPECT_EQ(dernier_elt(), dernier);
        int mm = n;
        // With 0 the same call rewrites the element passed in mm. The refusal has to come before
        // the old history is dropped, or the window could no longer be re-executed.
        EXPECT_EQ(gd_ecrit_fen_gdao(0, 3600, GD_NOFO_FEN_GDAO, nullptr, r.zone, 0, 0, 0, 0, 0, 1, r.type, r.ref,
                                    r.cre, a, b, r.attach, 0, 0, r.ind_fen, "x", &mm),
                  11);
        EXPECT_TRUE(tes_his(n)) << "a refused rewrite keeps the history";
    }
    // Readers of an element without the record give their defaults.
    const int seg = aj_bdd_elt();
    e_type(2, seg);
    gd_recup_histo_fenetre_gdao(seg, &zone, &typ, &ref, &cre, &slot);
    // The slot defaults to -1 rather than 0, because 0 is a valid slot number.
    EXPECT_EQ(std::vector<int>({zone, typ, ref, cre, slot}), (std::vector<int>{0, 0, 0, 0, -1}));
}

TEST_F(WindowElements, WithoutHistoryTheFrameStays)
{
    const int n = fenetre(3600, {0, 0, 0}, {50, 40, 0}, 1, 0, 0);
    // Executed once first, so that there is a computed frame to lose when the second run returns
    // 119.
    ASSERT_EQ(gd_exec_fen_gdao(25301, n), 0);
    const std::vector<double> avant = cadre(n);
    sup_his(n);
    EXPECT_EQ(gd_exec_fen_gdao(25301, n), 119);
    EXPECT_EQ(cadre(n), avant);
}

TEST_F(WindowElements, ModificationReordersTheCorners)
{
    const struct {
        int attach, apres;
        std::array<double, 3> p1;
    } cas[] = {{9, 9, {60, 50, 0}}, {5, 1, {10, 20, 0}}, {3, 3, {60, 20, 0}}};
    for (const auto& c : cas) {
        const int n = fenetre(3601, {0, 0, 0}, {5, 5, 0}, c.attach, 7, 9);
        double a[3] = {10, 20, 0}, b[3] = {60, 50, 0};
        ASSERT_EQ(gd_ecrit_modif_fen_gdao(n, a, b), 0);
        int typdef = 0;
        l_ent_his(0, &typdef, n);
        // Whatever the definition was, here 3601, the modified window is defined by its two
        // corners, 3600.
        EXPECT_EQ(typdef, 3600);
        TRIPLET t;
        l_tri_his(0, &t, n);
        EXPECT_EQ(std::vector<double>(t.pt, t.pt + 3), std::vector<double>(c.p1.begin(), c.p1.end())) << c.attach;
        int attach = 0;
        double f[9];
        gd_recup_cadre_fenetre(n, &attach, f);
        EXPECT_EQ(attach, c.apres);
        double d = 0;
        l_dou_his(1, &d, n);
        EXPECT_EQ(d, 7) << "the sizes stay";
        ASSERT_EQ(gd_exec_fen_gdao(25301, n), 0);
        // All three attachments must give this same frame, since only the order of the two points
        // differs.
        EXPECT_EQ(cadre(n), (std::vector<double>{10, 20, 0, 60, 50, 0, 60, 20, 0}));
    }
    // Without a history the element is written anew from its frame corners.
    const int n = fenetre(3603, {0, 0, 0}, {5, 5, 0}, 7, 7, 9, 3, 2, 1, 1, 4);
    // Only the history goes. Type, zone, reference, cre and slot live in the attribute record,
    // which is why they can still be read back below.
    sup_his(n);
    double a[3] = {0, 0, 0}, b[3] = {30, 10, 0};
    ASSERT_EQ(gd_ecrit_modif_fen_gdao(n, a, b), 0);
    ASSERT_TRUE(tes_his(n));
    int zone, typ, ref, cre, slot;
    gd_recup_histo_fenetre_gdao(n, &zone, &typ, &ref, &cre, &slot);
    EXPECT_EQ(std::vector<int>({zone, typ, ref, cre, slot}), (std::vector<int>{2, 3, 1, 1, 4}));
    double d = 0;
    l_dou_his(0, &d, n);
    // The old sizes 9 and 7 went with the history, so the new ones come from the corners: 30 - 0
    // wide and 10 - 0 high.
    EXPECT_EQ(d, 30);
    l_dou_his(1, &d, n);
    EXPECT_EQ(d, 10);
    ASSERT_EQ(gd_exec_fen_gdao(25301, n), 0);
    EXPECT_EQ(cadre(n), (std::vector<double>{0, 0, 0, 30, 10, 0, 30, 0, 0}));
}

// A sheet with window elements written to a piece file, read back into a cleared database and
// re-executed by each element's recorded function code gives the same frames and records.
TEST_F(WindowElements, PieceFileKeepsTheWindows)
{
    // One window for each definition from 3600 to 3603, with a size of 0 where the definition does
    // not use it. Zone 255 is the largest value its byte can hold.
    struct Fenetre {
        int typdef;
        std::array<double, 3> a, b;
        int attach;
        double haut, larg;
        int type, zone, ref, cre;
    } fenetres[] = {{3600, {0, 0, 0}, {100, 80, 0}, 1, 0, 0, 2, 1, 0, 0},
                    {3601, {120, 10, 0}, {200, 0, 0}, 2, 40, 0, 3, 2, 1, 0},
                    {3602, {50, 150, 0}, {0, 100, 0}, 8, 0, 60, 3, 2, 1, 1},
                    {3603, {250, 250, 0}, {0, 0, 0}, 5, 20, 30, 10, 255, 3, 9}};
    std::vector<std::vector<double>> cadres;
    std::vector<std::vector<int>> attributs;
    for (const Fenetre& f : fenetres) {
        const int n = fenetre(f.typdef, f.a, f.b, f.attach, f.haut, f.larg, f.type, f.zone, f.ref, f.cre, 3);
        ASSERT_EQ(gd_exec_fen_gdao(25301, n), 0);
        cadres.push_back(cadre(n));
        ATT a;
        l_struct_att_elt(&a, n);
        attributs.push_back({a.adrbit[0], a.adrbit[1], a.adrbit[2], a.adrbit[3], a.adrbit[4], a.adrsho[0]});
        // The frame against the plane geometry called directly.
        double c[9];
        double a1[3] = {f.a[0], f.a[1], 0}, b1[3] = {f.b[0], f.b[1], 0};
        // The geometry numbers its cases from 1, so 3600 - 3599 gives 1 and 3603 gives 4. It takes
        // the width before the height, unlike fenetre().
        gd_calcul_cadre_fen_gdao(f.typdef - 3599, a1, b1, f.attach, f.larg, f.haut, c);
        EXPECT_EQ(cadres.back(), std::vector<double>(c, c + 9));
    }
    ASSERT_EQ(ecrit_bdd_elt_general(2, dir_.path().c_str(), "FEUILLE.PCE", "FEUILLE.SAT", ""), 1);
    // Window elements are numbered above 3, so clearing from 4 removes them all and leaves the
    // first elements of the database in place. Any window found later must come from the file.
    for (int n = 4; !fin_elt(n); n++)
        if (valid_elt(n))
            sup_bdd_elt(n);
    char nom[256] = "";
    ASSERT_EQ(lire_bdd_elt_general(0, dir_.path().c_str(), "FEUILLE.PCE", "FEUILLE.SAT", nom), 1);
    // The reading of the header leaves the piece current: the sheet works on its own slot.
    ASSERT_EQ(passerelle_bdd(3), 3);
    std::vector<std::vector<double>> relus;
    std::vector<std::vector<int>> attributs_relus;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n) || l_type(n) != GD_TYPE_FEN_GDAO)
            continue;
        a_exis(n);
        // The frame read from the file is overwritten with zeros, so a matching frame can only
        // come from the re-execution.
        const double zero[9] = {};
        e_tabfca(3, 3, zero, n);
        int nofo = 0;
        // The code is taken from the element's own history, entry 1, so this also checks that the
        // file kept it.
        l_ent_his(1, &nofo, n);
        EXPECT_EQ(exec_fonction(nofo, n), 0);
        relus.push_back(cadre(n));
        ATT a;
        l_struct_att_elt(&a, n);
        ASSERT_EQ(a.nbb, 5);
        attributs_relus.push_back({a.adrbit[0], a.adrbit[1], a.adrbit[2], a.adrbit[3], a.adrbit[4], a.adrsho[0]});
    }
    // Comparing whole lists also checks that no window was lost or doubled and that their order
    // was kept.
    EXPECT_EQ(relus, cadres);
    EXPECT_EQ(attributs_relus, attributs);
}

}  // namespace
