/*
 * Keeps one process-wide pair of master data path and reader, and reads again through that reader,
 * preferring the file a pending import wrote.
 */
#include "pbz/PbzMDFFabricationData.h"

#include "eav/CatchChain.h"
#include "pbz/PbzMDFBackupHelper.h"

#include <utility>

static const wchar_t* const s_pszSource = L".\\PbzMDFFabricationData.cpp";

namespace {
struct SSource
{
    std::filesystem::path path;
    CPbzMDFFabricationData::Reader fnReader;
};
// A function-local static is built on first use, so it is ready even for a call made during static
// initialization.
SSource& Source()
{
    static SSource s_source;
    return s_source;
}
} // namespace

void CPbzMDFFabricationData::SetSource(const std::filesystem::path& path, Reader fnReader)
{
    Source() = SSource{path, std::move(fnReader)};
}

void CPbzMDFFabricationData::ClearSource() { Source() = SSource{}; }

const std::filesystem::path& CPbzMDFFabricationData::GetSourceFile() { return Source().path; }

void CPbzMDFFabricationData::InitFabricationData()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        const SSource& source = Source();
        if (source.path.empty() || !source.fnReader)
            return;
        // Asked anew on each call, so after a commit or an abandoned import the source file is
        // read again.
        const std::filesystem::path pending = CPbzMDFBackupHelper::GetObjectW().GetPendingFile();
        source.fnReader(pending.empty() ? source.path : pending);
    });
}
