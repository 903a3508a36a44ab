#pragma once
// Result codes of the port libraries (libTSPL_SDK.so, libCPCL_SDK.so, libESC_SDK.so). 0 and 5 are fixed by the
// callers; -6 is left to the port layer ("no printer object", produced without calling a library).
#include <cstdint>

namespace lu::portsdk {

constexpr int32_t kOk = 0;
constexpr int32_t kAlreadyOpen = 5;        // PortOpen: this printer object has this port open already
constexpr int32_t kBadDescriptor = -1;     // the port descriptor cannot be understood
constexpr int32_t kNoSuchDevice = -2;      // no such port, device node or USB printer
constexpr int32_t kPermissionDenied = -3;  // the user may not open the device (see docs/ports.md)
constexpr int32_t kBusy = -4;              // another program or printer object holds the device
constexpr int32_t kRefused = -5;           // the network printer refused the connection
// -6 is reserved for the port layer.
constexpr int32_t kTimeout = -7;           // connect, write or read did not finish in time
constexpr int32_t kDisconnected = -8;      // the printer closed the connection or was unplugged
constexpr int32_t kUnknownHost = -9;       // the network address does not resolve
constexpr int32_t kNotOpen = -10;          // write, read or close on a printer object without an open port
constexpr int32_t kNoPrinterObject = -11;  // the handle is null or names no live printer object
constexpr int32_t kInvalidArgument = -12;  // null buffer, negative count, null handle variable
constexpr int32_t kUnreachable = -13;      // no route to the network printer
constexpr int32_t kPortSetupFailed = -14;  // the device refused the serial settings (baud rate, 8N1)
constexpr int32_t kIoError = -15;          // any other input/output error of the device

} // namespace lu::portsdk

namespace lu::portsdk {

// Waits. No call of a port library blocks longer than these bounds (plus name resolution for NET ports).
constexpr int kConnectTimeoutMs = 3000; // NET: TCP connect, over all addresses of the name
constexpr int kReadWaitMs = 1000;       // ReadData/ReadDataEOF: wait for the first byte (ReadDataTimeout: the caller's)
constexpr int kReadGapMs = 20;          // ReadData: after the first byte, take what follows within this gap
constexpr int kEofMaxMs = 10000;        // ReadDataEOF: overall bound (it also stops when no byte came for kReadWaitMs)
constexpr int kWriteStallMs = 5000;     // WriteData: give up when the device takes no byte for this long
constexpr int kCloseDrainSlackMs = 1000; // PortClose of a serial port: queued output gets its time at the baud rate
constexpr int kCloseDrainMaxMs = 30000;  //   plus this slack, at most kCloseDrainMaxMs
constexpr int kDefaultNetPort = 9100;

} // namespace lu::portsdk
