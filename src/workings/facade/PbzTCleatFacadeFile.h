#pragma once

// CPbzTCleatFacadeFile: the T-cleat types of table TCleatFacadeFile ("PBZ") in memory, read once, in
// table order (never sorted). It translates between a type number and the type's display text (the
// host's text of its TVTextNr): the facade-file editor lists the types by text and turns the chosen text
// back into a number; the facade workings and the facade-file backup show a type's text in messages.
// Both directions answer from an index (the first row of a number, the first row of a text), so a
// lookup reads no table and scans no rows.
//
// A plain singleton with no reload: a changed table is seen only after DeleteObject and a new
// GetObjectW. The access hub hands it out and its clean-up deletes it when the hub handed it out.
// Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "workings/facade/PbzTCleatFacadeFileData.h"

#include <unordered_map>

class CPbzTCleatFacadeFile : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzTCleatFacadeFile)
public:
    // The instance, created on the first call by reading the table. When reading fails the exception
    // passes on and no instance is kept; the next call tries again.
    static CPbzTCleatFacadeFile* GetObjectW();
    // Deletes the instance if there is one.
    static void DeleteObject();
    // The instance if there is one, else null; creates nothing.
    static CPbzTCleatFacadeFile* GetExisting() { return s_pObject; }

    // A copy is an ordinary object with the same rows.
    CPbzTCleatFacadeFile(const CPbzTCleatFacadeFile& other) = default;
    CPbzTCleatFacadeFile& operator=(const CPbzTCleatFacadeFile& other) = default;
    ~CPbzTCleatFacadeFile() override;

    // The display texts of all types, each text once (exact comparison), at the place of its first row.
    CTVector<CString> GetAllTCleat() const { return m_vctTexts; }
    // The type number of the first row whose display text is exactly strText; -1 when none is.
    long GetCurrentTCleatNr(CString strText) const;
    // The display text of the first row of this type number; the text of number 3569 ("unknown T-cleat")
    // when there is none.
    CString GetCurrentTCleatString(long lTVTypeNr) const;

protected:
    // Reads the table.
    CPbzTCleatFacadeFile();

private:
    void LoadData();

    static CPbzTCleatFacadeFile* s_pObject; // the instance; null until the first GetObjectW

    CTVector<CPbzTCleatFacadeFileData> m_vctData;    // the rows in table order
    CTVector<CString> m_vctTexts;                    // the distinct display texts, first row first
    std::unordered_map<CString, long> m_mapNrOfText; // display text -> type number of its first row
    std::unordered_map<long, CString> m_mapTextOfNr; // type number -> display text of its first row
};
