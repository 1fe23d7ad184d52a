/*
 * Reads and builds comma-delimited text held whole in memory. The reader decodes its bytes once
 * and then moves a single position forward, which field(), record() and line() share, so they can
 * be mixed on one text. field() also leaves behind whether the value ended its line, what was
 * irregular in it and where it began; record() relies on the first of these to know when to stop.
 * The writer gathers encoded lines in a buffer, and the disk is touched only by save() or
 * append().
 */
#include "core/files/textfiles.h"

#include "core/files/datafileopener.h"
#include "core/files/paths.h"
#include "core/values/legacy.h"

#include <QFile>
#include <cmath>

namespace bv {

LegacyTextReader::LegacyTextReader(QByteArray data) : text_(legacy::fromCp1252(data)) {}

LegacyTextReader LegacyTextReader::fromText(QString text) {
    LegacyTextReader r;
    r.text_ = std::move(text);
    return r;
}

void LegacyTextReader::countLinesTo(int pos) {
    for (; counted_ < pos && counted_ < text_.size(); ++counted_) {
        const QChar c = text_[counted_];
        if (c == QLatin1Char('\n') ||
            (c == QLatin1Char('\r') &&
             (counted_ + 1 >= text_.size() || text_[counted_ + 1] != QLatin1Char('\n'))))
            ++lines_;
    }
}

std::optional<LegacyTextReader> LegacyTextReader::fromFile(const QString& path) {
    QFile f(path);
    if (!OpenDataFile(f, QIODevice::ReadOnly))
        return std::nullopt;
    return LegacyTextReader(f.readAll());
}

// Looks ahead without moving the position. A 0x1A character left at the end does not count as
// data.
bool LegacyTextReader::atEnd() const {
    // Only blanks and line breaks left counts as the end, as EOF does after the last line.
    for (int i = pos_; i < text_.size(); ++i) {
        QChar c = text_[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QChar(0x1A))
            return false;
    }
    return true;
}

// Expects the position just after the opening quote and leaves it just after the closing one. From
// a""b", it returns a"b with QuoteInValue; a value that also spans lines reports UnclosedQuote
// instead.
QString LegacyTextReader::quotedValue() {
    const int n = text_.size();
    const int start = pos_;
    // Two quotes stand for one; the value runs to the quote that stands alone,
    // over line breaks too.
    QString out;
    bool doubled = false;
    bool spansLines = false;
    for (int i = start; i < n; ++i) {
        if (text_[i] != QLatin1Char('"')) {
            spansLines = spansLines || text_[i] == QLatin1Char('\r') || text_[i] == QLatin1Char('\n');
            out += text_[i];
        } else if (i + 1 < n && text_[i + 1] == QLatin1Char('"')) {
            out += QLatin1Char('"');
            doubled = true;
            ++i;
        } else {
            // What outside files are refused for: a line break or a quote in a value.
            fault_ = spansLines ? FieldFault::UnclosedQuote
                     : doubled  ? FieldFault::QuoteInValue
                                : FieldFault::None;
            pos_ = i + 1;
            return out;
        }
    }
    // No quote closes it: to the first quote there is, or else to the line's end.
    fault_ = FieldFault::UnclosedQuote;
    // Reached when every remaining quote is one of a pair, or there is none. With ab""c left, the
    // value is ab and field() skips the rest up to the delimiter; stopping at the line's end
    // otherwise keeps the following lines readable.
    const int quote = text_.indexOf(QLatin1Char('"'), start);
    int end = quote;
    if (quote < 0) {
        end = start;
        while (end < n && text_[end] != QLatin1Char('\r') && text_[end] != QLatin1Char('\n'))
            ++end;
    }
    pos_ = quote < 0 ? end : quote + 1;
    return text_.mid(start, end - start);
}

QString LegacyTextReader::field() {
    const int n = text_.size();
    fault_ = FieldFault::None;
    // Stays true unless a comma is consumed below, so record() also stops when the text runs out.
    // "a," at the very end gives two fields, the second empty and with ranOut() set.
    endedLine_ = true;
    if (pos_ >= n) {
        ranOut_ = true;
        return QString();
    }
    while (pos_ < n && (text_[pos_] == QLatin1Char(' ') || text_[pos_] == QLatin1Char('\t')))
        ++pos_;
    countLinesTo(pos_);
    fieldLine_ = lines_;
    // A field may start on the next line when the previous line ended a value.
    QString out;
    if (pos_ < n && text_[pos_] == QLatin1Char('"')) {
        ++pos_;
        out = quotedValue();
        // skip to the delimiter
        while (pos_ < n && text_[pos_] != QLatin1Char(',') && text_[pos_] != QLatin1Char('\r') &&
               text_[pos_] != QLatin1Char('\n')) {
            // Text between the closing quote and the delimiter is dropped: "a"b gives a and a
            // fault, while blanks there are accepted. A fault already found is kept.
            if (fault_ == FieldFault::None && !text_[pos_].isSpace())
                fault_ = FieldFault::QuoteInValue;
            ++pos_;
        }
    } else {
        int start = pos_;
        while (pos_ < n && text_[pos_] != QLatin1Char(',') && text_[pos_] != QLatin1Char('\r') &&
               text_[pos_] != QLatin1Char('\n'))
            ++pos_;
        out = text_.mid(start, pos_ - start).trimmed();
        if (out.contains(QLatin1Char('"')))
            fault_ = FieldFault::QuoteInValue;
    }
    // consume one delimiter: a comma, or a line break (CR LF, CR or LF)
    if (pos_ < n) {
        if (text_[pos_] == QLatin1Char(',')) {
            ++pos_;
            endedLine_ = false;
        } else if (text_[pos_] == QLatin1Char('\r')) {
            ++pos_;
            if (pos_ < n && text_[pos_] == QLatin1Char('\n'))
                ++pos_;
        } else if (text_[pos_] == QLatin1Char('\n')) {
            ++pos_;
        }
    }
    return out;
}

// An empty line gives one empty field, not an empty list.
QStringList LegacyTextReader::record() {
    QStringList out;
    do
        out << field();
    while (!endedLine_);
    return out;
}

QString LegacyTextReader::line() {
    const int n = text_.size();
    if (pos_ >= n) {
        ranOut_ = true;
        return QString();
    }
    int start = pos_;
    while (pos_ < n && text_[pos_] != QLatin1Char('\r') && text_[pos_] != QLatin1Char('\n'))
        ++pos_;
    QString out = text_.mid(start, pos_ - start);
    if (pos_ < n && text_[pos_] == QLatin1Char('\r'))
        ++pos_;
    if (pos_ < n && text_[pos_] == QLatin1Char('\n'))
        ++pos_;
    return out;
}

QString LegacyTextWriter::numberText(double v) {
    // Below 1e15 a whole number is written without exponent or decimals: 3.0 becomes 3, while 1e15
    // itself takes the general form, 1e+15.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

QString LegacyTextWriter::fieldsText(const QList<Value>& values) {
    QString line;
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            line += QLatin1Char(',');
        const Value& v = values[i];
        if (auto s = std::get_if<QString>(&v)) {
            QString text = *s;
            line += QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                    QLatin1Char('"');
        }
        else if (auto d = std::get_if<double>(&v))
            line += numberText(*d);
        else if (auto n = std::get_if<int64_t>(&v))
            line += QString::number(*n);
        else if (auto c = std::get_if<Currency>(&v))
            line += c->toPlain();
        else if (auto b = std::get_if<bool>(&v))
            line += *b ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    }
    return line;
}

void LegacyTextWriter::writeFields(const QList<Value>& values) {
    writeLine(fieldsText(values));
}

void LegacyTextWriter::writeLine(const QString& line) {
    data_.append(legacy::toCp1252(line));
    data_.append("\r\n");
}

bool LegacyTextWriter::save(const QString& path, bool ownerOnly, QString* error) const {
    return replaceFileAtomically(path, data_, ownerOnly, error);
}

// The buffer is kept afterwards, so a second call on the same writer adds all its lines again.
bool LegacyTextWriter::append(const QString& path, QString* error) const {
    return appendToFile(path, data_, error);
}

} // namespace bv
