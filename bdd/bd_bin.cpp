// The current binary file: open, close and position, typed arrays with their tags, and records.
#include "bd_bin.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bd_loc.h"
#include "bd_unx.h"

// ---- byte order: values are laid out byte by byte, least significant first ----

static void pose16(unsigned char* o, int16_t v)
{
    uint16_t u = (uint16_t)v;
    o[0] = (unsigned char)u;
    o[1] = (unsigned char)(u >> 8);
}

static void pose32(unsigned char* o, uint32_t u)
{
    for (int i = 0; i < 4; ++i) o[i] = (unsigned char)(u >> (8 * i));
}

static void pose64(unsigned char* o, uint64_t u)
{
    for (int i = 0; i < 8; ++i) o[i] = (unsigned char)(u >> (8 * i));
}

static int16_t prend16(const unsigned char* o)
{
    return (int16_t)(uint16_t)(o[0] | (o[1] << 8));
}

static uint32_t prend32(const unsigned char* o)
{
    return (uint32_t)o[0] | ((uint32_t)o[1] << 8) | ((uint32_t)o[2] << 16) | ((uint32_t)o[3] << 24);
}

static uint64_t prend64(const unsigned char* o)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | o[i];
    return u;
}

static void pose_ree4(unsigned char* o, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    pose32(o, u);
}

static void pose_ree8(unsigned char* o, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, 8);
    pose64(o, u);
}

static float prend_ree4(const unsigned char* o)
{
    uint32_t u = prend32(o);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

static double prend_ree8(const unsigned char* o)
{
    uint64_t u = prend64(o);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

FIC_BIN* fic_bin = nullptr;

namespace {
struct Ecrivain;
}

// The current binary file: a descriptor and a buffer of its own, so that the many small arrays
// of a piece file cost one system call per buffer-full. At most one of the two sides of the
// buffer is in use: bytes read ahead (lu_deb .. lu_fin) or bytes waiting to be written
// (a_ecrire). `pos` is the position of the next byte in the file as the caller sees it.
struct FIC_BIN {
    int fd = -1;
    bool ajout = false;         // a+: every write goes to the end of the file
    size_t lu_deb = 0, lu_fin = 0;
    size_t a_ecrire = 0;
    int64_t pos = 0;
    bool echec = false;         // a write has failed since the file was opened
    std::string cible, temp;    // modes 1 and 5: the file replaced, and the one written beside it
    mode_t droits = 0;          // the former file's permissions, 0 when there was none
    bool droits_connus = false;
    int64_t envoye = 0;         // modes 1 and 5: the disk writes were started up to here
    int64_t decalage = 0;       // the descriptor's position in the file
    Ecrivain* ecrivain = nullptr;  // mode 1: full buffers go out from a thread of their own
    unsigned char* tampon = propre;
    std::unique_ptr<unsigned char[]> large;  // the buffer of a reading that asked for more room
    size_t capacite = BIN_TAILLE_TAMPON;     // the size of the buffer read into
    std::unique_ptr<unsigned char[]> suite;  // the bytes after those read ahead (bin_suite_prepare)
    size_t capacite_suite = 0;
    size_t garde_suite = 0;                  // the bytes read ahead before them
    unsigned char propre[BIN_TAILLE_TAMPON];
};

namespace {

// Faults for the tests: the next `rang_panne[k]`-th call of kind k fails (0: none), and writes
// fail once `reste_panne` more bytes have been written (-1: never).
int32_t rang_panne[BIN_NB_APPELS] = {};
int64_t reste_panne = -1;

// A set being written, and the system call at which the tests end the process (0: none).
struct Membre {
    std::string temp, cible;
    bool principal = false;   // the binary file, put in its place last
    bool ancien = false;      // the former file is kept beside while the set is put in place
    bool remplace = false;    // renamed over its target
    int ancien_fd = -1;       // holds the former file while it is replaced, to let it go later
};
struct Lot {
    bool ouvert = false;
    std::vector<Membre> membres;
    std::string echec;
    int erreur = 0;
};
Lot lot;
std::atomic<int64_t> arret_lot{0};

void arret_tests()
{
    if (arret_lot.load(std::memory_order_relaxed) > 0 && arret_lot.fetch_sub(1) == 1) ::_exit(86);
}

bool panne(int genre)
{
    if (lot.ouvert) arret_tests();
    if (rang_panne[genre] <= 0) return false;
    if (--rang_panne[genre] > 0) return false;
    errno = EIO;
    return true;
}

// Writes n bytes from o at the descriptor's position, looping over short writes.
bool ecrit_tout(FIC_BIN* f, const unsigned char* o, size_t n, int genre)
{
    while (n > 0) {
        if (panne(genre)) return false;
        ssize_t k = ::write(f->fd, o, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        o += k;
        n -= (size_t)k;
        f->decalage += k;
    }
    return true;
}

// Bytes of a file written beside the piece whose disk writes are started together while the
// writing goes on, so that the sync at the close has little left to wait for.
constexpr int64_t PAS_ENVOI = 1 << 20;

// Starts the disk writes of what a file written beside has received since the last start, once
// it is PAS_ENVOI bytes; only the sync at the close tells whether they reached the disk.
void envoie_disque(FIC_BIN* f)
{
    if (f->temp.empty() || f->decalage - f->envoye < PAS_ENVOI) return;
    ::sync_file_range(f->fd, (off_t)f->envoye, (off_t)(f->decalage - f->envoye), SYNC_FILE_RANGE_WRITE);
    f->envoye = f->decalage;
}

// The full buffers of a file written in mode 1 are written by a thread of their own while the
// next ones fill, in order and one write each. Once a write has failed the others are skipped;
// the caller learns it at its next hand-over or at the close.
constexpr int NB_TAMPONS = 8;

struct Ecrivain {
    std::mutex m;
    std::condition_variable cv;
    unsigned char* libres[NB_TAMPONS] = {};  // buffers the caller may fill
    int nb_libres = 0;
    struct Plein {
        unsigned char* o;
        size_t n;
    } pleins[NB_TAMPONS] = {};               // buffers to write, from `tete` on
    int tete = 0, nb_pleins = 0;
    bool en_cours = false;                   // the thread is writing one
    bool echec = false;
    bool arret = false;
    std::unique_ptr<unsigned char[]> memoire;
    std::thread t;
};

void boucle_ecrivain(FIC_BIN* f, Ecrivain* e)
{
    bloque_signaux_fil();
    std::unique_lock<std::mutex> l(e->m);
    for (;;) {
        e->cv.wait(l, [e] { return e->arret || e->nb_pleins > 0; });
        if (e->nb_pleins == 0) return;
        const Ecrivain::Plein p = e->pleins[e->tete];
        e->tete = (e->tete + 1) % NB_TAMPONS;
        --e->nb_pleins;
        e->en_cours = true;
        const bool a_faire = !e->echec;
        l.unlock();
        bool ok = false;
        if (a_faire) {
            ok = ecrit_tout(f, p.o, p.n, BIN_APPEL_ECRITURE);
            if (ok) envoie_disque(f);
        }
        l.lock();
        if (!ok) e->echec = true;
        e->en_cours = false;
        e->libres[e->nb_libres++] = p.o;
        e->cv.notify_all();
    }
}

// Without memory or a thread the caller writes its buffers itself.
void demarre_ecrivain(FIC_BIN* f)
{
    auto* e = new (std::nothrow) Ecrivain;
    if (!e) return;
    e->memoire.reset(new (std::nothrow) unsigned char[(size_t)(NB_TAMPONS - 1) * BIN_TAILLE_TAMPON]);
    if (!e->memoire) {
        delete e;
        return;
    }
    for (int i = 0; i < NB_TAMPONS - 1; ++i) e->libres[e->nb_libres++] = e->memoire.get() + (size_t)i * BIN_TAILLE_TAMPON;
    try {
        e->t = std::thread(boucle_ecrivain, f, e);
    } catch (...) {
        delete e;
        return;
    }
    f->ecrivain = e;
}

// Hands the full buffer over and takes a free one; false once a write has failed.
bool passe_tampon(FIC_BIN* f)
{
    Ecrivain* e = f->ecrivain;
    std::unique_lock<std::mutex> l(e->m);
    e->pleins[(e->tete + e->nb_pleins) % NB_TAMPONS] = {f->tampon, f->a_ecrire};
    ++e->nb_pleins;
    e->cv.notify_all();
    e->cv.wait(l, [e] { return e->nb_libres > 0; });
    f->tampon = e->libres[--e->nb_libres];
    f->a_ecrire = 0;
    if (e->echec) f->echec = true;
    return !e->echec;
}

// Waits until every buffer handed over is written; false when a write failed.
bool attend_ecrivain(FIC_BIN* f)
{
    Ecrivain* e = f->ecrivain;
    if (!e) return true;
    std::unique_lock<std::mutex> l(e->m);
    e->cv.wait(l, [e] { return e->nb_pleins == 0 && !e->en_cours; });
    if (e->echec) f->echec = true;
    return !e->echec;
}

// Ends the thread; with `abandon` the buffers not yet written are dropped.
void arrete_ecrivain(FIC_BIN* f, bool abandon)
{
    Ecrivain* e = f->ecrivain;
    if (!e) return;
    {
        std::lock_guard<std::mutex> l(e->m);
        if (abandon) e->echec = true;
        e->arret = true;
    }
    e->cv.notify_all();
    e->t.join();
    if (e->echec) f->echec = true;
    f->tampon = f->propre;
    f->ecrivain = nullptr;
    delete e;
}

// Sends the bytes waiting to be written, after those handed over.
bool vide_tampon(FIC_BIN* f, int genre = BIN_APPEL_ECRITURE)
{
    if (!attend_ecrivain(f)) {
        f->a_ecrire = 0;
        return false;
    }
    if (f->a_ecrire == 0) return true;
    bool ok = ecrit_tout(f, f->tampon, f->a_ecrire, genre);
    f->a_ecrire = 0;
    if (!ok) f->echec = true;
    if (ok && f->ajout) f->pos = f->decalage = ::lseek(f->fd, 0, SEEK_CUR);
    if (ok) envoie_disque(f);
    return ok;
}

// A full buffer goes out: handed over, or written here.
bool pousse_tampon(FIC_BIN* f)
{
    return f->ecrivain ? passe_tampon(f) : vide_tampon(f);
}

// Gives up the bytes read ahead: the descriptor goes back to the caller's position.
bool oublie_lecture(FIC_BIN* f)
{
    if (f->lu_deb == f->lu_fin) return true;
    f->lu_deb = f->lu_fin = 0;
    if (::lseek(f->fd, (off_t)f->pos, SEEK_SET) != (off_t)f->pos) return false;
    f->decalage = f->pos;
    return true;
}

bool ecrit_octets_lent(const void* o, size_t n);

inline bool ecrit_octets(const void* o, size_t n)
{
    FIC_BIN* f = fic_bin;
    if (n == 0) return true;
    if (f && reste_panne < 0 && f->lu_deb == f->lu_fin && f->a_ecrire + n <= BIN_TAILLE_TAMPON) {
        std::memcpy(f->tampon + f->a_ecrire, o, n);
        f->a_ecrire += n;
        f->pos += (int64_t)n;
        return true;
    }
    return ecrit_octets_lent(o, n);
}

// Room for n bytes at the end of the bytes waiting to be written, taken at once: the caller
// fills it. Null when the buffer cannot take them now (the caller then writes the slow way).
inline unsigned char* place_tampon(size_t n)
{
    FIC_BIN* f = fic_bin;
    if (!f || reste_panne >= 0 || f->lu_deb != f->lu_fin || f->a_ecrire + n > BIN_TAILLE_TAMPON) return nullptr;
    unsigned char* d = f->tampon + f->a_ecrire;
    f->a_ecrire += n;
    f->pos += (int64_t)n;
    return d;
}

bool ecrit_octets_lent(const void* o, size_t n)
{
    FIC_BIN* f = fic_bin;
    if (n == 0) return true;
    if (reste_panne >= 0) {
        if ((int64_t)n > reste_panne) {
            reste_panne = 0;
            if (f) f->echec = true;
            return false;
        }
        reste_panne -= (int64_t)n;
    }
    if (!f || f->fd < 0 || !oublie_lecture(f)) {
        if (f) f->echec = true;
        return false;
    }
    // Every buffer goes out full: one write per buffer-full, whatever the sizes of the arrays.
    const unsigned char* p = static_cast<const unsigned char*>(o);
    while (f->a_ecrire + n > BIN_TAILLE_TAMPON) {
        const size_t k = BIN_TAILLE_TAMPON - f->a_ecrire;
        std::memcpy(f->tampon + f->a_ecrire, p, k);
        f->a_ecrire += k;
        f->pos += (int64_t)k;
        p += k;
        n -= k;
        if (!pousse_tampon(f)) return false;
    }
    std::memcpy(f->tampon + f->a_ecrire, p, n);
    f->a_ecrire += n;
    f->pos += (int64_t)n;
    return true;
}

bool lit_octets_lent(void* o, size_t n);

inline bool lit_octets(void* o, size_t n)
{
    FIC_BIN* f = fic_bin;
    if (n == 0) return true;
    if (f && f->lu_fin - f->lu_deb >= n) {
        std::memcpy(o, f->tampon + f->lu_deb, n);
        f->lu_deb += n;
        f->pos += (int64_t)n;
        return true;
    }
    return lit_octets_lent(o, n);
}

bool lit_octets_lent(void* o, size_t n)
{
    FIC_BIN* f = fic_bin;
    if (n == 0) return true;
    if (!f || f->fd < 0 || !vide_tampon(f)) return false;
    unsigned char* p = static_cast<unsigned char*>(o);
    while (n > 0) {
        if (f->lu_deb == f->lu_fin) {
            f->lu_deb = f->lu_fin = 0;
            if (n >= BIN_TAILLE_TAMPON) {
                // A large read goes straight to the caller.
                ssize_t k = ::read(f->fd, p, n);
                if (k < 0 && errno == EINTR) continue;
                if (k <= 0) return false;
                p += k;
                n -= (size_t)k;
                f->pos += k;
                f->decalage += k;
                continue;
            }
            ssize_t k = ::read(f->fd, f->tampon, BIN_TAILLE_TAMPON);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return false;
            f->lu_fin = (size_t)k;
            f->decalage += k;
        }
        size_t k = std::min(n, f->lu_fin - f->lu_deb);
        std::memcpy(p, f->tampon + f->lu_deb, k);
        f->lu_deb += k;
        f->pos += (int64_t)k;
        p += k;
        n -= k;
    }
    return true;
}

}  // namespace

unsigned char* bin_place_ecriture(size_t* place)
{
    FIC_BIN* f = fic_bin;
    *place = 0;
    if (!f || f->fd < 0 || reste_panne >= 0 || f->lu_deb != f->lu_fin) return nullptr;
    *place = BIN_TAILLE_TAMPON - f->a_ecrire;
    return f->tampon + f->a_ecrire;
}

void bin_avance_ecriture(size_t n)
{
    fic_bin->a_ecrire += n;
    fic_bin->pos += (int64_t)n;
}

const unsigned char* bin_lu_avance(size_t* dispo)
{
    FIC_BIN* f = fic_bin;
    *dispo = 0;
    if (!f || f->fd < 0 || f->a_ecrire != 0) return nullptr;
    *dispo = f->lu_fin - f->lu_deb;
    return f->tampon + f->lu_deb;
}

// Reads after the bytes read ahead until the buffer holds `jusqu_a` bytes or the file ends.
static void remplit(FIC_BIN* f, size_t jusqu_a)
{
    while (f->lu_fin < jusqu_a) {
        ssize_t k = ::read(f->fd, f->tampon + f->lu_fin, jusqu_a - f->lu_fin);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        f->lu_fin += (size_t)k;
        f->decalage += k;
    }
}

const unsigned char* bin_complete_lecture(size_t* dispo)
{
    FIC_BIN* f = fic_bin;
    *dispo = 0;
    if (!f || f->fd < 0 || f->a_ecrire != 0 || !attend_ecrivain(f)) return nullptr;
    // The bytes read ahead go to the front; their position in the file is unchanged.
    size_t reste = f->lu_fin - f->lu_deb;
    if (reste > 0 && f->lu_deb > 0) std::memmove(f->tampon, f->tampon + f->lu_deb, reste);
    f->lu_deb = 0;
    f->lu_fin = reste;
    remplit(f, BIN_TAILLE_TAMPON);
    *dispo = f->lu_fin;
    return f->tampon;
}

const unsigned char* bin_lecture_large(size_t voulu, size_t* dispo)
{
    FIC_BIN* f = fic_bin;
    *dispo = 0;
    if (!f || f->fd < 0 || f->a_ecrire != 0 || f->ecrivain) return nullptr;
    const size_t reste = f->lu_fin - f->lu_deb;
    voulu = std::max<size_t>(voulu, BIN_TAILLE_TAMPON);
    if (f->capacite < voulu) {
        unsigned char* n = new (std::nothrow) unsigned char[voulu];
        if (!n) return nullptr;
        if (reste > 0) std::memcpy(n, f->tampon + f->lu_deb, reste);
        f->large.reset(n);
        f->tampon = n;
        f->capacite = voulu;
    } else if (reste > 0 && f->lu_deb > 0) {
        std::memmove(f->tampon, f->tampon + f->lu_deb, reste);
    }
    f->lu_deb = 0;
    f->lu_fin = reste;
    remplit(f, voulu);
    *dispo = f->lu_fin;
    return f->tampon;
}

int bin_suite_prepare(size_t garde, size_t voulu, BIN_SUITE* s)
{
    FIC_BIN* f = fic_bin;
    *s = BIN_SUITE{};
    if (!f || f->fd < 0 || f->a_ecrire != 0 || f->ecrivain || f->tampon != f->large.get() ||
        garde > f->lu_fin - f->lu_deb || voulu > f->capacite)
        return -1;
    if (f->capacite_suite < f->capacite) {
        f->suite.reset(new (std::nothrow) unsigned char[f->capacite]);
        f->capacite_suite = f->suite ? f->capacite : 0;
        if (!f->suite) return -1;
    }
    const size_t reste = f->lu_fin - f->lu_deb - garde;
    if (reste >= voulu) return -1;
    std::memcpy(f->suite.get(), f->tampon + f->lu_deb + garde, reste);
    f->garde_suite = garde;
    s->fd = f->fd;
    s->o = f->suite.get() + reste;
    s->n = voulu - reste;
    s->position = f->decalage;
    s->deja = reste;
    return 0;
}

void bin_suite_lit(BIN_SUITE* s)
{
    s->lus = 0;
    while (s->lus < s->n) {
        const ssize_t k = ::pread(s->fd, s->o + s->lus, s->n - s->lus, (off_t)(s->position + (int64_t)s->lus));
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) s->erreur = true;
        if (k <= 0) break;
        s->lus += (size_t)k;
    }
}

void bin_suite_installe(const BIN_SUITE* s)
{
    FIC_BIN* f = fic_bin;
    if (!f || s->fd != f->fd || !f->suite) return;
    f->pos += (int64_t)f->garde_suite;
    // A failed read leaves the bytes after it to the next read, which meets the failure itself.
    const size_t lus = s->erreur ? 0 : s->lus;
    f->large.swap(f->suite);
    std::swap(f->capacite, f->capacite_suite);
    f->tampon = f->large.get();
    f->lu_deb = 0;
    f->lu_fin = s->deja + lus;
    f->decalage += (int64_t)lus;
    ::lseek(f->fd, (off_t)f->decalage, SEEK_SET);
}

void bin_avance_lecture(size_t n)
{
    fic_bin->lu_deb += n;
    fic_bin->pos += (int64_t)n;
}

namespace {

const char* texte_mode(int mode, char* buf)
{
    switch (mode) {
    case MODE_FIC_W: FILEMODEW(buf); break;
    case MODE_FIC_R: FILEMODER(buf); break;
    case MODE_FIC_RP: FILEMODERP(buf); break;
    case MODE_FIC_AP: FILEMODEAP(buf); break;
    case MODE_FIC_WP: FILEMODEWP(buf); break;
    default: return nullptr;
    }
    return buf;
}

// The folder and the last name of a path ("." for a bare name).
void decoupe(const std::string& adresse, std::string& dossier, std::string& nom)
{
    size_t k = adresse.find_last_of('/');
    if (k == std::string::npos) {
        dossier = ".";
        nom = adresse;
    } else {
        dossier = k == 0 ? "/" : adresse.substr(0, k);
        nom = adresse.substr(k + 1);
    }
}

// The pid of a name written beside `nom` by a process (nom + BIN_SUFFIXE_TEMP + "." + pid + "."
// + a number), or 0.
long pid_du_temporaire(const std::string& n, const std::string& nom)
{
    const std::string prefixe = nom + BIN_SUFFIXE_TEMP + ".";
    if (n.compare(0, prefixe.size(), prefixe) != 0) return 0;
    char* fin = nullptr;
    const long pid = std::strtol(n.c_str() + prefixe.size(), &fin, 10);
    return fin && *fin == '.' && pid > 0 ? pid : 0;
}

// Whether process pid still runs.
bool en_vie(long pid)
{
    return ::kill((pid_t)pid, 0) == 0 || errno != ESRCH;
}

// Removes the files that saves of `nom` killed part way left in the folder: the former fixed
// name, and the names of processes that no longer run (or of this one, which has none open).
void retire_temporaires_perimes(const std::string& dossier, const std::string& nom)
{
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return;
    const std::string fixe = nom + BIN_SUFFIXE_TEMP;
    while (struct dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        const long pid = pid_du_temporaire(n, nom);
        const bool perime = n == fixe || (pid > 0 && (pid == (long)::getpid() || !en_vie(pid)));
        if (perime) ::unlinkat(::dirfd(d), n.c_str(), 0);
    }
    ::closedir(d);
}

// Creates the file written beside `adresse`: a new name of this process, never an existing
// file or a link; it takes the former file's permissions. The descriptor, or -1.
int cree_temporaire(FIC_BIN* f, const std::string& adresse)
{
    std::string dossier, nom;
    decoupe(adresse, dossier, nom);
    retire_temporaires_perimes(dossier, nom);
    struct stat st {};
    if (::stat(adresse.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        f->droits = st.st_mode & 07777;
        f->droits_connus = true;
    }
    static uint32_t compteur = 0;
    for (int essai = 0; essai < 100; ++essai) {
        uint32_t alea = (uint32_t)std::chrono::steady_clock::now().time_since_epoch().count() ^ (++compteur * 2654435761u);
        std::string temp = adresse + BIN_SUFFIXE_TEMP + "." + std::to_string((long)::getpid()) + "." +
                           std::to_string(alea % 1000000u);
        int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (f->droits_connus && ::fchmod(fd, f->droits) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return -1;
        }
        f->temp = temp;
        f->cible = adresse;
        return fd;
    }
    return -1;
}

// Makes the rename of a file in `adresse`'s folder durable; a folder that cannot be synced
// (some file systems refuse) leaves the file replaced all the same.
void synchronise_dossier(const std::string& adresse)
{
    std::string dossier, nom;
    decoupe(adresse, dossier, nom);
    int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return;
    if (!panne(BIN_APPEL_SYNC_DOSSIER)) ::fsync(d);
    ::close(d);
}

// The former files a save replaced, fd(0) to fd(n - 1) (those not negative), are let go by one
// thread of their own: freeing the pages and blocks of large files takes milliseconds that the
// save need not wait for. Detached, it holds up nothing at the exit (nor in a forked child), where
// the system lets the files go. Without a thread they are let go here.
template <class F>
void ferme_plus_tard(size_t n, F&& fd)
{
    try {
        std::vector<int> v;
        for (size_t i = 0; i < n; ++i)
            if (fd(i) >= 0) v.push_back(fd(i));
        if (v.empty()) return;
        std::thread([v] {
            bloque_signaux_fil();
            for (int f : v) ::close(f);
        }).detach();
        return;
    } catch (...) {
    }
    for (size_t i = 0; i < n; ++i)
        if (fd(i) >= 0) ::close(fd(i));
}

void libere_fic(FIC_BIN* f)
{
    arrete_ecrivain(f, true);
    delete f;
    if (fic_bin == f) fic_bin = nullptr;
}

}  // namespace

FILE* bin_open_fic_global(const char* repertoire, const char* nom, int mode)
{
    char m[4];
    char adresse[TAILLE_ADRESSE_FIC];
    if (!nom || !nom[0] || !texte_mode(mode, m)) return nullptr;
    if (compose_adresse_fichier(repertoire, nom, adresse) != 0) return nullptr;
    return std::fopen(adresse, m);
}

namespace {

struct FluxACote {
    FILE* flux;
    std::string temp, cible;  // temp empty: a file of a set, written under its own name
};
std::vector<FluxACote> flux_a_cote;

bool membre_du_lot(const std::string& adresse)
{
    return lot.ouvert && std::any_of(lot.membres.begin(), lot.membres.end(), [&](const Membre& m) { return m.temp == adresse; });
}

}  // namespace

FILE* bin_ouvre_a_cote(const char* repertoire, const char* nom)
{
    char adresse[TAILLE_ADRESSE_FIC];
    if (!nom || !nom[0] || compose_adresse_fichier(repertoire, nom, adresse) != 0) return nullptr;
    // A file of the set being written is already beside its place: the set syncs and renames it.
    if (membre_du_lot(adresse)) {
        const int fd = ::open(adresse, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        FILE* flux = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (!flux && fd >= 0) ::close(fd);
        if (flux) flux_a_cote.push_back({flux, {}, adresse});
        return flux;
    }
    FIC_BIN t;
    const int fd = cree_temporaire(&t, adresse);
    if (fd < 0) return nullptr;
    FILE* flux = ::fdopen(fd, "w+");
    if (!flux) {
        ::close(fd);
        ::unlink(t.temp.c_str());
        return nullptr;
    }
    flux_a_cote.push_back({flux, t.temp, t.cible});
    return flux;
}

int bin_ferme_a_cote(FILE* flux, int garde)
{
    auto k = std::find_if(flux_a_cote.begin(), flux_a_cote.end(), [flux](const FluxACote& a) { return a.flux == flux; });
    if (!flux || k == flux_a_cote.end()) return -1;
    const FluxACote a = *k;
    flux_a_cote.erase(k);
    if (a.temp.empty()) {
        bool ok = garde && std::fflush(flux) == 0 && !std::ferror(flux);
        ok = std::fclose(flux) == 0 && ok;
        return ok ? 0 : -1;
    }
    bool ok = garde && std::fflush(flux) == 0 && !std::ferror(flux) && !panne(BIN_APPEL_SYNC) && ::fsync(::fileno(flux)) == 0;
    ok = std::fclose(flux) == 0 && ok;
    ok = ok && !panne(BIN_APPEL_RENOMMAGE) && ::rename(a.temp.c_str(), a.cible.c_str()) == 0;
    if (ok) synchronise_dossier(a.cible);
    else ::unlink(a.temp.c_str());
    return ok ? 0 : -1;
}

int bin_open_fic(const char* repertoire, const char* nom, int mode)
{
    char m[4];
    char adresse[TAILLE_ADRESSE_FIC];
    // Only one binary file is current: a new one replaces the handle of the former.
    fic_bin = nullptr;
    if (!nom || !nom[0] || !texte_mode(mode, m)) return BIN_ERR_OUVERTURE;
    if (compose_adresse_fichier(repertoire, nom, adresse) != 0) return BIN_ERR_OUVERTURE;
    FIC_BIN* f = new (std::nothrow) FIC_BIN;
    if (!f) return BIN_ERR_OUVERTURE;
    switch (mode) {
    case MODE_FIC_W: case MODE_FIC_WP: f->fd = cree_temporaire(f, adresse); break;
    case MODE_FIC_R: f->fd = ::open(adresse, O_RDONLY | O_CLOEXEC); break;
    case MODE_FIC_RP: f->fd = ::open(adresse, O_RDWR | O_CLOEXEC); break;
    default:
        f->fd = ::open(adresse, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        f->ajout = true;
        break;
    }
    if (f->fd < 0) {
        delete f;
        return BIN_ERR_OUVERTURE;
    }
    if (mode == MODE_FIC_W) demarre_ecrivain(f);
    fic_bin = f;
    return 0;
}

int bin_close_fic(void)
{
    FIC_BIN* f = fic_bin;
    if (!f) return EOF;
    bool ok = vide_tampon(f, BIN_APPEL_VIDAGE) && !f->echec;
    arrete_ecrivain(f, false);
    if (!f->temp.empty()) {
        // The former file is replaced only by a whole new one that reached the disk.
        ok = ok && !panne(BIN_APPEL_SYNC) && ::fsync(f->fd) == 0;
        bool ferme = !panne(BIN_APPEL_FERMETURE);
        ok = ::close(f->fd) == 0 && ferme && ok;
        if (lot.ouvert) {
            // In a set the file waits for the others and is put in its place last.
            if (ok) {
                Membre m;
                m.temp = f->temp;
                m.cible = f->cible;
                m.principal = true;
                lot.membres.push_back(m);
            } else {
                if (lot.echec.empty()) lot.echec = f->cible, lot.erreur = errno ? errno : EIO;
                ::unlink(f->temp.c_str());
            }
            libere_fic(f);
            return ok ? 0 : EOF;
        }
        // Held, the former file is only let go once the new one is in its place.
        const int ancien = ok ? ::open(f->cible.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
        ok = ok && !panne(BIN_APPEL_RENOMMAGE) && ::rename(f->temp.c_str(), f->cible.c_str()) == 0;
        if (ok) synchronise_dossier(f->cible);
        else ::unlink(f->temp.c_str());
        ferme_plus_tard(1, [ancien](size_t) { return ancien; });
    } else {
        bool ferme = !panne(BIN_APPEL_FERMETURE);
        ok = ::close(f->fd) == 0 && ferme && ok;
    }
    libere_fic(f);
    return ok ? 0 : EOF;
}

int bin_abandon_fic(void)
{
    FIC_BIN* f = fic_bin;
    if (!f) return 0;
    arrete_ecrivain(f, true);
    ::close(f->fd);
    if (!f->temp.empty()) ::unlink(f->temp.c_str());
    libere_fic(f);
    return 0;
}

// ---- sets of files ----

namespace {

std::string ancien_de(const std::string& cible) { return cible + BIN_SUFFIXE_ANCIEN; }

void note_echec(const std::string& cible, int erreur)
{
    if (!lot.echec.empty()) return;
    lot.echec = cible;
    lot.erreur = erreur ? erreur : EIO;
}

bool synchronise_fichier(const std::string& adresse)
{
    int fd = ::open(adresse.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = !panne(BIN_APPEL_SYNC) && ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

// Puts back every former file of the set and removes what it wrote: the set as it was.
void defait_lot()
{
    const int e = errno;
    for (Membre& m : lot.membres) {
        if (m.remplace) {
            if (m.ancien) ::rename(ancien_de(m.cible).c_str(), m.cible.c_str());
            else ::unlink(m.cible.c_str());
        } else {
            ::unlink(m.temp.c_str());
            if (m.ancien) ::unlink(ancien_de(m.cible).c_str());
        }
    }
    if (!lot.membres.empty()) synchronise_dossier(lot.membres.front().cible);
    for (Membre& m : lot.membres)
        if (m.ancien_fd >= 0) ::close(m.ancien_fd);
    lot.membres.clear();
    lot.ouvert = false;
    errno = e;
}

}  // namespace

int bin_remplace_par(const char* temp, const char* cible)
{
    if (!temp || !cible || !synchronise_fichier(temp) || panne(BIN_APPEL_RENOMMAGE) || ::rename(temp, cible) != 0)
        return -1;
    synchronise_dossier(cible);
    return 0;
}

int bin_lot_ouvre(void)
{
    if (lot.ouvert) bin_lot_abandonne();
    lot = Lot{};
    lot.ouvert = true;
    const char* a = std::getenv("ZV_ARRET_FIC");
    arret_lot = a ? std::strtoll(a, nullptr, 10) : 0;
    return 0;
}

int bin_lot_temporaire(const char* repertoire, const char* nom, char* temp, int taille)
{
    if (taille <= 0) return -1;
    temp[0] = 0;
    char adresse[TAILLE_ADRESSE_FIC];
    if (!lot.ouvert || !nom || !nom[0] || compose_adresse_fichier(repertoire, nom, adresse) != 0) return -1;
    FIC_BIN f;
    arret_tests();
    const int fd = cree_temporaire(&f, adresse);
    if (fd < 0) {
        note_echec(adresse, errno);
        return -1;
    }
    ::close(fd);
    std::string dossier, court;
    decoupe(f.temp, dossier, court);
    if (court.size() >= (size_t)taille) {
        ::unlink(f.temp.c_str());
        note_echec(adresse, ENAMETOOLONG);
        return -1;
    }
    std::memcpy(temp, court.c_str(), court.size() + 1);
    Membre m;
    m.temp = f.temp;
    m.cible = adresse;
    lot.membres.push_back(m);
    return 0;
}

int bin_lot_retire(void)
{
    for (size_t k = lot.membres.size(); k-- > 0;)
        if (!lot.membres[k].principal) {
            ::unlink(lot.membres[k].temp.c_str());
            lot.membres.erase(lot.membres.begin() + (long)k);
            break;
        }
    return 0;
}

int bin_lot_echec(int erreur)
{
    for (size_t k = lot.membres.size(); k-- > 0;)
        if (!lot.membres[k].principal) {
            note_echec(lot.membres[k].cible, erreur);
            break;
        }
    return 0;
}

void bin_lot_appel(void)
{
    if (lot.ouvert) arret_tests();
}

int bin_lot_valide(void)
{
    if (!lot.ouvert) return -1;
    bool ok = lot.echec.empty();
    // Every file on disk first, then each former file kept beside, before anything is replaced.
    for (Membre& m : lot.membres) {
        if (!ok) break;
        if (!m.principal && !synchronise_fichier(m.temp)) note_echec(m.cible, errno), ok = false;
    }
    for (Membre& m : lot.membres) {
        if (!ok) break;
        struct stat st {};
        if (m.principal || ::lstat(m.cible.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string a = ancien_de(m.cible);
        ::unlink(a.c_str());
        if (panne(BIN_APPEL_LIEN) || ::link(m.cible.c_str(), a.c_str()) != 0) note_echec(m.cible, errno), ok = false;
        else m.ancien = true;
    }
    // One folder sync makes the new files' names and the kept former files last; from then on a
    // reader finds a file of the set under one name or the other (bin_lot_controle).
    if (ok && !lot.membres.empty()) synchronise_dossier(lot.membres.front().cible);
    // Held, the former files are let go once the set is in place (ferme_plus_tard).
    if (ok)
        for (Membre& m : lot.membres) m.ancien_fd = ::open(m.cible.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // The files beside, then the binary file that records them, and one folder sync for all.
    for (int principal = 0; principal < 2 && ok; ++principal)
        for (Membre& m : lot.membres) {
            if (!ok) break;
            if (m.principal != (principal == 1)) continue;
            if (panne(BIN_APPEL_RENOMMAGE) || ::rename(m.temp.c_str(), m.cible.c_str()) != 0) note_echec(m.cible, errno), ok = false;
            else m.remplace = true;
        }
    if (ok && !lot.membres.empty()) synchronise_dossier(lot.membres.front().cible);
    if (!ok) {
        defait_lot();
        return -1;
    }
    for (Membre& m : lot.membres)
        if (m.ancien) ::unlink(ancien_de(m.cible).c_str());
    ferme_plus_tard(lot.membres.size(), [](size_t i) { return lot.membres[i].ancien_fd; });
    lot.membres.clear();
    lot.ouvert = false;
    arret_lot = 0;
    return 0;
}

int bin_lot_abandonne(void)
{
    if (lot.ouvert) defait_lot();
    arret_lot = 0;
    return 0;
}

int bin_lot_erreur(char* nom, int taille, int* erreur)
{
    if (nom && taille > 0) std::snprintf(nom, (size_t)taille, "%s", lot.echec.c_str());
    if (erreur) *erreur = lot.erreur;
    return lot.echec.empty() ? 0 : 1;
}

int bin_empreinte(const char* adresse, int64_t* taille, uint64_t* empreinte)
{
    *taille = 0;
    *empreinte = 0;
    int fd = ::open(adresse, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    // FNV-1a over the bytes.
    uint64_t h = 1469598103934665603ull;
    int64_t n = 0;
    std::vector<unsigned char> b(1 << 16);
    for (;;) {
        ssize_t k = ::read(fd, b.data(), b.size());
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            ::close(fd);
            return -1;
        }
        if (k == 0) break;
        for (ssize_t i = 0; i < k; ++i) h = (h ^ b[(size_t)i]) * 1099511628211ull;
        n += k;
    }
    ::close(fd);
    *taille = n;
    *empreinte = h;
    return 0;
}

namespace {

// The file a save that no longer runs wrote beside `adresse` with these size and fingerprint,
// or "".
std::string temporaire_du_lot(const std::string& adresse, int64_t taille, uint64_t empreinte)
{
    std::string dossier, nom;
    decoupe(adresse, dossier, nom);
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return {};
    std::string trouve;
    while (struct dirent* e = ::readdir(d)) {
        const long pid = pid_du_temporaire(e->d_name, nom);
        if (pid == 0 || pid == (long)::getpid() || en_vie(pid)) continue;
        const std::string t = dossier + "/" + e->d_name;
        int64_t tt = 0;
        uint64_t et = 0;
        if (bin_empreinte(t.c_str(), &tt, &et) == 0 && tt == taille && et == empreinte) {
            trouve = t;
            break;
        }
    }
    ::closedir(d);
    return trouve;
}

}  // namespace

int bin_lot_controle(const char* adresse, int connu, int64_t taille, uint64_t empreinte)
{
    int64_t t = 0;
    uint64_t e = 0;
    const std::string a = ancien_de(adresse);
    const bool present = bin_empreinte(adresse, &t, &e) == 0;
    if (connu && present && t == taille && e == empreinte) {
        ::unlink(a.c_str());
        return 0;
    }
    int64_t ta = 0;
    uint64_t ea = 0;
    if (bin_empreinte(a.c_str(), &ta, &ea) == 0 && (!connu || (ta == taille && ea == empreinte))) {
        if (::rename(a.c_str(), adresse) != 0) return -1;
        synchronise_dossier(adresse);
        return 1;
    }
    if (!connu) return 0;
    // The binary file is the new one and this file's rename did not last: the new file is still
    // under the name its save gave it.
    const std::string nouveau = temporaire_du_lot(adresse, taille, empreinte);
    if (nouveau.empty() || ::rename(nouveau.c_str(), adresse) != 0) return -1;
    ::unlink(a.c_str());
    synchronise_dossier(adresse);
    return 1;
}

int bin_panne_ecriture(int32_t octets)
{
    reste_panne = octets;
    return 0;
}

int bin_panne_appel(int genre, int32_t rang)
{
    if (genre < 0 || genre >= BIN_NB_APPELS) return -1;
    rang_panne[genre] = rang > 0 ? rang : 0;
    return 0;
}

int bin_erreur_fic(void)
{
    FIC_BIN* f = fic_bin;
    if (!f) return 0;
    if (f->ecrivain) {
        std::lock_guard<std::mutex> l(f->ecrivain->m);
        if (f->ecrivain->echec) f->echec = true;
    }
    return f->echec ? 1 : 0;
}

int bin_posit_fic(int32_t offset)
{
    FIC_BIN* f = fic_bin;
    if (!f || offset < 0) return BIN_ERR_POSITION;
    // Within the bytes read ahead the position moves in the buffer.
    if (f->a_ecrire == 0 && f->lu_deb != f->lu_fin) {
        int64_t debut = f->pos - (int64_t)f->lu_deb;
        if (offset >= debut && offset <= debut + (int64_t)f->lu_fin) {
            f->lu_deb = (size_t)(offset - debut);
            f->pos = offset;
            return 0;
        }
    }
    if (!vide_tampon(f)) return BIN_ERR_POSITION;
    f->lu_deb = f->lu_fin = 0;
    if (::lseek(f->fd, offset, SEEK_SET) != (off_t)offset) return BIN_ERR_POSITION;
    f->pos = f->decalage = offset;
    return 0;
}

// ---- array tags ----

// Lays out the tag of an array in o (9 bytes at most); its length.
[[gnu::always_inline]] static inline size_t compose_tag(int genre, int32_t declare, int32_t ecrit, unsigned char* o)
{
    if (declare <= 0) {
        o[0] = (unsigned char)(genre + BIN_TAG_VIDE);
        return 1;
    }
    if (declare > BIN_MAX_COURT) {
        o[0] = (unsigned char)(genre + BIN_TAG_LONG);
        pose32(o + 1, (uint32_t)declare);
        pose32(o + 5, (uint32_t)ecrit);
        return 9;
    }
    if (ecrit != declare) {
        o[0] = (unsigned char)(genre + BIN_TAG_TRONQUE);
        pose16(o + 1, (int16_t)declare);
        pose16(o + 3, (int16_t)ecrit);
        return 5;
    }
    o[0] = (unsigned char)genre;
    pose16(o + 1, (int16_t)declare);
    return 3;
}

int bin_ecri_reference(int genre, int32_t declare, int32_t ecrit, int32_t* octets)
{
    unsigned char o[9];
    size_t n = compose_tag(genre, declare, ecrit, o);
    if (octets) *octets = 0;
    if (!ecrit_octets(o, n)) return 0;
    if (octets) *octets = (int32_t)n;
    return 1;
}

// A tag read straight from the bytes read ahead when a whole tag of any form is there; -1 when
// they are too few (the caller reads the slow way), else as bin_lire_reference.
static inline int tag_du_tampon(int8_t* genre, int32_t* declare, int32_t* ecrit, int32_t* octets)
{
    FIC_BIN* f = fic_bin;
    if (!f || f->lu_fin - f->lu_deb < 9) return -1;
    const unsigned char* o = f->tampon + f->lu_deb;
    int b = (int8_t)o[0];
    int k;
    int32_t d, w, n;
    if (b >= 105) {
        k = b - 104;
        d = w = 0;
        n = 1;
    } else if (b >= 65) {
        k = b - 64;
        d = (int32_t)prend32(o + 1);
        w = (int32_t)prend32(o + 5);
        n = 9;
    } else if (b >= 41) {
        k = b - 40;
        d = prend16(o + 1);
        w = prend16(o + 3);
        n = 5;
    } else {
        k = b;
        d = w = prend16(o + 1);
        n = 3;
    }
    // The bytes of a refused tag are consumed as the slow way consumes them.
    f->lu_deb += (size_t)n;
    f->pos += n;
    if (d < 0 || w < 0 || w > d) return 0;
    *genre = (int8_t)k;
    *declare = d;
    *ecrit = w;
    if (octets) *octets = n;
    return 1;
}

int bin_lire_reference(int8_t* genre, int32_t* declare, int32_t* ecrit, int32_t* octets)
{
    unsigned char o[9];
    if (octets) *octets = 0;
    int t = tag_du_tampon(genre, declare, ecrit, octets);
    if (t >= 0) return t;
    if (!lit_octets(o, 1)) return 0;
    int b = (int8_t)o[0];
    int k;
    int32_t d, w;
    int32_t n = 1;
    if (b >= 105) {
        k = b - 104;
        d = w = 0;
    } else if (b >= 65) {
        k = b - 64;
        if (!lit_octets(o + 1, 8)) return 0;
        d = (int32_t)prend32(o + 1);
        w = (int32_t)prend32(o + 5);
        n = 9;
    } else if (b >= 41) {
        k = b - 40;
        if (!lit_octets(o + 1, 4)) return 0;
        d = prend16(o + 1);
        w = prend16(o + 3);
        n = 5;
    } else {
        k = b;
        if (!lit_octets(o + 1, 2)) return 0;
        d = w = prend16(o + 1);
        n = 3;
    }
    // Counts that no writer produces are refused here, so that no reader sizes anything by them.
    if (d < 0 || w < 0 || w > d) return 0;
    *genre = (int8_t)k;
    *declare = d;
    *ecrit = w;
    if (octets) *octets = n;
    return 1;
}

// ---- typed arrays ----

template <typename T>
static int32_t ecrits_nuls(const T* v, int32_t nb)
{
    while (nb > 0 && v[nb - 1] == 0) --nb;
    return nb;
}

template <typename T>
static int32_t ecrits_reels(const T* v, int32_t nb)
{
    while (nb > 0 && std::fabs((double)v[nb - 1]) <= 1.0E-8) --nb;
    return nb;
}

// Writes a tag and w values of `taille` bytes laid out by `pose`; the common steps of the writers.
template <typename T, typename Pose>
static int ecri_tableau(int genre, int32_t* octets, int32_t nb, const T* v, int32_t w, size_t taille,
                        Pose pose)
{
    int32_t lt = 0;
    if (octets) *octets = 0;
    if (nb < 0) nb = 0;
    // A little-endian host holds the values as the file does: a small array goes into the
    // buffer with its tag in one step when there is room.
    if (std::endian::native == std::endian::little && taille == sizeof(T)) {
        unsigned char o[9];
        size_t n = compose_tag(genre, nb, w, o);
        size_t nv = (size_t)w * taille;
        if (unsigned char* d = place_tampon(n + nv)) {
            std::memcpy(d, o, n);
            if (nv) std::memcpy(d + n, v, nv);
            if (octets) *octets = (int32_t)(n + nv);
            return 0;
        }
    }
    if (!bin_ecri_reference(genre, nb, w, &lt)) return BIN_ERR_ECR_TAG;
    if (std::endian::native == std::endian::little && taille == sizeof(T)) {
        if (!ecrit_octets(v, (size_t)w * taille)) return BIN_ERR_ECR_VAL(genre);
        if (octets) *octets = lt + (int32_t)((size_t)w * taille);
        return 0;
    }
    // Otherwise values are laid out in file order through a small buffer.
    unsigned char o[4096];
    const int32_t par = (int32_t)(sizeof o / taille);
    for (int32_t i = 0; i < w; i += par) {
        int32_t k = std::min(par, w - i);
        for (int32_t j = 0; j < k; ++j) pose(o + (size_t)j * taille, v[i + j]);
        if (!ecrit_octets(o, (size_t)k * taille)) return BIN_ERR_ECR_VAL(genre);
    }
    if (octets) *octets = lt + (int32_t)((size_t)w * taille);
    return 0;
}

int bin_ecri_int2(int32_t* octets, int32_t nb, const int16_t* valeurs)
{
    int32_t w = nb > 0 ? ecrits_nuls(valeurs, nb) : 0;
    return ecri_tableau(BIN_INT2, octets, nb, valeurs, w, 2,
                        [](unsigned char* o, int16_t x) { pose16(o, x); });
}

int bin_ecri_int4(int32_t* octets, int32_t nb, const int32_t* valeurs)
{
    int32_t w = nb > 0 ? ecrits_nuls(valeurs, nb) : 0;
    return ecri_tableau(BIN_INT4, octets, nb, valeurs, w, 4,
                        [](unsigned char* o, int32_t x) { pose32(o, (uint32_t)x); });
}

int bin_ecri_ree4(int32_t* octets, int32_t nb, const float* valeurs)
{
    int32_t w = nb > 0 ? ecrits_reels(valeurs, nb) : 0;
    return ecri_tableau(BIN_REE4, octets, nb, valeurs, w, 4,
                        [](unsigned char* o, float x) { pose_ree4(o, x); });
}

int bin_ecri_ree8(int32_t* octets, int32_t nb, const double* valeurs)
{
    int32_t w = nb > 0 ? ecrits_reels(valeurs, nb) : 0;
    return ecri_tableau(BIN_REE8, octets, nb, valeurs, w, 8,
                        [](unsigned char* o, double x) { pose_ree8(o, x); });
}

int bin_ecri_char(int32_t* octets, int32_t nb, const char* valeurs)
{
    int32_t w = nb > 0 ? ecrits_nuls(valeurs, nb) : 0;
    return ecri_tableau(BIN_CHAR, octets, nb, valeurs, w, 1,
                        [](unsigned char* o, char x) { o[0] = (unsigned char)x; });
}

// Length of the text of a slot: up to its first zero, at most largeur - 1.
static int32_t long_slot(const char* slot, int largeur)
{
    const void* z = std::memchr(slot, 0, (size_t)largeur);
    int32_t l = z ? (int32_t)((const char*)z - slot) : largeur;
    return l > largeur - 1 ? largeur - 1 : l;
}

int bin_ecri_str(int largeur, int32_t* octets, int32_t nb, const char* slots)
{
    int32_t lt = 0;
    if (octets) *octets = 0;
    if (nb < 0 || largeur < 1) nb = 0;
    int32_t w = nb;
    while (w > 0 && long_slot(slots + (size_t)(w - 1) * largeur, largeur) == 0) --w;
    if (!bin_ecri_reference(BIN_STR, nb, w, &lt)) return BIN_ERR_ECR_TAG;
    int32_t total = 0;
    for (int32_t i = 0; i < w; ++i) {
        const char* s = slots + (size_t)i * largeur;
        int32_t l = long_slot(s, largeur);
        unsigned char o[2];
        pose16(o, (int16_t)l);
        if (!ecrit_octets(o, 2) || !ecrit_octets(s, (size_t)l)) return BIN_ERR_ECR_VAL(BIN_STR);
        total += 2 + l;
    }
    if (octets) *octets = lt + total;
    return 0;
}

// Reads a tag of the kind and allocates d values of `taille` bytes, all zero. 0, or a code.
[[gnu::always_inline]] static inline int lire_entete(int genre, size_t taille, int32_t* lt, int32_t* d, int32_t* w, char** bloc,
                       bool tout_zero = true)
{
    int8_t k = 0;
    *bloc = nullptr;
    int t = tag_du_tampon(&k, d, w, lt);
    if (t < 0) t = bin_lire_reference(&k, d, w, lt);
    if (!t) return BIN_ERR_LEC_TAG;
    if (k != genre) return BIN_ERR_GENRE;
    if (*d == 0) return 0;
    uint64_t n = (uint64_t)*d * taille;
    if (n > 0xFFFFFFFFu) return BIN_ERR_MEM_LEC;
    *bloc = (char*)mallocC((unsigned int)n);
    if (!*bloc) return BIN_ERR_MEM_LEC;
    // Without tout_zero only the values that are not stored are cleared.
    size_t debut = tout_zero ? 0 : (size_t)*w * taille;
    std::memset(*bloc + debut, 0, (size_t)n - debut);
    return 0;
}

template <typename T, typename Prend>
[[gnu::always_inline]] static inline int lire_tableau(int genre, int32_t* octets, int32_t* nb, T** valeurs, Prend prend)
{
    int32_t lt = 0, d = 0, w = 0;
    char* bloc = nullptr;
    if (octets) *octets = 0;
    *nb = 0;
    *valeurs = nullptr;
    int r = lire_entete(genre, sizeof(T), &lt, &d, &w, &bloc, false);
    if (r != 0) return r;
    // The stored values are read into the array itself and put in host order in place: a value
    // takes as many bytes on file as in memory.
    const size_t n = (size_t)w * sizeof(T);
    if (!lit_octets(bloc, n)) {
        freeC(bloc, (unsigned int)(d * sizeof(T)));
        return BIN_ERR_LEC_VAL(genre);
    }
    T* v = (T*)bloc;
    (void)prend;
    if constexpr (std::endian::native != std::endian::little)
        for (int32_t i = 0; i < w; ++i) v[i] = prend(reinterpret_cast<const unsigned char*>(bloc) + (size_t)i * sizeof(T));
    *nb = d;
    *valeurs = v;
    if (octets) *octets = lt + (int32_t)n;
    return 0;
}

int bin_lire_valeurs(int genre, int32_t* octets, int32_t* nb, char** valeurs)
{
    switch (genre) {
    case BIN_INT2: return bin_lire_int2(octets, nb, reinterpret_cast<int16_t**>(valeurs));
    case BIN_INT4: return bin_lire_int4(octets, nb, reinterpret_cast<int32_t**>(valeurs));
    case BIN_REE4: return bin_lire_ree4(octets, nb, reinterpret_cast<float**>(valeurs));
    case BIN_REE8: return bin_lire_ree8(octets, nb, reinterpret_cast<double**>(valeurs));
    case BIN_CHAR: return bin_lire_char(octets, nb, valeurs);
    default: return BIN_ERR_GENRE;
    }
}

bool bin_ecrit_octets(const void* octets, size_t n)
{
    return ecrit_octets(octets, n);
}

int bin_lire_tag_genre(int genre, int32_t* octets, int32_t* declare, int32_t* ecrit)
{
    int8_t k = 0;
    *declare = *ecrit = 0;
    int t = tag_du_tampon(&k, declare, ecrit, octets);
    if (t < 0) t = bin_lire_reference(&k, declare, ecrit, octets);
    if (!t) return BIN_ERR_LEC_TAG;
    if (k != genre) return BIN_ERR_GENRE;
    return 0;
}

bool bin_saute_tag_vide(int genre)
{
    FIC_BIN* f = fic_bin;
    if (!f || f->lu_deb == f->lu_fin || f->tampon[f->lu_deb] != (unsigned char)(genre + BIN_TAG_VIDE)) return false;
    ++f->lu_deb;
    ++f->pos;
    return true;
}

int bin_lire_valeurs_int2(int16_t* dest, int32_t declare, int32_t ecrit)
{
    if (ecrit > 0 && !lit_octets(dest, (size_t)ecrit * 2)) return BIN_ERR_LEC_VAL(BIN_INT2);
    if constexpr (std::endian::native != std::endian::little)
        for (int32_t i = 0; i < ecrit; ++i) dest[i] = prend16(reinterpret_cast<const unsigned char*>(dest + i));
    if (declare > ecrit) std::memset(dest + ecrit, 0, (size_t)(declare - ecrit) * 2);
    return 0;
}

int bin_lire_int2(int32_t* octets, int32_t* nb, int16_t** valeurs)
{
    return lire_tableau(BIN_INT2, octets, nb, valeurs, [](const unsigned char* o) { return prend16(o); });
}

int bin_lire_int4(int32_t* octets, int32_t* nb, int32_t** valeurs)
{
    return lire_tableau(BIN_INT4, octets, nb, valeurs,
                        [](const unsigned char* o) { return (int32_t)prend32(o); });
}

int bin_lire_ree4(int32_t* octets, int32_t* nb, float** valeurs)
{
    return lire_tableau(BIN_REE4, octets, nb, valeurs, [](const unsigned char* o) { return prend_ree4(o); });
}

int bin_lire_ree8(int32_t* octets, int32_t* nb, double** valeurs)
{
    return lire_tableau(BIN_REE8, octets, nb, valeurs, [](const unsigned char* o) { return prend_ree8(o); });
}

int bin_lire_char(int32_t* octets, int32_t* nb, char** valeurs)
{
    return lire_tableau(BIN_CHAR, octets, nb, valeurs, [](const unsigned char* o) { return (char)o[0]; });
}

int bin_lire_str(int largeur, int32_t* octets, int32_t* nb, char** slots)
{
    int32_t lt = 0, d = 0, w = 0;
    char* bloc = nullptr;
    if (octets) *octets = 0;
    *nb = 0;
    *slots = nullptr;
    if (largeur < 1) return BIN_ERR_TEXTE;
    int r = lire_entete(BIN_STR, (size_t)largeur, &lt, &d, &w, &bloc);
    if (r != 0) return r;
    int32_t total = lt;
    for (int32_t i = 0; i < w; ++i) {
        unsigned char o[2];
        char* s = bloc + (size_t)i * largeur;
        int16_t l = 0;
        if (lit_octets(o, 2)) l = prend16(o);
        else r = BIN_ERR_LEC_VAL(BIN_STR);
        // A text that would not leave room for its terminator is refused, not cut.
        if (r == 0 && (l < 0 || l > largeur - 1)) r = BIN_ERR_TEXTE;
        if (r == 0 && !lit_octets(s, (size_t)l)) r = BIN_ERR_LEC_VAL(BIN_STR);
        if (r != 0) {
            freeC(bloc, (unsigned int)((size_t)d * largeur));
            return r;
        }
        s[l] = 0;
        total += 2 + l;
    }
    *nb = d;
    *slots = bloc;
    if (octets) *octets = total;
    return 0;
}

// ---- records ----

int bin_uxpc_ent(const int32_t* source, int32_t* dest, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) dest[i] = ux2pcint4(source[i]);
    return 0;
}

int bin_pcux_ent(const int32_t* source, int32_t* dest, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) dest[i] = pc2uxint4(source[i]);
    return 0;
}

int bin_uxpc_dou(double* valeurs, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) valeurs[i] = ux2pcree8(valeurs[i]);
    return 0;
}

int bin_pcux_dou(double* valeurs, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) valeurs[i] = pc2uxree8(valeurs[i]);
    return 0;
}

int bin_ecrit_tableaux_num(const int32_t* ent, int32_t ni, const double* ree, int32_t nr)
{
    if (ni < 0) ni = 0;
    if (nr < 0) nr = 0;
    std::vector<unsigned char> o((size_t)ni * 4);
    for (int32_t i = 0; i < ni; ++i) pose32(o.data() + 4 * (size_t)i, (uint32_t)ent[i]);
    if (!ecrit_octets(o.data(), o.size())) return -103;
    o.assign((size_t)nr * 8, 0);
    for (int32_t i = 0; i < nr; ++i) pose_ree8(o.data() + 8 * (size_t)i, ree[i]);
    if (!ecrit_octets(o.data(), o.size())) return -104;
    return 0;
}

int bin_lire_tableaux_num(int32_t* ent, int32_t ni, double* ree, int32_t nr)
{
    if (ni < 0) ni = 0;
    if (nr < 0) nr = 0;
    std::vector<unsigned char> o((size_t)ni * 4);
    if (!lit_octets(o.data(), o.size())) return -113;
    for (int32_t i = 0; i < ni; ++i) ent[i] = (int32_t)prend32(o.data() + 4 * (size_t)i);
    o.assign((size_t)nr * 8, 0);
    if (!lit_octets(o.data(), o.size())) return -114;
    for (int32_t i = 0; i < nr; ++i) ree[i] = prend_ree8(o.data() + 8 * (size_t)i);
    return 0;
}

int bin_ecrit_f80(int32_t* longueur, int32_t type, const int32_t* ent, int32_t ni, const double* ree,
                  int32_t nr, const char* str, int32_t ns)
{
    if (longueur) *longueur = 0;
    if (ni < 0) ni = 0;
    if (nr < 0) nr = 0;
    if (ns < 0) ns = 0;
    if (!ecrit_octets("..", 2)) return -101;
    int64_t textes = 0;
    for (int32_t i = 0; i < ns; ++i) textes += long_slot(str + 80 * (size_t)i, 80) + 1;
    int64_t taille = textes + 4 * (int64_t)ni + 8 * (int64_t)nr;
    if (taille > INT32_MAX - 22) return -101;
    unsigned char h[BIN_LONG_ENRFIC];
    pose32(h, (uint32_t)taille);
    pose32(h + 4, (uint32_t)type);
    pose32(h + 8, (uint32_t)ni);
    pose32(h + 12, (uint32_t)nr);
    pose32(h + 16, (uint32_t)ns);
    if (!ecrit_octets(h, sizeof h)) return -101;
    int r = bin_ecrit_tableaux_num(ent, ni, ree, nr);
    if (r != 0) return r;
    for (int32_t i = 0; i < ns; ++i) {
        const char* s = str + 80 * (size_t)i;
        int32_t l = long_slot(s, 80);
        static const char zero = 0;
        if (!ecrit_octets(s, (size_t)l) || !ecrit_octets(&zero, 1)) return -105;
    }
    if (longueur) *longueur = (int32_t)taille + 22;
    return 0;
}

// Marker and header of either form. 0 or a code; `longueur` gets taille + the form's overhead,
// `courant` whether the header was the ".." one.
static int lire_entete_enr(ENRFIC* e, int32_t* longueur, bool* courant = nullptr)
{
    unsigned char m[2];
    unsigned char h[BIN_LONG_ENRFIC];
    if (!lit_octets(m, 2)) return -111;
    if (m[0] == '.' && m[1] == '.') {
        if (!lit_octets(h, BIN_LONG_ENRFIC)) return -111;
        e->taille = (int32_t)prend32(h);
        e->type = (int32_t)prend32(h + 4);
        e->ni = (int32_t)prend32(h + 8);
        e->nr = (int32_t)prend32(h + 12);
        e->ns = (int32_t)prend32(h + 16);
        *longueur = e->taille + 22;
        if (courant) *courant = true;
    } else if (m[0] == ':' && m[1] == ':') {
        if (!lit_octets(h, BIN_LONG_ENRFIC_OLD)) return -111;
        e->taille = prend16(h);
        e->type = prend16(h + 2);
        e->ni = prend16(h + 4);
        e->nr = prend16(h + 6);
        e->ns = prend16(h + 8);
        *longueur = e->taille + 12;
    } else {
        return BIN_ERR_MARQUE;
    }
    return 0;
}

static int lire_enr(int largeur, bool borne, int32_t* longueur, int32_t* type, int32_t* ent, int32_t* ni,
                    double* ree, int32_t* nr, char* str, int32_t* ns)
{
    ENRFIC e{};
    int32_t lg = 0;
    int32_t cap_i = *ni, cap_r = *nr, cap_s = *ns;
    if (longueur) *longueur = 0;
    bool courant = false;
    int r = lire_entete_enr(&e, &lg, &courant);
    if (r != 0) return r;
    if (*type >= 0 && *type != e.type) return BIN_ERR_GENRE;
    if (borne && courant) {
        if (e.taille < 0) e.taille = 0;
        if (e.ni < 0) e.ni = 0;
        if (e.nr < 0) e.nr = 0;
        if (e.ns < 0) e.ns = 0;
    }
    *type = e.type;
    int64_t textes = (int64_t)e.taille - 4 * (int64_t)e.ni - 8 * (int64_t)e.nr;
    // The stored counts must fit the caller's arrays and agree with the body's length.
    if (e.ni < 0 || e.nr < 0 || e.ns < 0 || e.ni > cap_i || e.nr > cap_r || e.ns > cap_s || textes < 0 ||
        textes < e.ns)
        return BIN_ERR_TEXTE;
    r = bin_lire_tableaux_num(ent, e.ni, ree, e.nr);
    if (r == -113 || r == -114) return r;
    char* tampon = (char*)mallocC((unsigned int)textes + 1);
    if (!tampon) return BIN_ERR_MEM_TEXTES;
    // The text bytes are read even when no text is counted, so the file stays at the next record.
    if (textes > 0 && !lit_octets(tampon, (size_t)textes)) {
        freeC(tampon, (unsigned int)textes + 1);
        return -115;
    }
    tampon[textes] = 0;
    const char* p = tampon;
    const char* fin = tampon + textes;
    for (int32_t i = 0; i < e.ns; ++i) {
        // Texts counted past the end of the text bytes come back empty.
        size_t l = p < fin ? std::strlen(p) : 0;
        if ((int64_t)l > largeur - 1) {
            freeC(tampon, (unsigned int)textes + 1);
            return BIN_ERR_TEXTE;
        }
        std::memcpy(str + (size_t)i * largeur, p < fin ? p : "", l + 1);
        if (p < fin) p += l + 1;
    }
    freeC(tampon, (unsigned int)textes + 1);
    *ni = e.ni;
    *nr = e.nr;
    *ns = e.ns;
    if (longueur) *longueur = lg;
    return 0;
}

int bin_lire_f80(int32_t* longueur, int32_t* type, int32_t* ent, int32_t* ni, double* ree, int32_t* nr,
                 char* str, int32_t* ns)
{
    return lire_enr(80, false, longueur, type, ent, ni, ree, nr, str, ns);
}

int bin_lire_fic(int32_t* longueur, int32_t* type, int32_t* ent, int32_t* ni, double* ree, int32_t* nr,
                 char* str, int32_t* ns)
{
    return lire_enr(256, true, longueur, type, ent, ni, ree, nr, str, ns);
}

int bin_lire_chr(int32_t* longueur, int32_t* type, int32_t** ent, int32_t* ni, double** ree, int32_t* nr,
                 char** octets, int32_t* nb)
{
    ENRFIC e{};
    int32_t lg = 0;
    *ent = nullptr;
    *ree = nullptr;
    *octets = nullptr;
    *ni = *nr = *nb = 0;
    if (longueur) *longueur = 0;
    int r = lire_entete_enr(&e, &lg);
    if (r != 0) return r;
    if (*type >= 0 && *type != e.type) return BIN_ERR_GENRE;
    *type = e.type;
    if (e.ni < 0 || e.nr < 0 || e.ns < 0 || e.ni > (1 << 28) || e.nr > (1 << 28)) return BIN_ERR_TEXTE;
    int32_t* ei = e.ni ? (int32_t*)mallocC(4u * (unsigned)e.ni) : nullptr;
    double* er = e.nr ? (double*)mallocC(8u * (unsigned)e.nr) : nullptr;
    char* eo = e.ns ? (char*)mallocC((unsigned)e.ns) : nullptr;
    auto libere = [&] {
        freeC(ei, 4u * (unsigned)e.ni);
        freeC(er, 8u * (unsigned)e.nr);
        freeC(eo, (unsigned)e.ns);
    };
    if ((e.ni && !ei) || (e.nr && !er) || (e.ns && !eo)) {
        libere();
        return BIN_ERR_MEM_CHR;
    }
    r = bin_lire_tableaux_num(ei, e.ni, er, e.nr);
    if (r == 0 && !lit_octets(eo, (size_t)e.ns)) r = -115;
    if (r != 0) {
        libere();
        return r;
    }
    *ent = ei;
    *ree = er;
    *octets = eo;
    *ni = e.ni;
    *nr = e.nr;
    *nb = e.ns;
    if (longueur) *longueur = lg;
    return 0;
}
