// Message files: the handle table, the index of groups and numbers built at open, and lookups.
#include "ba_msg.h"
#include "bd_loc.h"
#include "bd_unx.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

// Keeps message files open under small handles and finds a text by its group and number. A handle
// is an index in this table, and an entry with an empty name is free. Opening scans the file once
// into groups of ascending message numbers, holding either the texts themselves or their places in
// a file that stays open. Opening a name again only raises its count, and the entry is released
// when the count falls to 0. Lookups remember the last group, message and file position to speed
// up the next one, so even reading changes the entry.
STRUCT_MSG table_fmsg[NB_FICHIERS_MSG];

namespace {

// Marks "no current group" or "no current message", since 0 is a valid group number and a valid
// index.
const uint16_t AUCUN = 65535;

// Clearing the name is what makes the entry free for fmsg_open.
void zor_init_struct_msg(STRUCT_MSG* m)
{
    memset(m, 0, sizeof *m);
    m->vers_cour = AUCUN;
}

// Frees from the inside out: texts, then message tables, then the group table. The sizes given to
// freeC come from the counts, so these must stay exact. Clearing the table and its count makes a
// second call harmless.
void zor_desalloc_msg(STRUCT_MSG* m)
{
    for (unsigned v = 0; v < m->max_version; v++) {
        STRUCT_VERSION* g = &m->table_version[v];
        for (unsigned i = 0; i < g->max_msg; i++)
            string_desalloc(&g->table_msg[i].msg);
        if (g->table_msg)
            freeC(g->table_msg, g->max_msg * sizeof(STRUCT_FILE));
    }
    if (m->table_version)
        freeC(m->table_version, m->max_version * sizeof(STRUCT_VERSION));
    m->table_version = nullptr;
    m->max_version = 0;
}

// The line end of the file, from its first CR or LF: 2 for CR LF, 1 for CR or LF alone (in *fin
// the byte that ends each line), 0 when there is none. The file is rewound.
int analyse_prem_ligne(FILE* f, int* fin)
{
    int c, n = 0;
    while ((c = getc(f)) != EOF && c != '\r' && c != '\n') {
    }
    if (c == '\n') {
        *fin = '\n';
        n = 1;
    } else if (c == '\r') {
        // For CR LF the byte that ends a line is the LF, so each line read later holds both bytes,
        // and the count of 2 is what removes them from the text.
        int d = getc(f);
        *fin = d == '\n' ? '\n' : '\r';
        n = d == '\n' ? 2 : 1;
    }
    rewind(f);
    return n;
}

int zor_cherche_version(const STRUCT_MSG* m, unsigned groupe)
{
    // Messages are mostly asked for by group, so the last group is tried first. The stored number
    // is checked as well because AUCUN is itself a possible group number. Groups stand in order of
    // appearance, not sorted, hence the plain search after it.
    if (m->vers_cour == groupe && m->ind_cour < m->max_version &&
        m->table_version[m->ind_cour].version == groupe)
        return m->ind_cour;
    for (unsigned v = 0; v < m->max_version; v++)
        if (m->table_version[v].version == groupe)
            return (int)v;
    return -1;
}

// Text of a line: cut before its line end, from `deb`, ending before the last "|" when one is
// there. texte holds TAILLE_TEXTE_MSG bytes.
void zor_extract_msg(const char* ligne, int longueur, int deb, int nb_fin, char* texte, int* lg)
{
    int fin = longueur - nb_fin;
    texte[0] = 0;
    *lg = 0;
    if (deb >= fin)
        return;
    int n = fin - deb;
    // Only the last bar closes the text; earlier ones belong to it, so "a|b|" gives "a|b". Without
    // a bar the text runs to the line end.
    for (int i = n - 1; i >= 0; i--)
        if (ligne[deb + i] == '|') {
            n = i;
            break;
        }
    // A longer text is cut to leave room for the closing zero.
    if (n > TAILLE_TEXTE_MSG - 1)
        n = TAILLE_TEXTE_MSG - 1;
    memcpy(texte, ligne + deb, n);
    texte[n] = 0;
    *lg = n;
}

// Adds a message to group `groupe`, creating the group at the end of the table when new.
int ajoute_message(STRUCT_MSG* m, unsigned groupe, const STRUCT_FILE& r)
{
    int v = zor_cherche_version(m, groupe);
    if (v < 0) {
        // The result is held in t until it is tested, so that a failed growth leaves the table
        // pointer and its count matching for zor_desalloc_msg.
        auto* t = (STRUCT_VERSION*)reallocC(m->table_version, m->max_version * sizeof(STRUCT_VERSION),
                                            (m->max_version + 1) * sizeof(STRUCT_VERSION));
        if (!t)
            return FMSG_MEMOIRE;
        m->table_version = t;
        t[m->max_version] = STRUCT_VERSION{(uint16_t)groupe, 0, nullptr, AUCUN};
        v = m->max_version++;
    }
    // The next line usually belongs to the same group, and zor_cherche_version then finds it at
    // once.
    m->vers_cour = (uint16_t)groupe;
    m->ind_cour = (uint16_t)v;
    STRUCT_VERSION* g = &m->table_version[v];
    // The lookup halves the table: a number not above the last one would be lost.
    if (g->max_msg > 0 && r.no_mess <= g->table_msg[g->max_msg - 1].no_mess)
        return FMSG_FORMAT;
    // Stopping at 65534 messages keeps every index below AUCUN, so msg_cour can't be mistaken for
    // "none".
    if (g->max_msg == AUCUN - 1)
        return FMSG_MEMOIRE;
    auto* t = (STRUCT_FILE*)reallocC(g->table_msg, g->max_msg * sizeof(STRUCT_FILE),
                                     (g->max_msg + 1) * sizeof(STRUCT_FILE));
    if (!t)
        return FMSG_MEMOIRE;
    g->table_msg = t;
    // The copy takes over the text held by r. On the failures above it stays with indexe_ligne,
    // which frees it.
    t[g->max_msg++] = r;
    return 0;
}

// One message line of `longueur` bytes (line end included) at position `pos`.
int indexe_ligne(STRUCT_MSG* m, const char* ligne, int longueur, int nb_fin, int32_t pos)
{
    int fin = longueur - nb_fin;
    int barres[3], nb = 0;
    // The first three bars delimit the group, the number and the start of the text. In
    // "|12|5|Hello|" they stand at 0, 3 and 5, which gives group 12, number 5 and a text starting
    // at 6.
    for (int i = 0; i < fin && nb < 3; i++)
        if (ligne[i] == '|')
            barres[nb++] = i;
    if (nb < 3)
        return FMSG_FORMAT;
    if (!isdigit((unsigned char)ligne[barres[0] + 1]) || !isdigit((unsigned char)ligne[barres[1] + 1]))
        return FMSG_FORMAT;
    STRUCT_FILE r{};
    unsigned groupe = (uint16_t)atoi(ligne + barres[0] + 1);
    r.no_mess = (uint16_t)atoi(ligne + barres[1] + 1);
    r.longm = (uint16_t)longueur;
    r.deb = (uint16_t)(barres[2] + 1);
    r.pos_fic = pos;
    // Done in both modes, so that the text can be released later even when none was loaded.
    string_init(&r.msg);
    // In memory mode the text has to be cut out now, because the file is closed once the index is
    // built.
    if (m->flag_memo) {
        char texte[TAILLE_TEXTE_MSG];
        int lg;
        zor_extract_msg(ligne, longueur, r.deb, nb_fin, texte, &lg);
        if (string_alloc(&r.msg, texte, lg) != 0)
            return FMSG_MEMOIRE;
    }
    int code = ajoute_message(m, groupe, r);
    if (code != 0)
        string_desalloc(&r.msg);
    else if (longueur > m->len_maxi)
        m->len_maxi = (uint16_t)longueur;
    return code;
}

// Builds the index of entry m from its file; on failure m->no_lig_err is the line at fault and
// the file is closed (the caller frees the index).
int zor_ouverture_msg(STRUCT_MSG* m)
{
    FILE* f = nullptr;
    if (ftext_open(&f, m->adr, m->nom_fic, MODE_FIC_R) != 0)
        return FMSG_OUVERTURE;
    int octet_fin = 0;
    int nb_fin = analyse_prem_ligne(f, &octet_fin);
    if (nb_fin == 0) {
        m->no_lig_err = 1;
        ftext_close(f);
        return FMSG_FORMAT;
    }
    char ligne[LONG_LIGNE_MSG + 1];
    int32_t pos = 0;
    unsigned no_ligne = 0;
    for (;;) {
        int n = 0, c = 0;
        bool complete = false;
        // The loop may read one byte more than a line is allowed, which is how a line that is too
        // long is told from one that just fits. The limit includes the line end.
        while (n <= LONG_LIGNE_MSG && (c = getc(f)) != EOF) {
            ligne[n++] = (char)c;
            if (c == octet_fin) {
                complete = true;
                break;
            }
        }
        if (n == 0)
            break;
        no_ligne++;
        // Set before the line is examined, so that each error return below reports the right line.
        m->no_lig_err = (uint16_t)no_ligne;
        if (n > LONG_LIGNE_MSG) {
            ftext_close(f);
            return FMSG_LONGUEUR;
        }
        int32_t debut = pos;
        pos += n;
        if (!complete)
            break;  // a last line without its line end
        unsigned char premier = (unsigned char)ligne[0];
        // Skipped lines still count in the line number and the position. The length includes the
        // line end, so "|1|2|" with CR LF makes 7 bytes and is passed over.
        if (premier == '#' || premier == 26 || n <= 7)
            continue;
        int code = indexe_ligne(m, ligne, n, nb_fin, debut);
        if (code != 0) {
            ftext_close(f);
            return code;
        }
    }
    // Puts the file back at the start, to agree with the pos_cour of 0 set below.
    rewind(f);
    if (m->max_version == 0) {
        m->no_lig_err = (uint16_t)no_ligne;
        ftext_close(f);
        return FMSG_FORMAT;
    }
    if (m->flag_memo)
        ftext_close(f);
    else
        m->fd = f;
    m->nb_ouv = 1;
    m->no_lig_err = 0;
    m->nb_car_fin = (uint16_t)nb_fin;
    // The position after the last byte read is the file size, which zor_lecture_msg needs to seek
    // from the end.
    m->pos_fin = pos;
    m->pos_cour = 0;
    m->vers_cour = AUCUN;
    return 0;
}

int zor_ouvre_msg(STRUCT_MSG* m, const char* repertoire, const char* nom, int memoire)
{
    zor_init_struct_msg(m);
    snprintf(m->adr, sizeof m->adr, "%s", repertoire ? repertoire : "");
    snprintf(m->nom_fic, sizeof m->nom_fic, "%s", nom);
    m->flag_memo = memoire ? 1 : 0;
    int code = zor_ouverture_msg(m);
    if (code != 0) {
        // The line number is saved across the cleanup, which wipes the entry and makes it free
        // again; fmsg_open reads it afterwards.
        int ligne = m->no_lig_err;
        zor_desalloc_msg(m);
        zor_init_struct_msg(m);
        m->no_lig_err = (uint16_t)ligne;
    }
    return code;
}

// Reads the line of message r into `ligne`, seeking by the shortest of three moves.
int zor_lecture_msg(STRUCT_MSG* m, const STRUCT_FILE* r, char* ligne)
{
    // When messages are read in file order the position already matches and no seek is made.
    // Otherwise the nearest of three bases is used: with 10000 bytes, position 100 and target
    // 9000, the distances are 8900, 9000 and 1000, so the move is made from the end.
    if (r->pos_fic != m->pos_cour) {
        long depuis_debut = r->pos_fic;
        long depuis_cour = (long)r->pos_fic - m->pos_cour;
        long depuis_fin = (long)r->pos_fic - m->pos_fin;
        int rc;
        if (labs(depuis_cour) <= depuis_debut && labs(depuis_cour) <= labs(depuis_fin))
            rc = fseek(m->fd, depuis_cour, SEEK_CUR);
        else if (depuis_debut <= labs(depuis_fin))
            rc = fseek(m->fd, depuis_debut, SEEK_SET);
        else
            rc = fseek(m->fd, depuis_fin, SEEK_END);
        if (rc != 0)
            return FMSG_LECTURE;
    }
    if (fread(ligne, 1, r->longm, m->fd) != r->longm) {
        clearerr(m->fd);
        // After a short read the file goes back to pos_cour, so that the next relative move starts
        // from the right place.
        fseek(m->fd, m->pos_cour, SEEK_SET);
        return FMSG_LECTURE;
    }
    return 0;
}

int zor_lit_msg(STRUCT_MSG* m, unsigned groupe, unsigned numero, char* texte, int* lg)
{
    int v = zor_cherche_version(m, groupe);
    if (v < 0)
        return FMSG_SANS_GROUPE;
    m->vers_cour = (uint16_t)groupe;
    m->ind_cour = (uint16_t)v;
    STRUCT_VERSION* g = &m->table_version[v];
    const STRUCT_FILE* t = g->table_msg;
    // A number outside the group's range gets a different code from a gap within it. A group is
    // created together with its first message, so t[0] exists.
    if (numero < t[0].no_mess || numero > t[g->max_msg - 1].no_mess)
        return FMSG_HORS_GROUPE;
    int trouve = -1;
    if (g->max_msg == 1) {
        trouve = 0;
    } else {
        if (g->msg_cour != AUCUN) {
            // Guesses that numbers follow without gaps: after index 4 with number 10, a request
            // for 12 tries index 6. If the guess fails, the halving search below takes over.
            long i = (long)g->msg_cour + ((long)numero - t[g->msg_cour].no_mess);
            if (i >= 0 && i < g->max_msg && t[i].no_mess == numero)
                trouve = (int)i;
        }
        for (int bas = 0, haut = g->max_msg - 1; trouve < 0 && bas <= haut;) {
            int mil = (bas + haut) / 2;
            if (t[mil].no_mess == numero)
                trouve = mil;
            else if (t[mil].no_mess < numero)
                bas = mil + 1;
            else
                haut = mil - 1;
        }
        if (trouve < 0)
            return FMSG_ABSENT;
    }
    g->msg_cour = (uint16_t)trouve;
    const STRUCT_FILE* r = &t[trouve];
    if (m->flag_memo) {
        int n = r->msg.len > 0 ? r->msg.len : 0;
        if (n)
            memcpy(texte, r->msg.str, n);
        texte[n] = 0;
        *lg = n;
        return 0;
    }
    char ligne[LONG_LIGNE_MSG + 1];
    int code = zor_lecture_msg(m, r, ligne);
    if (code != 0)
        return code;
    zor_extract_msg(ligne, r->longm, r->deb, m->nb_car_fin, texte, lg);
    // Moved only after a successful read, to the end of this line, where the file now stands.
    m->pos_cour = r->pos_fic + r->longm;
    return 0;
}

void zor_ferme_msg(STRUCT_MSG* m)
{
    if (m->fd)
        ftext_close(m->fd);
    zor_desalloc_msg(m);
    zor_init_struct_msg(m);
}

}  // namespace

int fmsg_init(void)
{
    // Nothing is closed or freed here, so this belongs before the first fmsg_open.
    for (auto& m : table_fmsg)
        zor_init_struct_msg(&m);
    return 0;
}

int fmsg_open(const char* repertoire, const char* nom, int memoire, int* handle)
{
    *handle = -1;
    if (!nom || !nom[0])
        return FMSG_OUVERTURE;
    // The name alone decides: for a file already open, the directory and memory mode of this call
    // are not used.
    for (int i = 0; i < NB_FICHIERS_MSG; i++)
        if (table_fmsg[i].nom_fic[0] && strcmp(table_fmsg[i].nom_fic, nom) == 0) {
            table_fmsg[i].nb_ouv++;
            *handle = i;
            return 0;
        }
    for (int i = 0; i < NB_FICHIERS_MSG; i++)
        if (!table_fmsg[i].nom_fic[0]) {
            int code = zor_ouvre_msg(&table_fmsg[i], repertoire, nom, memoire);
            if (code == 0)
                *handle = i;
            else if (code == FMSG_FORMAT || code == FMSG_LONGUEUR)
                *handle = -(int)table_fmsg[i].no_lig_err;
            table_fmsg[i].no_lig_err = 0;
            return code;
        }
    return FMSG_PLEIN;
}

int fmsg_lec(int handle, int groupe, int numero, char* texte, int* longueur)
{
    texte[0] = 0;
    *longueur = 0;
    if (handle < 0 || handle >= NB_FICHIERS_MSG || !table_fmsg[handle].nom_fic[0])
        return FMSG_HANDLE;
    // Checked as signed values, before the conversion to unsigned could turn a negative number
    // into a large one.
    if (groupe < 0 || groupe > 65535)
        return FMSG_SANS_GROUPE;
    if (numero < 0 || numero > 65535)
        return FMSG_HORS_GROUPE;
    int code = zor_lit_msg(&table_fmsg[handle], (unsigned)groupe, (unsigned)numero, texte, longueur);
    if (code != 0) {
        texte[0] = 0;
        *longueur = 0;
    }
    return code;
}

// Returns 0 only when the entry is really released. It returns 1 for an invalid handle and also
// while other openings remain, so 1 is not always an error.
int fmsg_close(int handle)
{
    if (handle < 0 || handle >= NB_FICHIERS_MSG || !table_fmsg[handle].nom_fic[0])
        return 1;
    STRUCT_MSG* m = &table_fmsg[handle];
    if (--m->nb_ouv > 0)
        return 1;
    zor_ferme_msg(m);
    return 0;
}
