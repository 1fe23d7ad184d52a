/*
 * Chooses the accounts that get a printed statement and keeps the stored messages and summary text
 * that go with a run. RunAccounts walks the name indexes and RunClasses the enrolment of given
 * classes; both take an account's checked balance, drop accounts that do not qualify and hand the
 * rest to Print. GetStudent and GetFamily fill the shared StudentRec and FamilyRec, so values must
 * be used or copied before the next read. SkipEMailAccounts has to come before RunAccounts for
 * e-mail accounts to be left out. A Stopped outcome ends either walk with false.
 */
#include "receivables/statementrun.h"

#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/data/familyfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "receivables/statementsettings.h"
#include "records/studentfields.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// ResetStatementMessages writes these as they stand, without StoredMessageText, so they must hold
// no double quote and stay within Latin-1. Each is under 66 characters and so fits the first line
// of SplitStatementMessage.
const std::array<const char*, 5> DefaultStatementMessages{
    "Payment is due upon receipt.",
    "Please call the number listed above if you have any questions.",
    "Thank you for trusting us with your child's dance training.",
    "Thank you for your prompt payment.",
    "Your child's dance experience is our #1 concern.",
};

QString StatementMessageFilePath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("StatementMessage.txt"));
}

// A missing file is created empty, so later reads and appends find one. That case and a failed
// read both return an empty list, the failed read after a report.
QStringList ReadStatementMessages(AppContext& ctx) {
    const QString path = StatementMessageFilePath(ctx.state);
    QStringList messages;
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!replaceFileAtomically(path, QByteArray(), false, &error))
            ReportFileProblem(ctx, QStringLiteral("make"), path, error);
        return messages;
    }
    std::optional<LegacyTextReader> reader = LegacyTextReader::fromFile(path);
    if (!reader) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, QStringLiteral("it can not be opened"));
        return messages;
    }
    while (!reader->atEnd()) {
        const QString item = reader->field();
        // Whether the data ran out is known only after field() has tried, so the test stands
        // between the read and the append; the item of such a read is dropped.
        if (reader->ranOut())
            break;
        messages << item;
    }
    return messages;
}

// Messages are stored as quoted fields, where a double quote would end the text early: Say "hi" is
// stored as Say 'hi'. The length does not change.
QString StoredMessageText(const QString& typed) {
    QString text = typed;
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

bool AppendStatementMessage(AppContext& ctx, const QString& message) {
    const QString path = StatementMessageFilePath(ctx.state);
    LegacyTextWriter out;
    out.writeFields({StoredMessageText(message)});
    QString error;
    if (out.append(path, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("add a message to"), path, error);
    return false;
}

// All the defaults are gathered in memory and saved in one call, which replaces the list; messages
// added with AppendStatementMessage are gone afterwards.
bool ResetStatementMessages(AppContext& ctx) {
    const QString path = StatementMessageFilePath(ctx.state);
    LegacyTextWriter out;
    for (const char* message : DefaultStatementMessages)
        out.writeFields({QString::fromLatin1(message)});
    QString error;
    if (out.save(path, false, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write"), path, error);
    return false;
}

// The text is cut to StatementMessageLimit first, then broken at the last blank of its first 65
// characters. With 66 characters and that blank at index 60, the first line gets indexes 0 to 59
// and the second 61 to 65. The second line is not broken again, so only the limit bounds its
// length.
StatementMessageLines SplitStatementMessage(const QString& text) {
    const QString cut = text.left(StatementMessageLimit);
    if (cut.size() <= 65)
        return {cut, QString()};
    const int blank = cut.left(65).lastIndexOf(QLatin1Char(' '));
    if (blank < 0) // a word longer than a line: cut it at the line's end
        return {cut.left(65), cut.mid(65).trimmed()};
    // Both parts take in the blank at the break, and trimmed() removes it from each.
    return {cut.left(blank + 1).trimmed(), cut.mid(blank).trimmed()};
}

// --- settings and summary ----------------------------------------------------------------

namespace {

int skipSetting(const ProgramState& state) {
    return int(legacy::Val(state.config.ConfigOptions[15]));
}

} // namespace

// 11 and 21 mean skip, 10 and 20 mean include. Any other setting answers false here and in
// StatementsIncludeEMail, so one is not the negation of the other.
bool StatementsSkipEMail(const ProgramState& state) {
    const int slot = skipSetting(state);
    return slot == 11 || slot == 21;
}

bool StatementsIncludeEMail(const ProgramState& state) {
    const int slot = skipSetting(state);
    return slot == 10 || slot == 20;
}

// The tests for the heading run from weakest to strongest, each overwriting the one before: a
// class number gives way to a code or class list, those to a range, and a range to "YS". With
// class 12 selected and mode "CL", the heading is "Specified Class(es)".
QString StatementRunSummary(const ProgramState& state, const StatementRunChoice& choice,
                            const QString& skipNote) {
    const ConfigState& cfg = state.config;
    QString first = QStringLiteral("Ready?");
    if (choice.selectedClassNumber > 0)
        first = QStringLiteral("Class ") + QString::number(choice.selectedClassNumber) +
                QLatin1Char('.');
    if (choice.mode == QLatin1String("BC"))
        first = QStringLiteral("Code: ") + choice.code + QLatin1Char('.');
    if (choice.mode == QLatin1String("CL"))
        first = QStringLiteral("Specified Class(es)");
    // A range heading is five lines in one string, joined with the same CrLf as the whole text, so
    // it blends into the final join.
    if (choice.rangeOn)
        first = QStringList{QStringLiteral("From:"), QLatin1Char(' ') + choice.rangeFrom, QString(),
                            QStringLiteral("To:"), QLatin1Char(' ') + choice.rangeTo}
                    .join(state.CrLf);
    if (choice.mode == QLatin1String("YS"))
        first = QStringLiteral("You select . . .");
    // Only the exact lowercase code "t" counts. It drops the skip note and swaps the closing
    // lines, in step with RunAccounts, which lets "t" students through when going by code.
    const bool onlyTemporary =
        choice.mode == QLatin1String("BC") && choice.code == QLatin1String("t");

    QStringList lines{first,
                      QString(),
                      QStringLiteral("BVW is ready to print"),
                      QStringLiteral("account statements"),
                      QStringLiteral("as selected in check"),
                      QStringLiteral("boxes to the right."),
                      QString(),
                      QStringLiteral("Click the Print buton"),
                      QStringLiteral("to Print, or the"),
                      QStringLiteral("Send button to E-Mail."),
                      QString(),
                      QStringLiteral("\"Please return...\"") +
                          (cfg.PleaseReturnOn == 1 ? QStringLiteral(" is on.")
                                                   : QStringLiteral(" is off.")),
                      QString(),
                      QStringLiteral("Statement Date:"),
                      FormatTypedDate(state, cfg.StatementDate),
                      QString(),
                      cfg.ReturnAddressOn != 0 ? QStringLiteral("Return Address is ON.")
                                               : QStringLiteral("Return Adress is OFF."),
                      QString()};
    if (cfg.StatementDueDate.isEmpty())
        lines << QStringLiteral("There is no Due Date.");
    else
        lines << QStringLiteral("Due Date is:") << FormatTypedDate(state, cfg.StatementDueDate);
    lines << QString();
    if (!onlyTemporary)
        lines << skipNote << QString();
    lines << QStringLiteral("If all this is not Ok,") << QStringLiteral("press Esc after you ")
          << QStringLiteral("leave this dialog box!") << QString();
    if (onlyTemporary)
        lines << QStringLiteral("[Print Only Temp") << QStringLiteral("Deleted Students]");
    else
        lines << QStringLiteral("[Will Bypass Temp") << QStringLiteral("Deleted Students]");
    return lines.join(state.CrLf);
}

// --- the run -----------------------------------------------------------------------------

StatementRun::StatementRun(AppContext& ctx, PrintSupport& print, const StatementOptions& options,
                           Currency& totalBilled)
    : ctx_(ctx), print_(print), options_(options), totalBilled_(totalBilled) {
    // Each StatementRun object opens one document series, so all statements of a run must go
    // through the same object.
    print_.BeginDocumentSeries();
}

// The sets hold account numbers, not record positions. Only RunAccounts consults them; RunClasses
// and a direct Print do not.
void StatementRun::SkipEMailAccounts() {
    skipStudents_ = EMailAccountNumbers(ctx_.state, false);
    skipFamilies_ = EMailAccountNumbers(ctx_.state, true);
}

// No value means ListBalance gave no sum, and callers pass the account over. The sum and the found
// flag are kept apart because RunAccounts goes by found while RunClasses goes by a non-zero sum.
std::optional<StatementRun::Qualifying>
StatementRun::checkedBalances(const std::array<Currency, 21>& balances, const QString& name) {
    const std::optional<Currency> sum = ListBalance(ctx_, balances, options_.checked, name, false);
    if (!sum)
        return std::nullopt;
    return Qualifying{*sum, HasCheckedBalance(balances, options_.checked)};
}

Answer StatementRun::askYouSelect(const QString& name, Currency balance) {
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Print A Statement for . . ."),
        legacy::rtrim(name) + QStringLiteral(" - Balance Due: ") +
            legacy::formatNumber(balance, QStringLiteral("#,##0.00")),
        Icon::None, Buttons::YesNoCancel, 2, false});
    if (a == Answer::Cancel)
        ctx_.dialogs().beep();
    return a;
}

// Only Printed raises the count. The outcome is handed back unchanged so that the walks can end on
// Stopped and carry on after anything else.
StatementOutcome StatementRun::Print(QChar kind, int position, Currency balance) {
    const StatementOutcome outcome =
        PrintOneStatement(ctx_, print_, options_, {kind, position, balance}, totalBilled_);
    if (outcome == StatementOutcome::Printed)
        ++printed_;
    return outcome;
}

// Returns false only when printing was stopped; a Cancel in the "YS" question still ends in true.
// The credit and e-mail tests follow that question, so a Yes alone does not settle that a
// statement is printed.
bool StatementRun::RunAccounts(const StatementRunChoice& choice) {
    ProgramState& st = ctx_.state;
    FileState& f = st.files;
    const bool youSelect = choice.mode == QLatin1String("YS");
    const bool byCode = choice.mode == QLatin1String("BC");
    // The name index counts from 1, so its last slot is size minus one. With a StudentCount of 300
    // and an index of 251 entries the walk ends at 250; an empty index gives -1 and no pass at
    // all.
    const int studentCount = std::min<int>(f.StudentCount, int(f.StudentsByName.size()) - 1);
    if (choice.students) {
        for (int i = 1; i <= studentCount; ++i) {
            if (progress)
                progress(i);
            const int pos = f.StudentsByName[std::size_t(i)];
            if (pos < 1 || !GetStudent(st, pos))
                continue;
            const StudentRecord& s = f.StudentRec;
            if (choice.rangeOn) {
                const QString name = s.Name.trimmed();
                // The comparison is case-sensitive and a longer text sorts after its own prefix:
                // with "Smith" as the upper end, "Smith, Ann" falls outside.
                if (name < choice.rangeFrom || name > choice.rangeTo)
                    continue;
            }
            // A student with a family number is billed through the family, in the second loop.
            if (s.FamilyNumber != 0)
                continue;
            const auto q = checkedBalances(s.Balances, s.Name);
            if (!q || !q->found)
                continue;
            if (!byCode && !youSelect && s.Codes.contains(QLatin1Char('t')))
                continue;
            if (youSelect) {
                const Answer a = askYouSelect(s.Name, q->balance);
                // Leaves the student loop only; the families still follow when they are chosen.
                if (a == Answer::Cancel)
                    break;
                if (a == Answer::No)
                    continue;
            }
            // Case matters, so "t" and "T" are different codes. An empty code would match every
            // student.
            if (byCode && !legacy::padTo(s.Codes, 4).contains(choice.code, Qt::CaseSensitive))
                continue;
            if (q->balance.raw() < 0 && !choice.creditBalance)
                continue;
            if (skipStudents_.count(s.Number))
                continue;
            if (Print(QLatin1Char('S'), pos, q->balance) == StatementOutcome::Stopped)
                return false;
        }
    }
    // Range and codes apply to students only; families are tested on balance, the question, credit
    // and e-mail.
    if (choice.families) {
        const int familyCount = std::min<int>(f.FamilyCount, int(f.FamiliesByName.size()) - 1);
        for (int i = 1; i <= familyCount; ++i) {
            // Family positions continue after the students even when no students were walked: with
            // 200 students the first family reports 201.
            if (progress)
                progress(f.StudentCount + i);
            const int pos = f.FamiliesByName[std::size_t(i)];
            if (pos < 1 || !GetFamily(st, pos))
                continue;
            const FamilyRecord& fam = f.FamilyRec;
            const auto q = checkedBalances(fam.Balances, fam.Name);
            if (!q || !q->found)
                continue;
            if (youSelect) {
                const Answer a = askYouSelect(fam.Name, q->balance);
                if (a == Answer::Cancel)
                    break;
                if (a == Answer::No)
                    continue;
            }
            if (q->balance.raw() < 0 && !choice.creditBalance)
                continue;
            if (skipFamilies_.count(fam.Number))
                continue;
            if (Print(QLatin1Char('F'), pos, q->balance) == StatementOutcome::Stopped)
                return false;
        }
    }
    return true;
}

// The two sets of account numbers span all the classes, so a student or family met in several
// classes is taken once. An account is marked before its balance is tested, so one with nothing
// due is not tried again.
bool StatementRun::RunClasses(const QList<int>& classNumbers) {
    ProgramState& st = ctx_.state;
    FileState& f = st.files;
    std::unordered_set<int> billedStudents;
    std::unordered_set<int> billedFamilies;
    const int studentCount = std::min<int>(f.StudentCount, int(f.StudentsByName.size()) - 1);
    for (int line = 0; line < classNumbers.size(); ++line) {
        // Reports the zero-based place in the class list, not an account.
        if (progress)
            progress(line);
        const int classNumber = classNumbers[line];
        if (classNumber < 1)
            continue;
        for (int i = 1; i <= studentCount; ++i) {
            const int pos = f.StudentsByName[std::size_t(i)];
            if (pos < 1 || !GetStudent(st, pos))
                continue;
            // A copy, since balances may point into it below and must not change if a later read
            // refills the shared record.
            const StudentRecord student = f.StudentRec;
            if (!EnrolledInClass(student, classNumber))
                continue;

            QChar kind = QLatin1Char('S');
            int position = pos;
            const std::array<Currency, 21>* balances = &student.Balances;
            QString name = student.Name;
            // The first member met stands for the family. If students 31 and 32 belong to family
            // 7, meeting 31 bills family 7; 32, or 31 again in another class, then takes the else
            // branch and is judged on its own balances.
            if (student.FamilyNumber > 0 && !billedFamilies.count(student.FamilyNumber)) {
                const int familyPos = FmRecordNum(ctx_, student.FamilyNumber);
                if (familyPos < 1 || !GetFamily(st, familyPos))
                    continue; // the family is not on file: the student is skipped
                billedFamilies.insert(student.FamilyNumber);
                kind = QLatin1Char('F');
                position = familyPos;
                balances = &f.FamilyRec.Balances;
                name = f.FamilyRec.Name;
            } else {
                // A member of a family already billed is left with its own balances.
                if (billedStudents.count(student.Number))
                    continue;
                billedStudents.insert(student.Number);
            }
            const auto q = checkedBalances(*balances, name);
            // The sum decides here, so checked amounts that cancel out give no statement, while a
            // credit balance does.
            if (!q || q->balance.raw() == 0)
                continue;
            if (Print(kind, position, q->balance) == StatementOutcome::Stopped)
                return false;
        }
    }
    return true;
}

// Gives nothing when the number is not found, the record cannot be read, the student belongs to a
// family or no sum is available. An account with no checked balance is still returned, with
// hasBalance false, so the caller must test that.
std::optional<OneStatementAccount> FindOneStatementAccount(AppContext& ctx,
                                                           const CategoryChecks& checked,
                                                           QChar kind, const QString& typedNumber) {
    ProgramState& st = ctx.state;
    const double typed = legacy::Val(typedNumber);
    NumberLookup lookup;
    // The range is tested on the double before the conversion to int. Typing 40000 looks up 0, and
    // 12.7 looks up 12.
    lookup.WantedNumber = typed >= -32768 && typed <= 32767 ? int(typed) : 0;
    const bool student = kind == QLatin1Char('S');
    if (student)
        LocateStudentNumber(ctx, lookup);
    else
        LocateFamilyNumber(ctx, lookup);
    if (lookup.NumberNotFound)
        return std::nullopt;
    if (student) {
        if (!GetStudent(st, lookup.FoundPosition))
            return std::nullopt;
        if (st.files.StudentRec.FamilyNumber != 0) {
            DataEntryProblem(ctx, QStringLiteral("This is a Family Student."));
            return std::nullopt;
        }
    } else if (!GetFamily(st, lookup.FoundPosition)) {
        return std::nullopt;
    }
    // Refers straight into the record just loaded, so it has to be used before another read of
    // that kind.
    const std::array<Currency, 21>& balances =
        student ? st.files.StudentRec.Balances : st.files.FamilyRec.Balances;
    OneStatementAccount account;
    account.position = lookup.FoundPosition;
    account.number = student ? st.files.StudentRec.Number : st.files.FamilyRec.Number;
    account.name = student ? st.files.StudentRec.Name : st.files.FamilyRec.Name;
    const std::optional<Currency> sum = ListBalance(ctx, balances, checked, account.name, false);
    if (!sum)
        return std::nullopt;
    account.balance = *sum;
    account.hasBalance = HasCheckedBalance(balances, checked);
    return account;
}

// The account is checked before the run is built, so no document series begins when there is
// nothing to print. hasBalance decides rather than the sum, and the e-mail sets play no part.
void StatementForOneAccount(AppContext& ctx, PrintSupport& print, const StatementOptions& options,
                            QChar kind, const QString& typedNumber, Currency& totalBilled) {
    const std::optional<OneStatementAccount> account =
        FindOneStatementAccount(ctx, options.checked, kind, typedNumber);
    if (!account || !account->hasBalance)
        return;
    StatementRun run(ctx, print, options, totalBilled);
    run.Print(kind, account->position, account->balance);
}

} // namespace bv
