// Dimensions of version 3.4 pieces converted on a real database: each old kind against the
// mapping of its settings and references, derived dimensions, refused conversions that leave the
// piece as it was, the reader's pass that reports what it dropped, and a converted piece saved,
// read back and rebuilt.
#include "ba_cnv.h"
#include "ba_cot.h"
#include "ba_cot_test.h"
#include "ba_pce.h"
#include "bd_his.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double PI = 3.14159265358979323846;

class OldDimensions : public batest::CotePiece {
protected:
    // An old dimension of kind `kind` with old history code `code`, references refs and mode;
    // line style 2, colour 5, layer 3, used once.
    static int ancienne(int kind, int code, const std::vector<TRIPLET>& refs, int mode = 0)
    {
        const int n = aj_bdd_elt();
        e_type(kind, n);
        e_plan(0, n);
        e_trait(2, n);
        e_color(5, n);
        e_couche(3, n);
        e_exis(n);
        e_visu(n);
        EXPECT_TRUE(cre_his(n) && all_ent_his(3, n) && all_tri_his(int(refs.size()), n) && all_mod_his(1, n));
        e_ent_his(0, code, n);
        e_ent_his(1, 0, n);
        e_ent_his(2, int(refs.size()), n);
        for (size_t i = 0; i < refs.size(); i++) e_tri_his(int(i), refs[i], n);
        e_mod_his(0, mode, n);
        return n;
    }
    // The text element after it: corners (x0, y0) and (x1, y1), height h (negative: angle fixed),
    // h * ratio (negative: typed name), direction a, visible length vis (negative: d-m-s).
    static int texte34(double x0, double y0, double x1, double y1, double h, double hr, double a, double vis,
                       const char* s, int plan = 0, const char* font = "AUCUNE")
    {
        const int n = aj_bdd_elt();
        e_type(25, n);
        e_plan(plan, n);
        const double f[9] = {x0, y0, h, x1, y1, hr, x0 + 10 * std::cos(a), y0 + 10 * std::sin(a), vis};
        e_tabfca(1, 9, f, n);
        e_snom(s, n);
        e_font(font, n);
        e_exis(n);
        e_visu(n);
        return n;
    }
    static TRIPLET rien()
    {
        TRIPLET t;
        init_triplet(&t);
        return t;
    }
    static COTATION lue(int n)
    {
        COTATION c{};
        ELT_COTATION e[3];
        EXPECT_EQ(lit_histo_cote(n, &c, &e[0], &e[1], &e[2]), 0) << n;
        return c;
    }
    static std::vector<int> compteurs()
    {
        std::vector<int> v;
        for (int n = 0; !fin_elt(n); n++) v.push_back(l_compt(n) * 4 + valid_elt(n) * 2 + (tes_his(n) ? 1 : 0));
        return v;
    }
};

// Each old kind with its text element: the record's settings from the mapping, the references
// from the old history, the pair turned into one rebuilt element.
TEST_F(OldDimensions, EachOldKindConverted)
{
    const int a = point(10, 0), b = point(40, 0), c0 = point(0, 0), c1 = point(0, 10);
    const int s1 = segment(0, 0, 20, 0), s2 = segment(0, 0, 0, 20);
    const int o = segment(0, 0, 0, 0, 6);
    const double cercle[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0};
    e_tabfca(3, 3, cercle, o);
    struct Cas {
        const char* quoi;
        int kind, code, mode;
        std::vector<TRIPLET> refs;
        double h, hr, vis;
        const char* texte;
        // Expected.
        int general, specif, norme, deci, flag_texte, nb_trip;
        const char *prfx, *nom, *sufx;
        double tl1, tl2;
        TRIPLET t0, t1;
    } cas[] = {
        {"linear, horizontal, typed name with tolerances", 20, 7922, 1, {ref(a), ref(b), rien()}, 3, -3 * 0.8, 12,
         "P!12.50^^^!S+0.10-0.05", 20, 1, 0, 2, 1 + 4, 2, "P", "12.50", "S", 0.1, -0.05, ref(a), ref(b)},
        {"linear, sub-type out of range", 20, 7922, 7, {ref(a), ref(b), rien()}, 2, 2 * 0.8, 8, "!12.5!mm", 20, 0,
         0, 1, 4, 2, "", "", "mm", 0, 0, ref(a), ref(b)},
        {"diameter", 21, 7910, 0, {ref(o)}, 2.5, 2.5, 4, "!10!", 21, 0, 0, 0, 4, 1, "", "", "", 0, 0, ref(o),
         rien()},
        {"fillet, angle fixed", 22, 7910, 0, {ref(o)}, -2.5, 2.5, 6, "R!5.0!", 21, 1, 0, 1, 2 + 4, 1, "R", "", "",
         0, 0, ref(o), rien()},
        {"angular on three points, d-m-s", 23, 8222, 0, {ref(c0), ref(a), ref(c1)}, 3, 3, -4, "!90!", 22, 1, 12, 0,
         4, 3, "", "", "", 0, 0, ref(c0), ref(a)},
        {"angular on two lines (8033)", 24, 8033, 0, {ref(s1), ref(s2), ref(s2)}, 3, 3, 4, "!90!", 22, 0, 0, 0, 4,
         2, "", "", "", 0, 0, ref(s1), ref(s2)},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        const int n = ancienne(k.kind, k.code, k.refs, k.mode);
        const int t = texte34(20, 5, 30, 9, k.h, k.hr, 0.25, k.vis, k.texte, 0, "GRAS");
        ASSERT_EQ(traite_cote_v34(t), 0);
        ASSERT_TRUE(valid_elt(n));
        EXPECT_FALSE(valid_elt(t)) << "the text element is removed";
        EXPECT_EQ(l_type(n), k.general);
        const COTATION c = lue(n);
        EXPECT_EQ(c.type_cote_general, k.general);
        EXPECT_EQ(c.type_cote_specif, k.specif);
        EXPECT_EQ(c.type_cote_format, 0);
        EXPECT_EQ(c.norme, k.norme);
        EXPECT_EQ(c.trait, 2);
        EXPECT_EQ(c.couleur, 5);
        EXPECT_EQ(c.couche, 3);
        EXPECT_EQ(c.niveau, 0);
        EXPECT_EQ(c.groupe, 0);
        EXPECT_EQ(c.nplan, 0);
        EXPECT_EQ(c.altitude, 0);
        EXPECT_EQ(c.flag_trait, 7);
        const double H = std::fabs(k.h);
        EXPECT_NEAR(c.offset_attache, 0.4 * H, 1e-12);
        EXPECT_EQ(c.offset_ligne_cote, 0);
        EXPECT_EQ(c.offset_retrait, 0);
        EXPECT_EQ(c.typfleche1, 0);
        EXPECT_EQ(c.typfleche2, 0);
        EXPECT_EQ(c.nb_car_ap, k.deci);
        EXPECT_STREQ(c.prfx, k.prfx);
        EXPECT_STREQ(c.cotnom, k.nom);
        EXPECT_STREQ(c.sufx, k.sufx);
        EXPECT_NEAR(c.tl1, k.tl1, 1e-12);
        EXPECT_NEAR(c.tl2, k.tl2, 1e-12);
        EXPECT_EQ(c.flag_texte, k.flag_texte);
        EXPECT_NEAR(c.hautc, H, 1e-12);
        EXPECT_NEAR(c.ratiot, std::fabs(k.hr / k.h), 1e-12);
        EXPECT_EQ(c.inclint, 0);
        EXPECT_EQ(c.justif, 0);
        EXPECT_EQ(c.typcadre, 0);
        EXPECT_EQ(c.couleurt, 5);
        EXPECT_STREQ(c.nom_font, "GRAS");
        if (k.flag_texte & 2) {
            EXPECT_NEAR(c.anglet, 0.25, 1e-12);
        }
        EXPECT_EQ(c.nb_triplets, k.nb_trip);
        EXPECT_EQ(c.t0.p0, k.t0.p0);
        EXPECT_EQ(c.t0.m0, k.t0.m0);
        if (k.nb_trip > 1) {
            EXPECT_EQ(c.t1.p0, k.t1.p0);
        }
        const batest::Dessin d = batest::lit_dessin(n);
        ASSERT_EQ(d.r, 0) << "rebuilt";
        EXPECT_NE(l_exis(n), 0);
        EXPECT_FALSE(d.pnt.empty());
    }
}

// The measured values of the rebuilt drawings: the linear one between its two points, the
// diameter of its circle, the angle between its two lines.
TEST_F(OldDimensions, RebuiltDimensionsMeasureTheirReferences)
{
    const int a = point(10, 0), b = point(40, 0);
    const int s1 = segment(0, 0, 20, 0), s2 = segment(0, 0, 0, 20);
    const int o = segment(0, 0, 0, 0, 6);
    const double cercle[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0};
    e_tabfca(3, 3, cercle, o);
    struct Cas {
        int kind, code;
        std::vector<TRIPLET> refs;
        double valeur;
    } cas[] = {
        {20, 7922, {ref(a), ref(b), rien()}, 30},
        {21, 7910, {ref(o)}, 10},
        {24, 8033, {ref(s1), ref(s2), ref(s2)}, 90},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.kind);
        const int n = ancienne(k.kind, k.code, k.refs, 1);
        const int t = texte34(20, 25, 30, 29, 3, 3, 0, 4, "!1.00!");
        ASSERT_EQ(traite_cote_v34(t), 0);
        const batest::Dessin d = batest::lit_dessin(n);
        ASSERT_EQ(d.r, 0);
        // The text ends with the value; the prefix of a diameter stands before it.
        const std::string s = d.c80;
        const size_t p = s.find_first_of("0123456789");
        ASSERT_NE(p, std::string::npos) << s;
        EXPECT_NEAR(std::strtod(s.c_str() + p, nullptr), k.valeur, 0.01) << s;
    }
}

// Splitting the old texts: tolerances after the visible length give the decimals and are read,
// the name is cut before its column marks; without tolerances the decimals come from the name.
TEST_F(OldDimensions, OldTextsSplit)
{
    struct Cas {
        const char* texte;
        int vis;
        const char *prfx, *nom, *sufx;
        int deci;
        double tl1, tl2;
    } cas[] = {
        {"P!12.50^^^!S+0.10-0.05", 12, "P", "12.50", "S", 2, 0.1, -0.05},
        {"!12.50!", 7, "", "12.50", "", 2, 0, 0},
        {"!12!", 4, "", "12", "", 0, 0, 0},
        {" A ! 7.125 ! B ", 15, "A", "7.125", "B", 3, 0, 0},
        {"!3^^!+0.1 -0.05", 5, "", "3", "", 1, 0.1, -0.05},
        {"!3^^!+1   -0.05", 5, "", "3", "", 2, 1, -0.05},
        {"!3^^!xx", 5, "", "3", "", 0, 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.texte);
        char t[256], p[80], n[80], s[80];
        snprintf(t, sizeof t, "%s", k.texte);
        int deci = -1;
        double tl1 = -9, tl2 = -9;
        EXPECT_EQ(recup_pcst_34(t, k.vis, p, n, s, &deci, &tl1, &tl2), 0);
        EXPECT_STREQ(p, k.prfx);
        EXPECT_STREQ(n, k.nom);
        EXPECT_STREQ(s, k.sufx);
        EXPECT_EQ(deci, k.deci);
        EXPECT_NEAR(tl1, k.tl1, 1e-12);
        EXPECT_NEAR(tl2, k.tl2, 1e-12);
    }
}

// The text element read: height, ratio, angle and flags from the signs of its frame, the
// position in the middle of its corners; 158 for one that no longer exists.
TEST_F(OldDimensions, TextElementRead)
{
    const int t = texte34(2, 4, 12, 8, -4, -6, PI / 6, -9.7, "!1!", 3, "GRAS");
    int plan = -1, vis = -1, fixe = -1, util = -1, dms = -1;
    char texte[256], font[80];
    double x, y, h, r, a, pente = -1, f[9];
    ASSERT_EQ(recup_param_text_cote_34(1, t, &plan, &vis, texte, &x, &y, &h, &r, &a, font, &pente, &fixe, &util,
                                       &dms, f),
              1);
    EXPECT_EQ(plan, 3);
    EXPECT_EQ(vis, 9);
    EXPECT_STREQ(texte, "!1!");
    EXPECT_STREQ(font, "GRAS");
    EXPECT_NEAR(x, 7, 1e-12);
    EXPECT_NEAR(y, 6, 1e-12);
    EXPECT_NEAR(h, 4, 1e-12);
    EXPECT_NEAR(r, 1.5, 1e-12);
    EXPECT_NEAR(a, PI / 6, 1e-12);
    EXPECT_EQ(pente, 0);
    EXPECT_EQ(fixe, 1);
    EXPECT_EQ(util, 1);
    EXPECT_EQ(dms, 1);
    sup_bdd_elt(t);
    EXPECT_EQ(recup_param_text_cote_34(1, t, &plan, &vis, texte, &x, &y, &h, &r, &a, font, &pente, &fixe, &util,
                                       &dms, f),
              158);
}

// A dimension derived from another (8810) takes the references of the one it came from; each
// element met, and the one after it, loses one use.
TEST_F(OldDimensions, DerivedDimensionsClimbToTheirSource)
{
    const int a = point(10, 0), b = point(40, 0);
    const int src = ancienne(20, 7922, {ref(a), ref(b), rien()}, 1);
    const int st = texte34(20, 5, 30, 9, 3, 3, 0, 4, "!30!");
    const int d = ancienne(20, 8810, {ref(-src), rien(), rien()});
    const int t = texte34(20, 15, 30, 19, 3, 3, 0, 4, "!30!");
    for (int e : {src, st, d, t}) i_compt(e);
    const int avant[4] = {l_compt(src), l_compt(st), l_compt(d), l_compt(t)};
    ASSERT_EQ(traite_cote_v34(t), 0);
    const COTATION c = lue(d);
    EXPECT_EQ(c.type_cote_specif, 1);
    EXPECT_EQ(c.t0.p0, a);
    EXPECT_EQ(c.t1.p0, b);
    // The source loses the walk's use and the reference of the old history that is dropped.
    EXPECT_EQ(l_compt(src), avant[0] - 2);
    EXPECT_EQ(l_compt(st), avant[1] - 1);
    EXPECT_EQ(l_compt(d), avant[2] - 1);
    EXPECT_TRUE(valid_elt(src) && valid_elt(st)) << "the source stays for its own conversion";

    int e = 0, nofo = 0;
    const int loop1 = ancienne(20, 8810, {rien()});
    texte34(0, 0, 1, 1, 3, 3, 0, 4, "!1!");
    const int loop2 = ancienne(20, 8815, {ref(loop1)});
    texte34(0, 0, 1, 1, 3, 3, 0, 4, "!1!");
    e_tri_his(0, ref(loop2), loop1);
    e = loop1;
    const std::vector<int> comptes = compteurs();
    EXPECT_EQ(remonte_pere_cote(&e, &nofo), 1) << "a chain that comes back ends";
    EXPECT_EQ(compteurs(), comptes) << "and changes no counter";
    e = src;
    EXPECT_EQ(remonte_pere_cote(&e, &nofo), 0);
    EXPECT_EQ(e, src);
    EXPECT_EQ(nofo, 7922);
}

// A pair that cannot be converted leaves the piece byte for byte as it was; traite_cote_v34
// then deletes both elements, counts the loss, and leaves every other element.
TEST_F(OldDimensions, RefusedConversionsChangeNothing)
{
    const int a = point(10, 0), b = point(40, 0);
    const int gone = point(5, 5);
    sup_bdd_elt(gone);
    struct Cas {
        const char* quoi;
        int kind, code;
        std::vector<TRIPLET> refs;
        bool texte_efface, texte_autre, boucle;
    } cas[] = {
        {"text element deleted", 20, 7922, {ref(a), ref(b), rien()}, true, false, false},
        {"no text element after it", 20, 7922, {ref(a), ref(b), rien()}, false, true, false},
        {"a reference that no longer exists", 20, 7922, {ref(gone), ref(b), rien()}, false, false, false},
        {"linear code out of its range", 20, 8222, {ref(a), ref(b), rien()}, false, false, false},
        {"diameter of nothing", 21, 7910, {rien()}, false, false, false},
        {"derived from itself", 20, 8810, {rien()}, false, false, true},
        {"an old kind outside the table", 27, 7922, {ref(a), ref(b), rien()}, false, false, false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        const int n = ancienne(k.kind, k.code, k.refs);
        if (k.boucle) e_tri_his(0, ref(n), n);
        const int t = k.texte_autre ? point(1, 1) : texte34(20, 5, 30, 9, 3, 3, 0, 4, "!1!");
        if (k.texte_efface) sup_bdd_elt(t);
        bilan_cotes_v34(1);
        const std::vector<char> avant = octets();
        const std::vector<int> comptes = compteurs();
        EXPECT_EQ(traite_anciennes_cotes(n), 1);
        EXPECT_EQ(octets(), avant);
        EXPECT_EQ(compteurs(), comptes);
        if (k.texte_autre) continue;
        ASSERT_EQ(traite_cote_v34(t), 0);
        EXPECT_EQ(valid_elt(n) != 0, k.kind == 27) << "an element that is no dimension stays";
        EXPECT_FALSE(valid_elt(t));
        EXPECT_EQ(bilan_cotes_v34(1), 1);
        EXPECT_TRUE(valid_elt(a) && valid_elt(b));
    }
}

// The reader's pass over a version 3 piece converts the good pair and tells the user how many
// dimensions it had to drop.
TEST_F(OldDimensions, ReaderPassReportsDroppedDimensions)
{
    const int a = point(10, 0), b = point(40, 0);
    const int bon = ancienne(20, 7922, {ref(a), ref(b), rien()}, 1);
    const int tb = texte34(20, 5, 30, 9, 3, 3, 0, 4, "!30!");
    const int mauvais = ancienne(20, 8810, {rien()});
    e_tri_his(0, ref(mauvais), mauvais);
    const int tm = texte34(20, 5, 30, 9, 3, 3, 0, 4, "!30!");
    for (int t : {tb, tm}) {
        // The reader only hands on text elements that carry a history.
        ASSERT_TRUE(cre_his(t) && all_ent_his(3, t));
        e_ent_his(0, 0, t);
        e_ent_his(1, 0, t);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(historiquev3_v4(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1 dimension(s) of version 3.4 could not be converted and were deleted"), std::string::npos)
        << err;
    EXPECT_TRUE(valid_elt(bon));
    EXPECT_EQ(l_type(bon), 20);
    EXPECT_EQ(lue(bon).t0.p0, a);
    EXPECT_FALSE(valid_elt(tb));
    EXPECT_FALSE(valid_elt(mauvais));
    EXPECT_FALSE(valid_elt(tm));
}

// A converted piece saved, read back and rebuilt gives the same drawings.
TEST_F(OldDimensions, ConvertedPieceSavedReadBackAndRebuilt)
{
    const int a = point(10, 0), b = point(40, 0), c0 = point(0, 0), c1 = point(0, 10);
    const int o = segment(0, 0, 0, 0, 6);
    const double cercle[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0};
    e_tabfca(3, 3, cercle, o);
    const int l = ancienne(20, 7922, {ref(a), ref(b), rien()}, 1);
    const int tl = texte34(20, 5, 30, 9, 3, -3, 0, 12, "P!12.50^^^!S+0.10-0.05");
    const int d = ancienne(21, 7910, {ref(o)});
    const int td = texte34(8, 8, 12, 10, 2, 2, 0, 4, "!10!");
    const int g = ancienne(23, 8222, {ref(c0), ref(a), ref(c1)});
    const int tg = texte34(6, 6, 9, 9, 3, 3, 0, -4, "!90!");
    for (int t : {tl, td, tg}) {
        ASSERT_EQ(traite_anciennes_cotes(t - 1), 0) << t;
    }
    std::vector<batest::Dessin> avant;
    std::vector<std::string> records;
    for (int n : {l, d, g}) {
        avant.push_back(batest::lit_dessin(n));
        ASSERT_EQ(avant.back().r, 0) << n;
        records.push_back(batest::champs(lue(n)));
    }
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "V34.ZOR", "V34.SAT", ""), 1);
    f_me_close();
    // The fonts measured so far live in the allocator of the piece that is closed.
    desalloue_tab_font();
    desalloue_typevue();
    ferme_desalloue_bdd();
    init_tab_font();
    ouvre_piece();
    char t[256];
    ASSERT_EQ(f_me_open(dir_.c_str(), t), 0);
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "V34.ZOR", "V34.SAT", lu), 1);
    // The piece is written without its deleted elements: the dimensions are found again in order.
    std::vector<int> lues;
    for (int n = 12; !fin_elt(n); n++)
        if (valid_elt(n) && l_type(n) >= 20 && l_type(n) <= 22) lues.push_back(n);
    ASSERT_EQ(lues.size(), 3u);
    int i = 0;
    for (int n : lues) {
        SCOPED_TRACE(n);
        EXPECT_EQ(batest::champs(lue(n)), records[size_t(i)]);
        EXPECT_EQ(batest::lit_dessin(n), avant[size_t(i)]) << "as read";
        ASSERT_EQ(exec_cote(0, n), 0);
        EXPECT_EQ(batest::lit_dessin(n), avant[size_t(i)]) << "rebuilt";
        i++;
    }
}

}  // namespace
