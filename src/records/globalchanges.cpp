/*
 * Changes tuition or grades across whole record files. The Apply functions send each record
 * through a rule, NewTuition or NewGrade, while changedImage builds the new file in memory;
 * writing starts only when the images of the chosen files are complete. replaceFiles then swaps
 * the changed files in one posting and opens the student and family files again. The text
 * functions turn what was typed into a change and word the question; TuitionChangeAccepted and
 * ConfirmTuitionChange belong before ApplyTuitionChange, which does not repeat their checks.
 */
#include "records/globalchanges.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"

#include <QFileInfo>

namespace bv {

namespace {

// The limit itself is allowed: 9999.00 passes, anything above it is refused.
const Currency kMaxTuition = Currency::fromUnits(9999);

// One file of a whole-file pass: its new image, when any record changed.
struct FileImage {
    QString path;
    QString tempName;
    // Without a value the file is left alone, either because its population was not chosen or
    // because no record changed.
    std::optional<QByteArray> bytes;
};

// Every record of an open file passed to change through buffer (which is left
// holding the last record, as the record-by-record pass left it). The image of
// the whole file when change altered any record; nullopt otherwise. An
// unreadable file is reported; false then.
template <class R, class Change>
bool changedImage(AppContext& ctx, TypedRecordFile<R>* file, R& buffer, Change change,
                  FileImage& out) {
    // A file that is not open counts as nothing to change, not as a failure.
    if (!file)
        return true;
    const auto all = file->readAllRecords();
    if (!all) {
        ReportFileProblem(ctx, QStringLiteral("read"), file->path(), file->errorString());
        return false;
    }
    QByteArray image;
    image.reserve(all->size() * R::Length);
    bool changed = false;
    for (const QByteArray& read : *all) {
        buffer = R::decode(read);
        if (change(buffer)) {
            QByteArray bytes = buffer.encode();
            // Bytes are compared, not the answer of change, so a record that encodes to just what
            // was read does not cause the file to be rewritten.
            changed = changed || bytes != read;
            image += bytes;
        } else {
            // A record the rule passes over goes on with the bytes read, not encoded anew, so its
            // contents stay exactly as they were.
            image += read;
        }
    }
    out.path = file->path();
    if (changed)
        out.bytes = std::move(image);
    return true;
}

// The changed files replaced whole in one posting, then opened again (the
// open handles still see the files that were replaced).
bool replaceFiles(AppContext& ctx, const QString& what, const std::vector<FileImage>& files) {
    ProgramState& st = ctx.state;
    bool ok = true;
    {
        // The inner block ends the posting before the files are opened again below.
        Posting posting(ctx, what);
        for (const FileImage& f : files) {
            if (!f.bytes)
                continue;
            const QString temp =
                resolveCase(QFileInfo(f.path).absolutePath(), f.tempName);
            // After a first failure the remaining replacements and the commit are skipped, so
            // students and families change together or not at all.
            ok = ok && posting.replace(f.path, *f.bytes, temp);
        }
        ok = ok && posting.commit();
    }
    // Both files are opened again whatever the outcome, even when just one or neither was
    // replaced.
    if (st.files.StudentFile)
        st.files.StudentFile->open(false);
    if (st.files.FamilyFile)
        st.files.FamilyFile->open(false);
    return ok;
}

int wholeNumber(const QString& text) {
    // Halves go to the even neighbour: an age of 6.5 counts as 6, one of 7.5 as 8.
    return static_cast<int>(legacy::roundHalfEven(legacy::Val(text)));
}

} // namespace

std::optional<Currency> NewTuition(Currency tuition, const TuitionChange& c) {
    // The change carries the currency scale in its raw value, so the divisor holds it too and it
    // cancels out. For 5 percent of 80.00 the step is 4.00, giving 84.00, or 76.00 with minus.
    const Currency step =
        c.percent ? tuition.mulDiv(c.change.raw(), 100 * Currency::Scale) : c.change;
    const Currency n = c.minus ? tuition - step : tuition + step;
    // No value means the tuition is to stay: 20.00 less 25.00 would fall below 0, and a result of
    // exactly 0 is refused as well.
    if (n <= Currency() || n > kMaxTuition)
        return std::nullopt;
    return n;
}

QString TuitionChangeText(const TuitionChange& c, const QString& boxText) {
    // A percentage is shown as typed, so its extra decimal places are not lost; an amount of 5
    // reads "$5.00".
    if (c.percent)
        return boxText.trimmed() + QLatin1Char('%');
    return legacy::formatNumber(c.change, QStringLiteral("$#,##0.00"));
}

Currency TuitionChangeValue(const QString& text, bool percent) {
    if (const auto amount = Currency::parseAmount(text))
        return *amount;
    // A percentage may have more places than a sum of money, never a comma.
    if (percent && !text.contains(QLatin1Char(',')))
        return Currency::parse(text).value_or(Currency());
    // Text that cannot be read becomes 0, which TuitionChangeAccepted refuses as less than 1.
    return Currency();
}

bool IsTuitionChangeText(const QString& text) {
    // The kind of change is not known here, so a text with more places than money has passes even
    // when an amount is meant; TuitionChangeValue then makes it 0.
    return !text.trimmed().isEmpty() &&
           (Currency::parseAmount(text) || (!text.contains(QLatin1Char(',')) && Currency::parse(text)));
}

void TuitionChangeNumberMessage(AppContext& ctx) {
    DataEntryProblem(ctx, QStringLiteral("You must enter a number") + CrLf +
                              QStringLiteral("in the Change Text Box."));
}

bool TuitionChangeAccepted(AppContext& ctx, const TuitionChange& c, bool students,
                           bool families) {
    // Covers 0, negative figures and fractions such as 0.50, for percentages and amounts alike.
    if (c.change < Currency::fromUnits(1)) {
        TuitionChangeNumberMessage(ctx);
        return false;
    }
    if (!students && !families) {
        DataEntryProblem(ctx, QStringLiteral("You must select a population."));
        return false;
    }
    return true;
}

bool ConfirmTuitionChange(AppContext& ctx, const TuitionChange& c, const QString& boxText,
                          bool students, bool families) {
    // With neither population chosen this would name the families, so TuitionChangeAccepted has to
    // come first.
    const QString population = students && families ? QStringLiteral("student and family tuition amounts")
                               : students           ? QStringLiteral("student tuition amounts")
                                                    : QStringLiteral("family tuition amounts");
    const QString text =
        QStringLiteral("About to") +
        (c.minus ? QStringLiteral(" decrease") : QStringLiteral(" increase")) +
        QStringLiteral(" by ") + TuitionChangeText(c, boxText) + QStringLiteral(" all") + CrLf +
        population + CrLf + QStringLiteral("currently in their registration records.") + CrLf +
        CrLf + QStringLiteral("Are you sure this is what you want done?");
    const Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Global Tuition Change"),
                                                       text, Icon::Question, Buttons::YesNo, 2,
                                                       true});
    // The answer is also left in the shared print state, besides being returned.
    ctx.state.print.MsgAnswer = static_cast<int>(a);
    return a == Answer::Yes;
}

bool ApplyTuitionChange(AppContext& ctx, const TuitionChange& c, bool students, bool families) {
    ProgramState& st = ctx.state;
    std::vector<FileImage> files(2);
    files[0].tempName = QStringLiteral("STUDENTS.TMP");
    files[1].tempName = QStringLiteral("FAMILY.TMP");
    auto change = [&c](auto& record, bool eligible) {
        // A tuition of 0 stays 0, even when an amount is added. For students, eligible means
        // belonging to no family; the others are passed over.
        if (!eligible || record.Tuition <= Currency())
            return false;
        // A result out of range leaves this one tuition unchanged and the pass goes on with the
        // next record.
        if (const auto n = NewTuition(record.Tuition, c))
            record.Tuition = *n;
        return true;
    };
    if (students &&
        !changedImage(ctx, st.files.StudentFile.get(), st.files.StudentRec,
                      [&](StudentRecord& s) { return change(s, s.FamilyNumber == 0); }, files[0]))
        return false;
    // Built before anything is written, so an unreadable family file leaves the student file as it
    // was too.
    if (families && !changedImage(ctx, st.files.FamilyFile.get(), st.files.FamilyRec,
                                  [&](FamilyRecord& f) { return change(f, true); }, files[1]))
        return false;
    return replaceFiles(ctx, QStringLiteral("the global tuition change"), files);
}

std::optional<QString> NewGrade(const QString& grade, const QString& age, GradeChange kind) {
    const int g = wholeNumber(grade);
    switch (kind) {
    case GradeChange::Plus:
        // Grade 12 is not raised. A grade starting with "K" is looked at only when the text gave
        // no number from 1 to 11.
        if (g >= 1 && g <= 11)
            return QString::number(g + 1);
        if (grade.startsWith(QLatin1Char('K')))
            return QStringLiteral("1");
        return std::nullopt;
    case GradeChange::Minus:
        // Grade 1 is not lowered, so nothing goes back to "K".
        if (g >= 2 && g <= 12)
            return QString::number(g - 1);
        return std::nullopt;
    case GradeChange::Estimate: {
        const int a = wholeNumber(age);
        // Age 6 gives grade 1 and age 17 gives 12; 18 is held at 12, while 5 or 19 leaves the
        // grade alone. The present grade plays no part.
        if (a >= 6 && a <= 17)
            return QString::number(a - 5);
        if (a == 18)
            return QStringLiteral("12");
        return std::nullopt;
    }
    case GradeChange::None:
        break;
    }
    return std::nullopt;
}

bool ApplyGradeChange(AppContext& ctx, GradeChange kind) {
    ProgramState& st = ctx.state;
    std::vector<FileImage> files(1);
    files[0].tempName = QStringLiteral("STUDENTS.TMP");
    if (!changedImage(ctx, st.files.StudentFile.get(), st.files.StudentRec,
                      [kind](StudentRecord& s) {
                          // Students in a family are included, unlike in the tuition change. With
                          // GradeChange::None no record changes, so no file is replaced.
                          const auto grade = NewGrade(s.Grade, s.Age, kind);
                          if (grade)
                              s.Grade = *grade;
                          return grade.has_value();
                      },
                      files[0]))
        return false;
    return replaceFiles(ctx, QStringLiteral("the grade adjustment"), files);
}

} // namespace bv
