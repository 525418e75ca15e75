// The catalogue file panel's list: layouts, sort keys, selection typed or kept in list 7, the size
// summary, the panel refused when its lines cannot be allocated; and the panel itself on the
// shared X server with a window manager, typed and clicked through XTest.
#include "gx_test.h"

#include "tk_test.h"

#include "agc_bdd.h"
#include "ba_msg.h"
#include "ba_sta.h"
#include "fi_tab.h"
#include "fi_sel.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_bmp.h"
#include "x11_itm.h"
#include "x11_pal.h"
#include "x11_lst.h"
#include "x11_sel.h"
#include "zvtest.h"

#include <X11/keysym.h>
#include <Xm/List.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class CatalogueList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        init_tab_fic();
        istate[IS_FORMAT_DATE] = 1;
    }
    void TearDown() override
    {
        desalloue_liste_catalog();
        desalloue_tab_fic();
        desalloue_init();
        desalloue_allocC();
    }
    int ajoute(const char* nom, uint32_t taille = 0, uint32_t date = 0, uint16_t heure = 0)
    {
        const int i = alloue_tab_fic();
        EXPECT_GE(i, 0);
        string_realloc(&tab[i].nom_fic, nom, -1);
        string_realloc(&tab[i].libelle, nom, -1);
        tab[i].taille = taille;
        tab[i].date = date;
        tab[i].heure = heure;
        return i;
    }
    std::vector<std::string> lignes() const
    {
        std::vector<std::string> v;
        for (int k = 0; k < lnstate[7]; ++k) v.push_back(lsstate[7] + k * LONG_SSTATE);
        return v;
    }
    std::vector<int> choisis() const { return std::vector<int>(lcstate[7], lcstate[7] + listate[7]); }
    std::vector<std::string> noms() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < index_tab; ++i) v.push_back(tab[i].nom_fic.str);
        return v;
    }
    // As the list handlers rebuild list 7.
    void reconstruit()
    {
        ASSERT_EQ(formate_catalog(), 0);
        select_liste_catalog();
    }
    // The user's clicks: list 7's selection as the interaction layer keeps it.
    void clique(std::vector<int> lignes)
    {
        alloue_select_catalog(int(lignes.size()));
        std::copy(lignes.begin(), lignes.end(), lcstate[7]);
    }
};

TEST_F(CatalogueList, DirectoryLayoutNameDateAndSize)
{
    ajoute("PUMP.ZOR", 1500, 1010507, 1030);
    ajoute("A.ZOR", 0, 0, 0);
    ajoute("NODATE.ZOR", 42, 1010507, 0);
    prepare_page_catalog(1, 0, "/d/", "/i/");
    bstate[BS_CATALOGUE_CHANGE] = 0;
    ASSERT_EQ(formate_catalog(), 0);
    EXPECT_EQ(lnstate[7], 3);
    EXPECT_EQ(listate[7], 0);
    // Names 10 wide, date and time 14 (blank without them), size 8 (blank when 0).
    const std::string blanc_date(14, ' ');
    EXPECT_EQ(lignes(), (std::vector<std::string>{"PUMP.ZOR   07/05/101 10:30     1500",
                                                  "A.ZOR      " + blanc_date + " " + std::string(8, ' '),
                                                  "NODATE.ZOR " + blanc_date + "       42"}));
}

TEST_F(CatalogueList, CatalogueLayoutsByMode)
{
    const int i = ajoute("VALVE.CAT");
    STRUCT_TAB_FIC& r = tab[i];
    r.type = 5;
    r.flags = 5;
    r.etat = 1;
    r.val1 = 1, r.val2 = 22, r.val3 = 333;
    string_realloc(&r.libelle, "Label", -1);
    string_realloc(&r.texte1, "first", -1);
    string_realloc(&r.texte2, "second", -1);
    r.vues = 4 | 8;
    alloue_tab_fic_icone(i, const_cast<char*>("IC.BMP"), const_cast<char*>("IC.BMP"));
    struct Cas {
        int mode, choix;
        std::string ligne;
    } cas[] = {
        {0, 2, "VALVE.CAT                        "},
        {2, 2, "VALVE.CAT   5 T-F C   1  22 333 Label        IC.BMP"},
        {1, 2, "VALVE.CAT   5 T-F X Label        IC.BMP"},
        {1, 3, "VALVE.CAT first                second              "},
        {2, 4, "VALVE.CAT 3Dc --- 3Ds ---     "},
        {1, 1, "VALVE.CAT                        "},
        {3, 7, "VALVE.CAT                        "},
    };
    for (const Cas& c : cas) {
        prepare_page_catalog(1, c.mode, "", "");
        istate[IS_DISPOSITION_CATALOGUE] = c.choix;
        ASSERT_EQ(formate_catalog(), 0);
        ASSERT_EQ(lnstate[7], 1);
        EXPECT_EQ(lignes()[0], c.ligne) << c.mode << " " << c.choix;
    }
    // Every line holds at most 79 characters.
    string_realloc(&r.nom_fic, std::string(120, 'N').c_str(), -1);
    prepare_page_catalog(1, 2, "", "");
    istate[IS_DISPOSITION_CATALOGUE] = 2;
    formate_catalog();
    EXPECT_EQ(lignes()[0], std::string(79, 'N'));
}

TEST_F(CatalogueList, SortKeysOfTheColumns)
{
    struct Cas {
        int mode, colonne, sens, cle;
    } cas[] = {
        {0, 2, 1, 1}, {0, 2, 2, 2}, {1, 3, 1, 3}, {1, 3, 2, 4}, {0, 4, 1, 5}, {0, 4, 2, 6}, {0, 5, 2, 7},
        {0, 6, 1, 0}, {1, 6, 1, 0}, {2, 6, 1, 9}, {2, 2, 2, 2}, {2, 5, 1, 7}, {0, 1, 1, 0}, {0, 7, 1, 0},
        {3, 2, 1, 0}, {4, 6, 1, 0},
    };
    for (const Cas& c : cas) {
        int cle = -1;
        EXPECT_EQ(calc_no_tri(c.mode, c.colonne, c.sens, &cle), 0);
        EXPECT_EQ(cle, c.cle) << c.mode << " " << c.colonne << " " << c.sens;
    }
    // The panel sorts by its column when the list is rebuilt; column 1 leaves the order.
    ajoute("B.PCE", 30);
    ajoute("C.PCE", 10);
    ajoute("A.PCE", 20);
    prepare_page_catalog(1, 0, "", "");
    istate[IS_COLONNE_TRI_CATALOGUE] = 1;
    bstate[BS_CATALOGUE_CHANGE] = 1;
    reconstruit();
    EXPECT_EQ(noms(), (std::vector<std::string>{"B.PCE", "C.PCE", "A.PCE"}));
    istate[IS_COLONNE_TRI_CATALOGUE] = 4, istate[IS_SENS_TRI_CATALOGUE] = 2;
    bstate[BS_CATALOGUE_CHANGE] = 1;
    reconstruit();
    EXPECT_EQ(noms(), (std::vector<std::string>{"B.PCE", "A.PCE", "C.PCE"}));
    EXPECT_EQ(lignes()[0].substr(0, 5), "B.PCE");
    // The pattern restricts the list; what is selected stays.
    clique({2});
    memo_select_fichier_catalog();
    strcpy(sstate[37], "B*");
    bstate[BS_CATALOGUE_CHANGE] = 1;
    reconstruit();
    EXPECT_EQ(noms(), (std::vector<std::string>{"B.PCE", "C.PCE"}));
    EXPECT_EQ(choisis(), std::vector<int>{1});
    EXPECT_EQ(bstate[BS_CATALOGUE_CHANGE], 0);
}

TEST_F(CatalogueList, SizeSummary)
{
    ajoute("A", 1500);
    ajoute("B", 2500000);
    prepare_page_catalog(1, 0, "", "");
    reconstruit();
    EXPECT_STREQ(sstate[68], "Select 0 (0.00 Ko) / Total 2 (2.50 Mo)");
    clique({0});
    memo_select_fichier_catalog();
    calc_taille_nb();
    EXPECT_STREQ(sstate[68], "Select 1 (1.50 Ko) / Total 2 (2.50 Mo)");
    const struct {
        double t, c;
        int n, nc;
        const char* texte;
    } cas[] = {
        {0, 0, 0, 0, "Select 0 (0.00 Ko) / Total 0 (0.00 Ko)"},
        {1000000, 1000000, 1, 1, "Select 1 (1000.00 Ko) / Total 1 (1000.00 Ko)"},
        {1000001, 999, 3, 1, "Select 1 (1.00 Ko) / Total 3 (1.00 Mo)"},
        {5e9, 2e9, 9, 4, "Select 4 (2000.00 Mo) / Total 9 (5000.00 Mo)"},
    };
    for (const auto& c : cas) {
        aff_taille_nb(c.t, c.c, c.n, c.nc);
        EXPECT_STREQ(sstate[68], c.texte);
    }
    raz_var_panel();
    EXPECT_STREQ(sstate[68], "");
}

TEST_F(CatalogueList, TypedNameInSingleSelection)
{
    ajoute("PART.PCE");
    ajoute("part.PCE");
    ajoute("OTHER.PCE");
    prepare_page_catalog(1, 0, "", "");
    reconstruit();
    char nom[LONG_SSTATE] = "part.PCE";
    EXPECT_EQ(verifie_selection_catalog(nom), 0);
    EXPECT_STREQ(nom, "PART.PCE");
    EXPECT_EQ(choisis(), std::vector<int>{0});
    strcpy(nom, "other.pce");
    EXPECT_EQ(verifie_selection_catalog(nom), 2);
    EXPECT_EQ(choisis(), std::vector<int>{2}) << "one file at a time";
    strcpy(nom, "NONE.PCE");
    EXPECT_EQ(verifie_selection_catalog(nom), -1);
    EXPECT_TRUE(choisis().empty());
    EXPECT_EQ(lcstate[7], nullptr);
    // The same name twice: the second time deselects it.
    strcpy(nom, "OTHER.PCE");
    verifie_selection_catalog(nom);
    strcpy(nom, "OTHER.PCE");
    // In single selection the table is cleared first, so typing it again selects it again.
    EXPECT_EQ(verifie_selection_catalog(nom), 2);
    EXPECT_EQ(choisis(), std::vector<int>{2});
}

TEST_F(CatalogueList, TypedPatternInMultipleSelection)
{
    for (const char* n : {"A1", "B1", "A2", "C1", "A3"}) ajoute(n);
    prepare_page_catalog(2, 0, "", "");
    reconstruit();
    clique({3});
    char motif[LONG_SSTATE] = "a*";
    EXPECT_EQ(verifie_selection_catalog(motif), 4);
    // C1 was clicked first (rank 0), A1, A2, A3 come with ranks 0, 1, 2 of this call: equal ranks
    // in table order.
    EXPECT_EQ(choisis(), (std::vector<int>{0, 3, 2, 4}));
    strcpy(motif, "A*");
    EXPECT_EQ(verifie_selection_catalog(motif), 4);
    EXPECT_EQ(choisis(), std::vector<int>{3});
    strcpy(motif, "Z*");
    EXPECT_EQ(verifie_selection_catalog(motif), -1);
    EXPECT_EQ(choisis(), std::vector<int>{3});
}

TEST_F(CatalogueList, SelectionKeptInTheOrderOfTheClicks)
{
    for (const char* n : {"A", "B", "C", "D"}) ajoute(n);
    prepare_page_catalog(4, 0, "", "");
    reconstruit();
    clique({2, 0, 1});
    memo_select_fichier_catalog();
    EXPECT_EQ(tab[2].ordre, 0);
    EXPECT_EQ(tab[0].ordre, 1);
    EXPECT_EQ(tab[1].ordre, 2);
    select_liste_catalog();
    EXPECT_EQ(choisis(), (std::vector<int>{2, 0, 1}));
    tri_tableau(8);
    EXPECT_EQ(noms(), (std::vector<std::string>{"C", "A", "B", "D"}));
    demarque_fichier_catalog();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(get_flag_g(i), 0);
    // The icon press takes the last selected file's name.
    clique({1, 3});
    affiche_icone_catalog(1, 0);
    EXPECT_STREQ(sstate[38], "D");
}

// Lines that cannot be allocated: the panel is not shown, nothing is chosen.
TEST_F(CatalogueList, PanelRefusedWhenItsLinesCannotBeAllocated)
{
    ajoute("A.PCE");
    ajoute("B.PCE");
    testing::internal::CaptureStdout();
    std::vector<std::pair<void*, unsigned>> pris;
    for (unsigned t = 1u << 22; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    testing::internal::GetCapturedStdout();
    int n = 7;
    EXPECT_EQ(gere_page_nom(1, 0, 0, nullptr, &n, 0, 0, 0, const_cast<char*>("/"), const_cast<char*>("/"), 0), 2);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(lnstate[7], 0);
    EXPECT_EQ(lsstate[7], nullptr);
    EXPECT_EQ(noms(), (std::vector<std::string>{"A.PCE", "B.PCE"}));
    for (auto& [p, t] : pris) freeC(p, t);
}

namespace fs = std::filesystem;

// The shipped panels (panel 8 is the file selection panel) and messages over a main window,
// with the message line and a graphic window that the input routine reads keys from.
class CataloguePanel : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        const std::string panels = zvtest::read_file(zvtest::data_file("PAN_COMM.DAT"));
        const std::string messages = zvtest::read_file(zvtest::data_file("msg") / "MSG_PANE.DAT");
        ASSERT_NE(charge_panels(panneaux_, panels.c_str(), messages.c_str()), FEN_NON_OUVERTE);
        char t[TAILLE_TEXTE_MSG];
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        ASSERT_EQ(f_er_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        istate[IS_FORMAT_DATE] = 1;
        // Large enough for the panel's buttons to show below the list.
        grx_affecte_position_taille_panel_selection(-1, -1, 600, 460);
        for (const char* n : {"A.PCE", "B.PCE", "C.PCE", "X.DXF"}) std::ofstream(dir_.file(n)) << n;
        delai_script_ = std::chrono::milliseconds(300);
        settle();
    }
    void TearDown() override
    {
        desalloue_tab_fic();
        ferme_fenetre_liste();
        ferme_fenetre_message();
        efface_question(0);
        decharge_panels();
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    // The pointer into the graphic window, where the input routine reads the keys.
    void vers_graphique()
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(g_), DefaultRootWindow(peer_), 300, 200, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void attend_panel()
    {
        ASSERT_TRUE(attend_presence_titre("Selection")) << "no selection panel";
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    bool attend_presence_titre(const char* titre)
    {
        for (int i = 0; i < 1500; ++i) {
            if (gxtest::cherche(peer_, DefaultRootWindow(peer_), titre)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // A button of an item of the selection panel (1 list, 2 name field, 3 typed name field,
    // 4 validate, 5 cancel, 6 options), its last widget.
    int bouton_item(int item)
    {
        int b[8], n = 8;
        recup_boutons_item(8, item, &n, b);
        return n > 0 ? b[n - 1] : -1;
    }
    // The name field is clicked near its right end, which the panel's buttons leave uncovered.
    void tape_nom(const char* nom)
    {
        Widget w = grx_recup_objet_bout(bouton_item(3));
        ASSERT_NE(w, nullptr);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(w), &a);
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, XtWindow(w), DefaultRootWindow(peer_), a.width - 6, a.height / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tape(nom);
        touche(XK_Return);
    }
    void clique_bouton(int item)
    {
        vers_bouton(bouton_item(item));
        clic();
    }
    // A click on line `pos` (from 1) of list 7.
    void clique_ligne(int pos)
    {
        Widget l = static_cast<Widget>(grx_recup_objet_item_liste(8, 7));
        Position x = 0, y = 0;
        Dimension w = 0, h = 0;
        ASSERT_TRUE(l && XmListPosToBounds(l, pos, &x, &y, &w, &h)) << pos;
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, XtWindow(l), DefaultRootWindow(peer_), x + 5, y + h / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
        // Apart by more than the double-click time.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    void photo(const char* nom)
    {
        if (const char* d = getenv("ZV_SHOT_DIR"))
            (void)!system(("import -display " + server_->name() + " -window root " + d + "/" + nom + ".png").c_str());
    }
    // Answers the question by its first answer, typed as its first letter.
    void oui()
    {
        ASSERT_TRUE(attend_presence_titre("Question")) << "no question";
        vers_graphique();
        tape("y");
    }
    std::vector<std::string> noms() const
    {
        std::vector<std::string> v;
        for (int i = 0; i < index_tab; ++i) v.push_back(tab[i].nom_fic.str);
        return v;
    }
    std::string d() const { return dir_.path().string(); }

    zvtest::TempDir panneaux_, dir_;
    int g_ = 0;
};

TEST_F(CataloguePanel, OneFileTypedClickedOrCancelled)
{
    struct Cas {
        const char* nom;
        int exige;  // istate 142: a typed name must be in the list
        std::function<void()> script;
        int resultat;
        std::vector<std::string> tete;
        int choisi;
        const char* tape;
    } cas[] = {
        {"typed name found", 1, [this] { attend_panel(), photo("catalogue"), tape_nom("b"); }, 1, {"B.PCE"}, 1,
         "B.PCE"},
        {"typed name confirmed", 0, [this] { attend_panel(), tape_nom("c"), oui(); }, 1, {"C.PCE"}, 1, "C.PCE"},
        {"clicked line and validate", 1,
         [this] { attend_panel(), clique_ligne(1), photo("catalogue_clic"), clique_bouton(4); }, 1, {"A.PCE"}, 1,
         "A.PCE"},
        {"name not listed, not required", 0, [this] { attend_panel(), tape_nom("new"); }, 1, {}, 0, "NEW.PCE"},
        {"cancel button", 1, [this] { attend_panel(), clique_ligne(2), clique_bouton(5); }, 2, {}, -1, nullptr},
        {"escape", 1, [this] { attend_panel(), vers_graphique(), touche(XK_Escape); }, 2, {}, -1, nullptr},
    };
    for (const Cas& c : cas) {
        desalloue_tab_fic();
        istate[IS_CATALOGUE_SELECTION_EXIGEE] = c.exige;
        sstate[38][0] = 0;
        // The list sorted by name: lines A, B, C.
        istate[IS_COLONNE_TRI_CATALOGUE] = 2, istate[IS_SENS_TRI_CATALOGUE] = 1;
        char rep[LONG_SSTATE], ext[] = "PCE", icones[] = "";
        snprintf(rep, sizeof rep, "%s", d().c_str());
        const int r = joue([&] { return gere_fic(rep, nullptr, ext, icones, 0, 0, 0); }, c.script);
        EXPECT_EQ(r, c.resultat) << c.nom;
        EXPECT_FALSE(panel_ouvert_ref(8)) << c.nom;
        EXPECT_EQ(lnstate[7], 0) << c.nom << ": list 7 freed";
        ASSERT_EQ(get_max_index_g(), 3) << c.nom << ": the .PCE files only";
        int n = 0;
        for (int i = 0; i < 3; ++i) n += get_flag_g(i);
        if (c.choisi >= 0) {
            EXPECT_EQ(n, c.choisi) << c.nom;
        }
        if (!c.tete.empty()) {
            EXPECT_EQ(noms()[0], c.tete[0]) << c.nom;
            EXPECT_EQ(get_flag_g(0), 1) << c.nom;
        }
        if (c.tape) {
            EXPECT_STREQ(sstate[38], c.tape) << c.nom;
        }
        EXPECT_STREQ(sstate[45], "PCE");
    }
}

// Several files clicked in the order C, A, B: the table starts with them in that order.
TEST_F(CataloguePanel, SeveralFilesInTheOrderOfTheClicks)
{
    istate[IS_CATALOGUE_SELECTION_EXIGEE] = 1;
    istate[IS_COLONNE_TRI_CATALOGUE] = 2, istate[IS_SENS_TRI_CATALOGUE] = 1;
    char rep[LONG_SSTATE], ext[] = "PCE", icones[] = "";
    snprintf(rep, sizeof rep, "%s", d().c_str());
    strcpy(sstate[38], "stale");
    const int r = joue([&] { return gere_fic_multiple(rep, nullptr, ext, icones, 3, 0, 0, 0); },
                       [this] {
                           attend_panel();
                           clique_ligne(3), clique_ligne(1), clique_ligne(2);
                           photo("catalogue_multiple");
                           clique_bouton(4);
                       });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(noms(), (std::vector<std::string>{"C.PCE", "A.PCE", "B.PCE"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get_flag_g(i), 1);
}

// An empty directory: an empty list; only a typed name validates.
TEST_F(CataloguePanel, EmptyDirectory)
{
    zvtest::TempDir vide;
    istate[IS_CATALOGUE_SELECTION_EXIGEE] = 0;
    char rep[LONG_SSTATE], ext[] = "PCE", icones[] = "";
    snprintf(rep, sizeof rep, "%s", vide.path().c_str());
    const int r = joue([&] { return gere_fic(rep, nullptr, ext, icones, 0, 0, 0); },
                       [this] { attend_panel(), clique_bouton(4), tape_nom("part"); });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(get_max_index_g(), 0);
    EXPECT_STREQ(sstate[38], "PART.PCE");
}

// While the panel is open the file chooser does not start.
TEST_F(CataloguePanel, ChooserRefusedWhileThePanelIsOpen)
{
    ASSERT_EQ(affiche_panel_selection(581, 580, 582), 0);
    settle();
    ASSERT_TRUE(panel_ouvert_ref(8));
    char rep[LONG_SSTATE] = "/tmp/", nom[LONG_SSTATE] = "A.PCE", ext[] = "PCE", icones[] = "";
    int erreur = -1;
    EXPECT_EQ(select_un_fic(0, icones, rep, ext, nom, &erreur), 0);
    EXPECT_EQ(erreur, 0);
    EXPECT_STREQ(rep, "/tmp/");
    EXPECT_STREQ(nom, "A.PCE");
    supprime_un_panel(8);
}

// The icon button cycles through the icons of the last selected file: four icons go round and
// back to the first; with two the last one stays. An icon is taken from the listed directory, or
// from the icon directory when the listed one has no such file. Each icon is a solid square of
// its own palette colour, read back from the button on the screen; a file without icons shows
// the bare button.
TEST_F(CataloguePanel, IconCycleOfTheLastSelectedFile)
{
    zvtest::TempDir icones;
    auto carre = [](const fs::path& rep, const char* nom, int indice) {
        std::vector<unsigned char> pix(24 * 24, static_cast<unsigned char>(indice));
        std::string r = rep.string() + "/";
        ASSERT_EQ(ecrit_fichier_bitmap_256(r.data(), const_cast<char*>(nom), pix.data(), 24, 24), 0) << nom;
    };
    // I3 is in both directories: the listed directory's one is shown.
    carre(dir_.path(), "I1.BMP", 9);
    carre(icones.path(), "I2.BMP", 10);
    carre(dir_.path(), "I3.BMP", 11);
    carre(icones.path(), "I3.BMP", 12);
    carre(icones.path(), "I4.BMP", 13);
    carre(dir_.path(), "J1.BMP", 14);
    carre(icones.path(), "J2.BMP", 17);
    auto couleur = [](int indice) {
        int c[3];
        grx_recup_rgb(indice, c);
        return (unsigned long)(c[0] << 16 | c[1] << 8 | c[2]);
    };
    std::vector<unsigned long> vues;
    for (int k : {9, 10, 11, 12, 13, 14, 17}) vues.push_back(couleur(k));
    std::sort(vues.begin(), vues.end());
    ASSERT_EQ(std::unique(vues.begin(), vues.end()), vues.end()) << "palette colours not distinct";

    desalloue_tab_fic();
    init_tab_fic();
    auto fichier = [](const char* nom, std::vector<const char*> ic) {
        const int i = alloue_tab_fic();
        ASSERT_GE(i, 0);
        string_realloc(&tab[i].nom_fic, nom, -1);
        string_realloc(&tab[i].libelle, nom, -1);
        for (const char* n : ic) ASSERT_EQ(alloue_tab_fic_icone(i, const_cast<char*>(n), const_cast<char*>(n)), 0);
    };
    fichier("A.PCE", {"I1.BMP", "I2.BMP", "I3.BMP", "I4.BMP"});
    fichier("B.PCE", {"J1.BMP", "J2.BMP"});
    fichier("C.PCE", {});
    istate[IS_CATALOGUE_SELECTION_EXIGEE] = 1;
    istate[IS_COLONNE_TRI_CATALOGUE] = 0;
    sstate[38][0] = 0;
    // The colour in the middle of the icon button after each step of the script.
    std::vector<unsigned long> lu;
    auto icone = [this, &lu] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Widget b = grx_recup_objet_bout(bouton_item(1));
        ASSERT_NE(b, nullptr);
        XWindowAttributes a;
        XSync(peer_, False);
        XGetWindowAttributes(peer_, XtWindow(b), &a);
        lu.push_back(zvtest::read_pixel(peer_, XtWindow(b), a.width / 2, a.height / 2) & 0xffffff);
    };
    auto presse = [this, &icone] {
        clique_bouton(1);
        icone();
    };
    char rep[LONG_SSTATE], rep_ic[LONG_SSTATE], titre[] = "";
    snprintf(rep, sizeof rep, "%s", d().c_str());
    snprintf(rep_ic, sizeof rep_ic, "%s", icones.path().c_str());
    int nombre = -1;
    const int r = joue([&] { return gere_page_nom(1, 2, 0, titre, &nombre, 0, 0, 0, rep, rep_ic, 0); },
                       [&] {
                           attend_panel();
                           icone();
                           clique_ligne(1);
                           icone();
                           for (int k = 0; k < 4; ++k) presse();
                           photo("catalogue_icone");
                           clique_ligne(2);
                           icone();
                           for (int k = 0; k < 2; ++k) presse();
                           clique_ligne(3);
                           icone();
                           presse();
                           clique_bouton(4);
                       });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(nombre, 1);
    // Nothing selected, and a file without icons: the bare button.
    ASSERT_FALSE(lu.empty());
    const unsigned long nu = lu[0];
    EXPECT_EQ(std::find(vues.begin(), vues.end(), nu), vues.end());
    const std::vector<unsigned long> attendu = {nu, couleur(9), couleur(10), couleur(11), couleur(13), couleur(9),
                                                couleur(14), couleur(17), couleur(17), nu, nu};
    EXPECT_EQ(lu, attendu);
    // The name field shows the last selected file, which heads the table.
    EXPECT_STREQ(sstate[38], "C.PCE");
    EXPECT_EQ(noms()[0], "C.PCE");
}

}  // namespace
