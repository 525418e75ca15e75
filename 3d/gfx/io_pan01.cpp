// Panel files read into the panel table, the table's lookups and the item labels kept in it.
#include "io_pan_int.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "io_fic.h"
#include "zvx11.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Pairs of a function code and the index of the panel it opens, in reading order. A panel may have
// several codes.
NOFO_PANEL* Tab_nofo = nullptr;
int Nb_nofo = 0;
CARAC_PANEL Tab_carac[NB_CARAC_PANEL];
// Size of the panel being read. debut_panel sets it to 0, a "TAILLE" line fills it and fin_panel
// copies it to the record.
int Pan_tx = 0, Pan_ty = 0;
FCT_MAJ_PANEL Fct = nullptr;
// When it is not 0, bornes_panels covers the whole table; otherwise it covers the last
// NB_FENETRES_ITEMS records, which init_panels adds for the item windows.
char Mode_panel = 1;

namespace {

// Added to the index of the items read by traite_item, so that the same lines can address a later
// part of a state block.
int Offset_state = 0;
// Selects where message_source reads: a positive value is the file number for f_me_lire, 0 means
// the panel messages, a negative one the messages of the second panel file.
int Fichier_message = 0;
// Index of the first panel read from "PAN_FCAN.DAT", or -1 as long as that file has not been
// loaded.
int Ipan_fcan = -1;
// Records held by Tab_pan: Nb_pan counted ones and the panel being read.
int Nb_pan_alloue = 0;
// Entries held by Tab_nofo; a dropped panel's codes leave them unused.
int Nb_nofo_alloue = 0;
// The panel being read has had an item refused for the 8-bit count: it is dropped at "FIN".
bool Panel_refuse = false;

// The position in the table is the family number, which becomes the tens of an item's type.
// Families 0 and 5 have no word and cannot be named in a file.
const char* const MOTS_FAMILLE[] = {nullptr,      "SSTATE", "BSTATE",     "ISTATE", "RSTATE",    nullptr,
                                    "FONCTION",   "LSTATE", "SEPARATEUR", "LABEL",  "ZONE_GRAPH"};

// Fields of a line "|a|b|c|": the texts between the bars, each trimmed; none when the line does
// not begin with "|". The text after the last bar is not a field.
std::vector<std::string> champs(const char* ligne)
{
    // "|NOFO| 12,13 |x" gives "NOFO" and "12,13". Two bars in a row give an empty field, so the
    // fields after it keep their positions.
    std::vector<std::string> out;
    std::string_view l(ligne);
    if (l.empty() || l[0] != '|') return out;
    size_t debut = 1;
    for (size_t fin; (fin = l.find('|', debut)) != std::string_view::npos; debut = fin + 1) {
        std::string_view c = l.substr(debut, fin - debut);
        size_t a = c.find_first_not_of(" \t"), b = c.find_last_not_of(" \t");
        out.emplace_back(a == std::string_view::npos ? std::string() : std::string(c.substr(a, b - a + 1)));
    }
    return out;
}

// A missing field reads as empty, which entier turns into 0, so a short line is accepted with
// default values.
std::string champ(const std::vector<std::string>& c, size_t i) { return i < c.size() ? c[i] : std::string(); }

int entier(const std::string& s) { return atoi(s.c_str()); }

// The numbers of a field separated by ",".
std::vector<int> nombres(const std::string& s)
{
    // "10,,5" gives 10, 0, 5. An empty text gives no number at all, so the callers can tell from
    // the size how many values were written.
    std::vector<int> out;
    if (s.empty()) return out;
    size_t debut = 0;
    for (;;) {
        size_t fin = s.find(',', debut);
        out.push_back(atoi(s.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut).c_str()));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return out;
}

// Message n of the message source; empty when the file does not hold it.
std::string message_source(int n)
{
    char texte[256] = "";
    int longueur = 0;
    if (Fichier_message > 0) f_me_lire(Fichier_message, n, texte, &longueur);
    else if (Fichier_message == 0) f_mess_pane_lire(0, n, texte, &longueur);
    else f_mess_fcan_lire(0, n, texte, &longueur);
    texte[sizeof texte - 1] = 0;
    return texte;
}

// The label of a line: message n when the number field is not empty, else the text field.
std::string libelle(const std::string& numero, const std::string& texte)
{
    // The number wins over the text when both are there. A "0" is not empty and reads message 0.
    return numero.empty() ? texte : message_source(entier(numero));
}

// The record that item lines go to: the panel being read, or an item window being built.
PANEL* Panel_cible = nullptr;
// The record at Nb_pan lies just past the counted panels. It exists from debut_panel until
// fin_panel counts it, so outside that span this is valid only while Panel_cible is set.
PANEL& panel_lu() { return Panel_cible ? *Panel_cible : Tab_pan[Nb_pan]; }

void init_panel(PANEL& p)
{
    // The fields set to -1 are those where 0 would be a real window, reference or panel.
    memset(&p, 0, sizeof p);
    p.nofen = -1;
    p.reference = -1;
    p.pere = -1;
}

// Appends a zeroed item to the panel being read; null when the array cannot grow or the panel
// is full (Panel_refuse then marks it).
ITEM_PANEL* ajoute_item()
{
    // The new item is pending: nb_items is not raised here. The caller fills it, then raises the
    // count, or takes it off with retire_dernier_item when its label cannot be allocated.
    PANEL& p = panel_lu();
    if (p.nb_items >= NB_MAX_ITEMS_PANEL) {
        Panel_refuse = true;
        return nullptr;
    }
    unsigned n = p.nb_items;
    auto* t = reinterpret_cast<ITEM_PANEL*>(grx_realloc(reinterpret_cast<char*>(p.tab_items), n * sizeof(ITEM_PANEL),
                                                        (n + 1) * sizeof(ITEM_PANEL)));
    if (!t) return nullptr;
    // Set after the null test, so a failed growth leaves the old array and its items in place.
    p.tab_items = t;
    ITEM_PANEL& it = t[n];
    it = ITEM_PANEL{0, 1, 0, -1, -1, -1, -1, nullptr};
    return &it;
}

// Takes the item appended last off again (its label was not allocated).
void retire_dernier_item()
{
    // The count was not raised for the pending item, so that item is at index n. With n = 0 it is
    // the whole array, and the pointer must go back to null.
    PANEL& p = panel_lu();
    unsigned n = p.nb_items;
    if (n == 0) {
        grx_free(reinterpret_cast<char*>(p.tab_items), sizeof(ITEM_PANEL));
        p.tab_items = nullptr;
    } else {
        grx_free(reinterpret_cast<char*>(p.tab_items + n), sizeof(ITEM_PANEL));
    }
}

// The labels go first, since they are reached through the array. The pointer and count are then
// cleared, so that a second call on the same record frees nothing.
void libere_items(PANEL& p)
{
    for (int i = 0; i < p.nb_items; ++i) libere_libelle(p.tab_items[i].message);
    if (p.tab_items) grx_free(reinterpret_cast<char*>(p.tab_items), unsigned(std::max<int>(p.nb_items, 1)) * sizeof(ITEM_PANEL));
    p.tab_items = nullptr;
    p.nb_items = 0;
}

// The table grows by one entry when it is full. Entries left by a dropped panel are filled again
// first, so Nb_nofo can be below Nb_nofo_alloue.
int ajoute_nofo(int nofo, int nopan)
{
    if (Nb_nofo == Nb_nofo_alloue) {
        auto* t = reinterpret_cast<NOFO_PANEL*>(grx_realloc(reinterpret_cast<char*>(Tab_nofo),
                                                            unsigned(Nb_nofo_alloue) * sizeof(NOFO_PANEL),
                                                            unsigned(Nb_nofo_alloue + 1) * sizeof(NOFO_PANEL)));
        if (!t) return GRX_ERR_ALLOC_PANEL;
        Tab_nofo = t;
        Nb_nofo_alloue++;
    }
    Tab_nofo[Nb_nofo++] = NOFO_PANEL{nofo, nopan};
    return 0;
}

// Forgets the codes of the panel being read.
void oublie_nofo_panel_lu()
{
    // The entries kept are moved down in place and in order: with Nb_pan = 4, codes of panels 3, 4
    // and 4 leave one entry.
    int k = 0;
    for (int i = 0; i < Nb_nofo; ++i)
        if (Tab_nofo[i].nopan != Nb_pan) Tab_nofo[k++] = Tab_nofo[i];
    Nb_nofo = k;
}

// Builds the confirmation item of the panel. Setting confirme also makes fin_panel add the height
// of its row.
int ligne_valide(const std::vector<std::string>& c)
{
    PANEL& p = panel_lu();
    ITEM_PANEL* it = ajoute_item();
    if (!it) return GRX_ERR_ALLOC_PANEL;
    p.confirme = 1;
    it->type = FAM_VALIDE * 10;
    // The item carries the panel's reference, so the "REFERENCE" line must come before the
    // "VALIDE" line; otherwise the item gets -1.
    it->indice = p.reference;
    std::string texte = libelle(champ(c, 1), champ(c, 2));
    std::string position = champ(c, 3);
    // The position is "y,x" in tenths of a character. With characters 16 high and 8 wide, "25,100"
    // gives y = 40 and x = 80. A field without a comma keeps the defaults.
    if (position.find(',') != std::string::npos) {
        std::vector<int> v = nombres(position);
        it->y = v[0] * hauteur_caractere() / 10;
        it->x = v[1] * largeur_caractere() / 10;
    }
    if (!texte.empty()) {
        it->message = copie_libelle(texte.c_str());
        if (!it->message) {
            retire_dernier_item();
            return GRX_ERR_ALLOC_PANEL;
        }
    }
    p.nb_items++;
    return 0;
}

// Grows Tab_pan by the record of a new panel being read.
int debut_panel()
{
    // After a dropped panel the record at Nb_pan is already allocated and is used again. The
    // realloc may move the table, so a PANEL reference taken before this call must not be used
    // after it.
    if (Nb_pan + 1 > Nb_pan_alloue) {
        auto* t = reinterpret_cast<PANEL*>(grx_realloc(reinterpret_cast<char*>(Tab_pan),
                                                       unsigned(Nb_pan_alloue) * sizeof(PANEL),
                                                       unsigned(Nb_pan + 1) * sizeof(PANEL)));
        if (!t) return GRX_ERR_ALLOC_PANEL;
        Tab_pan = t;
        Nb_pan_alloue = Nb_pan + 1;
    }
    init_panel(panel_lu());
    Pan_tx = Pan_ty = 0;
    Panel_refuse = false;
    return 0;
}

void fin_panel()
{
    PANEL& p = panel_lu();
    // The codes were recorded under index Nb_pan. The next panel gets the same index, so codes
    // left behind would open the wrong panel.
    if (Panel_refuse) {
        // More items than the 8-bit count holds: the panel is not loaded, its codes go with it.
        libere_items(p);
        oublie_nofo_panel_lu();
        init_panel(p);
        Panel_refuse = false;
        return;
    }
    if (p.confirme == 1) Pan_ty += hauteur_valide();
    // Called after the confirmation row is added, because it works on the total size and may
    // change both values before they are stored.
    grx_demande_taille_optimale_panel(&Pan_tx, &Pan_ty);
    p.tx = Pan_tx;
    p.ty = Pan_ty;
    // Counting comes last: until then the loops over Nb_pan do not see the panel.
    Nb_pan++;
}

// Reads the panels of the open zone up to "FIN_PANELS" or the end of the file.
int lit_zone_panels()
{
    // Outside a panel just "DEBUT" and "FIN_PANELS" have an effect. Inside one, lines go to
    // traite_panel until "FIN", and "FIN_PANELS" does not end the zone there.
    char ligne[LONG_LIGNE_CONFIG + 1];
    bool dans_panel = false;
    while (lec_ligne(ligne) == 0) {
        char net[LONG_LIGNE_CONFIG + 1];
        str_trim(net, ligne);
        if (!net[0]) continue;
        if (!dans_panel) {
            if (strcmp(net, "FIN_PANELS") == 0) break;
            if (strcmp(net, "DEBUT") == 0) {
                if (debut_panel() != 0) return GRX_ERR_ALLOC_PANEL;
                dans_panel = true;
            }
            continue;
        }
        if (strcmp(net, "FIN") == 0) {
            fin_panel();
            dans_panel = false;
        } else {
            // The result is not used, so a line that is refused is lost but the reading goes on
            // with the next.
            traite_panel(net);
        }
    }
    // A panel that the file ends inside is not counted; its items go.
    if (dans_panel) {
        libere_items(panel_lu());
        oublie_nofo_panel_lu();
    }
    return 0;
}

const char* fichier_application()
{
    // Without a state block the mode counts as 0. Modes other than 0 and 1 share the last file.
    int a = istate ? istate[IS_MODE_METIER] : 0;
    return a == 0 ? "PAN_COMM.DAT" : a == 1 ? "PAN_MECA.DAT" : "PAN_ARCH.DAT";
}

// Length of a block with extension blocks: its last block is as long as the one before.
int longueur_bloc(int genre)
{
    // With block 2 starting at 300 and block 3 at 400, the result is 500.
    int b3 = offset_state(3, genre);
    return b3 + (b3 - offset_state(2, genre));
}

}  // namespace

// ---- Helpers shared by the panel families.

void bornes_panels(int* debut, int* fin)
{
    *fin = Nb_pan;
    *debut = Mode_panel ? 0 : std::max(0, Nb_pan - NB_FENETRES_ITEMS);
}

// An empty text gives null, the same as a failed allocation. Callers that must tell the two apart
// test the text itself, as change_message_istate_panel does.
char* copie_libelle(const char* texte)
{
    if (!texte || !texte[0]) return nullptr;
    size_t n = strlen(texte) + 1;
    char* p = grx_malloc(unsigned(n));
    if (p) memcpy(p, texte, n);
    return p;
}

// The size given back is taken from the text, so a label must not be shortened in place after
// copie_libelle made it.
void libere_libelle(char* libelle)
{
    if (libelle) grx_free(libelle, unsigned(strlen(libelle) + 1));
}

// These four readers accept any index: a missing block or an index outside it gives 0 or an empty
// text, so callers need no test of their own.
int valeur_bstate(int i) { return bstate && i >= 0 && i < nbt_bstate ? bstate[i] : 0; }
int valeur_istate(int i) { return istate && i >= 0 && i < longueur_bloc(3) ? istate[i] : 0; }
double valeur_rstate(int i) { return rstate && i >= 0 && i < longueur_bloc(4) ? rstate[i] : 0.0; }
const char* valeur_sstate(int i) { return sstate && i >= 0 && i < longueur_bloc(1) ? sstate[i] : ""; }
int hauteur_caractere(void) { return grx_recup_hau_carac_alpha(); }
int largeur_caractere(void) { return grx_recup_lar_carac_alpha(); }
// The product is cut to an integer: a character height of 16 gives 20.
int hauteur_valide(void) { return int(1.3 * hauteur_caractere()); }
int hauteur_ecran(void) { return grx_recup_hau_ecran(); }

// ---- Loading and freeing.

int init_panels(void)
{
    // The tables are reset without being freed, so a reload must call fin_panels first, as
    // reinit_fenetres_de_base does.
    Tab_pan = nullptr;
    Nb_pan = 0;
    Nb_pan_alloue = 0;
    Tab_nofo = nullptr;
    Nb_nofo = Nb_nofo_alloue = 0;
    Mode_panel = 1;
    Fct = nullptr;
    const char* repertoire = sstate ? sstate[15] : "";
    // Without the application's file the error is reported and the table stays empty, without even
    // the item windows; the result is still 0.
    if (openconfig(repertoire, fichier_application(), "ZONE_PANELS") != 0) {
        grx_erreur(1);
        return 0;
    }
    // The file is closed before the result is tested, so it is not left open when a table could
    // not grow.
    int r = lit_zone_panels();
    txt_close();
    if (r) return r;
    if (openconfig(repertoire, "PAN_FCAN.DAT", "ZONE_FCAN") != 0) {
        grx_erreur(17);
    } else {
        // The labels of this second file come from their own message source. The default is
        // restored before the error return, so later readings are not affected.
        affecte_fichier_message(-1);
        Ipan_fcan = Nb_pan;
        r = lit_zone_panels();
        affecte_fichier_message(0);
        txt_close();
        if (r) return r;
    }
    // These empty records are counted directly, without fin_panel, and so have no size or items
    // yet. They must be the last in the table, where bornes_panels looks for them.
    for (int k = 0; k < NB_FENETRES_ITEMS; ++k) {
        if (debut_panel() != 0) return GRX_ERR_ALLOC_PANEL;
        Nb_pan++;
    }
    // Called after the last growth, because it receives the address of the table and a later
    // realloc could move it.
    grx_alloue_base_items_panels(Nb_pan, Tab_pan);
    for (CARAC_PANEL& c : Tab_carac) c = CARAC_PANEL{0, -1, -1, -1, -1};
    return 0;
}

int fin_panels(void)
{
    // All panels go through supprime_un_panel while their items and labels still exist; the memory
    // is released afterwards.
    for (int i = 0; i < Nb_pan; ++i) supprime_un_panel(i);
    int n = Nb_pan;
    for (int i = 0; i < n; ++i) libere_items(Tab_pan[i]);
    if (Nb_pan >= 1) grx_desalloue_base_items_panels();
    // The sizes are the allocated counts, which can exceed the used ones after a panel was
    // dropped.
    if (Tab_pan) grx_free(reinterpret_cast<char*>(Tab_pan), unsigned(Nb_pan_alloue) * sizeof(PANEL));
    if (Tab_nofo) grx_free(reinterpret_cast<char*>(Tab_nofo), unsigned(Nb_nofo_alloue) * sizeof(NOFO_PANEL));
    Tab_pan = nullptr;
    Nb_pan = Nb_pan_alloue = 0;
    Tab_nofo = nullptr;
    Nb_nofo = Nb_nofo_alloue = 0;
    return 0;
}

// Handles one line of the panel being read. A first word that is not a panel keyword makes the
// line an item. A line that does not begin with a bar is ignored.
int traite_panel(char* ligne)
{
    std::vector<std::string> c = champs(ligne);
    if (c.empty()) return 0;
    const std::string& mot = c[0];
    PANEL& p = panel_lu();
    if (mot == "TITRE") {
        std::string t = libelle(champ(c, 1), champ(c, 2));
        // The title is cut to 39 characters.
        snprintf(p.titre, sizeof p.titre, "%.39s", t.c_str());
    } else if (mot == "NOFO") {
        // The codes get the index the panel will have once "FIN" counts it.
        for (int code : nombres(champ(c, 1)))
            if (ajoute_nofo(code, Nb_pan) != 0) return GRX_ERR_ALLOC_PANEL;
    } else if (mot == "TAILLE") {
        // The last number is the width and the one before it the height, in tenths of a character.
        // With characters 16 high and 8 wide, "100,300" gives 240 wide and 160 high; a single
        // number sets the width.
        std::vector<int> v = nombres(champ(c, 1));
        if (!v.empty()) Pan_tx = v.back() * largeur_caractere() / 10;
        if (v.size() >= 2) Pan_ty = v[v.size() - 2] * hauteur_caractere() / 10;
    } else if (mot == "REFERENCE") {
        p.reference = entier(champ(c, 1));
    } else if (mot == "VALIDE") {
        return ligne_valide(c);
    } else {
        return traite_item(ligne);
    }
    return 0;
}

// Fields after the family word: index, variant, active flag, message number, text, and geometry as
// "y,x,width,height".
int traite_item(char* ligne)
{
    std::vector<std::string> c = champs(ligne);
    if (c.empty()) return 0;
    ITEM_PANEL* it = ajoute_item();
    if (!it) return GRX_ERR_ALLOC_PANEL;
    // An unknown word leaves the family at 0, and the item is still added.
    int famille = 0;
    for (int f = 1; f <= FAM_ZONE_GRAPH; ++f)
        if (MOTS_FAMILLE[f] && c[0] == MOTS_FAMILLE[f]) famille = f;
    it->indice = entier(champ(c, 1)) + Offset_state;
    // A variant outside 0 .. 9 would reach another family: it reads as 0.
    int variante = entier(champ(c, 2));
    // The family gives the tens and the variant the units: "ISTATE" with variant 2 gives 32. The
    // largest value, 109, fits in the 8 bits of the type.
    it->type = uint8_t(famille * 10 + (variante >= 0 && variante <= 9 ? variante : 0));
    it->actif = uint8_t(entier(champ(c, 3)));
    std::string texte = libelle(champ(c, 4), champ(c, 5));
    std::vector<int> g = nombres(champ(c, 6));
    // The position is in tenths of a character, while the two sizes are stored as written. Values
    // left out keep the defaults set by ajoute_item.
    if (g.size() >= 1) it->y = g[0] * hauteur_caractere() / 10;
    if (g.size() >= 2) it->x = g[1] * largeur_caractere() / 10;
    if (g.size() >= 3) it->tx_item = g[2];
    if (g.size() >= 4) it->ty_item = g[3];
    // A label shorter than its item is filled with blanks: "OK" with a width of 10 becomes 10
    // characters, up to LONG_MAX_LIBELLE. A width of -1 means none was given, and a label that
    // begins with "@" is left as it is.
    if ((it->type == 22 || famille == FAM_FONCTION) && it->tx_item != -1 && !texte.empty() && texte[0] != '@' &&
        int(texte.size()) < it->tx_item)
        texte.resize(size_t(std::min(it->tx_item, LONG_MAX_LIBELLE)), ' ');
    if (!texte.empty()) {
        it->message = copie_libelle(texte.c_str());
        if (!it->message) {
            retire_dernier_item();
            return 0;
        }
    }
    // Raised last, so an item whose label failed is not counted.
    panel_lu().nb_items++;
    return 0;
}

// Sends one item line to panel ipan instead of the panel being read. The target must be cleared
// afterwards, or the lines of the next panel file would go to this record.
int traite_item_panel(int ipan, char* ligne)
{
    Panel_cible = &Tab_pan[ipan];
    int r = traite_item(ligne);
    Panel_cible = nullptr;
    return r;
}

void libere_items_panel(int ipan) { libere_items(Tab_pan[ipan]); }

void decale_indice_state(int decalage) { Offset_state = decalage; }
void affecte_fichier_message(int source) { Fichier_message = source; }
int recup_panel_fcan(void) { return Ipan_fcan; }

// Packs x in bits 0 to 10, y in bits 11 to 21 and valeur in the 10 bits above, so x and y must be
// 0 .. 2047 and valeur 0 .. 1023. For x = 5, y = 3, valeur = 2 the code is 5 + 6144 + 8388608 =
// 8394757. The sum is unsigned because a valeur from 512 up reaches the top bit.
void encode_xy_ival(int x, int y, int valeur, int* code)
{
    *code = int(uint32_t(x) + uint32_t(y) * 2048u + uint32_t(valeur) * 4194304u);
}

void decode_xy_ival(int code, int* x, int* y, int* valeur)
{
    // Back to unsigned before shifting, so that a negative code does not bring copies of the sign
    // bit into valeur.
    uint32_t c = uint32_t(code);
    *x = int(c & 2047u);
    *y = int((c >> 11) & 2047u);
    *valeur = int((c >> 22) & 1023u);
}

// ---- Lookups.

int indice_panel(int nofo)
{
    // When two panels claim the same code, the one read first wins.
    for (int i = 0; i < Nb_nofo; ++i)
        if (Tab_nofo[i].nofo == nofo) return Tab_nofo[i].nopan;
    return -1;
}

int indice_panel_ref(int reference)
{
    for (int i = 0; i < Nb_pan; ++i)
        if (Tab_pan[i].reference == reference) return i;
    return -1;
}

int trouve_panel_pere(int nofen)
{
    // Closed panels hold -1 as their window; the first test keeps them from matching a search for
    // -1.
    for (int i = 0; i < Nb_pan; ++i)
        if (Tab_pan[i].nofen != -1 && Tab_pan[i].nofen == nofen) return i;
    return -1;
}

int test_fenetre_panel(int nofen) { return trouve_panel_pere(nofen) >= 0 ? 1 : 0; }
// The range test also takes the -1 of a failed lookup, so panel_ouvert_ref can pass the result of
// indice_panel_ref on untested.
int panel_ouvert(int ipan) { return ipan >= 0 && ipan < Nb_pan && Tab_pan[ipan].nofen != -1 ? 1 : 0; }
int panel_ouvert_ref(int reference) { return panel_ouvert(indice_panel_ref(reference)); }
int reference_panel(int ipan) { return ipan >= 0 && ipan < Nb_pan ? Tab_pan[ipan].reference : -1; }
int panel_special(int ipan) { return ipan >= 0 && ipan < NB_PANELS_SPECIAUX ? 1 : 0; }

int nofo_panel(int c) { return c >= NOFO_PANEL_DEBUT && c < NOFO_PANEL_FIN; }
int nofo_appel(int c) { return c >= NOFO_PANEL_DEBUT && c < NOFO_APPEL_REMPLACE; }
int nofo_appel_remplace(int c) { return c >= NOFO_APPEL_REMPLACE && c < NOFO_COMMANDE; }
int nofo_commande(int c) { return c >= NOFO_COMMANDE && c < NOFO_COMMANDE + 300; }
// The ranges from here to nofo_lstate include their start and exclude their end, and each begins
// where the one before stops: NOFO_BSTATE itself is a bstate code, not an sstate one.
int nofo_sstate(int c) { return c >= NOFO_SSTATE && c < NOFO_BSTATE; }
int nofo_bstate(int c) { return c >= NOFO_BSTATE && c < NOFO_ISTATE; }
int nofo_istate(int c) { return c >= NOFO_ISTATE && c < NOFO_RSTATE; }
int nofo_rstate(int c) { return c >= NOFO_RSTATE && c < NOFO_LSTATE; }
int nofo_lstate(int c) { return c >= NOFO_LSTATE && c < NOFO_PANEL_FIN; }
int nofo_gstate(int c) { return c >= NOFO_GSTATE && c < NOFO_PANEL_FIN; }

void affecte_position_taille_panel(int ipan, int x, int y, int tx, int ty)
{
    if (ipan < 0 || ipan >= NB_CARAC_PANEL) return;
    // The leading 1 marks the entry as recorded; init_panels sets it to 0 with -1 in the other
    // fields.
    Tab_carac[ipan] = CARAC_PANEL{1, x, y, tx, ty};
}

void recup_position_panel_fonction(int* x, int* y)
{
    *x = Tab_carac[NB_CARAC_PANEL - 1].x;
    *y = Tab_carac[NB_CARAC_PANEL - 1].y;
}

// Adds an entry of index, x, y, width and height for each open panel. The caller must start with a
// count of 0 and a null table, and owns the table afterwards, with *nb * 5 integers to free.
int recup_positions_tailles_panels(int* nb, int** tab)
{
    // Panels beyond NB_CARAC_PANEL are left out, as affecte_position_taille_panel has no place for
    // them.
    for (int i = 0; i < NB_CARAC_PANEL && i < Nb_pan; ++i) {
        if (!panel_ouvert(i)) continue;
        unsigned n = unsigned(*nb) * 5;
        auto* t = reinterpret_cast<int*>(grx_realloc(reinterpret_cast<char*>(*tab), n * sizeof(int), (n + 5) * sizeof(int)));
        // The earlier entries stay in *tab with *nb counting them, so the caller must free the
        // table even though the result is 0.
        if (!t) return 0;
        *tab = t;
        int x = 0, y = 0, w = 0, h = 0;
        grx_recup_position_fenetre(Tab_pan[i].nofen, &x, &y);
        grx_recup_taille_fenetre(Tab_pan[i].nofen, &w, &h);
        int* e = t + n;
        e[0] = i;
        e[1] = x;
        e[2] = y;
        e[3] = w;
        e[4] = h;
        ++*nb;
    }
    return *nb;
}

// ---- Labels of state items.

namespace {

// The first item of the panel with that reference whose indice matches or whose type is 3.
ITEM_PANEL* item_istate(int reference, int indice)
{
    // The pointer returned leads into the item array and is good until an item is added to that
    // panel or its items are freed.
    int ipan = indice_panel_ref(reference);
    if (ipan < 0) return nullptr;
    PANEL& p = Tab_pan[ipan];
    for (int i = 0; i < p.nb_items; ++i)
        if (p.tab_items[i].indice == indice || p.tab_items[i].type == 3) return &p.tab_items[i];
    return nullptr;
}

}  // namespace

int get_message_istate_panel(int reference, int indice, char* texte)
{
    if (!texte) return 1;
    texte[0] = 0;
    ITEM_PANEL* it = item_istate(reference, indice);
    if (!it || !it->message) return 1;
    // The length is not checked: the caller's buffer must hold the whole label.
    strcpy(texte, it->message);
    return 0;
}

int change_message_istate_panel(int reference, int indice, char* texte)
{
    ITEM_PANEL* it = item_istate(reference, indice);
    if (!it) return 1;
    // The copy is made before the old label is freed, so a failure keeps the old one, and texte
    // may even be that label. An empty text removes the label.
    char* nouveau = copie_libelle(texte);
    if (texte && texte[0] && !nouveau) return 1;
    libere_libelle(it->message);
    it->message = nouveau;
    return 0;
}

// Returns 0 when the choices are replaced, 1 when the item is not found and 2 when the new label
// cannot be allocated; the old label stays in the last case.
int change_combo(int reference, int indice, int n, char** choix, char (*lignes)[20], int maxlen)
{
    ITEM_PANEL* it = item_istate(reference, indice);
    if (!it) return 1;
    std::string m = it->message ? it->message : "";
    // The label holds a title and its choices separated by "-". The part before the first "-" is
    // kept: "Mode-A-B" with the new choices X and Y becomes "Mode-X-Y".
    m = m.substr(0, m.find('-'));
    for (int i = 0; i < n; ++i) {
        // choix is used when it is given, otherwise the rows of lignes. A row of 20 characters may
        // have no terminator, hence the bounded length.
        std::string c = choix ? (choix[i] ? choix[i] : "") : std::string(lignes[i], strnlen(lignes[i], 20));
        // A choice that is too long keeps its end: "ABCDEFG" with maxlen 4 becomes "DEFG". A
        // negative maxlen means no limit.
        if (maxlen >= 0 && int(c.size()) > maxlen) c = c.substr(c.size() - size_t(maxlen));
        m += "-" + c;
    }
    char* nouveau = copie_libelle(m.c_str());
    if (!m.empty() && !nouveau) return 2;
    libere_libelle(it->message);
    it->message = nouveau;
    return 0;
}
