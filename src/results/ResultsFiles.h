#pragma once

// File dialog filters and the folder for temporary files (chart pictures, the e-mailed report).

#include <QString>
#include <QStringList>

// "Description (*.a;*.b)|*.a;*.b|" over the non-empty extensions; empty when there is none.
QString BuildFileFilter(const QString& description, const QStringList& extensions);
// "Energy Files (*.KRVLEProj)|*.KRVLEProj|".
QString ProjectOpenFilter();
// "Korvale Energy File Files (*.KRVLEProj)|*.KRVLEProj|".
QString ProjectSaveFilter();
// The operating system's folder for temporary files, without a trailing separator: join names
// with QDir(TempFolder()).filePath(name).
QString TempFolder();
