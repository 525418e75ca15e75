// The panel state update on a fresh database and state: limits of every kind of item from a table
// of cases, each checked against the whole state before and after; the coupled items, the unit
// and tolerance propagation, the choice flags, the window order, the buttons and the commands they
// start (seen in the start-up journal, a real file read back), and values loaded from a state file.
#include "ba_cal.h"
#include "ba_cfg.h"
#include "ba_cou.h"
#include "ba_etf.h"
#include "ba_ini.h"
#include "ba_maj.h"
#include "ba_maj_svc.h"
#include "ba_opt.h"
#include "ba_opt_note.h"
#include "ba_mat.h"
#include "ba_sta.h"
#include "ba_choix_test.h"
#include "ba_travail_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "su_cal_f.h"
#include "ba_vue.h"
#include "fi_tab.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "x11_ini.h"

#include <gtest/gtest.h>

#include "zvtest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ba_dem.h"

// The font preview redraws are noted in the journal, each passed on (no panel shows a preview
// here).
extern "C" int __real__Z19affiche_apercu_fontv();
extern "C" int __wrap__Z19affiche_apercu_fontv()
{
    journal_demarrage("affiche_apercu_font");
    return __real__Z19affiche_apercu_fontv();
}
// The curve command opens its dialogue: its call from the state update is noted only.
extern "C" int __wrap__Z11cree_courbeii(int, int)
{
    journal_demarrage("cree_courbe");
    return 0;
}
// The text panel's block editor and import wait for a user: their calls are noted only.
extern "C" int __wrap__Z16edite_texte_blocv()
{
    journal_demarrage("edite_texte_bloc");
    return 0;
}
extern "C" int __wrap__Z17import_texte_blocv()
{
    journal_demarrage("import_texte_bloc");
    return 0;
}

namespace {

namespace fs = std::filesystem;

// Everything the handler may write: the blocks with their extensions, the per-window attributes it
// touches, the window order, the per-piece tables, the tolerances, the layer table with the
// windows' layer switches, and the start-up journal.
struct Etat {
    std::vector<int32_t> b, i, ba_;
    std::vector<double> r, al_, tol, uni, dim;
    std::vector<std::string> s;
    std::string couches, cv_, fc_;
    int f_couches = 0, l_couches = 0, fenetre_couches = 0;
    std::vector<int> ord;
    double tolc = 0, eps = 0;
    std::vector<std::string> journal;

    bool operator==(const Etat&) const = default;
};

std::vector<std::string> lignes(const fs::path& f)
{
    std::vector<std::string> v;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The slots where two states differ, to read a failure.
std::string differences(const Etat& a, const Etat& b)
{
    std::ostringstream o;
    auto cmp = [&](const char* nom, const auto& x, const auto& y) {
        for (size_t k = 0; k < x.size() && k < y.size(); ++k)
            if (!(x[k] == y[k])) o << nom << "[" << k << "]: " << x[k] << " -> " << y[k] << "\n";
        if (x.size() != y.size()) o << nom << " sizes " << x.size() << " -> " << y.size() << "\n";
    };
    cmp("bstate", a.b, b.b);
    cmp("istate", a.i, b.i);
    cmp("rstate", a.r, b.r);
    cmp("sstate", a.s, b.s);
    cmp("ba", a.ba_, b.ba_);
    cmp("al", a.al_, b.al_);
    cmp("ordfen", a.ord, b.ord);
    cmp("tolc_bdd", a.tol, b.tol);
    cmp("coef_uni", a.uni, b.uni);
    cmp("coef_dim", a.dim, b.dim);
    cmp("journal", a.journal, b.journal);
    if (a.couches != b.couches || a.f_couches != b.f_couches || a.l_couches != b.l_couches ||
        a.fenetre_couches != b.fenetre_couches)
        o << "layer table\n";
    if (a.cv_ != b.cv_ || a.fc_ != b.fc_) o << "layer switches of the windows\n";
    if (a.tolc != b.tolc) o << "tolC: " << a.tolc << " -> " << b.tolc << "\n";
    if (a.eps != b.eps) o << "epsuv: " << a.eps << " -> " << b.eps << "\n";
    return o.str();
}

class StateUpdate : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        // The data-file commands reach a chooser that notes its mode and extension and chooses
        // nothing.
        batest::script_choix() = batest::ScriptChoix{true, 0, "", ""};
        piece_neuve();
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        ASSERT_EQ(alloue_tampon_state_gfx(), 1);
        affecte_tolc(rstate[RS_TOLERANCE], 1e-8, 4 * atan(1.0), 999999999.9);
        epsuv = rstate[RS_EPSUV];
        indpiece_bdd = 0;
        istate[IS_NB_FENETRES] = 3;
        journal_ = dir_ / "journal.txt";
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        // Messages of the handler, shown on the error output without a window layer.
        std::ofstream(dir_ / "MSG_ERRE.DAT")
            << "|0|387|Font not found|\n|0|412|Length unit changed|\n|0|413|Dimension unit changed|\n";
        char t[256];
        init_msg_std();
        ASSERT_EQ(f_er_open(dir_.c_str(), t), 0);
        // A fresh layer table (no layers file here) with the first layer chosen in the panel.
        ASSERT_EQ(alloue_couches(), 0);
        istate[IS_COUCHE_CHOISIE] = 1;
        fenetre_couche = 0;
    }
    void TearDown() override
    {
        desalloue_couches();
        f_er_close();
        batest::script_choix() = batest::ScriptChoix{};
        unsetenv("ZV_JOURNAL");
        journal_relu();
        desalloue_tampon_state_gfx();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    Etat etat() const
    {
        Etat e;
        e.b.assign(bstate, bstate + NB_MAJ_BSTATE);
        e.i.assign(istate, istate + NB_MAJ_ISTATE);
        e.r.assign(rstate, rstate + NB_MAJ_RSTATE);
        for (int k = 0; k < NB_MAJ_SSTATE; ++k) e.s.emplace_back(sstate[k]);
        e.ba_.assign(ba, ba + NB_FENETRES_STATE);
        e.al_.assign(al, al + NB_FENETRES_STATE);
        e.ord.assign(ordfen_p, ordfen_p + 25);
        e.tol.assign(tolc_bdd_uni_gen, tolc_bdd_uni_gen + NB_BDD);
        e.uni.assign(coef_bdd_uni_gen, coef_bdd_uni_gen + NB_BDD);
        e.dim.assign(coef_bdd_dim_gen, coef_bdd_dim_gen + NB_BDD);
        e.tolc = tolC;
        e.eps = epsuv;
        e.journal = lignes(journal_);
        const size_t taille = size_t(2 * nb_couches_maximum) * sizeof(CARACS_COUCHE);
        e.couches.assign(reinterpret_cast<const char*>(tab_couches), taille);
        e.f_couches = nb_familles_couche;
        e.l_couches = nb_couches_famille;
        e.fenetre_couches = fenetre_couche;
        e.cv_.assign(cv[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        e.fc_.assign(fc[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        return e;
    }
    // Puts a state taken by etat() back.
    void remet(const Etat& e)
    {
        std::copy(e.b.begin(), e.b.end(), bstate);
        std::copy(e.i.begin(), e.i.end(), istate);
        std::copy(e.r.begin(), e.r.end(), rstate);
        for (int k = 0; k < NB_MAJ_SSTATE; ++k) snprintf(sstate[k], LONG_SSTATE, "%s", e.s[k].c_str());
        std::copy(e.ba_.begin(), e.ba_.end(), ba);
        std::copy(e.al_.begin(), e.al_.end(), al);
        std::copy(e.ord.begin(), e.ord.end(), ordfen_p);
        std::copy(e.tol.begin(), e.tol.end(), tolc_bdd_uni_gen);
        std::copy(e.uni.begin(), e.uni.end(), coef_bdd_uni_gen);
        std::copy(e.dim.begin(), e.dim.end(), coef_bdd_dim_gen);
        tolC = e.tolc;
        epsuv = e.eps;
        std::ofstream j(journal_);
        for (const std::string& l : e.journal) j << l << "\n";
        memcpy(tab_couches, e.couches.data(), e.couches.size());
        nb_familles_couche = e.f_couches;
        nb_couches_famille = e.l_couches;
        fenetre_couche = e.fenetre_couches;
        memcpy(cv[0], e.cv_.data(), e.cv_.size());
        memcpy(fc[0], e.fc_.data(), e.fc_.size());
    }
    // What a layer service leaves when called by itself from state e; e is put back after.
    Etat par_service(const Etat& e, const std::function<void()>& service)
    {
        remet(e);
        service();
        Etat r = etat();
        remet(e);
        return r;
    }
    // The handler's answer, with the messages it showed.
    int maj(int genre, int item, int valeur, double reel, const char* texte, int silencieux,
            int fenetre = 0)
    {
        std::string t = texte ? texte : "";
        testing::internal::CaptureStderr();
        const int r = maj_state_general(genre, item, fenetre, valeur, reel, texte ? t.data() : nullptr,
                                        silencieux);
        messages_ = testing::internal::GetCapturedStderr();
        return r;
    }
    fs::path journal_;
    std::string messages_;
};

// One change and what it must leave: the state before, changed by `effet` (none: refused).
struct Cas {
    const char* nom;
    int genre, item, valeur;
    double reel;
    const char* texte;
    int silencieux, fenetre;
    std::function<void(Etat&)> effet;
    int resultat = 0;
};

void verifie(StateUpdate* t, const Etat& avant, const Etat& apres, const Cas& c, int r)
{
    Etat attendu = avant;
    if (c.effet) c.effet(attendu);
    EXPECT_TRUE(attendu == apres) << c.nom << "\n" << differences(attendu, apres);
    EXPECT_EQ(r, c.resultat) << c.nom;
    (void)t;
}

const std::string cent(100, 'a');

TEST_F(StateUpdate, EveryKindOfItemKeepsItsLimits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Cas> cas = {
        // Texts.
        {"text ignored", 0, 8, 0, 0, "X", 0, 0, nullptr},
        {"text loaded only by hand", 0, 10, 0, 0, "abc", 1, 0, nullptr},
        {"text 10 by the user", 0, 10, 0, 0, "abc", 0, 0, [](Etat& e) { e.s[10] = "abc"; }},
        {"text cut at 79", 0, 24, 0, 0, cent.c_str(), 1, 0, [](Etat& e) { e.s[24] = cent.substr(0, 79); }},
        {"text 23", 0, 23, 0, 0, "Hello", 0, 0, [](Etat& e) { e.s[23] = "Hello", e.b[529] = 1; }},
        {"text 23 loaded", 0, 23, 0, 0, "Hello", 1, 0, nullptr},
        {"text default loaded", 0, 60, 0, 0, "free", 1, 0, [](Etat& e) { e.s[60] = "free"; }},
        {"text extension block", 0, 150, 0, 0, "ext", 0, 0, [](Etat& e) { e.s[150] = "ext"; }},
        // The active plane's text renames nothing; the chosen line of list 0 (plane 1 here,
        // the active plane) takes the name, and so does the active plane's text.
        {"plane view renamed", 0, 28, 0, 0, "Plan A", 0, 0, nullptr},
        {"view renamed", 0, 29, 0, 0, "V", 0, 0, [](Etat& e) { e.s[28] = "<1> V", e.s[29] = "V"; }},
        {"layer family renamed", 0, 54, 0, 0, "F", 0, 0,
         [](Etat& e) {
             e.s[54] = "F";
             e.couches[offsetof(CARACS_COUCHE, nom)] = 'F';
         }},
        // With no materials read the rename finds no composite and changes nothing.
        {"composite renamed", 0, 107, 0, 0, "C", 0, 0, nullptr},
        {"material renamed loaded", 0, 57, 0, 0, "M", 1, 0, nullptr},
        // List 7 is rebuilt at once: the (empty) catalogue is restricted and the flag cleared.
        {"catalogue pattern", 0, 37, 0, 0, "*.ZOR", 0, 0,
         [](Etat& e) {
             e.b[142] = 0, e.s[37] = "*.ZOR";
             e.s[68] = "Select 0 (0.00 Ko) / Total 0 (0.00 Ko)";
         }},
        // Flags.
        {"flag ignored", 1, 19, 0, 0, nullptr, 0, 0, nullptr},
        {"flag 107 ignored", 1, 108, 1, 0, nullptr, 0, 0, nullptr},
        {"flag coupled", 1, 11, 0, 0, nullptr, 1, 0, [](Etat& e) { e.b[11] = 0; }},
        {"flag 268 answers 73", 1, 268, 1, 0, nullptr, 0, 0, [](Etat& e) { e.b[268] = 1; }, 73},
        {"flag 268 loaded", 1, 268, 1, 0, nullptr, 1, 0, nullptr},
        {"flag 498 loaded", 1, 498, 1, 0, nullptr, 1, 0, nullptr},
        {"flag 498", 1, 498, 1, 0, nullptr, 0, 0, [](Etat& e) { e.b[498] = 1; }},
        {"flag 363 joins 62 and 63", 1, 363, 0, 0, nullptr, 1, 0,
         [](Etat& e) { e.b[62] = e.b[63] = e.b[363] = 0; }},
        // The equivalences' width switch: stored, then forced off while the device draws one
        // width only; the thickness fields are cleared.
        {"flag 300 of the equivalences", 1, 300, 1, 0, nullptr, 0, 0,
         [](Etat& e) { e.b[300] = 0; e.i[221] = e.i[222] = 0; e.r[256] = 0; }},
        {"flag 484 redraws", 1, 484, 0, 0, nullptr, 0, 0, [](Etat& e) { e.b[484] = 0; }},
        {"flag 535 sorts the composites", 1, 535, 0, 0, nullptr, 0, 0,
         [](Etat& e) { e.b[535] = 0; }},
        // Integers.
        {"int ignored", 2, 5, 9, 0, nullptr, 0, 0, nullptr},
        {"int piece count ignored", 2, 170, 9, 0, nullptr, 0, 0, nullptr},
        {"int 1 negative", 2, 1, -1, 0, nullptr, 0, 0, nullptr},
        {"int 1", 2, 1, 3, 0, nullptr, 0, 0, [](Etat& e) { e.i[1] = 3; }},
        {"int 1 loaded", 2, 1, 3, 0, nullptr, 1, 0, nullptr},
        {"int 18 too big", 2, 18, 7, 0, nullptr, 0, 0, nullptr},
        {"int 18 negative", 2, 18, -1, 0, nullptr, 0, 0, nullptr},
        {"int 18", 2, 18, 6, 0, nullptr, 0, 0, [](Etat& e) { e.i[18] = 6; }},
        {"int 29 zero", 2, 29, 0, 0, nullptr, 0, 0, nullptr},
        {"int 95", 2, 95, 3, 0, nullptr, 1, 0, [](Etat& e) { e.i[95] = 3; }},
        {"layer 256", 2, 67, 256, 0, nullptr, 0, 0, nullptr},
        {"layer 255", 2, 67, 255, 0, nullptr, 0, 0,
         [](Etat& e) {
             e.i[67] = 255;
             e.s[30] = "<255> ";
         }},
        {"material 8160", 2, 74, 8160, 0, nullptr, 0, 0, nullptr},
        {"material 0", 2, 74, 0, 0, nullptr, 0, 0, nullptr},
        {"material 8159", 2, 74, 8159, 0, nullptr, 0, 0,
         [](Etat& e) {
             // No material 8159 exists: the active text is empty.
             e.i[74] = 8159;
             e.s[31] = "";
         }},
        {"altitude cut without a window", 2, 102, 2, 0, nullptr, 0, 0, nullptr},
        {"altitude cut of window 3", 2, 102, 2, 0, nullptr, 0, 3, [](Etat& e) { e.i[102] = 2, e.ba_[3] = 1; }},
        // Database 2 is not open: the windows keep showing the piece.
        {"other database", 2, 128, 3, 0, nullptr, 0, 0, nullptr, 17},
        {"other database loaded", 2, 128, 3, 0, nullptr, 1, 0, nullptr},
        {"int 131 too big", 2, 131, 256, 0, nullptr, 0, 0, nullptr},
        {"int 131 zero", 2, 131, 0, 0, nullptr, 0, 0, nullptr},
        {"int 131", 2, 131, 255, 0, nullptr, 0, 0, [](Etat& e) { e.i[131] = 255; }},
        {"materials file loaded", 2, 150, 3, 0, nullptr, 0, 0,
         [](Etat& e) { e.journal.push_back("select_un_fic 0 MAT"); }},
        {"layers file saved", 2, 152, 2, 0, nullptr, 0, 0,
         [](Etat& e) { e.journal.push_back("select_un_fic 1 LAY"); }},
        {"palette file, neutral choice", 2, 153, 1, 0, nullptr, 0, 0, nullptr},
        {"other length unit", 2, 182, 10, 0, nullptr, 0, 0, nullptr},
        {"other dimension unit", 2, 183, 10, 0, nullptr, 0, 0, nullptr},
        {"length unit without a factor", 2, 182, 400, 0, nullptr, 0, 0, nullptr},
        {"length unit overflowing", 2, 182, -400, 0, nullptr, 0, 0, nullptr},
        {"dimension unit without a factor", 2, 183, 11, 0, nullptr, 1, 0, nullptr},
        {"int 315 sets 98", 2, 315, 2, 0, nullptr, 0, 0, [](Etat& e) { e.i[315] = 2, e.i[98] = 5; }},
        {"int default", 2, 200, 9, 0, nullptr, 0, 0, [](Etat& e) { e.i[200] = 9; }},
        {"int extension block", 2, 425, 9, 0, nullptr, 0, 0, [](Etat& e) { e.i[425] = 9; }},
        // Reals.
        {"real ignored", 3, 318, 0, 5, nullptr, 0, 0, nullptr},
        {"real 1 at tolC", 3, 1, 0, 1e-4, nullptr, 0, 0, nullptr},
        {"real 1", 3, 1, 0, 1e-3, nullptr, 0, 0, [](Etat& e) { e.r[1] = 1e-3; }},
        {"real 24 below tolmC", 3, 24, 0, 1e-9, nullptr, 0, 0, nullptr},
        {"real 24", 3, 24, 0, 1e-6, nullptr, 0, 0, [](Etat& e) { e.r[24] = 1e-6; }},
        {"slant 70", 3, 20, 0, 70, nullptr, 0, 0, [](Etat& e) { e.r[20] = 70; }},
        {"slant 70.5", 3, 20, 0, 70.5, nullptr, 0, 0, nullptr},
        {"slant -71", 3, 35, 0, -71, nullptr, 0, 0, nullptr},
        // The conicity coefficient is the surface panels' item: their hook takes any value.
        {"coefficient 1.5", 3, 22, 0, 1.5, nullptr, 0, 0, [](Etat& e) { e.r[22] = 1.5; }},
        {"coefficient -0.1", 3, 22, 0, -0.1, nullptr, 0, 0, [](Etat& e) { e.r[22] = -0.1; }},
        {"coefficient 0", 3, 22, 0, 0, nullptr, 0, 0, [](Etat& e) { e.r[22] = 0; }},
        {"altitude", 3, 2, 0, 7, nullptr, 0, 0, [](Etat& e) { e.r[2] = e.r[58] = 7; }},
        {"altitude loaded", 3, 2, 0, 7, nullptr, 1, 0, nullptr},
        {"tolerance 1e-8", 3, 4, 0, 1e-8, nullptr, 0, 0, nullptr},
        {"tolerance 0.5", 3, 4, 0, 0.5, nullptr, 0, 0, nullptr},
        {"tolerance", 3, 4, 0, 0.01, nullptr, 0, 0,
         [](Etat& e) { e.r[4] = 0.01, e.tol[0] = 0.01, e.tolc = 0.01; }},
        {"tolerance loaded", 3, 4, 0, 0.01, nullptr, 1, 0,
         [](Etat& e) {
             e.r[4] = 0.01, e.tolc = 0.01;
             e.tol.assign(NB_BDD, 0.01);
         }},
        {"zoom xmin at xmax", 3, 5, 0, 80, nullptr, 0, 0, nullptr},
        {"zoom xmin", 3, 5, 0, 79, nullptr, 0, 0, [](Etat& e) { e.r[5] = 79; }},
        {"zoom ymax at ymin", 3, 8, 0, -80, nullptr, 0, 0, nullptr},
        {"zoom ymax", 3, 8, 0, -79, nullptr, 1, 0, [](Etat& e) { e.r[8] = -79; }},
        {"text height moves 15", 3, 11, 0, 6, nullptr, 0, 0, [](Etat& e) { e.r[11] = 6, e.r[15] = 0.4 * 6; }},
        {"real 47 and 60", 3, 47, 0, 30, nullptr, 0, 0, [](Etat& e) { e.r[47] = e.r[60] = 30; }},
        {"real 48 and 139", 3, 48, 0, 3, nullptr, 0, 0, [](Etat& e) { e.r[48] = e.r[139] = 3; }},
        {"percentage 100", 3, 65, 0, 100, nullptr, 0, 0, nullptr},
        {"percentage 0", 3, 65, 0, 0, nullptr, 0, 0, nullptr},
        {"percentage", 3, 65, 0, 99.9, nullptr, 0, 0, [](Etat& e) { e.r[65] = 99.9; }},
        {"real 68 negative", 3, 68, 0, -1, nullptr, 0, 0, nullptr},
        {"reals 85 to 87", 3, 85, 0, 3, nullptr, 0, 0, [](Etat& e) { e.r[85] = e.r[86] = e.r[87] = 3; }},
        {"real 86 at -tolC", 3, 86, 0, -1e-4, nullptr, 0, 0, nullptr},
        {"real 86 above -tolC", 3, 86, 0, -5e-5, nullptr, 0, 0, [](Etat& e) { e.r[86] = -5e-5; }},
        {"material value", 3, 110, 0, 30, nullptr, 0, 0,
         [](Etat& e) { e.r[110] = 30; }},
        {"material value loaded", 3, 110, 0, 30, nullptr, 1, 0, nullptr},
        {"window altitude without a window", 3, 123, 0, 12, nullptr, 0, 0, nullptr},
        {"window altitude", 3, 123, 0, 12, nullptr, 0, 2, [](Etat& e) { e.r[123] = 12, e.al_[2] = 12; }},
        {"negative 134 is 0", 3, 134, 0, -1, nullptr, 0, 0, [](Etat& e) { e.r[134] = 0; }},
        {"angle 90", 3, 147, 0, -90, nullptr, 0, 0, [](Etat& e) { e.r[147] = -90; }},
        {"angle 91", 3, 147, 0, 91, nullptr, 0, 0, nullptr},
        {"patch tolerance 0.5", 3, 293, 0, 0.5, nullptr, 0, 0, nullptr},
        {"patch tolerance", 3, 293, 0, 0.01, nullptr, 0, 0, [](Etat& e) { e.r[293] = 0.01, e.eps = 0.01; }},
        {"real 294 below the patch tolerance", 3, 294, 0, 0.0005, nullptr, 0, 0, nullptr},
        {"real 313 at 0.5", 3, 313, 0, 0.5, nullptr, 0, 0, nullptr},
        {"real 320 loaded is 0", 3, 320, 0, 4, nullptr, 1, 0, nullptr},
        {"real 320", 3, 320, 0, 4, nullptr, 0, 0, [](Etat& e) { e.r[320] = 4; }},
        {"real 200, the z of the manipulation vector", 3, 200, 0, 7.5, nullptr, 0, 0,
         [](Etat& e) { e.r[200] = e.r[138] = 7.5; }},
        {"real not a number", 3, 200, 0, nan, nullptr, 0, 0, nullptr},
        {"real infinite", 3, 200, 0, inf, nullptr, 1, 0, nullptr},
        // Items outside the blocks.
        {"int past the blocks", 2, NB_MAJ_ISTATE, 1, 0, nullptr, 0, 0, nullptr},
        {"int before the blocks", 2, -1, 1, 0, nullptr, 0, 0, nullptr},
        {"flag past the block", 1, NB_MAJ_BSTATE, 1, 0, nullptr, 0, 0, nullptr},
        {"text past the blocks", 0, NB_MAJ_SSTATE, 0, 0, "x", 0, 0, nullptr},
        {"real past the blocks", 3, NB_MAJ_RSTATE, 0, 1, nullptr, 0, 0, nullptr},
        // Kinds that only the families' handlers serve.
        {"graphic zone", 5, 3, 12597253, 0, nullptr, 0, 0, nullptr},
        {"panel closed", 4, 2, 0, 0, nullptr, 0, 0, nullptr},
    };
    // Every case starts from the same state.
    const Etat depart = etat();
    for (const Cas& c : cas) {
        remet(depart);
        const int r = maj(c.genre, c.item, c.valeur, c.reel, c.texte, c.silencieux, c.fenetre);
        verifie(this, depart, etat(), c, r);
        EXPECT_EQ(messages_, "") << c.nom;
    }
}

// A value equal to the stored one changes nothing and reaches no handler: a button whose flag
// already has the value starts nothing.
TEST_F(StateUpdate, AnUnchangedValueStopsAtOnce)
{
    strcpy(sstate[60], "same");
    bstate[BS_COUCHES_FAMILLE_VISIBLES] = 1;
    const Cas cas[] = {
        {"same text", 0, 60, 0, 0, "same", 0, 0, nullptr},
        {"same button flag", 1, 209, 1, 0, nullptr, 0, 0, nullptr},
        {"same int", 2, 182, istate[IS_UNITE_DEMANDEE], 0, nullptr, 0, 0, nullptr},
        {"real within tolmC", 3, 60, 0, rstate[RS_LARGEUR_BLOC_ARRIVEE] + 5e-9, nullptr, 0, 0, nullptr},
        {"same configuration flag", 1, 369, bstate[BS_MENU_FIXE_BIT0], 0, nullptr, 0, 0, nullptr},
    };
    for (const Cas& c : cas) {
        const Etat avant = etat();
        verifie(this, avant, etat(), c, maj(c.genre, c.item, c.valeur, c.reel, c.texte, c.silencieux));
    }
    // The other value presses the button: it acts, and its flag is not stored.
    const Etat avant = etat();
    const Etat attendu = par_service(avant, [] { inverse_vis_rec_couche(1, 0); });
    EXPECT_FALSE(attendu == avant);
    EXPECT_EQ(maj(1, 209, 0, 0, nullptr, 0), 0);
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
    // A real change of more than tolmC is taken.
    EXPECT_EQ(maj(3, 60, 0, rstate[RS_LARGEUR_BLOC_ARRIVEE] + 2e-8, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(rstate[RS_LARGEUR_BLOC_ARRIVEE], 20 + 2e-8);
}

// The configuration handler sees the change first and its limits hold.
TEST_F(StateUpdate, TheConfigurationHandlerComesFirst)
{
    const Etat avant = etat();
    EXPECT_EQ(maj(2, 345, 0, 0, nullptr, 0), 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
    EXPECT_EQ(maj(2, 345, 3, 0, nullptr, 0), 0);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 3);
    // Loaded configuration items are claimed and left as they are.
    EXPECT_EQ(maj(2, 345, 5, 0, nullptr, 1), 0);
    EXPECT_EQ(istate[IS_NB_FENETRES_DEMARRAGE], 3);
}

TEST_F(StateUpdate, EveryButtonStartsItsAction)
{
    const struct {
        int item;
        const char* action;
    } cas[] = {
        {209, "inverse_vis_rec_couche 1 0"}, {210, "inverse_vis_rec_couche 1 1"},
        {212, "inverse_vis_rec_couche 2 0"}, {213, "inverse_vis_rec_couche 2 1"},
        {211, "inverse_vis_rec_couche 1 2"}, {214, "inverse_vis_rec_couche 1 3"},
        {215, "ajoute_supprime_couche 1 0"}, {216, "ajoute_supprime_couche 1 1"},
        {217, "ajoute_supprime_couche 2 0"}, {218, "ajoute_supprime_couche 2 1"},
        // Without lists nothing is chosen: plane 1 is never deleted and no plane flag changes.
        {219, ""}, {273, ""}, {220, ""}, {223, ""},
        {253, "select_un_fic 1 MAT"},       {255, "select_un_fic 2 MAT"},
        {259, "select_un_fic 1 LAY"},       {261, "select_un_fic 2 LAY"},
        {262, "select_un_fic 1 COL"},       {264, "select_un_fic 2 COL"},
        {265, "select_un_fic 1 INI"},       {267, "select_un_fic 2 INI"},
        {487, "select_un_fic 1 EQU"},       {489, "select_un_fic 2 EQU"},
        {517, "edite_texte_bloc"},           {553, "import_texte_bloc"},
        // The icon of an empty catalogue: no icon, the summary recomputed. The font chooser has
        // no main window to show its dialog on here, so nothing is chosen.
        {106, ""},  {271, ""}, {459, ""},
    };
    for (const auto& c : cas) {
        for (int silencieux : {1, 0}) {
            const Etat avant = etat();
            // The layer actions are seen by what they do: the same as the service called alone.
            int ind = 0, sorte = 0;
            Etat attendu = avant;
            const bool couches = !strncmp(c.action, "inverse_vis_rec_couche", 22) ||
                                 !strncmp(c.action, "ajoute_supprime_couche", 22);
            if (couches && !silencieux) {
                ASSERT_EQ(sscanf(c.action + 22, "%d %d", &ind, &sorte), 2);
                attendu = par_service(avant, [&] {
                    c.action[0] == 'i' ? inverse_vis_rec_couche(ind, sorte) : ajoute_supprime_couche(ind, sorte);
                });
            }
            EXPECT_EQ(maj(1, c.item, bstate[c.item] ? 0 : 1, 0, nullptr, silencieux), 0) << c.item;
            if (!silencieux && c.action[0] && !couches) attendu.journal.push_back(c.action);
            if (!silencieux && c.item == 106) attendu.s[68] = "Select 0 (0.00 Ko) / Total 0 (0.00 Ko)";
            EXPECT_TRUE(attendu == etat()) << c.item << " silent " << silencieux << "\n"
                                           << differences(attendu, etat());
        }
    }
    // The materials buttons do what the materials services do when called directly, on the
    // shipped materials file; loaded, nothing.
    const struct {
        int item;
        std::function<void()> direct;
    } materiaux[] = {
        {243, [] { inverse_vis_rec_materiau(0); }},   {244, [] { inverse_vis_rec_materiau(1); }},
        {245, [] { inverse_vis_rec_materiau(2); }},   {248, [] { inverse_vis_rec_materiau(3); }},
        {246, [] { valide_materiau(); }},             {249, [] { ajoute_supprime_materiau(3, 0); }},
        {250, [] { ajoute_supprime_materiau(3, 1); }}, {251, [] { ajoute_supprime_materiau(4, 0); }},
        {252, [] { ajoute_supprime_materiau(4, 1); }}, {530, [] { ajoute_supprime_materiau(22, 0); }},
        {531, [] { ajoute_supprime_materiau(22, 1); }}, {532, [] { ajoute_supprime_materiau(23, 2); }},
        {533, [] { ajoute_supprime_materiau(23, 0); }}, {534, [] { ajoute_supprime_materiau(23, 1); }},
    };
    const std::string shipped = zvtest::data_file("").string();
    auto tables = [&] {
        ecrit_materiau_nom(dir_.c_str(), "DUMP.MAT");
        std::ifstream f(dir_ / "DUMP.MAT");
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    auto charge = [&] {
        desalloue_materiau();
        alloue_materiau_nom(shipped.c_str(), "DEFAULT.MAT");
    };
    for (const auto& c : materiaux) {
        for (int silencieux : {1, 0}) {
            charge();
            // The panel's lists were last built for window 1.
            istate[IS_MATERIAU_CHOISI] = 2, istate[IS_MATERIAU_PANEL] = 20000, istate[IS_FENETRE_ACTIVE] = 1;
            fenetre_materiau = 1;
            const Etat avant = etat();
            const std::string t0 = tables();
            EXPECT_EQ(maj(1, c.item, bstate[c.item] ? 0 : 1, 0, nullptr, silencieux), 0) << c.item;
            const Etat par_item = etat();
            const std::string t1 = tables();
            remet(avant);
            charge();
            if (!silencieux) c.direct();
            EXPECT_TRUE(par_item == etat()) << c.item << " silent " << silencieux << "\n" << differences(par_item, etat());
            EXPECT_EQ(t1, tables()) << c.item;
            if (silencieux) {
                EXPECT_EQ(t1, t0) << c.item;
            }
        }
    }
    EXPECT_NE(nbf_materiau, 0);
    desalloue_materiau();
    // The font choosers that choose nothing leave everything as it was but their call of the
    // chooser (for reading, fonts "ASC"); the flag is not stored.
    for (int item : {91, 92, 460, 461, 527}) {
        Etat attendu = etat();
        EXPECT_EQ(maj(1, item, bstate[item] ? 0 : 1, 0, nullptr, 0), 0) << item;
        if (item != 527) attendu.journal.push_back("select_un_fic 0 ASC");
        EXPECT_TRUE(attendu == etat()) << item << "\n" << differences(attendu, etat());
    }
    // The state display button inverts the seventeen element-kind filters.
    {
        const int filtres[] = {8, 9, 306, 10, 549, 307, 34, 38, 41, 59, 65, 122, 144, 191, 192, 332, 333};
        Etat attendu = etat();
        for (int f : filtres) attendu.b[f] = attendu.b[f] ? 0 : 1;
        EXPECT_EQ(maj(1, 195, bstate[BS_BOUTON_INVERSE_FILTRES] ? 0 : 1, 0, nullptr, 0), 0);
        EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
    }
    // Emptying the section texts and values.
    strcpy(sstate[24], "a");
    strcpy(sstate[26], "c");
    rstate[RS_COTE_TL1] = 4;
    rstate[RS_COTE_TL2] = 5;
    const Etat avant = etat();
    EXPECT_EQ(maj(1, 562, bstate[BS_BOUTON_VIDE_COUPE] ? 0 : 1, 0, nullptr, 0), 0);
    Etat attendu = avant;
    attendu.s[24] = attendu.s[26] = "";
    attendu.r[73] = attendu.r[74] = 0;
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
}

// The altitude choice answers 0: the handler gives back the running command's code. Ten guarded
// commands are already running, so the choice only shows its error 105 and asks nothing.
TEST_F(StateUpdate, TheAltitudeButtonGivesBackTheRunningCommand)
{
    set_nofo_courant(1234);
    nombinter = 10;
    batest::notes().vide();
    batest::notes().actif = true;
    EXPECT_EQ(maj(1, 565, 1, 0, nullptr, 0, 2), 1234);
    const std::vector<batest::Appel> erreurs = batest::notes().de("erreur");
    batest::notes().vide();
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0].a, 105);
    EXPECT_EQ(bstate[BS_BOUTON_ALTITUDE], 0);
    nombinter = 0;
    set_nofo_courant(0);
}

TEST_F(StateUpdate, ChoiceFlagsActAsOne)
{
    // Radio buttons 224 to 226 kept in istate[IS_CHOIX_224_226].
    bstate[BS_RADIO_80_1] = 1, bstate[BS_RADIO_80_2] = 0, bstate[BS_RADIO_80_3] = 1;
    istate[IS_CHOIX_224_226] = 1;
    EXPECT_EQ(maj(1, 225, 1, 0, nullptr, 0), 0);
    EXPECT_EQ(bstate[BS_RADIO_80_1], 0);
    EXPECT_EQ(bstate[BS_RADIO_80_2], 1);
    EXPECT_EQ(bstate[BS_RADIO_80_3], 0);
    EXPECT_EQ(istate[IS_CHOIX_224_226], 2);
    // Pressing the set one again changes nothing, even when the panel sends the other value.
    const Etat avant = etat();
    EXPECT_EQ(traite_booleen_like_entier(225, 224, 3, 80), 1);
    EXPECT_EQ(maj(1, 225, 0, 0, nullptr, 0), 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
    EXPECT_EQ(maj(1, 226, 1, 0, nullptr, 1), 0);
    EXPECT_EQ(istate[IS_CHOIX_224_226], 3);
    EXPECT_EQ(bstate[BS_RADIO_80_2], 0);

    // Bits of the attribute mask.
    for (int b = 233; b <= 242; ++b) bstate[b] = 0;
    istate[IS_MASQUE_ATTRIBUTS] = 0;
    maj(1, 233, 1, 0, nullptr, 0);
    maj(1, 235, 1, 0, nullptr, 0);
    EXPECT_EQ(istate[IS_MASQUE_ATTRIBUTS], 5);
    maj(1, 233, 0, 0, nullptr, 0);
    EXPECT_EQ(istate[IS_MASQUE_ATTRIBUTS], 4);
    EXPECT_EQ(bstate[BS_MASQUE_ATTRIBUTS_BIT0], 0);
    EXPECT_EQ(bstate[BS_MASQUE_ATTRIBUTS_BIT2], 1);
    maj(1, 242, 1, 0, nullptr, 1);
    EXPECT_EQ(istate[IS_MASQUE_ATTRIBUTS], 4 | 512);

    // One-shot scale choices.
    const struct {
        int choix;
        double facteur;
    } echelles[] = {{1, 10}, {2, 5}, {3, 3}, {4, 2}, {5, 1}, {6, 0.5}, {7, 1.0 / 3}, {8, 0.2}, {9, 0.1}, {0, 1}, {12, 1}};
    for (const auto& e : echelles) {
        int item = e.choix;
        EXPECT_DOUBLE_EQ(traite_coefficient_multiplicateur_entier(e.choix, &item), e.facteur) << e.choix;
        EXPECT_EQ(item, 5);
    }
}

TEST_F(StateUpdate, UnitsAndFactorsReachTheCurrentPiece)
{
    // Length unit 9 is the inch; its dimension unit follows.
    EXPECT_EQ(maj(2, 182, 9, 0, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_UNITE], 0.03937007874015748);
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_DIMENSION], 0.03937007874015748);
    EXPECT_EQ(istate[IS_UNITE_PIECE], 9);
    EXPECT_DOUBLE_EQ(coef_bdd_uni_gen[0], 1 / 25.4);
    EXPECT_DOUBLE_EQ(coef_bdd_dim_gen[0], 1 / 25.4);
    EXPECT_EQ(coef_bdd_uni_gen[1], 1.0);
    EXPECT_EQ(coef_bdd_dim_gen[49], 1.0);
    // The paper format follows the unit; no format list was read: the free format is chosen.
    EXPECT_TRUE(lignes(journal_).empty());
    EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], 1);
    EXPECT_EQ(messages_, "");
    // A unit factor gives its unit choice.
    EXPECT_EQ(maj(3, 9, 0, 0.001, nullptr, 0), 0);
    EXPECT_EQ(istate[IS_UNITE_DEMANDEE], 5);
    EXPECT_EQ(istate[IS_UNITE_PIECE], 5);
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_DIMENSION], 0.001);
    EXPECT_DOUBLE_EQ(coef_bdd_dim_gen[0], 0.001);
    EXPECT_EQ(coef_bdd_dim_gen[1], 1.0);
    // The dimension unit alone.
    EXPECT_EQ(maj(2, 183, 1, 0, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_DIMENSION], 1000);
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_UNITE], 0.001);
    EXPECT_DOUBLE_EQ(coef_bdd_dim_gen[0], 1000);
    EXPECT_EQ(maj(3, 10, 0, 0.01, nullptr, 0), 0);
    EXPECT_EQ(istate[IS_UNITE_PIECE], 4);

    // Loaded: every piece takes the factor, nothing is shown; the length unit alone is stored.
    const Etat avant = etat();
    EXPECT_EQ(maj(3, 9, 0, 1.0, nullptr, 1), 0);
    Etat attendu = avant;
    attendu.r[9] = attendu.r[10] = 1.0;
    attendu.uni.assign(NB_BDD, 1.0);
    attendu.dim.assign(NB_BDD, 1.0);
    attendu.i[182] = attendu.i[183] = 2;
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
    EXPECT_EQ(maj(2, 183, 3, 0, nullptr, 1), 0);
    for (int p = 0; p < NB_BDD; ++p) EXPECT_DOUBLE_EQ(coef_bdd_dim_gen[p], 0.1) << p;
    const Etat charge = etat();
    EXPECT_EQ(maj(2, 182, 4, 0, nullptr, 1), 0);
    attendu = charge;
    attendu.i[182] = 4;
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());

    // With elements other than the views the user is warned and the change is kept.
    e_type(1, aj_bdd_elt());
    EXPECT_EQ(maj(2, 182, 2, 0, nullptr, 0), 0);
    EXPECT_EQ(messages_, "Length unit changed\n");
    EXPECT_DOUBLE_EQ(rstate[RS_COEF_UNITE], 1.0);
    EXPECT_EQ(maj(3, 10, 0, 1e-6, nullptr, 0), 0);
    EXPECT_EQ(messages_, "Dimension unit changed\n");
    EXPECT_EQ(istate[IS_UNITE_PIECE], 8);
    EXPECT_EQ(maj(3, 10, 0, 1e-5, nullptr, 1), 0);
    EXPECT_EQ(messages_, "");
}

TEST_F(StateUpdate, UnitChoiceOfAFactor)
{
    const struct {
        double facteur;
        int choix;
    } cas[] = {{1000, 1},     {1000 + 5e-9, 1}, {1 / 25.4, 9}, {1, 2},  {0.1, 3},  {0.01, 4}, {1e-3, 5},
               {1e-4, 6},     {1e-5, 7},        {1e-6, 8},     {1e-7, 10}, {0.5, 10}, {100, 10}, {1 + 2e-8, 10}};
    for (const auto& c : cas) EXPECT_EQ(maj_balance_unite(c.facteur), c.choix) << c.facteur;
}

// The unit system is a configuration item: the configuration handler stores it and the units
// stay as they are.
TEST_F(StateUpdate, TheUnitSystemIsAConfigurationItem)
{
    istate[IS_UNITES_NOMBRES] = 1;
    Etat attendu = etat();
    EXPECT_EQ(maj(2, 132, 2, 0, nullptr, 0), 0);
    attendu.i[132] = 2;
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
}

TEST_F(StateUpdate, TheKindOfWorkAndTheCreationCommands)
{
    const int travail[] = {1, 2, 6, 7, 3};
    for (int v = 1; v <= 5; ++v) {
        istate[IS_CHOIX_TRAVAIL] = 0;
        EXPECT_EQ(maj(2, 140, v, 0, nullptr, v % 2), 0);
        EXPECT_EQ(istate[IS_GENRE_TRAVAIL], travail[v - 1]) << v;
    }
    istate[IS_GENRE_TRAVAIL] = 2;
    maj(2, 140, 9, 0, nullptr, 0);
    EXPECT_EQ(istate[IS_CHOIX_TRAVAIL], 9);
    EXPECT_EQ(istate[IS_GENRE_TRAVAIL], 2);

    // Integer 26 starts the creation command of istate[IS_COMMANDE_CREATION] and comes back to 1.
    const struct {
        int commande;
        const char* appel;
    } cas[] = {{1, nullptr}, {2, nullptr}, {3, "cree_courbe"}};
    for (const auto& c : cas) {
        fs::remove(journal_);
        istate[IS_COMMANDE_CREATION] = c.commande;
        EXPECT_EQ(maj(2, 26, 4, 0, nullptr, 0), 0);
        EXPECT_EQ(istate[IS_ENTREE_SPLINE], 1);
        // The point and segment commands are written and note nothing; the curve command is noted.
        EXPECT_EQ(lignes(journal_), c.appel ? std::vector<std::string>{c.appel} : std::vector<std::string>{});
    }
    const Etat avant = etat();
    maj(2, 26, 1, 0, nullptr, 0);
    maj(2, 26, 4, 0, nullptr, 1);
    maj(2, 26, 0, 0, nullptr, 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
}

// Making a window active brings it to the front of the window order.
TEST_F(StateUpdate, TheActiveWindowComesFirst)
{
    istate[IS_NB_FENETRES] = 3;
    ordfen[1] = 2, ordfen[2] = 4, ordfen[3] = 1, ordfen[4] = 9;
    istate[IS_FENETRE_ACTIVE] = 2;
    EXPECT_EQ(maj(2, 159, 4, 0, nullptr, 0, 4), 0);
    EXPECT_EQ(std::vector<int>(ordfen + 1, ordfen + 5), (std::vector<int>{4, 2, 1, 9}));
    EXPECT_EQ(istate[IS_FENETRE_ACTIVE], 4);
    // The layer mosaic (not open here: nothing to refresh), then the window's own state taken
    // into the blocks with its layers.
    EXPECT_TRUE(lignes(journal_).empty());
    // A window that is not in the order, or a loaded value, moves nothing.
    fs::remove(journal_);
    const Etat avant = etat();
    EXPECT_EQ(maj(2, 159, 9, 0, nullptr, 0, 9), 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
    fs::remove(journal_);
    const Etat avant2 = etat();
    EXPECT_EQ(maj(2, 159, 1, 0, nullptr, 1, 1), 0);
    EXPECT_TRUE(avant2 == etat()) << differences(avant2, etat());
}

// Flag 16 selects a set of text attributes; while flag 90 is set the user's changes of the
// current attributes go to the selected set.
TEST_F(StateUpdate, TextAttributeSets)
{
    istate[IS_COPIE_21_JEU1] = 11, istate[IS_COPIE_21_JEU2] = 12, istate[IS_COPIE_267_JEU1] = 13, istate[IS_COPIE_267_JEU2] = 14;
    rstate[RS_COPIE_38_JEU1] = 1.5, rstate[RS_COPIE_38_JEU2] = 2.5, rstate[RS_COPIE_39_JEU1] = 0.7, rstate[RS_COPIE_39_JEU2] = 0.9;
    rstate[RS_COPIE_194_JEU1] = 10, rstate[RS_COPIE_194_JEU2] = 20, rstate[RS_COPIE_195_JEU1] = 5, rstate[RS_COPIE_195_JEU2] = -5;
    bstate[BS_TEXTE_REMPLI_JEU1] = 1, bstate[BS_TEXTE_REMPLI_JEU2] = 0;
    strcpy(sstate[19], "ONE.ASC");
    strcpy(sstate[20], "TWO.ASC");
    bstate[BS_ATTRIBUTS_JEU1] = 1;
    EXPECT_EQ(maj(1, 16, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(istate[IS_ATTACHE_TEXTE_LIGNE], 12);
    EXPECT_EQ(istate[IS_CADRE_TEXTE], 14);
    EXPECT_EQ(rstate[RS_HAUTEUR_CAR_TEXTE], 2.5);
    EXPECT_EQ(rstate[RS_RAPPORT_CAR_TEXTE], 0.9);
    EXPECT_EQ(rstate[RS_TEXTE_REEL_194], 20);
    EXPECT_EQ(rstate[RS_INCLINAISON_TEXTE], -5);
    EXPECT_EQ(bstate[BS_TEXTE_REMPLI], 0);
    EXPECT_STREQ(sstate[85], "TWO.ASC");
    EXPECT_EQ(lignes(journal_), std::vector<std::string>{"affiche_apercu_font"});
    EXPECT_EQ(maj(1, 16, 1, 0, nullptr, 1), 0);
    EXPECT_EQ(istate[IS_ATTACHE_TEXTE_LIGNE], 11);
    EXPECT_EQ(rstate[RS_INCLINAISON_TEXTE], 5);
    EXPECT_STREQ(sstate[85], "ONE.ASC");

    // Changes of the current attributes: into set 1 (flag 16 set) only while flag 90 is set.
    bstate[BS_COPIE_ATTRIBUTS_TEXTE] = 0;
    maj(2, 21, 3, 0, nullptr, 0);
    EXPECT_EQ(istate[IS_COPIE_21_JEU1], 11);
    bstate[BS_COPIE_ATTRIBUTS_TEXTE] = 1;
    const struct {
        int genre, item;
        double valeur;
        int jeu;
    } cas[] = {{2, 21, 4, 57}, {2, 267, 6, 70}, {3, 38, 3.5, 24}, {3, 39, 0.6, 25}, {3, 194, 12, 26}, {3, 195, 30, 34}};
    for (const auto& c : cas) {
        if (c.genre == 2) {
            maj(2, c.item, int(c.valeur), 0, nullptr, 0);
            EXPECT_EQ(istate[c.item], int(c.valeur));
            EXPECT_EQ(istate[c.jeu], int(c.valeur)) << c.item;
        } else {
            maj(3, c.item, 0, c.valeur, nullptr, 0);
            EXPECT_EQ(rstate[c.item], c.valeur);
            EXPECT_EQ(rstate[c.jeu], c.valeur) << c.item;
        }
    }
    // Loaded values stay in the current attributes.
    maj(2, 21, 9, 0, nullptr, 1);
    EXPECT_EQ(istate[IS_ATTACHE_TEXTE_LIGNE], 9);
    EXPECT_EQ(istate[IS_COPIE_21_JEU1], 4);
    EXPECT_EQ(istate[IS_COPIE_21_JEU2], 12);
}

// Fonts are found in the font directory; the extension "ASC" is added when missing.
TEST_F(StateUpdate, FontsMustBeFound)
{
    fs::create_directories(dir_ / "font");
    std::ofstream(dir_ / "font" / "ROMAN.ASC") << "font\n";
    strcpy(sstate[33], (dir_ / "font").c_str());
    EXPECT_EQ(maj(0, 40, 0, 0, "  ROMAN  ", 0), 0);
    EXPECT_STREQ(sstate[40], "ROMAN.ASC");
    EXPECT_EQ(messages_, "");
    // A missing font is reported and nothing changes; loaded, it is refused without a word.
    for (int silencieux : {0, 1}) {
        const Etat avant = etat();
        EXPECT_EQ(maj(0, 14, 0, 0, "GOTHIC", silencieux), 0);
        EXPECT_TRUE(avant == etat()) << differences(avant, etat());
        EXPECT_EQ(messages_, silencieux ? "" : "Font not found\n");
    }
    // A missing font directory refuses every font.
    strcpy(sstate[33], (dir_ / "nofont").c_str());
    const Etat avant = etat();
    EXPECT_EQ(maj(0, 86, 0, 0, "ROMAN.ASC", 0), 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
    EXPECT_EQ(messages_, "Font not found\n");
    // Font 85 also goes to the selected set while flag 90 is set.
    strcpy(sstate[33], (dir_ / "font").c_str());
    bstate[BS_COPIE_ATTRIBUTS_TEXTE] = 1, bstate[BS_ATTRIBUTS_JEU1] = 0;
    strcpy(sstate[19], "ONE.ASC");
    fs::remove(journal_);
    EXPECT_EQ(maj(0, 85, 0, 0, "ROMAN", 0), 0);
    EXPECT_STREQ(sstate[85], "ROMAN.ASC");
    EXPECT_STREQ(sstate[20], "ROMAN.ASC");
    EXPECT_STREQ(sstate[19], "ONE.ASC");
    EXPECT_EQ(lignes(journal_), std::vector<std::string>{"affiche_apercu_font"});
}

TEST_F(StateUpdate, TextCaseAndCatalogueNames)
{
    strcpy(sstate[23], "MiXed 1");
    EXPECT_EQ(maj(1, 462, 1, 0, nullptr, 0), 0);
    EXPECT_STREQ(sstate[23], "MIXED 1");
    EXPECT_EQ(bstate[BS_TEXTE_23_CHANGE], 1);
    maj(1, 462, 0, 0, nullptr, 1);
    EXPECT_STREQ(sstate[23], "mixed 1");

    // The catalogue table holds the files; a typed name is looked for among them.
    init_tab_fic();
    for (const char* n : {"PUMP.ZOR", "VALVE.ZOR"}) {
        const int k = alloue_tab_fic();
        ASSERT_GE(k, 0);
        string_realloc(&tab[k].nom_fic, n, -1);
    }
    strcpy(sstate[45], "ZOR");
    strcpy(sstate[38], "old");
    EXPECT_EQ(maj(0, 38, 0, 0, "VALVE", 0), 581);
    // Found: selected, and its name shown as the last selected file's.
    EXPECT_STREQ(sstate[38], "VALVE.ZOR");
    EXPECT_EQ(get_flag_g(0), 0);
    EXPECT_EQ(get_flag_g(1), 1);
    istate[IS_CATALOGUE_SELECTION_EXIGEE] = 1;
    EXPECT_EQ(maj(0, 38, 0, 0, "GATE", 0), 0);
    EXPECT_STREQ(sstate[38], "GATE.ZOR ??");
    EXPECT_EQ(get_flag_g(1), 0);
    istate[IS_CATALOGUE_SELECTION_EXIGEE] = 0;
    EXPECT_EQ(maj(0, 38, 0, 0, "GATE.DAT", 0), 581);
    EXPECT_STREQ(sstate[38], "GATE.DAT");
    EXPECT_TRUE(lignes(journal_).empty());
    // Loaded, the name is not looked for.
    const Etat avant = etat();
    EXPECT_EQ(maj(0, 38, 0, 0, "PUMP", 1), 0);
    EXPECT_TRUE(avant == etat()) << differences(avant, etat());
    // A sort column sorts the list again at once (column 2 descending: names descending).
    istate[IS_SENS_TRI_CATALOGUE] = 2;
    bstate[BS_CATALOGUE_CHANGE] = 0;
    EXPECT_EQ(maj(2, 45, 2, 0, nullptr, 0), 0);
    EXPECT_EQ(istate[IS_COLONNE_TRI_CATALOGUE], 2);
    EXPECT_EQ(bstate[BS_CATALOGUE_CHANGE], 0);
    EXPECT_STREQ(tab[0].nom_fic.str, "VALVE.ZOR");
    ASSERT_EQ(lnstate[7], 2);
    EXPECT_EQ(std::string(lsstate[7]).substr(0, 9), "VALVE.ZOR");
    desalloue_liste_catalog();
    desalloue_tab_fic();
}

// Values read from a state file go through the handler silently: limits hold, per-piece tables
// are filled for every piece, and what only the user may change stays.
TEST_F(StateUpdate, ValuesLoadedFromAStateFile)
{
    std::ofstream(dir_ / "LOADED.INI") << "#  Fichier de type config      : Ne pas modifier cette Ligne\n"
                                          "   |RSTATE|4|0.001|\n"
                                          "   |RSTATE|22|5|\n"
                                          "   |RSTATE|9|0.01|\n"
                                          "   |ISTATE|18|9|\n"
                                          "   |ISTATE|18|4|\n"
                                          "   |BSTATE|268|1|\n"
                                          "   |SSTATE|10|typed|\n"
                                          "   |SSTATE|24|kept|\n"
                                          "   |ISTATE|140|2|\n";
    Etat attendu = etat();
    attendu.r[4] = 0.001, attendu.tolc = 0.001;
    attendu.tol.assign(NB_BDD, 0.001);
    attendu.r[9] = attendu.r[10] = 0.01;
    attendu.uni.assign(NB_BDD, 0.01);
    attendu.dim.assign(NB_BDD, 0.01);
    attendu.i[182] = attendu.i[183] = 4;
    attendu.i[18] = 4;
    attendu.s[24] = "kept";
    attendu.i[140] = 2, attendu.i[4] = 2;
    attendu.r[22] = 5;
    attendu.i[195] = 1;  // the paper format follows the unit: the free one, no list read
    testing::internal::CaptureStdout();
    EXPECT_EQ(lecture_state_general(1, dir_.c_str(), "LOADED.INI"), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(attendu == etat()) << differences(attendu, etat());
}

}  // namespace
