// Speed of the host model as the workings use it: loading a project file whose bars each have four
// joints (mitred corners with partners on sides 1 and 2, default joints on sides 4 and 6), fields and
// workings, and asking the predicates of the machining base library for every bar and joint. Both must
// cost the same per bar whether the project holds a thousand bars or a hundred thousand.

#include "BenchRulesFolder.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkingTypeFinder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A project of lBars bars against the demo's host master data: windows of four outer-frame bars, each
// bar joined at both ends to its neighbours (mitres, partners naming each other back) and on both long
// faces to the opposite bar (default joints), one turn-tilt field per window, three workings per bar.
class CBenchProject
{
public:
    explicit CBenchProject(long lBars)
        : m_path(std::filesystem::temp_directory_path() / ("tarmex-hostmodel-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
        std::filesystem::copy_file(BenchDataDirectory() / "demo" / "HostData.json", m_path / "HostData.json",
                                   std::filesystem::copy_options::overwrite_existing);
        CHostDataFile::Load(m_path / "HostData.json");
        std::ofstream out(m_path / "Project.json");
        out << Text(lBars / 4);
    }
    ~CBenchProject()
    {
        CHostDataFile::Clear();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::filesystem::path ProjectPath() const { return m_path / "Project.json"; }

private:
    static std::string Text(long lWindows)
    {
        std::ostringstream pieces, connections, fields;
        const double adLength[4] = {1230.0, 1480.0, 1230.0, 1480.0};
        const long alPosition[4] = {4, 3, 2, 1};
        for (long w = 0; w < lWindows; ++w) {
            const long lFirstPiece = w * 4 + 1;
            const long lFirstJoint = w * 16 + 1;
            fields << (w ? ",\n" : "") << "{ \"id\": " << w + 1 << ", \"openingType\": \"Dreh-Kipp\", \"openingTypeNr\": 300, "
                   << "\"openingCode\": 21, \"openingKind\": 1, \"outerFrame\": " << lFirstPiece << " }";
            for (long b = 0; b < 4; ++b) {
                const long lPiece = lFirstPiece + b;
                const long lNext = lFirstPiece + (b + 1) % 4;
                const long lOpposite = lFirstPiece + (b + 2) % 4;
                // Joints of bar b: 4b+0 its end (partner: the next bar's start, 4(b+1)+1), 4b+1 its start,
                // 4b+2 and 4b+3 its long faces.
                const long lEnd = lFirstJoint + 4 * b;
                const long lNextStart = lFirstJoint + 4 * ((b + 1) % 4) + 1;
                pieces << (lPiece > 1 ? ",\n" : "") << "{ \"id\": " << lPiece << ", \"profileName\": \"Blendrahmen\", "
                       << "\"article\": \"470010\", \"length\": " << adLength[b] << ", \"useCase\": 8, \"systems\": { \"base\": 12 }, "
                       << "\"planes\": [1], \"optimisationNumbers\": [], \"positionCode\": " << alPosition[b] << ", \"field\": " << w + 1
                       << ", \"workings\": [ { \"sort\": 2, \"type\": 201, \"side\": 1, \"connection\": " << lEnd + 1 << " }, "
                       << "{ \"sort\": 2, \"type\": 202, \"side\": 2, \"connection\": " << lEnd << " }, "
                       << "{ \"sort\": 1, \"type\": 101, \"side\": 4 } ] }";
                connections << (lEnd > 1 ? ",\n" : "") << "{ \"id\": " << lEnd << ", \"piece\": " << lPiece
                            << ", \"side\": 2, \"type\": 2, \"position\": " << adLength[b] << ", \"angle\": 1.5707963267948966, "
                            << "\"connectedPiece\": " << lNext << ", \"partner\": " << lNextStart << " },\n"
                            << "{ \"id\": " << lNextStart << ", \"piece\": " << lNext << ", \"side\": 1, \"type\": 2, \"position\": 0.0, "
                            << "\"angle\": 1.5707963267948966, \"connectedPiece\": " << lPiece << ", \"partner\": " << lEnd << " },\n";
                for (long f = 0; f < 2; ++f)
                    connections << "{ \"id\": " << lEnd + 2 + f << ", \"piece\": " << lPiece << ", \"side\": " << (f ? 6 : 4)
                                << ", \"type\": 101, \"position\": " << adLength[b] / 2 << ", \"angle\": 1.0, \"connectedPiece\": "
                                << lOpposite << ", \"fieldBefore\": " << w + 1 << " }" << (f ? "" : ",\n");
            }
        }
        std::ostringstream text;
        text << "{ \"format\": \"tarmex-project\", \"hostData\": \"HostData.json\", \"job\": { \"id\": 1 }, \"item\": { \"id\": 1 },\n"
             << "\"planes\": [ { \"number\": 1 } ],\n\"fields\": [\n" << fields.str() << "\n],\n\"workPieces\": [\n" << pieces.str()
             << "\n],\n\"connections\": [\n" << connections.str() << "\n] }\n";
        return text.str();
    }

    std::filesystem::path m_path;
};

// What a working asks of one bar, its field and its joints; a count keeps the calls from being dropped.
long AskPredicates(const CPbzWorkPiece& piece)
{
    long lCount = 0;
    lCount += CPbzTools::IsOuterFrame(piece.GetUseCase()) + CPbzTools::IsVent(piece.GetUseCase());
    lCount += CPbzTools::IsHorizontal(piece.GetPositionCode()) + CPbzTools::IsOvin_System(piece.GetSystem());
    lCount += CPbzTools::IsBS_System(piece.GetSystem(), piece.GetUseCase(), piece.GetProfileType());
    lCount += CPbzTools::IsDoorInwardProfile(piece.GetArticle()) + CPbzTools::IsAK_Profile(&piece);
    lCount += CPbzTools::IsSashBarProfile(piece.GetProfileType()) + CPbzTools::HasProfileThisSide(422, piece.GetArticle());
    lCount += CPbzTools::GetVentFrameType(piece.GetArticle(), piece.GetSystem(), piece.GetUseCase()).GetLength();
    lCount += CPbzTools::GetPbzUseCase(piece.GetUseCase(), piece.GetPositionCode(), 4, piece.GetField(), piece.GetSideIndicator());
    lCount += CPbzTools::HasWorkPieceJointingType(&piece, 18) + piece.HasWorking(CPbzWorkingTypeFinder(104), false);
    if (const CPbzField* pField = piece.GetField()) {
        lCount += CPbzTools::IsInwardOpening(pField, true) + CPbzTools::IsDIN_Rechts(pField, true);
        lCount += CPbzTools::HasOneVent(pField->GetOpeningTypeAsLong()) + CPbzTools::IsHouseDoor(pField->GetOpeningKind());
    }
    for (int iSide = PBZ::eSideStart; iSide <= PBZ::eSideRight; ++iSide) {
        const CPbzConnectionSide* pSide = piece.GetConnectionSide(static_cast<PBZ::EProfileSide>(iSide));
        if (!pSide)
            continue;
        for (const CPbzConnection* pConnection : pSide->GetConnections()) {
            const CPbzProfile* pOther = pConnection->GetConnectedProfile();
            lCount += static_cast<long>(CPbzTools::VersatzMitWinkel(4, piece.GetChamber() * 0.5, pOther ? pOther->GetChamber() * 0.5 : 0.0,
                                                                   pConnection->GetAngle()));
            lCount += CPbzTools::GetConnectionPrevSide(pConnection) + (pConnection->GetPartnerConnection() != nullptr);
        }
    }
    return lCount;
}

void BM_LoadProject(benchmark::State& state)
{
    const long lBars = state.range(0);
    CBenchProject project(lBars);
    for (auto _ : state)
        benchmark::DoNotOptimize(CHostProjectFile::Load(project.ProjectPath()));
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(lBars), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
}

void BM_PredicatesPerBar(benchmark::State& state)
{
    const long lBars = state.range(0);
    CBenchProject project(lBars);
    const std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(project.ProjectPath());
    for (auto _ : state) {
        long lCount = 0;
        for (const CPbzWorkPiece* pPiece : pProject->GetWorkPieces())
            lCount += AskPredicates(*pPiece);
        benchmark::DoNotOptimize(lCount);
    }
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(lBars), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_LoadProject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredicatesPerBar)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
