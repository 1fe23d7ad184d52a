#include "records/studentprintout.h"

#include "core/messagebox.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"

namespace bv {

QString StudentCopyText(const StudentCopySource& shown) {
    QString text = shown.listName + CrLf + shown.address + CrLf + shown.city.trimmed() +
                   QLatin1Char(' ') + shown.state.trimmed() + QStringLiteral("  ") +
                   shown.postalCode.trimmed() + CrLf +
                   legacy::formatNumber(legacy::Val(shown.tuition), QStringLiteral("0.00")) + CrLf;
    // The text so far already ends in CR LF, so the one added here makes the empty line. Nothing
    // follows the last schedule line.
    if (!shown.schedule.isEmpty()) {
        QStringList cut;
        for (const QString& line : shown.schedule)
            cut << line.left(49);
        text += CrLf + cut.join(CrLf);
    }
    return text;
}

namespace {

// One class slot of the printout: number, day, time and description, or 10 blanks.
QString slotText(int classNumber, const QList<ClassRecord>& classes) {
    // Class numbers start at 1, so 0 or a number past the list means no class to show and gives
    // the blanks.
    if (classNumber < 1 || classNumber > classes.size())
        return QString(10, QLatin1Char(' '));
    const ClassRecord& c = classes[classNumber - 1];
    // The padding to 4, 4 and 14 characters puts each description 22 characters in, so
    // descriptions line up in the fixed-pitch font.
    return legacy::padTo(c.Number, 4) + legacy::padTo(c.Day, 4) + legacy::padTo(c.Time, 14) +
           c.Description.trimmed();
}

} // namespace

bool PrintStudentRecord(AppContext& ctx, const StudentRecord& s, const QList<ClassRecord>& classes,
                        const QString& codeText) {
    PrintSupport print(ctx);
    platform::PrintCanvas* p = print.StartPrintDocument(QStringLiteral("Student Record"));
    // Without a canvas nothing has been drawn, and EndDocument is not called.
    if (!p)
        return false;
    const QString dateFormat = ctx.state.config.DateFormat;
    using legacy::rtrim;
    // Sets only the horizontal place; the line advances through print's newline flag or newLine.
    // Passing false keeps the line open for more text.
    auto at = [&](int column, const QString& text, bool newline = true) {
        p->setCurrentX(print.columnX(column));
        p->print(text, newline);
    };
    auto font = [&](const char* name) {
        p->setFontName(QString::fromLatin1(name));
        p->setFontSize(10);
    };

    p->setCurrentY(2040);
    font("Arial");
    p->setUnderline(true);
    // The line is left open so that underlining can be switched off before the date is added to
    // it. Student 7 shows as "No. 00007".
    at(13,
       rtrim(s.Name) + QStringLiteral(" (") + legacy::padTo(s.Codes, 4) +
           QStringLiteral(") No. ") + legacy::formatNumber(double(s.Number), QStringLiteral("00000")),
       false);
    p->setUnderline(false);
    p->print(QStringLiteral("  -  ") + legacy::formatDate(ctx.clock().today(), dateFormat));
    p->newLine();

    font("Courier New");
    const auto& m = s.Measurements;
    // Address parts lose their trailing blanks, while phones, guardian and measurements go in as
    // the record holds them. The birth date is stored as a day number and converted first; a
    // tuition of 1250 prints as "$1,250.00".
    const QStringList lines{
        rtrim(s.Address) + QStringLiteral("   ") + rtrim(s.City) + QLatin1Char(' ') +
            rtrim(s.State) + QStringLiteral("  ") + rtrim(s.PostalCode),
        s.Phone1 + QStringLiteral(" or ") + s.Phone2 + QStringLiteral(" or ") + s.Phone3 +
            QStringLiteral("    Year: ") + s.Year,
        QStringLiteral("Guardian: ") + s.Guardian + QStringLiteral(" Tuition: ") +
            legacy::formatNumber(s.Tuition, QStringLiteral("$#,##0.00")),
        QStringLiteral("Family: ") +
            legacy::formatNumber(double(s.FamilyNumber), QStringLiteral("00000")),
        QStringLiteral("Birthday - Age: ") +
            legacy::formatDate(legacy::dateFromDayNumber(s.BirthDate), dateFormat) +
            QStringLiteral(" - ") + s.Age + QStringLiteral("    Grade: ") + s.Grade,
        s.Misc,
        QStringLiteral("B: ") + m[0] + QStringLiteral(" W: ") + m[1] + QStringLiteral(" H: ") +
            m[2] + QStringLiteral(" I: ") + m[3] + QStringLiteral(" O: ") + m[4] +
            QStringLiteral("G: ") + m[5] + QStringLiteral(" H: ") + m[6] + QStringLiteral(" S: ") +
            m[7] + QStringLiteral(" M: ") + m[8],
        QStringLiteral("Code(s): ") + codeText,
    };
    for (const QString& line : lines)
        at(12, line);

    p->newLine();
    font("Arial");
    p->setUnderline(true);
    at(13, QStringLiteral("Class Schedule"));
    p->setUnderline(false);
    p->newLine();

    font("Courier New");
    // Two slots share a line: 1 and 2, 3 and 4, up to 23 and 24, with 25 alone on the thirteenth.
    // The left one leaves the line open for the right one, except slot 25, which must end its own
    // line and has no slot 26 to read.
    for (int slot = 1; slot <= 25; slot += 2) {
        const bool last = slot == 25;
        at(12, slotText(s.Classes[static_cast<std::size_t>(slot)], classes), last);
        if (!last)
            at(52, slotText(s.Classes[static_cast<std::size_t>(slot + 1)], classes));
    }
    p->print(QString(10, QLatin1Char(' ')));
    return print.EndDocument();
}

QStringList DefinedCodeLines(const QStringList& codeDefinitions) {
    QStringList out;
    for (int i = 0; i <= 54 && i < codeDefinitions.size(); ++i) {
        const QString& line = codeDefinitions[i];
        // A line counts as defined when its third character is not blank; the size test comes
        // first so that short lines are never indexed there.
        if (i == 0 || (line.size() > 2 && line[2] != QLatin1Char(' ')))
            out << line;
    }
    return out;
}

CodeDefinitionText StudentCodeDefinitionText(const QString& codes,
                                             const QStringList& codeDefinitions) {
    // Only the first character decides, and "%" is tested before "t". The test is case-sensitive,
    // so a leading "T" goes on to the lookup below.
    if (codes.startsWith(QLatin1Char('%')))
        return {QStringLiteral("Student has no defined code(s)."), true};
    if (codes.startsWith(QLatin1Char('t')))
        return {QStringLiteral("Student is Temporarily Deleted."), true};
    QStringList lines;
    for (int i = 1; i <= 54 && i < codeDefinitions.size(); ++i) {
        const QString& line = codeDefinitions[i];
        if (!line.isEmpty() && codes.contains(line[0], Qt::CaseSensitive))
            lines << line.right(20).trimmed();
    }
    return {lines.join(CrLf), false};
}

// The sign is dropped, so 7 and -7 give the same pair: D80 (7 * 7 + 31) and F38 (7 * 3 + 17).
MaintenanceCodes MaintenanceCodesFor(int studentNumber) {
    const int n = studentNumber < 0 ? -studentNumber : studentNumber;
    return {QStringLiteral("D") + QString::number(n * 7 + 31),
            QStringLiteral("F") + QString::number(n * 3 + 17)};
}

// Family 12 gives X83 (12 * 5 + 23); the leading X keeps it distinct from both student answers.
QString FamilyMaintenanceCode(int familyNumber) {
    const int n = familyNumber < 0 ? -familyNumber : familyNumber;
    return QStringLiteral("X") + QString::number(n * 5 + 23);
}

} // namespace bv
