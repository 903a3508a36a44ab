// Our command library: name transforms and permission values per model, from PrtCommands.ini beside it.
// Texts are zero-terminated UTF-16; output buffers hold 255 characters.
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace {
constexpr int kBufferChars = 255;

struct State {
    std::mutex lock;
    bool debug = false;
    bool ready = false;
    QString baseDbgPath, logFile, toolType, oemCo, defName, basName;
} g;

QString fromU16(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

void copyOut(const QString &text, char16_t *out)
{
    if (!out)
        return;
    const int n = std::min<int>(static_cast<int>(text.size()), kBufferChars - 1);
    for (int i = 0; i < n; ++i)
        out[i] = text.at(i).unicode();
    out[n] = 0;
}

QString tablePath()
{
    const QString env = qEnvironmentVariable("LABELUTILITY_PRTCOMMANDS");
    if (!env.isEmpty())
        return env;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&tablePath), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/PrtCommands.ini");
    return QStringLiteral("PrtCommands.ini");
}

QString lookup(const QString &section, const QString &key)
{
    return lu::platform::IniFile::read(tablePath(), section, key);
}

void setText(QString &field, const char16_t *value)
{
    std::lock_guard<std::mutex> l(g.lock);
    field = fromU16(value);
}
} // namespace

#define LU_EXPORT extern "C" __attribute__((visibility("default")))

LU_EXPORT void CmdsInit() {}

LU_EXPORT void CmdsUnInit()
{
    std::lock_guard<std::mutex> l(g.lock);
    g.ready = false;
}

LU_EXPORT void Cmds_SetIsDebug(int32_t on)
{
    std::lock_guard<std::mutex> l(g.lock);
    g.debug = on != 0;
}

LU_EXPORT void Cmds_SetBaseDbgPath(const char16_t *path) { setText(g.baseDbgPath, path); }
LU_EXPORT void Cmds_SetLogFile(const char16_t *path) { setText(g.logFile, path); }
LU_EXPORT void Cmds_SetToolType(const char16_t *toolType) { setText(g.toolType, toolType); }
LU_EXPORT void Cmds_SetOemCo(const char16_t *oemCo) { setText(g.oemCo, oemCo); }
LU_EXPORT void Cmds_SetPrinterDefName(const char16_t *name) { setText(g.defName, name); }
LU_EXPORT void Cmds_SetPrinterBasName(const char16_t *name) { setText(g.basName, name); }

LU_EXPORT void Cmds_TrySetAppToReady()
{
    std::lock_guard<std::mutex> l(g.lock);
    g.ready = !g.toolType.isEmpty();
}

LU_EXPORT uint8_t Cmds_GetAppIsReady()
{
    std::lock_guard<std::mutex> l(g.lock);
    return g.ready ? 1 : 0;
}

// Listed model name -> base model name. True (and the base name) when the table changes the name.
LU_EXPORT uint8_t Cmds_TransformPrtName(const char16_t *name, char16_t *out)
{
    const QString listed = fromU16(name).trimmed();
    const QString base = listed.isEmpty() ? QString() : lookup(QStringLiteral("TransformPrtName"), listed);
    if (base.isEmpty() || base == listed) {
        copyOut(listed, out);
        return 0;
    }
    copyOut(base, out);
    return 1;
}

// Model word of the model map -> port library printer name; an unknown word is answered unchanged.
LU_EXPORT uint8_t Cmds_TransformPrtMapModel(const char16_t *model, char16_t *out)
{
    const QString word = fromU16(model).trimmed();
    if (word.isEmpty()) {
        copyOut(QString(), out);
        return 0;
    }
    const QString mapped = lookup(QStringLiteral("TransformPrtMapModel"), word);
    copyOut(mapped.isEmpty() ? word : mapped, out);
    return 1;
}

// The permission value of a ten-digit number for the printer named by Cmds_SetPrinterBasName; 0 when unknown.
LU_EXPORT int32_t Cmds_GetPermissionByNo(const char16_t *number, uint8_t *outByte, char16_t *outText)
{
    QString model;
    {
        std::lock_guard<std::mutex> l(g.lock);
        model = g.basName;
    }
    bool ok = false;
    const int32_t value = lookup(QStringLiteral("Permission:") + model, fromU16(number).trimmed()).toInt(&ok);
    if (outByte)
        *outByte = ok ? 1 : 0;
    copyOut(QString(), outText);
    return ok ? value : 0;
}

// Forms of the library exist only on Windows; the call is accepted and answers false.
LU_EXPORT uint8_t Cmds_ShowForm(const char16_t *formName)
{
    (void)formName;
    return 0;
}
