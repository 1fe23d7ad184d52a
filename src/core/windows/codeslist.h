#pragma once

#include <QStringList>

class QListWidget;

namespace bv {

// The codes list of both programs' code windows: fixed-pitch lines flowing
// down two columns, as high as the longer column.
void SetUpCodesList(QListWidget* list);
void FillCodesList(QListWidget* list, const QStringList& lines);

} // namespace bv
