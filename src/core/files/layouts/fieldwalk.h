#pragma once

#include "core/files/layouts/fieldarrays.h"
#include "core/values/legacy.h"

#include <vector>

// One list of a record's fields serves both directions: a layout writes its fields once as
// `template <class Io, class R> void walk(Io& io, R& r)`, and the list is run with a reader
// to decode and with a writer to encode.
namespace bv::codec {

class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes) : b_(bytes) {}

    void i16(int off, int16_t& v) const { v = getI16(b_, off); }
    void f64(int off, double& v) const { v = getF64(b_, off); }
    void currency(int off, Currency& v) const { v = getCurrency(b_, off); }
    void text(int off, int width, QString& v) const { v = getText(b_, off, width); }
    void typedText(int off, int width, QString& v, KeptBytes& kept) const {
        v = getTypedText(b_, off, width, &kept);
    }
    template <std::size_t N> void i16s(int off, std::array<int16_t, N>& v) const {
        getI16s(b_, off, v);
    }
    template <std::size_t N> void currencies(int off, std::array<Currency, N>& v) const {
        getCurrencies(b_, off, v);
    }
    template <std::size_t N> void texts(int off, int width, std::array<QString, N>& v) const {
        getTexts(b_, off, width, v);
    }

private:
    const QByteArray& b_;
};

class FieldWriter {
public:
    explicit FieldWriter(QByteArray& bytes) : b_(bytes) {}

    void i16(int off, int16_t v) const { putI16(b_, off, v); }
    void f64(int off, double v) const { putF64(b_, off, v); }
    void currency(int off, Currency v) const { putCurrency(b_, off, v); }
    void text(int off, int width, const QString& v) const { putText(b_, off, width, v); }
    void typedText(int off, int width, const QString& v, const KeptBytes& kept) const {
        putTypedText(b_, off, width, v, kept);
    }
    template <std::size_t N> void i16s(int off, const std::array<int16_t, N>& v) const {
        putI16s(b_, off, v);
    }
    template <std::size_t N> void currencies(int off, const std::array<Currency, N>& v) const {
        putCurrencies(b_, off, v);
    }
    template <std::size_t N> void texts(int off, int width, const std::array<QString, N>& v) const {
        putTexts(b_, off, width, v);
    }

private:
    QByteArray& b_;
};

// Walks a layout once for where its date fields stand.
class DateFieldOffsets {
public:
    void f64(int off, const double&) { offsets.push_back(off); }
    template <class... Any> void i16(Any&&...) const {}
    template <class... Any> void currency(Any&&...) const {}
    template <class... Any> void text(Any&&...) const {}
    template <class... Any> void typedText(Any&&...) const {}
    template <class... Any> void i16s(Any&&...) const {}
    template <class... Any> void currencies(Any&&...) const {}
    template <class... Any> void texts(Any&&...) const {}
    std::vector<int> offsets;
};

// Walks a layout once for the width of one of its text fields, so that a box
// takes what the record keeps without a second copy of the number.
class TextFieldWidth {
public:
    explicit TextFieldWidth(const QString* field) : field_(field) {}
    void text(int, int width, const QString& v) {
        if (&v == field_)
            width_ = width;
    }
    void typedText(int off, int width, const QString& v, const KeptBytes&) { text(off, width, v); }
    template <std::size_t N> void texts(int off, int width, const std::array<QString, N>& v) {
        for (const QString& t : v)
            text(off, width, t);
    }
    template <class... Any> void i16(Any&&...) const {}
    template <class... Any> void f64(Any&&...) const {}
    template <class... Any> void currency(Any&&...) const {}
    template <class... Any> void i16s(Any&&...) const {}
    template <class... Any> void currencies(Any&&...) const {}
    int width() const { return width_; }

private:
    const QString* field_;
    int width_ = 0;
};

template <class R, class Walk> int textFieldWidth(QString R::*field, Walk walk) {
    R r;
    TextFieldWidth io(&(r.*field));
    walk(io, r);
    return io.width();
}

// The first date field of a record whose bytes no date was ever stored as
// (legacy::isStorableDayNumber): bytes that were never such a record. The
// offset of that field; -1 when every date field may be a date. The layout
// is walked once for its date fields: a file is checked record by record as
// it is read, at the cost of a few loads each.
template <class R, class Walk> int firstUnstorableDate(const QByteArray& bytes, Walk walk) {
    static const std::vector<int> offsets = [&] {
        DateFieldOffsets io;
        R r;
        walk(io, r);
        return io.offsets;
    }();
    for (const int off : offsets) {
        if (!legacy::isStorableDayNumber(getF64(bytes, off)))
            return off;
    }
    return -1;
}

template <class R, class Walk> R decodeFields(const QByteArray& bytes, Walk walk) {
    R r;
    FieldReader io(bytes);
    walk(io, r);
    return r;
}

template <class R, class Walk> QByteArray encodeFields(const R& r, Walk walk) {
    QByteArray b = blankRecord(R::Length);
    FieldWriter io(b);
    walk(io, r);
    return b;
}

} // namespace bv::codec
