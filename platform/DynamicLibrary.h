#pragma once
#include <QString>

namespace lu::platform {

// A shared object loaded at run time (dlopen/dlsym). Loading records why it failed; a missing entry point
// resolves to nullptr and never stops the caller.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    bool load(const QString &path);
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }
    void *resolve(const char *name) const;
    template <typename Fn> Fn resolveAs(const char *name) const { return reinterpret_cast<Fn>(resolve(name)); }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    void *m_handle = nullptr;
    QString m_path;
    QString m_error;
};

} // namespace lu::platform
