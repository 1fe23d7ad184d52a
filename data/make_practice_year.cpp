#include "core/generatorarguments.h"
#include "practiceyear.h"

#include <QCoreApplication>
#include <cstdio>

// make_practice_year <program folder>
int main(int argc, char** argv) {
    // The program folder is the office account's alone, like all the programs write.
    bv::UsePrivateFileMask();
    QCoreApplication app(argc, argv);
    const bv::GeneratorArguments args =
        bv::ReadGeneratorArguments(app.arguments(), QStringLiteral("<program folder>"), 1, 1);
    if (!args.run)
        return args.exitCode;
    const QString& dir = args.operands[0];
    if (!bv::practice::writeProgramFolder(dir)) {
        std::fprintf(stderr, "make_practice_year: could not write %s\n", qPrintable(dir));
        return 1;
    }
    return 0;
}
