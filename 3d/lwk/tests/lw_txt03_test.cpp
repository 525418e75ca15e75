// The material dialog on the shared X server: every field type and scale of a field page shown
// in its state entries and taken back, item bounds, the browse button, the shaders without
// vocabulary or page, a stored texture loaded and stored back, and the preview of each model
// kind read back from the panel's zone and from its image files, with the icons and the mosaic.
#include "lw_ecran.h"

#include "ba_choix_test.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"

#include "bd_loc.h"
#include "io_pan.h"
#include "x11_ini.h"
#include "x11_itm.h"
#include "x11_xt.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using lwtest::DisplayDriver;
using namespace std::chrono_literals;

const char* const entete = "#  Fichier de type texture      : Ne pas modifier cette Ligne :\n";

// A texture's arguments, category by category.
struct Arguments {
    std::string noms[4];
    std::vector<int> ni[4];
    std::vector<double> nd[4];
    std::vector<std::string> ns[4];
    bool operator==(const Arguments&) const = default;
};

Arguments arguments(const t_instance_shader& t)
{
    Arguments a;
    for (int c = 0; c < 4; c++) {
        const t_shader_unitaire& u = t.comp[c];
        a.noms[c] = u.nom_shader;
        for (int k = 0; k < u.nb_int; k++)
            a.ni[c].push_back(u.arg_int[k]);
        for (int k = 0; k < u.nb_dou; k++)
            a.nd[c].push_back(u.arg_dou[k]);
        for (int k = 0; k < u.nb_str; k++)
            a.ns[c].push_back(std::string(u.arg_str[k], strnlen(u.arg_str[k], 80)));
    }
    return a;
}

void libere(t_instance_shader& t)
{
    for (t_shader_unitaire& u : t.comp) {
        if (u.arg_int)
            freeC(u.arg_int, unsigned(u.nb_int * sizeof(int)));
        if (u.arg_dou)
            freeC(u.arg_dou, unsigned(u.nb_dou * sizeof(double)));
        if (u.arg_str)
            freeC(u.arg_str, unsigned(u.nb_str * 80));
    }
    t = t_instance_shader{};
}

// The dialog's temporary texture, copied out through the table's own copy.
Arguments temporaire()
{
    t_instance_shader t{};
    LiMaterial m = 0;
    t_texture_space e{};
    recup_shader_tmp(&m, &t, &e);
    Arguments a = arguments(t);
    libere(t);
    lwk_delete_materiau(&m);
    if (e.ex && e.ts)
        LiShaderDestroy(e.ts);
    return a;
}

class Material : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        cfg_ = dir_ / "cfg";
        fs::create_directories(cfg_);
        std::snprintf(sstate[1], LONG_SSTATE, "%s", cfg_.c_str());
        std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
        bstate[BS_TEXTURES_VISIBLES] = 1;
        rstate[RS_COEF_UNITE] = 1;
        for (int k = 154; k <= 157; k++)
            istate[k] = 0;
        istate[IS_PRIMITIVE_APERCU] = 2, istate[IS_PUISSANCE_UNITE] = 2;
        libere_tableau_textures();
        libere_tableau_shaders();
        ASSERT_EQ(lit_tableau_shaders((zvtest::source_dir() / "data").c_str()), 0);
        lit_tableau_textures(cfg_.c_str(), "DEFAULT.TTU");
        ASSERT_EQ(nb_textures, 1);
    }
    void TearDown() override
    {
        batest::script_choix() = {};
        fin_edit_shader();
        lwk_type_fen2(0);
        decharge_panels();
        DisplayDriver::TearDown();
    }
    void ecrit(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    void textures(const std::string& corps)
    {
        ecrit(cfg_ / "T.TTU", entete + corps);
        libere_tableau_textures();
        ASSERT_EQ(lit_tableau_textures(cfg_.c_str(), "T.TTU"), 0);
    }
    // The pixels of the preview zone as red, green, blue, row after row.
    std::vector<std::array<int, 3>> zone_pixels(int* largeur = nullptr, int* hauteur = nullptr)
    {
        settle();
        int nb = 1, z[5] = {}, W[5] = {}, H[5] = {};
        recupere_info_zone_graph(&nb, 10, 1, z, W, H);
        std::vector<std::array<int, 3>> p;
        if (nb < 1) {
            ADD_FAILURE() << "no preview zone";
            return p;
        }
        if (largeur)
            *largeur = W[0], *hauteur = H[0];
        const Window w = XtWindow(grx_recup_objet_bout(z[0]));
        XImage* im = XGetImage(peer_, w, 0, 0, unsigned(W[0]), unsigned(H[0]), AllPlanes, ZPixmap);
        if (!im) {
            ADD_FAILURE() << "no image of the zone";
            return p;
        }
        for (int y = 0; y < H[0]; y++)
            for (int x = 0; x < W[0]; x++) {
                const unsigned long v = XGetPixel(im, x, y);
                p.push_back({int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)});
            }
        XDestroyImage(im);
        return p;
    }
    // The pixels of an image file read through the driver, as red, green, blue.
    std::vector<std::array<int, 3>> fichier_pixels(const fs::path& dir, const char* nom, int* l, int* h)
    {
        std::vector<std::array<int, 3>> p;
        char d[LONG_SSTATE], n[LONG_SSTATE];
        std::snprintf(d, sizeof d, "%s", dir.c_str());
        std::snprintf(n, sizeof n, "%s", nom);
        if (lwk_taille_fichier(d, n, l, h) != 0) {
            ADD_FAILURE() << nom << " not readable";
            return p;
        }
        lwk_set_control_values(4, 1);
        if (lwk_lit_fichier(d, n) != 0) {
            ADD_FAILURE() << nom << " not shown";
            return p;
        }
        std::vector<unsigned char> rgb(size_t(*l) * size_t(*h) * 3), index(size_t(*l) * size_t(*h));
        EXPECT_EQ(lwk_recup_image_rgb(rgb.data(), index.data(), *h, *l), 0);
        lwk_libere_image();
        // The driver's buffer holds blue, green, red.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            p.push_back({rgb[i + 2], rgb[i + 1], rgb[i]});
        return p;
    }
    fs::path cfg_;
};

// ---- Field pages: a vocabulary of the test's own.

struct Champ {
    int type;
    char typ_st;
    int no_st;
    double tri[3];
    const char* str;
};

struct CasPage {
    const char* nom;
    std::vector<Champ> champs;
    double coef;
    // What the page shows ("i30" integer state 30, "r", "b", "s" with a text), what the user
    // leaves there before the values are taken, and the texture's arguments then.
    std::map<std::string, double> montre;
    std::map<std::string, std::string> montre_texte;
    std::map<std::string, double> tape;
    std::vector<int> entiers;
    std::vector<double> reels;
    std::vector<std::string> textes;
};

double lit(const std::string& k)
{
    const int n = std::stoi(k.substr(1));
    switch (k[0]) {
    case 'i': return istate[n];
    case 'b': return bstate[n];
    case 'r': return rstate[n];
    default: return 0;
    }
}

void pose(const std::string& k, double v)
{
    const int n = std::stoi(k.substr(1));
    switch (k[0]) {
    case 'i': istate[n] = int(v); break;
    case 'b': bstate[n] = int(v); break;
    case 'r': rstate[n] = v; break;
    default: break;
    }
}

std::string ligne_item(const Champ& c, int rang)
{
    const std::string r = std::to_string(10 + 18 * rang), n = std::to_string(c.no_st);
    switch (c.typ_st) {
    case 'I': return "|ISTATE|" + n + "|0|1||F" + std::to_string(rang) + "|" + r + ",150,6|";
    case 'R': return "|RSTATE|" + n + "|0|1||F" + std::to_string(rang) + "|" + r + ",150,8|";
    case 'S': return "|SSTATE|" + n + "|0|1||F" + std::to_string(rang) + "|" + r + ",150,20|";
    default: return "|BSTATE|" + n + "|0|1||F" + std::to_string(rang) + "|" + r + ",10|";
    }
}

// Every field type through every state array it is paired with: the page shows the scaled
// value, closing it keeps the value in the vocabulary, and the values left in the entries reach
// the temporary texture scaled back.
TEST_F(Material, FieldPagesShowAndTakeEveryTypeAndScale)
{
    const CasPage cas[] = {
        {"real in percent", {{2, 'I', 30, {0.25, 0, 0}, ""}}, 1, {{"i30", 25}}, {}, {{"i30", 25}}, {}, {0.25}, {}},
        {"colour in 0-255", {{3, 'I', 30, {1.0, 0.5, 0.0}, ""}}, 1, {{"i30", 255}, {"i31", 127}, {"i32", 0}}, {},
         {{"i30", 255}, {"i31", 127}, {"i32", 0}}, {}, {1.0, 127 / 255.0, 0.0}, {}},
        {"integer before a text in tenths", {{1, 'I', 30, {7, 0, 0}, ""}}, 1, {{"i30", 70}}, {}, {{"i30", 73}}, {7}, {}, {}},
        {"integer after a text unscaled", {{5, 'S', 41, {}, "a.png"}, {1, 'I', 30, {7, 0, 0}, ""}}, 1, {{"i30", 7}},
         {{"s41", "a.png"}}, {{"i30", 9}}, {9}, {}, {"a.png"}},
        {"length through a real", {{6, 'R', 30, {0.002, 0, 0}, ""}}, 1000, {{"r30", 2.0}}, {}, {{"r30", 3.0}}, {}, {0.003}, {}},
        {"length through an integer", {{6, 'I', 30, {0.5, 0, 0}, ""}}, 10, {{"i30", 500}}, {}, {{"i30", 250}}, {}, {0.25}, {}},
        {"integer through a real", {{1, 'R', 30, {3, 0, 0}, ""}}, 1, {{"r30", 3}}, {}, {{"r30", 4.7}}, {4}, {}, {}},
        {"real through a real", {{2, 'R', 30, {0.75, 0, 0}, ""}}, 1, {{"r30", 0.75}}, {}, {{"r30", 0.5}}, {}, {0.5}, {}},
        {"vector through reals", {{4, 'R', 30, {1, 2, 3}, ""}}, 10, {{"r30", 10}, {"r31", 20}, {"r32", 30}}, {},
         {{"r30", 10}, {"r31", 20}, {"r32", 30}}, {}, {1, 2, 3}, {}},
        {"colour through reals", {{3, 'R', 30, {0.1, 0.2, 0.3}, ""}}, 10, {{"r30", 0.1}, {"r31", 0.2}, {"r32", 0.3}}, {},
         {{"r30", 0.4}, {"r31", 0.2}, {"r32", 0.3}}, {}, {0.4, 0.2, 0.3}, {}},
        {"colour button", {{3, 'B', 11, {1.0, 0.5, 0.0}, ""}}, 1, {{"i13", 255}, {"i14", 127}, {"i15", 0}}, {},
         {{"i13", 0}, {"i14", 0}, {"i15", 255}}, {}, {0, 0, 1}, {}},
        {"integer through a flag", {{1, 'B', 30, {1, 0, 0}, ""}}, 1, {{"b30", 1}}, {}, {{"b30", 0}}, {0}, {}, {}},
        {"real through a flag", {{2, 'B', 30, {0, 0, 0}, ""}}, 1, {{"b30", 0}}, {}, {{"b30", 1}}, {}, {1}, {}},
        {"two texts", {{5, 'S', 41, {}, "b.tif"}, {5, 'S', 83, {}, "/img"}}, 1, {}, {{"s41", "b.tif"}, {"s83", "/img"}}, {},
         {}, {}, {"b.tif", "/img"}},
    };
    ASSERT_TRUE(montre_panels(110));
    // The test's vocabulary for the colour category, restored before the tables are freed.
    t_shader* vrai_shaders = shaders[0];
    const int vrai_nb = nb_shader[0];
    t_pan_lwk* vrai_pan = panel_lwk;
    const int vrai_nb_pan = nb_panel_lwk;
    t_shader v{};
    t_pan_lwk pan{};
    std::vector<std::array<char, 80>> lignes;
    struct Remet {
        std::function<void()> f;
        ~Remet() { f(); }
    } remet{[&] { shaders[0] = vrai_shaders, nb_shader[0] = vrai_nb, panel_lwk = vrai_pan, nb_panel_lwk = vrai_nb_pan; }};
    for (const CasPage& c : cas) {
        SCOPED_TRACE(c.nom);
        v = t_shader{};
        v.ind_istate = 9;
        v.no_panel = 0;
        std::snprintf(v.nom_shader, sizeof v.nom_shader, "page %s", c.nom);
        v.nb_chp = int(c.champs.size());
        lignes.clear();
        std::array<char, 80> l{};
        std::snprintf(l.data(), l.size(), "|TAILLE|%d,300|", 20 + 18 * int(c.champs.size()));
        lignes.push_back(l);
        for (size_t k = 0; k < c.champs.size(); k++) {
            t_shader_unit& f = v.comp[k];
            std::snprintf(f.chp, sizeof f.chp, "f%zu", k);
            f.type = c.champs[k].type;
            f.typ_st = c.champs[k].typ_st;
            f.no_st = c.champs[k].no_st;
            std::memcpy(f.tri, c.champs[k].tri, sizeof f.tri);
            std::snprintf(f.str, sizeof f.str, "%s", c.champs[k].str);
            std::snprintf(l.data(), l.size(), "%s", ligne_item(c.champs[k], int(k)).c_str());
            lignes.push_back(l);
        }
        pan.nb_chp = int(lignes.size());
        pan.chp_pan = reinterpret_cast<char(*)[80]>(lignes.data());
        shaders[0] = &v, nb_shader[0] = 1, panel_lwk = &pan, nb_panel_lwk = 1;
        rstate[RS_COEF_UNITE] = c.coef;
        istate[IS_SHADER_PAGE_1] = 9;
        init_shader_tmp();
        const t_shader avant = v;
        std::map<std::string, double> vu;
        std::map<std::string, std::string> vu_texte;
        lwk_type_fen2(1);
        const int r = joue([&] { return lwk_page_shader(0, 9); },
                           [&] {
                               const Window w = attend_fenetre(v.nom_shader);
                               for (const auto& [k, x] : c.montre)
                                   vu[k] = lit(k);
                               for (const auto& [k, x] : c.montre_texte)
                                   vu_texte[k] = sstate[std::stoi(k.substr(1))];
                               if (w)
                                   zvtest::send_close_request(peer_, w);
                           });
        EXPECT_EQ(r, 0);
        for (const auto& [k, x] : c.montre)
            EXPECT_NEAR(vu[k], x, 1e-9) << k;
        EXPECT_EQ(vu_texte, c.montre_texte);
        // Accepting the page kept the values it showed: the vocabulary is as before (the colour
        // through 0-255 loses what 255 steps cannot hold).
        for (size_t k = 0; k < c.champs.size(); k++)
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(v.comp[k].tri[i], avant.comp[k].tri[i], 1 / 255.0) << k << " " << i;
        // The values left in the entries reach the temporary texture.
        lwk_type_fen2(1);
        for (const auto& [k, x] : c.tape)
            pose(k, x);
        for (const Champ& f : c.champs)
            if (f.typ_st == 'S')
                std::snprintf(sstate[f.no_st], LONG_SSTATE, "%s", f.str);
        EXPECT_EQ(maj_shader_tmp(0, 9, 0), 0);
        const Arguments a = temporaire();
        EXPECT_EQ(a.noms[0], v.nom_shader);
        EXPECT_EQ(a.ni[0], c.entiers);
        ASSERT_EQ(a.nd[0].size(), c.reels.size());
        for (size_t k = 0; k < c.reels.size(); k++)
            EXPECT_NEAR(a.nd[0][k], c.reels[k], 1e-12) << k;
        EXPECT_EQ(a.ns[0], c.textes);
        lwk_type_fen2(0);
        detruit_shader_tmp();
    }
}

// The page's integer items are bounded (the angle to 0..360, the colours' entries to 0..255,
// the others to 0..100) and the bounded value written back; the browse button fills the page's
// own text fields and leaves the configuration directory; a shader outside the vocabulary
// changes nothing and one without a page shows nothing.
TEST_F(Material, ItemsAreBoundedAndTheBrowseKeepsTheConfiguration)
{
    istate[IS_SHADER_PAGE_1] = 3;  // wrapped image
    init_shader_tmp();
    lwk_type_fen2(1);
    const struct {
        int item, tape, attendu;
    } bornes[] = {{20, 400, 360}, {20, -30, 0}, {20, 270, 270}, {21, 150, 100}, {22, -1, 0}, {22, 60, 60}, {11, 300, 255}, {11, 128, 128}};
    for (const auto& b : bornes) {
        istate[b.item] = 5;
        int v = b.tape;
        EXPECT_EQ(shader_general(2, b.item, &v, nullptr, nullptr), 0);
        EXPECT_EQ(v, b.attendu) << b.item << " " << b.tape;
        EXPECT_EQ(istate[b.item], b.attendu) << b.item << " " << b.tape;
    }
    // The image's extents s, t and angle are its three integers, unscaled after its texts.
    EXPECT_EQ(temporaire().ni[0], (std::vector<int>{100, 60, 270}));
    const std::string config = sstate[1];
    batest::script_choix().actif = true;
    batest::script_choix().reponse = 1;
    batest::script_choix().repertoire = "/les/images/";
    batest::script_choix().nom = "bois.png";
    int drapeau = 1;
    EXPECT_EQ(shader_general(1, 100, &drapeau, nullptr, nullptr), 0);
    EXPECT_EQ(std::string(sstate[1]), config) << "the configuration directory stays";
    EXPECT_STREQ(sstate[41], "bois.png");
    EXPECT_STREQ(sstate[83], "/les/images/");
    EXPECT_EQ(temporaire().ns[0], (std::vector<std::string>{"bois.png", "/les/images/"}));
    // A refused choice changes nothing.
    batest::script_choix().reponse = 0;
    const Arguments avant = temporaire();
    EXPECT_EQ(shader_general(1, 100, &drapeau, nullptr, nullptr), 0);
    EXPECT_EQ(temporaire(), avant);
    EXPECT_STREQ(sstate[41], "bois.png");
    lwk_type_fen2(0);
    // A shader missing from the vocabulary leaves the category as it was.
    EXPECT_EQ(maj_shader_init(0, 99), 0);
    EXPECT_EQ(temporaire(), avant);
    // A shader without a page ("none" transparency, id 2): 1, no window, no state changed.
    std::vector<int32_t> b(bstate, bstate + nbt_bstate), i(istate, istate + nbt_istate);
    EXPECT_EQ(lwk_page_shader(1, 2), 1);
    EXPECT_EQ(lwk_page_shader(2, 77), 1) << "not in the vocabulary";
    EXPECT_EQ(std::vector<int32_t>(bstate, bstate + nbt_bstate), b);
    EXPECT_EQ(std::vector<int32_t>(istate, istate + nbt_istate), i);
    EXPECT_EQ(std::string(sstate[1]), config);
}

// A field page of the vocabulary shows its values in state entries that mean something else to
// the rest of the program (the colour buttons' red, green and blue in the lit option colour, the
// continuation element, the automatic save period, the undo counters and the next trajectory
// number; the factors in the grid steps, the altitude and the tolerance; the image's extents in
// the text attachment and the technology count): the item windows keep the state arrays aside
// while it is open, so that accepted it leaves the whole state as it found it, the vocabulary and
// the temporary texture keeping its values.
TEST_F(Material, AFieldPageGivesBackTheStateItBorrows)
{
    const struct {
        int categorie, id;
        const char* nom;
        std::map<std::string, double> montre;
        std::vector<double> reels;
    } cas[] = {
        {0, 4, "wrapped checker", {{"i10", 255}, {"i11", 255}, {"i12", 255}, {"i13", 0}, {"i15", 0}, {"r1", 1}},
         {1, 1, 1, 1, 0, 0, 0}},
        {2, 4, "plastic", {{"i13", 255}, {"i14", 255}, {"i15", 255}, {"r1", 0}, {"r2", 0.7}, {"r4", 20}},
         {0, 0.7, 0.3, 20, 1, 1, 1}},
        {0, 3, "wrapped image", {{"i20", 0}, {"i21", 100}, {"i22", 100}, {"r1", 1}}, {1}},
    };
    ASSERT_TRUE(montre_panels(110));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        istate[IS_SHADER_PAGE_1 + c.categorie] = c.id;
        istate[IS_COULEUR_OPTION_ALLUMEE] = 3, istate[IS_ELEMENT_SUITE] = 4, istate[IS_PERIODE_SAUVEGARDE_AUTO] = 20;
        istate[IS_JUSTIFICATION_SYMBOLE] = 2, istate[IS_STYLE_TRACE] = 1, istate[IS_NOEL_DMOINS] = 5;
        istate[IS_DMOINS_ANNEXE] = 6, istate[IS_TRAJET_SUIVANT] = 42, istate[IS_DECIMALES_COTE] = 3;
        istate[IS_ATTACHE_TEXTE_LIGNE] = 2, istate[IS_MULTITECHNOS] = 1;
        rstate[RS_PAS_GRILLE_1] = 0.5, rstate[RS_ALTITUDE] = 2.5, rstate[RS_PAS_GRILLE_2] = 10, rstate[RS_TOLERANCE] = 0.01;
        for (int k : {BS_CERCLE, BS_SUITE, BS_COLILL, 62, 63, 64, 65, 66, 67})
            bstate[k] = 1;
        const t_shader* v = nullptr;
        for (int k = 0; k < nb_shader[c.categorie]; k++)
            if (shaders[c.categorie][k].ind_istate == c.id)
                v = &shaders[c.categorie][k];
        ASSERT_NE(v, nullptr);
        ASSERT_STREQ(v->nom_shader, c.nom);
        const t_shader vocabulaire = *v;
        init_shader_tmp();
        const std::vector<int32_t> i(istate, istate + nbt_istate), b(bstate, bstate + nbt_bstate);
        const std::vector<double> r(rstate, rstate + nbt_rstate);
        const std::string s(sstate[0], size_t(nbt_sstate) * LONG_SSTATE);
        std::map<std::string, double> vu;
        lwk_type_fen2(c.categorie + 1);
        const int rep = joue([&] { return lwk_page_shader(c.categorie, c.id); },
                             [&] {
                                 const Window w = attend_fenetre(c.nom);
                                 for (const auto& [k, x] : c.montre)
                                     vu[k] = lit(k);
                                 if (w)
                                     zvtest::send_close_request(peer_, w);
                             });
        EXPECT_EQ(rep, 0);
        for (const auto& [k, x] : c.montre)
            EXPECT_NEAR(vu[k], x, 1e-9) << k << " shown while the page is open";
        EXPECT_EQ(std::vector<int32_t>(istate, istate + nbt_istate), i);
        EXPECT_EQ(std::vector<int32_t>(bstate, bstate + nbt_bstate), b);
        EXPECT_EQ(std::vector<double>(rstate, rstate + nbt_rstate), r);
        EXPECT_EQ(std::string(sstate[0], size_t(nbt_sstate) * LONG_SSTATE), s);
        for (int k = 0; k < v->nb_chp; k++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(v->comp[k].tri[j], vocabulaire.comp[k].tri[j], 1e-12) << k << " " << j;
        const Arguments a = temporaire();
        EXPECT_EQ(a.noms[c.categorie], c.nom);
        ASSERT_EQ(a.nd[c.categorie].size(), c.reels.size());
        for (size_t k = 0; k < c.reels.size(); k++)
            EXPECT_NEAR(a.nd[c.categorie][k], c.reels[k], 1e-12) << k;
        lwk_type_fen2(0);
        detruit_shader_tmp();
    }
}

// A stored texture is loaded into the dialog: its four choices, its model and the vocabulary's
// field values come from it; stored back in place it is unchanged. A texture whose shader is not
// in the vocabulary loads with choice 1 and its arguments; abandoning ends the dialog.
TEST_F(Material, AStoredTextureLoadsAndStoresBackUnchanged)
{
    textures("DTEXT | BOIS | wrapped checker | plain | plastic | modez | 4 | 3 | \n"
             "- 0 |  7 |  0 |  0 |  2 |  0 |  0 |  7 |  0 |  0 |  2 |  0 | \n"
             "+2.00000 | 0.20000 | 0.30000 | 0.40000 | 0.50000 | 0.60000 | 0.70000 | \n"
             "+0.25000 | 1.50000 | \n"
             "+0.10000 | 0.60000 | 0.40000 | 30.00000 | 1.00000 | 0.90000 | 0.80000 | \n"
             "+0.20000 | 3.00000 | \n"
             "DTEXT | VIEUX | disparu |  |  |  | 5 | 2 | \n"
             "- 0 |  1 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
             "+9.00000 | \n");
    ASSERT_EQ(nb_textures, 3);
    ASSERT_TRUE(montre_panels(110));
    ASSERT_EQ(lwk_edit_shader(30321, 0), 0);
    EXPECT_EQ(charge_shader_tmp(), 1) << "string state 53 names no texture";
    EXPECT_EQ(lwk_txt_maj_sst(5), 0);
    EXPECT_EQ(lwk_txt_maj_sst(-1), 0);
    EXPECT_EQ(temporaire().noms[0], "") << "positions outside the list load nothing";
    ASSERT_EQ(lwk_txt_maj_sst(0), 0);
    EXPECT_STREQ(sstate[53], "BOIS");
    EXPECT_EQ(istate[IS_SHADER_PAGE_1], 4);
    EXPECT_EQ(istate[IS_SHADER_PAGE_2], 3);
    EXPECT_EQ(istate[IS_SHADER_PAGE_3], 4);
    EXPECT_EQ(istate[IS_SHADER_PAGE_4], 2);
    EXPECT_EQ(istate[IS_PRIMITIVE_APERCU], 3);
    const Arguments stockee = arguments(tab_inst[1]);
    EXPECT_EQ(temporaire(), stockee);
    // The vocabulary holds the texture's values: the checker's size, colour and alternate colour.
    const t_shader* damier = nullptr;
    for (int k = 0; k < nb_shader[0]; k++)
        if (!std::strcmp(shaders[0][k].nom_shader, "wrapped checker"))
            damier = &shaders[0][k];
    ASSERT_NE(damier, nullptr);
    EXPECT_EQ(damier->comp[0].tri[0], 2.0);
    EXPECT_EQ(damier->comp[2].tri[2], 0.7);
    // Accepting a page of the plain transparency, then loading the texture again: the loaded
    // values win.
    lwk_type_fen2(2);
    rstate[RS_PAS_GRILLE_1] = 0.9;
    EXPECT_EQ(maj_shader_tmp(1, 3, 1), 0);
    lwk_type_fen2(0);
    ASSERT_EQ(lwk_txt_maj_sst(0), 0);
    for (int k = 0; k < nb_shader[1]; k++) {
        if (shaders[1][k].ind_istate == 3) {
            EXPECT_EQ(shaders[1][k].comp[0].tri[0], 0.25);
        }
    }
    // Stored back in place, unchanged.
    ajoute_liste_shader(1);
    EXPECT_EQ(arguments(tab_inst[1]), stockee);
    EXPECT_STREQ(tab_inst[1].nom_text, "BOIS");
    EXPECT_EQ(tab_inst[1].modele, 3);
    EXPECT_EQ(tab_inst[1].ind_icone, 4);
    // A shader that left the vocabulary: choice 1, its arguments kept.
    istate[IS_SHADER_PAGE_1] = 4;
    ASSERT_EQ(lwk_txt_maj_sst(1), 0);
    EXPECT_EQ(istate[IS_SHADER_PAGE_1], 1);
    EXPECT_EQ(temporaire().noms[0], "disparu");
    EXPECT_EQ(temporaire().nd[0], std::vector<double>{9.0});
    EXPECT_EQ(istate[IS_PRIMITIVE_APERCU], 2);
    // Abandon: the panel goes and the dialog's texture with it.
    EXPECT_TRUE(panel_ouvert_ref(108));
    EXPECT_EQ(lwk_abandon_textures(), 0);
    EXPECT_FALSE(panel_ouvert_ref(108));
    EXPECT_EQ(charge_shader_tmp(), 1);
    EXPECT_EQ(temporaire(), Arguments{});
}

// ---- The preview.

bool rouge(const std::array<int, 3>& p) { return p[0] > 60 && p[0] > 3 * p[1] + 10 && p[0] > 3 * p[2] + 10; }

int rouges(const std::vector<std::array<int, 3>>& p)
{
    int n = 0;
    for (const auto& x : p)
        n += rouge(x);
    return n;
}

// Each model kind is rendered in the panel's zone with the colour edited on the colour page, and
// saved as "IMGTMP" in the configuration directory memorised when the dialog opened; kind 4
// shows the floor alone; the flags and sizes the preview uses are given back.
TEST_F(Material, EachModelKindShowsTheEditedColour)
{
    istate[IS_SHADER_PAGE_1] = 2;  // plain colour
    ASSERT_TRUE(montre_panels(110));
    ASSERT_EQ(lwk_edit_shader(30321, 0), 0);
    ASSERT_TRUE(panel_ouvert_ref(108));
    settle();
    const std::string config = sstate[1];
    // Another directory in string state 1 afterwards does not move the preview's image.
    const fs::path ailleurs = dir_ / "ailleurs";
    fs::create_directories(ailleurs);
    std::snprintf(sstate[1], LONG_SSTATE, "%s", ailleurs.c_str());
    // The user edits the colour button of the plain colour's page: pure red.
    lwk_type_fen2(1);
    istate[IS_COULEUR_OPTION_ALLUMEE] = 255, istate[IS_ELEMENT_SUITE] = 0;
    int bleu = 0;
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 7;
    ASSERT_EQ(shader_general(2, 12, &bleu, nullptr, nullptr), 0);
    EXPECT_EQ(temporaire().nd[0], (std::vector<double>{1, 0, 0}));
    lwk_type_fen2(0);
    const int b76 = bstate[BS_PALETTE_GRIS], b79 = bstate[BS_CAMERA_FOCALE], b94 = bstate[BS_TAILLE_IMAGE_ETAT];
    const int i104 = istate[IS_LARGEUR_IMAGE], i105 = istate[IS_HAUTEUR_IMAGE], i106 = istate[IS_FORMAT_IMAGE_RENDU];
    int largeur = 0, hauteur = 0;
    for (int genre : {1, 2, 3, 4}) {
        SCOPED_TRACE(genre);
        fs::remove(cfg_ / "IMGTMP");
        ASSERT_EQ(lwk_maj_state(2, 158, genre, 0, nullptr, 0), 1);
        const auto p = zone_pixels(&largeur, &hauteur);
        ASSERT_FALSE(p.empty());
        if (genre == 1)
            screenshot("material-preview-cube");
        if (genre == 4)
            EXPECT_EQ(rouges(p), 0) << "the floor alone";
        else
            EXPECT_GT(rouges(p), int(p.size()) / 50) << "the model in the edited colour";
        ASSERT_TRUE(fs::exists(cfg_ / "IMGTMP"));
        EXPECT_FALSE(fs::exists(ailleurs / "IMGTMP"));
        int l = 0, h = 0;
        const auto f = fichier_pixels(cfg_, "IMGTMP", &l, &h);
        EXPECT_EQ(l, largeur);
        EXPECT_EQ(h, hauteur);
        EXPECT_EQ(rouges(f), rouges(p)) << "the file holds the image shown";
        EXPECT_EQ(bstate[BS_PALETTE_GRIS], b76);
        EXPECT_EQ(bstate[BS_CAMERA_FOCALE], b79);
        EXPECT_EQ(bstate[BS_TAILLE_IMAGE_ETAT], b94);
        EXPECT_EQ(istate[IS_LARGEUR_IMAGE], i104);
        EXPECT_EQ(istate[IS_HAUTEUR_IMAGE], i105);
        EXPECT_EQ(istate[IS_FORMAT_IMAGE_RENDU], i106);
    }
    // Every length of the scene and its camera is a multiple of the size unit: the sphere over
    // its checkered floor looks the same at every size exponent.
    ASSERT_EQ(lwk_maj_state(2, 158, 2, 0, nullptr, 0), 1);
    const auto unite = zone_pixels();
    for (int exposant : {0, 3, 5}) {
        ASSERT_EQ(lwk_maj_state(2, 282, exposant, 0, nullptr, 0), 1);
        const auto p = zone_pixels();
        ASSERT_EQ(p.size(), unite.size());
        size_t differents = 0;
        for (size_t k = 0; k < p.size(); k++)
            differents += p[k] != unite[k];
        EXPECT_LE(differents, p.size() / 200) << exposant;
    }
    std::snprintf(sstate[1], LONG_SSTATE, "%s", config.c_str());
}

// The add button makes the preview the new texture's icon: read back with the pixels shown,
// shown again from its file in the preview zone, and in the mosaic. An icon whose file is
// missing is rendered and saved under its name; a zone that is not open shows nothing.
TEST_F(Material, TheIconIsWrittenReadBackAndShownInTheMosaic)
{
    istate[IS_SHADER_PAGE_1] = 4;  // wrapped checker
    istate[IS_PRIMITIVE_APERCU] = 2;
    ASSERT_TRUE(montre_panels(110));
    ASSERT_EQ(lwk_edit_shader(30321, 0), 0);
    settle();
    lwk_type_fen2(1);
    rstate[RS_PAS_GRILLE_1] = 0.5;
    istate[IS_COULEUR_OPTION_ALLUMEE] = 250, istate[IS_ELEMENT_SUITE] = 0, istate[IS_PERIODE_SAUVEGARDE_AUTO] = 0;
    int v = 1;
    istate[IS_JUSTIFICATION_SYMBOLE] = 0, istate[IS_STYLE_TRACE] = 0, istate[IS_NOEL_DMOINS] = 5;
    ASSERT_EQ(shader_general(2, 15, &v, nullptr, nullptr), 0);
    lwk_type_fen2(0);
    const auto vu = zone_pixels();
    ASSERT_GT(rouges(vu), 0);
    std::snprintf(sstate[53], LONG_SSTATE, "ROUGE");
    ASSERT_EQ(lwk_aj_textures(), 0);
    ASSERT_EQ(nb_textures, 2);
    EXPECT_EQ(tab_inst[1].ind_icone, 1);
    EXPECT_EQ(tab_inst[1].modele, 2);
    ASSERT_TRUE(fs::exists(cfg_ / "DEFAULT.001"));
    int l = 0, h = 0;
    const auto icone = fichier_pixels(cfg_, "DEFAULT.001", &l, &h);
    EXPECT_EQ(rouges(icone), rouges(vu));
    // The icon shown again in the preview zone, over a cleared zone, gives the same pixels.
    int nb = 1, z[5] = {}, W[5] = {}, H[5] = {};
    recupere_info_zone_graph(&nb, 10, 1, z, W, H);
    ASSERT_EQ(nb, 1);
    select_bouton(z[0]);
    sysclearall_bouton();
    const auto imgtmp = fs::last_write_time(cfg_ / "IMGTMP");
    ASSERT_EQ(lwk_txt_maj_sst(0), 0);
    EXPECT_EQ(zone_pixels(), vu);
    EXPECT_EQ(fs::last_write_time(cfg_ / "IMGTMP"), imgtmp) << "an icon read is not rendered";
    // Missing icon 7: rendered and saved under its name.
    ASSERT_FALSE(fs::exists(cfg_ / "DEFAULT.007"));
    ASSERT_EQ(affiche_prim_preview(-7, 1), 0);
    ASSERT_TRUE(fs::exists(cfg_ / "DEFAULT.007"));
    fs::remove(cfg_ / "DEFAULT.007");
    ASSERT_EQ(affiche_prim_preview(7, 1), 0);
    EXPECT_TRUE(fs::exists(cfg_ / "DEFAULT.007")) << "a missing icon is rendered and saved";
    // A closed zone other than zone 1: nothing.
    const auto avant = zone_pixels();
    ASSERT_EQ(affiche_prim_preview(0, 11), 0);
    EXPECT_EQ(zone_pixels(), avant);
    // OK ends the dialog: no temporary texture, no scene to show, the panel closed and the
    // table saved as closing it saves it.
    const auto apres = zone_pixels();
    ASSERT_EQ(lwk_ok_textures(), 0);
    EXPECT_EQ(charge_shader_tmp(), 1);
    EXPECT_FALSE(panel_ouvert_ref(108));
    EXPECT_TRUE(fs::exists(cfg_ / "DEFAULT.TTU"));
    ASSERT_EQ(affiche_prim_preview(0, 1), 0);
    EXPECT_FALSE(apres.empty());
    // The mosaic shows the icon in its first cell.
    ASSERT_EQ(lwk_lib_textures(30326, 0), 0);
    settle();
    screenshot("material-mosaic");
    nb = 1;
    recupere_info_zone_graph(&nb, 10, 7, z, W, H);
    ASSERT_EQ(nb, 1);
    const Window w = XtWindow(grx_recup_objet_bout(z[0]));
    XImage* im = XGetImage(peer_, w, 0, 0, unsigned(W[0]), unsigned(H[0]), AllPlanes, ZPixmap);
    ASSERT_NE(im, nullptr);
    const int C = std::min((W[0] - 18) / 8, H[0] - 10);
    const double X = (W[0] - 8 * C) / 9.0;
    int n = 0;
    for (int y = 0; y < H[0]; y++)
        for (int x = int(X); x < int(X) + C; x++) {
            const unsigned long p = XGetPixel(im, x, y);
            n += rouge({int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)});
        }
    XDestroyImage(im);
    EXPECT_GT(n, 0) << "the icon in the mosaic's first cell";
}

} // namespace
