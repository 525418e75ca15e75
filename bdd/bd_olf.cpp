// Piece files older than version 4000: the header record, the whole read, and the readers of the
// sections: elements and patches, profiles with their machining records, raw stock, trajectories.
#include "bd_olf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "bd_bin.h"
#include "bd_bru.h"
#include "bd_cou.h"
#include "bd_cyc.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_mac.h"
#include "bd_olg.h"
#include "bd_pro.h"
#include "bd_ref.h"
#include "bd_ren.h"
#include "bd_tec.h"
#include "bd_tra.h"
#include "bd_unx.h"

namespace {

constexpr double PI_OLD = 3.141592653589793;

// ---- the database before an older read, to put it back when the read fails ----

// One table as it was: its counters, maps, which slots held a record and their reference counts.
struct TABLE_AVANT {
    // glo is the highest slot in use and fin the last number given, both -1 for an empty table.
    // pos leads from a number to its slot and enr from a slot to its number, as place_nouveau
    // enters them.
    int32_t glo = -1, fin = -1;
    std::vector<int32_t> pos, enr;
    std::vector<char> occupe;
    std::vector<int16_t> compt;
};

// The state before the first older section reader of a file. The later readers of the same file
// share it as long as the tables are as the previous reader left them.
struct AVANT {
    bool valide = false;
    int piece = -1;
    const FIC_BIN* fic = nullptr;
    const GLOBALE* tables[3] = {};  // the element, profile and trajectory tables it was taken of
    TABLE_AVANT elt, pro, tra;
    int32_t eta = -1;
    int outils = 0;
    int32_t fin_elt = -1, fin_pro = -1, fin_tra = -1;  // left by the last reader that succeeded
    int32_t borne_elt = 0;  // how far the element maps were filled
};
// A single snapshot shared by the three section readers, so a failure in the trajectories can also
// take back the elements and profiles of the same file.
AVANT avant;

// Field and index of a record's reference count, or -1.
void prend_table(TABLE_AVANT& t, GLOBALE* tab, int32_t* pos, int32_t* enr, int32_t glo, int32_t fin,
                 int32_t capacite, int champ_compt)
{
    t.glo = glo;
    t.fin = fin;
    // The maps are copied over their full capacity, since numbers can move while reading. Of the
    // records only occupancy and reference count are kept, not the contents.
    t.pos.assign(pos, pos + capacite);
    t.enr.assign(enr, enr + capacite);
    t.occupe.assign((size_t)capacite, 0);
    t.compt.assign((size_t)capacite, 0);
    for (int32_t s = 0; s <= glo && s < capacite; ++s) {
        if (tab[s].nbt == 0) continue;
        t.occupe[(size_t)s] = 1;
        // The field is tested for existence, length and array before its first short is read as
        // the count. A table given with -1 has no such field, and its counts stay 0.
        if (champ_compt >= 0 && tab[s].nbt > champ_compt && tab[s].nbe[champ_compt] > 0 && tab[s].chp[champ_compt])
            t.compt[(size_t)s] = reinterpret_cast<int16_t*>(tab[s].chp[champ_compt])[0];
    }
}

void remet_table(const TABLE_AVANT& t, GLOBALE* tab, int32_t* pos, int32_t* enr, int32_t& glo, int32_t& fin,
                 int32_t capacite, int champ_compt)
{
    // The larger of the two upper slots is used, so that records placed above the former top are
    // found as well.
    int32_t haut = glo > t.glo ? glo : t.glo;
    for (int32_t s = 0; s <= haut && s < capacite; ++s) {
        if (!t.occupe[(size_t)s] && tab[s].nbt != 0) {
            desalloue_glo_sans_compte(&tab[s]);
            // The slot must read as empty again, because place_nouveau refuses a slot whose nbt is
            // not 0.
            tab[s] = GLOBALE{0, nullptr, nullptr, nullptr};
        }
    }
    // Records read from the file may have raised the counts of records that were already there.
    // Their saved values are written back, so the release above need not undo references one by
    // one.
    for (int32_t s = 0; s <= t.glo && s < capacite; ++s) {
        if (t.occupe[(size_t)s] && champ_compt >= 0 && tab[s].nbt > champ_compt && tab[s].nbe[champ_compt] > 0 &&
            tab[s].chp[champ_compt])
            reinterpret_cast<int16_t*>(tab[s].chp[champ_compt])[0] = t.compt[(size_t)s];
    }
    std::memcpy(pos, t.pos.data(), (size_t)capacite * 4);
    std::memcpy(enr, t.enr.data(), (size_t)capacite * 4);
    glo = t.glo;
    fin = t.fin;
}

void prend_avant()
{
    avant.valide = true;
    avant.piece = indpiece_bdd;
    avant.fic = fic_bin;
    avant.tables[0] = tab_glo_elt_gen;
    avant.tables[1] = tab_glo_pro_gen;
    avant.tables[2] = tab_glo_tra_gen;
    prend_table(avant.elt, tab_glo_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, pos_glo_elt_gen, pos_fin_elt_gen,
                MAXELT_gen, ELT_ATTR);
    avant.borne_elt = borne_elt_gen_bdd[indpiece_bdd];
    prend_table(avant.pro, tab_glo_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, pos_glo_pro_gen, pos_fin_pro_gen,
                MAXPRO_gen, PRO_COMPT);
    prend_table(avant.tra, tab_glo_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, pos_glo_tra_gen, pos_fin_tra_gen,
                MAXTRA_gen, -1);
    avant.eta = pos_glo_eta_gen[indpiece_bdd];
    // Only the numbers of state records and tools are kept: remet_avant cuts both lists back to
    // these lengths.
    avant.outils = tes_out_env();
}

// The state of the previous reader of this file, or a new one when the tables moved since.
void suit_avant()
{
    // The snapshot is shared only if piece, file, tables, capacities and last numbers are those
    // the previous reader left. If a profile was added in between, pos_fin_pro_gen differs, and a
    // new snapshot is taken so that the added profile is not undone with the file.
    if (avant.valide && avant.piece == indpiece_bdd && avant.fic == fic_bin && avant.tables[0] == tab_glo_elt_gen &&
        avant.tables[1] == tab_glo_pro_gen && avant.tables[2] == tab_glo_tra_gen &&
        avant.elt.pos.size() == (size_t)MAXELT_gen && avant.pro.pos.size() == (size_t)MAXPRO_gen &&
        avant.tra.pos.size() == (size_t)MAXTRA_gen && avant.fin_elt == pos_fin_elt_gen &&
        avant.fin_pro == pos_fin_pro_gen && avant.fin_tra == pos_fin_tra_gen)
        return;
    prend_avant();
}

// Called after a section succeeded; suit_avant compares the tables with these values when the next
// section starts.
void marque_fin()
{
    avant.fin_elt = pos_fin_elt_gen;
    avant.fin_pro = pos_fin_pro_gen;
    avant.fin_tra = pos_fin_tra_gen;
}

void oublie_avant()
{
    // Assigning a fresh object also gives back the memory of the saved maps.
    avant = AVANT();
}

// True while the caller holds its own copy of the database. fin_lecture then only drops the
// snapshot and leaves the restoring to that caller.
bool garde_externe = false;

// Takes out everything the older readers of this file added; their memory goes back.
void remet_avant()
{
    if (!avant.valide) return;
    // Undone in the reverse of the reading order: trajectories, then profiles, then elements.
    remet_table(avant.tra, tab_glo_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, pos_glo_tra_gen, pos_fin_tra_gen,
                MAXTRA_gen, -1);
    remet_table(avant.pro, tab_glo_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, pos_glo_pro_gen, pos_fin_pro_gen,
                MAXPRO_gen, PRO_COMPT);
    remet_table(avant.elt, tab_glo_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, pos_glo_elt_gen, pos_fin_elt_gen,
                MAXELT_gen, ELT_ATTR);
    reprend_borne_elt(avant.borne_elt);
    // Tools added by lit_profil are at the end of the list, so it is cut back to its former
    // length; a former length of 0 goes through the removal of the whole list.
    if (tes_out_env() > avant.outils) {
        if (avant.outils == 0)
            sup_out_env();
        else
            cre_glo_env(ENV_OUTIL, avant.outils, nullptr);
    }
    int32_t& eta = pos_glo_eta_gen[indpiece_bdd];
    // With 3 saved and 6 now, records 4 to 6 are released and the table shrinks from 7 entries to
    // 4. If the resize returns null the old, larger table stays in use, which holds the remaining
    // records just as well.
    if (eta > avant.eta && avant.eta >= 0) {
        GLOBALE* tab = tab_glo_eta_gen[indpiece_bdd];
        for (int32_t i = avant.eta + 1; i <= eta; ++i) desalloue_glo_sans_compte(&tab[i]);
        GLOBALE* t = (GLOBALE*)reallocC(tab, (unsigned)(eta + 1) * sizeof(GLOBALE),
                                        (unsigned)(avant.eta + 1) * sizeof(GLOBALE));
        if (t) tab_glo_eta_gen[indpiece_bdd] = t;
        eta = avant.eta;
    }
    oublie_avant();
}

// ---- records ----

// A record read into the reader's buffers.
struct ENR {
    // lg is the length by which the section readers advance their file offset; ni, nr and ns are
    // the numbers of integers, reals and texts read.
    int32_t type = 0, lg = 0, ni = 0, nr = 0, ns = 0;
};

// Work arrays of one section, reused from record to record: what a decoder wants to keep must be
// copied or stored before the next read. The destructor releases them on each way out of the
// section.
struct TAMPONS {
    int32_t* ent = nullptr;
    double* ree = nullptr;
    char* str = nullptr;
    int32_t cap_ent = 0, cap_ree = 0, cap_str = 0;
    bool alloue(int32_t ne, int32_t nr, int32_t ns)
    {
        ent = (int32_t*)mallocC(4u * (unsigned)ne);
        ree = (double*)mallocC(8u * (unsigned)nr);
        str = (char*)mallocC(256u * (unsigned)ns);
        // The capacities are kept because freeC is given the sizes again, and because lit_enr
        // passes them as the room available.
        cap_ent = ne;
        cap_ree = nr;
        cap_str = ns;
        return ent && ree && str;
    }
    ~TAMPONS()
    {
        freeC(str, 256u * (unsigned)cap_str);
        freeC(ree, 8u * (unsigned)cap_ree);
        freeC(ent, 4u * (unsigned)cap_ent);
    }
};

// Reads the next record of the wanted type. The counts go in as capacities and come back as
// numbers read. The section loops take BIN_ERR_GENRE as the normal end of their records, not as a
// failure.
int lit_enr(int32_t type, TAMPONS& t, ENR& e)
{
    e = ENR();
    e.type = type;
    e.ni = t.cap_ent;
    e.nr = t.cap_ree;
    e.ns = t.cap_str;
    int r = bin_lire_fic(&e.lg, &e.type, t.ent, &e.ni, t.ree, &e.nr, t.str, &e.ns);
    if (r == 0 && (e.ni < 0 || e.nr < 0 || e.ns < 0)) r = OLF_ERR_COMPTE;
    return r;
}

// A sub-record of exactly ni integers and nr reals into the caller's arrays (either may be null
// for 0).
int lit_sous_enr(int32_t type, int32_t* ent, int32_t ni, double* ree, int32_t nr, int32_t* offset)
{
    // The expected counts go in as room and must come back unchanged. Where the caller passes
    // null, a local variable stands in, so the reader gets a valid address.
    int32_t lg = 0, ty = type, ci = ni, cr = nr, cs = 0;
    int32_t ent0 = 0;
    double ree0 = 0;
    char str0[256];
    int r = bin_lire_fic(&lg, &ty, ent ? ent : &ent0, &ci, ree ? ree : &ree0, &cr, str0, &cs);
    if (r != 0) return r;
    *offset += lg;
    if (ci != ni || cr != nr || cs != 0) return OLF_ERR_COMPTE;
    return 0;
}

// Number of counts of a section: index of the first negative entry within the limit, plus 1.
int apprend_entete(const int32_t* ent, int32_t ni, int limite)
{
    // The counts at the head of a record end at a negative one: 3, 7, -2, 5 gives 3. Without a
    // negative entry the answer is limite + 1, so 28 for the elements, whose limit is 27.
    for (int i = 0; i < limite && i < ni; ++i)
        if (ent[i] < 0) return i + 1;
    return limite + 1;
}

// Widened before the sign change, as the smallest 32-bit value has no positive counterpart.
int64_t absolu(int32_t v) { return v < 0 ? -(int64_t)v : v; }

// The blocks of a record: counts from its count header, values taken in turn from three runs.
struct BLOCS {
    // A cursor runs through each of the three value arrays, so blocks of one kind must be taken in
    // rising order, and a block nobody needs must still be taken to reach the next. ok turns false
    // at the first count that does not fit and stays so, which lets a caller take several blocks
    // and test once.
    const int32_t* ent;
    int32_t ni;
    const double* ree;
    int32_t nr;
    const char* str;
    int32_t ns;
    int nc;
    int32_t pi, pr, ps;
    bool ok = true;

    BLOCS(const TAMPONS& t, const ENR& e, int nc_, int32_t debut_ent)
        : ent(t.ent), ni(e.ni), ree(t.ree), nr(e.nr), str(t.str), ns(e.ns), nc(nc_), pi(debut_ent), pr(0), ps(0)
    {
        // The header itself must lie within the integers read.
        if (nc > ni) ok = false;
    }
    // A block beyond the header counts as empty, so records with fewer blocks need no special
    // case. The sign, which only marks the end of the header, is dropped.
    int64_t compte(int b) const { return b < nc && b < ni ? absolu(ent[b]) : 0; }
    // The count of block b taken from a run at *pos of `fin` values, moving *pos past it; a count
    // past the run spoils the record and gives 0. The index of the block's first value.
    int32_t prend(int b, int32_t* pos, int32_t fin, int32_t* n)
    {
        // The sum is made in 64 bits, so a huge count cannot wrap round and pass the test.
        int64_t c = compte(b);
        if (*pos + c > fin) {
            ok = false;
            c = 0;
        }
        *n = (int32_t)c;
        int32_t debut = *pos;
        *pos += (int32_t)c;
        return debut;
    }
    // Integer block b: its values and count.
    const int32_t* entiers(int b, int32_t* n) { return ent + prend(b, &pi, ni, n); }
    const double* reels(int b, int32_t* n) { return ree + prend(b, &pr, nr, n); }
    // Texts are 256-character slots.
    const char* textes(int b, int32_t* n) { return str + (size_t)prend(b, &ps, ns, n) * 256; }
};

// Entry i, or the default when the block is too short to have it; callers may then pass an empty
// block.
int32_t val(const int32_t* v, int32_t n, int i, int32_t defaut = 0) { return i < n ? v[i] : defaut; }

// ---- decoders of the element section ----

int decode_old(int32_t mot, int n) { return mot & (1 << n); }
// First header word: reference count in bits 0 to 12, then one flag each in bits 14 and 15.
int l_compt_old(int32_t m) { return m & 0x1FFF; }
int l_sinv_old(int32_t m) { return (m >> 14) & 1; }
int l_prof_old(int32_t m) { return (m >> 15) & 1; }
int l_couche_old(int32_t m)
{
    // Layer 0 is read as layer 1; the others keep their number.
    int c = m & 0xFF;
    return c == 0 ? 1 : c;
}
// The third header word packs four values. 717, for example, is 11 * 64 + 13: type 11 from bit 6
// on, flag 0 in bit 5, line style 1 in bits 3 and 4, and 5 in the low bits, which gives colour 13
// as colours start at 8.
int l_color_old(int32_t m) { return (m & 7) + 8; }
int l_trait_old(int32_t m) { return (m >> 3) & 3; }
int l_manip_old(int32_t m) { return (m >> 5) & 1; }
int l_type_old(int32_t m) { return (m >> 6) & 0x3FF; }
int l_tyray_old(int32_t m) { return m & 0xF; }
int l_tydep_old(int32_t m) { return (m >> 4) & 0xF; }
int l_mar1_old(int32_t m) { return (m >> 8) & 1; }
int l_mar2_old(int32_t m) { return (m >> 9) & 1; }
// Inverted: a set bit gives 0.
int l_rac1_old(int32_t m) { return ((m >> 10) & 1) ? 0 : 1; }
int l_rac2_old(int32_t m) { return ((m >> 11) & 1) ? 0 : 1; }
// A sign rather than a flag: -1 when the bit is set, otherwise 1.
int sdep1_old(int32_t m) { return ((m >> 12) & 1) ? -1 : 1; }
int sdep2_old(int32_t m) { return ((m >> 13) & 1) ? -1 : 1; }

void decode_edm(int32_t mot, EDM* e)
{
    // Shared by elements and trajectories. 0x1021 gives tyray 1, tydep 2, both marks 0, both rac
    // values 1, sgn1 -1 and sgn2 1. The three lengths are not in the word; callers fill them from
    // the reals.
    e->tyray = l_tyray_old(mot);
    e->tydep = l_tydep_old(mot);
    e->mar1 = l_mar1_old(mot);
    e->mar2 = l_mar2_old(mot);
    e->rac1 = l_rac1_old(mot);
    e->rac2 = l_rac2_old(mot);
    e->sgn1 = sdep1_old(mot);
    e->sgn2 = sdep2_old(mot);
}

// An element reference of the file as an element number: MAXELT_gen when it names no record.
int numero_de_slot(int slot)
{
    // The slot must hold a record, since the map from slots to numbers means nothing for an empty
    // one. MAXELT_gen is the "no element" value throughout.
    if (slot < 0 || slot >= MAXELT_gen || tab_glo_elt_gen[slot].nbt == 0) return MAXELT_gen;
    return tab_enr_elt_gen[slot];
}

// File reference to slot, then slot to number. An element placed later in the file has no record
// yet and gives MAXELT_gen.
int ref_geo(int32_t v) { return numero_de_slot(maj_bin_pnt_geo(v)); }

// ---- the element section ----

constexpr int ELT_LIM_ENT = 5000, ELT_LIM_REE = 8000, ELT_LIM_STR = 4;

// Patch numbers listed by the surfaces read: patch -> (surface element, position), the first
// surface in number order keeping a patch listed twice.
using PROPRIOS = std::unordered_map<int32_t, std::pair<int, int>>;

// A deep free of everything the reader still holds happens in the destructors; fin closes the
// file on a failure and puts the database back.
int fin_lecture(int code)
{
    if (code != 0) {
        // The file may already be closed, hence the test on fic_bin. The code is returned
        // unchanged, so callers can end with this call on success too.
        if (fic_bin) bin_close_fic();
        if (garde_externe)
            oublie_avant();
        else
            remet_avant();
    }
    return code;
}

// Up to three arrays, each in its own sub-record: counts 4, 5 and 2 mean 12 reals, then 10
// integers, then 6 integers.
int lit_polygones(const int32_t* b8, int32_t n8, int e, int32_t* offset)
{
    if (!cre_pol(e)) return OLF_ERR_SOUS_ENR;
    for (int i = 0; i < n8 && i < 3; ++i) {
        int32_t c = b8[i];
        // The limit keeps 24 bytes times the count within 32 unsigned bits, and three times the
        // count within an int32.
        if (c < 0 || c > 100000000) return OLF_ERR_COMPTE;
        int32_t ni = i == 0 ? 0 : (i == 1 ? 2 * c : 3 * c), nr = i == 0 ? 3 * c : 0;
        unsigned taille = i == 0 ? 8u * (unsigned)nr : 4u * (unsigned)ni;
        void* d = taille ? mallocC(taille) : nullptr;
        if (taille && !d) return OLF_ERR_SOUS_ENR;
        // A count of 0 still has its sub-record, which must be read to stay in step with the file.
        int r = lit_sous_enr(OLF_TYPE_POLYGONE, (int32_t*)(i ? d : nullptr), ni, (double*)(i ? nullptr : d), nr, offset);
        // Once e_adrpol has accepted the array it belongs to the element; until then it is
        // released here.
        if (r == 0 && !e_adrpol(i, c, d, e)) r = OLF_ERR_SOUS_ENR;
        if (r != 0) {
            freeC(d, taille);
            return r;
        }
    }
    return 0;
}

int lit_libres(int32_t m, int e, int32_t* offset)
{
    // Each of the m blocks is two records: a pair holding the number of entries and the entry
    // size, then the values.
    if (m < 0 || m > 10000) return OLF_ERR_COMPTE;
    if (!cre_lib(m, e)) return OLF_ERR_SOUS_ENR;
    for (int j = 0; j < m; ++j) {
        int32_t ns[2];
        int r = lit_sous_enr(OLF_TYPE_LIBRE, ns, 2, nullptr, 0, offset);
        if (r != 0) return r;
        int32_t n = ns[0], s = ns[1];
        int32_t lg = 0, ty = OLF_TYPE_LIBRE, ni = 0, nr = 0, nb = 0;
        int32_t* ie = nullptr;
        double* re = nullptr;
        char* oc = nullptr;
        r = bin_lire_chr(&lg, &ty, &ie, &ni, &re, &nr, &oc, &nb);
        if (r != 0) return r;
        *offset += lg;
        // The values are the array of the size's kind, holding exactly n entries.
        bool bon = n >= 0 && s >= 1 && (int64_t)n * s <= 0x7FFFFFFF;
        // An entry size of 4 means integers, 8 reals, anything else raw characters. 10 entries of
        // size 3 must thus come as 30 characters with no integer and no real.
        int kind = s == 4 ? 0 : s == 8 ? 1 : 2;
        if (bon && kind == 0) bon = ni == n && nr == 0 && nb == 0;
        if (bon && kind == 1) bon = nr == n && ni == 0 && nb == 0;
        if (bon && kind == 2) bon = nb == n * s && ni == 0 && nr == 0;
        void* d = nullptr;
        int unite = kind == 2 ? s : 1, type = kind == 0 ? GLO_INT4 : kind == 1 ? GLO_REEL8 : GLO_CAR;
        unsigned taille = 0;
        if (bon) {
            // The array to keep moves to d and its variable is cleared, so the three releases
            // below only touch what is left over. When the counts disagree nothing has moved and
            // everything read is released.
            if (kind == 0) d = ie, ie = nullptr, ni = 0, taille = 4u * (unsigned)n;
            if (kind == 1) d = re, re = nullptr, nr = 0, taille = 8u * (unsigned)n;
            if (kind == 2) d = oc, oc = nullptr, nb = 0, taille = (unsigned)(n * s);
        }
        freeC(ie, 4u * (unsigned)ni);
        freeC(re, 8u * (unsigned)nr);
        freeC(oc, (unsigned)nb);
        if (!bon) return OLF_ERR_COMPTE;
        if (!e_adrlib(unite, j, type, n, d, e)) {
            freeC(d, taille);
            return OLF_ERR_SOUS_ENR;
        }
    }
    return 0;
}

// p points of three reals each, 24 bytes a point. The array passes to the element when e_adrelt
// succeeds, and is released here otherwise.
int lit_reels_elt(int32_t p, int e, int32_t* offset)
{
    if (p < 0 || p > 100000000) return OLF_ERR_COMPTE;
    unsigned taille = 24u * (unsigned)p;
    double* d = taille ? (double*)mallocC(taille) : nullptr;
    if (taille && !d) return OLF_ERR_SOUS_ENR;
    int r = lit_sous_enr(OLF_TYPE_REELS, nullptr, 0, d, 3 * p, offset);
    if (r == 0 && !e_adrelt(3, p, d, e)) r = OLF_ERR_SOUS_ENR;
    if (r != 0) freeC(d, taille);
    return r;
}

int lit_surface(const int32_t* b16, int32_t n16, const int32_t* b17, int32_t n17, int e, PROPRIOS& proprios,
                int32_t* offset)
{
    SURF s;
    init_surface(&s);
    // A short block leaves zeros through val, so the tests below work on defined values.
    s.nbcu = val(b16, n16, 0);
    s.nbcv = val(b16, n16, 1);
    s.rat = val(b17, n17, 0);
    s.nb = val(b17, n17, 1);
    s.cas = val(b17, n17, 2);
    s.nbu = val(b17, n17, 3);
    s.nbv = val(b17, n17, 4);
    // The product of the patch counts is made in 64 bits and limited before it sizes the list.
    int64_t nbc = (int64_t)s.nbcu * s.nbcv;
    if (s.nbcu < 0 || s.nbcv < 0 || nbc > 10000000 || (s.rat != 0 && s.rat != 1)) return OLF_ERR_COMPTE;
    if (!cre_sur(e)) return OLF_ERR_SOUS_ENR;
    std::vector<int32_t> liste((size_t)nbc);
    int r = lit_sous_enr(OLF_TYPE_COURBE, liste.data(), (int32_t)nbc, nullptr, 0, offset);
    if (r != 0) return r;
    // Only the numbers of the patches are known here. The patches follow after the elements, and
    // lit_carreau looks up there which surface, and which place in it, a patch belongs to. emplace
    // does not overwrite, so the first surface keeps a patch listed twice.
    for (int32_t j = 0; j < (int32_t)nbc; ++j) proprios.emplace(liste[(size_t)j], std::make_pair(e, j));
    if (!e_struct_surface(&s, e)) return OLF_ERR_SOUS_ENR;
    return 0;
}

int lit_courbe(const int32_t* b16, int32_t n16, const int32_t* b17, int32_t n17, int e, int32_t* offset)
{
    COURBE c;
    init_courbe(&c);
    // Number of reals, not of poles: a pole has 3 coordinates, or 4 in a rational curve.
    int32_t npts = val(b16, n16, 0);
    c.nbp = val(b16, n16, 1);
    c.nbn = val(b16, n16, 2);
    c.deg = val(b16, n16, 3);
    c.rat = val(b17, n17, 0);
    c.nb = val(b17, n17, 1);
    c.cas = val(b17, n17, 2);
    // 5 poles of a rational curve must come with 20 reals, and with degree 3 at most 9 knots are
    // accepted. These tests bound the two allocations below.
    if (c.nbp < 0 || c.deg < 0 || c.nbn < 0 || (c.rat != 0 && c.rat != 1) || c.nbp > 10000000 ||
        npts != c.nbp * (3 + c.rat) || (int64_t)c.nbn > (int64_t)c.nbp + c.deg + 1)
        return OLF_ERR_COMPTE;
    if (!cre_cou(e)) return OLF_ERR_SOUS_ENR;
    unsigned tp = 8u * (unsigned)npts, tn = 8u * (unsigned)c.nbn;
    c.adrpts = tp ? (double*)mallocC(tp) : nullptr;
    c.adrnod = tn ? (double*)mallocC(tn) : nullptr;
    // Each step runs only if the previous one succeeded, so the single release at the end covers a
    // shortage, a bad sub-record and a refused curve.
    int r = (tp && !c.adrpts) || (tn && !c.adrnod) ? OLF_ERR_SOUS_ENR : 0;
    if (r == 0) r = lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrpts, npts, offset);
    if (r == 0) r = lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrnod, c.nbn, offset);
    if (r == 0 && !e_struct_courbe(&c, e)) r = OLF_ERR_SOUS_ENR;
    if (r != 0) {
        freeC(c.adrnod, tn);
        freeC(c.adrpts, tp);
    }
    return r;
}

// Blocks 19 to 24 into the history buffer.
void remplit_histoire(BLOCS& b, int version)
{
    int err = 0;
    int32_t n19, n20, n21, n22, n23, n24;
    // The six blocks are taken at once and in order, before any is used, so that the cursors are
    // right for block 25 that follows.
    const int32_t* b19 = b.entiers(19, &n19);
    const int32_t* b20 = b.entiers(20, &n20);
    const double* b21 = b.reels(21, &n21);
    const int32_t* b22 = b.entiers(22, &n22);
    const double* b23 = b.reels(23, &n23);
    const char* b24 = b.textes(24, &n24);
    for (int pas = 0; pas < 2; ++pas) {
        const int32_t* v = pas == 0 ? b19 : b20;
        int32_t n = pas == 0 ? n19 : n20;
        int k = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Up to version 3000 the entries come in threes and the third is dropped. k counts the
            // kept ones: entries 0, 1, 3 and 4 go to (0,0), (0,1), (1,0) and (1,1).
            if (version <= 3000 && i % 3 == 2) continue;
            if (pas == 0)
                e_poihys(k / 2, k % 2, ref_geo(v[i]));
            else
                e_modhys(k / 2, k % 2, v[i]);
            ++k;
        }
    }
    for (int32_t i = 0; i < n21; ++i) e_rhys(i / 3, i % 3, b21[i], &err);
    for (int32_t i = 0; i < n22; ++i) {
        e_lhys(i, b22[i], &err);
        // Entries 4 to 7 are stored twice: as plain integers above, and as two pairs of element
        // reference and mode, 4 with 5 and 6 with 7.
        if (i == 4 || i == 6) e_phys(i == 4 ? 0 : 1, ref_geo(b22[i]));
        if (i == 5 || i == 7) e_mhys(i == 5 ? 0 : 1, b22[i]);
    }
    for (int32_t i = 0; i < n23; ++i) e_vhys(i, b23[i], &err);
    for (int32_t i = 0; i < n24; ++i) e_shys(i, b24 + (size_t)i * 256, &err);
}

// Blocks 3 to 7 into the geometry buffer.
void remplit_geometrie(BLOCS& b)
{
    int err = 0;
    int32_t n3, n4, n5, n6, n7;
    // Taken in block order, as BLOCS requires.
    const int32_t* b3 = b.entiers(3, &n3);
    const double* b4 = b.reels(4, &n4);
    const int32_t* b5 = b.entiers(5, &n5);
    const int32_t* b6 = b.entiers(6, &n6);
    const char* b7 = b.textes(7, &n7);
    for (int32_t i = 0; i < n3; ++i) e_lgeo(i, b3[i], &err);
    for (int32_t i = 0; i < n4; ++i) e_rgeo(i, b4[i], &err);
    // Block 5 holds element references of the file, translated to numbers of this database; block
    // 6 holds plain values. Both stop at nine entries.
    for (int32_t i = 0; i < n5 && i < 9; ++i) e_poi(i, ref_geo(b5[i]));
    for (int32_t i = 0; i < n6 && i < 9; ++i) e_mod(i, b6[i]);
    for (int32_t i = 0; i < n7; ++i) e_sgeo(i, b7 + (size_t)i * 256, &err);
}

// The number of a new record in a table slot: checks the slot, enters the number both ways.
template <typename Alloue>
int place_nouveau(int32_t slot, int32_t capacite, GLOBALE* tab, int32_t* tpos, int32_t* tenr, int32_t& glo,
                  int32_t& fin, Alloue alloue, int err_alloue)
{
    // The slot must be free and one more number must fit. The callers tell an error from a number
    // by its sign.
    if (slot < 0 || slot >= capacite || tab[slot].nbt != 0 || fin + 1 >= capacite) return OLF_ERR_CAPACITE;
    // Allocated before the maps are touched, so a failure leaves the numbering as it was.
    if (!alloue(&tab[slot])) return err_alloue;
    int32_t n = fin + 1;
    // With fin at 41 and slot 57, the record gets number 42: pos[42] is 57 and enr[57] is 42. glo
    // rises to 57 if it was lower.
    tpos[n] = slot;
    tenr[slot] = n;
    fin = n;
    if (slot > glo) glo = slot;
    return n;
}

int lit_element(TAMPONS& t, const ENR& e, int nc, int fusion, int version, int* dernier_plan, PROPRIOS& proprios,
                int32_t* offset)
{
    // An element record is its nc counts, six header words, then the block values; the integer
    // blocks therefore start at nc + 6.
    if (nc + 6 > e.ni) return OLF_ERR_COMPTE;
    const int32_t* h = t.ent + nc;
    int32_t slot = maj_bin_dec_geo(h[0]);
    // The element maps are filled on demand, so they are extended to the higher of slot and new
    // number before place_nouveau writes into them.
    if (slot >= 0 && slot < MAXELT_gen && pos_fin_elt_gen + 1 < MAXELT_gen) etend_elt(std::max(slot, pos_fin_elt_gen + 1));
    int E = place_nouveau(slot, MAXELT_gen, tab_glo_elt_gen, tab_pos_elt_gen, tab_enr_elt_gen, pos_glo_elt_gen,
                          pos_fin_elt_gen, alloue_bdd_elt, OLF_ERR_ALLOUE);
    if (E < 0) return E;
    // A negative reference marks a deleted element: it is still placed, so that its slot and
    // number exist, and then deleted.
    if (h[0] < 0) sup_bdd_elt(E);
    // Only the low 16 bits of these header words carry data; the mask also removes a sign
    // extension.
    int32_t w1 = h[1] & 0xFFFF, w2 = h[2] & 0xFFFF, w3 = h[3] & 0xFFFF;
    e_compt(l_compt_old(w1), E);
    e_couche(l_couche_old(w2), E);
    e_type(l_type_old(w3), E);
    e_color(l_color_old(w3), E);
    e_trait(l_trait_old(w3), E);
    if (l_manip_old(w3)) e_manip(E);
    if (l_prof_old(w1)) {
        // The neighbours are linked by slot, not by number, as they may not have been read yet. -1
        // or a value out of range becomes MAXELT_gen, the end of the chain.
        auto voisin = [](int32_t v) {
            if (v == -1 || absolu(v) >= MAXELT_gen) return (int)MAXELT_gen;
            int s = maj_bin_dec_geo(v);
            return s < 0 || s >= MAXELT_gen ? (int)MAXELT_gen : s;
        };
        e_prof_enr(E, voisin(h[4]), voisin(h[5]));
        if (l_sinv_old(w1)) e_sinv(E);
    }
    BLOCS b(t, e, nc, nc + 6);
    if (!b.ok) return OLF_ERR_COMPTE;
    int err = 0;
    // The element buffer is cleared, filled by the e_ calls and written by ecritelt, so nothing of
    // the previous element may remain in it.
    raz_elt();
    int32_t n0, n1, n2;
    const int32_t* b0 = b.entiers(0, &n0);
    const double* b1 = b.reels(1, &n1);
    const char* b2 = b.textes(2, &n2);
    // The flag word of the element. Its bits decide which blocks are taken and which sub-records
    // follow, from here to the end of the method.
    int32_t f = val(b0, n0, 0);
    if (n0 > 0) {
        if (decode_old(f, 0)) cree_geo();
        if (decode_old(f, 1)) e_sensh(); else e_senst();
        if (decode_old(f, 2)) a_bite(); else e_bite();
        if (decode_old(f, 3)) cree_fil();
        if (decode_old(f, 6)) cree_hys();
        if (decode_old(f, 7)) a_visi(); else e_visi();
        if (decode_old(f, 10)) buf_elt->bit[BUF_BIT_ETA] = 1;
        for (int i = 0; i < n0 && i < BUF_ELT_NB_ENT; ++i)
            e_long(i, i == 1 ? maj_bin_numero_plan(b0[1] + 1) : b0[i], &err);
        if (n0 > 3) e_groupe(b0[3], E);
    }
    for (int32_t i = 0; i < n1 && i < BUF_ELT_NB_REE; ++i) e_reel(i, b1[i], &err);
    for (int32_t i = 0; i < n2 && i < 2; ++i) e_str(i, b2 + (size_t)i * 256, &err);
    if (!ecritelt(E)) return OLF_ERR_ECRITURE;
    // An element without plane is put in plane 1.
    if (l_plan(E) == 0) e_plan(1, E);
    if (decode_old(f, 0) && pgeo()) {
        // The element has just been written, so it is read back before the geometry is added and
        // written a second time.
        litsup_elt(E);
        remplit_geometrie(b);
        if (!ecritelt(E)) return OLF_ERR_ECRITURE;
    }
    int r = 0;
    int32_t n8, n9, n10;
    // A block belonging to a flag is taken only when the flag is set; otherwise its count is 0 and
    // the cursors stay put.
    const int32_t* b8 = decode_old(f, 4) ? b.entiers(8, &n8) : (n8 = 0, nullptr);
    const int32_t* b9 = decode_old(f, 11) ? b.entiers(9, &n9) : (n9 = 0, nullptr);
    const int32_t* b10 = decode_old(f, 12) ? b.entiers(10, &n10) : (n10 = 0, nullptr);
    bool edm = tes_edm_elt(E) != 0;
    int32_t n14 = 0, n15 = 0;
    const int32_t* b14 = edm ? b.entiers(14, &n14) : nullptr;
    const double* b15 = edm ? b.reels(15, &n15) : nullptr;
    // Bit 5 wins over bit 9. In versions up to 3000 an element with bit 5 is read neither as a
    // curve nor as a surface.
    bool courbe = decode_old(f, 5) && version > 3000, surface = !decode_old(f, 5) && decode_old(f, 9);
    int32_t n16 = 0, n17 = 0, n18 = 0;
    const int32_t* b16 = (courbe || surface) ? b.entiers(16, &n16) : nullptr;
    const int32_t* b17 = (courbe || surface) ? b.entiers(17, &n17) : nullptr;
    // Block 18 is not used, but must be taken: the reals of the history blocks come after it.
    if (courbe || surface) b.reels(18, &n18);
    // The blocks are checked before the first sub-record is read, as the sizes of those records
    // come from them.
    if (!b.ok) return OLF_ERR_COMPTE;
    // The sub-records follow the element in the file in this order: polygons, free blocks, reals,
    // then surface or curve. They must be read in the same order, each one moving the offset.
    if (decode_old(f, 4)) r = lit_polygones(b8, n8, E, offset);
    if (r == 0 && decode_old(f, 11) && val(b9, n9, 0) != 0) r = lit_libres(val(b9, n9, 0), E, offset);
    if (r == 0 && decode_old(f, 12)) r = lit_reels_elt(val(b10, n10, 0), E, offset);
    if (r != 0) return r;
    if (edm) {
        EDM d;
        init_triedm(&d);
        decode_edm(val(b14, n14, 0), &d);
        if (n15 > 0) d.depdeb = b15[0];
        if (n15 > 1) d.depfin = b15[1];
        if (n15 > 2) d.valray = b15[2];
        e_struct_edm_elt(&d, E);
    }
    if (surface) r = lit_surface(b16, n16, b17, n17, E, proprios, offset);
    if (courbe) r = lit_courbe(b16, n16, b17, n17, E, offset);
    if (r != 0) return r;
    if (decode_old(f, 6)) {
        litsup_elt(E);
        if (!phys()) cree_hys();
        remplit_histoire(b, version);
        if (!ecritelt(E)) return OLF_ERR_ECRITURE;
    }
    if (tes_eta_elt(E)) {
        int32_t n25;
        const int32_t* b25 = b.entiers(25, &n25);
        ETAT s;
        init_trietat(&s);
        // The file counts these states from one lower, so a stored 0 becomes 1; colill alone is
        // taken as it is.
        if (n25 > 0) s.tripts = b25[0] + 1;
        if (n25 > 1) s.tridro = b25[1] + 1;
        if (n25 > 2) s.tricer = b25[2] + 1;
        if (n25 > 3) s.tribez = b25[3] + 1;
        if (n25 > 6) s.oui_3d = b25[6] + 1;
        if (n25 > 7) s.colill = b25[7];
        e_struct_eta_elt(&s, E);
    }
    if (decode_old(f, 8)) {
        int32_t n26, n27;
        const int32_t* b26 = b.entiers(26, &n26);
        const double* b27 = b.reels(27, &n27);
        // Block 26 gives a number of reals, which is turned into whole lines; block 27 must hold
        // at least that many.
        int32_t lignes = val(b26, n26, 0) / NB_VAL_LIGNE_HAC;
        if (lignes < 0 || (int64_t)lignes * NB_VAL_LIGNE_HAC > n27 || !b.ok) return OLF_ERR_COMPTE;
        if (!cre_hac(E)) return OLF_ERR_SOUS_ENR;
        unsigned taille = 8u * NB_VAL_LIGNE_HAC * (unsigned)lignes;
        // The values sit in the shared record buffer, so they are copied into an array that
        // e_adrhac can keep.
        double* d = taille ? (double*)mallocC(taille) : nullptr;
        if (taille && !d) return OLF_ERR_SOUS_ENR;
        if (taille) std::memcpy(d, b27, taille);
        if (!e_adrhac(lignes, d, E)) {
            freeC(d, taille);
            return OLF_ERR_SOUS_ENR;
        }
    }
    if (!b.ok) return OLF_ERR_COMPTE;
    r = maj_bin_position_plan(E, dernier_plan);
    if (r != 0) return r;
    // True when this element has just become the latest plane; the entries 12 and 13 of its fca
    // are then converted.
    if (*dernier_plan == E) {
        double fca[14];
        int32_t nb = 14;  // room in, reals read out
        std::memset(fca, 0, sizeof fca);
        l_tabfca(1, &nb, fca, E);
        double v = fca[12];
        // A value within 1e-6 of 0 or of 1 becomes 1. Others become 360 / (2 * pi * v): 10 gives
        // about 5.7296, and about 57.2958 gives 1. Testing for 0 first also avoids the division.
        double x = (std::fabs(v) < 1e-6 || std::fabs(v - 1.0) < 1e-6) ? 1.0 : 360.0 / (2.0 * PI_OLD * v);
        fca[12] = fca[13] = x;
        e_tabfca(1, 14, fca, E);
    }
    // When merging, the elements numbered more than 4 after the latest plane are marked: with the
    // plane at 20, from 25 on.
    if (fusion != 0 && E > *dernier_plan + 4) a_stock(E);
    return 0;
}

int lit_carreau(TAMPONS& t, const ENR& e, int32_t k, const PROPRIOS& proprios, int32_t* offset)
{
    // The highest integer used is at index 28, the last of the four degi values.
    if (e.ni < 29) return OLF_ERR_COMPTE;
    const int32_t* I = t.ent;
    if (I[11] != 0) return OLF_ERR_CARREAU;
    CARREAU c;
    init_carreau(&c);
    int32_t npoles = I[3];
    c.nbpu = I[4];
    c.nbnu = I[5];
    c.degu = I[6];
    c.nbpv = I[7];
    c.nbnv = I[8];
    c.degv = I[9];
    c.nbcl = I[10];
    for (int i = 0; i < 4; ++i) {
        c.casi[i] = I[13 + i];
        c.nbpi[i] = I[17 + i];
        c.nbni[i] = I[21 + i];
        c.degi[i] = I[25 + i];
    }
    for (int i = 0; i < 3; ++i) {
        c.mincar[i] = i < e.nr ? t.ree[i] : 0.0;
        c.maxcar[i] = i + 3 < e.nr ? t.ree[i + 3] : 0.0;
    }
    // The control grid, in 64 bits. The stored number of reals must be 3 or 4 times it: 4 by 5
    // poles need 60 or 80.
    int64_t grille = (int64_t)c.nbpu * c.nbpv;
    if (c.nbpu < 0 || c.nbpv < 0 || c.nbnu < 0 || c.nbnv < 0 || c.nbcl < 0 || c.nbcl > 100000 ||
        grille > 10000000 || c.nbnu > 10000000 || c.nbnv > 10000000 ||
        (npoles != 3 * grille && npoles != 4 * grille))
        return OLF_ERR_COMPTE;
    // The poles are stored with the count of the owning surface's kind: the array must hold it.
    auto it = proprios.find(k);
    if (it != proprios.end()) {
        SURF s;
        if (!l_struct_surface(&s, it->second.first) || (s.rat != 0 && s.rat != 1) ||
            npoles != (3 + s.rat) * grille)
            return OLF_ERR_COMPTE;
    }
    unsigned tp = 8u * (unsigned)npoles, tu = 8u * (unsigned)c.nbnu, tv = 8u * (unsigned)c.nbnv;
    c.adrpts = tp ? (double*)mallocC(tp) : nullptr;
    c.adrnou = tu ? (double*)mallocC(tu) : nullptr;
    c.adrnov = tv ? (double*)mallocC(tv) : nullptr;
    // Size of each limit array, kept because freeC needs it after a failure part way through the
    // list.
    std::vector<unsigned> tailles_lim;
    auto libere = [&]() {
        // Entries not read yet are null with size 0, thanks to the clearing that follows the
        // allocation of adrlim.
        for (int i = 0; c.adrlim && i < c.nbcl; ++i) freeC(c.adrlim[i], tailles_lim[(size_t)i]);
        freeC(c.adrlim, 8u * (unsigned)c.nbcl);
        freeC(c.adrnbp, 4u * (unsigned)c.nbcl);
        freeC(c.adrnov, tv);
        freeC(c.adrnou, tu);
        freeC(c.adrpts, tp);
    };
    int r = (tp && !c.adrpts) || (tu && !c.adrnou) || (tv && !c.adrnov) ? OLF_ERR_CARREAU_MEM : 0;
    if (r == 0) r = lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrpts, npoles, offset);
    if (r == 0) r = lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrnou, c.nbnu, offset);
    if (r == 0) r = lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrnov, c.nbnv, offset);
    if (r == 0 && c.nbcl > 0) {
        c.adrnbp = (int32_t*)mallocC(4u * (unsigned)c.nbcl);
        c.adrlim = (double**)mallocC(8u * (unsigned)c.nbcl);
        tailles_lim.assign((size_t)c.nbcl, 0);
        if (c.adrlim)
            for (int i = 0; i < c.nbcl; ++i) c.adrlim[i] = nullptr;
        // First the number of points of each limit, then one sub-record per limit with two reals a
        // point.
        r = c.adrnbp && c.adrlim ? lit_sous_enr(OLF_TYPE_COURBE, c.adrnbp, c.nbcl, nullptr, 0, offset)
                                 : OLF_ERR_CARREAU_MEM;
        for (int i = 0; r == 0 && i < c.nbcl; ++i) {
            int32_t n = c.adrnbp[i];
            if (n < 0 || n > 10000000) {
                r = OLF_ERR_COMPTE;
                break;
            }
            // Stored before the allocation, so that libere gives back the right size if the read
            // of this very limit fails.
            tailles_lim[(size_t)i] = 16u * (unsigned)n;
            c.adrlim[i] = n ? (double*)mallocC(16u * (unsigned)n) : nullptr;
            r = n && !c.adrlim[i] ? OLF_ERR_CARREAU_MEM
                                  : lit_sous_enr(OLF_TYPE_COURBE, nullptr, 0, c.adrlim[i], 2 * n, offset);
        }
    }
    if (r != 0) {
        libere();
        return r;
    }
    // A patch that no surface lists is read completely, to keep the offset right, then dropped
    // without error. For the others the surface takes over the arrays, and they are released only
    // if it refuses.
    if (it == proprios.end() || !e_carreau_surface(&c, 0, it->second.second, it->second.first)) {
        libere();
        return it == proprios.end() ? 0 : OLF_ERR_CARREAU_MEM;
    }
    return 0;
}

// Reads the element records, then the patches behind them. Owners must come first: the map filled
// by the surfaces is what places the patches.
int section_geo(int fusion, int version, int32_t* offset)
{
    TAMPONS t;
    if (!t.alloue(ELT_LIM_ENT, ELT_LIM_REE, ELT_LIM_STR)) return OLF_ERR_MEM;
    ENR e;
    // Four leading records are read over. The last one stays in the buffers and serves to learn
    // the number of counts.
    for (int i = 0; i < 4; ++i) {
        int r = lit_enr(OLF_TYPE_ELEMENT, t, e);
        if (r != 0) return r;
        *offset += e.lg;
    }
    int nc = apprend_entete(t.ent, e.ni, 27);
    std::vector<int> temporaires;
    // glo less fin is the number of slots up to the highest that have no number. As many temporary
    // elements are added before reading, 3 for a glo of 50 and a fin of 47, and deleted at the
    // end.
    for (int32_t i = pos_glo_elt_gen - pos_fin_elt_gen; i > 0; --i) {
        int n = aj_bdd_elt();
        if (n <= 0) break;
        temporaires.push_back(n);
    }
    PROPRIOS proprios;
    int dernier_plan = -1;
    int r = 0;
    for (;;) {
        r = lit_enr(OLF_TYPE_ELEMENT, t, e);
        if (r == BIN_ERR_GENRE) {
            r = 0;
            break;
        }
        if (r != 0) break;
        *offset += e.lg;
        r = lit_element(t, e, nc, fusion, version, &dernier_plan, proprios, offset);
        if (r != 0) break;
    }
    // The read that ended the elements had already started on a record of another type. offset
    // still points to its start, so the file is set back there.
    if (r == 0 && bin_posit_fic(*offset) != 0) r = BIN_ERR_POSITION;
    // k is the patch number the surfaces refer to; it also advances over a record without reals,
    // which is skipped.
    for (int32_t k = 0; r == 0; ++k) {
        r = lit_enr(OLF_TYPE_COURBE, t, e);
        if (r == BIN_ERR_GENRE || r == BIN_ERR_LEC_TAG) {
            r = 0;
            break;
        }
        if (r != 0) break;
        *offset += e.lg;
        if (e.nr > 0) r = lit_carreau(t, e, k, proprios, offset);
    }
    // Done on failure as well, before the caller restores the tables.
    for (int n : temporaires) sup_bdd_elt(n);
    return r;
}

// ---- the machining section ----

constexpr int PRO_LIM_ENT = 500, PRO_LIM_REE = 200, PRO_LIM_STR = 20;

// The first word of a profile holds the cycle in its low byte and the reference count in bits 8 to
// 13: 0x0369 is cycle 105 with count 3.
int l_nocyc_old(int32_t m) { return m & 0xFF; }
int l_compt_pro_old(int32_t m) { return (m >> 8) & 0x3F; }
int l_typebru_old(int32_t m) { return (m >> 6) & 0x3FF; }
int l_couchebru_old(int32_t m) { return m & 0xFF; }
int l_colorbru_old(int32_t m) { return (m & 7) + 8; }

// Sorts cycles for lit_profil: 0 has references and trajectories, 1 references and a geometry
// range, -1 trajectories alone.
int t_cycle_old(int ty)
{
    if (ty == 106 || ty == 107) return -1;
    if (ty == 0 || ty == 140 || ty == 200 || (ty >= 220 && ty <= 224)) return 1;
    return 0;
}

// Picks the layout of the references, 0 to 3, and with it the one of refs_0 to refs_3 that maj_ref
// calls.
int t_indice_old(int ty)
{
    if (ty == 113 || (ty >= 120 && ty <= 127)) return 3;
    if (ty >= 210 && ty <= 212) return 2;
    if (ty == 105 || ty == 116) return 1;
    return 0;
}

// Cycles 3 to 17 without 13 and 14: for these refs_0 reads the reals as angles and gathers the
// approaches on the first reference.
int t_cytou_old(int ty) { return ty >= 3 && ty <= 17 && ty != 13 && ty != 14 ? 1 : 0; }

int l_ptr_old(int32_t v)
{
    // 0 means no trajectory. MAXTRA_gen is the "none" value, and the result is otherwise a slot,
    // since trajectories are read after the profiles.
    if (v == 0) return MAXTRA_gen;
    int s = maj_bin_pnt_tra(v);
    return s < 0 ? MAXTRA_gen : s;
}

// The flags and values of the references of one profile (block 15, block 1 from real 5).
struct REFS_OLD {
    // Read with the bounds n and m at each access, because profiles may store fewer references
    // than a full group.
    const int32_t* drapeaux;  // the three flag words
    const int32_t* v;
    int32_t n;
    const double* x;
    int32_t m;
};

int l_belt_old(const REFS_OLD& R, int i)
{
    // 96 flags in three words: reference 40 is bit 8 of word 1.
    if (i < 0 || i > 95) return 0;
    return (R.drapeaux[i / 32] >> (i % 32)) & 1;
}

int l_pnt_old(int32_t v)
{
    if (v == 0) return MAXELT_gen;
    int s = maj_bin_pnt_geo(v);
    if (s < 0 || s >= MAXELT_gen || tab_glo_elt_gen[s].nbt == 0) return MAXELT_gen;
    int n = tab_enr_elt_gen[s];
    // A deleted element is given as its number with a minus sign, so the reference is kept and
    // still counts as present for pose.
    return valid_elt(n) ? n : -n;
}

int pnt(const REFS_OLD& R, int i) { return i < R.n ? l_pnt_old(R.v[i]) : MAXELT_gen; }
// Present means stored and leading to a record; the loops of the refs_ methods stop at the first
// group whose start is not.
bool pose(const REFS_OLD& R, int i) { return i < R.n && pnt(R, i) != MAXELT_gen; }
double reel(const REFS_OLD& R, int r) { return r < R.m && r >= 0 ? R.x[r] : 0.0; }

void lit_piece(const REFS_OLD& R, int i, int r, REFPROFIL* p)
{
    // Three references in a row, start, end and altitude element, with their flags, plus real r as
    // the altitude value. Missing ones keep the initial values.
    init_refprofil(p);
    p->deb = pnt(R, i);
    p->invdeb = l_belt_old(R, i);
    if (i + 1 < R.n) {
        p->fin = pnt(R, i + 1);
        p->invfin = l_belt_old(R, i + 1);
    }
    if (i + 2 < R.n) p->palt = pnt(R, i + 2);
    p->iextra = l_belt_old(R, i + 2);
    if (r < R.m) p->alt = R.x[r];
}

TRIPLET entree(int e)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = e;
    t.m0 = 1;
    return t;
}

int fin_refs(CYCLE* cyc, int nb, int P)
{
    // The cycle is written with its reference count before the links are added; link k simply
    // names reference k of the first technology.
    cyc->ncrf = nb;
    if (!e_struct_cyc_enr(cyc, 0, P)) return OLF_ERR_CYCLE;
    for (int k = 0; k < nb; ++k) {
        CYCREF c;
        init_cycref(&c);
        c.indtec = 0;
        c.indref = k;
        if (!e_struct_cyc_crf_pro(&c, k, 0, P)) return OLF_ERR_REFERENCE;
    }
    return 0;
}

// Groups of 6 references and 2 reals: group 2 uses references 12 to 17 and reals 4 and 5. Counting
// stops at the first group without a start.
int refs_0(CYCLE* cyc, const REFS_OLD& R, int P)
{
    int c = 0;
    while (pose(R, 6 * c)) ++c;
    if (c == 0) return fin_refs(cyc, 0, P);
    if (!cre_ref_pro(c, P) || !cre_prf_pro(c, P)) return OLF_ERR_REFERENCE;
    bool tour = t_cytou_old(cyc->tycyc) != 0;
    // For the cycles of t_cytou_old, approaches and returns of all groups go to the first
    // reference. The number is that of the last group having one, gaps included: present in groups
    // 0 and 2, it makes 3 entries, the middle one being "no element".
    int dern_app = 0, dern_ret = 0;
    for (int g = 0; g < R.n / 6; ++g) {
        if (pose(R, 6 * g + 4)) dern_app = g + 1;
        if (pose(R, 6 * g + 5)) dern_ret = g + 1;
    }
    for (int k = 0; k < c; ++k) {
        REFERENCE ref;
        REFPROFIL p;
        init_reference(&ref);
        ref.cas = tour ? 10 : 2;
        lit_piece(R, 6 * k, 2 * k, &p);
        ref.pprf = pnt(R, 6 * k + 3);
        ref.iextrp = l_belt_old(R, 6 * k + 3);
        ref.prf = reel(R, 2 * k + 1);
        if (tour) {
            // The two reals are angles in degrees here, stored as radians: 90 becomes about
            // 1.5708. alt is cleared, as its value has moved to vecd.
            ref.vecd.pt[0] = p.alt * PI_OLD / 180.0;
            ref.vecf.pt[0] = ref.prf * PI_OLD / 180.0;
            p.alt = 0.0;
            ref.nbpa = k == 0 ? dern_app : 0;
            ref.nbpr = k == 0 ? dern_ret : 0;
        } else {
            ref.nbpa = pose(R, 6 * k + 4) ? 1 : 0;
            ref.nbpr = pose(R, 6 * k + 5) ? 1 : 0;
        }
        // The profile is stored before the reference that names it through ipr1.
        if (!e_struct_prf_pro(&p, k, P)) return OLF_ERR_REFERENCE;
        ref.ipr1 = k;
        if (!e_struct_ref_pro(&ref, k, P)) return OLF_ERR_REFERENCE;
        for (int j = 0; j < ref.nbpa; ++j) {
            // The group index is j when the entries are gathered on the first reference, and k
            // when each reference has its own.
            TRIPLET a = entree(pnt(R, tour ? 6 * j + 4 : 6 * k + 4));
            e_struct_ref_app_pro(&a, j, k, P);
        }
        for (int j = 0; j < ref.nbpr; ++j) {
            TRIPLET a = entree(pnt(R, tour ? 6 * j + 5 : 6 * k + 5));
            e_struct_ref_ret_pro(&a, j, k, P);
        }
    }
    return fin_refs(cyc, c, P);
}

// One outer contour in profile 0, with islands in profiles 1 and up. The first six references are
// laid out as a group of refs_0; the islands follow.
int refs_1(CYCLE* cyc, const REFS_OLD& R, int P)
{
    if (!cre_ref_pro(1, P)) return OLF_ERR_REFERENCE;
    REFERENCE ref;
    REFPROFIL p;
    init_reference(&ref);
    ref.cas = 3;
    lit_piece(R, 0, 0, &p);
    ref.pprf = pnt(R, 3);
    ref.iextrp = l_belt_old(R, 3);
    ref.prf = reel(R, 1);
    ref.nbpa = pose(R, 4) ? 1 : 0;
    ref.nbpr = pose(R, 5) ? 1 : 0;
    ref.ipr1 = 0;
    // Written once so that approach and return can be attached to it, and again below when the
    // number of islands is known.
    if (!e_struct_ref_pro(&ref, 0, P)) return OLF_ERR_REFERENCE;
    if (ref.nbpa) {
        TRIPLET a = entree(pnt(R, 4));
        e_struct_ref_app_pro(&a, 0, 0, P);
    }
    if (ref.nbpr) {
        TRIPLET a = entree(pnt(R, 5));
        e_struct_ref_ret_pro(&a, 0, 0, P);
    }
    int ilots = 0;
    while (pose(R, 6 + 3 * ilots)) ++ilots;
    ref.nbil = ilots;
    if (!cre_prf_pro(ilots + 1, P) || !e_struct_prf_pro(&p, 0, P) || !e_struct_ref_pro(&ref, 0, P))
        return OLF_ERR_REFERENCE;
    for (int q = 0; q < ilots; ++q) {
        REFERENCE il;
        REFPROFIL pi;
        init_reference(&il);
        il.cas = 4;
        il.ind = q + 1;
        // Islands take three references and one real each: island 1 uses references 9 to 11 and
        // real 3. Its profile is number 2, as 0 is the outer contour.
        lit_piece(R, 6 + 3 * q, 2 + q, &pi);
        if (!e_struct_prf_pro(&pi, q + 1, P)) return OLF_ERR_REFERENCE;
        il.ipr1 = q + 1;
        if (!e_struct_ref_ilo_pro(&il, q, 0, P)) return OLF_ERR_REFERENCE;
    }
    return fin_refs(cyc, 1, P);
}

// Groups of 9 references and 3 reals, each making one reference with two profiles: group k fills
// profiles 2k and 2k + 1.
int refs_2(CYCLE* cyc, const REFS_OLD& R, int P)
{
    int c = 0;
    while (pose(R, 9 * c)) ++c;
    if (c == 0) return fin_refs(cyc, 0, P);
    if (!cre_ref_pro(c, P) || !cre_prf_pro(2 * c, P)) return OLF_ERR_REFERENCE;
    int complets = 0;
    for (int k = 0; k < c; ++k) {
        REFERENCE ref;
        REFPROFIL p;
        init_reference(&ref);
        ref.cas = 5;
        lit_piece(R, 9 * k, 3 * k, &p);
        ref.pprf = pnt(R, 9 * k + 3);
        ref.iextrp = l_belt_old(R, 9 * k + 3);
        ref.prf = reel(R, 3 * k + 1);
        ref.nbpa = pose(R, 9 * k + 4) ? 1 : 0;
        ref.nbpr = pose(R, 9 * k + 5) ? 1 : 0;
        if (!e_struct_prf_pro(&p, 2 * k, P)) return OLF_ERR_REFERENCE;
        ref.ipr1 = 2 * k;
        if (!e_struct_ref_pro(&ref, k, P)) return OLF_ERR_REFERENCE;
        if (ref.nbpa) {
            TRIPLET a = entree(pnt(R, 9 * k + 4));
            e_struct_ref_app_pro(&a, 0, k, P);
        }
        if (ref.nbpr) {
            TRIPLET a = entree(pnt(R, 9 * k + 5));
            e_struct_ref_ret_pro(&a, 0, k, P);
        }
        // A group without its second profile ends the list. It is not counted in complets, so the
        // cycle is linked only to the groups before it.
        if (!pose(R, 9 * k + 6)) break;
        lit_piece(R, 9 * k + 6, 3 * k + 2, &p);
        if (!e_struct_prf_pro(&p, 2 * k + 1, P)) return OLF_ERR_REFERENCE;
        ref.ipr2 = 2 * k + 1;
        // Written a second time to add ipr2, once the second profile exists.
        if (!e_struct_ref_pro(&ref, k, P)) return OLF_ERR_REFERENCE;
        ++complets;
    }
    return fin_refs(cyc, complets, P);
}

int refs_3(CYCLE* cyc, int P)
{
    if (!cre_ref_pro(1, P)) return OLF_ERR_REFERENCE;
    REFERENCE ref;
    init_reference(&ref);
    ref.cas = 6;
    // This layout reads nothing from the file: it makes one reference with one point of initial
    // values.
    ref.nbpt = 1;
    if (!e_struct_ref_pro(&ref, 0, P)) return OLF_ERR_REFERENCE;
    PNTSENS s;
    init_pntsens(&s);
    e_struct_ref_pts_pro(&s, 0, 0, P);
    return fin_refs(cyc, 1, P);
}

}  // namespace

int maj_ref(CYCLE* cyc, REFERENCE*, int genre, const int32_t* drapeaux, const int32_t* v, int32_t n,
            const double* x, int32_t m, int P)
{
    // Negative lengths become 0. lit_profil counts on this, passing n1 - 5 even when the profile
    // has fewer than five reals.
    REFS_OLD R{drapeaux, v, n < 0 ? 0 : n, x, m < 0 ? 0 : m};
    switch (genre) {
    case 0:
        return refs_0(cyc, R, P);
    case 1:
        return refs_1(cyc, R, P);
    case 2:
        return refs_2(cyc, R, P);
    case 3:
        return refs_3(cyc, P);
    default:
        return 0;
    }
}

// Puts the same state on the profiles of P and on the boxes of its references. ref and prf are
// work space of the caller and hold the last records read afterwards.
int maj_ref_prf_eta(REFERENCE* ref, REFPROFIL* prf, ETAT eta, int P)
{
    for (int i = 0; i < tes_prf_pro(P); ++i) {
        if (!l_struct_prf_pro(prf, i, P)) continue;
        prf->eta = eta;
        e_struct_prf_pro(prf, i, P);
    }
    for (int i = 0; i < tes_ref_pro(P); ++i) {
        if (!l_struct_ref_pro(ref, i, P)) continue;
        for (int j = 0; j < ref->nbbo; ++j) {
            BOITE b;
            if (!l_struct_ref_boi_pro(&b, j, i, P)) continue;
            b.eta = eta;
            e_struct_ref_boi_pro(&b, j, i, P);
        }
    }
    return 0;
}

int min_max_bru(int n, const double* fca, double* boite)
{
    // fca holds at most three points of three reals, of which x and y are used. The box is the
    // three minima, then the three maxima.
    if (n > 3) n = 3;
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 2; ++c) {
            double v = fca[3 * i + c];
            if (v < boite[c]) boite[c] = v;
            if (v > boite[3 + c]) boite[3 + c] = v;
        }
    }
    if (boite[1] > boite[4]) return 0;  // no point yet
    // A body of revolution about x: y and z span the largest |y| either way.
    double ymax = std::fmax(std::fabs(boite[1]), std::fabs(boite[4]));
    boite[1] = -ymax;
    boite[4] = ymax;
    boite[2] = -ymax;
    boite[5] = ymax;
    return 0;
}

int histo_brut(int e, int P)
{
    // Three integers, one triplet and one real are reserved before they are filled; a refusal
    // gives 0 and the caller gives up the stock.
    if (!cre_his(e) || !all_ent_his(3, e) || !all_tri_his(1, e) || !all_dou_his(1, e)) return 0;
    e_ent_his(0, 2099, e);
    e_ent_his(1, 2099, e);
    e_ent_his(2, 1, e);
    TRIPLET t;
    init_triplet(&t);
    REFPROFIL p;
    // The triplet names start and end of the first profile of P with their directions; without a
    // profile it stays as initialised.
    if (tes_prf_pro(P) > 0 && l_struct_prf_pro(&p, 0, P)) {
        t.p0 = p.deb;
        t.m0 = p.invdeb;
        t.p1 = p.fin;
        t.m1 = p.invfin;
    }
    e_tri_his(0, t, e);
    e_dou_his(0, 0.01, e);
    return 1;
}

namespace {

// One profile record into a new profile P; the raw-stock profile is reported in *brut.
int lit_profil(TAMPONS& t, const ENR& e, int nc, int version, int* brut)
{
    BLOCS b(t, e, nc, nc);
    int32_t nb[20];
    const int32_t* bi[20] = {};
    const double* br[20] = {};
    const char* bs[20] = {};
    // Twenty blocks whose kinds follow the table below. They are taken in one pass and in order,
    // including those not used later, so that each cursor is right for the next block of its kind.
    for (int k = 0; k < 20; ++k) {
        static const char genre[20] = {'I', 'R', 'S', 'I', 'R', 'S', 'I', 'R', 'S', 'I',
                                       'R', 'S', 'I', 'R', 'S', 'I', 'I', 'I', 'I', 'I'};
        if (genre[k] == 'I') bi[k] = b.entiers(k, &nb[k]);
        else if (genre[k] == 'R') br[k] = b.reels(k, &nb[k]);
        else bs[k] = b.textes(k, &nb[k]);
    }
    // The first two integers, cycle word and profile reference, are read without a further test.
    if (!b.ok || nb[0] < 2) return OLF_ERR_COMPTE;
    if (nb[3] > 40 || nb[4] > 40 || nb[6] > 15 || nb[7] > 20) return OLF_ERR_COMPTE;
    const int32_t* b0 = bi[0];
    int32_t n0 = nb[0];
    int32_t slot = maj_bin_dec_pro(b0[1]);
    int P = place_nouveau(slot, MAXPRO_gen, tab_glo_pro_gen, tab_pos_pro_gen, tab_enr_pro_gen, pos_glo_pro_gen,
                          pos_fin_pro_gen, alloue_bdd_pro, OLF_ERR_ALLOUE);
    if (P < 0) return P;
    // As with elements, a negative reference means a deleted profile, which is placed first.
    if (b0[1] < 0) sup_bdd_pro(P);
    if (!cre_tec_pro(1, P) || !cre_cyc_pro(1, P)) return OLF_ERR_CYCLE;
    TECHNO tec;
    CYCLE cyc;
    OUTIL out;
    init_technologie(&tec);
    init_cycle(&cyc);
    init_outil(&out);
    int32_t w0 = b0[0] & 0xFFFF;
    cyc.tycyc = l_nocyc_old(w0);
    int kind = t_cycle_old(cyc.tycyc);
    int indice = kind == 0 ? t_indice_old(cyc.tycyc) : 0;
    e_comptpro(l_compt_pro_old(w0), P);
    e_bitpro(P);
    // Links between profiles are kept as slots. A value of 0, negative or out of range becomes
    // MAXPRO_gen, the end of the chain.
    auto lien = [&](int i) {
        int32_t v = val(b0, n0, i);
        if (v <= 0 || v >= MAXPRO_gen) return (int)MAXPRO_gen;
        int s = maj_bin_pnt_pro(v);
        return s < 0 ? (int)MAXPRO_gen : s;
    };
    e_lien_pro_enr(P, lien(2), lien(3));
    if (n0 > 7) cyc.couleur = b0[7] + 8;
    if (n0 > 10) cyc.tourelle = b0[10];
    int32_t sw = val(b0, n0, 11);
    // Bit 0 of this word says that a synchronisation follows. The cycle is written first, as the
    // synchronisation is attached to the stored cycle.
    if (n0 > 11 && (sw & 1)) {
        SYNCHRO s;
        init_synchro(&s);
        s.tmaideb = sw & 2;
        s.tmaifin = sw & 4;
        s.tesc = sw & 8;
        if (n0 > 12) s.noesclave = b0[12];
        for (int i = 0; i < SYN_NB_MAI; ++i) {
            if (13 + i < n0) s.nomaideb[i] = b0[13 + i];
            if (18 + i < n0) s.nomaifin[i] = b0[18 + i];
        }
        if (!e_struct_cyc_enr(&cyc, 0, P) || !cre_syn_cyc(0, P) || !e_struct_syn_cyc(&s, 0, P)) return OLF_ERR_CYCLE;
    }
    if (n0 > 23) cyc.couche = b0[23] - 1;
    if (n0 > 24) cyc.set = b0[24] - 1;
    if (n0 > 30) cyc.plan = b0[30] - 1;
    const double* b1 = br[1];
    int32_t n1 = nb[1];
    if (n1 > 3) cyc.posx = b1[3];
    if (n1 > 4) cyc.posy = b1[4];
    if (n1 > 28) cyc.tpsd = b1[28];
    if (n1 > 29) cyc.tpst = b1[29];
    if (n1 > 30) cyc.tpsr = b1[30];
    if (n1 > 31) cyc.tpsf = b1[31];
    if (nb[2] > 0) std::strncpy(cyc.lab, bs[2], 255);
    // Entry i of the file goes to entry i + 1, here and in the tool values below; entry 0 is not
    // taken from the file.
    for (int32_t i = 0; i < nb[3] && i + 1 < TEC_NB_ENT; ++i) tec.ent[i + 1] = bi[3][i];
    for (int32_t i = 0; i < nb[4] && i + 1 < TEC_NB_REE; ++i) tec.ree[i + 1] = br[4][i];
    // The three texts go to places 0, 4 and 2; place 3 is filled further down from block 8.
    const int map5[3] = {0, 4, 2};
    for (int32_t i = 0; i < nb[5] && i < 3; ++i) std::strncpy(tec.str[map5[i]], bs[5] + (size_t)i * 256, 79);
    tec.typcyc = cyc.tycyc;
    cyc.ntec = 1;
    if (!e_struct_cyc_enr(&cyc, 0, P) || !e_struct_cyc_tec_pro(&tec, 0, 0, P)) return OLF_ERR_CYCLE;
    for (int32_t i = 0; i < nb[6] && i + 1 < 16; ++i) out.ent[i + 1] = bi[6][i];
    for (int32_t i = 0; i < nb[7] && i + 1 < 21; ++i) out.ree[i + 1] = br[7][i];
    if (nb[8] > 0) {
        std::strncpy(tec.str[3], bs[8], 79);
        std::strncpy(out.str[0], bs[8], 79);
    }
    // Only cycles 11 and 12 bring a tool into the environment. Such additions are why the snapshot
    // keeps the number of tools.
    out.typout = cyc.tycyc == 11 ? 2102 : cyc.tycyc == 12 ? 2100 : 0;
    if (out.typout != 0) {
        maj_outil_env(&out);
        if (!e_struct_cyc_tec_pro(&tec, 0, 0, P)) return OLF_ERR_CYCLE;
    }
    int32_t drapeaux[3] = {val(b0, n0, 4), val(b0, n0, 5), val(b0, n0, 6)};
    const int32_t* b15 = bi[15];
    int32_t n15 = nb[15];
    if (kind == 0 || kind == 1) {
        REFERENCE ref;
        // The reals of the references start at index 5. With only 3 reals the pointer stops at the
        // end of the block and the length of -2 is read as 0.
        int r = maj_ref(&cyc, &ref, indice, drapeaux, b15, n15, b1 + (n1 > 5 ? 5 : n1), n1 - 5, P);
        if (r != 0) return r;
    }
    // Stores a range of geometry from element d to element f, given as file references; the cycle
    // is written first with its count of 1.
    auto geometrie = [&](int32_t d, int32_t f) {
        CYCGEOM g;
        init_cycgeom(&g);
        g.dgeo = numero_de_slot(maj_bin_pnt_geo(d));
        g.fgeo = numero_de_slot(maj_bin_pnt_geo(f));
        cyc.nbssgeo = 1;
        return e_struct_cyc_enr(&cyc, 0, P) && e_struct_cyc_geo_pro(&g, 0, 0, P);
    };
    // Here the range sits at the end of the reference block, in entries 69 and 70, and is used
    // only if the first reference is set.
    if (kind == 0 && n15 > 70 && b15[0] != 0 && !geometrie(b15[69], b15[70])) return OLF_ERR_CYCLE;
    if (kind == 1) {
        cyc.cas = 1;
        if (!geometrie(val(bi[16], nb[16], 0), val(bi[16], nb[16], 1))) return OLF_ERR_CYCLE;
    }
    if (kind == 0 || kind == -1) {
        const int32_t* b18 = bi[18];
        int32_t n18 = nb[18];
        // Entry 0 is a label, then come groups of 12 trajectory references from version 3004 on,
        // of 10 before; the last two members then keep their initial values.
        int groupe = version >= 3004 ? 12 : 10;
        cyc.label = n18 > 0 ? l_ptr_old(b18[0]) : MAXTRA_gen;
        int c = 0;
        while (5 + c * groupe < n18 && l_ptr_old(b18[5 + c * groupe]) != MAXTRA_gen) ++c;
        cyc.nbsscyc = c;
        if (!e_struct_cyc_enr(&cyc, 0, P)) return OLF_ERR_CYCLE;
        for (int j = 0; j < c; ++j) {
            CYCTRAJET ct;
            init_cyctrajet(&ct);
            PNTTRA* champs[12] = {&ct.dapp, &ct.fapp, &ct.dret, &ct.fret, &ct.dtra, &ct.ftra,
                                  &ct.dtrs, &ct.ftrs, &ct.dcab, &ct.fcab, &ct.dcot, &ct.fcot};
            for (int k = 0; k < groupe; ++k) {
                int i = 1 + j * groupe + k;
                if (i < n18) *champs[k] = l_ptr_old(b18[i]);
            }
            if (!e_struct_cyc_tra_enr(&ct, j, 0, P)) return OLF_ERR_CYCLE;
        }
    }
    ETAT eta;
    init_trietat(&eta);
    const int32_t* b19 = bi[19];
    int32_t n19 = nb[19];
    if (n19 > 0) eta.tripts = b19[0] + 1;
    if (n19 > 1) eta.tridro = b19[1] + 1;
    if (n19 > 2) eta.tricer = b19[2] + 1;
    if (n19 > 3) eta.tribez = b19[3] + 1;
    if (n19 > 6) eta.oui_3d = b19[6] + 1;
    REFERENCE ref;
    REFPROFIL prf;
    // Done after maj_ref, since it goes over the profiles and references stored by then.
    maj_ref_prf_eta(&ref, &prf, eta, P);
    if (!e_struct_cyc_enr(&cyc, 0, P)) return OLF_ERR_CYCLE;
    // Cycle 99 is the raw stock. The latest one wins: valid earlier profiles of that cycle are
    // deleted, and the caller turns the one reported into an element.
    if (cyc.tycyc == 99) {
        *brut = P;
        for (int k = 1; k < P; ++k)
            if (valid_pro(k) && l_tycyc_pro(0, k) == 99) sup_bdd_pro(k);
    }
    return 0;
}

// One stock entry from the records of `type` (3001 or 3002) at the running offset.
struct ENTREE_BRUT {
    // formes holds nine reals for each entry of types.
    std::vector<int32_t> types;
    std::vector<double> formes;
    int couche = 0, couleur = 0;
    // Starts with minima above maxima, so the first point sets both; min_max_bru also recognises
    // by this that no point has come yet.
    double boite[6] = {99999999.9, 99999999.9, 99999999.9, -99999999.9, -99999999.9, -99999999.9};
};

int lit_brut(int32_t type, TAMPONS& t, int nc_pro, ENTREE_BRUT& eb, int32_t* offset)
{
    // The previous reader may have stopped inside a record of another type, so the file is first
    // set to the offset.
    if (bin_posit_fic(*offset) != 0) return BIN_ERR_POSITION;
    ENR e;
    for (bool premier = true;; premier = false) {
        int r = lit_enr(type, t, e);
        // Both codes end the list. Having no record at all is no error and leaves the entry empty.
        if (r == BIN_ERR_GENRE || r == BIN_ERR_LEC_TAG) return 0;
        if (r != 0) return r;
        *offset += e.lg;
        // These records use at most two counts, and their values start right after two, whatever
        // the profile header says.
        int nc = nc_pro < 2 ? nc_pro : 2;
        BLOCS b(t, e, nc, 2);
        if (e.ni < 2) return OLF_ERR_COMPTE;
        int32_t n0, n1;
        const int32_t* b0 = b.entiers(0, &n0);
        const double* b1 = b.reels(1, &n1);
        if (!b.ok) return OLF_ERR_COMPTE;
        int32_t w3 = val(b0, n0, 3) & 0xFFFF, w4 = val(b0, n0, 4) & 0xFFFF;
        int ty = n0 > 4 ? l_typebru_old(w4) : 0;
        // A flag in the first word turns the type negative; the sign is kept in the list and
        // removed for the box.
        if (n0 > 5 && decode_old(b0[0], 1)) ty = -ty;
        // Layer and colour of the stock come from its first record.
        if (premier) {
            eb.couche = l_couchebru_old(w3);
            eb.couleur = l_colorbru_old(w4);
        }
        // Reals the record does not have stay 0, so each form is nine values long.
        double f[9] = {};
        for (int i = 0; i < n1 && i < 9; ++i) f[i] = b1[i];
        eb.types.push_back(ty);
        eb.formes.insert(eb.formes.end(), f, f + 9);
        // The type without its sign serves as the number of points to take into the box, up to
        // three.
        min_max_bru(ty < 0 ? -ty : ty, f, eb.boite);
    }
}

// The entry's arrays from the tracked allocator, or false.
bool tableaux_brut(const ENTREE_BRUT& eb, int32_t** types, double** formes)
{
    // An empty entry gives two null arrays and success. The sizes are 4 bytes a type and 72, nine
    // reals, a form; callers release with the same sizes.
    size_t k = eb.types.size();
    *types = k ? (int32_t*)mallocC(4u * (unsigned)k) : nullptr;
    *formes = k ? (double*)mallocC(72u * (unsigned)k) : nullptr;
    if (k && (!*types || !*formes)) {
        freeC(*types, 4u * (unsigned)k);
        freeC(*formes, 72u * (unsigned)k);
        return false;
    }
    if (k) {
        std::memcpy(*types, eb.types.data(), 4 * k);
        std::memcpy(*formes, eb.formes.data(), 72 * k);
    }
    return true;
}

int lit_stock(int brut, TAMPONS& t, int nc, int32_t* offset)
{
    // The stock is one new element with a history made from the stock profile. Its records come in
    // two lists: the first defines the stock, the second is added to it.
    int e = aj_bdd_elt();
    if (e < 1) return OLF_ERR_ALLOUE;
    if (!histo_brut(e, brut)) return OLF_ERR_ALLOUE;
    ENTREE_BRUT origine, suite;
    int r = lit_brut(OLF_TYPE_BRUT_ORIGINE, t, nc, origine, offset);
    if (r != 0) return r;
    if (!origine.types.empty()) {
        // The plane is that of the first valid element of type 11 from number 12 on, the stock
        // element itself excepted, or 1 when there is none.
        int plan = 1;
        for (int n = 12; n <= pos_fin_elt_gen; ++n)
            if (n != e && valid_elt(n) && l_type(n) == 11) {
                plan = l_plan(n);
                break;
            }
        e_plan(plan, e);
        e_type(3001, e);
        e_couche(origine.couche, e);
        e_color(origine.couleur, e);
    } else {
        e_type(3001, e);
    }
    int32_t* ty;
    double* fo;
    if (!tableaux_brut(origine, &ty, &fo)) return OLF_ERR_BRUT;
    int k = (int)origine.types.size();
    // On success the arrays belong to the element; on refusal they are released here. The same
    // holds for the second list below.
    if (!ecrit_brut_origine_2d(k, ty, fo, origine.boite, e)) {
        freeC(ty, 4u * (unsigned)k);
        freeC(fo, 72u * (unsigned)k);
        return OLF_ERR_BRUT;
    }
    r = lit_brut(OLF_TYPE_BRUT_SUITE, t, nc, suite, offset);
    if (r != 0) return r;
    k = (int)suite.types.size();
    if (!tableaux_brut(suite, &ty, &fo)) return OLF_ERR_BRUT;
    if (!ajoute_brut_2d(k, ty, fo, e)) {
        freeC(ty, 4u * (unsigned)k);
        freeC(fo, 72u * (unsigned)k);
        return OLF_ERR_BRUT;
    }
    return 0;
}

int section_usi(int version, int32_t* offset)
{
    TAMPONS t;
    if (!t.alloue(PRO_LIM_ENT, PRO_LIM_REE, PRO_LIM_STR)) return OLF_ERR_MEM;
    // The element reader ended on a record it could not use, so the position is set again from the
    // offset.
    if (bin_posit_fic(*offset) != 0) return BIN_ERR_POSITION;
    ENR e;
    // The first record only serves to learn the number of counts; its length is added to the
    // offset and profiles start with the next one.
    int r = lit_enr(OLF_TYPE_PROFIL, t, e);
    if (r != 0) return r;
    *offset += e.lg;
    int nc = apprend_entete(t.ent, e.ni, 22);
    std::vector<int> temporaires;
    // Temporary profiles for the slots without number, as in the element section.
    for (int32_t i = pos_glo_pro_gen - pos_fin_pro_gen; i > 0; --i) {
        int n = aj_bdd_pro();
        if (n <= 0) break;
        temporaires.push_back(n);
    }
    int brut = -1;
    for (;;) {
        r = lit_enr(OLF_TYPE_PROFIL, t, e);
        if (r == BIN_ERR_GENRE || r == BIN_ERR_LEC_TAG) {
            r = 0;
            break;
        }
        if (r != 0) break;
        *offset += e.lg;
        r = lit_profil(t, e, nc, version, &brut);
        if (r != 0) break;
    }
    // First and last profile are determined once the whole list has been read.
    if (r == 0) maj_premier_dernier_pro();
    for (int n : temporaires) sup_bdd_pro(n);
    if (r != 0 || brut < 0) return r;
    // The stock records lie behind the profiles, and the offset points there. The stock profile is
    // deleted only once the element made from it is complete.
    r = lit_stock(brut, t, nc, offset);
    if (r == 0) sup_bdd_pro(brut);
    return r;
}

// ---- the trajectory section ----

constexpr int TRA_LIM_ENT = 25, TRA_LIM_REE = 20, TRA_LIM_STR = 5;

// Narrower than for elements: five bits from bit 6. Colour and line style share the decoders of
// the elements.
int l_type_tra_old(int32_t m) { return (m >> 6) & 0x1F; }
int l_couche_tra_old(int32_t m) { return m & 0xFF; }

int lit_polyligne(int T, int32_t c, bool normales, int32_t* offset)
{
    unsigned taille = 24u * (unsigned)c;
    double* d = (double*)mallocC(taille);
    if (!d) return OLF_ERR_POLYLIGNE;
    // Not read through lit_sous_enr, because a record of normals may come back empty, which that
    // method would refuse.
    int32_t lg = 0, ty = OLF_TYPE_REELS, ci = 0, cr = 3 * c, cs = 0;
    int32_t ent0;
    char str0[256];
    int r = bin_lire_fic(&lg, &ty, &ent0, &ci, d, &cr, str0, &cs);
    if (r == 0) {
        *offset += lg;
        if (ci != 0 || cs != 0 || (cr != 3 * c && !(normales && cr == 0))) r = OLF_ERR_COMPTE;
    }
    // No normals stored: the array is given back and the trajectory simply has none.
    if (r == 0 && normales && cr == 0) {
        freeC(d, taille);
        return 0;
    }
    // The array passes to the trajectory on success and is released below otherwise.
    if (r == 0 && !(normales ? e_adrtra_nor(3, c, d, T) : e_adrtra_pol(3, c, d, T))) r = OLF_ERR_POLYLIGNE;
    if (r != 0) freeC(d, taille);
    return r;
}

int lit_trajectoire(TAMPONS& t, const ENR& e, int nc, int fusion, int version, int32_t* offset)
{
    BLOCS b(t, e, nc, nc);
    int32_t n0, n1, n2;
    const int32_t* b0 = b.entiers(0, &n0);
    const double* b1 = b.reels(1, &n1);
    const char* b2 = b.textes(2, &n2);
    // Flags, plane and reference are the first three integers and must be there.
    if (!b.ok || n0 < 3) return OLF_ERR_COMPTE;
    int32_t slot = maj_bin_dec_tra(b0[2]);
    int T = place_nouveau(slot, MAXTRA_gen, tab_glo_tra_gen, tab_pos_tra_gen, tab_enr_tra_gen, pos_glo_tra_gen,
                          pos_fin_tra_gen, alloue_bdd_tra, OLF_ERR_ALLOUE);
    if (T < 0) return T;
    if (b0[2] < 0) sup_bdd_tra(T);
    int32_t f = b0[0];
    if (decode_old(f, 1)) a_sarctra(T);
    if (decode_old(f, 3)) e_ftectra(T);
    e_plantra(maj_bin_numero_plan(b0[1] + 1), T);
    int32_t w3 = val(b0, n0, 3) & 0xFFFF, w4 = val(b0, n0, 4) & 0xFFFF;
    e_couchetra(l_couche_tra_old(w3), T);
    e_typetra(l_type_tra_old(w4), T);
    e_colortra(l_color_old(w4), T);
    e_traittra(l_trait_old(w4), T);
    if (n0 > 5) e_tyretra(b0[5], T);
    // The number of points is the eighth integer; a shorter block means a trajectory without
    // points.
    int32_t c = n0 >= 8 ? b0[7] : 0;
    if (c < 0 || c > 10000000) return OLF_ERR_COMPTE;
    if (c > 0) {
        int r = lit_polyligne(T, c, false, offset);
        // From version 3004 a second record with the normals follows the points, so it must be
        // read even when it is empty.
        if (r == 0 && version >= 3004) r = lit_polyligne(T, c, true, offset);
        if (r != 0) return r;
    }
    if (n0 > 8) e_ngdatra(b0[8], T);
    // At most 12 reals go here; those from index 13 on belong to the block below and to the time.
    e_tabfcatra(1, n1 < 12 ? n1 : 12, b1, T);
    if (decode_old(f, 2)) {
        EDM d;
        init_triedm(&d);
        decode_edm(val(b0, n0, 6), &d);
        if (n1 > 13) d.depdeb = b1[13];
        if (n1 > 14) d.depfin = b1[14];
        if (n1 > 15) d.valray = b1[15];
        e_struct_edm_tra(&d, T);
    }
    if (n1 > 16) e_tempstra(b1[16], T);
    if (n2 > 0) e_strtra(b2, T);
    if (fusion != 0) a_stocktra(T);
    return 0;
}

int section_tra(int fusion, int version, int32_t* offset)
{
    TAMPONS t;
    if (!t.alloue(TRA_LIM_ENT, TRA_LIM_REE, TRA_LIM_STR)) return OLF_ERR_MEM;
    if (bin_posit_fic(*offset) != 0) return BIN_ERR_POSITION;
    ENR e;
    int r = lit_enr(OLF_TYPE_TRAJECTOIRE, t, e);
    // A file without trajectories ends here without error and without change.
    if (r == BIN_ERR_GENRE || r == BIN_ERR_LEC_TAG) return 0;
    if (r != 0) return r;
    // Here the first record is itself a trajectory. It was read to learn the number of counts, the
    // offset was not moved, and the loop reads it again.
    if (bin_posit_fic(*offset) != 0) return BIN_ERR_POSITION;
    int nc = apprend_entete(t.ent, e.ni, 5);
    std::vector<int> temporaires;
    for (int32_t i = pos_glo_tra_gen - pos_fin_tra_gen; i > 0; --i) {
        int n = aj_bdd_tra();
        if (n <= 0) break;
        temporaires.push_back(n);
    }
    for (;;) {
        r = lit_enr(OLF_TYPE_TRAJECTOIRE, t, e);
        if (r == BIN_ERR_GENRE || r == BIN_ERR_LEC_TAG) {
            r = 0;
            break;
        }
        if (r != 0) break;
        *offset += e.lg;
        r = lit_trajectoire(t, e, nc, fusion, version, offset);
        if (r != 0) break;
    }
    for (int n : temporaires) sup_bdd_tra(n);
    // Compacted after the temporary trajectories are gone, and only when the whole section was
    // read.
    if (r == 0) compact_tra();
    return r;
}

}  // namespace

void garde_externe_olf(bool garde)
{
    garde_externe = garde;
}

int lirebddgeo_old(int fusion, int version, int32_t* offset)
{
    change_elts();
    // The elements come first in a file, so this reader always takes a new snapshot.
    prend_avant();
    int r = section_geo(fusion, version, offset);
    // Must come before the end of the reader: the next section compares the tables with these
    // values to join the same snapshot.
    if (r == 0) marque_fin();
    r = fin_lecture(r);
    change_elts();
    return r;
}

int lirebddusi_old(int, int version, int32_t* offset)
{
    // Normally joins the snapshot of the element reader, so a failure here takes back the elements
    // as well.
    suit_avant();
    int r = section_usi(version, offset);
    if (r == 0) marque_fin();
    return fin_lecture(r);
}

int lirebddtra_old(int fusion, int version, int32_t* offset)
{
    suit_avant();
    int r = section_tra(fusion, version, offset);
    // The last section succeeded, so there is nothing left to undo and the maps saved are
    // released. On failure the snapshot must still exist, since fin_lecture restores from it.
    if (r == 0) oublie_avant();
    return fin_lecture(r);
}

// ---- the header record and the whole file ----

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
    // Read into work arrays of the largest size, then copied to tracked arrays of the exact size,
    // which belong to the caller. Texts have 80 characters here, not 256 as in the sections.
    std::vector<int32_t> te(ANC_MAX_ENT);
    std::vector<double> tr(ANC_MAX_REE);
    std::vector<char> ts((size_t)ANC_MAX_STR * 80);
    int32_t type = -1, ci = ANC_MAX_ENT, cr = ANC_MAX_REE, cs = ANC_MAX_STR;
    int r = bin_lire_f80(longueur, &type, te.data(), &ci, tr.data(), &cr, ts.data(), &cs);
    int32_t* e = nullptr;
    double* x = nullptr;
    char* s = nullptr;
    if (r == 0) {
        // A count of 0 gives a null pointer, which is not taken for a shortage.
        e = ci ? (int32_t*)mallocC(4u * (unsigned)ci) : nullptr;
        x = cr ? (double*)mallocC(8u * (unsigned)cr) : nullptr;
        s = cs ? (char*)mallocC(80u * (unsigned)cs) : nullptr;
        if ((ci && !e) || (cr && !x) || (cs && !s)) r = FIC_ERR_MEM_ANCIEN;
    }
    // The outputs were cleared at the start, so on failure the caller has nothing to release; the
    // file is closed. On success it stays open behind the header, with the version taken from the
    // first integer.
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
    // Prepares the translation state for this version; the file is left open for the section
    // readers.
    if (r == 0) init_bin_statiques(*version);
    return r;
}

int maj_plans_entete_inf4_0(int version, int32_t* ent, int32_t ni)
{
    if (version < 3001 || ni < 28 || !ent || ent[10] < 1) return 0;
    // The header holds a table of ent[10] entries of ent[11] integers from index ent[14]. Integer
    // 8 of an entry is a plane number. With 2 entries of 9 from index 20, these are integers 28
    // and 37, and the header needs at least 38.
    int64_t nb = ent[10], taille = ent[11], debut = ent[14];
    // Entries that would reach past the header's integers are left alone.
    if (taille < 9 || debut < 0 || debut + nb * taille > ni) return 0;
    for (int64_t i = 0; i < nb; ++i) {
        int32_t* p = &ent[debut + i * taille + 8];
        // Before version 4000 planes are numbered one lower, the same shift as for elements and
        // trajectories.
        if (version < 4000) *p += 1;
        *p = maj_bin_numero_plan(*p);
    }
    return 0;
}

int lire_bdd_bin_inf_4_0(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                         int32_t** ent, int32_t* ni, double** ree, int32_t* nr, char** str, int32_t* ns)
{
    int32_t offset = 0;
    // The length of the header record becomes the offset from which the first section is read.
    int r = lit_entete_ancien_seul(&offset, repertoire, nom, version, ent, ni, ree, nr, str, ns);
    if (r != 0) return r;
    // Mode 2 wants the header only: the database stays as it is and the file is closed. Mode 1
    // reads no profiles and no trajectories.
    if (mode == 2) {
        init_bin_statiques(*version);
        bin_close_fic();
        return 0;
    }
    // The older readers take back what they placed themselves, unless a copy was needed because
    // the compaction changes the tables: then the copy alone puts the database back.
    BDD_SAUVEE* copie = nullptr;
    r = prepare_lecture_bdd(&copie);
    if (r != 0) {
        bin_close_fic();
        return r;
    }
    init_bin_statiques(*version);
    if (*version < 4000) {
        // With a copy at hand, the section readers must not restore by themselves, as the database
        // would then be put back twice.
        garde_externe_olf(copie != nullptr);
        r = lirebddgeo_old(fusion, *version, &offset);
        if (r == 0 && mode != 1) r = lirebddusi_old(fusion, *version, &offset);
        if (r == 0 && mode != 1) r = lirebddtra_old(fusion, *version, &offset);
        // Cleared again at once, so that readers called directly later restore on their own.
        garde_externe_olf(false);
        // The copy is used up either way: dropped after success, put back after a failure.
        if (r == 0) oublie_bdd_lecture(copie);
        else restaure_bdd_lecture(copie);
    } else {
        // From version 4000 on, another reader takes the sections and is handed the copy.
        r = lit_place_sections_bdd(fusion, mode != 1, copie);
    }
    if (r == 0) maj_plans_entete_inf4_0(*version, *ent, *ni);
    // A reader that failed has already closed the file, hence the test.
    if (fic_bin) bin_close_fic();
    return r;
}
