// Drawing attributes of every drawing, their screen-to-plotter equivalence table and the plot
// output type.
#pragma once

#include <cstdint>

// One equivalence: a screen thickness code, colour and line type, and the plotter pen and line
// type that replace them. The screen triple is unique in the table.
struct TEXTURE_TRACEUR {
    int32_t epaisseur, couleur, trait, plume, trait_traceur;
};
// From the tracked allocator; null with a count of 0 when empty.
extern TEXTURE_TRACEUR* tab_textures_traceur;
extern int nb_textures_traceur;
// 1 while a plot is drawn through the table.
extern int equivalence_couleur_type;

// 2 (plotter) when bstate[BS_SORTIE_TRACEUR] is set, else 3 (printer).
int GetCurrentOutputType(void);
// Applies the pending attributes istate[IS_ATTR_COULEUR] to istate[IS_ATTR_INTENSITE] in the drawing mode istate[IS_MODE_TRACE], then
// resets them (colour back to istate[IS_COULEUR]); 1.
int init_attribut_tracer(void);
// During a plot through the table, the first matching entry's pen and line type; 0.
int equivalence_plotter(int* couleur, int* trait, int* epaisseur);

// Brings the table up to date with the combinations of the drawing before a plot or a preview.
int prepa_apercu(void);
