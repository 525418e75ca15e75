// The sheet globals of a piece: a sheet of 18 window types, 100 pages and 10,000 responses
// written into its field block and read back into the model, against the same block built from
// plain records and read back into them directly with the database's field-block calls. Both
// check what they read against what they wrote; the direct block must equal the sheet's.
#include "gd_banc.h"

#include "bd_glo.h"
#include "gd_globale.h"
#include "gd_listes.h"
#include "gd_voc_store.h"

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Times two ways of carrying one sheet through a GLOBALE block, a tree in which a field of type
// GLO_GLOBALE holds an array of further blocks. Sheet fills the global model once and keeps in
// attendue the records that lit_direct takes from the writer's block. par_la_feuille writes,
// empties and refills that model, so a run starts from what the previous one read back; direct
// works from attendue alone and leaves the model untouched. ecrit_direct and lit_direct must agree
// with each other, and with the sheet's writer, on the place, type and length of the fields.
constexpr int NB_TYPES = 18, NB_PAGES = 100, NB_KINDS = 4, NB_CLES = 25;

struct Rep {
    int8_t o[3];
    double val;
    std::string msg;
    // Compares member by member, o element by element; a NaN in val would make a record differ
    // even from its own copy.
    bool operator==(const Rep&) const = default;
};
struct Page {
    int16_t no;
    std::vector<Rep> reps;
    bool operator==(const Page&) const = default;
};
// The block holds these members in another order: pages in field 0, s in field 1, e in field 2.
struct Cle {
    std::array<int16_t, 4> s;
    std::array<int32_t, 2> e;
    std::vector<Page> pages;
    bool operator==(const Cle&) const = default;
};
struct Ver {
    int16_t no;
    std::vector<Cle> cles;
    bool operator==(const Ver&) const = default;
};
struct Kind {
    int16_t no;
    std::vector<Ver> vers;
    bool operator==(const Kind&) const = default;
};
struct Bdd {
    std::array<int16_t, 6> s;
    std::string adrs, nom;
    uint8_t flag;
    bool operator==(const Bdd&) const = default;
};
// Members stand in the order of the zone's six fields, and the array lengths are the element
// counts written and read: 2 + 12 + 20 + 72 + 256 + 96 = 458 bytes of data. Changing a length here
// changes both what ecrit_direct allocates and what lit_direct copies.
struct Zone {
    int16_t ind;
    std::array<uint8_t, 12> o;
    std::array<int32_t, 5> e;
    std::array<double, 9> d;
    std::array<uint32_t, 64> b;
    std::array<double, 12> ma;
    bool operator==(const Zone&) const = default;
};
struct Type {
    int16_t type;
    std::vector<Zone> zones;
    std::vector<std::array<int16_t, 4>> vues;
    bool operator==(const Type&) const = default;
};
// o, e and d share the single sub-block of field 0; the three lists are fields 1, 2 and 3 of the
// top block.
struct Feuille {
    uint8_t o;
    std::array<int32_t, 4> e;
    std::array<double, 2> d;
    std::vector<Bdd> bdds;
    std::vector<Type> types;
    std::vector<Kind> kinds;
    bool operator==(const Feuille&) const = default;
};

bool champ(GLOBALE* g, int c, int type, int32_t nb)
{
    g->typ[c] = static_cast<int16_t>(type);
    // The count stays 0 until the allocation has succeeded, so a failed field does not announce
    // elements it lacks.
    g->nbe[c] = 0;
    if (!alloue_champs_globale(nb, type, &g->chp[c]))
        return false;
    g->nbe[c] = nb;
    // Plain elements start at zero, including the bytes after the end of a short text. Sub-blocks
    // are left as allocated: the caller sets each one up with alloue_stucture_globale.
    if (nb > 0 && type != GLO_GLOBALE)
        memset(g->chp[c], 0, size_t(nb) * size_t(taille_globale(type)));
    return true;
}
// Views the field as an array of T without looking at typ[c] or nbe[c]; the caller must know the
// element type and stay within the count.
template <class T>
T* val(const GLOBALE* g, int c)
{
    return reinterpret_cast<T*>(g->chp[c]);
}
// Points into the parent's array rather than at a copy, so filling the result fills the tree under
// g.
GLOBALE* sous(const GLOBALE* g, int c, int k) { return val<GLOBALE>(g, c) + k; }
// The element count comes from the array's length and the bytes copied from its size, so T must be
// as wide as one element of the type code: six int16_t make a GLO_INT2 field of 6 and a copy of 12
// bytes.
template <class T, size_t N>
void pose(GLOBALE* g, int c, int type, const std::array<T, N>& a)
{
    champ(g, c, type, N);
    memcpy(g->chp[c], a.data(), sizeof a);
}
// The length copied is that of a, not nbe[c]: the field must hold at least N elements.
template <class T, size_t N>
void prend(const GLOBALE* g, int c, std::array<T, N>& a)
{
    memcpy(a.data(), g->chp[c], sizeof a);
}

// The plain way: the block from the records, then the records from the block.
void ecrit_direct(const Feuille& f, GLOBALE* g)
{
    // A block is given its number of fields before champ or pose fills them, as both write typ,
    // nbe and chp by field index.
    alloue_stucture_globale(4, g);
    champ(g, 0, GLO_GLOBALE, 1);
    GLOBALE* e = sous(g, 0, 0);
    alloue_stucture_globale(3, e);
    pose(e, 0, GLO_OCTET, std::array<uint8_t, 1>{f.o});
    pose(e, 1, GLO_INT4, f.e);
    pose(e, 2, GLO_REEL8, f.d);
    champ(g, 1, GLO_GLOBALE, int32_t(f.bdds.size()));
    for (size_t k = 0; k < f.bdds.size(); k++) {
        GLOBALE* b = sous(g, 1, int(k));
        alloue_stucture_globale(3, b);
        pose(b, 0, GLO_INT2, f.bdds[k].s);
        // One field of two texts of 80 bytes: adrs at byte 0, nom at byte 80. snprintf cuts each
        // at 79 characters and ends it with a zero.
        champ(b, 1, GLO_TXT80, 2);
        snprintf(b->chp[1], 80, "%s", f.bdds[k].adrs.c_str());
        snprintf(b->chp[1] + 80, 80, "%s", f.bdds[k].nom.c_str());
        pose(b, 2, GLO_OCTET, std::array<uint8_t, 1>{f.bdds[k].flag});
    }
    champ(g, 2, GLO_GLOBALE, int32_t(f.types.size()));
    for (size_t k = 0; k < f.types.size(); k++) {
        const Type& t = f.types[k];
        GLOBALE* b = sous(g, 2, int(k));
        alloue_stucture_globale(2, b);
        pose(b, 0, GLO_INT2, std::array<int16_t, 1>{t.type});
        // Two sub-blocks, the zones in 0 and the views in 1. Each has a single field holding its
        // list, so the list's length is that sub-block's nbe[0].
        champ(b, 1, GLO_GLOBALE, 2);
        GLOBALE* zab = sous(b, 1, 0);
        alloue_stucture_globale(1, zab);
        champ(zab, 0, GLO_GLOBALE, int32_t(t.zones.size()));
        for (size_t z = 0; z < t.zones.size(); z++) {
            GLOBALE* c = sous(zab, 0, int(z));
            alloue_stucture_globale(6, c);
            pose(c, 0, GLO_INT2, std::array<int16_t, 1>{t.zones[z].ind});
            pose(c, 1, GLO_OCTET, t.zones[z].o);
            pose(c, 2, GLO_INT4, t.zones[z].e);
            pose(c, 3, GLO_REEL8, t.zones[z].d);
            pose(c, 4, GLO_COUL, t.zones[z].b);
            pose(c, 5, GLO_REEL8, t.zones[z].ma);
        }
        GLOBALE* fgx = sous(b, 1, 1);
        alloue_stucture_globale(1, fgx);
        champ(fgx, 0, GLO_GLOBALE, int32_t(t.vues.size()));
        for (size_t v = 0; v < t.vues.size(); v++) {
            GLOBALE* c = sous(fgx, 0, int(v));
            alloue_stucture_globale(1, c);
            pose(c, 0, GLO_INT2, t.vues[v]);
        }
    }
    champ(g, 3, GLO_GLOBALE, int32_t(f.kinds.size()));
    for (size_t k = 0; k < f.kinds.size(); k++) {
        GLOBALE* gk = sous(g, 3, int(k));
        alloue_stucture_globale(2, gk);
        // From here down to the pages the children are field 0 and the block's own number comes
        // after them, unlike a type, whose number is field 0.
        champ(gk, 0, GLO_GLOBALE, int32_t(f.kinds[k].vers.size()));
        pose(gk, 1, GLO_INT2, std::array<int16_t, 1>{f.kinds[k].no});
        for (size_t v = 0; v < f.kinds[k].vers.size(); v++) {
            const Ver& ver = f.kinds[k].vers[v];
            GLOBALE* gv = sous(gk, 0, int(v));
            alloue_stucture_globale(2, gv);
            champ(gv, 0, GLO_GLOBALE, int32_t(ver.cles.size()));
            pose(gv, 1, GLO_INT2, std::array<int16_t, 1>{ver.no});
            for (size_t c = 0; c < ver.cles.size(); c++) {
                const Cle& cle = ver.cles[c];
                GLOBALE* gc = sous(gv, 0, int(c));
                alloue_stucture_globale(3, gc);
                champ(gc, 0, GLO_GLOBALE, int32_t(cle.pages.size()));
                pose(gc, 1, GLO_INT2, cle.s);
                pose(gc, 2, GLO_INT4, cle.e);
                for (size_t p = 0; p < cle.pages.size(); p++) {
                    const Page& page = cle.pages[p];
                    GLOBALE* gp = sous(gc, 0, int(p));
                    alloue_stucture_globale(2, gp);
                    champ(gp, 0, GLO_GLOBALE, int32_t(page.reps.size()));
                    pose(gp, 1, GLO_INT2, std::array<int16_t, 1>{page.no});
                    for (size_t r = 0; r < page.reps.size(); r++) {
                        GLOBALE* gr = sous(gp, 0, int(r));
                        alloue_stucture_globale(3, gr);
                        // o is a plain C array, which pose does not accept, hence the separate
                        // allocation and copy.
                        champ(gr, 0, GLO_OCTET, 3);
                        memcpy(gr->chp[0], page.reps[r].o, 3);
                        pose(gr, 1, GLO_REEL8, std::array<double, 1>{page.reps[r].val});
                        champ(gr, 2, GLO_TXT256, 1);
                        snprintf(gr->chp[2], 256, "%s", page.reps[r].msg.c_str());
                    }
                }
            }
        }
    }
}

// Walks the tree with the counts stored in it, so an empty list gives an empty vector. The records
// own copies of all they hold, and the block can be released as soon as this returns. It reads the
// writer's block as well as the direct one.
Feuille lit_direct(const GLOBALE* g)
{
    Feuille f{};
    const GLOBALE* e = sous(g, 0, 0);
    f.o = val<uint8_t>(e, 0)[0];
    prend(e, 1, f.e);
    prend(e, 2, f.d);
    for (int k = 0; k < g->nbe[1]; k++) {
        const GLOBALE* b = sous(g, 1, k);
        Bdd d{};
        prend(b, 0, d.s);
        // strnlen stops at 80, so a text filling its whole slot without a final zero does not run
        // into the next one.
        d.adrs.assign(b->chp[1], strnlen(b->chp[1], 80));
        d.nom.assign(b->chp[1] + 80, strnlen(b->chp[1] + 80, 80));
        d.flag = val<uint8_t>(b, 2)[0];
        f.bdds.push_back(std::move(d));
    }
    for (int k = 0; k < g->nbe[2]; k++) {
        const GLOBALE* b = sous(g, 2, k);
        Type t{};
        t.type = val<int16_t>(b, 0)[0];
        const GLOBALE* zab = sous(b, 1, 0);
        for (int z = 0; z < zab->nbe[0]; z++) {
            const GLOBALE* c = sous(zab, 0, z);
            Zone zo{};
            zo.ind = val<int16_t>(c, 0)[0];
            prend(c, 1, zo.o);
            prend(c, 2, zo.e);
            prend(c, 3, zo.d);
            prend(c, 4, zo.b);
            prend(c, 5, zo.ma);
            t.zones.push_back(zo);
        }
        const GLOBALE* fgx = sous(b, 1, 1);
        for (int v = 0; v < fgx->nbe[0]; v++) {
            std::array<int16_t, 4> a;
            prend(sous(fgx, 0, v), 0, a);
            t.vues.push_back(a);
        }
        f.types.push_back(std::move(t));
    }
    for (int k = 0; k < g->nbe[3]; k++) {
        const GLOBALE* gk = sous(g, 3, k);
        Kind kind{val<int16_t>(gk, 1)[0], {}};
        for (int v = 0; v < gk->nbe[0]; v++) {
            const GLOBALE* gv = sous(gk, 0, v);
            Ver ver{val<int16_t>(gv, 1)[0], {}};
            for (int c = 0; c < gv->nbe[0]; c++) {
                const GLOBALE* gc = sous(gv, 0, c);
                Cle cle{};
                prend(gc, 1, cle.s);
                prend(gc, 2, cle.e);
                for (int p = 0; p < gc->nbe[0]; p++) {
                    const GLOBALE* gp = sous(gc, 0, p);
                    Page page{val<int16_t>(gp, 1)[0], {}};
                    for (int r = 0; r < gp->nbe[0]; r++) {
                        const GLOBALE* gr = sous(gp, 0, r);
                        Rep rep{};
                        memcpy(rep.o, gr->chp[0], 3);
                        rep.val = val<double>(gr, 1)[0];
                        rep.msg.assign(gr->chp[2], strnlen(gr->chp[2], 256));
                        page.reps.push_back(std::move(rep));
                    }
                    cle.pages.push_back(std::move(page));
                }
                ver.cles.push_back(std::move(cle));
            }
            kind.vers.push_back(std::move(ver));
        }
        f.kinds.push_back(std::move(kind));
    }
    return f;
}

// Built once, and left with the model still holding the sheet. Nothing here fills the model a
// second time, so it must still hold that sheet when the benchmarks run.
struct Sheet {
    bool ok = false;
    Feuille attendue;  // the sheet as plain records, from the block its writer gives
    Sheet()
    {
        gdbench::Banc* banc = gdbench::banc();
        if (!banc)
            return;
        banc->vide();
        gd_init_liste_bdd();
        gd_init_liste_fen();
        gd_init_liste_voc();
        for (int b = 0; b < 10; b++) {
            GD_SBDDGDAO m;
            gd_init_membre_liste_bdd(&m);
            // Cycles through 1 to 4: database 3 gets 4, database 4 gets 1 again.
            m.famille = int16_t(1 + b % 4);
            const std::string nom = "PIECE" + std::to_string(b) + ".PCE";
            string_alloc(&m.nom_bdd, nom.c_str(), -1);
            string_alloc(&m.adrs, "/data/pieces", -1);
            gd_append_membre_liste_bdd(&m);
        }
        for (int t = 1; t <= NB_TYPES; t++)
            gd_cree_sfen_default(t, 1, 0, 0, -1, t % 10);
        // Starts at 2 because the types just created already have their first page: 1 + 99 gives
        // the 100 zones checked below.
        for (int p = 2; p <= NB_PAGES; p++)
            gd_cree_page_supp(p % 10);
        const int kinds[NB_KINDS] = {1, 2, 3, 10};
        for (int k : kinds)
            for (int c = 0; c < NB_CLES; c++) {
                // The same k, 1 + c and 200 + c go to the key and to its responses; for c = 24
                // these are 25 and 224. They must change together.
                gd_nouvelle_clef(k, 0, 1 + c, 0, 0, 0, -1, 200 + c);
                for (int p = 1; p <= NB_PAGES; p++) {
                    const std::string msg = "response " + std::to_string(k) + "." + std::to_string(c) + "." +
                                            std::to_string(p);
                    // p + 0.5 is exact in binary, so the values 1.5 to 100.5 can be compared with
                    // plain equality.
                    gd_nouvelle_reponse(k, 0, 1 + c, 0, 200 + c, p, c % 8, 1, 0, msg.c_str(), p + 0.5);
                }
            }
        GLOBALE g{};
        if (gd_cree_globale_gdao(&g) != 1)
            return;
        // The baseline is what the writer puts in its block, not the arguments passed above; only
        // the counts are checked against those.
        attendue = lit_direct(&g);
        desalloue_stucture_globale(&g);
        size_t reponses = 0;
        for (const Kind& k : attendue.kinds)
            for (const Ver& v : k.vers)
                for (const Cle& c : v.cles)
                    for (const Page& p : c.pages)
                        reponses += p.reps.size();
        // 4 * 25 * 100 = 10,000 responses are expected. The number of types is tested before
        // types[0] is read, so an empty list makes ok false instead of being indexed.
        ok = reponses == NB_KINDS * NB_CLES * NB_PAGES && attendue.types.size() == NB_TYPES &&
             attendue.types[0].zones.size() == NB_PAGES;
    }
};

Sheet& sheet()
{
    // Built at the first call. Both benchmarks test ok before their loop, which keeps the building
    // out of the measured time.
    static Sheet s;
    return s;
}

// The sheet's way: its block written from the model, the model emptied and read back from it.
bool par_la_feuille()
{
    GLOBALE g{};
    // A failed write returns before anything is freed, with the model not yet emptied.
    if (gd_cree_globale_gdao(&g) != 1)
        return false;
    // Emptied first, so that what the model holds afterwards can only come from the block.
    gd_free_liste_bdd();
    gd_free_liste_fen();
    gd_libere_voc();
    const bool lu = gd_lit_globale_gdao(&g) == 1;
    // Released whether or not the reading succeeded, and only once it is over, since the reader
    // works from this block.
    desalloue_stucture_globale(&g);
    return lu;
}

bool direct(Feuille& relue)
{
    GLOBALE g{};
    ecrit_direct(sheet().attendue, &g);
    relue = lit_direct(&g);
    desalloue_stucture_globale(&g);
    // This comparison belongs to the time measured for the direct way; the sheet's way is compared
    // by modele_intact, outside the timing.
    return relue == sheet().attendue;
}

// What the model holds now, as the sheet's writer gives it.
bool modele_intact()
{
    GLOBALE g{};
    if (gd_cree_globale_gdao(&g) != 1)
        return false;
    // The records compared are a temporary of their own, so only the result is needed when the
    // block goes.
    const bool same = lit_direct(&g) == sheet().attendue;
    desalloue_stucture_globale(&g);
    return same;
}

void BM_SheetGlobalsRoundTrip(benchmark::State& state)
{
    if (!sheet().ok) {
        state.SkipWithError("no sheet");
        return;
    }
    // After a first failure the && skips the work of the remaining iterations, and the error is
    // reported after the loop.
    bool bon = true;
    for (auto _ : state)
        bon = bon && par_la_feuille();
    // One check after the loop is enough to catch a lost record: each pass writes what the last
    // one read, so the loss carries on to the end.
    if (!bon || !modele_intact())
        state.SkipWithError("the sheet read back differs from the one written");
    state.counters["responses"] = NB_KINDS * NB_CLES * NB_PAGES;
}
BENCHMARK(BM_SheetGlobalsRoundTrip)->Unit(benchmark::kMillisecond);

void BM_FieldBlockDirectly(benchmark::State& state)
{
    if (!sheet().ok) {
        state.SkipWithError("no sheet");
        return;
    }
    Feuille relue;
    bool bon = true;
    // Does not touch the model, which therefore still holds the sheet when par_la_feuille needs it
    // below.
    for (auto _ : state)
        bon = bon && direct(relue);
    if (!bon)
        state.SkipWithError("the records read back differ from those written");
    // The sheet's way on the same sheet, timed here too: the ratio of the two.
    const auto t0 = std::chrono::steady_clock::now();
    const bool feuille = par_la_feuille();
    const auto t1 = std::chrono::steady_clock::now();
    // Its result is not needed, as the loop has already compared the same records; this run only
    // gives the time to divide by.
    direct(relue);
    const auto t2 = std::chrono::steady_clock::now();
    // Called after t2, so writing and comparing the model once more counts in neither duration.
    if (!feuille || !modele_intact())
        state.SkipWithError("the sheet's way reads back another sheet");
    // Above 1 the sheet's way is the slower: 30 ms against 20 ms gives 1.5. It rests on a single
    // run of each, not on the loop's average.
    state.counters["sheet_over_direct"] =
        std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count();
}
BENCHMARK(BM_FieldBlockDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
