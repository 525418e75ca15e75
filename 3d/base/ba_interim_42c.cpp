// Interim body of the degrees-minutes-seconds text of the text entity.
#include "ba_interim_42c.h"

#include "ba_str.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Each fraction left over is multiplied by 60 for the next unit: 12.75 gives 12 degrees, 45
// minutes and 0 seconds.
int conv_dms(double angl, int flag_zero, char* s)
{
    long d = static_cast<long>(std::clamp(angl, -1e15, 1e15));
    double x = (angl - d) * 60;
    long m = static_cast<long>(x);
    x = (x - m) * 60;
    long sec = static_cast<long>(x);
    x = (x - sec) * 60;
    if (x > 0.5)
        sec += 1;
    // Rounding up can give 60 seconds, so the carry runs from seconds to minutes, then degrees:
    // 29, 59, 60 becomes 30, 0, 0.
    if (sec == 60) {
        sec = 0;
        m += 1;
    }
    if (m == 60) {
        m = 0;
        d += 1;
    }
    char t[BA_STR_TAMPON];
    if (!str_ftoa(t, static_cast<double>(d), 3, 0))
        strcpy(t, "0");
    str_trim(t, t);
    std::string r = std::string(t) + "'";
    // With flag_zero at 1, trailing zero parts are dropped, but zero minutes stay when seconds
    // follow.
    if (!(flag_zero == 1 && m == 0 && sec == 0)) {
        if (!str_ftoa(t, static_cast<double>(m), 2, 0))
            strcpy(t, "  ");
        r += std::string(t) + "'";
        if (!(flag_zero == 1 && sec == 0)) {
            if (!str_ftoa(t, static_cast<double>(sec), 2, 0))
                strcpy(t, "  ");
            r += std::string(t) + "\"";
        }
    }
    std::replace(r.begin(), r.end(), ' ', '0');
    // The caller's buffer needs 80 characters, terminator included.
    r.resize(std::min<size_t>(r.size(), 79));
    strcpy(s, r.c_str());
    return 0;
}
