/*
 * Wraps dlopen, dlclose and dlsym around one handle; load closes any earlier handle first and
 * keeps the path and the loader's error text.
 */
#include "platform/DynamicLibrary.h"

#include <QFile>
#include <dlfcn.h>

namespace lu::platform {

DynamicLibrary::~DynamicLibrary() { unload(); }

bool DynamicLibrary::load(const QString &path)
{
    unload();
    m_path = path;
    m_error.clear();
    // RTLD_NOW binds every symbol at load, so an unresolved dependency fails here rather than at a
    // later call.
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *e = dlerror();
        m_error = e ? QString::fromLocal8Bit(e) : QStringLiteral("cannot load %1").arg(path);
    }
    return m_handle != nullptr;
}

void DynamicLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

void *DynamicLibrary::resolve(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace lu::platform
