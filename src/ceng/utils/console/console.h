#ifndef CENG_UTILS_CONSOLE_CONSOLE_H
#define CENG_UTILS_CONSOLE_CONSOLE_H

#include <map>
#include <string>

#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/console/varref.h"

namespace ceng {

class CConsoleCommand;

/// Runs console lines: calls of registered commands written name(arg, arg, ...), variable
/// reads and assignments (name = value), ";"-separated lists, "//" comments and lines
/// addressed to a namespace (task::rest). Names match regardless of case unless SetCaseI(true).
///
/// Every argument that is not wholly enclosed in double quotes is itself run as a console line
/// and replaced by its answer (so variables, nested calls and numbers work); an argument wholly
/// in double quotes is a literal and is never run, so text taken from files or players cannot
/// call commands. The console has no error texts of its own (an unknown name answers with the
/// trimmed line itself) and logs only what nests too deep or loads too much (below).
///
/// Bounds, shared by every console since all of them run on the engine thread's one stack:
/// a line whose calls or assignments nest more than 200 deep is refused where the bound is
/// reached (an "[ERROR]" line; the line runs no further and answers "", while the script it
/// came from goes on with its next line); scripts nest at most 16 deep; one outermost script
/// loads at most 256 scripts, itself included, holding at most 1 MiB besides itself.
///
/// Commands are borrowed (their owners keep them alive while registered); variable references
/// are owned. All virtual calls, including those the console makes internally, go through
/// their slots so that a derived console sees the inner calls too. Engine thread only; a
/// command may run lines in the console that is running it.
class CConsole
{
public:
    CConsole();
    virtual ~CConsole();

    CConsole( const CConsole& ) = delete;
    CConsole& operator=( const CConsole& ) = delete;

    /// Runs one line and returns its answer: the command's result, a variable's value, the
    /// trimmed line when nothing matched, "" for blanks, comments and a line refused for its
    /// nesting. echo is not used here.
    virtual std::string Execute( const std::string& line, bool echo );

    /// Runs every line of a text file (the name resolved as a resource path) with echo off and
    /// drops the answers. A script beyond the nesting or load bounds (above; each kind logged
    /// once per outermost script), a name that is no regular file (a folder, a device, a pipe:
    /// never waited on), a file that does not open (missing, unreadable) or one of more than
    /// 16 MiB is not run and is logged as an error saying why. Always answers "".
    virtual std::string ExecuteFile( const std::string& file );

    /// An assignment "name = value" (the right-hand side is run as a line) answering the new
    /// value, or the read of a variable answering its value, else the trimmed line. The second
    /// argument is not used.
    virtual std::string ExecuteVariable( const std::string& line, const std::string& name );

    /// Registers command under name, replacing (not deleting) a command of the same name.
    virtual void AddCommand( const std::string& name, CConsoleCommand* command );
    /// Unregisters name; the command object is not deleted.
    virtual void RemoveCommand( const std::string& name );
    /// The command registered under name, or null.
    virtual CConsoleCommand* GetCCommand( std::string name );

    /// true: names are stored and looked up exactly as written; false (the default): names
    /// are upper-cased, so they match regardless of case.
    virtual void SetCaseI( bool exact );
    virtual bool GetCaseI();

    /// A copy of the command table, keys as stored.
    virtual std::map<std::string, CConsoleCommand*> GetMap();

    /// The text before the first "(", or the whole line.
    virtual std::string GetCommandName( std::string line );

    /// True when the line holds "::", ";" or "//" outside double quotes, or is blank.
    virtual bool FindFunnyCharacters( const std::string& line );
    /// Runs blank lines, comments, ";" lists (answers joined, each followed by "\n") and
    /// namespace lines.
    virtual std::string ExecuteFunny( const std::string& line );
    /// Runs rest for the namespace ns. Here the namespace is ignored and rest runs in this
    /// console; a derived console may route it elsewhere.
    virtual std::string ExecuteNamespace( const std::string& ns, const std::string& rest );

    /// The arguments of a call: a new list owned by the caller, or null when the line lacks a
    /// "(" outside double quotes or a ")". Each argument is evaluated as described above.
    CParameterList* ParseParameters( const std::string& line );

    /// Registers a variable, taking ownership and deleting a previous one of that name. Null,
    /// or the reference already registered under name, changes nothing.
    void AddVariable( const std::string& name, CVarRefBase* reference );

    /// Binds field (bool, int, unsigned int, float ...) as the variable name. The owner must
    /// remove the variable before the field goes away.
    template <class T>
    void AddVariable( const std::string& name, T& field )
    {
        AddVariable( name, new CVarRef<T>( name, field ) );
    }

    /// Deletes the variable of that name, if any.
    void RemoveVariable( const std::string& name );
    /// The variable of that name, or null.
    CVarRefBase* GetVariable( const std::string& name );
    /// The variable's value as text, "" when there is no such variable.
    std::string GetVariableValue( const std::string& name );
    /// Sets the variable from text, first creating a string variable when none exists. Text
    /// that does not parse, or a read-only variable, leaves the value unchanged.
    void SetVariableValue( const std::string& name, const std::string& value );

private:
    std::string Key( const std::string& name ) const;

    std::map<std::string, CConsoleCommand*> myCommands;
    std::map<std::string, CVarRefBase*> myVariables;
    // The longest name a variable was ever added under.
    size_t myLongestVariableName = 0;
    bool myCaseExact;
};

} // namespace ceng

#endif
