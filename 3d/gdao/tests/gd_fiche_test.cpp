// Record cards on a real X server: a filled sheet stored with its companion files, everything
// freed and the card read back into fresh slots; the files a store writes with and without the
// link flag; deletion of a card's own files only; a failed store that leaves the old card whole;
// cards that cannot be read.
#include "gd_feuille_test.h"

#include "gd_charge.h"
#include "gd_fiche.h"
#include "gd_remplir.h"
#include "gd_voc_test.h"

#include "ba_dem.h"
#include "ba_pce.h"
#include "bd_his.h"
#include "ge_ecr.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> fichiers(const fs::path& d)
{
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(d))
        s.insert(e.path().filename().string());
    return s;
}

// The sheet model with the slot of every database masked: a card read back takes fresh slots; an
// absent directory text is read back empty.
std::string modele_sans_slots()
{
    std::istringstream in(gdtest::modele_complet());
    std::string out, l;
    while (std::getline(in, l)) {
        if (l.rfind("db ", 0) == 0) {
            std::istringstream t(l);
            std::vector<std::string> m;
            for (std::string w; t >> w;)
                m.push_back(w);
            if (m.size() > 4)
                m[4] = "*";
            l.clear();
            for (const auto& w : m)
                l += (w == "[<absent>]" ? std::string("[]") : w) + " ";
        }
        out += l + "\n";
    }
    return out;
}

class RecordCard : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        pieces_ = dir_.path() / "pieces";
        cartes_ = dir_.path() / "cartes";
        fs::create_directories(pieces_);
        fs::create_directories(cartes_);
        for (const auto& [nom, n] : {std::pair{"P1.PCE", 3}, {"P2.PCE", 4}, {"P3.PCE", 5}})
            piece(nom, n);
        snprintf(sstate[12], LONG_SSTATE, "%s/", cartes_.c_str());
        snprintf(sstate[2], LONG_SSTATE, "%s/", pieces_.c_str());
        snprintf(sstate[10], LONG_SSTATE, "MOTOR.PCE");
        istate[IS_MODE_ICONE] = 4;
        istate[IS_FENETRE_ACTIVE] = base_;
        bstate[BS_LIEN_BASES_ANNEXES] = 0;
        passerelle_bdd(3);
        e1_ = fenetre(5, -90, 20, -10, 120, 1);
        e2_ = fenetre(5, 10, -120, 90, -20, 2);
        gd_set_controle_unicite_bdd();
        gd_init_remplissage();
        ASSERT_GE(gd_ind_bdd_vierge(), 0);
        // Members 1, 2 and 3 loaded; 2 shown by no window goes again.
        int ind[3], nb = 0;
        gd_charge_bdd(1, 7, 0, sstate[2], "P1.PCE", 1, &ind[0]);
        gd_remp_fen(0, 0, 0, 1, 5, 1, 0, 0, ind[0], &nb);
        gd_charge_bdd(1, 7, 0, sstate[2], "P2.PCE", 1, &ind[1]);
        gd_charge_bdd(1, 7, 0, sstate[2], "P3.PCE", 1, &ind[2]);
        gd_remp_fen(0, 0, 0, 1, 5, 2, 0, 0, ind[2], &nb);
        ASSERT_EQ(ind[0], 1);
        ASSERT_EQ(ind[2], 3);
        ASSERT_EQ(gd_bdd_presente(7, "P2.PCE"), -1);
        gd_nouvelle_clef(1, 0, 1, 0, 0, 0, 5, 101);
        gd_nouvelle_reponse(1, 0, 1, 0, 101, 1, 1, 1, 0, "ANSWER", 0);
        settle();
    }
    void TearDown() override
    {
        for (int s = 6; s < NB_BDD; s++)
            if (test_passerelle_bdd(s))
                ferme_multi_bdd_annexe(s);
        Document::TearDown();
    }
    // A piece of n segments with their histories, written into the pieces directory.
    void piece(const char* nom, int n)
    {
        passerelle_bdd(0);
        std::vector<int> segs;
        for (int i = 0; i < n; i++) {
            double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 0};
            int seg = -1;
            ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
            segs.push_back(seg);
        }
        std::string acis = nom;
        acis = acis.substr(0, acis.rfind('.')) + ".SAT";
        ASSERT_EQ(ecrit_bdd_elt_general(0, pieces_.c_str(), nom, acis.c_str(), ""), 1);
        for (int s : segs)
            sup_bdd_elt(s);
        passerelle_bdd(3);
    }
    // Segments and elements with a history in the slot of member ind.
    static std::pair<int, int> contenu(int ind)
    {
        GD_SBDDGDAO m;
        const int slot = gd_trouve_membre_liste_bdd(ind, &m);
        if (slot < 0 || !test_passerelle_bdd(slot))
            return {-1, -1};
        const int avant = indice_passerelle_bdd();
        passerelle_bdd(slot);
        int n = 0, h = 0;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) == 2) {
                n++;
                h += tes_his(e) ? 1 : 0;
            }
        passerelle_bdd(avant);
        return {n, h};
    }
    int stocke(const char* nom)
    {
        snprintf(sstate[87], LONG_SSTATE, "%s", nom);
        char ext[] = "FIC";
        int err = -1, inter = -1;
        const int r = gd_gere_fiche(2, sstate[12], ext, sstate[87], &err, &inter);
        settle();
        return r == 1 && err == 0 ? 0 : (err ? err : -1);
    }
    int base_ = 0, e1_ = 0, e2_ = 0;
    fs::path pieces_, cartes_;
};

TEST_F(RecordCard, StoredWithItsCompanionsAndReadBackWhole)
{
    const auto p1 = contenu(1), p3 = contenu(3);
    ASSERT_GE(p1.first, 3);
    ASSERT_GE(p3.first, 5);
    ASSERT_GT(p1.second, 0) << "the loaded piece keeps its histories";
    ASSERT_EQ(stocke("CARD.FIC"), 0);
    EXPECT_EQ(fichiers(cartes_), (std::set<std::string>{"CARD.FIC", "CARD.SFIC", "CARD.1", "CARD.S1", "CARD.3",
                                                          "CARD.S3", "CARD.BMP"}));
    // The sheet stays as it was after its store.
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], base_);
    EXPECT_EQ(gd_nb_liste_bdd(), 3);
    // Histories go only in the written copies.
    EXPECT_EQ(contenu(1), p1);
    EXPECT_EQ(contenu(3), p3);
    // The copies hold the elements without their histories.
    {
        const int slot = gd_recup_bdd_libre();
        ASSERT_GT(slot, 0);
        ASSERT_EQ(gd_lit_fic_gdao(1, slot, 7, 0, 1, sstate[12], "CARD.1", "CARD.S1"), 0);
        passerelle_bdd(slot);
        int n = 0, h = 0;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) == 2)
                n++, h += tes_his(e) ? 1 : 0;
        EXPECT_EQ(n, p1.first);
        EXPECT_EQ(h, 0);
        ferme_multi_bdd_annexe(slot);
        passerelle_bdd(3);
    }
    const std::string avant = modele_sans_slots();
    // Everything freed, then read back.
    gd_undef_fenetre_base_gdao(0);
    for (int s = 6; s < NB_BDD; s++)
        EXPECT_FALSE(test_passerelle_bdd(s)) << s;
    char nom[LONG_SSTATE] = "CARD.FIC";
    int err = -1;
    ASSERT_EQ(gd_lire_fiche(sstate[12], nom, &err), 0);
    settle();
    EXPECT_EQ(err, 0);
    EXPECT_GT(istate[IS_FENETRE_FEUILLE], 0);
    EXPECT_EQ(modele_sans_slots(), avant);
    EXPECT_EQ(contenu(1).first, p1.first);
    EXPECT_EQ(contenu(3).first, p3.first);
    GD_SBDDGDAO a, b;
    EXPECT_NE(gd_trouve_membre_liste_bdd(1, &a), gd_trouve_membre_liste_bdd(3, &b));
    EXPECT_EQ(bstate[BS_MODE_FEUILLE], 1);
    screenshot("gd_fiche_relue");
}

TEST_F(RecordCard, LinkFlagStoresTheCardAlone)
{
    bstate[BS_LIEN_BASES_ANNEXES] = 1;
    ASSERT_EQ(stocke("LINK.FIC"), 0);
    EXPECT_EQ(fichiers(cartes_), (std::set<std::string>{"LINK.FIC", "LINK.SFIC", "LINK.BMP"}));
    EXPECT_EQ(istate[IS_FENETRE_FEUILLE], base_);
    EXPECT_EQ(gd_nb_liste_bdd(), 3);
}

// Deleting a card takes its own files only; a card that is the piece's own file is refused.
TEST_F(RecordCard, DeletionTakesOnlyTheCardsOwnFiles)
{
    const std::vector<std::pair<std::string, bool>> cas = {
        {"A.FIC", false},  {"A.SFIC", false}, {"A.1", false},    {"A.S1", false},  {"A.12", false},
        {"A.BMP", false},  {"A.REP", false},  {"AB.1", true},    {"A.B.1", true},  {"A.PCE", true},
        {"A.SAT", true},   {"A.1X", true},    {"MOTOR.PCE", true}, {"MOTOR.SAT", true}, {"B.FIC", true}};
    for (const auto& [n, garde] : cas)
        std::ofstream(cartes_ / n) << n;
    char fic[LONG_SSTATE] = "A.FIC";
    int err = -1;
    ASSERT_EQ(gd_supprime_fiche(sstate[12], fic, &err), 0);
    EXPECT_EQ(err, 0);
    for (const auto& [n, garde] : cas)
        EXPECT_EQ(fs::exists(cartes_ / n), garde) << n;
    // The piece's own file as a card name.
    std::memcpy(sstate[2], sstate[12], LONG_SSTATE);
    const auto avant = fichiers(cartes_);
    char piece[LONG_SSTATE] = "MOTOR.PCE";
    int largeur = 0;
    joue([&] { return gd_supprime_fiche(sstate[12], piece, &err); }, [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_GT(largeur, 0);
    EXPECT_EQ(err, 108);
    EXPECT_EQ(fichiers(cartes_), avant);
}

// A store that cannot write a companion (an image that is not there) shows message 108, counts
// as failed, and leaves the former card as it was.
TEST_F(RecordCard, FailedStoreLeavesTheOldCardWhole)
{
    ASSERT_EQ(stocke("CARD.FIC"), 0);
    std::map<std::string, std::string> avant;
    for (const auto& f : fichiers(cartes_))
        avant[f] = zvtest::read_file(cartes_ / f);
    int im = -1;
    gd_charge_bdd(1, 10, 0, pieces_.c_str(), "ABSENT.TIF", 1, &im);
    ASSERT_GE(im, 0);
    gd_set_flag_sauvegarde();
    int r = 0, largeur = 0;
    r = joue([&] { return stocke("CARD.FIC"); }, [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_EQ(r, 108);
    EXPECT_GT(largeur, 0);
    std::map<std::string, std::string> apres;
    for (const auto& f : fichiers(cartes_))
        apres[f] = zvtest::read_file(cartes_ / f);
    EXPECT_EQ(apres, avant);
}

// A card that cannot be read shows its message and leaves no sheet.
TEST_F(RecordCard, CardThatCannotBeReadLeavesNoSheet)
{
    std::ofstream(cartes_ / "BAD.FIC") << "not a card";
    for (const char* n : {"BAD.FIC", "ABSENT.FIC"}) {
        char nom[LONG_SSTATE];
        snprintf(nom, sizeof nom, "%s", n);
        // The reader's own message, then the card's.
        int err = 1, l1 = 0, l2 = 0;
        joue([&] { return gd_lire_fiche(sstate[12], nom, &err); }, [&] {
            l1 = ferme_fenetre_erreur();
            l2 = ferme_fenetre_erreur();
        });
        EXPECT_GT(l1, 0) << n;
        EXPECT_GT(l2, 0) << n;
        EXPECT_NE(err, 0) << n;
        EXPECT_EQ(istate[IS_FENETRE_FEUILLE], -1) << n;
        EXPECT_FALSE(test_passerelle_bdd(3)) << n;
        EXPECT_EQ(gd_nb_liste_bdd(), 0) << n;
        for (int s = 6; s < NB_BDD; s++)
            EXPECT_FALSE(test_passerelle_bdd(s)) << n << " " << s;
    }
}

}  // namespace
