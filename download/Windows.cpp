#include "download/Windows.h"
#include "download/TfrmDLF.h"
#include "download/TfrmDLUF.h"
#include "printers/WindowRegistry.h"

namespace lu::download {

namespace {
// Created for one use, shown modally, freed when it closes.
template <typename W> void openModal(QWidget *parent)
{
    W window(parent);
    window.exec();
}
} // namespace

void registerWindows()
{
    printers::registerWindow(QStringLiteral("TfrmDLF"), openModal<TfrmDLF>);
    printers::registerWindow(QStringLiteral("TfrmDLUF"), openModal<TfrmDLUF>);
}

} // namespace lu::download
