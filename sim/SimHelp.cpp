/*
 * Returns the fixed text that --help prints: usage, every option with its default and range, the
 * record kinds, the fault syntax and notes on how the simulated printer answers. Nothing in it is
 * computed, so each default and range it states (for example 4194304 flash bytes, which is
 * 4*1024*1024, or --rfid-power 0-150) has to be edited by hand together with the PrinterConfig
 * initialisers and the bounds checked in SimOptions.cpp. Every option in the options() table, plus
 * --printer and --help, is expected to appear somewhere in this text.
 */
#include "sim/SimOptions.h"

namespace lu::sim {

// QStringLiteral builds the string data at compile time, so each call returns the same text
// without parsing or allocating per character.
QString helpText()
{
    // A raw string literal: the backslash sequences shown to the user, such as \r, \n, \t and \xHH
    // under --scan, stay two literal characters each instead of becoming control bytes. The
    // literal ends at the first right parenthesis that is directly followed by a double quote, so
    // any added example that writes a quote right after a closing parenthesis would cut the text
    // short there. The text starts on the usage line and ends with a newline, because the opening
    // and closing delimiters sit right next to the text.
    return QStringLiteral(R"(labelprinter-sim: simulated label printers on TCP ports or ptys, for tests and demos.

Usage: labelprinter-sim [OPTIONS] [--printer OPTIONS]...
Options before the first --printer apply to every printer; each --printer starts one more printer.
On start it prints one line per transport and flushes: "LISTEN 127.0.0.1:<port>" or "PTY <path>".
SIGUSR1 rewrites the state files now; SIGTERM and SIGINT end the simulator after recording what is pending.

  --help                  this text.

Transports (at least one per printer):
  --listen ADDR:PORT      TCP listener, e.g. 127.0.0.1:0 (0 picks a free port). Every connection talks to
                          the same printer state; the tool may connect and disconnect for every function.
  --pty                   a pseudo terminal; the tool opens the printed slave path as a serial port.

Model:
  --model NAME            model profile. The command language comes from <program dir>/files/ProtocolType.ini
                          (section Protocol, keys CPCL, TSPL, ESC, ZPL, tested in that order; none: TSPL);
                          files/PrinterTypeList_Label.ini section ParameterSet: GDS = key/value printer,
                          HaveTwoProtocol = answers 1B 1B 08, VersionLength4 = 4-byte version answer.
  --catalog DIR           read the catalog from DIR (or DIR/files) instead of the program folder.
  --name NAME             the printer's name in records (default: the model).
  --lang L                TSPL, CPCL, ESC, ZPL or EPL.
  --dpi N                 resolution (getval "dpi"); default 203.
  --version A.B.C[.D]     firmware version bytes answering ZZZGETVERSION; default 1.0.0. getval "version"
                          answers A.BB.C (minor with two digits), "printer_version" V A.BB.C.
  --ppl TEXT              answer of getval "ppl" (default tsc, zpl, epl ... after the language).
  --protocol-query on|off whether 1B 1B 08 is answered (one byte: 0 ESC, 1 TSPL, 3 CPCL, 4 ZPL, 5 EPL).
  --key-value on|off      mark the printer as a key/value (GDS) printer in its state.
  --set KEY=VALUE         a value of the key/value store (repeatable); also mileage and factory_produce_time.
  --key NUM=HEX           a numbered key's value bytes, e.g. --key 416=2C01 (repeatable).
  --block HEX             the 256-byte parameter block; its checksum (bytes 254/255) is always made right.
  --block-byte OFF=VAL    one byte of the parameter block (offsets 0-253, repeatable).
  --flash-capacity N      bytes of the E_ storage (default 4194304).
  --ram-capacity N        bytes of the R_ storage (default 524288).
  --file KIND:NAME:SIZE   a stored file at start, e.g. bitmaps:E_logo.GRF:1200 or fonts:R_A.TTF:5000.
  --mileage N             getval "mileage" (decimal text).
  --journey N             ZZZGETJOURNEY answer: 4 bytes, most significant first (default 10000).
  --produce-date TEXT     getval "factory_produce_time" (default 20240115; sent without an end byte).
  --status HEX            the 20 bytes answering getval "printer_status" (default: byte 18 = 02, stand-by).
  --status-byte IDX=VAL   one status byte (flags live in bytes 17 and 18).
  --rfid-tag HEX          the tag's 12 data bytes.  --rfid-no-tag: no tag in front of the head.
  --rfid-power N          transmit power 0-150.  --rfid-rssi N: RSSI threshold 0-255.
  --rfid-version TEXT     getval "rfid_version".
  --rfid-cpcl             tag commands wait for the next CPCL job's PRINT (the CPCL RFID model).
  --rfid-error            the RFID module answers "error" to every tag command.
  --rfid-write-fails      tag writes are not stored: "w" answers "NG" NUL "NG" NUL, "s" answers "NG" NUL.
  --rfid-delay MS         tag answers go out MS milliseconds late (also the CPCL job's answer).
  --scan TEXT             a scan answering do "scan_trigger" (repeatable, a queue; \r \n \t \xHH escapes).
  --scan-delay MS         the scan goes out MS milliseconds after its trigger (default 0).
  --scan-silent N         the first N triggers get no answer (nothing in front of the scanner yet).
  --pack-length N         BIN update packet length (getval "pack_length", 4 bytes LE); default 4096.
  --ota-crc packet|standard  CRC the printer checks in BIN packets: packet (register starts at 0, result
                          complemented; "abc" gives 359A672F, the default) or standard CRC-32 (352441C2).
  --ota-reopen-ms N       on entering the update mode (do "enter_ota" or 1D 75 55 AA) the printer restarts:
                          it drops its TCP connections and takes none for N ms (default 0: no restart).
                          The received package goes to package.bin in --files-dir.
  --dfu-final-ms N        quiet time after a package section before the final status byte (default 1000).
  --job-idle-ms N         quiet time that ends a plain text job (ESC, CPCL line print); default 1000.
  --codepage N            Windows code page of job texts (default 1252; UTF-8 jobs are recognised and
                          shown as UTF-8); the record's "texts" and "lines" are decoded in it.
  --stall-ms N            quiet time after which an incomplete frame is recorded as raw (default 1500).
  --text-end nul|none     end byte after text answers of getval (default nul).

Record and state:
  --record FILE           JSON lines, one per frame, answer, job or event: "dir" in|out|note, "kind",
                          decoded fields, "hex" (bytes, two digits and a blank each), "conn", "seq", "ms".
                          Frames over 4096 bytes keep their first 4096 bytes in "hex" unless --record-full.
  --state FILE            JSON state rewritten after every exchange: key/value store, numbered keys,
                          parameter block hex, storages and files, counters, actions, the last jobs,
                          jobs_count (complete jobs), incomplete_jobs, pending_job_lines, transfer and
                          update state.
  --files-dir DIR         write every stored file (and the BIN image as update.bin) into DIR.

Kinds in the record (also the KIND of --fault):
  getval, setval, do (selector: the key; delete, print, scan_trigger ...), getkey, setkey (selector: the key
  number), announce (do "download" / do "userfont_download"; selector: download, userfont_download, the
  storage word or the encoding), packet (1036-byte block transfer packets; selector: storage word or userfonts),
  protocol (1B 1B 08), version (ZZZGETVERSION), journey (ZZZGETJOURNEY), block-read (ZZZCR LF / 12 62),
  block-write (ZZZCW / 12 63 + 256 bytes), dfu-header, dfu-final, dfu-data, ota-packet, job (selector: the
  language), command (selector: learn, self-test, module-test, factory-reset, dfu-mode, update-mode,
  print-first), raw (bytes that form no frame).

Faults: --fault KIND[:SELECTOR][@N]=ACTION[:ARG]   (repeatable; all matching faults apply)
  @N applies the fault to the Nth matching exchange only; without it, to every one.
  none              no answer (the command still takes effect)
  late:MS           the answer goes out MS milliseconds late (later answers wait behind it)
  short[:N]         only the first N bytes of the answer (default: half of it)
  checksum          a wrong checksum (block read bytes 254/255, packet answer bytes 10/11; else the last byte)
  status:CODE       a status code in the answer (packet answer bytes 8-9, package status byte, BIN answer byte
                    7, protocol byte); the answer's own checksum stays right
  refuse            the printer refuses: announcement answered "NG", delete answered "NG", block write and
                    setval not stored, packet status 6, package header status 2, BIN status 5
  disconnect[:N]    drop the connection: without N (or with @N) instead of answering; with N after the Nth
                    answer, e.g. packet=disconnect:3 acknowledges three packets and then hangs up
  garbage[:N]       N pseudo-random bytes instead of the answer (default: the answer's length, at least 8);
                    also sent where the printer would not answer
  corrupt:OFFSET    invert the answer's byte at OFFSET
  Examples: --fault getval:ppl=none  --fault block-read=late:800  --fault packet=disconnect:3
            --fault packet@2=status:1  --fault announce=refuse  --fault dfu-header=status:3

Printer behaviour worth knowing:
  Text answers of getval end with a NUL byte; printer_status and pack_length are binary; the production date
  has no end byte. setval answers nothing (except the RFID levels); delete answers "OK"; save_param_zone "OK".
  Announcements answer exactly "OK" (or "NG"). Packet answers: bytes 0-7 of the packet, status (0 taken,
  1 checksum, 2 storage full, 3 out of order, 4 length, 5 not announced, 6 refused), sum of bytes 0-9.
  A parameter block write whose first byte is not 78 or whose checksum is wrong is not stored.
  A firmware package ends when no header follows within --dfu-final-ms; then the final status byte goes out.
  The package belongs to the connection that sends its first header byte (do "dfu" may come on another one);
  other connections are answered as usual meanwhile, and when its connection closes in the middle of a section
  (header or data) the package ends, as a real printer resets.
  BIN answers: 1B 1C 26, bytes received (4, LE), status (0 ok, 1 CRC, 2 offset, 3 not in update mode,
  4 too long, 5 refused).
  factory_default, 1B 21 52 and 1B 1B 20 restore the key/value store, numbered keys and parameter block.
)");
}

} // namespace lu::sim
