// Start values of the state blocks, the per-window attributes and the tables that travel
// with them, and the main directories taken from the directory table.
#include "ba_ini.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ba_etf.h"
#include "ba_fic.h"
#include "ba_plg.h"
#include "ba_sta.h"
#include "bd_max.h"
#include "bd_uti.h"

namespace {

using Plage = PLAGE;

// Integers: a value, or one of the values known only at start-up.
constexpr int VERSION_MAJEURE = INT_MIN + 1;
constexpr int VERSION_MINEURE = INT_MIN + 2;
constexpr int SANS_ELT = INT_MIN + 3;
constexpr int GENRE_VERSION = INT_MIN + 4;
constexpr int COPIE = INT_MIN + 100;  // COPIE + n: the value of slot n

struct Entier {
    int premier, dernier, valeur;
};

// Reals: a value, or `facteur` times the value of slot `source` when it is not 0.
struct Reel {
    int premier, dernier;
    double valeur;
    int source;
    double facteur;
};

struct Texte {
    int premier, dernier;
    const char* valeur;
};

const Plage bstate_a_1[] = {
    {2, 4}, {7, 13}, {15, 20}, {22, 22}, {24, 28}, {32, 34}, {38, 42}, {44, 46}, {51, 51},
    {56, 65}, {70, 70}, {73, 73}, {75, 75}, {78, 79}, {81, 81}, {84, 84}, {86, 90}, {93, 93},
    {96, 97}, {104, 105}, {112, 114}, {122, 122}, {126, 126}, {130, 135}, {140, 144}, {191, 192},
    {197, 197}, {199, 199}, {209, 210}, {212, 213}, {220, 221}, {225, 225}, {227, 227}, {231, 231},
    {233, 244}, {279, 279}, {281, 281}, {289, 297}, {299, 299}, {305, 308}, {312, 312}, {315, 316},
    {319, 319}, {322, 322}, {329, 329}, {331, 333}, {335, 335}, {345, 345}, {349, 349}, {351, 351},
    {361, 361}, {363, 363}, {365, 365}, {368, 375}, {377, 380}, {386, 387}, {391, 391}, {402, 402},
    {422, 424}, {426, 442}, {445, 445}, {450, 450}, {464, 477}, {480, 482}, {484, 485}, {492, 493},
    {514, 515}, {518, 522}, {524, 524}, {535, 535}, {537, 539}, {544, 545}, {547, 549}, {556, 556},
    {566, 566},
};

const Entier istate_defaut[] = {
    {2, 2, 9}, {3, 3, 1}, {4, 4, 6}, {5, 5, 1}, {6, 6, 7}, {7, 7, VERSION_MAJEURE},
    {8, 8, VERSION_MINEURE}, {9, 9, 4}, {10, 10, 13}, {11, 11, SANS_ELT}, {12, 12, 20},
    {13, 13, 2}, {14, 14, 7}, {18, 18, 3}, {20, 22, 1}, {23, 23, 2}, {24, 27, 1}, {29, 29, 4},
    {30, 30, 1}, {31, 32, 4}, {33, 33, 50}, {34, 36, 1}, {37, 37, 2}, {40, 40, 1}, {42, 42, 2},
    {44, 44, 2}, {45, 46, 1}, {49, 49, 7}, {50, 50, 3}, {54, 55, 1}, {57, 58, COPIE + 21},
    {59, 60, 1}, {63, 69, 1}, {70, 71, COPIE + 69}, {72, 74, 1}, {75, 75, 2}, {80, 80, 2},
    {81, 81, 5}, {82, 83, 1}, {85, 85, 3}, {86, 96, 1}, {97, 97, 2}, {98, 103, 1}, {104, 104, 400},
    {105, 105, 300}, {106, 106, 1}, {107, 107, 3}, {108, 114, 1}, {115, 116, 50}, {117, 118, 70},
    {119, 119, 2}, {120, 120, 100}, {121, 121, 4}, {122, 124, 1}, {125, 125, 2}, {127, 130, 1},
    {131, 131, 65}, {132, 136, 1}, {138, 138, 1}, {140, 140, 3}, {141, 143, 1}, {144, 144, 6},
    {145, 159, 1}, {160, 160, 32767}, {180, 180, 4}, {182, 183, 2}, {184, 189, 1}, {192, 192, 1},
    {193, 193, 70}, {194, 194, 10}, {195, 196, 1}, {197, 197, -1}, {198, 198, 6}, {199, 199, 1},
    {201, 204, 1}, {207, 216, 1}, {217, 217, 8}, {218, 218, 2}, {219, 223, 1}, {225, 225, 4},
    {226, 226, 1}, {227, 227, 4}, {228, 229, 1}, {231, 232, 1}, {233, 233, GENRE_VERSION},
    {234, 234, 1024}, {235, 235, 768}, {238, 238, 200}, {239, 240, 10}, {241, 241, 3},
    {242, 242, 28}, {243, 243, 24}, {244, 244, 1}, {248, 251, 1}, {252, 252, 4}, {254, 255, 1},
    {261, 261, 1}, {263, 264, 1}, {265, 265, 3}, {267, 267, COPIE + 69}, {268, 271, 1},
    {272, 272, 4}, {273, 273, 40}, {274, 276, 1}, {277, 278, 2}, {279, 280, 1}, {281, 281, 50},
    {282, 282, 4}, {283, 283, 1}, {284, 284, 3}, {285, 285, 300}, {286, 286, 25}, {287, 287, 40},
    {288, 288, 60}, {289, 289, 70}, {290, 292, 1}, {293, 293, 16}, {294, 294, 50}, {295, 296, 1},
    {297, 304, SANS_ELT}, {305, 315, 1}, {316, 316, 3}, {317, 318, 1}, {320, 320, 1},
    {321, 321, 3}, {322, 322, 20000}, {323, 323, 400}, {324, 324, 300}, {325, 325, 1},
    {326, 327, 5}, {328, 328, 10}, {329, 333, 1}, {334, 334, 2}, {335, 336, 1}, {337, 337, 2},
    {338, 342, 1}, {343, 343, 2}, {345, 347, 1}, {348, 348, 100}, {349, 349, 4}, {350, 350, 1},
    {352, 352, 1},
};

const Reel rstate_defaut[] = {
    {1, 1, 5, 0, 0}, {3, 3, 5, 0, 0}, {4, 4, 0.0001, 0, 0}, {5, 5, -80, 0, 0}, {6, 6, 80, 0, 0},
    {7, 7, -80, 0, 0}, {8, 8, 80, 0, 0}, {9, 10, 1, 0, 0}, {11, 11, 5, 0, 0}, {12, 12, 0.8, 0, 0},
    {14, 14, 1, 0, 0}, {15, 15, 2, 0, 0}, {16, 16, 0.1, 0, 0}, {17, 19, 1, 0, 0},
    {21, 21, 0.1, 0, 0}, {22, 22, 1, 0, 0}, {23, 23, 0.1, 0, 0}, {24, 24, 0, 11, 1.0},
    {25, 25, 0, 12, 1.0}, {26, 26, 0, 13, 1.0}, {27, 27, 0, 11, 1.0}, {28, 28, 0, 12, 1.0},
    {29, 29, 0, 13, 1.0}, {33, 33, 0, 11, 1.0}, {34, 35, 0, 20, 1.0}, {38, 38, 0, 11, 1.0},
    {39, 39, 0, 12, 1.0}, {40, 40, 0, 4, 1.0}, {41, 41, 5, 0, 0}, {42, 42, -999999999.9, 0, 0},
    {43, 43, 999999999.9, 0, 0}, {44, 44, 10, 0, 0}, {47, 47, 20, 0, 0}, {48, 48, 250, 0, 0},
    {53, 53, 500, 0, 0}, {54, 54, 90, 0, 0}, {55, 55, 50, 0, 0}, {59, 59, 100, 0, 0},
    {60, 60, 20, 0, 0}, {61, 61, 200, 0, 0}, {62, 63, 100, 0, 0}, {64, 64, 150, 0, 0},
    {65, 65, 100.0 / 3, 0, 0}, {66, 66, 33, 0, 0}, {67, 67, 150, 0, 0}, {68, 69, 10, 0, 0},
    {70, 70, 50, 0, 0}, {71, 71, 20, 0, 0}, {72, 72, 30, 0, 0}, {75, 75, 10, 0, 0},
    {76, 76, 20, 0, 0}, {83, 83, 50, 0, 0}, {84, 84, 30, 0, 0}, {85, 88, 1, 0, 0},
    {91, 91, 45, 0, 0}, {96, 96, 60, 0, 0}, {97, 97, 5, 0, 0}, {98, 98, 0, 11, 0.5},
    {100, 100, 0, 11, 1.0}, {107, 107, 1000, 0, 0}, {108, 108, 1, 0, 0}, {109, 109, 10000, 0, 0},
    {110, 110, 20, 0, 0}, {111, 111, 250, 0, 0}, {112, 114, 500, 0, 0}, {115, 115, 2, 0, 0},
    {116, 117, 5, 0, 0}, {118, 118, 10, 0, 0}, {119, 119, 11, 0, 0}, {120, 120, 20, 0, 0},
    {121, 121, 10, 0, 0}, {127, 127, 20, 0, 0}, {131, 131, 5, 0, 0}, {132, 132, 45, 0, 0},
    {133, 135, 10, 0, 0}, {139, 139, 250, 0, 0}, {140, 140, 100, 0, 0}, {141, 141, 90, 0, 0},
    {142, 142, 100, 0, 0}, {143, 143, 50, 0, 0}, {144, 146, 10, 0, 0}, {147, 147, 45, 0, 0},
    {148, 148, 30, 0, 0}, {149, 149, 10, 0, 0}, {150, 150, 100, 0, 0}, {151, 151, 1, 0, 0},
    {152, 152, 10, 0, 0}, {153, 153, 20, 0, 0}, {154, 154, 90, 0, 0}, {155, 155, 50, 0, 0},
    {157, 157, 50, 0, 0}, {159, 160, -80, 0, 0}, {161, 161, -10, 0, 0}, {162, 163, 80, 0, 0},
    {164, 164, 10, 0, 0}, {170, 170, 100, 0, 0}, {176, 176, 120, 0, 0}, {177, 177, 340, 0, 0},
    {178, 178, 100, 0, 0}, {179, 179, 5, 0, 0}, {180, 180, 2, 0, 0}, {181, 181, 5, 0, 0},
    {182, 182, 4, 0, 0}, {183, 183, 40, 0, 0}, {184, 184, 100, 0, 0}, {185, 185, 180, 0, 0},
    {186, 186, 18, 0, 0}, {187, 187, 26, 0, 0}, {188, 188, 1, 0, 0}, {189, 189, 100, 0, 0},
    {190, 190, 20, 0, 0}, {191, 191, 50, 0, 0}, {192, 192, 297, 0, 0}, {193, 193, 210, 0, 0},
    {194, 194, 0, 13, 1.0}, {195, 195, 0, 20, 1.0}, {196, 197, 50, 0, 0}, {201, 203, 50, 0, 0},
    {208, 208, -100, 0, 0}, {213, 215, 100, 0, 0}, {216, 216, 62, 0, 0}, {219, 219, 10, 0, 0},
    {220, 221, 45, 0, 0}, {225, 225, 1, 0, 0}, {226, 226, 0.005, 0, 0}, {227, 227, 0.01, 0, 0},
    {236, 236, 20, 0, 0}, {237, 237, 0.001, 0, 0}, {245, 245, 0.18, 0, 0}, {246, 246, 0.25, 0, 0},
    {247, 247, 0.35, 0, 0}, {248, 248, 0.6, 0, 0}, {249, 249, 0.55, 0, 0}, {250, 250, 100, 0, 0},
    {251, 251, 180, 0, 0}, {252, 252, 10, 0, 0}, {253, 253, 15, 0, 0}, {254, 254, 30, 0, 0},
    {255, 255, 40, 0, 0}, {257, 257, 0.7, 0, 0}, {258, 258, 1, 0, 0}, {259, 259, 1.2, 0, 0},
    {260, 260, 25, 0, 0}, {275, 275, 0, 15, 1.0}, {277, 277, 0, 11, 1.0}, {278, 278, 0, 12, 1.0},
    {279, 279, 0, 109, 1.0}, {280, 280, 0, 9, 1.0}, {284, 284, 1, 0, 0}, {285, 285, 0.01, 0, 0},
    {292, 292, 100, 0, 0}, {293, 293, 0.001, 0, 0}, {294, 294, 0.005, 0, 0}, {310, 310, 0.1, 0, 0},
    {311, 312, 10, 0, 0}, {313, 313, 0.1, 0, 0}, {314, 315, 10, 0, 0}, {316, 317, 45, 0, 0},
    {322, 323, 10, 0, 0}, {324, 324, 1, 0, 0}, {325, 325, 0.1, 0, 0}, {327, 327, 1, 0, 0},
    {328, 328, 100, 0, 0}, {329, 329, 10, 0, 0}, {330, 330, 15, 0, 0}, {335, 335, 100, 0, 0},
    {338, 338, 1, 0, 0},
};

// Texts other than the version's; every other slot is empty.
const Texte sstate_defaut[] = {
    {2, 2, "data"},        {3, 3, "ini"},         {4, 4, "tool"},       {5, 6, "dat"},
    {7, 7, "ascii"},       {11, 11, "TEST.ASC"},  {12, 12, "fiche"},    {13, 13, "process"},
    {14, 14, "ISO.ASC"},   {15, 15, "dat"},       {17, 17, "tec"},      {18, 18, "dat"},
    {19, 20, "ISO.ASC"},   {21, 21, "icon"},      {22, 22, "mac"},      {27, 27, "IMAGE"},
    {32, 32, "sky1.lwi"},  {33, 33, "font"},      {35, 35, "dat"},      {40, 40, "PATERN.ASC"},
    {42, 44, "12:00"},     {45, 45, "INI"},       {48, 48, "tmp"},      {49, 49, "mat"},
    {50, 50, "ttu"},       {51, 51, "lay"},       {52, 52, "col"},      {53, 53, "******"},
    {61, 61, "sym"},       {62, 62, "hui"},       {71, 71, "******"},   {83, 83, "ttu"},
    {84, 84, "******"},    {85, 86, "ISO.ASC"},   {88, 88, "tmp"},      {93, 93, "equ"},
    {100, 100, "trans"},   {109, 109, "ttu"},     {110, 110, "data"},   {112, 112, "cfg"},
    {115, 115, "GAMME.TXT"},
};

void texte(int slot, const char* valeur)
{
    size_t n = strnlen(valeur, LONG_SSTATE - 1);
    memcpy(sstate[slot], valeur, n);
    sstate[slot][n] = 0;
}

}  // namespace

double tolc_bdd_uni_gen[NB_BDD], coef_bdd_uni_gen[NB_BDD], coef_bdd_dim_gen[NB_BDD];

int initialise_etats(int* genre_version, const char* repertoire_travail)
{
    const int genre = genre_version ? *genre_version : 0;
    int version = 0, release = 0;
    char date[16] = "", produit[256] = "", logo_release[64] = "";
    initialise_version_nom(genre, &version, &release, date, produit);
    chaine_logo_release(version, release, logo_release);

    for (int n = 1; n < nbt_bstate; ++n)
        bstate[n] = 0;
    for (const Plage& p : bstate_a_1)
        for (int n = p.premier; n <= p.dernier; ++n)
            bstate[n] = 1;

    for (int n = 0; n < nbt_istate; ++n)
        istate[n] = 0;
    for (const Entier& e : istate_defaut)
        for (int n = e.premier; n <= e.dernier; ++n) {
            int v = e.valeur;
            if (v == VERSION_MAJEURE) v = version / 1000;
            else if (v == VERSION_MINEURE) v = version % 1000;
            else if (v == SANS_ELT) v = MAXELT_gen;
            else if (v == GENRE_VERSION) v = genre;
            else if (v >= COPIE && v < COPIE + 1000) v = istate[v - COPIE];
            istate[n] = v;
        }

    for (int n = 1; n < nbt_rstate; ++n)
        rstate[n] = 0.0;
    for (const Reel& r : rstate_defaut)
        for (int n = r.premier; n <= r.dernier; ++n)
            rstate[n] = r.source ? r.facteur * rstate[r.source] : r.valeur;

    for (int n = 0; n < nbt_sstate; ++n)
        sstate[n][0] = 0;
    texte(0, date);
    texte(1, repertoire_travail ? repertoire_travail : "");
    texte(8, produit);
    texte(80, logo_release);
    for (const Texte& t : sstate_defaut)
        for (int n = t.premier; n <= t.dernier; ++n)
            texte(n, t.valeur);

    init_repertoire();

    for (int l = 0; l < nbt_lstate; ++l) {
        lnstate[l] = listate[l] = 0;
        lsstate[l] = nullptr;
        lcstate[l] = nullptr;
    }
    for (int c = 0; c < nbt_cstate; ++c)
        cstate[c][0] = 0;
    memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);

    // The extension blocks behind the regular parts.
    for (int n = nbt_istate; n < nbt_istate + 73; ++n)
        istate[n] = 0;
    for (int n = nbt_rstate; n < nbt_rstate + 83; ++n)
        rstate[n] = 0.0;
    for (int n = nbt_sstate; n < nbt_sstate + 41; ++n)
        sstate[n][0] = 0;

    for (int f = 0; f < NB_FENETRES_STATE; ++f) {
        gl[f] = gi[f] = di[f] = cl[f] = ax[f] = 1;
        bc[f] = bn[f] = bt[f] = bp[f] = ba[f] = nc[f] = nn[f] = nt[f] = 0;
        np[f] = 1;
        nv[f] = -1;
        tp[f] = 10;
        bf[f] = 1;
        bd[f] = 0;
        al[f] = 0.0;
        ec[f] = 1.0;
        for (int k = 0; k < 12; ++k)
            ma[f][k] = k == 0 || k == 4 || k == 8 ? 1.0 : 0.0;
        cf0[f] = cf1[f] = 1.0;
        for (char(*m)[LONG_MASQUE_STATE] : {cv, fc, qk, fn, tv, ft})
            memset(m[f], '1', LONG_MASQUE_STATE);
        for (char(*m)[LONG_MASQUE_PLAN_STATE] : {pv, fp})
            memset(m[f], '1', LONG_MASQUE_PLAN_STATE);
    }

    initialise_zooms();
    for (int f = 0; f < NB_FENETRES_STATE; ++f) {
        memozi[f][0] = 1;
        memozi[f][1] = 0;
    }

    for (int i = 0; i < 25; ++i)
        ordfen_p[i] = i - 7;
    initialise_ordfen();
    for (int& d : indfen)
        d = 0;

    for (int p = 0; p < NB_BDD; ++p) {
        tolc_bdd_uni_gen[p] = rstate[RS_TOLERANCE];
        coef_bdd_uni_gen[p] = rstate[RS_COEF_UNITE];
        coef_bdd_dim_gen[p] = rstate[RS_COEF_DIMENSION];
    }
    return 0;
}

int initialise_vekdir(void)
{
    int table = 0, libre = 0;
    get_input_vekdir(&table, &libre);
    if (table != 1)
        return 0;
    // Slot and the area of the table that fills it.
    const struct {
        int slot, zone;
    } slots[] = {{2, 1}, {3, 2}, {4, 3}, {6, 5}, {7, 6}, {17, 9}, {18, 10}, {21, 11}};
    for (const auto& s : slots) {
        char physique[TAILLE_NOM_FIC];
        if (get_premier_phy(s.zone, physique) == 1)
            texte(s.slot, physique);
    }
    return 0;
}

int get_adresse_fic(int type, int variante, char* repertoire)
{
    const int commun = recup_type_comm(type);
    const int t = commun ? commun : type;
    int slot = -1;
    switch (t) {
    case 1: case 2: case 101: case 102: case 501: case 502: slot = 17; break;
    case 40: case 42: case 140: case 300: case 540: slot = 4; break;
    case 301: slot = variante == 0 ? 2 : 12; break;
    case 302: slot = 7; break;
    case 305: slot = 12; break;
    case 308: slot = 21; break;
    case 400: slot = 3; break;
    }
    if (slot < 0)
        repertoire[0] = 0;
    else
        strcpy(repertoire, sstate[slot]);
    return 0;
}
