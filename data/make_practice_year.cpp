#include "practiceyear.h"

#include <QCoreApplication>
#include <cstdio>

// make_practice_year <program folder>
int main(int argc, char** argv) {
    // The program folder is the office account's alone, like all the programs write.
    bv::UsePrivateFileMask();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_practice_year <program folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!bv::practice::writeProgramFolder(dir)) {
        std::fprintf(stderr, "make_practice_year: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
