#pragma once

#include "SearchFilterPass.h"

#include <QString>
#include <QStringList>

#include <functional>

// The texts of the printed search result's header: what was searched, the
// recording period and the active filters.

// One term: "<beliebiger Text>" when empty; else by position mode the term
// with "..." where it may continue, in double quotes, "NICHT " in front
// when negated.
QString DescribeTerm(const QString &term, int mode, bool negated);
// Two described terms joined by " UND " or " ODER "; a second term that is
// "<beliebiger Text>" adds nothing.
QString JoinDescriptions(const QString &first, const QString &second, bool und);

// A set list: nothing when empty; else "NICHT " when negated and the
// entries in double quotes joined by "; ", cut with "; ... " before the
// entry that would make the text reach maxWidth (measured by width).
QString DescribeSetList(
    const QStringList &entries, bool negated, const std::function<int(const QString &)> &width, int maxWidth);

// "Aufnahme-Zeitraum: " with the dates of an active date filter, else
// "< beliebig >".
QString DescribePeriod(bool dateFilterActive, const TDateFilter &dates);
// "Aktive Filter:" with one word per active filter in the printed order;
// " < Keine >" when none is active.
QString DescribeActiveFilters(const TSet40 &active);
