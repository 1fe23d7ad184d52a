/*
 * Turns a generator's command line into operands, or prints why it is not to run and gives the
 * exit code. The words are read left to right in one pass, and help or an unknown option returns
 * at once, so "--help" is answered even when the operand count is wrong. The count is tested after
 * the last word. Refusals share one helper, which fixes their output and the code 2.
 */
#include "core/generatorarguments.h"

#include <QFileInfo>
#include <cstdio>

namespace bv {

namespace {

QString nameOf(const QStringList& arguments) {
    return arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();
}

QByteArray usageLine(const QStringList& arguments, const QString& usage) {
    return (QStringLiteral("usage: ") + nameOf(arguments) + QLatin1Char(' ') + usage +
            QLatin1Char('\n'))
        .toLocal8Bit();
}

GeneratorArguments refused(const QStringList& arguments, const QString& usage,
                           const QString& what) {
    // Empty when the operand count is wrong: the usage line alone is printed then.
    if (!what.isEmpty())
        std::fputs((nameOf(arguments) + QStringLiteral(": ") + what + QLatin1Char('\n'))
                       .toLocal8Bit()
                       .constData(),
                   stderr);
    std::fputs(usageLine(arguments, usage).constData(), stderr);
    return {{}, false, 2};
}

} // namespace

GeneratorArguments ReadGeneratorArguments(const QStringList& arguments, const QString& usage,
                                          int minOperands, int maxOperands) {
    GeneratorArguments read;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (options && word == QLatin1String("--")) {
            // Only the first "--" is dropped: "gen -- -- -x" gives the operands "--" and "-x".
            options = false;
            continue;
        }
        if (options && (word == QLatin1String("--help") || word == QLatin1String("-h"))) {
            std::fputs(usageLine(arguments, usage).constData(), stdout);
            return {{}, false, 0};
        }
        // A lone "-" is refused here too, unless "--" came before it.
        if (options && word.startsWith(QLatin1Char('-')))
            return refused(arguments, usage, QStringLiteral("unknown option ") + word);
        read.operands << word;
    }
    if (read.operands.size() < minOperands || read.operands.size() > maxOperands)
        return refused(arguments, usage, QString());
    read.run = true;
    return read;
}

int RefuseGeneratorArguments(const QStringList& arguments, const QString& usage) {
    return refused(arguments, usage, QString()).exitCode;
}

} // namespace bv
