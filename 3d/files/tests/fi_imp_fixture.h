// Shared fixture of the file-command tests: a fresh piece and state in a private work
// directory with a start-up journal and error and message files of the test's own, and the
// database as the bytes of its own save.
#pragma once

#include "kit_frame.h"
#include "zvacis.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ba_dra.h"
#include "ba_vue.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "gr_fon.h"
#include "bd_olg.h"
#include "bd_his.h"
#include "ba_msg.h"
#include "io_fic.h"
#include "zvtables.h"
#include "ba_dem.h"

namespace fiimp {

namespace fs = std::filesystem;

// One element as the tests compare it.
struct ELEMENT {
    int type, couche, couleur, trait, plan;
    double fca[9];
};

class Piece : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        if (const char* l = limites())
            std::ofstream(dir_ / "INI_MBDD.MAX") << l;
        unsetenv("ZV_ECHEC");
        kit_test_fail_call("", 0);
        ASSERT_EQ(ouvre_acis(), 0);
        desalloue_init();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        // Texts are measured in the default vector font; fonts cached by an earlier test may lie
        // in an allocator since freed.
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.c_str());
        init_tab_font();
        istate[IS_NB_FENETRES] = 0;
        // A layout without standard views: a new piece holds only what the tests add.
        istate[IS_DISPOSITION_VUES] = 0;
        init_undo();
        tolC = 0.0001;
        journal_ = (dir_ / "journal.txt").string();
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        premier_ = dernier_elt() + 1;
    }
    void TearDown() override
    {
        unsetenv("ZV_ECHEC");
        unsetenv("ZV_JOURNAL");
        journal_relu();
        f_me_close();
        f_er_close();
        // The fonts go with the allocator that is thrown away below.
        init_tab_font();
        desalloue_init();
        ferme_desalloue_bdd();
        zvtest::oublie_tables_allocateur();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // The database limits of the piece ("INI_MBDD.MAX"), none by default.
    virtual const char* limites() const { return nullptr; }
    // The journal's lines since the last reading (it is emptied).
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream in(journal_);
        for (std::string s; std::getline(in, s);)
            l.push_back(s);
        unlink(journal_.c_str());
        return l;
    }
    // Lines of the journal that begin with a word.
    std::vector<std::string> journal(const std::string& mot)
    {
        std::vector<std::string> l;
        for (const std::string& s : journal())
            if (s.rfind(mot, 0) == 0)
                l.push_back(s);
        return l;
    }
    // Error and message files whose texts are "E<number>" and "M<number>", for these numbers
    // of group 0; an error shown without a window reaches standard error.
    // Messages are listed in increasing order of group and number.
    void messages(std::vector<int> erreurs, std::vector<int> textes)
    {
        std::sort(erreurs.begin(), erreurs.end());
        std::sort(textes.begin(), textes.end());
        fs::path d = dir_ / "msg";
        fs::create_directories(d);
        std::ofstream e(d / "MSG_ERRE.DAT"), m(d / "MSG_MESS.DAT");
        e << "# errors\n";
        for (int n : erreurs)
            e << "|0|" << n << "|E" << n << "|\n";
        m << "# messages\n";
        for (int n : textes)
            m << "|0|" << n << "|M" << n << "|\n";
        // A message file holds at least one message.
        e << "|9|1|-|\n";
        m << "|9|1|-|\n";
        e.close();
        m.close();
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_er_open(d.c_str(), t), 0) << t;
        ASSERT_EQ(f_me_open(d.c_str(), t), 0) << t;
    }
    // The elements made since the fixture started.
    std::vector<ELEMENT> elements() const
    {
        std::vector<ELEMENT> v;
        for (int n = premier_; !fin_elt(n); ++n) {
            if (!valid_elt(n) || !lit_elt(n))
                continue;
            ELEMENT e{l_type(n), l_couche(n), 0, l_trait(n), l_plan(n), {}};
            e.couleur = l_color(n);
            l_fca(e.fca);
            v.push_back(e);
        }
        return v;
    }
    // The whole database as the bytes of its own save.
    std::vector<char> octets()
    {
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "ETAT.BIN", &vide), 0);
        desalloue_stucture_globale(&vide);
        std::ifstream in(dir_ / "ETAT.BIN", std::ios::binary);
        std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
        fs::remove(dir_ / "ETAT.BIN");
        return b;
    }
    std::string journal_;
    int premier_ = 0;
};

}  // namespace fiimp
