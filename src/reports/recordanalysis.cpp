/*
 * Counts the records of the current year and location and turns the counts into sentences, once
 * for a message box and once for a printed page. RecordAnalysis starts the run: it takes the
 * counts from CountRecords, then either hands one number back through the program state or shows
 * the message and, on Yes, prints. Both texts take their figures from the same RecordCounts and
 * share the percentage and hours helpers, so the two agree with each other. The wording itself
 * stands twice, so a changed sentence has to be changed in the message and in the printout.
 */
#include "reports/recordanalysis.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"

namespace bv {

namespace {

// Takes a 64-bit value so that narrower and wider counts go through the same call without being
// cut.
QString num(int64_t n) {
    return QString::number(n);
}

} // namespace

QString DeletedShareText(const RecordCounts& c) {
    // With no students the share is set to 0 rather than divided by zero. The cast to double comes
    // before the multiplication, so the fraction survives: T = 5 and N = 40 give 12.5, shown as
    // 12.50%.
    const double share = c.N > 0 ? double(c.T) * 100.0 / double(c.N) : 0.0;
    return legacy::formatNumber(share, QStringLiteral("0.00")) + QLatin1Char('%');
}

QString HoursText(const RecordCounts& c) {
    // Dividing by 60.0 keeps the fraction, and the 'g' format drops trailing zeros: M = 90 gives
    // 1.5, M = 120 gives 2, M = 100 gives 1.66666666666667.
    return QString::number(double(c.M) / 60.0, 'g', 15);
}

QString RecordAnalysisMessage(const RecordCounts& c, const QString& crlf) {
    // Each << adds one finished line, because + binds tighter than <<. A piece joined with + stays
    // on its line, and an empty QString makes an empty line between the sections.
    QStringList l;
    l << QStringLiteral("STUDENTS")
      << QStringLiteral("   You have a total of ") + num(c.N) + QStringLiteral(" Student Records.     ")
      << QStringLiteral("   ") + DeletedShareText(c) + QStringLiteral(" (") + num(c.T) +
             QStringLiteral(") are Temporarily Deleted.")
      << QStringLiteral("   Therefore, you have ") + num(c.activeStudents()) +
             QStringLiteral(" Active Students.")
      << QString()
      << QStringLiteral("   ") + num(c.F) + QStringLiteral(" of your students are in families.")
      << QStringLiteral("   ") + num(c.nonFamilyStudents()) +
             QStringLiteral(" are non-family students.")
      << QString() << QStringLiteral("FAMILIES")
      << QStringLiteral("   You have a total of ") + num(c.FC) + QStringLiteral(" Family Records.")
      << QStringLiteral("   Of those, ") + num(c.TF) + QStringLiteral(" are Temporarily Deleted.")
      << QStringLiteral("   Therefore, you have ") + num(c.activeFamilies()) +
             QStringLiteral(" Active Families.")
      << QString()
      << QStringLiteral("   ") + num(c.NM) + QStringLiteral(" families have no family members.")
      << QString() << QStringLiteral("ACCOUNT LEDGERS")
      << QStringLiteral("   There are ") + num(c.accountLedgers()) +
             QStringLiteral(" account ledgers --")
      << QStringLiteral("   ") + num(c.nonFamilyStudents()) +
             QStringLiteral(" are non-family accounts, and ")
      << QStringLiteral("   ") + num(c.FC) + QStringLiteral(" are family accounts.") << QString()
      << QStringLiteral("STUDENTS/CLASSES/HOURS")
      << QStringLiteral("   There are ") + num(c.SC) + QStringLiteral(" student/classes")
      << QStringLiteral("   (students x number of classes taken).") << QString()
      << QStringLiteral("   Students are in ") + HoursText(c) + QStringLiteral(" hours of classes;")
      << QStringLiteral("   an average of ") + num(c.minutesPerActiveStudent()) +
             QStringLiteral(" minutes/active student.")
      << QString()
      << QStringLiteral("    ") + num(c.NC) + QStringLiteral(" of your students are in no classes.")
      << QStringLiteral("    ") + num(c.NCT) + QStringLiteral(" of those ") + num(c.NC) +
             QStringLiteral(" are temporarily deleted.")
      << QStringLiteral("    So, ") + num(c.activeInNoClass()) +
             QStringLiteral(" active students are in no classes.")
      << QString() << QStringLiteral("                    (Print this Analysis?)");
    // The line break goes only between lines, so the text ends with the print question, which the
    // Yes and No buttons of the box answer.
    return l.join(crlf);
}

bool PrintRecordAnalysis(AppContext& ctx, const RecordCounts& c) {
    const ProgramState& s = ctx.state;
    PrintSupport print(ctx);
    // A null canvas means that no job was started, so the function leaves before any drawing and
    // without EndPrintJob.
    platform::PrintCanvas* canvas = print.StartPrintDocument(QStringLiteral("Record Analysis"));
    if (!canvas)
        return false;
    // The font is set before the lines are placed, because their columns are counted in characters
    // of the font.
    canvas->setFontName(QStringLiteral("Arial"));
    canvas->setBold(false);
    canvas->setFontSize(12);
    const QString q = QStringLiteral("\"");
    // Line by line: the column in characters of the font, 0 for an empty line.
    const std::vector<std::pair<int, QString>> lines{
        {0, {}},
        {0, {}},
        {0, {}},
        {0, {}},
        {0, {}},
        {40, QStringLiteral("RECORD ANALYSIS ") + s.folders.CurrentYear +
                 s.config.LocationCaptionSuffix},
        {0, {}},
        {48, QStringLiteral("STUDENTS")},
        {35, QStringLiteral("You have a total of ") + num(c.N) + QStringLiteral(" Student Records.")},
        {35, DeletedShareText(c) + QStringLiteral(" (") + num(c.T) +
                 QStringLiteral(") are Temporarily Deleted.")},
        {35, QStringLiteral("Therefore, you have ") + num(c.activeStudents()) +
                 QStringLiteral(" Active Students.")},
        {0, {}},
        {35, num(c.F) + QStringLiteral(" of your students are in families.")},
        {35, num(c.nonFamilyStudents()) + QStringLiteral(" are non-family students.")},
        {0, {}},
        {0, {}},
        {49, QStringLiteral("FAMILIES")},
        {35, QStringLiteral("You have a total of ") + num(c.FC) + QStringLiteral(" Family Records.")},
        {35, QStringLiteral("Of those, ") + num(c.TF) + QStringLiteral(" are Temporarily Deleted.")},
        {35, QStringLiteral("Therefore, you have ") + num(c.activeFamilies()) +
                 QStringLiteral(" Active Families.")},
        {0, {}},
        {35, num(c.NM) + QStringLiteral(" families have no family members.")},
        {0, {}},
        {0, {}},
        {44, QStringLiteral("ACCOUNT LEDGERS")},
        {35, QStringLiteral("There are ") + num(c.accountLedgers()) +
                 QStringLiteral(" account ledgers, of which")},
        {35, num(c.nonFamilyStudents()) + QStringLiteral(" are non-family accounts, and ")},
        {35, num(c.FC) + QStringLiteral(" are family accounts.")},
        {0, {}},
        {0, {}},
        {40, QStringLiteral("STUDENTS/CLASSES/HOURS")},
        {35, QStringLiteral("There are ") + num(c.SC) + QStringLiteral(" ") + q +
                 QStringLiteral("student/classes") + q},
        {35, QStringLiteral("(students x the number of classes taken).")},
        {0, {}},
        {35, QStringLiteral("Students are in ") + HoursText(c) + QStringLiteral(" hours of classes;")},
        {35, QStringLiteral("an average of ") + num(c.minutesPerActiveStudent()) +
                 QStringLiteral(" minutes/active student.")},
        {0, {}},
        {35, num(c.NC) + QStringLiteral(" of your students are in no classes.")},
        {35, num(c.NCT) + QStringLiteral(" of those ") + num(c.NC) +
                 QStringLiteral(" are temporarily deleted.")},
        {35, QStringLiteral("So, ") + num(c.activeInNoClass()) +
                 QStringLiteral(" active students are in no classes.")},
    };
    // Column 0 is a marker for an empty line, not a position, so a line with text needs a column
    // above 0. No newLine follows a line of text here; moving on to the next line is left to
    // print.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [column, text] = lines[i];
        if (column == 0) {
            canvas->newLine();
            continue;
        }
        // Index 5 is the RECORD ANALYSIS line, straight after the five empty ones. Adding or
        // removing a line above it moves the underline to another line unless this number changes
        // too.
        const bool heading = i == 5;
        canvas->setUnderline(heading);
        canvas->setCurrentX(print.columnX(column));
        canvas->print(text);
        // Underlining is switched off after every line of text, so it can't run on into what is
        // drawn next.
        canvas->setUnderline(false);
    }
    canvas->setFontName(QStringLiteral("Courier New"));
    return print.EndPrintJob();
}

void RecordAnalysis(AppContext& ctx) {
    ProgramState& s = ctx.state;
    // The counting comes before the test of HandOverValue, since both ways through the function
    // need its result.
    const RecordCounts c = CountRecords(s);
    // HandOverValue carries the request in and the answer out. The answer replaces the 750, so a
    // caller that wants another silent count has to set 750 again. This way shows no box and
    // prints nothing.
    if (s.handOver.HandOverValue == 750) {
        s.handOver.HandOverValue = c.activeStudents();
        return;
    }
    const Answer a = ctx.dialogs().message(
        QStringLiteral("Record Analysis - ") + s.folders.CurrentYear + s.config.LocationCaptionSuffix,
        RecordAnalysisMessage(c, s.CrLf), Icon::None, Buttons::YesNo);
    // Any answer other than Yes ends the run here, with HandOverValue untouched.
    if (a != Answer::Yes)
        return;
    // The answer to this box is not looked at: it only holds the program until the user has closed
    // it, and printing follows in any case.
    ctx.dialogs().message(QStringLiteral("Ready to Print"),
                          QStringLiteral("Make sure your printer is ON and ready."));
    // The completion message depends on the result of the print job, so it does not appear when
    // the job could not start or EndPrintJob reports false.
    if (PrintRecordAnalysis(ctx, c))
        OperationCompleteMessage(ctx);
}

} // namespace bv
