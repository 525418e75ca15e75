// Host services: platform code, system memory, console warnings, path joining, file modes, byte order.
#include "bd_unx.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include <signal.h>

int VERSION(void)
{
    return VERSION_PLATEFORME;
}

void* MALLOC(unsigned int taille)
{
    return std::malloc(taille);
}

void FREE(void* bloc)
{
    std::free(bloc);
}

void bloque_signaux_fil(void)
{
    sigset_t tous;
    sigfillset(&tous);
    pthread_sigmask(SIG_BLOCK, &tous, nullptr);
}

void alerte_printf(const char* texte)
{
    std::printf("\n %s\n", texte ? texte : "");
    std::fflush(stdout);
}

int compose_adresse_fichier(const char* repertoire, const char* nom, char* adresse)
{
    if (!adresse) return -1;
    adresse[0] = 0;
    if (!nom) nom = "";
    size_t ld = repertoire ? std::strlen(repertoire) : 0;
    size_t ln = std::strlen(nom);
    // A join that does not fit fails: a cut path would name another file. A name alone may
    // fill the whole buffer, as it is copied unchanged.
    if (ld == 0 ? ln >= TAILLE_ADRESSE_FIC : ld + 1 + ln > LONG_ADRESSE_FIC) return -1;
    if (ld == 0) {
        std::memcpy(adresse, nom, ln + 1);
    } else {
        std::memcpy(adresse, repertoire, ld);
        adresse[ld] = '/';
        std::memcpy(adresse + ld + 1, nom, ln + 1);
    }
    return 0;
}

static int copie_mode(char* mode, const char* texte)
{
    std::strcpy(mode, texte);
    return 0;
}

int FILEMODEW(char* mode) { return copie_mode(mode, "w"); }
int FILEMODEWP(char* mode) { return copie_mode(mode, "w+"); }
int FILEMODER(char* mode) { return copie_mode(mode, "r"); }
int FILEMODERP(char* mode) { return copie_mode(mode, "r+"); }
int FILEMODEAP(char* mode) { return copie_mode(mode, "a+"); }

// Reverses the bytes of a value on a big-endian host; values travel as raw bytes so that no
// bit pattern of a real is touched on the way.
template <typename T>
static T vers_petit_boutien(T v)
{
    if constexpr (std::endian::native == std::endian::little) {
        return v;
    } else {
        unsigned char o[sizeof(T)];
        std::memcpy(o, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            unsigned char x = o[i];
            o[i] = o[sizeof(T) - 1 - i];
            o[sizeof(T) - 1 - i] = x;
        }
        T r;
        std::memcpy(&r, o, sizeof(T));
        return r;
    }
}

int16_t ux2pcint2(int16_t v) { return vers_petit_boutien(v); }
int16_t pc2uxint2(int16_t v) { return vers_petit_boutien(v); }
int32_t ux2pcint4(int32_t v) { return vers_petit_boutien(v); }
int32_t pc2uxint4(int32_t v) { return vers_petit_boutien(v); }
float ux2pcree4(float v) { return vers_petit_boutien(v); }
float pc2uxree4(float v) { return vers_petit_boutien(v); }
double ux2pcree8(double v) { return vers_petit_boutien(v); }
double pc2uxree8(double v) { return vers_petit_boutien(v); }
