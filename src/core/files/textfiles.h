#pragma once

#include "core/values/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace bv {

// Reads the system's sequential text files: delimited fields (a comma or the
// end of a line ends a value, blanks around it are dropped, a value that
// begins with a double quote runs to the closing quote, where two quotes stand
// for one and commas and line breaks belong to the value) and whole lines.
// Text is Windows-1252; lines end in CR LF or LF.
class LegacyTextReader {
public:
    explicit LegacyTextReader(QByteArray data);
    static std::optional<LegacyTextReader> fromFile(const QString& path);
    // Text already decoded (a file that may be UTF-8).
    static LegacyTextReader fromText(QString text);

    bool atEnd() const;
    // The next delimited field; "" at the end.
    QString field();
    // The fields up to the end of the current line (a line break inside a
    // quoted value does not end it): one record, read whatever its length.
    QStringList record();
    // The rest of the current line, without its line break.
    QString line();
    // Fields read so far ran past the end (a short or damaged file).
    bool ranOut() const { return ranOut_; }

    // What the last field() read leniently, for readers of outside files that
    // refuse it: a quote not closed on its line, a quote inside a value.
    enum class FieldFault { None, UnclosedQuote, QuoteInValue };
    FieldFault fieldFault() const { return fault_; }
    // The line (from 1) on which the last field() began.
    int fieldLine() const { return fieldLine_; }

private:
    LegacyTextReader() = default;
    void countLinesTo(int pos);
    QString quotedValue();

    QString text_;
    int pos_ = 0;
    bool ranOut_ = false;
    bool endedLine_ = true; // the last field() ended at a line break or the end
    FieldFault fault_ = FieldFault::None;
    int fieldLine_ = 1;
    int counted_ = 0;   // line breaks before counted_ are in lines_
    int lines_ = 1;
};

// Writes the system's sequential text files: quoted-and-comma form for
// records ("Write" lines; a double quote in a text is written twice, so that
// the reader gives back any text) and bare lines ("Print" lines), CR LF line ends.
class LegacyTextWriter {
public:
    using Value = std::variant<QString, double, int64_t, Currency, bool>;
    // One line of values: texts quoted, numbers bare, separated by commas.
    void writeFields(const QList<Value>& values);
    // That line's text, for files written line by line.
    static QString fieldsText(const QList<Value>& values);
    void writeLine(const QString& line);
    const QByteArray& data() const { return data_; }
    // The whole file replaced atomically.
    bool save(const QString& path, bool ownerOnly = false, QString* error = nullptr) const;
    // Appended to the end of the file (logs and upload files); on a failure the
    // file keeps its old length.
    bool append(const QString& path, QString* error = nullptr) const;

    static QString numberText(double v);

private:
    QByteArray data_;
};

} // namespace bv
