#pragma once

// The framework's serializer: records and backup objects write themselves into an XML document as named
// entries and read themselves back from one. A backup file is such a document (see CEavXmlSerialize for
// the file binding).
//
// - CEavSerializable: the base of everything that goes into a backup. A class names each member by its
//   data-member name in SerializeObject, which serves both directions (IsStoring() tells which), and is
//   registered by its serial class name in the serial-class registry (CEavSerialClasses) so that a
//   reader can re-create it.
// - CEavSerialize: one document, either being written (storing) or being read (loading). Entries live
//   inside the object being serialized (the top level for the document itself); each entry has a name
//   (8-bit text, an XML name: a letter or "_" followed by letters, digits, "_", "-" or "."), and is a
//   long, double, bool, text or object. An object entry carries its serial class name.
// - CEavSerializeException: everything the serializer cannot do (a file that is no backup document, an
//   entry of the wrong kind, a missing object, a class the registry does not know or that is not the
//   expected one, a vector count beyond what the file holds, a DOCTYPE declaration, elements nested more
//   than 8 deep).
//
// Reading never trusts the file: every value is checked before it is used, and an object whose reading
// fails is destroyed before the exception leaves the serializer, so nothing half-filled escapes.
// Numbers round-trip exactly (doubles are written as the shortest text that reads back to the same
// value).
//
// Layout of the document (UTF-8):
//   <EavSerialize version="1">
//     <TARMEXFILTERBACKUP class="CTarmexFilterBackup">
//       <PBZFILTERDATA_COUNT type="long">2</PBZFILTERDATA_COUNT>
//       <PBZFILTERDATA_2 class="CPbzFilterData"> <m_lID type="long">7</m_lID> ... </PBZFILTERDATA_2>
//       <PBZFILTERDATA_1 class="CPbzFilterData"> ... </PBZFILTERDATA_1>
//     </TARMEXFILTERBACKUP>
//   </EavSerialize>

#include "afx/String.h"
#include "eav/EavException.h"
#include "eav/TVector.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class CEavSerialize;

class CEavSerializeException : public CEavException
{
public:
    using CEavException::CEavException;
};

class CEavSerializable
{
public:
    CEavSerializable() = default;
    // Copies never take over the observer of the original.
    CEavSerializable(const CEavSerializable&) noexcept {}
    CEavSerializable& operator=(const CEavSerializable&) noexcept { return *this; }
    virtual ~CEavSerializable() = default;

    // Writes every member under its name when ser.IsStoring(), reads them back otherwise. A member the
    // document lacks keeps the value it has (a fresh object: its initial value).
    virtual void SerializeObject(CEavSerialize& ser) = 0;

    // The name the class is registered under; the writer puts it on the object's entry, the reader
    // re-creates the object by it. Usually a function-local static built on the first call.
    virtual const CString& GetSerialClassName() const = 0;

    // The serializer that currently writes or reads this object (set by the serializer around the call
    // of SerializeObject); null outside of that.
    virtual void AddObserver(CEavSerialize* pSerialize) { m_pObserver = pSerialize; }
    virtual void RemoveObserver() { m_pObserver = nullptr; }
    CEavSerialize* GetObserver() const { return m_pObserver; }

    // The version of the class's serialized form. No class of the system has more than one.
    virtual long GetVersion() const { return 0; }

private:
    CEavSerialize* m_pObserver = nullptr;
};

// The factory a class registers: a new object in its initial state, or null when none could be made.
using EavSerialFactory = CEavSerializable* (*)();

// The entry names of a vector: its element count, and its element lIndex (counted from 1).
// ConstructVectLen("PBZFILTERDATA") is "PBZFILTERDATA_COUNT", ConstructVectIndex("PBZFILTERDATA", 3) is
// "PBZFILTERDATA_3".
std::string ConstructVectLen(std::string_view tag);
std::string ConstructVectIndex(std::string_view tag, long lIndex);

class CEavSerialize
{
public:
    // A storing serializer starts with an empty document; a loading one holds no document until
    // LoadXmlText or LoadXmlFile gave it one (until then every read finds nothing).
    explicit CEavSerialize(bool bStoring);
    virtual ~CEavSerialize();
    CEavSerialize(const CEavSerialize&) = delete;
    CEavSerialize& operator=(const CEavSerialize&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }
    // Whether entries are addressed by name (callers build entry names only when it answers true).
    // Always true for the XML document.
    bool UsesNames() const { return true; }

    // Values. Storing: writes the value under the name (a name written twice into the same object
    // throws). Loading: reads the entry into the value and answers true; answers false and leaves the
    // value untouched when the object has no entry of that name, or sets the given default when one is
    // passed. An entry of another kind, or a text that is not a valid value, throws
    // CEavSerializeException (a long entry may be read as double).
    bool SerializeLong(std::string_view name, long& lValue);
    bool SerializeLong(std::string_view name, long& lValue, long lDefault);
    bool SerializeDouble(std::string_view name, double& dValue);
    bool SerializeDouble(std::string_view name, double& dValue, double dDefault);
    bool SerializeBool(std::string_view name, bool& bValue);
    bool SerializeBool(std::string_view name, bool& bValue, bool bDefault);
    bool SerializeString(std::string_view name, CString& strValue);
    bool SerializeString(std::string_view name, CString& strValue, const CString& strDefault);

    // Objects.
    // REQUIRES storing. Writes the object as an entry of that name carrying its serial class name, with
    // what its SerializeObject writes inside. When SerializeObject throws, the entry is taken out again.
    void WriteObject(std::string_view name, CEavSerializable& object);
    // REQUIRES loading. Re-creates the object of the entry through the serial-class registry and lets it
    // read itself. Throws CEavSerializeException when the entry is missing or no object entry, when its
    // class is not registered, or when the object cannot be read; nothing is handed out then.
    std::unique_ptr<CEavSerializable> ReadObject(std::string_view name);
    // ReadObject for an object that must be a T: the class of the entry is checked before the object
    // reads itself, so an object of another class (a backup object where a row belongs) never runs its
    // reading code; it throws CEavSerializeException naming both classes.
    template <class T>
    std::unique_ptr<T> ReadObjectAs(std::string_view name);
    // ReadObject with the check of ReadObjectAs: fnAccept answers whether the new, unread object is of
    // the expected class (pszExpected names it in the message); an empty one accepts every class.
    std::unique_ptr<CEavSerializable> ReadObjectChecked(std::string_view name,
                                                        const std::function<bool(const CEavSerializable&)>& fnAccept,
                                                        const char* pszExpected);
    // REQUIRES loading. Reads the entry into an existing object, whose serial class name must be the
    // entry's. False (object untouched) when the entry is missing. Throws CEavSerializeException for a
    // wrong class; when the object's own reading fails it may be partly read (read into a temporary
    // where that matters).
    bool ReadObjectInto(std::string_view name, CEavSerializable& object);

    // Whether the current object has an object entry / any entry of that name.
    bool HasObject(std::string_view name) const;
    bool HasEntry(std::string_view name) const;

    // Returns the reader to the top level of the document and forgets its cached look-ups; a storing
    // serializer is not affected.
    void ResetExportMaps();

    // What a reader passed over. Readers that go on after a fault (a vector leaves an unreadable row
    // empty) note it here, so that whoever must not lose data (a restore) can refuse the document.
    // Each note names the entry and the file. ResetExportMaps keeps the notes.
    void NotePassedOver(const CString& strFault);
    const std::vector<CString>& GetPassedOver() const;
    void ClearPassedOver();
    // "entry "A/B/name" of "file"": how messages and notes name an entry of the current object.
    CString DescribeEntry(std::string_view name) const;
    // REQUIRES loading. The names of the current object's entries (the top level after
    // ResetExportMaps), in document order.
    std::vector<std::string> GetEntryNames() const;
    // REQUIRES loading. How many entries the current object holds (GetEntryNames().size(), without
    // building the names).
    size_t GetEntryCount() const;

    // The count entry of vector tag (name ConstructVectLen(tag)). Storing: writes lCount. Loading: reads
    // it (false and lCount untouched when there is none) and checks it: a negative count, or one that
    // no document of the loaded size could hold, throws CEavSerializeException. Elements below the count
    // may still be missing, the last ones too; reading them throws.
    bool SerializeVectLen(std::string_view tag, long& lCount);
    // REQUIRES loading. The indices i (1 <= i <= lCount) whose element ConstructVectIndex(tag, i) the
    // current object holds, from the highest to the lowest. Costs what the object holds, not lCount: a
    // count of millions over a handful of elements is read in no time.
    std::vector<long> GetVectorIndices(std::string_view tag, long lCount) const;

    // The document. GetXmlText: the storing serializer's document as UTF-8 XML. LoadXmlText: REQUIRES
    // loading; takes the document from the text and checks that it is a serializer document, throwing
    // CEavSerializeException (naming strSource and the fault with its offset) otherwise.
    std::string GetXmlText() const;
    void LoadXmlText(std::string_view text, const CString& strSource);
    // The same through a file. SaveXmlFile writes to a temporary file in the target folder and renames
    // it over the target when complete, so a failure never leaves a half-written file; it throws
    // CEavSerializeException when the file cannot be written. LoadXmlFile throws when the file cannot be
    // read or is no serializer document.
    void SaveXmlFile(const CString& strPath) const;
    void LoadXmlFile(const CString& strPath);

protected:
    // Writes the document without indentation (CEavXmlSerialize's choice).
    void SetCompact(bool bCompact);

private:
    friend class CEavSerializeObjectScope;
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    bool m_bStoring;

    [[noreturn]] void ThrowWrongClass(std::string_view name, const CEavSerializable& object,
                                      const char* pszExpected) const;
    // LoadXmlText on a text the document keeps and parses in place (a file's text is not copied again).
    void LoadXmlDocument(std::string strText, const CString& strSource);
};

template <class T>
std::unique_ptr<T> CEavSerialize::ReadObjectAs(std::string_view name)
{
    std::unique_ptr<CEavSerializable> pObject = ReadObjectChecked(
        name, [](const CEavSerializable& object) { return dynamic_cast<const T*>(&object) != nullptr; },
        typeid(T).name());
    T* pTyped = dynamic_cast<T*>(pObject.get());
    if (!pTyped)
        ThrowWrongClass(name, *pObject, typeid(T).name());
    pObject.release();
    return std::unique_ptr<T>(pTyped);
}

// A vector of owned record pointers under a tag, in both directions (the backups' row vectors):
// - storing: the count, then the elements from the last to the first, element i (from 1) under
//   ConstructVectIndex(tag, i); a null position writes no element.
// - loading: deletes what the vector holds and empties it; without a count entry it stays empty;
//   otherwise it gets count positions, and position i - 1 is element i read as a T, or null when that
//   element is missing, unreadable or of another class. Other exceptions pass on, leaving the positions
//   read so far filled and the rest null. A missing count, missing elements and every element passed
//   over are noted (CEavSerialize::NotePassedOver).
// The vector owns its elements: the caller deletes them.
template <class T>
void EavSerializeVector(CEavSerialize& ser, CTVector<T*>& vct, std::string_view tag)
{
    if (ser.IsStoring()) {
        long lCount = vct.GetSize();
        ser.SerializeVectLen(tag, lCount);
        for (long i = lCount; i >= 1; --i) {
            if (T* pElement = vct[static_cast<size_t>(i - 1)])
                ser.WriteObject(ConstructVectIndex(tag, i), *pElement);
        }
        return;
    }
    for (T* pElement : vct)
        delete pElement;
    vct.clear();
    long lCount = 0;
    if (!ser.SerializeVectLen(tag, lCount)) {
        ser.NotePassedOver(ser.DescribeEntry(ConstructVectLen(tag)) + L": missing; the vector was not read");
        return;
    }
    vct.assign(static_cast<size_t>(lCount), nullptr);
    // Missing elements stay empty positions without being looked for one by one; the highest of them is
    // named in the note.
    const std::vector<long> vctIndices = ser.GetVectorIndices(tag, lCount);
    long lFirstMissing = 0;
    for (long lExpected = lCount; lFirstMissing == 0 && lExpected >= 1; --lExpected) {
        const size_t nFound = static_cast<size_t>(lCount - lExpected);
        if (nFound >= vctIndices.size() || vctIndices[nFound] != lExpected)
            lFirstMissing = lExpected;
    }
    for (long i : vctIndices) {
        try {
            vct[static_cast<size_t>(i - 1)] = ser.ReadObjectAs<T>(ConstructVectIndex(tag, i)).release();
        } catch (CEavSerializeException& e) {
            // An unreadable row stays empty; the rows around it are still worth having.
            ser.NotePassedOver(e.GetText());
        }
    }
    if (lFirstMissing > 0)
        ser.NotePassedOver(ser.DescribeEntry(ConstructVectIndex(tag, lFirstMissing)) +
                           CEavException::FormatText(L": missing; %ld elements expected, %ld found",
                                                     lCount, static_cast<long>(vctIndices.size())));
}
