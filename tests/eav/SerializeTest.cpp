/*
 * Drives the XML serializer through round trips, damaged documents and its size limits. The test
 * classes describe themselves in SerializeObject, which serves both directions: a writer calls it
 * on an object, while a reader first makes the object through the registry from the entry's class
 * name. Documents come either from a writer or by hand, mostly through Document(), and are loaded
 * under a name that the error texts quote. The fixture registers the factories before each test,
 * since reading depends on them. A shared count of live objects shows whether refused or replaced
 * objects were destroyed.
 */
#include "afx/CodePage.h"
#include "eav/SerialClasses.h"
#include "eav/Serialize.h"
#include "eav/XmlSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the live test objects, so that every broken-file case can show that nothing was left behind.
int s_iLiveObjects = 0;

// Has one member of each value type used here: long, double, bool and string. Construction,
// copying and destruction all keep the shared count right.
class CSerialTestRow : public CEavSerializable
{
public:
    CSerialTestRow() { ++s_iLiveObjects; }
    // Written by hand because a copy must be counted too: the destructor takes one off for every
    // object, so an uncounted copy would drive the count below the true number. m_pSeenObserver is
    // not copied and starts as null.
    CSerialTestRow(const CSerialTestRow& other) : CEavSerializable(other), m_lID(other.m_lID), m_dValue(other.m_dValue),
        m_bFlag(other.m_bFlag), m_strText(other.m_strText) { ++s_iLiveObjects; }
    ~CSerialTestRow() override { --s_iLiveObjects; }

    static CEavSerializable* CreateNewObject() { return new CSerialTestRow(); }
    const CString& GetSerialClassName() const override
    {
        // Static because the method returns a reference. The text must match the name given to
        // RegisterClass, as a reader finds the factory by the class name stored in the document.
        static const CString s_str(L"CSerialTestRow");
        return s_str;
    }
    void SerializeObject(CEavSerialize& ser) override
    {
        // Noted here because the observer is set only while the object is being serialized;
        // afterwards GetObserver() gives null again.
        m_pSeenObserver = GetObserver();
        // The same four calls store or load, depending on the direction of ser. On loading, a
        // member without an entry is left as it was.
        ser.SerializeLong("m_lID", m_lID);
        ser.SerializeDouble("m_dValue", m_dValue);
        ser.SerializeBool("m_bFlag", m_bFlag);
        ser.SerializeString("m_strText", m_strText);
    }
    // Compares the four serialized members; m_pSeenObserver is left out since it differs between
    // the written and the read object. The sign test is needed because -0.0 == 0.0 is true, and
    // the NaN test because a NaN never equals itself, so two NaNs of the same sign count as equal.
    bool operator==(const CSerialTestRow& o) const
    {
        // Doubles compare by their bits: -0.0 and 0.0 must both survive.
        return m_lID == o.m_lID && std::signbit(m_dValue) == std::signbit(o.m_dValue) &&
               (m_dValue == o.m_dValue || (std::isnan(m_dValue) && std::isnan(o.m_dValue))) &&
               m_bFlag == o.m_bFlag && m_strText == o.m_strText;
    }

    // The starting values differ from the usual zeros, so a member that was not read can be told
    // from one read as 0, false or empty.
    long m_lID = -1;
    double m_dValue = 7.5;
    bool m_bFlag = true;
    CString m_strText = L"initial";
    // Only its address is compared; the serializer it points to may be gone by the time a test
    // looks.
    CEavSerialize* m_pSeenObserver = nullptr;
};

// A second registered class, used where an entry holds an object of the wrong type. It has no
// members, so its entry is just an element with a class attribute.
class CSerialTestOther : public CEavSerializable
{
public:
    CSerialTestOther() { ++s_iLiveObjects; }
    ~CSerialTestOther() override { --s_iLiveObjects; }
    static CEavSerializable* CreateNewObject() { return new CSerialTestOther(); }
    const CString& GetSerialClassName() const override
    {
        static const CString s_str(L"CSerialTestOther");
        return s_str;
    }
    void SerializeObject(CEavSerialize&) override {}
};

// A backup-like container: a long, one owned head object and a vector of rows.
class CSerialTestContainer : public CEavSerializable
{
public:
    CSerialTestContainer() { ++s_iLiveObjects; }
    // The vector holds plain owning pointers, so the rows are freed here. Empty positions are
    // null, and deleting null does nothing.
    ~CSerialTestContainer() override
    {
        --s_iLiveObjects;
        for (CSerialTestRow* pRow : m_vctRows)
            delete pRow;
    }
    static CEavSerializable* CreateNewObject() { return new CSerialTestContainer(); }
    const CString& GetSerialClassName() const override
    {
        static const CString s_str(L"CSerialTestContainer");
        return s_str;
    }
    void SerializeObject(CEavSerialize& ser) override
    {
        ser.SerializeLong("USERID", m_lUserID);
        // The head is optional and needs a branch for each direction: it is written only when set,
        // and looked up with HasObject before reading because ReadObjectAs throws on a missing
        // entry. Without an entry m_pHead stays null.
        if (ser.IsStoring()) {
            if (m_pHead)
                ser.WriteObject("HEAD", *m_pHead);
        } else if (ser.HasObject("HEAD")) {
            m_pHead = ser.ReadObjectAs<CSerialTestRow>("HEAD");
        }
        // Handles both directions itself: storing writes TESTROWS_COUNT and the numbered rows,
        // loading rebuilds the vector and leaves null where a row cannot be read.
        EavSerializeVector(ser, m_vctRows, "TESTROWS");
    }

    long m_lUserID = 0;
    std::unique_ptr<CSerialTestRow> m_pHead;
    // Position i belongs to entry TESTROWS_(i + 1) and may be null after reading.
    CTVector<CSerialTestRow*> m_vctRows;
};

// Fails in the middle of writing itself.
class CSerialTestFailing : public CEavSerializable
{
public:
    static CEavSerializable* CreateNewObject() { return new CSerialTestFailing(); }
    const CString& GetSerialClassName() const override
    {
        static const CString s_str(L"CSerialTestFailing");
        return s_str;
    }
    void SerializeObject(CEavSerialize& ser) override
    {
        long l = 1;
        ser.SerializeLong("m_lFirst", l);
        // By now m_lFirst has been written, so the writer is left with a half-made entry that it
        // must take out again.
        throw CEavException(L"disk on fire");
    }
};

CSerialTestRow MakeRow(long lID, double dValue, bool bFlag, const CString& strText)
{
    CSerialTestRow row;
    row.m_lID = lID;
    row.m_dValue = dValue;
    row.m_bFlag = bFlag;
    row.m_strText = strText;
    return row;
}

class SerializeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process and SetUp runs before each test, so the same
        // names are registered again and again; a repeated name keeps one entry.
        CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
        registry.RegisterClass(L"CSerialTestRow", &CSerialTestRow::CreateNewObject);
        registry.RegisterClass(L"CSerialTestOther", &CSerialTestOther::CreateNewObject);
        registry.RegisterClass(L"CSerialTestContainer", &CSerialTestContainer::CreateNewObject);
        registry.RegisterClass(L"CSerialTestFailing", &CSerialTestFailing::CreateNewObject);
        s_iLiveObjects = 0;
    }

    // The document of a container holding the rows, under "CONTAINER".
    static std::string Write(CSerialTestContainer& container)
    {
        CEavSerialize ser(true);
        ser.WriteObject("CONTAINER", container);
        return ser.GetXmlText();
    }
};

// The body of a document around entries of one container object.
std::string Document(const std::string& strContainerBody, const char* pszClass = "CSerialTestContainer")
{
    // The body goes in unescaped, so a caller can place broken XML there. The text ends with a
    // line break after the root's end tag, which counts in the offsets that tests work out from
    // its size.
    return std::string("<?xml version=\"1.0\"?>\n<EavSerialize version=\"1\">\n<CONTAINER class=\"") + pszClass +
           "\">\n" + strContainerBody + "</CONTAINER>\n</EavSerialize>\n";
}

// Holds m_lID alone, so a row read from it keeps 7.5, true and "initial" in its other members.
// Index 1 is position 0 of the vector.
const char* const s_pszRow1 =
    "<TESTROWS_1 class=\"CSerialTestRow\"><m_lID type=\"long\">1</m_lID></TESTROWS_1>\n";
const char* const s_pszRow2 =
    "<TESTROWS_2 class=\"CSerialTestRow\"><m_lID type=\"long\">2</m_lID></TESTROWS_2>\n";

} // namespace

TEST_F(SerializeTest, RoundTripKeepsEveryMemberTypeAndTheRowOrder)
{
    // The rows aim at losses on the way through text: the limits of long, doubles that need all
    // their digits, the sign of -0.0, the largest finite magnitude, markup characters, a text of
    // blanks alone, and CR LF, which an XML parser would turn into a lone LF if it stood
    // unescaped.
    const CSerialTestRow rows[] = {
        MakeRow(std::numeric_limits<long>::max(), 0.1, false, L"Flügel, \"aufschlag\" <&> 'x'"),
        MakeRow(std::numeric_limits<long>::min(), 1.0 / 3.0, true, L"  blanks around  "),
        MakeRow(0, -0.0, false, L""),
        MakeRow(-5, 1e-300, true, L"line\r\nnext\ttab"),
        MakeRow(42, -1.7976931348623157e308, false, L" "),
        MakeRow(7, 14.0, true, L"€ and \u4e2d"),
        // A NUL, which XML cannot hold, beside the backslash that escapes it.
        MakeRow(8, 0.0, false, CString(L"\0Art\0kel\\0 \\\0", 13)),
    };
    // Taken after the array was built, so its seven rows are part of the number: it is 7 here, and
    // must be 7 again once both containers are gone.
    const int iBefore = s_iLiveObjects;
    {
        CSerialTestContainer container;
        container.m_lUserID = 17;
        container.m_pHead = std::make_unique<CSerialTestRow>(MakeRow(99, 2.5, true, L"head"));
        for (const CSerialTestRow& row : rows)
            container.m_vctRows.push_back(new CSerialTestRow(row));
        const std::string strXml = Write(container);

        CEavSerialize reader(false);
        reader.LoadXmlText(strXml, L"memory");
        std::unique_ptr<CSerialTestContainer> pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        EXPECT_EQ(pRead->m_lUserID, 17);
        ASSERT_TRUE(pRead->m_pHead);
        EXPECT_TRUE(*pRead->m_pHead == *container.m_pHead);
        ASSERT_EQ(pRead->m_vctRows.size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(pRead->m_vctRows[i], nullptr);
            EXPECT_TRUE(*pRead->m_vctRows[i] == rows[i]) << pRead->m_vctRows[i]->m_strText.ToUtf8();
        }
    }
    EXPECT_EQ(s_iLiveObjects, iBefore);
}

// A text holding a NUL or a byte that is no UTF-8 is written escaped under a type of its own, which a reader
// that knows no escape refuses by its type rather than cut or change the text; every other text is written as
// it always was, byte for byte. Read back, the escaped text is the text written.
TEST_F(SerializeTest, OnlyATextHoldingANulOrAByteThatIsNoUtf8IsWrittenAsAnEscapedString)
{
    struct SCase
    {
        CString strText;
        const char* pszEntry;
    };
    // CString needs an explicit length where the text holds a NUL, or it would end there. Take a,
    // backslash, 0, NUL (length 4): the backslash is doubled and the NUL becomes \0, giving
    // a\\0\0. Without a NUL or kept byte the type stays "string" and a backslash stays single.
    // KeptByte(0xE4) is written as \xE4, while a real ä goes out as its UTF-8 bytes C3 A4.
    const SCase aCases[] = {
        {CString(L"Griff\0x", 7), "<m_strText type=\"escaped-string\">Griff\\0x</m_strText>"},
        {CString(L"a\\0\0", 4), "<m_strText type=\"escaped-string\">a\\\\0\\0</m_strText>"},
        {L"a\\0 \n\x1a", "<m_strText type=\"string\">a\\0 \n&#26;</m_strText>"},
        {L"", "<m_strText type=\"string\" />"},
        {CString(std::wstring(L"D") + KeptByte(0xE4) + L"rr\u00e4\\" + KeptByte(0x80)),
         "<m_strText type=\"escaped-string\">D\\xE4rr\xc3\xa4\\\\\\x80</m_strText>"},
        {CString(std::wstring(L"a") + KeptByte(0xFF) + L'\0'), "<m_strText type=\"escaped-string\">a\\xFF\\0</m_strText>"},
    };
    for (const SCase& test : aCases) {
        SCOPED_TRACE(test.pszEntry);
        CSerialTestContainer container;
        container.m_pHead = std::make_unique<CSerialTestRow>(MakeRow(1, 0.0, false, test.strText));
        const std::string strXml = Write(container);
        // Looks at the stored bytes as well as the text read back, since an error made alike in
        // writing and reading would cancel out.
        EXPECT_NE(strXml.find(test.pszEntry), std::string::npos) << strXml;
        CEavSerialize reader(false);
        reader.LoadXmlText(strXml, L"escaped.xml");
        const std::unique_ptr<CSerialTestContainer> pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        ASSERT_TRUE(pRead && pRead->m_pHead);
        EXPECT_EQ(pRead->m_pHead->m_strText.ToUtf8(), test.strText.ToUtf8());
        EXPECT_TRUE(pRead->m_pHead->m_strText == test.strText);
    }
}

// Position i is stored under index i + 1, so the two rows are TESTROWS_1 and TESTROWS_2. The
// rising offsets prove the order in the document: count first, then row 2, then row 1.
TEST_F(SerializeTest, VectorIsWrittenLastElementFirstUnderIndexedNames)
{
    CSerialTestContainer container;
    container.m_vctRows.push_back(new CSerialTestRow(MakeRow(1, 0, false, L"r1")));
    container.m_vctRows.push_back(new CSerialTestRow(MakeRow(2, 0, false, L"r2")));
    const std::string strXml = Write(container);
    const size_t nCount = strXml.find("<TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT>");
    const size_t nSecond = strXml.find("<TESTROWS_2 class=\"CSerialTestRow\">");
    const size_t nFirst = strXml.find("<TESTROWS_1 class=\"CSerialTestRow\">");
    ASSERT_NE(nCount, std::string::npos) << strXml;
    ASSERT_NE(nSecond, std::string::npos) << strXml;
    ASSERT_NE(nFirst, std::string::npos) << strXml;
    EXPECT_LT(nCount, nSecond);
    EXPECT_LT(nSecond, nFirst);
}

TEST_F(SerializeTest, MissingMembersKeepTheirInitialValue)
{
    // The row has no m_dValue or m_bFlag entry and the container no HEAD, so these must come out
    // as 7.5, true and null.
    const std::string strXml = Document(
        "<USERID type=\"long\">3</USERID>\n<TESTROWS_COUNT type=\"long\">1</TESTROWS_COUNT>\n"
        "<TESTROWS_1 class=\"CSerialTestRow\"><m_lID type=\"long\">5</m_lID>"
        "<m_strText type=\"string\">only text</m_strText></TESTROWS_1>\n");
    CEavSerialize reader(false);
    reader.LoadXmlText(strXml, L"memory");
    auto pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
    ASSERT_EQ(pRead->m_vctRows.size(), 1u);
    const CSerialTestRow& row = *pRead->m_vctRows[0];
    EXPECT_EQ(row.m_lID, 5);
    EXPECT_EQ(row.m_strText, L"only text");
    EXPECT_DOUBLE_EQ(row.m_dValue, 7.5); // the member's initial value
    EXPECT_TRUE(row.m_bFlag);
    EXPECT_FALSE(pRead->m_pHead);

    // The overloads with a default set it when the entry is missing.
    CEavSerialize top(false);
    top.LoadXmlText(Document(""), L"memory");
    // Each variable starts with something other than the default passed below, so that the default
    // can be seen to arrive. The return value false tells the caller that the entry was missing.
    long l = 9;
    double d = 9.0;
    bool b = true;
    CString str = L"x";
    EXPECT_FALSE(top.SerializeLong("nothing", l, 0));
    EXPECT_FALSE(top.SerializeDouble("nothing", d, 0.0));
    EXPECT_FALSE(top.SerializeBool("nothing", b, false));
    EXPECT_FALSE(top.SerializeString("nothing", str, CString()));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(b);
    EXPECT_TRUE(str.IsEmpty());
}

TEST_F(SerializeTest, BrokenFilesGiveClearErrorsAndLeaveNothingBehind)
{
    struct Case
    {
        const char* pszWhat;
        std::string strXml;
        std::string strFault;
    };
    const std::string strGood = Document(std::string("<TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT>\n") +
                                         s_pszRow2 + s_pszRow1);
    // Three references that XML knows stand before the undeclared one, so the check must pass them
    // and still report the place of the fourth.
    const std::string strEntity =
        Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"string\">a&amp;b&#160;c&#xA0;&nbsp;d</m_strText></HEAD>\n");
    const std::string strBare = Document("<HEAD class=\"CSerial&TestRow\"/>\n");
    // Offsets count bytes from the start of the text. In "text after the root" two blanks may
    // follow the document, so the fault lies at strGood.size() + 2; in "two documents joined" it
    // is the second root tag, not the XML declaration before it. The overlong number shows 80 of
    // its 1080 characters and counts the other 1000.
    const Case cases[] = {
        {"truncated", strGood.substr(0, strGood.size() / 2), "no valid XML"},
        {"empty file", "", "no valid XML"},
        // A document is its root element and blanks: what stands beside it is refused by its place, never passed over.
        {"two documents joined", strGood + strGood,
         "\"broken.xml\" is damaged: a second root element \"EavSerialize\" at offset " +
             std::to_string(strGood.size() + strGood.find("<EavSerialize")) + ", after its root element"},
        {"text after the root", strGood + "  sent by mail\n", "is damaged: text at offset " + std::to_string(strGood.size() + 2) + ", after"},
        {"text before the root", "junk" + strGood, "is damaged: text at offset 0, before its root element"},
        {"a comment after the root", strGood + "<!-- c -->", "is damaged: it goes on at offset " + std::to_string(strGood.size()) + ","},
        {"an end mark after the root", strGood + "\x1a", "is damaged: it goes on at offset " + std::to_string(strGood.size()) + ","},
        {"a second root cut short", strGood + "<EavSerialize version=\"1\">", "no valid XML"},
        {"other XML", "<?xml version=\"1.0\"?><Project><CONTAINER/></Project>", "no serializer document"},
        {"newer version", "<EavSerialize version=\"2\"/>", "no serializer document"},
        {"unregistered class", Document("", "CNoSuchClass"), "the class \"CNoSuchClass\" is not registered"},
        {"wrong class", Document("", "CSerialTestRow"), "holds \"CSerialTestRow\", not an object of the expected class"},
        {"count beyond what the file can hold", Document(std::string("<TESTROWS_COUNT type=\"long\">1000000000000</TESTROWS_COUNT>\n") + s_pszRow1),
         "the count 1000000000000 is more than a document of"},
        {"negative count", Document("<TESTROWS_COUNT type=\"long\">-1</TESTROWS_COUNT>\n"), "negative count"},
        {"count not a number", Document("<TESTROWS_COUNT type=\"long\">two</TESTROWS_COUNT>\n"), "\"two\" is no whole number"},
        {"long overflow", Document("<USERID type=\"long\">99999999999999999999999</USERID>\n"), "is no whole number"},
        {"value of another type", Document("<USERID type=\"string\">3</USERID>\n"), "holds a value of type \"string\", not long"},
        {"value entry without type", Document("<USERID>3</USERID>\n"), "holds a value of type \"\""},
        {"object where a value belongs", Document("<USERID class=\"CSerialTestRow\"/>\n"), "holds an object, not a long value"},
        {"value where an object belongs", "<EavSerialize version=\"1\"><CONTAINER type=\"long\">1</CONTAINER></EavSerialize>",
         "holds a value, not an object"},
        {"object missing", "<EavSerialize version=\"1\"><OTHER class=\"CSerialTestContainer\"/></EavSerialize>",
         "entry \"CONTAINER\" of \"broken.xml\": not found"},
        {"bad head member", Document("<HEAD class=\"CSerialTestRow\"><m_bFlag type=\"bool\">maybe</m_bFlag></HEAD>\n"),
         "CONTAINER/HEAD/m_bFlag\" of \"broken.xml\": \"maybe\" is neither true nor false"},
        {"bad double", Document("<HEAD class=\"CSerialTestRow\"><m_dValue type=\"double\">1,5</m_dValue></HEAD>\n"),
         "\"1,5\" is no number"},
        {"a long text that is no number, told cut",
         Document("<USERID type=\"long\">" + std::string(80, '7') + std::string(1000, 'x') + "</USERID>\n"),
         "\"" + std::string(80, '7') + "...\" (and 1000 more characters) is no whole number"},
        {"an escaped string with a backslash that escapes nothing",
         Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"escaped-string\">a\\b</m_strText></HEAD>\n"),
         "an escaped string holds a backslash that is neither \"\\\\\", \"\\0\" nor \"\\x\" and a byte from 80 to FF"},
        {"an escaped string naming a byte below 80 (written as itself)",
         Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"escaped-string\">a\\x41</m_strText></HEAD>\n"),
         "an escaped string holds a backslash"},
        {"an escaped string with a byte of one hex digit",
         Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"escaped-string\">a\\xE</m_strText></HEAD>\n"),
         "an escaped string holds a backslash"},
        {"an escaped string with a byte that is no hex",
         Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"escaped-string\">a\\xEG</m_strText></HEAD>\n"),
         "an escaped string holds a backslash"},
        {"an escaped string ending in a backslash",
         Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"escaped-string\">a\\0\\</m_strText></HEAD>\n"),
         "an escaped string holds a backslash"},
        // A reference to an entity no one declared is no well-formed XML: refused by its place, never restored as its
        // literal bytes.
        {"an undeclared entity in a text", strEntity,
         "\"broken.xml\" is damaged: \"&nbsp;\" at offset " + std::to_string(strEntity.find("&nbsp;")) +
             " refers to an entity that XML does not declare"},
        {"an ampersand that ends no reference, in an attribute", strBare,
         "\"broken.xml\" is damaged: \"&TestRow\" at offset " + std::to_string(strBare.find('&')) + " refers to an entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        s_iLiveObjects = 0;
        try {
            CEavSerialize reader(false);
            reader.LoadXmlText(c.strXml, L"broken.xml");
            // Some faults are already thrown by LoadXmlText, others only here, when objects are
            // made and their values parsed; both calls therefore stand in the try block.
            reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
            ADD_FAILURE() << "no exception";
        } catch (const CEavSerializeException& e) {
            EXPECT_NE(e.GetText().ToUtf8().find(c.strFault), std::string::npos) << e.GetText().ToUtf8();
        }
        // The failed read must also free what it had built: in "bad head member" the container and
        // its head exist when m_bFlag turns out to be unreadable.
        EXPECT_EQ(s_iLiveObjects, 0);
    }
}

// The references XML knows without a declaration are read as what they stand for, and an "&" inside a comment is
// no reference at all: neither is taken for an undeclared entity.
TEST_F(SerializeTest, KnownReferencesAreReadAndAnAmpersandInACommentIsNone)
{
    // 65 is A and hexadecimal 42 (66) is B, so the seven references must come back as seven
    // characters.
    std::string strXml = Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"string\">&amp;&#65;&#x42;&lt;&gt;&quot;&apos;</m_strText></HEAD>\n");
    // Between the declaration and the root a comment is accepted, unlike the one after the root in
    // the broken files. It holds both a bare ampersand and an undeclared name.
    strXml.insert(strXml.find("<EavSerialize"), "<!-- Meier & Sohn, &nbsp; -->\n");
    CEavSerialize reader(false);
    reader.LoadXmlText(strXml, L"memory");
    auto pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
    ASSERT_TRUE(pRead->m_pHead);
    EXPECT_EQ(pRead->m_pHead->m_strText, L"&AB<>\"'");
}

// A row that cannot be read does not stop the container: its position becomes null and the other
// rows keep their indexes. A bad value in the container itself or a bad count still throws, as the
// broken files show.
TEST_F(SerializeTest, UnreadableVectorElementsBecomeEmptyPositions)
{
    // Element 2 of 3 missing, element 3 of another class, element 4 with a broken member.
    const std::string strXml = Document(
        std::string("<TESTROWS_COUNT type=\"long\">4</TESTROWS_COUNT>\n") +
        "<TESTROWS_4 class=\"CSerialTestRow\"><m_lID type=\"long\">x</m_lID></TESTROWS_4>\n"
        "<TESTROWS_3 class=\"CSerialTestOther\"/>\n" +
        s_pszRow1);
    {
        CEavSerialize reader(false);
        reader.LoadXmlText(strXml, L"memory");
        auto pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        // The size comes from TESTROWS_COUNT, not from the three elements present.
        ASSERT_EQ(pRead->m_vctRows.size(), 4u);
        ASSERT_NE(pRead->m_vctRows[0], nullptr);
        EXPECT_EQ(pRead->m_vctRows[0]->m_lID, 1);
        EXPECT_EQ(pRead->m_vctRows[1], nullptr);
        EXPECT_EQ(pRead->m_vctRows[2], nullptr);
        EXPECT_EQ(pRead->m_vctRows[3], nullptr);
    }
    EXPECT_EQ(s_iLiveObjects, 0);
}

// Missing elements at the end of a vector are empty positions too, not a broken file.
TEST_F(SerializeTest, MissingLastElementsBecomeEmptyPositions)
{
    struct Case
    {
        const char* pszWhat;
        std::string strRows;
        std::vector<long> vctIDs; // 0: an empty position
    };
    // In the last case only TESTROWS_2 exists under a count of 3, so position 1 is filled and
    // positions 0 and 2 are null.
    const Case cases[] = {
        {"last of two missing", std::string("<TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT>\n") + s_pszRow1, {1, 0}},
        {"all three missing", "<TESTROWS_COUNT type=\"long\">3</TESTROWS_COUNT>\n", {0, 0, 0}},
        {"first and last missing", std::string("<TESTROWS_COUNT type=\"long\">3</TESTROWS_COUNT>\n") + s_pszRow2, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        {
            CEavSerialize reader(false);
            reader.LoadXmlText(Document(c.strRows), L"memory");
            auto pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
            ASSERT_EQ(pRead->m_vctRows.size(), c.vctIDs.size());
            for (size_t i = 0; i < c.vctIDs.size(); ++i) {
                if (c.vctIDs[i] == 0) {
                    EXPECT_EQ(pRead->m_vctRows[i], nullptr) << i;
                } else {
                    ASSERT_NE(pRead->m_vctRows[i], nullptr) << i;
                    EXPECT_EQ(pRead->m_vctRows[i]->m_lID, c.vctIDs[i]) << i;
                }
            }
        }
        EXPECT_EQ(s_iLiveObjects, 0);
    }
}

// A count of millions over a handful of elements: the elements that are there land at their
// positions, and the missing ones are empty positions without a search for each (a damaged or hostile
// backup must not hold the reader for minutes).
TEST_F(SerializeTest, AHugeCountOverFewElementsReadsOnlyTheElements)
{
    // A count is checked against the size of the document, so four million needs a long text; the
    // four paddings supply 4,000,000 bytes. A single padding of that length would break the limit
    // of 1,048,576 bytes for one value.
    const long lCount = 4000000;
    // TESTROWS_4000000 and TESTROWS_2 are the only rows. Index 0 is below the first index and 07
    // is not how 7 is written, so neither is taken as a row.
    const std::string strRows = "<TESTROWS_COUNT type=\"long\">" + std::to_string(lCount) + "</TESTROWS_COUNT>\n" +
                                "<TESTROWS_4000000 class=\"CSerialTestRow\"><m_lID type=\"long\">9</m_lID></TESTROWS_4000000>\n" +
                                "<TESTROWS_0 class=\"CSerialTestRow\"/>\n<TESTROWS_07 class=\"CSerialTestRow\"/>\n" + s_pszRow2 +
                                // Enough bytes for the count, each value within the bound of one value.
                                "<PADDING1 type=\"string\">" + std::string(1000000, 'x') + "</PADDING1>\n" +
                                "<PADDING2 type=\"string\">" + std::string(1000000, 'x') + "</PADDING2>\n" +
                                "<PADDING3 type=\"string\">" + std::string(1000000, 'x') + "</PADDING3>\n" +
                                "<PADDING4 type=\"string\">" + std::string(1000000, 'x') + "</PADDING4>\n";
    CEavSerialize reader(false);
    reader.LoadXmlText(Document(strRows), L"memory");
    s_iLiveObjects = 0;
    {
        auto pRead = reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        ASSERT_EQ(pRead->m_vctRows.size(), static_cast<size_t>(lCount));
        ASSERT_NE(pRead->m_vctRows[1], nullptr);
        EXPECT_EQ(pRead->m_vctRows[1]->m_lID, 2);
        ASSERT_NE(pRead->m_vctRows.back(), nullptr);
        EXPECT_EQ(pRead->m_vctRows.back()->m_lID, 9);
        EXPECT_EQ(pRead->m_vctRows[0], nullptr);
        EXPECT_EQ(s_iLiveObjects, 3); // the container and its two rows: "TESTROWS_0" and "TESTROWS_07" are no elements
    }
    EXPECT_EQ(s_iLiveObjects, 0);
}

TEST_F(SerializeTest, LoadingAVectorAgainReplacesWhatItHeld)
{
    CSerialTestContainer source;
    source.m_vctRows.push_back(new CSerialTestRow(MakeRow(1, 0, false, L"a")));
    CEavSerialize writer(true);
    EavSerializeVector(writer, source.m_vctRows, "ROWS");
    CEavSerialize reader(false);
    reader.LoadXmlText(writer.GetXmlText(), L"memory");

    CTVector<CSerialTestRow*> vct;
    // Two rows against the one in the document: a load that merely appended would give three, and
    // one that cleared without deleting would show in the live count at the end.
    vct.push_back(new CSerialTestRow());
    vct.push_back(new CSerialTestRow());
    EavSerializeVector(reader, vct, "ROWS");
    ASSERT_EQ(vct.size(), 1u);
    EXPECT_EQ(vct[0]->m_strText, L"a");

    // The row read before is freed here as well. The plain vector does not delete what its
    // pointers refer to, so without this call the test would have to free the row itself.
    EavSerializeVector(reader, vct, "NOSUCHTAG"); // no count: the vector ends empty
    EXPECT_TRUE(vct.empty());
    EXPECT_EQ(s_iLiveObjects, 2); // only the source and its row
}

TEST_F(SerializeTest, WritingFaultsAreRefusedAndLeaveTheDocumentConsistent)
{
    CEavSerialize ser(true);
    long l = 1;
    ser.SerializeLong("m_lOne", l);
    EXPECT_THROW(ser.SerializeLong("m_lOne", l), CEavSerializeException);      // twice into one object
    EXPECT_THROW(ser.SerializeLong("two words", l), CEavSerializeException);   // no XML name
    EXPECT_THROW(ser.SerializeLong("1st", l), CEavSerializeException);

    CSerialTestFailing failing;
    // The exception thrown by SerializeObject passes through WriteObject, which takes the begun
    // entry out with everything in it, m_lFirst included.
    EXPECT_THROW(ser.WriteObject("FAILING", failing), CEavException);
    const std::string strXml = ser.GetXmlText();
    EXPECT_EQ(strXml.find("FAILING"), std::string::npos) << strXml;
    EXPECT_EQ(strXml.find("m_lFirst"), std::string::npos) << strXml;
    CSerialTestRow row;
    EXPECT_NO_THROW(ser.WriteObject("FAILING", row)); // the name is free again
    // FAILING exists by now, so the refusal is due to the direction and not to a missing entry.
    EXPECT_THROW(ser.ReadObject("FAILING"), CEavSerializeException); // a writer does not read
}

TEST_F(SerializeTest, LookupsAndTheObserver)
{
    CSerialTestRow row = MakeRow(3, 1.5, false, L"r");
    CEavSerialize writer(true);
    writer.WriteObject("ROW", row);
    // The writer sets itself as the object's observer for the length of the call and withdraws
    // afterwards.
    EXPECT_EQ(row.m_pSeenObserver, &writer);
    EXPECT_EQ(row.GetObserver(), nullptr);
    long l = 4;
    writer.SerializeLong("VALUE", l);

    CEavSerialize reader(false);
    reader.LoadXmlText(writer.GetXmlText(), L"memory");
    EXPECT_TRUE(reader.HasObject("ROW"));
    EXPECT_FALSE(reader.HasObject("VALUE"));
    EXPECT_TRUE(reader.HasEntry("VALUE"));
    EXPECT_FALSE(reader.HasEntry("row"));

    CSerialTestRow into;
    // Fills an object the caller already has. A missing entry gives false and an entry of another
    // class throws, whereas ReadObject, which has to return an object, throws for a missing entry
    // too.
    EXPECT_TRUE(reader.ReadObjectInto("ROW", into));
    EXPECT_TRUE(into == row);
    EXPECT_FALSE(reader.ReadObjectInto("NOTHERE", into));
    CSerialTestOther other;
    EXPECT_THROW(reader.ReadObjectInto("ROW", other), CEavSerializeException);

    try {
        reader.ReadObject("NOTHERE");
        ADD_FAILURE() << "no exception";
    } catch (const CEavSerializeException& e) {
        EXPECT_NE(e.GetText().ToUtf8().find("\"NOTHERE\" of \"memory\": not found"), std::string::npos)
            << e.GetText().ToUtf8();
    }
    reader.ResetExportMaps();
    EXPECT_TRUE(reader.HasObject("ROW"));

    // A reader without a document finds nothing and makes nothing.
    CEavSerialize empty(false);
    EXPECT_FALSE(empty.HasEntry("ROW"));
    EXPECT_FALSE(empty.SerializeLong("VALUE", l));
    EXPECT_THROW(empty.ReadObject("ROW"), CEavSerializeException);
}

TEST_F(SerializeTest, RegistryCreatesObjectsByTheirSerialClassName)
{
    CEavSerialClasses& registry = CEavSerialClasses::GetObjectW();
    const long lCount = registry.GetCount();
    registry.RegisterClass(L"CSerialTestRow", &CSerialTestRow::CreateNewObject); // again: still one entry
    EXPECT_EQ(registry.GetCount(), lCount);

    for (const wchar_t* pszName : {L"CSerialTestRow", L"CSerialTestOther", L"CSerialTestContainer"}) {
        std::unique_ptr<CEavSerializable> pObject = registry.CreateObject(pszName);
        ASSERT_TRUE(pObject);
        EXPECT_EQ(pObject->GetSerialClassName(), pszName);
    }
    // The same letters in another case: class names must match exactly.
    EXPECT_THROW(registry.CreateObject(L"csErialTestRow"), CEavSerializeException);

    // The framework's four steps of a registration.
    CEavSerialClasses::SerialClass* pEntry = CreateNewNormalSerialClass();
    // Both fields must be filled before AddClass, which refuses an entry without name and factory.
    // The name set here is the one looked up, even though the objects made report
    // CSerialTestOther.
    pEntry->m_pfnCreate = &CSerialTestOther::CreateNewObject;
    pEntry->m_strClassName = L"CSerialTestOtherAlias";
    registry.AddClass(pEntry);
    EXPECT_TRUE(registry.IsRegistered(L"CSerialTestOtherAlias"));

    EXPECT_THROW(registry.AddClass(CreateNewNormalSerialClass()), CEavException); // no name, no factory
    EXPECT_EQ(s_iLiveObjects, 0);
}

TEST_F(SerializeTest, BackupFileRoundTripThroughTheFileStream)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tarmex_serialize_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const CString strPath = CString::FromUtf8((dir / "backup.xml").string());
    {
        CSerialTestContainer container;
        container.m_lUserID = 5;
        container.m_vctRows.push_back(new CSerialTestRow(MakeRow(1, 2.5, true, L"a")));
        // The stream is declared before the serializer that uses it. Locals are destroyed in
        // reverse order, so the serializer can still write through the stream in its destructor.
        CEavSerialFileStream stream(true);
        EXPECT_TRUE(stream.Open(strPath));
        CEavXmlSerialize ser(stream);
        ser.WriteObject("CONTAINER", container);
        // Not flushed: the destructor writes the file.
    }
    {
        CEavSerialFileStream stream(false);
        ASSERT_TRUE(stream.Open(strPath));
        // For reading, the document is loaded in the constructor; this needs the writer's block
        // above to have ended, since only its end put the file on disk.
        CEavXmlSerialize ser(stream);
        auto pRead = ser.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        EXPECT_EQ(pRead->m_lUserID, 5);
        ASSERT_EQ(pRead->m_vctRows.size(), 1u);
        EXPECT_DOUBLE_EQ(pRead->m_vctRows[0]->m_dValue, 2.5);
    }
    // A folder that does not exist: the stream says so and Flush reports it.
    {
        const CString strMissing = CString::FromUtf8((dir / "no" / "such" / "backup.xml").string());
        CEavSerialFileStream stream(true);
        // A writer can still be built over a stream that did not open; the failure comes when the
        // document is to be written. A reader in the same position throws from its constructor, as
        // the next block shows.
        EXPECT_FALSE(stream.Open(strMissing));
        CEavXmlSerialize ser(stream);
        EXPECT_THROW(ser.Flush(), CEavSerializeException);
    }
    // Reading a file that is not there, or that is no backup, fails at once and names the file.
    {
        CEavSerialFileStream stream(false);
        EXPECT_FALSE(stream.Open(CString::FromUtf8((dir / "missing.xml").string())));
        EXPECT_THROW(CEavXmlSerialize ser(stream), CEavSerializeException);

        // The temporary stream closes at the end of this statement, so the text is in the file
        // before it is opened for reading. It breaks off inside a tag.
        std::ofstream(dir / "garbage.xml") << "<EavSerialize version=\"1\"><A class=";
        CEavSerialFileStream garbage(false);
        ASSERT_TRUE(garbage.Open(CString::FromUtf8((dir / "garbage.xml").string())));
        try {
            CEavXmlSerialize ser(garbage);
            ADD_FAILURE() << "no exception";
        } catch (const CEavSerializeException& e) {
            EXPECT_NE(e.GetText().ToUtf8().find("garbage.xml"), std::string::npos);
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(s_iLiveObjects, 0);
}

namespace {

// Counts how often an object of it read itself: the class check must come before that.
class CSerialTestReader : public CEavSerializable
{
public:
    static CEavSerializable* CreateNewObject() { return new CSerialTestReader(); }
    const CString& GetSerialClassName() const override
    {
        static const CString s_str(L"CSerialTestReader");
        return s_str;
    }
    // Reads nothing and only counts the call, which is all the test below needs to know.
    void SerializeObject(CEavSerialize&) override { ++s_iReads; }
    static inline int s_iReads = 0;
};

} // namespace

TEST_F(SerializeTest, AnObjectOfAnotherClassIsRefusedBeforeItReadsItself)
{
    // Registered here since the class is declared after the fixture. It must be known to the
    // registry, or the refusal would be for an unregistered class instead.
    CEavSerialClasses::GetObjectW().RegisterClass(L"CSerialTestReader", &CSerialTestReader::CreateNewObject);
    CSerialTestReader::s_iReads = 0;
    CEavSerialize reader(false);
    // The body has the entries of a container, so it is the class attribute that causes the
    // refusal.
    reader.LoadXmlText(Document("<USERID type=\"long\">1</USERID><TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT>"
                                "<TESTROWS_2 class=\"CSerialTestReader\"/>" + std::string(s_pszRow1),
                                "CSerialTestReader"),
                       L"other.xml");
    EXPECT_THROW(reader.ReadObjectAs<CSerialTestContainer>("CONTAINER"), CEavSerializeException);
    EXPECT_EQ(CSerialTestReader::s_iReads, 0);

    // As a row, the object of another class is passed over, noted, and never reads itself.
    CEavSerialize rows(false);
    rows.LoadXmlText(Document("<TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT><TESTROWS_2 class=\"CSerialTestReader\"/>" +
                              std::string(s_pszRow1)),
                     L"rows.xml");
    auto pRead = rows.ReadObjectAs<CSerialTestContainer>("CONTAINER");
    EXPECT_EQ(CSerialTestReader::s_iReads, 0);
    ASSERT_EQ(pRead->m_vctRows.size(), 2u);
    EXPECT_NE(pRead->m_vctRows[0], nullptr);
    EXPECT_EQ(pRead->m_vctRows[1], nullptr);
    ASSERT_EQ(rows.GetPassedOver().size(), 1u);
    // The note names the path of the entry and the document, so a message can point to the lost
    // row.
    EXPECT_NE(rows.GetPassedOver()[0].Find(L"\"CONTAINER/TESTROWS_2\" of \"rows.xml\""), -1) << rows.GetPassedOver()[0];
}

TEST_F(SerializeTest, WhatAVectorPassesOverIsNotedWithItsEntry)
{
    struct SCase
    {
        const char* pszWhat;
        std::string strBody;
        const wchar_t* pszNote; // empty: nothing passed over
    };
    // An absent count is noted, though a vector without one simply ends empty. In "element 2 of 3
    // missing" row 3 has no members but is still a sound row, so 2 of 3 are found and a single
    // note covers the gap.
    const SCase aCases[] = {
        {"sound", "<TESTROWS_COUNT type=\"long\">2</TESTROWS_COUNT>" + std::string(s_pszRow2) + s_pszRow1, L""},
        {"missing count", s_pszRow1, L"\"CONTAINER/TESTROWS_COUNT\" of \"v.xml\": missing"},
        {"element 2 of 3 missing",
         "<TESTROWS_COUNT type=\"long\">3</TESTROWS_COUNT><TESTROWS_3 class=\"CSerialTestRow\"/>" + std::string(s_pszRow1),
         L"\"CONTAINER/TESTROWS_2\" of \"v.xml\": missing; 3 elements expected, 2 found"},
        {"unregistered class", "<TESTROWS_COUNT type=\"long\">1</TESTROWS_COUNT><TESTROWS_1 class=\"CNoSuchClass\"/>",
         L"\"CNoSuchClass\" is not registered"},
        {"unreadable member",
         "<TESTROWS_COUNT type=\"long\">1</TESTROWS_COUNT><TESTROWS_1 class=\"CSerialTestRow\"><m_lID type=\"long\">x</m_lID></TESTROWS_1>",
         L"\"CONTAINER/TESTROWS_1/m_lID\" of \"v.xml\""},
    };
    for (const SCase& c : aCases) {
        CEavSerialize reader(false);
        reader.LoadXmlText(Document(c.strBody), L"v.xml");
        reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        if (!*c.pszNote) {
            EXPECT_TRUE(reader.GetPassedOver().empty()) << c.pszWhat;
            continue;
        }
        ASSERT_EQ(reader.GetPassedOver().size(), 1u) << c.pszWhat;
        EXPECT_NE(reader.GetPassedOver()[0].Find(c.pszNote), -1) << c.pszWhat << ": " << reader.GetPassedOver()[0];
        // A new document starts without notes.
        reader.LoadXmlText(Document(""), L"v.xml");
        EXPECT_TRUE(reader.GetPassedOver().empty());
    }
}

// A damaged document may pass over an entry in every one of its rows: the first hundred notes name their
// entries, one more line counts the rest, so the notes never grow with the document.
TEST_F(SerializeTest, NotesOfEntriesPassedOverStopAtAHundredAndCountTheRest)
{
    struct SCase
    {
        long lRows;
        size_t nNotes;
        const wchar_t* pszLast;
    };
    // One hundred bad rows just fit, and the last note names row 1 because the notes run from the
    // highest index down. With 101 the list is 100 notes plus the counting line; with 5000 that
    // line says 5000 - 100 = 4900.
    const SCase aCases[] = {
        {100, 100, L"\"CONTAINER/TESTROWS_1/m_lID\" of \"v.xml\""},
        {101, 101, L"and 1 more entries passed over like these"},
        {5000, 101, L"and 4900 more entries passed over like these"},
    };
    for (const SCase& c : aCases) {
        std::string strBody = "<TESTROWS_COUNT type=\"long\">" + std::to_string(c.lRows) + "</TESTROWS_COUNT>";
        for (long l = c.lRows; l >= 1; --l) {
            const std::string strRow = "TESTROWS_" + std::to_string(l);
            strBody += "<" + strRow + " class=\"CSerialTestRow\"><m_lID type=\"long\">x</m_lID></" + strRow + ">";
        }
        CEavSerialize reader(false);
        reader.LoadXmlText(Document(strBody), L"v.xml");
        reader.ReadObjectAs<CSerialTestContainer>("CONTAINER");
        ASSERT_EQ(reader.GetPassedOver().size(), c.nNotes) << c.lRows;
        EXPECT_NE(reader.GetPassedOver().back().Find(c.pszLast), -1) << c.lRows << ": " << reader.GetPassedOver().back();
        EXPECT_NE(reader.GetPassedOver().front().Find(L"\"CONTAINER/TESTROWS_" + CString(std::to_wstring(c.lRows).c_str())), -1)
            << reader.GetPassedOver().front();
        reader.ClearPassedOver();
        EXPECT_TRUE(reader.GetPassedOver().empty());
    }
}

TEST_F(SerializeTest, DocumentsNestedDeeperThanEightOrWithADoctypeAreRefused)
{
    // Builds a document iDepth levels deep, the root being level 1: for 8 the loops run seven
    // times and nest seven a elements. TOP stands beside them at level 2.
    auto nested = [](int iDepth) {
        std::string str = "<EavSerialize version=\"1\">";
        for (int i = 1; i < iDepth; ++i)
            str += "<a>";
        for (int i = 1; i < iDepth; ++i)
            str += "</a>";
        return str + "<TOP class=\"CSerialTestRow\"/></EavSerialize>";
    };
    CEavSerialize reader(false);
    EXPECT_NO_THROW(reader.LoadXmlText(nested(8), L"eight.xml"));
    // Only the entries directly below the root are listed, not the nested ones.
    EXPECT_EQ(reader.GetEntryNames(), (std::vector<std::string>{"a", "TOP"}));
    // At 9 and at 10000 levels the message is the same, as it names the first element that lies
    // too deep: the eighth a below the root, thus level 9.
    for (int iDepth : {9, 10000}) {
        try {
            reader.LoadXmlText(nested(iDepth), L"deep.xml");
            ADD_FAILURE() << iDepth << " levels were read";
        } catch (const CEavSerializeException& e) {
            EXPECT_NE(e.GetText().Find(L"entry \"a/a/a/a/a/a/a/a\" of \"deep.xml\": nested more than 8"), -1) << e.GetText();
        }
        // The earlier document had an entry a, so this also shows that a refused load does not
        // leave the previous document in place.
        EXPECT_FALSE(reader.HasEntry("a")); // nothing of the refused document is left
    }

    // The entities build on each other: a is 10 characters, b ten times a and so 100. The refusal
    // comes from the DOCTYPE itself, whatever the expansion would amount to.
    const std::string strDoctype = "<?xml version=\"1.0\"?><!DOCTYPE EavSerialize [<!ENTITY a \"aaaaaaaaaa\">"
                                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><EavSerialize version=\"1\"><X type=\"string\">&b;</X></EavSerialize>";
    try {
        reader.LoadXmlText(strDoctype, L"laughs.xml");
        ADD_FAILURE() << "a DOCTYPE was read";
    } catch (const CEavSerializeException& e) {
        EXPECT_NE(e.GetText().Find(L"\"laughs.xml\" holds a DOCTYPE"), -1) << e.GetText();
    }
}

// One value beyond 1 MB (a text, an attribute, a name) is refused with its entry and size before anything
// reads the document: held in its wide form it would take four times that and more. 1 MB itself is a value.
TEST_F(SerializeTest, AValueBeyondOneMegabyteIsRefusedWithItsEntryAndSize)
{
    // 2 to the power of 20 is 1,048,576 bytes, the largest value still read; one more byte makes
    // 1,048,577, the number in the messages.
    const std::string strMax(std::size_t{1} << 20, 'x');
    const std::string strOver = strMax + "y";
    struct SCase
    {
        const char* pszWhat;
        std::string strXml;
        const char* pszFault; // null: read
    };
    // An attribute is reported under its element's path, and the root, which has no path, as "(the
    // top element)". The bound covers each value, not the whole document, which is larger than 1
    // MB even in the case that is read.
    const SCase aCases[] = {
        {"text of 1 MB", Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"string\">" + strMax + "</m_strText></HEAD>"), nullptr},
        {"text", Document("<HEAD class=\"CSerialTestRow\"><m_strText type=\"string\">" + strOver + "</m_strText></HEAD>"),
         "entry \"CONTAINER/HEAD/m_strText\" of \"big.xml\": a value of 1048577 bytes, more than the 1048576 bytes (1 MB) one value may hold"},
        {"attribute", Document("<HEAD class=\"" + strOver + "\"/>"), "entry \"CONTAINER/HEAD\" of \"big.xml\": a value of 1048577 bytes"},
        {"text of the top element", "<EavSerialize version=\"1\">" + strOver + "</EavSerialize>",
         "entry \"(the top element)\" of \"big.xml\": a value of 1048577 bytes"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        CEavSerialize reader(false);
        try {
            reader.LoadXmlText(c.strXml, L"big.xml");
            EXPECT_EQ(c.pszFault, nullptr) << "read";
        } catch (const CEavSerializeException& e) {
            ASSERT_NE(c.pszFault, nullptr) << e.GetText().ToUtf8();
            EXPECT_NE(e.GetText().ToUtf8().find(c.pszFault), std::string::npos) << e.GetText().ToUtf8().substr(0, 300);
            EXPECT_FALSE(reader.HasEntry("CONTAINER")); // nothing of the refused document is left
        }
    }
}

// A file beyond the bound of any backup document is refused with its size before it is read (sparse).
TEST_F(SerializeTest, AFileBeyondTheDocumentBoundIsRefusedWithItsSize)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("tarmex-big-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(path) << "<EavSerialize version=\"1\">";
    // 1 << 30 is 1024 MB, so the file is one byte over: 1,073,741,825. The content is no complete
    // XML, so a reader that looked inside first would complain of that instead.
    std::filesystem::resize_file(path, (std::uint64_t{1} << 30) + 1);
    CEavSerialize reader(false);
    try {
        reader.LoadXmlFile(CString::FromUtf8(path.string()));
        ADD_FAILURE() << "read";
    } catch (const CEavSerializeException& e) {
        EXPECT_NE(e.GetText().ToUtf8().find("\"" + path.string() + "\" holds 1073741825 bytes, more than the 1024 MB of any backup document"),
                  std::string::npos)
            << e.GetText().ToUtf8();
    }
    std::filesystem::remove(path);
}

TEST_F(SerializeTest, ADiscardedDocumentIsNeverWritten)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarmex-discard-" + std::to_string(::getpid()) + ".xml");
    {
        // Its own block, so the old text is on disk before the serializer's stream opens the same
        // file.
        std::ofstream out(path);
        out << "old";
    }
    {
        CEavSerialFileStream stream(true);
        // Opening for writing must leave the old content alone; the file is replaced only when the
        // document is written.
        ASSERT_TRUE(stream.Open(CString::FromUtf8(path.string())));
        CEavXmlSerialize writer(stream);
        CSerialTestRow row;
        writer.WriteObject("ROW", row);
        // Without this the destructor would write the document at the end of the block, as the
        // file round trip relies on.
        writer.Discard();
    }
    std::ifstream in(path);
    std::string str;
    std::getline(in, str);
    EXPECT_EQ(str, "old");
    std::filesystem::remove(path);
}
