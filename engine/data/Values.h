#pragma once
// Boxed scalar values carried in containers and as notification payloads, and the JSON null marker.
// Equality is by kind and value: an Integer 1 never equals a Bool true or a Double 1.0.

#include <cstdint>
#include <new>

#include "base/Ref.h"

namespace qx {

template <typename Derived, typename T>
class BoxedValue : public Ref {
public:
    static Derived* create(T value) {
        Derived* obj = new (std::nothrow) Derived(value);
        if (obj) obj->autorelease();
        return obj;
    }

    T getValue() const { return _value; }

    bool isEqual(const Ref* other) const override {
        const Derived* o = dynamic_cast<const Derived*>(other);
        return o && o->getValue() == _value;
    }

protected:
    explicit BoxedValue(T value) : _value(value) {}

private:
    T _value;
};

class Integer : public BoxedValue<Integer, int> {
public:
    explicit Integer(int value) : BoxedValue(value) {}
    Integer* copy() const override { return create(getValue()); }
};

class Int64 : public BoxedValue<Int64, int64_t> {
public:
    explicit Int64(int64_t value) : BoxedValue(value) {}
    Int64* copy() const override { return create(getValue()); }
};

class Bool : public BoxedValue<Bool, bool> {
public:
    explicit Bool(bool value) : BoxedValue(value) {}
    Bool* copy() const override { return create(getValue()); }
};

class Float : public BoxedValue<Float, float> {
public:
    explicit Float(float value) : BoxedValue(value) {}
    Float* copy() const override { return create(getValue()); }
};

class Double : public BoxedValue<Double, double> {
public:
    explicit Double(double value) : BoxedValue(value) {}
    Double* copy() const override { return create(getValue()); }
};

// The JSON null: one shared object for the whole process, never freed, so that readers on any
// thread can put it into containers and callers can test for it by pointer or by dynamic_cast.
// It has no copy: deep copies keep the same marker.
class Null : public Ref {
public:
    static Null* getInstance();

private:
    Null() = default;
};

}  // namespace qx
