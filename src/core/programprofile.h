#pragma once

#include <QString>

namespace bv {

// The two programs share the core's messages, print routines and small windows;
// the names-file program words and lays some of them out differently. Each
// program sets its profile once at start.
struct ProgramProfile {
    enum class Kind { Office, NamesFile };
    Kind kind = Kind::Office;
    // How messages and printouts name the program.
    QString Word = QStringLiteral("Brelvano");

    bool namesFile() const { return kind == Kind::NamesFile; }

    static ProgramProfile Office() { return {}; }
    static ProgramProfile NamesFile() { return {Kind::NamesFile, QStringLiteral("BVW")}; }
};

} // namespace bv
