#pragma once
// The 1-bit picture as it will print, for a look before anything is sent: its size in dots and millimetres at
// the printer's resolution, and a PNG of it (black dots on white).
#include "download/PictureConversion.h"

#include <QByteArray>
#include <QString>

namespace lu::download {

// "W x H dots, w x h mm at D dpi" (millimetres with one decimal).
QString previewSizeText(const MonoBitmap &bitmap, int dpi);
double dotsToMm(int dots, int dpi);

// A 1-bit grey PNG of the bitmap; empty when libpng fails.
QByteArray monoPngBytes(const MonoBitmap &bitmap);

} // namespace lu::download
