// ISO fit tolerances: limit deviations of a designation such as 25H7 (ISO 286, up to 500 mm).
#include "ba_clc.h"

#include "ba_str.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// All values in micrometres; a row covers the sizes over the previous bound up to its own.
constexpr double ND = 9999;  // not defined for that size

// Size rows for the grade-based tables: kIt, kArbreJ, kArbreK and kAlesageJ are indexed by the
// same row, so a new bound needs a new row in each of them.
constexpr int kRangsIt = 13;
constexpr double kBornesIt[kRangsIt] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};

// Standard tolerances IT0 .. IT16, one row per size.
constexpr double kIt[kRangsIt][17] = {
    {0.5, 0.8, 1.2, 2, 3, 4, 6, 10, 14, 25, 40, 60, 100, 140, 250, 400, 600},
    {0.6, 1, 1.5, 2.5, 4, 5, 8, 12, 18, 30, 48, 75, 120, 180, 300, 480, 750},
    {0.6, 1, 1.5, 2.5, 4, 6, 9, 15, 22, 36, 58, 90, 150, 220, 360, 580, 900},
    {0.8, 1.2, 2, 3, 5, 8, 11, 18, 27, 43, 70, 110, 180, 270, 430, 700, 1100},
    {1, 1.5, 2.5, 4, 6, 9, 13, 21, 33, 52, 84, 130, 210, 330, 520, 840, 1300},
    {1, 1.5, 2.5, 4, 7, 11, 16, 25, 39, 62, 100, 160, 250, 390, 620, 1000, 1600},
    {1.2, 2, 3, 5, 8, 13, 19, 30, 46, 74, 120, 190, 300, 460, 740, 1200, 1900},
    {1.5, 2.5, 4, 6, 10, 15, 22, 35, 54, 87, 140, 220, 350, 540, 870, 1400, 2200},
    {2, 3.5, 5, 8, 12, 18, 25, 40, 63, 100, 160, 250, 400, 630, 1000, 1600, 2500},
    {3, 4.5, 7, 10, 14, 20, 29, 46, 72, 115, 185, 290, 460, 720, 1150, 1850, 2900},
    {4, 6, 8, 12, 16, 23, 32, 52, 81, 130, 210, 320, 520, 810, 1300, 2100, 3200},
    {5, 7, 9, 13, 18, 25, 36, 57, 89, 140, 230, 360, 570, 890, 1400, 2300, 3600},
    {6, 8, 10, 15, 20, 27, 40, 63, 97, 155, 250, 400, 630, 970, 1550, 2500, 4000},
};

// Finer split of the same 0 to 500 range, used by kEcartHaut, kEcartBas and kDelta. Row numbers of
// the two splits are not interchangeable: 25 is row 4 in kBornesIt but row 6 here.
constexpr int kRangsEcart = 25;
constexpr double kBornesEcart[kRangsEcart] = {3,   6,   10,  14,  18,  24,  30,  40,  50,
                                              65,  80,  100, 120, 140, 160, 180, 200, 225,
                                              250, 280, 315, 355, 400, 450, 500};

// The position of a piece in these lists is the column in kEcartHaut or kEcartBas, so list and
// table must keep the same order. j, js and k are absent because they are handled by separate
// branches.
const char* const kLettresHaut = " ,a,b,c,cd,d,e,ef,f,fg,g,h";
const char* const kLettresBas = " ,m,n,p,r,s,t,u,v,x,y,z,za,zb,zc";

// Upper deviations es of shafts a .. h (column 0 is the letter list's blank piece).
constexpr double kEcartHaut[kRangsEcart][12] = {
    //  a      b     c    cd   d     e    ef   f    fg  g    h
    {0, -270, -140, -60, -34, -20, -14, -10, -6, -4, -2, 0},
    {0, -270, -140, -70, -46, -30, -20, -14, -10, -6, -4, 0},
    {0, -280, -150, -80, -56, -40, -25, -18, -13, -8, -5, 0},
    {0, -290, -150, -95, ND, -50, -32, ND, -16, ND, -6, 0},
    {0, -290, -150, -95, ND, -50, -32, ND, -16, ND, -6, 0},
    {0, -300, -160, -110, ND, -65, -40, ND, -20, ND, -7, 0},
    {0, -300, -160, -110, ND, -65, -40, ND, -20, ND, -7, 0},
    {0, -310, -170, -120, ND, -80, -50, ND, -25, ND, -9, 0},
    {0, -320, -180, -130, ND, -80, -50, ND, -25, ND, -9, 0},
    {0, -340, -190, -140, ND, -100, -60, ND, -30, ND, -10, 0},
    {0, -360, -200, -150, ND, -100, -60, ND, -30, ND, -10, 0},
    {0, -380, -220, -170, ND, -120, -72, ND, -36, ND, -12, 0},
    {0, -410, -240, -180, ND, -120, -72, ND, -36, ND, -12, 0},
    {0, -460, -260, -200, ND, -145, -85, ND, -43, ND, -14, 0},
    {0, -520, -280, -210, ND, -145, -85, ND, -43, ND, -14, 0},
    {0, -580, -310, -230, ND, -145, -85, ND, -43, ND, -14, 0},
    {0, -660, -340, -240, ND, -170, -100, ND, -50, ND, -15, 0},
    {0, -740, -380, -260, ND, -170, -100, ND, -50, ND, -15, 0},
    {0, -820, -420, -280, ND, -170, -100, ND, -50, ND, -15, 0},
    {0, -920, -480, -300, ND, -190, -110, ND, -56, ND, -17, 0},
    {0, -1050, -540, -330, ND, -190, -110, ND, -56, ND, -17, 0},
    {0, -1200, -600, -360, ND, -210, -125, ND, -62, ND, -18, 0},
    {0, -1350, -680, -400, ND, -210, -125, ND, -62, ND, -18, 0},
    {0, -1500, -760, -440, ND, -230, -135, ND, -68, ND, -20, 0},
    {0, -1650, -840, -480, ND, -230, -135, ND, -68, ND, -20, 0},
};

// Lower deviations ei of shafts m .. zc.
constexpr double kEcartBas[kRangsEcart][15] = {
    //  m   n   p   r    s    t    u    v    x    y     z     za    zb    zc
    {0, 2, 4, 6, 10, 14, ND, 18, ND, 20, ND, 26, 32, 40, 60},
    {0, 4, 8, 12, 15, 19, ND, 23, ND, 28, ND, 35, 42, 50, 80},
    {0, 6, 10, 15, 19, 23, ND, 28, ND, 34, ND, 42, 52, 67, 97},
    {0, 7, 12, 18, 23, 28, ND, 33, ND, 40, ND, 50, 64, 90, 130},
    {0, 7, 12, 18, 23, 28, ND, 33, 39, 45, ND, 60, 77, 108, 150},
    {0, 8, 15, 22, 28, 35, ND, 41, 47, 54, 63, 73, 98, 136, 188},
    {0, 8, 15, 22, 28, 35, 41, 48, 55, 64, 75, 88, 118, 160, 218},
    {0, 9, 17, 26, 34, 43, 48, 60, 68, 80, 94, 112, 148, 200, 274},
    {0, 9, 17, 26, 34, 43, 54, 70, 81, 97, 114, 136, 180, 242, 325},
    {0, 11, 20, 32, 41, 53, 66, 87, 102, 122, 144, 172, 226, 300, 405},
    {0, 11, 20, 32, 43, 59, 75, 102, 120, 146, 174, 210, 274, 360, 480},
    {0, 13, 23, 37, 51, 71, 91, 124, 146, 178, 214, 258, 335, 445, 585},
    {0, 13, 23, 37, 54, 79, 104, 144, 172, 210, 254, 310, 400, 525, 690},
    {0, 15, 27, 43, 63, 92, 122, 170, 202, 248, 300, 365, 470, 620, 800},
    {0, 15, 27, 43, 65, 100, 134, 190, 228, 280, 340, 415, 535, 700, 900},
    {0, 15, 27, 43, 68, 108, 146, 210, 252, 310, 380, 465, 600, 780, 1000},
    {0, 17, 31, 50, 77, 122, 166, 236, 284, 350, 425, 520, 670, 880, 1150},
    {0, 17, 31, 50, 80, 130, 180, 258, 310, 385, 470, 575, 740, 960, 1250},
    {0, 17, 31, 50, 84, 140, 196, 284, 340, 425, 520, 640, 820, 1050, 1350},
    {0, 20, 34, 56, 94, 158, 218, 315, 385, 475, 580, 710, 920, 1200, 1550},
    {0, 20, 34, 56, 98, 170, 240, 350, 425, 525, 650, 790, 1000, 1300, 1700},
    {0, 21, 37, 62, 108, 190, 268, 390, 475, 590, 730, 900, 1150, 1500, 1900},
    {0, 21, 37, 62, 114, 208, 294, 435, 530, 660, 820, 1000, 1300, 1650, 2100},
    {0, 23, 40, 68, 126, 232, 330, 490, 595, 740, 920, 1100, 1450, 1850, 2400},
    {0, 23, 40, 68, 132, 252, 360, 540, 660, 820, 1000, 1250, 1600, 2100, 2600},
};

// Lower deviations ei of shaft j, grades 5, 6, 7, 8.
constexpr double kArbreJ[kRangsIt][4] = {
    {-2, -2, -4, -6},     {-2, -2, -4, ND},     {-2, -2, -5, ND},     {-3, -3, -6, ND},
    {-4, -4, -8, ND},     {-5, -5, -10, ND},    {-7, -7, -12, ND},    {-9, -9, -15, ND},
    {-11, -11, -18, ND},  {-13, -13, -21, ND},  {-16, -16, -26, ND},  {-18, -18, -28, ND},
    {-20, -20, -32, ND},
};

// Lower deviations ei of shaft k: grades up to 3, 4, 5, 6, 7, from 8.
constexpr double kArbreK[kRangsIt][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0},
    {0, 2, 2, 2, 2, 0}, {0, 2, 2, 2, 2, 0}, {0, 2, 2, 2, 2, 0}, {0, 3, 3, 3, 3, 0},
    {0, 3, 3, 3, 3, 0}, {0, 4, 4, 4, 4, 0}, {0, 4, 4, 4, 4, 0}, {0, 4, 4, 4, 4, 0},
    {0, 5, 5, 5, 5, 0},
};

// Upper deviations ES of hole J, grades 6, 7, 8.
constexpr double kAlesageJ[kRangsIt][3] = {
    {2, 4, 6},     {5, 6, 10},    {5, 8, 12},    {6, 10, 15},   {8, 12, 20},
    {10, 14, 24},  {13, 18, 28},  {16, 22, 34},  {18, 26, 41},  {22, 30, 47},
    {25, 36, 55},  {29, 39, 60},  {33, 43, 66},
};

// Δ of holes, grades 3 .. 8.
constexpr double kDelta[kRangsEcart][6] = {
    {0, 0, 0, 0, 0, 0},         {1, 1.5, 1, 3, 4, 6},       {1, 1.5, 2, 3, 6, 7},
    {1, 2, 3, 3, 7, 9},         {1, 2, 3, 3, 7, 9},         {1.5, 2, 3, 4, 8, 12},
    {1.5, 2, 3, 4, 8, 12},      {1.5, 3, 4, 5, 9, 14},      {1.5, 3, 4, 5, 9, 14},
    {2, 3, 5, 6, 11, 16},       {2, 3, 5, 6, 11, 16},       {2, 4, 5, 7, 13, 19},
    {2, 4, 5, 7, 13, 19},       {3, 4, 6, 7, 15, 23},       {3, 4, 6, 7, 15, 23},
    {3, 4, 6, 7, 15, 23},       {3, 4, 6, 9, 17, 26},       {3, 4, 6, 9, 17, 26},
    {3, 4, 6, 9, 17, 26},       {4, 4, 7, 9, 20, 29},       {4, 4, 7, 9, 20, 29},
    {4, 5, 7, 11, 21, 32},      {4, 5, 7, 11, 21, 32},      {5, 5, 7, 13, 23, 34},
    {5, 5, 7, 13, 23, 34},
};

// Longest diameter, letter or grade text, terminator excluded; the buffers are declared one
// larger.
constexpr int kLongPartie = 11;

// Row of the first bound at least d; -1 outside 0 .. the last bound.
int rang(const double* bornes, int n, double d)
{
    if (d < 0)
        return -1;
    // Relies on ascending bounds, and the upper bound belongs to its row: with kBornesIt, 18 gives
    // row 3 and 18.5 gives row 4.
    for (int i = 0; i < n; ++i)
        if (d <= bornes[i])
            return i;
    // Reached for sizes above the last bound, and for NaN, since every comparison with it is
    // false.
    return -1;
}

int rang_it(double d) { return rang(kBornesIt, kRangsIt, d); }
int rang_ecart(double d) { return rang(kBornesEcart, kRangsEcart, d); }

// Exact comparison works because ND is stored and read back unchanged. Test the table value before
// negating it or adding to it, or the marker is lost.
bool defini(double v) { return v != ND; }

// Δ of the hole grade (3 .. 8) for the size.
double delta(double d, int qualite) { return kDelta[rang_ecart(d)][qualite - 3]; }

// Lower and upper deviation in micrometres. arbre and alesage write it just on the paths that
// return true.
struct Ecarts {
    double inf = 0;
    double sup = 0;
};

// Finds one deviation of a shaft from the tables and derives the other from the tolerance it. The
// size must already have passed cherche_it: the rows are used as indexes without a check for -1.
// Letters must be lowercase. Returns false when the letter is unknown or has no value for that
// size or grade.
bool arbre(double d, std::string_view l, int q, double it, Ecarts& e)
{
    const int ri = rang_it(d);
    const int re = rang_ecart(d);
    int col = 0;
    // cherche_lettre takes a C string, and a string_view does not guarantee a terminator.
    const std::string lettres(l);
    if (l == "js") {
        // Grades 7 to 11: an odd tolerance is halved to the even value below.
        const double base =
            (q >= 7 && q <= 11) ? static_cast<double>(static_cast<long>(it) / 2 * 2) : it;
        // The zone is centred on the nominal size. For 25js7, IT7 is 21, cut to 20, which gives
        // -10 and +10; 25js6 keeps its 13 and gives -6.5 and +6.5.
        e.sup = base / 2;
        e.inf = -base / 2;
        return true;
    }
    if (l == "j") {
        // The grade test must come first, as it keeps q - 5 inside the four columns. For 25j6 the
        // table gives -4, and adding IT6 = 13 puts the upper deviation at +9.
        if (q < 5 || q > 8 || !defini(kArbreJ[ri][q - 5]))
            return false;
        e.inf = kArbreJ[ri][q - 5];
        e.sup = e.inf + it;
        return true;
    }
    if (l == "k") {
        // Maps the grade to a column: up to 3 gives 0, 4 to 7 give 1 to 4, and 8 or more gives 5.
        // 25k6 reads column 3, so ei = 2 and es = 2 + 13 = 15.
        const int c = q < 4 ? 0 : (q <= 7 ? q - 3 : 5);
        e.inf = kArbreK[ri][c];
        e.sup = e.inf + it;
        return true;
    }
    // Shafts a to h hang below their upper deviation, so the tolerance is subtracted: 25g6 has es
    // = -7 and ei = -7 - 13 = -20.
    if (cherche_lettre(kLettresHaut, lettres.c_str(), &col) == 0) {
        if (!defini(kEcartHaut[re][col]))
            return false;
        e.sup = kEcartHaut[re][col];
        e.inf = e.sup - it;
        return true;
    }
    // Shafts m to zc start from their lower deviation, so the tolerance is added: 25p6 has ei = 22
    // and es = 22 + 13 = 35.
    if (cherche_lettre(kLettresBas, lettres.c_str(), &col) == 0) {
        if (!defini(kEcartBas[re][col]))
            return false;
        e.inf = kEcartBas[re][col];
        e.sup = e.inf + it;
        return true;
    }
    return false;
}

// Derives hole deviations mostly from the shaft tables by changing the sign, with Δ added for some
// letters and grades. It has the same precondition on the size as arbre, and leaves e untouched
// when it returns false.
bool alesage(double d, std::string_view l, int q, double it, Ecarts& e)
{
    // Two foldings are needed: the branches compare uppercase names, while the letter lists are
    // lowercase. Mixed case such as Js is therefore accepted for holes.
    std::string haut(l);
    std::string bas(l);
    // The cast to unsigned char matters: toupper and tolower have undefined behaviour for a
    // negative char value other than EOF.
    for (auto& c : haut)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (auto& c : bas)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    const int ri = rang_it(d);
    const int re = rang_ecart(d);
    int col = 0;
    // The zone is symmetric, so the shaft result serves for the hole without a change of sign.
    if (haut == "JS")
        return arbre(d, "js", q, it, e);
    if (haut == "J") {
        if (q < 6 || q > 8)
            return false;
        e.sup = kAlesageJ[ri][q - 6];
        e.inf = e.sup - it;
        return true;
    }
    if (haut == "K") {
        // kDelta starts at grade 3, so a lower grade would index before its row.
        if (q < 3)
            return false;
        // Column 1 of kArbreK holds the shaft value for grade 4. For 25K7 this gives ES = -2 + 8 =
        // 6, and EI = 6 - 21 = -15. From grade 9 on, delta must not be called, its last column
        // being grade 8.
        e.sup = q >= 9 ? 0 : -kArbreK[ri][1] + delta(d, q);
        e.inf = e.sup - it;
        return true;
    }
    // Holes A to H mirror the shafts: the negated upper deviation becomes the lower one and the
    // tolerance goes above it. 25H7 runs from 0 to 21, and 25F7 from 20 to 41.
    if (cherche_lettre(kLettresHaut, bas.c_str(), &col) == 0) {
        if (!defini(kEcartHaut[re][col]))
            return false;
        e.inf = -kEcartHaut[re][col];
        e.sup = e.inf + it;
        return true;
    }
    if (cherche_lettre(kLettresBas, bas.c_str(), &col) != 0)
        return false;
    const double ei = kEcartBas[re][col];
    // Excludes the undefined marker before the sign change below, and grades under 3 before delta
    // is indexed.
    if (!defini(ei) || q < 3)
        return false;
    // M and N take Δ up to grade 8, whereas the letters from P on take it up to grade 7.
    if (haut == "M" || haut == "N") {
        if (q <= 8) {
            e.sup = -ei + delta(d, q);
            // Single exception to the formula: 280M6 would give -20 + 9 = -11 and is raised to -9,
            // so EI = -9 - 32 = -41.
            if (haut == "M" && q == 6 && d > 250 && d <= 315)
                e.sup += 2;
        } else {
            // Above grade 8 no Δ applies. N has ES = 0 except for sizes up to 3, where it is -4; M
            // keeps the plain negated shaft value, so 25M9 has ES = -8.
            e.sup = haut == "N" ? (d <= 3 ? -4 : 0) : -ei;
        }
    } else {
        // 25P7 gives ES = -22 + 8 = -14 and EI = -14 - 21 = -35; 25P8 gets no Δ, so its ES is -22.
        e.sup = -ei + (q <= 7 ? delta(d, q) : 0);
    }
    e.inf = e.sup - it;
    return true;
}

// Adds c to a part of the designation; false when the part is full.
bool ajoute(char* partie, int& n, char c)
{
    // n counts characters without the terminator, so the last accepted one lands at index 10 and
    // the terminator at index 11, the end of the buffer.
    if (n >= kLongPartie)
        return false;
    partie[n++] = c;
    partie[n] = '\0';
    return true;
}

}  // namespace

// Gives the standard tolerance in micrometres, 21 for size 25 and grade 7. Returns 0 on success;
// otherwise returns 1 with *it at 0. Sizes above 500, negative sizes and grades outside 0 to 16
// are refused.
int cherche_it(double diametre, int qualite, double* it)
{
    *it = 0;
    const int r = rang_it(diametre);
    if (r < 0 || qualite < 0 || qualite > 16)
        return 1;
    *it = kIt[r][qualite];
    return 0;
}

// Compares whole pieces of a comma-separated list, so z does not match za. The count starts at 0
// with the blank piece: g in kLettresHaut is column 10. The comparison is case-sensitive. Returns
// 1 when nothing matches, with *colonne unchanged.
int cherche_lettre(const char* liste, const char* lettres, int* colonne)
{
    std::string_view reste(liste);
    const std::string_view cherche(lettres);
    for (int position = 0;; ++position) {
        const size_t virgule = reste.find(',');
        if (reste.substr(0, virgule) == cherche) {
            *colonne = position;
            return 0;
        }
        // find returned no comma, so the piece just compared was the last; this test must precede
        // the removal below, which needs a real position.
        if (virgule == std::string_view::npos)
            return 1;
        reste.remove_prefix(virgule + 1);
    }
}

// Cuts a designation into diameter, letters and grade in one pass that moves forward through three
// states. 25H7 yields 25, H and 7. Returns 0 on success and 1 on a malformed text. The caller's
// lettres buffer needs room for three characters; it stays empty on failure, but *diametre may
// already have been written.
int recup_diam_lettre_qualite(const char* designation, double* diametre, char* lettres,
                              int* qualite)
{
    *diametre = 0;
    *qualite = 0;
    lettres[0] = '\0';
    char diam[kLongPartie + 1] = "";
    char lett[kLongPartie + 1] = "";
    char qual[kLongPartie + 1] = "";
    int nd = 0, nl = 0, nq = 0;
    bool signe = false, point = false;
    enum { DIAMETRE, LETTRES, QUALITE } etat = DIAMETRE;
    for (const char* p = designation; *p; ++p) {
        const char c = *p;
        // Blanks are dropped wherever they stand, so "25 H 7" reads like "25H7".
        if (c == ' ')
            continue;
        const bool chiffre = c >= '0' && c <= '9';
        const bool est_signe = c == '+' || c == '-';
        // Signs and the decimal point belong to the diameter alone, at most one of each. Handling
        // them here also keeps them from being taken as the start of the letters below.
        if (est_signe || c == '.') {
            bool& deja = est_signe ? signe : point;
            if (etat != DIAMETRE || deja || !ajoute(diam, nd, c))
                return 1;
            deja = true;
            continue;
        }
        // The state changes before the character is stored, so the character that causes the
        // change becomes the first of the new part. A non-digit after the grade ends in failure.
        if (etat == DIAMETRE && !chiffre)
            etat = LETTRES;
        else if (etat == LETTRES && chiffre)
            etat = QUALITE;
        else if (etat == QUALITE && !chiffre)
            return 1;
        char* partie = etat == DIAMETRE ? diam : (etat == LETTRES ? lett : qual);
        // A reference, so that ajoute advances the counter of the part being filled.
        int& n = etat == DIAMETRE ? nd : (etat == LETTRES ? nl : nq);
        if (!ajoute(partie, n, c))
            return 1;
    }
    // The longest names in the tables have two letters; this also bounds the copy into lettres.
    if (nl == 0 || nl > 2)
        return 1;
    double q = 0;
    if (str_atof(qual, &q) != 1 || str_atof(diam, diametre) != 1)
        return 1;
    *qualite = static_cast<int>(q);
    // nl + 1 includes the terminator that ajoute wrote.
    memcpy(lettres, lett, nl + 1);
    return 0;
}

// Gives the two deviations and the tolerance, in micrometres. On failure inf and sup are 0, but
// *it keeps the tolerance if the size and grade were valid and the letters were not.
int recup_ecart_it(double diametre, const char* lettres, int qualite, double* inf, double* sup,
                   double* it)
{
    *inf = 0;
    *sup = 0;
    // Must come before arbre and alesage: it rejects sizes that have no row. Both bound tables end
    // at 500, so one check covers both.
    if (cherche_it(diametre, qualite, it) != 0)
        return 1;
    Ecarts e;
    // The case of the first letter decides: lowercase means shaft, anything else goes to the hole
    // branch.
    const bool est_arbre = lettres[0] >= 'a' && lettres[0] <= 'z';
    const bool ok = est_arbre ? arbre(diametre, lettres, qualite, *it, e)
                           : alesage(diametre, lettres, qualite, *it, e);
    if (!ok)
        return 1;
    *inf = e.inf;
    *sup = e.sup;
    return 0;
}

// Chains the parsing and the table lookup, then converts to millimetres. For 25H7 it gives nominal
// 25, deviations 0 and 0.021, and mean size 25.0105. On failure it returns 1 with the four results
// at 0, since they are assigned after both steps succeed.
int tolerance_iso(const char* designation, double* nominal, double* inf, double* sup,
                  double* moyen)
{
    *nominal = 0;
    *inf = 0;
    *sup = 0;
    *moyen = 0;
    double diametre = 0, ei = 0, es = 0, it = 0;
    char lettres[kLongPartie + 1];
    int qualite = 0;
    if (recup_diam_lettre_qualite(designation, &diametre, lettres, &qualite) != 0)
        return 1;
    if (recup_ecart_it(diametre, lettres, qualite, &ei, &es, &it) != 0)
        return 1;
    *nominal = diametre;
    *inf = ei / 1000;
    *sup = es / 1000;
    *moyen = ((diametre + *inf) + (diametre + *sup)) / 2;
    return 0;
}
