#include "bench/largeschool.h"
#include "core/generatorarguments.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

// make_large_school <program folder> [students] [seed]
// Writes a generated school that BV81-S opens when started in that folder.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString usage = QStringLiteral("<program folder> [students 1-32767] [seed]");
    const bv::GeneratorArguments args = bv::ReadGeneratorArguments(app.arguments(), usage, 1, 3);
    if (!args.run)
        return args.exitCode;
    const QStringList& operands = args.operands;
    bool studentsOk = true, seedOk = true;
    const int students = operands.size() > 1 ? operands[1].toInt(&studentsOk) : 5000;
    const qulonglong seed = operands.size() > 2 ? operands[2].toULongLong(&seedOk) : 81;
    if (!studentsOk || !seedOk || students < 1 || students > 32767)
        return bv::RefuseGeneratorArguments(app.arguments(), usage);
    QString error;
    // The settings name the data folder as the programs find it from any folder.
    const QString folder = QFileInfo(operands[0]).absoluteFilePath();
    if (!bv::bench::WriteLargeSchool(folder, bv::bench::SizeForStudents(students), seed, &error)) {
        std::fprintf(stderr, "make_large_school: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
