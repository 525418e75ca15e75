// Shared fixture of the dimension tests: a piece opened in a private work directory with its
// state blocks, messages and journal, elements made by hand, and a record printed field by field.
#pragma once

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "gr_fon.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "ba_dem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace batest {

// Gives each test a freshly opened piece and puts the process-wide state back afterwards. Setting
// up opens the database in the private directory, loads a two-line message file, points the
// journal at a file there and installs fixed tolerances; tearing down undoes this. Tests make
// geometry by hand, refer to it by the returned element numbers through triplets, and place those
// in records. What the dimension code did is then compared as values: journal lines, the saved
// database as bytes, a record as text, or a stored drawing copied into vectors and strings. The
// tolerances, state arrays and environment variables are global, so setup and teardown must stay
// paired.
class CotePiece : public WorkDir {
protected:
    // The order matters: the directory must exist before the piece, message file and journal path
    // use it, and MSG_MESS.DAT must be written before f_me_open reads the directory. The stream is
    // a temporary, so it is closed, and its text flushed, at the end of its own statement.
    void SetUp() override
    {
        WorkDir::SetUp();
        unsetenv("ZV_ECHEC");
        desalloue_init();
        // Fonts measured under an allocator that is gone are forgotten.
        init_tab_font();
        ouvre_piece();
        // The standard prefixes of the diameter and radius dimensions.
        std::ofstream(dir_ / "MSG_MESS.DAT") << "|0|21|DIA|\n|0|22|R|\n";
        char t[256];
        ASSERT_EQ(f_me_open(dir_.c_str(), t), 0) << t;
        journal_ = dir_ / "journal.txt";
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        set_nofo_courant(0);
        // The four global tolerances are saved before the test values replace them. Swapping these
        // two lines would make TearDown restore the test values.
        tolerances_[0] = tolC, tolerances_[1] = tolmC, tolerances_[2] = piC, tolerances_[3] = infiniC;
        affecte_tol_essai();
    }
    static void affecte_tol_essai() { affecte_tolc(0.0001, 1e-8, 3.14159265358979323846, 999999999.9); }
    // The saved tolerances go back first, then the environment variables are cleared and the
    // journal setting is read again. The final alloue_allocC and alloue_init calls rebuild a
    // default allocation after the piece is closed, so the process is not left without one.
    void TearDown() override
    {
        affecte_tolc(tolerances_[0], tolerances_[1], tolerances_[2], tolerances_[3]);
        set_nofo_courant(0);
        unsetenv("ZV_JOURNAL");
        journal_relu();
        unsetenv("ZV_ECHEC");
        f_me_close();
        // The fonts the linear construction measured its texts with live in the allocator.
        desalloue_tab_font();
        desalloue_typevue();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    void ouvre_piece()
    {
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        // Standard output is captured around the state initialisation only, and the text is
        // dropped, so its messages do not mix with the test report.
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        // Written after initialise_etats, so these values hold whatever it put there.
        strcpy(sstate[1], dir_.c_str());
        istate[IS_NB_FENETRES] = 0;
        istate[IS_DISPOSITION_VUES] = 0;
    }
    // Reading also deletes the file, so lines already returned are not returned again. An absent
    // file gives an empty list, and removing it is then no error.
    std::vector<std::string> journal()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);)
            l.push_back(s);
        std::filesystem::remove(journal_);
        return l;
    }
    // The database's own save, as bytes.
    std::vector<char> octets()
    {
        // An empty global structure goes with the save and is released once the file is written.
        // The checks are EXPECT because a fatal ASSERT needs a function returning void.
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "ETAT.BIN", &vide), 0);
        desalloue_stucture_globale(&vide);
        std::ifstream in(dir_ / "ETAT.BIN", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The returned element number is what ref() takes as p0 or p1. The coordinates are passed as
    // one triple with z at 0; segment() passes two triples the same way.
    static int point(double x, double y)
    {
        const int n = aj_bdd_elt();
        e_type(1, n);
        e_plan(0, n);
        const double p[3] = {x, y, 0};
        e_tabfca(3, 1, p, n);
        e_exis(n);
        e_visu(n);
        return n;
    }
    static int segment(double x1, double y1, double x2, double y2, int type = 2)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        const double p[6] = {x1, y1, 0, x2, y2, 0};
        e_tabfca(3, 2, p, n);
        e_exis(n);
        e_visu(n);
        return n;
    }
    static TRIPLET ref(int p0, int m0 = 0, int p1 = -1, int m1 = 0)
    {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = p0;
        t.m0 = m0;
        // A negative p1 means there is no second element: p1 and m1 keep what init_triplet gave
        // them and the m1 argument is ignored. So ref(5, 1) sets only p0 = 5 and m0 = 1, while
        // ref(5, 1, 7, 2) sets all four.
        if (p1 >= 0)
            t.p1 = p1, t.m1 = m1;
        return t;
    }
    // A record of the given kind with plain settings and no reference.
    static COTATION record(int kind)
    {
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = kind;
        c.nplan = 0;
        return c;
    }
    std::filesystem::path journal_;
    double tolerances_[4] = {};
};

// Every field of the record that the history keeps, as text, to compare two records.
inline std::string champs(const COTATION& c)
{
    char t[2048];
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // values for those fields. The angles anglet and inclint have only twelve digits, so a
    // difference beyond the twelfth does not count.
    snprintf(t, sizeof t,
             "kind %d %d %d typdef %d exec %d attr %d %d %d %d %d plane %d trip %d etats %d modif %d %d %d "
             "alt %.17g trait %d off %.17g %.17g %.17g dou %d %.17g %.17g %.17g %.17g fl %.17g %d %d just %d "
             "d %.17g %.17g norme %d car %d [%s][%s][%s] tl %.17g %.17g texte %d h %.17g %.17g %.12g %.12g "
             "ct %d font [%s] cadre %d",
             c.type_cote_general, c.type_cote_specif, c.type_cote_format, c.typdef, c.nofo_exec, c.trait,
             c.couche, c.niveau, c.groupe, c.couleur, c.nplan, c.nb_triplets, c.nb_etats, c.nb_modif, c.mod0,
             c.mod1, c.altitude, c.flag_trait, c.offset_attache, c.offset_ligne_cote, c.offset_retrait,
             c.nb_double, c.dou[0], c.dou[1], c.dou[2], c.dou[3], c.tailfleche, c.typfleche1, c.typfleche2,
             c.justif, c.dx, c.dy, c.norme, c.nb_car_ap, c.prfx, c.cotnom, c.sufx, c.tl1, c.tl2, c.flag_texte,
             c.hautc, c.ratiot, c.anglet, c.inclint, c.couleurt, c.nom_font, c.typcadre);
    std::string s = t;
    for (const TRIPLET* p : {&c.t0, &c.t1, &c.t2}) {
        // The buffer is used again here, which is why the first part was copied into s before the
        // loop.
        snprintf(t, sizeof t, " (%d %d %d %d %.17g %.17g %.17g)", p->p0, p->m0, p->p1, p->m1, p->pt[0], p->pt[1],
                 p->pt[2]);
        s += t;
    }
    return s;
}

// The built drawing of dimension element n as stored; r the reader's result.
struct Dessin {
    // The default comparison is exact on every member, doubles included. Two failed reads with the
    // same code compare equal, since their other members stay empty.
    int r = -1;
    std::vector<double> fca, seg, arc, pnt, reel;
    std::vector<unsigned char> bits;
    std::string c80, c20a, c20b;
    bool operator==(const Dessin&) const = default;
};

inline Dessin lit_dessin(int n)
{
    Dessin d;
    double fca[6];
    unsigned char* ent = nullptr;
    int ns = 0, na = 0, np = 0;
    double *seg = nullptr, *arc = nullptr, *pnt = nullptr, *reel = nullptr;
    CH80* c80 = nullptr;
    CH20* c20 = nullptr;
    d.r = lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &c80, &c20);
    if (d.r)
        return d;
    d.fca.assign(fca, fca + 6);
    d.bits.assign(ent, ent + 7);
    // Counts are in items, not doubles: four values per segment, six per arc, two per point. Three
    // segments therefore copy 12 doubles. A null array leaves its vector empty.
    if (seg)
        d.seg.assign(seg, seg + 4 * ns);
    if (arc)
        d.arc.assign(arc, arc + 6 * na);
    if (pnt)
        d.pnt.assign(pnt, pnt + 2 * np);
    d.reel.assign(reel, reel + 3);
    d.c80 = c80[0];
    d.c20a = c20[0];
    d.c20b = c20[1];
    return d;
}

}  // namespace batest
