#include "reports/queries.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"
#include "records/emailaddresses.h"
#include "reports/labels.h"

namespace bv::queries {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputSpec;
using platform::MessageSpec;

namespace {

bool containsAnyCase(const QString& field, const QString& text) {
    return field.toUpper().contains(text.toUpper());
}

const QString DoubleClickNote = QStringLiteral("(Double-click a student to go to that SRD.)");

} // namespace

// --- conventions ----------------------------------------------------------------------------

QString Centred(const QString& title, int width) {
    return title.size() >= width ? title : legacy::blanks((width - int(title.size())) / 2) + title;
}

QString NumberColumn(int number) {
    return QString::number(number).rightJustified(5, QLatin1Char(' '));
}

int64_t TypedNumber(const QString& text) {
    return labels::WideNumber(text);
}

bool TemporarilyDeleted(const QString& codes) {
    return codes.contains(QLatin1Char('t'));
}

QString AskText(AppContext& ctx, const QString& title, const QString& prompt) {
    return ctx.dialogs().input(InputSpec{title, prompt, QString()}).value_or(QString());
}

void ShowBox(AppContext& ctx, const QString& title, const QString& text) {
    ctx.dialogs().message(MessageSpec{title, text, Icon::None, Buttons::OK, 1, false});
}

void ShowClosingBox(AppContext& ctx, const QueryChoice& choice, const QueryShown& shown,
                    const QString& title, const QString& text) {
    if (choice.showList && shown.list != ResultList::None)
        choice.showList(shown);
    ShowBox(ctx, title, text);
}

QString Closing(bool yes, const QString& sentYes, const QString& sentNo) {
    return yes ? sentYes : sentNo;
}

void QueryClip::clear() {
    text_.clear();
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(QString());
}

bool QueryClip::ask() {
    yes_ = ctx_.dialogs().message(MessageSpec{
               QStringLiteral("Clipboard?"),
               QStringLiteral("Would you like ") + ctx_.state.profile.Word +
                   QStringLiteral(" to send the list to Windows Clipboard?"),
               Icon::None, Buttons::YesNo, 1, false}) == Answer::Yes;
    return yes_;
}

void QueryClip::publish() {
    if (yes_ && ctx_.services.clipboard)
        ctx_.services.clipboard->setText(text_);
}

bool QueryPrinter::confirmCopies() {
    return print_.PrepareCopies(printjob::Queries);
}

bool QueryPrinter::startJob(const QString& title, bool courierTen) {
    platform::PrintCanvas* c = print_.StartPrintJob(title);
    if (!c)
        return false;
    const PrintState& p = ctx_.state.print;
    if (courierTen) {
        c->setFontName(QStringLiteral("Courier New"));
        c->setFontSize(10);
    } else {
        c->setFontName(p.PrintFontName.isEmpty() ? QStringLiteral("Courier New") : p.PrintFontName);
        c->setFontSize(p.PrintFontSize > 0 ? p.PrintFontSize : p.SuggestedFontSize);
    }
    counter_ = 1;
    return true;
}

bool QueryPrinter::begin(const QString& title, bool courierTen) {
    return confirmCopies() && startJob(title, courierTen);
}

void QueryPrinter::at(int column, const QString& text, bool newline) {
    // The items come one by one: one wider than the page takes the font down
    // for itself and whatever follows.
    if (platform::PrintCanvas* c = canvas())
        FitColumnsToPage(*c, LastColumn(column, {text}));
    print_.PrintAt(column, text, newline);
}

void QueryPrinter::item(int column, const QString& text, int k, bool newline, bool keepBold) {
    platform::PrintCanvas* c = canvas();
    if (!c)
        return;
    const double room = pages_.RoomLeft();
    at(column, text, newline);
    if (room < k * c->textHeight()) {
        pages_.PrintPageTitle(); // keeps the bold state
        if (!keepBold)
            c->setBold(false);
    }
}

void QueryPrinter::twoColumns(const QString& text, int a, int b, int k) {
    item(counter_ % 2 == 1 ? a : b, text, k, false);
    ++counter_;
}

void QueryPrinter::emptyLine() {
    if (platform::PrintCanvas* c = canvas())
        c->newLine();
}

bool QueryPrinter::end() {
    return print_.EndPrintJob();
}

// --- option 0 -------------------------------------------------------------------------------

QueryShown ListByClassCount(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    const QString input = AskText(
        ctx, QStringLiteral("? ? In How Many Classes ? ?"),
        QStringLiteral("If you enter a number between 0 and 25, ") + ctx.state.profile.Word +
            QStringLiteral(" will list all of the students who are currently enrolled for that "
                           "number of classes.") +
            crlf + crlf + QStringLiteral("If you enter zero, the list eliminates temporarily deleted students."));
    if (input.isEmpty())
        return {};
    const int64_t wanted = TypedNumber(input);
    const QString title = QStringLiteral("Students Who Are In ") + input + QStringLiteral(" Classes");
    ctx.state.print.ReportTitle = title;
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (choice.print) {
        if (!printer.begin(title))
            return {};
    } else {
        shown.list = ResultList::Lst1;
        shown.lines << Centred(title) << QStringLiteral(" ");
    }
    int count = 0;
    const int column = int(std::clamp<int64_t>(28 - wanted, -1000, 1000));
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if (TemporarilyDeleted(s.Codes) || s.Classes[0] != wanted)
            continue;
        QString classes;
        for (int slot = 1; slot <= 25; ++slot)
            if (s.Classes[std::size_t(slot)] > 0)
                classes += QLatin1Char(' ') + QString::number(s.Classes[std::size_t(slot)]);
        ++count;
        if (choice.print)
            printer.item(column, s.Name + classes, 3);
        else
            shown.lines << s.Name.left(25) + classes;
    }
    const QString total = QStringLiteral("There are ") + QString::number(count) +
                          QStringLiteral(" active students on this list.");
    if (choice.print) {
        printer.emptyLine();
        printer.at(6, total);
        printer.end();
    } else {
        ShowClosingBox(ctx, choice, shown, title, total);
    }
    return shown;
}

// --- options 1, 10, 11: find a student, display only ----------------------------------------

QueryShown FindByGuardian(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    const QString text = AskText(
        ctx, QStringLiteral("? Have Guardian; Find Student ?"),
        QStringLiteral("If you enter any portion of the last name of a guardian, ") +
            ctx.state.profile.Word +
            QStringLiteral(" will list in a DISPLAY ONLY each student who has that name in the "
                           "guardian field.") +
            crlf + crlf + QStringLiteral("(Search is NOT case sensitive.)"));
    if (text.isEmpty())
        return {};
    const QString title = QStringLiteral("Students with Guardian ") + text;
    ctx.state.print.ReportTitle = title;
    QueryShown shown{ResultList::Lst1,
                     {legacy::blanks(12) + title, QStringLiteral(" "), QStringLiteral("  ") + DoubleClickNote,
                      QStringLiteral(" ")}};
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if (choice.filter && TemporarilyDeleted(s.Codes))
            continue;
        if (containsAnyCase(s.Guardian, text))
            shown.lines << NumberColumn(s.Number) + QLatin1Char(' ') + s.Name.left(25) + s.Guardian;
    }
    return shown;
}

namespace {

QStringList findHeader(const QString& title) {
    return {Centred(title), QStringLiteral(" "), legacy::blanks(8) + DoubleClickNote, QStringLiteral(" ")};
}

} // namespace

QueryShown FindByAddress(AppContext& ctx, const QueryChoice&) {
    const QString crlf = ctx.state.CrLf;
    const QString text = AskText(
        ctx, QStringLiteral("? Have Address; Find Student ?"),
        QStringLiteral("If you enter any portion of an address (numbers and/or Street Name), ") +
            ctx.state.profile.Word +
            QStringLiteral(" will list in a DISPLAY ONLY each student whose address matches that "
                           "criteria.") +
            crlf + crlf + QStringLiteral("(Search is NOT case sensitive.)"));
    if (text.isEmpty())
        return {};
    const QString title = QStringLiteral("Students with ") + text + QStringLiteral(" in their Address");
    ctx.state.print.ReportTitle = title;
    QueryShown shown{ResultList::Lst1, findHeader(title)};
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state))
        if (containsAnyCase(s.Address, text))
            shown.lines << NumberColumn(s.Number) + QLatin1Char(' ') + s.Name.left(25) + s.Address;
    return shown;
}

QueryShown FindByPhone(AppContext& ctx, const QueryChoice&) {
    const QString text = AskText(
        ctx, ctx.state.profile.Word,
        QStringLiteral("If you enter any portion of a phone number, ") + ctx.state.profile.Word +
            QStringLiteral(" will list in a DISPLAY ONLY each student who has these characters in "
                           "any one of the three phone numbers."));
    if (text.isEmpty())
        return {};
    const QString title = QStringLiteral("Students with ") + text + QStringLiteral(" in a Phone Number");
    ctx.state.print.ReportTitle = title;
    QueryShown shown{ResultList::Lst1, findHeader(title)};
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state))
        for (const QString* phone : {&s.Phone1, &s.Phone2, &s.Phone3})
            if (containsAnyCase(*phone, text))
                shown.lines << NumberColumn(s.Number) + QLatin1Char(' ') + s.Name.left(25) + *phone;
    return shown;
}

QueryShown FindByEMail(AppContext& ctx, const QueryChoice& choice) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    const QString text = AskText(
        ctx, QStringLiteral("? Have E-Mail Address; Find Student/Family ?"),
        QStringLiteral("Enter any portion of an E-Mail Address, and ") + st.profile.Word +
            QStringLiteral(" will list in a DISPLAY ONLY all students who have any part of your "
                           "entry in their E-Mail Address.") +
            crlf + crlf + QStringLiteral("The search is NOT case sensitive."));
    if (text.isEmpty())
        return {};
    const QString title = QStringLiteral("Students with \"") + text +
                          QStringLiteral("\" in an E-Mail Address");
    st.print.ReportTitle = title;
    QueryShown shown{ResultList::Lst1Wide,
                     {QStringLiteral(" ") + title, QStringLiteral(" "), legacy::blanks(16) + DoubleClickNote,
                      QStringLiteral(" ")}};
    labels::EnsureNameOrders(st);
    const QList<QByteArray> records =
        RecordFile::readAll(EMailAddressesPath(st, false), EMailAddressRecord::Length);
    for (const QByteArray& bytes : records) {
        const EMailAddressRecord r = EMailAddressRecord::decode(bytes);
        if (!containsAnyCase(r.Address1, text) && !containsAnyCase(r.Address2, text))
            continue;
        for (int pos = StudentPosition(st, r.Number); pos > 0;
             pos = StudentPosition(st, r.Number, pos)) {
            if (!GetStudent(st, pos))
                continue;
            const StudentRecord& s = st.files.StudentRec;
            if (choice.filter && TemporarilyDeleted(s.Codes))
                continue;
            shown.lines << NumberColumn(r.Number) + QStringLiteral("  ") + s.Name.trimmed() +
                               QLatin1Char(' ') + r.Address1.trimmed() + QStringLiteral(", ") +
                               r.Address2.trimmed();
        }
    }
    return shown;
}

// --- options 2, 4, 7, 13: lists of students --------------------------------------------------

namespace {

// A list goes under its title onto the clipboard and then to the printer (false when the
// printout is refused) or into lst1 after the centred title and a spacer line.
bool BeginList(QueryShown& shown, QueryPrinter& printer, QueryClip& clip, const QueryChoice& choice,
               const QString& title, const QString& spacer) {
    clip.add(title + QueryClip::TitleEnd);
    if (choice.print)
        return printer.begin(title);
    shown.list = ResultList::Lst1;
    shown.lines << Centred(title) << spacer;
    clip.add(QStringLiteral(" \r"));
    return true;
}

QString StudentsOnList(int count) {
    return QStringLiteral("There are ") + QString::number(count) +
           QStringLiteral(" students on this list.");
}

// The count under a printed list of students.
void PrintStudentCount(QueryPrinter& printer, int count) {
    printer.emptyLine();
    printer.emptyLine();
    printer.at(6, StudentsOnList(count));
}

} // namespace

QueryShown ListAge(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QString input = AskText(
        ctx, QStringLiteral("? ? Who is this Age ? ?"),
        QStringLiteral("If you enter a number (between 2 and 95), ") + ctx.state.profile.Word +
            QStringLiteral(" will find each student who is that age.") + crlf + crlf +
            QStringLiteral("SOME EXAMPLES:") + crlf + QStringLiteral("10 = Students Age 10") + crlf +
            QStringLiteral("7- = students 7 and under") + crlf +
            QStringLiteral("9+ = students 9 and older"));
    if (input.isEmpty() || input.size() >= 4)
        return {};
    const int64_t age = TypedNumber(input);
    if (age < 2 || age > 95)
        return {};
    const QChar last = input.back();
    clip.ask();
    const QString title = QStringLiteral("Students Who Are Age ") + input;
    ctx.state.print.ReportTitle = title;
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (!BeginList(shown, printer, clip, choice, title, QString()))
        return {};
    int count = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if (choice.filter && TemporarilyDeleted(s.Codes))
            continue;
        const int64_t a = legacy::intFloor(legacy::Val(s.Age));
        const bool match = last == QLatin1Char('+')   ? a >= age
                           : last == QLatin1Char('-') ? a <= age
                                                      : a == age;
        if (!match)
            continue;
        ++count;
        if (choice.print) {
            printer.twoColumns(legacy::rtrim(s.Name) + QStringLiteral(" (") + legacy::rtrim(s.Age) +
                                   QLatin1Char(')'),
                               12, 54, 4);
        } else {
            shown.lines << legacy::blanks(15) + s.Name.left(25) + s.Age;
            clip.add(s.Name.left(25) + s.Age + QLatin1Char('\n'));
        }
    }
    clip.add(QStringLiteral(" \n") + QStringLiteral("There are ") + QString::number(count) +
             QStringLiteral("students on this list\n"));
    clip.publish();
    if (choice.print) {
        PrintStudentCount(printer, count);
        printer.emptyLine();
        printer.end();
    } else {
        ShowClosingBox(ctx, choice, shown, QStringLiteral("Age ") + input,
            StudentsOnList(count) + crlf + crlf +
                Closing(clip.yes(), QStringLiteral("The list has been sent to Windows Clipboard."),
                        QStringLiteral("Have a Nice Day!")));
    }
    return shown;
}

QueryShown ListYearEnrolled(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QString input = AskText(
        ctx, QStringLiteral("? ? Year Enrolled ? ?"),
        QStringLiteral("If you enter a year, ") + ctx.state.profile.Word +
            QStringLiteral(" will list each student who first enrolled in your school that year.") +
            crlf + crlf +
            QStringLiteral("So, if this is 2004, and you want a list of all students who have been "
                           "with you for five years, enter [ 1999 ]."));
    if (input.isEmpty() || TypedNumber(input) < 1960)
        return {};
    clip.ask();
    const QString title = QStringLiteral("Students with Year ") + input;
    ctx.state.print.ReportTitle = title;
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (choice.print)
        clip.setYes(false); // the printed form leaves the clipboard empty
    if (!BeginList(shown, printer, clip, choice, title, QString()))
        return {};
    int count = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if ((choice.filter && TemporarilyDeleted(s.Codes)) || s.Year != input)
            continue;
        ++count;
        if (choice.print) {
            printer.twoColumns(s.Name, 17, 52, 4);
        } else {
            shown.lines << legacy::blanks(16) + s.Name;
            clip.add(s.Name.trimmed() + QLatin1Char('\r'));
        }
    }
    clip.publish();
    if (choice.print) {
        PrintStudentCount(printer, count);
        printer.end();
    } else {
        ShowClosingBox(ctx, choice, shown, title,
            QStringLiteral("Finished.  ") + StudentsOnList(count) + crlf + crlf +
                Closing(clip.yes(), QStringLiteral("The List has been sent to Windows Clipboard."),
                        QStringLiteral("Have a Nice Day!")));
    }
    return shown;
}

QueryShown ListPostalCode(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QString text = AskText(
        ctx, QStringLiteral("? ? Postal Code ? ?"),
        QStringLiteral("If you enter any portion of a Postal (Zip) Code, ") + ctx.state.profile.Word +
            QStringLiteral(" will display a list all students who have that code."));
    if (text.isEmpty())
        return {};
    clip.ask();
    const QString title = QStringLiteral("Students with Postal Code ") + text;
    ctx.state.print.ReportTitle = title;
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (!BeginList(shown, printer, clip, choice, title, QStringLiteral(" ")))
        return {};
    int count = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if ((choice.filter && TemporarilyDeleted(s.Codes)) || !s.PostalCode.contains(text))
            continue;
        ++count;
        if (choice.print) {
            printer.twoColumns(s.Name, 15, 54, 3);
        } else {
            shown.lines << legacy::blanks(12) + s.Name;
            clip.add(s.Name.trimmed() + QLatin1Char('\r'));
        }
    }
    clip.publish();
    if (choice.print && !printer.end())
        return shown;
    ShowClosingBox(ctx, choice, shown, text + QStringLiteral(" Postal (Zip) Codes"),
        QStringLiteral("Finished!") + crlf + crlf + QStringLiteral("There are ") +
            QString::number(count) + QStringLiteral(" students on this list of ") + text +
            QStringLiteral(" Postal Codes.") + crlf + crlf +
            Closing(clip.yes(), QStringLiteral("This list has been sent to Windows Clipboard."),
                    QStringLiteral("Have A Nice Day!")));
    return shown;
}

QueryShown ListGrade(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QString input = AskText(ctx, QStringLiteral("? Have Grade; Find Students ?"),
                              QStringLiteral("Enter the GRADE for which you wish the list of students."));
    if (input.isEmpty())
        return {};
    clip.ask();
    const QString title = QStringLiteral("Students Who Are In Grade ") + input;
    ctx.state.print.ReportTitle = title;
    clip.add(title + QueryClip::TitleEnd + QStringLiteral(" \r"));
    QueryShown shown{ResultList::Lst1, {Centred(title), QStringLiteral(" ")}};
    int count = 0;
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if (choice.filter && TemporarilyDeleted(s.Codes))
            continue;
        if (s.Grade.trimmed().toUpper() != input.toUpper())
            continue;
        ++count;
        shown.lines << NumberColumn(s.Number) + QLatin1Char(' ') + s.Name.left(25);
        clip.add(s.Name.trimmed() + QLatin1Char('\r'));
    }
    clip.publish();
    ShowClosingBox(ctx, choice, shown, QStringLiteral("Grade ") + input + QStringLiteral(" List"),
        QStringLiteral("There are ") + QString::number(count) +
            QStringLiteral(" active students in Grade ") + input + QStringLiteral(".") + crlf + crlf +
            Closing(clip.yes(), QStringLiteral("This Report has been sent to Windows Clipboard."),
                    QStringLiteral("Have a Pleasant Day!")));
    return shown;
}

// --- option 6: students and families -----------------------------------------------------------

QueryShown ListMisc(AppContext& ctx, const QueryChoice& choice) {
    const QString crlf = ctx.state.CrLf;
    QueryClip clip(ctx);
    clip.clear();
    const QString text = AskText(
        ctx, QStringLiteral("? ? Misc ? ?"),
        QStringLiteral("If you enter a word or phrase, ") + ctx.state.profile.Word +
            QStringLiteral(" will list all students and families whose Misc field contains that "
                           "word or phrase.") +
            crlf + crlf + QStringLiteral("(The search IS case sensitive.)"));
    if (text.isEmpty())
        return {};
    clip.ask();
    const QString title =
        QStringLiteral("Students and Families with ") + text + QStringLiteral(" in the Misc field");
    ctx.state.print.ReportTitle = title;
    QueryShown shown;
    QueryPrinter printer(ctx);
    if (!BeginList(shown, printer, clip, choice, title, QStringLiteral(" ")))
        return {};
    for (const StudentRecord& s : labels::StudentsInNameOrder(ctx.state)) {
        if ((choice.filter && TemporarilyDeleted(s.Codes)) || !s.Misc.contains(text))
            continue;
        if (choice.print) {
            printer.twoColumns(s.Name, 15, 54, 3);
        } else {
            shown.lines << legacy::blanks(12) + s.Name.trimmed();
            clip.add(s.Name.trimmed() + QLatin1Char('\r'));
        }
    }
    if (!choice.print)
        shown.lines << QString();
    clip.add(QStringLiteral(" \r"));
    for (const FamilyRecord& f : labels::FamiliesInNameOrder(ctx.state)) {
        if ((choice.filter && f.Flags.mid(1, 1) == QLatin1String("1")) || !f.Misc.contains(text))
            continue;
        if (choice.print) {
            printer.twoColumns(f.Name, 15, 54, 3);
        } else {
            shown.lines << legacy::blanks(12) + f.Name;
            clip.add(f.Name.trimmed() + QLatin1Char('\r'));
        }
    }
    clip.publish();
    if (choice.print && !printer.end())
        return shown;
    ShowClosingBox(ctx, choice, shown, text,
        QStringLiteral("Finished.  ") + crlf + crlf +
            Closing(clip.yes(), QStringLiteral("This Report has been sent to Windows Clipboard."),
                    QStringLiteral("Have A Nice Day")));
    return shown;
}

// --- double-clicks ---------------------------------------------------------------------------

namespace {

int numberIn(const QString& text) {
    const double v = legacy::Val(text);
    return v > 0 && v < 100000 ? int(v) : (v <= 0 ? 0 : -1);
}

LineAccount account(QChar kind, const QString& digits) {
    LineAccount a;
    if (kind != QLatin1Char('S') && kind != QLatin1Char('F'))
        return a;
    a.family = kind == QLatin1Char('F');
    a.number = std::max(0, numberIn(digits));
    return a;
}

} // namespace

LineAccount StudentOfLine(const QString& line) {
    return LineAccount{false, std::max(0, numberIn(line))};
}

LineAccount AccountOfReferenceLine(const QString& line) {
    return line.isEmpty() ? LineAccount{} : account(line.at(0), line.mid(2, 5));
}

LineAccount AccountOfMemoLine(const QString& line) {
    return line.size() < 28 ? LineAccount{} : account(line.at(27), line.mid(29, 5));
}

} // namespace bv::queries
