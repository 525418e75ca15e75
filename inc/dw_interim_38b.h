// Entity output of the DWG export as the hatch drawing calls it, until the export is written:
// line entities are recorded in memory, in call order, instead of being written.
#pragma once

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
