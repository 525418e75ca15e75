// The rendering tables and their files, on real files in a private work directory: the shipped
// vocabulary against the kit's, round trips of every table, damaged files refused with the table
// in use kept, the numbered icon copies, the file commands through the scripted chooser, and the
// image files of textures copied by file calls only.
#include "ba_choix_test.h"
#include "ba_travail_test.h"
#include "lw_tab.h"
#include "zvlwk.h"
#include "zvtest.h"

#include "ba_sta.h"
#include "ba_dem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The error messages shown, as "number text"; the texture tests read them too.
namespace lwtest {
std::vector<std::string>& messages()
{
    static std::vector<std::string> m;
    return m;
}
}  // namespace lwtest
using lwtest::messages;

// dispetc(int, int, int, const char*), by its linker name: noted, not shown.
extern "C" int __wrap__Z7dispetciiiPKc(int numero, int, int, const char* suite)
{
    messages().push_back(std::to_string(numero) + (suite ? suite : ""));
    return 0;
}

namespace {

std::string contenu(const fs::path& p) { return zvtest::read_file(p); }

void ecrit(const fs::path& p, const std::string& texte)
{
    std::ofstream f(p, std::ios::binary);
    f << texte;
}

std::set<std::string> noms(const fs::path& d)
{
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(d))
        n.insert(e.path().filename().string());
    return n;
}

const char* const entete_ttu = "#  Fichier de type texture      : Ne pas modifier cette Ligne :\n";
const char* const entete_cpo = "#  Fichier de type composite      : Ne pas modifier cette Ligne :\n";
const char* const entete_cam = "#  Fichier de type camera      : Ne pas modifier cette Ligne :\n";

class Tables : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        ASSERT_EQ(LiInitialise(), LI_STATUS_OK);
        cfg_ = dir_ / "cfg", rendu_ = dir_ / "rendu";
        fs::create_directories(cfg_);
        fs::create_directories(rendu_);
        pose(1, cfg_.string());
        pose(50, rendu_.string());
        pose(21, dir_.string());
        for (int i : {96, 97, 98, 99})
            sstate[i][0] = 0;
        messages().clear();
        batest::script_choix() = batest::ScriptChoix{};
        ASSERT_EQ(lit_tableau_shaders((zvtest::source_dir() / "data").c_str()), 0);
    }
    void TearDown() override
    {
        batest::script_choix() = batest::ScriptChoix{};
        libere_tableau_cameras();
        libere_tableau_composite();
        libere_tableau_textures();
        libere_tableau_shaders();
        LiTerminate();
        WorkDir::TearDown();
    }
    static void pose(int i, const std::string& s) { std::snprintf(sstate[i], LONG_SSTATE, "%s", s.c_str()); }
    // The three tables as their files say them, and the kit's live materials and shaders.
    std::string etat()
    {
        const fs::path e = dir_ / "etat";
        std::string s;
        fs::create_directories(e);
        EXPECT_EQ(sauvegarde_textures(e.c_str(), "t"), 0);
        EXPECT_EQ(sauvegarde_composites(e.c_str(), "c"), 0);
        EXPECT_EQ(sauvegarde_cameras(e.c_str(), "k"), 0);
        s = contenu(e / "t") + contenu(e / "c") + contenu(e / "k");
        s += std::to_string(nb_textures) + " " + std::to_string(rkit_live(LI_KIND_MATERIAL)) + " " +
             std::to_string(rkit_live(LI_KIND_SHADER));
        fs::remove_all(e);
        return s;
    }
    fs::path cfg_, rendu_;
};

// ---- The shipped files.

// "RES_SHAD.DAT" lists exactly the kit's shaders with their arguments, types and defaults,
// every line of it is taken, each page is reachable; the shipped table files are their header
// lines and are written back the same.
TEST_F(Tables, TheShippedFilesAreReadWholeAndNameTheKitsShaders)
{
    ASSERT_EQ(lws_modez_displacement(), LI_STATUS_OK);
    int pris = 0, arguments = 0;
    for (int c = 0; c < 4; c++)
        for (int i = 0; i < nb_shader[c]; i++) {
            const t_shader& s = shaders[c][i];
            pris += 1 + s.nb_chp;
            // The fields that reach the kit's shader as its arguments: an image's directory
            // joins its file name, and an image's mapping fields go to its texture space.
            std::vector<const t_shader_unit*> kit;
            bool paire = false, image = false;
            for (int a = 0; a < s.nb_chp; a++) {
                const t_shader_unit& u = s.comp[a];
                const std::string nom = u.chp;
                if (u.type == 5 && (c == 0 || c == 3)) {
                    paire = !paire;
                    image = true;
                    if (!paire)
                        continue;
                } else if (c == 0 && image && (nom == "space" || nom == "space s" || nom == "space t" || nom == "angle"))
                    continue;
                kit.push_back(&u);
            }
            arguments += 1 + int(kit.size());
            const LiShader k = LiShaderCreate(classe_categorie(c), s.nom_shader);
            ASSERT_NE(k, 0u) << s.nom_shader;
            EXPECT_TRUE(s.no_panel == -1 || (s.no_panel >= 0 && s.no_panel < nb_panel_lwk)) << s.nom_shader;
            bool trouve = false;
            for (int32_t v = 0; v < rkit_vocabulary_size(); v++) {
                int32_t cls = 0, n = 0;
                const char* nom = nullptr;
                rkit_vocabulary_at(v, &cls, &nom, &n);
                if (cls != classe_categorie(c) || std::string(nom) != s.nom_shader)
                    continue;
                trouve = true;
                ASSERT_EQ(n, int(kit.size())) << nom;
                for (int a = 0; a < n; a++) {
                    const char* arg = nullptr;
                    int32_t type = 0;
                    rkit_vocabulary_argument(v, a, &arg, &type);
                    const t_shader_unit& u = *kit[size_t(a)];
                    EXPECT_STREQ(u.chp, arg);
                    // A length reaches the kit as a real.
                    EXPECT_EQ(u.type == 6 ? 2 : u.type, type == LI_DATA_COLOUR ? 3 : type == LI_DATA_STRING ? 5 : 2) << arg;
                    _data d{};
                    ASSERT_EQ(LiShaderGetArg(k, arg, &d), LI_STATUS_OK);
                    if (u.type == 5) {
                        EXPECT_STREQ(u.str, d.value.s) << arg;
                        continue;
                    }
                    for (int j = 0; j < (u.type == 3 ? 3 : 1); j++)
                        EXPECT_DOUBLE_EQ(u.tri[j], u.type == 3 ? d.value.v[j] : d.value.d) << arg;
                }
            }
            EXPECT_TRUE(trouve) << s.nom_shader;
        }
    int shaders_kit = 0;
    for (int32_t v = 0; v < rkit_vocabulary_size(); v++) {
        int32_t n = 0;
        rkit_vocabulary_at(v, nullptr, nullptr, &n);
        shaders_kit += 1 + n;
    }
    EXPECT_EQ(arguments, shaders_kit);
    // Every line that is not a comment is a header, field, page, page line or factor line.
    std::ifstream f(zvtest::source_dir() / "data" / "RES_SHAD.DAT");
    int lignes = 0, pages = 0, facteur = 0;
    for (std::string l; std::getline(f, l);)
        if (!l.empty() && l[0] != '#') {
            lignes++;
            pages += l[0] == 'P' || l[0] == '|';
            facteur += l[0] == 'V';
        }
    for (int p = 0; p < nb_panel_lwk; p++) {
        pages -= 1 + panel_lwk[p].nb_chp;
        ASSERT_GT(panel_lwk[p].nb_chp, 0);
        EXPECT_EQ(std::string(panel_lwk[p].chp_pan[0]).rfind("|TAILLE|", 0), 0u);
        for (int k = 0; k < panel_lwk[p].nb_chp; k++)
            EXPECT_EQ(panel_lwk[p].chp_pan[k][0], '|');
    }
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(facteur, 1);
    int lignes_pages = 0;
    for (int p = 0; p < nb_panel_lwk; p++)
        lignes_pages += 1 + panel_lwk[p].nb_chp;
    EXPECT_EQ(lignes, pris + facteur + lignes_pages);
    EXPECT_EQ(texture_space_factor, 1.0f);

    const fs::path data = zvtest::source_dir() / "data";
    EXPECT_EQ(lit_tableau_textures(data.c_str(), "DEFAULT.TTU"), 0);
    EXPECT_EQ(lit_tableau_composites(data.c_str(), "DEFAULT.CPO"), 0);
    EXPECT_EQ(lit_tableau_cameras(data.c_str(), "DEFAULT.CAM"), 0);
    EXPECT_EQ(nb_textures, 1);
    EXPECT_STREQ(tab_inst[0].nom_text, "DEFAUT");
    EXPECT_EQ(tab_space[0].ex, 1);
    EXPECT_NE(tab_space[0].ts, 0u);
    EXPECT_EQ(nb_comp, 0);
    EXPECT_EQ(nb_camera, 0);
    ASSERT_EQ(ecrit_textures(), 0);
    for (const char* n : {"DEFAULT.TTU", "DEFAULT.CPO", "DEFAULT.CAM"})
        EXPECT_EQ(contenu(cfg_ / n), contenu(data / n)) << n;
}

// ---- Round trips.

struct Texture {
    std::string nom;
    std::string shader[4];
    int icone = 0, modele = 0;
    std::vector<int> ints[4];
    std::vector<double> dous[4];
    std::vector<std::string> strs[4];
};

std::string texte_textures(const std::vector<Texture>& t)
{
    std::string s = entete_ttu;
    char b[64];
    for (const Texture& x : t) {
        s += "DTEXT | " + x.nom;
        for (const std::string& n : x.shader)
            s += " | " + n;
        std::snprintf(b, sizeof b, " | %3d | %1d | \n", x.icone, x.modele);
        s += b;
        s += "-";
        for (int c = 0; c < 4; c++)
            for (size_t n : {x.ints[c].size(), x.dous[c].size(), x.strs[c].size()}) {
                std::snprintf(b, sizeof b, "%2d | ", int(n));
                s += b;
            }
        s += "\n";
        for (int c = 0; c < 4; c++) {
            if (!x.ints[c].empty()) {
                s += "+";
                for (int v : x.ints[c])
                    s += (std::snprintf(b, sizeof b, "%3d | ", v), b);
                s += "\n";
            }
            if (!x.dous[c].empty()) {
                s += "+";
                for (double v : x.dous[c])
                    s += (std::snprintf(b, sizeof b, "%4.5f | ", v), b);
                s += "\n";
            }
            if (!x.strs[c].empty()) {
                s += "+";
                for (const std::string& v : x.strs[c])
                    s += v + " | ";
                s += "\n";
            }
        }
    }
    return s;
}

// The table in memory holds exactly the textures, after the built-in entry.
void compare(const std::vector<Texture>& t)
{
    ASSERT_EQ(nb_textures, int(t.size()) + 1);
    for (size_t i = 0; i < t.size(); i++) {
        const t_instance_shader& x = tab_inst[i + 1];
        EXPECT_EQ(x.nom_text, t[i].nom);
        EXPECT_EQ(x.ind_icone, t[i].icone);
        EXPECT_EQ(x.modele, t[i].modele);
        for (int c = 0; c < 4; c++) {
            const t_shader_unitaire& u = x.comp[c];
            EXPECT_EQ(u.nom_shader, t[i].shader[c]);
            ASSERT_EQ(u.nb_int, t[i].ints[c].size());
            ASSERT_EQ(u.nb_dou, t[i].dous[c].size());
            ASSERT_EQ(u.nb_str, t[i].strs[c].size());
            for (int k = 0; k < u.nb_int; k++)
                EXPECT_EQ(u.arg_int[k], t[i].ints[c][size_t(k)]);
            for (int k = 0; k < u.nb_dou; k++)
                EXPECT_NEAR(u.arg_dou[k], t[i].dous[c][size_t(k)], 5e-6);
            for (int k = 0; k < u.nb_str; k++)
                EXPECT_EQ(u.arg_str[k], t[i].strs[c][size_t(k)]);
        }
    }
}

std::string mot(std::mt19937& r, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; i++)
        s += char('A' + r() % 26);
    return s;
}

// Random textures, one of them with no shader: read, written and read again give the same
// table and the same file; a texture's kit shaders get its arguments in field order; a file of
// the header alone gives the built-in entry alone and is written back as the header alone.
TEST_F(Tables, TextureTablesComeBackAsTheyWereWritten)
{
    std::mt19937 r(34150);
    std::vector<Texture> t;
    for (int i = 0; i < 12; i++) {
        Texture x;
        x.nom = mot(r, 1 + r() % 19);
        x.icone = int(r() % 1000), x.modele = int(r() % 10);
        for (int c = 0; i > 0 && c < 4; c++) {
            if (r() % 3 == 0)
                continue;
            x.shader[c] = mot(r, 1 + r() % 39);
            for (unsigned k = 0, n = r() % 4; k < n; k++)
                x.ints[c].push_back(int(r() % 2000) - 1000);
            for (unsigned k = 0, n = r() % 6; k < n; k++)
                x.dous[c].push_back(std::round((double(r()) / r.max() * 2000 - 1000) * 1e5) / 1e5);
            for (unsigned k = 0, n = r() % 3; k < n; k++)
                x.strs[c].push_back(mot(r, 1 + r() % 79));
        }
        t.push_back(x);
    }
    // A plastic reflectance with its five fields: four reals, then a colour of three.
    Texture p;
    p.nom = "PLASTIQUE";
    p.shader[0] = "plain";
    p.dous[0] = {0.25, 0.5, 0.75};
    p.shader[2] = "plastic";
    p.dous[2] = {0.1, 0.6, 0.3, 17, 1, 0.5, 0};
    t.push_back(p);
    std::string texte = texte_textures(t);
    // A comment between two textures is passed over.
    texte.insert(texte.find("DTEXT", texte.find("DTEXT") + 1), "# a comment\n");
    ecrit(dir_ / "A.TTU", texte);
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "A.TTU"), 0);
    compare(t);
    ASSERT_EQ(sauvegarde_textures(dir_.c_str(), "B.TTU"), 0);
    EXPECT_EQ(contenu(dir_ / "B.TTU"), texte_textures(t));
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "B.TTU"), 0);
    compare(t);
    // The texture with no shader: its name line and twelve zeros.
    const std::string b = contenu(dir_ / "B.TTU");
    EXPECT_NE(b.find("DTEXT | " + t[0].nom + " |  |  |  |  | "), std::string::npos);
    EXPECT_NE(b.find("- 0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"), std::string::npos);

    const LiMaterial m = tab_text[nb_textures - 1];
    const LiShader refl = LiMaterialGetShader(m, LI_SHADER_REFLECTANCE), col = LiMaterialGetShader(m, LI_SHADER_COLOUR);
    ASSERT_NE(refl, 0u);
    ASSERT_NE(col, 0u);
    _data d{};
    ASSERT_EQ(LiShaderGetArg(refl, "specular exponent", &d), LI_STATUS_OK);
    EXPECT_EQ(d.value.d, 17);
    ASSERT_EQ(LiShaderGetArg(refl, "specular colour", &d), LI_STATUS_OK);
    EXPECT_EQ(d.value.v[1], 0.5);
    ASSERT_EQ(LiShaderGetArg(col, "colour", &d), LI_STATUS_OK);
    EXPECT_EQ(d.value.v[2], 0.75);

    ecrit(dir_ / "VIDE.TTU", entete_ttu);
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "VIDE.TTU"), 0);
    EXPECT_EQ(nb_textures, 1);
    ASSERT_EQ(sauvegarde_textures(dir_.c_str(), "C.TTU"), 0);
    EXPECT_EQ(contenu(dir_ / "C.TTU"), entete_ttu);
}

// Random composites and cameras keep three decimals of every real; "#" lines after the header
// are passed over and a line of a name alone is a record.
TEST_F(Tables, CompositeAndCameraTablesKeepThreeDecimals)
{
    std::mt19937 r(7);
    auto reel = [&] { return std::round((double(r()) / r.max() * 200 - 100) * 1000) / 1000; };
    std::string cpo = entete_cpo, cam = entete_cam;
    std::vector<lw_composite> c;
    std::vector<lw_camera> k;
    char b[512];
    for (int i = 0; i < 20; i++) {
        lw_composite x{};
        std::snprintf(x.nom, sizeof x.nom, "%s", mot(r, 1 + r() % 19).c_str());
        x.col = int(r() % 256), x.tra = int(r() % 100), x.typ = int(r() % 3), x.car = int(r() % 256);
        for (double& v : x.pt_off)
            v = reel();
        x.pas = reel(), x.ang = reel(), x.tai = reel();
        std::snprintf(x.fon, sizeof x.fon, "%s", mot(r, 1 + r() % 79).c_str());
        c.push_back(x);
        std::snprintf(b, sizeof b, "%s | %3d | %3d | %1d | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %3d | %s | \n", x.nom,
                      x.col, x.tra, x.typ, x.pt_off[0], x.pt_off[1], x.pt_off[2], x.pas, x.ang, x.tai, x.car, x.fon);
        cpo += b;
        lw_camera y{};
        std::snprintf(y.nom, sizeof y.nom, "%s", mot(r, 1 + r() % 19).c_str());
        for (int j = 0; j < 3; j++)
            y.oeil[j] = reel(), y.cible[j] = reel();
        y.fov = reel(), y.clipping = reel(), y.type_pers = int(r() % 3);
        k.push_back(y);
        std::snprintf(b, sizeof b, "%s | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %5.3f | %3d | \n", y.nom,
                      y.oeil[0], y.oeil[1], y.oeil[2], y.cible[0], y.cible[1], y.cible[2], y.fov, y.clipping, y.type_pers);
        cam += b;
    }
    ecrit(dir_ / "A.CPO", cpo + "# passed over\nSEUL\n");
    ecrit(dir_ / "A.CAM", cam + "# passed over\nSEULE\n");
    ASSERT_EQ(lit_tableau_composites(dir_.c_str(), "A.CPO"), 0);
    ASSERT_EQ(lit_tableau_cameras(dir_.c_str(), "A.CAM"), 0);
    ASSERT_EQ(nb_comp, 21);
    ASSERT_EQ(nb_camera, 21);
    for (size_t i = 0; i < c.size(); i++) {
        const lw_composite& x = tab_comp[i];
        EXPECT_STREQ(x.nom, c[i].nom);
        EXPECT_STREQ(x.fon, c[i].fon);
        EXPECT_EQ(x.col, c[i].col);
        EXPECT_EQ(x.car, c[i].car);
        EXPECT_EQ(x.pas, c[i].pas);
        EXPECT_EQ(x.pt_off[2], c[i].pt_off[2]);
        EXPECT_STREQ(tab_camera[i].nom, k[i].nom);
        EXPECT_EQ(tab_camera[i].cible[1], k[i].cible[1]);
        EXPECT_EQ(tab_camera[i].clipping, k[i].clipping);
        EXPECT_EQ(tab_camera[i].type_pers, k[i].type_pers);
    }
    EXPECT_STREQ(tab_comp[20].nom, "SEUL");
    EXPECT_STREQ(tab_camera[20].nom, "SEULE");
    EXPECT_EQ(tab_camera[20].fov, 0);
    ASSERT_EQ(sauvegarde_composites(dir_.c_str(), "B.CPO"), 0);
    ASSERT_EQ(sauvegarde_cameras(dir_.c_str(), "B.CAM"), 0);
    const std::string bc = contenu(dir_ / "B.CPO"), bk = contenu(dir_ / "B.CAM");
    EXPECT_EQ(bc.substr(0, cpo.size()), cpo);
    EXPECT_EQ(bk.substr(0, cam.size()), cam);
}

// The tables made under one allocator, then a new piece database over a new allocator (the
// programming interface's close and open): the annex files of the next piece read replace them
// whole, the former blocks neither freed nor read again, the shader vocabulary read again from
// where it came; a missing file then gives the built-in entry alone.
TEST_F(Tables, TablesOfAFormerAllocatorAreReplacedWhole)
{
    std::mt19937 r(150);
    auto textures = [&](int n) {
        std::vector<Texture> t;
        for (int i = 0; i < n; i++) {
            Texture x;
            x.nom = mot(r, 1 + r() % 19);
            x.icone = i + 1, x.modele = 1;
            x.shader[0] = "plain";
            x.dous[0] = {0.25, 0.5, 0.75};
            t.push_back(x);
        }
        return t;
    };
    const std::string cpo = std::string(entete_cpo) + "BRIQUE |   3 |   0 | 1 | 0.000 | 0.000 | 0.000 | 1.000 | "
                                                        "45.000 | 1.000 |  65 | DEFAUT | \n";
    const std::string cam = std::string(entete_cam) + "FACE | 1.000 | 2.000 | 3.000 | 0.000 | 0.000 | 0.000 | "
                                                        "40.000 | 0.000 |   1 | \n";
    const std::vector<Texture> a = textures(5), b = textures(3);
    ecrit(dir_ / "A.TTU", texte_textures(a));
    ecrit(dir_ / "B.TTU", texte_textures(b));
    ecrit(dir_ / "A.CPO", cpo);
    ecrit(dir_ / "A.CAM", cam);
    ASSERT_EQ(lit_tout_lwk_nom(0, dir_.c_str(), "A.TTU", "A.CPO", "A.CAM"), 0);
    compare(a);
    ASSERT_EQ(nb_comp, 1);
    ASSERT_EQ(nb_camera, 1);
    auto etat_vocabulaire = [] {
        std::string v;
        for (int c = 0; c < 4; c++)
            for (int i = 0; i < nb_shader[c]; i++)
                v += std::string(shaders[c][i].nom_shader) + " ";
        return v + std::to_string(nb_panel_lwk);
    };
    const std::string voc = etat_vocabulaire();

    piece_neuve();
    if (HasFatalFailure())
        return;
    pose(1, cfg_.string());
    ASSERT_EQ(lit_tout_lwk_nom(0, dir_.c_str(), "B.TTU", "A.CPO", "A.CAM"), 0);
    compare(b);
    EXPECT_EQ(etat_vocabulaire(), voc) << "the textures were built with the vocabulary read again";
    ASSERT_EQ(sauvegarde_textures(dir_.c_str(), "C.TTU"), 0);
    EXPECT_EQ(contenu(dir_ / "C.TTU"), texte_textures(b));
    ASSERT_EQ(sauvegarde_composites(dir_.c_str(), "C.CPO"), 0);
    ASSERT_EQ(sauvegarde_cameras(dir_.c_str(), "C.CAM"), 0);
    EXPECT_EQ(contenu(dir_ / "C.CPO"), cpo);
    EXPECT_EQ(contenu(dir_ / "C.CAM"), cam);

    piece_neuve();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(lit_tableau_textures(dir_.c_str(), "ABSENT.TTU"), 1);
    ASSERT_EQ(nb_textures, 1) << "the built-in entry alone, not the former allocator's table";
    EXPECT_STREQ(tab_inst[0].nom_text, "DEFAUT");
    ASSERT_EQ(lit_tableau_shaders((zvtest::source_dir() / "data").c_str()), 0);
    EXPECT_EQ(etat_vocabulaire(), voc);
}

// ---- Damaged files.

// A file cut short, without its header, or missing is refused and the table in use stays
// whole; names too long are cut to their field and value lines beyond the counts are dropped,
// nothing written past a record.
TEST_F(Tables, DamagedFilesLeaveTheTableInUse)
{
    ecrit(dir_ / "BON.TTU", std::string(entete_ttu) + "DTEXT | BOIS | plain |  | matte |  |   3 | 1 | \n" +
                                "- 0 |  3 |  0 |  0 |  0 |  0 |  0 |  2 |  0 |  0 |  0 |  0 | \n" +
                                "+0.50000 | 0.25000 | 0.12500 | \n+0.00000 | 0.80000 | \n");
    ecrit(dir_ / "BON.CPO", std::string(entete_cpo) + "HACHE |   1 |   0 | 1 | 0.000 | 0.000 | 0.000 | 2.500 | 45.000 | 1.000 |  65 | romain | \n");
    ecrit(dir_ / "BON.CAM", std::string(entete_cam) + "VUE | 1.000 | 2.000 | 3.000 | 0.000 | 0.000 | 0.000 | 45.000 | 100.000 |   1 | \n");
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "BON.TTU"), 0);
    ASSERT_EQ(lit_tableau_composites(dir_.c_str(), "BON.CPO"), 0);
    ASSERT_EQ(lit_tableau_cameras(dir_.c_str(), "BON.CAM"), 0);
    const std::string avant = etat();
    ASSERT_EQ(nb_textures, 2);
    const struct {
        const char* nom;
        std::string texte;
        int (*lit)(const char*, const char*);
    } cas[] = {
        {"COURT.TTU", std::string(entete_ttu) + "DTEXT | T | plain |  |  |  |   1 | 0 | \n- 0 |  3 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n",
         lit_tableau_textures},
        {"COUPE.TTU", std::string(entete_ttu) + "DTEXT | T | plain |  |  |  |   1 | 0 | \n- 0 |  3 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n+0.5 | 0.5",
         lit_tableau_textures},
        {"SANS.TTU", "DTEXT | T |  |  |  |  |   1 | 0 | \n", lit_tableau_textures},
        {"VIDE.TTU", "", lit_tableau_textures},
        {"ABSENT.TTU", "-", lit_tableau_textures},
        {"SANS.CPO", std::string(entete_cam) + "X | 1 | \n", lit_tableau_composites},
        {"COUPE.CPO", std::string(entete_cpo) + "X |   1 |   0 | 1 | 0.0", lit_tableau_composites},
        {"SANS.CAM", "camera\nX | 1 | \n", lit_tableau_cameras},
        {"COUPE.CAM", std::string(entete_cam) + "X | 1.000 | 2", lit_tableau_cameras},
    };
    for (const auto& k : cas) {
        if (k.texte != "-")
            ecrit(dir_ / k.nom, k.texte);
        EXPECT_EQ(k.lit(dir_.c_str(), k.nom), 1) << k.nom;
        EXPECT_EQ(etat(), avant) << k.nom;
    }
    // Names longer than their fields are cut; extra value lines and values are dropped.
    const std::string long20(30, 'N'), long40(60, 'S'), long80(120, 'F');
    ecrit(dir_ / "LONG.TTU", std::string(entete_ttu) + "DTEXT | " + long20 + " | " + long40 + " |  |  |  |   2 | 0 | \n" +
                                 "- 1 |  2 |  1 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n" +
                                 "+7 | 8 | 9 | \n+1.5 | 2.5 | 3.5 | 4.5 | \n+" + long80 + " | other | \n+99 | \n+5.5 | \n");
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "LONG.TTU"), 0);
    ASSERT_EQ(nb_textures, 2);
    const t_instance_shader& x = tab_inst[1];
    EXPECT_EQ(std::string(x.nom_text), long20.substr(0, 19));
    EXPECT_EQ(std::string(x.comp[0].nom_shader), long40.substr(0, 39));
    ASSERT_EQ(x.comp[0].nb_int, 1);
    ASSERT_EQ(x.comp[0].nb_dou, 2);
    ASSERT_EQ(x.comp[0].nb_str, 1);
    EXPECT_EQ(x.comp[0].arg_int[0], 7);
    EXPECT_EQ(x.comp[0].arg_dou[1], 2.5);
    EXPECT_EQ(std::string(x.comp[0].arg_str[0]), long80.substr(0, 79));
    EXPECT_EQ(x.ind_icone, 2);
    ecrit(dir_ / "LONG.CPO", std::string(entete_cpo) + long20 + " |   4 |   0 | 1 | 0 | 0 | 0 | 1 | 2 | 3 |  66 | " + long80 + " | x | y | \n");
    ASSERT_EQ(lit_tableau_composites(dir_.c_str(), "LONG.CPO"), 0);
    EXPECT_EQ(std::string(tab_comp[0].nom), long20.substr(0, 19));
    EXPECT_EQ(std::string(tab_comp[0].fon), long80.substr(0, 79));
    EXPECT_EQ(tab_comp[0].car, 66);
}

// The vocabulary takes no more than eleven fields and three numbers a field, nor fields before
// a header or page lines before a page; a missing file leaves it empty.
TEST_F(Tables, TheVocabularyKeepsToItsRoom)
{
    std::string t = "REF | big | 9 | 11 | 0\n";
    for (int i = 0; i < 14; i++)
        t += "-f" + std::to_string(i) + " | 2 | R | " + std::to_string(i) + " | 1 | 2 | 3 | 4 | 5\n";
    t += "-text | 5 | S | 1 | a | b | c\n";
    ecrit(dir_ / "RES_SHAD.DAT", "-early | 2 | R | 1 | 1\n|TAILLE|1|\n" + t + "P\n|TAILLE|9,9|\nVALEUR | 2.5\n");
    ASSERT_EQ(lit_tableau_shaders(dir_.c_str()), 0);
    ASSERT_EQ(nb_shader[2], 1);
    const t_shader& s = shaders[2][0];
    EXPECT_STREQ(s.nom_shader, "big");
    EXPECT_EQ(s.ind_istate, 9);
    EXPECT_EQ(s.nb_chp, 11);
    EXPECT_STREQ(s.comp[10].chp, "f10");
    EXPECT_EQ(s.comp[10].tri[2], 3);
    EXPECT_EQ(s.comp[10].typ_st, 'R');
    ASSERT_EQ(nb_panel_lwk, 1);
    ASSERT_EQ(panel_lwk[0].nb_chp, 1);
    EXPECT_STREQ(panel_lwk[0].chp_pan[0], "|TAILLE|9,9|");
    EXPECT_EQ(texture_space_factor, 2.5f);
    // A text field keeps its fifth token... here its last one.
    ecrit(dir_ / "RES_SHAD.DAT", "COL | image | 4 | 2 | -1\n-file name | 5 | S | 1 | bois.tif\n-dir | 5 | S | 2 | /x | /y\n");
    ASSERT_EQ(lit_tableau_shaders(dir_.c_str()), 0);
    ASSERT_EQ(nb_shader[0], 1);
    EXPECT_STREQ(shaders[0][0].comp[0].str, "bois.tif");
    EXPECT_STREQ(shaders[0][0].comp[1].str, "/y");
    fs::remove(dir_ / "RES_SHAD.DAT");
    EXPECT_EQ(lit_tableau_shaders(dir_.c_str()), 1);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(nb_shader[c], 0);
    EXPECT_EQ(nb_panel_lwk, 0);
}

// ---- Numbered copies.

// The destination's numbered copies are replaced by the source's: its other copies go, names of
// other shapes stay; when a copy fails it is reported and the former copies are kept.
TEST_F(Tables, NumberedCopiesReplaceTheFormerOnes)
{
    const fs::path src = cfg_, dst = rendu_;
    ecrit(src / "DEFAULT.001", "un");
    ecrit(src / "DEFAULT.005", "cinq");
    ecrit(src / "DEFAULT.1234", "long");
    ecrit(dst / "MAISON.001", "ancien");
    ecrit(dst / "MAISON.002", "deux");
    ecrit(dst / "MAISON.1234", "garde");
    ecrit(dst / "MAISON.12", "garde aussi");
    ecrit(dst / "MAISONS.003", "autre");
    char d[256], s[256], nd[] = "MAISON", ns[] = "DEFAULT";
    std::snprintf(d, sizeof d, "%s", dst.c_str());
    std::snprintf(s, sizeof s, "%s", src.c_str());
    ASSERT_EQ(remp_fics(d, nd, s, ns), 0);
    EXPECT_EQ(noms(dst), (std::set<std::string>{"MAISON.001", "MAISON.005", "MAISON.1234", "MAISON.12", "MAISONS.003"}));
    EXPECT_EQ(contenu(dst / "MAISON.001"), "un");
    EXPECT_EQ(contenu(dst / "MAISON.005"), "cinq");
    EXPECT_EQ(contenu(dst / "MAISON.1234"), "garde");
    EXPECT_TRUE(messages().empty());
    // A source copy that is no file cannot be copied: reported, and nothing former removed.
    ecrit(dst / "MAISON.009", "neuf");
    fs::create_directories(src / "DEFAULT.003");
    EXPECT_EQ(remp_fics(d, nd, s, ns), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "3151 " + (src / "DEFAULT.003").string());
    EXPECT_EQ(contenu(dst / "MAISON.009"), "neuf");
    EXPECT_FALSE(fs::exists(dst / "MAISON.003"));
}

// ---- File commands.

// Saving textures as MAISON.TTU writes the file and the icons' numbered copies next to it;
// loading it back makes its copies the current icons; a default name, a chooser closed
// without a file, a failed write and a damaged file change nothing, the last two reported.
TEST_F(Tables, TheTextureFileCommandsCarryTheIcons)
{
    ecrit(dir_ / "BON.TTU", std::string(entete_ttu) + "DTEXT | BOIS | plain |  |  |  |   1 | 0 | \n" +
                                "- 0 |  3 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n+0.50000 | 0.25000 | 0.12500 | \n");
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "BON.TTU"), 0);
    ecrit(cfg_ / "DEFAULT.001", "icone bois");
    ecrit(rendu_ / "MAISON.007", "vieille");
    batest::ScriptChoix& c = batest::script_choix();
    c.actif = true;
    c.reponse = 1;
    c.nom = "MAISON.TTU";
    ASSERT_EQ(fichier_textures(0), 0);
    EXPECT_EQ(contenu(rendu_ / "MAISON.TTU"), contenu(dir_ / "BON.TTU"));
    EXPECT_EQ(noms(rendu_), (std::set<std::string>{"MAISON.TTU", "MAISON.001"}));
    EXPECT_EQ(contenu(rendu_ / "MAISON.001"), "icone bois");
    EXPECT_STREQ(sstate[96], "MAISON.TTU");

    // Nothing for a default name in any case, nor when no file is chosen.
    const std::string avant = etat();
    const std::set<std::string> lr = noms(rendu_), lc = noms(cfg_);
    for (const char* n : {"default.ttu", "DEFAULT.TTU", "Default.Ttu"}) {
        c.nom = n;
        for (int code : {0, 1})
            EXPECT_EQ(fichier_textures(code), 0);
    }
    c.reponse = 0;
    c.nom = "AUTRE.TTU";
    EXPECT_EQ(fichier_textures(0), 0);
    EXPECT_EQ(noms(rendu_), lr);
    EXPECT_EQ(noms(cfg_), lc);
    EXPECT_EQ(etat(), avant);
    EXPECT_TRUE(messages().empty());

    // Loading MAISON.TTU after another table: its table and its icons come back.
    ecrit(rendu_ / "MAISON.001", "icone maison");
    ecrit(cfg_ / "DEFAULT.004", "sans pareil");
    ecrit(dir_ / "VIDE.TTU", entete_ttu);
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "VIDE.TTU"), 0);
    c.reponse = 1;
    c.nom = "MAISON.TTU";
    ASSERT_EQ(fichier_textures(1), 0);
    EXPECT_EQ(etat(), avant);
    EXPECT_EQ(noms(cfg_), (std::set<std::string>{"DEFAULT.001"}));
    EXPECT_EQ(contenu(cfg_ / "DEFAULT.001"), "icone maison");

    // A damaged file: reported, the table kept.
    ecrit(rendu_ / "CASSE.TTU", std::string(entete_ttu) + "DTEXT | X | plain |  |  |  |   1 | 0 | \n- 0 |  3 | ");
    c.nom = "CASSE.TTU";
    ASSERT_EQ(fichier_textures(1), 0);
    EXPECT_EQ(etat(), avant);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].substr(0, 5), "3154 ");
    // A write that fails: reported.
    messages().clear();
    c.repertoire = (dir_ / "absent").string();
    c.nom = "MAISON.TTU";
    ASSERT_EQ(fichier_textures(0), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "3150 " + (dir_ / "absent" / "MAISON.TTU").string());
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

// The composite and camera commands save and load their tables under the chosen name.
TEST_F(Tables, TheCompositeAndCameraCommandsSaveAndLoad)
{
    ecrit(dir_ / "A.CPO", std::string(entete_cpo) + "HACHE |   1 |   0 | 1 | 0.000 | 0.000 | 0.000 | 2.500 | 45.000 | 1.000 |  65 | romain | \n");
    ecrit(dir_ / "A.CAM", std::string(entete_cam) + "VUE | 1.000 | 2.000 | 3.000 | 0.000 | 0.000 | 0.000 | 45.000 | 100.000 |   1 | \n");
    ASSERT_EQ(lit_tableau_composites(dir_.c_str(), "A.CPO"), 0);
    ASSERT_EQ(lit_tableau_cameras(dir_.c_str(), "A.CAM"), 0);
    const std::string avant = etat();
    const fs::path journal = dir_ / "journal.txt";
    setenv("ZV_JOURNAL", journal.c_str(), 1);
    journal_relu();
    batest::ScriptChoix& c = batest::script_choix();
    c.actif = true;
    c.reponse = 1;
    c.nom = "B.CPO";
    ASSERT_EQ(fichier_composites(0), 0);
    c.nom = "B.CAM";
    ASSERT_EQ(fichier_cameras(0), 0);
    EXPECT_EQ(contenu(rendu_ / "B.CPO"), contenu(dir_ / "A.CPO"));
    EXPECT_EQ(contenu(rendu_ / "B.CAM"), contenu(dir_ / "A.CAM"));
    libere_tableau_composite();
    libere_tableau_cameras();
    c.nom = "B.CPO";
    ASSERT_EQ(fichier_composites(1), 0);
    c.nom = "B.CAM";
    ASSERT_EQ(fichier_cameras(1), 0);
    EXPECT_EQ(etat(), avant);
    unsetenv("ZV_JOURNAL");
    journal_relu();
    // The chooser saves in save mode (1) and loads in open mode (0).
    EXPECT_EQ(contenu(journal), "select_un_fic 1 CPO\nselect_un_fic 1 CAM\nselect_un_fic 0 CPO\nselect_un_fic 0 CAM\n");
    EXPECT_STREQ(sstate[97], "B.CPO");
    EXPECT_STREQ(sstate[98], "B.CAM");
    c.nom = "default.cam";
    EXPECT_EQ(fichier_cameras(0), 0);
    EXPECT_FALSE(fs::exists(rendu_ / "default.cam"));
    EXPECT_FALSE(fs::exists(rendu_ / "DEFAULT.CAM"));
    EXPECT_TRUE(messages().empty());
}

// The start-up state file's entries: an empty or missing name leaves its table; a table is
// reloaded alone from its default file, its current name emptied.
TEST_F(Tables, TheStateFileEntriesReloadOnlyWhatTheyName)
{
    ecrit(cfg_ / "DEFAULT.CPO", std::string(entete_cpo) + "DEFAUT |   1 |   0 | 1 | 0.000 | 0.000 | 0.000 | 1.000 | 0.000 | 1.000 |  65 | x | \n");
    ecrit(dir_ / "A.CPO", std::string(entete_cpo) + "A |   1 |   0 | 1 | 0.000 | 0.000 | 0.000 | 1.000 | 0.000 | 1.000 |  65 | x | \n");
    ecrit(dir_ / "A.CAM", std::string(entete_cam) + "VUE | 1.000 | 2.000 | 3.000 | 0.000 | 0.000 | 0.000 | 45.000 | 100.000 |   1 | \n");
    ASSERT_EQ(lit_tout_lwk_nom(0, dir_.c_str(), nullptr, "A.CPO", "A.CAM"), 0);
    ASSERT_EQ(nb_comp, 1);
    EXPECT_STREQ(tab_comp[0].nom, "A");
    ASSERT_EQ(nb_camera, 1);
    const std::string avant = etat();
    ASSERT_EQ(lit_tout_lwk_nom(0, dir_.c_str(), "", "MANQUE.CPO", nullptr), 0);
    ASSERT_EQ(lit_tout_lwk_nom(2, dir_.c_str(), nullptr, "", "A.CAM"), 0);
    EXPECT_EQ(etat(), avant);
    pose(96, "T.TTU"), pose(97, "A.CPO"), pose(98, "A.CAM");
    ASSERT_EQ(alloue_tout_lwk(2), 0);
    ASSERT_EQ(nb_comp, 1);
    EXPECT_STREQ(tab_comp[0].nom, "DEFAUT");
    EXPECT_EQ(nb_camera, 1);
    EXPECT_STREQ(sstate[96], "T.TTU");
    EXPECT_STREQ(sstate[97], "");
    EXPECT_STREQ(sstate[98], "A.CAM");
    // Written under the names given, into the directory given.
    ASSERT_EQ(ecrit_tout_lwk_nom(rendu_.c_str(), "", "X.CPO", "X.CAM"), 0);
    EXPECT_EQ(noms(rendu_), (std::set<std::string>{"X.CPO", "X.CAM"}));
}

// ---- Image files of textures.

// The images a texture file names are copied by file calls: a name with "/" or a directory
// with "..", or a name that is not a regular file, is refused and reported; the table's images
// are copied on import and their directory becomes the destination.
TEST_F(Tables, TextureImagesAreCopiedOnlyFromSafeNames)
{
    const fs::path img = dir_ / "images", dst = dir_ / "projet";
    fs::create_directories(img / "sous");
    fs::create_directories(dst);
    ecrit(img / "bois.tif", "pixels de bois");
    ecrit(dir_ / "secret", "ne sort pas");
    auto texture = [](const std::string& nom, const std::string& image, const std::string& rep) {
        return "DTEXT | " + nom + " | image |  |  |  |   1 | 0 | \n- 0 |  1 |  2 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n+1.00000 | \n+" +
               image + " | " + rep + " | \n";
    };
    ecrit(dir_ / "IMG.TTU", std::string(entete_ttu) + texture("A", "bois.tif", img.string()) +
                                texture("B", "../secret", img.string()) + texture("C", "secret", (img / "..").string()) +
                                texture("D", "sous", img.string()) + texture("E", "manque.tif", img.string()));
    char rep[256], nom[] = "IMG.TTU", dest[256];
    std::snprintf(rep, sizeof rep, "%s", dir_.c_str());
    std::snprintf(dest, sizeof dest, "%s", dst.c_str());
    ASSERT_EQ(lwk_trans_image_mappee(rep, nom, dest), 0);
    EXPECT_EQ(noms(dst), std::set<std::string>{"bois.tif"});
    EXPECT_EQ(contenu(dst / "bois.tif"), "pixels de bois");
    EXPECT_EQ(messages(), (std::vector<std::string>{"3153 ../secret", "3153 secret", "3151 " + (img / "sous").string(),
                                                    "3151 " + (img / "manque.tif").string()}));
    char absent[] = "ABSENT.TTU";
    EXPECT_NE(lwk_trans_image_mappee(rep, absent, dest), 0);

    // Import: the table's image is copied from the source and its directory becomes the
    // destination; the refused one keeps its directory.
    messages().clear();
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "IMG.TTU"), 0);
    const fs::path neuf = dir_ / "neuf";
    fs::create_directories(neuf);
    char src[256], dn[256];
    std::snprintf(src, sizeof src, "%s", img.c_str());
    std::snprintf(dn, sizeof dn, "%s", neuf.c_str());
    ASSERT_EQ(lwk_recup_image_mappee(src, dn), 0);
    EXPECT_EQ(contenu(neuf / "bois.tif"), "pixels de bois");
    EXPECT_EQ(std::string(tab_inst[1].comp[0].arg_str[1]), neuf.string());
    EXPECT_EQ(std::string(tab_inst[2].comp[0].arg_str[1]), img.string());
    EXPECT_FALSE(fs::exists(neuf / "secret"));
    EXPECT_FALSE(messages().empty());
}

}  // namespace
