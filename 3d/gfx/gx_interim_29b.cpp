// Interim wait of the graphics kernel until its family is written; listed in doc/interim.md.
#include "gx_int.h"

#include "zvx11.h"

// The key code of a key, the negated number of a pressed button, or the number of a window
// closed meanwhile.
int xwait(void)
{
    for (;;) {
        _GRX_EVENEMENT ev;
        if (grx_digitaliseur(&ev, 1) == 0)
            continue;
        switch (ev.type_evenement) {
        case GRX_EVT_TOUCHE:
            return ev.carac_appui.carac;
        case GRX_EVT_APPUI:
            return -ev.bouton_appui.bouton;
        case GRX_EVT_DESTRUCTION:
            return ev.destruction.nofen;
        }
    }
}
