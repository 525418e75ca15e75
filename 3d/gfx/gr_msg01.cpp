// Alphanumeric message windows: pages of keyed items, the user's actions on them, and reading and
// rewriting items by key.
#include "gr_msg.h"

#include "ba_clc.h"
#include "ba_str.h"
#include "zvx11.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

// The window layer's widgets, the same type as Xt's Widget, without the X headers.
struct _WidgetRec;
_WidgetRec* grx_cree_support_message(int nofen, GRX_MSG m);
_WidgetRec* grx_cree_support_bascule_liste(_WidgetRec* parent);
_WidgetRec* grx_cree_titre_bascule_liste(_WidgetRec* parent, _WidgetRec* pull, _WidgetRec* affiche, char* titre);
_WidgetRec* grx_cree_liste(GRX_MSG* m);
_WidgetRec* grx_recup_objet_bout(int n);

// The pages that bring no arrays of their own share this one pair, so only one such page can hold
// items at a time: starting another overwrites the first one's entries from index 0.
GRX_MSG grx_tab_clefs[GRX_MSG_NB_CLEFS];
GRX_MSG_BOU_CLEF grx_tab_boutons_clefs[GRX_MSG_NB_BOUTONS];
// Points either at the caller's array or at grx_tab_clefs. The memory is never freed here, so a
// caller's array must outlive its page.
GRX_MSG* tab_clefs[GRX_MSG_NB_PAGES];
GRX_MSG_BOU_CLEF* tab_boutons_clefs[GRX_MSG_NB_PAGES];
// Holds -1 from init_creation_fenetre_message_alpha until cree_fenetre_message_alpha sets the real
// count. Lookups by key fail during that time, because recup_indice_clef refuses a count of zero
// or less.
int tab_nb_clefs[GRX_MSG_NB_PAGES];
// Every page needs its own -1 here: an element left out would start at 0, which
// supprime_fentre_message_alpha would take for a window to destroy.
int tab_nofen[GRX_MSG_NB_PAGES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Non-null marks a page that shows a list instead of keyed items; lit_liste and the removal of the
// page both depend on it.
void* tab_liste[GRX_MSG_NB_PAGES];
// These belong to the page under construction: its index, the next free item and the next free
// button slot.
int msg_ind_page = 0, msg_nb_clefs = 0, msg_ind_bou = 0;
// Reads, writes and removals by key work on this page, which may differ from msg_ind_page. Both
// select_page and an event on an item change it.
int msg_ind_page_courante = 0;

namespace {

const int LONG_CHOIX = 80;  // bytes of one choice text

// What each page's arrays hold, and its buttons in creation order (fixed ones included).
int cap_clefs[GRX_MSG_NB_PAGES];
int cap_boutons[GRX_MSG_NB_PAGES];
int nb_boutons[GRX_MSG_NB_PAGES];

bool page_valide(int p) { return p >= 0 && p < GRX_MSG_NB_PAGES; }

// A choice laid out as a group of toggles rather than one option button.
bool est_groupe(const GRX_MSG& m) { return m.type == 8 && (m.attribut & (0x10 | 0x20 | 0x40)); }

// The same two bits mean something else on a choice (type 8), so the callers test for type 2
// first. 0x20 keeps the number in ival, 0x40 in rval.
bool est_champ_nombre(const GRX_MSG& m) { return m.attribut & (0x20 | 0x40); }

// Copies at most taille - 1 characters and a zero.
void copie(char* dst, size_t taille, const char* src)
{
    // A null source gives an empty text. strnlen stops at taille - 1, so a source without a
    // terminator is not read beyond that point; taille must be at least 1.
    size_t n = src ? strnlen(src, taille - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

// The shown text of a number of a field: nb_cara characters, trimmed.
void texte_nombre(const GRX_MSG& m, char* dst)
{
    char brut[256];
    // Bit 0x20 is tested first, so an item with both bits shows its integer, without decimals.
    if (m.attribut & 0x20) str_ftoa(brut, m.ival, m.nb_cara, 0);
    else str_ftoa(brut, m.rval, m.nb_cara, m.nb_deci);
    str_trim(dst, brut);
}

// The array's size is not stored but worked out again from nb_deci, with the same minimum of one
// pointer as in copie_choix.
void libere_choix(GRX_MSG* m)
{
    if (!m->choix) return;
    for (int i = 0; i < m->nb_deci; ++i)
        if (m->choix[i]) grx_free(m->choix[i], LONG_CHOIX);
    grx_free(reinterpret_cast<char*>(m->choix), unsigned(m->nb_deci > 0 ? m->nb_deci : 1) * sizeof(char*));
    // Back to null, so that another call returns at once and choix_courant gives an empty text.
    m->choix = nullptr;
}

// The stored item's own copy of the caller's choice texts; false when memory runs out.
bool copie_choix(GRX_MSG* stocke, char** source)
{
    int n = stocke->nb_deci > 0 ? stocke->nb_deci : 0;
    // At least one pointer is allocated even for zero choices, so a null result can only mean a
    // lack of memory.
    stocke->choix = reinterpret_cast<char**>(grx_malloc(unsigned(n ? n : 1) * sizeof(char*)));
    if (!stocke->choix) return false;
    // Every slot is cleared before the first text is allocated, because libere_choix may run after
    // a failure halfway and must tell filled slots from empty ones.
    for (int i = 0; i < n; ++i) stocke->choix[i] = nullptr;
    for (int i = 0; i < n; ++i) {
        stocke->choix[i] = grx_malloc(LONG_CHOIX);
        if (!stocke->choix[i]) {
            libere_choix(stocke);
            return false;
        }
        copie(stocke->choix[i], LONG_CHOIX, source ? source[i] : "");
    }
    return true;
}

const char* choix_courant(const GRX_MSG& m)
{
    // An ival out of range, such as -1 or nb_deci itself, gives an empty text instead of a read
    // past the array.
    return (m.choix && m.ival >= 0 && m.ival < m.nb_deci) ? m.choix[m.ival] : "";
}

// Linear search of the current page, not of the page being built. If a key was stored twice, the
// first item wins. Returns -1 for an unknown key or a page without items.
int recup_indice_clef(int clef)
{
    int p = msg_ind_page_courante;
    if (!page_valide(p) || tab_nb_clefs[p] <= 0 || !tab_clefs[p]) return -1;
    for (int i = 0; i < tab_nb_clefs[p]; ++i)
        if (tab_clefs[p][i].clef == clef) return i;
    return -1;
}

// Fills the container of a choice group with one toggle per choice. Mode 1 counts the buttons
// of the page being built; mode 0 rebuilds the group of an item of the current page.
int cree_bascule_complexe(int mode, _WidgetRec* support, GRX_MSG* m)
{
    int p = mode ? msg_ind_page : msg_ind_page_courante;
    bool liste = m->attribut & 0x10;
    // In the list form the toggles go into an inner container made here; otherwise they sit
    // directly in the group's own container.
    _WidgetRec* parent = liste ? grx_cree_support_bascule_liste(support) : support;
    if (!parent) return -1;
    _WidgetRec* affiche = nullptr;
    // Only mode 0 uses this value: the item already owns a run of slots starting there, and the
    // new toggles take the same slots again.
    int premier = m->prebou;
    for (int i = 0; i < m->nb_deci; ++i) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = liste ? 0x200 : 2;
        b.attrib = 0x11;
        b.ref_fen_mere = parent;
        copie(b.titre, sizeof b.titre, m->choix ? m->choix[i] : "");
        // Page and slot travel in one number that saisie_messages splits again: slot 7 of page 2
        // gives 207. The split holds only for slots below 100.
        b.no_fo = p * 100 + (mode ? msg_ind_bou : premier + i);
        if (grx_cree_bouton(&b) != 0) return -1;
        if (mode) {
            // The slot ties the button to its item's key and to the rank of the choice, which
            // action_item reads back when the toggle is activated.
            tab_boutons_clefs[p][msg_ind_bou] = {m->clef, i, b.nobou};
            // A group's toggles fill consecutive slots from prebou on; detruit_boutons_groupe and
            // the rebuild in mode 0 rely on that.
            if (i == 0) m->prebou = msg_ind_bou;
            ++msg_ind_bou;
            nb_boutons[p] = msg_ind_bou;
        } else {
            // Key and rank in the slot are still right after a rebuild; only the button number is
            // new.
            tab_boutons_clefs[p][premier + i].nobou = b.nobou;
        }
        // With bit 0x40 several choices may be on and ival is a bit mask: 5 presses toggles 0 and
        // 2. The & 31 keeps the shift within the width of an int.
        if ((m->attribut & 0x40) && (m->ival & (1 << (i & 31)))) grx_enfonce_bascule(b.nobou);
        // With bit 0x20 one choice is on and ival is its rank.
        if ((m->attribut & 0x20) && i == m->ival) grx_enfonce_bascule(b.nobou);
        // Finds the toggle that the list's title shows: toggle 0 to begin with, then the chosen
        // one when the loop meets it. An ival of -1 therefore leaves toggle 0.
        if (liste && (i == m->ival || (i == 0 && !affiche))) affiche = grx_recup_objet_bout(b.nobou);
    }
    if (liste) grx_cree_titre_bascule_liste(support, parent, affiche, m->titre);
    return 0;
}

// Mode 1 adds m to the page being built; mode 0 re-creates the display of an item of the current
// page. The caller's m gets the button's width, height and y.
int cree_message_general(int mode, GRX_MSG* m)
{
    int p = mode ? msg_ind_page : msg_ind_page_courante;
    if (!page_valide(p) || !tab_clefs[p]) return -1;
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha(), sw = grx_recup_lar_sup_alpha();
    bool groupe = est_groupe(*m);
    if (mode) {
        // A group needs one button slot per choice, any other item just one. Testing this before
        // anything is created means a full page fails with nothing to undo. With three slots used,
        // a group of four takes slots 3 to 6 and needs a capacity of 7.
        int besoin = groupe ? (m->nb_deci > 0 ? m->nb_deci : 0) : 1;
        if (msg_nb_clefs >= cap_clefs[p] || msg_ind_bou + besoin > cap_boutons[p]) return -1;
    }

    // 1. The button record.
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.x = m->x;
    b.y = m->y;
    b.hauteur = ch;
    copie(b.titre, sizeof b.titre, m->cval);
    int lg = int(strlen(m->cval));
    // A missing character count becomes the length of the text, in the caller's item too. Type 32
    // is left out because it hands nb_cara on as a setting of its button.
    if (m->type != 32 && m->nb_cara < 1) m->nb_cara = lg;
    b.tabi[0] = m->nb_cara;

    // 2. By type.
    switch (m->type) {
    case 1:
        b.type = 16;
        b.attrib = 0x11;
        // With bit 0x10 cval names an icon and the caller gives the size. Otherwise the width
        // follows the text: 5 characters at cw 8 and sw 4 make 44.
        if (m->attribut & 0x10) {
            copie(b.icone, sizeof b.icone, m->cval);
            b.largeur = m->largeur;
            b.hauteur = m->hauteur;
        } else {
            b.largeur = lg * cw + sw;
            // The shifted y is what the caller gets back in step 5.
            b.y = m->y + 1;
        }
        break;
    case 2: {
        char brut[256];
        if (est_champ_nombre(*m)) {
            bool entier = m->attribut & 0x20;
            // A number is laid out in nb_cara characters, and the field's width follows that count
            // and not the digits. The text is trimmed below before it is shown.
            encode_double_en_caractere(entier ? double(m->ival) : m->rval, m->nb_cara, entier ? 0 : m->nb_deci, brut);
            b.largeur = cw * m->nb_cara;
        } else {
            copie(brut, sizeof brut, m->cval);
            b.largeur = lg * cw + sw;
        }
        char net[256];
        str_trim(net, brut);
        copie(b.titre, sizeof b.titre, net);
        b.type = 32;
        b.attrib = 0x11;
        if (m->attribut & 0x10) {
            b.attrib = 0x111;
            b.hauteur = 0;
        }
        break;
    }
    case 4:
        if (m->attribut & 0x10) {
            b.type = 4;
            b.attrib = 0x11;
            copie(b.icone, sizeof b.icone, m->cval);
            b.largeur = m->largeur;
            b.hauteur = m->hauteur;
        } else {
            b.type = 1;
            b.attrib = 0x2011;
            b.largeur = lg * cw + sw;
        }
        break;
    case 8:
        // The width comes from nb_cara rather than from the text shown, so the button can step
        // through choices of different lengths. A group sets nothing here, as its container and
        // toggles are made in step 4.
        if (!groupe) {
            b.type = 1;
            b.attrib = 0x2011;
            b.largeur = cw * m->nb_cara + sw;
            copie(b.titre, sizeof b.titre, choix_courant(*m));
        }
        break;
    case 16:
        b.type = 1;
        b.attrib = 0x2011;
        b.largeur = lg * cw + sw;
        break;
    case 32:
        b.type = 64;
        b.largeur = m->largeur;
        b.hauteur = m->hauteur;
        // For this type nb_cara, nb_deci and ival are no text measures but go to the button as
        // parameters; action_item later puts the event's value in ival.
        b.tabi[0] = b.tabi[1] = m->nb_cara;
        b.tabi[2] = m->nb_deci;
        b.tabi[3] = m->ival;
        b.attrib = (m->attribut & 2) ? 0x111 : 0x211;
        break;
    default:
        // An unknown type is refused before anything is stored or counted. Type 64 does not come
        // this far, since cree_message handles it.
        return -1;
    }

    // 3. The stored item.
    GRX_MSG* stocke;
    if (mode) {
        // The slot counts as used only when msg_nb_clefs goes up at the very end, so after a
        // failure the next item takes it again.
        stocke = &tab_clefs[p][msg_nb_clefs];
        *stocke = *m;
        // The stored item must not keep the caller's pointer, because libere_choix would later
        // free it; copie_choix gives it texts of its own.
        stocke->choix = nullptr;
        if (m->type == 8 && !copie_choix(stocke, m->choix)) return -1;
    } else {
        int k = recup_indice_clef(m->clef);
        if (k < 0) return -1;
        stocke = &tab_clefs[p][k];
    }

    // 4. The button, or the group's container and toggles.
    if (groupe) {
        _WidgetRec* support = grx_cree_support_message(m->fen_mere, *stocke);
        if (!support) {
            // In mode 0 the texts belong to an item that still exists, so they are freed only when
            // the item was being added.
            if (mode) libere_choix(stocke);
            return -1;
        }
        stocke->ref_fen_mere = support;
        m->ref_fen_mere = support;
        if (cree_bascule_complexe(mode, support, stocke) != 0) return -1;
        m->prebou = stocke->prebou;
    } else {
        // A parent widget, when given, takes precedence over the window number.
        if (m->ref_fen_mere) b.ref_fen_mere = m->ref_fen_mere;
        else b.fen_mere = m->fen_mere;
        // A re-created button keeps its old slot number, so its events still lead to the same
        // item.
        b.no_fo = p * 100 + (mode ? msg_ind_bou : stocke->prebou);
        if (grx_cree_bouton(&b) != 0) {
            if (mode) libere_choix(stocke);
            return -1;
        }
        m->nobou = b.nobou;
        stocke->nobou = b.nobou;
        if (mode) {
            tab_boutons_clefs[p][msg_ind_bou] = {m->clef, 0, b.nobou};
            stocke->prebou = m->prebou = msg_ind_bou;
            ++msg_ind_bou;
            nb_boutons[p] = msg_ind_bou;
        }
    }

    // 5. Size back to the caller.
    m->largeur = b.largeur;
    m->hauteur = b.hauteur;
    m->y = b.y;
    if (mode) ++msg_nb_clefs;
    return 0;
}

// Destroys the buttons in the item's run of slots: prebou 3 with nb_deci 4 covers slots 3 to 6.
// The slots themselves keep their entries, so a rebuild can fill them again.
void detruit_boutons_groupe(int p, const GRX_MSG& m)
{
    for (int k = m.prebou; k >= 0 && k < m.prebou + m.nb_deci && k < nb_boutons[p]; ++k)
        grx_detruit_bouton(tab_boutons_clefs[p][k].nobou);
}

// Rewrites the stored item at index k of the current page and its display.
int ecrit_message_indice(int k, GRX_MSG m)
{
    int p = msg_ind_page_courante;
    if (k < 0 || !page_valide(p)) return -1;
    GRX_MSG* s = &tab_clefs[p][k];
    // The old state is needed after the overwrite: it tells whether a group is on display and
    // which slots and container it has.
    GRX_MSG avant = *s;
    // The fields are copied one by one because key, slot, button number, window, container and
    // choice array belong to the stored item and must survive whatever the caller passes.
    s->x = m.x;
    s->y = m.y;
    s->type = m.type;
    s->ival = m.ival;
    s->rval = m.rval;
    s->attribut = m.attribut;
    memcpy(s->cval, m.cval, sizeof s->cval);
    s->cval[sizeof s->cval - 1] = 0;
    memcpy(s->titre, m.titre, sizeof s->titre);
    s->titre[sizeof s->titre - 1] = 0;
    s->largeur = m.largeur;
    s->hauteur = m.hauteur;
    s->couleur = m.couleur;
    s->nb_cara = m.nb_cara;
    // The stored texts and the page's buttons were sized for the first count of choices.
    s->nb_deci = (avant.type == 8 && m.nb_deci > avant.nb_deci) ? avant.nb_deci : m.nb_deci;
    // The texts are rewritten inside the existing buffers. A null array from the caller keeps the
    // old ones.
    if (s->type == 8 && s->choix && m.choix)
        for (int i = 0; i < s->nb_deci; ++i) copie(s->choix[i], LONG_CHOIX, m.choix[i]);

    if (s->type == 8 && !est_groupe(*s)) {
        char t[LONG_CHOIX];
        copie(t, sizeof t, choix_courant(*s));
        grx_affecte_champ_bouton(s->nobou, t);
    } else if (est_groupe(*s)) {
        if (est_groupe(avant)) {
            // A group cannot be changed in place: its toggles go first, then the container, and
            // the whole is built anew.
            detruit_boutons_groupe(p, avant);
            grx_detruit_bascule_complexe(avant);
        }
        // A copy is passed because cree_message_general writes size and y back to its argument; it
        // finds the stored item itself, by key, and updates container and buttons there.
        GRX_MSG copie_item = *s;
        copie_item.fen_mere = avant.fen_mere;
        cree_message_general(0, &copie_item);
    } else if (s->type == 2) {
        char t[256];
        if (est_champ_nombre(*s)) texte_nombre(*s, t);
        else str_trim(t, s->cval);
        grx_affecte_champ_texte(s->nobou, t);
    }
    // Items of the other types keep their display as it is; only their stored values have changed.
    return 0;
}

// The item of button i of page p, made current; null when the key is gone.
GRX_MSG* item_du_bouton(int p, int i)
{
    if (i >= nb_boutons[p] || !tab_boutons_clefs[p]) return nullptr;
    // The page has to become current before the search, since recup_indice_clef looks only there.
    // As a result, reads and writes by key after an event apply to the page of that event.
    msg_ind_page_courante = p;
    int k = recup_indice_clef(tab_boutons_clefs[p][i].clef);
    return k < 0 ? nullptr : &tab_clefs[p][k];
}

// A typed value for a number field; the old value stays when the text is empty or wrong.
void lit_valeur_champ(GRX_MSG* m, const char* tape)
{
    char t[256];
    str_trim(t, tape);
    if (t[0]) {
        double v = 0.0;
        int err = CLC_OK;
        compilst(t, &v, &err);
        // A division by zero is let through as an error code, but the result still has to be
        // finite to be kept.
        if ((err == CLC_OK || err == CLC_DIV_ZERO) && std::isfinite(v)) {
            if (m->attribut & 0x40) m->rval = v;
            else if (v > -2147483649.0 && v < 2147483648.0) m->ival = int(v);
        }
    }
    // The field is rewritten even after a refused entry, so the wrong text gives way to the value
    // still held.
    char montre[256];
    texte_nombre(*m, montre);
    grx_affecte_champ_texte(m->nobou, montre);
}

// One button activation of an item; false when the event gives no result.
bool action_item(const GRX_EXEC_FONCTION& e, int p, int i, GRX_MSG_EVT* out)
{
    GRX_MSG* m = item_du_bouton(p, i);
    if (!m) return false;
    const GRX_MSG_BOU_CLEF& bc = tab_boutons_clefs[p][i];
    if (m->type == 8) {
        if (!est_groupe(*m)) {
            // Each activation steps to the next choice and wraps: with three choices 0, 1, 2, then
            // 0 again. A negative ival also restarts at 0.
            m->ival = (m->ival + 1 >= m->nb_deci || m->ival < 0) ? 0 : m->ival + 1;
            char t[LONG_CHOIX];
            copie(t, sizeof t, choix_courant(*m));
            grx_affecte_champ_bouton(m->nobou, t);
        } else if ((m->attribut & 0x40) && !(m->attribut & 0x30)) {
            // Several choices may be on, so the activation flips one bit: from 5, choice 1 gives 7
            // and choice 0 then gives 6.
            m->ival ^= 1 << (bc.bouton & 31);
        } else {
            m->ival = bc.bouton;
        }
    } else if (m->type == 2) {
        if (est_champ_nombre(*m)) lit_valeur_champ(m, e.chaine);
        else copie(m->cval, sizeof m->cval, e.chaine);
    } else if (m->type == 32) {
        m->ival = e.valeur;
    }
    // The item is handed over after its update, so the caller sees the new value.
    out->type = 1;
    out->ind_page = p;
    out->message = *m;
    return true;
}

}  // namespace

// Starts a page; cree_message then adds items and cree_fenetre_message_alpha completes it. Mode 1
// sets or drops the page's own arrays, any other mode keeps those it already has, and a page
// without any falls back on the shared ones.
int init_creation_fenetre_message_alpha(int mode, GRX_FENETRE* f, char* b1, char* b2, char* b3, int page,
                                        int nb_items, GRX_MSG* items, GRX_MSG_BOU_CLEF* boutons)
{
    if (!page_valide(page)) return -1;
    if (mode == 1) {
        if (items && boutons) {
            tab_clefs[page] = items;
            tab_boutons_clefs[page] = boutons;
            cap_clefs[page] = nb_items > 0 ? nb_items : 0;
            // The caller's button array must really hold this many entries, since
            // cree_message_general checks against nothing else. The three fixed buttons use up
            // part of it.
            cap_boutons[page] = cap_clefs[page] * GRX_MSG_BOUTONS_PAR_CLEF;
        } else {
            tab_clefs[page] = nullptr;
        }
    }
    if (!tab_clefs[page]) {
        tab_clefs[page] = grx_tab_clefs;
        tab_boutons_clefs[page] = grx_tab_boutons_clefs;
        cap_clefs[page] = GRX_MSG_NB_CLEFS;
        cap_boutons[page] = GRX_MSG_NB_BOUTONS;
    }
    msg_ind_page = page;
    tab_nb_clefs[page] = -1;
    tab_liste[page] = nullptr;
    msg_nb_clefs = msg_ind_bou = 0;
    nb_boutons[page] = 0;
    // The fixed buttons come as a set: one missing text means none of them.
    bool fixes = b1 && b2 && b3;
    f->type = 4;
    f->attrib = fixes ? 0x1010 : 16;
    if (grx_cree_fenetre(f) < 0) return -1;
    tab_nofen[page] = f->nofen;
    if (fixes) {
        char* textes[3] = {b1, b2, b3};
        for (int i = 0; i < 3; ++i) {
            GRX_BOUTON b;
            grx_init_bouton(&b);
            b.type = 256;
            b.attrib = 0x11;
            b.fen_mere = f->nofen;
            copie(b.titre, sizeof b.titre, textes[i]);
            b.no_fo = page * 100 + i;
            b.tabi[1] = i + 1;
            grx_cree_bouton(&b);
        }
        // Slots 0 to 2 now belong to the fixed buttons and the first item starts at 3;
        // saisie_messages relies on this when it takes slots below 3 for fixed buttons.
        msg_ind_bou = 3;
        nb_boutons[page] = 3;
    }
    return 0;
}

int cree_message(GRX_MSG* m)
{
    int p = msg_ind_page;
    if (!page_valide(p)) return -1;
    if (m->type == 64) {
        // A list has no use for a character count here, so the field carries the page index to the
        // list's creation. The list is not counted as an item.
        m->nb_cara = p;
        _WidgetRec* l = grx_cree_liste(m);
        if (!l) return -1;
        tab_liste[p] = l;
        return 0;
    }
    tab_liste[p] = nullptr;
    return cree_message_general(1, m);
}

// Ends the construction. Publishing the item count is what makes the items reachable by key, but
// the page does not become current: that takes select_page or an event.
int cree_fenetre_message_alpha(GRX_FENETRE* f)
{
    int p = msg_ind_page;
    if (!page_valide(p)) return -1;
    tab_nb_clefs[p] = msg_nb_clefs;
    tab_nofen[p] = f->nofen;
    nb_boutons[p] = msg_ind_bou;
    grx_cree_fenetre_message_alpha(f);
    return 0;
}

int select_page(int page)
{
    if (!page_valide(page)) return -1;
    msg_ind_page_courante = page;
    return 0;
}

// Returns the item's index, or -1 for an unknown key. The caller's key and its two pointers, choix
// and rep, survive the copy. When choix is not null it must hold nb_deci buffers of LONG_CHOIX
// bytes each, because the texts are copied into them.
int lit_message(int clef, GRX_MSG* m)
{
    int k = recup_indice_clef(clef);
    if (k < 0) return -1;
    const GRX_MSG& s = tab_clefs[msg_ind_page_courante][k];
    char** choix = m->choix;
    int32_t garde_clef = m->clef;
    char** rep = m->rep;
    *m = s;
    m->clef = garde_clef;
    m->rep = rep;
    m->choix = choix;
    if (choix && s.choix)
        for (int i = 0; i < s.nb_deci; ++i) copie(choix[i], LONG_CHOIX, s.choix[i]);
    return k;
}

// An unknown key is ignored and still returns 0, so the result does not tell whether anything was
// written.
int ecrit_message(int clef, GRX_MSG m)
{
    int k = recup_indice_clef(clef);
    if (k < 0) return 0;
    ecrit_message_indice(k, m);
    return 0;
}

int recree_message(int clef, GRX_MSG m) { return ecrit_message(clef, m); }

// Waits until an event gives a result. Returns 0 to 2 for a fixed button, 100 when out describes
// the event, and 0 for Escape. The mask picks the kinds of event: 1 activations, 2 keys, 4
// entries, 16 elements; a mask of 0 admits them all.
int saisie_messages(int masque, GRX_MSG_EVT* out)
{
    if (masque == 0) masque = 0x1f;
    for (;;) {
        _GRX_EVENEMENT ev;
        grx_init_evenement(&ev);
        if (!grx_digitaliseur(&ev, 0) || ev.type_evenement == GRX_EVT_AUCUN) {
            // The short pause keeps the wait from using a whole processor while nothing happens.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        int type = ev.type_evenement;
        int code = ev.souris_bouge.no_fo;  // the same place in every button event
        // Undoes the numbering of the buttons: 207 is page 2, slot 7. A negative code gives page
        // -1, which page_valide refuses.
        int p = code >= 0 ? code / 100 : -1, i = code >= 0 ? code % 100 : -1;
        if (type == GRX_EVT_FONCTION && (masque & 1) && page_valide(p)) {
            // For a fixed button only the page is filled in; the return value names the button.
            if (i < 3) {
                out->ind_page = p;
                return i;
            }
            // An activation whose item cannot be found gives no result, and the wait goes on.
            if (action_item(ev.exec_fonction, p, i, out)) return 100;
        } else if (type == GRX_EVT_TOUCHE && (ev.carac_appui.carac == 27 || ((masque & 2) && page_valide(p)))) {
            // Escape (27) ends the wait whatever the mask and the page, so out->ind_page can be -1
            // in that case.
            out->type = 2;
            out->ind_page = p;
            out->cara = ev.carac_appui.carac;
            if (ev.carac_appui.carac == 27) return 0;
            if (i < 3) return i;
            return 100;
        } else if (type == GRX_EVT_ENTREE && (masque & 4) && page_valide(p) && i > 2) {
            out->type = 4;
            out->ind_page = p;
            return 100;
        } else if (type == GRX_EVT_ELEMENT && (masque & 16)) {
            out->type = 16;
            // The page is derived from the window number without its sign: -3 gives page 2.
            out->ind_page = std::abs(ev.element_clique.nofen) - 1;
            out->cara = ev.element_clique.nobou;
            return 100;
        }
    }
}

int lit_liste(int* n, int* pos)
{
    int p = msg_ind_page_courante;
    if (!page_valide(p) || !tab_liste[p]) return -1;
    grx_lit_liste(p, tab_liste[p], n, pos);
    return 0;
}

// A group's toggles are looked up in the slots of the current page, so the item's page must be
// selected first. Any other item is a single button, destroyed by its number.
int supprime_message(GRX_MSG m)
{
    if (m.type != 8 || !est_groupe(m)) {
        grx_detruit_bouton(m.nobou);
        return 0;
    }
    int p = msg_ind_page_courante;
    if (page_valide(p) && tab_boutons_clefs[p]) detruit_boutons_groupe(p, m);
    grx_detruit_bascule_complexe(m);
    return 0;
}

int supprime_fentre_message_alpha()
{
    int p = msg_ind_page_courante;
    if (!page_valide(p)) return -1;
    if (!tab_liste[p]) {
        for (int k = 0; k < tab_nb_clefs[p] && tab_clefs[p]; ++k) {
            GRX_MSG* m = &tab_clefs[p][k];
            if (m->type == 8) {
                libere_choix(m);
                // With the count at 0, supprime_message has no toggles to walk through and removes
                // only the container of a group.
                m->nb_deci = 0;
            }
            supprime_message(*m);
        }
    } else {
        grx_detruit_liste(p, tab_liste[p]);
        tab_liste[p] = nullptr;
    }
    // The window goes after its contents, and the -1 keeps a second call from destroying it again.
    // The page keeps its arrays, so it can be built again in a mode other than 1.
    if (tab_nofen[p] >= 0) grx_detruit_fenetre(tab_nofen[p]);
    tab_nofen[p] = -1;
    tab_nb_clefs[p] = 0;
    nb_boutons[p] = 0;
    return 0;
}

int debut_fenetre_message_alpha() { return 0; }
int fin_fenetre_message_alpha() { return 0; }
