#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/recordfile.h"
#include "platform/serial.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace bv {

// The record window's fields as the record rules fill and read them; the
// window shows these texts in its controls.
struct RecordDisplay {
    static constexpr int FieldCount = 23;
    QString Name;                            // the name box (cboName)
    std::array<QString, FieldCount> txtSRD;  // 8 and 9 hidden, 15..22 hold no field
    QString lblAge;
    QString lblFamilyNumber;                 // hidden
    QString lblTuition;                      // the date entered, under "Date Entered"
    QString lblStudNum;                      // "Record 17/240"
    QString lblFYandStudio;                  // time and date of the showing
    bool locked = false;                     // temporarily deleted: only the codes field is open
    // The record has no birth date (day 0): the field and the age show empty,
    // and the field left empty keeps it so.
    bool noBirthDate = false;
};

// One entry of the record window's name list: its text and its record position.
struct NameEntry {
    QString text;
    int position = 0;
};

// The name list keeps its entries in alphabetical order without regard to case.
class NameList {
public:
    void clear() { entries_.clear(); }
    // Inserts in order (after equal names) and returns the entry's index.
    int add(const QString& text, int position);
    int size() const { return int(entries_.size()); }
    const NameEntry& at(int index) const { return entries_.at(std::size_t(index)); }
    const std::vector<NameEntry>& entries() const { return entries_; }
    // The entry of a record position, -1 when the record has none (its name
    // begins with a blank). Numbers are not unique; positions are.
    int indexOfPosition(int position) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].position == position)
                return int(i);
        return -1;
    }

private:
    std::vector<NameEntry> entries_;
};

// The names-file program's own working state beside the shared ProgramState.
struct NamesFileState {
    QString NonStudFolder; // the NonStud folder of the data folder, no trailing separator
    QString StartDateText; // the day the main window loaded, "mm-dd-yy"

    std::unique_ptr<RecordFile> File; // NonStuds.DAT, open for the run
    int RecordCount = 0;
    NonStudRecord NonStudRec; // the record shown, as last saved from the window
    int CurrentRecord = 0;
    int CurrentNumber = 0;
    int CurrentListIndex = -1;
    int TemporarilyDeleted = 0; // -1 when the record shown is temporarily deleted
    std::vector<int> RecordsByName; // [1..RecordCount] record positions in name order
    std::vector<int> RecordNumbers; // [1..RecordCount] Number of each position

    NameList Names;        // the record window's name list
    RecordDisplay Display; // the record window's fields
    // Kept from showing a record to saving it.
    std::array<int16_t, NonStudRecord::CarriedNumberCount> ShownCarriedNumbers{};
    CategoryBalances ShownBalances{};
    CategoryStatus ShownStatuses;
    std::array<QString, RecordDisplay::FieldCount> UndoValues;
};

// What the names-file program's rules and windows are given.
struct NamesContext {
    AppContext& app;
    NamesFileState& names;
    // The line to the modem of the phone dialer.
    platform::SerialLine* serial = nullptr;
    ProgramState& state() const { return app.state; }
};

} // namespace bv
