// Transfers of the DWG/DXF exchange: the state shared by the import and export loops, and the
// transfer's log and info files.
#pragma once

#include "dw_kit.h"

#include <cstdio>

// Results of the transfers (ouvre_fic_*, trait_*, cree_fic_*, sauve_bdd_en_*).
enum {
    DW_FAIT = 0,        // done
    DW_KIT = 1,         // the kit did not start
    DW_FICHIER = 2,     // file not loaded or saved, no new drawing, path too long, interrupted
    DW_ANNULE = 3,      // cancelled by the user
    DW_MEMOIRE = 6,     // no memory, or an element could not be made
};

// Kit handle of the transfer's drawing; full path of its file (at most 255 characters).
extern AD_DB_HANDLE dwghandle;
extern char szFileName[256];
extern char filetype;      // AD_DWG or AD_DXF, for the save
extern short version;      // AD_ACAD12 or AD_ACAD13, for the save
extern double precision;   // the last export's tolerance, 1.0 at first
extern double rstate285;   // the user's own value of real state item 285 during an export
extern FILE* logfile;      // null outside trait_dwg and sauve_bdd_en_dwg
extern FILE* inffile;
extern AD_VMADDR outputentlist;
extern AD_OBJHANDLE firstltypeobjhandle, byblockltypeobjhandle, regappobjhandle;

// printf-style lines into the transfer's log and info files; nothing when the file is not open.
void LogFilePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InfoFilePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
