// Import and export entry points of the DWG/DXF exchange until it is written; each notes its
// call in the journal (ZV_JOURNAL) and fails when ZV_ECHEC names it.
#pragma once

// Openers accept a file whose extension is the format's own ("DWG", "DXF"); 0 when accepted.
int ouvre_fic_dwg(char* adr, char* nom);
int ouvre_fic_dxf(char* adr, char* nom);
// Import nothing; a first line "EXTENT x1 x2 y1 y2" of the file gives the extent; 0.
int trait_dwg(double* xdim);
int trait_dxf(double* xdim);
int ferme_fic_dwg(void);
int ferme_fic_dxf(void);
// The export's drawing file holds only its format and version ("DXF 12"); saving the drawing
// into it writes nothing. Each fails when ZV_ECHEC names it.
