#pragma once

// CTarmexPartIdentData: the identity of one bar of a group of identical bars: job and item ids, profile
// name, optimisation number and its place among the numbers of the part that brought it. The job keeps
// the identities of every group and writes them into the side file, which tells the workshop which of
// the host's bars a repeated line of the job file stands for. A value.

#include "afx/String.h"
#include "eav/EavObject.h"

class CTarmexLineWriter;
class CTarmexPartData;

class CTarmexPartIdentData : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexPartIdentData)
public:
    // Texts empty, numbers 0.
    CTarmexPartIdentData() = default;
    // Object, item and profile name of the part's head, its optimisation number, exemplar 1.
    explicit CTarmexPartIdentData(const CTarmexPartData& part);
    explicit CTarmexPartIdentData(const CTarmexPartData* pPart) : CTarmexPartIdentData(*pPart) {}
    CTarmexPartIdentData(const CTarmexPartIdentData& other) = default;
    CTarmexPartIdentData& operator=(const CTarmexPartIdentData& other) = default;
    CTarmexPartIdentData(CTarmexPartIdentData&& other) noexcept = default;
    CTarmexPartIdentData& operator=(CTarmexPartIdentData&& other) noexcept = default;
    ~CTarmexPartIdentData() override = default;

    long GetOptNr() const { return m_lOptNr; }
    void SetOptNr(long lOptNr) { m_lOptNr = lOptNr; }
    long GetExemplarNr() const { return m_lExemplarNr; }
    void SetExemplarNr(long lExemplarNr) { m_lExemplarNr = lExemplarNr; }
    const CString& GetObjectW() const { return m_strObject; }
    void SetObject(const CString& str) { m_strObject = str; }
    const CString& GetItem() const { return m_strItem; }
    void SetItem(const CString& str) { m_strItem = str; }
    const CString& GetProfileName() const { return m_strProfileName; }
    void SetProfileName(const CString& str) { m_strProfileName = str; }

    // The unique id: four check characters each of object, item and profile name.
    void CreateUniqID();
    // CreateUniqID, then the id.
    CString GetUniqID();

    // Members 1 to 5 equal; the unique id plays no part.
    bool operator==(const CTarmexPartIdentData& other) const;

    // One side-file line: text 15461 (header) or 31441 (member), object, item, profile name and the
    // optimisation number as "%-10s %-20s %-20s %-15s %-3.3d " (never cut).
    void WriteLine(CTarmexLineWriter& writer, bool bHeader) const;

    // The identity writes no dump.
    void TransferContent(CEavDataTransfer&) override {}

private:
    CString m_strObject;      // the host's job id
    CString m_strItem;        // the host's item id
    CString m_strProfileName;
    long m_lOptNr = 0;
    long m_lExemplarNr = 0;   // 1 = first number of the part that brought it
    CString m_strUniqID;
};
