#pragma once
// Port descriptors as the tool hands them over: the one parser of platform/PortDescriptor.h, which the printer
// dialog and the CLI use too.
#include "platform/PortDescriptor.h"

#include <string>

namespace lu::portsdk {

using Descriptor = platform::PortDescriptor;

// UTF-16 text from the caller to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(const char16_t *text);

// False for anything that is not one of the four forms (also for a COM baud rate the serial driver cannot set).
inline bool parseDescriptor(const std::string &text, Descriptor *out) { return platform::parsePortDescriptor(text, out); }

} // namespace lu::portsdk
