/*
 * Wraps the command shared library: load() opens it from the library folder and resolves each name
 * in kEntryPoints into the matching slot of a process-wide pointer array. Each wrapper looks up
 * its pointer by name through entry() and calls it only when it resolved. Texts go in as UTF-16
 * copies cut to 254 units. Texts coming back are read from a zeroed 255-unit buffer whose last
 * unit is forced to zero. Before load() and after unload() every slot is null, so the wrappers
 * return false, 0 or an empty text.
 */
#include "app/CommandLibrary.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <array>

extern "C" {
typedef void (*Fn_Void)();
typedef void (*Fn_Int)(int32_t);
typedef void (*Fn_Text)(const char16_t *);
typedef uint8_t (*Fn_Bool)();
typedef uint8_t (*Fn_Transform)(const char16_t *, char16_t *);
typedef int32_t (*Fn_Permission)(const char16_t *, uint8_t *, char16_t *);
typedef uint8_t (*Fn_ShowForm)(const char16_t *);
}

namespace lu::app {

namespace {
// Size in UTF-16 units of each text buffer; inputs keep one unit for the terminating zero, so a
// 300-unit text goes in as its first 254 units.
constexpr int kBufferChars = 255;

// Every entry point of the command library, resolved in this order; most are never called by the tool.
constexpr const char *kEntryPoints[] = {
    "CmdsInit", "CmdsUnInit", "Cmn_GetHexadecimalStrNum", "Cmn_HexadecimalStrToBytes",
    "Cmn_BytesToStrByCharUntilZero", "Cmds_SetPrinterDefName", "Cmds_SetPrinterBasName", "Cmds_SetToolType",
    "Cmds_SetOemCo", "Cmds_TrySetAppToReady", "Cmds_GetAppIsReady", "Cmds_TransformPrtName",
    "Cmds_TransformPrtMapModel", "Cmds_DoAfterInitPara_SetPermission", "Cmds_SetIsDebug", "Cmds_SetBaseDbgPath",
    "Cmds_SetLogFile", "Cmds_GetPrtFirmwareLastOutputInfo", "Cmds_GetPermissionByNo", "Cmds_GetCommandHexStr_ByKey",
    "Cmds_RegIoIsPortOpen", "Cmds_RegIoOpenPort", "Cmds_RegIoClosePort", "Cmds_RegIoWriteData", "Cmds_RegIoReadData",
    "Cmds_RegIoReadBuf", "Cmds_RegIoReadDataEOF", "Cmds_RegIoReadBufEOF", "Cmds_IsPortOpen", "Cmds_OpenPort",
    "Cmds_ClosePort", "Cmds_WriteData", "Cmds_ReadData", "Cmds_ReadBuf", "Cmds_ReadDataEOF", "Cmds_ReadBufEOF",
    "Cmds_PrtDown_FontLib_font_download", "Cmds_PrtDown_FontLib_font_download__Stop", "Cmds_RegCommunicationED",
    "Cmds_PrtExecuteCmd_PrintConfigInfo", "Cmds_ShowForm",
};
// Also the size of the fn array, so index i in kEntryPoints and in fn always names the same entry
// point.
constexpr size_t kCount = sizeof(kEntryPoints) / sizeof(kEntryPoints[0]);

// fn[i] holds the resolved address of kEntryPoints[i], or null when that name did not resolve.
struct Library {
    platform::DynamicLibrary lib;
    std::array<void *, kCount> fn{};
};

// Function-local static, built on first use and shared by every wrapper and by load() and
// unload().
Library &lib()
{
    static Library l;
    return l;
}

// Linear search with qstrcmp; a name absent from kEntryPoints gives nullptr exactly like an
// unresolved one, so its wrapper does nothing.
template <typename Fn> Fn entry(const char *name)
{
    for (size_t i = 0; i < kCount; ++i)
        if (qstrcmp(kEntryPoints[i], name) == 0)
            return reinterpret_cast<Fn>(lib().fn[i]);
    return nullptr;
}

QString libraryPath() { return platform::prtDllFolder() + QStringLiteral("PrtCommandsDll.so"); }

// The returned temporary lives until the end of the full call expression, so c_str() stays valid
// for the whole library call.
std::u16string u16(const QString &s)
{
    // Input texts are at most 254 characters.
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()), std::min<qsizetype>(s.size(), kBufferChars - 1));
}

void callText(const char *name, const QString &text)
{
    if (auto f = entry<Fn_Text>(name))
        f(u16(text).c_str());
}

QString transform(const char *name, const QString &input, bool *flag)
{
    if (flag)
        *flag = false;
    auto f = entry<Fn_Transform>(name);
    if (!f)
        return QString();
    // Zeroed so that an output the library leaves untouched reads back as an empty text.
    char16_t out[kBufferChars] = {};
    const uint8_t r = f(u16(input).c_str(), out);
    // Set only after a real call; any nonzero return byte counts as true.
    if (flag)
        *flag = r != 0;
    // Ensures a terminating zero even when the library fills all 255 units, so fromUtf16 reads at
    // most 254.
    out[kBufferChars - 1] = 0;
    return QString::fromUtf16(out);
}
} // namespace

// Slots are cleared before anything else, so a failed load leaves every wrapper inert rather than
// pointing into an old library.
bool CommandLibrary::load()
{
    Library &l = lib();
    l.fn.fill(nullptr);
    l.lib.unload(); // a library kept from an earlier load (its file was gone at unload)
    // A missing file returns false without touching the handle, which was just unloaded.
    if (!QFileInfo::exists(libraryPath()))
        return false;
    if (!l.lib.load(libraryPath()))
        return false;
    // Names the library lacks stay null; only load failure itself returns false.
    for (size_t i = 0; i < kCount; ++i)
        l.fn[i] = l.lib.resolve(kEntryPoints[i]);
    return true;
}

// Slots are cleared even when the file is gone; the handle then stays open and the next load()
// releases it.
void CommandLibrary::unload()
{
    Library &l = lib();
    l.fn.fill(nullptr);
    if (QFileInfo::exists(libraryPath()))
        l.lib.unload();
}

bool CommandLibrary::isLoaded() { return lib().lib.isLoaded(); }

// Names come out in kEntryPoints order, skipping unresolved ones.
QStringList CommandLibrary::resolvedEntryPoints()
{
    QStringList out;
    for (size_t i = 0; i < kCount; ++i)
        if (lib().fn[i])
            out << QString::fromLatin1(kEntryPoints[i]);
    return out;
}

void CommandLibrary::CmdsInit()
{
    if (auto f = entry<Fn_Void>("CmdsInit"))
        f();
}

void CommandLibrary::CmdsUnInit()
{
    if (auto f = entry<Fn_Void>("CmdsUnInit"))
        f();
}

void CommandLibrary::setIsDebug(bool on)
{
    if (auto f = entry<Fn_Int>("Cmds_SetIsDebug"))
        f(on ? 1 : 0);
}

void CommandLibrary::setBaseDbgPath(const QString &path) { callText("Cmds_SetBaseDbgPath", path); }
void CommandLibrary::setLogFile(const QString &path) { callText("Cmds_SetLogFile", path); }
void CommandLibrary::setToolType(const QString &toolType) { callText("Cmds_SetToolType", toolType); }
void CommandLibrary::setOemCo(const QString &oemCo) { callText("Cmds_SetOemCo", oemCo); }
void CommandLibrary::setPrinterDefName(const QString &name) { callText("Cmds_SetPrinterDefName", name); }
void CommandLibrary::setPrinterBasName(const QString &name) { callText("Cmds_SetPrinterBasName", name); }

void CommandLibrary::trySetAppToReady()
{
    if (auto f = entry<Fn_Void>("Cmds_TrySetAppToReady"))
        f();
}

// Without the entry point this is false; any nonzero byte from the library means ready.
bool CommandLibrary::getAppIsReady()
{
    auto f = entry<Fn_Bool>("Cmds_GetAppIsReady");
    return f && f() != 0;
}

QString CommandLibrary::transformPrtName(const QString &name, bool *changed)
{
    return transform("Cmds_TransformPrtName", name, changed);
}

QString CommandLibrary::transformPrtMapModel(const QString &model, bool *flag)
{
    return transform("Cmds_TransformPrtMapModel", model, flag);
}

// The flag and the output buffer are scratch and dropped; only the library's return code is passed
// back, 0 when the entry point is missing.
int32_t CommandLibrary::getPermissionByNo(const QString &number)
{
    auto f = entry<Fn_Permission>("Cmds_GetPermissionByNo");
    if (!f)
        return 0;
    uint8_t flag = 0;
    char16_t out[kBufferChars] = {};
    return f(u16(number).c_str(), &flag, out);
}

// False both when the entry point is missing and when the library returns 0.
bool CommandLibrary::showForm(const QString &formName)
{
    auto f = entry<Fn_ShowForm>("Cmds_ShowForm");
    return f && f(u16(formName).c_str()) != 0;
}

} // namespace lu::app
