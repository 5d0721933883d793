#include "scanner/ScannerWorker.h"

// SonolumePluginScanner: loads plug-in files for the program's scans in a process of its own,
// so that a plug-in that crashes or hangs takes down only this process. The program starts it
// with its pipe on the command line.
int main (int argc, char* argv[])
{
    return runScannerWorker<ScannerWorker> (argc, argv);
}
