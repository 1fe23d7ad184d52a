#pragma once

#include <QString>
#include <QStringList>

namespace bv {

// The command line of one of the project's generators: operands only, and
// "--help" (or "-h") for the usage. Any other word that begins with a dash is
// an option the generator does not know; "--" ends the options, so that an
// operand after it may begin with one. A generator that is not to run has
// printed why and writes nothing.
struct GeneratorArguments {
    QStringList operands; // in order; meaningful when run is true
    bool run = false;
    int exitCode = 0; // what the generator ends with when run is false
};

// arguments: the program's own, its name first (QCoreApplication::arguments()).
// usage: the operands' part of the usage line, as "<program folder> [seed]".
// --help prints "usage: <name> <usage>" on standard output (exit 0); an
// unknown option, or fewer than minOperands or more than maxOperands
// operands, prints what is wrong and the usage on standard error (exit 2).
GeneratorArguments ReadGeneratorArguments(const QStringList& arguments, const QString& usage,
                                          int minOperands, int maxOperands);

// "usage: <name> <usage>" on standard error; for an operand the generator
// itself finds wrong. Returns the exit code 2.
int RefuseGeneratorArguments(const QStringList& arguments, const QString& usage);

} // namespace bv
