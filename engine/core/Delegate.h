#pragma once
// Callable objects that bind a free function, or an object and one of its member functions.
// Every callback of the engine is one; an event owns the delegates subscribed to it.
#include <typeinfo>
#include <utility>

// Interface of a delegate over the result R and the arguments A.
template <class R, class... A>
class iDelegate {
public:
    virtual ~iDelegate() {}
    virtual R invoke(A... args) = 0;
    // True when other is of exactly the same class and binds the same target.
    virtual bool equals(const iDelegate& other) const = 0;
};

template <class R>
using iDelegate0 = iDelegate<R>;
template <class R, class A1>
using iDelegate1 = iDelegate<R, A1>;
template <class R, class A1, class A2>
using iDelegate2 = iDelegate<R, A1, A2>;
template <class R, class A1, class A2, class A3, class A4>
using iDelegate4 = iDelegate<R, A1, A2, A3, A4>;
template <class R, class A1, class A2, class A3, class A4, class A5, class A6>
using iDelegate6 = iDelegate<R, A1, A2, A3, A4, A5, A6>;

// An object and one of its member functions.
template <class C, class R, class... A>
class MethodDelegate : public iDelegate<R, A...> {
public:
    typedef R (C::*Method)(A...);

    MethodDelegate(C* object, Method method) : m_object(object), m_method(method) {}

    R invoke(A... args) override { return (m_object->*m_method)(std::forward<A>(args)...); }

    bool equals(const iDelegate<R, A...>& other) const override {
        if (typeid(other) != typeid(*this)) return false;
        const MethodDelegate& same = static_cast<const MethodDelegate&>(other);
        return same.m_object == m_object && same.m_method == m_method;
    }

private:
    C* m_object;
    Method m_method;
};

template <class C, class R>
using MethodDelegate0 = MethodDelegate<C, R>;
template <class C, class R, class A1>
using MethodDelegate1 = MethodDelegate<C, R, A1>;
template <class C, class R, class A1, class A2>
using MethodDelegate2 = MethodDelegate<C, R, A1, A2>;
template <class C, class R, class A1, class A2, class A3, class A4>
using MethodDelegate4 = MethodDelegate<C, R, A1, A2, A3, A4>;
template <class C, class R, class A1, class A2, class A3, class A4, class A5, class A6>
using MethodDelegate6 = MethodDelegate<C, R, A1, A2, A3, A4, A5, A6>;

// A free (or static member) function.
template <class R, class... A>
class StaticDelegate : public iDelegate<R, A...> {
public:
    typedef R (*Function)(A...);

    explicit StaticDelegate(Function function) : m_function(function) {}

    R invoke(A... args) override { return m_function(std::forward<A>(args)...); }

    bool equals(const iDelegate<R, A...>& other) const override {
        if (typeid(other) != typeid(*this)) return false;
        return static_cast<const StaticDelegate&>(other).m_function == m_function;
    }

private:
    Function m_function;
};

template <class R>
using StaticDelegate0 = StaticDelegate<R>;
template <class R, class A1>
using StaticDelegate1 = StaticDelegate<R, A1>;

// Newly created delegates, for subscribing and unsubscribing in one short line:
//   event.subscribe(makeDelegate(this, &cPanel::onFrame));
//   event.remove(makeDelegate(this, &cPanel::onFrame));
// The object may be of a class derived from the one that declares the member function.
template <class T, class C, class R, class... A>
MethodDelegate<C, R, A...>* makeDelegate(T* object, R (C::*method)(A...)) {
    return new MethodDelegate<C, R, A...>(object, method);
}

template <class R, class... A>
StaticDelegate<R, A...>* makeDelegate(R (*function)(A...)) {
    return new StaticDelegate<R, A...>(function);
}
