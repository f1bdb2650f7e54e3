#include "job/PbzAluCreator.h"

#include "eav/EavPbzMessageHandling.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "job/TarmexMachine/TarmexMachineFactory.h"
#include "pbz/PbzWorkingMembers.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"
#include "working/TarmexAppearOnceMessages.h"

#include <algorithm>

static const wchar_t* const s_pszSource = L".\\PbzAluCreator.cpp";

CPbzAluCreator::CPbzAluCreator() = default;

CPbzAluCreator::~CPbzAluCreator() = default;

void CPbzAluCreator::Init()
{
    m_pTarmexMachine.reset();
    m_pTarmexMachine.reset(CTarmexMachineFactory::GetObjectW().CreateTarmexMachine());

    // Without a settings row the machine runs on the row's initial values: a maximum depth standing of
    // 0 lays every facade bar flat. The user hears of it once per job, not per bar.
    CTarmexSettings* pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
    const long lMachineType = m_pTarmexMachine->GetType();
    const CTVector<CTarmexSettingsData>& vctRows = pSettings->GetRows();
    const bool bHasRow = std::any_of(vctRows.begin(), vctRows.end(), [&](const CTarmexSettingsData& row) {
        return row.GetTextNrPbz() == lMachineType;
    });
    if (!bHasRow) {
        CString strMessage;
        strMessage.Format(DbiGetText(90300), m_pTarmexMachine->GetName(), lMachineType);
        CEavTracer::GetObjectW().Trace(strMessage, s_pszSource, __LINE__);
        CEavPbzMessageHandling::GetObjectW()->PbzMessageBox(strMessage);
    }

    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();

    // The creator's machine type is the one it took at construction; a creator made without one
    // follows the settings' current type, as its machine model does.
    const long lSettingsType = GetMachineType() > 0 ? GetMachineType() : lMachineType;
    CPbzWorkingMembers::GetObjectW().Init();
    CPbzWorkingMembers::GetObjectW().SetMissingTVOption(pSettings->GetData(lSettingsType).GetMissingTVOption());
}
