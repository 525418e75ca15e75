// OpenGL windows of the modeller: bindings of graphic windows, display types, the lit-view
// commands, drawing in a window that holds a context, and the implementation listings.
#include "ogl_test.h"

#include "agc_bdd.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fic.h"
#include "ogl_bdd.h"
#include "ogl_fen.h"
#include "x11_pal.h"
#include "zvogl.h"

#include <GL/glu.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace ogltest;

namespace {

// The designations a test scripts (result, window), answered in order by the test program's
// own entid; the prompts asked are counted.
std::vector<std::pair<int, int>> designations;
int designations_demandees = 0;

class ModellerWindows : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        erreurs_montrees.clear();
        textes_montres.clear();
        nf_ = istate[IS_NB_FENETRES];
        o1_ = ordfen[1];
        for (int w = 0; w < TK_NB_FEN; w++)
            types_[w] = ogl_get_type_fen(w);
    }
    void TearDown() override
    {
        // Slot 17's type back to 0 through its cycle.
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = TK_FEN_OGL;
        while (ogl_get_type_fen(TK_FEN_OGL) != 0 && tkContexteExiste(TK_FEN_OGL))
            ogl_autorise_fenetre_opengl();
        istate[IS_NB_FENETRES] = nf_;
        ordfen[1] = o1_;
        ogl_desalloue_bdd();
        OglBdd::TearDown();
    }
    std::array<int, TK_NB_FEN> types() const
    {
        std::array<int, TK_NB_FEN> t{};
        for (int w = 0; w < TK_NB_FEN; w++)
            t[w] = ogl_get_type_fen(w);
        return t;
    }
    int nf_ = 0, o1_ = 0;
    std::array<int, TK_NB_FEN> types_{};
};

TEST_F(ModellerWindows, GraphicWindowsStayDrawnByX)
{
    struct Cas {
        const char* nom;
        int fen, ouvre, ferme;
    } cas[] = {
        {"graphic window", 1, 5, -1}, {"last graphic window", 16, 5, -1}, {"toolkit slot", 17, 5, -1},
        {"no window", 0, 5, -1},      {"beyond", 18, 5, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ogl_open_fenetre_opengl(c.fen), c.ouvre);
        EXPECT_EQ(ogl_close_fenetre_opengl(c.fen), c.ferme);
    }
    EXPECT_TRUE(tkContexteExiste(TK_FEN_OGL)) << "slot 17 is left alone";
    EXPECT_EQ(types(), types_);
    EXPECT_EQ(ogl_get_type_fen(-1), -1);
    EXPECT_EQ(ogl_get_type_fen(18), -1);
    // A window of type 0 is neither prepared nor drawn in.
    EXPECT_EQ(ogl_prepare_vue_opengl(3), -3);
    EXPECT_EQ(ogl_trace_elt(3, 12, -1), -3);
    EXPECT_EQ(ogl_flush_trace(), 0);
}

// 30604 on the only window, which holds no context: error 5 of group 13, nothing changed.
TEST_F(ModellerWindows, ChoosingAWindowWithoutContextIsError5)
{
    istate[IS_NB_FENETRES] = 1;
    ordfen[1] = 3;
    EXPECT_EQ(appel_opengl(30604, 0), 0);
    ASSERT_EQ(erreurs_montrees.size(), 1u);
    EXPECT_EQ(erreurs_montrees[0], std::make_pair(5, 13));
    EXPECT_EQ(types(), types_);
    // No window open: nothing at all.
    istate[IS_NB_FENETRES] = 0;
    EXPECT_EQ(appel_opengl(30604, 0), 0);
    EXPECT_EQ(erreurs_montrees.size(), 1u);
}

// Slot 17 holds a context: 30604 cycles its type, and a prepared view draws the element lists.
TEST_F(ModellerWindows, AWindowWithAContextCyclesItsTypeAndDrawsTheLists)
{
    istate[IS_NB_FENETRES] = 1;
    ordfen[1] = TK_FEN_OGL;
    for (int attendu : {1, 2, 0}) {
        EXPECT_EQ(ogl_autorise_fenetre_opengl(), 0);
        EXPECT_EQ(ogl_get_type_fen(TK_FEN_OGL), attendu);
    }
    EXPECT_TRUE(erreurs_montrees.empty());
    ASSERT_EQ(ogl_alloue_bdd(), 0);
    const int b = cube(2);
    ogl_switch_traitebdddra(1);
    ASSERT_EQ(ogl_traitebdddra(b), 0);
    EXPECT_EQ(ogl_active_fenetre_courante(), 0);
    EXPECT_EQ(ogl_get_type_fen(TK_FEN_OGL), 1);
    put_xfen_g(TK_FEN_OGL, 0);
    put_xfen_d(TK_FEN_OGL, VUE_TAILLE);
    put_yfen_b(TK_FEN_OGL, 0);
    put_yfen_h(TK_FEN_OGL, VUE_TAILLE);
    for (int k = 0; k < 12; k++)
        ma[TK_FEN_OGL][k] = k % 4 == 0 && k < 9 ? 1 : 0;
    ASSERT_EQ(ogl_prepare_vue_opengl(TK_FEN_OGL), 0);
    EXPECT_EQ(ogl_trace_elt(TK_FEN_OGL, 5, -1), -1) << "no valid list";
    int r = 9;
    EXPECT_GT(feedback([&] { r = ogl_trace_elt(TK_FEN_OGL, b, 4); }).size(), 0u);
    EXPECT_EQ(r, 0);
    // The current colour is the material of the colour asked.
    EXPECT_TRUE(couleur_courante(4));
    // Another view prepared last: -2, nothing drawn.
    auxSetProjection(TK_FEN_OGL, 0);
    EXPECT_EQ(feedback([&] { r = ogl_trace_elt(TK_FEN_OGL, b, 4); }).size(), 0u);
    EXPECT_EQ(r, -2);
}

// Several windows open: windows are designated one after the other; 35 asks again, a window
// outside the slots is passed over, no window ends; a window without a context is error 5 and
// ends; another result ends the command with it.
TEST_F(ModellerWindows, SeveralWindowsAreDesignatedInTurn)
{
    istate[IS_NB_FENETRES] = 2;
    struct Cas {
        const char* nom;
        std::vector<std::pair<int, int>> script;
        int resultat, type_17;
        std::vector<std::pair<int, int>> erreurs;
    } cas[] = {
        {"slot 17 twice", {{35, 0}, {0, TK_FEN_OGL}, {0, 18}, {0, TK_FEN_OGL}, {0, 0}}, 0, 2, {}},
        {"a window without context", {{0, TK_FEN_OGL}, {0, 3}}, 0, 0, {{5, 13}}},
        {"cancelled", {{17, 0}}, 17, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        erreurs_montrees.clear();
        designations = c.script;
        designations_demandees = 0;
        EXPECT_EQ(ogl_autorise_fenetre_opengl(), c.resultat);
        EXPECT_EQ(designations_demandees, static_cast<int>(c.script.size()));
        EXPECT_EQ(ogl_get_type_fen(TK_FEN_OGL), c.type_17);
        EXPECT_EQ(erreurs_montrees, c.erreurs);
        for (int w = 1; w <= 16; w++)
            EXPECT_EQ(ogl_get_type_fen(w), types_[w]) << w;
    }
    designations.clear();
}

// 30605 builds the lists that are missing and keeps the valid ones; 30606 puts graphic windows
// back to X drawing.
TEST_F(ModellerWindows, LitViewBuildsOnlyMissingLists)
{
    ASSERT_EQ(ogl_alloue_bdd(), 0);
    const int a = cube(1), b = cube(2), c = cube(3);
    const int s = element(2, {0, 0, 0, 1, 1, 1});
    ogl_switch_traitebdddra(1);
    ASSERT_EQ(ogl_traitebdddra(b), 0);
    GLint lb = 0;
    ASSERT_EQ(ogl_lit_indice_bdd(b, &lb), 1);
    ogl_switch_traitebdddra(0);
    EXPECT_EQ(appel_opengl(30605, 0), 0);
    GLint l = 0;
    EXPECT_EQ(ogl_lit_indice_bdd(b, &l), 1);
    EXPECT_EQ(l, lb);
    for (int n : {a, c}) {
        EXPECT_EQ(ogl_get_validite_bdd(n), 1) << n;
        EXPECT_EQ(ogl_lit_indice_bdd(n, &l), 1);
        EXPECT_NE(l, lb);
    }
    EXPECT_EQ(ogl_get_validite_bdd(s), 0);
    EXPECT_EQ(appel_opengl(30606, 0), 0);
    EXPECT_EQ(ogl_get_validite_bdd(a), 1) << "processing stays on";
    for (int w = 1; w <= 16; w++)
        EXPECT_EQ(ogl_get_type_fen(w), 0);
}

// 30605 on a database whose last element is 40: the progress line from 0% to 100% in 41 steps.
TEST_F(ModellerWindows, LitViewProgressRunsOverEveryElementNumber)
{
    ASSERT_EQ(ogl_alloue_bdd(), 0);
    while (dernier_elt() < 40)
        cube(1);
    ASSERT_EQ(dernier_elt(), 40);
    char texte[256] = "";
    int lg = 0;
    f_me_lire(13, 1, texte, &lg);
    lignes_message.clear();
    EXPECT_EQ(appel_opengl(30605, 0), 0);
    std::vector<std::string> attendu;
    for (int i = 0; i <= 40; i++)
        attendu.push_back(std::string(texte) + " " + std::to_string(i * 100 / 40) + "%");
    EXPECT_EQ(lignes_message, attendu);
    EXPECT_EQ(ogl_get_validite_bdd(40), 1);
}

TEST_F(ModellerWindows, ModeAskedMustBeTheModeObtained)
{
    ferme_17();
    struct Cas {
        const char* nom;
        int couleurs, double_tampon, profondeur, resultat;
    } cas[] = {
        {"RGBA, double, depth", 1, 1, 1, 1},
        {"RGBA, double, no depth asked", 1, 1, 0, 1},
        {"colour index", 0, 1, 1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ogl_init_opengl(TK_FEN_OGL, c.couleurs, c.double_tampon, c.profondeur, 0, 10, 10, 120, 90),
                  c.resultat);
        if (c.resultat) {
            const GLenum m = auxGetDisplayMode(TK_FEN_OGL);
            EXPECT_EQ(m & TK_INDEX, 0u);
            EXPECT_NE(m & TK_DOUBLE, 0u);
        }
        ferme_17();
    }
    ASSERT_TRUE(ouvre_17());
}

TEST_F(ModellerWindows, ExtensionsAreWholeWords)
{
    const std::string ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::istringstream mots(ext);
    std::vector<std::string> liste;
    for (std::string m; mots >> m;)
        liste.push_back(m);
    ASSERT_GT(liste.size(), 3u);
    auto connu = [&](const std::string& m) { return std::find(liste.begin(), liste.end(), m) != liste.end(); };
    for (const std::string& m : {liste.front(), liste[liste.size() / 2], liste.back()}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(ogl_test_extension(m.c_str()), 1);
        const std::string court = m.substr(0, m.size() - 1), long_ = m + "D";
        EXPECT_EQ(ogl_test_extension(court.c_str()), connu(court) ? 1 : 0);
        EXPECT_EQ(ogl_test_extension(long_.c_str()), connu(long_) ? 1 : 0);
    }
    EXPECT_EQ(ogl_test_extension("GL_NO_SUCH_extension"), 0);
}

TEST_F(ModellerWindows, ErrorsAreShownOnceEach)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(ogl_erreur("rien"), 0);
    glEnable(0x7fff);
    glEnable(0x7fff);
    EXPECT_EQ(ogl_erreur("liste"), 1);
    ASSERT_EQ(textes_montres.size(), 1u);
    EXPECT_EQ(textes_montres[0], std::string("liste: ") + reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)));
    glEnable(0x7fff);
    EXPECT_EQ(ogl_erreur(nullptr), 1);
    EXPECT_EQ(textes_montres.back(), std::string(": ") + reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModellerWindows, ImplementationListings)
{
    testing::internal::CaptureStderr();
    ListeInfoVersionOGL();
    ListeVariablesOGL();
    const std::string s = testing::internal::GetCapturedStderr();
    const std::string vendeur = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    EXPECT_EQ(s.rfind("Informations distributeur/version:\n", 0), 0u);
    EXPECT_NE(s.find("Vendor:     " + vendeur + "\n"), std::string::npos);
    GLint r = 0, g = 0, b = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &g);
    glGetIntegerv(GL_BLUE_BITS, &b);
    std::ostringstream attendu;
    attendu << "Variables environnement graphique:\nGL_RED_BITS=" << r << " GL_GREEN_BITS=" << g
            << " GL_BLUE_BITS=" << b << " (" << (1 << (r + g + b)) << " COLORS)\n";
    EXPECT_NE(s.find(attendu.str()), std::string::npos) << s;
}

}  // namespace


// In front of the graphics kernel's designation: the script of a test, else the real one.
int entid(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu)
{
    if (designations_demandees < static_cast<int>(designations.size())) {
        const auto [r, w] = designations[static_cast<size_t>(designations_demandees++)];
        *fenetre = w;
        return r;
    }
    using F = int (*)(int, int, PARAM_MIRE_REDUIT*, int*, double*, double*);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z5entidiiP17PARAM_MIRE_REDUITPiPdS2_"));
    return vrai(message, groupe, mire, fenetre, xu, yu);
}
