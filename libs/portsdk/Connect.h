#pragma once
// Opening the transport a port descriptor names.
#include "libs/portsdk/Descriptor.h"
#include "libs/portsdk/Transport.h"

#include <memory>
#include <string>

namespace lu::portsdk {

// kOk and the open transport, or the failure code.
int32_t openTransport(const Descriptor &descriptor, std::unique_ptr<Transport> *out);

// The device a COM or LPT name stands for under the current map files; empty when there is none.
std::string resolvePortDevice(const std::string &portName);

// The folder this library was loaded from (the program folder), with a trailing '/'.
std::string libraryFolder();

} // namespace lu::portsdk
