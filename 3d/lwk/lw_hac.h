// The composites of the rendering dialog: the table edited from the dialog state, its list, the
// sample of the dialog's composite and the mosaic of the table.
#pragma once

// Appends every composite's name, in table order, to state list 18.
int lwk_hac_maj_lst(void);
// Loads composite ind into the dialog state; nothing outside the table.
int lwk_hac_maj_sst(int ind);
// Adds the dialog's composite, or replaces the entry of its name once the user agrees. 0.
int lwk_aj_composite(void);
// Removes the composite selected in list 18. 0.
int lwk_supp_composite(void);
// The dialog's composite drawn as a sample in graphic zone `zone` of the open panel.
int lwk_trace_composite(int zone);
// Page dec of the mosaic: composites 8 dec to 8 dec + 7.
int lwk_affiche_composites(int dec);
