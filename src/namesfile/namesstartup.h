#pragma once

#include "core/flow.h"
#include "namesfile/namesstate.h"

#include <QString>
#include <functional>

// The names-file program's start and the settings it reads. It writes none of
// the office program's settings files and never writes the password file.
namespace bv {

// Makes the state speak as the names-file program: its profile and the fixed
// values of its start (line break, print width, date format).
void UseNamesFileProfile(ProgramState& state);
// DataRoot from UserPath.ini; a missing or empty file, or a name that is no
// plain file, is reported and the program ends.
Flow ReadNamesDataRoot(AppContext& ctx);
// BVWStud.ini read without writing it (a missing, short or unreadable file
// ends the program), NonStudFolder set (a missing folder ends the program, nothing is
// made), then the bulk e-mail folder and its marker made sure of.
Flow LoadConfiguration(NamesContext& nc);
// BVWMail.INI read without writing it; a missing file leaves the values empty.
void LoadMailSettings(AppContext& ctx);
// The printer's fonts and the default print font.
void LoadPrinterFonts(AppContext& ctx);
// The settings, then the record file as the record window loads it: the file
// opened, the name list and both order tables built, the first entry shown.
// hold is asked as soon as the data folder is known, before anything in it is
// read or written; false ends the start there.
Flow StartNamesFile(NamesContext& nc, const std::function<bool()>& hold = {});

// The school line of the main window: the school name, a line break, the year,
// with the location's name first unless it is the school's name.
QString SchoolCaption(const ProgramState& state);

// The boxes of the main window.
bool ExitQuestion(AppContext& ctx); // true: end the program
void AboutBox(AppContext& ctx);
void AddressDefaultsMessage(AppContext& ctx);

} // namespace bv
