// The stand-in Xray core: tirvex-xray run -c CONFIG.
#include "fake_core.h"

int main(int argc, char** argv) { return tirvex::fake_core::runXray(argc, argv); }
