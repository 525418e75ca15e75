// The sheet model's lists: the family's results list by list, numbering and searches of the
// databases, the window index table, and zones laid out by types, views and pages.
#include "gd_test.h"

#include "gd_structure.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the sheet model's lists through appends, reads, searches and deletions, and checks return
// codes, counts, sizes and the values left in output arguments. One test puts four list families
// through the same sequence by way of a table of callables. The others build a small model with
// the append or default-window calls, extend it by pages where needed, then look it up. The
// database and window lists are reached without a list argument, so what one step appends is what
// the next one sees. Refused calls are checked by comparing printed images of the whole model
// taken before and after.
class SheetLists : public gdtest::Feuille {};

// What the printing of every list shows: the whole sheet model, to compare around a refusal.
std::string modele()
{
    // Both prints write to stdout, so the capture has to start before them and end before the next
    // one begins; GoogleTest allows one stdout capture at a time.
    testing::internal::CaptureStdout();
    gd_print_liste_bdd();
    gd_print_liste_fen();
    return testing::internal::GetCapturedStdout();
}

// One row of the common test. The callables hide which list is used, and the expected codes are
// stored per row because the families do not agree on what 0 and 1 mean.
struct Famille {
    const char* nom;
    std::function<int()> ajoute;          // one member more
    std::function<int(int)> efface;       // deletes at a position
    std::function<int(int)> lit;          // gets at a position
    std::function<int()> nombre;          // count
    // Size in bytes, not in members. For the view and zone lists each member counts its own
    // structure plus one list header; the window list counts its fixed table of GD_NB_FEN_TYPE
    // entries plus the members.
    std::function<long()> taille;         // size of the list
    // The zone list runs the other way round from the rest: a deletion done gives 1 and an absent
    // position 0. Reading it while empty gives 0, yet reading past the end of a filled list gives
    // 1.
    int efface_fait, efface_absent, lit_absent, lit_vide;
    long taille_de_trois;
};

// At namespace scope so that the captureless lambdas of the table can reach them. The family test
// initialises them before each row and frees them after it.
GD_FEN_FGX vues;
GD_FEN_ZAB zones;

std::vector<Famille> familles()
{
    // The rows are filled by position, so the five values closing each row must keep the order of
    // the structure: deletion done, deletion absent, read absent, read empty, size of three.
    return {
        {"bdd",
         [] {
             GD_SBDDGDAO m;
             gd_init_membre_liste_bdd(&m);
             return gd_append_membre_liste_bdd(&m);
         },
         [](int i) { return gd_delete_membre_liste_bdd(i); },
         [](int i) {
             GD_SBDDGDAO m;
             return gd_get_membre_liste_bdd(i, &m);
         },
         [] { return gd_nb_liste_bdd(); }, [] { return gd_taille_liste_bdd(); }, 0, 1, 1, 1,
         long(3 * sizeof(GD_SBDDGDAO))},
        {"fgx",
         [] {
             GD_SFGX m;
             gd_init_membre_liste_fgx(&m);
             return gd_append_membre_liste_fgx(&vues, &m);
         },
         [](int i) { return gd_delete_membre_liste_fgx(&vues, i); },
         [](int i) {
             GD_SFGX m;
             return gd_get_membre_liste_fgx(&vues, i, &m);
         },
         [] { return int(vues.nb_fgx); }, [] { return gd_taille_liste_fgx(&vues); }, 0, 1, 1, 1,
         long(3 * (sizeof(GD_SFGX) + sizeof(GD_FEN_FGX)))},
        {"zab",
         [] {
             GD_SZAB m;
             gd_init_membre_liste_zab(&m);
             return gd_append_membre_liste_zab(&zones, &m);
         },
         [](int i) { return gd_delete_membre_liste_zab(&zones, i); },
         [](int i) {
             GD_SZAB m;
             return gd_get_membre_liste_zab(&zones, i, &m);
         },
         [] { return int(zones.nb_zab); }, [] { return gd_taille_liste_zab(&zones); }, 1, 0, 1, 0,
         long(3 * (sizeof(GD_SZAB) + sizeof(GD_FEN_ZAB)))},
        {"fen",
         [] {
             GD_FEN_TYP m;
             gd_init_membre_liste_fen(&m);
             return gd_append_membre_liste_fen(&m);
         },
         [](int i) { return gd_delete_membre_liste_fen(i); },
         [](int i) {
             GD_FEN_TYP m;
             return gd_get_membre_liste_fen(i, &m);
         },
         [] { return gd_nb_liste_fen_type(); }, [] { return gd_taille_liste_fen(); }, 0, 1, 1, 1,
         long(GD_NB_FEN_TYPE * sizeof(GD_FEN_TYP) + 3 * sizeof(GD_FEN_TYP))},
    };
}

TEST_F(SheetLists, FamilyResultsListByList)
{
    for (const Famille& f : familles()) {
        gd_init_liste_fgx(&vues);
        gd_init_liste_zab(&zones);
        SCOPED_TRACE(f.nom);
        // Reading and deleting are tried before the first append, since the empty list has its own
        // expected read code.
        EXPECT_EQ(f.lit(0), f.lit_vide);
        EXPECT_EQ(f.efface(0), f.efface_absent);
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(f.ajoute(), 0);
        EXPECT_EQ(f.nombre(), 3);
        EXPECT_EQ(f.taille(), f.taille_de_trois);
        EXPECT_EQ(f.lit(2), 0);
        // Below the first position, just past the last of three, and far beyond. The count is read
        // again each time to show that a refused deletion removed nothing.
        for (int absent : {-1, 3, 40}) {
            EXPECT_EQ(f.lit(absent), f.lit_absent) << absent;
            EXPECT_EQ(f.efface(absent), f.efface_absent) << absent;
            EXPECT_EQ(f.nombre(), 3);
        }
        EXPECT_EQ(f.efface(1), f.efface_fait);
        EXPECT_EQ(f.nombre(), 2);
        // All four lists are emptied whichever row ran, so the next family starts from nothing.
        gd_free_liste_fgx(&vues);
        gd_free_liste_zab(&zones);
        gd_free_liste_bdd();
        gd_free_liste_fen();
    }
}

TEST_F(SheetLists, DatabasesAreNumberedWhileControlIsOn)
{
    GD_SBDDGDAO m;
    for (int attendu : {0, 1, 2}) {
        gd_init_membre_liste_bdd(&m);
        // A value the counter would not give here: reading back 0, 1 and 2 shows that the append
        // overwrites the caller's number in the structure passed to it.
        m.ind_rep = 77;
        ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
        EXPECT_EQ(m.ind_rep, attendu);
    }
    gd_unset_controle_unicite_bdd();
    gd_init_membre_liste_bdd(&m);
    m.ind_rep = 40;
    ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
    EXPECT_EQ(m.ind_rep, 40);
    gd_set_controle_unicite_bdd();
    gd_init_membre_liste_bdd(&m);
    ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
    EXPECT_EQ(m.ind_rep, 3) << "the counter did not move while control was off";
    // The 16-bit counter wraps past 65535; the member's number is its 16-bit image.
    gd_set_nb_reponse(65535);
    gd_init_membre_liste_bdd(&m);
    ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
    EXPECT_EQ(m.ind_rep, int16_t(-1));
    gd_init_membre_liste_bdd(&m);
    ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
    EXPECT_EQ(m.ind_rep, 0);
}

TEST_F(SheetLists, DatabaseSearchesUsesAndSizes)
{
    GD_SBDDGDAO m;
    const struct {
        int famille;
        const char* nom;
        int no_bdd;
    } membres[] = {{2, "PIECE.PCE", 7}, {0, GD_NOM_BDD_VIERGE, 8}, {2, "AUTRE.PCE", 9}, {10, nullptr, 8}};
    // Strings count by length without a terminator: the first member adds its structure, 9 for
    // PIECE.PCE and 8 for /tmp/rep.
    long attendue = 0;
    for (const auto& d : membres) {
        gd_init_membre_liste_bdd(&m);
        m.famille = int16_t(d.famille);
        if (d.nom)
            string_alloc(&m.nom_bdd, d.nom, -1);
        string_alloc(&m.adrs, "/tmp/rep", -1);
        m.no_bdd = int16_t(d.no_bdd);
        ASSERT_EQ(gd_append_membre_liste_bdd(&m), 0);
        attendue += long(sizeof m) + (d.nom ? long(strlen(d.nom)) : 0) + 8;
    }
    EXPECT_EQ(gd_taille_liste_bdd(), attendue);
    // Family and name must both match, and case counts. The result is the member's number, or -1.
    EXPECT_EQ(gd_bdd_presente(0, GD_NOM_BDD_VIERGE), 1);
    EXPECT_EQ(gd_bdd_presente(2, GD_NOM_BDD_VIERGE), -1);
    EXPECT_EQ(gd_bdd_presente(2, "AUTRE.PCE"), 2);
    EXPECT_EQ(gd_bdd_presente(2, "autre.pce"), -1);
    EXPECT_EQ(gd_bdd_presente(10, ""), -1) << "a member without a name never matches";
    EXPECT_EQ(gd_bdd_famille_presente(2), 0);
    EXPECT_EQ(gd_bdd_famille_presente(5), -1);
    // A member found gives its no_bdd, here 9, and is copied out. A miss gives -1 and resets the
    // structure, so the values of the earlier hit do not linger.
    EXPECT_EQ(gd_trouve_membre_liste_bdd(2, &m), 9);
    EXPECT_STREQ(m.nom_bdd.str, "AUTRE.PCE");
    EXPECT_EQ(gd_trouve_membre_liste_bdd(12, &m), -1);
    EXPECT_EQ(m.famille, -1);
    EXPECT_EQ(m.nom_bdd.len, -1);
    EXPECT_EQ(m.flag_gdao, 1);
    EXPECT_EQ(m.type_vue, 1);
    EXPECT_EQ(gd_maj_no_bdd_liste_bdd(0, 11), 0);
    EXPECT_EQ(gd_maj_no_bdd_liste_bdd(12, 11), -1);
    int nb = 0, tab[200] = {};
    // One entry per member in list order, duplicates kept: 8 comes twice.
    gd_liste_bdds_utilisees(&nb, tab);
    EXPECT_EQ(nb, 4);
    EXPECT_EQ(std::vector<int>(tab, tab + 4), (std::vector<int>{11, 8, 9, 8}));
    // Uses: one off from 0 is refused and keeps 0; an unknown number is -1.
    EXPECT_EQ(gd_maj_nb_util(1, 1), 1);
    EXPECT_EQ(gd_maj_nb_util(0, 1), 0);
    EXPECT_EQ(gd_maj_nb_util(0, 1), 0);
    EXPECT_EQ(gd_maj_nb_util(1, 1), 0);
    gd_trouve_membre_liste_bdd(1, &m);
    EXPECT_EQ(m.nb_util, 1);
    EXPECT_EQ(gd_maj_nb_util(0, 30), -1);
    gd_raz_nb_util();
    gd_trouve_membre_liste_bdd(1, &m);
    EXPECT_EQ(m.nb_util, 0);
    // A failed deletion changes nothing of the model.
    const std::string avant = modele();
    EXPECT_EQ(gd_delete_membre_liste_bdd(4), 1);
    EXPECT_EQ(modele(), avant);
    // Deleting the first member does not renumber the others: AUTRE.PCE, appended third, still
    // answers 2.
    EXPECT_EQ(gd_delete_membre_liste_bdd(0), 0);
    EXPECT_EQ(gd_bdd_famille_presente(2), 2);
}

TEST_F(SheetLists, WindowIndexTable)
{
    gd_init_tab_ind_fen();
    for (int i = 0; i < 17; i++) {
        int slot = -5;
        gd_trouve_indfen_libre(100 + i, &slot);
        EXPECT_EQ(slot, i);
    }
    int slot = -5;
    // With the 17 slots taken, the output is left untouched, so a caller must preset it to notice
    // a full table.
    gd_trouve_indfen_libre(999, &slot);
    EXPECT_EQ(slot, -5);
    const struct {
        int slot, fenetre;
    } lus[] = {{-1, 0}, {0, 100}, {16, 116}, {17, 0}};
    for (const auto& l : lus) {
        int n = -9;
        gd_trouve_nofen_fgx_gdao(l.slot, &n);
        EXPECT_EQ(n, l.fenetre) << l.slot;
    }
    // Slots 17 and -1 lie outside the table and slot 16 must keep its window; writing 0 into slot
    // 3 makes it read as empty.
    gd_maj_indfen(17, 5);
    gd_maj_indfen(-1, 5);
    gd_maj_indfen(3, 0);
    int n = -9;
    gd_trouve_nofen_fgx_gdao(3, &n);
    EXPECT_EQ(n, 0);
    gd_trouve_nofen_fgx_gdao(16, &n);
    EXPECT_EQ(n, 116);
}

// Zones of view j on page p sit at nb_fgx * (p - 1) + j, for every type, view and page.
TEST_F(SheetLists, ZoneOfAViewOnAPage)
{
    const struct {
        int type, vues;
    } types[] = {{2, 2}, {5, 1}, {3, 4}};
    for (const auto& t : types)
        for (int j = 0; j < t.vues; j++)
            ASSERT_EQ(gd_cree_sfen_default(t.type, j + 1, j % 2, j, -1, 0), 0);
    const int pages = 4;
    // Starts at 2 because creating the windows already gave page 1.
    for (int p = 2; p <= pages; p++)
        gd_cree_page_supp(0);
    EXPECT_EQ(gd_cherche_derniere_page(), pages);
    for (int i = 0; i < 3; i++) {
        GD_FEN_TYP* e = gd_entree_liste_fen(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->fen_zab.nb_zab, e->fen_fgx.nb_fgx * pages);
        for (int k = 0; k < e->fen_zab.nb_zab; k++) {
            GD_SZAB z;
            gd_get_membre_liste_zab(&e->fen_zab, k, &z);
            // Marks each zone with its entry and position, so a lookup tells exactly which zone it
            // read. For type 3 (entry 2), page 3, view 1: 2000 + 4 * 2 + 1 = 2009.
            z.ind_bdd = int16_t(1000 * i + k);
            ASSERT_EQ(gd_put_membre_liste_zab(&e->fen_zab, k, &z), 0);
        }
    }
    for (int i = 0; i < 3; i++)
        for (int p = 1; p <= pages + 1; p++)
            for (int j = 0; j < types[i].vues; j++) {
                int ind = -7;
                const int r = gd_trouve_bdd2(types[i].type, p, j + 1, j % 2, j, &ind);
                if (p > pages) {
                    EXPECT_EQ(r, 1);
                    EXPECT_EQ(ind, -7);
                } else {
                    EXPECT_EQ(r, 0);
                    EXPECT_EQ(ind, 1000 * i + types[i].vues * (p - 1) + j) << types[i].type << " " << p << " " << j;
                }
            }
    int ind = 0;
    EXPECT_EQ(gd_trouve_bdd2(9, 1, 1, 0, 0, &ind), 1);
    EXPECT_EQ(gd_trouve_bdd2(2, 1, 7, 0, 0, &ind), 1);
    int mz = -1;
    gd_trouve_max_zone(2, &mz);
    EXPECT_EQ(mz, 4);
    int slot = 0;
    // The slot reads -1 in both cases, so only the return code separates the absent type 8 from
    // type 5.
    EXPECT_EQ(gd_trouve_ind_fen_fgx(8, 1, 0, 0, &slot), 1);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(gd_trouve_ind_fen_fgx(5, 1, 0, 0, &slot), 0);
    EXPECT_EQ(slot, -1);
    int zone = 0, ref = 0, cre = 0;
    EXPECT_EQ(gd_trouve_premiere_fen(3, &zone, &ref, &cre), 0);
    EXPECT_EQ(zone, 1);
    EXPECT_EQ(gd_trouve_premiere_fen(4, &zone, &ref, &cre), 1);
}

TEST_F(SheetLists, PagesAddedAndTrailingBlankPagesRemoved)
{
    GD_SBDDGDAO m;
    for (int i = 0; i < 2; i++) {
        gd_init_membre_liste_bdd(&m);
        gd_append_membre_liste_bdd(&m);
    }
    gd_cree_sfen_default(2, 1, 0, 0, -1, 0);
    gd_cree_sfen_default(2, 2, 0, 0, -1, 0);
    gd_cree_sfen_default(5, 1, 0, 0, -1, 0);
    gd_trouve_membre_liste_bdd(0, &m);
    EXPECT_EQ(m.nb_util, 3);
    gd_cree_page_supp(0);
    gd_trouve_membre_liste_bdd(0, &m);
    EXPECT_EQ(m.nb_util, 6) << "one page more adds 2 + 1 zones";
    gd_cree_page_supp(0);
    EXPECT_EQ(gd_cherche_derniere_page(), 3);
    // Page 2 shows database 1 in one window: only page 3 goes.
    int nb = 0;
    ASSERT_EQ(gd_maj_liste_fen(2, 5, 1, 0, 0, 1, 1, &nb), 0);
    EXPECT_EQ(gd_parcours_dern_page(0, 0), 0);
    // Pages go from every type together: type 2 drops to 2 views * 2 pages = 4 zones, although the
    // window that keeps page 2 belongs to type 5.
    gd_nettoye_liste_zab(0);
    EXPECT_EQ(gd_cherche_derniere_page(), 2);
    EXPECT_EQ(gd_parcours_dern_page(0, 0), 1);
    GD_FEN_TYP* t2 = gd_entree_liste_fen(0);
    EXPECT_EQ(t2->fen_zab.nb_zab, 4);
    // Clearing it again leaves one page, never none.
    nb = 0;
    ASSERT_EQ(gd_maj_liste_fen(2, 5, 1, 0, 0, 0, 1, &nb), 0);
    gd_nettoye_liste_zab(0);
    EXPECT_EQ(gd_cherche_derniere_page(), 1);
    const std::string avant = modele();
    gd_nettoye_liste_zab(0);
    EXPECT_EQ(gd_parcours_dern_page(1, 0), 1);
    EXPECT_EQ(modele(), avant);
    int typ = 0, zone = 0, ref = 0, cre = 0;
    // Looks on page 1 for a window showing the given database: type 2 comes first for 0, and none
    // shows 1.
    EXPECT_EQ(gd_premiere_fenetre_vide(1, 0, &typ, &zone, &ref, &cre), 0);
    EXPECT_EQ(typ, 2);
    EXPECT_EQ(gd_premiere_fenetre_vide(1, 1, &typ, &zone, &ref, &cre), 1);
}

TEST_F(SheetLists, FullTypeTableRefusesANineteenthType)
{
    for (int t = 1; t <= GD_NB_FEN_TYPE; t++)
        ASSERT_EQ(gd_cree_sfen_default(t, 1, 0, 0, -1, 0), 0);
    const std::string avant = modele();
    EXPECT_EQ(gd_trouve_cree_type_fen(40), -1);
    EXPECT_EQ(gd_cree_zab_supplement(40, 0), 1);
    EXPECT_EQ(gd_cree_sfen_default(40, 1, 0, 0, -1, 0), 1);
    EXPECT_EQ(modele(), avant);
    // A full table still finds the types it holds: type 7 was created seventh, hence index 6.
    EXPECT_EQ(gd_trouve_cree_type_fen(7), 6);
    // Deleting an entry moves the later ones down.
    EXPECT_EQ(gd_delete_membre_liste_fen(0), 0);
    EXPECT_EQ(gd_fen_presente(1), -1);
    EXPECT_EQ(gd_fen_presente(2), 0);
    EXPECT_EQ(gd_nb_liste_fen_type(), GD_NB_FEN_TYPE - 1);
}

}  // namespace
