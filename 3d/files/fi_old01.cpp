// Readers of old ASCII geometry, tell and VELMORAN files: each turns what it reads into points,
// segments, infinite lines, arcs and full circles with a fictitious history.
#include "fi_old.h"

#include <climits>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "agc_svc.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_zom.h"
#include "ba_vue.h"
#include "ba_sys.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_str.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_unx.h"
#include "fi_abs.h"
#include "fi_sel.h"

// Machine kind of the open VELMORAN set: 0 without a .TXT file, 1 to 4 for the keyword found, 5
// for none of them. It changes how page numbers are split and which plane change_plan picks.
int usi = 0;

// The tell functions below reach their reader only through this table, so another reader can be
// put in by replacing its entries.
LECTEUR_TELL fi_lecteur_tell = {tell_open_file, tell_get_limit, tell_get_entity, tell_close_file};

namespace {

constexpr double PI_ = 3.14159265358979323846;
constexpr double DEUX_PI = 2.0 * PI_;

// Element coordinates: start x y z, end x y z, centre x y z.
struct COORD {
    double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    void debut(double x, double y) { v[0] = x, v[1] = y; }
    void fin(double x, double y) { v[3] = x, v[4] = y; }
    void centre(double x, double y) { v[6] = x, v[7] = y; }
};

// Makes one element from the buffer: type, layer, colour and style, coordinates, an empty name
// and the plane, then its fictitious history. sens: 1 trigonometric, 0 clockwise, -1 not an arc.
int cree_element(int type, const double* coord, int plan, int couche, int couleur, int trait,
                 int sens)
{
    // The buffer is reset before the sense is set, and every attribute comes after ajoute_elt
    // because it needs the number n.
    raz_elt();
    if (sens == 1)
        e_senst();
    else if (sens == 0)
        e_sensh();
    const int n = ajoute_elt();
    if (n <= 0)
        return 6;
    // Each refused attribute has its own negative code, so the caller's result tells which one
    // stopped the reading.
    if (e_type(type, n) != 1)
        return -9003;
    if (e_couche(couche, n) < 0)
        return -9005;
    if (e_color(couleur, n) < 0)
        return -9007;
    if (e_trait(trait, n) < 0)
        return -9009;
    int err = 0;
    e_fca(coord);
    e_str(0, "", &err);
    e_long(1, plan, &err);
    ecrit_elt(n);
    return cree_historique_fictif(n);
}

int plan_revolution_ou_0()
{
    // Only looks for the plane and never creates it, unlike change_plan; 0 means there is none.
    return test_revolution();
}

// ---- old ASCII geometry ----

// The open old ASCII file. It is read line by line itself, so that an empty line stays a value
// (it reads 0) instead of being skipped.
FILE* fic_ascii = nullptr;

// The next value line, trimmed and cut at its first ";"; false at the end of the file. A tab
// counts as a blank, a carriage return ends the line, a Ctrl-Z ends the file.
bool ligne_valeur(char* ligne)
{
    // With no file open the readers see an end of file, which lecture_reel turns into error 100.
    if (!fic_ascii)
        return false;
    char brut[LONG_LIGNE_TEXTE + 2];
    int n = 0, c = 0;
    bool vu = false;
    // Characters past LONG_LIGNE_TEXTE are dropped but still consumed, so the next call starts on
    // the next line. A carriage return is skipped, which makes CR LF count as one line end.
    while ((c = getc(fic_ascii)) != EOF && c != 26 && c != '\n') {
        vu = true;
        if (c == '\r')
            continue;
        if (n < LONG_LIGNE_TEXTE)
            brut[n++] = c == '\t' ? ' ' : static_cast<char>(c);
    }
    // The Ctrl-Z is put back so that the next call meets it again and reports the end instead of
    // reading beyond it.
    if (c == 26)
        ungetc(c, fic_ascii);
    // A last line without a newline still counts as a value, and so does a bare newline; only
    // nothing at all is the end.
    if (!vu && c != '\n')
        return false;
    brut[n] = 0;
    str_trim(ligne, brut);
    if (char* p = strchr(ligne, ';'))
        *p = 0;
    // The second trim removes the blanks left before the ";": "12.5 ; note" becomes "12.5".
    str_trim(ligne, ligne);
    return true;
}

}  // namespace

int ouvre_fic_ascii_zor(char* adr, char* nom_fic)
{
    // A file left open by an earlier call is closed first, since its handle would be lost below.
    ferme_fic_ascii_zor();
    char nom[256];
    for (const char* ext : {"TXT", "txt"}) {
        // The name is copied again on each pass because nouvelle_extension alters it in place.
        snprintf(nom, sizeof nom, "%s", nom_fic);
        char e[4];
        snprintf(e, sizeof e, "%s", ext);
        nouvelle_extension(e, nom);
        if ((fic_ascii = fopen_zor(adr, nom, 2)) != nullptr)
            return 0;
    }
    return 1;
}

int ferme_fic_ascii_zor(void)
{
    if (fic_ascii)
        fclose(fic_ascii);
    fic_ascii = nullptr;
    return 0;
}

int lecture_reel(double* valeur, int* err)
{
    // An error already set makes the call do nothing, so a run of reads can be tested once at its
    // end, as lit_bloc does for its five reals.
    if (*err)
        return 0;
    char ligne[LONG_LIGNE_TEXTE + 2];
    if (!ligne_valeur(ligne)) {
        *err = 100;
        return 0;
    }
    double v = 0.0;
    // Infinities and NaN are refused here as error 2, so they reach neither the geometry nor the
    // integer conversion.
    if (str_atof(ligne, &v) != 1 || !std::isfinite(v)) {
        *err = 2;
        return 0;
    }
    *valeur = v;
    return 0;
}

int lecture_entier(int* valeur, int* err)
{
    // Integers go through the real reader, then are truncated and saturated: "3.9" gives 3 and
    // "1e12" gives INT_MAX. On error the caller's value is left as it was.
    double v = 0.0;
    lecture_reel(&v, err);
    if (*err)
        return 0;
    *valeur = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v);
    return 0;
}

int lecture_boolean(unsigned char flags[16], int* err)
{
    if (*err)
        return 0;
    // The sixteen flags take one line each, and only the first character counts: "1" sets the
    // flag, anything else clears it.
    for (int n = 1; n <= 16; ++n) {
        char ligne[LONG_LIGNE_TEXTE + 2];
        if (!ligne_valeur(ligne)) {
            *err = 100;
            return 0;
        }
        ligne[0] == '1' ? e_carac_asc(flags, n) : a_carac_asc(flags, n);
    }
    return 0;
}

int e_carac_asc(unsigned char* flags, int n)
{
    // Flags are numbered from 1 while the array starts at 0; a number outside 1 to 16 is ignored.
    if (n >= 1 && n <= 16)
        flags[n - 1] = 1;
    return 0;
}

int a_carac_asc(unsigned char* flags, int n)
{
    if (n >= 1 && n <= 16)
        flags[n - 1] = 0;
    return 0;
}

int l_carac_asc(unsigned char* flags, int n)
{
    return n >= 1 && n <= 16 && flags[n - 1] ? 1 : 0;
}

int whattypeel(unsigned char* flags)
{
    // Flags 1 to 4 form a number with flag 1 as its lowest bit: flags 1 and 2 set give 3, the
    // circle or arc of cree_elt_ascii.
    return l_carac_asc(flags, 1) + 2 * l_carac_asc(flags, 2) + 4 * l_carac_asc(flags, 3) +
           8 * l_carac_asc(flags, 4);
}

int whatcolor(unsigned char* flags)
{
    // Same reading of flags 5 to 8: flags 6 and 8 set give 2 + 8 = 10.
    return l_carac_asc(flags, 5) + 2 * l_carac_asc(flags, 6) + 4 * l_carac_asc(flags, 7) +
           8 * l_carac_asc(flags, 8);
}

namespace {

// One block of the file in reading order: two integers, sixteen flags and five reals, one value a
// line, so 23 lines. Reading fewer would shift every block after it.
struct BLOC_ASC {
    int i1 = 0, i2 = 0;
    unsigned char flags[16] = {};
    double r[5] = {0, 0, 0, 0, 0};
};

// Reads one block; the code of the first part that failed (codes[0] to codes[3]), or 0.
int lit_bloc(BLOC_ASC& b, const int codes[4])
{
    int err = 0;
    lecture_entier(&b.i1, &err);
    if (err)
        return codes[0];
    lecture_entier(&b.i2, &err);
    if (err)
        return codes[1];
    lecture_boolean(b.flags, &err);
    if (err)
        return codes[2];
    // No test is needed inside the loop: after a first failure the remaining calls return at once.
    for (double& r : b.r)
        lecture_reel(&r, &err);
    return err ? codes[3] : 0;
}

// The element of a block (nothing for a kind that makes none); 0 or the element error.
int cree_elt_ascii(BLOC_ASC& b)
{
    COORD c;
    const double* r = b.r;
    // Flag 11 separates the bounded form (segment, arc) from the unbounded one (infinite line,
    // full circle).
    const bool limite = l_carac_asc(b.flags, 11);
    int type = 0, sens = -1;
    switch (whattypeel(b.flags)) {
    case 1:
        type = 1;
        c.debut(r[0], r[1]);
        break;
    case 2:
        if (limite) {
            // An element too small for the tolerance is skipped with 0, so the reading goes on.
            if (std::hypot(r[3] - r[0], r[4] - r[1]) <= tolC)
                return 0;
            type = 2;
            c.debut(r[0], r[1]);
            c.fin(r[3], r[4]);
        } else {
            type = 5;
            c.debut(r[0], r[1]);
            // An infinite line is stored as two points one unit apart along its angle in radians:
            // point (1, 2) with angle 0 gives (1, 2) and (2, 2).
            c.fin(r[0] + std::cos(r[2]), r[1] + std::sin(r[2]));
        }
        break;
    case 3:
        if (r[2] <= tolC)
            return 0;
        c.centre(r[0], r[1]);
        if (limite) {
            type = 3;
            const bool trigo = l_carac_asc(b.flags, 10);
            // Without flag 10 the arc is clockwise and its angles change places. With radius 1
            // about the origin, r[3] = 0 and r[4] = pi/2, it starts at (0, 1) and ends at (1, 0).
            const double a0 = trigo ? r[3] : r[4], a1 = trigo ? r[4] : r[3];
            c.debut(r[0] + r[2] * std::cos(a0), r[1] + r[2] * std::sin(a0));
            c.fin(r[0] + r[2] * std::cos(a1), r[1] + r[2] * std::sin(a1));
            sens = trigo ? 1 : 0;
        } else {
            type = 6;
            // A full circle starts and ends at the same point, at angle 0; its sense stays -1.
            c.debut(r[0] + r[2], r[1]);
            c.fin(r[0] + r[2], r[1]);
        }
        break;
    default:
        return 0;
    }
    return cree_element(type, c.v, plan_revolution_ou_0(), 0, whatcolor(b.flags), 0, sens);
}

}  // namespace

int trait_geoa(double* tab_r)
{
    // Error codes by failed part: 11 to 14 for the header block, 50 then 15 to 17 for an element
    // block. 50 means the block's first integer could not be read, which is also how the file
    // normally ends.
    static const int entete[4] = {11, 12, 13, 14};
    static const int element[4] = {50, 15, 16, 17};
    BLOC_ASC b;
    if (const int err = lit_bloc(b, entete))
        return err;
    // The header block gives the caller its first four reals; the fifth is not passed on.
    for (int i = 0; i < 4; ++i)
        tab_r[i] = b.r[i];
    int err = 0, complets = 0;
    while (err == 0) {
        BLOC_ASC e;
        err = lit_bloc(e, element);
        if (err)
            break;
        // Complete blocks are counted even when flag 9 is off and they make no element.
        ++complets;
        if (l_carac_asc(e.flags, 9))
            err = cree_elt_ascii(e);
    }
    // A stop on the first integer is success only after at least one complete block, so a file
    // with just its header returns 50.
    return err == 50 && complets > 0 ? 0 : err;
}

// ---- tell ----

int ouvre_fic_tell(char* adr, char* nom_fic)
{
    tabchar chemin;
    string_init(&chemin);
    compose_adr_fic(adr, nom_fic, &chemin);
    // The composed path is freed only after the reader has used it; without a path the opening
    // counts as failed.
    const int r = chemin.str ? fi_lecteur_tell.ouvre(chemin.str) : 1;
    string_desalloc(&chemin);
    return r != 0 ? 1 : 0;
}

int ferme_fic_tell(char*, char*)
{
    return fi_lecteur_tell.ferme() != 0 ? 1 : 0;
}

namespace {

int couleur_tell(int plume)
{
    // Pens not listed keep their number, so pens 2 and 6 both end as colour 2.
    switch (plume) {
    case 1: return 6;
    case 4: return 1;
    case 6: return 2;
    case 7: return 4;
    case 8: return 3;
    default: return plume;
    }
}

int trait_tell_style(int trait)
{
    // Styles 1 to 7 are reduced to 2 or 3; others, such as 0, pass unchanged.
    switch (trait) {
    case 1: case 2: case 5: return 2;
    case 3: case 4: case 6: case 7: return 3;
    default: return trait;
    }
}

// Degrees to radians, an angle below -1e-8 degrees gaining a turn first.
double angle_tell(double degres)
{
    // Only one turn is added: -90 becomes 270, but -450 becomes -90. The small margin keeps a
    // rounding error below zero from turning into almost 360.
    if (degres < -1e-8)
        degres += 360.0;
    return degres * PI_ / 180.0;
}

// The attributes shared by what one entity makes, so the four sides of a rectangle get the same
// plane, layer, colour and style.
struct ELT_TELL {
    int plan, couche, couleur, trait;
    int cree(int type, const COORD& c, int sens = -1) const
    {
        return cree_element(type, c.v, plan, couche, couleur, trait, sens);
    }
};

// The meaning of p depends on the code; codes not handled, and entities too small, give 0 so that
// trait_tell goes on.
int entite_tell(int code, const ELT_TELL& e, const double* p)
{
    COORD c;
    switch (code) {
    case 3:
    case 7:
        c.debut(p[0], p[1]);
        return e.cree(1, c);
    case 1:
        if (std::hypot(p[2] - p[0], p[3] - p[1]) < tolC)
            return 0;
        c.debut(p[0], p[1]);
        c.fin(p[2], p[3]);
        return e.cree(2, c);
    case 2: {
        const double rayon = std::fabs(p[2]);
        const double a4 = angle_tell(p[3]), a5 = angle_tell(p[4]);
        // The test is on the arc length, radius times sweep, so a tiny angle on a small radius is
        // dropped too.
        if (std::fabs(p[2] * (a5 - a4)) < tolC)
            return 0;
        // The arc is always stored trigonometric, so a negative radius swaps the ends. Radius -2
        // about the origin from 0 to 90 degrees runs from (0, 2) to (2, 0), the three-quarter arc.
        const double a0 = p[2] > tolC ? a4 : a5, a1 = p[2] > tolC ? a5 : a4;
        c.debut(p[0] + rayon * std::cos(a0), p[1] + rayon * std::sin(a0));
        c.fin(p[0] + rayon * std::cos(a1), p[1] + rayon * std::sin(a1));
        c.centre(p[0], p[1]);
        return e.cree(3, c, 1);
    }
    case 8: {
        // No turn is added to this angle, as cosine and sine give the same direction either way.
        const double a = p[2] * PI_ / 180.0;
        c.debut(p[0], p[1]);
        c.fin(p[0] + std::cos(a), p[1] + std::sin(a));
        return e.cree(5, c);
    }
    case 5:
    case 9: {
        const double rayon = std::fabs(p[2]);
        // The circumference is compared with the tolerance here, not the radius.
        if (rayon * DEUX_PI < tolC)
            return 0;
        c.debut(p[0] + rayon, p[1]);
        c.fin(p[0] + rayon, p[1]);
        c.centre(p[0], p[1]);
        return e.cree(6, c, 1);
    }
    case 6: {
        if (std::fabs(p[2]) < tolC || std::fabs(p[3]) < tolC)
            return 0;
        const double a = angle_tell(p[4]);
        const double ux = std::cos(a), uy = std::sin(a);
        // Corners in turning order: p[2] is the length along the angle p[4], p[3] the one at right
        // angles to it. With p = 0, 0, 4, 2, 90 they are (0, 0), (0, 4), (-2, 4) and (-2, 0).
        const double coins[4][2] = {{p[0], p[1]},
                                    {p[0] + p[2] * ux, p[1] + p[2] * uy},
                                    {p[0] + p[2] * ux - p[3] * uy, p[1] + p[2] * uy + p[3] * ux},
                                    {p[0] - p[3] * uy, p[1] + p[3] * ux}};
        for (int k = 0; k < 4; ++k) {
            COORD s;
            s.debut(coins[k][0], coins[k][1]);
            // The modulo joins the fourth corner back to the first.
            s.fin(coins[(k + 1) % 4][0], coins[(k + 1) % 4][1]);
            if (const int err = e.cree(2, s))
                return err;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

int trait_tell(double* tab_r)
{
    // The limits are asked for before any entity and go straight to the caller's four values; a
    // failure there stops with 1.
    if (fi_lecteur_tell.limite(&tab_r[0], &tab_r[1], &tab_r[2], &tab_r[3]) != 0)
        return 1;
    int code = 0, plume = 0, trait = 0, couche = 0;
    double p[5] = {0, 0, 0, 0, 0};
    int err = 0;
    // A nonzero result from the entity reader simply ends the loop, so the function then returns
    // 0; only a failed creation gives an error.
    while (err == 0 &&
           fi_lecteur_tell.entite(&code, &plume, &trait, &couche, &p[0], &p[1], &p[2], &p[3],
                                  &p[4]) == 0) {
        const ELT_TELL e = {plan_revolution_ou_0(), couche, couleur_tell(plume),
                            trait_tell_style(trait)};
        err = entite_tell(code, e, p);
    }
    return err;
}

// ---- VELMORAN ----

namespace {

// The .DSA file is required and the .PMA file optional; a null pointer means not open.
FILE* fic_dsa = nullptr;
FILE* fic_pma = nullptr;

// nom must hold 256 bytes; the append is limited to what is left after the base, keeping one byte
// for the terminator.
void base_et_extension(const char* nom_fic, const char* ext, char* nom)
{
    snprintf(nom, 256, "%s", nom_fic);
    char vide[1] = "";
    nouvelle_extension(vide, nom);
    strncat(nom, ext, 255 - strlen(nom));
}

int kind_of_machine(char* adr, const char* nom_fic)
{
    char nom[256];
    base_et_extension(nom_fic, ".TXT", nom);
    FILE* f = fopen_zor(adr, nom, 2);
    if (!f)
        return 0;
    // Starting empty, the line matches no keyword when nothing could be read, and the kind is then
    // 5.
    char ligne[LONG_LIGNE_TEXTE + 2] = "";
    const int lu = ftext_lec(f, ligne);
    fclose(f);
    (void)lu;
    static const char* mots[4] = {"TOURNAGE", "FRAISAGE", "CENTRE", "ELECTRO"};
    // The order of the table decides when a line holds several keywords: one with both CENTRE and
    // FRAISAGE gives 2.
    for (int k = 0; k < 4; ++k)
        if (str_pos(mots[k], ligne, 0) > 0)
            return k + 1;
    return 5;
}

int32_t lit_le32(const unsigned char* p)
{
    // The value is built byte by byte, so it does not depend on the byte order of the machine.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

int16_t lit_le16(const unsigned char* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

double lit_float(const unsigned char* p)
{
    const int32_t i = lit_le32(p);
    float f;
    // The bits are copied rather than converted, which is how an integer pattern becomes the float
    // it encodes.
    memcpy(&f, &i, sizeof f);
    return f;
}

// A float value of the file as an int, truncated toward zero; out-of-range values saturate and
// a NaN reads 0, so no value of a damaged file is undefined.
int entier(double v)
{
    // Only a NaN differs from itself. It must be caught first, as it would fail both range tests
    // and reach the cast.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(v);
}

// The element of one code once its plane, layer, colour and style are known; views other
// than 1 to 3 make nothing.
int place_element(int type, COORD& c, int vue, int couche, int couleur, int trait)
{
    if (type == 0 || vue < 1 || vue > 3)
        return 0;
    int plan = 0;
    // View 1 keeps the coordinates and plane 0; the other two are moved into their own plane
    // before creation.
    if (vue != 1)
        change_plan(vue, &plan, c.v);
    return cree_elt_zor(type, c.v, plan, couche, couleur, trait);
}

int enregistrement_dsa(const unsigned char* b)
{
    // A record is 28 bytes: a 16-bit code, six floats from byte 2, then a 16-bit page number at
    // byte 26.
    const int code = lit_le16(b);
    const double x = lit_float(b + 2), y = lit_float(b + 6), a = lit_float(b + 10),
                 d = lit_float(b + 14), r = lit_float(b + 18), c0 = lit_float(b + 22);
    const int page = lit_le16(b + 26);
    COORD c;
    int type = 0;
    elt_arc_zor(code, x, y, a, d, r, &type, c.v);
    int vue = 1, couche = 0, couleur = 6, trait = 0;
    // The page packs layer, view and colour. 1234 gives layer 12, view 3, colour 4; with usi 0,
    // page 57 gives layer 5, colour 7 and view stays 1.
    if (page > 100 || usi != 0) {
        couche = page / 100;
        vue = (page % 100) / 10;
    } else {
        couche = page / 10;
    }
    const int kc0 = entier(c0);
    // A c0 of 10 makes a line infinite whatever its d. The coordinates are cleared first because
    // elt_arc_zor may already have stored a segment.
    if (code == 4 && kc0 == 10) {
        type = 5;
        c = COORD();
        c.debut(x, y);
        c.fin(x + std::cos(a), y + std::sin(a));
    }
    // Points keep colour 6 and style 0; the other kinds take their colour from the last digit of
    // the page and their style from c0.
    if (type == 2 || type == 3 || type == 5 || type == 6) {
        trait = kc0 == 3 || kc0 == 4 ? 3 : kc0 == 2 ? 2 : 0;
        couleur = page % 10;
    }
    return place_element(type, c, vue, couche, couleur, trait);
}

int lit_fichier_dsa(double* tab_r)
{
    unsigned char b[28];
    bool premier = true;
    for (;;) {
        const size_t lu = fread(b, 1, sizeof b, fic_dsa);
        // An end exactly between two records is normal; a partial record is error 22.
        if (lu == 0)
            return 0;
        if (lu < sizeof b)
            return 22;
        // The first record carries the limits, not an element. Its second and third floats change
        // places on the way to tab_r. An empty file leaves the defaults set by trait_velmoran.
        if (premier) {
            tab_r[0] = lit_float(b + 2);
            tab_r[1] = lit_float(b + 10);
            tab_r[2] = lit_float(b + 6);
            tab_r[3] = lit_float(b + 14);
            premier = false;
            continue;
        }
        if (const int err = enregistrement_dsa(b))
            return err;
    }
}

// n float values of the profile file; false on a short read.
bool lit_valeurs(double* v, int n)
{
    unsigned char b[4];
    for (int i = 0; i < n; ++i) {
        if (fread(b, 1, 4, fic_pma) != 4)
            return false;
        v[i] = lit_float(b);
    }
    return true;
}

// The digits differ from those of a .DSA page: 302 gives view 3 and layer 2, the layer being the
// last digit.
void vue_couche_profil(int pagef, int* vue, int* couche)
{
    *vue = 1;
    if (pagef > 100 || usi != 0)
        *vue = pagef / 100;
    *couche = pagef % 10;
}

int lit_profil()
{
    double t[10];
    if (!lit_valeurs(t, 10))
        return 22;
    // Of the ten header values only the page and the element count are used, but all must be read
    // to reach the first element.
    const int pagef = entier(t[3]), nombre = entier(t[4]);
    int vue = 1, couche = 0;
    vue_couche_profil(pagef, &vue, &couche);
    double garde[2] = {0, 0};
    for (int k = 0; k < nombre; ++k) {
        double e[6];
        if (!lit_valeurs(e, 6))
            return 22;
        COORD c;
        int type = 0;
        elt_arc_zor(entier(e[0]), e[1], e[2], e[3], e[4], e[5], &type, c.v);
        // A clockwise arc runs from its end to its start.
        const bool inverse = type == 3 && e[5] < 0.0;
        // The pointers go into c itself, so correcting the start below changes the element that is
        // created.
        double* depart = inverse ? &c.v[3] : &c.v[0];
        double* arrivee = inverse ? &c.v[0] : &c.v[3];
        if (type != 0) {
            // Each start is moved onto the previous end, so rounding in the file leaves no gap in
            // the profile. This is done before place_element, while both ends are still in file
            // coordinates.
            if (k > 0) {
                depart[0] = garde[0];
                depart[1] = garde[1];
            }
            garde[0] = arrivee[0];
            garde[1] = arrivee[1];
        }
        if (const int err = place_element(type, c, vue, couche, 4, 0))
            return err;
    }
    return 0;
}

int lit_points()
{
    double t[7];
    if (!lit_valeurs(t, 7))
        return 22;
    // In a point header the count is the seventh value, not the fifth as in a profile.
    const int pagef = entier(t[3]), nombre = entier(t[6]);
    int vue = 1, couche = 0;
    vue_couche_profil(pagef, &vue, &couche);
    for (int k = 0; k < nombre; ++k) {
        double p[3];
        if (!lit_valeurs(p, 3))
            return 22;
        COORD c;
        int type = 0;
        // Code 1 makes a point from x and y alone, hence the zeros.
        elt_arc_zor(1, p[0], p[1], 0, 0, 0, &type, c.v);
        if (const int err = place_element(type, c, vue, couche, 3, 0))
            return err;
    }
    return 0;
}

int lit_fichier_pma()
{
    unsigned char b[4];
    for (;;) {
        const size_t lu = fread(b, 1, 4, fic_pma);
        if (lu == 0)
            return 0;
        if (lu < 4)
            return 22;
        // The kind is itself stored as a float. One that is neither 8 nor 10 is passed over, and
        // the next four bytes are read as a kind.
        const int genre = entier(lit_float(b));
        int err = 0;
        if (genre == 8)
            err = lit_profil();
        else if (genre == 10)
            err = lit_points();
        if (err)
            return err;
    }
}

}  // namespace

// Both binary files are only read: they are opened read-only.
int ouvre_fic_velmoran(char* adr, char* nom_fic)
{
    ferme_fic_velmoran();
    // The kind must be known before any record is read, since the page decoding and the planes
    // depend on it.
    usi = kind_of_machine(adr, nom_fic);
    char nom[256];
    base_et_extension(nom_fic, ".PMA", nom);
    fic_pma = fopen_zor(adr, nom, 2);
    base_et_extension(nom_fic, ".DSA", nom);
    fic_dsa = fopen_zor(adr, nom, 2);
    // Without the .DSA file the .PMA file is closed again, so a failed opening leaves nothing
    // open.
    if (!fic_dsa) {
        ferme_fic_velmoran();
        return 1;
    }
    return 0;
}

int trait_velmoran(double* tab_r)
{
    // These limits stay in place when the .DSA file is missing or empty.
    tab_r[0] = -1.0;
    tab_r[1] = 1.0;
    tab_r[2] = -1.0;
    tab_r[3] = 1.0;
    if (!fic_dsa)
        return 1;
    int err = lit_fichier_dsa(tab_r);
    // The profiles are read only once all .DSA records have gone in without error.
    if (err == 0 && fic_pma)
        err = lit_fichier_pma();
    return err;
}

int ferme_fic_velmoran(void)
{
    if (fic_dsa)
        fclose(fic_dsa);
    if (fic_pma)
        fclose(fic_pma);
    // Cleared pointers let the opening call this function first, whether or not files are open.
    fic_dsa = fic_pma = nullptr;
    return 0;
}

int elt_arc_zor(int code, double x, double y, double a, double d, double r, int* type,
                double* coord)
{
    // The result is built apart and copied whole, so all nine values of coord are written; an
    // unknown code gives type 0 and zeros.
    COORD c;
    *type = 0;
    switch (code) {
    case 1:
        *type = 1;
        c.debut(x, y);
        break;
    case 4:
        // d is half the length and (x, y) the middle: at the origin with angle 0 and d = 5 the
        // segment runs from (-5, 0) to (5, 0). Below the tolerance the line is infinite.
        if (d < tolC) {
            *type = 5;
            c.debut(x, y);
            c.fin(x + std::cos(a), y + std::sin(a));
        } else {
            *type = 2;
            c.debut(x - d * std::cos(a), y - d * std::sin(a));
            c.fin(x + d * std::cos(a), y + d * std::sin(a));
        }
        break;
    case 5: {
        const double rayon = std::fabs(r);
        c.centre(x, y);
        // d is the sweep in radians: almost none or almost a full turn both make a full circle.
        if (d < tolC || d + tolC > DEUX_PI) {
            *type = 6;
            c.debut(x + rayon, y);
            c.fin(x + rayon, y);
        } else {
            *type = 3;
            // The ends are always in trigonometric order; a negative r sweeps back from a. With a
            // = 0, d = pi/2 and centre at the origin, r = 2 gives (2, 0) to (0, 2), r = -2 gives
            // (0, -2) to (2, 0).
            const double a0 = r >= 0.0 ? a : a - d, a1 = r >= 0.0 ? a + d : a;
            c.debut(x + rayon * std::cos(a0), y + rayon * std::sin(a0));
            c.fin(x + rayon * std::cos(a1), y + rayon * std::sin(a1));
        }
        break;
    }
    default:
        break;
    }
    memcpy(coord, c.v, sizeof c.v);
    return 0;
}

int change_plan(int vue, int* plan, double* coord)
{
    // The plane of revolution takes the coordinates unchanged. Like the other planes here, it is
    // created on first need and then found again.
    if (usi == 1 || (vue == 2 && usi == 3)) {
        *plan = test_revolution();
        if (*plan == 0)
            *plan = cree_revolution();
        return 0;
    }
    if (vue == 2) {
        *plan = test_vuedessus();
        if (*plan == 0)
            *plan = cree_vuedessus();
        // Start, end and centre all turn a quarter clockwise, z untouched: (3, 1) becomes (1, -3).
        // x is saved because it is overwritten first.
        for (int k = 0; k < 9; k += 3) {
            const double x = coord[k];
            coord[k] = coord[k + 1];
            coord[k + 1] = -x;
        }
    } else if (vue == 3) {
        *plan = test_vuegauche();
        if (*plan == 0)
            *plan = cree_vuegauche();
        // Here the two axes just change places: (3, 1) becomes (1, 3).
        for (int k = 0; k < 9; k += 3) {
            const double x = coord[k];
            coord[k] = coord[k + 1];
            coord[k + 1] = x;
        }
    }
    return 0;
}

int cree_elt_zor(int type, double* coord, int plan, int couche, int couleur, int trait)
{
    // Arcs and circles are declared trigonometric because elt_arc_zor orders their ends that way.
    return cree_element(type, coord, plan, couche, couleur, trait, type == 3 || type == 6 ? 1 : -1);
}
