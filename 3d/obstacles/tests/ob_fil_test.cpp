// Frame files written into real files around their reference block and read back, then fitted to
// the opening blocks of a real piece in each mode: the records of the environment, the blocks'
// names and ninth points, the reference block of the obstacle database; the update of every
// record after the file changed; a failed re-read that leaves the piece as it was.
#include "ge_scene.h"

#include "ba_dem.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_obs.h"
#include "ge_blo_mat.h"
#include "zvob.h"
#include "ob_fil.h"

#include <dlfcn.h>

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The reads of kind 3 still to pass before one fails (-1: none fails).
int lectures_avant_echec = -1;

}  // namespace

// lire_bdd_elt_general, by its linker name: the reads of kind 3 fail on request.
int lire_bdd_elt_general(int mode, const char* repertoire, const char* nom, const char* solides, char* nom_lu)
{
    using F = int (*)(int, const char*, const char*, const char*, char*);
    static F suivante = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z20lire_bdd_elt_generaliPKcS0_S0_Pc"));
    if (mode == 3 && lectures_avant_echec >= 0 && lectures_avant_echec-- == 0)
        return 0;
    return suivante(mode, repertoire, nom, solides, nom_lu);
}

namespace {

struct Record {
    std::string nom;
    int typ;
    std::vector<double> fca;
    std::vector<int> nbc;
    bool operator==(const Record&) const = default;
};

class Fitting : public getest::Scene {
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        lectures_avant_echec = -1;
        frames_ = std::string(dir_.path()) + "/frames";
        std::filesystem::create_directories(frames_);
        snprintf(sstate[62], LONG_SSTATE, "%s", frames_.c_str());
        snprintf(sstate[61], LONG_SSTATE, "%s", frames_.c_str());
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 1;
        coef_bdd_uni_gen[0] = 1;
    }
    void TearDown() override
    {
        lectures_avant_echec = -1;
        passerelle_bdd(0);
        if (test_passerelle_bdd(1))
            ferme_multi_bdd_annexe(1);
        Scene::TearDown();
    }
    // Frame file nom around a reference block of L0 x W0 x H0, with nb segments of layer 1.
    void fichier(const char* nom, double L0, double W0, double H0, int nb = 1)
    {
        if (test_passerelle_bdd(1))
            ferme_multi_bdd_annexe(1);
        ASSERT_NE(ouvre_multi_bdd_annexe(1), 0);
        ASSERT_EQ(passerelle_bdd(1), 1);
        coef_bdd_uni_gen[1] = 1;
        tolc_bdd_uni_gen[1] = tolC;
        int ref = MAXELT_gen;
        ASSERT_EQ(elts_de_base_obstacle(MAXELT_gen, L0, W0, H0, &ref), 0);
        ASSERT_GE(ref, 12);
        char n[LONG_NOM_MAX + 1];
        encode_long_larg_haut_huisserie_symbole(PREFIXE_REFERENCE_OBSTACLE, L0, W0, H0, n);
        e_snom(n, ref);
        for (int k = 0; k < nb; k++) {
            const int s = segment(0, 10.0 * k, L0, 10.0 * k);
            e_couche(1, s);
        }
        ASSERT_EQ(ecriture_obstacle_huisserie_symbole_nom_affecte(frames_.c_str(), nom), 0);
        ASSERT_EQ(indice_passerelle_bdd(), 1);
        passerelle_bdd(0);
        ferme_multi_bdd_annexe(1);
        passerelle_bdd(0);
    }
    // An opening block of the piece of L x W x H named nom: corners 0 to 3 on its front
    // (length along x, height along z), 4 to 7 at depth W.
    static int ouverture(double x, double L, double W, double H, const char* nom)
    {
        const double c[24] = {x, 0, 0, x + L, 0, 0, x + L, 0, H, x, 0, H,
                              x, W, 0, x + L, W, 0, x + L, W, H, x, W, H};
        const int n = element(201, {x, 0, 0, x + L, W, H});
        auto* m = static_cast<double*>(mallocC(sizeof c));
        std::memcpy(m, c, sizeof c);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(m, n), 0);
        e_snom(nom, n);
        return n;
    }
    static std::string nom(int n)
    {
        char t[LONG_NOM_MAX + 1];
        l_snom(t, n);
        return t;
    }
    static std::vector<double> points(int n)
    {
        int nb = 0;
        double* p = nullptr;
        lit_adr_liste_points_matiere_bloc(&nb, &p, n);
        return p ? std::vector<double>(p, p + 3 * nb) : std::vector<double>{};
    }
    static std::vector<double> neuvieme(int n)
    {
        const std::vector<double> p = points(n);
        return p.size() == 27 ? std::vector<double>(p.begin() + 24, p.end()) : std::vector<double>{};
    }
    static std::vector<Record> records()
    {
        std::vector<Record> r;
        for (int i = 0; i < tes_obs_env(); i++) {
            OBSTACLE o;
            if (!l_struct_obs_env(&o, i))
                continue;
            r.push_back({o.nom, o.typ, std::vector<double>(o.fca, o.fca + 9), std::vector<int>(o.nbc, o.nbc + 8)});
        }
        return r;
    }
    // The extents of the reference block of the obstacle database, smallest first.
    static std::vector<double> bloc_reference()
    {
        const int ancien = indice_passerelle_bdd();
        passerelle_bdd(1);
        const int ref = bloc_reference_obstacle();
        const std::vector<double> p = ref >= 0 ? points(ref) : std::vector<double>{};
        passerelle_bdd(ancien);
        if (p.size() < 24)
            return {};
        std::vector<double> e;
        for (int k = 0; k < 3; k++) {
            double a = p[size_t(k)], b = a;
            for (size_t i = 0; i < 8; i++)
                a = std::min(a, p[3 * i + size_t(k)]), b = std::max(b, p[3 * i + size_t(k)]);
            e.push_back(std::round((b - a) * 1000) / 1000);
        }
        std::sort(e.begin(), e.end());
        return e;
    }
    // The dimensions in the name of the reference block of the obstacle database.
    static std::vector<double> reference()
    {
        const int ancien = indice_passerelle_bdd();
        double d[3] = {-1, -1, -1};
        decodage_params_huisserie_symbole(d, d + 1, d + 2);
        passerelle_bdd(ancien);
        return {d[0], d[1], d[2]};
    }
    std::string frames_;
};

}  // namespace

// The frame file read back: its reference block and its dimensions, the state entry of the
// frame's name; a missing file leaves the name empty and gives 107.
TEST_F(Fitting, FrameFileWrittenAndReadBack)
{
    fichier("DOOR.HUI", 900, 200, 2150);
    ASSERT_EQ(lecture_obstacle_huisserie_nom_affecte(frames_.c_str(), "DOOR.HUI"), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 1);
    EXPECT_STREQ(sstate[63], "DOOR.HUI");
    const int ref = bloc_reference_obstacle();
    ASSERT_GE(ref, 12);
    EXPECT_EQ(nom(ref), "REFERENCE OBSTACLE:|900|200|2150|");
    EXPECT_EQ(reference(), (std::vector<double>{900, 200, 2150}));
    passerelle_bdd(0);
    rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2500;
    double l = 0, w = 0, h = 0;
    EXPECT_EQ(decodage_caracs_huisserie_ouverture(&l, &w, &h), 1);
    EXPECT_EQ(std::vector<double>({rstate[RS_BLOC_CADRE_LONGUEUR], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_HAUTEUR_SOUS_OUVERTURE], rstate[RS_HAUTEUR_DESSUS_OUVERTURE]}),
              std::vector<double>({900, 2150, 350, 2500}));
    EXPECT_EQ(decodage_caracs_symbole_bloc(&l, &w, &h), 1);
    EXPECT_EQ(std::vector<double>({rstate[RS_BLOC_LONGUEUR], rstate[RS_BLOC_LARGEUR], rstate[RS_BLOC_HAUTEUR]}), std::vector<double>({900, 200, 2150}));
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(lecture_obstacle_huisserie_nom_affecte(frames_.c_str(), "NONE.HUI"), 107);
    EXPECT_STREQ(sstate[63], "");
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_FALSE(test_passerelle_bdd(1));
    EXPECT_EQ(test_existence_obstacle_huisserie_symbole_nom_affecte(frames_.c_str(), "DOOR.HUI"), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    EXPECT_EQ(test_existence_obstacle_huisserie_symbole_nom_affecte(frames_.c_str(), "NONE.HUI"), 10);
}

// Mode 0: two sizes give two records of typ 1 with their sizes, a third opening of the first
// size reuses the first; the reference block is rewritten at the size fitted last. Mode 1: one
// shared record for every size, the reference block untouched. Mode 3: the ninth point holds the
// scales L/L0, W/W0, H/H0, for a new record and for one that exists.
TEST_F(Fitting, ModesGiveTheirRecordsNamesAndScales)
{
    fichier("DOOR.HUI", 900, 200, 2150);
    const int a = ouverture(0, 1000, 200, 2150, "DOOR.HUI|0|");
    const int b = ouverture(2000, 800, 200, 2100, "DOOR.HUI|0|");
    const int c = ouverture(4000, 1000, 200, 2150, "DOOR.HUI|0|");
    for (int n : {a, b})
        ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, n), 0) << n;
    // The file is left in the obstacle database as rebuilt for the last record computed.
    EXPECT_EQ(bloc_reference(), (std::vector<double>{200, 800, 2100}));
    EXPECT_EQ(reference(), (std::vector<double>{900, 200, 2150})) << "its name is the file's";
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, c), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    std::vector<Record> r = records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].nom, "DOOR.HUI|0|");
    EXPECT_EQ(r[1].nom, "DOOR.HUI|1|");
    EXPECT_EQ(std::vector<int>({r[0].typ, r[1].typ}), std::vector<int>({1, 1}));
    EXPECT_EQ(std::vector<double>(r[0].fca.begin() + 6, r[0].fca.end()), (std::vector<double>{1000, 200, 2150}));
    EXPECT_EQ(std::vector<double>(r[1].fca.begin() + 6, r[1].fca.end()), (std::vector<double>{800, 200, 2100}));
    EXPECT_EQ(r[0].nbc[0], 1);
    EXPECT_EQ(std::vector<std::string>({nom(a), nom(b), nom(c)}),
              std::vector<std::string>({"DOOR.HUI|0|", "DOOR.HUI|1|", "DOOR.HUI|0|"}));
    for (int n : {a, b, c})
        EXPECT_EQ(neuvieme(n), (std::vector<double>{1, 1, 1})) << n;

    // Mode 1: every size shares one record of typ 0; the reference block keeps the file's size.
    const int d = ouverture(6000, 1200, 300, 2000, "DOOR.HUI|5|");
    const int e = ouverture(8000, 700, 100, 1000, "DOOR.HUI|5|");
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 1, d), 0);
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 1, e), 0);
    r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].typ, 0);
    EXPECT_EQ(r[2].nom, "DOOR.HUI|2|");
    EXPECT_EQ(nom(d), "DOOR.HUI|2|");
    EXPECT_EQ(nom(e), "DOOR.HUI|2|");
    EXPECT_EQ(neuvieme(e), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(bloc_reference(), (std::vector<double>{200, 900, 2150}));

    // Mode 3: the shared record, the scales of each block.
    const int f = ouverture(10000, 1800, 400, 2150, "DOOR.HUI|0|");
    const int g = ouverture(12000, 450, 100, 4300, "DOOR.HUI|0|");
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 3, f), 0);
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 3, g), 0);
    EXPECT_EQ(records().size(), 3u);
    EXPECT_EQ(nom(f), "DOOR.HUI|2|");
    EXPECT_EQ(neuvieme(f), (std::vector<double>{2, 2, 1}));
    EXPECT_EQ(neuvieme(g), (std::vector<double>{0.5, 0.5, 2}));

    // Mode 0 at the file's own size: the shared record, as in mode 1.
    const int h = ouverture(14000, 900, 200, 2150, "DOOR.HUI|0|");
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, h), 0);
    EXPECT_EQ(records().size(), 3u);
    EXPECT_EQ(nom(h), "DOOR.HUI|2|");
}

// A block whose file does not exist keeps its name and its eight points; no record is left,
// in mode 1 neither.
TEST_F(Fitting, MissingFileLeavesTheBlock)
{
    for (int mode : {0, 1, 3}) {
        const int n = ouverture(0, 1000, 200, 2150, "NONE.HUI|4|");
        const std::vector<double> avant = points(n);
        EXPECT_EQ(calcul_huisserie_symbole_ouverture(201, mode, n), 0) << mode;
        EXPECT_EQ(nom(n), "NONE.HUI|4|") << mode;
        EXPECT_EQ(points(n), avant) << mode;
        EXPECT_EQ(tes_obs_env(), 0) << mode;
        EXPECT_EQ(indice_passerelle_bdd(), 0);
    }
}

// The file cannot be read again while a record is computed: 107, the piece current, no record
// added, the block as it was; in every mode that computes a record.
TEST_F(Fitting, FailedReReadLeavesThePieceAsItWas)
{
    fichier("DOOR.HUI", 900, 200, 2150);
    const int a = ouverture(0, 1000, 200, 2150, "DOOR.HUI|0|");
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, a), 0);
    const struct {
        int mode;
        double L;
    } cas[] = {{0, 1500}, {1, 1500}, {3, 1500}};
    for (const auto& k : cas) {
        const int n = ouverture(3000 * (k.mode + 1), k.L, 200, 2150, "DOOR.HUI|7|");
        if (k.mode != 0) {
            // A record of typ 0 is made in these modes: none exists yet.
            ASSERT_EQ(records().size(), 1u);
        }
        const std::vector<Record> avant = records();
        const std::vector<double> pts = points(n);
        lectures_avant_echec = 0;
        EXPECT_EQ(calcul_huisserie_symbole_ouverture(201, k.mode, n), 107) << k.mode;
        lectures_avant_echec = -1;
        EXPECT_EQ(indice_passerelle_bdd(), 0) << k.mode;
        EXPECT_EQ(records(), avant) << k.mode;
        EXPECT_EQ(nom(n), "DOOR.HUI|7|") << k.mode;
        EXPECT_EQ(points(n), pts) << k.mode;
    }
}

// After the file changed, the update recomputes every record from it: the new contours, the
// sizes and typ of each record kept; a record whose file is gone is left alone.
TEST_F(Fitting, UpdateFollowsTheChangedFile)
{
    fichier("DOOR.HUI", 900, 200, 2150);
    const int a = ouverture(0, 1000, 200, 2150, "DOOR.HUI|0|");
    const int b = ouverture(2000, 900, 200, 2150, "DOOR.HUI|0|");
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, a), 0);
    ASSERT_EQ(calcul_huisserie_symbole_ouverture(201, 0, b), 0);
    OBSTACLE autre;
    init_obstacle(&autre);
    std::snprintf(autre.nom, sizeof autre.nom, "%s", "GONE.HUI|2|");
    ASSERT_GE(maj_obstacle_env(&autre), 0);
    std::vector<Record> avant = records();
    ASSERT_EQ(avant.size(), 3u);
    fichier("DOOR.HUI", 900, 200, 2150, 3);
    ASSERT_EQ(majtoutes_huisserie_symbole_ouverture(), 0);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
    const std::vector<Record> apres = records();
    ASSERT_EQ(apres.size(), 3u);
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(apres[i].nom, avant[i].nom);
        EXPECT_EQ(apres[i].typ, avant[i].typ);
        EXPECT_EQ(std::vector<double>(apres[i].fca.begin() + 6, apres[i].fca.end()),
                  std::vector<double>(avant[i].fca.begin() + 6, avant[i].fca.end()));
        EXPECT_EQ(apres[i].nbc[0], 3) << i;
    }
    EXPECT_EQ(apres[2], avant[2]);
}
