// Staircase service that the materials panel calls; an interim body until the staircases are
// written.
#pragma once

// Stores the material into the staircase component chosen by istate[228]; does nothing yet.
int affecte_caracs_esc_materiaux(int no_m);
