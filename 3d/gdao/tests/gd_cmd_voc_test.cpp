// The vocabulary field commands: fields loaded into the panel state and written back on real
// elements, a field whose base is gone, refused writes that leave the sheet as it was, and on a
// real X server a question and its answer placed by clicks, a cancelled dialogue and a text
// placed without a field.
#include "gd_feuille_test.h"
#include "gd_voc_test.h"

#include "gd_bases.h"
#include "gd_cmd_voc.h"
#include "gd_edit_voc.h"
#include "zvgda.h"

#include "ba_txt.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using gdtest::champ_vocab;
using gdtest::octets;

const char* const vocabulaire = "STDBDD|Client|S|Name|||0|1|\n"
                                "STDBDD|Client|S|City|||0|2|\n"
                                "STDBDD|Atelier|S|Chief|||0|1|\n"
                                "CSVBDD|Vide|S|absent.csv|||0|0|\n";

// The text of element e.
std::string texte_elt(int e)
{
    TXT t;
    memset(&t, 0, sizeof t);
    if (recup_param_texte(e, &t) != 0)
        return "<none>";
    std::string s = t.len_texte > 0 && t.texte ? t.texte : "";
    if (t.len_texte > 0)
        freeC(t.texte, static_cast<unsigned>(t.len_texte));
    return s;
}

// The valid elements of the sheet's database: number, type, record and text.
std::string feuille()
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(3);
    std::string s;
    for (int e = 4; !fin_elt(e); e++) {
        if (!valid_elt(e))
            continue;
        s += std::to_string(e) + ":" + std::to_string(l_type(e)) + " [";
        ATT a;
        l_struct_att_elt(&a, e);
        for (int i = 0; i < a.nbb; i++)
            s += " " + std::to_string(a.adrbit[i]);
        s += " |";
        for (int i = 0; i < a.nbe; i++)
            s += " " + std::to_string(a.adrsho[i]);
        s += " | ";
        if (a.nbs > 0)
            s += a.adrstr[0];
        s += "] " + texte_elt(e) + "\n";
    }
    passerelle_bdd(avant);
    return s;
}

// The record of a vocabulary element: field number, question flag, type/key pairs, base name.
struct Fiche {
    int champ, qr;
    std::vector<int> paires;
    std::string base;
    bool operator==(const Fiche&) const = default;
};
Fiche fiche(int e)
{
    ATT a;
    l_struct_att_elt(&a, e);
    Fiche f{-1, -1, {}, ""};
    if (a.nbb < 12)
        return f;
    f.champ = a.adrbit[3], f.qr = a.adrbit[1];
    for (int i = 0; i < a.nbe; i++)
        f.paires.push_back(a.adrsho[i]);
    if (a.nbs > 0)
        f.base = a.adrstr[0];
    return f;
}
std::ostream& operator<<(std::ostream& o, const Fiche& f)
{
    o << "field " << f.champ << " qr " << f.qr << " [";
    for (int p : f.paires)
        o << " " << p;
    return o << " ] " << f.base;
}

std::string specs()
{
    std::string s;
    for (int v = 0; v < lspec.nb_version; v++) {
        s += v ? " | " : "";
        for (int i = 0; i < lspec.liste_version[v].nb_spec; i++) {
            const GD_SPECIF& p = lspec.liste_version[v].liste_spec[i];
            s += (i ? " " : "") + std::to_string(p.type) + "/" + std::to_string(p.clef);
        }
    }
    return s;
}

void raz_edition()
{
    gd_combo_deja_init = gd_liste_deja_init = 0;
    lcc = nullptr;
    istate[IS_TYPE_EDITION_VOCAB] = 0, istate[IS_VERSION_EDITION_VOCAB] = 1, bstate[BS_CHAMP_REPONSE] = 1, bstate[BS_TEXTE_VOCAB] = 0;
}

class FieldCommands : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        dir_.write("RES_VUSR.DAT", vocabulaire);
        ASSERT_EQ(gd_alloue_vocab(), 0);
        raz_edition();
    }
    void TearDown() override
    {
        gd_desalloue_vocab();
        lcc = nullptr;
        Feuille::TearDown();
    }
    static int change(int genre, int item, int valeur)
    {
        char t[LONG_SSTATE] = "";
        int inter = 0;
        return gd_maj_state_vocab(genre, item, valeur, 0.0, t, 0, &inter);
    }
};

TEST_F(FieldCommands, KindChoiceGivesTheCreationCode)
{
    for (int k = 1; k <= 6; k++) {
        istate[IS_CHOIX_VOCAB] = k;
        EXPECT_EQ(gd_vocab(25100, 0), 25100 + k);
    }
    // Never the vocabulary code itself again: an unset choice is the user kind.
    for (int k : {0, 7, -1}) {
        istate[IS_CHOIX_VOCAB] = k;
        EXPECT_EQ(gd_vocab(25100, 0), 25101) << k;
    }
}

// A field loaded into the panel, another field chosen (which sets the question flag), written
// back: the element's record follows, its field number and base stay.
TEST_F(FieldCommands, LoadedEditedAndWrittenBack)
{
    const struct {
        const char* quoi;
        std::vector<int> octets;
        std::vector<int16_t> paires;
        const char* base;
        int choix318;  // the field then chosen, 0 none
        // Loaded.
        int i319, i332, i317, i318, qr;
        const char* lspec;
        const char* mire;
        // Written back.
        Fiche ecrit;
    } cas[] = {
        {"a user answer", octets(1, 0, 0, 12, 0, {1}), {-1, 201}, "Client", 1, 1, 1, 2, 2, 0, "-1/201", "Field:12",
         {12, 1, {-1, 202}, "Client"}},
        {"a user question", octets(1, 1, 0, 3, 0, {1}), {-1, 202}, "Client", 0, 1, 1, 2, 1, 1, "-1/202", "City",
         {3, 1, {-1, 202}, "Client"}},
        {"a sheet field", octets(2, 1, 0, 4, 1, {1}), {-1, 202}, "Fiche", 1, 2, 2, 1, 2, 1, "-1/202",
         "Record-card file", {4, 1, {-1, 201}, "Fiche"}},
        {"a system field", octets(3, 0, 0, 5, 1, {1}), {-1, 204}, "System", 0, 3, 3, 1, 6, 0, "-1/204", "Field:5",
         {5, 0, {-1, 204}, "System"}},
    };
    for (const auto& c : cas) {
        raz_edition();
        const int e = champ_vocab(c.octets, c.paires, c.base);
        const std::string avant = feuille();
        gd_affecte_state_vocab(e);
        EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], c.i319) << c.quoi;
        EXPECT_EQ(istate[IS_CHOIX_VOCAB], c.i332) << c.quoi;
        EXPECT_EQ(istate[IS_BASE_EDITION_VOCAB], c.i317) << c.quoi;
        EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], c.i318) << c.quoi;
        EXPECT_EQ(bstate[BS_CHAMP_REPONSE], c.qr) << c.quoi;
        EXPECT_EQ(specs(), c.lspec) << c.quoi;
        EXPECT_STREQ(sstate[23], c.mire) << c.quoi;
        EXPECT_STREQ(sstate[108], c.base) << c.quoi;
        EXPECT_EQ(feuille(), avant) << c.quoi << ": loading changes nothing";
        if (c.choix318)
            change(2, 318, c.choix318);
        gd_reinjecte_state_vocab(e);
        EXPECT_EQ(fiche(e), c.ecrit) << c.quoi;
        EXPECT_EQ(lspec.nb_version, 0) << c.quoi;
        EXPECT_EQ(bstate[BS_TEXTE_VOCAB], 0) << c.quoi;
        EXPECT_EQ(gd_combo_deja_init + gd_liste_deja_init, 0) << c.quoi;
    }
}

TEST_F(FieldCommands, BaseGoneTakesTheFirstOfItsKind)
{
    const int e = champ_vocab(octets(1, 1, 0, 8, 0, {1}), {-1, 201}, "Gone");
    testing::internal::CaptureStderr();
    gd_affecte_state_vocab(e);
    const std::string montre = testing::internal::GetCapturedStderr();
    EXPECT_NE(montre.find("gone from the vocabulary"), std::string::npos) << montre;
    EXPECT_EQ(istate[IS_BASE_EDITION_VOCAB], 1);
    EXPECT_STREQ(sstate[108], "Atelier");
    // Its saved key is put back: the first base holds it too.
    EXPECT_EQ(specs(), "-1/201");
    EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], 1);
    EXPECT_STREQ(sstate[23], "Chief");
    // A CSVBDD base is listed but not found by name in the user kind.
    raz_edition();
    const int v = champ_vocab(octets(1, 1, 0, 9, 0, {1}), {-1, 0}, "Vide");
    testing::internal::CaptureStderr();
    gd_affecte_state_vocab(v);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gone from the vocabulary"), std::string::npos);
    EXPECT_STREQ(sstate[108], "Atelier");
}

TEST_F(FieldCommands, TechnicalVersionsKeepTheirKeys)
{
    gd_ajoute_libase_version(&btech);
    gd_ajoute_libase_version(&btech);
    for (int v = 0; v < 2; v++) {
        gd_ajoute_base(&btech.liste_version[v], GD_BASE_TECHNIC, "T");
        gd_ajoute_champ(&btech.liste_version[v].liste_base[0].contenu_base, "x", "", "", "0", "S", 10 + v);
        gd_ajoute_champ(&btech.liste_version[v].liste_base[0].contenu_base, "y", "", "", "0", "S", 20 + v);
    }
    const int e = champ_vocab(octets(11, 1, 0, 2, 0, {1, 1}), {5, 20, 6, 21}, "T");
    gd_affecte_state_vocab(e);
    EXPECT_EQ(istate[IS_CHOIX_VOCAB], 5);
    EXPECT_EQ(specs(), "5/20 | 6/21");
    EXPECT_EQ(istate[IS_CHAMP_VOCABULAIRE], 2);
    gd_reinjecte_state_vocab(e);
    EXPECT_EQ(fiche(e), (Fiche{2, 1, {5, 20, 6, 21}, "T"}));
}

// Nothing to write: the element keeps its record, and the sheet compares equal whole.
TEST_F(FieldCommands, RefusedWritesLeaveTheSheetAsItWas)
{
    const int e = champ_vocab(octets(1, 1, 0, 6, 0, {1}), {-1, 202}, "Client");
    champ_vocab(octets(1, 0, 0, 7, 0, {1}), {-1, 202}, "Client");
    const std::string avant = feuille();
    gd_affecte_state_vocab(e);
    // A base without fields: no key.
    change(2, 317, 3);
    EXPECT_EQ(specs(), "-1/0");
    EXPECT_EQ(gd_cree_vocab(e), 0);
    EXPECT_EQ(feuille(), avant);
    // Written back, the text state goes into the element but its record stays.
    const Fiche ancienne = fiche(e);
    gd_reinjecte_state_vocab(e);
    EXPECT_EQ(fiche(e), ancienne);
    EXPECT_EQ(ancienne, (Fiche{6, 1, {-1, 202}, "Client"}));
    const std::string apres = feuille();
    // No keyed entry list at all.
    gd_desalloue_lispec_version(&lspec);
    EXPECT_EQ(gd_cree_vocab(e), 0);
    EXPECT_EQ(feuille(), apres);
    // While the record card is filled the commands do nothing.
    const std::string plein = feuille();
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    m.famille = 0;
    string_alloc(&m.nom_bdd, GD_NOM_BDD_VIERGE, -1);
    gd_append_membre_liste_bdd(&m);
    ASSERT_EQ(gd_is_fiche_remplie(), 1);
    istate[IS_CHAMP_VOCAB] = 40;
    for (int code : {25101, 25103, 25106})
        EXPECT_EQ(gd_vocab_creation(code, 0), 0);
    EXPECT_EQ(gd_vocab_modif(25111, e), 0);
    EXPECT_EQ(istate[IS_CHAMP_VOCAB], 40);
    EXPECT_EQ(feuille(), plein);
}

// An element without a record keeps the kind the panel had and leaves the panel usable.
TEST_F(FieldCommands, ElementWithoutRecord)
{
    change(2, 332, 2);
    const int e = champ_vocab({}, {}, "");
    gd_affecte_state_vocab(e);
    EXPECT_EQ(istate[IS_TYPE_EDITION_VOCAB], 2);
    EXPECT_EQ(istate[IS_CHOIX_VOCAB], 2);
    change(2, 318, 2);
    EXPECT_EQ(specs(), "-1/202");
    gd_reinjecte_state_vocab(e);
    EXPECT_EQ(fiche(e).paires, (std::vector<int>{-1, 202}));
}

// ---- On screen.

class FieldCommandOnScreen : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        ouvre_zone_messages();
        if (HasFatalFailure())
            return;
        dir_.write("RES_VUSR.DAT", vocabulaire);
        ASSERT_EQ(gd_alloue_vocab(), 0);
        raz_edition();
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        bstate[BS_ATTACHE] = 0, bstate[BS_GRILLE] = 0;
        istate[IS_PLAN_ACTIF] = 1;
        np[base_] = 1;
        // Texts 20 high, without a font or a frame.
        snprintf(sstate[85], LONG_SSTATE, "%s", "AUCUNE");
        rstate[RS_HAUTEUR_CAR_TEXTE] = 20, rstate[RS_RAPPORT_CAR_TEXTE] = 1;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 20, rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        for (int b : {516, 518, 543})
            bstate[b] = 0;
        delai_script_ = std::chrono::milliseconds(300);
    }
    void TearDown() override
    {
        gd_desalloue_vocab();
        lcc = nullptr;
        Document::TearDown();
    }
    void clique(int x, int y)
    {
        int rx = 0, ry = 0;
        Window w;
        XTranslateCoordinates(peer_, xwindow(base_), DefaultRootWindow(peer_), x, y, &rx, &ry, &w);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    int place(int code, int x, int y)
    {
        return joue([&] { return appel_gdao(code, MAXELT_gen); }, [&] { clique(x, y); });
    }
    int base_ = 0;
};

TEST_F(FieldCommandOnScreen, QuestionThenAnswerNumberedInTurn)
{
    // The user kind, base Client, field Name, as the panel gives them.
    istate[IS_CHOIX_VOCAB] = 1;
    gd_prepare_panel_vocab(1);
    int inter = 0;
    char t[LONG_SSTATE] = "";
    gd_maj_state_vocab(2, 317, 2, 0, t, 0, &inter);
    gd_maj_state_vocab(2, 318, 2, 0, t, 0, &inter);
    passerelle_bdd(3);
    const int avant = dernier_elt();
    EXPECT_EQ(place(25101, 60, 100), 25101);
    passerelle_bdd(3);
    const int q = dernier_elt();
    ASSERT_EQ(q, avant + 1);
    EXPECT_EQ(l_type(q), GD_TYPE_VOCAB);
    EXPECT_EQ(texte_elt(q), "Name");
    EXPECT_EQ(fiche(q), (Fiche{1, 1, {-1, 201}, "Client"}));
    EXPECT_EQ(bstate[BS_CHAMP_REPONSE], 0);
    EXPECT_EQ(istate[IS_CHAMP_VOCAB], 2);
    EXPECT_EQ(place(25101, 160, 100), 25101);
    passerelle_bdd(3);
    const int r = dernier_elt();
    screenshot("gd_cmd_voc");
    ASSERT_EQ(r, q + 1);
    EXPECT_EQ(texte_elt(r), "Field:2");
    EXPECT_EQ(fiche(r), (Fiche{2, 0, {-1, 201}, "Client"}));
    EXPECT_EQ(istate[IS_CHAMP_VOCAB], 3);
    EXPECT_EQ(bstate[BS_TEXTE_VOCAB], 0);
    // Escape at the prompt: back to the menu, the sheet as it was.
    const std::string plein = feuille();
    EXPECT_EQ(joue([&] { return appel_gdao(25101, MAXELT_gen); }, [&] { touche(XK_Escape); }), 0);
    EXPECT_EQ(feuille(), plein);
    // A base without fields shows no label: no text is placed, and the sheet's last field is
    // not taken for one.
    gd_maj_state_vocab(2, 317, 3, 0, t, 0, &inter);
    EXPECT_EQ(bstate[BS_CHAMP_REPONSE], 1);
    EXPECT_STREQ(sstate[23], "");
    EXPECT_EQ(place(25101, 100, 250), 25101);
    EXPECT_EQ(feuille(), plein);
    // A text placed while the base has no field: removed again.
    bstate[BS_CHAMP_REPONSE] = 0;
    EXPECT_EQ(place(25101, 100, 250), 25101);
    EXPECT_EQ(feuille(), plein);
}

}  // namespace
