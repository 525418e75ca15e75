// DWG/DXF exchange (zvdwg) for its callers: export, import, and the entity output of the export.
// The results of the transfers are listed in dw_aca.h (0 done, 1 the kit did not start, 2 file
// not loaded or saved, 3 cancelled, 6 no memory).
#pragma once

// Export: cree_fic_* asks the tolerance (real state item 285) and makes a new drawing for
// chemin, release 12 or 13 (any value but 12); sauve_bdd_en_* writes the piece into it and
// saves it (2 when the save failed: no file is left half written); ferme_fic_* ends it.
int cree_fic_dwg(const char* chemin, int version);
int cree_fic_dxf(const char* chemin, int version);
int sauve_bdd_en_dwg(void);
int sauve_bdd_en_dxf(void);

// Import: ouvre_fic_* loads the drawing (DWG or DXF, whatever the entry); after 0, trait_*
// reads it into the piece and fills xdim with the extents xmin, xmax, ymin, ymax, and
// ferme_fic_* ends the transfer (0 when the kit closed the drawing).
int ouvre_fic_dwg(char* adr, char* nom);
int ouvre_fic_dxf(char* adr, char* nom);
int trait_dwg(double* xdim);
int trait_dxf(double* xdim);
int ferme_fic_dwg(void);
int ferme_fic_dxf(void);
// Why the last import stopped or its drawing was refused, as the user is told; "" when it read
// the whole drawing or the file is of no kind the kit knows.
const char* cause_arret_dwg(void);

// The export's hatch output: a hatch line (3D points) into the hatch block being filled; a
// filled area writes nothing. Both only while a hatching is exported.
void dwgline(double* p1, double* p2);
void dwgfillpolygone(double* pts, int n);
