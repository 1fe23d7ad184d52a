#include "bench/largeschool.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

// make_large_school <program folder> [students] [seed]
// Writes a generated school that BV81-S opens when started in that folder.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool studentsOk = true, seedOk = true;
    const int students = args.size() > 2 ? args[2].toInt(&studentsOk) : 5000;
    const qulonglong seed = args.size() > 3 ? args[3].toULongLong(&seedOk) : 81;
    if (args.size() < 2 || args.size() > 4 || !studentsOk || !seedOk || students < 1 ||
        students > 32767) {
        std::fprintf(stderr, "usage: make_large_school <program folder> [students 1-32767] [seed]\n");
        return 2;
    }
    QString error;
    if (!bv::bench::WriteLargeSchool(args[1], bv::bench::SizeForStudents(students), seed, &error)) {
        std::fprintf(stderr, "make_large_school: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
