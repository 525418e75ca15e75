// The sheet entry: every function code of the module from the dispatcher to the command that
// serves it (known by the name it notes in the journal while it is not written), the replay code
// 25301, the state initialiser and the picker numbers.
#include "gd_test.h"

#include "gr_ent.h"

#include "gd_entree.h"
#include "gd_fen29.h"
#include "zvgda.h"

#include "ba_svc.h"
#include "ba_dem.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SheetEntry : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        journal_ = dir_.file("journal").string();
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
    }
    void TearDown() override
    {
        unsetenv("ZV_JOURNAL");
        journal_relu();
        Feuille::TearDown();
    }
    // The names noted since the last call.
    std::vector<std::string> lu()
    {
        std::vector<std::string> l;
        std::ifstream f(journal_);
        for (std::string s; std::getline(f, s);)
            l.push_back(s);
        std::remove(journal_.c_str());
        return l;
    }
    std::string journal_;
};

// The command each range of codes reaches. The removal of the sheet (25049) notes nothing.
const struct Route {
    int premier, dernier;
    const char* nom;
} routes[] = {
    {25050, 25050, "gd_cree_fenetre_base_gdao"}, {25051, 25051, "gd_detruit_fenetre_base_gdao"},
    {25052, 25052, "gd_apercu_fenetre_gdao"},    {25053, 25057, "gd_monit_fichier_gdao"},
    {25100, 25100, "gd_vocab"},                  {25101, 25106, "gd_vocab_creation"},
    {25111, 25116, "gd_vocab_modif"},            {25120, 25120, "gd_raz_fiche_gdao"},
    {25121, 25121, "gd_remplir_fenetre"},        {25122, 25122, "gd_remplir_document"},
    {25123, 25127, "gd_gestion_page_gdao"},      {25128, 25128, "gd_compacte_nb_page"},
    {25129, 25129, "gd_raz_fenetre"},            {25130, 25130, "gd_raz_vocab"},
    {25140, 25140, "gd_remplir_catalogue"},      {25141, 25141, "gd_maj_fiche_gdao"},
    {25142, 25142, "gd_remplir_vocab"},          {25143, 25143, "gd_remplir_vocab_page"},
    {25150, 25150, "gd_repet_zone"},             {25158, 25158, "gd_montre_petite_fenetre"},
    {25159, 25159, "gd_cache_petite_fenetre"},   {25160, 25160, "gd_echelle_gdao"},
    {25161, 25161, "gd_centre_ou_cadre_fen"},    {25162, 25162, "gd_set_glgi"},
    {25163, 25164, "gd_aligne_gdao"},            {25165, 25165, "gd_aligne_fenetre"},
    {25168, 25169, "gd_modif_fen_gdao"},         {25171, 25171, "gd_fen_gdao"},
    {25172, 25172, "gd_fen_gdao_modif"},         {25187, 25187, "gd_conf_document"},
    {25188, 25188, "gd_conf_remplissage"},       {25190, 25190, "gd_imprim_document"},
    {25192, 25192, "gd_apercu_fenetre_gdao"},    {25240, 25240, "gd_remplir"},
    {25241, 25241, "gd_raz"},                    {25242, 25242, "gd_page"},
};

// The commands of the sheet document, pages, view windows, printing, window command and zone
// repetition have their bodies: they need a screen and are driven there (their own tests); here
// only the others run.
bool ecrite(const char* nom)
{
    for (const char* n : {"gd_cree_fenetre_base_gdao", "gd_detruit_fenetre_base_gdao", "gd_nouvelle_fenetre_base_gdao",
                          "gd_apercu_fenetre_gdao", "gd_gestion_page_gdao", "gd_compacte_nb_page",
                          "gd_montre_petite_fenetre", "gd_cache_petite_fenetre", "gd_echelle_gdao", "gd_set_glgi",
                          "gd_aligne_gdao", "gd_aligne_fenetre", "gd_modif_fen_gdao", "gd_fen_gdao",
                          "gd_fen_gdao_modif", "gd_conf_document", "gd_imprim_document", "gd_page", "gd_repet_zone",
                          "gd_raz_fiche_gdao", "gd_remplir_fenetre", "gd_remplir_document", "gd_raz_fenetre",
                          "gd_raz_vocab", "gd_remplir_catalogue", "gd_remplir_vocab", "gd_remplir_vocab_page",
                          "gd_centre_ou_cadre_fen", "gd_conf_remplissage", "gd_remplir", "gd_raz",
                          "gd_monit_fichier_gdao", "gd_maj_fiche_gdao", "gd_vocab", "gd_vocab_creation",
                          "gd_vocab_modif"})
        if (std::string(n) == nom)
            return true;
    return false;
}

TEST_F(SheetEntry, EveryCodeReachesItsCommand)
{
    for (int code = 24990; code <= 25610; code++) {
        const char* attendu = nullptr;
        for (const Route& r : routes)
            if (code >= r.premier && code <= r.dernier)
                attendu = r.nom;
        // 25049 renews the sheet: removal and creation, both written.
        if ((attendu && ecrite(attendu)) || code == 25049)
            continue;
        EXPECT_EQ(exec_fonction(code, 5), 0) << code;
        const std::vector<std::string> l = lu();
        if (attendu) {
            ASSERT_EQ(l.size(), 1u) << code;
            EXPECT_EQ(l[0], attendu) << code;
        } else {
            EXPECT_TRUE(l.empty()) << code << " reached " << l[0];
        }
        if (code >= 25000 && code <= 25999) {
            EXPECT_EQ(init_appel_gdao(code, 0), 1) << code;
        }
    }
    // The vocabulary code gives the creation code of the kind chosen.
    istate[IS_CHOIX_VOCAB] = 3;
    EXPECT_EQ(exec_fonction(25100, 5), 25103);
    istate[IS_CHOIX_VOCAB] = 0;
    // An element without history: the replay gives its message number.
    const int n = aj_bdd_elt();
    e_type(GD_TYPE_FEN_GDAO, n);
    EXPECT_EQ(appel_gdao(GD_NOFO_FEN_GDAO, n), 119);
}

TEST_F(SheetEntry, ReplayCodeReexecutesAWindow)
{
    double a[3] = {1, 2, 0}, b[3] = {11, 7, 0};
    int n = 0;
    ASSERT_EQ(gd_ecrit_fen_gdao(1, 3600, 25301, nullptr, 0, 0, 0, 1, 0, 0, 1, 2, 0, 0, a, b, 1, 0, 0, -1, "f", &n), 0);
    EXPECT_EQ(appel_gdao(25301, n), 0);
    double c[9];
    int attach = 0;
    gd_recup_cadre_fenetre(n, &attach, c);
    EXPECT_EQ(std::vector<double>(c, c + 9), (std::vector<double>{1, 2, 0, 11, 7, 0, 11, 2, 0}));
    EXPECT_EQ(appel_gdao(25300, n), 0);
    EXPECT_EQ(appel_gdao(25599, n), 0);
    EXPECT_EQ(appel_gdao(25600, n), 0);
    EXPECT_TRUE(lu().empty());
}

// With the cursor in no graphic window the sheet picker draws nothing and leaves the cursor.
TEST_F(SheetEntry, PickerOutsideEveryWindowDrawsNothing)
{
    for (int cible = 225; cible <= 230; cible++) {
        mactuel.t = cible;
        double x = 3, y = 4;
        EXPECT_EQ(appel_mire_gdao3d(&x, &y, 0), 0);
        EXPECT_TRUE(lu().empty()) << cible;
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
    }
    mactuel.t = 0;
}

}  // namespace
