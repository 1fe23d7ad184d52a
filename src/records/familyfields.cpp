/*
 * Converts between a family record and the boxes of the family window, and builds the name lists,
 * labels and copy text that go with it. FamilyFieldTextsOf turns a record into box texts;
 * FamilyRecordFromFields compares edited texts with the shown ones and changes only the boxes that
 * differ. Both walk the same Fields table and treat tuition apart, since it is an amount and not a
 * text. The name lists come from the family file held in the program state.
 */
#include "records/familyfields.h"

#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "records/tuition.h"

#include <algorithm>
#include <cmath>

namespace bv {

namespace {

bool nameLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The record fields behind the boxes, in box order, with their widths.
struct TextField {
    QString FamilyRecord::*field;
    int width;
};
// Indexed by box number, so the rows must keep the order of the Fam indexes. The null row has to
// stand at FamTuition: a null elsewhere would be dereferenced when that box is edited.
const std::array<TextField, FamilyFieldCount> Fields{
    {{&FamilyRecord::Address, FamilyFieldLengths[FamAddress]},
     {&FamilyRecord::City, FamilyFieldLengths[FamCity]},
     {&FamilyRecord::State, FamilyFieldLengths[FamState]},
     {&FamilyRecord::PostalCode, FamilyFieldLengths[FamPostalCode]},
     {&FamilyRecord::MailingName, FamilyFieldLengths[FamMailingName]},
     {&FamilyRecord::Phone1, FamilyFieldLengths[FamPhone1]},
     {&FamilyRecord::Phone2, FamilyFieldLengths[FamPhone2]},
     {&FamilyRecord::Phone3, FamilyFieldLengths[FamPhone3]},
     {nullptr, 0},
     {&FamilyRecord::Misc, FamilyFieldLengths[FamMisc]}}};

} // namespace

void ReadFamilyNameList(ProgramState& state, QList<NameListEntry>& entries,
                        QStringList& upperNames) {
    // Cleared before the file is looked at, so a missing file or a failed read leaves empty lists
    // and not the previous ones.
    entries.clear();
    upperNames.clear();
    auto& file = state.files.FamilyFile;
    if (!file)
        return;
    const auto all = file->getAll();
    if (!all)
        return;
    for (int i = 0; i < all->size(); ++i) {
        const QString& name = all->at(i).Name;
        if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
            continue;
        // The position counts skipped records too: if record 2 has no name, the next family still
        // gets 3. Only entries is sorted; upperNames stays in file order, so one index does not
        // fit both lists.
        entries.append(NameListEntry{name.trimmed(), i + 1});
        upperNames << legacy::padTo(name, 30).toUpper();
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const NameListEntry& a, const NameListEntry& b) { return nameLess(a.text, b.text); });
}

void WarnEqualFamilyNames(AppContext& ctx, const QStringList& upperNames) {
    // The names are padded to 30 characters, hence the trim before one is shown.
    ForEachRepeatedName(upperNames, [&](int i) {
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("WARNING!  -  WARNING!  -  WARNING!"),
            QStringLiteral("Brelvano believes that you have two families named ") +
                legacy::rtrim(upperNames[i]) + QStringLiteral(".") + CrLf + CrLf +
                QStringLiteral("This is a SERIOUS problem.  You need to immediately change one "
                               "of the names by using a unique middle initial or a middle name.") +
                CrLf + CrLf +
                QStringLiteral(
                    "If you do not, then disastrous data corruption will probably result!") +
                CrLf + CrLf + QStringLiteral("This is a very serious warning!"),
            Icon::Critical, Buttons::OK});
    });
}

void BuildFamiliesByName(ProgramState& state) {
    QStringList names;
    auto& file = state.files.FamilyFile;
    if (file) {
        if (const auto all = file->getAll()) {
            names.reserve(all->size());
            // Blank names are kept here, unlike in ReadFamilyNameList: the index is the only link
            // between a name and its record, and leaving one out would shift those after it.
            for (const FamilyRecord& f : *all)
                names << legacy::padTo(f.Name, 30);
        }
    }
    state.files.FamiliesByName = PositionsByName(names);
}

std::array<QString, FamilyFieldCount> FamilyFieldTextsOf(const FamilyRecord& record) {
    std::array<QString, FamilyFieldCount> t;
    for (int i = 0; i < FamilyFieldCount; ++i) {
        if (Fields[i].field)
            t[i] = legacy::rtrim(record.*Fields[i].field);
    }
    // Tuition has no text field in the table and is filled in separately, with two decimals and no
    // thousands separator: 1250 gives "1250.00".
    t[FamTuition] = legacy::formatNumber(record.Tuition, QStringLiteral("###0.00"));
    return t;
}

FamilyRecord FamilyRecordFromFields(const QString& name,
                                    const std::array<QString, FamilyFieldCount>& texts,
                                    const ShownFamily& shown, const CurrentFamilyState& current) {
    // Starting from the shown record carries over whatever the boxes and the current state do not
    // replace.
    FamilyRecord r = shown.record;
    r.Number = static_cast<int16_t>(current.CurrentFamilyNumber);
    if (name != shown.name)
        r.Name = legacy::padTo(name, 30).left(30);
    for (int i = 0; i < FamilyFieldCount; ++i) {
        // The shown texts have lost their trailing blanks, so an unchanged box is skipped to leave
        // its field exactly as stored.
        if (texts[i] == shown.texts[i])
            continue;
        // Text that is no amount keeps the old tuition. In the other boxes short text is filled
        // with blanks and long text cut to the field's width.
        if (i == FamTuition)
            r.Tuition = Currency::parseAmount(texts[i]).value_or(r.Tuition);
        else
            r.*Fields[i].field = legacy::padTo(texts[i], Fields[i].width).left(Fields[i].width);
    }
    r.Members[0] = 0;
    // The state numbers its five members from 0 and the record from 1, so member 0 goes to slot 1.
    // Slots 0 and 6 are set to zero.
    for (int slot = 1; slot <= 5; ++slot)
        r.Members[slot] = static_cast<int16_t>(current.FamilyMembers[slot - 1]);
    r.Members[6] = 0;
    // Balances are taken over unconditionally, while statuses and flags are rewritten only when
    // they differ, which leaves unchanged ones in their stored form.
    for (int c = 0; c <= 20; ++c) {
        r.Balances[c] = current.FamilyBalances[c];
        if (current.FamilyStatuses[c] != shown.record.Statuses[c])
            r.Statuses[c] = current.FamilyStatuses[c].left(1);
    }
    if (current.FamilyFlags != shown.record.Flags)
        r.Flags = legacy::padTo(current.FamilyFlags, 7).left(7);
    r.PrevStatementDate = current.FamilyPrevStatementDate;
    r.PrevStatementAmount = current.FamilyPrevStatementAmount;
    return r;
}

// Gives the text a box holds once it has the focus: placeholders become empty so typing starts in
// a clear box. Only an exact "0.00" counts for tuition, so "10.00" stays.
QString FamilyFocusedText(int index, const QString& text) {
    if (index == FamTuition)
        return text == QLatin1String("0.00") ? QString() : text;
    if (text.startsWith(QLatin1String("--")))
        return QString();
    if (index == FamPostalCode && text == QLatin1String("0"))
        return QString();
    return text;
}

// Returns the text to show and whether the entry was refused. Empty gives "0.00" without refusal,
// "1,250.00" gives "1250.00", and "-5" gives "0.00" with refusal.
FamilyTuitionLeave FamilyTuitionLeaveRule(const QString& text) {
    if (text.isEmpty())
        return {QStringLiteral("0.00"), false};
    // A figure without a sign ("1,250.00"); anything else is refused.
    const auto amount = Currency::parseAmount(text);
    if (!amount || text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('+')))
        return {QStringLiteral("0.00"), true};
    return {legacy::formatNumber(*amount, QStringLiteral("###0.00")), false};
}

QString FamilyClassesLabel(int classes, int minutes) {
    // Rounded to hundredths, and the 'g' format drops trailing zeros: 100 minutes show as 1.67 and
    // 90 as 1.5.
    const double hours = std::round(minutes / 60.0 * 100.0) / 100.0;
    return QString::number(classes) + QStringLiteral(" Classes - ") +
           QString::number(hours, 'g', 15) + QStringLiteral(" hrs");
}

QString FamilyNumberLabel(int number) {
    // Padded with zeros to five digits, so 42 reads 00042; a longer number is not cut.
    return QStringLiteral(" Family No. ") +
           QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString FamilyWindowCaption(const ProgramState& state) {
    return QStringLiteral("FRD - Family Record Display - ") + state.folders.CurrentYear +
           state.config.LocationCaptionSuffix;
}

QString TuitionBasedUponText(const TuitionState& tuition) {
    // Scale 1 is asked first and wins if both are in use; with neither the text is empty.
    if (Scale1InUse(tuition))
        return QStringLiteral("Tuition based on") + CrLf + QStringLiteral("Tuition Scale 1");
    if (Scale2InUse(tuition))
        return QStringLiteral("Tuition based on") + CrLf + QStringLiteral("Tuition Scale 2");
    return QString();
}

QString FamilyStatusPanelText(bool tempDeleted, int members) {
    // The order decides: a single member is shown even for a deleted family, while a deleted
    // family with no members reads "Temp Del". Two or more members without deletion give no text.
    if (members == 1)
        return QStringLiteral("1 Member");
    if (tempDeleted)
        return QStringLiteral("Temp Del");
    if (members == 0)
        return QStringLiteral("0 Members");
    return QString();
}

bool FamilyTemporarilyDeleted(const QString& flags) {
    // The size test comes first because flags may be shorter than two characters; such a family
    // counts as not deleted.
    return flags.size() >= 2 && flags[1] == QLatin1Char('1');
}

bool FamilyHasBalanceDue(const FamilyRecord& record) {
    // One positive balance is enough and credits do not offset it: -50 and 20 still give true.
    return std::any_of(record.Balances.begin(), record.Balances.end(),
                       [](Currency b) { return b > Currency(); });
}

QString FamilyCopyText(const QString& name, const std::array<QString, FamilyFieldCount>& texts,
                       const QStringList& memberLines) {
    QStringList lines{name, texts[FamAddress],
                      texts[FamCity].trimmed() + QLatin1Char(' ') + texts[FamState].trimmed() +
                          QStringLiteral("  ") + texts[FamPostalCode],
                      QString()};
    // The empty line before this sets the members apart from the address. The join puts breaks
    // only between lines, so none follows the last member.
    lines += memberLines;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace bv
