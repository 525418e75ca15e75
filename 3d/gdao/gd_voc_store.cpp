// The vocabulary store: kinds, versions, keys, pages and responses, each level a growable array
// that grows and shrinks one record at a time through the tracked allocator.
#include "gd_voc_store.h"

#include "bd_loc.h"
#include "tk_lis.h"

#include <cstdio>
#include <cstring>

namespace {

// Root of the whole store: kinds hold versions, versions keys, keys pages, pages responses. Each
// record owns the array below it, so freeing goes from the bottom up, and growing an array can
// move its records.
GD_LISTE_TYPE type_vocab = {0, nullptr};

// Numbers kept on 8 signed bits compare with the low 8 bits of the number asked for.
int8_t octet(int n) { return static_cast<int8_t>(static_cast<uint8_t>(n & 0xff)); }

// One more record at the end of an array of n; false (array and count kept) when memory runs out.
template <class T>
bool agrandit(T*& tab, uint16_t& n, const T& rec)
{
    // The count is 16 bits wide, so the array stops at 65535 records rather than wrap to 0.
    if (n == UINT16_MAX)
        return false;
    // The old size goes to the allocator as well as the new one, so n must match the block
    // exactly; it is raised only once the record is in place.
    T* t = static_cast<T*>(reallocC(tab, n * sizeof(T), (n + 1) * sizeof(T)));
    if (!t)
        return false;
    t[n] = rec;
    tab = t;
    n++;
    return true;
}

// Frees the array alone; what its records own must be freed before, and n must still be the
// allocated count.
template <class T>
void libere_tableau(T*& tab, uint16_t& n)
{
    if (tab)
        freeC(tab, n * sizeof(T));
    tab = nullptr;
    n = 0;
}

// ---- Responses.

void gd_init_reponse(GD_LISTE_PAGE* p)
{
    p->max_reponse = 0;
    p->reponse = nullptr;
}

void gd_copie_texte(tabchar* s, const char* msg)
{
    // A text that cannot be kept leaves the response with an empty one.
    if (string_alloc(s, msg ? msg : "", -1) != 0)
        string_alloc(s, "", 0);
}

bool gd_ajoute_reponse(GD_LISTE_PAGE* p, int no_zone, int type, int format, const char* msg, double val)
{
    // The text is allocated before the array grows, so it is released below if the record finds no
    // place.
    GD_REPONSE r{octet(no_zone), octet(type), octet(format), {nullptr, -1}, val};
    gd_copie_texte(&r.msg, msg);
    if (agrandit(p->reponse, p->max_reponse, r))
        return true;
    string_desalloc(&r.msg);
    return false;
}

void gd_desalloue_reponse(GD_LISTE_PAGE* p)
{
    if (p->max_reponse == 0)
        return;
    for (int i = 0; i < p->max_reponse; i++)
        string_desalloc(&p->reponse[i].msg);
    libere_tableau(p->reponse, p->max_reponse);
}

int gd_trouve_reponse(const GD_LISTE_PAGE* p, int no_zone)
{
    // Zones are compared on 8 bits: 300 is reduced to 44, so it finds the response of zone 44.
    for (int i = 0; i < p->max_reponse; i++)
        if (p->reponse[i].no_zone == octet(no_zone))
            return i;
    return -1;
}

void gd_change_reponse(GD_LISTE_PAGE* p, int no_zone, const char* msg, double val)
{
    const int i = gd_trouve_reponse(p, no_zone);
    if (i < 0)
        return;
    GD_REPONSE& r = p->reponse[i];
    // The old text is freed before the new one is copied, so msg must not point to the stored
    // text. Type and format stay as first recorded.
    string_desalloc(&r.msg);
    gd_copie_texte(&r.msg, msg);
    r.val = val;
}

void gd_supprime_reponse(GD_LISTE_PAGE* p, int no_zone)
{
    const int i = gd_trouve_reponse(p, no_zone);
    if (i < 0)
        return;
    const int dernier = p->max_reponse - 1;
    string_desalloc(&p->reponse[i].msg);
    // The last response fills the hole, so order is not kept: removing zone 1 from 1, 2, 3 leaves
    // 3, 2.
    p->reponse[i] = p->reponse[dernier];
    // An emptied page gives up its array, and libere_tableau needs the count still at 1.
    if (dernier == 0) {
        libere_tableau(p->reponse, p->max_reponse);
        return;
    }
    // A smaller block; when none is given, the tail of the old one goes back instead.
    GD_REPONSE* t = static_cast<GD_REPONSE*>(
        reallocC(p->reponse, p->max_reponse * sizeof(GD_REPONSE), dernier * sizeof(GD_REPONSE)));
    if (t)
        p->reponse = t;
    else
        freeC(&p->reponse[dernier], sizeof(GD_REPONSE));
    // The count drops only after the resize, which needed the old size.
    p->max_reponse = static_cast<uint16_t>(dernier);
}

// ---- Pages.

void gd_init_liste_page(GD_CLEF* c)
{
    c->max_page = 0;
    c->page = nullptr;
}

bool gd_ajoute_liste_page(GD_CLEF* c, int no_page)
{
    GD_LISTE_PAGE p;
    // Page numbers are kept on 16 bits and searched with the same cast, so both sides agree.
    p.no_page = static_cast<uint16_t>(no_page);
    gd_init_reponse(&p);
    return agrandit(c->page, c->max_page, p);
}

void gd_desalloue_liste_page(GD_CLEF* c)
{
    if (c->max_page == 0)
        return;
    for (int i = 0; i < c->max_page; i++)
        gd_desalloue_reponse(&c->page[i]);
    libere_tableau(c->page, c->max_page);
}

int gd_trouve_liste_page(const GD_CLEF* c, int no_page)
{
    for (int i = 0; i < c->max_page; i++)
        if (c->page[i].no_page == static_cast<uint16_t>(no_page))
            return i;
    return -1;
}

// Gives the index of the page, adding it when absent; the new page is searched for again, and -1
// means it could not be added.
int gd_trouve_cree_liste_page(GD_CLEF* c, int no_page)
{
    const int i = gd_trouve_liste_page(c, no_page);
    if (i >= 0)
        return i;
    return gd_ajoute_liste_page(c, no_page) ? gd_trouve_liste_page(c, no_page) : -1;
}

// ---- Keys.

void gd_init_liste_clef(GD_LISTE_CLEF* v)
{
    v->max_clef = 0;
    v->clef = nullptr;
}

// Appends without looking for an equal key; searches return the first match.
bool gd_ajoute_liste_clef(GD_LISTE_CLEF* v, int no_ch, int qu_rep, int cst, int no_att, int type, int no_clef)
{
    GD_CLEF c{static_cast<uint16_t>(no_ch), octet(qu_rep), octet(cst), octet(no_att), type, no_clef, 0, nullptr};
    gd_init_liste_page(&c);
    return agrandit(v->clef, v->max_clef, c);
}

void gd_desalloue_liste_clef(GD_LISTE_CLEF* v)
{
    if (v->max_clef == 0)
        return;
    // Pages are freed key by key first; once the key array is gone, nothing points to them.
    for (int i = 0; i < v->max_clef; i++)
        gd_desalloue_liste_page(&v->clef[i]);
    libere_tableau(v->clef, v->max_clef);
}

int gd_trouve_liste_clef(const GD_LISTE_CLEF* v, int no_ch, int quest_rep, int no_clef)
{
    for (int i = 0; i < v->max_clef; i++) {
        const GD_CLEF& c = v->clef[i];
        if (c.no_clef != no_clef || c.qu_rep != quest_rep)
            continue;
        // A field number of 0 or less matches any field, so the first key with the right number
        // and flag is taken.
        if (no_ch > 0 && c.no_ch != static_cast<uint16_t>(no_ch))
            continue;
        return i;
    }
    return -1;
}

// ---- Versions.

void gd_init_liste_version(GD_LISTE_VERSION* t)
{
    t->max_version = 0;
    t->version = nullptr;
}

bool gd_ajoute_liste_version(GD_LISTE_VERSION* t, int no_ver)
{
    GD_LISTE_CLEF v;
    // Version 200 is stored as -56; the search converts its argument the same way and still finds
    // it.
    v.no_ver = octet(no_ver);
    gd_init_liste_clef(&v);
    return agrandit(t->version, t->max_version, v);
}

void gd_desalloue_liste_version(GD_LISTE_VERSION* t)
{
    if (t->max_version == 0)
        return;
    for (int i = 0; i < t->max_version; i++)
        gd_desalloue_liste_clef(&t->version[i]);
    libere_tableau(t->version, t->max_version);
}

int gd_trouve_liste_version(const GD_LISTE_VERSION* t, int no_ver)
{
    for (int i = 0; i < t->max_version; i++)
        if (t->version[i].no_ver == octet(no_ver))
            return i;
    return -1;
}

int gd_trouve_cree_liste_version(GD_LISTE_VERSION* t, int no_ver)
{
    const int i = gd_trouve_liste_version(t, no_ver);
    if (i >= 0)
        return i;
    return gd_ajoute_liste_version(t, no_ver) ? gd_trouve_liste_version(t, no_ver) : -1;
}

// ---- Kinds.

void gd_init_liste_type(GD_LISTE_TYPE* r)
{
    r->max_type = 0;
    r->type = nullptr;
}

bool gd_ajoute_liste_type(GD_LISTE_TYPE* r, int no_type)
{
    GD_LISTE_VERSION t;
    t.no_type = octet(no_type);
    gd_init_liste_version(&t);
    return agrandit(r->type, r->max_type, t);
}

void gd_desalloue_liste_type(GD_LISTE_TYPE* r)
{
    if (r->max_type == 0)
        return;
    for (int i = 0; i < r->max_type; i++)
        gd_desalloue_liste_version(&r->type[i]);
    libere_tableau(r->type, r->max_type);
}

int gd_trouve_liste_type(const GD_LISTE_TYPE* r, int no_type)
{
    for (int i = 0; i < r->max_type; i++)
        if (r->type[i].no_type == octet(no_type))
            return i;
    return -1;
}

// Adding a kind can move the array, so references to kinds taken earlier must not be kept across
// this call.
int gd_trouve_cree_liste_type(GD_LISTE_TYPE* r, int no_type)
{
    const int i = gd_trouve_liste_type(r, no_type);
    if (i >= 0)
        return i;
    return gd_ajoute_liste_type(r, no_type) ? gd_trouve_liste_type(r, no_type) : -1;
}

// The key of (kind, version, field, flag, key number), or null.
GD_CLEF* gd_cherche_clef(int type, int version, int no_ch, int quest_rep, int clef)
{
    const int t = gd_trouve_liste_type(&type_vocab, type);
    if (t < 0)
        return nullptr;
    GD_LISTE_VERSION& lv = type_vocab.type[t];
    const int v = gd_trouve_liste_version(&lv, version);
    if (v < 0)
        return nullptr;
    const int c = gd_trouve_liste_clef(&lv.version[v], no_ch, quest_rep, clef);
    // The pointer leads into the store's own array, so it must not be kept once keys, versions or
    // kinds are added or freed.
    return c < 0 ? nullptr : &lv.version[v].clef[c];
}

// A key with cst 1 has one set of responses for all pages, kept under page 1: what is written for
// page 3 is read back for page 7.
int page_de(const GD_CLEF* c, int page) { return c->cst == 1 ? 1 : page; }

}  // namespace

int gd_init_liste_voc(void)
{
    // Only resets the root, without freeing; on a filled store gd_libere_voc comes first.
    gd_init_liste_type(&type_vocab);
    return 0;
}

// Frees every level and leaves an empty store that can be filled again.
int gd_libere_voc(void)
{
    gd_desalloue_liste_type(&type_vocab);
    gd_init_liste_type(&type_vocab);
    return 0;
}

int gd_free_liste_voc(void) { return gd_libere_voc(); }

int gd_nb_liste_voc_type(void) { return type_vocab.max_type; }

// The copy is shallow: its arrays are still the store's, so the caller must not free them or use
// them after the store changes. The getters below work the same way, each taking the record the
// previous one gave.
int gd_get_membre_liste_voc_type(int ind, GD_LISTE_VERSION* membre)
{
    if (ind < 0 || ind >= type_vocab.max_type)
        return 1;
    *membre = type_vocab.type[ind];
    return 0;
}

int gd_get_membre_liste_voc_version(GD_LISTE_VERSION* l, int ind, GD_LISTE_CLEF* membre)
{
    if (ind < 0 || ind >= l->max_version)
        return 1;
    *membre = l->version[ind];
    return 0;
}

int gd_get_membre_liste_voc_clef(GD_LISTE_CLEF* l, int ind, GD_CLEF* membre)
{
    if (ind < 0 || ind >= l->max_clef)
        return 1;
    *membre = l->clef[ind];
    return 0;
}

int gd_get_membre_liste_voc_page(GD_CLEF* c, int ind, GD_LISTE_PAGE* membre)
{
    if (ind < 0 || ind >= c->max_page)
        return 1;
    *membre = c->page[ind];
    return 0;
}

int gd_get_membre_liste_voc_reponse(GD_LISTE_PAGE* p, int ind, GD_REPONSE* membre)
{
    if (ind < 0 || ind >= p->max_reponse)
        return 1;
    *membre = p->reponse[ind];
    return 0;
}

// Missing kinds and versions are created on the way, so no setup is needed before the first key.
// Returns 0 when one of them cannot be added.
int gd_nouvelle_clef(int typeg, int version, int no_champ, int quest_rep, int voc_cst, int no_attach, int type,
                     int clef)
{
    const int t = gd_trouve_cree_liste_type(&type_vocab, typeg);
    if (t < 0)
        return 0;
    // Growing the versions does not move the kinds, so this reference stays valid through the next
    // call.
    GD_LISTE_VERSION& lv = type_vocab.type[t];
    const int v = gd_trouve_cree_liste_version(&lv, version);
    if (v < 0)
        return 0;
    gd_ajoute_liste_clef(&lv.version[v], no_champ, quest_rep, voc_cst, no_attach, type, clef);
    return 1;
}

int gd_nouvelle_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone,
                        int type_ch, int format, const char* msg, double val)
{
    // The key must have been declared with gd_nouvelle_clef; the page, unlike it, is created on
    // demand.
    GD_CLEF* c = gd_cherche_clef(type, version, no_ch, quest_rep, clef);
    if (!c)
        return 0;
    const int p = gd_trouve_cree_liste_page(c, page_de(c, page));
    if (p < 0)
        return 0;
    GD_LISTE_PAGE& lp = c->page[p];
    // One response per zone: a second one replaces the text and value only, and type_ch and format
    // are then ignored.
    if (gd_trouve_reponse(&lp, no_zone) < 0)
        gd_ajoute_reponse(&lp, no_zone, type_ch, format, msg, val);
    else
        gd_change_reponse(&lp, no_zone, msg, val);
    return 1;
}

int gd_retourne_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone,
                        int* type_ch, int* format, char* msg, double* val)
{
    // The text is emptied before any lookup, so a result of 0 leaves msg empty and the other
    // outputs untouched. msg needs room for 256 characters.
    msg[0] = 0;
    GD_CLEF* c = gd_cherche_clef(type, version, no_ch, quest_rep, clef);
    if (!c)
        return 0;
    const int p = gd_trouve_liste_page(c, page_de(c, page));
    if (p < 0)
        return 0;
    const int r = gd_trouve_reponse(&c->page[p], no_zone);
    if (r < 0)
        return 0;
    const GD_REPONSE& rep = c->page[p].reponse[r];
    *type_ch = rep.type;
    *format = rep.format;
    // A longer text (from a piece) is cut at the caller's 255 characters.
    snprintf(msg, 256, "%s", rep.msg.len >= 0 && rep.msg.str ? rep.msg.str : "");
    *val = rep.val;
    return 1;
}

int gd_annule_reponse(int type, int version, int no_ch, int quest_rep, int clef, int page, int no_zone)
{
    const int t = gd_trouve_liste_type(&type_vocab, type);
    if (t < 0)
        return 0;
    GD_LISTE_VERSION& lv = type_vocab.type[t];
    int debut = 0, fin = lv.max_version;
    // Version -1 covers every version of the kind; any other value narrows the range to the one
    // found.
    if (version != -1) {
        debut = gd_trouve_liste_version(&lv, version);
        if (debut < 0)
            return 0;
        fin = debut + 1;
    }
    int ok = 0;
    for (int v = debut; v < fin; v++) {
        const int c = gd_trouve_liste_clef(&lv.version[v], no_ch, quest_rep, clef);
        if (c < 0)
            continue;
        GD_CLEF& k = lv.version[v].clef[c];
        const int p = gd_trouve_liste_page(&k, page_de(&k, page));
        if (p < 0)
            continue;
        gd_supprime_reponse(&k.page[p], no_zone);
        // The result says that the page was found; a zone without a response there gives 1 too.
        ok = 1;
    }
    return ok;
}

int gd_copie_liste_clef(int type, int version, LI* lnoch, LI* lqrep, LI* latt, LI* ltype, LI* lclef)
{
    const int t = gd_trouve_liste_type(&type_vocab, type);
    if (t < 0)
        return 1;
    const GD_LISTE_VERSION& lv = type_vocab.type[t];
    const int v = gd_trouve_liste_version(&lv, version);
    if (v < 0)
        return 1;
    const GD_LISTE_CLEF& l = lv.version[v];
    // One entry per key goes to each list, so the same rank in the five lists describes one key if
    // they were of equal length on entry.
    for (int i = 0; i < l.max_clef; i++) {
        Tliappend(l.clef[i].no_ch, lnoch);
        Tliappend(l.clef[i].qu_rep, lqrep);
        Tliappend(l.clef[i].no_att, latt);
        Tliappend(l.clef[i].type, ltype);
        Tliappend(l.clef[i].no_clef, lclef);
    }
    return 0;
}

int gd_affiche_reponse(void)
{
    for (int t = 0; t < type_vocab.max_type; t++) {
        const GD_LISTE_VERSION& lv = type_vocab.type[t];
        printf("Type : %d\n", lv.no_type);
        for (int v = 0; v < lv.max_version; v++) {
            const GD_LISTE_CLEF& lc = lv.version[v];
            printf("\tVersion : %d\n", lc.no_ver);
            for (int c = 0; c < lc.max_clef; c++) {
                const GD_CLEF& k = lc.clef[c];
                printf("\t\tType : %d\n", k.type);
                printf("\t\tClef : %d\n", k.no_clef);
                for (int p = 0; p < k.max_page; p++) {
                    printf("\t\t\tPage : %d\n", p);
                    const GD_LISTE_PAGE& lp = k.page[p];
                    for (int r = 0; r < lp.max_reponse; r++) {
                        const GD_REPONSE& rep = lp.reponse[r];
                        printf("\t\t\t\t Zone=%d \n", rep.no_zone);
                        printf("\t\t\t\t type=%c \n", rep.type);
                        printf("\t\t\t\t format=%d \n", rep.format);
                        printf("\t\t\t\t val =%lf \n", rep.val);
                        // %s must not receive a null pointer, so a missing text is shown as empty.
                        printf("\t\t\t\t msg =[%s]\n", rep.msg.len >= 0 && rep.msg.str ? rep.msg.str : "");
                    }
                }
            }
        }
    }
    return 0;
}
