// The noted calls of the option-key tests, each passed on to its real body.
#include "ba_opt_note.h"

namespace batest {

Notes& notes()
{
    static Notes n;
    return n;
}

}  // namespace batest

namespace {

void note(const char* quoi, int a, int b, const char* texte = "")
{
    batest::Notes& n = batest::notes();
    if (n.actif)
        n.ajoute({quoi, a, b, texte ? texte : ""});
}

}  // namespace

// allumefctm(int, int), affichefctm(int, int, const char*), redessine_c(int, int) and
// dispe(int, int, int), by their linker names.
extern "C" int __real__Z10allumefctmii(int, int);
extern "C" int __real__Z11affichefctmiiPKc(int, int, const char*);
extern "C" int __real__Z11redessine_cii(int, int);
extern "C" int __real__Z5dispeiii(int, int, int);

extern "C" int __wrap__Z10allumefctmii(int code, int couleur)
{
    note("allume", code, couleur);
    return __real__Z10allumefctmii(code, couleur);
}

extern "C" int __wrap__Z11affichefctmiiPKc(int code, int couleur, const char* texte)
{
    note("affiche", code, couleur, texte);
    return __real__Z11affichefctmiiPKc(code, couleur, texte);
}

extern "C" int __wrap__Z11redessine_cii(int fenetre, int mode)
{
    note("redessine", fenetre, mode);
    return __real__Z11redessine_cii(fenetre, mode);
}

extern "C" int __wrap__Z5dispeiii(int numero, int groupe, int genre)
{
    note("erreur", numero, groupe);
    return __real__Z5dispeiii(numero, groupe, genre);
}
