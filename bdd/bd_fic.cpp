// Field blocks on the current binary file, and the piece file: header, sections, writer and reader.
#include "bd_fic.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_cyc.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_olf.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_ren.h"
#include "bd_tra.h"
#include "bd_unx.h"

// ---------------------------------------------------------------------------------------------
// Field blocks
// ---------------------------------------------------------------------------------------------

static int32_t taille_type(int type)
{
    return determine_taille_globale(type);
}

// Frees a block read from a file that was never part of a database: its references were never
// counted, so no count is given back (desalloue_stucture_globale would decrement them).
static void libere_bloc_lu(GLOBALE* glo)
{
    if (!glo || glo->nbt <= 0) return;
    for (int i = glo->nbt - 1; i >= 0; --i) {
        char* v = glo->chp[i];
        int32_t n = glo->nbe[i];
        if (!v || n <= 0) continue;
        if (glo->typ[i] == GLO_GLOBALE) {
            for (int32_t k = n - 1; k >= 0; --k) libere_bloc_lu(reinterpret_cast<GLOBALE*>(v) + k);
        }
        freeC(v, (unsigned int)((uint64_t)n * (uint64_t)taille_type(glo->typ[i])));
    }
    freeC(glo->chp, TAILLE_TABLEAUX_GLOBALE(glo->nbt));
    *glo = GLOBALE{0, nullptr, nullptr, nullptr};
}

static inline bool compte_stocke(int type)
{
    return type == GLO_GLOBALE || type == GLO_HANDLE;
}

// The types whose values hold references or work-plane numbers, converted for the current
// database once read, and nested blocks: type t as bit t.
constexpr uint32_t TYPES_A_CONVERTIR = 1u << GLO_GLOBALE | 1u << GLO_TRIPLET | 1u << GLO_PNTELT | 1u << GLO_PNTPRO |
                                       1u << GLO_LIENELT | 1u << GLO_LIENPRO | 1u << GLO_PNTTRA | 1u << GLO_NOPLAN |
                                       1u << GLO_PNTETA | 1u << GLO_PNTSENS | 1u << GLO_MTXCONV;

static inline bool a_convertir(int type)
{
    return type >= 0 && type < GLO_NB_TYPES && (TYPES_A_CONVERTIR >> type & 1u);
}

// A set of fields of a block to convert, field f as bit f; every field that may need it when the
// block has more than 32.
constexpr uint32_t TOUS_LES_CHAMPS = ~0u;

namespace {

// A scratch array of n values: on the stack when it is small, else on the heap; null when the
// heap cannot give it.
template <typename T, size_t N>
struct Brouillon {
    T pile[N];
    std::vector<T> tas;
    T* prend(size_t n)
    {
        if (n <= N) return pile;
        try {
            tas.resize(n);
        } catch (...) {
            return nullptr;
        }
        return tas.data();
    }
};

}  // namespace

// Writes n values of type T taken from the records by `prend`, into one array written by `ecrit`;
// the scratch array sits on the stack when it is small.
template <typename T, typename F, typename E>
static int ecrit_tableau_de(int32_t n, int32_t* octets, F prend, E ecrit)
{
    Brouillon<T, 256> b;
    T* t = b.prend(n > 0 ? (size_t)n : 0);
    if (!t) return FIC_ERR_MEM_ECR;
    for (int32_t i = 0; i < n; ++i) t[i] = prend(i);
    int32_t o = 0;
    int r = ecrit(&o, n, t);
    *octets += o;
    return r;
}

// n int32 values into one int4 array.
template <typename F>
static int ecrit_int4_de(int32_t n, int32_t* octets, F prend)
{
    return ecrit_tableau_de<int32_t>(n, octets, prend, bin_ecri_int4);
}

// n doubles into one ree8 array.
template <typename F>
static int ecrit_ree8_de(int32_t n, int32_t* octets, F prend)
{
    return ecrit_tableau_de<double>(n, octets, prend, bin_ecri_ree8);
}

// The tags an empty field of a type is written as (none for nested blocks and unknown types); their
// count.
static int tags_vides(int type, unsigned char* o)
{
    constexpr unsigned char E = BIN_INT4 + BIN_TAG_VIDE, R = BIN_REE8 + BIN_TAG_VIDE, C = BIN_INT2 + BIN_TAG_VIDE,
                            F = BIN_REE4 + BIN_TAG_VIDE, O = BIN_CHAR + BIN_TAG_VIDE, S = BIN_STR + BIN_TAG_VIDE;
    static const unsigned char tags[GLO_NB_TYPES][2] = {
        {0, 0}, {0, 0}, {E, 0}, {R, 0}, {C, 0}, {E, 0}, {F, 0}, {E, R}, {O, 0}, {O, 0}, {S, 0}, {S, 0}, {E, 0},
        {E, 0}, {0, 0}, {O, 0}, {S, 0}, {S, 0}, {E, 0}, {E, 0}, {E, 0}, {C, 0}, {E, 0}, {E, 0}, {E, R}};
    if (type < 0 || type >= GLO_NB_TYPES || !tags[type][0]) return 0;
    o[0] = tags[type][0];
    if (!tags[type][1]) return 1;
    o[1] = tags[type][1];
    return 2;
}

int bin_ecrit_champs_globale(int32_t nbe, int type, char* valeurs, int32_t* octets)
{
    int32_t o = 0;
    int r = 0;
    if (nbe < 0) nbe = 0;
    if (!valeurs) nbe = 0;
    if (nbe == 0) {
        // Most fields are empty: their tags go out at once.
        unsigned char t[2];
        int n = tags_vides(type, t);
        if (n == 0) return 0;
        if (!bin_ecrit_octets(t, (size_t)n)) return BIN_ERR_ECR_TAG;
        *octets += n;
        return 0;
    }
    switch (type) {
    case GLO_GLOBALE: {
        GLOBALE* g = reinterpret_cast<GLOBALE*>(valeurs);
        for (int32_t k = nbe - 1; k >= 0 && r == 0; --k) {
            r = bin_ecrit_structure_globale(&g[k], &o);
            *octets += o;
        }
        return r;
    }
    case GLO_INT4: case GLO_COUL: case GLO_PNTELT: case GLO_PNTPRO: case GLO_LIENELT:
    case GLO_LIENPRO: case GLO_PNTTRA: case GLO_PNTETA:
        r = bin_ecri_int4(&o, nbe, reinterpret_cast<const int32_t*>(valeurs));
        break;
    case GLO_REEL8:
        r = bin_ecri_ree8(&o, nbe, reinterpret_cast<const double*>(valeurs));
        break;
    case GLO_INT2: case GLO_NOPLAN:
        r = bin_ecri_int2(&o, nbe, reinterpret_cast<const int16_t*>(valeurs));
        break;
    case GLO_REEL4:
        r = bin_ecri_ree4(&o, nbe, reinterpret_cast<const float*>(valeurs));
        break;
    case GLO_TRIPLET: {
        const TRIPLET* t = reinterpret_cast<const TRIPLET*>(valeurs);
        r = ecrit_int4_de(4 * nbe, octets, [t](int32_t i) {
            const TRIPLET& x = t[i / 4];
            int32_t m[4] = {x.p0, x.m0, x.p1, x.m1};
            return m[i % 4];
        });
        if (r != 0) return r;
        return ecrit_ree8_de(3 * nbe, octets, [t](int32_t i) { return t[i / 3].pt[i % 3]; });
    }
    case GLO_PNTSENS: {
        const PNTSENS* p = reinterpret_cast<const PNTSENS*>(valeurs);
        return ecrit_int4_de(2 * nbe, octets, [p](int32_t i) { return i % 2 ? p[i / 2].m0 : p[i / 2].p0; });
    }
    case GLO_MTXCONV: {
        const MTXCONV* m = reinterpret_cast<const MTXCONV*>(valeurs);
        r = ecrit_int4_de(4 * nbe, octets, [m](int32_t i) {
            const TRIPLET& x = m[i / 4].ori;
            int32_t v[4] = {x.p0, x.m0, x.p1, x.m1};
            return v[i % 4];
        });
        if (r != 0) return r;
        return ecrit_ree8_de(12 * nbe, octets, [m](int32_t i) {
            int k = i % 12;
            return k < 3 ? m[i / 12].ori.pt[k] : m[i / 12].mat[k - 3];
        });
    }
    case GLO_OCTET: case GLO_CAR:
        r = bin_ecri_char(&o, nbe, valeurs);
        break;
    case GLO_BLOC256:
        if ((int64_t)nbe * 256 > INT32_MAX) return FIC_ERR_COMPTE16;
        r = bin_ecri_char(&o, 256 * nbe, valeurs);
        break;
    case GLO_TXT80: r = bin_ecri_str(80, &o, nbe, valeurs); break;
    case GLO_TXT256: r = bin_ecri_str(256, &o, nbe, valeurs); break;
    case GLO_TXT20: r = bin_ecri_str(20, &o, nbe, valeurs); break;
    case GLO_TXT40: r = bin_ecri_str(40, &o, nbe, valeurs); break;
    default:
        return 0;
    }
    *octets += o;
    return r;
}

// ---- whole blocks coded straight into the file buffer ----

// On a little-endian host a value in memory has the bytes it has on file: a block is coded in one
// pass into the buffer, giving the bytes that the array-by-array writers give. A block that meets
// anything else (no room, a count that does not fit) is written the array-by-array way.
namespace {

constexpr bool HOTE_LE = std::endian::native == std::endian::little;

struct Codeur {
    unsigned char* o;
    unsigned char* fin;
    bool place(size_t n) const { return (size_t)(fin - o) >= n; }
};

inline unsigned char* pose_tag(unsigned char* o, int genre, int32_t declare, int32_t ecrit)
{
    if (declare <= 0) {
        o[0] = (unsigned char)(genre + BIN_TAG_VIDE);
        return o + 1;
    }
    if (declare > BIN_MAX_COURT) {
        o[0] = (unsigned char)(genre + BIN_TAG_LONG);
        std::memcpy(o + 1, &declare, 4);
        std::memcpy(o + 5, &ecrit, 4);
        return o + 9;
    }
    const int16_t d = (int16_t)declare, w = (int16_t)ecrit;
    if (ecrit != declare) {
        o[0] = (unsigned char)(genre + BIN_TAG_TRONQUE);
        std::memcpy(o + 1, &d, 2);
        std::memcpy(o + 3, &w, 2);
        return o + 5;
    }
    o[0] = (unsigned char)genre;
    std::memcpy(o + 1, &d, 2);
    return o + 3;
}

// The count of values written: trailing values that `nul` finds trimmable are left out.
template <typename F>
inline int32_t sans_fin_nulle(int32_t nb, F nul)
{
    while (nb > 0 && nul(nb - 1)) --nb;
    return nb;
}

inline bool reel_nul(double x) { return std::fabs(x) <= 1.0E-8; }

// The tag and the first w of nb values of T, laid out as they are in memory.
template <typename T>
inline bool code_tableau(Codeur& c, int genre, int32_t nb, const T* v, int32_t w)
{
    const size_t nv = (size_t)w * sizeof(T);
    if (!c.place(9 + nv)) return false;
    c.o = pose_tag(c.o, genre, nb, w);
    if (nv) std::memcpy(c.o, v, nv);
    c.o += nv;
    return true;
}

// The count of integers up to the last that is not 0 (bytes compared eight at a time).
template <typename T>
inline int32_t sans_zeros_finaux(int32_t nb, const T* v)
{
    if (nb <= 0) return 0;
    const char* b = reinterpret_cast<const char*>(v);
    size_t n = (size_t)nb * sizeof(T);
    // Little-endian: the last byte of a word is its most significant one.
    for (uint64_t x; n >= 8; n -= 8) {
        std::memcpy(&x, b + n - 8, 8);
        if (x) {
            n -= (size_t)std::countl_zero(x) / 8;
            return (int32_t)((n + sizeof(T) - 1) / sizeof(T));
        }
    }
    while (n > 0 && b[n - 1] == 0) --n;
    return (int32_t)((n + sizeof(T) - 1) / sizeof(T));
}

template <typename T>
inline bool code_entiers(Codeur& c, int genre, int32_t nb, const T* v)
{
    return code_tableau(c, genre, nb, v, sans_zeros_finaux(nb, v));
}

template <typename T>
inline bool code_reels(Codeur& c, int genre, int32_t nb, const T* v)
{
    return code_tableau(c, genre, nb, v, sans_fin_nulle(nb, [v](int32_t i) { return reel_nul((double)v[i]); }));
}

// The four integers of n picks (TRIPLET or the origin of MTXCONV: the first 16 bytes of each of
// the records of `taille` bytes), then their `par` doubles (the bytes after).
inline bool code_picks(Codeur& c, int32_t n, const char* v, size_t taille, int par)
{
    auto entier = [v, taille](int32_t j) {
        int32_t x;
        std::memcpy(&x, v + (size_t)(j / 4) * taille + 4 * (size_t)(j % 4), 4);
        return x;
    };
    auto reel = [v, taille, par](int32_t j) {
        double x;
        std::memcpy(&x, v + (size_t)(j / par) * taille + 16 + 8 * (size_t)(j % par), 8);
        return x;
    };
    const int32_t ne = 4 * n, nr = par * n;
    const int32_t we = sans_fin_nulle(ne, [&](int32_t j) { return entier(j) == 0; });
    if (!c.place(9 + 4 * (size_t)we)) return false;
    c.o = pose_tag(c.o, BIN_INT4, ne, we);
    for (int32_t i = 0; 4 * i < we; ++i) {
        const size_t k = (size_t)std::min<int32_t>(4, we - 4 * i) * 4;
        std::memcpy(c.o, v + (size_t)i * taille, k);
        c.o += k;
    }
    const int32_t wr = sans_fin_nulle(nr, [&](int32_t j) { return reel_nul(reel(j)); });
    if (!c.place(9 + 8 * (size_t)wr)) return false;
    c.o = pose_tag(c.o, BIN_REE8, nr, wr);
    for (int32_t i = 0; par * i < wr; ++i) {
        const size_t k = (size_t)std::min<int32_t>(par, wr - par * i) * 8;
        std::memcpy(c.o, v + (size_t)i * taille + 16, k);
        c.o += k;
    }
    return true;
}

inline int32_t long_texte(const char* slot, int largeur)
{
    const void* z = std::memchr(slot, 0, (size_t)largeur);
    int32_t l = z ? (int32_t)((const char*)z - slot) : largeur;
    return l > largeur - 1 ? largeur - 1 : l;
}

inline bool code_textes(Codeur& c, int largeur, int32_t nb, const char* slots)
{
    const int32_t w =
        sans_fin_nulle(nb, [&](int32_t i) { return long_texte(slots + (size_t)i * largeur, largeur) == 0; });
    if (!c.place(9)) return false;
    c.o = pose_tag(c.o, BIN_STR, nb, w);
    for (int32_t i = 0; i < w; ++i) {
        const char* s = slots + (size_t)i * largeur;
        const int16_t l = (int16_t)long_texte(s, largeur);
        if (!c.place(2 + (size_t)l)) return false;
        std::memcpy(c.o, &l, 2);
        std::memcpy(c.o + 2, s, (size_t)l);
        c.o += 2 + l;
    }
    return true;
}

bool code_bloc(Codeur& c, const GLOBALE* glo);

bool code_champ(Codeur& c, int32_t n, int type, const char* v)
{
    switch (type) {
    case GLO_GLOBALE: {
        const GLOBALE* g = reinterpret_cast<const GLOBALE*>(v);
        for (int32_t k = n - 1; k >= 0; --k)
            if (!code_bloc(c, &g[k])) return false;
        return true;
    }
    case GLO_INT4: case GLO_COUL: case GLO_PNTELT: case GLO_PNTPRO: case GLO_LIENELT:
    case GLO_LIENPRO: case GLO_PNTTRA: case GLO_PNTETA:
        return code_entiers(c, BIN_INT4, n, reinterpret_cast<const int32_t*>(v));
    case GLO_REEL8: return code_reels(c, BIN_REE8, n, reinterpret_cast<const double*>(v));
    case GLO_INT2: case GLO_NOPLAN: return code_entiers(c, BIN_INT2, n, reinterpret_cast<const int16_t*>(v));
    case GLO_REEL4: return code_reels(c, BIN_REE4, n, reinterpret_cast<const float*>(v));
    case GLO_TRIPLET: return code_picks(c, n, v, sizeof(TRIPLET), 3);
    case GLO_MTXCONV: return code_picks(c, n, v, sizeof(MTXCONV), 12);
    case GLO_PNTSENS: {
        auto entier = [v](int32_t j) {
            int32_t x;
            std::memcpy(&x, v + 4 * (size_t)j, 4);
            return x;
        };
        const int32_t w = sans_fin_nulle(2 * n, [&](int32_t j) { return entier(j) == 0; });
        return code_tableau(c, BIN_INT4, 2 * n, reinterpret_cast<const int32_t*>(v), w);
    }
    case GLO_OCTET: case GLO_CAR: return code_entiers(c, BIN_CHAR, n, v);
    case GLO_BLOC256:
        if ((int64_t)n * 256 > INT32_MAX) return false;
        return code_entiers(c, BIN_CHAR, 256 * n, v);
    case GLO_TXT80: return code_textes(c, 80, n, v);
    case GLO_TXT256: return code_textes(c, 256, n, v);
    case GLO_TXT20: return code_textes(c, 20, n, v);
    case GLO_TXT40: return code_textes(c, 40, n, v);
    default: return true;
    }
}

bool code_bloc(Codeur& c, const GLOBALE* glo)
{
    const int nbt = glo && glo->nbt > 0 ? glo->nbt : 0;
    int16_t comptes[64];
    int32_t nc = 0;
    for (int i = 0; i < nbt; ++i) {
        if (!compte_stocke(glo->typ[i])) continue;
        if (glo->nbe[i] > INT16_MAX || nc == (int32_t)(sizeof comptes / sizeof comptes[0])) return false;
        comptes[nc++] = (int16_t)(glo->nbe[i] > 0 ? glo->nbe[i] : 0);
    }
    if (!code_entiers(c, BIN_INT2, nbt, nbt ? glo->typ : nullptr)) return false;
    if (!code_entiers(c, BIN_INT2, nc, comptes)) return false;
    for (int i = 0; i < nbt; ++i) {
        const int32_t n = glo->nbe[i];
        if (n <= 0 || !glo->chp[i]) {
            if (!c.place(2)) return false;
            c.o += tags_vides(glo->typ[i], c.o);
        } else if (!code_champ(c, n, glo->typ[i], glo->chp[i])) {
            return false;
        }
    }
    return true;
}

// Blocks that do not fit the room left in the buffer are coded here, then copied.
unsigned char brouillon_bloc[BIN_TAILLE_TAMPON];

}  // namespace

static int ecrit_bloc_par_tableaux(GLOBALE* glo, int32_t* octets);

int bin_ecrit_structure_globale(GLOBALE* glo, int32_t* octets)
{
    if constexpr (HOTE_LE) {
        size_t place = 0;
        if (unsigned char* o = bin_place_ecriture(&place)) {
            Codeur c{o, o + place};
            if (code_bloc(c, glo)) {
                const size_t n = (size_t)(c.o - o);
                bin_avance_ecriture(n);
                if (octets) *octets = (int32_t)n;
                return 0;
            }
            Codeur b{brouillon_bloc, brouillon_bloc + sizeof brouillon_bloc};
            if (code_bloc(b, glo)) {
                const size_t n = (size_t)(b.o - brouillon_bloc);
                const bool ok = bin_ecrit_octets(brouillon_bloc, n);
                if (octets) *octets = ok ? (int32_t)n : 0;
                return ok ? 0 : BIN_ERR_ECR_TAG;
            }
        }
    }
    return ecrit_bloc_par_tableaux(glo, octets);
}

// The block array by array, each through the typed-array writers.
static int ecrit_bloc_par_tableaux(GLOBALE* glo, int32_t* octets)
{
    int32_t o = 0;
    int32_t total = 0;
    if (octets) *octets = 0;
    int nbt = glo && glo->nbt > 0 ? glo->nbt : 0;
    int32_t nc = 0;
    for (int i = 0; i < nbt; ++i) {
        if (compte_stocke(glo->typ[i])) {
            // A count that does not fit 16 bits would be read back as another count.
            if (glo->nbe[i] > INT16_MAX) return FIC_ERR_COMPTE16;
            ++nc;
        }
    }
    int r = bin_ecri_int2(&o, nbt, nbt ? glo->typ : nullptr);
    total += o;
    if (r == 0) {
        Brouillon<int16_t, 64> b;
        int16_t* c = b.prend((size_t)nc);
        if (!c) return FIC_ERR_MEM_ECR;
        for (int i = 0, k = 0; i < nbt; ++i)
            if (compte_stocke(glo->typ[i])) c[k++] = (int16_t)(glo->nbe[i] > 0 ? glo->nbe[i] : 0);
        r = bin_ecri_int2(&o, nc, c);
        total += o;
    }
    // The tags of a run of empty fields are gathered and go out together.
    unsigned char vides[64];
    int nv = 0;
    for (int i = 0; i < nbt && r == 0; ++i) {
        int32_t n = glo->nbe[i];
        if ((n <= 0 || !glo->chp[i]) && nv <= (int)sizeof vides - 2) {
            nv += tags_vides(glo->typ[i], vides + nv);
            continue;
        }
        if (nv > 0) {
            if (!bin_ecrit_octets(vides, (size_t)nv)) r = BIN_ERR_ECR_TAG;
            else total += nv;
            nv = 0;
            if (r != 0) break;
        }
        r = bin_ecrit_champs_globale(n, glo->typ[i], glo->chp[i], &total);
    }
    if (r == 0 && nv > 0) {
        if (!bin_ecrit_octets(vides, (size_t)nv)) r = BIN_ERR_ECR_TAG;
        else total += nv;
    }
    if (octets) *octets = total;
    return r;
}

// ---- reading: fields are read as stored, then converted for the current database ----

static int lit_bloc(GLOBALE* glo, int32_t* octets, int profondeur, uint32_t* champs = nullptr);

// Reads one field as stored. `nbe` in: the stored count for types 1 and 14; out: the count.
// The kind of the one array a field of the type is stored as; 0 for the other types.
static int genre_seul(int type)
{
    switch (type) {
    case GLO_INT4: case GLO_COUL: case GLO_PNTELT: case GLO_PNTPRO: case GLO_LIENELT:
    case GLO_LIENPRO: case GLO_PNTTRA: case GLO_PNTETA: return BIN_INT4;
    case GLO_REEL8: return BIN_REE8;
    case GLO_INT2: case GLO_NOPLAN: return BIN_INT2;
    case GLO_REEL4: return BIN_REE4;
    case GLO_OCTET: case GLO_CAR: case GLO_BLOC256: return BIN_CHAR;
    case GLO_TXT80: case GLO_TXT256: case GLO_TXT20: case GLO_TXT40: return BIN_STR;
    default: return 0;
    }
}

static int lit_champ(int32_t* nbe, int type, char** valeurs, int32_t* octets, int profondeur)
{
    int32_t o = 0, d = 0;
    int r = 0;
    *valeurs = nullptr;
    // Most fields are empty: their one-byte tag is taken at once.
    const int g = genre_seul(type);
    if (g != 0 && bin_saute_tag_vide(g)) {
        *nbe = 0;
        *octets += 1;
        return 0;
    }
    // A field of numbers or bytes is the array read itself.
    if (g != 0 && g != BIN_STR) {
        char* v = nullptr;
        r = bin_lire_valeurs(g, &o, &d, &v);
        *octets += o;
        if (r != 0) return r;
        if (type == GLO_BLOC256) {
            if (d % 256 != 0) {
                freeC(v, (unsigned int)d);
                return FIC_ERR_FORME;
            }
            d /= 256;
        }
        *valeurs = v;
        *nbe = d;
        return 0;
    }
    auto alloue = [&](int32_t n) -> int {
        if (!alloue_champs_globale(n, type, valeurs)) return FIC_ERR_MEM;
        *nbe = n;
        return 0;
    };
    // An array read whose layout is the field's becomes its values.
    auto adopte = [&](char* lu, int32_t n, int32_t) -> int {
        *valeurs = lu;
        *nbe = n;
        return 0;
    };
    switch (type) {
    case GLO_GLOBALE: {
        int32_t n = *nbe;
        *nbe = 0;
        if (n < 0) return FIC_ERR_FORME;
        if (n == 0) return 0;
        if (profondeur >= FIC_PROFONDEUR_MAX) return FIC_ERR_FORME;
        if ((r = alloue(n)) != 0) return r;
        GLOBALE* g = reinterpret_cast<GLOBALE*>(*valeurs);
        for (int32_t k = n - 1; k >= 0 && r == 0; --k) {
            r = lit_bloc(&g[k], &o, profondeur + 1);
            *octets += o;
        }
        return r;
    }
    case GLO_HANDLE: {
        int32_t n = *nbe;
        *nbe = 0;
        if (n < 0) return FIC_ERR_FORME;
        return alloue(n);
    }
    case GLO_TRIPLET: case GLO_MTXCONV: {
        int32_t* e = nullptr;
        double* x = nullptr;
        int32_t de = 0, dx = 0;
        int par = type == GLO_TRIPLET ? 3 : 12;
        r = bin_lire_int4(&o, &de, &e);
        *octets += o;
        if (r != 0) return r;
        r = bin_lire_ree8(&o, &dx, &x);
        *octets += o;
        int32_t n = dx / par;
        // Both arrays must describe the same records, or a record would be read past an array.
        if (r == 0 && (dx % par != 0 || (int64_t)de != 4 * (int64_t)n)) r = FIC_ERR_FORME;
        if (r == 0) r = alloue(n);
        if (r == 0) {
            for (int32_t i = 0; i < n; ++i) {
                TRIPLET* t = type == GLO_TRIPLET ? reinterpret_cast<TRIPLET*>(*valeurs) + i
                                                 : &(reinterpret_cast<MTXCONV*>(*valeurs) + i)->ori;
                t->p0 = e[4 * i];
                t->m0 = e[4 * i + 1];
                t->p1 = e[4 * i + 2];
                t->m1 = e[4 * i + 3];
                for (int k = 0; k < 3; ++k) t->pt[k] = x[par * i + k];
                if (type == GLO_MTXCONV) {
                    MTXCONV* m = reinterpret_cast<MTXCONV*>(*valeurs) + i;
                    for (int k = 0; k < 9; ++k) m->mat[k] = x[par * i + 3 + k];
                }
            }
        }
        freeC(e, (unsigned int)de * 4u);
        freeC(x, (unsigned int)dx * 8u);
        return r;
    }
    case GLO_PNTSENS: {
        int32_t* e = nullptr;
        r = bin_lire_int4(&o, &d, &e);
        *octets += o;
        if (r != 0) return r;
        if (d % 2 != 0) r = FIC_ERR_FORME;
        if (r == 0) r = alloue(d / 2);
        if (r == 0) {
            PNTSENS* p = reinterpret_cast<PNTSENS*>(*valeurs);
            for (int32_t i = 0; i < d / 2; ++i) {
                p[i].p0 = e[2 * i];
                p[i].m0 = e[2 * i + 1];
            }
        }
        freeC(e, (unsigned int)d * 4u);
        return r;
    }
    case GLO_TXT80: case GLO_TXT256: case GLO_TXT20: case GLO_TXT40: {
        char* v = nullptr;
        r = bin_lire_str(taille_type(type), &o, &d, &v);
        *octets += o;
        if (r != 0) return r;
        return adopte(v, d, taille_type(type));
    }
    default:
        *nbe = 0;
        return 0;
    }
}

// A block read field by field through the typed-array readers.
static int lit_bloc_par_champs(GLOBALE* glo, int32_t* octets, int profondeur)
{
    int32_t o = 0, nt = 0, wt = 0, nc = 0, wc = 0;
    *octets = 0;
    // The types go straight into the block's own array, the counts into a scratch array on the
    // stack when they are few.
    int r = bin_lire_tag_genre(BIN_INT2, &o, &nt, &wt);
    *octets += o;
    if (r != 0) return r;
    if (nt > INT16_MAX) return FIC_ERR_FORME;
    if (!alloue_stucture_globale(nt, glo)) return FIC_ERR_MEM_BLOC;
    if (nt > 0) {
        r = bin_lire_valeurs_int2(glo->typ, nt, wt);
        if (r != 0) {
            // Types half read name no field: the block goes back empty.
            for (int i = 0; i < nt; ++i) glo->typ[i] = GLO_VIDE;
            return r;
        }
        *octets += 2 * wt;
    }
    r = bin_lire_tag_genre(BIN_INT2, &o, &nc, &wc);
    *octets += o;
    if (r != 0) return r;
    int32_t attendus = 0;
    for (int i = 0; i < glo->nbt; ++i) attendus += compte_stocke(glo->typ[i]) ? 1 : 0;
    // Every stored count must belong to a field, and every such field must have one.
    if (nc != attendus) return FIC_ERR_FORME;
    Brouillon<int16_t, 64> b;
    int16_t* c = b.prend(nc > 0 ? (size_t)nc : 0);
    if (!c) return FIC_ERR_MEM;
    if (nc > 0) {
        r = bin_lire_valeurs_int2(c, nc, wc);
        if (r != 0) return r;
        *octets += 2 * wc;
    }
    for (int32_t k = 0; k < nc && r == 0; ++k)
        if (c[k] < 0) r = FIC_ERR_FORME;
    size_t k = 0;
    for (int i = 0; i < glo->nbt && r == 0; ++i) {
        const int t = glo->typ[i];
        int32_t n = compte_stocke(t) ? c[k++] : 0;
        // No nested block, or an empty array: nothing to allocate.
        if (t == GLO_GLOBALE && n == 0) {
            glo->chp[i] = nullptr;
            glo->nbe[i] = 0;
            continue;
        }
        if (int g = genre_seul(t); g != 0 && bin_saute_tag_vide(g)) {
            glo->chp[i] = nullptr;
            glo->nbe[i] = 0;
            *octets += 1;
            continue;
        }
        char* v = nullptr;
        r = lit_champ(&n, t, &v, octets, profondeur);
        // The count is set only with its values, so that a half-read block frees cleanly.
        glo->chp[i] = v;
        glo->nbe[i] = v ? n : 0;
    }
    return r;
}

// ---- whole blocks decoded straight from the bytes read ahead ----

// A first pass checks a block for everything that the field-by-field reader refuses and measures
// the memory it takes; a second builds it in one allocation, carved into the pieces that the
// database frees one by one (each rounded to 8 bytes, as the allocator rounds sizes). A block that
// meets anything else (bytes missing at the end of the file, a block that disagrees with itself,
// no memory) is read again field by field, which gives the code and the bytes consumed.
namespace {

enum Issue { LU_OK, LU_COURT, LU_NON, LU_PLEIN };

inline uint64_t arrondi8(uint64_t n) { return (n + 7) & ~uint64_t(7); }

inline int16_t lit16(const unsigned char* p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline int32_t lit32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

struct Decodeur {
    const unsigned char* p;
    const unsigned char* fin;
    bool reste(size_t n) const { return (size_t)(fin - p) >= n; }
};

struct TagLu {
    int genre;
    int32_t d, w;
    const unsigned char* v;  // the stored values
};

inline Issue tag_lu(Decodeur& c, TagLu& t)
{
    if (c.p >= c.fin) return LU_COURT;
    const int b = (int8_t)c.p[0];
    if (b >= 105) {
        t.genre = b - 104;
        t.d = t.w = 0;
        c.p += 1;
        return LU_OK;
    }
    if (b >= 65) {
        if (!c.reste(9)) return LU_COURT;
        t.genre = b - 64;
        t.d = lit32(c.p + 1);
        t.w = lit32(c.p + 5);
        c.p += 9;
    } else if (b >= 41) {
        if (!c.reste(5)) return LU_COURT;
        t.genre = b - 40;
        t.d = lit16(c.p + 1);
        t.w = lit16(c.p + 3);
        c.p += 5;
    } else {
        if (!c.reste(3)) return LU_COURT;
        t.genre = b;
        t.d = t.w = lit16(c.p + 1);
        c.p += 3;
    }
    return t.d < 0 || t.w < 0 || t.w > t.d ? LU_NON : LU_OK;
}

// An array of `genre` whose values take `taille` bytes each: its tag, then its stored values.
inline Issue tableau_lu(Decodeur& c, int genre, size_t taille, TagLu& t)
{
    Issue r = tag_lu(c, t);
    if (r != LU_OK) return r;
    // Fewer than 2^29 values of at most 8 bytes always fit 32 bits.
    if (t.genre != genre || (t.d >= (1 << 29) && (uint64_t)t.d * taille > UINT32_MAX)) return LU_NON;
    const size_t n = (size_t)t.w * taille;
    if (!c.reste(n)) return LU_COURT;
    t.v = c.p;
    c.p += n;
    return LU_OK;
}

// The memory of a block: measured (no address), or handed out from a..fin, `plein` once it did
// not suffice.
struct Arene {
    char* a = nullptr;
    char* fin = nullptr;
    uint64_t taille = 0;
    bool plein = false;
    uint32_t* champs = nullptr;  // when set, receives the fields to convert of the next block decoded
};

template <bool B>
inline char* prend(Arene& m, uint64_t n)
{
    if (n == 0) return nullptr;
    if constexpr (B) {
        const uint64_t k = arrondi8(n);
        if ((uint64_t)(m.fin - m.a) < k) {
            m.plein = true;
            return nullptr;
        }
        char* p = m.a;
        m.a += k;
        return p;
    } else {
        m.taille += arrondi8(n);
        return nullptr;
    }
}
#define PREND(B, m, n, dest) \
    do { \
        dest = prend<B>(m, n); \
        if (B && m.plein) return LU_PLEIN; \
    } while (0)

// Copies and clears of the few bytes most fields hold, without a call.
inline void copie_courte(char* d, const unsigned char* s, size_t n)
{
    if (n > 16) {
        std::memcpy(d, s, n);
    } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = (char)s[i];
    }
}

inline void efface_court(char* d, size_t n)
{
    if (n > 16) {
        std::memset(d, 0, n);
    } else if (n >= 8) {
        const uint64_t z = 0;
        std::memcpy(d, &z, 8);
        std::memcpy(d + n - 8, &z, 8);
    } else {
        for (size_t i = 0; i < n; ++i) d[i] = 0;
    }
}

// Copies the w stored values of an array of d values of `taille` bytes, the rest zero.
inline void copie_valeurs(char* dest, const TagLu& t, size_t taille)
{
    const size_t n = (size_t)t.w * taille;
    copie_courte(dest, t.v, n);
    efface_court(dest + n, (size_t)t.d * taille - n);
}

// The same for a piece of its own: pieces are carved in multiples of 8 bytes, so the words of a
// small one are cleared whole before its values are copied.
[[gnu::always_inline]] inline void copie_piece(char* dest, const TagLu& t, size_t taille)
{
    const size_t total = (size_t)t.d * taille;
    if (total > 16) {
        copie_valeurs(dest, t, taille);
        return;
    }
    const uint64_t z = 0;
    std::memcpy(dest, &z, 8);
    if (total > 8) std::memcpy(dest + 8, &z, 8);
    copie_courte(dest, t.v, (size_t)t.w * taille);
}

inline size_t taille_genre(int genre)
{
    switch (genre) {
    case BIN_INT2: return 2;
    case BIN_INT4: case BIN_REE4: return 4;
    case BIN_REE8: return 8;
    default: return 1;
    }
}

template <bool B>
Issue decode_bloc(Decodeur& c, GLOBALE* glo, int profondeur, Arene& m);

// A field of the type stored as one array of `genre`, each value of `taille` bytes.
template <bool B>
inline Issue decode_tableau(Decodeur& c, int type, int genre, size_t taille, Arene& m, int32_t& nbe, char*& val)
{
    TagLu t{};
    const Issue r = tableau_lu(c, genre, taille, t);
    if (r != LU_OK) return r;
    if (type == GLO_BLOC256 && t.d % 256 != 0) return LU_NON;
    PREND(B, m, (uint64_t)t.d * taille, val);
    if constexpr (B)
        if (val) copie_piece(val, t, taille);
    nbe = type == GLO_BLOC256 ? t.d / 256 : t.d;
    return LU_OK;
}

template <bool B>
Issue decode_champ(Decodeur& c, int type, int32_t n, int profondeur, Arene& m, int32_t& nbe, char*& val)
{
    nbe = 0;
    val = nullptr;
    TagLu t{}, x{};
    Issue r;
    switch (type) {
    case GLO_GLOBALE: {
        if (n == 0) return LU_OK;
        if (profondeur >= FIC_PROFONDEUR_MAX) return LU_NON;
        char* bloc;
        PREND(B, m, (uint64_t)n * sizeof(GLOBALE), bloc);
        GLOBALE* g = reinterpret_cast<GLOBALE*>(bloc);
        if constexpr (B)
            for (int32_t k = 0; k < n; ++k) g[k] = GLOBALE{0, nullptr, nullptr, nullptr};
        for (int32_t k = n - 1; k >= 0; --k)
            if ((r = decode_bloc<B>(c, B ? &g[k] : nullptr, profondeur + 1, m)) != LU_OK) return r;
        nbe = n;
        val = reinterpret_cast<char*>(g);
        return LU_OK;
    }
    case GLO_HANDLE:
        PREND(B, m, (uint64_t)n * sizeof(void*), val);
        if constexpr (B)
            if (val) std::memset(val, 0, (size_t)n * sizeof(void*));
        nbe = n;
        return LU_OK;
    case GLO_TRIPLET: case GLO_MTXCONV: {
        if ((r = tableau_lu(c, BIN_INT4, 4, t)) != LU_OK) return r;
        if ((r = tableau_lu(c, BIN_REE8, 8, x)) != LU_OK) return r;
        const int par = type == GLO_TRIPLET ? 3 : 12;
        const size_t taille = type == GLO_TRIPLET ? sizeof(TRIPLET) : sizeof(MTXCONV);
        const int32_t nr = x.d / par;
        if (x.d % par != 0 || (int64_t)t.d != 4 * (int64_t)nr || (uint64_t)nr * taille > UINT32_MAX) return LU_NON;
        PREND(B, m, (uint64_t)nr * taille, val);
        if constexpr (B) {
            // The integers are the first 16 bytes of each record, the doubles the bytes after.
            for (int32_t i = 0; i < nr; ++i) {
                char* e = val + (size_t)i * taille;
                for (int k = 0; k < 4; ++k) {
                    const int32_t j = 4 * i + k;
                    const int32_t v = j < t.w ? lit32(t.v + 4 * (size_t)j) : 0;
                    std::memcpy(e + 4 * k, &v, 4);
                }
                const int32_t j0 = par * i;
                const int32_t lus = std::clamp(x.w - j0, 0, par);
                if (lus) std::memcpy(e + 16, x.v + 8 * (size_t)j0, 8 * (size_t)lus);
                if (lus < par) std::memset(e + 16 + 8 * lus, 0, 8 * (size_t)(par - lus));
            }
        }
        nbe = nr;
        return LU_OK;
    }
    case GLO_PNTSENS:
        if ((r = tableau_lu(c, BIN_INT4, 4, t)) != LU_OK) return r;
        if (t.d % 2 != 0) return LU_NON;
        PREND(B, m, (uint64_t)(t.d / 2) * sizeof(PNTSENS), val);
        if constexpr (B)
            if (val) copie_piece(val, t, 4);
        nbe = t.d / 2;
        return LU_OK;
    case GLO_TXT80: case GLO_TXT256: case GLO_TXT20: case GLO_TXT40: {
        const int largeur = determine_taille_globale(type);
        if ((r = tag_lu(c, t)) != LU_OK) return r;
        if (t.genre != BIN_STR || (uint64_t)t.d * (uint64_t)largeur > UINT32_MAX) return LU_NON;
        PREND(B, m, (uint64_t)t.d * (uint64_t)largeur, val);
        if constexpr (B)
            if (val) std::memset(val, 0, (size_t)t.d * (size_t)largeur);
        for (int32_t i = 0; i < t.w; ++i) {
            if (!c.reste(2)) return LU_COURT;
            const int16_t l = lit16(c.p);
            if (l < 0 || l > largeur - 1) return LU_NON;
            if (!c.reste(2 + (size_t)l)) return LU_COURT;
            if constexpr (B) std::memcpy(val + (size_t)i * (size_t)largeur, c.p + 2, (size_t)l);
            c.p += 2 + l;
        }
        nbe = t.d;
        return LU_OK;
    }
    default: {
        const int g = genre_seul(type);
        if (g == 0) return LU_OK;
        return decode_tableau<B>(c, type, g, taille_genre(g), m, nbe, val);
    }
    }
}

template <bool B>
Issue decode_bloc(Decodeur& c, GLOBALE* glo, int profondeur, Arene& m)
{
    // Only this block's own fields are asked for, not those of the blocks it holds.
    uint32_t* const champs = m.champs;
    m.champs = nullptr;
    uint32_t voir = 0;
    TagLu t{}, tc{};
    Issue r = tableau_lu(c, BIN_INT2, 2, t);
    if (r != LU_OK) return r;
    if (t.d > INT16_MAX) return LU_NON;
    if ((r = tableau_lu(c, BIN_INT2, 2, tc)) != LU_OK) return r;
    const int nt = t.d;
    char* tableaux;
    PREND(B, m, TAILLE_TABLEAUX_GLOBALE(nt), tableaux);
    if constexpr (B) {
        *glo = GLOBALE{0, nullptr, nullptr, nullptr};
        if (nt > 0) {
            glo->chp = reinterpret_cast<char**>(tableaux);
            glo->nbe = reinterpret_cast<int32_t*>(tableaux + (size_t)nt * sizeof(char*));
            glo->typ = reinterpret_cast<int16_t*>(tableaux + (size_t)nt * (sizeof(char*) + sizeof(int32_t)));
            // The pointers and the counts follow each other: all null and 0 at once.
            std::memset(tableaux, 0, (size_t)nt * (sizeof(char*) + sizeof(int32_t)));
            copie_valeurs(reinterpret_cast<char*>(glo->typ), t, 2);
            glo->nbt = (int16_t)nt;
        }
    }
    // The tag an empty field of the type is stored as when it is one array, 0 for the other types.
    constexpr unsigned char E = BIN_INT4 + BIN_TAG_VIDE, R = BIN_REE8 + BIN_TAG_VIDE, C = BIN_INT2 + BIN_TAG_VIDE,
                            F = BIN_REE4 + BIN_TAG_VIDE, O = BIN_CHAR + BIN_TAG_VIDE, S = BIN_STR + BIN_TAG_VIDE;
    static const unsigned char vide_du_type[GLO_NB_TYPES] = {0, 0, E, R, C, E, F, 0, O, O, S, S, E,
                                                             E, 0, O, S, S, E, E, E, C, E, 0, 0};
    int32_t k = 0;
    for (int32_t i = 0; i < t.w; ++i) {
        const int type = lit16(t.v + 2 * (size_t)i);
        int32_t n = 0;
        const unsigned char vide = (unsigned)type < GLO_NB_TYPES ? vide_du_type[type] : 0;
        if (vide) {
            // Most fields are empty: their one-byte tag is passed over at once.
            if (c.p < c.fin && *c.p == vide) {
                ++c.p;
                continue;
            }
        } else if (compte_stocke(type)) {
            n = k < tc.w ? lit16(tc.v + 2 * (size_t)k) : 0;
            if (n < 0) return LU_NON;
            ++k;
            // No nested block or handle: nothing stored, nothing allocated.
            if (n == 0) continue;
        }
        int32_t nbe = 0;
        char* val = nullptr;
        // Numbers and bytes are their one array; the other types have their own layouts.
        if (vide && vide != S) {
            const int genre = vide - BIN_TAG_VIDE;
            r = decode_tableau<B>(c, type, genre, taille_genre(genre), m, nbe, val);
        } else {
            r = decode_champ<B>(c, type, n, profondeur, m, nbe, val);
        }
        if (r != LU_OK) return r;
        if constexpr (B) {
            // The field stays empty without values.
            if (val) {
                glo->chp[i] = val;
                glo->nbe[i] = nbe;
                // A field with values is of a known type.
                if (nbe > 0 && a_convertir(type)) voir |= i < 32 ? 1u << i : TOUS_LES_CHAMPS;
            }
        }
    }
    // Every stored count must belong to a field, and every such field must have one.
    if (tc.d != k) return LU_NON;
    if (champs) *champs = voir;
    return LU_OK;
}

}  // namespace

// Room tried first for a block read in one pass: twice the last block read, from 1 KB to 1 MB.
static uint32_t essai_arene = 1024;

// While a section is read, its blocks are carved one after the other from one piece of room
// taken for many of them; what is left of it goes back when the reading ends.
namespace {

constexpr uint32_t TAILLE_RESERVE = 1u << 20;

struct Reserve {
    char* a = nullptr;
    char* fin = nullptr;
    int lecteurs = 0;  // readers of sections running: the room is used only while one is
};
Reserve reserve_lecture;

void rend_reserve()
{
    Reserve& r = reserve_lecture;
    if (r.a && r.fin > r.a) freeC(r.a, (unsigned int)(r.fin - r.a));
    r.a = r.fin = nullptr;
}

struct LectureDeSection {
    LectureDeSection() { ++reserve_lecture.lecteurs; }
    ~LectureDeSection()
    {
        if (--reserve_lecture.lecteurs == 0) rend_reserve();
    }
    LectureDeSection(const LectureDeSection&) = delete;
    LectureDeSection& operator=(const LectureDeSection&) = delete;
};

}  // namespace

// A block decoded into the room of the section being read: 0 with the block and its byte count,
// or 1 (nothing consumed, the block empty) when the room cannot be had or the block does not
// decode there.
static int lit_bloc_reserve(GLOBALE* glo, int32_t* octets, int profondeur, const unsigned char* p, size_t dispo,
                            uint32_t plus_grand, uint32_t* champs)
{
    Reserve& res = reserve_lecture;
    if (res.lecteurs <= 0 || plus_grand < TAILLE_RESERVE) return 1;
    for (int essai = 0; essai < 2; ++essai) {
        if (!res.a || res.fin == res.a) {
            rend_reserve();
            if (!sans_increment_allocC(TAILLE_RESERVE)) return 1;
            res.a = static_cast<char*>(mallocC(TAILLE_RESERVE));
            if (!res.a) return 1;
            res.fin = res.a + TAILLE_RESERVE;
        }
        Decodeur d{p, p + dispo};
        Arene b;
        b.a = res.a;
        b.fin = res.fin;
        b.champs = champs;
        const Issue r = decode_bloc<true>(d, glo, profondeur, b);
        if (r == LU_OK) {
            res.a = b.a;
            const uint64_t lu = (uint64_t)(d.p - p);
            bin_avance_lecture((size_t)lu);
            *octets = (int32_t)lu;
            return 0;
        }
        *glo = GLOBALE{0, nullptr, nullptr, nullptr};
        if (r != LU_PLEIN) return 1;
        // The room left is too small: a new one, once.
        rend_reserve();
    }
    return 1;
}

// A block read straight from the bytes read ahead: 0 with the block and its byte count, or 1 when
// it must be read field by field (nothing consumed, nothing allocated). The block is decoded once
// into room that should hold it, whose unused end goes back at once; when the room does not
// suffice, it is measured first, then decoded into exactly its size.
static int lit_bloc_direct(GLOBALE* glo, int32_t* octets, int profondeur, uint32_t* champs)
{
    if constexpr (!HOTE_LE) return 1;
    const uint32_t plus_grand = decoupable_allocC();
    size_t dispo = 0;
    const unsigned char* p = plus_grand ? bin_lu_avance(&dispo) : nullptr;
    if (!p) return 1;
    if (lit_bloc_reserve(glo, octets, profondeur, p, dispo, plus_grand, champs) == 0) return 0;
    auto fini = [&](const Decodeur& d, char* a, uint64_t pris, uint64_t taille) {
        if (taille > pris) freeC(a + pris, (unsigned int)(taille - pris));
        const uint64_t lu = (uint64_t)(d.p - p);
        bin_avance_lecture((size_t)lu);
        *octets = (int32_t)lu;
        essai_arene = (uint32_t)std::clamp<uint64_t>(2 * pris, 1024, 1u << 20);
        return 0;
    };
    for (bool complete = false;; complete = true) {
        const uint32_t essai = std::min(essai_arene, plus_grand);
        if (sans_increment_allocC(essai)) {
            if (char* a = static_cast<char*>(mallocC(essai))) {
                Decodeur d{p, p + dispo};
                Arene b;
                b.a = a;
                b.fin = a + essai;
                b.champs = champs;
                const Issue r = decode_bloc<true>(d, glo, profondeur, b);
                if (r == LU_OK) return fini(d, a, (uint64_t)(b.a - a), essai);
                freeC(a, essai);
                *glo = GLOBALE{0, nullptr, nullptr, nullptr};
                if (r == LU_NON) return 1;
                if (r == LU_COURT) {
                    if (complete || dispo >= BIN_TAILLE_TAMPON) return 1;
                    if (!(p = bin_complete_lecture(&dispo))) return 1;
                    continue;
                }
            }
        }
        Decodeur c{p, p + dispo};
        Arene m;
        const Issue r = decode_bloc<false>(c, nullptr, profondeur, m);
        if (r == LU_NON) return 1;
        if (r == LU_COURT) {
            // The block runs past the bytes read ahead: once more after the buffer is refilled.
            if (complete || dispo >= BIN_TAILLE_TAMPON) return 1;
            if (!(p = bin_complete_lecture(&dispo))) return 1;
            continue;
        }
        if (m.taille > plus_grand) return 1;
        char* a = m.taille ? static_cast<char*>(mallocC((unsigned int)m.taille)) : nullptr;
        if (m.taille && !a) return 1;
        Decodeur d{p, p + dispo};
        Arene b;
        b.a = a;
        b.fin = a + m.taille;
        b.champs = champs;
        decode_bloc<true>(d, glo, profondeur, b);
        return fini(d, a, m.taille, m.taille);
    }
}

// A block read whole from the bytes read ahead when it can be, else field by field; `champs`,
// when given, receives the fields that its conversion must look at.
static int lit_bloc(GLOBALE* glo, int32_t* octets, int profondeur, uint32_t* champs)
{
    if (lit_bloc_direct(glo, octets, profondeur, champs) == 0) return 0;
    if (champs) *champs = TOUS_LES_CHAMPS;
    return lit_bloc_par_champs(glo, octets, profondeur);
}

// Converts the references and work-plane numbers of one field for the current database; the
// type is looked at once per field.
static void convertit_champ(int32_t nbe, int type, char* valeurs)
{
    if (!valeurs || nbe <= 0) return;
    switch (type) {
    case GLO_TRIPLET:
        for (TRIPLET *t = reinterpret_cast<TRIPLET*>(valeurs), *f = t + nbe; t < f; ++t) {
            t->p0 = maj_bin_pnt_geo(t->p0);
            t->p1 = maj_bin_pnt_geo(t->p1);
        }
        return;
    case GLO_MTXCONV:
        for (MTXCONV *m = reinterpret_cast<MTXCONV*>(valeurs), *f = m + nbe; m < f; ++m) {
            m->ori.p0 = maj_bin_pnt_geo(m->ori.p0);
            m->ori.p1 = maj_bin_pnt_geo(m->ori.p1);
        }
        return;
    case GLO_PNTSENS:
        for (PNTSENS *p = reinterpret_cast<PNTSENS*>(valeurs), *f = p + nbe; p < f; ++p) p->p0 = maj_bin_pnt_geo(p->p0);
        return;
    case GLO_PNTELT: case GLO_LIENELT:
        for (int32_t *v = reinterpret_cast<int32_t*>(valeurs), *f = v + nbe; v < f; ++v) *v = maj_bin_pnt_geo(*v);
        return;
    case GLO_PNTPRO: case GLO_LIENPRO:
        for (int32_t *v = reinterpret_cast<int32_t*>(valeurs), *f = v + nbe; v < f; ++v) *v = maj_bin_pnt_pro(*v);
        return;
    case GLO_PNTTRA:
        for (int32_t *v = reinterpret_cast<int32_t*>(valeurs), *f = v + nbe; v < f; ++v) *v = maj_bin_pnt_tra(*v);
        return;
    case GLO_PNTETA:
        for (int32_t *v = reinterpret_cast<int32_t*>(valeurs), *f = v + nbe; v < f; ++v) *v = maj_bin_pnt_eta(*v);
        return;
    case GLO_NOPLAN:
        for (int16_t *v = reinterpret_cast<int16_t*>(valeurs), *f = v + nbe; v < f; ++v)
            *v = (int16_t)maj_bin_numero_plan(*v);
        return;
    default:
        return;
    }
}

static void convertit_bloc(GLOBALE* glo);

// Converts field f of a block read.
static void convertit_champ_de(GLOBALE* glo, int f)
{
    const int t = glo->typ[f];
    if (!a_convertir(t) || !glo->chp[f] || glo->nbe[f] <= 0) return;
    if (t == GLO_GLOBALE) {
        GLOBALE* g = reinterpret_cast<GLOBALE*>(glo->chp[f]);
        for (int32_t k = glo->nbe[f] - 1; k >= 0; --k) convertit_bloc(&g[k]);
    } else {
        convertit_champ(glo->nbe[f], t, glo->chp[f]);
    }
}

// Converts a whole block read, fields in order, nested blocks from the last to the first.
static void convertit_bloc(GLOBALE* glo)
{
    for (int f = 0; f < glo->nbt; ++f) convertit_champ_de(glo, f);
}

// Converts the given fields of a block read, in order (the others need nothing).
static void convertit_champs(GLOBALE* glo, uint32_t champs)
{
    if (champs == TOUS_LES_CHAMPS) {
        convertit_bloc(glo);
        return;
    }
    for (; champs; champs &= champs - 1) {
        const int f = std::countr_zero(champs);
        if (f < glo->nbt) convertit_champ_de(glo, f);
    }
}

int bin_lire_structure_globale(GLOBALE* glo, int32_t* octets)
{
    int32_t o = 0;
    if (!glo) return FIC_ERR_MEM_BLOC;
    int r = lit_bloc(glo, &o, 0);
    if (octets) *octets = o;
    // A block read half-way holds the file's raw slots: it is freed here, never handed back.
    if (r == 0) convertit_bloc(glo);
    else libere_bloc_lu(glo);
    return r;
}

int bin_lire_champs_globale(int32_t* nbe, int type, char** valeurs, int32_t* octets)
{
    int32_t o = 0;
    int r = lit_champ(nbe, type, valeurs, &o, 0);
    if (octets) *octets += o;
    if (r != 0) {
        // Values read half-way hold the file's raw slots: they are freed here, never handed back.
        GLOBALE g{0, nullptr, nullptr, nullptr};
        if (*valeurs && alloue_stucture_globale(1, &g)) {
            g.typ[0] = (int16_t)type;
            g.nbe[0] = *nbe;
            g.chp[0] = *valeurs;
            libere_bloc_lu(&g);
        }
        *valeurs = nullptr;
        *nbe = 0;
    }
    if (r == 0) {
        if (type == GLO_GLOBALE) {
            GLOBALE* g = reinterpret_cast<GLOBALE*>(*valeurs);
            for (int32_t k = *nbe - 1; k >= 0; --k) convertit_bloc(&g[k]);
        } else {
            convertit_champ(*nbe, type, *valeurs);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Piece file
// ---------------------------------------------------------------------------------------------

// ---- writing ----

// Writes an index of `declare` values: a, b, then for i = 0 .. b the slot of entry premier + i
// minus `moins`, the rest 0.
static int ecrit_index(int32_t a, int32_t b, int32_t declare, const int32_t* pos, int32_t premier,
                       int32_t moins, int32_t* octets)
{
    if (declare < 2) declare = 2;
    if (b > declare - 3) b = declare - 3;
    int32_t* t = (int32_t*)mallocC((unsigned int)declare * 4u);
    if (!t) return FIC_ERR_MEM_INDEX;
    std::memset(t, 0, (size_t)declare * 4);
    t[0] = a;
    t[1] = b;
    for (int32_t i = 0; i <= b; ++i) t[2 + i] = pos[premier + i] - moins;
    int32_t o = 0;
    int r = bin_ecri_int4(&o, declare, t);
    *octets += o;
    freeC(t, (unsigned int)declare * 4u);
    return r;
}

static void progression(int32_t i, int32_t dernier)
{
    if (dernier > 0) reel_progression_bdd = (double)i / (double)dernier;
}

// ---- the blocks of a section, coded by several threads ----

// A section of many blocks is cut in runs: the first is coded straight into the file buffer while
// threads of their own take the others in turn and code them into memory, which then follows in
// order, each run as soon as it is coded. A run stops at a block that its memory cannot take
// whole (it and the rest of the run are written here, the usual way), and a run no thread has
// taken yet is written here the usual way: the file has the bytes one thread would give.
namespace {

constexpr int32_t BLOCS_PAR_PASSE_MIN = 2048;
constexpr int32_t NB_PASSES_MAX = 64;
// Threads coding at once, this one included: one a core, up to eight.
int nb_passes_max = (int)std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

enum : int { LIBRE = 0, PRISE = 1, CODEE = 2 };

struct Passe {
    int32_t debut = 0, fin = 0;  // blocks [debut, fin)
    int32_t faits = 0;           // the blocks coded into `octets`, from debut on
    // The coded bytes: `nb` of the `taille` taken (left uninitialised, as each block overwrites
    // what it takes).
    std::unique_ptr<unsigned char[]> octets;
    size_t nb = 0, taille = 0;
    std::atomic<int> etat{LIBRE};
};

// Takes run p for the caller: false when another has it.
bool prend(Passe& p)
{
    int libre = LIBRE;
    return p.etat.compare_exchange_strong(libre, PRISE);
}

// Room for at least `taille` bytes, the `garde` first kept.
bool agrandit(Passe* p, size_t taille, size_t garde)
{
    std::unique_ptr<unsigned char[]> o(new (std::nothrow) unsigned char[taille]);
    if (!o) return false;
    if (garde) std::memcpy(o.get(), p->octets.get(), garde);
    p->octets = std::move(o);
    p->taille = taille;
    return true;
}

template <typename B>
void code_passe(Passe* p, B bloc)
{
    size_t n = 0;
    if (agrandit(p, (size_t)(p->fin - p->debut) * 128 + 2 * BIN_TAILLE_TAMPON, 0)) {
        for (int32_t i = p->debut; i < p->fin; ++i) {
            if (p->taille - n < BIN_TAILLE_TAMPON && !agrandit(p, 2 * p->taille, n)) break;
            Codeur c{p->octets.get() + n, p->octets.get() + p->taille};
            if (!code_bloc(c, bloc(i))) break;
            n = (size_t)(c.o - p->octets.get());
            p->faits = i - p->debut + 1;
        }
    }
    p->nb = n;
    p->etat.store(CODEE);
    p->etat.notify_all();
}

// The runs and the threads taking them; the threads take no more once it goes, and are waited for.
struct Passes {
    std::unique_ptr<Passe[]> p;
    int nb = 0;
    std::atomic<int> suivante{1};
    std::vector<std::thread> fils;
    ~Passes()
    {
        suivante.store(nb);
        for (std::thread& t : fils) t.join();
    }
};

template <typename B>
void prend_passes(Passes* ps, B bloc)
{
    bloque_signaux_fil();
    for (int k; (k = ps->suivante.fetch_add(1)) < ps->nb;)
        if (prend(ps->p[k])) code_passe(&ps->p[k], bloc);
}

}  // namespace

int fic_passes_max(int nb)
{
    int avant = nb_passes_max;
    nb_passes_max = std::max(1, nb);
    return avant;
}

// Writes blocks bloc(0) .. bloc(nb - 1), adding their bytes to *octets; with `progres` the
// progression follows them.
template <typename B>
static int ecrit_blocs(int32_t nb, int32_t* octets, bool progres, B bloc)
{
    auto une = [&](int32_t i) {
        if (progres) progression(i, nb - 1);
        int32_t o = 0;
        int r = bin_ecrit_structure_globale(const_cast<GLOBALE*>(bloc(i)), &o);
        *octets += o;
        return r;
    };
    Passes ps;
    int nb_passes = HOTE_LE && nb_passes_max > 1 ? std::min<int32_t>(NB_PASSES_MAX, nb / BLOCS_PAR_PASSE_MIN) : 1;
    if (nb_passes > 1) {
        ps.p.reset(new (std::nothrow) Passe[(size_t)nb_passes]);
        if (!ps.p) nb_passes = 1;
    }
    int32_t fin_premiere = nb;
    if (nb_passes > 1) {
        ps.nb = nb_passes;
        for (int k = 0; k < nb_passes; ++k) {
            ps.p[k].debut = (int32_t)((int64_t)nb * k / nb_passes);
            ps.p[k].fin = (int32_t)((int64_t)nb * (k + 1) / nb_passes);
        }
        fin_premiere = ps.p[0].fin;
        const int fils = std::min(nb_passes_max, nb_passes) - 1;
        try {
            for (int k = 0; k < fils; ++k) ps.fils.emplace_back(prend_passes<B>, &ps, bloc);
        } catch (...) {
            // The runs no thread takes are left to this one.
        }
    }
    int r = 0;
    for (int32_t i = 0; i < fin_premiere && r == 0; ++i) r = une(i);
    for (int k = 1; k < ps.nb && r == 0; ++k) {
        Passe& p = ps.p[k];
        if (!prend(p)) {
            for (int e; (e = p.etat.load()) != CODEE;) p.etat.wait(e);
            if (p.faits > 0) {
                if (!bin_ecrit_octets(p.octets.get(), p.nb)) return BIN_ERR_ECR_TAG;
                *octets += (int32_t)p.nb;
                if (progres) progression(p.debut + p.faits - 1, nb - 1);
            }
            p.octets.reset();
        }
        for (int32_t i = p.debut + p.faits; i < p.fin && r == 0; ++i) r = une(i);
    }
    return r;
}

int ecrit_bdd_geo(int32_t* octets)
{
    int32_t a = pos_glo_elt_gen - 4;
    int32_t b = pos_fin_elt_gen - 4;
    if (a < b) {
        alerte_printf("compact:Depassement repere en sauvegarde  ");
        b = a;
    }
    int r = ecrit_index(a, b, a + 3, tab_pos_elt_gen, 4, 4, octets);
    type_progression_bdd = 1;
    if (r != 0) return r;
    return ecrit_blocs(b + 1, octets, true, [](int32_t i) -> const GLOBALE* {
        return &tab_glo_elt_gen[tab_pos_elt_gen[4 + i]];
    });
}

int ecrit_bdd_pro(int32_t* octets)
{
    int32_t a = pos_glo_pro_gen - 1;
    int32_t b = pos_fin_pro_gen - 1;
    if (b > a) b = a;
    int r = ecrit_index(a, b, a + 3, tab_pos_pro_gen, 1, 1, octets);
    if (r != 0) return r;
    return ecrit_blocs(b + 1, octets, false, [](int32_t i) -> const GLOBALE* {
        return &tab_glo_pro_gen[tab_pos_pro_gen[1 + i]];
    });
}

int ecrit_bdd_tra(int32_t* octets)
{
    int32_t a = pos_glo_tra_gen;
    int32_t b = pos_fin_tra_gen;
    if (b > a) b = a;
    int r = ecrit_index(a, b, a + 3, tab_pos_tra_gen, 0, 0, octets);
    type_progression_bdd = 2;
    if (r != 0) return r;
    return ecrit_blocs(b + 1, octets, true, [](int32_t i) -> const GLOBALE* {
        return &tab_glo_tra_gen[tab_pos_tra_gen[i]];
    });
}

int ecrit_bdd_eta(int32_t* octets)
{
    int32_t dernier = tab_glo_eta_gen[indpiece_bdd] ? pos_glo_eta_gen[indpiece_bdd] : 0;
    int32_t v = dernier - 1;
    int32_t o = 0;
    int r = bin_ecri_int4(&o, 1, &v);
    *octets += o;
    for (int32_t i = 1; i <= dernier && r == 0; ++i) {
        r = bin_ecrit_structure_globale(&tab_glo_eta_gen[indpiece_bdd][i], &o);
        *octets += o;
    }
    return r;
}

int ecrit_bdd_env(int32_t* octets)
{
    int32_t o = 0;
    int r = bin_ecrit_structure_globale(&sta_glo_env_gen[indpiece_bdd], &o);
    *octets += o;
    return r;
}

int ecrit_entete_fichier_bin(int32_t* octets, const char* repertoire, const char* nom, GLOBALE* entete)
{
    if (octets) *octets = 0;
    if (bin_open_fic(repertoire, nom, MODE_FIC_W) != 0) return FIC_ERR_OUVERTURE;
    int32_t o = 0;
    int r = bin_ecrit_structure_globale(entete, &o);
    if (octets) *octets = o;
    if (r != 0) bin_abandon_fic();
    return r;
}

int ecrit_bdd_bin(const char* repertoire, const char* nom, GLOBALE* entete)
{
    int32_t o = 0;
    int r = ecrit_entete_fichier_bin(&o, repertoire, nom, entete);
    if (r != 0) return r;
    r = ecrit_bdd_geo(&o);
    if (r == 0) r = ecrit_bdd_pro(&o);
    if (r == 0) r = ecrit_bdd_tra(&o);
    if (r == 0) r = ecrit_bdd_eta(&o);
    if (r == 0) r = ecrit_bdd_env(&o);
    if (r != 0) {
        bin_abandon_fic();
        return r;
    }
    // Only a close that found every byte on disk replaces the former file.
    return bin_close_fic() == 0 ? 0 : FIC_ERR_FERMETURE;
}

int nb_entites_fichier_geo(void) { return pos_glo_elt_gen - 4; }
int nb_entites_fichier_pro(void) { return pos_glo_pro_gen; }
int nb_entites_fichier_tra(void) { return pos_glo_tra_gen + 1; }
int nb_entites_fichier_eta(void) { return pos_glo_eta_gen[indpiece_bdd]; }

// ---- reading: each section is read whole and checked, then placed into the database ----

// What placing an element read needs of its record, taken while the record is read.
struct ELT_LU {
    uint32_t champs = TOUS_LES_CHAMPS;  // the fields its conversion must look at
    int32_t type = 0;
    bool valide = false;
};

// A section as read from the file: its index (or display-state count) and its blocks, as stored.
struct SECTION_LUE {
    int32_t* index = nullptr;
    int32_t nindex = 0;
    int32_t a = -1;
    int32_t b = -1;
    std::vector<GLOBALE> blocs;
    std::vector<ELT_LU> elts;    // element section: one for each block
    std::vector<int32_t> slots;  // the database slot of each block placed
    int32_t haut = 0;            // highest slot of the table once placed
    int32_t sautes = 0;          // element records consumed without being added
};

static void libere_section(SECTION_LUE& s)
{
    for (size_t i = s.blocs.size(); i-- > 0;) libere_bloc_lu(&s.blocs[i]);
    s.blocs.clear();
    freeC(s.index, (unsigned int)s.nindex * 4u);
    s.index = nullptr;
    s.nindex = 0;
}

// Room for the b + 1 blocks the index announces (the index was checked against the table's
// capacity), so that the array does not grow block after block.
static bool reserve_blocs(SECTION_LUE& s)
{
    try {
        s.blocs.reserve(s.blocs.size() + (size_t)(s.b + 1));
    } catch (...) {
        return false;
    }
    return true;
}

static int lit_bloc_section(SECTION_LUE& s, int32_t* octets, uint32_t* champs = nullptr)
{
    s.blocs.push_back(GLOBALE{0, nullptr, nullptr, nullptr});
    int32_t o = 0;
    int r = lit_bloc(&s.blocs.back(), &o, 0, champs);
    *octets += o;
    return r;
}

// The summary of an element record read whose fields to convert are `champs`: a field of plane
// numbers that all stay as they are needs nothing.
static ELT_LU resume_elt(const GLOBALE& g, uint32_t champs)
{
    ELT_LU e;
    if (champs != TOUS_LES_CHAMPS) {
        for (uint32_t b = champs; b; b &= b - 1) {
            const int f = std::countr_zero(b);
            if (f >= g.nbt || g.typ[f] != GLO_NOPLAN) continue;
            const int16_t* v = reinterpret_cast<const int16_t*>(g.chp[f]);
            if (std::all_of(v, v + g.nbe[f], [](int16_t x) { return numero_plan_garde(x); })) champs &= ~(1u << f);
        }
    }
    e.champs = champs;
    e.type = l_type_glb(&g);
    // An empty record is no element.
    e.valide = g.nbt > 0 && valid_glb(&g);
    return e;
}

// Reads an index and checks it against itself: declared a + 3 values, -1 <= b <= a, and the
// positions 2 .. b + 2 distinct values of 0 .. a.
static int lit_index(SECTION_LUE& s, int32_t* octets, bool message)
{
    int32_t o = 0;
    int r = bin_lire_int4(&o, &s.nindex, &s.index);
    *octets += o;
    if (r != 0) return r;
    if (s.nindex < 2) return FIC_ERR_INDEX;
    s.a = s.index[0];
    s.b = s.index[1];
    if (s.a < s.b && message) {
        alerte_printf("compact:Depassement repere en lecture  ");
        s.b = s.a;
    }
    if (s.a < -1 || s.b < -1 || s.b > s.a || (int64_t)s.a + 3 != s.nindex) return FIC_ERR_INDEX;
    std::vector<bool> vu((size_t)s.a + 1, false);
    for (int32_t j = 0; j <= s.b; ++j) {
        int32_t v = s.index[2 + j];
        if (v < 0 || v > s.a || vu[(size_t)v]) return FIC_ERR_INDEX;
        vu[(size_t)v] = true;
    }
    return 0;
}

// The slots the records take: each must be a free slot above the table's highest one.
template <typename Dec>
static int place_index(SECTION_LUE& s, int32_t debut, int32_t fin, int32_t h, int32_t capacite,
                       int32_t plus, const GLOBALE* table, Dec dec)
{
    s.slots.clear();
    try {
        s.slots.reserve(fin >= debut ? (size_t)(fin - debut + 1) : 0);
    } catch (...) {
        return FIC_ERR_MEM;
    }
    for (int32_t j = debut; j <= fin; ++j) {
        int32_t slot = dec(s.index[2 + j] + plus);
        if (slot <= h || slot > s.haut || slot >= capacite || table[slot].nbt != 0) return FIC_ERR_INDEX;
        s.slots.push_back(slot);
    }
    return 0;
}

static int lit_section_geo(SECTION_LUE& s, int fusion, int32_t* octets)
{
    int r = lit_index(s, octets, true);
    if (r != 0) return r;
    int32_t h = pos_glo_elt_gen;
    if ((int64_t)s.a + h + 1 >= MAXELT_gen) return FIC_ERR_CAPACITE;
    s.sautes = nb_elts_sautes_lecture();
    if (s.sautes > s.b + 1) s.sautes = s.b + 1;
    int32_t croit = s.a - nb_elts_sautes_lecture() + 1;
    s.haut = h + (croit > 0 ? croit : 0);
    r = place_index(s, s.sautes, s.b, h, MAXELT_gen, 4, tab_glo_elt_gen, [](int32_t v) { return maj_bin_dec_geo(v); });
    if (r != 0) return r;
    if (!reserve_blocs(s)) return FIC_ERR_MEM;
    try {
        s.elts.reserve(s.blocs.capacity());
    } catch (...) {
        return FIC_ERR_MEM;
    }
    bool arret = false;
    for (int32_t j = 0; j <= s.b && r == 0; ++j) {
        if (arret) {
            // Past the stop the records are only passed over, so that the next section is found.
            GLOBALE g{0, nullptr, nullptr, nullptr};
            int32_t o = 0;
            r = lit_bloc(&g, &o, 0);
            *octets += o;
            libere_bloc_lu(&g);
            continue;
        }
        uint32_t champs = TOUS_LES_CHAMPS;
        r = lit_bloc_section(s, octets, &champs);
        if (r == 0 && !verifie_spe_elt(&s.blocs.back())) r = FIC_ERR_ENREG;
        if (r != 0) break;
        s.elts.push_back(resume_elt(s.blocs.back(), champs));
        if (fusion == 2 && j >= s.sautes && s.elts.back().type == 200) arret = true;
    }
    return r;
}

// The index and records of a profile or trajectory section, for the table whose highest slot is
// h, of `capacite` slots.
template <typename Dec>
static int lit_section_table(SECTION_LUE& s, int32_t* octets, int32_t h, int32_t capacite, int32_t plus,
                             const GLOBALE* table, Dec dec)
{
    int r = lit_index(s, octets, false);
    if (r != 0) return r;
    if ((int64_t)s.a + h + 1 >= capacite) return FIC_ERR_CAPACITE;
    s.haut = h + s.a + 1;
    r = place_index(s, 0, s.b, h, capacite, plus, table, dec);
    if (r == 0 && !reserve_blocs(s)) r = FIC_ERR_MEM;
    for (int32_t j = 0; j <= s.b && r == 0; ++j) r = lit_bloc_section(s, octets);
    return r;
}

static int lit_section_pro(SECTION_LUE& s, int32_t* octets)
{
    return lit_section_table(s, octets, pos_glo_pro_gen, MAXPRO_gen, 1, tab_glo_pro_gen,
                             [](int32_t v) { return maj_bin_dec_pro(v); });
}

static int lit_section_tra(SECTION_LUE& s, int32_t* octets)
{
    return lit_section_table(s, octets, pos_glo_tra_gen, MAXTRA_gen, 0, tab_glo_tra_gen,
                             [](int32_t v) { return maj_bin_dec_tra(v); });
}

static int lit_section_eta(SECTION_LUE& s, int32_t* octets)
{
    int32_t o = 0;
    int r = bin_lire_int4(&o, &s.nindex, &s.index);
    *octets += o;
    if (r != 0) return r;
    if (s.nindex != 1 || s.index[0] < -1) return FIC_ERR_INDEX;
    s.b = s.index[0];
    for (int32_t i = 0; i <= s.b && r == 0; ++i) r = lit_bloc_section(s, octets);
    return r;
}

static int lit_section_env(SECTION_LUE& s, int32_t* octets)
{
    return lit_bloc_section(s, octets);
}

// Placing a section cannot meet the file any more; only memory can fail (display states).

// Entries added to the table up to its highest slot h (its last number being l), so that the
// records read take the slots above; they are deleted once the records are placed.
template <typename Aj>
static std::vector<int32_t> ajoute_temporaires(int32_t h, int32_t l, Aj aj)
{
    std::vector<int32_t> temporaires;
    for (int32_t i = 0; i < h - l; ++i) {
        int n = aj();
        if (n > 0) temporaires.push_back(n);
    }
    return temporaires;
}

// Moves a block read into `dest`, its fields `champs` converted; the read one is left empty.
static void pose_bloc(GLOBALE& dest, GLOBALE& g, uint32_t champs = TOUS_LES_CHAMPS)
{
    convertit_champs(&g, champs);
    dest = g;
    g = GLOBALE{0, nullptr, nullptr, nullptr};
}

// Gives a block read the next number of a table, in the given slot; the number.
static int32_t range_bloc(GLOBALE& g, int32_t slot, int32_t& pos_fin, int32_t* tab_pos, int32_t* tab_enr,
                          GLOBALE* tab_glo, uint32_t champs = TOUS_LES_CHAMPS)
{
    int32_t n = pos_fin + 1;
    pos_fin = n;
    tab_pos[n] = slot;
    tab_enr[slot] = n;
    pose_bloc(tab_glo[slot], g, champs);
    return n;
}

// Set by the placing of an element section: it added no placeholder and skipped no record, so
// that what the compaction may remove of it is what it records below.
static bool elements_propres = false;
// Also set by it: the first element it placed, those placed that are plane elements, for the
// plane table to be rebuilt without looking at every element again, those placed deleted with
// no reference (the compaction's removals), and whether one placed deleted is referenced.
static int32_t premier_place = -1;
static std::vector<int32_t> plans_places, supprimes_places;
static bool supprime_place_reste = false;
// Tests: every read ends in the whole compaction.
static bool compaction_entiere = false;

bool fic_compaction_entiere(bool oui)
{
    const bool avant = compaction_entiere;
    compaction_entiere = oui;
    return avant;
}

static void place_geo(SECTION_LUE& s, int fusion)
{
    std::vector<int32_t> temporaires = ajoute_temporaires(pos_glo_elt_gen, pos_fin_elt_gen, aj_bdd_elt);
    // Records replaced in slots 4 to 7 give back the references they held: only a database
    // without deleted elements is sure to keep none that the compaction removes.
    bool propres = temporaires.empty();
    for (int n = NB_ELT_RESERVES; propres && s.sautes > 0 && n <= pos_fin_elt_gen; ++n)
        if (glo_elt(n) && !valid_elt(n)) propres = false;
    maj_bin_bornes_geo(s.a + 4);
    size_t j = 0;
    for (; j < s.blocs.size() && (int32_t)j < s.sautes; ++j) {
        GLOBALE* g = &s.blocs[j];
        int32_t slot = 4 + (int32_t)j;
        if (j < 4 && slot <= pos_glo_elt_gen) {
            convertit_bloc(g);
            desalloue_stucture_globale(&tab_glo_elt_gen[slot]);
            tab_glo_elt_gen[slot] = *g;
            *g = GLOBALE{0, nullptr, nullptr, nullptr};
        } else {
            libere_bloc_lu(g);
        }
    }
    type_progression_bdd = 1;
    if (s.haut > pos_glo_elt_gen) pos_glo_elt_gen = s.haut;
    etend_elt(pos_glo_elt_gen);
    int dernier_plan = -1;
    int32_t total = (int32_t)s.blocs.size() - 1;
    premier_place = pos_fin_elt_gen + 1;
    plans_places.clear();
    supprimes_places.clear();
    supprime_place_reste = false;
    const bool resumes = s.elts.size() == s.blocs.size();
    for (size_t k = 0; j < s.blocs.size(); ++j, ++k) {
        progression((int32_t)j, total);
        int32_t slot = s.slots[k];
        // The conversion leaves the type and the deletion flag as read.
        const ELT_LU e = resumes ? s.elts[j] : resume_elt(s.blocs[j], TOUS_LES_CHAMPS);
        etend_elt(std::max(slot, pos_fin_elt_gen + 1));
        int32_t n = range_bloc(s.blocs[j], slot, pos_fin_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, tab_glo_elt_gen,
                               e.champs);
        // The record of element n (an empty record is no element).
        const GLOBALE* g = tab_glo_elt_gen[slot].nbt > 0 ? &tab_glo_elt_gen[slot] : nullptr;
        int type = e.type;
        bool valide = e.valide;
        if (position_plan_a_voir_elt(type, n)) {
            maj_bin_position_plan(n, &dernier_plan);
            g = glo_elt(n);
            type = l_type_glb(g);
            valide = valid_glb(g);
        }
        if (fusion == 1 && dernier_plan + 4 < n) a_stock(n);
        try {
            if (propres && !valide) {
                if (l_compt_glb(g, n) == 0) supprimes_places.push_back(n);
                else supprime_place_reste = true;
            }
            if (propres && type_de_plan(type)) plans_places.push_back(n);
        } catch (...) {
            propres = false;
        }
    }
    s.blocs.clear();
    for (int n : temporaires) sup_bdd_elt(n);
    elements_propres = propres;
}

static void place_pro(SECTION_LUE& s)
{
    std::vector<int32_t> temporaires = ajoute_temporaires(pos_glo_pro_gen, pos_fin_pro_gen, aj_bdd_pro);
    maj_bin_bornes_pro(s.a + 1);
    if (s.haut > pos_glo_pro_gen) pos_glo_pro_gen = s.haut;
    for (size_t j = 0; j < s.blocs.size(); ++j) {
        int32_t slot = s.slots[j];
        int32_t n = range_bloc(s.blocs[j], slot, pos_fin_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, tab_glo_pro_gen);
        // Only the last profile of cycle type 99 read is kept.
        if (l_tycyc_pro(0, n) == 99) {
            for (int k = 0; k < n; ++k)
                if (l_tycyc_pro(0, k) == 99) sup_bdd_pro(k);
        }
    }
    s.blocs.clear();
    maj_premier_dernier_pro();
    for (int n : temporaires) sup_bdd_pro(n);
}

static void place_tra(SECTION_LUE& s)
{
    std::vector<int32_t> temporaires = ajoute_temporaires(pos_glo_tra_gen, pos_fin_tra_gen, aj_bdd_tra);
    maj_bin_bornes_tra(s.a);
    if (s.haut > pos_glo_tra_gen) pos_glo_tra_gen = s.haut;
    type_progression_bdd = 2;
    int32_t total = (int32_t)s.blocs.size() - 1;
    for (size_t j = 0; j < s.blocs.size(); ++j) {
        progression((int32_t)j, total);
        int32_t slot = s.slots[j];
        range_bloc(s.blocs[j], slot, pos_fin_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, tab_glo_tra_gen);
    }
    s.blocs.clear();
    for (int n : temporaires) sup_bdd_tra(n);
}

static int place_eta(SECTION_LUE& s)
{
    int r = 0;
    for (size_t j = 0; j < s.blocs.size() && r == 0; ++j) {
        int i = aj_bdd_eta();
        if (i < 0) {
            r = FIC_ERR_ETATS;
            break;
        }
        pose_bloc(tab_glo_eta_gen[indpiece_bdd][i], s.blocs[j]);
    }
    libere_section(s);
    return r;
}

static int place_env(SECTION_LUE& s)
{
    if (s.blocs.empty()) return 0;
    convertit_bloc(&s.blocs[0]);
    maj_environnement(&s.blocs[0]);
    // The scratch block's references were never counted here: it is freed without counts.
    libere_section(s);
    return 0;
}

// The sections of a file, read before any of them is placed.
struct FICHIER_LU {
    SECTION_LUE geo, pro, tra, eta, env;
    bool a_pro = false;
    ~FICHIER_LU()
    {
        libere_section(env);
        libere_section(eta);
        libere_section(tra);
        libere_section(pro);
        libere_section(geo);
    }
};

// Reads the sections that `toutes` asks for at the current position, checks them, and only then
// merges them into the database.
static int lit_sections(int fusion, bool toutes, int32_t* octets)
{
    elements_propres = false;
    FICHIER_LU f;
    int r = 0;
    {
        LectureDeSection lecture;
        r = lit_section_geo(f.geo, fusion, octets);
        if (r == 0 && toutes) r = lit_section_pro(f.pro, octets);
        if (r == 0 && toutes) r = lit_section_tra(f.tra, octets);
        if (r == 0 && toutes) r = lit_section_eta(f.eta, octets);
        if (r == 0 && toutes) r = lit_section_env(f.env, octets);
    }
    if (r != 0) return r;
    change_elts();
    place_geo(f.geo, fusion);
    if (toutes) {
        place_pro(f.pro);
        place_tra(f.tra);
        r = place_eta(f.eta);
        place_env(f.env);
    }
    return r;
}

int lire_bdd_geo(int fusion, int version, int32_t* octets)
{
    (void)version;
    SECTION_LUE s;
    int r = lit_section_geo(s, fusion, octets);
    change_elts();
    if (r == 0) place_geo(s, fusion);
    libere_section(s);
    return r;
}

int lire_bdd_pro(int fusion, int version, int32_t* octets)
{
    (void)fusion;
    (void)version;
    SECTION_LUE s;
    int r = lit_section_pro(s, octets);
    if (r == 0) place_pro(s);
    libere_section(s);
    return r;
}

int lire_bdd_tra(int fusion, int version, int32_t* octets)
{
    (void)fusion;
    (void)version;
    SECTION_LUE s;
    int r = lit_section_tra(s, octets);
    if (r == 0) place_tra(s);
    libere_section(s);
    return r;
}

int lire_bdd_eta(int fusion, int version, int32_t* octets)
{
    (void)fusion;
    (void)version;
    SECTION_LUE s;
    int r = lit_section_eta(s, octets);
    if (r == 0) r = place_eta(s);
    libere_section(s);
    return r;
}

int lire_bdd_env(int fusion, int version, int32_t* octets)
{
    (void)fusion;
    (void)version;
    SECTION_LUE s;
    int r = lit_section_env(s, octets);
    if (r == 0) place_env(s);
    libere_section(s);
    return r;
}

// ---- the database as it was before a read ----

// A deep copy that counts no reference: the copy stands for the same records, not new ones.
static bool copie_brute(const GLOBALE* source, GLOBALE* dest)
{
    *dest = GLOBALE{0, nullptr, nullptr, nullptr};
    if (source->nbt <= 0) return true;
    if (!alloue_stucture_globale(source->nbt, dest)) return false;
    for (int i = 0; i < source->nbt; ++i) {
        int32_t n = source->nbe[i];
        int type = source->typ[i];
        dest->typ[i] = (int16_t)type;
        if (n <= 0 || !source->chp[i]) continue;
        char* v = nullptr;
        if (!alloue_champs_globale(n, type, &v)) return false;
        dest->chp[i] = v;
        dest->nbe[i] = n;
        if (type == GLO_GLOBALE) {
            const GLOBALE* s = reinterpret_cast<const GLOBALE*>(source->chp[i]);
            GLOBALE* d = reinterpret_cast<GLOBALE*>(v);
            for (int32_t k = 0; k < n; ++k) {
                libere_bloc_lu(&d[k]);
                if (!copie_brute(&s[k], &d[k])) return false;
            }
        } else {
            std::memcpy(v, source->chp[i], (size_t)n * (size_t)taille_type(type));
        }
    }
    return true;
}

// One table of records by slot: the records, both maps and both bounds.
struct TABLE_SAUVEE {
    GLOBALE* glo = nullptr;
    std::vector<int32_t> pos, enr;
    int32_t haut = -1, fin = -1, cap = 0;
};

struct BDD_SAUVEE {
    TABLE_SAUVEE elt, pro, tra;
    GLOBALE* eta = nullptr;  // an array of nb_eta blocks from mallocC, as the database keeps it
    int32_t nb_eta = 0;
    GLOBALE env{0, nullptr, nullptr, nullptr};
    int32_t borne_elt = 0;  // how far the element maps were filled
};

static void libere_table_sauvee(TABLE_SAUVEE& t)
{
    if (t.glo) {
        for (int32_t s = 0; s < t.cap; ++s) libere_bloc_lu(&t.glo[s]);
        freeC(t.glo, (unsigned int)((size_t)t.cap * sizeof(GLOBALE)));
    }
    t.glo = nullptr;
}

static bool sauve_table(TABLE_SAUVEE& t, const GLOBALE* glo, const int32_t* pos, const int32_t* enr,
                        int32_t haut, int32_t fin, int32_t cap)
{
    t.haut = haut;
    t.fin = fin;
    if (!glo || cap <= 0) return true;
    try {
        t.pos.assign(pos, pos + cap);
        t.enr.assign(enr, enr + cap);
    } catch (...) {
        return false;
    }
    t.glo = (GLOBALE*)mallocC((unsigned int)((size_t)cap * sizeof(GLOBALE)));
    if (!t.glo) return false;
    t.cap = cap;
    for (int32_t s = 0; s < cap; ++s) t.glo[s] = GLOBALE{0, nullptr, nullptr, nullptr};
    for (int32_t s = 0; s < cap; ++s)
        if (glo[s].nbt > 0 && !copie_brute(&glo[s], &t.glo[s])) return false;
    return true;
}

static void restaure_table(TABLE_SAUVEE& t, GLOBALE* glo, int32_t* pos, int32_t* enr, int32_t& haut,
                           int32_t& fin)
{
    haut = t.haut;
    fin = t.fin;
    if (!glo || !t.glo) return;
    for (int32_t s = 0; s < t.cap; ++s) {
        libere_bloc_lu(&glo[s]);
        glo[s] = t.glo[s];
        t.glo[s] = GLOBALE{0, nullptr, nullptr, nullptr};
    }
    std::memcpy(pos, t.pos.data(), (size_t)t.cap * 4);
    std::memcpy(enr, t.enr.data(), (size_t)t.cap * 4);
}

void oublie_bdd_lecture(BDD_SAUVEE* c)
{
    if (!c) return;
    libere_table_sauvee(c->elt);
    libere_table_sauvee(c->pro);
    libere_table_sauvee(c->tra);
    if (c->eta) {
        for (int32_t i = 0; i < c->nb_eta; ++i) libere_bloc_lu(&c->eta[i]);
        freeC(c->eta, (unsigned int)((size_t)c->nb_eta * sizeof(GLOBALE)));
    }
    libere_bloc_lu(&c->env);
    delete c;
}

int sauve_bdd_lecture(BDD_SAUVEE** copie)
{
    *copie = nullptr;
    BDD_SAUVEE* c = new (std::nothrow) BDD_SAUVEE;
    if (!c) return FIC_ERR_MEM;
    bool ok = sauve_table(c->elt, tab_glo_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, pos_glo_elt_gen,
                          pos_fin_elt_gen, MAXELT_gen) &&
              sauve_table(c->pro, tab_glo_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, pos_glo_pro_gen,
                          pos_fin_pro_gen, MAXPRO_gen) &&
              sauve_table(c->tra, tab_glo_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, pos_glo_tra_gen,
                          pos_fin_tra_gen, MAXTRA_gen);
    const GLOBALE* eta = tab_glo_eta_gen[indpiece_bdd];
    if (ok && eta) {
        int32_t n = pos_glo_eta_gen[indpiece_bdd] + 1;
        c->eta = n > 0 ? (GLOBALE*)mallocC((unsigned int)((size_t)n * sizeof(GLOBALE))) : nullptr;
        ok = n <= 0 || c->eta;
        if (c->eta) {
            c->nb_eta = n;
            for (int32_t i = 0; i < n; ++i) c->eta[i] = GLOBALE{0, nullptr, nullptr, nullptr};
            for (int32_t i = 0; i < n && ok; ++i) ok = copie_brute(&eta[i], &c->eta[i]);
        }
    }
    if (ok) ok = copie_brute(&sta_glo_env_gen[indpiece_bdd], &c->env);
    c->borne_elt = borne_elt_gen_bdd[indpiece_bdd];
    if (!ok) {
        oublie_bdd_lecture(c);
        return FIC_ERR_MEM;
    }
    *copie = c;
    return 0;
}

void restaure_bdd_lecture(BDD_SAUVEE* c)
{
    change_elts();
    if (!c) return;
    restaure_table(c->elt, tab_glo_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, pos_glo_elt_gen, pos_fin_elt_gen);
    if (c->elt.glo) reprend_borne_elt(c->borne_elt);
    restaure_table(c->pro, tab_glo_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, pos_glo_pro_gen, pos_fin_pro_gen);
    restaure_table(c->tra, tab_glo_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, pos_glo_tra_gen, pos_fin_tra_gen);
    GLOBALE*& eta = tab_glo_eta_gen[indpiece_bdd];
    if (eta) {
        int32_t n = pos_glo_eta_gen[indpiece_bdd] + 1;
        for (int32_t i = 0; i < n; ++i) libere_bloc_lu(&eta[i]);
        freeC(eta, (unsigned int)((size_t)(n > 0 ? n : 0) * sizeof(GLOBALE)));
        eta = c->eta;
        pos_glo_eta_gen[indpiece_bdd] = c->nb_eta - 1;
        c->eta = nullptr;
        c->nb_eta = 0;
    }
    libere_bloc_lu(&sta_glo_env_gen[indpiece_bdd]);
    sta_glo_env_gen[indpiece_bdd] = c->env;
    c->env = GLOBALE{0, nullptr, nullptr, nullptr};
    // The plane table is built from the plane elements.
    maj_pla();
    oublie_bdd_lecture(c);
}

int compaction_sans_effet(void)
{
    return !utilite_compact_elt() && pos_glo_elt_gen == pos_fin_elt_gen && !utilite_compact_pro() &&
           pos_glo_pro_gen == pos_fin_pro_gen && !utilite_compact_tra() && pos_glo_tra_gen == pos_fin_tra_gen;
}

// ---- header ----

// The version of a current header block, or FIC_ERR_ENTETE.
static int version_entete(const GLOBALE* e)
{
    if (e->nbt < 1 || e->typ[0] != GLO_GLOBALE || e->nbe[0] < 1 || !e->chp[0]) return FIC_ERR_ENTETE;
    const GLOBALE* v = reinterpret_cast<const GLOBALE*>(e->chp[0]);
    if (v->nbt < 3 || v->nbe[0] < 1 || !v->chp[0] || (v->typ[0] != GLO_INT2 && v->typ[0] != GLO_NOPLAN))
        return FIC_ERR_ENTETE;
    return reinterpret_cast<const int16_t*>(v->chp[0])[0];
}

// Opens the file and reads its header block and version; the database is not touched.
static int lit_entete_seul(int32_t* octets, const char* repertoire, const char* nom, int* version,
                           GLOBALE* entete)
{
    int32_t o = 0;
    if (octets) *octets = 0;
    *version = 0;
    if (bin_open_fic(repertoire, nom, MODE_FIC_R) != 0) return FIC_ERR_OUVERTURE;
    // The header belongs to the caller: it is taken as stored, nothing converted.
    int r = lit_bloc(entete, &o, 0);
    if (octets) *octets = o;
    int v = r == 0 ? version_entete(entete) : r;
    if (r == 0 && v == FIC_ERR_ENTETE) r = FIC_ERR_ENTETE;
    if (r != 0) {
        bin_close_fic();
        return r;
    }
    *version = v;
    return 0;
}

int lit_entete_fichier_bin(int32_t* octets, const char* repertoire, const char* nom, int* version,
                           GLOBALE* entete)
{
    int r = lit_entete_seul(octets, repertoire, nom, version, entete);
    if (r == 0) init_bin_statiques(*version);
    return r;
}

// Before the renumbering compacts the tables: a copy of the database when the compaction or the
// reader would change it before the file is known to be sound (null when none is needed).
static int prepare_lecture(BDD_SAUVEE** copie)
{
    *copie = nullptr;
    if (compaction_sans_effet()) return 0;
    return sauve_bdd_lecture(copie);
}

// The end of a read: compacts after a success, puts the database back after a failure.
static int termine_lecture(int r, BDD_SAUVEE* copie)
{
    if (r == 0) {
        const bool connus = !copie && elements_propres && !compaction_entiere &&
                            pos_glo_elt_gen == pos_fin_elt_gen && pos_fin_elt_gen >= NB_ELT_RESERVES;
        if (connus && supprimes_places.empty()) {
            // A database with nothing to compact that took only elements that stay, slot after
            // slot: the compaction would find nothing to remove or move and only rebuild the
            // plane table.
            type_progression_bdd = 1;
            maj_pla_depuis(premier_place, plans_places.data(), (int32_t)plans_places.size());
            marque_tab_pla_a_jour();
        } else if (connus) {
            // Only the elements placed deleted go: the others need not be looked at again.
            compact_elt_lu(premier_place, supprimes_places, plans_places, supprime_place_reste);
        } else {
            compact_elt();
        }
        elements_propres = false;
        plans_places.clear();
        supprimes_places.clear();
        compact_pro();
        compact_tra();
        oublie_bdd_lecture(copie);
    } else {
        restaure_bdd_lecture(copie);
    }
    return r;
}

// ---- files older than format 4.0 ----

#define ANC_MAX_ENT 1000
#define ANC_MAX_REE 1000
#define ANC_MAX_STR 100

// Opens an older file and reads its header record; the database is not touched.
static int lit_entete_ancien_seul(int32_t* longueur, const char* repertoire, const char* nom, int* version,
                                  int32_t** ent, int32_t* ni, double** ree, int32_t* nr, char** str,
                                  int32_t* ns)
{
    *ent = nullptr;
    *ree = nullptr;
    *str = nullptr;
    *ni = *nr = *ns = 0;
    *version = 0;
    if (longueur) *longueur = 0;
    if (bin_open_fic(repertoire, nom, MODE_FIC_R) != 0) return FIC_ERR_OUVERTURE;
    std::vector<int32_t> te(ANC_MAX_ENT);
    std::vector<double> tr(ANC_MAX_REE);
    std::vector<char> ts((size_t)ANC_MAX_STR * 80);
    int32_t type = -1, ci = ANC_MAX_ENT, cr = ANC_MAX_REE, cs = ANC_MAX_STR;
    int r = bin_lire_f80(longueur, &type, te.data(), &ci, tr.data(), &cr, ts.data(), &cs);
    int32_t* e = nullptr;
    double* x = nullptr;
    char* s = nullptr;
    if (r == 0) {
        e = ci ? (int32_t*)mallocC(4u * (unsigned)ci) : nullptr;
        x = cr ? (double*)mallocC(8u * (unsigned)cr) : nullptr;
        s = cs ? (char*)mallocC(80u * (unsigned)cs) : nullptr;
        if ((ci && !e) || (cr && !x) || (cs && !s)) r = FIC_ERR_MEM_ANCIEN;
    }
    if (r != 0) {
        freeC(e, 4u * (unsigned)ci);
        freeC(x, 8u * (unsigned)cr);
        freeC(s, 80u * (unsigned)cs);
        bin_close_fic();
        return r;
    }
    if (ci) std::memcpy(e, te.data(), 4u * (unsigned)ci);
    if (cr) std::memcpy(x, tr.data(), 8u * (unsigned)cr);
    if (cs) std::memcpy(s, ts.data(), 80u * (unsigned)cs);
    *ent = e;
    *ree = x;
    *str = s;
    *ni = ci;
    *nr = cr;
    *ns = cs;
    *version = ci > 0 ? e[0] : 0;
    return 0;
}

int lit_entete_fichier_binaire_inf4_0(int32_t* longueur, const char* repertoire, const char* nom,
                                      int* version, int32_t** ent, int32_t* ni, double** ree,
                                      int32_t* nr, char** str, int32_t* ns)
{
    int r = lit_entete_ancien_seul(longueur, repertoire, nom, version, ent, ni, ree, nr, str, ns);
    if (r == 0) init_bin_statiques(*version);
    return r;
}

int maj_plans_entete_inf4_0(int version, int32_t* ent, int32_t ni)
{
    if (version < 3001 || ni < 28 || !ent || ent[10] < 1) return 0;
    int64_t nb = ent[10], taille = ent[11], debut = ent[14];
    // Entries that would reach past the header's integers are left alone.
    if (taille < 9 || debut < 0 || debut + nb * taille > ni) return 0;
    for (int64_t i = 0; i < nb; ++i) {
        int32_t* p = &ent[debut + i * taille + 8];
        if (version < 4000) *p += 1;
        *p = maj_bin_numero_plan(*p);
    }
    return 0;
}

int lire_bdd_bin_inf_4_0(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                         int32_t** ent, int32_t* ni, double** ree, int32_t* nr, char** str, int32_t* ns)
{
    int32_t offset = 0;
    int r = lit_entete_ancien_seul(&offset, repertoire, nom, version, ent, ni, ree, nr, str, ns);
    if (r != 0) return r;
    if (mode == 2) {
        init_bin_statiques(*version);
        bin_close_fic();
        return 0;
    }
    // The older readers take back what they placed themselves, unless a copy was needed because
    // the compaction changes the tables: then the copy alone puts the database back.
    BDD_SAUVEE* copie = nullptr;
    r = prepare_lecture(&copie);
    if (r != 0) {
        bin_close_fic();
        return r;
    }
    init_bin_statiques(*version);
    if (*version < 4000) {
        garde_externe_olf(copie != nullptr);
        r = lirebddgeo_old(fusion, *version, &offset);
        if (r == 0 && mode != 1) r = lirebddusi_old(fusion, *version, &offset);
        if (r == 0 && mode != 1) r = lirebddtra_old(fusion, *version, &offset);
        garde_externe_olf(false);
        if (r == 0) oublie_bdd_lecture(copie);
        else restaure_bdd_lecture(copie);
    } else {
        int32_t o = 0;
        r = termine_lecture(lit_sections(fusion, mode != 1, &o), copie);
    }
    if (r == 0) maj_plans_entete_inf4_0(*version, *ent, *ni);
    if (fic_bin) bin_close_fic();
    return r;
}

// ---- the whole file ----

static int lit_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                      GLOBALE* entete);

// A read that fails gives back the increments it made the allocator take.
int lire_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                 GLOBALE* entete)
{
    ETAT_ALLOC avant{};
    lit_etat_allocC(&avant);
    int r = lit_bdd_bin(mode, repertoire, nom, fusion, version, entete);
    if (r != 0) rend_increments_allocC(avant.nb_incr);
    return r;
}

static int lit_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                      GLOBALE* entete)
{
    int32_t o = 0;
    *version = 0;
    int r = lit_entete_seul(&o, repertoire, nom, version, entete);
    if (r < 0) {
        // Not a current header: the file is read as an older one, its header record going into
        // three fields of the header block.
        libere_bloc_lu(entete);
        int32_t *e = nullptr, ni = 0, nr = 0, ns = 0;
        double* x = nullptr;
        char* s = nullptr;
        r = lire_bdd_bin_inf_4_0(mode, repertoire, nom, fusion, version, &e, &ni, &x, &nr, &s, &ns);
        if (r == 0 && alloue_stucture_globale(3, entete)) {
            entete->typ[0] = GLO_COUL;
            entete->typ[1] = GLO_REEL8;
            entete->typ[2] = GLO_TXT80;
            entete->chp[0] = (char*)e;
            entete->nbe[0] = ni;
            entete->chp[1] = (char*)x;
            entete->nbe[1] = nr;
            entete->chp[2] = s;
            entete->nbe[2] = ns;
            return 0;
        }
        freeC(e, 4u * (unsigned)ni);
        freeC(x, 8u * (unsigned)nr);
        freeC(s, 80u * (unsigned)ns);
        return r != 0 ? r : FIC_ERR_MEM_ANCIEN;
    }
    if (mode == 2) {
        init_bin_statiques(*version);
        bin_close_fic();
        return 0;
    }
    if (mode == 3) fusion = 2;
    // The sections are read whole and checked before any is placed; the copy covers what the
    // renumbering's compaction changes before that.
    BDD_SAUVEE* copie = nullptr;
    r = prepare_lecture(&copie);
    if (r == 0) {
        init_bin_statiques(*version);
        r = termine_lecture(lit_sections(fusion, mode != 1 && mode != 3, &o), copie);
    }
    bin_close_fic();
    return r;
}
