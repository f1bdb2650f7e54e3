// Whether a journal left beside a rules file after a failed commit is one the next program plays back,
// judged as SQLite judges it. A journal that names a super-journal which is gone is deleted by SQLite
// without being played (every file of that commit across files holds it), so telling the user it will be
// played back would say the writes are undone where they stand.

#include "dbi/DbiConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string s_strMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

// A journal's header as SQLite writes it (magic, record count, nonce, page count, sector and page size),
// then a page of content.
std::string JournalHead()
{
    std::string str = s_strMagic;
    str += std::string("\x00\x00\x00\x01\x12\x34\x56\x78\x00\x00\x00\x02\x00\x00\x02\x00\x00\x00\x10\x00", 20);
    str.resize(512, '\0');
    return str + std::string(4100, 'p');
}

// The record at a journal's end that names its super-journal: the name, its length and checksum, the magic.
std::string SuperJournalRecord(const std::string& strName)
{
    const unsigned nLength = static_cast<unsigned>(strName.size());
    std::string str = strName;
    for (int iShift = 24; iShift >= 0; iShift -= 8)
        str += static_cast<char>((nLength >> iShift) & 0xff);
    str += std::string(4, '\x07'); // a checksum, which the judgement does not need
    return str + s_strMagic;
}

} // namespace

TEST(DbiJournalJudgementTest, AJournalIsPlayedBackOnlyAsSQLiteWouldPlayIt)
{
    char szFolder[] = "/tmp/tarmex-journal-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const fs::path folder = szFolder;
    const fs::path pathDatabase = folder / "pbzuser1.sqlite";
    std::ofstream(pathDatabase, std::ios::binary) << std::string(4096, 'd');
    const fs::path pathSuper = folder / "pbzuser1.sqlite-mj0123";
    struct SCase
    {
        const char* pszCase;
        bool bJournal;
        std::string strJournal;
        bool bSuperStands;
        bool bHot;
    };
    const SCase aCases[] = {
        {"no journal", false, "", false, false},
        {"an empty journal (the end of a commit that truncates it)", true, "", false, false},
        {"a journal whose header was zeroed (the end of a commit that keeps it)", true, std::string(512, '\0') + std::string(4100, 'p'), false,
         false},
        {"a journal of one file's transaction", true, JournalHead(), false, true},
        {"a journal of a commit across files whose super-journal stands", true, JournalHead() + SuperJournalRecord(pathSuper.string()),
         true, true},
        {"a journal of a commit across files whose super-journal is gone", true, JournalHead() + SuperJournalRecord(pathSuper.string()),
         false, false},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        fs::remove(folder / "pbzuser1.sqlite-journal");
        fs::remove(pathSuper);
        if (c.bJournal)
            std::ofstream(folder / "pbzuser1.sqlite-journal", std::ios::binary) << c.strJournal;
        if (c.bSuperStands)
            std::ofstream(pathSuper, std::ios::binary) << (folder / "pbzuser1.sqlite-journal").string() << '\0';
        EXPECT_EQ(CDbiConnection::HasHotJournal(pathDatabase), c.bHot);
    }
    fs::remove_all(folder);
}
