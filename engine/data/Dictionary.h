#pragma once
// Map of retained objects under text keys or integer keys (one kind per dictionary, fixed by the
// first key and free again once the dictionary is empty). Entries keep the order in which their
// keys were last set: setting an existing key replaces the value and moves the entry to the end.
// That order is the listing order of allKeys(), of iteration and of the JSON and plist writers.
// Lookups go through a hash index beside the ordered list, so large dictionaries stay cheap.
// Do not change a dictionary while iterating it; iterate keys() or a copy instead.

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace qx {

class Array;
class DeferredValue;
class String;

class DictElement {
public:
    const std::string& getStrKey() const { return _strKey; }
    int getIntKey() const { return _intKey; }
    // A deferred value is made here, on its first read.
    Ref* getObject() const { return _deferred ? makeDeferred() : _object; }

private:
    friend class Dictionary;
    DictElement(std::string strKey, int intKey, Ref* object, bool deferred = false)
        : _strKey(std::move(strKey)), _intKey(intKey), _deferred(deferred), _object(object) {}
    Ref* makeDeferred() const;

    std::string _strKey;
    int _intKey;
    // _object is then the DeferredValue, replaced by what it makes on the first read.
    mutable bool _deferred;
    mutable Ref* _object;
};

class Dictionary : public Ref {
public:
    enum class KeyType { None, String, Int };

    Dictionary() = default;
    ~Dictionary() override;

    static Dictionary* create();

    // Retains the object. A null object, the dictionary itself or a key of the other kind is logged
    // and refused.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, int key);
    // The value the maker makes, made when the key is first read (looked up, iterated or copied); until
    // then only the maker is kept. Text keys only. Refused like setObject.
    void setDeferredObject(DeferredValue* maker, const std::string& key);

    // nullptr when absent.
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(int key) const;
    // The String stored under the key; for a missing key or a value of another kind an empty
    // String, shared and immutable, so callers can chain ->intValue() without a null test.
    String* valueForKey(const std::string& key) const;
    String* valueForKey(int key) const;

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    void removeAllObjects();

    size_t count() const { return _elements.size(); }
    KeyType getKeyType() const { return _keyType; }

    // Keys in listing order, as String (text keys) or Integer (integer keys) objects; autoreleased.
    Array* allKeys() const;
    // Keys in listing order; each is empty for a dictionary of the other kind.
    std::vector<std::string> keys() const;
    std::vector<int> intKeys() const;

    std::list<DictElement>::const_iterator begin() const { return _elements.begin(); }
    std::list<DictElement>::const_iterator end() const { return _elements.end(); }

    // Deep copy in the same order: every value's own copy(), or the value itself when it has none.
    Dictionary* copy() const override;

private:
    using Iter = std::list<DictElement>::iterator;

    bool acceptKeyType(KeyType type, const char* caller);
    bool lookupKindMatches(KeyType type, const char* caller) const;
    bool acceptObject(Ref* object, const char* caller) const;
    void replaceAndMoveToEnd(Iter it, Ref* object);
    void eraseElement(Iter it);
    static String* emptyString();

    std::list<DictElement> _elements;
    // Text keys are views of the key held by the list node, which never moves.
    std::unordered_map<std::string_view, Iter> _strIndex;
    std::unordered_map<int, Iter> _intIndex;
    KeyType _keyType = KeyType::None;
};

}  // namespace qx
