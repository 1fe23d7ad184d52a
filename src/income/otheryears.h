#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <set>

// Reading the transactions and account numbers of year folders other than the
// current one (and of the current one, the same way) for the receipts and the
// calendar-year reports. Every file is opened read-only through its own handle:
// the program's open files and TransactionCount stay as they are, and nothing
// is created. A folder that does not exist, and a transaction whose category
// lies outside 0..30, add nothing; both are kept to be told once at the end.
namespace bv {

struct FolderReads {
    QStringList missingFolders; // as the user would find them, each once
    QStringList unreadableFiles;
    int leftOut = 0; // transactions of a category outside 0..30
    int noDate = 0;  // transactions without a date
    bool clean() const {
        return missingFolders.isEmpty() && unreadableFiles.isEmpty() && leftOut == 0 &&
               noDate == 0;
    }
};

// The closing lines of a report that left transactions out: one for those
// without a date, one for those of a category outside 0..30; none when all
// were counted.
QStringList LeftOutLines(int noDate, int outsideCategories);

// The folder of a year and location; empty (and noted as missing) when it does
// not exist.
QString ExistingYearLocationFolder(const ProgramState& state, const QString& year, int location,
                                   FolderReads& reads);

// Every transaction of TRANS.DAT in `folder` in record order, read once. A
// missing file is empty. One without a date is not visited and is counted as
// such (it belongs to no month or year). `counts` picks the records that take
// part (the year filter); of those, one whose category lies outside 0..30 is
// not visited and is counted as left out.
void ForEachYearTransaction(const QString& folder, FolderReads& reads,
                            const std::function<bool(const TransactionRecord&)>& counts,
                            const std::function<void(const TransactionRecord&)>& visit);

// The numbers carried by the records of STUDENTS.DAT or FAMILY.DAT in `folder`;
// none when the file is missing.
std::set<int> AccountNumbersIn(const QString& folder, bool families, FolderReads& reads);

// The four-digit year of a transaction's date as text ("2024").
QString TransactionYearText(const TransactionRecord& t);

// When anything was not read, one box naming each folder not found, each file
// that could not be read and the number of transactions left out.
void ReportFolderReads(AppContext& ctx, const FolderReads& reads);

} // namespace bv
