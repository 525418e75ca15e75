// Navigation in a contour set of the buffer table: the next and previous entry of a contour, the
// rank of an entry's contour, and the plane distance of two points.
#include "ba_tam.h"

#include "bd_tam.h"

#include <cmath>

namespace {

bool separateur(int n) { return l_typetam(n) == 0; }

}  // namespace

int elt_plus1(int idep, int ifin, int* ielts)
{
    int n = *ielts + 1;
    if (n <= ifin && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Past the contour's last entry: back to its first.
    while (n > idep && !separateur(n - 1))
        n--;
    *ielts = n;
    return 0;
}

int elt_moins1(int idep, int ifin, int* ielts)
{
    int n = *ielts - 1;
    if (n >= idep && !separateur(n)) {
        *ielts = n;
        return 0;
    }
    // Before the contour's first entry: on to its last.
    while (n < ifin && !separateur(n + 1))
        n++;
    *ielts = n;
    return 0;
}

int num_contour(int idep, int, int ielt, int* pro)
{
    int nb = 0;
    for (int n = idep; n <= ielt; n++)
        if (separateur(n))
            nb++;
    *pro = nb;
    return 0;
}

double distpp(const double* pt1, const double* pt2)
{
    const double dx = pt1[0] - pt2[0], dy = pt1[1] - pt2[1];
    return std::sqrt(dx * dx + dy * dy);
}
