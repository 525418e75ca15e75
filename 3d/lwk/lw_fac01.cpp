// The facade vector from the compass position and the height chosen in the facade dialog.
#include "lw_cmd.h"

#include "ba_sta.h"

int calcul_vecteur_facade(int cas)
{
    // Positions 1 to 9 row by row from the north-west; heights 1 below, 2 level, 3 above.
    static const double xy[9][2] = {{-100, 100}, {0, 100},  {100, 100},  {-100, 0}, {0, 0},
                                    {100, 0},    {-100, -100}, {0, -100}, {100, -100}};
    const int position = cas % 10, hauteur = cas / 10;
    if (position >= 1 && position <= 9)
        rstate[RS_FACADE_X] = xy[position - 1][0], rstate[RS_FACADE_Y] = xy[position - 1][1];
    if (hauteur >= 1 && hauteur <= 3)
        rstate[RS_FACADE_Z] = (hauteur - 2) * 100.0;
    return 0;
}
