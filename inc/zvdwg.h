// DWG/DXF exchange (zvdwg) for its callers: export, import, and the entity output of the export.
// Until it is written, its bodies are interim (3d/dwg/dw_interim.cpp); doc/interim.md lists them.
#pragma once

// Export: the file at chemin made for the format's version (0 when made), the drawing saved
// into it, the file closed.
int cree_fic_dwg(const char* chemin, int version);
int cree_fic_dxf(const char* chemin, int version);
int sauve_bdd_en_dwg(void);
int sauve_bdd_en_dxf(void);

// Openers accept a file whose extension is the format's own ("DWG", "DXF"); 0 when accepted.
int ouvre_fic_dwg(char* adr, char* nom);
int ouvre_fic_dxf(char* adr, char* nom);
// Import nothing; a first line "EXTENT x1 x2 y1 y2" of the file gives the extent; 0.
int trait_dwg(double* xdim);
int trait_dxf(double* xdim);
int ferme_fic_dwg(void);
int ferme_fic_dxf(void);

// Adds the line p1 p2 (3D points) to the entity list being written.
void dwgline(double* p1, double* p2);
// Exports nothing: a colour hatch gives no entity. Only its calls are counted.
void dwgfillpolygone(double* pts, int n);
// The recorded lines: their number, line i into p1 and p2 (0, or 1 when i is out of range),
// the count of fill calls, and the emptying of both.
int nb_lignes_dwg(void);
int ligne_dwg(int i, double* p1, double* p2);
int nb_remplissages_dwg(void);
void oublie_entites_dwg(void);
