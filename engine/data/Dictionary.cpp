/*
 * Stores entries in a linked list that gives the listing order, with a hash index from each key to
 * its list node. Setters check the object, then the key kind, then either replace the value in an
 * existing node or append a new node and index it. List and index must change together, and every
 * entry owns one retain on its object. A deferred entry holds its maker until getObject() swaps in
 * the made value, so even a const read can change an entry.
 */
#include "data/Dictionary.h"

#include <new>

#include "base/Log.h"
#include "data/Array.h"
#include "data/DeferredValue.h"
#include "data/String.h"
#include "data/Values.h"

namespace qx {

namespace {

const char* kindName(Dictionary::KeyType type) {
    return type == Dictionary::KeyType::Int ? "integer" : "text";
}

}  // namespace

Ref* DictElement::makeDeferred() const {
    Ref* made = static_cast<DeferredValue*>(_object)->make();
    // A maker that cannot make its value is kept, and asked again by the next read.
    if (!made) return nullptr;
    // The maker hands over a value it does not own for us, so the entry takes its own retain
    // before storing it. The maker's retain is given up only after the entry has stopped pointing
    // at it.
    made->retain();
    Ref* maker = _object;
    _object = made;
    _deferred = false;
    maker->release();
    return made;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Dictionary* Dictionary::create() {
    Dictionary* obj = new (std::nothrow) Dictionary();
    if (obj) obj->autorelease();
    return obj;
}

String* Dictionary::emptyString() {
    // Shared by every reader of a missing value; never freed, and safe on worker threads because
    // nothing goes through the autorelease pool. String has no mutators, so sharing is harmless.
    static String* empty = new String();
    return empty;
}

// The first accepted key fixes the kind: after key 7 goes into an empty dictionary, key "a" is
// refused until the last entry is gone. Callers run acceptObject first, so that a refused object
// cannot fix the kind of a dictionary that stays empty.
bool Dictionary::acceptKeyType(KeyType type, const char* caller) {
    if (_keyType == KeyType::None) {
        _keyType = type;
        return true;
    }
    if (_keyType != type) {
        log("Dictionary::%s - %s key refused by a dictionary of %s keys", caller, kindName(type), kindName(_keyType));
        return false;
    }
    return true;
}

// Unlike acceptKeyType this leaves the kind alone, so a lookup in an empty dictionary accepts
// either kind and finds nothing, without a log.
bool Dictionary::lookupKindMatches(KeyType type, const char* caller) const {
    if (_keyType == KeyType::None || _keyType == type) return true;
    log("Dictionary::%s - %s key used on a dictionary of %s keys", caller, kindName(type), kindName(_keyType));
    return false;
}

bool Dictionary::acceptObject(Ref* object, const char* caller) const {
    if (!object) {
        log("Dictionary::%s - null object ignored", caller);
        return false;
    }
    if (object == this) {
        log("Dictionary::%s - a dictionary cannot hold itself", caller);
        return false;
    }
    return true;
}

void Dictionary::replaceAndMoveToEnd(Iter it, Ref* object) {
    // Retained before the old value is released, because both may be the same object: with a count
    // of 1 it goes 1, 2, 1 instead of being freed in between.
    object->retain();
    Ref* old = it->_object;
    it->_object = object;
    it->_deferred = false;
    // Splicing relinks the node without moving it, so the iterator in the index and the text view
    // of its key stay valid.
    _elements.splice(_elements.end(), _elements, it);
    // Last, so that a destructor run by this release sees a consistent dictionary.
    old->release();
}

void Dictionary::eraseElement(Iter it) {
    Ref* old = it->_object;
    if (_keyType == KeyType::Int) {
        _intIndex.erase(it->_intKey);
    } else {
        // The index entry goes before the node, since its key is a view of the string inside that
        // node.
        _strIndex.erase(std::string_view(it->_strKey));
    }
    _elements.erase(it);
    // An emptied dictionary can take keys of either kind again.
    if (_elements.empty()) _keyType = KeyType::None;
    old->release();
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!acceptObject(object, "setObject")) return;
    if (!acceptKeyType(KeyType::String, "setObject")) return;
    auto found = _strIndex.find(std::string_view(key));
    if (found != _strIndex.end()) {
        replaceAndMoveToEnd(found->second, object);
        return;
    }
    object->retain();
    Iter it = _elements.insert(_elements.end(), DictElement(key, 0, object));
    // The view is taken from the node's own string, not from the caller's key, which may be gone
    // after this call.
    _strIndex.emplace(std::string_view(it->_strKey), it);
}

void Dictionary::setDeferredObject(DeferredValue* maker, const std::string& key) {
    if (!acceptObject(maker, "setDeferredObject")) return;
    if (!acceptKeyType(KeyType::String, "setDeferredObject")) return;
    auto found = _strIndex.find(std::string_view(key));
    if (found != _strIndex.end()) {
        replaceAndMoveToEnd(found->second, maker);
        found->second->_deferred = true;
        return;
    }
    maker->retain();
    // The last argument marks the entry as deferred, which makes getObject() treat the stored
    // object as a maker.
    Iter it = _elements.insert(_elements.end(), DictElement(key, 0, maker, true));
    _strIndex.emplace(std::string_view(it->_strKey), it);
}

void Dictionary::setObject(Ref* object, int key) {
    if (!acceptObject(object, "setObject")) return;
    if (!acceptKeyType(KeyType::Int, "setObject")) return;
    auto found = _intIndex.find(key);
    if (found != _intIndex.end()) {
        replaceAndMoveToEnd(found->second, object);
        return;
    }
    object->retain();
    Iter it = _elements.insert(_elements.end(), DictElement(std::string(), key, object));
    _intIndex.emplace(key, it);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    if (!lookupKindMatches(KeyType::String, "objectForKey")) return nullptr;
    auto found = _strIndex.find(std::string_view(key));
    return found == _strIndex.end() ? nullptr : found->second->getObject();
}

Ref* Dictionary::objectForKey(int key) const {
    if (!lookupKindMatches(KeyType::Int, "objectForKey")) return nullptr;
    auto found = _intIndex.find(key);
    // Reads the field directly: setDeferredObject takes text keys only, so an integer entry has no
    // maker to run.
    return found == _intIndex.end() ? nullptr : found->second->_object;
}

String* Dictionary::valueForKey(const std::string& key) const {
    // A dynamic_cast of nullptr is nullptr, so an absent key, a key of the wrong kind and a value
    // that is not a String all end at the shared empty string.
    String* s = dynamic_cast<String*>(objectForKey(key));
    return s ? s : emptyString();
}

String* Dictionary::valueForKey(int key) const {
    String* s = dynamic_cast<String*>(objectForKey(key));
    return s ? s : emptyString();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    if (!lookupKindMatches(KeyType::String, "removeObjectForKey")) return;
    auto found = _strIndex.find(std::string_view(key));
    if (found != _strIndex.end()) eraseElement(found->second);
}

void Dictionary::removeObjectForKey(int key) {
    if (!lookupKindMatches(KeyType::Int, "removeObjectForKey")) return;
    auto found = _intIndex.find(key);
    if (found != _intIndex.end()) eraseElement(found->second);
}

void Dictionary::removeAllObjects() {
    std::list<DictElement> elements;
    elements.swap(_elements);
    // Cleared while the local list still keeps the nodes alive, as the text index views their
    // keys. By the time the releases run, the dictionary is empty and consistent.
    _strIndex.clear();
    _intIndex.clear();
    _keyType = KeyType::None;
    // Releases what the entry holds without going through getObject(), so a value nobody read is
    // not made just to be dropped.
    for (DictElement& e : elements) e._object->release();
}

Array* Dictionary::allKeys() const {
    Array* result = Array::createWithCapacity(_elements.size());
    if (!result) return nullptr;
    for (const DictElement& e : _elements) {
        if (_keyType == KeyType::Int) {
            Integer* key = new (std::nothrow) Integer(e._intKey);
            if (!key) continue;
            result->addObject(key);
            // The array has its own retain by now, so this gives up the one from new and leaves
            // the array as sole owner.
            key->release();
        } else {
            String* key = new (std::nothrow) String(e._strKey);
            if (!key) continue;
            result->addObject(key);
            key->release();
        }
    }
    return result;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> result;
    // An empty dictionary has kind None and returns here too. Listing keys does not make deferred
    // values.
    if (_keyType != KeyType::String) return result;
    result.reserve(_elements.size());
    for (const DictElement& e : _elements) result.push_back(e._strKey);
    return result;
}

std::vector<int> Dictionary::intKeys() const {
    std::vector<int> result;
    if (_keyType != KeyType::Int) return result;
    result.reserve(_elements.size());
    for (const DictElement& e : _elements) result.push_back(e._intKey);
    return result;
}

Dictionary* Dictionary::copy() const {
    Dictionary* result = create();
    if (!result) return nullptr;
    for (const DictElement& e : _elements) {
        // Makes a deferred value in the source as well, so the copy holds no makers. A key whose
        // maker gives nullptr is left out, and the copy can then have fewer entries than count()
        // reports here.
        Ref* object = e.getObject();
        if (!object) continue;
        Ref* c = object->copy();
        Ref* value = c ? c : object;
        if (_keyType == KeyType::Int) {
            result->setObject(value, e._intKey);
        } else {
            result->setObject(value, e._strKey);
        }
    }
    return result;
}

}  // namespace qx
