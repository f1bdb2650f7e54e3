/*
 * Turns the JSON of a project file into a CPbzProject, in steps that build on what earlier steps
 * added. Fitting parts are read before the fields that list them, and fields before the bars that
 * name them; references pointing the other way, or within one list, wait for a second pass over
 * the items. That pass relies on the m_vct...OfItem vectors, which run parallel to the file's
 * lists and hold null for a refused item. Faults gather in m_faults, and a reference to an item
 * already refused ends its reader through SNamesRefusedItem without another fault.
 */
#include "host/ProjectReader.h"

#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "eav/Convert.h"
#include "eav/ListText.h"
#include "host/Item.h"
#include "host/Job.h"
#include "host/MatpotLengthData.h"
#include "host/MatpotSurfaceData.h"
#include "host/OptFacade.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamCacheManager.h"
#include "pam/PamProfileOrderNumber.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// The keys a bar may have; CheckKeys refuses others, so a key newly read in ReadWorkPiece must be
// added here as well. "workings" is listed although ReadWorkPiece does not read it: the workings
// have their own step after the connections.
const char* const s_aPieceKeys[] = {"id", "profileName", "article", "article2", "length", "useCase", "systems", "planes",
                                    "optimisationNumbers", "angles", "roundingFlag", "exempt", "partner", "profileRotation",
                                    "plane2", "plane2ToPlane1Rotation", "surface", "positionCode", "leafNo", "field",
                                    "openOut", "dorvikHD", "techId", "fabricationDataNo", "outerReinforcement2",
                                    "innerReinforcement", "startRecess", "endRecess", "hasTopField", "workingGroups",
                                    "workingGroupsWithAdjust", "rebates", "workings", "subType", "linkNo",
                                    "lengthSideDimension", "startOffset", "sideIndicator", "pbzDepth", "emergencyProfile",
                                    "doorVariant", "offset", "highDoor",
                                    "profileCode"};

} // namespace

// Can be called once: the project is moved out at the end and the reader holds none afterwards.
std::unique_ptr<CPbzProject> CProjectReader::Read()
{
    Step([&] {
        m_Root.CheckKeys({"format", "version", "hostData", "job", "item", "optimisation", "planes", "fields", "fittingParts",
                          "workPieces", "connections"});
        if (m_Root.GetString("format") != L"tarmex-project")
            m_Root.Member("format").Fail(L"expected \"tarmex-project\"");
        // A file without a version counts as version 1, whereas the format has no default.
        if (m_Root.GetLong("version", 1) != 1)
            m_Root.Member("version").Fail(L"expected version 1");
    });
    // The order matters from here on. The bars take the job and item into their shared host values
    // and look up planes and fields, and the fields look up fitting parts, so each of these must
    // be in the project before the step that asks for it.
    Step([&] { ReadHostObjects(); });
    Step([&] { ReadPlanes(); });
    Step([&] { ReadFittingParts(); });
    Step([&] { ReadFields(); });
    Step([&] { ReadWorkPieces(); });
    Step([&] { ReadConnections(); });
    Step([&] { ReadWorkings(); });
    // Some faults are recorded without their item being dropped, so the project may hold values
    // that were refused. Throwing here keeps it from being handed out.
    if (!m_faults.IsEmpty())
        m_faults.Throw();
    m_pProject->ShrinkToFit();
    return std::move(m_pProject);
}

void CProjectReader::Refuse(const CHostJsonNode& node, const CBarName& bar, const CString& strWhat)
{
    m_faults.Add(bar.Text(), CEavException(node.GetFile() + L": " + CString::FromUtf8(node.GetPath()) + L": " + strWhat));
}

void CProjectReader::FailTwice(const CHostJsonNode& node, bool& bIDTwice, const wchar_t* pszWhat)
{
    // The flag is set first because Fail leaves by an exception. IsUntold reads it for every later
    // reference to this kind of item.
    bIDTwice = true;
    node.Member("id").Fail(pszWhat);
}

// Tells whether a reference should be passed over in silence. That is so when the item it names
// was refused, or when nothing has the id while some id of that kind was given twice. With two
// pieces numbered 7 and a reference to 8, the second 7 may be the piece meant, so the missing 8 is
// not told as a fault of its own.
bool CProjectReader::IsUntold(const std::set<long>& setRefused, bool bIDTwice, long lID, const void* pFound)
{
    return setRefused.contains(lID) || (bIDTwice && !pFound);
}

// Names a bar from the raw JSON, before it is known to be sound. The values are therefore asked
// for by error code and not through the throwing getters: without a readable id the text is empty,
// and without a readable name it is just "piece 7".
CString CProjectReader::BarOfItem(const CHostJsonNode& node)
{
    std::int64_t lID = 0;
    std::string_view strName;
    if (!node.Value().is_object() || node.Value()["id"].get_int64().get(lID) != simdjson::SUCCESS)
        return CString();
    CString strBar = CEavException::FormatText(L"piece %lld", static_cast<long long>(lID));
    if (node.Value()["profileName"].get_string().get(strName) == simdjson::SUCCESS)
        strBar += L" " + QuotedText(CString::FromUtf8(strName));
    return strBar;
}

CString CProjectReader::BarOf(const CPbzWorkPiece* pPiece)
{
    // The name is the project's: quoted, escaped and whole past a NUL.
    return pPiece ? CEavException::FormatText(L"piece %ld ", pPiece->GetID()) + QuotedText(pPiece->GetProfileName()) : CString();
}

void CProjectReader::ReadHostObjects()
{
    const CHostJsonNode job = m_Root.Member("job");
    job.CheckKeys({"id", "name"});
    const CHostJsonNode item = m_Root.Member("item");
    item.CheckKeys({"id", "name"});
    auto pJob = std::make_shared<IJob>(job.GetLong("id"), job.GetString("name", L""));
    // The item takes its job id from the job just read; the file does not give it a second time.
    auto pItem = std::make_shared<IItem>(item.GetLong("id"), pJob->GetJobID(), item.GetString("name", L""));
    auto pOptFacade = std::make_shared<IOptFacade>();
    // Without this key the facade is still made and handed over, only with no articles in it.
    if (m_Root.Has("optimisation")) {
        const CHostJsonNode optimisation = m_Root.Member("optimisation");
        optimisation.CheckKeys({"articles"});
        std::set<long> setNumbers;
        for (const CHostJsonNode& node : optimisation.Items("articles", false)) {
            ReadItem(node, nullptr, [] { return CString(); }, [&] {
                node.CheckKeys({"optimNr", "article"});
                const long lOptimNr = node.GetLong("optimNr");
                // SetOptArticle would silently replace the earlier article, so a repeated number
                // has to be caught before it. The number counts as used even when its article then
                // turns out to be faulty.
                if (!setNumbers.insert(lOptimNr).second)
                    node.Member("optimNr").Fail(L"the optimisation number is given twice");
                pOptFacade->SetOptArticle(lOptimNr, node.GetString("article"));
                // Comes last, after the article was read, so that only entries read whole get into
                // the file order.
                if (m_pOrder)
                    m_pOrder->vctOptimisationNumbers.push_back(lOptimNr);
            });
        }
    }
    m_pProject->SetHostObjects(pJob, pItem, pOptFacade);
}

void CProjectReader::ReadPlanes()
{
    m_Root.ForEachItem("planes", true, [&](const CHostJsonNode& node) {
        ReadItem(node, nullptr, [] { return CString(); }, [&] {
            node.CheckKeys({"number", "name"});
            const long lNumber = node.GetLong("number");
            // Asked before AddPlane, so the first plane with a number stays and the later one is
            // refused.
            if (m_pProject->FindPlane(lNumber))
                node.Member("number").Fail(L"the plane number is given twice");
            m_pProject->AddPlane(std::make_unique<CPbzPlane>(lNumber, node.GetString("name", L"")));
        });
    });
}

void CProjectReader::ReadFittingParts()
{
    ReadItems("fittingParts", false, m_setRefusedFittingParts, m_vctFittingPartOfItem, NoBar,
              [&](const CHostJsonNode& node) { return ReadFittingPart(node); });
    // Connected parts name other parts: resolved once every part is known.
    size_t iPart = 0;
    m_Root.ForEachItem("fittingParts", false, [&](const CHostJsonNode& node) {
        // The index moves on before the null test, so that it keeps step with the file's items. A
        // refused part has null here and is skipped, its own fault having been recorded in the
        // first pass.
        CPbzFittingPart* pPart = m_vctFittingPartOfItem[iPart++];
        if (!pPart)
            return;
        ReadItem(node, nullptr, [] { return CString(); }, [&] {
            for (const CHostJsonNode& conn : node.Items("connFittingParts", false)) {
                // With every part in the project by now, a part may name one that stands further
                // down the list.
                CPbzFittingPart* pConn = FittingPart(conn, conn.AsLong());
                if (pConn == pPart)
                    conn.Fail(L"a fitting part cannot be connected to itself");
                pPart->AddConnFittingPart(pConn);
            }
        });
    });
}

CPbzFittingPart* CProjectReader::ReadFittingPart(const CHostJsonNode& node)
{
    // "connFittingParts" is accepted here but not read; the second pass in ReadFittingParts
    // resolves it.
    node.CheckKeys({"id", "article", "description", "textNo", "fittingType", "code", "kind", "subType", "tbm",
                    "groupNo", "installType", "connFittingType", "info", "lockPosition", "lockNumber",
                    "placementNumber", "firstFlag",
                    "connFittingParts", "placeCode", "distance", "mainPart"});
    const long lID = node.GetLong("id");
    if (m_pProject->FindFittingPart(lID))
        FailTwice(node, m_bFittingPartIDTwice, L"the fitting part id is given twice");
    // The part is built outside the project and added in the last line, so a fault on the way
    // leaves no half-filled part behind.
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
    // The second argument tells a lock number given as 0 from one that is absent, which the value
    // alone cannot.
    pPart->SetLockNumber(node.GetLong("lockNumber", 0), node.Has("lockNumber"));
    pPart->SetPlacementNumber(node.GetLong("placementNumber", 0));
    // The one flag of a part that is true when the file leaves it out.
    pPart->SetFirstFlag(node.GetBool("firstFlag", true));
    ReadFittingPartPlacement(node, *pPart);
    return m_pProject->AddFittingPart(std::move(pPart));
}

// Finds the number for an opening type given by words. It returns only when the host data has the
// name; otherwise Fail throws, at the path of "openingType".
long CProjectReader::OpeningTypeNumberOf(const CHostJsonNode& node, const CString& strName)
{
    const CPbzSystemData& systemData = *CPbzDBHandling::GetObjectW()->GetSystemData();
    if (const CPbzSystemData::SOpeningType* pType = systemData.FindOpeningTypeByName(strName))
        return pType->lID;
    // Reached only for an unknown name. The known types are put as number and quoted name, so that
    // the user can copy either into the file.
    std::vector<CString> vctKnown;
    for (const auto& [lID, type] : systemData.GetOpeningTypes())
        vctKnown.push_back(ToString(lID) + L" " + QuotedText(type.strName));
    constexpr size_t nNamed = 12; // enough to see the spelling the host data uses
    node.Member("openingType")
        .Fail(L"the host data has no opening type named " + QuotedText(strName) +
              (vctKnown.empty() ? CString(L"; it names no opening type, so give the field its openingTypeNr")
                                : L"; give the field its openingTypeNr, or one of the names the host data knows: " +
                                      ListText(vctKnown, nNamed)));
}

CPbzField* CProjectReader::ReadField(const CHostJsonNode& node)
{
    // The keys that name bars, such as "outerFrame", "ventProfiles" or "threshold", are accepted
    // here but read only in ReadWorkPieces, because no bar exists yet.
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
    // Has tests for the key and not for the value: a field with words and an openingTypeNr of 0
    // keeps that 0, and only a field without the key gets its number from the words. With neither
    // given, the type stays empty words and 0.
    if (!node.Has("openingTypeNr") && !strOpeningType.IsEmpty()) {
        // A field named by words alone would be a fixed light to every rule reading the number.
        lOpeningType = OpeningTypeNumberOf(node, strOpeningType);
        // The vector gets its entry for this field only after ReadField has returned, so its size
        // is now this field's index in /fields.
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
    // A part that was refused throws SNamesRefusedItem here, which gives up the whole field
    // without a second message.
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
    // Set only when given, so a height of 0 in the file differs from no height at all.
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

// Reads one bar without its workings. Values that many bars have alike are gathered in a local
// block and exchanged for shared ones through m_shared; the rest is set on the piece directly. The
// piece enters the project in the last line, so an exception before that leaves no trace of it
// there.
CPbzWorkPiece* CProjectReader::ReadWorkPiece(const CHostJsonNode& node)
{
    // CBarName keeps only the address of this function, so it must be a named local that lives as
    // long as bar. The text itself is not made unless an angle is refused.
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
    // Needs both article numbers in shared, so it follows the lines that set them. The master is
    // used again at the end, for ProfileValues.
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

    // An empty list is accepted but a missing key is not; the bare Member call below is there for
    // the fault it raises.
    CTVector<long> vctPlanes = node.GetLongList("planes");
    if (!node.Has("planes"))
        node.Member("planes");
    // The index in the list of numbers is also the index of the JSON item, so the fault points at
    // the very plane that is wrong.
    for (size_t i = 0; i < vctPlanes.size(); ++i) {
        if (!m_pProject->FindPlane(vctPlanes[i]))
            node.Items("planes", true)[i].Fail(CEavException::FormatText(
                L"names plane %ld, which the project does not have", vctPlanes[i]));
    }
    if (!node.Has("optimisationNumbers"))
        node.Member("optimisationNumbers");
    // For an empty list Numbers gives null, so the bar then has no block of optimisation numbers.
    pPiece->SetOptimNumbersShared(m_shared.Numbers(node.GetLongList("optimisationNumbers")));

    std::array<double, 4> adAngles{};
    const std::vector<CHostJsonNode> vctAngles = node.Items("angles", false);
    // Either no angles or all four: a bar without the key, or with an empty list, keeps four
    // angles of 0, which means uncut.
    if (!vctAngles.empty() && vctAngles.size() != 4)
        node.Member("angles").Fail(L"expected four cut angles");
    for (size_t i = 0; i < vctAngles.size(); ++i)
        adAngles[i] = CutAngle(vctAngles[i], bar);
    shared.m_adCutAngles = adAngles;
    // Must come from m_shared and not be made here. ProfileValues compares this block by its
    // address, so a fresh one for each bar would keep equal bars from ever sharing their values.
    shared.m_pLengthData = m_shared.LengthData(node.GetBool("roundingFlag", false), adAngles);
    if (node.Has("surface")) {
        const CHostJsonNode surface = node.Member("surface");
        surface.CheckKeys({"inside", "outside"});
        shared.m_pSurfaceData = m_shared.SurfaceData(surface.GetLong("inside"), surface.GetLong("outside"));
    } else {
        // Bars without a surface all get the one block for 0 and 0, again so that their addresses
        // agree.
        shared.m_pSurfaceData = m_shared.SurfaceData(0, 0);
    }

    pPiece->SetExempt(node.GetBool("exempt", false));
    pPiece->SetPartnerID(node.GetLong("partner", 0));
    // The two rotations differ in what a missing key means: eRot0 here, but eRotNone for the
    // second plane.
    pPiece->SetProfileRotation(Rotation(node, "profileRotation", PBZ::eRot0));
    pPiece->SetPlane2(node.GetLong("plane2", 0));
    pPiece->SetPlane2ToPlane1Rotation(Rotation(node, "plane2ToPlane1Rotation", PBZ::eRotNone));
    pPiece->SetPositionCode(node.GetLong("positionCode", 0));
    pPiece->SetLeafNo(node.GetLong("leafNo", 0));
    // The fields were read in the step before, so the reference resolves at once. If the field was
    // refused, the bar is given up too, without a message of its own.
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
    // The first plane listed is the bar's plane number, 0 when the list is empty. This has to come
    // before vctPlanes is moved away below.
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
    // From here on shared is moved from, so whatever belongs in the block must have been set
    // above.
    pPiece->SetSharedValues(m_shared.ProfileValues(std::move(shared), master));
    pPiece->SetHostValuesShared(m_shared.HostValues(std::move(vctPlanes), *m_pProject));
    return m_pProject->AddWorkPiece(std::move(pPiece));
}

void CProjectReader::ReadFittingPartPlacement(const CHostJsonNode& node, CPbzFittingPart& part)
{
    part.SetPlaceCode(node.GetLong("placeCode", 0));
    // Passes on whether the distance was given, so that a distance of 0 is not taken for none.
    part.SetDistance(node.Has("distance"), node.GetDouble("distance", 0.0));
    part.SetMainPart(node.GetBool("mainPart", false));
}

void CProjectReader::ReadFields()
{
    ReadItems("fields", false, m_setRefusedFields, m_vctFieldOfItem, NoBar,
              [&](const CHostJsonNode& node) { return ReadField(node); });
}

void CProjectReader::ReadWorkPieces()
{
    ReadItems("workPieces", true, m_setRefusedPieces, m_vctPieceOfItem, BarOfItem,
              [&](const CHostJsonNode& node) { return ReadWorkPiece(node); });
    // References between bars and from fields to bars, now that every bar is known.
    for (size_t i = 0; i < m_vctPieceOfItem.size(); ++i) {
        const CPbzWorkPiece* pPiece = m_vctPieceOfItem[i];
        const long lPartner = pPiece ? pPiece->GetPartnerID() : 0;
        const CPbzWorkPiece* pPartner = lPartner != 0 ? m_pProject->FindWorkPiece(lPartner) : nullptr;
        // Partners can only be checked now, since a bar may name one further down the list.
        // pPartner is null here, so IsUntold is true for a refused partner and also whenever some
        // piece id was given twice.
        if (lPartner != 0 && !pPartner && !IsUntold(m_setRefusedPieces, m_bPieceIDTwice, lPartner, pPartner))
            RefuseInItem(BarOf(pPiece), "workPieces", i, "partner",
                         CEavException::FormatText(L"names work piece %ld, which the project does not have", lPartner));
    }
    size_t iField = 0;
    m_Root.ForEachItem("fields", false, [&](const CHostJsonNode& node) {
        // Advanced for refused fields as well, or the following fields would get the bars of their
        // neighbours.
        CPbzField* pField = m_vctFieldOfItem[iField++];
        if (!pField)
            return;
        ReadItem(node, nullptr, [] { return CString(); }, [&] {
            // These bars could not be resolved in ReadField, because bars name fields and fields
            // name bars: the fields come first without their bars, which are filled in here.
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

// For a fault in an item known only by its index: it builds the path itself, such as
// /workPieces/3/partner for the fourth bar. Like Refuse it does not throw, so the loop goes on to
// the next bar.
void CProjectReader::RefuseInItem(const CString& strBar, const char* pszList, size_t nIndex, const char* pszKey,
                                  const CString& strWhat)
{
    const std::string strPath = std::string("/") + pszList + "/" + std::to_string(nIndex) + "/" + pszKey;
    m_faults.Add(strBar, CEavException(m_Root.GetFile() + L": " + CString::FromUtf8(strPath) + L": " + strWhat));
}

// Must run after all bars are read. A profile missing from the file is passed on as null, whereas
// an entry of "ventProfiles" or "outerFrames" has to name its bar.
void CProjectReader::ReadFieldProfiles(const CHostJsonNode& node, CPbzField& field) const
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

void CProjectReader::ReadWindowFittingValues(const CHostJsonNode& node, CPbzField& field)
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
    // Holds the indicators of this field only; another field may use the same ones again.
    std::set<long> setIndicators;
    for (const CHostJsonNode& descr : node.Items("slideOpeningDescriptions", false)) {
        descr.CheckKeys({"sideIndicator", "text"});
        const long lIndicator = descr.GetLong("sideIndicator");
        if (!setIndicators.insert(lIndicator).second)
            descr.Member("sideIndicator").Fail(L"the side indicator is given twice");
        field.SetSlideOpeningDescr(lIndicator, descr.GetString("text"));
    }
}

// Finds the master by "article2" where the bar has one, otherwise by "article". The reference
// returned is the cache's own profile, whose address becomes part of the key in ProfileValues, so
// bars with the same master must get the same object.
const CPamProfile& CProjectReader::MasterProfile(const CHostJsonNode& node, const CPbzProfile::SSharedValues& values)
{
    const CString strArticle = values.m_strArticleNo2.IsEmpty() ? values.m_strArticleNo : values.m_strArticleNo2;
    const CPamProfile* pProfile = CPamCacheManager::GetObjectW()->FindProfile(strArticle);
    if (!pProfile) {
        // The number is tried whole first and then cut down to its base, on a copy, so that the
        // fault below still shows the number as the file gives it.
        CString strBase = strArticle;
        CPamProfileOrderNumber::GetArticleNoFromSplitArtilceNo(strBase);
        pProfile = CPamCacheManager::GetObjectW()->FindProfile(strBase);
    }
    if (!pProfile)
        node.Member(values.m_strArticleNo2.IsEmpty() ? "article" : "article2")
            .Fail(L"the article " + QuotedText(strArticle) + L" is no profile of the host master data");
    return *pProfile;
}

// Checked references and values -----------------------------------------------------------------

CPbzWorkPiece* CProjectReader::OptionalPiece(const CHostJsonNode& node, const char* pszKey) const
{
    // Only a missing key means none. An id of 0 is looked up like any other and, as bar ids start
    // at 1, never found, unlike "partner", where 0 stands for no piece.
    return node.Has(pszKey) ? Piece(node, pszKey) : nullptr;
}

CPbzWorkPiece* CProjectReader::Piece(const CHostJsonNode& node, const char* pszKey) const
{
    const long lID = node.GetLong(pszKey);
    CPbzWorkPiece* pPiece = m_pProject->FindWorkPiece(lID);
    // Asked before the null test, so that a bar refused earlier ends the reading of this item in
    // silence and does not show up as a second fault. Field and FittingPart keep the same order.
    if (IsUntold(m_setRefusedPieces, m_bPieceIDTwice, lID, pPiece))
        throw SNamesRefusedItem();
    if (!pPiece)
        node.Member(pszKey).Fail(CEavException::FormatText(L"names work piece %ld, which the project does not have", lID));
    return pPiece;
}

CPbzField* CProjectReader::Field(const CHostJsonNode& node, const char* pszKey) const
{
    const long lID = node.GetLong(pszKey);
    CPbzField* pField = m_pProject->FindField(lID);
    if (IsUntold(m_setRefusedFields, m_bFieldIDTwice, lID, pField))
        throw SNamesRefusedItem();
    if (!pField)
        node.Member(pszKey).Fail(CEavException::FormatText(L"names field %ld, which the project does not have", lID));
    return pField;
}

// Takes the id beside the node because the callers pass the list entry itself, which is the
// number; the fault then points at that entry.
CPbzFittingPart* CProjectReader::FittingPart(const CHostJsonNode& node, long lID) const
{
    CPbzFittingPart* pPart = m_pProject->FindFittingPart(lID);
    if (IsUntold(m_setRefusedFittingParts, m_bFittingPartIDTwice, lID, pPart))
        throw SNamesRefusedItem();
    if (!pPart)
        node.Fail(CEavException::FormatText(L"names fitting part %ld, which the project does not have", lID));
    return pPart;
}

long CProjectReader::UseCase(const CHostJsonNode& node)
{
    // Checked against the master data before the caller casts the number to the enumeration.
    const long lUseCase = node.AsLong();
    if (!CPamArticleAdmin::GetObjectW()->FindUseCase(lUseCase))
        node.Fail(CEavException::FormatText(L"names use case %ld, which the host master data does not have", lUseCase));
    return lUseCase;
}

long CProjectReader::System(const CHostJsonNode& node, const char* pszKey, bool bRequired)
{
    const long lSystem = bRequired ? node.GetLong(pszKey) : node.GetLong(pszKey, 0);
    // A required system is looked up whatever its number, so a base of 0 is not let through as
    // none. For the others 0 or less means none: a bar without "second" gets 0 and no look-up.
    if ((bRequired || lSystem > 0) && !CPamArticleAdmin::GetObjectW()->GetSystemVector().FindSystem(lSystem))
        node.Member(pszKey).Fail(CEavException::FormatText(L"names system %ld, which the host master data does not have", lSystem));
    return lSystem;
}

PBZ::EProfileSide CProjectReader::Side(const CHostJsonNode& node, const char* pszKey, bool bRequired)
{
    const long lSide = node.GetLong(pszKey);
    // The lower bound depends on the caller: 0 passes only where the side may be left open, as
    // with bRequired false.
    if (lSide < (bRequired ? 1 : 0) || lSide > 6)
        node.Member(pszKey).Fail(bRequired ? L"expected a side from 1 to 6" : L"expected a side from 0 to 6");
    return static_cast<PBZ::EProfileSide>(lSide);
}

// Angles from 0 to just below 360 pass. A 45 degree cut written in tenths arrives as 450 and is
// refused.
double CProjectReader::CutAngle(const CHostJsonNode& node, const CBarName& bar)
{
    const double dAngle = node.AsDouble();
    if (dAngle >= 0.0 && dAngle < 360.0)
        return dAngle;
    // Refuse does not throw, and the 0 returned only lets the caller carry on: a bar with two
    // wrong angles has both told in one run. The 0 is never machined, because the recorded fault
    // makes Read throw.
    Refuse(node, bar, CEavException::FormatText(L"expected a cut angle in degrees, from 0 (uncut) to below 360, not %s",
                                                   ToString(dAngle).GetString()));
    return 0.0;
}

PBZ::EPrRotation CProjectReader::Rotation(const CHostJsonNode& node, const char* pszKey, PBZ::EPrRotation eDefault)
{
    // The default is returned without the range check, which applies only to a value given in the
    // file.
    if (!node.Has(pszKey))
        return eDefault;
    const long lRotation = node.GetLong(pszKey);
    if (lRotation < -1 || lRotation > 8)
        node.Member(pszKey).Fail(L"expected a clamping position from -1 to 8");
    return static_cast<PBZ::EPrRotation>(lRotation);
}
