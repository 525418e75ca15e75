// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "zvdwg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <array>
#include <vector>

// Interim export loop; listed in doc/interim.md. Nothing is written.
#include "dw_out.h"

int ProcessOutput(void) { return 0; }

// Interim entity output of the DWG export: line entities recorded in memory; listed in
// doc/interim.md.
namespace {

std::vector<std::array<double, 6>> lignes;
int remplissages = 0;

}  // namespace

void dwgline(double* p1, double* p2)
{
    std::array<double, 6> l;
    std::memcpy(l.data(), p1, 3 * sizeof(double));
    std::memcpy(l.data() + 3, p2, 3 * sizeof(double));
    lignes.push_back(l);
}

void dwgfillpolygone(double*, int) { remplissages++; }

int nb_lignes_dwg(void) { return int(lignes.size()); }

int ligne_dwg(int i, double* p1, double* p2)
{
    if (i < 0 || i >= int(lignes.size()))
        return 1;
    std::memcpy(p1, lignes[i].data(), 3 * sizeof(double));
    std::memcpy(p2, lignes[i].data() + 3, 3 * sizeof(double));
    return 0;
}

int nb_remplissages_dwg(void) { return remplissages; }

void oublie_entites_dwg(void)
{
    lignes.clear();
    lignes.shrink_to_fit();
    remplissages = 0;
}
