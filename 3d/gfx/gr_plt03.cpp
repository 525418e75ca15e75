// Plotter ports: whether the plot goes to a file.
#include "io_dev.h"

int is_plt_on_file(int port) { return port == 2 ? 1 : 0; }
