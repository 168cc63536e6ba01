#ifndef CENG_APPLICATIONFACTORY_H
#define CENG_APPLICATIONFACTORY_H

#include <memory>

#include "ceng/designpatterns/singleton.h"

namespace ceng {

class CConsole;
class CLog;

/// The process-wide source of consoles and of the log. It owns the shared application
/// console, which carries the "basic" command library, and makes private consoles for tasks
/// that keep commands of their own. Every console it makes is a CConsoleBridge, so each can
/// address tasks by name. Engine thread only.
class CApplicationFactory : public CStaticSingleton<CApplicationFactory>
{
public:
    /// Makes consoles of some console class.
    template <class Base>
    class CTemplateMaker
    {
    public:
        virtual ~CTemplateMaker() = default;
        /// A new object, owned by the caller.
        virtual Base* GetObject() = 0;
    };

    /// Makes consoles of class T.
    template <class T>
    class CConsoleMaker : public CTemplateMaker<CConsole>
    {
    public:
        CConsole* GetObject() override { return new T; }
    };

    CApplicationFactory();
    /// Deletes the shared console and then the log (listeners still registered with the old
    /// log are dropped with it).
    ~CApplicationFactory() override;

    /// The shared application console, made with the "basic" library on first call. Owned by
    /// the factory.
    CConsole* GetConsole();
    /// A new console without any command, owned by the caller.
    CConsole* GetNewConsole();
    /// The log.
    CLog* GetLogger();

private:
    std::unique_ptr<CTemplateMaker<CConsole>> myConsoleMaker;
    std::unique_ptr<CConsole> myConsole;
};

} // namespace ceng

#endif
