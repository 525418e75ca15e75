// Interim error window until the interaction layer gives it: the text goes to standard error.
#include <cstdio>

int disperr(const char* texte)
{
    fprintf(stderr, "%s", texte);
    fflush(stderr);
    return 0;
}
