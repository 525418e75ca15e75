// The binary piece file: its header, its sections written by several threads, and its reading
// whole before any of it is placed, with the database as it was kept for a failure.
#include "bd_fic.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bd_cou.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_olf.h"
#include "bd_par.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_ren.h"
#include "bd_tra.h"
#include "bd_unx.h"

// The current slot's tables are there: a database whose opening failed or that was closed has
// none, and nothing is written from it or read into it.
static bool bdd_ouverte()
{
    return tab_glo_elt_gen && tab_pos_elt_gen && tab_glo_pro_gen && tab_pos_pro_gen && tab_glo_tra_gen &&
           tab_pos_tra_gen;
}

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
// the library's threads take the others in turn and code them into memory, which then follows in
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

// The runs and the next one for a thread to take.
struct Passes {
    std::unique_ptr<Passe[]> p;
    int nb = 0;
    std::atomic<int> suivante{1};
};

template <typename B>
void prend_passes(Passes* ps, B bloc)
{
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
    int fils = 0;
    if (nb_passes > 1) {
        ps.nb = nb_passes;
        for (int k = 0; k < nb_passes; ++k) {
            ps.p[k].debut = (int32_t)((int64_t)nb * k / nb_passes);
            ps.p[k].fin = (int32_t)((int64_t)nb * (k + 1) / nb_passes);
        }
        fin_premiere = ps.p[0].fin;
        fils = std::min(nb_passes_max, nb_passes) - 1;
    }
    auto ici = [&]() -> int {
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
    };
    if (fils == 0) return ici();
    // Share 0 writes here; the others code the runs they take, until it has taken the rest.
    int r = 0;
    fait_parts_bdd(fils + 1, [&](int k) {
        if (k > 0) {
            prend_passes<B>(&ps, bloc);
            return;
        }
        r = ici();
        ps.suivante.store(ps.nb);
    });
    return r;
}

int ecrit_bdd_geo(int32_t* octets)
{
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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
    if (!bdd_ouverte()) return FIC_ERR_SANS_BDD;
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

// The element records of the last read that were left out, their rank in the section and type.
static std::vector<std::pair<int32_t, int32_t>> ecartes_lecture;

// A record whose curve or surface the checks refuse is left out alone: it becomes a deleted
// element without its curve, surface or members, which the compaction takes away as any other,
// and the rest of the piece is read.
static void ecarte_enregistrement(GLOBALE& g, int32_t rang)
{
    try {
        ecartes_lecture.emplace_back(rang, l_type_glb(&g));
    } catch (...) {
    }
    if (g.nbt <= ELT_SPE || g.typ[ELT_FLAGS] != GLO_OCTET || g.nbe[ELT_FLAGS] < 1 || !g.chp[ELT_FLAGS]) {
        libere_bloc_lu(&g);
        return;
    }
    g.chp[ELT_FLAGS][FLAG_SUP] = 1;
    for (int f : {ELT_SPE, ELT_GEO}) {
        if (g.typ[f] != GLO_GLOBALE || g.nbe[f] <= 0 || !g.chp[f]) continue;
        // Freed as libere_bloc_lu frees a nested field.
        for (int32_t k = g.nbe[f] - 1; k >= 0; --k) libere_bloc_lu(reinterpret_cast<GLOBALE*>(g.chp[f]) + k);
        freeC(g.chp[f], (unsigned int)((uint64_t)g.nbe[f] * (uint64_t)determine_taille_globale(GLO_GLOBALE)));
        g.nbe[f] = 0;
        g.chp[f] = nullptr;
    }
}

int elts_ecartes_lecture(int i, int32_t* rang, int32_t* type)
{
    if (i >= 0 && (size_t)i < ecartes_lecture.size()) {
        if (rang) *rang = ecartes_lecture[(size_t)i].first;
        if (type) *type = ecartes_lecture[(size_t)i].second;
    }
    return (int)ecartes_lecture.size();
}

// Element records j, j + 1 ... read on several threads, each checked and summed up there; records
// set aside are set aside here, in their order. Gives how many were read (see lit_blocs_paralleles).
static int32_t lit_geo_paralleles(SECTION_LUE& s, int32_t j, int32_t* octets, bool* suite)
{
    const int32_t n = s.b + 1 - j;
    std::vector<uint32_t> champs;
    std::vector<char> sains;
    try {
        s.blocs.resize((size_t)s.b + 1, GLOBALE{0, nullptr, nullptr, nullptr});
        s.elts.resize((size_t)s.b + 1);
        champs.resize((size_t)n);
        sains.resize((size_t)n);
    } catch (...) {
        s.blocs.resize((size_t)j);
        s.elts.resize((size_t)j);
        *suite = false;
        return 0;
    }
    struct Lot {
        SECTION_LUE& s;
        int32_t j;
        uint32_t* champs;
        char* sains;
    } lot{s, j, champs.data(), sains.data()};
    auto apres = [](void* v, int32_t k) {
        Lot& l = *static_cast<Lot*>(v);
        const GLOBALE& g = l.s.blocs[(size_t)(l.j + k)];
        l.sains[k] = verifie_spe_elt(&g) != 0;
        if (l.sains[k]) l.s.elts[(size_t)(l.j + k)] = resume_elt(g, l.champs[k]);
    };
    const int32_t lus = lit_blocs_paralleles(n, s.blocs.data() + j, champs.data(), octets, suite, apres, &lot);
    s.blocs.resize((size_t)(j + lus));
    s.elts.resize((size_t)(j + lus));
    for (int32_t k = 0; k < lus; ++k) {
        if (sains[(size_t)k]) continue;
        GLOBALE& g = s.blocs[(size_t)(j + k)];
        ecarte_enregistrement(g, j + k);
        s.elts[(size_t)(j + k)] = resume_elt(g, champs[(size_t)k]);
    }
    return lus;
}

static int lit_section_geo(SECTION_LUE& s, int fusion, int32_t* octets)
{
    ecartes_lecture.clear();
    int r = lit_index(s, octets, true);
    if (r != 0) return r;
    int32_t h = pos_glo_elt_gen;
    s.sautes = nb_elts_sautes_lecture();
    if (s.sautes > s.b + 1) s.sautes = s.b + 1;
    // The records past those consumed take the slots above the highest one: a piece that filled
    // the table reads back into a table of the same size.
    int64_t croit = (int64_t)s.a - nb_elts_sautes_lecture() + 1;
    if (croit < 0) croit = 0;
    if (h + croit >= MAXELT_gen) return FIC_ERR_CAPACITE;
    s.haut = h + (int32_t)croit;
    r = place_index(s, s.sautes, s.b, h, MAXELT_gen, 4, tab_glo_elt_gen, [](int32_t v) { return maj_bin_dec_geo(v); });
    if (r != 0) return r;
    if (!reserve_blocs(s)) return FIC_ERR_MEM;
    try {
        s.elts.reserve(s.blocs.capacity());
    } catch (...) {
        return FIC_ERR_MEM;
    }
    bool arret = false, paralleles = fusion != 2 && s.b + 1 >= seuil_lecture_paralleles_bdd();
    for (int32_t j = 0; j <= s.b && r == 0; ++j) {
        if (paralleles) {
            j += lit_geo_paralleles(s, j, octets, &paralleles);
            if (j > s.b) break;
        }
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
        if (r != 0) break;
        if (!verifie_spe_elt(&s.blocs.back())) ecarte_enregistrement(s.blocs.back(), j);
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

// Tests: every read ends in the whole compaction.
static bool compaction_entiere = false;

bool fic_compaction_entiere(bool oui)
{
    const bool avant = compaction_entiere;
    compaction_entiere = oui;
    return avant;
}

// Places an element section; what the compaction may then look at alone.
static ELTS_PLACES place_geo(SECTION_LUE& s, int fusion)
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
    ELTS_PLACES places;
    places.premier = pos_fin_elt_gen + 1;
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
                if (l_compt_glb(g, n) == 0) places.supprimes.push_back(n);
                else places.supprime_reste = true;
            }
            if (propres && type_de_plan(type)) places.plans.push_back(n);
        } catch (...) {
            propres = false;
        }
    }
    s.blocs.clear();
    for (int n : temporaires) sup_bdd_elt(n);
    places.propres = propres;
    return places;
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
// merges them into the database; `places` tells what the element section placed.
static int lit_sections(int fusion, bool toutes, int32_t* octets, ELTS_PLACES& places)
{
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
    places = place_geo(f.geo, fusion);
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
            std::memcpy(v, source->chp[i], (size_t)n * (size_t)determine_taille_globale(type));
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

int prepare_lecture_bdd(BDD_SAUVEE** copie)
{
    *copie = nullptr;
    if (compaction_sans_effet()) return 0;
    return sauve_bdd_lecture(copie);
}

// The end of a read: compacts after a success, puts the database back after a failure.
static int termine_lecture(int r, BDD_SAUVEE* copie, const ELTS_PLACES& places)
{
    if (r == 0) {
        const bool connus = !copie && places.propres && !compaction_entiere &&
                            pos_glo_elt_gen == pos_fin_elt_gen && pos_fin_elt_gen >= NB_ELT_RESERVES;
        if (connus && places.supprimes.empty()) {
            // A database with nothing to compact that took only elements that stay, slot after
            // slot: the compaction would find nothing to remove or move and only rebuild the
            // plane table.
            type_progression_bdd = 1;
            maj_pla_depuis(places.premier, places.plans.data(), (int32_t)places.plans.size());
            marque_tab_pla_a_jour();
        } else if (connus) {
            // Only the elements placed deleted go: the others need not be looked at again.
            compact_elt_lu(places);
        } else {
            compact_elt();
        }
        compact_pro();
        compact_tra();
        oublie_bdd_lecture(copie);
    } else {
        restaure_bdd_lecture(copie);
    }
    return r;
}

int lit_place_sections_bdd(int fusion, bool toutes, BDD_SAUVEE* copie)
{
    ELTS_PLACES places;
    int32_t o = 0;
    const int r = lit_sections(fusion, toutes, &o, places);
    return termine_lecture(r, copie, places);
}

// ---- the whole file ----

static int lit_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                      GLOBALE* entete);

// A read that fails gives back the increments it made the allocator take.
int lire_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                 GLOBALE* entete)
{
    *version = 0;
    if (mode != 2 && !bdd_ouverte()) return FIC_ERR_SANS_BDD;
    ETAT_ALLOC avant{};
    lit_etat_allocC(&avant);
    ecartes_lecture.clear();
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
    r = prepare_lecture_bdd(&copie);
    if (r == 0) {
        init_bin_statiques(*version);
        r = lit_place_sections_bdd(fusion, mode != 1 && mode != 3, copie);
    }
    bin_close_fic();
    return r;
}

