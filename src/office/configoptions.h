#pragma once

#include "core/appcontext.h"

#include <QString>
#include <optional>

// The school's settings as the configuration window changes them: each change
// sets its slot or value in the state and rewrites the settings file through
// SaveConfiguration. A change that saves returns false when the file could not
// be written (reported); no completion message follows then.
namespace bv {

// The line that ends the status labels of the toggles: a blank line before it.
QString WithChangeHint(const QString& status);

// Status labels, from the state.
QString ApportionStatus(const ConfigState& c);   // slot 1
QString ReceiptStatus(const ConfigState& c);     // slot 3
QString FamilyShareStatus(const ConfigState& c); // slot 5
QString ClassListStatus(const ConfigState& c);   // slot 6
QString PayAssistStatus(const ConfigState& c);   // slot 14
QString CreditBalanceStatus(const ConfigState& c); // slot 18
QString AccessLevelStatus(int accessLevel);

// Each shows "Operation has been completed." after a good save, unless said otherwise.
bool SaveRegistrationDefaults(AppContext& ctx, const QString& city, const QString& state,
                              const QString& postalCode);
bool ToggleApportionPrompt(AppContext& ctx);
bool ToggleReceiptPrompt(AppContext& ctx);
// 10 <-> 20 and 11 <-> 21; any other value only gets the completion message.
bool ToggleFamilyShare(AppContext& ctx);
bool SavePicturePath(AppContext& ctx, const QString& path);
bool ToggleClassListSetting(AppContext& ctx);
// Print jobs whose reminder was turned off (a negative id in LastFont.Dat) get
// it back; then "Done!". The settings file is not touched.
bool RestoreFontReminders(AppContext& ctx);
// The copies-and-orientation check box: true when its click changed slot 16
// (then saved); the check box's tip follows from IsCopiesPromptOff.
bool SetCopiesPromptOff(AppContext& ctx, bool ticked);
bool IsCopiesPromptOff(const ConfigState& c);
QString CopiesPromptTip(const ConfigState& c);
// Slot 15 from the two check boxes, with the box that says what it means (no
// completion message); and the check boxes a code stands for.
bool SaveSkipEMailAddresses(AppContext& ctx, bool labels, bool statements);
struct SkipEMailChecks {
    bool labels = false;
    bool statements = false;
};
SkipEMailChecks SkipEMailChecksFor(const QString& code);
bool SaveCommPort(AppContext& ctx, const QString& port);
// Refused (with its box) when a label is empty or begins with a blank; else
// each padded to 10, the slot saved and every window showing phone captions told.
bool SavePhoneLabels(AppContext& ctx, const QString& label1, const QString& label2,
                     const QString& label3);
bool SaveEftProcessor(AppContext& ctx, bool allianceAch);
bool AllianceAchChosen(const ConfigState& c);
// No completion message.
bool TogglePayAssist(AppContext& ctx);
bool SaveCreditBalances(AppContext& ctx, bool exclude);
// Theme.ini rewritten; ThemeCode changes at the next start.
bool SaveTheme(AppContext& ctx, bool vista);
bool IsVistaTheme(const ConfigState& c);

// --- the card and EFT access password -------------------------------------------
// Derived from the first character of SchoolName and SystemSettingsNumber by a
// keyed hash under a random key that the program folder keeps owner-only
// (made on first use): that character and ten digits. nullopt (reported) when
// the key can be neither read nor made.
QString CardKeyFilePath(const ProgramState& state);
std::optional<QString> DeriveCardEftPassword(AppContext& ctx);
// The one showing of the password to a level-2 user, remembered in the settings file.
void ShowCardEftPasswordOnce(AppContext& ctx, const QString& password);
// The typed entry against the password, compared in constant time: grants or
// withdraws CardEftAccess and says which.
bool CheckCardEftEntry(AppContext& ctx, const QString& entry,
                       const std::optional<QString>& password);

} // namespace bv
