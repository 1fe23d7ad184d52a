/*
 * Loads and saves the one return address record and keeps the configuration's on/off switch in
 * step with it. Both ways of reading pass their result through withSwitch, so ReturnAddressOn
 * follows the record last read. Writing leaves the switch as it was until the next read.
 */
#include "core/data/returnaddress.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

namespace {

ReturnAddressRecord readRecordOne(const QString& path) {
    const QList<QByteArray> records = RecordFile::readAll(path, ReturnAddressRecord::Length);
    return records.isEmpty() ? ReturnAddressRecord::decode(QByteArray())
                             : ReturnAddressRecord::decode(records.first());
}

ReturnAddressRecord withSwitch(ProgramState& state, const ReturnAddressRecord& r) {
    // On is held as -1, not 1, so test it against 0.
    state.config.ReturnAddressOn = r.isOn() ? -1 : 0;
    return r;
}

} // namespace

QString ReturnAddressFilePath(const ProgramState& state) {
    return resolveCase(state.folders.DataRoot, QStringLiteral("Address7.dat"));
}

ReturnAddressRecord OpenReturnAddress(AppContext& ctx) {
    const QString path = ReturnAddressFilePath(ctx.state);
    const QFileInfo info(path);
    if (ReportNotAFile(ctx, path, QStringLiteral("return address")))
        return withSwitch(ctx.state, ReturnAddressRecord::decode(QByteArray()));
    // A 99-byte file is emptied here; one of 100 bytes or more is read as it stands.
    if (!info.exists() || info.size() < 100) {
        // Made again empty: the return address is off until it is entered.
        QFile f(path);
        QString why;
        if (!OpenDataFile(f, QIODevice::WriteOnly | QIODevice::Truncate, &why))
            ReportFileProblem(ctx, QStringLiteral("create"), path, why);
        // Blanks are returned even when the file could not be made, so the caller still has a
        // record to show.
        return withSwitch(ctx.state, ReturnAddressRecord::decode(QByteArray()));
    }
    return withSwitch(ctx.state, readRecordOne(path));
}

ReturnAddressRecord ReadReturnAddress(ProgramState& state) {
    return withSwitch(state, readRecordOne(ReturnAddressFilePath(state)));
}

bool WriteReturnAddress(AppContext& ctx, const ReturnAddressRecord& record) {
    const QString path = ReturnAddressFilePath(ctx.state);
    RecordFile file(path, ReturnAddressRecord::Length);
    // When the open fails the write is not tried, and errorString() tells of the step that failed.
    if (!file.open(true) || !file.write(1, record.encode())) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, file.errorString());
        return false;
    }
    file.close();
    return true;
}

} // namespace bv
