#include "catalogue/TarmexComDoorFittingTypes.h"

#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CatchChain.h"
#include "eav/EavTracer.h"
#include "eav/Texts.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzModelOfFittingType.h"
#include "pbz/PbzDBHandling.h"
#include "rulesdb/TarmexDBHandling.h"

#include <unordered_set>

static const wchar_t* const s_pszSource = L".\\TarmexComDoorFittingTypes.cpp";

namespace {

// "not defined": the first entry, with no installation types.
const long lNotDefinedText = 31111;
// The fitting type whose installation types the door-fitting rules of each article give.
const long lArticleInstallTypesFittingType = 100;

CPbzPairLongString Captioned(long lTextNumber)
{
    return CPbzPairLongString(lTextNumber, DbiGetText(lTextNumber));
}

// The rules' (text number, text) pairs of an article as a list of the host's pairs, in the same order.
CPbzVctPairLongString RuleInstallTypes(const CString& strArticle)
{
    CPbzVctPairLongString vctTypes;
    for (const std::pair<long, CString>& type :
         CTarmexDBHandling::GetObjectDoorFittings()->GetInstallTypesForArticle(strArticle))
        vctTypes.Add(CPbzPairLongString(type.first, type.second));
    return vctTypes;
}

} // namespace

CTarmexComDoorFittingTypes::CTarmexComDoorFittingTypes()
{
    Init();
}

CTarmexComDoorFittingTypes::CTarmexComDoorFittingTypes(bool bInit)
{
    if (bInit)
        Init();
}

CTarmexComDoorFittingTypes& CTarmexComDoorFittingTypes::operator=(const CTarmexComDoorFittingTypes& other)
{
    m_vctEntries = other.m_vctEntries;
    m_vctFittingTypes = other.m_vctFittingTypes;
    return *this;
}

CTarmexComDoorFittingTypes::~CTarmexComDoorFittingTypes()
{
    // The host destroys the lists when its dialog closes; the rule tables it read are released then.
    // A destructor must not throw, so a failing release is traced.
    try {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    } catch (CEavException& e) {
        CEavTracer::GetObjectW().Trace(e, true);
    }
}

void CTarmexComDoorFittingTypes::Init()
{
    CTarmexDBHandling::GetObjectDoorFittings();
    m_vctEntries.Add({Captioned(lNotDefinedText), CPbzVctPairLongString()});

    // Door fitting types: one entry per model of the type, with the type's installation types. The
    // type's own number gets no entry.
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    for (const CTarmexDoorFittingTypesData& type : pHub->GetObjectTarmexDoorFittingTypes()->GetData()) {
        CPbzVctPairLongString vctInstallTypes;
        for (long lInstallType : pHub->GetObjectTarmexInstallTypes()->GetInstallTypes(type.GetFittingTypeID()))
            vctInstallTypes.Add(Captioned(lInstallType));
        for (long lModel : pHub->GetObjectPbzModelOfFittingType()->GetModelsOfFittingType(type.GetFittingTypeID()))
            m_vctEntries.Add({Captioned(lModel), vctInstallTypes});
    }

    // Window fitting types: the type, then each sub use case of its models that this type has not
    // listed yet. Numbers are counted per type: two types (or a door entry) sharing one each list it.
    for (const CPbzFittingType& type : CTarmexDBHandling::GetObjectWindowsFittings()->GetData()) {
        std::unordered_set<long> setUsed;
        const long lTypeText = type.GetData().GetTextNumber();
        setUsed.insert(lTypeText);
        m_vctEntries.Add({Captioned(lTypeText), CPbzVctPairLongString()});
        for (const CPbzFittingModel& model : type.GetFittingModels()) {
            const long lSubUseCase = model.GetData().GetSubUseCaseID();
            if (setUsed.insert(lSubUseCase).second)
                m_vctEntries.Add({Captioned(lSubUseCase), CPbzVctPairLongString()});
        }
    }
}

CPbzVctPairLongString CTarmexComDoorFittingTypes::GetComFittingTypes()
{
    if (m_vctFittingTypes.empty()) {
        for (const CEntry& entry : m_vctEntries)
            m_vctFittingTypes.Add(entry.first);
    }
    return m_vctFittingTypes;
}

CPbzVctPairLongString CTarmexComDoorFittingTypes::GetComInstallTypes(long lTextNumber)
{
    if (m_vctEntries.empty())
        Init();
    for (const CEntry& entry : m_vctEntries) {
        if (entry.first.GetLong() == lTextNumber)
            return entry.second;
    }
    return CPbzVctPairLongString();
}

CPbzVctPairLongString CTarmexComDoorFittingTypes::GetComArticleInstallTypes(long lModelTextNumber,
                                                                            CString strArticle)
{
    CTarmexDBHandling::GetObjectDoorFittings();
    CTarmexDBHandling* pHub = CTarmexDBHandling::GetObjectW();
    long lFittingTypeID = pHub->GetObjectPbzModelOfFittingType()->GetFittingTypeID(lModelTextNumber);
    // A number of no door model: the article's own fitting type decides. A type the door table lacks
    // (a window fitting type, -1) takes the installation types from the article.
    if (lFittingTypeID < 1 && !strArticle.IsEmpty())
        lFittingTypeID = GetFittingTypeID(strArticle);
    if (lFittingTypeID >= 1 &&
        pHub->GetObjectTarmexDoorFittingTypes()->GetInstallTypeFromFittingType(lFittingTypeID))
        return GetComInstallTypes(lModelTextNumber);
    return RuleInstallTypes(strArticle);
}

long CTarmexComDoorFittingTypes::GetFittingTypeAsTextNumber(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        long lTextNumber = -1;
        const long lFittingTypeID = CPbzDBHandling::GetObjectW()->GetFittingsData()->GetFittingTypeID(strArticle, lTextNumber);
        if (lFittingTypeID < 1)
            lTextNumber = CTarmexDBHandling::GetObjectDoorFittings()->GetFittingTypeTextNo(strArticle);
        if (lTextNumber <= 0) {
            CTarmexWindowsFittings* pWindowsFittings = CTarmexDBHandling::GetObjectWindowsFittings();
            const long lWindowType = pWindowsFittings->GetFittingType(strArticle);
            if (lWindowType > 0)
                lTextNumber = pWindowsFittings->GetData(lWindowType).GetData().GetTextNumber();
        }
        return lTextNumber;
    });
}

long CTarmexComDoorFittingTypes::GetFittingTypeID(CString strArticle)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        long lTextNumber = 0; // not used
        const long lFittingTypeID = CPbzDBHandling::GetObjectW()->GetFittingsData()->GetFittingTypeID(strArticle, lTextNumber);
        if (lFittingTypeID >= 1)
            return lFittingTypeID;
        return CTarmexDBHandling::GetObjectWindowsFittings()->GetFittingType(strArticle);
    });
}

CPbzVctPairLongString CTarmexComDoorFittingTypes::GetArticleInstallTypes(CString strArticle)
{
    if (strArticle.IsEmpty())
        return CPbzVctPairLongString();
    const long lTextNumber = GetFittingTypeAsTextNumber(strArticle);
    if (GetFittingTypeID(strArticle) == lArticleInstallTypesFittingType) {
        CPbzVctPairLongString vctTypes = RuleInstallTypes(strArticle);
        if (!vctTypes.empty())
            return vctTypes;
    }
    if (lTextNumber < 1)
        return CPbzVctPairLongString();
    CTarmexDBHandling::GetObjectW()->GetObjectTarmexDoorFittingTypes();
    return GetComInstallTypes(lTextNumber);
}
