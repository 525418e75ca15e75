// DWG/DXF transfers: the ten entry points, the kit's start and stop, its records, the log and
// info files of a transfer.
#include "zvdwg.h"
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"

#include "ba_clc.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_pan.h"

#include <cstdarg>
#include <cstring>
#include <string>

AD_DB_HANDLE dwghandle = 0;
char szFileName[256] = "";
char filetype = AD_DWG;
short version = AD_ACAD13;
double precision = 1.0;
double rstate285 = 0.0;
FILE* logfile = nullptr;
FILE* inffile = nullptr;
AD_VMADDR outputentlist = nullptr;
AD_OBJHANDLE firstltypeobjhandle, byblockltypeobjhandle, regappobjhandle;

namespace {

// The panel of the export's tolerance (real state item 285).
constexpr int PANEL_TOLERANCE = 50296;

// The kit's records, from the tracked allocator; all three or none.
int AllocateAdPtrs()
{
    adhd = static_cast<adhdstru*>(mallocC(sizeof(adhdstru)));
    if (!adhd)
        return 0;
    adtb = static_cast<adtbunion*>(mallocC(sizeof(adtbunion)));
    if (!adtb) {
        freeC(adhd, sizeof(adhdstru));
        adhd = nullptr;
        return 0;
    }
    adxd = static_cast<adxdstru*>(mallocC(sizeof(adxdstru)));
    if (!adxd) {
        freeC(adtb, sizeof(adtbunion));
        freeC(adhd, sizeof(adhdstru));
        adtb = nullptr;
        adhd = nullptr;
        return 0;
    }
    return 1;
}

void FreeAdPtrs()
{
    if (adxd)
        freeC(adxd, sizeof(adxdstru));
    if (adtb)
        freeC(adtb, sizeof(adtbunion));
    if (adhd)
        freeC(adhd, sizeof(adhdstru));
    adxd = nullptr;
    adtb = nullptr;
    adhd = nullptr;
}

// The kit's error; with the cause of a refused load when there is one, so that the error and
// the message line say the same.
void PrintAdError()
{
    const char* cause = *adLoadRefusal() ? adLoadRefusal() : adErrorStr(aderror);
    char texte[256];
    snprintf(texte, sizeof texte, "AUTODIRECT error %d : %s", aderror, cause);
    disperr(texte);
}

// A refused drawing: its cause in the message line and in "import.log".
void PrintRefusal(const char* cause)
{
    char texte[256];
    snprintf(texte, sizeof texte, "Import refused : %s", cause);
    change_message(texte);
    if (FILE* f = fopen("import.log", "w")) {
        fprintf(f, "Import DWG/DXF : %s\n%s\n", szFileName, texte);
        fclose(f);
    }
}

// What the import left out, in the log: the kinds it makes nothing of that the kit keeps whole,
// then what the kit left out of a cut or damaged drawing. The message line says how many
// entities, then the kit's notes.
void PrintLeftOut()
{
    std::vector<std::string> notes;
    const long entites = EntitiesLeftOut(&notes);
    std::string ligne;
    if (entites)
        ligne = "Import : " + std::to_string(entites) + (entites == 1 ? " entity" : " entities") + " left out";
    for (int i = 0; const char* note = adLoadNote(dwghandle, i); i++) {
        notes.push_back(note);
        ligne += ligne.empty() ? "Import : " : "; ";
        ligne += note;
    }
    for (size_t i = 0; i < notes.size(); i++)
        LogFilePrintf(i == 0 ? "\nLEFT OUT:\n%s\n" : "%s\n", notes[i].c_str());
    if (!ligne.empty()) {
        if (ligne.size() > 255)
            ligne.resize(255);
        change_message(ligne.c_str());
    }
}

void PrintPercent(int pourcent)
{
    // Cut to the message's 256 bytes with a long path.
    char texte[256];
    snprintf(texte, sizeof texte, "%.240s : %d%%", szFileName, pourcent);
    change_message(texte);
}

void ferme_fichiers()
{
    if (logfile)
        fclose(logfile);
    if (inffile)
        fclose(inffile);
    logfile = nullptr;
    inffile = nullptr;
}

void ecrit(FILE* f, const char* format, va_list args)
{
    if (f)
        vfprintf(f, format, args);
}

// The common steps of cree_fic_dwg and cree_fic_dxf.
int cree(const char* chemin, char type, int release)
{
    // A path that szFileName cannot hold is refused, never cut.
    if (!chemin || strlen(chemin) >= sizeof szFileName)
        return DW_FICHIER;
    snprintf(szFileName, sizeof szFileName, "%s", chemin);
    filetype = type;
    version = release == 12 ? AD_ACAD12 : AD_ACAD13;
    rstate285 = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = precision;
    int fenetre = 0, reponse = 0;
    const int q = question_panel(PANEL_TOLERANCE, 1093, 0, &fenetre, &reponse);
    // The panel goes once answered: the export draws nothing more in it.
    const int ipan = indice_panel(PANEL_TOLERANCE);
    if (panel_ouvert(ipan))
        supprime_un_panel(ipan);
    if (q != 0 || reponse == 2) {
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = rstate285;
        return DW_ANNULE;
    }
    precision = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = rstate285;
    if (!AllocateAdPtrs())
        return DW_MEMOIRE;
    if (!adInitAd2(1, 4096, 4096, 1024, 4096, &adct)) {
        FreeAdPtrs();
        return DW_KIT;
    }
    dwghandle = adNewFile();
    if (dwghandle == 0) {
        adCloseAd2();
        FreeAdPtrs();
        return DW_FICHIER;
    }
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = precision;
    return DW_FAIT;
}

}  // namespace

void LogFilePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ecrit(logfile, format, args);
    va_end(args);
}

void InfoFilePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ecrit(inffile, format, args);
    va_end(args);
}

int ouvre_fic_dwg(char* adr, char* nom)
{
    if (!AllocateAdPtrs())
        return DW_MEMOIRE;
    if (!adInitAd2(16, 4096, 4096, 1024, 4096, &adct)) {
        FreeAdPtrs();
        return DW_KIT;
    }
    adSetupDwgRead();
    adSetupDxfRead();
    cause_arret.clear();
    if (compose_adresse_fichier(adr, nom, szFileName) == 0) {
        dwghandle = adLoadFile(szFileName, 1);
        if (dwghandle != 0)
            return DW_FAIT;
        if (aderror != AD_ERR_FILETYPE) {
            PrintAdError();
            cause_arret = *adLoadRefusal() ? adLoadRefusal() : adErrorStr(aderror);
        }
        if (*adLoadRefusal())
            PrintRefusal(adLoadRefusal());
    }
    adCloseAd2();
    FreeAdPtrs();
    return DW_FICHIER;
}

int ouvre_fic_dxf(char* adr, char* nom) { return ouvre_fic_dwg(adr, nom); }

int trait_dwg(double* xdim)
{
    logfile = fopen("import.log", "w");
    inffile = fopen("info.imp", "w");
    InfoFilePrintf("Import DWG/DXF : %s\n", szFileName);
    cause_arret.clear();
    const int resultat = ProcessInput();
    PrintLeftOut();
    ferme_fichiers();
    if (adReadHeaderBlock(dwghandle, adhd)) {
        xdim[0] = adhd->extmin[0];
        xdim[1] = adhd->extmax[0];
        xdim[2] = adhd->extmin[1];
        xdim[3] = adhd->extmax[1];
    }
    return resultat;
}

int trait_dxf(double* xdim) { return trait_dwg(xdim); }

const char* cause_arret_dwg(void) { return cause_arret.c_str(); }

int cree_fic_dwg(const char* chemin, int release) { return cree(chemin, AD_DWG, release); }
int cree_fic_dxf(const char* chemin, int release) { return cree(chemin, AD_DXF, release); }

int sauve_bdd_en_dwg(void)
{
    outputentlist = adEntityList(dwghandle, adct[dwghandle].mspaceblkobjhandle);
    adStartLinetypeGet(dwghandle);
    adGetLinetype(dwghandle, adtb);
    memcpy(firstltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    adGetLinetype(dwghandle, adtb);
    memcpy(byblockltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    adSetDefaultRegapp(adtb);
    snprintf(adtb->app.name, sizeof adtb->app.name, "%s", "ZIZORO");
    adGenerateObjhandle(dwghandle, adtb->app.objhandle);
    adAddRegapp(dwghandle, adtb);
    memcpy(regappobjhandle, adtb->app.objhandle, sizeof(AD_OBJHANDLE));
    logfile = fopen("export.log", "w");
    inffile = fopen("info.exp", "w");
    InfoFilePrintf("Export DWG/DXF : %s\n", szFileName);
    int resultat = ProcessOutput();
    ferme_fichiers();
    if (adReadHeaderBlock(dwghandle, adhd)) {
        adhd->extmin[0] = rstate[RS_ZONE_XMIN], adhd->extmin[1] = rstate[RS_ZONE_YMIN], adhd->extmin[2] = 0;
        adhd->extmax[0] = rstate[RS_ZONE_XMAX], adhd->extmax[1] = rstate[RS_ZONE_YMAX], adhd->extmax[2] = 0;
        adhd->limmin[0] = rstate[RS_ZONE_XMIN], adhd->limmin[1] = rstate[RS_ZONE_YMIN];
        adhd->limmax[0] = rstate[RS_ZONE_XMAX], adhd->limmax[1] = rstate[RS_ZONE_YMAX];
        adWriteHeaderBlock(dwghandle, adhd);
    }
    if (resultat == DW_FAIT) {
        ad_Saveometer = PrintPercent;
        // A failed save is a failure of the export, never a success.
        if (!adSaveFile(dwghandle, szFileName, filetype, version, 0, 6, 1, 1))
            resultat = DW_FICHIER;
        ad_Saveometer = nullptr;
    }
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = rstate285;
    return resultat;
}

int sauve_bdd_en_dxf(void) { return sauve_bdd_en_dwg(); }

int ferme_fic_dwg(void)
{
    const int ferme = adCloseFile(dwghandle);
    adCloseAd2();
    FreeAdPtrs();
    dwghandle = 0;
    return ferme == 0 ? 1 : 0;
}

int ferme_fic_dxf(void) { return ferme_fic_dwg(); }
