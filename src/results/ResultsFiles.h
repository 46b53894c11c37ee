#pragma once

// File dialog filters.

#include <QString>
#include <QStringList>

// "Description (*.a;*.b)|*.a;*.b|" over the non-empty extensions; empty when there is none.
QString BuildFileFilter(const QString& description, const QStringList& extensions);
// "Energy Files (*.KRVLEProj)|*.KRVLEProj|".
QString ProjectOpenFilter();
// "Korvale Energy File Files (*.KRVLEProj)|*.KRVLEProj|".
QString ProjectSaveFilter();
