// The environment of the program, its page message file, and the allocation block count.
#include "tk_test.h"

#include "ba_msg.h"
#include "ba_sta.h"
#include "fi_env.h"
#include "zvtest.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace {

// The state blocks (the message directory is text item 6).
class Environment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        // TearDown releases these two in the reverse order. A failed ASSERT here skips the test
        // body, but TearDown still runs.
        ASSERT_EQ(alloue_init(nullptr), 0);
        fmsg_init();
        // An unset variable is kept as nullopt, not as an empty string, so that TearDown can unset
        // it again instead of leaving it defined but empty.
        for (const char* v : {"ZORDIR", "ZORLANG", "TERM"}) {
            const char* e = getenv(v);
            sauves_.push_back({v, e ? std::optional<std::string>(e) : std::nullopt});
        }
        flag_avant_ = flag_in_zor;
    }
    void TearDown() override
    {
        for (auto& [n, v] : sauves_) {
            if (v) setenv(n.c_str(), v->c_str(), 1);
            else unsetenv(n.c_str());
        }
        set_flag_in_zor(flag_avant_);
        desalloue_init();
        desalloue_allocC();
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> sauves_;
    int flag_avant_ = 0;
};

TEST_F(Environment, DeterminedOnceFromTheSystemKind)
{
    unsetenv("TERM");
    EXPECT_EQ(determin_environ(), 0);
    // This system's kind is 3; the terminal is looked at only on kind 0.
    EXPECT_EQ(syst_zor, 2);
    EXPECT_EQ(flag_alpha_zor, 0);
    const int s = syst_zor, a = flag_alpha_zor;
    setenv("TERM", "vt100", 1);
    // The 7 is planted by hand: a call that worked the kind out again would overwrite it. The
    // earlier value goes back just below, since syst_zor is a global that other tests read.
    syst_zor = 7;
    EXPECT_EQ(determin_environ(), 0);
    EXPECT_EQ(syst_zor, 7) << "a second call changes nothing";
    syst_zor = s;
    EXPECT_EQ(flag_alpha_zor, a);
}

TEST_F(Environment, TerminalTableDecidesOnKindZero)
{
    zvtest::TempDir d;
    const auto table = d.write("ttytype", "xterm console\nvt100 tty1\n300h ttyd2\n");
    const auto console_en_dernier = d.write("ttytype2", "vt100 tty1\nwyse console\n");
    const auto vide = d.write("ttytype3", "");
    const std::string absent = d.file("none").string();
    // Each table line pairs a terminal type with the line it sits on. xterm on the console gives
    // 0, vt100 on tty1 gives 1. ansi is not in ttytype2, whose last pair is on the console, so it
    // gives 0. With no file the type alone decides: 300h gives 0, xterm 1.
    struct Cas {
        std::string fichier;
        const char* term;
        int alpha;
    } cas[] = {
        {absent, "300h", 0},       {absent, "xterm", 1},
        {table.string(), "xterm", 0}, {table.string(), "vt100", 1},
        {table.string(), "300h", 1},  // listed on another line than the console
        {table.string(), "wyse", 1},  // not listed: the last pair decides
        {console_en_dernier.string(), "ansi", 0},
        {vide.string(), "xterm", 1},
    };
    for (const Cas& c : cas) EXPECT_EQ(terminal_alpha_zor(c.fichier.c_str(), c.term), c.alpha) << c.fichier << " " << c.term;
}

TEST_F(Environment, DirectoryAndLanguage)
{
    const std::string courant = std::filesystem::current_path().string();
    const std::string long_(300, 'd');
    // ZORDIR counts only under flag 12345, with its backslashes turned into slashes; under flag 0
    // it is set, yet the current directory comes back. Unset, or too long like the 300 characters
    // here, it is replaced by /vek/.. and not cut. The language ignores the flag and falls back to
    // Francais.
    struct Cas {
        int flag;
        const char *zordir, *zorlang;
        std::string rep, langue;
    } cas[] = {
        {12345, "D:\\cad\\sys", nullptr, "D:/cad/sys", "Francais"},
        {12345, nullptr, "English", "/vek/..", "English"},
        {12345, long_.c_str(), nullptr, "/vek/..", "Francais"},
        {0, "/opt/zor", "Deutsch", courant, "Deutsch"},
        {1, nullptr, nullptr, courant, "Francais"},
    };
    for (const Cas& c : cas) {
        if (c.zordir) setenv("ZORDIR", c.zordir, 1);
        else unsetenv("ZORDIR");
        if (c.zorlang) setenv("ZORLANG", c.zorlang, 1);
        else unsetenv("ZORLANG");
        EXPECT_EQ(set_flag_in_zor(c.flag), 0);
        int sys = -9, alpha = -9, flag = -9;
        char rep[256], langue[256];
        EXPECT_EQ(recup_env(&sys, &alpha, rep, langue, &flag), 0);
        EXPECT_EQ(rep, c.rep) << c.flag;
        EXPECT_EQ(langue, c.langue);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(sys, syst_zor);
        EXPECT_EQ(alpha, flag_alpha_zor ? 1 : 0);
    }
}

TEST_F(Environment, PageMessages)
{
    // The old text shows that a failed search empties the buffer, so a caller that ignores the
    // result never displays an earlier message.
    char t[TAILLE_TEXTE_MSG] = "stale";
    EXPECT_NE(find_msg_gpage(5, t), 0) << "not opened yet";
    EXPECT_STREQ(t, "");
    zvtest::TempDir vide;
    snprintf(sstate[6], LONG_SSTATE, "%s", vide.path().c_str());
    EXPECT_NE(ouvre_message_gpage(), 0) << "no MSG_ENVI.DAT";
    strcpy(t, "stale");
    EXPECT_NE(find_msg_gpage(5, t), 0);
    EXPECT_STREQ(t, "");
    zvtest::TempDir d;
    d.write("MSG_ENVI.DAT", "|0|5|Page five|\n|0|7|Page seven|\n");
    snprintf(sstate[6], LONG_SSTATE, "%s", d.path().c_str());
    ASSERT_EQ(ouvre_message_gpage(), 0);
    EXPECT_EQ(find_msg_gpage(7, t), 0);
    EXPECT_STREQ(t, "Page seven");
    EXPECT_EQ(find_msg_gpage(5, t), 0);
    EXPECT_STREQ(t, "Page five");
    EXPECT_NE(find_msg_gpage(6, t), 0);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(ferme_message_gpage(), 0);
}

TEST(AllocationBlocks, CountOfBlocks)
{
    // For counts from 0 up this is the quotient rounded up: 51 in blocks of 50 gives 2. Below 0 it
    // is the quotient cut towards zero: -51 gives -1, where (n + b - 1) / b would give 0.
    const int cas[][3] = {{0, 50, 0}, {1, 50, 1}, {50, 50, 1}, {51, 50, 2}, {100, 50, 2}, {-3, 50, 0}, {-51, 50, -1},
                          {7, 1, 7}};
    for (const auto& c : cas) EXPECT_EQ(nb_unites_alloc(c[0], c[1]), c[2]) << c[0] << " " << c[1];
    std::mt19937 g(9);
    for (int k = 0; k < 2000; ++k) {
        // b runs from 1 to 200, so the division by b is always defined, and n stays at 0 or above,
        // where the rounding-up formula holds.
        const int n = int(g() % 1000000), b = 1 + int(g() % 200);
        EXPECT_EQ(nb_unites_alloc(n, b), (n + b - 1) / b) << n << " " << b;
    }
}

}  // namespace
