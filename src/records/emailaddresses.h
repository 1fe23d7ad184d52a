#pragma once

#include "core/appcontext.h"
#include "core/sendmail.h"

#include <QString>
#include <functional>

// The two e-mail addresses of a student (StRD2.dat) or family (FmRD2.dat) of
// the data folder, one record per account number, shared by every year and location.
namespace bv {

QString EMailAddressesPath(const ProgramState& state, bool family);

struct EMailAddressesOnFile {
    bool readOk = true; // false: the file could not be made or read; error says why
    QString error;
    int position = 0; // the account's first record; 0 = none
    QString address1, address2;
};
// The account's first record; a missing file is made empty.
EMailAddressesOnFile FindEMailAddresses(const QString& path, int number);

// The account whose addresses the window shows.
struct EMailAccount {
    bool family = false;
    int number = 0;
    QString name;       // a student's name first name first; a family's mailing name
    QString familyName; // a family's name as stored (the notice's title)
};

// Save of the addresses window (SaveStudentEMailAddresses, SaveFamilyEMailAddresses):
// refused in the practice year and for an address 2 without an address 1; both
// given are written over the account's record (found again by number now) or
// appended; both empty take the record out, keeping the file as it was in
// "CopyOf" + its name. setPanel(true/false) shows or clears the opener's "E".
// True when the file was written.
bool SaveEMailAddresses(AppContext& ctx, const EMailAccount& account, const QString& address1,
                        const QString& address2, const std::function<void(bool)>& setPanel);

} // namespace bv
