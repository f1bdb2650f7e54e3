#pragma once

// The file-name service of the machining base library: the default name of the next job file and the
// record of the last job written (its number and folder), kept in the settings under
// PbzGetSettingsPath() as "LastJobNr", "LastJobDirectory" and "LastJobName". A value: copies share the
// settings.

#include "afx/String.h"

#include <functional>

class CPbzSetFileNames
{
public:
    // The default name of the next job file: "Job" and the last recorded job number plus 1 in five
    // digits, then ".pbz" ("Job00001.pbz" before any job). Asking twice without recording in between
    // gives the same name.
    CString CreateTarmexFileName() const;

    // Reserves the name of a new job file: under a hold of the settings that other processes respect,
    // the last recorded number is advanced, further past every number whose name fnTaken answers true
    // for (a job or side file of that number lies in the folder already), and saved. So two runs never
    // take the same number, and a number is never given twice. Answers the name ("Job00007.pbz").
    // Throws CEavException naming the settings file when the number cannot be saved; then nothing is
    // reserved.
    CString ReserveTarmexFileName(const std::function<bool(const CString&)>& fnTaken) const;
    // Gives a reserved name back whose job was not written: its number becomes free again unless a
    // later reservation followed it. Throws CEavException when the settings cannot be written.
    void GiveBackTarmexFileName(const CString& strName) const;

    // Records a written job file: its folder becomes the last job folder, and when its name (without
    // extension) has the form of CreateTarmexFileName's names ("Job" and one to nine digits) and is
    // higher than the last job number, it becomes the last job number; any other name leaves the number
    // alone. Throws CEavException when the settings cannot be written.
    void SetJobNrAndDirectoryInRegistry(const CString& strPath) const;

    // Throws CEavException naming the settings file when the record of a job file would be refused now
    // (the settings file read-only, or no room left for the record under its size limit), so that a job
    // refuses before it writes a file rather than after.
    void CheckRecordable() const;

    // Records a job file made outside a job (a filter run on an existing file) as the last job file:
    // its full path becomes the last job name and its folder the last job folder; the job number stays.
    // Throws CEavException when the settings cannot be written.
    void SetLastJobName(const CString& strPath) const;

    // The recorded last job number (0 before any), folder and file (each empty before any). The number
    // is a whole number from 0 to 999999999; any other value throws CEavException naming the settings
    // file and the value, and so does every operation above that needs it, before anything is written
    // (as does advancing past 999999999).
    long GetLastJobNr() const;
    CString GetLastJobDirectory() const;
    CString GetLastJobName() const;
};
