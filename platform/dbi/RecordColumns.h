#pragma once

// A table record declares its columns once, in one column list, and everything a record and its
// recordset do with them is derived from that list: the members and their accessors, the SELECT text,
// the column binding, the find-by-key statement and its bound values, Init, Copy, IsAllEqual,
// operator==, operator<, SerializeObject, TransferContent and the CREATE TABLE of the rules databases.
//
// Declaring a new record (table "Orders" of the logical database "PBZ"):
/*
  // Orders.h -- the column list, in SELECT order: COLUMN(kind, Name, options); PBZ_MASS_COLUMNS
  // (worktypes/WorkTypeColumns.h) stands for the twelve measure texts Mass1 to Mass12
  #define PBZ_ORDERS_COLUMNS(COLUMN)                        \
      COLUMN(Text, Article, .Key())                         \
      COLUMN(Long, Count, .Default(30404L))                 \
      COLUMN(Long, System, .Key().Bracketed())              \
      PBZ_MASS_COLUMNS(COLUMN)

  class CPbzOrdersData : public CEavObject, public CEavSerializable
  {
      DBI_SERIAL_RECORD(CPbzOrdersData)       // or DBI_RECORD for a record that goes into no backup
  public:
      CPbzOrdersData() { Init(); }
      DBI_FIELDS(PBZ_ORDERS_COLUMNS)          // m_strArticle, GetArticle(), SetArticle(), ...
  };
  DBI_EXTERN_RECORD_TEMPLATES(CPbzOrdersData)          // compiled once, in Orders.cpp
  using CPbzOrdersSet = CDbiTableSet<CPbzOrdersData>;   // the recordset; FindData(article, system)

  // Orders.cpp -- database, table, the list, then optionally the operator< columns and the
  // find-by-key columns (both default to the key columns in list order); the templates' bodies
  #include "dbi/RecordColumnsBody.h"
  DBI_DEFINE_COLUMNS(CPbzOrdersData, L"PBZ", L"Orders", PBZ_ORDERS_COLUMNS)
  DBI_RECORD_TEMPLATES(CPbzOrdersData)

  // the library's start-up (src/TarmexLibrary.cpp, one line each): in TarmexRegisterSerialClasses the
  // backup name, taken from the class; in TarmexDeclareTables the CREATE TABLE for the database tool
  registry.Register<CPbzOrdersData>();
  DbiDeclareTable<CPbzOrdersData>();

  // data/schema/PBZ.sql keeps only what the declaration does not hold, such as an index:
  CREATE INDEX Orders_Article ON Orders (Article);
*/
// A work-type record goes instead into the one list of worktypes/WorkTypeSerialClasses.cpp, which
// registers it and declares its table in both copies of the rules ("PBZ", "PBZUser2"); its recordsets
// go into the work type's one header WorkType<n>Set.h, which declares them extern, and are instantiated
// in the source of the work type's record (of its joined record for a split work type). The B table of a split work type is indexed on
// WorkNumber in data/schema/WorkTypes.sql: the joined sets narrow B by it for every A row.
//
// Kinds: Text (CString m_str<Name>), Long (long m_l<Name>), Double (double m_d<Name>), Bool (bool
// m_b<Name>), Flag (a yes/no column held in int m_b<Name>: the getter answers yes or no). Accessor
// variants: TextByValue (the setter takes its text by value), TextRef (the getter answers a reference).
// Options (applied in order): .Key() identifies the row; .Default(v) the Init value and the schema's
// DEFAULT; .SerialDefault(v) what a backup without the member loads; .Bracketed() "[Name]" in SQL;
// .BracketedInFind() "[Name]" in the find statement's column list only;
// .NotDumped() left out of TransferContent; .NotAllEqual() left out of IsAllEqual.
// A member named otherwise than its column takes the name as a fourth argument:
// COLUMN(Long, HD_Profile, .Key(), HDProfile) declares m_lHDProfile, GetHDProfile, SetHDProfile.
//
// The member names follow one rule: "m_", the type prefix and the column name; member, serialised name
// and column come from one token, so they cannot drift apart. Comments inside a list are /* */ (a line
// comment would swallow the continuation). Declarations are built once (function-local statics) and
// never change; a declaration that names an unknown column in its lists is a programming error and
// throws CEavException on first use.

#include "afx/String.h"
#include "dbi/DbiDeclaredTables.h"
#include "dbi/DbiExchangeInfo.h"
#include "dbi/DbiParams.h"
#include "dbi/DbiRecordset.h"
#include "eav/DataTransfer.h"
#include "eav/EavException.h"
#include "eav/Serialize.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum class EDbiColumnType
{
    eText,   // CString
    eLong,   // long
    eDouble, // double
    eBool,   // bool, or an int flag (0 no, otherwise yes)
};

namespace DbiColumns {
// "[System]" -> "System"; a name without brackets unchanged.
CString StripBrackets(const CString& strName);
// The SQLite type of a column in the schema: TEXT, INTEGER or REAL.
const wchar_t* SqlTypeName(EDbiColumnType eType);
// A default as the schema writes it: '' quoted text (quotes doubled), numbers as shortest text.
CString SqlLiteral(const CDbiValue& value, EDbiColumnType eType);
// The zero value of a column type (empty text, 0, 0.0, no).
CDbiValue ZeroValue(EDbiColumnType eType);
// Throws the CEavException of a declaration that names a column it does not declare.
[[noreturn]] void ThrowUnknownColumn(const CString& strTable, const CString& strColumn);
// Throws the CEavException of a find by key given the wrong number of values, or a value of the wrong
// kind for strColumn.
[[noreturn]] void ThrowFindValues(const CString& strTable, size_t nExpected, size_t nGiven,
                                  const CString& strColumn = CString());
} // namespace DbiColumns

// One column of a record: its name as bound, its member, type, default and role. A value; the options
// return a changed copy so that a declaration reads as one expression.
template <class TRecord>
class CDbiColumn
{
public:
    using TextMember = CString TRecord::*;
    using LongMember = long TRecord::*;
    using DoubleMember = double TRecord::*;
    using BoolMember = bool TRecord::*;
    using FlagMember = int TRecord::*;
    using Member = std::variant<TextMember, LongMember, DoubleMember, BoolMember, FlagMember>;

    // pszColumn: the column as bound, without brackets ("System"); pszMember: the member's name, under
    // which SerializeObject and TransferContent write it ("m_lSystem").
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, TextMember p)
        : CDbiColumn(pszColumn, pszMember, Member(p), EDbiColumnType::eText)
    {
    }
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, LongMember p)
        : CDbiColumn(pszColumn, pszMember, Member(p), EDbiColumnType::eLong)
    {
    }
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, DoubleMember p)
        : CDbiColumn(pszColumn, pszMember, Member(p), EDbiColumnType::eDouble)
    {
    }
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, BoolMember p)
        : CDbiColumn(pszColumn, pszMember, Member(p), EDbiColumnType::eBool)
    {
    }
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, FlagMember p)
        : CDbiColumn(pszColumn, pszMember, Member(p), EDbiColumnType::eBool)
    {
    }

    // Options ---------------------------------------------------------------------------------------
    // The column identifies the row: operator== compares it, and it is a find-by-key column unless the
    // declaration lists those itself.
    CDbiColumn Key() const { CDbiColumn c(*this); c.m_bKey = true; return c; }
    // The value Init gives (and the schema's DEFAULT); without it the zero value of the type.
    CDbiColumn Default(const CDbiValue& value) const { CDbiColumn c(*this); c.m_default = value; return c; }
    // The value a backup object without this member loads (a member that backups of earlier versions
    // lack); without it, a backup object without the member is a damaged row.
    CDbiColumn SerialDefault(const CDbiValue& value) const
    {
        CDbiColumn c(*this);
        c.m_serialDefault = value;
        c.m_bSerialDefault = true;
        return c;
    }
    // The SQL text writes the column as "[Name]" (a word of the SQL dialect).
    CDbiColumn Bracketed() const { CDbiColumn c(*this); c.m_bBracketed = true; return c; }
    // Only the find statement's column list writes the column as "[Name]"; the SELECT writes it bare.
    CDbiColumn BracketedInFind() const { CDbiColumn c(*this); c.m_bBracketedInFind = true; return c; }
    // TransferContent leaves the member out.
    CDbiColumn NotDumped() const { CDbiColumn c(*this); c.m_bDumped = false; return c; }
    // IsAllEqual does not compare the member.
    CDbiColumn NotAllEqual() const { CDbiColumn c(*this); c.m_bAllEqual = false; return c; }

    // Reading the declaration -----------------------------------------------------------------------
    const CString& GetName() const { return m_strName; }         // as bound: "System"
    CString GetSqlName() const { return m_bBracketed ? L"[" + m_strName + L"]" : m_strName; }
    const char* GetMemberName() const { return m_pszMember; }    // "m_lSystem"
    const CString& GetWideMemberName() const { return m_strMember; }
    EDbiColumnType GetType() const { return m_eType; }
    bool IsKey() const { return m_bKey; }
    bool IsBracketed() const { return m_bBracketed; }
    bool IsBracketedInFind() const { return m_bBracketed || m_bBracketedInFind; }
    bool IsDumped() const { return m_bDumped; }
    bool IsAllEqualColumn() const { return m_bAllEqual; }
    const CDbiValue& GetDefault() const { return m_default; }
    const CDbiValue& GetSerialDefault() const { return m_serialDefault; }
    bool HasSerialDefault() const { return m_bSerialDefault; }
    const Member& GetMember() const { return m_pMember; }

    // The member's value in record, as a bound value of the column's type.
    CDbiValue GetValue(const TRecord& record) const;
    // Sets the member from a value of any type, converted the way a column of another type reads it
    // (a double becomes a long by cutting the fraction toward zero, a long becomes the same double).
    void SetValue(TRecord& record, const CDbiValue& value) const;
    // Copies the member from another record of the same class.
    void CopyValue(TRecord& target, const TRecord& source) const;
    // Compares the member of two records: <0, 0, >0. Texts ordinally and case-sensitively, numbers
    // numerically, flags by yes/no.
    int CompareValue(const TRecord& a, const TRecord& b) const;

private:
    CDbiColumn(const wchar_t* pszColumn, const char* pszMember, Member p, EDbiColumnType eType)
        : m_strName(pszColumn), m_pszMember(pszMember), m_strMember(pszMember), m_eType(eType), m_pMember(p),
          m_default(DbiColumns::ZeroValue(eType)), m_serialDefault(DbiColumns::ZeroValue(eType))
    {
    }

    CString m_strName;          // column as bound
    const char* m_pszMember;    // serialised member name (a literal)
    CString m_strMember;        // the same, wide, for the dump
    EDbiColumnType m_eType;
    Member m_pMember;
    CDbiValue m_default;        // Init
    CDbiValue m_serialDefault;  // a backup object without the member
    bool m_bSerialDefault = false; // m_serialDefault was declared: the member may be missing
    bool m_bKey = false;
    bool m_bBracketed = false;
    bool m_bBracketedInFind = false;
    bool m_bDumped = true;
    bool m_bAllEqual = true;
};

// The declaration of a record: its table, its columns in SELECT order, the order of operator< and
// the columns of the find by key. Built once per record class; every operation is const.
template <class TRecord>
class CDbiRecordColumns
{
public:
    // pszDatabase, pszTable: the logical database and the table (both null for a record that belongs to
    // no table, such as a joined record).
    // lstOrder: the columns operator< compares, in order; empty: the key columns in declaration order.
    // lstFindKey: the columns of the find by key, in the order of its WHERE clause, each written as the
    // statement writes it ("[Position]"); empty: the key columns in declaration order.
    CDbiRecordColumns(const wchar_t* pszDatabase, const wchar_t* pszTable,
                      std::initializer_list<CDbiColumn<TRecord>> lstColumns,
                      std::initializer_list<const wchar_t*> lstOrder = {},
                      std::initializer_list<const wchar_t*> lstFindKey = {});

    const CString& GetDatabaseName() const { return m_strDatabase; }
    const CString& GetTableName() const { return m_strTable; }
    const std::vector<CDbiColumn<TRecord>>& GetColumns() const { return m_vctColumns; }
    int GetFieldCount() const { return static_cast<int>(m_vctColumns.size()); }
    // The position of a column by its name as bound (brackets allowed), or -1.
    int IndexOf(const CString& strName) const;
    // Positions of the key columns, of the operator< columns and of the find-by-key columns.
    const std::vector<size_t>& GetKeyColumns() const { return m_vctKey; }
    const std::vector<size_t>& GetOrderColumns() const { return m_vctOrder; }
    const std::vector<size_t>& GetFindKeyColumns() const { return m_vctFindKey; }

    // SQL ---------------------------------------------------------------------------------------------
    // "SELECT <columns> FROM <table>", bracketed columns in brackets.
    const CString& GetSelectSql() const { return m_strSelect; }
    // The SELECT with "WHERE <key> = ? AND ..." over the find-by-key columns; a key column that the
    // find-key list writes in brackets is bracketed in the column list too.
    const CString& GetFindSql() const { return m_strFind; }
    // The values of the find-by-key columns of record, in the order of GetFindSql's placeholders.
    CDbiParams GetFindValues(const TRecord& record) const;
    // Sets the find-by-key columns of record from values, one per column in the order of GetFindSql's
    // placeholders. A count that differs, or a text for a number column or a number for a text column,
    // is a programming error: CEavException.
    void SetFindValues(TRecord& record, const std::vector<CDbiValue>& vctValues) const;
    // "CREATE TABLE <table> (<column> <type> NOT NULL DEFAULT <default>, ...);" as the schema files
    // hold it, one column per line.
    CString GetCreateTableSql() const;

    // Record operations -------------------------------------------------------------------------------
    // Binds every column in SELECT order to its member (CDbiRecordset::ExchangeRecord).
    void Exchange(CDbiExchangeInfo* pInfo, TRecord& record) const;
    // Every member to its default.
    void Init(TRecord& record) const;
    // Every declared member from source.
    void Copy(TRecord& target, const TRecord& source) const;
    // Every member but those declared NotAllEqual is equal.
    bool IsAllEqual(const TRecord& a, const TRecord& b) const;
    // Every key column is equal (operator==).
    bool IsEqual(const TRecord& a, const TRecord& b) const;
    // Lexicographic over the order columns: the first that differs decides; all equal is false.
    bool IsLess(const TRecord& a, const TRecord& b) const;
    // Every member in declaration order under its member name; a member the document lacks loads its
    // serial default (the zero value of its type unless declared otherwise).
    // Reading a row whose member is missing (other than one declared with a serial default) or that
    // holds an entry no member reads (a member under a wrong name) notes the entry as passed over
    // (CEavSerialize::NotePassedOver): restored, that row would silently lose the member's value.
    void Serialize(CEavSerialize& ser, TRecord& record) const;
    // The dump: an element under strClassName with every dumped member, in declaration order.
    void Transfer(CEavDataTransfer& transfer, const TRecord& record, const CString& strClassName) const;

private:
    // Notes every entry of the row being read that no column reads.
    void NoteUnknownEntries(CEavSerialize& ser) const;

    std::vector<size_t> Resolve(std::initializer_list<const wchar_t*> lstNames, std::vector<CString>* pWritten) const;

    CString m_strDatabase;
    CString m_strTable;
    std::vector<CDbiColumn<TRecord>> m_vctColumns;
    std::vector<size_t> m_vctKey;
    std::vector<size_t> m_vctOrder;
    std::vector<size_t> m_vctFindKey;
    std::vector<CString> m_vctFindNames; // find-by-key columns as the WHERE clause writes them
    CString m_strSelect;
    CString m_strFind;
};

// The column list's entries, expanded -------------------------------------------------------------------

#define DBI_FIRST_(a, ...) a
#define DBI_APPLY_(M, ...) M(__VA_ARGS__)
#define DBI_CAT_(a, b) DBI_CAT2_(a, b)
#define DBI_CAT2_(a, b) a##b
#define DBI_STR_(a) DBI_STR2_(a)
#define DBI_STR2_(a) #a
// The stem of the member's name: the fourth argument of an entry when given, else the column name.
#define DBI_STEM_(Name, ...) DBI_FIRST_(__VA_ARGS__ __VA_OPT__(,) Name)

// Members with their accessors: DBI_FIELDS(LIST) in the class body of a record. Each entry leaves the
// access at public; getters are const, setters assign the member and do nothing else.
#define DBI_FIELDS(LIST) LIST(DBI_FIELD_)
#define DBI_FIELD_(Kind, Name, Options, ...) DBI_APPLY_(DBI_FIELD_##Kind##_, DBI_STEM_(Name, __VA_ARGS__))

#define DBI_FIELD_Text_(Stem)                                              \
public:                                                                    \
    CString Get##Stem() const { return m_str##Stem; }                      \
    void Set##Stem(const CString& strValue) { m_str##Stem = strValue; }    \
protected:                                                                 \
    CString m_str##Stem;                                                   \
public:
#define DBI_FIELD_TextByValue_(Stem)                                       \
public:                                                                    \
    CString Get##Stem() const { return m_str##Stem; }                      \
    void Set##Stem(CString strValue) { m_str##Stem = std::move(strValue); } \
protected:                                                                 \
    CString m_str##Stem;                                                   \
public:
#define DBI_FIELD_TextRef_(Stem)                                           \
public:                                                                    \
    const CString& Get##Stem() const { return m_str##Stem; }               \
    void Set##Stem(const CString& strValue) { m_str##Stem = strValue; }    \
protected:                                                                 \
    CString m_str##Stem;                                                   \
public:
#define DBI_FIELD_Long_(Stem)                                              \
public:                                                                    \
    long Get##Stem() const { return m_l##Stem; }                           \
    void Set##Stem(const long& lValue) { m_l##Stem = lValue; }             \
protected:                                                                 \
    long m_l##Stem = 0;                                                    \
public:
#define DBI_FIELD_Double_(Stem)                                            \
public:                                                                    \
    double Get##Stem() const { return m_d##Stem; }                         \
    void Set##Stem(const double& dValue) { m_d##Stem = dValue; }           \
protected:                                                                 \
    double m_d##Stem = 0.0;                                                \
public:
#define DBI_FIELD_Bool_(Stem)                                              \
public:                                                                    \
    bool Get##Stem() const { return m_b##Stem; }                           \
    void Set##Stem(const bool& bValue) { m_b##Stem = bValue; }             \
protected:                                                                 \
    bool m_b##Stem = false;                                                \
public:
// A yes/no column held as an integer flag, as the database delivers it (any value but 0 is yes); a
// set yes is -1, as the database stores it, so records read and records edited hold the same value.
#define DBI_FIELD_Flag_(Stem)                                              \
public:                                                                    \
    bool Get##Stem() const { return m_b##Stem != 0; }                      \
    void Set##Stem(const bool& bValue) { m_b##Stem = bValue ? -1 : 0; }    \
protected:                                                                 \
    int m_b##Stem = 0;                                                     \
public:

// The columns of the declaration: {LIST(DBI_COLUMN_)} inside a member function of the record.
#define DBI_COLUMN_(Kind, Name, Options, ...) \
    DBI_APPLY_(DBI_COLUMN_##Kind##_, Name, DBI_STEM_(Name, __VA_ARGS__)) Options,
#define DBI_COLUMN_OF_(Name, Member) \
    CDbiColumn<TDbiRecord>(L"" #Name, DBI_STR_(Member), &TDbiRecord::Member)
#define DBI_COLUMN_Text_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_str, Stem))
#define DBI_COLUMN_TextByValue_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_str, Stem))
#define DBI_COLUMN_TextRef_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_str, Stem))
#define DBI_COLUMN_Long_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_l, Stem))
#define DBI_COLUMN_Double_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_d, Stem))
#define DBI_COLUMN_Bool_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_b, Stem))
#define DBI_COLUMN_Flag_(Name, Stem) DBI_COLUMN_OF_(Name, DBI_CAT_(m_b, Stem))

// The definition of Class::GetColumns (in the record's source): the logical database and the table
// (nullptr, nullptr for a record of no table), the column list, then optionally the operator< columns
// and the find-by-key columns as CDbiRecordColumns takes them.
// The record's source includes dbi/RecordColumnsBody.h, the bodies of the record's templates.
#define DBI_DEFINE_COLUMNS(Class, pszDatabase, pszTable, LIST, ...)                                    \
    static_assert(DBI_RECORD_COLUMNS_BODY_, "the record's source includes dbi/RecordColumnsBody.h");   \
    const CDbiRecordColumns<Class>& Class::GetColumns()                                                \
    {                                                                                                  \
        static const CDbiRecordColumns<Class> s_columns(pszDatabase, pszTable,                         \
                                                        {LIST(DBI_COLUMN_)} __VA_OPT__(, ) __VA_ARGS__); \
        return s_columns;                                                                              \
    }

// The record's templates (its columns, its declaration, its table recordset) are compiled once, in the
// record's source, never again in a unit that uses the record: compiling them anew in every such unit
// made the units that use many records the costliest of the build. DBI_EXTERN_RECORD_TEMPLATES stands
// after the class of a record in its header; DBI_RECORD_TEMPLATES after DBI_DEFINE_COLUMNS in its source
// (at namespace scope). A record that no header declares needs neither.
#define DBI_EXTERN_RECORD_TEMPLATES(Class)                                                             \
    extern template class CDbiColumn<Class>;                                                           \
    extern template class CDbiRecordColumns<Class>;                                                    \
    extern template class CDbiTableSet<Class>;
#define DBI_RECORD_TEMPLATES(Class)                                                                    \
    template class CDbiColumn<Class>;                                                                  \
    template class CDbiRecordColumns<Class>;                                                           \
    template class CDbiTableSet<Class>;

// The operations every record derives from its declaration, for the class body of a record based on
// CEavObject. Declares GetColumns (DBI_DEFINE_COLUMNS in the record's source), the run-time class, Init,
// IsAllEqual, operator==, operator<, TransferContent and the protected Copy; leaves the access at
// public. Constructors stay the record's own.
#define DBI_RECORD(Class)                                                                              \
    DECLARE_RUNTIME_CLASS(Class)                                                                       \
public:                                                                                                \
    using TDbiRecord = Class;                                                                          \
    /* The one declaration of the record's columns. */                                                 \
    static const CDbiRecordColumns<Class>& GetColumns();                                               \
    /* Every member to its default. */                                                                \
    void Init() { GetColumns().Init(*this); }                                                          \
    /* Every member equal (texts exactly). */                                                          \
    bool IsAllEqual(const Class& other) const { return GetColumns().IsAllEqual(*this, other); }        \
    /* The identifying columns equal. */                                                               \
    bool operator==(const Class& other) const { return GetColumns().IsEqual(*this, other); }           \
    /* Lexicographic over the record's comparison columns. */                                          \
    bool operator<(const Class& other) const { return GetColumns().IsLess(*this, other); }             \
    /* The dump: every member under its member name. */                                                \
    void TransferContent(CEavDataTransfer& transfer) override                                          \
    {                                                                                                  \
        GetColumns().Transfer(transfer, *this, GetClassNameW());                                       \
    }                                                                                                  \
protected:                                                                                             \
    void Copy(const Class& other) { GetColumns().Copy(*this, other); }                                 \
public:

// DBI_RECORD for a record that also derives from CEavSerializable and goes into backups: adds
// SerialClassName and GetSerialClassName (the class name), CreateNewObject (the factory to register)
// and SerializeObject.
#define DBI_SERIAL_RECORD(Class)                                                                       \
    DBI_RECORD(Class)                                                                                  \
    /* The class name, under which the class is registered and written into backups. */               \
    static const CString& SerialClassName()                                                            \
    {                                                                                                  \
        static const CString s_strName(L"" #Class);                                                    \
        return s_strName;                                                                              \
    }                                                                                                  \
    const CString& GetSerialClassName() const override { return SerialClassName(); }                   \
    /* A new record in its initial state; null when it cannot be allocated. */                         \
    static CEavSerializable* CreateNewObject() { return new (std::nothrow) Class(); }                  \
protected:                                                                                             \
    void SerializeObject(CEavSerialize& ser) override { GetColumns().Serialize(ser, *this); }          \
public:

// A recordset over one table whose record declares its columns: the four operations of CDbiRecordset
// come from the declaration (the logical database included), the bound row is m_data, and FindData
// seeks a row by its key. A table's recordset is this template itself (an alias names it), or a class
// derived from it where the table does something of its own.
template <class TRecord>
class CDbiTableSet : public CDbiRecordset
{
public:
    CString GetDefaultSql() const override;
    CString GetDefaultDatabase() const override;
    int GetFieldCount() const override;
    void ExchangeRecord(CDbiExchangeInfo* pInfo) override;

    // Replaces the set by the rows whose find-by-key columns equal those of key (values bound, so any
    // text and every double is matched exactly) and answers whether there is one. On true the set
    // stands on the first such row and m_data holds it, ready for Edit; on false the caller adds the row.
    // Opens the recordset first when it is not open. Database errors throw.
    bool FindData(const TRecord& key);
    // The same with the key values, one per find-by-key column in the order of its WHERE clause, each of
    // its column's kind (a text for a text column, a number for a number column).
    template <class... TValues>
        requires(sizeof...(TValues) > 1 || (sizeof...(TValues) == 1 && !(std::is_base_of_v<TRecord, TValues> && ...)))
    bool FindData(const TValues&... values)
    {
        TRecord key;
        TRecord::GetColumns().SetFindValues(key, {CDbiValue(values)...});
        return FindData(key);
    }

    TRecord m_data; // the bound row
};

// Declares the table of TRecord to the database tool, in the record's own logical database or, when
// pszDatabase is given, in that one (a copy of the table in another database).
template <class TRecord>
void DbiDeclareTable(const wchar_t* pszDatabase = nullptr)
{
    const CDbiRecordColumns<TRecord>& columns = TRecord::GetColumns();
    DbiDeclareTable(pszDatabase ? CString(pszDatabase) : columns.GetDatabaseName(), columns.GetTableName(),
                    columns.GetCreateTableSql());
}
