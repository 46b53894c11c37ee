#pragma once

// The program's pictures, drawn rather than stored so that they stay sharp at any size.

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The main window's backdrop: the product name, what the three toolbar commands do and a
// power-versus-flow chart of a throttled fan against a drive.
void PaintBackdrop(QPainter& painter, const QRectF& area);

// The product band of the splash screen and the about box.
void PaintBrandBand(QPainter& painter, const QRectF& area);

// A picture of `size` pixels: the band filling it (splash screen).
QPixmap SplashPicture();

// One of the icons in images/ ("new_project", ...) at `size` pixels square.
QPixmap ShellIcon(const QString& name, int size);
