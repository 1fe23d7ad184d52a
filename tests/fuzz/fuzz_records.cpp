// Every fixed-length record layout decodes any bytes without harm, and what it
// encodes again reads back to the same bytes.
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/backuplogrecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/oldrecords.h"
#include "core/files/layouts/passwordfile.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

using Layouts =
    std::tuple<bv::StudentRecord, bv::FamilyRecord, bv::PrintFontRecord, bv::MonthlyRecord,
               bv::PasswordFile, bv::ReminderRecord, bv::BackupLogRecord,
               bv::RegistrationDateRecord, bv::CreditCardOnFile, bv::MemoRecord,
               bv::ClassRecord, bv::EMailAddressRecord, bv::AttendanceRecord,
               bv::OldStudentRecord, bv::OldTransactionRecord, bv::OldNonStudRecord,
               bv::NonStudRecord, bv::PerformanceLabel, bv::DanceRecord, bv::TransactionRecord,
               bv::AccountLedgerEntry, bv::EftAccount>;

// Compares the first encoding with the second rather than with the input, since decoding may
// change arbitrary bytes once but must then be stable.
template <class R> void check(const QByteArray& bytes) {
    QByteArray image = bytes.left(R::Length);
    // Pads short input with spaces to exactly one record, so even an empty input gives a full
    // image; when the input is long enough this adds nothing.
    image.append(QByteArray(R::Length - image.size(), ' '));
    const QByteArray once = R::decode(image).encode();
    if (once.size() != R::Length)
        std::abort();
    // A value the codec had to settle (a NaN's bits) settles on the first pass.
    if (R::decode(once).encode() != once)
        std::abort();
    // A short image (a damaged file's last record) decodes without harm too.
    (void)R::decode(bytes.left(R::Length - 1));
}

template <std::size_t... I> void dispatch(std::size_t which, const QByteArray& b,
                                          std::index_sequence<I...>) {
    ((which == I ? check<std::tuple_element_t<I, Layouts>>(b) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the layout, so an empty input has nothing to choose with and must not
    // reach data[0].
    if (size < 1)
        return 0;
    // With 22 layouts, a first byte of 25 gives 3, MonthlyRecord. Reordering or extending the
    // tuple changes which layout a saved input reaches.
    const std::size_t which = data[0] % std::tuple_size_v<Layouts>;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    dispatch(which, bytes, std::make_index_sequence<std::tuple_size_v<Layouts>>{});
    return 0;
}
