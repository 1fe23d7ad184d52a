/*
 * Gathers the help topics' line ranges into one table. It has static storage, so the span returned
 * stays valid for the whole run.
 */
#include "namesfile/nameshelp.h"

namespace bv {

std::span<const HelpTopic> NamesHelpTopics() {
    using namespace nameshelp;
    static constexpr HelpTopic topics[] = {
        // clang-format off
        MainWindow,
        TransferToSRD,
        MailingLabels,
        DisplayMasterList,
        CreateANewRecord,
        DeletingRecords,
        UnDoAnEditingMistake,
        RecordDisplayCopy,
        SelectingPrinterFontsAndFontSizes,
        SendEMailToThisRecord,
        SendBulkEMailToAllRecords,
        // clang-format on
    };
    return topics;
}

} // namespace bv
