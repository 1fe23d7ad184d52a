#pragma once

#include "core/listrules.h"
#include "namesfile/namesstate.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the names-file lists window shows, prints and writes: the contacts'
// grid rows, the three printed master lists, the text files, the e-mail file
// and display, the deleted-names list and the record analysis.
namespace bv {

// Every record of NonStuds.DAT: in file order, or in name order (RecordsByName).
// nullopt after a reported read failure.
// positions (when given) gets each record's position.
std::optional<std::vector<NonStudRecord>> ReadContacts(NamesContext& nc, bool nameOrder,
                                                       std::vector<int>* positions = nullptr);

struct ContactRow {
    QString number; // "00000"
    QString name;   // trimmed
    QString codes;  // as stored
    int position = 0;
};
// The grid in name order: every active contact, or (given a selection) every
// contact it selects, temporarily deleted ones included.
std::vector<ContactRow> ContactGridRows(const std::vector<NonStudRecord>& byName,
                                        const std::vector<int>& positions,
                                        const CodeSelection* selection);

// A printed master list (1 name/code, 2 name/guardian/address, 3 name/guardian/phones).
struct MasterListLayout {
    int floor = 0;     // of HorizontalAdjust
    int printTab = 0;  // added to HorizontalAdjust
    int lineTab = 0;
    QString heading;
    int jobId = 0;
    QString fontName;
    double fontSize = 0;
};
MasterListLayout MasterLayout(int list, bool byCodes);
QString MasterListLine(int list, bool byCodes, const NonStudRecord& r);
// "(Selected List by Code: A and B and  and .)"
QString SelectionLine(const CodeSelection& selection);
// Prints list 1..3 for every active contact, or the selected ones; raises
// HorizontalAdjust to the list's floor for the rest of the run.
void PrintMasterList(NamesContext& nc, int list, const CodeSelection* selection);

// NonStud1/2/3.TXT: the lines of the file and the clipboard text, every
// contact in name order (temporarily deleted ones included).
struct ContactTextFile {
    QStringList fileLines;
    ListClipboardText clipboard;
};
QString ContactTextFilePath(const NamesFileState& names, int kind);
ContactTextFile BuildContactTextFile(const std::vector<NonStudRecord>& byName, int kind);

// EMailNonStud.TXT of the data folder: "name","address" for every contact in
// file order whose address holds "@", a double quote in a value doubled.
QString EMailFilePath(const ProgramState& state);
ContactTextFile BuildEMailFile(const std::vector<NonStudRecord>& inFileOrder);

// The e-mail display: "  " + name (30) + " " + address (52), sorted.
QStringList EMailDisplayLines(const std::vector<NonStudRecord>& inFileOrder);
// Prints the display's lines, indented 13 blanks (9 at 12 points).
void PrintEMailList(NamesContext& nc, const QStringList& lines);

// The values of XNonStud.DAT (made empty when missing), in file order.
QStringList DeletedNames(NamesContext& nc);
void PrintDeletedList(NamesContext& nc);

// "You have a total of ..." with the temporarily deleted and active counts.
QString RecordAnalysisText(const std::vector<NonStudRecord>& all, const QString& crLf);

} // namespace bv
