/*
 * Reads the contacts into memory and turns them into grid rows, printed lists, text files,
 * clipboard text and counts. ReadContacts is the source of the records; the row, line and file
 * builders work on what it returns or on a single record, and touch neither the data file nor the
 * program's state. The print functions collect their lines first and start a print job afterwards.
 * The deleted-names list is separate: it comes from the log file, not from the contact records.
 */
#include "namesfile/nameslists.h"

#include "core/data/lookups.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/listprinting.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "namesfile/contacts.h"

#include <QFile>
#include <algorithm>

namespace bv {

namespace {

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace

// Opens the file only when it is not open yet, then reads positions 1 to RecordCount one at a
// time. A failed read gives up the whole result, not just that record. Positions are appended
// without clearing, so pass an empty vector; after a failure it keeps those added so far.
std::optional<std::vector<NonStudRecord>> ReadContacts(NamesContext& nc, bool nameOrder,
                                                       std::vector<int>* positions) {
    NamesFileState& n = nc.names;
    if (!n.File && !OpenNamesFile(nc))
        return std::nullopt;
    std::vector<NonStudRecord> out;
    out.reserve(std::size_t(std::max(n.RecordCount, 0)));
    for (int i = 1; i <= n.RecordCount; ++i) {
        // RecordsByName is counted from 1: entry i holds the file position of the i-th name. Where
        // the table is too short to have an entry i, i itself is used as the position.
        const int position =
            nameOrder && std::size_t(i) < n.RecordsByName.size() ? n.RecordsByName[std::size_t(i)] : i;
        const auto bytes = n.File->read(position);
        if (!bytes) {
            ReportFileProblem(nc.app, QStringLiteral("read record %1 of").arg(position), n.File->path(),
                              n.File->errorString());
            return std::nullopt;
        }
        out.push_back(NonStudRecord::decode(*bytes));
        if (positions)
            positions->push_back(position);
    }
    return out;
}

// positions must run parallel to byName, as ReadContacts fills them; a row without a matching
// entry gets position 0, which is no record, since positions start at 1.
std::vector<ContactRow> ContactGridRows(const std::vector<NonStudRecord>& byName,
                                        const std::vector<int>& positions,
                                        const CodeSelection* selection) {
    std::vector<ContactRow> rows;
    for (std::size_t i = 0; i < byName.size(); ++i) {
        const NonStudRecord& r = byName[i];
        const QString codes = legacy::padTo(r.Codes, 4);
        // A selection replaces the deletion test instead of adding to it, so the codes alone
        // decide which contacts show.
        if (selection ? !selection->Selects(codes) : ContactTemporarilyDeleted(r))
            continue;
        rows.push_back({QStringLiteral("%1").arg(int(r.Number), 5, 10, QLatin1Char('0')),
                        r.Name.trimmed(), codes, i < positions.size() ? positions[i] : 0});
    }
    return rows;
}

// The headings fit the columns of MasterListLine only together with the two tabs. For list 2 by
// codes, "Code" stands at 8 + 4 + 16 = 28, and the codes in a line at 2 + 25 + 1 = 28. A change to
// a tab, a run of blanks or a cut of the name has to be matched on the other side.
MasterListLayout MasterLayout(int list, bool byCodes) {
    const QString phones = QStringLiteral("Phone 1      Phone 2      Phone 3");
    switch (list) {
    case 1:
        return {-5, 12, 6, QStringLiteral("Name") + blanks(22) + QStringLiteral("Code"), 13,
                QStringLiteral("Courier New"), 12};
    case 2:
        return {-1, 8, 2,
                byCodes ? QStringLiteral("Name") + blanks(16) + QStringLiteral("Code  Guardian") +
                              blanks(23) + QStringLiteral("Address")
                        : QStringLiteral("Name") + blanks(15) + QStringLiteral("Guardian") + blanks(23) +
                              QStringLiteral("Address"),
                14, QStringLiteral("LinePrinter  or  Courier New"), 8};
    default:
        return {-7, 14, 6,
                byCodes ? QStringLiteral("Name") + blanks(16) + QStringLiteral("Code  Guardian") +
                              blanks(23) + phones
                        : QStringLiteral("Name") + blanks(18) + QStringLiteral("Guardian") + blanks(23) +
                              phones,
                15, QStringLiteral("LinePrinter  or  Courier New"), 8};
    }
}

// Each field is padded to a fixed width so that the columns line up, and the name is then cut to
// make room. In list 3 without codes, the guardian stands at 6 + 29 + 1 = 36, under its heading at
// 14 + 4 + 18 = 36. Any list number other than 1 or 2 is treated as list 3, as in MasterLayout.
QString MasterListLine(int list, bool byCodes, const NonStudRecord& r) {
    using legacy::padTo;
    const QString name = padTo(r.Name, 30);
    const QString codes = padTo(r.Codes, 4);
    const QString guardian = padTo(r.Guardian, 30);
    const QString sp = QStringLiteral(" ");
    switch (list) {
    case 1:
        return byCodes ? name + codes : name + blanks(2) + codes;
    case 2: {
        const QString address = padTo(r.Address, 30) + sp + padTo(r.City, 15) + sp + padTo(r.State, 4) +
                                sp + padTo(r.PostalCode, 10);
        return byCodes ? name.left(25) + sp + codes + blanks(2) + guardian + sp + address
                       : name.left(24) + sp + guardian + sp + address;
    }
    default: {
        const QString phones =
            padTo(r.HomePhone, 12) + sp + padTo(r.WorkPhone, 12) + sp + padTo(r.Phone3, 12);
        return byCodes ? name.left(27) + sp + codes + blanks(2) + guardian + sp + phones
                       : name.left(29) + sp + guardian + sp + phones;
    }
    }
}

void PrintMasterList(NamesContext& nc, int list, const CodeSelection* selection) {
    AppContext& ctx = nc.app;
    // Reading comes before the print job, so a failed read leaves no job begun.
    const auto byName = ReadContacts(nc, true);
    if (!byName)
        return;
    const MasterListLayout layout = MasterLayout(list, selection != nullptr);
    PrintedList printed;
    printed.minimumAdjust = layout.floor;
    printed.headingTab = layout.printTab;
    printed.lineTab = layout.lineTab;
    printed.columnHeading = layout.heading;
    printed.boldLines = list != 1;
    printed.pageListMode = QStringLiteral("P") + QString::number(list);
    if (selection)
        printed.leadLines << SelectionLine(*selection) << QString();
    for (const NonStudRecord& r : *byName) {
        if (selection ? !selection->Selects(legacy::padTo(r.Codes, 4)) : ContactTemporarilyDeleted(r))
            continue;
        printed.lines << MasterListLine(list, selection != nullptr, r);
    }
    // Leaves the shared record at the last contact in name order, printed or not. The test is
    // needed because back() on an empty vector is undefined.
    if (!byName->empty())
        nc.names.NonStudRec = byName->back();
    PrintSupport print(ctx);
    if (!print.StartPrintJob(ctx.state.print.ReportTitle))
        return;
    PrintListLines(ctx, print, printed);
    // The completion message appears only when the job ended successfully.
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

QString ContactTextFilePath(const NamesFileState& names, int kind) {
    return resolveCase(names.NonStudFolder, QStringLiteral("NonStud") + QString::number(kind) +
                                                QStringLiteral(".TXT"));
}

// Builds the file and the clipboard text side by side, because they differ in detail: the file
// puts one blank before the postal code and the clipboard two, as in "Salem OR 97301" and "Salem
// OR  97301". Only the file gets a separator line after each contact.
ContactTextFile BuildContactTextFile(const std::vector<NonStudRecord>& byName, int kind) {
    ContactTextFile out;
    for (const NonStudRecord& r : byName) {
        const QString name = FirstNameFirst(r.Name.trimmed());
        const QString place = r.City.trimmed() + QLatin1Char(' ') + r.State.trimmed();
        const QString placeLine = place + QLatin1Char(' ') + r.PostalCode.trimmed();
        const QString placeClip = place + blanks(2) + r.PostalCode.trimmed();
        switch (kind) {
        case 1:
            out.fileLines << name << QString();
            out.clipboard.addLine({name});
            break;
        case 2:
            out.fileLines << name << r.Address.trimmed() << placeLine << QString();
            out.clipboard.addLine({name, r.Address.trimmed(), placeClip});
            break;
        // The guardian is written as it stands, with no fallback to the contact's name, so an
        // empty guardian gives an empty line. The separator here is a single blank, not the empty
        // line of kinds 1 and 2.
        default:
            out.fileLines << r.Guardian.trimmed() << r.Address.trimmed() << placeLine
                          << QStringLiteral(" ");
            out.clipboard.addLine({r.Guardian.trimmed(), r.Address.trimmed(), placeClip});
            break;
        }
    }
    return out;
}

QString EMailFilePath(const ProgramState& state) {
    return resolveCase(state.folders.DataRoot, QStringLiteral("EMailNonStud.TXT"));
}

ContactTextFile BuildEMailFile(const std::vector<NonStudRecord>& inFileOrder) {
    ContactTextFile out;
    for (const NonStudRecord& r : inFileOrder) {
        // An "@" anywhere in the field is enough; the address is not checked further.
        if (!r.EMail.contains(QLatin1Char('@')))
            continue;
        out.fileLines << LegacyTextWriter::fieldsText({r.Name.trimmed(), r.EMail.trimmed()});
        out.clipboard.addLine({r.Name.trimmed(), r.EMail.trimmed()});
    }
    return out;
}

QStringList EMailDisplayLines(const std::vector<NonStudRecord>& inFileOrder) {
    SortedTextList sorted;
    for (const NonStudRecord& r : inFileOrder)
        if (r.EMail.contains(QLatin1Char('@')))
            sorted.add(blanks(2) + legacy::padTo(r.Name, 30) + QLatin1Char(' ') +
                       legacy::padTo(r.EMail, 52));
    return sorted.items();
}

void PrintEMailList(NamesContext& nc, const QStringList& lines) {
    PrintEMailAddressList(nc.app, lines);
}

QStringList DeletedNames(NamesContext& nc) {
    const QString path = DeletedNamesLogPath(nc.names);
    if (!QFile::exists(path)) {
        // The new file is closed when f leaves this block, before the reader opens the same path.
        // If it can't be made, that is reported and the function still goes on.
        QFile f(path);
        QString why;
        if (!OpenDataFile(f, QIODevice::WriteOnly, &why))
            ReportFileProblem(nc.app, QStringLiteral("make"), path, why);
    }
    QStringList out;
    auto reader = LegacyTextReader::fromFile(path);
    // A log that can't be opened for reading gives an empty list.
    if (!reader)
        return out;
    while (!reader->atEnd()) {
        const QString value = reader->field();
        // The end of the data may show only while a field is being read; such a value is dropped,
        // so no incomplete entry reaches the list.
        if (reader->ranOut())
            break;
        out << value;
    }
    return out;
}

void PrintDeletedList(NamesContext& nc) {
    AppContext& ctx = nc.app;
    PrintedList printed;
    printed.lineTab = 30;
    printed.pageListMode = QStringLiteral("PB");
    // The log is read before the job starts, so a problem in making it is reported first.
    printed.lines = DeletedNames(nc);
    PrintSupport print(ctx);
    if (!print.StartPrintJob(QStringLiteral("List of Deleted Records")))
        return;
    PrintListLines(ctx, print, printed);
    print.EndPrintJob();
}

// The active count is the total less the temporarily deleted: 120 records with 5 deleted give 115.
// An empty vector gives 0 for all three.
QString RecordAnalysisText(const std::vector<NonStudRecord>& all, const QString& crLf) {
    const int total = int(all.size());
    const int deleted = int(std::count_if(all.begin(), all.end(), ContactTemporarilyDeleted));
    return QStringLiteral("You have a total of ") + QString::number(total) + QStringLiteral(" Records.") +
           crLf + crLf + QStringLiteral("Of those, ") + QString::number(deleted) +
           QStringLiteral(" are Temporarily Deleted.") + crLf + crLf +
           QStringLiteral("Therefore, you have ") + QString::number(total - deleted) +
           QStringLiteral(" Active Records.");
}

} // namespace bv
