#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace bv::test {

// Each part found in the text after the one before it (a printout read back).
inline ::testing::AssertionResult ContainsInOrder(const QString& text, const QStringList& parts) {
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype found = text.indexOf(part, at);
        if (found < 0)
            return ::testing::AssertionFailure()
                   << part.toStdString() << " after " << at << " in\n"
                   << text.toStdString();
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

// A PDF printout's text as pdftotext lays it out.
inline QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace bv::test
