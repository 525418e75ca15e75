// The calculator's key table, its state and the key handlers.
#include "ba_clc.h"

#include "ba_str.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The "@" fills ps and marks an entry that has no name in strings yet. config_calculatrice
// replaces it where reco equals a key word of its file; until then reconnait matches no entry.
#define K(st, ist, code, fun, x, y, reco) {st, ist, code, fun, x, y, "@", reco}

// A row's position and its code can differ: handlers receive the position, while priorite,
// applique and uneop switch on the code. Position 44 is ">=" with code 47, position 48 is ">" with
// code 44. Order counts too, because the first name that matches a string wins, so ">=" has to
// stand before ">". Positions such as 32, 36, 57, 60, 63 and 67 are written as plain numbers in
// the code, so moving a row means changing those as well.
type_fkey ckeys[CLC_NB_TOUCHES] = {
    K("<", "<", 0, lroll, 1, 2, "@"),
    K(">", ">", 1, rroll, 2, 2, "@"),
    K("STO", "STO", 2, uneop, 2, 2, "@"),
    K("SUM", "SUM", 3, uneop, 3, 2, "@"),
    K("RCL", "RCL", 4, uneop, 4, 2, "@"),
    K("OFF", "OFF", 5, uneop, 5, 2, "@"),
    K("X^2", "SQT", 6, uneop, 1, 3, "SQR"),
    K("SIN", "ASI", 7, uneop, 2, 3, "SIN"),
    K("COS", "ACO", 8, uneop, 3, 3, "COS"),
    K("TAN", "ATN", 9, uneop, 4, 3, "TAN"),
    K("INV", "INV", 10, uneop, 5, 3, "@"),
    K("+/-", "+/-", 11, negf, 1, 4, "@"),
    K("X^Y", "X^Y", 12, deuxop, 2, 4, "POW"),
    K("1/X", "1/x", 13, uneop, 3, 4, "@"),
    K("D", "DMS", 14, uneop, 4, 4, "@"),
    K("RAD", "DEG", 15, uneop, 5, 4, "@"),
    K("7", "7", 16, numbre, 1, 5, "D7"),
    K("8", "8", 17, numbre, 2, 5, "D8"),
    K("9", "9", 18, numbre, 3, 5, "D9"),
    K("(", "(", 19, lparf, 7, 5, "PARO"),
    K(")", ")", 20, rparf, 8, 5, "PARF"),
    K("CL", "CL", 21, uneop, 5, 5, "@"),
    K("4", "4", 22, numbre, 1, 6, "D4"),
    K("5", "5", 23, numbre, 2, 6, "D5"),
    K("6", "6", 24, numbre, 3, 6, "D6"),
    K("x", "*", 25, deuxop, 4, 6, "MULT"),
    K("/", "/", 26, deuxop, 5, 6, "DIVS"),
    K("1", "1", 27, numbre, 1, 7, "D1"),
    K("2", "2", 28, numbre, 2, 7, "D2"),
    K("3", "3", 29, numbre, 3, 7, "D3"),
    K("+", "+", 30, deuxop, 4, 7, "PLUS"),
    K("-", "-", 31, deuxop, 5, 7, "MOINS"),
    K("0", "0", 32, numbre, 1, 8, "D0"),
    K(".", ".", 33, decf, 2, 8, "DECF"),
    K("EE", "E", 34, eef, 3, 8, "EEF"),
    K("PI", "PI", 35, uneop, 4, 8, "PI"),
    K("=", "=", 36, equf, 5, 8, "AFEC"),
    K("ABS", "ABS", 37, uneop, 0, 0, "ABS"),
    K("INT", "INT", 38, uneop, 0, 0, "INT"),
    K("MAX", "MAX", 39, deuxop, 0, 0, "MAX"),
    K("MIN", "MIN", 40, deuxop, 0, 0, "MIN"),
    K("AND", "AND", 41, deuxop, 0, 0, "AND"),
    K("OR", "OR", 42, deuxop, 0, 0, "OR"),
    K("NOT", "NOT", 43, uneop, 0, 0, "NOT"),
    K(">=", ">=", 47, deuxop, 0, 0, "GE"),
    K("<=", "<=", 48, deuxop, 0, 0, "LE"),
    K("==", "==", 46, deuxop, 0, 0, "EGAL"),
    K("<>", "<>", 49, deuxop, 0, 0, "DIFF"),
    K(">", ">", 44, deuxop, 0, 0, "GT"),
    K("<", "<", 45, deuxop, 0, 0, "LT"),
    K("XOR", "XOR", 50, deuxop, 0, 0, "XOR"),
    K("MOD", "MOD", 51, deuxop, 0, 0, "MOD"),
    K("EXP", "EXP", 52, uneop, 0, 0, "EXP"),
    K("LN", "LN", 53, uneop, 0, 0, "LN"),
    K("LOG", "LOG", 54, uneop, 0, 0, "LOG"),
    K("RND", "RND", 55, uneop, 0, 0, "RND"),
    K("SGN", "SGN", 56, uneop, 0, 0, "SGN"),
    K("D", "D", 57, angl, 2, 0, "ADEG"),
    K("M", "M", 58, angl, 2, 0, "AMIN"),
    K("S", "S", 59, angl, 2, 0, "ASEC"),
    K("'", "'", 60, mesagl, 2, 0, "PIED"),
    K("\"", "\"", 61, mesagl, 2, 0, "POUC"),
    K("_", "_", 62, mesagl, 2, 0, "FRAC"),
    K(" ", " ", 63, mesagl, 2, 0, "AGMT"),
    K("SIN", "ASI", 64, uneop, 2, 3, "ASIN"),
    K("COS", "ACO", 65, uneop, 3, 3, "ACOS"),
    K("TAN", "ATN", 66, uneop, 4, 3, "ATAN"),
    K(",", ",", 67, uneop, 0, 0, "SEPA"),
};

#undef K

// The display text; it holds "E" after an error.
char cal_str[CLC_TAILLE_TEXTE];
// The entry under way, as text. Operators convert it to dnum when entered is 1.
char dum_str[CLC_TAILLE_TEXTE];
// dnum is the current operand and, after equf, the result; acc receives the left operand popped
// from numstack.
double dnum, acc;
// Holds operator codes, with kParenthese as the marker of an open parenthesis. opsp is both the
// count and the next free place.
int opstack[CLC_TAILLE_PILE], opsp;
// Left operands wait here for their right one, which stays in dnum or dum_str until a key pushes
// it.
double numstack[CLC_TAILLE_PILE];
int numsp;
double mem[10];
// entered tells where the operand is: 0 when an operator has just been pressed, 1 when dum_str
// must still be converted, 2 when dnum already holds the value. clr_flg makes the next digit start
// a new text, expo is the index of the exponent's sign in dum_str (0 for none), and roll_flg is
// the selected register of mem.
int roll_flg, entered, clr_flg, dec_flg, expo, par_flg, inv_flg, mem_flg;
int dms_flg, dms_con, ang_flg, mesagl_flg, nb_space;
int mapied_flg, mapouce_flg, mafpouce_flg, lastop, vek_errno;
double drg2rad, rad2drg;

namespace {

constexpr int kParenthese = 19;
constexpr double kMaxValeur = 1e308;

// Every stack and text bound ends the evaluation with the overflow code, after clearing.
int erreur_pile()
{
    // clear_all resets vek_errno and writes "0" on the display, so the code and the "E" have to be
    // set after it.
    clear_all();
    vek_errno = CLC_PILE;
    strcpy(cal_str, "E");
    return vek_errno;
}

// The operator and number stacks share their bounds and their overflow code.
template <typename T>
bool empile(T (&pile)[CLC_TAILLE_PILE], int& sp, T x)
{
    // On a full stack erreur_pile empties both stacks, so sp itself is 0 again when false comes
    // back and the caller must stop there.
    if (sp >= CLC_TAILLE_PILE) {
        erreur_pile();
        return false;
    }
    pile[sp++] = x;
    return true;
}

template <typename T>
bool depile(const T (&pile)[CLC_TAILLE_PILE], int& sp, T* x)
{
    // An empty stack gives the same code as a full one, and *x keeps its old value.
    if (sp <= 0) {
        erreur_pile();
        return false;
    }
    *x = pile[--sp];
    return true;
}

bool empile_op(int code) { return empile(opstack, opsp, code); }
bool empile_num(double x) { return empile(numstack, numsp, x); }
bool depile_num(double* x) { return depile(numstack, numsp, x); }

bool depile_op(int* code)
{
    if (!depile(opstack, opsp, code))
        return false;
    lastop = *code;
    return true;
}

// Appends to the entry text and copies it to the display; false (overflow) past 255 characters.
bool ajoute_entree(const char* t)
{
    // The sum must stay below the size to leave room for the final zero. On overflow the entry
    // already typed is lost too, since clear_all empties dum_str.
    if (strlen(dum_str) + strlen(t) >= CLC_TAILLE_TEXTE) {
        erreur_pile();
        return false;
    }
    strcat(dum_str, t);
    strcpy(cal_str, dum_str);
    return true;
}

// The text keeps eight significant digits (1/3 becomes 0.33333333) while dnum keeps full
// precision, so it matters whether the next key reads the text or dnum.
void ecrit_valeur(char* dst, double x) { snprintf(dst, CLC_TAILLE_TEXTE, "%.8g", x); }

// A NaN counts as out of bounds as well, for example pow of a negative base with a fractional
// exponent.
bool hors_bornes(double x) { return !std::isfinite(x) || std::fabs(x) > kMaxValeur; }

// A higher number binds tighter. MAX and MIN fall in the default with 0, so 2 MAX 3+4 is 2 MAX 7.
// The parenthesis marker gets 0 too, which is why deuxop tests for it separately.
int priorite(int code)
{
    switch (code) {
    case 12: return 6;
    case 25: case 26: case 51: return 5;
    case 30: case 31: return 4;
    case 44: case 45: case 46: case 47: case 48: case 49: return 3;
    case 41: return 2;
    case 42: case 50: return 1;
    default: return 0;
    }
}

// acc op dnum; sets vek_errno for a division by zero and a non-finite result.
double applique(int code, double a, double b)
{
    switch (code) {
    case 30: return a + b;
    case 31: return a - b;
    case 25: return a * b;
    case 26:
        if (b == 0.0) {
            // The left operand is returned only to have a value; callers look at vek_errno before
            // using it.
            vek_errno = CLC_DIV_ZERO;
            return a;
        }
        return a / b;
    case 12:
        // Zero is handled before pow: 0 to a negative power is a division by zero, and 0 to the
        // power 0 gives 0 here, where pow would give 1.
        if (a == 0.0) {
            if (b < 0.0)
                vek_errno = CLC_DIV_ZERO;
            return 0.0;
        }
        return std::pow(a, b);
    case 51:
        if (b == 0.0) {
            vek_errno = CLC_DIV_ZERO;
            return a;
        }
        // The result takes the sign of the left operand: -7 MOD 3 is -1.
        return std::fmod(a, b);
    case 39: return a > b ? a : b;
    case 40: return a < b ? a : b;
    case 41: return (a != 0.0 && b != 0.0) ? 1.0 : 0.0;
    case 42: return (a != 0.0 || b != 0.0) ? 1.0 : 0.0;
    case 50: return ((a != 0.0) != (b != 0.0)) ? 1.0 : 0.0;
    case 44: return a > b ? 1.0 : 0.0;
    case 45: return a < b ? 1.0 : 0.0;
    case 46: return a == b ? 1.0 : 0.0;
    case 47: return a >= b ? 1.0 : 0.0;
    case 48: return a <= b ? 1.0 : 0.0;
    case 49: return a != b ? 1.0 : 0.0;
    default: return a;
    }
}

// Ends a key with an error on the display, or checks the value against the bounds.
int fin_valeur(double x)
{
    // An error found earlier keeps its own code; the bounds are tested only when there is none.
    if (!vek_errno && hors_bornes(x))
        vek_errno = CLC_DEPASSEMENT;
    if (vek_errno)
        strcpy(cal_str, "E");
    return vek_errno;
}

double convert_angle(const char* t)
{
    char morceau[CLC_TAILLE_TEXTE];
    int n = 0;
    double d = 0, m = 0, s = 0;
    for (const char* p = t; *p; ++p) {
        // A letter closes the number before it and says which part it is, so 12D30M36S gives 12 +
        // 30/60 + 36/3600 = 12.51. The letters are fixed because angl appends the st label, not
        // the configured name.
        if (*p == 'D' || *p == 'M' || *p == 'S') {
            morceau[n] = '\0';
            double v = 0;
            str_atof(morceau, &v);
            (*p == 'D' ? d : *p == 'M' ? m : s) = v;
            n = 0;
        } else if (n < CLC_TAILLE_TEXTE - 1) {
            morceau[n++] = *p;
        }
    }
    // The mark is used up here, so the next operand is read as a plain number unless it has its
    // own unit letters.
    ang_flg = 0;
    return d + m / 60.0 + s / 3600.0;
}

const char kPied = '\'';
const char kPouce = '"';
const char kBarre = '_';

// Rewrites the blanks of a feet-and-inch text as marks.
bool blancs_en_marques(char* t)
{
    int blancs = 0;
    for (char* p = t; *p; ++p)
        blancs += *p == ' ';
    if (blancs >= 3)
        return false;
    if (blancs == 0)
        return true;
    size_t l = strlen(t);
    bool complet = false;
    // Two blanks without a bar mean feet, inches and a numerator. The bar added at the end has
    // nothing behind it, so convert_mesanglo keeps its default denominator of 8.
    if (blancs == 2 && !strchr(t, kBarre) && l + 1 < CLC_TAILLE_TEXTE) {
        t[l++] = kBarre;
        t[l] = '\0';
    }
    if (blancs == 1 && !strchr(t, kPied)) {
        for (char* p = t; *p; ++p)
            if (*p == ' ')
                *p = kPied;
    }
    if (blancs == 1 && !strchr(t, kBarre) && l + 1 < CLC_TAILLE_TEXTE) {
        t[l++] = kPouce;
        t[l] = '\0';
        complet = true;
    }
    // With two blanks left, the first becomes the feet mark and the second the inch mark. A single
    // blank becomes the inch mark when a feet mark stands before it, otherwise the feet mark.
    if (!complet) {
        int reste = blancs;
        for (char* p = t; *p && reste > 0; ++p) {
            if (*p != ' ')
                continue;
            if (reste == 2) {
                *p = kPied;
                --reste;
            } else if (reste == 1) {
                *p = p > t && strchr(t, kPied) && strchr(t, kPied) < p ? kPouce : kPied;
                --reste;
            }
        }
    }
    return true;
}

// Feet-and-inch text to working units; false on a malformed text.
bool convert_mesanglo(double* valeur)
{
    mesagl_flg = 0;
    char t[CLC_TAILLE_TEXTE];
    strcpy(t, dum_str);
    // Blanks stand for marks only when the blank entry has a name.
    if (strcmp(ckeys[63].ps, "@") != 0 && !blancs_en_marques(t))
        return false;
    char morceau[CLC_TAILLE_TEXTE];
    int n = 0;
    // Without a bar num stays 0 and the fraction adds nothing; with a bar and no denominator the
    // fraction counts eighths.
    double pieds = 0, pouces = 0, num = 0, den = 8;
    for (const char* p = t; *p; ++p) {
        if (*p == kPied || *p == kPouce || *p == kBarre) {
            morceau[n] = '\0';
            n = 0;
            double v = 0;
            str_atof(morceau, &v);
            if (*p == kPied) {
                if (mapied_flg)
                    return false;
                mapied_flg = 1;
                pieds = v;
            } else if (*p == kPouce) {
                if (mapouce_flg)
                    return false;
                mapouce_flg = 1;
                if (!mafpouce_flg)
                    pouces = v;
            } else {
                if (mafpouce_flg)
                    return false;
                mafpouce_flg = 1;
                num = v;
                char reste[CLC_TAILLE_TEXTE];
                strcpy(reste, p + 1);
                double d = 0;
                // A denominator that is zero or that str_atof does not accept refuses the whole
                // text.
                if (reste[0] && str_atof(reste, &d) && d != 0.0)
                    den = d;
                else if (reste[0])
                    return false;
                break;
            }
        } else if (*p != ' ') {
            // No bound test is needed: the piece cannot be longer than t, and both arrays have the
            // same size.
            morceau[n++] = *p;
        }
    }
    *valeur = (pieds * 12.0 + pouces + num / den) * 25.4 * rstate[RS_COEF_UNITE];
    return true;
}

// The entry text as a binary operator and '=' read it.
bool lit_entree()
{
    if (ang_flg)
        dnum = convert_angle(dum_str);
    else
        str_atof(dum_str, &dnum);
    // A feet-and-inch entry replaces what str_atof has just put in dnum, so this step has to come
    // last.
    if (mesagl_flg && !convert_mesanglo(&dnum)) {
        vek_errno = CLC_SYNTAXE;
        strcpy(cal_str, "E");
        return false;
    }
    return true;
}

}  // namespace

// The registers in mem, roll_flg, mem_flg and the angle factors are left alone, so stored values
// outlive an evaluation.
int clear_all(void)
{
    dnum = acc = 0.0;
    clr_flg = 1;
    // With 1, an operator pressed first takes the cleared entry as its left operand instead of
    // going down the path in deuxop that replaces an operator.
    entered = 1;
    vek_errno = 0;
    dec_flg = expo = inv_flg = dms_flg = dms_con = ang_flg = 0;
    par_flg = 0;
    mesagl_flg = nb_space = 0;
    strcpy(cal_str, "0");
    dum_str[0] = '\0';
    opsp = numsp = 0;
    return 0;
}

int initcompilst(void)
{
    clear_all();
    // This has to follow clear_all, which sets entered and clr_flg to 1.
    roll_flg = entered = clr_flg = mem_flg = 0;
    mapied_flg = mapouce_flg = mafpouce_flg = 0;
    cal_str[0] = '\0';
    lastop = 21;
    for (double& m : mem)
        m = 0.0;
    // The factors between degrees and radians start at zero as globals, so the trigonometric keys
    // need this call first.
    drg2rad = 0.017453292519943295;
    rad2drg = 57.29577951308232;
    return 0;
}

int numbre(int i)
{
    vek_errno = 0;
    // After an operator or a computed value the first digit starts a new text; later digits are
    // appended. Starting anew also lifts the dms_con lock.
    if (clr_flg) {
        dum_str[0] = cal_str[0] = '\0';
        dms_con = 0;
        expo = 0;
    }
    if (!ajoute_entree(ckeys[i].st))
        return vek_errno;
    clr_flg = 0;
    entered = 1;
    return 0;
}

int decf(int)
{
    vek_errno = 0;
    // A second decimal key in the same number is ignored without an error.
    if (dec_flg)
        return 0;
    // A new entry gets its leading zero, so .5 is held as 0.5.
    if (clr_flg) {
        strcpy(dum_str, "0");
        strcpy(cal_str, "0");
        clr_flg = 0;
    }
    if (!ajoute_entree("."))
        return vek_errno;
    dec_flg = 1;
    entered = 1;
    return 0;
}

int eef(int)
{
    vek_errno = 0;
    // A second exponent is not added. If dum_str already has an E, expo points just after it
    // again; otherwise it goes back to 0.
    if (strchr(cal_str, 'e') || strchr(cal_str, 'E')) {
        char* e = strchr(dum_str, 'E');
        expo = e ? static_cast<int>(e - dum_str) + 1 : 0;
        return 0;
    }
    if (!ajoute_entree("E+"))
        return vek_errno;
    // The index of the sign: 12 becomes 12E+, of length 4, and expo is 3. negf flips the character
    // there.
    expo = static_cast<int>(strlen(dum_str)) - 1;
    entered = 1;
    clr_flg = 0;
    return 0;
}

int negf(int)
{
    vek_errno = 0;
    // Inside an exponent only its sign turns, 12E+5 to 12E-5; elsewhere a leading minus is added
    // or taken away. An empty text and "0" keep no sign.
    if (expo > 0 && expo < static_cast<int>(strlen(dum_str))) {
        dum_str[expo] = dum_str[expo] == '-' ? '+' : '-';
    } else if (dum_str[0] && strcmp(dum_str, "0") != 0) {
        if (dum_str[0] == '-') {
            // Moving strlen bytes from the second character takes the final zero along.
            memmove(dum_str, dum_str + 1, strlen(dum_str));
        } else {
            if (strlen(dum_str) + 1 >= CLC_TAILLE_TEXTE)
                return erreur_pile();
            memmove(dum_str + 1, dum_str, strlen(dum_str) + 1);
            dum_str[0] = '-';
        }
        // When entered is 2 the operators read dnum and not the text, so both must change sign.
        if (entered == 2)
            dnum = -dnum;
    }
    strcpy(cal_str, dum_str);
    return 0;
}

int angl(int i)
{
    vek_errno = 0;
    if (!ajoute_entree(ckeys[i].st))
        return vek_errno;
    ang_flg = 1;
    return 0;
}

int mesagl(int i)
{
    vek_errno = 0;
    // The fixed st label goes into the entry, whatever name the configuration gives the mark, and
    // convert_mesanglo looks for these fixed characters.
    if (!ajoute_entree(ckeys[i].st))
        return vek_errno;
    if (i == 63)
        ++nb_space;
    mesagl_flg = 1;
    return 0;
}

int lroll(int)
{
    vek_errno = 0;
    // roll_flg stays within 0 to 9, wrapping from 0 to 9 here and from 9 to 0 in rroll, because
    // uneop indexes mem with it unchecked.
    roll_flg = roll_flg == 0 ? 9 : roll_flg - 1;
    return 0;
}

int rroll(int)
{
    vek_errno = 0;
    roll_flg = roll_flg == 9 ? 0 : roll_flg + 1;
    return 0;
}

// The left operand waits on numstack until an operator of equal or lower priority arrives. In
// 2+3x4 the x binds tighter, so 2 and 3 both wait; in 2x3+4 the + first folds 2x3 to 6. Equal
// priorities fold from the left, so 2^3^2 is 64.
int deuxop(int i)
{
    vek_errno = 0;
    // While dnum holds degrees and minutes packed as decimals, arithmetic on it would be wrong, so
    // the operator is refused.
    if (dms_con) {
        vek_errno = CLC_PILE;
        strcpy(cal_str, "E");
        return vek_errno;
    }
    int code = ckeys[i].code;
    clr_flg = 1;
    dec_flg = 0;
    if (entered == 0) {
        // An operator right after an operator replaces it.
        if (opsp > 0)
            --opsp;
        empile_op(code);
        return vek_errno;
    }
    if (entered == 1 && !lit_entree())
        return vek_errno;
    entered = 0;
    if (opsp == 0) {
        if (empile_op(code))
            empile_num(dnum);
        return vek_errno;
    }
    int t = 0;
    // The top operator is popped to be looked at and pushed back when it has to wait.
    depile_op(&t);
    // Behind an open parenthesis, or when the new operator binds tighter, nothing can be computed
    // yet.
    if (t == kParenthese || priorite(t) < priorite(code)) {
        if (t == kParenthese) {
            if (empile_op(t) && empile_op(code))
                empile_num(dnum);
        } else if (empile_num(dnum) && empile_op(t)) {
            empile_op(code);
        }
        return vek_errno;
    }
    if (!depile_num(&acc))
        return vek_errno;
    acc = applique(t, acc, dnum);
    // Folds everything that binds at least as tightly, down to the nearest parenthesis. In 1+2x3-4
    // the minus first gets 6 from 2x3, then 7 from 1+6, and only then goes on the stack.
    while (!vek_errno && opsp > 0 && opstack[opsp - 1] != kParenthese &&
           priorite(opstack[opsp - 1]) >= priorite(code)) {
        depile_op(&t);
        dnum = acc;
        if (!depile_num(&acc))
            return vek_errno;
        acc = applique(t, acc, dnum);
    }
    if (fin_valeur(acc))
        return vek_errno;
    if (empile_num(acc) && empile_op(code)) {
        ecrit_valeur(dum_str, acc);
        strcpy(cal_str, dum_str);
        dnum = acc;
    }
    return vek_errno;
}

int uneop(int i)
{
    vek_errno = 0;
    int code = ckeys[i].code;
    // Key 14 is let through, since it is the one that leaves the packed form.
    if (dms_con && code != 14) {
        vek_errno = CLC_PILE;
        strcpy(cal_str, "E");
        return vek_errno;
    }
    if (entered == 1) {
        str_atof(dum_str, &dnum);
        // From here on operators take dnum at full precision and not the rounded text.
        entered = 2;
    }
    switch (code) {
    case 6:
        if (!inv_flg)
            dnum = dnum * dnum;
        else if (dnum < 0)
            vek_errno = CLC_RACINE;
        else
            dnum = std::sqrt(dnum);
        break;
    case 7:
    case 8:
        if (!inv_flg)
            dnum = code == 7 ? std::sin(dnum * drg2rad) : std::cos(dnum * drg2rad);
        else if (dnum < -1.0 || dnum > 1.0)
            vek_errno = CLC_ARC;
        else
            dnum = (code == 7 ? std::asin(dnum) : std::acos(dnum)) * rad2drg;
        break;
    case 9:
        if (inv_flg) {
            dnum = std::atan(dnum) * rad2drg;
        } else {
            // Odd multiples of 90 have no tangent: 270 gives 3 and 1.5 and is refused, 180 gives 2
            // and 1 and is accepted.
            double q90 = dnum / 90.0, q180 = dnum / 180.0;
            if (q90 == std::trunc(q90) && q180 != std::trunc(q180))
                vek_errno = CLC_TANGENTE;
            else
                dnum = std::tan(dnum * drg2rad);
        }
        break;
    case 64:
    case 65:
        if (dnum < -1.0 || dnum > 1.0)
            vek_errno = CLC_ARC;
        else
            dnum = (code == 64 ? std::asin(dnum) : std::acos(dnum)) * rad2drg;
        break;
    case 66: dnum = std::atan(dnum) * rad2drg; break;
    case 13:
        if (dnum == 0.0)
            vek_errno = CLC_DIV_ZERO;
        else
            dnum = 1.0 / dnum;
        break;
    case 35: dnum = 3.141592653589793; break;
    // This is the raw integer of rand, not a fraction between 0 and 1.
    case 55: dnum = static_cast<double>(rand()); break;
    case 37: dnum = std::fabs(dnum); break;
    // Rounds to the nearest integer, halves away from zero: 2.4 gives 2, 2.5 gives 3 and -2.5
    // gives -3.
    case 38: dnum = dnum > 0 ? std::trunc(dnum + 0.5) : std::trunc(dnum - 0.5); break;
    case 43: dnum = dnum == 0.0 ? 1.0 : 0.0; break;
    case 52: dnum = std::exp(dnum); break;
    case 53:
    case 54:
        if (dnum <= 0.0)
            vek_errno = CLC_LOG;
        else
            dnum = code == 53 ? std::log(dnum) : std::log10(dnum);
        break;
    case 56: dnum = dnum > 0 ? 1.0 : (dnum < 0 ? -1.0 : 0.0); break;
    case 2: mem[roll_flg] = dnum; break;
    case 3: mem[roll_flg] += dnum; break;
    case 4:
        // A register holding zero leaves the current entry as it is.
        if (mem[roll_flg] != 0.0) {
            dnum = mem[roll_flg];
            entered = 1;
        }
        break;
    case 14:
        if (expo) {
            vek_errno = CLC_PILE;
            break;
        }
        dms_flg = !dms_flg;
        // Despite the names, hms2h packs decimal degrees into the D.MMSS form and h2hms unpacks
        // them.
        dnum = dms_flg ? hms2h(dnum) : h2hms(dnum);
        dms_con = dms_flg;
        break;
    default: break;
    }
    if (fin_valeur(dnum))
        return vek_errno;
    ecrit_valeur(dum_str, dnum);
    strcpy(cal_str, dum_str);
    clr_flg = 1;
    dec_flg = 0;
    return 0;
}

int lparf(int)
{
    vek_errno = 0;
    if (!empile_op(kParenthese))
        return vek_errno;
    // Every parenthesis opens with "0 +", so at least one operator and its left operand lie above
    // the marker. A sign typed next finds entered at 0 and replaces the plus: (-5 is computed as
    // 0-5.
    if (numbre(32) || deuxop(30))
        return vek_errno;
    // Fifteen open parentheses are accepted; the sixteenth ends in an error.
    if (++par_flg >= 16) {
        vek_errno = CLC_PILE;
        strcpy(cal_str, "E");
    }
    return vek_errno;
}

int rparf(int)
{
    vek_errno = 0;
    // A closing parenthesis with none open does nothing here; calcul_str finds the mismatch with
    // its own count.
    if (entered == 0 || par_flg == 0)
        return 0;
    clr_flg = 1;
    dec_flg = 0;
    str_atof(dum_str, &dnum);
    if (!empile_num(dnum))
        return vek_errno;
    int t = 0;
    // Folds back to the marker. In 2x(3+4), 3+4 leaves 7 on numstack and the pending x and 2 are
    // untouched.
    for (;;) {
        if (!depile_op(&t))
            return vek_errno;
        if (t == kParenthese)
            break;
        if (!depile_num(&dnum) || !depile_num(&acc))
            return vek_errno;
        acc = applique(t, acc, dnum);
        if (vek_errno)
            break;
        dnum = acc;
        if (!empile_num(dnum))
            return vek_errno;
    }
    if (fin_valeur(acc))
        return vek_errno;
    // Takes the result off again, so it serves as the current operand and the stacks are as they
    // were before the parenthesis.
    depile_num(&acc);
    --par_flg;
    ecrit_valeur(dum_str, acc);
    strcpy(cal_str, dum_str);
    return vek_errno;
}

int equf(int)
{
    vek_errno = 0;
    // With an operator still waiting for its right operand, nothing is folded and dnum keeps its
    // value.
    if (entered == 0)
        return 0;
    clr_flg = 1;
    dec_flg = 0;
    expo = 0;
    if (entered == 1 && !lit_entree())
        return vek_errno;
    entered = 2;
    if (!empile_num(dnum))
        return vek_errno;
    int t = 0;
    // Unwinding from the top is enough because deuxop leaves tighter operators above looser ones:
    // in 2+3x4, 3x4 goes first. The loop does not stop at a parenthesis marker, so parentheses
    // must be closed beforehand.
    while (opsp > 0) {
        depile_op(&t);
        if (!depile_num(&dnum) || !depile_num(&acc))
            return vek_errno;
        acc = applique(t, acc, dnum);
        if (vek_errno)
            break;
        dnum = acc;
        empile_num(dnum);
    }
    // Without an operator acc was not set by this key, so the normal result is read from dnum.
    if (fin_valeur(vek_errno ? acc : dnum))
        return vek_errno;
    ecrit_valeur(cal_str, dnum);
    return 0;
}

// Packs decimal degrees as D.MMSS: 12.51 has 30.6 minutes, hence 30 minutes and 36 seconds, and
// gives 12.3036.
double hms2h(double x)
{
    double d = std::trunc(x);
    double mp = (x - d) * 60.0, m = std::trunc(mp);
    double sp = (mp - m) * 60.0, s = std::trunc(sp);
    // Rounds the seconds, which also mends a 35.9999 left by binary arithmetic; the tests below
    // carry a resulting 60 into the minutes and degrees.
    if (sp - s > 0.5)
        s += 1;
    if (s >= 60) {
        s -= 60;
        m += 1;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    return d + m / 100.0 + s / 10000.0;
}

// The reverse of hms2h: 12.3036 gives f = 0.36 and xp = 12.30, then 12 + (0.30 + 0.006)/0.6 =
// 12.51.
double h2hms(double x)
{
    double y = 100.0 * x;
    char t[64];
    // Rounding to five digits before cutting keeps a 1229.9999999 from losing a whole minute.
    snprintf(t, sizeof t, "%.5g", y);
    double k = std::trunc(atof(t));
    double f = y - k;
    double xp = x - f / 100.0;
    double d = std::trunc(xp);
    return d + ((xp - d) + f / 60.0) / 0.6;
}
