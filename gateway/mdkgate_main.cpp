// mdkgate: the gateway process without a database; started by the supervisor with the
// application's configuration file.
#include "gateway.h"

int main(int argc, char** argv) { return gateMain(argc, argv, nullptr); }
