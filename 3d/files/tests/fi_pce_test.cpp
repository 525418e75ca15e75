// Part files on real files: solids names, companion files, saving under the current name (for
// all users too), a new part, the part commands and their drawing-sheet forwarding.
#include "kit_frame.h"
#include "zvacis.h"
#include "fi_pce.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "bd_fic.h"
#include "bd_tra.h"
#include "fi_choix.h"
#include "fi_test.h"
#include "io_fic.h"
#include "zvtest.h"

#include <fstream>
#include <functional>
#include <random>

namespace {

namespace fs = std::filesystem;
using fitest::utilisateur;

TEST(PartNames, SolidsFileName)
{
    const struct {
        const char *nom, *acis;
    } cases[] = {{"PART.PCE", "PART.SAT"}, {"SAUV_TMP", "SACI_TMP"}, {"PART", "PART.SAT"},
                 {"A.B.PCE", "A.B.SAT"}, {"sauv_tmp", "sauv_tmp.SAT"}};
    for (const auto& c : cases) {
        char n[80], a[256];
        strcpy(n, c.nom);
        EXPECT_EQ(gen_nom_acis(n, a), 0);
        EXPECT_STREQ(a, c.acis) << c.nom;
    }
}

class Parts : public fitest::Piece {
protected:
    void TearDown() override
    {
        script_choix_fichier = SCRIPT_CHOIX_FICHIER{};
        f_me_close();
        f_er_close();
        fitest::Piece::TearDown();
    }
    // The whole database as the body writer puts it on file.
    std::vector<char> octets()
    {
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "ETAT.BIN", &vide), 0);
        desalloue_stucture_globale(&vide);
        return lit(dir_ / "ETAT.BIN");
    }
    static std::vector<char> lit(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // What an open must leave as it was when its file cannot be read.
    struct Etat {
        std::vector<char> base;
        std::string nom, repertoire;
        int change;
        std::vector<int32_t> annulation;
        std::vector<std::string> lus;
        bool operator==(const Etat&) const = default;
    };
    Etat etat()
    {
        Etat e{octets(), sstate[10], sstate[2], bstate[BS_PIECE_MODIFIEE], {nofo_dapp, nofo_dmoins, f_dmoins, noel_dmoins}, {}};
        for (int k = 0; k < NB_FICHIERS_LUS; ++k)
            e.lus.emplace_back(cstate[k]);
        e.lus.emplace_back(std::to_string(istate[IS_NB_PIECES_LUES]));
        return e;
    }
};

TEST_F(Parts, CompanionFilesGoFromTheirOwnDirectories)
{
    const struct {
        const char* ext;
        int dir;
    } compagnons[] = {{"INI", 3}, {"MAT", 49}, {"LAY", 51}, {"COL", 52}, {"EQU", 93}, {"TTU", 50}, {"CPO", 50}, {"CAM", 50}};
    for (const auto& c : compagnons) {
        fs::create_directories(dir_ / c.ext);
        snprintf(sstate[c.dir], 80, "%s", (dir_ / c.ext).c_str());
    }
    for (const auto& c : compagnons)
        for (const auto& c2 : compagnons) {
            fitest::ecrit(fs::path(sstate[c.dir]) / (std::string("PART.") + c2.ext), "x");
            fitest::ecrit(fs::path(sstate[c.dir]) / (std::string("OTHER.") + c2.ext), "x");
        }
    char n[80] = "PART.PCE";
    EXPECT_EQ(suppfic_associes(n), 0);
    for (const auto& c : compagnons)
        for (const auto& c2 : compagnons) {
            const bool parti = std::string(c.ext) == c2.ext ||
                               (c.dir == 50 && (std::string(c2.ext) == "TTU" || std::string(c2.ext) == "CPO" ||
                                                std::string(c2.ext) == "CAM"));
            EXPECT_EQ(fs::exists(fs::path(sstate[c.dir]) / (std::string("PART.") + c2.ext)), !parti)
                << c.ext << " " << c2.ext;
            EXPECT_TRUE(fs::exists(fs::path(sstate[c.dir]) / (std::string("OTHER.") + c2.ext)));
        }
}

TEST_F(Parts, SaveUnderTheCurrentNameReadsBackWhole)
{
    ajoute({1, 2, 5, 2});
    const std::vector<int> avant = types();
    bstate[BS_PIECE_MODIFIEE] = 1;
    char rep[80], ext[] = "PCE", nom[80] = "PART.PCE";
    snprintf(rep, sizeof rep, "%s", dir_.c_str());
    int err = -1, inter = -1;
    ASSERT_EQ(gere_piece(2, rep, ext, nom, &err, &inter), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 0);
    EXPECT_TRUE(fs::exists(dir_ / "PART.PCE"));
    EXPECT_TRUE(utilisateur().messages.empty());
    // New part: the database goes back to the standard views.
    ASSERT_EQ(gere_piece(1, rep, ext, nom, &err, &inter), 0);
    EXPECT_NE(types(), avant);
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "PART.PCE", "PART.SAT", lu), 1);
    EXPECT_EQ(types(), avant);
}

TEST_F(Parts, SaveForAllUsersMakesFilesEveryoneCanWrite)
{
    ajoute({1});
    const mode_t garde = umask(077);
    char rep[80], ext[] = "PCE", nom[80] = "SHARED.PCE";
    snprintf(rep, sizeof rep, "%s", dir_.c_str());
    int err = -1, inter = -1;
    bstate[BS_PIECE_MODIFIEE] = 1;
    ASSERT_EQ(gere_piece(6, rep, ext, nom, &err, &inter), 1);
    const mode_t apres = umask(garde);
    EXPECT_EQ(apres, 077u);
    struct stat st;
    ASSERT_EQ(stat((dir_ / "SHARED.PCE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0666, 0666u);
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 1);
}

TEST_F(Parts, SaveThatFailsIsReported)
{
    ajoute({1});
    char rep[80], ext[] = "PCE", nom[80] = "PART.PCE";
    snprintf(rep, sizeof rep, "%s", dir_.c_str());
    int err = 0, inter = 0;
    bstate[BS_PIECE_MODIFIEE] = 1;
    // The solids cannot be written: the part is not saved whole.
    kit_test_fail_call("api_save_entity_list", 1);
    ASSERT_EQ(istate[IS_SANS_ECRITURE_PIECE], 0);
    EXPECT_EQ(gere_piece(2, rep, ext, nom, &err, &inter), 0);
    EXPECT_NE(err, 0);
    EXPECT_EQ(bstate[BS_PIECE_MODIFIEE], 1);
    EXPECT_EQ(utilisateur().messages, std::vector<int>{108});
}

TEST_F(Parts, SaveCommandUsesTheCurrentName)
{
    ajoute({1, 2});
    strcpy(sstate[10], "commande");
    EXPECT_EQ(monit_fichier_piece(1031, 1), 0);
    EXPECT_TRUE(fs::exists(dir_ / "commande.PCE"));
    EXPECT_STREQ(sstate[10], "commande.PCE");
    EXPECT_EQ(istate[IS_TRAJET_SUIVANT], dernier_tra() + 1);
    EXPECT_EQ(istate[IS_NOEL_DMOINS], 0);
    // Codes outside the five commands do nothing.
    const auto avant = fitest::liste(dir_);
    EXPECT_EQ(monit_fichier_piece(1035, 1), 0);
    EXPECT_EQ(fitest::liste(dir_), avant);
}

// In drawing-sheet mode the part-file commands are the sheet's record-card commands: saving
// (1031) stores the card of the piece, "FICHE.FIC" with its solids, and writes no piece file;
// the others answer as their card command does, and none of them writes a piece file.
TEST_F(Parts, DrawingSheetModeForwardsEveryCommand)
{
    ajoute({1});
    strcpy(sstate[10], "FICHE.PCE");
    bstate[BS_MODE_FEUILLE] = 1;
    EXPECT_EQ(monit_fichier_piece(1031, 1), 0);
    std::set<std::string> noms;
    for (const auto& f : fitest::liste(dir_)) noms.insert(f.first);
    EXPECT_TRUE(noms.count("FICHE.FIC")) << "the card is stored";
    EXPECT_TRUE(noms.count("FICHE.SFIC"));
    EXPECT_FALSE(noms.count("FICHE.PCE")) << "no piece file";
    for (int code : {1030, 1032, 1033, 1034}) {
        EXPECT_EQ(monit_fichier_piece(code, 1), exec_fonction(code == 1030   ? 25054
                                                              : code == 1032 ? 25055
                                                              : code == 1033 ? 25056
                                                                             : 25057,
                                                              0))
            << code;
        EXPECT_FALSE(fitest::liste(dir_).count("FICHE.PCE")) << code;
    }
    bstate[BS_MODE_FEUILLE] = 0;
}

}  // namespace

namespace {

// The file chooser is not there yet and cancels every choice: the operations that need it do
// nothing, and say so.
TEST_F(Parts, CancelledChoiceDoesNothing)
{
    ajoute({1, 2});
    fitest::ecrit(dir_ / "PART.PCE", "part");
    fitest::ecrit(dir_ / "PART.SAT", "solids");
    const auto avant = fitest::liste(dir_);
    const std::vector<int> elements = types();
    for (int cas : {0, 3, 5, 9}) {
        char rep[80], ext[] = "PCE", nom[80] = "PART.PCE";
        snprintf(rep, sizeof rep, "%s", dir_.c_str());
        int err = -1, inter = -1;
        EXPECT_EQ(gere_piece(cas, rep, ext, nom, &err, &inter), 0) << cas;
        EXPECT_EQ(err, 0) << cas;
        EXPECT_STREQ(nom, "PART.PCE") << cas;
        EXPECT_EQ(fitest::liste(dir_), avant) << cas;
        EXPECT_EQ(types(), elements) << cas;
    }
    // A save with no name set needs the chooser too.
    char rep[80], ext[] = "PCE", nom[80] = "";
    snprintf(rep, sizeof rep, "%s", dir_.c_str());
    int err = -1, inter = -1;
    EXPECT_EQ(gere_piece(2, rep, ext, nom, &err, &inter), 0);
    EXPECT_EQ(fitest::liste(dir_), avant);
}

}  // namespace

namespace {

// With every choice cancelled, the project commands write nothing and leave the user's
// directories as they were.
TEST_F(Parts, ProjectCommandsWithACancelledChoice)
{
    ajoute({1});
    fs::create_directories(dir_ / "projet");
    snprintf(sstate[100], 80, "%s", (dir_ / "projet").c_str());
    for (int k : {2, 3, 49, 50, 51, 52, 93})
        snprintf(sstate[k], 80, "%s/d%d", dir_.c_str(), k);
    std::vector<std::string> avant;
    for (int k : {2, 3, 49, 50, 51, 52, 93, 100})
        avant.emplace_back(sstate[k]);
    const auto fichiers = fitest::liste(dir_ / "projet");
    for (auto commande : {export_projet, import_projet, transfert_projet}) {
        EXPECT_EQ(commande(1035, 1), 0);
        std::vector<std::string> apres;
        for (int k : {2, 3, 49, 50, 51, 52, 93, 100})
            apres.emplace_back(sstate[k]);
        EXPECT_EQ(apres, avant);
        EXPECT_EQ(fitest::liste(dir_ / "projet"), fichiers);
    }
}

}  // namespace

namespace {

// A saved piece GOOD.PCE and damaged copies of it: cut to half, three bytes short, seven bytes,
// empty, one byte in a hundred changed. Then the piece of the user, with other elements, a name
// and a directory of its own, an undo pending and a list of files read; the types of both.
class PartsAbimees : public Parts {
protected:
    void SetUp() override
    {
        Parts::SetUp();
        char t[256] = "";
        const std::string msg = (zvtest::source_dir() / "data" / "msg").string();
        ASSERT_EQ(f_er_open(msg.c_str(), t), 0) << t;
        ajoute({1, 2, 5, 2, 1});
        ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "GOOD.PCE", "GOOD.SAT", ""), 1);
        bonne_ = types();
        const std::vector<char> bon = lit(dir_ / "GOOD.PCE");
        ASSERT_GT(bon.size(), 200u);
        auto ecrit = [&](const char* nom, const std::vector<char>& o) {
            std::ofstream(dir_ / nom, std::ios::binary).write(o.data(), static_cast<std::streamsize>(o.size()));
        };
        ecrit("HALF.PCE", std::vector<char>(bon.begin(), bon.begin() + static_cast<long>(bon.size() / 2)));
        ecrit("TAIL.PCE", std::vector<char>(bon.begin(), bon.end() - 3));
        ecrit("HEAD.PCE", std::vector<char>(bon.begin(), bon.begin() + 7));
        ecrit("EMPTY.PCE", {});
        std::vector<char> faux = bon;
        std::mt19937 hasard(62);
        for (size_t i = 0; i < faux.size(); i += 100)
            faux[i + hasard() % std::min<size_t>(100, faux.size() - i)] ^= static_cast<char>(1 + hasard() % 255);
        ecrit("FLIP.PCE", faux);

        suppression_bdd();
        ajoute({2, 2, 6});
        mienne_ = types();
        fs::create_directories(dir_ / "mine");
        snprintf(sstate[2], 80, "%s", (dir_ / "mine").c_str());
        strcpy(sstate[10], "MINE.PCE");
        prep_dmoins(500, 198, 3, 2);
        bstate[BS_PIECE_MODIFIEE] = 0;  // no save question: the test answers none
        istate[IS_NB_PIECES_LUES] = 2;
        strcpy(cstate[0], "FIRST.PCE");
        strcpy(cstate[1], "MINE.PCE");
    }
    // The chooser's answer for the next command: the file, or none when nom is null.
    void choisira(const char* nom)
    {
        script_choix_fichier.reponse = nom ? 1 : 0;
        script_choix_fichier.adrs = dir_.string();
        script_choix_fichier.fics = nom ? std::vector<std::string>{nom} : std::vector<std::string>{};
    }
    // The command run, with what it wrote on the standard error (the boxes of the reader).
    static std::string dit(const std::function<int()>& commande, int attendu)
    {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(commande(), attendu);
        testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr();
    }
    // Each damaged file chosen for the command: the reader's one box names it, and the piece
    // with its whole state and the folder's files are as they were.
    void abimes_refuses(const std::function<int()>& commande)
    {
        const Etat avant = etat();
        const auto fichiers = fitest::liste(dir_);
        for (const auto& c : abimes_) {
            SCOPED_TRACE(c.nom);
            choisira(c.nom);
            EXPECT_EQ(dit(commande, 0), std::string(c.texte) + "\n");
            EXPECT_TRUE(utilisateur().messages.empty()) << "one box only";
            EXPECT_TRUE(etat() == avant);
            EXPECT_EQ(types(), mienne_);
            EXPECT_EQ(fitest::liste(dir_), fichiers) << "nothing left behind";
            utilisateur().raz();
        }
    }
    std::vector<int> bonne_, mienne_;
    static constexpr struct {
        const char* nom;
        const char* texte;
    } abimes_[] = {
        {"HALF.PCE", "Damaged or truncated file, not read: HALF.PCE"},
        {"TAIL.PCE", "Damaged or truncated file, not read: TAIL.PCE"},
        {"HEAD.PCE", "Damaged or truncated file, not read: HEAD.PCE"},
        {"EMPTY.PCE", "Damaged or truncated file, not read: EMPTY.PCE"},
        {"FLIP.PCE", "Damaged or truncated file, not read: FLIP.PCE"},
        {"NONE.PCE", "This file cannot be opened: NONE.PCE"},
    };
};

// An open whose file cannot be read leaves the database, the current file's name and directory,
// the changed mark, the undo record and the list of files read as they were, and says in words
// which file it could not read and why; an open that can read it replaces the piece.
TEST_F(PartsAbimees, AnOpenThatCannotReadItsFileKeepsThePiece)
{
    abimes_refuses([] { return monit_fichier_piece(1030, 0); });

    // The good file takes the piece's place.
    choisira("GOOD.PCE");
    dit([] { return monit_fichier_piece(1030, 0); }, 0);
    EXPECT_EQ(types(), bonne_);
    EXPECT_STREQ(sstate[10], "GOOD.PCE");
    EXPECT_EQ(fs::path(sstate[2]), dir_);
}

// The project import keeps the piece until a file is chosen and read: a cancelled choice and a
// file that cannot be read leave the database, its name, directories, changed mark, undo record
// and list of files read as they were, with one box naming the file and nothing after it; a file
// that can be read replaces the piece.
TEST_F(PartsAbimees, AnImportCancelledOrThatCannotReadItsFileKeepsThePiece)
{
    const Etat avant = etat();
    const auto fichiers = fitest::liste(dir_);
    choisira(nullptr);
    EXPECT_EQ(dit([] { return import_projet(1036, 0); }, 0), "");
    EXPECT_EQ(script_choix_fichier.appels, 1) << "the chooser was shown";
    EXPECT_TRUE(utilisateur().messages.empty());
    EXPECT_TRUE(etat() == avant) << "a cancelled choice";
    EXPECT_EQ(fitest::liste(dir_), fichiers);
    abimes_refuses([] { return import_projet(1036, 0); });

    choisira("GOOD.PCE");
    EXPECT_EQ(dit([] { return import_projet(1036, 0); }, 0), "");
    EXPECT_EQ(types(), bonne_);
    EXPECT_STREQ(sstate[10], "GOOD.PCE");
}

}  // namespace
