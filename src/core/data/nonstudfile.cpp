/*
 * Reads and extends the contacts file that the office program shares with its companion. A search
 * loads the file in one read, decodes it record by record and hands back the hits, leaving
 * messages to its caller. An append goes the other way: the student becomes a contact in memory,
 * is encoded and is added through a RecordFile, with failures reported here. Both get the path
 * from the same two functions.
 */
#include "core/data/nonstudfile.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

QString NamesFolder(const ProgramState& state) {
    return resolveCase(state.folders.DataRoot, QStringLiteral("NonStud"));
}

QString NamesFilePath(const ProgramState& state) {
    return resolveCase(NamesFolder(state), QStringLiteral("NonStuds.DAT"));
}

NamesFileSearch SearchNamesFile(const ProgramState& state, const QString& fragment) {
    NamesFileSearch out;
    const QString path = NamesFilePath(state);
    // A missing file sets only the flag; a failed open leaves the flag false and passes the error
    // text, so a caller can tell both from a search without hits.
    if (!QFileInfo::exists(path)) {
        out.missing = true;
        return out;
    }
    QFile f(path);
    if (!OpenDataFile(f, QIODevice::ReadOnly, &out.error))
        return out;
    const QByteArray all = f.readAll();
    // Both sides are put in upper case before comparing. An empty fragment is contained in every
    // name, so it returns all contacts.
    const QString wanted = fragment.toUpper();
    int position = 0;
    // The bound leaves out a partial record at the end: with two and a half records, the third
    // pass would need three full lengths, so two are decoded.
    for (qsizetype off = 0; off + NonStudRecord::Length <= all.size();
         off += NonStudRecord::Length) {
        // Counted before the name is tested, so records that don't match count too: if only the
        // third matches, its position is 3.
        ++position;
        const NonStudRecord r = NonStudRecord::decode(all.mid(off, NonStudRecord::Length));
        if (r.Name.toUpper().contains(wanted))
            out.hits.push_back({position, r.Number, r.Name});
    }
    return out;
}

NonStudRecord DeletedStudentContact(const StudentRecord& s, const QString& firstEMail,
                                    const QString& secondEMail, const QDate& today,
                                    const QString& dateFormat) {
    NonStudRecord r;
    // Fields the copy does not set hold zero bytes, as a fresh record does.
    const auto zeros = [](int width) { return QString(width, QChar(0)); };
    r.Number = 0;
    r.Name = s.Name;
    r.Address = s.Address;
    r.City = s.City;
    r.State = s.State;
    r.PostalCode = s.PostalCode;
    r.Guardian = s.Guardian;
    r.HomePhone = s.Phone1;
    r.WorkPhone = s.Phone2;
    r.Phone3 = s.Phone3;
    r.BirthDate = s.BirthDate;
    r.Age = s.Age;
    r.Grade = s.Grade;
    r.DateEntered = legacy::toDayNumber(today);
    r.FamilyNumber = 0;
    r.Codes = QStringLiteral("ZZZZ");
    r.YearEntered = zeros(4);
    // The cut falls on the e-mail address at the end: with a ten-character date the text before it
    // takes 8 + 10 + 3 = 21 characters, leaving 43 for the address.
    r.Comments = (QStringLiteral("Deleted ") + legacy::formatDate(today, dateFormat) +
                  QStringLiteral(" | ") + secondEMail.trimmed())
                     .left(64);
    r.EMail = firstEMail.trimmed().left(52);
    for (auto& st : r.Statuses)
        st = zeros(1);
    r.Spare = zeros(76);
    return r;
}

int AppendDeletedStudent(AppContext& ctx, const StudentRecord& student, const QString& firstEMail,
                         const QString& secondEMail) {
    const QString folder = NamesFolder(ctx.state);
    const QString path = NamesFilePath(ctx.state);
    // Checked first because a missing names file can be made, but its folder is not made here.
    if (!folderExists(folder)) {
        ReportFileProblem(ctx, QStringLiteral("add the deleted student to"), path,
                          QStringLiteral("the NonStud folder is missing"));
        return 0;
    }
    // A partial record at the end (a damaged file, or one still being written
    // by the names-file program) is refused at the opening; records that were
    // never contacts at the append.
    RecordFile file(path, NonStudRecord::Length);
    if (!file.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, file.errorString());
        return 0;
    }
    const NonStudRecord contact = DeletedStudentContact(
        student, firstEMail, secondEMail, ctx.clock().today(), ctx.state.config.DateFormat);
    const int n = file.append(contact.encode());
    // Positions start at 1, so 0 is free to mean failure and is passed on to the caller after the
    // message.
    if (n == 0)
        ReportFileProblem(ctx, QStringLiteral("add the deleted student to"), path,
                          file.errorString());
    return n;
}

} // namespace bv
