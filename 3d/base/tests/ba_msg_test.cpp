// Message files: line ends, line limits, the line grammar, lookups by group and number, shared
// handles, the full table, numbers out of order and a failing allocation, in memory and in file.
#include "ba_alloc_test.h"
#include "ba_msg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test starts from a freshly initialised handle table and its own directory, named from the
// process id and the test name, so tests running at the same time do not overwrite each other's
// files.
class MessageFiles : public batest::TrackedAlloc {
protected:
    void SetUp() override
    {
        TrackedAlloc::SetUp();
        fmsg_init();
        dir_ = fs::temp_directory_path() / ("zvmsg_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // A non-empty nom_fic marks an entry in use. A file opened twice shares one handle and
        // needs two closes, hence the inner loop; this also frees what a test left open after a
        // failed assertion.
        for (int h = 0; h < NB_FICHIERS_MSG; h++)
            while (table_fmsg[h].nom_fic[0])
                fmsg_close(h);
        fs::remove_all(dir_);
        TrackedAlloc::TearDown();
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps CR, LF and CRLF as given. The temporary stream is closed at the end of
        // the statement, so the bytes are on disk before fmsg_open reads them.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // Opens `bytes` as a file; the code, with the handle in *h.
    int open(const std::string& bytes, int memoire, int* h, const std::string& name = "M.DAT")
    {
        write(name, bytes);
        // An open file is found again by its name alone, so a test must close M.DAT or pass
        // another name before it opens different bytes.
        return fmsg_open(dir_.c_str(), name.c_str(), memoire, h);
    }
    std::string lec(int h, int g, int n, int* code = nullptr)
    {
        // The buffer and lg start without a valid result on purpose: fmsg_lec must write a
        // terminated text and its length even when the lookup fails.
        char t[TAILLE_TEXTE_MSG];
        int lg = -1;
        int c = fmsg_lec(h, g, n, t, &lg);
        if (code)
            *code = c;
        EXPECT_EQ(lg, (int)strlen(t));
        return t;
    }
    fs::path dir_;
};

std::string lines(const std::vector<std::string>& l, const std::string& fin)
{
    std::string s;
    for (auto& x : l)
        s += x + fin;
    return s;
}

// The text runs from the third bar to the last one: "lead|1|5|a|b|tail" gives "a|b", and without a
// closing bar "|1|3|def" gives "def". Group 1 resumes after group 7, which is allowed because 9 is
// above its last number, 5.
const std::vector<std::string> kSample = {
    "# a comment line of the sample",
    "|1|2|abc|",
    "|1|3|def",
    "lead|1|5|a|b|tail",
    "|7|1|other group|",
    "|1|9|group one goes on|",
};

// The sample with a message line of seven bytes, line end included, which is ignored.
std::string sample(const std::string& fin)
{
    std::string s;
    for (auto& x : kSample)
        s += x + fin;
    // With LF the line is "|1|2|x" plus one byte, with CRLF "|1|2|" plus two, seven in both cases.
    // Were it indexed, number 2 after 9 would be out of order and the open would fail.
    return s + std::string("|1|2|x").substr(0, 7 - fin.size()) + fin;
}

TEST_F(MessageFiles, LineEndsIndexTheSameMessages)
{
    for (const char* fin : {"\n", "\r\n", "\r"}) {
        for (int memoire : {0, 1}) {
            SCOPED_TRACE(std::string(fin == std::string("\n") ? "LF" : fin == std::string("\r") ? "CR" : "CRLF") +
                         (memoire ? " memory" : " file"));
            int h = -1;
            ASSERT_EQ(open(sample(fin), memoire, &h), 0);
            EXPECT_EQ(table_fmsg[h].nb_car_fin, strlen(fin));
            EXPECT_EQ(lec(h, 1, 2), "abc");
            EXPECT_EQ(lec(h, 1, 3), "def");
            EXPECT_EQ(lec(h, 1, 5), "a|b");
            EXPECT_EQ(lec(h, 7, 1), "other group");
            EXPECT_EQ(lec(h, 1, 9), "group one goes on");
            EXPECT_EQ(table_fmsg[h].max_version, 2);
            // This counts the messages 2, 3, 5 and 9, on both sides of group 7's line; it is not
            // the highest number.
            EXPECT_EQ(table_fmsg[h].table_version[0].max_msg, 4);
            EXPECT_EQ(fmsg_close(h), 0);
        }
    }
}

TEST_F(MessageFiles, LookupCodes)
{
    int h = -1;
    ASSERT_EQ(open(lines(kSample, "\n"), 0, &h), 0);
    // Group 1 runs from 2 to 9, so 1 and 10 are outside it while 4 and 8 are gaps inside it, with
    // a different code. The handles -1, 20 and h + 1 have no open file.
    struct Case {
        int handle, group, number, code;
    } cases[] = {
        {h, 1, 1, FMSG_HORS_GROUPE}, {h, 1, 10, FMSG_HORS_GROUPE}, {h, 1, 4, FMSG_ABSENT},
        {h, 1, 8, FMSG_ABSENT},      {h, 2, 1, FMSG_SANS_GROUPE},  {h, 7, 2, FMSG_HORS_GROUPE},
        {-1, 1, 2, FMSG_HANDLE},     {20, 1, 2, FMSG_HANDLE},      {h + 1, 1, 2, FMSG_HANDLE},
    };
    for (const auto& c : cases) {
        int code = -1;
        EXPECT_EQ(lec(c.handle, c.group, c.number, &code), "");
        EXPECT_EQ(code, c.code) << c.handle << " " << c.group << " " << c.number;
    }
    // Failures leave the file readable from where it was.
    EXPECT_EQ(lec(h, 1, 3), "def");
}

TEST_F(MessageFiles, LineLengthBoundary)
{
    for (const char* fin : {"\n", "\r\n"}) {
        std::string head = "|1|1|";
        // The limit includes the line end: 5 bytes of head, 248 x and LF make 254, or 247 x with
        // CRLF.
        std::string at254 = head + std::string(254 - head.size() - strlen(fin), 'x');
        int h = -1;
        ASSERT_EQ(open("|1|0|first" + std::string(fin) + at254 + fin, 1, &h), 0) << strlen(fin);
        EXPECT_EQ(lec(h, 1, 1), std::string(254 - head.size() - strlen(fin), 'x'));
        EXPECT_EQ(table_fmsg[h].len_maxi, 254);
        ASSERT_EQ(fmsg_close(h), 0);
    }
    // Here 5 + 249 bytes and the LF make 255, one too many. The handle -3 is minus the line
    // number, counted from 1 with comment lines included.
    std::string at255 = "|1|1|" + std::string(255 - 5 - 1, 'x');
    int h = 0;
    EXPECT_EQ(open(std::string("#one\n#two\n") + at255 + "\n|1|2|after|\n", 1, &h), FMSG_LONGUEUR);
    EXPECT_EQ(h, -3);
    EXPECT_EQ(table_fmsg[0].nom_fic[0], 0);
}

TEST_F(MessageFiles, RejectedFilesGiveTheLineAtFault)
{
    struct Case {
        std::string bytes;
        int code, handle;
    } cases[] = {
        {"|1|2|good|\n|1|x|bad|\n", FMSG_FORMAT, -2},
        {"|1|2|good|\n|x1|3|bad|\n", FMSG_FORMAT, -2},
        {"|1|2|good|\nno bars here at all\n", FMSG_FORMAT, -2},
        {"#c\n#d\n\x1a|1|2|marked|\n", FMSG_FORMAT, -3},
        {"no line end at all", FMSG_FORMAT, -1},
        {"", FMSG_FORMAT, -1},
        {"|1|5|five|\n|1|3|three|\n", FMSG_FORMAT, -2},    // out of order in its group
        {"|1|5|five|\n|2|1|x|\n|1|5|again|\n", FMSG_FORMAT, -3},  // repeated after another group
    };
    for (const auto& c : cases) {
        for (int memoire : {0, 1}) {
            int h = 0;
            EXPECT_EQ(open(c.bytes, memoire, &h), c.code) << c.bytes;
            EXPECT_EQ(h, c.handle) << c.bytes;
            for (const auto& m : table_fmsg)
                EXPECT_EQ(m.nom_fic[0], 0);
        }
    }
    int h = 0;
    // A missing file also gives -1, as an empty one does, so only the return code tells them
    // apart.
    EXPECT_EQ(fmsg_open(dir_.c_str(), "MISSING.DAT", 1, &h), FMSG_OUVERTURE);
    EXPECT_EQ(h, -1);
}

TEST_F(MessageFiles, SharedOpenAndFullTable)
{
    int h1 = -1, h2 = -1;
    ASSERT_EQ(open(lines(kSample, "\n"), 1, &h1, "MSG_MESS.DAT"), 0);
    // The directory and the memory mode differ, yet the name alone leads to the file already open.
    ASSERT_EQ(fmsg_open("/elsewhere", "MSG_MESS.DAT", 0, &h2), 0);
    EXPECT_EQ(h1, h2);
    // The first close only drops one of the two users, so the texts stay readable. The second
    // returns 0 and frees the entry; closing a free entry returns 1 again.
    EXPECT_EQ(fmsg_close(h1), 1);
    EXPECT_EQ(lec(h1, 1, 2), "abc");
    EXPECT_EQ(fmsg_close(h1), 0);
    EXPECT_EQ(fmsg_close(h1), 1);

    std::vector<int> handles;
    for (int i = 0; i < NB_FICHIERS_MSG; i++) {
        int h = -1;
        ASSERT_EQ(open(lines(kSample, "\n"), i % 2, &h, "F" + std::to_string(i)), 0);
        // Entries are given out from 0 upwards, which relies on the shared file above being fully
        // closed.
        EXPECT_EQ(h, i);
    }
    int h = 0;
    EXPECT_EQ(open(lines(kSample, "\n"), 1, &h, "F20"), FMSG_PLEIN);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(lec(19, 7, 1), "other group");
}

// Texts left in the file are read from it at each lookup.
TEST_F(MessageFiles, FileTextsAreReadAtLookup)
{
    int h = -1;
    ASSERT_EQ(open("|1|1|before|\n|1|2|next|\n", 0, &h), 0);
    {
        std::fstream f(dir_ / "M.DAT", std::ios::in | std::ios::out | std::ios::binary);
        // Offset 5 is the first byte after "|1|1|". The new text has six bytes like "before", so
        // the indexed positions and lengths still hold; the block closes the stream before the
        // lookup.
        f.seekp(5);
        f << "AFTER!";
    }
    EXPECT_EQ(lec(h, 1, 1), "AFTER!");
}

// Random lookups in both modes agree with a map built independently from the written lines.
TEST_F(MessageFiles, RandomLookupsAgreeWithTheWrittenLines)
{
    std::mt19937 rng(26);
    std::map<std::pair<int, int>, std::string> attendu;
    std::string bytes;
    int derniers[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 3000; i++) {
        int g = rng() % 5;
        // Steps of 1 to 3 keep the numbers rising within a group, as indexing requires, and leave
        // gaps to look up.
        derniers[g] += 1 + rng() % 3;
        std::string t = "text " + std::to_string(rng() % 100000) + std::string(rng() % 60, 'y');
        attendu[{g * 10, derniers[g]}] = t;
        bytes += "|" + std::to_string(g * 10) + "|" + std::to_string(derniers[g]) + "|" + t + "|\r\n";
        if (rng() % 10 == 0)
            bytes += "# comment\r\n";
    }
    int hm = -1, hf = -1;
    // Two names are needed: under one name the second open would return the memory handle and the
    // modes would not be compared.
    ASSERT_EQ(open(bytes, 1, &hm, "MEM"), 0);
    ASSERT_EQ(open(bytes, 0, &hf, "FIC"), 0);
    for (int i = 0; i < 5000; i++) {
        // The range goes from 1 to one past the last number of the group, so lookups beyond the
        // end are drawn too.
        int g = (rng() % 5) * 10, n = 1 + rng() % (derniers[g / 10] + 1);
        auto it = attendu.find({g, n});
        int cm = -1, cf = -1;
        std::string tm = lec(hm, g, n, &cm), tf = lec(hf, g, n, &cf);
        EXPECT_EQ(cm, cf);
        EXPECT_EQ(tm, tf);
        if (it == attendu.end())
            EXPECT_NE(cm, 0);
        else
            EXPECT_EQ(tm, it->second);
    }
}

// A failing allocation while indexing gives 3 and every block back.
TEST_F(MessageFiles, OutOfMemoryGivesEverythingBack)
{
    // The small arena is set before the first measure, so that both measures describe the same
    // arena and 4000 messages cannot fit.
    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    ETAT_ALLOC avant{};
    lit_etat_allocC(&avant);
    std::string bytes;
    for (int i = 1; i <= 4000; i++)
        bytes += "|1|" + std::to_string(i) + "|message number " + std::to_string(i) + "|\n";
    int h = 0;
    EXPECT_EQ(open(bytes, 1, &h), FMSG_MEMOIRE);
    EXPECT_EQ(h, -1);
    ETAT_ALLOC apres{};
    lit_etat_allocC(&apres);
    EXPECT_EQ(apres.reste, avant.reste);
    // An equal number of holes as well as equal free space shows that the returned blocks left no
    // extra fragments.
    EXPECT_EQ(apres.nb_trous, avant.nb_trous);
    EXPECT_EQ(table_fmsg[0].nom_fic[0], 0);
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    // The base class's starting state is read again because the arena it described has been
    // replaced.
    lit_etat_allocC(&debut_);
}

}  // namespace
