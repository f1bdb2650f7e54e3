#pragma once

// CThisMachine: what the system tells of the machine this run stands on. A machine is its machine id
// (/etc/machine-id, the same for every start of its system), a start of it is its boot id (a new one at every
// start, the same in every container on that start); never its host name: another machine may carry the same
// one. Its processes are CProcessTable's. Each value is read once and kept for the whole process, never
// destroyed: a folder or a run may be looked at while the program's other objects end at exit. Safe from
// several threads.

#include <string>
#include <string_view>

class CThisMachine
{
public:
    // The id the kernel gives this start of the system ("xxxxxxxx-xxxx-..."); empty where it cannot be read
    // (no /proc).
    static const std::string& BootId();
    // Whether text is a boot id as the system gives it (hex digits and dashes): all a record may hold of one.
    static bool IsBootIdText(std::string_view strText);

    // The machine id of the system (/etc/machine-id: 32 lower-case hex digits); empty where it is missing, empty
    // or no such id ("uninitialized" while the system first starts): then what this run leaves cannot be told
    // for this machine's by any other run.
    static const std::string& MachineId();

    // The host name as it may stand in a file name (letters, digits, ".", "_" and "-"; others "_"), at most 64
    // characters, "unknown" where the system gives none: for the user's eyes only.
    static const std::string& HostName();

    // A number as the system writes it (in /proc, in a run's mark): decimal digits alone, at most nMaxDigits;
    // false for anything else.
    static bool ParseDecimal(std::string_view strDigits, size_t nMaxDigits, unsigned long long& nNumber);
};
