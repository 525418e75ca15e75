// The Sheet menu of the program: its entries reach the sheet module by their function codes.
#include "zvcam_program.h"


namespace {

// The title of the window whose title starts with base, or "" when there is none.
std::string titre(Display* d, const char* base)
{
    const Window w = fenetre(d, DefaultRootWindow(d), base);
    return w ? nom_fenetre(d, w) : std::string();
}

class SheetMenuOnScreen : public DessinOnScreen {
protected:
    // The Sheet title stands after the wider Measure and Piece titles: clicks at its place,
    // then at the entry's row of its pull-down.
    static std::vector<Geste> entree(int rang)
    {
        std::vector<Geste> g(2);
        g[0].cx = 284, g[0].cy = 16;
        g[1].cx = 294, g[1].cy = 15 + 23 * rang;
        return g;
    }
    // A sheet window across the middle of the sheet's base window, its two corners clicked, then
    // Escape; the base window's place, empty when there is none.
    static Place fenetre_au_milieu(Display* d)
    {
        const Window w = attend_fenetre(d, "Base:annex");
        if (!w) return Place{};
        const Place base = place(d, w);
        usleep(500000);
        zvtest::fake_click(d, base.x + base.l / 4, base.y + base.h / 4);
        usleep(600000);
        zvtest::fake_click(d, base.x + base.l * 3 / 4, base.y + base.h * 3 / 4);
        usleep(1000000);
        zvtest::fake_key(d, XK_Escape);
        usleep(800000);
        return base;
    }
    // The OK of the Fill panel w, low in it.
    static void ok_remplir(Display* d, Window w)
    {
        std::vector<Window> f;
        feuilles(d, w, &f);
        const Place p = place(d, w);
        for (Window c : f)
            if (Place q = place(d, c); q.y > p.y + p.h * 2 / 3 && q.l > 20 && q.h > 10) {
                clique_centre(d, q);
                break;
            }
    }
    // Quit: *question says whether the changed piece was asked about; the answer is No.
    void quitte_sans_sauver(std::vector<Geste>& g, bool* question, const char* vue = nullptr)
    {
        g.push_back(FIN);
        g.push_back(regarde([=, this](Display* d, int, int) {
            *question = attend_fenetre(d, "Question") != 0;
            usleep(300000);
            if (vue) photo(vue);
        }));
        g.push_back(touche(XK_n));
    }
};

// Sheet, Open the sheet and Close the sheet: the sheet entry routes codes 25050 and 25051 to the
// commands that lay out the sheet's base window on its annex database and give the window back
// to the piece.
TEST_F(SheetMenuOnScreen, OpenTheSheetReachesTheSheetCommand)
{
    bool ouverte = false, fermee = false;
    std::vector<Geste> g = entree(1);
    g.push_back(regarde([&](Display* d, int, int) {
        ouverte = attend_fenetre(d, "Base:annex") != 0;
        photo("feuille_ouverte");
    }));
    // The pull-down as the user sees it before choosing Close the sheet.
    const std::vector<Geste> ferme = entree(3);
    g.push_back(ferme[0]);
    g.push_back(regarde([&](Display*, int, int) {
        usleep(300000);
        photo("feuille_menu_ouvert");
    }));
    g.push_back(ferme[1]);
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           fermee = attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0; }) &&
                                    attend_fenetre(d, "Base:piece") != 0;
                           photo("feuille_menu");
                       }),
                       FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(ouverte) << "the sheet's base window";
    EXPECT_TRUE(fermee) << "the window back on the piece";
}

// The vocabulary field command typed on an open sheet: two clicks in the sheet's base window each
// put the field's text where they fall, nothing elsewhere changes, and Escape ends the command
// with the sheet open and the program answering.
TEST_F(SheetMenuOnScreen, TheVocabularyFieldPutsItsTextWhereClicked)
{
    std::vector<Geste> g = entree(1);
    int bx = 0, by = 0, bl = 0, bh = 0;
    std::vector<unsigned long> avant;
    auto lit = [&](Display* d) {
        std::vector<unsigned long> v;
        Image im(d, bx, by, bl, bh);
        if (!im.ok()) return v;
        for (int j = by; j < by + bh; ++j)
            for (int i = bx; i < bx + bl; ++i) v.push_back(im.pixel(i, j));
        return v;
    };
    g.push_back(regarde([&](Display* d, int, int) {
        const Window w = attend_fenetre(d, "Base:annex");
        if (!w) return;
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        Window e = 0;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &bx, &by, &e);
        bl = a.width, bh = a.height;
        usleep(500000);
        avant = lit(d);
    }));
    g.push_back(frappe("!25100"));
    // The two places, a third and two thirds across the middle of the base window.
    const int places[2][2] = {{1, 3}, {2, 3}};
    std::vector<int> changes[2];
    int ailleurs = -1;
    g.push_back(regarde([&](Display* d, int, int) {
        usleep(1000000);
        photo("champ_vocabulaire_panneau");
        // The command's panel may lie over the base window; its fields change with each text.
        int qx = 0, qy = 0, ql = 0, qh = 0;
        if (const Window q = fenetre(d, DefaultRootWindow(d), "vocabulary field")) {
            XWindowAttributes a;
            XGetWindowAttributes(d, q, &a);
            Window e = 0;
            XTranslateCoordinates(d, q, DefaultRootWindow(d), 0, 0, &qx, &qy, &e);
            ql = a.width, qh = a.height;
        }
        auto sous_panneau = [&](int x, int y) { return x >= qx - 8 && x < qx + ql + 8 && y >= qy - 30 && y < qy + qh + 8; };
        std::vector<unsigned long> precedent = lit(d);
        for (int k = 0; k < 2; ++k) {
            const int px = bx + bl * places[k][0] / places[k][1], py = by + bh / 2;
            zvtest::fake_click(d, px, py);
            usleep(1200000);
            const std::vector<unsigned long> apres = lit(d);
            if (apres.size() != precedent.size() || apres.empty()) return;
            // What changed around this click, and away from every click so far (the text placed
            // before may be redrawn as no longer the current one).
            auto autour = [&](int x, int y, int m) {
                return std::abs(x - (bx + bl * places[m][0] / places[m][1])) <= 80 && std::abs(y - py) <= 40;
            };
            int pres = 0, loin = 0;
            for (int j = 0; j < bh; ++j)
                for (int i = 0; i < bl; ++i) {
                    const size_t n = size_t(j) * size_t(bl) + size_t(i);
                    const int x = bx + i, y = by + j;
                    if (apres[n] == precedent[n] || sous_panneau(x, y)) continue;
                    if (autour(x, y, k))
                        ++pres;
                    else if (k == 0 || !autour(x, y, 0))
                        ++loin;
                }
            changes[k] = {pres, loin};
            precedent = apres;
        }
        photo("champ_vocabulaire_textes");
        ailleurs = 0;
    }));
    g.push_back(touche(XK_Escape));
    bool ouverte = false;
    g.push_back(regarde([&](Display* d, int, int) {
        usleep(800000);
        ouverte = fenetre(d, DefaultRootWindow(d), "Base:annex") != 0;
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(bl, 0) << "the sheet's base window";
    ASSERT_EQ(ailleurs, 0) << "the clicks were not made";
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(changes[k].size(), 2u) << k;
        EXPECT_GT(changes[k][0], 20) << "no text at click " << k;
        EXPECT_EQ(changes[k][1], 0) << "pixels changed away from click " << k;
    }
    EXPECT_TRUE(ouverte) << "the sheet after Escape";
}

// A circle drawn (the title gains its "*"), Sheet > New sheet answered No to the save question,
// a circle drawn on the sheet, then Sheet > Close, which asks whether to save the changed sheet
// (No): the piece is still changed, its title keeps the "*" and Quit asks whether to save it.
TEST_F(SheetMenuOnScreen, ASheetKeepsThePiecesChangedMark)
{
    std::string avant, apres;
    bool question_fin = false, question_feuille = false;
    // The Circles icon, the centre and a point of the circle.
    std::vector<Geste> g = {::clic(21, 94), ::clic(300, 700), ::clic(450, 700), touche(XK_Escape), touche(XK_Escape)};
    g.push_back(regarde([&](Display* d, int, int) {
        attend([&] { return titre(d, "Base:piece").find("*") != std::string::npos; });
        avant = titre(d, "Base:piece");
        photo("feuille_marque_cercle");
    }));
    // New sheet; a question on the piece, if the settings close its windows, answered No.
    const std::vector<Geste> nouvelle = entree(2);
    g.insert(g.end(), nouvelle.begin(), nouvelle.end());
    g.push_back(regarde([&](Display* d, int, int) {
        for (int i = 0; i < 20 && !fenetre(d, DefaultRootWindow(d), "Base:annex"); ++i) {
            if (fenetre(d, DefaultRootWindow(d), "Question")) {
                zvtest::fake_key(d, XK_n, 0);
                usleep(300000);
            }
            usleep(100000);
        }
        attend_fenetre(d, "Base:annex");
        photo("feuille_nouvelle");
    }));
    g.insert(g.end(), {::clic(21, 94), ::clic(600, 400), ::clic(700, 400), touche(XK_Escape), touche(XK_Escape)});
    g.push_back(regarde([&](Display*, int, int) {
        usleep(500000);
        photo("feuille_cercle_sur_feuille");
    }));
    const std::vector<Geste> ferme = entree(3);
    g.insert(g.end(), ferme.begin(), ferme.end());
    g.push_back(regarde([&](Display* d, int, int) {
        question_feuille = attend_fenetre(d, "Question") != 0;
        usleep(300000);
        photo("feuille_fermer_question");
        zvtest::fake_key(d, XK_n, 0);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0 && !titre(d, "Base:piece").empty(); });
        usleep(500000);
        apres = titre(d, "Base:piece");
        photo("feuille_fermee_marque");
    }));
    quitte_sans_sauver(g, &question_fin, "feuille_quitter_question");
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_NE(avant.find("  *"), std::string::npos) << "the drawn circle marks the piece: " << avant;
    EXPECT_NE(apres.find("  *"), std::string::npos) << "the piece keeps its mark after the sheet: " << apres;
    EXPECT_TRUE(question_feuille) << "closing the changed sheet asks whether to save it";
    EXPECT_TRUE(question_fin) << "Quit asks whether to save the changed piece";
}

// A sheet saved and closed, a segment drawn on the piece (its title gains the "*"), then the
// read of that sheet: the question on the piece's changes, when the settings close its windows,
// answered Cancel, leaves no sheet, the piece's window with its title and mark, and Quit asks
// whether to save the changed piece.
TEST_F(SheetMenuOnScreen, CancelOnTheSaveQuestionReadsNoSheet)
{
    auto non = [](Display* d) {
        if (attend_fenetre(d, "Question")) {
            zvtest::fake_key(d, XK_n, 0);
            usleep(500000);
        }
    };
    const fs::path fiche = dir_ / "FICHE";
    bool choix_sauve = false, choix_lu = false, question = false, annulee = false, question_fin = false;
    std::string avant, apres, annexe;
    std::vector<Geste> g = entree(2);
    g.push_back(regarde([&](Display* d, int, int) { attend_fenetre(d, "Base:annex"); }));
    g.push_back(frappe("!25056"));
    g.push_back(choisit_fichier(fiche, &choix_sauve));
    const std::vector<Geste> ferme = entree(3);
    g.insert(g.end(), ferme.begin(), ferme.end());
    g.push_back(regarde([&](Display* d, int, int) {
        usleep(500000);
        if (fenetre(d, DefaultRootWindow(d), "Question")) non(d);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0 && !titre(d, "Base:piece").empty(); });
    }));
    g.insert(g.end(), {frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape)});
    g.push_back(regarde([&](Display* d, int, int) {
        attend([&] { return titre(d, "Base:piece").find("*") != std::string::npos; });
        avant = titre(d, "Base:piece");
    }));
    g.push_back(frappe("!25054"));
    g.push_back(regarde([&](Display* d, int, int) {
        choix_lu = tape_au_choix(d, fiche);
        if (!choix_lu) return;
        question = attend_fenetre(d, "Question") != 0;
        usleep(300000);
        photo("feuille_lire_question");
        annulee = question && repond(d, true);
        usleep(1500000);
        annexe = fenetre(d, DefaultRootWindow(d), "Base:annex") ? "open" : "";
        apres = titre(d, "Base:piece");
        photo("feuille_lire_annulee");
    }));
    quitte_sans_sauver(g, &question_fin);
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix_sauve) << "the chooser of the save";
    EXPECT_TRUE(choix_lu) << "the chooser of the read";
    bool ecrite = false;
    for (const auto& e : fs::directory_iterator(dir_))
        ecrite = ecrite || e.path().filename().string().rfind("FICHE", 0) == 0;
    EXPECT_TRUE(ecrite) << "the sheet saved";
    EXPECT_NE(avant.find("  *"), std::string::npos) << avant;
    ASSERT_TRUE(question) << "reading a sheet over a changed piece asks whether to save it";
    EXPECT_TRUE(annulee);
    EXPECT_EQ(annexe, "") << "no sheet read after Cancel";
    EXPECT_EQ(apres, avant) << "the piece's window, title and mark as they were";
    EXPECT_TRUE(question_fin) << "Quit asks whether to save the changed piece";
}

// A sheet saved and closed, a segment drawn on the piece, a new sheet (the piece's question
// answered No) and a segment drawn on it. New sheet again, its question on the changed sheet
// answered Cancel: the same sheet stays, with its title, and nothing more is asked. Reading the
// saved sheet in its place asks only about the changed sheet (No): the piece's windows are
// closed already. Closing the sheet read brings back the piece's window with its segment,
// title and mark, and Quit asks whether to save the piece.
TEST_F(SheetMenuOnScreen, ASheetInPlaceOfAnotherKeepsThePieceAndCancelKeepsTheSheet)
{
    // The rightmost button of the question: Cancel.
    auto annule = [](Display* d, Window q) {
        return clique_bouton(d, q, true) && attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != q; });
    };
    // Whether a question comes within two seconds; answered No when it does.
    auto question_non = [](Display* d) {
        for (int i = 0; i < 20; ++i) {
            if (fenetre(d, DefaultRootWindow(d), "Question")) {
                usleep(300000);
                zvtest::fake_key(d, XK_n, 0);
                usleep(500000);
                return true;
            }
            usleep(100000);
        }
        return false;
    };
    const fs::path fiche = dir_ / "FICHE";
    bool choix_sauve = false, choix_lu = false, question_piece = false, question_annule = false, annulee = false;
    bool question_apres_annule = true, question_lire = false, question_apres_choix = true, lue = false;
    bool question_fin = false;
    Window annexe_avant = 0, annexe_apres = 0;
    std::string avant, apres, titre_feuille_avant, titre_feuille_apres;
    std::vector<Geste> g = entree(2);
    g.push_back(regarde([&](Display* d, int, int) { attend_fenetre(d, "Base:annex"); }));
    g.push_back(frappe("!25056"));
    g.push_back(choisit_fichier(fiche, &choix_sauve));
    const std::vector<Geste> ferme = entree(3);
    g.insert(g.end(), ferme.begin(), ferme.end());
    g.push_back(regarde([&](Display* d, int, int) {
        question_non(d);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0 && !titre(d, "Base:piece").empty(); });
    }));
    g.insert(g.end(), {frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape)});
    g.push_back(regarde([&](Display* d, int, int) {
        attend([&] { return titre(d, "Base:piece").find("*") != std::string::npos; });
        avant = titre(d, "Base:piece");
    }));
    const std::vector<Geste> nouvelle = entree(2);
    g.insert(g.end(), nouvelle.begin(), nouvelle.end());
    g.push_back(regarde([&](Display* d, int, int) {
        question_piece = question_non(d);
        attend_fenetre(d, "Base:annex");
    }));
    g.insert(g.end(), {frappe("!213"), frappe("-60,-30"), frappe("50,20"), touche(XK_Escape)});
    g.push_back(regarde([&](Display* d, int, int) {
        attend([&] { return titre(d, "Base:annex").find("*") != std::string::npos; });
        annexe_avant = fenetre(d, DefaultRootWindow(d), "Base:annex");
        titre_feuille_avant = titre(d, "Base:annex");
    }));
    g.insert(g.end(), nouvelle.begin(), nouvelle.end());
    g.push_back(regarde([&](Display* d, int, int) {
        const Window q = attend_fenetre(d, "Question");
        question_annule = q != 0;
        usleep(300000);
        photo("feuille_nouvelle_question");
        annulee = question_annule && annule(d, q);
        question_apres_annule = question_non(d);
        annexe_apres = fenetre(d, DefaultRootWindow(d), "Base:annex");
        titre_feuille_apres = titre(d, "Base:annex");
        photo("feuille_nouvelle_annulee");
    }));
    g.push_back(frappe("!25054"));
    g.push_back(regarde([&](Display* d, int, int) {
        question_lire = question_non(d);
        choix_lu = repond_au_choix(d, fiche);
        if (!choix_lu) return;
        question_apres_choix = question_non(d);
        lue = attend_fenetre(d, "Base:annex") != 0;
        usleep(500000);
        photo("feuille_lue_a_la_place");
    }));
    g.insert(g.end(), ferme.begin(), ferme.end());
    g.push_back(regarde([&](Display* d, int, int) {
        question_non(d);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0 && !titre(d, "Base:piece").empty(); });
        usleep(800000);
        apres = titre(d, "Base:piece");
        photo("feuille_lue_fermee");
    }));
    quitte_sans_sauver(g, &question_fin);
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(choix_sauve) << "the chooser of the save";
    EXPECT_NE(avant.find("  *"), std::string::npos) << avant;
    EXPECT_TRUE(question_piece) << "the new sheet asks about the changed piece whose windows it closes";
    ASSERT_TRUE(question_annule) << "a new sheet over a changed sheet asks whether to save it";
    EXPECT_TRUE(annulee);
    EXPECT_FALSE(question_apres_annule) << "Cancel ends the command";
    EXPECT_NE(annexe_avant, 0u);
    EXPECT_EQ(annexe_apres, annexe_avant) << "the same sheet stays after Cancel";
    EXPECT_EQ(titre_feuille_apres, titre_feuille_avant);
    EXPECT_TRUE(question_lire) << "reading over the changed sheet asks whether to save it";
    EXPECT_TRUE(choix_lu) << "the chooser of the read";
    EXPECT_FALSE(question_apres_choix) << "the piece, its windows closed already, is not asked about again";
    EXPECT_TRUE(lue) << "the sheet read";
    EXPECT_EQ(apres, avant) << "the piece's window, title and mark back after the sheet read";
    EXPECT_TRUE(question_fin) << "Quit asks whether to save the changed piece";
}

// A segment drawn on a new sheet, then Close from the window menu of the sheet's base window:
// the changed sheet is asked about with the window still there; Cancel keeps the same window,
// its title and mark. Closed again and answered No, the sheet goes and the piece's window comes
// back.
TEST_F(SheetMenuOnScreen, ClosingTheBaseWindowAsksAboutTheChangedSheet)
{
    // The window menu at the left of the base window's title bar, then its Close entry.
    const std::vector<Geste> fermer = {::clic(326, 47), ::clic(337, 155)};
    bool question = false, annulee = false, question_non = false, fermee = false;
    Window avant_w = 0, apres_w = 0;
    std::string avant, apres;
    std::vector<Geste> g = entree(2);
    g.push_back(regarde([&](Display* d, int, int) { attend_fenetre(d, "Base:annex"); }));
    g.insert(g.end(), {frappe("!213"), frappe("-60,-30"), frappe("50,20"), touche(XK_Escape)});
    g.push_back(regarde([&](Display* d, int, int) {
        attend([&] { return titre(d, "Base:annex").find("*") != std::string::npos; });
        avant = titre(d, "Base:annex");
        avant_w = fenetre(d, DefaultRootWindow(d), "Base:annex");
    }));
    g.insert(g.end(), fermer.begin(), fermer.end());
    g.push_back(regarde([&](Display* d, int, int) {
        const Window q = attend_fenetre(d, "Question");
        question = q != 0;
        if (!q) return;
        usleep(300000);
        photo("feuille_fenetre_question");
        if (!clique_bouton(d, q, true)) return;
        annulee = attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != q; });
        usleep(800000);
        apres = titre(d, "Base:annex");
        apres_w = fenetre(d, DefaultRootWindow(d), "Base:annex");
        photo("feuille_fenetre_annulee");
    }));
    g.insert(g.end(), fermer.begin(), fermer.end());
    g.push_back(regarde([&](Display* d, int, int) {
        question_non = attend_fenetre(d, "Question") != 0;
        usleep(300000);
        zvtest::fake_key(d, XK_n, 0);
        fermee = attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0 && !titre(d, "Base:piece").empty(); });
        usleep(500000);
        photo("feuille_fenetre_fermee");
    }));
    g.push_back(FIN);
    g.push_back(regarde([&](Display* d, int, int) {
        if (attend_fenetre(d, "Question")) zvtest::fake_key(d, XK_n, 0);
    }));
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_NE(avant.find("  *"), std::string::npos) << avant;
    ASSERT_TRUE(question) << "closing the base window of a changed sheet asks whether to save it";
    EXPECT_TRUE(annulee);
    EXPECT_NE(avant_w, 0u);
    EXPECT_EQ(apres_w, avant_w) << "Cancel keeps the sheet's window";
    EXPECT_EQ(apres, avant) << "with its title and mark";
    EXPECT_TRUE(question_non);
    EXPECT_TRUE(fermee) << "No closes the sheet and gives the window back to the piece";
}

// Sheet > Fill waits on its panel with a prompt that says so, where the prompt before it was
// the menu's; a sheet window drawn on the sheet says, while it is empty, what it takes.
TEST_F(SheetMenuOnScreen, FillAndAnEmptyWindowSayWhatTheyWaitFor)
{
    std::vector<Geste> g = entree(1);
    std::vector<unsigned long> menu, remplir;
    bool panneau = false, choix = false;
    Place base;
    // A sheet window across the middle of the sheet, its two corners clicked.
    g.push_back(frappe("!25171"));
    g.push_back(regarde([&](Display* d, int x, int y) {
        base = fenetre_au_milieu(d);
        if (!base.l) return;
        menu = invite(d, x, y);
    }));
    g.push_back(frappe("!25240"));
    g.push_back(regarde([&](Display* d, int x, int y) {
        usleep(1000000);
        panneau = fenetre(d, DefaultRootWindow(d), "Fill") != 0;
        remplir = invite(d, x, y);
        photo("feuille_remplir");
        // The panel's OK, low in it; then the window to fill, by its middle.
        if (const Window w = fenetre(d, DefaultRootWindow(d), "Fill")) ok_remplir(d, w);
        usleep(1500000);
        photo("feuille_fenetre_vide");
        zvtest::fake_click(d, base.x + base.l / 2, base.y + base.h * 3 / 4 - 2);
        choix = attend([&] { return fenetre(d, DefaultRootWindow(d), "Open a file") != 0; });
        usleep(500000);
        photo("feuille_choix_piece");
    }));
    g.insert(g.end(), {touche(XK_Escape), touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(panneau) << "the Fill panel";
    ASSERT_FALSE(remplir.empty());
    EXPECT_NE(remplir, menu) << "a prompt of its own while the panel waits";
    EXPECT_TRUE(choix) << "a click in the window opens the chooser of the piece to show";
}

// A piece zoomed in, then a sheet opened and closed: the piece's window comes back with its
// drawing at the same place and scale.
TEST_F(SheetMenuOnScreen, ClosingTheSheetGivesThePiecesViewBack)
{
    std::vector<unsigned long> avant, apres;
    auto lit = [](std::vector<unsigned long>* v, const char* nom) {
        return regarde([=](Display* x, int, int) {
            const Window w = attend_fenetre(x, "Base:piece");
            usleep(1500000);
            // The drawing, inside the title, the tabs and the scroll bars.
            const Place p = place(x, w);
            Image im(x, p.x, p.y, p.l, p.h);
            for (int j = p.y + 40; j < p.y + p.h - 25; ++j)
                for (int i = p.x + 30; i < p.x + p.l - 25; ++i) v->push_back(im.pixel(i, j));
            capture(DisplayString(x), nom);
        });
    };
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape), frappe("!30026"),
                            ::clic(400, 500), touche(XK_Escape), lit(&avant, "vue_avant_feuille.png")};
    for (const Geste& x : entree(1)) g.push_back(x);
    // The piece's changes are not saved.
    g.push_back(regarde([](Display* d, int, int) {
        if (attend_fenetre(d, "Question")) zvtest::fake_key(d, XK_n);
        attend_fenetre(d, "Base:annex");
        usleep(800000);
        capture(DisplayString(d), "feuille_sur_piece.png");
    }));
    for (const Geste& x : entree(3)) g.push_back(x);
    g.push_back(lit(&apres, "vue_apres_feuille.png"));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_FALSE(avant.empty());
    EXPECT_EQ(apres.size(), avant.size()) << "the same window";
    EXPECT_TRUE(apres == avant) << "the same drawing at the same scale";
}

// A piece in four views, then a sheet opened and closed from the Sheet menu: the piece comes
// back in the four windows it had, each with its view and its drawing.
TEST_F(SheetMenuOnScreen, ClosingTheSheetGivesTheFourViewsBack)
{
    std::vector<std::string> avant, apres;
    std::vector<std::vector<unsigned long>> dessins_avant, dessins_apres;
    auto lit = [](std::vector<std::string>* t, std::vector<std::vector<unsigned long>>* v, const char* nom) {
        return regarde([=](Display* x, int, int) {
            attend_fenetre(x, "Base:piece");
            usleep(1500000);
            for (int k = 1; k <= 4; ++k) {
                const std::string n = "Window #" + std::to_string(k);
                const Window w = fenetre(x, DefaultRootWindow(x), n.c_str());
                t->push_back(w ? nom_fenetre(x, w) : std::string());
                std::vector<unsigned long> p;
                if (w) {
                    // The drawing, inside the title, the tabs and the scroll bars.
                    const Place q = place(x, w);
                    Image im(x, q.x, q.y, q.l, q.h);
                    for (int j = q.y + 40; j < q.y + q.h - 25; ++j)
                        for (int i = q.x + 30; i < q.x + q.l - 25; ++i) p.push_back(im.pixel(i, j));
                }
                v->push_back(std::move(p));
            }
            capture(DisplayString(x), nom);
        });
    };
    std::vector<Geste> g = {frappe("!309"), frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape),
                            lit(&avant, &dessins_avant, "quatre_vues_avant_feuille.png")};
    for (const Geste& x : entree(1)) g.push_back(x);
    g.push_back(regarde([](Display* d, int, int) {
        if (attend_fenetre(d, "Question")) zvtest::fake_key(d, XK_n);
        attend_fenetre(d, "Base:annex");
        usleep(800000);
    }));
    for (const Geste& x : entree(3)) g.push_back(x);
    g.push_back(lit(&apres, &dessins_apres, "quatre_vues_apres_feuille.png"));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_EQ(avant.size(), 4u);
    ASSERT_EQ(apres.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_FALSE(avant[k].empty()) << "four windows before the sheet";
        EXPECT_FALSE(apres[k].empty()) << "four windows after it";
        // The title without the changed mark, which the sheet may have given back otherwise.
        const auto vue = [](const std::string& t) { return t.substr(t.find("View:")); };
        if (!apres[k].empty()) {
            EXPECT_EQ(vue(apres[k]), vue(avant[k]));
        }
        EXPECT_TRUE(dessins_apres[k] == dessins_avant[k]) << "the same drawing at the same scale";
    }
}

}  // namespace

namespace {

// A saved piece of a segment and a circle beside it, shown in a sheet window by Fill: the
// window shows both, the circle's pixels away from the segment's line included.
TEST_F(SheetMenuOnScreen, ASheetWindowShowsThePiecesCircles)
{
    const fs::path piece = dir_ / "ROND.PCE";
    bool sauve = false, panneau = false, choix = false;
    Place base;
    std::vector<std::pair<int, int>> allumes;
    // The Circles icon, the centre and a point of the circle; the segment typed.
    std::vector<Geste> g = {::clic(21, 94), ::clic(450, 350), ::clic(510, 350), touche(XK_Escape), touche(XK_Escape),
                            frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), SAUVE_AUTO,
                            garde("ROND.PCE")};
    g.push_back(regarde([&](Display*, int, int) {
        sauve = fs::exists(piece);
        photo("feuille_rond_piece");
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution dessin = run("-m", "", g);
    EXPECT_EQ(dessin.status, 0) << dessin.sortie;
    ASSERT_TRUE(sauve) << "the piece saved";
    // A new start: the sheet, a window on it, filled with the piece.
    g = entree(1);
    g.push_back(frappe("!25171"));
    g.push_back(regarde([&](Display* d, int, int) { base = fenetre_au_milieu(d); }));
    g.push_back(frappe("!25240"));
    g.push_back(regarde([&](Display* d, int, int) {
        usleep(1000000);
        const Window w = fenetre(d, DefaultRootWindow(d), "Fill");
        panneau = w != 0;
        if (!w || !base.l) return;
        ok_remplir(d, w);
        usleep(1500000);
        zvtest::fake_click(d, base.x + base.l / 2, base.y + base.h * 3 / 4 - 2);
        choix = repond_au_choix(d, piece);
        usleep(2500000);
        photo("feuille_rond_vue");
        // The lit pixels inside the sheet window, its border left out.
        const int x0 = base.x + base.l / 4 + 20, x1 = base.x + base.l * 3 / 4 - 20;
        const int y0 = base.y + base.h / 4 + 20, y1 = base.y + base.h * 3 / 4 - 20;
        Image im(d, x0, y0, x1 - x0, y1 - y0);
        const unsigned long fond = im.pixel(x0, y0);
        for (int j = y0; j < y1; ++j)
            for (int i = x0; i < x1; ++i)
                if (im.pixel(i, j) != fond) allumes.emplace_back(i, j);
    }));
    g.insert(g.end(), {touche(XK_Escape), touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(panneau) << "the Fill panel";
    ASSERT_TRUE(choix) << "the chooser of the piece to show";
    ASSERT_GT(allumes.size(), 20u) << "the piece drawn in the sheet window";
    // The segment lies along one row; the circle, drawn beside it, lights rows of its own.
    std::map<int, int> lignes;
    for (const auto& [x, y] : allumes) ++lignes[y];
    const auto plus = [](const auto& a, const auto& b) { return a.second < b.second; };
    const int rangee = std::max_element(lignes.begin(), lignes.end(), plus)->first;
    EXPECT_GT(lignes[rangee], 100) << "the segment along row " << rangee;
    int rangs = 0;
    for (const auto& [y, n] : lignes) rangs += std::abs(y - rangee) > 4 && n > 0;
    EXPECT_GT(rangs, 40) << "the circle's rows beside the segment's row " << rangee;
}

}  // namespace
