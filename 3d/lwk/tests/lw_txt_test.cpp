// Materials and textures of the drawing on the shared X server: the "prop_zor" record and the
// material of every primitive read back from the kit, textures built from a texture file with
// their own spaces, the OpenGL mapping, icon names, the texture list, and the add and remove
// buttons against the files left in the configuration directory.
#include "lw_ecran.h"

#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "io_ini.h"
#include "io_pan.h"
#include "x11_ini.h"
#include "x11_xt.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace lwtest {
std::vector<std::string>& messages();
}

// The texture names of the drawing's materials, by material number; the render tests set them
// too.
namespace lwtest {
std::map<int, std::string>& noms_materiaux()
{
    static std::map<int, std::string> m;
    return m;
}
} // namespace lwtest

namespace {

namespace fs = std::filesystem;
using lwtest::DisplayDriver;
using lwtest::noms_materiaux;

} // namespace

extern "C" int __real__Z24indique_texture_materiauiPc(int no_m, char* nom);
// indique_texture_materiau(int, char*), by its linker name: the tests' materials first.
extern "C" int __wrap__Z24indique_texture_materiauiPc(int no_m, char* nom)
{
    const auto i = noms_materiaux().find(no_m);
    if (i == noms_materiaux().end())
        return __real__Z24indique_texture_materiauiPc(no_m, nom);
    std::strcpy(nom, i->second.c_str());
    return 1;
}

namespace {

const char* const entete = "#  Fichier de type texture      : Ne pas modifier cette Ligne :\n";

class Looks : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        cfg_ = dir_ / "cfg";
        fs::create_directories(cfg_);
        std::snprintf(sstate[1], LONG_SSTATE, "%s", cfg_.c_str());
        bstate[BS_TEXTURES_VISIBLES] = 1;
        rstate[RS_COEF_UNITE] = 1;
        noms_materiaux().clear();
        lwtest::messages().clear();
        libere_tableau_textures();
        libere_tableau_shaders();
        ASSERT_EQ(lit_tableau_shaders((zvtest::source_dir() / "data").c_str()), 0);
        // No texture file: the built-in entry and the per-colour materials alone.
        lit_tableau_textures(cfg_.c_str(), "DEFAULT.TTU");
        ASSERT_EQ(nb_textures, 1);
    }
    void TearDown() override
    {
        noms_materiaux().clear();
        DisplayDriver::TearDown();
    }
    void ecrit(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    // A table of textures from a texture file written by the test.
    void textures(const std::string& corps)
    {
        ecrit(cfg_ / "T.TTU", entete + corps);
        libere_tableau_textures();
        ASSERT_EQ(lit_tableau_textures(cfg_.c_str(), "T.TTU"), 0);
    }
    // A chain of n squares.
    static LiReference chaine(int n)
    {
        LiReference l = 0;
        for (int i = 0; i < n; i++) {
            const double p[12] = {double(i), 0, 0, i + 1.0, 0, 0, i + 1.0, 1, 0, double(i), 1, 0};
            const int32_t token = LI_TOKEN_POSITION;
            _data r{};
            r.type = LI_DATA_TRIPLES;
            r.value.p = const_cast<double*>(p);
            l = LiPrimitiveReferenceAppend(l, LiPrimitiveReferenceCreate(LiPrimitiveCreatePolygon(4, 1, &token, &r)));
        }
        return l;
    }
    static std::vector<LiPrimitive> primitives(LiReference l)
    {
        std::vector<LiPrimitive> p;
        LiReference q = l;
        do {
            p.push_back(LiPrimitiveReferenceGetPrimitive(q));
            q = LiPrimitiveReferenceGetNext(q);
        } while (q != l);
        return p;
    }
    static std::vector<double> argument(LiShader s, const char* nom)
    {
        _data d{};
        if (LiShaderGetArg(s, nom, &d) != LI_STATUS_OK)
            return {};
        if (d.type == LI_DATA_DOUBLE)
            return {d.value.d};
        return {d.value.v[0], d.value.v[1], d.value.v[2]};
    }
    static std::string texte(LiShader s, const char* nom)
    {
        _data d{};
        return LiShaderGetArg(s, nom, &d) == LI_STATUS_OK && d.type == LI_DATA_STRING ? d.value.s : "";
    }
    fs::path cfg_;
};

// Every primitive of a chain gets the record packed from colour, layer and line style (each
// field held to its 8 bits) with its element, the record in its contents, and the material of
// its drawing colour, of the built-in entry for any other colour; textures switched off give
// the colour material too.
TEST_F(Looks, PrimitivesGetTheirRecordAndTheirColoursMaterial)
{
    const int R = grx_recup_max_couleur_reserve(), N = grx_recup_max_couleur_trace();
    ASSERT_GT(N, 2);
    ASSERT_EQ(nb_def_colors_lwk(), N);
    struct Case {
        int materiau, couleur, couche, trait, element;
        bool dessin; // a drawing colour
    } cases[] = {
        {0, R, 3, 1203, 40, true},          {0, R + N - 1, 0, 0, 7, true},
        {-(R + 1), 99, 12, 5, 8, true},     {0, R - 1, 1, 1, 9, false},
        {0, R + N, 2, 2, 10, false},        {0, R + 2, 300, 25699, 11, true},
        {0, R + 1, 0x1FF, 0x7FFF, 12, true}, {77, R + 2, 4, 101, 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.couleur) + " " + std::to_string(c.couche) + " " + std::to_string(c.trait));
        const LiReference l = chaine(3);
        LiReference avant = l;
        ASSERT_EQ(affecte_texture_light(&avant, c.element, c.materiau, c.couleur, c.couche, c.trait), 0);
        EXPECT_EQ(avant, l) << "the chain pointer is where it started";
        const int couleur = c.materiau < 0 ? -c.materiau : c.couleur;
        // Written out field by field, each cut to 8 bits.
        const uint32_t mot = uint32_t(couleur % 256) + uint32_t(c.couche % 256) * 256u +
                             uint32_t((c.trait % 100) % 256) * 65536u + uint32_t((c.trait / 100) % 256) * 16777216u;
        for (LiPrimitive p : primitives(l)) {
            _data d{};
            ASSERT_EQ(LiPrimitiveGetProperty(p, lwk_propriete_prim, &d), LI_STATUS_OK);
            const uint32_t* w = static_cast<const uint32_t*>(d.value.p);
            EXPECT_EQ(w[0], mot);
            EXPECT_EQ(w[1], uint32_t(c.element));
            LiProperty contenu[4] = {};
            ASSERT_EQ(rkit_primitive_contents(p, contenu, 4), 1);
            EXPECT_EQ(contenu[0], lwk_propriete_prim);
            const LiMaterial m = rkit_primitive_material(p);
            EXPECT_EQ(rkit_primitive_space(p), 0u);
            if (c.dessin) {
                EXPECT_EQ(m, def_color_lwk(couleur));
                int rgb[3];
                get_RGB_palette(couleur, rgb);
                const std::vector<double> k = argument(LiMaterialGetShader(m, LI_SHADER_COLOUR), "colour");
                ASSERT_EQ(k.size(), 3u);
                for (int i = 0; i < 3; i++)
                    EXPECT_DOUBLE_EQ(k[size_t(i)], rgb[i] / 255.0);
            } else {
                EXPECT_EQ(m, tab_text[0]);
                EXPECT_EQ(argument(LiMaterialGetShader(m, LI_SHADER_COLOUR), "colour"), (std::vector<double>{0.7, 0.7, 0.7}));
            }
        }
        LiPrimitiveReferenceDestroy(l, 1);
    }
}

// A texture file of a checker and of an image: the checker's length reaches the kit times the
// unit coefficient and maps through the shared "auto axis"; the image gets its own "auto axis
// xy" space from its size, extents and angle, and its file's full name. The primitives of a
// material naming them take their material and space, unless textures are not shown.
TEST_F(Looks, TexturesTakeTheirShadersAndSpaces)
{
    rstate[RS_COEF_UNITE] = 1000;
    textures("DTEXT | DAMIER | wrapped checker |  |  |  | 1 | 1 | \n"
             "- 0 |  7 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
             "+3.00000 | 1.00000 | 0.00000 | 0.00000 | 0.00000 | 0.00000 | 1.00000 | \n"
             "DTEXT | PHOTO | wrapped image |  |  |  | 2 | 1 | \n"
             "- 3 |  1 |  2 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
             "+ 50 | 200 |  90 | \n"
             "+2.00000 | \n"
             "+img.png | /les/images | \n");
    ASSERT_EQ(nb_textures, 3);
    const LiShader damier = LiMaterialGetShader(tab_text[1], LI_SHADER_COLOUR);
    EXPECT_EQ(argument(damier, "size"), std::vector<double>{3000.0});
    EXPECT_EQ(argument(damier, "alternate colour"), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(tab_space[1].ex, 0);
    const LiShader photo = LiMaterialGetShader(tab_text[2], LI_SHADER_COLOUR);
    EXPECT_EQ(texte(photo, "file name"), "/les/images/img.png");
    _data d{};
    EXPECT_EQ(LiShaderGetArg(photo, "space", &d), LI_STATUS_NOT_FOUND);
    EXPECT_EQ(LiShaderGetArg(photo, "angle", &d), LI_STATUS_NOT_FOUND);
    ASSERT_EQ(tab_space[2].ex, 1);
    int32_t classe = 0;
    const char* nom = nullptr;
    ASSERT_EQ(LiShaderEnquire(tab_space[2].ts, &classe, &nom), LI_STATUS_OK);
    EXPECT_EQ(classe, LI_SHADER_TEXTURE_SPACE);
    EXPECT_STREQ(nom, "auto axis xy");
    // The size is a length (type 6): 2 x 1000, then 50 % and 200 %.
    EXPECT_EQ(argument(tab_space[2].ts, "scale s"), std::vector<double>{1000.0});
    EXPECT_EQ(argument(tab_space[2].ts, "scale t"), std::vector<double>{4000.0});
    ASSERT_EQ(argument(tab_space[2].ts, "angle").size(), 1u);
    EXPECT_DOUBLE_EQ(argument(tab_space[2].ts, "angle")[0], piC / 2);

    noms_materiaux() = {{5, "DAMIER"}, {6, "PHOTO"}, {7, "INCONNUE"}, {8, ""}};
    const int c = grx_recup_max_couleur_reserve() + 1;
    struct Case {
        int materiau, montrees;
        LiMaterial m;
        LiShader espace;
    } cases[] = {{5, 1, tab_text[1], tab_space[0].ts}, {6, 1, tab_text[2], tab_space[2].ts},
                 {7, 1, def_color_lwk(c), 0},           {8, 1, def_color_lwk(c), 0},
                 {6, 0, def_color_lwk(c), 0},           {-c, 1, def_color_lwk(c), 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.materiau) + " " + std::to_string(k.montrees));
        bstate[BS_TEXTURES_VISIBLES] = k.montrees;
        LiReference l = chaine(2);
        ASSERT_EQ(affecte_texture_light(&l, 1, k.materiau, c, 0, 0), 0);
        for (LiPrimitive p : primitives(l)) {
            EXPECT_EQ(rkit_primitive_material(p), k.m);
            EXPECT_EQ(rkit_primitive_space(p), k.espace);
        }
        LiPrimitiveReferenceDestroy(l, 1);
    }

    // The OpenGL display's mapping: only the image texture of 3, 1 and 2 arguments answers.
    char rep[80] = "avant", fic[80] = "avant";
    double taille = -1;
    int i1 = -1, i2 = -1, i3 = -1;
    EXPECT_EQ(lwk_recup_mapping(6, rep, fic, &taille, &i1, &i2, &i3), 0);
    EXPECT_STREQ(rep, "/les/images");
    EXPECT_STREQ(fic, "img.png");
    EXPECT_EQ(taille, 2.0);
    EXPECT_EQ(i1, 50);
    EXPECT_EQ(i2, 200);
    EXPECT_EQ(i3, 90);
    for (int m : {5, 7, 8, 12345}) {
        char r2[80] = "avant", f2[80] = "avant";
        double t2 = -1;
        int a = -1, b = -1, e = -1;
        EXPECT_EQ(lwk_recup_mapping(m, r2, f2, &t2, &a, &b, &e), 1) << m;
        EXPECT_STREQ(r2, "avant");
        EXPECT_STREQ(f2, "avant");
        EXPECT_EQ(t2, -1);
        EXPECT_EQ(a + b + e, -3);
    }
}

// Icon names, the texture list and the length test of the vocabulary's reals.
TEST_F(Looks, IconNamesListAndLengthFields)
{
    const struct {
        const char* base;
        int n;
        const char* nom;
    } noms[] = {{"DEFAULT.", 7, "DEFAULT.007"}, {"DEFAULT.", 0, "DEFAULT.000"}, {"DEFAULT.", 1000, "DEFAULT.1000"},
                {"MAISON.", 42, "MAISON.042"},  {"", 5, ""}};
    for (const auto& n : noms) {
        char out[40] = "x";
        EXPECT_EQ(lwk_compose_nom_texture(n.base, n.n, out), 0);
        EXPECT_STREQ(out, n.nom);
    }
    textures("DTEXT | UN |  |  |  |  | 1 | 1 | \n- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
             "DTEXT | DEUX |  |  |  |  | 2 | 1 | \n- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n");
    maj_liste_state(8);
    const int avant = lnstate[8];
    ASSERT_EQ(lwk_txt_maj_lst(), 0);
    ASSERT_EQ(lnstate[8], avant + 2);
    EXPECT_STREQ(lsstate[8] + size_t(avant) * LONG_SSTATE, "UN");
    EXPECT_STREQ(lsstate[8] + size_t(avant + 1) * LONG_SSTATE, "DEUX");
    // Reals before each field of "wrapped checker": size 0, colour 1, alternate colour 4.
    const struct {
        int categorie, k;
        const char* shader;
        int longueur;
    } coefs[] = {{0, 0, "wrapped checker", 1}, {0, 1, "wrapped checker", 0}, {0, 4, "wrapped checker", 0},
                 {0, 7, "wrapped checker", 0}, {0, 0, "wrapped image", 0},  {0, 0, "inconnu", 0},
                 {3, 1, "modez", 1},           {3, 0, "modez", 0},          {2, 0, "plastic", 0}};
    for (const auto& q : coefs) {
        char nom[40];
        std::snprintf(nom, sizeof nom, "%s", q.shader);
        EXPECT_EQ(lwk_test_valeur_coef(q.categorie, q.k, nom), q.longueur) << q.shader << " " << q.k;
    }
}

// The remove button: texture 2 of three goes, its icon is deleted, icon 3 moves to 2 and the
// former texture 3 takes index and icon 2. Without a selection, or with a selection of no
// texture, nothing changes; a move that fails is reported.
TEST_F(Looks, RemovingATextureMovesTheIconsDown)
{
    const std::string trois = "DTEXT | A |  |  |  |  | 1 | 1 | \n- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
                              "DTEXT | B | wrapped checker |  |  |  | 2 | 3 | \n- 0 |  7 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
                              "+0.50000 | 1.00000 | 0.00000 | 0.00000 | 0.00000 | 0.00000 | 1.00000 | \n"
                              "DTEXT | C | simple wood |  |  |  | 3 | 2 | \n- 0 |  7 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
                              "+2.00000 | 1.00000 | 1.00000 | 1.00000 | 0.00000 | 0.00000 | 0.00000 | \n";
    auto icones = [&] {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::directory_iterator(cfg_))
            if (e.path().filename().string().rfind("DEFAULT.", 0) == 0)
                m[e.path().filename().string()] = zvtest::read_file(e.path());
        return m;
    };
    auto etat = [&] {
        std::string s = std::to_string(nb_textures) + " " + std::to_string(rkit_live(LI_KIND_MATERIAL)) + " " +
                        std::to_string(rkit_live(LI_KIND_SHADER)) + " " + sstate[53];
        for (int i = 0; i < nb_textures; i++)
            s += std::string(" ") + tab_inst[i].nom_text + ":" + std::to_string(tab_inst[i].ind_icone);
        for (const auto& [n, c] : icones())
            s += " " + n + "=" + c;
        return s;
    };
    auto selection = [&](int position) {
        freeC(lcstate[8], unsigned(listate[8]) * 4u);
        lcstate[8] = static_cast<int32_t*>(mallocC(4));
        lcstate[8][0] = position;
        listate[8] = 1;
    };
    textures(trois);
    for (int i : {1, 2, 3})
        ecrit(cfg_ / ("DEFAULT.00" + std::to_string(i)), "icone " + std::to_string(i));
    std::strcpy(sstate[53], "B");
    freeC(lcstate[8], unsigned(listate[8]) * 4u);
    lcstate[8] = nullptr;
    listate[8] = 0;
    const std::string avant = etat();
    EXPECT_EQ(lwk_supp_texture(), 0);
    EXPECT_EQ(etat(), avant) << "no selection";
    for (int p : {-1, 3, 40}) {
        selection(p);
        EXPECT_EQ(lwk_supp_texture(), 0);
        EXPECT_EQ(etat(), avant) << "selection " << p;
    }
    const int materiaux = rkit_live(LI_KIND_MATERIAL);
    selection(1);
    ASSERT_EQ(lwk_supp_texture(), 0);
    EXPECT_EQ(nb_textures, 3);
    EXPECT_STREQ(tab_inst[1].nom_text, "A");
    EXPECT_STREQ(tab_inst[2].nom_text, "C");
    EXPECT_EQ(tab_inst[2].ind_icone, 2);
    EXPECT_EQ(tab_inst[2].modele, 2);
    EXPECT_STREQ(tab_inst[2].comp[0].nom_shader, "simple wood");
    ASSERT_EQ(tab_inst[2].comp[0].nb_dou, 7);
    EXPECT_EQ(tab_inst[2].comp[0].arg_dou[0], 2.0);
    EXPECT_EQ(argument(LiMaterialGetShader(tab_text[2], LI_SHADER_COLOUR), "scale"), std::vector<double>{2.0});
    EXPECT_STREQ(sstate[53], "******");
    EXPECT_EQ(rkit_live(LI_KIND_MATERIAL), materiaux - 1);
    const std::map<std::string, std::string> restent{{"DEFAULT.001", "icone 1"}, {"DEFAULT.002", "icone 3"}};
    EXPECT_EQ(icones(), restent);
    EXPECT_TRUE(lwtest::messages().empty());
    // The first texture goes while its successor's icon is missing: both failures are told.
    fs::remove(cfg_ / "DEFAULT.001");
    fs::remove(cfg_ / "DEFAULT.002");
    selection(0);
    ASSERT_EQ(lwk_supp_texture(), 0);
    EXPECT_EQ(nb_textures, 2);
    EXPECT_STREQ(tab_inst[1].nom_text, "C");
    ASSERT_EQ(lwtest::messages().size(), 2u);
    EXPECT_EQ(lwtest::messages()[0].rfind("3152", 0), 0u) << lwtest::messages()[0];
    EXPECT_EQ(lwtest::messages()[1].rfind("3155", 0), 0u) << lwtest::messages()[1];
    EXPECT_NE(lwtest::messages()[1].find("DEFAULT.002"), std::string::npos);
}

// The add button: a name of no texture is refused with nothing stored; a new name adds an
// entry after the last with the next icon number, whose icon is a copy of the preview; a
// missing preview is reported.
TEST_F(Looks, AddingATextureCopiesThePreview)
{
    textures("DTEXT | A |  |  |  |  | 4 | 1 | \n- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n");
    ecrit(cfg_ / "IMGTMP", "apercu");
    auto etat = [&] {
        std::string s = std::to_string(nb_textures) + " " + std::to_string(rkit_live(LI_KIND_MATERIAL));
        for (int i = 0; i < nb_textures; i++)
            s += std::string(" ") + tab_inst[i].nom_text + ":" + std::to_string(tab_inst[i].ind_icone);
        for (const auto& e : fs::directory_iterator(cfg_))
            s += " " + e.path().filename().string();
        return s;
    };
    for (const char* refuse : {"", "DEFAUT", "******"}) {
        std::strcpy(sstate[53], refuse);
        EXPECT_EQ(texture_existe(), -1) << refuse;
        const std::string avant = etat();
        EXPECT_EQ(lwk_aj_textures(), 0);
        EXPECT_EQ(etat(), avant) << refuse;
    }
    std::strcpy(sstate[53], "A");
    EXPECT_EQ(texture_existe(), 1);
    std::strcpy(sstate[53], "NEUVE");
    EXPECT_EQ(texture_existe(), 0);
    istate[IS_PRIMITIVE_APERCU] = 3;
    ASSERT_EQ(lwk_aj_textures(), 0);
    ASSERT_EQ(nb_textures, 3);
    EXPECT_EQ(tab_inst[2].ind_icone, 5);
    EXPECT_EQ(tab_inst[2].modele, 3);
    EXPECT_EQ(zvtest::read_file(cfg_ / "DEFAULT.005"), "apercu");
    EXPECT_TRUE(lwtest::messages().empty());
    fs::remove(cfg_ / "IMGTMP");
    ASSERT_EQ(lwk_aj_textures(), 0);
    ASSERT_EQ(nb_textures, 4);
    EXPECT_FALSE(fs::exists(cfg_ / "DEFAULT.006"));
    ASSERT_EQ(lwtest::messages().size(), 1u);
    EXPECT_EQ(lwtest::messages()[0].rfind("3151", 0), 0u) << lwtest::messages()[0];
}

// Writes a PNG of one colour with libpng.
void png_uni(const fs::path& f, int cote, const int* rgb)
{
    FILE* out = std::fopen(f.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    png_init_io(p, out);
    png_set_IHDR(p, info, png_uint_32(cote), png_uint_32(cote), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    std::vector<uint8_t> ligne(3 * size_t(cote));
    for (int x = 0; x < cote; x++)
        for (int c = 0; c < 3; c++)
            ligne[3 * size_t(x) + size_t(c)] = uint8_t(rgb[c]);
    for (int y = 0; y < cote; y++)
        png_write_row(p, ligne.data());
    png_write_end(p, nullptr);
    png_destroy_write_struct(&p, &info);
    std::fclose(out);
}

// "!30326" shows page 0 of the icon mosaic: the cell of texture i shows its icon image, at the
// cells the layout's formula gives; page 1 shows the ninth texture alone, and a page past the
// last texture shows nothing.
TEST_F(Looks, TheLibraryShowsTheFirstPageOfTheMosaic)
{
    std::string corps;
    const int couleurs[9][3] = {{250, 0, 0},   {0, 250, 0},   {0, 0, 250},   {250, 250, 0}, {0, 250, 250},
                                {250, 0, 250}, {120, 60, 0},  {0, 120, 60},  {60, 0, 120}};
    for (int i = 1; i <= 9; i++) {
        corps += "DTEXT | T" + std::to_string(i) + " |  |  |  |  | " + std::to_string(i) +
                 " | 1 | \n- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n";
        char nom[32];
        lwk_compose_nom_texture("DEFAULT.", i, nom);
        png_uni(cfg_ / nom, 48, couleurs[i - 1]);
    }
    textures(corps);
    ASSERT_EQ(nb_textures, 10);
    std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
    ASSERT_TRUE(montre_panels(110));
    int nb = 1, zone[5] = {}, W[5] = {}, H[5] = {};
    auto cellules = [&](int page) {
        EXPECT_EQ(lwk_affiche_mosaique(page), 0);
        settle();
        nb = 1;
        recupere_info_zone_graph(&nb, 10, 7, zone, W, H);
        std::vector<std::array<int, 3>> vu;
        if (nb < 1) {
            ADD_FAILURE() << "no zone 7";
            return vu;
        }
        const Window w = XtWindow(grx_recup_objet_bout(zone[0]));
        XImage* im = XGetImage(peer_, w, 0, 0, unsigned(W[0]), unsigned(H[0]), AllPlanes, ZPixmap);
        if (!im) {
            ADD_FAILURE() << "no image of the zone";
            return vu;
        }
        // The layout: C = (W - 18) / 8, held to H - 10, the gap (W - 8 C) / 9.
        int C = (W[0] - 18) / 8;
        double Y = 5;
        if (H[0] - 10 < C)
            C = H[0] - 10;
        else
            Y = (H[0] - C) / 2;
        const double X = (W[0] - 8 * C) / 9.0;
        for (int i = 0; i < 8; i++) {
            const int x = int(X + i * (C + X)) + C / 2, y = int(Y) + C / 2;
            const unsigned long v = XGetPixel(im, x, y);
            XColor c;
            c.pixel = v;
            XQueryColor(peer_, DefaultColormap(peer_, DefaultScreen(peer_)), &c);
            vu.push_back({c.red >> 8, c.green >> 8, c.blue >> 8});
        }
        XDestroyImage(im);
        return vu;
    };
    auto proche = [](const std::array<int, 3>& a, const int* b) {
        return std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
    };
    ASSERT_EQ(lwk_lib_textures(30326, 0), 0);
    settle();
    screenshot("texture-mosaic");
    auto vu = cellules(0);
    ASSERT_EQ(vu.size(), 8u);
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(proche(vu[size_t(i)], couleurs[i])) << i << ": " << vu[size_t(i)][0] << " " << vu[size_t(i)][1] << " " << vu[size_t(i)][2];
    vu = cellules(1);
    ASSERT_EQ(vu.size(), 8u);
    EXPECT_TRUE(proche(vu[0], couleurs[8]));
    for (int i = 1; i < 8; i++)
        for (int j = 0; j < 9; j++)
            EXPECT_FALSE(proche(vu[size_t(i)], couleurs[j])) << "cell " << i << " of page 1";
    vu = cellules(2);
    ASSERT_EQ(vu.size(), 8u);
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 9; j++)
            EXPECT_FALSE(proche(vu[size_t(i)], couleurs[j])) << "cell " << i << " of page 2";
}

} // namespace
