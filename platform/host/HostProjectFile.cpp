#include "host/HostProjectFile.h"

#include "afx/FolderCall.h"
#include "afx/Path.h"
#include "afx/QuotedText.h"
#include "eav/CatchChain.h"
#include "host/HostJsonReader.h"
#include "host/ProjectReader.h"
#include "pbz/PbzProject.h"

#include <new>
#include <optional>

static const wchar_t* const s_pszSource = L".\\HostProjectFile.cpp";

namespace {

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
                return str ? QuotedText(*str) : CString(L"none");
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
        return std::make_shared<const CHostJsonDocument>(path, ShownPath(path.filename()), true);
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
        // Kept for a project file that came from elsewhere: a link planted beside it must not make a job read (or a
        // restore write) a file the project's author chose. The user who means the link says so on the command line.
        if (ecFolder || ecFile || pathInside.empty() || *pathInside.begin() == ".." || pathInside == ".") {
            const CString strWhere = ecFile ? CString() : L", to " + ShownPath(pathReal);
            root.Member("hostData").Fail(L"names a file whose links lead out of the project file's folder" + strWhere +
                                         L": a project names only a file in its own folder or below it; give the file with "
                                         L"--host-data, which takes a link you name, or keep the host master data file in "
                                         L"the project file's folder");
        }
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
