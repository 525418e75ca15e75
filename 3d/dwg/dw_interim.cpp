// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "zvdwg.h"
#include "ba_asc.h"
#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_interim.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <array>
#include <vector>

// Interim DWG/DXF import and export entry points; listed in doc/interim.md.
namespace {

std::string ouvert;

int ouvre(const char* service, const char* ext, char* adr, char* nom)
{
    journal_demarrage((std::string(service) + " " + adr + " " + nom).c_str());
    const char* point = strrchr(nom, '.');
    if (!point || strcasecmp(point + 1, ext) != 0 || interim_echec(service))
        return 1;
    ouvert = std::string(adr) + "/" + nom;
    return 0;
}

// A first line "EXTENT x1 x2 y1 y2" gives the drawing's extent; nothing is imported.
int traite(const char* service, double* xdim)
{
    journal_demarrage(service);
    if (interim_echec(service))
        return 9;
    if (FILE* f = fopen(ouvert.c_str(), "r")) {
        double v[4];
        if (fscanf(f, "EXTENT %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) == 4)
            memcpy(xdim, v, sizeof v);
        fclose(f);
    }
    return 0;
}

// A drawing file holding only its format and version.
int cree(const char* service, const char* entete, const char* chemin, int version)
{
    journal_demarrage((std::string(service) + " " + chemin + " " + std::to_string(version)).c_str());
    if (interim_echec(service))
        return 1;
    FILE* f = fopen(chemin, "w");
    if (!f)
        return 1;
    const bool ok = fprintf(f, "%s %d\n", entete, version) > 0;
    return fclose(f) == 0 && ok ? 0 : 1;
}

}  // namespace

int ouvre_fic_dwg(char* adr, char* nom) { return ouvre("ouvre_fic_dwg", "DWG", adr, nom); }
int ouvre_fic_dxf(char* adr, char* nom) { return ouvre("ouvre_fic_dxf", "DXF", adr, nom); }
int trait_dwg(double* xdim) { return traite("trait_dwg", xdim); }
int trait_dxf(double* xdim) { return traite("trait_dxf", xdim); }
int cree_fic_dwg(const char* chemin, int version) { return cree("cree_fic_dwg", "DWG", chemin, version); }
int cree_fic_dxf(const char* chemin, int version) { return cree("cree_fic_dxf", "DXF", chemin, version); }
int sauve_bdd_en_dwg(void) { return interim_echec("sauve_bdd_en_dwg") ? 1 : 0; }
int sauve_bdd_en_dxf(void) { return interim_echec("sauve_bdd_en_dxf") ? 1 : 0; }
int ferme_fic_dwg(void) { journal_demarrage("ferme_fic_dwg"); return 0; }
int ferme_fic_dxf(void) { journal_demarrage("ferme_fic_dxf"); return 0; }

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

// Interim geometry of blocks with openings; listed in doc/interim.md. No block is read, so the
// OpenGL display draws the plain block.
#include "bd_loc.h"
#include "dw_ouv.h"

TabDyn* init_tab_dyn(void)
{
    auto* td = static_cast<TabDyn*>(mallocC(sizeof(TabDyn)));
    if (td)
        *td = TabDyn{0, 0, static_cast<int32_t>(sizeof(int32_t)), nullptr};
    return td;
}

void libere_tab_dyn(TabDyn* td)
{
    if (!td)
        return;
    if (td->mem)
        freeC(td->mem, static_cast<unsigned>(td->nbmax) * static_cast<unsigned>(td->taille));
    freeC(td, sizeof(TabDyn));
}

DArchi3d* lecture_bloc_ouvertures(int, int, TabDyn*, int* err)
{
    if (err)
        *err = -2;
    return nullptr;
}

DPoint3d* faces_bloc_ouvertures(TabDyn*, TabDyn*, int* nbf, int* err, int* pntsize, int, int)
{
    if (nbf)
        *nbf = 0;
    if (pntsize)
        *pntsize = 0;
    if (err)
        *err = -2;
    return nullptr;
}
