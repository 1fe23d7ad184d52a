#pragma once

#include "core/helptopics.h"

namespace bv {

// Every topic of NonHelp8.txt (the names-file folder) that a window of the
// names-file program shows. Line 1022 ends the font topic and is left empty,
// so the e-mail topic that starts there has its title on line 1023.
namespace nameshelp {
// clang-format off
inline constexpr HelpTopic MainWindow{30, 50, "Main Window"};
inline constexpr HelpTopic TransferToSRD{457, 477, "Transfer to SRD"};
inline constexpr HelpTopic MailingLabels{652, 668, "Mailing Labels"};
inline constexpr HelpTopic DisplayMasterList{697, 705, "Display Master List"};
inline constexpr HelpTopic CreateANewRecord{919, 941, "Create A New Record"};
inline constexpr HelpTopic DeletingRecords{944, 957, "Deleting Records"};
inline constexpr HelpTopic UnDoAnEditingMistake{974, 984, "UnDo An Editing Mistake"};
inline constexpr HelpTopic RecordDisplayCopy{987, 989, "Record Display - Copy"};
inline constexpr HelpTopic SelectingPrinterFontsAndFontSizes{991, 1022, "Selecting Printer Fonts and Font Sizes"};
inline constexpr HelpTopic SendEMailToThisRecord{1022, 1030, "Send E-Mail to this Record"};
inline constexpr HelpTopic SendBulkEMailToAllRecords{1032, 1044, "Send Bulk E-Mail to All Records"};
// clang-format on
} // namespace nameshelp

// The whole table, in file order.
std::span<const HelpTopic> NamesHelpTopics();

} // namespace bv
