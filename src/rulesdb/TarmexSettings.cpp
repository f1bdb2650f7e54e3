/*
 * Keeps one user's settings rows in memory, with a second copy of them as last loaded or saved.
 * LoadData fills both lists, edits touch only the first, and Save writes the first to the table
 * and then renews the second, which IsChanged compares against. Editing depends on call order: a
 * GetTarmexTextNr call stores the chosen type in m_lTextNr, and SetData and SetCurrent then act on
 * that type. Nothing reaches the table before Save.
 */
#include "rulesdb/TarmexSettings.h"

#include "dbi/DbiTransaction.h"
#include "eav/CatchChain.h"
#include "eav/EavSettings.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "rulesdb/TarmexSettingsSet.h"
#include "ups/UpsInfo.h"

#include <algorithm>
#include <memory>

static const wchar_t* const s_pszSource = L".\\TarmexSettings.cpp";

CTarmexSettings* CTarmexSettings::s_pObject = nullptr;

namespace {

// The product setting "MCNew" unlocks the machine type 31699. A store that cannot be opened or a value
// that cannot be read counts as 0, as the host's settings dialog always treated it.
bool IsMCNewOn()
{
    static const wchar_t* const pszName = L"MCNew";
    try {
        EavSettings settings;
        if (!settings.Open(EavSettings::GetProductPath(), false))
            return false;
        return settings.GetValueAsLong(pszName, false, 0) != 0;
    } catch (CEavException&) {
        // The failure is traced and swallowed here, so GetAllTarmexTextNr still returns its list,
        // just without type 31699.
        CEavTracer::GetObjectW().Trace(CEavException::FormatText(L"error GetValueAsLong %s", pszName), s_pszSource,
                                       __LINE__);
        return false;
    }
}

} // namespace

CTarmexSettings::CTarmexSettings() = default;

CTarmexSettings::CTarmexSettings(const CTarmexSettings& other)
    : CEavObject(other)
    , m_lTextNr(other.m_lTextNr)
    , m_vctData(other.m_vctData)
    , m_vctSavedData(other.m_vctSavedData)
{
}

CTarmexSettings& CTarmexSettings::operator=(const CTarmexSettings& other)
{
    m_lTextNr = other.m_lTextNr;
    m_vctData = other.m_vctData;
    m_vctSavedData = other.m_vctSavedData;
    return *this;
}

CTarmexSettings::~CTarmexSettings()
{
    // Copies are destroyed through here too; only the singleton itself may reset the pointer.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexSettings* CTarmexSettings::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject) {
            // The constructor does not load, so the unique_ptr owns the new object while LoadData
            // runs. If that throws, the object is destroyed and s_pObject stays null.
            auto pNew = std::unique_ptr<CTarmexSettings>(new CTarmexSettings());
            pNew->LoadData();
            s_pObject = pNew.release();
        }
        return s_pObject;
    });
}

void CTarmexSettings::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        delete s_pObject; // the destructor clears s_pObject
        s_pObject = nullptr;
    });
}

void CTarmexSettings::ReLoad()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // LoadData does not touch m_lTextNr, so the reset has to happen here. When loading then
        // fails, the object stays empty instead of showing the old rows.
        Clear();
        LoadData();
    });
}

void CTarmexSettings::Clear()
{
    m_lTextNr = 0;
    m_vctData.clear();
    m_vctSavedData.clear();
}

void CTarmexSettings::LoadData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const CUpsUserData* pUser = CUpsInfo::GetObjectW()->GetCurrentUser();
        // With nobody logged on the id is -1, so the default rows match the first branch below and
        // count as the user's own.
        const long lUserID = pUser ? pUser->GetUserID() : -1;

        CTVector<CTarmexSettingsData> vctUser;
        CTVector<CTarmexSettingsData> vctDefault;
        CTarmexSettingsSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext()) {
            if (set.m_data.GetUserID() == lUserID) {
                vctUser.Add(set.m_data);
            } else if (set.m_data.GetUserID() == -1) {
                vctDefault.Add(set.m_data);
                // The id is changed before the saved copy is taken below, so taking over the
                // defaults does not by itself make IsChanged report a change.
                vctDefault.back().SetUserID(lUserID);
            }
        }
        set.Close();

        // The default rows stand in only for a user without rows of their own; taking them over a user's
        // existing rows would make the next Save overwrite those rows with the defaults.
        m_vctData = vctUser.empty() ? std::move(vctDefault) : std::move(vctUser);
        // The text stored in the row is replaced by the text table's present one.
        // GetAllTarmexTextNr takes its texts from the same call, so an entry picked from that list
        // finds its row in GetTarmexTextNr(CString).
        for (CTarmexSettingsData& rRow : m_vctData)
            rRow.SetPbzType(DbiGetText(rRow.GetTextNrPbz()));
        m_vctSavedData = m_vctData;
    });
}

const CTarmexSettingsData* CTarmexSettings::FindCurrentRow() const
{
    auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                           [](const CTarmexSettingsData& rRow) { return rRow.GetCurrentPbz(); });
    return it == m_vctData.end() ? nullptr : &*it;
}

// The pointer leads into m_vctData and is void once the rows are replaced, for example by ReLoad.
CTarmexSettingsData* CTarmexSettings::FindRow(long lTextNr)
{
    auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                           [lTextNr](const CTarmexSettingsData& rRow) { return rRow.GetTextNrPbz() == lTextNr; });
    return it == m_vctData.end() ? nullptr : &*it;
}

// More than a read: it redirects later edits. Calling it between choosing a type by text and
// SetData moves the edit to the row marked current.
long CTarmexSettings::GetTarmexTextNr()
{
    const CTarmexSettingsData* pCurrent = FindCurrentRow();
    m_lTextNr = pCurrent ? pCurrent->GetTextNrPbz() : 0;
    if (m_lTextNr == 0)
        m_lTextNr = s_lDefaultTextNr;
    return m_lTextNr;
}

long CTarmexSettings::GetTarmexTextNr(CString strType)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                               [&](const CTarmexSettingsData& rRow) { return rRow.GetPbzType() == strType; });
        // An unknown text ends at 30342 as well, so a following SetData changes that type's row if
        // there is one.
        m_lTextNr = it == m_vctData.end() ? 0 : it->GetTextNrPbz();
        if (m_lTextNr == 0)
            m_lTextNr = s_lDefaultTextNr;
        return m_lTextNr;
    });
}

CTVector<CString> CTarmexSettings::GetAllTarmexTextNr()
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        CTVector<CString> vctTexts;
        // With no rows the product setting need not be opened at all.
        if (m_vctData.empty())
            return vctTexts;
        // Read once before the loop, so the settings store is not opened again for each row.
        const bool bMCNew = IsMCNewOn();
        for (const CTarmexSettingsData& rRow : m_vctData) {
            if (bMCNew || rRow.GetTextNrPbz() != s_lMCNewTextNr)
                vctTexts.Add(DbiGetText(rRow.GetTextNrPbz()));
        }
        // std::unique removes only neighbouring duplicates, so the sort must come first.
        std::sort(vctTexts.begin(), vctTexts.end());
        vctTexts.erase(std::unique(vctTexts.begin(), vctTexts.end()), vctTexts.end());
        return vctTexts;
    });
}

CTarmexSettingsData CTarmexSettings::GetData(long lTextNr) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        auto it = std::find_if(m_vctData.begin(), m_vctData.end(),
                               [lTextNr](const CTarmexSettingsData& rRow) { return rRow.GetTextNrPbz() == lTextNr; });
        return it == m_vctData.end() ? CTarmexSettingsData() : *it;
    });
}

void CTarmexSettings::SetData(const CTarmexSettingsData& rData)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // After a load m_lTextNr is 0, so without a preceding GetTarmexTextNr this normally finds
        // no row and the edit is dropped silently.
        CTarmexSettingsData* pRow = FindRow(m_lTextNr);
        if (!pRow)
            return;
        pRow->SetLabelPrinting(rData.GetLabelPrinting());
        pRow->SetMaxDepthStanding(rData.GetMaxDepthStanding());
        pRow->SetMaxLengthStanding(rData.GetMaxLengthStanding());
        pRow->SetMullion(rData.GetMullion());
        pRow->SetOutputDirectory(rData.GetOutputDirectory());
        pRow->SetOutPutPbzFile(rData.GetOutPutPbzFile());
        pRow->SetRepetition(rData.GetRepetition());
        pRow->SetRepOption(rData.GetRepOption());
        pRow->SetMaxLengthOption(rData.GetMaxLengthOption());
        pRow->SetSawFile(rData.GetSawFile());
        pRow->SetInvalidTablesOption(rData.GetInvalidTablesOption());
        pRow->SetMissingTVOption(rData.GetMissingTVOption());
    });
}

void CTarmexSettings::SetCurrent()
{
    // The mark is also taken from the other rows. With rows 30342 (current) and 31699 and
    // m_lTextNr 31699, only the second ends up marked. If no row has the chosen type, none stays
    // marked and GetTarmexTextNr falls back to 30342.
    for (CTarmexSettingsData& rRow : m_vctData)
        rRow.SetCurrentPbz(rRow.GetTextNrPbz() == m_lTextNr);
}

void CTarmexSettings::Save()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // The transaction spans all rows, and the inner block makes sure the recordset is closed
        // and destroyed before the commit.
        CDbiTransaction transaction(L"pbzuser1");
        {
            CTarmexSettingsSet set;
            set.Open();
            for (const CTarmexSettingsData& rRow : m_vctData) {
                if (set.FindData(rRow))
                    set.Edit();
                else
                    set.AddNew();
                set.m_data = rRow;
                set.Update();
            }
            set.Close();
        }
        transaction.Commit();
        // Reached only after the commit; an exception earlier skips it, so the edits still count
        // as unsaved.
        m_vctSavedData = m_vctData;
    });
}

CString CTarmexSettings::GetOutputDirectory(long lTextNr) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] { return GetData(lTextNr).GetOutputDirectory(); });
}

bool CTarmexSettings::IsChanged() const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        // Rows are compared by position. That works because both lists are filled together and
        // edits change rows in place, without adding, removing or reordering them.
        const size_t nCount = std::min(m_vctData.size(), m_vctSavedData.size());
        for (size_t i = 0; i < nCount; ++i) {
            if (!m_vctData[i].IsAllEqual(m_vctSavedData[i]))
                return true;
        }
        return false;
    });
}

bool CTarmexSettings::GetTarmexSettingsLabelPrinting() const
{
    // Unlike GetTarmexTextNr, the flag getters do not fall back to the row of type 30342, and they
    // leave m_lTextNr alone.
    const CTarmexSettingsData* pCurrent = FindCurrentRow();
    return pCurrent && pCurrent->GetLabelPrinting();
}

bool CTarmexSettings::GetTarmexSettingsSawFileOptimize() const
{
    const CTarmexSettingsData* pCurrent = FindCurrentRow();
    return pCurrent && pCurrent->GetSawFile();
}

bool CTarmexSettings::GetTarmexSettingsMullion() const
{
    const CTarmexSettingsData* pCurrent = FindCurrentRow();
    return pCurrent && pCurrent->GetMullion();
}
