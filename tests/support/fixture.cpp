/*
 * Builds a throwaway school on disk and points a ProgramState at it. The constructor creates the
 * folders under root_, a temporary directory that is removed with the fixture, and the path
 * helpers and file methods then work inside them. applyTo() copies the same paths, year and
 * location into a state.
 */
#include "support/fixture.h"

#include "core/files/datafileopener.h"
#include "core/files/layouts/emailaddressrecord.h"

#include <QDir>
#include <QFile>

namespace bv::test {

SchoolFixture::SchoolFixture(const QString& year, int location) : year_(year), location_(location) {
    QDir root(root_.path());
    root.mkpath(QStringLiteral("Program"));
    root.mkpath(QStringLiteral("Data"));
    program_ = root.filePath(QStringLiteral("Program"));
    data_ = root.filePath(QStringLiteral("Data"));
    // Year "0000-00" and location 1 give Data/0000-00/STUDIO1.
    yearStudio_ =
        QDir(data_).filePath(year + QStringLiteral("/STUDIO") + QString::number(location));
    QDir().mkpath(yearStudio_);
}

QString SchoolFixture::inYearStudio(const QString& name) const {
    return QDir(yearStudio_).filePath(name);
}
QString SchoolFixture::inData(const QString& name) const {
    return QDir(data_).filePath(name);
}
QString SchoolFixture::inProgram(const QString& name) const {
    return QDir(program_).filePath(name);
}

void SchoolFixture::writeFile(const QString& path, const QByteArray& bytes) const {
    QFile f(path);
    // Existing content is replaced. If the file cannot be opened, nothing is written and no error
    // is raised.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QMap<QString, QByteArray> SchoolFixture::yearStudioFiles() const {
    QMap<QString, QByteArray> out;
    const QDir dir(yearStudio_);
    // Subfolders are not entered, and hidden files are left out.
    for (const QString& name : dir.entryList(QDir::Files))
        out.insert(name, readFile(dir.filePath(name)));
    return out;
}

QByteArray SchoolFixture::readFile(const QString& path) const {
    QFile f(path);
    // A missing file therefore reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void SchoolFixture::applyTo(ProgramState& state) const {
    state.folders.ProgramFolder = program_;
    state.folders.DataRoot = data_;
    SetDataFolder(data_);
    state.folders.CurrentYear = year_;
    state.folders.CurrentLocation = location_;
    state.folders.YearStudioFolder = yearStudio_;
    // This folder and the next are only named here, not created.
    state.folders.EftTransactionsFolder =
        QDir(yearStudio_).filePath(QStringLiteral("EFT Transactions"));
    state.folders.CardTransactionsFolder =
        QDir(yearStudio_).filePath(QStringLiteral("CC Transactions"));
}

void SchoolFixture::writeConvertedAddressFile() const {
    EMailAddressRecord r;
    r.Number = 1;
    r.Address1 = QStringLiteral("office@example.com");
    writeFile(inData(QStringLiteral("StRD2.dat")), r.encode());
}

} // namespace bv::test
