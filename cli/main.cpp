// labelutility-cli: the command-line front end over the tool's printer list, feature tables and functions.
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    lu::app::state().toolKind = 2; // the Label tool
    QCoreApplication application(argc, argv);
    return lu::cli::runCli(application.arguments().mid(1));
}
