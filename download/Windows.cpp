#include "download/Windows.h"
#include "download/FormDFU_Sequoia.h"
#include "download/FormDLFile.h"
#include "download/FormGDL.h"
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
    // Firmware: the package window and the BIN window.
    printers::registerWindow(QStringLiteral("TfrmGDL"), openModal<TfrmGDL>);
    printers::registerWindow(QStringLiteral("TfrmDFU_Sequoia"), openModal<TfrmDFU_Sequoia>);
    // Pictures.
    printers::registerWindow(QStringLiteral("TfrmDLFile"), openModal<TfrmDLFile>);
    printers::registerWindow(QStringLiteral("TfrmDLFile_Juniper"), openModal<TfrmDLFile_Juniper>);
    // Fonts: TrueType fonts and font libraries.
    printers::registerWindow(QStringLiteral("TfrmDLF"), openModal<TfrmDLF>);
    printers::registerWindow(QStringLiteral("TfrmDLUF"), openModal<TfrmDLUF>);
}

} // namespace lu::download
