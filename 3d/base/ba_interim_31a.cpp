// Interim printer description: the one printer described is the default device file's
// "STANDARD" (640, 480, 1, 96, no page break), and those a test describes. Listed in
// doc/interim.md.
#include "ba_interim_31a.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Imprimante {
    std::string nom;
    int saut;
};
std::vector<Imprimante> imprimantes{{"STANDARD", 0}};
}  // namespace

int interim_imprimante(int k, const char* nom, int saut_page)
{
    if (k < 1) return 1;
    if (size_t(k) > imprimantes.size()) imprimantes.resize(size_t(k), {"", 0});
    imprimantes[size_t(k - 1)] = {nom, saut_page};
    return 0;
}

int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1)
{
    if (k < 1 || size_t(k) > imprimantes.size() || imprimantes[size_t(k - 1)].nom.empty()) return 108;
    snprintf(nom, 80, "%s", imprimantes[size_t(k - 1)].nom.c_str());
    *p1 = 640;
    *p2 = 480;
    *p3 = 1;
    *p4 = 96;
    *i0 = 0;
    *i1 = imprimantes[size_t(k - 1)].saut;
    return 0;
}
