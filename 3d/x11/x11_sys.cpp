// System services of the window layer: error codes, terminal output, files and directories, time,
// environment, alarm, X bell and flush; device, help and old-format entry points with fixed answers.
#include "x11_xt.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ba_sta.h"
#include "ba_str.h"

char** chnListPortSerie = nullptr;
char** chnListBaud = nullptr;
char** chnListDataBits = nullptr;
char** chnListStopBits = nullptr;
char** chnListPortParallele = nullptr;
char** chnListQueueReseau = nullptr;
int nbQueue = 0;

namespace {

// One directory scan can be open at a time, and these variables carry it from one call to the
// next.
DIR* dirid = nullptr;
// Extension looked for, without its dot. An empty text accepts every entry.
char extens[80];
int len_extens = 0;
// Holds a single saved mask, so each set_umask_rw should be matched by set_old_umask before the
// next one.
mode_t old_umask = 0;

// Returns null for a code without a text, which makes grx_erreur print the number instead. The
// texts carry their own line ends.
const char* message_erreur(int code)
{
    switch (code) {
    case 1: return "Code 1: Opening problem on file 'PAN*.DAT'\n";
    case 2: return "Code 2: Opening problem on file 'MNU*.DAT' \n";
    case 3: return "Code 3: Reading problem on config file\n";
    case 4: return "Code 4: Keyboard initialisation problem\n";
    case 5: return "Code 5: Error on table color allocation\n";
    case 6: return "Code 6: Environment variable(XXSYS) too long\n";
    case 7: return "Code 7: Keyboard definition incomplete\n";
    case 8: return "Code 8: Reading problem on config file\n->Default values setting\n";
    case 9: return "Code 9: Font file unreachable\n";
    case 10: return "Code 10: Incorrect keyboard configuration\n";
    case 11: return "Code 11: Error opening DISPLAY\n";
    case 12: return "Code 12: Error on window base allocation\n";
    case 13: return "Code 13: Error on button base allocation\n";
    case 14: return "Code 14: Error on calculator initialisation\n";
    case 15: return "Code 15: Opening problem on file 'MSG*.DAT'\n";
    case 16: return "Code 16: Graphic initialisation problem\n";
    case 17: return "Code 17: Opening problem on file 'PAN_FCAN.DAT'\n";
    case 18: return "Code 18: Opening problem on file 'PAN_TABL.DAT'\n";
    case 100: return "Code 100: Too many buttons defined\n";
    case 101: return "Code 101: Line decoding error\n";
    case 102: return "Code 102: Starting zone not found\n";
    case 103: return "Code 103: Not enough informations\n";
    case 104: return "Code 104: Starting index not found\n";
    case 105: return "Code 105: Error on panels allocation\n";
    default: return nullptr;
    }
}

double maintenant_secondes()
{
    timeval t;
    gettimeofday(&t, nullptr);
    return t.tv_sec + t.tv_usec / 1000000.0;
}

}  // namespace

// ---- Error codes and terminal output.
int grx_erreur(int code)
{
    printf("GFX ERROR\n");
    if (const char* m = message_erreur(code))
        printf("%s", m);
    else
        printf("Code value:%d\n", code);
    fflush(stdout);
    return 0;
}

// The text goes through "%s", so percent signs in it are printed as they are. The flush makes it
// appear at once even without a line end.
int grx_affiche_chaine(char* ch) { printf("%s", ch); fflush(stdout); return 0; }
int grx_affiche_entier(int ival) { printf("%d", ival); fflush(stdout); return 0; }
int grx_affiche_reel(double rval) { printf("%lf", rval); fflush(stdout); return 0; }

// ---- Files and directories.
int taille_fichier(char* filename, double* taille)
{
    struct stat s;
    // On failure 1 is returned and the caller's size is left as it was.
    if (stat(filename, &s) != 0)
        return 1;
    *taille = static_cast<double>(s.st_size);
    return 0;
}

int date_sys_fic(char* filename, int* a, int* m, int* j, int* he, int* mn)
{
    struct stat s;
    if (stat(filename, &s) != 0)
        return 1;
    tm local{};
    // This is the time of the last status change, which a change of permissions or a renaming can
    // also update, and not a creation time. It is given in local time.
    localtime_r(&s.st_ctime, &local);
    *a = local.tm_year + 1900;
    *m = local.tm_mon + 1;
    *j = local.tm_mday;
    *he = local.tm_hour;
    *mn = local.tm_min;
    return 0;
}

int verif_si_dir(char* filename)
{
    struct stat s;
    // stat follows symbolic links, so a link to a directory counts as a directory. Unlike the test
    // functions below, which return 0 for success, this returns 1 for yes.
    return stat(filename, &s) == 0 && S_ISDIR(s.st_mode) ? 1 : 0;
}

int verif_si_fic(char* filename)
{
    struct stat s;
    return stat(filename, &s) == 0 && S_ISREG(s.st_mode) ? 1 : 0;
}

// Returns 0 when the directory can be used and -1 otherwise. An empty path is accepted without a
// test.
int verif_repertoire(char* adr, int mode)
{
    if (!adr[0])
        return 0;
    if (!verif_si_dir(adr))
        return -1;
    // The mode uses the usual permission bits, 4 for reading and 2 for writing. With neither bit
    // set, access only checks that the path exists.
    int acces = (mode & 4 ? R_OK : 0) | (mode & 2 ? W_OK : 0);
    return access(adr, acces) == 0 ? 0 : -1;
}

int test_directorie(char* adr) { return verif_repertoire(adr, 4); }
int test_directorie_w(char* adr) { return verif_repertoire(adr, 2); }
int test_fichier_r(char* fic) { return access(fic, R_OK) == 0 ? 0 : -1; }
int test_fichier_w(char* adr) { return access(adr, W_OK) == 0 ? 0 : -1; }
int suppfic(char* fic) { return unlink(fic) == 0 ? 0 : -1; }

// Starts a scan, which lect_dir_suivant then reads. "*" keeps every entry, and any other text is
// compared with what follows the last dot of the name.
int ouvre_sysdir(char* dir, char* extension)
{
    if (strcmp(extension, "*") == 0)
        extens[0] = 0;
    else
        snprintf(extens, sizeof extens, "%s", extension);
    len_extens = static_cast<int>(strlen(extens));
    // A scan left open is closed first, otherwise its directory handle would be lost.
    if (dirid)
        closedir(dirid);
    dirid = opendir(dir);
    return dirid ? 0 : 1;
}

// Copies the next matching name, without its directory, and returns 0. At the end it returns 1
// with an empty name. The caller's buffer must be able to hold any entry name.
int lect_dir_suivant(char* file)
{
    file[0] = 0;
    if (!dirid)
        return 1;
    while (dirent* e = readdir(dirid)) {
        // The last dot decides and case counts: with "dat", "a.b.dat" is kept and "A.DAT" is
        // passed over. Without a filter, "." and ".." are returned too.
        const char* point = strrchr(e->d_name, '.');
        if (len_extens == 0 || (point && strcmp(point + 1, extens) == 0)) {
            strcpy(file, e->d_name);
            return 0;
        }
    }
    return 1;
}

// Does not rewind: it gives the first entry only when called right after ouvre_sysdir.
int lect_dir_premier(char* file) { return lect_dir_suivant(file); }

int ferme_sysdir()
{
    if (dirid)
        closedir(dirid);
    // Clearing the handle allows a second close, and makes later reads report the end.
    dirid = nullptr;
    return 0;
}

int ouvre_sysfic(char*) { return 0; }
int ferme_sysfic() { return 0; }
int verif_drive(char*) { return 1; }

int disk_free_spc(char* d)
{
    char nom[256];
    // The trimmed copy serves only to detect a blank path, which gives 0. The path is then used as
    // received.
    str_trim(nom, d);
    if (!nom[0])
        return 0;
    struct statvfs s;
    if (statvfs(d, &s) != 0)
        return -1;
    // Counts the blocks open to ordinary users. The multiplication is done in 64 bits, and the
    // result is capped below because it must fit in an int: 10 GB free gives 2147483647.
    unsigned long long libre = static_cast<unsigned long long>(s.f_bavail) * s.f_frsize;
    return libre > 2147483647ULL ? 2147483647 : static_cast<int>(libre);
}

int set_umask_rw()
{
    // Removes only the execute bits, so a file created with mode 0777 gets 0666. The mask applies
    // to the whole process until set_old_umask is called.
    old_umask = umask(0111);
    return 0;
}

int set_old_umask()
{
    umask(old_umask);
    return 0;
}

int getcurrentdir(char* s)
{
    char tampon[4096];
    // A path of more than 254 characters is refused rather than cut, so a caller's buffer of 255
    // bytes is enough.
    if (!getcwd(tampon, sizeof tampon) || strlen(tampon) > 254) {
        s[0] = 0;
        return 1;
    }
    strcpy(s, tampon);
    return 0;
}

// ---- Time and environment.
void gettimedate(int* annee, int* mois, int* jour, int* heure, int* minute, int* seconde,
                 int* centiemes)
{
    timeval t;
    gettimeofday(&t, nullptr);
    tm local{};
    localtime_r(&t.tv_sec, &local);
    *annee = local.tm_year + 1900;
    *mois = local.tm_mon + 1;
    *jour = local.tm_mday;
    *heure = local.tm_hour;
    *minute = local.tm_min;
    *seconde = local.tm_sec;
    *centiemes = static_cast<int>(t.tv_usec / 10000);
}

void gettime(int* heure, int* minute, int* seconde, int* centiemes)
{
    int a, m, j;
    gettimedate(&a, &m, &j, heure, minute, seconde, centiemes);
}

// The delay is in hundredths of a second, 50 being half a second. The loop keeps the processor
// busy and handles no event until the delay is over.
void temporisation(double tempo)
{
    timeval t;
    gettimeofday(&t, nullptr);
    double t0 = t.tv_sec * 100.0 + t.tv_usec / 10000;
    for (;;) {
        gettimeofday(&t, nullptr);
        if (t.tv_sec * 100.0 + t.tv_usec / 10000 - t0 >= tempo)
            return;
    }
}

// Notes a starting time in seconds, to be passed to chrono_delai.
int chrono_top(double* top)
{
    *top = maintenant_secondes();
    return 0;
}

// Does not wait: it returns 1 once the delay has passed. The delay is in seconds here, unlike that
// of temporisation.
int chrono_delai(double top, double tempo) { return maintenant_secondes() - top >= tempo ? 1 : 0; }

int osname() { return 3; }

// The caller's buffer holds TAILLE_VARSYSTEME bytes: a longer value is cut there.
int getvarsystem(char* nom_var, char* contenu)
{
    const char* v = getenv(nom_var);
    // The return value tells an undefined variable, 1, from one defined as empty, 0. The text is
    // empty in both cases.
    if (!v) {
        contenu[0] = 0;
        return 1;
    }
    snprintf(contenu, TAILLE_VARSYSTEME, "%s", v);
    return 0;
}

// `s` holds total + 1 bytes: the text is formatted aside and only then measured and copied.
int encode_double_en_caractere(double r, int total, int nbdec, char* s)
{
    if (total < 0)
        total = 0;
    // Widths or decimals of 50 and more are not formatted, and the field is filled with question
    // marks.
    if (total >= 50 || nbdec >= 50) {
        memset(s, '?', static_cast<size_t>(total));
        s[total] = 0;
        return 0;
    }
    // Large enough for any double: up to 309 digits before the point and 49 after it, with a sign
    // and the point.
    char tampon[512];
    snprintf(tampon, sizeof tampon, "%*.*f", total, nbdec < 0 ? 0 : nbdec, r);
    // The width given to snprintf is a minimum, so a long number can exceed it. With a total of 6
    // and 2 decimals, 3.14159 gives "  3.14", while 12345.678 needs 8 characters and gives six
    // asterisks.
    if (static_cast<int>(strlen(tampon)) > total) {
        memset(s, '*', static_cast<size_t>(total));
        s[total] = 0;
    } else {
        strcpy(s, tampon);
    }
    return 0;
}

// ---- X services and alarm.
void grx_bipbip(int, int) { XBell(x11_disp, 20); }
void grx_flush_server() { XFlush(x11_disp); }
// Waits until the server has processed the requests, whereas XFlush only sends them. False keeps
// the events already queued.
void grx_sync_server() { XSync(x11_disp, False); }
// In synchronous mode each Xlib request waits for the server, so errors show up at the call that
// caused them, at the cost of speed.
void grx_synchronise(int etat) { XSynchronize(x11_disp, etat ? True : False); }

void grx_demarre_alarme(int intervalle, void (*fct)(int))
{
    // The handler is installed before the alarm is set, because the default action of SIGALRM ends
    // the process.
    signal(SIGALRM, fct);
    // The interval is in whole seconds and the alarm goes off once, so the function called must
    // start it again for a repeated effect. An interval of 0 cancels it.
    alarm(static_cast<unsigned>(intervalle));
}

// Cancels a pending alarm but leaves the handler installed.
void grx_arrete_alarme() { alarm(0); }
void grx_selectionne_curseur_attente() {}
void grx_deselectionne_curseur_attente() {}
void grx_contenu_aide() {}
void grx_aide_sur() {}
void grx_utilisation_aide() {}
void grx_aide_f1(int) {}

// ---- A device that prints nothing.
int getimpdim(int* a, int* b, int* c, int* d)
{
    *a = 0; *b = 0; *c = 1; *d = 1;
    return 1;
}

double getimpstepx() { return 1.0; }
double getimpstepy() { return 1.0; }
int getimpnbpen() { return grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace(); }
int getimppalette() { return 1; }
int getimpwidth() { return 1; }
int InitDeviceOutput() { device_output = 0; return 1; }
int ModifyDeviceOutput() { return 1; }
int StartDocumentOutput() { return 1; }
int EndDocumentOutput() { return 1; }
int ReleaseDeviceOutput() { return 1; }
int ActualiseQueueReseau() { return 0; }
int grx_abandon_impression() { return 0; }
void imp_trace_point(GRX_POINT) {}
void imp_trace_segment(GRX_SEGMENT) {}
void imp_trace_polyline(GRX_POLY) {}
void imp_trace_rectangle(GRX_RECTANGLE) {}
void imp_trace_arc(GRX_ARC) {}
void imp_remplit_rectangle(GRX_RECTANGLE) {}
void imp_remplit_arc(GRX_ARC) {}
void imp_remplit_polygone(GRX_POLY) {}
void imp_remplit_triangle(GRX_POLY) {}
void imp_trace_texte(GRX_TEXTE) {}
void imp_stretch_image(unsigned char*, unsigned char*, int, int, int, int, int, int) {}
void LoadAbortPlotterComm(int, int, char*) {}
int getDevMessOrChn(int, int, int*) { return 0; }

// Works in place and keeps the length, "my plotter" becoming "my_plotter".
int remplace_blancs(char* chaine)
{
    for (char* c = chaine; *c; ++c)
        if (*c == ' ') *c = '_';
    return 0;
}

// Runs the plotter converter with an argument vector: no command interpreter sees the names.
int OutputFileOnPort(int typesortie, char* tmpdir, char* tmpfile, char* nplotter, char* nformat,
                     int nport, int, int, int, int, int)
{
    // Only output type 1 starts the converter. Other types return 0 without doing anything.
    if (typesortie != 1)
        return 0;
    // The caller's own strings are changed here, and they stay changed after the call.
    remplace_blancs(nplotter);
    remplace_blancs(nformat);
    std::string port = std::to_string(nport);
    char programme[] = "hpgl2plt";
    // execvp takes the end of the arguments from the null pointer. The port text lives in a local
    // string that must exist until the call.
    char* argv[] = {programme, tmpdir, tmpfile, nplotter, nformat, port.data(), nullptr};
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execvp(programme, argv);
        // Reached only if the program could not be started. _exit avoids flushing output buffers
        // copied from the parent, which would print their content twice, and 127 makes the parent
        // return 1.
        _exit(127);
    }
    int etat = 0;
    while (waitpid(pid, &etat, 0) < 0)
        if (errno != EINTR)
            return -1;
    // 0 requires a normal end with status 0. A child stopped by a signal or ending with another
    // status gives 1, and a failed fork or wait gives -1.
    return WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? 0 : 1;
}

// ---- Files of the earlier line: none is recognised or read.
int reconnait_fichier_quintarlov(char*, char*, int*, int*) { return 1; }
// None of these readers touches the stream or the arrays, so the caller's data is the same after
// the call.
int ReadOldDaoQuintarlov(FILE*, double*, int, char*) { return 0; }
int ReadOldHuiQuintarlov(FILE*, double*, int, char*) { return 0; }
int ReadOldAccQuintarlov(FILE*, double*, int, char*) { return 0; }
int ReadOldFtvQuintarlov(FILE*, double*, int, char*) { return 0; }
int ReadOldNivQuintarlov(FILE*, double*, int, char*) { return 0; }
int ReadOldB3DQuintarlov(FILE*, double*, int, char*) { return 0; }
