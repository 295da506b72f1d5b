// The stand-in sing-box core: tirvex-core run -c CONFIG -D DATA_DIR.
#include "fake_core.h"

int main(int argc, char** argv) { return tirvex::fake_core::runCore(argc, argv); }
