#pragma once

// CTarmexSettingsData: one row of table "PbzSettings" (logical database "pbzuser1"): the job settings
// of one user for one machine type. The machine type is a number of the host's text table (TextNrPbz);
// UserID -1 marks a default row that belongs to no user. A row is identified by (TextNrPbz, UserID):
// PbzType is only the type's display text in the host's language when the row was loaded, so a row
// written while the host spoke another language is still the same row.
//
// The six yes/no columns are integer flags as the database delivers them (any value but 0 is yes; the
// delivered data holds -1); the setters store 1 or 0, and comparisons look at yes or no, not at the
// stored number. A value: copy it freely.

#include "afx/String.h"
#include "dbi/RecordColumns.h"
#include "eav/EavObject.h"
#include "eav/Serialize.h"

class CTarmexSettingsData : public CEavObject, public CEavSerializable
{
    DBI_SERIAL_RECORD(CTarmexSettingsData)
public:
    // Initial state: every flag false, every number 0, both texts empty.
    CTarmexSettingsData() { Init(); }
    // The initial state with the given PbzType.
    explicit CTarmexSettingsData(const CString& strPbzType);
    CTarmexSettingsData(const CTarmexSettingsData& other) = default;
    CTarmexSettingsData& operator=(const CTarmexSettingsData& other) = default;
    ~CTarmexSettingsData() override = default;

    // Flag accessors: the getter answers member != 0, the setter stores 1 or 0.
    bool GetCurrentPbz() const { return m_bCurrentPbz != 0; }
    void SetCurrentPbz(const bool& bValue) { m_bCurrentPbz = bValue ? 1 : 0; }
    bool GetLabelPrinting() const { return m_bLabelPrinting != 0; }
    void SetLabelPrinting(const bool& bValue) { m_bLabelPrinting = bValue ? 1 : 0; }
    bool GetMullion() const { return m_bMullion != 0; }
    void SetMullion(const bool& bValue) { m_bMullion = bValue ? 1 : 0; }
    bool GetOutPutPbzFile() const { return m_bOutPutPbzFile != 0; }
    void SetOutPutPbzFile(const bool& bValue) { m_bOutPutPbzFile = bValue ? 1 : 0; }
    bool GetRepetition() const { return m_bRepetition != 0; }
    void SetRepetition(const bool& bValue) { m_bRepetition = bValue ? 1 : 0; }
    bool GetSawFile() const { return m_bSawFile != 0; }
    void SetSawFile(const bool& bValue) { m_bSawFile = bValue ? 1 : 0; }

    // Text accessors: the getter answers the member by reference.
    const CString& GetOutputDirectory() const { return m_strOutputDirectory; }
    void SetOutputDirectory(const CString& strValue) { m_strOutputDirectory = strValue; }
    const CString& GetPbzType() const { return m_strPbzType; }
    void SetPbzType(const CString& strValue) { m_strPbzType = strValue; }

    DBI_DOUBLE_FIELD(MaxDepthStanding)    // mm; a deeper facade bar lies flat
    DBI_DOUBLE_FIELD(MaxLengthStanding)   // mm; a longer bar marks the job for the length split
    DBI_LONG_FIELD(RepOption)             // repetition option of the job data
    DBI_LONG_FIELD(MaxLengthOption)       // 1: the end half of a split bar is turned
    DBI_LONG_FIELD(TextNrPbz)             // the machine type, a text number (30342 the default type)
    DBI_LONG_FIELD(InvalidTablesOption)   // unknown macro: 1 once-only message, 2 message box, else none
    DBI_LONG_FIELD(MissingTVOption)       // handed to the host's working members at the start of a job
    DBI_LONG_FIELD(UserID)                // the owner; -1 for a default row

private:
    int m_bCurrentPbz = 0;        // the row of the user's current machine type
    int m_bLabelPrinting = 0;
    int m_bMullion = 0;
    CString m_strOutputDirectory; // folder of the job file
    int m_bOutPutPbzFile = 0;     // bars in the order added instead of sorted
    CString m_strPbzType;         // display text of TextNrPbz
    int m_bRepetition = 0;        // identical parts are grouped
    int m_bSawFile = 0;           // saw-file optimisation
};
