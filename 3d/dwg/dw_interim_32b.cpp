// Interim DWG/DXF import and export entry points; listed in doc/interim.md.
#include "dw_interim_32b.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ba_dem.h"
#include "ba_fic.h"
#include "ba_interim.h"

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

int exporte(const char* service, const char* entete, char* adrs, char* nom, int variante)
{
    journal_demarrage((std::string(service) + " " + adrs + " " + nom + " " +
                       std::to_string(variante)).c_str());
    if (interim_echec(service))
        return 1;
    FILE* f = fopen_zor(adrs, nom, 1);
    if (!f)
        return 1;
    const bool ok = fprintf(f, "%s %d\n", entete, variante) > 0;
    return fclose(f) == 0 && ok ? 0 : 1;
}

}  // namespace

int ouvre_fic_dwg(char* adr, char* nom) { return ouvre("ouvre_fic_dwg", "DWG", adr, nom); }
int ouvre_fic_dxf(char* adr, char* nom) { return ouvre("ouvre_fic_dxf", "DXF", adr, nom); }
int trait_dwg(double* xdim) { return traite("trait_dwg", xdim); }
int trait_dxf(double* xdim) { return traite("trait_dxf", xdim); }
int ferme_fic_dwg(void) { journal_demarrage("ferme_fic_dwg"); return 0; }
int ferme_fic_dxf(void) { journal_demarrage("ferme_fic_dxf"); return 0; }
int export_fic_dxf(char* adrs, char* nom, int variante) { return exporte("export_fic_dxf", "DXF", adrs, nom, variante); }
int export_fic_dwg(char* adrs, char* nom, int variante) { return exporte("export_fic_dwg", "DWG", adrs, nom, variante); }
