#include "afx/FolderCall.h"
#include "host/HostProjectFile.h"

#include "afx/Path.h"
#include "eav/CatchChain.h"
#include "eav/Convert.h"
#include "eav/ListText.h"
#include "host/HostJsonReader.h"
#include "host/HostSharedValues.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "host/MatpotSurfaceData.h"
#include "host/OptFacade.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzSystemData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <new>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>

static const wchar_t* const s_pszSource = L".\\HostProjectFile.cpp";

namespace {

const char* const s_aPieceKeys[] = {"id", "profileName", "article", "article2", "length", "useCase", "systems", "planes",
                                    "optimisationNumbers", "angles", "roundingFlag", "exempt", "partner", "profileRotation",
                                    "plane2", "plane2ToPlane1Rotation", "surface", "positionCode", "leafNo", "field",
                                    "openOut", "dorvikHD", "techId", "fabricationDataNo", "outerReinforcement2",
                                    "innerReinforcement", "startRecess", "endRecess", "hasTopField", "workingGroups",
                                    "workingGroupsWithAdjust", "rebates", "workings", "subType", "linkNo",
                                    "lengthSideDimension", "startOffset", "sideIndicator", "pbzDepth", "emergencyProfile",
                                    "doorVariant", "offset", "highDoor",
                                    "profileCode"};

// The faults of a project, gathered so that one run names every fault a user must mend: the first
// hundred are kept as their lines, the rest counted. A fault is the reader's located message
// ("<file>: <path>: <what>"), told with the bar it is about.
class CProjectFaults
{
public:
    explicit CProjectFaults(CString strFile) : m_strFile(std::move(strFile)) {}

    // strBar: "piece 7 \"Pfosten\"", or empty where the fault is about no bar.
    void Add(const CString& strBar, const CEavException& e)
    {
        if (m_nCount++ >= s_nTold)
            return;
        // The located message "<file>: <path>: <what>" takes the bar before its path.
        const CString strPrefix = m_strFile + L": ";
        CString strLine = e.GetText();
        if (strLine.Left(strPrefix.GetLength()) == strPrefix)
            strLine = strLine.Mid(strPrefix.GetLength());
        m_vctLines.push_back(strBar.IsEmpty() ? strLine : strBar + L" at " + strLine);
    }
    bool IsEmpty() const { return m_nCount == 0; }

    // Throws the faults: one alone as its located message, several under a line that counts them.
    [[noreturn]] void Throw() const
    {
        if (m_nCount == 1)
            throw CEavException(m_strFile + L": " + m_vctLines.front(), s_pszSource, __LINE__);
        CString strText = CEavException::FormatText(L"%s: %zu faults; nothing of the project is used:", m_strFile.GetString(), m_nCount);
        for (const CString& strLine : m_vctLines)
            strText += L"\n" + strLine;
        if (m_nCount > m_vctLines.size())
            strText += CEavException::FormatText(L"\nand %zu more faults", m_nCount - m_vctLines.size());
        throw CEavException(strText, s_pszSource, __LINE__);
    }

    static constexpr size_t s_nTold = 100;

private:
    CString m_strFile;
    std::vector<CString> m_vctLines;
    size_t m_nCount = 0;
};

// The bar a fault is about, named only when a fault is told: a sound project of a large order never
// makes the text that names each of its pieces and joints. Refers to the function that names it, which
// must outlive it.
class CBarName
{
public:
    template <class FnName>
    explicit CBarName(const FnName& fnName)
        : m_pName(&fnName), m_pfnText([](const void* pName) { return CString((*static_cast<const FnName*>(pName))()); })
    {
    }
    CString Text() const { return m_pfnText(m_pName); }

private:
    const void* m_pName;
    CString (*m_pfnText)(const void*);
};

// Thrown by a look-up of an item that was refused already: the item that names it is not read on, and
// nothing more is told of it (the refused item's own fault says it).
struct SNamesRefusedItem
{
};

class CProjectReader
{
public:
    CProjectReader(const CHostJsonNode& root, CHostProjectFile::SFileOrder* pOrder)
        : m_Root(root), m_pProject(std::make_unique<CPbzProject>()), m_pOrder(pOrder), m_faults(root.GetFile())
    {
    }

    // The project, or the faults of the file thrown: every item is read, and an item with a fault is told
    // and left out, so that one run names every fault. A fault outside the items (the top object, a list
    // that is no list) ends the reading at once: what follows would only repeat it.
    std::unique_ptr<CPbzProject> Read()
    {
        Step([&] {
            m_Root.CheckKeys({"format", "version", "hostData", "job", "item", "optimisation", "planes", "fields", "fittingParts",
                              "workPieces", "connections"});
            if (m_Root.GetString("format") != L"tarmex-project")
                m_Root.Member("format").Fail(L"expected \"tarmex-project\"");
            if (m_Root.GetLong("version", 1) != 1)
                m_Root.Member("version").Fail(L"expected version 1");
        });
        Step([&] { ReadHostObjects(); });
        Step([&] { ReadPlanes(); });
        Step([&] { ReadFittingParts(); });
        Step([&] { ReadFields(); });
        Step([&] { ReadWorkPieces(); });
        Step([&] { ReadConnections(); });
        Step([&] { ReadWorkings(); });
        if (!m_faults.IsEmpty())
            m_faults.Throw();
        m_pProject->ShrinkToFit();
        return std::move(m_pProject);
    }

private:
    // A step of the reading outside the items: its fault ends the reading with every fault found so far.
    template <class Fn>
    void Step(const Fn& fn)
    {
        try {
            fn();
        } catch (const CEavUserAbortException&) {
            throw;
        } catch (const CEavException& e) {
            m_faults.Add(CString(), e);
            m_faults.Throw();
        }
    }

    // Reads one item of a list with fn: a fault in it is told with the bar fnBar() names and the item is
    // left out (an id it has is kept among the refused, so that what names it is not told again).
    template <class FnBar, class Fn>
    void ReadItem(const CHostJsonNode& node, std::set<long>* pRefusedIDs, const FnBar& fnBar, const Fn& fn)
    {
        try {
            fn();
            return;
        } catch (const SNamesRefusedItem&) {
        } catch (const CEavUserAbortException&) {
            throw;
        } catch (const CEavException& e) {
            m_faults.Add(fnBar(), e);
        }
        std::int64_t lID = 0;
        if (pRefusedIDs && node.Value().is_object() && node.Value()["id"].get_int64().get(lID) == simdjson::SUCCESS)
            pRefusedIDs->insert(static_cast<long>(lID));
    }

    // Reads every item of the list pszKey with fnRead, keeping what each became by its place in the file.
    template <class T, class FnBar, class FnRead>
    void ReadItems(const char* pszKey, bool bRequired, std::set<long>& setRefusedIDs, std::vector<T*>& vctOfItem,
                   const FnBar& fnBar, const FnRead& fnRead)
    {
        m_Root.ForEachItem(pszKey, bRequired, [&](const CHostJsonNode& node) {
            T* pRead = nullptr;
            ReadItem(node, &setRefusedIDs, [&] { return fnBar(node); }, [&] { pRead = fnRead(node); });
            vctOfItem.push_back(pRead);
        });
    }
    static CString NoBar(const CHostJsonNode&) { return CString(); }

    // A fault of a value that the reading can go on past (a value in another unit, a joint beyond its bar):
    // told, and the item read on, so that its other faults are told too.
    void Refuse(const CHostJsonNode& node, const CBarName& bar, const CString& strWhat)
    {
        m_faults.Add(bar.Text(), CEavException(node.GetFile() + L": " + CString::FromUtf8(node.GetPath()) + L": " + strWhat));
    }

    // An id given twice refuses the item that gives it again. Which of the two items a reference to that
    // id means cannot be told, nor which id the refused item was meant to have.
    [[noreturn]] static void FailTwice(const CHostJsonNode& node, bool& bIDTwice, const wchar_t* pszWhat)
    {
        bIDTwice = true;
        node.Member("id").Fail(pszWhat);
    }
    // Whether what names lID of a list is not told again: the item of that id was refused (an id given
    // twice included), or an id of the list was given twice and lID names no item, as it may name the
    // refused item by the id it was meant to have. The refusal of that item stands for both.
    static bool IsUntold(const std::set<long>& setRefused, bool bIDTwice, long lID, const void* pFound)
    {
        return setRefused.contains(lID) || (bIDTwice && !pFound);
    }

    // "piece 7 \"Pfosten\"": the bar of a work piece item, as far as its id and name can be read.
    static CString BarOfItem(const CHostJsonNode& node)
    {
        std::int64_t lID = 0;
        std::string_view strName;
        if (!node.Value().is_object() || node.Value()["id"].get_int64().get(lID) != simdjson::SUCCESS)
            return CString();
        CString strBar = CEavException::FormatText(L"piece %lld", static_cast<long long>(lID));
        if (node.Value()["profileName"].get_string().get(strName) == simdjson::SUCCESS)
            strBar += L" \"" + CString::FromUtf8(EscapeControlTextKeepingBackslashes(strName)) + L"\"";
        return strBar;
    }
    static CString BarOf(const CPbzWorkPiece* pPiece)
    {
        // The name is the project's: shown escaped, and whole past a NUL.
        return pPiece ? CEavException::FormatText(L"piece %ld \"%s\"", pPiece->GetID(),
                                                  EscapeControlTextKeepingBackslashes(pPiece->GetProfileName()).GetString())
                      : CString();
    }

    void ReadHostObjects()
    {
        const CHostJsonNode job = m_Root.Member("job");
        job.CheckKeys({"id", "name"});
        const CHostJsonNode item = m_Root.Member("item");
        item.CheckKeys({"id", "name"});
        auto pJob = std::make_shared<IJob>(job.GetLong("id"), job.GetString("name", L""));
        auto pItem = std::make_shared<IItem>(item.GetLong("id"), pJob->GetJobID(), item.GetString("name", L""));
        auto pOptFacade = std::make_shared<IOptFacade>();
        if (m_Root.Has("optimisation")) {
            const CHostJsonNode optimisation = m_Root.Member("optimisation");
            optimisation.CheckKeys({"articles"});
            std::set<long> setNumbers;
            for (const CHostJsonNode& node : optimisation.Items("articles", false)) {
                ReadItem(node, nullptr, [] { return CString(); }, [&] {
                    node.CheckKeys({"optimNr", "article"});
                    const long lOptimNr = node.GetLong("optimNr");
                    if (!setNumbers.insert(lOptimNr).second)
                        node.Member("optimNr").Fail(L"the optimisation number is given twice");
                    pOptFacade->SetOptArticle(lOptimNr, node.GetString("article"));
                    if (m_pOrder)
                        m_pOrder->vctOptimisationNumbers.push_back(lOptimNr);
                });
            }
        }
        m_pProject->SetHostObjects(pJob, pItem, pOptFacade);
    }

    void ReadPlanes()
    {
        m_Root.ForEachItem("planes", true, [&](const CHostJsonNode& node) {
            ReadItem(node, nullptr, [] { return CString(); }, [&] {
                node.CheckKeys({"number", "name"});
                const long lNumber = node.GetLong("number");
                if (m_pProject->FindPlane(lNumber))
                    node.Member("number").Fail(L"the plane number is given twice");
                m_pProject->AddPlane(std::make_unique<CPbzPlane>(lNumber, node.GetString("name", L"")));
            });
        });
    }

    void ReadFittingParts()
    {
        ReadItems("fittingParts", false, m_setRefusedFittingParts, m_vctFittingPartOfItem, NoBar,
                  [&](const CHostJsonNode& node) { return ReadFittingPart(node); });
        // Connected parts name other parts: resolved once every part is known.
        size_t iPart = 0;
        m_Root.ForEachItem("fittingParts", false, [&](const CHostJsonNode& node) {
            CPbzFittingPart* pPart = m_vctFittingPartOfItem[iPart++];
            if (!pPart)
                return;
            ReadItem(node, nullptr, [] { return CString(); }, [&] {
                for (const CHostJsonNode& conn : node.Items("connFittingParts", false)) {
                    CPbzFittingPart* pConn = FittingPart(conn, conn.AsLong());
                    if (pConn == pPart)
                        conn.Fail(L"a fitting part cannot be connected to itself");
                    pPart->AddConnFittingPart(pConn);
                }
            });
        });
    }

    // One fitting part; its connected parts are resolved once every part is known.
    CPbzFittingPart* ReadFittingPart(const CHostJsonNode& node)
    {
        node.CheckKeys({"id", "article", "description", "textNo", "fittingType", "code", "kind", "subType", "tbm",
                        "groupNo", "installType", "connFittingType", "info", "lockPosition", "lockNumber",
                        "placementNumber", "firstFlag",
                        "connFittingParts", "placeCode", "distance", "mainPart"});
        const long lID = node.GetLong("id");
        if (m_pProject->FindFittingPart(lID))
            FailTwice(node, m_bFittingPartIDTwice, L"the fitting part id is given twice");
        auto pPart = std::make_unique<CPbzFittingPart>(lID);
        pPart->SetArticle(node.GetString("article"));
        pPart->SetDescription(node.GetLong("description", 0));
        pPart->SetTextNo(node.GetLong("textNo", 0));
        pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(node.GetLong("fittingType")));
        pPart->SetFittingPartCode(node.GetLong("code", 0));
        pPart->SetKind(node.GetLong("kind", 0));
        pPart->SetSubType(node.GetLong("subType", 0));
        pPart->SetTBM(node.GetBool("tbm", false));
        pPart->SetGroupNo(node.GetLong("groupNo", 0));
        pPart->SetInstallType(node.GetLong("installType", 0));
        pPart->SetConnFittingType(node.GetLong("connFittingType", 0));
        pPart->SetInfo(m_shared.List(node.GetAttrList("info")));
        // Door-fitting data: a lock number that is given identifies the part's lock.
        pPart->SetLockPosition(node.GetDouble("lockPosition", 0.0));
        pPart->SetLockNumber(node.GetLong("lockNumber", 0), node.Has("lockNumber"));
        pPart->SetPlacementNumber(node.GetLong("placementNumber", 0));
        pPart->SetFirstFlag(node.GetBool("firstFlag", true));
        ReadFittingPartPlacement(node, *pPart);
        return m_pProject->AddFittingPart(std::move(pPart));
    }

    // The number the host data gives the opening type named strName; a name it lacks fails at the field's
    // "openingType", naming the opening types it knows.
    static long OpeningTypeNumberOf(const CHostJsonNode& node, const CString& strName)
    {
        const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
        if (const CPbzSystemData::SOpeningType* pType = systemData.FindOpeningTypeByName(strName))
            return pType->lID;
        std::vector<CString> vctKnown;
        for (const auto& [lID, type] : systemData.GetOpeningTypes())
            vctKnown.push_back(ToString(lID) + L" \"" + type.strName + L"\"");
        constexpr size_t nNamed = 12; // enough to see the spelling the host data uses
        node.Member("openingType")
            .Fail(L"the host data has no opening type named \"" + strName +
                  (vctKnown.empty() ? CString(L"\"; it names no opening type, so give the field its openingTypeNr")
                                    : L"\"; give the field its openingTypeNr, or one of the names the host data knows: " +
                                          ListText(vctKnown, nNamed)));
    }

    // One field; the bars it names are resolved once every bar is known.
    CPbzField* ReadField(const CHostJsonNode& node)
    {
        node.CheckKeys({"id", "openingType", "openingTypeNr", "doorSystem", "doorSystem2", "outerFrame", "ventFrame",
                        "fittingParts", "openingCode", "openingKind", "wideEdge", "leafCount", "fittingKind", "typeNumber",
                        "measure", "knobInsideHeight", "hinges", "rebateProfile", "passiveRebateProfile", "ventProfiles",
                        "leftVentProfile", "rightVentProfile", "lock", "lockType", "doubleVentProfile", "bottomRailProfile",
                        "bottomRailMarked", "openingDirection", "passiveOpeningDirection", "locks",
                        "heightAdjustmentUnits", "variant", "number",
                        // window fittings
                        "fittingSeries", "drive", "secondary", "d1", "d2", "dv", "dh", "fittingVariant",
                        "doubleVentPiece", "bottomOuterFrame", "fm", "slideOpeningDescriptions", "wizardKnobHeight",
                        // door fitting helpers
                        "threshold", "outerFrames", "typeCode", "sideNumber"});
        const long lID = node.GetLong("id");
        if (m_pProject->FindField(lID))
            FailTwice(node, m_bFieldIDTwice, L"the field id is given twice");
        auto pField = std::make_unique<CPbzField>(lID);
        // The field's opening type is held whole from here on, name and number: the rules that read the
        // number and those that compare the words must machine the same opening.
        CString strOpeningType = node.GetString("openingType", L"");
        long lOpeningType = node.GetLong("openingTypeNr", 0);
        if (!node.Has("openingTypeNr") && !strOpeningType.IsEmpty()) {
            // A field named by words alone would be a fixed light to every rule reading the number.
            lOpeningType = OpeningTypeNumberOf(node, strOpeningType);
            if (m_pOrder)
                m_pOrder->vctOpeningTypeNumberedByName.push_back(m_vctFieldOfItem.size());
        } else if (node.Has("openingTypeNr") && strOpeningType.IsEmpty()) {
            // A field given by number alone would have no words for the rules that compare them. A number
            // the host data lacks keeps empty words; `check` warns of that number.
            const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
            const CPbzSystemData::SOpeningType* pType = systemData.FindOpeningType(lOpeningType);
            if (pType && !pType->strName.IsEmpty()) {
                strOpeningType = pType->strName;
                if (m_pOrder)
                    m_pOrder->vctOpeningTypeNamedByNumber.push_back(m_vctFieldOfItem.size());
            }
        }
        pField->SetOpeningType(strOpeningType, lOpeningType);
        pField->SetDoorSystem(node.GetLong("doorSystem", 0), node.GetLong("doorSystem2", 0));
        const std::vector<CHostJsonNode> vctParts = node.Items("fittingParts", false);
        for (const CHostJsonNode& part : vctParts)
            pField->AddFitting(FittingPart(part, part.AsLong()));
        pField->SetLock(node.GetString("lock", L""), node.GetLong("lockType", 0));
        pField->SetDoubleVentProfile(node.GetBool("doubleVentProfile", false));
        pField->SetBottomRailProfile(node.GetBool("bottomRailProfile", false), node.GetBool("bottomRailMarked", false));
        pField->SetOpeningDirection(node.GetLong("openingDirection", 0), node.GetLong("passiveOpeningDirection", 0));
        pField->SetOpeningCode(node.GetLong("openingCode", 0));
        pField->SetOpeningKind(node.GetLong("openingKind", 0));
        pField->SetWideEdge(node.GetBool("wideEdge", false));
        pField->SetLeafCount(node.GetLong("leafCount", 0));
        pField->SetFittingKind(node.GetLong("fittingKind", 0));
        pField->SetTypeNumber(node.GetLong("typeNumber", 0));
        pField->SetMeasure(node.GetDouble("measure", 0.0));
        pField->SetTypeCode(node.GetLong("typeCode", 0));
        pField->SetSideNumber(node.GetLong("sideNumber", 0));
        if (node.Has("knobInsideHeight"))
            pField->SetKnobInsideHeight(node.GetDouble("knobInsideHeight"));
        for (const CHostJsonNode& hinge : node.Items("hinges", false))
            pField->AddHinge(FittingPart(hinge, hinge.AsLong()));
        // Door-fitting data of the field
        for (const CHostJsonNode& lock : node.Items("locks", false)) {
            lock.CheckKeys({"position", "number", "attributes"});
            pField->AddLock(lock.GetDouble("position", 0.0), lock.GetLong("number", 0), m_shared.List(lock.GetAttrList("attributes")));
        }
        for (const CHostJsonNode& unit : node.Items("heightAdjustmentUnits", false))
            pField->AddHightAdjustmentUnit(FittingPart(unit, unit.AsLong()));
        pField->SetVariant(node.GetBool("variant", false));
        pField->SetNumber(node.GetLong("number", 0));
        // A fitting part belongs to the first field that lists it.
        for (CPbzFittingPart* pPart : pField->GetFittings()) {
            if (!pPart->GetField())
                pPart->SetField(pField.get());
        }
        for (CPbzFittingPart* pPart : pField->GetHinges()) {
            if (!pPart->GetField())
                pPart->SetField(pField.get());
        }
        ReadWindowFittingValues(node, *pField);
        return m_pProject->AddField(std::move(pField));
    }

    // One bar without its workings, which name joints.
    CPbzWorkPiece* ReadWorkPiece(const CHostJsonNode& node)
    {
        const auto fnBar = [&] { return BarOfItem(node); };
        const CBarName bar(fnBar);
        node.CheckKeys(s_aPieceKeys);
        const long lID = node.GetLong("id");
        // 0 stands for "no piece" (a partner id of 0 is none), so a bar's id starts at 1.
        if (lID < 1)
            node.Member("id").Fail(L"expected a work piece id of 1 or more");
        if (m_pProject->FindWorkPiece(lID))
            FailTwice(node, m_bPieceIDTwice, L"the work piece id is given twice");
        auto pPiece = std::make_unique<CPbzWorkPiece>();
        pPiece->SetID(lID);
        // The values that bars alike share: gathered here, handed over as one block at the end.
        CPbzProfile::SSharedValues shared;
        shared.m_strProfileName = node.GetString("profileName");
        shared.m_strArticleNo = node.GetString("article");
        shared.m_strArticleNo2 = node.GetString("article2", L"");
        const CPamProfile& master = MasterProfile(node, shared);
        const double dLength = node.GetDouble("length");
        if (dLength < 0.0)
            node.Member("length").Fail(L"expected a length of 0 or more");
        pPiece->SetLength(dLength);
        pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(UseCase(node.Member("useCase"))));
        const CHostJsonNode systems = node.Member("systems");
        systems.CheckKeys({"base", "first", "second"});
        shared.m_lBaseSystemID = System(systems, "base", true);
        shared.m_lFirstSystemID = System(systems, "first", false);
        shared.m_lSecondSystemID = System(systems, "second", false);

        CTVector<long> vctPlanes = node.GetLongList("planes");
        if (!node.Has("planes"))
            node.Member("planes");
        for (size_t i = 0; i < vctPlanes.size(); ++i) {
            if (!m_pProject->FindPlane(vctPlanes[i]))
                node.Items("planes", true)[i].Fail(CEavException::FormatText(
                    L"names plane %ld, which the project does not have", vctPlanes[i]));
        }
        if (!node.Has("optimisationNumbers"))
            node.Member("optimisationNumbers");
        pPiece->SetOptimNumbersShared(m_shared.Numbers(node.GetLongList("optimisationNumbers")));

        std::array<double, 4> adAngles{};
        const std::vector<CHostJsonNode> vctAngles = node.Items("angles", false);
        if (!vctAngles.empty() && vctAngles.size() != 4)
            node.Member("angles").Fail(L"expected four cut angles");
        for (size_t i = 0; i < vctAngles.size(); ++i)
            adAngles[i] = CutAngle(vctAngles[i], bar);
        shared.m_adCutAngles = adAngles;
        shared.m_pLengthData = m_shared.LengthData(node.GetBool("roundingFlag", false), adAngles);
        if (node.Has("surface")) {
            const CHostJsonNode surface = node.Member("surface");
            surface.CheckKeys({"inside", "outside"});
            shared.m_pSurfaceData = m_shared.SurfaceData(surface.GetLong("inside"), surface.GetLong("outside"));
        } else {
            shared.m_pSurfaceData = m_shared.SurfaceData(0, 0);
        }

        pPiece->SetExempt(node.GetBool("exempt", false));
        pPiece->SetPartnerID(node.GetLong("partner", 0));
        pPiece->SetProfileRotation(Rotation(node, "profileRotation", PBZ::eRot0));
        pPiece->SetPlane2(node.GetLong("plane2", 0));
        pPiece->SetPlane2ToPlane1Rotation(Rotation(node, "plane2ToPlane1Rotation", PBZ::eRotNone));
        pPiece->SetPositionCode(node.GetLong("positionCode", 0));
        pPiece->SetLeafNo(node.GetLong("leafNo", 0));
        if (node.Has("field"))
            pPiece->SetField(Field(node, "field"));
        pPiece->SetOpenOut(node.GetBool("openOut", false));
        pPiece->SetDorvikHD(node.GetBool("dorvikHD", false));
        pPiece->SetTechID(node.GetLong("techId", 0));
        pPiece->SetFabricationDataNo(node.GetLong("fabricationDataNo", 0));
        pPiece->SetOutReinforce2(node.GetDouble("outerReinforcement2", 0.0));
        pPiece->SetInReinforce(node.GetDouble("innerReinforcement", 0.0));
        pPiece->SetRecesses(node.GetDouble("startRecess", 0.0), node.GetDouble("endRecess", 0.0));
        pPiece->SetHasTopField(node.GetBool("hasTopField", false));
        pPiece->SetSubType(node.GetLong("subType", 0));
        pPiece->SetLinkNo(node.GetLong("linkNo", 0));
        pPiece->SetLengthSideDimension(node.GetDouble("lengthSideDimension", 0.0));
        pPiece->SetStartOffset(node.GetDouble("startOffset", 0.0));
        pPiece->SetSideIndicator(node.GetLong("sideIndicator", 0));
        pPiece->SetProfileCode(node.GetLong("profileCode", 0));
        pPiece->SetPlaneNumber(vctPlanes.empty() ? 0 : vctPlanes.front());
        pPiece->SetWorkingGroups(node.GetLongList("workingGroups"), node.GetLongList("workingGroupsWithAdjust"));
        // Door-fitting data of the bar
        pPiece->SetPbzDepth(node.GetDouble("pbzDepth", 0.0));
        pPiece->SetEmergencyProfile(node.GetBool("emergencyProfile", false));
        pPiece->SetDoorVariant(node.GetBool("doorVariant", false));
        pPiece->SetOffset(node.GetBool("offset", false));
        pPiece->SetHighDoor(node.GetBool("highDoor", false));
        for (const CHostJsonNode& rebate : node.Items("rebates", false)) {
            rebate.CheckKeys({"side", "type", "welt", "weltDepth", "direction"});
            pPiece->SetFalz(Side(rebate, "side", true), CPbzFalz(rebate.GetLong("type"), rebate.GetDouble("welt", 0.0),
                                                               rebate.GetDouble("weltDepth", 0.0), rebate.GetLong("direction", 0)));
        }
        pPiece->SetSharedValues(m_shared.ProfileValues(std::move(shared), master));
        pPiece->SetHostValuesShared(m_shared.HostValues(std::move(vctPlanes), *m_pProject));
        return m_pProject->AddWorkPiece(std::move(pPiece));
    }

    // Placement of the door fitting helpers: place code, distance (its presence sets the flag), main part.
    static void ReadFittingPartPlacement(const CHostJsonNode& node, CPbzFittingPart& part)
    {
        part.SetPlaceCode(node.GetLong("placeCode", 0));
        part.SetDistance(node.Has("distance"), node.GetDouble("distance", 0.0));
        part.SetMainPart(node.GetBool("mainPart", false));
    }

    void ReadFields()
    {
        ReadItems("fields", false, m_setRefusedFields, m_vctFieldOfItem, NoBar,
                  [&](const CHostJsonNode& node) { return ReadField(node); });
    }

    void ReadWorkPieces()
    {
        ReadItems("workPieces", true, m_setRefusedPieces, m_vctPieceOfItem, BarOfItem,
                  [&](const CHostJsonNode& node) { return ReadWorkPiece(node); });
        // References between bars and from fields to bars, now that every bar is known.
        for (size_t i = 0; i < m_vctPieceOfItem.size(); ++i) {
            const CPbzWorkPiece* pPiece = m_vctPieceOfItem[i];
            const long lPartner = pPiece ? pPiece->GetPartnerID() : 0;
            const CPbzWorkPiece* pPartner = lPartner != 0 ? m_pProject->FindWorkPiece(lPartner) : nullptr;
            if (lPartner != 0 && !pPartner && !IsUntold(m_setRefusedPieces, m_bPieceIDTwice, lPartner, pPartner))
                RefuseInItem(BarOf(pPiece), "workPieces", i, "partner",
                             CEavException::FormatText(L"names work piece %ld, which the project does not have", lPartner));
        }
        size_t iField = 0;
        m_Root.ForEachItem("fields", false, [&](const CHostJsonNode& node) {
            CPbzField* pField = m_vctFieldOfItem[iField++];
            if (!pField)
                return;
            ReadItem(node, nullptr, [] { return CString(); }, [&] {
                if (node.Has("outerFrame"))
                    pField->SetOuterFrame(Piece(node, "outerFrame"));
                if (node.Has("ventFrame"))
                    pField->SetVentFrame(Piece(node, "ventFrame"));
                ReadFieldProfiles(node, *pField);
                pField->SetDoubleVentProfilePiece(OptionalPiece(node, "doubleVentPiece"));
                pField->SetBottomOuterFrame(OptionalPiece(node, "bottomOuterFrame"));
            });
        });
    }

    // Tells a fault of a value of an item of a list of the top object, once the item itself is no longer at
    // hand.
    void RefuseInItem(const CString& strBar, const char* pszList, size_t nIndex, const char* pszKey, const CString& strWhat)
    {
        const std::string strPath = std::string("/") + pszList + "/" + std::to_string(nIndex) + "/" + pszKey;
        m_faults.Add(strBar, CEavException(m_Root.GetFile() + L": " + CString::FromUtf8(strPath) + L": " + strWhat));
    }

    // The profiles of a field beyond its frames: rebate profiles and vent profiles.
    void ReadFieldProfiles(const CHostJsonNode& node, CPbzField& field) const
    {
        field.SetRebateProfiles(OptionalPiece(node, "rebateProfile"), OptionalPiece(node, "passiveRebateProfile"));
        field.SetLeftRightVentProfile(OptionalPiece(node, "leftVentProfile"), OptionalPiece(node, "rightVentProfile"));
        for (const CHostJsonNode& vent : node.Items("ventProfiles", false)) {
            vent.CheckKeys({"piece", "leaf", "subUseCase"});
            field.AddVentProfile(Piece(vent, "piece"), vent.GetLong("leaf", 0), vent.GetLong("subUseCase", 0));
        }
        // Threshold and outer frames of the door fitting helpers
        field.SetThresHold(OptionalPiece(node, "threshold"));
        for (const CHostJsonNode& frame : node.Items("outerFrames", false)) {
            frame.CheckKeys({"piece", "subUseCase"});
            field.AddOuterFrame(Piece(frame, "piece"), frame.GetLong("subUseCase", 0));
        }
    }

    // The window-fitting values of a field (its profiles are read with the bars).
    static void ReadWindowFittingValues(const CHostJsonNode& node, CPbzField& field)
    {
        field.SetFittingSeries(node.GetLong("fittingSeries", 0));
        field.SetDrive(node.GetBool("drive", false));
        field.SetSecondary(node.GetBool("secondary", false));
        field.SetD1D2(node.GetDouble("d1", 0.0), node.GetDouble("d2", 0.0));
        field.SetDv(node.GetDouble("dv", 0.0));
        field.SetDh(node.GetDouble("dh", 0.0));
        field.SetFittingVariantType(node.GetString("fittingVariant", L""));
        field.SetFM(node.GetDouble("fm", 0.0));
        field.SetKnobHeightOfWizardCreatedFoldSlidOpening(node.GetDouble("wizardKnobHeight", 0.0));
        std::set<long> setIndicators;
        for (const CHostJsonNode& descr : node.Items("slideOpeningDescriptions", false)) {
            descr.CheckKeys({"sideIndicator", "text"});
            const long lIndicator = descr.GetLong("sideIndicator");
            if (!setIndicators.insert(lIndicator).second)
                descr.Member("sideIndicator").Fail(L"the side indicator is given twice");
            field.SetSlideOpeningDescr(lIndicator, descr.GetString("text"));
        }
    }

    // The profile master of the bar's article (looking through a split article to its profile).
    static const CPamProfile& MasterProfile(const CHostJsonNode& node, const CPbzProfile::SSharedValues& values)
    {
        const CString strArticle = values.m_strArticleNo2.IsEmpty() ? values.m_strArticleNo : values.m_strArticleNo2;
        const CPamProfile* pProfile = CPamCacheManager::GetObjectW()->FindProfile(strArticle);
        if (!pProfile) {
            CString strBase = strArticle;
            CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strBase);
            pProfile = CPamCacheManager::GetObjectW()->FindProfile(strBase);
        }
        if (!pProfile)
            node.Member(values.m_strArticleNo2.IsEmpty() ? "article" : "article2")
                .Fail(CEavException::FormatText(L"the article %s is no profile of the host master data",
                                                EscapeControlTextKeepingBackslashes(strArticle).GetString()));
        return *pProfile;
    }

    void ReadConnections()
    {
        std::unordered_map<const CPbzWorkPiece*, size_t> mapPieceItem; // where each bar stands in /workPieces
        for (size_t i = 0; i < m_vctPieceOfItem.size(); ++i) {
            if (m_vctPieceOfItem[i])
                mapPieceItem.emplace(m_vctPieceOfItem[i], i);
        }
        // The partner named by each connection read, resolved once every one is known.
        std::vector<std::pair<CPbzConnection*, std::optional<long>>> vctRead;
        m_Root.ForEachItem("connections", false, [&](const CHostJsonNode& node) {
            std::pair<CPbzConnection*, std::optional<long>> read;
            ReadItem(node, &m_setRefusedConnections, [&] { return BarOfConnectionItem(node); },
                     [&] { read.first = ReadConnection(node, mapPieceItem, read.second); });
            vctRead.push_back(read);
        });
        TellJointsBeyond();
        // A joint whose partner is not there has its own fault: the partner check of the joint it meets
        // would only repeat it.
        std::set<const CPbzConnection*> setWithoutPartner;
        for (size_t i = 0; i < vctRead.size(); ++i) {
            auto& [pConnection, optPartner] = vctRead[i];
            if (!pConnection || !optPartner)
                continue;
            CPbzConnection* pPartner = m_pProject->FindConnection(*optPartner);
            const bool bRefused = IsUntold(m_setRefusedConnections, m_bConnectionIDTwice, *optPartner, pPartner);
            if (bRefused)
                pPartner = nullptr;
            if (!pPartner)
                setWithoutPartner.insert(pConnection);
            if (!pPartner && !bRefused)
                RefuseInItem(BarOf(dynamic_cast<const CPbzWorkPiece*>(pConnection->GetProfile())), "connections", i, "partner",
                             CEavException::FormatText(L"names connection %ld, which the project does not have", *optPartner));
            pConnection->SetPartnerConnection(pPartner);
        }
        // A partner is the same joint seen from the connected piece: it lies there and names this one.
        for (size_t i = 0; i < vctRead.size(); ++i) {
            const CPbzConnection* pConnection = vctRead[i].first;
            const CPbzConnection* pPartner = pConnection ? pConnection->GetPartnerConnection() : nullptr;
            if (!pPartner)
                continue;
            const auto fnBar = [&] { return BarOf(dynamic_cast<const CPbzWorkPiece*>(pConnection->GetProfile())); };
            if (!pConnection->GetConnectedProfile() || pPartner->GetProfile() != pConnection->GetConnectedProfile())
                RefuseInItem(fnBar(), "connections", i, "partner",
                             CEavException::FormatText(L"names connection %ld, which does not lie on the connected piece", pPartner->GetID()));
            else if (pPartner->GetPartnerConnection() != pConnection && !setWithoutPartner.contains(pPartner))
                RefuseInItem(fnBar(), "connections", i, "partner",
                             CEavException::FormatText(L"names connection %ld, which does not name connection %ld back",
                                                       pPartner->GetID(), pConnection->GetID()));
        }
    }

    // One joint on its bar; optPartner receives the partner it names, resolved once every joint is known.
    CPbzConnection* ReadConnection(const CHostJsonNode& node, const std::unordered_map<const CPbzWorkPiece*, size_t>& mapPieceItem,
                                   std::optional<long>& optPartner)
    {
        const auto fnBar = [&] { return BarOfConnectionItem(node); };
        const CBarName bar(fnBar);
        node.CheckKeys({"id", "piece", "side", "type", "position", "angle", "alpha", "offset", "connectedPiece", "partner", "fieldBefore",
                        "fieldAfter", "connectorType", "connectorSort", "connectors", "gasketDepth", "sealingRebate", "link",
                        "prevSide", "nextSide", "tCleatType", "tCleatTypeNr"});
        const long lID = node.GetLong("id");
        if (m_pProject->FindConnection(lID))
            FailTwice(node, m_bConnectionIDTwice, L"the connection id is given twice");
        auto pConnection = std::make_unique<CPbzConnection>(lID);
        pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(node.GetLong("type")));
        pConnection->SetPosition(node.GetDouble("position"));
        pConnection->SetAngle(JointAngle(node, "angle", bar));
        pConnection->SetAlpha(JointAngle(node, "alpha", bar));
        pConnection->SetOffset(node.GetDouble("offset", 0.0));
        // The joint's own bar first: its values are weighed before what the joint names elsewhere, which
        // may be an item refused already.
        CPbzWorkPiece* pPiece = Piece(node, "piece");
        CheckJointPosition(node, *pPiece, mapPieceItem.at(pPiece), lID);
        if (node.Has("connectedPiece"))
            pConnection->SetConnectedProfile(Piece(node, "connectedPiece"));
        if (node.Has("fieldBefore"))
            pConnection->SetFieldBefore(Field(node, "fieldBefore"));
        if (node.Has("fieldAfter"))
            pConnection->SetFieldAfter(Field(node, "fieldAfter"));
        pConnection->SetConnectorType(static_cast<PBZ::EPbzCleatType>(node.GetLong("connectorType", 0)));
        pConnection->SetConnectorSort(static_cast<PBZ::EPbzCleatSort>(node.GetLong("connectorSort", 0)));
        CTVector<CPbzConnector> vctConnectors;
        for (const CHostJsonNode& connector : node.Items("connectors", false)) {
            connector.CheckKeys({"article", "type", "kind1", "kind2"});
            vctConnectors.emplace_back(connector.GetString("article"), connector.GetLong("type", 0),
                                       connector.GetLong("kind1", 0), connector.GetLong("kind2", 0));
        }
        pConnection->SetConnectorsShared(m_shared.Connectors(std::move(vctConnectors)));
        pConnection->SetGasketDepth(node.GetDouble("gasketDepth", 0.0));
        pConnection->SetSealingRebate(node.GetDouble("sealingRebate", 0.0));
        pConnection->SetTCleatType(node.GetLong("tCleatType", -1));
        pConnection->SetTCleatTypeNr(node.GetLong("tCleatTypeNr", -1));
        pConnection->SetPrevNextSide(node.Has("prevSide") ? Side(node, "prevSide", false) : PBZ::eUndefSide,
                                     node.Has("nextSide") ? Side(node, "nextSide", false) : PBZ::eUndefSide);
        const PBZ::EProfileSide eSide = Side(node, "side", true);
        const bool bLink = node.GetBool("link", false);
        optPartner = node.Has("partner") ? std::optional<long>(node.GetLong("partner")) : std::nullopt;
        CPbzConnectionSide& side = pPiece->EnsureConnectionSide(eSide);
        CPbzConnection* p = m_pProject->AddConnection(std::move(pConnection));
        if (bLink) {
            p->SetConnectionSide(&side);
            side.AddLink(p);
        } else {
            side.AddConnection(p);
        }
        return p;
    }

    // "piece 7 \"Pfosten\"": the bar a connection item lies on, as far as it can be read.
    CString BarOfConnectionItem(const CHostJsonNode& node) const
    {
        std::int64_t lPiece = 0;
        if (!node.Value().is_object() || node.Value()["piece"].get_int64().get(lPiece) != simdjson::SUCCESS)
            return CString();
        return BarOf(m_pProject->FindWorkPiece(static_cast<long>(lPiece)));
    }

    void ReadWorkings()
    {
        size_t iPiece = 0;
        // The last walk over the file: its text is given back behind it while the workings are made.
        m_Root.ForEachItem("workPieces", true, [&](const CHostJsonNode& nodePiece) {
            CPbzWorkPiece* pPiece = m_vctPieceOfItem[iPiece++];
            if (!pPiece)
                return;
            const auto fnBar = [&] { return BarOf(pPiece); };
            ReadItem(nodePiece, nullptr, fnBar, [&] {
                const std::vector<CHostJsonNode> vctWorkings = nodePiece.Items("workings", false);
                pPiece->ReserveWorkings(pPiece->GetWorkingCollection().size() + vctWorkings.size());
                for (const CHostJsonNode& node : vctWorkings)
                    ReadItem(node, nullptr, fnBar, [&] { ReadWorking(node, *pPiece); });
            });
        }, true);
    }

    void ReadWorking(const CHostJsonNode& node, CPbzWorkPiece& piece)
    {
        node.CheckKeys({"sort", "type", "side", "connection", "connection2", "fittingPart", "info", "exInfo", "executed",
                        "useCase", "openingCode", "leafFlag", "openingDirection", "profile", "position"});
        auto pWorking = std::make_unique<CPbzWorking>(static_cast<PBZ::EWorkingSort>(node.GetLong("sort")),
                                                      static_cast<PBZ::EWorkingType>(node.GetLong("type")),
                                                      node.Has("side") ? Side(node, "side", false) : PBZ::eSideNone);
        ReadWorkingConnection(node, "connection", false, piece, *pWorking);
        ReadWorkingConnection(node, "connection2", true, piece, *pWorking);
        pWorking->SetPbzUseCase(node.GetLong("useCase", 0));
        pWorking->SetOpeningCode(node.GetLong("openingCode", 0));
        pWorking->SetLeafFlag(node.GetBool("leafFlag", true));
        if (node.Has("fittingPart"))
            pWorking->SetFittingPart(FittingPart(node.Member("fittingPart"), node.GetLong("fittingPart")));
        pWorking->SetWorkingInfo(m_shared.List(node.GetAttrList("info")));
        pWorking->SetExInfoAttr(m_shared.List(node.GetAttrList("exInfo")));
        pWorking->SetExecuted(node.GetBool("executed", false));
        pWorking->SetOpeningDirection(node.GetLong("openingDirection", 0));
        pWorking->SetProfile(OptionalPiece(node, "profile"));
        pWorking->SetFirstMeasure(node.GetDouble("position", 0.0));
        CPbzWorking* p = piece.AddWorking(std::move(pWorking));
        if (p->GetFittingPart())
            p->GetFittingPart()->AddWorking(p);
    }

    // A working's first or second connection: the id of a joint on the working's bar, or an object
    // {"type", "position"} for a connection that the working owns and that lies on no side.
    void ReadWorkingConnection(const CHostJsonNode& node, const char* pszKey, bool bSecond, CPbzWorkPiece& piece,
                               CPbzWorking& working) const
    {
        if (!node.Has(pszKey))
            return;
        const CHostJsonNode member = node.Member(pszKey);
        if (member.IsObject()) {
            member.CheckKeys({"type", "position"});
            auto pConnection = std::make_shared<CPbzConnection>();
            pConnection->SetConnectionType(static_cast<CElmJointingType::EJointingType>(member.GetLong("type")));
            pConnection->SetPosition(member.GetDouble("position"));
            pConnection->SetParentProfile(&piece);
            working.SetOwnConnection(bSecond, std::move(pConnection));
            return;
        }
        const long lID = member.AsLong();
        CPbzConnection* pConnection = m_pProject->FindConnection(lID);
        if (IsUntold(m_setRefusedConnections, m_bConnectionIDTwice, lID, pConnection))
            throw SNamesRefusedItem();
        if (!pConnection)
            member.Fail(CEavException::FormatText(L"names connection %ld, which the project does not have", lID));
        if (pConnection->GetProfile() != &piece)
            member.Fail(CEavException::FormatText(L"names connection %ld, which lies on another work piece", lID));
        if (bSecond)
            working.SetConnection2(pConnection);
        else
            working.SetConnection(pConnection);
    }

    // Checked references and values -----------------------------------------------------------------
    CPbzWorkPiece* OptionalPiece(const CHostJsonNode& node, const char* pszKey) const
    {
        return node.Has(pszKey) ? Piece(node, pszKey) : nullptr;
    }

    CPbzWorkPiece* Piece(const CHostJsonNode& node, const char* pszKey) const
    {
        const long lID = node.GetLong(pszKey);
        CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(lID);
        if (IsUntold(m_setRefusedPieces, m_bPieceIDTwice, lID, pPiece))
            throw SNamesRefusedItem();
        if (!pPiece)
            node.Member(pszKey).Fail(CEavException::FormatText(L"names work piece %ld, which the project does not have", lID));
        return pPiece;
    }

    CPbzField* Field(const CHostJsonNode& node, const char* pszKey) const
    {
        const long lID = node.GetLong(pszKey);
        CPbzField* pField = m_pProject->FindField(lID);
        if (IsUntold(m_setRefusedFields, m_bFieldIDTwice, lID, pField))
            throw SNamesRefusedItem();
        if (!pField)
            node.Member(pszKey).Fail(CEavException::FormatText(L"names field %ld, which the project does not have", lID));
        return pField;
    }

    CPbzFittingPart* FittingPart(const CHostJsonNode& node, long lID) const
    {
        CPbzFittingPart* pPart = m_pProject->FindFittingPart(lID);
        if (IsUntold(m_setRefusedFittingParts, m_bFittingPartIDTwice, lID, pPart))
            throw SNamesRefusedItem();
        if (!pPart)
            node.Fail(CEavException::FormatText(L"names fitting part %ld, which the project does not have", lID));
        return pPart;
    }

    static long UseCase(const CHostJsonNode& node)
    {
        const long lUseCase = node.AsLong();
        if (!CPamArticleAdmin::GetObjectW()->FindUseCase(lUseCase))
            node.Fail(CEavException::FormatText(L"names use case %ld, which the host master data does not have", lUseCase));
        return lUseCase;
    }

    static long System(const CHostJsonNode& node, const char* pszKey, bool bRequired)
    {
        const long lSystem = bRequired ? node.GetLong(pszKey) : node.GetLong(pszKey, 0);
        if ((bRequired || lSystem > 0) && !CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem))
            node.Member(pszKey).Fail(CEavException::FormatText(L"names system %ld, which the host master data does not have", lSystem));
        return lSystem;
    }

    static PBZ::EProfileSide Side(const CHostJsonNode& node, const char* pszKey, bool bRequired)
    {
        const long lSide = node.GetLong(pszKey);
        if (lSide < (bRequired ? 1 : 0) || lSide > 6)
            node.Member(pszKey).Fail(bRequired ? L"expected a side from 1 to 6" : L"expected a side from 0 to 6");
        return static_cast<PBZ::EProfileSide>(lSide);
    }

    // A cut angle in degrees, 0 for an uncut end. An angle typed in tenths or hundredths of a degree
    // (450, 4500) would come out of the job's adaptation as a negative angle, and the bar would be
    // written with square cuts without a word.
    // Refused values are told and read on as 0, so that the item's other faults are told too.
    double CutAngle(const CHostJsonNode& node, const CBarName& bar)
    {
        const double dAngle = node.AsDouble();
        if (dAngle >= 0.0 && dAngle < 360.0)
            return dAngle;
        Refuse(node, bar, CEavException::FormatText(L"expected a cut angle in degrees, from 0 (uncut) to below 360, not %s",
                                                       ToString(dAngle).GetString()));
        return 0.0;
    }

    // A joint's angle in radians: a value beyond a full turn is an angle in degrees.
    double JointAngle(const CHostJsonNode& node, const char* pszKey, const CBarName& bar)
    {
        const double dAngle = node.GetDouble(pszKey, 0.0);
        if (std::fabs(dAngle) <= 2.0 * std::numbers::pi)
            return dAngle;
        Refuse(node.Member(pszKey), bar,
               CEavException::FormatText(L"expected an angle in radians, from -6.2832 to 6.2832 (a full turn either way), not %s",
                                         ToString(dAngle).GetString()));
        return 0.0;
    }

    // A joint lies on its bar, from its start (0) to its length, within 0.1 mm. A joint beyond its bar
    // is a position or a length typed in another unit (a length of 300 for 3000 mm): the workings would
    // place their holes and clips by the joints that do lie on the bar and make a plausible, wrong bar.
    // A bar without a length (0) is left out by the job, which check tells; its joints are not weighed.
    // Which value was typed wrong shows only once every joint of the bar is known: kept until then.
    void CheckJointPosition(const CHostJsonNode& node, const CPbzWorkPiece& piece, size_t iPiece, long lID)
    {
        constexpr double dTolerance = 0.1; // mm
        const double dPosition = node.GetDouble("position");
        const double dLength = piece.GetLength();
        if (dLength > 0.0 && !(dPosition >= -dTolerance && dPosition <= dLength + dTolerance)) {
            std::int64_t lSide = 0;
            const bool bEndFace = node.Value()["side"].get_int64().get(lSide) == simdjson::SUCCESS && lSide == PBZ::eSideEnd;
            m_mapJointsBeyond[iPiece].push_back({lID, dPosition, bEndFace, node.Member("position").GetPath()});
        }
    }

    // One slip, one fault: a length typed in another unit is told once, at the length, naming the joints
    // it leaves beyond the bar; a joint typed wrong is told at its position. The length is taken as the
    // slip where two or more joints lie beyond the bar's end, or where its end face's joint lies at ten or
    // a thousand times the length (typed in cm or m).
    void TellJointsBeyond()
    {
        constexpr double dTolerance = 0.1; // mm
        constexpr size_t nNamedJoints = 5;
        for (const auto& [iPiece, vctBeyond] : m_mapJointsBeyond) {
            const CPbzWorkPiece& piece = *m_vctPieceOfItem[iPiece];
            const CString strBar = BarOf(&piece);
            const double dLength = piece.GetLength();
            auto IsTimesLength = [&](double dPosition) {
                return std::fabs(dPosition - 10.0 * dLength) <= 10.0 * dTolerance ||
                       std::fabs(dPosition - 1000.0 * dLength) <= 1000.0 * dTolerance;
            };
            // Named along the bar, as the user finds them.
            std::vector<const SJointBeyond*> vctPastEnd;
            for (const SJointBeyond& joint : vctBeyond) {
                if (joint.dPosition > dLength)
                    vctPastEnd.push_back(&joint);
            }
            std::stable_sort(vctPastEnd.begin(), vctPastEnd.end(),
                             [](const SJointBeyond* pA, const SJointBeyond* pB) { return pA->dPosition < pB->dPosition; });
            const bool bLengthSlip =
                vctPastEnd.size() >= 2 || (vctPastEnd.size() == 1 && vctPastEnd.front()->bEndFace && IsTimesLength(vctPastEnd.front()->dPosition));
            if (bLengthSlip) {
                std::vector<CString> vctIDs, vctPositions;
                for (const SJointBeyond* pJoint : vctPastEnd) {
                    vctIDs.push_back(ToString(pJoint->lID));
                    vctPositions.push_back(ToString(pJoint->dPosition));
                }
                const bool bOne = vctPastEnd.size() == 1;
                RefuseInItem(strBar, "workPieces", iPiece, "length",
                             CEavException::FormatText(
                                 L"expected the bar's length in mm, not %s: its joint%s %s at %s mm lie%s beyond it (a length "
                                 L"typed in cm or m?)",
                                 ToString(dLength).GetString(), bOne ? L"" : L"s", ListText(vctIDs, nNamedJoints).GetString(),
                                 ListText(vctPositions, nNamedJoints).GetString(), bOne ? L"s" : L""));
            }
            for (const SJointBeyond& joint : vctBeyond) {
                if (bLengthSlip && joint.dPosition > dLength)
                    continue;
                m_faults.Add(strBar, CEavException(m_Root.GetFile() + L": " + CString::FromUtf8(joint.strPath) + L": " +
                                                   CEavException::FormatText(
                                                       L"expected a joint position in mm from 0 to %s, the length of work "
                                                       L"piece %ld (/workPieces/%zu/length), not %s",
                                                       ToString(dLength).GetString(), piece.GetID(), iPiece,
                                                       ToString(joint.dPosition).GetString())));
            }
        }
    }

    static PBZ::EPrRotation Rotation(const CHostJsonNode& node, const char* pszKey, PBZ::EPrRotation eDefault)
    {
        if (!node.Has(pszKey))
            return eDefault;
        const long lRotation = node.GetLong(pszKey);
        if (lRotation < -1 || lRotation > 8)
            node.Member(pszKey).Fail(L"expected a clamping position from -1 to 8");
        return static_cast<PBZ::EPrRotation>(lRotation);
    }

    CHostJsonNode m_Root;
    std::unique_ptr<CPbzProject> m_pProject;
    CHostProjectFile::SFileOrder* m_pOrder = nullptr; // may be null
    CProjectFaults m_faults;
    // The ids of items left out for a fault (an id given twice included), so that what names them is not
    // told again.
    std::set<long> m_setRefusedPieces, m_setRefusedConnections, m_setRefusedFields, m_setRefusedFittingParts;
    // Whether an id of each list was given twice (see IsUntold).
    bool m_bPieceIDTwice = false, m_bConnectionIDTwice = false, m_bFieldIDTwice = false, m_bFittingPartIDTwice = false;
    // A joint beyond its bar, by the bar's place in /workPieces: empty for a sound project.
    struct SJointBeyond
    {
        long lID;
        double dPosition;     // mm
        bool bEndFace;        // on the bar's end face (side 2)
        std::string strPath;  // "/connections/2/position"
    };
    std::map<size_t, std::vector<SJointBeyond>> m_mapJointsBeyond;
    // What each item of a list became, by its place in the file; null for an item left out.
    std::vector<CPbzWorkPiece*> m_vctPieceOfItem;
    std::vector<CPbzField*> m_vctFieldOfItem;
    std::vector<CPbzFittingPart*> m_vctFittingPartOfItem;
    CHostSharedValues m_shared; // the values that items hold alike, each made once
};

// The host asks for the project's host data before it loads the project, since the master data must
// be there first; a project of a large order is tens of megabytes, so the file parsed for the first
// question is kept for the load that follows. A job reads one project text: the load takes the kept
// text while the file still holds its bytes (times and sizes cannot tell a rewrite within one tick of
// the file system's clock, a digest of the bytes can); a file rewritten in between is read whole anew,
// and only when the new text names the host data that the first one named and that was loaded for it.
// Otherwise the job would be made of one text with the master data of another.
class CParsedProject
{
public:
    // Parses the file and keeps the document for the next Take of the same path.
    std::shared_ptr<const CHostJsonDocument> Parse(const std::filesystem::path& path)
    {
        m_pDocument.reset();
        m_pDocument = NewDocument(path);
        m_path = path;
        return m_pDocument;
    }

    // The kept document of the path when its file is unchanged, else the file parsed now. Nothing is
    // kept afterwards.
    std::shared_ptr<const CHostJsonDocument> Take(const std::filesystem::path& path)
    {
        std::shared_ptr<const CHostJsonDocument> pKept = std::move(m_pDocument);
        if (!pKept || m_path != path)
            return NewDocument(path);
        if (pKept->HoldsParsedText(path))
            return pKept;
        const std::optional<CString> strNamed = HostDataName(pKept->Root());
        pKept.reset(); // before the new text is read: never two large trees at once
        std::shared_ptr<const CHostJsonDocument> pDocument = NewDocument(path);
        const CHostJsonNode root = pDocument->Root();
        const std::optional<CString> strNamedNow = HostDataName(root);
        if (strNamedNow != strNamed) {
            const auto shown = [](const std::optional<CString>& str) {
                return str ? L"\"" + *str + L"\"" : CString(L"none");
            };
            CHostJsonReader::Fail(root.GetFile(), "/hostData",
                                  CEavException::FormatText(L"the file was changed while it was read (by another program?): it now names "
                                                            L"the host master data %s, where it named %s when that was loaded; it is "
                                                            L"not used: run again once it is written",
                                                            shown(strNamedNow).GetString(), shown(strNamed).GetString()));
        }
        return pDocument;
    }

private:
    static std::shared_ptr<const CHostJsonDocument> NewDocument(const std::filesystem::path& path)
    {
        return std::make_shared<const CHostJsonDocument>(path, CStringFromPath(path.filename()), true);
    }
    static std::optional<CString> HostDataName(const CHostJsonNode& root)
    {
        if (!root.Has("hostData"))
            return std::nullopt;
        return root.GetString("hostData");
    }

    std::filesystem::path m_path;
    std::shared_ptr<const CHostJsonDocument> m_pDocument; // kept for Take
};

CParsedProject s_parsedProject; // host thread only

} // namespace

std::optional<std::filesystem::path> CHostProjectFile::GetHostDataPath(const std::filesystem::path& pathProject)
{
    return EavCatchChain(s_pszSource, __LINE__, [&]() -> std::optional<std::filesystem::path> {
        const std::shared_ptr<const CHostJsonDocument> pDocument = s_parsedProject.Parse(pathProject);
        const CHostJsonNode root = pDocument->Root();
        if (!root.Has("hostData"))
            return std::nullopt;
        const CString strName = root.GetString("hostData");
        const std::filesystem::path pathName = PathFromCString(strName);
        // The name comes from the file: it may only point at a file beside or below the project, and a
        // NUL would cut the name the system opens short of the name that was checked.
        if (strName.Find(L'\0') >= 0)
            root.Member("hostData").Fail(L"a file name may not hold the character NUL");
        const std::filesystem::path pathNormal = pathName.lexically_normal();
        if (strName.IsEmpty() || pathName.is_absolute() || pathName.has_root_name() || pathNormal.empty() ||
            *pathNormal.begin() == "..")
            root.Member("hostData").Fail(L"expected a file name relative to the project file's folder, not leaving it");
        // The same after following links: a link beside the project may point anywhere.
        const std::filesystem::path pathFolder = pathProject.parent_path().empty() ? std::filesystem::path(".") : pathProject.parent_path();
        std::error_code ecFolder, ecFile;
        const std::filesystem::path pathRealFolder = CFolderCall::WeaklyCanonicalNamed(pathFolder, ecFolder);
        const std::filesystem::path pathReal = CFolderCall::WeaklyCanonicalNamed(pathFolder / pathNormal, ecFile);
        const std::filesystem::path pathInside = pathReal.lexically_relative(pathRealFolder);
        if (ecFolder || ecFile || pathInside.empty() || *pathInside.begin() == ".." || pathInside == ".")
            root.Member("hostData").Fail(L"names a file whose links lead out of the project file's folder");
        return pathProject.parent_path() / pathNormal;
    });
}

std::unique_ptr<CPbzProject> CHostProjectFile::Load(const std::filesystem::path& pathProject, SFileOrder* pOrder)
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        const std::shared_ptr<const CHostJsonDocument> pDocument = s_parsedProject.Take(pathProject);
        SFileOrder order;
        std::unique_ptr<CPbzProject> pProject;
        try {
            pProject = CProjectReader(pDocument->Root(), pOrder ? &order : nullptr).Read();
        } catch (const std::bad_alloc&) {
            // A project within its bound may still be more than the machine has free now: named, never a
            // bare bad_alloc; nothing of it is used.
            CHostJsonReader::Fail(pDocument->GetShownName(), "/",
                                  L"the project needs more memory than the machine has free; it is not used");
        }
        if (pOrder)
            *pOrder = std::move(order);
        return pProject;
    });
}
