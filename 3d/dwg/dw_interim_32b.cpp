// Interim DWG/DXF import and export entry points; listed in doc/interim.md.
#include "dw_interim_32b.h"
#include "ba_asc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_interim.h"

namespace {

// Records the calls to the DWG and DXF entry points and answers them simply: opening checks a name
// and keeps its path, treating reads an extent from that path, creating writes a one-line file.
// ouvert is the link between the first two, so ouvre_fic_ must come before trait_. A service for
// which interim_echec answers true returns its failure code.
std::string ouvert;

// The last dot decides, in either case: "a.b.dwg" passes for DWG. The file isn't opened here, so a
// missing one still gives 0.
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
    // A file that can't be opened or lacks the four numbers leaves xdim untouched, and the result
    // is still 0.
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
    // fclose stands first so that the file is closed even when the write failed.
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
