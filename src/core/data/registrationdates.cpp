/*
 * Finds, builds and stores registration dates in files of fixed-length records. A caller takes the
 * path for its kind of account and searches it by number, then rewrites the record at the position
 * found or, at position 0, appends a new one. Appending does not look for the number, so the
 * search has to come first. Each call opens the file anew and keeps no state.
 */
#include "core/data/registrationdates.h"

#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"

#include <QFileInfo>

namespace bv {

QString RegistrationDatesPath(const ProgramState& state, AccountKind kind) {
    return resolveCase(state.folders.DataRoot, kind == AccountKind::Student
                                                   ? QStringLiteral("StRD.dat")
                                                   : QStringLiteral("FmRD.dat"));
}

std::optional<RegistrationDateFound> FindRegistrationDate(const QString& path, int number,
                                                          QString* error) {
    RegistrationDateFound found;
    // Tested before opening, so that a missing file gives position 0 and no error; nullopt is left
    // for a file that fails to open or read.
    if (!QFileInfo::exists(path))
        return found;
    RecordFile f(path, RegistrationDateRecord::Length);
    if (!f.openReadOnly()) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    const auto all = f.readAllRecords();
    if (!all) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    for (int i = 0; i < all->size(); ++i) {
        const RegistrationDateRecord r = RegistrationDateRecord::decode(all->at(i));
        if (r.Number == number) {
            // Positions count from 1: a match at index 0 gives 1, the numbering
            // PutRegistrationDate takes.
            found.position = i + 1;
            found.record = r;
            break;
        }
    }
    return found;
}

RegistrationDateRecord NewRegistrationDate(int number, const QDate& date) {
    RegistrationDateRecord r;
    r.Number = static_cast<int16_t>(number);
    r.RegistrationDate = legacy::toDayNumber(date);
    return r;
}

bool AppendRegistrationDate(const QString& path, const RegistrationDateRecord& record,
                            QString* error) {
    RecordFile f(path, RegistrationDateRecord::Length);
    // The append is tried only once the file is open, and its 0 means failure, so either step ends
    // in the same error path.
    if (!f.open(true) || f.append(record.encode()) == 0) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool PutRegistrationDate(const QString& path, int position, const RegistrationDateRecord& record,
                         QString* error) {
    RecordFile f(path, RegistrationDateRecord::Length);
    if (!f.open(true) || !f.write(position, record.encode())) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace bv
