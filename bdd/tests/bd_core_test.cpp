// Tests of the host services, text files, tracked allocator, field blocks, limits and slots,
// element table and element accessors.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bd_bin.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_test.h"
#include "bd_unx.h"
#include "zvtest.h"

namespace {

using namespace bdtest;

// The explicit length keeps embedded zero bytes in the string. The stored image of 1.0 begins with
// six of them, and building the string from the pointer alone would stop at the first.
std::string bytes_of(const void* p, size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

// ---------------------------------------------------------------- host services

struct JoinCase {
    std::string dir, name;
    // Return value wanted from the join: 0 when the path was composed, -1 when it was refused.
    int result;
    // Text wanted in the output buffer. It is empty for a refused join, so a failure must also
    // leave an empty string there and not a partial path.
    std::string path;
};

// With a directory the joined length counts the slash, which is added even after a trailing one,
// hence "/usr/x//A.DAT". 249 + 1 + 4 = 254 characters pass and one more is refused. With an empty
// directory no slash is added and the name is copied as it is, and there 255 characters still pass
// while 256 fail.
TEST(CoreUnx, JoinsDirectoryAndName)
{
    const std::string d200(200, 'd'), n60(60, 'n');
    const std::string d249(249, 'd');
    const JoinCase cases[] = {
        {"", "A.DAT", 0, "A.DAT"},
        {"/usr/x", "A.DAT", 0, "/usr/x/A.DAT"},
        {"/usr/x/", "A.DAT", 0, "/usr/x//A.DAT"},
        {d249, "ABCD", 0, d249 + "/ABCD"},                   // 254 characters: the longest join
        {d249, "ABCDE", -1, ""},                             // 255: fails instead of naming another file
        {d200, n60, -1, ""},
        {std::string(300, 'd'), "A", -1, ""},
        {"", std::string(255, 'n'), 0, std::string(255, 'n')},
        {"", std::string(256, 'n'), -1, ""},
    };
    for (const JoinCase& c : cases) {
        char out[TAILLE_ADRESSE_FIC + 16];
        // The sixteen extra bytes are a guard zone. The buffer is refilled for each case, so a 'Z'
        // still standing at index TAILLE_ADRESSE_FIC shows that the join stopped inside its own
        // part, after a refusal as well as after a success.
        std::memset(out, 'Z', sizeof out);
        EXPECT_EQ(compose_adresse_fichier(c.dir.c_str(), c.name.c_str(), out), c.result) << c.dir.size() << "+" << c.name.size();
        EXPECT_EQ(std::string(out), c.path);
        EXPECT_EQ(out[TAILLE_ADRESSE_FIC], 'Z') << "wrote past the path buffer";
    }
}

TEST(CoreUnx, ModesAndPlatform)
{
    char m[8];
    // Functions that share one signature, paired with the C stream mode each must write into the
    // caller's small buffer.
    const std::pair<int (*)(char*), const char*> modes[] = {
        {FILEMODEW, "w"}, {FILEMODEWP, "w+"}, {FILEMODER, "r"}, {FILEMODERP, "r+"}, {FILEMODEAP, "a+"}};
    for (auto [f, text] : modes) {
        EXPECT_EQ(f(m), 0);
        EXPECT_STREQ(m, text);
    }
    EXPECT_EQ(VERSION(), 3);
}

TEST(CoreUnx, ByteOrderIsLittleEndianOnFile)
{
    // 0x1234 must be stored low byte first, as 34 12. The conversions are checked through the
    // bytes they leave in memory because comparing values would not show the order.
    int16_t s = ux2pcint2(0x1234);
    EXPECT_EQ(bytes_of(&s, 2), std::string("\x34\x12", 2));
    // The integer is filled byte by byte with memcpy, as if the four bytes came from a file, so
    // the expected value 1 holds only if the first byte is read as the lowest.
    int32_t one;
    std::memcpy(&one, "\x01\x00\x00\x00", 4);
    EXPECT_EQ(pc2uxint4(one), 1);
    // In IEEE 754 the double 1.0 is 3FF0000000000000 in hexadecimal, so its low-first image is six
    // zero bytes, then F0 and 3F. The float 1.0 is 3F800000 and ends in 80 3F for the same reason.
    double d = ux2pcree8(1.0);
    EXPECT_EQ(bytes_of(&d, 8), std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));
    float f = ux2pcree4(1.0f);
    EXPECT_EQ(bytes_of(&f, 4), std::string("\x00\x00\x80\x3F", 4));
    // Round trips with negative and fractional values: a conversion there and back must keep the
    // sign and every bit that makes up these numbers.
    EXPECT_EQ(pc2uxint2(ux2pcint2(-2)), -2);
    EXPECT_EQ(pc2uxree4(ux2pcree4(2.5f)), 2.5f);
    EXPECT_EQ(pc2uxree8(ux2pcree8(-3.25)), -3.25);
}

TEST(CoreUnx, WarningsGoToStandardOutput)
{
    // The output is captured to check the exact framing: a line feed and a space go before the
    // message, and a line feed after it.
    testing::internal::CaptureStdout();
    alerte_printf("hello");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n hello\n");
}

// ---------------------------------------------------------------- text files

struct Read {
    // 1 when a line end was met, 0 when the text ran out. A 0 can still come with characters:
    // "x\nlast" ends with result 0 and the line "last".
    int result;
    std::string line;
};

// Writes the contents to a file of their own, reads them back line by line and returns what each
// call gave. The read that returns 0 is part of the list, so a text of two ended lines gives three
// entries.
std::vector<Read> read_all(const std::string& contents)
{
    zvtest::TempDir dir;
    dir.write("in.txt", contents);
    FILE* f = nullptr;
    EXPECT_EQ(ftext_open(&f, dir.path().c_str(), "in.txt", MODE_FIC_R), 0);
    std::vector<Read> out;
    // Eight bytes more than the reader may use. They serve as a guard zone behind the line buffer.
    char buf[TAILLE_LIGNE_TEXTE + 8];
    // The bound stops a reader that would not report the end of the text. Twenty entries then fail
    // the size comparison in the caller instead of hanging the test.
    for (int guard = 0; guard < 20; ++guard) {
        std::memset(buf, 'Z', sizeof buf);
        // -1 is a length no read can give, so the comparison with strlen below fails if a call
        // returns without setting the length, the final call included.
        int len = -1;
        int r = ftext_lec_len(f, buf, &len);
        EXPECT_EQ(len, (int)std::strlen(buf));
        EXPECT_EQ(buf[TAILLE_LIGNE_TEXTE], 'Z') << "wrote past the line buffer";
        out.push_back({r, buf});
        if (!r) break;
    }
    ftext_close(f);
    return out;
}

// The expected lists fix how line ends pair up. A line end takes one directly following CR or LF
// with it, so "x\n\ny" yields no empty line, while the third character of "x\r\r\n" is left over
// and ends an empty one. The byte 1A ends the text wherever it stands, and what follows it is not
// read.
TEST(CoreTex, LineReaderSplitsLines)
{
    const std::string long300(300, 'x');
    // Tabs are widened to the next multiple of eight columns: "ab" is followed by 6 spaces. After
    // 250 characters the next stop would be column 256, but the cut at 255 leaves room for 5
    // spaces, and the z is dropped. The literal with 1A before "b" is written in two pieces
    // because a hexadecimal escape would otherwise swallow the b as another digit.
    const struct {
        std::string in;
        std::vector<Read> want;
    } cases[] = {
        {"ab\tc\n", {{1, "ab      c"}, {0, ""}}},
        {"x\r\ny\r\n", {{1, "x"}, {1, "y"}, {0, ""}}},
        {"x\n\ny\n", {{1, "x"}, {1, "y"}, {0, ""}}},
        {"x\r\r\n", {{1, "x"}, {1, ""}, {0, ""}}},
        {"x\nlast", {{1, "x"}, {0, "last"}}},
        {"x\n\x1Amore\n", {{1, "x"}, {0, ""}}},
        {"a\x1A" "b\n", {{0, "a"}}},
        {"", {{0, ""}}},
        // Longer than the buffer: cut at 255 characters, the rest of that line dropped.
        {long300 + "\nnext\n", {{1, std::string(255, 'x')}, {1, "next"}, {0, ""}}},
        {std::string(250, 'y') + "\tz\n", {{1, std::string(250, 'y') + "     "}, {0, ""}}},
    };
    for (const auto& c : cases) {
        std::vector<Read> got = read_all(c.in);
        // Stops the test here on a mismatch, since the loop below indexes the expected list by the
        // positions of the list read.
        ASSERT_EQ(got.size(), c.want.size()) << c.in.substr(0, 20);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].result, c.want[i].result) << c.in.substr(0, 20) << " line " << i;
            EXPECT_EQ(got[i].line, c.want[i].line) << c.in.substr(0, 20) << " line " << i;
        }
    }
}

TEST(CoreTex, BoundedReaderHonoursSmallBuffers)
{
    zvtest::TempDir dir;
    dir.write("in.txt", "0123456789abcdef\nok\n");
    FILE* f = nullptr;
    ASSERT_EQ(ftext_open(&f, dir.path().c_str(), "in.txt", MODE_FIC_R), 0);
    char buf[12];
    std::memset(buf, 'Z', sizeof buf);
    int len = 0;
    // A bound of 8 leaves seven characters and the terminating zero. The remaining "789abcdef" of
    // that line must be consumed as well, otherwise the next read would return it instead of "ok".
    EXPECT_EQ(ftext_lec_max(f, buf, 8, &len), 1);
    EXPECT_STREQ(buf, "0123456");
    EXPECT_EQ(len, 7);
    EXPECT_EQ(buf[8], 'Z');
    // ftext_lec takes no bound. The 12-byte buffer is enough here because the line that remains
    // holds two characters.
    EXPECT_EQ(ftext_lec(f, buf), 1);
    EXPECT_STREQ(buf, "ok");
    ftext_close(f);
}

TEST(CoreTex, WritersEndLines)
{
    zvtest::TempDir dir;
    FILE* f = nullptr;
    ASSERT_EQ(ftext_open(&f, dir.path().c_str(), "out.txt", MODE_FIC_W), 0);
    // Longer than the 255 characters the line reader keeps, to show that the writer does not cut
    // lines at that length.
    const std::string long400(400, 'q');
    EXPECT_EQ(ftext_ecr(f, "abc"), 1);
    EXPECT_EQ(ftext_imp(f, "abc"), 1);
    EXPECT_EQ(ftext_ecr(f, ""), 1);
    // ftext_plt writes a counted run of bytes with no line end, so the long line that follows
    // starts directly after the bytes 01 02. A count of 0 writes nothing and returns 0 where the
    // other calls return 1.
    EXPECT_EQ(ftext_plt(f, "\x01\x02", 2), 1);
    EXPECT_EQ(ftext_plt(f, "xyz", 0), 0);
    EXPECT_EQ(ftext_ecr(f, long400.c_str()), 1);
    EXPECT_EQ(ftext_close(f), 0);
    // The whole file is compared because the difference between the writers lies in their line
    // ends: ftext_ecr ends with a line feed, ftext_imp with CR and LF, and an empty ftext_ecr
    // gives a bare line feed.
    EXPECT_EQ(zvtest::read_file(dir.file("out.txt")), "abc\nabc\r\n\n\x01\x02" + long400 + "\n");
}

TEST(CoreTex, OpenFailuresLeaveNoStream)
{
    // Each refusal has a different cause: a file that is not there, an empty name, mode values
    // below and above the accepted ones, and a path that does not fit.
    zvtest::TempDir dir;
    dir.write("here.txt", "x\n");
    const std::string d = dir.path().string();
    const struct {
        std::string dir, name;
        int mode;
    } cases[] = {
        {d, "missing.txt", MODE_FIC_R},
        {d, "", MODE_FIC_R},
        {d, "here.txt", 0},
        {d, "here.txt", 6},
        {d + "/" + std::string(250, 'p'), "here.txt", MODE_FIC_W},  // too long for the path buffer
    };
    for (const auto& c : cases) {
        // A non-null marker that is not dereferenced. The open has to overwrite it with null on
        // failure, so a caller testing the pointer does not go on with a stale stream.
        FILE* f = reinterpret_cast<FILE*>(0x1);
        EXPECT_EQ(ftext_open(&f, c.dir.c_str(), c.name.c_str(), c.mode), -1) << c.name << " " << c.mode;
        EXPECT_EQ(f, nullptr);
    }
    // A cut path would have opened this existing file under a shorter name.
    std::string stem(LONG_ADRESSE_FIC - d.size() - 1, 'k');
    // The stem is sized so that directory, slash and stem make exactly LONG_ADRESSE_FIC
    // characters. A join that cut the longer name at that length would land on this file and open
    // it, so the -1 below proves that the name was refused and not shortened.
    dir.write(stem, "cut\n");
    FILE* f = nullptr;
    EXPECT_EQ(ftext_open(&f, d.c_str(), (stem + "EXTRA").c_str(), MODE_FIC_R), -1);
}

// A text file written over a former one takes its place whole or not at all: written through, it
// is the new text and nothing else is left in the folder; with writes cut by a file-size limit
// every 500 bytes, its sync or its rename failing, or the writer killed half way, the former text
// stays byte for byte and the close says the write failed.
TEST(CoreTex, AFileWrittenOverAnotherTakesItsPlaceWholeOrNotAtAll)
{
    zvtest::TempDir dir;
    std::string ancien, nouveau;
    // The two texts differ in content and in length, so an old text, a new one and a mixture of
    // both can be told apart by comparing bytes.
    for (int i = 0; i < 120; ++i) ancien += "former line " + std::to_string(i) + "\n";
    std::vector<std::string> lignes;
    for (int i = 0; i < 300; ++i) lignes.push_back("new setting " + std::to_string(i) + " = " + std::to_string(i * 7));
    for (const std::string& l : lignes) nouveau += l + "\n";
    const std::string d = dir.path().string();
    // Names in the folder, sorted because a directory iterator gives them in no set order.
    auto dossier = [&] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    // The writer in a child: 0 when its close said the file was written, 1 when it said not, 2
    // when killed before the close. `prepare` sets the fault.
    auto ecrit = [&](const std::function<void()>& prepare, bool tue) {
        // Puts the former text back before each run, so no run depends on how the one before it
        // ended.
        dir.write("S.TXT", ancien);
        // Empties the stdio buffers before the fork. Pending output would otherwise exist in both
        // processes and could be written twice.
        std::fflush(nullptr);
        const pid_t p = ::fork();
        if (p == 0) {
            // The fault is armed in the child. File-size limits, ignored signals and planned call
            // failures end with that process and do not reach the parent or the next run.
            prepare();
            FILE* f = nullptr;
            // Exit code 3 keeps a failed open apart from a close that reported failure, which
            // gives 1.
            if (ftext_open(&f, d.c_str(), "S.TXT", MODE_FIC_W) != 0) ::_exit(3);
            for (size_t i = 0; i < lignes.size(); ++i) {
                if (tue && i == lignes.size() / 2) {
                    // Forces the first half of the lines out of the stdio buffer, so a real
                    // partial file exists when the child ends. _exit does not flush, and without
                    // this line nothing might have been written yet.
                    std::fflush(f);
                    ::_exit(2);
                }
                ftext_ecr(f, lignes[i].c_str());
            }
            ::_exit(ftext_close(f) == 0 ? 0 : 1);
        }
        int st = 0;
        ::waitpid(p, &st, 0);
        // 100 stands for a child that a signal ended. It matches none of the codes the child
        // returns itself, so such an end fails whichever result was expected.
        return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
    };
    EXPECT_EQ(ecrit([] {}, false), 0);
    EXPECT_EQ(zvtest::read_file(dir.file("S.TXT")), nouveau);
    EXPECT_EQ(dossier(), std::vector<std::string>{"S.TXT"});
    // Runs from a limit that allows no byte at all to limits above the full size. The cut thus
    // falls in the first write, in later ones and beyond the last, and both outcomes are covered.
    for (rlim_t limite = 0; limite < nouveau.size() + 1000; limite += 500) {
        SCOPED_TRACE(limite);
        const int r = ecrit(
            [limite] {
                ::signal(SIGXFSZ, SIG_IGN);
                // Going past the limit normally raises SIGXFSZ, which would end the child. With
                // the signal ignored the write returns an error instead, and the writer gets the
                // chance to report it through its close.
                const rlimit l{limite, limite};
                ::setrlimit(RLIMIT_FSIZE, &l);
            },
            false);
        const std::string lu = zvtest::read_file(dir.file("S.TXT"));
        // A limit equal to the size of the new text is enough, because the limit counts the bytes
        // a file may hold. One byte less must already leave the former text in place.
        if (limite >= nouveau.size()) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(lu, nouveau);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(lu, ancien);
        }
        // Checked after failures as well as successes: a write that did not go through must also
        // clear away what it had put in the folder.
        EXPECT_EQ(dossier(), std::vector<std::string>{"S.TXT"});
    }
    for (int appel : {BIN_APPEL_SYNC, BIN_APPEL_RENOMMAGE}) {
        SCOPED_TRACE(appel);
        // The planned failure hits the first call of its kind in the child. The text itself was
        // written in full by then, so this shows that a late failure still keeps the former file
        // and still reaches the caller.
        EXPECT_EQ(ecrit([appel] { bin_panne_appel(appel, 1); }, false), 1);
        EXPECT_EQ(zvtest::read_file(dir.file("S.TXT")), ancien);
        EXPECT_EQ(dossier(), std::vector<std::string>{"S.TXT"});
    }
    // The child ends before its close, so no cleanup has run in it. That is why the former text is
    // compared here but the folder listing is not.
    EXPECT_EQ(ecrit([] {}, true), 2);
    EXPECT_EQ(zvtest::read_file(dir.file("S.TXT")), ancien);
}

TEST(CoreTex, CurrentTextFileRoundTrip)
{
    zvtest::TempDir dir;
    // The text_ calls take no stream: open, write, read and close work on one current file. It has
    // to be closed after writing before the same calls can open it for reading.
    ASSERT_EQ(text_open(dir.path().c_str(), "cur.txt", MODE_FIC_W), 0);
    EXPECT_EQ(text_ecr("one"), 1);
    EXPECT_EQ(text_imp("two"), 1);
    EXPECT_EQ(text_close(), 0);
    ASSERT_EQ(text_open(dir.path().c_str(), "cur.txt", MODE_FIC_R), 0);
    char buf[TAILLE_LIGNE_TEXTE];
    EXPECT_EQ(text_lec(buf), 1);
    EXPECT_STREQ(buf, "one");
    // The second line was written with a CR LF ending, and the reader must return it without the
    // CR.
    EXPECT_EQ(text_lec(buf), 1);
    EXPECT_STREQ(buf, "two");
    EXPECT_EQ(text_lec(buf), 0);
    EXPECT_EQ(text_close(), 0);
}

// ---------------------------------------------------------------- tracked allocator

// Every hole ascending, a multiple of 8, none touching another or the tail.
void expect_sound_holes()
{
    // One past the last byte of the previous hole, null until a first hole has been seen.
    char* prev_end = nullptr;
    char* a;
    uint32_t t;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i) {
        EXPECT_EQ(t % 8, 0u);
        EXPECT_GT(t, 0u);
        if (prev_end) {
            // Strictly less, because an equal address would mean two holes that touch and should
            // have been joined. The pointers are compared as integers since they may lie in
            // different increments, where the language gives the order of plain pointers no fixed
            // meaning.
            EXPECT_LT(reinterpret_cast<uintptr_t>(prev_end), reinterpret_cast<uintptr_t>(a));
        }
        prev_end = a + t;
    }
    EXPECT_EQ(allocator_state().nb_trous_joints, 0);
}

// Gives each test a fresh allocator with increments of 32,000 bytes and an increment limit of 10.
// The limit is one more than the number that can be used: nine succeed and the tenth is refused.
// Tests that need other limits create the allocator again.
class CoreAlloc : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(alloue_allocC(32000, 10), 0); }
    void TearDown() override { desalloue_allocC(); }
};

// Accepted values run from 32,000 to 128,000,000 bytes per increment and from 1 to 30,000 for the
// count. Outside these ranges the creation succeeds with 8,000,000 and 10. A count of 1 is in
// range but still fails, because the limit itself cannot be reached and the first increment would
// already be number 1.
TEST_F(CoreAlloc, CreationLimitsFallBackOutsideTheirRanges)
{
    const struct {
        int maxloc, maxboc;
        int result, want_loc, want_boc;
    } cases[] = {
        {31999, 10, 0, 8000000, 10},  {128000001, 10, 0, 8000000, 10}, {32000, 0, 0, 32000, 10},
        {32000, 30001, 0, 32000, 10}, {32000, 1, ERR_LOC_NB_INCR, 0, 0}, {128000000, 30000, 0, 128000000, 30000},
    };
    for (const auto& c : cases) {
        // The first pass creates over the allocator that SetUp made, so a creation must cope with
        // one that already exists.
        EXPECT_EQ(alloue_allocC(c.maxloc, c.maxboc), c.result) << c.maxloc << " " << c.maxboc;
        ETAT_ALLOC e = allocator_state();
        if (c.result == 0) {
            EXPECT_EQ(e.maxloc, c.want_loc);
            EXPECT_EQ(e.maxboc, c.want_boc);
            EXPECT_EQ(e.nb_incr, 1);
        } else {
            EXPECT_EQ(e.cree, 0);
        }
        desalloue_allocC();
    }
}

TEST_F(CoreAlloc, SizesRoundToEightBytes)
{
    char* a = static_cast<char*>(mallocC(1));
    char* b = static_cast<char*>(mallocC(8));
    char* c = static_cast<char*>(mallocC(3));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(c - b, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    // Taken while c is the last block handed out. Freeing c therefore returns its 8 bytes to the
    // tail and creates no hole.
    uint32_t rest = allocator_state().reste;
    EXPECT_EQ(freeC(c, 5), 0);  // same multiple of 8 as the 3 bytes asked
    EXPECT_EQ(allocator_state().reste, rest + 8);
    EXPECT_EQ(allocator_state().nb_trous, 0);
}

TEST_F(CoreAlloc, ZeroSizeAndNullArgumentsDoNothing)
{
    // The captured output must stay empty: a zero size or a null address is a quiet no-op, unlike
    // the oversize requests, which print a message.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mallocC(0), nullptr);
    EXPECT_EQ(freeC(nullptr, 16), 0);
    void* p = mallocC(16);
    // With size 0 the block stays allocated, which is why it is freed again with its real size at
    // the end.
    EXPECT_EQ(freeC(p, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    freeC(p, 16);
}

TEST_F(CoreAlloc, LargestBlockIsTheIncrementSize)
{
    // Occupies the start of the first increment, so a request for a full 32,000 bytes cannot be
    // met there and has to open a second increment.
    void* small = mallocC(16);
    testing::internal::CaptureStdout();
    void* whole = mallocC(32000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(allocator_state().nb_incr, 2);
    testing::internal::CaptureStdout();
    // One byte above the increment size could not fit in any increment, so the request is refused
    // by its size with its own message, not by the increment count.
    EXPECT_EQ(mallocC(32001), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n malloc:Depassement de Taille possible a allouer\n");
    freeC(whole, 32000);
    freeC(small, 16);
}

TEST_F(CoreAlloc, IncrementLimitRefusesTheTenth)
{
    std::vector<void*> blocks;
    testing::internal::CaptureStdout();
    // Each request fills an increment to its end, so each one needs a new increment and even 8
    // bytes find no room after the ninth.
    for (int i = 0; i < 9; ++i) {
        void* p = mallocC(32000);
        EXPECT_NE(p, nullptr) << "increment " << i + 1;
        blocks.push_back(p);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(allocator_state().nb_incr, 9);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mallocC(8), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n malloc:Depassement du nombre d increments\n");
    // The allocator stays usable: a freed block is found again.
    freeC(blocks[4], 32000);
    EXPECT_EQ(mallocC(8), blocks[4]);
}

TEST_F(CoreAlloc, SameAddressAfterFreeingTheLastBlock)
{
    void* a = mallocC(40);
    void* b = mallocC(40);
    EXPECT_EQ(freeC(b, 40), 0);
    // The last block goes back to the tail and the frontier moves down to it, so the next request
    // of that size gets the same address.
    EXPECT_EQ(mallocC(40), b);
    // A freed block that is not last becomes a hole; first fit takes it again.
    void* c = mallocC(40);
    freeC(a, 40);
    EXPECT_EQ(allocator_state().nb_trous, 1);
    // First fit carves the 40-byte hole from its start: 24 bytes at a, then 16 at a + 24. That
    // uses it up, and no empty hole may stay in the list.
    EXPECT_EQ(mallocC(24), a);
    EXPECT_EQ(mallocC(16), static_cast<char*>(a) + 24);
    EXPECT_EQ(allocator_state().nb_trous, 0);
    (void)c;
}

TEST_F(CoreAlloc, FullIncrementLeavesNoEmptyHole)
{
    // 31,992 + 8 = 32,000, so the tail of the first increment ends at exactly zero bytes. Opening
    // the next increment must not turn that empty tail into a hole.
    void* first = mallocC(31992);
    void* last = mallocC(8);  // fills the increment to its last byte
    EXPECT_EQ(allocator_state().reste, 0u);
    void* next = mallocC(8);  // from a new increment
    EXPECT_EQ(allocator_state().nb_incr, 2);
    EXPECT_EQ(allocator_state().nb_trous, 0);
    uint32_t rest = allocator_state().reste;
    // This block ends an increment that is no longer the newest. Its bytes cannot join the current
    // tail, so they become a hole and the tail keeps its size.
    EXPECT_EQ(freeC(last, 8), 0);
    EXPECT_EQ(allocator_state().nb_trous, 1);
    EXPECT_EQ(allocator_state().reste, rest);
    char* a;
    uint32_t t;
    ASSERT_EQ(lit_trou_allocC(0, &a, &t), 1);
    EXPECT_EQ(a, last);
    EXPECT_EQ(t, 8u);
    (void)first;
    (void)next;
}

TEST_F(CoreAlloc, OldTailBecomesAHole)
{
    void* a = mallocC(30000);
    void* b = mallocC(8000);  // does not fit the 2,000 bytes left: new increment
    EXPECT_EQ(allocator_state().nb_incr, 2);
    char* h;
    uint32_t t;
    ASSERT_EQ(lit_trou_allocC(0, &h, &t), 1);
    EXPECT_EQ(h, static_cast<char*>(a) + 30000);
    EXPECT_EQ(t, 2000u);
    // The 2,000 bytes left behind in the older increment come before the newer tail in the search.
    EXPECT_EQ(mallocC(1000), h);  // first fit takes the old tail
    (void)b;
}

TEST_F(CoreAlloc, AdjacentBlocksFreedInAnyOrderLeaveOneHole)
{
    std::vector<int> order = {0, 1, 2};
    // Six release orders, each tried with and without a block behind the three: twelve runs, each
    // on a new allocator.
    do {
        for (bool guard_after : {true, false}) {
            ASSERT_EQ(alloue_allocC(32000, 10), 0);
            void* before = mallocC(16);
            // The elements of a braced list are evaluated from left to right, so the three blocks
            // lie side by side in this order and span 24 + 40 + 8 = 72 bytes.
            void* b[3] = {mallocC(24), mallocC(40), mallocC(8)};
            const unsigned sizes[3] = {24, 40, 8};
            // This block decides where the freed bytes end up. With it they stay cut off from the
            // tail and must form one hole of 72 bytes. Without it they must flow into the tail and
            // leave no hole.
            void* after = guard_after ? mallocC(16) : nullptr;
            uint32_t rest = allocator_state().reste;
            for (int i : order) EXPECT_EQ(freeC(b[i], sizes[i]), 0);
            ETAT_ALLOC e = allocator_state();
            if (guard_after) {
                EXPECT_EQ(e.nb_trous, 1);
                char* h;
                uint32_t t;
                lit_trou_allocC(0, &h, &t);
                EXPECT_EQ(h, b[0]);
                EXPECT_EQ(t, 72u);
            } else {
                EXPECT_EQ(e.nb_trous, 0);
                EXPECT_EQ(e.reste, rest + 72);
                // The frontier must come back to the start of the first of the three blocks,
                // whichever was released last.
                EXPECT_EQ(e.frontiere, b[0]);
            }
            expect_sound_holes();
            (void)before;
            (void)after;
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(CoreAlloc, BlockBetweenTwoHolesMergesAllThree)
{
    void* p[5];
    for (void*& q : p) q = mallocC(32);
    // Freeing blocks 1 and 3 leaves block 2 between two holes of 32 bytes. Its release must join
    // on both sides, giving one hole of 96 bytes and lowering the count. Block 4 stays allocated
    // and keeps the result away from the tail.
    freeC(p[1], 32);
    freeC(p[3], 32);
    EXPECT_EQ(allocator_state().nb_trous, 2);
    freeC(p[2], 32);
    EXPECT_EQ(allocator_state().nb_trous, 1);
    char* h;
    uint32_t t;
    lit_trou_allocC(0, &h, &t);
    EXPECT_EQ(h, p[1]);
    EXPECT_EQ(t, 96u);
    expect_sound_holes();
}

// The holes and the tail, as offsets from `base`.
std::vector<std::pair<ptrdiff_t, uint32_t>> holes_from(const char* base)
{
    // Offsets are used because the allocator is created anew for each run and may lie at another
    // address. The tail is added as the last entry, even when there are no holes.
    std::vector<std::pair<ptrdiff_t, uint32_t>> h;
    char* a;
    uint32_t t;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i) h.emplace_back(a - base, t);
    const ETAT_ALLOC e = allocator_state();
    h.emplace_back(e.frontiere - base, e.reste);
    return h;
}

// Blocks released through a group leave the holes and the tail that releasing each of them with
// freeC leaves, whatever their order: runs up, runs down, gaps, blocks kept between them.
TEST_F(CoreAlloc, GroupedReleaseLeavesWhatSingleReleasesLeave)
{
    // The size 3 takes 8 bytes once rounded. It must be given as 3 on release too, so the grouped
    // paths have to round the same way freeC does.
    const unsigned sizes[8] = {24, 40, 8, 200, 16, 3, 64, 8};
    const struct {
        const char* what;
        std::vector<int> order;  // blocks released, in this order; the others stay
    } cases[] = {
        {"all, last first", {7, 6, 5, 4, 3, 2, 1, 0}},
        {"all, first first", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a gap kept", {7, 6, 5, 3, 2, 1, 0}},
        {"scattered", {5, 1, 2, 7, 0}},
        {"down then up", {3, 2, 4, 5, 1}},
        {"one", {4}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        // One by one, through the group, through the group's inline join.
        std::vector<std::pair<ptrdiff_t, uint32_t>> left[3];
        for (int grouped = 0; grouped < 3; ++grouped) {
            ASSERT_EQ(alloue_allocC(32000, 10), 0);
            char* b[8];
            for (int i = 0; i < 8; ++i) b[i] = static_cast<char*>(mallocC(sizes[i]));
            // Keeps the last block away from the tail, so that releasing it leaves a hole in the
            // three runs alike.
            void* guard = mallocC(8);
            RENDU_GROUPE g;
            // The same order is used in the three runs: 0 frees one by one, 1 goes through the
            // group and 2 through its inline form. The group may hold ranges back until it is
            // finished.
            for (int i : c.order) {
                if (grouped == 2) rend_groupe_allocC_joint(&g, b[i], sizes[i]);
                else if (grouped) rend_groupe_allocC(&g, b[i], sizes[i]);
                else EXPECT_EQ(freeC(b[i], sizes[i]), 0);
            }
            // Must be called before the holes are read, since pending ranges are given back here.
            // In the run with single frees the group is empty, which must change nothing.
            fin_groupe_allocC(&g);
            EXPECT_EQ(g.n, 0u);
            left[grouped] = holes_from(b[0]);
            expect_sound_holes();
            (void)guard;
        }
        EXPECT_EQ(left[1], left[0]) << c.what;
        EXPECT_EQ(left[2], left[0]) << c.what;
    }
}

TEST_F(CoreAlloc, ReallocGrowsInPlaceAtTheFrontier)
{
    char* p = static_cast<char*>(mallocC(16));
    std::memcpy(p, "0123456789abcdef", 16);
    // Takes the block from 16 to 24 bytes, then up by 1,000 at a time to 30,024, the old size the
    // shrink below passes. Nothing lies behind the block, so each step can extend it in place over
    // the tail.
    for (unsigned n = 24; n <= 31000; n += 1000) {
        char* q = static_cast<char*>(reallocC(p, n == 24 ? 16 : n - 1000, n));
        EXPECT_EQ(q, p);
    }
    EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
    // A shrink always moves and keeps the first bytes.
    char* s = static_cast<char*>(reallocC(p, 30024, 8));
    EXPECT_NE(s, p);
    // Only the first 8 bytes fit in the smaller block, so they alone are compared.
    EXPECT_EQ(std::memcmp(s, "01234567", 8), 0);
}

TEST_F(CoreAlloc, ReallocGrowsIntoTheHoleAfterIt)
{
    char* a = static_cast<char*>(mallocC(16));
    void* b = mallocC(64);
    void* c = mallocC(16);
    // Leaves the layout a (16 bytes), a hole (64), c (16). Block a can therefore grow to 80 bytes
    // before it meets c.
    freeC(b, 64);
    EXPECT_EQ(reallocC(a, 16, 48), a);  // takes 32 of the 64 bytes
    char* h;
    uint32_t t;
    lit_trou_allocC(0, &h, &t);
    EXPECT_EQ(h, a + 48);
    EXPECT_EQ(t, 32u);
    // 48 + 32 = 80 uses the hole completely, so it must disappear from the list and not remain
    // with size 0.
    EXPECT_EQ(reallocC(a, 48, 80), a);  // exactly the rest of the hole
    EXPECT_EQ(allocator_state().nb_trous, 0);
    EXPECT_NE(reallocC(a, 80, 88), a);  // blocked by c: moves
    (void)c;
}

TEST_F(CoreAlloc, ReallocSpecialCases)
{
    char* p = static_cast<char*>(mallocC(16));
    void* guard = mallocC(8);
    // A new size of 0 acts as a release and returns null. The guard block behind p keeps its bytes
    // out of the tail, which makes the release visible as a hole.
    EXPECT_EQ(reallocC(p, 16, 0), nullptr);
    EXPECT_EQ(allocator_state().nb_trous, 1);  // p is free again
    char* m = static_cast<char*>(reallocC(nullptr, 0, 24));
    EXPECT_EQ(m, static_cast<char*>(guard) + 8);  // a plain mallocC(24): the hole of 16 is too short
    // 20 and 24 both round to 24 bytes, so there is nothing to move and the same address comes
    // back.
    char* r = static_cast<char*>(reallocC(m, 20, 24));
    EXPECT_EQ(r, m);
    std::memcpy(m, "keep", 4);
    testing::internal::CaptureStdout();
    // A refused resize returns null but leaves the block and its contents with the caller, who
    // must keep the old pointer.
    EXPECT_EQ(reallocC(m, 24, 32001), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n realloc:Depassement de Taille possible a allouer\n");
    EXPECT_EQ(std::memcmp(m, "keep", 4), 0);
}

TEST_F(CoreAlloc, ReallocFailureKeepsTheOldBlock)
{
    ASSERT_EQ(alloue_allocC(32000, 2), 0);  // one increment only
    // The three requests fill the one increment allowed. The block behind p stops it from growing
    // in place, and no new increment may be opened, so the resize has nowhere to go.
    char* p = static_cast<char*>(mallocC(16));
    std::memcpy(p, "abcdefghijklmnop", 16);
    void* blocker = mallocC(8);
    void* rest = mallocC(allocator_state().reste);
    ASSERT_NE(rest, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(reallocC(p, 16, 64), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n malloc:Depassement du nombre d increments\n");
    EXPECT_EQ(std::memcmp(p, "abcdefghijklmnop", 16), 0);
    // The failed resize did not release p, so it still has to be freed, and freeing it must
    // succeed.
    EXPECT_EQ(freeC(p, 16), 0);
    (void)blocker;
}

TEST_F(CoreAlloc, MemcpyChecksItsArguments)
{
    char a[8] = "abcdefg", b[8] = {};
    EXPECT_EQ(memcpyC(b, a, 4), 0);
    EXPECT_EQ(std::string(b, 4), "abcd");
    // memcpyC returns 0 in the error cases as well, so the printed message is what tells them
    // apart. The size is looked at first: null addresses with a count of 0 are accepted without a
    // word.
    testing::internal::CaptureStdout();
    EXPECT_EQ(memcpyC(b, a, 0), 0);
    EXPECT_EQ(memcpyC(nullptr, a, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(memcpyC(nullptr, a, 3), 0);
    EXPECT_EQ(memcpyC(b, nullptr, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n memcpy:Une ou 2 adresses nulles\n\n memcpy:Une ou 2 adresses nulles\n");
}

TEST_F(CoreAlloc, DescriptorBlocksComeAndGo)
{
    ASSERT_EQ(alloue_allocC(1000000, 10), 0);
    std::vector<void*> p(6000);
    // Blocks of 8 bytes side by side. Freeing every other one gives 3,000 holes that cannot join,
    // which needs more hole descriptors than one descriptor block holds.
    for (void*& q : p) q = mallocC(8);
    for (size_t i = 0; i < p.size(); i += 2) freeC(p[i], 8);  // 3,000 holes
    EXPECT_EQ(allocator_state().nb_trous, 3000);
    EXPECT_EQ(allocator_state().nb_blocs_desc, 2);
    // Each of these blocks lies between holes, so the holes join step by step until the whole
    // increment is the tail again. The extra descriptor block must be given back and the one kept
    // must have no unused descriptors left over.
    for (size_t i = 1; i < p.size(); i += 2) freeC(p[i], 8);
    ETAT_ALLOC e = allocator_state();
    EXPECT_EQ(e.nb_trous, 0);
    EXPECT_EQ(e.reste, 1000000u);
    EXPECT_EQ(e.nb_blocs_desc, 1);
    EXPECT_EQ(e.nb_desc_libres, 0);
}

// Random allocations, resizes and frees over several increments (which the system may place
// below the earlier ones): contents stay intact and the region list stays sound.
TEST_F(CoreAlloc, RandomTrafficKeepsBlocksAndHolesSound)
{
    ASSERT_EQ(alloue_allocC(200000, 40), 0);
    // The fixed seed makes the sequence repeatable, so the step number printed by a failure points
    // to the same operation when the test is run again.
    std::mt19937 rng(42);
    struct Block {
        unsigned char* p;
        // Size as asked, not rounded, which is what the allocator must be given on release and
        // resize.
        unsigned n;
        // A value from 1 to 255 written over the whole block. Zero is left out, so memory that was
        // cleared by mistake is noticed too.
        unsigned char fill;
    };
    std::vector<Block> live;
    auto check = [](const Block& b) {
        for (unsigned i = 0; i < b.n; ++i)
            if (b.p[i] != b.fill) return false;
        return true;
    };
    for (int step = 0; step < 20000; ++step) {
        // Grows to some 800 blocks, then allocates and frees evenly.
        int op = rng() % 10;
        // Below 800 live blocks six draws in ten allocate and two release. From 800 on, four
        // allocate and four release. The last two draws resize in both cases.
        if (op < (live.size() < 800 ? 6 : 4) || live.empty()) {
            // About one request in eight may reach 20,000 bytes and the others stay within 200,
            // which mixes large holes with small ones.
            unsigned n = 1 + rng() % (rng() % 8 == 0 ? 20000 : 200);
            auto* p = static_cast<unsigned char*>(mallocC(n));
            ASSERT_NE(p, nullptr) << step;
            unsigned char fill = (unsigned char)(rng() % 255 + 1);
            std::memset(p, fill, n);
            live.push_back({p, n, fill});
        } else if (op < 8) {
            size_t k = rng() % live.size();
            ASSERT_TRUE(check(live[k])) << step;
            ASSERT_EQ(freeC(live[k].p, live[k].n), 0);
            // The last entry takes the place of the released one. The order of the list has no
            // meaning, and this avoids shifting it.
            live[k] = live.back();
            live.pop_back();
        } else {
            Block& b = live[rng() % live.size()];
            unsigned m = 1 + rng() % 400;
            auto* q = static_cast<unsigned char*>(reallocC(b.p, b.n, m));
            ASSERT_NE(q, nullptr);
            // A resize promises just the bytes both sizes have in common. Bytes added by a growth
            // have no known content, and the next line fills them before the block is recorded
            // with its new size.
            for (unsigned i = 0; i < std::min(b.n, m); ++i) ASSERT_EQ(q[i], b.fill) << step;
            std::memset(q, b.fill, m);
            b.p = q;
            b.n = m;
        }
        if (step % 2000 == 0) expect_sound_holes();
    }
    for (const Block& b : live) ASSERT_TRUE(check(b));
    expect_sound_holes();
    EXPECT_GT(allocator_state().nb_incr, 1);
    for (const Block& b : live) ASSERT_EQ(freeC(b.p, b.n), 0);
    EXPECT_EQ(allocator_state().nb_trous_joints, 0);
}

// The system usually places large increments below the earlier ones: holes of every
// increment stay in one address-ordered list and the frontier stays with the newest increment.
TEST_F(CoreAlloc, IncrementsInAnyAddressOrder)
{
    ASSERT_EQ(alloue_allocC(200000, 10), 0);
    std::vector<char*> firsts;
    std::vector<char*> seconds;
    for (int i = 0; i < 4; ++i) {
        // Each pair uses 190,000 of 200,000 bytes. The 10,000 left cannot hold the next 150,000,
        // so each round opens an increment and the older tails become holes: four increments,
        // three holes.
        firsts.push_back(static_cast<char*>(mallocC(150000)));  // the 50,000 left become a hole later
        seconds.push_back(static_cast<char*>(mallocC(40000)));
        ASSERT_TRUE(firsts.back() && seconds.back());
    }
    EXPECT_EQ(allocator_state().nb_incr, 4);
    EXPECT_EQ(allocator_state().nb_trous, 3);  // the old tails
    for (char* p : seconds) freeC(p, 40000);
    // Each freed block touches its increment's old tail: three merged holes and the newest tail.
    EXPECT_EQ(allocator_state().nb_trous, 3);
    // The second block of the newest increment rejoined its tail: 10,000 + 40,000 = 50,000 bytes.
    EXPECT_EQ(allocator_state().reste, 50000u);
    EXPECT_EQ(allocator_state().frontiere, firsts.back() + 150000);
    expect_sound_holes();
    // First fit takes the lowest hole, wherever its increment lies.
    char* lowest;
    uint32_t t;
    ASSERT_EQ(lit_trou_allocC(0, &lowest, &t), 1);
    EXPECT_EQ(t, 50000u);
    EXPECT_EQ(mallocC(50000), lowest);
    // Together with the 50,000 bytes freed next, the first blocks complete their increments. The
    // newest becomes a tail of 200,000 bytes, while the older three stay as holes since they
    // cannot join each other.
    for (char* p : firsts) freeC(p, 150000);
    freeC(lowest, 50000);
    EXPECT_EQ(allocator_state().reste, 200000u);
    EXPECT_EQ(allocator_state().nb_trous, 3);  // three whole older increments
    expect_sound_holes();
}

TEST(CoreAllocLife, ReleaseGivesEverythingBack)
{
    ASSERT_EQ(alloue_allocC(64000, 20), 0);
    // These blocks are deliberately not released one by one. The release of the allocator has to
    // give back increments that still hold live blocks, together with the descriptor blocks.
    for (int i = 0; i < 3; ++i) mallocC(60000);
    std::vector<void*> p(5000);
    for (void*& q : p) q = mallocC(8);
    for (size_t i = 0; i < p.size(); i += 2) freeC(p[i], 8);
    EXPECT_GT(allocator_state().nb_blocs_desc, 1);
    EXPECT_EQ(desalloue_allocC(), 0);
    ETAT_ALLOC e = allocator_state();
    EXPECT_EQ(e.cree, 0);
    EXPECT_EQ(e.nb_incr, 0);
    EXPECT_EQ(e.nb_blocs_desc, 0);
    EXPECT_EQ(mallocC(8), nullptr);  // no allocator any more
    // A second release finds nothing to do and still succeeds, which fixtures rely on when a test
    // has already released the allocator itself.
    EXPECT_EQ(desalloue_allocC(), 0);
}

// ---------------------------------------------------------------- range checks

class CoreAllocDeathTest : public CoreAlloc {
protected:
    void SetUp() override
    {
        CoreAlloc::SetUp();
        // The call returns the former setting, which TearDown puts back so that other tests run
        // with the checks as they were.
        was_ = verif_plages_allocC(1);
        // In this style the death test runs the test again from its start in a new process, so
        // each expected abort happens there and leaves this process and its blocks as they are.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override
    {
        verif_plages_allocC(was_);
        CoreAlloc::TearDown();
    }
    int was_ = 0;
};

TEST_F(CoreAllocDeathTest, RangesNotHandedOutAbort)
{
    char* a = static_cast<char*>(mallocC(32));
    char* b = static_cast<char*>(mallocC(32));
    char* c = static_cast<char*>(mallocC(32));
    freeC(b, 32);
    // Stack memory, which belongs to no increment and so is refused as outside them, a case of its
    // own beside freed ranges and the uncarved tail.
    char local[64];
    EXPECT_DEATH(freeC(b, 32), "freeC: .*already free");
    EXPECT_DEATH(freeC(a, 40), "freeC: .*already free");        // runs into the hole
    EXPECT_DEATH(freeC(b + 8, 8), "freeC: .*already free");     // inside the hole
    EXPECT_DEATH(freeC(c + 32, 8), "freeC: .*never handed out"); // the tail
    EXPECT_DEATH(freeC(c, 64), "freeC: .*never handed out");    // runs into the tail
    EXPECT_DEATH(freeC(local, 16), "freeC: .*outside the increments");
    EXPECT_DEATH(reallocC(b, 32, 64), "reallocC: .*already free");
    EXPECT_DEATH(reallocC(local, 16, 64), "reallocC: .*outside the increments");
}

// A range given twice to a group is released twice: the checks see it.
TEST_F(CoreAllocDeathTest, GroupedReleaseOfAFreedRangeAborts)
{
    char* a = static_cast<char*>(mallocC(32));
    char* b = static_cast<char*>(mallocC(32));
    void* guard = mallocC(8);
    // The group is declared inside the statement, so it belongs to the process that is meant to
    // abort. The abort is reported by freeC, since that is where a grouped range is checked in the
    // end.
    EXPECT_DEATH(
        {
            RENDU_GROUPE g;
            rend_groupe_allocC(&g, b, 32);
            rend_groupe_allocC(&g, a, 32);
            rend_groupe_allocC(&g, b, 32);
            fin_groupe_allocC(&g);
        },
        "freeC: .*already free");
    (void)guard;
}

TEST_F(CoreAllocDeathTest, TailOfABlockMayBeFreedAlone)
{
    char* a = static_cast<char*>(mallocC(48));
    void* guard = mallocC(8);
    // The block of 48 bytes is returned in two parts, 16 from its end and then 32 from its start.
    // The ranges meet, so one hole remains, and a range inside it counts as already free.
    EXPECT_EQ(freeC(a + 32, 16), 0);
    EXPECT_EQ(freeC(a, 32), 0);
    EXPECT_EQ(allocator_state().nb_trous, 1);
    EXPECT_DEATH(freeC(a + 16, 16), "already free");
    (void)guard;
}

#if defined(ZV_SANITIZE) || defined(__SANITIZE_ADDRESS__)
// Bytes the allocator has not handed out are poisoned for the sanitizer.
TEST_F(CoreAllocDeathTest, SanitizerSeesBytesNotHandedOut)
{
    // volatile keeps the compiler from removing stores whose result is not read. Without it the
    // accesses the sanitizer should see might not be made.
    auto* freed = static_cast<volatile char*>(mallocC(16));
    auto* odd = static_cast<volatile char*>(mallocC(3));
    auto* last = static_cast<volatile char*>(mallocC(8));
    freeC(const_cast<char*>(freed), 16);
    // These two stores touch the last byte that was asked for in each block. They must pass, which
    // shows that the poisoning begins directly behind the requested size and not before it.
    odd[2] = 1;
    last[7] = 1;
    EXPECT_DEATH(freed[0] = 1, "use-after-poison");
    EXPECT_DEATH(odd[3] = 1, "AddressSanitizer");  // past the 3 bytes asked, in a partly poisoned granule
    EXPECT_DEATH(last[8] = 1, "use-after-poison");  // the never-carved tail
}
#endif

TEST(CoreAllocSwitch, ChecksCanBeSwitched)
{
    // The call returns the setting it replaces. That lets the test check both changes and end with
    // the setting it found.
    int was = verif_plages_allocC(0);
    EXPECT_EQ(verif_plages_allocC(1), 0);
    EXPECT_EQ(verif_plages_allocC(was), 1);
}

TEST(CoreNoAllocatorDeathTest, FreeWithoutAllocatorAborts)
{
    // An earlier test may have left an allocator behind. Releasing it first makes sure the abort
    // below comes from its absence and not from a range check.
    desalloue_allocC();
    int was = verif_plages_allocC(1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char x[16];
    EXPECT_DEATH(freeC(x, 16), "does not exist");
    verif_plages_allocC(was);
}

// ---------------------------------------------------------------- database fixture

// An allocator and the element table of slot 0 with its twelve first elements.
class CoreDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_slot_ = indpiece_bdd;
        saved_elt_ = MAXELT_gen_bdd[0];
        saved_pla_ = MAXPLA_gen_bdd[0];
        // Slot 0 is made current before the limits are set, and TearDown restores entry 0 of the
        // limit arrays. The element limit of 500 recurs in the tests below as the value that means
        // no element.
        indpiece_bdd = 0;
        MAXELT_gen = 500;
        MAXPLA_gen = 10;
        ASSERT_EQ(alloue_allocC(4000000, 50), 0);
        ASSERT_EQ(alloue_glo_elt(), 1);
        // The reserved elements must get the numbers 0 to 11 in order. Here 0 is a real number,
        // while for later additions the same return value means the table is full.
        for (int i = 0; i < NB_ELT_RESERVES; ++i) ASSERT_EQ(aj_bdd_elt(), i);
    }
    void TearDown() override
    {
        // The element records live in the allocator's memory, so they have to be released before
        // it is.
        desalloue_glo_elt();
        desalloue_allocC();
        MAXELT_gen_bdd[0] = saved_elt_;
        MAXPLA_gen_bdd[0] = saved_pla_;
        indpiece_bdd = saved_slot_;
    }
    int add()
    {
        int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        return n;
    }
    // Elements up to number `last`, each with a reference count of 5.
    void add_up_to(int last)
    {
        while (dernier_elt() < last) e_compt(5, add());
    }
    int32_t saved_slot_ = 0, saved_elt_ = 0, saved_pla_ = 0;
};

// ---------------------------------------------------------------- field blocks

TEST(CoreGlo, SizesOfTheTypeCodes)
{
    // Codes outside 1 to 24 are given as -1, 0 and 25 and must have size 0, which makes a field of
    // an unknown type an empty one.
    const std::map<int, int> sizes = {
        {-1, 0}, {0, 0}, {1, (int)sizeof(GLOBALE)}, {2, 4}, {3, 8}, {4, 2}, {5, 4}, {6, 4},
        {7, (int)sizeof(TRIPLET)}, {8, 1}, {9, 1}, {10, 80}, {11, 256}, {12, 4}, {13, 4},
        {14, (int)sizeof(void*)}, {15, 256}, {16, 20}, {17, 40}, {18, 4}, {19, 4}, {20, 4},
        {21, 2}, {22, 4}, {23, (int)sizeof(PNTSENS)}, {24, (int)sizeof(MTXCONV)}, {25, 0}};
    for (auto [code, size] : sizes) EXPECT_EQ(determine_taille_globale(code), size) << code;
    // Four 4-byte integers and three doubles make 16 + 24 = 40 bytes. A MTXCONV adds nine doubles
    // to one of these: 40 + 72 = 112. Padding would show here as a larger size.
    EXPECT_EQ(sizeof(TRIPLET), 40u);
    EXPECT_EQ(sizeof(MTXCONV), 112u);
    EXPECT_EQ(determine_taille_globale(GLO_HANDLE), 8) << "a handle holds a whole pointer";
}

TEST(CoreGlo, InitialValues)
{
    int32_t saved = MAXELT_gen;
    // An unusual limit, so that 321 found in a reference proves it was taken from MAXELT_gen when
    // the value was initialised.
    MAXELT_gen = 321;
    TRIPLET t;
    // Fills the block with a nonzero pattern, so a member the initialiser does not set would keep
    // it and fail the checks.
    std::memset(&t, 0x55, sizeof t);
    EXPECT_EQ(init_triplet(&t), 0);
    EXPECT_EQ(t.p0, 321);
    EXPECT_EQ(t.p1, 321);
    EXPECT_EQ(t.m0 | t.m1, 0);
    EXPECT_EQ(t.pt[0] + t.pt[1] + t.pt[2], 0.0);
    PNTSENS p{1, 2};
    init_pntsens(&p);
    EXPECT_EQ(p.p0, 321);
    EXPECT_EQ(p.m0, 0);
    MTXCONV m;
    init_mtxconv(&m);
    EXPECT_EQ(m.ori.p0, 321);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(m.mat, id, sizeof id), 0);
    MAXELT_gen = saved;
}

TEST(CoreGlo, TrimUpc)
{
    // The text is trimmed on both sides, raised to capitals and cut at 255 characters, in place.
    // The byte E9 must pass unchanged because only the plain letters a to z are raised.
    const struct {
        std::string in, out;
    } cases[] = {
        {"  abc \xE9  ", "ABC \xE9"}, {"", ""}, {"   ", ""}, {"Mixed Case 9z", "MIXED CASE 9Z"},
        {std::string(300, 'a'), std::string(255, 'A')},
    };
    for (const auto& c : cases) {
        std::string buf = c.in;
        EXPECT_EQ(bd_trim_upc(buf.data()), (int)c.out.size());
        EXPECT_EQ(std::string(buf.c_str()), c.out);
    }
}

TEST_F(CoreDb, EmptyFieldsHoldNoValues)
{
    // A non-null marker: an empty field must set the pointer to null itself, not just leave it
    // alone.
    char* v = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(alloue_champs_globale(0, GLO_INT4, &v), 1);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(desalloue_champs_globale(0, GLO_INT4, v), 1);
    EXPECT_EQ(alloue_champs_globale(5, 25, &v), 1);  // unknown type: size 0
    EXPECT_EQ(v, nullptr);
    GLOBALE g;
    EXPECT_EQ(alloue_stucture_globale(0, &g), 1);
    EXPECT_EQ(g.nbt, 0);
    EXPECT_EQ(desalloue_stucture_globale(&g), 1);
    EXPECT_EQ(desalloue_stucture_globale(nullptr), 0);
    EXPECT_EQ(realloue_stucture_globale(3, nullptr), 0);
    // The drop in the tail measures the single allocation: four pointers of 8 bytes, four counts
    // of 4 and four types of 2 make 32 + 16 + 8 = 56 bytes.
    uint32_t rest = allocator_state().reste;
    EXPECT_EQ(alloue_stucture_globale(4, &g), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.nbe[i], 0);
        EXPECT_EQ(g.typ[i], 0);
        EXPECT_EQ(g.chp[i], nullptr);
    }
    // One allocation: chp first, then nbe, then typ.
    EXPECT_EQ(reinterpret_cast<char*>(g.nbe), reinterpret_cast<char*>(g.chp) + 4 * sizeof(char*));
    EXPECT_EQ(reinterpret_cast<char*>(g.typ), reinterpret_cast<char*>(g.nbe) + 4 * 4);
    EXPECT_EQ(allocator_state().reste, rest - 56);
    desalloue_stucture_globale(&g);
    EXPECT_EQ(allocator_state().reste, rest);
}

// A block with one field of `type` holding the values `v`, their references counted as a
// record writer counts them.
template <typename T>
GLOBALE block_with(int type, const std::vector<T>& v)
{
    GLOBALE g;
    EXPECT_EQ(alloue_stucture_globale(1, &g), 1);
    g.nbe[0] = (int32_t)v.size();
    g.typ[0] = (int16_t)type;
    EXPECT_EQ(alloue_champs_globale(g.nbe[0], type, &g.chp[0]), 1);
    std::memcpy(g.chp[0], v.data(), v.size() * sizeof(T));
    compt_chps_par_chps(g.nbe[0], type, g.chp[0]);
    // The block is returned by value with its pointers, so the caller now owns the fields and has
    // to release them with desalloue_stucture_globale.
    return g;
}

TEST_F(CoreDb, ReferenceCountsFollowCopyResizeAndRelease)
{
    add_up_to(20);
    using Counts = std::vector<int>;
    // Reads the counts of the four slots in play in a fixed order: 13, 14, 15, 17. Each starts at
    // 5, so a count that is lowered too far can be seen as well as one raised too far.
    auto counts = [] { return Counts{l_compt(13), l_compt(14), l_compt(15), l_compt(17)}; };
    ASSERT_EQ(counts(), (Counts{5, 5, 5, 5}));

    // Type 12 holding slots 15, -1, 17: its copy adds one to 15 and 17, its release takes it back.
    GLOBALE refs = block_with<int32_t>(GLO_PNTELT, {15, -1, 17});
    ASSERT_EQ(counts(), (Counts{5, 5, 6, 6}));
    GLOBALE copy;
    ASSERT_EQ(copie_stucture_globale(&refs, &copy), 1);
    EXPECT_EQ(counts(), (Counts{5, 5, 7, 7}));
    // The copy has its own values, so releasing it cannot take them away from the original.
    EXPECT_NE(copy.chp[0], refs.chp[0]);
    EXPECT_EQ(desalloue_stucture_globale(&copy), 1);
    EXPECT_EQ(counts(), (Counts{5, 5, 6, 6}));

    // Two TRIPLETs referencing slots 13, -1, 13, 14.
    TRIPLET t[2];
    init_triplet(&t[0]);
    init_triplet(&t[1]);
    t[0].p0 = 13, t[0].p1 = -1, t[1].p0 = 13, t[1].p1 = 14;
    GLOBALE trip = block_with<TRIPLET>(GLO_TRIPLET, {t[0], t[1]});
    // Slot 13 appears in both TRIPLETs and is counted twice, 5 + 2 = 7, and slot 14 once. The -1
    // names no slot and changes nothing.
    ASSERT_EQ(counts(), (Counts{7, 6, 6, 6}));
    ASSERT_EQ(copie_stucture_globale(&trip, &copy), 1);
    EXPECT_EQ(counts(), (Counts{9, 7, 6, 6}));
    desalloue_stucture_globale(&copy);
    EXPECT_EQ(counts(), (Counts{7, 6, 6, 6}));

    // Rewriting the field smaller releases only the values dropped (-1 and 17).
    ASSERT_EQ(realloue_champs_globale(3, 1, GLO_PNTELT, &refs.chp[0]), 1);
    // The resize changes the values but not the count stored in the block. The caller has to
    // update it, since a later copy or release goes by this number.
    refs.nbe[0] = 1;
    EXPECT_EQ(counts(), (Counts{7, 6, 6, 5}));
    ASSERT_EQ(realloue_champs_globale(1, 2, GLO_PNTELT, &refs.chp[0]), 1);
    refs.nbe[0] = 2;
    // The added value is set to -1, which counts for no slot, so the release below lowers slot 15
    // alone.
    reinterpret_cast<int32_t*>(refs.chp[0])[1] = -1;
    desalloue_stucture_globale(&refs);
    EXPECT_EQ(counts(), (Counts{7, 6, 5, 5}));

    // PNTSENS and MTXCONV are counted; links, trajectories and display states are not.
    PNTSENS ps{14, 0};
    MTXCONV mc;
    init_mtxconv(&mc);
    mc.ori.p0 = 13, mc.ori.p1 = 17;
    GLOBALE sens = block_with<PNTSENS>(GLO_PNTSENS, {ps});
    GLOBALE mtx = block_with<MTXCONV>(GLO_MTXCONV, {mc});
    // The direction entry adds one to slot 14 and the matrix origin adds one each to 13 and 17:
    // from 7, 6, 5, 5 to 8, 7, 5, 6.
    ASSERT_EQ(counts(), (Counts{8, 7, 5, 6}));
    for (int type : {GLO_LIENELT, GLO_PNTTRA, GLO_PNTETA}) {
        GLOBALE un = block_with<int32_t>(type, {13, 14, 15, 17});
        ASSERT_EQ(copie_stucture_globale(&un, &copy), 1);
        desalloue_stucture_globale(&copy);
        desalloue_stucture_globale(&un);
    }
    EXPECT_EQ(counts(), (Counts{8, 7, 5, 6}));
    ASSERT_EQ(copie_stucture_globale(&sens, &copy), 1);
    EXPECT_EQ(counts(), (Counts{8, 8, 5, 6}));
    desalloue_stucture_globale(&copy);
    ASSERT_EQ(copie_stucture_globale(&mtx, &copy), 1);
    EXPECT_EQ(counts(), (Counts{9, 7, 5, 7}));
    desalloue_stucture_globale(&copy);
    desalloue_stucture_globale(&sens);
    desalloue_stucture_globale(&mtx);
    desalloue_stucture_globale(&trip);
    EXPECT_EQ(counts(), (Counts{5, 5, 5, 5}));
}

TEST_F(CoreDb, ReservedElementsKeepTheirCountThroughFields)
{
    add_up_to(12);
    // Slots 2 and 8 are reserved and their counts stay at 1 through counting, copying and release.
    // Slot 12 is the first ordinary one and shows that the same steps do count there and balance
    // out.
    GLOBALE g = block_with<int32_t>(GLO_PNTELT, {2, 8, 12});
    GLOBALE copy;
    ASSERT_EQ(copie_stucture_globale(&g, &copy), 1);
    desalloue_stucture_globale(&copy);
    desalloue_stucture_globale(&g);
    EXPECT_EQ(l_compt(2), 1);
    EXPECT_EQ(l_compt(8), 1);
    EXPECT_EQ(l_compt(12), 5);
}

TEST_F(CoreDb, NestedBlocksCopyDeepAndResize)
{
    add_up_to(20);
    // Outer field 0: three nested blocks, each with a counted reference to slot 16;
    // field 1: a run-time handle, shared by the copy.
    GLOBALE outer;
    ASSERT_EQ(alloue_stucture_globale(2, &outer), 1);
    outer.nbe[0] = 3;
    outer.typ[0] = GLO_GLOBALE;
    ASSERT_EQ(alloue_champs_globale(3, GLO_GLOBALE, &outer.chp[0]), 1);
    GLOBALE* nested = reinterpret_cast<GLOBALE*>(outer.chp[0]);
    for (int k = 0; k < 3; ++k) {
        // New nested blocks start empty, so they can be overwritten with a filled block without
        // releasing anything first. The outer block then owns what was stored.
        EXPECT_EQ(nested[k].nbt, 0);
        nested[k] = block_with<int32_t>(GLO_PNTELT, {16});
    }
    outer.nbe[1] = 1;
    outer.typ[1] = GLO_HANDLE;
    ASSERT_EQ(alloue_champs_globale(1, GLO_HANDLE, &outer.chp[1]), 1);
    EXPECT_EQ(*reinterpret_cast<void**>(outer.chp[1]), nullptr);
    // Only the address matters. The copy must hold the same pointer, because a handle refers to
    // something the field does not own and cannot duplicate.
    int token = 0;
    *reinterpret_cast<void**>(outer.chp[1]) = &token;
    EXPECT_EQ(l_compt(16), 8);

    GLOBALE copy;
    ASSERT_EQ(copie_stucture_globale(&outer, &copy), 1);
    // The copy goes down into the nested blocks and counts their references again: 5 at the start,
    // 3 for the original and 3 for the copy make 11.
    EXPECT_EQ(l_compt(16), 11);
    EXPECT_NE(copy.chp[0], outer.chp[0]);
    EXPECT_EQ(*reinterpret_cast<void**>(copy.chp[1]), &token);

    // Shrinking the nested field from 3 to 1 frees nested blocks 2 and 1; growing gives empty ones.
    ASSERT_EQ(realloue_champs_globale(3, 1, GLO_GLOBALE, &copy.chp[0]), 1);
    copy.nbe[0] = 1;
    // Two of the copy's three nested blocks are gone, each with one reference: 11 - 2 = 9.
    EXPECT_EQ(l_compt(16), 9);
    ASSERT_EQ(realloue_champs_globale(1, 3, GLO_GLOBALE, &copy.chp[0]), 1);
    copy.nbe[0] = 3;
    GLOBALE* grown = reinterpret_cast<GLOBALE*>(copy.chp[0]);
    EXPECT_EQ(grown[0].nbt, 1);
    EXPECT_EQ(grown[1].nbt, 0);
    EXPECT_EQ(grown[2].nbt, 0);

    desalloue_stucture_globale(&copy);
    EXPECT_EQ(l_compt(16), 8);
    desalloue_stucture_globale(&outer);
    EXPECT_EQ(l_compt(16), 5);
    EXPECT_EQ(allocator_state().nb_trous_joints, 0);
}

TEST_F(CoreDb, BlockResizeKeepsAndFreesFields)
{
    add_up_to(20);
    GLOBALE g;
    ASSERT_EQ(alloue_stucture_globale(12, &g), 1);
    for (int i = 0; i < 12; ++i) {
        g.nbe[i] = 1;
        g.typ[i] = GLO_INT4;
        ASSERT_EQ(alloue_champs_globale(1, GLO_INT4, &g.chp[i]), 1);
        *reinterpret_cast<int32_t*>(g.chp[i]) = 100 + i;
    }
    ASSERT_EQ(realloue_stucture_globale(15, &g), 1);
    EXPECT_EQ(g.nbt, 15);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(*reinterpret_cast<int32_t*>(g.chp[i]), 100 + i);
    // Fields added by the growth must have no values and no type, otherwise a later release would
    // read pointers that were not set.
    for (int i = 12; i < 15; ++i) EXPECT_EQ(g.nbe[i] | g.typ[i], 0);
    // Fields 12 to 14 hold references; shrinking back to 12 releases them.
    for (int i = 12; i < 15; ++i) {
        g.nbe[i] = 1;
        g.typ[i] = GLO_PNTELT;
        ASSERT_EQ(alloue_champs_globale(1, GLO_PNTELT, &g.chp[i]), 1);
        *reinterpret_cast<int32_t*>(g.chp[i]) = 18;
    }
    ASSERT_EQ(realloue_stucture_globale(12, &g), 1);
    // The three references were stored without being counted, so releasing them lowers the count
    // from 5 to 2. This shows that each dropped field was released once.
    EXPECT_EQ(l_compt(18), 2);
    EXPECT_EQ(realloue_stucture_globale(12, &g), 1);
    // Shrinking to zero fields also gives back the arrays of the block, so nothing remains to
    // release afterwards.
    EXPECT_EQ(realloue_stucture_globale(0, &g), 1);
    EXPECT_EQ(g.nbt, 0);
    EXPECT_EQ(g.chp, nullptr);
}

// Fault injection: an allocator with no memory left.
TEST_F(CoreDb, ExhaustedMemoryLeavesBlocksWhole)
{
    add_up_to(20);
    GLOBALE g = block_with<int32_t>(GLO_PNTELT, {15, 16, 17});
    GLOBALE two;
    ASSERT_EQ(alloue_stucture_globale(2, &two), 1);
    // The output is captured because each refused allocation prints a message. The text is read
    // back further down and dropped.
    testing::internal::CaptureStdout();
    std::vector<std::pair<void*, unsigned>> filler;
    // The sizes go down to the smallest possible block, so larger requests fill the increments and
    // smaller ones the gaps that remain. Afterwards not even 8 bytes can be had.
    for (unsigned size : {4000000u, 1u << 20, 1u << 16, 1u << 12, 256u, 8u}) {
        while (void* p = mallocC(size)) filler.push_back({p, size});
    }
    EXPECT_EQ(mallocC(8), nullptr);

    // No new arrays: the block keeps its fields.
    EXPECT_EQ(realloue_stucture_globale(1, &two), 0);
    EXPECT_EQ(two.nbt, 2);
    // No new values for a shrink: the old block is kept, its tail given back, the dropped
    // references released once.
    EXPECT_EQ(realloue_champs_globale(3, 1, GLO_PNTELT, &g.chp[0]), 1);
    g.nbe[0] = 1;
    EXPECT_EQ(l_compt(15), 6);
    // The dropped references to 16 and 17 went from 6 back to 5, while the one that was kept still
    // counts.
    EXPECT_EQ(l_compt(16), 5);
    EXPECT_EQ(l_compt(17), 5);
    GLOBALE copy;
    EXPECT_EQ(copie_stucture_globale(&g, &copy), 0);
    // A copy that fails must not leave a reference counted for values it does not hold.
    EXPECT_EQ(l_compt(15), 6);
    testing::internal::GetCapturedStdout();

    // With the memory back, the same copy has to succeed, which shows that the earlier failures
    // left the block in order.
    for (auto [p, size] : filler) freeC(p, size);
    EXPECT_EQ(copie_stucture_globale(&g, &copy), 1);
    EXPECT_EQ(l_compt(15), 7);
    desalloue_stucture_globale(&copy);
    desalloue_stucture_globale(&g);
    desalloue_stucture_globale(&two);
    EXPECT_EQ(l_compt(15), 5);
    EXPECT_EQ(allocator_state().nb_trous_joints, 0);
}

TEST_F(CoreDb, FindsElementsByName)
{
    int a = add();
    int b = add();
    // The name is stored with its spaces and mixed case. The search must still find it from other
    // spellings, so both sides are compared trimmed and in capitals.
    e_snom(" Bracket ", a);
    e_type(5, a);
    e_snom(std::string(300, 'q').c_str(), b);
    e_type(1, b);
    const struct {
        std::string name;
        int result, type, number;
    } cases[] = {
        {"  original ", 1, 10, 0},
        {"bracket", 1, 5, a},
        {"BRACKET   ", 1, 5, a},
        {std::string(300, 'Q'), 1, 1, b},  // compared on the first 255 characters
        {"nothing", 0, 0, -1},
        {"   ", 0, 0, -1},
    };
    for (const auto& c : cases) {
        // The search takes a writable buffer, so each case hands over a copy and the name printed
        // by a failure stays as it was given.
        std::string buf = c.name;
        int type = -1, num = -1, enr = -1;
        EXPECT_EQ(nomentite_(buf.data(), &type, &num, &enr), c.result) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        // After a failed search only the type is checked, which must be 0. The number and the slot
        // are looked at on success alone.
        if (c.result) {
            EXPECT_EQ(num, c.number);
            EXPECT_EQ(enr, noenr_elt(c.number));
        }
    }
}

// ---------------------------------------------------------------- limits and slots

class CoreMax : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_slot_ = indpiece_bdd;
        indpiece_bdd = 0;
        // The limits are global and outlast a test. The whole arrays are saved because reading a
        // limits file changes the annex slots as well as slot 0.
        std::memcpy(elt_, MAXELT_gen_bdd, sizeof elt_);
        std::memcpy(pro_, MAXPRO_gen_bdd, sizeof pro_);
        std::memcpy(pla_, MAXPLA_gen_bdd, sizeof pla_);
        std::memcpy(tra_, MAXTRA_gen_bdd, sizeof tra_);
        std::memcpy(open_, test_bdd_ouverte, sizeof open_);
        // The order of this list has to match the assignments in TearDown, which go by position.
        glob_ = {MAXLOC, MAXBOC, MAXTAM, MAXTMP, MAXCOU, MAXPOC};
    }
    void TearDown() override
    {
        std::memcpy(MAXELT_gen_bdd, elt_, sizeof elt_);
        std::memcpy(MAXPRO_gen_bdd, pro_, sizeof pro_);
        std::memcpy(MAXPLA_gen_bdd, pla_, sizeof pla_);
        std::memcpy(MAXTRA_gen_bdd, tra_, sizeof tra_);
        std::memcpy(test_bdd_ouverte, open_, sizeof open_);
        MAXLOC = glob_[0], MAXBOC = glob_[1], MAXTAM = glob_[2], MAXTMP = glob_[3], MAXCOU = glob_[4], MAXPOC = glob_[5];
        indpiece_bdd = saved_slot_;
    }
    // Reads a limits file of the given text; returns the console output.
    std::string read_limits(const std::string& text)
    {
        // The folder and its file exist for the duration of the call, so the limits have to be
        // taken in while it runs.
        zvtest::TempDir dir;
        dir.write("INI_MBDD.MAX", text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(initialise_globales_bdd(dir.path().c_str()), 0);
        return testing::internal::GetCapturedStdout();
    }
    int32_t saved_slot_ = 0;
    int32_t elt_[NB_BDD], pro_[NB_BDD], pla_[NB_BDD], tra_[NB_BDD], open_[NB_BDD];
    std::vector<int32_t> glob_;
};

TEST_F(CoreMax, MissingFileKeepsDefaultsThatWork)
{
    // Clears the limits of the annex slots, so the values checked at the end must come from the
    // initialisation and not from an earlier test.
    for (int s = 1; s < NB_BDD; ++s) affecte_maxi_bdd_annexes(s, 0, 0, 0, 0);
    zvtest::TempDir empty;
    testing::internal::CaptureStdout();
    EXPECT_EQ(initialise_globales_bdd(empty.path().c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n INI_MBDD.MAX non Present\n");
    EXPECT_EQ(MAXELT_gen, 500);
    EXPECT_EQ(MAXPRO_gen, 100);
    EXPECT_EQ(MAXPLA_gen, 10);
    EXPECT_EQ(MAXTRA_gen, 1000);
    EXPECT_EQ(MAXTAM, 1000);
    EXPECT_EQ(MAXTMP, 100);
    EXPECT_EQ(MAXCOU, 100);
    EXPECT_EQ(MAXPOC, 250);
    EXPECT_EQ(MAXBOC, 1000);
    // The allocator of the defaults takes the older-file reader's 64,000-byte buffer.
    EXPECT_GE(MAXLOC, 64000);
    ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
    void* big = mallocC(64000);
    EXPECT_NE(big, nullptr);
    freeC(big, 64000);
    desalloue_allocC();
    // Annex slots get limits they can open with.
    for (int s : {1, 7, 49}) {
        EXPECT_EQ(MAXELT_gen_bdd[s], 500) << s;
        EXPECT_EQ(MAXPLA_gen_bdd[s], 10) << s;
        EXPECT_EQ(MAXPRO_gen_bdd[s], 1) << s;
        EXPECT_EQ(MAXTRA_gen_bdd[s], 1) << s;
    }
}

TEST_F(CoreMax, LinesOfTheLimitsFile)
{
    // A line without a usable value leaves the defaults of 500 and 100. Keys are matched in
    // capitals, a # hides what follows it, and an equals sign in place of the space gives no
    // number. One line may hold several keys, and a refused value for one does not stop the other.
    const struct {
        std::string line;
        int32_t elt, pro;
    } cases[] = {
        {"#MAXELT 9000", 500, 100},
        {"MAXELT 9000 # more elements", 9000, 100},
        {"   MAXPRO    250   ", 500, 250},
        {"maxelt 9000", 500, 100},
        {"MAXELT=20000", 500, 100},
        {"MAXELT 2", 500, 100},
        {"MAXELT 20000", 20000, 100},
        {"MAXPRO 20 MAXELT 3000", 3000, 100},
        {"MAXELT 2 MAXPRO 20", 500, 20},
        {"MAXELT +700", 700, 100},
        {"MAXELT 99999999999999", 500, 100},
        {"MAXELT 4", 4, 100},
        {"MAXELT 10000001", 500, 100},
    };
    for (const auto& c : cases) {
        // Refused values are passed over without a message. Since each reading starts again from
        // the defaults, the 9,000 of one case does not carry over to the next.
        EXPECT_EQ(read_limits(c.line + "\n"), "") << c.line;
        EXPECT_EQ(MAXELT_gen, c.elt) << c.line;
        EXPECT_EQ(MAXPRO_gen, c.pro) << c.line;
    }
}

TEST_F(CoreMax, RangesOfEveryKey)
{
    // Each value lies outside the range of its key, several of them by one, and each key must fall
    // back to its own default without affecting the others.
    read_limits(
        "MAXLOC 50000\nMAXPLA 5\nMAXCOU 200\nMAXPOC 99\nMAXBOC 0\nMAXTAM 0\nMAXTMP 10000001\nMAXTRA 0\n");
    EXPECT_EQ(MAXLOC, MAXLOC_INI_DEFAUT);
    EXPECT_EQ(MAXPLA_gen, 10);
    EXPECT_EQ(MAXCOU, 100);
    EXPECT_EQ(MAXPOC, 250);
    EXPECT_EQ(MAXBOC, 1000);
    EXPECT_EQ(MAXTAM, 1000);
    EXPECT_EQ(MAXTMP, 100);
    EXPECT_EQ(MAXTRA_gen, 1000);
    // The opposite check, with values at the edges of several ranges, which must be taken as they
    // stand.
    read_limits(
        "MAXLOC 64000\nMAXBOC 30000\nMAXPLA 1000\nMAXCOU 300\nMAXPOC 30000\nMAXTAM 10000000\nMAXTMP 1\n"
        "MAXTRA 10000000\nMAXPRO 30000\nMAXELT 7000");  // the last line has no end
    EXPECT_EQ(MAXLOC, 64000);
    EXPECT_EQ(MAXBOC, 30000);
    EXPECT_EQ(MAXPLA_gen, 1000);
    EXPECT_EQ(MAXCOU, 300);
    EXPECT_EQ(MAXPOC, 30000);
    EXPECT_EQ(MAXTAM, 10000000);
    EXPECT_EQ(MAXTMP, 1);
    EXPECT_EQ(MAXTRA_gen, 10000000);
    EXPECT_EQ(MAXPRO_gen, 30000);
    EXPECT_EQ(MAXELT_gen, 7000);
    // Annex slots follow slot 0's elements and planes, with one profile and one trajectory.
    EXPECT_EQ(MAXELT_gen_bdd[7], 7000);
    EXPECT_EQ(MAXPLA_gen_bdd[7], 1000);
    EXPECT_EQ(MAXPRO_gen_bdd[7], 1);
    EXPECT_EQ(MAXTRA_gen_bdd[7], 1);
}

TEST(CoreMaxHelpers, StringHelpers)
{
    EXPECT_EQ(bdd_str_pos("MAX", "a MAX b MAX", 0), 2);
    EXPECT_EQ(bdd_str_pos("MAX", "a MAX b MAX", 3), 8);
    // The start position 6 lies beyond the five characters of the text, so the search must give up
    // without reading there.
    EXPECT_EQ(bdd_str_pos("MAX", "a MAX", 6), -1);
    EXPECT_EQ(bdd_str_pos("", "abc", 0), -1);
    EXPECT_EQ(bdd_str_pos("x", "abc", 0), -1);
    char out[32];
    bdd_str_trim(out, "   a b  ");
    EXPECT_STREQ(out, "a b");
    bdd_str_trim(out, "");
    EXPECT_STREQ(out, "");
    // The number ends at the first character that is not a digit. A result of 0 stands for no
    // value, whether the key is missing, has no number or comes after a #, so a real 0 cannot be
    // told from these.
    EXPECT_EQ(bdd_traite_chaine("MAXELT  12abc", "MAXELT"), 12);
    EXPECT_EQ(bdd_traite_chaine("MAXELT abc", "MAXELT"), 0);
    EXPECT_EQ(bdd_traite_chaine("MAXELT -5", "MAXELT"), -5);
    EXPECT_EQ(bdd_traite_chaine("# MAXELT 5", "MAXELT"), 0);
    EXPECT_EQ(bdd_traite_chaine("x # MAXELT 5", "MAXELT"), 0);
    EXPECT_EQ(bdd_traite_chaine("MAXPRO 5", "MAXELT"), 0);
}

TEST_F(CoreMax, SlotsAndTheCurrentSlot)
{
    // Opens just slots 0 and 5 on paper by setting their marks. No database is needed, as the
    // switch looks at the marks.
    std::memset(test_bdd_ouverte, 0, sizeof test_bdd_ouverte);
    test_bdd_ouverte[0] = 1;
    test_bdd_ouverte[5] = 1;
    // A closed slot is refused with 0, but 0 is also what a successful switch to slot 0 returns.
    // That is why each call is followed by a check of the current slot.
    EXPECT_EQ(passerelle_seule_bdd(4), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(passerelle_seule_bdd(5), 5);
    EXPECT_EQ(indice_passerelle_bdd(), 5);
    for (int bad : {-1, 50, 1000, -50}) {
        EXPECT_EQ(passerelle_seule_bdd(bad), 0) << bad;
        EXPECT_EQ(test_passerelle_bdd(bad), 0) << bad;
        EXPECT_EQ(indice_passerelle_bdd(), 5) << bad;
    }
    EXPECT_EQ(passerelle_seule_bdd(0), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(test_passerelle_bdd(5), 1);
    EXPECT_EQ(test_passerelle_bdd(4), 0);

    // Annex limits reach slots 1 to 49 only.
    int32_t main_elt = MAXELT_gen_bdd[0];
    for (int bad : {0, -1, 50, 60})
        EXPECT_EQ(affecte_maxi_bdd_annexes(bad, 77, 77, 77, 77), 0) << bad;
    EXPECT_EQ(MAXELT_gen_bdd[0], main_elt);
    EXPECT_EQ(affecte_maxi_bdd_annexes(49, 11, 12, 13, 14), 0);
    EXPECT_EQ(MAXELT_gen_bdd[49], 11);
    EXPECT_EQ(MAXPRO_gen_bdd[49], 12);
    EXPECT_EQ(MAXPLA_gen_bdd[49], 13);
    EXPECT_EQ(MAXTRA_gen_bdd[49], 14);
}

// The shipped limits open a piece of several hundred thousand elements.
TEST_F(CoreMax, ShippedLimitsHoldALargePiece)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(initialise_globales_bdd(zvtest::data_file("").c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_GE(MAXELT_gen, 300000);
    ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
    ASSERT_EQ(alloue_glo_elt(), 1);
    const double p[6] = {0, 0, 0, 1, 2, 3};
    // Starts from an empty table, so the numbers run from 0 and the first twelve are the ones the
    // fixture elsewhere treats as reserved. The coordinates make each record take real memory, so
    // the test covers the allocator limits as well as the table size.
    for (int i = 0; i < 300000; ++i) {
        int n = aj_bdd_elt();
        ASSERT_EQ(n, i);
        ASSERT_EQ(e_tabfca(3, 2, p, n), 1);
    }
    EXPECT_EQ(dernier_elt(), 299999);
    desalloue_glo_elt();
    desalloue_allocC();
}

// ---------------------------------------------------------------- element table

TEST_F(CoreDb, NewDatabaseHoldsTheReservedElements)
{
    // In a new database the number of an element and its slot are the same. They drift apart once
    // slots are reused after a compaction.
    for (int n = 0; n < NB_ELT_RESERVES; ++n) {
        EXPECT_EQ(noenr_elt(n), n);
        EXPECT_EQ(posno_elt(n), n);
        EXPECT_EQ(valid_elt(n), 1);
    }
    EXPECT_EQ(add(), 12);
    EXPECT_EQ(noenr_elt(12), 12);
    EXPECT_EQ(dernier_elt(), 12);
    EXPECT_EQ(denorec_elt(), 12);
    GLOBALE* g = glo_elt(12);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nbt, ELT_NB_CHAMPS);
    // Type code of each field, in field order. Fields with a count of 0 already have their type,
    // so a later write knows what it is allocating.
    const int types[ELT_NB_CHAMPS] = {8, 4, 21, 3, 9, 18, 1, 22, 1, 1, 3, 1, 1, 5, 12};
    const int counts[ELT_NB_CHAMPS] = {9, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < ELT_NB_CHAMPS; ++i) {
        EXPECT_EQ(g->typ[i], types[i]) << i;
        EXPECT_EQ(g->nbe[i], counts[i]) << i;
    }
    EXPECT_EQ(*reinterpret_cast<int32_t*>(g->chp[ELT_COUL]), 0);
}

TEST_F(CoreDb, DeleteAndRecover)
{
    add_up_to(30);
    // The steps run in order on one table. Elements 0 to 3 cannot be deleted, while 4 can.
    // Deleting twice or recovering a valid element reports 0, as do numbers outside the table.
    const struct {
        int (*op)(int);
        int n, result, valid_after;
    } steps[] = {
        {sup_bdd_elt, 3, 0, 1},   {sup_bdd_elt, 0, 0, 1},    {sup_bdd_elt, 20, 1, 0},  {sup_bdd_elt, 20, 0, 0},
        {recup_bdd_elt, 20, 1, 1}, {recup_bdd_elt, 20, 0, 1}, {sup_bdd_elt, 4, 1, 0},   {sup_bdd_elt, 31, 0, 0},
        {sup_bdd_elt, -1, 0, 0},  {recup_bdd_elt, 31, 0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.op(s.n), s.result) << s.n;
        EXPECT_EQ(valid_elt(s.n), s.valid_after) << s.n;
    }
    sup_bdd_elt(30);
    // A deleted element keeps its place and shows through the negative sign, so its slot can still
    // be found when it is recovered.
    EXPECT_EQ(noenr_elt(30), -30);
    EXPECT_EQ(posno_elt(30), -30);
    // The two queries mark a missing element differently: MAXELT_gen for the record, 0 for the
    // position.
    EXPECT_EQ(noenr_elt(31), MAXELT_gen);
    EXPECT_EQ(posno_elt(31), 0);
    EXPECT_EQ(posno_elt(-1), 0);
}

TEST_F(CoreDb, QueriesOnTheEnds)
{
    add_up_to(15);
    // Both ends count as the end of the walk, so a loop that goes downwards can stop on -1 with
    // the same test.
    EXPECT_EQ(fin_elt(-1), 1);
    EXPECT_EQ(fin_elt(16), 1);
    EXPECT_EQ(fin_elt(15), 0);
    EXPECT_EQ(fin_elt(0), 0);
    EXPECT_EQ(total_elt(), 12);  // numbers 4 to 15
    sup_bdd_elt(7);
    EXPECT_EQ(total_elt(), 11);
    EXPECT_EQ(sup_bdd_elt(2), 0);
    EXPECT_EQ(total_elt(), 11);
}

TEST_F(CoreDb, FullTableRefusesTheNextElement)
{
    // With a limit of 500 the numbers run from 0 to 499, so one more element fits and the next is
    // refused with 0, leaving the table as it was.
    add_up_to(498);
    EXPECT_EQ(add(), 499);
    EXPECT_EQ(noenr_elt(499), 499);
    EXPECT_EQ(aj_bdd_elt(), 0);
    EXPECT_EQ(dernier_elt(), 499);
    EXPECT_EQ(denorec_elt(), 499);
}

TEST_F(CoreDb, AddReusesASlotFreedByCompaction)
{
    add_up_to(20);
    // What compaction leaves: the record of slot 15 freed and the numbers after it moved down.
    desalloue_stucture_globale(&tab_glo_elt_gen[15]);
    // MAXELT_gen marks the slot as free.
    tab_enr_elt_gen[15] = MAXELT_gen;
    // The two tables are inverses: one gives the slot of a number, the other the number of a slot.
    // Moving the numbers down by one therefore means updating both, otherwise lookups in the two
    // directions would disagree.
    for (int n = 15; n < dernier_elt(); ++n) {
        tab_pos_elt_gen[n] = tab_pos_elt_gen[n + 1];
        tab_enr_elt_gen[tab_pos_elt_gen[n]] = n;
    }
    tab_pos_elt_gen[dernier_elt()] = MAXELT_gen;
    --pos_fin_elt_gen;
    EXPECT_EQ(posno_elt(15), MAXELT_gen);
    // After the compaction the last number is 19, so the new element is number 20, but it takes
    // the free slot 15. The next one finds no free slot below the end and gets number and slot 21.
    int n = add();
    EXPECT_EQ(n, 20);
    EXPECT_EQ(noenr_elt(n), 15);
    EXPECT_EQ(add(), 21);
    EXPECT_EQ(noenr_elt(21), 21);
}

TEST_F(CoreDb, ReferencesConvertBetweenNumbersAndSlots)
{
    add_up_to(20);
    // The sign that marks a deleted element is dropped in this direction. Numbers outside the
    // table give -1, including INT32_MIN, whose absolute value does not fit in 32 bits.
    EXPECT_EQ(num_vers_enr_elt(-7), 7);
    EXPECT_EQ(num_vers_enr_elt(7), 7);
    EXPECT_EQ(num_vers_enr_elt(300), MAXELT_gen);  // no record
    EXPECT_EQ(num_vers_enr_elt(500), -1);
    EXPECT_EQ(num_vers_enr_elt(INT32_MIN), -1);
    sup_bdd_elt(9);
    // In the other direction the sign comes back, so a reference to a deleted element can be
    // recognised by its negative number.
    EXPECT_EQ(enr_vers_num_elt(9), -9);
    EXPECT_EQ(enr_vers_num_elt(10), 10);
    EXPECT_EQ(enr_vers_num_elt(-1), MAXELT_gen);
    EXPECT_EQ(enr_vers_num_elt(500), MAXELT_gen);
    EXPECT_EQ(enr_vers_num_elt(300), -MAXELT_gen);  // a slot that holds no element
}

TEST_F(CoreDb, WholeFieldAccessors)
{
    int n = add();
    // Taken from mallocC because the element keeps this very pointer, as the comparison with data
    // shows. It then belongs to the record, so the test does not free it.
    auto* v = static_cast<double*>(mallocC(12 * sizeof(double)));
    std::iota(v, v + 12, 0.0);
    EXPECT_EQ(e_tout_adrelt(3, ELT_REE, 4, v, n), 1);
    int32_t items = 0;
    void* data = nullptr;
    EXPECT_EQ(l_tout_adrelt(3, ELT_REE, &items, &data, n), 1);
    EXPECT_EQ(items, 4);
    EXPECT_EQ(data, v);
    // With -1 as the item size the count comes back as minus the number of single values: 4 items
    // of 3 doubles give -12.
    EXPECT_EQ(l_tout_adrelt(-1, ELT_REE, &items, &data, n), 1);
    EXPECT_EQ(items, -12);
    // The fields are numbered 0 to 14, so 15 is the first number refused.
    EXPECT_EQ(l_tout_adrelt(3, 15, &items, &data, n), 0);

    // A history-like field: one nested block of two sub-fields.
    GLOBALE* blk = nullptr;
    EXPECT_EQ(glo_tout_elt(ELT_HIS, &blk, n), 0);
    GLOBALE* g = glo_elt(n);
    // The count is set by hand and the nested block allocated next, because the field starts empty
    // and glo_tout_elt refused it above.
    g->nbe[ELT_HIS] = 1;
    ASSERT_EQ(alloue_champs_globale(1, GLO_GLOBALE, &g->chp[ELT_HIS]), 1);
    ASSERT_EQ(glo_tout_elt(ELT_HIS, &blk, n), 1);
    EXPECT_EQ(all_tout_elt(ELT_HIS, 0, 4, n), 0);  // empty nested block
    ASSERT_EQ(alloue_stucture_globale(2, blk), 1);
    blk->typ[0] = GLO_INT4;
    blk->typ[1] = GLO_PNTELT;
    EXPECT_EQ(all_tout_elt(ELT_HIS, 0, 4, n), 1);
    EXPECT_EQ(tes_tout_elt(ELT_HIS, 0, n), 4);
    EXPECT_EQ(tes_tout_elt(ELT_HIS, 5, n), 0);
    int32_t x = 77, y = 0;
    EXPECT_EQ(e_tout_elt(ELT_HIS, 0, 3, 4, &x, n), 1);
    EXPECT_EQ(l_tout_elt(ELT_HIS, 0, 3, 4, &y, n), 1);
    EXPECT_EQ(y, 77);
    // The sub-field holds four integers, 16 bytes. Index 4 would write bytes 16 to 19, directly
    // behind it.
    EXPECT_EQ(e_tout_elt(ELT_HIS, 0, 4, 4, &x, n), 0);
    EXPECT_EQ(e_tout_elt(ELT_HIS, 0, -1, 4, &x, n), 0);
    int64_t wide = 0;
    EXPECT_EQ(e_tout_elt(ELT_HIS, 0, 3, 8, &wide, n), 0) << "would write past the sub-field";
    // The index counts integers whatever the length written: 2 * 4 + 8 = 16 bytes just fits, while
    // index 3 would reach byte 20.
    EXPECT_EQ(e_tout_elt(ELT_HIS, 0, 2, 8, &wide, n), 1);
    // Counted references in a sub-field are released with it.
    add_up_to(20);
    EXPECT_EQ(all_tout_elt(ELT_HIS, 1, 1, n), 1);
    int32_t slot = 19;
    EXPECT_EQ(e_tout_elt(ELT_HIS, 1, 0, 4, &slot, n), 1);
    // The raw write stored the slot without counting it, so the count is raised by hand to match
    // the release that follows.
    i_compt(19);
    EXPECT_EQ(l_compt(19), 6);
    EXPECT_EQ(des_tout_elt(ELT_HIS, 1, n), 1);
    EXPECT_EQ(l_compt(19), 5);
    EXPECT_EQ(tes_tout_elt(ELT_HIS, 1, n), 0);
    EXPECT_EQ(des_tout_elt(ELT_HIS, 1, n), 1);
}

TEST_F(CoreDb, WalkOverAddsAndDeletes)
{
    // The vector is a simple model of the table: entry n says whether element n is valid. Each
    // call must return what the model predicts, and the whole table is compared at the end.
    std::mt19937 rng(7);
    std::vector<bool> alive(NB_ELT_RESERVES, true);
    for (int i = 0; i < 400; ++i) {
        int n = add();
        alive.push_back(true);
        ASSERT_EQ((int)alive.size() - 1, n);
        if (rng() % 3 == 0) {
            // Victims are drawn from the first element that may be deleted, since the ones before
            // it would be refused whatever their state.
            int victim = NB_ELT_FIXES + (int)(rng() % (alive.size() - NB_ELT_FIXES));
            EXPECT_EQ(sup_bdd_elt(victim), alive[victim] ? 1 : 0);
            alive[victim] = false;
        }
        if (rng() % 7 == 0) {
            int back = NB_ELT_FIXES + (int)(rng() % (alive.size() - NB_ELT_FIXES));
            EXPECT_EQ(recup_bdd_elt(back), alive[back] ? 0 : 1);
            alive[back] = true;
        }
    }
    int valid = 0;
    for (int n = 0; !fin_elt(n); ++n) {
        EXPECT_EQ(valid_elt(n), alive[n] ? 1 : 0) << n;
        // The fixed elements are valid and are walked over, but total_elt leaves them out.
        valid += alive[n] && n >= NB_ELT_FIXES;
    }
    EXPECT_EQ(total_elt(), valid);
}

// ---------------------------------------------------------------- flags and attributes

TEST_F(CoreDb, NewElementFlags)
{
    int n = add();
    using Reader = int (*)(int);
    // State of an element straight after its creation. The same readers must return 0 for a number
    // outside the table, so a reader that gives 1 by default has to check the range first.
    const std::pair<Reader, int> readers[] = {{valid_elt, 1}, {l_sinv, 0}, {l_sarc, 1}, {l_manip, 0},
                                              {l_stock, 1},   {l_exis, 1}, {l_visu, 1}, {l_util, 1},
                                              {l_blie, 1},    {l_type, 0}, {l_couche, 0}, {l_trait, 0},
                                              {l_groupe, 0},  {l_ngda, 0}, {l_blov, 0}, {l_plan, 0}};
    for (auto [r, want] : readers) EXPECT_EQ(r(n), want);
    for (auto [r, want] : readers) EXPECT_EQ(r(n + 1), 0) << "outside the table";
    EXPECT_EQ(l_sinv_glb(glo_elt(n)), 0);
    EXPECT_EQ(l_sarc_glb(glo_elt(n)), 1);
    // A block without fields has no flags to read. The result is 0 and not the 1 a new element
    // has.
    GLOBALE empty{0, nullptr, nullptr, nullptr};
    EXPECT_EQ(l_sarc_glb(&empty), 0);
}

TEST_F(CoreDb, FlagSettersReportChanges)
{
    int n = add();
    // A count of 1 is needed for refer_elt below, which says yes while the element exists and is
    // referred to.
    e_compt(1, n);
    using Op = int (*)(int);
    const struct {
        Op set, clear, read;
    } flags[] = {{e_sinv, a_sinv, l_sinv}, {e_sarc, a_sarc, l_sarc}, {e_manip, a_manip, l_manip},
                 {e_stock, a_stock, l_stock}, {e_exis, a_exis, l_exis}, {e_visu, a_visu, l_visu},
                 {e_util, a_util, l_util}, {e_blie, a_blie, l_blie}};
    for (const auto& f : flags) {
        int was = f.read(n);
        // The setters return 1 only when they change something. Asking for the state the flag is
        // already in must give 0, in whichever state the flag starts.
        EXPECT_EQ(was ? f.set(n) : f.clear(n), 0) << "already in that state";
        EXPECT_EQ(was ? f.clear(n) : f.set(n), 1);
        EXPECT_EQ(f.read(n), !was);
        EXPECT_EQ(was ? f.set(n) : f.clear(n), 1);
        EXPECT_EQ(f.read(n), was);
        EXPECT_EQ(f.set(999), 0);
    }
    // The flags are back at their starting values here. Clearing the existence flag alone must be
    // enough to turn the answer to 0, although the count is still 1.
    EXPECT_EQ(refer_elt(n), 1);
    EXPECT_EQ(a_exis(n), 1);
    EXPECT_EQ(a_exis(n), 0);
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_EQ(refer_elt(n), 0);
}

// Clearing the marks in one walk leaves every element as a_manip on each from the first given:
// the other flags and the elements before it as they were, deleted elements cleared too.
TEST_F(CoreDb, MarksClearedInOneWalkAsOneByOne)
{
    add_up_to(60);
    using Op = int (*)(int);
    const Op lecteurs[] = {valid_elt, l_sinv, l_sarc, l_manip, l_stock, l_exis, l_visu, l_util, l_blie};
    // Snapshot of every flag of every element, and of one number past the last, so a walk that
    // touches a wrong flag or goes too far changes it.
    auto etat = [&] {
        std::vector<int> v;
        for (int n = 0; n <= dernier_elt() + 1; n++)
            for (Op l : lecteurs) v.push_back(l(n));
        return v;
    };
    // First element and spacing of the marks. A negative start is taken as 0, 60 is the last
    // element, 61 lies past it, and a spacing of 1,000 marks element 0 alone besides number 21.
    const struct {
        int premier, pas;
    } cas[] = {{0, 1}, {0, 3}, {20, 2}, {-5, 7}, {60, 1}, {61, 1}, {0, 1000}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.premier * 1000 + k.pas);
        for (int n = 0; n <= dernier_elt(); n++) a_manip(n);
        for (int n = 0; n <= dernier_elt(); n += k.pas) e_manip(n);
        // Other flags set away from their defaults, which the clearing walk must leave as they
        // are.
        e_sinv(17), a_visu(18);
        // A deleted element that carries a mark: it is still cleared and counted when it lies in
        // the range.
        sup_bdd_elt(21), e_manip(21);
        int attendus = 0;
        for (int n = std::max(k.premier, 0); n <= dernier_elt(); n++) attendus += l_manip(n);
        const std::vector<int> avant = etat();
        // The wanted state is made by clearing one by one. The marks are then set again, and the
        // comparison with the first snapshot proves that the walk starts from the same state.
        for (int n = std::max(k.premier, 0); n <= dernier_elt(); n++) a_manip(n);
        const std::vector<int> voulu = etat();
        for (int n = 0; n <= dernier_elt(); n += k.pas) e_manip(n);
        e_manip(21);
        ASSERT_EQ(etat(), avant);
        const uint64_t g = generation_elts();
        EXPECT_EQ(a_manip_elts(k.premier), attendus);
        EXPECT_EQ(etat(), voulu);
        // The generation number may rise only if a mark was really cleared. A walk that finds
        // nothing must not make others rebuild what they derived from the elements.
        EXPECT_EQ(generation_elts() > g, attendus > 0);
        // Brings element 21 back for the next case, which deletes it again.
        recup_bdd_elt(21);
    }
}

// After a change that may have touched every record, what was taken from one element holds while
// its own version and its record's fingerprint stay the same: the fingerprint follows a write in
// place, nested blocks included, and comes back with the bytes; its own version follows the
// changes said of it and of every element's drawing alone.
TEST_F(CoreDb, OwnVersionAndFingerprintOfARecord)
{
    add_up_to(30);
    const int n = 20, m = 21;
    // Both elements get the same coordinates and have the same attributes, so their fingerprints
    // must agree: the fingerprint depends on the content and not on the element number.
    const double p[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(e_tabfca(3, 2, p, n), 1);
    ASSERT_EQ(e_tabfca(3, 2, p, m), 1);
    const uint64_t propre = version_propre_elt(n), version = version_elt(n), f = empreinte_elt(n);
    EXPECT_NE(f, 0u);
    EXPECT_EQ(empreinte_elt(m), f) << "the same bytes";
    // Raises the general version of the elements without naming one. The own version stays, and
    // with the unchanged fingerprint it shows that nothing taken from the element is out of date.
    change_elts();
    EXPECT_GT(version_elt(n), version);
    EXPECT_EQ(version_propre_elt(n), propre);
    EXPECT_EQ(empreinte_elt(n), f);
    double* fca = nullptr;
    int32_t nb = 0;
    ASSERT_TRUE(l_adrfca(3, &nb, &fca, n) && fca && nb == 2);
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        const double a = fca[k];
        // nextafter gives the closest double above the value, so a change of the last bit of one
        // coordinate must already show in the fingerprint. The write goes straight into the
        // record, where no version can notice it.
        fca[k] = std::nextafter(a, 1e9);
        EXPECT_NE(empreinte_elt(n), f);
        fca[k] = a;
        EXPECT_EQ(empreinte_elt(n), f);
    }
    EXPECT_EQ(version_propre_elt(n), propre);
    // A member list nested in the record.
    ASSERT_EQ(cre_grp(2, m), 1);
    const uint64_t g = empreinte_elt(m);
    EXPECT_NE(g, f);
    ASSERT_EQ(e_eltgrp(0, n, m), 1);
    EXPECT_NE(empreinte_elt(m), g);
    // Said of the element, of another, of every drawing.
    const uint64_t pm = version_propre_elt(m);
    change_elt(n);
    EXPECT_GT(version_propre_elt(n), propre);
    EXPECT_EQ(version_propre_elt(m), pm);
    change_dessin_elts();
    EXPECT_GT(version_propre_elt(m), pm);
    // 0 is kept for numbers without a record, which is why a real fingerprint was checked to
    // differ from 0.
    EXPECT_EQ(empreinte_elt(-1), 0u);
    EXPECT_EQ(empreinte_elt(dernier_elt() + 1), 0u);
}

// The types read in one walk follow the table through every kind of change: each time they are
// asked for they are those l_type gives, element by element, up to the last.
TEST_F(CoreDb, TypesOfTheTableFollowEveryChange)
{
    add_up_to(40);
    auto attendus = [] {
        std::vector<int16_t> v;
        // Cast to 16 bits like the stored type, so both lists hold the same kind of value.
        for (int n = 0; n <= dernier_elt(); n++) v.push_back((int16_t)l_type(n));
        return v;
    };
    auto lus = [] {
        int32_t nb = -1;
        const int16_t* t = types_elts(&nb);
        return t ? std::vector<int16_t>(t, t + nb) : std::vector<int16_t>{};
    };
    std::mt19937 g(11);
    // The changes are applied one after the other to the same table and are not undone, so each
    // case starts from what the earlier ones left.
    const struct {
        const char* name;
        std::function<void()> change;
    } cas[] = {
        {"nothing", [] {}},
        {"types written", [&] { for (int k = 0; k < 5; k++) e_type(150 + (int)(g() % 60), 12 + (int)(g() % 28)); }},
        {"an element added", [] { e_type(201, aj_bdd_elt()); }},
        {"elements deleted and compacted", [] { sup_bdd_elt(14), sup_bdd_elt(30); compact_elt(); }},
        {"the last element taken back", [] { retire_cpy_elt(aj_cpy_bdd_elt(0, 25)); }},
        {"an element copied", [] { e_type(155, aj_cpy_bdd_elt(0, 20)); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(lus(), attendus());
        // Asked a second time without a change in between: the answer must not depend on the table
        // having just been altered.
        EXPECT_EQ(lus(), attendus());
    }
}

TEST_F(CoreDb, ShortAttributesKeepTheLowSixteenBits)
{
    int n = add();
    // The field has 16 signed bits: 70,000 - 65,536 = 4,464. For 40,000 the top bit is set, and it
    // reads back as 40,000 - 65,536 = -25,536.
    EXPECT_EQ(e_type(70000, n), 1);
    EXPECT_EQ(l_type(n), 4464);
    e_type(40000, n);
    EXPECT_EQ(l_type(n), -25536);
    EXPECT_EQ(l_type_glb(glo_elt(n)), -25536);
    const struct {
        int (*write)(int, int);
        int (*read)(int);
    } attrs[] = {{e_couche, l_couche}, {e_trait, l_trait}, {e_groupe, l_groupe}, {e_ngda, l_ngda}, {e_plan, l_plan}};
    for (const auto& a : attrs) {
        EXPECT_EQ(a.write(-3, n), 1);
        EXPECT_EQ(a.read(n), -3);
        EXPECT_EQ(a.write(1, 999), 0);
    }
    EXPECT_EQ(l_couche_glb(glo_elt(n)), -3);
    EXPECT_EQ(l_trait_glb(glo_elt(n)), -3);
    EXPECT_EQ(l_ngda_glb(glo_elt(n)), -3);
    EXPECT_EQ(l_plan_glb(glo_elt(n)), -3);
}

TEST_F(CoreDb, ReferenceCountRules)
{
    int n = add();
    // 32,766 is the highest count that is kept. Raising it or writing a larger value reports
    // success but leaves it there, so the count cannot wrap round in its 16 bits.
    EXPECT_EQ(e_compt(32766, n), 1);
    EXPECT_EQ(i_compt(n), 1);
    EXPECT_EQ(l_compt(n), 32766);
    EXPECT_EQ(e_compt(40000, n), 1);
    EXPECT_EQ(l_compt(n), 32766);
    e_compt(0, n);
    EXPECT_EQ(d_compt(n), 1);
    // There is no stop at zero: lowering a count of 0 gives -1.
    EXPECT_EQ(l_compt(n), -1);
    // Reserved elements accept the calls and return 1, but their count stays at 1 whether it is
    // lowered, raised or written.
    EXPECT_EQ(d_compt(8), 1);
    EXPECT_EQ(l_compt(8), 1);
    EXPECT_EQ(i_compt(2), 1);
    EXPECT_EQ(e_compt(9, 2), 1);
    EXPECT_EQ(l_compt(2), 1);
    // By slot.
    e_compt(3, n);
    EXPECT_EQ(i_compt_enr(noenr_elt(n)), 1);
    EXPECT_EQ(l_compt(n), 4);
    EXPECT_EQ(d_compt_enr(noenr_elt(n)), 1);
    EXPECT_EQ(d_compt_enr(noenr_elt(n)), 1);
    EXPECT_EQ(l_compt(n), 2);
    EXPECT_EQ(i_compt_enr(400), 0);
    EXPECT_EQ(d_compt_enr(-1), 0);
    EXPECT_EQ(i_compt(999), 0);
    EXPECT_EQ(l_compt(999), 0);
}

TEST_F(CoreDb, BlovGrowsOlderRecords)
{
    int n = add();
    GLOBALE* g = glo_elt(n);
    // An older record holds six attributes.
    ASSERT_EQ(realloue_champs_globale(7, 6, GLO_INT2, &g->chp[ELT_ATTR]), 1);
    g->nbe[ELT_ATTR] = 6;
    e_type(5, n);
    // The seventh attribute is missing from this record, and the readers must give 0 instead of
    // reading behind the six values.
    EXPECT_EQ(l_blov(n), 0);
    EXPECT_EQ(l_blov_glb(g), 0);
    // Writing the missing attribute lengthens the field by one, and the attributes already there,
    // such as the type, must survive the move.
    EXPECT_EQ(e_blov(5, n), 1);
    EXPECT_EQ(g->nbe[ELT_ATTR], 7);
    EXPECT_EQ(l_blov(n), 5);
    EXPECT_EQ(l_type(n), 5);
}

TEST_F(CoreDb, CoordinatesAndReals)
{
    int n = add();
    const double two[6] = {1, 2, 3, 4, 5, 6}, one[3] = {7, 8, 9};
    EXPECT_EQ(e_tabfca(3, 2, two, n), 1);
    // Writing fewer points than the field holds replaces the first ones and does not shorten it,
    // so the last three values stay.
    EXPECT_EQ(e_tabfca(3, 1, one, n), 1);
    double out[30] = {};
    // Goes in as the number of points the buffer can take and comes back as the number copied.
    // With 10 the field decides, giving 2. With 1 the buffer decides.
    int32_t cap = 10;
    EXPECT_EQ(l_tabfca(3, &cap, out, n), 1);
    EXPECT_EQ(cap, 2);  // the field kept its six values
    const double want[6] = {7, 8, 9, 4, 5, 6};
    EXPECT_EQ(std::memcmp(out, want, sizeof want), 0);
    cap = 1;
    l_tabfca(3, &cap, out, n);
    EXPECT_EQ(cap, 1);
    cap = 10;
    l_tabfca(-1, &cap, out, n);
    EXPECT_EQ(cap, 0);
    int32_t count = 0;
    double* adr = nullptr;
    EXPECT_EQ(l_adrfca(-1, &count, &adr, n), 1);
    EXPECT_EQ(count, -6);
    // The six values are seen here as pairs, which makes three items. The dimension belongs to the
    // call and is not stored in the field.
    EXPECT_EQ(l_adrfca(2, &count, &adr, n), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(adr[0], 7.0);
    EXPECT_EQ(l_adrfca_glb(3, &count, &adr, glo_elt(n)), 1);
    EXPECT_EQ(count, 2);
    auto* mine = static_cast<double*>(mallocC(9 * sizeof(double)));
    std::iota(mine, mine + 9, 10.0);
    // The old address has to be noted before the new values go in, because afterwards the record
    // no longer leads to it.
    double* former = adr;
    EXPECT_EQ(e_adrfca(3, 3, mine, n), 1);
    freeC(former, 6 * sizeof(double));  // e_adrfca leaves the former values to the caller
    EXPECT_EQ(l_adrfca(3, &count, &adr, n), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(adr, mine);

    double r = -1;
    EXPECT_EQ(e_ree(0, 1.5, n), 0);  // field 10 is empty and never grows here
    GLOBALE* g = glo_elt(n);
    // The field is given three places by hand, since e_ree writes into existing places only. Index
    // 2 is then the last one accepted.
    ASSERT_EQ(realloue_champs_globale(0, 3, GLO_REEL8, &g->chp[ELT_REE]), 1);
    g->nbe[ELT_REE] = 3;
    EXPECT_EQ(e_ree(2, 1.5, n), 1);
    EXPECT_EQ(l_ree(2, &r, n), 1);
    EXPECT_EQ(r, 1.5);
    EXPECT_EQ(e_ree(3, 1.5, n), 0);
    EXPECT_EQ(l_ree(-1, &r, n), 0);
}

TEST_F(CoreDb, NamesAndFonts)
{
    int n = add();
    char buf[LONG_NOM_MAX + 1 + 8];
    // An empty name on an element without name leaves field 4 empty.
    EXPECT_EQ(e_snom("", n), 1);
    EXPECT_EQ(glo_elt(n)->nbe[ELT_NOM], 0);
    EXPECT_EQ(l_longsnom(n), 0);
    EXPECT_EQ(e_font("ROMAN", n), 1);
    // The field holds the name with its zero, the font with its zero and one closing byte: 1 + 6 +
    // 1 = 8. With a name of 300 characters this becomes 301 + 6 + 1 = 308.
    EXPECT_EQ(glo_elt(n)->nbe[ELT_NOM], 8);
    EXPECT_EQ(e_snom(std::string(300, 'n').c_str(), n), 1);
    EXPECT_EQ(glo_elt(n)->nbe[ELT_NOM], 308);
    // The length includes the terminating zero and is that of the stored name, which is not cut at
    // 255 as it is by the readers.
    EXPECT_EQ(l_longsnom(n), 301);
    EXPECT_EQ(l_longsnom_glb(glo_elt(n)), 301);
    // The readers cut at 255 characters and never write past a buffer of 256.
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(l_snom(buf, n), 1);
    EXPECT_EQ(std::string(buf), std::string(255, 'n'));
    EXPECT_EQ(buf[LONG_NOM_MAX + 1], 'Z');
    std::memset(buf, 'Z', sizeof buf);
    l_snom_glb(buf, glo_elt(n));
    EXPECT_EQ(std::string(buf), std::string(255, 'n'));
    EXPECT_EQ(buf[LONG_NOM_MAX + 1], 'Z');
    l_font(buf, n);
    EXPECT_STREQ(buf, "ROMAN");
    // An empty name keeps the font.
    EXPECT_EQ(e_snom("", n), 1);
    l_snom(buf, n);
    EXPECT_STREQ(buf, "");
    l_font_glb(buf, glo_elt(n));
    EXPECT_STREQ(buf, "ROMAN");
    // The name is now empty but present, so its length is 1 for the zero, unlike the 0 of an
    // element that has no name field at all.
    EXPECT_EQ(l_longsnom(n), 1);
    e_font(std::string(400, 'f').c_str(), n);
    std::memset(buf, 'Z', sizeof buf);
    l_font(buf, n);
    EXPECT_EQ(std::string(buf), std::string(255, 'f'));
    EXPECT_EQ(buf[LONG_NOM_MAX + 1], 'Z');
    // Outside the table: the buffer is emptied.
    std::strcpy(buf, "old");
    EXPECT_EQ(l_snom(buf, 999), 0);
    EXPECT_STREQ(buf, "");
    // A field of one character leaves l_font_glb's buffer as it was.
    GLOBALE* g = glo_elt(n);
    ASSERT_EQ(realloue_champs_globale(g->nbe[ELT_NOM], 1, GLO_CAR, &g->chp[ELT_NOM]), 1);
    g->nbe[ELT_NOM] = 1;
    g->chp[ELT_NOM][0] = 0;
    std::strcpy(buf, "kept");
    l_font_glb(buf, g);
    EXPECT_STREQ(buf, "kept");
}

TEST(CoreNames, EncodeDecodeAndSizes)
{
    char field[32], name[16], font[16];
    EXPECT_EQ(encode_nom_font(field, "AB", "XYZ"), 8);
    // The length 8 is given because the encoded field contains zeros, one after each of the two
    // texts.
    EXPECT_EQ(std::string(field, 8), std::string("AB\0XYZ\0\x02", 8));
    int tn = 0, tf = 0;
    taille_nom_font(field, &tn, &tf);
    EXPECT_EQ(tn, 3);
    EXPECT_EQ(tf, 4);
    decode_nom_font(field, name, font);
    EXPECT_STREQ(name, "AB");
    EXPECT_STREQ(font, "XYZ");
    // A field without a font has the closing byte directly after the zero of the name. The font
    // size is then 0, not 1 as it would be for an empty text with its zero.
    const char no_font[] = "AB\0\x02";
    taille_nom_font(no_font, &tn, &tf);
    EXPECT_EQ(tn, 3);
    EXPECT_EQ(tf, 0);
    // Old text in the buffer, so the test sees whether a missing font really empties it.
    std::strcpy(font, "junk");
    decode_nom_font(no_font, name, font);
    EXPECT_STREQ(font, "");
}

// ---------------------------------------------------------------- profile chain

TEST_F(CoreDb, OpenProfileChain)
{
    add_up_to(30);
    const int a = 20, b = 21, c = 22;
    // The arguments are the element, the one before and the one after. A neighbour of 0 means none
    // and is read back as MAXELT_gen.
    EXPECT_EQ(e_prof(a, 0, 25), 1);
    EXPECT_EQ(l_propr(a), MAXELT_gen);
    EXPECT_EQ(l_prosu(a), 25);
    e_prof(a, 0, b);
    e_prof(b, a, c);
    e_prof(c, -b, 999);  // a negative number links its absolute value; past the end: none
    EXPECT_EQ(l_propr(c), b);
    EXPECT_EQ(l_prosu(c), MAXELT_gen);
    EXPECT_EQ(pre_pro(c), a);
    EXPECT_EQ(der_pro(a), c);
    EXPECT_EQ(pre_pro(a), a);
    // Given in the wrong order on purpose. For direct neighbours ord_pro swaps the two numbers
    // where needed and returns 1, also when they were right already. Elements a and c have b
    // between them, so they are refused.
    int x = b, y = a;
    EXPECT_EQ(ord_pro(&x, &y), 1);
    EXPECT_EQ(x, a);
    EXPECT_EQ(y, b);
    EXPECT_EQ(ord_pro(&x, &y), 1);
    x = a, y = c;
    EXPECT_EQ(ord_pro(&x, &y), 0);
    // A deleted neighbour ends the chain for the readers.
    sup_bdd_elt(b);
    EXPECT_EQ(l_prosu(a), MAXELT_gen);
    recup_bdd_elt(b);
    EXPECT_EQ(l_prof(b), 1);
    e_sinv(b);
    // Taking an element out of the chain also clears its l_sinv flag, and a second call has
    // nothing left to remove and returns 0.
    EXPECT_EQ(a_prof(b), 1);
    EXPECT_EQ(l_sinv(b), 0);
    EXPECT_EQ(l_prof(b), 0);
    EXPECT_EQ(a_prof(b), 0);
    EXPECT_EQ(l_prosu(a), b) << "the neighbours keep their links";
    // Outside the table the answer is 0, while an existing element without a neighbour gives
    // MAXELT_gen.
    EXPECT_EQ(l_propr(999), 0);
    EXPECT_EQ(e_prof_enr(a, 0, 26), 1);
    EXPECT_EQ(l_prosu(a), 26);
    // The variant by slot follows the same rules: the sign is dropped, and 500, which is past the
    // last slot, means no neighbour.
    EXPECT_EQ(e_prof_enr(a, -27, 500), 1);
    EXPECT_EQ(l_propr(a), 27);
    EXPECT_EQ(l_prosu(a), MAXELT_gen);
    a_profil();
    for (int n = 0; n <= dernier_elt(); ++n) EXPECT_EQ(l_prof(n), 0);
}

TEST_F(CoreDb, ClosedChainDissolves)
{
    add_up_to(30);
    const int a = 20, b = 21, c = 22;
    // The three elements form a ring: a, b, c and back to a. No end can be found, so both walks
    // report the element they started from with a negative sign.
    e_prof(a, c, b);
    e_prof(b, a, c);
    e_prof(c, b, a);
    for (int n : {a, b, c}) e_sinv(n);
    EXPECT_EQ(pre_pro(b), -b);
    EXPECT_EQ(der_pro(b), -b);
    // Dissolving from one element has to reach the whole ring and clear the flags set above on the
    // way.
    EXPECT_EQ(annule_profil(b), 0);
    for (int n : {a, b, c}) {
        EXPECT_EQ(l_prof(n), 0) << n;
        EXPECT_EQ(l_sinv(n), 0) << n;
    }
}

// A chain whose loop does not pass through the start element: the walks stop.
TEST_F(CoreDb, LoopThatMissesTheStartStops)
{
    add_up_to(30);
    // Walking back from s gives a, b, a, b and so on; walking forward gives t, 24, 25, 24 and so
    // on. Neither comes back to s, so a walk that waited for its start element would not end.
    const int s = 20, a = 21, b = 22, t = 23;
    e_prof(s, a, t);  // s -> t, previous a
    e_prof(a, b, s);
    e_prof(b, a, a);  // a and b point at each other
    e_prof(t, s, 24);
    e_prof(24, t, 25);
    e_prof(25, 24, 24);
    EXPECT_EQ(pre_pro(s), -s);
    EXPECT_EQ(der_pro(s), -s);
    // Reported as closed, the chain is dissolved forward from s up to where it loops back.
    EXPECT_EQ(annule_profil(s), 0);
    for (int n : {s, t, 24, 25}) EXPECT_EQ(l_prof(n), 0) << n;
    // a and b are reached from s only through the link backwards. The dissolving goes forward, so
    // they keep their places in the profile.
    EXPECT_EQ(l_prof(a), 1);
    EXPECT_EQ(l_prof(b), 1);
}

}  // namespace
