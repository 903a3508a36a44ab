// The printer list and the model list: list, models, add, modify, delete.
#include "app/CommonTexts.h"
#include "app/mdlConstLangVar.h"
#include "app/mdlGlobal.h"
#include "cli/CliCommand.h"
#include "cli/CliMessageService.h"
#include "cli/CliOutput.h"
#include "cli/CliSession.h"
#include "printers/PrinterListFile.h"
#include "printers/RecordCheck.h"

namespace lu::cli {

using printers::PrinterListFile;
using printers::PrinterRecord;

namespace {
QJsonObject recordObject(const CommandContext &ctx, int index, const PrinterRecord &r)
{
    QJsonObject o = ctx.result();
    o.insert(QStringLiteral("index"), index);
    o.insert(QStringLiteral("model"), r.model);
    o.insert(QStringLiteral("kind"), r.kind);
    o.insert(QStringLiteral("descriptor"), r.descriptor);
    return o;
}

QString recordLine(int index, const PrinterRecord &r)
{
    return QStringLiteral("%1\t%2\t%3\t%4").arg(index).arg(r.model, r.kind, r.descriptor);
}

// MODEL KIND DESCRIPTOR from the arguments at `first`; the kind in upper case as the dialog writes it.
PrinterRecord recordFromArgs(const CommandContext &ctx, int first)
{
    const PrinterRecord r{ctx.inv.args.at(first), ctx.inv.args.at(first + 1).toUpper(), ctx.inv.args.at(first + 2)};
    const QString problem = printers::recordProblem(r, app::state().modelList);
    if (!problem.isEmpty())
        ctx.usage(problem);
    return r;
}

// N of modify and delete: an index of the list as it is now.
int indexArg(const CommandContext &ctx, const QList<PrinterRecord> &records)
{
    const int index = int(ctx.number(ctx.inv.args.at(0), 0, 1000000, QStringLiteral("N")));
    if (index >= records.size())
        ctx.usage(QStringLiteral("there is no printer %1: the list holds %2 (0 to %3)")
                      .arg(index)
                      .arg(records.size())
                      .arg(records.size() - 1));
    return index;
}
} // namespace

int cmdModels(CommandContext &ctx)
{
    for (const QString &model : app::state().modelList) {
        QJsonObject o = ctx.result();
        o.insert(QStringLiteral("model"), model);
        ctx.out.result(o, model);
    }
    return kExitOk;
}

int cmdList(CommandContext &ctx)
{
    const QList<PrinterRecord> records = ctx.session.loadPrinterList();
    for (int i = 0; i < records.size(); ++i)
        ctx.out.result(recordObject(ctx, i, records.at(i)), recordLine(i, records.at(i)));
    return kExitOk;
}

int cmdAdd(CommandContext &ctx)
{
    const PrinterRecord record = recordFromArgs(ctx, 0);
    // As in the window: the list is loaded (and a missing one gets its default record) before the dialog adds.
    ctx.session.loadPrinterList();
    QString error;
    if (!PrinterListFile::append(record, &error))
        return ctx.fail(error);
    // Other processes may have added printers at the same time: the index is where this one landed.
    const int index = int(PrinterListFile::readRecords().lastIndexOf(record));
    ctx.out.result(recordObject(ctx, index, record), recordLine(index, record));
    return kExitOk;
}

int cmdModify(CommandContext &ctx)
{
    const PrinterRecord record = recordFromArgs(ctx, 1);
    const QList<PrinterRecord> records = ctx.session.loadPrinterList();
    const int index = indexArg(ctx, records);
    QString error;
    if (!PrinterListFile::replace(index, record, &error, &records.at(index)))
        return ctx.fail(error);
    ctx.out.result(recordObject(ctx, index, record), recordLine(index, record));
    return kExitOk;
}

int cmdDelete(CommandContext &ctx)
{
    QList<PrinterRecord> records = ctx.session.loadPrinterList();
    const int index = indexArg(ctx, records);
    // The window disables its delete button at one row: the list never becomes empty.
    if (records.size() <= 1)
        return ctx.fail(QStringLiteral("The only printer of the list cannot be deleted."));
    if (!ctx.messages.question(app::CommonTexts::titleWarn(),
                               app::language::text(QStringLiteral("FormMain_Label_MSGDeletePrinter"))))
        return kExitFailed;
    const PrinterRecord removed = records.takeAt(index);
    QString error;
    if (!PrinterListFile::remove(index, removed, &error))
        return ctx.fail(error); // nothing was deleted
    ctx.out.result(recordObject(ctx, index, removed), QStringLiteral("deleted ") + recordLine(index, removed));
    return kExitOk;
}

} // namespace lu::cli
