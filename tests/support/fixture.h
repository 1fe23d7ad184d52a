#pragma once

#include "core/data/postingjournal.h"
#include "core/files/recordfile.h"
#include "core/programstate.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace bv::test {

// A temporary program folder and data folder with one year and location,
// the way the office program finds them at start. Records are written through
// the same codecs the program uses.
class SchoolFixture {
public:
    explicit SchoolFixture(const QString& year = QStringLiteral("0000-00"), int location = 1);

    QString programFolder() const { return program_; }
    QString dataRoot() const { return data_; }
    QString yearStudioFolder() const { return yearStudio_; }
    QString year() const { return year_; }
    int location() const { return location_; }

    // Paths relative to the year-and-location folder, the data folder, the program folder.
    QString inYearStudio(const QString& name) const;
    QString inData(const QString& name) const;
    QString inProgram(const QString& name) const;

    void writeFile(const QString& path, const QByteArray& bytes) const;
    // Every file of the year-and-location folder, by name.
    QMap<QString, QByteArray> yearStudioFiles() const;
    QByteArray readFile(const QString& path) const;

    // Appends records of one layout to a file (created when missing).
    template <class R> void appendRecords(const QString& path, const QList<R>& records) const {
        DirectPostingWrites setUp; // a school as it stands, not a posting
        RecordFile f(path, R::Length);
        f.open(true);
        for (const R& r : records)
            f.append(r.encode());
    }
    template <class R> QList<R> readRecords(const QString& path) const {
        QList<R> out;
        for (const QByteArray& b : RecordFile::readAll(path, R::Length))
            out.append(R::decode(b));
        return out;
    }

    // Fills the folder values of a state as start-up would.
    void applyTo(ProgramState& state) const;
    // One student address in StRD2.dat, so that a settings load finds the address
    // files already in the current form and asks nothing about them.
    void writeConvertedAddressFile() const;

private:
    QTemporaryDir root_;
    QString program_, data_, yearStudio_, year_;
    int location_;
};

} // namespace bv::test
