#include "installer/ui/InstallerProgram.h"

#ifdef INSTALUJ_WITH_PAYLOAD
#include "installer/PayloadDigest.h"
#else
// The uninstaller carries no payload, so it has no digest to check.
#define INSTALUJ_PAYLOAD_SHA256 ""
#endif

int main(int argc, char** argv)
{
    return installer::InstallerMain(argc, argv, INSTALUJ_PAYLOAD_SHA256);
}
