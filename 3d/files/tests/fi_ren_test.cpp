// Renaming of old part and exchange files after their entries in an element catalogue written
// here byte by byte: the files renamed on disc, those left alone, the log's lines, and no file
// ever replaced.
#include "fi_ren.h"

#include <algorithm>
#include <cstdint>

#include "bd_unx.h"
#include "fi_cat.h"
#include "fi_imp_fixture.h"
#include "zvtest.h"

namespace {

namespace fs = std::filesystem;

void le32(std::string& s, int32_t v)
{
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff);
}

// A catalogue of 236-byte records after the title record: entrees[k] is record k + 1, the
// entry of index k + 2.
std::string catalogue(const std::vector<std::pair<int, std::string>>& entrees)
{
    std::string s;
    for (int v : {7, 1, 5, 0, 0, 0, 0, 0})
        le32(s, v);
    auto enregistrement = [&](int type, const std::string& nom, const std::string& date = "") {
        le32(s, type);
        for (int k = 0; k < 6; ++k)
            le32(s, 0);
        s += std::string(8, '\0');
        for (std::string t : {nom, date}) {
            t.resize(40, '\0');
            s += t;
        }
        s += std::string(120, '\0');
    };
    // The title record carries the catalogue's date.
    enregistrement(4000, "GRELIPON : CATALOGUE GEOMETRIE", "19/12/126 16:36");
    for (const auto& e : entrees)
        enregistrement(e.first, e.second);
    return s;
}

class Renaming : public fiimp::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        if (HasFatalFailure())
            return;
        messages({506, 169, 507}, {1274, 1275, 1276, 1277, 1278});
        std::vector<std::pair<int, std::string>> e(13, {0, ""});
        e[10] = {301, "PLATE 1/2"};    // index 12
        e[11] = {302, "EXCHANGE"};     // index 13
        e[12] = {301, "TAKEN"};        // index 14
        e[1] = {301, "a:b*c?d>e<f|g\\h.i"};   // index 3
        std::ofstream(dir_ / "ELEM.CAT", std::ios::binary) << catalogue(e);
        for (const char* f : {"!EL_PLAT.012", "!EL_PLAT.001", "!EL_XX.ABC", "!EL_MISS.050",
                              "!EL_EXCH.013", "!EL_TAKE.014", "!EL_ODD.003", "OTHER.012",
                              "!AS_EXCH.013"})
            std::ofstream(dir_ / f) << f;
        std::ofstream(dir_ / "TAKEN.PCE") << "already here";
    }
    std::vector<std::string> fichiers() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.is_regular_file() && e.path().filename() != "ELEM.CAT" &&
                e.path().filename() != "journal.txt")
                v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Runs the renaming of a kind into a log and gives its lines.
    std::vector<std::string> renomme(int typefic)
    {
        FILE* f = fopen((dir_ / "msg" / "LOG").c_str(), "w");
        char a[256];
        snprintf(a, sizeof a, "%s", dir_.c_str());
        EXPECT_EQ(presence_catalogue(a), 0);
        EXPECT_EQ(traitement(a, typefic, f), 0);
        fclose(f);
        std::vector<std::string> l;
        std::ifstream in(dir_ / "msg" / "LOG");
        for (std::string s; std::getline(in, s);)
            l.push_back(s);
        return l;
    }
    std::string p(const std::string& nom) const { return (dir_ / nom).string(); }
};

TEST_F(Renaming, PartFilesTakeTheNamesOfTheirEntries)
{
    const std::vector<std::string> log = renomme(301);
    EXPECT_EQ(fichiers(), (std::vector<std::string>{"!AS_EXCH.013", "!EL_EXCH.013", "!EL_MISS.050",
                                                    "!EL_PLAT.001", "!EL_TAKE.014", "!EL_XX.ABC",
                                                    "OTHER.012", "PLATE 1_2.PCE", "TAKEN.PCE",
                                                    "a_b_c_d_e_f_g_h_i.PCE"}));
    EXPECT_EQ(zvtest::read_file(dir_ / "PLATE 1_2.PCE"), "!EL_PLAT.012");
    // The file whose new name exists is left alone, and so is the file already there.
    EXPECT_EQ(zvtest::read_file(dir_ / "TAKEN.PCE"), "already here");
    // The header, then a line per file in the order of the listing; a name that is no disc
    // name has no entry either.
    std::vector<std::string> lignes = log;
    if (!lignes.empty())
        std::sort(lignes.begin() + 1, lignes.end());
    EXPECT_EQ(lignes, (std::vector<std::string>{
                          "M1274",
                          p("!EL_MISS.050") + " --> M1276",
                          p("!EL_ODD.003") + " --> " + p("a_b_c_d_e_f_g_h_i.PCE"),
                          p("!EL_PLAT.012") + " --> " + p("PLATE 1_2.PCE"),
                          p("!EL_TAKE.014") + " --> " + p("TAKEN.PCE") + " M1277",
                          p("!EL_XX.ABC") + " --> M1276",
                      }));
}

TEST_F(Renaming, ExchangeFilesTakeTheirExtension)
{
    const std::vector<std::string> log = renomme(302);
    EXPECT_TRUE(fs::exists(dir_ / "EXCHANGE.ASG"));
    EXPECT_TRUE(fs::exists(dir_ / "!EL_EXCH.013"));
    EXPECT_EQ(log, (std::vector<std::string>{"M1275", p("!AS_EXCH.013") + " --> " +
                                                          p("EXCHANGE.ASG")}));
    // Nothing left to rename: the header and message 1278.
    EXPECT_EQ(renomme(302), (std::vector<std::string>{"M1275", "M1278"}));
}

TEST_F(Renaming, ADirectoryWithoutCatalogueIsReported)
{
    const struct {
        const char* quoi;
        std::string contenu;   // empty: no catalogue
        int code;
        const char* message;
    } cases[] = {{"missing", "", -1, "E506\n"}, {"short header", std::string(12, '\0'), -2, "E169\n"}};
    for (const auto& c : cases) {
        fs::remove(dir_ / "ELEM.CAT");
        if (!c.contenu.empty())
            std::ofstream(dir_ / "ELEM.CAT", std::ios::binary) << c.contenu;
        const std::vector<std::string> avant = fichiers();
        char a[256];
        snprintf(a, sizeof a, "%s", dir_.c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(presence_catalogue(a), c.code) << c.quoi;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.quoi;
        EXPECT_EQ(fichiers(), avant);
    }
}

TEST_F(Renaming, ForbiddenCharactersBecomeUnderscores)
{
    const struct {
        const char* avant;
        const char* apres;
    } cases[] = {{"PLATE 1/2", "PLATE 1_2"}, {"A:B\\C", "A_B_C"}, {"*?><|.", "______"},
                 {"plain-name_1", "plain-name_1"}, {"", ""}};
    for (const auto& c : cases) {
        char n[64];
        snprintf(n, sizeof n, "%s", c.avant);
        EXPECT_EQ(elimine_caracteres_spec(n), 0);
        EXPECT_STREQ(n, c.apres);
    }
}

TEST_F(Renaming, CatalogueCountsAreBoundedBeforeUse)
{
    // A header whose counts are huge or negative is refused, not used to size a read.
    for (int32_t n : {-1, 1 << 30, 100000}) {
        std::string s;
        for (int32_t v : {n, 1, 5, 0, 0, 0, 0, 0})
            le32(s, v);
        s += std::string(500, 'x');
        std::ofstream(dir_ / "ELEM.CAT", std::ios::binary) << s;
        char a[256], c[] = "ELEM.CAT";
        snprintf(a, sizeof a, "%s", dir_.c_str());
        EXPECT_EQ(ouvre_dir(a, c), -2) << n;
    }
}

}  // namespace
