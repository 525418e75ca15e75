// Interim entity type of the solid bridge; listed in doc/interim.md. No solid entity is built
// yet: the element's own type stays and the answer is an error.
#include "ac_interim_42a.h"

#include "bd_geo.h"

int a6_lit_type(int e, int, int* type)
{
    *type = l_type(e);
    return 1;
}
