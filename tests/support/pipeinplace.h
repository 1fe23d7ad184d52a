#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace bv::test {

// The file at path taken away and a named pipe put in its place: what a
// program that opens it blindly would wait on for good.
inline void PutPipeInPlaceOf(const QString& path) {
    ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

} // namespace bv::test
