// Interim point recognition until the input monitors are written: the test's script says what
// the pick is; without one no point and no element are recognised. Listed in doc/interim.md.
#include "ba_interim_dig.h"

SCRIPT_POINT_DIGIT script_point_digit;

int point_digit(int mode, int, int fen, int limite, double x, double y, double* point, int* plane, int* element,
                int* element2, int* modifier, int* modifier2, int* kind, int* count)
{
    SCRIPT_POINT_DIGIT& s = script_point_digit;
    s.appels++;
    s.mode = mode;
    s.fenetre = fen;
    s.limite = limite;
    s.plan_recu = *plane;
    s.x = x;
    s.y = y;
    *element = s.element;
    *element2 = 0;
    *modifier = *modifier2 = 0;
    *kind = 0;
    *count = s.resultat ? s.nombre : 0;
    if (!s.resultat)
        return 0;
    for (int i = 0; i < 3; i++)
        point[i] = s.point[i];
    if (s.plan > 0)
        *plane = s.plan;
    return 1;
}
