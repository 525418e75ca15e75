// Shared support of the data-file and catalogue tests: a private directory, the allocator, and
// little-endian byte builders that write the layouts independently of the code under test.
#pragma once

#include "kit_frame.h"
#include "zvacis.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>
#include <string>

#include "ba_sta.h"
#include "bd_loc.h"

namespace fitest {

// Bytes appended little-endian, whatever the host.
struct Bytes {
    std::string b;
    Bytes& i32(int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff));
        return *this;
    }
    Bytes& f64(double d)
    {
        uint64_t u;
        memcpy(&u, &d, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(static_cast<char>((u >> (8 * k)) & 0xff));
        return *this;
    }
    // A text in a field of n bytes, the rest zero.
    Bytes& str(const std::string& s, size_t n)
    {
        std::string f = s.substr(0, n);
        f.resize(n, '\0');
        b += f;
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        b.append(n, '\0');
        return *this;
    }
};

inline std::string lit(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void ecrit(const std::filesystem::path& p, const std::string& s)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(s.data(), static_cast<std::streamsize>(s.size()));
}

inline int32_t i32_at(const std::string& s, size_t off)
{
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(s[off + k])) << (8 * k);
    return static_cast<int32_t>(u);
}

inline double f64_at(const std::string& s, size_t off)
{
    uint64_t u = 0;
    for (int k = 0; k < 8; ++k)
        u |= static_cast<uint64_t>(static_cast<unsigned char>(s[off + k])) << (8 * k);
    double d;
    memcpy(&d, &u, 8);
    return d;
}

// A private directory (short, lower-case path) removed at the end, with the allocator and the
// state blocks set up once.
class Dir : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int n = 0;
        dir_ = std::filesystem::path("/tmp") /
               ("zvfi" + std::to_string(getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!bstate) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            ASSERT_EQ(alloue_init(nullptr), 0);
        }
        snprintf(rep_, sizeof rep_, "%s", dir_.c_str());
    }
    void TearDown() override
    {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }
    // A fresh writable copy of the directory name (operations trim it in place).
    char* rep()
    {
        snprintf(rep_, sizeof rep_, "%s", dir_.c_str());
        return rep_;
    }
    std::filesystem::path dir_;
    char rep_[256];
};

}  // namespace fitest

namespace fitest {

// Names and contents of every file of a directory.
inline std::map<std::string, std::string> liste(const std::filesystem::path& d)
{
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(d))
        m[e.path().filename().string()] = e.is_directory() ? "<directory>" : lit(e.path());
    return m;
}

}  // namespace fitest

namespace fitest {

// Byte-for-byte equality, reported by size and first differing offset.
inline ::testing::AssertionResult memes_octets(const std::string& lu, const std::string& attendu)
{
    if (lu == attendu)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < lu.size() && i < attendu.size() && lu[i] == attendu[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << lu.size() << " and " << attendu.size()
                                         << ", first difference at offset " << i;
}

}  // namespace fitest

#include <deque>
#include <vector>

#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_dra.h"
#include "ba_vue.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "io_fmn_derou.h"
#include "zvtables.h"

namespace fitest {

// The user of the tests: the answers the questions get, in order (2 when none is left), what
// runs when a question is asked, and the numbers of every question and message shown.
struct Utilisateur {
    std::deque<int> reponses;
    std::vector<std::pair<int, int>> questions;  // (kind, message)
    std::vector<int> messages;
    std::function<void()> pendant_question;
    void raz()
    {
        reponses.clear();
        questions.clear();
        messages.clear();
        pendant_question = nullptr;
    }
};
Utilisateur& utilisateur();

// A fresh element database and state, as start-up leaves them without windows, in a private
// work directory named by ZZCUR; no icons are made and no answer is given in advance.
class Piece : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int n = 0;
        dir_ = std::filesystem::path("/tmp") /
               ("zvfp" + std::to_string(getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("ZZCUR", dir_.c_str(), 1);
        unsetenv("ZV_ECHEC");
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        if (!bstate) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            ASSERT_EQ(alloue_init(nullptr), 0);
        }
        desalloue_init();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        // A layout without standard views: a new piece holds only what the tests add.
        istate[IS_DISPOSITION_VUES] = 0;
        init_undo();
        snprintf(sstate[1], 80, "%s/", dir_.c_str());
        for (int k : {2, 3, 49, 50, 51, 52, 93, 100})
            snprintf(sstate[k], 80, "%s", dir_.c_str());
        istate[IS_NB_FENETRES] = 0;
        istate[IS_MODE_ICONE] = 0;
        istate[IS_REPONSE_REMPLACEMENT] = -1;
        utilisateur().raz();
    }
    void TearDown() override
    {
        unsetenv("ZV_ECHEC");
        unsetenv("ZZCUR");
        // The menus live in the tracked allocator, which is set up anew for the next test.
        fin_menu();
        desalloue_init();
        ferme_desalloue_bdd();
        zvtest::oublie_tables_allocateur();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        std::filesystem::remove_all(dir_);
    }
    static void ajoute(std::initializer_list<int> types)
    {
        for (int t : types)
            e_type(t, aj_bdd_elt());
    }
    static std::vector<int> types()
    {
        std::vector<int> t;
        for (int n = 0; !fin_elt(n); ++n)
            t.push_back(valid_elt(n) ? l_type(n) : -1);
        return t;
    }
    std::filesystem::path dir_;
};

}  // namespace fitest
