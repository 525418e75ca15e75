// Interim output-device flag of the element display until it is built.
#include "ba_sta.h"

int device_output = 0;
