// The sheet model in the piece header: the block field by field, the whole model written and
// read back (in memory and through real piece files), the short forms of older sheets, damaged
// blocks refused with the model left as it was, and the name of the responses file.
#include "gd_voc_test.h"

#include "gd_feuille_test.h"

#include "ba_pce.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "ge_ecr.h"
#include "zvgda.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using gdtest::construit_feuille;
using gdtest::modele_complet;

class SheetGlobals : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        gd_init_liste_voc();
    }
    void TearDown() override
    {
        gd_libere_voc();
        Feuille::TearDown();
    }
    // Empties the model as the record-card reader does before reading.
    static void vide_modele()
    {
        gd_free_liste_bdd();
        gd_free_liste_fen();
        gd_libere_voc();
    }
};

struct Champ {
    int type;
    int32_t nb;
};

std::vector<Champ> champs(const GLOBALE* g)
{
    std::vector<Champ> v;
    for (int i = 0; i < g->nbt; i++)
        v.push_back({g->typ[i], g->nbe[i]});
    return v;
}

bool operator==(const Champ& a, const Champ& b) { return a.type == b.type && a.nb == b.nb; }

GLOBALE* sous(const GLOBALE* g, int c, int k) { return reinterpret_cast<GLOBALE*>(g->chp[c]) + k; }

// Block layout with the codes and widths of each field, and the values where they sit.
TEST_F(SheetGlobals, BlockLayoutFieldByField)
{
    construit_feuille(1, 2, 3, 2, 1);
    bstate[BS_LIEN_BASES_ANNEXES] = 0x1ff;
    GLOBALE g{};
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    EXPECT_EQ(champs(&g), (std::vector<Champ>{{1, 1}, {1, 2}, {1, 1}, {1, 4}}));
    const GLOBALE* etat = sous(&g, 0, 0);
    EXPECT_EQ(champs(etat), (std::vector<Champ>{{8, 1}, {2, 4}, {3, 2}}));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(etat->chp[0])[0], 0xff);
    EXPECT_EQ(std::vector<int32_t>(reinterpret_cast<int32_t*>(etat->chp[1]), reinterpret_cast<int32_t*>(etat->chp[1]) + 4),
              (std::vector<int32_t>{2, 4, 2, 3}));
    const GLOBALE* bdd = sous(&g, 1, 1);
    EXPECT_EQ(champs(bdd), (std::vector<Champ>{{4, 6}, {10, 2}, {8, 1}}));
    EXPECT_STREQ(bdd->chp[1], "/data/rep1");
    EXPECT_STREQ(bdd->chp[1] + 80, "PIECE1.PCE");
    EXPECT_STREQ(sous(&g, 1, 0)->chp[1], "");  // an empty address is an empty text
    const GLOBALE* fen = sous(&g, 2, 0);
    EXPECT_EQ(champs(fen), (std::vector<Champ>{{4, 1}, {1, 2}}));
    const GLOBALE* zab = sous(fen, 1, 0);
    const GLOBALE* fgx = sous(fen, 1, 1);
    EXPECT_EQ(champs(zab), (std::vector<Champ>{{1, 6}}));
    EXPECT_EQ(champs(fgx), (std::vector<Champ>{{1, 2}}));
    EXPECT_EQ(champs(sous(fgx, 0, 1)), (std::vector<Champ>{{4, 4}}));
    const GLOBALE* zone = sous(zab, 0, 4);
    EXPECT_EQ(champs(zone), (std::vector<Champ>{{4, 1}, {8, 12}, {2, 5}, {3, 9}, {5, 64}, {3, 12}}));
    const GD_SZAB* z = gd_entree_liste_fen(0)->fen_zab.zab->suiv->suiv->suiv->suiv;
    EXPECT_EQ(reinterpret_cast<uint8_t*>(zone->chp[1])[10], z->att_fen.bf);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(zone->chp[1])[11], z->att_fen.ima_cadre);
    EXPECT_EQ(reinterpret_cast<double*>(zone->chp[3])[7], z->att_fen.echelle);
    EXPECT_EQ(reinterpret_cast<double*>(zone->chp[3])[8], z->att_fen.cf1);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(zone->chp[4])[7 * 8 + 7], z->att_fen.fp[7]);
    // Vocabulary: kind, version, key, page, response; one-byte numbers widened with their sign.
    const GLOBALE* kind = sous(&g, 3, 2);
    EXPECT_EQ(champs(kind), (std::vector<Champ>{{1, 1}, {4, 1}}));
    EXPECT_EQ(reinterpret_cast<int16_t*>(kind->chp[1])[0], 3);
    const GLOBALE* version = sous(kind, 0, 0);
    EXPECT_EQ(champs(version), (std::vector<Champ>{{1, 3}, {4, 1}}));
    // A constant key keeps one page, page 1, whose zone holds the last response stored.
    const GLOBALE* clef = sous(version, 0, 1);
    EXPECT_EQ(champs(clef), (std::vector<Champ>{{1, 1}, {4, 4}, {2, 2}}));
    EXPECT_EQ(std::vector<int16_t>(reinterpret_cast<int16_t*>(clef->chp[1]), reinterpret_cast<int16_t*>(clef->chp[1]) + 4),
              (std::vector<int16_t>{4, 0, 1, 1}));
    EXPECT_EQ(reinterpret_cast<int32_t*>(clef->chp[2])[0], -1);
    EXPECT_EQ(reinterpret_cast<int32_t*>(clef->chp[2])[1], 202);
    const GLOBALE* page = sous(clef, 0, 0);
    EXPECT_EQ(champs(page), (std::vector<Champ>{{1, 1}, {4, 1}}));
    EXPECT_EQ(reinterpret_cast<int16_t*>(page->chp[1])[0], 1);
    const GLOBALE* rep = sous(page, 0, 0);
    EXPECT_EQ(champs(rep), (std::vector<Champ>{{8, 3}, {3, 1}, {11, 1}}));
    EXPECT_STREQ(rep->chp[2], "r3.1.3.0");
    // Another key: one page block per page, in the order they were made.
    const GLOBALE* utilisateur = sous(sous(sous(&g, 3, 0), 0, 0), 0, 2);
    ASSERT_EQ(champs(utilisateur)[0], (Champ{1, 3}));
    for (int p = 0; p < 3; p++) {
        EXPECT_EQ(reinterpret_cast<int16_t*>(sous(utilisateur, 0, p)->chp[1])[0], p + 1);
        const GLOBALE* r = sous(sous(utilisateur, 0, p), 0, 0);
        EXPECT_EQ(std::vector<int8_t>(r->chp[0], r->chp[0] + 3), (std::vector<int8_t>{0, 4, 2}));
        EXPECT_EQ(reinterpret_cast<double*>(r->chp[1])[0], 0.5 * (p + 1));
    }
    desalloue_stucture_globale(&g);

    // A negative one-byte number comes back with its sign.
    vide_modele();
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    gd_append_membre_liste_bdd(&m);
    gd_nouvelle_clef(-3, -2, 40000, -1, 0, -5, 0, 7);
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    const GLOBALE* c = sous(sous(sous(&g, 3, 0), 0, 0), 0, 0);
    EXPECT_EQ(reinterpret_cast<int16_t*>(sous(&g, 3, 0)->chp[1])[0], -3);
    EXPECT_EQ(reinterpret_cast<int16_t*>(sous(sous(&g, 3, 0), 0, 0)->chp[1])[0], -2);
    EXPECT_EQ(std::vector<int16_t>(reinterpret_cast<int16_t*>(c->chp[1]), reinterpret_cast<int16_t*>(c->chp[1]) + 4),
              (std::vector<int16_t>{int16_t(40000), -1, 0, -5}));
    desalloue_stucture_globale(&g);
}

// A sheet of 3 types, 2 views, 3 pages, 10 databases and responses in 4 kinds reads back equal as
// a whole model; a sheet without databases writes no field and reading none changes nothing.
TEST_F(SheetGlobals, WholeModelReadsBackEqual)
{
    construit_feuille(3, 2, 3, 10);
    const std::string avant = modele_complet();
    ASSERT_NE(avant.find("type 9 zones 6 views 2"), std::string::npos) << avant;
    GLOBALE g{};
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    vide_modele();
    istate[IS_PAGE_DOCUMENT] = istate[IS_CHOIX_FORMAT_PAPIER] = istate[IS_ORIENTATION_PAPIER] = istate[IS_MODE_REMPLISSAGE] = 0;
    rstate[RS_HAUTEUR_PAPIER] = rstate[RS_LARGEUR_PAPIER] = 0;
    bstate[BS_LIEN_BASES_ANNEXES] = 0;
    ASSERT_EQ(gd_lit_gdao_globale(&g), 1);
    EXPECT_EQ(modele_complet(), avant);
    desalloue_stucture_globale(&g);

    vide_modele();
    const std::string vide = modele_complet();
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    EXPECT_EQ(g.nbt, 0);
    construit_feuille(1, 1, 1, 1);
    const std::string rempli = modele_complet();
    EXPECT_EQ(gd_lit_gdao_globale(&g), 1);
    EXPECT_EQ(modele_complet(), rempli);
    EXPECT_NE(rempli, vide);
}

// Members numbered 0, 3 and 7 keep their numbers; the next member gets 8.
TEST_F(SheetGlobals, DatabaseNumbersAndTheNextOne)
{
    for (int k = 0; k < 8; k++) {
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        gd_append_membre_liste_bdd(&m);
    }
    for (int ind : {6, 5, 4, 2, 1})
        gd_delete_membre_liste_bdd(ind);
    GLOBALE g{};
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    vide_modele();
    ASSERT_EQ(gd_lit_gdao_globale(&g), 1);
    desalloue_stucture_globale(&g);
    std::vector<int> numeros;
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    gd_append_membre_liste_bdd(&m);
    for (int k = 0; gd_get_membre_liste_bdd(k, &m) == 0; k++)
        numeros.push_back(m.ind_rep);
    EXPECT_EQ(numeros, (std::vector<int>{0, 3, 7, 8}));
}

// Older sheets: a database block of five shorts reads with type_vue 1, a zone of eight reals with
// cf1 1.0; everything else as written.
TEST_F(SheetGlobals, ShortFormsOfOlderSheets)
{
    construit_feuille(1, 1, 1, 1);
    GLOBALE g{};
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    GLOBALE* bdd = sous(&g, 1, 0);
    ASSERT_EQ(realloue_champs_globale(6, 5, GLO_INT2, &bdd->chp[0]), 1);
    bdd->nbe[0] = 5;
    GLOBALE* zone = sous(sous(sous(&g, 2, 0), 1, 0), 0, 0);
    ASSERT_EQ(realloue_champs_globale(9, 8, GLO_REEL8, &zone->chp[3]), 1);
    zone->nbe[3] = 8;
    std::string attendu = modele_complet();
    vide_modele();
    ASSERT_EQ(gd_lit_gdao_globale(&g), 1);
    desalloue_stucture_globale(&g);
    GD_SBDDGDAO m;
    ASSERT_EQ(gd_get_membre_liste_bdd(0, &m), 0);
    EXPECT_EQ(m.type_vue, 1);
    EXPECT_EQ(gd_entree_liste_fen(0)->fen_zab.zab->att_fen.cf1, 1.0);
    // Only those two differ from what was written.
    const std::string lu = modele_complet();
    auto remplace = [&](const std::string& de, const std::string& par) {
        const size_t p = attendu.find(de);
        ASSERT_NE(p, std::string::npos) << de;
        attendu.replace(p, de.size(), par);
    };
    remplace("db 0 1 0 6 1 2", "db 0 1 0 6 1 1");
    remplace(" 0.5 3 ", " 0.5 1 ");
    EXPECT_EQ(lu, attendu);
}

// Damaged blocks: each is refused whole and the model in memory stays as it was (the message
// that the piece reader's entry shows is seen on screen below).
TEST_F(SheetGlobals, DamagedBlocksLeaveTheModelAsItWas)
{
    using Abime = std::function<void(GLOBALE*)>;
    auto zab = [](GLOBALE* g) { return sous(sous(g, 2, 0), 1, 0); };
    auto fgx = [](GLOBALE* g) { return sous(sous(g, 2, 0), 1, 1); };
    auto clef = [](GLOBALE* g) { return sous(sous(sous(g, 3, 0), 0, 0), 0, 0); };
    const struct {
        const char* quoi;
        Abime abime;
    } cas[] = {
        {"three fields", [](GLOBALE* g) { g->nbt = 3; }},
        {"databases not blocks", [](GLOBALE* g) { g->typ[1] = GLO_INT2; }},
        {"no document state", [](GLOBALE* g) { g->nbe[0] = 0; }},
        {"short document state", [](GLOBALE* g) { sous(g, 0, 0)->nbe[1] = 3; }},
        {"database of four shorts", [](GLOBALE* g) { sous(g, 1, 1)->nbe[0] = 4; }},
        {"database names as long texts", [](GLOBALE* g) { sous(g, 1, 0)->typ[1] = GLO_TXT256; }},
        {"negative count", [](GLOBALE* g) { g->nbe[1] = -1; }},
        {"a type without views", [=](GLOBALE* g) { fgx(g)->nbe[0] = 0; }},
        {"zones not a whole number of pages", [=](GLOBALE* g) { zab(g)->nbe[0] = 5; }},
        {"a zone of seven reals", [=](GLOBALE* g) { sous(zab(g), 0, 3)->nbe[3] = 7; }},
        {"a zone with five fields", [=](GLOBALE* g) { sous(zab(g), 0, 5)->nbt = 5; }},
        {"bit sets as integers", [=](GLOBALE* g) { sous(zab(g), 0, 0)->typ[4] = GLO_INT4; }},
        {"a view of three shorts", [=](GLOBALE* g) { sous(fgx(g), 0, 1)->nbe[0] = 3; }},
        {"types with different pages", [=](GLOBALE* g) { sous(sous(g, 2, 1), 1, 0)->nbe[0] = 4; }},
        {"nineteen window types", [](GLOBALE* g) { g->nbe[2] = 19; }},
        {"a key of three shorts", [=](GLOBALE* g) { clef(g)->nbe[1] = 3; }},
        {"a key whose pages are integers", [=](GLOBALE* g) { clef(g)->typ[0] = GLO_INT4; }},
        {"a response text of 80", [=](GLOBALE* g) { sous(sous(clef(g), 0, 1), 0, 0)->typ[2] = GLO_TXT80; }},
        {"a response of two bytes", [=](GLOBALE* g) { sous(sous(clef(g), 0, 0), 0, 1)->nbe[0] = 2; }},
    };
    construit_feuille(3, 2, 3, 4);
    const std::string avant = modele_complet();
    for (const auto& c : cas) {
        GLOBALE g{};
        ASSERT_EQ(gd_cree_globale_gdao(&g), 1);
        GLOBALE copie{};
        ASSERT_EQ(copie_stucture_globale(&g, &copie), 1);
        c.abime(&copie);
        EXPECT_EQ(gd_verifie_globale_gdao(&copie), 0) << c.quoi;
        EXPECT_EQ(gd_lit_globale_gdao(&copie), 0) << c.quoi;
        EXPECT_EQ(modele_complet(), avant) << c.quoi;
        // What the copy was cut from is given back whole.
        copie_stucture_globale(&g, &copie);
        desalloue_stucture_globale(&copie);
        desalloue_stucture_globale(&g);
    }
}

// Texts are taken within their slot, even without their terminator.
TEST_F(SheetGlobals, TextsEndWithinTheirSlot)
{
    construit_feuille(1, 1, 1, 1, 1);
    GLOBALE g{};
    ASSERT_EQ(gd_ecrit_gdao_globale(&g), 1);
    memset(sous(&g, 1, 0)->chp[1], 'A', 160);
    GLOBALE* rep = sous(sous(sous(sous(sous(&g, 3, 0), 0, 0), 0, 0), 0, 0), 0, 0);
    memset(rep->chp[2], 'B', 256);
    vide_modele();
    ASSERT_EQ(gd_lit_gdao_globale(&g), 1);
    desalloue_stucture_globale(&g);
    GD_SBDDGDAO m;
    ASSERT_EQ(gd_get_membre_liste_bdd(0, &m), 0);
    EXPECT_EQ(gdtest::texte_de(m.adrs), std::string(80, 'A'));
    EXPECT_EQ(gdtest::texte_de(m.nom_bdd), std::string(80, 'A'));
    char msg[256];
    int type = 0, format = 0;
    double val = 0;
    ASSERT_EQ(gd_retourne_reponse(1, 0, 3, 0, 201, 1, 0, &type, &format, msg, &val), 1);
    EXPECT_EQ(std::string(msg), std::string(255, 'B'));
}

// Takes every block the allocator can give, then gives a few back: some room, less than a sheet
// needs. Undone by rend().
struct Memoire {
    std::vector<std::pair<void*, unsigned>> pris;
    Memoire()
    {
        for (unsigned taille = 1u << 20; taille >= 8; taille /= 2)
            while (void* p = mallocC(taille))
                pris.push_back({p, taille});
        for (int k = 0; k < 4 && !pris.empty(); k++) {
            freeC(pris.back().first, pris.back().second);
            pris.pop_back();
        }
    }
    void rend()
    {
        for (auto& [p, t] : pris)
            freeC(p, t);
        pris.clear();
    }
    ~Memoire() { rend(); }
};

// The writer that cannot allocate a block gives 0 and an empty block.
TEST_F(SheetGlobals, WriterOutOfMemoryStoresNothing)
{
    construit_feuille(3, 2, 20, 10, 4);
    Memoire plein;
    GLOBALE g{};
    EXPECT_EQ(gd_ecrit_gdao_globale(&g), 0);
    EXPECT_EQ(g.nbt, 0);
    plein.rend();
    EXPECT_EQ(gd_ecrit_gdao_globale(&g), 1);
    desalloue_stucture_globale(&g);
}

// Piece files on screen, where the modeller reads them with its tables and windows.
class SheetGlobalsOnScreen : public gdtest::Document {
protected:
    // A header written on its own puts its annex files in the annex directories: here, the
    // test's directory.
    void ecrit_entete(int mode, const char* nom, const std::function<void(GLOBALE*)>& abime)
    {
        const std::filesystem::path ici = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        GLOBALE entete{};
        ASSERT_EQ(ecrit_entete_fichier_binaire(mode, nom, &entete), 0);
        abime(&entete);
        ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), nom, &entete), 0);
        desalloue_stucture_globale(&entete);
        std::filesystem::current_path(ici);
    }
    static void vide_modele()
    {
        gd_free_liste_bdd();
        gd_free_liste_fen();
        gd_libere_voc();
    }
    void SetUp() override
    {
        Document::SetUp();
        gd_init_liste_voc();
    }
    void TearDown() override
    {
        gd_libere_voc();
        Document::TearDown();
    }
};

// Real piece files, read as the modeller reads them: a record-card piece keeps its sheet, a plain piece and an older piece without
// the sheet field open and leave the model as it was.
TEST_F(SheetGlobalsOnScreen, PieceFilesKeepTheSheet)
{
    const std::string rep = dir_.path().string();
    double a[3] = {0, 0, 0}, b[3] = {10, 5, 0};
    int seg = -1;
    ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
    auto elements = [] {
        int n = 0;
        for (int e = 0; !fin_elt(e); e++)
            n += valid_elt(e) && l_type(e) == 2;
        return n;
    };
    auto efface = [] {
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) == 2)
                sup_bdd_elt(e);
    };
    construit_feuille(3, 2, 3, 10);
    const std::string feuille = modele_complet();
    ASSERT_EQ(ecrit_bdd_elt_general(1, rep.c_str(), "FICHE.PCE", "FICHE.SAT", ""), 1);
    ASSERT_EQ(ecrit_bdd_elt_general(0, rep.c_str(), "SIMPLE.PCE", "SIMPLE.SAT", ""), 1);
    // An older piece: its header has no sheet block in its fourth field.
    ecrit_entete(0, "ANCIEN.PCE", [](GLOBALE* entete) {
        desalloue_champs_globale(entete->nbe[3], entete->typ[3], entete->chp[3]);
        entete->chp[3] = nullptr;
        entete->nbe[3] = 0;
    });
    // The annex files written beside the pieces (palette, layers, textures, ...) are not what is
    // tested here: they go, and the modeller's tables stay as they are.
    for (const auto& f : std::filesystem::directory_iterator(dir_.path()))
        if (f.path().extension() != ".PCE" && f.path().extension() != ".SAT" && f.path().extension() != ".MAX" &&
            f.path().extension() != ".DAT")
            std::filesystem::remove_all(f.path());
    char lu[256];
    efface();
    vide_modele();
    const std::string vide = modele_complet();
    ASSERT_EQ(lire_bdd_elt_general(1, rep.c_str(), "FICHE.PCE", "FICHE.SAT", lu), 1);
    EXPECT_EQ(elements(), 1);
    EXPECT_EQ(modele_complet(), feuille);
    for (const char* nom : {"SIMPLE.PCE", "ANCIEN.PCE"}) {
        efface();
        const std::string avant = modele_complet();
        EXPECT_EQ(lire_bdd_elt_general(1, rep.c_str(), nom, "", lu), 1) << nom;
        EXPECT_EQ(elements(), 1) << nom;
        EXPECT_EQ(modele_complet(), avant) << nom;
    }
    efface();
    vide_modele();
    EXPECT_EQ(lire_bdd_elt_general(1, rep.c_str(), "SIMPLE.PCE", "", lu), 1);
    EXPECT_EQ(modele_complet(), vide);
}

// A piece whose sheet is damaged is read without it; the error window says so and the sheet in
// memory stays as it was.
TEST_F(SheetGlobalsOnScreen, DamagedSheetInAPieceIsRefused)
{
    const std::string rep = dir_.path().string();
    double a[3] = {0, 0, 0}, b[3] = {10, 5, 0};
    int seg = -1;
    ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
    construit_feuille(2, 2, 2, 3);
    // A view list without views.
    ecrit_entete(1, "ABIME.PCE", [](GLOBALE* entete) {
        GLOBALE* vues = sous(sous(reinterpret_cast<GLOBALE*>(entete->chp[3]), 2, 1), 1, 1);
        desalloue_champs_globale(vues->nbe[0], vues->typ[0], vues->chp[0]);
        vues->chp[0] = nullptr;
        vues->nbe[0] = 0;
    });
    for (const auto& f : std::filesystem::directory_iterator(dir_.path()))
        if (f.path().extension() != ".PCE" && f.path().extension() != ".SAT" && f.path().extension() != ".MAX" &&
            f.path().extension() != ".DAT")
            std::filesystem::remove_all(f.path());
    sup_bdd_elt(seg);
    const std::string avant = modele_complet();
    char lu[256];
    int r = 0, largeur = 0;
    joue_avec([&] { r = lire_bdd_elt_general(1, rep.c_str(), "ABIME.PCE", "", lu); },
              [&] { largeur = ferme_fenetre_erreur(); });
    EXPECT_EQ(r, 1);
    EXPECT_GT(largeur, 0) << "no error window";
    int segments = 0;
    for (int e = 0; !fin_elt(e); e++)
        segments += valid_elt(e) && l_type(e) == 2;
    EXPECT_EQ(segments, 1);
    EXPECT_EQ(modele_complet(), avant);
    // The message is the sheet group's.
    char texte[256] = "";
    int longueur = 0;
    ASSERT_EQ(f_er_lire(9, GD_ERR_GLOBALE, texte, &longueur), 0);
    EXPECT_NE(std::string(texte).find("damaged"), std::string::npos);
}

// A record-card piece whose sheet cannot be written is not written: the failure is shown and no
// file is left with part of a sheet.
TEST_F(SheetGlobalsOnScreen, PieceWithoutRoomForItsSheetIsNotWritten)
{
    construit_feuille(3, 2, 20, 10, 4);
    const std::string rep = dir_.path().string();
    int r = -1, largeur = 0;
    {
        Memoire plein;
        joue_avec([&] { r = ecrit_bdd_elt_general(1, rep.c_str(), "PLEIN.PCE", "PLEIN.SAT", ""); },
                  [&] { largeur = ferme_fenetre_erreur(); });
    }
    EXPECT_EQ(r, 0);
    EXPECT_GT(largeur, 0) << "no error window";
    GLOBALE entete{};
    int version = 0;
    if (std::filesystem::exists(dir_.file("PLEIN.PCE"))) {
        // Whatever is there holds no sheet.
        if (lire_bdd_bin(2, rep.c_str(), "PLEIN.PCE", 0, &version, &entete) == 0 && entete.nbt >= 4) {
            EXPECT_EQ(entete.nbe[3], 0);
        }
        desalloue_stucture_globale(&entete);
    }
}

// The responses file of a record card: the name cut at the last '.' of its file name.
TEST(SheetResponsesFile, NameCutAtTheFileNamesLastPoint)
{
    const struct {
        const char* fic;
        const char* rep;
    } cas[] = {
        {"PLAN.PCE", "PLAN.REP"},
        {"PLAN", "PLAN.REP"},
        {"/fiches/v1.2/PLAN", "/fiches/v1.2/PLAN.REP"},
        {"/fiches/v1.2/PLAN.A.PCE", "/fiches/v1.2/PLAN.A.REP"},
        {"fiches.d/", "fiches.d/.REP"},
        {"", ".REP"},
    };
    for (const auto& c : cas) {
        char nom[256];
        EXPECT_EQ(gd_gen_nom_rep(c.fic, nom), 0);
        EXPECT_STREQ(nom, c.rep) << c.fic;
    }
    char nom[256];
    gd_gen_nom_rep(std::string(400, 'x').c_str(), nom);
    EXPECT_EQ(std::string(nom), std::string(251, 'x') + ".REP");
}

}  // namespace
