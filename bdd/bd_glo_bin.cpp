// Field blocks on the current binary file: each coded in one pass when it can be, else array by
// array; read back whole or field by field, then converted for the current database.
#include "bd_glo_bin.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "bd_bin.h"
#include "bd_loc.h"
#include "bd_par.h"
#include "bd_ren.h"

static int32_t taille_type(int type)
{
    return determine_taille_globale(type);
}

// Frees a block read from a file that was never part of a database: its references were never
// counted, so no count is given back (desalloue_stucture_globale would decrement them).
void libere_bloc_lu(GLOBALE* glo)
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

}  // namespace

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

namespace {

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

// A new room for the section, the former one's rest given back; false when none can be had.
bool nouvelle_reserve()
{
    Reserve& res = reserve_lecture;
    rend_reserve();
    if (!sans_increment_allocC(TAILLE_RESERVE)) return false;
    res.a = static_cast<char*>(mallocC(TAILLE_RESERVE));
    if (!res.a) return false;
    res.fin = res.a + TAILLE_RESERVE;
    return true;
}

}  // namespace

void debut_lecture_section() { ++reserve_lecture.lecteurs; }

void fin_lecture_section()
{
    if (--reserve_lecture.lecteurs == 0) rend_reserve();
}

// A block decoded into the room of the section being read: 0 with the block and its byte count,
// or 1 (nothing consumed, the block empty) when the room cannot be had or the block does not
// decode there.
static int lit_bloc_reserve(GLOBALE* glo, int32_t* octets, int profondeur, const unsigned char* p, size_t dispo,
                            uint32_t plus_grand, uint32_t* champs)
{
    Reserve& res = reserve_lecture;
    if (res.lecteurs <= 0 || plus_grand < TAILLE_RESERVE) return 1;
    for (int essai = 0; essai < 2; ++essai) {
        if ((!res.a || res.fin == res.a) && !nouvelle_reserve()) return 1;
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

// Blocks read side by side: the bytes of a run of them, read ahead into a large buffer, are measured
// one after the other and each block given its room as lit_bloc_reserve would carve it; the run is
// then decoded on several threads. The smallest section read so, and the bytes of a run.
namespace {

int32_t seuil_paralleles = 4096;
size_t fenetre_paralleles = (size_t)4 << 20;

struct Morceau {
    size_t debut, fin;  // its bytes in the buffer
    char* a;            // its room
    uint64_t taille;
};

// The blocks measured one after the other from byte `de` of p[0, dispo) while they start before
// `avant`, at most `max` of them; `fin` gets the issue of the block that stopped the chain (LU_OK
// when it reached `avant` or `max`).
struct Chaine {
    std::vector<Morceau> m;
    size_t de = 0;
    bool trouvee = false;  // a start was found (threads other than the first look for one)
    Issue fin = LU_OK;
};

// A run of blocks decoded on several threads, each share one chain: block i of chain k is block
// base[k] + i of the run.
struct Run {
    const unsigned char* p;
    GLOBALE* glo;
    uint32_t* champs;
    const Chaine* ch;
    const int32_t* base;
    int32_t nb;
    int32_t rang;  // the rank of the run's first block among the blocks asked for
    void (*apres)(void*, int32_t);
    void* c;
    std::atomic<int32_t> rate;  // the first block that did not decode as measured, nb if none
    BIN_SUITE* suite;           // the bytes after the run, read as share 1 when set
    // The rooms' pages [lo, hi) are made present as share 0, in order: those below `present` are.
    uintptr_t lo, hi;
    std::atomic<uintptr_t> present;
};

// Share 0 of a run: the first writes of many threads into fresh pages at once can hold some of
// them for milliseconds, so one thread makes the rooms' pages present ahead of the others.
void rend_presentes(Run& r)
{
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t PAS = (uintptr_t)2 << 20;
    for (uintptr_t a = r.lo; a < r.hi;) {
        const uintptr_t z = std::min(r.hi, (a & ~(PAS - 1)) + PAS);
        // Rooms lie in the allocator's increments: a gap between two is not mapped, and the
        // pages there are left to the decoding.
        ::madvise(reinterpret_cast<void*>(a), z - a, MADV_POPULATE_WRITE);
        a = z;
        r.present.store(a, std::memory_order_release);
    }
#endif
    r.present.store(UINTPTR_MAX, std::memory_order_release);
}

void attend_presentes(const Run& r, uintptr_t fin)
{
    for (int k = 0; r.present.load(std::memory_order_acquire) < fin; ++k) {
        if (k < 64) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        } else {
            std::this_thread::yield();
        }
    }
}

void decode_part(void* v, int k)
{
    Run& r = *static_cast<Run*>(v);
    if (k == 0) {
        rend_presentes(r);
        return;
    }
    --k;
    if (r.suite && k-- == 0) {
        bin_suite_lit(r.suite);
        return;
    }
    const std::vector<Morceau>& ch = r.ch[k].m;
    for (size_t j = 0; j < ch.size(); ++j) {
        const Morceau& m = ch[j];
        const int32_t i = r.base[k] + (int32_t)j;
        if (m.taille) attend_presentes(r, reinterpret_cast<uintptr_t>(m.a) + (uintptr_t)m.taille);
        Decodeur d{r.p + m.debut, r.p + m.fin};
        Arene b;
        b.a = m.a;
        b.fin = m.a + m.taille;
        b.champs = &r.champs[i];
        if (decode_bloc<true>(d, &r.glo[i], 0, b) != LU_OK || d.p != r.p + m.fin || b.a != b.fin) {
            r.glo[i] = GLOBALE{0, nullptr, nullptr, nullptr};
            int32_t v = r.rate.load();
            while (i < v && !r.rate.compare_exchange_weak(v, i)) {
            }
            return;
        }
        r.apres(r.c, r.rang + i);
    }
}

void mesure_chaine(const unsigned char* p, size_t dispo, size_t avant, int32_t max, Chaine& ch)
{
    ch.m.clear();
    ch.fin = LU_OK;
    try {
        ch.m.reserve(std::min<size_t>((avant - std::min(avant, ch.de)) / 64 + 16, (size_t)max));
    } catch (...) {
    }
    for (size_t o = ch.de; o < avant && (int32_t)ch.m.size() < max;) {
        Decodeur d{p + o, p + dispo};
        Arene t;
        const Issue r = decode_bloc<false>(d, nullptr, 0, t);
        if (r != LU_OK) {
            ch.fin = r;
            return;
        }
        try {
            ch.m.push_back(Morceau{o, (size_t)(d.p - p), nullptr, t.taille});
        } catch (...) {
            ch.fin = LU_PLEIN;
            return;
        }
        o = (size_t)(d.p - p);
    }
}

// The first byte from `de` on, before `avant`, from which several blocks measure one after the
// other: where a chain from the bytes before would start, unless the bytes mislead (which the
// chain before shows, ending elsewhere).
bool cherche_debut(const unsigned char* p, size_t dispo, size_t de, size_t avant, size_t& debut)
{
    constexpr int SUITE = 6;
    for (size_t o = de; o < avant; ++o) {
        Decodeur d{p + o, p + dispo};
        int k = 0;
        for (; k < SUITE; ++k) {
            Arene t;
            if (decode_bloc<false>(d, nullptr, 0, t) != LU_OK) break;
        }
        if (k == SUITE) {
            debut = o;
            return true;
        }
    }
    return false;
}

struct Mesure {
    const unsigned char* p;
    size_t dispo;
    int32_t max;
    int parts;
    Chaine* ch;
};

void mesure_part(void* v, int k)
{
    Mesure& m = *static_cast<Mesure*>(v);
    Chaine& ch = m.ch[k];
    const size_t de = (size_t)debut_part_bdd((int64_t)m.dispo, k, m.parts);
    const size_t avant = (size_t)debut_part_bdd((int64_t)m.dispo, k + 1, m.parts);
    ch.m.clear();
    ch.trouvee = k == 0 || cherche_debut(m.p, m.dispo, de, avant, ch.de);
    if (k == 0) ch.de = 0;
    if (ch.trouvee) mesure_chaine(m.p, m.dispo, avant, m.max, ch);
}

// The blocks of p[0, dispo) measured one after the other, at most max of them, into the chains
// ch[0 .. *nch): the bytes cut in shares, each share measured on a thread of its own from where
// blocks seem to start in it, then the shares joined, any whose start the share before does not
// end at measured again here. Gives the issue of the block after the last one (LU_OK when max
// were measured).
Issue mesure_blocs(const unsigned char* p, size_t dispo, int32_t max, std::vector<Chaine>& ch, int* nch)
{
    *nch = 0;
    // About 64 KB a share at least.
    const int parts = std::max(1, nb_parts_bdd((int64_t)(dispo / 4)));
    try {
        if (ch.size() < (size_t)parts) ch.resize((size_t)parts);
    } catch (...) {
        return LU_PLEIN;
    }
    Mesure me{p, dispo, max, parts, ch.data()};
    fait_parts_fils_bdd(parts, mesure_part, &me);
    size_t o = 0, pris = 0;
    for (int k = 0; k < parts; ++k) {
        Chaine& c = ch[(size_t)k];
        if (!c.trouvee || c.de != o) {
            c.de = o;
            mesure_chaine(p, dispo, (size_t)debut_part_bdd((int64_t)dispo, k + 1, parts), max, c);
        }
        *nch = k + 1;
        if (c.m.size() >= (size_t)max - pris) {
            c.m.resize((size_t)max - pris);
            return LU_OK;
        }
        pris += c.m.size();
        if (c.fin != LU_OK) return c.fin;
        if (!c.m.empty()) o = c.m.back().fin;
    }
    return LU_COURT;
}

// The room of a block of `taille` bytes (at most a room's), carved from the section's room as
// lit_bloc_reserve carves it; null when a new room cannot be had.
char* room_de(uint64_t taille)
{
    Reserve& res = reserve_lecture;
    if ((!res.a || res.fin == res.a) && !nouvelle_reserve()) return nullptr;
    if ((uint64_t)(res.fin - res.a) < taille && !nouvelle_reserve()) return nullptr;
    char* a = res.a;
    res.a += taille;
    return a;
}

}  // namespace

int32_t seuil_lecture_paralleles_bdd() { return seuil_paralleles; }

void regle_lecture_paralleles_bdd(int32_t* seuil, size_t* fenetre)
{
    std::swap(seuil_paralleles, *seuil);
    std::swap(fenetre_paralleles, *fenetre);
}

int32_t lit_blocs_paralleles(int32_t n, GLOBALE* glo, uint32_t* champs, int32_t* octets, bool* suite,
                             void (*apres)(void*, int32_t), void* c)
{
    *suite = false;
    if constexpr (!HOTE_LE) return 0;
    int32_t faits = 0;
    std::vector<Chaine> ch;
    std::vector<int32_t> base;
    while (faits < n) {
        if (reserve_lecture.lecteurs <= 0 || decoupable_allocC() < TAILLE_RESERVE) break;
        size_t dispo = 0;
        const unsigned char* p = bin_lecture_large(fenetre_paralleles, &dispo);
        if (!p) break;
        // The blocks wholly in the buffer, up to the first that is not or looks unusual, each
        // given its room.
        int nch = 0;
        Issue r = mesure_blocs(p, dispo, n - faits, ch, &nch);
        try {
            base.assign((size_t)nch + 1, 0);
        } catch (...) {
            break;
        }
        // The end of the run's bytes, and the pages its rooms lie in.
        size_t fin_run = 0;
        uintptr_t lo = UINTPTR_MAX, hi = 0;
        uint64_t pris = 0;
        for (int k = 0; k < nch; ++k) {
            std::vector<Morceau>& m = ch[(size_t)k].m;
            for (size_t i = 0; i < m.size(); ++i) {
                if (m[i].taille > TAILLE_RESERVE || !(m[i].a = room_de(m[i].taille))) {
                    r = m[i].taille > TAILLE_RESERVE ? LU_OK : LU_PLEIN;
                    m.resize(i);
                    nch = k + 1;
                    break;
                }
                fin_run = m[i].fin;
                if (m[i].taille) {
                    lo = std::min(lo, reinterpret_cast<uintptr_t>(m[i].a));
                    hi = std::max(hi, reinterpret_cast<uintptr_t>(m[i].a) + (uintptr_t)m[i].taille);
                    pris += m[i].taille;
                }
            }
            base[(size_t)k + 1] = base[(size_t)k] + (int32_t)m.size();
        }
        const int32_t nb = base[(size_t)nch];
        // While the run is decoded, the bytes after it are read when the reading goes on past it.
        BIN_SUITE apres_run;
        const bool lire = r == LU_COURT && dispo >= fenetre_paralleles && nb > 0 && faits + nb < n &&
                          bin_suite_prepare(fin_run, fenetre_paralleles, &apres_run) == 0;
        Run run{p, glo + faits, champs + faits, ch.data(), base.data(), nb, faits, apres, c, {nb}, lire ? &apres_run : nullptr,
                lo & ~((uintptr_t)::sysconf(_SC_PAGESIZE) - 1), hi, {0}};
        // The rooms' pages are made present ahead, unless they lie far apart.
        if (run.hi <= run.lo || run.hi - run.lo > 2 * pris + ((uint64_t)4 << 20)) run.lo = run.hi = 0;
        fait_parts_fils_bdd(1 + (lire ? 1 : 0) + nch, decode_part, &run);
        const int32_t bons = run.rate.load();
        // From a block that did not decode as measured on, the blocks are given back and read as
        // before.
        size_t lus = 0;
        for (int k = 0; k < nch; ++k) {
            std::vector<Morceau>& m = ch[(size_t)k].m;
            for (size_t j = 0; j < m.size(); ++j) {
                const int32_t i = base[(size_t)k] + (int32_t)j;
                if (i < bons) {
                    lus = m[j].fin;
                    continue;
                }
                if (run.glo[i].nbt > 0) libere_bloc_lu(&run.glo[i]);
                else if (m[j].taille) freeC(m[j].a, (unsigned int)m[j].taille);
                run.glo[i] = GLOBALE{0, nullptr, nullptr, nullptr};
            }
        }
        if (lire && bons == nb) bin_suite_installe(&apres_run);
        else bin_avance_lecture(lus);
        *octets += (int32_t)lus;
        faits += bons;
        if (bons < nb || faits >= n) break;
        if (r == LU_COURT && dispo >= fenetre_paralleles) {
            // The next block runs past the buffer: on from it, or alone when the buffer cannot hold it.
            if (nb > 0) continue;
            *suite = true;
        }
        // A block larger than a room is read alone too; anything else is read as before.
        if (r == LU_OK) *suite = true;
        break;
    }
    return faits;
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
int lit_bloc(GLOBALE* glo, int32_t* octets, int profondeur, uint32_t* champs)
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
void convertit_bloc(GLOBALE* glo)
{
    for (int f = 0; f < glo->nbt; ++f) convertit_champ_de(glo, f);
}

// Converts the given fields of a block read, in order (the others need nothing).
void convertit_champs(GLOBALE* glo, uint32_t champs)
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
