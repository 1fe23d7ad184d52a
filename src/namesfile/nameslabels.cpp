/*
 * Chooses the contacts that get a mailing label, builds each label's lines and hands them to a
 * shared label sheet. PrintContactLabels drives the rest: it asks for the addressee, reads all
 * contacts in name order, then tests and places them one by one. Whether codes were given decides
 * both the choice of contacts and the layout of the label.
 */
#include "namesfile/nameslabels.h"

#include "core/data/lookups.h"
#include "core/values/legacy.h"
#include "namesfile/contacts.h"
#include "namesfile/nameslists.h"

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

QString LabelAddressee(const NonStudRecord& r, bool toGuardian, bool byCodes) {
    const QString guardian = r.Guardian.trimmed();
    if (toGuardian && !guardian.isEmpty() && guardian != QLatin1String("--"))
        return byCodes ? guardian : legacy::padTo(r.Guardian, 30);
    return FirstNameFirst(legacy::rtrim(r.Name));
}

std::vector<LabelLine> ContactLabelLines(const NonStudRecord& r, bool toGuardian, bool byCodes) {
    const QString place = legacy::rtrim(r.City) + QLatin1Char(' ') + legacy::rtrim(r.State) +
                          QStringLiteral("  ") + legacy::padTo(r.PostalCode, 10);
    std::vector<LabelLine> lines;
    // Either way a label has four lines; only the place of the empty one differs, first without
    // codes and last with them.
    if (!byCodes)
        lines.push_back({});
    lines.push_back({LabelAddressee(r, toGuardian, byCodes)});
    lines.push_back({legacy::padTo(r.Address, 30)});
    lines.push_back({place});
    if (byCodes)
        lines.push_back({});
    return lines;
}

bool GetsContactLabel(const NonStudRecord& r, const QString& codes) {
    if (codes.isEmpty())
        return r.FamilyNumber == 0 && !ContactTemporarilyDeleted(r);
    // With codes given, one shared character is enough, and the family number and temporary
    // deletion are not looked at: codes "AC" choose a contact that carries only "C".
    const QString field = legacy::padTo(r.Codes, 4);
    for (const QChar c : codes)
        if (field.contains(c))
            return true;
    return false;
}

bool PrintContactLabels(NamesContext& nc, LabelKind kind, const QString& codes) {
    AppContext& ctx = nc.app;
    const QString crLf = ctx.state.CrLf;
    const Answer a = ctx.dialogs().message(
        QStringLiteral("Label Addressed To Guardian . . . ?"),
        QStringLiteral("BVW will print these labels addressed to the Guardian.  If this is Ok, click "
                       "YES.") +
            crLf + crLf +
            QStringLiteral("If this is not Ok; you would rather have the labels addressed with the "
                           "Student Name instead of the Guardian Name, click NO."),
        Icon::Question, Buttons::YesNoCancel);
    if (a == Answer::Cancel) {
        ctx.dialogs().beep();
        return false;
    }
    const auto contacts = ReadContacts(nc, true);
    if (!contacts)
        return false;
    // Trailing blanks must go, because the codes field is padded to 4 characters and a blank in
    // wanted would match that padding. Codes of nothing but blanks become empty and so mean all
    // contacts.
    const QString wanted = legacy::rtrim(codes);
    BusyGuard busy(ctx.busy);
    LabelSheet sheet(ctx, kind, QStringLiteral("Labels"));
    for (const NonStudRecord& r : *contacts) {
        nc.names.NonStudRec = r;
        if (!GetsContactLabel(r, wanted))
            continue;
        if (!sheet.PlaceLabel(ContactLabelLines(r, a == Answer::Yes, !wanted.isEmpty())))
            return false;
    }
    busy.close();
    return sheet.Finish();
}

} // namespace bv
