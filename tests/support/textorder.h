#pragma once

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

} // namespace bv::test
