#pragma once

#include "core/files/layouts/recitalrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines of the recital's lists and reports.
namespace bv::recital {

// The list of all dances (also the change-order list): the caption and a
// blank, a line of one blank, then each dance by position with its name.
QStringList AllDancesListLines(const QString& caption, const QList<DanceRecord>& dances);

} // namespace bv::recital
