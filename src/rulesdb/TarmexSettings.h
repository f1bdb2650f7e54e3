#pragma once

// CTarmexSettings: the process-wide cache of the current user's settings rows of table "PbzSettings",
// one row per machine type. It answers which machine type is current and hands out copies of rows; the
// host's settings editor changes the current type's row, marks the current type and saves.
//
// A plain singleton (not reference-counted): GetObjectW creates and loads it, DeleteObject destroys it.
// Readers inside the library reach it through the access hub (CTarmexDBHandling), whose clean-up deletes
// it so that the next reader loads the table afresh.
//
// Which rows are the user's: the rows of the logged-on user (UserID, -1 when nobody is logged on). A user
// who has no row at all takes over the default rows (UserID -1), re-owned by the user's id, so that a
// later Save gives the user rows of their own. A user who has rows keeps them, current or not.
//
// Machine types are numbers of the host's text table: 30342 is the default type, 31699 is offered only
// when the product setting "MCNew" is not 0. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "rulesdb/TarmexSettingsData.h"

class CTarmexSettings : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexSettings)
public:
    // The machine type taken when no row is current.
    static constexpr long s_lDefaultTextNr = 30342;
    // The machine type offered only under the product setting "MCNew".
    static constexpr long s_lMCNewTextNr = 31699;

    // The singleton, created and loaded on the first call (current type number 0). When loading fails
    // the exception passes on and no singleton is kept; the next call tries again.
    static CTarmexSettings* GetObjectW();
    // Destroys the singleton if there is one; otherwise nothing.
    static void DeleteObject();

    // A copy is an ordinary object (not the singleton) with the same rows, saved rows and type number.
    CTarmexSettings(const CTarmexSettings& other);
    CTarmexSettings& operator=(const CTarmexSettings& other);
    ~CTarmexSettings() override;

    // Drops unsaved changes and the current type number and loads the table again (after rows were
    // written by other means, e.g. a settings import).
    void ReLoad();

    // The current machine type: the TextNrPbz of the first row marked current, 30342 when no row is
    // current (or the current row holds 0). It becomes the type SetData and SetCurrent act on.
    long GetTarmexTextNr();
    // The machine type of the first row whose PbzType is strType (exact), 30342 when none is. It becomes
    // the type SetData and SetCurrent act on.
    long GetTarmexTextNr(CString strType);
    // The display texts of the machine types the user may choose, sorted ascending (ordinal) without
    // duplicates; 31699 only while the product setting "MCNew" is not 0.
    CTVector<CString> GetAllTarmexTextNr();

    // A copy of the first row of machine type lTextNr; a record in its initial state when there is none.
    CTarmexSettingsData GetData(long lTextNr) const;
    // Copies the editable columns (all but CurrentPbz, PbzType, TextNrPbz and UserID) of rData into the
    // first row of the type chosen by the last GetTarmexTextNr; flags are stored as 1 or 0. Nothing
    // happens when no row has that type.
    void SetData(const CTarmexSettingsData& rData);
    // Marks as current exactly the rows of the type chosen by the last GetTarmexTextNr.
    void SetCurrent();

    // Writes every row to the table, each found by its key (TextNrPbz, UserID) and changed, or added.
    // All rows are written in one transaction: when a write fails, the stored rows stay as they were,
    // the exception passes on, and IsChanged still reports the unsaved rows.
    void Save();

    // The output directory of machine type lTextNr as the cache holds it now (unsaved edits included);
    // empty when no row has that type.
    CString GetOutputDirectory(long lTextNr) const;

    // True when any row differs (IsAllEqual) from the row as last loaded or saved.
    bool IsChanged() const;

    // The LabelPrinting, SawFile or Mullion flag of the first row marked current; false when none is.
    bool GetTarmexSettingsLabelPrinting() const;
    bool GetTarmexSettingsSawFileOptimize() const;
    bool GetTarmexSettingsMullion() const;

    // Read-only view of the cached rows, in the order the table delivered them.
    const CTVector<CTarmexSettingsData>& GetRows() const { return m_vctData; }

protected:
    // Only GetObjectW constructs the singleton: empty, then loaded.
    CTarmexSettings();

private:
    void Clear();
    void LoadData();
    const CTarmexSettingsData* FindCurrentRow() const;
    CTarmexSettingsData* FindRow(long lTextNr);

    static CTarmexSettings* s_pObject;          // the singleton; null until the first GetObjectW

    long m_lTextNr = 0;                         // type chosen by the last GetTarmexTextNr; 0 after a load
    CTVector<CTarmexSettingsData> m_vctData;      // the user's rows, in table order
    CTVector<CTarmexSettingsData> m_vctSavedData; // the rows as last loaded or saved (for IsChanged)
};
