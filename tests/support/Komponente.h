#pragma once
// Finds a component of a window, dialog or frame by its object name, which
// is the name of the member that holds it ("m_BtnOk"), and its type. The
// components are private: a test sees a window as its user does, through
// what it shows. A component that is missing, of another type or not the
// only one of that name stops the test with a message that says which.

#include <QMetaObject>
#include <QObject>

#include <memory>

QObject* KomponenteSuchen(const QObject* besitzer, const char* name, const QMetaObject& typ);

template <class T> T* Komponente(const QObject* besitzer, const char* name)
{
    return static_cast<T*>(KomponenteSuchen(besitzer, name, T::staticMetaObject));
}

template <class T> T* Komponente(const QObject& besitzer, const char* name)
{
    return Komponente<T>(&besitzer, name);
}

template <class T, class U> T* Komponente(const std::unique_ptr<U>& besitzer, const char* name)
{
    return Komponente<T>(besitzer.get(), name);
}
