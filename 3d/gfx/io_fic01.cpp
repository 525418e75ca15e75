// Configuration files read by zone, the message files of the interaction layer, menu lines and
// the fixed-record tables.
#include "io_fic.h"

#include "ba_msg.h"
#include "ba_sta.h"
#include "ba_str.h"

#include <cstdlib>
#include <cstring>

FILE* fopen_zor(const char* repertoire, const char* nom, int mode);

// Texts that litmess returns for group 17; message n is in entry n - 1.
char edit_f_me[40][80];
int debut_trouve = 0;

namespace {

// The one text file shared by the txt_ functions, openconfig and the lec_ readers: opening another
// closes it, so two configurations cannot be read in turn.
FILE* f_txt = nullptr;
FILE* fedit = nullptr;
// Record length with its line end, found by edit_open: 27 with a line feed, 28 with carriage
// return and line feed.
int sizet_edi = 0;
FILE* ff_menu = nullptr;
int sizet_menu = 0;

int etiq_mess = -1, etiq_erre = -1, etiq_proc = -1, etiq_menu = -1, etiq_pane = -1, etiq_fcan = -1;

// Trimmed copy of at most n characters of src.
void coupe_et_nettoie(char* dst, const char* src, size_t n)
{
    char tmp[LONG_LIGNE_CONFIG + 1];
    snprintf(tmp, sizeof tmp, "%.*s", (int)n, src);
    char net[LONG_LIGNE_CONFIG + 1];
    str_trim(net, tmp);
    snprintf(dst, 80, "%.79s", net);
}

void ote_guillemet(char* ligne)
{
    size_t n = strlen(ligne);
    // Both quotes must be there, and a single quote character alone is too short to qualify. For
    // "abc" in quotes, length 5, three characters move down and the end goes to index 3.
    if (n >= 2 && ligne[0] == '"' && ligne[n - 1] == '"') {
        memmove(ligne, ligne + 1, n - 2);
        ligne[n - 2] = 0;
    }
}

// Lines holding only a remark count as empty too, since lec_ligne cuts at '#'. So does the "#:"
// header of the next zone: reading runs on into it, and the caller must know how many values its
// zone holds.
int lec_non_vide(char* ligne)
{
    do {
        if (lec_ligne(ligne))
            return 1;
    } while (!ligne[0]);
    return 0;
}

// Moves to the first comma left in the line, which becomes a blank; -1 when none is left.
int virgule_suivante(char** courant, char* ligne)
{
    // Searching from the start of the line works because the commas already passed have been
    // blanked.
    char* v = strchr(ligne, ',');
    if (!v)
        return -1;
    *v = ' ';
    *courant = v;
    return 0;
}

// On failure oublie_si_echec decides whether the handle goes back to -1 or keeps what fmsg_open
// left in it. The files opened with true are closed with sauf_non_lie true, which makes closing an
// unopened one a success.
int ouvre(int* etiq, const char* dir, const char* nom, char* texte, bool oublie_si_echec)
{
    int h = -1;
    int r = fmsg_open(dir, nom, 1, &h);
    *etiq = r == 0 ? h : (oublie_si_echec ? -1 : h);
    if (texte)
        texte[0] = 0;
    return r;
}

int lit(int etiq, int groupe, int numero, char* texte, int* longueur)
{
    return fmsg_lec(etiq, groupe, numero, texte, longueur);
}

int ferme(int* etiq, bool sauf_non_lie)
{
    if (sauf_non_lie && *etiq == -1)
        return 0;
    int r = fmsg_close(*etiq);
    // After a failed close the handle is kept, so the close can be tried again.
    if (r == 0)
        *etiq = -1;
    return r;
}

}  // namespace

// Returns 0 for a line ended by a line feed, -1 at the end of the file or at character 26. Text
// after the last line feed is stored but still comes with -1, which the configuration readers take
// as the end. max must be at least 1.
int getline(char* ligne, int max, FILE* f)
{
    int n = 0, c;
    while ((c = getc(f)) != EOF && c != 26) {
        if (c == '\n') {
            // n also counts characters that did not fit, so the carriage return is looked for only
            // when the last one was really stored.
            if (n > 0 && n <= max - 1 && ligne[n - 1] == '\r')
                n--;
            ligne[n < max ? n : max - 1] = 0;
            return 0;
        }
        if (n < max - 1)
            ligne[n] = (char)c;
        // Counting goes on past max so that the whole line is consumed: with max 10, a line of 12
        // characters keeps 9 and the next call starts on the next line.
        n++;
    }
    ligne[n < max ? n : max - 1] = 0;
    return -1;
}

int txt_open(const char* dir, const char* nom)
{
    txt_close();
    f_txt = fopen_zor(dir, nom, 2);
    return f_txt ? 0 : -1;
}

int txt_close(void)
{
    if (f_txt)
        fclose(f_txt);
    f_txt = nullptr;
    return 0;
}

int txt_lect(char* ligne, int max)
{
    if (!f_txt) {
        ligne[0] = 0;
        return -1;
    }
    return getline(ligne, max, f_txt);
}

// On 0 the file stays open just after the zone's header, ready for the lec_ readers, and the
// caller closes it with txt_close. On 1 nothing is left open.
int openconfig(const char* dir, const char* nom, const char* zone)
{
    if (txt_open(dir, nom) != 0)
        return 1;
    char voulu[LONG_LIGNE_CONFIG + 3], nom_zone[LONG_LIGNE_CONFIG + 1];
    snprintf(voulu, sizeof voulu, "%.250s", zone);
    str_trim(nom_zone, voulu);
    snprintf(voulu, sizeof voulu, "#:%s", nom_zone);
    char ligne[LONG_LIGNE_CONFIG];
    while (txt_lect(ligne, LONG_LIGNE_CONFIG) == 0) {
        if (ligne[0] == 0 || ligne[1] != ':')
            continue;
        // A remark may follow the zone name after a blank or a tab: "#:ECRAN large" is compared as
        // "#:ECRAN".
        ligne[strcspn(ligne, " \t")] = 0;
        if (strcmp(ligne, voulu) == 0)
            return 0;
    }
    txt_close();
    return 1;
}

int lec_ligne(char* ligne)
{
    char brut[LONG_LIGNE_CONFIG];
    if (txt_lect(brut, LONG_LIGNE_CONFIG) != 0) {
        ligne[0] = 0;
        return 1;
    }
    brut[strcspn(brut, "#")] = 0;
    str_trim_tab(ligne, brut);
    return 0;
}

// Quotes protect leading and trailing blanks from the trimming, and a pair with nothing inside is
// the way to give an empty string. A '#' still starts a remark between them.
int lec_chaine(char* ligne)
{
    if (lec_non_vide(ligne))
        return 1;
    if (ligne[0] == '"')
        ote_guillemet(ligne);
    return 0;
}

int lec_str32(char* ligne)
{
    int r = lec_chaine(ligne);
    // The cut comes after the whole line has been written, so ligne needs room for
    // LONG_LIGNE_CONFIG characters, not 32.
    if (strlen(ligne) > 31)
        ligne[31] = 0;
    return r;
}

// Returns 1 with the value 0 at the end of the file. Text that is not a number also gives 0, but
// with a return of 0.
int lec_entier(int* v)
{
    char ligne[LONG_LIGNE_CONFIG];
    *v = 0;
    if (lec_non_vide(ligne))
        return 1;
    *v = atoi(ligne);
    return 0;
}

int lec_reel(double* v)
{
    char ligne[LONG_LIGNE_CONFIG];
    *v = 0.0;
    if (lec_non_vide(ligne))
        return 1;
    *v = atof(ligne);
    return 0;
}

// courant starts at the beginning of ligne and must stay inside it. On "12,7,3" the calls give 12,
// 7 and 3; the last returns -1 although its value is stored. An empty field gives 0.
int lec_ival(int* v, char** courant, char* ligne)
{
    if (sscanf(*courant, "%d", v) != 1)
        *v = 0;
    return virgule_suivante(courant, ligne);
}

int lec_sval(char* v, char** courant, char* ligne)
{
    if (sscanf(*courant, "%79s", v) != 1)
        v[0] = 0;
    return virgule_suivante(courant, ligne);
}

int init_msg_std(void)
{
    // The handles are only forgotten here, not closed.
    etiq_mess = etiq_erre = etiq_proc = etiq_menu = etiq_pane = etiq_fcan = -1;
    return fmsg_init();
}

int f_me_open(const char* dir, char* texte) { return ouvre(&etiq_mess, dir, "MSG_MESS.DAT", texte, false); }
int f_er_open(const char* dir, char* texte) { return ouvre(&etiq_erre, dir, "MSG_ERRE.DAT", texte, false); }
int f_proc_open(const char* dir, char* texte) { return ouvre(&etiq_proc, dir, "MSG_PROC.DAT", texte, false); }
int f_mess_menu_open(const char* dir, char* texte) { return ouvre(&etiq_menu, dir, "MSG_MENU.DAT", texte, true); }
int f_mess_pane_open(const char* dir, char* texte) { return ouvre(&etiq_pane, dir, "MSG_PANE.DAT", texte, true); }
int f_mess_fcan_open(const char* dir, char* texte) { return ouvre(&etiq_fcan, dir, "MSG_FCAN.DAT", texte, true); }

int f_me_lire(int g, int n, char* t, int* l) { return lit(etiq_mess, g, n, t, l); }
int f_er_lire(int g, int n, char* t, int* l) { return lit(etiq_erre, g, n, t, l); }
int f_proc_lire(int g, int n, char* t, int* l) { return lit(etiq_proc, g, n, t, l); }
int f_mess_menu_lire(int g, int n, char* t, int* l) { return lit(etiq_menu, g, n, t, l); }
int f_mess_pane_lire(int g, int n, char* t, int* l) { return lit(etiq_pane, g, n, t, l); }
int f_mess_fcan_lire(int g, int n, char* t, int* l) { return lit(etiq_fcan, g, n, t, l); }

int f_me_close(void) { return ferme(&etiq_mess, false); }
int f_er_close(void) { return ferme(&etiq_erre, false); }
int f_proc_close(void) { return ferme(&etiq_proc, false); }
int f_mess_menu_close(void) { return ferme(&etiq_menu, true); }
int f_mess_pane_close(void) { return ferme(&etiq_pane, true); }
int f_mess_fcan_close(void) { return ferme(&etiq_fcan, true); }

// The number comes before the group here, the reverse of f_me_lire. Group 17 is served from
// edit_f_me, and a number outside 1 to 40 gives an empty text.
void litmess(int numero, int groupe, char* texte)
{
    if (groupe == 17) {
        texte[0] = 0;
        if (numero >= 1 && numero <= 40) {
            char tmp[80];
            snprintf(tmp, sizeof tmp, "%.79s", edit_f_me[numero - 1]);
            str_trim(texte, tmp);
        }
        return;
    }
    int longueur = 0;
    f_me_lire(groupe, numero, texte, &longueur);
}

// Returns 1 for a decoded item, 0 for a line to pass over, -3 at DEBUT, -2 at a balanced FIN, -1
// for unbalanced braces, -4 for FIN before DEBUT and -5 for an item short of fields. The caller
// keeps niveau from line to line, starting from 0.
int decode_ligne_menu(char* ligne, LIGNE_MENU* menu, int* niveau)
{
    if (strcmp(ligne, "DEBUT") == 0) {
        debut_trouve = 1;
        return -3;
    }
    if (strcmp(ligne, "FIN") == 0) {
        if (!debut_trouve)
            return -4;
        return *niveau != 0 ? -1 : -2;
    }
    if (!debut_trouve)
        return 0;
    if (ligne[0] == '{') {
        ++*niveau;
        return 0;
    }
    if (ligne[0] == '}') {
        --*niveau;
        return *niveau < 0 ? -1 : 0;
    }
    menu->niveau = *niveau;
    return decode_chaine_dans_ligne(ligne, menu);
}

// Whatever precedes the first bar is ignored. "x|12||@ICO|300" gives message 12, an empty literal
// name, the icon "@ICO" and the code 300.
int decode_chaine_dans_ligne(char* ligne, LIGNE_MENU* menu)
{
    menu->page = 0;
    const char* p = strchr(ligne, '|');
    char champs[4][LONG_LIGNE_CONFIG + 1];
    int nb = 0;
    while (p && nb < 4) {
        p++;
        // A bar at the very end opens no field, so "|12|NOM|@ICO|" has three fields and returns
        // -5.
        if (!*p)
            break;
        size_t n = strcspn(p, "|");
        snprintf(champs[nb], sizeof champs[nb], "%.*s", (int)n, p);
        nb++;
        p = p[n] == '|' ? p + n : nullptr;
    }
    if (nb < 4)
        return -5;
    menu->nom_fonction[0] = 0;
    // A message number takes precedence over the literal name in the second field; if the message
    // cannot be read the name stays empty.
    if (champs[0][0]) {
        char texte[TAILLE_TEXTE_MSG];
        int longueur = 0;
        if (f_mess_menu_lire(0, atoi(champs[0]), texte, &longueur) != 0)
            texte[0] = 0;
        coupe_et_nettoie(menu->nom_fonction, texte, LONG_LIGNE_CONFIG);
    } else {
        coupe_et_nettoie(menu->nom_fonction, champs[1], LONG_LIGNE_CONFIG);
    }
    if (champs[2][0] == '@')
        coupe_et_nettoie(menu->nom_icone, champs[2], LONG_LIGNE_CONFIG);
    else
        snprintf(menu->nom_icone, sizeof menu->nom_icone, "%.79s", champs[2]);
    menu->no_fo = atoi(champs[3]);
    return 1;
}

int edit_open(const char* dir)
{
    edit_close();
    fedit = fopen_zor(dir, "VEKEDIT.DAT", 2);
    if (!fedit)
        return -1;
    unsigned char t[28];
    size_t n = fread(t, 1, sizeof t, fedit);
    // The position of the first line feed tells the record length. A file with any other layout is
    // closed and refused.
    sizet_edi = n == 28 && t[27] == '\n' ? 28 : n >= 27 && t[26] == '\n' ? 27 : 0;
    if (!sizet_edi) {
        edit_close();
        return -1;
    }
    return 0;
}

int edit_close(void)
{
    if (fedit)
        fclose(fedit);
    fedit = nullptr;
    return 0;
}

// Returns 1 on success and 0 on failure, with the results then left untouched. Records count from
// 1: with 28-byte records, number 3 starts at byte 56.
int edit_lire(int n, int* a, int* b, int* c)
{
    char r[28];
    if (!fedit || n < 1 || fseek(fedit, long(n - 1) * sizet_edi, SEEK_SET) != 0 ||
        fread(r, 1, sizet_edi, fedit) != (size_t)sizet_edi)
        return 0;
    // Columns are counted from 1 and both ends are included; the widest field, 1 to 8, just leaves
    // room for the terminator in t.
    auto champ = [&](int de, int a_) {
        char t[9] = {};
        memcpy(t, r + de - 1, a_ - de + 1);
        return atoi(t);
    };
    *a = champ(1, 8);
    *b = champ(10, 16);
    *c = champ(18, 24);
    return 1;
}

int f_menu_open(const char* dir, const char* nom)
{
    f_menu_close();
    ff_menu = fopen_zor(dir, nom, 2);
    if (!ff_menu)
        return -1;
    unsigned char t[40];
    size_t n = fread(t, 1, sizeof t, ff_menu);
    sizet_menu = n == 40 && t[39] == '\n' ? 40 : n >= 39 && t[38] == '\n' ? 39 : 0;
    if (!sizet_menu) {
        f_menu_close();
        return -1;
    }
    return 0;
}

int f_menu_close(void)
{
    if (ff_menu)
        fclose(ff_menu);
    ff_menu = nullptr;
    return 0;
}

// Page n is 20 records of six numbers followed by 20 shorter text records. tab receives 120 values
// and textes 20 blocks of 18 characters without terminators. A failed read may leave tab partly
// filled.
int f_menu_lire(int n, int nb, int* tab, char* textes)
{
    if (!ff_menu || n < 1)
        return 0;
    // With nb 2 and 40-byte records a page takes (12 + 80) * 20 - 600 = 1240 bytes, that is 20 *
    // 40 for the numbers and 20 * 22 for the texts.
    long page = long((6 * nb + 2 * sizet_menu) * 20 - 600) * (n - 1);
    if (fseek(ff_menu, page, SEEK_SET) != 0)
        return 0;
    char l[40];
    for (int i = 0; i < 20; i++) {
        if (fread(l, 1, sizet_menu, ff_menu) != (size_t)sizet_menu)
            return 0;
        for (int k = 0; k < 6; k++) {
            char t[6] = {};
            memcpy(t, l + 1 + 6 * k, 5);
            tab[6 * i + k] = atoi(t);
        }
    }
    for (int i = 0; i < 20; i++) {
        size_t lg = sizet_menu - 18;
        if (fread(l, 1, lg, ff_menu) != lg)
            return 0;
        memcpy(textes + 18 * i, l, 18);
    }
    return 1;
}
